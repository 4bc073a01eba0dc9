/*
 * Lists the stock labels of a sales order, marks them, and moves them to another order in bulk
 * from the grid or one barcode at a time from a reader. The SQL sits in one catalogue built once,
 * and the small helpers run a statement by name and copy its first row. For a bulk move
 * ChecaTransferencia validates the request and gives the destination, then TransfereEtiquetas
 * walks the loaded rows under a savepoint and writes the report. For the reader, Processa splits a
 * barcode into box or pallet, checks it against the order and product on screen, and then moves
 * it. Both paths come down to changing ID_ORDEM_VENDA on the lot.
 */
#include "trade/exportorder/regras/Etiquetas.h"

#include "db/Query.h"
#include "db/Transaction.h"
#include "rtl/Decimal.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"

#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

constexpr auto* I = &DeclaraInstrucao;

// The columns of one source of the labels list; `ordem`, `empresa`, the line
// columns and the joins differ by source.
QStringList fonteEtiquetas(const char* tipo, const char* ordem, const char* empresa, const char* linha,
                           const char* descricaoLinha, const char* tabelas, std::initializer_list<const char*> condicoes)
{
    // The result is one SELECT of a UNION ALL, so each source must give the same columns in the
    // same order. Building them all from this one template is what keeps them aligned.
    QStringList l;
    // Gross weight is net weight plus tare when a tare is stored, so 20 kg with a tare of 1.5
    // gives 21.5. A null or zero tare falls back to the database function. Lots that are shipped,
    // cancelled or tied to an ID_ITEM_PEDIDO_LOTE are left out for every source.
    l << u"SELECT '%1' TIPO, %2 ID_ORDEM_VENDA, %3 CODIGO_EMPRESA, %4 ID_LINHA_PRODUCAO, %5 DESCRICAO_LINHA_PRODUCAO,"_s
             .arg(QLatin1String(tipo), QLatin1String(ordem), QLatin1String(empresa), QLatin1String(linha),
                  QLatin1String(descricaoLinha))
      << u"       %1 || ' - ' || %2 LINHA_PRODUCAO,"_s.arg(QLatin1String(linha), QLatin1String(descricaoLinha))
      << u"       P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO, P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO PRODUTO,"_s
      << u"       L.ID_LOTE_ENTRADA, L.DATA_PRODUCAO, L.NUMERO_CAIXA, L.DATA_ETIQUETA, L.USUARIO_CRIACAO,"_s
      << u"       L.QUANTIDADE PECAS, L.PESO PESO_LIQUIDO,"_s
      << u"       DECODE(NVL(L.TARA_TOTAL, 0), 0, ZORPA_VEN.PESO_BRUTO_PRODUTO(L.SEQUENCIAL_PRODUTO, L.PESO, L.QUANTIDADE),"_s
      << u"              L.PESO + L.TARA_TOTAL) PESO_BRUTO,"_s
      << u"       0 SELECIONADO"_s
      << u"  FROM ZORPA_PCP.LOTE_ENTRADA L, ZORPA_VEN.PRODUTO P, "_s + QLatin1String(tabelas)
      << u" WHERE P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO"_s
      << u"   AND NVL(L.EXPEDIDO, 0) = 0 AND NVL(L.CANCELADO, 0) = 0 AND L.ID_ITEM_PEDIDO_LOTE IS NULL"_s;
    // The joins of the tables passed in `tabelas` must be among these conditions, since the
    // template joins just the product. A table without its join would multiply the rows.
    for (const char* c : condicoes) l << u"   AND "_s + QString::fromUtf8(c);
    return l;
}

Instrucao etiquetasOrdem()
{
    // A lot can reach the order through its production item, through the production order, or
    // through its own ID_ORDEM_VENDA. The conditions of the four sources exclude each other, which
    // is why UNION ALL can be used without listing a lot twice. The lot's own order wins: the
    // first two sources demand that it is null, so a transferred lot leaves the old order's list
    // and shows up in the destination's.
    Instrucao i;
    i.nome = u"Q_EtqOv"_s;
    i.linhas << u"SELECT /*PRG #7313*/ * FROM ("_s;
    // By the production item. A lot whose item and production order both
    // carry the order is listed here (the item wins), never lost.
    i.linhas << fonteEtiquetas("ITEM", "I.ID_ORDEM_VENDA", "NVL(LP.CODIGO_EMPRESA, T.CODIGO_EMPRESA)", "L.ID_LINHA_PRODUCAO",
                               "LP.DESCRICAO",
                               "ZORPA_PCP.ITEM_TABELA_PCP I, ZORPA_PCP.TABELA_PCP T, ZORPA_PCP.LINHA_PRODUCAO LP",
                               {"I.ID_ITEM_TABELA_PCP = L.ID_ITEM_TABELA_PCP", "T.ID_TABELA_PCP(+) = I.ID_TABELA_PCP",
                                "LP.ID_LINHA_PRODUCAO(+) = L.ID_LINHA_PRODUCAO", "I.ID_ORDEM_VENDA = :ID_ORDEM_VENDA",
                                "L.ID_ORDEM_VENDA IS NULL"});
    i.linhas << u"UNION ALL"_s;
    // Taken from the production order only when the item carries no order of its own, which keeps
    // this source apart from the one above.
    i.linhas << fonteEtiquetas("OP", "T.ID_ORDEM_VENDA", "NVL(LP.CODIGO_EMPRESA, T.CODIGO_EMPRESA)", "L.ID_LINHA_PRODUCAO",
                               "LP.DESCRICAO",
                               "ZORPA_PCP.ITEM_TABELA_PCP I, ZORPA_PCP.TABELA_PCP T, ZORPA_PCP.LINHA_PRODUCAO LP",
                               {"I.ID_ITEM_TABELA_PCP = L.ID_ITEM_TABELA_PCP", "T.ID_TABELA_PCP = I.ID_TABELA_PCP",
                                "LP.ID_LINHA_PRODUCAO(+) = L.ID_LINHA_PRODUCAO", "T.ID_ORDEM_VENDA = :ID_ORDEM_VENDA",
                                "I.ID_ORDEM_VENDA IS NULL", "L.ID_ORDEM_VENDA IS NULL"});
    i.linhas << u"UNION ALL"_s;
    // The lot's own order, for lots with a production line. The inner join drops those without
    // one, and the next source picks them up.
    i.linhas << fonteEtiquetas("OP", "L.ID_ORDEM_VENDA", "LP.CODIGO_EMPRESA", "L.ID_LINHA_PRODUCAO", "LP.DESCRICAO",
                               "ZORPA_PCP.LINHA_PRODUCAO LP",
                               {"LP.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO", "L.ID_ORDEM_VENDA = :ID_ORDEM_VENDA"});
    i.linhas << u"UNION ALL"_s;
    i.linhas << fonteEtiquetas("OP", "L.ID_ORDEM_VENDA", "A.CODIGO_EMPRESA", "0", "'SEM LINHA PRODUCAO'",
                               "ZORPA_MAT.ALMOXARIFADO A",
                               {"A.ID_ALMOXARIFADO(+) = L.ID_ALMOXARIFADO", "L.ID_LINHA_PRODUCAO IS NULL",
                                "L.ID_ORDEM_VENDA = :ID_ORDEM_VENDA"});
    i.linhas << u") ORDER BY LINHA_PRODUCAO, DATA_PRODUCAO"_s;
    return i;
}

