/*
 * Declares four forms that work as a chain: the order list, the editor of one order, and below it
 * one small editor for items and one for movements. The list creates the order editor and passes
 * it MainTable, so both work on the same order row. Links downward are guarded pointers that turn
 * null when a form is freed, while links upward are plain pointers, so an upper form must outlive
 * those below it. An order is checked in the list's BeforePost, which also reads the order
 * editor's financial control flag and moves the focus among its controls.
 */
#pragma once
// Payment orders: one payment received from abroad (number, date, receiving
// bank, currency, amount and, under financial control, the current account
// that receives it), spread over export orders and their invoices as advances
// or balances, and, under financial control, the bank movements that go with
// it. The list shows one company's orders; its record editor holds the linked
// items and the movements, each edited in a small editor of its own. Under
// financial control an item's save settles the order's receivable titles in
// the same transaction: a failing settlement leaves no item behind.

#include "db/Query.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

#include <QPointer>

namespace ov {

// Declared ahead because the forms refer to each other in both directions.
class TF_OrdemPagamentoDetalhe;
class TF_OrdemPagamentoDetalheItem;
class TF_OrdemPagamentoDetalheMovimento;

// Holds two linked queries: the current row of Q_Empresa chooses the company, and MainTable holds
// that company's orders. Anything that moves the first reloads the second.
class TF_OrdemPagamento : public fw::TF_EntryGrid5 {
public:
    explicit TF_OrdemPagamento(vcl::Component* owner);

    // The controls are plain pointers that the constructor's form builder fills in; they must not
    // be used before it has run.
    vcl::Panel* pnlEmpresa;
    vcl::Label* lblEmpresa;
    vcl::DBLookupComboBox* cmbEmpresa;
    vcl::DBGrid* cxGridPrincipalDBBTV;

    db::Query Q_Empresa;
    // Declared after its query and therefore destroyed before it, so the source never outlives the
    // data it points to. Keep this order.
    db::DataSource DS_Empresa;
    // Set in FormCreate and cleared in FormDestroy; outside that span it is null.
    QPointer<TF_OrdemPagamentoDetalhe> F_OrdemPagamentoDetalhe;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void FormDestroy(vcl::Component* Sender);
    void B_NovoClick(vcl::Component* Sender);
    void B_AlteraClick(vcl::Component* Sender);
    void B_ExcluiClick(vcl::Component* Sender);
    // Reloads the orders. It runs for the button and for each scroll of Q_Empresa, so it must work
    // without a click.
    void B_LocalizaClick(vcl::Component* Sender);
    void B_PrintClick(vcl::Component* Sender);
    void cxGridPrincipalDBBTVCellDblClick(vcl::Component* Sender);
    void cmbEmpresaCloseUp(vcl::Component* Sender);
    void MainTableAfterInsert(db::DataSet& DataSet);
    void MainTableAfterOpen(db::DataSet& DataSet);
    // Ends a refused post with an exception, so code after a Post runs only when the order was
    // accepted.
    void MainTableBeforePost(db::DataSet& DataSet);
    void Q_EmpresaAfterScroll(db::DataSet& DataSet);

    // The company selected (Q_Empresa's current row); 0 when none.
    int EmpresaSelecionada() const;
};

// The editor of one order. It keeps no header dataset of its own among these members, but has
// separate queries for the order's items and movements, each with its own update statements and
// events.
class TF_OrdemPagamentoDetalhe : public fw::TF_DetailGrid5 {
public:
    // The list gives itself as both arguments: owner governs the form's lifetime, lista is the
    // typed way back to the list.
    TF_OrdemPagamentoDetalhe(vcl::Component* owner, TF_OrdemPagamento* lista);

