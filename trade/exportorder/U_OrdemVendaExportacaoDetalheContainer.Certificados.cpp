// The "Certificados" tab: the container's sanitary certificates, written as
// soon as they are posted or deleted.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainer.h"

#include "framework/U_ZORPA.h"
#include "vcl/Application.h"

#include <QBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

// Builds the certificates grid over a query with cached updates and handles adding and deleting
// rows. A new row, from the button or from the grid's own new-item row, gets its key, container
// and type in the AfterInsert handler. Posting or deleting then runs GravaNaHora, so these changes
// do not wait for the container's own save.
void TF_OrdemVendaExportacaoDetalheContainer::MontaCertificados(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheContainer;
    b.query(VCL_M(Q_ContainerCertificado)).sql(Sql(u"ContainerJanela.Q_ContainerCertificado"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_ContainerCertificado))
        .insertSql(Sql(u"ContainerJanela.Upd_ContainerCertificado.Insert"_s).linhas)
        .modifySql(Sql(u"ContainerJanela.Upd_ContainerCertificado.Modify"_s).linhas)
        .deleteSql(Sql(u"ContainerJanela.Upd_ContainerCertificado.Delete"_s).linhas)
        .afterInsert(&T::Q_ContainerCertificadoAfterInsert).afterPost(&T::GravaNaHora).afterDelete(&T::GravaNaHora);
    b.source(VCL_M(DS_ContainerCertificado), Q_ContainerCertificado);
    auto* vc = new QVBoxLayout(tsCertificados);
    GradeComBotoes(b, {tsCertificados, vc, VCL_M(cxGrid2), VCL_M(btnAddContainerCertificado),
                       VCL_M(btnExcluiContainerCertificado), VCL_M(pmCertificado), VCL_M(AdicionaCertificado1),
                       VCL_M(ExcluiCertificado1), &T::btnAddContainerCertificadoClick,
                       &T::btnExcluiContainerCertificadoClick});
    vcl::GridLevel* lc = cxGrid2->Level();
    lc->SetDataSource(&DS_ContainerCertificado);
    // Read-only because the type is set by code; the number is what the user types.
    b.column(lc, u"cxGrid2TIPO"_s, u"DESCRICAO_TIPO"_s, u"Tipo"_s).readOnly();
    b.column(lc, u"cxGrid2NUMERO"_s, u"NUMERO"_s, u"Número"_s).width(220);
    lc->SetNewItemRow(true);
    lc->SetNewItemRowText(u"Clique aqui para incluir um novo Registro"_s);
}

void TF_OrdemVendaExportacaoDetalheContainer::btnAddContainerCertificadoClick(vcl::Component*)
{
    // Runs before the insert because the new row takes its ID_CONTAINER from the current
    // container.
    GravaContainerNovo();
    if (cxGrid2->CanFocus()) cxGrid2->SetFocus();
    Q_ContainerCertificado.Insert();
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ContainerCertificadoAfterInsert(db::DataSet& d)
{
    // Key and container are filled at insert time, so the row is complete for the insert statement
    // whichever way it was started.
    d.FieldByName(u"ID_CONTAINER_CERTIFICADO"_s).setValue(fw::ProximoSequencial(u"ZORPA_VEN.SQ_CONTAINER_CERTIFICADO"_s));
    d.FieldByName(u"ID_CONTAINER"_s).setValue(IdContainer());
    // Code and description are set as a pair: the grid shows the description, so changing one
    // without the other would show a type that is not the stored one.
    d.FieldByName(u"TIPO"_s).setAsString(u"SA"_s);
    d.FieldByName(u"DESCRICAO_TIPO"_s).setAsString(u"Sanitário"_s);
}

void TF_OrdemVendaExportacaoDetalheContainer::btnExcluiContainerCertificadoClick(vcl::Component*)
{
    if (!Q_ContainerCertificado.Active() || Q_ContainerCertificado.IsEmpty()) return;
    // Closing the question without an answer counts as no.
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) return;
    Q_ContainerCertificado.Delete();
}

}  // namespace ov
