/*
 * Holds the statements and rules behind a container's product lines, certificates, indirect-export
 * entry notes and marks, and works out which controls its window shows or enables. monta() builds
 * the statements; the functions further down run them by name through the consulta helpers or hand
 * their text to a lookup. PadroesNovaLinha lists a new line's defaults, and ChecaLinhaJanela
 * completes and checks a line, leaving the last test to ChecaLinhaContainer. ReparaChavesProdutos
 * gives keys to stored lines that have none. The Regra functions decide from their arguments
 * alone, without the database.
 */
#include "trade/exportorder/regras/ContainerJanela.h"
#include "trade/exportorder/regras/Comum.h"

#include "db/Connection.h"
#include "db/Transaction.h"
#include "rtl/Exception.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

// Being a plain function pointer, it keeps the initializer_list parameter, so the braced lists of
// lines below can be passed as they stand.
constexpr auto* I = &DeclaraInstrucao;

// The totals of a line: q is the ordered quantity while nothing was stuffed,
// else the stuffed net weight ('P') or units.
#define QTD_LINHA                                                                                 \
    "(CASE WHEN cp.quantidade_expedido IS NULL AND cp.peso_expedido IS NULL THEN nvl(cp.quantidade, 0)" \
    " WHEN cp.tipo_unidade = 'P' THEN nvl(cp.peso_expedido, 0) ELSE nvl(cp.quantidade_expedido, 0) END)"

// Expands to several comma-separated literals, each one line of the statement, and ends inside the
// WHERE so that a user can append further "AND" lines. The totals multiply the QTD_LINHA quantity
// by a price and round to 2 decimals: quantity 100, price 2.5 and transfer discount 0.5 give
// valor_total 250 and valor_total_transferencia 200. Product and company are outer joined, so a
// line without either still shows; container and invoice must exist. The order's notes are asked
// for only when the container has an order.
#define COLUNAS_LINHA                                                                                                  \
    "       cp.id_container_produto, cp.id_container, cp.codigo_empresa, cp.sequencia_embarque,",                    \
        "       cp.sequencial_produto, cp.tipo_unidade, cp.quantidade, cp.valor, cp.sequencial_item_pedido,",          \
        "       cp.valor_unitario_fob, cp.valor_frete,",                                                                \
        "       round(cp.quantidade_expedido, 3) quantidade_expedido, round(cp.peso_expedido, 3) peso_expedido,",     \
        "       cp.permite_carregar_producao_dia, cp.desativar_contrato, cp.desativar_tolerancia_expedicao,",        \
        "       cp.valor_desconto_transferencia, cp.descricao_cliente, cp.numero_re, cp.drawback,",                   \
        "       i.id_invoice, i.id_ordem_venda,",                                                                      \
        "       decode(c.sequencial_pedido, null, null, substr(zorpa_ven.notas_pedido(c.sequencial_pedido), 1, 100)) numero_nota,", \
        "       p.codigo_produto, p.descricao descricao_produto,",                                                     \
        "       round(" QTD_LINHA " * nvl(cp.valor, 0), 2) valor_total,",                                             \
        "       round(" QTD_LINHA " * nvl(cp.valor_unitario_fob, 0), 2) valor_total_fob,",                           \
        "       round(" QTD_LINHA " * (nvl(cp.valor, 0) - nvl(cp.valor_desconto_transferencia, 0)), 2) valor_total_transferencia,", \
        "       round(" QTD_LINHA " * (nvl(cp.valor_unitario_fob, 0) - nvl(cp.valor_desconto_transferencia, 0)), 2)",  \
        "         valor_total_fob_transferencia,",                                                                     \
        "       decode(cp.tipo_unidade, 'P', 'Peso', 'Unidade') descricao_tipo_unidade,",                            \
        "       (CASE WHEN EXISTS (SELECT 1 FROM zorpa_ven.criterio_expedicao_container ce",                          \
        "                           WHERE ce.id_container_produto = cp.id_container_produto)",                         \
        "             THEN 'Sim' ELSE 'Não' END) criterios,",                                                            \
        "       e.razao_social razao_social_empresa,",                                                                 \
        "       round(cp.peso_bruto_expedido, 3) peso_bruto_expedido,",                                               \
        "       cp.local_expedicao, decode(cp.local_expedicao, 'L', 'Local', 'Terceiro') descricao_local_expedicao",   \
        "  FROM zorpa_ven.container_produto cp, zorpa_ven.container c, zorpa_ven.invoice i, zorpa_ven.produto p,",     \
        "       zorpa_fis.empresa e",                                                                                  \
        " WHERE c.id_container = cp.id_container",                                                                    \
        "   AND i.id_invoice = c.id_invoice",                                                                         \
        "   AND p.sequencial_produto (+) = cp.sequencial_produto",                                                    \
        "   AND e.codigo_empresa (+) = cp.codigo_empresa",                                                            \
        "   AND cp.id_container = :id_container"

