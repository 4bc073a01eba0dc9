/*
 * Edits one item of a direct purchase order and, for an item of direct application, spreads its
 * cost over accounts and cost objects. The item form works on the current row of the order
 * window's own item query, so both windows share one edit buffer. The type of application decides
 * whether the cost rows are opened, and with them a second form that edits one row at a time in
 * the item form's query. Adding, altering or generating rows first saves the item, because those
 * rows hang on its id. Totals are re-read from the database around these steps, and every cost row
 * is checked as it is posted. The distribution is checked again before the item is saved, a new
 * one is begun or the form closes.
 */
#include "trade/exportorder/U_OrdemCompraDiretaDetalheItem.h"

#include "db/Transaction.h"
#include "framework/C_PesquisaGlobalXE.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Global_Library.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Text.h"
#include "trade/exportorder/U_OrdemCompraDireta.h"
#include "trade/exportorder/U_OrdemCompraDiretaDetalhe.h"
#include "trade/exportorder/regras/OrdemCompraRegras.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/Dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

// Background of the value fields: white when they can be edited, grey when HabilitaEdicaoItem
// makes them read-only.
const QColor kClWindow(Qt::white);
const QColor kClBtnFace(0xF0, 0xF0, 0xF0);
const QString kAdvertencia = u".:: Advertência ::."_s;

// A new row counts as being edited too. Handlers test this before writing to fields, and either
// leave or call Edit() first.
bool editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

// Null, empty and non-numeric values all become 0, so a configuration value that is missing or
// malformed reads as switched off and raises nothing.
double num(const rtl::Variant& v)
{
    if (v.isNullOrEmpty()) return 0;
    try {
        return v.toDouble();
    } catch (const rtl::Exception&) {
        return 0;
    }
}

// A trusted value for the lookup texts, which take no parameters: a number
// as digits, a text quoted with its quotes doubled.
QString literal(double v)
{
    // The cast drops decimals (12.7 gives 12) and keeps large codes in plain digits.
    // QString::number on a double would turn 1234567 into 1.23457e+06, which would no longer match
    // the code in the SQL text.
    return QString::number(qint64(v));
}
QString literal(const QString& s)
{
    return rtl::QuotedStr(s);
}

}  // namespace

TF_OrdemCompraDiretaDetalheItem::TF_OrdemCompraDiretaDetalheItem(vcl::Component* owner,
                                                                 TF_OrdemCompraDiretaDetalhe* ordem)
    : fw::TCF_DetailGridXE(owner, u"F_OrdemCompraDiretaDetalheItem"_s), Q_Distrib(fw::Sessao()),
      Q_TotalDistrib(fw::Sessao()), ordem_(ordem)
{
    // Both queries move to the shared connection together, so the totals are read through the same
    // connection as the rows they add up. Without the library they stay on the session given in
    // the initializer list.
    if (fw::Global_Library) {
        Q_Distrib.setDatabase(&fw::Global_Library->DBXConnection);
        Q_TotalDistrib.setDatabase(&fw::Global_Library->DBXConnection);
    }
    Monta();
}

TF_OrdemCompraDiretaDetalheItem::~TF_OrdemCompraDiretaDetalheItem()
{
    // The row editor is created without an owner, so this form has to free it.
    LiberaDistribuicao();
}

db::Query& TF_OrdemCompraDiretaDetalheItem::Item() const
{
    // This is the order window's query, not a copy: a value written through it is at once the
    // value the order's own handlers see. The order form must therefore outlive this one.
    return ordem_->Q_ItemCompra;
}

