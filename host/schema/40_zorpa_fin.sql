-- Schema ZORPA_FIN: banks, the company's bank accounts and their
-- electronic-payment parameters, payable titles, electronic payments with
-- their items, and the validation log of the remittance files.

-- A bank and the layout of its payment files. The host runs the writer and
-- the return reader whose export names the bank's row holds.
CREATE TABLE ZORPA_FIN.BANCO (
  CODIGO_BANCO                   NUMBER(5) NOT NULL,
  NOME                           VARCHAR2(60),
  LEIAUTE_PAGFOR                 VARCHAR2(20),     -- 'CNAB 240', 'CNAB 500'...
  VERSAO_LEIAUTE_ARQUIVO_PAGFOR  VARCHAR2(3),
  DENSIDADE_GRAVACAO_PAGFOR      VARCHAR2(5),
  REMESSA_PAGAMENTO_ELETRONICO   VARCHAR2(60),     -- export of the payment-file writer
  RETORNO_PAGAMENTO_ELETRONICO   VARCHAR2(60),     -- export of the return reader
  CONSTRAINT PK_BANCO PRIMARY KEY (CODIGO_BANCO)
);

-- Bank accounts of the group's companies.
CREATE TABLE ZORPA_FIN.CONTA_CORRENTE (
  SEQUENCIAL_CONTA_CORRENTE  NUMBER(10) NOT NULL,
  CODIGO_EMPRESA             NUMBER(5),
  CODIGO_BANCO               NUMBER(5),
  CODIGO_AGENCIA             VARCHAR2(10),
  DIGITO_AGENCIA             VARCHAR2(2),
  NUMERO_CONTA               VARCHAR2(20),
  DIGITO_CONTA               VARCHAR2(2),
  TIPO_CONTA                 VARCHAR2(2),      -- '01' checking, '02' savings
  DESCRICAO                  VARCHAR2(60),
  CONSTRAINT PK_CONTA_CORRENTE PRIMARY KEY (SEQUENCIAL_CONTA_CORRENTE)
);

-- Electronic-payment parameters of an account: the agreement with the bank,
-- the folder the remittance files go to, and the count of files sent.
CREATE TABLE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO (
  SEQUENCIAL_CONTA_CORRENTE   NUMBER(10) NOT NULL,
  TIPO_INSCRICAO_EMPRESA      NUMBER(1),         -- 1 CPF, 2 CNPJ
  CODIGO_CONVENIO_PAGAMENTO   VARCHAR2(20),
  ENDERECO                    VARCHAR2(100),
  CEP                         VARCHAR2(5),
  COMPLEMENTO_CEP             VARCHAR2(3),
  DIRETORIO_ARQUIVO_REMESSA   VARCHAR2(260),
  SEQUENCIAL_PAGA_ELETRONICO  NUMBER(10),
  CONSTRAINT PK_PARAMETRO_PAGAMENTO_ELETR PRIMARY KEY (SEQUENCIAL_CONTA_CORRENTE)
);

-- Payable titles. DATA_BAIXA is set when the title is settled.
CREATE TABLE ZORPA_FIN.TITULO_PAGAR (
  SEQUENCIAL_TITULO_PAGAR  NUMBER(10) NOT NULL,
  CODIGO_EMPRESA           NUMBER(5),
  CODIGO_FORNECEDOR        NUMBER(10),
  NUMERO_TITULO            VARCHAR2(20),
  TIPO_DOCUMENTO           VARCHAR2(2),
  DATA_EMISSAO             DATE,
  DATA_VENCIMENTO          DATE,
  VALOR                    NUMBER(15,2),
  MULTA                    NUMBER(15,2),
  TAXA_BOLETO              NUMBER(15,2),
  DESPESAS                 NUMBER(15,2),
  ABATIMENTO               NUMBER(15,2),
  DESCONTO                 NUMBER(15,4),      -- an amount, or a percentage when TIPO_DESCONTO = 'P'
  TIPO_DESCONTO            VARCHAR2(1),
  DATA_DESCONTO1           DATE,
  DESCONTO_DIARIO          NUMBER(15,2),
  TIPO_CONTA               VARCHAR2(2),       -- account type of the favoured party: '02'/'12' savings
  DATA_BAIXA               DATE,
  CONSTRAINT PK_TITULO_PAGAR PRIMARY KEY (SEQUENCIAL_TITULO_PAGAR)
);

-- An approved electronic payment of one account on one date. SITUACAO:
-- 'A' approved, 'E' sent to the bank.
CREATE TABLE ZORPA_FIN.PAGAMENTO_ELETRONICO (
  SEQUENCIAL_PAGAMENTO       NUMBER(10) NOT NULL,
  NUMERO_PAGAMENTO           NUMBER(10),
  CODIGO_EMPRESA             NUMBER(5),
  SEQUENCIAL_CONTA_CORRENTE  NUMBER(10),
  DATA_PAGAMENTO             DATE,
  SITUACAO                   VARCHAR2(1) DEFAULT 'A',
  NOME_ARQUIVO               VARCHAR2(60),
  REMESSA_PIX                NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_PAGAMENTO_ELETRONICO PRIMARY KEY (SEQUENCIAL_PAGAMENTO)
);

