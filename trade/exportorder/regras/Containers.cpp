/*
 * Holds the named SQL statements for export containers, their product lines and their shipping
 * criteria, together with the rules that run them or decide from their results. The statements are
 * assembled once into a catalogue, and the functions further down look them up by name and bind
 * values by parameter name, so a statement's name, parameters and column order must change
 * together with the function that uses it. Checks hand back a refusal or a message text, empty
 * when nothing stands in the way, and leave the decision to stop to their caller. Button, lock and
 * enabling rules work purely on the values passed in and touch no database. The remittance import
 * writes its lines under one savepoint, so a refusal leaves none of them behind.
 */
#include "trade/exportorder/regras/Containers.h"
#include "trade/exportorder/regras/Comum.h"

#include "db/Connection.h"
#include "db/Transaction.h"
#include "rtl/Decimal.h"
#include "rtl/Exception.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

constexpr auto* I = &DeclaraInstrucao;
// Declared ahead because montaContainers calls it, while its definition has to follow the column
// tables it loops over.
void montaGrade(std::vector<Instrucao>& v);

// Fills the catalogue in two parts: the fixed statements here, then the container and line
// statements that montaGrade appends. Several readers take result columns by index, so a column
// added to a SELECT belongs at its end unless the reading function is changed too.
std::vector<Instrucao> montaContainers()
{
    std::vector<Instrucao> v;
    // LeContainerLiberacao reads these six columns by position. Without a sales order the note is
    // null, and the lot count is 0 because a comparison with a null order number matches no row.
    // The note text is cut to 100 characters.
    v.push_back(I("Container.Liberacao",
                  {"SELECT /*PROG# 7313*/ C.TIPO_ESTUFAGEM, C.SEQUENCIAL_PEDIDO, C.NUMERO_CONTAINER, C.ID_INVOICE,",
                   "       CASE WHEN C.SEQUENCIAL_PEDIDO IS NULL THEN NULL",
                   "            ELSE SUBSTR(ZORPA_VEN.NOTAS_PEDIDO(C.SEQUENCIAL_PEDIDO), 1, 100) END NOTA,",
                   "       (SELECT COUNT(1) FROM ZORPA_VEN.ITEM_PEDIDO IP, ZORPA_VEN.ITEM_PEDIDO_LOTE IPL",
                   "         WHERE IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO",
                   "           AND IP.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO) INICIOU_EXPEDICAO",
                   "  FROM ZORPA_VEN.CONTAINER C",
                   " WHERE C.ID_CONTAINER = :id_container"}));
    // Shipping and billing release share one package procedure and differ only in the last
    // argument: 1 here, 0 in the next statement. Both use the same two parameter names, which lets
    // LiberaContainer pass one bind list to either.
    v.push_back(I("Container.LiberaExpedicao",
                  {"BEGIN", "zorpa_ven.pkg_container.liberar_expedicao_faturamento(:id_invoice,:id_container,1);", "END;"}));
    v.push_back(I("Container.LiberaFaturamento",
                  {"BEGIN", "zorpa_ven.pkg_container.liberar_expedicao_faturamento(:id_invoice, :id_container, 0);",
                   "END;"}));
    // One undo serves both kinds of release, so it needs the container's key and nothing about how
    // it was released.
    v.push_back(I("Container.DesfazLiberacao",
                  {"BEGIN", "zorpa_ven.pkg_container.desfazer_liberar_exped_fat(:id_container);", "END;"}));
    // The target of a move or copy: only the order's own invoices.
    v.push_back(I("Container.InvoiceDestino", {"select id_invoice from zorpa_ven.invoice ",
                                               " where numero_invoice = :numero_invoice ",
                                               "   and id_ordem_venda = :id_ordem_venda ",
                                               " order by id_invoice"}));
    v.push_back(I("Container.Move", {"UPDATE /*PROG# 7313*/ ZORPA_VEN.CONTAINER SET ID_INVOICE = :ID_INVOICE",
                                     " WHERE ID_CONTAINER = :OLD_ID_CONTAINER"}));
    v.push_back(I("Container.Copia",
                  {"BEGIN", "zorpa_ven.pkg_container.copiar(:id_container, :id_invoice_destino, :quantidade);", "END;"}));
    // DISTINCT folds a company's lines with the same sequence into one row. SugereSequenciaEmpresa
    // uses only the first row returned.
    v.push_back(I("Container.SequenciaEmpresa",
                  {"Select /*PRG #7312*/ DISTINCT cp.sequencia_embarque",
                   "  from zorpa_ven.container_produto cp",
                   " where cp.id_container = :id_container",
                   "   and cp.codigo_empresa = :codigo_empresa"}));
    // An aggregate without GROUP BY returns a row even for a container with no lines; the maximum
    // is then null, since the inner NVL only covers lines that exist without a sequence.
    v.push_back(I("Container.MaiorSequencia", {"select max( nvl(sequencia_embarque,0) ) from zorpa_ven.container_produto",
                                               " where id_container = :id_container"}));
    v.push_back(I("Container.EmpresaExiste",
                  {"SELECT 1 FROM ZORPA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :codigo_empresa"}));
    v.push_back(I("Container.ProdutoNaOrdem",
                  {"select /*PRG# 7313*/ 1 from zorpa_ven.ordem_venda_item oi",
                   " where oi.id_ordem_venda = :id_ordem_venda",
                   "   and oi.sequencial_produto = :sequencial_produto"}));
    // Leaves out the company being checked, so its own lines may share a sequence, and returns who
    // else holds it as "code - name" for the refusal message.
    v.push_back(I("Container.SequenciaOutraEmpresa",
                  {"select /*PRG# 7313*/ (e.codigo_empresa || ' - ' || e.razao_social) empresa",
                   "  from zorpa_ven.container_produto cp, zorpa_fis.empresa e",
                   " where cp.id_container = :id_container",
                   "   and cp.codigo_empresa <> :codigo_empresa",
                   "   and cp.sequencia_embarque = :sequencia_embarque",
                   "   and e.codigo_empresa = cp.codigo_empresa"}));
    // Counts by container, company and product, not by line key. Two lines with the same three
    // values therefore see the same criteria.
    v.push_back(I("Container.CriteriosLinha",
                  {"select count(1) from zorpa_ven.criterio_expedicao_container",
                   " where id_container = :id_container",
                   "   and codigo_empresa = :codigo_empresa",
                   "   and sequencial_produto = :sequencial_produto"}));
    // Adds up a line's criteria apart from the one being edited. The excluded key must not be
    // null: a comparison with null is never true in SQL, so every row would drop out of the sum.
    // ChecaCriterio passes -1 for a criterion that has no key yet.
    v.push_back(I("CriterioExpedicao.Soma", {" SELECT /*PROG# 7537*/ SUM(C.QUANTIDADE) QUANTIDADE       ",
                                    "   FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER C",
                                    "  WHERE C.ID_CONTAINER_PRODUTO = :id_container_produto",
                                    "    AND C.ID_CRITERIO_EXP_CONTAINER <> :id_criterio_exp_container"}));
    // The copy draws its own key from the sequence, so it is an independent row with no link back
    // to the criterion it came from. RemoveCopia has to find it again by its values.
    v.push_back(I("CriterioExpedicao.Copia",
                  {" INSERT INTO /*PROG# 7537*/ ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER ",
                   "   (ID_CRITERIO_EXP_CONTAINER, ID_CONTAINER_PRODUTO, ID_CONTAINER, CODIGO_EMPRESA,",
                   "    SEQUENCIAL_PRODUTO, DATA_INICIAL, DATA_FINAL, QUANTIDADE)",
                   " VALUES (ZORPA_VEN.SQ_CRITERIO_EXP_CONTAINER.NEXTVAL, :id_container_produto, :id_container,",
                   "    :codigo_empresa, :sequencial_produto, :data_inicial, :data_final, :quantidade)"}));
    // A copy keeps no reference to its source, so it is recognised by line, dates and quantity. If
    // any of those changed after the copy was made, nothing matches and the row stays; if the line
    // holds several criteria with the same values, all of them go.
    v.push_back(I("CriterioExpedicao.RemoveCopia",
                  {"DELETE /*PROG# 7537*/ ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER ",
                   " WHERE ID_CONTAINER = :id_container",
                   "   AND CODIGO_EMPRESA = :codigo_empresa",
                   "   AND SEQUENCIAL_PRODUTO = :sequencial_produto",
                   "   AND ID_CONTAINER_PRODUTO = :id_container_produto",
                   "   AND DATA_INICIAL = :data_inicial",
                   "   AND DATA_FINAL = :data_final",
                   "   AND QUANTIDADE = :quantidade"}));
    // The left join keeps the item when the product has no description in the requested language,
    // leaving only that column null. Ordering by item key makes the first row the lowest-keyed
    // item when the order lists the product more than once.
    v.push_back(I("LinhaContainer.ItemDaOrdem",
                  {"select /*PRG #8209*/ oi.sequencial_produto, oi.tipo_unidade, oi.valor_unitario, oi.valor_unitario_fob, oi.valor_frete ",
                   "     , pp.descricao_ministerio descricao_idioma",
                   "  from zorpa_ven.ordem_venda_item oi",
                   "  join zorpa_ven.produto p on p.sequencial_produto = oi.sequencial_produto",
                   "  left join zorpa_ven.produto_pcp pp on pp.sequencial_produto = p.sequencial_produto",
                   "                                    and pp.id_idioma = :id_idioma",
                   " where oi.id_ordem_venda = :id_ordem_venda",
                   "   and p.codigo_produto = :codigo_produto",
                   " order by oi.id_ordem_venda_item"}));
    // The criteria window: the line's criteria, their writes, and the
    // container's lines with the tick of the current criterion.
    v.push_back(I("Q_CriterioExpedicao",
                  {"SELECT /*PROG# 7537*/ C.ID_CRITERIO_EXP_CONTAINER, C.ID_CONTAINER_PRODUTO, C.ID_CONTAINER,",
                   "       C.CODIGO_EMPRESA, C.SEQUENCIAL_PRODUTO, C.DATA_INICIAL, C.DATA_FINAL, C.QUANTIDADE,",
                   "       C.USUARIO_CRIACAO",
                   "  FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER C",
                   " WHERE C.ID_CONTAINER_PRODUTO = :ID_CONTAINER_PRODUTO",
                   " ORDER BY C.DATA_INICIAL, C.ID_CRITERIO_EXP_CONTAINER"}));
    // Takes the key as a parameter, unlike CriterioExpedicao.Copia, so it must be drawn before the
    // row is written.
    v.push_back(I("Upd_CriterioExpedicaoInsert",
                  {"INSERT /*PROG# 7537*/ INTO ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER",
                   "  (ID_CRITERIO_EXP_CONTAINER, ID_CONTAINER_PRODUTO, ID_CONTAINER, CODIGO_EMPRESA, SEQUENCIAL_PRODUTO,",
                   "   DATA_INICIAL, DATA_FINAL, QUANTIDADE, USUARIO_CRIACAO)",
                   "VALUES (:ID_CRITERIO_EXP_CONTAINER, :ID_CONTAINER_PRODUTO, :ID_CONTAINER, :CODIGO_EMPRESA,",
                   "   :SEQUENCIAL_PRODUTO, :DATA_INICIAL, :DATA_FINAL, :QUANTIDADE, :USUARIO_CRIACAO)"}));
    // Only dates, quantity and user can change. The line, container, company and product of a
    // criterion are fixed at insertion, so moving one to another line takes a delete and an
    // insert.
    v.push_back(I("Upd_CriterioExpedicaoModify",
                  {"UPDATE /*PROG# 7537*/ ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER",
                   "   SET DATA_INICIAL = :DATA_INICIAL, DATA_FINAL = :DATA_FINAL, QUANTIDADE = :QUANTIDADE,",
                   "       USUARIO_CRIACAO = :USUARIO_CRIACAO",
                   " WHERE ID_CRITERIO_EXP_CONTAINER = :OLD_ID_CRITERIO_EXP_CONTAINER"}));
    v.push_back(I("Upd_CriterioExpedicaoDelete",
                  {"DELETE /*PROG# 7537*/ FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER",
                   " WHERE ID_CRITERIO_EXP_CONTAINER = :OLD_ID_CRITERIO_EXP_CONTAINER"}));
    // ALTERAR is 1 when a line's container, company and product already have a criterion with
    // exactly these dates and this quantity. The line key takes no part, so two lines of the same
    // company and product are ticked together, while RemoveCopia deletes for one line key only.
    v.push_back(I("Q_ProdutosCriterio",
                  {"SELECT /*PROG# 7537*/ CP.ID_CONTAINER_PRODUTO, CP.ID_CONTAINER, CP.CODIGO_EMPRESA,",
                   "       CP.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO,",
                   "       CASE WHEN EXISTS (SELECT 1 FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER C",
                   "                          WHERE C.ID_CONTAINER = CP.ID_CONTAINER",
                   "                            AND C.CODIGO_EMPRESA = CP.CODIGO_EMPRESA",
                   "                            AND C.SEQUENCIAL_PRODUTO = CP.SEQUENCIAL_PRODUTO",
                   "                            AND C.DATA_INICIAL = :data_inicial",
                   "                            AND C.DATA_FINAL = :data_final",
                   "                            AND C.QUANTIDADE = :quantidade) THEN 1 ELSE 0 END ALTERAR",
                   "  FROM ZORPA_VEN.CONTAINER_PRODUTO CP, ZORPA_VEN.PRODUTO P",
                   " WHERE P.SEQUENCIAL_PRODUTO = CP.SEQUENCIAL_PRODUTO",
                   "   AND CP.ID_CONTAINER = :id_container",
                   " ORDER BY CP.ID_CONTAINER, CP.CODIGO_EMPRESA, P.DESCRICAO"}));
    montaGrade(v);
    return v;
}

