#pragma once
// The single window of generation 5: the tool-bar frame with a "Sair" button,
// Esc as that button (through the pop-up item Sair1, so a window that puts
// its own B_Sair click in place gets it from Esc too) and Enter as Tab with
// memos keeping their Enter. A window extends it by linking its own handlers
// and calling these first.

#include "framework/C_Global_Form5.h"
#include "vcl/Menus.h"

namespace fw {

class TF_Single_Form5 : public TF_Global_Form5 {
public:
    TF_Single_Form5(vcl::Component* owner, const QString& name);

    vcl::SpeedButton* B_Sair;
    vcl::PopupMenu* PopupMenu3;
    vcl::MenuItem* Sair1;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void FormDestroy(vcl::Component* Sender);
    void FormKeyPress(vcl::Component* Sender, QChar& Key);
    void B_SairClick(vcl::Component* Sender);
    void Sair1Click(vcl::Component* Sender);
};

}  // namespace fw