    vcl::Panel* pnlDados;
    vcl::Label* lblNumero;
    // Receives the focus when the header check refuses the number; the date, bank, currency and
    // amount boxes play the same part for their fields.
    vcl::DBEdit* edtNumero;
    vcl::Label* lblData;
    vcl::DBDateEdit* edtData;
    vcl::Label* lblBancoRecebedor;
    vcl::DBEdit* edtBancoRecebedor;
    vcl::SpeedButton* btnBancoRecebedor;
    vcl::DBText* txtBancoRecebedor;
    vcl::Label* lblMoeda;
    vcl::DBEdit* edtMoeda;
    vcl::SpeedButton* btnMoeda;
    vcl::DBText* txtMoeda;
    vcl::Label* lblValor;
    vcl::DBEdit* edtValor;
    vcl::Panel* pnlContaCorrente;
    vcl::Label* lblContaCorrente;
    vcl::DBEdit* edtContaCorente;
    vcl::SpeedButton* btnContaCorrente;
    vcl::DBText* txtContaCorrente;
    vcl::GroupBox* gbValores;
    vcl::Label* lblTotal;
    // Display only; the amount is typed in edtValor.
    vcl::DBText* txtValor;
    vcl::Label* lblVinculado;
    vcl::DBText* txtValorVinculado;
    vcl::Label* lblSaldo;
    vcl::DBText* txtValorSaldo;
    vcl::PageControl* pgItensOrdemPagamento;
    vcl::TabSheet* tabItensVinculados;
    vcl::DBGrid* cxGridItemDBTV;
    // The item buttons are this editor's own members. B_Altera and B_Exclui share their names with
    // the list's inherited buttons, which act on whole orders.
    vcl::SpeedButton* B_Adiciona;
    vcl::SpeedButton* B_Altera;
    vcl::SpeedButton* B_Exclui;
    vcl::TabSheet* tabDespesasFinanceiras;
    vcl::DBGrid* view_OrdemPagamentoMovimento;
    vcl::SpeedButton* B_Adiciona_Despesa;
    vcl::SpeedButton* B_Altera_Despesa;
    vcl::SpeedButton* B_Exclui_Despesa;
    vcl::Label* lblCreditos;
    // A DBText in spite of its prefix, so it shows a value and cannot be typed into;
    // edtTotalDebitos is the same.
    vcl::DBText* edtTotalCreditos;
    vcl::Label* lblDebitos;
    vcl::DBText* edtTotalDebitos;

    // Update statements, query and source are declared in this order and destroyed in reverse: the
    // source goes first and the statements last. The movement trio below follows the same order.
    db::UpdateSQL UPD_OrdemPagamentoItem;
    db::Query Q_OrdemPagamentoItem;
    db::DataSource DS_OrdemPagamentoItem;
    db::UpdateSQL UPD_OrdemPagamentoMovimento;
    db::Query Q_OrdemPagamentoMovimento;
    db::DataSource DS_OrdemPagamentoMovimento;
    db::Query Q_ValidaOrdemVenda;

