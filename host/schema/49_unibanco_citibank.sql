-- What the Unibanco 320-column and Citibank 600-column layouts read: the
-- modalities of each bank with their descriptions, the bank's own number
-- of a title (Unibanco's order of credit), and the branch an
-- administrative cheque is delivered at (Citibank).

CREATE TABLE ZORPA_FIN.MODALIDADE_PAGAMENTO (
  CODIGO_BANCO           NUMBER(5) NOT NULL,
  MODALIDADE_PAGAMENTO   VARCHAR2(3) NOT NULL,
  DESCRICAO              VARCHAR2(60),
  CONSTRAINT PK_MODALIDADE_PAGAMENTO PRIMARY KEY (CODIGO_BANCO, MODALIDADE_PAGAMENTO)
);

ALTER TABLE ZORPA_FIN.TITULO_PAGAR ADD (
  NUMERO_TITULO_BANCO          VARCHAR2(20)       -- the bank's number of the title (Unibanco: the order of credit)
);

ALTER TABLE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO ADD (
  CODIGO_FILIAL                VARCHAR2(3)        -- Citibank: branch that delivers an administrative cheque
);
