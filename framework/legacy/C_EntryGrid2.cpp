/*
 * Runs a list window over one query, from permissions and opening to filtering, sorting, row
 * refresh and printing. FormShow keeps the filter query's text as a base, and Filtra builds each
 * new statement from that base, so one criterion replaces the last instead of nesting inside it.
 * OnCliqueTitulo works on the current SQL instead, and AtualizaValueFields reads a single row
 * through the base. The last criterion, order and extra condition live in the window because the
 * dialog is created and freed on each run. FormShow must therefore come before filtering or
 * refreshing a row.
 */
#include "framework/legacy/C_EntryGrid2.h"

#include "framework/U_Biblioteca.h"
#include "framework/U_Listagem5.h"
#include "framework/legacy/C_FiltroGlobal.h"
#include "framework/legacy/Controles.h"
#include "framework/legacy/U_Listagem.h"
#include "framework/legacy/U_ZORPA.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

TF_EntryGrid2::TF_EntryGrid2(vcl::Component* owner, const QString& name) : vcl::Form(owner, name)
{
    using T = TF_EntryGrid2;
    vcl::FormBuilder b(this);
    b.form().caption(u"F_EntryGrid2"_s);
    Position = vcl::poScreenCenter;
    // This call sets ToolBar1, the parent of the buttons below, so it has to come first.
    client_ = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);

    b.add(VCL_M(B_Novo), ToolBar1).caption(u"&Novo"_s).hint(u"Cria um novo registro"_s);
    b.add(VCL_M(B_Altera), ToolBar1).caption(u"&Altera"_s)
        .hint(u"Altera o registro corrente"_s).onClick(&T::B_AlteraClick);
    b.add(VCL_M(B_Exclui), ToolBar1).caption(u"&Exclui"_s)
        .hint(u"Exclui o registro corrente"_s).onClick(&T::B_ExcluiClick);
    b.add(VCL_M(B_Filtro), ToolBar1).caption(u"&Filtro"_s).hint(u"Filtra os dados"_s)
        .onClick(&T::B_FiltroClick);
    // The button starts disabled and nothing in this class enables it; a window that prints has to
    // do so itself.
    b.add(VCL_M(B_Print), ToolBar1).caption(u"&Imprime"_s)
        .hint(u"Imprime relatório de conferência"_s).disabled().onClick(&T::B_PrintClick);
    b.add(VCL_M(B_Sair), ToolBar1).caption(u"&Sair"_s).hint(u"Fechar a tela"_s)
        .onClick(&T::B_SairClick);

    b.add(VCL_M(PopupMenu1), this);
    SetPopupMenu(PopupMenu1);
    b.item(VCL_M(Novo1), PopupMenu1, u"&Novo"_s, vcl::ShortCut(vcl::VK_INSERT)).onClick(&T::Novo1Click);
    b.item(VCL_M(Altera1), PopupMenu1, u"&Altera"_s, vcl::ShortCut(vcl::VK_RETURN, Qt::AltModifier))
        .onClick(&T::Altera1Click);
    b.item(VCL_M(Exclui1), PopupMenu1, u"&Exclui"_s, vcl::ShortCut(vcl::VK_DELETE, Qt::ControlModifier))
        .onClick(&T::Exclui1Click);
    b.item(VCL_M(Filtro1), PopupMenu1, u"&Filtro"_s, vcl::ShortCut(Qt::Key_F, Qt::ControlModifier))
        .onClick(&T::Filtro1Click);
    b.item(VCL_M(Imprime1), PopupMenu1, u"&Imprime"_s, vcl::ShortCut(Qt::Key_P, Qt::ControlModifier))
        .onClick(&T::Imprime1Click);
    b.item(VCL_M(Sair1), PopupMenu1, u"&Sair"_s, vcl::ShortCut(vcl::VK_F4, Qt::AltModifier))
        .onClick(&T::Sair1Click);
    b.item(VCL_M(Permisses1), PopupMenu1, u"Permissões"_s);

    // With KeyPreview on, the form gets a key before the focused control does, which FormKeyPress
    // relies on to catch Enter.
    KeyPreview = true;
    b.form().onCreate(&T::FormCreate).onShow(&T::FormShow).onDestroy(&T::FormDestroy).onKeyPress(&T::FormKeyPress);
    resize(640, 420);
}

