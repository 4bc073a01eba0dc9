#pragma once
// The single window of the older generation: the frame with a "Sair" button,
// Esc through the pop-up item Sair1 (so it runs whatever handler B_Sair has),
// Enter as Tab also in memos, and the form-name bookkeeping. A window extends
// it by linking its own handlers and calling these first.

#include "framework/legacy/C_Global_Form.h"
#include "vcl/Menus.h"

namespace fw {

class TF_Single_Form : public TF_Global_Form {
public:
    TF_Single_Form(vcl::Component* owner, const QString& name);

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
