// The "Geral" and "Comissão" tabs: the invoice's own fields, the transport
// mode that names them, and the lookups of carrier, ports, billing company,
// forwarder and agent.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoice.h"
#include "trade/exportorder/EdicaoJanela.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "vcl/Application.h"

#include <QGridLayout>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

// The description of a code, empty when the code is empty or not found.
rtl::Variant descricao(const QString& tabela, const QString& coluna, const QString& chave, const QString& condicao,
                       const rtl::Variant& codigo)
{
    // An empty code never reaches the database. The null returned here is written to the name
    // field by callers such as DBEdit10Exit, so clearing a code clears its name too.
    if (codigo.isNullOrEmpty()) return rtl::Variant::null();
    return fw::BuscaValorCampo(tabela, coluna, chave, condicao, codigo);
}

}  // namespace

// Fills the "Geral" page from top to bottom in a six-column grid, with captions in columns 0, 2
// and 4 and their fields in 1, 3 and 5. The constructor must have created TabSheet1 before this
// runs, because the grid and every control are built on it. The row counter linha is shared by the
// whole method, so a new row inserted anywhere moves all the later ones down.
void TF_OrdemVendaExportacaoDetalheInvoice::MontaGeral(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheInvoice;
    // The data source belongs to the detail window that opened this one. What is typed here goes
    // into that window's invoice record, not into a copy.
    db::DataSource& i = detalhe_->DS_Invoice;
    auto* g = new QGridLayout(TabSheet1);
    int linha = 0;
    // The label is returned so that the captions that depend on the transport mode can be kept in
    // members and changed later by atualiza_labels.
    auto rotulo = [&](const QString& texto, int l, int c) {
        auto* r = new vcl::Label(TabSheet1, QString(), texto, this);
        g->addWidget(r, l, c);
        return r;
    };
    // Builds one lookup row: code field, "..." button and the name of the code. The control
    // parameters are references to the member pointers, so the form's members are filled by this
    // call. The exit handler fills the name, and the click handler opens the search.
    auto codigo = [&](vcl::DBEdit*& edit, const char* nomeEdit, const char* campo, vcl::SpeedButton*& botao,
                      const char* nomeBotao, vcl::DBText*& texto, const char* nomeTexto, const char* campoTexto,
                      void (T::*saida)(vcl::Component*), void (T::*clique)(vcl::Component*), int l) {
        b.add(vcl::member(edit, QString::fromLatin1(nomeEdit)), TabSheet1).field(i, QString::fromLatin1(campo)).at(g, l, 1)
            .onExit(saida).onKeyDown(&T::CodigoKeyDown);
        b.add(vcl::member(botao, QString::fromLatin1(nomeBotao)), TabSheet1).caption(u"..."_s).hint(u"Pesquisa (F3)"_s)
            .at(g, l, 2).onClick(clique);
        b.add(vcl::member(texto, QString::fromLatin1(nomeTexto)), TabSheet1).field(i, QString::fromLatin1(campoTexto))
            .at(g, l, 3, 1, 3);
        // The pair copies both pointers, so it can only be recorded after the two controls exist.
        // CodigoKeyDown searches this list to find which button F3 stands for.
        botaoDe_.emplace_back(edit, botao);
    };
    rotulo(u"Invoice"_s, linha, 0);
    b.add(VCL_M(DBEdit3), TabSheet1).field(i, u"NUMERO_INVOICE"_s).at(g, linha, 1);
    rotulo(u"No. Reserva"_s, linha, 2);
    b.add(VCL_M(DBEdit1), TabSheet1).field(i, u"NUMERO_RESERVA"_s).at(g, linha, 3);
    rotulo(u"Situação Invoice"_s, linha, 4);
    b.add(VCL_M(txtSituacao), TabSheet1).field(i, u"DESCRICAO_SITUACAO"_s).at(g, linha, 5);
    ++linha;
    // The items and values lists run in parallel: position 0 is "M", 1 is "A" and 2 is "R".
    // cxDBRadioGroup1Click maps the positions to the same letters by itself, so a change of order
    // has to be made in both places.
    b.add(VCL_M(cxDBRadioGroup1), TabSheet1).caption(u"Modo de Transporte"_s).field(i, u"MODO_TRANSPORTE"_s)
        .items({u"Marítimo"_s, u"Aéreo"_s, u"Rodoviário"_s}).at(g, linha, 0, 1, 6)
        .values({u"M"_s, u"A"_s, u"R"_s}).columns(3)
        .onClick(&T::cxDBRadioGroup1Click);
    ++linha;
    // The captions given here are those of the maritime mode. They are kept in members because
    // atualiza_labels replaces them when the invoice travels by air or road.
    lblCompanhia = rotulo(u"Companhia Marítima"_s, linha, 0);
    // The label above uses linha as it stands, and linha++ hands the same row to the lookup before
    // moving on. Here both land on row 2, and linha is 3 for the origin port.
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
    // Only a starting caption: FormShow adds the order's currency symbol to it.
    lblValorVenda = rotulo(u"Valor"_s, linha, 2);
    b.add(VCL_M(txtValorVenda), TabSheet1).field(i, u"VALOR_MOEDA_VENDA"_s).at(g, linha, 3);
    ++linha;
    // The totals of the invoice against its exchange contracts.
    auto* totais = new QHBoxLayout;
    // The totals get a horizontal layout of their own across all six columns, so their widths do
    // not disturb the column grid above and below.
    g->addLayout(totais, linha++, 0, 1, 6);
    // Each tuple carries the address of a label member, so the loop can create the label and store
    // it in the right place. These labels are not bound to a field: they show "0,00" until code
    // sets another caption.
    for (auto [membro, nome, texto] : {std::tuple{&lbAdiantamento, "lbAdiantamento", "Adiantamento"},
                                       std::tuple{&lbValorLiquido, "lbValorLiquido", "Valor Líquido"},
                                       std::tuple{&lbComissao, "lbComissao", "Comissão"},
                                       std::tuple{&lbValorTotal, "lbValorTotal", "Valor Total"},
                                       std::tuple{&lbSaldoAplicar, "lbSaldoAplicar", "Saldo a Aplicar"}}) {
        totais->addWidget(new vcl::Label(TabSheet1, QString(), QString::fromUtf8(texto), this));
        *membro = new vcl::Label(TabSheet1, QString::fromLatin1(nome), u"0,00"_s, this);
        // The value labels have stretch 1 and their captions have none, so spare width goes to the
        // figures.
        totais->addWidget(*membro, 1);
    }
    rotulo(u"Observações"_s, linha, 0);
    b.add(VCL_M(DBMemoObservacao), TabSheet1).field(i, u"OBSERVACAO"_s).at(g, linha++, 1, 1, 5);

    // The query receives only its text here. FormShow sets its id_ordem_venda parameter and opens
    // it, so the order box stays empty until the window is shown.
    b.query(VCL_M(Q_OrdemVenda)).sql(Sql(u"Q_OrdemVenda"_s).linhas);
    b.source(VCL_M(DS_OrdemVenda), Q_OrdemVenda);
    // This box takes columns 0 to 2 and the export declaration box takes columns 3 to 5 of the
    // same row, which is why linha is not advanced between them.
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
        // The row counter moves here, after caption and value have both used it. Advancing it at
        // the caption would put each value one row lower.
        go->addWidget(*membro, lo++, 1);
    }

    // The declaration kinds are held in a dataset filled by the program, not read by a query. The
    // field definitions must come before CreateDataSet, which builds the dataset from them, and
    // only then can rows be appended.
    Q_TipoExportacao.FieldDefs().Add(u"Código"_s, db::FieldType::Integer);
    Q_TipoExportacao.FieldDefs().Add(u"Descrição"_s, db::FieldType::String, 60);
    Q_TipoExportacao.CreateDataSet();
    // The code of a kind is its position in the list: 0, 1 and 2. The combo stores that code in
    // TIPO_DECLARACAO_EXP, so a new kind belongs at the end. Inserted earlier, it would shift the
    // codes and change the meaning of invoices already saved.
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
    // The invoice field holds "Código", while the user sees the matching "Descrição". A stored 2
    // therefore appears as "Declaração Única de Exportação".
    b.add(VCL_M(cmbTipoExportacao), gbDeclaracao).field(i, u"TIPO_DECLARACAO_EXP"_s).at(gd, 0, 1, 1, 3)
        .list(DS_TipoExportacao, u"Código"_s, u"Descrição"_s);
    gd->addWidget(new vcl::Label(gbDeclaracao, QString(), u"Número DE"_s, this), 1, 0);
    b.add(VCL_M(edtNumeroDE), gbDeclaracao).field(i, u"NUMERO_DECLARACAO_EXP"_s).at(gd, 1, 1);
    gd->addWidget(new vcl::Label(gbDeclaracao, QString(), u"Data DE"_s, this), 1, 2);
    b.add(VCL_M(edtDataDE), gbDeclaracao).field(i, u"DATA_DECLARACAO_EXP"_s).at(gd, 1, 3);
    gd->addWidget(new vcl::Label(gbDeclaracao, QString(), u"Data Averbação"_s, this), 2, 0);
    b.add(VCL_M(edtDataAverbacao), gbDeclaracao).field(i, u"DATA_AVERBACAO_SD"_s).at(gd, 2, 1);
    gd->addWidget(new vcl::Label(gbDeclaracao, QString(), u"Número RUC"_s, this), 2, 2);
    b.add(VCL_M(edtNumeroRUC), gbDeclaracao).field(i, u"NUMERO_RUC"_s).at(gd, 2, 3);
}

