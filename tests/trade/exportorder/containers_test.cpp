// Container rules on the demo database: release and its button rule, move and
// copy targets, shipping sequences, line checks and shipping criteria.

#include "BaseDemo.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/UpdateSQL.h"
#include "hostdb/HostDb.h"
#include "rtl/Exception.h"
#include "trade/exportorder/regras/Containers.h"

#include <gtest/gtest.h>
#include <map>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Checks the container rules of an export order by seeding rows, calling an ov function and
// comparing what it returns or leaves in the database. The fixture tests share a connection
// (conn), a database handle (base) and the helpers executa and valor, which run a statement and
// read one value. Two groups at the end use plain TEST because their rules are pure calculations.
// Several tests insert the same keys, such as container 77001, and some count a whole table, so
// each counts on not seeing rows left by another.
class ContainersTest : public BaseDemoTest {};

// Null for the input tables, where it stands for a column with no value; it is passed apart from 0
// and the empty string because some rules are checked with more than one of them.
const rtl::Variant N = rtl::Variant::null();

}  // namespace

// Runs the catalogue's statements one by one so that a table or column name that does not fit the
// schema fails here, with the statement's name in the trace. It proves that a statement runs, not
// that its result is right.
TEST_F(ContainersTest, EveryStatementRunsOnTheHostSchema)
{
    for (const ov::Instrucao& i : ov::CatalogoContainers()) {
        SCOPED_TRACE(i.nome.toStdString());
        db::Query q(base);
        q.SQL().setText(i.texto());
        // New rows take a key of their own; everything else reads order 901's rows.
        const int chave = i.texto().contains(u"INSERT"_s, Qt::CaseInsensitive) ? 99901 : 901;
        // Every parameter gets the same number whatever column it is compared with or written to,
        // so a statement added to the catalogue must accept an integer in each of its parameters.
        for (int p = 0; p < q.ParamCount(); ++p) q.Params()[p].setValue(rtl::Variant(chave));
        // The transaction has to be open before the statement runs, because the rollback at the
        // end of the pass is what keeps one statement's changes from reaching the next.
        conn->startTransaction();
        // The first six letters choose between opening a cursor and executing, so leading blanks
        // and letter case don't matter. Statements named with Libera, Copia or Desfaz take neither
        // branch; the release, copy and undo functions are called in later tests.
        const QString inicio = i.texto().trimmed().left(6).toUpper();
        if (inicio == u"SELECT"_s) {
            EXPECT_NO_THROW(q.Open());
        } else if (!i.nome.contains(u"Libera"_s) && !i.nome.contains(u"Copia"_s) && !i.nome.contains(u"Desfaz"_s)) {
            EXPECT_NO_THROW(q.ExecSQL());
        }
        conn->rollback();
    }
}

// type × loading started × outgoing invoice × sales order → buttons and hints.
TEST_F(ContainersTest, ReleaseButtonRule)
{
    // The first five fields are the inputs of the rule. expedicao and faturamento say whether each
    // button is enabled, and liberado says whether the buttons undo a release instead of making
    // one.
    struct Caso {
        bool aberto;
        const char* tipo;
        rtl::Variant iniciou, nota, pedido;
        bool expedicao, faturamento;
        bool liberado;
    };
    // In these rows liberado follows the sales order alone: 7 gives true and null gives false. The
    // stuffing type picks the buttons, L for shipping, T for invoicing and A for both. Loading
    // then takes away the shipping button and an invoice the invoicing one, so type A with 2 lots
    // and invoice 1201 has neither.
    const std::vector<Caso> casos = {
        {true, "L", 0, N, N, true, false, false},
        {true, "T", 0, N, N, false, true, false},
        {true, "A", 0, N, N, true, true, false},
        {true, "a", 0, N, N, true, true, false},          // first character, upper case
        {true, "Armazem", 0, N, N, true, true, false},    // 'A': the code is read, not the caption
        {true, "L", 3, N, 7, false, false, true},         // lots loaded: no undo from the shipping button
        {true, "A", 0, u"1201"_s, 7, true, false, true},  // invoiced: no undo from the invoicing button
        {true, "A", 2, u"1201"_s, 7, false, false, true},
        {true, "T", 0, N, 7, false, true, true},
        {true, "L", N, N, N, true, false, false},          // no count read counts as none
        {false, "A", 0, N, N, false, false, false},        // container dataset closed
        {true, "", 0, N, N, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " iniciou=" + c.iniciou.toString().toStdString() +
                     " nota=" + c.nota.toString().toStdString() + " pedido=" + c.pedido.toString().toStdString());
        const ov::BotoesLiberacao b =
            ov::RegraBotoesLiberacao(c.aberto, QString::fromLatin1(c.tipo), c.iniciou, c.nota, c.pedido);
        EXPECT_EQ(b.expedicao, c.expedicao);
        EXPECT_EQ(b.faturamento, c.faturamento);
        EXPECT_EQ(b.liberado, c.liberado);
        // The hints depend on liberado and not on whether the button is enabled, so even the
        // closed dataset expects the text for releasing.
        EXPECT_EQ(b.hintExpedicao, c.liberado ? "Desfazer liberação para expedição" : "Liberar para expedição");
        EXPECT_EQ(b.hintFaturamento, c.liberado ? "Desfazer liberação para o Faturamento" : "Liberar para o Faturamento");
    }
}