std::vector<Instrucao> monta()
{
    // The names given here are the keys the functions below pass to Sql(), and parameters are
    // bound by name. Renaming a statement, a parameter or a column alias means changing its
    // callers too.
    std::vector<Instrucao> v;
    v.push_back(etiquetasOrdem());
    // ---- transfer
    v.push_back(I("Q_ExecutaTransferencia", {"BEGIN", "UPDATE /*PRG #8169*/ ZORPA_PCP.LOTE_ENTRADA L",
                                             "SET L.ID_ORDEM_VENDA = :ID_ORDEM_VENDA_DESTINO",
                                             "WHERE L.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA;", "END;"}));
    // Used as a yes or no question: a row means the order lists that company in
    // ORDEM_VENDA_LINHA_PRODUCAO.
    v.push_back(I("Q_VerificaTransfEmpresa", {"SELECT /*PRG #8169*/ 1", "  FROM ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO",
                                              " WHERE id_ordem_venda = :id_ordem_venda",
                                              "   AND codigo_empresa = :codigo_empresa"}));
    v.push_back(I("Q_VerficaProdtoOVDestino", {"SELECT /*PRG #8169*/ P.codigo_produto",
                                               "  FROM ZORPA_VEN.ORDEM_VENDA_ITEM I, ZORPA_VEN.PRODUTO P",
                                               " WHERE P.sequencial_produto = I.sequencial_produto",
                                               "   AND I.id_ordem_venda = :id_ordem_venda"}));
    // A row means the destination may receive labels, and no row means refusal. It passes when the
    // package function gives 0, when PRE_PAGAMENTO is 'F', or when the function gives 1,
    // PRE_PAGAMENTO is 'P' and a payment item of type 'A' exists. A null PRE_PAGAMENTO counts as
    // 'P'. The first half finds payments tied to the order itself, the second those tied to one of
    // its invoices.
    v.push_back(I("Q_ValidaFormaPgtoOvDestino",
                  {"SELECT * FROM (",
                   "SELECT /*PRG #8169*/ NVL(O.PRE_PAGAMENTO, 'P') PRE_PAGAMENTO, OPI.ID_ORDEM_PAGAMENTO, OPI.TIPO,",
                   "       ZORPA_VEN.PKG_ORDEM_VENDA.VALIDA_PRE_PAGTO_FATURAMENTO(:ID_ORDEM_VENDA) VALIDA_PRE_PAGTO_FATURAMENTO",
                   "  FROM ZORPA_VEN.ORDEM_VENDA O, ZORPA_FIN.ORDEM_PAGAMENTO_ITEM OPI",
                   " WHERE O.ID_ORDEM_VENDA = :ID_ORDEM_VENDA",
                   "   AND OPI.ID_ORDEM_VENDA(+) = O.ID_ORDEM_VENDA",
                   "UNION",
                   "SELECT NVL(O.PRE_PAGAMENTO, 'P') PRE_PAGAMENTO, OPI.ID_ORDEM_PAGAMENTO, OPI.TIPO,",
                   "       ZORPA_VEN.PKG_ORDEM_VENDA.VALIDA_PRE_PAGTO_FATURAMENTO(:ID_ORDEM_VENDA) VALIDA_PRE_PAGTO_FATURAMENTO",
                   "  FROM ZORPA_VEN.ORDEM_VENDA O, ZORPA_VEN.INVOICE I, ZORPA_FIN.ORDEM_PAGAMENTO_ITEM OPI",
                   " WHERE O.ID_ORDEM_VENDA = :ID_ORDEM_VENDA",
                   "   AND I.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA",
                   "   AND OPI.ID_INVOICE = I.ID_INVOICE)",
                   " WHERE (VALIDA_PRE_PAGTO_FATURAMENTO = 1 AND PRE_PAGAMENTO = 'P' AND ID_ORDEM_PAGAMENTO IS NOT NULL AND TIPO = 'A')",
                   "    OR VALIDA_PRE_PAGTO_FATURAMENTO = 0",
                   "    OR PRE_PAGAMENTO = 'F'"}));
    // The advance due is quantity times item value times the percentage of the payment terms: 1000
    // at 2.50 with 30% gives 2500.00 and 750.00. An item in situation 'f' uses the produced
    // quantity instead of the planned one. An order without payment terms gets 0%, so nothing is
    // due. The masked column is for the message, while the comparison uses the number.
    v.push_back(I("Q_ValidaValorAdiantamento",
                  {"SELECT X.*, ROUND(X.valor_total * X.percentual_adiantamento / 100, 2) total_item_adiantamento,",
                   "       TO_CHAR(ROUND(X.valor_total * X.percentual_adiantamento / 100, 2), '9G999G990D99') total_item_masc",
                   "  FROM (SELECT /*PRG #8169*/ IT.id_item_tabela_pcp,",
                   "               DECODE(IT.situacao, 'f', IT.quantidade_produzida, IT.quantidade) quantidade,",
                   "               DECODE(IT.situacao, 'f', IT.quantidade_produzida, IT.quantidade) * OVI.valor valor_total,",
                   "               NVL(FP.percentual_adiantamento, 0) percentual_adiantamento",
                   "          FROM ZORPA_PCP.ITEM_TABELA_PCP IT, ZORPA_VEN.ORDEM_VENDA_ITEM OVI, ZORPA_VEN.ORDEM_VENDA O,",
                   "               ZORPA_VEN.FORMA_PAGAMENTO_EXPORTACAO FP",
                   "         WHERE IT.id_ordem_venda = :id_ordem_venda",
                   "           AND IT.sequencial_produto = :sequencial_produto",
                   "           AND OVI.id_ordem_venda = IT.id_ordem_venda",
                   "           AND OVI.sequencial_produto = IT.sequencial_produto",
                   "           AND O.id_ordem_venda = IT.id_ordem_venda",
                   "           AND FP.id_forma_pagamento_exportacao(+) = O.id_forma_pagamento_exportacao) X",
                   " ORDER BY X.id_item_tabela_pcp"}));
    // SUM without GROUP BY gives one row even when there are no payments, and its total is then
    // null. The caller therefore has to test the value and not just the row.
    v.push_back(I("Q_ValidaValorAdPago",
                  {"SELECT /*PRG #8169*/ SUM(OPI.valor_vinculado) total_valor_vinculado,",
                   "       TO_CHAR(SUM(OPI.valor_vinculado), '9G999G990D99') total_mascara",
                   "  FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM OPI",
                   " WHERE OPI.id_ordem_venda = :id_ordem_venda",
                   "   AND OPI.tipo = 'A'"}));
    // The destination among the user's permitted companies' orders.
    v.push_back(I("OrdemDestino", {"SELECT /*PRG #8169*/ id_ordem_venda, descricao FROM ZORPA_VEN.ORDEM_VENDA",
                                   " WHERE id_ordem_venda = :id_ordem_venda",
                                   "   AND ZORPA.PERMISSAO_EMPRESA(codigo_empresa) = 1"}));
    // Leaves out the source order and the orders of companies the user has no permission for, the
    // same permission that OrdemDestino tests when a number is typed.
    v.push_back(I("PesquisaOrdemDestino",
                  {"SELECT /*PRG #8169*/        O.id_ordem_venda \"Código\",        O.descricao \"Descrição\",        "
                   "O.numero_referencia_frigorifico \"N° Ref Frigorífico\",        O.numero_referencia_frigorifico \"N° Ref "
                   "Cliente.\",        O.shipping_marks \"Shipping Marks\"   FROM Zorpa_Ven.Ordem_Venda O  WHERE "
                   "O.id_ordem_venda <> :ORIGEM AND ZORPA.PERMISSAO_EMPRESA(O.codigo_empresa) = 1 ORDER BY O.descricao "}));
    v.push_back(I("Etiquetas.PesquisaProduto",
                  {"SELECT /*PRG #8169*/ codigo_produto \"Código\", descricao \"Descrição\" FROM zorpa_ven.produto "}));
    // ---- reading
    v.push_back(I("Q_ParametroLeitor", {"SELECT /*PRG #7842*/ *", "FROM zorpa_pcp.parametro_balanca",
                                        "WHERE estacao        = :estacao", "AND codigo_empresa = :codigo_empresa"}));
    v.push_back(I("Q_Parametros", {"SELECT /*PRG #7842*/ mensagem_automatica, imp_etiqueta_montagem_pallet",
                                   "  FROM zorpa_pcp.parametros", " WHERE codigo_empresa = :codigo_empresa"}));
    // A null :coluna_relacionada makes the DECODE compare the column with itself, so the whole
    // layout comes back. With a name it gives just that part.
    v.push_back(I("Q_ParametroCodigoBarras",
                  {"SELECT /*PRG #7842*/ i.coluna_relacionada, i.posicao, i.qtd_digitos",
                   "  FROM zorpa_pcp.parametro_codigo_barras p, zorpa_pcp.item_parametro_codigo_barras i",
                   " WHERE i.id_parametro_codigo_barras = p.id_parametro_codigo_barras",
                   "   AND p.campo_chave = :campo_chave",
                   "   AND i.coluna_relacionada = decode(:coluna_relacionada, '', i.coluna_relacionada, :coluna_relacionada)",
                   " ORDER BY i.posicao"}));
    // The product code is padded with zeros to 8 places, so 1234 comes as 00001234, and LeCaixa
    // compares it as a number for that reason. CANCELADO arrives with null already turned into 0,
    // but EXPEDIDO does not.
    v.push_back(I("Q_LoteEntrada",
                  {"SELECT /*PRG #7842*/ l.numero_caixa, l.data_producao,",
                   "       TRIM(LPAD(p.codigo_produto, 8, '0')) cod_produto, p.descricao, p.sequencial_produto,",
                   "       l.id_lote_entrada, l.id_pallet, l.id_ordem_venda, NVL(l.cancelado, 0) cancelado, l.liberado,",
                   "       l.id_item_pedido_lote, l.expedido",
                   "  FROM zorpa_ven.produto p, zorpa_pcp.lote_entrada l, zorpa_pcp.item_tabela_pcp it, zorpa_pcp.tabela_pcp t",
                   " WHERE p.sequencial_produto = l.sequencial_produto",
                   "   AND it.id_item_tabela_pcp(+) = l.id_item_tabela_pcp",
                   "   AND t.id_tabela_pcp(+) = it.id_tabela_pcp",
                   "   AND l.numero_caixa = :numero_caixa",
                   "   AND l.id_item_pedido_lote IS NULL",
                   " ORDER BY l.id_item_pedido_lote DESC"}));
    // Boxes are counted just for pallets of type 'N', and other types give 0. `restante` is what
    // still fits when the pallet has no client: 40 per pallet with 36 boxes gives 4. A pallet that
    // has an ID_ENDERECO_ALMOXARIFADO is not returned, so the reader treats it as not found.
    v.push_back(I("Q_BuscaPallet",
                  {"SELECT /*PRG #7842*/ pl.id_pallet,",
                   "       DECODE(pl.tipo, 'N', (SELECT COUNT(*) FROM zorpa_pcp.lote_entrada l WHERE l.id_pallet = pl.id_pallet), 0) quantidade_caixas,",
                   "       DECODE(pl.tipo, 'N', NVL(p.quantidade_caixa_pallet, 0), 0) quantidade_minima,",
                   "       pl.sequencial_produto, TRIM(p.codigo_produto) codigo_produto, pl.codigo_cliente, pl.id_ordem_venda,",
                   "       pl.situacao, pl.id_camara, pl.tipo tipo_pallet,",
                   "       DECODE(pl.codigo_cliente, NULL, DECODE(pl.tipo, 'N', NVL(p.quantidade_caixa_pallet, 0)",
                   "              - (SELECT COUNT(*) FROM zorpa_pcp.lote_entrada l WHERE l.id_pallet = pl.id_pallet), 0), 0) restante",
                   "  FROM zorpa_pcp.pallet pl, zorpa_ven.produto p, zorpa_fin.cliente c",
                   " WHERE pl.id_pallet = :id_pallet",
                   "   AND pl.id_endereco_almoxarifado IS NULL",
                   "   AND p.sequencial_produto(+) = pl.sequencial_produto",
                   "   AND c.codigo_cliente(+) = pl.codigo_cliente"}));
    v.push_back(I("ImprimeEmpresa", {"select /*PRG# 6312*/ imprime_empresa from zorpa_pcp.parametro_numero_etiqueta ",
                                     " where codigo_empresa = :codigo_empresa "}));
    // A box moves alone: only the lot the checks validated.
    v.push_back(I("TransfereCaixa", {"update /*PRG #7842*/ zorpa_pcp.lote_entrada set id_ordem_venda = :id_ordem_venda",
                                     " where id_lote_entrada = :id_lote_entrada"}));
    // Goes by the pallet and not by the lot, so it changes every lot on it. It belongs with the
    // next statement, which moves the pallet itself, and TransferePallet runs both under one
    // savepoint.
    v.push_back(I("TransferePallet.Lotes",
                  {"update zorpa_pcp.lote_entrada ", "   set id_ordem_venda = :id_ordem_venda ", " where id_pallet = :numero_pallet"}));
    v.push_back(I("TransferePallet.Pallet",
                  {"update zorpa_pcp.pallet ", "   set id_ordem_venda = :id_ordem_venda ", " where id_pallet = :numero_pallet"}));
    v.push_back(I("DescricaoOrdem", {"SELECT /*PRG #7842*/ descricao FROM zorpa_ven.ordem_venda WHERE id_ordem_venda = :id_ordem_venda"}));
    return v;
}

