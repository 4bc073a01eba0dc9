/*
 * Runs a modal window on the caller's dataset in one of three modes held in operation: change,
 * insert or view. Abre stores mode and dataset before ShowModal because FormActivate reads both to
 * put the dataset into the matching state. B_OKClick then posts in the two writing modes, while
 * FormClose treats a close without OK since the last activation as a cancel.
 */
#include "framework/legacy/C_Detail_Grid.h"

#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/KeyRules.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

TF_Detail_Grid::TF_Detail_Grid(vcl::Component* owner, const QString& name) : vcl::Form(owner, name)
{
    using T = TF_Detail_Grid;
    vcl::FormBuilder b(this);
    b.form().caption(u"Inserir o nome"_s);
    SetBorderStyle(vcl::bsSingle);
    BarraTituloSemMaximizar(this, false);
    Position = vcl::poScreenCenter;
    client_ = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);
    b.add(VCL_M(B_OK), ToolBar1).caption(u"&OK"_s).onClick(&T::B_OKClick);
    b.add(VCL_M(B_Cancela), ToolBar1).caption(u"&Cancela"_s).onClick(&T::B_CancelaClick);
    KeyPreview = true;
    b.form().onActivate(&T::FormActivate).onClose(&T::FormClose).onKeyPress(&T::FormKeyPress);
}

void TF_Detail_Grid::Abre(QChar modo, db::DataSet* tabela)
{
    operation = modo;
    MainTable = tabela;
    ShowModal();
}

void TF_Detail_Grid::NovoRegistro(db::DataSet* CurrentTable) { Abre(u'N', CurrentTable); }
void TF_Detail_Grid::AlteraRegistro(db::DataSet* CurrentTable) { Abre(u'A', CurrentTable); }
void TF_Detail_Grid::ConsultaRegistro(db::DataSet* CurrentTable) { Abre(u'C', CurrentTable); }

void TF_Detail_Grid::FocaPrimeiro()
{
    if (FirstTabField && FirstTabField->CanFocus()) FirstTabField->SetFocus();
}

void TF_Detail_Grid::FormActivate(vcl::Component*)
{
    press_ok = false;
    if (!MainTable) {
        application()->MessageDlg(u"Procedimento inválido de ativação do formulário."_s, vcl::mtError,
                                  vcl::mbOK);
        // The window goes; the host's process stays.
        Close();
        return;
    }
    if (operation == u'A') {
        MainTable->Edit();
        FocaPrimeiro();
    } else if (operation == u'N') {
        MainTable->Insert();
        FocaPrimeiro();
    } else if (operation == u'C') {
        // Every control that could take the focus is switched off, at any depth.
        while (vcl::Control* c = FindNextControl(nullptr, vcl::TabDirection::Forward)) {
            if (!c->TabStop()) break;
            // Disabling a control takes it out of the search, so each pass finds another one until
            // none is left.
            c->SetEnabled(false);
        }
        // The loop may have disabled this button too, and viewing needs it to close the window.
        B_OK->SetEnabled(true);
    }
}

void TF_Detail_Grid::B_OKClick(vcl::Component*)
{
    press_ok = true;
    if (operation == u'A') {
        MainTable->Post();
        MainTable->Refresh();
        Close();
    } else if (operation == u'N') {
        // The window stays open for a series of records: post, reload, then a fresh insert with
        // the focus back on the first field.
        MainTable->Post();
        MainTable->Refresh();
        MainTable->Insert();
        FocaPrimeiro();
    } else if (operation == u'C') {
        Close();
    }
}

void TF_Detail_Grid::B_CancelaClick(vcl::Component*)
{
    // MainTable is null when FormActivate refused the opening: its Close leads through FormClose
    // to here.
    if (MainTable) MainTable->Cancel();
    // Already closing (run from FormClose): asking to close again would start the close anew.
    if (!fechando_) Close();
}

void TF_Detail_Grid::FormClose(vcl::Component*, vcl::TCloseAction&)
{
    if (press_ok) return;
    // Example: Cancela cancels and calls Close, FormClose comes back to B_CancelaClick, and the
    // raised flag keeps that second pass from closing again.
    fechando_ = true;
    // Lowers the flag even if the cancel throws; left up, Cancela would no longer close the
    // window.
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{fechando_};
    B_CancelaClick(this);
}

void TF_Detail_Grid::FormKeyPress(vcl::Component*, QChar& Key)
{
    vcl::EnterAsTabKeyPress(*this, Key, vcl::EnterAsTab::Memo);
}

}  // namespace fw
