-- Occurrence texts the return window lists for the codes of a row.
INSERT INTO ZORPA_FIN.OCORRENCIA_RETORNO (CODIGO_BANCO, DIGITO_BANCARIO, DESCRICAO)
VALUES (1, '00', 'Crédito ou débito efetivado'),
       (1, 'BD', 'Inclusão efetuada com sucesso'),
       (1, 'AG', 'Agência/conta corrente/DV inválido'),
       (237, '00', 'Crédito ou débito efetivado'),
       (237, 'BD', 'Inclusão efetuada com sucesso'),
       (341, '00', 'Pagamento efetuado'),
       (341, 'BD', 'Pagamento agendado'),
       (341, 'AE', 'Data de pagamento inválida'),
       (237, 'BW', 'Pagamento efetuado'),
       (104, '00', 'Crédito ou débito efetivado'),
       (104, 'BD', 'Inclusão efetuada com sucesso'),
       (356, '00', 'Pagamento efetuado'),
       (356, 'BD', 'Pagamento agendado'),
       (399, '00', 'Pagamento efetuado'),
       (399, 'BD', 'Pagamento agendado'),
       (33, '00', 'Crédito ou débito efetivado'),
       (422, '12', 'Pagamento efetuado'),
       (422, '00', 'Sem ocorrência');

-- The modality of the Bradesco boleto paid by its tracking code (DDA).
INSERT INTO ZORPA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR, CODIGO_RASTREAMENTO)
VALUES (48004, 48004, 'DDA0000000048004');
UPDATE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO SET ID_TITULO_PAGAR_MODALIDADE = 48004 WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4804;
