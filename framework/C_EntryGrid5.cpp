/*
 * Runs a list window over one query: it opens the query when shown, keeps buttons and menu items
 * in step with the rows, and rewrites the SQL for a new order or filter. A title click reaches
 * OrdenaPor, which edits a copy of the lines with AplicaOrdemLista and lets ReabreComTexto open it
 * or put the old text back. The marker lines in the SQL are shared with the filter dialog, so each
 * side can replace its own part and keep the other's. Permissions must be read before the query
 * opens, because opening already refreshes the buttons.
 */
#include "framework/C_EntryGrid5.h"

#include "framework/C_FiltroGlobal2.h"
#include "framework/C_Global_Form5.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/MarcasSql.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Datamodule_Library.h"
#include "rtl/Exception.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/KeyRules.h"
#include "vcl/Services.h"

#include <QVBoxLayout>
#include <optional>

using namespace Qt::StringLiterals;

namespace fw {

namespace {

ImpressaoListagem& impressaoListagem()
{
    // A function-local static is built on first use, so the listing can be registered even while
    // other units are still initialising their globals.
    static ImpressaoListagem impressao;
    return impressao;
}

}  // namespace

void AplicaOrdemLista(QStringList& linhas, const QString& linhaOrdem)
{
    const int ordem = UltimaLinhaCom(linhas, kMarcaOrdem, 1);
    if (ordem > 0) linhas.erase(linhas.begin() + ordem, linhas.end());
    if (!linhas.join(u"\r\n"_s).contains(kMarcaWhere)) linhas << kMarcaWhere;
    linhas << kMarcaOrdem << linhaOrdem;
}

void AtivaBotoesLista(const BotoesLista& botoes, const db::DataSet& dados, bool negaInsercao, bool negaExclusao)
{
    botoes.novo->SetEnabled(!negaInsercao);
    // Active is tested first, so IsEmpty is asked of an open dataset only. A closed query and one
    // without rows give the same buttons: new alone can be enabled.
    const bool temRegistro = dados.Active() && !dados.IsEmpty();
    if (botoes.altera->Visible()) botoes.altera->SetEnabled(temRegistro);
    if (botoes.imprime->Visible()) botoes.imprime->SetEnabled(temRegistro);
    if (botoes.exclui->Visible()) botoes.exclui->SetEnabled(temRegistro && !negaExclusao);
    // The items copy the buttons' final state, so this has to come after the buttons are set. An
    // item whose button is hidden takes over the state that button was left with.
    botoes.novo1->SetEnabled(botoes.novo->Enabled());
    botoes.altera1->SetEnabled(botoes.altera->Enabled());
    botoes.exclui1->SetEnabled(botoes.exclui->Enabled());
    botoes.imprime1->SetEnabled(botoes.imprime->Enabled());
}

void ReabreComTexto(db::Query& query, const QStringList& linhas)
{
    // Both copies are taken before the text changes, since they are all that the recovery below
    // has to work with.
    const QStringList antigas = query.SQL().lines();
    const db::ParamList parametros = query.Params();
    query.SQL().setLines(linhas);
    try {
        query.Open();
    } catch (...) {
        // The list stays as it was rather than blank; the error is still told.
        query.SQL().setLines(antigas);
        // The values are assigned after the old text is back, so they meet the statement they were
        // taken from.
        query.Params().Assign(parametros);
        // A second failure is swallowed here so that it can't replace the first one. Once the
        // inner handler ends, the bare throw raises the error of the new text again, whether or
        // not the old text reopened.
        try {
            query.Open();
        } catch (...) {
        }
        throw;
    }
}

void DefineImpressaoListagem(ImpressaoListagem impressao)
{
    // Replaces whatever listing was set before. Passing an empty function makes B_PrintClick
    // report printing as unavailable again.
    impressaoListagem() = std::move(impressao);
}

// ---------------------------------------------------------------- the window

TF_EntryGrid5::TF_EntryGrid5(vcl::Component* owner, const QString& name)
    : vcl::Form(owner, name), MainTable(Sessao(), u"Data_Base"_s), DS_MainTable(&MainTable)
{
    using T = TF_EntryGrid5;
    vcl::FormBuilder b(this);
    b.form().caption(u"<Inserir um Título>"_s);
    Position = vcl::poScreenCenter;
    // The form has to see keys before the focused control does, or FormKeyPress would not get the
    // chance to treat Enter as Tab.
    KeyPreview = true;
    resize(760, 460);

    auto* layout = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);
    b.add(VCL_M(Template_Panel1), this).in(layout, 1);
    client_ = new QVBoxLayout(Template_Panel1);
    client_->setContentsMargins(0, 0, 0, 0);

