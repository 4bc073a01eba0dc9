// The "Financeiro" tab (the order's financial summary, the exchange contracts
// applied to its invoices and its discounts) and the "Ordens Pagamento" tab
// (the payment orders that received the order's money, their invoices,
// contracts and movements). Everything but the discounts is read only.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "vcl/Application.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheDesconto.h"
#include "trade/exportorder/regras/InvoiceRegras.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

// Presents the order's money from two sides: the expected and received summary with exchange
// contracts and discounts, and the payment orders with their invoices, contracts and movements.
// Each load closes a query, gives it the order's id and reopens it with the controls paused, while
// open handlers set formats and, for the detail queries, parameters. Moving to another payment
// order reopens its three detail queries. Discounts are the editable part: they can be typed in
// the grid or entered in a window, so defaults, calculation, validation and writing sit in the
// handlers of Q_Desconto, which both ways share. The invoice sum shown against the contracts comes
// from the invoice grid's footer.
bool editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

void formato(db::DataSet& d, std::initializer_list<const char*> campos, const QString& mascara)
{
    // A field the query does not return is skipped, so a list may name more fields than a given
    // result has.
    for (const char* c : campos)
        if (db::Field* f = d.FindField(QString::fromLatin1(c))) f->setDisplayFormat(mascara);
}

// Opens with the controls told once, after the open handler set the formats.
void abre(db::Query& q)
{
    // The controls are paused before the open, and each disable needs its matching enable. The
    // catch block restores them when the open fails; otherwise the grids bound to the query would
    // stay frozen after the error.
    q.DisableControls();
    try {
        q.Open();
    } catch (...) {
        q.EnableControls();
        throw;
    }
    q.EnableControls();
}

auto coluna(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b, vcl::GridLevel* nivel, const char* campo, const char* titulo)
{
    // The column is named "col" plus the field, so VALOR becomes colVALOR. Later ColumnByName
    // calls depend on this form. Several grids have a colVALOR, which is why the lookup goes
    // through the level it belongs to.
    return b.column(nivel, u"col"_s + QString::fromLatin1(campo), QString::fromLatin1(campo), QString::fromUtf8(titulo));
}

}  // namespace

