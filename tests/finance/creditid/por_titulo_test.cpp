// Title-first identification: the shares of a title's additions and
// discounts among the credits that pay it, and the settlement, whole.

#include "BaseCredito.h"
#include "finance/creditid/PorTitulo.h"

using namespace creditid;
using namespace teste;

namespace {

// The share is an equal split by number of credits, not by their size. Each credit but the last
// takes its rounded share plus whatever earlier credits could not carry, capped by its own net
// value, and the last takes what remains.
TEST(RateioPorTitulo, PartesSomamOsTotaisEOUltimoLevaOResto)
{
    struct Caso {
        const char* nome;
        // Amounts are in cents, in the order gross, net, addition 1, addition 2, discount 1,
        // discount 2. The order matters because the rows below use positional initializers.
        Recebimento total;
        std::vector<Centavos> liquidos;
        // Expected shares, one entry per credit in the order of liquidos. Discount 2 has no
        // column: it is zero in every row and is only covered by the gross identity checked in the
        // loop.
        std::vector<Centavos> a1, a2, d1;
    };
    // In the second case 900 over three credits is 300 each. The first credit has only 200 to
    // give, so it takes 200, the second takes 300 plus the missing 100, and the last gets 300. In
    // the tiny case 2 over four is 0.5, rounded up to 1, so two credits use it up and the others
    // get 0.
    const Caso casos[] = {
        {"three credits share 10,00", {29001, 30001, 1000, 0, 0, 0}, {10000, 10000, 10001}, {333, 333, 334}, {0, 0, 0}, {0, 0, 0}},
        {"a first credit smaller than its share hands the rest on",
         {19300, 20200, 900, 0, 0, 0}, {200, 10000, 10000}, {200, 400, 300}, {0, 0, 0}, {0, 0, 0}},
        {"discounts shared as well", {30500, 30000, 0, 0, 500, 0}, {15000, 15000}, {0, 0}, {0, 0}, {250, 250}},
        {"addition 2 takes what addition 1 left room for", {800, 1000, 100, 100, 0, 0}, {150, 850}, {50, 50}, {50, 50}, {0, 0}},
        {"one credit takes everything", {29001, 30001, 1000, 0, 0, 0}, {30001}, {1000}, {0}, {0}},
        {"tiny totals never go below zero on the last", {9998, 10000, 2, 0, 0, 0}, {2500, 2500, 2500, 2500}, {1, 1, 0, 0},
         {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Caso& c : casos) {
        const auto partes = rateiaPorTitulo(c.total, c.liquidos);
        // Has to stop the test on a mismatch, because the loop below indexes the expected lists by
        // the size of the result.
        ASSERT_EQ(partes.size(), c.liquidos.size()) << c.nome;
        Centavos bruto = 0;
        for (size_t k = 0; k < partes.size(); ++k) {
            const Parcela& p = partes[k];
            EXPECT_EQ(p.liquido, c.liquidos[k]) << c.nome;
            EXPECT_EQ(p.acrescimo1, c.a1[k]) << c.nome << " credit " << k;
            EXPECT_EQ(p.acrescimo2, c.a2[k]) << c.nome << " credit " << k;
            EXPECT_EQ(p.desconto1, c.d1[k]) << c.nome << " credit " << k;
            EXPECT_GE(p.bruto, 0) << c.nome;
            // Net is gross plus additions minus discounts, solved here for gross. In the first
            // case each credit gives 9667: 10000 - 333 twice and 10001 - 334, which adds up to the
            // 29001 of the title.
            EXPECT_EQ(p.bruto, p.liquido + p.desconto1 + p.desconto2 - p.acrescimo1 - p.acrescimo2) << c.nome;
            bruto += p.bruto;
        }
        EXPECT_EQ(bruto, c.total.bruto) << c.nome;
    }
    // The last credit cannot carry what is left of the additions: refused, not divided by zero.
    EXPECT_THROW(rateiaPorTitulo({-900, 200, 1100, 0, 0, 0}, {100, 100}), ErroCredito);
}

class PorTitulo : public BaseCredito {
protected:
    // Keeps the order and any repeated ids: the order decides who takes the rounding remainder,
    // and the duplicate refusal needs the same credit twice.
    std::vector<CreditoUsado> usados(std::initializer_list<std::pair<int64_t, Centavos>> l)
    {
        std::vector<CreditoUsado> r;
        for (auto [id, v] : l) r.push_back({id, v});
        return r;
    }
    // Returns the refusal text, or an empty string when the settlement went through, in which case
    // the rows really are written. Only ErroCredito is caught, so any other exception fails the
    // test.
    QString recusa(const DocumentoPorTitulo& d, const std::vector<CreditoUsado>& u)
    {
        try {
            baixaPorTitulo(*conn, 1, d, u);
        } catch (const ErroCredito& e) {
            return e.message();
        }
        return QString();
    }
    // One total over the four tables a title or cheque settlement can write to, so a stray row in
    // any of them shows up. Rows planted by a test count too.
    int64_t escritos()
    {
        return conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.RECEBIMENTO_TITULO")
               + conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO")
               + conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE")
               + conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO_CHEQUE");
    }
};

TEST_F(PorTitulo, TresCreditosPagamOTituloComAcrescimoRepartido)
{
    const DocumentoPorTitulo d = carregaTituloPorTitulo(*conn, 1, 104, dia(3, 6, 2025));
    EXPECT_EQ(d.aberto, 29001);
    EXPECT_EQ(d.receita.valores.liquido, 30001);
    EXPECT_EQ(d.receita.valores.acrescimo1, 1000) << "the updated value above the open one";
    EXPECT_EQ(d.receita.contaAcrescimo1.toInt64(), 310101);

    // The three values must add up to the net 30001, not to the open 29001, since the credits also
    // pay the addition.
    baixaPorTitulo(*conn, 1, d, usados({{2, 10000}, {3, 10000}, {4, 10001}}));
    // Joined through the link table so each receipt is matched to the credit that paid it, and
    // ordered by credit to make the comparison stable.
    auto c = conn->openCursor("SELECT R.ACRESCIMO1, R.VALOR_BRUTO, R.VALOR_LIQUIDO, R.CONTA_ACRESCIMO1, R.DATA, X.ID_CREDITO_INDEFINIDO "
                              "FROM ZORPA_FIN.RECEBIMENTO_TITULO R, ZORPA_FIN.CREDITO_IDENTIFICADO X "
                              "WHERE X.ID_RECEBIMENTO_TITULO = R.ID_RECEBIMENTO_TITULO ORDER BY X.ID_CREDITO_INDEFINIDO",
                              {});
    std::vector<rtl::Variant> l;
    QStringList linhas;
    while (c->next(l))
        linhas << QString("%1:%2/%3/%4 conta %5 em %6")
                      .arg(l[5].toInt64())
                      .arg(l[0].toDouble(), 0, 'f', 2)
                      .arg(l[1].toDouble(), 0, 'f', 2)
                      .arg(l[2].toDouble(), 0, 'f', 2)
                      .arg(l[3].toInt64())
                      .arg(l[4].toDouble() == dia(4, 6, 2025) ? "04/06" : "03/06");
    // The columns hold currency units, not cents. Each receipt carries its own credit's date, so
    // credit 4 shows 04/06 although the title was loaded for 03/06. The account written is 3001,
    // not the 310101 held in the document.
    EXPECT_EQ(linhas, (QStringList{"2:3.33/96.67/100.00 conta 3001 em 03/06", "3:3.33/96.67/100.00 conta 3001 em 03/06",
                                   "4:3.34/96.67/100.01 conta 3001 em 04/06"}));
    for (int id : {2, 3, 4}) EXPECT_EQ(situacaoCredito(*conn, id), "IDENTIFICADO") << id;
    EXPECT_FALSE(conn->inTransaction());
    // Settled whole: nothing is open any more.
    EXPECT_THROW(carregaTituloPorTitulo(*conn, 1, 104, dia(3, 6, 2025)), ErroCredito);
}

TEST_F(PorTitulo, RecusasNaoGravamNada)
{
    const DocumentoPorTitulo d = carregaTituloPorTitulo(*conn, 1, 104, dia(3, 6, 2025));
    EXPECT_EQ(recusa(d, usados({{2, 10000}, {3, 10000}, {4, 10000}})), kMsgSomaTitulo) << "one cent short";
    // 10002 is also more than credit 4 has open, so this pins the order as well: the sum is
    // checked before the balance of each credit.
    EXPECT_EQ(recusa(d, usados({{2, 10000}, {3, 10000}, {4, 10002}})), kMsgSomaTitulo) << "one cent over";
    // The sum is right at 30001 here, so the refusal can only come from credit 2, which has 10000
    // open.
    EXPECT_EQ(recusa(d, usados({{2, 10001}, {3, 10000}, {4, 10000}})),
              "O valor digitado é maior que o valor em aberto do crédito, favor corrigir.");
    // 5000 + 25001 matches the title, and 25001 exceeds the credit's balance, yet the repetition
    // is what gets reported.
    EXPECT_EQ(recusa(d, usados({{2, 5000}, {2, 25001}})), "Crédito 2 adicionado mais de uma vez!");
    EXPECT_EQ(recusa(d, usados({{2, 0}, {3, 10000}, {4, 20001}})), "O valor a usar do crédito 2 deve ser maior que zero!");
    EXPECT_EQ(recusa(d, usados({{5, 15000}, {2, 15001}})), "Crédito 5 não pertence à empresa selecionada!");
    DocumentoPorTitulo alterado = d;
    // Gross and discount rise together so the net stays 30001 (29002 + 1000 - 1). The sum check
    // still passes and only the gross, now above the open 29001, is wrong.
    alterado.receita.valores.bruto += 1;
    alterado.receita.valores.desconto1 += 1;
    EXPECT_EQ(recusa(alterado, usados({{2, 10000}, {3, 10000}, {4, 10001}})),
              "O valor bruto não pode ser maior que o valor em aberto do título.");
    EXPECT_EQ(escritos(), 0);
    EXPECT_THROW(carregaTituloPorTitulo(*conn, 1, 103, dia(3, 6, 2025)), ErroCredito) << "not approved";
}

TEST_F(PorTitulo, FalhaNoMeioDaBaixaNaoDeixaNada)
{
    // The second credit's link collides with a row already there: the first credit's rows go too.
    executa(*conn, "INSERT INTO ZORPA_FIN.CREDITO_IDENTIFICADO (ID_CREDITO_IDENTIFICADO, ID_CREDITO_INDEFINIDO, "
                   "ID_RECEBIMENTO_TITULO) VALUES (2, 99, 999)");
    const DocumentoPorTitulo d = carregaTituloPorTitulo(*conn, 1, 104, dia(3, 6, 2025));
    // Any exception type will do, since the failure comes from the colliding insert and not from a
    // rule of the settlement.
    EXPECT_ANY_THROW(baixaPorTitulo(*conn, 1, d, usados({{2, 10000}, {3, 10000}, {4, 10001}})));
    // The one row left is the planted one.
    EXPECT_EQ(escritos(), 1);
    for (int id : {2, 3, 4}) EXPECT_EQ(situacaoCredito(*conn, id), "PENDENTE");
    EXPECT_FALSE(conn->inTransaction());
}

TEST_F(PorTitulo, ChequePagoPorDoisCreditos)
{
    const DocumentoPorTitulo d = carregaChequePorTitulo(*conn, 1, 201, dia(3, 6, 2025));
    EXPECT_EQ(d.receita.valores.liquido, 30000);
    EXPECT_EQ(d.numero, "000851");
    // Credit 4 has 10001 open and gives 10000, so it keeps one cent and must stay pending, while
    // credits 2 and 3 are used up.
    baixaPorTitulo(*conn, 1, d, usados({{2, 10000}, {3, 10000}, {4, 10000}}));
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE WHERE SEQUENCIAL_CHEQUE_PRE = 201 AND TIPO = '1'"), 3);
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO_CHEQUE WHERE SEQUENCIAL_CHEQUE_PRE = 201"), 3);
    EXPECT_EQ(situacaoCredito(*conn, 3), "IDENTIFICADO");
    EXPECT_EQ(situacaoCredito(*conn, 4), "PENDENTE") << "one cent of it is still open";
    EXPECT_EQ(disponivelCredito(*conn, 4), 1);
    const DocumentoPorTitulo dolar = carregaChequePorTitulo(*conn, 1, 202, dia(3, 6, 2025));
    EXPECT_EQ(recusa(dolar, usados({{1, 8000}})), "Moeda do Cheque e da Conta Corrente devem ser iguais !");
}

// Never before the cheque's last movement; the same day is accepted.
TEST_F(PorTitulo, ChequeNaoBaixaAntesDoSeuUltimoMovimento)
{
    // A partial settlement of the cheque on 04/06 by another credit's movement: credits 2 and 3 came on 03/06.
    executa(*conn, "INSERT INTO ZORPA_FIN.MOVIMENTO_CHEQUE_PRE (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CHEQUE_PRE, "
                   "VALOR_BRUTO, VALOR_LIQUIDO, DATA) VALUES (40005, 201, 100, 100, TO_DATE('04/06/2025', 'DD/MM/YYYY'))");
    // Loaded for 04/06 so the partial movement counts: 300,00 less 100,00 leaves 20000 cents.
    const DocumentoPorTitulo d = carregaChequePorTitulo(*conn, 1, 201, dia(4, 6, 2025));
    ASSERT_EQ(d.receita.valores.liquido, 20000);
    EXPECT_EQ(recusa(d, usados({{2, 10000}, {3, 10000}})), "Data do movimento inválida. Baixa não efetuada.");
    EXPECT_EQ(escritos(), 1) << "only the movement of the other credit";
    // Nothing left open at the base date: no cheque to settle.
    executa(*conn, "UPDATE ZORPA_FIN.MOVIMENTO_CHEQUE_PRE SET VALOR_BRUTO = 300 WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 40005");
    EXPECT_THROW(carregaChequePorTitulo(*conn, 1, 201, dia(4, 6, 2025)), ErroCredito);
    executa(*conn, "UPDATE ZORPA_FIN.MOVIMENTO_CHEQUE_PRE SET VALOR_BRUTO = 100, "
                   "DATA = TO_DATE('03/06/2025', 'DD/MM/YYYY') + 0.5 WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 40005");
    // The movement is now at noon on 03/06, the day of the credits: the comparison goes by day, so
    // the time does not block it. The gross is back to 100, which makes the document loaded
    // earlier match the open value again.
    EXPECT_EQ(recusa(d, usados({{2, 10000}, {3, 10000}})), QString());
}

TEST(DuasSessoesPorTitulo, OMesmoCreditoNaoPagaDuasVezes)
{
    BaseEmArquivo base;
    auto& a = base.a;
    auto b = base.outraSessao();
    // Loaded once, before anything is settled, and reused for all three attempts, so the later
    // refusal must come from the database state and not from this copy.
    const DocumentoPorTitulo titulo = carregaTituloPorTitulo(*b, 1, 104, dia(3, 6, 2025));
    const std::vector<CreditoUsado> creditos{{2, 10000}, {3, 10000}, {4, 10001}};

    // A holds credit 3 in its open settlement: B is refused and writes nothing.
    executa(*a, "UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET VALOR = 580 WHERE ID_CREDITO_INDEFINIDO = 3");
    // The transaction is opened here and left open across B's attempt, because A's hold on credit
    // 3 has to last until the commit.
    a->startTransaction();
    baixaTitulo(*a, PedidoBaixaTitulo{3, 102, dia(10, 6, 2025), false, {}, true});
    EXPECT_ANY_THROW(baixaPorTitulo(*b, 1, titulo, creditos));
    a->commit();
    EXPECT_FALSE(b->inTransaction());
    // Filtered by title, as A's own settlement of title 102 is committed by now.
    EXPECT_EQ(conta(*b, "SELECT COUNT(*) FROM ZORPA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 104"), 0);

    // Afterwards credit 3 has 100,00 left, B's settlement goes through once; a second one finds the title settled.
    baixaPorTitulo(*b, 1, titulo, creditos);
    EXPECT_EQ(conta(*b, "SELECT COUNT(*) FROM ZORPA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 104"), 3);
    EXPECT_THROW(baixaPorTitulo(*b, 1, titulo, creditos), ErroCredito);
    // Three links from B's settlement and one from A's: the refused attempts added none.
    EXPECT_EQ(conta(*b, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO"), 4);
}

}  // namespace
