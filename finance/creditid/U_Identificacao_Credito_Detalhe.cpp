/*
 * Opens one credit as a modal form, either blank through NovoCredito or loaded through
 * AbreCredito, and saves its header in Grava. The member id_ ties everything together: 0 means a
 * credit not yet stored, and other values select the rows shown on the title, cheque and refund
 * pages. Page handlers make their changes through creditid calls, some wrapped in Executa, and
 * then call AtualizaValorPendente to read everything back. The list form lista_ supplies the
 * company, the account and the update permission, so it must be valid while this form is in use.
 */
#include "finance/creditid/U_Identificacao_Credito_Detalhe.h"

#include "finance/creditid/RotinasCredito.h"
#include "finance/creditid/U_Identificacao_Credito.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "db/Database.h"
#include "db/Session.h"
#include "framework/U_Biblioteca.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

// Builds the whole form in code. PageControl1 has to exist before the three page builders run,
// because they add their tabs to it; the tabs appear in the order of those calls. The three
// queries use the same database name that Conexao looks up.
TF_Identificacao_Credito_Detalhe::TF_Identificacao_Credito_Detalhe(vcl::Component* owner, TF_Identificacao_Credito* lista)
    : fw::TF_DetailGrid2(owner, u"F_Identificacao_Credito_Detalhe"_s),
      Q_Titulo(fw::Sessao(), u"Data_Base"_s),
      Q_Cheque(fw::Sessao(), u"Data_Base"_s),
      Q_DevolucaoCredito(fw::Sessao(), u"Data_Base"_s),
      lista_(lista)
{
    using T = TF_Identificacao_Credito_Detalhe;
    vcl::FormBuilder b(this);
    b.form().caption(u"Identificação de Crédito"_s).onCreate(&T::FormCreate).onShow(&T::FormShow);
    b.inherited(B_Sair).onClick(&T::B_SairClick);
    // The inherited New button and menu item are turned off; a blank credit starts from
    // NovoCredito, which resets the fields and id_ first.
    B_Novo->SetVisible(false);
    Novo1->SetEnabled(false);
    MontaCabecalho(b);
    b.add(VCL_M(PageControl1), this).in(ClientLayout(), 1);
    MontaTitulos(b);
    MontaCheques(b);
    MontaDevolucoes(b);
    resize(980, 640);
}

