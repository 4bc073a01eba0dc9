#include "finance/creditid/U_Identificacao_Credito_Titulo.h"

#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

const QLocale kBrasil(QLocale::Portuguese, QLocale::Brazil);

// "1.234,56" to cents; an unreadable text is refused by the caller's checks (-1 cent).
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

TF_Identificacao_Credito_Titulo::TF_Identificacao_Credito_Titulo(vcl::Component* owner)
    : fw::TF_DetailGrid2(owner, u"F_Identificacao_Credito_Titulo"_s)
{
    using T = TF_Identificacao_Credito_Titulo;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes Identificação Crédito"_s).onCreate(&T::FormCreate);
    B_Novo->SetEnabled(false);
    Novo1->SetEnabled(false);
    auto* painel = new QWidget(this);
    ClientLayout()->addWidget(painel);
    auto* g = new QGridLayout(painel);
    b.add(VCL_M(lbTitulo), this).at(g, 0, 0, 1, 4);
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

void TF_Identificacao_Credito_Titulo::FormCreate(vcl::Component* Sender)
{
    fw::TF_DetailGrid2::FormCreate(Sender);
    FirstTabField = edBruto;
}

bool TF_Identificacao_Credito_Titulo::Baixa(db::Connection& conn, const creditid::PedidoBaixaTitulo& pedido,
                                            const creditid::ReceitaTitulo& proposta, const QString& titulo)
{
    conn_ = &conn;
    pedido_ = pedido;
    gravado_ = false;
    aberto_ = proposta.valores.bruto;
    lbTitulo->SetCaption(u"Título: "_s + titulo);
    lbAberto->SetCaption(u"Valor em Aberto: "_s + creditid::formataValor(aberto_));
    edContaCA1->SetText(texto(proposta.contaAcrescimo1));
    edContaCA2->SetText(texto(proposta.contaAcrescimo2));
    edContaCD1->SetText(texto(proposta.contaDesconto1));
    edContaCD2->SetText(texto(proposta.contaDesconto2));
    Mostra(proposta.valores);
    rbBruto->SetChecked(true);
    Verifica_Opcao(nullptr);
    ShowModal();
    return gravado_;
}

void TF_Identificacao_Credito_Titulo::Mostra(const creditid::Recebimento& r)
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

creditid::ReceitaTitulo TF_Identificacao_Credito_Titulo::Le() const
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

void TF_Identificacao_Credito_Titulo::Verifica_Opcao(vcl::Component*)
{
    const bool bruto = rbBruto->Checked();
    edBruto->SetEnabled(bruto);
    edLiquido->SetEnabled(!bruto);
    Label1->SetVisible(!bruto);
    Label2->SetVisible(!bruto);
}

void TF_Identificacao_Credito_Titulo::Atualiza_Valor(vcl::Component*)
{
    creditid::Recebimento r = Le().valores;
    creditid::atualizaValor(r, rbBruto->Checked());
    Mostra(r);
}

void TF_Identificacao_Credito_Titulo::Grava()
{
    Atualiza_Valor(nullptr);
    const creditid::ReceitaTitulo r = Le();
    for (;;) {
        try {
            creditid::baixaTitulo(*conn_, pedido_, &r);
            break;
        } catch (const creditid::ErroCredito& e) {
            // A title of another company moves to the account's company only when the user agrees.
            if (!pedido_.moverEmpresaLocal && e.message().startsWith(u"O Título não pertence"_s)) {
                if (application()->MessageDlg(e.message(), vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) rtl::Abort();
                pedido_.moverEmpresaLocal = true;
                continue;
            }
            application()->MessageDlg(e.message(), vcl::mtError, vcl::mbOK);
            rtl::Abort();
        }
    }
    gravado_ = true;
}