// Follows one container through release, loading, invoicing and undo. The situation is read again
// after each write, since the buttons must follow what the database holds now and not what was
// read before.
TEST_F(ContainersTest, ReleaseReadsTheContainerAgainAndUndoes)
{
    ov::SituacaoLiberacao s = ov::LeContainerLiberacao(base, 901);
    ASSERT_TRUE(s.existe);
    EXPECT_EQ(s.tipoEstufagem, "L");
    EXPECT_FALSE(s.liberado());
    EXPECT_TRUE(s.botoes().expedicao);
    // The first argument picks shipping or invoicing, and the second says whether the container is
    // already released, which turns the question into one about cancelling.
    EXPECT_EQ(ov::PerguntaLiberacao(true, false, s.numeroContainer), "Deseja liberar para expedição o container MSCU1234565 ?");

    // The arguments are the invoice, the container and true for shipping. The release gives the
    // container a sales order, which is what liberado() then reports, but no outgoing invoice yet.
    ov::LiberaContainer(base, s.idInvoice.toDouble(), 901, true);
    s = ov::LeContainerLiberacao(base, 901);
    ASSERT_TRUE(s.liberado());
    EXPECT_TRUE(s.nota.isNullOrEmpty());
    EXPECT_EQ(s.botoes().hintExpedicao, "Desfazer liberação para expedição");
    EXPECT_EQ(ov::PerguntaLiberacao(true, true, s.numeroContainer),
              "Deseja cancelar a liberação da expedição do container MSCU1234565 ?");

    // A lot loaded and an outgoing invoice are read fresh: the shipping button goes off.
    const rtl::Variant pedido = s.sequencialPedido;
    executa(u"INSERT INTO ZORPA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
                       "VALUES (77001, :p, 2001)"_s, {{u"p"_s, pedido}});
    executa(u"INSERT INTO ZORPA_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (77001, 77001)"_s);
    // The higher number goes in first, so the expected "1201,1202" shows that the list is sorted
    // by number and not by order of insertion. The one value n fills both the key and the invoice
    // number.
    for (int nota : {1202, 1201})
        executa(u"INSERT INTO ZORPA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA) VALUES (:n, :p, :n)"_s,
                          {{u"n"_s, nota}, {u"p"_s, pedido}});
    s = ov::LeContainerLiberacao(base, 901);
    // One lot row hangs on the order's item, so the count is 1. Any count above zero is enough to
    // switch the shipping button off.
    EXPECT_EQ(s.iniciouExpedicao.toDouble(), 1);
    EXPECT_EQ(s.nota.toString(), "1201,1202");
    EXPECT_FALSE(s.botoes().expedicao);

    // The undo goes through here although a lot is loaded and two invoices exist. Holding it back
    // in that state is the job of the button rule, so a caller has to consult botoes() first.
    ov::DesfazLiberacaoContainer(base, 901);
    s = ov::LeContainerLiberacao(base, 901);
    EXPECT_FALSE(s.liberado());
    EXPECT_EQ(s.botoes().hintFaturamento, "Liberar para o Faturamento");

    // Invoicing release of the 'A' container, then a container that is gone.
    ov::LiberaContainer(base, 901, 902, false);
    EXPECT_TRUE(ov::LeContainerLiberacao(base, 902).liberado());
    // A container that cannot be found gives a result with existe false and both buttons off, not
    // an exception, so callers test existe.
    const ov::SituacaoLiberacao sumiu = ov::LeContainerLiberacao(base, 999999);
    EXPECT_FALSE(sumiu.existe);
    EXPECT_FALSE(sumiu.botoes().expedicao);
    EXPECT_FALSE(sumiu.botoes().faturamento);
}

// The transport mode only chooses which field the message names: M the port, A the airport, and R
// or an empty mode the place of shipment. An origin that is null or an empty string counts as
// missing, and an empty result means that the release may go on.
TEST_F(ContainersTest, InvoicingReleaseNeedsTheOriginByTransportMode)
{
    const QString inicio = u"Antes de liberar o container para o faturamento, é necessário informar o "_s;
    EXPECT_EQ(ov::FaltaOrigemFaturamento(N, u"M"_s), inicio + "Porto Origem da invoice!");
    EXPECT_EQ(ov::FaltaOrigemFaturamento(u""_s, u"A"_s), inicio + "Aeroporto Origem da invoice!");
    EXPECT_EQ(ov::FaltaOrigemFaturamento(N, u"R"_s), inicio + "Local de Embarque da invoice!");
    EXPECT_EQ(ov::FaltaOrigemFaturamento(N, u""_s), inicio + "Local de Embarque da invoice!");
    EXPECT_TRUE(ov::FaltaOrigemFaturamento(1, u"A"_s).isEmpty());
    // The first argument is false for invoicing, and the second tells whether the action was an
    // undo, as in the question asked before it.
    EXPECT_EQ(ov::SucessoLiberacao(false, false), "Liberado para o faturamento com sucesso !");
    EXPECT_EQ(ov::SucessoLiberacao(false, true), "Cancelado a liberação do faturamento com sucesso !");
    EXPECT_EQ(ov::ProblemaLiberacaoExpedicao(false), "Problemas ao Liberar o Container para expedição !");
}

