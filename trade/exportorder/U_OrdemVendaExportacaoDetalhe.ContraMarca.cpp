// The "Contra Marca" tab: the order's counter-marks with their items,
// grouped by counter-mark; added, changed and deleted in the counter-mark
// window while nothing of the order has been produced.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContraMarca.h"
#include "trade/exportorder/regras/ProdutosRegras.h"
#include "vcl/Application.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

// Shows the order's counter-marks in a grouped read-only grid and hands adding, changing and
// deleting to a separate window, which works on the same Q_ContraMarca query. The add and change
// buttons first post the pending order, open the product and counter-mark queries if needed and
// refuse when production exists; after the window closes the list is read again. When a
// counter-mark is posted, the before-post handler validates the items ticked in the window, and
// the after-post handler writes the counter-mark and then its items. Q_Produto has to be open by
// then, because validation takes each product's unit and ordered quantity from it.
void TF_OrdemVendaExportacaoDetalhe::MontaContraMarca(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    // With cached updates a post stays in memory until Q_ContraMarcaAfterPost applies it; the
    // three statements here are what that apply runs.
    b.query(VCL_M(Q_ContraMarca)).sql(Sql(u"Q_ContraMarca"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(upd_ContraMarca)).insertSql(Sql(u"upd_ContraMarcaInsert"_s).linhas)
        .modifySql(Sql(u"upd_ContraMarcaModify"_s).linhas).deleteSql(Sql(u"upd_ContraMarcaDelete"_s).linhas)
        .source(VCL_M(dsContraMarca)).afterInsert(&T::Q_ContraMarcaAfterInsert).afterOpen(&T::Q_ContraMarcaAfterOpen)
        .beforePost(&T::Q_ContraMarcaBeforePost).afterPost(&T::Q_ContraMarcaAfterPost);
    auto* tab = new QVBoxLayout(tbContraMarca);
    auto* barra = new QHBoxLayout;
    tab->addLayout(barra);
    b.add(VCL_M(AddContraMarca), tbContraMarca).caption(u"Inclui Item"_s).in(barra).onClick(&T::AddContraMarcaClick);
    b.add(VCL_M(AltContraMarca), tbContraMarca).caption(u"Altera Item"_s).in(barra).onClick(&T::AltContraMarcaClick);
    b.add(VCL_M(ExclContraMarca), tbContraMarca).caption(u"Exclui Item"_s).in(barra).onClick(&T::ExclContraMarcaClick);
    barra->addStretch(1);
    b.add(VCL_M(grdContraMarca), tbContraMarca).in(tab, 1).onDblClick(&T::AltContraMarcaClick);
    vcl::GridLevel* l = grdContraMarca->Level();
    l->SetDataSource(&dsContraMarca);
    l->SetReadOnly(true);
    l->SetGroupBy(u"DESC_CONTRA_MARCA"_s);
    b.column(l, u"grdContraMarcaCODIGO_PRODUTO"_s, u"CODIGO_PRODUTO"_s, u"Produto"_s);
    b.column(l, u"grdContraMarcaDESCRICAO_PRODUTO"_s, u"DESCRICAO_PRODUTO"_s, u"Descrição"_s)->SetWidth(280);
    b.column(l, u"grdContraMarcaDESC_TIPO_UNIDADE"_s, u"DESC_TIPO_UNIDADE"_s, u"Tipo"_s);
    for (const auto& [campo, titulo, mascara] : {std::tuple{"VOLUME", "Volume", "#,###,##0"},
                                                 std::tuple{"PESO", "Peso Líquido/Caixas", "#,###,##0.00"}}) {
        // Field names double as column-name suffixes, so VOLUME becomes grdContraMarcaVOLUME.
        // Titles go through UTF-8 because "Peso Líquido/Caixas" has an accented letter that
        // Latin-1 decoding would garble.
        vcl::LevelColumn* c = b.column(l, u"grdContraMarca"_s + QLatin1String(campo), QString::fromLatin1(campo),
                                           QString::fromUtf8(titulo));
        c->SetSummary(vcl::SummaryKind::Sum, QString::fromLatin1(mascara));
        c->SetGroupSummary(vcl::SummaryKind::Sum, QString::fromLatin1(mascara));
    }
    l->SetFooterVisible(true);
}

void TF_OrdemVendaExportacaoDetalhe::CarregaContraMarcas()
{
    // The query is closed before the parameter changes, so the open that follows reads the rows of
    // the order now current.
    Q_ContraMarca.Close();
    Q_ContraMarca.ParamByName(u"id_ordem_venda"_s).setValue(Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value());
    Q_ContraMarca.Open();
    // The reopened rows are grouped by counter-mark, so the groups are expanded to show the items.
    grdContraMarca->FullExpand();
}

void TF_OrdemVendaExportacaoDetalhe::Q_ContraMarcaAfterOpen(db::DataSet& DataSet)
{
    DataSet.FieldByName(u"VOLUME"_s).setDisplayFormat(u",0"_s);
    DataSet.FieldByName(u"PESO"_s).setDisplayFormat(u",0.00"_s);
}

void TF_OrdemVendaExportacaoDetalhe::Q_ContraMarcaAfterInsert(db::DataSet& DataSet)
{
    db::DataSet& o = Ordem();
    // The key is drawn from the sequence at insert, before anything is posted, so a cancelled
    // insert still uses up a number.
    DataSet.FieldByName(u"ID_ORDEM_VENDA_CONTRA_MARCA"_s)
        .setValue(fw::ProximoSequencial(u"ZORPA_VEN.SQ_ORDEM_VENDA_CONTRA_MARCA"_s));
    // The order's limits are starting values. Q_ContraMarcaBeforePost validates against the limits
    // in this row, so a value changed here wins over the order's.
    DataSet.FieldByName(u"QUANTIDADE_MAXIMA_VOLUME"_s).setValue(o.FieldByName(u"QUANTIDADE_MAXIMA_VOLUME"_s).Value());
    DataSet.FieldByName(u"QUANTIDADE_MAXIMA_PESO"_s).setValue(o.FieldByName(u"QUANTIDADE_MAXIMA_PESO"_s).Value());
    DataSet.FieldByName(u"ID_ORDEM_VENDA"_s).setValue(o.FieldByName(u"ID_ORDEM_VENDA"_s).Value());
}

namespace {
// Counter-marks change only while nothing of the order has been produced.
void verificaProducao(vcl::Application* app, db::Database& base, double idOrdem, const QString& mensagem)
{
    // One produced lot is enough to refuse. The callers test no result, so the guard depends on
    // Abort leaving by exception: their next lines, which open the window, are then not reached.
    if (ProducaoOrdem(base, idOrdem).lotes > 0) {
        app->MessageDlg(mensagem, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
}
}  // namespace

void TF_OrdemVendaExportacaoDetalhe::AddContraMarcaClick(vcl::Component*)
{
    db::DataSet& o = Ordem();
    // A pending order is posted first, so its values are out of the edit buffer before
    // counter-marks are built on it. If that post fails, the exception ends the click here. The
    // order then goes back to edit, so the user can carry on with it.
    if (o.State() == db::DataSetState::Edit || o.State() == db::DataSetState::Insert) o.Post();
    o.Edit();
    // Q_ContraMarcaBeforePost locates products in this query while the window saves, so it is
    // opened before the window.
    if (!Q_Produto.Active()) CarregaProdutos();
    if (!Q_ContraMarca.Active()) CarregaContraMarcas();
    verificaProducao(application(), Base(), o.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat(), kProduzidosAlteracao);
    F_OrdemVendaExportacaoDetalheContraMarca->NovoRegistro(Q_ContraMarca);
    CarregaContraMarcas();
}

void TF_OrdemVendaExportacaoDetalhe::AltContraMarcaClick(vcl::Component*)
{
    db::DataSet& o = Ordem();
    if (o.State() == db::DataSetState::Edit || o.State() == db::DataSetState::Insert) o.Post();
    o.Edit();
    if (!Q_Produto.Active()) CarregaProdutos();
    if (!Q_ContraMarca.Active()) CarregaContraMarcas();
    // With no counter-mark to change the click ends here, with the order already posted and back
    // in edit.
    if (Q_ContraMarca.IsEmpty()) return;
    verificaProducao(application(), Base(), o.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat(), kProduzidosAlteracao);
    F_OrdemVendaExportacaoDetalheContraMarca->AlteraRegistro(Q_ContraMarca);
    CarregaContraMarcas();
}

void TF_OrdemVendaExportacaoDetalhe::ExclContraMarcaClick(vcl::Component*)
{
    // Deleting needs a row already on screen, so unlike the other two buttons this one neither
    // posts the order nor loads the list.
    if (!Q_ContraMarca.Active() || Q_ContraMarca.IsEmpty()) return;
    verificaProducao(application(), Base(), Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat(), kProduzidosExclusao);
    F_OrdemVendaExportacaoDetalheContraMarca->ExcluiRegistro(Q_ContraMarca, true, vcl::mrNo);
    CarregaContraMarcas();
}

void TF_OrdemVendaExportacaoDetalhe::Q_ContraMarcaBeforePost(db::DataSet& DataSet)
{
    db::Query& itens = F_OrdemVendaExportacaoDetalheContraMarca->Q_ContraMarcaItem;
    // With the window's item query closed there are no ticks to read, and the post goes on without
    // validation.
    if (!itens.Active()) return;
    db::DataSet& o = Ordem();
    ContraMarca cm;
    cm.idOrdemVenda = o.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat();
    cm.nome = DataSet.FieldByName(u"CONTRA_MARCA"_s).AsString();
    cm.maximoVolume = DataSet.FieldByName(u"QUANTIDADE_MAXIMA_VOLUME"_s).AsFloat();
    cm.maximoPeso = DataSet.FieldByName(u"QUANTIDADE_MAXIMA_PESO"_s).AsFloat();
    // The market is passed as code and description in one text: code 3 with description ABC gives
    // "3 - ABC".
    cm.mercado = o.FieldByName(u"ID_DESTINO_ABATE"_s).AsString() + u" - "_s +
                 o.FieldByName(u"DESCRICAO_DESTINO_ABATE"_s).AsString();
    std::vector<ItemContraMarca> marcados;
    // Unticked ids are collected during the walk and deleted in a second pass, because deleting
    // inside the loop would move the cursor and could skip rows.
    std::vector<rtl::Variant> desmarcados;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        // A value other than 1 counts as unticked.
        if (itens.FieldByName(u"SELECIONADO"_s).AsInteger() != 1) {
            desmarcados.push_back(itens.FieldByName(u"ID_OV_CONTRA_MARCA_ITEM"_s).Value());
            continue;
        }
        ItemContraMarca i;
        i.idContraMarcaItem = itens.FieldByName(u"ID_OV_CONTRA_MARCA_ITEM"_s).AsFloat();
        i.codigoProduto = itens.FieldByName(u"CODIGO_PRODUTO"_s).AsString();
        i.quantidade = itens.FieldByName(u"QUANTIDADE"_s).AsFloat();
        // Locate moves the cursor of Q_Produto. If the product is not in the order, description,
        // weight flag and ordered quantity keep the defaults of ItemContraMarca.
        if (Q_Produto.Locate(u"CODIGO_PRODUTO"_s, rtl::Variant(i.codigoProduto))) {
            i.descricaoProduto = Q_Produto.FieldByName(u"DESC_PRODUTO"_s).AsString();
            // Each unit type except "U" is treated as sold by weight.
            i.peso = Q_Produto.FieldByName(u"TIPO_UNIDADE"_s).AsString() != u"U";
            i.quantidadeItemOrdem = Q_Produto.FieldByName(u"QUANTIDADE"_s).AsFloat();
        }
        marcados.push_back(i);
    }
    // An unticked item leaves the counter-mark when it is written.
    for (const rtl::Variant& id : desmarcados)
        if (itens.Locate(u"ID_OV_CONTRA_MARCA_ITEM"_s, id)) itens.Delete();
    const ValidacaoContraMarca v = ValidaContraMarca(Base(), cm, marcados);
    if (!v.aceita) {
        application()->MessageDlg(v.mensagem, vcl::mtError, vcl::mbOK);
        // Abort cancels the post, so the after-post handler does not run and nothing is written.
        rtl::Abort();
    }
}

void TF_OrdemVendaExportacaoDetalhe::Q_ContraMarcaAfterPost(db::DataSet& DataSet)
{
    // The counter-mark before its items, both in the save's transaction.
    DataSet.ApplyUpdates();
    // CommitUpdates clears the cache once the rows are applied; without it the next apply would
    // send the same changes again.
    DataSet.CommitUpdates();
    db::Query& itens = F_OrdemVendaExportacaoDetalheContraMarca->Q_ContraMarcaItem;
    if (itens.Active()) {
        itens.ApplyUpdates();
        itens.CommitUpdates();
    }
}

}  // namespace ov
