/*
 * Edits one counter-mark of an order together with the grid of order products it covers. The
 * counter-mark row belongs to the detail form's Q_ContraMarca, while the items live in this form's
 * own query with cached updates. On show, the items of the current counter-mark are opened, merged
 * with the order's products and then checked for ticks, which decide whether the name may be
 * edited. Each opening also hooks the tick column, so later ticks repeat that check.
 */
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContraMarca.h"

#include "framework/U_ZORPA.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/regras/ProdutosRegras.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace ov {

// The item query is built on the session of detalhe's Q_ContraMarca, so both work over the same
// session. detalhe must not be null and has to outlive the form.
TF_OrdemVendaExportacaoDetalheContraMarca::TF_OrdemVendaExportacaoDetalheContraMarca(vcl::Component* owner,
                                                                                     TF_OrdemVendaExportacaoDetalhe* detalhe)
    : fw::TF_DetailGrid5(owner, u"F_OrdemVendaExportacaoDetalheContraMarca"_s),
      Q_ContraMarcaItem(*detalhe->Q_ContraMarca.database().Session(), u"Data_Base"_s),
      detalhe_(detalhe)
{
    using T = TF_OrdemVendaExportacaoDetalheContraMarca;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes Contra Marca"_s).onShow(&T::FormShow);
    resize(640, 420);
    // With cached updates a Post changes only the local cache. That is why carregaItensContraMarca
    // can post a row for every product just to fill the grid; the three statements serve when the
    // cache is applied.
    b.query(VCL_M(Q_ContraMarcaItem)).sql(Sql(u"Q_ContraMarcaItem"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(upd_ContraMarcaItem)).insertSql(Sql(u"upd_ContraMarcaItemInsert"_s).linhas)
        .modifySql(Sql(u"upd_ContraMarcaItemModify"_s).linhas).deleteSql(Sql(u"upd_ContraMarcaItemDelete"_s).linhas)
        .source(VCL_M(dsContraMarcaItem)).afterInsert(&T::Q_ContraMarcaItemAfterInsert)
        .afterOpen(&T::Q_ContraMarcaItemAfterOpen);

    auto* topo = new QHBoxLayout;
    ClientLayout()->addLayout(topo);
    topo->addWidget(new QLabel(u"Contra Marca"_s, this));
    b.add(VCL_M(edtContraMarca), this).field(detalhe->dsContraMarca, u"CONTRA_MARCA"_s).in(topo, 1);
    b.add(VCL_M(grdContraMarca), this).in(ClientLayout(), 1);
    vcl::GridLevel* l = grdContraMarca->Level();
    l->SetDataSource(&dsContraMarcaItem);
    // Ticked is 1 and clear is 0. travaNome tests for the same 1 and the loading code writes these
    // values, so they must change together.
    b.column(l, u"grdContraMarcaColumn5"_s, u"SELECIONADO"_s, u"Habilitar"_s)->SetCheckBox(1, 0);
    b.column(l, u"grdContraMarcaCODIGO_PRODUTO"_s, u"CODIGO_PRODUTO"_s, u"Produto"_s)->SetReadOnly(true);
    b.column(l, u"grdContraMarcaDESCRICAO_PRODUTO"_s, u"DESCRICAO_PRODUTO"_s, u"Descrição"_s)->SetReadOnly(true);
    l->ColumnByName(u"grdContraMarcaDESCRICAO_PRODUTO"_s)->SetWidth(260);
    b.column(l, u"grdContraMarcaDESC_TIPO_UNIDADE"_s, u"DESC_TIPO_UNIDADE"_s, u"Tipo"_s)->SetReadOnly(true);
    b.column(l, u"grdContraMarcaQUANTIDADE"_s, u"QUANTIDADE"_s, u"Volume"_s);
}

// The query is closed before its parameter changes, so that Open fetches the items of the current
// counter-mark. travaNome comes last because it counts the ticks that the loading sets.
void TF_OrdemVendaExportacaoDetalheContraMarca::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormShow(Sender);
    Q_ContraMarcaItem.Close();
    Q_ContraMarcaItem.ParamByName(u"id_ordem_venda_contra_marca"_s)
        .setValue(detalhe_->Q_ContraMarca.FieldByName(u"ID_ORDEM_VENDA_CONTRA_MARCA"_s).Value());
    Q_ContraMarcaItem.Open();
    carregaItensContraMarca();
    travaNome();
}

void TF_OrdemVendaExportacaoDetalheContraMarca::travaNome()
{
    // A counter-mark's name stays while any item is ticked.
    bool marcado = false;
    const int col = Q_ContraMarcaItem.FieldByName(u"SELECIONADO"_s).Index();
    // Rows are read by index instead of with First and Next, so the cursor stays put and a row
    // being edited is not disturbed.
    for (int r = 0; r < Q_ContraMarcaItem.RecordCount(); ++r)
        if (Q_ContraMarcaItem.valueAt(r, col).toDouble() == 1) marcado = true;
    // A new counter-mark always has a free name, even though the loading ticks every item it
    // offers; otherwise the name could not be typed.
    const bool livre = detalhe_->Q_ContraMarca.State() == db::DataSetState::Insert || !marcado;
    edtContraMarca->SetReadOnly(!livre);
    edtContraMarca->SetColor(livre ? QColor(Qt::white) : QColor(0xEC, 0xE9, 0xD8));
}

void TF_OrdemVendaExportacaoDetalheContraMarca::grdContraMarcaColumn5PropertiesChange()
{
    travaNome();
}

