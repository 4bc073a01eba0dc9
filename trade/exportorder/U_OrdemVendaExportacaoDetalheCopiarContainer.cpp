/*
 * Copies the container that is current in the order window's Q_Container into an invoice of the
 * same order, as many times as the spin box says. The user types the invoice number or finds it
 * through the lookup button or F3. Confirming resolves that text against the order and stops with
 * a message if it fails; otherwise it copies, has the order window reopen its containers, and
 * passes on to the base filter's confirm.
 */
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheCopiarContainer.h"

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheMoverContainer.h"
#include "trade/exportorder/regras/Containers.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/KeyRules.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

TF_OrdemVendaExportacaoDetalheCopiarContainer::TF_OrdemVendaExportacaoDetalheCopiarContainer(
    vcl::Component* owner, TF_OrdemVendaExportacaoDetalhe* detalhe)
    : fw::TFilter5(owner, u"F_OrdemVendaExportacaoDetalheCopiarContainer"_s), detalhe_(detalhe)
{
    using T = TF_OrdemVendaExportacaoDetalheCopiarContainer;
    vcl::FormBuilder b(this);
    b.form().caption(u"Copiar Container..."_s).onShow(&T::FormShow);
    // Has to run before the inherited() hooks below, which attach handlers to the edit and the
    // button set up here.
    MontaInvoiceDestino(this, Label1, edInvoice, b_invoice);
    auto* linha = new QHBoxLayout;
    ClientLayout()->addLayout(linha);
    b.add(VCL_M(Label2), this).caption(u"Quantidade Ocorrências"_s).in(linha);
    b.add(VCL_M(DevudeQuantidade), this).in(linha, 1);
    DevudeQuantidade->SetMinValue(kMinCopias);
    DevudeQuantidade->SetMaxValue(kMaxCopias);
    ClientLayout()->addStretch(1);
    b.inherited(b_invoice).onClick(&T::b_invoiceClick);
    b.inherited(edInvoice).onKeyDown(&T::edInvoiceKeyDown);
    b.inherited(SpeedButton2).onClick(&T::SpeedButton2Click);
    resize(420, 140);
}

void TF_OrdemVendaExportacaoDetalheCopiarContainer::FormShow(vcl::Component*)
{
    // Each showing starts with no target and one copy, so nothing carries over from an earlier
    // use.
    edInvoice->SetText(QString());
    DevudeQuantidade->SetValue(1);
}

void TF_OrdemVendaExportacaoDetalheCopiarContainer::b_invoiceClick(vcl::Component*)
{
    PesquisaInvoiceDestino(detalhe_, edInvoice);
}

void TF_OrdemVendaExportacaoDetalheCopiarContainer::edInvoiceKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3 && b_invoice->Enabled()) b_invoice->Click();
}

void TF_OrdemVendaExportacaoDetalheCopiarContainer::SpeedButton2Click(vcl::Component* Sender)
{
    vcl::Application* app = application();
    db::Query& c = detalhe_->Q_Container;
    // A non-empty erro means no usable invoice; returning there skips the copy and the base
    // confirm.
    const InvoiceDestino destino = LocalizaInvoiceDestino(c.database(), detalhe_->IdOrdemVenda(), edInvoice->Text());
    if (!destino.erro.isEmpty()) {
        app->MessageDlg(destino.erro, vcl::mtError, vcl::mbOK);
        return;
    }
    // The row selected in the order window decides what is copied.
    const rtl::Variant idContainer = c.FieldByName(u"ID_CONTAINER"_s).Value();
    CopiaContainer(c.database(), idContainer.toDouble(), destino.idInvoice.toDouble(), DevudeQuantidade->Value());
    // Comes after the copy so that the reopened rows include the new containers.
    detalhe_->ReabreContainers(destino.idInvoice, rtl::Variant::null());
    app->MessageDlg(kCopiaEfetuada, vcl::mtInformation, vcl::mbOK);
    fw::TFilter5::SpeedButton2Click(Sender);
}

}  // namespace ov
