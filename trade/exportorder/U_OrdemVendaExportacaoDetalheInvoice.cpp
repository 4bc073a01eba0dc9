#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoice.h"
#include "trade/exportorder/EdicaoJanela.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "vcl/Application.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_InvoiceContratoCambio.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoiceHistorico.h"
#include "vcl/Application.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

const QColor kCorJanela(Qt::white);
const QColor kCorBotao(240, 240, 240);

QString moeda(double v)
{
    return rtl::FormatFloat(u",0.00"_s, v);
}

}  // namespace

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
    B_Grava->OnClick = vcl::handler(this, &T::B_GravaClick);
    B_Novo->OnClick = vcl::handler(this, &T::B_NovoClick);
    B_Sair->OnClick = vcl::handler(this, &T::B_SairClick);

    b.add(VCL_M(PageControl1), this).in(ClientLayout(), 1).onChange(&T::PageControl1Change);
    b.add(VCL_M(TabSheet1), PageControl1, u"Geral"_s);
    b.add(VCL_M(TabSheet2), PageControl1, u"Comissão"_s);
    b.add(VCL_M(TabSheet5), PageControl1, u"Contrato de Câmbio"_s);
    b.add(VCL_M(TS_EnvioDocumentos), PageControl1, u"Envio de Documentos"_s);
    b.add(VCL_M(TabSheet3), PageControl1, u"Histórico"_s);
    b.add(VCL_M(tbPedidosGerados), PageControl1, u"Pedidos Gerados"_s);
    b.add(VCL_M(TabSheet4), PageControl1, u"Despesas"_s);
    MontaGeral(b);
    MontaComissao(b);
    MontaEnvio(b);
    MontaHistorico(b);
    MontaPedidos(b);
    MontaDespesas(b);
    FirstTabField = DBEdit1;
}

db::DataSet& TF_OrdemVendaExportacaoDetalheInvoice::Invoice() const
{
    return detalhe_->Q_Invoice;
}

