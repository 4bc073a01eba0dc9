// The spreadsheet writer: a real xlsx file read back from its parts
// (unzip -p) and parsed for sheet names, cell types, values and widths.
#include "report_fixture.h"

#include "report/Workbook.h"
#include "rtl/DateTime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>

using namespace Qt::StringLiterals;

using namespace report;

namespace {

// Reads one entry of the zip, which is what an xlsx file is. When unzip fails the result is empty,
// and the XML loops below then stop without finding anything, so the recorded failure is the one
// to look at first.
QByteArray part(const QString& file, const QString& name)
{
    QProcess p;
    p.start(u"unzip"_s, {u"-p"_s, file, name});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "unzip failed on " << file.toStdString() << " " << name.toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

QStringList sheetNames(const QString& file)
{
    QStringList names;
    QXmlStreamReader x(part(file, u"xl/workbook.xml"_s));
    // atEnd also turns true after a parse error, so broken or empty XML ends the loop.
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("sheet")) names << x.attributes().value("name").toString();
    }
    return names;
}

struct Cell {
    QString type;    // "s" shared string, "n" number
    QString value;   // the string, or the number's text
    // Index into the workbook's cell formats. A cell without the attribute reads as 0, the default
    // format.
    int style = 0;
};

// Cells by reference ("A1") of the n-th sheet (1-based), and the column widths.
std::map<QString, Cell> cells(const QString& file, int sheet, std::map<int, double>* widths = nullptr)
{
    // Cells do not hold their text but a zero-based position in this table, which the sheets
    // share. Collecting each "t" element in order keeps the positions right as long as an entry
    // has just one; rich text splits an entry over several and would shift those after it.
    QStringList strings;
    {
        QXmlStreamReader x(part(file, u"xl/sharedStrings.xml"_s));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("t")) strings << x.readElementText();
        }
    }
    std::map<QString, Cell> out;
    QXmlStreamReader x(part(file, u"xl/worksheets/sheet%1.xml"_s.arg(sheet)));
    QString ref;
    Cell cell;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        // The file counts columns from 1, the map from 0 as SetColumnWidth does. An element
        // covering a range of columns is recorded under its first one only.
        if (x.name() == QLatin1String("col") && widths) {
            const auto a = x.attributes();
            (*widths)[a.value("min").toInt() - 1] = a.value("width").toDouble();
        } else if (x.name() == QLatin1String("c")) {
            const auto a = x.attributes();
            ref = a.value("r").toString();
            // In this format a cell without a "t" attribute is a number.
            cell = Cell{a.hasAttribute("t") ? a.value("t").toString() : u"n"_s, {}, a.value("s").toInt()};
            // Stored before its value is seen, so a cell that has a format but no value still
            // shows up in the result, with an empty value.
            out[ref] = cell;
        } else if (x.name() == QLatin1String("v")) {
            QString v = x.readElementText();
            // A value of 3 becomes the fourth shared string. An index outside the table gives an
            // empty string rather than a crash.
            if (out[ref].type == QLatin1String("s")) v = strings.value(v.toInt());
            out[ref].value = v;
        }
    }
    return out;
}

}  // namespace

