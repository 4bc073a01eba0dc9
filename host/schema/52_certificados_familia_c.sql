-- What the family-C forms print besides the rest of the shipment: the means of
-- transport and the sealing time of the order's load, a product's shelf life
-- (its production and validity line), and the inspection numbers the window
-- lists come from the orders' produced lots.

ALTER TABLE ZORPA_VEN.PEDIDO ADD MEIO_TRANSPORTE VARCHAR2(100);
ALTER TABLE ZORPA_VEN.PEDIDO ADD HORA_LACRE VARCHAR2(5);
ALTER TABLE ZORPA_VEN.PRODUTO ADD DIAS_VALIDADE NUMBER(5);