void TF_OrdemVendaExportacaoDetalheInvoice::MontaGeral(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheInvoice;
    db::DataSource& i = detalhe_->DS_Invoice;
    auto* g = new QGridLayout(TabSheet1);
    int linha = 0;
    auto rotulo = [&](const QString& texto, int l, int c) {
        auto* r = new vcl::Label(TabSheet1, QString(), texto, this);
        g->addWidget(r, l, c);
        return r;
    };
    auto codigo = [&](vcl::DBEdit*& edit, const char* nomeEdit, const char* campo, vcl::SpeedButton*& botao,
                      const char* nomeBotao, vcl::DBText*& texto, const char* nomeTexto, const char* campoTexto,
                      void (T::*saida)(vcl::Component*), void (T::*clique)(vcl::Component*), int l) {
        b.add(vcl::member(edit, QString::fromLatin1(nomeEdit)), TabSheet1).field(i, QString::fromLatin1(campo)).at(g, l, 1)
            .onExit(saida).onKeyDown(&T::CodigoKeyDown);
        b.add(vcl::member(botao, QString::fromLatin1(nomeBotao)), TabSheet1).caption(u"..."_s).hint(u"Pesquisa (F3)"_s)
            .at(g, l, 2).onClick(clique);
        b.add(vcl::member(texto, QString::fromLatin1(nomeTexto)), TabSheet1).field(i, QString::fromLatin1(campoTexto))
            .at(g, l, 3, 1, 3);
        botaoDe_.emplace_back(edit, botao);
    };
    rotulo(u"Invoice"_s, linha, 0);
    b.add(VCL_M(DBEdit3), TabSheet1).field(i, u"NUMERO_INVOICE"_s).at(g, linha, 1);
    rotulo(u"No. Reserva"_s, linha, 2);
    b.add(VCL_M(DBEdit1), TabSheet1).field(i, u"NUMERO_RESERVA"_s).at(g, linha, 3);
    rotulo(u"Situação Invoice"_s, linha, 4);
    b.add(VCL_M(txtSituacao), TabSheet1).field(i, u"DESCRICAO_SITUACAO"_s).at(g, linha, 5);
    ++linha;
    b.add(VCL_M(cxDBRadioGroup1), TabSheet1).caption(u"Modo de Transporte"_s).field(i, u"MODO_TRANSPORTE"_s)
        .items({u"Marítimo"_s, u"Aéreo"_s, u"Rodoviário"_s}).at(g, linha, 0, 1, 6)
        .with([](vcl::DBRadioGroup* r) {
            r->SetValues({u"M"_s, u"A"_s, u"R"_s});
            r->SetColumns(3);
        })
        .onClick(&T::cxDBRadioGroup1Click);
    ++linha;
    lblCompanhia = rotulo(u"Companhia Marítima"_s, linha, 0);
    codigo(DBEdit7, "DBEdit7", "ID_COMPANHIA_TRANSPORTE", SpeedButton1, "SpeedButton1", txtCompanhia, "txtCompanhia",
           "COMPANHIA_TRANSPORTE", &T::DBEdit7Exit, &T::SpeedButton1Click, linha++);
    lblPortoOrigem = rotulo(u"Porto Origem"_s, linha, 0);
    codigo(DBEdit8, "DBEdit8", "PORTO_ORIGEM", SpeedButton2, "SpeedButton2", txtPortoOrigem, "txtPortoOrigem",
           "DESC_PORTO_ORIGEM", &T::DBEdit8Exit, &T::SpeedButton2Click, linha++);
    lblPortoDestino = rotulo(u"Porto Destino"_s, linha, 0);
    codigo(DBEdit9, "DBEdit9", "PORTO_DESTINO", SpeedButton3, "SpeedButton3", txtPortoDestino, "txtPortoDestino",
           "DESC_PORTO_DESTINO", &T::DBEdit9Exit, &T::SpeedButton3Click, linha++);
    rotulo(u"Empresa Faturamento"_s, linha, 0);
    codigo(DBEdit10, "DBEdit10", "CODIGO_EMPRESA_FATURAMENTO", SpeedButton4, "SpeedButton4", txtEmpresaFaturamento,
           "txtEmpresaFaturamento", "DESC_EMPRESA_FATURAMENTO", &T::DBEdit10Exit, &T::SpeedButton4Click, linha++);
    rotulo(u"Despachante"_s, linha, 0);
    codigo(DBEdit14, "DBEdit14", "CODIGO_DESPACHANTE", b_despachante, "b_despachante", txtDespachante, "txtDespachante",
           "RAZAO_SOCIAL_DESPACHANTE", &T::DBEdit14Exit, &T::b_despachanteClick, linha++);
    lblNavio = rotulo(u"Navio"_s, linha, 0);
    b.add(VCL_M(DBEdit2), TabSheet1).field(i, u"NOME_NAVIO"_s).at(g, linha, 1);
    rotulo(u"Dead Line Draft"_s, linha, 2);
    b.add(VCL_M(edtDeadLineDraft), TabSheet1).field(i, u"DEAD_LINE_DRAFT"_s).at(g, linha, 3);
    lblDeadLineCarga = rotulo(u"Dead Line Carga"_s, linha, 4);
    b.add(VCL_M(edtDeadLineCarga), TabSheet1).field(i, u"DEAD_LINE_CARGA"_s).at(g, linha, 5);
    ++linha;
    lblNumeroBL = rotulo(u"Número BL"_s, linha, 0);
    b.add(VCL_M(DBEdit5), TabSheet1).field(i, u"NUMERO_BL"_s).at(g, linha, 1);
    lblDataBL = rotulo(u"Data BL"_s, linha, 2);
    b.add(VCL_M(edtDataBL), TabSheet1).field(i, u"DATA_BL"_s).at(g, linha, 3);
    rotulo(u"Entrega Documentos"_s, linha, 4);
    b.add(VCL_M(edtEntregaDocumento), TabSheet1).field(i, u"DATA_ENTREGA_DOCUMENTO"_s).at(g, linha, 5);
    ++linha;
    rotulo(u"Expectativa Saída"_s, linha, 0);
    b.add(VCL_M(edtExpectativaSaida), TabSheet1).field(i, u"DATA_EXPECTATIVA_SAIDA"_s).at(g, linha, 1);
    rotulo(u"Expectativa Chegada"_s, linha, 2);
    b.add(VCL_M(edtExpectativaChegada), TabSheet1).field(i, u"DATA_EXPECTATIVA_CHEGADA"_s).at(g, linha, 3);
    rotulo(u"Valor Previsto"_s, linha, 4);
    b.add(VCL_M(edtValorPrevisto), TabSheet1).field(i, u"VALOR_PREVISTO"_s).at(g, linha, 5);
    ++linha;
    rotulo(u"Frete"_s, linha, 0);
    b.add(VCL_M(txtFrete), TabSheet1).field(i, u"VALOR_FRETE"_s).at(g, linha, 1);
    lblValorVenda = rotulo(u"Valor"_s, linha, 2);
    b.add(VCL_M(txtValorVenda), TabSheet1).field(i, u"VALOR_MOEDA_VENDA"_s).at(g, linha, 3);
    ++linha;
    // The totals of the invoice against its exchange contracts.
    auto* totais = new QHBoxLayout;
    g->addLayout(totais, linha++, 0, 1, 6);
    for (auto [membro, nome, texto] : {std::tuple{&lbAdiantamento, "lbAdiantamento", "Adiantamento"},
                                       std::tuple{&lbValorLiquido, "lbValorLiquido", "Valor Líquido"},
                                       std::tuple{&lbComissao, "lbComissao", "Comissão"},
                                       std::tuple{&lbValorTotal, "lbValorTotal", "Valor Total"},
                                       std::tuple{&lbSaldoAplicar, "lbSaldoAplicar", "Saldo a Aplicar"}}) {
        totais->addWidget(new vcl::Label(TabSheet1, QString(), QString::fromUtf8(texto), this));
        *membro = new vcl::Label(TabSheet1, QString::fromLatin1(nome), u"0,00"_s, this);
        totais->addWidget(*membro, 1);
    }
    rotulo(u"Observações"_s, linha, 0);
    b.add(VCL_M(DBMemoObservacao), TabSheet1).field(i, u"OBSERVACAO"_s).at(g, linha++, 1, 1, 5);

    b.query(VCL_M(Q_OrdemVenda)).sql(SqlInvoice(u"Q_OrdemVenda"_s).linhas);
    b.source(VCL_M(DS_OrdemVenda), Q_OrdemVenda);
    b.add(VCL_M(gbOrdemVenda), TabSheet1).caption(u"Dados da Ordem de Venda"_s).at(g, linha, 0, 1, 3);
    auto* go = new QGridLayout(gbOrdemVenda);
    int lo = 0;
    for (auto [membro, nome, texto, campo] :
         {std::tuple{&txtOVEmpresa, "txtOVEmpresa", "Empresa", "EMPRESA"},
          std::tuple{&txtOVNumero, "txtOVNumero", "N°", "ID_ORDEM_VENDA"},
          std::tuple{&txtOVDescricao, "txtOVDescricao", "Descrição", "DESCRICAO"},
          std::tuple{&txtOVRefFrigorifico, "txtOVRefFrigorifico", "N° Ref. Frigorífico", "NUMERO_REFERENCIA_FRIGORIFICO"},
          std::tuple{&txtOVRefCliente, "txtOVRefCliente", "N° Ref. Cliente", "NUMERO_REFERENCIA_CLIENTE"},
          std::tuple{&txtOVShippingMarks, "txtOVShippingMarks", "Shipping Marks", "SHIPPING_MARKS"}}) {
        go->addWidget(new vcl::Label(gbOrdemVenda, QString(), QString::fromUtf8(texto), this), lo, 0);
        *membro = new vcl::DBText(gbOrdemVenda, QString::fromLatin1(nome), this);
        (*membro)->SetDataSource(&DS_OrdemVenda);
        (*membro)->SetDataField(QString::fromLatin1(campo));
        go->addWidget(*membro, lo++, 1);
    }

    Q_TipoExportacao.FieldDefs().Add(u"Código"_s, db::FieldType::Integer);
    Q_TipoExportacao.FieldDefs().Add(u"Descrição"_s, db::FieldType::String, 60);
    Q_TipoExportacao.CreateDataSet();
    int codigoTipo = 0;
    for (const char* d : {"Declaração de Exportação", "Declaração Simplificada de Exportação", "Declaração Única de Exportação"}) {
        Q_TipoExportacao.Append();
        Q_TipoExportacao.FieldByName(u"Código"_s).setValue(codigoTipo++);
        Q_TipoExportacao.FieldByName(u"Descrição"_s).setAsString(QString::fromUtf8(d));
        Q_TipoExportacao.Post();
    }
    b.source(VCL_M(DS_TipoExportacao), Q_TipoExportacao);
    b.add(VCL_M(gbDeclaracao), TabSheet1).caption(u"Declaração Exportação"_s).at(g, linha, 3, 1, 3);
    auto* gd = new QGridLayout(gbDeclaracao);
    gd->addWidget(new vcl::Label(gbDeclaracao, QString(), u"Tipo Exportação"_s, this), 0, 0);
    b.add(VCL_M(cmbTipoExportacao), gbDeclaracao).field(i, u"TIPO_DECLARACAO_EXP"_s).at(gd, 0, 1, 1, 3)
        .with([this](vcl::DBLookupComboBox* c) {
            c->SetListSource(&DS_TipoExportacao);
            c->SetKeyField(u"Código"_s);
            c->SetListField(u"Descrição"_s);
        });
    gd->addWidget(new vcl::Label(gbDeclaracao, QString(), u"Número DE"_s, this), 1, 0);
    b.add(VCL_M(edtNumeroDE), gbDeclaracao).field(i, u"NUMERO_DECLARACAO_EXP"_s).at(gd, 1, 1);
    gd->addWidget(new vcl::Label(gbDeclaracao, QString(), u"Data DE"_s, this), 1, 2);
    b.add(VCL_M(edtDataDE), gbDeclaracao).field(i, u"DATA_DECLARACAO_EXP"_s).at(gd, 1, 3);
    gd->addWidget(new vcl::Label(gbDeclaracao, QString(), u"Data Averbação"_s, this), 2, 0);
    b.add(VCL_M(edtDataAverbacao), gbDeclaracao).field(i, u"DATA_AVERBACAO_SD"_s).at(gd, 2, 1);
    gd->addWidget(new vcl::Label(gbDeclaracao, QString(), u"Número RUC"_s, this), 2, 2);
    b.add(VCL_M(edtNumeroRUC), gbDeclaracao).field(i, u"NUMERO_RUC"_s).at(gd, 2, 3);
}

