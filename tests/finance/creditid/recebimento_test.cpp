// The receipt of a title: every slot in whole cents and the net always the
// title's updated value.

#include "finance/creditid/Recebimento.h"
#include "rtl/DateTime.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace creditid;

// Halves round away from zero on the decimal as written, not on the binary value held: a double
// stores 1.005 slightly low, so multiplying by 100 and rounding would give 100, not 101. The
// tolerance must stay tiny, because 0.0049999 is 0.49999 cents and still has to go down to 0.
TEST(Dinheiro, CentavosArredondaMeioParaLongeDoZero)
{
    // The last row guards precision: 9223372036854775 is odd and above 2^53, so a double cannot
    // hold it and a plain double product would be off by one cent.
    const struct {
        double valor;
        Centavos esperado;
    } casos[] = {{1.005, 101}, {-1.005, -101}, {2.675, 268}, {0.125, 13}, {0.124999, 12}, {1024.9999999, 102500},
                 {1000.0 * 0.1, 10000}, {-0.005, -1}, {0.0049, 0}, {0.0049999, 0}, {123456789.015, 12345678902},
                 {92233720368547.75, 9223372036854775}};
    for (const auto& c : casos) EXPECT_EQ(centavos(c.valor), c.esperado) << c.valor;
    // Beyond what cents can hold: refused, never a wrapped (negative) amount.
    EXPECT_ANY_THROW(centavos(1e17));
    // The argument is already in cents. The sign has to be written apart from the whole part,
    // since -5 / 100 is 0 in integers and would lose the minus of -0,05.
    EXPECT_EQ(formataValor(123456789), u"1.234.567,89"_s);
    EXPECT_EQ(formataValor(-5), u"-0,05"_s);
    EXPECT_EQ(formataValor(0), u"0,00"_s);
}