void TF_OrdemCompraDiretaDetalheItem::Monta()
{
    using T = TF_OrdemCompraDiretaDetalheItem;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes Itens Compra Direta"_s).onCreate(&T::FormCreate).onShow(&T::FormShow)
        .onClose(&T::FormClose).onCloseQuery(&T::FormCloseQuery).onActivate(&T::FormActivate);
    resize(760, 560);
    b.inherited(B_Grava).onClick(&T::B_GravaClick);
    b.inherited(B_Novo).onClick(&T::B_NovoClick);
    b.inherited(Novo1).onClick(&T::Novo1Click);
    b.inherited(Grava1).onClick(&T::Grava1Click);
    b.inherited(Sair1).onClick(&T::Sair1Click);

    db::DataSource& i = ordem_->DS_ItemCompra;
    auto* topo = new QWidget(this);
    ClientLayout()->addWidget(topo);
    auto* g = new QGridLayout(topo);
    auto rotulo = [&](const QString& t, int l, int c) { g->addWidget(new vcl::Label(topo, QString(), t, this), l, c); };
    // Starts disabled, and FormShow enables it when the order leaves the choice free. The values
    // pair with the captions by position: "Estoque" stores E and "Aplicação Direta" stores A, the
    // value aplicacaoDireta() tests. Click and exit share one handler, so the distribution panel
    // follows the choice without waiting for the focus to move.
    b.add(VCL_M(rgAplicacao), topo).caption(u"Aplicação"_s).field(i, u"TIPO_APLICACAO"_s)
        .items({u"Estoque"_s, u"Aplicação Direta"_s}).at(g, 0, 0, 1, 4).disabled()
        .values({u"E"_s, u"A"_s}).columns(2)
        .onExit(&T::rgAplicacaoExit).onClick(&T::rgAplicacaoExit);
    rotulo(u"Material"_s, 1, 0);
    b.add(VCL_M(edtMaterial), topo).field(i, u"CODIGO_MATERIAL"_s).at(g, 1, 1).onExit(&T::edtMaterialExit)
        .onKeyDown(&T::edtMaterialKeyDown);
    b.add(VCL_M(btnMaterial), topo).caption(u"..."_s).hint(u"Pesquisa Material (F3)"_s).at(g, 1, 2)
        .onClick(&T::btnMaterialClick);
    b.add(VCL_M(txtMaterial), topo).field(i, u"DESCRICAO_MATERIAL"_s).at(g, 1, 3);
    b.add(VCL_M(txtUnidade), topo).field(i, u"CODIGO_UNIDADE_MEDIDA"_s).at(g, 1, 4);
    // edit is a reference to the form's own pointer, so assigning v.edit in the loop sets the
    // member itself. With a plain pointer here the members would stay unset and HabilitaEdicaoItem
    // would use them.
    struct Valor {
        vcl::DBEdit*& edit;
        const char* nome;
        const char* rotulo;
        const char* campo;
        int linha, coluna;
    };
    // linha and coluna place the label, and the field goes one column to its right: "Valor
    // Unitário" has its label at row 2, column 2 and its field at row 2, column 3.
    Valor valores[] = {{edtQuantidade, "edtQuantidade", "Quantidade", "QUANTIDADE", 2, 0},
                       {edtValorUnitario, "edtValorUnitario", "Valor Unitário", "VALOR_UNITARIO", 2, 2},
                       {edtIPI, "edtIPI", "IPI", "IPI", 3, 0},
                       {edtST, "edtST", "ST", "VALOR_ICMS_ST", 4, 0},
                       {edtAcrescimo, "edtAcrescimo", "Acréscimo", "ACRESCIMO_VALOR", 5, 0},
                       {edtDesconto, "edtDesconto", "Desconto", "DESCONTO_VALOR", 5, 2}};
    for (Valor& v : valores) {
        rotulo(QString::fromUtf8(v.rotulo), v.linha, v.coluna);
        v.edit = new vcl::DBEdit(topo, QString::fromLatin1(v.nome), this);
        v.edit->SetDataSource(&i);
        v.edit->SetDataField(QString::fromLatin1(v.campo));
        b.inherited(v.edit).onExit(&T::ValorExit);
        g->addWidget(v.edit, v.linha, v.coluna + 1);
    }
    // The list comes from the order window's data source. Changing the type changes how the IPI
    // figure is read, so a click recalculates the item just as leaving a value field does.
    b.add(VCL_M(cmbTipo), topo).field(i, u"TIPO_IPI"_s).at(g, 3, 2)
        .list(ordem_->DS_TipoAcrescimoDesconto, u"TIPO"_s, u"DESCRICAO"_s).onClick(&T::ValorExit).onExit(&T::ValorExit);
    rotulo(u"Valor Total"_s, 6, 0);
    b.add(VCL_M(txtValorTotal), topo).field(i, u"VALOR_TOTAL"_s).at(g, 6, 1);

    // ---- cost distribution
    b.query(VCL_M(Q_Distrib)).sql(oc::SqlOC(u"Q_Distrib"_s).linhas).cachedUpdates().afterOpen(&T::Q_DistribAfterOpen)
        .beforeInsert(&T::Q_DistribBeforeInsert).afterInsert(&T::Q_DistribAfterInsert)
        .beforeEdit(&T::Q_DistribBeforeEdit).beforePost(&T::Q_DistribBeforePost);
    // Names the one table that changes to these rows are written to.
    Q_Distrib.setUpdateTableName(u"ZORPA_MAT.ITEM_COMPRA_CUSTO"_s);
    b.source(VCL_M(DS_Distrib), Q_Distrib);
    b.query(VCL_M(Q_TotalDistrib)).sql(oc::SqlOC(u"Q_TotalDistrib"_s).linhas).afterOpen(&T::Q_TotalDistribAfterOpen);
    b.source(VCL_M(DS_TotalDistrib), Q_TotalDistrib);
    b.add(VCL_M(grpDistribuicao), this).caption(u"Distribuição Financeira"_s).in(ClientLayout(), 1);
    auto* d = new QVBoxLayout(grpDistribuicao);
    auto* barra = new QHBoxLayout();
    d->addLayout(barra);
    b.add(VCL_M(btnAdicionaDistrib), grpDistribuicao).caption(u"&Inclui"_s).hint(u"Inclui Itens Pedido"_s).in(barra)
        .onClick(&T::btnAdicionaDistribClick);
    b.add(VCL_M(btnAlteraDistrib), grpDistribuicao).caption(u"&Altera"_s).hint(u"Altera Itens Pedido"_s).in(barra)
        .onClick(&T::btnAlteraDistribClick);
    b.add(VCL_M(btnExcluiDistrib), grpDistribuicao).caption(u"&Exclui"_s).hint(u"Exclui Itens Pedido"_s).in(barra)
        .onClick(&T::btnExcluiDistribClick);
    barra->addSpacing(20);
    barra->addWidget(new vcl::Label(grpDistribuicao, QString(), u"Tabela Distribuição"_s, this));
    b.add(VCL_M(edtTabelaDistribuicao), grpDistribuicao).in(barra).onExit(&T::edtTabelaDistribuicaoExit)
        .onKeyDown(&T::edtTabelaDistribuicaoKeyDown);
    b.add(VCL_M(btnTabelaDistribuicao), grpDistribuicao).caption(u"..."_s).hint(u"Pesquisa Tabela (F3)"_s).in(barra)
        .onClick(&T::btnTabelaDistribuicaoClick);
    b.add(VCL_M(lblTabelaDistribuicao), grpDistribuicao).in(barra, 1);
    b.add(VCL_M(btnGerarDistribuicao), grpDistribuicao).caption(u"Ge&rar"_s).hint(u"Gerar Distribuição"_s).in(barra)
        .onClick(&T::btnGerarDistribuicaoClick);
    // The grid is read-only, so a row is changed through the row editor, which a double click also
    // opens.
    b.add(VCL_M(grdDistrib), grpDistribuicao, vcl::GridKind::TableView).source(DS_Distrib).readOnly().in(d, 1)
        .onDblClick(&T::btnAlteraDistribClick);
    const char* const colunas[][2] = {{"CODIGO_OBJETO_CUSTO", "Objeto Custo"}, {"DESCRICAO_OBJ", "Descrição"},
                                      {"CODIGO_EMPENHO", "Conta Contábil"}, {"DESCRICAO_EMPENHO", "Descrição"},
                                      {"VALOR", "Valor"}};
    for (const auto& c : colunas) b.column(grdDistrib, QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
    auto* totais = new QHBoxLayout();
    d->addLayout(totais);
    totais->addWidget(new vcl::Label(grpDistribuicao, QString(), u"Distribuído"_s, this));
    b.add(VCL_M(txtDistribuido), grpDistribuicao).field(DS_TotalDistrib, u"VALOR_DISTRIBUIDO"_s).in(totais);
    totais->addWidget(new vcl::Label(grpDistribuicao, QString(), u"A Distribuir"_s, this));
    b.add(VCL_M(txtADistribuir), grpDistribuicao).field(DS_TotalDistrib, u"VALOR_A_DISTRIBUIR"_s).in(totais);
    totais->addStretch(1);
}

void TF_OrdemCompraDiretaDetalheItem::FormCreate(vcl::Component* Sender)
{
    fw::TCF_DetailGridXE::FormCreate(Sender);
    // Both heights are taken before the panel is first hidden, since ConfiguraDistribuicao works
    // out the short form of the window from them.
    tamanhoOriginalTela = height();
    tamanhoOriginalGrupoDistribuicao = grpDistribuicao->sizeHint().height();
}

void TF_OrdemCompraDiretaDetalheItem::LiberaDistribuicao()
{
    // Clearing the pointer matters as much as freeing the form: the row buttons and
    // Q_DistribBeforePost test it to know whether an editor exists. It also makes a second call
    // harmless.
    if (F_OrdemCompraDiretaDetalheItemDistribuicao) F_OrdemCompraDiretaDetalheItemDistribuicao->Free();
    F_OrdemCompraDiretaDetalheItemDistribuicao = nullptr;
}

bool TF_OrdemCompraDiretaDetalheItem::aplicacaoDireta() const
{
    // Only "A" opens the distribution; every other value, an empty one included, is treated as not
    // direct.
    return Item().FieldByName(u"TIPO_APLICACAO"_s).AsString() == QLatin1String("A");
}

void TF_OrdemCompraDiretaDetalheItem::FormShow(vcl::Component* Sender)
{
    FirstTabField = edtMaterial;
    fw::TCF_DetailGridXE::FormShow(Sender);
    // The order's own application rules the item's. Where it is not free the choice is locked and
    // the imposed type is written, but only on a row in edit or insert, so showing a row that is
    // merely browsed does not change it.
    const QString aplicacao = ordem_->Ordem().FieldByName(u"APLICACAO"_s).AsString();
    if (oc::AplicacaoLivre(aplicacao)) {
        rgAplicacao->SetEnabled(true);
    } else {
        rgAplicacao->SetEnabled(false);
        if (editando(Item())) Item().FieldByName(u"TIPO_APLICACAO"_s).setValue(oc::AplicacaoImposta(aplicacao));
    }
    // Has to follow the block above, because it reads TIPO_APLICACAO, which may just have been
    // imposed. HabilitaEdicaoItem comes last so that an order closed to changes also locks a
    // choice enabled above.
    ConfiguraDistribuicao();
    HabilitaEdicaoItem();
}

void TF_OrdemCompraDiretaDetalheItem::HabilitaEdicaoItem()
{
    // The order window decides whether changes are allowed, and this form only mirrors it.
    // Handlers test the buttons' Enabled() themselves, because F3, a double click on the grid or a
    // field's exit can reach them without a click on the button.
    const bool e = ordem_->permiteAlteracao;
    for (vcl::DBEdit* d : {edtMaterial, edtQuantidade, edtValorUnitario, edtIPI, edtST, edtAcrescimo, edtDesconto}) {
        d->SetReadOnly(!e);
        d->SetColor(e ? kClWindow : kClBtnFace);
    }
    cmbTipo->SetReadOnly(!e);
    cmbTipo->SetEnabled(e);
    edtTabelaDistribuicao->SetReadOnly(!e);
    for (vcl::SpeedButton* s : {btnMaterial, btnTabelaDistribuicao, btnGerarDistribuicao, btnAdicionaDistrib,
                                btnAlteraDistrib, btnExcluiDistrib, B_Novo, B_Grava})
        s->SetEnabled(e);
    // Only ever disables. Enabling here would undo the lock FormShow sets when the order imposes
    // the application.
    if (!e) rgAplicacao->SetEnabled(false);
}

void TF_OrdemCompraDiretaDetalheItem::ConfiguraDistribuicao()
{
    if (aplicacaoDireta()) {
        // The query is closed first because the new item id takes effect only at the next Open.
        Q_Distrib.Close();
        Q_Distrib.ParamByName(u"ID_ITEM_COMPRA"_s).setValue(Item().FieldByName(u"ID_ITEM_COMPRA"_s).Value());
        Q_Distrib.Open();
        AtualizaTotalDistribuicao();
        // The old editor goes before a new one is made, since this method runs at every show,
        // click and exit of the application choice and would otherwise leave one form behind each
        // time.
        LiberaDistribuicao();
        F_OrdemCompraDiretaDetalheItemDistribuicao = vcl::createForm<TF_OrdemCompraDiretaDetalheItemDistribuicao>(nullptr, this);
        grpDistribuicao->SetVisible(true);
        resize(width(), tamanhoOriginalTela);
    } else {
        LiberaDistribuicao();
        grpDistribuicao->SetVisible(false);
        // The window shrinks by the height of the hidden panel but not below 200: 560 with a panel
        // of 240 gives 320, while 400 with a panel of 240 would give 160 and so stays at 200.
        resize(width(), std::max(200, tamanhoOriginalTela - tamanhoOriginalGrupoDistribuicao));
    }
    // Lets the new size and visibility take effect at once. It also delivers other waiting events,
    // so handlers may run before this call returns.
    QApplication::processEvents();
}

void TF_OrdemCompraDiretaDetalheItem::AtualizaTotalDistribuicao()
{
    // The query gets only the item's id, so it works from what is stored. An item value still in
    // the edit buffer does not count until the item is saved, which is why the row buttons call
    // SalvaItem first.
    Q_TotalDistrib.Close();
    Q_TotalDistrib.ParamByName(u"ID_ITEM_COMPRA"_s).setValue(Item().FieldByName(u"ID_ITEM_COMPRA"_s).Value());
    Q_TotalDistrib.Open();
}

void TF_OrdemCompraDiretaDetalheItem::Q_TotalDistribAfterOpen(db::DataSet& DataSet)
{
    DataSet.FieldByName(u"VALOR_DISTRIBUIDO"_s).setDisplayFormat(u"###,###,##0.00"_s);
    DataSet.FieldByName(u"VALOR_A_DISTRIBUIR"_s).setDisplayFormat(u"###,###,##0.00"_s);
    // Switching the source off and on makes the bound texts read the reopened query with its new
    // format, in the row editor as well, which shows the same source.
    DS_TotalDistrib.setEnabled(false);
    DS_TotalDistrib.setEnabled(true);
}

bool TF_OrdemCompraDiretaDetalheItem::ValidaDistribuicao()
{
    // The id, total and type come from the current row, so a total just recalculated is checked
    // even before it is saved.
    const double item = Item().FieldByName(u"ID_ITEM_COMPRA"_s).AsFloat();
    const bool direta = aplicacaoDireta();
    db::TransactionGuard t(Item().database());
    const auto erro = oc::ValidaDistribuicao(Item().database(), item, Item().FieldByName(u"VALOR_TOTAL"_s).AsFloat(),
                                             direta, ordem_->permiteAlteracao);
    // Committed before the message is shown, so no transaction stays open while the user reads it.
    t.commit();
    if (!erro) return true;
    if (vcl::Application* app = application()) app->MessageDlg(*erro, vcl::mtError, vcl::mbOK);
    // The refusal holds even when there is no application object to show the message.
    return false;
}

void TF_OrdemCompraDiretaDetalheItem::FormCloseQuery(vcl::Component*, bool& CanClose)
{
    // A wrong distribution keeps the window open until it is corrected.
    CanClose = ValidaDistribuicao();
}

void TF_OrdemCompraDiretaDetalheItem::B_NovoClick(vcl::Component* Sender)
{
    // Checked before leaving the current item, as a new record would take the place of the one
    // whose distribution is wrong. Naming the base class keeps the call from coming back to this
    // method.
    if (ValidaDistribuicao()) TEditorRegistro::B_NovoClick(Sender);
}

void TF_OrdemCompraDiretaDetalheItem::B_GravaClick(vcl::Component* Sender)
{
    if (ValidaDistribuicao()) TEditorRegistro::B_GravaClick(Sender);
}

// ---------------------------------------------------------------- material and values

void TF_OrdemCompraDiretaDetalheItem::btnMaterialClick(vcl::Component*)
{
    if (!btnMaterial->Enabled()) return;
    if (edtMaterial->CanFocus()) edtMaterial->SetFocus();
    // The search window takes finished SQL text without parameters, so the placeholders are
    // replaced by quoted literals. The application type goes in too, so the list offered depends
    // on it.
    QString sql = oc::SqlOC(u"PesquisaMaterial"_s).texto();
    sql.replace(u":TIPO_APLICACAO"_s, literal(Item().FieldByName(u"TIPO_APLICACAO"_s).AsString()));
    sql.replace(u":USUARIO"_s, literal(fw::RetornaUsuarioBancoXE()));
    const rtl::Variant v = fw::F_PesquisaGlobalXE->Open(sql, 1, 2, 1, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    if (!editando(Item())) Item().Edit();
    Item().FieldByName(u"CODIGO_MATERIAL"_s).setValue(v);
    // Setting the field from code does not fire the exit event, so it is called by hand to check
    // the chosen material and fill in the fields that go with it.
    edtMaterialExit(edtMaterial);
}

void TF_OrdemCompraDiretaDetalheItem::edtMaterialExit(vcl::Component*)
{
    // HabilitaEdicaoItem sets this button from the order's permission, so its state stands here
    // for the item being open to change.
    if (!btnMaterial->Enabled() || !editando(Item())) return;
    const Saida s = oc::SaidaMaterial(Item().database(), Item().FieldByName(u"CODIGO_MATERIAL"_s).Value(),
                                      Item().FieldByName(u"TIPO_APLICACAO"_s).AsString(), fw::RetornaUsuarioBancoXE());
    // The values are written before the message is looked at, so a refusal can bring field changes
    // with it too.
    for (const auto& [campo, valor] : s.valores) Item().FieldByName(campo).setValue(valor);
    if (s.mensagem.isEmpty()) return;
    if (vcl::Application* app = application()) app->MessageDlg(s.mensagem, vcl::mtError, vcl::mbOK);
    if (edtMaterial->CanFocus()) edtMaterial->SetFocus();
    // Ends the event after the message has been shown, so whatever called this handler does not
    // carry on with a refused material.
    rtl::Abort();
}

void TF_OrdemCompraDiretaDetalheItem::edtMaterialKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3) btnMaterial->Click();
}

