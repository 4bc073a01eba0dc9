/*
 * Assembles the XE list window and keeps its buttons and menu items in step with the main query.
 * The constructor creates the controls, moves both queries to the library's second connection when
 * there is one, and wires the dataset events; each open, post or delete then ends in
 * AtivaDesativaBotoesXE, which applies the rule shared with the generation 5 list. When the window
 * is created, FormCreate looks for a search panel and links its two actions to the menu, or hides
 * those items.
 */
#include "framework/C_EntryGridXE.h"

#include "framework/C_EntryGrid5.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Global_Library.h"
#include "vcl/Builder.h"

using namespace Qt::StringLiterals;

namespace fw {

TCF_EntryGridXE::TCF_EntryGridXE(vcl::Component* owner, const QString& name)
    : TCF_Global_FormXE(owner, name), MainTable(Sessao()), dsMainTable(&MainTable), qryEmpresa(Sessao()),
      dsEmpresa(&qryEmpresa)
{
    using T = TCF_EntryGridXE;
    vcl::FormBuilder b(this);
    resize(760, 460);
    b.add(VCL_M(btnNovo), ToolBar1).caption(u"&Novo"_s).hint(u"Cria um novo registro"_s)
        .with(EstiloBotao5);
    b.add(VCL_M(btnAltera), ToolBar1).caption(u"&Altera"_s)
        .hint(u"Altera o registro corrente"_s).with(EstiloBotao5);
    b.add(VCL_M(btnExclui), ToolBar1).caption(u"&Exclui"_s)
        .hint(u"Exclui o registro corrente"_s).with(EstiloBotao5);
    b.add(VCL_M(btnLocaliza), ToolBar1).caption(u"&Localiza"_s)
        .hint(u"Localiza um registro"_s).with(EstiloBotao5);
    b.add(VCL_M(btnPesquisa), ToolBar1).caption(u"&Pesquisa"_s).with(EstiloBotao5).hidden();
    b.add(VCL_M(btnFiltro), ToolBar1).caption(u"&Filtro"_s).hint(u"Filtra os dados"_s)
        .with(EstiloBotao5);
    b.add(VCL_M(btnImprime), ToolBar1).caption(u"&Imprime"_s)
        .hint(u"Imprime relatório de conferência"_s).with(EstiloBotao5);
    b.add(VCL_M(btnSair), ToolBar1).caption(u"&Sair"_s).hint(u"Fechar a janela"_s)
        .with(EstiloBotao5).onClick(&T::btnSairClick);
    b.add(VCL_M(cxButton1), Panel_ToolBar).with([](vcl::Button* bt) { bt->setFocusPolicy(Qt::NoFocus); }).hidden();

    // Without a library object both queries stay on the session given in the initialiser list. The
    // connection is chosen here, before anything can open them.
    if (Global_Library) {
        MainTable.setDatabase(&Global_Library->DBXConnection);
        qryEmpresa.setDatabase(&Global_Library->DBXConnection);
    }
    b.query(VCL_M(MainTable)).afterOpen(&T::MainTableAfterOpen).afterPost(&T::MainTableAfterPost)
        .afterDelete(&T::MainTableAfterDelete);
    b.source(VCL_M(dsMainTable), MainTable);
    // A list opens on the rows its grid shows, whatever the table's size.
    MainTable.setFetchOnDemand(true);
    // The razao_social shown joins code and name: the mask '09' gives two digits after a sign
    // position, so code 5 becomes "( 05) " followed by the name. The order by takes this alias,
    // which means the rows sort by the combined text, the code first; desc_empresa_faturamento
    // carries the plain name. Rows for which permissao_empresa doesn't give 1 are left out. The
    // query is only defined here and is not opened.
    b.query(VCL_M(qryEmpresa))
        .sql({u"select codigo_empresa, uf,"_s,
              u"       '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social,"_s,
              u"       razao_social desc_empresa_faturamento, nome_fantasia"_s,
              u"  from ZORPA_FIS.EMPRESA"_s,
              u" where zorpa.permissao_empresa(codigo_empresa) = 1"_s,
              u" order by razao_social"_s});
    b.source(VCL_M(dsEmpresa), qryEmpresa);

    b.add(VCL_M(Main_PopupMenu), this);
    SetPopupMenu(Main_PopupMenu);
    b.item(VCL_M(Novo1), Main_PopupMenu, u"&Novo"_s, vcl::ShortCut(vcl::VK_INSERT));
    b.item(VCL_M(Altera1), Main_PopupMenu, u"&Altera"_s, vcl::ShortCut(vcl::VK_RETURN, Qt::AltModifier));
    b.item(VCL_M(Exclui1), Main_PopupMenu, u"&Exclui"_s,
           vcl::ShortCut(vcl::VK_DELETE, Qt::ControlModifier));
    b.item(VCL_M(N1), Main_PopupMenu, u"-"_s);
    // These two items get their handlers later, in LocalizaFiltroGrid, and are shown only if it
    // finds a panel.
    b.item(VCL_M(Localizar), Main_PopupMenu, u"Localizar"_s, vcl::ShortCut(vcl::VK_F9));
    b.item(VCL_M(LimparFiltro), Main_PopupMenu, u"Limpar Filtro"_s, vcl::ShortCut(vcl::VK_F10));
    b.item(VCL_M(N2), Main_PopupMenu, u"-"_s);
    b.item(VCL_M(Imprime1), Main_PopupMenu, u"&Imprime"_s, vcl::ShortCut(Qt::Key_P, Qt::ControlModifier));
    b.item(VCL_M(N3), Main_PopupMenu, u"-"_s);
    b.item(VCL_M(Sair1), Main_PopupMenu, u"&Sair"_s, vcl::ShortCut(vcl::VK_F4, Qt::ControlModifier));

    b.form().onCreate(&T::FormCreate);
}

void TCF_EntryGridXE::FormCreate(vcl::Component*)
{
    // The panel has to exist by the time this handler runs, since nothing else in this class shows
    // the two items again.
    const bool temPainel = LocalizaFiltroGrid();
    Localizar->SetVisible(temPainel);
    LimparFiltro->SetVisible(temPainel);
}

bool TCF_EntryGridXE::LocalizaFiltroGrid()
{
    TPainelPesquisa* painel = PainelPesquisa();
    if (!painel) return false;
    // The items take the handlers of the panel's own buttons, so F10 and F9 do the same as
    // clearing and searching in the panel. Without a panel the function returns earlier and leaves
    // both handlers untouched.
    LimparFiltro->OnClick = painel->BotaoLimparClick();
    Localizar->OnClick = painel->BotaoPesquisaClick();
    return true;
}

void TCF_EntryGridXE::AtivaDesativaBotoesXE()
{
    // The order of these names must follow the fields of BotoesLista. With MainTable open but
    // without rows, new is enabled while change, delete and print are disabled if visible.
    AtivaBotoesLista({btnNovo, btnAltera, btnExclui, btnImprime, Novo1, Altera1, Exclui1, Imprime1}, MainTable,
                     notInsert, notDelete);
}

void TCF_EntryGridXE::btnSairClick(vcl::Component*)
{
    Close();
}

void TCF_EntryGridXE::MainTableAfterOpen(db::DataSet&) { AtivaDesativaBotoesXE(); }
void TCF_EntryGridXE::MainTableAfterPost(db::DataSet&) { AtivaDesativaBotoesXE(); }
void TCF_EntryGridXE::MainTableAfterDelete(db::DataSet&) { AtivaDesativaBotoesXE(); }

}  // namespace fw
