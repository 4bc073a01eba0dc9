// The reading side of fixed-width records: a field by its first and last
// position, checked against the record's width.

#include "finance/paymentfiles/core/LeituraRegistro.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

TEST(LeituraRegistro, CampoPelaPosicaoDoManual)
{
    const pagfor::RegistroLido r("0011234 5  ABC", 20);
    EXPECT_EQ(r.campo(1, 3), u"001"_s);
    EXPECT_EQ(r.campo(8, 9), u" 5"_s);
    EXPECT_EQ(r.aparado(8, 14), u"5  ABC"_s);
    // A line shorter than its layout reads what it has, then nothing.
    EXPECT_EQ(r.campo(13, 18), u"BC"_s);
    EXPECT_EQ(r.campo(16, 20), QString());
    // A field the layout cannot hold is a fault of the column map.
    EXPECT_THROW(r.campo(19, 21), std::logic_error);
    EXPECT_THROW(r.campo(0, 2), std::logic_error);
    EXPECT_THROW(r.campo(5, 4), std::logic_error);
    // Windows-1252.
    EXPECT_EQ(pagfor::RegistroLido("S\xC3O PAULO", 10).campo(1, 9), u"SÃO PAULO"_s);
    // Trimmed of blanks and control characters at both ends only.
    const pagfor::RegistroLido t(QByteArray("  \x80 1\0 2\t \0", 12), 14);
    EXPECT_EQ(t.aparado(1, 12), u"€ 1\u0000 2"_s);
    EXPECT_EQ(t.aparado(10, 12), QString());
    EXPECT_TRUE(t.aparado(13, 14).isEmpty());
    EXPECT_THROW((void)t.aparado(13, 15), std::logic_error);
}

TEST(LeituraRegistro, CampoPeloNome)
{
    const pagfor::RegistroLido r("0010000 ", 240);
    EXPECT_EQ(r.campo(pagfor::CampoRegistro{"BANCO", 1, 3}), u"001"_s);
    EXPECT_EQ(r.aparado(pagfor::CampoRegistro{"TIPO", 8, 8}), QString());
    try {
        (void)r.campo(pagfor::CampoRegistro{"RESERVADO", 230, 241});
        ADD_FAILURE() << "campo fora do registro aceito";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "campo RESERVADO (230-241) fora do registro de 240 posições");
    }
}

}  // namespace
