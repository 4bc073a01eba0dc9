// The two small editors of a payment order: a linked item (export order,
// invoice, amount, class, and the exchange contracts already tied to it) and
// a financial movement (bank history, date, amount, order, invoice, ledger
// account of the head office).

#include "trade/exportorder/U_OrdemPagamento.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/TitulosGrade.h"
#include "trade/exportorder/regras/CambioPagamentoRegras.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {
// White marks a field that takes input and grey one that is locked. kClMenu has the same value as
// kClBtnFace, so the locked date of a movement looks like the locked fields of an item.
const QColor kClBtnFace(0xF0, 0xF0, 0xF0);
const QColor kClWindow(Qt::white);
const QColor kClMenu(0xF0, 0xF0, 0xF0);

// True only while the record is being changed or inserted. The search buttons call Edit() when
// this is false, because they write the chosen value into the record themselves.
bool editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

// Turns a key into integer text for splicing into SQL. Null or empty gives "0", and a fraction is
// cut off, not rounded, so 12.9 gives "12".
QString numeroTexto(const rtl::Variant& v)
{
    return QString::number(qint64(v.isNullOrEmpty() ? 0 : v.toDouble()));
}

// The export orders of the payment order's currency and of the list's company or its branches.
rtl::Variant pesquisaOrdemVenda(TF_OrdemPagamentoDetalhe* editor)
{
    // The search window receives finished SQL text, so both filters go in by text replacement and
    // not as parameters. That is acceptable here because each inserted value is formatted from a
    // number. Callers treat an empty result as no choice made and leave the record alone.
    QString sql = SqlCambio(u"PesquisaOrdemVenda"_s).texto();
    sql.replace(u"%MOEDA%"_s, numeroTexto(editor->Cabecalho().FieldByName(u"CODIGO_INDICE"_s).Value()));
    sql.replace(u"%EMPRESA%"_s, QString::number(editor->Lista()->EmpresaSelecionada()));
    return fw::F_PesquisaGlobal5->Open(sql, 1, 2, 1, fw::pgWordSearch, QString());
}

rtl::Variant pesquisaInvoice(const rtl::Variant& ordem)
{
    // The list is narrowed to the invoices of one order. An empty order would be searched as order
    // 0, so both callers refuse an empty order before they get here.
    QString sql = SqlCambio(u"PesquisaInvoiceOrdem"_s).texto();
    sql.replace(u"%ORDEM%"_s, numeroTexto(ordem));
    return fw::F_PesquisaGlobal5->Open(sql, 1, 2, 1, fw::pgWordSearch, QString());
}
}  // namespace

// ---------------------------------------------------------------- item

