// The "Produtos" tab: the container's product lines through the line
// window, their checks, totals and shipping sequence, and the "Expedir"
// drop-down of the lines stuffed in both places.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainer.h"

#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainerProduto.h"
#include "vcl/Application.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

// "Expedir": a drop-down of the stuffing places by their captions, posted at once.
class DelegadoExpedir : public QStyledItemDelegate {
public:
    // The grid is the Qt parent, so it deletes the delegate. Both data sets are held by reference
    // and must outlive the grid.
    DelegadoExpedir(db::DataSet& lista, db::DataSet& linhas, vcl::DBGrid* grade)
        : QStyledItemDelegate(grade), lista_(lista), linhas_(linhas), grade_(grade)
    {
    }

    // The cell stores a code but shows its caption. A code that is not in the list, or any code
    // while the list is closed, is shown as it stands.
    QString displayText(const QVariant& v, const QLocale& l) const override
    {
        const QString codigo = v.toString();
        for (const auto& [c, d] : itens())
            if (c == codigo) return d;
        return QStyledItemDelegate::displayText(v, l);
    }
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(pai);
        // The caption is the visible text and the code travels as item data, which setModelData
        // reads back.
        for (const auto& [c, d] : itens()) combo->addItem(d, c);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        // findData gives -1 for an unknown or empty code; max turns that into 0, so the drop-down
        // starts on its first entry instead of blank.
        combo->setCurrentIndex(std::max(0, combo->findData(i.data(Qt::EditRole).toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& i) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        // Posted at once; a refusal leaves the line in edit, an error goes to the error window.
        if (!modelo->setData(i, combo->currentData(), Qt::EditRole)) return;
        // The state is read after the value was set: a data set that is not in edit or insert has
        // nothing to post.
        const db::DataSetState estado = linhas_.State();
        if (estado == db::DataSetState::Edit || estado == db::DataSetState::Insert)
            vcl::RunHandler(grade_, [this] { linhas_.Post(); }, vcl::Origin::EventLoop);
    }

private:
    // Reads the list again at each call, so the delegate follows a reopened query without being
    // told.
    std::vector<std::pair<QString, QString>> itens() const
    {
        std::vector<std::pair<QString, QString>> r;
        if (!lista_.Active()) return r;
        // Rows are read by number, which leaves the list's current record where it is even while
        // the grid is painting.
        for (int i = 0; i < lista_.RecordCount(); ++i)
            r.emplace_back(lista_.valueAt(i, lista_.FieldByName(u"CODIGO"_s).Index()).toString(),
                           lista_.valueAt(i, lista_.FieldByName(u"DESCRICAO"_s).Index()).toString());
        return r;
    }
    // Source of codes and captions; closed, it gives an empty list.
    db::DataSet& lista_;
    // The container's lines, posted as soon as a place is chosen.
    db::DataSet& linhas_;
    vcl::DBGrid* grade_;
};

}  // namespace

