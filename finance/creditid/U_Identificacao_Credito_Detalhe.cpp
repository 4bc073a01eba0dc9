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
#include <cmath>

TF_Identificacao_Credito_Detalhe::TF_Identificacao_Credito_Detalhe(vcl::Component* owner, TF_Identificacao_Credito* lista)
    : fw::TF_DetailGrid2(owner, QStringLiteral("F_Identificacao_Credito_Detalhe")),
      Q_Titulo(fw::Sessao(), QStringLiteral("Data_Base")),
      Q_Cheque(fw::Sessao(), QStringLiteral("Data_Base")),
      Q_DevolucaoCredito(fw::Sessao(), QStringLiteral("Data_Base")),
      lista_(lista)
{
    using T = TF_Identificacao_Credito_Detalhe;
    vcl::FormBuilder b(this);
    b.form().caption(QStringLiteral("Identificação de Crédito")).onCreate(&T::FormCreate).onShow(&T::FormShow);
    B_Sair->OnClick = vcl::handler(this, &T::B_SairClick);
    B_Novo->SetVisible(false);
    Novo1->SetEnabled(false);
    MontaCabecalho(b);
    b.add(VCL_M(PageControl1), this).in(ClientLayout(), 1);
    MontaTitulos(b);
    MontaCheques(b);
    MontaDevolucoes(b);
    resize(980, 640);
}

void TF_Identificacao_Credito_Detalhe::MontaCabecalho(vcl::FormBuilder<TF_Identificacao_Credito_Detalhe>& b)
{
    b.add(VCL_M(Panel1), this).in(ClientLayout());
    auto* g = new QGridLayout(Panel1);
    b.add(VCL_M(lbConta), Panel1).at(g, 0, 0, 1, 6);
    b.add(VCL_M(Label5), Panel1).caption(QStringLiteral("Data")).at(g, 1, 0);
    b.add(VCL_M(edData), Panel1).at(g, 1, 1);
    b.add(VCL_M(Label6), Panel1).caption(QStringLiteral("Histórico")).at(g, 1, 2);
    b.add(VCL_M(edHistorico), Panel1).at(g, 1, 3);
    b.add(VCL_M(Label7), Panel1).caption(QStringLiteral("Espécie")).at(g, 1, 4);
    b.add(VCL_M(edEspecie), Panel1).at(g, 1, 5);
    b.add(VCL_M(Label8), Panel1).caption(QStringLiteral("Documento")).at(g, 2, 0);
    b.add(VCL_M(edDocumento), Panel1).at(g, 2, 1);
    b.add(VCL_M(Label9), Panel1).caption(QStringLiteral("Valor")).at(g, 2, 2);
    b.add(VCL_M(edValor), Panel1).at(g, 2, 3);
    b.add(VCL_M(rgTipo), Panel1).caption(QStringLiteral("Tipo"))
        .items({QStringLiteral("Indefinido"), QStringLiteral("Adiantamento")}).at(g, 1, 6, 2, 1);
    b.add(VCL_M(Label10), Panel1).caption(QStringLiteral("Cliente")).at(g, 3, 0);
    b.add(VCL_M(edCliente), Panel1).at(g, 3, 1);
    b.add(VCL_M(Label11), Panel1).caption(QStringLiteral("Data Alteração")).at(g, 3, 2);
    b.add(VCL_M(edDataAlteracao), Panel1).at(g, 3, 3);
    b.add(VCL_M(lbPendente), Panel1).at(g, 3, 4, 1, 3);
    lbPendente->setStyleSheet(QStringLiteral("font-weight: bold; color: red"));
}

void TF_Identificacao_Credito_Detalhe::FormCreate(vcl::Component* Sender)
{
    fw::TF_DetailGrid2::FormCreate(Sender);
    FirstTabField = edHistorico;
}

void TF_Identificacao_Credito_Detalhe::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid2::FormShow(Sender);
}

db::Connection& TF_Identificacao_Credito_Detalhe::Conexao() const
{
    return fw::Sessao().FindDatabase(QStringLiteral("Data_Base"))->ensureConnected();
}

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

