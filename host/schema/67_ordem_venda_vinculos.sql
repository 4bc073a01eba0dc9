-- Export orders: what the proforma link, the integration queue and the
-- production companies read besides the order's own tables.

-- The proforma as the order's link reads it: destination, terms, and the
-- situations of its approval, acceptance and regularisation.
ALTER TABLE ZORPA_VEN.PROFORMA ADD (
  DATA_EMISSAO                   DATE,
  PAIS_DESTINO                   NUMBER(10),
  PORTO_ORIGEM                   NUMBER(10),
  PORTO_DESTINO                  NUMBER(10),
  CODIGO_MOEDA                   NUMBER(5),
  ID_FORMA_PAGAMENTO_EXPORTACAO  NUMBER(10),
  ID_INCOTERMS                   NUMBER(10),
  SITUACAO_APROVACAO             VARCHAR2(1),
  REGULARIZADO                   VARCHAR2(1),
  PRE_PAGAMENTO                  VARCHAR2(1)
);

-- Whether a company's proformas are accepted by the customer on the web and
-- go through an approval workflow.
ALTER TABLE ZORPA_VEN.PARAMETRO_EXPORTACAO ADD (
  UTILIZA_PROCESSO_WEB_PROFORMA  NUMBER(1),
  UTILIZA_WORKFLOW_PROFORMA      NUMBER(1)
);

-- Orders linked to proformas besides the order's own ID_PROFORMA.
CREATE TABLE ZORPA_VEN.ORDEM_VENDA_PROFORMA (
  ID_ORDEM_VENDA  NUMBER(10) NOT NULL,
  ID_PROFORMA     NUMBER(10) NOT NULL,
  CONSTRAINT PK_ORDEM_VENDA_PROFORMA PRIMARY KEY (ID_ORDEM_VENDA, ID_PROFORMA)
);

-- The production lines of each plant; a company produces while one is active.
CREATE TABLE ZORPA_PCP.LINHA_PRODUCAO (
  ID_LINHA_PRODUCAO  NUMBER(10) NOT NULL,
  CODIGO_EMPRESA     NUMBER(5) NOT NULL,
  DESCRICAO          VARCHAR2(60),
  ATIVA              NUMBER(1) DEFAULT 1,
  CONSTRAINT PK_LINHA_PRODUCAO PRIMARY KEY (ID_LINHA_PRODUCAO)
);
