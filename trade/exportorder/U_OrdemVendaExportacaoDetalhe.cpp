// The detail window's frame: tool bar, header panel, the ten tabs and the
// life of the window (create, show, save, new, exit, close).

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "vcl/Application.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoComplemento.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheDesconto.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoice.h"

#include <QDir>
#include <QGridLayout>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {
// True while the dataset holds a row that has not been posted yet, whether changed or new. Every
// Post in this file is guarded by it, so datasets that are closed or merely browsing are left
// alone.
bool editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}
}  // namespace

// Builds the whole window in code. MontaCabecalho runs before the other Monta calls because it
// creates PageControl1 and its tab sheets; a builder that needs a tab as parent has to come after
// it. The list window passed in is kept as a plain pointer and supplies the order's dataset, so it
// must outlive this window.
TF_OrdemVendaExportacaoDetalhe::TF_OrdemVendaExportacaoDetalhe(vcl::Component* owner, TF_OrdemVendaExportacao* lista)
    : fw::TF_DetailGrid5(owner, u"F_OrdemVendaExportacaoDetalhe"_s),
      Q_ParametroExportacao(fw::Sessao(), u"Data_Base"_s),
      Q_TipoExportacao(fw::Sessao(), u"Data_Base"_s),
      Q_Proforma(fw::Sessao(), u"Data_Base"_s),
      Q_Integracao_KNRA(fw::Sessao(), u"Data_Base"_s),
      Q_OrdemLinhaOP(fw::Sessao(), u"Data_Base"_s),
      Q_Invoice(fw::Sessao(), u"Data_Base"_s),
      Q_Container(fw::Sessao(), u"Data_Base"_s),
      Q_ContainerProduto(fw::Sessao(), u"Data_Base"_s),
      // "Financeiro" and "Ordens Pagamento"
      Q_ContratoCambio(fw::Sessao(), u"Data_Base"_s),
      Q_ResumoFinanceiro(fw::Sessao(), u"Data_Base"_s),
      Q_Desconto(fw::Sessao(), u"Data_Base"_s),
      Q_OrdensPagamento(fw::Sessao(), u"Data_Base"_s),
      qryOPInvoice(fw::Sessao(), u"Data_Base"_s),
      qryInvoiceContrato(fw::Sessao(), u"Data_Base"_s),
      qryMovimentacaoFinanceira(fw::Sessao(), u"Data_Base"_s),
      qryResumoFinanceiroHistorico(fw::Sessao(), u"Data_Base"_s),
      Q_EtqOv(fw::Sessao(), u"Data_Base"_s),
      Q_Produto(fw::Sessao(), u"Data_Base"_s),
      Q_LookupProduto(fw::Sessao(), u"Data_Base"_s),
      Q_Anexos(fw::Sessao(), u"Data_Base"_s),
      Q_ContraMarca(fw::Sessao(), u"Data_Base"_s),
      Q_OrdemVendaDocumento(fw::Sessao(), u"Data_Base"_s),
      qryDocsAnexos(fw::Sessao(), u"Data_Base"_s),
      lista_(lista)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes Ordem Venda de Exportação"_s).onCreate(&T::FormCreate)
        .onShow(&T::FormShow).onClose(&T::FormClose);
    resize(1100, 720);
    // The inherited save, new and exit buttons get this class's handlers. Each of those does its
    // own preparation and then calls the TEditorRegistro version itself.
    b.inherited(B_Grava).onClick(&T::B_GravaClick);
    b.inherited(B_Novo).onClick(&T::B_NovoClick);
    b.inherited(B_Sair).onClick(&T::B_SairClick);

    // Only the SQL text is set here. The query opens in buscaParametrosExp, once there is an order
    // to take the company code from.
    b.query(VCL_M(Q_ParametroExportacao)).sql(Sql(u"Q_ParametroExportacao"_s).linhas);
    b.source(VCL_M(DS_ParametroExportacao), Q_ParametroExportacao);

    MontaCabecalho(b);
    MontaVenda(b);
    MontaInvoices(b);
    MontaContainers(b);
    MontaContainerJanela(b);
    MontaKnra(b);
    MontaLinhaProducao(b);
    MontaEtiquetas(b);
    MontaImpressao(b);
    MontaOrdemCompra(b);
    MontaFinanceiro(b);
    MontaProdutos(b);
    MontaContraMarca(b);
    MontaDocumentos(b);
}