// Builds the lines query with its events, the buttons and the banded grid. An insert fills
// defaults, BeforePost checks the line and can stop it, AfterPost writes it and updates the
// invoice total. It has to run before ControlesEstufagem and BotoesProdutos, which use the
// controls made here.
void TF_OrdemVendaExportacaoDetalheContainer::MontaProdutos(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheContainer;
    b.query(VCL_M(Q_ContainerProduto)).sql(Sql(u"ContainerJanela.Q_ContainerProduto"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_ContainerProduto))
        .insertSql(Sql(u"ContainerJanela.Upd_ContainerProduto.Insert"_s).linhas)
        .modifySql(Sql(u"ContainerJanela.Upd_ContainerProduto.Modify"_s).linhas)
        .deleteSql(Sql(u"ContainerJanela.Upd_ContainerProduto.Delete"_s).linhas)
        .afterOpen(&T::Q_ContainerProdutoAfterOpen).afterInsert(&T::Q_ContainerProdutoAfterInsert)
        .beforePost(&T::Q_ContainerProdutoBeforePost).afterPost(&T::Q_ContainerProdutoAfterPost)
        .beforeDelete(&T::Q_ContainerProdutoBeforeDelete).afterDelete(&T::Q_ContainerProdutoAfterDelete);
    b.source(VCL_M(DS_ContainerProduto), Q_ContainerProduto);
    // No update object: this list just feeds the "Expedir" drop-down.
    b.query(VCL_M(Q_DescricaoLocal)).sql(Sql(u"ContainerJanela.Q_DescricaoLocal"_s).linhas);
    b.source(VCL_M(DS_DescricaoLocal), Q_DescricaoLocal);

    auto* v = new QVBoxLayout(tsProdutos);
    auto* barra = new QHBoxLayout;
    v->addLayout(barra);
    b.add(VCL_M(b_adiciona), tsProdutos).caption(u"Inclui Item"_s).hint(u"Inclui Item"_s).in(barra)
        .onClick(&T::b_adicionaClick);
    b.add(VCL_M(b_altera), tsProdutos).caption(u"Altera Item"_s).hint(u"Altera Item"_s).in(barra)
        .onClick(&T::b_alteraClick);
    b.add(VCL_M(b_exclui), tsProdutos).caption(u"Exclui Item"_s).hint(u"Exclui Item"_s).in(barra)
        .onClick(&T::b_excluiClick);
    barra->addStretch(1);
    b.add(VCL_M(DBTVContainerProdutoDetalhe), tsProdutos, vcl::GridKind::BandedView).in(v, 1);
    vcl::DBGrid* g = DBTVContainerProdutoDetalhe;
    g->SetDataSource(&DS_ContainerProduto);
    // AddBand returns the band's number, which the table below refers to, so bands must exist
    // before the columns.
    const int bPrimeira = g->AddBand(QString());
    const int bEstufado = g->AddBand(u"Estufado"_s);
    const int bVenda = g->AddBand(u"Venda"_s);
    const int bTransf = g->AddBand(u"Venda (Descontos Transferência)"_s);
    const int bUltima = g->AddBand(QString());
    // One row per grid column. campo is also the end of the column's name, and mascara is used
    // just for columns with a sum.
    struct Col {
        const char* campo;
        const char* titulo;
        int banda;
        vcl::SummaryKind soma;
        const char* mascara;
    };
    const vcl::SummaryKind S = vcl::SummaryKind::Sum, N = vcl::SummaryKind::None;
    for (const Col& c : std::initializer_list<Col>{
             {"CODIGO_EMPRESA", "Empresa", bPrimeira, N, ""},
             {"SEQUENCIA_EMBARQUE", "Seq.", bPrimeira, N, ""},
             {"CODIGO_PRODUTO", "Produto", bPrimeira, N, ""},
             {"DESCRICAO_PRODUTO", "Descrição", bPrimeira, N, ""},
             {"DESCRICAO_TIPO_UNIDADE", "Und", bPrimeira, N, ""},
             {"QUANTIDADE", "Quantidade", bPrimeira, S, ",0.000"},
             {"ID_CONTAINER", "", bPrimeira, N, ""},
             {"LOCAL_EXPEDICAO", "Expedir", bPrimeira, N, ""},
             {"QUANTIDADE_EXPEDIDO", "Und", bEstufado, S, ",0.000"},
             {"PESO_EXPEDIDO", "Peso Liq.", bEstufado, S, ",0.000"},
             {"PESO_BRUTO_EXPEDIDO", "Peso Bruto", bEstufado, S, ",0.000"},
             {"VALOR_UNITARIO_FOB", "Vlr Unitário FOB", bVenda, N, ""},
             {"VALOR", "Vlr Unitário", bVenda, N, ""},
             {"VALOR_TOTAL_FOB", "Vlr Total FOB", bVenda, S, ",0.00"},
             {"VALOR_FRETE", "Vlr Frete", bVenda, N, ""},
             {"VALOR_TOTAL", "Vlr Total Venda", bVenda, S, ",0.00"},
             {"VALOR_DESCONTO_TRANSFERENCIA", "Vlr Desconto", bTransf, N, ""},
             {"VALOR_TOTAL_FOB_TRANSFERENCIA", "Vlr  Total Fob", bTransf, S, ",0.00"},
             {"VALOR_TOTAL_TRANSFERENCIA", "Vlr Total", bTransf, S, ",0.00"},
             {"CRITERIOS", "Critérios", bUltima, N, ""}}) {
        // Field names are plain ASCII, while captions contain accents and are read as UTF-8 below;
        // read as Latin-1, "Descrição" would be garbled.
        const QString campo = QString::fromLatin1(c.campo);
        vcl::GridColumn* col = b.column(g, campo, QString::fromUtf8(c.titulo), u"DBTVContainerProdutoDetalhe"_s + campo);
        col->SetBandIndex(c.banda);
        // Gross weight and "Expedir" can be changed in the grid; the other columns are filled
        // through the line window or by calculation.
        col->SetReadOnly(campo != u"PESO_BRUTO_EXPEDIDO"_s && campo != u"LOCAL_EXPEDICAO"_s);
        if (c.soma != N) col->SetSummary(c.soma, QString::fromLatin1(c.mascara));
    }
    // The column exists for access by field name but is of no use to the reader.
    g->ColumnByFieldName(u"ID_CONTAINER"_s)->SetVisible(false);
    g->SetFooterVisible(true);
    // Kept as a member because ControlesEstufagem shows or hides this column when the stuffing
    // type changes.
    DBTVContainerProdutoDetalheQUANTIDADE = g->ColumnByFieldName(u"QUANTIDADE"_s);
    // Asked from the column instead of written as a number, so adding a column to the table does
    // not move the drop-down to the wrong place.
    const int expedir = g->ColumnByFieldName(u"LOCAL_EXPEDICAO"_s)->Index();
    g->view()->setItemDelegateForColumn(expedir, new DelegadoExpedir(Q_DescricaoLocal, Q_ContainerProduto, g));
    // Plain typing is not among the triggers, so a stray key on a cell does not start an edit.
    g->view()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::SelectedClicked);
    b.inherited(g).onDblClick(&T::DBTVContainerProdutoDetalheDblClick);
}