// Lays out the header on a grid, with each look-up edit, its search button and its description
// label sharing a nested row. The F3 handler is attached to the four edits that have a search
// button.
void TF_Identificacao_Credito_Detalhe::MontaCabecalho(vcl::FormBuilder<TF_Identificacao_Credito_Detalhe>& b)
{
    b.add(VCL_M(Panel1), this).in(ClientLayout());
    auto* g = new QGridLayout(Panel1);
    b.add(VCL_M(lbConta), Panel1).at(g, 0, 0, 1, 6);
    b.add(VCL_M(Label5), Panel1).caption(u"Data"_s).at(g, 1, 0);
    b.add(VCL_M(edData), Panel1).at(g, 1, 1);
    b.add(VCL_M(Label6), Panel1).caption(u"Histórico"_s).at(g, 1, 2);
    using T = TF_Identificacao_Credito_Detalhe;
    auto* historico = new QHBoxLayout;
    g->addLayout(historico, 1, 3);
    b.add(VCL_M(edHistorico), Panel1).onExit(&T::edHistoricoExit).onKeyDown(&T::CabecalhoKeyDown).in(historico);
    b.add(VCL_M(b_Historico), Panel1).caption(u"..."_s).hint(u"Pesquisa históricos bancários (F3)"_s)
        .onClick(&T::b_HistoricoClick).in(historico);
    b.add(VCL_M(lbHistorico), Panel1).in(historico, 1);
    b.add(VCL_M(Label7), Panel1).caption(u"Espécie"_s).at(g, 1, 4);
    auto* especie = new QHBoxLayout;
    g->addLayout(especie, 1, 5);
    b.add(VCL_M(edEspecie), Panel1).onKeyDown(&T::CabecalhoKeyDown).in(especie);
    b.add(VCL_M(b_Especie), Panel1).caption(u"..."_s).hint(u"Pesquisa espécies (F3)"_s).onClick(&T::b_EspecieClick)
        .in(especie);
    b.add(VCL_M(Label14), Panel1).caption(u"Tipo Baixa"_s).at(g, 2, 4);
    auto* tipoBaixa = new QHBoxLayout;
    g->addLayout(tipoBaixa, 2, 5);
    b.add(VCL_M(edTipoBaixa), Panel1).onExit(&T::edTipoBaixaExit).onKeyDown(&T::CabecalhoKeyDown).in(tipoBaixa);
    b.add(VCL_M(b_tipo_baixa), Panel1).caption(u"..."_s).hint(u"Pesquisa tipos de baixa (F3)"_s)
        .onClick(&T::b_tipo_baixaClick).in(tipoBaixa);
    b.add(VCL_M(lbTipoBaixa), Panel1).in(tipoBaixa, 1);
    b.add(VCL_M(Label8), Panel1).caption(u"Documento"_s).at(g, 2, 0);
    b.add(VCL_M(edDocumento), Panel1).at(g, 2, 1);
    b.add(VCL_M(Label9), Panel1).caption(u"Valor"_s).at(g, 2, 2);
    b.add(VCL_M(edValor), Panel1).at(g, 2, 3);
    // The item order is relied on elsewhere: index 0 is saved as "I" and index 1 as "A".
    b.add(VCL_M(rgTipo), Panel1).caption(u"Tipo"_s)
        .items({u"Indefinido"_s, u"Adiantamento"_s}).onClick(&T::DevudeDBRadioGroup1Click).at(g, 1, 6, 2, 1);
    // The customer belongs to an advance only: its panel hides for "Indefinido".
    b.add(VCL_M(pnlCliente), Panel1).at(g, 3, 0, 1, 2);
    auto* cliente = new QHBoxLayout(pnlCliente);
    cliente->setContentsMargins(0, 0, 0, 0);
    b.add(VCL_M(Label10), pnlCliente).caption(u"Cliente"_s).in(cliente);
    b.add(VCL_M(edCliente), pnlCliente).onExit(&T::edClienteExit).onKeyDown(&T::CabecalhoKeyDown).in(cliente);
    b.add(VCL_M(b_PesquisaCliente), pnlCliente).caption(u"..."_s).hint(u"Pesquisa clientes (F3)"_s)
        .onClick(&T::b_PesquisaClienteClick).in(cliente);
    b.add(VCL_M(lbCliente), pnlCliente).in(cliente, 1);
    edCliente->setMinimumWidth(90);
    b.add(VCL_M(Label11), Panel1).caption(u"Data Alteração"_s).at(g, 3, 2);
    b.add(VCL_M(edDataAlteracao), Panel1).at(g, 3, 3);
    b.add(VCL_M(lbPendente), Panel1).at(g, 3, 4, 1, 3);
    lbPendente->setStyleSheet(u"font-weight: bold; color: red"_s);
}

void TF_Identificacao_Credito_Detalhe::FormCreate(vcl::Component* Sender)
{
    fw::TF_DetailGrid2::FormCreate(Sender);
    // Only a starting value: NovoCredito sets it again, and AbreCredito moves it to the title
    // search because the header edits are disabled there.
    FirstTabField = edHistorico;
}

// Adjusts the header to the chosen type, and is also called directly when a credit is opened.
// Choosing "Indefinido" erases the customer, not just hides it. For a credit created as "I",
// picking "Adiantamento" shows the change date, filled with the server's time if it was 0; going
// back to "Indefinido" hides it and resets it to 0. A null creation type counts as unchanged.
void TF_Identificacao_Credito_Detalhe::DevudeDBRadioGroup1Click(vcl::Component*)
{
    const bool adiantamento = rgTipo->ItemIndex() > 0;
    pnlCliente->SetVisible(adiantamento);
    if (!adiantamento) {
        edCliente->SetText(QString());
        lbCliente->SetCaption(QString());
    }
    // A type changed from the one the credit was created with asks for the date it applies from.
    const bool mesmoTipo = tipoCriacao_.isNullOrEmpty()
                           || tipoCriacao_.toString() == (adiantamento ? QLatin1String("A") : QLatin1String("I"));
    Label11->SetVisible(!mesmoTipo);
    edDataAlteracao->SetVisible(!mesmoTipo);
    if (mesmoTipo)
        edDataAlteracao->SetDate(0);
    else if (edDataAlteracao->Date() == 0)
        edDataAlteracao->SetDate(fw::DataHoraServidor());
}

void TF_Identificacao_Credito_Detalhe::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid2::FormShow(Sender);
}

