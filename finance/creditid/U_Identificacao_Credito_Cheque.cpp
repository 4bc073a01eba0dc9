/*
 * Settles one cheque against a bank credit, either through a modal dialog or straight away. Baixa
 * keeps the request in members, fills the inherited value screen from the proposal and then shows
 * it or calls Grava itself. Grava checks first the accounts and then the movement date before
 * Salva writes the settlement. The outcome travels back through gravado_, which Salva sets and
 * Baixa returns.
 */
#include "finance/creditid/U_Identificacao_Credito_Cheque.h"

#include "finance/creditid/U_DataMovimentoCheque.h"
#include "rtl/Format.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <cmath>

using namespace Qt::StringLiterals;

TF_Identificacao_Credito_Cheque::TF_Identificacao_Credito_Cheque(vcl::Component* owner)
    : TF_Identificacao_Credito_Valores(owner, u"F_Identificacao_Credito_Cheque"_s,
                                       u"Detalhes Identificação Crédito Cheques"_s)
{
    vcl::FormBuilder b(this);
    b.inherited(B_Sair).onClick(&TF_Identificacao_Credito_Cheque::B_SairClick);
    b.add(VCL_M(lbCheque), this).at(grade_, 0, 0, 1, 4);
}

bool TF_Identificacao_Credito_Cheque::Baixa(db::Connection& conn, int64_t idCredito, int64_t cheque, double data,
                                            const creditid::ReceitaTitulo& proposta, const creditid::LinhasDocumento& linhas)
{
    conn_ = &conn;
    idCredito_ = idCredito;
    cheque_ = cheque;
    // The time of day is dropped so that dates compare as whole days: 45000.75 becomes 45000.
    data_ = std::floor(data);
    // The form serves several settlements, so without this reset an earlier success would be
    // returned for a cheque that was not saved.
    gravado_ = false;
    padrao_ = creditid::contasPadrao(conn, empresa_);
    aberto_ = proposta.valores.bruto;
    lbCheque->SetCaption(u"Cheque: "_s + linhas.documento);
    MostraLinhas(linhas);
    MostraContas(proposta);
    Mostra(proposta.valores);
    Verifica_Opcao(nullptr);
    // The show recomputes the row: the slots with an amount take their default accounts.
    Atualiza_Valor(nullptr);
    if (Tag == 0) {
        ShowModal();
    } else {
        // The quick settlement: the dialog's save without showing the dialog.
        try {
            Grava();
        } catch (const rtl::EAbort&) {
        }
    }
    return gravado_;
}

bool TF_Identificacao_Credito_Cheque::Verifica_Data_Movimento()
{
    bool resultado = true;
    TF_DataMovimentoCheque* dialogo = nullptr;
    try {
        const auto ultima = creditid::ultimaDataMovimentoCheque(*conn_, cheque_);
        // The last movement is read once, while data_ is tested again after each dialog. A last
        // movement on 10/03 refuses 09/03 but accepts 10/03; a cheque with no movement passes
        // without a question.
        while (resultado && ultima && std::floor(data_) < std::floor(*ultima)) {
            const QString pergunta = u"A última data de movimentação deste cheque ("_s
                                     + rtl::FormatDateTime(u"dd/mm/yyyy"_s, *ultima) + u")"_s
                                     + QChar(13) + u"é maior do que a data do crédito ("_s
                                     + rtl::FormatDateTime(u"dd/mm/yyyy"_s, data_) + u")"_s
                                     + QChar(13) + u"Deseja informar uma data válida ?"_s;
            if (application()->MessageDlg(pergunta, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) {
                resultado = false;
                break;
            }
            if (!dialogo) dialogo = vcl::createForm<TF_DataMovimentoCheque>(this, data_);
            dialogo->DATA->SetDate(data_);
            dialogo->ShowModal();
        }
    } catch (const std::exception&) {
        // A failure while reading or asking counts as an invalid date, so Grava stops before
        // writing.
        resultado = false;
    }
    // The date dialog lives only during this check.
    if (dialogo) dialogo->Free();
    return resultado;
}

void TF_Identificacao_Credito_Cheque::Grava()
{
    Atualiza_Valor(nullptr);
    // A true result ends the save here, so neither the date check nor the settlement in Salva
    // runs.
    if (SalvaContas()) return;
    const QString falta = creditid::faltaContaSlot(Le());
    if (!falta.isEmpty()) {
        application()->MessageDlg(falta, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    if (!Verifica_Data_Movimento()) {
        application()->MessageDlg(u"Data do movimento inválida. Baixa não efetuada."_s, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    Salva();
}

void TF_Identificacao_Credito_Cheque::Salva()
{
    const creditid::ReceitaTitulo r = Le();
    try {
        creditid::baixaCheque(*conn_, idCredito_, cheque_, data_, &r);
    } catch (const creditid::ErroCredito& e) {
        application()->MessageDlg(e.message(), vcl::mtError, vcl::mbOK);
        // Abort leaves by exception, which keeps gravado_ false; in the quick settlement Baixa
        // swallows it after the message has been shown.
        rtl::Abort();
    }
    gravado_ = true;
}

void TF_Identificacao_Credito_Cheque::B_SairClick(vcl::Component*)
{
    Atualiza_Valor(nullptr);
    Close();
    Tag = 0;
}
