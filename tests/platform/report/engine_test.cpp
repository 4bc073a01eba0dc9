// The layout model and the page engine: positions, page widths, the page
// frame, stretching and splitting bands, groups and totals, and PDF output
// read back with pdftotext.
#include "report_fixture.h"

#include "report/Pipeline.h"
#include "rtl/Exception.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

using namespace report;

namespace {

// Text commands of a page whose text is `text`.
std::vector<const DrawCommand*> find(const Page& page, const QString& text)
{
    // The match is on the whole text, not on a part of it. The pointers lead into page.commands
    // and are good only while the document lives and that list is unchanged.
    std::vector<const DrawCommand*> out;
    for (const DrawCommand& c : page.commands)
        if (c.type == DrawCommand::Type::Text && c.text == text) out.push_back(&c);
    return out;
}

// The first match in page order; it does not check that the text is unique. A missing text throws,
// which GoogleTest reports as a failure of the test, so callers can use the result without a null
// check. The reference belongs to doc.
const DrawCommand& one(const Document& doc, const QString& text)
{
    for (const Page& p : doc.pages)
        if (auto f = find(p, text); !f.empty()) return *f.front();
    throw std::runtime_error("text not on any page: " + text.toStdString());
}

// The first page carrying the text, or 0 when there is none. Absolute page numbers start at 1, so
// 0 fails any comparison with a real page.
int pageOf(const Document& doc, const QString& text)
{
    for (const Page& p : doc.pages)
        if (!find(p, text).empty()) return p.absoluteNumber;
    return 0;
}

}  // namespace

TEST(ReportLayout, AddPrintablePlacesEachToTheRightOfTheRightmost)
{
    struct Case {
        std::vector<double> widths;
        std::vector<double> lefts;
    };
    // The first column starts at 1 and later ones 10 pixels after the right edge so far: 1 + 100 +
    // 10 = 111, then 111 + 50 + 10 = 171; with widths of 64, 1 + 64 + 10 = 75.
    const Case cases[] = {
        {{100}, {1}},
        {{100, 50, 200}, {1, 111, 171}},
        {{64, 64}, {1, 75}},
    };
    for (const Case& c : cases) {
        Report r;
        Band& b = r.Detail();
        EXPECT_EQ(b.RightEdge(), 0);
        for (size_t i = 0; i < c.widths.size(); ++i) {
            auto& t = b.AddPrintable<DBText>();
            // Left is fixed when the component is added, while the width set next counts for the
            // following one. Setting widths after all the columns were added would place them
            // differently.
            EXPECT_EQ(t.Left, c.lefts[i]) << "column " << i;
            t.Width = c.widths[i];
        }
    }
    // Placed where it stands with Add; AddPrintable then counts it.
    Report r;
    auto& free = r.Detail().Add<Label>();
    free.Left = 300;
    free.Width = 20;
    // 300 + 20 + the gap of 10.
    EXPECT_EQ(r.Detail().AddPrintable<Label>().Left, 330);
}

TEST(ReportLayout, BandWidthFollowsPaperOrientationAndTenMillimetreMargins)
{
    struct Case {
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        double widthMm;
    };
    // Paper width less 10 mm on each side: 210 - 20, 297 - 20 and 215.9 - 20.
    const Case cases[] = {
        {QPageSize::A4, QPageLayout::Portrait, 190},
        {QPageSize::A4, QPageLayout::Landscape, 277},
        {QPageSize::Letter, QPageLayout::Portrait, 195.9},
    };
    for (const Case& c : cases) {
        Report r;
        r.Page.paper = c.paper;
        r.Page.orientation = c.orientation;
        EXPECT_NEAR(r.Detail().Width(), mmToPx(c.widthMm), 0.5) << int(c.paper) << " " << int(c.orientation);
    }
    // Turning an A4 page adds the 328 pixels a listing moves its footer by.
    Report r;
    const double portrait = r.Detail().Width();
    r.Page.orientation = QPageLayout::Landscape;
    // The sides of A4 differ by 87 mm, about 328.8 pixels at 96 to the inch, which is why a
    // tolerance of 1 is needed.
    EXPECT_NEAR(r.Detail().Width() - portrait, 328, 1);

    // A listing can tell when its columns overflow the band and whether turning helps.
    Report listing;
    Band& detail = listing.Detail();
    // The columns start at 1, 211, 421 and 631, so the right edge is 831: beyond the 718 pixels or
    // so of the upright page, within the 1047 of the turned one.
    for (int i = 0; i < 4; ++i) detail.AddPrintable<DBText>().Width = 200;
    EXPECT_GT(detail.RightEdge(), detail.Width());
    // Turning the page changes the band's width at once and leaves the columns where they were
    // placed.
    listing.Page.orientation = QPageLayout::Landscape;
    EXPECT_LE(detail.RightEdge(), detail.Width());
}