db::Connection& TF_Identificacao_Credito_Detalhe::Conexao() const
{
    return fw::Sessao().FindDatabase(u"Data_Base"_s)->ensureConnected();
}

// Runs one change and turns an ErroCredito into a message and a false result. On failure it also
// refreshes the pages; on success the caller has to do that itself. Exceptions of other types pass
// through to the caller.
bool TF_Identificacao_Credito_Detalhe::Executa(const std::function<void()>& movimento)
{
    try {
        movimento();
        return true;
    } catch (const creditid::ErroCredito& e) {
        application()->MessageDlg(e.message(), vcl::mtError, vcl::mbOK);
    }
    AtualizaValorPendente();
    return false;
}

// Clears what an earlier credit left on this reused form, shows it, and returns the new id. The
// result is 0 if the form closes without Grava having stored the credit.
int64_t TF_Identificacao_Credito_Detalhe::NovoCredito()
{
    id_ = 0;
    movimento_ = rtl::Variant::null();
    lbConta->SetCaption(u"Conta: "_s + lista_->Edit2->Text() + u" - "_s
                        + lista_->lbNomeConta->Caption());
    edData->SetDate(std::floor(fw::DataHoraServidor()));
    dataCredito_ = edData->Date();
    // The edits are enabled again here because AbreCredito disables most of them.
    for (vcl::Edit* e : {edHistorico, edEspecie, edTipoBaixa, edDocumento, edValor, edCliente}) {
        e->SetText(QString());
        e->SetEnabled(true);
    }
    for (vcl::SpeedButton* s : {b_Historico, b_Especie, b_tipo_baixa}) s->SetEnabled(true);
    for (vcl::Label* l : {lbHistorico, lbTipoBaixa, lbCliente}) l->SetCaption(QString());
    edData->SetEnabled(true);
    tipoCriacao_ = rtl::Variant::null();
    edDataAlteracao->SetDate(0);
    rgTipo->SetItemIndex(0);
    // Called after the creation type is null and the change date is 0, so the customer panel and
    // the change date both end up hidden.
    DevudeDBRadioGroup1Click(rgTipo);
    vMostraOrdemVenda = false;
    DBGrid1->Columns(2)->SetVisible(false);
    // The pages link rows to a stored credit, and here there is no id yet.
    PageControl1->SetEnabled(false);
    lbPendente->SetCaption(QString());
    FirstTabField = edHistorico;
    ShowModal();
    return id_;
}

