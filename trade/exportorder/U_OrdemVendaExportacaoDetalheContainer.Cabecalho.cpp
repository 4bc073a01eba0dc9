// The container's own fields: the header (stuffing, carrier, exchange,
// freight, dates, billing) with its lookups and the rules that lock them,
// and the "Observação Expedição" tab.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainer.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_ZORPA.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "vcl/ExtCtrls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

// Builds the container's header and page control, then keeps the header consistent as the user
// works. The controls are bound to the shared source detalhe_->DS_Container, so typing goes
// straight into the container's data set. A code can be typed, or picked through Pesquisa with F3
// or the "..." button; both ways end in the same exit handler, which fetches the description. The
// two radio groups call ControlesEstufagem and ControlesCambio, which ask a rule what to unlock.
// MontaCabecalho has to run before the methods that fill the tabs, because it creates their pages.
void TF_OrdemVendaExportacaoDetalheContainer::MontaCabecalho(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheContainer;
    // Held by reference: this is the detail window's own source, so detalhe_ must be set before
    // the header is built.
    db::DataSource& c = detalhe_->DS_Container;
    b.add(VCL_M(pnlCabecalho), this).in(ClientLayout());
    auto* g = new QGridLayout(pnlCabecalho);
    // For captions that need no later access: the label gets an empty name and no member. Captions
    // held in members, such as lbFrete, go through the builder instead.
    auto rotulo = [&](const QString& texto, int l, int col) {
        auto* r = new vcl::Label(pnlCabecalho, QString(), texto, this);
        g->addWidget(r, l, col);
        return r;
    };
    // Current row of the grid. A row has six columns, mostly caption and control in pairs (0-1,
    // 2-3, 4-5), and each ++l starts the next one.
    int l = 0;
    rotulo(u"No. Container"_s, l, 0);
    b.add(VCL_M(DBEdit1), pnlCabecalho).field(c, u"NUMERO_CONTAINER"_s).at(g, l, 1);
    rotulo(u"Data Estufagem"_s, l, 2);
    b.add(VCL_M(DevudeDBDateTimeEdit3), pnlCabecalho).field(c, u"DATA_CARREGAMENTO"_s).at(g, l, 3);
    rotulo(u"Número RIEX"_s, l, 4);
    b.add(VCL_M(edtNumeroRiex), pnlCabecalho).field(c, u"NUMERO_RIEX"_s).at(g, l, 5);
    ++l;
    // Captions and stored codes are matched by position, and the codes are not the captions'
    // initials: "Armazem" stores T, while A means "Ambos". Reordering one list without the other
    // would store the wrong type. The group spans columns 0 and 1, so the next caption starts at
    // 2.
    b.add(VCL_M(cxDBRadioGroup1), pnlCabecalho).caption(u"Tipo Estufagem"_s).field(c, u"TIPO_ESTUFAGEM"_s)
        .items({u"Local"_s, u"Armazem"_s, u"Ambos"_s}).at(g, l, 0, 1, 2)
        .values({u"L"_s, u"T"_s, u"A"_s}).columns(3)
        .onClick(&T::cxDBRadioGroup1Click);
    rotulo(u"Armazem"_s, l, 2);
    b.add(VCL_M(DBEdit2), pnlCabecalho).field(c, u"ID_ARMAZEM_EXPORTACAO"_s).at(g, l, 3).onExit(&T::DBEdit2Exit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(SpeedButton1), pnlCabecalho).caption(u"..."_s).hint(u"Pesquisa Armazem (F3)"_s).at(g, l, 4)
        .onClick(&T::SpeedButton1Click);
    b.add(VCL_M(txtArmazem), pnlCabecalho).field(c, u"DESCRICAO_ARMAZEM"_s).at(g, l, 5);
    ++l;
    rotulo(u"Transportadora"_s, l, 0);
    b.add(VCL_M(DBEdit10), pnlCabecalho).field(c, u"SEQUENCIAL_TRANSPORTADORA"_s).at(g, l, 1).onExit(&T::DBEdit10Exit)
        .onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(SpeedButton3), pnlCabecalho).caption(u"..."_s).hint(u"Pesquisa Transportadora (F3)"_s).at(g, l, 2)
        .onClick(&T::SpeedButton3Click);
    b.add(VCL_M(txtTransportadora), pnlCabecalho).field(c, u"RAZAO_SOCIAL_TRANSPORTADORA"_s).at(g, l, 3);
    rotulo(u"Placa Veículo"_s, l, 4);
    b.add(VCL_M(DBEdit11), pnlCabecalho).field(c, u"PLACA_VEICULO"_s).at(g, l, 5).onExit(&T::DBEdit11Exit);
    ++l;
    rotulo(u"Lacre"_s, l, 0);
    b.add(VCL_M(edtLacre), pnlCabecalho).field(c, u"LACRE"_s).at(g, l, 1);
    rotulo(u"Lacre SIF"_s, l, 2);
    b.add(VCL_M(edtLacreSif), pnlCabecalho).field(c, u"LACRE_SIF"_s).at(g, l, 3);
    rotulo(u"Health Certificate"_s, l, 4);
    b.add(VCL_M(edtMarca), pnlCabecalho).field(c, u"MARCA"_s).at(g, l, 5);
    ++l;
    // Same pairing by position: index 0 stores N and index 1 stores M. ControlesCambio relies on
    // index 0 being "Negociado".
    b.add(VCL_M(cxDBRadioGroup2), pnlCabecalho).caption(u"Câmbio"_s).field(c, u"CAMBIO"_s)
        .items({u"Negociado"_s, u"Movimentação Índice"_s}).at(g, l, 0, 1, 2)
        .values({u"N"_s, u"M"_s}).columns(2)
        .onClick(&T::cxDBRadioGroup2Click);
    rotulo(u"Câmbio Faturamento"_s, l, 2);
    b.add(VCL_M(DevudeDBDateTimeEdit5), pnlCabecalho).field(c, u"DATA_TAXA_CAMBIO"_s).at(g, l, 3);
    b.add(VCL_M(DBEdit15), pnlCabecalho).field(c, u"VALOR_TAXA_CAMBIO"_s).at(g, l, 4);
    ++l;
    b.add(VCL_M(lbFrete), pnlCabecalho).caption(u"Frete"_s).at(g, l, 0);
    b.add(VCL_M(DBEdtValorFrete), pnlCabecalho).field(c, u"VALOR_FRETE"_s).at(g, l, 1);
    rotulo(u"Valor Seguro"_s, l, 2);
    b.add(VCL_M(DBEdit17), pnlCabecalho).field(c, u"VALOR_SEGURO"_s).at(g, l, 3);
    b.add(VCL_M(Label17), pnlCabecalho).caption(u"Frete Companhia"_s).at(g, l, 4);
    b.add(VCL_M(edtFreteCompanhia), pnlCabecalho).field(c, u"FRETE_COMPANHIA"_s).at(g, l, 5);
    ++l;
    b.add(VCL_M(Label18), pnlCabecalho).caption(u"Título Pagar"_s).at(g, l, 0);
    b.add(VCL_M(DBText8), pnlCabecalho).field(c, u"NUMERO_TITULO"_s).at(g, l, 1);
    b.add(VCL_M(Label24), pnlCabecalho).caption(u"Vencimento"_s).at(g, l, 2);
    b.add(VCL_M(DBText9), pnlCabecalho).field(c, u"DATA_VENCIMENTO"_s).at(g, l, 3);
    // The field holds 1 or 0, so the box needs both values spelled out to show and store its
    // state.
    b.add(VCL_M(DBCheckDestacaValoresNota), pnlCabecalho).caption(u"Destaca Valores no DANFE"_s)
        .field(c, u"DESTACA_FRETE_SEGURO_NOTA"_s).at(g, l, 4)
        .checkedValues(u"1"_s, u"0"_s);
    b.add(VCL_M(DBCheckFaturamentoAntecipado), pnlCabecalho).caption(u"Faturamento Antecipado"_s)
        .field(c, u"FATURAMENTO_ANTECIPADO"_s).at(g, l, 5)
        .checkedValues(u"1"_s, u"0"_s);
    ++l;
    // The lots' dates are the plant's: shown, never typed here.
    auto datas = [&](const QString& titulo, vcl::DBDateEdit*& de, const char* nomeDe, const char* campoDe,
                     vcl::DBDateEdit*& ate, const char* nomeAte, const char* campoAte, int col) {
        // Each call fills one caption cell and the cell to its right. With col 0, 2 and 4 the
        // three date ranges take up the whole six-column row.
        rotulo(titulo, l, col);
        auto* h = new QHBoxLayout;
        // Start and end date share a single grid cell through this inner row, with "à" between
        // them.
        g->addLayout(h, l, col + 1);
        b.add(vcl::member(de, QString::fromLatin1(nomeDe)), pnlCabecalho).field(c, QString::fromLatin1(campoDe)).in(h)
            .disabled();
        h->addWidget(new vcl::Label(pnlCabecalho, QString(), u"à"_s, this));
        b.add(vcl::member(ate, QString::fromLatin1(nomeAte)), pnlCabecalho).field(c, QString::fromLatin1(campoAte)).in(h)
            .disabled();
    };
    datas(u"Data Abate"_s, edtDataAbate, "edtDataAbate", "DATA_ABATE", edtDataAbateFinal, "edtDataAbateFinal",
          "DATA_ABATE_FINAL", 0);
    datas(u"Data Produção"_s, edtDataProducao, "edtDataProducao", "DATA_PRODUCAO", edtDataProducaoFinal,
          "edtDataProducaoFinal", "DATA_PRODUCAO_FINAL", 2);
    datas(u"Data Validade"_s, edtDataValidade, "edtDataValidade", "DATA_VALIDADE", edtDataValidadeFinal,
          "edtDataValidadeFinal", "DATA_VALIDADE_FINAL", 4);
    ++l;
    b.add(VCL_M(gbFaturamento), pnlCabecalho).caption(u"Faturamento"_s).at(g, l, 0, 1, 6);
    auto* f = new QHBoxLayout(gbFaturamento);
    // Each entry gives the member to fill, the control's name, its caption and its field. A new
    // billing text needs one more entry here and a vcl::DBText pointer in the class.
    for (auto [membro, nome, texto, campo] :
         {std::tuple{&txtNumeroNota, "txtNumeroNota", "No. NF", "NUMERO_NOTA"},
          std::tuple{&txtTransportadoraContainer, "txtTransportadoraContainer", "Transportadora",
                     "RAZAO_TRANSPORTADORA_CONTAINER"},
          std::tuple{&txtPlacaContainer, "txtPlacaContainer", "Placa Veículo", "PLACA_VEICULO_CONTAINER"},
          std::tuple{&txtMotorista, "txtMotorista", "Motorista", "MOTORISTA"},
          std::tuple{&txtPlacaCarreta, "txtPlacaCarreta", "Placa Carreta", "PLACA_CARRETA"}}) {
        f->addWidget(new vcl::Label(gbFaturamento, QString(), QString::fromUtf8(texto), this));
        *membro = new vcl::DBText(gbFaturamento, QString::fromLatin1(nome), this);
        (*membro)->SetDataSource(&c);
        (*membro)->SetDataField(QString::fromLatin1(campo));
        f->addWidget(*membro, 1);
    }
    // Spare width goes to the last column, where the longer descriptions such as the warehouse
    // name are shown.
    g->setColumnStretch(5, 1);

    b.add(VCL_M(PageControl1), this).in(ClientLayout(), 1);
    // The five pages are created empty here; the other Monta methods put their layouts on them and
    // would have no parent if they ran earlier.
    b.add(VCL_M(tsProdutos), PageControl1, u"Produtos"_s);
    b.add(VCL_M(tsObservacaoExpedicao), PageControl1, u"Observação Expedição"_s);
    b.add(VCL_M(tsCertificados), PageControl1, u"Certificados"_s);
    b.add(VCL_M(tsExportacaoIndireta), PageControl1, u"Exportação Indireta"_s);
    b.add(VCL_M(tsShipingMarks), PageControl1, u"Shipping Marks"_s);
}