// The columns Upd_Container writes: all of them on insert, all but the key and
// the slaughter, production and expiry dates on update.
const char* const kColunasContainer[] = {
    "ID_INVOICE", "NUMERO_CONTAINER", "DATA_CARREGAMENTO", "LACRE", "LACRE_SIF", "NUMERO_SD", "NUMERO_RE",
    "DATA_TAXA_CAMBIO", "VALOR_TAXA_CAMBIO", "VALOR_PREVISTO", "DATA_PREVISTA", "VALOR_ADIANTAMENTO",
    "DATA_ADIANTAMENTO", "OBSERVACAO_EXPEDICAO", "TIPO_ESTUFAGEM", "ID_ARMAZEM_EXPORTACAO", "SEQUENCIAL_NOTA_REMESSA",
    "SEQUENCIAL_TRANSPORTADORA", "PLACA_VEICULO", "CERTIFICADO_SANITARIO1", "CERTIFICADO_SANITARIO2",
    "CERTIFICADO_SANITARIO3", "CERTIFICADO_SANITARIO4", "NUMERO_RIEX", "SD_RE_DIFERENTE_INVOICE", "VALOR_FRETE",
    "DATA_SAIDA_ARMAZEM", "CAMBIO", "FRETE_COMPANHIA", "MARCA", "VALOR_SEGURO", "DESTACA_FRETE_SEGURO_NOTA",
    "FATURAMENTO_ANTECIPADO", "EXPORTACAO_INDIRETA", "CODIGO_FORNECEDOR_IND"};
// Columns listed here join the INSERT and the SELECT of the container but not its UPDATE. Moving a
// name to kColunasContainer makes it writable on update and also changes what
// ColunasSoNaInclusaoContainer reports.
const char* const kDatasSoNaInclusao[] = {"DATA_ABATE",       "DATA_PRODUCAO",       "DATA_VALIDADE",
                                          "DATA_ABATE_FINAL", "DATA_PRODUCAO_FINAL", "DATA_VALIDADE_FINAL"};

// A line's own columns as the grid and the product-line window write them. The
// stuffed quantities are shown net of the transfer lines: what is written back
// adds them again.
const char* const kColunasLinha[] = {"CODIGO_EMPRESA", "SEQUENCIA_EMBARQUE", "SEQUENCIAL_PRODUTO", "TIPO_UNIDADE",
                                     "QUANTIDADE", "VALOR", "VALOR_UNITARIO_FOB", "VALOR_FRETE",
                                     "PERMITE_CARREGAR_PRODUCAO_DIA", "DESATIVAR_CONTRATO",
                                     "DESATIVAR_TOLERANCIA_EXPEDICAO", "VALOR_DESCONTO_TRANSFERENCIA",
                                     "DESCRICAO_CLIENTE", "LOCAL_EXPEDICAO"};
// Each name here needs a TRANSF_ column of the same name in Q_ContainerProduto, because the write
// statements add that value back. The query spells out its three names itself, so a new entry
// means extending both places.
const char* const kEstufados[] = {"QUANTIDADE_EXPEDIDO", "PESO_EXPEDIDO", "PESO_BRUTO_EXPEDIDO"};