void TF_OrdemVendaExportacaoDetalheContainer::DBTVContainerProdutoDetalheDblClick(vcl::Component*)
{
    // Goes through the button, so a double click obeys the same lock as "Altera Item".
    if (b_altera->Enabled()) b_altera->Click();
}

// Reads the lines again and returns to the line that was current.
void TF_OrdemVendaExportacaoDetalheContainer::AbreProdutos()
{
    // The key is taken before the reopening, which loses the position. With the query closed or
    // empty it is null and no search follows.
    const rtl::Variant atual =
        Q_ContainerProduto.Active() && !Q_ContainerProduto.IsEmpty() ? Q_ContainerProduto.FieldByName(u"ID_CONTAINER_PRODUTO"_s).Value()
                                                                      : rtl::Variant::null();
    reabrindo_ = true;
    // Clears the flag when the method ends, also on an exception; a flag left on would make later
    // events look like part of a reopening. It is still on during the Locate below.
    struct Fim {
        bool& r;
        ~Fim() { r = false; }
    } fim{reabrindo_};
    Reabre(Q_ContainerProduto, u"id_container"_s);
    if (!vazio(atual)) Q_ContainerProduto.Locate(u"ID_CONTAINER_PRODUTO"_s, atual);
}

// Sets the three line buttons from the invoice number, the outgoing note and the order of the
// container.
void TF_OrdemVendaExportacaoDetalheContainer::BotoesProdutos()
{
    const ov::BotoesProdutos b =
        RegraBotoesProdutos(CampoContainer("NUMERO_NOTA"), CampoContainer("NOTA_SAIDA"), CampoContainer("SEQUENCIAL_PEDIDO"));
    // Adding and deleting need both the rule and the container's edit permission. "Altera Item"
    // follows the rule alone, so a line can still be opened when editaContainer_ is false.
    b_adiciona->SetEnabled(b.adiciona && editaContainer_);
    b_exclui->SetEnabled(b.exclui && editaContainer_);
    b_altera->SetEnabled(b.altera);
}

