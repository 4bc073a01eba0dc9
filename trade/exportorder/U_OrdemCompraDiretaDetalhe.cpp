/*
 * Edits one direct purchase order in tabs for items, commercial terms, delivery, justification and
 * divergences. The order's record is not held here: header controls bind to the list form's
 * MainTable, while items and instalments come from this form's own cached queries. Monta builds
 * the controls and wires the events, and FormShow then loads the parameters, totals and
 * instalments before setting what may be edited. Code fields go through a lookup on exit, and
 * changes to items or terms lead back to CalculaTotaisCompra, which reopens the item query to get
 * new totals. permiteAlteracao gates editing, and its value must be settled before HabilitaEdicao
 * runs. Saving, starting a new order and closing the order first pass ValidaFechamento.
 */
#include "trade/exportorder/U_OrdemCompraDiretaDetalhe.h"

#include "db/Transaction.h"
#include "framework/C_PesquisaGlobalXE.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Global_Library.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemCompraDireta.h"
#include "trade/exportorder/U_OrdemCompraDiretaDetalheItem.h"
#include "trade/exportorder/TitulosGrade.h"
#include "trade/exportorder/regras/OrdemCompraRegras.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/LevelGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

const QColor kClWindow(Qt::white);
const QColor kClBtnFace(0xF0, 0xF0, 0xF0);

// Edit and Insert both count as editing; a browsed or closed dataset does not. Handlers test this
// before writing order fields, since leaving a control also happens while an order is only being
// viewed.
bool editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

// Reads a code as a number without ever failing: null, empty and unconvertible text all give 0.
// descricao relies on this to treat such a code as cleared.
double num(const rtl::Variant& v)
{
    if (v.isNullOrEmpty()) return 0;
    try {
        return v.toDouble();
    } catch (const rtl::Exception&) {
        return 0;
    }
}

// Writes a value only when it differs, so that showing an order leaves it unchanged.
void atribui(db::Field& f, const rtl::Variant& v)
{
    // The stored value is read once and compared in stages: both empty, then an empty field
    // against a zero amount, then two filled values.
    const rtl::Variant atual = f.Value();
    if (atual.isNullOrEmpty() && v.isNullOrEmpty()) return;
    // An amount never stored reads as zero.
    if (atual.isNullOrEmpty() && v.type() == rtl::VarType::Double && v.toDouble() == 0) return;
    // Numbers are compared first, so a stored 100 and a computed 100.0 count as equal and nothing
    // is written. When either side does not convert, the exception leads to a comparison as text.
    // A filled value against an empty one skips this block and is written.
    if (!atual.isNullOrEmpty() && !v.isNullOrEmpty()) {
        try {
            if (atual.toDouble() == v.toDouble()) return;
        } catch (const rtl::Exception&) {
            if (atual.toString() == v.toString()) return;
        }
    }
    f.setValue(v);
}

// Totals, descriptions and classification columns that the item select brings along with the
// item's own data. Q_ItemCompraAfterOpen hands the list to SetFlagField on each opening, so a
// renamed column in the select must be renamed here too.
const QStringList kItensNaoGravados{u"TOTAL_GERAL"_s, u"ITENS_BRC_RASTREADO"_s, u"IPI"_s, u"TOTAL_ITEM"_s,
                                    u"DESCRICAO_MATERIAL"_s, u"SUBTOTAL"_s, u"VALOR_TOTAL_ITEM"_s, u"TOTAL_ST"_s,
                                    u"TOTAL_FRETE"_s, u"TOTAL_DESCONTO"_s, u"TOTAL_ACRESCIMO"_s, u"TOTAL_IPI"_s,
                                    u"ID_TIPO_MATERIAL_BRC"_s, u"DESCRICAO_TIPO_MATERIAL_BRC"_s, u"CODIGO_FAMILIA"_s,
                                    u"CODIGO_GRUPO"_s};

}  // namespace

// The list form must not be null: Monta binds the header controls to its data source, and Ordem
// and Base go through it on each call. lista_ is therefore set in the initialiser list, before the
// body runs.
TF_OrdemCompraDiretaDetalhe::TF_OrdemCompraDiretaDetalhe(vcl::Component* owner, TF_OrdemCompraDireta* lista)
    : fw::TCF_DetailGridXE(owner, u"F_OrdemCompraDiretaDetalhe"_s), Q_ItemCompra(fw::Sessao()),
      Q_ListaCondicaoPagamento(fw::Sessao()), Q_CondicaoPagamento(fw::Sessao()), Q_ItensOcorencias(fw::Sessao()),
      Q_Historico(fw::Sessao()), lista_(lista)
{
    // The queries start on the framework session and move to the shared connection when the global
    // library exists. This happens before Monta gives them their SQL and events.
    if (fw::Global_Library) {
        for (db::Query* q : {&Q_ItemCompra, &Q_ListaCondicaoPagamento, &Q_CondicaoPagamento, &Q_ItensOcorencias,
                             &Q_Historico})
            q->setDatabase(&fw::Global_Library->DBXConnection);
    }
    Monta();
}

// Returns the list form's own query, not a copy, so an edit made here is an edit of the list's
// current record. Moving that query's cursor would change the order this window shows.
db::Query& TF_OrdemCompraDiretaDetalhe::Ordem() const
{
    return lista_->MainTable;
}

// Lookups and transactions use the database of the order's query, which puts them on the same
// database object as the order itself.
db::Database& TF_OrdemCompraDiretaDetalhe::Base() const
{
    return lista_->MainTable.database();
}

