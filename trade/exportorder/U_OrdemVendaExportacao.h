#pragma once
// The export order list: the orders of one company by shipping situation and
// category. It owns the order record (MainTable) that the detail window
// edits, the week list of the detail window's week boxes and the advanced
// search that opens an order, an invoice or a container.

#include "db/MemDataSet.h"
#include "framework/C_EntryGrid5.h"
#include "vcl/DBCtrls.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "vcl/StdCtrls.h"

#include <QPointer>

namespace ov {

class TF_OrdemVendaExportacao : public fw::TF_EntryGrid5 {
public:
    explicit TF_OrdemVendaExportacao(vcl::Component* owner);

    vcl::SpeedButton* B_LocalizaInvoice;
    vcl::ToolButton* SeparadorInvoice;
    vcl::Panel* pnlFiltros;
    vcl::Label* lblEmpresa;
    vcl::DBLookupComboBox* DBLookupComboBox1;
    vcl::GroupBox* gbSituacao;
    vcl::RadioButton* RdBtnAbertas;
    vcl::RadioButton* RdBtnFechadas;
    vcl::RadioButton* RdBtnAmbas;
    vcl::GroupBox* gbCategoria;
    vcl::RadioButton* rbComContrato;
    vcl::RadioButton* rbSemContrato;
    vcl::DBGrid* grdOV;

    db::Query Q_Empresa;
    db::DataSource DS_Empresa;
    db::MemDataSet cdsSemanas;
    db::DataSource dsSemanas;

    QString vNumeroProformaOld;
    // Owned by the application; the guard forgets it when the application frees it first.
    QPointer<TF_OrdemVendaExportacaoDetalhe> F_OrdemVendaExportacaoDetalhe;

    void FormCreate(vcl::Component* Sender);
    void FormDestroy(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void DBLookupComboBox1CloseUp(vcl::Component* Sender);
    void RdBtnAbertasClick(vcl::Component* Sender);
    void RdBtnFechadasClick(vcl::Component* Sender);
    void RdBtnAmbasClick(vcl::Component* Sender);
    void B_LocalizaClick(vcl::Component* Sender);
    void grdOVDblClick(vcl::Component* Sender);
    void B_NovoClick(vcl::Component* Sender);
    void B_AlteraClick(vcl::Component* Sender);
    void B_ExcluiClick(vcl::Component* Sender);
    void B_LocalizaInvoiceClick(vcl::Component* Sender);
    void MainTableAfterInsert(db::DataSet& DataSet);
    void MainTableAfterOpen(db::DataSet& DataSet);
    void MainTableBeforePost(db::DataSet& DataSet);
    void MainTableAfterPost(db::DataSet& DataSet);

    // The company the box shows (0 when none).
    int EmpresaSelecionada() const;

private:
    void AbreOrdem(double idOrdemVenda);
};

// The window the export opens (kept as a guarded pointer: never names a freed window).
extern QPointer<TF_OrdemVendaExportacao> F_OrdemVendaExportacao;

}  // namespace ov
