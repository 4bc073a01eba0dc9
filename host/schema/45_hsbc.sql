-- Columns the HSBC CNAB 240 layout reads: the company's identification at
-- the bank (also the Santander layout's) and the parameter of a
-- social-security payment.

ALTER TABLE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO ADD (
  IDENTIFICACAO_EMPRESA        VARCHAR2(20)       -- the company's identification at the bank
);

ALTER TABLE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO ADD (
  CODIGO_PARAMETRO_PAG_INSS    VARCHAR2(4)        -- social-security payment parameter (segment D)
);
