-- Demo data: two groups of companies, one with a branch, entities active and
-- inactive, the settings row and two users.

INSERT INTO ZORPA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, CIDADE, UF)
VALUES (1, 'Frigorífico Serra Azul S/A', 'Serra Azul', '11.222.333/0001-81', 'Campo Grande', 'MS'),
       (2, 'Frigorífico Serra Azul S/A - Filial Dourados', 'Serra Azul Dourados', '11.222.333/0002-62', 'Dourados', 'MS'),
       (3, 'Alimentos Vale do Ipê Ltda', 'Vale do Ipê', '44.555.666/0001-10', 'Chapecó', 'SC');

INSERT INTO ZORPA_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, COLIGADA) VALUES (1, 2, 0);

INSERT INTO ZORPA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA)
VALUES (100, 'Comercial Atlântico Importadora', 1),
       (101, 'Transportes Rio Claro', 1),
       (102, 'Distribuidora Norte Sul (inativa)', 0);

INSERT INTO ZORPA.CONFIG_ZORPA (ID_CONFIG, CALCULO_FATURAMENTO, LAYOUT_ORDEM_VENDA, ATIVA_CAD_PRODUTO_SUPRIMENTO,
  UTILIZA_EMPRESA_LOCAL, PLANO_CONTAS_UNIFICADO, MASCARA_CNPJ, MOEDA_NACIONAL, MOEDA_ESTRANGEIRA1,
  CONTA_MOEDA_INTERNACIONAL, VALIDAR_CNPJ_CPF, OBRIGATORIO_BANCO_PAGAR)
VALUES (1, 'METODO_A', 'A', 0, 1, 0, '99.999.999/9999-99', 1, 2, 0, 1, 0);

-- DEMO may do everything everywhere; CONSULTA only reads, and only company 1.
INSERT INTO ZORPA.USUARIO (LOGIN, NOME, NO_INSERT, NO_UPDATE, NO_DELETE)
VALUES ('DEMO', 'Usuário de demonstração', 0, 0, 0),
       ('CONSULTA', 'Usuário de consulta', 1, 1, 1);
INSERT INTO ZORPA.USUARIO_EMPRESA (LOGIN, CODIGO_EMPRESA) VALUES ('CONSULTA', 1);