TEST(ReportPdf, ListingOfThreePagesReadsBackWithHeaderFooterAndPageNumbers)
{
    QTemporaryDir dir;
    // 35 times 17 characters plus the 9 of the end marker make 604. The marker shows whether the
    // memo was printed to its end.
    const QString memo = QString(u"observação longa "_s).repeated(35) + u"FIMDOMEMO"_s;
    ASSERT_GE(memo.size(), 600);
    Listing l(120, 5, memo);
    l.report.Device = DeviceType::PDFFile;
    l.report.TextFileName = dir.filePath(u"lista.pdf"_s);
    l.report.Print();
    // The footer says how many pages there are, which is known only at the end, yet the report
    // must be generated just once.
    EXPECT_EQ(l.report.generationCount(), 1);
    // Hidden files are listed as well, so that a temporary file left beside the PDF would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"lista.pdf"_s});

    const QStringList pages = pdfPages(l.report.TextFileName);
    // Must stop the test on a mismatch, as the loop below indexes three pages.
    ASSERT_EQ(pages.size(), 3);
    const QRegularExpression issued(u"Emissão: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"_s);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(pages[i].contains(u"Listagem de Clientes"_s));
        EXPECT_TRUE(pages[i].contains(u"Código"_s));
        EXPECT_TRUE(pages[i].contains(u"ZORPA - Sistemas Corporativos"_s));
        EXPECT_TRUE(pages[i].contains(issued));
        EXPECT_TRUE(pages[i].contains(u"Página: %1"_s.arg(i + 1)));
        EXPECT_TRUE(pages[i].contains(u"de 3"_s));
    }
    EXPECT_TRUE(pages[0].contains(u"Cliente 001"_s));
    EXPECT_TRUE(pages[0].contains(u"1.234,50"_s));
    EXPECT_TRUE(pages[0].contains(u"FIMDOMEMO"_s));
    EXPECT_TRUE(pages[2].contains(u"Cliente 120"_s));
    EXPECT_TRUE(pages[2].contains(u"120.234,50"_s));
}

TEST(ReportPdf, AFailedWriteRaisesAndLeavesNoFile)
{
    QTemporaryDir dir;
    Listing l(3);
    l.report.Device = DeviceType::PDFFile;
    // The directories in this path do not exist, so the file cannot be created.
    l.report.TextFileName = dir.filePath(u"nao/existe/lista.pdf"_s);
    EXPECT_THROW(l.report.Print(), rtl::EInOutError);
    EXPECT_FALSE(QFile::exists(l.report.TextFileName));
    // A missing name is the report's own error, where an unwritable path is an I/O error.
    l.report.TextFileName.clear();
    EXPECT_THROW(l.report.Print(), EReportError);
}

TEST(ReportEngine, StretchingMemoGrowsItsBandAndRightAlignedValuesKeepTheirEdge)
{
    const QString memo = QString(u"palavra "_s).repeated(75);   // 600 characters
    // Eight records, with the memo in the fifth and the others left empty. That makes the step
    // from 4 to 5 an ordinary row and the step from 5 to 6 a stretched one.
    Listing l(8, 5, memo);
    const auto doc = l.report.Generate();
    ASSERT_EQ(doc->pageCount(), 1);

    const double row4 = one(*doc, u"Cliente 004"_s).rect.top();
    const double row5 = one(*doc, u"Cliente 005"_s).rect.top();
    const double row6 = one(*doc, u"Cliente 006"_s).rect.top();
    EXPECT_DOUBLE_EQ(row5 - row4, 17);   // an empty memo keeps the band's height
    // Each wrapped line is a text command of its own. Lines break between words, so every line of
    // this memo starts with the same word and can be recognised by it.
    int memoLines = 0;
    double memoBottom = 0;
    for (const DrawCommand& c : doc->pages[0].commands)
        if (c.type == DrawCommand::Type::Text && c.text.startsWith(u"palavra"_s)) {
            ++memoLines;
            memoBottom = std::max(memoBottom, c.rect.bottom());
            // Command rectangles are in page coordinates while Left and Width belong to the band,
            // so the 10 mm page margin is added.
            EXPECT_LE(c.rect.right(), l.memo->Left + l.memo->Width + mmToPx(10) + 0.01);
        }
    EXPECT_GT(memoLines, 5);
    EXPECT_DOUBLE_EQ(row6, memoBottom);   // the next record starts below the memo

    // Right-aligned columns share their right edge whatever the text's length.
    const DrawCommand& id1 = one(*doc, u"1"_s);
    const DrawCommand& id8 = one(*doc, u"8"_s);
    EXPECT_EQ(id1.alignment, TextAlignment::Right);
    EXPECT_DOUBLE_EQ(id1.rect.right(), id8.rect.right());
}

