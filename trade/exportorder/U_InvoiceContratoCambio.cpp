/*
 * Shows the exchange contract movements of one invoice in two grids, advances and applications,
 * and saves each row as it is posted. The constructor only builds; Abre must follow to read the
 * permissions and open both queries. Typed cells raise field change events that fill the bank
 * name, the rate and the value in reais, with ajustando_ keeping the window's own writes from
 * raising them again. A post passes through GravaLinha before and Aplica after. The buttons
 * instead go through AbreMovimento, which works in a separate movement window and then reloads the
 * grid.
 */
#include "trade/exportorder/U_InvoiceContratoCambio.h"

#include "db/Transaction.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_MovimentoContratoCambio.h"
#include "trade/exportorder/TitulosGrade.h"
#include "trade/exportorder/regras/CambioPagamentoRegras.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ov {

namespace {
// Null and empty count as 0, so a permission that is not filled in reads as not granted.
double numero(const rtl::Variant& v)
{
    return v.isNullOrEmpty() ? 0 : v.toDouble();
}
}  // namespace

TF_InvoiceContratoCambio::TF_InvoiceContratoCambio(vcl::Component* owner, double idInvoice, int codigoEmpresa)
    : vcl::Form(owner, u"F_InvoiceContratoCambio"_s),
      Q_Adiantamento(fw::Sessao(), u"Data_Base"_s),
      Q_Aplicacao(fw::Sessao(), u"Data_Base"_s),
      Q_Parametros(fw::Sessao(), u"Data_Base"_s),
      idInvoice_(idInvoice),
      codigoEmpresa_(codigoEmpresa)
{
    using T = TF_InvoiceContratoCambio;
    vcl::FormBuilder b(this);
    b.form().caption(u"Contrato de Câmbio"_s);
    resize(900, 560);

    // Both queries use the same insert, modify and delete statements; the ADIANTAMENTO field set
    // in NovaLinha is what separates an advance from an application. Updates are cached, so a post
    // changes only memory until Aplica sends it to the database.
    b.query(VCL_M(Q_Adiantamento)).sql(SqlCambio(u"Q_Adiantamento"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_Adiantamento)).insertSql(SqlCambio(u"Upd_Movimento.Insert"_s).linhas)
        .modifySql(SqlCambio(u"Upd_Movimento.Modify"_s).linhas).deleteSql(SqlCambio(u"Upd_Movimento.Delete"_s).linhas)
        .source(VCL_M(DS_Adiantamento)).afterOpen(&T::Q_AdiantamentoAfterOpen).afterInsert(&T::Q_AdiantamentoAfterInsert)
        .beforePost(&T::Q_AdiantamentoBeforePost).afterPost(&T::Q_AdiantamentoAfterPost)
        .afterDelete(&T::Q_AdiantamentoAfterDelete);
    b.query(VCL_M(Q_Aplicacao)).sql(SqlCambio(u"Q_Aplicacao"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_Aplicacao)).insertSql(SqlCambio(u"Upd_Movimento.Insert"_s).linhas)
        .modifySql(SqlCambio(u"Upd_Movimento.Modify"_s).linhas).deleteSql(SqlCambio(u"Upd_Movimento.Delete"_s).linhas)
        .source(VCL_M(DS_Aplicacao)).afterOpen(&T::Q_AplicacaoAfterOpen).afterInsert(&T::Q_AplicacaoAfterInsert)
        .beforePost(&T::Q_AplicacaoBeforePost).afterPost(&T::Q_AplicacaoAfterPost).afterDelete(&T::Q_AplicacaoAfterDelete);
    b.query(VCL_M(Q_Parametros)).sql(SqlCambio(u"Invoice.Parametros"_s).linhas);
    // The display formats are given again in LigaCampos each time a query opens, so a change of
    // format has to be made in both places.
    for (db::Query* q : {&Q_Adiantamento, &Q_Aplicacao}) {
        q->DeclareField(u"DATA_MOVIMENTO"_s, db::FieldType::DateTime);
        q->DeclareField(u"VALOR"_s, db::FieldType::Float).setDisplayFormat(u",0.00"_s);
    }
    Q_Aplicacao.DeclareField(u"VALOR_TAXA"_s, db::FieldType::Float).setDisplayFormat(u",0.0000"_s);
    Q_Aplicacao.DeclareField(u"VALOR_REAIS"_s, db::FieldType::Float).setDisplayFormat(u",0.00"_s);

    auto* raiz = new QVBoxLayout(this);
    // One row of the table describes one half of the window. The controls are held as references
    // to the member pointers because those pointers have no value yet: the loop below creates each
    // control and stores it in the member through the reference. A copied pointer would leave the
    // members unset.
    struct Grupo {
        vcl::GroupBox*& caixa;
        const char* nomeCaixa;
        const char* titulo;
        vcl::Panel*& painel;
        const char* nomePainel;
        vcl::SpeedButton*& inclui;
        const char* nomeInclui;
        vcl::SpeedButton*& altera;
        const char* nomeAltera;
        vcl::SpeedButton*& exclui;
        const char* nomeExclui;
        vcl::DBGrid*& grade;
        const char* nomeGrade;
        db::DataSource& fonte;
    };
    Grupo grupos[] = {
        {gbAdiantamento, "gbAdiantamento", "A&diantamentos Contrato Câmbio", pnlAdiantamentoContrato,
         "pnlAdiantamentoContrato", btnIncluirAdiantamentoContrato, "btnIncluirAdiantamentoContrato",
         btnAlteraAdiantamentoContrato, "btnAlteraAdiantamentoContrato", btnExcluirAdiantamentoContrato,
         "btnExcluirAdiantamentoContrato", DTVAdiantamento, "DTVAdiantamento", DS_Adiantamento},
        {gbAplicacao, "gbAplicacao", "&Aplicações Contrato Câmbio", pnlAplicacoesContrato, "pnlAplicacoesContrato",
         btnIncluirAplicacoesContrato, "btnIncluirAplicacoesContrato", btnAlterarAplicacoesContrato,
         "btnAlterarAplicacoesContrato", btnExcluirAplicacoesContrato, "btnExcluirAplicacoesContrato", DTVAplicacao,
         "DTVAplicacao", DS_Aplicacao},
    };
    for (Grupo& g : grupos) {
        b.add(vcl::member(g.caixa, QString::fromLatin1(g.nomeCaixa)), this).caption(QString::fromUtf8(g.titulo)).in(raiz, 1);
        auto* caixa = new QVBoxLayout(g.caixa);
        b.add(vcl::member(g.painel, QString::fromLatin1(g.nomePainel)), g.caixa).in(caixa);
        auto* botoes = new QHBoxLayout(g.painel);
        botoes->setContentsMargins(0, 0, 0, 0);
        b.add(vcl::member(g.inclui, QString::fromLatin1(g.nomeInclui)), g.painel).caption(u"Inclui Item"_s).in(botoes);
        b.add(vcl::member(g.altera, QString::fromLatin1(g.nomeAltera)), g.painel).caption(u"Altera Item"_s).in(botoes);
        b.add(vcl::member(g.exclui, QString::fromLatin1(g.nomeExclui)), g.painel).caption(u"Exclui Item"_s).in(botoes);
        botoes->addStretch(1);
        b.add(vcl::member(g.grade, QString::fromLatin1(g.nomeGrade)), g.caixa, vcl::GridKind::Grid).source(g.fonte)
            .in(caixa, 1);
    }
    // The handlers are attached after the loop because the member pointers are valid only from
    // there on.
    b.inherited(btnIncluirAdiantamentoContrato).onClick(&T::btnIncluirAdiantamentoContratoClick);
    b.inherited(btnAlteraAdiantamentoContrato).onClick(&T::btnAlteraAdiantamentoContratoClick);
    b.inherited(btnExcluirAdiantamentoContrato).onClick(&T::btnExcluirAdiantamentoContratoClick);
    b.inherited(btnIncluirAplicacoesContrato).onClick(&T::btnIncluirAplicacoesContratoClick);
    b.inherited(btnAlterarAplicacoesContrato).onClick(&T::btnAlterarAplicacoesContratoClick);
    b.inherited(btnExcluirAplicacoesContrato).onClick(&T::btnExcluirAplicacoesContratoClick);
    b.inherited(DTVAdiantamento).onKeyDown(&T::DTVAdiantamentoKeyDown);
    b.inherited(DTVAplicacao).onKeyDown(&T::DTVAplicacaoKeyDown);

    // The bank and contract cells draw their lookup button (F3 in the cell does the same); the remarks are memos.
    b.column(DTVAdiantamento, u"DATA_MOVIMENTO"_s, u"Data"_s);
    b.column(DTVAdiantamento, u"CODIGO_BANCO"_s, u"Banco"_s)
        .onButtonClick(&T::DTVAdiantamentoCODIGO_BANCOPropertiesButtonClick);
    b.column(DTVAdiantamento, u"NOME_BANCO"_s, u"Nome"_s).readOnly();
    b.column(DTVAdiantamento, u"NUMERO_CONTRATO"_s, u"Contrato Câmbio"_s)
        .onButtonClick(&T::DTVAdiantamentoNUMERO_CONTRATOPropertiesButtonClick);
    b.column(DTVAdiantamento, u"VALOR"_s, u"Valor"_s).summary(vcl::SummaryKind::Sum, u",0.00;(,0.00)"_s);
    b.column(DTVAdiantamento, u"OBSERVACAO"_s, u"Observação"_s);
    DTVAdiantamento->SetFooterVisible(true);
    b.column(DTVAplicacao, u"DATA_MOVIMENTO"_s, u"Data"_s);
    b.column(DTVAplicacao, u"CODIGO_BANCO"_s, u"Banco"_s)
        .onButtonClick(&T::DTVAplicacaoCODIGO_BANCOPropertiesButtonClick);
    b.column(DTVAplicacao, u"NOME_BANCO"_s, u"Nome"_s).readOnly();
    b.column(DTVAplicacao, u"NUMERO_CONTRATO"_s, u"Contrato Câmbio"_s)
        .onButtonClick(&T::DTVAplicacaoNUMERO_CONTRATOPropertiesButtonClick);
    b.column(DTVAplicacao, u"VALOR_TAXA"_s, u"Taxa"_s).readOnly();
    b.column(DTVAplicacao, u"VALOR"_s, u"Valor"_s).summary(vcl::SummaryKind::Sum, u",0.00;(,0.00)"_s);
    b.column(DTVAplicacao, u"VALOR_REAIS"_s, u"Valor (R$)"_s).readOnly().summary(vcl::SummaryKind::Sum, u",0.00;(,0.00)"_s);
    b.column(DTVAplicacao, u"OBSERVACAO"_s, u"Observação"_s);
    // Widths are measured here because the columns and captions have just been added.
    AjustaLarguraTitulos(*DTVAdiantamento);
    AjustaLarguraTitulos(*DTVAplicacao);
    DTVAplicacao->SetFooterVisible(true);
    for (vcl::DBGrid* g : {DTVAdiantamento, DTVAplicacao}) g->ColumnByFieldName(u"OBSERVACAO"_s)->SetMemo();
}