// Builds the grid statements from the column tables above, so the container's INSERT, UPDATE and
// SELECT cannot drift apart when a column is added. The line's SELECT is written out by hand and
// has to be kept in step with kColunasLinha manually.
void montaGrade(std::vector<Instrucao>& v)
{
    {
        // Columns and parameters grow in pairs, since the INSERT matches them by position. LACRE,
        // for example, adds the column LACRE, the parameter :LACRE and the assignment LACRE =
        // :LACRE. The key starts the first two lists and is left out of the assignments, so an
        // update never rewrites it.
        QStringList cols = {u"ID_CONTAINER"_s}, params = {u":ID_CONTAINER"_s}, sets;
        for (const char* c : kColunasContainer) {
            const QString n = QString::fromLatin1(c);
            cols << n;
            params << u":"_s + n;
            sets << n + u" = :"_s + n;
        }
        // No assignment is added for these dates, so an update leaves the stored values as they
        // were.
        for (const char* c : kDatasSoNaInclusao) {
            cols << QString::fromLatin1(c);
            params << u":"_s + QString::fromLatin1(c);
        }
        Instrucao ins{u"Upd_Container.Insert"_s,
                      {u"INSERT /*PROG# 7313*/ INTO ZORPA_VEN.CONTAINER"_s, u"  ("_s + cols.join(u", "_s) + u")"_s,
                       u"VALUES ("_s + params.join(u", "_s) + u")"_s}};
        // The row is found by the key as it was read, under the OLD_ prefix, which keeps it apart
        // from the parameters carrying new values.
        Instrucao mod{u"Upd_Container.Modify"_s,
                      {u"UPDATE /*PROG# 7313*/ ZORPA_VEN.CONTAINER SET"_s, u"  "_s + sets.join(u",\n  "_s),
                       u"WHERE ID_CONTAINER = :OLD_ID_CONTAINER"_s}};
        v.push_back(ins);
        v.push_back(mod);
    }
    v.push_back(I("Upd_Container.Delete", {"DELETE /*PROG# 7313*/ FROM ZORPA_VEN.CONTAINER",
                                           "WHERE ID_CONTAINER = :OLD_ID_CONTAINER"}));
    {
        QStringList colsC = {u"C.ID_CONTAINER"_s};
        for (const char* c : kColunasContainer) {
            const QString n = QString::fromLatin1(c);
            // The expression needs the alias to keep the column's plain name for whoever reads it;
            // the NVL turns a missing flag into 0.
            colsC << (n == u"DESTACA_FRETE_SEGURO_NOTA"_s ? u"NVL(C.DESTACA_FRETE_SEGURO_NOTA, 0) DESTACA_FRETE_SEGURO_NOTA"_s
                                                           : u"C."_s + n);
        }
        for (const char* c : kDatasSoNaInclusao) colsC << u"C."_s + QString::fromLatin1(c);
        // Read but never written by Upd_Container: neither the INSERT nor the UPDATE lists them,
        // so a value changed in the grid for one of these is not saved through those statements.
        for (const char* c : {"SEQUENCIAL_PEDIDO", "DATA_LIBERACAO_EXPEDICAO", "USUARIO_LIBERACAO_EXPEDICAO",
                              "SEQUENCIAL_TITULO_ADIANTAMENTO", "TITULO_PAGAR_FRETE", "SITUACAO"})
            colsC << u"C."_s + QString::fromLatin1(c);
        QStringList t;
        t << u"SELECT /*PROG# 7313*/ "_s + colsC.join(u", "_s) + u","_s;
        // The inner join to the invoice restricts the result to one order; the left joins keep
        // containers that still lack a sales order, waybill, warehouse or title. TITULO_PAGAR is
        // joined twice, as TP for the advance and TF for the freight, so the two must not be
        // swapped. A stuffing type other than L or T, null included, reads as "Ambos".
        t << u"       TP.DATA_BAIXA DATA_FECHAMENTO,"_s
          << u"       CASE WHEN C.SEQUENCIAL_TITULO_ADIANTAMENTO IS NULL THEN NULL"_s
          << u"            ELSE ZORPA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(C.SEQUENCIAL_TITULO_ADIANTAMENTO) END VALOR_FECHAMENTO,"_s
          << u"       (SELECT COUNT(1) FROM ZORPA_VEN.ITEM_PEDIDO IP, ZORPA_VEN.ITEM_PEDIDO_LOTE IPL"_s
          << u"         WHERE IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO"_s
          << u"           AND IP.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO) INICIOU_EXPEDICAO,"_s
          << u"       CASE WHEN C.SEQUENCIAL_PEDIDO IS NULL THEN NULL"_s
          << u"            ELSE SUBSTR(ZORPA_VEN.NOTAS_PEDIDO(C.SEQUENCIAL_PEDIDO), 1, 100) END NUMERO_NOTA,"_s
          << u"       AE.NOME DESCRICAO_ARMAZEM, NR.NOTA_SAIDA, T.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA,"_s
          << u"       DECODE(C.TIPO_ESTUFAGEM, 'L', 'Local', 'T', 'Armazem', 'Ambos') DESC_TIPO_ESTUFAGEM,"_s
          << u"       R.PLACA_VEICULO PLACA_VEICULO_CONTAINER, TR.RAZAO_SOCIAL RAZAO_TRANSPORTADORA_CONTAINER,"_s
          << u"       F.NOME MOTORISTA, R.PLACA_CARRETA, I.MODO_TRANSPORTE,"_s
          << u"       TF.NUMERO_TITULO, TF.DATA_VENCIMENTO,"_s
          << u"       DECODE(C.SITUACAO, 'F', 'Faturado', 'C', 'Cancelado', 'D', 'Devolvido', 'Aberto') DESCRICAO_SITUACAO,"_s
          << u"       FO.RAZAO_SOCIAL RAZAO_FORNECEDOR_IND"_s
          << u"  FROM ZORPA_VEN.CONTAINER C"_s
          << u"  JOIN ZORPA_VEN.INVOICE I ON I.ID_INVOICE = C.ID_INVOICE AND I.ID_ORDEM_VENDA = :id_ordem_venda"_s
          << u"  LEFT JOIN ZORPA_FIN.TITULO_PAGAR TP ON TP.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_ADIANTAMENTO"_s
          << u"  LEFT JOIN ZORPA_VEN.ARMAZEM_EXPORTACAO AE ON AE.ID_ARMAZEM_EXPORTACAO = C.ID_ARMAZEM_EXPORTACAO"_s
          << u"  LEFT JOIN ZORPA_MAT.NOTA_SAIDA NR ON NR.SEQUENCIAL_NOTA_SAIDA = C.SEQUENCIAL_NOTA_REMESSA"_s
          << u"  LEFT JOIN ZORPA_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = C.SEQUENCIAL_TRANSPORTADORA"_s
          << u"  LEFT JOIN ZORPA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO"_s
          << u"  LEFT JOIN ZORPA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO"_s
          << u"  LEFT JOIN ZORPA_VEN.TRANSPORTADORA TR ON TR.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA"_s
          << u"  LEFT JOIN ZORPA_RH.FUNCIONARIO F ON F.ID_FUNCIONARIO = R.ID_MOTORISTA"_s
          << u"  LEFT JOIN ZORPA_FIN.TITULO_PAGAR TF ON TF.SEQUENCIAL_TITULO_PAGAR = C.TITULO_PAGAR_FRETE"_s
          << u"  LEFT JOIN ZORPA_MAT.FORNECEDOR FO ON FO.CODIGO_FORNECEDOR = C.CODIGO_FORNECEDOR_IND"_s
          << u" ORDER BY C.ID_INVOICE, C.ID_CONTAINER"_s;
        v.push_back(Instrucao{u"Q_Container"_s, t});
    }
    {
        // Lines of every container of the order, released or not (a container
        // without a sales order bills from its invoice's billing company); the billing
        // company shows its stuffed quantities net of the same product's
        // transfer lines of other companies in the container.
        auto transf = [](const char* c) {
            const QString n = QString::fromLatin1(c);
            // Only the billing company's line carries a transfer amount; other companies get 0.
            // With 100 stored on the billing line and transfer lines of 30 and 20 for the same
            // product, TRANSF_ is 50 and the grid shows 50. Saving adds the 50 again and stores
            // 100. NVL around the sum covers a container without transfer lines.
            return u"       CASE WHEN CP.CODIGO_EMPRESA = NVL(PE.CODIGO_EMPRESA, I.CODIGO_EMPRESA_FATURAMENTO) THEN"_s
                   u" (SELECT NVL(SUM(X."_s + n + u"), 0) FROM ZORPA_VEN.CONTAINER_PRODUTO X"_s
                   u" WHERE X.ID_CONTAINER = CP.ID_CONTAINER AND X.SEQUENCIAL_PRODUTO = CP.SEQUENCIAL_PRODUTO"_s
                   u" AND X.CODIGO_EMPRESA <> CP.CODIGO_EMPRESA) ELSE 0 END TRANSF_"_s + n + u","_s;
        };
        QStringList t;
        // Four layers, because a SELECT cannot use its own aliases at the same level. B fetches
        // stored and transfer amounts, N subtracts them, L chooses the quantity and the outside
        // multiplies and rounds to two decimals. A line of unit P with 12.5 net weight and price
        // 3.20 gives 40.00. While the chosen stuffed amount is null, the subtraction stays null
        // and the ordered QUANTIDADE is used instead.
        t << u"SELECT /*PROG# 7313*/ L.*,"_s
          << u"       ROUND(L.QTD_TOTAL * NVL(L.VALOR, 0), 2) VALOR_TOTAL,"_s
          << u"       ROUND(L.QTD_TOTAL * NVL(L.VALOR_UNITARIO_FOB, 0), 2) VALOR_TOTAL_FOB,"_s
          << u"       ROUND(L.QTD_TOTAL * (NVL(L.VALOR, 0) - NVL(L.VALOR_DESCONTO_TRANSFERENCIA, 0)), 2) VALOR_TOTAL_TRANSFERENCIA,"_s
          << u"       ROUND(L.QTD_TOTAL * (NVL(L.VALOR_UNITARIO_FOB, 0) - NVL(L.VALOR_DESCONTO_TRANSFERENCIA, 0)), 2)"_s
          << u"         VALOR_TOTAL_FOB_TRANSFERENCIA"_s
          << u"  FROM (SELECT N.*,"_s
          << u"               NVL(CASE WHEN N.TIPO_UNIDADE = 'P' THEN N.PESO_EXPEDIDO ELSE N.QUANTIDADE_EXPEDIDO END,"_s
          << u"                   N.QUANTIDADE) QTD_TOTAL"_s
          << u"          FROM (SELECT B.*,"_s
          << u"                       B.QUANTIDADE_EXPEDIDO_GRAVADO - B.TRANSF_QUANTIDADE_EXPEDIDO QUANTIDADE_EXPEDIDO,"_s
          << u"                       B.PESO_EXPEDIDO_GRAVADO - B.TRANSF_PESO_EXPEDIDO PESO_EXPEDIDO,"_s
          << u"                       B.PESO_BRUTO_EXPEDIDO_GRAVADO - B.TRANSF_PESO_BRUTO_EXPEDIDO PESO_BRUTO_EXPEDIDO"_s
          << u"                  FROM (SELECT CP.ID_CONTAINER_PRODUTO, CP.ID_CONTAINER, CP.CODIGO_EMPRESA, CP.SEQUENCIA_EMBARQUE,"_s
          << u"       CP.SEQUENCIAL_PRODUTO, CP.TIPO_UNIDADE, CP.QUANTIDADE, CP.VALOR, CP.VALOR_UNITARIO_FOB, CP.VALOR_FRETE,"_s
          << u"       CP.PERMITE_CARREGAR_PRODUCAO_DIA, CP.DESATIVAR_CONTRATO, CP.DESATIVAR_TOLERANCIA_EXPEDICAO,"_s
          << u"       CP.VALOR_DESCONTO_TRANSFERENCIA, CP.SEQUENCIAL_ITEM_PEDIDO, CP.DESCRICAO_CLIENTE, CP.LOCAL_EXPEDICAO,"_s
          << u"       CP.QUANTIDADE_EXPEDIDO QUANTIDADE_EXPEDIDO_GRAVADO, CP.PESO_EXPEDIDO PESO_EXPEDIDO_GRAVADO,"_s
          << u"       CP.PESO_BRUTO_EXPEDIDO PESO_BRUTO_EXPEDIDO_GRAVADO,"_s
          << transf("QUANTIDADE_EXPEDIDO") << transf("PESO_EXPEDIDO") << transf("PESO_BRUTO_EXPEDIDO")
          << u"       DECODE(CP.CODIGO_EMPRESA, NVL(PE.CODIGO_EMPRESA, I.CODIGO_EMPRESA_FATURAMENTO), 'FATURAMENTO', 'TRANSFERENCIA') TIPO_EXPEDICAO,"_s
          << u"       P.DESCRICAO DESCRICAO_PRODUTO, P.CODIGO_PRODUTO, I.ID_ORDEM_VENDA, C.ID_INVOICE,"_s
          << u"       (SELECT E.RAZAO_SOCIAL FROM ZORPA_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = CP.CODIGO_EMPRESA)"_s
          << u"         RAZAO_SOCIAL_EMPRESA,"_s
          << u"       DECODE(CP.TIPO_UNIDADE, 'P', 'Peso', 'Unidade') DESCRICAO_TIPO_UNIDADE,"_s
          << u"       CASE WHEN EXISTS (SELECT 1 FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER CE"_s
          << u"                          WHERE CE.ID_CONTAINER = CP.ID_CONTAINER"_s
          << u"                            AND CE.CODIGO_EMPRESA = CP.CODIGO_EMPRESA"_s
          << u"                            AND CE.SEQUENCIAL_PRODUTO = CP.SEQUENCIAL_PRODUTO)"_s
          << u"            THEN 'Sim' ELSE 'Não' END CRITERIOS"_s
          << u"  FROM ZORPA_VEN.CONTAINER_PRODUTO CP"_s
          << u"  JOIN ZORPA_VEN.CONTAINER C ON C.ID_CONTAINER = CP.ID_CONTAINER"_s
          << u"  JOIN ZORPA_VEN.INVOICE I ON I.ID_INVOICE = C.ID_INVOICE AND I.ID_ORDEM_VENDA = :id_ordem_venda"_s
          << u"  LEFT JOIN ZORPA_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO"_s
          << u"  JOIN ZORPA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = CP.SEQUENCIAL_PRODUTO) B) N) L"_s
          << u" ORDER BY L.ID_CONTAINER, L.SEQUENCIA_EMBARQUE, L.CODIGO_EMPRESA, L.ID_CONTAINER_PRODUTO"_s;
        v.push_back(Instrucao{u"Q_ContainerProduto"_s, t});
    }
    {
        // Both write statements come from one pass over the line's columns. The assignments reuse
        // the parameter text just added, so an expression around a parameter applies to insert and
        // update alike.
        QStringList cols = {u"ID_CONTAINER_PRODUTO"_s, u"ID_CONTAINER"_s}, params = {u":ID_CONTAINER_PRODUTO"_s, u":ID_CONTAINER"_s},
                    sets;
        for (const char* c : kColunasLinha) {
            const QString n = QString::fromLatin1(c);
            cols << n;
            // A line saved without a sequence is stored with 1, on insert as well as on update.
            params << (n == u"SEQUENCIA_EMBARQUE"_s ? u"NVL(:SEQUENCIA_EMBARQUE, 1)"_s : u":"_s + n);
            sets << n + u" = "_s + params.back();
        }
        for (const char* c : kEstufados) {
            const QString n = QString::fromLatin1(c);
            cols << n;
            // Undoes the subtraction made by Q_ContainerProduto, so the value bound here must be
            // the net one shown, together with the transfer amount it was read with. NVL covers
            // only the transfer part: an empty stuffed quantity plus 0 stays null, and the query
            // relies on that null to fall back to the ordered quantity.
            params << u":"_s + n + u" + NVL(:TRANSF_"_s + n + u", 0)"_s;
            sets << n + u" = "_s + params.back();
        }
        v.push_back(Instrucao{u"Upd_ContainerProduto.Insert"_s,
                              {u"INSERT /*PROG# 7313*/ INTO ZORPA_VEN.CONTAINER_PRODUTO"_s,
                               u"  ("_s + cols.join(u", "_s) + u")"_s, u"VALUES ("_s + params.join(u", "_s) + u")"_s}});
        v.push_back(Instrucao{u"Upd_ContainerProduto.Modify"_s,
                              {u"UPDATE /*PROG# 7313*/ ZORPA_VEN.CONTAINER_PRODUTO SET"_s, u"  "_s + sets.join(u",\n  "_s),
                               u"WHERE ID_CONTAINER_PRODUTO = :OLD_ID_CONTAINER_PRODUTO"_s}});
        v.push_back(I("Upd_ContainerProduto.Delete", {"DELETE /*PROG# 7313*/ FROM ZORPA_VEN.CONTAINER_PRODUTO",
                                                      "WHERE ID_CONTAINER_PRODUTO = :OLD_ID_CONTAINER_PRODUTO"}));
    }
    v.push_back(I("Container.Q_VerificaProduto", {"SELECT /*PROG# 7313*/ COUNT(1) QUANTIDADE FROM ZORPA_VEN.CONTAINER_PRODUTO",
                                                  " WHERE ID_CONTAINER = :ID_CONTAINER"}));
    // Passing 0 for the order or the product switches that filter off. The window count repeats
    // the total number of matches on every row, so the first row alone tells whether the price is
    // unique.
    v.push_back(I("Container.Q_LocalizaItem",
                  {"SELECT /*PROG# 7313*/ oi.valor_unitario valor, count(*) over() qtde",
                   "  FROM zorpa_ven.ordem_venda_item oi",
                   " WHERE (oi.id_ordem_venda = :id_ordem_venda OR :id_ordem_venda = 0)",
                   "   AND (oi.sequencial_produto = :sequencial_produto OR :sequencial_produto = 0)"}));
    // Filters and counts like Q_LocalizaItem, but also brings the FOB price and the freight.
    v.push_back(I("Container.Q_LocalizaProduto",
                  {"SELECT /*PROG# 7313*/ oi.valor_unitario_fob, oi.valor_frete, oi.valor_unitario, count(*) over() qtde",
                   "  FROM zorpa_ven.ordem_venda_item oi",
                   " WHERE (oi.id_ordem_venda = :id_ordem_venda OR :id_ordem_venda = 0)",
                   "   AND (oi.sequencial_produto = :sequencial_produto OR :sequencial_produto = 0)"}));
    // Ordered by item key so that BuscaDadosProduto, which reads the first row only, gets a stable
    // answer when the product is on several items.
    v.push_back(I("Container.BuscaDadosProduto",
                  {"select /*PRG# 7313*/ oi.tipo_unidade, oi.valor_unitario, oi.valor_unitario_fob, oi.valor_frete",
                   "  from zorpa_ven.ordem_venda_item oi, zorpa_ven.produto p",
                   " where p.sequencial_produto = oi.sequencial_produto",
                   "   and oi.id_ordem_venda = :id_ordem_venda",
                   "   and p.codigo_produto = :codigo_produto",
                   " order by oi.id_ordem_venda_item"}));
    v.push_back(I("Container.ProdutoPorCodigo", {"SELECT SEQUENCIAL_PRODUTO, DESCRICAO FROM ZORPA_VEN.PRODUTO",
                                                 " WHERE CODIGO_PRODUTO = :codigo_produto"}));
    // Read by index in BuscaDadosProdutoNFRemessa, so the column order is part of the contract.
    // The join to the order's items supplies prices and drops invoice products that the order does
    // not have; a product on two order items comes back twice. The remittance item is a left join,
    // so the last column may be null.
    v.push_back(I("Container.ItensNFRemessa",
                  {"select /*PRG# 7313*/ ra.codigo_empresa_armazenagem, i.sequencial_nota_saida, i.sequencial_produto,",
                   "       i.tipo_unidade_medida, i.quantidade, i.peso, pr.codigo_produto, pr.descricao,",
                   "       oi.valor_unitario_fob, oi.valor_frete, oi.valor_unitario, ri.quantidade quantidade_remessa",
                   "  from zorpa_ven.remessa_armazenagem ra",
                   "  join zorpa_mat.nota_saida n on n.sequencial_pedido = ra.sequencial_pedido",
                   "  join zorpa_ven.item_saida_produto i on i.sequencial_nota_saida = n.sequencial_nota_saida",
                   "  join zorpa_ven.ordem_venda_item oi on oi.id_ordem_venda = ra.id_ordem_venda",
                   "                                    and oi.sequencial_produto = i.sequencial_produto",
                   "  left join zorpa_ven.remessa_armazenagem_item ri on ri.id_remessa_armazenagem = ra.id_remessa_armazenagem",
                   "                                               and ri.sequencial_produto = i.sequencial_produto",
                   "  join zorpa_ven.produto pr on pr.sequencial_produto = i.sequencial_produto",
                   " where ra.id_ordem_venda = :id_ordem_venda",
                   "   and n.sequencial_nota_saida = :sequencial_nota_saida",
                   " order by i.sequencial_produto"}));
    v.push_back(I("Container.EntidadeTransportadora",
                  {"SELECT ID_ENTIDADE FROM ZORPA_VEN.TRANSPORTADORA WHERE SEQUENCIAL_TRANSPORTADORA = :codigo"}));
    v.push_back(I("Container.EntidadeFornecedor",
                  {"SELECT ID_ENTIDADE FROM ZORPA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :codigo"}));
    v.push_back(I("Container.EntidadeAtiva", {"SELECT NVL(ATIVA, 0) FROM ZORPA_VEN.ENTIDADE WHERE ID_ENTIDADE = :id_entidade"}));
    // Returns a row only when the company exists and the user has permission for it;
    // EmpresaPermitida does not tell the two failures apart.
    v.push_back(I("Container.EmpresaPermitida",
                  {"SELECT 1 FROM ZORPA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :codigo_empresa",
                   "   AND ZORPA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"}));
    v.push_back(I("Container.NomeArmazem",
                  {"SELECT NOME FROM ZORPA_VEN.ARMAZEM_EXPORTACAO WHERE ID_ARMAZEM_EXPORTACAO = :id"}));
    v.push_back(I("Container.NumeroNotaSaida",
                  {"SELECT NOTA_SAIDA FROM ZORPA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :id"}));
    v.push_back(I("Container.RazaoTransportadora",
                  {"SELECT RAZAO_SOCIAL FROM ZORPA_VEN.TRANSPORTADORA WHERE SEQUENCIAL_TRANSPORTADORA = :id"}));
    // NVL on both sides makes a missing price equal to zero; without it a null price would match
    // nothing, not even another null.
    v.push_back(I("Container.PrecoDaOrdem",
                  {"select /*PRG# 7313*/ count(1) from zorpa_ven.ordem_venda_item oi",
                   " where oi.id_ordem_venda = :id_ordem_venda",
                   "   and oi.sequencial_produto = :sequencial_produto",
                   "   and nvl(oi.valor_unitario, 0) = nvl(:valor_unitario, 0)"}));
    v.push_back(I("Container.PrecoFobDaOrdem",
                  {"select /*PRG# 7313*/ count(1) from zorpa_ven.ordem_venda_item oi",
                   " where oi.id_ordem_venda = :id_ordem_venda",
                   "   and oi.sequencial_produto = :sequencial_produto",
                   "   and nvl(oi.valor_unitario_fob, 0) = nvl(:valor_unitario_fob, 0)"}));
    // Discount, contract and tolerance flags start at 0 and the shipping place at 'L', whatever
    // the remittance holds. Gross stuffed weight is not among the columns.
    v.push_back(I("Container.NovaLinhaRemessa",
                  {"INSERT /*PRG# 7313*/ INTO ZORPA_VEN.CONTAINER_PRODUTO (ID_CONTAINER_PRODUTO, ID_CONTAINER, CODIGO_EMPRESA,",
                   "  SEQUENCIA_EMBARQUE, SEQUENCIAL_PRODUTO, TIPO_UNIDADE, QUANTIDADE, VALOR, VALOR_UNITARIO_FOB, VALOR_FRETE,",
                   "  QUANTIDADE_EXPEDIDO, PESO_EXPEDIDO, VALOR_DESCONTO_TRANSFERENCIA, DESATIVAR_CONTRATO,",
                   "  DESATIVAR_TOLERANCIA_EXPEDICAO, PERMITE_CARREGAR_PRODUCAO_DIA, LOCAL_EXPEDICAO)",
                   "VALUES (:ID_CONTAINER_PRODUTO, :ID_CONTAINER, :CODIGO_EMPRESA, :SEQUENCIA_EMBARQUE, :SEQUENCIAL_PRODUTO,",
                   "  :TIPO_UNIDADE, :QUANTIDADE, :VALOR, :VALOR_UNITARIO_FOB, :VALOR_FRETE, :QUANTIDADE_EXPEDIDO,",
                   "  :PESO_EXPEDIDO, 0, 0, 0, :PERMITE_CARREGAR_PRODUCAO_DIA, 'L')"}));
    v.push_back(I("Container.CalculoFaturamento", {"SELECT CALCULO_FATURAMENTO FROM ZORPA.CONFIG_ZORPA"}));
    v.push_back(I("Container.ProximaLinha", {"SELECT ZORPA_VEN.SQ_CONTAINER_PRODUTO.NEXTVAL FROM DUAL"}));
}

}  // namespace

