// The "Invoices" tab: the order's invoices with their containers and the
// containers' product lines in one grid, and the shipping closure.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "framework/U_ZORPA.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

void TF_OrdemVendaExportacaoDetalhe::MontaInvoices(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    auto* tab = new QVBoxLayout(TabInvoices);
    auto* barra = new QHBoxLayout;
    tab->addLayout(barra);
    b.add(VCL_M(SpeedButton15), TabInvoices).caption(kEncerrar).in(barra).onClick(&T::SpeedButton15Click);
    b.add(VCL_M(txtFechamento), TabInvoices).field(lista_->DS_MainTable, u"FECHAMENTO"_s).in(barra, 1);

    b.query(VCL_M(Q_Invoice)).sql(Sql(u"Q_Invoice"_s).linhas);
    b.source(VCL_M(DS_Invoice), Q_Invoice);
    b.query(VCL_M(Q_Container)).sql(Sql(u"Q_Container"_s).linhas);
    b.source(VCL_M(DS_Container), Q_Container);
    b.query(VCL_M(Q_ContainerProduto)).sql(Sql(u"Q_ContainerProduto"_s).linhas);
    b.source(VCL_M(DS_ContainerProduto), Q_ContainerProduto);

    b.add(VCL_M(grdInvoice), TabInvoices).in(tab, 1);
    vcl::GridLevel* inv = grdInvoice->Level();
    inv->SetDataSource(&DS_Invoice);
    inv->SetReadOnly(true);
    inv->AddColumn(u"DTVInvoiceNUMERO_INVOICE"_s, u"NUMERO_INVOICE"_s, u"Invoice"_s)->SetWidth(240);
    inv->AddColumn(u"DTVInvoiceNUMERO_RESERVA"_s, u"NUMERO_RESERVA"_s, u"Reserva"_s);
    inv->AddColumn(u"DTVInvoiceNOME_NAVIO"_s, u"NOME_NAVIO"_s, u"Navio"_s)->SetWidth(110);
    inv->AddColumn(u"DTVInvoiceNUMERO_BL"_s, u"NUMERO_BL"_s, u"Número BL"_s);
    inv->AddColumn(u"DTVInvoiceDATA_BL"_s, u"DATA_BL"_s, u"Data BL"_s);
    inv->AddColumn(u"DTVInvoiceDEAD_LINE_CARGA"_s, u"DEAD_LINE_CARGA"_s, u"Dead Line Carga"_s);
    inv->AddColumn(u"DTVInvoiceVALOR_MOEDA_NACIONAL"_s, u"VALOR_MOEDA_NACIONAL"_s, u"Valor"_s);
    inv->AddColumn(u"DTVInvoiceVALOR_MOEDA_VENDA"_s, u"VALOR_MOEDA_VENDA"_s, u"Valor"_s);
    vcl::GridLevel* cont = inv->AddChild(u"lvContainer"_s, u"ID_INVOICE"_s, u"ID_INVOICE"_s);
    cont->SetDataSource(&DS_Container);
    cont->SetReadOnly(true);
    cont->AddColumn(u"DTVContainerNUMERO_CONTAINER"_s, u"NUMERO_CONTAINER"_s, u"Container"_s);
    cont->AddColumn(u"DTVContainerPLACA_VEICULO"_s, u"PLACA_VEICULO"_s, u"Placa"_s);
    cont->AddColumn(u"DTVContainerNUMERO_LACRE"_s, u"NUMERO_LACRE"_s, u"Lacre"_s);
    cont->AddColumn(u"DTVContainerSITUACAO"_s, u"SITUACAO"_s, u"Situação"_s);
    vcl::GridLevel* prod = cont->AddChild(u"lvContainerProduto"_s, u"ID_CONTAINER"_s,
                                          u"ID_CONTAINER"_s);
    prod->SetDataSource(&DS_ContainerProduto);
    prod->SetReadOnly(true);
    prod->AddColumn(u"DTVProdutoDESCRICAO"_s, u"DESCRICAO_PRODUTO"_s, u"Produto"_s);
    prod->AddColumn(u"DTVProdutoQUANTIDADE"_s, u"QUANTIDADE"_s, u"Quantidade"_s);
    prod->AddColumn(u"DTVProdutoVALOR"_s, u"VALOR"_s, u"Valor"_s);
}