// Builds this area's entries. A name must be unique over all areas, or Catalogo() raises. The
// Modify and Delete statements find their row by an :OLD_ key, the key as it was before the edit.
// Columns the queries join in or compute, such as totals and descriptions, have no place in the
// Insert and Modify lists.
std::vector<Instrucao> monta()
{
    std::vector<Instrucao> v;
    // Before a release every line of the container; after it only those of
    // the sales order the release made.
    v.push_back(I("ContainerJanela.Q_ContainerProduto",
                  {"SELECT /*PROG# 7313*/ x.*,",
                   "       SUM(CASE WHEN x.id_container_produto IS NULL THEN 1 ELSE 0 END) OVER () total_sem_id",
                   "  FROM (SELECT", COLUNAS_LINHA, "   AND c.usuario_liberacao_expedicao is null",
                   "         UNION ALL",
                   "        SELECT", COLUNAS_LINHA, "   AND c.usuario_liberacao_expedicao is not null",
                   "   AND cp.sequencial_pedido = c.sequencial_pedido) x",
                   " ORDER BY x.id_container, x.sequencia_embarque, x.codigo_empresa"}));
    v.push_back(I("ContainerJanela.Upd_ContainerProduto.Insert",
                  {"INSERT INTO /*PROG# 7313*/ ZORPA_VEN.CONTAINER_PRODUTO",
                   "  (ID_CONTAINER_PRODUTO, ID_CONTAINER, SEQUENCIAL_PRODUTO, TIPO_UNIDADE, QUANTIDADE, VALOR,",
                   "   VALOR_UNITARIO_FOB, VALOR_FRETE, QUANTIDADE_EXPEDIDO, PESO_EXPEDIDO, PERMITE_CARREGAR_PRODUCAO_DIA,",
                   "   DESATIVAR_CONTRATO, DESATIVAR_TOLERANCIA_EXPEDICAO, SEQUENCIA_EMBARQUE, CODIGO_EMPRESA,",
                   "   VALOR_DESCONTO_TRANSFERENCIA, PESO_BRUTO_EXPEDIDO, DESCRICAO_CLIENTE, NUMERO_RE, DRAWBACK,",
                   "   LOCAL_EXPEDICAO)",
                   "VALUES (:ID_CONTAINER_PRODUTO, :ID_CONTAINER, :SEQUENCIAL_PRODUTO, :TIPO_UNIDADE, :QUANTIDADE, :VALOR,",
                   "   :VALOR_UNITARIO_FOB, :VALOR_FRETE, :QUANTIDADE_EXPEDIDO, :PESO_EXPEDIDO, :PERMITE_CARREGAR_PRODUCAO_DIA,",
                   "   :DESATIVAR_CONTRATO, :DESATIVAR_TOLERANCIA_EXPEDICAO, :SEQUENCIA_EMBARQUE, :CODIGO_EMPRESA,",
                   "   :VALOR_DESCONTO_TRANSFERENCIA, :PESO_BRUTO_EXPEDIDO, :DESCRICAO_CLIENTE, :NUMERO_RE, :DRAWBACK,",
                   "   :LOCAL_EXPEDICAO)"}));
    // A null SEQUENCIA_EMBARQUE is stored as 1 here, while the insert stores what it is given. The
    // line's own key is not among the columns set.
    v.push_back(I("ContainerJanela.Upd_ContainerProduto.Modify",
                  {"UPDATE /*PROG# 7313*/ ZORPA_VEN.CONTAINER_PRODUTO SET",
                   "   ID_CONTAINER = :ID_CONTAINER, SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO, TIPO_UNIDADE = :TIPO_UNIDADE,",
                   "   QUANTIDADE = :QUANTIDADE, VALOR = :VALOR, VALOR_UNITARIO_FOB = :VALOR_UNITARIO_FOB,",
                   "   VALOR_FRETE = :VALOR_FRETE, QUANTIDADE_EXPEDIDO = :QUANTIDADE_EXPEDIDO, PESO_EXPEDIDO = :PESO_EXPEDIDO,",
                   "   PERMITE_CARREGAR_PRODUCAO_DIA = :PERMITE_CARREGAR_PRODUCAO_DIA, DESATIVAR_CONTRATO = :DESATIVAR_CONTRATO,",
                   "   DESATIVAR_TOLERANCIA_EXPEDICAO = :DESATIVAR_TOLERANCIA_EXPEDICAO,",
                   "   SEQUENCIA_EMBARQUE = NVL(:SEQUENCIA_EMBARQUE, 1), CODIGO_EMPRESA = :CODIGO_EMPRESA,",
                   "   VALOR_DESCONTO_TRANSFERENCIA = :VALOR_DESCONTO_TRANSFERENCIA, PESO_BRUTO_EXPEDIDO = :PESO_BRUTO_EXPEDIDO,",
                   "   DESCRICAO_CLIENTE = :DESCRICAO_CLIENTE, NUMERO_RE = :NUMERO_RE, DRAWBACK = :DRAWBACK,",
                   "   LOCAL_EXPEDICAO = :LOCAL_EXPEDICAO",
                   " WHERE ID_CONTAINER_PRODUTO = :OLD_ID_CONTAINER_PRODUTO"}));
    v.push_back(I("ContainerJanela.Upd_ContainerProduto.Delete",
                  {"DELETE /*PROG# 7313*/ FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = :OLD_ID_CONTAINER_PRODUTO"}));

    // Type 'SA' is shown as 'Sanitário'; another type is shown as its own code.
    v.push_back(I("ContainerJanela.Q_ContainerCertificado",
                  {"SELECT /*PRG# 7312*/ cc.id_container_certificado, cc.id_container, cc.tipo, cc.numero,",
                   "       decode(cc.tipo, 'SA', 'Sanitário', cc.tipo) descricao_tipo",
                   "  FROM zorpa_ven.container_certificado cc",
                   " WHERE cc.id_container = :ID_CONTAINER",
                   " ORDER BY cc.id_container_certificado"}));
    v.push_back(I("ContainerJanela.Upd_ContainerCertificado.Insert",
                  {"INSERT INTO ZORPA_VEN.CONTAINER_CERTIFICADO (ID_CONTAINER_CERTIFICADO, ID_CONTAINER, TIPO, NUMERO)",
                   "VALUES (:ID_CONTAINER_CERTIFICADO, :ID_CONTAINER, :TIPO, :NUMERO)"}));
    v.push_back(I("ContainerJanela.Upd_ContainerCertificado.Modify",
                  {"UPDATE ZORPA_VEN.CONTAINER_CERTIFICADO SET TIPO = :TIPO, NUMERO = :NUMERO",
                   " WHERE ID_CONTAINER_CERTIFICADO = :OLD_ID_CONTAINER_CERTIFICADO"}));
    v.push_back(I("ContainerJanela.Upd_ContainerCertificado.Delete",
                  {"DELETE FROM ZORPA_VEN.CONTAINER_CERTIFICADO WHERE ID_CONTAINER_CERTIFICADO = :OLD_ID_CONTAINER_CERTIFICADO"}));

    // The outer join keeps a link whose entry note is not found; its note columns then come back
    // null.
    v.push_back(I("ContainerJanela.Q_ExportIndireta",
                  {"SELECT /*PRG #7312*/ ei.id_container_export_indireta, ei.id_container, ei.sequencial_nota_entrada,",
                   "       n.especie, n.serie, n.nota_entrada, n.data_entrada",
                   "  FROM zorpa_ven.container_export_indireta ei, zorpa_mat.nota_entrada n",
                   " WHERE n.sequencial_nota_entrada (+) = ei.sequencial_nota_entrada",
                   "   AND ei.id_container = :id_container",
                   " ORDER BY ei.id_container_export_indireta"}));
    v.push_back(I("ContainerJanela.Upd_ExportIndireta.Insert",
                  {"INSERT INTO ZORPA_VEN.CONTAINER_EXPORT_INDIRETA (ID_CONTAINER_EXPORT_INDIRETA, ID_CONTAINER,",
                   "  SEQUENCIAL_NOTA_ENTRADA)",
                   "VALUES (:ID_CONTAINER_EXPORT_INDIRETA, :ID_CONTAINER, :SEQUENCIAL_NOTA_ENTRADA)"}));
    v.push_back(I("ContainerJanela.Upd_ExportIndireta.Modify",
                  {"UPDATE ZORPA_VEN.CONTAINER_EXPORT_INDIRETA SET SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
                   " WHERE ID_CONTAINER_EXPORT_INDIRETA = :OLD_ID_CONTAINER_EXPORT_INDIRETA"}));
    v.push_back(I("ContainerJanela.Upd_ExportIndireta.Delete",
                  {"DELETE FROM ZORPA_VEN.CONTAINER_EXPORT_INDIRETA",
                   " WHERE ID_CONTAINER_EXPORT_INDIRETA = :OLD_ID_CONTAINER_EXPORT_INDIRETA"}));
    v.push_back(I("ContainerJanela.ExcluiNotas",
                  {" delete from zorpa_ven.container_export_indireta where id_container = :id_container "}));
    v.push_back(I("ContainerJanela.ContaNotas",
                  {"select count(1) from zorpa_ven.container_export_indireta where id_container = :id_container"}));

    v.push_back(I("ContainerJanela.Q_ShipingMarks",
                  {"SELECT cs.id_container_shiping, cs.id_container, cs.shiping_mark",
                   "  FROM zorpa_ven.container_shiping cs",
                   " WHERE cs.id_container = :id_container",
                   " ORDER BY cs.id_container_shiping"}));
    v.push_back(I("ContainerJanela.updShipingMarks.Insert",
                  {"INSERT INTO ZORPA_VEN.CONTAINER_SHIPING (ID_CONTAINER_SHIPING, ID_CONTAINER, SHIPING_MARK)",
                   "VALUES (:ID_CONTAINER_SHIPING, :ID_CONTAINER, :SHIPING_MARK)"}));
    v.push_back(I("ContainerJanela.updShipingMarks.Modify",
                  {"UPDATE ZORPA_VEN.CONTAINER_SHIPING SET SHIPING_MARK = :SHIPING_MARK",
                   " WHERE ID_CONTAINER_SHIPING = :OLD_ID_CONTAINER_SHIPING"}));
    v.push_back(I("ContainerJanela.updShipingMarks.Delete",
                  {"DELETE FROM ZORPA_VEN.CONTAINER_SHIPING WHERE ID_CONTAINER_SHIPING = :OLD_ID_CONTAINER_SHIPING"}));

    // Inner join: a container without a freight title gives no row at all, not a row of nulls.
    v.push_back(I("ContainerJanela.Q_TituloPagar",
                  {"SELECT /*PRG #7312*/ c.titulo_pagar_frete, t.numero_titulo, t.data_vencimento",
                   "  FROM zorpa_ven.container c, zorpa_fin.titulo_pagar t",
                   " WHERE t.sequencial_titulo_pagar = c.titulo_pagar_frete",
                   "   AND c.id_container = :id_container"}));
    // Outer join, unlike the title query above: a container without an order still gives its row,
    // with both columns null.
    v.push_back(I("ContainerJanela.Q_Consulta_Pedido",
                  {"SELECT /*PRG #7312*/ c.sequencial_pedido, p.situacao",
                   "  FROM zorpa_ven.container c, zorpa_ven.pedido p",
                   " WHERE p.sequencial_pedido (+) = c.sequencial_pedido",
                   "   AND c.id_container = :id_container"}));
    v.push_back(I("ContainerJanela.Q_DescricaoLocal",
                  {"SELECT 'L' codigo, 'Local' descricao FROM dual", "UNION ALL",
                   "SELECT 'A' codigo, 'Armazem' descricao FROM dual"}));

    v.push_back(I("ContainerJanela.EmpresaFaturamento",
                  {"SELECT /*PROG #7313*/ i.codigo_empresa_faturamento",
                   "  FROM zorpa_ven.invoice i, zorpa_ven.container c",
                   " WHERE i.id_invoice = c.id_invoice",
                   "   AND c.id_container = :id_container"}));
    v.push_back(I("ContainerJanela.SequencialProduto",
                  {"select sequencial_produto from zorpa_ven.produto where codigo_produto = :codigo_produto"}));
    v.push_back(I("ContainerJanela.PermiteCarregarProducaoDia",
                  {" Select /*PRG# 7313*/ permite_carregar_producao_dia from zorpa_ven.produto ",
                   "  where sequencial_produto = :sequencial_produto"}));
    // The price check: one statement per column it may compare.
    for (const char* coluna : {"valor_unitario", "valor_unitario_fob"})
        v.push_back(Instrucao{u"ContainerJanela.ValorCampoOVItem."_s + QString::fromLatin1(coluna),
                              {u"select /*PRG #8209*/ 1 from zorpa_ven.ordem_venda_item oi, zorpa_ven.produto p"_s,
                               u" where p.sequencial_produto = oi.sequencial_produto"_s,
                               u"   and oi.id_ordem_venda = :id_ordem_venda"_s,
                               u"   and p.codigo_produto = :codigo_produto"_s,
                               // an empty price matches an empty one
                               u"   and nvl(oi."_s + QString::fromLatin1(coluna) + u", 0) = nvl(:valor, 0)"_s}});

    // Lines without a key: one new key per company, product and stuffing place.
    v.push_back(I("ContainerJanela.LinhasSemChave",
                  {"SELECT DISTINCT cp.codigo_empresa, cp.sequencial_produto, cp.id_container, cp.local_expedicao",
                   "  FROM zorpa_ven.container_produto cp",
                   " WHERE cp.id_container = :id_container",
                   "   AND cp.id_container_produto IS NULL"}));
    // Sequence numbers are not given back on a rollback, so gaps among the keys are normal.
    v.push_back(I("ContainerJanela.NovaChaveProduto", {"SELECT ZORPA_VEN.SQ_CONTAINER_PRODUTO.NEXTVAL NOVO_ID FROM DUAL"}));
    // The nvl pairs let a group with nulls find its own rows, since null = null is not true in
    // SQL. A line without a stuffing place is compared as ' ' = ' ' and gets its key; with a plain
    // equality it would stay keyless. The IS NULL test keeps lines that already have a key
    // untouched.
    v.push_back(I("ContainerJanela.DaChaveLinhas",
                  {"UPDATE zorpa_ven.container_produto SET id_container_produto = :novo_id",
                   " WHERE id_container = :id_container",
                   "   AND id_container_produto IS NULL",
                   "   AND nvl(codigo_empresa, -1) = nvl(:codigo_empresa, -1)",
                   "   AND nvl(sequencial_produto, -1) = nvl(:sequencial_produto, -1)",
                   "   AND nvl(local_expedicao, ' ') = nvl(:local_expedicao, ' ')"}));
    // The criterios column of the product query looks criteria up by id_container_produto, so they
    // need the line's new key to be found.
    v.push_back(I("ContainerJanela.DaChaveCriterios",
                  {"UPDATE zorpa_ven.criterio_expedicao_container SET id_container_produto = :novo_id",
                   " WHERE id_container = :id_container",
                   "   AND sequencial_produto = :sequencial_produto",
                   "   AND codigo_empresa = :codigo_empresa"}));

    v.push_back(I("ContainerJanela.PesquisaArmazem",
                  {"select /*PRG# 7312*/ t.id_armazem_exportacao \"Código\", t.Nome \"Armazem Exportação\" from "
                   "zorpa_ven.armazem_exportacao t"}));
    // The view gives no column to the list; the join only limits it to carriers whose entity the
    // view holds. The supplier lookup does the same.
    v.push_back(I("ContainerJanela.PesquisaTransportadora",
                  {"SELECT /*PRG# 7312*/ t.sequencial_transportadora \"Transportadora\", t.razao_social \"Razão Social\" "
                   "FROM zorpa_ven.transportadora t, zorpa_ven.v_entidade e where t.id_entidade = e.id_entidade "}));
    v.push_back(I("ContainerJanela.PesquisaFornecedor",
                  {"SELECT /*PRG# 7312*/ f.codigo_fornecedor \"Fornecedor\", f.razao_social \"Razão Social\" "
                   "FROM zorpa_mat.fornecedor f, zorpa_ven.v_entidade e where f.id_entidade = e.id_entidade "}));
    // Notes already linked to this container are left out, but one linked to another container is
    // still offered. The two parameters are replaced as text by SqlPesquisaNotaEntrada, not bound,
    // so a parameter added here needs its replacement there.
    v.push_back(I("ContainerJanela.PesquisaNotaEntrada",
                  {"SELECT N.ESPECIE \"Espécie\", N.SERIE \"Série\", N.NOTA_ENTRADA \"Documento\",",
                   "       N.DATA_ENTRADA \"Data Entrada\", N.SEQUENCIAL_NOTA_ENTRADA \"Chave\"",
                   "  FROM ZORPA_MAT.NOTA_ENTRADA N, ZORPA_FIS.MODELO_DOCUMENTO_EFD M",
                   " WHERE M.ID_MODELO_DOCUMENTO_EFD = N.ID_MODELO_DOCUMENTO_EFD",
                   "   AND M.CODIGO = '55'",
                   "   AND N.SITUACAO = 'F'",
                   "   AND NOT EXISTS (SELECT 1 FROM ZORPA_VEN.CONTAINER_EXPORT_INDIRETA EI",
                   "                    WHERE EI.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA",
                   "                      AND EI.ID_CONTAINER = :id_container)",
                   "   AND N.CODIGO_FORNECEDOR = :codigo_fornecedor",
                   "   AND ZORPA.PERMISSAO_EMPRESA(N.CODIGO_EMPRESA) = 1",
                   " ORDER BY N.DATA_ENTRADA DESC"}));
    return v;
}

