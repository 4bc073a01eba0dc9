/*
 * Holds the fields and the calculation shared by the settlement dialogs. The edits themselves are
 * the working copy of the receipt: Mostra and MostraContas write them, Le reads them back, and
 * Atualiza_Valor runs that cycle whenever an amount field is left. Dialogs set empresa_, padrao_
 * and aberto_ before showing values, since descriptions, default accounts and the suggestion
 * depend on them. AlteraContas reuses the same form with locked amounts, and a stored callback
 * then tells SalvaContas to save accounts instead of a settlement.
 */
#include "finance/creditid/U_Identificacao_Credito_Valores.h"

#include "db/Query.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/U_Biblioteca.h"
#include "rtl/Format.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

const QLocale kBrasil(QLocale::Portuguese, QLocale::Brazil);

// "1.234,56" to cents; an unreadable text is refused by the rules (-1 cent).
creditid::Centavos leValor(const vcl::Edit* e)
{
    bool ok = false;
    const QString t = e->Text().trimmed();
    // An empty field counts as zero, so clearing an addition or discount removes it instead of
    // being refused.
    if (t.isEmpty()) return 0;
    const double v = kBrasil.toDouble(t, &ok);
    return ok ? creditid::centavos(v) : -1;
}

// An empty field gives null rather than 0, so a slot without an account stays distinct from one
// with a number.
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
    auto* coluna = new QVBoxLayout(painel);
    // The document's read-only lines; each dialog puts its heading on row 0.
    grade_ = new QGridLayout;
    coluna->addLayout(grade_);
    b.add(VCL_M(lbClienteDoc), this).at(grade_, 1, 0, 1, 4);
    b.add(VCL_M(lbVencimento), this).at(grade_, 2, 0, 1, 2);
    b.add(VCL_M(lbValor), this).at(grade_, 2, 2, 1, 2);
    b.add(VCL_M(Label45), this).caption(u"Cotação Dia"_s).at(grade_, 3, 0);
    b.add(VCL_M(DBText13), this).at(grade_, 3, 1);
    b.add(VCL_M(lbAberto), this).at(grade_, 4, 0, 1, 4);
    b.add(VCL_M(lbAbertoDia), this).at(grade_, 5, 0, 1, 4);
    auto* g = new QGridLayout;
    coluna->addLayout(g);
    b.add(VCL_M(rbBruto), this).caption(u"&Bruto"_s).onClick(&T::Verifica_Opcao).at(g, 2, 0);
    // Leaving any of the six amount fields recalculates all of them through the virtual
    // Atualiza_Valor, so a derived dialog's override is used as well.
    b.add(VCL_M(edBruto), this).onExit(&T::Atualiza_Valor).at(g, 2, 1);
    b.add(VCL_M(rbLiquido), this).caption(u"&Líquido"_s).onClick(&T::Verifica_Opcao).at(g, 3, 0);
    b.add(VCL_M(edLiquido), this).onExit(&T::Atualiza_Valor).at(g, 3, 1);
    b.add(VCL_M(Label1), this).at(g, 3, 2);
    b.add(VCL_M(Label2), this).at(g, 3, 3);
    b.add(VCL_M(lbAcrescimo1), this).caption(u"Acréscimo 1"_s).at(g, 4, 0);
    b.add(VCL_M(edAcrescimo1), this).onExit(&T::Atualiza_Valor).at(g, 4, 1);
    b.add(VCL_M(edContaCA1), this).hint(u"Conta Contábil (F3 pesquisa)"_s).onExit(&T::edContaExit)
        .onKeyDown(&T::edContaKeyDown).at(g, 4, 2);
    b.add(VCL_M(b_ca1), this).caption(u"..."_s).hint(u"Pesquisa contas contábeis"_s).onClick(&T::b_contaClick).at(g, 4, 3);
    b.add(VCL_M(lbDescrCA1), this).at(g, 4, 4);
    b.add(VCL_M(lbAcrescimo2), this).caption(u"Acréscimo 2"_s).at(g, 5, 0);
    b.add(VCL_M(edAcrescimo2), this).onExit(&T::Atualiza_Valor).at(g, 5, 1);
    b.add(VCL_M(edContaCA2), this).hint(u"Conta Contábil (F3 pesquisa)"_s).onExit(&T::edContaExit)
        .onKeyDown(&T::edContaKeyDown).at(g, 5, 2);
    b.add(VCL_M(b_ca2), this).caption(u"..."_s).hint(u"Pesquisa contas contábeis"_s).onClick(&T::b_contaClick).at(g, 5, 3);
    b.add(VCL_M(lbDescrCA2), this).at(g, 5, 4);
    b.add(VCL_M(lbDesconto1), this).caption(u"Desconto 1"_s).at(g, 6, 0);
    b.add(VCL_M(edDesconto1), this).onExit(&T::Atualiza_Valor).at(g, 6, 1);
    b.add(VCL_M(edContaCD1), this).hint(u"Conta Contábil (F3 pesquisa)"_s).onExit(&T::edContaExit)
        .onKeyDown(&T::edContaKeyDown).at(g, 6, 2);
    b.add(VCL_M(b_cd1), this).caption(u"..."_s).hint(u"Pesquisa contas contábeis"_s).onClick(&T::b_contaClick).at(g, 6, 3);
    b.add(VCL_M(lbDescrCD1), this).at(g, 6, 4);
    b.add(VCL_M(lbDesconto2), this).caption(u"Desconto 2"_s).at(g, 7, 0);
    b.add(VCL_M(edDesconto2), this).onExit(&T::Atualiza_Valor).at(g, 7, 1);
    b.add(VCL_M(edContaCD2), this).hint(u"Conta Contábil (F3 pesquisa)"_s).onExit(&T::edContaExit)
        .onKeyDown(&T::edContaKeyDown).at(g, 7, 2);
    b.add(VCL_M(b_cd2), this).caption(u"..."_s).hint(u"Pesquisa contas contábeis"_s).onClick(&T::b_contaClick).at(g, 7, 3);
    b.add(VCL_M(lbDescrCD2), this).at(g, 7, 4);
    rbBruto->SetChecked(true);
    // The rate stays hidden until MostraLinhas finds a document in another currency.
    Label45->SetVisible(false);
    DBText13->SetVisible(false);
    resize(760, 440);
}