TEST(Recebimento, TabelaDeCasos)
{
    const double credito = rtl::EncodeDate(2025, 6, 2);
    ChavesParametros so1;   // fine and interest into addition 1, discount and rebate into discount 1
    so1.multa1 = so1.mora1 = so1.descontoAte1 = so1.abatimento1 = true;
    ChavesParametros multaEm2 = so1;
    multaEm2.multa1 = false;
    multaEm2.multa2 = true;
    ChavesParametros nada;
    ChavesParametros descontoEm2 = so1;   // the discount apart, in slot 2: the adjustment cannot hide it
    descontoEm2.descontoAte1 = false;
    descontoEm2.descontoAte2 = true;

    struct Caso {
        const char* nome;
        ValoresTitulo t;
        ChavesParametros p;
        Recebimento r;   // bruto, liquido, a1, a2, d1, d2
    };
    // The percentage discount counts only with a discount date on or after the credit date.
    // Leaving the date out drops it even when a percentage is given; the rebate needs no date.
    auto vt = [](double aberto, double multa, double mora, double atualizado, int atraso, double pct = 0, double abat = 0,
                 std::optional<double> dataDesc = std::nullopt) {
        ValoresTitulo t;
        t.aberto = aberto;
        t.multa = multa;
        t.mora = mora;
        t.atualizado = atualizado;
        t.diasAtraso = atraso;
        t.descontoPercentual = pct;
        t.abatimento = abat;
        t.dataDesconto = dataDesc;
        return t;
    };
    // Whatever the switched slots leave between gross and updated value goes to addition 1 when
    // positive and discount 1 when negative. With 1000 + 20 + 5 against an updated 1010, addition
    // 1 keeps 2500 and discount 1 takes the excess 1500. With an expired discount, the rebate
    // gives 1000 and the adjustment another 1000.
    const Caso casos[] = {
        {"atrasado, multa e juros em 1", vt(1000, 20, 5, 1025, 13), so1, {100000, 102500, 2500, 0, 0, 0}},
        {"atrasado, multa em 2", vt(1000, 20, 5, 1025, 13), multaEm2, {100000, 102500, 500, 2000, 0, 0}},
        {"atrasado sem chaves: ajuste vira acrescimo", vt(1000, 20, 5, 1025, 13), nada, {100000, 102500, 2500, 0, 0, 0}},
        {"em dia: multa ignorada", vt(1000, 20, 5, 1000, 0), so1, {100000, 100000, 0, 0, 0, 0}},
        {"atualizado abaixo do calculado: ajuste vira desconto", vt(1000, 20, 5, 1010, 13), so1,
         {100000, 101000, 2500, 0, 1500, 0}},
        {"desconto ate data futura e abatimento", vt(500, 0, 0, 480, 0, 2, 10, credito + 10), so1,
         {50000, 48000, 0, 0, 2000, 0}},
        {"desconto ate a data do credito vale", vt(500, 0, 0, 480, 0, 2, 10, credito), so1, {50000, 48000, 0, 0, 2000, 0}},
        {"data de desconto passada: so abatimento, ajuste no desconto", vt(500, 0, 0, 480, 0, 2, 10, credito - 1), so1,
         {50000, 48000, 0, 0, 2000, 0}},
        {"sem data de desconto: so abatimento, resto acrescimo", vt(500, 0, 0, 495, 0, 2, 10), so1,
         {50000, 49500, 500, 0, 1000, 0}},
        {"desconto em 2 ate a data do credito vale", vt(500, 0, 0, 480, 0, 2, 10, credito), descontoEm2,
         {50000, 48000, 0, 0, 1000, 1000}},
        {"desconto em 2 ate a vespera nao vale: ajuste no desconto 1", vt(500, 0, 0, 480, 0, 2, 10, credito - 1),
         descontoEm2, {50000, 48000, 0, 0, 2000, 0}},
        {"desconto fracionado arredondado ao centavo", vt(333.33, 0, 0, 326.66, 0, 2, 0, credito), so1,
         {33333, 32666, 0, 0, 667, 0}},
        {"ajuste de um centavo", vt(290.01, 0, 0, 300.01, 0), so1, {29001, 30001, 1000, 0, 0, 0}},
    };
    for (const auto& c : casos) {
        const Recebimento r = calculaRecebimento(c.t, c.p, credito);
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(r.bruto, c.r.bruto);
        EXPECT_EQ(r.liquido, c.r.liquido);
        EXPECT_EQ(r.acrescimo1, c.r.acrescimo1);
        EXPECT_EQ(r.acrescimo2, c.r.acrescimo2);
        EXPECT_EQ(r.desconto1, c.r.desconto1);
        EXPECT_EQ(r.desconto2, c.r.desconto2);
        // Holds for each row whatever the switches, because the adjustment closes the gap to the
        // net.
        EXPECT_EQ(r.bruto + r.acrescimo1 + r.acrescimo2 - r.desconto1 - r.desconto2, r.liquido);
    }
}

TEST(Recebimento, DialogoRecalculaPelaOpcaoESugere)
{
    // With false the net is what the user typed and the gross is derived: 45000 + 2000 = 47000.
    // With true it runs the other way: 47000 + 150 - 2000 = 45150.
    Recebimento r{50000, 48000, 0, 0, 2000, 0};
    r.liquido = 45000;
    atualizaValor(r, false);
    EXPECT_EQ(r.bruto, 47000);
    r.acrescimo2 = 150;
    atualizaValor(r, true);
    EXPECT_EQ(r.liquido, 45150);
    EXPECT_EQ(sugestao(50000, 45000).rotulo, u"Desconto Sugerido"_s);
    EXPECT_EQ(sugestao(50000, 45000).valor, 5000);
    EXPECT_EQ(sugestao(50000, 50001).rotulo, u"Acréscimo Sugerido"_s);
    EXPECT_EQ(sugestao(50000, 50000).rotulo, QString());
    // A zero first amount gives no suggestion, although the two amounts differ.
    EXPECT_EQ(sugestao(0, 100).rotulo, QString());
}