void TF_OrdemVendaExportacaoDetalhe::CarregaInvoices()
{
    db::DataSet& o = Ordem();
    const rtl::Variant id = o.FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    Q_Invoice.Close();
    Q_Invoice.ParamByName(u"id_ordem_venda"_s).setValue(id);
    Q_Invoice.ParamByName(u"utiliza_valor_base_fob"_s)
        .setValue(Q_ParametroExportacao.IsEmpty() ? 0 : Q_ParametroExportacao.FieldByName(u"UTILIZA_VALOR_BASE_FOB"_s).AsInteger());
    Q_Invoice.Open();
    for (db::Query* q : {&Q_Container, &Q_ContainerProduto}) {
        q->Close();
        q->ParamByName(u"id_ordem_venda"_s).setValue(id);
        q->Open();
    }
    ajustaColunasModoTransporte();
    grdInvoice->FullExpand();
    if (!focoChave_.isNullOrEmpty()) {
        db::Query& alvo = focoContainer_ ? Q_Container : Q_Invoice;
        if (alvo.Locate(focoContainer_ ? u"ID_CONTAINER"_s : u"ID_INVOICE"_s, focoChave_))
            grdInvoice->FocusRecord(focoContainer_ ? grdInvoice->Level()->Child(0) : grdInvoice->Level(), alvo.currentRow());
    }
}

void TF_OrdemVendaExportacaoDetalhe::ajustaColunasModoTransporte()
{
    vcl::GridLevel* inv = grdInvoice->Level();
    inv->ColumnByName(u"DTVInvoiceNOME_NAVIO"_s)->SetWidth(110);
    if (!Q_Invoice.Active() || Q_Invoice.IsEmpty()) return;
    const ColunasTransporte c = ColunasModoTransporte(Q_Invoice.FieldByName(u"MODO_TRANSPORTE"_s).AsString());
    if (!c.valido) return;
    inv->ColumnByName(u"DTVInvoiceNOME_NAVIO"_s)->SetCaption(c.navio);
    inv->ColumnByName(u"DTVInvoiceNUMERO_BL"_s)->SetCaption(c.numero);
    inv->ColumnByName(u"DTVInvoiceDATA_BL"_s)->SetCaption(c.data);
    inv->ColumnByName(u"DTVInvoiceDEAD_LINE_CARGA"_s)->SetVisible(c.deadLineVisivel);
}

void TF_OrdemVendaExportacaoDetalhe::TituloColunasValor()
{
    db::DataSet& o = Ordem();
    vcl::GridLevel* inv = grdInvoice->Level();
    inv->ColumnByName(u"DTVInvoiceVALOR_MOEDA_NACIONAL"_s)
        ->SetCaption(u"Valor "_s + o.FieldByName(u"CIFRA_MOEDA_NACIONAL"_s).AsString());
    inv->ColumnByName(u"DTVInvoiceVALOR_MOEDA_VENDA"_s)
        ->SetCaption(u"Valor "_s + o.FieldByName(u"CIFRA_MOEDA"_s).AsString());
}

void TF_OrdemVendaExportacaoDetalhe::SpeedButton15Click(vcl::Component*)
{
    db::DataSet& o = Ordem();
    if (o.State() == db::DataSetState::Edit || o.State() == db::DataSetState::Insert) {
        Grava();
        Altera();
    }
    const bool fechar = SpeedButton15->Caption() == kEncerrar;
    const QString texto = EncerramentoExpedicao(Base(), o.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat(), fechar,
                                                fw::RetornaUsuarioBanco(), fw::DataHoraServidor());
    o.FieldByName(u"FECHAMENTO"_s).setValue(fechar ? rtl::Variant(texto) : rtl::Variant::null());
    Grava();
    Altera();
    SpeedButton15->SetCaption(fechar ? kDesfazer : kEncerrar);
}

}  // namespace ov
