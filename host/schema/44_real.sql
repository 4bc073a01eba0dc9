-- Columns of the title and item that the Banco Real CNAB 240 layout reads
-- and that other CNAB 240 layouts read too: the daily interest of a title
-- (a late title pays its fine or its interest), the FGTS identifier of a
-- collection slip, and the tributes paid without a bar code: state tax
-- (GARE) and vehicle tax, licensing and insurance.

ALTER TABLE ZORPA_FIN.TITULO_PAGAR ADD (
  MORA_DIARIA                  NUMBER(15,2)       -- daily interest charged after the due date
);

ALTER TABLE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO ADD (
  ID_FGTS                      VARCHAR2(16),      -- FGTS identifier of the collection slip
  INSCRICAO_ESTADUAL_TRIBUTO   VARCHAR2(20),      -- state tax: the taxpayer's state registration
  CODIGO_DIVIDA_ATIVA          VARCHAR2(20),      -- state tax: the active-debt code
  NUMERO_PARCELA_NOTIFICACAO   VARCHAR2(20),      -- instalment or notice number
  RENAVAM                      VARCHAR2(11),      -- vehicle register number
  UNIDADE_FEDERATIVA           VARCHAR2(2),       -- state of the vehicle
  CODIGO_MUNICIPIO             VARCHAR2(7),       -- town of the vehicle
  PLACA                        VARCHAR2(8)        -- vehicle plate, as written (ABC1D23)
);
