/*
 * Loads one of three result sets into a single grid, lets the user jump to a row by typing, and
 * closes with a modal result that says whether a row was chosen. Three queries only carry SQL
 * text; CarregaResultado copies the chosen text into Q_Pesquisa, binds the filters held by the
 * list form and rebuilds the grid columns and the searchable fields. A new origin reloads the rows
 * when the focus leaves its box, while typing only moves the cursor among rows already loaded. On
 * mrYes the selected row is still the current record of Q_Pesquisa, and cbAcao holds the window
 * asked for.
 */
#include "trade/exportorder/U_OrdemVendaLocalizaInvoice.h"

#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"
#include "framework/U_Biblioteca.h"
#include "rtl/Exception.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace ov {

namespace {
// Left out of the grid and of the field box, but still present in the open dataset, so FindField
// in B_ConfirmaClick can reach a key the user does not see.
const char* const kOcultas[] = {"ID_ORDEM_VENDA", "ID_INVOICE", "ID_CONTAINER"};
}  // namespace

TF_OrdemVendaLocalizaInvoice::TF_OrdemVendaLocalizaInvoice(vcl::Component* owner, TF_OrdemVendaExportacao* lista)
    : fw::TF_Single_Form5(owner, u"F_OrdemVendaLocalizaInvoice"_s),
      Q_OrdemVenda(fw::Sessao(), u"Data_Base"_s),
      Q_Invoice(fw::Sessao(), u"Data_Base"_s),
      Q_Container(fw::Sessao(), u"Data_Base"_s),
      Q_Pesquisa(fw::Sessao(), u"Data_Base"_s),
      lista_(lista)
{
    using T = TF_OrdemVendaLocalizaInvoice;
    vcl::FormBuilder b(this);
    b.form().caption(u"Localizar Invoice"_s).onCreate(&T::FormCreate).onShow(&T::FormShow)
        .onClose(&T::FormClose);
    resize(1000, 600);
    b.add(VCL_M(B_Confirma), ToolBar1).caption(u"&Confirma"_s).onClick(&T::B_ConfirmaClick);
    b.add(VCL_M(B_LocalizaBusca), ToolBar1).caption(u"&Localiza"_s).onClick(&T::B_LocalizaBuscaClick);

    b.add(VCL_M(pnlBusca), this).in(ClientLayout());
    auto* g = new QGridLayout(pnlBusca);
    b.add(VCL_M(lblOrigem), pnlBusca).caption(u"Origem"_s).at(g, 0, 0);
    // The item order is part of the logic: CarregaResultado picks the query by position, and
    // FormCreate applies one stored index to this box and to cbAcao, so both lists must keep the
    // same order.
    b.add(VCL_M(cbOrigem), pnlBusca)
        .items({u"ORDEM VENDA"_s, u"INVOICE"_s, u"CONTAINER"_s})
        .at(g, 1, 0).onEnter(&T::cbOrigemEnter).onExit(&T::cbOrigemExit);
    b.add(VCL_M(lblCampo), pnlBusca).caption(u"Campo"_s).at(g, 0, 1);
    b.add(VCL_M(cbCampo), pnlBusca).at(g, 1, 1);
    b.add(VCL_M(lblConteudo), pnlBusca).caption(u"Conteúdo"_s).at(g, 0, 2);
    b.add(VCL_M(edtConteudo), pnlBusca).at(g, 1, 2).onChange(&T::edtConteudoChange);
    b.add(VCL_M(lblAcao), pnlBusca).caption(u"Abrir Tela"_s).at(g, 0, 3);
    b.add(VCL_M(cbAcao), pnlBusca)
        .items({u"Ordem Venda"_s, u"Invoice"_s, u"Container"_s}).at(g, 1, 3);
    g->setColumnStretch(2, 1);

    b.query(VCL_M(Q_OrdemVenda)).sql(Sql(u"Localiza.Q_OrdemVenda"_s).linhas);
    b.query(VCL_M(Q_Invoice)).sql(Sql(u"Localiza.Q_Invoice"_s).linhas);
    b.query(VCL_M(Q_Container)).sql(Sql(u"Localiza.Q_Container"_s).linhas);
    b.query(VCL_M(Q_Pesquisa));
    b.source(VCL_M(DS_Pesquisa), Q_Pesquisa);
    b.add(VCL_M(DbtvPesquisa), this, vcl::GridKind::BandedView).source(DS_Pesquisa).readOnly().in(ClientLayout(), 1)
        .onDblClick(&T::DbtvPesquisaDblClick);
}

void TF_OrdemVendaLocalizaInvoice::FormCreate(vcl::Component* Sender)
{
    fw::TF_Single_Form5::FormCreate(Sender);
    QSettings s(u"Veltrana"_s, u"Patches"_s);
    const int i = IndicePreferencia(LePreferencia(s));
    cbOrigem->SetItemIndex(i);
    cbAcao->SetItemIndex(i);
    // A stored value that is none of the three starts on invoices.
    if (i < 0) {
        cbOrigem->SetItemIndex(1);
        cbAcao->SetItemIndex(1);
    }
    vOrigemVelha = vOrigemNova = cbOrigem->Text();
    CarregaResultado();
}