void TF_OrdemVendaExportacaoDetalheInvoice::MontaComissao(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheInvoice;
    db::DataSource& i = detalhe_->DS_Invoice;
    auto* g = new QGridLayout(TabSheet2);
    g->addWidget(new vcl::Label(TabSheet2, QString(), u"Percentual"_s, this), 0, 0);
    b.add(VCL_M(DBEditPercentInvoice), TabSheet2).field(i, u"PERCENTUAL_COMISSAO"_s).at(g, 0, 1);
    b.add(VCL_M(RadioGroupTipoComissao), TabSheet2).caption(u"Tipo"_s).field(i, u"TIPO_COMISSAO"_s)
        .items({u"Conta Gráfica"_s, u"Remeter"_s, u"Sem Comissão"_s, u"Pago em Território Nacional"_s,
                u"Deduzido da Fatura"_s})
        .at(g, 1, 0, 1, 4)
        .with([](vcl::DBRadioGroup* r) {
            r->SetValues({u"G"_s, u"R"_s, u"S"_s, u"P"_s, u"D"_s});
            r->SetColumns(2);
        })
        .onClick(&T::RadioGroupTipoComissaoPropertiesChange);
    g->addWidget(new vcl::Label(TabSheet2, QString(), u"Dados Bancários"_s, this), 2, 0);
    b.add(VCL_M(DBMemoDadosBancInvoirce), TabSheet2).field(i, u"DADOS_BANCO_COMISSAO"_s).at(g, 2, 1, 1, 3);
    g->addWidget(new vcl::Label(TabSheet2, QString(), u"Comag"_s, this), 3, 0);
    b.add(VCL_M(DBEdit13), TabSheet2).field(i, u"CODIGO_AGENTE"_s).at(g, 3, 1).onExit(&T::DBEdit13Exit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_agente_comissao), TabSheet2).caption(u"..."_s).hint(u"Pesquisa (F3)"_s).at(g, 3, 2)
        .onClick(&T::b_agente_comissaoClick);
    b.add(VCL_M(txtAgente), TabSheet2).field(i, u"RAZAO_SOCIAL"_s).at(g, 3, 3);
    botaoDe_.emplace_back(DBEdit13, b_agente_comissao);
    g->setRowStretch(4, 1);
}

void TF_OrdemVendaExportacaoDetalheInvoice::MontaEnvio(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheInvoice;
    b.query(VCL_M(Q_InvoiceEnvioBanco)).sql(SqlInvoice(u"Q_InvoiceEnvioBanco"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_InvoiceEnvioBanco)).insertSql(SqlInvoice(u"Upd_InvoiceEnvioBanco.Insert"_s).linhas)
        .modifySql(SqlInvoice(u"Upd_InvoiceEnvioBanco.Modify"_s).linhas)
        .deleteSql(SqlInvoice(u"Upd_InvoiceEnvioBanco.Delete"_s).linhas)
        .afterInsert(&T::Q_InvoiceEnvioBancoAfterInsert).afterPost(&T::Q_InvoiceEnvioBancoAfterPost)
        .afterDelete(&T::Q_InvoiceEnvioBancoAfterDelete);
    b.source(VCL_M(DS_InvoiceEnvioBanco), Q_InvoiceEnvioBanco);
    auto* v = new QVBoxLayout(TS_EnvioDocumentos);
    auto* barra = new QHBoxLayout;
    v->addLayout(barra);
    b.add(VCL_M(b_adiciona), TS_EnvioDocumentos).caption(u"Inclui Item"_s).in(barra).onClick(&T::b_adicionaClick);
    b.add(VCL_M(b_exclui), TS_EnvioDocumentos).caption(u"Exclui Item"_s).in(barra).onClick(&T::b_excluiClick);
    barra->addStretch(1);
    b.add(VCL_M(grdEnvioBanco), TS_EnvioDocumentos).in(v, 1);
    grdEnvioBanco->Level()->SetDataSource(&DS_InvoiceEnvioBanco);
    grdEnvioBanco->Level()->AddColumn(u"colNumeroCourrier"_s, u"NUMERO_COURRIER"_s, u"No. Courrier"_s)->SetWidth(160);
    grdEnvioBanco->Level()->AddColumn(u"colDetalhes"_s, u"DETALHES"_s, u"Detalhes"_s)->SetWidth(500);
    grdEnvioBanco->SetPopupMenu(PopupMenu2);
    Adiciona1->OnClick = [this](vcl::Component*) {
        if (b_adiciona->Enabled()) b_adiciona->Click();
    };
    Exclui1->OnClick = [this](vcl::Component*) {
        if (b_exclui->Enabled()) b_exclui->Click();
    };
}

void TF_OrdemVendaExportacaoDetalheInvoice::MontaHistorico(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheInvoice;
    db::DataSource& i = detalhe_->DS_Invoice;
    b.query(VCL_M(Q_OrdemVendaHistorico)).sql(SqlInvoice(u"Q_OrdemVendaHistorico"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_OrdemVendaHistorico)).insertSql(SqlInvoice(u"Upd_OrdemVendaHistorico.Insert"_s).linhas)
        .modifySql(SqlInvoice(u"Upd_OrdemVendaHistorico.Modify"_s).linhas)
        .deleteSql(SqlInvoice(u"Upd_OrdemVendaHistorico.Delete"_s).linhas)
        .afterInsert(&T::Q_OrdemVendaHistoricoAfterInsert).afterEdit(&T::Q_OrdemVendaHistoricoAfterEdit)
        .beforePost(&T::Q_OrdemVendaHistoricoBeforePost);
    b.source(VCL_M(DS_OrdemVendaHistorico), Q_OrdemVendaHistorico);
    auto* v = new QVBoxLayout(TabSheet3);
    auto* datas = new QHBoxLayout;
    v->addLayout(datas);
    datas->addWidget(new vcl::Label(TabSheet3, QString(), u"Data Aprovação"_s, this));
    b.add(VCL_M(edtDataAprovacao), TabSheet3).field(i, u"DATA_APROVACAO_DOCUMENTO"_s).in(datas);
    datas->addWidget(new vcl::Label(TabSheet3, QString(), u"Data Assinatura"_s, this));
    b.add(VCL_M(edtDataAssinatura), TabSheet3).field(i, u"DATA_ASSINATURA_DOCUMENTO"_s).in(datas);
    datas->addStretch(1);
    auto* barra = new QHBoxLayout;
    v->addLayout(barra);
    b.add(VCL_M(b_Add_Documento), TabSheet3).caption(u"Inclui Item"_s).in(barra).onClick(&T::b_Add_DocumentoClick);
    b.add(VCL_M(b_exl_Documento), TabSheet3).caption(u"Exclui Item"_s).in(barra).onClick(&T::b_Add_DocumentoClick);
    b.add(VCL_M(b_mod_Documento), TabSheet3).caption(u"Altera Item"_s).in(barra).onClick(&T::b_Add_DocumentoClick);
    barra->addStretch(1);
    b.add(VCL_M(DBTVHistoricoInvoice), TabSheet3).in(v, 1);
    vcl::GridLevel* h = DBTVHistoricoInvoice->Level();
    h->SetDataSource(&DS_OrdemVendaHistorico);
    h->SetReadOnly(true);
    for (auto [nome, campo, titulo] : {std::tuple{"colData", "DATA", "Data"},
                                       std::tuple{"colSituacao", "DESCRICAO_SITUACAO", "Situação"},
                                       std::tuple{"colDescricao", "DESCRICAO", "Descrição"},
                                       std::tuple{"colDataCriacao", "DATA_CRIACAO", "Data Criação"},
                                       std::tuple{"colUsuarioCriacao", "USUARIO_CRIACAO", "Usuário Criação"},
                                       std::tuple{"colDataAlteracao", "DATA_ALTERACAO", "Data Alteração"},
                                       std::tuple{"colUsuarioAlteracao", "USUARIO_ALTERACAO", "Usuário Alteração"}})
        h->AddColumn(QString::fromLatin1(nome), QString::fromLatin1(campo), QString::fromUtf8(titulo));
    DBTVHistoricoInvoice->OnDblClick = [this](vcl::Component*) { b_Add_DocumentoClick(b_mod_Documento); };
    b.add(VCL_M(PopHistorico), this);
    b.item(VCL_M(NovoHistorico1), PopHistorico, u"&Novo"_s).with([this](vcl::MenuItem* m) {
        m->OnClick = [this](vcl::Component*) { b_Add_DocumentoClick(b_Add_Documento); };
    });
    b.item(VCL_M(AlterarHistorico1), PopHistorico, u"&Alterar"_s).with([this](vcl::MenuItem* m) {
        m->OnClick = [this](vcl::Component*) { b_Add_DocumentoClick(b_mod_Documento); };
    });
    b.item(VCL_M(ExcluirHistorico1), PopHistorico, u"&Excluir"_s).with([this](vcl::MenuItem* m) {
        m->OnClick = [this](vcl::Component*) { b_Add_DocumentoClick(b_exl_Documento); };
    });
    b.item(VCL_M(SairHistorico1), PopHistorico, u"&Sair"_s).with([this](vcl::MenuItem* m) {
        m->OnClick = [this](vcl::Component*) { B_Sair->Click(); };
    });
    DBTVHistoricoInvoice->SetPopupMenu(PopHistorico);
}

