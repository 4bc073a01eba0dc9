// The invoice window's frame: its tabs, its life (show, save, leave) and the
// locks its opener sets; each tab is built in its own file.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoice.h"

#include "framework/U_ZORPA.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "vcl/Application.h"

using namespace Qt::StringLiterals;

namespace ov {

namespace {

// White marks a field open for typing and grey a locked one. NumeroEditavel and
// TravaEmpresaFaturamento both use the pair.
const QColor kCorJanela(Qt::white);
const QColor kCorBotao(240, 240, 240);

}  // namespace

// Fields can be assigned only in these two states, so the handlers ask this before writing to the
// invoice.
bool TF_OrdemVendaExportacaoDetalheInvoice::editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

// The order of construction matters: detalhe_ is set before the body runs, since the tab builders
// bind their controls to its invoice source, and the pages are created before the builders that
// lay controls on them. No query is opened here; that waits until the window is shown.
TF_OrdemVendaExportacaoDetalheInvoice::TF_OrdemVendaExportacaoDetalheInvoice(vcl::Component* owner,
                                                                             TF_OrdemVendaExportacaoDetalhe* detalhe)
    : fw::TF_DetailGrid5(owner, u"F_OrdemVendaExportacaoDetalheInvoice"_s),
      Q_OrdemVenda(fw::Sessao(), u"Data_Base"_s),
      Q_InvoiceEnvioBanco(fw::Sessao(), u"Data_Base"_s),
      Q_PedidosGerados(fw::Sessao(), u"Data_Base"_s),
      Q_OrdemVendaHistorico(fw::Sessao(), u"Data_Base"_s),
      Q_DespesasPrevisao(fw::Sessao(), u"Data_Base"_s),
      Q_NotasDespesa(fw::Sessao(), u"Data_Base"_s),
      Q_Despesas(fw::Sessao(), u"Data_Base"_s),
      detalhe_(detalhe)
{
    using T = TF_OrdemVendaExportacaoDetalheInvoice;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes Invoice"_s).onShow(&T::FormShow).onActivate(&T::FormActivate).onClose(&T::FormClose);
    resize(1000, 680);
    // These buttons already exist in the base form. Only their click handlers are replaced, and
    // each of the new ones ends by calling the base's version.
    b.inherited(B_Grava).onClick(&T::B_GravaClick);
    b.inherited(B_Novo).onClick(&T::B_NovoClick);
    b.inherited(B_Sair).onClick(&T::B_SairClick);

    b.add(VCL_M(PageControl1), this).in(ClientLayout(), 1).onChange(&T::PageControl1Change);
    b.add(VCL_M(TabSheet1), PageControl1, u"Geral"_s);
    b.add(VCL_M(TabSheet2), PageControl1, u"Comissão"_s);
    b.add(VCL_M(TabSheet5), PageControl1, u"Contrato de Câmbio"_s);
    b.add(VCL_M(TS_EnvioDocumentos), PageControl1, u"Envio de Documentos"_s);
    b.add(VCL_M(TabSheet3), PageControl1, u"Histórico"_s);
    b.add(VCL_M(tbPedidosGerados), PageControl1, u"Pedidos Gerados"_s);
    b.add(VCL_M(TabSheet4), PageControl1, u"Despesas"_s);
    MontaGeral(b);         // .Geral.cpp
    MontaComissao(b);      // .Geral.cpp
    MontaEnvio(b);         // .Envio.cpp
    MontaHistorico(b);     // .Historico.cpp
    MontaPedidos(b);       // .Pedidos.cpp
    MontaDespesas(b);      // .Despesas.cpp
    // DBEdit1 is created by MontaGeral, so this cannot come earlier.
    FirstTabField = DBEdit1;
}

// Gives the detail window's own dataset, so both windows work on the same current record and the
// same edit state.
db::DataSet& TF_OrdemVendaExportacaoDetalheInvoice::Invoice() const
{
    return detalhe_->Q_Invoice;
}

// ---------------------------------------------------------------- show, save, leave

double TF_OrdemVendaExportacaoDetalheInvoice::ParametroExp(const char* coluna) const
{
    const db::Query& p = detalhe_->Q_ParametroExportacao;
    if (!p.Active() || p.IsEmpty()) return 0;
    const db::Field* f = p.FindField(QString::fromLatin1(coluna));
    return f ? f->AsFloat() : 0;
}

// Closing first makes Open run again with the new invoice id. The parameter's name is passed in
// because the queries spell it differently.
void TF_OrdemVendaExportacaoDetalheInvoice::Reabre(db::Query& q, const QString& parametro)
{
    q.Close();
    q.ParamByName(parametro).setValue(Invoice().FieldByName(u"ID_INVOICE"_s).Value());
    q.Open();
}

// Loads everything that depends on the current invoice, then proposes an agent and sets the locks.
// All of it is repeated on each show, so nothing from an invoice shown before remains.
void TF_OrdemVendaExportacaoDetalheInvoice::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormShow(Sender);
    db::DataSet& i = Invoice();
    db::DataSet& o = detalhe_->Ordem();
    // With "US$" as the order's symbol the caption reads "Valor (US$)".
    lblValorVenda->SetCaption(u"Valor ("_s + o.FieldByName(u"CIFRA_MOEDA"_s).AsString() + u")"_s);
    atualiza_labels();
    Q_OrdemVenda.Close();
    Q_OrdemVenda.ParamByName(u"id_ordem_venda"_s).setValue(i.FieldByName(u"ID_ORDEM_VENDA"_s).Value());
    Q_OrdemVenda.Open();
    AbreHistorico();
    Reabre(Q_NotasDespesa, u"id_invoice"_s);
    Reabre(Q_DespesasPrevisao, u"id_invoice"_s);
    Reabre(Q_Despesas, u"ID_INVOICE"_s);
    AtualizaTotais();
    MontaContratos();
    NumeroEditavel(ParametroExp("NUMERACAO_AUTOMATICA_INVOICE") != 1);
    // Default agent: the order header's, else the company's.
    if (i.FieldByName(u"CODIGO_AGENTE"_s).Value().isNullOrEmpty() && editando(i)) {
        const QString cabecalho = detalhe_->DBEdit12->Text().trimmed();
        if (!cabecalho.isEmpty()) {
            i.FieldByName(u"CODIGO_AGENTE"_s).setAsString(cabecalho);
            // The value was set from code, so the exit handler is called by hand to fetch the
            // agent's name and check it.
            DBEdit13Exit(Sender);
        }
        // Still empty when the order header names no agent. Only then is the company's default
        // looked up.
        if (i.FieldByName(u"CODIGO_AGENTE"_s).Value().isNullOrEmpty()) {
            const double padrao = BuscaAgentePadrao(o.FieldByName(u"CODIGO_EMPRESA"_s).AsString());
            if (padrao != 0) {
                i.FieldByName(u"CODIGO_AGENTE"_s).setValue(padrao);
                DBEdit13Exit(Sender);
            } else {
                i.FieldByName(u"CODIGO_AGENTE"_s).Clear();
                application()->MessageDlg(kAgentePadraoAusente, vcl::mtConfirmation, vcl::mbOK);
            }
        }
    }
    cxGrid5->FullExpand();
    cxGridResumoDespesas->FullExpand();
    // With a proforma, a port that is already filled is locked together with its search button,
    // and an empty one stays open. If only the origin is filled, DBEdit8 is disabled and DBEdit9
    // is enabled. This is decided once for each show, so a port entered now can still be corrected
    // before the window is shown again.
    if (ParametroExp("UTILIZA_PROFORMA") == 1) {
        const bool origem = i.FieldByName(u"PORTO_ORIGEM"_s).Value().isNullOrEmpty();
        const bool destino = i.FieldByName(u"PORTO_DESTINO"_s).Value().isNullOrEmpty();
        DBEdit8->SetEnabled(origem);
        SpeedButton2->SetEnabled(origem);
        DBEdit9->SetEnabled(destino);
        SpeedButton3->SetEnabled(destino);
    } else {
        // Enables the four controls explicitly, undoing locks left by an earlier show.
        for (vcl::Control* c : std::initializer_list<vcl::Control*>{DBEdit8, SpeedButton2, DBEdit9, SpeedButton3})
            c->SetEnabled(true);
    }
    // Under the integration's lock the dispatches are only shown; history entries
    // are always changed through their editor.
    grdEnvioBanco->Level()->SetReadOnly(ParametroExp("UTILIZA_INTEGRACAO_KNRA") == 1 &&
                                        ParametroExp("KNRA_PERMITE_EDITAR_INVOICE") != 1);
    DBTVHistoricoInvoice->Level()->SetReadOnly(true);
}