void TF_Identificacao_Credito_Valores::FormCreate(vcl::Component* Sender)
{
    fw::TF_DetailGrid2::FormCreate(Sender);
    FirstTabField = edBruto;
}

// Lines without data are emptied or hidden, so nothing of a document shown earlier remains when
// the dialog is reused.
void TF_Identificacao_Credito_Valores::MostraLinhas(const creditid::LinhasDocumento& d)
{
    // A day number of zero or less means no date and gives an empty text.
    const auto data = [](double dia) { return dia > 0 ? rtl::FormatDateTime(u"dd/mm/yyyy"_s, dia) : QString(); };
    lbClienteDoc->SetCaption(d.cliente.isEmpty() ? QString() : u"Cliente: "_s + d.cliente);
    lbClienteDoc->SetVisible(!d.cliente.isEmpty());
    lbVencimento->SetCaption(u"Vencimento: "_s + data(d.vencimento));
    lbValor->SetCaption(u"Valor: "_s + rtl::FormatFloat(u",0.00"_s, d.valor));
    // The day's rate only for a title in another currency than the credit's.
    Label45->SetVisible(d.outraMoeda);
    DBText13->SetVisible(d.outraMoeda);
    DBText13->SetCaption(rtl::FormatFloat(u",0.0000"_s, d.cotacao));
    // The open values are optional: an absent one clears its line, while a present zero is still
    // shown.
    lbAberto->SetCaption(d.aberto ? u"Valor em Aberto: "_s + creditid::formataValor(*d.aberto) + u"  em "_s + data(d.dataBase)
                                  : QString());
    lbAbertoDia->SetCaption(d.abertoDia ? u"Valor em Aberto Hoje: "_s + creditid::formataValor(*d.abertoDia) + u"  em "_s
                                              + data(d.dataDia)
                                        : QString());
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
    AtualizaDescricoes();
}

