// The payment order's record editor: the header (locked while items exist),
// its current account under financial control, the linked items and the
// financial movements with their totals.

#include "trade/exportorder/U_OrdemPagamento.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/regras/CambioPagamentoRegras.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {
// The two backgrounds that BloqueiaCabecalho switches between: button grey marks a locked header
// field, white an editable one.
const QColor kClBtnFace(0xF0, 0xF0, 0xF0);
const QColor kClWindow(Qt::white);

// True while a record is open for writing, whether new or existing. Code that assigns header
// fields tests this first and calls Edit() when it is false, since a dataset in browse state does
// not accept field values.
bool editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}
}  // namespace

// Builds the whole form in code: datasets, header fields, the two tabs and their event links. The
// list form is kept as a plain pointer and supplies the header record, so it must stay alive as
// long as this editor does.
TF_OrdemPagamentoDetalhe::TF_OrdemPagamentoDetalhe(vcl::Component* owner, TF_OrdemPagamento* lista)
    : fw::TF_DetailGrid5(owner, u"F_OrdemPagamentoDetalhe"_s),
      Q_OrdemPagamentoItem(fw::Sessao(), u"Data_Base"_s),
      Q_OrdemPagamentoMovimento(fw::Sessao(), u"Data_Base"_s),
      Q_ValidaOrdemVenda(fw::Sessao(), u"Data_Base"_s),
      lista_(lista)
{
    using T = TF_OrdemPagamentoDetalhe;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes Ordem de Pagamento"_s).onCreate(&T::FormCreate).onShow(&T::FormShow)
        .onDestroy(&T::FormDestroy);
    resize(940, 640);

    // The item rows use cached updates: a Post changes only the local cache until the update
    // object's insert, modify or delete SQL is applied. The events carry the item rules:
    // AfterInsert proposes values, BeforePost checks and rounds them, BeforeDelete guards the
    // removal, and AfterOpen refreshes the totals and the header lock.
    b.query(VCL_M(Q_OrdemPagamentoItem)).sql(SqlCambio(u"Q_OrdemPagamentoItem"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(UPD_OrdemPagamentoItem)).insertSql(SqlCambio(u"UPD_OrdemPagamentoItem.Insert"_s).linhas)
        .modifySql(SqlCambio(u"UPD_OrdemPagamentoItem.Modify"_s).linhas)
        .deleteSql(SqlCambio(u"UPD_OrdemPagamentoItem.Delete"_s).linhas).source(VCL_M(DS_OrdemPagamentoItem))
        .afterOpen(&T::Q_OrdemPagamentoItemAfterOpen).afterInsert(&T::Q_OrdemPagamentoItemAfterInsert)
        .beforePost(&T::Q_OrdemPagamentoItemBeforePost).afterPost(&T::Q_OrdemPagamentoItemAfterPost)
        .beforeDelete(&T::Q_OrdemPagamentoItemBeforeDelete);
    // Movements have no AfterPost or BeforeDelete handler, and their AfterOpen only sets a format.
    // The button handlers must therefore call CalculaTotais themselves after a movement changes.
    b.query(VCL_M(Q_OrdemPagamentoMovimento)).sql(SqlCambio(u"Q_OrdemPagamentoMovimento"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(UPD_OrdemPagamentoMovimento))
        .insertSql(SqlCambio(u"UPD_OrdemPagamentoMovimento.Insert"_s).linhas)
        .modifySql(SqlCambio(u"UPD_OrdemPagamentoMovimento.Modify"_s).linhas)
        .deleteSql(SqlCambio(u"UPD_OrdemPagamentoMovimento.Delete"_s).linhas)
        .source(VCL_M(DS_OrdemPagamentoMovimento)).afterOpen(&T::Q_OrdemPagamentoMovimentoAfterOpen)
        .afterInsert(&T::Q_OrdemPagamentoMovimentoAfterInsert).beforePost(&T::Q_OrdemPagamentoMovimentoBeforePost);
    // Opened only from the item's BeforeDelete, which sets both of its parameters each time.
    b.query(VCL_M(Q_ValidaOrdemVenda)).sql(SqlCambio(u"Q_ValidaOrdemVenda"_s).linhas);
    for (const char* c : {"VALOR_VINCULADO", "TOTAL_VALOR_VINCULADO"})
        Q_OrdemPagamentoItem.DeclareField(QString::fromLatin1(c), db::FieldType::Float).setDisplayFormat(u"##,###,##0.00"_s);
    Q_OrdemPagamentoMovimento.DeclareField(u"VALOR"_s, db::FieldType::Float).setDisplayFormat(u"##,###,##0.00"_s);

    // All header controls bind to the list form's data source, so what is typed here goes straight
    // into the list's current record; the editor holds no copy of it.
    db::DataSource& op = lista->DS_MainTable;
    b.add(VCL_M(pnlDados), this).in(ClientLayout());
    auto* g = new QGridLayout(pnlDados);
    b.add(VCL_M(lblNumero), pnlDados).caption(u"Número"_s).at(g, 0, 0);
    b.add(VCL_M(edtNumero), pnlDados).field(op, u"NUMERO_ORDEM_PAGAMENTO"_s).at(g, 0, 1);
    b.add(VCL_M(lblData), pnlDados).caption(u"Data"_s).at(g, 0, 2);
    b.add(VCL_M(edtData), pnlDados).field(op, u"DATA"_s).at(g, 0, 3);
    b.add(VCL_M(lblBancoRecebedor), pnlDados).caption(u"Banco Recebedor"_s).at(g, 1, 0);
    b.add(VCL_M(edtBancoRecebedor), pnlDados).field(op, u"CODIGO_BANCO"_s).at(g, 1, 1).onExit(&T::edtBancoRecebedorExit)
        .onKeyDown(&T::edtBancoRecebedorKeyDown);
    b.add(VCL_M(btnBancoRecebedor), pnlDados).caption(u"..."_s).at(g, 1, 2).onClick(&T::btnBancoRecebedorClick);
    b.add(VCL_M(txtBancoRecebedor), pnlDados).field(op, u"DESCRICAO_BANCO"_s).at(g, 1, 3, 1, 2);
    b.add(VCL_M(lblMoeda), pnlDados).caption(u"Moeda"_s).at(g, 2, 0);
    b.add(VCL_M(edtMoeda), pnlDados).field(op, u"CODIGO_INDICE"_s).at(g, 2, 1).onExit(&T::edtMoedaExit);
    b.add(VCL_M(btnMoeda), pnlDados).caption(u"..."_s).at(g, 2, 2).onClick(&T::btnMoedaClick);
    b.add(VCL_M(txtMoeda), pnlDados).field(op, u"DESCRICAO_INDICE"_s).at(g, 2, 3, 1, 2);
    b.add(VCL_M(lblValor), pnlDados).caption(u"Valor"_s).at(g, 3, 0);
    b.add(VCL_M(edtValor), pnlDados).field(op, u"VALOR"_s).at(g, 3, 1).onExit(&T::edtValorExit);
    b.add(VCL_M(pnlContaCorrente), pnlDados).at(g, 4, 0, 1, 5);
    auto* conta = new QHBoxLayout(pnlContaCorrente);
    conta->setContentsMargins(0, 0, 0, 0);
    b.add(VCL_M(lblContaCorrente), pnlContaCorrente).caption(u"Conta Corrente"_s).in(conta);
    // The account number needs both events: OnChange only notes that the user typed something, and
    // OnExit then does the lookup once, instead of once per keystroke.
    b.add(VCL_M(edtContaCorente), pnlContaCorrente).field(op, u"NUMERO_CONTA"_s).in(conta)
        .onChange(&T::edtContaCorenteChange).onExit(&T::edtContaCorenteExit).onKeyDown(&T::edtContaCorenteKeyDown);
    b.add(VCL_M(btnContaCorrente), pnlContaCorrente).caption(u"..."_s).in(conta).onClick(&T::btnContaCorrenteClick);
    b.add(VCL_M(txtContaCorrente), pnlContaCorrente).field(op, u"NOME_CONTA_CORRENTE"_s).in(conta, 1);
    b.add(VCL_M(gbValores), pnlDados).caption(u"Valores"_s).at(g, 0, 5, 4, 1);
    auto* valores = new QGridLayout(gbValores);
    b.add(VCL_M(lblTotal), gbValores).caption(u"Total"_s).at(valores, 0, 0);
    // Bound to the same VALOR field as edtValor, so the summary box follows the amount without any
    // code to copy it.
    b.add(VCL_M(txtValor), gbValores).field(op, u"VALOR"_s).at(valores, 0, 1);
    b.add(VCL_M(lblVinculado), gbValores).caption(u"Vinculado"_s).at(valores, 1, 0);
    b.add(VCL_M(txtValorVinculado), gbValores).field(op, u"VALOR_VINCULADO"_s).at(valores, 1, 1);
    b.add(VCL_M(lblSaldo), gbValores).caption(u"Saldo"_s).at(valores, 2, 0);
    b.add(VCL_M(txtValorSaldo), gbValores).field(op, u"VALOR_SALDO"_s).at(valores, 2, 1);

    b.add(VCL_M(pgItensOrdemPagamento), this).in(ClientLayout(), 1);
    b.add(VCL_M(tabItensVinculados), pgItensOrdemPagamento, u"Itens Vinculados"_s);
    auto* itens = new QVBoxLayout(tabItensVinculados);
    auto* botoesItens = new QHBoxLayout;
    itens->addLayout(botoesItens);
    b.add(VCL_M(B_Adiciona), tabItensVinculados).caption(u"Inclui Item"_s).in(botoesItens).onClick(&T::B_AdicionaClick);
    b.add(VCL_M(B_Altera), tabItensVinculados).caption(u"Altera Item"_s).in(botoesItens).onClick(&T::B_AlteraClick);
    b.add(VCL_M(B_Exclui), tabItensVinculados).caption(u"Exclui Item"_s).in(botoesItens).onClick(&T::B_ExcluiClick);
    botoesItens->addStretch(1);
    b.add(VCL_M(cxGridItemDBTV), tabItensVinculados, vcl::GridKind::TableView).source(DS_OrdemPagamentoItem).readOnly()
        .in(itens, 1).onDblClick(&T::cxGridItemDBTVCellDblClick);
    b.column(cxGridItemDBTV, u"DESCRICAO_ORDEM_VENDA"_s, u"Ordem de Venda"_s)->SetWidth(260);
    b.column(cxGridItemDBTV, u"NUMERO_INVOICE"_s, u"Invoice"_s)->SetWidth(120);
    // This footer adds up the rows loaded in the grid. The header's VALOR_VINCULADO is a separate
    // figure, which CalculaTotais obtains through TotalVinculadoItens.
    vcl::GridColumn* vinculado = b.column(cxGridItemDBTV, u"VALOR_VINCULADO"_s, u"Valor Vinculado"_s);
    vinculado->SetSummary(vcl::SummaryKind::Sum, u"##,###,##0.00"_s);
    vinculado->SetWidth(140);
    b.column(cxGridItemDBTV, u"DESCRICAO_TIPO"_s, u"Classe"_s)->SetWidth(120);
    cxGridItemDBTV->SetFooterVisible(true);
    cxGridItemDBTV->SetPopupMenu(PopupMenu2);

    b.add(VCL_M(tabDespesasFinanceiras), pgItensOrdemPagamento, u"Movimentação Financeira"_s);
    auto* movs = new QVBoxLayout(tabDespesasFinanceiras);
    auto* botoesMovs = new QHBoxLayout;
    movs->addLayout(botoesMovs);
    b.add(VCL_M(B_Adiciona_Despesa), tabDespesasFinanceiras).caption(u"Inclui Item"_s).in(botoesMovs)
        .onClick(&T::B_Adiciona_DespesaClick);
    b.add(VCL_M(B_Altera_Despesa), tabDespesasFinanceiras).caption(u"Altera Item"_s).in(botoesMovs)
        .onClick(&T::B_Altera_DespesaClick);
    b.add(VCL_M(B_Exclui_Despesa), tabDespesasFinanceiras).caption(u"Exclui Item"_s).in(botoesMovs)
        .onClick(&T::B_Exclui_DespesaClick);
    botoesMovs->addStretch(1);
    b.add(VCL_M(view_OrdemPagamentoMovimento), tabDespesasFinanceiras, vcl::GridKind::TableView)
        .source(DS_OrdemPagamentoMovimento).readOnly().in(movs, 1).onDblClick(&T::view_OrdemPagamentoMovimentoCellDblClick);
    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    // Pairs of field name and column title. The titles contain accented letters and so are
    // converted with fromUtf8 below; the field names are plain ASCII, for which fromLatin1 is
    // enough.
    static const Coluna colunas[] = {{"DESCRICAO_ORDEM_VENDA", "Ordem de Venda"}, {"NUMERO_INVOICE", "Invoice"},
                                     {"VALOR", "Valor"},           {"DESC_TIPO_ESPECIE", "Tipo"},
                                     {"CONTA", "Conta Contábil"},  {"DESCRICAO_CONTA_CONTABIL", "Descrição"},
                                     {"CODIGO_HISTORICO", "Histórico"}, {"DESCRICAO_HISTORICO", "Descrição"}};
    for (const Coluna& c : colunas)
        b.column(view_OrdemPagamentoMovimento, QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo))->SetWidth(110);
    view_OrdemPagamentoMovimento->SetPopupMenu(PopupMenu2);
    auto* rodape = new QHBoxLayout;
    movs->addLayout(rodape);
    b.add(VCL_M(lblCreditos), tabDespesasFinanceiras).caption(u"Total Créditos"_s).in(rodape);
    b.add(VCL_M(edtTotalCreditos), tabDespesasFinanceiras).field(op, u"TOTAL_MOVIMENTOS_CREDITOS"_s).in(rodape);
    b.add(VCL_M(lblDebitos), tabDespesasFinanceiras).caption(u"Total Débitos"_s).in(rodape);
    b.add(VCL_M(edtTotalDebitos), tabDespesasFinanceiras).field(op, u"TOTAL_MOVIMENTOS_DEBITOS"_s).in(rodape);
    rodape->addStretch(1);

    // The inherited add and delete actions are tied to the linked items, whichever tab is showing.
    // Movements are reached through their own buttons and a double click on their grid.
    b.inherited(Adiciona1).onClick(&T::B_AdicionaClick);
    b.inherited(Exclui1).onClick(&T::B_ExcluiClick);
}

// The header is the list form's own query. The method is const but returns a writable reference,
// so an Edit, a field assignment or a save made through it acts on the list's record.
db::Query& TF_OrdemPagamentoDetalhe::Cabecalho() const
{
    return lista_->MainTable;
}

void TF_OrdemPagamentoDetalhe::FormCreate(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormCreate(Sender);
    FirstTabField = edtNumero;
    // Both sub-editors are created once and reused by every add, change and delete. The button
    // handlers use these pointers without a null test, so they must exist before the form is
    // shown.
    F_OrdemPagamentoDetalheItem = vcl::createForm<TF_OrdemPagamentoDetalheItem>(this, this);
    F_OrdemPagamentoDetalheMovimento = vcl::createForm<TF_OrdemPagamentoDetalheMovimento>(this, this);
}

void TF_OrdemPagamentoDetalhe::FormDestroy(vcl::Component*)
{
    // Release is the deferred way to free a form, which lets a handler still running on it finish
    // first. The null tests cover a creation that stopped halfway, and the pointers are cleared so
    // that a second call does nothing.
    if (F_OrdemPagamentoDetalheItem) F_OrdemPagamentoDetalheItem->Release();
    if (F_OrdemPagamentoDetalheMovimento) F_OrdemPagamentoDetalheMovimento->Release();
    F_OrdemPagamentoDetalheItem = nullptr;
    F_OrdemPagamentoDetalheMovimento = nullptr;
}

void TF_OrdemPagamentoDetalhe::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormShow(Sender);
    db::Query& c = Cabecalho();
    // Read again at each show because it depends on the company selected in the list. The flag
    // decides whether the movements tab and the account panel appear, whether item saves and
    // deletes touch settlements, and whether the container check runs.
    vAtivaControleFinanceiroNaOrdemPagamento = ControleFinanceiroOP(c.database(), lista_->EmpresaSelecionada());
    // A null id means no row to return to. Opening the items also fires their AfterOpen, which
    // works out the totals and locks the header if the order already has items.
    ReabreItens(rtl::Variant::null());
    pgItensOrdemPagamento->SetActivePage(tabItensVinculados);
    tabDespesasFinanceiras->SetTabVisible(vAtivaControleFinanceiroNaOrdemPagamento);
    // A mark left over from the previously shown record would make the first exit from the account
    // field run a lookup nobody asked for.
    PesquisarConta = false;
    // A missing setting counts as 0. Only the exact value 1 restricts the account searches to the
    // order's company.
    const rtl::Variant local = fw::RetornaConfiguracao(u"UTILIZA_EMPRESA_LOCAL"_s);
    nUtilizaEmpresaLocal = local.isNullOrEmpty() ? 0 : local.toInt();
    pnlContaCorrente->SetVisible(vAtivaControleFinanceiroNaOrdemPagamento);
    // Without financial control the movements query is not opened here, since its tab is hidden.
    if (vAtivaControleFinanceiroNaOrdemPagamento) ReabreMovimentos(rtl::Variant::null());
    LegendasTotais();
}