void TF_OrdemVendaExportacaoDetalheInvoice::FormActivate(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormActivate(Sender);
    // The window returns to the first tab each time it is activated, whichever tab was open
    // before.
    PageControl1->SetActivePage(TabSheet1);
}

void TF_OrdemVendaExportacaoDetalheInvoice::FormClose(vcl::Component* Sender, vcl::TCloseAction& Action)
{
    TEditorRegistro::FormClose(Sender, Action);
    // The base may turn the action into caNone to keep the window open, and then the orders stay
    // loaded. After a real close, the next visit to their tab reads them again.
    if (Action != vcl::caNone) Q_PedidosGerados.Close();
}

void TF_OrdemVendaExportacaoDetalheInvoice::B_GravaClick(vcl::Component* Sender)
{
    // Moving the focus makes the current field hand its text to the record and run its exit
    // handler. Otherwise the last value typed could be missing from what is saved.
    PageControl1->SetFocus();
    TEditorRegistro::B_GravaClick(Sender);
}

void TF_OrdemVendaExportacaoDetalheInvoice::B_NovoClick(vcl::Component* Sender)
{
    PageControl1->SetFocus();
    TEditorRegistro::B_NovoClick(Sender);
}

// As in B_GravaClick, the focus moves first so that the field being typed is included. If saving
// raises an exception, the base's exit below is not reached.
void TF_OrdemVendaExportacaoDetalheInvoice::B_SairClick(vcl::Component* Sender)
{
    PageControl1->SetFocus();
    // Without the integration "Sair" keeps the invoice: saved as "Grava" saves
    // it, in one transaction with its number.
    if (Parametro_KNRA == 0 && editando(Invoice())) {
        ExecutaOnExit();
        Grava();
    }
    TEditorRegistro::B_SairClick(Sender);
}