TEST(ReportEngine, ABandTallerThanAPageGoesOnOverThePagesWithoutLosingALine)
{
    QStringList words;
    // Numbered words, w0000 to w0899, so that one lost, repeated or out of order can be told from
    // the rest.
    for (int i = 0; i < 900; ++i) words << u"w%1"_s.arg(i, 4, 10, QLatin1Char('0'));
    Listing l(3, 2, words.join(u' '));
    const auto doc = l.report.Generate();
    ASSERT_GE(doc->pageCount(), 2);
    QStringList seen;
    for (const Page& p : doc->pages) {
        // Where the body must end: the page height less the 10 mm bottom margin and the 30 pixels
        // of the footer.
        const double footerTop = p.sizePx().height() - mmToPx(10) - 30;
        // A command holds a whole wrapped line; it is split back into words, and a blank at its
        // end is dropped.
        for (const QString& t : p.texts())
            if (t.startsWith(u'w')) seen << t.split(u' ', Qt::SkipEmptyParts);
        for (const DrawCommand& c : p.commands)
            if (c.type == DrawCommand::Type::Text && c.text.startsWith(u'w')) {
                EXPECT_LE(c.rect.bottom(), footerTop + 0.01);
            }
    }
    // Comparing the lists in full checks for loss, repetition and order across the page breaks at
    // once.
    EXPECT_EQ(seen, words);
    // The record after the tall one follows where the memo ends, on the last page.
    EXPECT_EQ(pageOf(*doc, u"Cliente 003"_s), doc->pageCount());
}

