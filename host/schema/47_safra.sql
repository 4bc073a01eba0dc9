-- Columns the Safra 400-column layout reads: how the bank is to pay an
-- item. (The ISPB code of the favoured party's bank is BANCO.CODIGO_ISPB.)

ALTER TABLE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO ADD (
  INDICATIVO_FORMA_PAGAMENTO   VARCHAR2(2)        -- Safra: how the item is to be paid
);
