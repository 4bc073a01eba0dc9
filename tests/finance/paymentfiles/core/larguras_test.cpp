// Widths by the characters the file gets, and counters that must fit their
// fields.

#include "finance/paymentfiles/FieldFormat.h"
#include "finance/paymentfiles/Registro.h"
#include "rtl/Encoding.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Widths are counted in code points because a character outside the BMP takes two UTF-16 units but
// becomes a single "?" in Windows-1252. Counting units would leave the record one byte short.
TEST(FieldFormat, WidthsCountCodePoints)
{
    const QString emoji = QString::fromUtf8("Boi \xF0\x9F\x90\x82 Gordo");   // one character, two UTF-16 units
    EXPECT_EQ(pagfor::Caracteres(emoji), 11);
    EXPECT_EQ(pagfor::Primeiros(emoji, 5), QString::fromUtf8("Boi \xF0\x9F\x90\x82"));
    EXPECT_EQ(pagfor::Primeiros(emoji, 4), u"Boi "_s);
    // The text has 12 UTF-16 units but 11 characters, so one blank must still be added to reach 12
    // bytes.
    EXPECT_EQ(rtl::toCp1252(pagfor::CompletaEspacosDireita(emoji, 12)), QByteArray("Boi ? Gordo "));
    EXPECT_EQ(pagfor::CompletaZerosEsquerda(QString::fromUtf8("\xF0\x9F\x90\x82"), 3), QString::fromUtf8("00\xF0\x9F\x90\x82"));
    pagfor::Registro r(20);
    r.at(1).nome(emoji, 20);
    EXPECT_EQ(rtl::toCp1252(r.texto()), QByteArray("BOI ? GORDO         "));
}

TEST(Registro, CounterThatDoesNotFitRaises)
{
    pagfor::Registro r(11);
    r.at(1).contador(99999, 5);
    // 100000 needs six digits in a field of five. Unlike num, which lets the record grow, contador
    // raises.
    EXPECT_THROW(r.at(6).contador(100000, 5), pagfor::EstouroContador);
    EXPECT_EQ(pagfor::Registro(6).at(1).contador(7, 6).texto(), u"000007"_s);
}

}  // namespace