using namespace consulta;

// A key as it goes into a lookup's text: digits only.
QString chave(double v)
{
    // Rounded to a whole number first because QString::number on a double keeps six significant
    // digits: 1234567 would come out as "1.23457e+06" instead of "1234567".
    return QString::number(std::llround(v));
}

// The statement text with the numbered parameter replaced by a number.
QString comChave(QString texto, const QString& parametro, double valor)
{
    // Works on its own copy, so the catalogue's text stays as it is. Each occurrence is replaced
    // whatever its case, and a longer name that starts the same is hit too: replacing
    // :id_container would also damage :id_container_produto. Check for such names before using it
    // on another statement.
    return texto.replace(parametro, chave(valor), Qt::CaseInsensitive);
}

}  // namespace

const std::vector<Instrucao>& CatalogoContainerJanela()
{
    static const std::vector<Instrucao> c = monta();
    return c;
}

const QString kAdvertenciaLinha = u".:: Advertência ::."_s;
const QString kValorUnitarioNaoPertence = u"Valor Unitário de Venda digitado não pertence ao produto desta Ordem de Venda."_s;
const QString kValorFobNaoPertence = u"Valor FOB Unitário de Venda digitado não pertence ao produto desta Ordem de Venda."_s;
const QString kShipingVazio = u"Informe o Shiping! "_s;
const QString kFornecedorNaoInformado = u"Fornecedor não informado! Por favor, verifique! "_s;
const QString kExportacaoIndiretaSemNota =
    u"Este Container está marcado como Exportação Indireta e não foi informado nenhuma Nota de Entrada! Por favor, verifique!"_s;
