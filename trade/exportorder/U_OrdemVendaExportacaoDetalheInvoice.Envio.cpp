// The "Envio de Documentos" tab: the bank dispatches of the invoice, written
// as soon as they are posted or deleted.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoice.h"

#include "framework/U_ZORPA.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "vcl/Application.h"

#include <QBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

// Builds the dispatch query, its two buttons and its grid, and ties the inherited pop-up menu to
// them.
void TF_OrdemVendaExportacaoDetalheInvoice::MontaEnvio(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheInvoice;
    // Updates are cached, but the post and delete handlers apply them at once, so the cache never
    // waits for the invoice's save.
    b.query(VCL_M(Q_InvoiceEnvioBanco)).sql(SqlInvoice(u"Q_InvoiceEnvioBanco"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_InvoiceEnvioBanco)).insertSql(SqlInvoice(u"Upd_InvoiceEnvioBanco.Insert"_s).linhas)
        .modifySql(SqlInvoice(u"Upd_InvoiceEnvioBanco.Modify"_s).linhas)
        .deleteSql(SqlInvoice(u"Upd_InvoiceEnvioBanco.Delete"_s).linhas)
        .afterInsert(&T::Q_InvoiceEnvioBancoAfterInsert).afterPost(&T::Q_InvoiceEnvioBancoAfterPost)
        .afterDelete(&T::Q_InvoiceEnvioBancoAfterDelete);
    b.source(VCL_M(DS_InvoiceEnvioBanco), Q_InvoiceEnvioBanco);
    auto* v = new QVBoxLayout(TS_EnvioDocumentos);
    auto* barra = new QHBoxLayout;
    v->addLayout(barra);
    b.add(VCL_M(b_adiciona), TS_EnvioDocumentos).caption(u"Inclui Item"_s).in(barra).onClick(&T::b_adicionaClick);
    b.add(VCL_M(b_exclui), TS_EnvioDocumentos).caption(u"Exclui Item"_s).in(barra).onClick(&T::b_excluiClick);
    barra->addStretch(1);
    b.add(VCL_M(grdEnvioBanco), TS_EnvioDocumentos).in(v, 1);
    grdEnvioBanco->Level()->SetDataSource(&DS_InvoiceEnvioBanco);
    b.column(grdEnvioBanco->Level(), u"colNumeroCourrier"_s, u"NUMERO_COURRIER"_s, u"No. Courrier"_s).width(160);
    b.column(grdEnvioBanco->Level(), u"colDetalhes"_s, u"DETALHES"_s, u"Detalhes"_s).width(500);
    grdEnvioBanco->SetPopupMenu(PopupMenu2);
    b.inherited(Adiciona1).onClick(&T::PopupMenu2Click);
    b.inherited(Exclui1).onClick(&T::PopupMenu2Click);
}

// The frame's pop-up items click the tab's buttons while those are enabled.
void TF_OrdemVendaExportacaoDetalheInvoice::PopupMenu2Click(vcl::Component* Sender)
{
    // An unknown sender maps to null and does nothing. Clicking the button keeps the menu and the
    // toolbar on one path.
    vcl::SpeedButton* botao = Sender == Adiciona1 ? b_adiciona : Sender == Exclui1 ? b_exclui : nullptr;
    if (botao && botao->Enabled()) botao->Click();
}

void TF_OrdemVendaExportacaoDetalheInvoice::b_adicionaClick(vcl::Component*)
{
    db::DataSet& i = Invoice();
    // Pending changes to an invoice in edit are saved before a dispatch is added to it, and the
    // invoice then returns to edit.
    if (i.State() == db::DataSetState::Edit) {
        Grava();
        Altera();
    }
    // Opened on demand, as Insert needs an active dataset.
    if (!Q_InvoiceEnvioBanco.Active()) Reabre(Q_InvoiceEnvioBanco, u"Id_Invoice"_s);
    if (grdEnvioBanco->CanFocus()) grdEnvioBanco->SetFocus();
    // Only starts the row: AfterInsert fills its keys, and it reaches the database when it is
    // posted.
    Q_InvoiceEnvioBanco.Insert();
}

// Deletes the selected dispatches, or the current one if none is selected, after one confirmation
// for them all.
void TF_OrdemVendaExportacaoDetalheInvoice::b_excluiClick(vcl::Component*)
{
    if (!Q_InvoiceEnvioBanco.Active() || Q_InvoiceEnvioBanco.IsEmpty()) return;
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) return;
    // Keys are gathered before the first deletion because row numbers shift. With rows 2 and 3
    // selected, deleting row 2 turns the old row 3 into row 2, while its key stays the same.
    std::vector<rtl::Variant> chaves;
    const std::vector<int> selecionadas = grdEnvioBanco->SelectedRows(grdEnvioBanco->Level());
    const int campo = Q_InvoiceEnvioBanco.FieldByName(u"ID_INVOICE_ENVIO_BANCO"_s).Index();
    for (int linha : selecionadas) chaves.push_back(Q_InvoiceEnvioBanco.valueAt(linha, campo));
    if (chaves.empty()) chaves.push_back(Q_InvoiceEnvioBanco.FieldByName(u"ID_INVOICE_ENVIO_BANCO"_s).Value());
    // A key that can no longer be located is skipped. Each Delete fires AfterDelete, so the rows
    // are written one by one rather than as a batch.
    for (const rtl::Variant& k : chaves)
        if (Q_InvoiceEnvioBanco.Locate(u"ID_INVOICE_ENVIO_BANCO"_s, k)) Q_InvoiceEnvioBanco.Delete();
}

void TF_OrdemVendaExportacaoDetalheInvoice::Q_InvoiceEnvioBancoAfterInsert(db::DataSet& d)
{
    // The dispatch gets its own key from the sequence and the invoice's key from the current
    // invoice, so that must be set by now.
    d.FieldByName(u"ID_INVOICE_ENVIO_BANCO"_s).setValue(fw::ProximoSequencial(u"zorpa_ven.sq_invoice_envio_banco"_s));
    d.FieldByName(u"ID_INVOICE"_s).setValue(Invoice().FieldByName(u"ID_INVOICE"_s).Value());
}

void TF_OrdemVendaExportacaoDetalheInvoice::Q_InvoiceEnvioBancoAfterPost(db::DataSet& d)
{
    // Applies without looking at the transaction state, unlike the forecast expenses, which wait
    // for the save when one is running.
    d.ApplyUpdates();
    d.CommitUpdates();
}

void TF_OrdemVendaExportacaoDetalheInvoice::Q_InvoiceEnvioBancoAfterDelete(db::DataSet& d)
{
    // The same two steps as after a post: the deletion is sent, then dropped from the cache.
    d.ApplyUpdates();
    d.CommitUpdates();
}

}  // namespace ov