void TF_OrdemVendaExportacaoDetalheInvoice::MontaPedidos(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b)
{
    b.query(VCL_M(Q_PedidosGerados)).sql(SqlInvoice(u"Q_PedidosGerados"_s).linhas);
    b.source(VCL_M(DS_PedidosGerados), Q_PedidosGerados);
    auto* v = new QVBoxLayout(tbPedidosGerados);
    b.add(VCL_M(grdPedidosGerados), tbPedidosGerados).in(v, 1);
    vcl::GridLevel* p = grdPedidosGerados->Level();
    p->SetDataSource(&DS_PedidosGerados);
    p->SetReadOnly(true);
    for (auto [campo, titulo] : {std::pair{"NUMERO_CONTAINER", "N° Container"}, std::pair{"NOTA_SAIDA", "NF"},
                                 std::pair{"DATA_EMISSAO", "Data Emissão Ped"}, std::pair{"SEQUENCIAL_ROMANEIO", "Romaneio"},
                                 std::pair{"CODIGO_EMPRESA", "Empresa"}, std::pair{"SEQUENCIAL_PEDIDO", "N° Pedido"},
                                 std::pair{"CODIGO_PRODUTO", "Produto"}, std::pair{"DESCRICAO_PRODUTO", "Descrição Produto"},
                                 std::pair{"TIPO_UNIDADE_MEDIDA", "Und"}, std::pair{"QUANTIDADE", "Qtd"},
                                 std::pair{"QUANTIDADE_EXPEDIDO", "Qtd"}, std::pair{"QUANTIDADE_PESO", "Peso"},
                                 std::pair{"CODIGO_CLIENTE", "Cliente"}, std::pair{"RAZAO_SOCIAL_CLIENTE", "Razão Social Cliente"},
                                 std::pair{"CODIGO_REPRESENTANTE", "Agente"},
                                 std::pair{"RAZAO_SOCIAL_REPRESENTANTE", "Razão Social Agente"}})
        p->AddColumn(u"col"_s + QString::fromLatin1(campo), QString::fromLatin1(campo), QString::fromUtf8(titulo));
}

void TF_OrdemVendaExportacaoDetalheInvoice::MontaDespesas(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheInvoice;
    b.query(VCL_M(Q_DespesasPrevisao)).sql(SqlInvoice(u"Q_DespesasPrevisao"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(UPD_DespesasPrevisao)).insertSql(SqlInvoice(u"UPD_DespesasPrevisao.Insert"_s).linhas)
        .modifySql(SqlInvoice(u"UPD_DespesasPrevisao.Modify"_s).linhas)
        .deleteSql(SqlInvoice(u"UPD_DespesasPrevisao.Delete"_s).linhas)
        .afterInsert(&T::Q_DespesasPrevisaoAfterInsert).afterPost(&T::Q_DespesasPrevisaoAfterPost)
        .afterDelete(&T::Q_DespesasPrevisaoAfterPost).afterOpen(&T::Q_DespesasAfterOpen);
    b.source(VCL_M(DS_DespesasPrevisao), Q_DespesasPrevisao);
    b.query(VCL_M(Q_NotasDespesa)).sql(SqlInvoice(u"Q_NotasDespesa"_s).linhas).afterOpen(&T::Q_DespesasAfterOpen);
    b.source(VCL_M(DS_NotasDespesa), Q_NotasDespesa);
    b.query(VCL_M(Q_Despesas)).sql(SqlInvoice(u"Q_Despesas"_s).linhas).afterOpen(&T::Q_DespesasAfterOpen);
    b.source(VCL_M(DS_Despesas), Q_Despesas);

    auto* v = new QVBoxLayout(TabSheet4);
    b.add(VCL_M(pgDespesas), TabSheet4).in(v, 1);
    b.add(VCL_M(tsDespesasPrevistas), pgDespesas, u"Despesas Previstas"_s);
    b.add(VCL_M(tsDespesasRealizadas), pgDespesas, u"Despesas Realizadas"_s);
    b.add(VCL_M(tsResumoDespesas), pgDespesas, u"Resumo Despesas"_s);

    auto* vp = new QVBoxLayout(tsDespesasPrevistas);
    auto* barra = new QHBoxLayout;
    vp->addLayout(barra);
    b.add(VCL_M(btnInserirDespesasPrevisao), tsDespesasPrevistas).caption(u"Inclui Item"_s).in(barra)
        .onClick(&T::btnInserirDespesasPrevisaoClick);
    b.add(VCL_M(btnExcluirDespesasPrevisao), tsDespesasPrevistas).caption(u"Exclui Item"_s).in(barra)
        .onClick(&T::btnInserirDespesasPrevisaoClick);
    b.add(VCL_M(btnAlteraDespesasPrevisao), tsDespesasPrevistas).caption(u"Altera Item"_s).in(barra)
        .onClick(&T::btnInserirDespesasPrevisaoClick);
    barra->addStretch(1);
    b.add(VCL_M(grdDespesasPrevisao), tsDespesasPrevistas).in(vp, 1);
    vcl::GridLevel* p = grdDespesasPrevisao->Level();
    p->SetDataSource(&DS_DespesasPrevisao);
    p->SetReadOnly(true);
    p->AddColumn(u"colEmpresa"_s, u"RAZAO_SOCIAL"_s, u"Empresa"_s);
    p->AddColumn(u"colDataPrevista"_s, u"DATA_PREVISAO"_s, u"Data Prevista"_s);
    p->AddColumn(u"colValor"_s, u"VALOR"_s, u"Valor"_s)->SetSummary(vcl::SummaryKind::Sum, u"0.00"_s);
    p->SetFooterVisible(true);
    p->AddColumn(u"colContaContabil"_s, u"CONTA_CONTABIL"_s, u"Conta Contábil"_s)->SetWidth(300);
    grdDespesasPrevisao->OnDblClick = [this](vcl::Component*) { btnInserirDespesasPrevisaoClick(btnAlteraDespesasPrevisao); };

    auto* vr = new QVBoxLayout(tsDespesasRealizadas);
    b.add(VCL_M(cxGrid5), tsDespesasRealizadas).in(vr, 1);
    vcl::GridLevel* r = cxGrid5->Level();
    r->SetDataSource(&DS_NotasDespesa);
    r->SetReadOnly(true);
    r->SetGroupBy(u"CONTA_CONTABIL"_s);
    for (auto [campo, titulo] : {std::pair{"CODIGO_EMPRESA", "Empresa"}, std::pair{"NOTA_ENTRADA", "Nota Entrada"},
                                 std::pair{"DATA_ENTRADA", "Data Entrada"}, std::pair{"RAZAO_SOCIAL", "Fornecedor"},
                                 std::pair{"CONTA_CONTABIL", "Conta Contábil"}, std::pair{"VALOR", "Valor"}})
        r->AddColumn(u"col"_s + QString::fromLatin1(campo), QString::fromLatin1(campo), QString::fromUtf8(titulo));
    r->ColumnByName(u"colCODIGO_EMPRESA"_s)->SetWidth(260);
    r->ColumnByName(u"colVALOR"_s)->SetSummary(vcl::SummaryKind::Sum, u"0.00"_s);
    r->SetFooterVisible(true);

    auto* vs = new QVBoxLayout(tsResumoDespesas);
    b.add(VCL_M(cxGridResumoDespesas), tsResumoDespesas).in(vs, 1);
    vcl::GridLevel* s = cxGridResumoDespesas->Level();
    s->SetDataSource(&DS_Despesas);
    s->SetReadOnly(true);
    s->SetGroupBy(u"CONTA_CONTABIL"_s);
    s->AddColumn(u"colContaContabil"_s, u"CONTA_CONTABIL"_s, u"Conta Contábil"_s)->SetVisible(false);
    s->AddColumn(u"colPrevisto"_s, u"PREVISTO"_s, u"Valor Previsto"_s)->SetWidth(260);
    s->AddColumn(u"colRealizado"_s, u"REALIZADO"_s, u"Valor Realizado"_s);
    s->AddColumn(u"colDiferenca"_s, u"DIFERENCA"_s, u"Diferença"_s);
    for (const char* c : {"colPrevisto", "colRealizado", "colDiferenca"})
        s->ColumnByName(QString::fromLatin1(c))->SetSummary(vcl::SummaryKind::Sum, u"0.00"_s);
    s->SetFooterVisible(true);
    // cxGridDBResumoDespesasCustomDrawCell: a negative difference in red.
    s->OnGetCellStyle = [](vcl::GridLevel* nivel, vcl::LevelColumn* coluna, int linha, vcl::CellStyle& estilo) {
        if (coluna->FieldName() != u"DIFERENCA"_s) return;
        const db::DataSet* d = nivel->DataSet();
        const db::Field* f = d ? d->FindField(u"DIFERENCA"_s) : nullptr;
        if (f && d->valueAt(linha, f->Index()).toDouble() < 0) estilo.text = QColor(Qt::red);
    };
}

// ---------------------------------------------------------------- show, save, leave

double TF_OrdemVendaExportacaoDetalheInvoice::ParametroExp(const char* coluna) const
{
    const db::Query& p = detalhe_->Q_ParametroExportacao;
    if (!p.Active() || p.IsEmpty()) return 0;
    const db::Field* f = p.FindField(QString::fromLatin1(coluna));
    return f ? f->AsFloat() : 0;
}

void TF_OrdemVendaExportacaoDetalheInvoice::Reabre(db::Query& q, const QString& parametro)
{
    q.Close();
    q.ParamByName(parametro).setValue(Invoice().FieldByName(u"ID_INVOICE"_s).Value());
    q.Open();
}

void TF_OrdemVendaExportacaoDetalheInvoice::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormShow(Sender);
    db::DataSet& i = Invoice();
    db::DataSet& o = detalhe_->Ordem();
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
            DBEdit13Exit(Sender);
        }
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
    if (ParametroExp("UTILIZA_PROFORMA") == 1) {
        const bool origem = i.FieldByName(u"PORTO_ORIGEM"_s).Value().isNullOrEmpty();
        const bool destino = i.FieldByName(u"PORTO_DESTINO"_s).Value().isNullOrEmpty();
        DBEdit8->SetEnabled(origem);
        SpeedButton2->SetEnabled(origem);
        DBEdit9->SetEnabled(destino);
        SpeedButton3->SetEnabled(destino);
    } else {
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
    PageControl1->SetActivePage(TabSheet1);
}