TF_OrdemPagamentoDetalheItem::TF_OrdemPagamentoDetalheItem(vcl::Component* owner, TF_OrdemPagamentoDetalhe* editor)
    : fw::TF_DetailGrid5(owner, u"F_OrdemPagamentoDetalheItem"_s),
      Q_ContratoCambioVinculados(fw::Sessao(), u"Data_Base"_s),
      editor_(editor)
{
    using T = TF_OrdemPagamentoDetalheItem;
    // The window keeps no copy of the item. Its inputs are bound to the editor's own item data
    // source, so what the user types and what the handlers write land on the same record. Only the
    // contracts query belongs to this window.
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes dos Itens Vinculados"_s).onCreate(&T::FormCreate).onShow(&T::FormShow);
    resize(760, 420);
    // The query is just described here. FormShow gives it the item's key and opens it, and each
    // opening runs the after-open handler that formats the amount.
    b.query(VCL_M(Q_ContratoCambioVinculados)).sql(SqlCambio(u"Q_ContratoCambioVinculados"_s).linhas)
        .afterOpen(&T::Q_ContratoCambioVinculadosAfterOpen);
    b.source(VCL_M(DS_ContratoCambioVinculados), Q_ContratoCambioVinculados);

    db::DataSource& item = editor->DS_OrdemPagamentoItem;
    b.add(VCL_M(pnlItem), this).in(ClientLayout());
    auto* g = new QGridLayout(pnlItem);
    b.add(VCL_M(lblOrdemVenda), pnlItem).caption(u"Ordem de Venda"_s).at(g, 0, 0);
    // Two events share the work on this field: onChange drops the invoice while the user types
    // another order, and onExit checks the finished code and fetches its description.
    b.add(VCL_M(edtOrdemVenda), pnlItem).field(item, u"ID_ORDEM_VENDA"_s).at(g, 0, 1).onChange(&T::edtOrdemVendaChange)
        .onExit(&T::edtOrdemVendaExit).onKeyDown(&T::edtOrdemVendaKeyDown);
    b.add(VCL_M(btnOrdemVenda), pnlItem).caption(u"..."_s).at(g, 0, 2).onClick(&T::btnOrdemVendaClick);
    b.add(VCL_M(txtOrdemVenda), pnlItem).field(item, u"DESCRICAO_ORDEM_VENDA"_s).at(g, 0, 3);
    b.add(VCL_M(lblInvoice), pnlItem).caption(u"Invoice"_s).at(g, 1, 0);
    b.add(VCL_M(edtInvoice), pnlItem).field(item, u"ID_INVOICE"_s).at(g, 1, 1).onExit(&T::edtInvoiceExit)
        .onKeyDown(&T::edtInvoiceKeyDown);
    b.add(VCL_M(btnInvoice), pnlItem).caption(u"..."_s).at(g, 1, 2).onClick(&T::btnInvoiceClick);
    b.add(VCL_M(txtInvoice), pnlItem).field(item, u"NUMERO_INVOICE"_s).at(g, 1, 3);
    b.add(VCL_M(lblValorVinculado), pnlItem).caption(u"Valor Vinculado"_s).at(g, 2, 0);
    b.add(VCL_M(edtValorVinculado), pnlItem).field(item, u"VALOR_VINCULADO"_s).at(g, 2, 1);
    // Captions and stored values are matched by position: Adiantamento is saved in TIPO as "A" and
    // Saldo as "S". Reordering one list without the other would swap the classes of the items.
    b.add(VCL_M(rgClasse), pnlItem).caption(u"Classe"_s).field(item, u"TIPO"_s)
        .items({u"Adiantamento"_s, u"Saldo"_s}).at(g, 3, 0, 1, 4).values({u"A"_s, u"S"_s}).columns(2);
    b.add(VCL_M(gbContratos), this).caption(u"Contratos de Câmbio Vinculados"_s).in(ClientLayout(), 1);
    auto* contratos = new QVBoxLayout(gbContratos);
    b.add(VCL_M(grdContratos), gbContratos, vcl::GridKind::TableView).source(DS_ContratoCambioVinculados).readOnly()
        .in(contratos, 1);
    // The two texts are decoded differently below. Field names are plain ASCII, while titles carry
    // accents and must be read as UTF-8; read as Latin-1, "Câmbio" would come out garbled.
    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    static const Coluna colunas[] = {{"DATA_CONTRATO", "Data"}, {"CODIGO_BANCO", "Banco"}, {"DESCRICAO_BANCO", "Nome"},
                                     {"NUMERO_CONTRATO", "Contrato Câmbio"}, {"DESCRICAO_OPERACAO", "Operação"},
                                     {"VALOR_VINCULADO", "Valor"}, {"OBSERVACAO", "Observação"}};
    for (const Coluna& c : colunas) {
        vcl::GridColumn* col = b.column(grdContratos, QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
        // The QByteArray makes this a comparison of contents; two bare char pointers would be
        // compared by address. The amount column alone gets a total, which is what the footer
        // switched on below is for.
        if (QByteArray(c.campo) == "VALOR_VINCULADO") col->SetSummary(vcl::SummaryKind::Sum, u"##,###,##0.00"_s);
    }
    grdContratos->SetFooterVisible(true);
    AjustaLarguraTitulos(*grdContratos);
}

void TF_OrdemPagamentoDetalheItem::FormCreate(vcl::Component* Sender)
{
    // The base class sets itself up first, then this window adds its first tab field and its
    // commit hook.
    fw::TF_DetailGrid5::FormCreate(Sender);
    FirstTabField = edtOrdemVenda;
    vcl::FormBuilder b(this);
    // Hooks the settlement to the commit event of the detail window, so it follows the saving of
    // the item and needs no call from the handlers here.
    b.on(OnCommit, &TF_OrdemPagamentoDetalheItem::LiquidaNaGravacao);
}

// Under financial control the item's settlement belongs to its save.
void TF_OrdemPagamentoDetalheItem::LiquidaNaGravacao(bool exclusao)
{
    // A commit that removes the item arrives with exclusao true and generates nothing. For other
    // commits the work is handed to the editor, which owns the payment order.
    if (!exclusao) editor_->GeraLiquidacaoTitulos();
}

// Single switch for the whole item: the three edits, the class and both search buttons change
// together. A new input has to be added here too, or it would stay open on a locked item. The
// edits become read-only and not disabled, so they can still take focus, and F3 can still be
// pressed in them; the button's enabled state is what stops the search then.
void TF_OrdemPagamentoDetalheItem::Editar(bool editavel)
{
    editavel_ = editavel;
    for (vcl::DBEdit* e : {edtOrdemVenda, edtInvoice, edtValorVinculado}) {
        e->SetReadOnly(!editavel);
        e->SetColor(editavel ? kClWindow : kClBtnFace);
    }
    rgClasse->SetReadOnly(!editavel);
    btnOrdemVenda->SetEnabled(editavel);
    btnInvoice->SetEnabled(editavel);
}

// Decides on each showing whether the item may be changed. It loads the contracts tied to the item
// and the usage count of its order and invoice, then passes the verdict to Editar. Both queries
// must be open before the decision, since it reads their rows.
void TF_OrdemPagamentoDetalheItem::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormShow(Sender);
    db::Query& item = editor_->Q_OrdemPagamentoItem;
    db::Database& base = item.database();
    const rtl::Variant ordem = item.FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    const int valida = ValidaPrePagamento(base, ordem);
    // The window can be shown for one item after another, so the query is closed, given the
    // current key and reopened; otherwise the grid would keep the contracts of the item shown
    // before.
    Q_ContratoCambioVinculados.Close();
    Q_ContratoCambioVinculados.ParamByName(u"ID_ORDEM_PAGAMENTO_ITEM"_s)
        .setValue(item.FieldByName(u"ID_ORDEM_PAGAMENTO_ITEM"_s).Value());
    Q_ContratoCambioVinculados.Open();
    // This query belongs to the editor, not to this window. It is reopened here with the item's
    // own order and invoice, and its QUANTIDADE is read further down.
    db::Query& valida_ov = editor_->Q_ValidaOrdemVenda;
    valida_ov.Close();
    valida_ov.ParamByName(u"id_ordem_venda"_s).setValue(ordem);
    valida_ov.ParamByName(u"id_invoice"_s).setValue(item.FieldByName(u"ID_INVOICE"_s).Value());
    valida_ov.Open();
    bool editavel;
    if (editor_->vAtivaControleFinanceiroNaOrdemPagamento) {
        // With financial control on, an item can be filled in only while it is being inserted;
        // once it is saved, its fields are locked.
        editavel = item.State() == db::DataSetState::Insert;
    } else {
        // Without financial control, an item is locked only when valida is nonzero and the item is
        // in use, through a tied contract or a nonzero QUANTIDADE. With valida 1 and two contracts
        // it is locked; with valida 1, no contracts and QUANTIDADE 0 it stays open; with valida 0
        // it stays open even with contracts.
        const bool emUso = !Q_ContratoCambioVinculados.IsEmpty() || valida_ov.FieldByName(u"QUANTIDADE"_s).AsInteger() != 0;
        editavel = !(valida != 0 && emUso);
    }
    Editar(editavel);
    if (edtOrdemVenda->CanFocus()) edtOrdemVenda->SetFocus();
}