void TF_EntryGrid2::FormCreate(vcl::Component*)
{
    EntryGridCriado = true;
    FormCriado = true;
}

void TF_EntryGrid2::FormShow(vcl::Component*)
{
    // A window with a single query filters that one. The fallback has to be settled before the
    // next line reads the base text from it.
    if (!MainTableFiltro) MainTableFiltro = MainTable;
    if (MainTableFiltro) SQL_INICIAL_Filtro = MainTableFiltro->SQL().Text();
    NomeFormAtual = Name();
    if (vcl::Application* app = application()) app->ProcessMessages();
    const Permissoes p = LePermissoes();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
    B_Novo->SetEnabled(!NO_Insert);
    // The editor opens read-only for such a user: the button stays.
    B_Altera->SetCaption(NO_Update ? u"&Visualiza"_s : u"&Altera"_s);
    B_Exclui->SetEnabled(!NO_Delete);
    // The menu entries copy the buttons' state once it is set, so a refused permission also blocks
    // the Insert and Ctrl+Delete shortcuts.
    Novo1->SetEnabled(B_Novo->Enabled());
    Altera1->SetEnabled(B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Enabled());
    // A list opens on the rows its grid shows, whatever the table's size; a
    // query the descendant opened itself stays as it was read.
    for (db::Query* q : {MainTable, MainTableFiltro})
        if (q && !q->Active()) q->setFetchOnDemand(true);
    // Only MainTable is opened here. A separate MainTableFiltro just had its fetch mode set above.
    if (MainTable) MainTable->Open();
}

void TF_EntryGrid2::FormDestroy(vcl::Component*)
{
    if (MainTable) MainTable->Close();
    NomeFormAtual.clear();
}

void TF_EntryGrid2::FormKeyPress(vcl::Component*, QChar& Key)
{
    if (Key != QChar(vcl::CHAR_ENTER)) return;
    // Clearing the key swallows it, so the focused control does not handle the same Enter as well.
    Key = QChar(0);
    SelectNext(vcl::TabDirection::Forward);
}

void TF_EntryGrid2::B_AlteraClick(vcl::Component*) {}
void TF_EntryGrid2::B_ExcluiClick(vcl::Component*) {}

void TF_EntryGrid2::B_SairClick(vcl::Component*)
{
    Close();
}

// Each menu entry clicks its button, so it runs whatever handler the button has and a descendant
// need not link the menu too.
void TF_EntryGrid2::Novo1Click(vcl::Component*) { B_Novo->Click(); }
void TF_EntryGrid2::Altera1Click(vcl::Component*) { B_Altera->Click(); }
void TF_EntryGrid2::Exclui1Click(vcl::Component*) { B_Exclui->Click(); }
void TF_EntryGrid2::Filtro1Click(vcl::Component*) { B_Filtro->Click(); }
void TF_EntryGrid2::Imprime1Click(vcl::Component*) { B_Print->Click(); }
void TF_EntryGrid2::Sair1Click(vcl::Component*) { B_Sair->Click(); }

// ---------------------------------------------------------------- filter

void TF_EntryGrid2::Filtra(ModoFiltro modo, const QString* condicao)
{
    if (!MainTableFiltro) return;
    const QString antigo = MainTableFiltro->SQL().Text();
    auto* dialogo = vcl::createForm<TF_FiltroGlobal>(application());
    // Frees the dialog on every way out, including the exception that Filtro lets through when the
    // criterion is rejected.
    struct Libera {
        TF_FiltroGlobal* f;
        ~Libera() { f->Free(); }
    } libera{dialogo};
    // The dialog gets the base text, not the current SQL, so the new criterion takes the place of
    // the one already applied.
    dialogo->SQL_MAINTABLE = SQL_INICIAL_Filtro;
    dialogo->MemoWhere->SetText(ULTIMO_CRITERIO_Filtro);
    // Without a condition of its own, as from B_FiltroClick, the run reuses the last extra one, so
    // what AplicaFiltro set still holds after the user filters by hand.
    dialogo->CONDICAO_EXTRA = condicao ? *condicao : ULTIMA_CONDICAO_EXTRA;
    dialogo->DefineOrdem(ULTIMO_ORDER_BY_Filtro);
    const QString novo = dialogo->Filtro(MainTableFiltro, modo == ModoFiltro::Oculto);
    const auto parametros = dialogo->ParametersValues;
    const QString criterio = dialogo->MemoWhere->Text();
    const QString ordem = dialogo->OrdemComoTexto();

    // Cancela gives the text back as it was: nothing to do.
    if (novo.compare(antigo, Qt::CaseInsensitive) == 0) return;
    // The state is remembered only from here on, so a cancelled or aborted run leaves the previous
    // criterion and order for the next dialog.
    ULTIMO_CRITERIO_Filtro = criterio;
    ULTIMO_ORDER_BY_Filtro = ordem;
    if (condicao) ULTIMA_CONDICAO_EXTRA = *condicao;
    vcl::WaitCursor espera(*application());
    MainTableFiltro->SQL().setText(novo);
    // The saved parameters are put back by name after the text has changed; one that the new text
    // no longer has is skipped.
    for (const auto& p : parametros) {
        if (db::Param* q = MainTableFiltro->Params().FindParam(p.nome)) {
            q->setDataType(p.tipo);
            q->setValue(p.valor);
        }
    }
    MainTableFiltro->Open();
}