void TF_OrdemVendaExportacaoDetalhe::MontaCabecalho(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    // The header edits bind straight to the list window's data source. What is typed here changes
    // the list's current row; there is no separate copy of the order.
    db::DataSource& ordem = lista_->DS_MainTable;
    b.add(VCL_M(pnlCabecalho), this).in(ClientLayout());
    auto* g = new QGridLayout(pnlCabecalho);
    b.add(VCL_M(lblEmpresa), pnlCabecalho).caption(u"Empresa"_s).at(g, 0, 0);
    b.add(VCL_M(txtEmpresa), pnlCabecalho).field(ordem, u"DESC_EMPRESA_FATURAMENTO"_s).at(g, 0, 1, 1, 3);
    b.add(VCL_M(lblOrdemVenda), pnlCabecalho).caption(u"Ordem Venda"_s).at(g, 0, 4);
    b.add(VCL_M(txtOrdemVenda), pnlCabecalho).field(ordem, u"ID_ORDEM_VENDA"_s).at(g, 0, 5);
    b.add(VCL_M(lblDescricao), pnlCabecalho).caption(u"Descrição"_s).at(g, 1, 0);
    b.add(VCL_M(DBEdit1), pnlCabecalho).field(ordem, u"DESCRICAO"_s).at(g, 1, 1, 1, 3);
    b.add(VCL_M(lblUsuario), pnlCabecalho).caption(u"Usuário Digitação"_s).at(g, 1, 4);
    b.add(VCL_M(txtUsuario), pnlCabecalho).field(ordem, u"USUARIO_CRIACAO"_s).at(g, 1, 5);
    // Items and values pair up by position: index 0 is "Com Contrato" and stores C, index 1 is
    // "Sem Contrato" and stores S. Other methods test ItemIndex against 0 and 1, so reordering the
    // items would change their meaning too.
    b.add(VCL_M(rgCategoria), pnlCabecalho).caption(u"Categoria"_s).field(ordem, u"CATEGORIA"_s)
        .items({u"Com Contrato"_s, u"Sem Contrato"_s}).at(g, 2, 0, 1, 2)
        .values({u"C"_s, u"S"_s}).columns(2)
        .onClick(&T::rgCategoriaClick);
    // rdgTipo sits in its own panel so that rgCategoriaClick can hide and disable the whole group
    // by acting on the panel.
    b.add(VCL_M(pnlTipo), pnlCabecalho).at(g, 2, 2, 1, 4);
    auto* tipo = new QVBoxLayout(pnlTipo);
    tipo->setContentsMargins(0, 0, 0, 0);
    // The stored code is paired with the caption by position, so the third choice, "Exportação
    // Indireta (Compra)", stores IC. The tab rules receive this code through Value(), not the
    // caption or the index.
    b.add(VCL_M(rdgTipo), pnlTipo).caption(u"Tipo"_s).field(ordem, u"TIPO"_s)
        .items({u"Exportação Direta"_s, u"Exportação Indireta (Estoque)"_s,
                u"Exportação Indireta (Compra)"_s, u"Venda Fins Exportação"_s})
        .in(tipo)
        .values({u"ED"_s, u"IE"_s, u"IC"_s, u"FE"_s}).columns(4)
        .onClick(&T::rdgTipoClick);

    b.add(VCL_M(PageControl1), this).in(ClientLayout(), 1).onChange(&T::PageControl1Change);
    b.add(VCL_M(TabDados), PageControl1, u"Venda"_s);
    b.add(VCL_M(TabProdutos), PageControl1, u"Produtos"_s);
    b.add(VCL_M(tbContraMarca), PageControl1, u"Contra Marca"_s);
    b.add(VCL_M(TabLinhaProducao), PageControl1, u"Produção"_s);
    b.add(VCL_M(tabOrdemCompra), PageControl1, u"Ordem Compra"_s);
    b.add(VCL_M(TabInvoices), PageControl1, u"Invoices"_s);
    b.add(VCL_M(TabFinanceiro), PageControl1, u"Financeiro"_s);
    b.add(VCL_M(TabDocumento), PageControl1, u"Documentos"_s);
    b.add(VCL_M(TabDocsAnexos), PageControl1, u"Documentos Anexos"_s);
    b.add(VCL_M(tabOrdensPagamento), PageControl1, u"Ordens Pagamento"_s);
}