void TF_OrdemPagamentoDetalheItem::btnOrdemVendaClick(vcl::Component* Sender)
{
    // F3 calls this handler directly without looking at the button, so this test is what keeps a
    // locked item from being changed by the keyboard.
    if (!btnOrdemVenda->Enabled()) return;
    if (edtOrdemVenda->CanFocus()) edtOrdemVenda->SetFocus();
    const rtl::Variant v = pesquisaOrdemVenda(editor_);
    if (v.isNullOrEmpty()) return;
    db::Query& item = editor_->Q_OrdemPagamentoItem;
    // The record is put into edit state only after a choice was made, so a cancelled search does
    // not leave an untouched record open for editing.
    if (!editando(item)) item.Edit();
    item.FieldByName(u"ID_ORDEM_VENDA"_s).setValue(v);
    // Setting the field from code does not check it. Calling the exit handler sends a searched
    // order through the same existence and currency checks as a typed one.
    edtOrdemVendaExit(Sender);
}

void TF_OrdemPagamentoDetalheItem::edtOrdemVendaChange(vcl::Component*)
{
    // Only what the user typed: loading the record changes nothing.
    if (!edtOrdemVenda->hasFocus() || !edtOrdemVenda->isModified()) return;
    db::Query& item = editor_->Q_OrdemPagamentoItem;
    // Outside edit or insert state the record is left alone; this handler never starts an edit by
    // itself.
    if (!editando(item)) return;
    // The invoice was chosen for the previous order, so both its key and its displayed number go
    // as soon as another order is typed.
    item.FieldByName(u"ID_INVOICE"_s).setValue(rtl::Variant::null());
    item.FieldByName(u"NUMERO_INVOICE"_s).setValue(rtl::Variant::null());
}

