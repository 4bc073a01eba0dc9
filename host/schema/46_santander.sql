-- Columns the Santander CNAB 240 layout reads: the 20-digit agreement code
-- (bank "0033", agency in 4 digits, the company's agreement in 12), the
-- digitable line of a boleto, the note of a credit and the new vehicle
-- register number.

ALTER TABLE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO ADD (
  CODIGO_CONVENIO_SANTANDER    VARCHAR2(20)
);

ALTER TABLE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO ADD (
  LINHA_DIGITAVEL_BOLETO       VARCHAR2(60),      -- the boleto's digitable line as typed
  OBSERVACAO_PAGFOR            VARCHAR2(100),     -- note sent with a credit
  NOVO_RENAVAM                 VARCHAR2(12)       -- vehicle register number, 12-digit form
);
