// The rules' shared emptiness tests: two meanings of "nothing or zero" that
// callers rely on, and the entity activity check.

#include "BaseDemo.h"
#include "trade/exportorder/regras/Comum.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ov::consulta;

namespace {

const rtl::Variant N = rtl::Variant::null();

}  // namespace

TEST(ComumTest, NothingOrZeroInItsTwoMeanings)
{
    struct Caso {
        rtl::Variant v;
        bool vazioOuZero;
        int nuloOuZero;   // 1 true, 0 false, -1 raises
    };
    const Caso casos[] = {
        {N, true, 1},
        {rtl::Variant(), true, 1},
        {rtl::Variant(0), true, 1},
        {rtl::Variant(0.0), true, 1},
        {rtl::Variant(u"0"_s), true, 1},
        {rtl::Variant(u"0,00"_s), true, 1},
        {rtl::Variant(0.001), false, 0},
        {rtl::Variant(-1), false, 0},
        {rtl::Variant(u"12"_s), false, 0},
        // blank text is nothing to the lenient test, not a number to the strict one
        {rtl::Variant(u"  "_s), true, -1},
        {rtl::Variant(u""_s), true, -1},
        // text that is not a number is a value to the lenient test
        {rtl::Variant(u"abc"_s), false, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.v.toString().toStdString());
        EXPECT_EQ(vazioOuZero(c.v), c.vazioOuZero);
        if (c.nuloOuZero < 0)
            EXPECT_THROW(nuloOuZero(c.v), std::exception);
        else
            EXPECT_EQ(nuloOuZero(c.v), c.nuloOuZero == 1);
    }
    EXPECT_EQ(numero(rtl::Variant(u" "_s)), 0.0);
    EXPECT_EQ(numero(rtl::Variant(u"1,5"_s)), 1.5);
    EXPECT_TRUE(nuloSeVazio(rtl::Variant()).isNull());
    EXPECT_EQ(texto(N), QString());
}

class ComumBaseTest : public BaseDemoTest {};

TEST_F(ComumBaseTest, StatementsByNameAndTheEntityCheck)
{
    EXPECT_THROW(primeiro(base, u"NaoExiste"_s, {}), std::exception);
    EXPECT_TRUE(linha(base, u"Container.NomeArmazem"_s, {B("id", -1)}).empty());
    EXPECT_TRUE(primeiro(base, u"Container.NomeArmazem"_s, {B("id", -1)}).isNull());
    // No code (null, blank or 0): nothing to check.
    for (const rtl::Variant& c : {N, rtl::Variant(u" "_s), rtl::Variant(0)})
        EXPECT_TRUE(ChecaEntidadeAtiva(base, u"Container.EntidadeFornecedor"_s, u"Container.EntidadeAtiva"_s, c, u"inativo"_s)
                        .isEmpty());
    // A supplier that does not exist has no entity: refused.
    EXPECT_EQ(ChecaEntidadeAtiva(base, u"Container.EntidadeFornecedor"_s, u"Container.EntidadeAtiva"_s, rtl::Variant(987654),
                                 u"inativo"_s),
              u"inativo"_s);
}
