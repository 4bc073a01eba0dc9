/*
 * Opens one record of the caller's query in a modal window to insert, change or view it, or
 * deletes it after a question. The opening methods store the query in MainTable, which the buttons
 * and the close handler then work on; saving goes through AplicaRegistro with the OnCommit hook.
 * The window is reused, so what a read-only run changes is kept in SavedObjects until
 * RestauraEstados puts it back.
 */
#include "framework/legacy/C_DetailGrid2.h"

#include "db/Database.h"
#include "framework/C_DetailGrid5.h"
#include "framework/U_ZORPA.h"
#include "framework/legacy/Controles.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/KeyRules.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

TF_DetailGrid2::TF_DetailGrid2(vcl::Component* owner, const QString& name) : vcl::Form(owner, name)
{
    using T = TF_DetailGrid2;
    vcl::FormBuilder b(this);
    b.form().caption(u"F_DetailGrid2"_s);
    Position = vcl::poScreenCenter;
    BarraTituloSemMaximizar(this, true);
    client_ = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);

    b.add(VCL_M(B_Novo), ToolBar1).caption(u"&Novo"_s)
        .hint(u"Grava e insere um novo registro"_s).onClick(&T::B_NovoClick);
    b.add(VCL_M(B_Grava), ToolBar1).caption(u"&Grava"_s).hint(u"Grava e fecha a tela"_s)
        .onClick(&T::B_GravaClick);
    b.add(VCL_M(B_Sair), ToolBar1).caption(u"&Sair"_s).hint(u"Fechar a tela"_s)
        .onClick(&T::B_SairClick);

    b.add(VCL_M(PopupMenu1), this);
    SetPopupMenu(PopupMenu1);
    b.item(VCL_M(Novo1), PopupMenu1, u"&Novo"_s, vcl::ShortCut(vcl::VK_INSERT)).onClick(&T::Novo1Click);
    b.item(VCL_M(Grava1), PopupMenu1, u"&Grava"_s, vcl::ShortCut(Qt::Key_S, Qt::ControlModifier))
        .onClick(&T::Grava1Click);
    b.item(VCL_M(N1), PopupMenu1, u"-"_s);
    b.item(VCL_M(Sair1), PopupMenu1, u"&Sair"_s, vcl::ShortCut(vcl::VK_ESCAPE)).onClick(&T::Sair1Click);

    b.add(VCL_M(PopupMenu2), this);
    b.item(VCL_M(Adiciona1), PopupMenu2, u"&Adiciona"_s, vcl::ShortCut(vcl::VK_INSERT));
    b.item(VCL_M(Modifica1), PopupMenu2, u"&Modifica"_s, vcl::ShortCut(vcl::VK_RETURN, Qt::AltModifier));
    b.item(VCL_M(Exclui1), PopupMenu2, u"&Exclui"_s, vcl::ShortCut(vcl::VK_DELETE, Qt::ControlModifier));

    if (DataModule_Library) siLang_F_DetailGrid2.Dispatcher = &DataModule_Library->siLangDispatcher_Main;

    // The form sees each key before the focused control does; FormKeyPress depends on it.
    KeyPreview = true;
    b.form().onCreate(&T::FormCreate).onShow(&T::FormShow).onActivate(&T::FormActivate).onClose(&T::FormClose)
        .onKeyPress(&T::FormKeyPress);
}

void TF_DetailGrid2::FormCreate(vcl::Component*)
{
    // Empty hooks instead of unset ones, because calling an unset std::function throws
    // std::bad_function_call. A hook assigned before this point is overwritten.
    OnCommit = [](bool) {};
    OnCancel = [] {};
    SavedObjects.clear();
}

void TF_DetailGrid2::FormShow(vcl::Component*)
{
    if (!FirstTabField || !FirstTabField->Enabled() || !FirstTabField->CanFocus()) return;
    try {
        FirstTabField->SetFocus();
    } catch (...) {
        // A window that cannot focus its first field still opens.
    }
}

void TF_DetailGrid2::FormKeyPress(vcl::Component*, QChar& Key)
{
    vcl::EnterAsTabKeyPress(*this, Key, vcl::EnterAsTab::Memo);
}

// ---------------------------------------------------------------- record operations

void TF_DetailGrid2::LePermissoesUsuario()
{
    const Permissoes p = LePermissoes();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
}

