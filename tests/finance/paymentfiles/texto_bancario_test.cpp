// The core's replacement table of accented characters is the framework's.

#include "finance/paymentfiles/TextoBancario.h"
#include "framework/Rotinas.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(TextoBancario, SameReplacementsAsTheFramework)
{
    QString todos;
    for (char16_t c = 1; c < 0xD800; ++c) todos += QChar(c);
    EXPECT_EQ(pagfor::SemAcentos(todos), fw::RemoveAcentos(todos));
    EXPECT_EQ(pagfor::SemAcentos(u"Conceição Ñandú"_s), u"Conceicao Nandu"_s);
}

}  // namespace
