-- Columns of PIX payments, which the Bradesco and Itaú CNAB 240 layouts
-- read: the bank's ISPB (the identifier of a receiving institution in the
-- instant-payment system) and, on an item, the key type, the key and the QR
-- code of the payment.

ALTER TABLE ZORPA_FIN.BANCO ADD (
  CODIGO_ISPB                  VARCHAR2(8)        -- the bank's ISPB, 8 digits
);

ALTER TABLE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO ADD (
  TIPO_CHAVE                   VARCHAR2(3),       -- PIX key type, as the bank codes it
  CHAVE_PIX                    VARCHAR2(100),     -- the PIX key
  PIX_QRCODE                   VARCHAR2(500)      -- the payment's QR code (copy-and-paste text)
);