// Builds the whole window in code. Each query and its data source are set up before the controls
// that bind to them, and each page before the controls placed on it.
void TF_OrdemCompraDiretaDetalhe::Monta()
{
    using T = TF_OrdemCompraDiretaDetalhe;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes Compra Direta"_s).onCreate(&T::FormCreate).onShow(&T::FormShow)
        .onDestroy(&T::FormDestroy).onClose(&T::FormCloseOrdem).onActivate(&T::FormActivate);
    resize(980, 640);
    // The base form's buttons are pointed at this class's handlers, so that B_GravaClick and
    // B_NovoClick run the closing checks before the inherited action.
    b.inherited(B_Grava).onClick(&T::B_GravaClick);
    b.inherited(B_Novo).onClick(&T::B_NovoClick);
    b.inherited(Novo1).onClick(&T::Novo1Click);
    b.inherited(Grava1).onClick(&T::Grava1Click);
    b.inherited(Sair1).onClick(&T::Sair1Click);
    b.add(VCL_M(B_FecharReabrir), ToolBar1).caption(u"&Fechar"_s).hint(u"Fechar / Reabrir a Ordem de Compra"_s)
        .with(fw::EstiloBotao5).onClick(&T::B_FecharReabrirClick);

    // The header is bound to the list form's data source, so the controls follow that dataset's
    // state and current record directly.
    db::DataSource& o = lista_->dsMainTable;
    auto rotulo = [this](QWidget* pai, QGridLayout* g, const QString& texto, int l, int c) {
        g->addWidget(new vcl::Label(pai, QString(), texto, this), l, c);
    };
    // ---- header
    b.add(VCL_M(pnlCabecalho), this).in(ClientLayout());
    auto* g = new QGridLayout(pnlCabecalho);
    rotulo(pnlCabecalho, g, u"Empresa"_s, 0, 0);
    b.add(VCL_M(txtEmpresa), pnlCabecalho).field(o, u"DESCRICAO_EMPRESA"_s).at(g, 0, 1, 1, 3);
    // Describes one code row: edit, search button and description text. The first three members
    // are references to the form's pointers, so montaCodigo stores the new controls straight into
    // the form's fields.
    struct Codigo {
        vcl::DBEdit*& edit;
        vcl::SpeedButton*& botao;
        vcl::DBText*& texto;
        const char* nomeEdit;
        const char* nomeBotao;
        const char* nomeTexto;
        const char* rotulo;
        const char* campo;
        const char* descricao;
        void (T::*saida)(vcl::Component*);
        void (T::*clique)(vcl::Component*);
    };
    // Creates one code row in grid columns 0 to 3: label, edit, search button, description. The
    // edit and the description bind to different fields of the same order, and the exit handler
    // fills the second from the first.
    auto montaCodigo = [&](QWidget* pai, QGridLayout* lay, int linha, const Codigo& c) {
        rotulo(pai, lay, QString::fromUtf8(c.rotulo), linha, 0);
        c.edit = new vcl::DBEdit(pai, QString::fromLatin1(c.nomeEdit), this);
        c.edit->SetDataSource(&o);
        c.edit->SetDataField(QString::fromLatin1(c.campo));
        // The controls are created by hand here, so the builder's call for existing components
        // attaches their events.
        b.inherited(c.edit).onExit(c.saida);
        b.inherited(c.edit).onKeyDown(&T::CodigoKeyDown);
        lay->addWidget(c.edit, linha, 1);
        c.botao = new vcl::SpeedButton(pai, QString::fromLatin1(c.nomeBotao), u"..."_s, this);
        c.botao->SetHint(u"Pesquisa (F3)"_s);
        b.inherited(c.botao).onClick(c.clique);
        lay->addWidget(c.botao, linha, 2);
        c.texto = new vcl::DBText(pai, QString::fromLatin1(c.nomeTexto), this);
        c.texto->SetDataSource(&o);
        c.texto->SetDataField(QString::fromLatin1(c.descricao));
        lay->addWidget(c.texto, linha, 3);
        // Remembers which button belongs to which edit; CodigoKeyDown searches these pairs when F3
        // is pressed. A code row built without this entry would not react to the key.
        botaoDe_.emplace_back(c.edit, c.botao);
    };
    montaCodigo(pnlCabecalho, g, 1,
                {edtFornecedor, btnFornecedor, txtFornecedor, "edtFornecedor", "btnFornecedor", "txtFornecedor",
                 "Fornecedor", "CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", &T::edtFornecedorExit,
                 &T::btnFornecedorClick});
    montaCodigo(pnlCabecalho, g, 2,
                {edtCategoria, btnCategoria, txtCategoria, "edtCategoria", "btnCategoria", "txtCategoria",
                 "Categoria", "CODIGO_CATEGORIA", "DESCRICAO_CATEGORIA", &T::edtCategoriaExit,
                 &T::btnCategoriaClick});
    montaCodigo(pnlCabecalho, g, 3,
                {edtMoeda, btnMoeda, txtMoeda, "edtMoeda", "btnMoeda", "txtMoeda", "Moeda", "CODIGO_INDICE",
                 "DESCRICAO_MOEDA_CIFRA", &T::edtMoedaExit, &T::btnMoedaClick});
    rotulo(pnlCabecalho, g, u"Emissão"_s, 4, 0);
    b.add(VCL_M(edtEmissao), pnlCabecalho).field(o, u"DATA_EMISSAO"_s).at(g, 4, 1);
    rotulo(pnlCabecalho, g, u"Faturamento"_s, 4, 2);
    b.add(VCL_M(edtFaturamento), pnlCabecalho).field(o, u"DATA_FATURAMENTO"_s).at(g, 4, 3);
    rotulo(pnlCabecalho, g, u"Valor Total"_s, 5, 0);
    b.add(VCL_M(txtValorTotal), pnlCabecalho).field(o, u"VALOR_TOTAL"_s).at(g, 5, 1);
    b.add(VCL_M(DBCkB_Redespacho), pnlCabecalho).caption(u"Redespacho"_s).field(o, u"REDESPACHO"_s).at(g, 5, 2)
        .onClick(&T::DBCkB_RedespachoClick);
    // The destination labels start hidden; DBCkB_RedespachoClick shows them while the box is
    // checked.
    b.add(VCL_M(lblDestino), pnlCabecalho).caption(u"Destino"_s).at(g, 5, 3).hidden();
    b.add(VCL_M(lblEmpresaDestino), pnlCabecalho).at(g, 5, 4).hidden();
    // The order's frame on the right.
    rotulo(pnlCabecalho, g, u"Número"_s, 0, 5);
    b.add(VCL_M(txtNumeroOrdem), pnlCabecalho).field(o, u"NUMERO_ORDEM"_s).at(g, 0, 6);
    rotulo(pnlCabecalho, g, u"Situação"_s, 1, 5);
    b.add(VCL_M(txtSituacao), pnlCabecalho).field(o, u"SITUACAO_COMPRA"_s).at(g, 1, 6);
    rotulo(pnlCabecalho, g, u"Origem"_s, 2, 5);
    b.add(VCL_M(txtOrigem), pnlCabecalho).field(o, u"ORIGEM_DESCRICAO"_s).at(g, 2, 6);
    b.add(VCL_M(lblOrdemVenda), pnlCabecalho).caption(u"Ordem Venda"_s).at(g, 3, 5);
    b.add(VCL_M(txtOrdemVenda), pnlCabecalho).field(o, u"ID_ORDEM_VENDA"_s).at(g, 3, 6);
    // Stays hidden until Q_ItemCompraAfterOpen finds tracked items in an order whose company uses
    // the BRC rule.
    b.add(VCL_M(imgBRCFOOD), pnlCabecalho).caption(u"BRC FOOD"_s).at(g, 4, 5, 1, 2).hidden();

    b.add(VCL_M(PageControl1), this).in(ClientLayout(), 1).onChange(&T::PageControl1Change);
    b.add(VCL_M(tabItens), PageControl1, u"Itens Comprados"_s);
    b.add(VCL_M(tabCondicoes), PageControl1, u"Condições Comerciais"_s);
    b.add(VCL_M(tabEntrega), PageControl1, u"Entrega"_s);
    b.add(VCL_M(tabObservacao), PageControl1, u"Observação"_s);
    b.add(VCL_M(tabDivergencias), PageControl1, u"Ocorrências de Divergências"_s);
    // Hidden by default; FormShow shows the page only when the company's parameters turn the
    // divergence console on.
    tabDivergencias->SetTabVisible(false);

    // ---- items
    b.query(VCL_M(Q_ItemCompra)).sql(oc::SqlOC(u"Q_ItemCompra"_s).linhas).cachedUpdates()
        .afterOpen(&T::Q_ItemCompraAfterOpen).afterInsert(&T::Q_ItemCompraAfterInsert)
        .beforePost(&T::Q_ItemCompraBeforePost);
    // The select also returns columns beyond the item's own, so the table that receives the cached
    // changes is named explicitly. Its key is set in Q_ItemCompraAfterOpen.
    Q_ItemCompra.setUpdateTableName(u"ZORPA_MAT.ITEM_COMPRA"_s);
    b.source(VCL_M(DS_ItemCompra), Q_ItemCompra);
    auto* itens = new QVBoxLayout(tabItens);
    auto* botoes = new QHBoxLayout();
    itens->addLayout(botoes);
    b.add(VCL_M(B_Adiciona), tabItens).caption(u"&Adiciona"_s).hint(u"Inclui Item"_s).in(botoes)
        .onClick(&T::B_AdicionaClick);
    b.add(VCL_M(B_Altera), tabItens).caption(u"A&ltera"_s).hint(u"Altera Item"_s).in(botoes)
        .onClick(&T::B_AlteraClick);
    b.add(VCL_M(B_Exclui), tabItens).caption(u"E&xclui"_s).hint(u"Exclui Item"_s).in(botoes)
        .onClick(&T::B_ExcluiClick);
    botoes->addStretch(1);
    // The grid never edits in place. A double click takes the same path as the change button and
    // opens the item form.
    b.add(VCL_M(grdItens), tabItens, vcl::GridKind::TableView).source(DS_ItemCompra).readOnly().in(itens, 1)
        .onDblClick(&T::B_AlteraClick);
    const char* const colunas[][2] = {{"CODIGO_MATERIAL", "Material"}, {"DESCRICAO_MATERIAL", "Descrição"},
                                      {"MARCA", "Marca"}, {"QUANTIDADE", "Qtde"}, {"CODIGO_UNIDADE_MEDIDA", "Und"},
                                      {"VALOR_UNITARIO", "Vlr. Unit."}, {"PERCENTUAL_IPI", "% IPI"},
                                      {"VALOR_ICMS_ST", "ST"}, {"TOTAL_ITEM", "Valor Total"}};
    for (const auto& c : colunas) b.column(grdItens, QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
    AjustaLarguraTitulos(*grdItens);
    auto* totais = new QGridLayout();
    itens->addLayout(totais);
    // Pairs a total's field with its caption and the form pointer to fill, again by reference so
    // the loop below can assign the member.
    struct Total {
        vcl::DBText*& texto;
        const char* nome;
        const char* rotulo;
        const char* campo;
    };
    Total ts[] = {{txtSubTotal, "txtSubTotal", "SubTotal", "SUBTOTAL"},
                  {txtTotalFrete, "txtTotalFrete", "Valor Frete (+)", "TOTAL_FRETE"},
                  {txtTotalDesconto, "txtTotalDesconto", "Desconto (-)", "TOTAL_DESCONTO"},
                  {txtTotalAcrescimo, "txtTotalAcrescimo", "Acréscimo (+)", "TOTAL_ACRESCIMO"},
                  {txtTotalIpi, "txtTotalIpi", "IPI (+)", "TOTAL_IPI"},
                  {txtTotalSt, "txtTotalSt", "ST (+)", "TOTAL_ST"},
                  {txtTotalGeral, "txtTotalGeral", "Total Compra", "TOTAL_GERAL"}};
    int col = 0;
    // Each total takes one grid column, with its caption in row 0 and its value in row 1; the
    // array order is thus the order on screen. The values are fields of the item query, so the
    // panel shows the totals carried by the current item row.
    for (Total& t : ts) {
        totais->addWidget(new vcl::Label(tabItens, QString(), QString::fromUtf8(t.rotulo), this), 0, col);
        t.texto = new vcl::DBText(tabItens, QString::fromLatin1(t.nome), this);
        t.texto->SetDataSource(&DS_ItemCompra);
        t.texto->SetDataField(QString::fromLatin1(t.campo));
        totais->addWidget(t.texto, 1, col++);
    }

    // ---- commercial conditions
    b.query(VCL_M(Q_ListaCondicaoPagamento)).sql(oc::SqlOC(u"Q_ListaCondicaoPagamento"_s).linhas);
    b.source(VCL_M(DS_ListaCondicaoPagamento), Q_ListaCondicaoPagamento);
    // An in-memory dataset with no SQL behind it. FormShow fills it with the two types that both
    // the discount and the surcharge combos offer.
    b.dataset(VCL_M(Q_TipoAcrescimoDesconto));
    b.source(VCL_M(DS_TipoAcrescimoDesconto), Q_TipoAcrescimoDesconto);
    b.query(VCL_M(Q_CondicaoPagamento)).sql(oc::SqlOC(u"Q_CondicaoPagamento"_s).linhas).cachedUpdates()
        .afterOpen(&T::Q_CondicaoPagamentoAfterOpen).afterPost(&T::Q_CondicaoPagamentoAfterPost);
    // Instalment edits are cached and written to this table by Q_CondicaoPagamentoAfterPost.
    Q_CondicaoPagamento.setUpdateTableName(u"ZORPA_MAT.PAGAMENTO_ORDEM"_s);
    b.source(VCL_M(DS_CondicaoPagamento), Q_CondicaoPagamento);
    auto* c = new QGridLayout(tabCondicoes);
    rotulo(tabCondicoes, c, u"Prazo Pagamento"_s, 0, 0);
    // Entering the combo records the current condition and choosing one compares against it, so
    // both events are needed to notice a real change and to undo a declined one.
    b.add(VCL_M(cmbPrazoPagamento), tabCondicoes).field(o, u"ID_CONDICAO_PAGAMENTO_COMPRA"_s).at(c, 0, 1, 1, 3)
        .list(DS_ListaCondicaoPagamento, u"ID_CONDICAO_PAGAMENTO_COMPRA"_s, u"DESCRICAO_CONDICAO_PAGAMENTO"_s)
        .onEnter(&T::cmbPrazoPagamentoEnter).onClick(&T::cmbPrazoPagamentoCloseUp);
    rotulo(tabCondicoes, c, u"Desconto"_s, 1, 0);
    b.add(VCL_M(edtDesconto), tabCondicoes).field(o, u"DESCONTO"_s).at(c, 1, 1).onExit(&T::edtDescontoExit);
    b.add(VCL_M(cmbTipoDesconto), tabCondicoes).field(o, u"TIPO_DESCONTO"_s).at(c, 1, 2)
        .list(DS_TipoAcrescimoDesconto, u"TIPO"_s, u"DESCRICAO"_s)
        .onExit(&T::cmbTipoDescontoExit);
    rotulo(tabCondicoes, c, u"Acréscimo"_s, 2, 0);
    b.add(VCL_M(edtAcrescimo), tabCondicoes).field(o, u"ACRESCIMOS"_s).at(c, 2, 1).onExit(&T::edtAcrescimoExit);
    b.add(VCL_M(cmbTipoAcrescimo), tabCondicoes).field(o, u"TIPO_ACRESCIMO"_s).at(c, 2, 2)
        .list(DS_TipoAcrescimoDesconto, u"TIPO"_s, u"DESCRICAO"_s)
        .onExit(&T::cmbTipoAcrescimoExit);
    rotulo(tabCondicoes, c, u"% Desc. Prazo Pagamento"_s, 3, 0);
    // Not typed by the user: GeraParcelas copies it from the chosen payment condition.
    b.add(VCL_M(edtDesconto2), tabCondicoes).field(o, u"DESCONTO2"_s).at(c, 3, 1).readOnly();
    rotulo(tabCondicoes, c, u"Previsão Entrega"_s, 4, 0);
    b.add(VCL_M(edtPrevisaoEntrega), tabCondicoes).field(o, u"PREVISAO_ENTREGA"_s).at(c, 4, 1);
    b.add(VCL_M(grpParcelas), tabCondicoes).caption(u"Parcelas"_s).at(c, 0, 4, 6, 1);
    auto* p = new QVBoxLayout(grpParcelas);
    // Read-only until btnAlteraParcelaClick opens it for one edit; the post closes it again.
    b.add(VCL_M(grdParcelas), grpParcelas, vcl::GridKind::TableView).source(DS_CondicaoPagamento).readOnly().in(p, 1);
    b.column(grdParcelas, u"DATA_VENCIMENTO"_s, u"Data Pagamento"_s);
    // The footer adds up the instalments on screen, which lets the user compare them with the
    // order's total.
    b.column(grdParcelas, u"VALOR_PARCELA"_s, u"Valor Parcela"_s)->SetSummary(vcl::SummaryKind::Sum, u"###,###,##0.00"_s);
    grdParcelas->SetFooterVisible(true);
    AjustaLarguraTitulos(*grdParcelas);
    b.add(VCL_M(PopupMenuParcelas), this);
    // Insert regenerates the instalments and Enter edits the current one. Both items are disabled
    // during an edit, because the same keys are then needed inside the cells.
    b.item(VCL_M(AdicionaParcela1), PopupMenuParcelas, u"&Adiciona"_s, vcl::ShortCut(vcl::VK_INSERT))
        .onClick(&T::btnGeraParcelasClick);
    b.item(VCL_M(ModificaParcela1), PopupMenuParcelas, u"&Modifica"_s, vcl::ShortCut(vcl::VK_RETURN))
        .onClick(&T::btnAlteraParcelaClick);
    grdParcelas->SetPopupMenu(PopupMenuParcelas);
    auto* bp = new QHBoxLayout();
    p->addLayout(bp);
    b.add(VCL_M(btnAlteraParcela), grpParcelas).caption(u"Altera Parcela"_s).in(bp).onClick(&T::btnAlteraParcelaClick);
    b.add(VCL_M(btnGeraParcelas), grpParcelas).caption(u"Regerar Parcelas"_s).in(bp).onClick(&T::btnGeraParcelasClick);
    c->setRowStretch(5, 1);

    // ---- delivery
    auto* e = new QGridLayout(tabEntrega);
    montaCodigo(tabEntrega, e, 0,
                {edtLocalEntrega, btnLocalEntrega, txtLocalEntrega, "edtLocalEntrega", "btnLocalEntrega",
                 "txtLocalEntrega", "Local Entrega", "SEQUENCIAL_LOCAL_ENTREGA", "LOCAL_ENTREGA",
                 &T::edtLocalEntregaExit, &T::btnLocalEntregaClick});
    montaCodigo(tabEntrega, e, 1,
                {edtTransportadora, btnTransportadora, txtTransportadora, "edtTransportadora", "btnTransportadora",
                 "txtTransportadora", "Transportadora", "SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL_TRANSPORTADORA",
                 &T::edtTransportadoraExit, &T::btnTransportadoraClick});
    // Captions and stored values pair up by position: Emitente stores C, Destinatário F and A
    // Retirar R. Reordering one list without the other would save the wrong freight type.
    b.add(VCL_M(rgFretePorConta), tabEntrega).caption(u"Frete por Conta"_s).field(o, u"TIPO_FRETE"_s)
        .items({u"Emitente"_s, u"Destinatário"_s, u"A Retirar"_s}).at(e, 2, 0, 1, 3)
        .values({u"C"_s, u"F"_s, u"R"_s}).columns(3);
    rotulo(tabEntrega, e, u"Valor Frete"_s, 3, 0);
    // This edit has no exit handler. A new freight value reaches the totals at the next
    // recalculation, for instance on returning to the items page.
    b.add(VCL_M(edtValorFrete), tabEntrega).field(o, u"FRETE"_s).at(e, 3, 1);
    e->setRowStretch(4, 1);

    // ---- justification
    auto* ob = new QVBoxLayout(tabObservacao);
    ob->addWidget(new vcl::Label(tabObservacao, QString(), u"Justificativa"_s, this));
    b.add(VCL_M(mmoJustificativa), tabObservacao).field(o, u"OBSERVACAO"_s).in(ob, 1);

    // ---- receiving divergences
    b.query(VCL_M(Q_ItensOcorencias)).sql(oc::SqlOC(u"Q_ItensOcorencias"_s).linhas);
    b.source(VCL_M(DS_ItensOcorencias), Q_ItensOcorencias);
    b.query(VCL_M(Q_Historico)).sql(oc::SqlOC(u"Q_Historico"_s).linhas);
    b.source(VCL_M(DS_Historico), Q_Historico);
    auto* dv = new QVBoxLayout(tabDivergencias);
    // Both grids group their rows by case, the group row naming the case's situation.
    // The level grid has no band row: a band's name leads its columns' captions.
    const auto agrupa = [&b](vcl::LevelGrid* grade, db::DataSource& fonte) {
        // Shared setup for both divergence grids: read-only, grouped by CASO, with the group
        // caption supplied by CasoGroupText. Both queries must therefore return a CASO column.
        vcl::GridLevel* nivel = grade->Level();
        nivel->SetDataSource(&fonte);
        nivel->SetReadOnly(true);
        nivel->SetGroupBy(u"CASO"_s);
        b.level(nivel).onGetGroupText(&T::CasoGroupText);
    };
    b.add(VCL_M(grdItensOcorrencias), tabDivergencias).in(dv, 2);
    agrupa(grdItensOcorrencias, DS_ItensOcorencias);
    static const char* const colunasItens[][2] = {
        {"DIVERGENCIA", "Divergência"}, {"TIPO", "Tipo"}, {"SITUACAO_ITEM", "Situação"},
        {"CODIGO_MATERIAL", "Material"}, {"MATERIAL", "Descrição"}, {"OCORRENCIA", "Ocorrência de Resolução"},
        {"OPERACAO", "Operação"}, {"SOLICITA_JUSTIFICATIVA", "Solicita Justificativa"},
        {"SOLICITA_APROVACAO", "Solicita Aprovação"}, {"JUSTIFICATIVA", "Justificativa"},
        {"DATA_CRIACAO", "Criação: Data"}, {"USUARIO_CRIACAO", "Criação: Usuário"},
        {"DATA_APROVACAO", "Aprovação: Data"}, {"USUARIO_APROVACAO", "Aprovação: Usuário"}};
    // Column component names are the grid's name followed by the field name, so DIVERGENCIA
    // becomes grdItensOcorrenciasDIVERGENCIA.
    for (const auto& c : colunasItens)
        b.column(grdItensOcorrencias->Level(), u"grdItensOcorrencias"_s + QString::fromLatin1(c[0]), QString::fromLatin1(c[0]),
                                                QString::fromUtf8(c[1]));
    b.add(VCL_M(grdHistorico), tabDivergencias).in(dv, 1);
    agrupa(grdHistorico, DS_Historico);
    static const char* const historico[][2] = {{"DATA", "Ocorrência: Data"}, {"USUARIO", "Ocorrência: Usuário"},
                                                {"NOME_TERMINAL", "Estação de Trabalho"}, {"DESCRICAO", "Descrição"}};
    for (const auto& c : historico)
        b.column(grdHistorico->Level(), u"grdHistorico"_s + QString::fromLatin1(c[0]), QString::fromLatin1(c[0]),
                                         QString::fromUtf8(c[1]));
    // Each title whole.
    for (vcl::LevelGrid* grade : {grdItensOcorrencias, grdHistorico}) {
        QFont fonte = grade->view()->header()->font();
        // Widths are measured in bold, so that a title drawn in bold still fits.
        fonte.setBold(true);
        const QFontMetrics medida(fonte);
        for (int i = 0; i < grade->Level()->ColumnCount(); ++i) {
            vcl::LevelColumn* c = grade->Level()->Column(i);
            // At least 110 pixels, otherwise the title's width plus 28 for margins. A title of 70
            // pixels gets 110, since 98 is below the minimum; one of 120 gets 148.
            c->SetWidth(std::max(110, medida.horizontalAdvance(c->Caption()) + 28));
        }
    }
}

void TF_OrdemCompraDiretaDetalhe::FormCreate(vcl::Component* Sender)
{
    fw::TCF_DetailGridXE::FormCreate(Sender);
    // The item form is created once and reused by the add, change and delete buttons. It receives
    // this form both as owner and as the order window it works for.
    F_OrdemCompraDiretaDetalheItem = vcl::createForm<TF_OrdemCompraDiretaDetalheItem>(this, this);
}

void TF_OrdemCompraDiretaDetalhe::FormDestroy(vcl::Component*)
{
    // Frees the item form and clears the pointer. The test covers a window destroyed before
    // FormCreate got as far as creating it.
    if (F_OrdemCompraDiretaDetalheItem) F_OrdemCompraDiretaDetalheItem->Free();
    F_OrdemCompraDiretaDetalheItem = nullptr;
}

// Prepares the window for the list's current order each time it is shown. The parameters come
// first, because opening the items fires Q_ItemCompraAfterOpen, which reads them.
void TF_OrdemCompraDiretaDetalhe::FormShow(vcl::Component* Sender)
{
    FirstTabField = edtFornecedor;
    fw::TCF_DetailGridXE::FormShow(Sender);
    db::Query& par = lista_->Q_Parametros;
    // Closed before the parameter changes so that Open fetches the row of the company now selected
    // in the list.
    par.Close();
    par.ParamByName(u"CODIGO_EMPRESA"_s).setValue(lista_->EmpresaAtual());
    par.Open();
    // -1 means that no count of tracked items is known; opening the items replaces it where the
    // BRC rule applies.
    FItensRastreados = -1;
    PageControl1->SetActivePage(tabItens);
    // Must be set before the totals are calculated, since CalculaTotaisCompra writes to the order
    // only when changes are allowed. It is set again below from the button's caption.
    permiteAlteracao = Ordem().FieldByName(u"SITUACAO_COMPRA"_s).AsString() == QLatin1String("Pendente") ||
                       Ordem().State() == db::DataSetState::Insert;
    CalculaTotaisCompra();
    AbreCondicoesPagamento();
    // The sales order number is shown only for orders whose origin is O.
    const bool ordemVenda = Ordem().FieldByName(u"ORIGEM"_s).AsString() == QLatin1String("O");
    lblOrdemVenda->SetVisible(ordemVenda);
    txtOrdemVenda->SetVisible(ordemVenda);
    // Gives the first change of payment condition something to compare with, even before the combo
    // has been entered.
    condicaoPagamentoCompraOld = Ordem().FieldByName(u"ID_CONDICAO_PAGAMENTO_COMPRA"_s).AsFloat();
    CorSituacao();
    // Runs the category lookup as if the user had left the field, so the description is filled for
    // an order already being edited.
    if (editando(Ordem())) edtCategoriaExit(Sender);
    Q_TipoAcrescimoDesconto.Close();
    // Field definitions survive a close, so they are added only on the first showing; adding them
    // again would duplicate the columns.
    if (Q_TipoAcrescimoDesconto.FieldCount() == 0) {
        Q_TipoAcrescimoDesconto.FieldDefs().Add(u"TIPO"_s, db::FieldType::String, 1);
        Q_TipoAcrescimoDesconto.FieldDefs().Add(u"DESCRICAO"_s, db::FieldType::String, 1);
    }
    // Builds the dataset afresh on each showing, so the two rows appended below do not pile up. P
    // stands for a percentage and V for an amount, shown as % and $.
    Q_TipoAcrescimoDesconto.CreateDataSet();
    for (const auto& [t, d] : {std::pair{u"P"_s, u"%"_s}, std::pair{u"V"_s, u"$"_s}}) {
        Q_TipoAcrescimoDesconto.Append();
        Q_TipoAcrescimoDesconto.FieldByName(u"TIPO"_s).setAsString(t);
        Q_TipoAcrescimoDesconto.FieldByName(u"DESCRICAO"_s).setAsString(d);
        Q_TipoAcrescimoDesconto.Post();
    }
    const QString situacao = Ordem().FieldByName(u"SITUACAO_COMPRA"_s).AsString();
    // Closing or reopening is offered only in these four situations. In others, such as Reprovado,
    // the button stays disabled.
    B_FecharReabrir->SetEnabled(situacao == QLatin1String("Pendente") || situacao == u"Liberado Aprovação"_s ||
                                situacao == QLatin1String("Aguardando Recebimento") ||
                                situacao == QLatin1String("Recebimento em Atraso"));
    // The caption also serves as state: B_FecharReabrirClick reads it to choose between closing
    // and reopening. Changing the text here means changing the comparisons too.
    B_FecharReabrir->SetCaption(situacao == QLatin1String("Pendente") ? u"&Fechar"_s : u"&Reabrir"_s);
    // Only an order in the situation Pendente gets the closing caption, and with it permission to
    // change.
    permiteAlteracao = B_FecharReabrir->Caption() == QLatin1String("&Fechar");
    if (lista_->qryEmpresa.Active() && !lista_->qryEmpresa.IsEmpty())
        lblEmpresaDestino->SetCaption(lista_->qryEmpresa.FieldByName(u"RAZAO_SOCIAL"_s).AsString());
    // Called directly because showing the form is not a click; it brings the destination labels in
    // line with the loaded checkbox.
    DBCkB_RedespachoClick(Sender);
    // Comes after permiteAlteracao has its final value, which decides the state of the controls.
    HabilitaEdicao();
    tabDivergencias->SetTabVisible(par.Active() && !par.IsEmpty() &&
                                   par.FieldByName(u"UTILIZA_CONSOLE_DIVERGENCIA"_s).AsInteger() == 1);
}

// ---------------------------------------------------------------- lookups

bool TF_OrdemCompraDiretaDetalhe::editavel(vcl::Control* c) const
{
    // A disabled control takes no input, so its exit handler must not look up or overwrite
    // anything.
    return c && c->Enabled();
}

// Applies a lookup's result to the order. The values are written even when there is a message, so
// a refused code also loses its old description.
void TF_OrdemCompraDiretaDetalhe::AplicaSaida(const Saida& s, vcl::DBEdit* edit)
{
    for (const auto& [campo, valor] : s.valores) atribui(Ordem().FieldByName(campo), valor);
    if (s.mensagem.isEmpty()) return;
    if (vcl::Application* app = application()) app->MessageDlg(s.mensagem, vcl::mtError, vcl::mbOK);
    // Puts the cursor back on the refused field and aborts. The exception also skips whatever the
    // caller does next, such as reloading the payment conditions in edtFornecedorExit.
    if (s.cancela) {
        if (edit && edit->CanFocus()) edit->SetFocus();
        rtl::Abort();
    }
}

namespace {
// A description by its code: 0 or empty clears it; not found is refused with the message.
Saida descricao(db::Database& base, const QString& instrucao, const rtl::Variant& codigo, const QString& campo,
                const QString& mensagem)
{
    Saida s;
    // Clearing a code is valid, so 0 or empty removes the description without a message or a
    // query.
    if (codigo.isNullOrEmpty() || num(codigo) == 0) {
        s.valores.emplace_back(campo, rtl::Variant::null());
        return s;
    }
    db::Query q(base);
    q.SQL().setLines(oc::SqlOC(instrucao).linhas);
    q.ParamByName(u"CODIGO"_s).setValue(codigo);
    q.Open();
    // An unknown code clears the description and sets cancela, which makes AplicaSaida show the
    // message and abort.
    if (q.IsEmpty()) {
        s.valores.emplace_back(campo, rtl::Variant::null());
        s.mensagem = mensagem;
        s.erro = s.cancela = true;
        return s;
    }
    // The description must be the first column of each statement used here; the field name is not
    // consulted.
    s.valores.emplace_back(campo, q.Fields(0).Value());
    return s;
}
}  // namespace

void TF_OrdemCompraDiretaDetalhe::edtFornecedorExit(vcl::Component*)
{
    // Without an order in edit there is nothing to update, and a disabled edit means the order is
    // closed to changes.
    if (!editavel(edtFornecedor) || !editando(Ordem())) return;
    AplicaSaida(descricao(Base(), u"DescricaoFornecedor"_s, Ordem().FieldByName(u"CODIGO_FORNECEDOR"_s).Value(),
                          u"RAZAO_SOCIAL_FORNECEDOR"_s, u"ATENÇÃO! Fornecedor não localizado. Por favor verifique."_s),
                edtFornecedor);
    // The payment conditions on offer depend on the supplier, so the list is reloaded. A refused
    // supplier never reaches this line, because AplicaSaida aborts first.
    AbreCondicoesPagamento();
}

void TF_OrdemCompraDiretaDetalhe::edtCategoriaExit(vcl::Component*)
{
    if (!editavel(edtCategoria) || !editando(Ordem())) return;
    // The category has a rule of its own in the order's rules instead of the plain lookup by code;
    // the result is applied in the same way.
    AplicaSaida(oc::SaidaCategoria(Base(), Ordem().FieldByName(u"CODIGO_CATEGORIA"_s).Value()), edtCategoria);
}

void TF_OrdemCompraDiretaDetalhe::edtMoedaExit(vcl::Component*)
{
    if (!editando(Ordem())) return;
    AplicaSaida(descricao(Base(), u"DescricaoMoeda"_s, Ordem().FieldByName(u"CODIGO_INDICE"_s).Value(),
                          u"DESCRICAO_MOEDA_CIFRA"_s, u"ATENÇÃO! Moeda não localizada. Por favor verifique."_s),
                edtMoeda);
}

void TF_OrdemCompraDiretaDetalhe::edtLocalEntregaExit(vcl::Component*)
{
    if (!editavel(edtLocalEntrega) || !editando(Ordem())) return;
    AplicaSaida(descricao(Base(), u"LocalEntrega"_s, Ordem().FieldByName(u"SEQUENCIAL_LOCAL_ENTREGA"_s).Value(),
                          u"LOCAL_ENTREGA"_s, u"ATENÇÃO! Local de Entrega não localizado. Por favor verifique."_s),
                edtLocalEntrega);
}

void TF_OrdemCompraDiretaDetalhe::edtTransportadoraExit(vcl::Component*)
{
    if (!editavel(edtTransportadora) || !editando(Ordem())) return;
    AplicaSaida(descricao(Base(), u"DescricaoTransportadora"_s,
                          Ordem().FieldByName(u"SEQUENCIAL_TRANSPORTADORA"_s).Value(), u"RAZAO_SOCIAL_TRANSPORTADORA"_s,
                          u"ATENÇÃO! Transportadora não localizada. Por favor verifique."_s),
                edtTransportadora);
}

void TF_OrdemCompraDiretaDetalhe::Pesquisa(const QString& sql, int defaultField, const QString& campo,
                                           void (TF_OrdemCompraDiretaDetalhe::*saida)(vcl::Component*),
                                           vcl::DBEdit* edit)
{
    // Focus moves to the code's edit first, so the user is back on that field when the search
    // window closes.
    if (edit->CanFocus()) edit->SetFocus();
    // Column 1 returned, "Iniciado" on the default column, no order field.
    const rtl::Variant v = fw::F_PesquisaGlobalXE->Open(sql, 1, defaultField, 1, fw::pgWordSearch, QString());
    // Nothing chosen leaves the order untouched and does not put it into edit.
    if (v.isNullOrEmpty()) return;
    // The order must be in edit before the code is written, and the exit handler called below also
    // returns at once when it is not.
    if (!editando(Ordem())) Ordem().Edit();
    // The handler is then called directly, so a code picked in the search gets the same check and
    // description as one typed in.
    Ordem().FieldByName(campo).setValue(v);
    (this->*saida)(edit);
}

void TF_OrdemCompraDiretaDetalhe::btnFornecedorClick(vcl::Component*)
{
    // The handler checks the button itself because it can also be called from code, not just by a
    // mouse click.
    if (!btnFornecedor->Enabled()) return;
    Pesquisa(oc::SqlOC(u"PesquisaFornecedor"_s).texto(), 2, u"CODIGO_FORNECEDOR"_s,
             &TF_OrdemCompraDiretaDetalhe::edtFornecedorExit, edtFornecedor);
}

void TF_OrdemCompraDiretaDetalhe::btnCategoriaClick(vcl::Component*)
{
    if (!btnCategoria->Enabled()) return;
    Pesquisa(oc::SqlOC(u"PesquisaCategoria"_s).texto(), 2, u"CODIGO_CATEGORIA"_s,
             &TF_OrdemCompraDiretaDetalhe::edtCategoriaExit, edtCategoria);
}

void TF_OrdemCompraDiretaDetalhe::btnMoedaClick(vcl::Component*)
{
    if (!btnMoeda->Enabled()) return;
    Pesquisa(oc::SqlOC(u"PesquisaMoeda"_s).texto(), 2, u"CODIGO_INDICE"_s, &TF_OrdemCompraDiretaDetalhe::edtMoedaExit,
             edtMoeda);
}

void TF_OrdemCompraDiretaDetalhe::btnLocalEntregaClick(vcl::Component*)
{
    if (!btnLocalEntrega->Enabled()) return;
    Pesquisa(oc::SqlOC(u"PesquisaLocalEntrega"_s).texto(), 2, u"SEQUENCIAL_LOCAL_ENTREGA"_s,
             &TF_OrdemCompraDiretaDetalhe::edtLocalEntregaExit, edtLocalEntrega);
}

void TF_OrdemCompraDiretaDetalhe::btnTransportadoraClick(vcl::Component*)
{
    if (!btnTransportadora->Enabled()) return;
    Pesquisa(oc::SqlOC(u"PesquisaTransportadora"_s).texto(), 2, u"SEQUENCIAL_TRANSPORTADORA"_s,
             &TF_OrdemCompraDiretaDetalhe::edtTransportadoraExit, edtTransportadora);
}

// F3 in a code field works like its search button. The sender is matched against the pairs filled
// by montaCodigo, and a disabled button ignores the key.
void TF_OrdemCompraDiretaDetalhe::CodigoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key != vcl::VK_F3) return;
    for (const auto& [edit, botao] : botaoDe_)
        if (edit == Sender && botao->Enabled()) botao->Click();
}