// The field stays enabled and is only made read-only, with the grey colour showing that it cannot
// be typed in.
void TF_OrdemVendaExportacaoDetalheInvoice::NumeroEditavel(bool editavel)
{
    DBEdit3->SetReadOnly(!editavel);
    DBEdit3->SetColor(editavel ? kCorJanela : kCorBotao);
}

void TF_OrdemVendaExportacaoDetalheInvoice::TravaEmpresaFaturamento(bool travada)
{
    DBEdit10->SetEnabled(!travada);
    DBEdit10->SetColor(travada ? kCorBotao : kCorJanela);
    // The button is locked with the field. CodigoKeyDown looks at the button's state, so this
    // blocks F3 as well.
    SpeedButton4->SetEnabled(!travada);
}

// Applies the two permissions given by the opener. Each control receives the flag itself, so
// calling this again with true lifts the locks.
void TF_OrdemVendaExportacaoDetalheInvoice::AplicaTravasIntegracao(bool editaInvoice, bool editaContrato)
{
    editaInvoice_ = editaInvoice;
    // b_mod_Documento is left out on purpose of the list's effect: it stays enabled, and
    // b_Add_DocumentoClick opens the entry for reading only when the integration forbids editing.
    for (vcl::SpeedButton* c : {B_Novo, B_Grava, btnInserirDespesasPrevisao, btnExcluirDespesasPrevisao, b_adiciona, b_exclui,
                                b_Add_Documento, b_exl_Documento})
        c->SetEnabled(editaInvoice);
    for (vcl::MenuItem* m : {Novo1, Grava1}) m->SetEnabled(editaInvoice);
    // Disabling a page also disables every control on it, so the fields of these two tabs need no
    // lock of their own.
    TabSheet1->SetEnabled(editaInvoice);
    TabSheet2->SetEnabled(editaInvoice);
    grdEnvioBanco->SetPopupMenu(editaInvoice ? PopupMenu2 : nullptr);
    // The contract panel's include and delete buttons follow it when the panel is wired in.
    EditaContrato = editaContrato;
}

// Refreshes a tab when it is chosen. Document dispatches are read again on each visit, and
// generated orders only if not yet open. The exchange contract and history tabs both reload the
// history, and the expenses tab returns to its planned expenses page.
void TF_OrdemVendaExportacaoDetalheInvoice::PageControl1Change(vcl::Component*)
{
    vcl::TabSheet* aba = PageControl1->ActivePage();
    if (aba == TS_EnvioDocumentos) {
        Reabre(Q_InvoiceEnvioBanco, u"Id_Invoice"_s);
    } else if (aba == tbPedidosGerados) {
        if (!Q_PedidosGerados.Active()) Reabre(Q_PedidosGerados, u"ID_INVOICE"_s);
    } else if (aba == TabSheet5 || aba == TabSheet3) {
        AbreHistorico();
    } else if (aba == TabSheet4) {
        pgDespesas->SetActivePage(tsDespesasPrevistas);
    }
}

}  // namespace ov