// One statement's first row, or no row.
struct Linha {
    // False by default, so an empty Linha{} can stand for "no row" when the query is not worth
    // running.
    bool existe = false;
    db::RecordValues valores;
    // Runs parallel to `valores`: the name at an index belongs to the value at the same index.
    std::vector<QString> nomes;
    // Case is ignored because Oracle returns unquoted column names in upper case, while the
    // statements are written in both cases.
    rtl::Variant operator[](const QString& nome) const
    {
        for (size_t i = 0; i < nomes.size(); ++i)
            if (nomes[i].compare(nome, Qt::CaseInsensitive) == 0) return valores[i];
        // An unknown column gives null instead of an error, so a misspelt name looks just like an
        // empty field.
        return rtl::Variant::null();
    }
};

Linha primeira(db::Database& base, const QString& instrucao, const db::BindList& params)
{
    db::Query q(base);
    // Sql() gives the statement by its catalogue name, and its lines must be set before the
    // parameters can be found by name.
    q.SQL().setLines(Sql(instrucao).linhas);
    for (const db::BindValue& b : params) q.ParamByName(b.name).setValue(b.value);
    q.Open();
    Linha l;
    if (q.IsEmpty()) return l;
    l.existe = true;
    // Names and values are copied out because the query is closed with this function, while the
    // row is used afterwards.
    for (int i = 0; i < q.FieldCount(); ++i) {
        l.nomes.push_back(q.Fields(i).FieldName());
        l.valores.push_back(q.Fields(i).Value());
    }
    return l;
}