const QString kConfirmaExcluirNotas =
    u"As notas de entrada referenciadas deste container serão excluídas. Deseja continuar?"_s;

// ---------------------------------------------------------------- key repair

int ReparaChavesProdutos(db::Database& base, double idContainer)
{
    // No COMMIT of its own: a short transaction when none is open, else the
    // open one, whose owner commits or rolls back all of it.
    db::TransactionGuard transacao(base);
    // The groups are read in full before the updates start. One group is one company, product and
    // stuffing place: with two keyless lines of company 1, product 50, place L, and a third of the
    // same company and product at place A, there are two groups, two new keys and a result of 2.
    // The result counts groups, not lines.
    const auto grupos = linhas(base, "ContainerJanela.LinhasSemChave", {B("id_container", idContainer)});
    int dadas = 0;
    for (const auto& g : grupos) {
        const rtl::Variant novo = primeiro(base, "ContainerJanela.NovaChaveProduto", {});
        // g follows the column order of LinhasSemChave; g[2] is the container, already held in
        // idContainer.
        executa(base, "ContainerJanela.DaChaveLinhas",
                {B("novo_id", novo), B("id_container", idContainer), B("codigo_empresa", g[0]),
                 B("sequencial_produto", g[1]), B("local_expedicao", g[3])});
        executa(base, "ContainerJanela.DaChaveCriterios",
                {B("novo_id", novo), B("id_container", idContainer), B("sequencial_produto", g[1]),
                 B("codigo_empresa", g[0])});
        ++dadas;
    }
    transacao.commit();
    return dadas;
}