// Reloads the items of the current order and, when an id is given, goes back to that row.
// AfterOpen runs inside Open(), before the Locate, so the totals and the header lock are already
// up to date when the row is positioned.
void TF_OrdemPagamentoDetalhe::ReabreItens(const rtl::Variant& id)
{
    Q_OrdemPagamentoItem.Close();
    Q_OrdemPagamentoItem.ParamByName(u"ID_ORDEM_PAGAMENTO"_s).setValue(Cabecalho().FieldByName(u"ID_ORDEM_PAGAMENTO"_s).Value());
    Q_OrdemPagamentoItem.Open();
    if (!id.isNullOrEmpty()) Q_OrdemPagamentoItem.Locate(u"ID_ORDEM_PAGAMENTO_ITEM"_s, id);
}

// Reloads the order's movements and returns to the row with the given id, if there is one. Unlike
// ReabreItens it leaves the totals alone, so callers follow it with CalculaTotais when they may
// have changed.
void TF_OrdemPagamentoDetalhe::ReabreMovimentos(const rtl::Variant& id)
{
    Q_OrdemPagamentoMovimento.Close();
    Q_OrdemPagamentoMovimento.ParamByName(u"ID_ORDEM_PAGAMENTO"_s)
        .setValue(Cabecalho().FieldByName(u"ID_ORDEM_PAGAMENTO"_s).Value());
    Q_OrdemPagamentoMovimento.Open();
    if (!id.isNullOrEmpty()) Q_OrdemPagamentoMovimento.Locate(u"ID_ORDEM_PAGAMENTO_MOVIMENTO"_s, id);
}