void TF_OrdemVendaLocalizaInvoice::FormShow(vcl::Component* Sender)
{
    fw::TF_Single_Form5::FormShow(Sender);
    cbCampo->SetFocus();
}

void TF_OrdemVendaLocalizaInvoice::CarregaResultado()
{
    // Any index other than 0 or 2 falls to invoices, and that includes -1, when nothing is
    // selected.
    db::Query* fonte = cbOrigem->ItemIndex() == 0 ? &Q_OrdemVenda : cbOrigem->ItemIndex() == 2 ? &Q_Container : &Q_Invoice;
    Q_Pesquisa.Close();
    // The parameters belong to the new text, so they are bound after it is set; each of the three
    // SQL texts has to declare Situacao and codigo_empresa.
    Q_Pesquisa.SQL().setText(fonte->SQL().Text());
    Q_Pesquisa.ParamByName(u"Situacao"_s)
        .setValue(SituacaoFiltro(lista_->RdBtnAbertas->Checked(), lista_->RdBtnFechadas->Checked()));
    Q_Pesquisa.ParamByName(u"codigo_empresa"_s).setValue(lista_->EmpresaSelecionada());
    Q_Pesquisa.Open();
    DbtvPesquisa->ClearColumns();
    QStringList campos;
    for (const QString& f : Q_Pesquisa.FieldNames()) {
        bool oculta = false;
        for (const char* k : kOcultas) oculta = oculta || f == QLatin1String(k);
        if (oculta) continue;
        DbtvPesquisa->AddColumn(f, f);
        campos << f;
    }
    DbtvPesquisa->view()->resizeColumnsToContents();
    cbCampo->SetItems(campos);
}

void TF_OrdemVendaLocalizaInvoice::cbOrigemEnter(vcl::Component*)
{
    vOrigemVelha = cbOrigem->Text();
}

void TF_OrdemVendaLocalizaInvoice::cbOrigemExit(vcl::Component*)
{
    vOrigemNova = cbOrigem->Text();
    if (vOrigemNova != vOrigemVelha) CarregaResultado();
}

void TF_OrdemVendaLocalizaInvoice::edtConteudoChange(vcl::Component* Sender)
{
    // Emptying the box must stay silent: the locate handler warns and aborts on blank content.
    if (!edtConteudo->Text().trimmed().isEmpty()) B_LocalizaBuscaClick(Sender);
}

void TF_OrdemVendaLocalizaInvoice::B_LocalizaBuscaClick(vcl::Component*)
{
    if (cbOrigem->Text().trimmed().isEmpty() || cbCampo->Text().trimmed().isEmpty() ||
        edtConteudo->Text().trimmed().isEmpty()) {
        application()->MessageBox(kMensagemLocaliza, u".:: Advertência ::."_s, vcl::MB_ICONWARNING);
        // Abort raises the silent exception, so nothing below runs and no second message appears.
        rtl::Abort();
    }
    if (Q_Pesquisa.IsEmpty()) return;
    try {
        // With both options "ab" stops at the first value beginning with "AB". Text that cannot be
        // compared with the column's type may raise, which while typing must not interrupt the
        // user.
        Q_Pesquisa.Locate(cbCampo->Text(), rtl::Variant(edtConteudo->Text()),
                          db::LocateOption::CaseInsensitive | db::LocateOption::PartialKey);
    } catch (const std::exception&) {
        // The position stays.
    }
}

void TF_OrdemVendaLocalizaInvoice::B_ConfirmaClick(vcl::Component*)
{
    if (Q_Pesquisa.IsEmpty()) {
        // With no rows there is nothing to open, so the form closes with mrNo instead of warning.
        SetModalResult(vcl::mrNo);
        return;
    }
    const int acao = cbAcao->ItemIndex();
    // Not every source carries the key of every window. A missing key leaves the form open, so the
    // user can pick another action.
    if (!Q_Pesquisa.FindField(ChaveDaAcao(acao))) {
        application()->MessageBox(MensagemChaveAusente(acao), u".:: Advertência ::."_s, vcl::MB_ICONWARNING);
        return;
    }
    SetModalResult(vcl::mrYes);
}

void TF_OrdemVendaLocalizaInvoice::DbtvPesquisaDblClick(vcl::Component* Sender)
{
    B_ConfirmaClick(Sender);
}

void TF_OrdemVendaLocalizaInvoice::FormClose(vcl::Component*, vcl::TCloseAction&)
{
    QSettings s(u"Veltrana"_s, u"Patches"_s);
    // Only the action is stored, without looking at the modal result, and at the next opening it
    // also decides the starting origin.
    GravaPreferencia(s, cbAcao->ItemIndex());
}

}  // namespace ov
