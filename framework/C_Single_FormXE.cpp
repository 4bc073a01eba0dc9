#include "framework/C_Single_FormXE.h"

#include "vcl/Builder.h"

namespace fw {

TCF_Single_FormXE::TCF_Single_FormXE(vcl::Component* owner, const QString& name) : TCF_Global_FormXE(owner, name)
{
    SetCaption(QStringLiteral("<coloque um título aqui>"));
    B_Sair = new vcl::SpeedButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), this);
    B_Sair->SetHint(QStringLiteral("Fechar a janela"));
    EstiloBotao5(B_Sair);
    B_Sair->OnClick = vcl::handler(this, &TCF_Single_FormXE::B_SairClick);

    Main_PopupMenu = new vcl::PopupMenu(this, QStringLiteral("Main_PopupMenu"), this);
    SetPopupMenu(Main_PopupMenu);
    Localizar = new vcl::MenuItem(Main_PopupMenu, QStringLiteral("Localizar"), QStringLiteral("Localizar"),
                                  vcl::ShortCut(vcl::VK_F9));
    LimparFiltro = new vcl::MenuItem(Main_PopupMenu, QStringLiteral("LimparFiltro"), QStringLiteral("Limpar Filtro"),
                                     vcl::ShortCut(vcl::VK_F10));
    N2 = new vcl::MenuItem(Main_PopupMenu, QStringLiteral("N2"), QStringLiteral("-"));
    Sair1 = new vcl::MenuItem(Main_PopupMenu, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                              vcl::ShortCut(vcl::VK_F4, Qt::ControlModifier));
    Sair1->OnClick = vcl::handler(this, &TCF_Single_FormXE::Sair1Click);

    OnCreate = vcl::handler(this, &TCF_Single_FormXE::FormCreate);
}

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
    B_Sair->Click();
}

}  // namespace fw