void TF_OrdemCompraDiretaDetalheItem::ValorExit(vcl::Component*)
{
    CalculaItem();
}

// Reads the IPI figure together with its type and writes back both amount and percentage, so the
// two stay in step whichever way it was entered. VALOR_TOTAL is refreshed here and is the figure
// ValidaDistribuicao passes on, so code that changes one of the inputs should end by calling this.
// A row that is not in edit is left as it is.
void TF_OrdemCompraDiretaDetalheItem::CalculaItem()
{
    if (!ordem_->permiteAlteracao) return;
    db::Query& i = Item();
    const bool edita = editando(i);
    if (!edita) return;
    const auto v = oc::CalculaItem(i.FieldByName(u"QUANTIDADE"_s).AsFloat(), i.FieldByName(u"VALOR_UNITARIO"_s).AsFloat(),
                                   i.FieldByName(u"IPI"_s).AsFloat(), i.FieldByName(u"TIPO_IPI"_s).AsString(),
                                   i.FieldByName(u"ACRESCIMO_VALOR"_s).AsFloat(),
                                   i.FieldByName(u"DESCONTO_VALOR"_s).AsFloat());
    i.FieldByName(u"VALOR_IPI"_s).setValue(v.valorIpi);
    i.FieldByName(u"PERCENTUAL_IPI"_s).setValue(v.percentualIpi);
    i.FieldByName(u"VALOR_TOTAL"_s).setValue(v.valorTotal);
}

