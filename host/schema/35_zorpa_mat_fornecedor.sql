-- Schema ZORPA_MAT: suppliers, as the payment files and their reports read them.

CREATE TABLE ZORPA_MAT.FORNECEDOR (
  CODIGO_FORNECEDOR      NUMBER(10) NOT NULL,
  RAZAO_SOCIAL           VARCHAR2(100),
  TIPO_PESSOA            VARCHAR2(1),      -- 'F' person (CPF), 'J' company (CNPJ)
  CGC_FORNECEDOR         VARCHAR2(20),     -- CNPJ or CPF as typed, punctuation included
  ENDERECO               VARCHAR2(100),
  BAIRRO                 VARCHAR2(60),
  CIDADE                 VARCHAR2(60),
  CEP                    VARCHAR2(10),
  UF                     VARCHAR2(2),
  CONSTRAINT PK_FORNECEDOR PRIMARY KEY (CODIGO_FORNECEDOR)
);