    // Off until set. The list passes it to the header check on each post, so it must hold its
    // final value before an order is saved.
    bool vAtivaControleFinanceiroNaOrdemPagamento = false;
    int nUtilizaEmpresaLocal = 0;
    bool PesquisarConta = false;
    // Guarded like the list's pointer to this form: test it before use where the item editor may
    // already be gone.
    QPointer<TF_OrdemPagamentoDetalheItem> F_OrdemPagamentoDetalheItem;
    QPointer<TF_OrdemPagamentoDetalheMovimento> F_OrdemPagamentoDetalheMovimento;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void FormDestroy(vcl::Component* Sender);
    void btnBancoRecebedorClick(vcl::Component* Sender);
    void edtBancoRecebedorExit(vcl::Component* Sender);
    // Key comes by reference, which in VCL lets a handler swallow a keystroke by setting it to 0.
    // The other KeyDown handlers here have the same form.
    void edtBancoRecebedorKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void btnMoedaClick(vcl::Component* Sender);
    void edtMoedaExit(vcl::Component* Sender);
    void edtValorExit(vcl::Component* Sender);
    void edtContaCorenteChange(vcl::Component* Sender);
    void edtContaCorenteExit(vcl::Component* Sender);
    void edtContaCorenteKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void btnContaCorrenteClick(vcl::Component* Sender);
    void B_AdicionaClick(vcl::Component* Sender);
    void B_AlteraClick(vcl::Component* Sender);
    void B_ExcluiClick(vcl::Component* Sender);
    void B_Adiciona_DespesaClick(vcl::Component* Sender);
    void B_Altera_DespesaClick(vcl::Component* Sender);
    void B_Exclui_DespesaClick(vcl::Component* Sender);
    void cxGridItemDBTVCellDblClick(vcl::Component* Sender);
    void view_OrdemPagamentoMovimentoCellDblClick(vcl::Component* Sender);
    void Q_OrdemPagamentoItemAfterOpen(db::DataSet& DataSet);
    // Items and movements each have their own insert and post events, separate from the order's,
    // so a default or check added to one does not reach the others.
    void Q_OrdemPagamentoItemAfterInsert(db::DataSet& DataSet);
    void Q_OrdemPagamentoItemBeforePost(db::DataSet& DataSet);
    void Q_OrdemPagamentoItemAfterPost(db::DataSet& DataSet);
    void Q_OrdemPagamentoItemBeforeDelete(db::DataSet& DataSet);
    void Q_OrdemPagamentoMovimentoAfterOpen(db::DataSet& DataSet);
    void Q_OrdemPagamentoMovimentoAfterInsert(db::DataSet& DataSet);
    void Q_OrdemPagamentoMovimentoBeforePost(db::DataSet& DataSet);

    // The settlement of the item being saved, inside its save's transaction
    // (the item editor's commit hook runs it under financial control).
    void GeraLiquidacaoTitulos();

    // Gives the list without handing over ownership; callers must not delete it.
    TF_OrdemPagamento* Lista() const { return lista_; }
    // Returns a reference that can be changed even though the method is const: an edit made
    // through it alters the shared query, not a copy.
    db::Query& Cabecalho() const;

private:
    void CalculaTotais();
    rtl::Currency TotalMovimentos(const QString& Tipo, const rtl::Variant& IdOrdemPagamento);
    void BloqueiaCabecalho();
    rtl::Variant SelecionaContaCorrente(int ResultField);
    void LimpaContaCorrente();
    void LegendasTotais();
    void GravaCabecalho();
    void ReabreItens(const rtl::Variant& id);
    void ReabreMovimentos(const rtl::Variant& id);
    void PreencheConta(const rtl::Variant& sequencial);

    // Plain pointer, not owned. The list creates this form and releases it in its own FormDestroy,
    // which keeps the pointer valid while the editor is in use.
    TF_OrdemPagamento* lista_;
};

// Edits one item of an order. It reaches the order through the editor it is given, and has its own
// query for the linked exchange contracts.
class TF_OrdemPagamentoDetalheItem : public fw::TF_DetailGrid5 {
public:
    TF_OrdemPagamentoDetalheItem(vcl::Component* owner, TF_OrdemPagamentoDetalhe* editor);

    vcl::Panel* pnlItem;
    vcl::Label* lblOrdemVenda;
    vcl::DBEdit* edtOrdemVenda;
    vcl::SpeedButton* btnOrdemVenda;
    vcl::DBText* txtOrdemVenda;
    vcl::Label* lblInvoice;
    vcl::DBEdit* edtInvoice;
    vcl::SpeedButton* btnInvoice;
    vcl::DBText* txtInvoice;
    vcl::Label* lblValorVinculado;
    vcl::DBEdit* edtValorVinculado;
    vcl::DBRadioGroup* rgClasse;
    vcl::GroupBox* gbContratos;
    vcl::DBGrid* grdContratos;

