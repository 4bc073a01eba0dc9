// The report statements the family-B routines put into the window's report
// query, line by line as they send them.

#include "trade/plantprint/FamiliaB.h"

namespace certificado {

namespace {

const char* const kPeso =
    "DECODE(SUM(ITEM.PESO),0,0,DECODE(NVL(C.PERCENTUAL,0),0, SUM(ITEM.PESO), (SUM(ITEM.PESO) * NVL(C.PERCENTUAL,0))/100))";

QStringList tabelasEJuncoes()
{
    return {QStringLiteral("         FROM ZORPA_MAT.NOTA_SAIDA NOTA"),
            QStringLiteral("            , ZORPA_FIN.CLIENTE"),
            QStringLiteral("            , ZORPA_FIS.EMPRESA"),
            QStringLiteral("            , ZORPA_VEN.ROMANEIO"),
            QStringLiteral("            , ZORPA_VEN.ITEM_SAIDA_PRODUTO ITEM"),
            QStringLiteral("            , ZORPA_VEN.PRODUTO PROD"),
            QStringLiteral("            , ZORPA_VEN.PEDIDO PED"),
            QStringLiteral("            , ZORPA_VEN.COMPOSICAO_CERTIFICADO C"),
            QStringLiteral("        WHERE NOTA.CODIGO_CLIENTE = CLIENTE.CODIGO_CLIENTE"),
            QStringLiteral("          AND NOTA.CODIGO_EMPRESA = EMPRESA.CODIGO_EMPRESA"),
            QStringLiteral("          AND NOTA.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO"),
            QStringLiteral("          AND NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA"),
            QStringLiteral("          AND NOTA.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO"),
            QStringLiteral("          AND ITEM.SEQUENCIAL_PRODUTO = PROD.SEQUENCIAL_PRODUTO"),
            QStringLiteral("          AND PED.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO"),
            QStringLiteral("          AND ITEM.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO(+)"),
            QStringLiteral("          AND PED.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM ZORPA.CLAUSULA_IN WHERE CHAVE=0)"),
            QStringLiteral("          AND (NOTA.SITUACAO = 'G' OR NOTA.SITUACAO = 'I')")};
}

QStringList colunasComuns()
{
    return {
        QStringLiteral("              DECODE(C.DESCRICAO,NULL,NVL(PROD.DESCRICAO_CERTIFICADO,PROD.DESCRICAO_FATURAMENTO), C.DESCRICAO) DESCRICAO"),
        QStringLiteral("            , PROD.ESPECIE_VOLUME NATUREZA_VOLUME"),
        QStringLiteral("            , EMPRESA.CIDADE||' - '||EMPRESA.UF PONTO_EMBARQUE"),
        QStringLiteral("            , EMPRESA.CIDADE CIDADE"),
        QStringLiteral("            , EMPRESA.ENDERECO||' '||EMPRESA.NUMERO ENDERECO_ORIGEM"),
        QStringLiteral("            , EMPRESA.RAZAO_SOCIAL REMETENTE"),
        QStringLiteral("            , MAX(NVL(NOTA.MARCA, ' ')) MARCA"),
        QStringLiteral("            , MIN(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_INI"),
        QStringLiteral("            , MAX(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_FIM"),
        QStringLiteral("            , EMPRESA.ESTABELECIMENTO_ORIGEM ESTABELECIMENTO_ORIGEM"),
        QStringLiteral("            , EMPRESA.RAZAO_SOCIAL EMBARCADOR"),
        QStringLiteral("            , SUBSTR(ZORPA_FRO.DESCRICAO_EQUIPAMENTO(ROMANEIO.CODIGO_VEICULO),1,100)||' PLACA: '||ROMANEIO.PLACA_VEICULO MEIO_TRANSPORTE"),
        QStringLiteral("            , ROMANEIO.PLACA_VEICULO PLACA_VEICULO"),
        QStringLiteral("            , MIN(CLIENTE.CIDADE||' - '||CLIENTE.UF) DESTINO_INI"),
        QStringLiteral("            , MAX(CLIENTE.CIDADE||' - '||CLIENTE.UF) DESTINO_FIM"),
        QStringLiteral("            , MIN(CLIENTE.ENDERECO||' '||CLIENTE.NUMERO) ENDERECO_DESTINO_INI"),
        QStringLiteral("            , MAX(CLIENTE.ENDERECO||' '||CLIENTE.NUMERO) ENDERECO_DESTINO_FIM"),
        QStringLiteral("            , TO_CHAR(ROMANEIO.DATA_SAIDA, 'HH24:MI') HORA_LACRE"),
        QStringLiteral("            , ROMANEIO.NUMERO_LACRE NUMERO_LACRE"),
    };
}

QStringList colapsados()
{
    return {QStringLiteral("      , DECODE(CONSIGNATARIO_INI, CONSIGNATARIO_FIM, CONSIGNATARIO_INI, 'DIVERSOS') CONSIGNATARIO"),
            QStringLiteral("      , DECODE(DESTINO_INI, DESTINO_FIM, DESTINO_INI, 'DIVERSOS') DESTINO"),
            QStringLiteral("      , DECODE(ENDERECO_DESTINO_INI, ENDERECO_DESTINO_FIM, ENDERECO_DESTINO_INI, 'DIVERSOS') ENDERECO_DESTINO")};
}

}  // namespace

QStringList SqlRelatorioFamiliaB(bool quorvia)
{
    QStringList l;
    l << QStringLiteral(" SELECT TMP.*") << colapsados();
    if (quorvia) l << QStringLiteral("      , COUNT(1) OVER(PARTITION BY NOTAS) QTDE_ITEM_NOTA");
    l << QStringLiteral(" FROM (") << QStringLiteral("       SELECT") << colunasComuns();
    l << QStringLiteral("            , NOTA.NOTA_SAIDA NOTAS")
      << QStringLiteral("            , DECODE(NVL(C.QUANTIDADE,0), 0, SUM(ITEM.QUANTIDADE), SUM(ITEM.QUANTIDADE) * NVL(C.QUANTIDADE,0)) QUANTIDADE")
      << QStringLiteral("            , ") + QLatin1String(kPeso) + QStringLiteral(" PESO")
      << QStringLiteral("            , COUNT(*) OVER() QUANTIDADE_TOTAL")
      << QStringLiteral("            , SUM(") + QLatin1String(kPeso) + QStringLiteral(") OVER() PESO_TOTAL")
      << QStringLiteral("            , NOTA.DATA_EMISSAO DATA_EMISSAO")
      << QStringLiteral("            , PROD.SIF SIF")
      << QStringLiteral("            , PROD.CODIGO_PRODUTO CODIGO_PRODUTO")
      << QStringLiteral("            , PED.SEQUENCIAL_PEDIDO SEQUENCIAL_PEDIDO");
    if (quorvia) l << QStringLiteral("            , PED.OBSERVACAO_CERTIFICADO ");
    l << tabelasEJuncoes();
    l << QStringLiteral("        GROUP BY PROD.DESCRICAO_CERTIFICADO")
      << QStringLiteral("               , PROD.DESCRICAO_FATURAMENTO")
      << QStringLiteral("               , PROD.ESPECIE_VOLUME")
      << QStringLiteral("               , PROD.CODIGO_PRODUTO")
      << QStringLiteral("               , EMPRESA.CIDADE||' - '||EMPRESA.UF")
      << QStringLiteral("               , EMPRESA.CIDADE")
      << (quorvia ? QStringLiteral("               , EMPRESA.ENDERECO||' ' ||EMPRESA.NUMERO")
                  : QStringLiteral("               , EMPRESA.ENDERECO||' '||EMPRESA.NUMERO"))
      << QStringLiteral("               , EMPRESA.RAZAO_SOCIAL")
      << QStringLiteral("               , EMPRESA.ESTABELECIMENTO_ORIGEM")
      << QStringLiteral("               , EMPRESA.RAZAO_SOCIAL")
      << QStringLiteral("               , ROMANEIO.NUMERO_LACRE")
      << QStringLiteral("               , ROMANEIO.DATA_SAIDA")
      << QStringLiteral("               , ROMANEIO.CODIGO_VEICULO")
      << QStringLiteral("               , ROMANEIO.PLACA_VEICULO")
      << QStringLiteral("               , NOTA.DATA_EMISSAO")
      << QStringLiteral("               , NOTA.NOTA_SAIDA")
      << QStringLiteral("               , PED.SEQUENCIAL_PEDIDO");
    if (quorvia) l << QStringLiteral("               , PED.OBSERVACAO_CERTIFICADO ");
    l << QStringLiteral("               , PROD.SIF")
      << QStringLiteral("               , C.QUANTIDADE")
      << QStringLiteral("               , C.PERCENTUAL")
      << QStringLiteral("               , C.DESCRICAO")
      << QStringLiteral("       ) TMP")
      << QStringLiteral(" ORDER BY NOTAS, CODIGO_PRODUTO");
    return l;
}

QString SqlGuiaLintara()
{
    QStringList l;
    l << QStringLiteral("SELECT TMP.*")
      << QStringLiteral(", DECODE(NOTA_INI, NOTA_FIM, TO_CHAR(NOTA_INI), NOTA_INI||' a '||NOTA_FIM) NOTAS") << colapsados()
      << QStringLiteral("FROM (") << QStringLiteral("SELECT");
    for (const QString& c : colunasComuns()) l << c.trimmed();
    l << QStringLiteral(", MIN(MIN(NOTA.NOTA_SAIDA)) OVER() NOTA_INI")
      << QStringLiteral(", MAX(MAX(NOTA.NOTA_SAIDA)) OVER() NOTA_FIM")
      << QStringLiteral(", DECODE(NVL(C.QUANTIDADE,0), 0, SUM(ITEM.QUANTIDADE), SUM(ITEM.QUANTIDADE) * NVL(C.QUANTIDADE,0)) QUANTIDADE")
      << QStringLiteral(", ") + QLatin1String(kPeso) + QStringLiteral(" PESO")
      << QStringLiteral(", COUNT(*) OVER() QUANTIDADE_TOTAL")
      << QStringLiteral(", SUM(") + QLatin1String(kPeso) + QStringLiteral(") OVER() PESO_TOTAL")
      << QStringLiteral(", NOTA.DATA_EMISSAO DATA_EMISSAO") << QStringLiteral(", EMPRESA.SIF SIF")
      << QStringLiteral(", PROD.SEQUENCIAL_PRODUTO SEQUENCIAL_PRODUTO")
      << QStringLiteral(", PED.SEQUENCIAL_PEDIDO SEQUENCIAL_PEDIDO") << QStringLiteral(", PROD.CODIGO_PRODUTO CODIGO_PRODUTO");
    for (const QString& t : tabelasEJuncoes()) l << t.trimmed();
    l << QStringLiteral("GROUP BY PROD.DESCRICAO_CERTIFICADO, PROD.DESCRICAO_FATURAMENTO, PROD.ESPECIE_VOLUME,")
      << QStringLiteral("PROD.SEQUENCIAL_PRODUTO, PROD.CODIGO_PRODUTO, EMPRESA.CIDADE||' - '||EMPRESA.UF, EMPRESA.CIDADE,")
      << QStringLiteral("EMPRESA.ENDERECO||' '||EMPRESA.NUMERO, EMPRESA.RAZAO_SOCIAL, EMPRESA.ESTABELECIMENTO_ORIGEM,")
      << QStringLiteral("EMPRESA.RAZAO_SOCIAL, ROMANEIO.NUMERO_LACRE, ROMANEIO.DATA_SAIDA, ROMANEIO.CODIGO_VEICULO,")
      << QStringLiteral("ROMANEIO.PLACA_VEICULO, NOTA.DATA_EMISSAO, PED.SEQUENCIAL_PEDIDO, EMPRESA.SIF, C.QUANTIDADE,")
      << QStringLiteral("C.PERCENTUAL, C.DESCRICAO") << QStringLiteral(") TMP") << QStringLiteral("ORDER BY CODIGO_PRODUTO");
    // One line, its clauses separated by runs of blanks.
    return l.join(QStringLiteral("     "));
}

void AbreRelatorioGuiaLintara(db::Query& relatorio)
{
    relatorio.Close();
    relatorio.SQL().Clear();
    relatorio.SQL().Add(SqlGuiaLintara());
    relatorio.Open();
}

}  // namespace certificado