TEST_F(ContainersTest, MoveAndCopyTargetsAreTheOrdersOwnInvoices)
{
    executa(u"INSERT INTO ZORPA_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE) VALUES (77001, 901, '42/SA')"_s);
    // '38/SA' belongs to order 903: not a target from order 901.
    EXPECT_EQ(ov::LocalizaInvoiceDestino(base, 901, u"38/SA"_s).erro, "Invoice inválida !");
    EXPECT_EQ(ov::LocalizaInvoiceDestino(base, 901, u"99/XX"_s).erro, "Invoice inválida !");
    // The whole text is looked up as one invoice number, so the quotes and the OR inside it are
    // just characters that match no invoice.
    EXPECT_EQ(ov::LocalizaInvoiceDestino(base, 901, u"'41/SA' OR 1=1"_s).erro, "Invoice inválida !");
    const ov::InvoiceDestino d = ov::LocalizaInvoiceDestino(base, 901, u"42/SA"_s);
    ASSERT_TRUE(d.erro.isEmpty());
    EXPECT_EQ(d.idInvoice.toDouble(), 77001);

    // A second invoice with the same number in the same order makes the number ambiguous. The
    // lookup then returns an error and leaves the id empty instead of taking the first match, so a
    // move or copy cannot land on the wrong invoice.
    executa(u"INSERT INTO ZORPA_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE) VALUES (77002, 901, '42/SA')"_s);
    const ov::InvoiceDestino ambigua = ov::LocalizaInvoiceDestino(base, 901, u"42/SA"_s);
    EXPECT_EQ(ambigua.erro, ov::kInvoiceAmbigua);
    EXPECT_TRUE(ambigua.idInvoice.isNullOrEmpty());

    // The arguments are the current invoice and the target. Equal ids are refused as a move to the
    // same place, and a null target gets the same message as an unknown number.
    EXPECT_EQ(ov::ChecaMovimentoContainer(901, 901), "Este container já pertence a esta invoice !");
    EXPECT_EQ(ov::ChecaMovimentoContainer(901, N), "Invoice inválida !");
    EXPECT_TRUE(ov::ChecaMovimentoContainer(901, 77001).isEmpty());
    EXPECT_TRUE(ov::SqlPesquisaInvoiceDestino(901).endsWith(u"WHERE id_ordem_venda = 901"_s));

    // Three copies land on the target; the count is kept within 1 to 9999.
    // A copy carries the container's own data and lines, not what belongs to
    // the one container shipped (release, remittance invoice, stuffed weights).
    executa(u"UPDATE ZORPA_VEN.CONTAINER SET TIPO_ESTUFAGEM = 'T', ID_ARMAZEM_EXPORTACAO = 5, LACRE = 'L-77', "
              "SEQUENCIAL_NOTA_REMESSA = 88, SEQUENCIAL_PEDIDO = 99, OBSERVACAO_EXPEDICAO = 'frágil' WHERE ID_CONTAINER = 901"_s);
    // Each line gets one value that a copy must carry, 4.5, and one it must leave behind, 10.
    // Without the weight set here, the check for a null weight in the copies would prove nothing.
    executa(u"UPDATE ZORPA_VEN.CONTAINER_PRODUTO SET PESO_EXPEDIDO = 10, VALOR_UNITARIO_FOB = 4.5 WHERE ID_CONTAINER = 901"_s);
    ov::CopiaContainer(base, 901, 77001, 3);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_VEN.CONTAINER WHERE ID_INVOICE = 77001"_s).toDouble(), 3);
    // All the conditions sit in one count, so a copy that loses a carried column or keeps a
    // dropped one lowers the result below 3.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_VEN.CONTAINER WHERE ID_INVOICE = 77001 AND TIPO_ESTUFAGEM = 'T' "
                     "AND ID_ARMAZEM_EXPORTACAO = 5 AND LACRE = 'L-77' AND OBSERVACAO_EXPEDICAO = 'frágil' "
                     "AND SEQUENCIAL_NOTA_REMESSA IS NULL AND SEQUENCIAL_PEDIDO IS NULL"_s).toDouble(), 3);
    const double linhas = valor(u"SELECT COUNT(*) FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 901"_s).toDouble();
    // With no lines in the source, the next check would compare 0 with 3 x 0 and pass without
    // having tested anything.
    ASSERT_GT(linhas, 0);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_VEN.CONTAINER_PRODUTO P, ZORPA_VEN.CONTAINER C WHERE P.ID_CONTAINER = "
                     "C.ID_CONTAINER AND C.ID_INVOICE = 77001 AND P.VALOR_UNITARIO_FOB = 4.5 AND P.PESO_EXPEDIDO IS NULL"_s)
                  .toDouble(), 3 * linhas);
    // A count outside the range throws before anything is written; the number of containers on the
    // target is still 3 afterwards.
    for (int n : {0, -1, 10000}) EXPECT_THROW(ov::CopiaContainer(base, 901, 77001, n), rtl::Exception) << n;
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_VEN.CONTAINER WHERE ID_INVOICE = 77001"_s).toDouble(), 3);
    // Both ends of the range are taken.
    for (int n : {1, 9999}) EXPECT_TRUE(ov::QuantidadeCopiasValida(n)) << n;
    for (int n : {0, 10000}) EXPECT_FALSE(ov::QuantidadeCopiasValida(n)) << n;
}

TEST_F(ContainersTest, ShippingSequencesAndLineChecks)
{
    // Container 902 has one line of company 1 at sequence 1; 77001 is empty.
    executa(u"INSERT INTO ZORPA_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, TIPO_ESTUFAGEM) VALUES (77001, 901, 'L')"_s);
    // This has to run before the line of company 2 is added below, because the first suggestion of
    // 1 depends on the container having no lines.
    EXPECT_EQ(ov::SugereSequenciaEmpresa(base, 77001, 1).toDouble(), 1);
    EXPECT_EQ(ov::SugereSequenciaEmpresa(base, 902, 1).toDouble(), 1);   // the company's own
    EXPECT_EQ(ov::SugereSequenciaEmpresa(base, 902, 2).toDouble(), 2);   // largest plus 1

    // The refusal text contains the company's name, so it is read from the database instead of
    // being written into the test. An empty name would leave the expected message incomplete.
    const QString empresa2 = valor(u"SELECT RAZAO_SOCIAL FROM ZORPA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2"_s).toString();
    ASSERT_FALSE(empresa2.isEmpty());
    // Company 2 now holds sequence 1 in container 77001. This is what makes sequence 1 a clash for
    // company 1 while company 2 may still use it for another product.
    executa(u"INSERT INTO ZORPA_VEN.CONTAINER_PRODUTO (ID_CONTAINER_PRODUTO, ID_CONTAINER, SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, "
              "QUANTIDADE, SEQUENCIA_EMBARQUE) VALUES (77001, 77001, 2001, 2, 100, 1)"_s);

    struct Caso {
        rtl::Variant empresa, sequencia, produto;
        QString mensagem;
        bool erro;
    };
    // The row with company 999 also shows the order of the checks: sequence 1 is already held by
    // company 2, yet the message is about the company, so the company is looked at before the
    // clash.
    const std::vector<Caso> casos = {
        {1, 2, 2001, {}, false},
        {2, 1, 2002, {}, false},   // the same company may reuse its sequence
        {1, 1, 2001, u"A sequência 1 já foi informada para a empresa 2 - "_s + empresa2 +
                         u"\rInforme uma seqência posterior ainda não usada!"_s, false},
        {999, 1, 2001, u"Informe uma empresa válida !"_s, false},
        {N, 1, 2001, u"Informe uma empresa válida !"_s, false},
        {1, N, 2001, u"Informe uma sequência de produção válida !"_s, false},
        {1, 2, 2003, u"Produto inexistente nesta ordem de venda !"_s, true},   // an item of order 902 only
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // The first field is the line's own id, null here because the line is not stored yet; the
        // container and the order follow. The product is checked against that order, which is why
        // 2003 is refused.
        const ov::LinhaContainer l{N, 77001, 901, c.empresa, c.sequencia, c.produto};
        const ov::Recusa r = ov::ChecaLinhaContainer(base, l);
        // A refusal is recognised by its message and not by erro: the company and sequence
        // refusals carry a text with erro false, and only the product refusal sets it.
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.erro, c.erro);
    }
}

