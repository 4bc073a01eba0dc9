#pragma once
// "Critério Expedição Container": the shipping criteria of one container line
// (date window and the most that may ship in it), their sum kept within the
// line's quantity, and a copy of the current criterion to the container's
// other lines by ticking them.

#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/C_Form5.h"
#include "trade/exportorder/regras/Containers.h"
#include "vcl/Builder.h"
#include "vcl/DBCtrls.h"
#include "vcl/LevelGrid.h"

namespace ov {

class TF_OrdemVendaExportacaoCriterioExpedicaoContainer : public fw::TF_Single_Form5 {
public:
    // `linha` is the container line's dataset, standing on the line.
    TF_OrdemVendaExportacaoCriterioExpedicaoContainer(vcl::Component* owner, db::Query& linha);

    vcl::Panel* pnlCriterios;
    vcl::SpeedButton* b_adiciona;
    vcl::SpeedButton* b_exclui;
    vcl::LevelGrid* grdCriterios;
    vcl::LevelGrid* grdProdutos;
    db::Query Q_CriterioExpedicao;
    db::UpdateSQL Upd_CriterioExpedicao;
    db::DataSource DS_CriterioExpedicao;
    db::Query Q_Produtos;
    db::UpdateSQL Upd_Produtos;   // never applied: the tick only drives the copy
    db::DataSource DS_Produtos;
    // The line's own switches, on the line itself.
    db::DataSource DS_ContainerProduto;
    vcl::DBCheckBox* cbPermiteCarregarProducaoDia;
    vcl::DBCheckBox* cbDesativarContrato;
    vcl::DBCheckBox* cbDesativarTolerancia;

    // "Sim" or "Não" once the window closed.
    QString Criterios;

    void FormShow(vcl::Component* Sender);
    void FormClose(vcl::Component* Sender, vcl::TCloseAction& Action);
    void b_adicionaClick(vcl::Component* Sender);
    void b_excluiClick(vcl::Component* Sender);
    void Q_CriterioExpedicaoAfterInsert(db::DataSet& DataSet);
    void Q_CriterioExpedicaoBeforePost(db::DataSet& DataSet);
    void Q_CriterioExpedicaoAfterPost(db::DataSet& DataSet);
    void Q_CriterioExpedicaoAfterDelete(db::DataSet& DataSet);
    void Q_ProdutosAfterPost(db::DataSet& DataSet);

private:
    LinhaContainer linhaAtual() const;
    CriterioExpedicao criterioAtual() const;
    bool ehLinhaAtual(int row) const;
    void abreProdutos();
    void grdProdutosCanFocusRecord(vcl::GridLevel* Sender, int Row, bool& Allow);
    db::Query& linha_;
    bool abrindoProdutos_ = false;
};

}  // namespace ov
