#pragma once
// The frame of the older window generation: the white tool-bar strip across
// the top (tool bar of 70 x 26 buttons, bottom line), a single border and the
// screen centre. Its only behaviour is closing.

#include "framework/C_Global_Form5.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"

class QVBoxLayout;

namespace fw {

class TF_Global_Form : public vcl::Form {
public:
    TF_Global_Form(vcl::Component* owner, const QString& name);

    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;

    // Where a window puts what goes under the tool bar (top to bottom).
    QVBoxLayout* ClientLayout() const { return client_; }

    void B_SairClick(vcl::Component* Sender);

private:
    QVBoxLayout* client_;
};

}  // namespace fw
