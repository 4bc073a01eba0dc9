/*
 * Edits one history entry through the data source handed in by the caller, so changes land on that
 * dataset's current row. The status is kept as an id, with its description copied beside it for
 * display. Typing an id and picking one in the search both pass through dbSituacaoExit, the one
 * place that refreshes the description.
 */
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoiceHistorico.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_ZORPA.h"
#include "trade/exportorder/regras/InvoiceRegras.h"
#include "vcl/Builder.h"

#include <QGridLayout>

using namespace Qt::StringLiterals;

namespace ov {

// The data source is kept by reference, not copied: it must live as long as this form, since the
// handlers fetch its dataset anew on each call.
TF_OrdemVendaExportacaoDetalheInvoiceHistorico::TF_OrdemVendaExportacaoDetalheInvoiceHistorico(vcl::Component* owner,
                                                                                               db::DataSource& historico)
    : fw::TF_DetailGrid5(owner, u"F_OrdemVendaExportacaoDetalheInvoiceHistorico"_s), historico_(historico)
{
    using T = TF_OrdemVendaExportacaoDetalheInvoiceHistorico;
    vcl::FormBuilder b(this);
    b.form().caption(u"Histórico"_s);
    resize(560, 260);
    auto* painel = new QWidget(this);
    ClientLayout()->addWidget(painel, 1);
    auto* g = new QGridLayout(painel);
    g->addWidget(new vcl::Label(painel, QString(), u"Data"_s, this), 0, 0);
    b.add(VCL_M(cxDBDateEdit3), painel).field(historico, u"DATA"_s).at(g, 0, 1);
    g->addWidget(new vcl::Label(painel, QString(), u"Situação"_s, this), 1, 0);
    b.add(VCL_M(dbSituacao), painel).field(historico, u"ID_SITUACAO_INVOICE"_s).at(g, 1, 1).onExit(&T::dbSituacaoExit)
        .onKeyDown(&T::dbSituacaoKeyDown);
    b.add(VCL_M(btnSituacao), painel).caption(u"..."_s).hint(u"Pesquisa Situação (F3)"_s).at(g, 1, 2)
        .onClick(&T::btnSituacaoClick);
    b.add(VCL_M(dbtSituacao), painel).field(historico, u"DESCRICAO_SITUACAO"_s).at(g, 1, 3);
    g->addWidget(new vcl::Label(painel, QString(), u"Descrição"_s, this), 2, 0);
    b.add(VCL_M(DBMemo1), painel).field(historico, u"DESCRICAO"_s).at(g, 2, 1, 1, 3);
    // Typing stops at 256 characters.
    DBMemo1->SetMaxLength(256);
    FirstTabField = cxDBDateEdit3;
}

void TF_OrdemVendaExportacaoDetalheInvoiceHistorico::SomenteConsulta()
{
    for (vcl::Control* c : std::initializer_list<vcl::Control*>{cxDBDateEdit3, dbSituacao, btnSituacao, DBMemo1, B_Novo, B_Grava})
        c->SetEnabled(false);
    for (vcl::MenuItem* m : {Novo1, Grava1}) m->SetEnabled(false);
    // The two popup menus are switched off whole, beyond the two items above, so a right click
    // offers no way round the disabled buttons.
    PopupMenu1->setEnabled(false);
    PopupMenu2->setEnabled(false);
}

void TF_OrdemVendaExportacaoDetalheInvoiceHistorico::btnSituacaoClick(vcl::Component* Sender)
{
    if (dbSituacao->CanFocus()) dbSituacao->SetFocus();
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(Sql(u"PesquisaSituacao"_s).texto(), 1, 2, 3,
                                                       fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    historico_.DataSet()->FieldByName(u"ID_SITUACAO_INVOICE"_s).setValue(v);
    // The picked id was set by code, which raises no exit, so the description is refreshed
    // explicitly.
    dbSituacaoExit(Sender);
}

void TF_OrdemVendaExportacaoDetalheInvoiceHistorico::dbSituacaoExit(vcl::Component*)
{
    db::DataSet* h = historico_.DataSet();
    // The null test has to come first, as the state is read through the same pointer. Outside edit
    // and insert the entry is only being viewed and nothing is written.
    if (!h || (h->State() != db::DataSetState::Edit && h->State() != db::DataSetState::Insert)) return;
    const rtl::Variant codigo = h->FieldByName(u"ID_SITUACAO_INVOICE"_s).Value();
    // An empty id clears the description without a query. Otherwise the text is looked up by id:
    // with 3 typed, it is the descricao of the row whose id_situacao_invoice is 3.
    h->FieldByName(u"DESCRICAO_SITUACAO"_s)
        .setValue(codigo.isNullOrEmpty() ? rtl::Variant::null()
                                         : fw::BuscaValorCampo(u"zorpa_ven.situacao_invoice"_s, u"descricao"_s,
                                                               u"id_situacao_invoice"_s, QString(), codigo));
}

void TF_OrdemVendaExportacaoDetalheInvoiceHistorico::dbSituacaoKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    // F3 follows the button's state, so it does nothing once SomenteConsulta has disabled it.
    if (Key == vcl::VK_F3 && btnSituacao->Visible() && btnSituacao->Enabled()) btnSituacao->Click();
}

}  // namespace ov