// Queries and sources are built before the controls that bind to them. The captions of the
// payment-order summary stay empty here, because they depend on the currency and are set by
// CarregaOrdensPagamento.
void TF_OrdemVendaExportacaoDetalhe::MontaFinanceiro(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    // ---- "Financeiro"
    b.query(VCL_M(Q_ResumoFinanceiro)).sql(SqlInvoice(u"Q_ResumoFinanceiro"_s).linhas).afterOpen(&T::Q_ResumoFinanceiroAfterOpen);
    b.source(VCL_M(DS_ResumoFinanceiro), Q_ResumoFinanceiro);
    b.query(VCL_M(Q_ContratoCambio)).sql(SqlInvoice(u"Q_ContratoCambio"_s).linhas).afterOpen(&T::Q_ContratoCambioAfterOpen);
    b.source(VCL_M(DS_ContratoCambio), Q_ContratoCambio);
    // This is the one query of the two tabs with cached updates and write statements; the others
    // are built for reading. Its handlers run for rows typed in the grid and for rows entered in
    // the discount window alike.
    b.query(VCL_M(Q_Desconto)).sql(SqlInvoice(u"Q_Desconto"_s).linhas).cachedUpdates().updateObject(VCL_M(Upd_Desconto))
        .insertSql(SqlInvoice(u"Upd_Desconto.Insert"_s).linhas).modifySql(SqlInvoice(u"Upd_Desconto.Modify"_s).linhas)
        .deleteSql(SqlInvoice(u"Upd_Desconto.Delete"_s).linhas).afterOpen(&T::Q_DescontoAfterOpen)
        .afterInsert(&T::Q_DescontoAfterInsert).beforePost(&T::Q_DescontoBeforePost).afterPost(&T::Q_DescontoAfterPost);
    b.source(VCL_M(DS_Desconto), Q_Desconto);

    auto* v = new QVBoxLayout(TabFinanceiro);
    b.add(VCL_M(gbResumoFinanceiro), TabFinanceiro).caption(u"Resumo Financeiro"_s).in(v);
    auto* g = new QGridLayout(gbResumoFinanceiro);
    g->addWidget(new vcl::Label(gbResumoFinanceiro, QString(), u"PREVISTO"_s, this), 0, 0, 1, 2);
    g->addWidget(new vcl::Label(gbResumoFinanceiro, QString(), u"RECEBIDO"_s, this), 0, 2, 1, 2);
    // Each call places a caption at column c and its bound value at c + 1. "Saldo" under RECEBIDO
    // is called with row 3 and column 2, so its value lands in column 3.
    auto valor = [&](vcl::DBText*& membro, const char* nome, const char* titulo, const char* campo, int l, int c) {
        g->addWidget(new vcl::Label(gbResumoFinanceiro, QString(), QString::fromUtf8(titulo), this), l, c);
        b.add(vcl::member(membro, QString::fromLatin1(nome)), gbResumoFinanceiro)
            .field(DS_ResumoFinanceiro, QString::fromLatin1(campo)).at(g, l, c + 1);
    };
    // The estimate has a forecast but no received amount, so row 1 stays empty under RECEBIDO.
    valor(lbEstimadoPrevisto, "lbEstimadoPrevisto", "Valor Estimado ", "VALOR_ESTIMADO_PREVISTO", 1, 0);
    valor(lbAdtoPrevisto, "lbAdtoPrevisto", "Adiantamento ", "VALOR_ADTO_PREVISTO", 2, 0);
    valor(lbSaldoPrevisto, "lbSaldoPrevisto", "Saldo ", "VALOR_SALDO_PREVISTO", 3, 0);
    valor(lbAdtoRecebido, "lbAdtoRecebido", "Adiantamento ", "VALOR_ADTO_RECEBIDO", 2, 2);
    valor(lbSaldoRecebido, "lbSaldoRecebido", "Saldo ", "VALOR_SALDO_RECEBIDO", 3, 2);

    b.add(VCL_M(grdContratoCambio), TabFinanceiro).in(v, 1);
    vcl::GridLevel* cc = grdContratoCambio->Level();
    cc->SetDataSource(&DS_ContratoCambio);
    cc->SetReadOnly(true);
    for (auto [campo, titulo] : {std::pair{"NUMERO_INVOICE", "Invoice"}, std::pair{"DATA_MOVIMENTO", "Data"},
                                 std::pair{"NUMERO_CONTRATO", "Contrato"}, std::pair{"NOME_BANCO", "Banco"},
                                 std::pair{"VALOR", "Valor"}, std::pair{"VALOR_TAXA", "Taxa"},
                                 std::pair{"VALOR_REAIS", "Valor (R$)"}, std::pair{"DATA_LIQUIDACAO", "Liquidação"},
                                 std::pair{"VARIACAO_CAMBIO", "Variação Cambial"}})
        coluna(b, cc, campo, titulo);
    auto* totais = new QHBoxLayout;
    v->addLayout(totais);
    totais->addStretch(1);
    totais->addWidget(new vcl::Label(TabFinanceiro, QString(), u"Total Vinculado"_s, this));
    // The total is a field of the contract query and is shown from its current row;
    // CarregaFinanceiro reads the same field for the balance.
    b.add(VCL_M(lbTotalVinculado), TabFinanceiro).field(DS_ContratoCambio, u"VALOR_TOTAL_APLICADO"_s).in(totais);
    totais->addWidget(new vcl::Label(TabFinanceiro, QString(), u"Saldo"_s, this));
    // This is a plain caption, not bound to a query. It shows zero until CarregaFinanceiro
    // calculates the balance.
    b.add(VCL_M(lbSaldoAplicacaoContrato), TabFinanceiro).caption(u"0,00"_s).in(totais);

    b.add(VCL_M(gbDescontos), TabFinanceiro).caption(u"Descontos"_s).in(v, 1);
    auto* vd = new QVBoxLayout(gbDescontos);
    auto* barra = new QHBoxLayout;
    vd->addLayout(barra);
    b.add(VCL_M(b_AdicionaDesconto), gbDescontos).caption(u"Inclui Item"_s).in(barra)
        .onClick(&T::b_AdicionaDescontoClick);
    b.add(VCL_M(b_ModificaDesconto), gbDescontos).caption(u"Altera Item"_s).in(barra)
        .onClick(&T::b_ModificaDescontoClick);
    b.add(VCL_M(b_ExcluiDesconto), gbDescontos).caption(u"Exclui Item"_s).in(barra).onClick(&T::b_ExcluiDescontoClick);
    barra->addStretch(1);
    b.add(VCL_M(DTV_Desconto), gbDescontos).in(vd, 1);
    vcl::GridLevel* d = DTV_Desconto->Level();
    d->SetDataSource(&DS_Desconto);
    // The empty row at the grid's edge lets a discount be typed without the window, so a rule
    // placed in the window alone would be missed by this route.
    d->SetNewItemRow(true);
    d->SetNewItemRowText(u"Clique aqui para incluir um novo registro"_s);
    DTV_Desconto->SetEnterAsTab(true);
    coluna(b, d, "NUMERO_INVOICE", "Invoice").onButtonClick(&T::PesquisaInvoiceDesconto);
    coluna(b, d, "NUMERO_TITULO", "Título").onButtonClick(&T::PesquisaTituloDesconto);
    vcl::LevelColumn* valorDesconto = coluna(b, d, "VALOR", "Valor");
    // The second section of the mask formats negatives, so -12.5 appears in parentheses as (12.50)
    // instead of with a minus sign.
    valorDesconto->SetDisplayFormat(u",0.00;(,0.00)"_s);
    valorDesconto->SetSummary(vcl::SummaryKind::Sum, u",0.00"_s);
    coluna(b, d, "DATA_TAXA_CAMBIO", "Data Câmbio");
    coluna(b, d, "VALOR_TAXA_CAMBIO", "Valor Câmbio")->SetDisplayFormat(u",0.00000;(,0.00000)"_s);
    vcl::LevelColumn* nacional = coluna(b, d, "VALOR_MOEDA_NACIONAL", "Valor Nacional");
    // The national value is the amount times the rate, calculated by ValorMoedaNacionalDesconto,
    // so typing into it is blocked.
    nacional->SetReadOnly(true);
    nacional->SetSummary(vcl::SummaryKind::Sum, u",0.00"_s);
    vcl::LevelColumn* motivo = coluna(b, d, "MOTIVO", "Motivo");
    motivo->SetWidth(260);
    motivo->SetMemo();
    d->SetFooterVisible(true);
    b.add(VCL_M(PopupMenuDesconto), this);
    b.item(VCL_M(AdicionaDesconto1), PopupMenuDesconto, u"Adiciona"_s, vcl::ShortCut(vcl::VK_INSERT))
        .onClick(&T::MenuItemBotaoClick);
    b.item(VCL_M(ModificaDesconto1), PopupMenuDesconto, u"Modifica"_s, vcl::ShortCut(vcl::VK_RETURN, Qt::AltModifier))
        .onClick(&T::MenuItemBotaoClick);
    b.item(VCL_M(ExcluiDesconto1), PopupMenuDesconto, u"Exclui"_s, vcl::ShortCut(vcl::VK_DELETE, Qt::ControlModifier))
        .onClick(&T::MenuItemBotaoClick);
    DTV_Desconto->SetPopupMenu(PopupMenuDesconto);

    // ---- "Ordens Pagamento"
    b.query(VCL_M(Q_OrdensPagamento)).sql(SqlInvoice(u"Q_OrdensPagamento"_s).linhas).afterOpen(&T::Q_OrdensPagamentoAfterOpen)
        .afterScroll(&T::atualizaMovimentosOrdemPagamento);
    b.source(VCL_M(DS_OrdensPagamento), Q_OrdensPagamento);
    // The detail queries take their parameters in the before-open handler, so code that refreshes
    // them needs just a close and an open.
    b.query(VCL_M(qryOPInvoice)).sql(SqlInvoice(u"qryOPInvoice"_s).linhas).beforeOpen(&T::qryOPInvoiceBeforeOpen)
        .afterOpen(&T::qryOPInvoiceAfterOpen);
    b.source(VCL_M(dsOPInvoice), qryOPInvoice);
    // Contracts use the same before-open handler as invoices because both are selected by order
    // and payment order.
    b.query(VCL_M(qryInvoiceContrato)).sql(SqlInvoice(u"qryInvoiceContrato"_s).linhas).beforeOpen(&T::qryOPInvoiceBeforeOpen)
        .afterOpen(&T::qryInvoiceContratoAfterOpen);
    b.source(VCL_M(dsInvoiceContrato), qryInvoiceContrato);
    b.query(VCL_M(qryMovimentacaoFinanceira)).sql(SqlInvoice(u"qryMovimentacaoFinanceira"_s).linhas)
        .beforeOpen(&T::qryMovimentacaoFinanceiraBeforeOpen)
        .afterOpen(&T::ValorAfterOpen);
    b.source(VCL_M(dsMovimentacaoFinanceira), qryMovimentacaoFinanceira);
    b.query(VCL_M(qryResumoFinanceiroHistorico)).sql(SqlInvoice(u"qryResumoFinanceiroHistorico"_s).linhas)
        .beforeOpen(&T::qryResumoFinanceiroHistoricoBeforeOpen)
        .afterOpen(&T::ValorAfterOpen);
    b.source(VCL_M(dsResumoFinanceiroHistorico), qryResumoFinanceiroHistorico);

    auto* op = new QVBoxLayout(tabOrdensPagamento);
    b.add(VCL_M(cxGridOrdensPagamento), tabOrdensPagamento).in(op, 1);
    vcl::GridLevel* o = cxGridOrdensPagamento->Level();
    o->SetDataSource(&DS_OrdensPagamento);
    o->SetReadOnly(true);
    for (auto [campo, titulo] : {std::pair{"DATA", "Data"}, std::pair{"NUMERO_ORDEM_PAGAMENTO", "Número"},
                                 std::pair{"CODIGO_BANCO", "Banco Recebedor"}, std::pair{"DESCRICAO_BANCO", "Nome"},
                                 std::pair{"NUMERO_CONTA", "Conta Corrente"}, std::pair{"DESCRICAO_MOEDA", "Moeda"},
                                 std::pair{"VALOR", "Valor"}})
        coluna(b, o, campo, titulo);
    // The name is the one coluna generated from the field VALOR in the loop above.
    o->ColumnByName(u"colVALOR"_s)->SetSummary(vcl::SummaryKind::Sum, u",0.00"_s);
    o->ColumnByName(u"colVALOR"_s)->SetGroupSummary(vcl::SummaryKind::Sum, u",0.00"_s);
    o->SetFooterVisible(true);
    // A click refreshes the details as well, besides the scroll handler, which reacts to a change
    // of current row.
    b.level(o).onCellClick(&T::atualizaMovimentosOrdemPagamento);
    auto* baixo = new QHBoxLayout;
    op->addLayout(baixo, 1);
    b.add(VCL_M(grdOPInvoice), tabOrdensPagamento).in(baixo, 1);
    vcl::GridLevel* oi = grdOPInvoice->Level();
    oi->SetDataSource(&dsOPInvoice);
    oi->SetReadOnly(true);
    coluna(b, oi, "NUMERO_INVOICE", "Invoice");
    coluna(b, oi, "DESCRICAO_CLASSE", "Classe");
    coluna(b, oi, "VALOR_VINCULADO_INVOICE", "Valor Vinculado");
    // The handler is used to note which row is about to take the focus; it does not refuse any.
    b.level(oi).onCanFocusRecord(&T::grdOPInvoiceCanFocusRecord);
    b.inherited(grdOPInvoice).onKeyDown(&T::grdInvoiceDBTableView1KeyDown);
    // Contracts hang below their invoice, matched by ID_ORDEM_PAGAMENTO_ITEM on both sides. Both
    // queries therefore have to return that field.
    vcl::GridLevel* ic = oi->AddChild(u"grdInvoiceDBTableView2"_s, u"ID_ORDEM_PAGAMENTO_ITEM"_s, u"ID_ORDEM_PAGAMENTO_ITEM"_s);
    ic->SetDataSource(&dsInvoiceContrato);
    ic->SetReadOnly(true);
    coluna(b, ic, "NUMERO_CONTRATO", "Número Contrato Câmbio");
    coluna(b, ic, "VALOR_VINCULADO_CONTRATO", "Valor Vinculado");
    b.add(VCL_M(grdMovimentacaoFinanceira), tabOrdensPagamento).in(baixo, 1);
    vcl::GridLevel* mf = grdMovimentacaoFinanceira->Level();
    mf->SetDataSource(&dsMovimentacaoFinanceira);
    mf->SetReadOnly(true);
    for (auto [campo, titulo] : {std::pair{"DESC_HISTORICO", "Histórico"}, std::pair{"DESC_TIPO_ESPECIE", "Tipo"},
                                 std::pair{"DATA", "Data"}, std::pair{"NUMERO_CONTA", "Conta Corrente"},
                                 std::pair{"VALOR", "Valor"}})
        coluna(b, mf, campo, titulo);

    b.add(VCL_M(pnlResumoFinanceiroOP), tabOrdensPagamento).in(op);
    auto* gr = new QGridLayout(pnlResumoFinanceiroOP);
    gr->addWidget(new vcl::Label(pnlResumoFinanceiroOP, QString(), u" Resumo Financeiro "_s, this), 0, 0, 1, 2);
    int l = 1;
    // The tuples hold the addresses of the label members, so the loop creates each label and
    // stores it in the form. CarregaOrdensPagamento later fills the captions in this same order.
    for (auto [membro, nome, campo] : {std::tuple{&lbAdiantamentosOP, "lbAdiantamentosOP", "VALOR_ADTO_RECEBIDO"},
                                       std::tuple{&lbSaldoOP, "lbSaldoOP", "VALOR_SLD_RECEBIDO"},
                                       std::tuple{&lbDebitoOP, "lbDebitoOP", "VALOR_MOV_DEBITO"},
                                       std::tuple{&lbCreditoOP, "lbCreditoOP", "VALOR_MOV_CREDITO"},
                                       std::tuple{&lbTotalLiquidoOP, "lbTotalLiquidoOP", "VALOR_TOTAL_LIQUIDO_OP"}}) {
        *membro = new vcl::Label(pnlResumoFinanceiroOP, QString::fromLatin1(nome), QString(), this);
        gr->addWidget(*membro, l, 0);
        auto* valor = new vcl::DBText(pnlResumoFinanceiroOP, u"txt"_s + QString::fromLatin1(nome), this);
        // The values come from the summary query of the other tab, so this panel stays blank until
        // Q_ResumoFinanceiro has been opened.
        valor->SetDataSource(&DS_ResumoFinanceiro);
        valor->SetDataField(QString::fromLatin1(campo));
        // The row advances after the value is placed, so caption and value share a line. The five
        // pairs take rows 1 to 5, under the title in row 0.
        gr->addWidget(valor, l++, 1);
    }
    // The history spans six rows, the title and the five values, in the column to their right.
    b.add(VCL_M(grdResumoFinanceiroHistorico), pnlResumoFinanceiroOP).at(gr, 0, 2, 6, 1);
    vcl::GridLevel* h = grdResumoFinanceiroHistorico->Level();
    h->SetDataSource(&dsResumoFinanceiroHistorico);
    h->SetReadOnly(true);
    coluna(b, h, "DESC_HISTORICO", "Histórico");
    coluna(b, h, "DESC_TIPO_ESPECIE", "Tipo");
    coluna(b, h, "VALOR", "Valor");
}

