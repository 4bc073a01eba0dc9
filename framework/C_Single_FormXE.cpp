/*
 * Adds a "Sair" button and a popup menu to the frame it inherits. At creation, FormCreate has
 * LocalizaFiltro look for a search panel and shows or hides the two search items by the answer.
 * Both ways out end in the click of B_Sair.
 */
#include "framework/C_Single_FormXE.h"

#include "vcl/Builder.h"

using namespace Qt::StringLiterals;

namespace fw {

TCF_Single_FormXE::TCF_Single_FormXE(vcl::Component* owner, const QString& name) : TCF_Global_FormXE(owner, name)
{
    using T = TCF_Single_FormXE;
    vcl::FormBuilder b(this);
    b.form().caption(u"<coloque um título aqui>"_s);
    b.add(VCL_M(B_Sair), ToolBar1).caption(u"&Sair"_s).hint(u"Fechar a janela"_s)
        .with(EstiloBotao5).onClick(&T::B_SairClick);

    b.add(VCL_M(Main_PopupMenu), this);
    SetPopupMenu(Main_PopupMenu);
    b.item(VCL_M(Localizar), Main_PopupMenu, u"Localizar"_s, vcl::ShortCut(vcl::VK_F9));
    b.item(VCL_M(LimparFiltro), Main_PopupMenu, u"Limpar Filtro"_s, vcl::ShortCut(vcl::VK_F10));
    b.item(VCL_M(N2), Main_PopupMenu, u"-"_s);
    b.item(VCL_M(Sair1), Main_PopupMenu, u"&Sair"_s, vcl::ShortCut(vcl::VK_F4, Qt::ControlModifier))
        .onClick(&T::Sair1Click);

    b.form().onCreate(&T::FormCreate);
}

// The panel has to exist by the time this event runs, as the visibility of the items is settled
// here.
void TCF_Single_FormXE::FormCreate(vcl::Component*)
{
    const bool temPainel = LocalizaFiltro();
    Localizar->SetVisible(temPainel);
    LimparFiltro->SetVisible(temPainel);
}

bool TCF_Single_FormXE::LocalizaFiltro()
{
    TPainelPesquisa* painel = PainelPesquisa();
    if (!painel) return false;
    // The panel's own handlers, found at run time: no method of ours to bind.
    LimparFiltro->OnClick = painel->BotaoLimparClick();
    Localizar->OnClick = painel->BotaoPesquisaClick();
    return true;
}

void TCF_Single_FormXE::B_SairClick(vcl::Component*)
{
    Close();
}

void TCF_Single_FormXE::Sair1Click(vcl::Component*)
{
    // Clicks the button instead of closing, so a handler put on B_Sair serves the menu item too.
    B_Sair->Click();
}

}  // namespace fw
