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
    // Plain text comes back as it is; quotes still become blanks, wherever they stand.
    const std::pair<QString, QString> casos[] = {
        {u"RUA DAS FLORES 120"_s, u"RUA DAS FLORES 120"_s},
        {QString(), QString()},
        {u"D'AVILA"_s, u"D AVILA"_s},
        {u"\"X\""_s, u" X "_s},
        {u"ABC\u00E7"_s, u"ABCc"_s},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(rtl::SemAcentos(texto), esperado) << texto.toStdString();
}

}  // namespace