// Fills the page made by MontaCabecalho. The memo is bound to the container's data set, so its
// text is part of the same record as the header.
void TF_OrdemVendaExportacaoDetalheContainer::MontaObservacao(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b)
{
    auto* vo = new QVBoxLayout(tsObservacaoExpedicao);
    b.add(VCL_M(DBMemoObservacaoExpedicao), tsObservacaoExpedicao).field(detalhe_->DS_Container, u"OBSERVACAO_EXPEDICAO"_s)
        .in(vo, 1);
}

// Applies the stuffing rule to the controls. The rule sees the radio's position and the invoice
// number, so a billed container can be treated differently from an open one. It touches columns of
// the product grid, so that grid must already be built.
void TF_OrdemVendaExportacaoDetalheContainer::ControlesEstufagem()
{
    const ov::ControlesEstufagem c = RegraEstufagem(cxDBRadioGroup1->ItemIndex(), CampoContainer("NUMERO_NOTA"));
    // Carrier and plate follow the same flag as the warehouse: the three edits and both search
    // buttons open and close together.
    for (vcl::DBEdit* e : {DBEdit2, DBEdit10, DBEdit11}) habilita(e, c.armazem, true);
    for (vcl::SpeedButton* s : {SpeedButton1, SpeedButton3}) s->SetEnabled(c.armazem);
    db::DataSet& d = Container();
    if (c.armazem && d.Active()) {
        // Whether the container has lines decides the grid's remittance column.
        db::Query& v = detalhe_->Q_VerificaProduto;
        // The query is closed before its parameter changes and opened afterwards, so the result
        // belongs to the current container and not to the one shown before.
        v.Close();
        v.ParamByName(u"ID_CONTAINER"_s).setValue(IdContainer());
        v.Open();
    }
    // Writes just when the container is being edited and the text really differs, so calling this
    // on a container that is merely shown leaves the record alone.
    if (editando(d) && !c.descricao.isEmpty())
        if (db::Field* f = d.FindField(u"DESC_TIPO_ESTUFAGEM"_s); f && f->AsString() != c.descricao)
            f->setAsString(c.descricao);
    // Read after the write above: during an edit it already carries the rule's text, otherwise the
    // stored one. The rule's own text is the fallback when the data set is closed or lacks the
    // field.
    const QString descricao = d.Active() && d.FindField(u"DESC_TIPO_ESTUFAGEM"_s)
                                  ? d.FieldByName(u"DESC_TIPO_ESTUFAGEM"_s).AsString()
                                  : c.descricao;
    DBTVContainerProdutoDetalheQUANTIDADE->SetVisible(c.quantidadeVisivel);
    // The choice of place per line makes sense just when the container is stuffed in both places,
    // so the "Expedir" column is hidden for other types.
    DBTVContainerProdutoDetalhe->ColumnByFieldName(u"LOCAL_EXPEDICAO"_s)->SetVisible(descricao == u"Ambos"_s);
}