void TF_OrdemCompraDiretaDetalheItem::rgAplicacaoExit(vcl::Component*)
{
    ConfiguraDistribuicao();
}

// ---------------------------------------------------------------- distribution rows

void TF_OrdemCompraDiretaDetalheItem::SalvaItem()
{
    // Grava writes the item so that its id exists in the database before cost rows refer to it,
    // and Altera puts it back in edit so that the user can go on typing. With nothing in edit
    // there is nothing to save.
    if (!editando(Item())) return;
    Grava();
    Altera();
}

void TF_OrdemCompraDiretaDetalheItem::btnAdicionaDistribClick(vcl::Component*)
{
    if (!btnAdicionaDistrib->Enabled() || !F_OrdemCompraDiretaDetalheItemDistribuicao) return;
    SalvaItem();
    // The totals are read after the save, so the editor opens on the item's present value, and
    // once more after it returns, to take in the new row.
    AtualizaTotalDistribuicao();
    F_OrdemCompraDiretaDetalheItemDistribuicao->NovoRegistro(Q_Distrib);
    AtualizaTotalDistribuicao();
}

void TF_OrdemCompraDiretaDetalheItem::btnAlteraDistribClick(vcl::Component*)
{
    // A double click on the grid lands here even when the button is disabled, and possibly on an
    // empty grid, so both are tested.
    if (!btnAlteraDistrib->Enabled() || !F_OrdemCompraDiretaDetalheItemDistribuicao || Q_Distrib.IsEmpty()) return;
    SalvaItem();
    AtualizaTotalDistribuicao();
    F_OrdemCompraDiretaDetalheItemDistribuicao->AlteraRegistro(Q_Distrib);
    AtualizaTotalDistribuicao();
}

