// The detail window's frame: tool bar, header panel, the ten tabs and the
// life of the window (create, show, save, new, exit, close).

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "vcl/Application.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoComplemento.h"

#include <QDir>
#include <QGridLayout>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace ov {

namespace {
bool editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}
}  // namespace

TF_OrdemVendaExportacaoDetalhe::TF_OrdemVendaExportacaoDetalhe(vcl::Component* owner, TF_OrdemVendaExportacao* lista)
    : fw::TF_DetailGrid5(owner, QStringLiteral("F_OrdemVendaExportacaoDetalhe")),
      Q_ParametroExportacao(fw::Sessao(), QStringLiteral("Data_Base")),
      Q_TipoExportacao(fw::Sessao(), QStringLiteral("Data_Base")),
      Q_Invoice(fw::Sessao(), QStringLiteral("Data_Base")),
      Q_Container(fw::Sessao(), QStringLiteral("Data_Base")),
      Q_ContainerProduto(fw::Sessao(), QStringLiteral("Data_Base")),
      lista_(lista)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    vcl::FormBuilder b(this);
    b.form().caption(QStringLiteral("Detalhes Ordem Venda de Exportação")).onCreate(&T::FormCreate)
        .onShow(&T::FormShow).onClose(&T::FormClose);
    resize(1100, 720);
    B_Grava->OnClick = vcl::handler(this, &T::B_GravaClick);
    B_Novo->OnClick = vcl::handler(this, &T::B_NovoClick);
    B_Sair->OnClick = vcl::handler(this, &T::B_SairClick);

    b.query(VCL_M(Q_ParametroExportacao)).sql(Sql(QStringLiteral("Q_ParametroExportacao")).linhas);
    b.source(VCL_M(DS_ParametroExportacao), Q_ParametroExportacao);

    MontaCabecalho(b);
    MontaVenda(b);
    MontaInvoices(b);
}


void TF_OrdemVendaExportacaoDetalhe::MontaCabecalho(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    db::DataSource& ordem = lista_->DS_MainTable;
    b.add(VCL_M(pnlCabecalho), this).in(ClientLayout());
    auto* g = new QGridLayout(pnlCabecalho);
    b.add(VCL_M(lblEmpresa), pnlCabecalho).caption(QStringLiteral("Empresa")).at(g, 0, 0);
    b.add(VCL_M(txtEmpresa), pnlCabecalho).field(ordem, QStringLiteral("DESC_EMPRESA_FATURAMENTO")).at(g, 0, 1, 1, 3);
    b.add(VCL_M(lblOrdemVenda), pnlCabecalho).caption(QStringLiteral("Ordem Venda")).at(g, 0, 4);
    b.add(VCL_M(txtOrdemVenda), pnlCabecalho).field(ordem, QStringLiteral("ID_ORDEM_VENDA")).at(g, 0, 5);
    b.add(VCL_M(lblDescricao), pnlCabecalho).caption(QStringLiteral("Descrição")).at(g, 1, 0);
    b.add(VCL_M(DBEdit1), pnlCabecalho).field(ordem, QStringLiteral("DESCRICAO")).at(g, 1, 1, 1, 3);
    b.add(VCL_M(lblUsuario), pnlCabecalho).caption(QStringLiteral("Usuário Digitação")).at(g, 1, 4);
    b.add(VCL_M(txtUsuario), pnlCabecalho).field(ordem, QStringLiteral("USUARIO_CRIACAO")).at(g, 1, 5);
    b.add(VCL_M(rgCategoria), pnlCabecalho).caption(QStringLiteral("Categoria")).field(ordem, QStringLiteral("CATEGORIA"))
        .items({QStringLiteral("Com Contrato"), QStringLiteral("Sem Contrato")}).at(g, 2, 0, 1, 2)
        .with([](vcl::DBRadioGroup* r) {
            r->SetValues({QStringLiteral("C"), QStringLiteral("S")});
            r->SetColumns(2);
        })
        .onClick(&T::rgCategoriaClick);
    b.add(VCL_M(pnlTipo), pnlCabecalho).at(g, 2, 2, 1, 4);
    auto* tipo = new QVBoxLayout(pnlTipo);
    tipo->setContentsMargins(0, 0, 0, 0);
    b.add(VCL_M(rdgTipo), pnlTipo).caption(QStringLiteral("Tipo")).field(ordem, QStringLiteral("TIPO"))
        .items({QStringLiteral("Exportação Direta"), QStringLiteral("Exportação Indireta (Estoque)"),
                QStringLiteral("Exportação Indireta (Compra)"), QStringLiteral("Venda Fins Exportação")})
        .in(tipo)
        .with([](vcl::DBRadioGroup* r) {
            r->SetValues({QStringLiteral("ED"), QStringLiteral("IE"), QStringLiteral("IC"), QStringLiteral("FE")});
            r->SetColumns(4);
        })
        .onClick(&T::rdgTipoClick);

    b.add(VCL_M(PageControl1), this).in(ClientLayout(), 1).onChange(&T::PageControl1Change);
    b.add(VCL_M(TabDados), PageControl1, QStringLiteral("Venda"));
    b.add(VCL_M(TabProdutos), PageControl1, QStringLiteral("Produtos"));
    b.add(VCL_M(tbContraMarca), PageControl1, QStringLiteral("Contra Marca"));
    b.add(VCL_M(TabLinhaProducao), PageControl1, QStringLiteral("Produção"));
    b.add(VCL_M(tabOrdemCompra), PageControl1, QStringLiteral("Ordem Compra"));
    b.add(VCL_M(TabInvoices), PageControl1, QStringLiteral("Invoices"));
    b.add(VCL_M(TabFinanceiro), PageControl1, QStringLiteral("Financeiro"));
    b.add(VCL_M(TabDocumento), PageControl1, QStringLiteral("Documentos"));
    b.add(VCL_M(TabDocsAnexos), PageControl1, QStringLiteral("Documentos Anexos"));
    b.add(VCL_M(tabOrdensPagamento), PageControl1, QStringLiteral("Ordens Pagamento"));
}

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
    F_OrdemVendaExportacaoComplemento = vcl::createForm<TF_OrdemVendaExportacaoComplemento>(this, lista_->DS_MainTable);
}

