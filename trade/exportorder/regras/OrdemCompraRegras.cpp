/*
 * Runs the rules of direct purchase orders: discounts and item amounts, instalments, closing and
 * saving checks, approval, cost distribution, field lookups, tracked materials and sending. The
 * SQL sits in one table built by monta, and the functions below name its entries by key through
 * the helpers linhas, primeiro and executa, binding values by parameter name. Money passes through
 * decimal or whole-cent arithmetic, so sums and limits compare exactly although the interfaces use
 * double. Refusals come back as message text for the caller to show, while approval, reopening,
 * instalments and distribution write to the database. No function here opens or commits a
 * transaction in its own body.
 */
#include "trade/exportorder/regras/OrdemCompraRegras.h"
#include "trade/exportorder/regras/Comum.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "rtl/DateTime.h"
#include "rtl/Decimal.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"

#include <cmath>
#include <set>

using namespace Qt::StringLiterals;

namespace ov::oc {

using namespace consulta;

namespace {

// A short alias for the declaring function, so that each entry of the table below reads as a key
// followed by its statement text.
constexpr auto* I = &DeclaraInstrucao;

// Builds the whole table by value; CatalogoOrdemCompra keeps the single copy. The functions below
// read most results by column position, so a column inserted in the middle of CondicaoItens,
// Categoria, Q_ContaContabil or OC.SomaItens shifts what they read without any compile error.
// Append new columns at the end, or change the indexes along with the text.
std::vector<Instrucao> monta()
{
    // The statements are Oracle SQL: (+) marks the optional side of an outer join, and DECODE(x,
    // 0, column, x) turns a zero parameter into no filter, except for rows where that column is
    // null. A parameter named several times in a text, such as ID_ITEM_COMPRA in Q_TotalDistrib,
    // is bound once by name in the calls below. Commas separate the lines of a text; OC.SomaItens
    // instead joins adjacent literals into one line, so its pieces need their trailing spaces.
    return {
        // The list's orders: origin "C" by company (0: all) and emission
        // period, origin "O" by export order alone.
        I("OC.MainTable", {
            "SELECT 0 SELECIONADO, V.*,",
            "       V.CODIGO_EMPRESA || ' - ' || V.RAZAO_SOCIAL_EMPRESA DESCRICAO_EMPRESA,",
            "       '('|| V.CIFRA || ') ' || V.DESCRICAO_MOEDA DESCRICAO_MOEDA_CIFRA",
            "  FROM ZORPA_MAT.V_ORDEM_COMPRA_DIRETA V",
            " WHERE (V.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, V.CODIGO_EMPRESA, :CODIGO_EMPRESA)",
            "   AND V.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL AND :ORIGEM = 'C')",
            "    OR (V.ID_ORDEM_VENDA = DECODE(NVL(:ID_ORDEM_VENDA,0),0,V.ID_ORDEM_VENDA,:ID_ORDEM_VENDA) AND :ORIGEM = 'O')",
            " ORDER BY V.ANO_ORDEM_COMPRA DESC, V.NUMERO_ORDEM_COMPRA DESC",
        }),
        // The export order's purchase-order tab.
        I("Q_OrdemCompra", {
            "SELECT V.*, V.CODIGO_EMPRESA || ' - ' || V.RAZAO_SOCIAL_EMPRESA DESCRICAO_EMPRESA,",
            "       '('|| V.CIFRA || ') ' || V.DESCRICAO_MOEDA DESCRICAO_MOEDA_CIFRA",
            "  FROM ZORPA_MAT.V_ORDEM_COMPRA_DIRETA V",
            " WHERE V.ID_ORDEM_VENDA = :ID_ORDEM_VENDA",
            " ORDER BY V.ANO_ORDEM_COMPRA DESC, V.NUMERO_ORDEM_COMPRA DESC",
        }),
        I("qryEmpresa", {
            "SELECT E.CODIGO_EMPRESA, '(' || LPAD(E.CODIGO_EMPRESA, 2, '0') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL,",
            "       E.SMTP, E.PORTA, E.E_MAIL_COMPRADOR, E.CODIGO_INDICE,",
            "       E.CODIGO_EMPRESA || ' - ' || E.RAZAO_SOCIAL DESCRICAO_EMPRESA",
            "  FROM ZORPA_FIS.EMPRESA E",
            " WHERE ZORPA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1",
            " ORDER BY 2",
        }),
        I("OC.Q_Parametros", {
            "SELECT P.PERMITE_VARIOS_VENCEDORES, P.ID_PARAMETRO_MATERIAIS, P.UTILIZA_PROCESSO_WEB, P.URL_PROCESSO_WEB,",
            "       P.URL_CRIPTOGRAFIA_COTACAO, P.UTILIZA_NORMATIVA_BRC,",
            "       NVL(N.UTILIZA_CONSOLE_DIVERGENCIA, 0) UTILIZA_CONSOLE_DIVERGENCIA",
            "  FROM ZORPA_MAT.PARAMETRO_MATERIAIS P, ZORPA_MAT.NOTA_ENTRADA_PARAMETROS N",
            " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
            "   AND N.CODIGO_EMPRESA(+) = P.CODIGO_EMPRESA",
        }),
        // The order's items with the totals over all of them.
        I("Q_ItemCompra", {
            "SELECT I.ID_ITEM_COMPRA, I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA, I.CODIGO_MATERIAL,",
            "       M.NOME DESCRICAO_MATERIAL, I.QUANTIDADE, I.CODIGO_UNIDADE_MEDIDA, I.VALOR_UNITARIO,",
            "       I.PERCENTUAL_IPI, NVL(I.VALOR_IPI, 0) VALOR_IPI, NVL(I.TIPO_IPI, 'P') TIPO_IPI,",
            "       DECODE(NVL(I.TIPO_IPI, 'P'), 'P', I.PERCENTUAL_IPI, I.VALOR_IPI) IPI,",
            "       NVL(I.VALOR_ICMS_ST, 0) VALOR_ICMS_ST, I.TIPO_APLICACAO, NVL(I.MARCA, 'DEFAULT') MARCA,",
            "       NVL(I.DESCONTO_PERCENTUAL, 0) DESCONTO_PERCENTUAL, NVL(I.DESCONTO_VALOR, 0) DESCONTO_VALOR,",
            "       NVL(I.DESCONTO_PROMOCIONAL, 0) DESCONTO_PROMOCIONAL, NVL(I.DESCONTO_OUTROS, 0) DESCONTO_OUTROS,",
            "       NVL(I.ACRESCIMO_PERCENTUAL, 0) ACRESCIMO_PERCENTUAL, NVL(I.ACRESCIMO_VALOR, 0) ACRESCIMO_VALOR,",
            "       I.QUANTIDADE_GERADA, NVL(I.VALOR_TOTAL, 0) VALOR_TOTAL, I.TIPO_FRETE,",
            "       NVL(I.VALOR_TOTAL, 0) + NVL(I.VALOR_IPI, 0) + NVL(I.VALOR_ICMS_ST, 0) TOTAL_ITEM,",
            "       NVL(M.ID_TIPO_MATERIAL_BRC, 0) ID_TIPO_MATERIAL_BRC, NVL(B.DESCRICAO, '-') DESCRICAO_TIPO_MATERIAL_BRC,",
            "       M.CODIGO_FAMILIA, M.CODIGO_GRUPO,",
            "       ROUND(T.SUBTOTAL, 2) SUBTOTAL, ROUND(T.VALOR_TOTAL_ITEM, 2) VALOR_TOTAL_ITEM,",
            "       ROUND(T.TOTAL_IPI, 2) TOTAL_IPI, ROUND(T.TOTAL_ST, 2) TOTAL_ST, T.ITENS_BRC_RASTREADO,",
            "       NVL(:VALOR_FRETE, 0) TOTAL_FRETE, NVL(:DESCONTO_COMERCIAL, 0) TOTAL_DESCONTO,",
            "       NVL(:ACRESCIMO_COMERCIAL, 0) TOTAL_ACRESCIMO,",
            "       T.SUBTOTAL + NVL(:VALOR_FRETE, 0) - NVL(:DESCONTO_COMERCIAL, 0) + NVL(:ACRESCIMO_COMERCIAL, 0)",
            "         + T.TOTAL_IPI + T.TOTAL_ST TOTAL_GERAL",
            "  FROM ZORPA_MAT.ITEM_COMPRA I, ZORPA_MAT.MATERIAL M, ZORPA_MAT.BRC_TIPO_MATERIAL B,",
            "       (SELECT NVL(SUM(NVL(X.VALOR_TOTAL, 0)), 0) SUBTOTAL,",
            "               NVL(SUM(NVL(X.VALOR_TOTAL, 0) + NVL(X.VALOR_IPI, 0) + NVL(X.VALOR_ICMS_ST, 0)), 0) VALOR_TOTAL_ITEM,",
            "               NVL(SUM(NVL(X.VALOR_IPI, 0)), 0) TOTAL_IPI, NVL(SUM(NVL(X.VALOR_ICMS_ST, 0)), 0) TOTAL_ST,",
            "               SUM(CASE WHEN NVL(Y.ID_TIPO_MATERIAL_BRC, 0) > 0 THEN 1 ELSE 0 END) ITENS_BRC_RASTREADO",
            "          FROM ZORPA_MAT.ITEM_COMPRA X, ZORPA_MAT.MATERIAL Y",
            "         WHERE X.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND X.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA",
            "           AND Y.CODIGO_MATERIAL = X.CODIGO_MATERIAL) T",
            " WHERE I.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND I.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA",
            "   AND M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
            "   AND B.ID_TIPO_MATERIAL_BRC(+) = M.ID_TIPO_MATERIAL_BRC",
            " ORDER BY I.ID_ITEM_COMPRA",
        }),
        I("Q_ListaCondicaoPagamento", {
            "SELECT DISTINCT C.ID_CONDICAO_PAGAMENTO_COMPRA, C.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO, C.DESCONTO,",
            "       C.CODIGO_FORNECEDOR",
            "  FROM ZORPA_MAT.CONDICAO_PAGAMENTO_COMPRA C, ZORPA_MAT.CONDICAO_PAGAMENTO_COMPRA_ITEM I,",
            "       ZORPA_MAT.FORMA_PAGAMENTO F",
            " WHERE I.ID_CONDICAO_PAGAMENTO_COMPRA = C.ID_CONDICAO_PAGAMENTO_COMPRA",
            "   AND F.CODIGO_FORMA_PAGAMENTO = I.CODIGO_FORMA_PAGAMENTO",
            "   AND (C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR)",
            " ORDER BY 2",
        }),
        I("Q_CondicaoPagamento", {
            "SELECT P.ID_PAGAMENTO_ORDEM, P.ANO_ORDEM_COMPRA, P.NUMERO_ORDEM_COMPRA, P.CODIGO_FORMA_PAGAMENTO, P.DATA,",
            "       P.PERCENTUAL_PAGAMENTO, P.DATA_VENCIMENTO, P.VALOR_PARCELA, NVL(F.DIAS, 0) DIAS,",
            "       (SELECT AVG(NVL(F2.DIAS, 0)) FROM ZORPA_MAT.PAGAMENTO_ORDEM P2, ZORPA_MAT.FORMA_PAGAMENTO F2",
            "         WHERE P2.ANO_ORDEM_COMPRA = P.ANO_ORDEM_COMPRA AND P2.NUMERO_ORDEM_COMPRA = P.NUMERO_ORDEM_COMPRA",
            "           AND F2.CODIGO_FORMA_PAGAMENTO(+) = P2.CODIGO_FORMA_PAGAMENTO) MEDIA,",
            "       (SELECT NVL(SUM(P3.VALOR_PARCELA), 0) FROM ZORPA_MAT.PAGAMENTO_ORDEM P3",
            "         WHERE P3.ANO_ORDEM_COMPRA = P.ANO_ORDEM_COMPRA AND P3.NUMERO_ORDEM_COMPRA = P.NUMERO_ORDEM_COMPRA)",
            "         TOTAL_PARCELAS",
            "  FROM ZORPA_MAT.PAGAMENTO_ORDEM P, ZORPA_MAT.FORMA_PAGAMENTO F",
            " WHERE P.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND P.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA",
            "   AND F.CODIGO_FORMA_PAGAMENTO(+) = P.CODIGO_FORMA_PAGAMENTO",
            " ORDER BY P.DATA_VENCIMENTO",
        }),
        I("TotalParcelas", {
            "SELECT NVL(SUM(VALOR_PARCELA), 0) FROM ZORPA_MAT.PAGAMENTO_ORDEM",
            " WHERE ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA",
        }),
        I("CondicaoItens", {
            "SELECT I.CODIGO_FORMA_PAGAMENTO, I.DATA, I.PERCENTUAL_PAGAMENTO, NVL(F.DIAS, 0) DIAS",
            "  FROM ZORPA_MAT.CONDICAO_PAGAMENTO_COMPRA_ITEM I, ZORPA_MAT.FORMA_PAGAMENTO F",
            " WHERE I.ID_CONDICAO_PAGAMENTO_COMPRA = :ID_CONDICAO_PAGAMENTO_COMPRA",
            "   AND F.CODIGO_FORMA_PAGAMENTO(+) = I.CODIGO_FORMA_PAGAMENTO",
            " ORDER BY NVL(F.DIAS, 0), I.CODIGO_FORMA_PAGAMENTO",
        }),
        I("ExcluiParcelas", {
            "DELETE ZORPA_MAT.PAGAMENTO_ORDEM",
            " WHERE ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA",
        }),
        I("Vencimento", {
            "SELECT ZORPA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(:CODIGO_EMPRESA, :DATA) FROM DUAL",
        }),
        I("InsereParcela", {
            "INSERT INTO ZORPA_MAT.PAGAMENTO_ORDEM (ID_PAGAMENTO_ORDEM, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA,",
            "  CODIGO_FORMA_PAGAMENTO, DATA, PERCENTUAL_PAGAMENTO, DATA_VENCIMENTO, VALOR_PARCELA)",
            "VALUES (ZORPA_MAT.SQ_PAGAMENTO_ORDEM.NEXTVAL, :ANO_ORDEM_COMPRA, :NUMERO_ORDEM_COMPRA,",
            "  :CODIGO_FORMA_PAGAMENTO, :DATA, :PERCENTUAL_PAGAMENTO, :DATA_VENCIMENTO, :VALOR_PARCELA)",
        }),
        I("ExisteOrdemCompra", {
            "SELECT 1 FROM ZORPA_MAT.ORDEM_COMPRA",
            " WHERE ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA",
        }),
        I("possuiItens", {
            "SELECT 1 FROM ZORPA_MAT.ITEM_COMPRA IC",
            " WHERE IC.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND IC.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA",
        }),
        I("LocalEntrega", {
            "SELECT DESCRICAO_LOCAL FROM ZORPA_MAT.LOCAL_ENTREGA WHERE SEQUENCIAL_LOCAL_ENTREGA = :SEQUENCIAL",
        }),
        I("LocalDefault", {
            "SELECT SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL FROM ZORPA_MAT.LOCAL_ENTREGA",
            " WHERE LOCAL_DEFAULT = 1 ORDER BY SEQUENCIAL_LOCAL_ENTREGA",
        }),
        I("Categoria", {
            "SELECT ID_CATEGORIA_COMPRA_DIRETA, CODIGO, DESCRICAO, SOLICITA_JUSTIFICATIVA, APLICACAO",
            "  FROM ZORPA_MAT.CATEGORIA_COMPRA_DIRETA WHERE CODIGO = :CODIGO",
        }),
        I("CategoriaPorId", {
            "SELECT ID_CATEGORIA_COMPRA_DIRETA, CODIGO, DESCRICAO, SOLICITA_JUSTIFICATIVA, APLICACAO",
            "  FROM ZORPA_MAT.CATEGORIA_COMPRA_DIRETA WHERE ID_CATEGORIA_COMPRA_DIRETA = :ID",
        }),
        // Materials a user may put on an item: available ones; for direct
        // application only those bought directly by the user's groups.
        I("Material", {
            "SELECT M.NOME, M.CODIGO_UNIDADE_MEDIDA, NVL(M.ID_TIPO_MATERIAL_BRC, 0) ID_TIPO_MATERIAL_BRC,",
            "       NVL(B.DESCRICAO, '-') DESCRICAO_TIPO_MATERIAL_BRC",
            "  FROM ZORPA_MAT.MATERIAL M, ZORPA_MAT.FAMILIA F, ZORPA_MAT.GRUPO G, ZORPA_MAT.BRC_TIPO_MATERIAL B",
            " WHERE M.CODIGO_MATERIAL = :CODIGO_MATERIAL AND M.SITUACAO = 'D'",
            "   AND F.CODIGO_FAMILIA = M.CODIGO_FAMILIA",
            "   AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO",
            "   AND B.ID_TIPO_MATERIAL_BRC(+) = M.ID_TIPO_MATERIAL_BRC",
            "   AND (:TIPO_APLICACAO <> 'A' OR (M.FORMA_COMPRA IN ('DI', 'AM') AND EXISTS (",
            "        SELECT 1 FROM ZORPA_MAT.GRUPO_USUARIO U WHERE U.CODIGO_FAMILIA = M.CODIGO_FAMILIA",
            "           AND U.CODIGO_GRUPO = M.CODIGO_GRUPO AND U.USUARIO = :USUARIO AND U.PERMITE_COMPRA_DIRETA = 1)))",
        }),
        I("PesquisaMaterial", {
            "SELECT M.CODIGO_MATERIAL \"Código\", M.NOME \"Descrição\", M.CODIGO_UNIDADE_MEDIDA \"Unidade Medida\"",
            "  FROM ZORPA_MAT.MATERIAL M, ZORPA_MAT.FAMILIA F, ZORPA_MAT.GRUPO G",
            " WHERE M.SITUACAO = 'D' AND F.CODIGO_FAMILIA = M.CODIGO_FAMILIA",
            "   AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO",
            "   AND (:TIPO_APLICACAO <> 'A' OR (M.FORMA_COMPRA IN ('DI', 'AM') AND EXISTS (",
            "        SELECT 1 FROM ZORPA_MAT.GRUPO_USUARIO U WHERE U.CODIGO_FAMILIA = M.CODIGO_FAMILIA",
            "           AND U.CODIGO_GRUPO = M.CODIGO_GRUPO AND U.USUARIO = :USUARIO AND U.PERMITE_COMPRA_DIRETA = 1)))",
            " ORDER BY 2",
        }),
        I("HomologacaoBrc", {
            "SELECT ID_HOMOLOG_FORNECEDOR, DESCRICAO_SITUACAO FROM ZORPA_MAT.V_BRC_HOMOLOG_FORNCEDOR",
            " WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR ORDER BY DATA_FINAL DESC",
        }),
        I("TipoMaterialHomologBRC", {
            "SELECT H.ID_TIPO_MATERIAL_BRC, T.DESCRICAO FROM ZORPA_MAT.BRC_HOMOLOG_FORNEC_MATERIAL H,",
            "       ZORPA_MAT.BRC_TIPO_MATERIAL T",
            " WHERE H.ID_HOMOLOG_FORNECEDOR = :ID_HOMOLOG_FORNECEDOR AND H.ID_TIPO_MATERIAL_BRC = :ID_TIPO",
            "   AND T.ID_TIPO_MATERIAL_BRC = H.ID_TIPO_MATERIAL_BRC",
        }),
        // Special authorities of the company for the families and groups of the order's items.
        I("AlcadasEspeciais", {
            "SELECT DISTINCT A.SEQUENCIAL_ALCADA_ESPECIAL, A.VALOR_LIMITE",
            "  FROM ZORPA_MAT.ALCADA_ESPECIAL A, ZORPA_MAT.ITEM_COMPRA I, ZORPA_MAT.MATERIAL M",
            " WHERE I.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND I.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA",
            "   AND M.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA",
            "   AND A.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND A.CODIGO_GRUPO = M.CODIGO_GRUPO",
        }),
        I("UsuarioAlcadaEspecial", {
            "SELECT 1 FROM ZORPA_MAT.USUARIO_ALCADA_ESPECIAL",
            " WHERE SEQUENCIAL_ALCADA_ESPECIAL = :SEQUENCIAL AND CODIGO_USUARIO = :USUARIO",
        }),
        I("AlcadaEmpresa", {
            "SELECT 1 FROM ZORPA_MAT.ALCADA A, ZORPA_MAT.USUARIO_ALCADA U",
            " WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA AND U.SEQUENCIAL_ALCADA = A.SEQUENCIAL_ALCADA",
            "   AND U.CODIGO_USUARIO = :USUARIO AND A.VALOR_LIMITE >= :VALOR_TOTAL",
        }),
        I("AprovadorWorkflow", {
            "SELECT 1 FROM ZORPA_GER.WORKFLOW W, ZORPA_GER.WORKFLOW_ITEM I",
            " WHERE W.ID_TABELA_BASE = 2 AND NVL(W.CODIGO_EMPRESA, :CODIGO_EMPRESA) = :CODIGO_EMPRESA",
            "   AND I.ID_WORKFLOW = W.ID_WORKFLOW AND I.OPERACAO = 'A' AND I.ATIVO = 1 AND I.USERNAME = :USUARIO",
        }),
        I("AprovaItens", {
            "UPDATE ZORPA_MAT.ITEM_COMPRA I",
            "   SET APROVADO = DECODE(NVL(I.QUANTIDADE, 0), 0, 0, 1), USUARIO = :USUARIO, DATA_APROVADO = :DATA",
            " WHERE EXISTS (SELECT 1 FROM ZORPA_MAT.ORDEM_COMPRA O WHERE O.SEQUENCIAL_ORDEM_COMPRA = :SEQUENCIAL",
            "                  AND O.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA AND O.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA)",
        }),
        I("AprovaOrdem", {
            "UPDATE ZORPA_MAT.ORDEM_COMPRA SET APROVADO = 'S', DATA_APROVADO = :DATA, DATA_ENVIO = :DATA, ENVIADA = 1",
            " WHERE SEQUENCIAL_ORDEM_COMPRA = :SEQUENCIAL",
        }),
        I("ReabreItens", {
            "UPDATE ZORPA_MAT.ITEM_COMPRA I SET APROVADO = NULL, USUARIO = NULL, DATA_APROVADO = NULL",
            " WHERE EXISTS (SELECT 1 FROM ZORPA_MAT.ORDEM_COMPRA O WHERE O.SEQUENCIAL_ORDEM_COMPRA = :SEQUENCIAL",
            "                  AND O.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA AND O.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA)",
        }),
        I("ReabreOrdem", {
            "UPDATE ZORPA_MAT.ORDEM_COMPRA SET APROVADO = NULL, DATA_APROVADO = NULL, DATA_ENVIO = NULL, ENVIADA = 0",
            " WHERE SEQUENCIAL_ORDEM_COMPRA = :SEQUENCIAL",
        }),
        // Distribution rows of an item and their totals.
        I("Q_Distrib", {
            "SELECT D.ID_ITEM_COMPRA_CUSTO, D.ID_ITEM_COMPRA, D.VALOR, D.CODIGO_EMPENHO, D.CODIGO_OBJETO_CUSTO,",
            "       (SELECT O.DESCRICAO FROM ZORPA_GER.OBJETO_CUSTO O WHERE O.CODIGO_OBJETO_CUSTO = D.CODIGO_OBJETO_CUSTO) DESCRICAO_OBJ,",
            "       (SELECT E.DESCRICAO FROM ZORPA_GER.EMPENHO E WHERE E.CODIGO_EMPENHO = D.CODIGO_EMPENHO) DESCRICAO_EMPENHO",
            "  FROM ZORPA_MAT.ITEM_COMPRA_CUSTO D",
            " WHERE D.ID_ITEM_COMPRA = :ID_ITEM_COMPRA",
            " ORDER BY D.ID_ITEM_COMPRA_CUSTO",
        }),
        I("Q_TotalDistrib", {
            "SELECT NVL((SELECT SUM(D.VALOR) FROM ZORPA_MAT.ITEM_COMPRA_CUSTO D WHERE D.ID_ITEM_COMPRA = :ID_ITEM_COMPRA), 0)",
            "         VALOR_DISTRIBUIDO,",
            "       NVL((SELECT I.VALOR_TOTAL FROM ZORPA_MAT.ITEM_COMPRA I WHERE I.ID_ITEM_COMPRA = :ID_ITEM_COMPRA), 0)",
            "       - NVL((SELECT SUM(D.VALOR) FROM ZORPA_MAT.ITEM_COMPRA_CUSTO D WHERE D.ID_ITEM_COMPRA = :ID_ITEM_COMPRA), 0)",
            "         VALOR_A_DISTRIBUIR",
            "  FROM DUAL",
        }),
        I("SomaDistribuicao", {
            "SELECT ROUND(NVL(SUM(VALOR), 0), 2) FROM ZORPA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = :ID_ITEM_COMPRA",
        }),
        I("ExcluiDistribuicao", {
            "DELETE ZORPA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = :ID_ITEM_COMPRA",
        }),
        I("GeraDistribuicao", {
            "BEGIN",
            "  zorpa_ger.pkg_tabela_rateio_item.incluir_distribuicao_compra(:p_id_tabela_rateio, :p_id_item_compra);",
            "END;",
        }),
        I("Q_ContaContabil", {
            "SELECT C.CONTA CODIGO_EMPENHO, NVL(C.POSSUI_CENTRO_CUSTO, 0) POSSUI_CENTRO_CUSTO,",
            "       (SELECT COUNT(*) FROM ZORPA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X",
            "         WHERE X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) POSSUI_OBJETO_CUSTO,",
            "       (SELECT MIN(X.CODIGO_OBJETO_CUSTO) FROM ZORPA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X",
            "         WHERE X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL",
            "        HAVING COUNT(*) = 1) CODIGO_OBJETO_CUSTO,",
            "       C.CODIGO_CONTA_CONTABIL, C.CONTA,",
            "       (SELECT O.DESCRICAO FROM ZORPA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X, ZORPA_GER.OBJETO_CUSTO O",
            "         WHERE X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL",
            "           AND O.CODIGO_OBJETO_CUSTO = X.CODIGO_OBJETO_CUSTO",
            "           AND 1 = (SELECT COUNT(*) FROM ZORPA_FIS.CONTA_CONTABIL_OBJETO_CUSTO Y",
            "                     WHERE Y.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL)) DESCRICAO",
            "  FROM ZORPA_FIS.CONTA_CONTABIL C",
            " WHERE C.CONTA = :codigo_empenho",
            "   AND (C.CODIGO_EMPRESA = :codigo_empresa OR C.CODIGO_EMPRESA IN",
            "        (SELECT F.CODIGO_EMPRESA FROM ZORPA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa))",
        }),
        I("ObjetoDaConta", {
            "SELECT 1 FROM ZORPA_FIS.CONTA_CONTABIL C, ZORPA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X, ZORPA_GER.OBJETO_CUSTO O",
            " WHERE C.CONTA = :codigo_empenho",
            "   AND (C.CODIGO_EMPRESA = :codigo_empresa OR C.CODIGO_EMPRESA IN",
            "        (SELECT F.CODIGO_EMPRESA FROM ZORPA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa))",
            "   AND X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL AND X.CODIGO_OBJETO_CUSTO = :codigo_objeto",
            "   AND O.CODIGO_OBJETO_CUSTO = X.CODIGO_OBJETO_CUSTO AND O.ATIVO = 1",
        }),
        // A financial account of an expense or investment group that is a
        // leaf ledger account of the company or its head office.
        I("ContaFinanceiraValida", {
            "SELECT 1 FROM ZORPA_GER.EMPENHO E, ZORPA_GER.GRUPO_EMPENHO G",
            " WHERE E.CODIGO_EMPENHO = :codigo_empenho AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1",
            "   AND G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO AND G.TIPO IN ('D', 'I')",
            "   AND EXISTS (SELECT 1 FROM ZORPA_FIS.CONTA_CONTABIL C",
            "                WHERE C.CONTA = E.CODIGO_EMPENHO",
            "                  AND (C.CODIGO_EMPRESA = :codigo_empresa OR C.CODIGO_EMPRESA IN",
            "                       (SELECT F.CODIGO_EMPRESA FROM ZORPA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa))",
            "                  AND NOT EXISTS (SELECT 1 FROM ZORPA_FIS.CONTA_CONTABIL P",
            "                                   WHERE P.CODIGO_CONTA_PAI = C.CODIGO_CONTA_CONTABIL))",
        }),
        I("ObjetoCusto", {
            "/*PRG #7575*/ SELECT DESCRICAO, ATIVO FROM ZORPA_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :codigo",
        }),
        I("ContaMaterial", {
            "/*PRG# 5049*/ SELECT 1 FROM ZORPA_GER.EMPENHO E, ZORPA_MAT.MATERIAL M, ZORPA_MAT.GRUPO G",
            " WHERE M.CODIGO_MATERIAL = :codigo_material",
            "   AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO",
            "   AND E.CODIGO_EMPENHO = :codigo_empenho AND E.ATIVO = 1",
            "   AND ((NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0 AND G.CODIGO_EMPENHO = E.CODIGO_EMPENHO)",
            "     OR (NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0 AND G.CODIGO_EMPENHO IS NULL AND EXISTS",
            "         (SELECT 1 FROM ZORPA_MAT.GRUPO_OBJETO_EMPENHO O WHERE O.CODIGO_FAMILIA = G.CODIGO_FAMILIA",
            "             AND O.CODIGO_GRUPO = G.CODIGO_GRUPO AND O.CODIGO_EMPENHO = E.CODIGO_EMPENHO))",
            "     OR NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 1)",
        }),
        // Lookups of the windows' code fields and what their exits read.
        I("OC.PesquisaFornecedor", {
            "SELECT F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\", F.CGC_FORNECEDOR \"CNPJ\",",
            "       F.CIDADE \"Cidade\"",
            "  FROM ZORPA_MAT.FORNECEDOR F",
            " ORDER BY 2",
        }),
        I("PesquisaCategoria", {
            "SELECT C.CODIGO \"Código\", C.DESCRICAO \"Descrição\" FROM ZORPA_MAT.CATEGORIA_COMPRA_DIRETA C",
            " WHERE C.ID_CATEGORIA_COMPRA_DIRETA > 1",
            " ORDER BY 1",
        }),
        I("OC.PesquisaMoeda", {
            "SELECT I.CODIGO_INDICE \"Código\", I.CIFRA \"Cifra\", I.DESCRICAO \"Descrição\" FROM ZORPA_FIN.INDICE I",
            " ORDER BY 1",
        }),
        I("PesquisaLocalEntrega", {
            "SELECT L.SEQUENCIAL_LOCAL_ENTREGA \"Código\", L.DESCRICAO_LOCAL \"Descrição\" FROM ZORPA_MAT.LOCAL_ENTREGA L",
            " ORDER BY 2",
        }),
        I("PesquisaTransportadora", {
            "SELECT T.SEQUENCIAL_TRANSPORTADORA \"Código\", T.RAZAO_SOCIAL \"Razão Social\" FROM ZORPA_VEN.TRANSPORTADORA T",
            " ORDER BY 2",
        }),
        I("PesquisaTabelaRateio", {
            "SELECT T.ID_TABELA_RATEIO \"Tabela\", T.DESCRICAO \"Descrição\" FROM ZORPA_GER.TABELA_RATEIO T ORDER BY 2",
        }),
        I("PesquisaObjetoCusto", {
            "SELECT O.CODIGO_OBJETO_CUSTO \"Código\", O.DESCRICAO \"Descrição\" FROM ZORPA_GER.OBJETO_CUSTO O",
            " WHERE O.ATIVO = 1 ORDER BY 1",
        }),
        I("DescricaoFornecedor", {
            "SELECT RAZAO_SOCIAL FROM ZORPA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :CODIGO",
        }),
        I("DescricaoMoeda", {
            "SELECT '(' || CIFRA || ') ' || DESCRICAO FROM ZORPA_FIN.INDICE WHERE CODIGO_INDICE = :CODIGO",
        }),
        I("DescricaoTransportadora", {
            "SELECT RAZAO_SOCIAL FROM ZORPA_VEN.TRANSPORTADORA WHERE SEQUENCIAL_TRANSPORTADORA = :CODIGO",
        }),
        I("DescricaoTabelaRateio", {
            "SELECT DESCRICAO FROM ZORPA_GER.TABELA_RATEIO WHERE ID_TABELA_RATEIO = :CODIGO",
        }),
        I("DescricaoEmpenho", {
            "SELECT DESCRICAO FROM ZORPA_GER.EMPENHO WHERE CODIGO_EMPENHO = :CODIGO AND ATIVO = 1",
        }),
        // The receiving divergences of an order and their log.
        I("Q_ItensOcorencias", {
            "SELECT O.ID_NOTA_ENTRADA_OCORRENCIA CASO,",
            "       DECODE(O.SITUACAO, 'A', 'Aguardando Aprovação', 'R', 'Resolvida', 'Pendente') SITUACAO_CASO,",
            "       D.DESCRICAO DIVERGENCIA,",
            "       DECODE(I.TIPO, 'NO', 'Nota Entrada x Ordem Compra', 'NF', 'Nota Entrada x Físico') TIPO,",
            "       DECODE(I.SITUACAO, 'P', 'Pendente', 'N', 'Aguardando Aprovação', 'A', 'Aprovada', 'R', 'Reprovada') SITUACAO_ITEM,",
            "       I.CODIGO_MATERIAL, M.NOME MATERIAL, C.DESCRICAO OCORRENCIA, C.OPERACAO,",
            "       DECODE(C.SOLICITA_JUSTIFICATIVA, 1, 'Sim', 'Não') SOLICITA_JUSTIFICATIVA,",
            "       DECODE(C.SOLICITA_APROVACAO, 1, 'Sim', 'Não') SOLICITA_APROVACAO, I.JUSTIFICATIVA,",
            "       I.DATA_CRIACAO, I.USUARIO_CRIACAO, I.DATA_APROVACAO, I.USUARIO_APROVACAO",
            "  FROM zorpa_mat.nota_entrada_ocorrencia O, zorpa_mat.nota_entrada_ocorr_item I,",
            "       zorpa_mat.nota_entrada_divergencia D, zorpa_mat.ocorrencias_compras C, ZORPA_MAT.MATERIAL M",
            " WHERE O.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND O.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA",
            "   AND I.ID_NOTA_ENTRADA_OCORRENCIA = O.ID_NOTA_ENTRADA_OCORRENCIA",
            "   AND D.ID_NOTA_ENTRADA_DIVERGENCIA(+) = I.ID_NOTA_ENTRADA_DIVERGENCIA",
            "   AND C.ID_OCORRENCIAS_COMPRAS(+) = I.ID_OCORRENCIAS_COMPRAS",
            "   AND M.CODIGO_MATERIAL(+) = I.CODIGO_MATERIAL",
            " ORDER BY O.ID_NOTA_ENTRADA_OCORRENCIA, I.ID_NOTA_ENTRADA_OCORR_ITEM",
        }),
        I("Q_Historico", {
            "SELECT O.ID_NOTA_ENTRADA_OCORRENCIA CASO,",
            "       DECODE(O.SITUACAO, 'A', 'Aguardando Aprovação', 'R', 'Resolvida', 'Pendente') SITUACAO_CASO,",
            "       L.DATA, L.USUARIO, L.NOME_TERMINAL, L.DESCRICAO",
            "  FROM zorpa_mat.nota_entrada_ocorrencia O, zorpa_mat.nota_entrada_ocorr_log L",
            " WHERE O.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND O.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA",
            "   AND L.ID_NOTA_ENTRADA_OCORRENCIA = O.ID_NOTA_ENTRADA_OCORRENCIA",
            " ORDER BY O.ID_NOTA_ENTRADA_OCORRENCIA, L.DATA DESC",
        }),
        I("EmailsFornecedor", {
            "SELECT E_MAIL FROM ZORPA_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :ID_ENTIDADE AND TIPO = 'CP' ORDER BY E_MAIL",
        }),
        I("AtualizarOrdemCompra", {
            "UPDATE zorpa_mat.ordem_compra SET enviada = 1, data_envio = :data",
            " WHERE numero_ordem_compra = :numero AND ano_ordem_compra = :ano",
        }),
        // The items' count and totals (with the tracked materials).
        I("OC.SomaItens", {
            "SELECT COUNT(*), NVL(SUM(NVL(I.VALOR_TOTAL, 0)), 0), NVL(SUM(NVL(I.VALOR_IPI, 0)), 0), "
            "NVL(SUM(NVL(I.VALOR_ICMS_ST, 0)), 0), "
            "SUM(CASE WHEN NVL(M.ID_TIPO_MATERIAL_BRC, 0) > 0 THEN 1 ELSE 0 END) "
            "FROM ZORPA_MAT.ITEM_COMPRA I, ZORPA_MAT.MATERIAL M "
            "WHERE I.ANO_ORDEM_COMPRA = :ano AND I.NUMERO_ORDEM_COMPRA = :numero "
            "AND M.CODIGO_MATERIAL(+) = I.CODIGO_MATERIAL",
        }),
        I("OC.Hoje", {"SELECT TRUNC(SYSDATE) FROM DUAL"}),
        I("OC.ProximoNumero", {"SELECT ZORPA_MAT.SQ_NUMERO_ORDEM_COMPRA.NEXTVAL FROM DUAL"}),
    };
}

}  // namespace

// Gives access to the table without copying it, so the returned reference can be kept for as long
// as the program runs normally.
const std::vector<Instrucao>& CatalogoOrdemCompra()
{
    // A function-local static is built at the first call, and C++ guarantees that concurrent first
    // calls build it once. This also makes the table usable from another file's static
    // initialisation, whatever the order in which the files are initialised.
    static const std::vector<Instrucao> c = monta();
    return c;
}

// Rounds to two places in decimal, so 2.346 gives 2.35. The closing messages use it so that the
// amounts they print are rounded the same way as the stored ones.
double Arredonda2(double valor)
{
    return rtl::Decimal::fromDouble(valor).rounded(2).toDouble();
}

namespace {
// Amounts meet in whole cents, so that 0.1 + 0.2 compares as 0.3.
int64_t cents(double v)
{
    // The integer result can be added and compared with no binary remainder. Limit and equality
    // checks on money below go through here; comparing the doubles directly could refuse two
    // amounts that print the same.
    return rtl::Decimal::fromDouble(v).toCents();
}
// The inverse of cents: the integer is read as a number with two decimal places, so 12345 becomes
// 123.45.
double deCents(int64_t c)
{
    return rtl::Decimal::fromScaled(c, 2).toDouble();
}
// The factor 0.01 used for percentages. Multiplying by it needs no number of places, unlike
// divided, so the discount calculation can postpone its rounding to the last step.
const rtl::Decimal centesimo = rtl::Decimal::fromScaled(1, 2);
rtl::Decimal dec(double v)
{
    return rtl::Decimal::fromDouble(v);
}
// a × b / 100 in cents, rounded once.
double percentualDe(double a, double b)
{
    // The product is divided by 100 and rounded in the same step: 2.5 percent of 200.10 is 5.0025,
    // which gives 5.00. The operands are interchangeable, so it doesn't matter which one is the
    // percentage.
    return (dec(a) * dec(b)).divided(100, 2).toDouble();
}
}  // namespace

// ---------------------------------------------------------------- order totals

DescontoAcrescimo CalculaDescontoAcrescimo(double base, double desconto, const QString& tipoDesconto, double desconto2,
                                           double acrescimos, const QString& tipoAcrescimo)
{
    // Two discounts are combined here: the commercial one, a percentage or an amount according to
    // tipoDesconto, and desconto2, which is a percentage. The branches below cover the commercial
    // one alone, the second alone and both together, and each yields an unrounded amount together
    // with the equivalent percentage of the base.
    DescontoAcrescimo r;
    // The discount amount straight from the operands, rounded once; the
    // percentage is what the window shows.
    const rtl::Decimal b = dec(base);
    // Stays unrounded through all branches. Rounding the first discount before applying the second
    // could move the final amount by a cent.
    rtl::Decimal valor;
    // A second discount of zero or less counts as absent, so the commercial discount stands alone,
    // whatever its sign.
    if (desconto2 <= 0) {
        // Given as a percentage, 10 on a base of 200 yields an amount of 20. Given as an amount,
        // 20 on the same base yields 10 percent, so both ways of typing it describe the same
        // discount.
        if (tipoDesconto == QLatin1String("P")) {
            r.percentual = desconto;
            valor = b * dec(desconto) * centesimo;
        } else {
            // The guard avoids dividing by an empty order's base of zero; the percentage is then
            // shown as 0.
            r.percentual = base != 0 ? desconto * 100 / base : 0;
            valor = dec(desconto);
        }
    } else if (desconto <= 0) {
        r.percentual = desconto2;
        valor = b * dec(desconto2) * centesimo;
    } else {
        // The commercial discount has to be an amount before the second one can be applied to what
        // it leaves of the base.
        const rtl::Decimal comercial = tipoDesconto == QLatin1String("V") ? dec(desconto) : b * dec(desconto) * centesimo;
        // The discounts cascade instead of adding up. With a base of 1000, 10 percent and then 5
        // percent, the first takes 100 and the second takes 5 percent of the remaining 900, which
        // is 45. The total is 145, not the 150 that 15 percent would give.
        valor = comercial + dec(desconto2) * (b - comercial) * centesimo;
        // Expresses the cascade as one percentage of the base: 145 on 1000 gives 14.5. Twelve
        // places keep enough precision for display, and a base of zero is caught before the
        // division.
        r.percentual = base != 0 ? (valor * 100).divided(b, 12).toDouble() : 0;
    }
    // The one rounding of the discount. With a base of zero the result is 0 even when a fixed
    // amount was typed, so an order without value carries no discount.
    r.desconto = base != 0 ? valor.rounded(2).toDouble() : 0;
    // An increase in percent is taken on the full base, not on the base less discounts, and is
    // rounded to cents. One given as an amount is passed on exactly as received.
    r.acrescimo = tipoAcrescimo == QLatin1String("P") ? percentualDe(acrescimos, base) : acrescimos;
    return r;
}

// Reads the count and sums of an order's items in one query. The material is outer-joined there,
// so an item whose material is missing still counts towards the amounts.
TotaisItens SomaItens(db::Database& base, double ano, double numero)
{
    TotaisItens t;
    const auto l = linhas(base, u"OC.SomaItens"_s, {B("ano", ano), B("numero", numero)});
    // Leaves the totals at their initial values if the query yields no row at all. An order
    // without items doesn't come this way: an aggregate without GROUP BY still returns one row,
    // with a count of 0.
    if (l.empty()) return t;
    t.itens = int(numeroOuZero(l[0][0]));
    t.subtotal = numeroOuZero(l[0][1]);
    t.totalIpi = numeroOuZero(l[0][2]);
    t.totalSt = numeroOuZero(l[0][3]);
    // This sum has no NVL in the statement, so it is null for an order without items, and the
    // conversion turns that into 0.
    t.itensBrc = int(numeroOuZero(l[0][4]));
    // Adds the three parts as whole cents, so the result is exactly the sum of the rounded parts:
    // 100.10 plus 5.05 plus 0.20 gives 105.35.
    t.valorTotalItem = deCents(cents(t.subtotal) + cents(t.totalIpi) + cents(t.totalSt));
    return t;
}

// ---------------------------------------------------------------- item values

ValoresItem CalculaItem(double quantidade, double valorUnitario, double ipi, const QString& tipoIpi,
                        double acrescimoValor, double descontoValor)
{
    // Derives an item's amounts in a fixed order: the gross value first, then the IPI on it, then
    // the total. For 3 units at 10.50 with 10 percent IPI, an increase of 2.00 and a discount of
    // 1.50, the gross value is 31.50, the IPI 3.15 and the total 32.00.
    ValoresItem v;
    // The gross value is rounded before anything is based on it, so the IPI and the total start
    // from the amount that is also returned, not from a hidden longer one.
    const rtl::Decimal bruto = (dec(quantidade) * dec(valorUnitario)).rounded(2);
    v.bruto = bruto.toDouble();
    // With type V the typed figure is the tax amount and the percentage is derived from it: 3.15
    // on 31.50 gives 10.00. Any other type takes the figure as a percentage. A gross value of zero
    // gives 0 percent instead of a division by zero.
    if (tipoIpi == QLatin1String("V")) {
        v.valorIpi = ipi;
        v.percentualIpi = !bruto.isZero() ? (dec(ipi) * 100).divided(bruto, 2).toDouble() : 0;
    } else {
        // The tax is based on the gross value, so the item's increase and discount don't change
        // it.
        v.valorIpi = (dec(ipi) * bruto).divided(100, 2).toDouble();
        v.percentualIpi = ipi;
    }
    // The total leaves the IPI out. SomaItens and the item query add IPI and ICMS ST on top of it,
    // so including the tax here would count it twice.
    v.valorTotal = (bruto + dec(acrescimoValor) - dec(descontoValor)).rounded(2).toDouble();
    return v;
}

// Tests just the first letter: a category application that starts with A or D gives A, and
// anything else, an empty text included, gives E.
QString TipoAplicacaoPadrao(const QString& aplicacaoCategoria)
{
    return aplicacaoCategoria.startsWith(u'A') || aplicacaoCategoria.startsWith(u'D') ? u"A"_s : u"E"_s;
}

// Compares the whole text, unlike TipoAplicacaoPadrao: a longer value that merely starts with A
// doesn't pass.
bool AplicacaoLivre(const QString& aplicacaoCategoria)
{
    return aplicacaoCategoria == QLatin1String("A");
}

// Falls back to A: an exact E gives E, while any other text, even an empty one, gives A. For an
// empty text this is the opposite of TipoAplicacaoPadrao, so the two can't be swapped.
QString AplicacaoImposta(const QString& aplicacaoCategoria)
{
    return aplicacaoCategoria == QLatin1String("E") ? u"E"_s : u"A"_s;
}

// ---------------------------------------------------------------- instalments

std::vector<double> ValoresParcelas(double total, const std::vector<double>& percentuais)
{
    // Splits a total so that the parts add up to it to the cent. A total of 100.00 over three
    // shares of 33.33 percent gives 33.33, 33.33 and 33.34. An empty list of percentages gives an
    // empty result.
    std::vector<double> r;
    int64_t usado = 0;
    const int64_t totalCents = cents(total);
    for (size_t i = 0; i < percentuais.size(); ++i) {
        // The last part ignores its own percentage and takes whatever the earlier ones left. It
        // therefore absorbs the rounding difference, and also any gap when the percentages don't
        // add up to 100; a single instalment gets the whole total.
        const int64_t v = i + 1 == percentuais.size() ? totalCents - usado : (dec(total) * dec(percentuais[i])).divided(100, 2).toCents();
        usado += v;
        r.push_back(deCents(v));
    }
    return r;
}

// Replaces an order's instalments with those of a payment condition and returns how many it wrote.
// ValidaFechamento later compares their sum with the order's value, so they have to be generated
// again when that value changes.
int GeraParcelas(db::Database& base, double ano, double numero, const rtl::Variant& idCondicao, double codigoEmpresa,
                 const rtl::Variant& previsaoEntrega, double valorTotal)
{
    // The old instalments go first, so that running this again doesn't pile up rows. A condition
    // without items therefore leaves the order with no instalments and returns 0.
    executa(base, u"ExcluiParcelas"_s, {B("ANO_ORDEM_COMPRA", ano), B("NUMERO_ORDEM_COMPRA", numero)});
    // The rows come sorted by days, so the last one, which takes the rounding remainder in
    // ValoresParcelas, is the one with the longest term. The values and the rows are matched by
    // index below, so their order must stay the same.
    const auto itens = linhas(base, u"CondicaoItens"_s, {B("ID_CONDICAO_PAGAMENTO_COMPRA", idCondicao)});
    std::vector<double> percentuais;
    for (const auto& l : itens) percentuais.push_back(numeroOuZero(l[2]));
    const std::vector<double> valores = ValoresParcelas(valorTotal, percentuais);
    // The day comes from the database server rather than from this machine's clock. Reading it
    // once, before the loop, gives all instalments the same starting day.
    const double hoje = numeroOuZero(primeiro(base, u"OC.Hoje"_s, {}));
    const bool semPrevisao = previsaoEntrega.isNullOrEmpty();
    for (size_t i = 0; i < itens.size(); ++i) {
        const double dias = numeroOuZero(itens[i][3]);
        // The term counts from the expected delivery or, without one, from today. Taking the floor
        // drops the time of day: a forecast of 45000.6 with 30 days gives day 45030.
        const double data = (semPrevisao ? hoje : std::floor(previsaoEntrega.toDouble())) + dias;
        // The database function has the last word on the due date for the company; the day
        // computed above is just its input.
        const rtl::Variant vencimento = primeiro(base, u"Vencimento"_s,
                                                 {B("CODIGO_EMPRESA", codigoEmpresa), B("DATA", rtl::Variant::fromDate(data))});
        // A null due date is bound as null, while any other result is wrapped again as a date by
        // way of its day number. The payment form, date and percentage are copied unchanged from
        // the condition's row, so the stored percentage of the last instalment may differ slightly
        // from its value.
        executa(base, u"InsereParcela"_s,
                {B("ANO_ORDEM_COMPRA", ano), B("NUMERO_ORDEM_COMPRA", numero), B("CODIGO_FORMA_PAGAMENTO", itens[i][0]),
                 B("DATA", itens[i][1]), B("PERCENTUAL_PAGAMENTO", itens[i][2]),
                 B("DATA_VENCIMENTO", vencimento.isNullOrEmpty() ? vencimento : rtl::Variant::fromDate(vencimento.toDouble())),
                 B("VALOR_PARCELA", valores[i])});
    }
    return int(itens.size());
}

// ---------------------------------------------------------------- checks

const QString kPrevisaoObrigatoria =
    u"OPERAÇÃO NÃO PERMITIDA! É obrigatório preencher a Previsão de Entrega da Ordem de Compra. Por favor verifique."_s;
const QString kItensObrigatorios =
    u"OPERAÇÃO NÃO PERMITIDA! É obrigatório informar o(s) Iten(s) da Ordem de Compra. Por favor verifique."_s;

namespace {
// A date counts as filled when its day number is above zero, so both an empty value and day 0 are
// treated as missing.
bool dataPreenchida(const rtl::Variant& d)
{
    return !d.isNullOrEmpty() && numeroOuZero(d) > 0;
}
}  // namespace

// Collects the objections to closing an order instead of stopping at the first, so the user can be
// shown all of them together. An empty list means that nothing was found. The flag is true for the
// instalment and delivery messages and false for the justification.
std::vector<Mensagem> ValidaFechamento(const DadosFechamento& d)
{
    std::vector<Mensagem> r;
    // Compares whole cents, since a sum of instalments held as double can differ from the total in
    // a far decimal place. A difference of a single cent is still reported.
    if (cents(d.totalParcelas) != cents(d.valorTotal))
        r.push_back({u"ATENÇÃO! O Valor Total das Parcelas das Condições Comerciais(R$ "_s +
                         rtl::FormatFloat(u"###,###,##0.00"_s, Arredonda2(d.totalParcelas)) +
                         u") está divergente do Valor Total da Compra(R$ "_s +
                         rtl::FormatFloat(u"###,###,##0.00"_s, Arredonda2(d.valorTotal)) + u"). Por favor verifique."_s,
                     true});
    // The length is tested on the text as it stands, so blanks count as characters. Categories
    // that don't ask for a justification skip the test.
    if (d.solicitaJustificativa && d.justificativa.length() < 10)
        r.push_back({u"ATENÇÃO! A Categoria da Compra solicita que seja informado uma justificativa com mais de 10 "
                     "caracteres. Por favor verifique."_s,
                     false});
    if (d.previsaoEntrega.isNullOrEmpty() || numeroOuZero(d.previsaoEntrega) < 0)
        r.push_back({u"ATENÇÃO! É obrigatório informar o Prazo Entrega. Por favor verifique"_s, true});
    return r;
}

// Returns the first objection to saving the order, or an empty text when there is none. The checks
// on the order's own fields come first, and the database is asked about the delivery place at the
// end.
QString ChecaOrdem(db::Database& base, const OrdemParaGravar& o)
{
    if (o.idCategoria.isNullOrEmpty())
        return u"ATENÇÃO! É obrigatório informar a Categoria da Compra Direta. Por favor verifique."_s;
    if (o.dataEmissao.isNullOrEmpty() || numeroOuZero(o.dataEmissao) < 0)
        return u"ATENÇÃO! Data de Emissão precisa estar preenchida. Por favor verifique."_s;
    // The forecast may still be empty at this stage, and the comparison is then skipped;
    // ValidaFechamento demands it later. Equal dates pass, but a time of day in either value takes
    // part in the comparison.
    if (!o.previsaoEntrega.isNullOrEmpty() && numeroOuZero(o.previsaoEntrega) >= 0 &&
        numeroOuZero(o.dataEmissao) > numeroOuZero(o.previsaoEntrega))
        return u"ATENÇÃO! Data de Previsão de Entrega precisa ser maior ou igual a Data de Emissão. Por favor verifique."_s;
    // An order without a delivery place, or with code 0, is accepted without a query. A code above
    // zero has to exist in the table.
    if (numeroOuZero(o.sequencialLocalEntrega) > 0 &&
        primeiro(base, u"LocalEntrega"_s, {B("SEQUENCIAL", o.sequencialLocalEntrega)}).isNull())
        return u"ATENÇÃO! Local de Entrega não localizado. Por favor verifique."_s;
    return QString();
}

// Counts the whole days between two moments, both given as day numbers with the time as a
// fraction. The sign is dropped, so a forecast two days ago gives 2 just as one two days ahead
// does.
int PrazoEntrega(double agora, double previsaoEntrega)
{
    // The difference is rounded to whole milliseconds before the fraction of a day is cut off.
    // Without this, a difference of exactly 3 days held as 2.9999999999 would become 2. A real
    // 2.75 days still gives 2.
    const double ms = std::fabs(previsaoEntrega - agora) * 86400000.0;
    return int(std::trunc(std::round(ms) / 86400000.0));
}

// The statement selects the constant 1, so a null result can only mean that no row matched.
bool ExisteOrdemCompra(db::Database& base, double ano, double numero)
{
    return !primeiro(base, u"ExisteOrdemCompra"_s,
                     {B("ANO_ORDEM_COMPRA", ano), B("NUMERO_ORDEM_COMPRA", numero)})
                .isNull();
}

// Takes the number before the year, the reverse of ExisteOrdemCompra. Both are double, so the
// compiler accepts swapped arguments without a warning.
bool PossuiItens(db::Database& base, double numero, double ano)
{
    return !primeiro(base, u"possuiItens"_s, {B("ANO_ORDEM_COMPRA", ano), B("NUMERO_ORDEM_COMPRA", numero)})
                .isNull();
}

// Returns the drawn number itself when the year has no order with it, and otherwise draws from the
// sequence until one is free. The number is checked but not reserved here.
double NumeroLivre(db::Database& base, double ano, double numeroSorteado)
{
    double numero = numeroSorteado;
    // Each collision costs one more draw and one more query. The check is made per year, so a
    // number used in another year doesn't block this one.
    while (ExisteOrdemCompra(base, ano, numero))
        numero = numeroOuZero(primeiro(base, u"OC.ProximoNumero"_s, {}));
    return numero;
}

// Gives one reason why an order can't be selected, or an empty text when it can. Later tests
// overwrite earlier ones, so missing items win over a missing forecast, which wins over the
// status; reordering the lines changes which message appears.
QString MotivoNaoSelecionavel(const QString& situacao, const rtl::Variant& previsaoEntrega, bool possuiItens)
{
    QString motivo;
    if (situacao == QLatin1String("Pendente") || situacao == u"Liberado Aprovação"_s ||
        situacao == QLatin1String("Reprovado"))
        motivo = u"OPERAÇÃO NÃO PERMITIDA! Não é permitido selecionar uma Ordem de Compra com a situação "_s + situacao +
                 u". Por favor verifique!"_s;
    if (!dataPreenchida(previsaoEntrega)) motivo = kPrevisaoObrigatoria;
    if (!possuiItens) motivo = kItensObrigatorios;
    return motivo;
}

// ---------------------------------------------------------------- approval

bool PermiteAprovar(db::Database& base, double codigoEmpresa, double ano, double numero, double valorTotal,
                    const QString& usuario)
{
    // Looks for special authorities that cover the family and group of at least one item. If there
    // are any, they replace the company's general authority, which is then not consulted.
    const auto especiais = linhas(base, u"AlcadasEspeciais"_s,
                                  {B("ANO_ORDEM_COMPRA", ano), B("NUMERO_ORDEM_COMPRA", numero),
                                   B("CODIGO_EMPRESA", codigoEmpresa)});
    bool permite = false;
    if (!especiais.empty()) {
        // Every special authority the order's items fall under must let the user approve.
        permite = true;
        // A single authority that doesn't cover the user or the amount is enough to refuse. With
        // limits of 5000 and 1000 and an order of 3000, the second one refuses even if the user
        // belongs to both.
        for (const auto& a : especiais) {
            const bool membro = !primeiro(base, u"UsuarioAlcadaEspecial"_s,
                                          {B("SEQUENCIAL", a[0]), B("USUARIO", usuario)})
                                     .isNull();
            // The limit itself is included: an order exactly as large as the limit passes. Both
            // sides are compared in cents.
            if (!membro || cents(numeroOuZero(a[1])) < cents(valorTotal)) permite = false;
        }
    } else {
        // Without special authorities, one general authority of the company that lists the user
        // and has a sufficient limit is enough.
        permite = !primeiro(base, u"AlcadaEmpresa"_s,
                            {B("CODIGO_EMPRESA", codigoEmpresa), B("USUARIO", usuario), B("VALOR_TOTAL", valorTotal)})
                       .isNull();
    }
    // The last resort for both routes above: an active approver in the workflow may approve, and
    // no amount is compared here. This lets a workflow approver through even where a special
    // authority refused.
    if (!permite)
        permite = !primeiro(base, u"AprovadorWorkflow"_s,
                            {B("CODIGO_EMPRESA", codigoEmpresa), B("USUARIO", usuario)})
                       .isNull();
    return permite;
}

// Approves the items and then the order itself with the same moment, so the dates of both agree.
// The order is also marked as sent in the same update, and an item without quantity gets 0 instead
// of 1 as its approval.
void AprovaOrdem(db::Database& base, double sequencial, const QString& usuario, double dataHora)
{
    const rtl::Variant data = rtl::Variant::fromDate(dataHora);
    executa(base, u"AprovaItens"_s, {B("SEQUENCIAL", sequencial), B("USUARIO", usuario), B("DATA", data)});
    executa(base, u"AprovaOrdem"_s, {B("SEQUENCIAL", sequencial), B("DATA", data)});
}

// Undoes what AprovaOrdem wrote on the items and on the order. It also clears the sent mark and
// date, including those set by MarcaEnviada, so a reopened order counts as not yet sent.
void ReabreOrdem(db::Database& base, double sequencial)
{
    executa(base, u"ReabreItens"_s, {B("SEQUENCIAL", sequencial)});
    executa(base, u"ReabreOrdem"_s, {B("SEQUENCIAL", sequencial)});
}

// ---------------------------------------------------------------- cost distribution

const QString kValorZero = u"O Valor deve ser maior do que 0 (zero)."_s;
const QString kUltrapassado = u"Valor a ser distribuído foi ultrapassado !"_s;

// Reads the amount already distributed and the amount still open for an item. The open amount is
// the item's total less its rows, so it turns negative when the rows exceed the total.
TotalDistribuicao TotalDistribuido(db::Database& base, double idItemCompra)
{
    TotalDistribuicao t;
    const auto l = linhas(base, u"Q_TotalDistrib"_s, {B("ID_ITEM_COMPRA", idItemCompra)});
    if (!l.empty()) {
        t.distribuido = numeroOuZero(l[0][0]);
        t.aDistribuir = numeroOuZero(l[0][1]);
    }
    return t;
}

// Finds the ledger account by its number in the company or in a company it is a branch of. An
// empty number or no match returns the initial result, so callers can read its fields without
// testing for a missing account.
ContaContabil VerificaContaContabil(db::Database& base, const rtl::Variant& codigoEmpenho, double codigoEmpresa)
{
    ContaContabil c;
    if (codigoEmpenho.isNullOrEmpty()) return c;
    const auto l = linhas(base, u"Q_ContaContabil"_s,
                          {B("codigo_empenho", codigoEmpenho), B("codigo_empresa", codigoEmpresa)});
    if (l.empty()) return c;
    c.encontrada = true;
    c.possuiCentroCusto = int(numeroOuZero(l[0][1]));
    // This is a count of the cost objects linked to the account, not a yes or no, which is why
    // ChecaLinhaDistribuicao tests it for at least 1.
    c.possuiObjetoCusto = int(numeroOuZero(l[0][2]));
    // Filled when the account has exactly one linked cost object. With none or with several the
    // statement yields null, since there is no single choice to propose.
    c.objetoUnico = l[0][3];
    c.descricaoObjeto = l[0][6].isNullOrEmpty() ? QString() : l[0][6].toString();
    return c;
}

// Checks one distribution row before it is stored; an empty text lets it pass. The row is taken by
// reference because the check may also clear its cost object, so the caller has to store the row
// as it stands afterwards.
QString ChecaLinhaDistribuicao(db::Database& base, LinhaDistribuicao& l)
{
    // The amount tests come first because they need no query. In the one that follows, an edited
    // row's old value is credited back: with 10.00 open, raising a row from 50.00 to 60.00 uses
    // exactly those 10.00 and passes, while 60.01 is refused.
    if (cents(l.valor) <= 0) return kValorZero;
    // One rounding for all money: half away from zero.
    if (cents(l.aDistribuir) < cents(l.valor) - cents(l.valorAntigo)) return kUltrapassado;
    // Without the unified chart of accounts the amounts are all that is checked, and the account
    // and cost object stay as typed.
    if (!l.planoContasUnificado) return QString();
    const ContaContabil conta = VerificaContaContabil(base, l.codigoEmpenho, l.codigoEmpresa);
    // An account with linked cost objects demands one of them: leaving the field empty is refused
    // as well, and the object must also be active. An account with no links skips this test.
    if (conta.possuiObjetoCusto >= 1) {
        const bool permitido =
            !l.codigoObjetoCusto.isNullOrEmpty() &&
            !primeiro(base, u"ObjetoDaConta"_s,
                      {B("codigo_empenho", l.codigoEmpenho), B("codigo_empresa", l.codigoEmpresa),
                       B("codigo_objeto", l.codigoObjetoCusto)})
                 .isNull();
        if (!permitido)
            return u"Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "_s;
    }
    // An account without a cost centre carries no cost object, so a typed one is dropped silently.
    // This comes after the test above, which therefore judges the object the user typed and not
    // the cleared value.
    if (conta.possuiCentroCusto == 0) l.codigoObjetoCusto = rtl::Variant::null();
    // An empty account isn't refused here. A typed one must be an active financial account of an
    // expense or investment group, and a leaf of the ledger, that is, an account with no accounts
    // below it.
    if (!l.codigoEmpenho.isNullOrEmpty() &&
        primeiro(base, u"ContaFinanceiraValida"_s,
                 {B("codigo_empenho", l.codigoEmpenho), B("codigo_empresa", l.codigoEmpresa)})
            .isNull())
        return u"Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário "
               "configurá-la no cadastro de Plano de Contas! "_s;
    return QString();
}

// Settles an item's distribution: no value means there is nothing to object to, otherwise the text
// explains the difference. Despite its name it can also write, as the first branch deletes rows.
std::optional<QString> ValidaDistribuicao(db::Database& base, double idItemCompra, double valorTotalItem,
                                          bool aplicacaoDireta, bool permiteAlteracao)
{
    // Distribution belongs to direct application. When an item is of another kind, its rows are
    // removed, so that none remain from an earlier choice.
    if (!aplicacaoDireta) {
        executa(base, u"ExcluiDistribuicao"_s, {B("ID_ITEM_COMPRA", idItemCompra)});
        return std::nullopt;
    }
    // When changes aren't allowed, a difference isn't reported, since the user couldn't correct
    // it. The deletion above happens regardless of this permission.
    if (!permiteAlteracao) return std::nullopt;
    const double soma = numeroOuZero(primeiro(base, u"SomaDistribuicao"_s, {B("ID_ITEM_COMPRA", idItemCompra)}));
    if (cents(soma) == cents(valorTotalItem)) return std::nullopt;
    return u"Valor da distribuição divergente!"_s + u"\n"_s + u"Valor do Item: "_s +
           rtl::FormatFloat(u"##,###,###,##0.00"_s, valorTotalItem) + u" , Valor distribuido: "_s +
           rtl::FormatFloat(u"###,###,##0.00"_s, soma);
}

// The material's group decides. If it permits all consumption accounts, any active account passes.
// If not, its own account is the one allowed, and a group without an account of its own falls back
// to the list of accounts linked to it.
bool ContaPermitidaMaterial(db::Database& base, const rtl::Variant& codigoEmpenho, double codigoMaterial)
{
    return !primeiro(base, u"ContaMaterial"_s,
                     {B("codigo_material", codigoMaterial), B("codigo_empenho", codigoEmpenho)})
                .isNull();
}

// ---------------------------------------------------------------- lookups

Saida SaidaCategoria(db::Database& base, const rtl::Variant& codigo)
{
    // The result pairs column names with values for the fields that depend on the typed category
    // code. In a refusal they are still returned, as nulls, next to the message.
    Saida s;
    const QStringList colunas{u"ID_CATEGORIA_COMPRA_DIRETA"_s, u"DESCRICAO_CATEGORIA"_s, u"SOLICITA_JUSTIFICATIVA"_s,
                              u"APLICACAO"_s};
    auto limpa = [&] {
        for (const QString& c : colunas) s.valores.emplace_back(c, rtl::Variant::null());
    };
    // Clearing the code is a valid action: the dependent fields are emptied, with no message and
    // no query.
    if (codigo.isNullOrEmpty() || numeroOuZero(codigo) == 0) {
        limpa();
        return s;
    }
    const auto l = linhas(base, u"Categoria"_s, {B("CODIGO", codigo)});
    if (l.empty()) {
        limpa();
        s.mensagem = u"ATENÇÃO! Categoria não localizada. Por favor verifique."_s;
        s.erro = s.cancela = true;
        return s;
    }
    // The category with key 1 exists but can't be chosen by hand. PesquisaCategoria leaves it out
    // of its list with the same rule, so both places have to change together.
    if (numeroOuZero(l[0][0]) == 1) {
        limpa();
        s.mensagem = u"ATENÇÃO! Categoria ("_s + l[0][1].toString() + u" - "_s + l[0][2].toString() +
                     u") não permitida. Por favor verifique."_s;
        s.erro = s.cancela = true;
        return s;
    }
    // The positions don't run in parallel: column 1 of the row is the code, which the user already
    // typed, so the description comes from column 2 and the others follow one place later.
    s.valores = {{colunas[0], l[0][0]}, {colunas[1], l[0][2]}, {colunas[2], l[0][3]}, {colunas[3], l[0][4]}};
    return s;
}

Saida SaidaMaterial(db::Database& base, const rtl::Variant& codigo, const QString& tipoAplicacao, const QString& usuario)
{
    // Works like SaidaCategoria for a material, but the answer also depends on the application
    // type and the user. For type A the statement demands a material of purchase form DI or AM and
    // a user allowed to buy its group directly.
    Saida s;
    const QStringList colunas{u"DESCRICAO_MATERIAL"_s, u"CODIGO_UNIDADE_MEDIDA"_s, u"ID_TIPO_MATERIAL_BRC"_s,
                              u"DESCRICAO_TIPO_MATERIAL_BRC"_s};
    auto limpa = [&] {
        for (const QString& c : colunas) s.valores.emplace_back(c, rtl::Variant::null());
    };
    if (codigo.isNullOrEmpty() || numeroOuZero(codigo) == 0) {
        limpa();
        return s;
    }
    const auto l = linhas(base, u"Material"_s,
                          {B("CODIGO_MATERIAL", codigo), B("TIPO_APLICACAO", tipoAplicacao), B("USUARIO", usuario)});
    // No row doesn't have to mean an unknown code. A material that isn't available, or that this
    // user may not buy for direct application, ends here with the same message.
    if (l.empty()) {
        limpa();
        s.mensagem = u"ATENÇÃO! Material não localizada. Por favor verifique."_s;
        s.erro = s.cancela = true;
        return s;
    }
    // Works by position: the four names in colunas stand in the same order as the columns of the
    // Material statement, and have to be kept that way.
    for (int i = 0; i < 4; ++i) s.valores.emplace_back(colunas[i], l[0][size_t(i)]);
    return s;
}

QString ChecaItemBrc(db::Database& base, double codigoFornecedor, int itensRastreados, const rtl::Variant& idTipoBrc,
                     const QString& descricaoTipo)
{
    // A material is tracked when its type key is above zero; null and 0 both mean untracked. This
    // matches how the item queries count tracked materials.
    const bool rastreado = numeroOuZero(idTipoBrc) > 0;
    // Tracked and untracked materials don't share an order, so one tracked item already present
    // refuses an untracked one.
    if (itensRastreados > 0 && !rastreado)
        return u"ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido inserir um item não rastreado. Por favor verifique."_s;
    if (itensRastreados == 0 && rastreado)
        return u"ATENÇÃO! Já existe(m) item(s) não rastreado(s) e não é permitido inserir um item rastreado. Por favor verifique."_s;
    // An untracked material needs no supplier approval, so the remaining queries are skipped.
    if (!rastreado) return QString();
    const auto h = linhas(base, u"HomologacaoBrc"_s, {B("CODIGO_FORNECEDOR", codigoFornecedor)});
    // Rows come with the latest end date first, so just the most recent approval is judged; an
    // older one still marked as valid doesn't help. The status is compared without regard to case.
    // A supplier with no approval at all passes this line and is refused by the next test.
    if (!h.empty() && h[0][1].toString().toUpper() != QLatin1String("VIGENTE"))
        return u"ATENÇÃO! O Fornecedor informado não está com homologação vigente. Por favor verifique."_s;
    // The material type must be listed under that same approval. The test for an empty list comes
    // first because its key is read from the first row.
    const bool homologado =
        !h.empty() && !primeiro(base, u"TipoMaterialHomologBRC"_s,
                                {B("ID_HOMOLOG_FORNECEDOR", h[0][0]), B("ID_TIPO", idTipoBrc)})
                           .isNull();
    if (!homologado)
        return u"ATENÇÃO! O Tipo de Material "_s + idTipoBrc.toString() + u" - "_s + descricaoTipo +
               u" não está homologado para o fornecedor informado. Por favor verifique."_s;
    return QString();
}

// ---------------------------------------------------------------- sending

QString EmailsFornecedor(db::Database& base, const rtl::Variant& idEntidade)
{
    // Collects the supplier's purchasing addresses in alphabetical order.
    QStringList r;
    for (const auto& l : linhas(base, u"EmailsFornecedor"_s, {B("ID_ENTIDADE", idEntidade)}))
        r << l[0].toString();
    // Joined with semicolons and no blanks, ready for a recipient field. Without addresses the
    // result is an empty text, which the caller has to handle before sending.
    return r.join(u';');
}

// Marks an order as sent by number and year, in that order. Both are double, so swapping them
// compiles and would simply match another order or none.
void MarcaEnviada(db::Database& base, double numero, double ano, double data)
{
    // Stores the day without its time, whereas AprovaOrdem writes the full moment it is given to
    // the same column. Code that compares sending dates has to allow for both.
    executa(base, u"AtualizarOrdemCompra"_s,
            {B("data", rtl::Variant::fromDate(std::floor(data))), B("numero", numero), B("ano", ano)});
}

}  // namespace ov::oc