// ---------------------------------------------------------------- totals

void TF_OrdemCompraDiretaDetalhe::AbreItens(double desconto, double acrescimo)
{
    // The select calculates its totals from the freight, discount and surcharge parameters, so new
    // amounts need a close and a reopen. This also fires Q_ItemCompraAfterOpen and loses the
    // current row position.
    Q_ItemCompra.Close();
    Q_ItemCompra.ParamByName(u"ANO_ORDEM_COMPRA"_s).setValue(Ordem().FieldByName(u"ANO_ORDEM_COMPRA"_s).Value());
    Q_ItemCompra.ParamByName(u"NUMERO_ORDEM_COMPRA"_s).setValue(Ordem().FieldByName(u"NUMERO_ORDEM_COMPRA"_s).Value());
    Q_ItemCompra.ParamByName(u"VALOR_FRETE"_s).setValue(Ordem().FieldByName(u"FRETE"_s).AsFloat());
    Q_ItemCompra.ParamByName(u"DESCONTO_COMERCIAL"_s).setValue(desconto);
    Q_ItemCompra.ParamByName(u"ACRESCIMO_COMERCIAL"_s).setValue(acrescimo);
    Q_ItemCompra.Open();
}

// Works in two passes. The first opens the items with no discount or surcharge to learn the base;
// the rules turn the order's percentages or amounts into values on that base, and the second
// opening returns the final totals.
void TF_OrdemCompraDiretaDetalhe::CalculaTotaisCompra()
{
    AbreItens(0, 0);
    // With no item there is no row to read a base from.
    if (Q_ItemCompra.IsEmpty()) return;
    db::Query& o = Ordem();
    // Must be read before AbreItens runs again, since the second opening replaces this row.
    const double base = Q_ItemCompra.FieldByName(u"VALOR_TOTAL_ITEM"_s).AsFloat();
    const auto da = oc::CalculaDescontoAcrescimo(base, o.FieldByName(u"DESCONTO"_s).AsFloat(),
                                                 o.FieldByName(u"TIPO_DESCONTO"_s).AsString(),
                                                 o.FieldByName(u"DESCONTO2"_s).AsFloat(),
                                                 o.FieldByName(u"ACRESCIMOS"_s).AsFloat(),
                                                 o.FieldByName(u"TIPO_ACRESCIMO"_s).AsString());
    AbreItens(da.desconto, da.acrescimo);
    // Viewing an order only refreshes the figures on screen. The order's own fields change only
    // when it may be altered and is in edit, and atribui skips equal values so that recalculating
    // does not mark it as changed.
    if (permiteAlteracao && editando(o)) {
        // The total is stored with two decimals, the same value that the instalments are generated
        // from and checked against.
        atribui(o.FieldByName(u"VALOR_TOTAL"_s), oc::Arredonda2(Q_ItemCompra.FieldByName(u"TOTAL_GERAL"_s).AsFloat()));
        // The printed order reads the discount and surcharge values.
        atribui(o.FieldByName(u"VALOR_DESCONTOS"_s), da.desconto);
        atribui(o.FieldByName(u"VALOR_ACRESCIMOS"_s), da.acrescimo);
    }
}

