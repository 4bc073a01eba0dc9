// The "Venda" tab: the order's own fields, the lookups of its codes (F3 or
// the button) and the exit checks, which the rules decide.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "vcl/Application.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoComplemento.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace ov {

namespace {
const QColor kClWindow(Qt::white);
const QColor kClBtnFace(0xF0, 0xF0, 0xF0);
const QColor kClMenu(0xF0, 0xF0, 0xF0);
}  // namespace

void TF_OrdemVendaExportacaoDetalhe::MontaVenda(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    db::DataSource& o = lista_->DS_MainTable;
    auto* tab = new QVBoxLayout(TabDados);
    auto* topo = new QWidget(TabDados);
    tab->addWidget(topo);
    auto* g = new QGridLayout(topo);
    int linha = 0;
    auto rotulo = [&](const QString& texto, int l, int c) {
        auto* r = new vcl::Label(topo, QString(), texto, this);
        g->addWidget(r, l, c);
    };
    rotulo(QStringLiteral("No. Referência Frigorífico"), linha, 0);
    b.add(VCL_M(DBEdit2), topo).field(o, QStringLiteral("NUMERO_REFERENCIA_FRIGORIFICO")).at(g, linha, 1);
    rotulo(QStringLiteral("No. Referência Cliente"), linha, 3);
    b.add(VCL_M(DBEdit3), topo).field(o, QStringLiteral("NUMERO_REFERENCIA_CLIENTE")).at(g, linha, 4);
    ++linha;
    rotulo(QStringLiteral("País"), linha, 0);
    b.add(VCL_M(DBEdit6), topo).field(o, QStringLiteral("CODIGO_PAIS")).at(g, linha, 1).onExit(&T::DBEdit6Exit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_pais), topo).caption(QStringLiteral("...")).hint(QStringLiteral("Pesquisa País (F3)")).at(g, linha, 2)
        .onClick(&T::b_paisClick);
    b.add(VCL_M(txtPais), topo).field(o, QStringLiteral("DESCRICAO_PAIS")).at(g, linha, 3);
    rotulo(QStringLiteral("Moeda"), linha, 4);
    b.add(VCL_M(DBEdit11), topo).field(o, QStringLiteral("CODIGO_MOEDA")).at(g, linha, 5).onExit(&T::DBEdit11Exit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_moeda), topo).caption(QStringLiteral("...")).hint(QStringLiteral("Pesquisa Moeda (F3)")).at(g, linha, 6)
        .onClick(&T::b_moedaClick);
    b.add(VCL_M(txtMoeda), topo).field(o, QStringLiteral("DESCRICAO_MOEDA")).at(g, linha, 7);
    ++linha;
    rotulo(QStringLiteral("Mercado Destino"), linha, 0);
    b.add(VCL_M(dbedtDestinoAbate), topo).field(o, QStringLiteral("ID_DESTINO_ABATE")).at(g, linha, 1)
        .onExit(&T::dbedtDestinoAbateExit).onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(btnDestinoAbate), topo).caption(QStringLiteral("...")).hint(QStringLiteral("Pesquisa Mercado (F3)"))
        .at(g, linha, 2).onClick(&T::btnDestinoAbateClick);
    b.add(VCL_M(txtDestinoAbate), topo).field(o, QStringLiteral("DESCRICAO_DESTINO_ABATE")).at(g, linha, 3);
    rotulo(QStringLiteral("Idioma"), linha, 4);
    b.add(VCL_M(edtIdioma), topo).field(o, QStringLiteral("ID_IDIOMA")).at(g, linha, 5).onExit(&T::edtIdiomaExit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(btnIdioma), topo).caption(QStringLiteral("...")).hint(QStringLiteral("Pesquisa Idioma (F3)"))
        .at(g, linha, 6).onClick(&T::btnIdiomaClick);
    b.add(VCL_M(txtIdioma), topo).field(o, QStringLiteral("DESCRICAO_IDIOMA")).at(g, linha, 7);
    ++linha;
    rotulo(QStringLiteral("Tipo Exportação"), linha, 0);
    b.query(VCL_M(Q_TipoExportacao)).sql(Sql(QStringLiteral("Q_TipoExportacao")).linhas);
    b.source(VCL_M(DS_TipoExportacao), Q_TipoExportacao);
    b.add(VCL_M(dbTipoExportacao), topo).field(o, QStringLiteral("TIPO_EXPORTACAO_KNRA")).at(g, linha, 1, 1, 3)
        .with([this](vcl::DBLookupComboBox* c) {
            c->SetListSource(&DS_TipoExportacao);
            c->SetKeyField(QStringLiteral("COD_TP_EXPORTACAO"));
            c->SetListField(QStringLiteral("DESC_TP_EXPORTACAO"));
        });

    b.add(VCL_M(PageControl2), TabDados).in(tab, 1);
    b.add(VCL_M(tabNegociacao), PageControl2, QStringLiteral("Negociação"));
    b.add(VCL_M(tabCondicao), PageControl2, QStringLiteral("Condições"));
    b.add(VCL_M(tabDadosBancarios), PageControl2, QStringLiteral("Dados Bancários"));
    b.add(VCL_M(tabExigencias), PageControl2, QStringLiteral("Exigências"));

    // ---- Negociação
    auto* n = new QGridLayout(tabNegociacao);
    auto rot = [&](QWidget* pai, QGridLayout* lay, const QString& texto, int l, int c) {
        lay->addWidget(new vcl::Label(pai, QString(), texto, this), l, c);
    };
    struct Parte {
        vcl::DBEdit*& edit;
        vcl::DBText*& nome;
        const char* rotulo;
        const char* codigo;
        const char* descricao;
        void (T::*saida)(vcl::Component*);
    };
    Parte partes[] = {
        {DBEdit4, txtImportador, "Importador", "CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", &T::DBEdit4Exit},
        {DBEdit5, txtConsignatario, "Consignatário", "CODIGO_CONSIGNATARIO", "RAZAO_SOCIAL_CONSIGNATARIO", &T::DBEdit5Exit},
        {DBEdit15, txtNotificado, "Notificado", "CODIGO_NOTIFICADO", "RAZAO_SOCIAL_NOTIFICADO", &T::DBEdit15Exit},
        {DBEdit14, txtDespachante, "Despachante Padrão", "CODIGO_DESPACHANTE", "RAZAO_SOCIAL_DESPACHANTE", &T::DBEdit14Exit},
        {dbeComprador, txtComprador, "Comprador", "CODIGO_COMPRADOR", "NOME_COMPRADOR", &T::dbeCompradorExit},
    };
    const char* nomes[] = {"DBEdit4", "DBEdit5", "DBEdit15", "DBEdit14", "dbeComprador"};
    const char* nomesTexto[] = {"txtImportador", "txtConsignatario", "txtNotificado", "txtDespachante", "txtComprador"};
    const char* botoes[] = {"b_cliente", "b_consignatario", "b_notificado", "b_despachante", "b_Comprador"};
    void (T::*cliques[])(vcl::Component*) = {&T::b_clienteClick, &T::b_consignatarioClick, &T::b_notificadoClick,
                                            &T::b_despachanteClick, &T::b_CompradorClick};
    vcl::SpeedButton** membrosBotao[] = {&b_cliente, &b_consignatario, &b_notificado, &b_despachante, &b_Comprador};
    for (int i = 0; i < 5; ++i) {
        Parte& p = partes[i];
        rot(tabNegociacao, n, QString::fromUtf8(p.rotulo), i, 0);
        p.edit = new vcl::DBEdit(tabNegociacao, QString::fromLatin1(nomes[i]), this);
        p.edit->SetDataSource(&o);
        p.edit->SetDataField(QString::fromLatin1(p.codigo));
        p.edit->OnExit = vcl::handler(this, p.saida);
        n->addWidget(p.edit, i, 1);
        p.edit->OnKeyDown = vcl::handler(this, &T::CodigoKeyDown);
        auto* botao = new vcl::SpeedButton(tabNegociacao, QString::fromLatin1(botoes[i]), QStringLiteral("..."), this);
        botao->SetHint(QStringLiteral("Pesquisa (F3)"));
        botao->OnClick = vcl::handler(this, cliques[i]);
        *membrosBotao[i] = botao;
        botaoDe_.emplace_back(p.edit, botao);
        n->addWidget(botao, i, 2);
        p.nome = new vcl::DBText(tabNegociacao, QString::fromLatin1(nomesTexto[i]), this);
        p.nome->SetDataSource(&o);
        p.nome->SetDataField(QString::fromLatin1(p.descricao));
        n->addWidget(p.nome, i, 3);
    }
    struct Endereco {
        vcl::SpeedButton*& botao;
        const char* nome;
        const char* dica;
        void (T::*clique)(vcl::Component*);
        int linha;
    };
    Endereco enderecos[] = {{SpeedButton9, "SpeedButton9", "Endereço Importador", &T::SpeedButton9Click, 0},
                            {SpeedButton11, "SpeedButton11", "Endereço Consignatário", &T::SpeedButton11Click, 1},
                            {SpeedButton10, "SpeedButton10", "Endereço Notificado", &T::SpeedButton10Click, 2}};
    for (Endereco& e : enderecos) {
        e.botao = new vcl::SpeedButton(tabNegociacao, QString::fromLatin1(e.nome), QStringLiteral("Endereço"), this);
        e.botao->SetHint(QString::fromUtf8(e.dica));
        e.botao->OnClick = vcl::handler(this, e.clique);
        n->addWidget(e.botao, e.linha, 4);
    }
    rot(tabNegociacao, n, QStringLiteral("Marca"), 5, 0);
    b.add(VCL_M(dbeMarca), tabNegociacao).field(o, QStringLiteral("MARCA")).at(n, 5, 1);
    b.add(VCL_M(GroupBoxComissao), tabNegociacao).caption(QStringLiteral("Comissão")).at(n, 6, 0, 1, 4)
        .onEnter(&T::GroupBoxComissaoEnter);
    auto* c = new QGridLayout(GroupBoxComissao);
    rot(GroupBoxComissao, c, QStringLiteral("Agente"), 0, 0);
    b.add(VCL_M(DBEdit12), GroupBoxComissao).field(o, QStringLiteral("CODIGO_AGENTE")).at(c, 0, 1).onExit(&T::DBEdit12Exit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_agente), GroupBoxComissao).caption(QStringLiteral("...")).hint(QStringLiteral("Pesquisa Agente (F3)"))
        .at(c, 0, 2).onClick(&T::b_agenteClick);
    b.add(VCL_M(txtAgente), GroupBoxComissao).field(o, QStringLiteral("RAZAO_SOCIAL_AGENTE")).at(c, 0, 3);
    rot(GroupBoxComissao, c, QStringLiteral("Percentual"), 1, 0);
    b.add(VCL_M(DBEdit13), GroupBoxComissao).field(o, QStringLiteral("PERCENTUAL_COMISSAO")).at(c, 1, 1);
    b.add(VCL_M(DevudeDBRadioGroup2), GroupBoxComissao).caption(QStringLiteral("Tipo"))
        .field(o, QStringLiteral("TIPO_COMISSAO"))
        .items({QStringLiteral("Conta Gráfica"), QStringLiteral("Remeter"), QStringLiteral("Sem Comissão"),
                QStringLiteral("Pago em Território Nacional"), QStringLiteral("Deduzido da Fatura")})
        .at(c, 2, 0, 1, 3)
        .with([](vcl::DBRadioGroup* r) {
            r->SetValues({QStringLiteral("G"), QStringLiteral("R"), QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("D")});
            r->SetColumns(5);
        });
    rot(GroupBoxComissao, c, QStringLiteral("Dados Bancários"), 3, 0);
    b.add(VCL_M(DBMemo1), GroupBoxComissao).field(o, QStringLiteral("DADOS_BANCO")).at(c, 3, 1, 1, 2);

    // ---- Condições
    auto* cd = new QGridLayout(tabCondicao);
    rot(tabCondicao, cd, QStringLiteral("Forma Pagamento"), 0, 0);
    b.add(VCL_M(DBEdit10), tabCondicao).field(o, QStringLiteral("CODIGO_FORMA_PAGAMENTO")).at(cd, 0, 1)
        .onExit(&T::DBEdit10Exit).onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_FormaPagamento), tabCondicao).caption(QStringLiteral("...")).hint(QStringLiteral("Pesquisa (F3)"))
        .at(cd, 0, 2).onClick(&T::b_FormaPagamentoClick);
    b.add(VCL_M(txtFormaPagamento), tabCondicao).field(o, QStringLiteral("DESCRICAO_FORMA_PAGAMENTO")).at(cd, 0, 3, 1, 2);
    rot(tabCondicao, cd, QStringLiteral("Porto Destino"), 1, 0);
    b.add(VCL_M(edtPortoDestino), tabCondicao).field(o, QStringLiteral("PORTO_DESTINO")).at(cd, 1, 1)
        .onExit(&T::edtPortoDestinoExit).onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(btnPortoDestino), tabCondicao).caption(QStringLiteral("...")).hint(QStringLiteral("Pesquisa Porto (F3)"))
        .at(cd, 1, 2).onClick(&T::btnPortoDestinoClick);
    b.add(VCL_M(txtPorto), tabCondicao).field(o, QStringLiteral("DESCRICAO_PORTO")).at(cd, 1, 3, 1, 2);
    rot(tabCondicao, cd, QStringLiteral("Incoterms"), 2, 0);
    b.add(VCL_M(DBEdit8), tabCondicao).field(o, QStringLiteral("CODIGO_INCOTERMS")).at(cd, 2, 1).onExit(&T::DBEdit8Exit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_incoterms), tabCondicao).caption(QStringLiteral("...")).hint(QStringLiteral("Pesquisa (F3)"))
        .at(cd, 2, 2).onClick(&T::b_incotermsClick);
    b.add(VCL_M(txtIncoterms), tabCondicao).field(o, QStringLiteral("DESCRICAO_INCOTERMS")).at(cd, 2, 3, 1, 2);
    rot(tabCondicao, cd, QStringLiteral("Shipments Date"), 3, 0);
    b.add(VCL_M(edtShipAnoInicial), tabCondicao).field(o, QStringLiteral("SHIP_ANO_INICIO")).at(cd, 3, 1);
    b.add(VCL_M(cmbShipSemanaInicial), tabCondicao).field(o, QStringLiteral("SHIP_SEMANA_INICIO")).at(cd, 3, 2)
        .with([this](vcl::DBLookupComboBox* w) {
            w->SetListSource(&lista_->dsSemanas);
            w->SetKeyField(QStringLiteral("NUMERO_SEMANA"));
            w->SetListField(QStringLiteral("SEMANA"));
        });
    rot(tabCondicao, cd, QStringLiteral("Shipments Date Finish"), 4, 0);
    b.add(VCL_M(edtShipSemanaFinal), tabCondicao).field(o, QStringLiteral("SHIP_ANO_FINAL")).at(cd, 4, 1);
    b.add(VCL_M(cmbShipSemanaFinal), tabCondicao).field(o, QStringLiteral("SHIP_SEMANA_FINAL")).at(cd, 4, 2)
        .with([this](vcl::DBLookupComboBox* w) {
            w->SetListSource(&lista_->dsSemanas);
            w->SetKeyField(QStringLiteral("NUMERO_SEMANA"));
            w->SetListField(QStringLiteral("SEMANA"));
        });
    b.add(VCL_M(rgPrePagamento), tabCondicao).caption(QStringLiteral("Pré-Pagamento"))
        .field(o, QStringLiteral("PRE_PAGAMENTO")).items({QStringLiteral("Produção"), QStringLiteral("Faturamento")})
        .at(cd, 5, 0, 1, 3)
        .with([](vcl::DBRadioGroup* r) {
            r->SetValues({QStringLiteral("P"), QStringLiteral("F")});
            r->SetColumns(2);
        });
    cd->setRowStretch(6, 1);

    // ---- Dados Bancários
    auto* db_ = new QGridLayout(tabDadosBancarios);
    rot(tabDadosBancarios, db_, QStringLiteral("Banco Beneficiário"), 0, 0);
    b.add(VCL_M(DBEdit16), tabDadosBancarios).field(o, QStringLiteral("CODIGO_BANCO")).at(db_, 0, 1).onExit(&T::DBEdit16Exit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_banco), tabDadosBancarios).caption(QStringLiteral("...")).hint(QStringLiteral("Pesquisa (F3)"))
        .at(db_, 0, 2).onClick(&T::b_bancoClick);
    b.add(VCL_M(txtBanco), tabDadosBancarios).field(o, QStringLiteral("NOME_BANCO")).at(db_, 0, 4);
    b.add(VCL_M(SpeedButton13), tabDadosBancarios).caption(QStringLiteral("...")).hint(QStringLiteral("Pesquisa Observação"))
        .at(db_, 0, 3).onClick(&T::SpeedButton13Click);
    b.add(VCL_M(DBMemo6), tabDadosBancarios).field(o, QStringLiteral("BANCO_BRASIL")).at(db_, 1, 0, 1, 3)
        .with([](vcl::DBMemo* m) { m->SetMaxLength(500); });
    rot(tabDadosBancarios, db_, QStringLiteral("Banco do Cliente"), 2, 0);
    b.add(VCL_M(btnBancoCliente), tabDadosBancarios).caption(QStringLiteral("...")).at(db_, 2, 3)
        .onClick(&T::btnBancoClienteClick);
    b.add(VCL_M(DBMemo3), tabDadosBancarios).field(o, QStringLiteral("BANCO_EXTERIOR")).at(db_, 3, 0, 1, 3)
        .with([](vcl::DBMemo* m) { m->SetMaxLength(500); });
    rot(tabDadosBancarios, db_, QStringLiteral("Banco Co-responsável"), 4, 0);
    b.add(VCL_M(SpeedButton14), tabDadosBancarios).caption(QStringLiteral("...")).at(db_, 4, 3)
        .onClick(&T::SpeedButton14Click);
    b.add(VCL_M(DBMemo4), tabDadosBancarios).field(o, QStringLiteral("BANCO_CO_RESPONSAVEL")).at(db_, 5, 0, 1, 3)
        .with([](vcl::DBMemo* m) { m->SetMaxLength(500); });

    // ---- Exigências
    auto* ex = new QGridLayout(tabExigencias);
    b.add(VCL_M(ckbPossuiExigencias), tabExigencias).caption(QStringLiteral("Possui Exigências"))
        .field(o, QStringLiteral("EXIGENCIA")).at(ex, 0, 0, 1, 2).with([](vcl::DBCheckBox* k) {
            k->ValueChecked = QStringLiteral("1");
            k->ValueUnchecked = QStringLiteral("0");
        });
    rot(tabExigencias, ex, QStringLiteral("Requer Inspeção"), 1, 0);
    b.add(VCL_M(edtRequerInspecao), tabExigencias).field(o, QStringLiteral("REQUER_INSPECAO")).at(ex, 1, 1);
    rot(tabExigencias, ex, QStringLiteral("Inspetor"), 2, 0);
    b.add(VCL_M(edtInspetor), tabExigencias).field(o, QStringLiteral("INSPETOR")).at(ex, 2, 1);
    rot(tabExigencias, ex, QStringLiteral("Licença Importação"), 3, 0);
    b.add(VCL_M(edtLicencaImportacao), tabExigencias).field(o, QStringLiteral("LICENCA_IMPORTACAO")).at(ex, 3, 1);
    rot(tabExigencias, ex, QStringLiteral("Outras Instruções"), 4, 0);
    b.add(VCL_M(edtOutrasInstrucoes), tabExigencias).field(o, QStringLiteral("OUTRAS_INSTRUCOES")).at(ex, 4, 1);
    rot(tabExigencias, ex, QStringLiteral("Observação"), 5, 0);
    b.add(VCL_M(edtObservacaoExigencia), tabExigencias).field(o, QStringLiteral("OBSERVACAO_EXIGENCIA")).at(ex, 5, 1)
        .with([](vcl::DBMemo* m) { m->SetMaxLength(500); });
    b.add(VCL_M(btnObservacaoExigencia), tabExigencias).caption(QStringLiteral("...")).at(ex, 5, 2)
        .onClick(&T::btnObservacaoExigenciaClick);

    for (auto [edit, botao] : std::initializer_list<std::pair<vcl::Control*, vcl::SpeedButton*>>{
             {DBEdit6, b_pais}, {DBEdit11, b_moeda}, {edtIdioma, btnIdioma}, {edtPortoDestino, btnPortoDestino},
             {dbedtDestinoAbate, btnDestinoAbate}, {DBEdit12, b_agente}, {DBEdit10, b_FormaPagamento},
             {DBEdit8, b_incoterms}, {DBEdit16, b_banco}})
        botaoDe_.emplace_back(edit, botao);
}

