#pragma once
// The page frame of the older reports: a page header with the company logo
// and the title, a page footer with the product line, the issue date and time
// and the page number. A4 portrait, nothing printed for an empty dataset.
// The logo is read from the database once per report instance, before the
// first preview or print.

#include "report/Report.h"

namespace fw {

using namespace Qt::StringLiterals;

class TF_Relatorio_Default : public report::Report {
public:
    TF_Relatorio_Default(vcl::Component* owner, const QString& name = u"F_Relatorio_Default"_s);
    const char* ClassName() const override { return "TF_Relatorio_Default"; }

    report::Band* QRBand2;        // page header
    report::Image* QRImage1;      // logo; Tag 1 once loaded
    report::Label* QRLabel1;      // title, right-justified on the band
    report::Shape* QRShape1;
    report::Band* QRBand4;        // page footer
    report::Shape* QRShape2;
    report::Label* QRLabel4;
    report::Label* QRLabel5;
    report::SystemData* QRSysData1;
    report::Label* QRLabel6;
    report::SystemData* QRSysData2;

    // The report's before-print event: loads the logo; errors are ignored.
    void F_Relatorio_DefaultBeforePrint(report::Report& Sender, bool& PrintReport);
    // The header's title and line, and the footer's line, follow the band's width.
    void QRBand2BeforePrint(report::Band& Sender);
    void QRBand4BeforePrint(report::Band& Sender);

    // Shows the report in the listings' preview (maximized, whole page) and
    // returns when it is closed.
    void Preview();

private:
    void QuickRepBeforePrint(report::Report& Sender);
};

}  // namespace fw