    db::Query Q_ContratoCambioVinculados;
    // Follows its query in the declaration, so it is destroyed first.
    db::DataSource DS_ContratoCambioVinculados;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void btnOrdemVendaClick(vcl::Component* Sender);
    void edtOrdemVendaChange(vcl::Component* Sender);
    void edtOrdemVendaExit(vcl::Component* Sender);
    void edtOrdemVendaKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void btnInvoiceClick(vcl::Component* Sender);
    void edtInvoiceExit(vcl::Component* Sender);
    void edtInvoiceKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void Q_ContratoCambioVinculadosAfterOpen(db::DataSet& DataSet);

    // Whether the item's fields are open for editing (after the show).
    bool Editavel() const { return editavel_; }

private:
    // Private, so only this form decides whether its fields are open; other code can just ask
    // through Editavel.
    void Editar(bool editavel);
    void LiquidaNaGravacao(bool exclusao);
    // Not owned; the order editor must outlive this form.
    TF_OrdemPagamentoDetalhe* editor_;
    // True from the start, so before the form is shown Editavel answers true whatever the item is.
    bool editavel_ = true;
};

// Edits one movement of an order. Its order and invoice controls repeat names from the item editor
// but are separate controls with separate handlers, so a change in one form has to be considered
// for the other.
class TF_OrdemPagamentoDetalheMovimento : public fw::TF_DetailGrid5 {
public:
    TF_OrdemPagamentoDetalheMovimento(vcl::Component* owner, TF_OrdemPagamentoDetalhe* editor);

    vcl::Panel* pnlMovimento;
    vcl::Label* lblHistorico;
    vcl::DBEdit* DBEdit2;
    vcl::SpeedButton* b_PesquisaHistorico;
    vcl::DBText* DBTextDESC_HISTORICO;
    vcl::Label* lblTipo;
    // The type is a DBText, so it is shown here and not typed in; DBEdit2 and DBEdit5 are the
    // editable boxes.
    vcl::DBText* DBText1;
    vcl::Label* lblData;
    vcl::DBDateEdit* cxDBDateEdit1;
    vcl::Label* LabelValor;
    vcl::DBEdit* DBEdit5;
    vcl::Label* lblOrdemVenda;
    vcl::DBEdit* edtOrdemVenda;
    vcl::SpeedButton* btnOrdemVenda;
    vcl::DBText* txtOrdemVenda;
    vcl::Label* lblInvoice;
    vcl::DBEdit* edtInvoice;
    vcl::SpeedButton* btnInvoice;
    vcl::DBText* txtInvoice;
    vcl::Label* lblConta;
    vcl::DBEdit* DBE_CC;
    vcl::SpeedButton* B_CC;
    vcl::DBText* DBT_ContaContabil;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void b_PesquisaHistoricoClick(vcl::Component* Sender);
    void DBEdit2Exit(vcl::Component* Sender);
    void DBEdit2KeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void btnOrdemVendaClick(vcl::Component* Sender);
    void edtOrdemVendaExit(vcl::Component* Sender);
    void edtOrdemVendaKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void btnInvoiceClick(vcl::Component* Sender);
    void edtInvoiceExit(vcl::Component* Sender);
    void edtInvoiceKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void B_CCClick(vcl::Component* Sender);
    void DBE_CCExit(vcl::Component* Sender);
    void DBE_CCKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);

private:
    rtl::Variant BuscaContaContabil(const QString& Kind, int Matriz, const rtl::Variant& Conta);
    // Const, so asking for it leaves this form's own members as they are.
    int Matriz() const;
    // Not owned, as in the item editor: it is the way up to the order and must stay alive as long
    // as this form.
    TF_OrdemPagamentoDetalhe* editor_;
};

// The window the export opens (a guarded pointer: never names a freed window).
extern QPointer<TF_OrdemPagamento> F_OrdemPagamento;

}  // namespace ov
