// The invoices tab's container and product levels open the container
// window: a new container, the focused one, or the selected ones deleted;
// and the advanced search opens it on the container it found.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "db/Transaction.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainer.h"
#include "trade/exportorder/regras/ContainerJanela.h"
#include "vcl/Application.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

// Gives 0 when the parameters are closed, have no row, lack the column or hold a blank. Callers
// therefore see a parameter nobody set as switched off.
double parametro(const db::Query& q, const char* coluna)
{
    if (!q.Active() || q.IsEmpty()) return 0;
    const db::Field* f = q.FindField(QString::fromLatin1(coluna));
    return f && !f->Value().isNullOrEmpty() ? f->AsFloat() : 0;
}

bool editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

}  // namespace

void TF_OrdemVendaExportacaoDetalhe::MontaContainerJanela(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    // The container window is created once and reused by every action below, so state such as its
    // integration lock survives from one opening to the next and has to be set before each one.
    F_OrdemVendaExportacaoDetalheContainer = vcl::createForm<TF_OrdemVendaExportacaoDetalheContainer>(this, this);
    b.inherited(grdInvoice).onDblClick(&TF_OrdemVendaExportacaoDetalhe::grdInvoiceDblClick);
}

// A double click on a container or one of its lines opens the container.
void TF_OrdemVendaExportacaoDetalhe::grdInvoiceDblClick(vcl::Component*)
{
    // Levels are compared by identity, so a double click on the invoice level or another one does
    // nothing here.
    const vcl::GridLevel* nivel = grdInvoice->FocusedLevel();
    if (nivel == grdInvoice->LevelByName(u"lvContainer"_s) || nivel == grdInvoice->LevelByName(u"lvContainerProduto"_s))
        AlteraContainer();
}

void TF_OrdemVendaExportacaoDetalhe::NovoContainer()
{
    auto* janela = F_OrdemVendaExportacaoDetalheContainer;
    // A lock an earlier change under the integration set does not carry over to a new container.
    janela->AplicaTravaIntegracao(true);
    // The invoice is noted before the window opens, because the reload afterwards has to find its
    // way back to it. Null means no invoice was loaded, and `ReabreContainers` then skips the
    // search.
    const rtl::Variant idInvoice =
        Q_Invoice.Active() && !Q_Invoice.IsEmpty() ? Q_Invoice.FieldByName(u"ID_INVOICE"_s).Value() : rtl::Variant::null();
    janela->NovoRegistro(Q_Container);
    // Read after the window returns, so it is the row the window left current, normally the new
    // container, that gets the focus again.
    const rtl::Variant idContainer = Q_Container.Active() && !Q_Container.IsEmpty()
                                         ? Q_Container.FieldByName(u"ID_CONTAINER"_s).Value()
                                         : rtl::Variant::null();
    ReabreContainers(idInvoice, idContainer);
}

void TF_OrdemVendaExportacaoDetalhe::AlteraContainer()
{
    if (!Q_Container.Active() || Q_Container.IsEmpty()) return;
    // With the integration off (0), an order in edit is saved and put back in edit before the
    // window opens, and the window is unlocked. With it on, the order is left as it is and the
    // window is open to changes only when KNRA_PERMITE_EDITAR_CONTAINER is 1.
    const double knra = parametro(Q_ParametroExportacao, "UTILIZA_INTEGRACAO_KNRA");
    auto* janela = F_OrdemVendaExportacaoDetalheContainer;
    if (knra == 0) {
        if (editando(Ordem())) {
            Grava();
            Altera();
        }
        janela->AplicaTravaIntegracao(true);
    } else {
        // Under the integration the order is not saved first.
        janela->AplicaTravaIntegracao(parametro(Q_ParametroExportacao, "KNRA_PERMITE_EDITAR_CONTAINER") == 1);
    }
    if (grdInvoice->CanFocus()) grdInvoice->SetFocus();
    // Both keys are copied before the window opens, since the row may change or move while it is
    // up.
    const rtl::Variant idInvoice = Q_Container.FieldByName(u"ID_INVOICE"_s).Value();
    const rtl::Variant idContainer = Q_Container.FieldByName(u"ID_CONTAINER"_s).Value();
    janela->AlteraRegistro(Q_Container);
    ReabreContainers(idInvoice, idContainer);
}