TEST_F(ContainersTest, CriteriaSumWithinTheLineAndCopyByTicking)
{
    // Both lines sit in the same container and differ by id and product. One gets criteria below
    // and the other stays without, so the checks can show that criteria are counted by line and
    // not by container.
    const ov::LinhaContainer linha{901, 901, 901, 1, 1, 2001};
    const ov::LinhaContainer outra{902, 901, 901, 1, 1, 2002};
    auto grava = [&](double id, const ov::CriterioExpedicao& c) {
        executa(u"INSERT INTO ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER (ID_CRITERIO_EXP_CONTAINER, ID_CONTAINER_PRODUTO, "
                           "ID_CONTAINER, CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, DATA_INICIAL, DATA_FINAL, QUANTIDADE) "
                           "VALUES (:id, 901, 901, 1, 2001, :di, :df, :q)"_s,
                          {{u"id"_s, id}, {u"di"_s, c.dataInicial}, {u"df"_s, c.dataFinal}, {u"q"_s, c.quantidade}});
    };
    const rtl::Variant d1 = rtl::Variant::fromDate(46000), d2 = rtl::Variant::fromDate(46010);
    const ov::CriterioExpedicao c600{N, d1, d2, 600}, c400{N, d1, d1, 400};   // equal dates are fine

    // The arguments are the line's id, the line's quantity and the criterion to test. 600 fits
    // within 1000, and then 600 + 400 = 1000 still passes because reaching the quantity exactly is
    // allowed.
    EXPECT_FALSE(ov::ChecaCriterio(base, 901, 1000, c600));
    grava(77001, c600);
    EXPECT_FALSE(ov::ChecaCriterio(base, 901, 1000, c400));
    grava(77002, c400);
    // The stored 600 and 400 plus the new 1 make 1001, the figure the message shows. It is the sum
    // that would result and not the amount of excess.
    const ov::Recusa terceira = ov::ChecaCriterio(base, 901, 1000, {N, d1, d2, 1});
    EXPECT_EQ(terceira.mensagem,
              "A Soma das Quantidades informada nos critérios(1001) ultrapassou a quantidade do item do container(1000)!");
    EXPECT_FALSE(terceira.erro);
    // The edited row counts once, with its new quantity.
    EXPECT_EQ(ov::ChecaCriterio(base, 901, 1000, {77001, d1, d2, 700}).mensagem,
              "A Soma das Quantidades informada nos critérios(1100) ultrapassou a quantidade do item do container(1000)!");
    // The id 77001 replaces the stored 600 in the sum, so this is 400 + 599.5 = 999.5. Adding the
    // new quantity to the old one would give 1599.5 and refuse a valid edit.
    EXPECT_FALSE(ov::ChecaCriterio(base, 901, 1000, {77001, d1, d2, 599.5}));
    // A thousandth over the line is over; fractions show with the decimal comma.
    EXPECT_EQ(ov::ChecaCriterio(base, 901, 1000, {77001, d1, d2, 600.001}).mensagem,
              "A Soma das Quantidades informada nos critérios(1000,001) ultrapassou a quantidade do item do container(1000)!");
    // The line's quantity may be fractional too: 400 + 600 = 1000 is over 999.5. A whole number is
    // shown without decimals.
    EXPECT_EQ(ov::ChecaCriterio(base, 901, 999.5, {77001, d1, d2, 600}).mensagem,
              "A Soma das Quantidades informada nos critérios(1000) ultrapassou a quantidade do item do container(999,5)!");

    // A missing date is refused, and so is a quantity of 0, which counts as not filled in.
    EXPECT_EQ(ov::ChecaCriterio(base, 901, 1000, {N, N, d2, 1}).mensagem, "Informe todos os dados para poder gravar o registro !");
    EXPECT_EQ(ov::ChecaCriterio(base, 901, 1000, {N, d1, d2, 0}).mensagem, "Informe todos os dados para poder gravar o registro !");
    // With 1 more the sum would also pass the limit, at 1001, but the message is about the dates,
    // so these are checked before the quantities are added up.
    const ov::Recusa datas = ov::ChecaCriterio(base, 901, 1000, {N, d2, d1, 1});
    EXPECT_EQ(datas.mensagem, "A Data Final deverá ser maior que a Data Inicial! ");
    EXPECT_TRUE(datas.erro);

    // A line with criteria cannot be deleted; the other one can.
    EXPECT_EQ(ov::CriteriosDaLinha(base, linha), "Sim");
    EXPECT_EQ(ov::ChecaExclusaoLinha(base, linha).mensagem,
              "Existe \"critério de expedição\" lançado para esse Item!\rRemova os critérios para poder excluir o Item.");
    EXPECT_FALSE(ov::ChecaExclusaoLinha(base, outra));

    // Ticking the other line copies the criterion under that line's own id, so
    // it counts there and not against the source line; unticking removes it.
    ov::CopiaCriterioParaLinha(base, c600, outra);
    EXPECT_EQ(valor(u"SELECT SUM(QUANTIDADE) FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER WHERE ID_CONTAINER_PRODUTO = 902"_s)
                  .toDouble(), 600);
    // Still 1000: the copy added nothing to the source line, and the edits tried above with 77001
    // were only checked, never stored.
    EXPECT_EQ(valor(u"SELECT SUM(QUANTIDADE) FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER WHERE ID_CONTAINER_PRODUTO = 901"_s)
                  .toDouble(), 1000);
    EXPECT_EQ(ov::CriteriosDaLinha(base, outra), "Sim");
    // c600 has no id of its own, so the copy has to be found from the criterion's data and the
    // target line. The two rows counted at the end are the originals, which the removal must leave
    // in place.
    ov::RemoveCopiaCriterio(base, c600, outra);
    EXPECT_EQ(ov::CriteriosDaLinha(base, outra), "Não");
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER"_s).toDouble(), 2);
}