// Checks the order and fills its description. An empty order skips the lookup. An unknown order,
// or one in another currency, is reported and removed, and Abort then ends the action that led
// here.
void TF_OrdemPagamentoDetalheItem::edtOrdemVendaExit(vcl::Component*)
{
    db::Query& item = editor_->Q_OrdemPagamentoItem;
    const rtl::Variant ordem = item.FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    if (ordem.isNullOrEmpty()) return;
    // The lookup is not given the currency of the payment order. An order in another currency can
    // therefore be found and refused below with a message that names both currencies.
    const OrdemVendaPagamento ov = BuscaOrdemVendaPagamento(item.database(), ordem, editor_->Lista()->EmpresaSelecionada());
    // Removes the order's key and text together, so that a refused order leaves neither behind. It
    // has to run before Abort, because Abort leaves the handler at once.
    auto limpa = [&] {
        item.FieldByName(u"DESCRICAO_ORDEM_VENDA"_s).setValue(rtl::Variant::null());
        item.FieldByName(u"ID_ORDEM_VENDA"_s).setValue(rtl::Variant::null());
    };
    if (!ov.achou) {
        application()->MessageDlg(u"ATENÇÃO! Ordem de Venda não localizada. Por favor verifique!"_s, vcl::mtWarning, vcl::mbOK);
        limpa();
        rtl::Abort();
    }
    db::Query& c = editor_->Cabecalho();
    // Currency codes are compared as numbers, so a difference in how the two values are typed does
    // not matter. With code 2 on the order and 1 on the payment order, the order is refused.
    if (ov.codigoMoeda.toDouble() != c.FieldByName(u"CODIGO_INDICE"_s).AsFloat()) {
        application()->MessageDlg(MensagemMoedasDiferentes(c.FieldByName(u"DESCRICAO_INDICE"_s).AsString(), ov.descricaoIndice),
                                  vcl::mtWarning, vcl::mbOK);
        limpa();
        rtl::Abort();
    }
    item.FieldByName(u"DESCRICAO_ORDEM_VENDA"_s).setValue(ov.descricao);
}

void TF_OrdemPagamentoDetalheItem::edtOrdemVendaKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3) btnOrdemVendaClick(Sender);
}

void TF_OrdemPagamentoDetalheItem::btnInvoiceClick(vcl::Component* Sender)
{
    if (!btnInvoice->Enabled()) return;
    if (edtInvoice->CanFocus()) edtInvoice->SetFocus();
    db::Query& item = editor_->Q_OrdemPagamentoItem;
    const rtl::Variant ordem = item.FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    // The search lists invoices of one order, so without an order there is nothing to filter by
    // and the user is sent back to fill it in.
    if (ordem.isNullOrEmpty()) {
        application()->MessageDlg(u"Informe a Ordem de Venda!"_s, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    const rtl::Variant v = pesquisaInvoice(ordem);
    if (v.isNullOrEmpty()) return;
    if (!editando(item)) item.Edit();
    item.FieldByName(u"ID_INVOICE"_s).setValue(v);
    // The exit handler fetches the number that belongs to the chosen key, just as it does after
    // typing.
    edtInvoiceExit(Sender);
}

void TF_OrdemPagamentoDetalheItem::edtInvoiceExit(vcl::Component*)
{
    db::Query& item = editor_->Q_OrdemPagamentoItem;
    const rtl::Variant invoice = item.FieldByName(u"ID_INVOICE"_s).Value();
    if (invoice.isNullOrEmpty()) return;
    // The order is passed as null, so the invoice is looked up by its key alone. The movement
    // window passes its order in the same call.
    const rtl::Variant numero = NumeroInvoice(item.database(), invoice, rtl::Variant::null());
    if (numero.isNullOrEmpty()) {
        application()->MessageDlg(u"ATENÇÃO! Invoice não localizada. Por favor verifique!"_s, vcl::mtWarning, vcl::mbOK);
        // Only the displayed number is cleared; the typed key stays in the field for the user to
        // correct.
        item.FieldByName(u"NUMERO_INVOICE"_s).setValue(rtl::Variant::null());
        rtl::Abort();
    }
    item.FieldByName(u"NUMERO_INVOICE"_s).setValue(numero);
}

void TF_OrdemPagamentoDetalheItem::edtInvoiceKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3 && btnInvoice->Enabled()) btnInvoiceClick(Sender);
}

void TF_OrdemPagamentoDetalheItem::Q_ContratoCambioVinculadosAfterOpen(db::DataSet& DataSet)
{
    // The display format is set on the field object after each opening and affects only how the
    // amount is shown, with two decimals, so zero appears as 0.00.
    DataSet.FieldByName(u"VALOR_VINCULADO"_s).setDisplayFormat(u"##,###,##0.00"_s);
}