void TF_OrdemCompraDiretaDetalhe::AbreCondicoesPagamento()
{
    // Reloads both the conditions offered for the supplier and the order's instalments. Reopening
    // the instalments drops an edit in progress there and enables the popup items again through
    // the after-open event.
    Q_ListaCondicaoPagamento.Close();
    Q_ListaCondicaoPagamento.ParamByName(u"CODIGO_FORNECEDOR"_s)
        .setValue(Ordem().FieldByName(u"CODIGO_FORNECEDOR"_s).Value());
    Q_ListaCondicaoPagamento.Open();
    Q_CondicaoPagamento.Close();
    Q_CondicaoPagamento.ParamByName(u"ANO_ORDEM_COMPRA"_s).setValue(Ordem().FieldByName(u"ANO_ORDEM_COMPRA"_s).Value());
    Q_CondicaoPagamento.ParamByName(u"NUMERO_ORDEM_COMPRA"_s)
        .setValue(Ordem().FieldByName(u"NUMERO_ORDEM_COMPRA"_s).Value());
    Q_CondicaoPagamento.Open();
}

void TF_OrdemCompraDiretaDetalhe::edtDescontoExit(vcl::Component*) { CalculaTotaisCompra(); }
void TF_OrdemCompraDiretaDetalhe::edtAcrescimoExit(vcl::Component*) { CalculaTotaisCompra(); }
void TF_OrdemCompraDiretaDetalhe::cmbTipoDescontoExit(vcl::Component*) { CalculaTotaisCompra(); }
void TF_OrdemCompraDiretaDetalhe::cmbTipoAcrescimoExit(vcl::Component*) { CalculaTotaisCompra(); }

