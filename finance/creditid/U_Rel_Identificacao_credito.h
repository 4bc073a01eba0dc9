#pragma once
// The credit identification reports of the list window: "Analítico" (one
// block per credit with the titles, cheques and refunds identified against
// it) and "Sintético" (one line per credit), over the list's own rows, order
// and filter; and the small window that chooses one to preview or print.

#include "db/Query.h"
#include "framework/legacy/C_Print_Form.h"
#include "report/Report.h"
#include "vcl/StdCtrls.h"

class TF_Identificacao_Credito;

// One of the two reports, laid out over the list window's main query.
class TRelatorioIdentificacaoCredito : public report::Report {
public:
    TRelatorioIdentificacaoCredito(vcl::Component* owner, TF_Identificacao_Credito& lista, bool analitico);

    db::Query Q_Rel_Titulo;
    db::Query Q_Rel_Cheque;
    db::Query Q_Rel_Devolucao;
    report::SubReport* srTitulos = nullptr;
    report::SubReport* srCheques = nullptr;
    report::SubReport* srDevolucoes = nullptr;

    // Header values: company, account, bank, agency, period, logo and user.
    void ppReportBeforePrint();
    // Loads the sub-lists of the credit about to print (analytic only).
    void ppDetailBand3BeforePrint();

private:
    TF_Identificacao_Credito& lista_;
    report::Label* empresa_ = nullptr;
    report::Label* conta_ = nullptr;
    report::Label* banco_ = nullptr;
    report::Label* agencia_ = nullptr;
    report::Label* periodo_ = nullptr;
    report::Label* usuario_ = nullptr;
    report::Image* logo_ = nullptr;
    bool logoCarregado_ = false;
};

class TF_Rel_Identificacao_credito : public fw::TF_Print_Form {
public:
    TF_Rel_Identificacao_credito(vcl::Component* owner, TF_Identificacao_Credito& lista);

    vcl::RadioButton* RbAnalitico;
    vcl::RadioButton* RbSintetico;

    void B_VisualizaClick(vcl::Component* Sender);
    void B_ImprimeClick(vcl::Component* Sender);
    // The report the radio buttons choose, laid out anew.
    std::unique_ptr<TRelatorioIdentificacaoCredito> Relatorio();

private:
    TF_Identificacao_Credito& lista_;
};