// ---------------------------------------------------------------- movement

TF_OrdemPagamentoDetalheMovimento::TF_OrdemPagamentoDetalheMovimento(vcl::Component* owner, TF_OrdemPagamentoDetalhe* editor)
    : fw::TF_DetailGrid5(owner, u"F_OrdemPagamentoDetalheMovimento"_s), editor_(editor)
{
    using T = TF_OrdemPagamentoDetalheMovimento;
    // As in the item window, the controls are bound to the editor's data source.
    // CODIGO_CONTA_CONTABIL, CODIGO_MOEDA and DESCRICAO_MOEDA have no control here; the handlers
    // below fill them, so a change to those handlers can alter saved data without anything showing
    // on screen.
    vcl::FormBuilder b(this);
    b.form().caption(u"Ordem de Pagamento - Detalhes Movimento Bancário"_s).onCreate(&T::FormCreate).onShow(&T::FormShow);
    resize(720, 300);
    db::DataSource& mov = editor->DS_OrdemPagamentoMovimento;
    b.add(VCL_M(pnlMovimento), this).in(ClientLayout(), 1);
    auto* g = new QGridLayout(pnlMovimento);
    b.add(VCL_M(lblHistorico), pnlMovimento).caption(u"Histórico"_s).at(g, 0, 0);
    b.add(VCL_M(DBEdit2), pnlMovimento).field(mov, u"CODIGO_HISTORICO"_s).at(g, 0, 1).onExit(&T::DBEdit2Exit)
        .onKeyDown(&T::DBEdit2KeyDown);
    b.add(VCL_M(b_PesquisaHistorico), pnlMovimento).caption(u"..."_s).at(g, 0, 2).onClick(&T::b_PesquisaHistoricoClick);
    b.add(VCL_M(DBTextDESC_HISTORICO), pnlMovimento).field(mov, u"DESCRICAO_HISTORICO"_s).at(g, 0, 3);
    b.add(VCL_M(lblTipo), pnlMovimento).caption(u"Tipo:"_s).at(g, 0, 4);
    b.add(VCL_M(DBText1), pnlMovimento).field(mov, u"DESC_TIPO_ESPECIE"_s).at(g, 0, 5);
    b.add(VCL_M(lblData), pnlMovimento).caption(u"Data"_s).at(g, 1, 0);
    b.add(VCL_M(cxDBDateEdit1), pnlMovimento).field(mov, u"DATA"_s).at(g, 1, 1);
    // This caption is a starting value; FormShow replaces it with one that carries the currency
    // symbol.
    b.add(VCL_M(LabelValor), pnlMovimento).caption(u"Valor"_s).at(g, 2, 0);
    b.add(VCL_M(DBEdit5), pnlMovimento).field(mov, u"VALOR"_s).at(g, 2, 1);
    b.add(VCL_M(lblOrdemVenda), pnlMovimento).caption(u"Ordem de Venda"_s).at(g, 3, 0);
    b.add(VCL_M(edtOrdemVenda), pnlMovimento).field(mov, u"ID_ORDEM_VENDA"_s).at(g, 3, 1).onExit(&T::edtOrdemVendaExit)
        .onKeyDown(&T::edtOrdemVendaKeyDown);
    b.add(VCL_M(btnOrdemVenda), pnlMovimento).caption(u"..."_s).at(g, 3, 2).onClick(&T::btnOrdemVendaClick);
    b.add(VCL_M(txtOrdemVenda), pnlMovimento).field(mov, u"DESCRICAO_ORDEM_VENDA"_s).at(g, 3, 3, 1, 3);
    b.add(VCL_M(lblInvoice), pnlMovimento).caption(u"Invoice"_s).at(g, 4, 0);
    b.add(VCL_M(edtInvoice), pnlMovimento).field(mov, u"ID_INVOICE"_s).at(g, 4, 1).onExit(&T::edtInvoiceExit)
        .onKeyDown(&T::edtInvoiceKeyDown);
    b.add(VCL_M(btnInvoice), pnlMovimento).caption(u"..."_s).at(g, 4, 2).onClick(&T::btnInvoiceClick);
    b.add(VCL_M(txtInvoice), pnlMovimento).field(mov, u"NUMERO_INVOICE"_s).at(g, 4, 3, 1, 3);
    b.add(VCL_M(lblConta), pnlMovimento).caption(u"Conta Contábil"_s).at(g, 5, 0);
    // The user types CONTA, while the code that goes with it is kept in CODIGO_CONTA_CONTABIL. The
    // exit handler keeps the two in step with the description.
    b.add(VCL_M(DBE_CC), pnlMovimento).field(mov, u"CONTA"_s).at(g, 5, 1).onExit(&T::DBE_CCExit).onKeyDown(&T::DBE_CCKeyDown);
    b.add(VCL_M(B_CC), pnlMovimento).caption(u"..."_s).at(g, 5, 2).onClick(&T::B_CCClick);
    b.add(VCL_M(DBT_ContaContabil), pnlMovimento).field(mov, u"DESCRICAO_CONTA_CONTABIL"_s).at(g, 5, 3, 1, 3);
}

