// The direct purchase order rules on the host's database with its demo data:
// discounts and totals, item values, instalments, the checks before saving
// and closing, numbering, selection, approval authority, approval and
// reopening, cost distribution and the category and material exits.

#include "BaseDemo.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "hostdb/HostDb.h"
#include "rtl/DateTime.h"
#include "trade/exportorder/regras/OrdemCompraRegras.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace oc = ov::oc;

namespace {

// Fixture for the order rules. It adds a date helper to BaseDemoTest; the tests reach the database
// through base, conn, executa and valor. They write to the tables and expect untouched demo data
// at the start: two tests insert an item with id 90, and the numbering test expects the first
// number of the sequence. A new test should undo nothing by hand but must not count on rows
// another test left.
class OrdemCompraRegrasTest : public BaseDemoTest {
protected:
    // Takes day, month, year in the Brazilian order and turns them round for QDate. The result is
    // a day count as a double, so a time of day is added as a fraction: + 0.5 is noon.
    static double dia(int d, int m, int a) { return rtl::FromQDate(QDate(a, m, d)); }
};

}  // namespace

TEST_F(OrdemCompraRegrasTest, EveryStatementOfTheCatalogueRuns)
{
    // A smoke test: a statement passes if the database accepts and runs it, whatever rows it
    // returns or touches. SCOPED_TRACE puts the statement's name in the failure text, since the
    // assertions themselves are the same for all of them.
    for (const ov::Instrucao& i : oc::CatalogoOrdemCompra()) {
        SCOPED_TRACE(i.nome.toStdString());
        db::Query q(base);
        q.SQL().setText(i.texto());
        // The parameters exist once the text is set, so the binding comes after it. Zero is a
        // neutral value that should match few rows.
        for (int p = 0; p < q.Params().Count(); ++p) q.Params().Items(p).setValue(rtl::Variant(0.0));
        const QString t = i.texto().trimmed().toUpper();
        // Trimming and upper-casing make the test of the first word independent of layout. A text
        // that opens with a block comment is taken for a query, so a data-changing statement must
        // not start with one or it would be opened instead of executed.
        if (t.startsWith(u"SELECT"_s) || t.startsWith(u"/*"_s)) {
            EXPECT_NO_THROW(q.Open());
        } else if (!t.startsWith(u"BEGIN"_s)) {
            // Anonymous blocks starting with BEGIN fall through both branches: they are loaded and
            // bound but not executed here.
            EXPECT_NO_THROW(q.ExecSQL());
        }
    }
}

TEST_F(OrdemCompraRegrasTest, DiscountAndSurchargeOfTheOrder)
{
    // One order: the item sum, a first discount with its kind, a term discount that is a
    // percentage, and a surcharge with its kind. Kind "P" reads the number as a percentage, "V" as
    // an amount.
    struct Caso {
        const char* nome;
        double base, desconto;
        const char* tipo;
        double desconto2, acrescimos;
        const char* tipoAcrescimo;
        double esperadoDesconto, esperadoAcrescimo;
    };
    // The term discount applies to what the first discount leaves: 1000 less 10 % is 900, 5 % of
    // that is 45, together 145.00. The surcharge is taken on the full base, not on the discounted
    // one: in the last case 2 % of 80.25 is 1.605, rounded to 1.61, while 2 % of the discounted
    // 78.64 would give 1.57. A zero base gives no discount even when an amount of 10 was typed.
    const Caso casos[] = {
        {"10 % commercial", 1000, 10, "P", 0, 0, "P", 100.00, 0},
        {"term discount on what remains", 1000, 10, "P", 5, 0, "P", 145.00, 0},
        {"term discount alone", 1000, 0, "P", 5, 0, "P", 50.00, 0},
        {"value discount", 1000, 33.33, "V", 0, 0, "P", 33.33, 0},
        {"value discount and term discount", 1000, 100, "V", 5, 0, "P", 145.00, 0},
        {"items adding up to zero", 0, 10, "V", 0, 0, "P", 0, 0},
        {"surcharge percentage rounded", 333.33, 0, "P", 0, 1.5, "P", 0, 5.00},
        {"surcharge value", 1000, 0, "P", 0, 12.34, "V", 0, 12.34},
        // Exactly half a cent in decimals, below it in binary.
        {"half-cent discount and surcharge", 80.25, 2, "P", 0, 2, "P", 1.61, 1.61},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = oc::CalculaDescontoAcrescimo(c.base, c.desconto, QString::fromLatin1(c.tipo), c.desconto2,
                                                    c.acrescimos, QString::fromLatin1(c.tipoAcrescimo));
        // EXPECT_DOUBLE_EQ tolerates only a few units in the last binary place, so a result left
        // unrounded, such as 4.99995 instead of 5.00, fails.
        EXPECT_DOUBLE_EQ(r.desconto, c.esperadoDesconto);
        EXPECT_DOUBLE_EQ(r.acrescimo, c.esperadoAcrescimo);
    }
    // Halves round away from zero, on the negative side too. 0.125 is exact in binary and must
    // give 0.13, which rounding to the even digit would not. 1.015 is stored slightly below its
    // decimal value and must still give 1.02, so plain scaling and truncating is not enough.
    EXPECT_DOUBLE_EQ(oc::Arredonda2(2.345), 2.35);
    EXPECT_DOUBLE_EQ(oc::Arredonda2(-2.345), -2.35);
    EXPECT_DOUBLE_EQ(oc::Arredonda2(0.125), 0.13);
    EXPECT_DOUBLE_EQ(oc::Arredonda2(1.015), 1.02);
}