TEST_F(ContainersTest, NewContainerDefaultsAndPostChecks)
{
    std::map<QString, rtl::Variant> novo;
    // The defaults are put in a map by field name, so their order doesn't matter. at() throws for
    // a name that is not there, which fails the test if a default is dropped from the list.
    for (const ov::PadraoContainer& p : ov::PadroesNovoContainer()) novo[p.campo] = p.valor;
    EXPECT_EQ(novo.at("TIPO_ESTUFAGEM").toString(), "L");
    EXPECT_EQ(novo.at("DESC_TIPO_ESTUFAGEM").toString(), "Local");
    EXPECT_EQ(novo.at("CAMBIO").toString(), "M");
    for (const char* c : {"VALOR_TAXA_CAMBIO", "VALOR_PREVISTO", "VALOR_ADIANTAMENTO", "VALOR_FRETE", "VALOR_SEGURO",
                          "EXPORTACAO_INDIRETA", "FATURAMENTO_ANTECIPADO"})
        EXPECT_EQ(novo.at(QString::fromLatin1(c)).toDouble(), 0) << c;

    // "Terceirizado" is stored as 'A' and reads back as "Ambos".
    for (const auto& [desc, tipo, volta] : std::vector<std::tuple<QString, QString, QString>>{
             {"Local", "L", "Local"}, {"Armazem", "T", "Armazem"}, {"Terceirizado", "A", "Ambos"}, {"Ambos", "A", "Ambos"}}) {
        // The two functions are not exact inverses, since two descriptions share the code A.
        // Saving what was read back is still stable, as "Ambos" gives A again.
        EXPECT_EQ(ov::TipoEstufagemDaDescricao(desc), tipo);
        EXPECT_EQ(ov::DescricaoTipoEstufagem(tipo), volta);
    }

    const QString armazem = u"Os campos: Armazenagem, Transportadora, Placa do Veículo e Lacre são obrigatórios! "
                            "Verifique se todos estão preenchidos! "_s;
    const QString indireta = u"Este Container está marcado como Exportação Indireta e não foi informado o Fornecedor! "
                             "Por favor, verifique! "_s;
    struct Caso {
        ov::ContainerPost c;
        QString mensagem;
    };
    // The order is type, warehouse, carrier, plate, seal, indirect export flag and supplier. For
    // type T each row takes out one of the four required fields, and a seal of just a blank counts
    // as missing. The supplier is asked for when the flag is 1.
    const std::vector<Caso> casos = {
        {{"T", 1, 2, u"ABC1D23"_s, u"L-1"_s, 0, N}, {}},
        {{"T", 1, 2, u"ABC1D23"_s, u" "_s, 0, N}, armazem},
        {{"T", N, 2, u"ABC1D23"_s, u"L-1"_s, 0, N}, armazem},
        {{"T", 1, N, u"ABC1D23"_s, u"L-1"_s, 0, N}, armazem},
        {{"T", 1, 2, N, u"L-1"_s, 0, N}, armazem},
        {{"A", N, N, N, N, 0, N}, {}},   // only the warehouse type needs them
        {{"L", N, N, N, N, 1, N}, indireta},
        {{"L", N, N, N, N, 1, 33}, {}},
    };
    for (const Caso& c : casos) {
        const ov::Recusa r = ov::ChecaPostContainer(c.c);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.c.tipoEstufagem.toStdString();
        // Here erro is true for every refusal, unlike the line checks, where some refusals leave
        // it false.
        EXPECT_EQ(r.erro, !c.mensagem.isEmpty());
    }
}

TEST(ContainersTotais, LineQuantityAndTotals)
{
    const rtl::Variant N = rtl::Variant::null();
    // The arguments are the unit type, the ordered quantity, the stuffed units and the stuffed
    // weight. The ordered quantity is used only while both stuffed values are missing; once there
    // is a weight, a line counted in units takes its units, and missing units give 0 and not 1000.
    EXPECT_EQ(ov::QuantidadeTotalLinha(u"P"_s, 1000, N, N), 1000);      // nothing stuffed: the ordered quantity
    EXPECT_EQ(ov::QuantidadeTotalLinha(u"P"_s, 1000, 40, 980.5), 980.5);  // by weight
    EXPECT_EQ(ov::QuantidadeTotalLinha(u"U"_s, 1000, 40, 980.5), 40);     // by units
    EXPECT_EQ(ov::QuantidadeTotalLinha(u"U"_s, 1000, N, 980.5), 0);       // weighed but no units counted

    // The fourth argument comes off the unit price in the transfer totals: 100 x 7.5 = 750 and 100
    // x (7.5 - 0.25) = 725. The FOB price works the same way, with 100 x 7.0 = 700 and 100 x (7.0
    // - 0.25) = 675.
    const ov::TotaisLinha fob = ov::CalculaTotalProduto(100, 7.5, 7.0, 0.25, true);
    EXPECT_DOUBLE_EQ(fob.valorTotal, 750);
    EXPECT_DOUBLE_EQ(fob.valorTotalTransferencia, 725);
    EXPECT_DOUBLE_EQ(fob.valorTotalFob, 700);
    EXPECT_DOUBLE_EQ(fob.valorTotalFobTransferencia, 675);
    // With the last argument false both FOB totals are 0 although an FOB price is passed, while
    // the ordinary total stays at 750.
    const ov::TotaisLinha semFob = ov::CalculaTotalProduto(100, 7.5, 7.0, 0.25, false);
    EXPECT_DOUBLE_EQ(semFob.valorTotal, 750);
    EXPECT_EQ(semFob.valorTotalFob, 0);
    EXPECT_EQ(semFob.valorTotalFobTransferencia, 0);
}

// invoice number × stuffing type × integration × price setting → what the product-line window enables.
TEST(ContainersRegras, ProductLineEnabling)
{
    struct Caso {
        rtl::Variant nota;
        const char* tipo;
        double knra, precos;
        bool campos, local, estufado, valores, criterios;
    };
    // Without an invoice number the fields and criteria are open, and the type adds the place of
    // shipping for A or the stuffed values for T. An invoice number closes these, except that knra
    // 1 keeps the criteria open. The prices follow the setting alone, so they stay open in the
    // fourth row despite the invoice.
    const Caso casos[] = {
        {N, "L", 0, 0, true, false, false, false, true},
        {N, "A", 0, 1, true, true, false, true, true},
        {N, "T", 0, 0, true, false, true, false, true},
        {rtl::Variant(u"123"_s), "T", 0, 1, false, false, false, true, false},
        {rtl::Variant(u"123"_s), "A", 1, 0, false, false, false, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " nota=" + c.nota.toString().toStdString());
        const QString tipo = QString::fromLatin1(c.tipo);
        const ov::HabilitacaoLinha h =
            ov::RegraHabilitacaoLinha(c.nota, N, tipo, ov::DescricaoTipoEstufagem(tipo), c.knra, c.precos);
        EXPECT_EQ(h.campos, c.campos);
        EXPECT_EQ(h.localExpedicao, c.local);
        EXPECT_EQ(h.estufado, c.estufado);
        EXPECT_EQ(h.precos, c.valores);
        EXPECT_EQ(h.criterios, c.criterios);
    }
}

