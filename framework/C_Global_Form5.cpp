/*
 * Lays out the white strip that the window bases share, and supplies the button face and title-bar
 * flags they apply separately. CriaBarraFerramentas5 creates the widgets and adds the strip to a
 * layout it is given. MontaBarraFerramentas5 first makes that layout on the form, then hands the
 * widgets out through the caller's references. The layout it returns is kept by the window, so
 * whatever is added to it later lands below the strip.
 */
#include "framework/C_Global_Form5.h"

#include "vcl/Builder.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

namespace {

void branco(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
    // A child widget does not paint its Window colour unless this is on, so the palette alone
    // would change nothing.
    w->setAutoFillBackground(true);
}

}  // namespace

void BarraTituloSemMaximizar(vcl::Form* form, bool minimiza, Qt::WindowType tipo)
{
    // CustomizeWindowHint switches off the default title-bar hints, so only the buttons named here
    // appear.
    Qt::WindowFlags f = tipo | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint;
    if (minimiza) f |= Qt::WindowMinimizeButtonHint;
    // Qt hides a window that is already visible when its flags change, so call this before showing
    // the form.
    form->setWindowFlags(f);
}

void EstiloBotao5(vcl::SpeedButton* botao)
{
    botao->SetFlat(true);
    QFont f = botao->font();
    f.setBold(true);
    botao->setFont(f);
    botao->SetFontColor(QColor(0, 0, 128));
}

BarraFerramentas5 CriaBarraFerramentas5(vcl::Form* form, QVBoxLayout* layout, bool separador)
{
    // The empty braces null every pointer, which is what leaves Panel_Separator_1 null when no
    // separator is asked for.
    BarraFerramentas5 b{};
    b.Panel_ToolBar = new vcl::Panel(form, u"Panel_ToolBar"_s);
    // The height is shared out in the column below: 37 less 5 for the top margin and 3 for the
    // bevel leaves 29 for the row with the 26-high buttons.
    b.Panel_ToolBar->setFixedHeight(37);
    branco(b.Panel_ToolBar);
    auto* faixa = new QVBoxLayout(b.Panel_ToolBar);
    faixa->setContentsMargins(0, 0, 0, 0);
    faixa->setSpacing(0);

    b.Panel_TopToolBar = new vcl::Panel(b.Panel_ToolBar, u"Panel_TopToolBar"_s);
    b.Panel_TopToolBar->setFixedHeight(5);
    branco(b.Panel_TopToolBar);
    faixa->addWidget(b.Panel_TopToolBar);

    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    if (separador) {
        b.Panel_Separator_1 = new vcl::Panel(b.Panel_ToolBar, u"Panel_Separator_1"_s);
        b.Panel_Separator_1->setFixedWidth(1);
        branco(b.Panel_Separator_1);
        linha->addWidget(b.Panel_Separator_1);
    }
    b.ToolBar1 = new vcl::ToolBar(b.Panel_ToolBar, u"ToolBar1"_s);
    b.ToolBar1->SetButtonSize(70, 26);
    branco(b.ToolBar1);
    linha->addWidget(b.ToolBar1, 1);
    faixa->addLayout(linha, 1);

    b.Bevel_Panel = new vcl::Bevel(b.Panel_ToolBar, u"Bevel_Panel"_s, vcl::bsBottomLine);
    b.Bevel_Panel->setFixedHeight(3);
    faixa->addWidget(b.Bevel_Panel);

    layout->addWidget(b.Panel_ToolBar);
    return b;
}

QVBoxLayout* MontaBarraFerramentas5(vcl::Form* form, vcl::Panel*& Panel_ToolBar, vcl::Panel*& Panel_TopToolBar,
                                    vcl::ToolBar*& ToolBar1, vcl::Bevel*& Bevel_Panel, vcl::Panel** Panel_Separator_1)
{
    // This installs the layout on the form, and a widget takes only one, so call it once per form.
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const BarraFerramentas5 b = CriaBarraFerramentas5(form, layout, Panel_Separator_1 != nullptr);
    Panel_ToolBar = b.Panel_ToolBar;
    Panel_TopToolBar = b.Panel_TopToolBar;
    ToolBar1 = b.ToolBar1;
    Bevel_Panel = b.Bevel_Panel;
    if (Panel_Separator_1) *Panel_Separator_1 = b.Panel_Separator_1;
    return layout;
}

TF_Global_Form5::TF_Global_Form5(vcl::Component* owner, const QString& name) : vcl::Form(owner, name)
{
    vcl::FormBuilder b(this);
    b.form().caption(u"<Inserir um Título>"_s);
    SetBorderStyle(vcl::bsSingle);
    Position = vcl::poScreenCenter;
    client_ = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel, &Panel_Separator_1);
}

}  // namespace fw