// Fills the "Comissão" page on the same invoice data source as the "Geral" page, so both tabs edit
// one record and are saved together. The agent row follows the same pattern as the lookups there:
// code, button, name, and a pair in botaoDe_.
void TF_OrdemVendaExportacaoDetalheInvoice::MontaComissao(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheInvoice;
    db::DataSource& i = detalhe_->DS_Invoice;
    auto* g = new QGridLayout(TabSheet2);
    g->addWidget(new vcl::Label(TabSheet2, QString(), u"Percentual"_s, this), 0, 0);
    b.add(VCL_M(DBEditPercentInvoice), TabSheet2).field(i, u"PERCENTUAL_COMISSAO"_s).at(g, 0, 1);
    // The items and values run in parallel, so "Sem Comissão" at position 2 stores "S".
    // RadioGroupTipoComissaoPropertiesChange tests for that position, so moving the item means
    // changing the test as well.
    b.add(VCL_M(RadioGroupTipoComissao), TabSheet2).caption(u"Tipo"_s).field(i, u"TIPO_COMISSAO"_s)
        .items({u"Conta Gráfica"_s, u"Remeter"_s, u"Sem Comissão"_s, u"Pago em Território Nacional"_s,
                u"Deduzido da Fatura"_s})
        .at(g, 1, 0, 1, 4)
        .values({u"G"_s, u"R"_s, u"S"_s, u"P"_s, u"D"_s}).columns(2)
        .onClick(&T::RadioGroupTipoComissaoPropertiesChange);
    g->addWidget(new vcl::Label(TabSheet2, QString(), u"Dados Bancários"_s, this), 2, 0);
    b.add(VCL_M(DBMemoDadosBancInvoirce), TabSheet2).field(i, u"DADOS_BANCO_COMISSAO"_s).at(g, 2, 1, 1, 3);
    g->addWidget(new vcl::Label(TabSheet2, QString(), u"Comag"_s, this), 3, 0);
    b.add(VCL_M(DBEdit13), TabSheet2).field(i, u"CODIGO_AGENTE"_s).at(g, 3, 1).onExit(&T::DBEdit13Exit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_agente_comissao), TabSheet2).caption(u"..."_s).hint(u"Pesquisa (F3)"_s).at(g, 3, 2)
        .onClick(&T::b_agente_comissaoClick);
    b.add(VCL_M(txtAgente), TabSheet2).field(i, u"RAZAO_SOCIAL"_s).at(g, 3, 3);
    // Without this pair F3 would do nothing in the agent field, although the key handler is
    // attached to it.
    botaoDe_.emplace_back(DBEdit13, b_agente_comissao);
    // Row 4 holds nothing and takes the spare height, which keeps the rows above it together at
    // the top.
    g->setRowStretch(4, 1);
}