void TF_OrdemCompraDiretaDetalhe::PageControl1Change(vcl::Component*)
{
    // Coming back to the items recalculates, which picks up a freight value typed on the delivery
    // page.
    if (PageControl1->ActivePage() == tabItens) CalculaTotaisCompra();
    // The divergence queries run only when their page is opened, and again each time, so they show
    // current data without slowing down the form's opening.
    if (PageControl1->ActivePage() != tabDivergencias) return;
    for (db::Query* q : {&Q_ItensOcorencias, &Q_Historico}) {
        q->Close();
        q->ParamByName(u"ANO_ORDEM_COMPRA"_s).setValue(Ordem().FieldByName(u"ANO_ORDEM_COMPRA"_s).Value());
        q->ParamByName(u"NUMERO_ORDEM_COMPRA"_s).setValue(Ordem().FieldByName(u"NUMERO_ORDEM_COMPRA"_s).Value());
        q->Open();
    }
    // Groups are expanded after each load so that the rows under the cases are visible.
    grdItensOcorrencias->FullExpand();
    grdHistorico->FullExpand();
}

void TF_OrdemCompraDiretaDetalhe::DBCkB_RedespachoClick(vcl::Component*)
{
    // Reads the checkbox instead of the field, so the same code serves both a click and the call
    // from FormShow.
    const bool destino = DBCkB_Redespacho->isChecked();
    lblDestino->SetVisible(destino);
    lblEmpresaDestino->SetVisible(destino);
}