void TF_EntryGrid2::B_FiltroClick(vcl::Component*)
{
    Filtra(ModoFiltro::Dialogo, nullptr);
}

void TF_EntryGrid2::AplicaFiltro(const QString& Condicao)
{
    Filtra(ModoFiltro::Oculto, &Condicao);
}

// ---------------------------------------------------------------- title click

void TF_EntryGrid2::OnCliqueTitulo(vcl::GridColumn* Column)
{
    vcl::WaitCursor espera(*application());
    if (!Column) return;
    db::Field* f = Column->Field();
    // A column without a field, or whose dataset is not a db::Query, has no SQL to change and is
    // left unsorted.
    auto* q = f ? dynamic_cast<db::Query*>(f->DataSet()) : nullptr;
    if (!q) return;
    const QString campo = u"\""_s + Column->FieldName() + u"\""_s;
    QString s = q->SQL().Text();
    // A second click on the same column reverses the order.
    const QString direcao = s.contains(u"ORDER BY "_s + campo + u" ASC /* ORDER ASC */"_s)
                                ? u" DESC /* ORDER DESC */"_s
                                : u" ASC /* ORDER ASC */"_s;
    // Everything from the marker on is cut and written anew, so the text is wrapped only once.
    // With SELECT * FROM T, a first click on NOME gives SELECT * FROM (SELECT * FROM T) X, the
    // marker and ORDER BY "NOME" ASC; a second click cuts at the marker and adds DESC, and a third
    // returns to ASC. The filter dialog writes the same marker before its order, so a click
    // replaces that order too.
    const qsizetype marca = s.indexOf(u"/* Clausula ORDER BY */"_s);
    if (marca >= 0)
        s = s.left(marca);
    else
        s = u"SELECT * FROM ("_s + s + u") X"_s;
    // The update bracket holds back change notices, so the query reacts to the complete text and
    // not to a statement without its order.
    q->SQL().BeginUpdate();
    q->SQL().setText(s);
    q->SQL().Add(u"/* Clausula ORDER BY */"_s);
    q->SQL().Add(u"ORDER BY "_s + campo + direcao);
    q->SQL().EndUpdate();
    q->Open();
    // The quoted name is already valid comma text: DefineOrdem reads "NOME" back as NOME when the
    // dialog next opens. The window is reached through the query's owner, so a query owned by
    // something else is sorted but not remembered.
    if (auto* lista = dynamic_cast<TF_EntryGrid2*>(q->Owner()); lista && q == lista->MainTableFiltro)
        lista->ULTIMO_ORDER_BY_Filtro = campo;
}

// ---------------------------------------------------------------- row refresh

