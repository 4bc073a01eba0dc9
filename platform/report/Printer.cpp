/*
 * Lets the user pick printer, copies and page range, then replays a document's laid-out pages onto
 * a QPrinter. Page range zeros written by the dialog are read back by selectedRange() as the whole
 * document, and Print() uses the resulting 1-based bounds to walk the pages with one painter.
 */
#include "report/Printer.h"

#include "report/Document.h"
#include "report/Units.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace report {

void selectedRange(const PrintSettings& settings, int pageCount, int& first, int& last)
{
    // For ten pages, 3 and 0 give 3 to 10, 0 and 4 give 1 to 4, and 8 and 20 give 8 to 10.
    first = settings.fromPage > 0 ? settings.fromPage : 1;
    last = settings.toPage > 0 ? qMin(settings.toPage, pageCount) : pageCount;
    if (settings.fromPage <= 0 && settings.toPage > 0) first = 1;
}

bool QtPrintDialog::Execute(PrintSettings& settings, int minPage, int maxPage)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!settings.printerName.isEmpty()) printer.setPrinterName(settings.printerName);
    printer.setFromTo(0, 0);
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(qMax(1, minPage), qMax(1, maxPage));
    if (dialog.exec() != QDialog::Accepted) return false;
    settings.printerName = printer.printerName();
    settings.copies = printer.copyCount();
    if (printer.printRange() == QPrinter::PageRange) {
        settings.fromPage = printer.fromPage();
        settings.toPage = printer.toPage();
    } else {
        settings.fromPage = settings.toPage = 0;
    }
    return true;
}

void QtPrinter::Print(const Document& doc, const PrintSettings& settings)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!settings.printerName.isEmpty()) printer.setPrinterName(settings.printerName);
    if (printer.printerName().isEmpty() || !printer.isValid())
        throw EReportError(u"Não há impressora padrão selecionada."_s);
    printer.setDocName(doc.title);
    printer.setCopyCount(qMax(1, settings.copies));
    printer.setFullPage(true);

    int first = 0, last = 0;
    selectedRange(settings, doc.pageCount(), first, last);
    QPainter painter;
    bool begun = false;
    for (int i = first; i <= last; ++i) {
        const Page& page = doc.pages.at(size_t(i - 1));
        // The layout is set before the page starts, by begin() for the first and newPage() for
        // later ones, so each page can have its own size and orientation.
        printer.setPageLayout(QPageLayout(page.pageSize, page.orientation, QMarginsF()));
        if (!begun) {
            if (!painter.begin(&printer)) throw EReportError(u"Não foi possível iniciar a impressão."_s);
            begun = true;
        } else {
            printer.newPage();
        }
        painter.save();
        // Layout units become device dots: at 600 dpi a kLayoutDpi of 96 gives a factor of 6.25.
        const double s = printer.resolution() / kLayoutDpi;
        painter.scale(s, s);
        paintPage(painter, page);
        painter.restore();
    }
    if (begun) painter.end();
}

}  // namespace report