void TF_OrdemVendaExportacaoDetalhe::AplicaSaida(const Saida& s, vcl::Control* foco)
{
    db::DataSet& o = Ordem();
    const bool editando = o.State() == db::DataSetState::Edit || o.State() == db::DataSetState::Insert;
    if (editando)
        for (const auto& [campo, valor] : s.valores)
            if (db::Field* f = o.FindField(campo)) f->setValue(valor);
    if (!s.mensagem.isEmpty())
        application()->MessageDlg(s.mensagem, s.erro ? vcl::mtError : vcl::mtWarning, vcl::mbOK);
    if (s.cancela) {
        if (foco && foco->CanFocus()) foco->SetFocus();
        rtl::Abort();
    }
}

void TF_OrdemVendaExportacaoDetalhe::TabDadosShow(vcl::Component*)
{
    if (!MainTable || !MainTable->Active()) return;
    Q_TipoExportacao.Close();
    Q_TipoExportacao.Open();
    ConfiguraCamposComissao(QuantidadeInvoices(Base(), Ordem().FieldByName(QStringLiteral("ID_ORDEM_VENDA")).AsFloat()) < 1);
    PageControl2->SetActivePage(tabNegociacao);
}

void TF_OrdemVendaExportacaoDetalhe::ConfiguraCamposComissao(bool OnOff)
{
    for (vcl::Control* c : std::initializer_list<vcl::Control*>{DBEdit12, DBEdit13, DBMemo1})
        c->SetColor(OnOff ? kClWindow : kClMenu);
    DBEdit12->SetReadOnly(!OnOff);
    DBEdit13->SetReadOnly(!OnOff);
    DBMemo1->SetReadOnly(!OnOff);
    DevudeDBRadioGroup2->SetEnabled(OnOff);
    b_agente->SetEnabled(OnOff);
}

