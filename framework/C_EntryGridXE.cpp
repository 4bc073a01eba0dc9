#include "framework/C_EntryGridXE.h"

#include "framework/U_Biblioteca.h"
#include "framework/U_Global_Library.h"
#include "vcl/Builder.h"

namespace fw {

TCF_EntryGridXE::TCF_EntryGridXE(vcl::Component* owner, const QString& name)
    : TCF_Global_FormXE(owner, name), MainTable(Sessao()), dsMainTable(&MainTable), qryEmpresa(Sessao()),
      dsEmpresa(&qryEmpresa)
{
    resize(760, 460);
    auto botao = [this](const char* nome, const char* titulo, const char* dica) {
        auto* b = new vcl::SpeedButton(ToolBar1, QString::fromLatin1(nome), QString::fromUtf8(titulo), this);
        b->SetHint(QString::fromUtf8(dica));
        EstiloBotao5(b);
        return b;
    };
    btnNovo = botao("btnNovo", "&Novo", "Cria um novo registro");
    btnAltera = botao("btnAltera", "&Altera", "Altera o registro corrente");
    btnExclui = botao("btnExclui", "&Exclui", "Exclui o registro corrente");
    btnLocaliza = botao("btnLocaliza", "&Localiza", "Localiza um registro");
    btnPesquisa = botao("btnPesquisa", "&Pesquisa", "");
    btnPesquisa->SetVisible(false);
    btnFiltro = botao("btnFiltro", "&Filtro", "Filtra os dados");
    btnImprime = botao("btnImprime", "&Imprime", "Imprime relatório de conferência");
    btnSair = botao("btnSair", "&Sair", "Fechar a janela");
    btnSair->OnClick = vcl::handler(this, &TCF_EntryGridXE::btnSairClick);
    cxButton1 = new vcl::Button(Panel_ToolBar, QStringLiteral("cxButton1"), QString(), this);
    cxButton1->setFocusPolicy(Qt::NoFocus);
    cxButton1->SetVisible(false);

    if (Global_Library) {
        MainTable.setDatabase(&Global_Library->DBXConnection);
        qryEmpresa.setDatabase(&Global_Library->DBXConnection);
    }
    MainTable.setName(QStringLiteral("MainTable"));
    MainTable.setOwner(this);
    MainTable.AfterOpen = vcl::handler(this, &TCF_EntryGridXE::MainTableAfterOpen);
    MainTable.AfterPost = vcl::handler(this, &TCF_EntryGridXE::MainTableAfterPost);
    MainTable.AfterDelete = vcl::handler(this, &TCF_EntryGridXE::MainTableAfterDelete);
    dsMainTable.setName(QStringLiteral("dsMainTable"));
    qryEmpresa.setName(QStringLiteral("qryEmpresa"));
    qryEmpresa.setOwner(this);
    qryEmpresa.SQL().setLines(
        {QStringLiteral("select codigo_empresa, uf,"),
         QStringLiteral("       '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social,"),
         QStringLiteral("       razao_social desc_empresa_faturamento, nome_fantasia"),
         QStringLiteral("  from ZORPA_FIS.EMPRESA"), QStringLiteral(" where zorpa.permissao_empresa(codigo_empresa) = 1"),
         QStringLiteral(" order by razao_social")});
    dsEmpresa.setName(QStringLiteral("dsEmpresa"));

    Main_PopupMenu = new vcl::PopupMenu(this, QStringLiteral("Main_PopupMenu"), this);
    SetPopupMenu(Main_PopupMenu);
    auto item = [this](const char* nome, const char* titulo, vcl::TShortCut atalho) {
        return new vcl::MenuItem(Main_PopupMenu, QString::fromLatin1(nome), QString::fromUtf8(titulo), atalho);
    };
    Novo1 = item("Novo1", "&Novo", vcl::ShortCut(vcl::VK_INSERT));
    Altera1 = item("Altera1", "&Altera", vcl::ShortCut(vcl::VK_RETURN, Qt::AltModifier));
    Exclui1 = item("Exclui1", "&Exclui", vcl::ShortCut(vcl::VK_DELETE, Qt::ControlModifier));
    N1 = item("N1", "-", {});
    Localizar = item("Localizar", "Localizar", vcl::ShortCut(vcl::VK_F9));
    LimparFiltro = item("LimparFiltro", "Limpar Filtro", vcl::ShortCut(vcl::VK_F10));
    N2 = item("N2", "-", {});
    Imprime1 = item("Imprime1", "&Imprime", vcl::ShortCut(Qt::Key_P, Qt::ControlModifier));
    N3 = item("N3", "-", {});
    Sair1 = item("Sair1", "&Sair", vcl::ShortCut(vcl::VK_F4, Qt::ControlModifier));

    OnCreate = vcl::handler(this, &TCF_EntryGridXE::FormCreate);
}

void TCF_EntryGridXE::FormCreate(vcl::Component*)
{
    const bool temPainel = LocalizaFiltroGrid();
    Localizar->SetVisible(temPainel);
    LimparFiltro->SetVisible(temPainel);
}

bool TCF_EntryGridXE::LocalizaFiltroGrid()
{
    TPainelPesquisa* painel = PainelPesquisa();
    if (!painel) return false;
    LimparFiltro->OnClick = painel->BotaoLimparClick();
    Localizar->OnClick = painel->BotaoPesquisaClick();
    return true;
}

void TCF_EntryGridXE::AtivaDesativaBotoesXE()
{
    btnNovo->SetEnabled(!notInsert);
    const bool temRegistro = MainTable.Active() && !MainTable.IsEmpty();
    // A hidden button keeps whatever state it had.
    if (btnAltera->Visible()) btnAltera->SetEnabled(temRegistro);
    if (btnImprime->Visible()) btnImprime->SetEnabled(temRegistro);
    if (btnExclui->Visible()) btnExclui->SetEnabled(temRegistro && !notDelete);
    Novo1->SetEnabled(btnNovo->Enabled());
    Altera1->SetEnabled(btnAltera->Enabled());
    Exclui1->SetEnabled(btnExclui->Enabled());
    Imprime1->SetEnabled(btnImprime->Enabled());
}

void TCF_EntryGridXE::btnSairClick(vcl::Component*)
{
    Close();
}

void TCF_EntryGridXE::MainTableAfterOpen(db::DataSet&) { AtivaDesativaBotoesXE(); }
void TCF_EntryGridXE::MainTableAfterPost(db::DataSet&) { AtivaDesativaBotoesXE(); }
void TCF_EntryGridXE::MainTableAfterDelete(db::DataSet&) { AtivaDesativaBotoesXE(); }

}  // namespace fw
