/*
 * Replaces the printer and its dialog with in-memory versions: printed pages are copied into a job
 * list, and the dialog answers from preset fields while noting the limits it was given.
 */
#include "report/Testing.h"

namespace report::testing {

void RecordingPrinter::Print(const Document& doc, const PrintSettings& settings)
{
    Job job;
    job.title = doc.title;
    job.settings = settings;
    int first = 0, last = 0;
    selectedRange(settings, doc.pageCount(), first, last);
    // Page numbers run from 1 and the vector from 0.
    for (int i = first; i <= last; ++i) job.pages.push_back(doc.pages.at(size_t(i - 1)));
    jobs.push_back(std::move(job));
}

bool ScriptedPrintDialog::Execute(PrintSettings& settings, int minPage, int maxPage)
{
    ++calls;
    lastMinPage = minPage;
    lastMaxPage = maxPage;
    if (!accept) return false;
    settings.fromPage = fromPage;
    settings.toPage = toPage;
    return true;
}

}  // namespace report::testing
