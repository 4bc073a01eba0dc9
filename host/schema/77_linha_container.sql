-- What a container's product line carries beyond quantity and price: the FOB
-- price, the unit discount for transfers, the customer's own description and
-- where it is stuffed ('L' local, 'A' warehouse).
ALTER TABLE ZORPA_VEN.CONTAINER_PRODUTO ADD (
  VALOR_UNITARIO_FOB            NUMBER(15,4),
  VALOR_DESCONTO_TRANSFERENCIA  NUMBER(15,4),
  DESCRICAO_CLIENTE             VARCHAR2(200),
  LOCAL_EXPEDICAO               VARCHAR2(1)
);