void TF_OrdemVendaExportacaoDetalhe::ExcluiContainersSelecionados()
{
    vcl::GridLevel* nivel = grdInvoice->FocusedLevel();
    const bool produtos = nivel == grdInvoice->LevelByName(u"lvContainerProduto"_s);
    // The focused level decides what is deleted: product lines on their own level, whole
    // containers from any other.
    db::Query& dados = produtos ? Q_ContainerProduto : Q_Container;
    if (!dados.Active() || dados.IsEmpty()) return;
    std::vector<int> linhas = grdInvoice->SelectedRows(nivel);
    // With nothing selected, the current row counts as the selection.
    if (linhas.empty()) linhas.push_back(dados.currentRow());
    const QString chave = produtos ? u"ID_CONTAINER_PRODUTO"_s : u"ID_CONTAINER"_s;
    std::vector<rtl::Variant> chaves;
    // Row numbers are turned into keys before anything is deleted. With rows 2 and 5 selected,
    // deleting row 2 would move the other one to row 4, while its key still finds it.
    for (int l : linhas) chaves.push_back(dados.valueAt(l, dados.FieldByName(chave).Index()));
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) return;
    const rtl::Variant idInvoice = Q_Invoice.Active() && !Q_Invoice.IsEmpty() ? Q_Invoice.FieldByName(u"ID_INVOICE"_s).Value()
                                                                               : rtl::Variant::null();
    // All of them or none: one transaction for the selection.
    std::exception_ptr erro;
    {
        db::TransactionGuard transacao(Base());
        try {
            for (const rtl::Variant& k : chaves) {
                if (produtos) {
                    // A key no longer in the dataset is passed over and the rest of the selection
                    // goes on.
                    if (!Q_ContainerProduto.Locate(chave, k)) continue;
                    LinhaContainer l;
                    l.idContainerProduto = k;
                    l.idContainer = Q_ContainerProduto.FieldByName(u"ID_CONTAINER"_s).Value();
                    l.codigoEmpresa = Q_ContainerProduto.FieldByName(u"CODIGO_EMPRESA"_s).Value();
                    l.sequencialProduto = Q_ContainerProduto.FieldByName(u"SEQUENCIAL_PRODUTO"_s).Value();
                    // The line is deleted by SQL below and not through the dataset, so the
                    // dataset's beforeDelete check does not run and is made here. A refusal
                    // aborts, which skips the commit for the whole selection.
                    if (const Recusa r = ChecaExclusaoLinha(Base(), l)) {
                        application()->MessageBox(r.mensagem, u".:: advertência ::."_s, vcl::MB_OK | vcl::MB_ICONWARNING);
                        rtl::Abort();
                    }
                    db::BindList b{{u"OLD_ID_CONTAINER_PRODUTO"_s, k}};
                    Base().connection().execute(Sql(u"ContainerJanela.Upd_ContainerProduto.Delete"_s).texto(), b);
                } else {
                    if (!Q_Container.Locate(chave, k)) continue;
                    // Fires `Q_ContainerAfterDelete`, whose write joins the transaction opened
                    // above; nothing is final until the commit after the loop.
                    Q_Container.Delete();
                }
            }
            if (!produtos && Q_Container.CachedUpdates()) Q_Container.ApplyUpdates();
            transacao.commit();
        } catch (...) {
            if (!produtos && Q_Container.CachedUpdates()) Q_Container.CancelUpdates();
            // The error is held back so that the grid is reloaded from the database first, showing
            // again rows that were not deleted after all. It is thrown on afterwards, and the
            // invoice total is recalculated only when there was none.
            erro = std::current_exception();
        }
    }
    // Read again once the transaction ended, whichever way.
    if (!erro && !produtos && Q_Container.CachedUpdates()) Q_Container.CommitUpdates();
    ReabreContainers(idInvoice, rtl::Variant::null());
    if (erro) std::rethrow_exception(erro);
    RecalculaTotalInvoice();
}

void TF_OrdemVendaExportacaoDetalhe::AbreContainerPesquisado(const rtl::Variant& idContainer)
{
    db::DataSet& o = Ordem();
    // The parameters are reopened for this order's company before the invoices load, because the
    // containers' afterOpen takes its masks from them and fetches them itself only when they are
    // closed.
    Q_ParametroExportacao.Close();
    Q_ParametroExportacao.ParamByName(u"codigo_empresa"_s).setValue(o.FieldByName(u"CODIGO_EMPRESA"_s).Value());
    Q_ParametroExportacao.Open();
    empresaMatriz = fw::RetornaEmpresaMatriz(o.FieldByName(u"CODIGO_EMPRESA"_s).AsFloat());
    CarregaInvoices();
    // The order window reads its tabs again on its next showing.
    abas.Reinicia();
    if (!Q_Container.IsEmpty()) Q_Container.Locate(u"ID_CONTAINER"_s, idContainer);   // not found: the first
    if (Q_Container.IsEmpty()) return;
    auto* janela = F_OrdemVendaExportacaoDetalheContainer;
    janela->AplicaTravaIntegracao(true);
    // No new container may be started while the window shows a searched one. `Devolve` enables the
    // button again when the function ends, even through an exception, since the same window serves
    // the normal actions.
    janela->B_Novo->SetEnabled(false);
    struct Devolve {
        vcl::SpeedButton* novo;
        ~Devolve() { novo->SetEnabled(true); }
    } devolve{janela->B_Novo};
    janela->AlteraRegistro(Q_Container);
}

}  // namespace ov