// Upd_Container writes every column of a container and reads it back through
// Q_Container; its update leaves the key and the six first/last dates alone;
// its delete goes by the old key.
TEST_F(ContainersTest, ContainerColumnsRoundTripThroughTheUpdateObject)
{
    // Declared before the query, which keeps a pointer to it: locals are destroyed in reverse
    // order, so the update object outlives its user.
    db::UpdateSQL upd;
    upd.InsertSQL().AddStrings(ov::Sql(u"Upd_Container.Insert"_s).linhas);
    upd.ModifySQL().AddStrings(ov::Sql(u"Upd_Container.Modify"_s).linhas);
    upd.DeleteSQL().AddStrings(ov::Sql(u"Upd_Container.Delete"_s).linhas);
    db::Query q(base);
    q.SQL().setText(ov::Sql(u"Q_Container"_s).texto());
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    // Closing and opening again makes the following comparisons use what the database returns, not
    // the values still held in the dataset.
    auto abre = [&] {
        q.Close();
        q.ParamByName(u"id_ordem_venda"_s).setValue(901);
        q.Open();
    };
    // A value of the column's kind that differs per column and per round.
    auto de = [&](const QString& coluna, int i, int rodada) -> rtl::Variant {
        // The two keys stay the same in both rounds, so the row can be found again and keeps an
        // invoice of the order that the query is opened for.
        if (coluna == u"ID_CONTAINER"_s) return 99001;
        if (coluna == u"ID_INVOICE"_s) return 901;
        // These columns take one-letter codes. T in the first round is also what the check on the
        // description "Armazem" relies on.
        if (coluna == u"TIPO_ESTUFAGEM"_s || coluna == u"CAMBIO"_s) return rodada == 0 ? u"T"_s : u"N"_s;
        // The kind is asked of the open query, so this helper can only be called after abre(). For
        // column 3 in round 1 a text becomes "3-1", a date 46103 and a number 103, or 103.25 if
        // the name starts with VALOR.
        switch (q.FieldByName(coluna).DataType()) {
        case db::FieldType::String: case db::FieldType::WideString: case db::FieldType::Memo: case db::FieldType::WideMemo:
            return u"%1-%2"_s.arg(i).arg(rodada);
        case db::FieldType::Date: case db::FieldType::DateTime: case db::FieldType::TimeStamp:
            // A step of 100 between rounds is larger than the number of columns, so no value of
            // the second round can equal one of the first and a column that was not updated shows
            // up.
            return rtl::Variant(46000.0 + i + 100 * rodada);
        default:
            return rtl::Variant(double(i + 100 * rodada) + (coluna.startsWith(u"VALOR"_s) ? 0.25 : 0));
        }
    };
    auto confere = [&](const QString& coluna, const rtl::Variant& esperado) {
        const db::Field& f = q.FieldByName(coluna);
        if (esperado.isString())
            EXPECT_EQ(f.AsString(), esperado.toString()) << coluna.toStdString();
        else
            EXPECT_DOUBLE_EQ(f.AsFloat(), esperado.toDouble()) << coluna.toStdString();
    };
    const QStringList colunas = ov::ColunasInsercaoContainer();
    const QStringList fixas = ov::ColunasSoNaInclusaoContainer();
    // Pins the number of columns, so adding one to the insert list has to be followed here. It is
    // an assertion because an empty list would let the loops below pass without comparing
    // anything.
    ASSERT_EQ(colunas.size(), 42);
    abre();
    q.Append();
    for (int i = 0; i < colunas.size(); ++i) q.FieldByName(colunas[i]).setValue(de(colunas[i], i, 0));
    q.Post();
    q.ApplyUpdates();
    q.CommitUpdates();
    abre();
    // Reopening loses the position on the new row, so it is looked up by key before any field is
    // compared.
    ASSERT_TRUE(q.Locate(u"ID_CONTAINER"_s, rtl::Variant(99001)));
    for (int i = 0; i < colunas.size(); ++i) confere(colunas[i], de(colunas[i], i, 0));
    EXPECT_EQ(q.FieldByName(u"DESC_TIPO_ESTUFAGEM"_s).AsString(), "Armazem");

    q.Edit();
    // The columns that are fixed after insertion get second-round values too. If they were skipped
    // here, the check below could not tell whether the update statement leaves them out.
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i] != u"ID_CONTAINER"_s && colunas[i] != u"ID_INVOICE"_s)
            q.FieldByName(colunas[i]).setValue(de(colunas[i], i, 1));
    q.Post();
    q.ApplyUpdates();
    q.CommitUpdates();
    abre();
    ASSERT_TRUE(q.Locate(u"ID_CONTAINER"_s, rtl::Variant(99001)));
    for (int i = 0; i < colunas.size(); ++i) {
        // The condition groups as (fixed column or invoice) ? 0 : 1, so fixed columns are expected
        // to keep their first-round values although the edit changed them in the dataset.
        const int rodada = fixas.contains(colunas[i]) || colunas[i] == u"ID_INVOICE"_s ? 0 : 1;
        confere(colunas[i], de(colunas[i], i, rodada));
    }

    q.Delete();
    q.ApplyUpdates();
    q.CommitUpdates();
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 99001"_s).toInt(), 0);
}

// The carrier's and the indirect supplier's entities: active passes, inactive
// or missing refuses with its message, empty or 0 is not looked at.
TEST_F(ContainersTest, CarrierAndSupplierMustBeActiveEntities)
{
    executa(u"INSERT INTO ZORPA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (7, 'Inativa', 102)"_s);
    // A carrier with no entity at all is refused in the same way as carrier 7, whose entity is
    // inactive.
    executa(u"INSERT INTO ZORPA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL) VALUES (8, 'Sem entidade')"_s);
    executa(u"INSERT INTO ZORPA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (7901, 'Ativo', 101)"_s);
    executa(u"INSERT INTO ZORPA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (7902, 'Inativo', 102)"_s);
    const QString transp = u"Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! "_s;
    const QString forn = u"Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "_s;
    // An empty text means accepted. 0 and null are accepted without a lookup, so whether a carrier
    // is required has to be decided elsewhere, as ChecaPostContainer does for type T.
    for (const auto& [codigo, esperado] : std::vector<std::pair<rtl::Variant, QString>>{
             {1, {}}, {7, transp}, {8, transp}, {0, {}}, {N, {}}})
        EXPECT_EQ(ov::ChecaTransportadoraAtiva(base, codigo), esperado) << codigo.toString().toStdString();
    for (const auto& [codigo, esperado] : std::vector<std::pair<rtl::Variant, QString>>{
             {7901, {}}, {7902, forn}, {0, {}}, {N, {}}})
        EXPECT_EQ(ov::ChecaFornecedorAtivo(base, codigo), esperado) << codigo.toString().toStdString();
}

