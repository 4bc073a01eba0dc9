#pragma once
// The record editor of one history entry of an invoice: its date, status and
// description, on the invoice window's DS_OrdemVendaHistorico. Made for one
// action and released after it.

#include "framework/C_DetailGrid5.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"

namespace ov {

class TF_OrdemVendaExportacaoDetalheInvoiceHistorico : public fw::TF_DetailGrid5 {
public:
    TF_OrdemVendaExportacaoDetalheInvoiceHistorico(vcl::Component* owner, db::DataSource& historico);

    vcl::DBDateEdit* cxDBDateEdit3;
    vcl::DBMemo* DBMemo1;
    vcl::DBEdit* dbSituacao;
    vcl::SpeedButton* btnSituacao;
    vcl::DBText* dbtSituacao;

    // Under the integration lock: the entry is only shown.
    void SomenteConsulta();

    void btnSituacaoClick(vcl::Component* Sender);
    void dbSituacaoExit(vcl::Component* Sender);
    void dbSituacaoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);

private:
    db::DataSource& historico_;
};

}  // namespace ov
