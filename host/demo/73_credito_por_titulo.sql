-- Credit identification: the settlement types of the demo receive bank
-- credits (type 'B', receiving), as the credit window's look-up lists them.
UPDATE ZORPA_FIN.TIPO_BAIXA SET TIPO = 'B' WHERE CODIGO_TIPO_BAIXA IN (7, 8);