// Loads or reloads the window for its invoice. The parameters are read first because opening the
// two grid queries fires their AfterOpen handlers, which already use mascara_. The permissions are
// applied last, to the panels, the grids and the queries alike.
void TF_InvoiceContratoCambio::Abre()
{
    Q_Parametros.Close();
    Q_Parametros.ParamByName(u"id_invoice"_s).setValue(idInvoice_);
    Q_Parametros.Open();
    const bool tem = !Q_Parametros.IsEmpty();
    // With no parameter row each value is null, so both permissions become false, the mask is
    // empty and there is no preferred contract.
    auto valor = [&](const char* c) { return tem ? Q_Parametros.FieldByName(QString::fromLatin1(c)).Value() : rtl::Variant::null(); };
    permiteVincular_ = numero(valor("PERMITE_VINC_CONTRATO_INVOICE")) == 1;
    permiteLiquidar_ = numero(valor("PERMITE_LIQ_CONTRATO_INVOICE")) == 1;
    mascara_ = valor("MASCARA_CONTRATO_CAMBIO").toString().trimmed();
    contratoPreferencia_ = valor("NUMERO_CONTRATO_PREFERENCIA");
    bancoPreferencia_ = valor("CODIGO_BANCO_PREFERENCIA");
    nomeBancoPreferencia_ = valor("NOME_BANCO_PREFERENCIA");
    const bool liberaContrato = EdicaoContratoLiberada(valor("UTILIZA_INTEGRACAO_KNRA"), valor("KNRA_PERMITE_EDITAR_CONTRATO"));

    // Each query is closed before its parameter changes, so Abre can be called again to refresh
    // the rows.
    for (db::Query* q : {&Q_Adiantamento, &Q_Aplicacao}) {
        q->Close();
        q->ParamByName(u"ID_INVOICE"_s).setValue(idInvoice_);
        q->Open();
    }
    // permiteVincular_ governs the whole window: without it the button panels disappear and both
    // grids and queries become read-only.
    for (vcl::Panel* p : {pnlAdiantamentoContrato, pnlAplicacoesContrato}) {
        p->SetVisible(permiteVincular_);
        p->SetEnabled(permiteVincular_);
    }
    // A second, narrower gate covers including and excluding. The two "Altera" buttons are left
    // out on purpose of this list's condition, so they follow only the state of their panels.
    for (vcl::SpeedButton* bt : {btnIncluirAdiantamentoContrato, btnExcluirAdiantamentoContrato, btnIncluirAplicacoesContrato,
                                 btnExcluirAplicacoesContrato})
        bt->SetEnabled(liberaContrato);
    DTVAdiantamento->SetReadOnly(!permiteVincular_);
    DTVAplicacao->SetReadOnly(!permiteVincular_);
    Q_Adiantamento.setReadOnly(!permiteVincular_);
    Q_Aplicacao.setReadOnly(!permiteVincular_);
}