int64_t TF_Identificacao_Credito_Detalhe::NovoCredito()
{
    id_ = 0;
    movimento_ = rtl::Variant::null();
    lbConta->SetCaption(QStringLiteral("Conta: ") + lista_->Edit2->Text() + QStringLiteral(" - ")
                        + lista_->lbNomeConta->Caption());
    edData->SetDate(std::floor(fw::DataHoraServidor()));
    dataCredito_ = edData->Date();
    for (vcl::Edit* e : {edHistorico, edEspecie, edDocumento, edValor, edCliente}) {
        e->SetText(QString());
        e->SetEnabled(true);
    }
    edData->SetEnabled(true);
    rgTipo->SetItemIndex(0);
    edDataAlteracao->SetDate(0);
    PageControl1->SetEnabled(false);
    lbPendente->SetCaption(QString());
    FirstTabField = edHistorico;
    ShowModal();
    return id_;
}

void TF_Identificacao_Credito_Detalhe::AbreCredito(int64_t id)
{
    db::Query q(fw::Sessao(), QStringLiteral("Data_Base"));
    q.SQL().setText(QStringLiteral(
        "SELECT M.DATA, M.CODIGO_HISTORICO, M.CODIGO_ESPECIE_MOVIMENTO, M.DOCUMENTO, CI.VALOR, CI.TIPO, CI.CODIGO_CLIENTE, "
        "CI.DATA_ALTERACAO_TIPO, CI.SEQUENCIAL_MOVIMENTO_BANCARIO, C.NUMERO_CONTA, C.NOME "
        "FROM ZORPA_FIN.CREDITO_INDEFINIDO CI, ZORPA_FIN.MOVIMENTO_BANCARIO M, ZORPA_FIN.CONTA_CORRENTE C "
        "WHERE CI.ID_CREDITO_INDEFINIDO = :id AND M.SEQUENCIAL_MOVIMENTO_BANCARIO = CI.SEQUENCIAL_MOVIMENTO_BANCARIO "
        "AND C.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE AND ZORPA.PERMISSAO_EMPRESA(C.CODIGO_EMPRESA) = 1"));
    q.ParamByName(QStringLiteral("id")).setAsFloat(double(id));
    q.Open();
    if (q.Eof()) throw rtl::Exception(QStringLiteral("Crédito inexistente, estornado ou de empresa não permitida!"));
    id_ = id;
    movimento_ = q.FieldByName(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO")).Value();
    dataCredito_ = q.FieldByName(QStringLiteral("DATA")).AsDateTime();
    lbConta->SetCaption(QStringLiteral("Conta: ") + q.FieldByName(QStringLiteral("NUMERO_CONTA")).AsString() + QStringLiteral(" - ")
                        + q.FieldByName(QStringLiteral("NOME")).AsString() + QStringLiteral("   Crédito: ") + QString::number(id));
    edData->SetDate(dataCredito_);
    edHistorico->SetText(q.FieldByName(QStringLiteral("CODIGO_HISTORICO")).AsString());
    edEspecie->SetText(q.FieldByName(QStringLiteral("CODIGO_ESPECIE_MOVIMENTO")).AsString());
    edDocumento->SetText(q.FieldByName(QStringLiteral("DOCUMENTO")).AsString());
    edValor->SetText(creditid::formataValor(creditid::centavos(q.FieldByName(QStringLiteral("VALOR")).AsFloat())));
    edCliente->SetText(q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).AsString());
    rgTipo->SetItemIndex(q.FieldByName(QStringLiteral("TIPO")).AsString() == QLatin1String("A") ? 1 : 0);
    edDataAlteracao->SetDate(q.FieldByName(QStringLiteral("DATA_ALTERACAO_TIPO")).Value().isNullOrEmpty()
                                 ? 0
                                 : q.FieldByName(QStringLiteral("DATA_ALTERACAO_TIPO")).AsDateTime());
    // The bank's data of a credit is not changed here.
    for (vcl::Control* c : std::initializer_list<vcl::Control*>{edData, edHistorico, edEspecie, edDocumento, edValor})
        c->SetEnabled(false);
    PageControl1->SetEnabled(!lista_->NO_Update);
    // With identification on the credit's own date ("E") the pages' dates are locked to it.
    db::Query p(fw::Sessao(), QStringLiteral("Data_Base"));
    p.SQL().setText(QStringLiteral("SELECT DATA_IDENTIFICACAO_CI FROM ZORPA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"));
    p.ParamByName(QStringLiteral("empresa")).setAsInteger(int(lista_->CodigoEmpresa()));
    p.Open();
    const bool naDataDoCredito = !p.Eof() && p.FieldByName(QStringLiteral("DATA_IDENTIFICACAO_CI")).AsString() == QLatin1String("E");
    const double hoje = std::floor(fw::DataHoraServidor());
    for (vcl::DateEdit* d : {cxDateEdit1, cxDateEdit2}) {
        d->SetDate(naDataDoCredito ? std::floor(dataCredito_) : hoje);
        d->SetEnabled(!naDataDoCredito);
    }
    numeroConta_ = q.FieldByName(QStringLiteral("NUMERO_CONTA")).AsString();
    ComboBox1->SetItemIndex(0);
    edPesquisa->SetText(QString());
    FirstTabField = edPesquisa;
    AtualizaValorPendente();
    ShowModal();
}