// ---------------------------------------------------------------- loading

void TF_OrdemVendaExportacaoDetalhe::AbreResumoFinanceiro()
{
    // Without an open order there is no id to load by, and panel and columns are left as they are.
    if (!Ordem().Active()) return;
    // The same flag governs the summary panel and the account column, so both appear or disappear
    // together.
    pnlResumoFinanceiroOP->SetVisible(vAtivaControleFinanceiroNaOrdemPagamento);
    cxGridOrdensPagamento->Level()->ColumnByName(u"colNUMERO_CONTA"_s)->SetVisible(vAtivaControleFinanceiroNaOrdemPagamento);
    // The summary is read here just when its panel is shown. CarregaFinanceiro opens it regardless
    // of the flag, because the other tab shows it too.
    if (vAtivaControleFinanceiroNaOrdemPagamento) {
        Q_ResumoFinanceiro.Close();
        Q_ResumoFinanceiro.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value());
        abre(Q_ResumoFinanceiro);
    }
    // No parameter is set here: qryResumoFinanceiroHistoricoBeforeOpen supplies the order's id
    // during the open.
    qryResumoFinanceiroHistorico.Close();
    abre(qryResumoFinanceiroHistorico);
}

void TF_OrdemVendaExportacaoDetalhe::CarregaFinanceiro()
{
    // The id is read once and used for the three queries, so they describe the same order.
    const rtl::Variant id = Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    Q_ResumoFinanceiro.Close();
    Q_ResumoFinanceiro.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(id);
    abre(Q_ResumoFinanceiro);
    Q_ContratoCambio.Close();
    Q_ContratoCambio.ParamByName(u"id_ordem_Venda"_s).setValue(id);
    abre(Q_ContratoCambio);
    Q_Desconto.Close();
    Q_Desconto.ParamByName(u"id_ordem_venda"_s).setValue(id);
    abre(Q_Desconto);
    // The invoices' value against the contracts applied to them.
    if (!Q_Invoice.Active()) CarregaInvoices();
    // Both amounts start at zero, so the balance can be calculated even when one of them is not
    // available.
    double invoices = 0, aplicado = 0;
    try {
        // The sum is taken from the invoice grid's footer, so the invoices have been loaded just
        // before. If it raises an error, the value stays 0 and the rest of the tab still loads.
        invoices = grdInvoice->Level()->FooterSum(u"TELA_VALOR_MOEDA_VENDA"_s);
    } catch (...) {
    }
    // The applied total is read from the current row, so an order without contracts keeps 0
    // instead of reading from an empty result.
    if (!Q_ContratoCambio.IsEmpty()) aplicado = Q_ContratoCambio.FieldByName(u"VALOR_TOTAL_APLICADO"_s).AsFloat();
    // Invoices of 10000 with 7500.5 applied leave 2499.50. The balance turns negative when more
    // has been applied than invoiced.
    lbSaldoAplicacaoContrato->SetCaption(rtl::FormatFloat(u",0.00"_s, invoices - aplicado));
}