// Runs at every open, so a reload also gets its formats and change handlers. Both grids react to
// the bank; only applications react to the contract and the value, because only they show a rate
// and a value in reais to recalculate.
void TF_InvoiceContratoCambio::LigaCampos(db::Query& q, bool aplicacao)
{
    using T = TF_InvoiceContratoCambio;
    vcl::FormBuilder b(this);
    b.field(q, u"VALOR"_s).displayFormat(u",0.00"_s);
    b.field(q, u"CODIGO_BANCO"_s).onChange(&T::CODIGO_BANCOChange);
    if (!aplicacao) return;
    b.field(q, u"VALOR_REAIS"_s).displayFormat(u",0.00"_s);
    b.field(q, u"VALOR_TAXA"_s).displayFormat(u",0.0000"_s);
    b.field(q, u"NUMERO_CONTRATO"_s).onChange(&T::Q_AplicacaoNUMERO_CONTRATOChange);
    b.field(q, u"VALOR"_s).onChange(&T::Q_AplicacaoVALORChange);
}

// The bank of an advance or an application, as typed (not while the window sets it itself).
void TF_InvoiceContratoCambio::CODIGO_BANCOChange(db::Field& f)
{
    // Both bank fields share this handler, so the field's own dataset decides which query receives
    // the bank name.
    if (!ajustando_) ValidaBanco(f.DataSet() == &Q_Aplicacao ? Q_Aplicacao : Q_Adiantamento, f.Value());
}

