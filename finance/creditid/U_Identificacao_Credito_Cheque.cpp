#include "finance/creditid/U_Identificacao_Credito_Cheque.h"

#include "finance/creditid/U_DataMovimentoCheque.h"
#include "rtl/Format.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <QLocale>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QLocale kBrasil(QLocale::Portuguese, QLocale::Brazil);

// "1.234,56" to cents; an unreadable text is refused by the rules (-1 cent).
creditid::Centavos leValor(const vcl::Edit* e)
{
    bool ok = false;
    const QString t = e->Text().trimmed();
    if (t.isEmpty()) return 0;
    const double v = kBrasil.toDouble(t, &ok);
    return ok ? creditid::centavos(v) : -1;
}

rtl::Variant leConta(const vcl::Edit* e)
{
    const QString t = e->Text().trimmed();
    return t.isEmpty() ? rtl::Variant::null() : rtl::Variant(t.toLongLong());
}

QString texto(const rtl::Variant& v) { return v.isNullOrEmpty() ? QString() : v.toString(); }

}  // namespace

TF_Identificacao_Credito_Cheque::TF_Identificacao_Credito_Cheque(vcl::Component* owner)
    : fw::TF_DetailGrid2(owner, u"F_Identificacao_Credito_Cheque"_s)
{
    using T = TF_Identificacao_Credito_Cheque;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes Identificação Crédito Cheques"_s).onCreate(&T::FormCreate);
    B_Novo->SetEnabled(false);
    B_Sair->OnClick = vcl::handler(this, &T::B_SairClick);
    auto* painel = new QWidget(this);
    ClientLayout()->addWidget(painel);
    auto* g = new QGridLayout(painel);
    b.add(VCL_M(lbCheque), this).at(g, 0, 0, 1, 4);
    b.add(VCL_M(lbAberto), this).at(g, 1, 0, 1, 4);
    b.add(VCL_M(rbBruto), this).caption(u"&Bruto"_s).onClick(&T::Verifica_Opcao).at(g, 2, 0);
    b.add(VCL_M(edBruto), this).onExit(&T::Atualiza_Valor).at(g, 2, 1);
    b.add(VCL_M(rbLiquido), this).caption(u"&Líquido"_s).onClick(&T::Verifica_Opcao).at(g, 3, 0);
    b.add(VCL_M(edLiquido), this).onExit(&T::Atualiza_Valor).at(g, 3, 1);
    b.add(VCL_M(Label1), this).at(g, 3, 2);
    b.add(VCL_M(Label2), this).at(g, 3, 3);
    b.add(VCL_M(lbAcrescimo1), this).caption(u"Acréscimo 1"_s).at(g, 4, 0);
    b.add(VCL_M(edAcrescimo1), this).onExit(&T::Atualiza_Valor).at(g, 4, 1);
    b.add(VCL_M(edContaCA1), this).hint(u"Conta Contábil"_s).at(g, 4, 2);
    b.add(VCL_M(lbAcrescimo2), this).caption(u"Acréscimo 2"_s).at(g, 5, 0);
    b.add(VCL_M(edAcrescimo2), this).onExit(&T::Atualiza_Valor).at(g, 5, 1);
    b.add(VCL_M(edContaCA2), this).hint(u"Conta Contábil"_s).at(g, 5, 2);
    b.add(VCL_M(lbDesconto1), this).caption(u"Desconto 1"_s).at(g, 6, 0);
    b.add(VCL_M(edDesconto1), this).onExit(&T::Atualiza_Valor).at(g, 6, 1);
    b.add(VCL_M(edContaCD1), this).hint(u"Conta Contábil"_s).at(g, 6, 2);
    b.add(VCL_M(lbDesconto2), this).caption(u"Desconto 2"_s).at(g, 7, 0);
    b.add(VCL_M(edDesconto2), this).onExit(&T::Atualiza_Valor).at(g, 7, 1);
    b.add(VCL_M(edContaCD2), this).hint(u"Conta Contábil"_s).at(g, 7, 2);
    rbBruto->SetChecked(true);
    resize(620, 340);
}

void TF_Identificacao_Credito_Cheque::FormCreate(vcl::Component* Sender)
{
    fw::TF_DetailGrid2::FormCreate(Sender);
    FirstTabField = edBruto;
}