void TF_OrdemVendaExportacaoDetalhe::CarregaOrdensPagamento()
{
    Q_OrdensPagamento.Close();
    Q_OrdensPagamento.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value());
    abre(Q_OrdensPagamento);
    // The currency sign comes from the current payment order right after the open; with none, the
    // captions are built from an empty sign.
    const QString cifra = Q_OrdensPagamento.IsEmpty() ? QString() : Q_OrdensPagamento.FieldByName(u"CIFRA"_s).AsString();
    const QStringList legendas = LegendasOrdemPagamento(cifra);
    // The order of this array must match the order of the texts from LegendasOrdemPagamento, which
    // has to return at least five, because the loop reads positions 0 to 4.
    vcl::Label* rotulos[] = {lbAdiantamentosOP, lbSaldoOP, lbDebitoOP, lbCreditoOP, lbTotalLiquidoOP};
    for (int i = 0; i < 5; ++i) rotulos[i]->SetCaption(legendas.at(i));
    // The details are loaded explicitly, so they are also right when the order has no payment
    // order: their before-open handler then passes a null key.
    atualizaMovimentosOrdemPagamento();
}

void TF_OrdemVendaExportacaoDetalhe::atualizaMovimentosOrdemPagamento()
{
    for (db::Query* q : {&qryOPInvoice, &qryInvoiceContrato, &qryMovimentacaoFinanceira}) {
        // Closing comes first, even when the payment orders are closed. In that case the details
        // stay closed and rows of an earlier selection do not remain on screen.
        q->Close();
        if (Q_OrdensPagamento.Active()) abre(*q);
    }
    // The invoices have just been read again, so the levels are expanded once more to show the
    // contracts below them.
    grdOPInvoice->FullExpand();
}