    // No click handler is linked here, unlike the other visible buttons: creating a record needs
    // the editor that a descendant owns.
    b.add(VCL_M(B_Novo), ToolBar1).caption(u"&Novo"_s).hint(u"Cria um novo registro"_s)
        .with(EstiloBotao5);
    b.add(VCL_M(B_Altera), ToolBar1).caption(u"&Altera"_s)
        .hint(u"Altera o registro corrente"_s).with(EstiloBotao5).onClick(&T::B_AlteraClick);
    b.add(VCL_M(B_Exclui), ToolBar1).caption(u"&Exclui"_s)
        .hint(u"Exclui o registro corrente"_s).with(EstiloBotao5).onClick(&T::B_ExcluiClick);
    b.add(VCL_M(Template_Separator1), ToolBar1);
    b.add(VCL_M(B_Localiza), ToolBar1).caption(u"&Localiza"_s).hint(u"Localiza um registro"_s)
        .with(EstiloBotao5).onClick(&T::B_LocalizaClick);
    b.add(VCL_M(B_Pesquisa_Principal), ToolBar1).caption(u"&Pesquisa"_s)
        .hint(u"Localiza um registro"_s).with(EstiloBotao5).hidden();
    b.add(VCL_M(B_Filtro), ToolBar1).caption(u"&Filtro"_s).hint(u"Filtra os dados"_s)
        .with(EstiloBotao5).onClick(&T::B_FiltroClick);
    b.add(VCL_M(Template_Separator2), ToolBar1);
    b.add(VCL_M(B_Print), ToolBar1).caption(u"&Imprime"_s)
        .hint(u"Imprime relatório de conferência"_s).with(EstiloBotao5).onClick(&T::B_PrintClick);
    b.add(VCL_M(Template_Separator3), ToolBar1);
    b.add(VCL_M(B_Sair), ToolBar1).caption(u"&Sair"_s).hint(u"Fechar a janela"_s)
        .with(EstiloBotao5).onClick(&T::B_SairClick);

    b.add(VCL_M(PopupMenu1), this);
    b.item(VCL_M(Novo1), PopupMenu1, u"&Novo"_s, vcl::ShortCut(vcl::VK_INSERT)).onClick(&T::Novo1Click);
    b.item(VCL_M(Altera1), PopupMenu1, u"&Altera"_s, vcl::ShortCut(vcl::VK_RETURN, Qt::AltModifier))
        .onClick(&T::Altera1Click);
    b.item(VCL_M(Exclui1), PopupMenu1, u"&Exclui"_s, vcl::ShortCut(vcl::VK_DELETE, Qt::ControlModifier))
        .onClick(&T::Exclui1Click);
    b.item(VCL_M(N1), PopupMenu1, u"-"_s);
    b.item(VCL_M(Filtro1), PopupMenu1, u"&Filtro"_s, vcl::ShortCut(Qt::Key_F, Qt::ControlModifier))
        .onClick(&T::Filtro1Click);
    b.item(VCL_M(Imprime1), PopupMenu1, u"&Imprime"_s, vcl::ShortCut(Qt::Key_P, Qt::ControlModifier))
        .onClick(&T::Imprime1Click);
    b.item(VCL_M(N2), PopupMenu1, u"-"_s);
    b.item(VCL_M(Sair1), PopupMenu1, u"&Sair"_s, vcl::ShortCut(vcl::VK_F4, Qt::AltModifier))
        .onClick(&T::Sair1Click);
    SetPopupMenu(PopupMenu1);