// ---------------------------------------------------------------- product lines

QString SqlProdutosContainer()
{
    return Sql(u"ContainerJanela.Q_ContainerProduto"_s).texto();
}

// Gives the defaults as pairs of field name and value and writes nothing to the database. The
// company is the one that invoices the container's invoice, and the sequence is suggested for that
// company, so both are left out when the container or its invoice is not found.
std::vector<PadraoContainer> PadroesNovaLinha(db::Database& base, double idContainerProduto, double idContainer,
                                              const rtl::Variant& idOrdemVenda, const rtl::Variant& idInvoice,
                                              const rtl::Variant& calculoFaturamento)
{
    // TIPO_UNIDADE and DESCRICAO_TIPO_UNIDADE must agree, because ChecaLinhaJanela derives the
    // code from the description again. PERMITE_CARREGAR_PRODUCAO_DIA starts at 1 only for
    // METODO_J, and ChecaLinhaJanela replaces it with the product's own value when a new line is
    // checked.
    std::vector<PadraoContainer> p{
        {u"ID_CONTAINER_PRODUTO"_s, rtl::Variant(idContainerProduto)},
        {u"ID_CONTAINER"_s, rtl::Variant(idContainer)},
        {u"ID_ORDEM_VENDA"_s, idOrdemVenda},
        {u"ID_INVOICE"_s, idInvoice},
        {u"QUANTIDADE"_s, rtl::Variant(0)},
        {u"VALOR"_s, rtl::Variant(0)},
        {u"VALOR_DESCONTO_TRANSFERENCIA"_s, rtl::Variant(0)},
        {u"DESATIVAR_CONTRATO"_s, rtl::Variant(0)},
        {u"DESATIVAR_TOLERANCIA_EXPEDICAO"_s, rtl::Variant(0)},
        {u"TIPO_UNIDADE"_s, rtl::Variant(u"P"_s)},
        {u"DESCRICAO_TIPO_UNIDADE"_s, rtl::Variant(u"Peso"_s)},
        {u"PERMITE_CARREGAR_PRODUCAO_DIA"_s, rtl::Variant(calculoFaturamento.toString() == u"METODO_J"_s ? 1 : 0)},
    };
    // The rows are read, not just the first value, to tell a missing invoice from one with a null
    // company: the second still adds both fields.
    const auto r = linhas(base, "ContainerJanela.EmpresaFaturamento", {B("id_container", idContainer)});
    if (!r.empty()) {
        p.push_back({u"CODIGO_EMPRESA"_s, r[0][0]});
        p.push_back({u"SEQUENCIA_EMBARQUE"_s, SugereSequenciaEmpresa(base, idContainer, r[0][0])});
    }
    p.push_back({u"LOCAL_EXPEDICAO"_s, rtl::Variant(u"L"_s)});
    return p;
}

