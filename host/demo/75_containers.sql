-- Containers: the stuffing type as the older column holds it, one shipping
-- sequence per line, and an 'A' container on the Xangai order.
UPDATE ZORPA_VEN.CONTAINER SET TIPO_ESTUFAGEM = TIPO;
UPDATE ZORPA_VEN.CONTAINER SET TIPO_ESTUFAGEM = 'A' WHERE ID_CONTAINER = 902;
UPDATE ZORPA_VEN.CONTAINER_PRODUTO SET SEQUENCIA_EMBARQUE = 1;