int TF_OrdemVendaExportacaoDetalheContainer::SugereSequenciaEmpresa(double idContainer, double codigoEmpresa,
                                                                   const QString&)
{
    // The ov:: prefix is needed: without it the call would find this method and not the free
    // function. An int is returned because the sequence is a whole number.
    return int(numero(ov::SugereSequenciaEmpresa(detalhe_->Base(), idContainer, rtl::Variant(codigoEmpresa))));
}

// Asks for a shipping sequence for the line being edited and stores it if there is one.
void TF_OrdemVendaExportacaoDetalheContainer::setaSequenciaEmbarque()
{
    db::Query& l = Q_ContainerProduto;
    if (!l.Active() || !editando(l)) return;
    LinhaJanela linha;
    linha.inserindo = l.State() == db::DataSetState::Insert;
    linha.idContainer = l.FieldByName(u"ID_CONTAINER"_s).Value();
    linha.codigoEmpresa = l.FieldByName(u"CODIGO_EMPRESA"_s).Value();
    // The company before the edit goes along with the new one, so the rule can tell a changed
    // company from an unchanged one.
    linha.codigoEmpresaAnterior = l.FieldByName(u"CODIGO_EMPRESA"_s).OldValue();
    // Without a proposal the sequence already on the line is kept.
    if (const auto s = PropoeSequencia(detalhe_->Base(), linha)) l.FieldByName(u"SEQUENCIA_EMBARQUE"_s).setValue(*s);
}

// Recalculates the four totals of the line being edited; it sets fields and does not post. On a
// line that is merely shown it does nothing.
void TF_OrdemVendaExportacaoDetalheContainer::CalculaTotalProduto()
{
    db::Query& l = Q_ContainerProduto;
    if (!l.Active() || !editando(l)) return;
    // The quantity to multiply is chosen first, from the unit type, the ordered quantity and what
    // was stuffed in units and weight.
    const double q = QuantidadeTotalLinha(l.FieldByName(u"TIPO_UNIDADE"_s).AsString(), l.FieldByName(u"QUANTIDADE"_s).Value(),
                                          l.FieldByName(u"QUANTIDADE_EXPEDIDO"_s).Value(),
                                          l.FieldByName(u"PESO_EXPEDIDO"_s).Value());
    // The prefix again selects the free function of the same name. The last argument turns on the
    // FOB-based calculation when the parameter is exactly 1.
    const TotaisLinha t = ov::CalculaTotalProduto(q, numero(l.FieldByName(u"VALOR"_s).Value()),
                                                  numero(l.FieldByName(u"VALOR_UNITARIO_FOB"_s).Value()),
                                                  numero(l.FieldByName(u"VALOR_DESCONTO_TRANSFERENCIA"_s).Value()),
                                                  ParametroExp("UTILIZA_VALOR_BASE_FOB") == 1);
    l.FieldByName(u"VALOR_TOTAL"_s).setValue(t.valorTotal);
    l.FieldByName(u"VALOR_TOTAL_TRANSFERENCIA"_s).setValue(t.valorTotalTransferencia);
    l.FieldByName(u"VALOR_TOTAL_FOB"_s).setValue(t.valorTotalFob);
    l.FieldByName(u"VALOR_TOTAL_FOB_TRANSFERENCIA"_s).setValue(t.valorTotalFobTransferencia);
}

// Formats are set at each opening. They change the display and not the stored value, so a price
// keeps its decimals in calculations.
void TF_OrdemVendaExportacaoDetalheContainer::Q_ContainerProdutoAfterOpen(db::DataSet& d)
{
    auto formato = [&d](std::initializer_list<const char*> campos, const QString& mascara) {
        for (const char* c : campos)
            if (db::Field* f = d.FindField(QString::fromLatin1(c))) f->setDisplayFormat(mascara);
    };
    // The comma asks for thousands grouping and the zeros for fixed decimals: 1234.5 is shown with
    // three decimals here, five in the next group and two for the totals.
    formato({"VALOR_UNITARIO_FOB", "PESO_EXPEDIDO", "PESO_BRUTO_EXPEDIDO", "VALOR_FRETE", "QUANTIDADE"}, u",0.000"_s);
    formato({"VALOR", "VALOR_DESCONTO_TRANSFERENCIA"}, u",0.00000"_s);
    formato({"VALOR_TOTAL", "VALOR_TOTAL_FOB", "VALOR_TOTAL_TRANSFERENCIA", "VALOR_TOTAL_FOB_TRANSFERENCIA"}, u",0.00"_s);
}