// Post and Edit called through this reference act on the list window's own dataset, even though
// the method is const.
db::DataSet& TF_OrdemVendaExportacaoDetalhe::Ordem() const
{
    return lista_->MainTable;
}

db::Database& TF_OrdemVendaExportacaoDetalhe::Base() const
{
    return lista_->MainTable.database();
}

void TF_OrdemVendaExportacaoDetalhe::FormCreate(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormCreate(Sender);
    FirstTabField = DBEdit1;
    vcl::FormBuilder b(this);
    // The KNRA queue step hangs on OnCommit and so runs as part of a save. B_GravaClick settles
    // knraNaGravacao_ before that save starts.
    b.on(OnCommit, &TF_OrdemVendaExportacaoDetalhe::enfileiraKnraNaGravacao);
    F_OrdemVendaExportacaoComplemento = vcl::createForm<TF_OrdemVendaExportacaoComplemento>(this, lista_->DS_MainTable);
    F_OrdemVendaExportacaoDetalheInvoice = vcl::createForm<TF_OrdemVendaExportacaoDetalheInvoice>(this, this);
    F_OrdemVendaExportacaoDetalheDesconto = vcl::createForm<TF_OrdemVendaExportacaoDetalheDesconto>(this, this);
}

// Resets the record of which tabs are already loaded. Without it, a window shown again for another
// order could keep the rows of the previous one on its tabs.
void TF_OrdemVendaExportacaoDetalhe::reiniciaControlesTela()
{
    abas.Reinicia();
}

// Only stores the request; FormShow acts on it, so call this before the window is shown. An empty
// key leaves the window on the first tab.
void TF_OrdemVendaExportacaoDetalhe::FocoInicial(bool container, const rtl::Variant& chave)
{
    focoContainer_ = container;
    focoChave_ = chave;
}

