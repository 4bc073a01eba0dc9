#pragma once
// The order confirmation (sales contract, in English) in its two layouts over
// one query, and the dialog that previews or prints it in the layout the
// installation chose, optionally followed by the technical sheets of every
// product of the order.

#include "db/Query.h"
#include "framework/C_Print_Form5.h"
#include "report/Pipeline.h"
#include "report/Report.h"
#include "vcl/StdCtrls.h"

namespace ov {

using namespace Qt::StringLiterals;

// The report objects of the order window: Q_Relatorio (parameter
// ID_ORDEM_VENDA), its pipeline and the two layouts, A4 "A" with the trader
// block and Letter "B".
class RelatorioConfirmacao : public vcl::Component {
public:
    explicit RelatorioConfirmacao(vcl::Component* owner);
    const char* ClassName() const override { return "TRelatorioConfirmacao"; }

    db::Query Q_Relatorio;
    report::DataPipeline ppDBEPrincipal;
    report::Report RB_Relatorio;
    report::Report ppRep_LayoutB;

    // Where the printouts go (Qt's printer unless set); the technical sheets follow it.
    std::shared_ptr<report::PrinterService> Impressora;

    // Reopens Q_Relatorio for the order.
    void Abre(const rtl::Variant& idOrdemVenda);

    // One party's block: its name, the order's free-text address memo, and the
    // registered address; which of the two shows is decided before the band prints.
    struct Bloco {
        QString campoMemo;
        report::DBMemo* memo = nullptr;
        std::vector<report::Printable*> cadastro;
    };

private:
    void monta(report::Report& r, bool layoutA);
    // Each layout's pieces its print handlers fill in.
    struct Layout {
        report::Image* logo = nullptr;
        std::vector<Bloco> blocos;
    } layoutA_, layoutB_;
    void LogoBeforePrint(report::Report& Sender);
    void CabecalhoBeforePrint(report::Band& Sender);
};

class TF_OrdemVendaImpressao : public fw::TF_Print_Form5 {
public:
    // relatorio: the order window's report objects; idOrdemVenda: the list's order.
    TF_OrdemVendaImpressao(vcl::Component* owner, RelatorioConfirmacao* relatorio, db::DataSet* ordem);

    vcl::CheckBox* chkImpressaoFichaTecnica;
    // The order's products, each once (the technical sheets' list).
    db::Query Q_Produto;

    void B_VisualizaClick(vcl::Component* Sender);

private:
    RelatorioConfirmacao* relatorio_;
    db::DataSet* ordem_;
};

}  // namespace ov