// An empty result means the line keeps its sequence. A new line gets a suggestion each time; an
// edited one only when its company changed, compared as numbers with blank as 0. Changing company
// 3 to 5 asks for a sequence, while "3" against 3 does not.
std::optional<rtl::Variant> PropoeSequencia(db::Database& base, const LinhaJanela& l)
{
    const bool empresaMudou = !l.inserindo && numero(l.codigoEmpresa) != numero(l.codigoEmpresaAnterior);
    if (!l.inserindo && !empresaMudou) return std::nullopt;
    return SugereSequenciaEmpresa(base, numero(l.idContainer), l.codigoEmpresa);
}

// Fills in the line and returns the first refusal met, in this order: company, sequence, product
// in the order, prices, and last the containers' own check. The line is changed as the checks go
// on, so after a refusal it may already hold a new product key, total, unit type or sequence. The
// key is read again from the typed code, which replaces whatever key the line held.
Recusa ChecaLinhaJanela(db::Database& base, LinhaJanela& l, const ParametrosLinha& p)
{
    l.sequencialProduto =
        primeiro(base, "ContainerJanela.SequencialProduto", {B("codigo_produto", l.codigoProduto.toString())});
    const double q = QuantidadeTotalLinha(l.tipoUnidade, l.quantidade, l.quantidadeExpedido, l.pesoExpedido);
    l.valorTotal = rtl::Variant(q * numero(l.valor));
    // A description other than "Peso", even an empty one, makes the line count in units.
    l.tipoUnidade = l.descricaoTipoUnidade == u"Peso"_s ? u"P"_s : u"U"_s;
    if (vazio(l.codigoEmpresa) ||
        primeiro(base, "Container.EmpresaExiste", {B("codigo_empresa", l.codigoEmpresa)}).isNullOrEmpty())
        return {u"Informe uma empresa válida !"_s, false};
    // Must come before the blank test below: with transfer type "I" a new line without a sequence
    // receives the suggested one here and is not refused for lacking it. For a new line the
    // suggestion also replaces a sequence already filled in.
    if (p.tipoTransferencia == u"I"_s)
        if (const auto s = PropoeSequencia(base, l)) l.sequenciaEmbarque = *s;
    if (vazio(l.sequenciaEmbarque)) return {u"Informe uma sequência de produção válida !"_s, false};
    if (primeiro(base, "Container.ProdutoNaOrdem",
                 {B("id_ordem_venda", l.idOrdemVenda), B("sequencial_produto", l.sequencialProduto)})
            .isNullOrEmpty())
        return {u"Produto inexistente nesta ordem de venda !"_s, true};
    // Only when the parameter is 0 must both prices match the sales order's items; another value
    // lets the line carry its own prices. The sale price is tested first, so its message wins when
    // both differ.
    if (p.permiteAlterarVlrContainer == 0) {
        const double idOV = numero(l.idOrdemVenda);
        const QString codigo = l.codigoProduto.toString();
        if (!ValorCampoOVItem(base, codigo, u"valor_unitario"_s, l.valor, idOV)) return {kValorUnitarioNaoPertence, false};
        if (!ValorCampoOVItem(base, codigo, u"valor_unitario_fob"_s, l.valorUnitarioFob, idOV))
            return {kValorFobNaoPertence, false};
    }
    // An edited line keeps the value it has; only a new one takes the product's.
    if (l.inserindo)
        l.permiteCarregarProducaoDia =
            primeiro(base, "ContainerJanela.PermiteCarregarProducaoDia", {B("sequencial_produto", l.sequencialProduto)});
    // The same sequence held by another company of the container (the message is the containers' own).
    LinhaContainer c;
    // Copied at the end because the sequence and the product key may have been set above; an
    // earlier copy would test the old ones. Fields not listed here keep their defaults.
    c.idContainerProduto = l.idContainerProduto;
    c.idContainer = l.idContainer;
    c.idOrdemVenda = l.idOrdemVenda;
    c.codigoEmpresa = l.codigoEmpresa;
    c.sequenciaEmbarque = l.sequenciaEmbarque;
    c.sequencialProduto = l.sequencialProduto;
    return ChecaLinhaContainer(base, c);
}