// Prepares the window for the list's current order. The order of steps matters: the loaded-tab
// record is reset before any tab is activated, and the financial control flag is read before tab
// visibility is worked out from it.
void TF_OrdemVendaExportacaoDetalhe::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormShow(Sender);
    db::DataSet& o = Ordem();
    // FindField is tried first because the order's query may lack this column; the remembered
    // number is then empty.
    numeroProformaOld = o.FindField(u"NUMERO_PROFORMA"_s) ? o.FieldByName(u"NUMERO_PROFORMA"_s).AsString() : QString();
    empresaMatriz = fw::RetornaEmpresaMatriz(o.FieldByName(u"CODIGO_EMPRESA"_s).AsFloat());
    // An order with no FECHAMENTO value offers the closing caption, one that has a value offers
    // the undo caption.
    SpeedButton15->SetCaption(o.FieldByName(u"FECHAMENTO"_s).Value().isNullOrEmpty() ? kEncerrar : kDesfazer);
    reiniciaControlesTela();
    PageControl1->SetActivePage(TabDados);
    buscaParametrosExp();
    TabDocumento->SetTabVisible(false);
    TituloColunasValor();
    ConfiguraColunasProduto();
    TempZorpa = PastaTemporaria(QDir::tempPath(), QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    TabDadosShow(Sender);
    HabilitaMoeda(o.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat());
    DBEdit6Exit(Sender);
    habilitaPrePagamento();
    bloqueiaCamposProforma();
    // Categoria and Tipo can be chosen only while the order is being inserted; for an existing
    // order both groups are locked.
    const bool inserindo = o.State() == db::DataSetState::Insert;
    rgCategoria->SetEnabled(inserindo);
    rdgTipo->SetEnabled(inserindo);
    {
        db::Query q(Base());
        q.SQL().setText(Sql(u"ControleFinanceiroOP"_s).texto());
        q.ParamByName(u"codigo_empresa"_s).setValue(o.FieldByName(u"CODIGO_EMPRESA"_s).Value());
        q.Open();
        // The flag is on only when a row comes back and its first column is 1. A company with no
        // row counts as off.
        vAtivaControleFinanceiroNaOrdemPagamento = !q.IsEmpty() && q.Fields(0).AsInteger() == 1;
    }
    rgCategoriaPropertiesChange(Sender);
    AbreResumoFinanceiro();
    // A new order takes both its brand and its trade name from the company's NOME_FANTASIA. Locate
    // moves Q_Empresa to that company, so the two reads below depend on it having succeeded.
    if (inserindo && !lista_->Q_Empresa.IsEmpty() &&
        lista_->Q_Empresa.Locate(u"CODIGO_EMPRESA"_s, o.FieldByName(u"CODIGO_EMPRESA"_s).Value())) {
        o.FieldByName(u"MARCA"_s).setValue(lista_->Q_Empresa.FieldByName(u"NOME_FANTASIA"_s).Value());
        o.FieldByName(u"NOME_FANTASIA"_s).setValue(lista_->Q_Empresa.FieldByName(u"NOME_FANTASIA"_s).Value());
    }
    configuraIntegracao();
    rgCategoriaClick(Sender);
    rdgTipoClick(Sender);
    AbreOrdemCompra();
    const db::Field* exige = o.FindField(u"EXIGE_CONTROLE_CONTRA_MARCA"_s);
    // A missing column and any value other than 1 both hide the tab. The pointer is tested first
    // because FindField can return null.
    tbContraMarca->SetTabVisible(exige && exige->AsInteger() == 1);
    // Opened from the advanced search for an invoice or a container: its tab, with it focused.
    if (!focoChave_.isNullOrEmpty() && TabInvoices->TabVisible()) {
        // The change handler is called explicitly after the page is set, so that the invoices are
        // loaded. The TabVisible test above keeps a hidden tab from being activated.
        PageControl1->SetActivePage(TabInvoices);
        PageControl1Change(Sender);
    }
}

// Rereads the company's export parameters and derives the proforma rule from them. The query is
// closed before the parameter is set so that reopening fetches the current company. It does
// nothing until MainTable is assigned and active.
void TF_OrdemVendaExportacaoDetalhe::buscaParametrosExp()
{
    if (!MainTable || !MainTable->Active()) return;
    Q_ParametroExportacao.Close();
    Q_ParametroExportacao.ParamByName(u"codigo_empresa"_s)
        .setValue(Ordem().FieldByName(u"CODIGO_EMPRESA"_s).Value());
    Q_ParametroExportacao.Open();
    // A proforma is compulsory only if the company uses it and the order has a contract. With
    // UTILIZA_PROFORMA at 1, index 0 gives true and index 1 gives false; a company with no
    // parameter row gives false. The result therefore has to be recomputed whenever the category
    // changes.
    obrigaInformarProforma = !Q_ParametroExportacao.IsEmpty() &&
                             Q_ParametroExportacao.FieldByName(u"UTILIZA_PROFORMA"_s).AsInteger() == 1 &&
                             rgCategoria->ItemIndex() == 0;
    configuraProforma();
}