void TF_EntryGrid2::AtualizaValueFields(const QString& pChaveUnica)
{
    if (!MainTable || !MainTable->Active() || MainTable->IsEmpty()) return;
    // A column name cannot be passed as a query parameter, so it is checked before it is joined
    // into the SQL text.
    ChecaIdentificador(pChaveUnica);
    // The row is read through the base text, without the user's criterion, so it is still found
    // when the saved values no longer match the filter. Values are copied by position further
    // down, so the base must give its columns in the order of MainTable.
    db::Query q(Sessao(), u"Data_Base"_s);
    q.SQL().setText(u"SELECT * FROM ( "_s + SQL_INICIAL_Filtro + u" )\r\n WHERE "_s +
                    pChaveUnica + u" = :pChaveUnica"_s);
    // The key parameter comes last in the text, so the indexes before it match those of MainTable.
    // With two parameters in the base, 0 and 1 take MainTable's values and 2 takes the key of the
    // current row.
    for (int i = 0; i < q.ParamCount(); ++i) {
        db::Param& p = q.Params()[i];
        if (p.Name().compare(u"pChaveUnica"_s, Qt::CaseInsensitive) == 0) {
            p.AssignField(MainTable->FieldByName(pChaveUnica));
        } else if (i < MainTable->ParamCount()) {
            p.setDataType(MainTable->Params()[i].DataType());
            p.setValue(MainTable->Params()[i].Value());
        }
    }
    q.Open();
    // The row is gone from the database; the grid keeps showing its old values.
    if (q.IsEmpty()) return;
    // The row takes the database's values in memory only. Other changes
    // still waiting in the cache must not be taken as written: then the row
    // stays as it is.
    if (MainTable->CachedUpdates() && MainTable->UpdatesPending()) return;
    // The original flags are read before they are changed, so that restaura can put them back.
    // Cached updates must be on while the row is edited, otherwise Post would write to the
    // database.
    const bool emCache = MainTable->CachedUpdates();
    const bool somenteLeitura = MainTable->ReadOnly();
    MainTable->setReadOnly(false);
    if (!emCache) MainTable->setCachedUpdates(true);
    // Holds only the fields unlocked here, so a field that was writable before is not locked by
    // restaura.
    std::vector<db::Field*> liberados;
    auto restaura = [&] {
        for (db::Field* f : liberados) f->setReadOnly(true);
        if (!emCache) MainTable->setCachedUpdates(false);
        MainTable->setReadOnly(somenteLeitura);
    };
    try {
        MainTable->Edit();
        // The shorter field list sets the limit, so neither dataset is read past its end.
        const int n = std::min(MainTable->FieldCount(), q.FieldCount());
        for (int i = 0; i < n; ++i) {
            db::Field& destino = MainTable->Fields(i);
            if (destino.Calculated()) continue;
            if (destino.ReadOnly()) {
                destino.setReadOnly(false);
                liberados.push_back(&destino);
            }
            destino.setValue(q.Fields(i).Value());
        }
        MainTable->Post();
        // Drops the pending mark that Post left in the cache, so the row counts as unchanged and
        // is not written later.
        MainTable->CommitUpdates();
    } catch (...) {
        // Cancel comes first so the flags are restored on a dataset that is no longer being
        // edited. If the failure came from Edit itself, there is nothing to cancel.
        if (MainTable->State() == db::DataSetState::Edit) MainTable->Cancel();
        restaura();
        throw;
    }
    restaura();
}

// ---------------------------------------------------------------- print

void TF_EntryGrid2::B_PrintClick(vcl::Component*)
{
    // The listing prints every row, not only those read so far.
    for (vcl::DBGrid* g : {Grid, cxGridTV, cxGridBandTV})
        if (db::DataSet* ds = g ? g->DataSet() : nullptr) ds->FetchAll();
    if (Grid) {
        F_Listagem = new TF_Listagem(application());
        // The shared pointer is cleared before the listing is freed, so F_Listagem never points to
        // a freed object, even when the preview throws.
        struct Libera {
            ~Libera()
            {
                TF_Listagem* l = F_Listagem;
                F_Listagem = nullptr;
                if (l) l->Free();
            }
        } libera;
        F_Listagem->CriaRelatorio(Grid);
        F_Listagem->QRLabel1->Caption = u"Listagem "_s + Caption();
        F_Listagem->Preview();
        return;
    }
    // The table view wins when a window has both kinds.
    vcl::DBGrid* visao = cxGridTV ? cxGridTV : cxGridBandTV;
    if (!visao) return;
    auto* listagem = new TF_Listagem5(application());
    struct Libera {
        TF_Listagem5* l;
        ~Libera() { l->Free(); }
    } libera{listagem};
    listagem->CriaRelatorio(visao);
    listagem->QRLabel1->Caption = u"Listagem "_s + Caption();
    listagem->Preview();
}

}  // namespace fw