void TF_OrdemVendaExportacaoDetalhe::GroupBoxComissaoEnter(vcl::Component*)
{
    if (!DevudeDBRadioGroup2->Enabled()) application()->MessageBox(kMensagemComissao, QString());
}

void TF_OrdemVendaExportacaoDetalhe::HabilitaMoeda(double vIdOrdemVenda)
{
    const bool travada = MoedaTravada(Base(), vIdOrdemVenda);
    DBEdit11->SetEnabled(!travada);
    b_moeda->SetEnabled(!travada);
    DBEdit11->SetColor(travada ? kClMenu : kClWindow);
}

void TF_OrdemVendaExportacaoDetalhe::habilitaPrePagamento()
{
    db::DataSet& o = Ordem();
    rgPrePagamento->SetEnabled(PrePagamentoHabilitado(Base(), o.FieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).AsString(),
                                                       o.FieldByName(QStringLiteral("ID_PROFORMA")).Value()));
}

void TF_OrdemVendaExportacaoDetalhe::bloqueiaCamposProforma()
{
    db::DataSet& o = Ordem();
    const rtl::Variant proforma = o.FieldByName(QStringLiteral("ID_PROFORMA")).Value();
    const bool travado = !proforma.isNullOrEmpty() && proforma.toDouble() != 0;
    for (vcl::DBEdit* e : {DBEdit11, DBEdit6, edtPortoDestino, DBEdit10, DBEdit8}) {
        e->SetReadOnly(travado);
        e->SetColor(travado ? kClBtnFace : kClWindow);
    }
    // The currency stays locked while a released container locks it.
    const bool moedaTravada = MoedaTravada(Base(), o.FieldByName(QStringLiteral("ID_ORDEM_VENDA")).AsFloat());
    b_moeda->SetEnabled(!travado && !moedaTravada);
    for (vcl::SpeedButton* b : {b_incoterms, b_pais, b_FormaPagamento, btnPortoDestino}) b->SetEnabled(!travado);
    const bool importador = travado && !o.FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value().isNullOrEmpty();
    b_cliente->SetEnabled(!importador);
    SpeedButton9->SetEnabled(!importador);
    DBEdit4->SetReadOnly(importador);
    DBEdit4->SetColor(importador ? kClBtnFace : kClWindow);
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit4Exit(vcl::Component*)
{
    db::DataSet& o = Ordem();
    AplicaSaida(SaidaParte(Base(), Parte::Importador, o.FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value()), DBEdit4);
    AplicaSaida(CompradorPadrao(Base(), o.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger(),
                                o.FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value(),
                                o.FieldByName(QStringLiteral("CODIGO_COMPRADOR")).Value()));
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit5Exit(vcl::Component*)
{
    AplicaSaida(SaidaParte(Base(), Parte::Consignatario, Ordem().FieldByName(QStringLiteral("CODIGO_CONSIGNATARIO")).Value()),
                DBEdit5);
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit15Exit(vcl::Component*)
{
    AplicaSaida(SaidaParte(Base(), Parte::Notificado, Ordem().FieldByName(QStringLiteral("CODIGO_NOTIFICADO")).Value()),
                DBEdit15);
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit14Exit(vcl::Component*)
{
    AplicaSaida(SaidaParte(Base(), Parte::Despachante, Ordem().FieldByName(QStringLiteral("CODIGO_DESPACHANTE")).Value()),
                DBEdit14);
}

void TF_OrdemVendaExportacaoDetalhe::dbeCompradorExit(vcl::Component*)
{
    AplicaSaida(SaidaParte(Base(), Parte::Comprador, Ordem().FieldByName(QStringLiteral("CODIGO_COMPRADOR")).Value()),
                dbeComprador);
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit12Exit(vcl::Component*)
{
    db::DataSet& o = Ordem();
    const rtl::Variant agente = o.FieldByName(QStringLiteral("CODIGO_AGENTE")).Value();
    const Saida s = SaidaParte(Base(), Parte::Agente, agente);
    if (!s.valor(QStringLiteral("RAZAO_SOCIAL_AGENTE")).isNullOrEmpty() &&
        o.FieldByName(QStringLiteral("TIPO_COMISSAO")).AsString() != QLatin1String("S") &&
        !AgentePossuiTipoComissao(Base(), agente.toDouble()))
        application()->MessageBox(QStringLiteral("Agente não possui \"Tipo de Comissão\" informada no seu cadastro.\r"
                                                 "Somente agentes com Tipo de Comissão serão aceitos!"),
                                  QStringLiteral(".:: Advertência ::."), vcl::MB_ICONWARNING);
    AplicaSaida(s, DBEdit12);
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit6Exit(vcl::Component*)
{
    const Saida s = SaidaPais(Base(), Ordem().FieldByName(QStringLiteral("CODIGO_PAIS")).Value());
    AplicaSaida(s);
    dbedtDestinoAbate->SetReadOnly(s.mercadoTravado);
    dbedtDestinoAbate->SetColor(s.mercadoTravado ? kClBtnFace : kClWindow);
    btnDestinoAbate->SetEnabled(!s.mercadoTravado);
    dbedtDestinoAbateExit(this);
}

void TF_OrdemVendaExportacaoDetalhe::dbedtDestinoAbateExit(vcl::Component*)
{
    db::DataSet& o = Ordem();
    const Saida s = SaidaMercado(Base(), o.FieldByName(QStringLiteral("CODIGO_PAIS")).Value(),
                                 o.FieldByName(QStringLiteral("ID_DESTINO_ABATE")).Value());
    if (s.mensagem == QLatin1String("Informe o País")) {
        AplicaSaida(s, DBEdit6);
        return;
    }
    AplicaSaida(s);
    const db::Field* exige = o.FindField(QStringLiteral("EXIGE_CONTROLE_CONTRA_MARCA"));
    tbContraMarca->SetTabVisible(exige && exige->AsInteger() == 1);
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit11Exit(vcl::Component*)
{
    AplicaSaida(SaidaMoeda(Base(), Ordem().FieldByName(QStringLiteral("CODIGO_MOEDA")).Value()));
    TituloColunasValor();
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit8Exit(vcl::Component*)
{
    AplicaSaida(SaidaIncoterms(Base(), Ordem().FieldByName(QStringLiteral("CODIGO_INCOTERMS")).Value()));
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit10Exit(vcl::Component*)
{
    db::DataSet& o = Ordem();
    AplicaSaida(SaidaFormaPagamento(Base(), o.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger(),
                                    o.FieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).Value()));
    TituloColunasValor();
    habilitaPrePagamento();
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit16Exit(vcl::Component*)
{
    AplicaSaida(SaidaBanco(Base(), Ordem().FieldByName(QStringLiteral("CODIGO_BANCO")).Value()));
}

void TF_OrdemVendaExportacaoDetalhe::edtIdiomaExit(vcl::Component*)
{
    AplicaSaida(SaidaIdioma(Base(), Ordem().FieldByName(QStringLiteral("ID_IDIOMA")).Value()), edtIdioma);
}

void TF_OrdemVendaExportacaoDetalhe::edtPortoDestinoExit(vcl::Component*)
{
    db::DataSet& o = Ordem();
    AplicaSaida(SaidaPorto(Base(), o.FieldByName(QStringLiteral("CODIGO_PAIS")).Value(),
                           o.FieldByName(QStringLiteral("PORTO_DESTINO")).Value()),
                edtPortoDestino);
}

namespace {
// The lookup's choice into the order's column, then the edit's own exit.
rtl::Variant pesquisa(const QString& sql)
{
    return fw::F_PesquisaGlobal5->Open(sql, 1, 2, 3, fw::pgWordSearch, QString());
}
}  // namespace

void TF_OrdemVendaExportacaoDetalhe::b_paisClick(vcl::Component* Sender)
{
    const rtl::Variant v = pesquisa(Sql(QStringLiteral("PesquisaPais")).texto());
    if (v.isNullOrEmpty()) return;
    Ordem().FieldByName(QStringLiteral("CODIGO_PAIS")).setValue(v);
    DBEdit6Exit(Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_moedaClick(vcl::Component* Sender)
{
    const rtl::Variant v = pesquisa(Sql(QStringLiteral("PesquisaMoeda")).texto());
    if (v.isNullOrEmpty()) return;
    Ordem().FieldByName(QStringLiteral("CODIGO_MOEDA")).setValue(v);
    DBEdit11Exit(Sender);
}

void TF_OrdemVendaExportacaoDetalhe::btnIdiomaClick(vcl::Component* Sender)
{
    const rtl::Variant v = pesquisa(Sql(QStringLiteral("PesquisaIdioma")).texto());
    if (v.isNullOrEmpty()) return;
    Ordem().FieldByName(QStringLiteral("ID_IDIOMA")).setValue(v);
    edtIdiomaExit(Sender);
}

void TF_OrdemVendaExportacaoDetalhe::btnPortoDestinoClick(vcl::Component* Sender)
{
    db::DataSet& o = Ordem();
    const rtl::Variant pais = o.FieldByName(QStringLiteral("CODIGO_PAIS")).Value();
    if (pais.isNullOrEmpty() || pais.toDouble() == 0) {
        application()->MessageDlg(QStringLiteral("Informe o País de Origem!"), vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    // The lookup takes a statement text: the country goes in as the number the
    // field holds (a numeric field cannot carry text into it).
    QString sql = Sql(QStringLiteral("PesquisaPorto")).texto();
    sql.replace(QStringLiteral(":codigo_pais"), QString::number(qint64(pais.toDouble())));
    const rtl::Variant v = pesquisa(sql);
    if (v.isNullOrEmpty()) return;
    o.FieldByName(QStringLiteral("PORTO_DESTINO")).setValue(v);
    edtPortoDestinoExit(Sender);
}

namespace {
rtl::Variant pesquisaTexto(const QString& sql)
{
    return fw::F_PesquisaGlobal5->Open(sql, 1, 1, 3, fw::pgWordSearch, QString());
}
}  // namespace

void TF_OrdemVendaExportacaoDetalhe::SpeedButton9Click(vcl::Component*)
{
    F_OrdemVendaExportacaoComplemento->MostraGrupo(F_OrdemVendaExportacaoComplemento->GroupBox2);
    F_OrdemVendaExportacaoComplemento->ShowModal();
}

void TF_OrdemVendaExportacaoDetalhe::SpeedButton10Click(vcl::Component*)
{
    F_OrdemVendaExportacaoComplemento->MostraGrupo(F_OrdemVendaExportacaoComplemento->GroupBox1);
    F_OrdemVendaExportacaoComplemento->ShowModal();
}

void TF_OrdemVendaExportacaoDetalhe::SpeedButton11Click(vcl::Component*)
{
    F_OrdemVendaExportacaoComplemento->MostraGrupo(F_OrdemVendaExportacaoComplemento->GroupBox3);
    F_OrdemVendaExportacaoComplemento->ShowModal();
}

void TF_OrdemVendaExportacaoDetalhe::SpeedButton13Click(vcl::Component*)
{
    db::DataSet& o = Ordem();
    const rtl::Variant banco = o.FieldByName(QStringLiteral("CODIGO_BANCO")).Value();
    if (banco.isNullOrEmpty()) {
        application()->MessageBox(QStringLiteral("Informe o Banco."), QStringLiteral(".:: Advertência ::."), vcl::MB_ICONWARNING);
        rtl::Abort();
    }
    // The lookup takes a statement text: the bank goes in as the number its numeric field holds.
    QString sql = Sql(QStringLiteral("PesquisaObsBanco")).texto();
    sql.replace(QStringLiteral(":codigo_banco"), QString::number(qint64(banco.toDouble())));
    const rtl::Variant chave = pesquisaTexto(sql);
    if (chave.isNullOrEmpty()) return;
    o.FieldByName(QStringLiteral("BANCO_BRASIL")).setValue(TextoPorChave(Base(), QStringLiteral("ObsBanco"), chave));
}

void TF_OrdemVendaExportacaoDetalhe::btnBancoClienteClick(vcl::Component*)
{
    const rtl::Variant chave = pesquisaTexto(Sql(QStringLiteral("PesquisaObsBancoTodos")).texto());
    if (chave.isNullOrEmpty()) return;
    Ordem().FieldByName(QStringLiteral("BANCO_EXTERIOR")).setValue(TextoPorChave(Base(), QStringLiteral("ObsBanco"), chave));
}

void TF_OrdemVendaExportacaoDetalhe::SpeedButton14Click(vcl::Component*)
{
    const rtl::Variant texto = pesquisaTexto(Sql(QStringLiteral("PesquisaBancoExterior")).texto());
    if (texto.isNullOrEmpty()) return;
    Ordem().FieldByName(QStringLiteral("BANCO_CO_RESPONSAVEL")).setValue(texto);
}

void TF_OrdemVendaExportacaoDetalhe::btnObservacaoExigenciaClick(vcl::Component*)
{
    const rtl::Variant chave = pesquisaTexto(Sql(QStringLiteral("PesquisaExigencia")).texto());
    if (chave.isNullOrEmpty()) return;
    Ordem().FieldByName(QStringLiteral("OBSERVACAO_EXIGENCIA")).setValue(TextoPorChave(Base(), QStringLiteral("Exigencia"), chave));
}

void TF_OrdemVendaExportacaoDetalhe::PesquisaCodigo(const QString& sql, const QString& campo,
                                                    void (TF_OrdemVendaExportacaoDetalhe::*saida)(vcl::Component*),
                                                    vcl::Component* Sender)
{
    const rtl::Variant v = pesquisa(sql);
    if (v.isNullOrEmpty()) return;
    Ordem().FieldByName(campo).setValue(v);
    (this->*saida)(Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_clienteClick(vcl::Component* Sender)
{
    PesquisaCodigo(Sql(QStringLiteral("PesquisaCliente")).texto(), QStringLiteral("CODIGO_CLIENTE"), &TF_OrdemVendaExportacaoDetalhe::DBEdit4Exit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_consignatarioClick(vcl::Component* Sender)
{
    PesquisaCodigo(Sql(QStringLiteral("PesquisaCliente")).texto(), QStringLiteral("CODIGO_CONSIGNATARIO"), &TF_OrdemVendaExportacaoDetalhe::DBEdit5Exit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_notificadoClick(vcl::Component* Sender)
{
    PesquisaCodigo(Sql(QStringLiteral("PesquisaCliente")).texto(), QStringLiteral("CODIGO_NOTIFICADO"), &TF_OrdemVendaExportacaoDetalhe::DBEdit15Exit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_despachanteClick(vcl::Component* Sender)
{
    PesquisaCodigo(Sql(QStringLiteral("PesquisaFornecedor")).texto(), QStringLiteral("CODIGO_DESPACHANTE"), &TF_OrdemVendaExportacaoDetalhe::DBEdit14Exit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_CompradorClick(vcl::Component* Sender)
{
    PesquisaCodigo(Sql(QStringLiteral("PesquisaEntidade")).texto(), QStringLiteral("CODIGO_COMPRADOR"), &TF_OrdemVendaExportacaoDetalhe::dbeCompradorExit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_agenteClick(vcl::Component* Sender)
{
    PesquisaCodigo(Sql(QStringLiteral("PesquisaRepresentante")).texto(), QStringLiteral("CODIGO_AGENTE"), &TF_OrdemVendaExportacaoDetalhe::DBEdit12Exit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_incotermsClick(vcl::Component* Sender)
{
    PesquisaCodigo(Sql(QStringLiteral("PesquisaIncoterms")).texto(), QStringLiteral("CODIGO_INCOTERMS"), &TF_OrdemVendaExportacaoDetalhe::DBEdit8Exit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_bancoClick(vcl::Component* Sender)
{
    PesquisaCodigo(Sql(QStringLiteral("PesquisaBanco")).texto(), QStringLiteral("CODIGO_BANCO"), &TF_OrdemVendaExportacaoDetalhe::DBEdit16Exit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_FormaPagamentoClick(vcl::Component* Sender)
{
    // The lookup takes a statement text: the company goes in as the number its numeric field holds.
    QString sql = Sql(QStringLiteral("PesquisaFormaPagamento")).texto();
    sql.replace(QStringLiteral(":codigo_empresa"),
                QString::number(qint64(Ordem().FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat())));
    PesquisaCodigo(sql, QStringLiteral("CODIGO_FORMA_PAGAMENTO"), &TF_OrdemVendaExportacaoDetalhe::DBEdit10Exit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::btnDestinoAbateClick(vcl::Component* Sender)
{
    const rtl::Variant pais = Ordem().FieldByName(QStringLiteral("CODIGO_PAIS")).Value();
    if (pais.isNullOrEmpty() || pais.toDouble() == 0) {
        application()->MessageDlg(QStringLiteral("Informe um País"), vcl::mtWarning, vcl::mbOK);
        rtl::Abort();
    }
    QString sql = Sql(QStringLiteral("PesquisaDestinoAbate")).texto();
    sql.replace(QStringLiteral(":codigo_pais"), QString::number(qint64(pais.toDouble())));
    PesquisaCodigo(sql, QStringLiteral("ID_DESTINO_ABATE"), &TF_OrdemVendaExportacaoDetalhe::dbedtDestinoAbateExit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::CodigoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key != vcl::VK_F3) return;
    vcl::SpeedButton* botao = nullptr;
    for (const auto& [edit, b] : botaoDe_)
        if (edit == Sender) botao = b;
    // F3 acts only while the button may: a field the proforma locks stays locked.
    if (botao && botao->Enabled()) botao->Click();
}

}  // namespace ov