// Gives each appended row its key and its counter-mark. The number is drawn at once, so a row that
// is later cancelled leaves a gap in the sequence.
void TF_OrdemVendaExportacaoDetalheContraMarca::Q_ContraMarcaItemAfterInsert(db::DataSet& DataSet)
{
    DataSet.FieldByName(u"ID_OV_CONTRA_MARCA_ITEM"_s).setValue(fw::ProximoSequencial(u"ZORPA_VEN.SQ_OV_CONTRA_MARCA_ITEM"_s));
    DataSet.FieldByName(u"ID_ORDEM_VENDA_CONTRA_MARCA"_s)
        .setValue(detalhe_->Q_ContraMarca.FieldByName(u"ID_ORDEM_VENDA_CONTRA_MARCA"_s).Value());
}

void TF_OrdemVendaExportacaoDetalheContraMarca::Q_ContraMarcaItemAfterOpen(db::DataSet& DataSet)
{
    vcl::FormBuilder b(this);
    b.field(DataSet, u"SELECIONADO"_s)
        .onChange(&TF_OrdemVendaExportacaoDetalheContraMarca::grdContraMarcaColumn5PropertiesChange);
}

// Makes the grid show the order's products: those already in the counter-mark are ticked, the
// others are appended. It walks the detail form's own Q_Produto and leaves that cursor past the
// last product.
void TF_OrdemVendaExportacaoDetalheContraMarca::carregaItensContraMarca()
{
    db::Query& produtos = detalhe_->Q_Produto;
    db::Query& cm = detalhe_->Q_ContraMarca;
    const bool inserindo = cm.State() == db::DataSetState::Insert;
    const double idCM = cm.FieldByName(u"ID_ORDEM_VENDA_CONTRA_MARCA"_s).AsFloat();
    const double itemAtual = cm.FieldByName(u"ID_OV_CONTRA_MARCA_ITEM"_s).AsFloat();
    const double idOrdem = detalhe_->Q_Produto.ParamByName(u"id_ordem_venda"_s).Value().toDouble();
    vcl::LevelColumn* volume = grdContraMarca->Level()->ColumnByName(u"grdContraMarcaQUANTIDADE"_s);
    Q_ContraMarcaItem.DisableControls();
    // The destructor turns the grid's updates back on however the method ends, so an exception
    // halfway does not leave it frozen.
    struct Fim {
        db::Query& q;
        ~Fim() { q.EnableControls(); }
    } fim{Q_ContraMarcaItem};
    for (produtos.First(); !produtos.Eof(); produtos.Next()) {
        const QString codigo = produtos.FieldByName(u"CODIGO_PRODUTO"_s).AsString();
        const QString unidade = produtos.FieldByName(u"DESCRICAO_TIPO_UNIDADE"_s).AsString();
        volume->SetCaption(unidade);
        const double usado = QuantidadeOutrasContraMarcas(cm.database(), idOrdem, codigo, itemAtual);
        // What this counter-mark may still take: with 100 on the order and 60 in other
        // counter-marks, 40 is left. A new row proposes it as QUANTIDADE, and every row carries it
        // in VOLUME.
        const double livre = produtos.FieldByName(u"QUANTIDADE"_s).AsFloat() - usado;
        // The match needs both product and counter-mark. A row found keeps its stored QUANTIDADE.
        if (Q_ContraMarcaItem.Locate(u"CODIGO_PRODUTO;ID_ORDEM_VENDA_CONTRA_MARCA"_s,
                                     db::RecordValues{rtl::Variant(codigo), rtl::Variant(idCM)})) {
            Q_ContraMarcaItem.Edit();
            Q_ContraMarcaItem.FieldByName(u"SELECIONADO"_s).setValue(1);
        } else {
            Q_ContraMarcaItem.Append();
            // A new counter-mark starts with every product ticked; in an existing one, a product
            // it did not hold comes in unticked.
            Q_ContraMarcaItem.FieldByName(u"SELECIONADO"_s).setValue(inserindo ? 1 : 0);
            Q_ContraMarcaItem.FieldByName(u"QUANTIDADE"_s).setValue(livre);
            // Nothing left of the item: a new counter-mark does not offer it.
            if (inserindo && livre == 0) {
                // Cancel drops the row just appended, and continue skips the filling and the Post,
                // which would otherwise act on another row.
                Q_ContraMarcaItem.Cancel();
                continue;
            }
        }
        Q_ContraMarcaItem.FieldByName(u"CODIGO_PRODUTO"_s).setValue(codigo);
        Q_ContraMarcaItem.FieldByName(u"ID_ORDEM_VENDA_ITEM"_s).setValue(produtos.FieldByName(u"ID_ORDEM_VENDA_ITEM"_s).Value());
        Q_ContraMarcaItem.FieldByName(u"SEQUENCIAL_PRODUTO"_s).setValue(produtos.FieldByName(u"SEQUENCIAL_PRODUTO"_s).Value());
        Q_ContraMarcaItem.FieldByName(u"DESCRICAO_PRODUTO"_s).setValue(produtos.FieldByName(u"DESC_PRODUTO"_s).Value());
        Q_ContraMarcaItem.FieldByName(u"DESC_TIPO_UNIDADE"_s).setValue(unidade);
        Q_ContraMarcaItem.FieldByName(u"VOLUME"_s).setValue(livre);
        Q_ContraMarcaItem.Post();
    }
    Q_ContraMarcaItem.First();
    // The format belongs to the field and so to the whole column; the first row's unit decides it.
    // "Peso" shows 1234.5 with two decimals, other units show whole numbers.
    Q_ContraMarcaItem.FieldByName(u"QUANTIDADE"_s)
        .setDisplayFormat(Q_ContraMarcaItem.FieldByName(u"DESC_TIPO_UNIDADE"_s).AsString() == u"Peso" ? u",0.00"_s : u",0"_s);
}

}  // namespace ov
