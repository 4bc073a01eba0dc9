#pragma once
// "Mover Container...": moves the container the invoices tab stands on to
// another invoice of the order.

#include "framework/C_Filter5.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace ov {

class TF_OrdemVendaExportacaoDetalhe;

class TF_OrdemVendaExportacaoDetalheMoverContainer : public fw::TFilter5 {
public:
    TF_OrdemVendaExportacaoDetalheMoverContainer(vcl::Component* owner, TF_OrdemVendaExportacaoDetalhe* detalhe);

    vcl::Label* Label1;
    vcl::Edit* edInvoice;
    vcl::SpeedButton* b_invoice;

    void FormShow(vcl::Component* Sender);
    void b_invoiceClick(vcl::Component* Sender);
    void edInvoiceKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void SpeedButton2Click(vcl::Component* Sender);

private:
    TF_OrdemVendaExportacaoDetalhe* detalhe_;
};

// The invoice edit and its lookup, shared by the move and copy dialogs.
void MontaInvoiceDestino(fw::TFilter5* f, vcl::Label*& rotulo, vcl::Edit*& edicao, vcl::SpeedButton*& botao);
// The order's invoices lookup; the chosen number goes into the edit.
void PesquisaInvoiceDestino(TF_OrdemVendaExportacaoDetalhe* detalhe, vcl::Edit* edInvoice);

}  // namespace ov
