#pragma once
// The tool-bar frame of the window generation 5: a white strip across the
// top with the tool bar of flat, bold navy speed buttons, a bottom line under
// it, a single border and the screen centre. No code of its own.

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"

class QVBoxLayout;

namespace fw {

class TF_Global_Form5 : public vcl::Form {
public:
    TF_Global_Form5(vcl::Component* owner, const QString& name);

    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;
    vcl::Panel* Panel_Separator_1;

    // Where a window puts what goes under the tool bar (top to bottom).
    QVBoxLayout* ClientLayout() const { return client_; }

private:
    QVBoxLayout* client_;
};

// The face of the generation's buttons: flat, bold, navy.
void EstiloBotao5(vcl::SpeedButton* botao);
// The title bar of a fixed frame: title, system menu and close, no maximize
// button; a minimize button when asked for.
void BarraTituloSemMaximizar(vcl::Form* form, bool minimiza, Qt::WindowType tipo = Qt::Window);
// The white tool-bar strip shared by the bases: Panel_ToolBar with its top
// margin, tool bar and bottom line, added to the top of `form`.
struct BarraFerramentas5 {
    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;
    vcl::Panel* Panel_Separator_1;   // nullptr when the frame has none
};
BarraFerramentas5 CriaBarraFerramentas5(vcl::Form* form, QVBoxLayout* layout, bool separador);
// A margin-less column layout on `form` with the strip on top, its parts
// stored in the caller's members; the separator panel only when asked for.
QVBoxLayout* MontaBarraFerramentas5(vcl::Form* form, vcl::Panel*& Panel_ToolBar, vcl::Panel*& Panel_TopToolBar,
                                    vcl::ToolBar*& ToolBar1, vcl::Bevel*& Bevel_Panel,
                                    vcl::Panel** Panel_Separator_1 = nullptr);

}  // namespace fw