void TF_OrdemPagamentoDetalheMovimento::FormCreate(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormCreate(Sender);
    FirstTabField = DBEdit2;
}

// Ledger accounts are looked up under the head office of the payment order's company. If company 5
// has head office 1, the result is 1; if the lookup returns 0, company 5 stands for itself.
int TF_OrdemPagamentoDetalheMovimento::Matriz() const
{
    const int empresa = editor_->Cabecalho().FieldByName(u"CODIGO_EMPRESA"_s).AsInteger();
    const int matriz = fw::RetornaEmpresaMatriz(empresa);
    return matriz == 0 ? empresa : matriz;
}

rtl::Variant TF_OrdemPagamentoDetalheMovimento::BuscaContaContabil(const QString& Kind, int MatrizEmpresa,
                                                                  const rtl::Variant& Conta)
{
    // The ov:: prefix is needed. Without it the name would resolve to this member, which takes
    // three arguments, and the call would not compile. The callers use Kind "C" to get the
    // account's code and "D" to get its description.
    return ov::BuscaContaContabil(editor_->Cabecalho().database(), Kind, MatrizEmpresa, Conta);
}

void TF_OrdemPagamentoDetalheMovimento::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormShow(Sender);
    const QString cifra = editor_->Cabecalho().FieldByName(u"CIFRA_MOEDA"_s).AsString().trimmed();
    // A symbol of "US$" gives "Valor (US$)". A blank one, after trimming, gives plain "Valor" and
    // not empty brackets.
    LabelValor->SetCaption(cifra.isEmpty() ? u"Valor"_s : u"Valor ("_s + cifra + u")"_s);
    // The date can be set while a movement is being inserted but is locked when an existing one is
    // being edited. The state is read once, on showing.
    const bool edicao = editor_->Q_OrdemPagamentoMovimento.State() == db::DataSetState::Edit;
    cxDBDateEdit1->SetEnabled(!edicao);
    cxDBDateEdit1->SetColor(edicao ? kClMenu : kClWindow);
    if (edtOrdemVenda->CanFocus()) edtOrdemVenda->SetFocus();
}

void TF_OrdemPagamentoDetalheMovimento::b_PesquisaHistoricoClick(vcl::Component* Sender)
{
    if (DBEdit2->CanFocus()) DBEdit2->SetFocus();
    const rtl::Variant v =
        fw::F_PesquisaGlobal5->Open(SqlCambio(u"PesquisaHistorico"_s).texto(), 2, 1, 3, fw::pgWordSearch, QString());
    // Leaving the search without a choice keeps the current history and does not put the record
    // into edit state.
    if (v.isNullOrEmpty()) return;
    db::Query& m = editor_->Q_OrdemPagamentoMovimento;
    if (!editando(m)) m.Edit();
    m.FieldByName(u"CODIGO_HISTORICO"_s).setValue(v);
    DBEdit2Exit(Sender);
}

// An unknown or empty history raises no message and does not abort, unlike the order, invoice and
// account handlers. Its description and type are simply blanked, while the code stays as typed.
void TF_OrdemPagamentoDetalheMovimento::DBEdit2Exit(vcl::Component*)
{
    db::Query& m = editor_->Q_OrdemPagamentoMovimento;
    const Historico h = BuscaHistorico(m.database(), m.FieldByName(u"CODIGO_HISTORICO"_s).Value());
    m.FieldByName(u"DESCRICAO_HISTORICO"_s).setValue(h.achou ? h.descricao : rtl::Variant::null());
    m.FieldByName(u"DESC_TIPO_ESPECIE"_s).setValue(h.achou ? h.tipoEspecie : rtl::Variant::null());
}

void TF_OrdemPagamentoDetalheMovimento::DBEdit2KeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3 && b_PesquisaHistorico->Enabled()) b_PesquisaHistoricoClick(Sender);
}