void executa(db::Database& base, const QString& instrucao, const db::BindList& params)
{
    // Runs a statement that returns no rows. There is no commit here and errors go to the caller,
    // so whoever calls decides on the savepoint and the message.
    db::Query q(base);
    q.SQL().setLines(Sql(instrucao).linhas);
    for (const db::BindValue& b : params) q.ParamByName(b.name).setValue(b.value);
    q.ExecSQL();
}

// A typed order number as the number it names; nothing for other text.
std::optional<double> numero(const QString& texto)
{
    bool ok = false;
    const double n = texto.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n)) return std::nullopt;
    return n;
}

// An amount the database gave, in cents (null is 0), without a double on the way.
qint64 centavos(const rtl::Variant& valor)
{
    // Whole cents make the comparison of amounts exact: 750.00 becomes 75000. Null as 0 lets an
    // order without payments compare as nothing paid.
    return valor.isNullOrEmpty() ? 0 : rtl::Decimal::fromVariant(valor).toCents();
}

QString inteiro(double v)
{
    // Going through an integer avoids the exponent form: QString::number on the double 1234567
    // would give "1.23457e+06".
    return QString::number(qint64(std::llround(v)));
}

}  // namespace

// Added by TransfereEtiquetas to the text of an error, to tell the user that the move as a whole
// did not happen.
const QString kOperacaoNaoConcluida = u"Operação não concluída!"_s;
const QString kMensagemPortaLeitor = u"É necessário configurar a porta do Leitor\rnos \"Parâmetros de Produção\"!"_s;

const std::vector<Instrucao>& CatalogoEtiquetas()
{
    // Built at the first call and kept until the program ends, so references to its statements
    // stay valid.
    static const std::vector<Instrucao> c = monta();
    return c;
}

// ---------------------------------------------------------------- labels grid

void MarcaEtiquetasLinha(db::DataSet& etiquetas, Marcacao m)
{
    // Works on the production line of the current row, so without an open list and a row there is
    // nothing to take the line from.
    if (!etiquetas.Active() || etiquetas.IsEmpty()) return;
    // A mark the user has just changed may still be pending in the row. It is posted first so that
    // the loop starts from stored values.
    if (etiquetas.State() == db::DataSetState::Edit) etiquetas.Post();
    // Line and label are copied before the loop, because First() and Next() move the cursor they
    // are read from.
    const rtl::Variant linha = etiquetas.FieldByName(u"ID_LINHA_PRODUCAO"_s).Value();
    const rtl::Variant atual = etiquetas.FieldByName(u"ID_LOTE_ENTRADA"_s).Value();
    // Stops the grid from following the cursor through every row. Each way out below has to enable
    // it again, including the one through an exception, or the grid would stay frozen.
    etiquetas.DisableControls();
    try {
        for (etiquetas.First(); !etiquetas.Eof(); etiquetas.Next()) {
            if (etiquetas.FieldByName(u"ID_LINHA_PRODUCAO"_s).AsFloat() != linha.toDouble()) continue;
            db::Field& f = etiquetas.FieldByName(u"SELECIONADO"_s);
            // Inverting is done row by row, not for the line as a whole: marks 1, 0, 1 become 0,
            // 1, 0.
            const int novo = m == Marcacao::Marcar ? 1 : m == Marcacao::Desmarcar ? 0 : (f.AsInteger() == 1 ? 0 : 1);
            etiquetas.Edit();
            f.setValue(novo);
            etiquetas.Post();
        }
        // Puts the cursor back on the label the user was on, since the loop leaves it at the end.
        etiquetas.Locate(u"ID_LOTE_ENTRADA"_s, atual);
    } catch (...) {
        etiquetas.EnableControls();
        throw;
    }
    etiquetas.EnableControls();
}

// ---------------------------------------------------------------- label transfer

QString DescricaoOrdemDestino(db::Database& base, const QString& numeroTexto, double origem)
{
    const std::optional<double> n = numero(numeroTexto);
    // Text that is no number and the source order itself give an empty description without a
    // query. An order that does not exist or is not permitted gives the same empty result.
    if (!n || *n == origem) return QString();
    const Linha l = primeira(base, u"OrdemDestino"_s, {{u"id_ordem_venda"_s, *n}});
    return l.existe ? l[u"DESCRICAO"_s].toString() : QString();
}

QString DescricaoProduto(db::Database& base, const QString& codigo)
{
    // A blank code gives an empty description without going to the database, and so does a code
    // that is not found.
    if (codigo.trimmed().isEmpty()) return QString();
    const Linha l = primeira(base, u"ProdutoPorCodigo"_s, {{u"codigo_produto"_s, codigo.trimmed()}});
    return l.existe ? l[u"DESCRICAO"_s].toString() : QString();
}