// Gives the mode letter that the carrier and port lookups filter by. An empty or unknown field
// counts as maritime: with no mode chosen yet, the carrier condition becomes tipo = 'M'. Callers
// join the result into SQL between quotes, so it has to remain one of these three fixed letters.
QString TF_OrdemVendaExportacaoDetalheInvoice::ModoAtual() const
{
    const QString m = Invoice().FieldByName(u"MODO_TRANSPORTE"_s).AsString();
    // Only a known mode letter goes into the lookups' text.
    return m == u"A"_s || m == u"R"_s ? m : u"M"_s;
}

// Carries the chosen mode into the record and then renames the fields that depend on it. Outside
// an edit or insert nothing is written, and only the captions are refreshed.
void TF_OrdemVendaExportacaoDetalheInvoice::cxDBRadioGroup1Click(vcl::Component*)
{
    db::DataSet& i = Invoice();
    if (editando(i)) {
        const int item = cxDBRadioGroup1->ItemIndex();
        const QString modo = item == 0 ? u"M"_s : item == 1 ? u"A"_s : u"R"_s;
        // The letter is assigned only when it differs, so choosing the mode the record already has
        // does not write the field again.
        if (i.FieldByName(u"MODO_TRANSPORTE"_s).AsString() != modo) i.FieldByName(u"MODO_TRANSPORTE"_s).setAsString(modo);
        // The description has a field of its own and must follow the letter, otherwise the record
        // would name one mode and hold another.
        i.FieldByName(u"DESC_MODO_TRANSPORTE"_s).setAsString(DescricaoModoTransporte(modo));
    }
    atualiza_labels();
}

