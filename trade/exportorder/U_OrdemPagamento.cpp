// The payment order list: one company's orders, newest first, following the
// company box; its record editor's header checks run in its BeforePost.

#include "trade/exportorder/U_OrdemPagamento.h"

#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/TitulosGrade.h"
#include "trade/exportorder/regras/CambioPagamentoRegras.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QHBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ov {

// Null until a list window is assigned to it from outside; nothing in the constructor does so.
QPointer<TF_OrdemPagamento> F_OrdemPagamento;

// Builds the whole window in code: controls, queries and their events, then the grid. No query is
// opened here, so the order list stays closed until a later step opens it; FormShow starts that by
// opening Q_Empresa.
TF_OrdemPagamento::TF_OrdemPagamento(vcl::Component* owner)
    : fw::TF_EntryGrid5(owner, u"F_OrdemPagamento"_s), Q_Empresa(fw::Sessao(), u"Data_Base"_s)
{
    using T = TF_OrdemPagamento;
    vcl::FormBuilder b(this);
    b.form().caption(u"Ordem de Pagamento"_s).onCreate(&T::FormCreate).onShow(&T::FormShow).onDestroy(&T::FormDestroy);
    resize(1000, 600);
    // The list is narrowed by the company box alone, so the inherited filter button and menu item
    // are hidden.
    B_Filtro->SetVisible(false);
    Filtro1->SetVisible(false);

    b.add(VCL_M(pnlEmpresa), Template_Panel1).in(ClientLayout());
    auto* linha = new QHBoxLayout(pnlEmpresa);
    b.add(VCL_M(lblEmpresa), pnlEmpresa).caption(u"Empresa"_s).in(linha);
    b.add(VCL_M(cmbEmpresa), pnlEmpresa).in(linha, 1).list(DS_Empresa, u"CODIGO_EMPRESA"_s, u"RAZAO_SOCIAL"_s)
        .onClick(&T::cmbEmpresaCloseUp);

    // BeforePost is the last gate before an order is written, so its checks hold however the post
    // was started.
    b.query(VCL_M(MainTable)).sql(SqlCambio(u"OP.MainTable"_s).linhas).afterInsert(&T::MainTableAfterInsert)
        .afterOpen(&T::MainTableAfterOpen).beforePost(&T::MainTableBeforePost);
    UPD_MainTable.InsertSQL().setText(SqlCambio(u"OP.Insert"_s).texto());
    UPD_MainTable.ModifySQL().setText(SqlCambio(u"OP.Modify"_s).texto());
    UPD_MainTable.DeleteSQL().setText(SqlCambio(u"OP.Delete"_s).texto());
    // Company 0 stands for no selection, the same value EmpresaSelecionada returns, so an open
    // made before a company is chosen has a defined parameter.
    MainTable.ParamByName(u"CODIGO_EMPRESA"_s).setValue(0);
    // Declared, so that types and formats hold from the first open (an empty list included).
    for (const char* c : {"VALOR", "VALOR_VINCULADO", "VALOR_SALDO", "TOTAL_MOVIMENTOS_CREDITOS", "TOTAL_MOVIMENTOS_DEBITOS"})
        MainTable.DeclareField(QString::fromLatin1(c), db::FieldType::Float).setDisplayFormat(u"##,###,##0.00"_s);
    // The scroll event ties the list to the company: moving Q_Empresa to another row reloads
    // MainTable, whatever caused the move.
    b.query(VCL_M(Q_Empresa)).sql(SqlCambio(u"OP.Q_Empresa"_s).linhas).afterScroll(&T::Q_EmpresaAfterScroll);
    b.source(VCL_M(DS_Empresa), Q_Empresa);

    b.add(VCL_M(cxGridPrincipalDBBTV), Template_Panel1, vcl::GridKind::BandedView).source(DS_MainTable).readOnly()
        .in(ClientLayout(), 1).onDblClick(&T::cxGridPrincipalDBBTVCellDblClick).onTitleClick(&T::CliqueTitulo);
    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    static const Coluna colunas[] = {{"DATA", "Data"},
                                     {"NUMERO_ORDEM_PAGAMENTO", "Número"},
                                     {"CODIGO_BANCO", "Banco Recebedor"},
                                     {"DESCRICAO_BANCO", "Nome"},
                                     {"DESCRICAO_INDICE", "Moeda"},
                                     {"VALOR", "Total"},
                                     {"VALOR_VINCULADO", "Vinculado"},
                                     {"VALOR_SALDO", "Saldo"}};
    const int dados = cxGridPrincipalDBBTV->AddBand(QString());
    const int valores = cxGridPrincipalDBBTV->AddBand(u"Valores"_s);
    for (const Coluna& c : colunas) {
        const QString campo = QString::fromLatin1(c.campo);
        vcl::GridColumn* col = b.column(cxGridPrincipalDBBTV, campo, QString::fromUtf8(c.titulo));
        // The field name decides the band and the width. VALOR_SALDO goes under "Valores" at 115
        // wide, DESCRICAO_BANCO under the untitled band at 200, and CODIGO_BANCO under the
        // untitled band at 115. A new amount column must start with VALOR to land among the
        // amounts.
        col->SetBandIndex(campo.startsWith(u"VALOR"_s) ? valores : dados);
        col->SetWidth(campo.startsWith(u"DESCRICAO"_s) ? 200 : 115);
    }
    AjustaLarguraTitulos(*cxGridPrincipalDBBTV);
    cxGridBandTV = cxGridPrincipalDBBTV;

    // These buttons come from the base form and are only pointed at this class's handlers. Except
    // for B_NovoClick, each handler also calls the base version first or last, so the base
    // behaviour is kept.
    b.inherited(B_Novo).onClick(&T::B_NovoClick);
    b.inherited(B_Altera).onClick(&T::B_AlteraClick);
    b.inherited(B_Exclui).onClick(&T::B_ExcluiClick);
    b.inherited(B_Localiza).onClick(&T::B_LocalizaClick);
    b.inherited(B_Print).onClick(&T::B_PrintClick);
}

