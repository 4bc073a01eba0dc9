#pragma once
// The record editor of one forecast expense of an invoice: date, ledger
// account (an active leaf of the row's company or its head office) and
// value, on the invoice window's DS_DespesasPrevisao. Made for one action
// and released after it.

#include "framework/C_DetailGrid5.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace ov {

class TF_OrdemVendaExportacaoDetalheInvoice;

class TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao : public fw::TF_DetailGrid5 {
public:
    TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao(vcl::Component* owner, TF_OrdemVendaExportacaoDetalheInvoice* invoice);

    vcl::DBText* txtEmpresa;
    vcl::Label* lblEmpresaLista;
    vcl::DBDateEdit* edtDataPrevisao;
    vcl::DBEdit* edtContaContabil;
    vcl::SpeedButton* btnContaContabil;
    vcl::DBText* edtDescContacontabil;
    vcl::DBEdit* edtValor;

    // Under the integration lock: the row is only shown.
    void SomenteConsulta();

    void edtContaContabilExit(vcl::Component* Sender);
    void btnContaContabilClick(vcl::Component* Sender);
    void edtContaContabilKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);

private:
    TF_OrdemVendaExportacaoDetalheInvoice* invoice_;
};

}  // namespace ov