void TF_DetailGrid2::RestauraEstados()
{
    // Entry 0 carries just the show handler; the others carry a control whose SavedClass decides
    // the cast, so the name must match the object's real type. With an empty list nothing changes,
    // OnShow included.
    for (size_t i = 0; i < SavedObjects.size(); ++i) {
        const TSavedObject& s = SavedObjects[i];
        if (i == 0) {
            OnShow = s.OnShow;
            continue;
        }
        if (s.SavedClass == QLatin1String("TSpeedButton"))
            static_cast<vcl::SpeedButton*>(s.SavedObject)->SetEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TMenuItem"))
            static_cast<vcl::MenuItem*>(s.SavedObject)->SetEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TDBGrid"))
            static_cast<vcl::DBGrid*>(s.SavedObject)->SetReadOnly(s.ReadOnly);
    }
    SavedObjects.clear();
}

void TF_DetailGrid2::NovoRegistro(db::Query* MTable)
{
    LePermissoesUsuario();
    // Must precede ShowModal: after a read-only run OnShow is empty and the buttons stay disabled
    // until this call.
    RestauraEstados();
    MainTable = MTable;
    SaveObjectsNow = false;
    Novo();
    ShowModal();
    // Still in Edit or Insert here means the window closed with the record neither posted nor
    // cancelled, for example when FormClose found no change to ask about.
    if (MainTable && (MainTable->State() == db::DataSetState::Edit || MainTable->State() == db::DataSetState::Insert))
        MainTable->Cancel();
}

void TF_DetailGrid2::AlteraRegistro(db::Query* MTable)
{
    MainTable = MTable;
    LePermissoesUsuario();
    // A read-only run took the show handler away.
    if (!OnShow && !SavedObjects.empty()) OnShow = SavedObjects.front().OnShow;
    // Only a request: FormActivate carries it out once the window is up. The record goes into edit
    // even without update permission; FormClose then asks nothing and the Cancel below ends the
    // edit.
    SaveObjectsNow = NO_Update;
    Altera();
    ShowModal();
    if (MainTable && (MainTable->State() == db::DataSetState::Edit || MainTable->State() == db::DataSetState::Insert))
        MainTable->Cancel();
}

void TF_DetailGrid2::ExcluiRegistro(db::Query* MTable)
{
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) !=
        vcl::mrYes)
        return;
    MainTable = MTable;
    AplicaRegistro(*MainTable, true, OnCommit);
}

void TF_DetailGrid2::ConsultaRegistro(db::Query* MTable)
{
    MainTable = MTable;
    for (vcl::SpeedButton* b : {B_Grava, B_Novo}) b->SetEnabled(false);
    for (vcl::MenuItem* m : {Grava1, Novo1}) m->SetEnabled(false);
    // The destructor turns the buttons and items on again even when ShowModal throws; the reused
    // window would otherwise stay without Grava and Novo.
    struct Reabilita {
        TF_DetailGrid2* f;
        ~Reabilita()
        {
            for (vcl::SpeedButton* b : {f->B_Grava, f->B_Novo}) b->SetEnabled(true);
            for (vcl::MenuItem* m : {f->Grava1, f->Novo1}) m->SetEnabled(true);
        }
    } reabilita{this};
    ShowModal();
}

void TF_DetailGrid2::Novo()
{
    MainTable->Insert();
}

void TF_DetailGrid2::Altera()
{
    MainTable->Edit();
}

void TF_DetailGrid2::Cancela()
{
    if (MainTable) MainTable->CancelUpdates();
}

void TF_DetailGrid2::Grava()
{
    ExecutaOnExit();
    // The window stays open with the user's values when the save fails.
    AplicaRegistro(*MainTable, false, OnCommit);
}

// Speed buttons and shortcuts do not take the focus, so the edit being typed in may have neither
// written its text nor run its exit handler. Both are forced here, in that order, before the save;
// a focused control that is no DBEdit is left alone.
void TF_DetailGrid2::ExecutaOnExit()
{
    auto* edit = dynamic_cast<vcl::DBEdit*>(ActiveControl());
    if (!edit) return;
    // Taken off for the moment, or clearing the active control below would run it a first time.
    const vcl::NotifyEvent saida = edit->OnExit;
    edit->OnExit = nullptr;
    // Puts handler and focus back on every way out, also when the handler throws.
    struct Religa {
        QPointer<vcl::DBEdit> e;
        vcl::NotifyEvent h;
        ~Religa()
        {
            // An exit handler that closed the window took the edit with it.
            if (!e) return;
            e->OnExit = h;
            if (e->CanFocus()) {
                // An exception leaving a destructor would end the program.
                try {
                    e->SetFocus();
                } catch (...) {
                }
            }
        }
    } religa{edit, saida};
    // The edit hands its text to its field without running the handler...
    SetActiveControl(nullptr);
    // ...which then runs once, on the value as written.
    if (saida) saida(edit);
}

