-- What the payment-return readers read: whether an item was already
-- returned, its payable-title modality, the transfer items, and the banks'
-- occurrence texts that the return window lists.

ALTER TABLE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO ADD (
  RETORNO                        VARCHAR2(1),      -- 'O': returned and processed; never matched again
  ID_TITULO_PAGAR_MODALIDADE     NUMBER(10)        -- the payable title's modality
);

CREATE TABLE ZORPA_FIN.TITULO_PAGAR_MODALIDADE (
  ID_TITULO_PAGAR_MODALIDADE     NUMBER(10) NOT NULL,
  SEQUENCIAL_TITULO_PAGAR        NUMBER(10),
  CODIGO_RASTREAMENTO            VARCHAR2(25),     -- tracking code of an electronic boleto (DDA)
  CONSTRAINT PK_TITULO_PAGAR_MODALIDADE PRIMARY KEY (ID_TITULO_PAGAR_MODALIDADE)
);

-- This host keeps its transfers among the payment items (TIPO 'T'); the
-- readers see them under the transfer table's names.
CREATE OR REPLACE VIEW ZORPA_FIN.ITEM_PAGAMENTO_TRANSFERENCIA AS
SELECT I.SEQUENCIAL_ITEM_PAGAMENTO ID_ITEM_PAGAMENTO_TRANSF,
       I.SEQUENCIAL_PAGAMENTO,
       I.SEQUENCIAL_CONTA_DESTINO,
       I.VALOR_BRUTO,
       I.RETORNO
  FROM ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO I
 WHERE I.TIPO = 'T';

CREATE TABLE ZORPA_FIN.OCORRENCIA_RETORNO (
  CODIGO_BANCO                   NUMBER(3) NOT NULL,
  DIGITO_BANCARIO                VARCHAR2(3) NOT NULL,
  DESCRICAO                      VARCHAR2(200),
  CONSTRAINT PK_OCORRENCIA_RETORNO PRIMARY KEY (CODIGO_BANCO, DIGITO_BANCARIO)
);