// The export type applies only to orders with a contract, so its panel is hidden and disabled for
// any index other than 0. Tab visibility is then recalculated.
void TF_OrdemVendaExportacaoDetalhe::rgCategoriaClick(vcl::Component*)
{
    const bool comContrato = rgCategoria->ItemIndex() == 0;
    pnlTipo->SetEnabled(comContrato);
    pnlTipo->SetVisible(comContrato);
    rgCategoriaPropertiesChange(this);
}

void TF_OrdemVendaExportacaoDetalhe::rdgTipoClick(vcl::Component*)
{
    rgCategoriaPropertiesChange(this);
}

// The one place where category, type, company flag and order are turned into tab visibility.
// AbasVisiveis decides and this method applies the answer; the contra marca tab is switched in
// FormShow instead.
void TF_OrdemVendaExportacaoDetalhe::rgCategoriaPropertiesChange(vcl::Component*)
{
    // Only index 1 yields S; every other index is treated as C.
    const QString categoria = rgCategoria->ItemIndex() == 1 ? u"S"_s : u"C"_s;
    const db::Field* exige = Ordem().Active() ? Ordem().FindField(u"EXIGE_CONTROLE_CONTRA_MARCA"_s) : nullptr;
    // The present visibility of the production and purchase order tabs goes in as input, and the
    // answer is written back to the same tabs. Each call thus builds on the state left by the
    // previous one.
    const Abas a = AbasVisiveis(categoria, rdgTipo->Value(), vAtivaControleFinanceiroNaOrdemPagamento,
                                exige && exige->AsInteger() == 1, TabLinhaProducao->TabVisible(),
                                tabOrdemCompra->TabVisible());
    TabInvoices->SetTabVisible(a.invoices);
    TabFinanceiro->SetTabVisible(a.financeiro);
    TabDocumento->SetTabVisible(a.documentos);
    TabDocsAnexos->SetTabVisible(a.docsAnexos);
    tabOrdensPagamento->SetTabVisible(a.ordensPagamento);
    TabLinhaProducao->SetTabVisible(a.producao);
    tabOrdemCompra->SetTabVisible(a.ordemCompra);
    buscaParametrosExp();
}

// Loads a tab's data when the tab is activated, which keeps opening the window cheap. Contra marca
// and purchase order skip the load check and are read again on every visit.
void TF_OrdemVendaExportacaoDetalhe::PageControl1Change(vcl::Component*)
{
    vcl::TabSheet* aba = PageControl1->ActivePage();
    // Asks whether the tab still needs loading and counts a load only when it does, so carregou_
    // holds the number of loads per tab, not of visits.
    auto conta = [this](Aba a) {
        if (!abas.PrecisaCarregar(a)) return false;
        ++carregou_[int(a)];
        return true;
    };
    if (aba == TabProdutos) {
        // Pending order changes are posted before the products are loaded, then the order goes
        // back into editing so the user can carry on. An order that was in Insert comes out in
        // Edit.
        if (editando(Ordem())) {
            Ordem().Post();
            Ordem().Edit();
        }
        if (conta(Aba::Produtos)) CarregaProdutos();
    } else if (aba == tbContraMarca) {
        CarregaContraMarcas();
    } else if (aba == TabLinhaProducao) {
        // One check covers both loads, so production lines and labels are always refreshed
        // together.
        if (conta(Aba::Producao)) {
            abreLinhasProducao();
            abreEtiquetasOrdem();
        }
    } else if (aba == TabInvoices) {
        if (conta(Aba::Invoices)) CarregaInvoices();
    } else if (aba == TabFinanceiro) {
        if (conta(Aba::Financeiro)) CarregaFinanceiro();
    } else if (aba == TabDocumento) {
        if (conta(Aba::Documentos)) CarregaDocumentos();
    } else if (aba == TabDocsAnexos) {
        if (conta(Aba::DocsAnexos)) CarregaDocsAnexos();
    } else if (aba == tabOrdensPagamento) {
        if (conta(Aba::OrdensPagamento)) CarregaOrdensPagamento();
    } else if (aba == tabOrdemCompra) {
        AbreOrdemCompra();
    }
}

