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

using namespace Qt::StringLiterals;

namespace ov {

namespace {
// Builds the order's main tab and reacts to its code fields. A lookup writes the chosen code into
// the order and calls the same exit method that leaving the edit would run; the exit passes the
// order's current values to a rule function, and AplicaSaida carries out the Saida it returns.
// State is shared through the order record, so a code has to be stored before its exit runs.
// Several exits also reset locks or column titles that depend on the new value. CodigoKeyDown
// links F3 to the buttons through botaoDe_, which MontaVenda fills while it creates the controls.
const QColor kClWindow(Qt::white);
const QColor kClBtnFace(0xF0, 0xF0, 0xF0);
// Same shade as kClBtnFace, so fields locked by the commission or currency rules look like those
// locked by the proforma.
const QColor kClMenu(0xF0, 0xF0, 0xF0);
}  // namespace

// Creates the controls page by page. Each page is created before the controls placed on it, and a
// button exists before it is paired with its edit in botaoDe_.
void TF_OrdemVendaExportacaoDetalhe::MontaVenda(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    // The controls bind to the list form's data source, so this tab edits the same current record
    // the list shows and keeps no copy of its own.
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
    // The proforma takes row 0, and the increment moves the fields below it to row 1 onwards.
    MontaProforma(b, topo, g, linha++);
    rotulo(u"No. Referência Frigorífico"_s, linha, 0);
    b.add(VCL_M(DBEdit2), topo).field(o, u"NUMERO_REFERENCIA_FRIGORIFICO"_s).at(g, linha, 1);
    rotulo(u"No. Referência Cliente"_s, linha, 3);
    b.add(VCL_M(DBEdit3), topo).field(o, u"NUMERO_REFERENCIA_CLIENTE"_s).at(g, linha, 4);
    ++linha;
    rotulo(u"País"_s, linha, 0);
    b.add(VCL_M(DBEdit6), topo).field(o, u"CODIGO_PAIS"_s).at(g, linha, 1).onExit(&T::DBEdit6Exit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_pais), topo).caption(u"..."_s).hint(u"Pesquisa País (F3)"_s).at(g, linha, 2)
        .onClick(&T::b_paisClick);
    b.add(VCL_M(txtPais), topo).field(o, u"DESCRICAO_PAIS"_s).at(g, linha, 3);
    rotulo(u"Moeda"_s, linha, 4);
    b.add(VCL_M(DBEdit11), topo).field(o, u"CODIGO_MOEDA"_s).at(g, linha, 5).onExit(&T::DBEdit11Exit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_moeda), topo).caption(u"..."_s).hint(u"Pesquisa Moeda (F3)"_s).at(g, linha, 6)
        .onClick(&T::b_moedaClick);
    b.add(VCL_M(txtMoeda), topo).field(o, u"DESCRICAO_MOEDA"_s).at(g, linha, 7);
    ++linha;
    rotulo(u"Mercado Destino"_s, linha, 0);
    b.add(VCL_M(dbedtDestinoAbate), topo).field(o, u"ID_DESTINO_ABATE"_s).at(g, linha, 1)
        .onExit(&T::dbedtDestinoAbateExit).onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(btnDestinoAbate), topo).caption(u"..."_s).hint(u"Pesquisa Mercado (F3)"_s)
        .at(g, linha, 2).onClick(&T::btnDestinoAbateClick);
    b.add(VCL_M(txtDestinoAbate), topo).field(o, u"DESCRICAO_DESTINO_ABATE"_s).at(g, linha, 3);
    rotulo(u"Idioma"_s, linha, 4);
    b.add(VCL_M(edtIdioma), topo).field(o, u"ID_IDIOMA"_s).at(g, linha, 5).onExit(&T::edtIdiomaExit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(btnIdioma), topo).caption(u"..."_s).hint(u"Pesquisa Idioma (F3)"_s)
        .at(g, linha, 6).onClick(&T::btnIdiomaClick);
    b.add(VCL_M(txtIdioma), topo).field(o, u"DESCRICAO_IDIOMA"_s).at(g, linha, 7);
    ++linha;
    b.add(VCL_M(lblTipoExportacao), topo).caption(u"Tipo Exportação"_s).at(g, linha, 0);
    // Query, data source and combo are made in this order because each needs the one before. The
    // query is only defined here; TabDadosShow opens it.
    b.query(VCL_M(Q_TipoExportacao)).sql(Sql(u"Q_TipoExportacao"_s).linhas);
    b.source(VCL_M(DS_TipoExportacao), Q_TipoExportacao);
    b.add(VCL_M(dbTipoExportacao), topo).field(o, u"TIPO_EXPORTACAO_KNRA"_s).at(g, linha, 1, 1, 3)
        .list(DS_TipoExportacao, u"COD_TP_EXPORTACAO"_s, u"DESC_TP_EXPORTACAO"_s);

    b.add(VCL_M(PageControl2), TabDados).in(tab, 1);
    b.add(VCL_M(tabNegociacao), PageControl2, u"Negociação"_s);
    b.add(VCL_M(tabCondicao), PageControl2, u"Condições"_s);
    b.add(VCL_M(tabDadosBancarios), PageControl2, u"Dados Bancários"_s);
    b.add(VCL_M(tabExigencias), PageControl2, u"Exigências"_s);

    // ---- Negociação
    auto* n = new QGridLayout(tabNegociacao);
    auto rot = [&](QWidget* pai, QGridLayout* lay, const QString& texto, int l, int c) {
        lay->addWidget(new vcl::Label(pai, QString(), texto, this), l, c);
    };
    // The edit and nome members are references to the form's own pointers, so storing the new
    // control through them also sets the form's member. Within this method the struct hides the
    // Parte whose values the exit methods pass to SaidaParte.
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
    // These arrays run parallel to partes, and one index must mean the same party in all of them.
    // Index 3, for instance, gives DBEdit14, txtDespachante, b_despachante and b_despachanteClick
    // on CODIGO_DESPACHANTE. A new party needs an entry in each array and a higher loop limit.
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
        // These controls are made by hand instead of by add, so the builder is given the finished
        // control just to connect its events.
        b.inherited(p.edit).onExit(p.saida);
        n->addWidget(p.edit, i, 1);
        b.inherited(p.edit).onKeyDown(&T::CodigoKeyDown);
        auto* botao = new vcl::SpeedButton(tabNegociacao, QString::fromLatin1(botoes[i]), u"..."_s, this);
        botao->SetHint(u"Pesquisa (F3)"_s);
        b.inherited(botao).onClick(cliques[i]);
        *membrosBotao[i] = botao;
        // Registers the pair for F3 here, because the closing list of this method leaves these
        // five parties out.
        botaoDe_.emplace_back(p.edit, botao);
        n->addWidget(botao, i, 2);
        p.nome = new vcl::DBText(tabNegociacao, QString::fromLatin1(nomesTexto[i]), this);
        p.nome->SetDataSource(&o);
        p.nome->SetDataField(QString::fromLatin1(p.descricao));
        n->addWidget(p.nome, i, 3);
    }
    // An address button for a party row. Like Parte, it holds a reference, so the form's pointer
    // is set through it.
    struct Endereco {
        vcl::SpeedButton*& botao;
        const char* nome;
        const char* dica;
        void (T::*clique)(vcl::Component*);
        int linha;
    };
    // The last value is the party's row in the grid above, and the button names do not follow it:
    // SpeedButton11 belongs to the consignee in row 1 and SpeedButton10 to the notified party in
    // row 2.
    Endereco enderecos[] = {{SpeedButton9, "SpeedButton9", "Endereço Importador", &T::SpeedButton9Click, 0},
                            {SpeedButton11, "SpeedButton11", "Endereço Consignatário", &T::SpeedButton11Click, 1},
                            {SpeedButton10, "SpeedButton10", "Endereço Notificado", &T::SpeedButton10Click, 2}};
    for (Endereco& e : enderecos) {
        e.botao = new vcl::SpeedButton(tabNegociacao, QString::fromLatin1(e.nome), u"Endereço"_s, this);
        e.botao->SetHint(QString::fromUtf8(e.dica));
        b.inherited(e.botao).onClick(e.clique);
        n->addWidget(e.botao, e.linha, 4);
    }
    rot(tabNegociacao, n, u"Marca"_s, 5, 0);
    b.add(VCL_M(dbeMarca), tabNegociacao).field(o, u"MARCA"_s).at(n, 5, 1);
    // Labels and stored values are matched by position, so they have to be reordered together: "Ao
    // Portador" is second and goes with P.
    b.add(VCL_M(DevudeDBRadioGroup1), tabNegociacao).field(o, u"TIPO_CONSIGNATARIO"_s)
        .items({u"Normal"_s, u"Ao Portador"_s, u"A Ordem de"_s})
        .at(n, 5, 3)
        .values({u"N"_s, u"P"_s, u"O"_s}).columns(3);
    // The row number and not the order of the calls sets the place: this memo goes to row 7, below
    // the commission group that is added next at row 6.
    rot(tabNegociacao, n, u"Shipper"_s, 7, 0);
    b.add(VCL_M(DBMemo7), tabNegociacao).field(o, u"SHIPPER_BL"_s).at(n, 7, 1, 1, 3)
        .maxLength(500);
    b.add(VCL_M(GroupBoxComissao), tabNegociacao).caption(u"Comissão"_s).at(n, 6, 0, 1, 4)
        .onEnter(&T::GroupBoxComissaoEnter);
    auto* c = new QGridLayout(GroupBoxComissao);
    rot(GroupBoxComissao, c, u"Agente"_s, 0, 0);
    b.add(VCL_M(DBEdit12), GroupBoxComissao).field(o, u"CODIGO_AGENTE"_s).at(c, 0, 1).onExit(&T::DBEdit12Exit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_agente), GroupBoxComissao).caption(u"..."_s).hint(u"Pesquisa Agente (F3)"_s)
        .at(c, 0, 2).onClick(&T::b_agenteClick);
    b.add(VCL_M(txtAgente), GroupBoxComissao).field(o, u"RAZAO_SOCIAL_AGENTE"_s).at(c, 0, 3);
    rot(GroupBoxComissao, c, u"Percentual"_s, 1, 0);
    b.add(VCL_M(DBEdit13), GroupBoxComissao).field(o, u"PERCENTUAL_COMISSAO"_s).at(c, 1, 1);
    // Five labels against five stored letters, again by position. The letter S of "Sem Comissão"
    // is the one DBEdit12Exit tests to leave out its warning.
    b.add(VCL_M(DevudeDBRadioGroup2), GroupBoxComissao).caption(u"Tipo"_s)
        .field(o, u"TIPO_COMISSAO"_s)
        .items({u"Conta Gráfica"_s, u"Remeter"_s, u"Sem Comissão"_s,
                u"Pago em Território Nacional"_s, u"Deduzido da Fatura"_s})
        .at(c, 2, 0, 1, 3)
        .values({u"G"_s, u"R"_s, u"S"_s, u"P"_s, u"D"_s}).columns(5);
    rot(GroupBoxComissao, c, u"Dados Bancários"_s, 3, 0);
    b.add(VCL_M(DBMemo1), GroupBoxComissao).field(o, u"DADOS_BANCO"_s).at(c, 3, 1, 1, 2);

    // ---- Condições
    auto* cd = new QGridLayout(tabCondicao);
    rot(tabCondicao, cd, u"Forma Pagamento"_s, 0, 0);
    b.add(VCL_M(DBEdit10), tabCondicao).field(o, u"CODIGO_FORMA_PAGAMENTO"_s).at(cd, 0, 1)
        .onExit(&T::DBEdit10Exit).onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_FormaPagamento), tabCondicao).caption(u"..."_s).hint(u"Pesquisa (F3)"_s)
        .at(cd, 0, 2).onClick(&T::b_FormaPagamentoClick);
    b.add(VCL_M(txtFormaPagamento), tabCondicao).field(o, u"DESCRICAO_FORMA_PAGAMENTO"_s).at(cd, 0, 3, 1, 2);
    rot(tabCondicao, cd, u"Porto Destino"_s, 1, 0);
    b.add(VCL_M(edtPortoDestino), tabCondicao).field(o, u"PORTO_DESTINO"_s).at(cd, 1, 1)
        .onExit(&T::edtPortoDestinoExit).onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(btnPortoDestino), tabCondicao).caption(u"..."_s).hint(u"Pesquisa Porto (F3)"_s)
        .at(cd, 1, 2).onClick(&T::btnPortoDestinoClick);
    b.add(VCL_M(txtPorto), tabCondicao).field(o, u"DESCRICAO_PORTO"_s).at(cd, 1, 3, 1, 2);
    b.add(VCL_M(GroupBoxIncoterms), tabCondicao).caption(u"Incoterms"_s).at(cd, 2, 0, 1, 5);
    auto* ic = new QGridLayout(GroupBoxIncoterms);
    rot(GroupBoxIncoterms, ic, u"Código"_s, 0, 0);
    b.add(VCL_M(DBEdit8), GroupBoxIncoterms).field(o, u"CODIGO_INCOTERMS"_s).at(ic, 0, 1).onExit(&T::DBEdit8Exit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_incoterms), GroupBoxIncoterms).caption(u"..."_s).hint(u"Pesquisa (F3)"_s)
        .at(ic, 0, 2).onClick(&T::b_incotermsClick);
    b.add(VCL_M(txtIncoterms), GroupBoxIncoterms).field(o, u"DESCRICAO_INCOTERMS"_s).at(ic, 0, 3);
    rot(GroupBoxIncoterms, ic, u"Observações"_s, 1, 0);
    b.add(VCL_M(DBMemo5), GroupBoxIncoterms).field(o, u"OBSERVACAO_INCOTERMS"_s).at(ic, 1, 1, 1, 3)
        .maxLength(500);
    ic->setColumnStretch(3, 1);
    rot(tabCondicao, cd, u"Shipments Date"_s, 3, 0);
    b.add(VCL_M(edtShipAnoInicial), tabCondicao).field(o, u"SHIP_ANO_INICIO"_s).at(cd, 3, 1);
    // The combo lists the weeks from a source owned by the list form and stores the week number
    // while showing its text.
    b.add(VCL_M(cmbShipSemanaInicial), tabCondicao).field(o, u"SHIP_SEMANA_INICIO"_s).at(cd, 3, 2)
        .list(lista_->dsSemanas, u"NUMERO_SEMANA"_s, u"SEMANA"_s);
    rot(tabCondicao, cd, u"Shipments Date Finish"_s, 4, 0);
    // In spite of its name this edit holds the final year; the final week is in the combo beside
    // it.
    b.add(VCL_M(edtShipSemanaFinal), tabCondicao).field(o, u"SHIP_ANO_FINAL"_s).at(cd, 4, 1);
    b.add(VCL_M(cmbShipSemanaFinal), tabCondicao).field(o, u"SHIP_SEMANA_FINAL"_s).at(cd, 4, 2)
        .list(lista_->dsSemanas, u"NUMERO_SEMANA"_s, u"SEMANA"_s);
    b.add(VCL_M(rgPrePagamento), tabCondicao).caption(u"Pré-Pagamento"_s)
        .field(o, u"PRE_PAGAMENTO"_s).items({u"Produção"_s, u"Faturamento"_s})
        .at(cd, 5, 0, 1, 3)
        .values({u"P"_s, u"F"_s}).columns(2);
    rot(tabCondicao, cd, u"Shiping Marks"_s, 6, 0);
    b.add(VCL_M(DBEdit9), tabCondicao).field(o, u"SHIPPING_MARKS"_s).at(cd, 6, 1, 1, 4)
        .maxLength(500);
    rot(tabCondicao, cd, u"Brand"_s, 7, 0);
    // Display only: read-only, grey and without focus, so the Tab key and the mouse pass over it.
    b.add(VCL_M(txtBrand), tabCondicao).field(o, u"NOME_FANTASIA"_s).at(cd, 7, 1, 1, 4)
        .with([](vcl::DBEdit* e) {
            e->SetReadOnly(true);
            e->SetColor(kClBtnFace);
            e->setFocusPolicy(Qt::NoFocus);
        });
    // Describes a caption and its edit for the four short texts below, which share the same limit
    // of 100 characters.
    struct Texto {
        vcl::DBEdit*& edit;
        const char* nome;
        const char* rotulo;
        const char* campo;
        int linha, coluna;
    };
    // The loop variable is const, yet its edit member is a reference, so assigning through it
    // still sets the form's pointer. Each caption sits at the given column and its edit one to the
    // right: Temperature has its caption at row 8, column 2 and its edit in column 3.
    for (const Texto& t : {Texto{edtValidity, "edtValidity", "Validity", "VALIDITY", 8, 0},
                           Texto{edtTemperature, "edtTemperature", "Temperature", "TEMPERATURE", 8, 2},
                           Texto{edtPacking, "edtPacking", "Packing", "PACKING", 9, 0},
                           Texto{edtInsurance, "edtInsurance", "Insurance", "INSURANCE", 9, 2}}) {
        rot(tabCondicao, cd, QString::fromLatin1(t.rotulo), t.linha, t.coluna);
        t.edit = new vcl::DBEdit(tabCondicao, QString::fromLatin1(t.nome), this);
        t.edit->SetDataSource(&o);
        t.edit->SetDataField(QString::fromLatin1(t.campo));
        t.edit->SetMaxLength(100);
        cd->addWidget(t.edit, t.linha, t.coluna + 1);
    }
    rot(tabCondicao, cd, u"Observação"_s, 10, 0);
    b.add(VCL_M(edtObservacaoCondicao), tabCondicao).field(o, u"OBSERVACAO_CONDICAO"_s).at(cd, 10, 1, 1, 4)
        .maxLength(500);
    // Row 11 holds nothing and takes the spare height, which keeps the rows above together at the
    // top.
    cd->setRowStretch(11, 1);

    // ---- Dados Bancários
    auto* db_ = new QGridLayout(tabDadosBancarios);
    rot(tabDadosBancarios, db_, u"Banco Beneficiário"_s, 0, 0);
    b.add(VCL_M(DBEdit16), tabDadosBancarios).field(o, u"CODIGO_BANCO"_s).at(db_, 0, 1).onExit(&T::DBEdit16Exit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_banco), tabDadosBancarios).caption(u"..."_s).hint(u"Pesquisa (F3)"_s)
        .at(db_, 0, 2).onClick(&T::b_bancoClick);
    // The bank's name goes in column 4 because column 3 is taken by the button that fetches the
    // bank's note.
    b.add(VCL_M(txtBanco), tabDadosBancarios).field(o, u"NOME_BANCO"_s).at(db_, 0, 4);
    b.add(VCL_M(SpeedButton13), tabDadosBancarios).caption(u"..."_s).hint(u"Pesquisa Observação"_s)
        .at(db_, 0, 3).onClick(&T::SpeedButton13Click);
    b.add(VCL_M(DBMemo6), tabDadosBancarios).field(o, u"BANCO_BRASIL"_s).at(db_, 1, 0, 1, 3)
        .maxLength(500);
    rot(tabDadosBancarios, db_, u"Banco do Cliente"_s, 2, 0);
    b.add(VCL_M(btnBancoCliente), tabDadosBancarios).caption(u"..."_s).at(db_, 2, 3)
        .onClick(&T::btnBancoClienteClick);
    b.add(VCL_M(DBMemo3), tabDadosBancarios).field(o, u"BANCO_EXTERIOR"_s).at(db_, 3, 0, 1, 3)
        .maxLength(500);
    rot(tabDadosBancarios, db_, u"Banco Co-responsável"_s, 4, 0);
    b.add(VCL_M(SpeedButton14), tabDadosBancarios).caption(u"..."_s).at(db_, 4, 3)
        .onClick(&T::SpeedButton14Click);
    b.add(VCL_M(DBMemo4), tabDadosBancarios).field(o, u"BANCO_CO_RESPONSAVEL"_s).at(db_, 5, 0, 1, 3)
        .maxLength(500);

    // ---- Exigências
    auto* ex = new QGridLayout(tabExigencias);
    // The field stores the texts 1 and 0 for the ticked and the cleared box.
    b.add(VCL_M(ckbPossuiExigencias), tabExigencias).caption(u"Possui Exigências"_s)
        .field(o, u"EXIGENCIA"_s).at(ex, 0, 0, 1, 2).checkedValues(u"1"_s, u"0"_s);
    rot(tabExigencias, ex, u"Requer Inspeção"_s, 1, 0);
    b.add(VCL_M(edtRequerInspecao), tabExigencias).field(o, u"REQUER_INSPECAO"_s).at(ex, 1, 1);
    rot(tabExigencias, ex, u"Inspetor"_s, 2, 0);
    b.add(VCL_M(edtInspetor), tabExigencias).field(o, u"INSPETOR"_s).at(ex, 2, 1);
    rot(tabExigencias, ex, u"Licença Importação"_s, 3, 0);
    b.add(VCL_M(edtLicencaImportacao), tabExigencias).field(o, u"LICENCA_IMPORTACAO"_s).at(ex, 3, 1);
    rot(tabExigencias, ex, u"Outras Instruções"_s, 4, 0);
    b.add(VCL_M(edtOutrasInstrucoes), tabExigencias).field(o, u"OUTRAS_INSTRUCOES"_s).at(ex, 4, 1);
    rot(tabExigencias, ex, u"Observação"_s, 5, 0);
    b.add(VCL_M(edtObservacaoExigencia), tabExigencias).field(o, u"OBSERVACAO_EXIGENCIA"_s).at(ex, 5, 1)
        .maxLength(500);
    b.add(VCL_M(btnObservacaoExigencia), tabExigencias).caption(u"..."_s).at(ex, 5, 2)
        .onClick(&T::btnObservacaoExigenciaClick);

    // This list copies the pointers, so it has to come after all these controls have been created.
    // The proforma's edit is absent because it has its own key handler, and the parties were
    // paired in their loop.
    for (auto [edit, botao] : std::initializer_list<std::pair<vcl::Control*, vcl::SpeedButton*>>{
             {DBEdit6, b_pais}, {DBEdit11, b_moeda}, {edtIdioma, btnIdioma}, {edtPortoDestino, btnPortoDestino},
             {dbedtDestinoAbate, btnDestinoAbate}, {DBEdit12, b_agente}, {DBEdit10, b_FormaPagamento},
             {DBEdit8, b_incoterms}, {DBEdit16, b_banco}})
        botaoDe_.emplace_back(edit, botao);
}

