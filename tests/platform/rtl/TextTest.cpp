/*
 * String helpers, the Windows-1252 converter and StringList are compared with fixed tables.
 * Positions in strings count from 1, while StringList indexes count from 0. The plain case
 * functions change ASCII letters and leave accented ones alone; their Ansi counterparts convert
 * both. StringList is one list of items seen in several ways: as lines, as name=value pairs and as
 * delimited text.
 */
#include "rtl/Encoding.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace rtl;

TEST(Text, TrimCaseAndPositions)
{
    EXPECT_EQ(Trim(u"\t\r\n a b \x01"_s), "a b");
    EXPECT_EQ(TrimLeft(u"  a "_s), "a ");
    EXPECT_EQ(TrimRight(u"  a \n"_s), "  a");
    EXPECT_EQ(Trim(u"\u00A0a\u00A0"_s), u"\u00A0a\u00A0"_s);  // only <= ' '

    // ç and ã stay lower case here, so the result is mixed; callers that need Ç must use
    // AnsiUpperCase.
    EXPECT_EQ(UpperCase(u"ação"_s), u"AçãO"_s);
    EXPECT_EQ(UpperCase(u"RUA ÇA, nº 5b"_s), u"RUA ÇA, Nº 5B"_s);
    EXPECT_EQ(UpperCase(u"JÁ EM MAIÚSCULAS"_s), u"JÁ EM MAIÚSCULAS"_s);
    EXPECT_EQ(LowerCase(u"AÇÃO"_s), u"aÇÃo"_s);
    EXPECT_EQ(AnsiUpperCase(u"ação"_s), u"AÇÃO"_s);
    EXPECT_EQ(AnsiLowerCase(u"AÇÃO"_s), u"ação"_s);

    struct Case { int index, count; const char* out; };
    // A start below 1 is moved to 1 without shortening the count, so (-5, 2) still gives two
    // characters. A count past the end is cut.
    const Case copies[] = {{1, 3, "abc"}, {3, 10, "cdef"}, {0, 2, "ab"}, {-5, 2, "ab"}, {7, 1, ""}, {2, 0, ""}, {2, -1, ""}};
    for (const Case& c : copies)
        EXPECT_EQ(Copy("abcdef", c.index, c.count), c.out) << c.index << "," << c.count;

    EXPECT_EQ(Pos("cd", "abcdcd"), 3);
    // The search starts at the fourth character, but the result is still counted from the start of
    // the text.
    EXPECT_EQ(Pos("cd", "abcdcd", 4), 5);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(StringOfChar(u'*', 3), "***");
    EXPECT_EQ(StringOfChar(u'*', -1), "");
    EXPECT_EQ(QuotedStr("D'Ávila"), u"'D''Ávila'"_s);
    EXPECT_TRUE(SameText("Abc", "aBC"));
    EXPECT_FALSE(SameText(u"ção"_s, u"ÇÃO"_s));
    EXPECT_TRUE(AnsiSameText(u"ção"_s, u"ÇÃO"_s));
}

TEST(Text, StringReplace)
{
    EXPECT_EQ(StringReplace("a-b-c", "-", "+", 0), "a+b-c");
    EXPECT_EQ(StringReplace("a-b-c", "-", "+", rfReplaceAll), "a+b+c");
    EXPECT_EQ(StringReplace("xAbxab", "ab", "_", rfReplaceAll), "xAbx_");
    EXPECT_EQ(StringReplace("xAbxab", "ab", "_", rfReplaceAll | rfIgnoreCase), "x_x_");
    // Inserted text is not searched again; otherwise replacing "a" by "aa" would never end.
    EXPECT_EQ(StringReplace("aaa", "a", "aa", rfReplaceAll), "aaaaaa");
    // An empty pattern matches nothing and leaves the text as it is.
    EXPECT_EQ(StringReplace("abc", "", "x", rfReplaceAll), "abc");
}

