/*
 * Keeps the movements of exchange contracts: a list window that filters, inserts and deletes them,
 * and an editor window that changes one at a time. Both work on the same MainTable, since the
 * editor has no row of its own and reads and writes the list's current one. Leaving a field in the
 * editor looks up what belongs to it, reopens the balances and may propose a value. Posting passes
 * through the list's MainTableBeforePost, which can refuse the row. The list creates the editor in
 * its FormCreate, so the mode flags and the field inversion can be set only after that.
 */
#include "trade/exportorder/U_MovimentoContratoCambio.h"

#include "db/Transaction.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/regras/CambioPagamentoRegras.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ov {

namespace {
const QColor kClBtnFace(0xF0, 0xF0, 0xF0);
const QColor kClWindow(Qt::white);

// Text made only of blanks counts as empty too, so a note number typed as three spaces is treated
// like a null one.
bool vazio(const rtl::Variant& v)
{
    return v.isNullOrEmpty() || v.toString().trimmed().isEmpty();
}

// True for a new row as well as for a changed one. The lookups call Edit() only when this is
// false, so a row being inserted stays an insertion, which the checks and the proposed value
// depend on.
bool editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

// An edit made read-only shows the button face; an editable one the window colour.
void somenteLeitura(vcl::DBEdit* e, bool r)
{
    e->SetReadOnly(r);
    e->SetColor(r ? kClBtnFace : kClWindow);
}
}  // namespace

// ---------------------------------------------------------------- list