// Fills a new line with its key, container, order and invoice. The rest of the defaults comes as
// pairs of field name and value from PadroesNovaLinha.
void TF_OrdemVendaExportacaoDetalheContainer::Q_ContainerProdutoAfterInsert(db::DataSet& d)
{
    const double id = fw::ProximoSequencial(u"ZORPA_VEN.SQ_CONTAINER_PRODUTO"_s);
    const rtl::Variant idOrdem = detalhe_->Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    // The container's own invoice (the invoices level may stand on another after a search).
    const rtl::Variant idInvoice = CampoContainer("ID_INVOICE");
    for (const auto& [campo, valor] : PadroesNovaLinha(detalhe_->Base(), id, IdContainer(), idOrdem, idInvoice,
                                                       fw::RetornaConfiguracao(u"CALCULO_FATURAMENTO"_s)))
        d.FieldByName(campo).setValue(valor);
}

// Last gate before a line is stored. It copies the line into a LinhaJanela, lets ChecaLinhaJanela
// judge and complete it, writes the results back and stops the post on a refusal.
void TF_OrdemVendaExportacaoDetalheContainer::Q_ContainerProdutoBeforePost(db::DataSet& d)
{
    auto campo = [&d](const char* c) -> db::Field& { return d.FieldByName(QString::fromLatin1(c)); };
    LinhaJanela l;
    // Insert and edit are told apart because part of the outcome, such as the production-day
    // permission below, applies to new lines.
    l.inserindo = d.State() == db::DataSetState::Insert;
    l.idContainerProduto = campo("ID_CONTAINER_PRODUTO").Value();
    l.idContainer = campo("ID_CONTAINER").Value();
    l.idOrdemVenda = campo("ID_ORDEM_VENDA").Value();
    l.codigoEmpresa = campo("CODIGO_EMPRESA").Value();
    // The value before the edit, as in setaSequenciaEmbarque, lets the checks notice a change of
    // company.
    l.codigoEmpresaAnterior = campo("CODIGO_EMPRESA").OldValue();
    l.sequenciaEmbarque = campo("SEQUENCIA_EMBARQUE").Value();
    l.codigoProduto = campo("CODIGO_PRODUTO").Value();
    l.quantidade = campo("QUANTIDADE").Value();
    l.quantidadeExpedido = campo("QUANTIDADE_EXPEDIDO").Value();
    l.pesoExpedido = campo("PESO_EXPEDIDO").Value();
    l.valor = campo("VALOR").Value();
    l.valorUnitarioFob = campo("VALOR_UNITARIO_FOB").Value();
    l.tipoUnidade = campo("TIPO_UNIDADE").AsString();
    l.descricaoTipoUnidade = campo("DESCRICAO_TIPO_UNIDADE").AsString();
    // l is both input and output: the checks may fill in the product's key, the total, the unit
    // type and the sequence.
    const ov::Recusa r = ChecaLinhaJanela(detalhe_->Base(), l,
                                          {ParametroTexto("TIPO_TRANSFERENCIA"), ParametroExp("PERMITE_ALTERAR_VLR_CONTAINER")});
    // What the checks got to set stays on the line, as each step sets it before the next.
    campo("SEQUENCIAL_PRODUTO").setValue(l.sequencialProduto);
    campo("VALOR_TOTAL").setValue(l.valorTotal);
    campo("TIPO_UNIDADE").setAsString(l.tipoUnidade);
    // An empty result is not copied, so it cannot wipe a sequence already on the line.
    if (!vazio(l.sequenciaEmbarque)) campo("SEQUENCIA_EMBARQUE").setValue(l.sequenciaEmbarque);
    if (l.inserindo && !l.permiteCarregarProducaoDia.isNullOrEmpty())
        campo("PERMITE_CARREGAR_PRODUCAO_DIA").setValue(l.permiteCarregarProducaoDia);
    // r tests true when the line is refused; an accepted line goes on to be posted from here.
    if (!r) return;
    // Two kinds of refusal, an error and a warning. They differ in the message window, and both
    // end in the Abort below.
    if (r.erro)
        application()->MessageDlg(r.mensagem, vcl::mtError, vcl::mbOK);
    else
        application()->MessageBox(r.mensagem, kAdvertenciaLinha, vcl::MB_OK | vcl::MB_ICONWARNING);
    // Abort raises the silent exception: the post is cancelled without a second message and the
    // line stays in edit for correction.
    rtl::Abort();
}