// Rewrites every amount in the standard format and refreshes the suggestion, which compares
// aberto_ with the net amount. An empty label from the rules blanks the suggested value too.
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

// Reads the edits as they stand, without recalculating or checking. Unreadable amounts arrive as
// -1 cent and empty accounts as null, so callers that save must validate the result.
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

// Leaves just one of gross and net open for typing, as the other is the calculated one. The
// suggestion accompanies the net option alone.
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
    // Accounts are left out of this cycle: only the amounts are read, recalculated and shown
    // again, and the accounts are then fitted to the new amounts.
    creditid::Recebimento r = Le().valores;
    creditid::atualizaValor(r, rbBruto->Checked());
    Mostra(r);
    AjustaContasPadrao();
}

// With a default of 123, an addition going from 0 to 500 cents fills an empty account with 123; an
// account of 456 already typed is kept. Putting the amount back to 0 clears either one, so a zero
// slot never keeps an account.
void TF_Identificacao_Credito_Valores::AjustaContasPadrao()
{
    const creditid::Recebimento r = Le().valores;
    const struct {
        creditid::Centavos valor;
        vcl::Edit* conta;
        // A reference into padrao_, which is safe because the table lives no longer than this
        // call.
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
    AtualizaDescricoes();
}

// Runs one query for each slot that has an account, up to four per call. An account not found for
// the company leaves its description blank but does not clear the number.
void TF_Identificacao_Credito_Valores::AtualizaDescricoes()
{
    const std::pair<vcl::Edit*, vcl::Label*> vagas[] = {
        {edContaCA1, lbDescrCA1}, {edContaCA2, lbDescrCA2}, {edContaCD1, lbDescrCD1}, {edContaCD2, lbDescrCD2}};
    for (const auto& [conta, descricao] : vagas) {
        const QString numero = conta->Text().trimmed();
        rtl::Variant d;
        if (!numero.isEmpty()) {
            db::Query q(fw::Sessao(), u"Data_Base"_s);
            // Accepts accounts of the company itself or of a company to which it is linked as a
            // branch in the filial table.
            q.SQL().setText(u"/*PRG # 6362*/ SELECT Descricao FROM ZORPA_FIS.Conta_Contabil WHERE Conta = :conta "
                            "AND (codigo_empresa = :empresa OR codigo_empresa IN (SELECT e.codigo_empresa "
                            "FROM zorpa_fis.filial e WHERE e.codigo_empresa_filial = :empresa))"_s);
            q.ParamByName(u"conta"_s).setAsString(numero);
            q.ParamByName(u"empresa"_s).setAsInteger(int(empresa_));
            q.Open();
            if (!q.Eof()) d = q.Fields(0).Value();
        }
        descricao->SetCaption(texto(d));
    }
}

void TF_Identificacao_Credito_Valores::edContaExit(vcl::Component*)
{
    AtualizaDescricoes();
}

// F3 presses the slot's own button, so b_contaClick receives the button as sender and can tell
// which slot to fill.
void TF_Identificacao_Credito_Valores::edContaKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key != vcl::VK_F3) return;
    if (Sender == edContaCA1) b_ca1->Click();
    if (Sender == edContaCA2) b_ca2->Click();
    if (Sender == edContaCD1) b_cd1->Click();
    if (Sender == edContaCD2) b_cd2->Click();
}