// Carries out a rule's result in a fixed order: values, message, cancel. Values are therefore
// already in the record when the user reads the message, and they stay there if the exit is then
// cancelled.
void TF_OrdemVendaExportacaoDetalhe::AplicaSaida(const Saida& s, vcl::Control* foco)
{
    db::DataSet& o = Ordem();
    const bool editando = o.State() == db::DataSetState::Edit || o.State() == db::DataSetState::Insert;
    // Outside edit and insert the values are dropped, though message and cancel still apply. A
    // column that the order's query does not have is skipped.
    if (editando)
        for (const auto& [campo, valor] : s.valores)
            if (db::Field* f = o.FindField(campo)) f->setValue(valor);
    if (!s.mensagem.isEmpty())
        application()->MessageDlg(s.mensagem, s.erro ? vcl::mtError : vcl::mtWarning, vcl::mbOK);
    if (s.cancela) {
        // Focus moves first because Abort leaves by exception. With no control given, or one that
        // cannot take focus, the exit is still aborted but the focus is not moved.
        if (foco && foco->CanFocus()) foco->SetFocus();
        // The exception also stops the calling exit method, so whatever it does after AplicaSaida
        // runs only when the result did not cancel.
        rtl::Abort();
    }
}

void TF_OrdemVendaExportacaoDetalhe::TabDadosShow(vcl::Component*)
{
    // The tab can be shown before the order is open, and the lines below read its fields.
    if (!MainTable || !MainTable->Active()) return;
    // Closing first makes Open run the query again, so the export types are fresh each time the
    // tab is shown.
    Q_TipoExportacao.Close();
    Q_TipoExportacao.Open();
    // The commission can be edited only while the order has no invoice: a count of 0 gives true,
    // and 1 or more locks the fields.
    ConfiguraCamposComissao(QuantidadeInvoices(Base(), Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat()) < 1);
    PageControl2->SetActivePage(tabNegociacao);
}

