// The bank files and the framework replace accented characters by one table.

#include "rtl/Text.h"
#include "framework/Rotinas.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(TextoBancario, SameReplacementsAsTheFramework)
{
    QString todos;
    for (char16_t c = 1; c < 0xD800; ++c) todos += QChar(c);
    EXPECT_EQ(rtl::SemAcentos(todos), fw::RemoveAcentos(todos));
    EXPECT_EQ(rtl::SemAcentos(u"Conceição Ñandú"_s), u"Conceicao Nandu"_s);
}

}  // namespace
