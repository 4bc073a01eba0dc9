// The addition and discount slots of a settlement on every path: default
// accounts taken by their internal codes, each slot rounded once, a cheque's
// gross held to what it has open, cheque movements of one type; and every
// move committed when it ends, seen at once by another session.

#include "BaseCredito.h"
#include "db/sqlite/SqliteConnection.h"
#include "finance/creditid/PorTitulo.h"

#include <functional>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace creditid;
using namespace teste;

namespace {

// The fixture gives the tests one way to ask for a settlement and one way to read its outcome as
// text, so accepted and refused calls can sit in the same table of cases.
class Vagas : public BaseCredito {
protected:
    PedidoBaixaTitulo pedido(int64_t credito, int64_t titulo) { return pedidoTitulo(credito, titulo); }
    // Returns the message of the ErroCredito that f throws, or a null QString when f ends
    // normally. Qt compares null and empty strings as equal, so a comparison with QString() or ""
    // means "accepted". An exception of another type is not caught and fails the test.
    QString recusa(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const ErroCredito& e) {
            return e.message();
        }
        return QString();
    }
};

TEST_F(Vagas, ContaPadraoEOCodigoInternoEmTodosOsCaminhos)
{
    // A chart where codes and numbers cross: account number 3001 is another
    // account than the code 3001 the parameters hold (account 310101).
    executa(*conn, "INSERT INTO ZORPA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, ATIVA) "
                   "VALUES (4001, 3001, 'Fornecedores a pagar', 1, 1)");
    executa(*conn, "INSERT INTO ZORPA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, ATIVA) "
                   "VALUES (4002, 3002, 'Adiantamentos de clientes', 1, 1)");

    // Credit 1 has 1025.00 pending in the fixture, but this test settles title 101 (1000.00 gross)
    // and cheque 201 (300.00) on it. Without the raise the second settlement would lack 275.00
    // before its additions are even counted.
    executa(*conn, "UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET VALOR = 2000 WHERE ID_CREDITO_INDEFINIDO = 1");
    // The proposal carries the account's number, 310101, while the settlement row stores the
    // account's code, 3001. The stored side is checked in the loop below, so both directions of
    // the conversion are covered.
    EXPECT_EQ(propostaBaixaTitulo(*conn, pedido(1, 101)).contaAcrescimo1.toInt64(), 310101) << "shown as its number";
    EXPECT_EQ(carregaTituloPorTitulo(*conn, 1, 104, dia(3, 6, 2025)).padrao.contaDesconto1.toInt64(), 310102);

    // One row for each path. The lambdas only run in the loop, so the title of the last path is
    // loaded after the first two settlements have been made.
    const struct {
        const char* caminho;
        std::function<void()> baixa;
        const char* contas;   // the stored account codes of the slot that took the addition
    } caminhos[] = {
        {"title, detail window", [&] { baixaTitulo(*conn, pedido(1, 101)); },
         "SELECT CONTA_ACRESCIMO1 FROM ZORPA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 101"},
        {"cheque, detail window", [&] { baixaCheque(*conn, 1, 201, dia(10, 6, 2025)); },
         "SELECT CONTA_ACRESCIMO1 FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE WHERE SEQUENCIAL_CHEQUE_PRE = 201"},
        {"title, title first",
         [&] {
             // Each pair is a credit and the centavos taken from it: 10000 + 10000 + 10001 =
             // 30001, or 300.01 from credits 2, 3 and 4. Each pair gives a receipt row of its own,
             // so the query below can return several rows.
             baixaPorTitulo(*conn, 1, carregaTituloPorTitulo(*conn, 1, 104, dia(3, 6, 2025)),
                            {{2, 10000}, {3, 10000}, {4, 10001}});
         },
         "SELECT CONTA_ACRESCIMO1 FROM ZORPA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 104"},
    };
    for (const auto& c : caminhos) {
        EXPECT_EQ(recusa(c.baixa), QString()) << c.caminho;
        auto cur = conn->openCursor(QString::fromLatin1(c.contas), {});
        std::vector<rtl::Variant> l;
        int linhas = 0;
        while (cur->next(l)) {
            ++linhas;
            EXPECT_EQ(l[0].toInt64(), 3001) << c.caminho << ": the interest goes to 310101, not to number 3001";
        }
        // An empty result would skip the inner loop and its check, so at least one row is required
        // for the account check to mean anything.
        EXPECT_GT(linhas, 0) << c.caminho;
    }
    // 4001 and 4002 are the codes of the two accounts inserted above, whose numbers equal the
    // parameters' codes. A row holding either would show that a code had been looked up as a
    // number.
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.RECEBIMENTO_TITULO WHERE CONTA_ACRESCIMO1 = 4001 "
                           "OR CONTA_DESCONTO1 = 4002"), 0);

    // A parameter code that names no account leaves the slot without a default.
    executa(*conn, "UPDATE ZORPA_FIN.PARAMETROS SET REC_DESCONTO1 = 9999 WHERE CODIGO_EMPRESA = 1");
    EXPECT_TRUE(propostaBaixaTitulo(*conn, pedido(1, 102)).contaDesconto1.isNullOrEmpty());
}

