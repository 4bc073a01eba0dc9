// The "Invoices" tab: the order's invoices with their containers and the
// containers' product lines in one grid, and the shipping closure.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "framework/U_ZORPA.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ov {

void TF_OrdemVendaExportacaoDetalhe::MontaInvoices(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    auto* tab = new QVBoxLayout(TabInvoices);
    auto* barra = new QHBoxLayout;
    tab->addLayout(barra);
    b.add(VCL_M(SpeedButton15), TabInvoices).caption(kEncerrar).in(barra).onClick(&T::SpeedButton15Click);
    b.add(VCL_M(txtFechamento), TabInvoices).field(lista_->DS_MainTable, QStringLiteral("FECHAMENTO")).in(barra, 1);

    b.query(VCL_M(Q_Invoice)).sql(Sql(QStringLiteral("Q_Invoice")).linhas);
    b.source(VCL_M(DS_Invoice), Q_Invoice);
    b.query(VCL_M(Q_Container)).sql(Sql(QStringLiteral("Q_Container")).linhas);
    b.source(VCL_M(DS_Container), Q_Container);
    b.query(VCL_M(Q_ContainerProduto)).sql(Sql(QStringLiteral("Q_ContainerProduto")).linhas);
    b.source(VCL_M(DS_ContainerProduto), Q_ContainerProduto);

    b.add(VCL_M(grdInvoice), TabInvoices).in(tab, 1);
    vcl::GridLevel* inv = grdInvoice->Level();
    inv->SetDataSource(&DS_Invoice);
    inv->SetReadOnly(true);
    inv->AddColumn(QStringLiteral("DTVInvoiceNUMERO_INVOICE"), QStringLiteral("NUMERO_INVOICE"), QStringLiteral("Invoice"))->SetWidth(240);
    inv->AddColumn(QStringLiteral("DTVInvoiceNUMERO_RESERVA"), QStringLiteral("NUMERO_RESERVA"), QStringLiteral("Reserva"));
    inv->AddColumn(QStringLiteral("DTVInvoiceNOME_NAVIO"), QStringLiteral("NOME_NAVIO"), QStringLiteral("Navio"))->SetWidth(110);
    inv->AddColumn(QStringLiteral("DTVInvoiceNUMERO_BL"), QStringLiteral("NUMERO_BL"), QStringLiteral("Número BL"));
    inv->AddColumn(QStringLiteral("DTVInvoiceDATA_BL"), QStringLiteral("DATA_BL"), QStringLiteral("Data BL"));
    inv->AddColumn(QStringLiteral("DTVInvoiceDEAD_LINE_CARGA"), QStringLiteral("DEAD_LINE_CARGA"), QStringLiteral("Dead Line Carga"));
    inv->AddColumn(QStringLiteral("DTVInvoiceVALOR_MOEDA_NACIONAL"), QStringLiteral("VALOR_MOEDA_NACIONAL"), QStringLiteral("Valor"));
    inv->AddColumn(QStringLiteral("DTVInvoiceVALOR_MOEDA_VENDA"), QStringLiteral("VALOR_MOEDA_VENDA"), QStringLiteral("Valor"));
    vcl::GridLevel* cont = inv->AddChild(QStringLiteral("lvContainer"), QStringLiteral("ID_INVOICE"), QStringLiteral("ID_INVOICE"));
    cont->SetDataSource(&DS_Container);
    cont->SetReadOnly(true);
    cont->AddColumn(QStringLiteral("DTVContainerNUMERO_CONTAINER"), QStringLiteral("NUMERO_CONTAINER"), QStringLiteral("Container"));
    cont->AddColumn(QStringLiteral("DTVContainerPLACA_VEICULO"), QStringLiteral("PLACA_VEICULO"), QStringLiteral("Placa"));
    cont->AddColumn(QStringLiteral("DTVContainerNUMERO_LACRE"), QStringLiteral("NUMERO_LACRE"), QStringLiteral("Lacre"));
    cont->AddColumn(QStringLiteral("DTVContainerSITUACAO"), QStringLiteral("SITUACAO"), QStringLiteral("Situação"));
    vcl::GridLevel* prod = cont->AddChild(QStringLiteral("lvContainerProduto"), QStringLiteral("ID_CONTAINER"),
                                          QStringLiteral("ID_CONTAINER"));
    prod->SetDataSource(&DS_ContainerProduto);
    prod->SetReadOnly(true);
    prod->AddColumn(QStringLiteral("DTVProdutoDESCRICAO"), QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("Produto"));
    prod->AddColumn(QStringLiteral("DTVProdutoQUANTIDADE"), QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"));
    prod->AddColumn(QStringLiteral("DTVProdutoVALOR"), QStringLiteral("VALOR"), QStringLiteral("Valor"));
}

void TF_OrdemVendaExportacaoDetalhe::CarregaInvoices()
{
    db::DataSet& o = Ordem();
    const rtl::Variant id = o.FieldByName(QStringLiteral("ID_ORDEM_VENDA")).Value();
    Q_Invoice.Close();
    Q_Invoice.ParamByName(QStringLiteral("id_ordem_venda")).setValue(id);
    Q_Invoice.ParamByName(QStringLiteral("utiliza_valor_base_fob"))
        .setValue(Q_ParametroExportacao.IsEmpty() ? 0 : Q_ParametroExportacao.FieldByName(QStringLiteral("UTILIZA_VALOR_BASE_FOB")).AsInteger());
    Q_Invoice.Open();
    for (db::Query* q : {&Q_Container, &Q_ContainerProduto}) {
        q->Close();
        q->ParamByName(QStringLiteral("id_ordem_venda")).setValue(id);
        q->Open();
    }
    ajustaColunasModoTransporte();
    grdInvoice->FullExpand();
    if (!focoChave_.isNullOrEmpty()) {
        db::Query& alvo = focoContainer_ ? Q_Container : Q_Invoice;
        if (alvo.Locate(focoContainer_ ? QStringLiteral("ID_CONTAINER") : QStringLiteral("ID_INVOICE"), focoChave_))
            grdInvoice->FocusRecord(focoContainer_ ? grdInvoice->Level()->Child(0) : grdInvoice->Level(), alvo.currentRow());
    }
}

void TF_OrdemVendaExportacaoDetalhe::ajustaColunasModoTransporte()
{
    vcl::GridLevel* inv = grdInvoice->Level();
    inv->ColumnByName(QStringLiteral("DTVInvoiceNOME_NAVIO"))->SetWidth(110);
    if (!Q_Invoice.Active() || Q_Invoice.IsEmpty()) return;
    const ColunasTransporte c = ColunasModoTransporte(Q_Invoice.FieldByName(QStringLiteral("MODO_TRANSPORTE")).AsString());
    if (!c.valido) return;
    inv->ColumnByName(QStringLiteral("DTVInvoiceNOME_NAVIO"))->SetCaption(c.navio);
    inv->ColumnByName(QStringLiteral("DTVInvoiceNUMERO_BL"))->SetCaption(c.numero);
    inv->ColumnByName(QStringLiteral("DTVInvoiceDATA_BL"))->SetCaption(c.data);
    inv->ColumnByName(QStringLiteral("DTVInvoiceDEAD_LINE_CARGA"))->SetVisible(c.deadLineVisivel);
}

void TF_OrdemVendaExportacaoDetalhe::TituloColunasValor()
{
    db::DataSet& o = Ordem();
    vcl::GridLevel* inv = grdInvoice->Level();
    inv->ColumnByName(QStringLiteral("DTVInvoiceVALOR_MOEDA_NACIONAL"))
        ->SetCaption(QStringLiteral("Valor ") + o.FieldByName(QStringLiteral("CIFRA_MOEDA_NACIONAL")).AsString());
    inv->ColumnByName(QStringLiteral("DTVInvoiceVALOR_MOEDA_VENDA"))
        ->SetCaption(QStringLiteral("Valor ") + o.FieldByName(QStringLiteral("CIFRA_MOEDA")).AsString());
}

void TF_OrdemVendaExportacaoDetalhe::SpeedButton15Click(vcl::Component*)
{
    db::DataSet& o = Ordem();
    if (o.State() == db::DataSetState::Edit || o.State() == db::DataSetState::Insert) {
        Grava();
        Altera();
    }
    const bool fechar = SpeedButton15->Caption() == kEncerrar;
    const QString texto = EncerramentoExpedicao(Base(), o.FieldByName(QStringLiteral("ID_ORDEM_VENDA")).AsFloat(), fechar,
                                                fw::RetornaUsuarioBanco(), fw::DataHoraServidor());
    o.FieldByName(QStringLiteral("FECHAMENTO")).setValue(fechar ? rtl::Variant(texto) : rtl::Variant::null());
    Grava();
    Altera();
    SpeedButton15->SetCaption(fechar ? kDesfazer : kEncerrar);
}

}  // namespace ov