void TF_OrdemPagamentoDetalhe::LegendasTotais()
{
    db::Query& c = Cabecalho();
    const QString contaCifra = c.FieldByName(u"CIFRA_MOEDA"_s).AsString().trimmed();
    const QString cifra = c.FieldByName(u"CIFRA"_s).AsString().trimmed();
    // The account's currency symbol wins over the order's, and with neither the captions stay
    // bare. With CIFRA_MOEDA "US$" and CIFRA "R$" the caption reads "Total Créditos (US$)"; if
    // CIFRA_MOEDA is blank it reads "Total Créditos (R$)". Both are trimmed first, so a field
    // holding only spaces counts as blank.
    const QString sufixo = !contaCifra.isEmpty() ? u" ("_s + contaCifra + u")"_s
                           : !cifra.isEmpty()    ? u" ("_s + cifra + u")"_s
                                                 : QString();
    lblCreditos->SetCaption(u"Total Créditos"_s + sufixo);
    lblDebitos->SetCaption(u"Total Débitos"_s + sufixo);
}

rtl::Currency TF_OrdemPagamentoDetalhe::TotalMovimentos(const QString& Tipo, const rtl::Variant& IdOrdemPagamento)
{
    // The ov:: prefix is needed: inside the class the bare name finds this member, which hides the
    // free function that takes the database.
    return ov::TotalMovimentos(Cabecalho().database(), Tipo, IdOrdemPagamento);
}