void TF_OrdemPagamentoDetalheMovimento::btnOrdemVendaClick(vcl::Component* Sender)
{
    // The F3 handler does not test the button, so the test is made here.
    if (!btnOrdemVenda->Enabled()) return;
    if (edtOrdemVenda->CanFocus()) edtOrdemVenda->SetFocus();
    const rtl::Variant v = pesquisaOrdemVenda(editor_);
    if (v.isNullOrEmpty()) return;
    db::Query& m = editor_->Q_OrdemPagamentoMovimento;
    if (!editando(m)) m.Edit();
    m.FieldByName(u"ID_ORDEM_VENDA"_s).setValue(v);
    edtOrdemVendaExit(Sender);
}

// Validates the order and copies its description and currency into the movement. The order is
// optional: an empty one is accepted, and the three values derived from it are cleared so that
// none survives from an earlier order.
void TF_OrdemPagamentoDetalheMovimento::edtOrdemVendaExit(vcl::Component*)
{
    db::Query& m = editor_->Q_OrdemPagamentoMovimento;
    const rtl::Variant ordem = m.FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    if (ordem.isNullOrEmpty()) {
        for (const char* f : {"DESCRICAO_ORDEM_VENDA", "CODIGO_MOEDA", "DESCRICAO_MOEDA"})
            m.FieldByName(QString::fromLatin1(f)).setValue(rtl::Variant::null());
        return;
    }
    // The currency of the payment order goes into the lookup here, so there is no separate
    // currency comparison or message as in the item window; whatever the lookup does not find is
    // reported as not located.
    const OrdemVendaPagamento ov =
        BuscaOrdemVendaPagamento(m.database(), ordem, editor_->Lista()->EmpresaSelecionada(),
                                 editor_->Cabecalho().FieldByName(u"CODIGO_INDICE"_s).Value());
    if (!ov.achou) {
        application()->MessageDlg(u"ATENÇÃO! Ordem de Venda não localizada. Por favor verifique!"_s, vcl::mtWarning, vcl::mbOK);
        // The list also holds ID_ORDEM_VENDA, unlike the one for an empty order above, because
        // here a refused key has to be removed as well.
        for (const char* f : {"DESCRICAO_ORDEM_VENDA", "ID_ORDEM_VENDA", "CODIGO_MOEDA", "DESCRICAO_MOEDA"})
            m.FieldByName(QString::fromLatin1(f)).setValue(rtl::Variant::null());
        rtl::Abort();
    }
    m.FieldByName(u"DESCRICAO_ORDEM_VENDA"_s).setValue(ov.descricao);
    m.FieldByName(u"CODIGO_MOEDA"_s).setValue(ov.codigoMoeda);
    m.FieldByName(u"DESCRICAO_MOEDA"_s).setValue(ov.descricaoIndice);
}

void TF_OrdemPagamentoDetalheMovimento::edtOrdemVendaKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3) btnOrdemVendaClick(Sender);
}

void TF_OrdemPagamentoDetalheMovimento::btnInvoiceClick(vcl::Component* Sender)
{
    if (!btnInvoice->Enabled()) return;
    if (edtInvoice->CanFocus()) edtInvoice->SetFocus();
    db::Query& m = editor_->Q_OrdemPagamentoMovimento;
    const rtl::Variant ordem = m.FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    // The button needs an order to filter by, but typing an invoice directly does not: its exit
    // handler can fill in the order from the invoice.
    if (ordem.isNullOrEmpty()) {
        application()->MessageDlg(u"Informe a Ordem de Venda!"_s, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    const rtl::Variant v = pesquisaInvoice(ordem);
    if (v.isNullOrEmpty()) return;
    if (!editando(m)) m.Edit();
    m.FieldByName(u"ID_INVOICE"_s).setValue(v);
    edtInvoiceExit(Sender);
}

// Confirms the invoice, shows its number and then takes the order from it. If no order is filled
// in and the invoice belongs to order 12, the movement ends up with order 12 and its description.
void TF_OrdemPagamentoDetalheMovimento::edtInvoiceExit(vcl::Component*)
{
    db::Query& m = editor_->Q_OrdemPagamentoMovimento;
    const rtl::Variant invoice = m.FieldByName(u"ID_INVOICE"_s).Value();
    if (invoice.isNullOrEmpty()) {
        m.FieldByName(u"NUMERO_INVOICE"_s).setValue(rtl::Variant::null());
        return;
    }
    // The order already on the movement, which may be null, goes into the lookup together with the
    // invoice.
    const rtl::Variant numero = NumeroInvoice(m.database(), invoice, m.FieldByName(u"ID_ORDEM_VENDA"_s).Value());
    if (numero.isNullOrEmpty()) {
        application()->MessageDlg(u"ATENÇÃO! Invoice não localizada. Por favor verifique!"_s, vcl::mtWarning, vcl::mbOK);
        m.FieldByName(u"NUMERO_INVOICE"_s).setValue(rtl::Variant::null());
        rtl::Abort();
    }
    m.FieldByName(u"NUMERO_INVOICE"_s).setValue(numero);
    // The invoice gives its order (not the order's currency: the order field confirms that).
    const rtl::Variant ordem = OrdemDaInvoice(m.database(), invoice);
    // When no order is found for the invoice, its number is kept and the order fields stay as they
    // were.
    if (ordem.isNullOrEmpty()) return;
    m.FieldByName(u"ID_ORDEM_VENDA"_s).setValue(ordem);
    // Only the description is read here. The exit handler of the order field is not called, so its
    // lookup and its messages do not run at this point.
    m.FieldByName(u"DESCRICAO_ORDEM_VENDA"_s)
        .setValue(fw::BuscaValorCampo(u"ZORPA_VEN.ORDEM_VENDA"_s, u"DESCRICAO"_s, u"ID_ORDEM_VENDA"_s, QString(), ordem));
}

void TF_OrdemPagamentoDetalheMovimento::edtInvoiceKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3 && btnInvoice->Enabled()) btnInvoiceClick(Sender);
}

