// Exchange-contract movements, the invoice's advances and applications, and
// payment orders, on the host's demo database: the balance functions and the
// default value, the save checks and their messages, settlement and its undo,
// the integration lock, the contract of the company group, the header checks,
// the linked total in cents, the settlement package inside the item's save,
// the current account by number and the ledger account of the head office.

#include "FrameFixture.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Erro.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_InvoiceContratoCambio.h"
#include "trade/exportorder/U_MovimentoContratoCambio.h"
#include "trade/exportorder/U_OrdemPagamento.h"
#include "trade/exportorder/regras/CambioPagamentoRegras.h"
#include "vcl/Builder.h"

#include <random>

using namespace Qt::StringLiterals;
using namespace ov;

namespace {

// Helpers write rows straight into the demo database with SQL, then the tests run the rule
// functions through base() or drive real windows. A window is driven from a handler registered
// under its name in seams.modal: the click that opens it returns after the handler has run, so a
// handler must be registered before the click.
class CambioPagamentoTest : public FrameTest {
protected:
    void SetUp() override
    {
        // The inherited set-up comes first because seams and the database helpers used here belong
        // to the base fixture.
        FrameTest::SetUp();
        sincroniza();
        // The error window records what it shows.
        seams.modal->on(u"F_Erro"_s, [this](vcl::Form& f) { erros << static_cast<fw::TF_Erro&>(f).sMensagemTecnica; });
    }

    // Gets one technical message for each showing of F_Erro. An empty list after a save therefore
    // means no error window appeared, and a size of 1 means exactly one did.
    QStringList erros;

    // The library's own database object, handed to the rule functions and to queries built by
    // hand.
    db::Database& base() { return fw::DataModule_Library->Database1; }

    // Collapses the result to a number, so it can't show the difference between null and zero.
    // Tests that expect null call valor() and isNullOrEmpty() instead.
    double numero(const QString& sql) { return valor(sql).toDouble(); }

    // Invoice 901 (order 901, company 1, US$) worth `valor`; contract 701 (A-1, bank 1) with `contrato` open.
    void saldos(double invoice, double contrato)
    {
        // Deletes every movement, not just those of invoice 901, so the open balances equal the
        // two amounts: saldos(800, 1000) leaves 800 on the invoice and 1000 on the contract. A
        // test that inserts its own movement must do so after this call.
        executa(u"DELETE FROM ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO"_s);
        executa(u"UPDATE ZORPA_VEN.INVOICE SET VALOR_MOEDA_VENDA = :v WHERE ID_INVOICE = 901"_s, {{u"v"_s, invoice}});
        executa(u"UPDATE ZORPA_FIN.CONTRATO_CAMBIO SET VALOR_CONTRATO = :v WHERE ID_CONTRATO_CAMBIO = 701"_s,
                {{u"v"_s, contrato}});
    }