namespace {

// The refusal when the destination's paid advance does not cover one
// product's share of it; empty when it does.
QString FaltaAdiantamento(db::Database& base, double destino, const rtl::Variant& sequencialProduto)
{
    // Works out the advance due for the product in the destination and compares it with the total
    // advance paid for that order.
    const Linha adiantamento = primeira(base, u"Q_ValidaValorAdiantamento"_s,
                                        {{u"id_ordem_venda"_s, destino}, {u"sequencial_produto"_s, sequencialProduto}});
    // The destination has no production item for this product, so there is no amount to demand.
    if (!adiantamento.existe) return QString();
    const Linha pago = primeira(base, u"Q_ValidaValorAdPago"_s, {{u"id_ordem_venda"_s, destino}});
    const rtl::Variant totalPago = pago.existe ? pago[u"TOTAL_VALOR_VINCULADO"_s] : rtl::Variant::null();
    // An exact match is enough: 750.00 due is 75000 cents, which passes with 75000 paid and fails
    // with 74999. Terms with a 0% advance give 0 and pass even when nothing was paid.
    if (centavos(adiantamento[u"TOTAL_ITEM_ADIANTAMENTO"_s]) <= centavos(totalPago)) return QString();
    return u"Ordem Venda de Destino, esta utilizando o Pré-Pagamento como \"Produção\" e o valor referente "
           "ao Adiantamento pago não corresponde aos "_s +
           rtl::FloatToStr(adiantamento[u"PERCENTUAL_ADIANTAMENTO"_s].toDouble()) +
           u"% conforme condição de pagamento! Valor Adiantamento Calculado R$"_s +
           adiantamento[u"TOTAL_ITEM_MASC"_s].toString() +
           (totalPago.isNullOrEmpty() ? u" Valor Adiantamento Pago R$0"_s
                                      : u" Valor Adiantamento Pago R$"_s + pago[u"TOTAL_MASCARA"_s].toString());
}

}  // namespace

QStringList ProdutosMarcados(const db::DataSet& etiquetas)
{
    QStringList r;
    const db::Field* marcado = etiquetas.FindField(u"SELECIONADO"_s);
    const db::Field* produto = etiquetas.FindField(u"CODIGO_PRODUTO"_s);
    // A list that is closed or lacks either column gives an empty result instead of an error.
    if (!etiquetas.Active() || !marcado || !produto) return r;
    // Reads the rows by index, so the cursor and the grid stay where they are, and the dataset can
    // be const.
    for (int i = 0; i < etiquetas.RecordCount(); ++i) {
        if (etiquetas.valueAt(i, marcado->Index()).toInt() != 1) continue;
        const QString codigo = etiquetas.valueAt(i, produto->Index()).toString().trimmed();
        // Each code is kept once, in the order it first appears, so that the advance is not
        // weighed twice for the same product.
        if (!codigo.isEmpty() && !r.contains(codigo)) r << codigo;
    }
    return r;
}

ChecagemTransferencia ChecaTransferencia(db::Database& base, const PedidoTransferencia& p)
{
    // The checks run from the destination to the product, the amount and the advance, and the
    // first failure ends them. Later checks use what earlier ones stored in the result, so their
    // order matters.
    ChecagemTransferencia c;
    // Returns a copy of the result as filled so far, with the message and the input field that
    // should get the focus.
    auto recusa = [&c](const QString& m, FocoTransferencia foco = FocoTransferencia::Nenhum) {
        c.aceita = false;
        c.mensagem = m;
        c.foco = foco;
        return c;
    };
    const std::optional<double> n = numero(p.destino);
    const Linha destino = n ? primeira(base, u"OrdemDestino"_s, {{u"id_ordem_venda"_s, *n}}) : Linha{};
    // The same message covers text that is no number, an order that does not exist and an order of
    // a company the user may not use.
    if (!destino.existe)
        return recusa(u"A Ordem de Venda destino não existe.\rInforme uma Ordem de Venda válida!"_s);
    // From here on the number read from the database is used, not the typed text, so "00123" and
    // "123" name the same order.
    c.destino = destino[u"ID_ORDEM_VENDA"_s].toDouble();
    if (c.destino == p.origem)
        return recusa(u"A Ordem de Venda destino não deve ser a mesma de origem.\rInforme uma Ordem de Venda válida!"_s);
    const QString codigo = p.produto.trimmed();
    if (!codigo.isEmpty()) {
        const Linha produto = primeira(base, u"ProdutoPorCodigo"_s, {{u"codigo_produto"_s, codigo}});
        // An unknown code just leaves the product null here. Whether that is an error depends on
        // the criterion, which is tested next.
        if (produto.existe) c.sequencialProduto = produto[u"SEQUENCIAL_PRODUTO"_s];
    }
    // Quantity and weight need one product to count against. For marked labels the product is an
    // optional filter, so it may stay empty.
    if (p.criterio != Criterio::Selecionadas && c.sequencialProduto.isNullOrEmpty())
        return recusa(u"Informe um produto válido!"_s, FocoTransferencia::Produto);
    if (p.criterio == Criterio::Quantidade && p.quantidade <= 0)
        return recusa(u"Informe uma quantidade válida!\r\rQuantidade Informada = "_s + rtl::FloatToStr(p.quantidade),
                      FocoTransferencia::Quantidade);
    if (p.criterio == Criterio::Peso && p.peso <= 0)
        return recusa(u"Informe um peso válido!\r\rPeso Informado = "_s + rtl::FloatToStr(p.peso), FocoTransferencia::Peso);

    // Advance payment of the destination.
    if (!primeira(base, u"Q_ValidaFormaPgtoOvDestino"_s, {{u"ID_ORDEM_VENDA"_s, c.destino}}).existe)
        return recusa(u"Ordem Venda de Destino, esta utilizando o Pré-Pagamento como \"Produção\" e a mesma não possui "
                      "uma ordem de pagamento de adiantamento vinculada!"_s);
    // The advance is weighed per product: the one typed, or for "Selecionadas"
    // each distinct product among the marked labels (of the typed one, when
    // there is one), refusing at the first that fails.
    std::vector<rtl::Variant> produtos;
    if (p.criterio != Criterio::Selecionadas) {
        produtos.push_back(c.sequencialProduto);
    } else {
        for (const QString& marcado : p.produtosMarcados) {
            // A typed product narrows the marked labels to its own, just as TransfereEtiquetas
            // does when it moves them, so products that will not move are not weighed.
            if (!codigo.isEmpty() && marcado != codigo) continue;
            const Linha produto = primeira(base, u"ProdutoPorCodigo"_s, {{u"codigo_produto"_s, marcado}});
            if (produto.existe) produtos.push_back(produto[u"SEQUENCIAL_PRODUTO"_s]);
        }
    }
    // Every product is compared separately, and the first one short of its advance gives the
    // message.
    for (const rtl::Variant& sequencial : produtos) {
        if (sequencial.isNullOrEmpty()) continue;
        const QString falta = FaltaAdiantamento(base, c.destino, sequencial);
        if (!falta.isEmpty()) return recusa(falta);
    }
    c.aceita = true;
    return c;
}

bool VerificaEmpresaProducao(db::Database& base, const rtl::Variant& codigoEmpresa, double destino)
{
    try {
        // A row means the destination accepts labels produced by this company.
        return primeira(base, u"Q_VerificaTransfEmpresa"_s,
                        {{u"id_ordem_venda"_s, destino}, {u"codigo_empresa"_s, codigoEmpresa}})
            .existe;
    } catch (const std::exception&) {
        // An error in the query counts as "not permitted": the label is reported as rejected and
        // the transfer goes on with the next one.
        return false;
    }
}