TEST_F(OrdemCompraRegrasTest, ItemValuesAndApplicationKind)
{
    // The ipi input is a percentage or an amount according to tipo; both forms are expected back,
    // one given and the other derived.
    struct Caso {
        const char* nome;
        double qtd, unit, ipi;
        const char* tipo;
        double acr, desc;
        double bruto, valorIpi, percIpi, total;
    };
    // The total is the rounded gross plus surcharge less discount, without the IPI: 4 x 25 + 5.00
    // - 2.50 = 102.50, and 150.00 stays 150.00 with an IPI of 7.50. The gross is rounded first: 3
    // x 33.3333 = 99.9999 becomes 100.00. An IPI amount is turned into a percentage of the gross,
    // 7.50 / 150 = 5 %, and a zero gross gives 0 instead of a division by zero.
    const Caso casos[] = {
        {"IPI percentage on a rounded gross", 3, 33.3333, 10, "P", 0, 0, 100.00, 10.00, 10, 100.00},
        {"IPI value gives its percentage", 1, 150, 7.50, "V", 0, 0, 150.00, 7.50, 5.00, 150.00},
        {"IPI value without gross", 0, 0, 7.50, "V", 0, 0, 0, 7.50, 0, 0},
        {"surcharge and discount", 4, 25, 0, "P", 5.00, 2.50, 100.00, 0, 0, 102.50},
        {"half-cent gross and IPI", 1, 1.015, 0, "P", 0, 0, 1.02, 0, 0, 1.02},
        {"half-cent IPI", 1, 80.25, 2, "P", 0, 0, 80.25, 1.61, 2, 80.25},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto v = oc::CalculaItem(c.qtd, c.unit, c.ipi, QString::fromLatin1(c.tipo), c.acr, c.desc);
        EXPECT_DOUBLE_EQ(v.bruto, c.bruto);
        EXPECT_DOUBLE_EQ(v.valorIpi, c.valorIpi);
        EXPECT_DOUBLE_EQ(v.percentualIpi, c.percIpi);
        EXPECT_DOUBLE_EQ(v.valorTotal, c.total);
    }
    // Category "E": stock, locked; "D": direct application, locked; "A": free, direct by default.
    EXPECT_EQ(oc::TipoAplicacaoPadrao(u"E"_s), u"E"_s);
    // An order without a category is treated like a stock one.
    EXPECT_EQ(oc::TipoAplicacaoPadrao(QString()), u"E"_s);
    // Category and application use different letters: category "D" becomes application "A". The
    // category letter therefore cannot be copied into the item's application field.
    EXPECT_EQ(oc::TipoAplicacaoPadrao(u"D"_s), u"A"_s);
    EXPECT_EQ(oc::TipoAplicacaoPadrao(u"A"_s), u"A"_s);
    EXPECT_TRUE(oc::AplicacaoLivre(u"A"_s));
    EXPECT_FALSE(oc::AplicacaoLivre(u"D"_s));
    EXPECT_EQ(oc::AplicacaoImposta(u"D"_s), u"A"_s);
    EXPECT_EQ(oc::AplicacaoImposta(u"E"_s), u"E"_s);
}

