#pragma once
// The printer seam: a print dialog that chooses printer, page range and
// copies, and a printer that receives generated pages. Production uses Qt's
// QPrintDialog and QPrinter; tests use the fakes of Testing.h.

#include <QString>

namespace report {

struct Document;

struct PrintSettings {
    QString printerName;   // empty: the default printer
    int fromPage = 0;      // 1-based; 0 with toPage 0: every page
    int toPage = 0;
    int copies = 1;
};

class PrintDialogService {
public:
    virtual ~PrintDialogService() = default;
    // Shows the dialog with pages minPage..maxPage selectable; false on Cancel.
    virtual bool Execute(PrintSettings& settings, int minPage, int maxPage) = 0;
};

class PrinterService {
public:
    virtual ~PrinterService() = default;
    // Prints the pages the settings select; raises when nothing can print.
    virtual void Print(const Document& doc, const PrintSettings& settings) = 0;
};

class QtPrintDialog : public PrintDialogService {
public:
    bool Execute(PrintSettings& settings, int minPage, int maxPage) override;
};

class QtPrinter : public PrinterService {
public:
    void Print(const Document& doc, const PrintSettings& settings) override;
};

// The 1-based page numbers of `doc` that the settings select, clamped to it.
void selectedRange(const PrintSettings& settings, int pageCount, int& first, int& last);

}  // namespace report