ResultadoTransferencia TransfereEtiquetas(db::Database& base, db::DataSet& etiquetas, const PedidoTransferencia& p,
                                          double destino)
{
    // Relies on ChecaTransferencia having accepted the request, since the payment and the amounts
    // are not tested again here. The loaded rows are not refreshed either: moved labels stay in
    // the list until it is read again.
    ResultadoTransferencia r;
    const QString codigo = p.produto.trimmed();
    // Both descriptions are read for the final report, before the savepoint is set.
    const QString descricaoProduto = DescricaoProduto(base, codigo);
    const QString descricaoDestino = DescricaoOrdemDestino(base, p.destino, p.origem);
    // Everything moved below stands or falls together: an error at the tenth label also undoes the
    // nine before it.
    db::SavepointGuard unidade(base, u"TRANSFERENCIA_ETIQUETAS"_s);
    try {
        // Posts a mark still being edited, so that the label counts as selected and the cursor can
        // move.
        if (etiquetas.State() == db::DataSetState::Edit) etiquetas.Post();
        // An empty code lets every row through. That can happen with marked labels, because the
        // other criteria demand a product.
        auto doProduto = [&] {
            return codigo.isEmpty() || etiquetas.FieldByName(u"CODIGO_PRODUTO"_s).AsString().trimmed() == codigo;
        };
        // Moves the lot of the current row, so the cursor must not change between the tests and
        // this call.
        auto move = [&] {
            db::Query q(base);
            q.SQL().setLines(Sql(u"Q_ExecutaTransferencia"_s).linhas);
            q.ParamByName(u"ID_ORDEM_VENDA_DESTINO"_s).setValue(destino);
            q.ParamByName(u"ID_LOTE_ENTRADA"_s).setValue(etiquetas.FieldByName(u"ID_LOTE_ENTRADA"_s).AsFloat());
            q.ExecSQL();
        };
        auto aceita = [&] {
            return VerificaEmpresaProducao(base, etiquetas.FieldByName(u"CODIGO_EMPRESA"_s).Value(), destino);
        };
        QStringList produtosDestino;
        // The products of the destination are needed just for marked labels, and they are read
        // once here instead of once per row.
        if (p.criterio == Criterio::Selecionadas) {
            db::Query q(base);
            q.SQL().setLines(Sql(u"Q_VerficaProdtoOVDestino"_s).linhas);
            q.ParamByName(u"id_ordem_venda"_s).setValue(destino);
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) produtosDestino << q.Fields(0).AsString().trimmed();
        }
        etiquetas.First();
        while (!etiquetas.Eof()) {
            if (p.criterio == Criterio::Quantidade) {
                // Rejected labels do not use up the quantity: asking for 5 with one refused on the
                // way visits 6 labels of the product, if there are that many. Running out of rows
                // first simply moves fewer.
                if (r.transferidas >= p.quantidade) break;
                if (doProduto()) {
                    if (aceita()) {
                        move();
                        ++r.transferidas;
                    } else {
                        ++r.rejeitadas;
                    }
                }
            } else if (p.criterio == Criterio::Peso) {
                // The limit is tested before a label is moved and labels are not split, so the
                // total may pass the weight asked for. With 100 kg asked and labels of 30 kg, the
                // fourth still goes at 90 and the total is 120.
                if (r.pesoTransferido >= p.peso) break;
                if (doProduto()) {
                    const double peso = etiquetas.FieldByName(u"PESO_LIQUIDO"_s).AsFloat();
                    if (aceita()) {
                        move();
                        ++r.transferidas;
                        r.pesoTransferido += peso;
                    } else {
                        ++r.rejeitadas;
                        r.pesoRejeitado += peso;
                    }
                }
            } else if (doProduto() && etiquetas.FieldByName(u"SELECIONADO"_s).AsInteger() == 1) {
                // A marked label whose product is not in the destination stops the whole transfer
                // and undoes the labels already moved. A company without permission, tested next,
                // just rejects that one label.
                if (!produtosDestino.contains(etiquetas.FieldByName(u"CODIGO_PRODUTO"_s).AsString().trimmed()))
                    throw rtl::Exception(u"Operação não Permitida! O Produto da Etiqueta selecionada não pertence à Ordem "
                                         "de Venda Destino!"_s);
                if (aceita()) {
                    move();
                    ++r.transferidas;
                } else {
                    ++r.rejeitadas;
                }
            }
            etiquetas.Next();
        }
        // Reached when the loop has ended without an exception. Rejected labels do not prevent it.
        unidade.commit();
    } catch (const rtl::EAbort&) {
        // An abort is passed on as it is after the rollback, without the text the next handler
        // adds.
        unidade.rollback();
        throw;
    } catch (const std::exception& e) {
        unidade.rollback();
        // Takes the message as a QString where the exception carries one; other exceptions give
        // theirs as UTF-8 bytes. This `r` hides the result of the same name inside the handler.
        const auto* r = dynamic_cast<const rtl::Exception*>(&e);
        throw rtl::Exception((r ? r->message() : QString::fromUtf8(e.what())) + u"\r\r"_s + kOperacaoNaoConcluida);
    }

    QString t = u"Processo finalizado!"_s;
    // The paragraph on rejected labels appears just when there are some, and gives kilos for a
    // transfer by weight and a count for the others.
    if (r.rejeitadas > 0) {
        t += u"\r\r"_s + u"Por não existir a \"Empresa de Produção\" da etiqueta flegada com permissão de produção"_s +
             u"\r"_s + u"na Ordem de Venda Destino, "_s;
        t += p.criterio == Criterio::Peso ? rtl::FloatToStr(r.pesoRejeitado) + u" Kg´s foram rejeitados."_s
                                          : QString::number(r.rejeitadas) + u" etiquetas foram rejeitadas."_s;
        t += u"\r\r"_s;
    }
    t += u"\r\r"_s;
    // Uses the order number as typed and the description read before the move.
    const QString paraDestino = u"para a Ordem de Venda "_s + p.destino.trimmed() + u"-"_s + descricaoDestino + u"."_s;
    // Quantity and weight name the product, which is known for them. Marked labels may cover
    // several products, so that text gives just the count.
    if (p.criterio == Criterio::Quantidade)
        t += u"Foram transferidas "_s + QString::number(r.transferidas) + u" etiquetas do produto "_s + codigo + u"-"_s +
             descricaoProduto + u"\r"_s + paraDestino;
    else if (p.criterio == Criterio::Peso)
        t += u"Foram transferidos "_s + rtl::FloatToStr(r.pesoTransferido) + u" Kg´s do produto "_s + codigo + u"-"_s +
             descricaoProduto + u"\r"_s + paraDestino;
    else
        t += u"Foram transferidas "_s + QString::number(r.transferidas) + u" etiquetas "_s + u"\r"_s + paraDestino;
    r.relatorio = t;
    return r;
}

// ---------------------------------------------------------------- label reading

