/*
 * Moves the container on the order window's current Q_Container row to an invoice the user types
 * or picks. The destination stays plain text until the confirming click, which resolves it within
 * the order, checks the movement, writes it and reopens the container lists. Building the
 * destination field and searching for it are free functions that take the form or edit to work on,
 * so they do not depend on this form's class.
 */
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheMoverContainer.h"

#include "framework/C_PesquisaGlobal5.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/regras/Containers.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/KeyRules.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

// The three pointers are outputs, and the form passed as owner also owns the controls.
void MontaInvoiceDestino(fw::TFilter5* f, vcl::Label*& rotulo, vcl::Edit*& edicao, vcl::SpeedButton*& botao)
{
    auto* linha = new QHBoxLayout;
    f->ClientLayout()->addLayout(linha);
    rotulo = new vcl::Label(f, u"Label1"_s, u"Invoice Destino"_s, f);
    edicao = new vcl::Edit(f, u"edInvoice"_s, f);
    botao = new vcl::SpeedButton(f, u"b_invoice"_s, u"..."_s, f);
    linha->addWidget(rotulo);
    linha->addWidget(edicao, 1);
    linha->addWidget(botao);
}

void PesquisaInvoiceDestino(TF_OrdemVendaExportacaoDetalhe* detalhe, vcl::Edit* edInvoice)
{
    if (edInvoice->CanFocus()) edInvoice->SetFocus();
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(SqlPesquisaInvoiceDestino(detalhe->IdOrdemVenda()), 1, 2, 3,
                                                        fw::pgWordSearch, QString());
    // Without a choice, the text already typed is kept.
    if (!v.isNullOrEmpty()) edInvoice->SetText(v.toString());
}

TF_OrdemVendaExportacaoDetalheMoverContainer::TF_OrdemVendaExportacaoDetalheMoverContainer(
    vcl::Component* owner, TF_OrdemVendaExportacaoDetalhe* detalhe)
    : fw::TFilter5(owner, u"F_OrdemVendaExportacaoDetalheMoverContainer"_s), detalhe_(detalhe)
{
    using T = TF_OrdemVendaExportacaoDetalheMoverContainer;
    vcl::FormBuilder b(this);
    b.form().caption(u"Mover Container..."_s).onShow(&T::FormShow);
    // Must run before the handlers are attached below, because it creates the edit and the button
    // they are attached to.
    MontaInvoiceDestino(this, Label1, edInvoice, b_invoice);
    ClientLayout()->addStretch(1);
    b.inherited(b_invoice).onClick(&T::b_invoiceClick);
    b.inherited(edInvoice).onKeyDown(&T::edInvoiceKeyDown);
    b.inherited(SpeedButton2).onClick(&T::SpeedButton2Click);
    resize(420, 110);
}

void TF_OrdemVendaExportacaoDetalheMoverContainer::FormShow(vcl::Component*)
{
    // Each showing starts empty, so a destination typed for one container is not carried over to
    // the next.
    edInvoice->SetText(QString());
}

void TF_OrdemVendaExportacaoDetalheMoverContainer::b_invoiceClick(vcl::Component*)
{
    PesquisaInvoiceDestino(detalhe_, edInvoice);
}

void TF_OrdemVendaExportacaoDetalheMoverContainer::edInvoiceKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3 && b_invoice->Enabled()) b_invoice->Click();
}

void TF_OrdemVendaExportacaoDetalheMoverContainer::SpeedButton2Click(vcl::Component* Sender)
{
    vcl::Application* app = application();
    db::Query& c = detalhe_->Q_Container;
    const InvoiceDestino destino = LocalizaInvoiceDestino(c.database(), detalhe_->IdOrdemVenda(), edInvoice->Text());
    // Taken before the move, because the reopening below may leave Q_Container on another row; the
    // id is also what that call receives to find the container again.
    const rtl::Variant idContainer = c.FieldByName(u"ID_CONTAINER"_s).Value();
    // A destination error wins, and the movement check runs only once an invoice was found, since
    // it compares the container's present invoice with that one.
    const QString erro = destino.erro.isEmpty()
                             ? ChecaMovimentoContainer(c.FieldByName(u"ID_INVOICE"_s).Value(), destino.idInvoice)
                             : destino.erro;
    if (!erro.isEmpty()) {
        app->MessageDlg(erro, vcl::mtError, vcl::mbOK);
        // Leaves before the inherited click, with nothing written and the typed text still there
        // to correct.
        return;
    }
    MoveContainer(c.database(), idContainer.toDouble(), destino.idInvoice.toDouble());
    // Comes after the write, so the reopened lists already show the container under its new
    // invoice.
    detalhe_->ReabreContainers(destino.idInvoice, idContainer);
    app->MessageDlg(kContainerMovido, vcl::mtInformation, vcl::mbOK);
    // The inherited confirmation runs last, and only for a completed move.
    fw::TFilter5::SpeedButton2Click(Sender);
}

}  // namespace ov