void TF_OrdemPagamentoDetalheMovimento::B_CCClick(vcl::Component* Sender)
{
    const int matriz = Matriz();
    QString sql = SqlCambio(u"PesquisaContaContabil"_s).texto();
    sql.replace(u"%MATRIZ%"_s, QString::number(matriz));
    const rtl::Variant conta = fw::F_PesquisaGlobal5->Open(sql, 1, 1, 1, fw::pgWordSearch, QString());
    if (conta.isNullOrEmpty()) return;
    // The code is fetched before the record is touched, so an account without a code aborts with
    // the movement unchanged.
    const rtl::Variant codigo = BuscaContaContabil(u"C"_s, matriz, conta);
    if (codigo.isNullOrEmpty()) {
        application()->MessageDlg(u"Conta Contábil não encontrada. Por favor, verifique!"_s, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    db::Query& m = editor_->Q_OrdemPagamentoMovimento;
    if (!editando(m)) m.Edit();
    m.FieldByName(u"CODIGO_CONTA_CONTABIL"_s).setValue(codigo);
    m.FieldByName(u"CONTA"_s).setValue(conta);
    // The exit handler looks the account up again and adds the description, so a searched account
    // ends in the same state as a typed one.
    DBE_CCExit(Sender);
}

void TF_OrdemPagamentoDetalheMovimento::DBE_CCExit(vcl::Component*)
{
    db::Query& m = editor_->Q_OrdemPagamentoMovimento;
    const rtl::Variant conta = m.FieldByName(u"CONTA"_s).Value();
    // Clearing the account also clears its code and description, so the movement cannot keep the
    // code of an account that is no longer shown.
    if (conta.isNullOrEmpty()) {
        m.FieldByName(u"CODIGO_CONTA_CONTABIL"_s).setValue(rtl::Variant::null());
        m.FieldByName(u"DESCRICAO_CONTA_CONTABIL"_s).setValue(rtl::Variant::null());
        return;
    }
    const int matriz = Matriz();
    // The description lookup doubles as the test that the account exists under the head office.
    const rtl::Variant descricao = BuscaContaContabil(u"D"_s, matriz, conta);
    if (descricao.isNullOrEmpty()) {
        application()->MessageDlg(u"Conta Contábil não localizada. Por favor, verifique!"_s, vcl::mtError, vcl::mbOK);
        m.FieldByName(u"DESCRICAO_CONTA_CONTABIL"_s).setValue(rtl::Variant::null());
        m.FieldByName(u"CONTA"_s).setValue(rtl::Variant::null());
        // Focus returns to the account field so the user can retype it. This must come before
        // Abort, which ends the handler.
        fw::FocaControle(DBE_CC);
        rtl::Abort();
    }
    const rtl::Variant codigo = BuscaContaContabil(u"C"_s, matriz, conta);
    if (codigo.isNullOrEmpty()) {
        application()->MessageDlg(u"Conta Contábil não encontrada. Por favor, verifique!"_s, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    // Code and description are written only after both lookups have succeeded, so they belong to
    // the same account.
    m.FieldByName(u"CODIGO_CONTA_CONTABIL"_s).setValue(codigo);
    m.FieldByName(u"DESCRICAO_CONTA_CONTABIL"_s).setValue(descricao);
}

void TF_OrdemPagamentoDetalheMovimento::DBE_CCKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3 && B_CC->Enabled()) B_CCClick(Sender);
}

}  // namespace ov