// Loads a stored credit, locks its bank data, sets up the pages and shows the form. The customer
// and the type stay editable.
void TF_Identificacao_Credito_Detalhe::AbreCredito(int64_t id)
{
    db::Query q(fw::Sessao(), u"Data_Base"_s);
    q.SQL().setText(u"SELECT M.DATA, M.CODIGO_HISTORICO, M.CODIGO_ESPECIE_MOVIMENTO, M.DOCUMENTO, CI.VALOR, CI.TIPO, CI.CODIGO_CLIENTE, "
        "CI.CODIGO_TIPO_BAIXA, "
        "CI.DATA_ALTERACAO_TIPO, CI.TIPO_CRIACAO, CI.SEQUENCIAL_MOVIMENTO_BANCARIO, C.NUMERO_CONTA, C.NOME, M.ID_ORDEM_PAGAMENTO_ITEM "
        "FROM ZORPA_FIN.CREDITO_INDEFINIDO CI, ZORPA_FIN.MOVIMENTO_BANCARIO M, ZORPA_FIN.CONTA_CORRENTE C "
        "WHERE CI.ID_CREDITO_INDEFINIDO = :id AND M.SEQUENCIAL_MOVIMENTO_BANCARIO = CI.SEQUENCIAL_MOVIMENTO_BANCARIO "
        "AND C.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE AND ZORPA.PERMISSAO_EMPRESA(C.CODIGO_EMPRESA) = 1"_s);
    q.ParamByName(u"id"_s).setAsFloat(double(id));
    q.Open();
    // No row means the id does not exist, a joined row is missing or the company is not permitted.
    // Throwing before id_ is assigned leaves the form's state as it was.
    if (q.Eof()) throw rtl::Exception(u"Crédito inexistente, estornado ou de empresa não permitida!"_s);
    id_ = id;
    movimento_ = q.FieldByName(u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s).Value();
    dataCredito_ = q.FieldByName(u"DATA"_s).AsDateTime();
    lbConta->SetCaption(u"Conta: "_s + q.FieldByName(u"NUMERO_CONTA"_s).AsString() + u" - "_s
                        + q.FieldByName(u"NOME"_s).AsString() + u"   Crédito: "_s + QString::number(id));
    edData->SetDate(dataCredito_);
    edHistorico->SetText(q.FieldByName(u"CODIGO_HISTORICO"_s).AsString());
    edEspecie->SetText(q.FieldByName(u"CODIGO_ESPECIE_MOVIMENTO"_s).AsString());
    edDocumento->SetText(q.FieldByName(u"DOCUMENTO"_s).AsString());
    edValor->SetText(creditid::formataValor(creditid::centavos(q.FieldByName(u"VALOR"_s).AsFloat())));
    edCliente->SetText(q.FieldByName(u"CODIGO_CLIENTE"_s).AsString());
    edTipoBaixa->SetText(q.FieldByName(u"CODIGO_TIPO_BAIXA"_s).AsString());
    // The exit handlers are called directly to fill the description labels for the loaded codes.
    edHistoricoExit(edHistorico);
    edTipoBaixaExit(edTipoBaixa);
    edClienteExit(edCliente);
    tipoCriacao_ = q.FieldByName(u"TIPO_CRIACAO"_s).Value();
    edDataAlteracao->SetDate(q.FieldByName(u"DATA_ALTERACAO_TIPO"_s).Value().isNullOrEmpty()
                                 ? 0
                                 : q.FieldByName(u"DATA_ALTERACAO_TIPO"_s).AsDateTime());
    rgTipo->SetItemIndex(q.FieldByName(u"TIPO"_s).AsString() == QLatin1String("A") ? 1 : 0);
    // Needs tipoCriacao_, the stored change date and the type to be set first: it compares the two
    // types and keeps a stored date only when they differ.
    DevudeDBRadioGroup1Click(rgTipo);
    // The flag shows the sales order column in the grid and also adds that column to the title
    // search, where it shifts the result column.
    vMostraOrdemVenda = creditid::controleFinanceiroOPAtivo(Conexao(), q.FieldByName(u"ID_ORDEM_PAGAMENTO_ITEM"_s).Value(),
                                                            lista_->CodigoEmpresa());
    DBGrid1->Columns(2)->SetVisible(vMostraOrdemVenda);
    // The bank's data of a credit is not changed here.
    for (vcl::Control* c : std::initializer_list<vcl::Control*>{edData, edHistorico, edEspecie, edDocumento, edValor,
                                                                edTipoBaixa, b_Historico, b_Especie, b_tipo_baixa})
        c->SetEnabled(false);
    // A user without update rights in the list can see the credit but not use its pages.
    PageControl1->SetEnabled(!lista_->NO_Update);
    // With identification on the credit's own date ("E") the pages' dates are locked to it.
    db::Query p(fw::Sessao(), u"Data_Base"_s);
    p.SQL().setText(u"SELECT DATA_IDENTIFICACAO_CI FROM ZORPA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"_s);
    p.ParamByName(u"empresa"_s).setAsInteger(int(lista_->CodigoEmpresa()));
    p.Open();
    // A company with no parameter row, or with another value, gets today's date in editable
    // fields.
    const bool naDataDoCredito = !p.Eof() && p.FieldByName(u"DATA_IDENTIFICACAO_CI"_s).AsString() == QLatin1String("E");
    const double hoje = std::floor(fw::DataHoraServidor());
    for (vcl::DateEdit* d : {cxDateEdit1, cxDateEdit2}) {
        d->SetDate(naDataDoCredito ? std::floor(dataCredito_) : hoje);
        d->SetEnabled(!naDataDoCredito);
    }
    // Kept for the refunds page, which looks up the default account by this number.
    numeroConta_ = q.FieldByName(u"NUMERO_CONTA"_s).AsString();
    ComboBox1->SetItemIndex(0);
    edPesquisa->SetText(QString());
    FirstTabField = edPesquisa;
    // Runs after id_ and movement_ are set, since the page queries are bound to them.
    AtualizaValorPendente();
    ShowModal();
}

// Reopens the three page queries for the current credit and recomputes the pending amount from the
// database, so the form shows stored values and not a running count. With id_ at 0 there is
// nothing to read.
void TF_Identificacao_Credito_Detalhe::AtualizaValorPendente()
{
    if (id_ == 0) return;
    AbreTitulos();
    AbreCheques();
    AbreDevolucoes();
    const creditid::TotaisCredito t = creditid::totaisCredito(Conexao(), id_);
    lbPendente->SetCaption(u"Valor Pendente: "_s + creditid::formataValor(t.pendente()));
}