// Renames the labels after the mode stored in the record, not after the radio group. That lets
// FormShow use it for an invoice just opened, before anyone has clicked.
void TF_OrdemVendaExportacaoDetalheInvoice::atualiza_labels()
{
    // A closed dataset gives an empty mode. It matches no branch below, so the captions stay as
    // they are.
    const QString modo = Invoice().Active() ? Invoice().FieldByName(u"MODO_TRANSPORTE"_s).AsString() : QString();
    struct Legendas {
        const char *companhia, *origem, *destino, *navio, *numero, *data;
        bool deadLine;
    };
    // The structure has no values until one of the branches fills it. The last branch has to
    // return, since going on would read pointers that were never set.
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
    // Road transport hides the cargo deadline. Label and field are switched together, and the
    // other two modes bring both back.
    lblDeadLineCarga->SetVisible(l.deadLine);
    edtDeadLineCarga->SetVisible(l.deadLine);
}

// The company code arrives as text, and toInt turns text that is not a number into 0. FormShow
// reads a result of 0 as "no default agent".
double TF_OrdemVendaExportacaoDetalheInvoice::BuscaAgentePadrao(const QString& Empresa)
{
    return AgentePadrao(detalhe_->Base(), Empresa.toInt());
}

// The common path of all the "..." buttons: search, store the chosen code in the invoice, then run
// the field's own exit handler. A code picked from the list thus gets its name, and any check, in
// the same way as a typed one.
void TF_OrdemVendaExportacaoDetalheInvoice::Pesquisa(const QString& sql, const QString& campo, vcl::Control* edit,
                                                     void (TF_OrdemVendaExportacaoDetalheInvoice::*saida)(vcl::Component*))
{
    if (edit->CanFocus()) edit->SetFocus();
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(sql, 1, 2, 3, fw::pgWordSearch, QString());
    // Leaving the search without a choice ends here, before the invoice is put into edit, so
    // looking alone changes nothing.
    if (v.isNullOrEmpty()) return;
    db::DataSet& i = Invoice();
    // An invoice already in edit or insert is left in that state. Otherwise Edit must come first,
    // because the exit handlers called below do nothing unless the record is being edited.
    if (!editando(i)) i.Edit();
    // Assigning the field from code is not the user leaving the control, so the exit handler is
    // called directly afterwards to fill in the name.
    i.FieldByName(campo).setValue(v);
    (this->*saida)(edit);
}

