// The report statements the family-B routines put into the window's report
// query, line by line as they send them.

#include "trade/plantprint/FamiliaB.h"

using namespace Qt::StringLiterals;

namespace certificado {

namespace {

// Weight of one grouped row, written once because both statements use it twice: as the row's PESO
// and inside the window sum for PESO_TOTAL. A composition percentage takes its share, so 200 at 30
// percent gives 60; a null or zero percentage leaves the full 200. PERCENTUAL stands outside any
// aggregate, so each statement must list C.PERCENTUAL in its GROUP BY.
const char* const kPeso =
    "DECODE(SUM(ITEM.PESO),0,0,DECODE(NVL(C.PERCENTUAL,0),0, SUM(ITEM.PESO), (SUM(ITEM.PESO) * NVL(C.PERCENTUAL,0))/100))";

// Continues directly after the last selected column and ends inside the WHERE, ready for a GROUP
// BY. The (+) keeps products without a composition; a product with several composition rows yields
// one joined row for each. Orders come from key 0 of CLAUSULA_IN, so that list must be filled
// before the query opens, and an empty list gives no rows. The parentheses around the two SITUACAO
// tests matter: AND binds tighter than OR, so without them status 'I' would bypass the joins.
QStringList tabelasEJuncoes()
{
    return {u"         FROM ZORPA_MAT.NOTA_SAIDA NOTA"_s,
            u"            , ZORPA_FIN.CLIENTE"_s,
            u"            , ZORPA_FIS.EMPRESA"_s,
            u"            , ZORPA_VEN.ROMANEIO"_s,
            u"            , ZORPA_VEN.ITEM_SAIDA_PRODUTO ITEM"_s,
            u"            , ZORPA_VEN.PRODUTO PROD"_s,
            u"            , ZORPA_VEN.PEDIDO PED"_s,
            u"            , ZORPA_VEN.COMPOSICAO_CERTIFICADO C"_s,
            u"        WHERE NOTA.CODIGO_CLIENTE = CLIENTE.CODIGO_CLIENTE"_s,
            u"          AND NOTA.CODIGO_EMPRESA = EMPRESA.CODIGO_EMPRESA"_s,
            u"          AND NOTA.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO"_s,
            u"          AND NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA"_s,
            u"          AND NOTA.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO"_s,
            u"          AND ITEM.SEQUENCIAL_PRODUTO = PROD.SEQUENCIAL_PRODUTO"_s,
            u"          AND PED.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO"_s,
            u"          AND ITEM.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO(+)"_s,
            u"          AND PED.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM ZORPA.CLAUSULA_IN WHERE CHAVE=0)"_s,
            u"          AND (NOTA.SITUACAO = 'G' OR NOTA.SITUACAO = 'I')"_s};
}

// The first entry has no leading comma and so must directly follow SELECT; new columns go after
// it. Customer fields are wrapped in MIN and MAX because neither statement groups by customer, and
// colapsados() compares the pairs later. A column added without an aggregate must also enter both
// GROUP BY lists, or Oracle rejects the statement.
QStringList colunasComuns()
{
    return {
        u"              DECODE(C.DESCRICAO,NULL,NVL(PROD.DESCRICAO_CERTIFICADO,PROD.DESCRICAO_FATURAMENTO), C.DESCRICAO) DESCRICAO"_s,
        u"            , PROD.ESPECIE_VOLUME NATUREZA_VOLUME"_s,
        u"            , EMPRESA.CIDADE||' - '||EMPRESA.UF PONTO_EMBARQUE"_s,
        u"            , EMPRESA.CIDADE CIDADE"_s,
        u"            , EMPRESA.ENDERECO||' '||EMPRESA.NUMERO ENDERECO_ORIGEM"_s,
        u"            , EMPRESA.RAZAO_SOCIAL REMETENTE"_s,
        u"            , MAX(NVL(NOTA.MARCA, ' ')) MARCA"_s,
        u"            , MIN(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_INI"_s,
        u"            , MAX(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_FIM"_s,
        u"            , EMPRESA.ESTABELECIMENTO_ORIGEM ESTABELECIMENTO_ORIGEM"_s,
        u"            , EMPRESA.RAZAO_SOCIAL EMBARCADOR"_s,
        u"            , SUBSTR(ZORPA_FRO.DESCRICAO_EQUIPAMENTO(ROMANEIO.CODIGO_VEICULO),1,100)||' PLACA: '||ROMANEIO.PLACA_VEICULO MEIO_TRANSPORTE"_s,
        u"            , ROMANEIO.PLACA_VEICULO PLACA_VEICULO"_s,
        u"            , MIN(CLIENTE.CIDADE||' - '||CLIENTE.UF) DESTINO_INI"_s,
        u"            , MAX(CLIENTE.CIDADE||' - '||CLIENTE.UF) DESTINO_FIM"_s,
        u"            , MIN(CLIENTE.ENDERECO||' '||CLIENTE.NUMERO) ENDERECO_DESTINO_INI"_s,
        u"            , MAX(CLIENTE.ENDERECO||' '||CLIENTE.NUMERO) ENDERECO_DESTINO_FIM"_s,
        u"            , TO_CHAR(ROMANEIO.DATA_SAIDA, 'HH24:MI') HORA_LACRE"_s,
        u"            , ROMANEIO.NUMERO_LACRE NUMERO_LACRE"_s,
    };
}

// Equal MIN and MAX mean that the group holds a single value, which is shown; otherwise the text
// is 'DIVERSOS'. Customers A and B in one group give A and B as the pair, hence 'DIVERSOS'. This
// belongs in the outer SELECT, since the _INI and _FIM aliases cannot be used at the level that
// defines them. Name, city and address are judged separately, so one customer name with two
// addresses collapses only the address.
QStringList colapsados()
{
    return {u"      , DECODE(CONSIGNATARIO_INI, CONSIGNATARIO_FIM, CONSIGNATARIO_INI, 'DIVERSOS') CONSIGNATARIO"_s,
            u"      , DECODE(DESTINO_INI, DESTINO_FIM, DESTINO_INI, 'DIVERSOS') DESTINO"_s,
            u"      , DECODE(ENDERECO_DESTINO_INI, ENDERECO_DESTINO_FIM, ENDERECO_DESTINO_INI, 'DIVERSOS') ENDERECO_DESTINO"_s};
}

}  // namespace

// Returns the statement as separate lines, one row per invoice, order, product and composition
// variant. The inner query groups and totals, the outer one collapses the customer pairs.
// `quorvia` adds a row count per invoice and the order's certificate note.
QStringList SqlRelatorioFamiliaB(bool quorvia)
{
    QStringList l;
    l << u" SELECT TMP.*"_s << colapsados();
    // Counts the grouped rows of an invoice, not its units: an invoice with three product rows
    // shows 3 on each of them.
    if (quorvia) l << u"      , COUNT(1) OVER(PARTITION BY NOTAS) QTDE_ITEM_NOTA"_s;
    l << u" FROM ("_s << u"       SELECT"_s << colunasComuns();
    // A composition quantity multiplies the units sold, so 10 units at 3 give 30, while null or 0
    // leaves 10. The OVER() totals are computed after grouping: QUANTIDADE_TOTAL is therefore the
    // number of rows in the report, not a sum of QUANTIDADE, and PESO_TOTAL adds the row weights.
    // Both repeat on every row.
    l << u"            , NOTA.NOTA_SAIDA NOTAS"_s
      << u"            , DECODE(NVL(C.QUANTIDADE,0), 0, SUM(ITEM.QUANTIDADE), SUM(ITEM.QUANTIDADE) * NVL(C.QUANTIDADE,0)) QUANTIDADE"_s
      << u"            , "_s + QLatin1String(kPeso) + u" PESO"_s
      << u"            , COUNT(*) OVER() QUANTIDADE_TOTAL"_s
      << u"            , SUM("_s + QLatin1String(kPeso) + u") OVER() PESO_TOTAL"_s
      << u"            , NOTA.DATA_EMISSAO DATA_EMISSAO"_s
      << u"            , PROD.SIF SIF"_s
      << u"            , PROD.CODIGO_PRODUTO CODIGO_PRODUTO"_s
      << u"            , PED.SEQUENCIAL_PEDIDO SEQUENCIAL_PEDIDO"_s;
    // Goes together with the same column in the GROUP BY below; one without its partner either
    // breaks the statement or splits groups for a value that is not returned.
    if (quorvia) l << u"            , PED.OBSERVACAO_CERTIFICADO "_s;
    l << tabelasEJuncoes();
    // Repeats the selected expressions because Oracle does not accept a selected column that is
    // neither grouped nor aggregated. The two spellings of the address differ only in a blank and
    // mean the same. The company name listed twice does not change the groups.
    l << u"        GROUP BY PROD.DESCRICAO_CERTIFICADO"_s
      << u"               , PROD.DESCRICAO_FATURAMENTO"_s
      << u"               , PROD.ESPECIE_VOLUME"_s
      << u"               , PROD.CODIGO_PRODUTO"_s
      << u"               , EMPRESA.CIDADE||' - '||EMPRESA.UF"_s
      << u"               , EMPRESA.CIDADE"_s
      << (quorvia ? u"               , EMPRESA.ENDERECO||' ' ||EMPRESA.NUMERO"_s
                  : u"               , EMPRESA.ENDERECO||' '||EMPRESA.NUMERO"_s)
      << u"               , EMPRESA.RAZAO_SOCIAL"_s
      << u"               , EMPRESA.ESTABELECIMENTO_ORIGEM"_s
      << u"               , EMPRESA.RAZAO_SOCIAL"_s
      << u"               , ROMANEIO.NUMERO_LACRE"_s
      << u"               , ROMANEIO.DATA_SAIDA"_s
      << u"               , ROMANEIO.CODIGO_VEICULO"_s
      << u"               , ROMANEIO.PLACA_VEICULO"_s
      << u"               , NOTA.DATA_EMISSAO"_s
      << u"               , NOTA.NOTA_SAIDA"_s
      << u"               , PED.SEQUENCIAL_PEDIDO"_s;
    if (quorvia) l << u"               , PED.OBSERVACAO_CERTIFICADO "_s;
    // Grouping by the composition's quantity, percentage and description keeps the parts of a
    // composed product on separate rows. The final ORDER BY keeps the rows of an invoice together,
    // which a document change on a new invoice number relies on.
    l << u"               , PROD.SIF"_s
      << u"               , C.QUANTIDADE"_s
      << u"               , C.PERCENTUAL"_s
      << u"               , C.DESCRICAO"_s
      << u"       ) TMP"_s
      << u" ORDER BY NOTAS, CODIGO_PRODUTO"_s;
    return l;
}

// Same sources as the report above, but the invoice number is not part of the grouping: rows of
// one product can merge across invoices of the same order and date, and the invoices appear as a
// range. The result is one string, not a list of lines.
QString SqlGuiaLintara()
{
    QStringList l;
    // Invoices 101 to 105 give '101 a 105', also when numbers between them are absent; a single
    // invoice gives '101'. TO_CHAR is needed because DECODE takes its type from the first result:
    // with a number there, Oracle would try to convert the range text to a number and fail.
    l << u"SELECT TMP.*"_s
      << u", DECODE(NOTA_INI, NOTA_FIM, TO_CHAR(NOTA_INI), NOTA_INI||' a '||NOTA_FIM) NOTAS"_s << colapsados()
      << u"FROM ("_s << u"SELECT"_s;
    // Trimming removes the indentation meant for the line-by-line report, so the spacing comes
    // from the join at the end.
    for (const QString& c : colunasComuns()) l << c.trimmed();
    // The inner MIN works within a group and the outer one with OVER() across all groups, so each
    // row carries the same first and last invoice of the whole selection.
    l << u", MIN(MIN(NOTA.NOTA_SAIDA)) OVER() NOTA_INI"_s
      << u", MAX(MAX(NOTA.NOTA_SAIDA)) OVER() NOTA_FIM"_s
      << u", DECODE(NVL(C.QUANTIDADE,0), 0, SUM(ITEM.QUANTIDADE), SUM(ITEM.QUANTIDADE) * NVL(C.QUANTIDADE,0)) QUANTIDADE"_s
      << u", "_s + QLatin1String(kPeso) + u" PESO"_s
      << u", COUNT(*) OVER() QUANTIDADE_TOTAL"_s
      << u", SUM("_s + QLatin1String(kPeso) + u") OVER() PESO_TOTAL"_s
      << u", NOTA.DATA_EMISSAO DATA_EMISSAO"_s << u", EMPRESA.SIF SIF"_s
      << u", PROD.SEQUENCIAL_PRODUTO SEQUENCIAL_PRODUTO"_s
      << u", PED.SEQUENCIAL_PEDIDO SEQUENCIAL_PEDIDO"_s << u", PROD.CODIGO_PRODUTO CODIGO_PRODUTO"_s;
    for (const QString& t : tabelasEJuncoes()) l << t.trimmed();
    // These entries hold several columns each, so a comma at the end of one links it to the next.
    // Ordering is by product alone, as NOTAS is equal on every row.
    l << u"GROUP BY PROD.DESCRICAO_CERTIFICADO, PROD.DESCRICAO_FATURAMENTO, PROD.ESPECIE_VOLUME,"_s
      << u"PROD.SEQUENCIAL_PRODUTO, PROD.CODIGO_PRODUTO, EMPRESA.CIDADE||' - '||EMPRESA.UF, EMPRESA.CIDADE,"_s
      << u"EMPRESA.ENDERECO||' '||EMPRESA.NUMERO, EMPRESA.RAZAO_SOCIAL, EMPRESA.ESTABELECIMENTO_ORIGEM,"_s
      << u"EMPRESA.RAZAO_SOCIAL, ROMANEIO.NUMERO_LACRE, ROMANEIO.DATA_SAIDA, ROMANEIO.CODIGO_VEICULO,"_s
      << u"ROMANEIO.PLACA_VEICULO, NOTA.DATA_EMISSAO, PED.SEQUENCIAL_PEDIDO, EMPRESA.SIF, C.QUANTIDADE,"_s
      << u"C.PERCENTUAL, C.DESCRICAO"_s << u") TMP"_s << u"ORDER BY CODIGO_PRODUTO"_s;
    // One line, its clauses separated by runs of blanks.
    return l.join(u"     "_s);
}

// Replaces whatever the query held: it is closed before its text changes, and Clear() keeps the
// new statement from being appended to the old one. The order keys have to be in CLAUSULA_IN by
// the time Open() runs.
void AbreRelatorioGuiaLintara(db::Query& relatorio)
{
    relatorio.Close();
    relatorio.SQL().Clear();
    relatorio.SQL().Add(SqlGuiaLintara());
    relatorio.Open();
}

}  // namespace certificado
