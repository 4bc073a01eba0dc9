/*
 * Builds a small report that tests can render, and turns a finished PDF back into text they can
 * compare. Listing's constructor fills its dataset first, then hangs bands and printables on its
 * report, which keeps the address of that dataset. pdfPages needs a file that is already written;
 * when the tool fails, it records a test failure and returns an empty list.
 */
#pragma once
// A listing of clients over an in-memory dataset, laid out the way the
// framework's listings are (title and line, silver column header, detail,
// footer with issue date and page number), and the readers that check output:
// pdftotext for PDF files.

#include "db/MemDataSet.h"
#include "report/Report.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

// GoogleTest finds this overload by argument-dependent lookup, as QString lives in the global
// namespace, and uses it to show strings as quoted text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The text of each page of a PDF file, as pdftotext lays it out.
inline QStringList pdfPages(const QString& file)
{
    QProcess p;
    // The final "-" sends the text to standard output instead of a file beside the PDF.
    p.start(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
    // waitForFinished is false both on a timeout and when the program could not start, so a
    // machine without pdftotext ends up here too.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << file.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    // pdftotext ends a page with a form feed, so two pages "A\fB\f" split into three pieces. Only
    // the last blank piece goes; a blank page before it still counts.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Clients "Cliente 001".. with a value and an observation; `memoRow` (1-based)
// gets `memoText` as its observation.
struct Listing {
    // Declared before the report, which points at it, so it is destroyed after the report. A
    // copied Listing would still refer to the original's dataset.
    db::MemDataSet data;
    report::Report report;
    report::DBMemo* memo = nullptr;

    // Rows count from 1, so the default memoRow of 0 matches none and leaves every observation
    // unset.
    explicit Listing(int rows, int memoRow = 0, const QString& memoText = {})
    {
        data.FieldDefs().Add(u"ID"_s, db::FieldType::Integer);
        data.FieldDefs().Add(u"NOME"_s, db::FieldType::String, 40);
        data.FieldDefs().Add(u"VALOR"_s, db::FieldType::Float);
        data.FieldDefs().Add(u"OBS"_s, db::FieldType::Memo);
        data.CreateDataSet();
        for (int i = 1; i <= rows; ++i) {
            data.Append();
            data.FieldByName(u"ID"_s).setAsInteger(i);
            // Pads to three digits: row 7 becomes "Cliente 007", row 1000 keeps its four.
            data.FieldByName(u"NOME"_s).setAsString(u"Cliente %1"_s.arg(i, 3, 10, QLatin1Char('0')));
            // Row 1 holds 1234.5 and row 2 holds 2234.5, enough to need both the thousands
            // separator and the padded second decimal.
            data.FieldByName(u"VALOR"_s).setAsFloat(1000 * i + 234.5);
            if (i == memoRow) data.FieldByName(u"OBS"_s).setAsString(memoText);
            data.Post();
        }
        data.First();

        using namespace report;
        report.Title = u"Listagem de Clientes"_s;
        report.SetDataSet(&data);

        Band& header = report.PageHeader();
        header.Height = 40;
        auto& title = header.Add<Label>();
        title.Caption = u"Listagem de Clientes"_s;
        title.Font.size = 14;
        title.Alignment = TextAlignment::Right;
        title.Width = header.Width();
        title.Height = 24;
        auto& line = header.Add<Shape>();
        line.Type = ShapeType::HorizontalLine;
        line.Top = 38;
        line.Height = 1;
        line.Width = header.Width();

        Band& columns = report.ColumnHeader();
        columns.Height = 20;
        columns.Color = QColor(192, 192, 192);
        Band& detail = report.Detail();
        detail.Height = 17;
        const struct { const char* caption; const char* field; double width; bool right; } cols[] = {
            {"Código", "ID", 60, true}, {"Nome", "NOME", 250, false}, {"Valor", "VALOR", 100, true}};
        for (const auto& c : cols) {
            auto& l = columns.AddPrintable<Label>();
            l.Caption = QString::fromUtf8(c.caption);
            l.Width = c.width;
            l.Font.bold = true;
            auto& t = detail.AddPrintable<DBText>();
            t.DataField = QString::fromUtf8(c.field);
            t.Width = c.width;
            t.Alignment = c.right ? TextAlignment::Right : TextAlignment::Left;
            // Wrapped because comparing two plain char pointers would compare addresses, not text.
            if (QLatin1String(c.field) == QLatin1String("VALOR")) t.DisplayFormat = u"#,0.00"_s;
        }
        memo = &detail.AddPrintable<DBMemo>();
        memo->DataField = u"OBS"_s;
        memo->Width = 250;
        memo->Stretch = true;

        Band& footer = report.PageFooter();
        footer.Height = 30;
        auto& company = footer.Add<Label>();
        company.Caption = u" ZORPA - Sistemas Corporativos"_s;
        company.Top = 8;
        company.Width = 250;
        auto& issued = footer.Add<SystemData>();
        issued.Data = SystemDataKind::DateTime;
        issued.Text = u"Emissão: "_s;
        issued.Left = 280;
        issued.Top = 8;
        issued.Width = 200;
        auto& page = footer.Add<SystemData>();
        page.Data = SystemDataKind::PageNumber;
        page.Text = u"Página: "_s;
        // Starts 200 before the right edge and is 120 wide, so it ends 80 before it. The page
        // count starts at 70, leaving a gap of 10 between "Página: 1" and "de 3".
        page.Left = footer.Width() - 200;
        page.Top = 8;
        page.Width = 120;
        page.Alignment = TextAlignment::Right;
        auto& count = footer.Add<SystemData>();
        count.Data = SystemDataKind::PageCount;
        count.Text = u"de "_s;
        count.Left = footer.Width() - 70;
        count.Top = 8;
        count.Width = 70;
    }
};