TEST_F(OrdemCompraRegrasTest, InstalmentsTakeTheRemainderOnTheLastAndDueDatesFromTheFinancePackage)
{
    // The last instalment is the total less the others, so its own percentage is not used: 100 -
    // 33.33 - 33.33 = 33.34, and with 30 and 30 the second becomes 70.00. The parts thus always
    // add up to the total. The vectors are compared exactly, so each value must be rounded to
    // cents.
    EXPECT_EQ(oc::ValoresParcelas(100, {33.33, 33.33, 33.33}), (std::vector<double>{33.33, 33.33, 33.34}));
    EXPECT_EQ(oc::ValoresParcelas(100, {30, 30}), (std::vector<double>{30.00, 70.00}));
    EXPECT_EQ(oc::ValoresParcelas(0.10, {50, 50}), (std::vector<double>{0.05, 0.05}));

    // 10/03/2027 + 28 days = 07/04/2027 (a Wednesday); +56 = 05/05/2027; +84 = 02/06/2027.
    const int n = oc::GeraParcelas(base, 2026, 1, 1.0, 1, rtl::Variant::fromDate(dia(10, 3, 2027)), 100);
    // The return value is the number of instalments; the rows are then read back from the table to
    // check dates and amounts.
    EXPECT_EQ(n, 3);
    // Sorted by due date because the lines are compared as an ordered list, with the rounding
    // remainder expected on the last one.
    auto c = conn->openCursor(u"SELECT DATA_VENCIMENTO, VALOR_PARCELA, CODIGO_FORMA_PAGAMENTO FROM ZORPA_MAT.PAGAMENTO_ORDEM "
                              "WHERE ANO_ORDEM_COMPRA = 2026 AND NUMERO_ORDEM_COMPRA = 1 ORDER BY DATA_VENCIMENTO"_s,
                              {});
    std::vector<rtl::Variant> r;
    QStringList linhas;
    while (c->next(r))
        linhas << rtl::ToQDateTime(r[0].toDouble()).date().toString(u"dd/MM/yyyy"_s) + u" "_s + QString::number(r[1].toDouble()) +
                      u" "_s + r[2].toString();
    EXPECT_EQ(linhas, (QStringList{u"07/04/2027 33.33 28"_s, u"05/05/2027 33.33 56"_s, u"02/06/2027 33.34 84"_s}));
    // A due date on a weekend moves to Monday: 13/03/2027 + 0 days is a Saturday.
    oc::GeraParcelas(base, 2026, 1, 2.0, 1, rtl::Variant::fromDate(dia(13, 3, 2027)), 50);
    // This reads a single value with no ORDER BY, so it relies on the second call having replaced
    // the three instalments of the first.
    EXPECT_EQ(rtl::ToQDateTime(valor(u"SELECT DATA_VENCIMENTO FROM ZORPA_MAT.PAGAMENTO_ORDEM WHERE NUMERO_ORDEM_COMPRA = 1"_s)
                                   .toDouble())
                  .date(),
              QDate(2027, 3, 15));
}

