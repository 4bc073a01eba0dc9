// The "Produção" tab's produced labels: the order's boxes not yet shipped,
// grouped by production line, with marks kept in the window only, and the
// transfer of boxes to another order.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "rtl/Format.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoTransferenciaEtq.h"
#include "trade/exportorder/regras/Etiquetas.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {
// Lists the order's labels by production line and date, lets the user mark them, and opens the
// transfer window for moving boxes to another order. One text builder serves the group headings,
// the subheadings and the totals label, so counts, pieces and weights read alike at each level.
// Marks live in the cached query and are lost when it is reopened. The mark buttons pass that
// query to a shared routine, and the transfer button posts the mark being edited before its window
// opens.
QString sumario(int etiquetas, double pecas, double liquido, double bruto)
{
    // For 12 labels, 30 pieces, 250.5 net and 262.25 gross, the text gives the count and pieces
    // without decimals and the weights with three, as 250.500 and 262.250, with the separators in
    // use.
    return u"Etiquetas -> "_s + QString::number(etiquetas) + u"   Peças: "_s + rtl::FormatFloat(u",0"_s, pecas) +
           u"   Peso Líq.: "_s + rtl::FormatFloat(u",0.000"_s, liquido) + u"   Peso Bruto: "_s +
           rtl::FormatFloat(u",0.000"_s, bruto);
}
}  // namespace

void TF_OrdemVendaExportacaoDetalhe::DbtvEtiquetasSubGroupText(vcl::GridLevel* l, const QStringList& grupo, QString& texto)
{
    // The figures are appended, so the heading the grid has already put in the text stays in
    // front. The path in grupo selects which rows are counted and summed.
    texto += u"   "_s + sumario(l->GroupCount(grupo), l->GroupSum(grupo, u"PECAS"_s), l->GroupSum(grupo, u"PESO_LIQUIDO"_s),
                                l->GroupSum(grupo, u"PESO_BRUTO"_s));
}

void TF_OrdemVendaExportacaoDetalhe::DbtvEtiquetasGroupText(vcl::GridLevel* l, const rtl::Variant& linha, QString& texto)
{
    // A top-level group is a path with one element, the production line, so it can use the
    // subgroup's routine.
    DbtvEtiquetasSubGroupText(l, {linha.toString()}, texto);
}

void TF_OrdemVendaExportacaoDetalhe::MontaEtiquetas(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    // The producing companies sit above in the same tab; the labels take the rest.
    auto* tab = qobject_cast<QVBoxLayout*>(TabLinhaProducao->layout());
    // The tab's existing vertical layout is reused so that the labels come below what is already
    // there; a new one is made when the cast finds none.
    if (!tab) tab = new QVBoxLayout(TabLinhaProducao);
    b.add(VCL_M(pnEtiquetas), TabLinhaProducao).in(tab, 1);
    auto* v = new QVBoxLayout(pnEtiquetas);
    v->setContentsMargins(0, 0, 0, 0);
    b.add(VCL_M(pnBotoesEtiquetas), pnEtiquetas).in(v);
    auto* barra = new QHBoxLayout(pnBotoesEtiquetas);
    barra->setContentsMargins(0, 0, 0, 0);
    b.add(VCL_M(b_SelecionarTodosEtqOV), pnBotoesEtiquetas).caption(u"Marcar"_s)
        .hint(u"Marcar todas etiquetas da Linha de Produção"_s).in(barra).onClick(&T::b_SelecionarTodosEtqOVClick);
    b.add(VCL_M(b_DesmarcarTodosEtqOv), pnBotoesEtiquetas).caption(u"Desmarcar"_s)
        .hint(u"Desmarcar todas etiquetas da Linha de Produção"_s).in(barra).onClick(&T::b_DesmarcarTodosEtqOvClick);
    b.add(VCL_M(b_InverterSelecaoEtqOV), pnBotoesEtiquetas).caption(u"Inverter"_s)
        .hint(u"Inverter marcação das etiquetas da Linha de Produção"_s).in(barra)
        .onClick(&T::b_InverterSelecaoEtqOVClick);
    barra->addStretch(1);
    b.add(VCL_M(btnTransfEtqOV), pnBotoesEtiquetas).caption(u"Transferir"_s).in(barra)
        .onClick(&T::btnTransfEtqOVClick);

    // Marks are posted to the cache only: no update statements, nothing reaches the database.
    b.query(VCL_M(Q_EtqOv)).sql(SqlEtiquetas(u"Q_EtqOv"_s).linhas).cachedUpdates();
    b.source(VCL_M(DS_EtqOv), Q_EtqOv);
    b.add(VCL_M(cxGrdEtiquetas), pnEtiquetas).in(v, 1);
    vcl::GridLevel* l = cxGrdEtiquetas->Level();
    l->SetDataSource(&DS_EtqOv);
    b.column(l, u"DbtvEtiquetasSELECIONADO"_s, u"SELECIONADO"_s, u"..."_s).checkBox();
    // Line and date are the grouping fields and show in the headings, so their columns are hidden
    // but must exist.
    b.column(l, u"DbtvEtiquetasLINHA_PRODUCAO"_s, u"LINHA_PRODUCAO"_s, u"Linha Produção"_s).hidden();
    b.column(l, u"DbtvEtiquetasDATA_PRODUCAO"_s, u"DATA_PRODUCAO"_s, u"Data Produção"_s).hidden();
    b.column(l, u"DbtvEtiquetasCODIGO_PRODUTO"_s, u"CODIGO_PRODUTO"_s, u"Cód. Produto"_s);
    b.column(l, u"DbtvEtiquetasDESCRICAO_PRODUTO"_s, u"DESCRICAO_PRODUTO"_s, u"Descrição Produto"_s).width(260);
    b.column(l, u"DbtvEtiquetasNUMERO_CAIXA"_s, u"NUMERO_CAIXA"_s, u"N° Etiqueta"_s);
    b.column(l, u"DbtvEtiquetasPECAS"_s, u"PECAS"_s, u"Peças"_s);
    b.column(l, u"DbtvEtiquetasPESO_LIQUIDO"_s, u"PESO_LIQUIDO"_s, u"Peso Líq."_s);
    b.column(l, u"DbtvEtiquetasPESO_BRUTO"_s, u"PESO_BRUTO"_s, u"Peso Bruto"_s);
    b.column(l, u"DbtvEtiquetasDATA_ETIQUETA"_s, u"DATA_ETIQUETA"_s, u"Data Criação"_s);
    b.column(l, u"DbtvEtiquetasUSUARIO_CRIACAO"_s, u"USUARIO_CRIACAO"_s, u"Usuário Criação"_s);
    // The loop starts at 1 because column 0 is the mark, the one column the user may edit. A
    // column placed before SELECIONADO would shift this and lock the mark.
    for (int i = 1; i < l->ColumnCount(); ++i) l->Column(i)->SetReadOnly(true);
    // By production line, then production date; each group and the footer with its count and sums.
    l->SetGroupBy(u"LINHA_PRODUCAO"_s, u"DATA_PRODUCAO"_s);
    b.level(l).onGetGroupText(&T::DbtvEtiquetasGroupText).onGetSubGroupText(&T::DbtvEtiquetasSubGroupText);
    // The quoted part of the mask is literal text and the 0 takes the count, so 12 rows show as
    // Etiquetas -> 12.
    l->ColumnByName(u"DbtvEtiquetasNUMERO_CAIXA"_s)->SetSummary(vcl::SummaryKind::Count, u"\"Etiquetas -> \"0"_s);
    l->ColumnByName(u"DbtvEtiquetasPECAS"_s)->SetSummary(vcl::SummaryKind::Sum, u",0"_s);
    for (const char* c : {"PESO_LIQUIDO", "PESO_BRUTO"})
        l->ColumnByName(u"DbtvEtiquetas"_s + QLatin1String(c))->SetSummary(vcl::SummaryKind::Sum, u",0.000"_s);
    l->SetFooterVisible(true);
    b.add(VCL_M(lblTotaisEtiquetas), pnEtiquetas).in(v);
}