void TF_InvoiceContratoCambio::Q_AplicacaoNUMERO_CONTRATOChange(db::Field& f)
{
    // The search button also writes NUMERO_CONTRATO. The flag stops that write from starting a
    // second lookup here.
    if (!ajustando_) DTVAplicacaoNUMERO_CONTRATOPropertiesValidate(f.AsString());
}

void TF_InvoiceContratoCambio::Q_AplicacaoVALORChange(db::Field& f)
{
    if (!ajustando_) DTVAplicacaoVALORPropertiesValidate(f.Value());
}

void TF_InvoiceContratoCambio::Q_AdiantamentoAfterOpen(db::DataSet&)
{
    LigaCampos(Q_Adiantamento, false);
    // The mask comes from the parameters Abre has read just before; opening the query by another
    // path would use whatever mascara_ holds at that time.
    Q_Adiantamento.FieldByName(u"NUMERO_CONTRATO"_s).setEditMask(mascara_);
}

void TF_InvoiceContratoCambio::Q_AplicacaoAfterOpen(db::DataSet&)
{
    LigaCampos(Q_Aplicacao, true);
    Q_Aplicacao.FieldByName(u"NUMERO_CONTRATO"_s).setEditMask(mascara_);
}

// Gives a new row its key, its owner and its kind, straight after the insert. The user completes
// the rest, or for an advance may find the preferred contract already filled in.
void TF_InvoiceContratoCambio::NovaLinha(db::Query& q, bool adiantamento)
{
    // While this object lives ajustando_ is true and the field change handlers do nothing. The
    // destructor clears it even when an exception leaves the block. It writes false and does not
    // restore the earlier value, so guarded blocks must not be nested: the inner one would switch
    // the handlers back on for the rest of the outer one. The same helper appears in the methods
    // below.
    struct Ajuste {
        bool& a;
        explicit Ajuste(bool& v) : a(v) { a = true; }
        ~Ajuste() { a = false; }
    } ajuste(ajustando_);
    q.FieldByName(u"ID_MOVIMENTO_CONTRATO_CAMBIO"_s).setValue(fw::ProximoSequencial(u"zorpa_fin.sq_movimento_contrato_cambio"_s));
    q.FieldByName(u"CODIGO_EMPRESA"_s).setValue(codigoEmpresa_);
    q.FieldByName(u"ADIANTAMENTO"_s).setValue(adiantamento ? 1 : 0);
    q.FieldByName(u"ID_INVOICE"_s).setValue(idInvoice_);
    q.FieldByName(u"VALOR"_s).setValue(0);
    // Only advances take the preferred contract. The bank name is copied as well because the
    // change handler that would look it up is held off here.
    if (adiantamento && !contratoPreferencia_.toString().trimmed().isEmpty()) {
        q.FieldByName(u"CODIGO_BANCO"_s).setValue(bancoPreferencia_);
        q.FieldByName(u"NOME_BANCO"_s).setValue(nomeBancoPreferencia_);
        q.FieldByName(u"NUMERO_CONTRATO"_s).setValue(contratoPreferencia_);
    }
}

void TF_InvoiceContratoCambio::Q_AdiantamentoAfterInsert(db::DataSet&)
{
    NovaLinha(Q_Adiantamento, true);
}

void TF_InvoiceContratoCambio::Q_AplicacaoAfterInsert(db::DataSet&)
{
    NovaLinha(Q_Aplicacao, false);
}