-- The items of a payment: a payable title (TIPO 'D') or a transfer to
-- another account of the group (TIPO 'T'), with how the bank must pay it.
-- The key is the company-use key of the remittance and comes back in the
-- bank's return file.
CREATE TABLE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO (
  SEQUENCIAL_ITEM_PAGAMENTO      NUMBER(10) NOT NULL,
  SEQUENCIAL_PAGAMENTO           NUMBER(10) NOT NULL,
  TIPO                           VARCHAR2(1) NOT NULL,
  SEQUENCIAL_TITULO_PAGAR        NUMBER(10),
  SEQUENCIAL_CONTA_DESTINO       NUMBER(10),
  MODALIDADE_PAGAMENTO           VARCHAR2(3),
  FINALIDADE_DOC                 VARCHAR2(5),
  COMP_TIPO_SERVICO              VARCHAR2(2),
  CODIGO_COMPENSACAO             VARCHAR2(3),
  VALOR_BRUTO                    NUMBER(15,2),
  VALOR_MORA                     NUMBER(15,2),
  -- the favoured party's account (or the bank of the boleto)
  CODIGO_BANCO_FORNECEDOR        VARCHAR2(3),
  CODIGO_AGENCIA_FORNECEDOR      VARCHAR2(10),
  DIGITO_AGENCIA_FORNECEDOR      VARCHAR2(2),
  CONTA_CORRENTE                 VARCHAR2(20),
  DIGITO_CONTA_CORRENTE          VARCHAR2(2),
  -- boleto and bill bar codes
  VALOR_DOCUMENTO                NUMBER(15,2),
  CAMPO_LIVRE                    VARCHAR2(25),
  DIGITO_CODIGO_BARRA            VARCHAR2(1),
  FATOR_VENCIMENTO               VARCHAR2(4),
  CODIGO_INDICE                  VARCHAR2(2),
  NOSSO_NUMERO                   VARCHAR2(20),
  CARTEIRA                       VARCHAR2(3),
  CODIGO_BARRA_BOLETO            VARCHAR2(48),
  DATA_VENCIMENTO_BOLETO         DATE,
  DATA_PAGAMENTO_BOLETO          DATE,
  -- the drawer of a boleto, when it is not the favoured party
  TIPO_PESSOA_SACADOR            VARCHAR2(1),
  CNPJ_CPF_SACADOR               VARCHAR2(20),
  RAZAO_SOCIAL_SACADOR           VARCHAR2(100),
  -- FGTS collection
  PAGAMENTO_FGTS                 NUMBER(1) DEFAULT 0,
  NUMERO_LACRE_CONECT_SOCIAL     VARCHAR2(9),
  DIGITO_LACRE_CONECT_SOCIAL     VARCHAR2(2),
  -- tributes without a bar code
  NOME_CONTRIBUINTE              VARCHAR2(100),
  CODIGO_RECEITA_TRIBUTO         VARCHAR2(6),
  TIPO_CONTRIBUINTE              VARCHAR2(2),
  ID_CONTRIBUINTE                VARCHAR2(20),
  EXERCICIO                      VARCHAR2(8),
  NUMERO_REFERENCIA_TRIBUTO      VARCHAR2(17),
  VALOR_OUTRAS_ENTIDADES         NUMBER(15,2),
  VALOR_RECEITA_BRUTA_ACUMULADA  NUMBER(15,2),
  CONSTRAINT PK_ITEM_PAGAMENTO_ELETRONICO PRIMARY KEY (SEQUENCIAL_ITEM_PAGAMENTO)
);

CREATE INDEX ZORPA_FIN.IX_ITEM_PAGAMENTO_PAGAMENTO ON ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO);

-- What the send-payment window shows of a payment and hands to the writers.
CREATE OR REPLACE VIEW ZORPA_FIN.V_PAGAMENTO_ELETRONICO AS
SELECT p.SEQUENCIAL_PAGAMENTO,
       p.DATA_PAGAMENTO,
       TO_CHAR(p.DATA_PAGAMENTO, 'DDMMYYYY') DATA_PAGAMENTO_ARQUIVO,
       p.NUMERO_PAGAMENTO,
       p.CODIGO_EMPRESA,
       e.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,
       p.SEQUENCIAL_CONTA_CORRENTE,
       p.REMESSA_PIX,
       p.SITUACAO,
       p.NOME_ARQUIVO,
       c.CODIGO_BANCO,
       b.LEIAUTE_PAGFOR,
       b.REMESSA_PAGAMENTO_ELETRONICO
  FROM ZORPA_FIN.PAGAMENTO_ELETRONICO p
  JOIN ZORPA_FIN.CONTA_CORRENTE c ON c.SEQUENCIAL_CONTA_CORRENTE = p.SEQUENCIAL_CONTA_CORRENTE
  JOIN ZORPA_FIN.BANCO b ON b.CODIGO_BANCO = c.CODIGO_BANCO
  LEFT JOIN ZORPA_FIS.EMPRESA e ON e.CODIGO_EMPRESA = p.CODIGO_EMPRESA;

-- Validation problems of the remittance being made. Per session: a writer
-- clears it when it starts, and never sees or removes another user's rows.
CREATE GLOBAL TEMPORARY TABLE ZORPA_FIN.LOG_REMESSA_PAGFOR (
  SEQUENCIAL_TITULO_PAGAR  NUMBER(10),
  CODIGO_FORNECEDOR        NUMBER(10),
  OBSERVACAO               VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;