void TF_OrdemVendaExportacaoDetalhe::abreEtiquetasOrdem()
{
    // While the tab is hidden the labels are not read at all, which spares the query.
    if (!TabLinhaProducao->TabVisible()) return;
    // Reopening discards the marks, since they exist just in the cache of this query.
    Q_EtqOv.Close();
    Q_EtqOv.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value());
    Q_EtqOv.Open();
    // The numbers as the grid shows them.
    for (const char* campo : {"PESO_LIQUIDO", "PESO_BRUTO"})
        if (db::Field* f = Q_EtqOv.FindField(QString::fromLatin1(campo))) f->setDisplayFormat(u",0.000"_s);
    // FindField returns null for an absent field, where FieldByName would raise an error, so a
    // result without this field still loads.
    if (db::Field* f = Q_EtqOv.FindField(u"PECAS"_s)) f->setDisplayFormat(u",0"_s);
    cxGrdEtiquetas->FullExpand();
    TotaisEtiquetas();
}

void TF_OrdemVendaExportacaoDetalhe::TotaisEtiquetas()
{
    vcl::GridLevel* l = cxGrdEtiquetas->Level();
    // A closed query counts as zero labels. The sums come from the grid's footer, so the three
    // summed columns must keep the summaries set in MontaEtiquetas.
    const int n = Q_EtqOv.Active() ? Q_EtqOv.RecordCount() : 0;
    lblTotaisEtiquetas->SetCaption(sumario(n, l->FooterSum(u"PECAS"_s), l->FooterSum(u"PESO_LIQUIDO"_s),
                                           l->FooterSum(u"PESO_BRUTO"_s)));
}

void TF_OrdemVendaExportacaoDetalhe::b_SelecionarTodosEtqOVClick(vcl::Component*)
{
    // The three mark buttons differ just in the Marcacao value they pass; the routine receives the
    // query itself and changes its rows.
    MarcaEtiquetasLinha(Q_EtqOv, Marcacao::Marcar);
}

void TF_OrdemVendaExportacaoDetalhe::b_DesmarcarTodosEtqOvClick(vcl::Component*)
{
    MarcaEtiquetasLinha(Q_EtqOv, Marcacao::Desmarcar);
}

void TF_OrdemVendaExportacaoDetalhe::b_InverterSelecaoEtqOVClick(vcl::Component*)
{
    MarcaEtiquetasLinha(Q_EtqOv, Marcacao::Inverter);
}

void TF_OrdemVendaExportacaoDetalhe::btnTransfEtqOVClick(vcl::Component*)
{
    // A tick just made may still be in the row's edit buffer; posting moves it to the cache before
    // the transfer window opens.
    if (Q_EtqOv.State() == db::DataSetState::Edit) Q_EtqOv.Post();
    auto* t = vcl::createForm<TF_OrdemVendaExportacaoTransferenciaEtq>(this, this);
    // The source order is handed over before the window is shown, since ShowModal does not return
    // until the user is done.
    t->vIdOrdemVendaOrigem = Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat();
    try {
        t->ShowModal();
    } catch (...) {
        // Both ways out free the window and refresh the totals. On an error the exception is then
        // passed on, so the caller still learns of it.
        t->Free();
        TotaisEtiquetas();
        throw;
    }
    t->Free();
    TotaisEtiquetas();
}

}  // namespace ov
