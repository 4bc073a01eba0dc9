/*
 * Amounts of money are turned into Portuguese words, and the tests compare the full sentence. The
 * input is a Currency built from cents; reais and centavos are spelled separately and joined by
 * "e", and a part that is zero is left out unless the whole amount is zero.
 */
#include "rtl/Extenso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using rtl::Currency;
using rtl::ValorPorExtenso;

TEST(Extenso, TableOfAmounts)
{
    struct Caso {
        int64_t centavos;
        const char* texto;
    };
    // "de" appears when the reais end in whole millions: 1000000 gives "um milhão de reais", but
    // 1001000 gives "um milhão e mil reais". "e" precedes a last group that is below 100 or a
    // round hundred: "mil e cem", yet "mil duzentos e trinta e quatro".
    const Caso casos[] = {
        {0, "zero reais"},
        {1, "um centavo"},
        {45, "quarenta e cinco centavos"},
        {100, "um real"},
        {101, "um real e um centavo"},
        {200, "dois reais"},
        {1450, "quatorze reais e cinquenta centavos"},
        {10000, "cem reais"},
        {10100, "cento e um reais"},
        {23467, "duzentos e trinta e quatro reais e sessenta e sete centavos"},
        {100000, "mil reais"},
        {100100, "mil e um reais"},
        {110000, "mil e cem reais"},
        {123456, "mil duzentos e trinta e quatro reais e cinquenta e seis centavos"},
        {1000000, "dez mil reais"},
        {10000000000, "cem milhões de reais"},
        {100000000, "um milhão de reais"},
        {100000001, "um milhão de reais e um centavo"},
        {100100000, "um milhão e mil reais"},
        {250000000, "dois milhões e quinhentos mil reais"},
        {123456789, "um milhão duzentos e trinta e quatro mil quinhentos e sessenta e sete reais e oitenta e nove centavos"},
        {999999999999, "nove bilhões novecentos e noventa e nove milhões novecentos e noventa e nove mil novecentos e noventa e nove reais e noventa e nove centavos"},
        {-1500, "menos quinze reais"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValorPorExtenso(Currency::fromCents(c.centavos)), QString::fromUtf8(c.texto)) << c.centavos;
}

TEST(Extenso, RoundsToCentsAndUsesTheConfiguredUnits)
{
    // Half a cent rounds up to one cent before the words are chosen.
    EXPECT_EQ(ValorPorExtenso(Currency::fromDouble(0.005)), u"um centavo"_s);
    rtl::UnidadesExtenso dolar{u"dólar"_s, u"dólares"_s, u"cent"_s, u"cents"_s};
    EXPECT_EQ(ValorPorExtenso(Currency::fromCents(102), dolar), QString::fromUtf8("um dólar e dois cents"));
}