TEST(ReportEngine, PageFrameOptionsAndEmptyData)
{
    struct Case {
        int rows;
        bool firstPageHeader, lastPageFooter, printIfEmpty;
        int pages;
        std::vector<int> headerPages, footerPages;
    };
    // The second case drops the header from page 1 and the footer from page 3. Without records
    // there is still one page with its frame, unless PrintIfEmpty is off, which gives a document
    // of no pages at all.
    const Case cases[] = {
        {120, true, true, true, 3, {1, 2, 3}, {1, 2, 3}},
        {120, false, false, true, 3, {2, 3}, {1, 2}},
        {0, true, true, true, 1, {1}, {1}},
        {0, true, true, false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        Listing l(c.rows);
        l.report.FirstPageHeader = c.firstPageHeader;
        l.report.LastPageFooter = c.lastPageFooter;
        l.report.PrintIfEmpty = c.printIfEmpty;
        const auto doc = l.report.Generate();
        ASSERT_EQ(doc->pageCount(), c.pages);
        std::vector<int> headers, footers;
        for (const Page& p : doc->pages) {
            if (!find(p, u"Listagem de Clientes"_s).empty()) headers.push_back(p.absoluteNumber);
            // find compares whole texts, so the blank in front belongs here, though a contains()
            // check on the PDF text can do without it.
            if (!find(p, u" ZORPA - Sistemas Corporativos"_s).empty()) footers.push_back(p.absoluteNumber);
            // The column header repeats on every page.
            EXPECT_EQ(find(p, u"Código"_s).size(), 1u);
        }
        EXPECT_EQ(headers, c.headerPages);
        EXPECT_EQ(footers, c.footerPages);
    }
}

TEST(ReportEngine, GroupsTotalsEventsAndPageNumbersRestartingPerGroup)
{
    db::MemDataSet data;
    data.FieldDefs().Add(u"GRUPO"_s, db::FieldType::String, 10);
    data.FieldDefs().Add(u"VALOR"_s, db::FieldType::Float);
    data.CreateDataSet();
    const struct { const char* grupo; double valor; } rows[] = {{"A", 1.5}, {"A", 2}, {"B", 10}, {"C", 3}, {"C", 4}};
    for (const auto& r : rows) {
        data.Append();
        data.FieldByName(u"GRUPO"_s).setAsString(QString::fromUtf8(r.grupo));
        data.FieldByName(u"VALOR"_s).setAsFloat(r.valor);
        data.Post();
    }
    data.Last();   // the position is given back after printing

    Report r;
    r.SetDataSet(&data);
    Band& footer = r.PageFooter();
    auto& pageNo = footer.Add<SystemData>();
    pageNo.Text = u"Pag.: "_s;
    // NewPage puts the three groups on three pages, and ResetPageNumber makes each of them page 1
    // again.
    Group& g = r.AddGroup(u"GRUPO"_s);
    g.NewPage = true;
    g.ResetPageNumber = true;
    auto& name = g.Header().Add<DBText>();
    name.DataField = u"GRUPO"_s;
    // In a group footer the sum starts afresh with each group: 3.50, 10.00 and 7.00. The same
    // component in the summary runs over the whole report and gives 20.50.
    auto& sum = g.Footer().Add<DBCalc>();
    sum.DataField = u"VALOR"_s;
    sum.DisplayFormat = u"#,0.00"_s;
    auto& total = r.Summary().Add<DBCalc>();
    total.DataField = u"VALOR"_s;
    total.DisplayFormat = u"#,0.00"_s;
    total.Left = 100;
    auto& count = r.Summary().Add<DBCalc>();
    count.Function = CalcFunction::Count;
    count.Left = 200;
    auto& value = r.Detail().Add<DBText>();
    value.DataField = u"VALOR"_s;
    // A detail event hides values above 5.
    r.Detail().BeforePrint = [&](Band&) { value.Visible = data.FieldByName(u"VALOR"_s).AsFloat() <= 5; };
    int headersPrinted = 0;
    g.Header().AfterPrint = [&](Band&) { ++headersPrinted; };

    const auto doc = r.Generate();
    ASSERT_EQ(doc->pageCount(), 3);
    // B's only value is 10, which the detail event hides, but it still enters the group's sum and
    // the total. Values without a DisplayFormat print with just the decimals they have, as in 1,5
    // and 2.
    const QStringList expected[] = {
        {"A", "1,5", "2", "3,50", "Pag.: 1"},
        {"B", "10,00", "Pag.: 1"},
        {"C", "3", "4", "7,00", "20,50", "5", "Pag.: 1"},
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(doc->pages[size_t(i)].texts(), expected[i]) << i;
    EXPECT_EQ(headersPrinted, 3);
    // The five records were read through from the first, and the data set is back on the fifth,
    // where Last() had left it.
    EXPECT_EQ(data.RecNo(), 5);
}

TEST(ReportEngine, PicturesFitTheirBoxFromAFileOrABlobField)
{
    QImage square(20, 20, QImage::Format_RGB32);
    square.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    square.save(&buffer, "PNG");

    db::MemDataSet data;
    data.FieldDefs().Add(u"LOGOTIPO"_s, db::FieldType::Blob);
    data.CreateDataSet();
    data.Append();
    data.FieldByName(u"LOGOTIPO"_s).setAsBytes(png);
    data.Post();

    struct Case {
        bool fromField, stretch, keepAspect, center;
        QRectF expected;   // in the band, box (10, 5, 100 x 50)
    };
    // Stretched in proportion, the 20 x 20 picture grows by the smaller of 100 / 20 and 50 / 20,
    // that is 2.5, to 50 x 50; centred, it starts at 10 + (100 - 50) / 2 = 35. Unstretched it
    // stays 20 x 20, centred at 10 + (100 - 20) / 2 = 50 and 5 + (50 - 20) / 2 = 20.
    const Case cases[] = {
        {false, true, true, false, QRectF(10, 5, 50, 50)},
        {false, true, true, true, QRectF(35, 5, 50, 50)},
        {false, true, false, false, QRectF(10, 5, 100, 50)},
        {true, false, true, false, QRectF(10, 5, 20, 20)},
        {true, false, true, true, QRectF(50, 20, 20, 20)},
    };
    for (const Case& c : cases) {
        Report r;
        // Without margins, page coordinates equal band coordinates and the expected boxes can be
        // compared directly.
        r.Page.leftMargin = r.Page.topMargin = 0;
        r.SetDataSet(&data);
        auto& img = r.Detail().Add<Image>();
        img.Left = 10;
        img.Top = 5;
        img.Width = 100;
        img.Height = 50;
        // One source per case: the PNG bytes in the record, or the QImage already in memory. The
        // data set is bound either way, and its single record prints the detail band once.
        if (c.fromField)
            img.DataField = u"LOGOTIPO"_s;
        else
            img.Picture = square;
        img.Stretch = c.stretch;
        img.MaintainAspectRatio = c.keepAspect;
        img.Center = c.center;
        const auto doc = r.Generate();
        std::vector<QRectF> images;
        for (const DrawCommand& d : doc->pages[0].commands)
            if (d.type == DrawCommand::Type::Image) images.push_back(d.rect);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0], c.expected) << c.fromField << c.stretch << c.keepAspect << c.center;
    }
}