// Works out the header's linked total, movement totals and balance from the order's id. The fields
// are written only while the header is being edited; otherwise just the captions are refreshed.
// Callers that rely on a fresh VALOR_SALDO must therefore have the header in edit mode, which
// GravaCabecalho arranges.
void TF_OrdemPagamentoDetalhe::CalculaTotais()
{
    db::Query& c = Cabecalho();
    const rtl::Variant id = c.FieldByName(u"ID_ORDEM_PAGAMENTO"_s).Value();
    const rtl::Currency vinculado = TotalVinculadoItens(c.database(), id);
    if (editando(c)) {
        c.FieldByName(u"VALOR_VINCULADO"_s).setValue(vinculado.toDouble());
        c.FieldByName(u"TOTAL_MOVIMENTOS_CREDITOS"_s).setValue(TotalMovimentos(u"C"_s, id).toDouble());
        c.FieldByName(u"TOTAL_MOVIMENTOS_DEBITOS"_s).setValue(TotalMovimentos(u"D"_s, id).toDouble());
        // The subtraction is done in Currency and turned into a double only for storing, which
        // avoids binary rounding residue. An amount of 1000.00 with 350.25 linked gives 649.75.
        // Movements play no part in the balance.
        c.FieldByName(u"VALOR_SALDO"_s).setValue((Dinheiro(c.FieldByName(u"VALOR"_s).Value()) - vinculado).toDouble());
    }
    LegendasTotais();
}

// Locks the header fields while the order has at least one item. Each item was checked against the
// header's amount and currency when it was posted, so changing those afterwards would undo the
// checks. Removing the last item unlocks them the next time this runs.
void TF_OrdemPagamentoDetalhe::BloqueiaCabecalho()
{
    const bool trava = Q_OrdemPagamentoItem.Active() && !Q_OrdemPagamentoItem.IsEmpty();
    for (vcl::DBEdit* e : {edtNumero, edtBancoRecebedor, edtContaCorente, edtMoeda, edtValor}) {
        e->SetReadOnly(trava);
        e->SetColor(trava ? kClBtnFace : kClWindow);
    }
    edtData->SetReadOnly(trava);
    edtData->SetColor(trava ? kClBtnFace : kClWindow);
    // Disabling the buttons closes the keyboard route as well, because the F3 paths test the
    // button's Enabled state before they open a search.
    for (vcl::SpeedButton* bt : {btnBancoRecebedor, btnContaCorrente, btnMoeda}) bt->SetEnabled(!trava);
}

// ---- header fields

void TF_OrdemPagamentoDetalhe::btnBancoRecebedorClick(vcl::Component* Sender)
{
    // F3 calls this method directly, without a real click, so the test is what stops a bank search
    // on a locked header.
    if (!btnBancoRecebedor->Enabled()) return;
    if (edtBancoRecebedor->CanFocus()) edtBancoRecebedor->SetFocus();
    const rtl::Variant v =
        fw::F_PesquisaGlobal5->Open(SqlCambio(u"PesquisaBanco"_s).texto(), 1, 2, 1, fw::pgWordSearch, QString());
    // Nothing was chosen: leave before Edit(), so that a cancelled search does not put the header
    // into edit mode.
    if (v.isNullOrEmpty()) return;
    if (!editando(Cabecalho())) Cabecalho().Edit();
    Cabecalho().FieldByName(u"CODIGO_BANCO"_s).setValue(v);
    // Runs the same check as leaving the field, so a code picked from the search gets its bank
    // name in the same way as a typed one.
    edtBancoRecebedorExit(Sender);
}

void TF_OrdemPagamentoDetalhe::edtBancoRecebedorExit(vcl::Component*)
{
    db::Query& c = Cabecalho();
    const rtl::Variant codigo = c.FieldByName(u"CODIGO_BANCO"_s).Value();
    // An empty code is accepted here and leaves the field without any lookup or message.
    if (codigo.isNullOrEmpty()) return;
    const QString nome = NomeBanco(c.database(), codigo);
    if (nome.isEmpty()) {
        application()->MessageDlg(u"ATENÇÃO! Banco Recebedor não localizado. Por favor verifique!"_s, vcl::mtWarning,
                                  vcl::mbOK);
        // The old name is removed before the abort, so the screen does not show one bank's name
        // beside another code. Abort raises the silent EAbort exception, which ends the event
        // without a further error window.
        c.FieldByName(u"DESCRICAO_BANCO"_s).setValue(rtl::Variant::null());
        rtl::Abort();
    }
    c.FieldByName(u"DESCRICAO_BANCO"_s).setValue(nome);
}

void TF_OrdemPagamentoDetalhe::edtBancoRecebedorKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3) btnBancoRecebedorClick(Sender);
}

