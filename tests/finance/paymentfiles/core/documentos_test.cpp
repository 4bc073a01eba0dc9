// Check digits of CPF and CNPJ.

#include "finance/paymentfiles/Documentos.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* texto;
    bool valido;
};

TEST(Documentos, CpfValido)
{
    const Caso casos[] = {
        {"", true},                  // no digit at all
        {" .- ", true},
        {"529.982.247-25", true},
        {"52998224725", true},
        {" 529 982 247 25 ", true},
        {"529.982.247-24", false},   // second digit wrong
        {"529.982.247-15", false},   // first digit wrong
        {"00000000000", true},       // repeated digits are not refused
        {"11111111111", true},
        {"5299822472", false},       // 10 digits
        {"529982247250", false},     // 12 digits
        {"529.982.247/25", false},   // a slash is not allowed in a CPF
        {"529.982.247-2X", false},
    };
    for (const Caso& c : casos) EXPECT_EQ(pagfor::CpfValido(QString::fromUtf8(c.texto)), c.valido) << c.texto;
}

TEST(Documentos, CnpjValido)
{
    const Caso casos[] = {
        {"", true},
        {" ./- ", true},
        {"11.222.333/0001-81", true},
        {"11222333000181", true},
        {"00.394.460/0058-87", true},
        {"11.222.333/0001-80", false},
        {"11.222.333/0001-71", false},
        {"00000000000000", true},
        {"1122233300018", false},      // 13 digits
        {"112223330001811", false},    // 15 digits
        {"11.222.333/0001-8A", false},
        {"11,222,333/0001-81", false},
    };
    for (const Caso& c : casos) EXPECT_EQ(pagfor::CnpjValido(QString::fromUtf8(c.texto)), c.valido) << c.texto;
}

}  // namespace
