#pragma once
// The record editor of one discount of an export order, on the order
// window's DS_Desconto: invoice and title by their numbers (resolved to keys
// when the discount is posted), value, exchange date and rate, national value
// and reason.

#include "framework/C_DetailGrid5.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace ov {

class TF_OrdemVendaExportacaoDetalhe;

class TF_OrdemVendaExportacaoDetalheDesconto : public fw::TF_DetailGrid5 {
public:
    TF_OrdemVendaExportacaoDetalheDesconto(vcl::Component* owner, TF_OrdemVendaExportacaoDetalhe* detalhe);

    vcl::DBEdit* edtInvoice;
    vcl::SpeedButton* b_invoice;
    vcl::DBEdit* edtTitulo;
    vcl::SpeedButton* b_titulo;
    vcl::DBEdit* edtValor;
    vcl::Label* lblCifra;
    vcl::DBDateEdit* edtDataCambio;
    vcl::DBEdit* edtValorCambio;
    vcl::DBText* txtValorNacional;
    vcl::Label* lblCifraNacional;
    vcl::DBMemo* edtMotivo;

    void FormShow(vcl::Component* Sender);
    // Value x rate into the national value (after the value or the rate is left).
    void ValorMoedaNacional(vcl::Component* Sender);
    void b_invoiceClick(vcl::Component* Sender);
    void b_tituloClick(vcl::Component* Sender);
    void CodigoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);

private:
    TF_OrdemVendaExportacaoDetalhe* detalhe_;
};

}  // namespace ov
