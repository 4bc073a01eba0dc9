// Field formatting of the remittance files and the position-checked record
// builder.

#include "finance/paymentfiles/FieldFormat.h"
#include "finance/paymentfiles/Registro.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using namespace pagfor;

TEST(FieldFormat, FillersNeverCutAndTextRules)
{
    struct Caso {
        QString obtido;
        const char* esperado;
    };
    const Caso casos[] = {
        {CompletaZerosEsquerda("7", 2), "07"},
        {CompletaZerosEsquerda("123", 2), "123"},
        {CompletaEspacosDireita("AB", 4), "AB  "},
        {CompletaEspacosDireita("ABCDE", 4), "ABCDE"},
        {ApenasAlfanumericos(u"Ação-1/b Z"_s), "Ao1bZ"},
        {SomenteDigitos("529.982.247-25"), "52998224725"},
        // A name: cut, a-z upper-cased, filled, then accents replaced; the
        // small accented letter ends up small.
        {CampoNome(u"São João"_s, 6), "SaO JO"},
        {CampoNome(u"Ab"_s, 4), "AB  "},
        // Cleaned first: all capitals.
        {CampoNomeLimpo(u"São João"_s, 6), "SAO JO"},
        {CampoNome(u"Über"_s, 5), "ÜBER "},
        {TipoPessoa("F"), "1"},
        {TipoPessoa("J"), "2"},
        {TipoPessoa(""), "2"},
    };
    for (const Caso& c : casos) EXPECT_EQ(c.obtido.toStdString(), c.esperado);
}

// The share of a tax payment in the gross revenue, in hundredths of a
// percent: rounded to the nearest, halves to even; no revenue, no share.
TEST(FieldFormat, PercentualReceitaRoundsHalfToEvenAndRefusesNoRevenue)
{
    struct Caso {
        double valor;
        double receita;
        const char* esperado;   // nullptr: a conversion error
    };
    const Caso casos[] = {
        {1.0, 3.0, "0003333"},       // 3333.33 down
        {2.0, 3.0, "0006667"},       // 6666.67 up
        {5.0, 20000.0, "0000002"},   // 2.5 to the even 2, not up to 3
        {1500.0, 0.0, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado ? c.esperado : "no revenue");
        const auto valor = rtl::Currency::fromDouble(c.valor);
        const auto receita = rtl::Currency::fromDouble(c.receita);
        if (c.esperado)
            EXPECT_EQ(PercentualReceita(valor, receita).toStdString(), c.esperado);
        else
            EXPECT_THROW(PercentualReceita(valor, receita), rtl::EConvertError);
    }
}

TEST(FieldFormat, AmountsDatesAndTimes)
{
    struct Caso {
        QString obtido;
        const char* esperado;
    };
    const Caso casos[] = {
        {ValorCentavos(rtl::Currency::fromDouble(48250.75), 15), "000000004825075"},
        {ValorCentavos(rtl::Currency::fromDouble(0.125), 5), "00013"},    // half away from zero
        {ValorCentavos(rtl::Currency::fromDouble(1.005), 5), "00101"},    // not through binary rounding
        {ValorCentavos(rtl::Currency::fromDouble(-0.125), 5), "-00013"},
        {ValorCentavos(rtl::Currency::fromDouble(12345678.9), 10), "1234567890"},
        {ValorCentavos(rtl::Currency::fromDouble(123456789.0), 10), "12345678900"},
        {DataDDMMAAAA(rtl::EncodeDate(2025, 3, 7)), "07032025"},
        {HoraHHNNSS(rtl::EncodeDateTime(2024, 12, 3, 9, 5, 1, 0)), "090501"},
    };
    for (const Caso& c : casos) EXPECT_EQ(c.obtido.toStdString(), c.esperado);
}

// Dates and times are written from their parts: the same text as the
// masks, also at the ends of the calendar and where milliseconds round up.
TEST(FieldFormat, DatesAndTimesAsTheirMasks)
{
    const rtl::TDateTime valores[] = {
        0,                                                   // no date: 30/12/1899
        -1.25,
        rtl::EncodeDate(1, 1, 1),
        rtl::EncodeDate(999, 5, 9),
        rtl::EncodeDateTime(9999, 12, 31, 23, 59, 59, 999),
        rtl::EncodeDateTime(2025, 3, 17, 23, 59, 59, 999) + 0.4 / 86400000.0,
        rtl::EncodeDateTime(2025, 3, 17, 23, 59, 59, 999) + 0.6 / 86400000.0,   // rounds to the next day
        rtl::EncodeDateTime(2024, 2, 29, 0, 0, 0, 0),
    };
    for (const rtl::TDateTime v : valores) {
        EXPECT_EQ(DataDDMMAAAA(v), rtl::FormatDateTime(u"ddmmyyyy"_s, v)) << v;
        EXPECT_EQ(HoraHHNNSS(v), rtl::FormatDateTime(u"hhnnss"_s, v)) << v;
    }
}