namespace {

using namespace consulta;

// A quantity as the messages show it: "1001", "1000,5".
QString textoQuantidade(double v)
{
    // Whole numbers are printed through an integer so no decimals appear. The small tolerance
    // absorbs binary residue: a sum that ends up a hair away from 1001 still reads "1001".
    if (std::fabs(v - std::round(v)) < 1e-9) return QString::number(qint64(std::llround(v)));
    // 1000.5 becomes "1000.500000", loses its trailing zeros to give "1000.5" and ends as
    // "1000,5".
    QString t = QString::number(v, 'f', 6);
    while (t.endsWith(u'0')) t.chop(1);
    // Reached with a bare point when all six decimals were zero: 0.0000001 is not whole by the
    // test above, prints as "0.000000", shrinks to "0." and ends as "0".
    if (t.endsWith(u'.')) t.chop(1);
    return t.replace(u'.', u',');
}

}  // namespace

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid and callers may hold on to it.
const std::vector<Instrucao>& CatalogoContainers()
{
    static const std::vector<Instrucao> c = montaContainers();
    return c;
}

// ---------------------------------------------------------------- release

const QString kLiberarExpedicao = u"Liberar para expedição"_s;
const QString kDesfazerExpedicao = u"Desfazer liberação para expedição"_s;
const QString kLiberarFaturamento = u"Liberar para o Faturamento"_s;
const QString kDesfazerFaturamento = u"Desfazer liberação para o Faturamento"_s;