void TF_OrdemCompraDiretaDetalheItem::btnExcluiDistribClick(vcl::Component*)
{
    if (!btnExcluiDistrib->Enabled() || !F_OrdemCompraDiretaDetalheItemDistribuicao || Q_Distrib.IsEmpty()) return;
    F_OrdemCompraDiretaDetalheItemDistribuicao->ExcluiRegistro(Q_Distrib, true, 0);
    // The deleted row's value goes back to the amount still to distribute only once the totals are
    // read again.
    AtualizaTotalDistribuicao();
}

void TF_OrdemCompraDiretaDetalheItem::Q_DistribAfterOpen(db::DataSet& DataSet)
{
    // Runs at each open, so the key, field flags and format are set again whenever the item
    // changes or a distribution is generated.
    SetFlagKey(&DataSet, {u"ID_ITEM_COMPRA_CUSTO"_s});
    SetFlagField(&DataSet, {u"DESCRICAO_OBJ"_s, u"DESCRICAO_EMPENHO"_s}, {});
    DataSet.FieldByName(u"VALOR"_s).setDisplayFormat(u"###,###,##0.00"_s);
    DS_Distrib.setEnabled(false);
    DS_Distrib.setEnabled(true);
}

void TF_OrdemCompraDiretaDetalheItem::Q_DistribBeforeInsert(db::DataSet&)
{
    // A new row has no earlier value. Without this reset the check at post would use the value
    // left by the last row altered.
    Valor_Antigo_Distrib = 0;
}

void TF_OrdemCompraDiretaDetalheItem::Q_DistribAfterInsert(db::DataSet& DataSet)
{
    // The id is drawn from the sequence as soon as the row is begun, so a cancelled row leaves a
    // gap in the numbering. The item's id ties the row to its parent, and the value starts at 0
    // instead of null.
    DataSet.FieldByName(u"ID_ITEM_COMPRA_CUSTO"_s).setValue(fw::ProximoSequencialXE(u"ZORPA_MAT.SQ_ITEM_COMPRA_CUSTO"_s));
    DataSet.FieldByName(u"ID_ITEM_COMPRA"_s).setValue(Item().FieldByName(u"ID_ITEM_COMPRA"_s).Value());
    DataSet.FieldByName(u"VALOR"_s).setValue(0);
}

void TF_OrdemCompraDiretaDetalheItem::Q_DistribBeforeEdit(db::DataSet& DataSet)
{
    // Kept because the stored total still counts the row at its old value while the new one is
    // being typed.
    Valor_Antigo_Distrib = DataSet.FieldByName(u"VALOR"_s).AsFloat();
}

void TF_OrdemCompraDiretaDetalheItem::Q_DistribBeforePost(db::DataSet& DataSet)
{
    // Read afresh so that the check compares against the present remainder. A row stored at 100
    // and retyped as 120 hands over 120, the old 100 and what is left to distribute.
    AtualizaTotalDistribuicao();
    auto* janela = F_OrdemCompraDiretaDetalheItemDistribuicao;
    // The members are filled by position, so this order must match the struct. Without a row
    // editor the unified plan counts as off and the company is taken from the order.
    oc::LinhaDistribuicao l{DataSet.FieldByName(u"VALOR"_s).AsFloat(),
                            Valor_Antigo_Distrib,
                            Q_TotalDistrib.FieldByName(u"VALOR_A_DISTRIBUIR"_s).AsFloat(),
                            janela && janela->plano_contas_unificado == 1,
                            DataSet.FieldByName(u"CODIGO_EMPENHO"_s).Value(),
                            DataSet.FieldByName(u"CODIGO_OBJETO_CUSTO"_s).Value(),
                            double(janela ? janela->Empresa : ordem_->Ordem().FieldByName(u"CODIGO_EMPRESA"_s).AsInteger())};
    const QString erro = oc::ChecaLinhaDistribuicao(Item().database(), l);
    // The check may clear the cost object in l, and this carries that back to the row. It is done
    // before the error is tested, so it also holds for a refused row.
    if (l.codigoObjetoCusto.isNull() && !DataSet.FieldByName(u"CODIGO_OBJETO_CUSTO"_s).IsNull())
        DataSet.FieldByName(u"CODIGO_OBJETO_CUSTO"_s).Clear();
    if (erro.isEmpty()) return;
    vcl::Application* app = application();
    if (app) {
        // The zero value and exceeded amount messages appear in a warning box with its own title;
        // the other messages use the ordinary error dialog.
        if (erro == oc::kValorZero || erro == oc::kUltrapassado)
            app->MessageBox(erro, kAdvertencia, vcl::MB_OK | vcl::MB_ICONERROR);
        else
            app->MessageDlg(erro, vcl::mtError, vcl::mbOK);
    }
    // Stops the post, so the refused row is not stored and stays open for correction.
    rtl::Abort();
}