TF_MovimentoContratoCambio::TF_MovimentoContratoCambio(vcl::Component* owner)
    : fw::TF_EntryGrid5(owner, u"F_MovimentoContratoCambio"_s), Q_Empresa(fw::Sessao(), u"Data_Base"_s)
{
    using T = TF_MovimentoContratoCambio;
    vcl::FormBuilder b(this);
    b.form().caption(u"Movimento de Contratos de Câmbio"_s).onCreate(&T::FormCreate).onDestroy(&T::FormDestroy);

    b.add(VCL_M(pnlFiltros), Template_Panel1).in(ClientLayout());
    auto* filtros = new QHBoxLayout(pnlFiltros);
    b.add(VCL_M(lblEmpresa), pnlFiltros).caption(u"Empresa"_s).in(filtros);
    b.add(VCL_M(DBLookupComboBox1), pnlFiltros).in(filtros, 2).list(DS_Empresa, u"CODIGO_EMPRESA"_s, u"RAZAO_SOCIAL"_s);
    b.add(VCL_M(lblPeriodo), pnlFiltros).caption(u"Período"_s).in(filtros);
    b.add(VCL_M(cxDateEdit1), pnlFiltros).in(filtros);
    b.add(VCL_M(cxDateEdit2), pnlFiltros).in(filtros);

    // The row rules hang on these events: AfterInsert fills the defaults, BeforePost checks and
    // completes the row, and BeforeDelete protects settled movements. They hold for the editor
    // too, because it posts through this same table.
    b.query(VCL_M(MainTable)).sql(SqlCambio(u"Movimento.MainTable"_s).linhas).afterInsert(&T::MainTableAfterInsert)
        .afterOpen(&T::MainTableAfterOpen).beforePost(&T::MainTableBeforePost).beforeDelete(&T::MainTableBeforeDelete);
    UPD_MainTable.InsertSQL().setText(SqlCambio(u"Movimento.Insert"_s).texto());
    UPD_MainTable.ModifySQL().setText(SqlCambio(u"Movimento.Modify"_s).texto());
    UPD_MainTable.DeleteSQL().setText(SqlCambio(u"Movimento.Delete"_s).texto());
    // Declared, so that types and formats hold from the first open (an empty list included).
    MainTable.DeclareField(u"DATA_MOVIMENTO"_s, db::FieldType::DateTime);
    MainTable.DeclareField(u"VALOR"_s, db::FieldType::Float).setDisplayFormat(u"##,###,##0.00"_s);
    MainTable.DeclareField(u"TAXA_CONVERSAO"_s, db::FieldType::Float).setDisplayFormat(u",0.0000"_s);
    // Start values for a list that nobody has filtered yet. FiltraInvoice later replaces the
    // invoice and the movement, but not the company.
    MainTable.ParamByName(u"CODIGO_EMPRESA"_s).setValue(0);
    MainTable.ParamByName(u"ID_INVOICE"_s).setValue(rtl::Variant::null());
    MainTable.ParamByName(u"ID_MOVIMENTO"_s).setValue(rtl::Variant::null());
    b.query(VCL_M(Q_Empresa)).sql(SqlCambio(u"Movimento.Q_Empresa"_s).linhas);
    b.source(VCL_M(DS_Empresa), Q_Empresa);

    // The grid is read-only, so a double click takes the same way as the change button and edits
    // happen in the editor window.
    b.add(VCL_M(cxGrid1DBTableView1), Template_Panel1, vcl::GridKind::TableView).source(DS_MainTable).readOnly()
        .in(ClientLayout(), 1).onDblClick(&T::B_AlteraClick);
    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    static const Coluna colunas[] = {{"DATA_MOVIMENTO", "Data Movimento"}, {"NUMERO_CONTRATO", "Contrato Cambio"},
                                     {"ORDEM_VENDA", "Ordem de Venda"},     {"NUMERO_INVOICE", "Invoice"},
                                     {"CIFRA", "Moeda"},                    {"VALOR", "Valor"}};
    for (const Coluna& c : colunas)
        b.column(cxGrid1DBTableView1, QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
    cxGridTV = cxGrid1DBTableView1;

    b.inherited(B_Novo).onClick(&T::B_NovoClick);
    b.inherited(B_Altera).onClick(&T::B_AlteraClick);
    b.inherited(B_Exclui).onClick(&T::B_ExcluiClick);
}

// Creates the one editor that every insert, change and delete of this list uses. The flags are set
// to their defaults here, so a caller working from an invoice has to set CadastroInvoice,
// vId_Invoice, vAdiantamentoInvoice and vPermitirLiquidar afterwards, or its values would be
// overwritten.
void TF_MovimentoContratoCambio::FormCreate(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::FormCreate(Sender);
    F_MovimentoContratoCambioDetalhe = vcl::createForm<TF_MovimentoContratoCambioDetalhe>(this, this);
    CadastroInvoice = false;
    vPermitirLiquidar = false;
    vId_Invoice = 0;
    vAdiantamentoInvoice = 0;
}

void TF_MovimentoContratoCambio::FormDestroy(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::FormDestroy(Sender);
    if (F_MovimentoContratoCambioDetalhe) F_MovimentoContratoCambioDetalhe->Release();
    // Cleared because MainTableBeforePost tests this pointer and does without the editor's old
    // settlement date when it is null.
    F_MovimentoContratoCambioDetalhe = nullptr;
}

// Closes the list and sets its parameters but does not open it again; the caller does that once
// the filter is complete.
void TF_MovimentoContratoCambio::FiltraInvoice(double idInvoice, const rtl::Variant& idMovimento)
{
    MainTable.Close();
    MainTable.ParamByName(u"ID_INVOICE"_s).setValue(idInvoice);
    MainTable.ParamByName(u"ID_MOVIMENTO"_s).setValue(idMovimento);
}

rtl::Variant TF_MovimentoContratoCambio::EmpresaAtual() const
{
    return DBLookupComboBox1->KeyValue();
}

void TF_MovimentoContratoCambio::B_NovoClick(vcl::Component*)
{
    F_MovimentoContratoCambioDetalhe->NovoRegistro(MainTable);
}

void TF_MovimentoContratoCambio::B_AlteraClick(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::B_AlteraClick(Sender);
    F_MovimentoContratoCambioDetalhe->AlteraRegistro(MainTable);
}

// The rule that a settled movement stays is not tested here but in MainTableBeforeDelete, so it
// also holds for a delete started elsewhere on the table.
void TF_MovimentoContratoCambio::B_ExcluiClick(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::B_ExcluiClick(Sender);
    F_MovimentoContratoCambioDetalhe->ExcluiRegistro(MainTable, true, 0);
}

void TF_MovimentoContratoCambio::MainTableAfterInsert(db::DataSet& DataSet)
{
    // The key is given at insertion and not at saving, so the balance query of the editor can
    // already receive it for a row that is not yet stored.
    DataSet.FieldByName(u"ID_MOVIMENTO_CONTRATO_CAMBIO"_s)
        .setValue(fw::ProximoSequencial(u"ZORPA_FIN.SQ_MOVIMENTO_CONTRATO_CAMBIO"_s));
    DataSet.FieldByName(u"CODIGO_EMPRESA"_s).setValue(EmpresaAtual());
    DataSet.FieldByName(u"ADIANTAMENTO"_s).setValue(0);
    // Zero stands for "not entered yet": ValorPadrao replaces a null or zero value of a new row
    // with the proposed one and leaves other amounts alone.
    DataSet.FieldByName(u"VALOR"_s).setValue(0);
    // Opened from an invoice, the new row belongs to that invoice from the start, and the caller's
    // choice of advance or application replaces the 0 set above.
    if (CadastroInvoice) {
        DataSet.FieldByName(u"ID_INVOICE"_s).setValue(vId_Invoice);
        DataSet.FieldByName(u"ADIANTAMENTO"_s).setValue(vAdiantamentoInvoice);
    }
}

void TF_MovimentoContratoCambio::MainTableAfterOpen(db::DataSet& DataSet)
{
    fw::TF_EntryGrid5::MainTableAfterOpen(DataSet);
    DataSet.FieldByName(u"VALOR"_s).setDisplayFormat(u"##,###,##0.00"_s);
    DataSet.FieldByName(u"TAXA_CONVERSAO"_s).setDisplayFormat(u",0.0000"_s);
}

// Copies the row into a MovimentoCambio and lets VerificaMovimento judge it. A refusal shows its
// message and aborts the post; otherwise the outcome of the note check is written back into the
// row before it is stored.
void TF_MovimentoContratoCambio::MainTableBeforePost(db::DataSet& DataSet)
{
    TF_MovimentoContratoCambioDetalhe* d = F_MovimentoContratoCambioDetalhe;
    MovimentoCambio m;
    m.id = DataSet.FieldByName(u"ID_MOVIMENTO_CONTRATO_CAMBIO"_s).Value();
    m.idContrato = DataSet.FieldByName(u"ID_CONTRATO_CAMBIO"_s).Value();
    m.idInvoice = DataSet.FieldByName(u"ID_INVOICE"_s).Value();
    m.codigoEmpresa = DataSet.FieldByName(u"CODIGO_EMPRESA"_s).Value();
    m.dataMovimento = DataSet.FieldByName(u"DATA_MOVIMENTO"_s).Value();
    // Stored in cents, halves away from zero.
    if (!DataSet.FieldByName(u"VALOR"_s).Value().isNullOrEmpty())
        DataSet.FieldByName(u"VALOR"_s).setValue(Dinheiro(DataSet.FieldByName(u"VALOR"_s).Value()).toDouble());
    // Read after the rounding, so the check sees the amount that will be stored: a typed 0.125 is
    // checked and saved as 0.13.
    m.valor = DataSet.FieldByName(u"VALOR"_s).Value();
    m.dataLiquidacao = DataSet.FieldByName(u"DATA_LIQUIDACAO"_s).Value();
    m.notaSaida = DataSet.FieldByName(u"NOTA_SAIDA"_s).Value();
    const bool novo = DataSet.State() == db::DataSetState::Insert;
    // Whether the movement was unsettled before this edit, by the date the editor remembered; a
    // missing editor, an empty date and a date of 0 or less all count as unsettled. A first
    // settlement therefore passes true to the check, while DesfazLiquidacao, which posts while the
    // old date is still remembered, passes false.
    const bool abertoAntes = !d || vazio(d->oldDataLiquidacao) || d->oldDataLiquidacao.toDouble() <= 0;
    const VerificacaoMovimento v = VerificaMovimento(MainTable.database(), m, novo || abertoAntes,
                                                     rtl::Variant::fromDate(fw::DataHoraServidor()));
    if (!v.recusa.vazia()) {
        application()->MessageDlg(v.recusa.mensagem, v.recusa.erro ? vcl::mtError : vcl::mtWarning, vcl::mbOK);
        // Abort stops the post without a second message, and the row stays in the editor to be
        // corrected.
        rtl::Abort();
    }
    // When the check did not look at the note, the three note fields keep what they hold.
    if (!v.notaVerificada) return;
    // An unknown note does not stop the post: the user is warned, the number, sequence and
    // description are cleared together, and the movement is stored without a note.
    if (v.notaNaoLocalizada) {
        application()->MessageDlg(u"Nota Fiscal não localizada. Por favor verifique."_s, vcl::mtWarning, vcl::mbOK);
        DataSet.FieldByName(u"NOTA_SAIDA"_s).setValue(rtl::Variant::null());
        DataSet.FieldByName(u"SEQUENCIAL_NOTA_SAIDA"_s).setValue(rtl::Variant::null());
        DataSet.FieldByName(u"DESC_NOTA_SAIDA"_s).setValue(rtl::Variant::null());
        return;
    }
    DataSet.FieldByName(u"SEQUENCIAL_NOTA_SAIDA"_s).setValue(v.nota.sequencial);
    DataSet.FieldByName(u"DESC_NOTA_SAIDA"_s).setValue(v.nota.descricao);
}

// A movement with a settlement date cannot be deleted. Abort keeps the row; the settlement has to
// be undone in the editor first.
void TF_MovimentoContratoCambio::MainTableBeforeDelete(db::DataSet& DataSet)
{
    if (!DataSet.FieldByName(u"DATA_LIQUIDACAO"_s).Value().isNullOrEmpty()) {
        application()->MessageDlg(u"Operação não permitida! O Movimento de Contratos de Câmbio já foi liquidado."_s,
                                  vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
}

// Needs the editor, so it can be called only after FormCreate has run.
void TF_MovimentoContratoCambio::InverterCamposInvoiceContratoCambio()
{
    F_MovimentoContratoCambioDetalhe->Inverte();
}

// ---------------------------------------------------------------- editor

TF_MovimentoContratoCambioDetalhe::TF_MovimentoContratoCambioDetalhe(vcl::Component* owner,
                                                                     TF_MovimentoContratoCambio* lista)
    : fw::TF_DetailGrid5(owner, u"F_MovimentoContratoCambioDetalhe"_s),
      Q_Total(fw::Sessao(), u"Data_Base"_s),
      Q_Parametro(fw::Sessao(), u"Data_Base"_s),
      Q_Cotacao(fw::Sessao(), u"Data_Base"_s),
      Q_Invoice(fw::Sessao(), u"Data_Base"_s),
      lista_(lista)
{
    using T = TF_MovimentoContratoCambioDetalhe;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes Movimento de Contratos de Câmbio"_s).onCreate(&T::FormCreate).onShow(&T::FormShow);
    resize(720, 380);
    b.add(VCL_M(B_DesfazLiquidacao), ToolBar1).caption(u"&Desfaz Liquidação"_s).hint(u"Desfazer a Liquidação"_s)
        .onClick(&T::B_DesfazLiquidacaoClick);

    // Q_Total, Q_Parametro and Q_Cotacao take their parameters from the current row in their
    // BeforeOpen handlers, so closing and opening them is enough to refresh them. Q_Invoice has no
    // such handler, and its parameter must be set before each opening.
    b.query(VCL_M(Q_Total)).sql(SqlCambio(u"Movimento.Q_Total"_s).linhas).beforeOpen(&T::Q_TotalBeforeOpen)
        .afterOpen(&T::Q_TotalAfterOpen);
    b.source(VCL_M(DS_Total), Q_Total);
    for (const char* c : {"VALOR_SALDO_FINANCEIRO", "VALOR_SALDO_CONTRATO", "VALOR_SALDO_APLICACAO"})
        Q_Total.DeclareField(QString::fromLatin1(c), db::FieldType::Float).setDisplayFormat(u"##,###,##0.00"_s);
    b.query(VCL_M(Q_Parametro)).sql(SqlCambio(u"Movimento.Q_Parametro"_s).linhas).beforeOpen(&T::Q_ParametroBeforeOpen);
    b.query(VCL_M(Q_Cotacao)).sql(SqlCambio(u"Movimento.Q_Cotacao"_s).linhas).beforeOpen(&T::Q_CotacaoBeforeOpen);
    b.query(VCL_M(Q_Invoice)).sql(SqlCambio(u"Movimento.Q_Invoice"_s).linhas);

    // The controls are bound to the list's data source: what is typed here goes straight into the
    // list's current row, and nothing has to be copied back on saving.
    db::DataSource& mov = lista->DS_MainTable;
    b.add(VCL_M(pnlDados), this).in(ClientLayout(), 1);
    auto* g = new QGridLayout(pnlDados);
    b.add(VCL_M(lblCodigo), pnlDados).caption(u"Código"_s).at(g, 0, 0);
    b.add(VCL_M(DBText1), pnlDados).field(mov, u"ID_MOVIMENTO_CONTRATO_CAMBIO"_s).at(g, 0, 1);
    b.add(VCL_M(lblEmpresa), pnlDados).caption(u"Empresa"_s).at(g, 0, 2);
    b.add(VCL_M(DBText2), pnlDados).field(lista->DS_Empresa, u"RAZAO_SOCIAL"_s).at(g, 0, 3, 1, 2);
    b.add(VCL_M(Label3), pnlDados).caption(u"Contrato Câmbio"_s).at(g, 1, 0);
    b.add(VCL_M(DBEdit1), pnlDados).field(mov, u"ID_CONTRATO_CAMBIO"_s).at(g, 1, 1).onExit(&T::DBEdit1Exit)
        .onKeyDown(&T::DBEdit1KeyDown);
    b.add(VCL_M(SpeedButton1), pnlDados).caption(u"..."_s).at(g, 1, 2).onClick(&T::SpeedButton1Click);
    b.add(VCL_M(DBText3), pnlDados).field(mov, u"NUMERO_CONTRATO"_s).at(g, 1, 3, 1, 2);
    b.add(VCL_M(Label4), pnlDados).caption(u"Invoice"_s).at(g, 2, 0);
    b.add(VCL_M(DBEdit2), pnlDados).field(mov, u"ID_INVOICE"_s).at(g, 2, 1).onExit(&T::DBEdit2Exit)
        .onKeyDown(&T::DBEdit2KeyDown);
    b.add(VCL_M(SpeedButton2), pnlDados).caption(u"..."_s).at(g, 2, 2).onClick(&T::SpeedButton2Click);
    b.add(VCL_M(DBText4), pnlDados).field(mov, u"NUMERO_INVOICE"_s).at(g, 2, 3, 1, 2);
    b.add(VCL_M(lblDataVinculacao), pnlDados).caption(u"Data Vinculação"_s).at(g, 3, 0);
    b.add(VCL_M(cxDBDateEdit1), pnlDados).field(mov, u"DATA_MOVIMENTO"_s).at(g, 3, 1).onExit(&T::cxDBDateEdit1Exit);
    b.add(VCL_M(Label6), pnlDados).caption(u"Valor "_s).at(g, 3, 2);
    b.add(VCL_M(DBEdit3), pnlDados).field(mov, u"VALOR"_s).at(g, 3, 3);
    // The field holds 1 or 0. As MainTableAfterInsert writes 0, the box starts unticked unless the
    // invoice's value replaces it.
    b.add(VCL_M(DBCheckBox1), pnlDados).caption(u"Adiantamento"_s).field(mov, u"ADIANTAMENTO"_s).at(g, 3, 4)
        .checkedValues(u"1"_s, u"0"_s);
    b.add(VCL_M(lblDataLiquidacao), pnlDados).caption(u"Data Liquidação"_s).at(g, 4, 0);
    b.add(VCL_M(cxDBDateEdit2), pnlDados).field(mov, u"DATA_LIQUIDACAO"_s).at(g, 4, 1).onEnter(&T::cxDBDateEdit2Enter)
        .onExit(&T::cxDBDateEdit2Exit);
    b.add(VCL_M(lblCotacao), pnlDados).caption(u"Cotação"_s).at(g, 4, 2);
    b.add(VCL_M(edtCotacao), pnlDados).field(mov, u"TAXA_CONVERSAO"_s).at(g, 4, 3);
    b.add(VCL_M(lblNotaFiscal), pnlDados).caption(u"Nota Fiscal"_s).at(g, 5, 0);
    b.add(VCL_M(edtNotaFiscal), pnlDados).field(mov, u"NOTA_SAIDA"_s).at(g, 5, 1).onExit(&T::edtNotaFiscalExit)
        .onKeyDown(&T::edtNotaFiscalKeyDown);
    b.add(VCL_M(btnNotaFiscal), pnlDados).caption(u"..."_s).at(g, 5, 2).onClick(&T::btnNotaFiscalClick);
    b.add(VCL_M(DBText5), pnlDados).field(mov, u"DESC_NOTA_SAIDA"_s).at(g, 5, 3, 1, 2);
    b.add(VCL_M(lblSaldoContrato), pnlDados).caption(u"Saldo a Vincular"_s).at(g, 6, 0);
    b.add(VCL_M(txtSaldoContrato), pnlDados).field(DS_Total, u"VALOR_SALDO_CONTRATO"_s).at(g, 6, 1);
    b.add(VCL_M(lblSaldoInvoice), pnlDados).caption(u"Saldo Financeiro Invoice"_s).at(g, 7, 0);
    b.add(VCL_M(txtSaldoInvoice), pnlDados).field(DS_Total, u"VALOR_SALDO_APLICACAO"_s).at(g, 7, 1);
}

// The row being edited, which is the current row of the list; moving the list's cursor would
// change what this window shows.
db::DataSet& TF_MovimentoContratoCambioDetalhe::Mov() const
{
    return lista_->MainTable;
}

void TF_MovimentoContratoCambioDetalhe::FormCreate(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormCreate(Sender);
    FirstTabField = DBEdit1;
}

void TF_MovimentoContratoCambioDetalhe::Inverte()
{
    // From the invoice the invoice is given and the contract is chosen: the
    // invoice row goes first, and the invoice balance before the contract's.
    auto* g = static_cast<QGridLayout*>(pnlDados->layout());
    // Exchanges two groups of widgets between two grid rows. Positions are recorded first, then
    // each widget moves to the other row and keeps its column and spans. removeWidget only takes
    // it out of the layout, so it remains a child of the panel and can be added again.
    auto troca = [g](std::initializer_list<QWidget*> a, int linhaA, std::initializer_list<QWidget*> b, int linhaB) {
        std::vector<std::pair<QWidget*, std::array<int, 4>>> posicoes;
        for (auto* lista : {&a, &b})
            for (QWidget* w : *lista) {
                int r, c, rs, cs;
                g->getItemPosition(g->indexOf(w), &r, &c, &rs, &cs);
                posicoes.push_back({w, {r, c, rs, cs}});
            }
        for (auto& [w, p] : posicoes) {
            g->removeWidget(w);
            const int linha = p[0] == linhaA ? linhaB : linhaA;
            g->addWidget(w, linha, p[1], p[2], p[3]);
        }
    };
    // For example, the contract's label goes from row 1, column 0 to row 2, column 0, the
    // invoice's label goes the opposite way, and the contract number keeps its column 3 and its
    // width of two columns.
    troca({Label3, DBEdit1, SpeedButton1, DBText3}, 1, {Label4, DBEdit2, SpeedButton2, DBText4}, 2);
    troca({lblSaldoContrato, txtSaldoContrato}, 6, {lblSaldoInvoice, txtSaldoInvoice}, 7);
    invertido_ = !invertido_;
    // The invoice is locked whichever way the rows were exchanged. A second call would restore the
    // order of the rows but not free the field.
    somenteLeitura(DBEdit2, true);
    SpeedButton2->SetEnabled(false);
}

// Switches both dates together. Enabled state, read-only state and colour are set as one, so a
// closed date also looks closed.
void TF_MovimentoContratoCambioDetalhe::PermiteDatas(bool permite)
{
    for (vcl::DBDateEdit* e : {cxDBDateEdit1, cxDBDateEdit2}) {
        e->SetEnabled(permite);
        e->SetReadOnly(!permite);
        e->SetColor(permite ? kClWindow : kClBtnFace);
    }
}

// Sets the editor up for the row it is about to show, in steps that build on each other: company
// parameters and remembered dates first, then the controls for a new or an existing movement, then
// the balances, and last the company's lock, which has to come after the mode has chosen its own
// states.
void TF_MovimentoContratoCambioDetalhe::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormShow(Sender);
    db::DataSet& m = Mov();
    Q_Parametro.Close();
    Q_Parametro.Open();
    // Both start from the stored date. The old one tells MainTableBeforePost whether the movement
    // was already settled; the new one is the date for which a rate is looked up.
    oldDataLiquidacao = newDataLiquidacao = m.FieldByName(u"DATA_LIQUIDACAO"_s).Value();
    Label6->SetCaption(u"Valor "_s + m.FieldByName(u"CIFRA"_s).AsString());
    // The contract's currency, for a rate typed before the contract field is left.
    codigo_indice = m.FieldByName(u"CODIGO_INDICE"_s).Value().isNullOrEmpty() ? 0 : m.FieldByName(u"CODIGO_INDICE"_s).AsFloat();

    const bool novo = m.State() == db::DataSetState::Insert;
    if (novo) {
        somenteLeitura(DBEdit1, false);
        SpeedButton1->SetEnabled(true);
        cxDBDateEdit1->SetReadOnly(false);
        somenteLeitura(DBEdit3, false);
        cxDBDateEdit2->SetReadOnly(true);
        if (lista_->CadastroInvoice) {
            // The invoice was filled in by MainTableAfterInsert, so nobody leaves the field.
            // Calling the exit handler here fetches the invoice number and proposes the value.
            DBEdit2Exit(Sender);
            somenteLeitura(DBEdit2, true);
            SpeedButton2->SetEnabled(false);
        }
        DBCheckBox1->SetEnabled(true);
        B_DesfazLiquidacao->SetEnabled(false);
        B_Grava->SetEnabled(true);
    } else {
        // The contract, the invoice and the advance mark of an existing movement are fixed; to
        // change them the movement has to be deleted and entered again.
        somenteLeitura(DBEdit1, true);
        somenteLeitura(DBEdit2, true);
        cxDBDateEdit1->SetReadOnly(true);
        const rtl::Variant liq = m.FieldByName(u"DATA_LIQUIDACAO"_s).Value();
        // A date of 0 or less is treated like no date, so the movement still counts as unsettled.
        if (liq.isNullOrEmpty() || liq.toDouble() <= 0) {
            cxDBDateEdit2->SetReadOnly(!lista_->vPermitirLiquidar);
            // The value of a stored, unsettled movement can be changed only where the caller
            // allows settling.
            somenteLeitura(DBEdit3, !lista_->vPermitirLiquidar);
            B_DesfazLiquidacao->SetEnabled(false);
            B_Grava->SetEnabled(true);
            edtCotacao->SetEnabled(true);
        } else {
            // Once settled, the date, the value and the rate are closed. The undo button opens
            // them again, and it is enabled only where the caller allows settling.
            cxDBDateEdit2->SetReadOnly(true);
            somenteLeitura(DBEdit3, true);
            somenteLeitura(edtCotacao, true);
            B_DesfazLiquidacao->SetEnabled(lista_->vPermitirLiquidar);
        }
        SpeedButton1->SetEnabled(false);
        SpeedButton2->SetEnabled(false);
        DBCheckBox1->SetEnabled(false);
    }
    Q_Total.Close();
    Q_Total.Open();

    // A company without a parameter row is not restricted; otherwise EdicaoContratoLiberada
    // decides from the two parameters.
    const bool permite = Q_Parametro.IsEmpty() ||
                         EdicaoContratoLiberada(Q_Parametro.FieldByName(u"utiliza_integracao_knra"_s).Value(),
                                                Q_Parametro.FieldByName(u"KNRA_PERMITE_EDITAR_CONTRATO"_s).Value());
    // The lock only takes away: a lookup the mode disabled (the given invoice,
    // an existing movement's contract) stays disabled when editing is allowed.
    if (!permite) {
        for (vcl::Control* c : std::initializer_list<vcl::Control*>{DBEdit1, DBEdit2, DBEdit3, cxDBDateEdit1, cxDBDateEdit2,
                                                                     SpeedButton1, SpeedButton2, DBCheckBox1, B_Novo,
                                                                     B_Grava, edtCotacao})
            c->SetEnabled(false);
        Novo1->SetEnabled(false);
        Grava1->SetEnabled(false);
    } else {
        // Here the dates depend on the settlement alone: both are closed, then opened again if the
        // row has no settlement date. This replaces the read-only states that the mode gave them
        // above.
        PermiteDatas(false);
        if (m.FieldByName(u"DATA_LIQUIDACAO"_s).Value().isNullOrEmpty()) PermiteDatas(true);
    }
}

// Runs after the contract or the invoice changes. The balances are reopened before any of the
// tests, because the window shows them for existing movements too; only the proposal is limited to
// new rows.
void TF_MovimentoContratoCambioDetalhe::ValorPadrao()
{
    db::DataSet& m = Mov();
    Q_Total.Close();
    Q_Total.Open();
    if (m.State() != db::DataSetState::Insert) return;
    const rtl::Variant atual = m.FieldByName(u"VALOR"_s).Value();
    // An amount already present is kept: 150 stays 150, while 0 or null takes the proposal. A
    // proposal once written counts as an amount too, so choosing another contract afterwards does
    // not replace it.
    if (!atual.isNullOrEmpty() && atual.toDouble() != 0) return;
    SaldosMovimento s;
    s.financeiro = Q_Total.FieldByName(u"VALOR_SALDO_FINANCEIRO"_s).Value();
    s.contrato = Q_Total.FieldByName(u"VALOR_SALDO_CONTRATO"_s).Value();
    const rtl::Variant padrao = ValorPadraoMovimento(s);
    // Without a proposal the value stays as it was instead of being set to null.
    if (!padrao.isNullOrEmpty()) m.FieldByName(u"VALOR"_s).setValue(padrao);
}

void TF_MovimentoContratoCambioDetalhe::SpeedButton1Click(vcl::Component* Sender)
{
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
    const double id = Mov().FieldByName(u"ID_MOVIMENTO_CONTRATO_CAMBIO"_s).AsFloat();
    const rtl::Variant empresa = lista_->EmpresaAtual();
    QString sql = SqlCambio(u"Movimento.PesquisaContrato"_s).texto();
    // Ids are held as doubles, and QString::number would write a double such as 1234567 as
    // 1.23457e+06. Going through qint64 puts plain digits into the SQL. A missing company becomes
    // 0.
    sql.replace(u"%MOVIMENTO%"_s, QString::number(qint64(id)));
    sql.replace(u"%EMPRESA%"_s, QString::number(qint64(empresa.isNullOrEmpty() ? 0 : empresa.toDouble())));
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(sql, 1, 2, 3, fw::pgWordSearch, QString());
    // Nothing was chosen, so the row is neither changed nor put into edit.
    if (v.isNullOrEmpty()) return;
    if (!editando(Mov())) Mov().Edit();
    Mov().FieldByName(u"ID_CONTRATO_CAMBIO"_s).setValue(v);
    // Setting the field from code is not leaving it, so the exit handler is called to fetch the
    // number, the currency and the balances.
    DBEdit1Exit(Sender);
}

// Looks the typed contract up for the list's company and copies its number and currency into the
// row. An empty id skips the lookup but still refreshes the balances, which then no longer include
// a contract.
void TF_MovimentoContratoCambioDetalhe::DBEdit1Exit(vcl::Component*)
{
    db::DataSet& m = Mov();
    const rtl::Variant id = m.FieldByName(u"ID_CONTRATO_CAMBIO"_s).Value();
    if (!id.isNullOrEmpty()) {
        const ContratoMovimento c = BuscaContratoMovimento(lista_->MainTable.database(), id, lista_->EmpresaAtual());
        // With an unknown contract the number and the currency caption are cleared and Abort
        // leaves before ValorPadrao, so no value is proposed for it. The typed id remains in the
        // field to be corrected.
        if (!c.achou) {
            application()->MessageDlg(u"Contrato Câmbio não localizado. Por favor verifique."_s, vcl::mtWarning, vcl::mbOK);
            m.FieldByName(u"NUMERO_CONTRATO"_s).setValue(rtl::Variant::null());
            Label6->SetCaption(u"Valor "_s);
            rtl::Abort();
        }
        m.FieldByName(u"NUMERO_CONTRATO"_s).setValue(c.numero);
        m.FieldByName(u"CIFRA"_s).setValue(c.cifra);
        m.FieldByName(u"CODIGO_INDICE"_s).setValue(c.codigoIndice);
        Label6->SetCaption(u"Valor "_s + c.cifra);
        // Kept for Q_CotacaoBeforeOpen, which looks the rate up in this currency; a contract
        // without one gives 0.
        codigo_indice = c.codigoIndice.isNullOrEmpty() ? 0 : c.codigoIndice.toDouble();
    }
    ValorPadrao();
}

void TF_MovimentoContratoCambioDetalhe::DBEdit1KeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    // The lookup only where the button could be pressed: a locked or read-only
    // movement keeps its contract.
    if (Key == vcl::VK_F3 && SpeedButton1->Enabled()) SpeedButton1Click(Sender);
}

void TF_MovimentoContratoCambioDetalhe::SpeedButton2Click(vcl::Component* Sender)
{
    if (DBEdit2->CanFocus()) DBEdit2->SetFocus();
    const rtl::Variant v =
        fw::F_PesquisaGlobal5->Open(SqlCambio(u"Movimento.PesquisaInvoice"_s).texto(), 1, 2, 3, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    if (!editando(Mov())) Mov().Edit();
    Mov().FieldByName(u"ID_INVOICE"_s).setValue(v);
    DBEdit2Exit(Sender);
}

// Fetches the invoice number and then the balances. Unlike an unknown contract, an unknown invoice
// gives no message here: its number becomes null and the handler goes on.
void TF_MovimentoContratoCambioDetalhe::DBEdit2Exit(vcl::Component*)
{
    db::DataSet& m = Mov();
    const rtl::Variant id = m.FieldByName(u"ID_INVOICE"_s).Value();
    if (!id.isNullOrEmpty()) {
        Q_Invoice.Close();
        Q_Invoice.ParamByName(u"ID_INVOICE"_s).setValue(id);
        Q_Invoice.Open();
        m.FieldByName(u"NUMERO_INVOICE"_s)
            .setValue(Q_Invoice.IsEmpty() ? rtl::Variant::null() : Q_Invoice.FieldByName(u"NUMERO_INVOICE"_s).Value());
    }
    ValorPadrao();
}

void TF_MovimentoContratoCambioDetalhe::DBEdit2KeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3 && SpeedButton2->Enabled()) SpeedButton2Click(Sender);
}