// The remittance invoice's items become the container's lines: the warehouse
// company, sequence 1, the remittance quantity, the invoice item's stuffed
// units and weight and the order item's prices; a refused line writes nothing.
TEST_F(ContainersTest, RemittanceInvoiceFillsTheContainersLines)
{
    // Price, FOB price and freight get three different values, so a value written to the wrong
    // column of the container line is noticed.
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET VALOR_UNITARIO = 7.9, VALOR_UNITARIO_FOB = 7.5, VALOR_FRETE = 0.4 "
              "WHERE ID_ORDEM_VENDA_ITEM = 901"_s);
    // Product 2001 says its lines may load the day's production; 2002 says nothing (the setting decides).
    executa(u"UPDATE ZORPA_VEN.PRODUTO SET PERMITE_CARREGAR_PRODUCAO_DIA = 1 WHERE SEQUENCIAL_PRODUTO = 2001"_s);
    executa(u"INSERT INTO ZORPA_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, TIPO_ESTUFAGEM, SEQUENCIAL_NOTA_REMESSA) "
              "VALUES (77001, 901, 'T', 7901)"_s);
    const ov::ResultadoRemessa r = ov::BuscaDadosProdutoNFRemessa(base, 901, 77001, 7901);
    EXPECT_FALSE(r.recusa);
    EXPECT_EQ(r.linhas, 2);
    // Sorted by product so that the rows can be checked by position: 2001 comes first and 2002
    // second, and a third call to next must find nothing.
    auto c = conn->openCursor(u"SELECT SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, SEQUENCIA_EMBARQUE, TIPO_UNIDADE, QUANTIDADE, "
                               "QUANTIDADE_EXPEDIDO, PESO_EXPEDIDO, VALOR, VALOR_UNITARIO_FOB, VALOR_FRETE, LOCAL_EXPEDICAO, "
                               "PERMITE_CARREGAR_PRODUCAO_DIA "
                               "FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 77001 ORDER BY SEQUENCIAL_PRODUTO"_s,
                              {});
    std::vector<rtl::Variant> l;
    ASSERT_TRUE(c->next(l));
    EXPECT_EQ(l[0].toInt(), 2001);
    EXPECT_EQ(l[1].toInt(), 2);
    EXPECT_EQ(l[2].toInt(), 1);
    EXPECT_EQ(l[3].toString(), "P");
    // The ordered quantity of the line comes from the remittance, 12500, while the stuffed weight
    // is 12400. The two are kept apart and neither is derived from the other.
    EXPECT_DOUBLE_EQ(l[4].toDouble(), 12500);
    EXPECT_DOUBLE_EQ(l[5].toDouble(), 500);
    EXPECT_DOUBLE_EQ(l[6].toDouble(), 12400);
    EXPECT_DOUBLE_EQ(l[7].toDouble(), 7.9);
    EXPECT_DOUBLE_EQ(l[8].toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(l[9].toDouble(), 0.4);
    EXPECT_EQ(l[10].toString(), "L");
    EXPECT_EQ(l[11].toInt(), 1);
    ASSERT_TRUE(c->next(l));
    EXPECT_EQ(l[0].toInt(), 2002);
    EXPECT_EQ(l[3].toString(), "U");
    EXPECT_DOUBLE_EQ(l[4].toDouble(), 12000);
    EXPECT_EQ(l[11].toInt(), 0);   // the demo's setting is not METODO_J
    EXPECT_FALSE(c->next(l));

    // Another company already at sequence 1: the first line is refused and none is written,
    // also inside a transaction someone else opened.
    executa(u"INSERT INTO ZORPA_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, TIPO_ESTUFAGEM) VALUES (77002, 901, 'T')"_s);
    // Company 1 takes sequence 1 in this container, while the remittance lines come in for company
    // 2 at sequence 1, so they meet the same clash that ChecaLinhaContainer reports.
    executa(u"INSERT INTO ZORPA_VEN.CONTAINER_PRODUTO (ID_CONTAINER_PRODUTO, ID_CONTAINER, SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, "
              "SEQUENCIA_EMBARQUE) VALUES (77002, 77002, 2002, 1, 1)"_s);
    // The transaction belongs to the caller, so a refusal must neither commit it nor roll it back.
    // Committing afterwards makes the count below meaningful: a line left behind by the refused
    // call would be kept and counted.
    conn->startTransaction();
    const ov::ResultadoRemessa recusa = ov::BuscaDadosProdutoNFRemessa(base, 901, 77002, 7901);
    EXPECT_TRUE(conn->inTransaction());
    conn->commit();
    EXPECT_TRUE(recusa.recusa.mensagem.startsWith(u"A sequência 1 já foi informada para a empresa 1 - "_s));
    EXPECT_EQ(recusa.linhas, 0);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 77002"_s).toInt(), 1);
    // No remittance, nothing to do.
    EXPECT_EQ(ov::BuscaDadosProdutoNFRemessa(base, 901, 77002, N).linhas, 0);
}