// Saves in a fixed sequence: finish the field being typed, post the open child rows, decide on the
// KNRA update, then run the inherited save.
void TF_OrdemVendaExportacaoDetalhe::B_GravaClick(vcl::Component* Sender)
{
    // Moving the focus makes the control being edited lose it, so its text reaches the dataset
    // before anything is posted.
    DBEdit1->SetFocus();
    for (db::DataSet* d : std::initializer_list<db::DataSet*>{&Q_Invoice, &Q_Container, &Q_ContainerProduto,
                                                                  &Q_OrdemLinhaOP, &Q_Desconto, &Q_Produto, &Q_Anexos,
                                                                  &Q_OrdemVendaDocumento})
        if (editando(*d)) d->Post();
    // Evaluated after the child rows are posted, so it sees them as typed, and before the
    // inherited save, during which the OnCommit handler runs.
    knraNaGravacao_ = atualizacaoKnraDevida();
    try {
        TEditorRegistro::B_GravaClick(Sender);
    } catch (...) {
        // A refused save took its queue row back with it: show the queue as it stands.
        if (Q_Integracao_KNRA.Active()) {
            Q_Integracao_KNRA.Close();
            Q_Integracao_KNRA.Open();
        }
        // The flag is lowered on the failure path as well, otherwise the decision for this save
        // would linger into a later commit. The rethrow lets the caller still see the original
        // error.
        knraNaGravacao_ = false;
        throw;
    }
    knraNaGravacao_ = false;
}

void TF_OrdemVendaExportacaoDetalhe::B_NovoClick(vcl::Component* Sender)
{
    DBEdit1->SetFocus();
    for (db::DataSet* d : std::initializer_list<db::DataSet*>{&Q_Invoice, &Q_Container, &Q_ContainerProduto})
        if (editando(*d)) d->Post();
    TEditorRegistro::B_NovoClick(Sender);
    // The state is read again after the inherited handler instead of assuming an insert began, so
    // the two groups are unlocked only if the dataset really is inserting.
    const bool inserindo = Ordem().State() == db::DataSetState::Insert;
    rgCategoria->SetEnabled(inserindo);
    rdgTipo->SetEnabled(inserindo);
    rgCategoriaClick(Sender);
    rdgTipoClick(Sender);
}

void TF_OrdemVendaExportacaoDetalhe::B_SairClick(vcl::Component* Sender)
{
    // Ends the current edit first, so the inherited exit works with the last value typed.
    DBEdit1->SetFocus();
    TEditorRegistro::B_SairClick(Sender);
}

void TF_OrdemVendaExportacaoDetalhe::FormClose(vcl::Component* Sender, vcl::TCloseAction& Action)
{
    TEditorRegistro::FormClose(Sender, Action);
    // The child datasets close only when the window really closes: a cancelled
    // close keeps the loaded tabs as they are.
    if (Action == vcl::caNone) return;
    // The datasets are closed here and the loaded-tab record is reset in FormShow; together they
    // make the next showing read its tabs afresh.
    Q_Invoice.Close();
    Q_Container.Close();
    Q_ContainerProduto.Close();
    Q_EtqOv.Close();
    for (db::Query* q : {&Q_ContratoCambio, &Q_ResumoFinanceiro, &Q_Desconto, &Q_OrdensPagamento, &qryOPInvoice,
                         &qryInvoiceContrato, &qryMovimentacaoFinanceira, &qryResumoFinanceiroHistorico})
        q->Close();
    // A document row still being typed is kept rather than silently dropped.
    if (editando(Q_OrdemVendaDocumento)) Q_OrdemVendaDocumento.Post();
    for (db::DataSet* d : std::initializer_list<db::DataSet*>{&Q_Produto, &Q_Anexos, &Q_ContraMarca,
                                                                &Q_OrdemVendaDocumento, &qryDocsAnexos})
        d->Close();
}

}  // namespace ov