TEST_F(OrdemCompraRegrasTest, ClosingChecksReportEveryFailure)
{
    const QString divergente =
        u"ATENÇÃO! O Valor Total das Parcelas das Condições Comerciais(R$ 99,99) está divergente do Valor Total da "
        "Compra(R$ 100,00). Por favor verifique."_s;
    const QString justificativa = u"ATENÇÃO! A Categoria da Compra solicita que seja informado uma justificativa com "
                                  "mais de 10 caracteres. Por favor verifique."_s;
    const QString prazo = u"ATENÇÃO! É obrigatório informar o Prazo Entrega. Por favor verifique"_s;
    const rtl::Variant previsao = rtl::Variant::fromDate(dia(1, 2, 2027));
    // The closing data are, in order, the sum of the instalments, the order total, whether the
    // category demands a justification, the justification, and the delivery forecast.
    struct Caso {
        const char* nome;
        oc::DadosFechamento d;
        QStringList esperado;
    };
    // Ten characters of justification pass and nine do not; the length does not matter when the
    // category asks for none. The last case compares 0.1 + 0.2, which is not equal to 0.3 in
    // binary, and must pass because the totals are compared in cents.
    const Caso casos[] = {
        {"all pass", {100, 100, true, u"0123456789"_s, previsao}, {}},
        {"instalments diverge", {99.99, 100, false, {}, previsao}, {divergente}},
        {"nine characters", {100, 100, true, u"012345678"_s, previsao}, {justificativa}},
        {"no delivery date and all else", {99.99, 100, true, u"curta"_s, rtl::Variant::null()},
         {divergente, justificativa, prazo}},
        {"sums meet in cents", {0.1 + 0.2, 0.3, false, {}, previsao}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList textos;
        // The checks do not stop at the first failure. The list comparison also fixes the order of
        // the messages: instalments, justification, delivery date.
        for (const auto& m : oc::ValidaFechamento(c.d)) textos << m.texto;
        EXPECT_EQ(textos, c.esperado);
    }
}

TEST_F(OrdemCompraRegrasTest, OrderChecksBeforePostAndNumbering)
{
    const rtl::Variant emissao = rtl::Variant::fromDate(dia(10, 12, 2026));
    // The order data are category, emission date, delivery forecast and delivery place. An empty
    // expected text means the order may be saved.
    struct Caso {
        const char* nome;
        oc::OrdemParaGravar o;
        QString esperado;
    };
    // Forecast and place may be left empty when saving; the forecast becomes compulsory at
    // closing. A forecast on the emission day is accepted, a day earlier is not, and a place is
    // looked up in the database when one is given.
    const Caso casos[] = {
        {"no category", {rtl::Variant::null(), emissao, {}, {}},
         u"ATENÇÃO! É obrigatório informar a Categoria da Compra Direta. Por favor verifique."_s},
        {"no emission", {2.0, rtl::Variant::null(), {}, {}},
         u"ATENÇÃO! Data de Emissão precisa estar preenchida. Por favor verifique."_s},
        {"delivery on the emission day", {2.0, emissao, emissao, 1.0}, {}},
        {"delivery a day earlier", {2.0, emissao, rtl::Variant::fromDate(dia(9, 12, 2026)), {}},
         u"ATENÇÃO! Data de Previsão de Entrega precisa ser maior ou igual a Data de Emissão. Por favor verifique."_s},
        {"unknown delivery place", {2.0, emissao, {}, 99.0},
         u"ATENÇÃO! Local de Entrega não localizado. Por favor verifique."_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(oc::ChecaOrdem(base, c.o), c.esperado);
    }
    // From noon on 1 December to midnight at the start of 20 December is 18.5 days; the half day
    // is dropped, giving 18.
    EXPECT_EQ(oc::PrazoEntrega(dia(1, 12, 2026) + 0.5, dia(20, 12, 2026)), 18);

    // The sequence restarts at 1 while 2026 already holds 1 to 3: the next free number is 4.
    const double sorteado = valor(u"SELECT ZORPA_MAT.SQ_NUMERO_ORDEM_COMPRA.NEXTVAL FROM DUAL"_s).toDouble();
    // A sequence does not go back on rollback, so this holds only while nothing has drawn from it
    // before.
    EXPECT_EQ(sorteado, 1);
    // NumeroLivre starts from the drawn number and passes over those in use: 1, 2 and 3 are taken
    // in 2026, so 4 is returned. Numbers are counted per year, which is why 7 comes back unchanged
    // for 2027.
    EXPECT_EQ(oc::NumeroLivre(base, 2026, sorteado), 4);
    EXPECT_EQ(oc::NumeroLivre(base, 2027, 7), 7);
    // Mind the argument order: PossuiItens takes the number before the year, NumeroLivre the year
    // first. Both are numbers, so a swap would compile.
    EXPECT_TRUE(oc::PossuiItens(base, 1, 2026));
    EXPECT_FALSE(oc::PossuiItens(base, 4, 2026));
}

TEST_F(OrdemCompraRegrasTest, OnlyReleasedOrdersWithDeliveryAndItemsAreSelectable)
{
    const rtl::Variant previsao = rtl::Variant::fromDate(dia(1, 2, 2027));
    const QString situacao = u"OPERAÇÃO NÃO PERMITIDA! Não é permitido selecionar uma Ordem de Compra com a situação "
                             "Liberado Aprovação. Por favor verifique!"_s;
    // The arguments are the status, the delivery forecast and whether the order has items; an
    // empty text means it can be selected. An order whose receipt is late counts as released just
    // as an approved one does.
    EXPECT_EQ(oc::MotivoNaoSelecionavel(u"Aprovado"_s, previsao, true), QString());
    EXPECT_EQ(oc::MotivoNaoSelecionavel(u"Recebimento em Atraso"_s, previsao, true), QString());
    EXPECT_EQ(oc::MotivoNaoSelecionavel(u"Liberado Aprovação"_s, previsao, true), situacao);
    // The last failed condition is the one shown.
    EXPECT_EQ(oc::MotivoNaoSelecionavel(u"Pendente"_s, rtl::Variant::null(), true), oc::kPrevisaoObrigatoria);
    // Status, forecast and items all fail here, and the items message replaces the other two.
    EXPECT_EQ(oc::MotivoNaoSelecionavel(u"Reprovado"_s, rtl::Variant::null(), false), oc::kItensObrigatorios);
    // A zero date is the empty date, not a forecast.
    EXPECT_EQ(oc::MotivoNaoSelecionavel(u"Aprovado"_s, rtl::Variant::fromDate(0), true), oc::kPrevisaoObrigatoria);
}

TEST_F(OrdemCompraRegrasTest, ApprovalAuthority)
{
    // Company 1's authority: DEMO up to 5,000.00. Order 2026/1 holds family 1, group 1.
    EXPECT_TRUE(oc::PermiteAprovar(base, 1, 2026, 1, 5000.00, u"DEMO"_s));
    // The limit is inclusive: 5,000.00 passes and one cent more does not. The user TESTE has no
    // authority yet and is refused even 10.
    EXPECT_FALSE(oc::PermiteAprovar(base, 1, 2026, 1, 5000.01, u"DEMO"_s));
    EXPECT_FALSE(oc::PermiteAprovar(base, 1, 2026, 1, 10, u"TESTE"_s));
    EXPECT_FALSE(oc::PermiteAprovar(base, 2, 2026, 1, 10, u"DEMO"_s));

    // An approver of another company's workflow does not approve here; of this company's, at any value.
    executa(u"INSERT INTO ZORPA_GER.WORKFLOW VALUES (2, 2, 3)"_s);
    executa(u"INSERT INTO ZORPA_GER.WORKFLOW_ITEM VALUES (2, 'TESTE', 'A', 1)"_s);
    EXPECT_FALSE(oc::PermiteAprovar(base, 1, 2026, 1, 10, u"TESTE"_s));
    // TESTE now belongs to this company's workflow, but the last column, ATIVO, is 0, so
    // membership alone is not enough.
    executa(u"INSERT INTO ZORPA_GER.WORKFLOW_ITEM VALUES (1, 'TESTE', 'A', 0)"_s);
    EXPECT_FALSE(oc::PermiteAprovar(base, 1, 2026, 1, 10, u"TESTE"_s));
    // Once active, the approver passes at 99,999, far above the 5,000.00 of the company's
    // authority.
    executa(u"UPDATE ZORPA_GER.WORKFLOW_ITEM SET ATIVO = 1 WHERE ID_WORKFLOW = 1"_s);
    EXPECT_TRUE(oc::PermiteAprovar(base, 1, 2026, 1, 99999, u"TESTE"_s));

    // A special authority for the items' family and group replaces the company's.
    executa(u"INSERT INTO ZORPA_MAT.ALCADA_ESPECIAL VALUES (1, 1, 1, 1, 20000, 1, 0)"_s);
    // The special authority would cover 100, yet DEMO is not among its users, and the company's
    // authority that allowed 5,000.00 no longer helps.
    EXPECT_FALSE(oc::PermiteAprovar(base, 1, 2026, 1, 100, u"DEMO"_s));
    // Listed as a user, DEMO gets the special limit of 20,000.00, inclusive like the company's.
    executa(u"INSERT INTO ZORPA_MAT.USUARIO_ALCADA_ESPECIAL VALUES (1, 'DEMO', 1)"_s);
    EXPECT_TRUE(oc::PermiteAprovar(base, 1, 2026, 1, 20000, u"DEMO"_s));
    EXPECT_FALSE(oc::PermiteAprovar(base, 1, 2026, 1, 20000.01, u"DEMO"_s));
    // Every item's special authority counts, not only the first item's.
    executa(u"INSERT INTO ZORPA_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL, "
            "QUANTIDADE, VALOR_TOTAL) VALUES (90, 2026, 1, 7003, 1, 10)"_s);
    // DEMO was added to the first special authority but not to this one. One item under an
    // authority the user lacks is enough to refuse the whole order, even for 100.
    executa(u"INSERT INTO ZORPA_MAT.ALCADA_ESPECIAL VALUES (2, 1, 2, 1, 50000, 1, 0)"_s);
    EXPECT_FALSE(oc::PermiteAprovar(base, 1, 2026, 1, 100, u"DEMO"_s));
}

TEST_F(OrdemCompraRegrasTest, ApprovalAndReopeningOfTheOrderAndItsItems)
{
    // Item 90 has neither quantity nor value. Approval is expected to mark it 0, where the
    // ordinary item 1 gets 1, and still to record the user on it.
    executa(u"INSERT INTO ZORPA_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL, "
            "QUANTIDADE, VALOR_TOTAL) VALUES (90, 2026, 1, 7002, 0, 0)"_s);
    // The half day shows that the sending date keeps its time and is not cut to the day.
    const double agora = dia(17, 12, 2026) + 0.5;
    oc::AprovaOrdem(base, 1, u"DEMO"_s, agora);
    EXPECT_EQ(valor(u"SELECT APROVADO FROM ZORPA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = 1"_s).toInt(), 1);
    EXPECT_EQ(valor(u"SELECT APROVADO FROM ZORPA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = 90"_s).toInt(), 0);
    EXPECT_EQ(valor(u"SELECT USUARIO FROM ZORPA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = 90"_s).toString(), u"DEMO"_s);
    // The order's APROVADO is the letter S while the items use 1 and 0; joining it with ENVIADA
    // checks both flags in one comparison.
    EXPECT_EQ(valor(u"SELECT APROVADO || '/' || ENVIADA FROM ZORPA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1"_s)
                  .toString(),
              u"S/1"_s);
    EXPECT_DOUBLE_EQ(valor(u"SELECT DATA_ENVIO FROM ZORPA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1"_s).toDouble(),
                     agora);
    // Order 2 of 2026 is untouched.
    EXPECT_EQ(valor(u"SELECT ENVIADA FROM ZORPA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 2"_s).toInt(), 0);

    oc::ReabreOrdem(base, 1);
    // Reopening puts null back, not 0, since 0 is what approval writes on an item such as 90.
    EXPECT_TRUE(valor(u"SELECT APROVADO FROM ZORPA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = 1"_s).isNull());
    EXPECT_TRUE(valor(u"SELECT DATA_APROVADO FROM ZORPA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1"_s).isNull());
    // The status is read through V_ORDEM_COMPRA_DIRETA, so this checks that the reset columns make
    // the order show as pending again.
    EXPECT_EQ(valor(u"SELECT SITUACAO_COMPRA FROM ZORPA_MAT.V_ORDEM_COMPRA_DIRETA WHERE NUMERO_ORDEM_COMPRA = 1"_s)
                  .toString(),
              u"Pendente"_s);
}

TEST_F(OrdemCompraRegrasTest, DistributionRowsAndTheItemTotal)
{
    // Item 1 of order 2026/1: total 1,000.00, rows 600 + 400.
    EXPECT_FALSE(oc::ValidaDistribuicao(base, 1, 1000, true, true).has_value());
    // Removes the row of 400, leaving 600 distributed against an item total of 1,000.00.
    executa(u"DELETE ZORPA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA_CUSTO = 2"_s);
    // ValidaDistribuicao returns no value when all is well. value_or turns that into an empty
    // text, so a missing message fails the comparison instead of throwing.
    EXPECT_EQ(oc::ValidaDistribuicao(base, 1, 1000, true, true).value_or(QString()),
              u"Valor da distribuição divergente!\nValor do Item: 1.000,00 , Valor distribuido: 600,00"_s);
    // A closed order is not compared.
    EXPECT_FALSE(oc::ValidaDistribuicao(base, 1, 1000, true, false).has_value());
    // What is left, 1000 - 600 = 400, feeds the row cases below.
    const auto t = oc::TotalDistribuido(base, 1);
    EXPECT_DOUBLE_EQ(t.distribuido, 600);
    EXPECT_DOUBLE_EQ(t.aDistribuir, 400);

    struct Caso {
        const char* nome;
        double valor, antigo;
        QString esperado;
    };
    // A row is measured by how much it changes, not by its full value: 700 replacing 300 adds 400,
    // exactly what remains, while 700.01 adds 400.01 and is refused. A zero row is refused
    // whatever remains.
    const Caso casos[] = {
        {"zero", 0, 0, oc::kValorZero},
        {"a cent over", 400.01, 0, oc::kUltrapassado},
        {"all that remains", 400, 0, {}},
        {"an altered row counts its change", 700, 300, {}},
        {"an altered row over", 700.01, 300, oc::kUltrapassado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Built anew for each case because the check takes the row by reference and may alter it.
        // The false switches off the unified chart, so no ledger account is needed yet.
        oc::LinhaDistribuicao l{c.valor, c.antigo, t.aDistribuir, false, 410101.0, 10.0, 1};
        EXPECT_EQ(oc::ChecaLinhaDistribuicao(base, l), c.esperado);
    }

    // Unified chart of accounts: the ledger accounts of company 1 with their cost objects.
    executa(u"INSERT INTO ZORPA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, ATIVA, "
            "POSSUI_CENTRO_CUSTO) VALUES (7210, 410101, 'Material de embalagem', 1, 1, 1)"_s);
    executa(u"INSERT INTO ZORPA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, ATIVA, "
            "POSSUI_CENTRO_CUSTO) VALUES (7211, 410102, 'Manutenção de equipamentos', 1, 1, 1)"_s);
    // Each pair is the code of a ledger account and a cost object: 410101 (7210) takes 10 and 20,
    // 410102 (7211) takes 20 alone.
    for (const char* par : {"7210, 10", "7210, 20", "7211, 20"})
        executa(u"INSERT INTO ZORPA_FIS.CONTA_CONTABIL_OBJETO_CUSTO VALUES (%1)"_s.arg(QLatin1String(par)));
    // The account takes objects 10 and 20 only; an account of no company is refused.
    const QString objeto = u"Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "_s;
    oc::LinhaDistribuicao l{100, 0, 400, true, 410101.0, 30.0, 1};
    EXPECT_EQ(oc::ChecaLinhaDistribuicao(base, l), objeto);
    // The same row passes once the object is one the account accepts, so the refusal came from the
    // object and not from the account or the amount.
    l.codigoObjetoCusto = 20.0;
    EXPECT_EQ(oc::ChecaLinhaDistribuicao(base, l), QString());
    // codigoEmpenho holds the account number, 410101 until now; 10 matches no account.
    l.codigoEmpenho = 10.0;
    l.codigoObjetoCusto = 10.0;
    EXPECT_TRUE(oc::ChecaLinhaDistribuicao(base, l).startsWith(u"Conta Contábil inválida"_s));
    EXPECT_TRUE(l.codigoObjetoCusto.isNull());   // an account that takes no cost object clears it
    const auto unica = oc::VerificaContaContabil(base, 410102.0, 2);   // branch 2 of company 1
    EXPECT_TRUE(unica.encontrada);
    // Account 410102 has a single cost object, so the lookup hands it back with its description.
    // With two objects, as on 410101, there is no single one to give.
    EXPECT_EQ(unica.objetoUnico.toInt(), 20);
    EXPECT_EQ(unica.descricaoObjeto, u"Desossa"_s);

    // A stock item loses its rows when the item window is left.
    EXPECT_FALSE(oc::ValidaDistribuicao(base, 1, 1000, false, true).has_value());
    // Despite its name ValidaDistribuicao also deletes: with the first flag false, meaning a stock
    // item, it removes the item's rows and reports nothing. Calling it with the wrong flag loses
    // the distribution.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = 1"_s).toInt(), 0);

    // The distribution table splits the item's total and the rows add up to it.
    executa(ov::Sql(u"GeraDistribuicao"_s).texto(), {{u"p_id_tabela_rateio"_s, 1.0}, {u"p_id_item_compra"_s, 1.0}});
    EXPECT_FALSE(oc::ValidaDistribuicao(base, 1, 1000, true, true).has_value());
    // The 1,000.00 becomes two rows of 500. The item had no rows left at this point; earlier ones
    // would have been added to the sum and failed the check above.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = 1 AND VALOR = 500"_s).toInt(), 2);

    // Accounts a material may be charged to: its group's own, or any active one when the group allows all.
    EXPECT_TRUE(oc::ContaPermitidaMaterial(base, 410101.0, 7001));
    // The same active account 410102 is refused for material 7001 and accepted for 7003, so the
    // difference lies in the material's group, not in the account.
    EXPECT_FALSE(oc::ContaPermitidaMaterial(base, 410102.0, 7001));
    EXPECT_TRUE(oc::ContaPermitidaMaterial(base, 410102.0, 7003));
}

TEST_F(OrdemCompraRegrasTest, CategoryAndMaterialExits)
{
    auto s = oc::SaidaCategoria(base, 100.0);
    // A refused category gives a message, cancels the edit and returns a null id, so the old
    // category does not stay behind in the field.
    EXPECT_EQ(s.mensagem, u"ATENÇÃO! Categoria (100 - Compra de estoque central) não permitida. Por favor verifique."_s);
    EXPECT_TRUE(s.cancela);
    EXPECT_TRUE(s.valor(u"ID_CATEGORIA_COMPRA_DIRETA"_s).isNull());
    s = oc::SaidaCategoria(base, 300.0);
    EXPECT_TRUE(s.mensagem.isEmpty());
    // The user types the code 300, while the order stores the id 3; the exit translates one into
    // the other and brings the application kind along.
    EXPECT_EQ(s.valor(u"ID_CATEGORIA_COMPRA_DIRETA"_s).toInt(), 3);
    EXPECT_EQ(s.valor(u"APLICACAO"_s).toString(), u"D"_s);
    EXPECT_EQ(oc::SaidaCategoria(base, 999.0).mensagem, u"ATENÇÃO! Categoria não localizada. Por favor verifique."_s);
    // An emptied field is no error here; a missing category is caught by ChecaOrdem when the order
    // is saved.
    EXPECT_TRUE(oc::SaidaCategoria(base, rtl::Variant::null()).mensagem.isEmpty());

    const QString naoLocalizada = u"ATENÇÃO! Material não localizada. Por favor verifique."_s;
    // A stock-only material and an inactive one cannot be bought for direct application.
    EXPECT_EQ(oc::SaidaMaterial(base, 7004.0, u"A"_s, u"DEMO"_s).mensagem, naoLocalizada);
    // 7005 is refused even for stock, whereas 7004 is refused for direct application and found for
    // stock below.
    EXPECT_EQ(oc::SaidaMaterial(base, 7005.0, u"E"_s, u"DEMO"_s).mensagem, naoLocalizada);
    // The search also depends on the user: CONSULTA does not get 7001, which DEMO gets next. The
    // message is the same for all these causes.
    EXPECT_EQ(oc::SaidaMaterial(base, 7001.0, u"A"_s, u"CONSULTA"_s).mensagem, naoLocalizada);
    s = oc::SaidaMaterial(base, 7001.0, u"A"_s, u"DEMO"_s);
    EXPECT_TRUE(s.mensagem.isEmpty());
    EXPECT_EQ(s.valor(u"CODIGO_UNIDADE_MEDIDA"_s).toString(), u"UN"_s);
    EXPECT_EQ(s.valor(u"DESCRICAO_TIPO_MATERIAL_BRC"_s).toString(), u"Embalagem primária"_s);
    // A material with no BRC type shows a dash instead of an empty text.
    EXPECT_EQ(oc::SaidaMaterial(base, 7004.0, u"E"_s, u"DEMO"_s).valor(u"DESCRICAO_TIPO_MATERIAL_BRC"_s).toString(),
              u"-"_s);

    // BRC: the first item decides; the supplier's latest homologation must be in force and list the type.
    EXPECT_EQ(oc::ChecaItemBrc(base, 500, -1, 0.0, {}), QString());
    // The third argument describes the order's first item: -1 none yet, 1 tracked, 0 not tracked.
    // The fourth is the BRC type of the new item, 0 meaning untracked. Mixing the two kinds in one
    // order is refused in either direction.
    EXPECT_TRUE(oc::ChecaItemBrc(base, 500, 1, 0.0, {}).contains(u"não é permitido inserir um item não rastreado"_s));
    EXPECT_TRUE(oc::ChecaItemBrc(base, 500, 0, 1.0, {}).contains(u"não é permitido inserir um item rastreado"_s));
    EXPECT_EQ(oc::ChecaItemBrc(base, 500, -1, 1.0, u"Embalagem primária"_s),
              u"ATENÇÃO! O Tipo de Material 1 - Embalagem primária não está homologado para o fornecedor informado. Por favor verifique."_s);
    // The status is written in lower case on purpose of the check: it must still count as in
    // force. The homologation needs its material row as well, since the type has to be listed.
    executa(u"INSERT INTO ZORPA_MAT.BRC_HOMOLOG_FORNECEDOR VALUES (1, 500, 46000, 'vigente')"_s);
    executa(u"INSERT INTO ZORPA_MAT.BRC_HOMOLOG_FORNEC_MATERIAL VALUES (1, 1)"_s);
    EXPECT_EQ(oc::ChecaItemBrc(base, 500, 1, 1.0, u"Embalagem primária"_s), QString());
    // This later record has expired and overrides the earlier one, although that one is still in
    // force and lists the type.
    executa(u"INSERT INTO ZORPA_MAT.BRC_HOMOLOG_FORNECEDOR VALUES (2, 500, 46500, 'VENCIDA')"_s);
    EXPECT_EQ(oc::ChecaItemBrc(base, 500, 1, 1.0, u"Embalagem primária"_s),
              u"ATENÇÃO! O Fornecedor informado não está com homologação vigente. Por favor verifique."_s);

    // The supplier's addresses come back as one text, joined by a semicolon without a space.
    EXPECT_EQ(oc::EmailsFornecedor(base, 7200.0), u"pedidos@boaesperanca.com.br;vendas@boaesperanca.com.br"_s);
}
