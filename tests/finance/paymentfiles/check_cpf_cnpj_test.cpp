// CPF and CNPJ check components of the host's password dialog (their
// check digits are the core's, tested there).

#include "contract/CheckCGC.h"
#include "contract/CheckCPF.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(CheckCPF, AssigningTheSameTextDoesNotCheckAgain)
{
    TCheckCPF cpf(nullptr);
    EXPECT_TRUE(cpf.Valid);                   // as the dialog stores it
    cpf.SetNumero(u"123"_s);
    EXPECT_FALSE(cpf.Valid);
    cpf.Valid = true;                          // whatever set it, the same text changes nothing
    cpf.SetNumero(u"123"_s);
    EXPECT_TRUE(cpf.Valid);
    cpf.SetNumero(u"529.982.247-25"_s);
    EXPECT_TRUE(cpf.Valid);
    cpf.SetNumero(u"529.982.247-26"_s);
    EXPECT_FALSE(cpf.Valid);
    EXPECT_EQ(cpf.Numero(), u"529.982.247-26"_s);

    TCheckCGC cnpj(nullptr);
    cnpj.SetNumero(u"11.222.333/0001-80"_s);
    EXPECT_FALSE(cnpj.Valid);
    cnpj.SetNumero(u"11.222.333/0001-81"_s);
    EXPECT_TRUE(cnpj.Valid);
}

}  // namespace
