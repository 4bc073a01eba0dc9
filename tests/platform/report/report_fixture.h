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

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The text of each page of a PDF file, as pdftotext lays it out.
inline QStringList pdfPages(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << file.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Clients "Cliente 001".. with a value and an observation; `memoRow` (1-based)
// gets `memoText` as its observation.
struct Listing {
    db::MemDataSet data;
    report::Report report;
    report::DBMemo* memo = nullptr;

    explicit Listing(int rows, int memoRow = 0, const QString& memoText = {})
    {
        data.FieldDefs().Add(QStringLiteral("ID"), db::FieldType::Integer);
        data.FieldDefs().Add(QStringLiteral("NOME"), db::FieldType::String, 40);
        data.FieldDefs().Add(QStringLiteral("VALOR"), db::FieldType::Float);
        data.FieldDefs().Add(QStringLiteral("OBS"), db::FieldType::Memo);
        data.CreateDataSet();
        for (int i = 1; i <= rows; ++i) {
            data.Append();
            data.FieldByName(QStringLiteral("ID")).setAsInteger(i);
            data.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0')));
            data.FieldByName(QStringLiteral("VALOR")).setAsFloat(1000 * i + 234.5);
            if (i == memoRow) data.FieldByName(QStringLiteral("OBS")).setAsString(memoText);
            data.Post();
        }
        data.First();

        using namespace report;
        report.Title = QStringLiteral("Listagem de Clientes");
        report.SetDataSet(&data);

        Band& header = report.PageHeader();
        header.Height = 40;
        auto& title = header.Add<Label>();
        title.Caption = QStringLiteral("Listagem de Clientes");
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
            if (QLatin1String(c.field) == QLatin1String("VALOR")) t.DisplayFormat = QStringLiteral("#,0.00");
        }
        memo = &detail.AddPrintable<DBMemo>();
        memo->DataField = QStringLiteral("OBS");
        memo->Width = 250;
        memo->Stretch = true;

        Band& footer = report.PageFooter();
        footer.Height = 30;
        auto& company = footer.Add<Label>();
        company.Caption = QStringLiteral(" ZORPA - Sistemas Corporativos");
        company.Top = 8;
        company.Width = 250;
        auto& issued = footer.Add<SystemData>();
        issued.Data = SystemDataKind::DateTime;
        issued.Text = QStringLiteral("Emissão: ");
        issued.Left = 280;
        issued.Top = 8;
        issued.Width = 200;
        auto& page = footer.Add<SystemData>();
        page.Data = SystemDataKind::PageNumber;
        page.Text = QStringLiteral("Página: ");
        page.Left = footer.Width() - 200;
        page.Top = 8;
        page.Width = 120;
        page.Alignment = TextAlignment::Right;
        auto& count = footer.Add<SystemData>();
        count.Data = SystemDataKind::PageCount;
        count.Text = QStringLiteral("de ");
        count.Left = footer.Width() - 70;
        count.Top = 8;
        count.Width = 70;
    }
};
