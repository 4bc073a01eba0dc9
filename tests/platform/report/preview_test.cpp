// The preview: the navigation model (keys, zoom, scroll positions), the
// viewer widget over a real report, and printing through the printer seam.
#include "report_fixture.h"

#include "report/Testing.h"
#include "report/Viewer.h"

#include <QScrollBar>
#include <QWidget>

using namespace Qt::StringLiterals;

using namespace report;

namespace {

// Three A4 portrait pages in an 800 x 600 client at 100 %: the vertical range
// is the page's 1122 pixels + 2 x 30, so the bottom position is 582.
PreviewNavigator threePages()
{
    PreviewNavigator nav;
    // The client size is needed as well as the pages and the zoom, since together they decide how
    // far the view can scroll.
    nav.setClientSize(QSize(800, 600));
    const QSizeF a4(mmToPx(210), mmToPx(297));
    nav.setPages({a4, a4, a4});
    nav.setZoom(ZoomSetting::Percentage, 100);
    return nav;
}

}  // namespace

TEST(PreviewNavigation, KeysMoveThroughPagesAndScroll)
{
    const int bottom = threePages().vMax();
    // The table mixes this value with literal numbers such as 540 that were chosen for it, so
    // another range would make the cases meaningless.
    ASSERT_EQ(bottom, 582);
    const auto none = Qt::NoModifier;
    const auto ctrl = Qt::ControlModifier;
    const auto shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
    struct Case {
        const char* what;
        int page, v, h;
        int key;
        Qt::KeyboardModifiers mods;
        int expPage, expV, expH;
    };
    // An arrow key moves 8 pixels and PageDown 80. From 540 that would be 620, so it stops at 582
    // and stays on the page; only a press made at the very bottom turns it. Ctrl+End opens the
    // last page at its top, not its bottom. Sideways there are some 54 pixels of room (794 + 60 -
    // 800), enough for the step of 8.
    const Case cases[] = {
        {"PageDown inside a page scrolls ten increments", 1, 0, 0, Qt::Key_PageDown, none, 1, 80, 0},
        {"PageDown near the bottom stops there", 1, 540, 0, Qt::Key_PageDown, none, 1, bottom, 0},
        {"PageDown at the bottom: next page, top", 1, bottom, 0, Qt::Key_PageDown, none, 2, 0, 0},
        {"PageDown at the bottom of the last page", 3, bottom, 0, Qt::Key_PageDown, none, 3, bottom, 0},
        {"PageUp inside a page scrolls ten increments", 2, 100, 0, Qt::Key_PageUp, none, 2, 20, 0},
        {"PageUp at the top: previous page, bottom", 2, 0, 0, Qt::Key_PageUp, none, 1, bottom, 0},
        {"PageUp at the top of the first page", 1, 0, 0, Qt::Key_PageUp, none, 1, 0, 0},
        {"Ctrl+End: last page", 1, 200, 0, Qt::Key_End, ctrl, 3, 0, 0},
        {"Ctrl+Home: first page", 3, 200, 0, Qt::Key_Home, ctrl, 1, 0, 0},
        {"Shift+Ctrl+End only scrolls", 1, 0, 0, Qt::Key_End, shiftCtrl, 1, bottom, 0},
        {"Shift+Ctrl+Home only scrolls", 2, 300, 0, Qt::Key_Home, shiftCtrl, 2, 0, 0},
        {"End scrolls to the bottom", 2, 10, 0, Qt::Key_End, none, 2, bottom, 0},
        {"Home scrolls to the top", 2, 300, 0, Qt::Key_Home, none, 2, 0, 0},
        {"Down one increment", 1, 0, 0, Qt::Key_Down, none, 1, 8, 0},
        {"Up at the top stays", 1, 0, 0, Qt::Key_Up, none, 1, 0, 0},
        {"Right one increment", 1, 0, 0, Qt::Key_Right, none, 1, 0, 8},
        {"Left at the left edge stays", 1, 0, 0, Qt::Key_Left, none, 1, 0, 0},
        {"Other keys do nothing", 2, 40, 0, Qt::Key_A, none, 2, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewNavigator nav = threePages();
        // The page comes first because changing it scrolls back to the top and would undo the
        // positions.
        nav.gotoPage(c.page);
        nav.setVPosition(c.v);
        nav.setHPosition(c.h);
        // Makes sure the starting position was accepted and not clamped, or the key would be
        // tested from somewhere else.
        ASSERT_EQ(nav.vPosition(), c.v);
        nav.handleKey(c.key, c.mods);
        EXPECT_EQ(nav.pageNo(), c.expPage);
        EXPECT_EQ(nav.vPosition(), c.expV);
        EXPECT_EQ(nav.hPosition(), c.expH);
    }
}

TEST(PreviewNavigation, ZoomChoicesAndPageBox)
{
    struct Case {
        ZoomSetting setting;
        int percent;
        int expected;
    };
    const double pageW = mmToPx(210), pageH = mmToPx(297);
    // The two fitting modes leave 30 pixels free on each side and round to a whole percent: 740 /
    // 793.7 gives 93 and 540 / 1122.5 gives 48. They take no notice of the percentage passed
    // along.
    const Case cases[] = {
        {ZoomSetting::PageWidth, 0, int((800 - 60) / pageW * 100 + 0.5)},
        {ZoomSetting::WholePage, 0, int((600 - 60) / pageH * 100 + 0.5)},
        {ZoomSetting::Percentage, 100, 100},   // "Tamanho Normal"
        {ZoomSetting::Percentage, 10, 10},
        {ZoomSetting::Percentage, 25, 25},
        {ZoomSetting::Percentage, 150, 150},
    };
    for (const Case& c : cases) {
        PreviewNavigator nav = threePages();
        nav.setZoom(c.setting, c.percent);
        EXPECT_EQ(nav.zoomPercent(), c.expected) << int(c.setting) << " " << c.percent;
        // A page fitted to the width leaves nothing to scroll sideways: at 93 % it takes about 738
        // + 60 of the 800 pixels. The whole page must have no vertical range either.
        if (c.setting != ZoomSetting::Percentage) {
            EXPECT_EQ(nav.hMax(), 0);
        }
        if (c.setting == ZoomSetting::WholePage) {
            EXPECT_EQ(nav.vMax(), 0);
        }
    }

    PreviewNavigator nav = threePages();
    int pageChanges = 0, statusChanges = 0;
    // Set after threePages has done its work, so the counters see only the calls below.
    nav.onPageChange = [&] { ++pageChanges; };
    nav.onStatusChange = [&] { ++statusChanges; };
    // Somewhere other than the top, so that the jump to page 3 can be seen to reset it. Scrolling
    // itself raises neither event.
    nav.setVPosition(100);
    EXPECT_TRUE(nav.gotoPage(3));
    EXPECT_EQ(nav.vPosition(), 0);
    EXPECT_EQ(nav.statusText(), u"Página 3 de 3"_s);
    EXPECT_FALSE(nav.gotoPage(99));   // clamped to the last page, where it already is
    EXPECT_TRUE(nav.gotoPage(0));     // ... and to the first
    EXPECT_EQ(nav.pageNo(), 1);
    // The jumps to 3 and to 1 count; the one to 99 changed nothing and raised no event.
    EXPECT_EQ(pageChanges, 2);
    EXPECT_EQ(statusChanges, 2);
}

TEST(PreviewViewer, ShowsPagesMadeOncePerBindingAndPrintsThemThroughTheSeam)
{
    // Declared before the window, so the report is destroyed after the viewer that is bound to it.
    Listing l(120);
    // The test keeps its own pointers to the printer and the dialog, to set the answers and read
    // the jobs afterwards.
    auto printer = std::make_shared<report::testing::RecordingPrinter>();
    auto dialog = std::make_shared<report::testing::ScriptedPrintDialog>();
    l.report.setPrinter(printer);
    l.report.setPrintDialog(dialog);

    QWidget window;
    window.resize(900, 700);
    // Owned by the window, which deletes it as its parent.
    auto* viewer = new Viewer(&window, u"ppViewer1"_s);
    viewer->setGeometry(0, 0, 900, 700);
    int pageEvents = 0;
    viewer->OnPageChange = [&](vcl::Component*) { ++pageEvents; };
    viewer->SetReport(&l.report);
    // Binding a report generates nothing yet.
    EXPECT_FALSE(viewer->Generated());
    window.show();   // showing makes the pages
    EXPECT_TRUE(viewer->Generated());
    EXPECT_EQ(viewer->PageCount(), 3);
    EXPECT_EQ(viewer->AbsolutePageNo(), 1);
    EXPECT_EQ(viewer->Status(), u"Página 1 de 3"_s);

    viewer->EnsureGenerated();   // the page box's first entry
    viewer->NextPage();
    viewer->NavigateKey(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(viewer->AbsolutePageNo(), 3);
    viewer->GotoPage(2);
    viewer->SetZoomSetting(ZoomSetting::WholePage);
    // The whole page fits the window and has nothing to scroll. At 150 % it is taller than the
    // window, which gives PageDown room to move.
    viewer->SetZoomPercentage(150);
    EXPECT_EQ(viewer->ZoomPercentage(), 150);
    // The scroll bars follow the model.
    viewer->NavigateKey(Qt::Key_PageDown, Qt::NoModifier);
    EXPECT_EQ(viewer->verticalScrollBar()->value(), viewer->navigator().vPosition());
    EXPECT_GT(viewer->navigator().vPosition(), 0);
    // To page 2, to 3 and back to 2. Showing the report may raise the event as well, so this is a
    // lower bound.
    EXPECT_GE(pageEvents, 3);

    dialog->fromPage = 2;
    dialog->toPage = 3;
    EXPECT_TRUE(viewer->Print());
    EXPECT_EQ(l.report.generationCount(), 1);   // navigation and printing reuse the pages
    // Stops here if there is no job, since the lines below index into the list.
    ASSERT_EQ(printer->jobs.size(), 1u);
    EXPECT_EQ(dialog->lastMaxPage, 3);
    ASSERT_EQ(printer->jobs[0].pages.size(), 2u);
    // A page keeps the number it had in the report: the first sheet of the range 2 to 3 still says
    // 2.
    EXPECT_TRUE(printer->jobs[0].pages[0].texts().contains(u"Página: 2"_s));
    EXPECT_EQ(printer->jobs[0].title, u"Listagem de Clientes"_s);

    viewer->SetReport(&l.report);   // a new showing makes them again, once
    viewer->EnsureGenerated();
    viewer->EnsureGenerated();
    // Binding even the same report again drops the pages. The first EnsureGenerated makes them and
    // the second finds them ready.
    EXPECT_EQ(l.report.generationCount(), 2);
}

TEST(ReportDevices, PrinterDeviceAsksWhenToldAndPrintsTheChosenPages)
{
    struct Case {
        const char* what;
        bool showDialog, accept;
        int from, to;
        int dialogCalls;
        std::vector<int> printed;   // page numbers; empty: no job
    };
    // A range of 0 to 0 stands for all pages, and 2 to 2 for that page alone. Cancelling sends no
    // job and raises no error.
    const Case cases[] = {
        {"no dialog: every page", false, true, 0, 0, 0, {1, 2, 3}},
        {"dialog, all pages", true, true, 0, 0, 1, {1, 2, 3}},
        {"dialog, a range", true, true, 2, 2, 1, {2}},
        {"dialog cancelled", true, false, 0, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Listing l(120);
        // New for each case, so that the calls and jobs counted belong to that case.
        auto printer = std::make_shared<report::testing::RecordingPrinter>();
        auto dialog = std::make_shared<report::testing::ScriptedPrintDialog>();
        dialog->accept = c.accept;
        dialog->fromPage = c.from;
        dialog->toPage = c.to;
        l.report.setPrinter(printer);
        l.report.setPrintDialog(dialog);
        l.report.Device = DeviceType::Printer;
        l.report.ShowPrintDialog = c.showDialog;
        l.report.Print();
        EXPECT_EQ(dialog->calls, c.dialogCalls);
        std::vector<int> printed;
        // Pages are gathered over all the jobs, so the number of jobs is checked separately below.
        for (const auto& job : printer->jobs)
            for (const Page& p : job.pages) printed.push_back(p.absoluteNumber);
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(printer->jobs.size(), c.printed.empty() ? 0u : 1u);
    }

    // The screen device needs a viewer.
    Listing l(1);
    // No viewer is attached to this report, so Print has nowhere to show the pages and must raise
    // an error.
    l.report.Device = DeviceType::Screen;
    EXPECT_THROW(l.report.Print(), EReportError);
}