void TF_OrdemVendaExportacaoDetalhe::Q_ResumoFinanceiroAfterOpen(db::DataSet& d)
{
    // The list serves both tabs: VALOR_SALDO_RECEBIDO is shown under "Financeiro" and
    // VALOR_SLD_RECEBIDO under "Ordens Pagamento".
    formato(d, {"VALOR_ESTIMADO_PREVISTO", "VALOR_ADTO_PREVISTO", "VALOR_ADTO_RECEBIDO", "VALOR_SLD_RECEBIDO",
                "VALOR_MOV_DEBITO", "VALOR_MOV_CREDITO", "VALOR_SALDO_PREVISTO", "VALOR_SALDO_RECEBIDO",
                "VALOR_TOTAL_LIQUIDO", "VALOR_TOTAL_LIQUIDO_OP"},
            u",0.00 "_s);
}

void TF_OrdemVendaExportacaoDetalhe::Q_ContratoCambioAfterOpen(db::DataSet& d)
{
    formato(d, {"VALOR", "VALOR_TOTAL_APLICADO", "VALOR_REAIS"}, u",0.00"_s);
    // The rate keeps four decimals, where the amounts have two.
    formato(d, {"VALOR_TAXA"}, u",0.0000"_s);
    // The contract number's mask comes from the export parameters, so that query should be loaded
    // before the contracts are opened.
    if (db::Field* f = d.FindField(u"NUMERO_CONTRATO"_s))
        f->setEditMask(MascaraParametro(Q_ParametroExportacao, u"MASCARA_CONTRATO_CAMBIO"_s));
}

