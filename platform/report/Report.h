#pragma once
// The report: page set-up, the main section's bands, the options of the
// page frame, and the device it prints to. Generate() lays out every page
// once into a Document; Print() sends a fresh generation to the device.
//
// Page flow: the page header on every page (not on the first without
// FirstPageHeader), the title once after it, the column header on every page,
// then groups, details and sub-reports as the records go, the summary after
// the last record, and the page footer at the foot of every page (not on the
// last without LastPageFooter). A band that does not fit in what is left of a
// page goes to the next page; one taller than a whole page is split between
// text lines.

#include "report/Document.h"
#include "report/Model.h"
#include "report/Units.h"
#include "vcl/Component.h"

#include <QPageLayout>
#include <QPageSize>
#include <memory>

namespace report {

class PrinterService;
class PrintDialogService;
class Viewer;

// Paper and margins. The margins default to 10 mm each, so on A4 a band is
// 190 mm (718 px) wide in portrait and 277 mm (1047 px) in landscape: turning
// a page adds 87 mm (329 px) of width.
struct PageSetup {
    QPageSize::PageSizeId paper = QPageSize::A4;
    QSizeF customSizeMm;   // paper Custom: width x height in portrait
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double leftMargin = 10;   // mm
    double topMargin = 10;
    double rightMargin = 10;
    double bottomMargin = 10;

    QPageSize pageSize() const;
    QSizeF sizePx() const;          // in the current orientation
    double printableWidthPx() const;
    double printableHeightPx() const;
};

enum class DeviceType { Screen, Printer, PDFFile };

class Report : public Section, public vcl::Component {
public:
    explicit Report(vcl::Component* owner = nullptr, const QString& name = {});
    ~Report() override;
    const char* ClassName() const override { return "TReport"; }

    QString Title;   // the print job's and the PDF's title
    PageSetup Page;
    // The unit templates and callers think in (positions are stored in pixels).
    Units units = Units::Millimeters;
    bool FirstPageHeader = true;
    bool LastPageFooter = true;
    bool PrintIfEmpty = true;

    DeviceType Device = DeviceType::Screen;
    QString TextFileName;        // the PDFFile device's output
    bool ShowPrintDialog = true; // the printer device asks for printer and page range

    // Runs before each generation.
    std::function<void(Report&)> BeforePrint;

    Report* report() const override { return const_cast<Report*>(this); }
    double bandWidth() const override { return Page.printableWidthPx(); }

    // Lays out every page anew (running the print events) and keeps the result.
    std::shared_ptr<const Document> Generate();
    // The last generation, or null.
    std::shared_ptr<const Document> document() const { return document_; }
    // Pages of the last generation (0 before any).
    int PageCount() const { return document_ ? document_->pageCount() : 0; }
    // Generations so far (tests count them).
    int generationCount() const { return generations_; }

    // Prints to the device: Screen shows the pages in the viewer bound to the
    // report; Printer asks with the print dialog when ShowPrintDialog (Cancel
    // prints nothing) and prints the chosen pages; PDFFile writes TextFileName.
    void Print();
    // Prints pages already made to the printer, asking first when ShowPrintDialog.
    // False when the dialog was cancelled.
    bool PrintToPrinter(const Document& doc);

    // ---- seams (production: Qt's printer and print dialog)
    PrinterService& printer();
    void setPrinter(std::shared_ptr<PrinterService> p) { printer_ = std::move(p); }
    PrintDialogService& printDialog();
    void setPrintDialog(std::shared_ptr<PrintDialogService> d) { printDialog_ = std::move(d); }

    // ---- template (see Template.h): replaces the bands, groups and page set-up.
    // Pipelines are found by user name among the components of the report's owner.
    void LoadTemplate(const QByteArray& text);

    // The viewer showing this report (set by the viewer).
    Viewer* viewer() const { return viewer_; }
    void setViewer(Viewer* v) { viewer_ = v; }

    // Drops bands and groups (a template load starts from nothing).
    void clear();

private:
    std::shared_ptr<const Document> document_;
    int generations_ = 0;
    std::shared_ptr<PrinterService> printer_;
    std::shared_ptr<PrintDialogService> printDialog_;
    Viewer* viewer_ = nullptr;
};

}  // namespace report