TEST(FieldFormat, DueDateFactorStartsAgainAt1000)
{
    const rtl::TDateTime reinicio = rtl::EncodeDate(2025, 2, 22);
    const std::pair<rtl::TDateTime, int> casos[] = {
        {rtl::EncodeDate(1997, 10, 7), 0},
        {rtl::EncodeDate(2000, 7, 3), 1000},
        {rtl::EncodeDate(2025, 2, 21), 9999},
        {reinicio, 1000},
        {rtl::EncodeDate(2025, 3, 10), 1016},
        {reinicio + 8999, 9999},
        {reinicio + 9000, 1000},
        {rtl::EncodeDateTime(2025, 2, 22, 23, 59, 0, 0), 1000},
    };
    for (const auto& [data, fator] : casos) EXPECT_EQ(FatorVencimento(data), fator) << data;
}

TEST(FieldFormat, BarCodeCheckDigit)
{
    const std::pair<const char*, int> casos[] = {
        {"00193373700000001000500940144816060680935031", 3},   // a published sample
        {"  00193373700000001000500940144816060680935031 ", 3},
        {"104900000000000870112468013579246801357924680", 3},   // only the first 44 count
        {"10490100000000870102468013579246801357924680", 1},    // remainder 0
        {"1049", 6},                                            // short: zeros on the right
        {"1A49", 6},                                            // a non-digit counts as 0
    };
    for (const auto& [codigo, digito] : casos) EXPECT_EQ(DigitoCodigoBarras(QString::fromLatin1(codigo)), digito) << codigo;

    EXPECT_EQ(CodigoBarrasCalculado("104", rtl::EncodeDate(2025, 2, 22), rtl::Currency::fromDouble(870.11),
                                    "2468013579246801357924680")
                  .toStdString(),
              "10498100000000870112468013579246801357924680");
    EXPECT_EQ(CodigoBarrasInformado("341", "5", "1016", rtl::Currency::fromDouble(1500), "1090000012345671234567000")
                  .toStdString(),
              "34195101600001500001090000012345671234567000");
    EXPECT_EQ(CodigoBarrasInformado("341", "", "1016", rtl::Currency::fromDouble(1500), "abc").size(), 43);
}

TEST(Registro, EachFieldStartsWhereTheLayoutSays)
{
    Registro r(20);
    r.at(1).num("12", 3).at(4).alfa("AB", 5).at(9).valor(rtl::Currency::fromDouble(1.5), 5).at(14).brancos(7);
    EXPECT_EQ(r.texto().toStdString(), "012AB   00150       ");

    // A value longer than its field is written whole: the record grows,
    // and the next field still starts where the layout says.
    Registro longo(10);
    longo.at(1).num("123456", 5).at(6).lit("X").at(7).zeros(4);
    EXPECT_EQ(longo.texto().toStdString(), "123456X0000");

    // A slip in a layout is an error, not a shifted record.
    Registro errado(10);
    errado.at(1).num("1", 3);
    EXPECT_THROW(errado.at(5), ErroLeiaute);
    Registro curto(10);
    curto.at(1).num("1", 3);
    EXPECT_THROW(curto.texto(), ErroLeiaute);
    Registro semPosicao(10);
    EXPECT_THROW(semPosicao.num("1", 3), ErroLeiaute);
}


// Each field gives what its formatting function gives, whatever the value:
// short, long, cut inside a pair of surrogates, with signs and accents.
TEST(Registro, FieldsWriteWhatTheirFormattingGives)
{
    const QString valores[] = {
        QString(), "7", "12", "0042", "ab-1/2.3", "123456789012345", "Çé ã", " x ",
        QString::fromUcs4(U"1\U0001F6002\U0001F600345"), QString::fromUcs4(U"\U0001F600\U0001F600\U0001F600"),
    };
    using Campo = Registro& (Registro::*)(const QString&, int);
    struct Caso { Campo campo; QString (*formata)(const QString&, int); };
    const Caso casos[] = {
        {&Registro::num, [](const QString& v, int n) { return CompletaZerosEsquerda(v, n); }},
        {&Registro::numPrim, [](const QString& v, int n) { return CompletaZerosEsquerda(Primeiros(v, n), n); }},
        {&Registro::digitos,
         [](const QString& v, int n) { return CompletaZerosEsquerda(Primeiros(SomenteDigitos(v), n), n); }},
        {&Registro::alfa, [](const QString& v, int n) { return CompletaEspacosDireita(v, n); }},
        {&Registro::alfaPrim, [](const QString& v, int n) { return CompletaEspacosDireita(Primeiros(v, n), n); }},
    };
    for (const Caso& c : casos)
        for (const QString& v : valores)
            for (int n : {1, 2, 3, 5, 20}) {
                Registro r(n + 2);
                (r.at(1).lit("<").at(2).*c.campo)(v, n).at(n + 2).lit(">");
                EXPECT_EQ(r.texto(), u'<' + c.formata(v, n) + u'>') << v.toStdString() << " " << n;
            }
    for (double v : {0.0, 1.5, -1.5, 0.004, -0.005, 12345678.9, -98765432109.87})
        for (int n : {1, 5, 15}) {
            Registro r(n + 2);
            r.at(1).lit("<").at(2).valor(rtl::Currency::fromDouble(v), n).at(n + 2).lit(">");
            EXPECT_EQ(r.texto(), u'<' + ValorCentavos(rtl::Currency::fromDouble(v), n) + u'>') << v << " " << n;
        }
}

}  // namespace