// Works on calculaRecebimento alone, without a database. The amounts end in half a centavo because
// that is where rounding the sum once and rounding each charge separately give different results.
TEST(SlotArredondado, CadaVagaSomaSuasCobrancasEArredondaUmaVez)
{
    ChavesParametros todas;
    // All four charges are directed to slot 1, so that two of them meet in one slot and the
    // rounding of their sum can be seen.
    todas.multa1 = todas.mora1 = todas.descontoAte1 = todas.abatimento1 = true;
    // Case 1: 2.005 + 1.005 = 3.01, so 301 centavos; rounding each half up first would give 201 +
    // 101 = 302. Case 2: 1 percent of 100.50 is 1.005, and with the rebate of 2.005 the discount
    // is 301, leaving 9749. Case 3: 103.50 is 0.49 above 100.00 + 3.01, and that rest raises the
    // addition from 301 to 350.
    const struct {
        const char* caso;
        ValoresTitulo titulo;
        Centavos a1, d1, liquido;
    } casos[] = {
        {"fine 2,005 and interest 1,005", {100.0, 2.005, 1.005, 103.01, 0, 0, 5, std::nullopt}, 301, 0, 10301},
        {"discount 1,005 and rebate 2,005", {100.5, 0, 0, 97.49, 1, 2.005, 0, dia(20, 6, 2025)}, 0, 301, 9749},
        {"updated value above: the rest into addition 1", {100.0, 2.005, 1.005, 103.50, 0, 0, 5, std::nullopt}, 350, 0,
         10350},
    };
    for (const auto& c : casos) {
        const Recebimento r = calculaRecebimento(c.titulo, todas, dia(10, 6, 2025));
        EXPECT_EQ(r.acrescimo1, c.a1) << c.caso;
        EXPECT_EQ(r.desconto1, c.d1) << c.caso;
        EXPECT_EQ(r.liquido, c.liquido) << c.caso;
        // The net must follow from the rounded slots to the centavo, for example 10000 + 350 =
        // 10350 in the last case. Slot 2 is included, so an amount that strayed there would still
        // have to balance.
        EXPECT_EQ(r.bruto + r.acrescimo1 + r.acrescimo2 - r.desconto1 - r.desconto2, r.liquido) << c.caso;
    }
}

TEST_F(Vagas, MultaEJurosDeMeioCentavoNaBaixa)
{
    // The half-centavo charges of the case above, now read from the title's row and written to the
    // receipt, so the conversions to and from the database are covered too.
    executa(*conn, "UPDATE ZORPA_FIN.TITULO_RECEBER SET MULTA = 2.005, JUROS = 1.005 WHERE SEQUENCIAL_TITULO_RECEBER = 101");
    const int64_t id = baixaTitulo(*conn, pedido(1, 101));
    auto cur = conn->openCursor("SELECT ACRESCIMO1, DESCONTO1, VALOR_LIQUIDO FROM ZORPA_FIN.RECEBIMENTO_TITULO "
                                "WHERE ID_RECEBIMENTO_TITULO = :id",
                                {db::BindValue{"id", id}});
    std::vector<rtl::Variant> l;
    ASSERT_TRUE(cur->next(l));
    EXPECT_EQ(centavos(l[0].toDouble()), 301);
    // With the charges rounded one by one the addition would be 302, and a discount of 1 centavo
    // would be needed to reach the net of 1003.01. Checking the net alone would not show that.
    EXPECT_EQ(centavos(l[1].toDouble()), 0) << "no discount to bring the net back";
    EXPECT_EQ(centavos(l[2].toDouble()), 100301);
}

