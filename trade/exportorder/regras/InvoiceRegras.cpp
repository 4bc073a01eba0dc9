/*
 * Holds the SQL statements behind an export order's invoices and the rules that read through them.
 * monta builds the named statements once, CatalogoInvoice hands them out, and the functions below
 * ask for them by name with bound values, mostly taking the first row by column position, so
 * statement text and C++ must change together. From those rows come a new invoice's default
 * values, its number, its totals, the checks on agent, broker and exchange rate, and the keys of a
 * discount. Other functions build search texts with the values written into the SQL.
 * ProximoNumeroInvoice is the function here that writes to the database, and it must run inside
 * the transaction that saves the invoice.
 */
#include "trade/exportorder/regras/InvoiceRegras.h"
#include "trade/exportorder/regras/Comum.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "rtl/Decimal.h"
#include "rtl/Currency.h"
#include "rtl/Exception.h"

using namespace Qt::StringLiterals;

namespace ov {

using namespace consulta;

namespace {

// Short name for DeclaraInstrucao, given a statement's name and its lines. In those lists a comma
// starts a new line of SQL, while literals with no comma between them are joined by the compiler
// into one, so the space at the end of the first literal is what keeps two words apart.
constexpr auto* I = &DeclaraInstrucao;

// The invoice columns Upd_Invoice writes.
const char* const kColunasInvoice =
    "ID_INVOICE, NUMERO_INVOICE, ID_ORDEM_VENDA, NUMERO_RESERVA, NOME_NAVIO, DEAD_LINE_CARGA, NUMERO_BL, DATA_BL, "
    "DATA_EXPECTATIVA_SAIDA, DATA_EXPECTATIVA_CHEGADA, DADOS_BANCO, NUMERO_CONTRATO, DATA_TAXA_CAMBIO, "
    "VALOR_TAXA_CAMBIO, BANCO_CO_RESPONSAVEL, NUMERO_SD, DATA_SD, DATA_AVERBACAO_SD, NUMERO_RE, MODO_TRANSPORTE, "
    "ID_COMPANHIA_TRANSPORTE, PORTO_ORIGEM, PORTO_DESTINO, OBSERVACAO, DATA_APROVACAO_DOCUMENTO, "
    "DATA_ASSINATURA_DOCUMENTO, CODIGO_EMPRESA_FATURAMENTO, DEAD_LINE_DRAFT, PERCENTUAL_COMISSAO, TIPO_COMISSAO, "
    "DADOS_BANCO_COMISSAO, CODIGO_AGENTE, CODIGO_DESPACHANTE, TIPO_DECLARACAO_EXP, NUMERO_DECLARACAO_EXP, "
    "DATA_DECLARACAO_EXP, DATA_ENTREGA_DOCUMENTO, VALOR_PREVISTO, NUMERO_RUC";

// Splits kColunasInvoice at the commas, keeping its order. The trim matters because the list has a
// space after each comma: without it the second name would be " NUMERO_INVOICE" and the parameter
// built from it ": NUMERO_INVOICE", which no longer names the column's value.
QStringList colunasInvoice()
{
    QStringList c;
    for (const QString& s : QString::fromLatin1(kColunasInvoice).split(QLatin1Char(','))) c << s.trimmed();
    return c;
}

// Builds the whole catalogue in one pass. Statements are later asked for by their name as plain
// text, for example linha(base, u"UltimaInvoice"_s, ...), so the compiler does not notice a name
// changed on one side. The three main invoice statements are generated from kColunasInvoice; the
// others are written out.
std::vector<Instrucao> monta()
{
    std::vector<Instrucao> v;
    QStringList selecionadas;
    // The I. prefix is needed because joined tables share column names with the invoice:
    // ID_COMPANHIA_TRANSPORTE, for one, exists in CT as well and would be ambiguous without it.
    for (const QString& c : colunasInvoice()) selecionadas << u"I."_s + c;
    Instrucao q;
    q.nome = u"Q_Invoice"_s;
    // VALOR_FRETE is unit freight times quantity over the products when :utiliza_valor_base_fob is
    // 1, otherwise the sum of the containers' own freight. VALOR_MOEDA_VENDA prefers the shipped
    // amount: for unit 'P' the shipped weight cut to two decimals, else the shipped quantity, and
    // QUANTIDADE when that is NULL. Rounding is per product row: weight 10.129 at 2.00 gives 10.12
    // * 2 = 20.24. A NULL :id_invoice returns all invoices of the order. ID_SITUACAO_INVOICE is
    // read here but is not in kColunasInvoice, so Insert and Modify leave it alone.
    q.linhas << u"SELECT /*PROG# 7313*/ "_s + selecionadas.join(u", "_s) + u", I.ID_SITUACAO_INVOICE,"_s
             << u"  NVL(DECODE(:utiliza_valor_base_fob, 1,"_s
             << u"    (SELECT SUM(CP.VALOR_FRETE * CP.QUANTIDADE) FROM ZORPA_VEN.CONTAINER C, ZORPA_VEN.CONTAINER_PRODUTO CP"_s
             << u"      WHERE C.ID_INVOICE = I.ID_INVOICE AND CP.ID_CONTAINER = C.ID_CONTAINER),"_s
             << u"    (SELECT SUM(C.VALOR_FRETE) FROM ZORPA_VEN.CONTAINER C WHERE C.ID_INVOICE = I.ID_INVOICE)), 0) VALOR_FRETE,"_s
             << u"  NVL((SELECT SUM(ROUND(NVL(DECODE(CP.TIPO_UNIDADE, 'P', TRUNC(CP.PESO_EXPEDIDO, 2), CP.QUANTIDADE_EXPEDIDO),"_s
             << u"                           CP.QUANTIDADE) * CP.VALOR, 2))"_s
             << u"         FROM ZORPA_VEN.CONTAINER C, ZORPA_VEN.CONTAINER_PRODUTO CP"_s
             << u"        WHERE C.ID_INVOICE = I.ID_INVOICE AND CP.ID_CONTAINER = C.ID_CONTAINER), 0) VALOR_MOEDA_VENDA,"_s
             << u"  NVL((SELECT SUM(N.VALOR_TOTAL) FROM ZORPA_MAT.NOTA_SAIDA N"_s
             << u"        WHERE N.SEQUENCIAL_PEDIDO IN (SELECT C.SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER C"_s
             << u"                                       WHERE C.ID_INVOICE = I.ID_INVOICE)), 0) VALOR_MOEDA_NACIONAL,"_s
             << u"  CT.DESCRICAO COMPANHIA_TRANSPORTE, PO.DESCRICAO DESC_PORTO_ORIGEM, PD.DESCRICAO DESC_PORTO_DESTINO,"_s
             << u"  DECODE(I.MODO_TRANSPORTE, 'M', 'Marítimo', 'A', 'Aéreo', 'R', 'Rodoviário') DESC_MODO_TRANSPORTE,"_s
             << u"  F.RAZAO_SOCIAL RAZAO_SOCIAL_DESPACHANTE, E.RAZAO_SOCIAL DESC_EMPRESA_FATURAMENTO,"_s
             << u"  S.DESCRICAO DESCRICAO_SITUACAO, R.RAZAO_SOCIAL"_s
             << u"FROM ZORPA_VEN.INVOICE I"_s
             << u"  LEFT JOIN ZORPA_VEN.COMPANHIA_TRANSPORTE CT ON CT.ID_COMPANHIA_TRANSPORTE = I.ID_COMPANHIA_TRANSPORTE"_s
             << u"  LEFT JOIN ZORPA_VEN.PORTO PO ON PO.SEQUENCIAL_PORTO = I.PORTO_ORIGEM"_s
             << u"  LEFT JOIN ZORPA_VEN.PORTO PD ON PD.SEQUENCIAL_PORTO = I.PORTO_DESTINO"_s
             << u"  LEFT JOIN ZORPA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = I.CODIGO_DESPACHANTE"_s
             << u"  LEFT JOIN ZORPA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = I.CODIGO_EMPRESA_FATURAMENTO"_s
             << u"  LEFT JOIN ZORPA_VEN.SITUACAO_INVOICE S ON S.ID_SITUACAO_INVOICE = I.ID_SITUACAO_INVOICE"_s
             << u"  LEFT JOIN ZORPA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = I.CODIGO_AGENTE"_s
             << u"WHERE I.ID_ORDEM_VENDA = :id_ordem_venda"_s
             << u"  AND (:id_invoice IS NULL OR I.ID_INVOICE = :id_invoice)"_s;
    v.push_back(q);

    // Both lists come from the same column list, so a column added to kColunasInvoice reaches the
    // select, the insert and the update together. For NUMERO_BL this yields ":NUMERO_BL" and
    // "NUMERO_BL = :NUMERO_BL".
    QStringList params, sets;
    for (const QString& c : colunasInvoice()) {
        params << QLatin1Char(':') + c;
        sets << c + u" = :"_s + c;
    }
    // The column list and the VALUES list match by position; they stay aligned because params was
    // filled in the order of kColunasInvoice.
    Instrucao ins;
    ins.nome = u"Upd_Invoice.Insert"_s;
    ins.linhas << u"INSERT /*PROG# 7313*/ INTO ZORPA_VEN.INVOICE ("_s + QString::fromLatin1(kColunasInvoice) + u")"_s
               << u"VALUES ("_s + params.join(u", "_s) + u")"_s;
    v.push_back(ins);
    // The SET list includes ID_INVOICE itself, so the row is found by :OLD_ID_INVOICE, the key as
    // it was before the edit. The other Modify and Delete statements use the same OLD_ prefix for
    // their keys.
    Instrucao mod;
    mod.nome = u"Upd_Invoice.Modify"_s;
    mod.linhas << u"UPDATE /*PROG# 7313*/ ZORPA_VEN.INVOICE SET"_s << sets.join(u", "_s)
               << u"WHERE ID_INVOICE = :OLD_ID_INVOICE"_s;
    v.push_back(mod);
    v.push_back(I("Upd_Invoice.Delete", {"DELETE /*PROG# 7313*/ FROM ZORPA_VEN.INVOICE WHERE ID_INVOICE = :OLD_ID_INVOICE"}));

    // The order's latest invoice, taken as the one with the highest id. PadroesNovaInvoice copies
    // these ten columns by position, so their order must match its campos array. The joins to
    // company and ports are inner joins: if that invoice lacks the company or either port, no row
    // comes back.
    v.push_back(I("UltimaInvoice",
                  {"SELECT /*PRG# 7313*/ I.modo_transporte, I.Id_Companhia_Transporte, I.porto_origem, I.porto_destino,",
                   "  I.dados_banco, I.banco_co_responsavel,",
                   "  DECODE(I.MODO_TRANSPORTE, 'M', 'Marítimo', 'A', 'Aéreo', 'R', 'Rodoviário') DESC_MODO_TRANSPORTE,",
                   "  CT.descricao COMPANHIA_TRANSPORTE, PO.descricao DESC_PORTO_ORIGEM, PD.descricao DESC_PORTO_DESTINO",
                   "FROM zorpa_ven.invoice I, zorpa_ven.companhia_transporte CT, zorpa_ven.porto PO, zorpa_ven.porto PD",
                   "WHERE I.id_invoice = (SELECT MAX(X.id_invoice) FROM zorpa_ven.invoice X WHERE X.id_ordem_venda = :id_ordem_venda)",
                   "  AND CT.Id_Companhia_Transporte = I.Id_Companhia_Transporte",
                   "  AND PO.sequencial_porto = I.porto_origem AND PD.sequencial_porto = I.porto_destino"}));
    // The head company's counter: incremented and read in the save's transaction.
    v.push_back(I("IncrementaNumeroInvoice",
                  {"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO ",
                   "   SET ULTIMO_NUMERO_INVOICE = NVL(ULTIMO_NUMERO_INVOICE, 0) + 1",
                   " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"}));
    // ProximoNumeroInvoice reads this row by position: index 3 is ultimo_numero_invoice and index
    // 4 sufixo_numeracao_invoice. A column inserted before them would shift both.
    v.push_back(I("Q_ParametroMatriz",
                  {"SELECT mascara_numero_invoice, prefixo_numeracao_proforma, ultimo_numero_proforma,",
                   "  ultimo_numero_invoice, sufixo_numeracao_invoice",
                   "FROM zorpa_ven.parametro_exportacao WHERE codigo_empresa = :codigo_empresa_matriz"}));
    // Looks for the number over all orders and companies, so a number counts as taken wherever it
    // was used.
    v.push_back(I("ExisteInvoice", {"SELECT 1 existe FROM zorpa_ven.invoice WHERE numero_invoice = :numero_invoice"}));

    // Gives rows when the invoice has a container in situation 'F' and neither the order nor the
    // invoice has commission type 'S'. The NVL to 'X' is needed because NULL <> 'S' is not true in
    // SQL and would drop rows without a type. The history is outer joined, so a representative
    // with no calculation yet still yields a row, with a NULL id.
    v.push_back(I("Q_VerificaPedFaturado",
                  {"SELECT H.ID_HISTORICO_CALCULO_COMISSAO",
                   "FROM ZORPA_VEN.INVOICE I",
                   "  JOIN ZORPA_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA",
                   "  LEFT JOIN ZORPA_FIN.HISTORICO_CALCULO_COMISSAO H ON H.CODIGO_REPRESENTANTE = O.CODIGO_AGENTE",
                   "WHERE I.ID_INVOICE = :id_invoice AND O.CODIGO_EMPRESA = :codigo_empresa",
                   "  AND NVL(O.TIPO_COMISSAO, 'X') <> 'S' AND NVL(I.TIPO_COMISSAO, 'X') <> 'S'",
                   "  AND EXISTS (SELECT 1 FROM ZORPA_VEN.CONTAINER C WHERE C.ID_INVOICE = I.ID_INVOICE AND C.SITUACAO = 'F')",
                   "ORDER BY H.DATA_CALCULO DESC"}));
    // This and EntidadeFornecedor both take :codigo and return id_entidade, which lets ChecaAgente
    // and ChecaDespachante go through the same ChecaEntidadeAtiva call with just the statement
    // name changed.
    v.push_back(I("EntidadeRepresentante",
                  {"SELECT id_entidade FROM zorpa_fin.representante WHERE codigo_representante = :codigo"}));
    v.push_back(I("EntidadeFornecedor", {"SELECT id_entidade FROM zorpa_mat.fornecedor WHERE codigo_fornecedor = :codigo"}));

    // The inner query groups by container and outgoing note because the joins repeat the note
    // total and the container freight on each product row; MAX takes them once. A container with
    // three products and one note of 500 adds 500, not 1500. Goods are quantity times price with
    // no rounding per row, on the ordered quantity, whereas Q_Invoice prefers the shipped one.
    // With no containers the outer sums still return one row of zeros.
    v.push_back(I("RecalculaTotalInvoice",
                  {"SELECT /*PRG# 7313*/ NVL(SUM(G.valor_total), 0) valor_total, NVL(SUM(G.valor_total_nf), 0) valor_total_nf,",
                   "  NVL(SUM(G.valor_frete), 0) valor_frete",
                   "FROM (SELECT C.id_container, N.sequencial_nota_saida,",
                   "        SUM(CP.quantidade * CP.valor) valor_total, MAX(NVL(N.valor_total, 0)) valor_total_nf,",
                   "        DECODE(:utiliza_valor_base_fob, 1, SUM(CP.quantidade * CP.valor_frete), MAX(C.valor_frete)) valor_frete",
                   "      FROM zorpa_ven.container C",
                   "        LEFT JOIN zorpa_ven.container_produto CP ON CP.id_container = C.id_container",
                   "        LEFT JOIN zorpa_mat.nota_saida N ON N.sequencial_pedido = C.sequencial_pedido",
                   "      WHERE C.id_invoice = :id_invoice",
                   "      GROUP BY C.id_container, N.sequencial_nota_saida) G"}));
    // Tests the situation of the sales order tied to the container itself, while
    // Q_VerificaPedFaturado tests the situation of the container and also looks at the commission
    // types.
    v.push_back(I("InvoicePedidoFaturado",
                  {"SELECT /*PRG# 7313*/ 1 FROM zorpa_ven.container C, zorpa_ven.pedido P",
                   "WHERE C.id_invoice = :id_invoice AND P.sequencial_pedido = C.sequencial_pedido AND P.situacao = 'F'"}));
    v.push_back(I("BuscaAgentePadrao",
                  {"SELECT codigo_agente_padrao FROM zorpa_ven.parametro_exportacao WHERE codigo_empresa = :codigo_empresa"}));

    // ---- invoice window
    v.push_back(I("Q_OrdemVenda",
                  {"SELECT /*PRG #7309*/ O.codigo_empresa, O.id_ordem_venda, O.descricao, O.numero_referencia_frigorifico,",
                   "  O.numero_referencia_cliente, O.shipping_marks, O.codigo_empresa || ' - ' || E.razao_social empresa",
                   "FROM zorpa_ven.ordem_venda O, zorpa_fis.empresa E",
                   "WHERE O.id_ordem_venda = :id_ordem_venda AND E.codigo_empresa = O.codigo_empresa"}));
    // Ordered by id so that the rows keep the same sequence each time they are read again.
    v.push_back(I("Q_InvoiceEnvioBanco",
                  {"SELECT /*PROG# 7309*/ ID_INVOICE_ENVIO_BANCO, ID_INVOICE, NUMERO_COURRIER, DETALHES",
                   "FROM ZORPA_VEN.INVOICE_ENVIO_BANCO WHERE ID_INVOICE = :Id_Invoice ORDER BY ID_INVOICE_ENVIO_BANCO"}));
    v.push_back(I("Upd_InvoiceEnvioBanco.Insert",
                  {"INSERT /*PROG# 7309*/ INTO ZORPA_VEN.INVOICE_ENVIO_BANCO (ID_INVOICE_ENVIO_BANCO, ID_INVOICE, NUMERO_COURRIER, DETALHES)",
                   "VALUES (:ID_INVOICE_ENVIO_BANCO, :ID_INVOICE, :NUMERO_COURRIER, :DETALHES)"}));
    // Changes the courier number and the details; the link to the invoice stays as it was
    // inserted.
    v.push_back(I("Upd_InvoiceEnvioBanco.Modify",
                  {"UPDATE /*PROG# 7309*/ ZORPA_VEN.INVOICE_ENVIO_BANCO SET NUMERO_COURRIER = :NUMERO_COURRIER, DETALHES = :DETALHES",
                   "WHERE ID_INVOICE_ENVIO_BANCO = :OLD_ID_INVOICE_ENVIO_BANCO"}));
    v.push_back(I("Upd_InvoiceEnvioBanco.Delete",
                  {"DELETE /*PROG# 7309*/ FROM ZORPA_VEN.INVOICE_ENVIO_BANCO WHERE ID_INVOICE_ENVIO_BANCO = :OLD_ID_INVOICE_ENVIO_BANCO"}));
    // An order can be tied to a container in two ways: through the container's products, or
    // directly through the container. Each half of the union follows one of them, and the outer
    // DISTINCT removes the items that both find. The halves match by position, so a column added
    // to one must be added at the same place in the other.
    v.push_back(I("Q_PedidosGerados",
                  {"SELECT /*PRG #7309*/ DISTINCT X.* FROM (",
                   "  SELECT C.id_container, C.numero_container, N.nota_saida, P.data_emissao, P.sequencial_romaneio,",
                   "    P.codigo_empresa, P.sequencial_pedido, P.codigo_representante, R.razao_social razao_social_representante,",
                   "    P.codigo_cliente, CL.razao_social razao_social_cliente, IP.sequencial_item_pedido, IP.sequencial_produto,",
                   "    IP.sequencial_produto codigo_produto, PR.descricao descricao_produto, IP.quantidade, IP.quantidade_expedido,",
                   "    IP.quantidade_peso, IP.tipo_unidade_medida",
                   "  FROM zorpa_ven.container C",
                   "    JOIN zorpa_ven.container_produto CP ON CP.id_container = C.id_container",
                   "    JOIN zorpa_ven.pedido P ON P.sequencial_pedido = CP.sequencial_pedido AND P.codigo_empresa = CP.codigo_empresa",
                   "    JOIN zorpa_ven.item_pedido IP ON IP.sequencial_item_pedido = CP.sequencial_item_pedido",
                   "    JOIN zorpa_ven.produto PR ON PR.sequencial_produto = IP.sequencial_produto",
                   "    LEFT JOIN zorpa_mat.nota_saida N ON N.sequencial_pedido = P.sequencial_pedido",
                   "    LEFT JOIN zorpa_fin.representante R ON R.codigo_representante = P.codigo_representante",
                   "    LEFT JOIN zorpa_fin.cliente CL ON CL.codigo_cliente = P.codigo_cliente",
                   "  WHERE C.id_invoice = :ID_INVOICE",
                   "  UNION ALL",
                   "  SELECT C.id_container, C.numero_container, N.nota_saida, P.data_emissao, P.sequencial_romaneio,",
                   "    P.codigo_empresa, P.sequencial_pedido, P.codigo_representante, R.razao_social,",
                   "    P.codigo_cliente, CL.razao_social, IP.sequencial_item_pedido, IP.sequencial_produto,",
                   "    IP.sequencial_produto, PR.descricao, IP.quantidade, IP.quantidade_expedido,",
                   "    IP.quantidade_peso, IP.tipo_unidade_medida",
                   "  FROM zorpa_ven.container C",
                   "    JOIN zorpa_ven.pedido P ON P.sequencial_pedido = C.sequencial_pedido",
                   "    JOIN zorpa_ven.item_pedido IP ON IP.sequencial_pedido = P.sequencial_pedido",
                   "    JOIN zorpa_ven.produto PR ON PR.sequencial_produto = IP.sequencial_produto",
                   "    LEFT JOIN zorpa_mat.nota_saida N ON N.sequencial_pedido = P.sequencial_pedido",
                   "    LEFT JOIN zorpa_fin.representante R ON R.codigo_representante = P.codigo_representante",
                   "    LEFT JOIN zorpa_fin.cliente CL ON CL.codigo_cliente = P.codigo_cliente",
                   "  WHERE C.id_invoice = :ID_INVOICE) X",
                   "ORDER BY X.data_emissao"}));
    // The text stops at "c.tipo = " and cannot run as it stands: the transport type has to be
    // appended first. PesquisaPortoInvoice ends the same way, at modo_transporte.
    v.push_back(I("PesquisaCompanhia",
                  {"SELECT /*PROG# 7309*/ c.Id_Companhia_Transporte \"Código\", c.descricao \"Companhia de Transporte\" "
                   "FROM zorpa_ven.companhia_transporte c WHERE c.tipo = "}));
    v.push_back(I("PesquisaPortoInvoice",
                  {"SELECT /*PROG# 7309*/ c.sequencial_porto \"Código\", c.descricao \"Porto\" FROM zorpa_ven.porto c "
                   "WHERE c.modo_transporte = "}));
    // Lists the companies for which the database function permissao_empresa returns 1, so the
    // choice can differ from one session to another if that function looks at the user.
    v.push_back(I("PesquisaEmpresaFaturamento",
                  {"select /*PROG# 7309*/ codigo_empresa, razao_social from zorpa_fis.empresa "
                   "where zorpa.permissao_empresa(empresa.codigo_empresa) = 1 order by razao_social"}));
    v.push_back(I("PesquisaDespachanteInvoice",
                  {"SELECT /*PRG# 7309*/ F.codigo_fornecedor \"Código\", F.razao_social \"Razão Social\" "
                   "FROM zorpa_mat.fornecedor F, zorpa_ven.v_entidade e where F.id_entidade = e.id_entidade "}));
    v.push_back(I("PesquisaAgenteInvoice",
                  {"SELECT /*PRG# 7313*/ R.codigo_representante \"Código\", R.razao_social \"Razão Social\"  "
                   "FROM zorpa_fin.representante R, zorpa_ven.v_entidade e where r.id_entidade = e.id_entidade  "
                   "ORDER BY razao_social "}));

    // ---- history
    v.push_back(I("Q_OrdemVendaHistorico",
                  {"SELECT /*PRG #7309*/ H.ID_ORDEM_VENDA_HISTORICO, H.ID_INVOICE, H.DATA, H.DESCRICAO, H.ID_SITUACAO_INVOICE,",
                   "  H.DATA_CRIACAO, H.USUARIO_CRIACAO, H.DATA_ALTERACAO, H.USUARIO_ALTERACAO, S.DESCRICAO DESCRICAO_SITUACAO",
                   "FROM ZORPA_VEN.ORDEM_VENDA_HISTORICO H",
                   "  LEFT JOIN ZORPA_VEN.SITUACAO_INVOICE S ON S.ID_SITUACAO_INVOICE = H.ID_SITUACAO_INVOICE",
                   "WHERE H.ID_INVOICE = :id_invoice ORDER BY H.DATA"}));
    // The creation and change stamps are ordinary parameters here; the statement fills in none of
    // them, so they have to be bound with the rest.
    v.push_back(I("Upd_OrdemVendaHistorico.Insert",
                  {"INSERT INTO ZORPA_VEN.ORDEM_VENDA_HISTORICO (ID_ORDEM_VENDA_HISTORICO, ID_INVOICE, DATA, DESCRICAO,",
                   "  ID_SITUACAO_INVOICE, DATA_CRIACAO, USUARIO_CRIACAO, DATA_ALTERACAO, USUARIO_ALTERACAO)",
                   "VALUES (:ID_ORDEM_VENDA_HISTORICO, :ID_INVOICE, :DATA, :DESCRICAO, :ID_SITUACAO_INVOICE, :DATA_CRIACAO,",
                   "  :USUARIO_CRIACAO, :DATA_ALTERACAO, :USUARIO_ALTERACAO)"}));
    v.push_back(I("Upd_OrdemVendaHistorico.Modify",
                  {"UPDATE ZORPA_VEN.ORDEM_VENDA_HISTORICO SET ID_ORDEM_VENDA_HISTORICO = :ID_ORDEM_VENDA_HISTORICO,",
                   "  ID_INVOICE = :ID_INVOICE, DATA = :DATA, DESCRICAO = :DESCRICAO, ID_SITUACAO_INVOICE = :ID_SITUACAO_INVOICE,",
                   "  DATA_CRIACAO = :DATA_CRIACAO, USUARIO_CRIACAO = :USUARIO_CRIACAO, DATA_ALTERACAO = :DATA_ALTERACAO,",
                   "  USUARIO_ALTERACAO = :USUARIO_ALTERACAO",
                   "WHERE ID_ORDEM_VENDA_HISTORICO = :OLD_ID_ORDEM_VENDA_HISTORICO"}));
    v.push_back(I("Upd_OrdemVendaHistorico.Delete",
                  {"DELETE FROM ZORPA_VEN.ORDEM_VENDA_HISTORICO WHERE ID_ORDEM_VENDA_HISTORICO = :OLD_ID_ORDEM_VENDA_HISTORICO"}));
    // The inner join means that an invoice without a situation returns no row, just like an
    // unknown id; the function SituacaoInvoice reports both as nullopt.
    v.push_back(I("SituacaoInvoice",
                  {"SELECT /*PRG #7309*/ i.id_situacao_invoice, s.descricao",
                   "FROM zorpa_ven.invoice i, zorpa_ven.situacao_invoice s",
                   "WHERE s.id_situacao_invoice = i.id_situacao_invoice AND i.id_invoice = :id_invoice"}));
    v.push_back(I("PesquisaSituacao",
                  {"SELECT /*PRG #8120*/ s.id_situacao_invoice \"Código\", s.descricao \"Descrição\" FROM zorpa_ven.situacao_invoice s "}));

    // ---- expenses
    v.push_back(I("Q_DespesasPrevisao",
                  {"SELECT /*PRG #7309*/ D.ID_INVOICE_DESPESA_PREVISAO, D.ID_INVOICE, D.CODIGO_EMPRESA, D.CODIGO_CONTA_CONTABIL,",
                   "  D.DATA_PREVISAO, D.VALOR, D.DATA_CRIACAO, D.USUARIO_CRIACAO,",
                   "  CC.CONTA || ' - ' || CC.DESCRICAO CONTA_CONTABIL, E.RAZAO_SOCIAL, CC.CONTA, CC.DESCRICAO DESCRICAO_CONTA_CONTABIL",
                   "FROM ZORPA_VEN.INVOICE_DESPESA_PREVISAO D, ZORPA_FIS.CONTA_CONTABIL CC, ZORPA_FIS.EMPRESA E",
                   "WHERE D.ID_INVOICE = :id_invoice AND CC.CODIGO_CONTA_CONTABIL = D.CODIGO_CONTA_CONTABIL",
                   "  AND E.CODIGO_EMPRESA = D.CODIGO_EMPRESA",
                   "ORDER BY CC.CONTA"}));
    // The amount is rounded to two decimals as it is written, so the stored value can differ from
    // the one bound: 10.126 is stored as 10.13.
    v.push_back(I("UPD_DespesasPrevisao.Insert",
                  {"INSERT INTO ZORPA_VEN.INVOICE_DESPESA_PREVISAO (ID_INVOICE_DESPESA_PREVISAO, ID_INVOICE, CODIGO_EMPRESA,",
                   "  CODIGO_CONTA_CONTABIL, DATA_PREVISAO, VALOR, DATA_CRIACAO, USUARIO_CRIACAO)",
                   "VALUES (:ID_INVOICE_DESPESA_PREVISAO, :ID_INVOICE, :CODIGO_EMPRESA, :CODIGO_CONTA_CONTABIL, :DATA_PREVISAO,",
                   "  ROUND(:VALOR, 2), :DATA_CRIACAO, :USUARIO_CRIACAO)"}));
    // DATA_CRIACAO and USUARIO_CRIACAO are left out on purpose of the SET list's effect: an edit
    // keeps the creation stamp from the insert.
    v.push_back(I("UPD_DespesasPrevisao.Modify",
                  {"UPDATE ZORPA_VEN.INVOICE_DESPESA_PREVISAO SET ID_INVOICE = :ID_INVOICE, CODIGO_EMPRESA = :CODIGO_EMPRESA,",
                   "  CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL, DATA_PREVISAO = :DATA_PREVISAO, VALOR = ROUND(:VALOR, 2)",
                   "WHERE ID_INVOICE_DESPESA_PREVISAO = :OLD_ID_INVOICE_DESPESA_PREVISAO"}));
    v.push_back(I("UPD_DespesasPrevisao.Delete",
                  {"DELETE FROM ZORPA_VEN.INVOICE_DESPESA_PREVISAO WHERE ID_INVOICE_DESPESA_PREVISAO = :OLD_ID_INVOICE_DESPESA_PREVISAO"}));
    // One row per cost account of each incoming note linked to the invoice. The amount is not the
    // note's own cost but the share that RATEIO_DESPESAS_INVOICE returns for this invoice, account
    // and note, with NULL turned into 0.
    v.push_back(I("Q_NotasDespesa",
                  {"SELECT /*PRG #7309*/ NE.CODIGO_EMPRESA, NE.NOTA_ENTRADA, NE.SEQUENCIAL_NOTA_ENTRADA, NE.DATA_ENTRADA,",
                   "  F.RAZAO_SOCIAL, CC.CONTA || ' - ' || CC.DESCRICAO CONTA_CONTABIL, NC.CODIGO_CONTA_CONTABIL,",
                   "  NVL(ZORPA_VEN.PKG_INVOICE.RATEIO_DESPESAS_INVOICE(NI.ID_INVOICE, NC.CODIGO_CONTA_CONTABIL,",
                   "      NE.SEQUENCIAL_NOTA_ENTRADA), 0) VALOR",
                   "FROM ZORPA_MAT.NOTA_ENTRADA_INVOICE NI",
                   "  JOIN ZORPA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = NI.SEQUENCIAL_NOTA_ENTRADA",
                   "  JOIN ZORPA_MAT.NOTA_ENTRADA_CUSTO NC ON NC.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA",
                   "  JOIN ZORPA_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = NC.CODIGO_CONTA_CONTABIL",
                   "  LEFT JOIN ZORPA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR",
                   "WHERE NI.ID_INVOICE = :id_invoice",
                   "ORDER BY CC.CONTA"}));
    // Forecasts and apportioned costs side by side, each counted once.
    v.push_back(I("Q_Despesas",
                  {"SELECT X.CODIGO_CONTA_CONTABIL Codigo_Conta_Contabil, CC.CONTA || ' - ' || CC.DESCRICAO Conta_Contabil,",
                   "  SUM(X.PREVISTO) PREVISTO, SUM(X.REALIZADO) REALIZADO, SUM(X.PREVISTO) - SUM(X.REALIZADO) DIFERENCA",
                   "FROM (SELECT D.CODIGO_CONTA_CONTABIL, D.VALOR PREVISTO, 0 REALIZADO",
                   "        FROM ZORPA_VEN.INVOICE_DESPESA_PREVISAO D WHERE D.ID_INVOICE = :ID_INVOICE",
                   "      UNION ALL",
                   "      SELECT NC.CODIGO_CONTA_CONTABIL, 0,",
                   "        NVL(ZORPA_VEN.PKG_INVOICE.RATEIO_DESPESAS_INVOICE(NI.ID_INVOICE, NC.CODIGO_CONTA_CONTABIL,",
                   "            NC.SEQUENCIAL_NOTA_ENTRADA), 0)",
                   "        FROM ZORPA_MAT.NOTA_ENTRADA_INVOICE NI, ZORPA_MAT.NOTA_ENTRADA_CUSTO NC",
                   "       WHERE NI.ID_INVOICE = :ID_INVOICE AND NC.SEQUENCIAL_NOTA_ENTRADA = NI.SEQUENCIAL_NOTA_ENTRADA) X",
                   "  JOIN ZORPA_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = X.CODIGO_CONTA_CONTABIL",
                   "GROUP BY X.CODIGO_CONTA_CONTABIL, CC.CONTA, CC.DESCRICAO",
                   "ORDER BY CC.CONTA"}));
    // Accepts an account that is active, has no child accounts, and belongs either to the given
    // company or to a company that lists it as a branch. If company 5 is a branch of company 1,
    // the accounts of 5 and of 1 both qualify. PesquisaContaContabil repeats this filter and must
    // be kept in step.
    v.push_back(I("ContaContabilPrevisao",
                  {"SELECT codigo_conta_contabil, descricao FROM zorpa_fis.conta_contabil C",
                   "WHERE C.conta = :conta AND C.ativa = 1",
                   "  AND (C.codigo_empresa = :codigo_empresa OR C.codigo_empresa IN",
                   "       (SELECT F.codigo_empresa FROM zorpa_fis.filial F WHERE F.codigo_empresa_filial = :codigo_empresa))",
                   "  AND zorpa_fis.pkg_conta_contabil.possui_filhos(C.codigo_conta_contabil) = 0"}));

    // ---- discounts
    v.push_back(I("Q_Desconto",
                  {"SELECT /*PROG# 7313*/ D.ID_ORDEM_VENDA_DESCONTO, D.ID_ORDEM_VENDA, D.ID_INVOICE, D.SEQUENCIAL_TITULO_RECEBER,",
                   "  D.VALOR, D.DATA_TAXA_CAMBIO, D.VALOR_TAXA_CAMBIO, D.MOTIVO, I.NUMERO_INVOICE, T.NUMERO_TITULO,",
                   "  D.VALOR * D.VALOR_TAXA_CAMBIO VALOR_MOEDA_NACIONAL",
                   "FROM ZORPA_VEN.ORDEM_VENDA_DESCONTO D, ZORPA_VEN.INVOICE I, ZORPA_FIN.TITULO_RECEBER T",
                   "WHERE D.ID_ORDEM_VENDA = :id_ordem_venda AND I.ID_INVOICE = D.ID_INVOICE",
                   "  AND T.SEQUENCIAL_TITULO_RECEBER = D.SEQUENCIAL_TITULO_RECEBER",
                   "ORDER BY D.ID_ORDEM_VENDA_DESCONTO"}));
    // VALOR is rounded to two decimals and TRUNC drops the time of day from the exchange date.
    // Modify does the same, so a row is stored alike whichever statement wrote it.
    v.push_back(I("Upd_Desconto.Insert",
                  {"INSERT INTO ZORPA_VEN.ORDEM_VENDA_DESCONTO (ID_ORDEM_VENDA_DESCONTO, ID_ORDEM_VENDA, ID_INVOICE,",
                   "  SEQUENCIAL_TITULO_RECEBER, VALOR, DATA_TAXA_CAMBIO, VALOR_TAXA_CAMBIO, MOTIVO)",
                   "VALUES (:ID_ORDEM_VENDA_DESCONTO, :ID_ORDEM_VENDA, :ID_INVOICE, :SEQUENCIAL_TITULO_RECEBER, ROUND(:VALOR, 2),",
                   "  TRUNC(:DATA_TAXA_CAMBIO), :VALOR_TAXA_CAMBIO, :MOTIVO)"}));
    v.push_back(I("Upd_Desconto.Modify",
                  {"UPDATE ZORPA_VEN.ORDEM_VENDA_DESCONTO SET ID_ORDEM_VENDA_DESCONTO = :ID_ORDEM_VENDA_DESCONTO,",
                   "  ID_ORDEM_VENDA = :ID_ORDEM_VENDA, ID_INVOICE = :ID_INVOICE, SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER,",
                   "  VALOR = ROUND(:VALOR, 2), DATA_TAXA_CAMBIO = TRUNC(:DATA_TAXA_CAMBIO), VALOR_TAXA_CAMBIO = :VALOR_TAXA_CAMBIO,",
                   "  MOTIVO = :MOTIVO",
                   "WHERE ID_ORDEM_VENDA_DESCONTO = :OLD_ID_ORDEM_VENDA_DESCONTO"}));
    v.push_back(I("Upd_Desconto.Delete",
                  {"DELETE FROM ZORPA_VEN.ORDEM_VENDA_DESCONTO WHERE ID_ORDEM_VENDA_DESCONTO = :OLD_ID_ORDEM_VENDA_DESCONTO"}));
    // NVL turns a missing rate into 0, and selecting from dual always gives one row; the function
    // TaxaDoDia relies on this when it reads the columns without checking for an empty result.
    v.push_back(I("TaxaDoDia",
                  {"select /*PRG# 7313*/ nvl(zorpa_fin.valor_indice(:codigo_indice, trunc(sysdate)),0) valor_taxa, "
                   "trunc(sysdate) data_atual from dual"}));
    // The condition on the order is what rejects an invoice number that exists but belongs to
    // another order.
    v.push_back(I("DescontoInvoice",
                  {"select /*PRG# 7313*/ I.id_invoice from zorpa_ven.invoice I",
                   " where I.id_ordem_venda = :id_ordem_venda ",
                   "   and I.numero_invoice = :numero_invoice "}));
    // The title must share a sales order with one of the invoice's containers. Title numbers may
    // repeat, and MIN settles on the lowest key. As an aggregate it returns a row even when
    // nothing matches, with NULL in it, so callers must test the value and not the presence of a
    // row.
    v.push_back(I("DescontoTitulo",
                  {"SELECT MIN(T.SEQUENCIAL_TITULO_RECEBER) FROM ZORPA_FIN.TITULO_RECEBER T",
                   "WHERE T.NUMERO_TITULO = :numero_titulo",
                   "  AND EXISTS (SELECT 1 FROM ZORPA_FIN.RELACIONAMENTO_TITULO_RECEBER R, ZORPA_VEN.CONTAINER C",
                   "               WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER",
                   "                 AND R.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO AND C.ID_INVOICE = :id_invoice)"}));

    // ---- financial summary and payment orders
    v.push_back(I("Q_ContratoCambio",
                  {"SELECT M.data_movimento, I.numero_invoice, I.Id_Invoice, M.valor, M.adiantamento, CC.numero_contrato,",
                   "  CC.valor_cambio valor_taxa, M.valor * CC.valor_cambio valor_reais, B.nome nome_banco,",
                   "  (SELECT SUM(M2.valor) FROM zorpa_fin.movimento_contrato_cambio M2, zorpa_ven.invoice I2",
                   "    WHERE M2.id_invoice = I2.id_invoice AND I2.id_ordem_venda = :id_ordem_Venda) valor_total_aplicado,",
                   "  M.DATA_LIQUIDACAO, DECODE(M.DATA_LIQUIDACAO, NULL, 0, M.valor) VALOR_LIQUIDACAO_MOV,",
                   "  M.valor * CC.valor_cambio VALOR_ORIGINAL,",
                   "  zorpa_fin.pkg_recebimento_fatura.valor_recebimento_moeda(RF.id_recebimento_fatura) VALOR_LIQUIDACAO_MOEDA,",
                   "  ROUND(zorpa_fin.pkg_recebimento_fatura.valor_recebimento_moeda(RF.id_recebimento_fatura)",
                   "        - M.valor * CC.valor_cambio, 2) VARIACAO_CAMBIO",
                   "FROM zorpa_fin.movimento_contrato_cambio M",
                   "  JOIN zorpa_ven.invoice I ON I.id_invoice = M.id_invoice",
                   "  JOIN zorpa_fin.contrato_cambio CC ON CC.id_contrato_cambio = M.id_contrato_cambio",
                   "  JOIN zorpa_fin.banco B ON B.codigo_banco = CC.codigo_banco",
                   "  LEFT JOIN zorpa_fin.recebimento_fatura RF ON RF.id_recebimento_fatura = M.id_recebimento_fatura",
                   "WHERE I.id_ordem_venda = :id_ordem_Venda",
                   "ORDER BY I.numero_invoice, M.data_movimento"}));
    // The outer join keeps payment items that are not tied to an invoice. A NULL type has no
    // description, 'A' reads Adiantamento and any other value reads Saldo.
    v.push_back(I("qryOPInvoice",
                  {"SELECT I.NUMERO_INVOICE, OPI.ID_INVOICE, OPI.ID_ORDEM_VENDA, OPI.TIPO, OPI.ID_ORDEM_PAGAMENTO,",
                   "  OPI.ID_ORDEM_PAGAMENTO_ITEM, OPI.VALOR_VINCULADO VALOR_VINCULADO_INVOICE,",
                   "  DECODE(OPI.TIPO, NULL, NULL, 'A', 'Adiantamento', 'Saldo') DESCRICAO_CLASSE",
                   "FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM OPI",
                   "  JOIN ZORPA_FIN.ORDEM_PAGAMENTO OP ON OP.ID_ORDEM_PAGAMENTO = OPI.ID_ORDEM_PAGAMENTO",
                   "  LEFT JOIN ZORPA_VEN.INVOICE I ON I.ID_INVOICE = OPI.ID_INVOICE",
                   "WHERE OPI.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND OPI.ID_ORDEM_PAGAMENTO = :ID_ORDEM_PAGAMENTO",
                   "ORDER BY I.NUMERO_INVOICE, OPI.TIPO, OPI.VALOR_VINCULADO"}));
    // An item can be covered by several contracts, so neither key alone identifies a row; the
    // joined text does. Item 12 with contract 7 gives "12-7".
    v.push_back(I("qryInvoiceContrato",
                  {"SELECT OPI.ID_INVOICE, OPC.ID_ORDEM_PAGAMENTO_ITEM, OPI.ID_ORDEM_VENDA, OPI.ID_ORDEM_PAGAMENTO,",
                   "  CC.NUMERO_CONTRATO, OPC.ID_ORDEM_PAGAMENTO_ITEM || '-' || OPC.ID_CONTRATO_CAMBIO ID_ORDEM_PAGAMENTO_CONTRATO, OPC.VALOR_VINCULADO VALOR_VINCULADO_CONTRATO",
                   "FROM ZORPA_FIN.ORDEM_PAGAMENTO_CONTRATO OPC",
                   "  JOIN ZORPA_FIN.ORDEM_PAGAMENTO_ITEM OPI ON OPI.ID_ORDEM_PAGAMENTO_ITEM = OPC.ID_ORDEM_PAGAMENTO_ITEM",
                   "  LEFT JOIN ZORPA_FIN.CONTRATO_CAMBIO CC ON CC.ID_CONTRATO_CAMBIO = OPC.ID_CONTRATO_CAMBIO",
                   "WHERE OPI.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND OPI.ID_ORDEM_PAGAMENTO = :ID_ORDEM_PAGAMENTO",
                   "ORDER BY OPC.ID_CONTRATO_CAMBIO"}));
    // The sums are computed in the inner query because SQL cannot use a column alias elsewhere in
    // the same select list, and each has NVL to 0 so that one missing part does not make the
    // results NULL. Say the estimate is 1000 with 30% advance, 250 and 400 are received, debits
    // are 20 and credits 5. Then the forecast balance is 700, the open balance 350, the net total
    // 985 and the net total received 635. Items without a type count as advances.
    v.push_back(I("Q_ResumoFinanceiro",
                  {"SELECT X.*,",
                   "  X.VALOR_ESTIMADO_PREVISTO - X.VALOR_ADTO_PREVISTO VALOR_SALDO_PREVISTO,",
                   "  X.VALOR_ESTIMADO_PREVISTO - X.VALOR_ADTO_RECEBIDO - X.VALOR_SLD_RECEBIDO VALOR_SALDO_RECEBIDO,",
                   "  (X.VALOR_ADTO_RECEBIDO + (X.VALOR_ESTIMADO_PREVISTO - X.VALOR_ADTO_RECEBIDO)) - X.VALOR_MOV_DEBITO",
                   "    + X.VALOR_MOV_CREDITO VALOR_TOTAL_LIQUIDO,",
                   "  (X.VALOR_ADTO_RECEBIDO + X.VALOR_SLD_RECEBIDO) - X.VALOR_MOV_DEBITO + X.VALOR_MOV_CREDITO VALOR_TOTAL_LIQUIDO_OP",
                   "FROM (SELECT",
                   "  NVL((SELECT SUM(OI.QUANTIDADE * OI.VALOR_UNITARIO) FROM ZORPA_VEN.ORDEM_VENDA_ITEM OI",
                   "        WHERE OI.ID_ORDEM_VENDA = :ID_ORDEM_VENDA), 0) VALOR_ESTIMADO_PREVISTO,",
                   "  NVL((SELECT ROUND(SUM(OI.QUANTIDADE * OI.VALOR_UNITARIO) * MAX(FP.PERCENTUAL_ADIANTAMENTO) / 100, 2)",
                   "        FROM ZORPA_VEN.ORDEM_VENDA_ITEM OI, ZORPA_VEN.ORDEM_VENDA O, ZORPA_VEN.FORMA_PAGAMENTO_EXPORTACAO FP",
                   "       WHERE OI.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND O.ID_ORDEM_VENDA = OI.ID_ORDEM_VENDA",
                   "         AND FP.ID_FORMA_PAGAMENTO_EXPORTACAO = O.ID_FORMA_PAGAMENTO_EXPORTACAO), 0) VALOR_ADTO_PREVISTO,",
                   "  NVL((SELECT SUM(OPI.VALOR_VINCULADO) FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM OPI",
                   "        WHERE OPI.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND NVL(OPI.TIPO, 'A') = 'A'), 0) VALOR_ADTO_RECEBIDO,",
                   "  NVL((SELECT SUM(OPI.VALOR_VINCULADO) FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM OPI",
                   "        WHERE OPI.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND OPI.TIPO = 'S'), 0) VALOR_SLD_RECEBIDO,",
                   "  NVL((SELECT SUM(M.VALOR) FROM ZORPA_FIN.ORDEM_PAGAMENTO_MOVIMENTO M, ZORPA_FIN.HISTORICO_BANCARIO H,",
                   "          ZORPA_FIN.ESPECIE_MOVIMENTO E",
                   "        WHERE M.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND H.CODIGO_HISTORICO_BANCARIO = M.CODIGO_HISTORICO",
                   "          AND E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO AND E.TIPO = 'D'), 0) VALOR_MOV_DEBITO,",
                   "  NVL((SELECT SUM(M.VALOR) FROM ZORPA_FIN.ORDEM_PAGAMENTO_MOVIMENTO M, ZORPA_FIN.HISTORICO_BANCARIO H,",
                   "          ZORPA_FIN.ESPECIE_MOVIMENTO E",
                   "        WHERE M.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND H.CODIGO_HISTORICO_BANCARIO = M.CODIGO_HISTORICO",
                   "          AND E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO AND E.TIPO = 'C'), 0) VALOR_MOV_CREDITO",
                   "  FROM DUAL) X"}));
    // A payment order belongs here if an item or a movement of it refers to the sales order.
    // EXISTS tests this without multiplying rows. ID_ORDEM_VENDA is the bound value echoed back,
    // not a column of the payment order. The DECODE on the account key leaves NUMERO_CONTA NULL
    // when there is no account; in Oracle the concatenation alone would give "-0".
    v.push_back(I("Q_OrdensPagamento",
                  {"SELECT DISTINCT OP.DATA, OP.NUMERO_ORDEM_PAGAMENTO, OP.CODIGO_BANCO, B.NOME DESCRICAO_BANCO,",
                   "  MO.CIFRA || ' - ' || MO.DESCRICAO DESCRICAO_MOEDA, OP.VALOR,",
                   "  DECODE(CC.SEQUENCIAL_CONTA_CORRENTE, NULL, NULL, CC.NUMERO_CONTA || '-' || NVL(CC.DIGITO_CONTA, '0')) NUMERO_CONTA,",
                   "  CC.DESCRICAO NOME_CONTA_CORRENTE, :ID_ORDEM_VENDA ID_ORDEM_VENDA, OP.ID_ORDEM_PAGAMENTO, MO.CIFRA",
                   "FROM ZORPA_FIN.ORDEM_PAGAMENTO OP",
                   "  LEFT JOIN ZORPA_FIN.BANCO B ON B.CODIGO_BANCO = OP.CODIGO_BANCO",
                   "  LEFT JOIN ZORPA_FIN.INDICE MO ON MO.CODIGO_INDICE = OP.CODIGO_INDICE",
                   "  LEFT JOIN ZORPA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = OP.SEQUENCIAL_CONTA_CORRENTE",
                   "WHERE EXISTS (SELECT 1 FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM OPI",
                   "               WHERE OPI.ID_ORDEM_PAGAMENTO = OP.ID_ORDEM_PAGAMENTO AND OPI.ID_ORDEM_VENDA = :ID_ORDEM_VENDA)",
                   "   OR EXISTS (SELECT 1 FROM ZORPA_FIN.ORDEM_PAGAMENTO_MOVIMENTO M",
                   "               WHERE M.ID_ORDEM_PAGAMENTO = OP.ID_ORDEM_PAGAMENTO AND M.ID_ORDEM_VENDA = :ID_ORDEM_VENDA)",
                   "ORDER BY OP.DATA, OP.NUMERO_ORDEM_PAGAMENTO, OP.CODIGO_BANCO, B.NOME, DESCRICAO_MOEDA, OP.VALOR,",
                   "  NUMERO_CONTA, CC.DESCRICAO"}));
    // One row per bank history and type over all payment orders of the sale. The outer joins keep
    // movements whose history is not registered, with NULL description and type.
    v.push_back(I("qryResumoFinanceiroHistorico",
                  {"SELECT M.CODIGO_HISTORICO CODIGO_HISTORICO_BANCARIO, M.CODIGO_HISTORICO, H.DESCRICAO DESC_HISTORICO,",
                   "  E.TIPO, DECODE(E.TIPO, 'D', 'DEB', 'C', 'CRE', NULL) DESC_TIPO_ESPECIE, SUM(M.VALOR) VALOR",
                   "FROM ZORPA_FIN.ORDEM_PAGAMENTO_MOVIMENTO M",
                   "  LEFT JOIN ZORPA_FIN.HISTORICO_BANCARIO H ON H.CODIGO_HISTORICO_BANCARIO = M.CODIGO_HISTORICO",
                   "  LEFT JOIN ZORPA_FIN.ESPECIE_MOVIMENTO E ON E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO",
                   "WHERE M.ID_ORDEM_VENDA = :ID_ORDEM_VENDA",
                   "GROUP BY M.CODIGO_HISTORICO, H.DESCRICAO, E.TIPO",
                   "ORDER BY H.DESCRICAO, E.TIPO"}));
    // The movements behind the totals of qryResumoFinanceiroHistorico, for one payment order. The
    // account is reached through the bank movement, so a movement with no bank entry is still
    // listed, without an account number.
    v.push_back(I("qryMovimentacaoFinanceira",
                  {"SELECT M.CODIGO_HISTORICO CODIGO_HISTORICO_BANCARIO, H.DESCRICAO DESC_HISTORICO,",
                   "  DECODE(E.TIPO, 'D', 'DEB', 'C', 'CRE', NULL) DESC_TIPO_ESPECIE, M.ID_ORDEM_PAGAMENTO,",
                   "  M.ID_ORDEM_PAGAMENTO_MOVIMENTO, M.ID_ORDEM_VENDA, M.ID_INVOICE, M.DATA,",
                   "  DECODE(CC.SEQUENCIAL_CONTA_CORRENTE, NULL, NULL, CC.NUMERO_CONTA || '-' || NVL(CC.DIGITO_CONTA, '0')) NUMERO_CONTA,",
                   "  M.VALOR, E.TIPO",
                   "FROM ZORPA_FIN.ORDEM_PAGAMENTO_MOVIMENTO M",
                   "  LEFT JOIN ZORPA_FIN.HISTORICO_BANCARIO H ON H.CODIGO_HISTORICO_BANCARIO = M.CODIGO_HISTORICO",
                   "  LEFT JOIN ZORPA_FIN.ESPECIE_MOVIMENTO E ON E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO",
                   "  LEFT JOIN ZORPA_FIN.MOVIMENTO_BANCARIO MB ON MB.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO",
                   "  LEFT JOIN ZORPA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = MB.SEQUENCIAL_CONTA_CORRENTE",
                   "WHERE M.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND M.ID_ORDEM_PAGAMENTO = :ID_ORDEM_PAGAMENTO",
                   "ORDER BY M.ID_ORDEM_PAGAMENTO, H.DESCRICAO, E.TIPO"}));
    return v;
}

}  // namespace

// User-visible texts, kept apart from the rules so that code and messages can be matched by name.
// Some are returned by functions in this namespace, so they double as results where an empty text
// means that the check passed.
const QString kPerguntaComissao = u"Deseja calcular comissão?"_s;
const QString kOperacaoCancelada = u"Operação cancelada pelo Usuário"_s;
// ChecaAgente passes this text to ChecaEntidadeAtiva for the agent; kDespachanteInativo plays the
// same part for the broker.
const QString kComagInativo =
    u"Atenção! Esse Comag encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "_s;
const QString kDespachanteInativo =
    u"Atenção! Esse Despachante encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "_s;
const QString kImportadorObrigatorio = u"É necessário informar o importador!"_s;
const QString kAgenteObrigatorio =
    u"Para inserir uma Invoice é necessário informar um Agente na Ordem de Venda para calcular comissão."_s;
// States the rule that CambioValido tests; that function returns just true or false, without this
// text.
const QString kCambioNegociado =
    u"Atenção!  Para câmbio negociado é obrigatório informar a data e o valor do câmbio! Por favor, verifique!"_s;
const QString kAgentePadraoAusente = u"Agente Padrão não parametrizado no Parametros de Exportação!"_s;
const QString kSituacaoObrigatoria = u"É obrigatório informar a situação da Invoice!"_s;
// ResolveDesconto returns this text when the number is not found within the order, and
// kTituloInexistente when the invoice is found but the title is not.
const QString kInvoiceInexistente = u"Invoice inexistente ou não pertence a esta ordem de venda !"_s;
const QString kTituloInexistente = u"Título inexistente ou não pertence a invoice informada !"_s;

// The static local is built on the first call, once even with several threads, and lives until the
// program ends. References to its entries therefore stay valid, and the catalogue does not depend
// on the order in which other global objects are initialised.
const std::vector<Instrucao>& CatalogoInvoice()
{
    static const std::vector<Instrucao> c = monta();
    return c;
}

// Rounds in decimal instead of scaling the double by 100, so binary fractions do not decide the
// last cent. 10.126 becomes 10.13.
double ArredondaCentavos(double valor)
{
    return rtl::Decimal::fromDouble(valor).rounded(2).toDouble();
}

// Collects the starting values of a new invoice as name and value pairs without writing anything
// to the database. Commission, company and broker come from the order, and then the transport data
// from the order's last invoice or, failing that, the ports from its proforma. A name can occur
// twice: MODO_TRANSPORTE is first set to 'M' and may be added again from the last invoice, so the
// pairs must be applied in order for the later one to win.
Valores PadroesNovaInvoice(db::Database& base, const RegistroOrdem& ordem, double idInvoice,
                           const QString& descEmpresaFaturamento, bool numeracaoAutomatica)
{
    Valores v;
    v.emplace_back(u"PERCENTUAL_COMISSAO"_s, ordem.valor(u"PERCENTUAL_COMISSAO"_s));
    v.emplace_back(u"TIPO_COMISSAO"_s, ordem.valor(u"TIPO_COMISSAO"_s));
    // The names differ here: the order's DADOS_BANCO becomes the bank data of the commission. The
    // invoice's own DADOS_BANCO is filled further down, from the last invoice.
    v.emplace_back(u"DADOS_BANCO_COMISSAO"_s, ordem.valor(u"DADOS_BANCO"_s));
    v.emplace_back(u"ID_INVOICE"_s, rtl::Variant(idInvoice));
    v.emplace_back(u"ID_ORDEM_VENDA"_s, ordem.valor(u"ID_ORDEM_VENDA"_s));
    // Starts these at 0 instead of null. VALOR_TAXA_CAMBIO and TIPO_DECLARACAO_EXP are stored
    // columns; the other three are sums that Q_Invoice computes and the insert does not write.
    for (const char* c : {"VALOR_TAXA_CAMBIO", "VALOR_MOEDA_VENDA", "VALOR_MOEDA_NACIONAL", "VALOR_FRETE", "TIPO_DECLARACAO_EXP"})
        v.emplace_back(QString::fromLatin1(c), rtl::Variant(0));
    // With automatic numbering the number stays null at this point; otherwise the order's own
    // reference is proposed.
    v.emplace_back(u"NUMERO_INVOICE"_s,
                   numeracaoAutomatica ? rtl::Variant::null() : ordem.valor(u"NUMERO_REFERENCIA_FRIGORIFICO"_s));
    v.emplace_back(u"MODO_TRANSPORTE"_s, rtl::Variant(u"M"_s));
    v.emplace_back(u"DESC_MODO_TRANSPORTE"_s, rtl::Variant(u"Marítimo"_s));
    v.emplace_back(u"CODIGO_EMPRESA_FATURAMENTO"_s, ordem.valor(u"CODIGO_EMPRESA"_s));
    v.emplace_back(u"DESC_EMPRESA_FATURAMENTO"_s, rtl::Variant(descEmpresaFaturamento));
    // The broker is added only if the order has one, so that code and name are either both in the
    // list or both absent.
    if (!ordem.valor(u"CODIGO_DESPACHANTE"_s).isNullOrEmpty()) {
        v.emplace_back(u"CODIGO_DESPACHANTE"_s, ordem.valor(u"CODIGO_DESPACHANTE"_s));
        v.emplace_back(u"RAZAO_SOCIAL_DESPACHANTE"_s, ordem.valor(u"RAZAO_SOCIAL_DESPACHANTE"_s));
    }
    const auto ultima = linha(base, u"UltimaInvoice"_s, {B("id_ordem_venda", ordem.valor(u"ID_ORDEM_VENDA"_s))});
    // The last invoice takes precedence: once it gives a row, the proforma is not read.
    if (!ultima.empty()) {
        const char* campos[] = {"MODO_TRANSPORTE", "ID_COMPANHIA_TRANSPORTE", "PORTO_ORIGEM", "PORTO_DESTINO",
                                "DADOS_BANCO", "BANCO_CO_RESPONSAVEL", "DESC_MODO_TRANSPORTE", "COMPANHIA_TRANSPORTE",
                                "DESC_PORTO_ORIGEM", "DESC_PORTO_DESTINO"};
        // Names and columns are paired by position, so campos must have the same order and no more
        // entries than the select list of UltimaInvoice.
        for (size_t i = 0; i < std::size(campos); ++i) v.emplace_back(QString::fromLatin1(campos[i]), ultima.at(i));
    } else if (!ordem.valor(u"NUMERO_PROFORMA"_s).isNullOrEmpty()) {
        // The order window's proforma query, as the proforma link reads it.
        db::Query p(base);
        // Q_Proforma is not among the statements monta declares; it is fetched through the same
        // lookup by name.
        p.SQL().setLines(Sql(u"Q_Proforma"_s).linhas);
        p.ParamByName(u"NUMERO_PROFORMA"_s).setValue(ordem.valor(u"NUMERO_PROFORMA"_s));
        p.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(ordem.valor(u"ID_ORDEM_VENDA"_s));
        p.ParamByName(u"CODIGO_EMPRESA"_s).setValue(ordem.valor(u"CODIGO_EMPRESA"_s));
        p.Open();
        // A proforma number that finds nothing is not an error: the ports are just left out. The
        // description columns are renamed on the way, from DESCRICAO_PORTO_ to the DESC_PORTO_
        // names that Q_Invoice uses.
        if (!p.IsEmpty()) {
            v.emplace_back(u"PORTO_ORIGEM"_s, p.FieldByName(u"PORTO_ORIGEM"_s).Value());
            v.emplace_back(u"PORTO_DESTINO"_s, p.FieldByName(u"PORTO_DESTINO"_s).Value());
            v.emplace_back(u"DESC_PORTO_ORIGEM"_s, p.FieldByName(u"DESCRICAO_PORTO_ORIGEM"_s).Value());
            v.emplace_back(u"DESC_PORTO_DESTINO"_s, p.FieldByName(u"DESCRICAO_PORTO_DESTINO"_s).Value());
        }
    }
    return v;
}

// Counter 42 with suffix "24" gives "42/24"; with no suffix it gives "42", without the slash.
QString FormataNumeroInvoice(qint64 contador, const QString& sufixo)
{
    const QString n = QString::number(contador);
    return sufixo.isEmpty() ? n : n + u"/"_s + sufixo;
}

// Takes numbers from the head company's counter until one is free. With the counter at 41 and
// suffix "24" it tries "42/24"; if an invoice already has that number, the loop raises the counter
// again and tries "43/24". The counter is left at the number returned. Since the increment belongs
// to the caller's transaction, a rollback gives the number back, and the invoice should be saved
// in that same transaction.
QString ProximoNumeroInvoice(db::Database& base, int empresaMatriz)
{
    db::Connection& c = base.connection();
    db::BindList matriz{B("CODIGO_EMPRESA", empresaMatriz)};
    for (;;) {
        // The update takes the database's write lock, so the value read next
        // is this session's own until its transaction ends.
        if (c.execute(Sql(u"IncrementaNumeroInvoice"_s).texto(), matriz) == 0)
            throw rtl::Exception(u"Parâmetros de exportação da empresa %1 não encontrados."_s.arg(empresaMatriz));
        // The update has just changed a row for this company, so this read finds it. The order
        // matters: reading before updating would let two sessions see the same counter. The suffix
        // is trimmed so that a blank one does not add a slash.
        const auto p = linha(base, u"Q_ParametroMatriz"_s, {B("codigo_empresa_matriz", empresaMatriz)});
        const QString numero = FormataNumeroInvoice(qint64(p.at(3).toDouble()), p.at(4).toString().trimmed());
        if (linha(base, u"ExisteInvoice"_s, {B("numero_invoice", numero)}).empty()) return numero;
    }
}

// Turns the description chosen on screen into its code. The comparison is exact, accents and case
// included, and a text that is none of the three returns the current code, so an unknown
// description does not wipe the mode.
QString ModoTransporteDaDescricao(const QString& descricao, const QString& atual)
{
    if (descricao == u"Marítimo"_s) return u"M"_s;
    if (descricao == u"Aéreo"_s) return u"A"_s;
    if (descricao == u"Rodoviário"_s) return u"R"_s;
    return atual;
}

// The reverse mapping, with an empty text for an unknown code. The same three pairs are written in
// the DECODE of Q_Invoice and of UltimaInvoice, so a new transport mode has to be added in each of
// these places.
QString DescricaoModoTransporte(const QString& modo)
{
    if (modo == u"M"_s) return u"Marítimo"_s;
    if (modo == u"A"_s) return u"Aéreo"_s;
    if (modo == u"R"_s) return u"Rodoviário"_s;
    return {};
}

// The presence of a row is the answer. The history id in it may be NULL, so its value must not be
// used as the test.
bool InvoiceComContainerFaturado(db::Database& base, double idInvoice, int codigoEmpresa)
{
    return !linha(base, u"Q_VerificaPedFaturado"_s, {B("id_invoice", idInvoice), B("codigo_empresa", codigoEmpresa)})
                .empty();
}

QString ChecaAgente(db::Database& base, const rtl::Variant& codigoAgente)
{
    return ChecaEntidadeAtiva(base, "EntidadeRepresentante", "EntidadeAtiva", codigoAgente, kComagInativo);
}

QString ChecaDespachante(db::Database& base, const rtl::Variant& codigoDespachante)
{
    return ChecaEntidadeAtiva(base, "EntidadeFornecedor", "EntidadeAtiva", codigoDespachante, kDespachanteInativo);
}

// Reports at most one problem: the broker is checked only if the agent passed, so a user with both
// inactive sees the agent's message first. An empty result means both passed.
QString ChecaEntidadesInvoice(db::Database& base, const rtl::Variant& codigoAgente,
                              const rtl::Variant& codigoDespachante)
{
    const QString agente = ChecaAgente(base, codigoAgente);
    return agente.isEmpty() ? ChecaDespachante(base, codigoDespachante) : agente;
}

// Just the negotiated type "N" has a condition: it needs a date and a rate other than zero. "N"
// with a date and rate 0 is refused, and that is the rate a new invoice starts with. Other types
// pass whatever the date and rate are.
bool CambioValido(const QString& cambio, const rtl::Variant& dataTaxa, const rtl::Variant& valorTaxa)
{
    if (cambio != u"N"_s) return true;
    return !dataTaxa.isNullOrEmpty() && !nuloOuZero(valorTaxa);
}

// Reads the three sums of RecalculaTotalInvoice by position: goods, notes, freight. A
// utilizaValorBaseFob of 1 selects freight per unit times quantity, any other value the
// containers' freight.
TotaisInvoice CalculaTotaisInvoice(db::Database& base, double idInvoice, int utilizaValorBaseFob)
{
    const auto r = linha(base, u"RecalculaTotalInvoice"_s,
                         {B("id_invoice", idInvoice), B("utiliza_valor_base_fob", utilizaValorBaseFob)});
    TotaisInvoice t;
    if (r.empty()) return t;
    t.valorTotal = r.at(0).toDouble();
    t.valorTotalNf = r.at(1).toDouble();
    t.valorFrete = r.at(2).toDouble();
    return t;
}

// With v = 1000, a = 200, p = 5 and s = 100, the net value is 800, the commission 800 * 5 * 0.01 =
// 40, the total 760 and the balance 660. The commission is thus taken after a is deducted. The
// steps run in decimal and become double only when stored, so errors do not build up from one to
// the next; nothing is rounded to cents here.
TotaisJanela CalculaTotaisJanela(double a, double v, double p, double s)
{
    auto d = [](double x) { return rtl::Decimal::fromDouble(x); };
    const rtl::Decimal liquido = d(v) - d(a);
    const rtl::Decimal comissao = liquido * d(p) * rtl::Decimal::fromScaled(1, 2);
    const rtl::Decimal total = liquido - comissao;
    TotaisJanela t;
    t.adiantamento = a;
    t.liquido = liquido.toDouble();
    t.comissao = comissao.toDouble();
    t.total = total.toDouble();
    t.saldo = (total - d(s)).toDouble();
    return t;
}

// Returns 0 both when the company has no parameter row and when its default agent is empty, so
// callers must treat 0 as no agent.
double AgentePadrao(db::Database& base, int codigoEmpresa)
{
    const rtl::Variant v = primeiro(base, "BuscaAgentePadrao", {B("codigo_empresa", codigoEmpresa)});
    return v.isNullOrEmpty() ? 0 : v.toDouble();
}

bool InvoiceComPedidoFaturado(db::Database& base, double idInvoice)
{
    return !linha(base, u"InvoicePedidoFaturado"_s, {B("id_invoice", idInvoice)}).empty();
}

// Gives the situation's id and description, in the column order of the statement.
std::optional<std::pair<rtl::Variant, QString>> SituacaoInvoice(db::Database& base, double idInvoice)
{
    const auto r = linha(base, u"SituacaoInvoice"_s, {B("id_invoice", idInvoice)});
    if (r.empty()) return std::nullopt;
    return std::make_pair(r.at(0), r.at(1).toString());
}

// An empty account returns at once without a query. Otherwise nullopt covers every reason for
// refusal alike: unknown, inactive, with child accounts or of another company.
std::optional<std::pair<rtl::Variant, QString>> ContaContabilPrevisao(db::Database& base, const rtl::Variant& conta,
                                                                       int codigoEmpresa)
{
    if (conta.isNullOrEmpty()) return std::nullopt;
    const auto r = linha(base, u"ContaContabilPrevisao"_s, {B("conta", conta), B("codigo_empresa", codigoEmpresa)});
    if (r.empty()) return std::nullopt;
    return std::make_pair(r.at(0), r.at(1).toString());
}

// The company goes into the text twice, once for its own accounts and once for those of a company
// it is a branch of. It is written in directly, which works without quoting because it is an int.
// The conditions must stay equal to those of the ContaContabilPrevisao statement, or the search
// would offer accounts that the lookup then refuses.
QString PesquisaContaContabil(int codigoEmpresa)
{
    const QString e = QString::number(codigoEmpresa);
    return u"SELECT C.conta \"Conta\", C.classificacao \"Classificação\", C.descricao \"Descrição\" "
           "FROM zorpa_fis.conta_contabil C WHERE C.ativa = 1 AND (C.codigo_empresa = "_s + e +
           u" OR C.codigo_empresa IN (SELECT F.codigo_empresa FROM zorpa_fis.filial F WHERE F.codigo_empresa_filial = "_s + e +
           u")) AND zorpa_fis.pkg_conta_contabil.possui_filhos(C.codigo_conta_contabil) = 0 ORDER BY C.Classificacao"_s;
}

// Turns the typed invoice and title numbers into keys. The invoice has to come first because the
// title is searched among those linked to that invoice. If the invoice fails, the title is not
// looked up; if the title fails, idInvoice is still filled. Callers should therefore go by
// mensagem and not by a single key.
ChavesDesconto ResolveDesconto(db::Database& base, double idOrdemVenda, const rtl::Variant& numeroInvoice,
                               const rtl::Variant& numeroTitulo)
{
    ChavesDesconto c;
    c.idInvoice = primeiro(base, "DescontoInvoice", {B("id_ordem_venda", idOrdemVenda), B("numero_invoice", numeroInvoice)});
    if (c.idInvoice.isNullOrEmpty()) {
        c.mensagem = kInvoiceInexistente;
        return c;
    }
    c.sequencialTitulo = primeiro(base, "DescontoTitulo", {B("numero_titulo", numeroTitulo), B("id_invoice", c.idInvoice)});
    if (c.sequencialTitulo.isNullOrEmpty()) c.mensagem = kTituloInexistente;
    return c;
}

// Returns the rate first and the database's current date second, the date as a double. A rate of 0
// means that none was found for today.
std::pair<double, double> TaxaDoDia(db::Database& base, const rtl::Variant& codigoMoeda)
{
    const auto r = linha(base, u"TaxaDoDia"_s, {B("codigo_indice", codigoMoeda)});
    return {r.at(0).toDouble(), r.at(1).toDouble()};
}

// The cast to qint64 keeps the id readable as SQL: QString::number on a double prints six
// significant digits, so 1234567 would become "1.23457e+06".
QString PesquisaInvoicesDesconto(double idOrdemVenda)
{
    return u"SELECT NUMERO_INVOICE \"Invoice\", NUMERO_RESERVA \"Reserva\", NOME_NAVIO \"Navio\", NUMERO_BL \"No. BL\" "
           "FROM ZORPA_VEN.INVOICE WHERE ID_ORDEM_VENDA = "_s +
           QString::number(qint64(idOrdemVenda));
}

// Resolves the invoice within the order first and returns an empty text if it is not found, so
// callers must check for that before running the search. The link from title to container is the
// one DescontoTitulo uses, so the titles offered are those it accepts for this invoice.
QString PesquisaTitulosDesconto(db::Database& base, double idOrdemVenda, const rtl::Variant& numeroInvoice)
{
    const rtl::Variant id =
        primeiro(base, "DescontoInvoice", {B("id_ordem_venda", idOrdemVenda), B("numero_invoice", numeroInvoice)});
    if (id.isNullOrEmpty()) return {};
    return u"SELECT T.NUMERO_TITULO \"Número\", T.DATA_EMISSAO \"Emissão\", T.DATA_VENCIMENTO \"Vencimento\", "
           "T.VALOR \"Valor\" FROM ZORPA_FIN.TITULO_RECEBER T WHERE EXISTS (SELECT 1 FROM "
           "ZORPA_FIN.RELACIONAMENTO_TITULO_RECEBER R, ZORPA_VEN.CONTAINER C WHERE R.SEQUENCIAL_TITULO_RECEBER = "
           "T.SEQUENCIAL_TITULO_RECEBER AND R.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO AND C.ID_INVOICE = "_s +
           QString::number(qint64(id.toDouble())) + u")"_s;
}

// The five captions have a fixed order: advances, balance, debits, credits, net total. For "US$"
// the first is "Adiantamentos (US$)". The closing bracket is joined to the symbol once and shared
// by all five.
QStringList LegendasOrdemPagamento(const QString& cifra)
{
    const QString fim = cifra + u")"_s;
    return {u"Adiantamentos ("_s + fim, u"Saldo (Balance) ("_s + fim, u"Movimentações Débito ("_s + fim,
            u"Movimentações Crédito ("_s + fim, u"Total Líquido ("_s + fim};
}

}  // namespace ov
