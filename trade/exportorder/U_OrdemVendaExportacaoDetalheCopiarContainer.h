#pragma once
// "Copiar Container...": copies the container the invoices tab stands on one
// or more times into an invoice of the order.

#include "framework/C_Filter5.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"

namespace ov {

class TF_OrdemVendaExportacaoDetalhe;

class TF_OrdemVendaExportacaoDetalheCopiarContainer : public fw::TFilter5 {
public:
    TF_OrdemVendaExportacaoDetalheCopiarContainer(vcl::Component* owner, TF_OrdemVendaExportacaoDetalhe* detalhe);

    vcl::Label* Label1;
    vcl::Edit* edInvoice;
    vcl::SpeedButton* b_invoice;
    vcl::Label* Label2;
    vcl::SpinEdit* DevudeQuantidade;

    void FormShow(vcl::Component* Sender);
    void b_invoiceClick(vcl::Component* Sender);
    void edInvoiceKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void SpeedButton2Click(vcl::Component* Sender);

private:
    TF_OrdemVendaExportacaoDetalhe* detalhe_;
};

}  // namespace ov