// True when at least one item of the order has this product code and this value in the column. If
// the order holds the product at 2.10 and at 2.35, a line at 2.35 passes and one at 2.20 does not.
// A null price compares as 0 on both sides, so a blank also matches an item priced 0.
bool ValorCampoOVItem(db::Database& base, const QString& codProduto, const QString& campo, const rtl::Variant& valor,
                      double idOV)
{
    const QString coluna = campo.trimmed().toLower();
    // The column is part of the statement: only the two the checks name.
    if (coluna != u"valor_unitario"_s && coluna != u"valor_unitario_fob"_s)
        throw rtl::Exception(u"Coluna \"%1\" não pode ser comparada com os itens da ordem de venda."_s.arg(campo));
    // Must give the same name monta() declares for the column. A column accepted above but not
    // declared there would make Sql() raise.
    const QByteArray nome = (u"ContainerJanela.ValorCampoOVItem."_s + coluna).toLatin1();
    return !primeiro(base, nome.constData(),
                     {B("id_ordem_venda", idOV), B("codigo_produto", codProduto),
                      B("valor", valor.isNullOrEmpty() ? rtl::Variant::null() : rtl::Variant(valor.toDouble()))})
                .isNullOrEmpty();
}

// ---------------------------------------------------------------- state of the window

BotoesProdutos RegraBotoesProdutos(const rtl::Variant& numeroNota, const rtl::Variant& notaSaida,
                                   const rtl::Variant& sequencialPedido)
{
    // An issued note blocks adding and deleting lines but still lets them be changed; a sales
    // order on the container blocks all three. With note 123 and no order, only altera is true.
    BotoesProdutos b;
    const bool semNota = vazio(numeroNota) && vazio(notaSaida);
    const bool liberado = !vazio(sequencialPedido);
    b.adiciona = semNota && !liberado;
    b.exclui = semNota && !liberado;
    b.altera = !liberado;
    return b;
}