// Sets texts and enabling separately. The hints follow whether a sales order exists, since the
// same button releases and undoes; the enabling never looks at that. Type A opens both buttons, L
// only shipping and T only billing, each until its own stage has begun.
BotoesLiberacao RegraBotoesLiberacao(bool containerAberto, const QString& tipoEstufagem,
                                     const rtl::Variant& iniciouExpedicao, const rtl::Variant& numeroNota,
                                     const rtl::Variant& sequencialPedido)
{
    BotoesLiberacao b;
    b.liberado = !sequencialPedido.isNullOrEmpty();
    b.hintExpedicao = b.liberado ? kDesfazerExpedicao : kLiberarExpedicao;
    b.hintFaturamento = b.liberado ? kDesfazerFaturamento : kLiberarFaturamento;
    // Only the first letter counts, in either case. Pass the stored code and not its description:
    // the description of T is "Armazem", whose first letter would be taken for type A. An empty
    // type gives a null character, which matches no type and disables both buttons.
    const QChar tipo = tipoEstufagem.isEmpty() ? QChar() : tipoEstufagem.at(0).toUpper();
    // Shipping can be released or undone until the first lot is recorded for the order. The
    // billing button on the next line closes instead when an invoice number exists.
    b.expedicao = containerAberto && (tipo == u'L' || tipo == u'A') && numero(iniciouExpedicao) == 0;
    b.faturamento = containerAberto && (tipo == u'T' || tipo == u'A') && vazio(numeroNota);
    return b;
}

// For a container that was not found, both buttons come out disabled but the hint texts are still
// filled in.
BotoesLiberacao SituacaoLiberacao::botoes() const
{
    if (!existe) {
        BotoesLiberacao b = RegraBotoesLiberacao(false, {}, {}, {}, sequencialPedido);
        return b;
    }
    return RegraBotoesLiberacao(true, tipoEstufagem, iniciouExpedicao, nota, sequencialPedido);
}

bool SituacaoLiberacao::liberado() const
{
    return numero(sequencialPedido) != 0;
}

// When there is no such container the result comes back with existe false and its other fields at
// their defaults, so test existe before relying on them. The indexes follow the column order of
// Container.Liberacao.
SituacaoLiberacao LeContainerLiberacao(db::Database& base, double idContainer)
{
    SituacaoLiberacao s;
    const auto r = linhas(base, "Container.Liberacao", {B("id_container", idContainer)});
    if (r.empty()) return s;
    s.existe = true;
    s.tipoEstufagem = r[0][0].toString();
    s.sequencialPedido = r[0][1];
    s.numeroContainer = r[0][2].toString();
    s.idInvoice = r[0][3];
    s.nota = r[0][4];
    s.iniciouExpedicao = r[0][5];
    return s;
}

// Picks the statement by target and sends the same two values to either. It makes no check of its
// own: whether the container may be released has to be settled beforehand, with the button rules
// and FaltaOrigemFaturamento.
void LiberaContainer(db::Database& base, double idInvoice, double idContainer, bool paraExpedicao)
{
    executa(base, paraExpedicao ? "Container.LiberaExpedicao" : "Container.LiberaFaturamento",
            {B("id_invoice", idInvoice), B("id_container", idContainer)});
}

void DesfazLiberacaoContainer(db::Database& base, double idContainer)
{
    executa(base, "Container.DesfazLiberacao", {B("id_container", idContainer)});
}

// An empty result means the origin is filled in and billing may go ahead. Otherwise the missing
// place is named after the transport mode: a port for M, an airport for A, a place of loading for
// anything else, an empty mode included.
QString FaltaOrigemFaturamento(const rtl::Variant& portoOrigem, const QString& modoTransporte)
{
    if (!vazio(portoOrigem)) return {};
    const QString inicio = u"Antes de liberar o container para o faturamento, é necessário informar o "_s;
    if (modoTransporte == u"M"_s) return inicio + u"Porto Origem da invoice!"_s;
    if (modoTransporte == u"A"_s) return inicio + u"Aeroporto Origem da invoice!"_s;
    return inicio + u"Local de Embarque da invoice!"_s;
}

// The liberado flag is the container's state before the action, so true asks about cancelling and
// false about releasing.
QString PerguntaLiberacao(bool paraExpedicao, bool liberado, const QString& numeroContainer)
{
    if (paraExpedicao)
        return (liberado ? u"Deseja cancelar a liberação da expedição do container "_s
                         : u"Deseja liberar para expedição o container "_s) + numeroContainer + u" ?"_s;
    return (liberado ? u"Deseja cancelar a liberação do faturamento do container "_s
                     : u"Deseja liberar para o faturamento o container "_s) + numeroContainer + u" ?"_s;
}

// Expects the same flag value as the question did. Reading the container again after the action
// and passing the new state would select the opposite message.
QString SucessoLiberacao(bool paraExpedicao, bool liberado)
{
    if (paraExpedicao)
        return liberado ? u"Cancelado a liberação da expedição com sucesso !"_s : u"Liberado para expedição com sucesso !"_s;
    return liberado ? u"Cancelado a liberação do faturamento com sucesso !"_s : u"Liberado para o faturamento com sucesso !"_s;
}

QString ProblemaLiberacaoExpedicao(bool liberado)
{
    return liberado ? u"Problemas ao cancelar a liberação da expedição!"_s
                    : u"Problemas ao Liberar o Container para expedição !"_s;
}

// ---------------------------------------------------------------- container row

const std::vector<PadraoContainer>& PadroesNovoContainer()
{
    // The stuffing type and its description are set as a pair and must agree, L with "Local".
    // INICIOU_EXPEDICAO and DESC_TIPO_ESTUFAGEM exist only as columns of the container query; they
    // get values so a new row behaves like one that was read, but Upd_Container does not store
    // them.
    static const std::vector<PadraoContainer> p = {
        {u"VALOR_TAXA_CAMBIO"_s, 0},  {u"VALOR_PREVISTO"_s, 0},  {u"VALOR_ADIANTAMENTO"_s, 0},
        {u"INICIOU_EXPEDICAO"_s, 0},  {u"SD_RE_DIFERENTE_INVOICE"_s, 0}, {u"VALOR_FRETE"_s, 0},
        {u"VALOR_SEGURO"_s, 0},       {u"DESTACA_FRETE_SEGURO_NOTA"_s, 0}, {u"FATURAMENTO_ANTECIPADO"_s, 0},
        {u"EXPORTACAO_INDIRETA"_s, 0}, {u"TIPO_ESTUFAGEM"_s, u"L"_s}, {u"DESC_TIPO_ESTUFAGEM"_s, u"Local"_s},
        {u"CAMBIO"_s, u"M"_s},
    };
    return p;
}