// ---------------------------------------------------------------- read-only mode

void TF_DetailGrid2::FormActivate(vcl::Component*)
{
    if (!SaveObjectsNow) return;
    ModoSomenteLeitura();
}

void TF_DetailGrid2::ModoSomenteLeitura()
{
    raise();
    // States still kept from an earlier read-only run go back first, so the
    // next new record finds the window as it was before any of them.
    if (!SavedObjects.empty()) RestauraEstados();
    // Entry 0 names no control. Example: if the form owns just the buttons and menu items built in
    // the constructor, the list ends with 9 entries: the handler, 2 speed buttons and 6 menu
    // items.
    TSavedObject mostra;
    mostra.OnShow = OnShow;
    SavedObjects.push_back(mostra);
    OnShow = nullptr;
    for (int i = 0; i < ComponentCount(); ++i) {
        vcl::Component* c = Components(i);
        // Names are compared exactly: a control whose class reports another name is neither saved
        // nor disabled. The match is also what the static_casts below rely on.
        const QLatin1String classe(c->ClassName());
        TSavedObject s;
        s.SavedObject = c;
        s.SavedClass = classe;
        if (classe == QLatin1String("TSpeedButton") && c != B_Sair) {
            auto* b = static_cast<vcl::SpeedButton*>(c);
            s.Enabled = b->Enabled();
            b->SetEnabled(false);
        } else if (classe == QLatin1String("TMenuItem") && c != Sair1) {
            auto* m = static_cast<vcl::MenuItem*>(c);
            s.Enabled = m->Enabled();
            m->SetEnabled(false);
        } else if (classe == QLatin1String("TDBGrid")) {
            auto* g = static_cast<vcl::DBGrid*>(c);
            s.ReadOnly = g->ReadOnly();
            g->SetReadOnly(true);
        } else {
            continue;
        }
        SavedObjects.push_back(s);
    }
    // The window can be activated again while it is open; with the flag down FormActivate leaves
    // it alone.
    SaveObjectsNow = false;
}

// ---------------------------------------------------------------- closing

void TF_DetailGrid2::FormClose(vcl::Component*, vcl::TCloseAction& Action)
{
    if (!MainTable || NO_Update || !MainTable->CachedUpdates()) return;
    // UpdatesPending covers changes already posted to the cache, RegistroAlterado the record still
    // being edited; either one is enough to ask.
    if (!MainTable->UpdatesPending() && !RegistroAlterado(MainTable)) return;
    const int resposta = application()->MessageDlg(u"Dados alterados. Deseja gravar o registro?"_s,
                                                   vcl::mtConfirmation, vcl::mbYesNoCancel);
    if (resposta == vcl::mrYes)
        Grava();
    else if (resposta == vcl::mrNo)
        Cancela();
    else
        Action = vcl::caNone;
}

// ---------------------------------------------------------------- buttons

void TF_DetailGrid2::B_NovoClick(vcl::Component* Sender)
{
    // If the save throws, Novo is not reached and no new record is begun.
    Grava();
    Novo();
    // The new record starts like a freshly shown window.
    if (OnShow) {
        // The copy keeps the handler alive should it replace OnShow while it runs.
        const vcl::NotifyEvent h = OnShow;
        h(Sender);
    }
}

void TF_DetailGrid2::B_GravaClick(vcl::Component*)
{
    // The virtual call lets a descendant's checks run first; an exception from them or from the
    // save skips Close.
    Grava();
    Close();
}

void TF_DetailGrid2::B_SairClick(vcl::Component*)
{
    Close();
}

void TF_DetailGrid2::Novo1Click(vcl::Component*) { B_Novo->Click(); }
void TF_DetailGrid2::Grava1Click(vcl::Component*) { B_Grava->Click(); }
void TF_DetailGrid2::Sair1Click(vcl::Component*) { B_Sair->Click(); }

}  // namespace fw
