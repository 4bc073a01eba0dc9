/*
 * Edits one forecast expense in place: the controls are bound to the invoice window's
 * DS_DespesasPrevisao, so typing changes that window's current row and no copy is held here. An
 * account can be typed or picked in a search, and both ways end in the same exit handler, which
 * turns CONTA into the account's code and description. The row's CODIGO_EMPRESA is passed to the
 * search and to that lookup, so it has to be set before an account is chosen.
 */
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao.h"

#include "framework/C_PesquisaGlobal5.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoice.h"
#include "trade/exportorder/regras/InvoiceRegras.h"
#include "vcl/Builder.h"

#include <QGridLayout>

using namespace Qt::StringLiterals;

namespace ov {

TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao::TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao(
    vcl::Component* owner, TF_OrdemVendaExportacaoDetalheInvoice* invoice)
    : fw::TF_DetailGrid5(owner, u"F_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao"_s), invoice_(invoice)
{
    using T = TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhe Invoice Despesas Previsão"_s);
    resize(560, 240);
    // Owned by the invoice window, which therefore has to outlive this form.
    db::DataSource& d = invoice->DS_DespesasPrevisao;
    auto* painel = new QWidget(this);
    ClientLayout()->addWidget(painel, 1);
    auto* g = new QGridLayout(painel);
    g->addWidget(new vcl::Label(painel, QString(), u"Empresa"_s, this), 0, 0);
    b.add(VCL_M(txtEmpresa), painel).field(d, u"RAZAO_SOCIAL"_s).at(g, 0, 1, 1, 3);
    db::DataSet& ordem = invoice->Detalhe()->Ordem();
    // Read once, as plain text: a later change of the order's billing company does not reach this
    // label. With the order closed it shows just "Empresa: ".
    b.add(VCL_M(lblEmpresaLista), painel)
        .caption(u"Empresa: "_s + (ordem.Active() ? ordem.FieldByName(u"DESC_EMPRESA_FATURAMENTO"_s).AsString() : QString()))
        .at(g, 1, 0, 1, 4);
    g->addWidget(new vcl::Label(painel, QString(), u"Data Prevista"_s, this), 2, 0);
    b.add(VCL_M(edtDataPrevisao), painel).field(d, u"DATA_PREVISAO"_s).at(g, 2, 1);
    g->addWidget(new vcl::Label(painel, QString(), u"Conta Contabil"_s, this), 3, 0);
    b.add(VCL_M(edtContaContabil), painel).field(d, u"CONTA"_s).at(g, 3, 1).onExit(&T::edtContaContabilExit);
    b.add(VCL_M(btnContaContabil), painel).caption(u"..."_s).hint(u"Pesquisa Conta Contábil (F3)"_s).at(g, 3, 2)
        .onClick(&T::btnContaContabilClick);
    b.add(VCL_M(edtDescContacontabil), painel).field(d, u"DESCRICAO_CONTA_CONTABIL"_s).at(g, 3, 3);
    g->addWidget(new vcl::Label(painel, QString(), u"Valor"_s, this), 4, 0);
    b.add(VCL_M(edtValor), painel).field(d, u"VALOR"_s).at(g, 4, 1);
    b.inherited(edtContaContabil).onKeyDown(&T::edtContaContabilKeyDown);
    FirstTabField = edtDataPrevisao;
}

void TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao::SomenteConsulta()
{
    // Nothing here enables these again, so the form stays view-only until it is released. The menu
    // items are separate from the buttons and need their own pass below.
    for (vcl::Control* c : std::initializer_list<vcl::Control*>{B_Novo, B_Grava, edtDataPrevisao, edtContaContabil, edtValor,
                                                                btnContaContabil})
        c->SetEnabled(false);
    for (vcl::MenuItem* m : {Novo1, Grava1}) m->SetEnabled(false);
    edtDescContacontabil->SetColor(QColor(240, 240, 240));
}

void TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao::edtContaContabilExit(vcl::Component*)
{
    db::DataSet& d = invoice_->Q_DespesasPrevisao;
    // The exit also fires when the user merely tabs through a row that is not being edited; the
    // row must then stay untouched.
    if (d.State() != db::DataSetState::Edit && d.State() != db::DataSetState::Insert) return;
    const auto conta = ContaContabilPrevisao(invoice_->Detalhe()->Base(), d.FieldByName(u"CONTA"_s).Value(),
                                             d.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger());
    // Code and description are written together on either outcome, so an unknown account clears
    // both and no description stays from the account before it. CONTA itself keeps what was typed.
    d.FieldByName(u"CODIGO_CONTA_CONTABIL"_s).setValue(conta ? conta->first : rtl::Variant::null());
    d.FieldByName(u"DESCRICAO_CONTA_CONTABIL"_s).setValue(conta ? rtl::Variant(conta->second) : rtl::Variant::null());
}

void TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao::btnContaContabilClick(vcl::Component* Sender)
{
    if (edtContaContabil->CanFocus()) edtContaContabil->SetFocus();
    db::DataSet& d = invoice_->Q_DespesasPrevisao;
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(PesquisaContaContabil(d.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger()),
                                                       1, 3, 3, fw::pgWordSearch, QString());
    // A search closed without a choice leaves the row as it was.
    if (v.isNullOrEmpty()) return;
    d.FieldByName(u"CONTA"_s).setValue(v);
    // Setting the field is not an exit of the edit, so the handler is called by hand to fill the
    // code and description of the picked account.
    edtContaContabilExit(Sender);
}

void TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao::edtContaContabilKeyDown(vcl::Component*, int& Key,
                                                                                    vcl::ShiftState)
{
    // Testing the button makes SomenteConsulta's lock hold for the key too.
    if (Key == vcl::VK_F3 && btnContaContabil->Enabled()) btnContaContabil->Click();
}

}  // namespace ov