int TF_OrdemPagamento::EmpresaSelecionada() const
{
    // A closed query has no current row to read, so it counts as no company, as an empty one does.
    if (!Q_Empresa.Active() || Q_Empresa.IsEmpty()) return 0;
    return Q_Empresa.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger();
}

void TF_OrdemPagamento::FormCreate(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::FormCreate(Sender);
    // The editor is created once and reused for each order. The new, change and delete handlers
    // use it without a null check, so it must exist before a button can be clicked. The list is
    // passed twice: as owner and as the form the editor reports back to.
    F_OrdemPagamentoDetalhe = vcl::createForm<TF_OrdemPagamentoDetalhe>(this, this);
}

void TF_OrdemPagamento::FormDestroy(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::FormDestroy(Sender);
    if (F_OrdemPagamentoDetalhe) F_OrdemPagamentoDetalhe->Release();
    // Cleared at once, as a released form may be freed only later; until then the pointer would
    // still name it.
    F_OrdemPagamentoDetalhe = nullptr;
}

void TF_OrdemPagamento::FormShow(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::FormShow(Sender);
    // Closing first makes each show read the companies again.
    Q_Empresa.Close();
    Q_Empresa.Open();   // its scroll opens the first company's orders
    // Opening the query does not move the box, so its key is set by hand to the company whose
    // orders are listed.
    if (!Q_Empresa.IsEmpty()) cmbEmpresa->SetKeyValue(Q_Empresa.FieldByName(u"CODIGO_EMPRESA"_s).Value());
}

void TF_OrdemPagamento::cmbEmpresaCloseUp(vcl::Component*)
{
    const rtl::Variant chave = cmbEmpresa->KeyValue();
    // Only moves the company row; the scroll event then does the reload. An empty key is ignored,
    // and the present list stays.
    if (!chave.isNullOrEmpty()) Q_Empresa.Locate(u"CODIGO_EMPRESA"_s, chave);
}