TEST_F(Vagas, ChequeComBrutoAcimaDoAbertoRecusadoNosDoisCaminhos)
{
    // Detail window: the cheque dialog's amounts.
    ReceitaTitulo r = propostaBaixaCheque(*conn, 1, 201, dia(10, 6, 2025));
    // The cheque has 300.00 open and credit 1 has 1025.00 pending. A gross of 400.00 therefore
    // fits the credit and exceeds only the cheque, which pins the refusal to the cheque's own
    // limit.
    r.valores.bruto = 40000;
    r.valores.liquido = 40300;
    EXPECT_EQ(recusa([&] { baixaCheque(*conn, 1, 201, dia(10, 6, 2025), &r); }), kMsgBrutoMaiorCheque);
    r.valores.bruto = 30000;   // the whole open value is accepted
    r.valores.liquido = 30300;
    EXPECT_EQ(recusa([&] { propostaBaixaCheque(*conn, 1, 201, dia(10, 6, 2025)); }), QString());

    // Title first: the per-cheque dialog's figures.
    DocumentoPorTitulo d = carregaChequePorTitulo(*conn, 1, 201, dia(3, 6, 2025));
    // Gross and net are set together and equal the 40000 centavos taken from credit 1, so the
    // share agrees with the document and only the cheque's open value stands in the way.
    d.receita.valores.bruto = d.receita.valores.liquido = 40000;
    EXPECT_EQ(recusa([&] { baixaPorTitulo(*conn, 1, d, {{1, 40000}}); }), kMsgBrutoMaiorCheque);
    // A refusal must leave nothing behind: no cheque movement, no link to the credit, and the
    // whole 1025.00 still pending.
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE"), 0);
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO_CHEQUE"), 0);
    EXPECT_EQ(totaisCredito(*conn, 1).pendente(), 102500);
}

TEST_F(Vagas, MovimentoDeChequeETipo1EmTodosOsCaminhos)
{
    baixaCheque(*conn, 1, 201, dia(10, 6, 2025));
    // Removing the settlement deletes its movement and opens the cheque again, which the next path
    // needs because it settles the same cheque for its whole value.
    excluiBaixaCheque(*conn, 1, 201);
    ReceitaTitulo r = propostaBaixaCheque(*conn, 1, 201, dia(10, 6, 2025));
    baixaCheque(*conn, 1, 201, dia(10, 6, 2025), &r);
    excluiBaixaCheque(*conn, 1, 201);
    baixaPorTitulo(*conn, 1, carregaChequePorTitulo(*conn, 1, 201, dia(3, 6, 2025)), {{2, 10000}, {3, 10000}, {4, 10000}});
    // The earlier movements were removed, so the three rows are those of the last call, one for
    // each credit it draws on. The count also keeps the next check from passing on an empty table.
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE"), 3);
    // NULL <> '1' is not true in SQL, so a movement without a type has to be asked for separately.
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE WHERE TIPO IS NULL OR TIPO <> '1'"), 0);
}

TEST_F(Vagas, TituloNaoAutorizadoNaBaixaDetalhadaComOTextoProprio)
{
    PedidoBaixaTitulo p = pedido(1, 103);
    EXPECT_EQ(recusa([&] { propostaBaixaTitulo(*conn, p); }), kMsgTituloNaoAutorizado);
    // The same unauthorized title is refused either way; this flag only changes the wording. The
    // text is compared character by character, so a change to the message must be made here as
    // well.
    p.detalhado = true;
    EXPECT_EQ(recusa([&] { propostaBaixaTitulo(*conn, p); }),
              "Atenção! Não é permitdo incluir Títulos a Receber originados de Notas de Saída não autorizada!");
}