void TF_OrdemVendaExportacaoDetalhe::Q_OrdensPagamentoAfterOpen(db::DataSet& d)
{
    formato(d, {"VALOR"}, u",0.00"_s);
}

void TF_OrdemVendaExportacaoDetalhe::qryOPInvoiceBeforeOpen(db::DataSet& d)
{
    // The cast is valid because this handler is attached to db::Query objects; a different kind of
    // dataset must not be given it.
    auto& q = static_cast<db::Query&>(d);
    if (!Ordem().Active()) return;
    q.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value());
    // With no payment order to point at, the parameter is set to null, which keeps the id of an
    // earlier selection from staying in it.
    q.ParamByName(u"ID_ORDEM_PAGAMENTO"_s)
        .setValue(Q_OrdensPagamento.Active() && !Q_OrdensPagamento.IsEmpty()
                      ? Q_OrdensPagamento.FieldByName(u"ID_ORDEM_PAGAMENTO"_s).Value()
                      : rtl::Variant::null());
}

void TF_OrdemVendaExportacaoDetalhe::qryMovimentacaoFinanceiraBeforeOpen(db::DataSet& d)
{
    // Movements are selected by the same two keys, so the invoice handler is called directly and
    // the query must have both parameters.
    qryOPInvoiceBeforeOpen(d);
}

