// The "Shipping Marks" tab: the container's marks, written as soon as they
// are posted or deleted.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainer.h"

#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "vcl/Application.h"

#include <QBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

void TF_OrdemVendaExportacaoDetalheContainer::MontaShippingMarks(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheContainer;
    b.query(VCL_M(Q_ShipingMarks)).sql(Sql(u"ContainerJanela.Q_ShipingMarks"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(updShipingMarks)).insertSql(Sql(u"ContainerJanela.updShipingMarks.Insert"_s).linhas)
        .modifySql(Sql(u"ContainerJanela.updShipingMarks.Modify"_s).linhas)
        .deleteSql(Sql(u"ContainerJanela.updShipingMarks.Delete"_s).linhas)
        .afterInsert(&T::Q_ShipingMarksAfterInsert).beforePost(&T::Q_ShipingMarksBeforePost).afterPost(&T::GravaNaHora)
        .afterDelete(&T::GravaNaHora);
    b.source(VCL_M(DS_ShipingMarks), Q_ShipingMarks);
    auto* vs = new QVBoxLayout(tsShipingMarks);
    GradeComBotoes(b, {tsShipingMarks, vs, VCL_M(grdShipingMarks), VCL_M(btnAddShiping), VCL_M(btnExcluirShiping),
                       VCL_M(pmShiping), VCL_M(AdicionaShiping1), VCL_M(ExcluiShiping1), &T::btnAddShipingClick,
                       &T::btnExcluirShipingClick});
    vcl::GridLevel* lm = grdShipingMarks->Level();
    lm->SetDataSource(&DS_ShipingMarks);
    b.column(lm, u"grdShipingMarksSHIPING_MARK"_s, u"SHIPING_MARK"_s, u"Shipping Marks"_s).width(600);
    lm->SetNewItemRow(true);
}

void TF_OrdemVendaExportacaoDetalheContainer::btnAddShipingClick(vcl::Component*)
{
    GravaContainerNovo();
    if (grdShipingMarks->CanFocus()) grdShipingMarks->SetFocus();
    Q_ShipingMarks.Insert();
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ShipingMarksAfterInsert(db::DataSet& d)
{
    d.FieldByName(u"ID_CONTAINER_SHIPING"_s).setValue(fw::ProximoSequencial(u"ZORPA_VEN.SQ_CONTAINER_SHIPING"_s));
    d.FieldByName(u"ID_CONTAINER"_s).setValue(IdContainer());
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ShipingMarksBeforePost(db::DataSet& d)
{
    if (!vazio(d.FieldByName(u"SHIPING_MARK"_s).Value())) return;
    application()->MessageDlg(kShipingVazio, vcl::mtError, vcl::mbOK);
    rtl::Abort();
}

void TF_OrdemVendaExportacaoDetalheContainer::btnExcluirShipingClick(vcl::Component*)
{
    if (!Q_ShipingMarks.Active() || Q_ShipingMarks.IsEmpty()) return;
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) return;
    Q_ShipingMarks.Delete();
}

}  // namespace ov
