#pragma once
// The small OK/Cancel dialog of the older generation. Both buttons only
// close, so a modal run ends with the cancel result whichever was pressed: a
// dialog that acts on OK puts its own B_OKClick in place, does its work
// there and then calls TFilter::B_OKClick. Enter moves on; memos keep it.

#include "framework/legacy/C_Global_Form.h"

namespace fw {

class TFilter : public vcl::Form {
public:
    TFilter(vcl::Component* owner, const QString& name);

    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;
    vcl::SpeedButton* B_OK;
    vcl::SpeedButton* B_Cancela;

    QVBoxLayout* ClientLayout() const { return client_; }

    void B_OKClick(vcl::Component* Sender);
    void B_CancelaClick(vcl::Component* Sender);
    void FormKeyPress(vcl::Component* Sender, QChar& Key);

private:
    QVBoxLayout* client_;
};

}  // namespace fw