// ---------------------------------------------------------------- distribution table

void TF_OrdemCompraDiretaDetalheItem::btnTabelaDistribuicaoClick(vcl::Component*)
{
    if (!btnMaterial->Enabled()) return;
    const rtl::Variant v = fw::F_PesquisaGlobalXE->Open(oc::SqlOC(u"PesquisaTabelaRateio"_s).texto(), 1, 2, 1,
                                                        fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    edtTabelaDistribuicao->setText(v.toString());
    // As with the material, the exit handler is called by hand to look up the description of the
    // table just chosen.
    edtTabelaDistribuicaoExit(edtTabelaDistribuicao);
}

void TF_OrdemCompraDiretaDetalheItem::edtTabelaDistribuicaoExit(vcl::Component*)
{
    if (!btnTabelaDistribuicao->Enabled()) return;
    // Cleared first so that the description of an earlier table cannot stay beside a new code;
    // btnGerarDistribuicaoClick quotes this label in its question.
    lblTabelaDistribuicao->SetCaption(QString());
    const QString texto = edtTabelaDistribuicao->text().trimmed();
    if (texto.isEmpty()) return;
    bool ok = false;
    const qint64 id = texto.toLongLong(&ok);
    // Text that is no number leaves the label empty, without a message.
    if (!ok) return;
    db::Query q(Item().database());
    q.SQL().setLines(oc::SqlOC(u"DescricaoTabelaRateio"_s).linhas);
    q.ParamByName(u"CODIGO"_s).setValue(double(id));
    q.Open();
    if (q.IsEmpty()) {
        if (vcl::Application* app = application())
            app->MessageDlg(u"ATENÇÃO! Tabela Distribuição não localizada. Por favor verifique."_s, vcl::mtError,
                            vcl::mbOK);
        return;
    }
    lblTabelaDistribuicao->SetCaption(q.Fields(0).AsString());
}

void TF_OrdemCompraDiretaDetalheItem::edtTabelaDistribuicaoKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3) btnTabelaDistribuicao->Click();
}

void TF_OrdemCompraDiretaDetalheItem::btnGerarDistribuicaoClick(vcl::Component*)
{
    if (!btnGerarDistribuicao->Enabled()) return;
    // The statement below receives only the ids of the table and the item, so the item's current
    // values must already be stored when it runs.
    SalvaItem();
    const QString tabela = edtTabelaDistribuicao->text().trimmed();
    if (tabela.isEmpty()) return;
    bool ok = false;
    const qint64 id = tabela.toLongLong(&ok);
    if (!ok) return;
    vcl::Application* app = application();
    const QString pergunta = u"Deseja incluir a Distribuição Financeira com base na Tabela "_s +
                             lblTabelaDistribuicao->Caption() + u"?"_s;
    if (!app || app->MessageDlg(pergunta, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) return;
    {
        // The block ends the transaction before the rows are read again, and the commit is reached
        // only if the statement raised nothing.
        db::TransactionGuard t(Item().database());
        db::BindList b{{u"p_id_tabela_rateio"_s, double(id)},
                       {u"p_id_item_compra"_s, Item().FieldByName(u"ID_ITEM_COMPRA"_s).AsFloat()}};
        Item().database().connection().execute(oc::SqlOC(u"GeraDistribuicao"_s).texto(), b);
        t.commit();
    }
    // The new rows were made in the database, not through this query, so it must be reopened to
    // show them. The item id set in ConfiguraDistribuicao still holds.
    Q_Distrib.Close();
    Q_Distrib.Open();
    AtualizaTotalDistribuicao();
}

// ---------------------------------------------------------------- the row editor

TF_OrdemCompraDiretaDetalheItemDistribuicao::TF_OrdemCompraDiretaDetalheItemDistribuicao(
    vcl::Component*, TF_OrdemCompraDiretaDetalheItem* item)
    : fw::TCF_DetailGridXE(nullptr, u"F_OrdemCompraDiretaDetalheItemDistribuicao"_s), item_(item)
{
    using T = TF_OrdemCompraDiretaDetalheItemDistribuicao;
    // The owner argument is ignored and the base gets null, which leaves LiberaDistribuicao of the
    // item form to free this one. The fields are bound to the item form's sources, so that form
    // must exist for as long as this one does.
    vcl::FormBuilder b(this);
    b.form().caption(u"Distribuição Financeira"_s).onCreate(&T::FormCreate).onShow(&T::FormShow)
        .onClose(&T::FormClose).onActivate(&T::FormActivate);
    resize(620, 260);
    b.inherited(B_Novo).onClick(&T::B_NovoClick);
    b.inherited(Novo1).onClick(&T::Novo1Click);
    b.inherited(Grava1).onClick(&T::Grava1Click);
    b.inherited(Sair1).onClick(&T::Sair1Click);
    db::DataSource& d = item->DS_Distrib;
    auto* topo = new QWidget(this);
    ClientLayout()->addWidget(topo);
    auto* g = new QGridLayout(topo);
    g->addWidget(new vcl::Label(topo, QString(), u"Valor"_s, this), 0, 0);
    b.add(VCL_M(dbValor), topo).field(d, u"VALOR"_s).at(g, 0, 1);
    b.add(VCL_M(grpDestino), topo).caption(u"Destino"_s).at(g, 1, 0, 1, 4);
    auto* dg = new QGridLayout(grpDestino);
    b.add(VCL_M(lblEmpenho), grpDestino).caption(u"Empenho"_s).at(dg, 0, 0);
    b.add(VCL_M(dbEmpenho), grpDestino).field(d, u"CODIGO_EMPENHO"_s).at(dg, 0, 1).onExit(&T::dbEmpenhoExit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_Empenho), grpDestino).caption(u"..."_s).at(dg, 0, 2).onClick(&T::b_EmpenhoClick);
    b.add(VCL_M(txtEmpenho), grpDestino).field(d, u"DESCRICAO_EMPENHO"_s).at(dg, 0, 3);
    dg->addWidget(new vcl::Label(grpDestino, QString(), u"Objeto Custo"_s, this), 1, 0);
    b.add(VCL_M(dbObjCusto), grpDestino).field(d, u"CODIGO_OBJETO_CUSTO"_s).at(dg, 1, 1).onExit(&T::dbObjCustoExit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_ObjCusto), grpDestino).caption(u"..."_s).at(dg, 1, 2).onClick(&T::b_ObjCustoClick);
    b.add(VCL_M(txtObjCusto), grpDestino).field(d, u"DESCRICAO_OBJ"_s).at(dg, 1, 3);
    g->addWidget(new vcl::Label(topo, QString(), u"Distribuído"_s, this), 2, 0);
    b.add(VCL_M(txtDistribuido), topo).field(item->DS_TotalDistrib, u"VALOR_DISTRIBUIDO"_s).at(g, 2, 1);
    g->addWidget(new vcl::Label(topo, QString(), u"A Distribuir"_s, this), 2, 2);
    b.add(VCL_M(txtADistribuir), topo).field(item->DS_TotalDistrib, u"VALOR_A_DISTRIBUIR"_s).at(g, 2, 3);
}

