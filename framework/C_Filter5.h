#pragma once
// The OK/Cancel dialog of generation 5: its own white tool-bar frame with the
// two buttons, Enter as Tab (dialog rule). The opener shows it modally and
// reads the modal result and the dialog's fields afterwards.

#include "framework/C_Global_Form5.h"

namespace fw {

class TFilter5 : public vcl::Form {
public:
    TFilter5(vcl::Component* owner, const QString& name);

    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;
    vcl::SpeedButton* SpeedButton2;   // "&OK"
    vcl::SpeedButton* SpeedButton1;   // "&Cancela"

    QVBoxLayout* ClientLayout() const { return client_; }

    void SpeedButton2Click(vcl::Component* Sender);
    void SpeedButton1Click(vcl::Component* Sender);
    void FormKeyPress(vcl::Component* Sender, QChar& Key);

private:
    QVBoxLayout* client_;
};

}  // namespace fw