// Applies the exchange rule, which depends on the exchange type, the shipping release date and the
// state of the linked order.
void TF_OrdemVendaExportacaoDetalheContainer::ControlesCambio()
{
    QString situacao;
    // Without an order, or when the query finds no row, situacao stays empty and the rule decides
    // on the other two values.
    if (!vazio(CampoContainer("SEQUENCIAL_PEDIDO"))) {
        Reabre(Q_Consulta_Pedido, u"id_container"_s);
        if (!Q_Consulta_Pedido.IsEmpty()) situacao = Q_Consulta_Pedido.FieldByName(u"SITUACAO"_s).AsString();
    }
    // Index 0 counts as N whatever CAMBIO holds at that moment. For another index, including no
    // choice at all, the field's value is used.
    const QString cambio = cxDBRadioGroup2->ItemIndex() == 0 ? u"N"_s : CampoContainer("CAMBIO").toString();
    const ov::ControlesCambio c = RegraCambio(cambio, CampoContainer("DATA_LIBERACAO_EXPEDICAO"), situacao);
    cxDBRadioGroup2->SetEnabled(c.radio);
    habilita(DevudeDBDateTimeEdit5, c.dataTaxa, true);
    habilita(DBEdit15, c.dataTaxa, true);
    // The rule may give no answer for these three controls; they then keep the state they had,
    // which is different from being locked.
    if (c.valores)
        for (vcl::Control* k : std::initializer_list<vcl::Control*>{DBCheckDestacaValoresNota, DBEdtValorFrete, DBEdit17})
            habilita(k, *c.valores, true);
}

