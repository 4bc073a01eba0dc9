// CPF and CNPJ check components of the host's password dialog (their
// check digits are the core's, tested there).

#include "contract/CheckCGC.h"
#include "contract/CheckCPF.h"

#include <gtest/gtest.h>

namespace {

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
