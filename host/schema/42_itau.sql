-- Columns the Itaú CNAB 240 layout reads: the supplier's e-mail and
-- telephone, and the lawyer's fees of a state tax paid late.

ALTER TABLE ZORPA_MAT.FORNECEDOR ADD (
  EMAIL                        VARCHAR2(100),
  FONE                         VARCHAR2(20)
);

ALTER TABLE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO ADD (
  VALOR_HONORARIO              NUMBER(15,2)       -- state tax (GARE): lawyer's fees
);