void TF_OrdemVendaExportacaoDetalheContainer::cxDBRadioGroup1Click(vcl::Component*)
{
    ControlesEstufagem();
}

void TF_OrdemVendaExportacaoDetalheContainer::cxDBRadioGroup2Click(vcl::Component*)
{
    ControlesCambio();
}

// One key handler serves the three code edits, including the supplier's on the "Exportação
// Indireta" tab. It finds the button that belongs to the sender and clicks it, so key and mouse
// run the same search.
void TF_OrdemVendaExportacaoDetalheContainer::CodigoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key != vcl::VK_F3) return;
    const std::pair<vcl::Component*, vcl::SpeedButton*> pares[] = {
        {DBEdit2, SpeedButton1}, {DBEdit10, SpeedButton3}, {DBEditFornecedor, b_Fornecedor}};
    // The button's state is checked because ControlesEstufagem and ControlesExportacaoIndireta
    // lock searches through it; F3 must not open a locked one.
    for (const auto& [edit, botao] : pares)
        if (edit == Sender && botao->Enabled()) botao->Click();
}

// Shared by the code searches: runs the search window, stores the chosen code in the given field
// and then calls that code's exit handler.
void TF_OrdemVendaExportacaoDetalheContainer::Pesquisa(const QString& sql, const QString& campo, vcl::DBEdit* edit,
                                                       void (TF_OrdemVendaExportacaoDetalheContainer::*saida)(vcl::Component*))
{
    if (edit->CanFocus()) edit->SetFocus();
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(sql, 1, 2, 3, fw::pgWordSearch, QString());
    // Closing the search without a choice ends here, before the container is put into edit, so the
    // record stays unchanged.
    if (v.isNullOrEmpty()) return;
    db::DataSet& c = Container();
    if (!editando(c)) c.Edit();
    // Setting the field from code is not the same as leaving the edit. The exit handler is
    // therefore called by hand next; without it the description would still belong to the previous
    // code.
    c.FieldByName(campo).setValue(v);
    (this->*saida)(edit);
}

