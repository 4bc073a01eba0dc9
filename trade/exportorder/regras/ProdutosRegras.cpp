/*
 * Holds the SQL statements behind an export order's items, counter-marks, attachments and
 * documents, together with the checks and file steps that run them. The functions name a
 * statement, bind its values and read most results by column position, so a statement's name, bind
 * names and column order form a contract with the code further down. The checks on items,
 * counter-marks and document models only read the database and hand back an outcome. Label content
 * travels apart from an item's other columns, so the functions that write it need the item row to
 * exist first. Copying items passes the chosen ids through a database table before it calls the
 * package procedure.
 */
#include "trade/exportorder/regras/ProdutosRegras.h"
#include "trade/exportorder/regras/Comum.h"

#include "db/Connection.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace ov {

using namespace consulta;

namespace {

// A short alias that keeps the catalogue readable: each entry below passes a statement name and
// its lines of SQL.
constexpr auto* I = &DeclaraInstrucao;

// The item columns the update object writes (all but the label file itself).
const char* const kColunasItem =
    "ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, TIPO_UNIDADE, QUANTIDADE, VALOR_UNITARIO, "
    "VALOR_UNITARIO_FOB, VALOR_FRETE, RESUMIDO, NOME, EMBALAGEM_PRIMARIA, EMBALAGEM_SECUNDARIA, ETIQUETA_INTERNA, "
    "ETIQUETA_EXTERNA, TESTEIRA, QUANTIDADE_PECAS, TARA, VALIDADE, PADRAO_LIMPEZA, PREVISAO_INICIO_PRODUCAO, "
    "PREVISAO_EMBARQUE, NOME_ARQUIVO_ETIQUETA, LAYOUT_TESTEIRA, LAYOUT_INTERNA, PESO_PADRAO, DESCRICAO_PRODUTO, "
    "ID_IMAGEM_ETIQUETA, ID_FICHA_TECNICA, SIF_DIPOA";

// Splits the literal at its commas and trims each piece, because the names are separated by a
// comma and a space. The order of the literal is kept, which is what lets the insert pair each
// column with its value.
QStringList colunasItem()
{
    QStringList c;
    for (const QString& s : QString::fromLatin1(kColunasItem).split(u',')) c << s.trimmed();
    return c;
}

// Builds the insert from the shared column list, using each column's own name as its bind: TARA
// becomes :TARA. The column list and the value list come from the same sequence, so they match
// position by position. A column added to kColunasItem therefore reaches the insert and the update
// together, and the item record must then supply a value under that name.
Instrucao insercaoItem()
{
    const QStringList c = colunasItem();
    QStringList v;
    for (const QString& s : c) v << u":"_s + s;
    Instrucao i;
    i.nome = u"Upd_ProdutoInsert"_s;
    i.linhas << u"INSERT /*PRG #7313*/ INTO ZORPA_VEN.ORDEM_VENDA_ITEM"_s << u"  ("_s + c.join(u", "_s) + u")"_s
             << u"VALUES"_s << u"  ("_s + v.join(u", "_s) + u")"_s;
    return i;
}

// Builds the update from the same column list, as "TARA = :TARA" and so on. The key is among the
// columns written, so the row is found through the separate bind OLD_ID_ORDEM_VENDA_ITEM, which
// stands for the key before the edit. The label content is not in the list, so saving an item
// leaves a stored label file untouched.
Instrucao alteracaoItem()
{
    QStringList s;
    for (const QString& c : colunasItem()) s << c + u" = :"_s + c;
    Instrucao i;
    i.nome = u"Upd_ProdutoModify"_s;
    i.linhas << u"UPDATE /*PRG #7313*/ ZORPA_VEN.ORDEM_VENDA_ITEM SET"_s << u"  "_s + s.join(u", "_s)
             << u"WHERE ID_ORDEM_VENDA_ITEM = :OLD_ID_ORDEM_VENDA_ITEM"_s;
    return i;
}

}  // namespace