serial::Configuracao ConfiguracaoDaLinha(const QString& porta, const rtl::Variant& baud, const rtl::Variant& dados,
                                         const rtl::Variant& parada, const QString& paridade, const QString& fluxo)
{
    serial::Configuracao c;
    c.porta = porta.trimmed();
    const int b = baud.isNullOrEmpty() ? 0 : int(baud.toDouble());
    // A speed outside this list, or none at all, leaves the default of serial::Configuracao: 9600
    // is taken, 115200 is not.
    for (int v : {2400, 4800, 9600, 14400, 19200, 38400})
        if (b == v) c.baud = v;
    const int d = dados.isNullOrEmpty() ? 0 : int(dados.toDouble());
    // Data bits outside 5 to 8 keep the default as well.
    if (d >= 5 && d <= 8) c.bitsDados = d;
    const double s = parada.isNullOrEmpty() ? 0 : parada.toDouble();
    // Here there is no default to keep: whatever is not 1 or 1.5, including an empty setting,
    // becomes two stop bits.
    c.parada = s == 1 ? serial::Parada::Um : s == 1.5 ? serial::Parada::UmEMeio : serial::Parada::Dois;
    // The texts must match the stored ones exactly, accents included. A text not listed, or an
    // empty one, ends as space parity.
    c.paridade = paridade == u"Nenhum"_s ? serial::Paridade::Nenhuma
                 : paridade == u"Par"_s   ? serial::Paridade::Par
                 : paridade == u"Ímpar"_s ? serial::Paridade::Impar
                 : paridade == u"Marca"_s ? serial::Paridade::Marca
                                          : serial::Paridade::Espaco;
    // An unknown text leaves the default flow control, unlike parity above.
    if (fluxo == u"Nenhum"_s) c.fluxo = serial::Fluxo::Nenhum;
    else if (fluxo == u"Hardware"_s) c.fluxo = serial::Fluxo::Hardware;
    else if (fluxo == u"Software"_s) c.fluxo = serial::Fluxo::Software;
    return c;
}

std::optional<serial::Configuracao> ConfiguracaoLeitor(db::Database& base, const QString& estacao, int codigoEmpresa)
{
    // The station name is sent in upper case, so a row stored in another case is not found by the
    // comparison in the statement.
    const Linha l = primeira(base, u"Q_ParametroLeitor"_s,
                             {{u"estacao"_s, estacao.toUpper()}, {u"codigo_empresa"_s, codigoEmpresa}});
    // Without a row for the station and company, or without a port in it, there is no reader to
    // open, and the caller gets nothing instead of a default port.
    if (!l.existe || l[u"PORTA_LEITOR"_s].isNullOrEmpty()) return std::nullopt;
    return ConfiguracaoDaLinha(l[u"PORTA_LEITOR"_s].toString(), l[u"BITS_SEGUNDOS_LEITOR"_s], l[u"BITS_DADOS_LEITOR"_s],
                               l[u"BITS_PARADA_LEITOR"_s], l[u"PARIDADE_LEITOR"_s].toString(),
                               l[u"CONTROLE_FLUXO_LEITOR"_s].toString());
}

LeituraEtiquetas::LeituraEtiquetas(db::Database& base, AtendimentoLeitura& janela) : base_(base), janela_(janela) {}

std::vector<LeituraEtiquetas::Campo> LeituraEtiquetas::layout(int comprimento) const
{
    db::Query q(base_);
    q.SQL().setLines(Sql(u"Q_ParametroCodigoBarras"_s).linhas);
    // The layout is chosen by the length of the barcode: one with 20 characters looks for the key
    // "20".
    q.ParamByName(u"campo_chave"_s).setValue(QString::number(comprimento));
    // No column name is given, so all the parts of the layout are returned, in order of position.
    q.ParamByName(u"coluna_relacionada"_s).setValue(QString());
    q.Open();
    std::vector<Campo> campos;
    // Names are trimmed and put in upper case because LeCaixa looks them up by exact comparison.
    for (q.First(); !q.Eof(); q.Next())
        campos.push_back({q.FieldByName(u"COLUNA_RELACIONADA"_s).AsString().trimmed().toUpper(),
                          q.FieldByName(u"POSICAO"_s).AsInteger(), q.FieldByName(u"QTD_DIGITOS"_s).AsInteger()});
    return campos;
}

void LeituraEtiquetas::Processa(const QString& lido)
{
    // Expects the product, the company and both orders to be set beforehand, since the checks of
    // boxes and pallets compare against them.
    DadosEntrada = lido.trimmed();
    // Clears the numbers of the previous reading, so that a reading that fails early does not show
    // or move an older box or pallet.
    numero_pallet.clear();
    numero_caixa.clear();
    // Must come before the test of the first character, because front() needs a text that is not
    // empty.
    if (DadosEntrada.isEmpty()) return;
    // A leading "P", in either case, means a pallet and needs no layout. Anything else is a box,
    // whose layout has to be found first.
    if (DadosEntrada.front().toUpper() != QLatin1Char('P')) {
        const std::vector<Campo> campos = layout(int(DadosEntrada.size()));
        if (campos.empty()) {
            janela_.Mensagem(u"Código de Barras não parametrizado!"_s);
            return;
        }
        LeCaixa(campos);
    } else {
        LePallet();
    }
    DadosEntrada.clear();
}