TEST(ExclusaoDeDevolucao, FalhaDeixaVinculoEMovimento)
{
    // The database is a file because a second SQLite handle has to open it below; an in-memory one
    // would be visible to its own connection only.
    BaseEmArquivo base;
    auto& conn = base.a;
    Devolucao d;
    d.conta = 900;
    d.historico = 601;
    d.especie = "DB";
    d.documento = "DEV-9";
    d.empenho = 10;
    d.data = dia(10, 6, 2025);
    d.valor = 40;
    const int64_t mov = incluiDevolucao(*conn, 2, d);

    // The movement's delete fails after the link's: a trigger of the database refuses it.
    auto& sqlite = dynamic_cast<db::sqlite::SqliteConnection&>(*conn);
    // The SQL layer maps schema-qualified names to the tables SQLite really has. Translating a
    // small DELETE and taking its third word gives that name, which the raw handle needs since it
    // bypasses the mapping.
    const QString tabela = sqlite.translatedSql(u"DELETE FROM ZORPA_FIN.MOVIMENTO_BANCARIO"_s).section(u' ', 2, 2);
    sqlite3* outra = nullptr;
    ASSERT_EQ(sqlite3_open(base.arquivo.toUtf8().constData(), &outra), SQLITE_OK);
    // RAISE(ABORT) undoes only the failing statement and leaves the transaction open. The link
    // deleted just before comes back only if excluiDevolucao rolls its own transaction back, which
    // the checks below establish.
    const QByteArray gatilho = u"CREATE TRIGGER RECUSA BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'recusado'); END"_s
                                   .arg(tabela).toUtf8();
    ASSERT_EQ(sqlite3_exec(outra, gatilho.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_ANY_THROW(excluiDevolucao(*conn, 2, mov));
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO_DEVOLUCAO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :m",
                    {db::BindValue{"m", mov}}), 1);
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :m",
                    {db::BindValue{"m", mov}}), 1);
    // The refund of 40.00 still counts against credit 2, as 4000 centavos.
    EXPECT_EQ(totaisCredito(*conn, 2).devolucoes, 4000);

    ASSERT_EQ(sqlite3_exec(outra, "DROP TRIGGER RECUSA", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(outra);
    // The same call succeeds once the trigger is gone, so the failed attempt left the session and
    // the rows fit for another try.
    excluiDevolucao(*conn, 2, mov);
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :m",
                    {db::BindValue{"m", mov}}), 0);
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO_DEVOLUCAO"), 0);
}

TEST_F(Vagas, EmpenhoOuContaContabilDaDevolucaoComAsMensagensProprias)
{
    // Account 10 of company 1, last level, beside the financial commitment 10.
    executa(*conn, "INSERT INTO ZORPA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, ATIVA) "
                   "VALUES (4100, 10, 'Devoluções a clientes', 1, 1)");
    // Commitment 11 is active but not a financial one, so it exists and must still be refused.
    executa(*conn, "INSERT INTO ZORPA_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO) "
                   "VALUES (11, 'Fora do financeiro', 1, 0)");
    // The flag decides how the refund's empenho is read: 0 as a commitment, 1 as an account
    // number. 10 is valid both ways, 99 is no commitment, and 11 is refused under both flags. An
    // empty message means accepted.
    const struct {
        int unificado;
        rtl::Variant empenho;
        const char* mensagem;
    } casos[] = {
        {0, rtl::Variant::null(), "É necessário informar o empenho !"},
        {0, 99, "Empenho inválido, não está ativo ou não visível no módulo Financeiro!  "},
        {0, 11, "Empenho inválido, não está ativo ou não visível no módulo Financeiro!  "},
        {1, rtl::Variant::null(), "É necessário informar a conta contábil !"},
        {1, 11, "Conta Contábil inválida, não pertencente a empresa, não está ativa ou não visível no módulo Financeiro! "
                "É necessário configurá-la no cadastro de Plano de Contas! "},
        {1, 10, ""},
        {0, 10, ""},
    };
    for (const auto& c : casos) {
        // The flag goes from 0 to 1 and back to 0 on one connection, so incluiDevolucao has to
        // follow the current setting at each call.
        executa(*conn, "UPDATE ZORPA.CONFIG_ZORPA SET PLANO_CONTAS_UNIFICADO = :u", {db::BindValue{"u", c.unificado}});
        Devolucao d;
        d.conta = 900;
        d.historico = 601;
        d.especie = "DB";
        d.empenho = c.empenho;
        d.data = dia(10, 6, 2025);
        d.valor = 1;
        EXPECT_EQ(recusa([&] { incluiDevolucao(*conn, 2, d); }), QString::fromUtf8(c.mensagem))
            << c.unificado << " " << c.empenho.toString().toStdString();
    }
    // Only the two cases with 10 are accepted, at 1.00 each, which makes 200 centavos; the five
    // refusals add nothing.
    EXPECT_EQ(totaisCredito(*conn, 2).devolucoes, 200);
}

