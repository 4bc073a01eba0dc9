/*
 * Lets the user adjust the amounts and accounts of the title or cheque held by the title-first
 * window. Edita copies the window's documento into the fields and blocks in the modal dialog.
 * Grava recalculates, reads the fields back, runs the checks and only then replaces
 * documento.receita and refreshes the window, so a refusal leaves the window's figures as they
 * were. The cheque dialog reuses this flow and changes the limit check through VerificaValores.
 */
#include "finance/creditid/U_Identificacao_Credito_Por_Titulo_Detalhe.h"

#include "finance/creditid/U_Identificacao_Credito_Por_Titulo.h"
#include "framework/U_ZORPA.h"
#include "rtl/Format.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <cmath>

using namespace Qt::StringLiterals;

// Keeps a plain pointer to the window, which Edita and Grava use without a null check, so the
// window must outlive the dialog.
TF_Identificacao_Credito_Por_Titulo_Detalhe::TF_Identificacao_Credito_Por_Titulo_Detalhe(
    vcl::Component* owner, TF_Identificacao_Credito_Por_Titulo* janela, const QString& nome, const QString& titulo)
    : TF_Identificacao_Credito_Valores(owner, nome, titulo), janela_(janela)
{
    using T = TF_Identificacao_Credito_Por_Titulo_Detalhe;
    vcl::FormBuilder b(this);
    B_Novo->SetVisible(false);
    Novo1->SetEnabled(false);
    b.inherited(B_Sair).onClick(&T::B_SairClick);
    b.add(VCL_M(lblTitulo), this).at(grade_, 0, 0, 1, 4);
}

TF_Identificacao_Credito_Por_Titulo_Detalhe::TF_Identificacao_Credito_Por_Titulo_Detalhe(
    vcl::Component* owner, TF_Identificacao_Credito_Por_Titulo* janela)
    : TF_Identificacao_Credito_Por_Titulo_Detalhe(owner, janela, u"F_Identificacao_Credito_Por_Titulo_Detalhe"_s,
                                                  u"Detalhes Título"_s)
{
}

void TF_Identificacao_Credito_Por_Titulo_Detalhe::Edita()
{
    // A reference to the window's own document, so Edita shows whatever title or cheque is loaded
    // at the moment of the call.
    const creditid::DocumentoPorTitulo& d = janela_->documento;
    // The company, default accounts and open value must be set before the Mostra calls below: the
    // account descriptions are queried by empresa_ and the suggestion is computed from aberto_.
    empresa_ = janela_->CodigoEmpresa();
    padrao_ = d.padrao;
    aberto_ = d.aberto;
    creditid::LinhasDocumento linhas;
    linhas.documento = d.cheque ? d.numero + u" - "_s + d.especie : d.especie + u" - "_s + d.numero;
    linhas.vencimento = d.vencimento;
    linhas.valor = creditid::reais(d.valor);
    linhas.aberto = d.aberto;
    linhas.abertoDia = d.abertoDia;
    linhas.dataBase = d.dataBase;
    // The server's day without its time of day: 45000.75 becomes 45000.
    linhas.dataDia = std::floor(fw::DataHoraServidor());
    lblTitulo->SetCaption((d.cheque ? u"Cheque: "_s : u"Título: "_s) + linhas.documento);
    MostraLinhas(linhas);
    MostraContas(d.receita);
    Mostra(d.receita.valores);
    Verifica_Opcao(nullptr);
    ShowModal();
}

void TF_Identificacao_Credito_Por_Titulo_Detalhe::Atualiza_Valor(vcl::Component* Sender)
{
    TF_Identificacao_Credito_Valores::Atualiza_Valor(Sender);
    AjustaContasPadrao();
}

void TF_Identificacao_Credito_Por_Titulo_Detalhe::VerificaValores(const creditid::ReceitaTitulo& r)
{
    // The limit for a title is its open value today, in cents: with 10000 open, a gross of 10000
    // passes and 10001 is refused.
    if (r.valores.bruto > janela_->documento.abertoDia) {
        application()->MessageDlg(u"O valor bruto não pode ser maior que o valor em aberto do título."_s, vcl::mtError,
                                  vcl::mbOK);
        edBruto->SetFocus();
        rtl::Abort();
    }
}

void TF_Identificacao_Credito_Por_Titulo_Detalhe::Grava()
{
    // Recalculates before reading, so the receipt checked below agrees with the amounts typed
    // last.
    Atualiza_Valor(nullptr);
    const creditid::ReceitaTitulo r = Le();
    // This also catches text that could not be read as a number, since leValor turns it into -1
    // cent.
    for (creditid::Centavos v : {r.valores.bruto, r.valores.liquido, r.valores.acrescimo1, r.valores.acrescimo2,
                                 r.valores.desconto1, r.valores.desconto2})
        if (v < 0) {
            application()->MessageDlg(u"Valores negativos não são permitidos na baixa!"_s, vcl::mtError, vcl::mbOK);
            rtl::Abort();
        }
    VerificaValores(r);
    try {
        creditid::verificaContasPorTitulo(janela_->Conexao(), janela_->CodigoEmpresa(), r);
    } catch (const creditid::ErroCredito& e) {
        application()->MessageDlg(e.message(), vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    // Reached only after the checks have passed, because each refusal above aborts.
    janela_->documento.receita = r;
    if (janela_->documento.cheque)
        janela_->AtualizaDadosCheque();
    else
        janela_->AtualizaDadosTitulo();
}

void TF_Identificacao_Credito_Por_Titulo_Detalhe::B_SairClick(vcl::Component*)
{
    // Leaving discards what was typed: the window keeps its figures.
    Close();
}

TF_Identificacao_Credito_Por_Cheque_Detalhe::TF_Identificacao_Credito_Por_Cheque_Detalhe(
    vcl::Component* owner, TF_Identificacao_Credito_Por_Titulo* janela)
    : TF_Identificacao_Credito_Por_Titulo_Detalhe(owner, janela, u"F_Identificacao_Credito_Por_Cheque_Detalhe"_s,
                                                  u"Detalhes Identificação Crédito Cheques"_s)
{
}

void TF_Identificacao_Credito_Por_Cheque_Detalhe::VerificaValores(const creditid::ReceitaTitulo& r)
{
    // A cheque is limited by its plain open value, not by the value of the day used for titles.
    if (r.valores.bruto > janela_->documento.aberto) {
        application()->MessageDlg(creditid::kMsgBrutoMaiorCheque, vcl::mtError,
                                  vcl::mbOK);
        edBruto->SetFocus();
        rtl::Abort();
    }
    // A non-empty text names the refusal; it is shown before Grava goes on to check the accounts
    // against the database.
    const QString falta = creditid::faltaContaSlot(r);
    if (!falta.isEmpty()) {
        application()->MessageDlg(falta, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
}