namespace {

// Records "G<group>-<n>" in groups of the sizes given.
void grupos(db::MemDataSet& data, std::initializer_list<int> tamanhos)
{
    // Defines the fields and creates the data set, so data has to be a fresh one.
    data.FieldDefs().Add(u"GRUPO"_s, db::FieldType::Integer);
    data.FieldDefs().Add(u"NOME"_s, db::FieldType::String, 20);
    data.FieldDefs().Add(u"VALOR"_s, db::FieldType::Float);
    data.CreateDataSet();
    int g = 0;
    for (int n : tamanhos) {
        ++g;
        for (int i = 1; i <= n; ++i) {
            data.Append();
            data.FieldByName(u"GRUPO"_s).setAsInteger(g);
            data.FieldByName(u"NOME"_s).setAsString(u"G%1-%2"_s.arg(g).arg(i));
            // With 1 in each record, a sum of VALOR is also the number of records it covered,
            // which reveals one counted twice or left out.
            data.FieldByName(u"VALOR"_s).setAsFloat(1);
            data.Post();
        }
    }
    // Leaves the data set on its first record, the position the reports are expected to give back.
    data.First();
}

}  // namespace

TEST(ReportEngine, KeptTogetherGroupsStartOnTheNextPageUnlessTallerThanAPage)
{
    // A4 at 10 mm margins holds 1047 px; 40 px lines under a 30 px footer: 25 lines a page.
    db::MemDataSet data;
    grupos(data, {10, 10, 10, 40, 2});
    Report r;
    r.SetDataSet(&data);
    r.PageFooter().Height = 30;
    auto& pagina = r.PageFooter().Add<SystemData>();
    pagina.Text = u"Pag.: "_s;
    Group& g = r.AddGroup(u"GRUPO"_s);
    // A group that does not fit in the rest of the page is taken back and printed again from its
    // start on the next one. The counts below check that text, totals and footers of the abandoned
    // attempt are gone.
    g.KeepTogether = true;
    g.Header().Height = 40;
    auto& soma = g.Footer().Add<DBCalc>();
    soma.DataField = u"VALOR"_s;
    soma.DisplayFormat = u"'Soma '0"_s;
    g.Footer().Height = 40;
    r.Detail().Height = 40;
    r.Detail().Add<DBText>().DataField = u"NOME"_s;
    auto& total = r.Summary().Add<DBCalc>();
    total.DataField = u"VALOR"_s;
    total.DisplayFormat = u"'Total '0"_s;
    int cabecalhos = 0;
    // Counts the printings of the header, including those that are later taken back, so it can
    // exceed the number of groups.
    g.Header().AfterPrint = [&](Band&) { ++cabecalhos; };

    const auto doc = r.Generate();
    // Groups 1 and 2 (12 lines each) share page 1; group 3 would cross: page 2;
    // group 4 (42 lines) cannot fit anywhere and runs on from the top of page 3.
    EXPECT_EQ(pageOf(*doc, u"G1-1"_s), 1);
    EXPECT_EQ(pageOf(*doc, u"G2-10"_s), 1);
    EXPECT_EQ(pageOf(*doc, u"G3-1"_s), 2);
    EXPECT_EQ(pageOf(*doc, u"G3-10"_s), 2);
    EXPECT_EQ(pageOf(*doc, u"G4-1"_s), 3);
    // Page 3 takes the header and 24 records. The other 16 and the group footer use 17 lines of
    // page 4, and group 5 adds its 4, which still fits in 25.
    EXPECT_EQ(pageOf(*doc, u"G4-40"_s), 4);
    EXPECT_EQ(pageOf(*doc, u"G5-1"_s), 4);
    EXPECT_EQ(doc->pageCount(), 4);
    int g3 = 0;
    for (const Page& p : doc->pages) {
        EXPECT_EQ(p.texts().count(u"Pag.: %1"_s.arg(p.pageNumber)), 1) << "one footer a page, page " << p.pageNumber;
        g3 += int(p.texts().count(u"G3-1"_s));
    }
    EXPECT_EQ(g3, 1) << "what was given back leaves nothing behind";
    // 10 + 10 + 10 + 40 + 2 records of value 1.
    EXPECT_EQ(one(*doc, u"Total 72"_s).text, "Total 72") << "nothing counted twice";
    EXPECT_EQ(pageOf(*doc, u"Soma 40"_s), 4);
    // Five groups and two repeats. AfterPrint also ran for the attempts that were taken back, so a
    // handler with side effects must allow for being called again.
    EXPECT_EQ(cabecalhos, 7) << "groups 3 and 4 printed again from their start";
    EXPECT_EQ(data.RecNo(), 1);
}