bool TF_Identificacao_Credito_Cheque::Baixa(db::Connection& conn, int64_t idCredito, int64_t cheque, double data,
                                            const creditid::ReceitaTitulo& proposta, const QString& rotulo)
{
    conn_ = &conn;
    idCredito_ = idCredito;
    cheque_ = cheque;
    data_ = std::floor(data);
    gravado_ = false;
    padrao_ = proposta;
    aberto_ = proposta.valores.bruto;
    lbCheque->SetCaption(u"Cheque: "_s + rotulo);
    lbAberto->SetCaption(u"Valor em Aberto: "_s + creditid::formataValor(aberto_) + u"  em "_s
                         + rtl::FormatDateTime(u"dd/mm/yyyy"_s, data_));
    edContaCA1->SetText(texto(proposta.contaAcrescimo1));
    edContaCA2->SetText(texto(proposta.contaAcrescimo2));
    edContaCD1->SetText(texto(proposta.contaDesconto1));
    edContaCD2->SetText(texto(proposta.contaDesconto2));
    Mostra(proposta.valores);
    Verifica_Opcao(nullptr);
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

void TF_Identificacao_Credito_Cheque::Mostra(const creditid::Recebimento& r)
{
    edBruto->SetText(creditid::formataValor(r.bruto));
    edLiquido->SetText(creditid::formataValor(r.liquido));
    edAcrescimo1->SetText(creditid::formataValor(r.acrescimo1));
    edAcrescimo2->SetText(creditid::formataValor(r.acrescimo2));
    edDesconto1->SetText(creditid::formataValor(r.desconto1));
    edDesconto2->SetText(creditid::formataValor(r.desconto2));
    const creditid::Sugestao s = creditid::sugestao(aberto_, r.liquido);
    Label1->SetCaption(s.rotulo);
    Label2->SetCaption(s.rotulo.isEmpty() ? QString() : creditid::formataValor(s.valor));
}

creditid::ReceitaTitulo TF_Identificacao_Credito_Cheque::Le() const
{
    creditid::ReceitaTitulo r;
    r.valores.bruto = leValor(edBruto);
    r.valores.liquido = leValor(edLiquido);
    r.valores.acrescimo1 = leValor(edAcrescimo1);
    r.valores.acrescimo2 = leValor(edAcrescimo2);
    r.valores.desconto1 = leValor(edDesconto1);
    r.valores.desconto2 = leValor(edDesconto2);
    r.contaAcrescimo1 = leConta(edContaCA1);
    r.contaAcrescimo2 = leConta(edContaCA2);
    r.contaDesconto1 = leConta(edContaCD1);
    r.contaDesconto2 = leConta(edContaCD2);
    return r;
}

void TF_Identificacao_Credito_Cheque::Verifica_Opcao(vcl::Component*)
{
    const bool bruto = rbBruto->Checked();
    edBruto->SetEnabled(bruto);
    edLiquido->SetEnabled(!bruto);
    Label1->SetVisible(!bruto);
    Label2->SetVisible(!bruto);
}

void TF_Identificacao_Credito_Cheque::Atualiza_Valor(vcl::Component*)
{
    creditid::Recebimento r = Le().valores;
    creditid::atualizaValor(r, rbBruto->Checked());
    // A slot with an amount and no account takes the parameters' account; a slot at 0 loses its account.
    const struct {
        creditid::Centavos valor;
        vcl::Edit* conta;
        const rtl::Variant& padrao;
    } vagas[] = {{r.acrescimo1, edContaCA1, padrao_.contaAcrescimo1},
                 {r.acrescimo2, edContaCA2, padrao_.contaAcrescimo2},
                 {r.desconto1, edContaCD1, padrao_.contaDesconto1},
                 {r.desconto2, edContaCD2, padrao_.contaDesconto2}};
    for (const auto& v : vagas) {
        if (v.valor == 0)
            v.conta->SetText(QString());
        else if (v.conta->Text().trimmed().isEmpty())
            v.conta->SetText(texto(v.padrao));
    }
    Mostra(r);
}

bool TF_Identificacao_Credito_Cheque::Verifica_Data_Movimento()
{
    bool resultado = true;
    TF_DataMovimentoCheque* dialogo = nullptr;
    try {
        const auto ultima = creditid::ultimaDataMovimentoCheque(*conn_, cheque_);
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
        resultado = false;
    }
    // The date dialog lives only during this check.
    if (dialogo) dialogo->Free();
    return resultado;
}

void TF_Identificacao_Credito_Cheque::Grava()
{
    Atualiza_Valor(nullptr);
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