// Locks or frees the whole commission group. The edits and the memo become read-only, so their
// text can still be read and copied, while the radio group and the agent's button are disabled.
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
    // The radio group's Enabled state serves as the record of the lock set by
    // ConfiguraCamposComissao, so no separate flag is kept. The message only explains the lock and
    // does not stop the focus from entering.
    if (!DevudeDBRadioGroup2->Enabled()) application()->MessageBox(kMensagemComissao, QString());
}

// Locks the currency by disabling the edit, whereas bloqueiaCamposProforma makes the same edit
// read-only. The two are separate properties, so neither method lifts the other's lock on the
// edit.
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
    // The rule looks at both the payment term and the proforma, so this has to run again when
    // either changes; DBEdit10Exit does so for the payment term.
    rgPrePagamento->SetEnabled(PrePagamentoHabilitado(Base(), o.FieldByName(u"CODIGO_FORMA_PAGAMENTO"_s).AsString(),
                                                       o.FieldByName(u"ID_PROFORMA"_s).Value()));
}

// Brings the locks in line with the order's proforma id, in both directions: it also frees the
// fields once the id is gone. It reads the id from the record, so the id must be written or
// cleared before the call.
void TF_OrdemVendaExportacaoDetalhe::bloqueiaCamposProforma()
{
    db::DataSet& o = Ordem();
    const rtl::Variant proforma = o.FieldByName(u"ID_PROFORMA"_s).Value();
    // Null and 0 both mean no proforma. An id of 0 leaves the fields open, and 15 locks them.
    const bool travado = !proforma.isNullOrEmpty() && proforma.toDouble() != 0;
    for (vcl::DBEdit* e : {DBEdit11, DBEdit6, edtPortoDestino, DBEdit10, DBEdit8}) {
        e->SetReadOnly(travado);
        e->SetColor(travado ? kClBtnFace : kClWindow);
    }
    // The currency stays locked while a released container locks it.
    const bool moedaTravada = MoedaTravada(Base(), o.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat());
    b_moeda->SetEnabled(!travado && !moedaTravada);
    for (vcl::SpeedButton* b : {b_incoterms, b_pais, b_FormaPagamento, btnPortoDestino}) b->SetEnabled(!travado);
    // The importer is locked only if the order already has one. With a linked proforma but an
    // empty CODIGO_CLIENTE it stays open, so the user can still fill it in.
    const bool importador = travado && !o.FieldByName(u"CODIGO_CLIENTE"_s).Value().isNullOrEmpty();
    b_cliente->SetEnabled(!importador);
    SpeedButton9->SetEnabled(!importador);
    DBEdit4->SetReadOnly(importador);
    DBEdit4->SetColor(importador ? kClBtnFace : kClWindow);
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit4Exit(vcl::Component*)
{
    db::DataSet& o = Ordem();
    // This comes first because it may cancel, and then no default buyer is looked for.
    AplicaSaida(SaidaParte(Base(), Parte::Importador, o.FieldByName(u"CODIGO_CLIENTE"_s).Value()), DBEdit4);
    // The client code is read from the order again, so this sees what the first result may have
    // written. The present buyer goes along so that the rule can take it into account, and no
    // control is named for the focus.
    AplicaSaida(CompradorPadrao(Base(), o.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger(),
                                o.FieldByName(u"CODIGO_CLIENTE"_s).Value(),
                                o.FieldByName(u"CODIGO_COMPRADOR"_s).Value()));
}

// Same pattern as the notified party, forwarding agent and buyer exits below: Parte tells the
// shared rule which party's code it is given, and the edit is named so that a cancel can return to
// it.
void TF_OrdemVendaExportacaoDetalhe::DBEdit5Exit(vcl::Component*)
{
    AplicaSaida(SaidaParte(Base(), Parte::Consignatario, Ordem().FieldByName(u"CODIGO_CONSIGNATARIO"_s).Value()),
                DBEdit5);
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit15Exit(vcl::Component*)
{
    AplicaSaida(SaidaParte(Base(), Parte::Notificado, Ordem().FieldByName(u"CODIGO_NOTIFICADO"_s).Value()),
                DBEdit15);
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit14Exit(vcl::Component*)
{
    AplicaSaida(SaidaParte(Base(), Parte::Despachante, Ordem().FieldByName(u"CODIGO_DESPACHANTE"_s).Value()),
                DBEdit14);
}

void TF_OrdemVendaExportacaoDetalhe::dbeCompradorExit(vcl::Component*)
{
    AplicaSaida(SaidaParte(Base(), Parte::Comprador, Ordem().FieldByName(u"CODIGO_COMPRADOR"_s).Value()),
                dbeComprador);
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit12Exit(vcl::Component*)
{
    db::DataSet& o = Ordem();
    const rtl::Variant agente = o.FieldByName(u"CODIGO_AGENTE"_s).Value();
    const Saida s = SaidaParte(Base(), Parte::Agente, agente);
    // The name is taken from the rule's result and not from the order, which still holds the
    // previous agent's name until AplicaSaida runs. A result without a name, or commission type S,
    // skips the query on the agent's commission type.
    if (!s.valor(u"RAZAO_SOCIAL_AGENTE"_s).isNullOrEmpty() &&
        o.FieldByName(u"TIPO_COMISSAO"_s).AsString() != QLatin1String("S") &&
        !AgentePossuiTipoComissao(Base(), agente.toDouble()))
        application()->MessageBox(u"Agente não possui \"Tipo de Comissão\" informada no seu cadastro.\r"
                                                 "Somente agentes com Tipo de Comissão serão aceitos!"_s,
                                  u".:: Advertência ::."_s, vcl::MB_ICONWARNING);
    AplicaSaida(s, DBEdit12);
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit6Exit(vcl::Component*)
{
    const Saida s = SaidaPais(Base(), Ordem().FieldByName(u"CODIGO_PAIS"_s).Value(),
                              Ordem().FieldByName(u"ID_DESTINO_ABATE"_s).Value());
    // The result is written before the market is handled, because dbedtDestinoAbateExit reads
    // country and market from the order.
    AplicaSaida(s);
    // The country decides whether the market can be chosen by hand, so the edit, its colour and
    // its button change together. The disabled button also turns F3 off for that field.
    dbedtDestinoAbate->SetReadOnly(s.mercadoTravado);
    dbedtDestinoAbate->SetColor(s.mercadoTravado ? kClBtnFace : kClWindow);
    btnDestinoAbate->SetEnabled(!s.mercadoTravado);
    // Leaving the country does not trigger the market's own exit, yet the market depends on the
    // country, so it is checked again here.
    dbedtDestinoAbateExit(this);
}

// Checks the market against the country, so both are read from the order. It runs when the market
// edit is left, after a market lookup and at the end of DBEdit6Exit.
void TF_OrdemVendaExportacaoDetalhe::dbedtDestinoAbateExit(vcl::Component*)
{
    db::DataSet& o = Ordem();
    const Saida s = SaidaMercado(Base(), o.FieldByName(u"CODIGO_PAIS"_s).Value(),
                                 o.FieldByName(u"ID_DESTINO_ABATE"_s).Value());
    if (s.mensagem == QLatin1String("Informe o País")) {
        AplicaSaida(s, DBEdit6);
        return;
    }
    AplicaSaida(s);
    // The field is looked up after AplicaSaida, so it reflects the new market. If the column does
    // not exist the tab is hidden, as it is for any value other than 1.
    const db::Field* exige = o.FindField(u"EXIGE_CONTROLE_CONTRA_MARCA"_s);
    tbContraMarca->SetTabVisible(exige && exige->AsInteger() == 1);
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit11Exit(vcl::Component*)
{
    AplicaSaida(SaidaMoeda(Base(), Ordem().FieldByName(u"CODIGO_MOEDA"_s).Value()));
    // Placed after AplicaSaida so that the titles are refreshed with the new currency already in
    // the order, and not at all if the exit was cancelled.
    TituloColunasValor();
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit8Exit(vcl::Component*)
{
    AplicaSaida(SaidaIncoterms(Base(), Ordem().FieldByName(u"CODIGO_INCOTERMS"_s).Value()));
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit10Exit(vcl::Component*)
{
    db::DataSet& o = Ordem();
    AplicaSaida(SaidaFormaPagamento(Base(), o.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger(),
                                    o.FieldByName(u"CODIGO_FORMA_PAGAMENTO"_s).Value()));
    // Titles and the pre-payment switch both follow the payment term, so they wait until its
    // result is in the order.
    TituloColunasValor();
    habilitaPrePagamento();
}

void TF_OrdemVendaExportacaoDetalhe::DBEdit16Exit(vcl::Component*)
{
    AplicaSaida(SaidaBanco(Base(), Ordem().FieldByName(u"CODIGO_BANCO"_s).Value()));
}

void TF_OrdemVendaExportacaoDetalhe::edtIdiomaExit(vcl::Component*)
{
    AplicaSaida(SaidaIdioma(Base(), Ordem().FieldByName(u"ID_IDIOMA"_s).Value()), edtIdioma);
}

void TF_OrdemVendaExportacaoDetalhe::edtPortoDestinoExit(vcl::Component*)
{
    db::DataSet& o = Ordem();
    // A port is checked together with the country, so the country has to be stored first;
    // aplicaProforma runs the two exits in that order for this reason.
    AplicaSaida(SaidaPorto(Base(), o.FieldByName(u"CODIGO_PAIS"_s).Value(),
                           o.FieldByName(u"PORTO_DESTINO"_s).Value()),
                edtPortoDestino);
}

namespace {
// The lookup's choice into the order's column, then the edit's own exit.
rtl::Variant pesquisa(const QString& sql)
{
    // Only opens the search and returns the choice. Storing it and running the exit is left to the
    // caller, which treats an empty value as nothing chosen.
    return fw::F_PesquisaGlobal5->Open(sql, 1, 2, 3, fw::pgWordSearch, QString());
}
}  // namespace

void TF_OrdemVendaExportacaoDetalhe::b_paisClick(vcl::Component* Sender)
{
    const rtl::Variant v = pesquisa(Sql(u"PesquisaPais"_s).texto());
    // Nothing chosen: the order keeps its country and no check is run. The other lookups of this
    // tab return in the same way.
    if (v.isNullOrEmpty()) return;
    Ordem().FieldByName(u"CODIGO_PAIS"_s).setValue(v);
    // Setting the field from code does not fire the edit's exit event, so the check is called
    // directly, after the code is stored.
    DBEdit6Exit(Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_moedaClick(vcl::Component* Sender)
{
    const rtl::Variant v = pesquisa(Sql(u"PesquisaMoeda"_s).texto());
    if (v.isNullOrEmpty()) return;
    Ordem().FieldByName(u"CODIGO_MOEDA"_s).setValue(v);
    DBEdit11Exit(Sender);
}

void TF_OrdemVendaExportacaoDetalhe::btnIdiomaClick(vcl::Component* Sender)
{
    const rtl::Variant v = pesquisa(Sql(u"PesquisaIdioma"_s).texto());
    if (v.isNullOrEmpty()) return;
    Ordem().FieldByName(u"ID_IDIOMA"_s).setValue(v);
    edtIdiomaExit(Sender);
}

void TF_OrdemVendaExportacaoDetalhe::btnPortoDestinoClick(vcl::Component* Sender)
{
    db::DataSet& o = Ordem();
    const rtl::Variant pais = o.FieldByName(u"CODIGO_PAIS"_s).Value();
    // A country of 0 counts as missing, just like null. Stopping here keeps the search from
    // opening without a country to filter by.
    if (pais.isNullOrEmpty() || pais.toDouble() == 0) {
        application()->MessageDlg(u"Informe o País de Origem!"_s, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    // The lookup takes a statement text: the country goes in as the number the
    // field holds (a numeric field cannot carry text into it).
    QString sql = Sql(u"PesquisaPorto"_s).texto();
    // Going through qint64 writes plain digits. Formatting the double directly would turn 1234567
    // into 1.23457e+06, which is not the same number.
    sql.replace(u":codigo_pais"_s, QString::number(qint64(pais.toDouble())));
    const rtl::Variant v = pesquisa(sql);
    if (v.isNullOrEmpty()) return;
    o.FieldByName(u"PORTO_DESTINO"_s).setValue(v);
    edtPortoDestinoExit(Sender);
}

namespace {
rtl::Variant pesquisaTexto(const QString& sql)
{
    // Differs from pesquisa only in the third argument, 1 instead of 2. The callers use the result
    // as a key to a longer text or as the text itself, not as a code with an exit check.
    return fw::F_PesquisaGlobal5->Open(sql, 1, 1, 3, fw::pgWordSearch, QString());
}
}  // namespace

void TF_OrdemVendaExportacaoDetalhe::SpeedButton9Click(vcl::Component*)
{
    // The group must be chosen before ShowModal, which returns only when the form is closed. The
    // numbers do not run parallel: this button shows GroupBox2, SpeedButton10 shows GroupBox1 and
    // SpeedButton11 shows GroupBox3.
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
    const rtl::Variant banco = o.FieldByName(u"CODIGO_BANCO"_s).Value();
    // The search is limited to one bank, so a missing bank ends the click before anything is
    // opened.
    if (banco.isNullOrEmpty()) {
        application()->MessageBox(u"Informe o Banco."_s, u".:: Advertência ::."_s, vcl::MB_ICONWARNING);
        rtl::Abort();
    }
    // The lookup takes a statement text: the bank goes in as the number its numeric field holds.
    QString sql = Sql(u"PesquisaObsBanco"_s).texto();
    sql.replace(u":codigo_banco"_s, QString::number(qint64(banco.toDouble())));
    const rtl::Variant chave = pesquisaTexto(sql);
    if (chave.isNullOrEmpty()) return;
    // The search returns a key, and the text belonging to it is fetched and replaces whatever the
    // memo held. The order thus stores a copy that can then be edited by hand.
    o.FieldByName(u"BANCO_BRASIL"_s).setValue(TextoPorChave(Base(), u"ObsBanco"_s, chave));
}

void TF_OrdemVendaExportacaoDetalhe::btnBancoClienteClick(vcl::Component*)
{
    // Unlike SpeedButton13Click, this search puts no bank into the statement, so it needs no bank
    // in the order. The text is fetched by key from the same source.
    const rtl::Variant chave = pesquisaTexto(Sql(u"PesquisaObsBancoTodos"_s).texto());
    if (chave.isNullOrEmpty()) return;
    Ordem().FieldByName(u"BANCO_EXTERIOR"_s).setValue(TextoPorChave(Base(), u"ObsBanco"_s, chave));
}

void TF_OrdemVendaExportacaoDetalhe::SpeedButton14Click(vcl::Component*)
{
    const rtl::Variant texto = pesquisaTexto(Sql(u"PesquisaBancoExterior"_s).texto());
    if (texto.isNullOrEmpty()) return;
    // Here the chosen value is itself the text, so it is stored as it is, without the step through
    // TextoPorChave.
    Ordem().FieldByName(u"BANCO_CO_RESPONSAVEL"_s).setValue(texto);
}

void TF_OrdemVendaExportacaoDetalhe::btnObservacaoExigenciaClick(vcl::Component*)
{
    const rtl::Variant chave = pesquisaTexto(Sql(u"PesquisaExigencia"_s).texto());
    if (chave.isNullOrEmpty()) return;
    // The fetched text replaces the field's content and is not appended, so notes typed earlier
    // are overwritten.
    Ordem().FieldByName(u"OBSERVACAO_EXIGENCIA"_s).setValue(TextoPorChave(Base(), u"Exigencia"_s, chave));
}

// The common path of the code lookups: search, store the choice in the given column, then run the
// matching exit. The column and the exit must belong together, because the exit reads its own
// fixed column and is not told which one was written.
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
    PesquisaCodigo(Sql(u"PesquisaCliente"_s).texto(), u"CODIGO_CLIENTE"_s, &TF_OrdemVendaExportacaoDetalhe::DBEdit4Exit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_consignatarioClick(vcl::Component* Sender)
{
    // Importer, consignee and notified party are picked from the same client search; only the
    // target column and the exit differ.
    PesquisaCodigo(Sql(u"PesquisaCliente"_s).texto(), u"CODIGO_CONSIGNATARIO"_s, &TF_OrdemVendaExportacaoDetalhe::DBEdit5Exit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_notificadoClick(vcl::Component* Sender)
{
    PesquisaCodigo(Sql(u"PesquisaCliente"_s).texto(), u"CODIGO_NOTIFICADO"_s, &TF_OrdemVendaExportacaoDetalhe::DBEdit15Exit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_despachanteClick(vcl::Component* Sender)
{
    // The forwarding agent comes from the supplier search, unlike the three parties above.
    PesquisaCodigo(Sql(u"PesquisaFornecedor"_s).texto(), u"CODIGO_DESPACHANTE"_s, &TF_OrdemVendaExportacaoDetalhe::DBEdit14Exit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_CompradorClick(vcl::Component* Sender)
{
    PesquisaCodigo(Sql(u"PesquisaEntidade"_s).texto(), u"CODIGO_COMPRADOR"_s, &TF_OrdemVendaExportacaoDetalhe::dbeCompradorExit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_agenteClick(vcl::Component* Sender)
{
    PesquisaCodigo(Sql(u"PesquisaRepresentante"_s).texto(), u"CODIGO_AGENTE"_s, &TF_OrdemVendaExportacaoDetalhe::DBEdit12Exit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_incotermsClick(vcl::Component* Sender)
{
    PesquisaCodigo(Sql(u"PesquisaIncoterms"_s).texto(), u"CODIGO_INCOTERMS"_s, &TF_OrdemVendaExportacaoDetalhe::DBEdit8Exit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_bancoClick(vcl::Component* Sender)
{
    PesquisaCodigo(Sql(u"PesquisaBanco"_s).texto(), u"CODIGO_BANCO"_s, &TF_OrdemVendaExportacaoDetalhe::DBEdit16Exit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::b_FormaPagamentoClick(vcl::Component* Sender)
{
    // The lookup takes a statement text: the company goes in as the number its numeric field holds.
    QString sql = Sql(u"PesquisaFormaPagamento"_s).texto();
    // The company is put into the text before PesquisaCodigo is called, because that method runs
    // the statement exactly as it receives it.
    sql.replace(u":codigo_empresa"_s,
                QString::number(qint64(Ordem().FieldByName(u"CODIGO_EMPRESA"_s).AsFloat())));
    PesquisaCodigo(sql, u"CODIGO_FORMA_PAGAMENTO"_s, &TF_OrdemVendaExportacaoDetalhe::DBEdit10Exit, Sender);
}

void TF_OrdemVendaExportacaoDetalhe::btnDestinoAbateClick(vcl::Component* Sender)
{
    const rtl::Variant pais = Ordem().FieldByName(u"CODIGO_PAIS"_s).Value();
    // The same test as for the port, with 0 counting as no country, but shown as a warning. Abort
    // ends the click before the search is built.
    if (pais.isNullOrEmpty() || pais.toDouble() == 0) {
        application()->MessageDlg(u"Informe um País"_s, vcl::mtWarning, vcl::mbOK);
        rtl::Abort();
    }
    QString sql = Sql(u"PesquisaDestinoAbate"_s).texto();
    sql.replace(u":codigo_pais"_s, QString::number(qint64(pais.toDouble())));
    // The exit does more than check the chosen market: it also shows or hides the tbContraMarca
    // tab to suit it.
    PesquisaCodigo(sql, u"ID_DESTINO_ABATE"_s, &TF_OrdemVendaExportacaoDetalhe::dbedtDestinoAbateExit, Sender);
}

// One key handler serves every edit registered in botaoDe_; it finds the button by comparing the
// sender's pointer. A new code field needs both this handler and a pair in that list, or F3 does
// nothing there.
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