void TF_OrdemCompraDiretaDetalhe::HabilitaEdicao()
{
    // Puts the controls in line with permiteAlteracao and must be called again whenever that flag
    // changes. The code edits also change colour, to grey when locked.
    const bool e = permiteAlteracao;
    for (vcl::DBEdit* d : {edtFornecedor, edtCategoria, edtMoeda, edtDesconto, edtAcrescimo, edtLocalEntrega,
                           edtTransportadora, edtValorFrete}) {
        d->SetReadOnly(!e);
        d->SetColor(e ? kClWindow : kClBtnFace);
    }
    for (vcl::DBDateEdit* d : {edtEmissao, edtFaturamento, edtPrevisaoEntrega}) d->SetReadOnly(!e);
    for (vcl::SpeedButton* s : {btnFornecedor, btnCategoria, btnMoeda, btnLocalEntrega, btnTransportadora,
                                btnAlteraParcela, btnGeraParcelas, B_Adiciona, B_Exclui})
        s->SetEnabled(e);
    for (vcl::DBLookupComboBox* x : {cmbPrazoPagamento, cmbTipoDesconto, cmbTipoAcrescimo}) {
        x->SetReadOnly(!e);
        x->SetEnabled(e);
    }
    rgFretePorConta->SetEnabled(e);
    mmoJustificativa->SetReadOnly(!e);
    DBCkB_Redespacho->SetEnabled(e);
    // Enabled in both cases, so an item can still be opened from an order that is closed to
    // changes.
    B_Altera->SetEnabled(true);
}

void TF_OrdemCompraDiretaDetalhe::CorSituacao()
{
    const QString s = Ordem().FieldByName(u"SITUACAO_COMPRA"_s).AsString();
    // Red marks the two situations that need action from the buyer, Pendente and Reprovado; the
    // others are shown in navy.
    const bool vermelho = s == QLatin1String("Pendente") || s == QLatin1String("Reprovado");
    txtSituacao->setStyleSheet(vermelho ? u"color: red; font-weight: bold"_s : u"color: navy; font-weight: bold"_s);
}

// ---------------------------------------------------------------- items

void TF_OrdemCompraDiretaDetalhe::Salva()
{
    // Stores the order and puts it straight back into edit, so the user can go on typing. Does
    // nothing when the order is not being edited.
    if (!editando(Ordem())) return;
    Grava();
    Altera();
}

namespace {
// The totals follow whatever the item editor did, also after an error (a destructor may not throw).
struct RecalculaTotais {
    TF_OrdemCompraDiretaDetalhe* j;
    // Runs at the end of the button handler, whether it returns normally or is left by an
    // exception such as an abort.
    ~RecalculaTotais()
    {
        try {
            j->CalculaTotaisCompra();
        } catch (...) {
        }
    }
};
}  // namespace

void TF_OrdemCompraDiretaDetalhe::B_AdicionaClick(vcl::Component*)
{
    if (!B_Adiciona->Enabled()) return;
    // Declared before the save and the item form, so that its destructor recalculates after both.
    // It needs a name: an unnamed temporary would be destroyed at once and recalculate too early.
    const RecalculaTotais totais{this};
    // The order is saved first because the items refer to it by year and number, and a new order
    // has no stored row yet.
    Salva();
    F_OrdemCompraDiretaDetalheItem->NovoRegistro(Q_ItemCompra);
}

void TF_OrdemCompraDiretaDetalhe::B_AlteraClick(vcl::Component*)
{
    if (!B_Altera->Enabled() || Q_ItemCompra.IsEmpty()) return;
    const RecalculaTotais totais{this};
    Salva();
    F_OrdemCompraDiretaDetalheItem->AlteraRegistro(Q_ItemCompra);
}

void TF_OrdemCompraDiretaDetalhe::B_ExcluiClick(vcl::Component*)
{
    // An empty item list has nothing to open or delete, so the handler stops before saving the
    // order.
    if (!B_Exclui->Enabled() || Q_ItemCompra.IsEmpty()) return;
    const RecalculaTotais totais{this};
    Salva();
    // The item's distribution goes with it.
    const double item = Q_ItemCompra.FieldByName(u"ID_ITEM_COMPRA"_s).AsFloat();
    // The item's id was read beforehand, since the row may no longer exist after this call.
    F_OrdemCompraDiretaDetalheItem->ExcluiRegistro(Q_ItemCompra, true, 0);
    // Still finding the id means the item was not deleted, so its distribution must stay as well.
    if (Q_ItemCompra.Locate(u"ID_ITEM_COMPRA"_s, rtl::Variant(item))) return;
    db::TransactionGuard t(Base());
    db::BindList b{{u"ID_ITEM_COMPRA"_s, item}};
    Base().connection().execute(oc::SqlOC(u"ExcluiDistribuicao"_s).texto(), b);
    t.commit();
}

void TF_OrdemCompraDiretaDetalhe::Q_ItemCompraAfterOpen(db::DataSet& DataSet)
{
    // Key and flags are set again on each opening, which happens at least once per recalculation.
    SetFlagKey(&DataSet, {u"ANO_ORDEM_COMPRA"_s, u"CODIGO_MATERIAL"_s, u"NUMERO_ORDEM_COMPRA"_s});
    // The key for writing is the order and material; the item id goes in like any column.
    DataSet.FieldByName(u"ID_ITEM_COMPRA"_s).setProviderFlags(db::ProviderFlag::InUpdate);
    SetFlagField(&DataSet, kItensNaoGravados, {});
    // The unit price gets four decimals and other numbers two. Ids, codes and the order's year and
    // number are left alone, so an order number such as 1234 is not shown as an amount.
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        db::Field& f = DataSet.Fields(i);
        if (f.FieldName() == QLatin1String("VALOR_UNITARIO"))
            f.setDisplayFormat(u"###,###,##0.0000"_s);
        else if (db::isNumericType(f.DataType()) && !f.FieldName().startsWith(u"ID_"_s) &&
                 !f.FieldName().startsWith(u"CODIGO_"_s) && !f.FieldName().endsWith(u"_ORDEM_COMPRA"_s))
            f.setDisplayFormat(u"###,###,##0.00"_s);
    }
    // The totals panel shows the formats just set.
    DS_ItemCompra.setEnabled(false);
    DS_ItemCompra.setEnabled(true);
    const db::Query& par = lista_->Q_Parametros;
    const bool brc = par.Active() && !par.IsEmpty() && par.FieldByName(u"UTILIZA_NORMATIVA_BRC"_s).AsInteger() == 1;
    // Without the rule, or without loaded parameters, the mark is hidden and the count goes back
    // to unknown.
    if (!brc) {
        imgBRCFOOD->SetVisible(false);
        FItensRastreados = -1;
        return;
    }
    // Each item row carries the count of tracked items, so the current row is enough; an empty
    // list has none to read.
    const int rastreados = DataSet.IsEmpty() ? 0 : DataSet.FieldByName(u"ITENS_BRC_RASTREADO"_s).AsInteger();
    imgBRCFOOD->SetVisible(rastreados > 0);
    // Keeps three cases apart for ChecaItemBrc: -1 when the order has no items yet, 0 when it has
    // items but none tracked, and a positive count otherwise.
    FItensRastreados = DataSet.IsEmpty() ? -1 : rastreados;
}