// Compares the exact words that Q_Container produces, "Armazem" without an accent included.
// Anything else, an empty text too, becomes A, so changing one of these words in the query without
// changing it here would silently turn the type into A.
QString TipoEstufagemDaDescricao(const QString& descricao)
{
    if (descricao == u"Local"_s) return u"L"_s;
    if (descricao == u"Armazem"_s) return u"T"_s;
    return u"A"_s;
}

// Reverse of TipoEstufagemDaDescricao, with the same fallback as the query's DECODE: whatever is
// neither L nor T reads "Ambos".
QString DescricaoTipoEstufagem(const QString& tipo)
{
    if (tipo == u"L"_s) return u"Local"_s;
    if (tipo == u"T"_s) return u"Armazem"_s;
    return u"Ambos"_s;
}

Recusa ChecaPostContainer(const ContainerPost& c)
{
    // Warehouse, carrier, plate and seal are required together and only for type T. Type A may be
    // stored without them, although RegraTravasTipoEstufagem opens the first three for it as well.
    if (c.tipoEstufagem == u"T"_s &&
        (vazio(c.armazem) || vazio(c.transportadora) || vazio(c.placa) || vazio(c.lacre)))
        return {u"Os campos: Armazenagem, Transportadora, Placa do Veículo e Lacre são obrigatórios! "
                 "Verifique se todos estão preenchidos! "_s,
                true};
    // Looked at only after the warehouse fields passed, so a container with both problems reports
    // them one at a time.
    if (numero(c.exportacaoIndireta) == 1 && vazio(c.fornecedorIndireto))
        return {u"Este Container está marcado como Exportação Indireta e não foi informado o Fornecedor! "
                 "Por favor, verifique! "_s,
                true};
    return {};
}

// Yields the names in the order in which Upd_Container.Insert lists them, because both walk the
// same tables from the key onwards.
QStringList ColunasInsercaoContainer()
{
    QStringList r = {u"ID_CONTAINER"_s};
    for (const char* c : kColunasContainer) r << QString::fromLatin1(c);
    for (const char* c : kDatasSoNaInclusao) r << QString::fromLatin1(c);
    return r;
}

// The key plus the dates fixed at insertion: together, the columns that Upd_Container.Modify never
// assigns.
QStringList ColunasSoNaInclusaoContainer()
{
    QStringList r = {u"ID_CONTAINER"_s};
    for (const char* c : kDatasSoNaInclusao) r << QString::fromLatin1(c);
    return r;
}

const QString kTransportadoraInativa =
    u"Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! "_s;
const QString kFornecedorInativo =
    u"Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "_s;

// Works in two lookups handed to the shared check: from the carrier to its entity, then from the
// entity to its active flag. ChecaFornecedorAtivo differs only in the first lookup and in the
// message.
QString ChecaTransportadoraAtiva(db::Database& base, const rtl::Variant& transportadora)
{
    return ChecaEntidadeAtiva(base, "Container.EntidadeTransportadora", "Container.EntidadeAtiva", transportadora,
                              kTransportadoraInativa);
}

QString ChecaFornecedorAtivo(db::Database& base, const rtl::Variant& fornecedor)
{
    return ChecaEntidadeAtiva(base, "Container.EntidadeFornecedor", "Container.EntidadeAtiva", fornecedor,
                              kFornecedorInativo);
}

int LinhasDoContainer(db::Database& base, double idContainer)
{
    return int(numero(primeiro(base, "Container.Q_VerificaProduto", {B("ID_CONTAINER", idContainer)})));
}

// An empty key is answered with null straight away, without a query; the two lookups that follow
// do the same.
rtl::Variant NomeArmazem(db::Database& base, const rtl::Variant& idArmazem)
{
    return vazio(idArmazem) ? rtl::Variant::null() : primeiro(base, "Container.NomeArmazem", {B("id", idArmazem)});
}

rtl::Variant NumeroNotaSaida(db::Database& base, const rtl::Variant& sequencialNotaSaida)
{
    return vazio(sequencialNotaSaida) ? rtl::Variant::null()
                                      : primeiro(base, "Container.NumeroNotaSaida", {B("id", sequencialNotaSaida)});
}

rtl::Variant RazaoTransportadora(db::Database& base, const rtl::Variant& transportadora)
{
    return vazio(transportadora) ? rtl::Variant::null()
                                 : primeiro(base, "Container.RazaoTransportadora", {B("id", transportadora)});
}

namespace {
QString inteiroSql(double v)
{
    // Fixed notation without decimals keeps long keys whole. Qt's default format holds six
    // significant digits, so 12345678 would turn into 1.23457e+07 and the statement would search
    // for another key.
    return QString::number(v, 'f', 0);
}
}  // namespace

QString SqlPesquisaArmazem()
{
    return u"select /*PRG# 7313*/ t.id_armazem_exportacao \"Código\", t.Nome \"Armazem Exportação\" "
           "from zorpa_ven.armazem_exportacao t"_s;
}

QString SqlPesquisaTransportadora()
{
    return u"SELECT /*PRG# 7313*/ t.sequencial_transportadora \"Transportadora\", t.razao_social \"Razão Social\" "
           "FROM zorpa_ven.transportadora t "_s;
}

const QString kInformeArmazem = u"Informe o Armazém!"_s;

QString SqlPesquisaNFRemessa(double idOrdemVenda, const rtl::Variant& idArmazem)
{
    // Without a warehouse there is no statement to run, and the empty text is how the caller
    // learns this.
    if (vazio(idArmazem)) return {};
    // The remittance ties invoice, order and warehouse together through the sales order number.
    // Both keys are written into the text as digits, since this statement is returned as plain SQL
    // with no parameters. The invoice key comes last, as column "Código".
    return u"SELECT /*PRG# 7313*/ n.NOTA_SAIDA \"Nota Saída\", n.DATA_EMISSAO \"Emissão\", "
           "n.SEQUENCIAL_PEDIDO \"Pedido\", n.CODIGO_CLIENTE \"Cliente\", c.RAZAO_SOCIAL \"Razão Social\", "
           "n.SEQUENCIAL_NOTA_SAIDA \"Código\" "
           "FROM zorpa_mat.nota_saida n, zorpa_fin.cliente c, zorpa_ven.remessa_armazenagem r "
           "WHERE c.codigo_cliente = n.codigo_cliente "
           "  AND r.sequencial_pedido = n.sequencial_pedido "
           " AND r.id_ordem_venda = "_s +
           inteiroSql(idOrdemVenda) + u"   AND r.Id_Armazem_Exportacao = "_s + inteiroSql(numero(idArmazem));
}

QString SqlPesquisaProdutoOrdem(double idOrdemVenda)
{
    // EXISTS instead of a join, so a product that sits on several items of the order is listed
    // once.
    return u"SELECT /*PRG# 7313*/ codigo_produto \"Código\", descricao \"Descrição\" FROM zorpa_ven.produto P "
           "WHERE EXISTS (select 1 from zorpa_ven.ordem_venda_item OI"_s +
           u" where OI.sequencial_produto = P.sequencial_produto and OI.id_ordem_venda = "_s + inteiroSql(idOrdemVenda) +
           u" )"_s;
}

QString SqlPesquisaEmpresa()
{
    // Only the companies the user may work with.
    return u"SELECT /*PRG# 7313*/ codigo_empresa \"Código\", razao_social \"Razão Social\" FROM zorpa_fis.Empresa E"
           " WHERE zorpa.permissao_empresa(E.codigo_empresa) = 1"_s;
}

// Returns existe false when the order has no item with this product code. With several such items,
// the one with the lowest key supplies unit and prices.
DadosProduto BuscaDadosProduto(db::Database& base, double idOrdemVenda, const QString& codigoProduto)
{
    DadosProduto d;
    const auto r = linhas(base, "Container.BuscaDadosProduto",
                          {B("id_ordem_venda", idOrdemVenda), B("codigo_produto", codigoProduto)});
    if (r.empty()) return d;
    d.existe = true;
    d.tipoUnidade = r[0][0];
    d.valorUnitario = r[0][1];
    d.valorUnitarioFob = r[0][2];
    d.valorFrete = r[0][3];
    return d;
}

// Gives the product's key and its description, in that order, or two nulls when no product has the
// code. It does not look at the order; ChecaLinhaContainer is what ties a product to it.
std::pair<rtl::Variant, rtl::Variant> ProdutoPorCodigo(db::Database& base, const QString& codigoProduto)
{
    const auto r = linhas(base, "Container.ProdutoPorCodigo", {B("codigo_produto", codigoProduto)});
    if (r.empty()) return {rtl::Variant::null(), rtl::Variant::null()};
    return {r[0][0], r[0][1]};
}

bool EmpresaPermitida(db::Database& base, const rtl::Variant& codigoEmpresa)
{
    // An empty code is refused without a query. The permission test is the one SqlPesquisaEmpresa
    // uses, so a typed code is accepted under the same condition that puts a company in the lookup
    // list.
    return !vazio(codigoEmpresa) &&
           !primeiro(base, "Container.EmpresaPermitida", {B("codigo_empresa", codigoEmpresa)}).isNullOrEmpty();
}

const QString kEmpresaNaoLocalizada = u"Empresa informada não foi localizada!\rInforme uma empresa válida."_s;

Recusa ChecaPrecoLinha(db::Database& base, const rtl::Variant& idOrdemVenda, const rtl::Variant& sequencialProduto,
                       const rtl::Variant& valor, const rtl::Variant& valorUnitarioFob, double permiteAlterarValor)
{
    // Any non-zero permission skips both checks, so a user who may change prices can enter one the
    // order does not have.
    if (permiteAlterarValor != 0) return {};
    // Sale price and FOB price are looked up separately, not as a pair. If the order has the
    // product once at 10 with FOB 9 and once at 12 with FOB 11, a line with 10 and FOB 11 passes,
    // because each value occurs on some item.
    const db::BindList chave = {B("id_ordem_venda", idOrdemVenda), B("sequencial_produto", sequencialProduto)};
    db::BindList b = chave;
    b.push_back(B("valor_unitario", valor));
    if (numero(primeiro(base, "Container.PrecoDaOrdem", b)) == 0)
        return {u"Valor Unitário de Venda digitado não pertence ao produto desta Ordem de Venda."_s, false};
    // Starts again from the shared key; otherwise the FOB query would also carry the sale price, a
    // parameter its statement does not have.
    b = chave;
    b.push_back(B("valor_unitario_fob", valorUnitarioFob));
    if (numero(primeiro(base, "Container.PrecoFobDaOrdem", b)) == 0)
        return {u"Valor FOB Unitário de Venda digitado não pertence ao produto desta Ordem de Venda."_s, false};
    return {};
}