void TF_OrdemVendaExportacaoDetalheContainer::SpeedButton1Click(vcl::Component*)
{
    Pesquisa(SqlPesquisaArmazemJanela(), u"ID_ARMAZEM_EXPORTACAO"_s, DBEdit2, &TF_OrdemVendaExportacaoDetalheContainer::DBEdit2Exit);
}

void TF_OrdemVendaExportacaoDetalheContainer::SpeedButton3Click(vcl::Component*)
{
    Pesquisa(SqlPesquisaTransportadoraJanela(), u"SEQUENCIAL_TRANSPORTADORA"_s, DBEdit10,
             &TF_OrdemVendaExportacaoDetalheContainer::DBEdit10Exit);
}

void TF_OrdemVendaExportacaoDetalheContainer::DBEdit2Exit(vcl::Component*)
{
    db::DataSet& c = Container();
    const rtl::Variant id = CampoContainer("ID_ARMAZEM_EXPORTACAO");
    // Outside an edit there is nothing to write to, so tabbing through the field costs no database
    // lookup.
    if (vazio(id) || !editando(c) || !c.FindField(u"DESCRICAO_ARMAZEM"_s)) return;
    c.FieldByName(u"DESCRICAO_ARMAZEM"_s)
        .setValue(fw::BuscaValorCampo(u"ZORPA_VEN.ARMAZEM_EXPORTACAO"_s, u"NOME"_s, u"ID_ARMAZEM_EXPORTACAO"_s, QString(), id));
}

// Works like DBEdit2Exit, with a check of the carrier added at the end.
void TF_OrdemVendaExportacaoDetalheContainer::DBEdit10Exit(vcl::Component*)
{
    db::DataSet& c = Container();
    const rtl::Variant id = CampoContainer("SEQUENCIAL_TRANSPORTADORA");
    if (vazio(id) || !editando(c) || !c.FindField(u"RAZAO_SOCIAL_TRANSPORTADORA"_s)) return;
    const rtl::Variant razao = fw::BuscaValorCampo(u"ZORPA_VEN.TRANSPORTADORA"_s, u"RAZAO_SOCIAL"_s,
                                                   u"SEQUENCIAL_TRANSPORTADORA"_s, QString(), id);
    // The name is stored before the check, so it stays on screen beside the code even when the
    // carrier is refused.
    c.FieldByName(u"RAZAO_SOCIAL_TRANSPORTADORA"_s).setValue(razao);
    Recusa(ChecaTransportadoraJanela(detalhe_->Base(), id, razao.toString()), DBEdit10);
}

void TF_OrdemVendaExportacaoDetalheContainer::DBEdit11Exit(vcl::Component*)
{
    // The plate is kept in capitals.
    db::DataSet& c = Container();
    if (!editando(c) || !c.FindField(u"PLACA_VEICULO"_s)) return;
    const QString placa = c.FieldByName(u"PLACA_VEICULO"_s).AsString();
    // Writes just when capitals change something: "abc1d23" becomes "ABC1D23", while "ABC1D23" is
    // left untouched.
    if (placa != placa.toUpper()) c.FieldByName(u"PLACA_VEICULO"_s).setAsString(placa.toUpper());
}

}  // namespace ov