TEST(Encoding, Cp1252Table)
{
    struct Case { QString text; QByteArray bytes; };
    // Codes 80 to 9F are where Windows-1252 departs from Latin-1, so they need a table. "A\xA0"
    // and "B" are separate literals because B is a hex digit and would join the escape. In the
    // last case the first high surrogate is alone and the other two form a pair: two marks, not
    // three.
    const Case cases[] = {
        {u"€"_s, "\x80"},
        {u"—"_s, "\x97"},
        {u"ç"_s, "\xE7"},
        {u"ã"_s, "\xE3"},
        {u"É"_s, "\xC9"},
        {u"ŒœŠšŽžŸ"_s, "\x8C\x9C\x8A\x9A\x8E\x9E\x9F"},
        {u"“”‘’•…"_s, "\x93\x94\x91\x92\x95\x85"},
        {u"A\u00A0B"_s, "A\xA0" "B"},
        {u"ő"_s, "?"},              // no code in 1252
        {u"Ω"_s, "?"},
        {QString::fromUcs4(U"\U0001F600"), "?"},  // one character, one '?'
        {QString::fromUcs4(U"a\U0001F600b\U0001F600"), "a?b?"},
        // A surrogate without its pair is one '?', wherever it stands.
        {QString(QChar(0xD83D)), "?"},
        {QString(QChar(0xDE00)) + u'x', "?x"},
        {u'x' + QString(QChar(0xD83D)) + u'y', "x?y"},
        {QString(QChar(0xDE00)) + QChar(0xD83D), "??"},
        {QString(QChar(0xD83D)) + QChar(0xD83D) + QChar(0xDE00), "??"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toCp1252(c.text), c.bytes) << c.text.toStdString();
    // Every byte decodes and encodes back to itself.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
    EXPECT_EQ(fromCp1252("\x80\xE7"), u"€ç"_s);
    // A null string still produces its own empty line, and the last line is terminated too.
    EXPECT_EQ(toCp1252Lines({u"ação"_s, QString()}), QByteArray("a\xE7\xE3o\r\n\r\n"));
}

TEST(StringList, TextLinesAndValues)
{
    StringList sl;
    // CRLF, LF and a lone CR each end a line, and the break at the end adds no empty item.
    sl.setText("a\r\nb\nc\rd\r\n");
    EXPECT_EQ(sl.toQStringList(), QStringList({"a", "b", "c", "d"}));
    sl.setText("a\r\n\r\nb");
    EXPECT_EQ(sl.toQStringList(), QStringList({"a", "", "b"}));
    EXPECT_EQ(sl.Text(), "a\r\n\r\nb\r\n");
    sl.setText("");
    EXPECT_EQ(sl.Count(), 0);

    // The value starts after the first equals sign, so "PASSWORD=a=b" yields "a=b".
    StringList params{"SERVER NAME=orcl", "User Name=zorpa", "PASSWORD=a=b", "plain"};
    EXPECT_EQ(params.Values("server name"), "orcl");
    EXPECT_EQ(params.Values("PASSWORD"), "a=b");
    EXPECT_EQ(params.Values("missing"), "");
    EXPECT_EQ(params.IndexOfName("USER NAME"), 1);
    EXPECT_EQ(params.Names(1), "User Name");
    EXPECT_EQ(params.Names(3), "");
    EXPECT_EQ(params.ValueFromIndex(2), "a=b");
    // The name is found without regard to case, and the whole item is rewritten with the caller's
    // spelling.
    params.setValue("user name", "outro");
    EXPECT_EQ(params[1], "user name=outro");
    params.setValue("LANGUAGE", "1");
    EXPECT_EQ(params[4], "LANGUAGE=1");
    // Setting an empty value deletes the item instead of storing "LANGUAGE=".
    params.setValue("LANGUAGE", "");
    EXPECT_EQ(params.IndexOfName("LANGUAGE"), -1);
    EXPECT_EQ(params.IndexOf("PLAIN"), 3);
    EXPECT_EQ(params.IndexOf("none"), -1);
}

TEST(StringList, IndexErrors)
{
    StringList sl{"a"};
    // Inserting at Count() is allowed and appends; anything beyond it raises.
    sl.Insert(1, "b");
    sl.Insert(0, "z");
    EXPECT_EQ(sl.toQStringList(), QStringList({"z", "a", "b"}));
    sl.Delete(0);
    EXPECT_EQ(sl.Add("c"), 2);
    EXPECT_THROW(sl[3], EListError);
    EXPECT_THROW(sl.Delete(-1), EListError);
    EXPECT_THROW(sl.Insert(5, "x"), EListError);
}

TEST(StringList, CommaText)
{
    StringList sl{"CODIGO", "NOME desc", "a\"b", "", "x,y"};
    EXPECT_EQ(sl.CommaText(), "CODIGO,\"NOME desc\",\"a\"\"b\",,\"x,y\"");

    struct Case { const char* text; QStringList items; };
    // A trailing comma stands for one more, empty item. A quoted empty text is one empty item,
    // whereas an empty text is an empty list.
    const Case cases[] = {
        {"CODIGO,\"NOME desc\"", {"CODIGO", "NOME desc"}},
        {"a b,c", {"a", "b", "c"}},           // blanks separate unquoted items
        {" a , b ", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"\"a\"\"b\",c", {"a\"b", "c"}},
        {"\"\"", {""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        sl.setCommaText(QString::fromUtf8(c.text));
        EXPECT_EQ(sl.toQStringList(), c.items) << c.text;
    }
    StringList one{""};
    // Quotes are needed here so that a list with one empty item does not read back as an empty
    // list.
    EXPECT_EQ(one.CommaText(), "\"\"");

    StringList strict;
    strict.delimiter = u';';
    // In strict mode the delimiter alone separates items, so the blank stays inside "a b" and
    // needs no quotes on output.
    strict.strictDelimiter = true;
    strict.setDelimitedText("a b;c");
    EXPECT_EQ(strict.toQStringList(), QStringList({"a b", "c"}));
    EXPECT_EQ(strict.DelimitedText(), "a b;c");
}