void TF_OrdemVendaExportacaoDetalhe::qryResumoFinanceiroHistoricoBeforeOpen(db::DataSet& d)
{
    static_cast<db::Query&>(d).ParamByName(u"ID_ORDEM_VENDA"_s).setValue(Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value());
}

void TF_OrdemVendaExportacaoDetalhe::qryOPInvoiceAfterOpen(db::DataSet& d)
{
    formato(d, {"VALOR_VINCULADO_INVOICE"}, u",0.00"_s);
}

void TF_OrdemVendaExportacaoDetalhe::qryInvoiceContratoAfterOpen(db::DataSet& d)
{
    formato(d, {"VALOR_VINCULADO_CONTRATO"}, u",0.00"_s);
}

// ---------------------------------------------------------------- discounts

void TF_OrdemVendaExportacaoDetalhe::Q_DescontoAfterOpen(db::DataSet& d)
{
    formato(d, {"VALOR"}, u",0.00"_s);
    formato(d, {"VALOR_TAXA_CAMBIO"}, u",0.00000"_s);
    // The national value shows three decimals, unlike the amount with two, since it is a product
    // with a five-decimal rate.
    formato(d, {"VALOR_MOEDA_NACIONAL"}, u",0.000"_s);
    vcl::FormBuilder b(this);
    // The change handler is attached after the open, when the fields exist. It ties both factors
    // to the product, so editing either one recalculates the national value.
    b.fields(d, {"VALOR", "VALOR_TAXA_CAMBIO"}).onChange(&TF_OrdemVendaExportacaoDetalhe::ValorMoedaNacionalDesconto);
}

void TF_OrdemVendaExportacaoDetalhe::grdOPInvoiceCanFocusRecord(vcl::GridLevel*, int row, bool&)
{
    // Just the row number is stored. The flag passed by reference is left unchanged, so the grid's
    // own decision about the focus stands.
    RecordInvoiceOP = row;
}

void TF_OrdemVendaExportacaoDetalhe::ValorAfterOpen(db::DataSet& d)
{
    // Shared by the movements and the history, which both show a VALOR.
    formato(d, {"VALOR"}, u",0.00"_s);
}

void TF_OrdemVendaExportacaoDetalhe::Q_DescontoAfterInsert(db::DataSet& d)
{
    db::DataSet& o = Ordem();
    // The key is taken from the sequence as soon as the row is created, so both entry ways start
    // from the same complete defaults.
    d.FieldByName(u"ID_ORDEM_VENDA_DESCONTO"_s).setValue(fw::ProximoSequencial(u"ZORPA_VEN.SQ_ORDEM_VENDA_DESCONTO"_s));
    d.FieldByName(u"ID_ORDEM_VENDA"_s).setValue(o.FieldByName(u"ID_ORDEM_VENDA"_s).Value());
    // Starting at 0 makes the calculation work from the beginning: 0 times the day's rate gives a
    // national value of 0.
    d.FieldByName(u"VALOR"_s).setValue(0);
    // The rate is looked up for the order's currency and comes back with its date. Both are
    // proposals that the user may overwrite before the post.
    const auto [taxa, hoje] = TaxaDoDia(Base(), o.FieldByName(u"CODIGO_MOEDA"_s).Value());
    d.FieldByName(u"VALOR_TAXA_CAMBIO"_s).setValue(taxa);
    d.FieldByName(u"DATA_TAXA_CAMBIO"_s).setValue(hoje);
}

void TF_OrdemVendaExportacaoDetalhe::ValorMoedaNacionalDesconto()
{
    // Writing to a field needs a row in edit or insert, so a change reported in another state is
    // ignored.
    if (!editando(Q_Desconto)) return;
    // An amount of 100 at a rate of 5.12345 gives 512.345. The product is stored without rounding;
    // the display format limits what is seen.
    Q_Desconto.FieldByName(u"VALOR_MOEDA_NACIONAL"_s)
        .setValue(Q_Desconto.FieldByName(u"VALOR"_s).AsFloat() * Q_Desconto.FieldByName(u"VALOR_TAXA_CAMBIO"_s).AsFloat());
}

