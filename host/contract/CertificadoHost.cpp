/*
 * Sets up the data and printer forms for a certificate or transit-guide print. PreparaImpressao
 * writes the chosen order numbers to ZORPA.CLAUSULA_IN under key 0, and the report, order and SIF
 * queries read that list back, so it has to be written before they open. It then fills the totals
 * and starting values on the form and opens RDprint1, while AbreRDprint2 opens the second form
 * separately. Three tests on the export name choose the form, window or layout. PreparaAvulsa
 * readies the standalone window, whose lines come from a table rather than from orders.
 */
#include "contract/CertificadoHost.h"

#include "db/Field.h"

using namespace Qt::StringLiterals;

namespace certificado {

QStringList sqlRelatorio()
{
    // Each row is one product within one order, with weight and quantity summed over its notes in
    // status G or I; an order with no such note gives no row. NOTAS is different: it spans all the
    // listed orders, so notes 101 to 105 read '101 a 105' on every row and a single note 101 reads
    // '101'. Validity counts from the earliest issue date: 01/03/2024 with DIAS_VALIDADE 30 gives
    // 31/03/2024. A plain column added to the select must also join the GROUP BY, or the statement
    // is invalid.
    return {
        u"SELECT PROD.DESCRICAO, SUM(ITEM.PESO) PESO, SUM(ITEM.QUANTIDADE) QUANTIDADE, PROD.NATUREZA_VOLUME,"_s,
        u"       P.SEQUENCIAL_PEDIDO, PROD.SEQUENCIAL_PRODUTO,"_s,
        u"       (SELECT CASE WHEN MIN(N.NOTA_SAIDA) = MAX(N.NOTA_SAIDA) THEN TO_CHAR(MIN(N.NOTA_SAIDA))"_s,
        u"                    ELSE TO_CHAR(MIN(N.NOTA_SAIDA)) || ' a ' || TO_CHAR(MAX(N.NOTA_SAIDA)) END"_s,
        u"          FROM ZORPA_MAT.NOTA_SAIDA N"_s,
        u"         WHERE N.SITUACAO IN ('G', 'I')"_s,
        u"           AND N.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 0)) NOTAS,"_s,
        u"       P.CONSIGNATARIO, P.DESTINO, P.REMETENTE, P.EMBARCADOR, P.PONTO_EMBARQUE, P.MARCA,"_s,
        u"       P.ESTABELECIMENTO_ORIGEM, E.SIF, P.PLACAS, P.PLACA_VEICULO, P.NUMERO_LACRE,"_s,
        u"       MIN(NOTA.DATA_EMISSAO) DATA_EMISSAO, P.OBSERVACAO_CERTIFICADO, P.CODIGO_EMPRESA,"_s,
        u"       E.CIDADE, TO_CHAR(E.SIF) SIF_EMPRESA, E.NOME_FANTASIA,"_s,
        u"       NVL(P.MEIO_TRANSPORTE, 'RODOVIARIO PLACA: ' || P.PLACA_VEICULO) MEIO_TRANSPORTE,"_s,
        u"       SUM(ITEM.QUANTIDADE) NUMERO_VOLUMES, PROD.NATUREZA_VOLUME EMBALAGEM, P.HORA_LACRE,"_s,
        u"       CASE WHEN PROD.DIAS_VALIDADE IS NULL THEN NULL"_s,
        u"            ELSE 'PRODUCAO: ' || TO_CHAR(MIN(NOTA.DATA_EMISSAO), 'DD/MM/YYYY') || ' VALIDADE: ' ||"_s,
        u"                 TO_CHAR(MIN(NOTA.DATA_EMISSAO) + PROD.DIAS_VALIDADE, 'DD/MM/YYYY') END producao_validade_produto"_s,
        u"  FROM ZORPA_VEN.PEDIDO P, ZORPA_FIS.EMPRESA E, ZORPA_MAT.NOTA_SAIDA NOTA,"_s,
        u"       ZORPA_VEN.ITEM_SAIDA_PRODUTO ITEM, ZORPA_VEN.PRODUTO PROD"_s,
        u" WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA"_s,
        u"   AND NOTA.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"_s,
        u"   AND ITEM.SEQUENCIAL_NOTA_SAIDA = NOTA.SEQUENCIAL_NOTA_SAIDA"_s,
        u"   AND PROD.SEQUENCIAL_PRODUTO = ITEM.SEQUENCIAL_PRODUTO"_s,
        u"   AND NOTA.SITUACAO IN ('G', 'I')"_s,
        u"   AND P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 0)"_s,
        u" GROUP BY PROD.DESCRICAO, PROD.NATUREZA_VOLUME, P.SEQUENCIAL_PEDIDO, PROD.SEQUENCIAL_PRODUTO,"_s,
        u"       P.CONSIGNATARIO, P.DESTINO, P.REMETENTE, P.EMBARCADOR, P.PONTO_EMBARQUE, P.MARCA,"_s,
        u"       P.ESTABELECIMENTO_ORIGEM, E.SIF, P.PLACAS, P.PLACA_VEICULO, P.NUMERO_LACRE,"_s,
        u"       P.OBSERVACAO_CERTIFICADO, P.CODIGO_EMPRESA, E.CIDADE, E.NOME_FANTASIA, P.MEIO_TRANSPORTE,"_s,
        u"       P.HORA_LACRE, PROD.DIAS_VALIDADE"_s,
        u" ORDER BY PROD.DESCRICAO, P.SEQUENCIAL_PEDIDO"_s,
    };
}

// DISTINCT gives a SIF code once even if several lots of the listed orders carry it. The path goes
// through order items and lots, not through notes, so note status has no influence on the result.
QStringList sqlSIF()
{
    return {
        u"SELECT DISTINCT LE.CODIGO_SIF SIF"_s,
        u"  FROM ZORPA_VEN.ITEM_PEDIDO IP, ZORPA_VEN.ITEM_PEDIDO_LOTE IPL, ZORPA_PCP.LOTE_ENTRADA LE"_s,
        u" WHERE IP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO"_s,
        u"   AND IPL.ID_ITEM_PEDIDO_LOTE = LE.ID_ITEM_PEDIDO_LOTE"_s,
        u"   AND IP.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 0)"_s,
        u" ORDER BY LE.CODIGO_SIF"_s,
    };
}

// Returns false when the report finds no row. By then the list under key 0 has been replaced and
// Q_Relatorio is open, but the other queries and the totals on the form are untouched.
bool PreparaImpressao(TF_CertificadoInspecao& j, const Selecao& s)
{
    db::Database& base = j.Q_Relatorio.database();
    {
        // Old numbers under key 0 go first, or orders of an earlier print would be reported
        // together with these. An empty s.pedidos leaves the list empty, and the report then finds
        // nothing.
        db::Query limpa(base);
        limpa.SQL().Add(u"DELETE FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 0"_s);
        limpa.ExecSQL();
        db::Query insere(base);
        insere.SQL().Add(u"INSERT INTO ZORPA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, :NUMERO)"_s);
        for (int pedido : s.pedidos) {
            insere.ParamByName(u"NUMERO"_s).setAsInteger(pedido);
            insere.ExecSQL();
        }
    }
    j.Q_Relatorio.Close();
    // Add appends, so without the Clear a second print would put two statements into one query.
    j.Q_Relatorio.SQL().Clear();
    for (const QString& l : sqlRelatorio()) j.Q_Relatorio.SQL().Add(l);
    j.Q_Relatorio.Open();
    if (j.Q_Relatorio.IsEmpty()) return false;

    j.Q_Empresa.Close();
    j.Q_Empresa.SQL().Clear();
    j.Q_Empresa.SQL().Add(u"SELECT CODIGO_EMPRESA, RAZAO_SOCIAL NOME_EMPRESA, CIDADE || ' - ' || UF CIDADE"_s);
    j.Q_Empresa.SQL().Add(u"  FROM ZORPA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA"_s);
    j.Q_Empresa.ParamByName(u"EMPRESA"_s).setAsInteger(s.empresa);
    j.Q_Empresa.Open();
    j.Q_Verifica_Imprime_Dados.Close();
    j.Q_Verifica_Imprime_Dados.SQL().Clear();
    j.Q_Verifica_Imprime_Dados.SQL().Add(
        u"SELECT IMPRIME_DADOS_CERTIFICADO, SOMA_FRETE_NOTA FROM ZORPA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA"_s);
    j.Q_Verifica_Imprime_Dados.ParamByName(u"EMPRESA"_s).setAsInteger(s.empresa);
    j.Q_Verifica_Imprime_Dados.Open();
    // The orders of the print, all of them selected in the order grid.
    j.Q_Pedidos.Close();
    j.Q_Pedidos.SQL().Clear();
    j.Q_Pedidos.SQL().Add(u"SELECT SEQUENCIAL_PEDIDO, OBSERVACAO_CERTIFICADO FROM ZORPA_VEN.PEDIDO"_s);
    j.Q_Pedidos.SQL().Add(u" WHERE SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 0)"_s);
    j.Q_Pedidos.SQL().Add(u" ORDER BY SEQUENCIAL_PEDIDO"_s);
    j.Q_Pedidos.Open();
    j.DBGrid2.SelectedRows.clear();
    // Rows are numbered from 1, so three orders give the selection 1, 2, 3.
    for (int r = 1; r <= j.Q_Pedidos.RecordCount(); ++r) j.DBGrid2.SelectedRows << r;
    j.DBGrid2.SelectedCount = int(j.DBGrid2.SelectedRows.size());
    j.Q_SIF.Close();
    j.Q_SIF.SQL().Clear();
    for (const QString& l : sqlSIF()) j.Q_SIF.SQL().Add(l);
    j.Q_SIF.Open();

    // The header totals of the load, for the layouts that print them.
    double quantidade = 0, peso = 0;
    for (j.Q_Relatorio.First(); !j.Q_Relatorio.Eof(); j.Q_Relatorio.Next()) {
        quantidade += j.Q_Relatorio.FieldByName(u"QUANTIDADE"_s).AsFloat();
        peso += j.Q_Relatorio.FieldByName(u"PESO"_s).AsFloat();
    }
    // The summing loop ends past the last row. Going back to the first makes the observation,
    // consignee and destination below come from a real row.
    j.Q_Relatorio.First();
    j.nQuantidadeTotalCabecalho = quantidade;
    j.nPesoTotalCabecalho = peso;
    j.nColunaInicial = 0;
    // A value set before this call is lost, so an alternative layout has to be chosen afterwards.
    j.bLayoutAlternativo = false;

    j.nNumeroCertificado = s.numeroDocumento;
    // This is the length of the list passed in, not the number of orders the report found.
    j.nQuantidadePedidos = int(s.pedidos.size());
    j.bDiversosVerificado = false;
    // The data memo shows the observation of the order the grid stands on.
    j.DBMemo1.SetText(j.Q_Relatorio.FieldByName(u"OBSERVACAO_CERTIFICADO"_s).AsString());
    j.vConsignatarioInicial = j.Q_Relatorio.FieldByName(u"CONSIGNATARIO"_s).AsString();
    j.vDestinoInicial = j.Q_Relatorio.FieldByName(u"DESTINO"_s).AsString();
    AbreFormulario(j.RDprint1, kColunasRDprint1);
    return true;
}

// The size is set before Abrir, and a form still open is closed first, so each call starts a form
// with the line and column counts given here.
void AbreFormulario(dm::TRDprint& relatorio, int colunas)
{
    relatorio.TamanhoQteLinhas = kLinhasFormulario;
    relatorio.TamanhoQteColunas = colunas;
    if (relatorio.Aberto()) relatorio.Fechar();
    relatorio.Abrir();
}

// The match is exact and case-sensitive, so a name that is not in the list gives false. A new
// export for the second form has to be added here.
bool ImprimeEmRDprint2(const QString& exportacao)
{
    static const QStringList rdprint2 = {
        u"ex_impressao_certificado_sanitario_lintaranorte"_s, u"ex_impressao_certificado_sanitario_lintara"_s,
        u"ex_impressao_certificado_sanitario_quorvia"_s, u"ex_impressao_certificado_sanitario_morvilo_para"_s,
        u"ex_impressao_guia_transito_quorviabeef"_s, u"ex_impressao_guia_transito_lintara"_s,
        u"ex_impressao_guia_transito_lintaranorte"_s, u"ex_impressao_guia_transito_drumela"_s,
        u"ex_impressao_guia_transito_tessaro"_s, u"ex_impressao_guia_transito_morvilo"_s,
        u"ex_impressao_guia_transito_morvilo_para"_s};
    return rdprint2.contains(exportacao);
}

bool ImprimeEmJanelaAvulsa(const QString& exportacao)
{
    return exportacao == QLatin1String("ex_impressao_certificado_sanitario_avulso_quorvia") ||
           exportacao == QLatin1String("ex_impressao_guia_transito_avulso_quorvia");
}

bool UsaLayoutAlternativo(const QString& exportacao)
{
    return exportacao == QLatin1String("ex_impressao_guia_transito_nastova");
}

void AbreRDprint2(TF_CertificadoInspecao& j)
{
    // Every family-B position lies within line 54 and column 132.
    AbreFormulario(j.RDprint2, kColunasRDprint2);
}

// Reads TEMP_CERTIFICADO_AVULSA without a filter, so no list under key 0 is needed. The company
// serves only for the city text, such as 'Belem - PA'.
void PreparaAvulsa(TF_CertificadoInspecaoAvulsa& j, int empresa)
{
    j.Q_Certificado_Avulsa.Close();
    j.Q_Certificado_Avulsa.SQL().Clear();
    j.Q_Certificado_Avulsa.SQL().Add(u"SELECT DESCRICAO, PESO, VOLUME, NATUREZA FROM ZORPA_VEN.TEMP_CERTIFICADO_AVULSA"_s);
    j.Q_Certificado_Avulsa.setCachedUpdates(true);
    j.Q_Certificado_Avulsa.Open();
    j.Q_Empresa.Close();
    j.Q_Empresa.SQL().Clear();
    j.Q_Empresa.SQL().Add(u"SELECT CIDADE || ' - ' || UF DESCRICAO_CIDADE FROM ZORPA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA"_s);
    j.Q_Empresa.ParamByName(u"EMPRESA"_s).setAsInteger(empresa);
    j.Q_Empresa.Open();
    AbreFormulario(j.RDprint1, kColunasAvulsa);
}

QList<PedidoDisponivel> PedidosDisponiveis(db::Database& base)
{
    db::Query q(base);
    q.SQL().Add(u"SELECT SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CONSIGNATARIO, DESTINO FROM ZORPA_VEN.PEDIDO"_s);
    q.SQL().Add(u" ORDER BY SEQUENCIAL_PEDIDO"_s);
    q.Open();
    QList<PedidoDisponivel> lista;
    // Fields are read by position, so the order of the select columns must match the members of
    // PedidoDisponivel. An empty table gives an empty list.
    for (q.First(); !q.Eof(); q.Next())
        lista.push_back({q.Fields(0).AsInteger(), q.Fields(1).AsInteger(), q.Fields(2).AsString(), q.Fields(3).AsString()});
    return lista;
}

}  // namespace certificado