    b.query(VCL_M(MainTable)).cachedUpdates().updateObject(VCL_M(UPD_MainTable)).afterOpen(&T::MainTableAfterOpen)
        .afterPost(&T::MainTableAfterPost).afterDelete(&T::MainTableAfterDelete);
    b.source(VCL_M(DS_MainTable), MainTable);
    // A list opens on the rows its grid shows, whatever the table's size.
    MainTable.setFetchOnDemand(true);
    b.dataset(VCL_M(Q_Criterio_Filtro2));

    b.form().onCreate(&T::FormCreate).onShow(&T::FormShow).onClose(&T::FormClose).onDestroy(&T::FormDestroy)
        .onKeyPress(&T::FormKeyPress);
}

QString TF_EntryGrid5::IDS_0() const
{
    return Traduz("Listagem ", "Listado", "Report");
}

void TF_EntryGrid5::FormCreate(vcl::Component*)
{
    const int idioma = IdiomaAtivo();
    // Language 1 keeps the Portuguese captions given by the constructor. That is why the first
    // text of the Traduz calls below can be empty.
    if (idioma == 1) return;
    const QString altera = Traduz("", "&Edita", "&Edit");
    const QString exclui = Traduz("", "&Borra", "&Delete");
    const QString sair = Traduz("", "&Salir", "E&xit");
    B_Altera->SetCaption(altera);
    Altera1->SetCaption(altera);
    B_Exclui->SetCaption(exclui);
    Exclui1->SetCaption(exclui);
    B_Localiza->SetCaption(Traduz("", "En&contra", "&Find"));
    B_Sair->SetCaption(sair);
    Sair1->SetCaption(sair);
}

void TF_EntryGrid5::FormShow(vcl::Component*)
{
    // Each show starts with an empty set of criteria. The messages are then processed so that the
    // window can paint before the query, which may take time, is opened.
    CriaCriterios(Q_Criterio_Filtro2);
    if (vcl::Application* app = application()) app->ProcessMessages();
    const PermissoesUsuario p = LePermissoesUsuario();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
    // The denials must be in place by now, because MainTableAfterOpen uses them. FormClose leaves
    // MainTable open, so a later show may find it open already; the call after this one sets the
    // buttons without relying on the event.
    MainTable.Open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(vcl::Component*, vcl::TCloseAction&)
{
    Q_Criterio_Filtro2.Close();
}

void TF_EntryGrid5::FormDestroy(vcl::Component*)
{
    // The rows are held until the window is destroyed; closing it drops the criteria alone.
    MainTable.Close();
}

void TF_EntryGrid5::FormKeyPress(vcl::Component*, QChar& Key)
{
    vcl::EnterAsTabKeyPress(*this, Key, vcl::EnterAsTab::List);
}

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    // The structure is filled by position, and the four buttons share one type, as do the four
    // items. Two names swapped here would still compile and would enable the wrong control.
    AtivaBotoesLista({B_Novo, B_Altera, B_Exclui, B_Print, Novo1, Altera1, Exclui1, Imprime1}, MainTable, NO_Insert,
                     NO_Delete);
}

void TF_EntryGrid5::OrdenaPor(db::Query& query, const QString& linhaOrdem)
{
    // The wait cursor lives in an optional because there may be no application object. Its
    // destructor ends the wait on every way out, including an error raised by ReabreComTexto.
    std::optional<vcl::WaitCursor> espera;
    if (vcl::Application* app = application()) espera.emplace(*app, vcl::crSQLWait);
    QStringList linhas = query.SQL().lines();
    AplicaOrdemLista(linhas, linhaOrdem);
    ReabreComTexto(query, linhas);
}

void TF_EntryGrid5::CliqueTitulo(vcl::GridColumn* Column)
{
    if (!Column || !Column->Grid()) return;
    // The cast gives null both for a grid without a dataset and for a dataset that isn't a query,
    // and neither has SQL to order. The clause names no direction, so SQL sorts ascending and a
    // second click on the same title gives the same order.
    auto* query = dynamic_cast<db::Query*>(Column->Grid()->DataSet());
    if (!query) return;
    OrdenaPor(*query, u"ORDER BY "_s + NomeEntreAspas(Column->FieldName()));
}