void TF_OrdemPagamentoDetalhe::btnMoedaClick(vcl::Component* Sender)
{
    // Same guard as in the bank search: a header locked by its items must not get another
    // currency.
    if (!btnMoeda->Enabled()) return;
    if (edtMoeda->CanFocus()) edtMoeda->SetFocus();
    const rtl::Variant v =
        fw::F_PesquisaGlobal5->Open(SqlCambio(u"PesquisaMoeda"_s).texto(), 1, 2, 1, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    if (!editando(Cabecalho())) Cabecalho().Edit();
    Cabecalho().FieldByName(u"CODIGO_INDICE"_s).setValue(v);
    edtMoedaExit(Sender);
}

void TF_OrdemPagamentoDetalhe::edtMoedaExit(vcl::Component*)
{
    db::Query& c = Cabecalho();
    const rtl::Variant codigo = c.FieldByName(u"CODIGO_INDICE"_s).Value();
    if (codigo.isNullOrEmpty()) return;
    // The description is built in the database from symbol and name, for example "US$ - DOLAR".
    // PreencheConta uses the same expression for the account's currency, so both read alike.
    const rtl::Variant descricao = fw::BuscaValorCampo(u"ZORPA_FIN.INDICE"_s, u"CIFRA || ' - ' || DESCRICAO"_s,
                                                       u"CODIGO_INDICE"_s, QString(), codigo);
    if (descricao.isNullOrEmpty()) {
        application()->MessageDlg(u"ATENÇÃO! Moeda não localizada. Por favor verifique!"_s, vcl::mtWarning, vcl::mbOK);
        c.FieldByName(u"DESCRICAO_INDICE"_s).setValue(rtl::Variant::null());
        rtl::Abort();
    }
    c.FieldByName(u"DESCRICAO_INDICE"_s).setValue(descricao);
}

void TF_OrdemPagamentoDetalhe::edtValorExit(vcl::Component*)
{
    // The balance depends on the amount just typed. Since VALOR is locked once items exist, this
    // mostly serves an order with nothing linked yet, where the balance equals the amount.
    CalculaTotais();
}

// ---- current account

void TF_OrdemPagamentoDetalhe::edtContaCorenteChange(vcl::Component*)
{
    // Only what the user types: loading a record changes nothing.
    if (!editando(Cabecalho()) || !edtContaCorente->hasFocus() || !edtContaCorente->isModified()) return;
    // The account lookups filter by the bank code, so a number without a bank cannot be resolved.
    // The abort comes before the flag is set, and leaving the field then triggers no lookup.
    if (edtBancoRecebedor->Text().trimmed().isEmpty()) {
        application()->MessageDlg(
            u"Atenção! É obrigatório informar o Banco Recebedor para informar a Conta Corrente. Por favor verifique"_s,
            vcl::mtError, vcl::mbOK);
        if (edtBancoRecebedor->CanFocus()) edtBancoRecebedor->SetFocus();
        rtl::Abort();
    }
    // Only a mark; edtContaCorenteExit consumes it and does the search.
    PesquisarConta = true;
}

void TF_OrdemPagamentoDetalhe::LimpaContaCorrente()
{
    db::Query& c = Cabecalho();
    for (const char* f : {"SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "NOME_CONTA_CORRENTE"})
        c.FieldByName(QString::fromLatin1(f)).setValue(rtl::Variant::null());
}

// Loads the account by its sequential key and copies its number, name and currency into the
// header. The header must already be in edit mode. When no account is found the key is set to
// null, and the other fields take whatever the empty result holds, which overwrites a typed
// number.
void TF_OrdemPagamentoDetalhe::PreencheConta(const rtl::Variant& sequencial)
{
    db::Query& c = Cabecalho();
    const ContaCorrente conta = ContaPorSequencial(c.database(), sequencial);
    c.FieldByName(u"SEQUENCIAL_CONTA_CORRENTE"_s).setValue(conta.achou ? conta.sequencial : rtl::Variant::null());
    c.FieldByName(u"NUMERO_CONTA"_s).setValue(conta.numero);
    c.FieldByName(u"NOME_CONTA_CORRENTE"_s).setValue(conta.nome);
    c.FieldByName(u"CODIGO_INDICE_CONTA"_s).setValue(conta.codigoIndice);
    c.FieldByName(u"DESCRICAO_INDICE_CONTA"_s)
        .setValue(conta.codigoIndice.isNullOrEmpty()
                      ? rtl::Variant::null()
                      : fw::BuscaValorCampo(u"ZORPA_FIN.INDICE"_s, u"CIFRA || ' - ' || DESCRICAO"_s, u"CODIGO_INDICE"_s,
                                            QString(), conta.codigoIndice));
}

// Resolves the typed account number. With no match or one match it fills the header directly; with
// two or more it asks the user to pick one. It does nothing unless edtContaCorenteChange has
// marked a typed change, so merely tabbing through the field runs no query.
void TF_OrdemPagamentoDetalhe::edtContaCorenteExit(vcl::Component*)
{
    if (!PesquisarConta) return;
    // Cleared before the work starts, so a failure or an early return below does not cause the
    // same lookup again at the next exit.
    PesquisarConta = false;
    db::Query& c = Cabecalho();
    if (!editando(c)) c.Edit();
    const QString numero = c.FieldByName(u"NUMERO_CONTA"_s).AsString().trimmed();
    // Erasing the number means the order has no account, so the key, name and currency that
    // belonged to it go too.
    if (numero.isEmpty()) {
        for (const char* f : {"SEQUENCIAL_CONTA_CORRENTE", "NOME_CONTA_CORRENTE", "CODIGO_INDICE_CONTA", "DESCRICAO_INDICE_CONTA"})
            c.FieldByName(QString::fromLatin1(f)).setValue(rtl::Variant::null());
        return;
    }
    try {
        bool ok = false;
        // The number must be wholly numeric: "12345" passes, while "123-4" fails and goes through
        // the exception to the last handler below, which clears the account. The count receives
        // the text, the single lookup the numeric value.
        const double valor = numero.toDouble(&ok);
        if (!ok) throw rtl::Exception(u"'%1' não é um número válido."_s.arg(numero));
        const int quantidade = ContaContasCorrentes(c.database(), c.FieldByName(u"CODIGO_BANCO"_s).Value(), numero,
                                                    nUtilizaEmpresaLocal == 1, c.FieldByName(u"CODIGO_EMPRESA"_s).Value());
        // Covers both 0 and 1 matches. With 1, PreencheConta fills in the account; with 0, achou
        // is false and it receives null, which empties the account fields.
        if (quantidade < 2) {
            const ContaCorrente conta = ContaPorNumero(c.database(), valor, c.FieldByName(u"CODIGO_BANCO"_s).Value(),
                                                       nUtilizaEmpresaLocal == 1, c.FieldByName(u"CODIGO_EMPRESA"_s).Value());
            PreencheConta(conta.achou ? conta.sequencial : rtl::Variant::null());
            // PreencheConta has just overwritten the number field, so an unknown number is put
            // back for the user to see and correct.
            if (!conta.achou) c.FieldByName(u"NUMERO_CONTA"_s).setValue(numero);
            return;
        }
        application()->MessageDlg(u"Existem várias contas correntes com o número informado..\r Informe a conta corrente "
                                  "desejada na pesquisa a seguir!"_s,
                                  vcl::mtWarning, vcl::mbOK);
        const rtl::Variant escolhida = SelecionaContaCorrente(5);
        // Closing the search without a choice leaves the number ambiguous, so everything about the
        // account is cleared, including the number typed.
        if (escolhida.isNullOrEmpty()) {
            for (const char* f : {"SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "NOME_CONTA_CORRENTE", "CODIGO_INDICE_CONTA",
                                  "DESCRICAO_INDICE_CONTA"})
                c.FieldByName(QString::fromLatin1(f)).setValue(rtl::Variant::null());
            return;
        }
        PreencheConta(escolhida);
    } catch (const rtl::EAbort&) {
        // An abort has its own handler so that it passes through unchanged and the account fields
        // are not cleared for it.
        throw;
    } catch (const std::exception&) {
        LimpaContaCorrente();
    }
}

void TF_OrdemPagamentoDetalhe::edtContaCorenteKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3 && btnContaCorrente->Enabled()) btnContaCorrenteClick(Sender);
}

void TF_OrdemPagamentoDetalhe::btnContaCorrenteClick(vcl::Component*)
{
    if (edtContaCorente->CanFocus()) edtContaCorente->SetFocus();
    const rtl::Variant escolhida = SelecionaContaCorrente(5);
    if (escolhida.isNullOrEmpty()) return;
    if (!editando(Cabecalho())) Cabecalho().Edit();
    PreencheConta(escolhida);
    // The account is already settled by its key. If typing had left the mark set, the next exit
    // would search again by number and, with several matches, ask the user to choose once more.
    PesquisarConta = false;
}

// Borrows the shared search form, replacing its SQL and parameters on each call. Both callers hand
// the result to PreencheConta as the account's key, so ResultField has to point at that column of
// the query.
rtl::Variant TF_OrdemPagamentoDetalhe::SelecionaContaCorrente(int ResultField)
{
    fw::TF_PesquisaGlobal* p = fw::F_PesquisaGlobal;
    const bool local = nUtilizaEmpresaLocal == 1;
    p->Query.Close();
    p->Query.SQL().Clear();
    for (const QString& l : PesquisaContaCorrente(local)) p->Query.SQL().Add(l);
    p->ResultField = ResultField;
    p->WordSearch = true;
    p->Query.ParamByName(u"CODIGO_BANCO"_s).setValue(Cabecalho().FieldByName(u"CODIGO_BANCO"_s).Value());
    // This parameter is set only in local mode, matching the flag given to PesquisaContaCorrente
    // when it builds the SQL.
    if (local) p->Query.ParamByName(u"CODIGO_EMPRESA"_s).setValue(Cabecalho().FieldByName(u"CODIGO_EMPRESA"_s).Value());
    return p->Open();
}

// ---- items

void TF_OrdemPagamentoDetalhe::GravaCabecalho()
{
    db::Query& c = Cabecalho();
    if (editando(c)) Grava();
    c.Edit();
}

// Adds a linked item: save the header, refresh the balance, refuse when nothing is left to link,
// then open the item editor. The clean-up object below brings the screen up to date on every way
// out.
void TF_OrdemPagamentoDetalhe::B_AdicionaClick(vcl::Component*)
{
    if (!B_Adiciona->Enabled()) return;
    // Stays null until the item editor returns, so after a refusal or an abort the list is
    // reopened without looking for a row.
    rtl::Variant id;
    // Its destructor runs on the early return, after an abort and while another error is passing
    // through. It holds a reference to id, so it sees the value set later, and it is declared
    // after id so that it is destroyed first. Exceptions are caught inside because one escaping a
    // destructor would end the program.
    struct Depois {
        TF_OrdemPagamentoDetalhe* d;
        rtl::Variant& id;
        ~Depois()
        {
            try {
                d->ReabreItens(id);
                d->CalculaTotais();
                d->BloqueiaCabecalho();
            } catch (...) {
            }
        }
    } depois{this, id};
    // A check has shown its own message; any other error reaches the error window.
    try {
        GravaCabecalho();
        // Recomputed just before the test so that the decision rests on the current linked total,
        // not on the balance held since the record was loaded.
        CalculaTotais();
        if (!Positivo(Cabecalho().FieldByName(u"VALOR_SALDO"_s).Value())) {
            application()->MessageDlg(u"Operação não permitida! Não existe Saldo a Vincular. Por favor verifique!"_s,
                                      vcl::mtError, vcl::mbOK);
            return;
        }
        F_OrdemPagamentoDetalheItem->NovoRegistro(Q_OrdemPagamentoItem);
        id = Q_OrdemPagamentoItem.FieldByName(u"ID_ORDEM_PAGAMENTO_ITEM"_s).Value();
    } catch (const rtl::EAbort&) {
    }
}

void TF_OrdemPagamentoDetalhe::B_AlteraClick(vcl::Component*)
{
    if (!B_Altera->Enabled() || !Q_OrdemPagamentoItem.Active() || Q_OrdemPagamentoItem.IsEmpty()) return;
    // Taken before the editor opens and the list is reloaded, so the user returns to the same item
    // whether the change was saved or abandoned.
    rtl::Variant id = Q_OrdemPagamentoItem.FieldByName(u"ID_ORDEM_PAGAMENTO_ITEM"_s).Value();
    struct Depois {
        TF_OrdemPagamentoDetalhe* d;
        rtl::Variant& id;
        ~Depois()
        {
            try {
                d->ReabreItens(id);
                d->CalculaTotais();
                d->BloqueiaCabecalho();
            } catch (...) {
            }
        }
    } depois{this, id};
    try {
        GravaCabecalho();
        F_OrdemPagamentoDetalheItem->AlteraRegistro(Q_OrdemPagamentoItem);
    } catch (const rtl::EAbort&) {
    }
}

// Deletes the current item through the item editor, which sets off
// Q_OrdemPagamentoItemBeforeDelete. The totals and the lock are refreshed afterwards in either
// case, so deleting the last item makes the header editable again.
void TF_OrdemPagamentoDetalhe::B_ExcluiClick(vcl::Component*)
{
    if (!Q_OrdemPagamentoItem.Active() || Q_OrdemPagamentoItem.IsEmpty()) return;
    try {
        GravaCabecalho();
        F_OrdemPagamentoDetalheItem->ExcluiRegistro(Q_OrdemPagamentoItem, true, 0);
    } catch (...) {
        application()->MessageDlg(u"Erro ao excluir o Item Vinculado."_s, vcl::mtError, vcl::mbOK);
    }
    CalculaTotais();
    BloqueiaCabecalho();
}

void TF_OrdemPagamentoDetalhe::cxGridItemDBTVCellDblClick(vcl::Component* Sender)
{
    B_AlteraClick(Sender);
}

void TF_OrdemPagamentoDetalhe::Q_OrdemPagamentoItemAfterOpen(db::DataSet& DataSet)
{
    DataSet.FieldByName(u"VALOR_VINCULADO"_s).setDisplayFormat(u"##,###,##0.00"_s);
    CalculaTotais();
    BloqueiaCabecalho();
}

// Prepares a new item with its own key, the order's key and the whole remaining balance as the
// proposed amount. With 1000.00 on the order and 350.00 linked it proposes 650.00.
void TF_OrdemPagamentoDetalhe::Q_OrdemPagamentoItemAfterInsert(db::DataSet& DataSet)
{
    // Must come first, because VALOR_SALDO is read from the header a few lines below.
    CalculaTotais();
    db::Query& c = Cabecalho();
    DataSet.FieldByName(u"ID_ORDEM_PAGAMENTO_ITEM"_s).setValue(fw::ProximoSequencial(u"ZORPA_FIN.SQ_ORDEM_PAGAMENTO_ITEM"_s));
    DataSet.FieldByName(u"ID_ORDEM_PAGAMENTO"_s).setValue(c.FieldByName(u"ID_ORDEM_PAGAMENTO"_s).Value());
    DataSet.FieldByName(u"VALOR_VINCULADO"_s).setValue(c.FieldByName(u"VALOR_SALDO"_s).Value());
    DataSet.FieldByName(u"TIPO"_s).setValue(u"A"_s);
}

// Applies the item's rules in order before it is posted. Each refusal shows a message and aborts,
// so later steps can rely on the earlier ones: the sales order lookup, for instance, runs only
// with a key that is neither null nor zero.
void TF_OrdemPagamentoDetalhe::Q_OrdemPagamentoItemBeforePost(db::DataSet& DataSet)
{
    db::Query& c = Cabecalho();
    db::Database& base = c.database();
    auto recusa = [&](const QString& texto, vcl::TMsgDlgType tipo) {
        application()->MessageDlg(texto, tipo, vcl::mbOK);
        rtl::Abort();
    };
    // 1. The linked total against the amount, both in cents: the other items as
    // stored, read inside the item's save with the order's row locked.
    rtl::Variant anterior = rtl::Variant(0.0);
    if (DataSet.State() == db::DataSetState::Edit) {
        const rtl::Variant v = DataSet.FieldByName(u"VALOR_VINCULADO"_s).OldValue();
        if (!v.isNullOrEmpty()) anterior = v;
    }
    const rtl::Variant novo = DataSet.FieldByName(u"VALOR_VINCULADO"_s).Value();
    const rtl::Currency outros = VinculadoOutrosItens(base, c.FieldByName(u"ID_ORDEM_PAGAMENTO"_s).Value(),
                                                      DataSet.FieldByName(u"ID_ORDEM_PAGAMENTO_ITEM"_s).Value());
    // The last argument is 0 because "outros" already leaves this item out, so there is no earlier
    // value to take off. On an order of 1000.00 with 700.00 in other items, 300.00 is accepted and
    // 300.01 refused.
    if (TotalVinculadoExcede(c.FieldByName(u"VALOR"_s).Value(), rtl::Variant(outros.toDouble()), novo, rtl::Variant(0.0)))
        recusa(u"Operação não permitida! A Soma Total dos valores vinculados não poderá ser maior que o Valor da Ordem "
               "de Pagamento. Por favor verifique"_s,
               vcl::mtError);
    // Stored in cents, halves away from zero (the check above compared it so).
    DataSet.FieldByName(u"VALOR_VINCULADO"_s).setValue(Dinheiro(novo).toDouble());
    // 2.
    DataSet.FieldByName(u"TOTAL_VALOR_VINCULADO"_s)
        .setValue((Dinheiro(DataSet.FieldByName(u"TOTAL_VALOR_VINCULADO"_s).Value()) + Dinheiro(novo) - Dinheiro(anterior))
                      .toDouble());
    // 3.
    const rtl::Variant ordem = DataSet.FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    if (ordem.isNullOrEmpty() || ordem.toDouble() == 0)
        recusa(u"Operação não permitida! É obrigatório informar a Ordem de Venda. Por favor verifique"_s, vcl::mtError);
    // 4. and 5.
    const OrdemVendaPagamento ov = BuscaOrdemVendaPagamento(base, ordem, lista_->EmpresaSelecionada());
    if (!ov.achou) recusa(u"ATENÇÃO! Ordem de Venda não localizada. Por favor verifique!"_s, vcl::mtWarning);
    // An item is accepted only in the order's own currency, because the amounts are added and
    // compared without any conversion.
    if (ov.codigoMoeda.toDouble() != c.FieldByName(u"CODIGO_INDICE"_s).AsFloat())
        recusa(MensagemMoedasDiferentes(c.FieldByName(u"DESCRICAO_INDICE"_s).AsString(), ov.descricaoIndice), vcl::mtWarning);
    // 6.
    const rtl::Variant invoice = DataSet.FieldByName(u"ID_INVOICE"_s).Value();
    // The invoice is optional: null and 0 both mean none. When one is given, it must belong to
    // this same sales order.
    if (!invoice.isNullOrEmpty() && invoice.toDouble() != 0 && NumeroInvoice(base, invoice, ordem).isNullOrEmpty())
        recusa(u"ATENÇÃO! Invoice não localizado para esta ordem de venda. Por favor verifique!"_s, vcl::mtWarning);
    // 7.
    if (vAtivaControleFinanceiroNaOrdemPagamento && DataSet.FieldByName(u"TIPO"_s).AsString() == QLatin1String("S") &&
        ContainersFaturados(base, ordem, invoice) == 0)
        recusa(u"Não é possível gravar porque a Ordem de Venda e Invoice informados não possuem container faturado!"_s,
               vcl::mtWarning);
}

void TF_OrdemPagamentoDetalhe::Q_OrdemPagamentoItemAfterPost(db::DataSet&)
{
    // The settlement follows inside the item's save (GeraLiquidacaoTitulos, from the
    // item editor's commit hook), so that a refused settlement leaves no item.
    CalculaTotais();
}

// Creates the settlement for the item just saved, and does nothing without financial control. It
// reads the current row of the items query and the header, so it must run before that query is
// closed or moved to another row.
void TF_OrdemPagamentoDetalhe::GeraLiquidacaoTitulos()
{
    if (!vAtivaControleFinanceiroNaOrdemPagamento) return;
    db::Query& i = Q_OrdemPagamentoItem;
    db::Query& c = Cabecalho();
    // No COMMIT of its own: the item's save commits or rolls back with it.
    db::BindList binds{{u"id_ordem_pagamento_item"_s, i.FieldByName(u"ID_ORDEM_PAGAMENTO_ITEM"_s).Value()},
         {u"id_ordem_pagamento"_s, i.FieldByName(u"ID_ORDEM_PAGAMENTO"_s).Value()},
         {u"id_ordem_venda"_s, i.FieldByName(u"ID_ORDEM_VENDA"_s).Value()},
         {u"id_invoice"_s, i.FieldByName(u"ID_INVOICE"_s).Value()},
         {u"codigo_empresa"_s, c.FieldByName(u"CODIGO_EMPRESA"_s).Value()},
         {u"data_liquidacao"_s, rtl::Variant::fromDate(c.FieldByName(u"DATA"_s).AsFloat())},
         {u"valor_liquidacao"_s, i.FieldByName(u"VALOR_VINCULADO"_s).Value()}};
    // Runs on the items query's own connection, which keeps the settlement in the same transaction
    // as the item.
    i.database().connection().execute(SqlCambio(u"GeraLiquidacao"_s).texto(), binds);
}

// Guards an item's removal and then deletes its settlements. The order matters: a refusal aborts
// before any settlement has been touched.
void TF_OrdemPagamentoDetalhe::Q_OrdemPagamentoItemBeforeDelete(db::DataSet& DataSet)
{
    db::Database& base = Cabecalho().database();
    const rtl::Variant ordem = DataSet.FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    // The production check concerns only sales orders for which ValidaPrePagamento returns 1; for
    // others the deletion goes straight to the settlement step.
    if (ValidaPrePagamento(base, ordem) == 1) {
        // Closed before the parameters change so that Open() runs the query for this item and not
        // for the one checked before.
        Q_ValidaOrdemVenda.Close();
        Q_ValidaOrdemVenda.ParamByName(u"id_ordem_venda"_s).setValue(ordem);
        Q_ValidaOrdemVenda.ParamByName(u"id_invoice"_s).setValue(DataSet.FieldByName(u"ID_INVOICE"_s).Value());
        Q_ValidaOrdemVenda.Open();
        if (Q_ValidaOrdemVenda.FieldByName(u"QUANTIDADE"_s).AsInteger() > 0) {
            application()->MessageDlg(u"Operação não permitida! Ordem de venda já possui uma produção realizada. Por favor "
                                      "verifique"_s,
                                      vcl::mtError, vcl::mbOK);
            rtl::Abort();
        }
    }
    // Inside the delete's transaction: a delete that fails keeps the settlements.
    if (vAtivaControleFinanceiroNaOrdemPagamento)
    {
        db::BindList binds{{u"id_ordem_pagamento_item"_s, DataSet.FieldByName(u"ID_ORDEM_PAGAMENTO_ITEM"_s).Value()}};
        base.connection().execute(SqlCambio(u"ExcluiLiquidacao"_s).texto(), binds);
    }
}

// ---- movements

void TF_OrdemPagamentoDetalhe::B_Adiciona_DespesaClick(vcl::Component*)
{
    if (!B_Adiciona_Despesa->Enabled()) return;
    rtl::Variant id;
    try {
        GravaCabecalho();
        F_OrdemPagamentoDetalheMovimento->NovoRegistro(Q_OrdemPagamentoMovimento);
        id = Q_OrdemPagamentoMovimento.FieldByName(u"ID_ORDEM_PAGAMENTO_MOVIMENTO"_s).Value();
    } catch (const rtl::EAbort&) {
    } catch (...) {
        ReabreMovimentos(id);
        CalculaTotais();
        throw;
    }
    ReabreMovimentos(id);
    CalculaTotais();
}

void TF_OrdemPagamentoDetalhe::B_Altera_DespesaClick(vcl::Component*)
{
    if (!B_Altera_Despesa->Enabled() || !Q_OrdemPagamentoMovimento.Active() || Q_OrdemPagamentoMovimento.IsEmpty()) return;
    // Copied before the editor runs, because the reload closes the query and loses its position.
    const rtl::Variant id = Q_OrdemPagamentoMovimento.FieldByName(u"ID_ORDEM_PAGAMENTO_MOVIMENTO"_s).Value();
    try {
        GravaCabecalho();
        F_OrdemPagamentoDetalheMovimento->AlteraRegistro(Q_OrdemPagamentoMovimento);
    } catch (const rtl::EAbort&) {
    } catch (...) {
        ReabreMovimentos(id);
        CalculaTotais();
        throw;
    }
    ReabreMovimentos(id);
    CalculaTotais();
}

// Deletes the current movement through its editor. The totals are refreshed even after a failure,
// so the credit and debit boxes follow what TotalMovimentos returns.
void TF_OrdemPagamentoDetalhe::B_Exclui_DespesaClick(vcl::Component*)
{
    if (!Q_OrdemPagamentoMovimento.Active() || Q_OrdemPagamentoMovimento.IsEmpty()) return;
    try {
        GravaCabecalho();
        F_OrdemPagamentoDetalheMovimento->ExcluiRegistro(Q_OrdemPagamentoMovimento, true, 0);
    } catch (...) {
        application()->MessageDlg(u"Erro ao excluir a Despesa Financeira."_s, vcl::mtError, vcl::mbOK);
    }
    CalculaTotais();
}

void TF_OrdemPagamentoDetalhe::view_OrdemPagamentoMovimentoCellDblClick(vcl::Component* Sender)
{
    B_Altera_DespesaClick(Sender);
}

void TF_OrdemPagamentoDetalhe::Q_OrdemPagamentoMovimentoAfterOpen(db::DataSet& DataSet)
{
    DataSet.FieldByName(u"VALOR"_s).setDisplayFormat(u"##,###,##0.00"_s);
}

// Prepares a new movement with its own key, the order's key and date, and the order's current
// balance as the proposed amount. The balance is taken as the header holds it and is not
// recomputed here.
void TF_OrdemPagamentoDetalhe::Q_OrdemPagamentoMovimentoAfterInsert(db::DataSet& DataSet)
{
    db::Query& c = Cabecalho();
    DataSet.FieldByName(u"ID_ORDEM_PAGAMENTO_MOVIMENTO"_s)
        .setValue(fw::ProximoSequencial(u"ZORPA_FIN.SQ_ORDEM_PAGAMENTO_MOVIMENTO"_s));
    DataSet.FieldByName(u"ID_ORDEM_PAGAMENTO"_s).setValue(c.FieldByName(u"ID_ORDEM_PAGAMENTO"_s).Value());
    DataSet.FieldByName(u"DATA"_s).setValue(c.FieldByName(u"DATA"_s).Value());
    DataSet.FieldByName(u"VALOR"_s).setValue(c.FieldByName(u"VALOR_SALDO"_s).Value());
    DataSet.FieldByName(u"TIPO"_s).setValue(u"M"_s);
}

// Checks a movement before it is posted: a sales order is required, the amount is rounded to money
// precision, and the currency must equal the order's.
void TF_OrdemPagamentoDetalhe::Q_OrdemPagamentoMovimentoBeforePost(db::DataSet& DataSet)
{
    db::Query& c = Cabecalho();
    const rtl::Variant ordem = DataSet.FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    if (ordem.isNullOrEmpty() || ordem.toDouble() == 0) {
        application()->MessageDlg(u"Operação não permitida! É obrigatório informar a Ordem de Venda. Por favor verifique"_s,
                                  vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    // An empty amount is left empty and not turned into a stored 0.
    if (!DataSet.FieldByName(u"VALOR"_s).Value().isNullOrEmpty())
        DataSet.FieldByName(u"VALOR"_s).setValue(Dinheiro(DataSet.FieldByName(u"VALOR"_s).Value()).toDouble());
    const rtl::Variant moeda = DataSet.FieldByName(u"CODIGO_MOEDA"_s).Value();
    // A movement without a currency counts as 0, so it is refused whenever the order has a
    // currency code other than 0.
    if ((moeda.isNullOrEmpty() ? 0.0 : moeda.toDouble()) != c.FieldByName(u"CODIGO_INDICE"_s).AsFloat()) {
        application()->MessageDlg(u"Atenção! A moeda informada na Ordem de Venda "_s + moeda.toString() + u" - "_s +
                                      DataSet.FieldByName(u"DESCRICAO_MOEDA"_s).AsString() +
                                      u" precisa ser a mesma da Ordem de Pagamento "_s +
                                      c.FieldByName(u"CODIGO_INDICE"_s).AsString() + u" - "_s +
                                      c.FieldByName(u"DESCRICAO_INDICE"_s).AsString(),
                                  vcl::mtError, vcl::mbOK);
        // The focus is moved before the abort, since nothing after Abort() runs.
        fw::FocaControle(edtMoeda);
        rtl::Abort();
    }
}

}  // namespace ov