ResultadoRemessa BuscaDadosProdutoNFRemessa(db::Database& base, double idOrdemVenda, double idContainer,
                                           const rtl::Variant& sequencialNotaRemessa)
{
    ResultadoRemessa r;
    // With no remittance invoice chosen, the result is empty and carries no refusal, so the caller
    // sees zero lines and not an error.
    if (vazio(sequencialNotaRemessa)) return r;
    const auto itens = linhas(base, "Container.ItensNFRemessa",
                              {B("id_ordem_venda", idOrdemVenda),
                               B("sequencial_nota_saida", sequencialNotaRemessa.toString())});
    // Fallback for the production-day flag, read once before the loop because it does not depend
    // on the item.
    const bool carregaDia =
        primeiro(base, "Container.CalculoFaturamento", {}).toString().trimmed().toUpper() == u"METODO_J"_s;
    // Every line or none: a refused line undoes the ones written before it.
    db::SavepointGuard unidade(base, u"notas_remessa"_s);
    for (const auto& i : itens) {
        LinhaContainer l;
        l.idContainer = idContainer;
        l.idOrdemVenda = idOrdemVenda;
        l.codigoEmpresa = i[0];
        // Imported lines take sequence 1. ChecaLinhaContainer therefore refuses the item if
        // another company already holds sequence 1 in this container, and that includes lines
        // inserted earlier in this same loop.
        l.sequenciaEmbarque = 1;
        l.sequencialProduto = i[2];
        r.recusa = ChecaLinhaContainer(base, l);
        if (r.recusa) {
            // The count is reset along with the rollback, so it never reports lines that no longer
            // exist. The refusal stays in the result for the caller to show.
            unidade.rollback();
            r.linhas = 0;
            return r;
        }
        // The line's totals are not stored: the lines' query computes them when read.
        // A new line takes the product's own "load the day's production" flag when it has one.
        const rtl::Variant doProduto =
            primeiro(base, "ContainerJanela.PermiteCarregarProducaoDia", {B("sequencial_produto", i[2])});
        // The key is drawn after the check, so a refused item does not use up a number.
        const rtl::Variant id = primeiro(base, "Container.ProximaLinha", {});
        // The ordered quantity comes from the remittance item (index 11) and the stuffed quantity
        // and weight from the invoice item (4 and 5), so the two can differ. If the remittance has
        // no row for the product, QUANTIDADE is bound as null. A product flag of 0 counts as set
        // and wins over the fallback.
        executa(base, "Container.NovaLinhaRemessa",
                {B("ID_CONTAINER_PRODUTO", id), B("ID_CONTAINER", idContainer), B("CODIGO_EMPRESA", i[0]),
                 B("SEQUENCIA_EMBARQUE", 1), B("SEQUENCIAL_PRODUTO", i[2]), B("TIPO_UNIDADE", i[3]),
                 B("QUANTIDADE", i[11]), B("VALOR", i[10]), B("VALOR_UNITARIO_FOB", i[8]), B("VALOR_FRETE", i[9]),
                 B("QUANTIDADE_EXPEDIDO", i[4]), B("PESO_EXPEDIDO", i[5]),
                 B("PERMITE_CARREGAR_PRODUCAO_DIA", doProduto.isNullOrEmpty() ? rtl::Variant(carregaDia ? 1 : 0) : doProduto)});
        ++r.linhas;
    }
    // Reached only when no item was refused. An invoice without matching items also arrives here
    // and returns zero lines without a refusal.
    unidade.commit();
    return r;
}

// Works out the header's locks from the container's state. An existing invoice number closes the
// stuffing date and the product; the warehouse fields depend on the type alone and are opened only
// for T. Fields not assigned on a path keep the defaults of TravasContainer.
TravasContainer RegraTravasContainer(const QString& tipoEstufagem, int linhas, const rtl::Variant& notaSaida,
                                     const rtl::Variant& numeroNota, double permiteAlterarValor)
{
    TravasContainer t;
    const bool faturado = !vazio(numeroNota);
    t.dataEstufagem = !faturado;
    t.estilo15Data = faturado;
    if (tipoEstufagem == u"T"_s) {
        t.armazem = t.transportadora = t.placa = true;
        t.estilo15Armazem = t.estilo15Transportadora = t.estilo15Placa = true;
        // Three cases for type T. Without lines the remittance invoice can still be chosen. With
        // lines but no remittance, say 3 typed by hand, it is locked and stuffed amounts can be
        // edited. With lines and a remittance it stays open, but the amounts are read-only because
        // they came from that invoice.
        if (linhas == 0) {
            t.nfRemessa = true;
            t.estilo15NfRemessa = true;
        } else if (vazio(notaSaida)) {
            t.nfRemessa = false;
            t.estufadoDefinido = true;
            t.estufadoEditavel = true;
        } else {
            t.nfRemessa = true;
            t.estilo15NfRemessa = true;
            t.estufadoDefinido = true;
            t.estufadoEditavel = false;
        }
    }
    t.produtoEditavel = !faturado;
    // Prices get the alternate style when the container is invoiced or when the permission is
    // anything other than exactly 1.
    t.precosEstilo15 = faturado || permiteAlterarValor != 1;
    return t;
}

// Covers T and A alike, whereas RegraTravasContainer opens the warehouse fields for T only. The
// remittance invoice can be chosen only while the container has no lines; with any other type the
// defaults stand.
TravasContainer RegraTravasTipoEstufagem(const QString& tipoEstufagem, int linhas)
{
    TravasContainer t;
    if (tipoEstufagem != u"T"_s && tipoEstufagem != u"A"_s) return t;
    t.armazem = t.transportadora = t.placa = true;
    t.estilo15Armazem = t.estilo15Transportadora = t.estilo15Placa = true;
    t.nfRemessa = linhas == 0;
    t.estilo15NfRemessa = linhas == 0;
    return t;
}

// ---------------------------------------------------------------- move and copy

const QString kInvoiceInvalida = u"Invoice inválida !"_s;
const QString kInvoiceAmbigua = u"Existe mais de uma invoice com este número nesta ordem de venda !"_s;
const QString kContainerJaNaInvoice = u"Este container já pertence a esta invoice !"_s;
const QString kContainerMovido = u"Container movido de invoice com sucesso !"_s;
const QString kCopiaEfetuada = u"Cópia efetuada com sucesso !"_s;

// Blanks around the typed number are dropped before the search, which is limited to the order's
// own invoices. No match and several matches each give their own error, and only a single match
// fills idInvoice. The parameter numero hides the helper function of that name inside this body.
InvoiceDestino LocalizaInvoiceDestino(db::Database& base, double idOrdemVenda, const QString& numero)
{
    InvoiceDestino d;
    const auto r = linhas(base, "Container.InvoiceDestino",
                          {B("numero_invoice", numero.trimmed()), B("id_ordem_venda", idOrdemVenda)});
    if (r.empty())
        d.erro = kInvoiceInvalida;
    else if (r.size() > 1)
        d.erro = kInvoiceAmbigua;
    else
        d.idInvoice = r[0][0];
    return d;
}

QString SqlPesquisaInvoiceDestino(double idOrdemVenda)
{
    // The first column is the invoice number, the value LocalizaInvoiceDestino searches by, and
    // not the invoice's key.
    return u"SELECT numero_invoice \"Invoice\", numero_reserva \"Reserva\", nome_navio \"Navio\", numero_bl \"No. BL\" "
           "FROM zorpa_ven.invoice WHERE id_ordem_venda = "_s +
           QString::number(idOrdemVenda, 'f', 0);
}

QString ChecaMovimentoContainer(const rtl::Variant& idInvoiceAtual, const rtl::Variant& idInvoiceDestino)
{
    // The target is tested first because the comparison below needs a value there. A container
    // without a current invoice skips that comparison and may move to any target.
    if (vazio(idInvoiceDestino)) return kInvoiceInvalida;
    if (!vazio(idInvoiceAtual) && idInvoiceAtual.toDouble() == idInvoiceDestino.toDouble()) return kContainerJaNaInvoice;
    return {};
}

// Changes only the container's invoice. Its lines need no update, since they hang on the container
// and the queries reach the order through it. ChecaMovimentoContainer must have accepted the
// target beforehand; nothing is verified here.
void MoveContainer(db::Database& base, double idContainer, double idInvoiceDestino)
{
    executa(base, "Container.Move", {B("ID_INVOICE", idInvoiceDestino), B("OLD_ID_CONTAINER", idContainer)});
}

bool QuantidadeCopiasValida(int quantidade)
{
    // Both limits are themselves allowed. The message in CopiaContainer spells out its range as
    // text, so it has to be edited whenever these constants change.
    return !(quantidade < kMinCopias || quantidade > kMaxCopias);
}

void CopiaContainer(db::Database& base, double idContainer, double idInvoiceDestino, int quantidade)
{
    // Repeats the range test before the database is touched, so a bad quantity raises an exception
    // and copies nothing, even if the caller skipped the check.
    if (!QuantidadeCopiasValida(quantidade))
        throw rtl::Exception(u"Informe uma quantidade de ocorrências entre 1 e 9999!"_s);
    executa(base, "Container.Copia",
            {B("id_container", idContainer), B("id_invoice_destino", idInvoiceDestino), B("quantidade", quantidade)});
}

// ---------------------------------------------------------------- product lines