// The balance query takes the movement date as a parameter, so a changed date needs a new reading.
// No value is proposed here.
void TF_MovimentoContratoCambioDetalhe::cxDBDateEdit1Exit(vcl::Component*)
{
    Q_Total.Close();
    Q_Total.Open();
}

void TF_MovimentoContratoCambioDetalhe::cxDBDateEdit2Enter(vcl::Component*)
{
    oldDataLiquidacao = Mov().FieldByName(u"DATA_LIQUIDACAO"_s).Value();
}

// Proposes the rate of the settlement date. The date has to be stored in newDataLiquidacao before
// Q_Cotacao opens, because its BeforeOpen handler reads it from there and not from the row.
void TF_MovimentoContratoCambioDetalhe::cxDBDateEdit2Exit(vcl::Component*)
{
    db::DataSet& m = Mov();
    newDataLiquidacao = m.FieldByName(u"DATA_LIQUIDACAO"_s).Value();
    const QString texto = cxDBDateEdit2->IsEmpty() ? QString() : m.FieldByName(u"DATA_LIQUIDACAO"_s).AsString();
    // These dates bring no rate. They are compared as text, so the test depends on AsString giving
    // day, month and year in this form.
    if (texto.isEmpty() || texto == QLatin1String("00/00/0000") || texto == QLatin1String("31/12/2000")) return;
    Q_Cotacao.Close();
    Q_Cotacao.Open();
    // Without a quotation for that day the rate already in the row stays, so one typed by hand is
    // not lost.
    if (Q_Cotacao.IsEmpty() || Q_Cotacao.FieldByName(u"VALOR"_s).Value().isNullOrEmpty()) return;
    if (!editando(m)) m.Edit();
    m.FieldByName(u"TAXA_CONVERSAO"_s).setValue(Q_Cotacao.FieldByName(u"VALOR"_s).Value());
}