    // The text is pasted into the SET list, so one call may carry several assignments separated by
    // commas. Company 1's row is the one changed. The tests call it before creating the window
    // that has to obey the new values.
    void parametros(const QString& sets) { executa(u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET "_s + sets + u" WHERE CODIGO_EMPRESA = 1"_s); }

    // A note 5501 of invoice 901's first container.
    void notaDaInvoice()
    {
        // The note reaches the invoice through a chain: container 901 points to request 8801, and
        // note 9901 points to the same request. 9901 is the row's key and 5501 the number a user
        // types, so a test can tell which of the two was stored.
        executa(u"INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (8801, 1)"_s);
        executa(u"UPDATE ZORPA_VEN.CONTAINER SET SEQUENCIAL_PEDIDO = 8801 WHERE ID_CONTAINER = 901"_s);
        executa(u"INSERT INTO ZORPA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SERIE, VALOR_TOTAL) "
                "VALUES (9901, 8801, 5501, '1', 4200)"_s);
    }

    // Texts of the dialogs shown so far, oldest first; last() is the newest.
    QStringList textos() const { return seams.dialogs->texts(); }
};

// A movement that passes the checks as long as the contract belongs to company 1 and both balances
// cover the value. It has no settlement date and no note, so a case that tests those rules sets
// them itself. Dates are day numbers: 46009 is the day before 46010.
MovimentoCambio movimento(double contrato, double valor)
{
    MovimentoCambio m;
    m.id = 5000;
    m.idContrato = contrato;
    m.idInvoice = 901;
    m.codigoEmpresa = 1;
    m.dataMovimento = rtl::Variant::fromDate(46010);
    m.valor = valor;
    return m;
}

}  // namespace

// ---------------------------------------------------------------- rules and stand-ins

TEST_F(CambioPagamentoTest, EveryStatementRunsOnTheHostSchema)
{
    // Collects the names so that the end of the test can prove them unique.
    QStringList nomes;
    for (const Instrucao& i : CatalogoCambioPagamento()) {
        // Adds the statement's name to any failure message; without it a failure in the loop
        // wouldn't tell which statement broke.
        SCOPED_TRACE(i.nome.toStdString());
        nomes << i.nome;
        QString texto = i.texto();
        // The numbers a lookup pastes.
        for (const char* marca : {"%MOVIMENTO%", "%EMPRESA%", "%INVOICE%", "%BANCO%", "%MOEDA%", "%ORDEM%", "%MATRIZ%"})
            texto.replace(QString::fromLatin1(marca), u"0"_s);
        // Built after the markers have been replaced by 0, so the database parses complete SQL. A
        // marker absent from the list above would stay in the text and reach the parser as it is.
        db::Query q(base());
        q.SQL().setText(texto);
        // Every bind gets 0. The test asks whether the statement runs against the schema's tables
        // and columns, not what it returns.
        for (int p = 0; p < q.ParamCount(); ++p) q.Params()[p].setValue(rtl::Variant(0));
        // The catalogue may hold statements that write, so each one runs in its own transaction
        // and is rolled back. The next statement then meets the same demo data.
        host->startTransaction();
        // The first six letters, trimmed and in upper case, decide the call: SELECT is opened as a
        // cursor, any other beginning is executed.
        EXPECT_NO_THROW(texto.trimmed().left(6).toUpper() == QLatin1String("SELECT") ? q.Open() : q.ExecSQL());
        host->rollback();
    }
    // removeDuplicates returns how many entries it removed, so 0 means that no two statements
    // share a name.
    EXPECT_EQ(nomes.removeDuplicates(), 0);
}

TEST_F(CambioPagamentoTest, DefaultValueIsTheSmallerOpenBalance)
{
    // A null in esperado means that no default is offered, which is not the same as a default of
    // zero.
    struct Caso {
        double invoice, contrato;
        rtl::Variant esperado;
    };
    // With 800 on the invoice and 1000 on the contract the default is 800; with 800 and 600 it is
    // 600. When either side is 0 the result is null, so the field stays empty instead of proposing
    // 0.
    for (const Caso& c : {Caso{800, 1000, 800.0}, Caso{800, 600, 600.0}, Caso{0, 600, rtl::Variant::null()},
                          Caso{800, 0, rtl::Variant::null()}}) {
        saldos(c.invoice, c.contrato);
        // Movement 5000 isn't in the table yet, since saldos() has just emptied it, so nothing is
        // excluded from the balances here.
        const SaldosMovimento s = LeSaldosMovimento(base(), 5000, 901, 701, rtl::Variant::fromDate(46010));
        const rtl::Variant v = ValorPadraoMovimento(s);
        // Nullness is compared first; the amounts are compared only when there is a value to read.
        EXPECT_EQ(v.isNullOrEmpty(), c.esperado.isNullOrEmpty()) << c.invoice << "/" << c.contrato;
        if (!v.isNullOrEmpty()) {
            EXPECT_DOUBLE_EQ(v.toDouble(), c.esperado.toDouble());
        }
    }
    // A movement's own value is not counted against it; the others are.
    saldos(800, 1000);
    // Movement 5000 takes 300.5. Asked on behalf of 5000 itself, the contract still has 1000 open.
    // Asked for a new movement, whose id is null, it has 1000 - 300.5 = 699.5 and the invoice 800
    // - 300.5 = 499.5.
    executa(u"INSERT INTO ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO (ID_MOVIMENTO_CONTRATO_CAMBIO, ID_CONTRATO_CAMBIO, ID_INVOICE, "
            "CODIGO_EMPRESA, VALOR) VALUES (5000, 701, 901, 1, 300.5)"_s);
    EXPECT_DOUBLE_EQ(LeSaldosMovimento(base(), 5000, 901, 701, rtl::Variant::fromDate(46010)).contrato.toDouble(), 1000);
    const SaldosMovimento outro = LeSaldosMovimento(base(), rtl::Variant::null(), 901, 701, rtl::Variant::fromDate(46010));
    EXPECT_DOUBLE_EQ(outro.contrato.toDouble(), 699.5);
    EXPECT_DOUBLE_EQ(outro.financeiro.toDouble(), 499.5);
    EXPECT_DOUBLE_EQ(outro.aplicacao.toDouble(), 499.5);
}

TEST_F(CambioPagamentoTest, MovementChecksRefuseInOrder)
{
    saldos(800, 1000);
    notaDaInvoice();
    // Contract 790 is worth 0, so it has no balance from the start. saldos() changes contract 701
    // alone and leaves this one as it is.
    executa(u"INSERT INTO ZORPA_FIN.CONTRATO_CAMBIO (ID_CONTRATO_CAMBIO, NUMERO_CONTRATO, CODIGO_BANCO, CODIGO_EMPRESA, "
            "VALOR_CONTRATO) VALUES (790, 'Z-0', 1, 1, 0)"_s);
    struct Caso {
        const char* nome;
        // Changes the valid movement so that it breaks a rule. Some cases also capture the fixture
        // to set other balances.
        std::function<void(MovimentoCambio&)> muda;
        bool checaSaldos;
        // The exact text of the refusal; an empty string means the movement is accepted.
        QString mensagem;
    };
    // A case also neutralises the neighbouring rules where they would interfere. The early
    // settlement carries note 5501, so the refusal is about the date and not the note. The case
    // above the contract raises the invoice to 5000, so that 1000.5 exceeds only the contract's
    // 1000.
    const std::vector<Caso> casos = {
        {"sem contrato", [](MovimentoCambio& m) { m.idContrato = rtl::Variant::null(); }, true,
         u"Não Informado um Contrato de Câmbio, por favor verifique!"_s},
        {"outra empresa", [](MovimentoCambio& m) { m.idContrato = 703; }, true,
         u"Este Contrato de Câmbio não pertence à empresa selecionada! "_s},
        {"liquidação antes", [](MovimentoCambio& m) { m.dataLiquidacao = rtl::Variant::fromDate(46009); m.notaSaida = 5501; },
         true, u"Operação não permitida!  A Data Liquidação deverá ser maior ou igual a Data de Movimento. Por favor verifique!"_s},
        {"liquidação sem nota", [](MovimentoCambio& m) { m.dataLiquidacao = rtl::Variant::fromDate(46011); }, true,
         u"Operação não permitida!  Para a Liquidação precisa ser Informado o Número da Nota Fiscal. Por favor verifique!"_s},
        {"invoice sem saldo", [this](MovimentoCambio&) { saldos(0, 1000); }, true,
         u"A Invoice não possui saldo a ser vinculado."_s},
        {"contrato sem saldo", [](MovimentoCambio& m) { m.idContrato = 790; }, true,
         u"O Contrato Câmbio não possui saldo a ser vinculado."_s},
        {"acima do contrato", [this](MovimentoCambio& m) { saldos(5000, 1000); m.valor = 1000.5; }, true,
         u"O  valor vinculado (1000,5)ultrapassa o Saldo disponível do Contrato (1000)."_s},
        {"valor zero", [](MovimentoCambio& m) { m.valor = 0; }, true, u"Informe o Valor Maior que 0."_s},
        // A settled movement edited again is not checked against the balances.
        {"liquidado não rechecado", [this](MovimentoCambio& m) { saldos(0, 0); m.valor = 50; }, false, QString()},
        {"nota sem invoice", [](MovimentoCambio& m) { m.idInvoice = rtl::Variant::null(); m.notaSaida = 5501; }, false,
         u"Invoice Precisa ser Informada. Por favor verifique!"_s},
    };
    for (const Caso& c : casos) {
        // The balances are restored before muda runs, not after: a case may overwrite them, and
        // what it sets must not reach the next case.
        saldos(800, 1000);
        MovimentoCambio m = movimento(701, 500);
        c.muda(m);
        const VerificacaoMovimento v = VerificaMovimento(base(), m, c.checaSaldos, rtl::Variant::fromDate(46010));
        EXPECT_EQ(v.recusa.mensagem, c.mensagem) << c.nome;
    }
    // The invoice's own note is taken; another is flagged, not refused.
    MovimentoCambio m = movimento(701, 500);
    // The last case left the balances at 800 and 1000, so this movement of 500 passes the balance
    // checks and the result depends on the note alone. The typed number 5501 resolves to key 9901.
    m.notaSaida = 5501;
    VerificacaoMovimento v = VerificaMovimento(base(), m, true, rtl::Variant::fromDate(46010));
    EXPECT_TRUE(v.recusa.vazia());
    EXPECT_EQ(v.nota.sequencial.toInt(), 9901);
    EXPECT_EQ(v.nota.descricao, u"NF: 5501 Serie: 1 Valor: 4200"_s);
    // No note 7777 was created. The refusal stays empty and notaNaoLocalizada is the sign of it,
    // so a caller that looks only at the refusal will not notice.
    m.notaSaida = 7777;
    v = VerificaMovimento(base(), m, true, rtl::Variant::fromDate(46010));
    EXPECT_TRUE(v.recusa.vazia());
    EXPECT_TRUE(v.notaNaoLocalizada);
}

TEST_F(CambioPagamentoTest, LinkedTotalIsComparedInCents)
{
    // The value being saved replaces the earlier one, so the total tested is vinculado + novo -
    // anterior.
    struct Caso {
        double vinculado, novo, anterior;
        bool excede;
    };
    // Against an order of 1000: 990 + 60 - 50 is exactly 1000 and fits, while 991 + 60 - 50 is
    // 1001 and exceeds. 1000.004 rounds to 1000.00 and fits, 1000.006 rounds to 1000.01 and
    // exceeds. In the last case 999.99 + 0.01 must count as 1000, whatever the binary sum gives.
    for (const Caso& c : {Caso{0, 1000.004, 0, false}, Caso{0, 1000.006, 0, true}, Caso{990, 60, 50, false},
                          Caso{991, 60, 50, true}, Caso{999.99, 0.01, 0, false}})
        EXPECT_EQ(TotalVinculadoExcede(1000.0, c.vinculado, c.novo, c.anterior), c.excede)
            << c.vinculado << " + " << c.novo << " - " << c.anterior;
    EXPECT_EQ(ValorReais(1000.0, 5.25).toDouble(), 5250);
    EXPECT_EQ(ValorReais(0.333, 3.0).toDouble(), 1.0);   // 0.999 to the cent
}

// Amount x rate against integer arithmetic on the scaled values: the cents
// of the exact product, rounded half away from zero once.
TEST(ValorReaisExato, RandomConversionsMatchTheExactProductRoundedOnce)
{
    // The exact product is 192281.994996, which is 192281.99 to the cent. Rounding first to four
    // places would give 192281.9950 and then 192282.00, so this pair shows whether rounding
    // happens once.
    EXPECT_EQ(ValorReais(55772.71, 3.4476).toDouble(), 192281.99);
    // The same pair as text, with a point for thousands and a comma for decimals, must give the
    // same cents.
    EXPECT_EQ(ValorReais(rtl::Variant(u"55.772,71"_s), rtl::Variant(u"3,4476"_s)).toDouble(), 192281.99);
    // The fixed seed repeats the same draws on every run with a given standard library, so a
    // failing pair can be reproduced.
    std::mt19937_64 gerador(45);
    // Amounts in cents, from -1,000,000,000.00 to 10,000,000,000.00. Negative amounts are included
    // so that rounding is tested on both sides of zero.
    std::uniform_int_distribution<int64_t> centavos(-100'000'000'000LL, 1'000'000'000'000LL);
    std::uniform_int_distribution<int64_t> taxa(1, 99'999'999);
    int diferentes = 0;
    for (int i = 0; i < 200'000; ++i) {
        const int64_t c = centavos(gerador);
        const int casas = i % 3 == 0 ? 6 : 4;                       // rates of 4 and 6 places
        // Dividing by 10 drops the last digit for rates of four places, giving at most 999.9999;
        // with six places the top is 99.999999. A draw below 10 becomes a rate of 0, which is also
        // a valid case.
        const int64_t t = casas == 4 ? taxa(gerador) / 10 : taxa(gerador);
        const int64_t unidade = casas == 4 ? 10'000 : 1'000'000;
        // Up to 10^12 cents times nearly 10^8 comes close to 10^20, beyond the 9.2 x 10^18 that 64
        // bits can hold, hence the 128-bit product.
        const __int128 produto = __int128(c) * t;
        __int128 q = produto / unidade, r = produto % unidade;
        // The remainder takes the sign of the product, so its absolute value is compared with half
        // a unit and the correction follows the sign. 5 cents at 0.5000 give 25000 / 10000: q is
        // 2, r is 5000, and q becomes 3. With -5 cents, q goes from -2 to -3.
        if (2 * (r < 0 ? -r : r) >= unidade) q += produto < 0 ? -1 : 1;
        // The cents stay near 10^15 at most, below 2^53, so the conversion to double is exact and
        // the results can be compared with plain inequality.
        const double esperado = double(int64_t(q)) / 100.0;
        const double obtido = ValorReais(double(c) / 100.0, double(t) / double(unidade)).toDouble();
        // The counter rises only on a mismatch. The first five are printed and the rest merely
        // counted, so a broad failure doesn't flood the log with up to 200,000 lines.
        if (obtido != esperado && ++diferentes <= 5)
            ADD_FAILURE() << double(c) / 100.0 << " x " << double(t) / double(unidade) << ": " << obtido << " != " << esperado;
    }
    EXPECT_EQ(diferentes, 0);
}

TEST_F(CambioPagamentoTest, HeaderChecksGiveTheirMessagesInOrder)
{
    // A header that passes the checks; the account's currency equals the order's, both 2. Each
    // case copies it and changes one field, so the message can be traced to that field.
    CabecalhoOrdemPagamento ok;
    ok.numero = 10;
    ok.data = rtl::Variant::fromDate(46010);
    ok.codigoBanco = 1;
    ok.codigoIndice = 2;
    ok.valor = 100.0;
    ok.codigoIndiceConta = 2;
    struct Caso {
        std::function<void(CabecalhoOrdemPagamento&)> muda;
        // Whether the header is checked under financial control, which adds the comparison with
        // the account's currency.
        bool controle;
        QString mensagem;
        // The field the window should focus after the refusal, checked along with the text.
        FocoCabecalho foco;
    };
    // Bank 9999 and currency 99 have a value but no row, which gives a different message from an
    // empty field. The last two cases make the same change, an account without currency: it is
    // refused under financial control and accepted without it.
    const std::vector<Caso> casos = {
        {[](auto& c) { c.numero = rtl::Variant::null(); }, false,
         u"Atenção! É obrigatório informar o Número da Ordem de Pagamento. Por favor verifique"_s, FocoCabecalho::Numero},
        {[](auto& c) { c.data = rtl::Variant::null(); }, false,
         u"Atenção! É obrigatório informar a Data da Ordem de Pagamento. Por favor verifique"_s, FocoCabecalho::Data},
        // a zero date is the empty date
        {[](auto& c) { c.data = rtl::Variant::fromDate(0); }, false,
         u"Atenção! É obrigatório informar a Data da Ordem de Pagamento. Por favor verifique"_s, FocoCabecalho::Data},
        {[](auto& c) { c.codigoBanco = rtl::Variant::null(); }, false,
         u"Atenção! É obrigatório informar o Banco Recebedor da Ordem de Pagamento. Por favor verifique"_s,
         FocoCabecalho::Banco},
        {[](auto& c) { c.codigoBanco = 9999; }, false, u"ATENÇÃO! Banco Recebedor não localizado. Por favor verifique!"_s,
         FocoCabecalho::Banco},
        {[](auto& c) { c.codigoIndice = rtl::Variant::null(); }, false,
         u"Atenção! É obrigatório informar a Moeda da Ordem de Pagamento. Por favor verifique"_s, FocoCabecalho::Moeda},
        {[](auto& c) { c.codigoIndice = 99; }, false, u"ATENÇÃO! Moeda não localizada. Por favor verifique!"_s,
         FocoCabecalho::Moeda},
        {[](auto& c) { c.valor = 0; }, false,
         u"Atenção! O Valor da Ordem de Pagamento deve ser maior que zero. Por favor verifique"_s, FocoCabecalho::Valor},
        // Under financial control an order without an account fails on the currency.
        {[](auto& c) { c.codigoIndiceConta = rtl::Variant::null(); }, true,
         u"Atenção! A moeda informada na Ordem de Pagamento 2 - US$ - Dólar americano precisa ser a mesma da Conta "
         "Corrente  - "_s,
         FocoCabecalho::Moeda},
        {[](auto& c) { c.codigoIndiceConta = rtl::Variant::null(); }, false, QString(), FocoCabecalho::Nenhum},
    };
    for (const Caso& c : casos) {
        CabecalhoOrdemPagamento h = ok;
        c.muda(h);
        const VerificacaoCabecalho v = VerificaCabecalho(base(), h, c.controle);
        EXPECT_EQ(v.recusa.mensagem, c.mensagem);
        EXPECT_EQ(v.foco, c.foco) << c.mensagem.toStdString();
    }
}

TEST_F(CambioPagamentoTest, ContractsOfTheCompanyGroup)
{
    // Order company 2 (branch of 1): its head office's and its own contracts, not another group's.
    EXPECT_EQ(ContratoPorBancoNumero(base(), 2, 1, u"A-1"_s).toInt(), 701);
    // Contract B-7 is found at bank 341; the checks below show that the number alone isn't enough,
    // since A-1 asked for at bank 341 finds nothing.
    EXPECT_EQ(ContratoPorBancoNumero(base(), 2, 341, u"B-7"_s).toInt(), 702);
    EXPECT_TRUE(ContratoPorBancoNumero(base(), 2, 1, u"V-3"_s).isNullOrEmpty());
    EXPECT_TRUE(ContratoPorBancoNumero(base(), 2, 341, u"A-1"_s).isNullOrEmpty());   // wrong bank
    // This lookup takes no bank: the number and the company group are enough to bring both the
    // rate and the bank's name.
    const TaxaContrato t = TaxaPorNumero(base(), 2, u"B-7"_s);
    EXPECT_DOUBLE_EQ(t.taxa.toDouble(), 5.4);
    EXPECT_EQ(t.nomeBanco, u"Itaú Unibanco"_s);
}

TEST_F(CambioPagamentoTest, StandInsOfRatesPrePaymentAndSettlements)
{
    // The last rate on or before the day; none before the first.
    EXPECT_DOUBLE_EQ(numero(u"SELECT ZORPA_FIN.VALOR_INDICE(2, 46006.7) FROM DUAL"_s), 5.3125);
    EXPECT_DOUBLE_EQ(numero(u"SELECT ZORPA_FIN.VALOR_INDICE(2, 46020) FROM DUAL"_s), 5.3301);
    // Read with valor() because the absence of a rate must be seen as null; numero() would hide
    // the difference from a rate of 0.
    EXPECT_TRUE(valor(u"SELECT ZORPA_FIN.VALOR_INDICE(2, 46000) FROM DUAL"_s).isNullOrEmpty());
    // Company 1 validates pre-payment at invoicing, company 3 does not.
    EXPECT_EQ(numero(u"SELECT ZORPA_VEN.PKG_ORDEM_VENDA.VALIDA_PRE_PAGTO_FATURAMENTO(901) FROM DUAL"_s), 1);
    // A new order of company 3 gives the function a case to answer 0 for.
    executa(u"INSERT INTO ZORPA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, CODIGO_EMPRESA, CATEGORIA) VALUES (930, 3, 'C')"_s);
    EXPECT_EQ(numero(u"SELECT ZORPA_VEN.PKG_ORDEM_VENDA.VALIDA_PRE_PAGTO_FATURAMENTO(930) FROM DUAL"_s), 0);
    // The settlement keeps an item written before it and records the amount; its undo removes only that.
    executa(u"BEGIN zorpa_fin.pkg_ordem_pagamento_item.gera_liquidacao_titulos(701, 701, 901, 901, 1, 46006, 30000.004); END;"_s);
    // Item 701 is still of type A and worth 30000 after the settlement, so the call did not
    // overwrite the row.
    EXPECT_EQ(valor(u"SELECT TIPO || '/' || VALOR_VINCULADO FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM WHERE ID_ORDEM_PAGAMENTO_ITEM = 701"_s)
                  .toString(),
              u"A/30000"_s);
    // The amount passed was 30000.004; the recorded one is 30000, rounded to the cent.
    EXPECT_DOUBLE_EQ(numero(u"SELECT VALOR_LIQUIDACAO FROM ZORPA_FIN.ORDEM_PAGAMENTO_LIQUIDACAO WHERE ID_ORDEM_PAGAMENTO_ITEM = 701"_s),
                     30000);
    executa(u"BEGIN zorpa_fin.pkg_ordem_pagamento_item.exclui_liquidacao_titulos(701); END;"_s);
    EXPECT_EQ(numero(u"SELECT COUNT(*) FROM ZORPA_FIN.ORDEM_PAGAMENTO_LIQUIDACAO"_s), 0);
    // The undo must leave the item in place, since it was written before the settlement and does
    // not belong to it.
    EXPECT_EQ(numero(u"SELECT COUNT(*) FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM WHERE ID_ORDEM_PAGAMENTO_ITEM = 701"_s), 1);
}

// ---------------------------------------------------------------- movement windows and the invoice's contracts

TEST_F(CambioPagamentoTest, NewAdvanceFromTheInvoiceTakesTheSmallerBalanceAndSettles)
{
    // The invoice has the smaller balance, so the value of 800 expected below can only come from
    // the invoice's side.
    saldos(800, 1000);
    parametros(u"PERMITE_VINC_CONTRATO_INVOICE = 1, PERMITE_LIQ_CONTRATO_INVOICE = 1"_s);
    notaDaInvoice();
    auto* p = vcl::createForm<TF_InvoiceContratoCambio>(fw::Aplicacao(), 901.0, 1);
    p->Abre();
    EXPECT_TRUE(p->pnlAdiantamentoContrato->Visible());
    // Counts the openings. If the window never opened, the checks inside the handler would not run
    // and the test would pass without testing anything; the assertion after the click prevents
    // that.
    int mostrado = 0;
    seams.modal->on(u"F_MovimentoContratoCambioDetalhe"_s, [&](vcl::Form& f) {
        auto& d = static_cast<TF_MovimentoContratoCambioDetalhe&>(f);
        ++mostrado;
        // Opened from the invoice, the editor already carries invoice 901 and the advance mark,
        // and the controls checked here do not allow changes.
        EXPECT_TRUE(d.Invertido());
        EXPECT_TRUE(d.DBEdit2->ReadOnly());
        EXPECT_FALSE(d.SpeedButton2->Enabled());
        db::DataSet& m = *d.MainTable;
        EXPECT_EQ(m.FieldByName("ID_INVOICE").AsInteger(), 901);
        EXPECT_EQ(m.FieldByName("ADIANTAMENTO").AsInteger(), 1);
        m.FieldByName("ID_CONTRATO_CAMBIO").setValue(701);
        // Setting the field through the dataset moves no focus, so the exit handler is called by
        // hand. It does the lookup that fills the value with min(800, 1000) = 800 and puts the
        // currency in the label.
        d.DBEdit1Exit(&d);
        EXPECT_DOUBLE_EQ(m.FieldByName("VALOR").AsFloat(), 800);
        EXPECT_EQ(d.Label6->Caption(), u"Valor US$"_s);
        m.FieldByName("DATA_MOVIMENTO").setValue(rtl::Variant::fromDate(46010));
        d.B_Grava->Click();
    });
    p->btnIncluirAdiantamentoContrato->Click();
    ASSERT_EQ(mostrado, 1);
    EXPECT_EQ(valor(u"SELECT VALOR || '/' || ADIANTAMENTO || '/' || CODIGO_EMPRESA FROM ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO "
                    "WHERE ID_INVOICE = 901"_s).toString(),
              u"800/1/1"_s);
    // Exactly one row is needed, because the change and delete buttons below act on the current
    // row of this dataset.
    ASSERT_EQ(p->Q_Adiantamento.RecordCount(), 1);

    // Settled from the invoice: the rate of the day comes with the date; a note is required.
    seams.modal->on(u"F_MovimentoContratoCambioDetalhe"_s, [&](vcl::Form& f) {
        auto& d = static_cast<TF_MovimentoContratoCambioDetalhe&>(f);
        db::DataSet& m = *d.MainTable;
        EXPECT_FALSE(d.cxDBDateEdit2->ReadOnly());
        EXPECT_FALSE(d.B_DesfazLiquidacao->Enabled());
        m.FieldByName("DATA_LIQUIDACAO").setValue(rtl::Variant::fromDate(46012));
        // Leaving the settlement date brings the rate for day 46012, 5.3301.
        d.cxDBDateEdit2Exit(&d);
        EXPECT_DOUBLE_EQ(m.FieldByName("TAXA_CONVERSAO").AsFloat(), 5.3301);
        // This save is refused for want of a note and the window stays open with the data typed so
        // far. The second click below, with the note filled in, completes it.
        d.B_Grava->Click();
        EXPECT_EQ(seams.dialogs->last().text,
                  u"Operação não permitida!  Para a Liquidação precisa ser Informado o Número da Nota Fiscal. Por favor verifique!"_s);
        m.FieldByName("NOTA_SAIDA").setValue(5501);
        d.B_Grava->Click();
    });
    p->btnAlteraAdiantamentoContrato->Click();
    // The typed number 5501 was stored as the note's key, 9901. The rate shows a decimal comma
    // because the concatenation turns the number into text.
    EXPECT_EQ(valor(u"SELECT SEQUENCIAL_NOTA_SAIDA || '/' || TAXA_CONVERSAO FROM ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO "
                    "WHERE ID_INVOICE = 901"_s).toString(),
              u"9901/5,3301"_s);

    // A settled movement cannot be deleted; its undo clears date and rate at once.
    p->btnExcluirAdiantamentoContrato->Click();
    EXPECT_EQ(seams.dialogs->last().text, u"Operação não permitida! O Movimento de Contratos de Câmbio já foi liquidado."_s);
    seams.modal->on(u"F_MovimentoContratoCambioDetalhe"_s, [&](vcl::Form& f) {
        auto& d = static_cast<TF_MovimentoContratoCambioDetalhe&>(f);
        EXPECT_TRUE(d.cxDBDateEdit2->ReadOnly());
        ASSERT_TRUE(d.B_DesfazLiquidacao->Enabled());
        // The answer is queued before the click, since the confirmation box opens and closes
        // inside it.
        seams.dialogs->answer(vcl::mrYes);
        d.B_DesfazLiquidacao->Click();
        // Read from the database while the window is still open and with no click on B_Grava: the
        // undo writes by itself. Its button then switches off and the settlement date can be
        // edited again.
        EXPECT_TRUE(valor(u"SELECT DATA_LIQUIDACAO FROM ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO WHERE ID_INVOICE = 901"_s)
                        .isNullOrEmpty());
        EXPECT_TRUE(valor(u"SELECT TAXA_CONVERSAO FROM ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO WHERE ID_INVOICE = 901"_s)
                        .isNullOrEmpty());
        EXPECT_FALSE(d.B_DesfazLiquidacao->Enabled());
        EXPECT_FALSE(d.cxDBDateEdit2->ReadOnly());
        d.B_Sair->Click();
    });
    p->btnAlteraAdiantamentoContrato->Click();
    p->Release();
}

TEST_F(CambioPagamentoTest, WithoutPermissionToSettleAndUnderTheIntegrationLock)
{
    saldos(800, 1000);
    // Linking is allowed but settling is not, and the integration is on with contract editing off.
    // The two restrictions are tested together on one window.
    parametros(u"PERMITE_VINC_CONTRATO_INVOICE = 1, PERMITE_LIQ_CONTRATO_INVOICE = 0, UTILIZA_INTEGRACAO_KNRA = 1, "
               "KNRA_PERMITE_EDITAR_CONTRATO = 0"_s);
    // Inserted after saldos(), which would have deleted it. It already has a settlement date, so
    // the undo button below is disabled for a reason other than there being nothing to undo.
    executa(u"INSERT INTO ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO (ID_MOVIMENTO_CONTRATO_CAMBIO, ID_CONTRATO_CAMBIO, ID_INVOICE, "
            "CODIGO_EMPRESA, VALOR, DATA_MOVIMENTO, ADIANTAMENTO, DATA_LIQUIDACAO) VALUES (5001, 701, 901, 1, 100, 46006, 1, 46008)"_s);
    // The search window has to exist, so that pesquisou staying false means F3 was ignored and not
    // that there was no window to open.
    fw::CriaSingleton(fw::F_PesquisaGlobal5);
    auto* p = vcl::createForm<TF_InvoiceContratoCambio>(fw::Aplicacao(), 901.0, 1);
    p->Abre();
    // Inclusion and deletion are locked, but the change button stays on so that the movement can
    // still be opened and read.
    EXPECT_FALSE(p->btnIncluirAdiantamentoContrato->Enabled());
    EXPECT_FALSE(p->btnExcluirAdiantamentoContrato->Enabled());
    EXPECT_TRUE(p->btnAlteraAdiantamentoContrato->Enabled());
    bool pesquisou = false;
    seams.modal->on(u"F_PesquisaGlobal5"_s, [&](vcl::Form&) { pesquisou = true; });
    seams.modal->on(u"F_MovimentoContratoCambioDetalhe"_s, [&](vcl::Form& f) {
        auto& d = static_cast<TF_MovimentoContratoCambioDetalhe&>(f);
        EXPECT_FALSE(d.B_DesfazLiquidacao->Enabled());   // settled, but not from this invoice
        for (vcl::Control* c : std::initializer_list<vcl::Control*>{d.DBEdit1, d.DBEdit3, d.cxDBDateEdit1, d.cxDBDateEdit2,
                                                                     d.SpeedButton1, d.DBCheckBox1, d.B_Novo, d.B_Grava,
                                                                     d.edtCotacao})
            EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
        int f3 = vcl::VK_F3;
        // The handler is called directly because a disabled edit receives no keys. The lock must
        // therefore hold in the handler itself and not just in the look of the control.
        d.DBEdit1KeyDown(d.DBEdit1, f3, {});
        d.B_Sair->Click();
    });
    p->btnAlteraAdiantamentoContrato->Click();
    EXPECT_FALSE(pesquisou);
    p->Release();
}

TEST_F(CambioPagamentoTest, RowsTypedInTheGridsFindTheirContract)
{
    parametros(u"PERMITE_VINC_CONTRATO_INVOICE = 1"_s);
    // Order 901 prefers contract A-1 of bank 1; its invoice 901 takes an application on B-7 too (rate 5.4).
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA SET ID_CONTRATO_CAMBIO_PREFERENCIA = 701 WHERE ID_ORDEM_VENDA = 901"_s);
    auto* p = vcl::createForm<TF_InvoiceContratoCambio>(fw::Aplicacao(), 901.0, 1);
    p->Abre();
    const int antes = p->Q_Adiantamento.RecordCount();
    p->Q_Adiantamento.Append();
    // The new advance row arrives with the order's preferred contract and its bank filled in,
    // before anything is typed.
    EXPECT_EQ(p->Q_Adiantamento.FieldByName("NUMERO_CONTRATO").AsString(), u"A-1"_s);
    EXPECT_EQ(p->Q_Adiantamento.FieldByName("NOME_BANCO").AsString(), u"Banco do Brasil"_s);
    p->Q_Adiantamento.FieldByName("VALOR").setValue(250);
    p->Q_Adiantamento.FieldByName("DATA_MOVIMENTO").setValue(rtl::Variant::fromDate(46010));
    p->Q_Adiantamento.Post();
    // The grid must show one more row and the next line must find it in the table, so the post is
    // checked on both sides.
    EXPECT_EQ(p->Q_Adiantamento.RecordCount(), antes + 1);
    EXPECT_EQ(numero(u"SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO WHERE ID_CONTRATO_CAMBIO = 701 AND VALOR = 250"_s), 1);

    // An application never takes the preferred contract; typed number and value give rate and reais.
    p->Q_Aplicacao.Append();
    EXPECT_TRUE(p->Q_Aplicacao.FieldByName("NUMERO_CONTRATO").Value().isNullOrEmpty());
    p->Q_Aplicacao.FieldByName("CODIGO_BANCO").setValue(1);
    p->Q_Aplicacao.FieldByName("NUMERO_CONTRATO").setValue(u"A-1"_s);
    p->Q_Aplicacao.FieldByName("VALOR").setValue(1000);
    // Contract A-1 has a rate of 5.25, so 1000 becomes 5250 as soon as the value is set, before
    // any post.
    EXPECT_DOUBLE_EQ(p->Q_Aplicacao.FieldByName("VALOR_REAIS").AsFloat(), 5250);
    // Another group's contract is refused and the row stays in insert.
    p->Q_Aplicacao.FieldByName("NUMERO_CONTRATO").setValue(u"V-3"_s);
    // The box gives the message and EAbort stops the post. The row stays in insert, so it has to
    // be cancelled before the next Append.
    EXPECT_THROW(p->Q_Aplicacao.Post(), rtl::EAbort);
    EXPECT_EQ(seams.dialogs->last().text, u"Contrato Câmbio inexistente !"_s);
    EXPECT_EQ(p->Q_Aplicacao.State(), db::DataSetState::Insert);
    p->Q_Aplicacao.Cancel();

    // A bank-less contract lookup is stopped with its own box.
    p->Q_Aplicacao.Append();
    p->DTVAplicacaoNUMERO_CONTRATOPropertiesButtonClick(p);
    EXPECT_EQ(seams.dialogs->last().text, u"Informe o Banco do Contrato de Câmbio!"_s);
    EXPECT_EQ(seams.dialogs->last().caption, u"Atenção"_s);
    p->Q_Aplicacao.Cancel();

    // Without a balance to apply the movement window does not open.
    p->SaldoAplicar = [] { return rtl::Variant(0.0); };
    // The window asks SaldoAplicar for the balance; replacing it with a function that returns 0
    // reaches this refusal without changing any data.
    p->btnIncluirAplicacoesContrato->Click();
    EXPECT_EQ(seams.dialogs->last().text, u"Operação não permitida! A Invoice não possui Saldo."_s);
    p->Release();

    // Without the link permission the tab only lists.
    parametros(u"PERMITE_VINC_CONTRATO_INVOICE = 0"_s);
    // A new window is created after the parameter changes, since the previous one was opened with
    // linking allowed.
    p = vcl::createForm<TF_InvoiceContratoCambio>(fw::Aplicacao(), 901.0, 1);
    p->Abre();
    EXPECT_FALSE(p->pnlAdiantamentoContrato->Visible());
    EXPECT_FALSE(p->pnlAplicacoesContrato->Visible());
    EXPECT_TRUE(p->DTVAplicacao->ReadOnly());
    // The dataset refuses changes too, so the restriction doesn't rest on the grid being
    // read-only.
    EXPECT_FALSE(p->Q_Aplicacao.CanModify());
    p->Release();
}

// ---------------------------------------------------------------- payment orders

namespace {

// Adds the payment order windows. The tests work mostly on order 701, worth 50000 with one item of
// 30000, which leaves 20000 to link.
class OrdemPagamentoTest : public CambioPagamentoTest {
protected:
    // Shown without being modal, so the test goes on with the list open. The caller frees it at
    // the end.
    TF_OrdemPagamento* abreLista()
    {
        auto* l = vcl::createForm<TF_OrdemPagamento>(fw::Aplicacao());
        l->Show();
        return l;
    }
    // Changes company 1's parameter. The tests call it before opening the list, so that the
    // windows start under the chosen regime.
    void controleFinanceiro(int ativo)
    {
        executa(u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET ATIVA_CONTROLE_FINANCEIRO_OP = :a WHERE CODIGO_EMPRESA = 1"_s,
                {{u"a"_s, ativo}});
    }
};

}  // namespace

TEST_F(OrdemPagamentoTest, ListOpensOnTheFirstCompanyAndANewOrderIsChecked)
{
    auto* l = abreLista();
    EXPECT_EQ(l->EmpresaSelecionada(), 1);   // "( 01) Frigorífico..." before "( 03) ..."; the branch 2 is left out
    EXPECT_EQ(l->Q_Empresa.RecordCount(), 2);
    EXPECT_EQ(l->MainTable.RecordCount(), 1);
    // The order's 50000 less the 30000 of its one item.
    EXPECT_DOUBLE_EQ(l->MainTable.FieldByName("VALOR_SALDO").AsFloat(), 20000);
    seams.modal->on(u"F_OrdemPagamentoDetalhe"_s, [&](vcl::Form& f) {
        auto& d = static_cast<TF_OrdemPagamentoDetalhe&>(f);
        db::DataSet& c = l->MainTable;
        // A new order proposes its own id as its number, and the first save below gets past the
        // number and date checks to stop at the bank.
        EXPECT_EQ(c.FieldByName("NUMERO_ORDEM_PAGAMENTO").AsFloat(), c.FieldByName("ID_ORDEM_PAGAMENTO").AsFloat());
        EXPECT_FALSE(d.tabDespesasFinanceiras->TabVisible());
        EXPECT_FALSE(d.pnlContaCorrente->Visible());
        d.B_Grava->Click();
        EXPECT_EQ(seams.dialogs->last().text,
                  u"Atenção! É obrigatório informar o Banco Recebedor da Ordem de Pagamento. Por favor verifique"_s);
        c.FieldByName("CODIGO_BANCO").setValue(1);
        c.FieldByName("CODIGO_INDICE").setValue(2);
        c.FieldByName("VALOR").setValue(1000);
        d.B_Grava->Click();
    });
    l->B_Novo->Click();
    // A failure in the save would appear in the error window; checking it here gives the cause,
    // where the count below would only show that the row is not there.
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_EQ(numero(u"SELECT COUNT(*) FROM ZORPA_FIN.ORDEM_PAGAMENTO WHERE VALOR = 1000 AND CODIGO_EMPRESA = 1"_s), 1);
    // An order with items is not deleted from the list.
    l->MainTable.Locate("ID_ORDEM_PAGAMENTO", rtl::Variant(701));
    l->B_Exclui->Click();
    EXPECT_EQ(numero(u"SELECT COUNT(*) FROM ZORPA_FIN.ORDEM_PAGAMENTO WHERE ID_ORDEM_PAGAMENTO = 701"_s), 1);
    l->Free();
}

TEST_F(OrdemPagamentoTest, ItemsTakeTheBalanceAndRefuseWhatTheOrderCannotCarry)
{
    // Order 931 uses currency 3 while payment order 701 uses currency 2, which is what the
    // currency check needs.
    executa(u"INSERT INTO ZORPA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, CODIGO_EMPRESA, DESCRICAO, CODIGO_MOEDA, CATEGORIA) "
            "VALUES (931, 1, 'Ordem em euros', 3, 'C')"_s);
    auto* l = abreLista();
    l->MainTable.Locate("ID_ORDEM_PAGAMENTO", rtl::Variant(701));
    seams.modal->on(u"F_OrdemPagamentoDetalhe"_s, [&](vcl::Form& f) {
        auto& d = static_cast<TF_OrdemPagamentoDetalhe&>(f);
        EXPECT_TRUE(d.edtValor->ReadOnly());   // the header is locked while items exist
        EXPECT_FALSE(d.btnBancoRecebedor->Enabled());
        // Registered inside the payment order's handler because it uses d, the editor that is open
        // at that moment.
        seams.modal->on(u"F_OrdemPagamentoDetalheItem"_s, [&](vcl::Form& fi) {
            auto& e = static_cast<TF_OrdemPagamentoDetalheItem&>(fi);
            db::DataSet& i = d.Q_OrdemPagamentoItem;
            EXPECT_TRUE(e.Editavel());
            // A new item starts with the whole remaining balance and as an advance.
            EXPECT_DOUBLE_EQ(i.FieldByName("VALOR_VINCULADO").AsFloat(), 20000);
            EXPECT_EQ(i.FieldByName("TIPO").AsString(), u"A"_s);
            i.FieldByName("ID_ORDEM_VENDA").setValue(931);
            EXPECT_THROW(e.edtOrdemVendaExit(&e), rtl::EAbort);
            EXPECT_EQ(seams.dialogs->last().text,
                      u"Operação não permitida! A Moeda da Ordem de Pagamento(US$ - Dólar americano) é diferente da Moeda "
                      "da Ordem de Venda(EUR-Euro). Por favor verifique!"_s);
            i.FieldByName("ID_ORDEM_VENDA").setValue(901);
            // 30000 + 20000.006 rounds to 50000.01, one cent above the order. With 20000.004
            // further down the total rounds to 50000.00 and fits.
            i.FieldByName("VALOR_VINCULADO").setValue(20000.006);
            e.B_Grava->Click();
            EXPECT_EQ(seams.dialogs->last().text,
                      u"Operação não permitida! A Soma Total dos valores vinculados não poderá ser maior que o Valor da "
                      "Ordem de Pagamento. Por favor verifique"_s);
            i.FieldByName("VALOR_VINCULADO").setValue(20000.004);
            i.FieldByName("ID_INVOICE").setValue(902);   // an invoice of order 903
            e.B_Grava->Click();
            EXPECT_EQ(seams.dialogs->last().text,
                      u"ATENÇÃO! Invoice não localizado para esta ordem de venda. Por favor verifique!"_s);
            i.FieldByName("ID_INVOICE").setValue(901);
            // The refused saves left the window open and the row in edit, so this click finally
            // stores the same item with its last values.
            e.B_Grava->Click();
        });
        d.B_Adiciona->Click();
        EXPECT_EQ(d.Q_OrdemPagamentoItem.RecordCount(), 2);
        EXPECT_DOUBLE_EQ(l->MainTable.FieldByName("VALOR_SALDO").AsFloat(), 0);
        // Nothing left to link: the editor does not open.
        bool abriu = false;
        // Registering the same window name again replaces the earlier handler; this one only
        // records whether the editor opened.
        seams.modal->on(u"F_OrdemPagamentoDetalheItem"_s, [&](vcl::Form&) { abriu = true; });
        d.B_Adiciona->Click();
        EXPECT_FALSE(abriu);
        EXPECT_EQ(seams.dialogs->last().text, u"Operação não permitida! Não existe Saldo a Vincular. Por favor verifique!"_s);
        // Changing 30000 to 29000 counts only the difference.
        d.Q_OrdemPagamentoItem.Locate("ID_ORDEM_PAGAMENTO_ITEM", rtl::Variant(701));
        seams.modal->on(u"F_OrdemPagamentoDetalheItem"_s, [&](vcl::Form& fi) {
            auto& e = static_cast<TF_OrdemPagamentoDetalheItem&>(fi);
            // The check is 50000 already linked + 29000 - 30000 = 49000, within the order. Without
            // subtracting the old value it would be 79000 and the change would be refused.
            d.Q_OrdemPagamentoItem.FieldByName("VALOR_VINCULADO").setValue(29000);
            e.B_Grava->Click();
        });
        d.B_Altera->Click();
        EXPECT_DOUBLE_EQ(l->MainTable.FieldByName("VALOR_SALDO").AsFloat(), 1000);
        d.B_Sair->Click();
    });
    l->B_Altera->Click();
    // 29000 + 20000 = 49000 exactly, which also shows that the 0.004 typed earlier was not stored.
    EXPECT_EQ(valor(u"SELECT SUM(VALOR_VINCULADO) FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM WHERE ID_ORDEM_PAGAMENTO = 701"_s).toDouble(),
              49000);
    l->Free();
}

TEST_F(OrdemPagamentoTest, TheItemsLookupsWriteTheOrderAndItsInvoice)
{
    // The handlers below reach the search window through this global pointer, so it must be
    // created first.
    fw::CriaSingleton(fw::F_PesquisaGlobal5);
    auto* l = abreLista();
    l->MainTable.Locate("ID_ORDEM_PAGAMENTO", rtl::Variant(701));
    // The search answers with the row of `chave` in its first column.
    auto escolhe = [&](double chave) {
        // chave is captured by value because the handler runs later, when the parameter of escolhe
        // no longer exists.
        seams.modal->on(u"F_PesquisaGlobal5"_s, [chave](vcl::Form&) {
            ASSERT_TRUE(fw::F_PesquisaGlobal5->Query.Locate(fw::F_PesquisaGlobal5->Query.Fields(0).FieldName(),
                                                            rtl::Variant(chave)));
            fw::F_PesquisaGlobal5->B_OK->Click();
        });
    };
    seams.modal->on(u"F_OrdemPagamentoDetalhe"_s, [&](vcl::Form& f) {
        auto& d = static_cast<TF_OrdemPagamentoDetalhe&>(f);
        seams.modal->on(u"F_OrdemPagamentoDetalheItem"_s, [&](vcl::Form& fi) {
            auto& e = static_cast<TF_OrdemPagamentoDetalheItem&>(fi);
            db::DataSet& i = d.Q_OrdemPagamentoItem;
            // No invoice before the order.
            EXPECT_THROW(e.btnInvoiceClick(&e), rtl::EAbort);
            EXPECT_EQ(seams.dialogs->last().text, u"Informe a Ordem de Venda!"_s);
            escolhe(901);
            e.btnOrdemVendaClick(&e);
            EXPECT_EQ(i.FieldByName("ID_ORDEM_VENDA").AsInteger(), 901);
            EXPECT_FALSE(i.FieldByName("DESCRICAO_ORDEM_VENDA").AsString().isEmpty());
            // The key is again 901, but this time it is the invoice's; the answer is registered
            // afresh for the second lookup.
            escolhe(901);
            e.btnInvoiceClick(&e);
            EXPECT_EQ(i.FieldByName("ID_INVOICE").AsInteger(), 901);
            e.B_Sair->Click();
        });
        d.B_Adiciona->Click();
        d.B_Sair->Click();
    });
    l->B_Altera->Click();
    l->Free();
}

TEST_F(OrdemPagamentoTest, UnderFinancialControlASettlementFailureLeavesNoItem)
{
    controleFinanceiro(1);
    executa(u"UPDATE ZORPA_FIN.ORDEM_PAGAMENTO SET SEQUENCIAL_CONTA_CORRENTE = 901 WHERE ID_ORDEM_PAGAMENTO = 701"_s);
    auto* l = abreLista();
    l->MainTable.Locate("ID_ORDEM_PAGAMENTO", rtl::Variant(701));
    // Counted over the whole table before the attempt, to be compared after the windows close.
    const double itensAntes = numero(u"SELECT COUNT(*) FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM"_s);
    seams.modal->on(u"F_OrdemPagamentoDetalhe"_s, [&](vcl::Form& f) {
        auto& d = static_cast<TF_OrdemPagamentoDetalhe&>(f);
        EXPECT_TRUE(d.tabDespesasFinanceiras->TabVisible());
        EXPECT_EQ(d.lblCreditos->Caption(), u"Total Créditos (US$)"_s);
        // An existing item is read only under financial control.
        seams.modal->on(u"F_OrdemPagamentoDetalheItem"_s, [&](vcl::Form& fi) {
            auto& e = static_cast<TF_OrdemPagamentoDetalheItem&>(fi);
            // Contrast with the test without financial control, where the same item could be
            // changed to 29000.
            EXPECT_FALSE(e.Editavel());
            EXPECT_EQ(e.Q_ContratoCambioVinculados.RecordCount(), 1);
            e.B_Sair->Click();
        });
        d.B_Altera->Click();

        // A balance item needs an invoiced container of its order and invoice.
        seams.modal->on(u"F_OrdemPagamentoDetalheItem"_s, [&](vcl::Form& fi) {
            auto& e = static_cast<TF_OrdemPagamentoDetalheItem&>(fi);
            db::DataSet& i = d.Q_OrdemPagamentoItem;
            i.FieldByName("ID_ORDEM_VENDA").setValue(901);
            i.FieldByName("VALOR_VINCULADO").setValue(500);
            i.FieldByName("TIPO").setValue(u"S"_s);
            e.B_Grava->Click();
            EXPECT_EQ(seams.dialogs->last().text,
                      u"Não é possível gravar porque a Ordem de Venda e Invoice informados não possuem container faturado!"_s);
            // An advance goes to the settlement package, which here fails: nothing is written.
            i.FieldByName("TIPO").setValue(u"A"_s);
            executa(u"DROP TABLE ZORPA_FIN.ORDEM_PAGAMENTO_LIQUIDACAO"_s);
            e.B_Grava->Click();
            // Exactly one entry also proves that the steps before this save raised no error
            // window.
            ASSERT_EQ(erros.size(), 1);   // the error, shown
            EXPECT_TRUE(erros[0].contains(u"ORDEM_PAGAMENTO_LIQUIDACAO"_s, Qt::CaseInsensitive)) << erros[0].toStdString();
            // The row is still being edited after the failed save, so Cancela discards it before
            // the window closes.
            EXPECT_EQ(i.State(), db::DataSetState::Edit);
            e.Cancela();
            e.B_Sair->Click();
        });
        d.B_Adiciona->Click();
        EXPECT_EQ(d.Q_OrdemPagamentoItem.RecordCount(), 1);
        d.B_Sair->Click();
    });
    l->B_Altera->Click();
    // The grid is not proof enough: the count in the table shows that the item's insert was undone
    // together with the settlement.
    EXPECT_EQ(numero(u"SELECT COUNT(*) FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM"_s), itensAntes);
    l->Free();
}

TEST_F(OrdemPagamentoTest, UnderFinancialControlTheItemIsSettledWithItsSaveAndUnsettledWithItsDelete)
{
    controleFinanceiro(1);
    executa(u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET VALIDA_PRE_PAGTO_FATURAMENTO = 0 WHERE CODIGO_EMPRESA = 1"_s);
    executa(u"UPDATE ZORPA_FIN.ORDEM_PAGAMENTO SET SEQUENCIAL_CONTA_CORRENTE = 901 WHERE ID_ORDEM_PAGAMENTO = 701"_s);
    auto* l = abreLista();
    l->MainTable.Locate("ID_ORDEM_PAGAMENTO", rtl::Variant(701));
    seams.modal->on(u"F_OrdemPagamentoDetalhe"_s, [&](vcl::Form& f) {
        auto& d = static_cast<TF_OrdemPagamentoDetalhe&>(f);
        seams.modal->on(u"F_OrdemPagamentoDetalheItem"_s, [&](vcl::Form& fi) {
            auto& e = static_cast<TF_OrdemPagamentoDetalheItem&>(fi);
            d.Q_OrdemPagamentoItem.FieldByName("ID_ORDEM_VENDA").setValue(901);
            d.Q_OrdemPagamentoItem.FieldByName("VALOR_VINCULADO").setValue(1234.56);
            e.B_Grava->Click();
        });
        d.B_Adiciona->Click();
        // The id is generated by the save, so it is read from the current row. It is kept as text,
        // to be bound in one query and concatenated in the others.
        const QString item = d.Q_OrdemPagamentoItem.FieldByName("ID_ORDEM_PAGAMENTO_ITEM").AsString();
        // The join returns a row only if both the item and its settlement exist. One text then
        // checks the type, the amount and the company; the comma comes from converting the number
        // to text.
        EXPECT_EQ(valor(u"SELECT I.TIPO || '/' || L.VALOR_LIQUIDACAO || '/' || L.CODIGO_EMPRESA FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM I, "
                        "ZORPA_FIN.ORDEM_PAGAMENTO_LIQUIDACAO L WHERE I.ID_ORDEM_PAGAMENTO_ITEM = :i "
                        "AND L.ID_ORDEM_PAGAMENTO_ITEM = I.ID_ORDEM_PAGAMENTO_ITEM"_s,
                        {{u"i"_s, item}})
                      .toString(),
                  u"A/1234,56/1"_s);
        seams.dialogs->answer(vcl::mrYes);
        d.B_Exclui->Click();
        // The settlement must go along with the item, or its row would be left pointing to an item
        // that no longer exists.
        EXPECT_EQ(numero(u"SELECT COUNT(*) FROM ZORPA_FIN.ORDEM_PAGAMENTO_LIQUIDACAO WHERE ID_ORDEM_PAGAMENTO_ITEM = "_s + item), 0);
        EXPECT_EQ(numero(u"SELECT COUNT(*) FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM WHERE ID_ORDEM_PAGAMENTO_ITEM = "_s + item), 0);
        d.B_Sair->Click();
    });
    l->B_Altera->Click();
    l->Free();
}

TEST_F(OrdemPagamentoTest, AnItemOfAnOrderInProductionIsNotDeleted)
{
    // Item 701 belongs to order 901, so a single production row for that order is enough to block
    // it.
    executa(u"INSERT INTO ZORPA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_ORDEM_VENDA) VALUES (1, 901)"_s);
    auto* l = abreLista();
    l->MainTable.Locate("ID_ORDEM_PAGAMENTO", rtl::Variant(701));
    seams.modal->on(u"F_OrdemPagamentoDetalhe"_s, [&](vcl::Form& f) {
        auto& d = static_cast<TF_OrdemPagamentoDetalhe&>(f);
        // Pre-payment is validated and production exists: the item is read only and kept.
        seams.modal->on(u"F_OrdemPagamentoDetalheItem"_s, [&](vcl::Form& fi) {
            EXPECT_FALSE(static_cast<TF_OrdemPagamentoDetalheItem&>(fi).Editavel());
            static_cast<TF_OrdemPagamentoDetalheItem&>(fi).B_Sair->Click();
        });
        d.B_Altera->Click();
        // The confirmation is answered with yes, so whatever keeps the item is the rule and not
        // the user's choice.
        seams.dialogs->answer(vcl::mrYes);
        d.B_Exclui->Click();
        const QStringList t = textos();
        // Guards the index t.size() - 2 on the next line. Two boxes are expected: first the
        // reason, then the general deletion error.
        ASSERT_GE(t.size(), 2);
        EXPECT_EQ(t[t.size() - 2], u"Operação não permitida! Ordem de venda já possui uma produção realizada. Por favor verifique"_s);
        EXPECT_EQ(t.last(), u"Erro ao excluir o Item Vinculado."_s);
        d.B_Sair->Click();
    });
    l->B_Altera->Click();
    EXPECT_EQ(numero(u"SELECT COUNT(*) FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM WHERE ID_ORDEM_PAGAMENTO_ITEM = 701"_s), 1);
    l->Free();
}

TEST_F(OrdemPagamentoTest, AccountByNumberAndLedgerAccountOfTheHeadOffice)
{
    controleFinanceiro(1);
    // A second account 77001 of bank 341 (company 1): the number is ambiguous.
    executa(u"INSERT INTO ZORPA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, CODIGO_BANCO, NUMERO_CONTA, "
            "SEQUENCIAL_AGENCIA, NOME, CODIGO_INDICE, ATIVA) VALUES (950, 1, 341, '77001', 10, 'Itaú exportação 2', 2, 1)"_s);
    // This ledger account exists only for branch 2; it is used below to show that a branch's
    // account is not accepted.
    executa(u"INSERT INTO ZORPA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA) "
            "VALUES (3900, 990001, 'Conta só da filial', 2)"_s);
    executa(u"INSERT INTO ZORPA_FIN.ORDEM_PAGAMENTO_MOVIMENTO (ID_ORDEM_PAGAMENTO_MOVIMENTO, ID_ORDEM_PAGAMENTO, ID_ORDEM_VENDA, "
            "CODIGO_HISTORICO, DATA, VALOR, TIPO) VALUES (1, 701, 901, 601, 46006, 75, 'M')"_s);
    fw::CriaSingleton(fw::F_PesquisaGlobal);
    auto* l = abreLista();
    l->MainTable.Locate("ID_ORDEM_PAGAMENTO", rtl::Variant(701));
    seams.modal->on(u"F_OrdemPagamentoDetalhe"_s, [&](vcl::Form& f) {
        auto& d = static_cast<TF_OrdemPagamentoDetalhe&>(f);
        db::DataSet& c = l->MainTable;
        EXPECT_EQ(d.Q_OrdemPagamentoMovimento.RecordCount(), 1);
        EXPECT_DOUBLE_EQ(c.FieldByName("TOTAL_MOVIMENTOS_DEBITOS").AsFloat(), 75);
        c.Edit();
        c.FieldByName("CODIGO_BANCO").setValue(341);
        c.FieldByName("NUMERO_CONTA").setValue(u"77001"_s);
        // Counts the openings of the search, to tell an ambiguous number from one that resolves by
        // itself.
        int escolhas = 0;
        seams.modal->on(u"F_PesquisaGlobal"_s, [&](vcl::Form&) {
            ++escolhas;
            fw::F_PesquisaGlobal->Query.Locate(u"ID"_s, rtl::Variant(950));
            fw::F_PesquisaGlobal->B_OK->Click();
        });
        // Setting the field in code does not imitate typing, so the test raises this flag by hand
        // before each call of the exit handler.
        d.PesquisarConta = true;
        d.edtContaCorenteExit(&d);
        EXPECT_EQ(escolhas, 1);
        EXPECT_EQ(textos().last(), u"Existem várias contas correntes com o número informado..\r Informe a conta corrente "
                                    "desejada na pesquisa a seguir!"_s);
        // The row picked in the search, 950, is the one written, along with its currency.
        EXPECT_EQ(c.FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsInteger(), 950);
        EXPECT_EQ(c.FieldByName("CODIGO_INDICE_CONTA").AsInteger(), 2);
        // A number of one account is taken without a question; an empty one empties the account.
        c.FieldByName("CODIGO_BANCO").setValue(341);
        c.FieldByName("NUMERO_CONTA").setValue(u"12345"_s);
        d.PesquisarConta = true;
        d.edtContaCorenteExit(&d);
        EXPECT_EQ(escolhas, 1);
        EXPECT_EQ(c.FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsInteger(), 900);
        // The account was 900 until here, so the empty result below shows that the handler cleared
        // it.
        c.FieldByName("NUMERO_CONTA").setValue(rtl::Variant::null());
        d.PesquisarConta = true;
        d.edtContaCorenteExit(&d);
        EXPECT_TRUE(c.FieldByName("SEQUENCIAL_CONTA_CORRENTE").Value().isNullOrEmpty());
        // Discards the account changes, so the movement editor below starts from order 701 as
        // stored.
        c.Cancel();

        // The movement editor: history without a row empties silently; ledger accounts of the head office only.
        seams.modal->on(u"F_OrdemPagamentoDetalheMovimento"_s, [&](vcl::Form& fm) {
            auto& e = static_cast<TF_OrdemPagamentoDetalheMovimento&>(fm);
            db::DataSet& m = d.Q_OrdemPagamentoMovimento;
            EXPECT_FALSE(e.cxDBDateEdit1->Enabled());
            EXPECT_EQ(m.FieldByName("DESC_TIPO_ESPECIE").AsString(), u"DEB"_s);
            // The count is kept because the absence of a message can only be seen by comparing
            // before and after.
            const int mensagens = seams.dialogs->count();
            m.FieldByName("CODIGO_HISTORICO").setValue(4242);
            e.DBEdit2Exit(&e);
            EXPECT_EQ(seams.dialogs->count(), mensagens);
            EXPECT_TRUE(m.FieldByName("DESC_TIPO_ESPECIE").Value().isNullOrEmpty());
            m.FieldByName("CONTA").setValue(990001);
            // Besides the message and EAbort, the handler empties the account field, so a refused
            // number doesn't stay in the row.
            EXPECT_THROW(e.DBE_CCExit(&e), rtl::EAbort);
            EXPECT_EQ(seams.dialogs->last().text, u"Conta Contábil não localizada. Por favor, verifique!"_s);
            EXPECT_TRUE(m.FieldByName("CONTA").Value().isNullOrEmpty());
            m.FieldByName("CONTA").setValue(310101);
            e.DBE_CCExit(&e);
            EXPECT_EQ(m.FieldByName("CODIGO_CONTA_CONTABIL").AsInteger(), 3001);
            // An invoice fills its order but not the order's currency: the save names the currencies.
            m.FieldByName("ID_ORDEM_VENDA").setValue(rtl::Variant::null());
            m.FieldByName("CODIGO_MOEDA").setValue(rtl::Variant::null());
            m.FieldByName("ID_INVOICE").setValue(901);
            e.edtInvoiceExit(&e);
            EXPECT_EQ(m.FieldByName("ID_ORDEM_VENDA").AsInteger(), 901);
            e.B_Grava->Click();
            EXPECT_TRUE(seams.dialogs->last().text.startsWith(u"Atenção! A moeda informada na Ordem de Venda "_s));
            // Leaving the order field is what brings its currency. The first save failed because
            // the invoice had filled the order alone; after this call the second save passes.
            e.edtOrdemVendaExit(&e);
            e.B_Grava->Click();
        });
        d.B_Altera_Despesa->Click();
        // The stored row has the key 3001 that account number 310101 resolved to, and the invoice
        // typed in the editor.
        EXPECT_EQ(valor(u"SELECT CODIGO_CONTA_CONTABIL || '/' || ID_INVOICE FROM ZORPA_FIN.ORDEM_PAGAMENTO_MOVIMENTO "
                        "WHERE ID_ORDEM_PAGAMENTO_MOVIMENTO = 1"_s).toString(),
                  u"3001/901"_s);
        d.B_Sair->Click();
    });
    l->B_Altera->Click();
    l->Free();
}
