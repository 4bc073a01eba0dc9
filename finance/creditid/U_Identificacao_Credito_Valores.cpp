#include "finance/creditid/U_Identificacao_Credito_Valores.h"

#include "vcl/Builder.h"

#include <QGridLayout>
#include <QLocale>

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

}  // namespace

TF_Identificacao_Credito_Valores::TF_Identificacao_Credito_Valores(vcl::Component* owner, const QString& nome,
                                                                   const QString& titulo)
    : fw::TF_DetailGrid2(owner, nome)
{
    using T = TF_Identificacao_Credito_Valores;
    vcl::FormBuilder b(this);
    b.form().caption(titulo).onCreate(&T::FormCreate);
    B_Novo->SetEnabled(false);
    auto* painel = new QWidget(this);
    ClientLayout()->addWidget(painel);
    auto* g = grade_ = new QGridLayout(painel);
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

void TF_Identificacao_Credito_Valores::FormCreate(vcl::Component* Sender)
{
    fw::TF_DetailGrid2::FormCreate(Sender);
    FirstTabField = edBruto;
}

QString TF_Identificacao_Credito_Valores::texto(const rtl::Variant& v)
{
    return v.isNullOrEmpty() ? QString() : v.toString();
}

void TF_Identificacao_Credito_Valores::MostraContas(const creditid::ReceitaTitulo& proposta)
{
    edContaCA1->SetText(texto(proposta.contaAcrescimo1));
    edContaCA2->SetText(texto(proposta.contaAcrescimo2));
    edContaCD1->SetText(texto(proposta.contaDesconto1));
    edContaCD2->SetText(texto(proposta.contaDesconto2));
}

void TF_Identificacao_Credito_Valores::Mostra(const creditid::Recebimento& r)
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

creditid::ReceitaTitulo TF_Identificacao_Credito_Valores::Le() const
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

void TF_Identificacao_Credito_Valores::Verifica_Opcao(vcl::Component*)
{
    const bool bruto = rbBruto->Checked();
    edBruto->SetEnabled(bruto);
    edLiquido->SetEnabled(!bruto);
    Label1->SetVisible(!bruto);
    Label2->SetVisible(!bruto);
}

void TF_Identificacao_Credito_Valores::Atualiza_Valor(vcl::Component*)
{
    creditid::Recebimento r = Le().valores;
    creditid::atualizaValor(r, rbBruto->Checked());
    Mostra(r);
}