// The notes offered are those of the movement's invoice, so an invoice has to be chosen first.
// Without one the user is warned and the note is cleared.
void TF_MovimentoContratoCambioDetalhe::btnNotaFiscalClick(vcl::Component* Sender)
{
    db::DataSet& m = Mov();
    if (edtNotaFiscal->CanFocus()) edtNotaFiscal->SetFocus();
    const rtl::Variant invoice = m.FieldByName(u"ID_INVOICE"_s).Value();
    if (invoice.isNullOrEmpty() || invoice.toDouble() <= 0) {
        application()->MessageDlg(u"Invoice Precisa ser Informada. Por favor verifique!"_s, vcl::mtWarning, vcl::mbOK);
        m.FieldByName(u"NOTA_SAIDA"_s).setValue(rtl::Variant::null());
        m.FieldByName(u"DESC_NOTA_SAIDA"_s).setValue(rtl::Variant::null());
        return;
    }
    QString sql = SqlCambio(u"Movimento.PesquisaNota"_s).texto();
    sql.replace(u"%INVOICE%"_s, QString::number(qint64(invoice.toDouble())));
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(sql, 1, 2, 3, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    if (!editando(m)) m.Edit();
    m.FieldByName(u"NOTA_SAIDA"_s).setValue(v);
    edtNotaFiscalExit(Sender);
}

// Confirms that the typed note belongs to the movement's invoice and fills in its sequence and
// description. MainTableBeforePost checks the note again on saving and may rewrite both.
void TF_MovimentoContratoCambioDetalhe::edtNotaFiscalExit(vcl::Component*)
{
    db::DataSet& m = Mov();
    const rtl::Variant nota = m.FieldByName(u"NOTA_SAIDA"_s).Value();
    if (vazio(nota)) {
        m.FieldByName(u"DESC_NOTA_SAIDA"_s).setValue(rtl::Variant::null());
        return;
    }
    const rtl::Variant invoice = m.FieldByName(u"ID_INVOICE"_s).Value();
    // Without an invoice the search is skipped and an empty result is used; the message below then
    // names the missing invoice and not the note.
    const NotaInvoice n = invoice.isNullOrEmpty() ? NotaInvoice{} : BuscaNotaInvoice(lista_->MainTable.database(), invoice, nota);
    if (invoice.isNullOrEmpty() || !n.achou) {
        application()->MessageDlg(invoice.isNullOrEmpty() ? u"Invoice Precisa ser Informada. Por favor verifique!"_s
                                                           : u"Nota Fiscal não localizada. Por favor verifique."_s,
                                  vcl::mtWarning, vcl::mbOK);
        m.FieldByName(u"NOTA_SAIDA"_s).setValue(rtl::Variant::null());
        m.FieldByName(u"DESC_NOTA_SAIDA"_s).setValue(rtl::Variant::null());
        return;
    }
    m.FieldByName(u"SEQUENCIAL_NOTA_SAIDA"_s).setValue(n.sequencial);
    m.FieldByName(u"DESC_NOTA_SAIDA"_s).setValue(n.descricao);
}

void TF_MovimentoContratoCambioDetalhe::edtNotaFiscalKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3 && btnNotaFiscal->Enabled()) btnNotaFiscalClick(Sender);
}