// The line is written first and the invoice total is recalculated afterwards, so a failed write
// does not reach the total.
void TF_OrdemVendaExportacaoDetalheContainer::Q_ContainerProdutoAfterPost(db::DataSet& d)
{
    GravaNaHora(d);
    detalhe_->RecalculaTotalInvoice();
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ContainerProdutoBeforeDelete(db::DataSet& d)
{
    // The comparison ignores case: "Sim" and "SIM" both block the deletion, while an empty value
    // lets it pass.
    if (d.FieldByName(u"CRITERIOS"_s).AsString().toUpper() != u"SIM"_s) return;
    application()->MessageBox(
        u"Existe \"critério de expedição\" lançado para esse Item!\rRemova os critérios para poder excluir o Item."_s,
        u".:: advertência ::."_s, vcl::MB_OK | vcl::MB_ICONWARNING);
    // Stops the deletion silently, as the message above has already told the user why.
    rtl::Abort();
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ContainerProdutoAfterDelete(db::DataSet&)
{
    // The invoice total still includes the removed line until it is recalculated.
    detalhe_->RecalculaTotalInvoice();
}

void TF_OrdemVendaExportacaoDetalheContainer::b_adicionaClick(vcl::Component*)
{
    // Runs before the line window opens, because the new line takes the container's key in its
    // AfterInsert handler.
    GravaContainerNovo();
    F_OrdemVendaExportacaoDetalheContainerProduto->NovoRegistro(Q_ContainerProduto);
    // Reads the lines again after the window closes, so the grid shows the columns that come from
    // the query.
    AbreProdutos();
}

void TF_OrdemVendaExportacaoDetalheContainer::b_alteraClick(vcl::Component*)
{
    if (!Q_ContainerProduto.Active() || Q_ContainerProduto.IsEmpty()) return;
    // Remembered before the window opens, so that the grid can return to the same line after the
    // reopening.
    const rtl::Variant linha = Q_ContainerProduto.FieldByName(u"ID_CONTAINER_PRODUTO"_s).Value();
    auto* f = F_OrdemVendaExportacaoDetalheContainerProduto;
    const double knra = ParametroExp("UTILIZA_INTEGRACAO_KNRA");
    // Editing is off just when the first parameter is 1 and the second is 0. With the first at 0
    // the second does not matter.
    const bool edita = !(knra == 1 && ParametroExp("KNRA_PERMITE_EDITAR_CONTAINER") == 0);
    // The line window is shared and keeps its state between calls, so the controls are set both
    // ways each time; otherwise a lock from an earlier call would remain.
    f->edtDescricaoCliente->SetEnabled(edita);
    f->B_Grava->SetEnabled(edita);
    f->PopupMenu1->setEnabled(edita);
    f->PopupMenu2->setEnabled(edita);
    // Set before AlteraRegistro, so the window already has it when it opens the line.
    f->Parametro_KNRA = knra;
    f->AlteraRegistro(Q_ContainerProduto);
    Reabre(Q_ContainerProduto, u"id_container"_s);
    if (!vazio(linha)) Q_ContainerProduto.Locate(u"ID_CONTAINER_PRODUTO"_s, linha);
}

void TF_OrdemVendaExportacaoDetalheContainer::b_excluiClick(vcl::Component*)
{
    // A closed or empty query has no current line, so the line window is not asked to delete
    // anything.
    if (!Q_ContainerProduto.Active() || Q_ContainerProduto.IsEmpty()) return;
    F_OrdemVendaExportacaoDetalheContainerProduto->ExcluiRegistro(Q_ContainerProduto, true, 0);
}

}  // namespace ov