void TF_OrdemVendaExportacaoDetalhe::Q_DescontoBeforePost(db::DataSet& d)
{
    // The user types invoice and title numbers, while the row stores their keys. The numbers are
    // resolved for this order, and a text in the result means they were refused.
    const ChavesDesconto k = ResolveDesconto(Base(), Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat(),
                                             d.FieldByName(u"NUMERO_INVOICE"_s).Value(), d.FieldByName(u"NUMERO_TITULO"_s).Value());
    if (!k.mensagem.isEmpty()) {
        application()->MessageDlg(k.mensagem, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    // The keys are replaced at each post, so a number changed by hand cannot stay paired with the
    // key of the earlier choice.
    d.FieldByName(u"ID_INVOICE"_s).setValue(k.idInvoice);
    d.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).setValue(k.sequencialTitulo);
    // Stored in cents; the row shows what is stored.
    d.FieldByName(u"VALOR"_s).setValue(ArredondaCentavos(d.FieldByName(u"VALOR"_s).AsFloat()));
    // A date held as a number has the day in the whole part and the time in the fraction. Cutting
    // 45000.75 to 45000 keeps the day and drops the time.
    const double data = d.FieldByName(u"DATA_TAXA_CAMBIO"_s).AsFloat();
    // An empty date stays empty; without this test it would be written as day 0.
    if (!d.FieldByName(u"DATA_TAXA_CAMBIO"_s).Value().isNullOrEmpty()) d.FieldByName(u"DATA_TAXA_CAMBIO"_s).setValue(double(qint64(data)));
}

void TF_OrdemVendaExportacaoDetalhe::Q_DescontoAfterPost(db::DataSet& d)
{
    // Inside the editor's save its transaction writes and commits the row;
    // typed into the grid, it is written at once.
    if (Base().InTransaction()) return;
    // No transaction is open at this point, so the row comes from the grid. It is applied and then
    // cleared from the cache, so the next discount does not send it again.
    d.ApplyUpdates();
    d.CommitUpdates();
}

void TF_OrdemVendaExportacaoDetalhe::b_AdicionaDescontoClick(vcl::Component*)
{
    // The whole tab is loaded, since the discounts have no load of their own and the query must be
    // open before a row can be inserted.
    if (!Q_Desconto.Active()) CarregaFinanceiro();
    F_OrdemVendaExportacaoDetalheDesconto->NovoRegistro(Q_Desconto);
}

void TF_OrdemVendaExportacaoDetalhe::b_ModificaDescontoClick(vcl::Component*)
{
    // Changing needs an existing row, so a closed or empty list ends the click without a message.
    if (!Q_Desconto.Active() || Q_Desconto.IsEmpty()) return;
    F_OrdemVendaExportacaoDetalheDesconto->AlteraRegistro(Q_Desconto);
}

void TF_OrdemVendaExportacaoDetalhe::b_ExcluiDescontoClick(vcl::Component*)
{
    if (!Q_Desconto.Active() || Q_Desconto.IsEmpty()) return;
    F_OrdemVendaExportacaoDetalheDesconto->ExcluiRegistro(Q_Desconto, true, vcl::mrNo);
}

void TF_OrdemVendaExportacaoDetalhe::PesquisaInvoiceDesconto()
{
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(
        PesquisaInvoicesDesconto(Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat()), 1, 2, 3, fw::pgWordSearch, QString());
    // Leaving the lookup without a choice keeps the row untouched.
    if (v.isNullOrEmpty()) return;
    // A row being inserted stays in insert, and a browsed one is put into edit before the field is
    // set.
    if (!editando(Q_Desconto)) Q_Desconto.Edit();
    // Just the number is stored here; its key is resolved in Q_DescontoBeforePost, the same as for
    // a typed number.
    Q_Desconto.FieldByName(u"NUMERO_INVOICE"_s).setValue(v);
}

void TF_OrdemVendaExportacaoDetalhe::PesquisaTituloDesconto()
{
    // The typed invoice number is looked up bound; only its key reaches the lookup's text.
    const QString sql = PesquisaTitulosDesconto(Base(), Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat(),
                                                Q_Desconto.Active() ? Q_Desconto.FieldByName(u"NUMERO_INVOICE"_s).Value()
                                                                    : rtl::Variant::null());
    // An empty text is the signal that the invoice number in the row was not found, so the message
    // is shown and the lookup does not open.
    if (sql.isEmpty()) {
        application()->MessageDlg(kInvoiceInexistente, vcl::mtError, vcl::mbOK);
        return;
    }
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(sql, 1, 2, 3, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    // The row is put into edit after a title has been chosen, so a cancelled lookup does not leave
    // it half edited.
    if (!editando(Q_Desconto)) Q_Desconto.Edit();
    Q_Desconto.FieldByName(u"NUMERO_TITULO"_s).setValue(v);
}

}  // namespace ov