void TF_EntryGrid5::CliqueTituloCxGrid(vcl::DBGrid* pGrid, vcl::GridColumn*)
{
    // The view's focused column decides, whatever was clicked.
    if (!pGrid) return;
    vcl::GridColumn* focada = pGrid->FocusedColumn();
    if (!focada) return;
    // The grid of that name found on this window is preferred, and the one passed in serves when
    // there is none.
    vcl::DBGrid* visao = Find<vcl::DBGrid>(pGrid->Name());
    auto* query = dynamic_cast<db::Query*>((visao ? visao : pGrid)->DataSet());
    if (!query) return;
    // An ascending column turns to DESC; a descending or unsorted one gets ASC, so the first click
    // on an unsorted column sorts upwards.
    const QString direcao = focada->SortOrder() == vcl::soAscending ? u"DESC"_s : u"ASC"_s;
    OrdenaPor(*query, u"ORDER BY "_s + NomeEntreAspas(focada->FieldName()) + u' ' + direcao);
}

void TF_EntryGrid5::B_AlteraClick(vcl::Component*) {}

void TF_EntryGrid5::B_ExcluiClick(vcl::Component*) {}

void TF_EntryGrid5::B_LocalizaClick(vcl::Component*)
{
    SetActiveControl(nullptr);
}

void TF_EntryGrid5::B_FiltroClick(vcl::Component*)
{
    F_FiltroGlobal2 = vcl::createForm<TF_FiltroGlobal2>(this);
    // This guard frees the dialog on every way out, including the exception Filtro raises for an
    // invalid date. The member is set to null before Free, so it never points to a freed dialog.
    struct Libera {
        TF_FiltroGlobal2*& dialogo;
        ~Libera()
        {
            TF_FiltroGlobal2* d = dialogo;
            dialogo = nullptr;
            d->Free();
        }
    } libera{F_FiltroGlobal2};
    // The kept criteria go in before the dialog runs and come back only after OK. A cancelled,
    // rejected or aborted filter leaves the previous criteria as they were.
    CopiaCriterios(Q_Criterio_Filtro2, F_FiltroGlobal2->Q_Criterio);
    F_FiltroGlobal2->Filtro(MainTable);
    if (F_FiltroGlobal2->OK) CopiaCriterios(F_FiltroGlobal2->Q_Criterio, Q_Criterio_Filtro2);
}

void TF_EntryGrid5::B_PrintClick(vcl::Component*)
{
    vcl::DBGrid* grade = Grid ? Grid : cxGridTV ? cxGridTV : cxGridBandTV;
    if (!grade) return;
    // Checked before FetchAll, so a window that can't print doesn't read the whole table first.
    if (!impressaoListagem()) throw rtl::Exception(u"A impressão de listagens não está disponível."_s);
    // The listing prints every row, not only those read so far.
    if (db::DataSet* ds = grade->DataSet()) ds->FetchAll();
    impressaoListagem()(*grade, IDS_0() + Caption());
}

void TF_EntryGrid5::B_SairClick(vcl::Component*)
{
    Close();
}

void TF_EntryGrid5::Novo1Click(vcl::Component*)
{
    // This menu item and the five below click their button instead of calling a handler, so
    // whatever a descendant links to the button serves the menu as well.
    B_Novo->Click();
}

void TF_EntryGrid5::Altera1Click(vcl::Component*)
{
    B_Altera->Click();
}

void TF_EntryGrid5::Exclui1Click(vcl::Component*)
{
    B_Exclui->Click();
}

void TF_EntryGrid5::Filtro1Click(vcl::Component*)
{
    B_Filtro->Click();
}

void TF_EntryGrid5::Imprime1Click(vcl::Component*)
{
    B_Print->Click();
}

void TF_EntryGrid5::Sair1Click(vcl::Component*)
{
    B_Sair->Click();
}

void TF_EntryGrid5::MainTableAfterOpen(db::DataSet&)
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost(db::DataSet&)
{
    // The first row saved into an empty list is what enables change, delete and print.
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete(db::DataSet&)
{
    // Deleting the last row leaves the dataset empty, which disables change, delete and print
    // again.
    Ativa_Desativa_Botoes();
}

}  // namespace fw