void TF_OrdemPagamento::Q_EmpresaAfterScroll(db::DataSet&)
{
    // Uses the same path as the search button, so scrolling and searching load the list in one
    // way.
    B_LocalizaClick(this);
}

void TF_OrdemPagamento::B_LocalizaClick(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::B_LocalizaClick(Sender);
    MainTable.Close();
    // The parameter is set while the query is closed and takes effect at the open. With the
    // company row on code 3, the list holds company 3's orders; with no company, it asks for code
    // 0.
    MainTable.ParamByName(u"CODIGO_EMPRESA"_s).setValue(EmpresaSelecionada());
    MainTable.Open();
}

void TF_OrdemPagamento::cxGridPrincipalDBBTVCellDblClick(vcl::Component* Sender)
{
    // A double click must not get round a disabled change button, so the button's state is checked
    // first.
    if (B_Altera->Enabled()) B_AlteraClick(Sender);
}

void TF_OrdemPagamento::B_NovoClick(vcl::Component*)
{
    // A row inserted in MainTable gets its key, number, company, date and zero amounts from
    // MainTableAfterInsert.
    F_OrdemPagamentoDetalhe->NovoRegistro(MainTable);
}

void TF_OrdemPagamento::B_AlteraClick(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::B_AlteraClick(Sender);
    F_OrdemPagamentoDetalhe->AlteraRegistro(MainTable);
}

void TF_OrdemPagamento::B_ExcluiClick(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::B_ExcluiClick(Sender);
    // An order whose items settled titles would leave them settled without
    // their payment: its items go first, each undoing its settlement.
    if (!MainTable.IsEmpty() &&
        fw::BuscaValorCampo(u"ZORPA_FIN.ORDEM_PAGAMENTO_ITEM"_s, u"COUNT(*)"_s, u"ID_ORDEM_PAGAMENTO"_s, QString(),
                            MainTable.FieldByName(u"ID_ORDEM_PAGAMENTO"_s).Value())
                .toDouble() > 0) {
        application()->MessageDlg(u"Operação não permitida! A Ordem de Pagamento possui Itens Vinculados. "
                                  "Exclua os itens antes. Por favor verifique!"_s,
                                  vcl::mtError, vcl::mbOK);
        // Abort raises a silent exception that leaves the handler before ExcluiRegistro. An order
        // with 2 items stops here; one with 0 goes on to the deletion.
        rtl::Abort();
    }
    F_OrdemPagamentoDetalhe->ExcluiRegistro(MainTable, true, 0);
}

void TF_OrdemPagamento::B_PrintClick(vcl::Component* Sender)
{
    // Set again before the base print runs, in case it was pointed elsewhere since the
    // constructor.
    cxGridBandTV = cxGridPrincipalDBBTV;
    fw::TF_EntryGrid5::B_PrintClick(Sender);
}

void TF_OrdemPagamento::MainTableAfterInsert(db::DataSet& DataSet)
{
    // One sequence value serves as both key and order number: with 57 drawn, both fields start at
    // 57. The number can still be changed in the editor, so the two may differ later; code that
    // identifies an order must use ID_ORDEM_PAGAMENTO.
    const double id = fw::ProximoSequencial(u"ZORPA_FIN.SQ_ORDEM_PAGAMENTO"_s);
    DataSet.FieldByName(u"ID_ORDEM_PAGAMENTO"_s).setValue(id);
    DataSet.FieldByName(u"NUMERO_ORDEM_PAGAMENTO"_s).setValue(id);
    DataSet.FieldByName(u"CODIGO_EMPRESA"_s).setValue(cmbEmpresa->KeyValue());
    // The whole part of the date-time value is the day and the fraction is the time, so floor
    // drops the time: 45000.75 becomes 45000. The day comes from the server, not from this
    // computer's clock.
    DataSet.FieldByName(u"DATA"_s).setValue(rtl::Variant::fromDate(std::floor(fw::DataHoraServidor())));
    // The amounts start at zero instead of null, so a new order shows and compares as numbers.
    for (const char* c : {"VALOR", "VALOR_VINCULADO", "VALOR_SALDO"}) DataSet.FieldByName(QString::fromLatin1(c)).setValue(0);
}