void TF_OrdemVendaExportacaoDetalheInvoice::FormClose(vcl::Component* Sender, vcl::TCloseAction& Action)
{
    TEditorRegistro::FormClose(Sender, Action);
    if (Action != vcl::caNone) Q_PedidosGerados.Close();
}

void TF_OrdemVendaExportacaoDetalheInvoice::B_GravaClick(vcl::Component* Sender)
{
    PageControl1->SetFocus();
    TEditorRegistro::B_GravaClick(Sender);
}

void TF_OrdemVendaExportacaoDetalheInvoice::B_NovoClick(vcl::Component* Sender)
{
    PageControl1->SetFocus();
    TEditorRegistro::B_NovoClick(Sender);
}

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

void TF_OrdemVendaExportacaoDetalheInvoice::MontaContratos()
{
    db::DataSet& i = Invoice();
    if (!contratos_) {
        contratos_ = vcl::createForm<TF_InvoiceContratoCambio>(this, i.FieldByName(u"ID_INVOICE"_s).AsFloat(),
                                                              detalhe_->Ordem().FieldByName(u"CODIGO_EMPRESA"_s).AsInteger());
        contratos_->setParent(TabSheet5, Qt::Widget);
        auto* l = qobject_cast<QBoxLayout*>(TabSheet5->layout());
        if (!l) l = new QVBoxLayout(TabSheet5);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(contratos_, 1);
        contratos_->AtualizaTotais = [this] { TotaisDosContratos(); };
        contratos_->SaldoAplicar = [this] { return rtl::Variant(totais_.saldo); };
        contratos_->InvoiceEmInsercao = [this] { return Invoice().State() == db::DataSetState::Insert; };
        contratos_->InvoiceEmEdicao = [this] {
            const db::DataSetState s = Invoice().State();
            return s == db::DataSetState::Insert || s == db::DataSetState::Edit;
        };
        // An invoice being entered or changed is saved before a movement points at it.
        contratos_->GravaInvoice = [this] {
            Grava();
            Altera();
        };
        contratos_->show();
    }
    contratos_->Abre();
    if (!EditaContrato) {
        for (vcl::SpeedButton* b : {contratos_->btnIncluirAdiantamentoContrato, contratos_->btnExcluirAdiantamentoContrato,
                                    contratos_->btnIncluirAplicacoesContrato, contratos_->btnExcluirAplicacoesContrato})
            b->SetEnabled(false);
    }
    TotaisDosContratos();
}

void TF_OrdemVendaExportacaoDetalheInvoice::TotaisDosContratos()
{
    auto soma = [](db::DataSet& d) {
        rtl::Currency total;
        if (!d.Active() || d.IsEmpty()) return 0.0;
        const db::Bookmark marca = d.GetBookmark();
        for (d.First(); !d.Eof(); d.Next()) total += d.FieldByName(u"VALOR"_s).AsCurrency();
        d.GotoBookmark(marca);
        return total.toDouble();
    };
    AtualizaTotais(soma(contratos_->Q_Adiantamento), soma(contratos_->Q_Aplicacao));
}

TotaisJanela TF_OrdemVendaExportacaoDetalheInvoice::AtualizaTotais(double adiantamento, double aplicacao)
{
    // The order's commission rate, not the invoice's.
    totais_ = CalculaTotaisJanela(adiantamento, Invoice().FieldByName(u"VALOR_MOEDA_VENDA"_s).AsFloat(),
                                  detalhe_->Ordem().FieldByName(u"PERCENTUAL_COMISSAO"_s).AsFloat(), aplicacao);
    lbAdiantamento->SetCaption(moeda(totais_.adiantamento));
    lbValorLiquido->SetCaption(moeda(totais_.liquido));
    lbComissao->SetCaption(moeda(totais_.comissao));
    lbValorTotal->SetCaption(moeda(totais_.total));
    lbSaldoAplicar->SetCaption(moeda(totais_.saldo));
    return totais_;
}