void TF_Identificacao_Credito_Detalhe::AtualizaValorPendente()
{
    if (id_ == 0) return;
    AbreTitulos();
    AbreCheques();
    AbreDevolucoes();
    const creditid::TotaisCredito t = creditid::totaisCredito(Conexao(), id_);
    lbPendente->SetCaption(QStringLiteral("Valor Pendente: ") + creditid::formataValor(t.pendente()));
}

void TF_Identificacao_Credito_Detalhe::Grava()
{
    creditid::CreditoEditado c;
    c.id = id_;
    c.contaCorrente = lista_->sequencial_conta_corrente;
    c.data = edData->Date();
    c.historico = edHistorico->Text().trimmed().toLongLong();
    c.especie = edEspecie->Text().trimmed();
    c.documento = edDocumento->Text().trimmed();
    c.tipoBaixa = 7;
    bool ok = false;
    c.valor = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(edValor->Text().trimmed(), &ok);
    if (!ok || c.valor <= 0) {
        application()->MessageDlg(QStringLiteral("Valor do crédito inválido!"), vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    c.tipo = rgTipo->ItemIndex() == 1 ? QStringLiteral("A") : QStringLiteral("I");
    if (edDataAlteracao->Date() != 0) c.dataAlteracaoTipo = edDataAlteracao->Date();
    if (!edCliente->Text().trimmed().isEmpty()) c.cliente = edCliente->Text().trimmed().toLongLong();
    if (id_ != 0) {
        // A credit being identified keeps its settlement type.
        c.tipoBaixa = rtl::Variant::null();
        db::Query q(fw::Sessao(), QStringLiteral("Data_Base"));
        q.SQL().setText(QStringLiteral("SELECT CODIGO_TIPO_BAIXA FROM ZORPA_FIN.CREDITO_INDEFINIDO WHERE ID_CREDITO_INDEFINIDO = :id"));
        q.ParamByName(QStringLiteral("id")).setAsFloat(double(id_));
        q.Open();
        c.tipoBaixa = q.FieldByName(QStringLiteral("CODIGO_TIPO_BAIXA")).Value();
        if (creditid::totaisCredito(Conexao(), id_).pendente() < 0) {
            application()->MessageDlg(creditid::kMsgUltrapassaCredito, vcl::mtError, vcl::mbOK);
            rtl::Abort();
        }
    }
    int64_t salvo = 0;
    try {
        salvo = creditid::gravaCredito(Conexao(), c, lista_->CodigoEmpresa());
    } catch (const creditid::ErroCredito& e) {
        application()->MessageDlg(e.message(), vcl::mtError, vcl::mbOK);
        // A customer outside the network of the linked titles is taken off the credit.
        if (e.message() == creditid::kMsgTitulosDeOutroCliente) edCliente->SetText(QString());
        rtl::Abort();
    }
    id_ = salvo;
}

void TF_Identificacao_Credito_Detalhe::B_SairClick(vcl::Component*)
{
    Close();
}
