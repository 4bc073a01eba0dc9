#pragma once
// The single window of the XE generation: the frame with a "Sair" button and
// a menu whose "Localizar" and "Limpar Filtro" items show only when the window
// owns a search panel, whose buttons they then click.

#include "framework/C_Global_FormXE.h"
#include "vcl/Menus.h"

namespace fw {

class TCF_Single_FormXE : public TCF_Global_FormXE {
public:
    TCF_Single_FormXE(vcl::Component* owner, const QString& name);

    vcl::SpeedButton* B_Sair;
    vcl::PopupMenu* Main_PopupMenu;
    vcl::MenuItem* Localizar;
    vcl::MenuItem* LimparFiltro;
    vcl::MenuItem* N2;
    vcl::MenuItem* Sair1;

    void FormCreate(vcl::Component* Sender);
    void B_SairClick(vcl::Component* Sender);
    void Sair1Click(vcl::Component* Sender);
    // Links the two menu items to the first search panel's buttons; false
    // when the window owns none.
    bool LocalizaFiltro();
};

}  // namespace fw