TEST(ReportEngine, AHiddenSubReportTakesNoRoomInItsBand)
{
    db::MemDataSet mestre, itens;
    grupos(mestre, {1, 1});
    // The items are named like the masters, so "G1-1" stands for the first master and for the
    // first item. The master's comes first among the page's commands, which is why one() finds it.
    grupos(itens, {2});
    Report r;
    r.SetDataSet(&mestre);
    Band& d = r.Detail();
    d.Height = 60;
    auto& nome = d.Add<DBText>();
    nome.DataField = u"NOME"_s;
    auto& sub = d.Add<SubReport>();
    // The box covers 20 to 50 of the 60 pixel band, and the label below starts exactly where it
    // ends.
    sub.Top = 20;
    sub.Height = 30;
    sub.SetDataSet(&itens);
    sub.Detail().Height = 16;
    auto& item = sub.Detail().Add<DBText>();
    item.DataField = u"NOME"_s;
    auto& fim = d.Add<Label>();
    fim.Caption = u"fim"_s;
    fim.Top = 50;
    // The first record shows its items, the second hides them.
    d.BeforePrint = [&](Band&) { sub.Visible = mestre.FieldByName(u"GRUPO"_s).AsInteger() == 1; };

    const auto doc = r.Generate();
    const Page& p = doc->pages.front();
    const double topo = one(*doc, u"G1-1"_s).rect.top();
    // The band closes up over the box: "fim" right under its line, the items after the band.
    EXPECT_DOUBLE_EQ(find(p, u"fim"_s).at(0)->rect.top() - topo, 20);
    // 60 pixels less the 30 of the box. The box closes up for the first record too, whose
    // sub-report is visible, because its items print below the band.
    const double fimBanda1 = topo + 30;
    ASSERT_EQ(find(p, u"G1-1"_s).size(), 2u) << "the master's and the first item's";
    EXPECT_DOUBLE_EQ(find(p, u"G1-1"_s).at(1)->rect.top(), fimBanda1);
    EXPECT_DOUBLE_EQ(one(*doc, u"G1-2"_s).rect.top(), fimBanda1 + 16);
    // The second master follows the two item lines; its own band is 30 px high.
    const double topo2 = one(*doc, u"G2-1"_s).rect.top();
    EXPECT_DOUBLE_EQ(topo2, fimBanda1 + 2 * 16);
    // The hidden sub-report gives its band the same shape as the visible one: the label is again
    // 20 below the name.
    EXPECT_DOUBLE_EQ(find(p, u"fim"_s).at(1)->rect.top(), topo2 + 20);
    EXPECT_EQ(p.texts().count(u"G1-2"_s), 1) << "the hidden sub-report printed nothing";
}
