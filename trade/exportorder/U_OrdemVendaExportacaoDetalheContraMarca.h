#pragma once
// One counter-mark of an export order: its name and how much of each order
// item it takes. Its main dataset is the order window's Q_ContraMarca; its
// items are written with it, inside the save.

#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/C_DetailGrid5.h"
#include "vcl/Builder.h"
#include "vcl/DBCtrls.h"
#include "vcl/LevelGrid.h"

namespace ov {

class TF_OrdemVendaExportacaoDetalhe;

class TF_OrdemVendaExportacaoDetalheContraMarca : public fw::TF_DetailGrid5 {
public:
    TF_OrdemVendaExportacaoDetalheContraMarca(vcl::Component* owner, TF_OrdemVendaExportacaoDetalhe* detalhe);

    vcl::DBEdit* edtContraMarca;
    vcl::LevelGrid* grdContraMarca;
    db::Query Q_ContraMarcaItem;
    db::UpdateSQL upd_ContraMarcaItem;
    db::DataSource dsContraMarcaItem;

    void FormShow(vcl::Component* Sender);
    void grdContraMarcaColumn5PropertiesChange();
    void Q_ContraMarcaItemAfterInsert(db::DataSet& DataSet);
    void Q_ContraMarcaItemAfterOpen(db::DataSet& DataSet);

private:
    void carregaItensContraMarca();
    void travaNome();
    TF_OrdemVendaExportacaoDetalhe* detalhe_;
};

}  // namespace ov