void TF_OrdemVendaExportacaoDetalheInvoice::NumeroEditavel(bool editavel)
{
    DBEdit3->SetReadOnly(!editavel);
    DBEdit3->SetColor(editavel ? kCorJanela : kCorBotao);
}

void TF_OrdemVendaExportacaoDetalheInvoice::TravaEmpresaFaturamento(bool travada)
{
    DBEdit10->SetEnabled(!travada);
    DBEdit10->SetColor(travada ? kCorBotao : kCorJanela);
    SpeedButton4->SetEnabled(!travada);
}

void TF_OrdemVendaExportacaoDetalheInvoice::AplicaTravasIntegracao(bool editaInvoice, bool editaContrato)
{
    editaInvoice_ = editaInvoice;
    for (vcl::SpeedButton* c : {B_Novo, B_Grava, btnInserirDespesasPrevisao, btnExcluirDespesasPrevisao, b_adiciona, b_exclui,
                                b_Add_Documento, b_exl_Documento})
        c->SetEnabled(editaInvoice);
    for (vcl::MenuItem* m : {Novo1, Grava1}) m->SetEnabled(editaInvoice);
    TabSheet1->SetEnabled(editaInvoice);
    TabSheet2->SetEnabled(editaInvoice);
    grdEnvioBanco->SetPopupMenu(editaInvoice ? PopupMenu2 : nullptr);
    // The contract panel's include and delete buttons follow it when the panel is wired in.
    EditaContrato = editaContrato;
}

// ---------------------------------------------------------------- transport mode and lookups

QString TF_OrdemVendaExportacaoDetalheInvoice::ModoAtual() const
{
    const QString m = Invoice().FieldByName(u"MODO_TRANSPORTE"_s).AsString();
    // Only a known mode letter goes into the lookups' text.
    return m == u"A"_s || m == u"R"_s ? m : u"M"_s;
}

void TF_OrdemVendaExportacaoDetalheInvoice::cxDBRadioGroup1Click(vcl::Component*)
{
    db::DataSet& i = Invoice();
    if (editando(i)) {
        const int item = cxDBRadioGroup1->ItemIndex();
        const QString modo = item == 0 ? u"M"_s : item == 1 ? u"A"_s : u"R"_s;
        if (i.FieldByName(u"MODO_TRANSPORTE"_s).AsString() != modo) i.FieldByName(u"MODO_TRANSPORTE"_s).setAsString(modo);
        i.FieldByName(u"DESC_MODO_TRANSPORTE"_s).setAsString(DescricaoModoTransporte(modo));
    }
    atualiza_labels();
}

void TF_OrdemVendaExportacaoDetalheInvoice::atualiza_labels()
{
    const QString modo = Invoice().Active() ? Invoice().FieldByName(u"MODO_TRANSPORTE"_s).AsString() : QString();
    struct Legendas {
        const char *companhia, *origem, *destino, *navio, *numero, *data;
        bool deadLine;
    };
    Legendas l;
    if (modo == u"M"_s)
        l = {"Companhia Marítima", "Porto Origem", "Porto Destino", "Navio", "Número BL", "Data BL", true};
    else if (modo == u"A"_s)
        l = {"Companhia Aérea", "Aeroporto Origem", "Aeroporto Destino", "No. Vôo", "Número AWB", "Data AWB", true};
    else if (modo == u"R"_s)
        l = {"Transportadora", "Local Embarque", "Local Desembarque", "No. Veículo", "Número Doc. Transporte",
             "Data Doc. Transporte", false};
    else
        return;
    lblCompanhia->SetCaption(QString::fromUtf8(l.companhia));
    lblPortoOrigem->SetCaption(QString::fromUtf8(l.origem));
    lblPortoDestino->SetCaption(QString::fromUtf8(l.destino));
    lblNavio->SetCaption(QString::fromUtf8(l.navio));
    lblNumeroBL->SetCaption(QString::fromUtf8(l.numero));
    lblDataBL->SetCaption(QString::fromUtf8(l.data));
    lblDeadLineCarga->SetVisible(l.deadLine);
    edtDeadLineCarga->SetVisible(l.deadLine);
}

double TF_OrdemVendaExportacaoDetalheInvoice::BuscaAgentePadrao(const QString& Empresa)
{
    return AgentePadrao(detalhe_->Base(), Empresa.toInt());
}

void TF_OrdemVendaExportacaoDetalheInvoice::Pesquisa(const QString& sql, const QString& campo, vcl::Control* edit,
                                                     void (TF_OrdemVendaExportacaoDetalheInvoice::*saida)(vcl::Component*))
{
    if (PesquisaNoCampo(fw::F_PesquisaGlobal5, edit, sql, 1, 2, 3, Invoice(), campo)) (this->*saida)(edit);
}

void TF_OrdemVendaExportacaoDetalheInvoice::RecusaEntidade(const QString& mensagem, vcl::Control* edit)
{
    if (mensagem.isEmpty()) return;
    application()->MessageDlg(mensagem, vcl::mtError, vcl::mbOK);
    if (edit->CanFocus()) edit->SetFocus();
    rtl::Abort();
}

namespace {
// The description of a code, empty when the code is empty or not found.
rtl::Variant descricao(const QString& tabela, const QString& coluna, const QString& chave, const QString& condicao,
                       const rtl::Variant& codigo)
{
    if (codigo.isNullOrEmpty()) return rtl::Variant::null();
    return fw::BuscaValorCampo(tabela, coluna, chave, condicao, codigo);
}
}  // namespace

void TF_OrdemVendaExportacaoDetalheInvoice::DBEdit7Exit(vcl::Component*)
{
    db::DataSet& i = Invoice();
    if (!editando(i) || i.FieldByName(u"ID_COMPANHIA_TRANSPORTE"_s).Value().isNullOrEmpty()) return;
    i.FieldByName(u"COMPANHIA_TRANSPORTE"_s)
        .setValue(descricao(u"zorpa_ven.companhia_transporte"_s, u"descricao"_s, u"Id_Companhia_Transporte"_s,
                            u"tipo = '"_s + ModoAtual() + u"'"_s, i.FieldByName(u"ID_COMPANHIA_TRANSPORTE"_s).Value()));
}

// A port's name for the current transport mode (origin and destination alike).
void TF_OrdemVendaExportacaoDetalheInvoice::DescricaoPorto(const QString& campo, const QString& descricaoCampo)
{
    db::DataSet& i = Invoice();
    if (!editando(i) || i.FieldByName(campo).Value().isNullOrEmpty()) return;
    i.FieldByName(descricaoCampo)
        .setValue(descricao(u"zorpa_ven.porto"_s, u"descricao"_s, u"sequencial_porto"_s,
                            u"modo_transporte = '"_s + ModoAtual() + u"'"_s, i.FieldByName(campo).Value()));
}

void TF_OrdemVendaExportacaoDetalheInvoice::DBEdit8Exit(vcl::Component*)
{
    DescricaoPorto(u"PORTO_ORIGEM"_s, u"DESC_PORTO_ORIGEM"_s);
}

void TF_OrdemVendaExportacaoDetalheInvoice::DBEdit9Exit(vcl::Component*)
{
    DescricaoPorto(u"PORTO_DESTINO"_s, u"DESC_PORTO_DESTINO"_s);
}

void TF_OrdemVendaExportacaoDetalheInvoice::DBEdit10Exit(vcl::Component*)
{
    db::DataSet& i = Invoice();
    if (!editando(i)) return;
    i.FieldByName(u"DESC_EMPRESA_FATURAMENTO"_s)
        .setValue(descricao(u"zorpa_fis.empresa"_s, u"razao_social"_s, u"codigo_empresa"_s, QString(),
                            i.FieldByName(u"CODIGO_EMPRESA_FATURAMENTO"_s).Value()));
}