db::Query& TF_OrdemCompraDiretaDetalheItemDistribuicao::Linha() const
{
    // Being the item form's query, an insert, edit or post made here runs that form's Q_Distrib
    // handlers, where ids are given and values checked.
    return item_->Q_Distrib;
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::FormShow(vcl::Component* Sender)
{
    FirstTabField = dbValor;
    fw::TCF_DetailGridXE::FormShow(Sender);
    // Read at each show, not in the constructor. Q_DistribBeforePost takes both this and
    // plano_contas_unificado from here when it checks a row.
    Empresa = item_->Ordem()->Ordem().FieldByName(u"CODIGO_EMPRESA"_s).AsInteger();
    plano_contas_unificado = int(num(fw::RetornaConfiguracaoXE(u"plano_contas_unificado"_s)));
    // A row being altered already has an account, so its cost object is filled or locked at once.
    // A new row gets this when the account field is left.
    if (Linha().State() == db::DataSetState::Edit && plano_contas_unificado == 1)
        verifica_conta_contabil(Linha().FieldByName(u"CODIGO_EMPENHO"_s).AsFloat());
    lblEmpenho->SetCaption(plano_contas_unificado == 1 ? u"Conta Contábil"_s : u"Empenho"_s);
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::verifica_conta_contabil(double codigo_empenho)
{
    // The account decides how free the cost object is. One cost centre with one object fills it in
    // and locks it; one centre with three objects leaves the choice open; an account that is not
    // found, or has no cost centre, clears and locks it.
    const auto c = oc::VerificaContaContabil(Linha().database(), rtl::Variant(codigo_empenho), Empresa);
    // Some branches below write to the row, so it is put in edit first.
    if (!editando(Linha())) Linha().Edit();
    if (c.possuiCentroCusto == 1 && c.possuiObjetoCusto == 1) {
        Linha().FieldByName(u"CODIGO_OBJETO_CUSTO"_s).setValue(c.objetoUnico);
        Linha().FieldByName(u"DESCRICAO_OBJ"_s).setValue(c.descricaoObjeto);
        dbObjCusto->SetReadOnly(true);
        b_ObjCusto->SetEnabled(false);
    } else if (c.encontrada && c.possuiCentroCusto != 0) {
        dbObjCusto->SetReadOnly(false);
        b_ObjCusto->SetEnabled(true);
    } else {
        Linha().FieldByName(u"CODIGO_OBJETO_CUSTO"_s).Clear();
        Linha().FieldByName(u"DESCRICAO_OBJ"_s).Clear();
        dbObjCusto->SetReadOnly(true);
        b_ObjCusto->SetEnabled(false);
    }
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::dbEmpenhoExit(vcl::Component*)
{
    db::Query& l = Linha();
    if (!editando(l)) return;
    const rtl::Variant conta = l.FieldByName(u"CODIGO_EMPENHO"_s).Value();
    // Emptying the account also removes its description, and an empty account is not checked here.
    if (conta.isNullOrEmpty()) {
        l.FieldByName(u"DESCRICAO_EMPENHO"_s).Clear();
        return;
    }
    if (plano_contas_unificado == 1) verifica_conta_contabil(num(conta));
    const double material = item_->Item().FieldByName(u"CODIGO_MATERIAL"_s).AsFloat();
    // The account must be allowed for the item's material. A refusal returns the focus to the
    // field and aborts, so the description is not looked up.
    if (!oc::ContaPermitidaMaterial(l.database(), conta, material)) {
        if (vcl::Application* app = application())
            app->MessageDlg(u"Esta conta contábil pode não estar cadastrada, pode não estar ativa ou pode não estar no "
                            "grupo famila deste material! Verifique o cadastro de Conta Contábil!"_s,
                            vcl::mtWarning, vcl::mbOK);
        if (dbEmpenho->CanFocus()) dbEmpenho->SetFocus();
        rtl::Abort();
    }
    db::Query q(l.database());
    q.SQL().setLines(oc::SqlOC(u"DescricaoEmpenho"_s).linhas);
    q.ParamByName(u"CODIGO"_s).setValue(conta);
    q.Open();
    // An account without a description stores null, so the previous account's text does not
    // remain.
    l.FieldByName(u"DESCRICAO_EMPENHO"_s).setValue(q.IsEmpty() ? rtl::Variant::null() : q.Fields(0).Value());
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::b_EmpenhoClick(vcl::Component*)
{
    if (dbEmpenho->CanFocus()) dbEmpenho->SetFocus();
    const double material = item_->Item().FieldByName(u"CODIGO_MATERIAL"_s).AsFloat();
    // Lists active accounts whose group is of type D or I, as the material's group allows. With
    // PERMITE_TODAS_CONTAS_CONSUMO at 1 they all appear; at 0 or null only the group's own account
    // does or, if it has none, those listed for it in GRUPO_OBJETO_EMPENHO.
    const QString sql =
        u"SELECT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Conta Contábil\"\n"
        "  FROM ZORPA_GER.EMPENHO E, ZORPA_GER.GRUPO_EMPENHO GE, ZORPA_MAT.MATERIAL M, ZORPA_MAT.GRUPO G\n"
        " WHERE M.CODIGO_MATERIAL = "_s + literal(material) +
        u"\n   AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
        "   AND E.ATIVO = 1 AND GE.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO AND GE.TIPO IN ('D', 'I')\n"
        "   AND ((NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0 AND G.CODIGO_EMPENHO = E.CODIGO_EMPENHO)\n"
        "     OR (NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0 AND G.CODIGO_EMPENHO IS NULL AND EXISTS\n"
        "         (SELECT 1 FROM ZORPA_MAT.GRUPO_OBJETO_EMPENHO O WHERE O.CODIGO_FAMILIA = G.CODIGO_FAMILIA\n"
        "             AND O.CODIGO_GRUPO = G.CODIGO_GRUPO AND O.CODIGO_EMPENHO = E.CODIGO_EMPENHO))\n"
        "     OR NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 1)"_s;
    const rtl::Variant v = fw::F_PesquisaGlobalXE->Open(sql, 2, 2, 1, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    if (!editando(Linha())) Linha().Edit();
    Linha().FieldByName(u"CODIGO_EMPENHO"_s).setValue(v);
    // Runs the same checks on a picked account as on a typed one, including the effect on the cost
    // object.
    dbEmpenhoExit(dbEmpenho);
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::dbObjCustoExit(vcl::Component*)
{
    db::Query& l = Linha();
    if (!editando(l)) return;
    const rtl::Variant codigo = l.FieldByName(u"CODIGO_OBJETO_CUSTO"_s).Value();
    if (codigo.isNullOrEmpty()) {
        l.FieldByName(u"DESCRICAO_OBJ"_s).Clear();
        return;
    }
    db::Query q(l.database());
    q.SQL().setLines(oc::SqlOC(u"ObjetoCusto"_s).linhas);
    q.ParamByName(u"codigo"_s).setValue(codigo);
    q.Open();
    vcl::Application* app = application();
    // Warns and returns the focus but, unlike dbEmpenhoExit, does not abort. The description is
    // written only for an object that exists and is active.
    auto aviso = [&](const QString& texto) {
        if (app) app->MessageBox(texto, kAdvertencia, vcl::MB_OK | vcl::MB_ICONWARNING);
        if (dbObjCusto->CanFocus()) dbObjCusto->SetFocus();
    };
    if (q.IsEmpty())
        aviso(u"\"Objeto de Custo\" não encontrado!"_s);
    else if (q.FieldByName(u"ATIVO"_s).AsInteger() != 1)
        aviso(u"\"Objeto de Custo\" não ativado!"_s);
    else
        l.FieldByName(u"DESCRICAO_OBJ"_s).setValue(q.FieldByName(u"DESCRICAO"_s).Value());
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::b_ObjCustoClick(vcl::Component*)
{
    // verifica_conta_contabil disables this button when the account leaves no choice, and this
    // test makes that hold for calls other than a click as well.
    if (!b_ObjCusto->Enabled()) return;
    if (dbObjCusto->CanFocus()) dbObjCusto->SetFocus();
    QString sql = oc::SqlOC(u"PesquisaObjetoCusto"_s).texto();
    if (plano_contas_unificado == 1) {
        const double conta = Linha().FieldByName(u"CODIGO_EMPENHO"_s).AsFloat();
        // Brings the field in line with the account first. That method returns nothing, so the
        // counts are fetched again below to choose the search.
        verifica_conta_contabil(conta);
        const auto c = oc::VerificaContaContabil(Linha().database(), rtl::Variant(conta), Empresa);
        // With several objects, say three, the search is narrowed to those linked to this account
        // in this company. With one or none the general search text stays.
        if (c.possuiObjetoCusto > 1)
            sql = u"SELECT O.CODIGO_OBJETO_CUSTO \"Objeto Custo\", O.DESCRICAO \"Descrição\"\n"
                  "  FROM ZORPA_GER.OBJETO_CUSTO O, ZORPA_FIS.CONTA_CONTABIL C, ZORPA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X\n"
                  " WHERE O.ATIVO = 1 AND C.CONTA = "_s + literal(conta) +
                  u" AND C.CODIGO_EMPRESA = "_s + literal(double(Empresa)) +
                  u"\n   AND X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL AND X.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"_s;
    }
    const rtl::Variant v = fw::F_PesquisaGlobalXE->Open(sql, 1, 2, 1, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    if (!editando(Linha())) Linha().Edit();
    Linha().FieldByName(u"CODIGO_OBJETO_CUSTO"_s).setValue(v);
    dbObjCustoExit(dbObjCusto);
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::CodigoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key != vcl::VK_F3) return;
    if (Sender == dbEmpenho) b_Empenho->Click();
    // Both code fields share this handler, so the sender tells which search F3 opens.
    if (Sender == dbObjCusto && b_ObjCusto->Enabled()) b_ObjCusto->Click();
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::B_NovoClick(vcl::Component* Sender)
{
    TEditorRegistro::B_NovoClick(Sender);
    // Read after the base has done its work, so the amounts shown for the next row take in
    // whatever was written.
    item_->AtualizaTotalDistribuicao();
}

}  // namespace ov
