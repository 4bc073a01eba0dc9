#pragma once
// Test implementations of the printer seam: a printer that records the pages
// it receives and a print dialog that answers as the test says.

#include "report/Document.h"
#include "report/Printer.h"

#include <vector>

namespace report::testing {

class RecordingPrinter : public PrinterService {
public:
    struct Job {
        QString title;
        PrintSettings settings;
        std::vector<Page> pages;   // the pages printed, in order
    };
    void Print(const Document& doc, const PrintSettings& settings) override;
    std::vector<Job> jobs;
};

class ScriptedPrintDialog : public PrintDialogService {
public:
    bool Execute(PrintSettings& settings, int minPage, int maxPage) override;

    bool accept = true;
    int fromPage = 0;   // the range the "user" types (0: all pages)
    int toPage = 0;
    int calls = 0;
    int lastMinPage = 0;
    int lastMaxPage = 0;
};

}  // namespace report::testing
