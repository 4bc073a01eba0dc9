// The "Produção" tab, upper part: the companies released to produce the
// order. A tick writes the company's production row at once; withdrawing a
// company that already has production distributed to it asks first and then
// deletes that distribution too.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "rtl/Exception.h"
#include "vcl/Application.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

void TF_OrdemVendaExportacaoDetalhe::MontaLinhaProducao(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    b.query(VCL_M(Q_OrdemLinhaOP)).sql(Sql(u"Q_OrdemLinhaOP"_s).linhas).cachedUpdates()
        .source(VCL_M(DS_OrdemLinhaOP))
        .beforeInsert(&T::Q_OrdemLinhaOPBeforeInsert)
        .beforePost(&T::Q_OrdemLinhaOPBeforePost);
    // The companies sit at the top of the tab; the labels fill the rest below.
    auto* tab = qobject_cast<QVBoxLayout*>(TabLinhaProducao->layout());
    if (!tab) tab = new QVBoxLayout(TabLinhaProducao);
    b.add(VCL_M(pnEmpresasProducao), TabLinhaProducao);
    tab->insertWidget(0, pnEmpresasProducao);
    auto* painel = new QVBoxLayout(pnEmpresasProducao);
    painel->setContentsMargins(0, 0, 0, 0);
    b.add(VCL_M(cxGrdProducao), pnEmpresasProducao).in(painel);
    cxGrdProducao->setMinimumHeight(140);
    vcl::GridLevel* l = cxGrdProducao->Level();
    l->SetDataSource(&DS_OrdemLinhaOP);
    b.column(l, u"DbtvProducaoEMPRESA"_s, u"EMPRESA"_s, u"Empresa"_s)->SetReadOnly(true);
    b.column(l, u"DbtvProducaoRAZAO_SOCIAL"_s, u"RAZAO_SOCIAL"_s, u"Razão Social"_s)->SetReadOnly(true);
    l->Column(1)->SetWidth(320);
    b.column(l, u"DbtvProducaoSIF"_s, u"SIF"_s, u"SIF"_s)->SetReadOnly(true);
    vcl::LevelColumn* liberado = b.column(l, u"DbtvProducaoLIBERADO"_s, u"LIBERADO"_s, u"Liberado"_s);
    liberado->SetCheckBox(rtl::Variant(1), rtl::Variant(0));
}

void TF_OrdemVendaExportacaoDetalhe::abreLinhasProducao()
{
    if (!TabLinhaProducao->TabVisible()) return;
    Q_OrdemLinhaOP.Close();
    Q_OrdemLinhaOP.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value());
    Q_OrdemLinhaOP.Open();
    // A user who may not change the order changes none of its producing companies either.
    const db::DataSetState estado = Ordem().State();
    const bool alteravel = (estado == db::DataSetState::Insert && !NO_Insert) ||
                           (estado == db::DataSetState::Edit && !NO_Update);
    Q_OrdemLinhaOP.setReadOnly(!alteravel);
}

void TF_OrdemVendaExportacaoDetalhe::Q_OrdemLinhaOPBeforeInsert(db::DataSet&)
{
    rtl::Abort();
}

bool TF_OrdemVendaExportacaoDetalhe::excluiDistribuicaoProducao(double IdOrdemVenda, const rtl::Variant& CodigoEmpresa)
{
    return ExcluiDistribuicaoProducao(Base(), IdOrdemVenda, CodigoEmpresa);
}

void TF_OrdemVendaExportacaoDetalhe::Q_OrdemLinhaOPBeforePost(db::DataSet& DataSet)
{
    const double ordem = Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat();
    const rtl::Variant empresa = DataSet.FieldByName(u"EMPRESA"_s).Value();
    db::Field& id = DataSet.FieldByName(u"ID_ORDEM_VENDA_LINHA_PRODUCAO"_s);
    if (DataSet.FieldByName(u"LIBERADO"_s).AsInteger() == 1) {
        id.setValue(LiberaEmpresaProducao(Base(), id.Value(), ordem, empresa));
        DataSet.FieldByName(u"ID_ORDEM_VENDA"_s).setValue(ordem);
        DataSet.FieldByName(u"CODIGO_EMPRESA"_s).setValue(empresa);
        return;
    }
    // Withdrawn: the distribution made to the company goes too, when the user agrees.
    const db::Field& liberado = DataSet.FieldByName(u"LIBERADO"_s);
    if (!liberado.OldValue().isNullOrEmpty() && liberado.OldValue().toDouble() == 1 &&
        PossuiDistribuicao(Base(), ordem, empresa)) {
        const QString pergunta = PerguntaExcluiDistribuicao(DataSet.FieldByName(u"RAZAO_SOCIAL"_s).AsString());
        if (application()->MessageBox(pergunta, u".:: Confirmação ::."_s, vcl::MB_YESNO | vcl::MB_ICONQUESTION) !=
                vcl::IDYES ||
            !excluiDistribuicaoProducao(ordem, empresa))
            rtl::Abort();
    }
    if (!id.Value().isNullOrEmpty()) RetiraEmpresaProducao(Base(), id.Value());
    id.setValue(rtl::Variant::null());
}

}  // namespace ov