void TF_OrdemVendaExportacaoDetalhe::reiniciaControlesTela()
{
    abas.Reinicia();
}

void TF_OrdemVendaExportacaoDetalhe::FocoInicial(bool container, const rtl::Variant& chave)
{
    focoContainer_ = container;
    focoChave_ = chave;
}

void TF_OrdemVendaExportacaoDetalhe::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormShow(Sender);
    db::DataSet& o = Ordem();
    numeroProformaOld = o.FindField(QStringLiteral("NUMERO_PROFORMA")) ? o.FieldByName(QStringLiteral("NUMERO_PROFORMA")).AsString() : QString();
    empresaMatriz = fw::RetornaEmpresaMatriz(o.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat());
    SpeedButton15->SetCaption(o.FieldByName(QStringLiteral("FECHAMENTO")).Value().isNullOrEmpty() ? kEncerrar : kDesfazer);
    reiniciaControlesTela();
    PageControl1->SetActivePage(TabDados);
    buscaParametrosExp();
    TabDocumento->SetTabVisible(false);
    TituloColunasValor();
    TempZorpa = PastaTemporaria(QDir::tempPath(), QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    TabDadosShow(Sender);
    HabilitaMoeda(o.FieldByName(QStringLiteral("ID_ORDEM_VENDA")).AsFloat());
    DBEdit6Exit(Sender);
    habilitaPrePagamento();
    bloqueiaCamposProforma();
    const bool inserindo = o.State() == db::DataSetState::Insert;
    rgCategoria->SetEnabled(inserindo);
    rdgTipo->SetEnabled(inserindo);
    {
        db::Query q(Base());
        q.SQL().setText(Sql(QStringLiteral("ControleFinanceiroOP")).texto());
        q.ParamByName(QStringLiteral("codigo_empresa")).setValue(o.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
        q.Open();
        vAtivaControleFinanceiroNaOrdemPagamento = !q.IsEmpty() && q.Fields(0).AsInteger() == 1;
    }
    rgCategoriaPropertiesChange(Sender);
    if (inserindo && !lista_->Q_Empresa.IsEmpty() &&
        lista_->Q_Empresa.Locate(QStringLiteral("CODIGO_EMPRESA"), o.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()))
        o.FieldByName(QStringLiteral("MARCA")).setValue(lista_->Q_Empresa.FieldByName(QStringLiteral("NOME_FANTASIA")).Value());
    rgCategoriaClick(Sender);
    rdgTipoClick(Sender);
    const db::Field* exige = o.FindField(QStringLiteral("EXIGE_CONTROLE_CONTRA_MARCA"));
    tbContraMarca->SetTabVisible(exige && exige->AsInteger() == 1);
    // Opened from the advanced search for an invoice or a container: its tab, with it focused.
    if (!focoChave_.isNullOrEmpty() && TabInvoices->TabVisible()) {
        PageControl1->SetActivePage(TabInvoices);
        PageControl1Change(Sender);
    }
}

void TF_OrdemVendaExportacaoDetalhe::buscaParametrosExp()
{
    if (!MainTable || !MainTable->Active()) return;
    Q_ParametroExportacao.Close();
    Q_ParametroExportacao.ParamByName(QStringLiteral("codigo_empresa"))
        .setValue(Ordem().FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    Q_ParametroExportacao.Open();
    obrigaInformarProforma = !Q_ParametroExportacao.IsEmpty() &&
                             Q_ParametroExportacao.FieldByName(QStringLiteral("UTILIZA_PROFORMA")).AsInteger() == 1 &&
                             rgCategoria->ItemIndex() == 0;
}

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

void TF_OrdemVendaExportacaoDetalhe::rgCategoriaPropertiesChange(vcl::Component*)
{
    const QString categoria = rgCategoria->ItemIndex() == 1 ? QStringLiteral("S") : QStringLiteral("C");
    const db::Field* exige = Ordem().Active() ? Ordem().FindField(QStringLiteral("EXIGE_CONTROLE_CONTRA_MARCA")) : nullptr;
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

void TF_OrdemVendaExportacaoDetalhe::PageControl1Change(vcl::Component*)
{
    vcl::TabSheet* aba = PageControl1->ActivePage();
    auto conta = [this](Aba a) {
        if (!abas.PrecisaCarregar(a)) return false;
        ++carregou_[int(a)];
        return true;
    };
    if (aba == TabProdutos) {
        if (editando(Ordem())) {
            Ordem().Post();
            Ordem().Edit();
        }
        conta(Aba::Produtos);
    } else if (aba == TabLinhaProducao) {
        conta(Aba::Producao);
    } else if (aba == TabInvoices) {
        if (conta(Aba::Invoices)) CarregaInvoices();
    } else if (aba == TabFinanceiro) {
        conta(Aba::Financeiro);
    } else if (aba == TabDocumento) {
        conta(Aba::Documentos);
    } else if (aba == TabDocsAnexos) {
        conta(Aba::DocsAnexos);
    } else if (aba == tabOrdensPagamento) {
        conta(Aba::OrdensPagamento);
    }
}

void TF_OrdemVendaExportacaoDetalhe::B_GravaClick(vcl::Component* Sender)
{
    DBEdit1->SetFocus();
    for (db::DataSet* d : std::initializer_list<db::DataSet*>{&Q_Invoice, &Q_Container, &Q_ContainerProduto})
        if (editando(*d)) d->Post();
    TEditorRegistro::B_GravaClick(Sender);
}

void TF_OrdemVendaExportacaoDetalhe::B_NovoClick(vcl::Component* Sender)
{
    DBEdit1->SetFocus();
    for (db::DataSet* d : std::initializer_list<db::DataSet*>{&Q_Invoice, &Q_Container, &Q_ContainerProduto})
        if (editando(*d)) d->Post();
    TEditorRegistro::B_NovoClick(Sender);
    const bool inserindo = Ordem().State() == db::DataSetState::Insert;
    rgCategoria->SetEnabled(inserindo);
    rdgTipo->SetEnabled(inserindo);
    rgCategoriaClick(Sender);
    rdgTipoClick(Sender);
}

void TF_OrdemVendaExportacaoDetalhe::B_SairClick(vcl::Component* Sender)
{
    DBEdit1->SetFocus();
    TEditorRegistro::B_SairClick(Sender);
}

void TF_OrdemVendaExportacaoDetalhe::FormClose(vcl::Component* Sender, vcl::TCloseAction& Action)
{
    TEditorRegistro::FormClose(Sender, Action);
    // The child datasets close only when the window really closes: a cancelled
    // close keeps the loaded tabs as they are.
    if (Action == vcl::caNone) return;
    Q_Invoice.Close();
    Q_Container.Close();
    Q_ContainerProduto.Close();
}

}  // namespace ov