// Turns the answer of a check into a refusal. An empty message means the code is accepted and the
// caller carries on. Otherwise the user sees the message, returns to the field, and Abort raises
// the silent exception that stops whatever was under way.
void TF_OrdemVendaExportacaoDetalheInvoice::RecusaEntidade(const QString& mensagem, vcl::Control* edit)
{
    if (mensagem.isEmpty()) return;
    application()->MessageDlg(mensagem, vcl::mtError, vcl::mbOK);
    // In the VCL, focusing a control that is disabled or hidden raises an error, which would take
    // the place of the Abort below.
    if (edit->CanFocus()) edit->SetFocus();
    rtl::Abort();
}

// Names the carrier within the current transport mode. With mode "A", the condition tipo = 'A'
// keeps a maritime carrier's code from being given a name.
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
    // The record must be in edit or insert for the description to be assigned, and a port code
    // must be present to look up.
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

// There is no early return for an empty code here: descricao then gives null, and the company name
// is cleared along with the code. The condition is empty because billing companies do not depend
// on the transport mode.
void TF_OrdemVendaExportacaoDetalheInvoice::DBEdit10Exit(vcl::Component*)
{
    db::DataSet& i = Invoice();
    if (!editando(i)) return;
    i.FieldByName(u"DESC_EMPRESA_FATURAMENTO"_s)
        .setValue(descricao(u"zorpa_fis.empresa"_s, u"razao_social"_s, u"codigo_empresa"_s, QString(),
                            i.FieldByName(u"CODIGO_EMPRESA_FATURAMENTO"_s).Value()));
}

// Shared by the forwarder and agent fields: finds the name, stores it, then lets checa judge the
// code. checa returns the text of the refusal, or an empty string when it has no objection.
void TF_OrdemVendaExportacaoDetalheInvoice::SaidaEntidade(const QString& campoCodigo, const QString& tabela,
                                                           const QString& colunaCodigo, const QString& campoNome,
                                                           QString (*checa)(db::Database&, const rtl::Variant&),
                                                           vcl::Control* edit)
{
    db::DataSet& i = Invoice();
    if (!editando(i)) return;
    const rtl::Variant codigo = i.FieldByName(campoCodigo).Value();
    const rtl::Variant nome = descricao(tabela, u"razao_social"_s, colunaCodigo, QString(), codigo);
    // The name is stored before the check, so on a refusal the user returns to the field with the
    // rejected code and its name both showing.
    i.FieldByName(campoNome).setValue(nome);
    // Only a code that has a name is checked, so clearing the field never brings up a refusal.
    if (!nome.isNullOrEmpty()) RecusaEntidade(checa(detalhe_->Base(), codigo), edit);
}

void TF_OrdemVendaExportacaoDetalheInvoice::DBEdit14Exit(vcl::Component*)
{
    SaidaEntidade(u"CODIGO_DESPACHANTE"_s, u"zorpa_mat.fornecedor"_s, u"codigo_fornecedor"_s,
                  u"RAZAO_SOCIAL_DESPACHANTE"_s, &ChecaDespachante, DBEdit14);
}

// FormShow also calls this after proposing a default agent, so the proposal gets its name and
// passes the same check as a typed code.
void TF_OrdemVendaExportacaoDetalheInvoice::DBEdit13Exit(vcl::Component*)
{
    SaidaEntidade(u"CODIGO_AGENTE"_s, u"zorpa_fin.representante"_s, u"codigo_representante"_s, u"RAZAO_SOCIAL"_s,
                  &ChecaAgente, DBEdit13);
}

void TF_OrdemVendaExportacaoDetalheInvoice::SpeedButton1Click(vcl::Component*)
{
    // The stored query must end where a quoted letter can follow, since the mode is joined to its
    // end. For air transport the text closes with 'A'.
    Pesquisa(Sql(u"PesquisaCompanhia"_s).texto() + u"'"_s + ModoAtual() + u"'"_s, u"ID_COMPANHIA_TRANSPORTE"_s,
             DBEdit7, &TF_OrdemVendaExportacaoDetalheInvoice::DBEdit7Exit);
}