void TF_OrdemCompraDiretaDetalhe::Q_ItemCompraAfterInsert(db::DataSet& DataSet)
{
    auto campo = [&](const char* n) -> db::Field& { return DataSet.FieldByName(QString::fromLatin1(n)); };
    // The id is drawn from the sequence at insertion, so it is known before the item is posted and
    // can be used to find the row later.
    campo("ID_ITEM_COMPRA").setValue(fw::ProximoSequencialXE(u"ZORPA_MAT.SQ_ITEM_COMPRA"_s));
    // Year and number tie the item to its order and are part of the write key, so they are copied
    // from the order now.
    campo("ANO_ORDEM_COMPRA").setValue(Ordem().FieldByName(u"ANO_ORDEM_COMPRA"_s).Value());
    campo("NUMERO_ORDEM_COMPRA").setValue(Ordem().FieldByName(u"NUMERO_ORDEM_COMPRA"_s).Value());
    campo("TIPO_IPI").setValue(u"P"_s);
    // The item's default application follows from the order's, through the rules.
    campo("TIPO_APLICACAO").setValue(oc::TipoAplicacaoPadrao(Ordem().FieldByName(u"APLICACAO"_s).AsString()));
    // These start at zero instead of null, so that calculations and the database get a number even
    // when the user leaves them alone.
    for (const char* c : {"DESCONTO_PERCENTUAL", "DESCONTO_VALOR", "ACRESCIMO_PERCENTUAL", "ACRESCIMO_VALOR",
                          "DESCONTO_PROMOCIONAL", "DESCONTO_OUTROS", "QUANTIDADE_GERADA", "VALOR_ICMS_ST",
                          "PERCENTUAL_IPI", "VALOR_IPI", "IPI"})
        campo(c).setValue(0);
}

void TF_OrdemCompraDiretaDetalhe::Q_ItemCompraBeforePost(db::DataSet& DataSet)
{
    // Follows the quantity on each post, replacing the zero set at insertion.
    DataSet.FieldByName(u"QUANTIDADE_GERADA"_s).setValue(DataSet.FieldByName(u"QUANTIDADE"_s).Value());
    const db::Query& par = lista_->Q_Parametros;
    // The check below applies only to companies with the BRC rule turned on; without a parameter
    // row the item is posted as it is.
    if (!par.Active() || par.IsEmpty() || par.FieldByName(u"UTILIZA_NORMATIVA_BRC"_s).AsInteger() != 1) return;
    // An empty text means the item is accepted. The count of tracked items comes from the last
    // opening, so the item is judged against those already in the order.
    const QString erro =
        oc::ChecaItemBrc(Base(), Ordem().FieldByName(u"CODIGO_FORNECEDOR"_s).AsFloat(), FItensRastreados,
                         DataSet.FieldByName(u"ID_TIPO_MATERIAL_BRC"_s).Value(),
                         DataSet.FieldByName(u"DESCRICAO_TIPO_MATERIAL_BRC"_s).AsString());
    if (erro.isEmpty()) return;
    if (vcl::Application* app = application()) app->MessageDlg(erro, vcl::mtError, vcl::mbOK);
    // Aborting before the post keeps the refused item from being written.
    rtl::Abort();
}

// ---------------------------------------------------------------- payment condition and instalments

void TF_OrdemCompraDiretaDetalhe::cmbPrazoPagamentoEnter(vcl::Component*)
{
    // Remembers the condition in force before the user chooses, so that a declined change can be
    // put back.
    condicaoPagamentoCompraOld = Ordem().FieldByName(u"ID_CONDICAO_PAGAMENTO_COMPRA"_s).AsFloat();
}

void TF_OrdemCompraDiretaDetalhe::cmbPrazoPagamentoCloseUp(vcl::Component*)
{
    try {
        const double nova = Ordem().FieldByName(u"ID_CONDICAO_PAGAMENTO_COMPRA"_s).AsFloat();
        // Choosing the same condition again asks nothing and leaves the instalments alone.
        if (nova == condicaoPagamentoCompraOld) return;
        vcl::Application* app = application();
        // Without an application there is nobody to ask, which counts as a no.
        const int r = app ? app->MessageDlg(u"Esta mudança irá regerar as parcelas! Deseja prosseguir?"_s,
                                            vcl::mtConfirmation, vcl::mbYesNo)
                          : vcl::mrNo;
        if (r == vcl::mrYes) {
            GeraParcelas();
            // Updated only after the instalments were generated. If that aborts, the old value
            // stays as the point of comparison.
            condicaoPagamentoCompraOld = nova;
        } else {
            if (!editando(Ordem())) Ordem().Edit();
            // Puts the former condition back. With 3 before and 5 chosen, a no writes 3 again. A
            // remembered 0 stands for no condition and is written as null, not as the code 0.
            Ordem().FieldByName(u"ID_CONDICAO_PAGAMENTO_COMPRA"_s)
                .setValue(condicaoPagamentoCompraOld == 0 ? rtl::Variant::null() : rtl::Variant(condicaoPagamentoCompraOld));
            cmbPrazoPagamento->SetKeyValue(Ordem().FieldByName(u"ID_CONDICAO_PAGAMENTO_COMPRA"_s).Value());
        }
    } catch (...) {
        // Whatever stops the change ends it quietly: its message was shown.
    }
}

void TF_OrdemCompraDiretaDetalhe::btnGeraParcelasClick(vcl::Component*)
{
    // The instalments must be loaded to know whether there are some to replace; only then is the
    // user asked.
    if (!Q_CondicaoPagamento.Active()) AbreCondicoesPagamento();
    if (!Q_CondicaoPagamento.IsEmpty()) {
        vcl::Application* app = application();
        const int r = app ? app->MessageDlg(u"Deseja regerar as Parcelas?"_s, vcl::mtConfirmation, vcl::mbYesNo)
                          : vcl::mrNo;
        if (r != vcl::mrYes) return;
    }
    GeraParcelas();
}

void TF_OrdemCompraDiretaDetalhe::GeraParcelas()
{
    // Reloads the conditions and instalments on each way out, including the abort for a missing
    // delivery date, so the grid shows what the database holds.
    struct Reabre {
        TF_OrdemCompraDiretaDetalhe* j;
        ~Reabre()
        {
            try {
                j->AbreCondicoesPagamento();
            } catch (...) {
            }
        }
    } reabre{this};
    db::Query& o = Ordem();
    if (editando(o)) {
        // Copies the condition's discount into the order before recalculating. A condition that is
        // empty or not in the supplier's list leaves the discount as it was.
        const rtl::Variant cond = o.FieldByName(u"ID_CONDICAO_PAGAMENTO_COMPRA"_s).Value();
        if (!cond.isNullOrEmpty() && Q_ListaCondicaoPagamento.Locate(u"ID_CONDICAO_PAGAMENTO_COMPRA"_s, cond))
            o.FieldByName(u"DESCONTO2"_s).setValue(Q_ListaCondicaoPagamento.FieldByName(u"DESCONTO"_s).AsFloat());
        // The term discount changes the total the instalments divide.
        CalculaTotaisCompra();
        // The recalculated order is saved before the instalments are generated. It stays saved
        // even if the delivery date is then found missing.
        Salva();
    }
    const rtl::Variant previsao = o.FieldByName(u"PREVISAO_ENTREGA"_s).Value();
    // The date is tested as a number, so an empty date and one stored as zero are both refused.
    if (previsao.isNullOrEmpty() || previsao.toDouble() <= 0) {
        if (vcl::Application* app = application())
            app->MessageDlg(u"ATENÇÃO! É necessário informar o Prazo de Entrega na aba Entrega antes de Gerar as "
                            "Parcelas Pagamento. Por favor verifique."_s,
                            vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    // The generation runs in one transaction, and the commit is reached only if it raised no
    // exception.
    db::TransactionGuard t(Base());
    oc::GeraParcelas(Base(), o.FieldByName(u"ANO_ORDEM_COMPRA"_s).AsFloat(),
                     o.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).AsFloat(),
                     o.FieldByName(u"ID_CONDICAO_PAGAMENTO_COMPRA"_s).Value(),
                     o.FieldByName(u"CODIGO_EMPRESA"_s).AsFloat(), previsao, o.FieldByName(u"VALOR_TOTAL"_s).AsFloat());
    t.commit();
}

void TF_OrdemCompraDiretaDetalhe::btnAlteraParcelaClick(vcl::Component*)
{
    // Does nothing while an instalment is already being edited, which would otherwise start a
    // second edit over the first.
    if (!btnAlteraParcela->Enabled() || Q_CondicaoPagamento.IsEmpty() || editando(Q_CondicaoPagamento)) return;
    // Opens the grid for this edit only; Q_CondicaoPagamentoAfterPost locks it again.
    grdParcelas->SetReadOnly(false);
    Q_CondicaoPagamento.Edit();
    // While the instalment is edited, Enter and Insert belong to its cells.
    AdicionaParcela1->SetEnabled(false);
    ModificaParcela1->SetEnabled(false);
}

void TF_OrdemCompraDiretaDetalhe::Q_CondicaoPagamentoAfterOpen(db::DataSet& DataSet)
{
    // A reopening also ends an abandoned edit, so the menu items are restored here as well as
    // after a post.
    AdicionaParcela1->SetEnabled(true);
    ModificaParcela1->SetEnabled(true);
    SetFlagKey(&DataSet, {u"ID_PAGAMENTO_ORDEM"_s});
    // These columns are calculated by the select and are treated apart from the instalment's own.
    SetFlagField(&DataSet, {u"DIAS"_s, u"MEDIA"_s, u"TOTAL_PARCELAS"_s}, {});
    DataSet.FieldByName(u"TOTAL_PARCELAS"_s).setDisplayFormat(u"###,###,##0.00"_s);
    DataSet.FieldByName(u"VALOR_PARCELA"_s).setDisplayFormat(u"###,###,##0.00"_s);
}

void TF_OrdemCompraDiretaDetalhe::Q_CondicaoPagamentoAfterPost(db::DataSet&)
{
    grdParcelas->SetReadOnly(true);
    AdicionaParcela1->SetEnabled(true);
    ModificaParcela1->SetEnabled(true);
    // Each posted instalment goes to the database at once. On failure the transaction is rolled
    // back, the cached change dropped and the stored rows reloaded, and the exception goes on so
    // that the user learns of it.
    db::TransactionGuard t(Base());
    try {
        Q_CondicaoPagamento.ApplyUpdates();
        t.commit();
    } catch (...) {
        t.rollback();
        Q_CondicaoPagamento.CancelUpdates();
        AbreCondicoesPagamento();
        throw;
    }
    // The cache is cleared only after the commit, so a failed write still has its pending change
    // to cancel.
    Q_CondicaoPagamento.CommitUpdates();
}

// ---------------------------------------------------------------- save, new, close and reopen

bool TF_OrdemCompraDiretaDetalhe::ValidaFechamento()
{
    // An order closed to changes passes without checks, so saving or leaving it is not held up.
    if (!permiteAlteracao) return true;
    CalculaTotaisCompra();
    AbreCondicoesPagamento();
    db::Query& o = Ordem();
    double parcelas = 0;
    {
        // The instalments are summed by a query of their own, from what is stored for the order
        // and not from the grid.
        db::Query q(Base());
        q.SQL().setLines(oc::SqlOC(u"TotalParcelas"_s).linhas);
        q.ParamByName(u"ANO_ORDEM_COMPRA"_s).setValue(o.FieldByName(u"ANO_ORDEM_COMPRA"_s).Value());
        q.ParamByName(u"NUMERO_ORDEM_COMPRA"_s).setValue(o.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).Value());
        q.Open();
        parcelas = q.Fields(0).AsFloat();
    }
    // Runs the pending exit handling before the order's fields are collected, so the last value
    // typed is included in the checks.
    ExecutaOnExit();
    oc::DadosFechamento d{parcelas, o.FieldByName(u"VALOR_TOTAL"_s).AsFloat(),
                          o.FieldByName(u"SOLICITA_JUSTIFICATIVA"_s).AsInteger() == 1,
                          mmoJustificativa->toPlainText(), o.FieldByName(u"PREVISAO_ENTREGA"_s).Value()};
    const auto mensagens = oc::ValidaFechamento(d);
    // When the instalments do not match the total, the order is saved even though the check fails.
    // The case is recognised by the text of the first message, so the wording in the rules and
    // this search must change together.
    if (!mensagens.empty() && mensagens.front().texto.contains(u"Valor Total das Parcelas"_s)) Salva();
    vcl::Application* app = application();
    for (const auto& m : mensagens)
        if (app) app->MessageDlg(m.texto, m.erro ? vcl::mtError : vcl::mtWarning, vcl::mbOK);
    // A warning blocks just like an error: a single message of either kind makes the check fail.
    return mensagens.empty();
}