void LeituraEtiquetas::LeCaixa(const std::vector<Campo>& campos)
{
    // Both pointers refer to elements of `campos`, which stays unchanged while they are in use.
    const Campo* caixa = nullptr;
    const Campo* fabrica = nullptr;
    for (const Campo& c : campos) {
        if (c.coluna == u"NUMERO_CAIXA"_s) caixa = &c;
        if (c.coluna == u"CODIGO_FABRICA"_s) fabrica = &c;
    }
    // Positions count from 1, so 0 or less cannot name a place in the barcode. The factory part is
    // optional, but the box number is not.
    if (!caixa || caixa->posicao < 1 || caixa->digitos < 1) {
        janela_.Mensagem(u"Código de barra inválido !"_s);
        return;
    }
    int n = caixa->digitos;
    const Linha imprime = primeira(base_, u"ImprimeEmpresa"_s, {{u"codigo_empresa"_s, codigoEmpresa}});
    // When the company prints its code on the label, the box number is read longer by the digits
    // of the factory part. With 8 digits plus 2, n is 10.
    if (imprime.existe && imprime[u"IMPRIME_EMPRESA"_s].toDouble() == 1 && fabrica) n += fabrica->digitos;
    // A barcode shorter than the box number's place: ignored.
    if (caixa->posicao - 1 + n > DadosEntrada.size()) return;
    // The stored position counts from 1 and mid() from 0. Position 5 with n = 10 takes characters
    // 5 to 14, and the test above has made sure the barcode has at least 14.
    numero_caixa = DadosEntrada.mid(caixa->posicao - 1, n).trimmed();

    const Linha lote = primeira(base_, u"Q_LoteEntrada"_s, {{u"numero_caixa"_s, numero_caixa}});
    if (!lote.existe) {
        janela_.Mensagem(u"Etiqueta não localizada!"_s);
        return;
    }
    bool ok = false;
    // The codes are compared as numbers because the one from the database is padded: "00001234"
    // matches "1234". A stored code that is no number is refused.
    const double codLido = lote[u"COD_PRODUTO"_s].toString().toDouble(&ok);
    const double codTela = produto.trimmed().toDouble();
    if (!ok || codLido != codTela) {
        janela_.Mensagem(u"O Produto informado não pertence a caixa lida!"_s);
        return;
    }
    int caixasPallet = 0;
    // For a box on a pallet the order is checked on the pallet, and for a loose box on the lot
    // itself.
    const bool emPallet = !lote[u"ID_PALLET"_s].isNullOrEmpty();
    if (emPallet) {
        const Linha pallet = primeira(base_, u"Q_BuscaPallet"_s, {{u"id_pallet"_s, lote[u"ID_PALLET"_s]}});
        if (!pallet.existe) {
            janela_.Mensagem(u"Esta caixa pertence a um Pallet não localizado!"_s);
            return;
        }
        if (pallet[u"ID_ORDEM_VENDA"_s].isNullOrEmpty() || pallet[u"ID_ORDEM_VENDA"_s].toDouble() != OrdemVendaOrigem) {
            janela_.Mensagem(u"Este Pallet não pertence a Ordem de Venda Origem !"_s);
            return;
        }
        // Stored in the member because TransferePallet takes the pallet from there and not from a
        // parameter.
        numero_pallet = inteiro(pallet[u"ID_PALLET"_s].toDouble());
        caixasPallet = int(pallet[u"QUANTIDADE_CAIXAS"_s].toDouble());
    } else {
        const rtl::Variant ordem = lote[u"ID_ORDEM_VENDA"_s];
        if (ordem.isNullOrEmpty() || ordem.toDouble() == 0) {
            janela_.Mensagem(u"Esta caixa não pertence a nenhuma Ordem de Venda !"_s);
            return;
        }
        if (ordem.toDouble() != OrdemVendaOrigem) {
            janela_.Mensagem(u"Esta caixa não pertence a Ordem de Venda Origem !"_s);
            return;
        }
    }
    // EXPEDIDO may come as null, which means not shipped, so it is tested before the conversion.
    // The statement already turns a null CANCELADO into 0.
    if (!lote[u"EXPEDIDO"_s].isNullOrEmpty() && lote[u"EXPEDIDO"_s].toDouble() == 1) {
        janela_.Mensagem(u"Esta caixa está expedida no sistema !"_s);
        return;
    }
    if (lote[u"CANCELADO"_s].toDouble() == 1) {
        janela_.Mensagem(u"Esta caixa está cancelada no sistema !"_s);
        return;
    }
    // A box on a pallet cannot go alone: the user either moves the whole pallet or nothing, and
    // the return keeps a "no" from reaching the move of a single box.
    if (emPallet) {
        if (janela_.Pergunta(u"Esta caixa pertence a um pallet que possui "_s + QString::number(caixasPallet) +
                             u" caixas."_s + u"\r"_s + u"Somente será possível transferir todas as caixas do pallet."_s +
                             u"\r"_s + u"Deseja transferir todas as caixas?"_s))
            TransferePallet(caixasPallet);
        return;
    }
    TransfereCaixa(lote[u"ID_LOTE_ENTRADA"_s]);
}

void LeituraEtiquetas::LePallet()
{
    // Takes up to 14 characters after the "P". A shorter barcode gives what it has, and the
    // conversion below decides whether that is a number.
    numero_pallet = DadosEntrada.mid(1, 14);
    bool ok = false;
    const qint64 id = numero_pallet.trimmed().toLongLong(&ok);
    // Characters after "P" that are no number name no pallet.
    const Linha pallet = ok ? primeira(base_, u"Q_BuscaPallet"_s, {{u"id_pallet"_s, double(id)}}) : Linha{};
    if (!pallet.existe) {
        janela_.Mensagem(u"Pallet não encontrado !"_s);
        return;
    }
    // Replaces the text read with the plain number, without leading zeros: "00000000001234"
    // becomes "1234".
    numero_pallet = QString::number(id);
    const QString codPallet = pallet[u"CODIGO_PRODUTO"_s].toString();
    // An empty code on the pallet would convert to 0 and could match a blank product on screen, so
    // it is refused separately.
    if (codPallet.toDouble() != produto.trimmed().toDouble() || codPallet.isEmpty()) {
        janela_.Mensagem(u"O Produto informado não pertence ao Pallet Lido!"_s);
        return;
    }
    if (pallet[u"ID_ORDEM_VENDA"_s].isNullOrEmpty() || pallet[u"ID_ORDEM_VENDA"_s].toDouble() != OrdemVendaOrigem) {
        janela_.Mensagem(u"Este Pallet não pertence a Ordem de Venda Origem !"_s);
        return;
    }
    // Situation 'E' means the pallet is closed, and it is refused before the user is asked
    // anything.
    if (pallet[u"SITUACAO"_s].toString() == u"E"_s) {
        janela_.Mensagem(u"Pallet encerrado! "_s);
        return;
    }
    // The count from the query goes into the question and, after a "yes", into the window's
    // running total.
    const int caixas = int(pallet[u"QUANTIDADE_CAIXAS"_s].toDouble());
    if (janela_.Pergunta(u"Este Pallet possui: "_s + QString::number(caixas) + u" caixas. "_s + u"\r"_s +
                         u"Deseja transferir todas as caixas deste pallet?"_s))
        TransferePallet(caixas);
}

void LeituraEtiquetas::TransfereCaixa(const rtl::Variant& idLoteEntrada)
{
    // A failure ends in a message and does not leave this method, so the reader can go on with the
    // next barcode.
    try {
        executa(base_, u"TransfereCaixa"_s,
                {{u"id_ordem_venda"_s, OrdemVendaDestino}, {u"id_lote_entrada"_s, idLoteEntrada}});
    } catch (const std::exception&) {
        janela_.Mensagem(u"Erro na transferência da caixa para a nova ordem de venda !"_s);
        return;
    }
    // Reached after a successful update only, so a box that failed is not counted.
    janela_.AcumulaCaixas(1);
}

void LeituraEtiquetas::TransferePallet(int quantidadeCaixas)
{
    // The pallet and its boxes move together or not at all.
    try {
        // The guard lives inside the try block: on an error it is destroyed before the handler
        // runs, without commit() having been called.
        db::SavepointGuard unidade(base_, u"TRANSFERENCIA_PALLET"_s);
        // One list serves both statements because they use the same parameter names. The member
        // must hold a plain number by now, which LeCaixa and LePallet see to.
        const db::BindList params{{u"id_ordem_venda"_s, OrdemVendaDestino},
                                  {u"numero_pallet"_s, numero_pallet.toDouble()}};
        executa(base_, u"TransferePallet.Lotes"_s, params);
        executa(base_, u"TransferePallet.Pallet"_s, params);
        unidade.commit();
    } catch (const std::exception&) {
        janela_.Mensagem(u"Erro na transferência do pallet para a nova ordem de venda !"_s);
        return;
    }
    // Adds the boxes counted when the pallet was looked up, once both updates have gone through.
    janela_.AcumulaCaixas(quantidadeCaixas);
}

}  // namespace ov