// Choice 0 is local stuffing, 1 the warehouse and 2 both; the warehouse control is turned on for 1
// and 2 alone. With another value, such as no choice made, no description is set and the note
// decides whether the quantity shows.
ControlesEstufagem RegraEstufagem(int escolha, const rtl::Variant& numeroNota)
{
    ControlesEstufagem c;
    switch (escolha) {
    case 0:
        c.descricao = u"Local"_s;
        c.quantidadeVisivel = true;
        break;
    case 1:
        c.armazem = true;
        c.descricao = u"Armazem"_s;
        c.quantidadeVisivel = false;
        break;
    case 2:
        c.armazem = true;
        c.descricao = u"Ambos"_s;
        c.quantidadeVisivel = false;
        break;
    default:
        // A note number of "0" counts as no note here, and surrounding blanks are ignored.
        c.quantidadeVisivel = !vazio(numeroNota) && numeroNota.toString().trimmed() != u"0"_s;
        break;
    }
    // Depends on the description's text, so rewording "Ambos" above without changing it here would
    // hide the control for choice 2.
    c.expedirVisivel = c.descricao == u"Ambos"_s;
    return c;
}

// An order in situation "F" locks the choice of exchange. The values open only for "N" with a
// release date and an order not in "F"; otherwise they keep the structure's default. The rate's
// date is open for "N" while there is no release date, even in "F", and after the release only
// until "F". So "N", released and "F" closes all that is set here, while "N", unreleased and "F"
// leaves the date open.
ControlesCambio RegraCambio(const QString& cambio, const rtl::Variant& dataLiberacao, const QString& situacaoPedido)
{
    ControlesCambio c;
    const bool faturado = situacaoPedido == u"F"_s;
    c.radio = !faturado;
    if (cambio == u"N"_s && !vazio(dataLiberacao)) c.valores = !faturado;
    c.dataTaxa = cambio == u"N"_s && (vazio(dataLiberacao) || !faturado);
    return c;
}

// An unknown or empty transport mode falls back to the general caption.
QString LegendaFreteCompanhia(const QString& modoTransporte)
{
    if (modoTransporte == u"M"_s) return u"Frete Marítimo"_s;
    if (modoTransporte == u"A"_s) return u"Frete Aéreo"_s;
    if (modoTransporte == u"R"_s) return u"Frete Terrestre"_s;
    return u"Frete Companhia"_s;
}

// ---------------------------------------------------------------- lookups

QString SqlPesquisaArmazemJanela()
{
    return Sql(u"ContainerJanela.PesquisaArmazem"_s).texto();
}

QString SqlPesquisaTransportadoraJanela()
{
    return Sql(u"ContainerJanela.PesquisaTransportadora"_s).texto();
}

QString SqlPesquisaFornecedorJanela()
{
    return Sql(u"ContainerJanela.PesquisaFornecedor"_s).texto();
}

QString SqlPesquisaNotaEntrada(double codigoFornecedor, double idContainer)
{
    // The lookup dialog takes a text: only the two numeric keys go into it.
    QString t = Sql(u"ContainerJanela.PesquisaNotaEntrada"_s).texto();
    // The order of the two replacements does not matter, as neither name is the beginning of the
    // other.
    t = comChave(t, u":id_container"_s, idContainer);
    return comChave(t, u":codigo_fornecedor"_s, codigoFornecedor);
}

// Returns a message, or empty text when there is nothing to object to. A blank name counts as no
// carrier chosen, so the key is then not looked at even if it still holds a number.
QString ChecaTransportadoraJanela(db::Database& base, const rtl::Variant& sequencialTransportadora,
                                  const QString& razaoSocial)
{
    if (razaoSocial.trimmed().isEmpty()) return {};
    return ChecaTransportadoraAtiva(base, sequencialTransportadora);
}

// Follows the carrier's rule: with a blank name the supplier code is not checked.
QString ChecaFornecedorJanela(db::Database& base, const rtl::Variant& codigoFornecedor, const QString& razaoSocial)
{
    if (razaoSocial.trimmed().isEmpty()) return {};
    return ChecaFornecedorAtivo(base, codigoFornecedor);
}

// Deletes all the container's note links at once; the question in kConfirmaExcluirNotas is not
// asked here, so it belongs before this call.
void ExcluiNotasExportacaoIndireta(db::Database& base, double idContainer)
{
    executa(base, "ContainerJanela.ExcluiNotas", {B("id_container", idContainer)});
}

// A count gives one row even when nothing matches, so a container without notes, or an unknown
// one, returns 0.
int NotasExportacaoIndireta(db::Database& base, double idContainer)
{
    return int(numero(primeiro(base, "ContainerJanela.ContaNotas", {B("id_container", idContainer)})));
}

}  // namespace ov