TEST(Spreadsheet, TypedCellsOnNamedSheetsReadBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"planilha.xlsx"_s);
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Leaves 15 bytes on disk, so the size check before Save can tell an untouched file from one
    // already truncated or replaced.
    old.write("an earlier file");
    old.close();

    const rtl::TDateTime when = rtl::EncodeDateTime(2024, 3, 15, 14, 30, 0, 0);
    {
        Workbook book(file);
        Worksheet& s = book.AddSheet(u"Relatório"_s);
        book.AddSheet(u"Plan2"_s);
        s.WriteHeader(0, {u"Código"_s, u"Valor"_s, u"Data"_s, u"Nome"_s});
        // Rows and columns count from zero: (1, 0) is cell A2, under the header in row 1.
        s.WriteInteger(1, 0, 42);
        s.WriteNumber(1, 1, 12.5);
        s.WriteDateTime(1, 2, when);
        s.WriteText(1, 3, u"Ação"_s);
        s.WriteText(2, 3, QString());
        s.SetColumnWidth(3, 12.5);
        EXPECT_EQ(QFile(file).size(), 15);   // nothing written before Save
        book.Save();
        // Saving closes the book for writing; a later write raises instead of being lost.
        EXPECT_THROW(s.WriteText(3, 0, u"x"_s), ESpreadsheetError);
    }
    // The book is destroyed by now. Hidden files are listed too, so a temporary file left by the
    // writer would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"planilha.xlsx"_s});
    EXPECT_EQ(sheetNames(file), (QStringList{u"Relatório"_s, u"Plan2"_s}));

    std::map<int, double> widths;
    const auto c = cells(file, 1, &widths);
    struct Expect {
        const char* ref;
        const char* type;
        QString value;
        bool styled;
    };
    // A date is stored as a plain number and only its format makes it a date, hence C2 alone is
    // styled. 15/03/2024 14:30 is day 45366 plus 14.5/24, about 45366.6041666667.
    const Expect expected[] = {
        {"A1", "s", u"Código"_s, false},
        {"D1", "s", u"Nome"_s, false},
        {"A2", "n", u"42"_s, false},
        {"B2", "n", u"12.5"_s, false},
        {"C2", "n", QString::number(when, 'g', 15), true},
        {"D2", "s", u"Ação"_s, false},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.ref);
        ASSERT_TRUE(c.count(QLatin1String(e.ref)));
        const Cell& cell = c.at(QLatin1String(e.ref));
        EXPECT_EQ(cell.type, QLatin1String(e.type));
        // Numbers are compared by value, since the same number may be written with different
        // digits.
        if (cell.type == QLatin1String("n"))
            EXPECT_NEAR(cell.value.toDouble(), e.value.toDouble(), 1e-9);
        else
            EXPECT_EQ(cell.value, e.value);
        EXPECT_EQ(cell.style != 0, e.styled);
    }
    EXPECT_FALSE(c.count(u"D3"_s));   // an empty text is no cell, not an empty string
    EXPECT_NEAR(widths[3], 12.5 + 0.71, 0.1);   // Excel stores the width with its cell padding
    EXPECT_TRUE(part(file, u"xl/styles.xml"_s).contains("dd/mm/yyyy hh:mm:ss"));
    EXPECT_TRUE(cells(file, 2).empty());
}

TEST(Spreadsheet, ErrorsCarryTheLibraryMessageAndLeaveNoFile)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* message;
    };
    // The first name has 37 characters against a limit of 31. The last two clash with the sheet
    // added below, "relatório" because names that differ only in case count as equal.
    const Case badNames[] = {
        {"Uma planilha com nome comprido demais", "31"},
        {"A/B", "invalid character"},
        {"Relatório", "already in use"},
        {"relatório", "already in use"},
    };
    Workbook book(dir.filePath(u"x.xlsx"_s));
    book.AddSheet(u"Relatório"_s);
    for (const Case& c : badNames) {
        try {
            book.AddSheet(QString::fromUtf8(c.name));
            ADD_FAILURE() << c.name;
        } catch (const ESpreadsheetError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message), Qt::CaseInsensitive)) << e.message().toStdString();
        }
    }
    // A sheet has 1,048,576 rows, so the last valid zero-based index is 1048575 and this is the
    // first one past it.
    EXPECT_THROW(book.Sheet(0).WriteText(1048576, 0, u"x"_s), ESpreadsheetError);

    const QString missing = dir.filePath(u"nao/existe/x.xlsx"_s);
    // Naming a file in a folder that does not exist raises nothing yet. The path is first used by
    // Save, whose error must carry the file name.
    Workbook nowhere(missing);
    nowhere.AddSheet(u"Relatório"_s).WriteInteger(0, 0, 1);
    try {
        nowhere.Save();
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const ESpreadsheetError& e) {
        EXPECT_TRUE(e.message().contains(u"x.xlsx"_s)) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(missing));
}