TEST_F(Vagas, TituloBaixadoSaiDaPesquisaEOrdemDeVendaEMoeda)
{
    // condicaoTituloEmAberto returns SQL text for the given table alias. The identical query is
    // run before and after the settlement, so the change from 1 to 0 comes from the settlement
    // alone.
    const QString pesquisa = u"SELECT COUNT(*) FROM ZORPA_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = 101 AND "_s
                             + condicaoTituloEmAberto(u"T"_s);
    EXPECT_EQ(conta(*conn, pesquisa), 1);
    baixaTitulo(*conn, pedido(1, 101));
    EXPECT_EQ(conta(*conn, pesquisa), 0) << "settled whole, though its settlement date is still empty";
    const QString cheques = u"SELECT COUNT(*) FROM ZORPA_FIN.CHEQUE_PRE C WHERE C.SEQUENCIAL_CHEQUE_PRE = 201 AND "_s
                            + condicaoChequeEmAberto(u"C"_s);
    EXPECT_EQ(conta(*conn, cheques), 1);
    // The title has already taken 1000.00 of credit 1's 1025.00, too little left for the cheque's
    // 300.00.
    executa(*conn, "UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET VALOR = 1500 WHERE ID_CREDITO_INDEFINIDO = 1");
    baixaCheque(*conn, 1, 201, dia(10, 6, 2025));
    EXPECT_EQ(conta(*conn, cheques), 0);

    // The title's sales order, through its container line, container and invoice.
    executa(*conn, "INSERT INTO ZORPA_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO) "
                   "VALUES (102, 901)");
    EXPECT_EQ(conta(*conn, u"SELECT "_s + colunaOrdemVenda(u"T"_s)
                               + u" FROM ZORPA_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = 102"_s),
              901);

    // With the payment orders' financial control, a credit of a payment order marks the settlement currency.
    executa(*conn, "UPDATE ZORPA.CONFIG_ZORPA SET CONTA_MOEDA_INTERNACIONAL = 0");
    // Each of the three false results differs from the true one below in a single point: the
    // parameter still off, no payment-order item, or 0 as the last argument.
    EXPECT_FALSE(controleFinanceiroOPAtivo(*conn, 7, 1));
    executa(*conn, "UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET ATIVA_CONTROLE_FINANCEIRO_OP = 1 WHERE CODIGO_EMPRESA = 1");
    EXPECT_FALSE(controleFinanceiroOPAtivo(*conn, rtl::Variant::null(), 1));
    EXPECT_FALSE(controleFinanceiroOPAtivo(*conn, 7, 0));
    EXPECT_TRUE(controleFinanceiroOPAtivo(*conn, 7, 1));
    executa(*conn, "UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET VALOR = 1000 WHERE ID_CREDITO_INDEFINIDO IN (2, 3)");
    baixaTitulo(*conn, pedido(2, 104));   // credit 2 came with no payment-order item
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.TEMP_MOEDA_LIQUIDACAO WHERE CHAVE = 104"), 0);
    // Movement 40003 is the bank movement behind credit 3. Giving it item 7 is what makes the
    // settlement of title 102 write a currency row, where title 104 on credit 2 wrote none.
    executa(*conn, "UPDATE ZORPA_FIN.MOVIMENTO_BANCARIO SET ID_ORDEM_PAGAMENTO_ITEM = 7 WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 40003");
    baixaTitulo(*conn, pedido(3, 102));
    EXPECT_EQ(conta(*conn, "SELECT MOEDA FROM ZORPA_FIN.TEMP_MOEDA_LIQUIDACAO WHERE CHAVE = 102"), 1);
}

