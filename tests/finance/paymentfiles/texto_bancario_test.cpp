// The core's replacement table of accented characters is the framework's.

#include "finance/paymentfiles/TextoBancario.h"
#include "framework/Rotinas.h"

#include <gtest/gtest.h>

namespace {

TEST(TextoBancario, SameReplacementsAsTheFramework)
{
    QString todos;
    for (char16_t c = 1; c < 0xD800; ++c) todos += QChar(c);
    EXPECT_EQ(pagfor::SemAcentos(todos), fw::RemoveAcentos(todos));
    EXPECT_EQ(pagfor::SemAcentos(QStringLiteral("Conceição Ñandú")), QStringLiteral("Conceicao Nandu"));
}

}  // namespace