// The grid's lines: only containers with a sales order; the sales order's own
// company net of the same product's transfer lines; criteria; rounded totals;
// a netted quantity written back adds the transfers again.
TEST_F(ContainersTest, ProductLevelListsNetsAndWritesBack)
{
    executa(u"INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (77001, 1)"_s);
    executa(u"UPDATE ZORPA_VEN.CONTAINER SET SEQUENCIAL_PEDIDO = 77001 WHERE ID_CONTAINER = 901"_s);
    executa(u"UPDATE ZORPA_VEN.CONTAINER_PRODUTO SET TIPO_UNIDADE = 'P', QUANTIDADE_EXPEDIDO = 100, PESO_EXPEDIDO = 2500.555, "
              "PESO_BRUTO_EXPEDIDO = 2600 WHERE ID_CONTAINER_PRODUTO = 901"_s);
    executa(u"INSERT INTO ZORPA_VEN.CONTAINER_PRODUTO (ID_CONTAINER_PRODUTO, ID_CONTAINER, SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, "
              "SEQUENCIA_EMBARQUE, TIPO_UNIDADE, QUANTIDADE, VALOR, QUANTIDADE_EXPEDIDO, PESO_EXPEDIDO, PESO_BRUTO_EXPEDIDO) "
              "VALUES (77001, 901, 2001, 2, 2, 'U', 30, 7.85, 30, 700.111, 720)"_s);
    executa(u"INSERT INTO ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER (ID_CRITERIO_EXP_CONTAINER, ID_CONTAINER_PRODUTO, ID_CONTAINER, "
              "CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (77001, 901, 901, 1, 2001, 10)"_s);
    db::UpdateSQL upd;
    upd.ModifySQL().AddStrings(ov::Sql(u"Upd_ContainerProduto.Modify"_s).linhas);
    db::Query q(base);
    q.SQL().setText(ov::Sql(u"Q_ContainerProduto"_s).texto());
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    q.ParamByName(u"id_ordem_venda"_s).setValue(901);
    q.Open();
    // Container 902 has no sales order yet: its line shows too, billed by the invoice's company.
    EXPECT_EQ(q.RecordCount(), 4);
    ASSERT_TRUE(q.Locate(u"ID_CONTAINER_PRODUTO"_s, rtl::Variant(903)));
    EXPECT_EQ(q.FieldByName(u"TIPO_EXPEDICAO"_s).AsString(), "FATURAMENTO");
    ASSERT_TRUE(q.Locate(u"ID_CONTAINER_PRODUTO"_s, rtl::Variant(901)));
    EXPECT_EQ(q.FieldByName(u"TIPO_EXPEDICAO"_s).AsString(), "FATURAMENTO");
    EXPECT_DOUBLE_EQ(q.FieldByName(u"QUANTIDADE_EXPEDIDO"_s).AsFloat(), 70);
    EXPECT_NEAR(q.FieldByName(u"PESO_EXPEDIDO"_s).AsFloat(), 1800.444, 1e-9);
    EXPECT_DOUBLE_EQ(q.FieldByName(u"PESO_BRUTO_EXPEDIDO"_s).AsFloat(), 1880);
    EXPECT_EQ(q.FieldByName(u"CRITERIOS"_s).AsString(), "Sim");
    EXPECT_DOUBLE_EQ(q.FieldByName(u"VALOR_TOTAL"_s).AsFloat(), 14133.49);   // 1800.444 x 7.85 = 14133.4854
    EXPECT_EQ(q.FieldByName(u"DESCRICAO_TIPO_UNIDADE"_s).AsString(), "Peso");
    ASSERT_TRUE(q.Locate(u"ID_CONTAINER_PRODUTO"_s, rtl::Variant(77001)));
    EXPECT_EQ(q.FieldByName(u"TIPO_EXPEDICAO"_s).AsString(), "TRANSFERENCIA");
    EXPECT_DOUBLE_EQ(q.FieldByName(u"QUANTIDADE_EXPEDIDO"_s).AsFloat(), 30);
    EXPECT_EQ(q.FieldByName(u"CRITERIOS"_s).AsString(), "Não");
    // This line is counted in units, so the total is 30 x 7.85 = 235.5 and its weight of 700.111
    // plays no part.
    EXPECT_DOUBLE_EQ(q.FieldByName(u"VALOR_TOTAL"_s).AsFloat(), 235.5);
    ASSERT_TRUE(q.Locate(u"ID_CONTAINER_PRODUTO"_s, rtl::Variant(902)));
    EXPECT_DOUBLE_EQ(q.FieldByName(u"VALOR_TOTAL"_s).AsFloat(), 76800);   // nothing stuffed: the ordered quantity

    ASSERT_TRUE(q.Locate(u"ID_CONTAINER_PRODUTO"_s, rtl::Variant(901)));
    q.Edit();
    // 80 is entered as the net quantity. The update adds the 30 transferred units again and stores
    // 110; storing 80 itself would take the transfer off twice at the next reading.
    q.FieldByName(u"QUANTIDADE_EXPEDIDO"_s).setValue(80);
    q.Post();
    q.ApplyUpdates();
    q.CommitUpdates();
    EXPECT_DOUBLE_EQ(valor(u"SELECT QUANTIDADE_EXPEDIDO FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 901"_s)
                         .toDouble(),
                     110);
    // The weight was not edited, but it is written back as well: 1800.444 + 700.111 gives the
    // stored 2500.555 again. Without the addition each save would lower it by the transferred
    // weight.
    EXPECT_NEAR(valor(u"SELECT PESO_EXPEDIDO FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 901"_s).toDouble(),
                2500.555, 1e-9);
}

// Without permission to change a container's prices, a line's prices must be the order's.
TEST_F(ContainersTest, LinePricesMustBeTheOrdersWithoutPermission)
{
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET VALOR_UNITARIO = 7.9, VALOR_UNITARIO_FOB = 7.5 WHERE ID_ORDEM_VENDA_ITEM = 901"_s);
    const QString venda = u"Valor Unitário de Venda digitado não pertence ao produto desta Ordem de Venda."_s;
    const QString fob = u"Valor FOB Unitário de Venda digitado não pertence ao produto desta Ordem de Venda."_s;
    struct Caso {
        rtl::Variant valor, fob;
        double permite;
        QString mensagem;
    };
    // Without permission either price is refused when it differs from the order's, each with its
    // own message, and a missing FOB price counts as different. With permission 1 both may differ.
    for (const Caso& c : std::vector<Caso>{
             {7.9, 7.5, 0, {}}, {8.0, 7.5, 0, venda}, {7.9, 7.4, 0, fob}, {7.9, N, 0, fob}, {8.0, 7.4, 1, {}}}) {
        const ov::Recusa r = ov::ChecaPrecoLinha(base, 901, 2001, c.valor, c.fob, c.permite);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.valor.toString().toStdString();
        EXPECT_FALSE(r.erro);
    }
}