void TF_OrdemVendaExportacaoDetalheInvoice::DBEdit14Exit(vcl::Component*)
{
    db::DataSet& i = Invoice();
    if (!editando(i)) return;
    const rtl::Variant codigo = i.FieldByName(u"CODIGO_DESPACHANTE"_s).Value();
    const rtl::Variant nome =
        descricao(u"zorpa_mat.fornecedor"_s, u"razao_social"_s, u"codigo_fornecedor"_s, QString(), codigo);
    i.FieldByName(u"RAZAO_SOCIAL_DESPACHANTE"_s).setValue(nome);
    if (!nome.isNullOrEmpty()) RecusaEntidade(ChecaDespachante(detalhe_->Base(), codigo), DBEdit14);
}

void TF_OrdemVendaExportacaoDetalheInvoice::DBEdit13Exit(vcl::Component*)
{
    db::DataSet& i = Invoice();
    if (!editando(i)) return;
    const rtl::Variant codigo = i.FieldByName(u"CODIGO_AGENTE"_s).Value();
    const rtl::Variant nome =
        descricao(u"zorpa_fin.representante"_s, u"razao_social"_s, u"codigo_representante"_s, QString(), codigo);
    i.FieldByName(u"RAZAO_SOCIAL"_s).setValue(nome);
    if (!nome.isNullOrEmpty()) RecusaEntidade(ChecaAgente(detalhe_->Base(), codigo), DBEdit13);
}

void TF_OrdemVendaExportacaoDetalheInvoice::SpeedButton1Click(vcl::Component*)
{
    Pesquisa(SqlInvoice(u"PesquisaCompanhia"_s).texto() + u"'"_s + ModoAtual() + u"'"_s, u"ID_COMPANHIA_TRANSPORTE"_s,
             DBEdit7, &TF_OrdemVendaExportacaoDetalheInvoice::DBEdit7Exit);
}

void TF_OrdemVendaExportacaoDetalheInvoice::SpeedButton2Click(vcl::Component*)
{
    if (!SpeedButton2->Enabled()) return;
    Pesquisa(SqlInvoice(u"PesquisaPortoInvoice"_s).texto() + u"'"_s + ModoAtual() + u"'"_s, u"PORTO_ORIGEM"_s, DBEdit8,
             &TF_OrdemVendaExportacaoDetalheInvoice::DBEdit8Exit);
}

void TF_OrdemVendaExportacaoDetalheInvoice::SpeedButton3Click(vcl::Component*)
{
    if (!SpeedButton3->Enabled()) return;
    Pesquisa(SqlInvoice(u"PesquisaPortoInvoice"_s).texto() + u"'"_s + ModoAtual() + u"'"_s, u"PORTO_DESTINO"_s, DBEdit9,
             &TF_OrdemVendaExportacaoDetalheInvoice::DBEdit9Exit);
}

void TF_OrdemVendaExportacaoDetalheInvoice::SpeedButton4Click(vcl::Component*)
{
    Pesquisa(SqlInvoice(u"PesquisaEmpresaFaturamento"_s).texto(), u"CODIGO_EMPRESA_FATURAMENTO"_s, DBEdit10,
             &TF_OrdemVendaExportacaoDetalheInvoice::DBEdit10Exit);
}

void TF_OrdemVendaExportacaoDetalheInvoice::b_despachanteClick(vcl::Component*)
{
    Pesquisa(SqlInvoice(u"PesquisaDespachanteInvoice"_s).texto(), u"CODIGO_DESPACHANTE"_s, DBEdit14,
             &TF_OrdemVendaExportacaoDetalheInvoice::DBEdit14Exit);
}

void TF_OrdemVendaExportacaoDetalheInvoice::b_agente_comissaoClick(vcl::Component*)
{
    Pesquisa(SqlInvoice(u"PesquisaAgenteInvoice"_s).texto(), u"CODIGO_AGENTE"_s, DBEdit13,
             &TF_OrdemVendaExportacaoDetalheInvoice::DBEdit13Exit);
}

void TF_OrdemVendaExportacaoDetalheInvoice::CodigoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key != vcl::VK_F3) return;
    for (const auto& [edit, botao] : botaoDe_)
        if (edit == Sender && botao->Enabled()) botao->Click();
}

void TF_OrdemVendaExportacaoDetalheInvoice::RadioGroupTipoComissaoPropertiesChange(vcl::Component*)
{
    db::DataSet& i = Invoice();
    if (!editando(i)) return;
    const bool sem = RadioGroupTipoComissao->ItemIndex() == 2;
    if (sem) {
        i.FieldByName(u"PERCENTUAL_COMISSAO"_s).setValue(0);
        i.FieldByName(u"DADOS_BANCO_COMISSAO"_s).Clear();
    }
    DBEditPercentInvoice->SetReadOnly(sem);
    DBMemoDadosBancInvoirce->SetReadOnly(sem);
}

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

// ---------------------------------------------------------------- bank dispatches

void TF_OrdemVendaExportacaoDetalheInvoice::b_adicionaClick(vcl::Component*)
{
    db::DataSet& i = Invoice();
    if (i.State() == db::DataSetState::Edit) {
        Grava();
        Altera();
    }
    if (!Q_InvoiceEnvioBanco.Active()) Reabre(Q_InvoiceEnvioBanco, u"Id_Invoice"_s);
    if (grdEnvioBanco->CanFocus()) grdEnvioBanco->SetFocus();
    Q_InvoiceEnvioBanco.Insert();
}

void TF_OrdemVendaExportacaoDetalheInvoice::b_excluiClick(vcl::Component*)
{
    if (!Q_InvoiceEnvioBanco.Active() || Q_InvoiceEnvioBanco.IsEmpty()) return;
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) return;
    std::vector<rtl::Variant> chaves;
    const std::vector<int> selecionadas = grdEnvioBanco->SelectedRows(grdEnvioBanco->Level());
    const int campo = Q_InvoiceEnvioBanco.FieldByName(u"ID_INVOICE_ENVIO_BANCO"_s).Index();
    for (int linha : selecionadas) chaves.push_back(Q_InvoiceEnvioBanco.valueAt(linha, campo));
    if (chaves.empty()) chaves.push_back(Q_InvoiceEnvioBanco.FieldByName(u"ID_INVOICE_ENVIO_BANCO"_s).Value());
    for (const rtl::Variant& k : chaves)
        if (Q_InvoiceEnvioBanco.Locate(u"ID_INVOICE_ENVIO_BANCO"_s, k)) Q_InvoiceEnvioBanco.Delete();
}

void TF_OrdemVendaExportacaoDetalheInvoice::Q_InvoiceEnvioBancoAfterInsert(db::DataSet& d)
{
    d.FieldByName(u"ID_INVOICE_ENVIO_BANCO"_s).setValue(fw::ProximoSequencial(u"zorpa_ven.sq_invoice_envio_banco"_s));
    d.FieldByName(u"ID_INVOICE"_s).setValue(Invoice().FieldByName(u"ID_INVOICE"_s).Value());
}

void TF_OrdemVendaExportacaoDetalheInvoice::Q_InvoiceEnvioBancoAfterPost(db::DataSet& d)
{
    d.ApplyUpdates();
    d.CommitUpdates();
}

void TF_OrdemVendaExportacaoDetalheInvoice::Q_InvoiceEnvioBancoAfterDelete(db::DataSet& d)
{
    d.ApplyUpdates();
    d.CommitUpdates();
}

// ---------------------------------------------------------------- history