void TF_MovimentoContratoCambioDetalhe::B_DesfazLiquidacaoClick(vcl::Component*)
{
    if (!B_DesfazLiquidacao->Enabled()) return;
    DesfazLiquidacao();
}

// Undoes the settlement after a confirmation: clears the date and the rate, writes the row at
// once, then puts it back into edit with its fields open. If the user declines, nothing is
// touched.
void TF_MovimentoContratoCambioDetalhe::DesfazLiquidacao()
{
    if (application()->MessageDlg(u"Deseja Desfazer a Liquidação do Movimento de Contrato de Câmbio?"_s,
                                  vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes)
        return;
    db::Query& m = lista_->MainTable;
    try {
        // Written at once, in a transaction of its own: the editor's save is not needed for it.
        db::TransactionGuard transacao(m.database());
        if (!editando(m)) m.Edit();
        m.FieldByName(u"DATA_LIQUIDACAO"_s).setValue(rtl::Variant::null());
        m.FieldByName(u"TAXA_CONVERSAO"_s).setValue(rtl::Variant::null());
        // Post sends the whole row, so other changes pending in the editor, such as a note, are
        // stored with it. It also runs MainTableBeforePost, which may refuse.
        m.Post();
        m.ApplyUpdates();
        transacao.commit();
        // Comes after the commit, so the pending changes are dropped only once the database has
        // really kept them.
        m.CommitUpdates();
    } catch (const rtl::EAbort&) {
        // A refusal in MainTableBeforePost has already shown its message; it is passed on here so
        // that it is not reported a second time as a failure.
        throw;
    } catch (const std::exception& e) {
        // Puts the row back into edit after the error, so the user can go on working in the open
        // window.
        if (!editando(m)) m.Edit();
        application()->MessageDlg(u"Falha ao Desfazer a Liquidação! \r\nErro: "_s + QString::fromUtf8(e.what()),
                                  vcl::mtError, vcl::mbOK);
        return;
    }
    m.Edit();
    // Both remembered dates now hold the cleared one, so the next save counts as that of an
    // unsettled movement and a new settlement is checked as a first one.
    newDataLiquidacao = oldDataLiquidacao = m.FieldByName(u"DATA_LIQUIDACAO"_s).Value();
    // Opens what FormShow had closed for a settled movement, since the window stays open and
    // FormShow does not run again.
    PermiteDatas(true);
    somenteLeitura(DBEdit3, false);
    somenteLeitura(edtCotacao, false);
    edtCotacao->SetEnabled(true);
    B_DesfazLiquidacao->SetEnabled(false);
}

// Hands the current row to the balance query, whatever has been entered so far. A movement without
// a date uses the server's present time, so balances can be shown before the date is typed.
void TF_MovimentoContratoCambioDetalhe::Q_TotalBeforeOpen(db::DataSet&)
{
    db::DataSet& m = Mov();
    rtl::Variant data = m.FieldByName(u"DATA_MOVIMENTO"_s).Value();
    if (data.isNullOrEmpty() || data.toDouble() <= 0) data = rtl::Variant::fromDate(fw::DataHoraServidor());
    // Turns an empty value into a real null, so a contract or invoice not yet chosen reaches the
    // query as null and not as empty text.
    auto nulo = [](const rtl::Variant& v) { return v.isNullOrEmpty() ? rtl::Variant::null() : v; };
    Q_Total.ParamByName(u"ID_MOVIMENTO_CONTRATO_CAMBIO"_s).setValue(nulo(m.FieldByName(u"ID_MOVIMENTO_CONTRATO_CAMBIO"_s).Value()));
    Q_Total.ParamByName(u"ID_INVOICE"_s).setValue(nulo(m.FieldByName(u"ID_INVOICE"_s).Value()));
    Q_Total.ParamByName(u"ID_CONTRATO_CAMBIO"_s).setValue(nulo(m.FieldByName(u"ID_CONTRATO_CAMBIO"_s).Value()));
    Q_Total.ParamByName(u"DATA_MOVIMENTO"_s).setValue(data);
}

void TF_MovimentoContratoCambioDetalhe::Q_TotalAfterOpen(db::DataSet& DataSet)
{
    for (const char* c : {"VALOR_SALDO_FINANCEIRO", "VALOR_SALDO_CONTRATO", "VALOR_SALDO_APLICACAO"})
        DataSet.FieldByName(QString::fromLatin1(c)).setDisplayFormat(u"##,###,##0.00"_s);
}

void TF_MovimentoContratoCambioDetalhe::Q_ParametroBeforeOpen(db::DataSet&)
{
    Q_Parametro.ParamByName(u"codigo_empresa"_s).setValue(Mov().FieldByName(u"CODIGO_EMPRESA"_s).Value());
}

// Uses the remembered currency and date and not the row's fields, so both have to be up to date
// before opening: DBEdit1Exit or FormShow sets the currency, cxDBDateEdit2Exit the date.
void TF_MovimentoContratoCambioDetalhe::Q_CotacaoBeforeOpen(db::DataSet&)
{
    Q_Cotacao.ParamByName(u"INDICE"_s).setValue(codigo_indice);
    Q_Cotacao.ParamByName(u"DATA_LIQUIDACAO"_s).setValue(newDataLiquidacao);
}

}  // namespace ov