// Checks the header, then stores it through creditid::gravaCredito. Each refusal shows its message
// first and then calls rtl::Abort, so the save does not go on to the next step.
void TF_Identificacao_Credito_Detalhe::Grava()
{
    creditid::CreditoEditado c;
    c.id = id_;
    c.contaCorrente = lista_->sequencial_conta_corrente;
    c.data = edData->Date();
    c.historico = edHistorico->Text().trimmed().toLongLong();
    c.especie = edEspecie->Text().trimmed();
    c.documento = edDocumento->Text().trimmed();
    // A new credit's settlement type: one for receiving, as the list joins on it.
    const QString tipoBaixa = edTipoBaixa->Text().trimmed();
    bool tipoOk = false;
    // Empty or non-numeric text gives 0 with tipoOk false, and the check below then refuses it
    // without querying the database.
    c.tipoBaixa = tipoBaixa.toLongLong(&tipoOk);
    // Only a new credit is checked, because for a stored one the typed value is replaced further
    // down.
    if (id_ == 0
        && (!tipoOk
            || fw::BuscaValorCampo(u"ZORPA_FIN.TIPO_BAIXA"_s, u"codigo_tipo_baixa"_s, u"codigo_tipo_baixa"_s,
                                   u"tipo = 'B' and receber = 1"_s, c.tipoBaixa)
                   .isNullOrEmpty())) {
        application()->MessageDlg(u"Tipo de Baixa inválido !"_s, vcl::mtError, vcl::mbOK);
        edTipoBaixa->SetFocus();
        rtl::Abort();
    }
    bool ok = false;
    // The amount is read in Brazilian format whatever the system's locale: "1.234,56" becomes
    // 1234.56. Unreadable text, zero and negative amounts are refused.
    c.valor = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(edValor->Text().trimmed(), &ok);
    if (!ok || c.valor <= 0) {
        application()->MessageDlg(u"Valor do crédito inválido!"_s, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    c.tipo = rgTipo->ItemIndex() == 1 ? u"A"_s : u"I"_s;
    // A date of 0 stands for no change of type, so the field is left unset.
    if (edDataAlteracao->Date() != 0) c.dataAlteracaoTipo = edDataAlteracao->Date();
    if (!edCliente->Text().trimmed().isEmpty()) c.cliente = edCliente->Text().trimmed().toLongLong();
    if (id_ != 0) {
        // A credit being identified keeps its settlement type.
        c.tipoBaixa = rtl::Variant::null();
        db::Query q(fw::Sessao(), u"Data_Base"_s);
        q.SQL().setText(u"SELECT CODIGO_TIPO_BAIXA FROM ZORPA_FIN.CREDITO_INDEFINIDO WHERE ID_CREDITO_INDEFINIDO = :id"_s);
        q.ParamByName(u"id"_s).setAsFloat(double(id_));
        q.Open();
        // Read again from the table, so the value in the edit does not count for a stored credit.
        c.tipoBaixa = q.FieldByName(u"CODIGO_TIPO_BAIXA"_s).Value();
        // A pending amount of exactly zero passes; only a negative one blocks the save.
        if (creditid::totaisCredito(Conexao(), id_).pendente() < 0) {
            application()->MessageDlg(creditid::kMsgUltrapassaCredito, vcl::mtError, vcl::mbOK);
            rtl::Abort();
        }
    }
    int64_t salvo = 0;
    try {
        salvo = creditid::gravaCredito(Conexao(), c, lista_->CodigoEmpresa());
    } catch (const creditid::ErroCredito& e) {
        // The form stays open with the typed values, so the user can correct them and save again.
        application()->MessageDlg(e.message(), vcl::mtError, vcl::mbOK);
        // A customer outside the network of the linked titles is taken off the credit.
        if (e.message() == creditid::kMsgTitulosDeOutroCliente) edCliente->SetText(QString());
        rtl::Abort();
    }
    // Assigned only after the save succeeds, so a new credit that was refused keeps id 0 and is
    // treated as new on the next try.
    id_ = salvo;
}

void TF_Identificacao_Credito_Detalhe::B_SairClick(vcl::Component*)
{
    Close();
}