void TF_OrdemPagamento::MainTableAfterOpen(db::DataSet& DataSet)
{
    fw::TF_EntryGrid5::MainTableAfterOpen(DataSet);
    // Repeats the constructor's format for the same five fields after each open; a field added to
    // one list belongs in the other too.
    for (const char* c : {"VALOR", "VALOR_VINCULADO", "VALOR_SALDO", "TOTAL_MOVIMENTOS_CREDITOS", "TOTAL_MOVIMENTOS_DEBITOS"})
        DataSet.FieldByName(QString::fromLatin1(c)).setDisplayFormat(u"##,###,##0.00"_s);
}

// Copies the header into a plain structure, lets VerificaCabecalho judge it, then acts on the
// answer: fill in descriptions, let the post go on, or refuse it with a message.
void TF_OrdemPagamento::MainTableBeforePost(db::DataSet& DataSet)
{
    // May be null once FormDestroy has run. Financial control then counts as off, and a refusal
    // moves no focus.
    TF_OrdemPagamentoDetalhe* d = F_OrdemPagamentoDetalhe;
    CabecalhoOrdemPagamento c;
    c.numero = DataSet.FieldByName(u"NUMERO_ORDEM_PAGAMENTO"_s).Value();
    c.data = DataSet.FieldByName(u"DATA"_s).Value();
    c.codigoBanco = DataSet.FieldByName(u"CODIGO_BANCO"_s).Value();
    c.codigoIndice = DataSet.FieldByName(u"CODIGO_INDICE"_s).Value();
    c.valor = DataSet.FieldByName(u"VALOR"_s).Value();
    c.codigoIndiceConta = DataSet.FieldByName(u"CODIGO_INDICE_CONTA"_s).Value();
    c.descricaoIndiceConta = DataSet.FieldByName(u"DESCRICAO_INDICE_CONTA"_s).AsString();
    const VerificacaoCabecalho v =
        VerificaCabecalho(MainTable.database(), c, d && d->vAtivaControleFinanceiroNaOrdemPagamento);
    // Written before the refusal test, so a name that was looked up is shown even if another field
    // stops the post. When no lookup took place, the present description is left alone.
    if (v.bancoLido) DataSet.FieldByName(u"DESCRICAO_BANCO"_s).setValue(v.descricaoBanco);
    if (v.indiceLido) DataSet.FieldByName(u"DESCRICAO_INDICE"_s).setValue(v.descricaoIndice);
    // Returning normally is what lets the post proceed.
    if (v.recusa.vazia()) return;
    // The error flag changes only the kind of message; a warning refuses the post just as an error
    // does.
    application()->MessageDlg(v.recusa.mensagem, v.recusa.erro ? vcl::mtError : vcl::mtWarning, vcl::mbOK);
    if (d) {
        vcl::Control* foco = nullptr;
        switch (v.foco) {
        case FocoCabecalho::Numero: foco = d->edtNumero; break;
        case FocoCabecalho::Data: foco = d->edtData; break;
        case FocoCabecalho::Banco: foco = d->edtBancoRecebedor; break;
        case FocoCabecalho::Moeda: foco = d->edtMoeda; break;
        case FocoCabecalho::Valor: foco = d->edtValor; break;
        case FocoCabecalho::Nenhum: break;
        }
        // Focus moves before the Abort below, which ends the handler. With Nenhum it stays where
        // it is.
        if (foco) fw::FocaControle(foco);
    }
    // Cancels the post, so the row stays in editing and the user can correct it.
    rtl::Abort();
}

}  // namespace ov
