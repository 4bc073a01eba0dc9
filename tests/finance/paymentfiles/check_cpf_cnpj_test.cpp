// CPF and CNPJ check components of the host's password dialog.

#include "contract/CheckCGC.h"
#include "contract/CheckCPF.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* texto;
    bool valido;
};

TEST(CheckCPF, ValidaCPF)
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
    for (const Caso& c : casos) EXPECT_EQ(TCheckCPF::ValidaCPF(QString::fromUtf8(c.texto)), c.valido) << c.texto;
}

TEST(CheckCGC, ValidaCGC)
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
    for (const Caso& c : casos) EXPECT_EQ(TCheckCGC::ValidaCGC(QString::fromUtf8(c.texto)), c.valido) << c.texto;
}

TEST(CheckCPF, AssigningTheSameTextDoesNotCheckAgain)
{
    TCheckCPF cpf(nullptr);
    EXPECT_TRUE(cpf.Valid);                   // as the dialog stores it
    cpf.SetNumero(QStringLiteral("123"));
    EXPECT_FALSE(cpf.Valid);
    cpf.Valid = true;                          // whatever set it, the same text changes nothing
    cpf.SetNumero(QStringLiteral("123"));
    EXPECT_TRUE(cpf.Valid);
    cpf.SetNumero(QStringLiteral("529.982.247-25"));
    EXPECT_TRUE(cpf.Valid);
    cpf.SetNumero(QStringLiteral("529.982.247-26"));
    EXPECT_FALSE(cpf.Valid);
    EXPECT_EQ(cpf.Numero(), QStringLiteral("529.982.247-26"));

    TCheckCGC cnpj(nullptr);
    cnpj.SetNumero(QStringLiteral("11.222.333/0001-80"));
    EXPECT_FALSE(cnpj.Valid);
    cnpj.SetNumero(QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(cnpj.Valid);
}

}  // namespace