void TF_OrdemCompraDiretaDetalhe::FormCloseOrdem(vcl::Component*, vcl::TCloseAction& Action)
{
    if (!MainTable || NO_Update) return;
    // Leaving the window does not always leave the field, so its exit handling is run before
    // looking for changes.
    if (editando(*MainTable)) ExecutaOnExit();
    // Closes without a question when there is neither a cached change nor an altered record.
    if (!MainTable->UpdatesPending() && !fw::RegistroAlteradoXE(MainTable)) return;
    vcl::Application* app = application();
    // Without an application the answer is cancel, which keeps the window open instead of dropping
    // the changes.
    const int r = app ? app->MessageDlg(u"Dados alterados. Deseja gravar o registro?"_s, vcl::mtConfirmation,
                                        vcl::mbYesNoCancel)
                      : vcl::mrCancel;
    if (r == vcl::mrYes) {
        // Saved only when the closing checks pass; otherwise the window stays.
        if (ValidaFechamento())
            Grava();
        else
            Action = vcl::caNone;
    } else if (r == vcl::mrNo) {
        Cancela();
    } else {
        Action = vcl::caNone;
    }
}

void TF_OrdemCompraDiretaDetalhe::B_GravaClick(vcl::Component* Sender)
{
    // On a failed check the order is not saved and the messages have already been shown. The call
    // goes to the record editor's version directly.
    if (ValidaFechamento()) TEditorRegistro::B_GravaClick(Sender);
}

void TF_OrdemCompraDiretaDetalhe::B_NovoClick(vcl::Component* Sender)
{
    if (ValidaFechamento()) TEditorRegistro::B_NovoClick(Sender);
}

bool TF_OrdemCompraDiretaDetalhe::PermiteAprovar()
{
    db::Query& o = Ordem();
    // The rules decide by company, order, total and current database user. The total is read from
    // the order's field, so it must have been recalculated before, as ValidaFechamento does.
    return oc::PermiteAprovar(Base(), o.FieldByName(u"CODIGO_EMPRESA"_s).AsFloat(),
                              o.FieldByName(u"ANO_ORDEM_COMPRA"_s).AsFloat(),
                              o.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).AsFloat(),
                              o.FieldByName(u"VALOR_TOTAL"_s).AsFloat(), fw::RetornaUsuarioBancoXE());
}

void TF_OrdemCompraDiretaDetalhe::B_FecharReabrirClick(vcl::Component*)
{
    if (!B_FecharReabrir->Enabled()) return;
    vcl::Application* app = application();
    db::Query& o = Ordem();
    // Anything but a yes counts as a no, including the absence of an application.
    auto pergunta = [&](const QString& texto) {
        return app && app->MessageDlg(texto, vcl::mtConfirmation, vcl::mbYesNo) == vcl::mrYes;
    };
    // Does not return: the abort leaves the whole handler, so the lines after a call run only when
    // the condition was met.
    auto erro = [&](const QString& texto) {
        if (app) app->MessageDlg(texto, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    };
    if (B_FecharReabrir->Caption() == QLatin1String("&Fechar")) {
        if (pergunta(u"Confirma o Fechamento da Ordem de Compra Direta?"_s)) {
            // Checks before any change; on failure the order keeps its situation and its button.
            if (!ValidaFechamento()) return;
            const rtl::Variant previsao = o.FieldByName(u"PREVISAO_ENTREGA"_s).Value();
            if (previsao.isNullOrEmpty() || previsao.toDouble() <= 0) erro(oc::kPrevisaoObrigatoria);
            if (!lista_->possuiItens(o.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).AsFloat(),
                                     o.FieldByName(u"ANO_ORDEM_COMPRA"_s).AsFloat()))
                erro(oc::kItensObrigatorios);
            // Decides between the two outcomes: approved on the spot by a user who may do so, or
            // sent on for approval.
            const bool aprova = PermiteAprovar();
            // The approval and the order's save commit together or not at all.
            db::TransactionGuard t(Base());
            if (aprova)
                oc::AprovaOrdem(Base(), o.FieldByName(u"SEQUENCIAL_ORDEM_COMPRA"_s).AsFloat(),
                                fw::RetornaUsuarioBancoXE(), fw::DataHoraServidorXE());
            if (!editando(o)) o.Edit();
            // An approved order goes straight to awaiting receipt and is marked as sent. Otherwise
            // it enters the workflow and waits, released for approval.
            if (aprova) {
                o.FieldByName(u"SITUACAO_COMPRA"_s).setValue(u"Aguardando Recebimento"_s);
                o.FieldByName(u"ENVIADA"_s).setValue(1);
            } else {
                o.FieldByName(u"WORKFLOW"_s).setValue(1);
                o.FieldByName(u"SITUACAO_COMPRA"_s).setValue(u"Liberado Aprovação"_s);
            }
            Grava();
            Altera();
            // Caption and flag change together, because the next click reads the caption and
            // HabilitaEdicao reads the flag.
            B_FecharReabrir->SetCaption(u"&Reabrir"_s);
            permiteAlteracao = false;
        }
        HabilitaEdicao();
        CorSituacao();
    } else if (pergunta(u"Confirma a Reabertura da Ordem de Compra Direta?"_s)) {
        db::TransactionGuard t(Base());
        oc::ReabreOrdem(Base(), o.FieldByName(u"SEQUENCIAL_ORDEM_COMPRA"_s).AsFloat());
        if (!editando(o)) o.Edit();
        // Undoes both ways of closing: the workflow mark set when approval was pending and the
        // sent mark set when it was granted. Pendente makes FormShow offer closing again.
        o.FieldByName(u"WORKFLOW"_s).setValue(0);
        o.FieldByName(u"SITUACAO_COMPRA"_s).setValue(u"Pendente"_s);
        o.FieldByName(u"ENVIADA"_s).setValue(0);
        Grava();
        Altera();
        B_FecharReabrir->SetCaption(u"&Fechar"_s);
        permiteAlteracao = true;
        // Called after the flag is true again, so the fields open for editing without showing the
        // window anew.
        HabilitaEdicao();
        CorSituacao();
    }
    Salva();
}

// A case's group row names the case and its situation.
void TF_OrdemCompraDiretaDetalhe::CasoGroupText(vcl::GridLevel* n, const rtl::Variant& caso, QString& texto)
{
    // The grid passes only the case's value, so the situation is looked up in the first row with
    // the same case. Rows are read by number, not through the current record. Case 12 in situation
    // X gives "Ocorrência: 12 - X"; without a match or either column the text stays as it came.
    db::DataSet* d = n->DataSet();
    const db::Field* c = d ? d->FindField(u"CASO"_s) : nullptr;
    const db::Field* s = d ? d->FindField(u"SITUACAO_CASO"_s) : nullptr;
    for (int r = 0; c && s && r < d->RecordCount(); ++r)
        if (d->valueAt(r, c->Index()).toString() == caso.toString()) {
            texto = u"Ocorrência: "_s + caso.toString() + u" - "_s + d->valueAt(r, s->Index()).toString();
            return;
        }
}

}  // namespace ov
