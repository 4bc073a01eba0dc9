-- Columns the Bradesco 500-column (Pag-For) layout reads: the company's
-- complementary account, the title's origin, and what a boleto or an
-- order of payment carries besides its bar code.

ALTER TABLE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO ADD (
  CONTA_COMPLEMENTAR           VARCHAR2(7)        -- Pag-For: the company's complementary account
);

ALTER TABLE ZORPA_FIN.TITULO_PAGAR ADD (
  ORIGEM                       VARCHAR2(1)        -- where the title came from; 'L' is sent with its own code
);

ALTER TABLE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO ADD (
  CODIGO_RASTREAMENTO          VARCHAR2(25),      -- tracking code of an electronic boleto (DDA)
  HORA_CONSULTA_SALDO          VARCHAR2(4),       -- HHMM the bank checks the balance before paying
  INSTRUCAO                    VARCHAR2(100),     -- instruction of an order of payment
  MOEDA                        VARCHAR2(1),       -- currency code of the boleto's bar code
  RECONHECIMENTO_DIVIDA        VARCHAR2(2),       -- whether the debt is acknowledged (DDA)
  CODIGO_MOTIVO_ALEGACAO       VARCHAR2(4)        -- reason of a contested boleto (DDA)
);