void TF_OrdemVendaExportacaoDetalheInvoice::SpeedButton2Click(vcl::Component*)
{
    // FormShow disables this button when the order works with a proforma and the origin port is
    // already filled. The test holds to that lock even if the handler is reached some other way.
    if (!SpeedButton2->Enabled()) return;
    Pesquisa(Sql(u"PesquisaPortoInvoice"_s).texto() + u"'"_s + ModoAtual() + u"'"_s, u"PORTO_ORIGEM"_s, DBEdit8,
             &TF_OrdemVendaExportacaoDetalheInvoice::DBEdit8Exit);
}

void TF_OrdemVendaExportacaoDetalheInvoice::SpeedButton3Click(vcl::Component*)
{
    if (!SpeedButton3->Enabled()) return;
    // Origin and destination use the same port query, and only the target field and exit handler
    // differ.
    Pesquisa(Sql(u"PesquisaPortoInvoice"_s).texto() + u"'"_s + ModoAtual() + u"'"_s, u"PORTO_DESTINO"_s, DBEdit9,
             &TF_OrdemVendaExportacaoDetalheInvoice::DBEdit9Exit);
}

void TF_OrdemVendaExportacaoDetalheInvoice::SpeedButton4Click(vcl::Component*)
{
    Pesquisa(Sql(u"PesquisaEmpresaFaturamento"_s).texto(), u"CODIGO_EMPRESA_FATURAMENTO"_s, DBEdit10,
             &TF_OrdemVendaExportacaoDetalheInvoice::DBEdit10Exit);
}

// The chosen forwarder passes through DBEdit14Exit, so one picked from the list can be refused
// just like one typed in.
void TF_OrdemVendaExportacaoDetalheInvoice::b_despachanteClick(vcl::Component*)
{
    Pesquisa(Sql(u"PesquisaDespachanteInvoice"_s).texto(), u"CODIGO_DESPACHANTE"_s, DBEdit14,
             &TF_OrdemVendaExportacaoDetalheInvoice::DBEdit14Exit);
}

void TF_OrdemVendaExportacaoDetalheInvoice::b_agente_comissaoClick(vcl::Component*)
{
    Pesquisa(Sql(u"PesquisaAgenteInvoice"_s).texto(), u"CODIGO_AGENTE"_s, DBEdit13,
             &TF_OrdemVendaExportacaoDetalheInvoice::DBEdit13Exit);
}

// Makes F3 in a code field act as its "..." button. The sender is matched against the pairs in
// botaoDe_, and a disabled button also disables the key, so one lock covers both ways into the
// search.
void TF_OrdemVendaExportacaoDetalheInvoice::CodigoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key != vcl::VK_F3) return;
    for (const auto& [edit, botao] : botaoDe_)
        if (edit == Sender && botao->Enabled()) botao->Click();
}

// Keeps the commission fields in line with the chosen type. Both read-only flags are set from the
// same test, so leaving "Sem Comissão" unlocks the fields again, but the values cleared on
// entering it do not come back.
void TF_OrdemVendaExportacaoDetalheInvoice::RadioGroupTipoComissaoPropertiesChange(vcl::Component*)
{
    db::DataSet& i = Invoice();
    if (!editando(i)) return;
    // Position 2 is "Sem Comissão", stored as "S".
    const bool sem = RadioGroupTipoComissao->ItemIndex() == 2;
    if (sem) {
        // The values are emptied before the fields are locked, otherwise an old percentage or bank
        // account would be saved with an invoice that pays no commission.
        i.FieldByName(u"PERCENTUAL_COMISSAO"_s).setValue(0);
        i.FieldByName(u"DADOS_BANCO_COMISSAO"_s).Clear();
    }
    DBEditPercentInvoice->SetReadOnly(sem);
    DBMemoDadosBancInvoirce->SetReadOnly(sem);
}

}  // namespace ov
