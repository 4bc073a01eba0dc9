#pragma once
// The preview window of the framework's reports: the report's pages in a
// viewer with first/previous/next/last page, a page-number box that also
// drives the keyboard navigation, zoom choices, a status line and printing.
// The opener creates it through the application, calls Execute with the
// report and releases it afterwards.

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace report {
class Report;
class Viewer;
}  // namespace report

namespace fw {

using namespace Qt::StringLiterals;

class TF_Preview : public vcl::Form {
public:
    explicit TF_Preview(vcl::Component* owner, const QString& name = u"F_Preview"_s);

    report::Viewer* ppViewer1;
    vcl::Panel* Panel1;
    vcl::Label* L_Status;
    vcl::SpeedButton* B_Sair;
    vcl::SpeedButton* B_Imprime;
    vcl::SpeedButton* SpeedButton3;   // first page
    vcl::SpeedButton* SpeedButton4;   // previous page
    vcl::SpeedButton* SpeedButton5;   // next page
    vcl::SpeedButton* SpeedButton6;   // last page
    vcl::Label* Label2;
    vcl::NumEdit* NumEdit1;           // page number box
    vcl::Label* Label3;
    vcl::ComboBox* DevudeComboBox1;   // zoom choices
    vcl::PopupMenu* PopupMenu1;
    vcl::MenuItem* Imprime1;
    vcl::MenuItem* N1;
    vcl::MenuItem* Irparapgina1;
    vcl::MenuItem* Zoom1;
    vcl::MenuItem* N3;
    vcl::MenuItem* Sair1;

    // Binds the report to the viewer and shows the window modally.
    void Execute(report::Report* Report);

    // The report has been generated in full once in this showing.
    bool Executed() const { return Executed_; }

    void FormShow(vcl::Component* Sender);
    void SpeedButton3Click(vcl::Component* Sender);
    void SpeedButton4Click(vcl::Component* Sender);
    void SpeedButton5Click(vcl::Component* Sender);
    void SpeedButton6Click(vcl::Component* Sender);
    void B_ImprimeClick(vcl::Component* Sender);
    void B_SairClick(vcl::Component* Sender);
    void Imprime1Click(vcl::Component* Sender);
    void Sair1Click(vcl::Component* Sender);
    void Irparapgina1Click(vcl::Component* Sender);
    void Zoom1Click(vcl::Component* Sender);
    void ppViewer1StatusChange(vcl::Component* Sender);
    void ppViewer1PageChange(vcl::Component* Sender);
    void NumEdit1Enter(vcl::Component* Sender);
    void NumEdit1Exit(vcl::Component* Sender);
    void DevudeComboBox1Change(vcl::Component* Sender);
    void NumEdit1KeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    // Print and close; linked to no control of the window.
    void SpeedButton1Click(vcl::Component* Sender);
    void SpeedButton2Click(vcl::Component* Sender);

private:
    bool Executed_ = false;
};

}  // namespace fw