// Returns the statements grouped by the screen area they serve. In Q_ProdutoAba the advance is a
// figure of the whole order repeated on each row: items of 10 x 5.00 and 20 x 2.50 total 100.00,
// and with a 30 percent advance each row shows 30.00. Its payment condition comes through outer
// joins, so an order without one still lists its items, with a null advance.
const std::vector<Instrucao>& CatalogoProdutos()
{
    // The lambda runs once, on the first call, and the language makes that initialisation
    // thread-safe. Later calls return a reference to the same vector, which lives until the
    // program ends.
    static const std::vector<Instrucao> c = [] {
        std::vector<Instrucao> v;
        // ---- products tab
        v.push_back(I("Q_ProdutoAba",
                      {"SELECT X.*,",
                       "       ROUND((SELECT SUM(T.QUANTIDADE * T.VALOR_UNITARIO) FROM ZORPA_VEN.ORDEM_VENDA_ITEM T",
                       "               WHERE T.ID_ORDEM_VENDA = :id_ordem_venda) * X.PERCENTUAL_ADIANTAMENTO / 100, 2) TOTAL_ADIANTAMENTO",
                       "  FROM (SELECT /*PRG #7313*/ I.ID_ORDEM_VENDA_ITEM, I.ID_ORDEM_VENDA, I.SEQUENCIAL_PRODUTO, I.TIPO_UNIDADE,",
                       "               I.QUANTIDADE, I.VALOR_UNITARIO, I.VALOR_UNITARIO_FOB, I.VALOR_FRETE, I.RESUMIDO, I.NOME,",
                       "               I.EMBALAGEM_PRIMARIA, I.EMBALAGEM_SECUNDARIA, I.ETIQUETA_INTERNA, I.ETIQUETA_EXTERNA, I.TESTEIRA,",
                       "               I.QUANTIDADE_PECAS, I.TARA, I.VALIDADE, I.PADRAO_LIMPEZA, I.PREVISAO_INICIO_PRODUCAO,",
                       "               I.PREVISAO_EMBARQUE, I.NOME_ARQUIVO_ETIQUETA, I.LAYOUT_TESTEIRA, I.LAYOUT_INTERNA, I.PESO_PADRAO,",
                       "               SUBSTR(I.DESCRICAO_PRODUTO, 1, 80) DESCRICAO_PRODUTO, I.ID_IMAGEM_ETIQUETA, I.ID_FICHA_TECNICA,",
                       "               I.SIF_DIPOA, P.CODIGO_PRODUTO, P.DESCRICAO DESC_PRODUTO,",
                       "               LT.DESCRICAO DESCRICAO_LAYOUT_TESTEIRA, LI.DESCRICAO DESCRICAO_LAYOUT_INTERNA,",
                       "               I.QUANTIDADE * I.VALOR_UNITARIO VALOR_TOTAL,",
                       "               DECODE(I.TIPO_UNIDADE, 'P', 'Peso', 'Unidade') DESCRICAO_TIPO_UNIDADE,",
                       "               NVL(I.NOME_ARQUIVO_ETIQUETA, '<nenhum>') ARQUIVO, IE.DESCRICAO DESC_IMAGEM_ETIQUETA,",
                       "               FT.CODIGO_FICHA_TECNICA, FT.DESCRICAO DESC_FICHA_TECNICA, FP.PERCENTUAL_ADIANTAMENTO",
                       "          FROM ZORPA_VEN.ORDEM_VENDA_ITEM I",
                       "          JOIN ZORPA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                       "          LEFT JOIN ZORPA_VEN.LAYOUT_EXP LT ON LT.ID_LAYOUT_EXP = I.LAYOUT_TESTEIRA",
                       "          LEFT JOIN ZORPA_VEN.LAYOUT_EXP LI ON LI.ID_LAYOUT_EXP = I.LAYOUT_INTERNA",
                       "          LEFT JOIN ZORPA_VEN.IMAGEM_ETIQUETA IE ON IE.ID_IMAGEM_ETIQUETA = I.ID_IMAGEM_ETIQUETA",
                       "          LEFT JOIN ZORPA_PCP.FICHA_TECNICA FT ON FT.ID_FICHA_TECNICA = I.ID_FICHA_TECNICA",
                       "          LEFT JOIN ZORPA_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA",
                       "          LEFT JOIN ZORPA_VEN.FORMA_PAGAMENTO_EXPORTACAO FP",
                       "                 ON FP.ID_FORMA_PAGAMENTO_EXPORTACAO = O.ID_FORMA_PAGAMENTO_EXPORTACAO",
                       "         WHERE I.ID_ORDEM_VENDA = :id_ordem_venda) X",
                       " ORDER BY X.CODIGO_PRODUTO"}));
        // These two are generated rather than written out, so that insert and update cannot drift
        // apart in their columns.
        v.push_back(insercaoItem());
        v.push_back(alteracaoItem());
        v.push_back(I("Upd_ProdutoDelete",
                      {"DELETE /*PRG #7313*/ FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA_ITEM = :OLD_ID_ORDEM_VENDA_ITEM"}));
        // Writes the content alone. The file's name is an ordinary item column and is saved with
        // the item.
        v.push_back(I("AtualizaArquivoEtiqueta", {"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM ", "SET ARQUIVO_ETIQUETA = :ARQUIVO",
                                                 "WHERE ID_ORDEM_VENDA_ITEM = :ID_ORDEM_VENDA_ITEM"}));
        // Clears content and name in one statement, so no name remains for content that is gone.
        // With the name null, Q_ProdutoAba shows '<nenhum>' in its ARQUIVO column.
        v.push_back(I("ExcluiArquivoEtiqueta",
                      {"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET ARQUIVO_ETIQUETA = NULL, NOME_ARQUIVO_ETIQUETA = NULL",
                       " WHERE ID_ORDEM_VENDA_ITEM = :ID_ORDEM_VENDA_ITEM"}));
        // Two fixed rows that need no table. The codes and texts have to agree with the DECODE in
        // Q_ProdutoAba and with DescricaoTipoUnidade, since all three describe the same
        // TIPO_UNIDADE.
        v.push_back(I("Q_LookupProduto", {"SELECT 'U' TIPO_UNIDADE, 'Unidade' DESCRICAO_TIPO_UNIDADE FROM DUAL",
                                          "UNION ALL", "SELECT 'P' TIPO_UNIDADE, 'Peso' DESCRICAO_TIPO_UNIDADE FROM DUAL"}));
        // Zero works as "any" for both binds: order 0 searches every order and product 0 every
        // product. Null does not, because a comparison with null is never true in SQL, so the
        // statement would return no rows. The grouping gives one row per distinct combination of
        // FOB value, freight and unit value; two rows mean the matching items do not share one
        // price.
        v.push_back(I("Q_LocalizaProduto",
                      {"SELECT I.VALOR_UNITARIO_FOB, I.VALOR_FRETE, I.VALOR_UNITARIO, COUNT(1) QTDE",
                       "  FROM ZORPA_VEN.ORDEM_VENDA_ITEM I",
                       " WHERE (I.ID_ORDEM_VENDA = :id_ordem_venda OR :id_ordem_venda = 0)",
                       "   AND (I.SEQUENCIAL_PRODUTO = :sequencial_produto OR :sequencial_produto = 0)",
                       " GROUP BY I.VALOR_UNITARIO_FOB, I.VALOR_FRETE, I.VALOR_UNITARIO"}));
        v.push_back(I("Q_VerificaProduto",
                      {"SELECT COUNT(1) QTDE FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = :ID_CONTAINER"}));
        v.push_back(I("PesquisaProduto", {"SELECT /*PRG# 7313*/ CODIGO_PRODUTO \"Código\", DESCRICAO \"Descrição\"",
                                          "  FROM ZORPA_VEN.PRODUTO"}));
        // VerificaItem takes the product key from the first column, so SEQUENCIAL_PRODUTO must
        // stay there.
        v.push_back(I("ProdutoPorCodigo", {"SELECT SEQUENCIAL_PRODUTO, DESCRICAO FROM ZORPA_VEN.PRODUTO",
                                           " WHERE CODIGO_PRODUTO = :codigo_produto"}));
        // Only the presence of a row matters. An image of another type gives no row, exactly like
        // an image that does not exist, which is why VerificaItem has one message for both cases.
        v.push_back(I("ImagemProduto", {" SELECT /*PRG# 7313*/ 1 ", "   FROM ZORPA_VEN.IMAGEM_ETIQUETA ",
                                        "  WHERE ID_IMAGEM_ETIQUETA = :ID_IMAGEM_ETIQUETA ", "    AND TIPO = 'PR' "}));
        // Read by position in VerificaItem: the type first, then the id. The type is returned
        // instead of filtered on, so that a missing sheet and a sheet of the wrong type can get
        // different messages.
        v.push_back(I("FichaTecnica", {"SELECT TIPO, ID_FICHA_TECNICA FROM ZORPA_PCP.FICHA_TECNICA",
                                       " WHERE CODIGO_FICHA_TECNICA = :CODIGO_FICHA_TECNICA"}));
        // Links a lot to the order through the production table: "li" is the item the lot was
        // entered on, "i" an item of the same table that carries the order, and both lot and "i"
        // must be of the product asked for. Being an aggregate without GROUP BY, it returns one
        // row even when nothing was produced, with a count of 0 and a null weight.
        v.push_back(I("ProducaoProduto",
                      {"SELECT /*PRG #8214*/ COUNT(1) quantidade,", "       SUM(l.peso) peso",
                       "  FROM zorpa_ven.produto p, zorpa_pcp.lote_entrada l, zorpa_pcp.item_tabela_pcp li,",
                       "       zorpa_pcp.item_tabela_pcp i",
                       " WHERE li.id_item_tabela_pcp = l.id_item_tabela_pcp",
                       "   AND li.id_tabela_pcp = i.id_tabela_pcp", "   AND l.sequencial_produto = p.sequencial_produto",
                       "   AND i.sequencial_produto = p.sequencial_produto", "   AND p.codigo_produto = :codigo_produto",
                       "   AND i.id_ordem_venda = :id_ordem_venda"}));
        // The same count and weight over all products of the order. The function ProducaoOrdem
        // reads this and ProducaoProduto with the same code, so both must keep the count first and
        // the weight second.
        v.push_back(I("ProducaoOrdem",
                      {" SELECT /*PRG #8214*/ COUNT(1) quantidade,", "        SUM(l.peso) peso",
                       "   FROM zorpa_ven.produto p, zorpa_pcp.lote_entrada l, zorpa_pcp.item_tabela_pcp li,",
                       "        zorpa_pcp.item_tabela_pcp i",
                       "  WHERE li.id_item_tabela_pcp = l.id_item_tabela_pcp",
                       "    AND li.id_tabela_pcp = i.id_tabela_pcp", "    AND l.sequencial_produto = p.sequencial_produto",
                       "    AND i.sequencial_produto = p.sequencial_produto", "    AND i.id_ordem_venda = :id_ordem_venda"}));
        // ---- product window
        v.push_back(I("qryTemplateExp",
                      {"SELECT T.*, P.CODIGO_PRODUTO, P.DESCRICAO DESC_PRODUTO, FT.CODIGO_FICHA_TECNICA,",
                       "       FT.DESCRICAO DESC_FICHA_TECNICA, NVL(T.NOME_ARQUIVO_ETIQUETA, '<nenhum>') ARQUIVO,",
                       "       IE.DESCRICAO DESC_IMAGEM_ETIQUETA, LT.DESCRICAO DESCRICAO_LAYOUT_TESTEIRA,",
                       "       LI.DESCRICAO DESCRICAO_LAYOUT_INTERNA",
                       "  FROM ZORPA_VEN.PRODUTO_TEMPLATE_EXPORTACAO T",
                       "  JOIN ZORPA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO",
                       "  LEFT JOIN ZORPA_PCP.FICHA_TECNICA FT ON FT.ID_FICHA_TECNICA = T.ID_FICHA_TECNICA",
                       "  LEFT JOIN ZORPA_VEN.IMAGEM_ETIQUETA IE ON IE.ID_IMAGEM_ETIQUETA = T.ID_IMAGEM_ETIQUETA",
                       "  LEFT JOIN ZORPA_VEN.LAYOUT_EXP LT ON LT.ID_LAYOUT_EXP = T.LAYOUT_TESTEIRA",
                       "  LEFT JOIN ZORPA_VEN.LAYOUT_EXP LI ON LI.ID_LAYOUT_EXP = T.LAYOUT_INTERNA",
                       " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO"}));
        // Copies the label inside the database, without bringing the content to the client. The
        // subquery has to yield at most one template for the product, as Oracle raises an error
        // for more; with no template it yields null and the item's label content is cleared.
        v.push_back(I("CopiaArquivoEtiquetaTemplate",
                      {"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM",
                       "   SET ARQUIVO_ETIQUETA = (SELECT T.ARQUIVO_ETIQUETA FROM ZORPA_VEN.PRODUTO_TEMPLATE_EXPORTACAO T,",
                       "                                  ZORPA_VEN.PRODUTO P",
                       "                            WHERE P.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO",
                       "                              AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO)",
                       " WHERE ID_ORDEM_VENDA_ITEM = :ID_ORDEM_VENDA_ITEM"}));
        // Gives each name already used in the order once, leaving out items without a name.
        v.push_back(I("Q_Nome", {"SELECT DISTINCT /*PROG# 7463*/ NOME FROM ZORPA_VEN.ORDEM_VENDA_ITEM",
                                 " WHERE ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND NOME IS NOT NULL ORDER BY NOME"}));
        v.push_back(I("Q_ArquivoEtiqueta", {"SELECT NOME_ARQUIVO_ETIQUETA, ARQUIVO_ETIQUETA FROM ZORPA_VEN.ORDEM_VENDA_ITEM",
                                            " WHERE ID_ORDEM_VENDA_ITEM = :Id_Ordem_Venda_Item"}));
        v.push_back(I("Q_ArquivoImagem", {"SELECT ARQUIVO_IMAGEM_JPG, DESCRICAO_ARQUIVO_IMAGEM_JPG FROM ZORPA_VEN.IMAGEM_ETIQUETA",
                                          " WHERE ID_IMAGEM_ETIQUETA = :ID_IMAGEM_ETIQUETA"}));
        v.push_back(I("PesquisaProdutoJanela", {"SELECT /*PROG# 7463*/ CODIGO_PRODUTO \"Código\", DESCRICAO \"Descrição\"",
                                                "  FROM ZORPA_VEN.PRODUTO"}));
        v.push_back(I("PesquisaLayout", {"SELECT /*PRG #7463*/ ID_LAYOUT_EXP \"Código\", DESCRICAO \"Descrição\"",
                                         "  FROM ZORPA_VEN.LAYOUT_EXP"}));
        v.push_back(I("PesquisaImagem", {"SELECT ID_IMAGEM_ETIQUETA \"Código\", DESCRICAO \"Descrição\"",
                                         "  FROM ZORPA_VEN.IMAGEM_ETIQUETA"}));
        // Offers just the sheets of type 'P', the type VerificaItem demands when a code is typed.
        // The two conditions have to change together.
        v.push_back(I("PesquisaFichaTecnica", {"SELECT DESCRICAO \"Descrição\", CODIGO_FICHA_TECNICA \"Código\"",
                                               "  FROM ZORPA_PCP.FICHA_TECNICA", " WHERE tipo = 'P'"}));
        // ---- copy of items
        v.push_back(I("qryOrdemVendas",
                      {"SELECT P.CODIGO_PRODUTO, P.DESCRICAO, I.ID_ORDEM_VENDA, I.ID_ORDEM_VENDA_ITEM, 0 SELECIONADO",
                       "  FROM ZORPA_VEN.ORDEM_VENDA_ITEM I, ZORPA_VEN.PRODUTO P, ZORPA_VEN.ORDEM_VENDA O",
                       " WHERE P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                       "   AND O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA",
                       "   AND I.ID_ORDEM_VENDA = :id_ordem_venda",
                       "   AND ZORPA.PERMISSAO_EMPRESA(O.CODIGO_EMPRESA) = 1",
                       " ORDER BY P.CODIGO_PRODUTO"}));
        // Lists possible source orders: same company, not the destination itself, and of a company
        // for which PERMISSAO_EMPRESA returns 1. DescricaoOrdemOrigem applies the permission test
        // again for a single order, without the other two conditions.
        v.push_back(I("PesquisaOrdemOrigem",
                      {"SELECT ID_ORDEM_VENDA \"Código\", DESCRICAO \"Descrição\"", "  FROM ZORPA_VEN.ORDEM_VENDA",
                       " WHERE CODIGO_EMPRESA = :codigo_empresa", "   AND ID_ORDEM_VENDA <> :id_ordem_venda",
                       "   AND ZORPA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1", " ORDER BY ID_ORDEM_VENDA DESC"}));
        v.push_back(I("DescricaoOrdemOrigem", {"SELECT DESCRICAO FROM ZORPA_VEN.ORDEM_VENDA",
                                               " WHERE ID_ORDEM_VENDA = :id_ordem_venda",
                                               "   AND ZORPA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"}));
        // This statement and the next two serve CopiaItensOrdem and share the key 1 in
        // CLAUSULA_IN. The same literal key stands in the delete and the insert; if they differed,
        // ids of an earlier copy would survive the clearing.
        v.push_back(I("LimpaChave1", {"DELETE FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 1"}));
        v.push_back(I("InsereChave1", {"INSERT INTO ZORPA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :numero)"}));
        v.push_back(I("CopiarItens", {"begin", "zorpa_ven.pkg_ordem_venda.copiar_itens_ordem_venda(:p_id_ordem_venda_destino);",
                                      "end;"}));
        // ---- counter-marks
        v.push_back(I("Q_ContraMarca",
                      {"SELECT C.ID_ORDEM_VENDA_CONTRA_MARCA, C.ID_ORDEM_VENDA, C.CONTRA_MARCA, C.QUANTIDADE_MAXIMA_VOLUME,",
                       "       C.QUANTIDADE_MAXIMA_PESO, P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO,",
                       "       DECODE(OI.TIPO_UNIDADE, 'P', 'Peso', 'Unidade') DESC_TIPO_UNIDADE,",
                       "       ROUND(NVL(OI.QUANTIDADE_PECAS, DECODE(OI.TIPO_UNIDADE, 'P', CI.QUANTIDADE / NULLIF(P.PESO_LIQUIDO, 0),",
                       "                                                  CI.QUANTIDADE))) VOLUME,",
                       "       DECODE(OI.TIPO_UNIDADE, 'P', CI.QUANTIDADE, CI.QUANTIDADE * P.PESO_LIQUIDO) PESO,",
                       "       C.ID_ORDEM_VENDA_CONTRA_MARCA || ' - ' || C.CONTRA_MARCA DESC_CONTRA_MARCA,",
                       "       CI.ID_OV_CONTRA_MARCA_ITEM",
                       "  FROM ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA C",
                       "  LEFT JOIN ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM CI",
                       "         ON CI.ID_ORDEM_VENDA_CONTRA_MARCA = C.ID_ORDEM_VENDA_CONTRA_MARCA",
                       "  LEFT JOIN ZORPA_VEN.ORDEM_VENDA_ITEM OI ON OI.ID_ORDEM_VENDA_ITEM = CI.ID_ORDEM_VENDA_ITEM",
                       "  LEFT JOIN ZORPA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = OI.SEQUENCIAL_PRODUTO",
                       " WHERE C.ID_ORDEM_VENDA = :id_ordem_venda",
                       " ORDER BY C.ID_ORDEM_VENDA_CONTRA_MARCA"}));
        // The new key is bound like any other value, so the record must already have it before
        // this statement runs.
        v.push_back(I("upd_ContraMarcaInsert",
                      {"INSERT INTO ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA (ID_ORDEM_VENDA_CONTRA_MARCA, ID_ORDEM_VENDA, CONTRA_MARCA,",
                       "  QUANTIDADE_MAXIMA_VOLUME, QUANTIDADE_MAXIMA_PESO)",
                       "VALUES (:ID_ORDEM_VENDA_CONTRA_MARCA, :ID_ORDEM_VENDA, :CONTRA_MARCA, :QUANTIDADE_MAXIMA_VOLUME,",
                       "  :QUANTIDADE_MAXIMA_PESO)"}));
        // ID_ORDEM_VENDA is not among the columns set, so editing a counter-mark cannot move it to
        // another order.
        v.push_back(I("upd_ContraMarcaModify",
                      {"UPDATE ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA SET CONTRA_MARCA = :CONTRA_MARCA,",
                       "       QUANTIDADE_MAXIMA_VOLUME = :QUANTIDADE_MAXIMA_VOLUME, QUANTIDADE_MAXIMA_PESO = :QUANTIDADE_MAXIMA_PESO",
                       " WHERE ID_ORDEM_VENDA_CONTRA_MARCA = :OLD_ID_ORDEM_VENDA_CONTRA_MARCA"}));
        v.push_back(I("upd_ContraMarcaDelete", {"DELETE FROM ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA",
                                                " WHERE ID_ORDEM_VENDA_CONTRA_MARCA = :OLD_ID_ORDEM_VENDA_CONTRA_MARCA"}));
        // For weight items without a piece count, VOLUME turns kilograms into boxes and rounds a
        // started box up. With 15 kg per box, 100 kg gives 6.67 + 0.4999 = 7.17, rounded to 7,
        // while 90 kg gives 6 + 0.4999, rounded to 6. Adding 0.5 instead would turn the exact 6
        // into 7. NULLIF makes a product with zero net weight give a null volume instead of a
        // division error.
        v.push_back(I("Q_ContraMarcaItem",
                      {"SELECT CI.ID_OV_CONTRA_MARCA_ITEM, CI.ID_ORDEM_VENDA_CONTRA_MARCA, CI.ID_ORDEM_VENDA_ITEM, CI.QUANTIDADE,",
                       "       P.CODIGO_PRODUTO, P.SEQUENCIAL_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO,",
                       "       DECODE(OI.TIPO_UNIDADE, 'P', 'Peso', 'Unidade') DESC_TIPO_UNIDADE,",
                       "       NVL(OI.QUANTIDADE_PECAS, DECODE(OI.TIPO_UNIDADE, 'P',",
                       "           ROUND(CI.QUANTIDADE / NULLIF(P.PESO_LIQUIDO, 0) + 0.4999), CI.QUANTIDADE)) VOLUME,",
                       "       DECODE(OI.TIPO_UNIDADE, 'P', CI.QUANTIDADE, CI.QUANTIDADE * P.PESO_LIQUIDO) PESO,",
                       "       0 SELECIONADO",
                       "  FROM ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM CI",
                       "  JOIN ZORPA_VEN.ORDEM_VENDA_ITEM OI ON OI.ID_ORDEM_VENDA_ITEM = CI.ID_ORDEM_VENDA_ITEM",
                       "  JOIN ZORPA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = OI.SEQUENCIAL_PRODUTO",
                       " WHERE CI.ID_ORDEM_VENDA_CONTRA_MARCA = :id_ordem_venda_contra_marca",
                       " ORDER BY P.CODIGO_PRODUTO"}));
        v.push_back(I("upd_ContraMarcaItemInsert",
                      {"INSERT INTO ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM (ID_OV_CONTRA_MARCA_ITEM, ID_ORDEM_VENDA_CONTRA_MARCA,",
                       "  ID_ORDEM_VENDA_ITEM, QUANTIDADE)",
                       "VALUES (:ID_OV_CONTRA_MARCA_ITEM, :ID_ORDEM_VENDA_CONTRA_MARCA, :ID_ORDEM_VENDA_ITEM, :QUANTIDADE)"}));
        v.push_back(I("upd_ContraMarcaItemModify",
                      {"UPDATE ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM SET ID_ORDEM_VENDA_ITEM = :ID_ORDEM_VENDA_ITEM,",
                       "       QUANTIDADE = :QUANTIDADE", " WHERE ID_OV_CONTRA_MARCA_ITEM = :OLD_ID_OV_CONTRA_MARCA_ITEM"}));
        v.push_back(I("upd_ContraMarcaItemDelete", {"DELETE FROM ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM",
                                                    " WHERE ID_OV_CONTRA_MARCA_ITEM = :OLD_ID_OV_CONTRA_MARCA_ITEM"}));
        // Sums what the counter-marks of the order hold for a product, leaving out one
        // counter-mark item. That id must not be null: "<> null" is never true, so the sum would
        // come back empty and the other quantities would go unseen.
        v.push_back(I("OutrasContraMarcas",
                      {"SELECT SUM(CI.QUANTIDADE)",
                       "  FROM ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA C, ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM CI,",
                       "       ZORPA_VEN.ORDEM_VENDA_ITEM OI, ZORPA_VEN.PRODUTO P",
                       " WHERE CI.ID_ORDEM_VENDA_CONTRA_MARCA = C.ID_ORDEM_VENDA_CONTRA_MARCA",
                       "   AND OI.ID_ORDEM_VENDA_ITEM = CI.ID_ORDEM_VENDA_ITEM",
                       "   AND P.SEQUENCIAL_PRODUTO = OI.SEQUENCIAL_PRODUTO",
                       "   AND C.ID_ORDEM_VENDA = :id_ordem_venda",
                       "   AND P.CODIGO_PRODUTO = :codigo_produto",
                       "   AND CI.ID_OV_CONTRA_MARCA_ITEM <> :id_ov_contra_marca_item"}));
        // One row per production table, holding the quantity planned for the counter-mark item and
        // a label such as "OP 12". ProgramadoContraMarcaItem adds up the rows and joins the labels
        // in this order.
        v.push_back(I("ProgramadoContraMarca",
                      {" SELECT SUM(i.quantidade_produzir) quantidade_produzir ,",
                       "        'OP ' || i.id_tabela_pcp ordem",
                       "   FROM zorpa_pcp.item_tabela_pcp i",
                       "  WHERE i.id_ov_contra_marca_item = :id_ov_contra_marca_item",
                       "  GROUP BY i.id_tabela_pcp",
                       "  ORDER BY i.id_tabela_pcp"}));
        // ---- picture attachments
        v.push_back(I("Q_Anexos", {"SELECT /*PROG# 7313*/ * FROM", "ZORPA_VEN.ORDEM_VENDA_ANEXO",
                                   "WHERE ID_ORDEM_VENDA = :ID_ORDEM_VENDA", "ORDER BY ID_ORDEM_VENDA_ANEXO"}));
        // The picture itself is not inserted here. AtualizaArquivoAnexo stores it by the row's
        // key, so the row has to be in the table before that update can find it.
        v.push_back(I("Upd_AnexosInsert",
                      {"INSERT INTO ZORPA_VEN.ORDEM_VENDA_ANEXO (ID_ORDEM_VENDA_ANEXO, ID_ORDEM_VENDA, DESCRICAO, NOME_ARQUIVO)",
                       "VALUES (:ID_ORDEM_VENDA_ANEXO, :ID_ORDEM_VENDA, :DESCRICAO, :NOME_ARQUIVO)"}));
        v.push_back(I("Upd_AnexosModify",
                      {"UPDATE ZORPA_VEN.ORDEM_VENDA_ANEXO SET DESCRICAO = :DESCRICAO, NOME_ARQUIVO = :NOME_ARQUIVO",
                       " WHERE ID_ORDEM_VENDA_ANEXO = :OLD_ID_ORDEM_VENDA_ANEXO"}));
        v.push_back(I("Upd_AnexosDelete",
                      {"DELETE FROM ZORPA_VEN.ORDEM_VENDA_ANEXO WHERE ID_ORDEM_VENDA_ANEXO = :OLD_ID_ORDEM_VENDA_ANEXO"}));
        v.push_back(I("Q_LocalizaAnexo", {"SELECT NOME_ARQUIVO, ARQUIVO FROM ZORPA_VEN.ORDEM_VENDA_ANEXO",
                                          " WHERE ID_ORDEM_VENDA_ANEXO = :ID_ORDEM_VENDA_ANEXO"}));
        v.push_back(I("AtualizaArquivoAnexo", {"UPDATE ZORPA_VEN.ORDEM_VENDA_ANEXO", "SET ARQUIVO = :ARQUIVO",
                                               "WHERE ID_ORDEM_VENDA_ANEXO = :ID_ORDEM_VENDA_ANEXO"}));
        // ---- document models
        v.push_back(I("Q_OrdemVendaDocumento",
                      {"SELECT D.ID_ORDEM_VENDA_DOCUMENTO, D.ID_ORDEM_VENDA, D.ID_MODELO_DOCUMENTO, M.DESCRICAO MODELO,",
                       "       DECODE(M.TIPO, 'R', 'Relatório', 'D', 'Documento') TIPO",
                       "  FROM ZORPA_VEN.ORDEM_VENDA_DOCUMENTO D",
                       "  LEFT JOIN ZORPA.MODELO_DOCUMENTO M ON M.ID_MODELO_DOCUMENTO = D.ID_MODELO_DOCUMENTO",
                       " WHERE D.ID_ORDEM_VENDA = :ID_ORDEM_VENDA", " ORDER BY D.ID_ORDEM_VENDA_DOCUMENTO"}));
        v.push_back(I("Upd_OrdemVendaDocumentoInsert",
                      {"INSERT INTO ZORPA_VEN.ORDEM_VENDA_DOCUMENTO (ID_ORDEM_VENDA_DOCUMENTO, ID_ORDEM_VENDA, ID_MODELO_DOCUMENTO)",
                       "VALUES (:ID_ORDEM_VENDA_DOCUMENTO, :ID_ORDEM_VENDA, :ID_MODELO_DOCUMENTO)"}));
        // Changes the model alone; the row stays with its order.
        v.push_back(I("Upd_OrdemVendaDocumentoModify",
                      {"UPDATE ZORPA_VEN.ORDEM_VENDA_DOCUMENTO SET ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO",
                       " WHERE ID_ORDEM_VENDA_DOCUMENTO = :OLD_ID_ORDEM_VENDA_DOCUMENTO"}));
        v.push_back(I("Upd_OrdemVendaDocumentoDelete", {"DELETE FROM ZORPA_VEN.ORDEM_VENDA_DOCUMENTO",
                                                        " WHERE ID_ORDEM_VENDA_DOCUMENTO = :OLD_ID_ORDEM_VENDA_DOCUMENTO"}));
        // The lookup and a typed code share one rule: the models of the user's
        // folder groups that the order has not chosen yet.
        v.push_back(I("PesquisaModeloDocumento",
                      {"SELECT M.ID_MODELO_DOCUMENTO \"Código\", M.DESCRICAO \"Modelo\",",
                       "       DECODE(M.TIPO, 'R', 'Relatório', 'Documento') \"Tipo\"",
                       "  FROM ZORPA.MODELO_DOCUMENTO M",
                       " WHERE M.ID_GRUPO_DOCUMENTO_PASTA IN (SELECT P.ID_GRUPO_DOCUMENTO_PASTA",
                       "                                        FROM ZORPA.GRUPO_DOCUMENTO_PASTA P, ZORPA.GRUPO_DOCUMENTO_USUARIO G",
                       "                                       WHERE G.ID_GRUPO_DOCUMENTO = P.ID_GRUPO_DOCUMENTO",
                       "                                         AND G.USUARIO = TRIM(USER))",
                       "   AND M.ID_MODELO_DOCUMENTO NOT IN (SELECT D.ID_MODELO_DOCUMENTO FROM ZORPA_VEN.ORDEM_VENDA_DOCUMENTO D",
                       "                                      WHERE D.ID_ORDEM_VENDA = :id_ordem_venda",
                       "                                        AND D.ID_MODELO_DOCUMENTO IS NOT NULL)"}));
        // Checks one typed model with the conditions of PesquisaModeloDocumento, but leaves out
        // the document row being edited, so that its own model is accepted again. A new row has a
        // null id, which NVL turns into -1; a plain comparison with null would empty the subquery
        // and let a model be chosen twice. The IS NOT NULL test is needed as well, since a single
        // null inside NOT IN would make the condition fail for all models.
        v.push_back(I("ModeloDocumentoPermitido",
                      {"SELECT M.DESCRICAO, DECODE(M.TIPO, 'R', 'Relatório', 'Documento') TIPO",
                       "  FROM ZORPA.MODELO_DOCUMENTO M",
                       " WHERE M.ID_MODELO_DOCUMENTO = :id_modelo_documento",
                       "   AND M.ID_GRUPO_DOCUMENTO_PASTA IN (SELECT P.ID_GRUPO_DOCUMENTO_PASTA",
                       "                                        FROM ZORPA.GRUPO_DOCUMENTO_PASTA P, ZORPA.GRUPO_DOCUMENTO_USUARIO G",
                       "                                       WHERE G.ID_GRUPO_DOCUMENTO = P.ID_GRUPO_DOCUMENTO",
                       "                                         AND G.USUARIO = TRIM(USER))",
                       "   AND M.ID_MODELO_DOCUMENTO NOT IN (SELECT D.ID_MODELO_DOCUMENTO FROM ZORPA_VEN.ORDEM_VENDA_DOCUMENTO D",
                       "                                      WHERE D.ID_ORDEM_VENDA = :id_ordem_venda",
                       "                                        AND D.ID_ORDEM_VENDA_DOCUMENTO <> NVL(:id_ordem_venda_documento, -1)",
                       "                                        AND D.ID_MODELO_DOCUMENTO IS NOT NULL)"}));
        // ---- attached documents
        v.push_back(I("qryDocsAnexos", {"SELECT ID_ORDEM_VENDA_DOCUMENTO_ANEXO, ID_ORDEM_VENDA, OBSERVACAO, NOME_ARQUIVO",
                                        "  FROM ZORPA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO", " WHERE ID_ORDEM_VENDA = :ID_ORDEM_VENDA",
                                        " ORDER BY ID_ORDEM_VENDA_DOCUMENTO_ANEXO"}));
        v.push_back(I("updDocsAnexosInsert",
                      {"INSERT INTO ZORPA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO (ID_ORDEM_VENDA_DOCUMENTO_ANEXO, ID_ORDEM_VENDA,",
                       "  OBSERVACAO, NOME_ARQUIVO)",
                       "VALUES (:ID_ORDEM_VENDA_DOCUMENTO_ANEXO, :ID_ORDEM_VENDA, :OBSERVACAO, :NOME_ARQUIVO)"}));
        v.push_back(I("updDocsAnexosModify",
                      {"UPDATE ZORPA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO SET ID_ORDEM_VENDA_DOCUMENTO_ANEXO = :ID_ORDEM_VENDA_DOCUMENTO_ANEXO,",
                       "       ID_ORDEM_VENDA = :ID_ORDEM_VENDA, OBSERVACAO = :OBSERVACAO",
                       " WHERE ID_ORDEM_VENDA_DOCUMENTO_ANEXO = :OLD_ID_ORDEM_VENDA_DOCUMENTO_ANEXO"}));
        v.push_back(I("updDocsAnexosDelete", {"DELETE FROM ZORPA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO",
                                              " WHERE ID_ORDEM_VENDA_DOCUMENTO_ANEXO = :OLD_ID_ORDEM_VENDA_DOCUMENTO_ANEXO"}));
        // Despite its name this is an update: it stores the content in an existing row and needs
        // both the order and the attachment key to match. With no such row it changes nothing and
        // raises no SQL error.
        v.push_back(I("qryInserirAnexo", {"UPDATE ZORPA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO SET ANEXO = :ANEXO",
                                          " WHERE ID_ORDEM_VENDA = :ID_ORDEM_VENDA",
                                          "   AND ID_ORDEM_VENDA_DOCUMENTO_ANEXO = :ID_ORDEM_VENDA_DOCUMENTO_ANEXO"}));
        v.push_back(I("LocalizaDocumentoAnexo", {"SELECT NOME_ARQUIVO, ANEXO FROM ZORPA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO",
                                                 " WHERE ID_ORDEM_VENDA_DOCUMENTO_ANEXO = :ID_ORDEM_VENDA_DOCUMENTO_ANEXO"}));
        // ---- catalogues
        v.push_back(I("ObsBancoMainTable",
                      {"SELECT /*PRG# 8212*/ O.ID_ORDEM_VENDA_OBS_BANCO, O.CODIGO_BANCO, O.OBSERVACAO, B.NOME NOME_BANCO",
                       "  FROM ZORPA_VEN.ORDEM_VENDA_OBS_BANCO O, ZORPA_FIN.BANCO B",
                       " WHERE B.CODIGO_BANCO = O.CODIGO_BANCO",
                       "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY O.CODIGO_BANCO"}));
        v.push_back(I("ObsBancoInsert",
                      {"INSERT INTO ZORPA_VEN.ORDEM_VENDA_OBS_BANCO (ID_ORDEM_VENDA_OBS_BANCO, CODIGO_BANCO, OBSERVACAO)",
                       "VALUES (:ID_ORDEM_VENDA_OBS_BANCO, :CODIGO_BANCO, :OBSERVACAO)"}));
        v.push_back(I("ObsBancoModify",
                      {"UPDATE ZORPA_VEN.ORDEM_VENDA_OBS_BANCO SET CODIGO_BANCO = :CODIGO_BANCO, OBSERVACAO = :OBSERVACAO",
                       " WHERE ID_ORDEM_VENDA_OBS_BANCO = :OLD_ID_ORDEM_VENDA_OBS_BANCO"}));
        v.push_back(I("ObsBancoDelete", {"DELETE FROM ZORPA_VEN.ORDEM_VENDA_OBS_BANCO",
                                         " WHERE ID_ORDEM_VENDA_OBS_BANCO = :OLD_ID_ORDEM_VENDA_OBS_BANCO"}));
        v.push_back(I("PesquisaBancoObs", {"SELECT /*PRG# 8213*/ CODIGO_BANCO \"Código\", NOME \"Nome\"",
                                           "  FROM ZORPA_FIN.BANCO"}));
        v.push_back(I("ExigenciaMainTable", {"SELECT ID_ORDEM_VENDA_EXIGENCIA, OBSERVACAO FROM ZORPA_VEN.ORDEM_VENDA_EXIGENCIA",
                                             "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                             "ORDER BY ID_ORDEM_VENDA_EXIGENCIA"}));
        v.push_back(I("ExigenciaInsert", {"INSERT INTO ZORPA_VEN.ORDEM_VENDA_EXIGENCIA (ID_ORDEM_VENDA_EXIGENCIA, OBSERVACAO)",
                                          "VALUES (:ID_ORDEM_VENDA_EXIGENCIA, :OBSERVACAO)"}));
        // The number is itself editable, so the new value is written to the key while the OLD_
        // bind finds the row by its former one.
        v.push_back(I("ExigenciaModify",
                      {"UPDATE ZORPA_VEN.ORDEM_VENDA_EXIGENCIA SET ID_ORDEM_VENDA_EXIGENCIA = :ID_ORDEM_VENDA_EXIGENCIA,",
                       "       OBSERVACAO = :OBSERVACAO", " WHERE ID_ORDEM_VENDA_EXIGENCIA = :OLD_ID_ORDEM_VENDA_EXIGENCIA"}));
        v.push_back(I("ExigenciaDelete", {"DELETE FROM ZORPA_VEN.ORDEM_VENDA_EXIGENCIA",
                                          " WHERE ID_ORDEM_VENDA_EXIGENCIA = :OLD_ID_ORDEM_VENDA_EXIGENCIA"}));
        return v;
    }();
    return c;
}

// ---------------------------------------------------------------- products

QString DescricaoTipoUnidade(const QString& tipoUnidade)
{
    // Every value other than an exact "P" reads as "Unidade", including an empty string. This
    // mirrors the default branch of the DECODE in Q_ProdutoAba, so a row shows the same text
    // before and after it is read from the database.
    return tipoUnidade == QLatin1String("P") ? u"Peso"_s : u"Unidade"_s;
}

// Computes an item's unit value and total without rounding. On a FOB basis the unit value is
// derived and the one passed in is ignored: 10 units at FOB 2.50 plus freight 0.50 give 3.00 each
// and 30.00 in total. Otherwise valorUnitario is used as given, and FOB and freight have no
// effect.
TotalItem CalculaTotalItem(bool usaValorBaseFob, double quantidade, double valorFob, double valorFrete,
                           double valorUnitario)
{
    TotalItem t;
    t.valorUnitario = usaValorBaseFob ? valorFob + valorFrete : valorUnitario;
    t.valorTotal = quantidade * t.valorUnitario;
    return t;
}

// Returns what has been produced for an order as a number of lots and their weight. An empty
// product code selects the statement for the whole order, so a caller that means one product must
// not pass an empty code.
Producao ProducaoOrdem(db::Database& base, double idOrdemVenda, const QString& codigoProduto)
{
    const auto r = codigoProduto.isEmpty()
                       ? linha(base, u"ProducaoOrdem"_s, {B("id_ordem_venda", idOrdemVenda)})
                       : linha(base, u"ProducaoProduto"_s,
                               {B("codigo_produto", codigoProduto), B("id_ordem_venda", idOrdemVenda)});
    Producao p;
    // Both statements put the count first and the weight second. The weight is null when there are
    // no lots and is turned into 0 here, so callers can compare it directly.
    if (r.size() >= 2) {
        p.lotes = int(r[0].toInt64());
        p.peso = r[1].isNullOrEmpty() ? 0 : r[1].toDouble();
    }
    return p;
}

// Checks an item before it is saved and stops at the first refusal: product, then label image,
// then technical sheet, then quantity already produced. Along the way it resolves the typed codes
// into the keys the item stores. A refused result can already carry keys found by earlier steps,
// so the keys are meaningful only when aceita is true.
VerificacaoItem VerificaItem(db::Database& base, const ItemProduto& item)
{
    VerificacaoItem v;
    // Fills the captured result and returns a copy of it. A field set on v after this call is
    // missing from that copy, which matters in the quantity check below.
    auto recusa = [&v](const QString& mensagem, TipoMensagem tipo) {
        v.aceita = false;
        v.mensagem = mensagem;
        v.tipo = tipo;
        return v;
    };
    // An item must name a product of the register: an unknown code would be
    // written without its product key.
    const auto produto = linha(base, u"ProdutoPorCodigo"_s, {B("codigo_produto", item.codigoProduto.trimmed())});
    // An empty code and an unknown code get the same message. The code is trimmed for the search
    // too, so surrounding spaces do not make a registered product unknown.
    if (item.codigoProduto.trimmed().isEmpty() || produto.empty())
        return recusa(u"Produto não localizado."_s, TipoMensagem::Aviso);
    v.sequencialProduto = produto[0];

    // The image is optional; it is looked up only when an id was given.
    if (!item.idImagemEtiqueta.isNullOrEmpty() &&
        linha(base, u"ImagemProduto"_s, {B("ID_IMAGEM_ETIQUETA", item.idImagemEtiqueta)}).empty())
        return recusa(u"Imagem não cadastrada ou não é do tipo produtos!"_s, TipoMensagem::Informacao);

    // A missing sheet is told apart from one of another type, and only type "P" goes on to supply
    // its id.
    if (!item.codigoFichaTecnica.isEmpty()) {
        const auto ficha = linha(base, u"FichaTecnica"_s, {B("CODIGO_FICHA_TECNICA", item.codigoFichaTecnica)});
        if (ficha.empty()) return recusa(u"Ficha técnica inexistente !"_s, TipoMensagem::Erro);
        if (ficha[0].toString() != QLatin1String("P"))
            return recusa(u"A ficha técnica deve ser do tipo 'Produto Acabado' !"_s, TipoMensagem::Erro);
        v.idFichaTecnica = ficha[1];
    } else {
        // Clearing the code must also clear the stored id; the explicit null keeps an item from
        // holding on to a sheet that is no longer named.
        v.idFichaTecnica = rtl::Variant::null();
    }

    // Runs only when an edit changes the quantity. Production is looked up under the product code
    // the item had before the edit, because the lots were entered for that product. With 320 kg
    // produced, lowering 500 to 300 is refused, while 320 is accepted since the test is strictly
    // "less than".
    if (item.edicao && item.quantidade != item.quantidadeAntiga) {
        const Producao p = ProducaoOrdem(base, item.idOrdemVenda, item.codigoProdutoAntigo);
        // Unit items are measured by the number of lots and the others by lot weight, so that the
        // quantity is compared in its own unit.
        const bool unidade = item.tipoUnidade == QLatin1String("U");
        const double produzido = unidade ? p.lotes : p.peso;
        if (item.quantidade < produzido) {
            recusa(u"Operação não Permitida! A Quantidade da Ordem de Venda não pode ser menor que a produzida("_s +
                       rtl::FloatToStr(produzido) + u")"_s,
                   TipoMensagem::Aviso);
            // Set after the refusal has been filled in, and v itself is returned, because the copy
            // that recusa returns does not carry this flag. Of the refusals here, this is the one
            // that sets it.
            v.descarta = true;
            return v;
        }
    }
    return v;
}

// Fills the item's fields from the product's export template and returns true only when a template
// exists and names a label file. Without a template the fields are set to null, so values of a
// previously chosen product do not linger. It changes the record only; the label content is copied
// separately by CopiaArquivoEtiquetaTemplate.
bool AplicaTemplateExportacao(db::Database& base, const QString& codigoProduto, db::DataSet& item)
{
    // Opens the cursor directly because the values are fetched by column name. The statement
    // selects T.*, so positions would shift with the template table's columns.
    auto cursor = base.connection().openCursor(Sql(u"qryTemplateExp"_s).texto(), {B("CODIGO_PRODUTO", codigoProduto)});
    QStringList nomes;
    for (const db::Column& c : cursor->columns()) nomes << c.name.toUpper();
    std::vector<rtl::Variant> r;
    // Only the first row is used. When there is none, r holds no values, and the lambda below has
    // to test achou before it indexes into it.
    const bool achou = cursor->next(r);
    // Gives null both when there is no template and when the column is not in the result, so the
    // assignments below need no special cases.
    auto t = [&](const char* coluna) -> rtl::Variant {
        if (!achou) return rtl::Variant::null();
        const qsizetype i = nomes.indexOf(QString::fromLatin1(coluna));
        return i < 0 ? rtl::Variant::null() : r[size_t(i)];
    };
    // A field the data set does not have is skipped, which lets data sets with fewer columns use
    // the same routine.
    auto set = [&](const char* campo, const rtl::Variant& v) {
        if (db::Field* f = item.FindField(QString::fromLatin1(campo))) f->setValue(v);
    };
    // These are copied as they are, nulls included: an empty template value overwrites what the
    // item held.
    for (const char* c : {"DESCRICAO_PRODUTO", "EMBALAGEM_PRIMARIA", "EMBALAGEM_SECUNDARIA", "ETIQUETA_INTERNA",
                          "ETIQUETA_EXTERNA", "TESTEIRA", "SIF_DIPOA", "QUANTIDADE_PECAS", "TARA", "VALIDADE",
                          "PADRAO_LIMPEZA", "PREVISAO_INICIO_PRODUCAO", "PESO_PADRAO", "PREVISAO_EMBARQUE"})
        set(c, t(c));
    // A group follows its id: kept when the template names one, cleared otherwise.
    auto grupo = [&](const char* id, std::initializer_list<std::pair<const char*, const char*>> campos) {
        // The id decides for the whole group. If the template has no sheet, the sheet's code and
        // description are cleared along with its id, so the item never shows a description without
        // the key behind it.
        const bool tem = !nuloOuZero(t(id));
        for (const auto& [destino, origem] : campos) set(destino, tem ? t(origem) : rtl::Variant::null());
    };
    // In each pair the first name is the item's field and the second the template's column.
    grupo("ID_FICHA_TECNICA", {{"ID_FICHA_TECNICA", "ID_FICHA_TECNICA"},
                               {"CODIGO_FICHA_TECNICA", "CODIGO_FICHA_TECNICA"},
                               {"DESC_FICHA_TECNICA", "DESC_FICHA_TECNICA"}});
    grupo("LAYOUT_TESTEIRA", {{"LAYOUT_TESTEIRA", "LAYOUT_TESTEIRA"},
                              {"DESCRICAO_LAYOUT_TESTEIRA", "DESCRICAO_LAYOUT_TESTEIRA"}});
    grupo("LAYOUT_INTERNA", {{"LAYOUT_INTERNA", "LAYOUT_INTERNA"},
                             {"DESCRICAO_LAYOUT_INTERNA", "DESCRICAO_LAYOUT_INTERNA"}});
    grupo("ID_IMAGEM_ETIQUETA", {{"ID_IMAGEM_ETIQUETA", "ID_IMAGEM_ETIQUETA"},
                                 {"DESC_IMAGEM_ETIQUETA", "DESC_IMAGEM_ETIQUETA"}});
    // The test reads the raw name, not the query's ARQUIVO column, because that one already holds
    // '<nenhum>' when no file exists and would always look filled.
    const rtl::Variant nome = t("NOME_ARQUIVO_ETIQUETA");
    const bool temArquivo = !nome.isNullOrEmpty();
    set("NOME_ARQUIVO_ETIQUETA", temArquivo ? nome : rtl::Variant::null());
    set("ARQUIVO", temArquivo ? nome : rtl::Variant::null());
    return achou && temArquivo;
}

// Brings the template's label content into a saved item. The item must already be in the table,
// since the statement is an update by its key and otherwise affects no row.
void CopiaArquivoEtiquetaTemplate(db::Database& base, const QString& codigoProduto, double idOrdemVendaItem)
{
    executa(base, u"CopiaArquivoEtiquetaTemplate"_s,
            {B("CODIGO_PRODUTO", codigoProduto), B("ID_ORDEM_VENDA_ITEM", idOrdemVendaItem)});
}

// Stores the content as bytes in the item's row and leaves the file name alone, so the name has to
// be saved with the item itself.
void GravaArquivoEtiqueta(db::Database& base, double idOrdemVendaItem, const QByteArray& conteudo)
{
    executa(base, u"AtualizaArquivoEtiqueta"_s,
            {B("ARQUIVO", rtl::Variant::fromBytes(conteudo)), B("ID_ORDEM_VENDA_ITEM", idOrdemVendaItem)});
}

// Removes content and name together from the stored row. The record held in memory is not touched
// here.
void ExcluiArquivoEtiqueta(db::Database& base, double idOrdemVendaItem)
{
    executa(base, u"ExcluiArquivoEtiqueta"_s, {B("ID_ORDEM_VENDA_ITEM", idOrdemVendaItem)});
}

const QString kTipoArquivoInvalido = u" Tipo de Arquivo inválido! "_s;

// Judges the name alone, by the text from its last dot. Extensions in all lower or all upper case
// pass: "foto.jpg" and "foto.BMP" are accepted, while "foto.Jpg", "foto.jpeg" and a name without a
// dot are not. In "foto.jpg.txt" the last dot counts, so it is refused.
bool ExtensaoImagemValida(const QString& arquivo)
{
    const qsizetype ponto = arquivo.lastIndexOf(u'.');
    if (ponto < 0) return false;
    const QString ext = arquivo.mid(ponto);
    return ext == QLatin1String(".bmp") || ext == QLatin1String(".jpg") || ext == QLatin1String(".BMP") ||
           ext == QLatin1String(".JPG");
}

// ---------------------------------------------------------------- files for viewing

QString NomeArquivoSeguro(const QString& nomeArmazenado)
{
    // Reduces a stored name to a bare file name. Traced for "C:\docs\.nota:1.pdf": the part after
    // the last separator is ".nota:1.pdf", dropping the colon gives ".nota1.pdf", and dropping the
    // leading dot gives "nota1.pdf".
    QString nome = nomeArmazenado;
    // Both kinds of slash are considered, whatever the platform, as the name may have been stored
    // on another one. With neither present the maximum is -1 and the name stays whole.
    const qsizetype barra = std::max(nome.lastIndexOf(u'/'), nome.lastIndexOf(u'\\'));
    if (barra >= 0) nome = nome.mid(barra + 1);
    QString limpo;
    for (QChar c : nome)
        if (c.unicode() >= 0x20 && c != u':' && c.unicode() != 0x7f) limpo += c;
    while (limpo.startsWith(u'.')) limpo.remove(0, 1);
    limpo = limpo.trimmed();
    // A name such as ".." or "docs/" has nothing left at this point, and the file still needs a
    // name.
    return limpo.isEmpty() ? u"arquivo"_s : limpo;
}

// Writes content into a new folder under pasta and returns the full path for a viewer to open. The
// file keeps its stored name, and so its extension, after cleaning by NomeArquivoSeguro. Each
// failure to create the folder or to write the file raises an rtl::Exception, so a returned path
// stands for a completely written file.
QString GravaArquivoVisualizacao(const QString& pasta, const QString& nomeArmazenado, const QByteArray& conteudo)
{
    // The result is not tested here, because a folder that could not be made shows up just below,
    // when the temporary folder inside it is not valid.
    QDir().mkpath(pasta);
    // A folder of its own (mode 0700) keeps the stored name for the viewer
    // without colliding with another file or following a planted link.
    QTemporaryDir privada(QDir(pasta).filePath(u"doc-XXXXXX"_s));
    if (!privada.isValid())
        throw rtl::Exception(u"Não foi possível criar a pasta temporária em %1."_s.arg(pasta));
    // Without this the destructor would delete the folder and the file on return, and the path
    // handed back would lead nowhere.
    privada.setAutoRemove(false);
    const QString caminho = QDir(privada.path()).filePath(NomeArquivoSeguro(nomeArmazenado));
    QFile f(caminho);
    // NewOnly makes the open fail if the file already exists, so nothing is ever overwritten.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw rtl::Exception(u"Não foi possível gravar o arquivo %1."_s.arg(caminho));
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write is caught by comparing the byte count, and flush brings out errors of data
    // still sitting in the buffer, such as a full disk.
    if (f.write(conteudo) != conteudo.size() || !f.flush())
        throw rtl::Exception(u"Não foi possível gravar o arquivo %1."_s.arg(caminho));
    // Closed before the path goes back, so the viewer does not meet a file still held open here.
    f.close();
    return caminho;
}

// ---------------------------------------------------------------- copying items

const QString kNenhumItemCopia =
    u"ATENÇÃO: É necessário selecionar ao menos um item para copiar. Por favor verifique."_s;
const QString kItensCopiados = u"Produto(s) copiado(s) com sucesso!"_s;
// Ends with a colon and a space so that the error text can be appended.
const QString kErroCopia = u"ATENÇÃO: Não foi possível copiar os produtos! Ocorreu o seguinte erro: "_s;

// Copies the chosen items into the destination order. The procedure receives only the destination,
// so the item ids are first placed in CLAUSULA_IN under key 1. The order matters: clearing first
// drops ids of an earlier copy, and the call comes last, when the list is complete. An empty
// idsItens is not refused here and still reaches the procedure, so the selection has to be checked
// beforehand.
void CopiaItensOrdem(db::Database& base, double idOrdemVendaDestino, const std::vector<double>& idsItens)
{
    executa(base, u"LimpaChave1"_s, {});
    for (double id : idsItens) executa(base, u"InsereChave1"_s, {B("numero", id)});
    executa(base, u"CopiarItens"_s, {B("p_id_ordem_venda_destino", idOrdemVendaDestino)});
}

// ---------------------------------------------------------------- counter-marks

const QString kProduzidosAlteracao = u"Atenção! Ordem de Venda possui itens produzidos! "_s;
const QString kProduzidosExclusao = u"Atenção! Ordem de Venda, possui itens produzidos! "_s;

// Tells how much of a product the order's other counter-marks already take, leaving out the item
// being checked so that its stored quantity is not counted beside its new one.
double QuantidadeOutrasContraMarcas(db::Database& base, double idOrdemVenda, const QString& codigoProduto,
                                    double idContraMarcaItemExcluido)
{
    const auto r = linha(base, u"OutrasContraMarcas"_s,
                         {B("id_ordem_venda", idOrdemVenda), B("codigo_produto", codigoProduto),
                          B("id_ov_contra_marca_item", idContraMarcaItemExcluido)});
    // The sum is null when no other counter-mark holds the product, and that means 0.
    return r.empty() || r[0].isNullOrEmpty() ? 0 : r[0].toDouble();
}

// Adds up what production orders have planned for one counter-mark item and names those orders for
// the message. Rows of 30 for "OP 12" and 20 for "OP 15" give 50 and "OP 12, OP 15". Without
// planning the result is 0 and an empty text.
Programado ProgramadoContraMarcaItem(db::Database& base, double idContraMarcaItem)
{
    auto cursor = base.connection().openCursor(Sql(u"ProgramadoContraMarca"_s).texto(),
                                               {B("id_ov_contra_marca_item", idContraMarcaItem)});
    Programado p;
    QStringList ordens;
    std::vector<rtl::Variant> r;
    while (cursor->next(r)) {
        p.quantidade += r[0].isNullOrEmpty() ? 0 : r[0].toDouble();
        ordens << r[1].toString();
    }
    // Shortens only the text for the message; the quantity above still covers all rows.
    p.ordens = ordens.join(u", "_s).left(100);
    return p;
}

// Checks the marked items of a counter-mark one by one and then the totals, returning the first
// refusal. Each item needs a positive quantity, not below what production has planned and, with
// the other counter-marks, not above the order item's quantity. The totals are tested last because
// they need every item added up.
ValidacaoContraMarca ValidaContraMarca(db::Database& base, const ContraMarca& cm,
                                       const std::vector<ItemContraMarca>& marcados)
{
    ValidacaoContraMarca v;
    auto recusa = [&v](const QString& m) {
        v.aceita = false;
        v.mensagem = m;
        return v;
    };
    // Kept apart because weight and unit quantities cannot be added to each other.
    double totalPeso = 0, totalVolume = 0;
    for (const ItemContraMarca& i : marcados) {
        if (i.quantidade <= 0) return recusa(u"Atenção! É Necessário informar a quantidade!"_s);
        const Programado p = ProgramadoContraMarcaItem(base, i.idContraMarcaItem);
        // Equality is allowed: with 50 planned, the quantity may be reduced to 50 but not to 49.
        if (i.quantidade < p.quantidade)
            return recusa(u"Atenção! A Quantidade da Contra Marca não pode ser menor que a programada na Ordem de Produção ("_s +
                          p.ordens + u") ! "_s);
        // The other quantities come from the database and this one from the window. For an order
        // item of 100 with 70 in other counter-marks, 30 is accepted and 31 refused.
        const double outras = QuantidadeOutrasContraMarcas(base, cm.idOrdemVenda, i.codigoProduto, i.idContraMarcaItem);
        if (outras + i.quantidade > i.quantidadeItemOrdem)
            return recusa(u"Atenção! Peso programado nas contra marcas ("_s + cm.nome +
                          u"), é maior que o informado para o item da O.V, produto ("_s + i.codigoProduto + u" - "_s +
                          i.descricaoProduto + u")! "_s);
        (i.peso ? totalPeso : totalVolume) += i.quantidade;
    }
    // Weight items count against the weight limit, unit items against the volume limit.
    if (totalPeso > cm.maximoPeso)
        return recusa(u"Atenção! A soma do Peso dos Itens da Contra Marca é maior que o máximo permitido no mercado de destino "_s +
                      cm.mercado + u", "_s + rtl::FormatFloat(u"#,##0"_s, cm.maximoPeso) + u" Kg! "_s);
    // Reaching the limit exactly is accepted, as with the weight limit above; only going over it
    // refuses.
    if (totalVolume > cm.maximoVolume)
        return recusa(u"Atenção! A soma do valume dos Itens da Contra Marca é maior que o máximo permitido no mercado de destino "_s +
                      cm.mercado + u", "_s + rtl::FormatFloat(u"##0"_s, cm.maximoVolume) + u" Caixas! "_s);
    return v;
}

// ---------------------------------------------------------------- documents

const QString kModeloNaoPermitido =
    u"Modelo de documento não cadastrado, sem acesso para o usuário ou já informado nesta Ordem de Venda!"_s;
const QString kDocumentoSemArquivo = u"É necessário anexar um arquivo! Por favor verifique!"_s;
const QString kArquivoNaoEncontrado = u"O arquivo não foi encontrado!"_s;
const QString kErroAnexarDocumento = u"Erro ao anexar o documento. Erro: "_s;

// Decides whether a typed document model may be used in the order and, if so, brings its
// description and type for display. Passing the id of the document row being edited lets that row
// keep its own model; a null id means a new row. The outcome does not say which condition failed,
// which is why kModeloNaoPermitido names all three.
ModeloDocumento VerificaModeloDocumento(db::Database& base, double idOrdemVenda, const rtl::Variant& idModelo,
                                        const rtl::Variant& idOrdemVendaDocumento)
{
    ModeloDocumento m;
    // An empty model returns the default result without a query.
    if (idModelo.isNullOrEmpty()) return m;
    const auto r = linha(base, u"ModeloDocumentoPermitido"_s,
                         {B("id_modelo_documento", idModelo), B("id_ordem_venda", idOrdemVenda),
                          B("id_ordem_venda_documento", idOrdemVendaDocumento)});
    if (r.empty()) return m;
    m.permitido = true;
    m.descricao = r[0].toString();
    m.tipo = r[1].toString();
    return m;
}

// Returns the lookup's SQL as complete text with the order id written into it, so it can be used
// where no value is bound.
QString PesquisaModeloDocumento(double idOrdemVenda)
{
    QString sql = Sql(u"PesquisaModeloDocumento"_s).texto();
    // Converting to qint64 first means only an integer can enter the text. It also keeps the
    // digits intact: QString::number on the double 1234567 would give "1.23457e+06", while this
    // gives "1234567".
    sql.replace(u":id_ordem_venda"_s, QString::number(qint64(idOrdemVenda)));
    return sql;
}

}  // namespace ov