void TF_Identificacao_Credito_Valores::b_contaClick(vcl::Component* Sender)
{
    // Any sender other than the first three buttons falls to the second discount, so a new slot
    // needs its own case here.
    vcl::Edit* conta = Sender == b_ca1 ? edContaCA1 : Sender == b_ca2 ? edContaCA2 : Sender == b_cd1 ? edContaCD1 : edContaCD2;
    conta->SetFocus();
    // Without the shared search window the click only moves the focus to the account field.
    if (!fw::F_PesquisaGlobal) return;
    auto& q = fw::F_PesquisaGlobal->Query;
    q.Close();
    // Offers active accounts without children. The description query has no such restriction, so a
    // typed account may show a description and still be absent from this list.
    q.SQL().setLines({u"/*PRG # 6362*/ SELECT Descricao \"Descrição\", Conta \"Conta Contábil\" FROM ZORPA_FIS.Conta_Contabil"_s,
                      u" WHERE UPPER(descricao) LIKE :wordsearch"_s,
                      u"   AND (codigo_empresa = :empresa OR codigo_empresa IN (SELECT codigo_empresa FROM zorpa_fis.filial"_s,
                      u"        WHERE codigo_empresa_filial = :empresa))"_s,
                      u"   AND zorpa_fis.pkg_conta_contabil.possui_filhos(codigo_conta_contabil) = 0 AND ativa = 1"_s,
                      u" ORDER BY Descricao"_s});
    q.ParamByName(u"empresa"_s).setAsInteger(int(empresa_));
    // The result is taken from the second column, the account number; changing the order of the
    // selected columns requires changing this too.
    fw::F_PesquisaGlobal->ResultField = 2;
    fw::F_PesquisaGlobal->WordSearch = true;
    const rtl::Variant v = fw::F_PesquisaGlobal->Open();
    // An empty result leaves the account as it was.
    if (v.isNullOrEmpty()) return;
    conta->SetText(v.toString());
    // Setting the text from code does not count as leaving the field, so the descriptions are
    // refreshed explicitly.
    edContaExit(conta);
}

bool TF_Identificacao_Credito_Valores::AlteraContas(const creditid::ReceitaTitulo& atual, const QString& rotulo,
                                                    std::function<void(const creditid::ReceitaTitulo&)> salva)
{
    Tag = 1;
    // The stored callback is what marks the change-of-accounts mode for SalvaContas, so it must be
    // set before the dialog opens.
    salvaContas_ = std::move(salva);
    contasSalvas_ = false;
    // With no defaults, an account the user clears stays empty instead of being filled again when
    // the save recalculates.
    padrao_ = creditid::ReceitaTitulo{};
    aberto_ = 0;
    lbAberto->SetCaption(rotulo);
    const std::initializer_list<vcl::Control*> valores{rbBruto, rbLiquido, edBruto, edLiquido, edAcrescimo1,
                                                       edAcrescimo2, edDesconto1, edDesconto2};
    // Locks the amounts and both options, leaving the account fields and their look-up buttons
    // usable.
    for (vcl::Control* c : valores) c->SetEnabled(false);
    MostraContas(atual);
    Mostra(atual.valores);
    Label1->SetVisible(false);
    Label2->SetVisible(false);
    ShowModal();
    for (vcl::Control* c : valores) c->SetEnabled(true);
    // Drops the callback, and with it whatever it captured, so a later save in this dialog is not
    // taken for a change of accounts.
    salvaContas_ = nullptr;
    Tag = 0;
    // The loop above enabled both gross and net; this restores the rule that only the chosen one
    // can be edited.
    Verifica_Opcao(nullptr);
    return contasSalvas_;
}

// False means that the dialog is not changing accounts and the caller must go on with its own
// save. A refusal aborts before contasSalvas_ is set, so AlteraContas reports true only after the
// callback has succeeded.
bool TF_Identificacao_Credito_Valores::SalvaContas()
{
    if (!salvaContas_) return false;
    try {
        salvaContas_(Le());
    } catch (const creditid::ErroCredito& e) {
        application()->MessageDlg(e.message(), vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    contasSalvas_ = true;
    return true;
}