void TF_OrdemVendaExportacaoDetalheInvoice::AbreHistorico()
{
    Q_OrdemVendaHistorico.Close();
    Q_OrdemVendaHistorico.ParamByName(u"id_invoice"_s).setValue(Invoice().FieldByName(u"ID_INVOICE"_s).AsInteger());
    Q_OrdemVendaHistorico.Open();
}

void TF_OrdemVendaExportacaoDetalheInvoice::b_Add_DocumentoClick(vcl::Component* Sender)
{
    if (!Q_OrdemVendaHistorico.Active()) AbreHistorico();
    auto* editor = vcl::createForm<TF_OrdemVendaExportacaoDetalheInvoiceHistorico>(this, DS_OrdemVendaHistorico);
    struct Depois {
        TF_OrdemVendaExportacaoDetalheInvoice* janela;
        TF_OrdemVendaExportacaoDetalheInvoiceHistorico* editor;
        ~Depois()
        {
            editor->Free();
            try {
                janela->LeSituacaoInvoice();
            } catch (...) {
            }
        }
    } depois{this, editor};
    if (Sender == b_Add_Documento) {
        editor->NovoRegistro(Q_OrdemVendaHistorico);
    } else if (Sender == b_mod_Documento) {
        if (Q_OrdemVendaHistorico.IsEmpty()) return;
        if (ParametroExp("UTILIZA_INTEGRACAO_KNRA") != 0 && ParametroExp("KNRA_PERMITE_EDITAR_INVOICE") != 1)
            editor->SomenteConsulta();
        editor->AlteraRegistro(Q_OrdemVendaHistorico);
    } else if (Sender == b_exl_Documento) {
        if (Q_OrdemVendaHistorico.IsEmpty()) return;
        editor->ExcluiRegistro(Q_OrdemVendaHistorico, true, vcl::mrNo);
    }
}

void TF_OrdemVendaExportacaoDetalheInvoice::Q_OrdemVendaHistoricoAfterInsert(db::DataSet& d)
{
    d.FieldByName(u"ID_ORDEM_VENDA_HISTORICO"_s).setValue(fw::ProximoSequencial(u"ZORPA_VEN.SQ_ORDEM_VENDA_HISTORICO"_s));
    d.FieldByName(u"ID_INVOICE"_s).setValue(Invoice().FieldByName(u"ID_INVOICE"_s).Value());
    d.FieldByName(u"DATA_CRIACAO"_s).setValue(double(fw::DataHoraServidor()));
    d.FieldByName(u"USUARIO_CRIACAO"_s).setAsString(fw::RetornaUsuarioBanco());
}

void TF_OrdemVendaExportacaoDetalheInvoice::Q_OrdemVendaHistoricoAfterEdit(db::DataSet& d)
{
    d.FieldByName(u"DATA_ALTERACAO"_s).setValue(double(fw::DataHoraServidor()));
    d.FieldByName(u"USUARIO_ALTERACAO"_s).setAsString(fw::RetornaUsuarioBanco());
}

void TF_OrdemVendaExportacaoDetalheInvoice::Q_OrdemVendaHistoricoBeforePost(db::DataSet& d)
{
    if (!d.FieldByName(u"ID_SITUACAO_INVOICE"_s).Value().isNullOrEmpty()) return;
    application()->MessageBox(kSituacaoObrigatoria, QString(), vcl::MB_ICONWARNING);
    for (QObject* o : children())
        if (auto* editor = dynamic_cast<TF_OrdemVendaExportacaoDetalheInvoiceHistorico*>(o); editor && editor->isVisible()) {
            try {
                editor->dbSituacao->SetFocus();
            } catch (...) {
            }
        }
    rtl::Abort();
}

void TF_OrdemVendaExportacaoDetalheInvoice::LeSituacaoInvoice()
{
    db::DataSet& i = Invoice();
    if (!i.Active()) return;
    const auto s = SituacaoInvoice(detalhe_->Base(), i.FieldByName(u"ID_INVOICE"_s).AsFloat());
    if (!s) return;
    if (!editando(i)) {
        try {
            i.Edit();
        } catch (...) {
        }
    }
    if (!editando(i)) return;
    i.FieldByName(u"ID_SITUACAO_INVOICE"_s).setValue(s->first);
    i.FieldByName(u"DESCRICAO_SITUACAO"_s).setAsString(s->second);
}

// ---------------------------------------------------------------- expenses

void TF_OrdemVendaExportacaoDetalheInvoice::btnInserirDespesasPrevisaoClick(vcl::Component* Sender)
{
    auto* editor = vcl::createForm<TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao>(this, this);
    struct Depois {
        TF_OrdemVendaExportacaoDetalheInvoice* janela;
        TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao* editor;
        ~Depois()
        {
            editor->Free();
            try {
                janela->Reabre(janela->Q_DespesasPrevisao, u"id_invoice"_s);
                janela->Reabre(janela->Q_Despesas, u"ID_INVOICE"_s);
                janela->LeSituacaoInvoice();
            } catch (...) {
            }
        }
    } depois{this, editor};
    if (ParametroExp("UTILIZA_INTEGRACAO_KNRA") != 0 && ParametroExp("KNRA_PERMITE_EDITAR_INVOICE") != 1) {
        editor->SomenteConsulta();
        if (!Q_DespesasPrevisao.IsEmpty()) editor->AlteraRegistro(Q_DespesasPrevisao);
        return;
    }
    if (Sender == btnInserirDespesasPrevisao) {
        editor->NovoRegistro(Q_DespesasPrevisao);
    } else if (Sender == btnAlteraDespesasPrevisao) {
        if (!Q_DespesasPrevisao.IsEmpty()) editor->AlteraRegistro(Q_DespesasPrevisao);
    } else if (Sender == btnExcluirDespesasPrevisao) {
        if (!Q_DespesasPrevisao.IsEmpty()) editor->ExcluiRegistro(Q_DespesasPrevisao, true, vcl::mrNo);
    }
}

void TF_OrdemVendaExportacaoDetalheInvoice::Q_DespesasPrevisaoAfterInsert(db::DataSet& d)
{
    db::DataSet& o = detalhe_->Ordem();
    d.FieldByName(u"ID_INVOICE_DESPESA_PREVISAO"_s).setValue(fw::ProximoSequencial(u"zorpa_ven.sq_invoice_despesa_previsao"_s));
    d.FieldByName(u"CODIGO_EMPRESA"_s).setValue(o.FieldByName(u"CODIGO_EMPRESA"_s).Value());
    d.FieldByName(u"RAZAO_SOCIAL"_s).setValue(o.FieldByName(u"DESC_EMPRESA_FATURAMENTO"_s).Value());
    d.FieldByName(u"ID_INVOICE"_s).setValue(Invoice().FieldByName(u"ID_INVOICE"_s).Value());
    d.FieldByName(u"USUARIO_CRIACAO"_s).setAsString(fw::RetornaUsuarioBanco());
    d.FieldByName(u"DATA_CRIACAO"_s).setValue(double(fw::DataHoraServidor()));
}

void TF_OrdemVendaExportacaoDetalheInvoice::Q_DespesasPrevisaoAfterPost(db::DataSet& d)
{
    // Inside the editor's save the save applies; a change outside one is written at once.
    if (detalhe_->Base().InTransaction()) return;
    d.ApplyUpdates();
    d.CommitUpdates();
}

void TF_OrdemVendaExportacaoDetalheInvoice::Q_DespesasAfterOpen(db::DataSet& d)
{
    for (const char* c : {"VALOR", "PREVISTO", "REALIZADO", "DIFERENCA"})
        if (db::Field* f = d.FindField(QString::fromLatin1(c))) f->setDisplayFormat(u",0.00"_s);
}

}  // namespace ov