// Every move commits when it ends, on a session with no transaction of the
// host's: a second session sees it at once and can write right after.
TEST(CadaMovimento, GravadoAoTerminarEVistoPorOutraSessao)
{
    BaseEmArquivo base;
    auto& a = base.a;
    auto b = base.outraSessao();
    const PedidoBaixaTitulo titulo = pedidoTitulo(1, 101);
    Devolucao dev;
    dev.conta = 900;
    dev.historico = 601;
    dev.especie = "DB";
    dev.empenho = 10;
    dev.data = dia(10, 6, 2025);
    dev.valor = 10;
    // The settlement and refund steps fill these keys and the removal steps read them. The lambdas
    // capture by reference, so each removal sees the value its predecessor stored.
    int64_t recebimento = 0, devolucao = 0;
    CreditoEditado novo;
    novo.contaCorrente = 900;
    novo.data = dia(10, 6, 2025);
    novo.historico = 501;
    novo.especie = "CR";
    novo.tipoBaixa = 7;
    novo.valor = 55;

    // The order of the steps matters: each removal undoes the step before it and relies on its
    // result. When the last step draws on credits 2, 3 and 4, the refund on 2 is already removed
    // and the reversal of 3 undone.
    const struct {
        const char* movimento;
        std::function<void()> faz;
        const char* visto;   // what the other session counts afterwards
        int64_t esperado;
    } passos[] = {
        {"title settlement", [&] { recebimento = baixaTitulo(*a, titulo); },
         "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO", 1},
        {"its removal", [&] { excluiBaixaTitulo(*a, 1, recebimento); }, "SELECT COUNT(*) FROM ZORPA_FIN.RECEBIMENTO_TITULO", 0},
        {"cheque settlement", [&] { baixaCheque(*a, 1, 201, dia(10, 6, 2025)); },
         "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE", 1},
        {"its removal", [&] { excluiBaixaCheque(*a, 1, 201); }, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO_CHEQUE", 0},
        {"refund", [&] { devolucao = incluiDevolucao(*a, 2, dev); },
         "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO_DEVOLUCAO", 1},
        {"refund removed", [&] { excluiDevolucao(*a, 2, devolucao); },
         "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R'", 0},
        {"reversal", [&] { estornaCredito(*a, 3); },
         "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_INDEFINIDO WHERE USUARIO_ESTORNO IS NOT NULL", 1},
        {"reversal undone", [&] { desfazEstorno(*a, 3); },
         "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_INDEFINIDO WHERE USUARIO_ESTORNO IS NOT NULL", 0},
        {"manual credit saved", [&] { gravaCredito(*a, novo, 1); },
         "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_INDEFINIDO WHERE ORIGEM = 'M' AND VALOR = 55", 1},
        {"title first",
         [&] {
             baixaPorTitulo(*a, 1, carregaTituloPorTitulo(*a, 1, 104, dia(3, 6, 2025)), {{2, 10000}, {3, 10000}, {4, 10001}});
         },
         "SELECT COUNT(*) FROM ZORPA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 104", 3},
    };
    for (const auto& p : passos) {
        p.faz();
        EXPECT_FALSE(a->inTransaction()) << p.movimento;
        // Session b reads only what a has committed. The UPDATE that follows changes no value but
        // still needs SQLite's single write lock, so it would fail if a had left a write
        // transaction open.
        EXPECT_EQ(conta(*b, QString::fromLatin1(p.visto)), p.esperado) << p.movimento;
        // The other session is not kept from writing.
        EXPECT_NO_THROW(executa(*b, "UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET VALOR = VALOR WHERE ID_CREDITO_INDEFINIDO = 5"))
            << p.movimento;
    }
}

}  // namespace