// Last step before a row of either grid is posted: it resolves the typed bank and contract number
// to the contract's key, and refreshes the rate of an application. Throwing from here stops the
// post.
void TF_InvoiceContratoCambio::GravaLinha(db::Query& q, bool adiantamento)
{
    // A new invoice is saved first, so that the movement does not point to an ID_INVOICE that is
    // not stored yet. The callbacks are optional, and each is tested before use.
    if (InvoiceEmInsercao && InvoiceEmInsercao() && GravaInvoice) GravaInvoice();
    // An advance is looked up under the company stored in its own row, an application under the
    // company the window was opened with.
    const rtl::Variant empresa = adiantamento ? q.FieldByName(u"CODIGO_EMPRESA"_s).Value() : rtl::Variant(codigoEmpresa_);
    const QString contrato = q.FieldByName(u"NUMERO_CONTRATO"_s).AsString();
    const TaxaContrato t = TaxaPorBancoNumero(q.database(), empresa, q.FieldByName(u"CODIGO_BANCO"_s).Value(), contrato);
    const rtl::Variant id = ContratoPorBancoNumero(q.database(), empresa, q.FieldByName(u"CODIGO_BANCO"_s).Value(), contrato);
    q.FieldByName(u"ID_CONTRATO_CAMBIO"_s).setValue(id);
    // The rate is read again at posting time, so the row is saved with the current one even if it
    // was typed or searched earlier. When no rate is found the fields keep what they had.
    if (!adiantamento && t.achou) {
        struct Ajuste {
            bool& a;
            explicit Ajuste(bool& v) : a(v) { a = true; }
            ~Ajuste() { a = false; }
        } ajuste(ajustando_);
        q.FieldByName(u"VALOR_TAXA"_s).setValue(t.taxa);
        q.FieldByName(u"VALOR_REAIS"_s).setValue(ValorReais(q.FieldByName(u"VALOR"_s).Value(), t.taxa));
    }
    // An unknown combination of bank and contract ends in a message and rtl::Abort(), whose
    // exception leaves BeforePost, so Aplica is not reached for this row.
    if (id.isNullOrEmpty()) {
        application()->MessageDlg(u"Contrato Câmbio inexistente !"_s, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
}

void TF_InvoiceContratoCambio::Q_AdiantamentoBeforePost(db::DataSet&)
{
    GravaLinha(Q_Adiantamento, true);
}

void TF_InvoiceContratoCambio::Q_AplicacaoBeforePost(db::DataSet&)
{
    GravaLinha(Q_Aplicacao, false);
}

// Sends the cached changes of one query to the database in a transaction of their own. It follows
// deletes as well as posts, since a deleted row also waits in the cache.
void TF_InvoiceContratoCambio::Aplica(db::Query& q)
{
    {
        db::TransactionGuard transacao(q.database());
        q.ApplyUpdates();
        transacao.commit();
    }
    // The cache is cleared only after the commit. If ApplyUpdates or the commit throws, this line
    // is not reached and the changes are still pending. The totals are refreshed last, so they see
    // committed data.
    q.CommitUpdates();
    if (AtualizaTotais) AtualizaTotais();
}

void TF_InvoiceContratoCambio::Q_AdiantamentoAfterPost(db::DataSet&)
{
    Aplica(Q_Adiantamento);
}

void TF_InvoiceContratoCambio::Q_AplicacaoAfterPost(db::DataSet&)
{
    Aplica(Q_Aplicacao);
}

void TF_InvoiceContratoCambio::Q_AdiantamentoAfterDelete(db::DataSet&)
{
    Aplica(Q_Adiantamento);
}

void TF_InvoiceContratoCambio::Q_AplicacaoAfterDelete(db::DataSet&)
{
    Aplica(Q_Aplicacao);
}

// ---- bank and contract columns

void TF_InvoiceContratoCambio::EditaSePreciso(db::DataSet& d)
{
    // A row already being edited or inserted is left as it is, so a search made on a new row fills
    // that row.
    if (d.State() != db::DataSetState::Edit && d.State() != db::DataSetState::Insert) d.Edit();
}

// Puts a bank in the row and looks up its name. It serves both a typed code, already in the field,
// and one chosen in the search, which is not.
void TF_InvoiceContratoCambio::ValidaBanco(db::Query& q, const rtl::Variant& valor)
{
    struct Ajuste {
        bool& a;
        explicit Ajuste(bool& v) : a(v) { a = true; }
        ~Ajuste() { a = false; }
    } ajuste(ajustando_);
    // The code is written only when it differs, so a typed value is not set a second time from
    // inside its own change event. The name is looked up in both cases.
    if (!(q.FieldByName(u"CODIGO_BANCO"_s).Value() == valor)) q.FieldByName(u"CODIGO_BANCO"_s).setValue(valor);
    q.FieldByName(u"NOME_BANCO"_s).setValue(NomeBanco(q.database(), valor));
}

void TF_InvoiceContratoCambio::PesquisaBanco(db::Query& q)
{
    const rtl::Variant v =
        fw::F_PesquisaGlobal5->Open(SqlCambio(u"Invoice.PesquisaBanco"_s).texto(), 1, 1, 3, fw::pgWordSearch, QString());
    // Nothing was chosen: the row is left alone and is not put into edit mode.
    if (v.isNullOrEmpty()) return;
    EditaSePreciso(q);
    ValidaBanco(q, v);
}

// Searches the contracts of the row's bank and company. For an application it also brings the
// rate, the value in reais and the bank name.
void TF_InvoiceContratoCambio::PesquisaContrato(db::Query& q, bool aplicacao)
{
    const rtl::Variant banco = q.FieldByName(u"CODIGO_BANCO"_s).Value();
    // The bank is part of the search text, so without it there is nothing to search by.
    if (banco.isNullOrEmpty()) {
        application()->MessageBox(u"Informe o Banco do Contrato de Câmbio!"_s, u"Atenção"_s, vcl::MB_OK | vcl::MB_ICONWARNING);
        return;
    }
    QString sql = SqlCambio(u"Invoice.PesquisaContrato"_s).texto();
    // The code passes through qint64 to be written as plain digits. Formatting the double directly
    // would turn 1234567 into "1.23457e+06".
    sql.replace(u"%BANCO%"_s, QString::number(qint64(banco.toDouble())));
    sql.replace(u"%EMPRESA%"_s, QString::number(codigoEmpresa_));
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(sql, 1, 1, 3, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    EditaSePreciso(q);
    // Held for the rest of the method: otherwise writing the contract would start the lookup for
    // typed numbers, which goes by number alone, while the search here already knows the bank.
    struct Ajuste {
        bool& a;
        explicit Ajuste(bool& x) : a(x) { a = true; }
        ~Ajuste() { a = false; }
    } ajuste(ajustando_);
    q.FieldByName(u"NUMERO_CONTRATO"_s).setValue(v);
    if (!aplicacao) return;
    const TaxaContrato t = TaxaPorBancoNumero(q.database(), codigoEmpresa_, banco, v.toString());
    q.FieldByName(u"VALOR_TAXA"_s).setValue(t.taxa);
    q.FieldByName(u"VALOR_REAIS"_s).setValue(ValorReais(q.FieldByName(u"VALOR"_s).Value(), t.taxa));
    q.FieldByName(u"NOME_BANCO"_s).setValue(t.nomeBanco);
}

void TF_InvoiceContratoCambio::DTVAdiantamentoCODIGO_BANCOPropertiesButtonClick(vcl::Component*)
{
    PesquisaBanco(Q_Adiantamento);
}

void TF_InvoiceContratoCambio::DTVAplicacaoCODIGO_BANCOPropertiesButtonClick(vcl::Component*)
{
    PesquisaBanco(Q_Aplicacao);
}

void TF_InvoiceContratoCambio::DTVAdiantamentoNUMERO_CONTRATOPropertiesButtonClick(vcl::Component*)
{
    PesquisaContrato(Q_Adiantamento, false);
}

void TF_InvoiceContratoCambio::DTVAplicacaoNUMERO_CONTRATOPropertiesButtonClick(vcl::Component*)
{
    PesquisaContrato(Q_Aplicacao, true);
}

void TF_InvoiceContratoCambio::DTVAdiantamentoCODIGO_BANCOPropertiesValidate(const rtl::Variant& valor)
{
    // In browse state there is no row being edited to receive the values, so the call is ignored.
    if (Q_Adiantamento.State() == db::DataSetState::Browse) return;
    ValidaBanco(Q_Adiantamento, valor);
}

void TF_InvoiceContratoCambio::DTVAplicacaoCODIGO_BANCOPropertiesValidate(const rtl::Variant& valor)
{
    if (Q_Aplicacao.State() == db::DataSetState::Browse) return;
    ValidaBanco(Q_Aplicacao, valor);
}

// Handles a contract number typed in an application. The lookup uses the company and the number
// only, unlike PesquisaContrato, which also uses the bank.
void TF_InvoiceContratoCambio::DTVAplicacaoNUMERO_CONTRATOPropertiesValidate(const QString& valor)
{
    db::Query& q = Q_Aplicacao;
    if (q.State() == db::DataSetState::Browse) return;
    struct Ajuste {
        bool& a;
        explicit Ajuste(bool& v) : a(v) { a = true; }
        ~Ajuste() { a = false; }
    } ajuste(ajustando_);
    const TaxaContrato t = TaxaPorNumero(q.database(), codigoEmpresa_, valor);
    if (!(q.FieldByName(u"NUMERO_CONTRATO"_s).AsString() == valor)) q.FieldByName(u"NUMERO_CONTRATO"_s).setValue(valor);
    // A number that is not found gives rate 0, and the value in reais is recalculated from it, so
    // the amounts of the previous contract do not remain beside the new number. The row itself is
    // refused later, in GravaLinha, if bank and number match no contract.
    const rtl::Variant taxa = t.achou ? t.taxa : rtl::Variant(0.0);
    q.FieldByName(u"VALOR_TAXA"_s).setValue(taxa);
    q.FieldByName(u"VALOR_REAIS"_s).setValue(ValorReais(q.FieldByName(u"VALOR"_s).Value(), taxa));
    q.FieldByName(u"NOME_BANCO"_s).setValue(t.nomeBanco);
}

// Recalculates the value in reais from the rate already in the row, with no database lookup.
// GravaLinha reads the rate again before the row is saved.
void TF_InvoiceContratoCambio::DTVAplicacaoVALORPropertiesValidate(const rtl::Variant& valor)
{
    db::Query& q = Q_Aplicacao;
    if (q.State() == db::DataSetState::Browse) return;
    struct Ajuste {
        bool& a;
        explicit Ajuste(bool& v) : a(v) { a = true; }
        ~Ajuste() { a = false; }
    } ajuste(ajustando_);
    if (!(q.FieldByName(u"VALOR"_s).Value() == valor)) q.FieldByName(u"VALOR"_s).setValue(valor);
    q.FieldByName(u"VALOR_REAIS"_s).setValue(ValorReais(valor, q.FieldByName(u"VALOR_TAXA"_s).Value()));
}

void TF_InvoiceContratoCambio::DTVAdiantamentoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    vcl::GridColumn* c = DTVAdiantamento->FocusedColumn();
    // Other keys, a grid without a focused column and a read-only grid are ignored, so F3 cannot
    // start an edit that permiteVincular_ forbids.
    if (Key != vcl::VK_F3 || !c || DTVAdiantamento->ReadOnly()) return;
    if (c->FieldName() == QLatin1String("NUMERO_CONTRATO")) DTVAdiantamentoNUMERO_CONTRATOPropertiesButtonClick(Sender);
    else if (c->FieldName() == QLatin1String("CODIGO_BANCO")) DTVAdiantamentoCODIGO_BANCOPropertiesButtonClick(Sender);
}

void TF_InvoiceContratoCambio::DTVAplicacaoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    vcl::GridColumn* c = DTVAplicacao->FocusedColumn();
    if (Key != vcl::VK_F3 || !c || DTVAplicacao->ReadOnly()) return;
    // Here the contract search is the application's own, which fills the rate and the value in
    // reais too.
    if (c->FieldName() == QLatin1String("NUMERO_CONTRATO")) DTVAplicacaoNUMERO_CONTRATOPropertiesButtonClick(Sender);
    else if (c->FieldName() == QLatin1String("CODIGO_BANCO")) DTVAplicacaoCODIGO_BANCOPropertiesButtonClick(Sender);
}

// ---- the movement windows

void TF_InvoiceContratoCambio::AbreMovimento(bool adiantamento, Modo modo)
{
    // Common path of the six buttons. It refuses what is not allowed, saves a pending invoice,
    // prepares the movement window for this invoice and runs the requested action in it. The
    // refusals come first, so nothing has been saved or created when one of them aborts.
    db::Query& grade = adiantamento ? Q_Adiantamento : Q_Aplicacao;
    if (modo == Modo::Inclui) {
        // The balance comes from the SaldoAplicar callback when it is set, otherwise from the
        // database function for this invoice. A new movement needs a positive balance, for
        // advances and applications alike.
        const rtl::Variant saldo =
            SaldoAplicar ? SaldoAplicar()
                         : fw::BuscaValorCampo(u"ZORPA_VEN.INVOICE"_s,
                                               u"ZORPA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_APLICACAO(ID_INVOICE)"_s,
                                               u"ID_INVOICE"_s, QString(), idInvoice_);
        if (!Positivo(saldo)) {
            application()->MessageDlg(u"Operação não permitida! A Invoice não possui Saldo."_s, vcl::mtError, vcl::mbOK);
            rtl::Abort();
        }
    } else if (modo == Modo::Exclui && !grade.IsEmpty() && !grade.FieldByName(u"DATA_LIQUIDACAO"_s).Value().isNullOrEmpty()) {
        // A settled movement, one with DATA_LIQUIDACAO filled in, cannot be excluded. The grid is
        // tested for rows before the field is read.
        application()->MessageDlg(u"Operação não permitida! O Movimento de Contratos de Câmbio já foi liquidado."_s,
                                  vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    // Altering and excluding need a current row and quietly do nothing on an empty grid; including
    // goes on.
    if (modo != Modo::Inclui && grade.IsEmpty()) return;

    // Pending changes of the invoice are stored before the movement window reads its data from the
    // database.
    if (InvoiceEmEdicao && InvoiceEmEdicao() && GravaInvoice) GravaInvoice();
    auto* janela = vcl::createForm<TF_MovimentoContratoCambio>(this);
    // Cleans up on every way out, including an exception raised by the movement window's own
    // handlers. It releases the window and reloads the grid so that the changes appear.
    struct Libera {
        TF_MovimentoContratoCambio* j;
        TF_InvoiceContratoCambio* self;
        db::Query& grade;
        ~Libera()
        {
            j->Release();
            try {
                // The key is taken before Close, while the current row can still be read, and is
                // used to return to the same row. After an exclusion that row may no longer exist,
                // and the reload stands without it.
                const rtl::Variant id = grade.IsEmpty() ? rtl::Variant::null()
                                                        : grade.FieldByName(u"ID_MOVIMENTO_CONTRATO_CAMBIO"_s).Value();
                grade.Close();
                grade.Open();
                if (!id.isNullOrEmpty()) grade.Locate(u"ID_MOVIMENTO_CONTRATO_CAMBIO"_s, id);
            } catch (...) {
            }
        }
    } libera{janela, this, grade};
    janela->CadastroInvoice = true;
    janela->vId_Invoice = idInvoice_;
    janela->vAdiantamentoInvoice = adiantamento ? 1 : 0;
    janela->vPermitirLiquidar = permiteLiquidar_;
    // Decided once and used twice: it selects the row handed to the filter and the way the period
    // is chosen further down.
    const bool linhas = !grade.IsEmpty();
    janela->FiltraInvoice(idInvoice_, linhas ? grade.FieldByName(u"ID_MOVIMENTO_CONTRATO_CAMBIO"_s).Value()
                                             : rtl::Variant::null());
    janela->Q_Empresa.Close();
    janela->Q_Empresa.Open();
    janela->Q_Empresa.Locate(u"CODIGO_EMPRESA"_s, rtl::Variant(codigoEmpresa_));
    janela->DBLookupComboBox1->SetKeyValue(codigoEmpresa_);
    db::Query& m = janela->MainTable;
    if (linhas) {
        // The period runs from the earliest to the latest movement date that the row carries.
        // Floor drops the time of day, which is the fraction of the date number: 45000.75 becomes
        // 45000. The edits and the query parameters get the same dates, so the window shows the
        // period it has loaded.
        const double menor = std::floor(grade.FieldByName(u"MENOR_DATA_MOVIMENTO"_s).AsFloat());
        const double maior = std::floor(grade.FieldByName(u"MAIOR_DATA_MOVIMENTO"_s).AsFloat());
        janela->cxDateEdit1->SetDate(menor);
        janela->cxDateEdit2->SetDate(maior);
        m.ParamByName(u"CODIGO_EMPRESA"_s).setValue(0);
        m.ParamByName(u"DATA_INICIAL"_s).setValue(rtl::Variant::fromDate(menor));
        m.ParamByName(u"DATA_FINAL"_s).setValue(rtl::Variant::fromDate(maior));
    } else {
        // With no rows there are no dates to take, so the period is the last 30 days up to the
        // server's date: 45000.4 gives 44970 to 45000. Here the query gets this window's company
        // instead of 0.
        const double hoje = std::floor(fw::DataHoraServidor());
        janela->cxDateEdit1->SetDate(hoje - 30);
        janela->cxDateEdit2->SetDate(hoje);
        m.ParamByName(u"CODIGO_EMPRESA"_s).setValue(codigoEmpresa_);
        m.ParamByName(u"DATA_INICIAL"_s).setValue(rtl::Variant::fromDate(hoje - 30));
        m.ParamByName(u"DATA_FINAL"_s).setValue(rtl::Variant::fromDate(hoje));
    }
    // Opened only now, with all its parameters set, and before the action below, which works on
    // the loaded rows.
    m.Open();
    janela->InverterCamposInvoiceContratoCambio();
    // The action is the movement window's own button handler, as if the user had pressed it there.
    // When it returns or throws, libera runs.
    switch (modo) {
    case Modo::Inclui: janela->B_NovoClick(this); break;
    case Modo::Altera: janela->B_AlteraClick(this); break;
    case Modo::Exclui: janela->B_ExcluiClick(this); break;
    }
}

void TF_InvoiceContratoCambio::btnIncluirAdiantamentoContratoClick(vcl::Component*)
{
    // The flag chooses the grid and the kind of movement: true for advances, false for
    // applications. The six handlers differ only in these two arguments.
    AbreMovimento(true, Modo::Inclui);
}

void TF_InvoiceContratoCambio::btnAlteraAdiantamentoContratoClick(vcl::Component*)
{
    AbreMovimento(true, Modo::Altera);
}

void TF_InvoiceContratoCambio::btnExcluirAdiantamentoContratoClick(vcl::Component*)
{
    AbreMovimento(true, Modo::Exclui);
}

void TF_InvoiceContratoCambio::btnIncluirAplicacoesContratoClick(vcl::Component*)
{
    AbreMovimento(false, Modo::Inclui);
}

void TF_InvoiceContratoCambio::btnAlterarAplicacoesContratoClick(vcl::Component*)
{
    AbreMovimento(false, Modo::Altera);
}

void TF_InvoiceContratoCambio::btnExcluirAplicacoesContratoClick(vcl::Component*)
{
    AbreMovimento(false, Modo::Exclui);
}

}  // namespace ov