rtl::Variant SugereSequenciaEmpresa(db::Database& base, double idContainer, const rtl::Variant& codigoEmpresa)
{
    const auto r = linhas(base, "Container.SequenciaEmpresa",
                          {B("id_container", idContainer), B("codigo_empresa", codigoEmpresa)});
    // A company already in the container keeps its sequence; otherwise the next free one is
    // proposed. If company 2 has lines with sequence 3 it gets 3 again, and a company new to the
    // container gets 4 when 3 is the highest. A stored but empty sequence also falls through to
    // the next number.
    if (!r.empty() && !r[0][0].isNullOrEmpty()) return r[0][0];
    return rtl::Variant(numero(primeiro(base, "Container.MaiorSequencia", {B("id_container", idContainer)})) + 1);
}

// The first failing check ends the test, and the order matters: company and sequence must be
// present before the last query compares them with other lines, as an empty value there would
// match nothing and let the line through. The product's refusal is the only one with the flag set
// to true.
Recusa ChecaLinhaContainer(db::Database& base, const LinhaContainer& l)
{
    if (vazio(l.codigoEmpresa) ||
        primeiro(base, "Container.EmpresaExiste", {B("codigo_empresa", l.codigoEmpresa)}).isNullOrEmpty())
        return {u"Informe uma empresa válida !"_s, false};
    if (vazio(l.sequenciaEmbarque)) return {u"Informe uma sequência de produção válida !"_s, false};
    if (primeiro(base, "Container.ProdutoNaOrdem",
                 {B("id_ordem_venda", l.idOrdemVenda), B("sequencial_produto", l.sequencialProduto)})
            .isNullOrEmpty())
        return {u"Produto inexistente nesta ordem de venda !"_s, true};
    // Returns a company only when a different one already uses this sequence in the container, so
    // several lines of the same company may share it.
    const rtl::Variant outra = primeiro(base, "Container.SequenciaOutraEmpresa",
                                        {B("id_container", l.idContainer), B("codigo_empresa", l.codigoEmpresa),
                                         B("sequencia_embarque", l.sequenciaEmbarque)});
    if (!outra.isNullOrEmpty())
        return {u"A sequência "_s + textoQuantidade(numero(l.sequenciaEmbarque)) + u" já foi informada para a empresa "_s +
                    outra.toString() + u"\rInforme uma seqência posterior ainda não usada!"_s,
                false};
    return {};
}

QString CriteriosDaLinha(db::Database& base, const LinhaContainer& l)
{
    // Asks the database at the moment of the call, so it sees criteria added since the grid was
    // loaded. The two words are those of the CRITERIOS column in Q_ContainerProduto.
    const double n = numero(primeiro(base, "Container.CriteriosLinha",
                                     {B("id_container", l.idContainer), B("codigo_empresa", l.codigoEmpresa),
                                      B("sequencial_produto", l.sequencialProduto)}));
    return n > 0 ? u"Sim"_s : u"Não"_s;
}

Recusa ChecaExclusaoLinha(db::Database& base, const LinhaContainer& l)
{
    // Criteria are counted by company and product, so a line is also refused when the criteria
    // were entered on another line of the container with the same company and product.
    if (CriteriosDaLinha(base, l).toUpper() == u"SIM"_s)
        return {u"Existe \"critério de expedição\" lançado para esse Item!\rRemova os critérios para poder excluir o Item."_s,
                false};
    return {};
}

double QuantidadeTotalLinha(const QString& tipoUnidade, const rtl::Variant& quantidade,
                            const rtl::Variant& quantidadeExpedido, const rtl::Variant& pesoExpedido)
{
    // The ordered quantity counts until something has been stuffed. With 100 ordered, 40 stuffed
    // and a weight of 812.5, unit P gives 812.5 and any other unit 40; with both stuffed values
    // empty the result is 100 for either.
    if (vazio(quantidadeExpedido) && vazio(pesoExpedido)) return numero(quantidade);
    return tipoUnidade == u"P"_s ? numero(pesoExpedido) : numero(quantidadeExpedido);
}

TotaisLinha CalculaTotalProduto(double q, double valor, double valorUnitarioFob, double valorDescontoTransferencia,
                                bool utilizaValorBaseFob)
{
    // Exact products: the stored totals are the decimal values, not binary ones.
    auto d = [](double v) { return rtl::Decimal::fromDouble(v); };
    // In binary, 3 times 0.1 gives 0.30000000000000004, while decimals give 0.3; a discount of
    // 0.02 makes the transfer total 0.24. Nothing is rounded to cents here, unlike in
    // Q_ContainerProduto: 1.5 at 1.333 stays 1.9995 where the query shows 2.00.
    TotaisLinha t;
    t.valorTotal = (d(q) * d(valor)).toDouble();
    t.valorTotalTransferencia = ((d(valor) - d(valorDescontoTransferencia)) * d(q)).toDouble();
    // Without the FOB option the two FOB totals keep their default values; they are not calculated
    // from the sale price.
    if (utilizaValorBaseFob) {
        t.valorTotalFob = (d(q) * d(valorUnitarioFob)).toDouble();
        t.valorTotalFobTransferencia = ((d(valorUnitarioFob) - d(valorDescontoTransferencia)) * d(q)).toDouble();
    }
    return t;
}

const QString kCriteriosImpedemProduto =
    u"Existe \"critério de expedição\" lançado para esse Item!\rRemova os critérios para poder alterar o produto ou a empresa."_s;

HabilitacaoLinha RegraHabilitacaoLinha(const rtl::Variant& numeroNota, const rtl::Variant& notaSaida,
                                       const QString& tipoEstufagem, const QString& descTipoEstufagem,
                                       double parametroKnra, double permiteAlterarValor)
{
    HabilitacaoLinha h;
    // A line is open while the container has neither an invoice nor a remittance invoice. Criteria
    // can stay available after that through the parameter, and prices follow the user's permission
    // alone, so h.precos says nothing about whether the line is open.
    const bool aberto = vazio(numeroNota) && vazio(notaSaida);
    h.campos = aberto;
    h.criterios = aberto || parametroKnra == 1;
    // This test needs the description and the next one the code, so the two type arguments cannot
    // be exchanged.
    h.localExpedicao = aberto && descTipoEstufagem == u"Ambos"_s;
    h.estufado = aberto && tipoEstufagem == u"T"_s;
    h.precos = permiteAlterarValor == 1;
    return h;
}

ItemDaOrdem ItemDaOrdemPorCodigo(db::Database& base, const rtl::Variant& idOrdemVenda, const QString& codigoProduto,
                                 const rtl::Variant& idIdioma)
{
    ItemDaOrdem i;
    const auto r = linhas(base, "LinhaContainer.ItemDaOrdem",
                          {B("id_idioma", idIdioma), B("id_ordem_venda", idOrdemVenda),
                           B("codigo_produto", codigoProduto)});
    // No row means the order has no item with this product code, and existe stays false. With
    // several items the lowest key wins. A found item may still have a null language description,
    // so do not use that field to decide whether the product exists.
    if (r.empty()) return i;
    i.existe = true;
    i.sequencialProduto = r[0][0];
    i.tipoUnidade = r[0][1];
    i.valorUnitario = r[0][2];
    i.valorUnitarioFob = r[0][3];
    i.valorFrete = r[0][4];
    i.descricaoIdioma = r[0][5];
    return i;
}

// ---------------------------------------------------------------- shipping criteria

Recusa ChecaCriterio(db::Database& base, const rtl::Variant& idContainerProduto, double quantidadeLinha, const CriterioExpedicao& c)
{
    // A quantity of zero or less counts as missing, so it gets the same message as an empty date.
    if (vazio(c.dataInicial) || vazio(c.dataFinal) || numero(c.quantidade) <= 0)
        return {u"Informe todos os dados para poder gravar o registro !"_s, false};
    // Equal dates pass, so a criterion may cover a single day. The emptiness test has to come
    // first because this compares the dates as numbers.
    if (c.dataInicial.toDouble() > c.dataFinal.toDouble())
        return {u"A Data Final deverá ser maior que a Data Inicial! "_s, true};
    // -1 stands for a criterion not stored yet, so that the sum leaves nothing out. For one being
    // edited, its stored quantity is excluded and the new one is added below; otherwise it would
    // count twice.
    const double outros = numero(primeiro(
        base, "CriterioExpedicao.Soma",
        {B("id_container_produto", idContainerProduto),
         B("id_criterio_exp_container", vazio(c.id) ? rtl::Variant(-1.0) : c.id)}));
    // With a line of 100 and 60.5 in other criteria, 39.5 gives 100000 thousandths against 100000
    // and passes, while 39.501 gives 100001 and is refused. Filling the line exactly is allowed.
    const double soma = outros + numero(c.quantidade);
    // Quantities carry three decimals: compare in thousandths.
    if (std::llround(soma * 1000) > std::llround(quantidadeLinha * 1000))
        return {u"A Soma das Quantidades informada nos critérios("_s + textoQuantidade(soma) +
                    u") ultrapassou a quantidade do item do container("_s + textoQuantidade(quantidadeLinha) + u")!"_s,
                false};
    return {};
}

// Takes the dates and quantity from the criterion, and the keys, company and product from the
// target line. It does not compare the quantity with the target line's own; ChecaCriterio has to
// be called for that line if the limit should hold there.
void CopiaCriterioParaLinha(db::Database& base, const CriterioExpedicao& c, const LinhaContainer& alvo)
{
    executa(base, "CriterioExpedicao.Copia",
            {B("id_container_produto", alvo.idContainerProduto), B("id_container", alvo.idContainer),
             B("codigo_empresa", alvo.codigoEmpresa), B("sequencial_produto", alvo.sequencialProduto),
             B("data_inicial", c.dataInicial), B("data_final", c.dataFinal), B("quantidade", c.quantidade)});
}

// Must be given the same dates and quantity the copy was made with. After the criterion was
// edited, pass its former values, because the new ones no longer match the copies. When nothing
// matches, no row is deleted.
void RemoveCopiaCriterio(db::Database& base, const CriterioExpedicao& c, const LinhaContainer& alvo)
{
    executa(base, "CriterioExpedicao.RemoveCopia",
            {B("id_container_produto", alvo.idContainerProduto), B("id_container", alvo.idContainer),
             B("codigo_empresa", alvo.codigoEmpresa), B("sequencial_produto", alvo.sequencialProduto),
             B("data_inicial", c.dataInicial), B("data_final", c.dataFinal), B("quantidade", c.quantidade)});
}

}  // namespace ov
