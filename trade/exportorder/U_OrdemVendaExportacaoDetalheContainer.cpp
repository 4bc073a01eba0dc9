#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainer.h"
#include "trade/exportorder/EdicaoJanela.h"

#include "db/Transaction.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainerProduto.h"
#include "vcl/Application.h"
#include "vcl/ExtCtrls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

const QColor kBranco(Qt::white);
const QColor kMenu(0xEC, 0xE9, 0xD8);

bool vazio(const rtl::Variant& v)
{
    return v.isNullOrEmpty() || v.toString().trimmed().isEmpty();
}

double numero(const rtl::Variant& v)
{
    return vazio(v) ? 0.0 : v.toDouble();
}

void habilita(vcl::Control* c, bool sim, bool colore = false)
{
    c->SetEnabled(sim);
    if (colore) c->SetColor(sim ? kBranco : kMenu);
}

// "Expedir": a drop-down of the stuffing places by their captions, posted at once.
class DelegadoExpedir : public QStyledItemDelegate {
public:
    DelegadoExpedir(db::DataSet& lista, db::DataSet& linhas, vcl::DBGrid* grade)
        : QStyledItemDelegate(grade), lista_(lista), linhas_(linhas), grade_(grade)
    {
    }

    QString displayText(const QVariant& v, const QLocale& l) const override
    {
        const QString codigo = v.toString();
        for (const auto& [c, d] : itens())
            if (c == codigo) return d;
        return QStyledItemDelegate::displayText(v, l);
    }
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(pai);
        for (const auto& [c, d] : itens()) combo->addItem(d, c);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        combo->setCurrentIndex(std::max(0, combo->findData(i.data(Qt::EditRole).toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& i) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        // Posted at once; a refusal leaves the line in edit, an error goes to the error window.
        if (modelo->setData(i, combo->currentData(), Qt::EditRole) && editando(linhas_))
            vcl::RunHandler(grade_, [this] { linhas_.Post(); }, vcl::Origin::EventLoop);
    }

private:
    std::vector<std::pair<QString, QString>> itens() const
    {
        std::vector<std::pair<QString, QString>> r;
        if (!lista_.Active()) return r;
        for (int i = 0; i < lista_.RecordCount(); ++i)
            r.emplace_back(lista_.valueAt(i, lista_.FieldByName(u"CODIGO"_s).Index()).toString(),
                           lista_.valueAt(i, lista_.FieldByName(u"DESCRICAO"_s).Index()).toString());
        return r;
    }
    db::DataSet& lista_;
    db::DataSet& linhas_;
    vcl::DBGrid* grade_;
};

}  // namespace

TF_OrdemVendaExportacaoDetalheContainer::TF_OrdemVendaExportacaoDetalheContainer(vcl::Component* owner,
                                                                                 TF_OrdemVendaExportacaoDetalhe* detalhe)
    : fw::TF_DetailGrid5(owner, u"F_OrdemVendaExportacaoDetalheContainer"_s),
      Q_ContainerProduto(fw::Sessao(), u"Data_Base"_s),
      Q_ContainerCertificado(fw::Sessao(), u"Data_Base"_s),
      Q_ExportIndireta(fw::Sessao(), u"Data_Base"_s),
      Q_ShipingMarks(fw::Sessao(), u"Data_Base"_s),
      Q_TituloPagar(fw::Sessao(), u"Data_Base"_s),
      Q_Consulta_Pedido(fw::Sessao(), u"Data_Base"_s),
      Q_DescricaoLocal(fw::Sessao(), u"Data_Base"_s),
      detalhe_(detalhe)
{
    using T = TF_OrdemVendaExportacaoDetalheContainer;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes Container"_s).onShow(&T::FormShow).onClose(&T::FormClose);
    resize(1100, 760);
    B_Grava->OnClick = vcl::handler(this, &T::B_GravaClick);
    B_Sair->OnClick = vcl::handler(this, &T::B_SairClick);
    MontaCabecalho(b);
    MontaProdutos(b);
    MontaAbas(b);
    FirstTabField = DBEdit1;
    F_OrdemVendaExportacaoDetalheContainerProduto =
        vcl::createForm<TF_OrdemVendaExportacaoDetalheContainerProduto>(this, this);
}

db::DataSet& TF_OrdemVendaExportacaoDetalheContainer::Container() const
{
    return detalhe_->Q_Container;
}

void TF_OrdemVendaExportacaoDetalheContainer::MontaCabecalho(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheContainer;
    db::DataSource& c = detalhe_->DS_Container;
    b.add(VCL_M(pnlCabecalho), this).in(ClientLayout());
    auto* g = new QGridLayout(pnlCabecalho);
    auto rotulo = [&](const QString& texto, int l, int col) {
        auto* r = new vcl::Label(pnlCabecalho, QString(), texto, this);
        g->addWidget(r, l, col);
        return r;
    };
    int l = 0;
    rotulo(u"No. Container"_s, l, 0);
    b.add(VCL_M(DBEdit1), pnlCabecalho).field(c, u"NUMERO_CONTAINER"_s).at(g, l, 1);
    rotulo(u"Data Estufagem"_s, l, 2);
    b.add(VCL_M(DevudeDBDateTimeEdit3), pnlCabecalho).field(c, u"DATA_CARREGAMENTO"_s).at(g, l, 3);
    rotulo(u"Número RIEX"_s, l, 4);
    b.add(VCL_M(edtNumeroRiex), pnlCabecalho).field(c, u"NUMERO_RIEX"_s).at(g, l, 5);
    ++l;
    b.add(VCL_M(cxDBRadioGroup1), pnlCabecalho).caption(u"Tipo Estufagem"_s).field(c, u"TIPO_ESTUFAGEM"_s)
        .items({u"Local"_s, u"Armazem"_s, u"Ambos"_s}).at(g, l, 0, 1, 2)
        .with([](vcl::DBRadioGroup* r) {
            r->SetValues({u"L"_s, u"T"_s, u"A"_s});
            r->SetColumns(3);
        })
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
    b.add(VCL_M(cxDBRadioGroup2), pnlCabecalho).caption(u"Câmbio"_s).field(c, u"CAMBIO"_s)
        .items({u"Negociado"_s, u"Movimentação Índice"_s}).at(g, l, 0, 1, 2)
        .with([](vcl::DBRadioGroup* r) {
            r->SetValues({u"N"_s, u"M"_s});
            r->SetColumns(2);
        })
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
    b.add(VCL_M(DBCheckDestacaValoresNota), pnlCabecalho).caption(u"Destaca Valores no DANFE"_s)
        .field(c, u"DESTACA_FRETE_SEGURO_NOTA"_s).at(g, l, 4)
        .with([](vcl::DBCheckBox* k) {
            k->ValueChecked = u"1"_s;
            k->ValueUnchecked = u"0"_s;
        });
    b.add(VCL_M(DBCheckFaturamentoAntecipado), pnlCabecalho).caption(u"Faturamento Antecipado"_s)
        .field(c, u"FATURAMENTO_ANTECIPADO"_s).at(g, l, 5)
        .with([](vcl::DBCheckBox* k) {
            k->ValueChecked = u"1"_s;
            k->ValueUnchecked = u"0"_s;
        });
    ++l;
    // The lots' dates are the plant's: shown, never typed here.
    auto datas = [&](const QString& titulo, vcl::DBDateEdit*& de, const char* nomeDe, const char* campoDe,
                     vcl::DBDateEdit*& ate, const char* nomeAte, const char* campoAte, int col) {
        rotulo(titulo, l, col);
        auto* h = new QHBoxLayout;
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
    g->setColumnStretch(5, 1);

    b.add(VCL_M(PageControl1), this).in(ClientLayout(), 1);
    b.add(VCL_M(tsProdutos), PageControl1, u"Produtos"_s);
    b.add(VCL_M(tsObservacaoExpedicao), PageControl1, u"Observação Expedição"_s);
    b.add(VCL_M(tsCertificados), PageControl1, u"Certificados"_s);
    b.add(VCL_M(tsExportacaoIndireta), PageControl1, u"Exportação Indireta"_s);
    b.add(VCL_M(tsShipingMarks), PageControl1, u"Shipping Marks"_s);
}

void TF_OrdemVendaExportacaoDetalheContainer::MontaProdutos(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheContainer;
    b.query(VCL_M(Q_ContainerProduto)).sql(Sql(u"ContainerJanela.Q_ContainerProduto"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_ContainerProduto))
        .insertSql(Sql(u"ContainerJanela.Upd_ContainerProduto.Insert"_s).linhas)
        .modifySql(Sql(u"ContainerJanela.Upd_ContainerProduto.Modify"_s).linhas)
        .deleteSql(Sql(u"ContainerJanela.Upd_ContainerProduto.Delete"_s).linhas)
        .afterOpen(&T::Q_ContainerProdutoAfterOpen).afterInsert(&T::Q_ContainerProdutoAfterInsert)
        .beforePost(&T::Q_ContainerProdutoBeforePost).afterPost(&T::Q_ContainerProdutoAfterPost)
        .beforeDelete(&T::Q_ContainerProdutoBeforeDelete).afterDelete(&T::Q_ContainerProdutoAfterDelete);
    b.source(VCL_M(DS_ContainerProduto), Q_ContainerProduto);
    b.query(VCL_M(Q_DescricaoLocal)).sql(Sql(u"ContainerJanela.Q_DescricaoLocal"_s).linhas);
    b.source(VCL_M(DS_DescricaoLocal), Q_DescricaoLocal);

    auto* v = new QVBoxLayout(tsProdutos);
    auto* barra = new QHBoxLayout;
    v->addLayout(barra);
    b.add(VCL_M(b_adiciona), tsProdutos).caption(u"Inclui Item"_s).hint(u"Inclui Item"_s).in(barra)
        .onClick(&T::b_adicionaClick);
    b.add(VCL_M(b_altera), tsProdutos).caption(u"Altera Item"_s).hint(u"Altera Item"_s).in(barra)
        .onClick(&T::b_alteraClick);
    b.add(VCL_M(b_exclui), tsProdutos).caption(u"Exclui Item"_s).hint(u"Exclui Item"_s).in(barra)
        .onClick(&T::b_excluiClick);
    barra->addStretch(1);
    b.add(VCL_M(DBTVContainerProdutoDetalhe), tsProdutos, vcl::GridKind::BandedView).in(v, 1);
    vcl::DBGrid* g = DBTVContainerProdutoDetalhe;
    g->SetDataSource(&DS_ContainerProduto);
    const int bPrimeira = g->AddBand(QString());
    const int bEstufado = g->AddBand(u"Estufado"_s);
    const int bVenda = g->AddBand(u"Venda"_s);
    const int bTransf = g->AddBand(u"Venda (Descontos Transferência)"_s);
    const int bUltima = g->AddBand(QString());
    struct Col {
        const char* campo;
        const char* titulo;
        int banda;
        vcl::SummaryKind soma;
        const char* mascara;
    };
    const vcl::SummaryKind S = vcl::SummaryKind::Sum, N = vcl::SummaryKind::None;
    for (const Col& c : std::initializer_list<Col>{
             {"CODIGO_EMPRESA", "Empresa", bPrimeira, N, ""},
             {"SEQUENCIA_EMBARQUE", "Seq.", bPrimeira, N, ""},
             {"CODIGO_PRODUTO", "Produto", bPrimeira, N, ""},
             {"DESCRICAO_PRODUTO", "Descrição", bPrimeira, N, ""},
             {"DESCRICAO_TIPO_UNIDADE", "Und", bPrimeira, N, ""},
             {"QUANTIDADE", "Quantidade", bPrimeira, S, ",0.000"},
             {"ID_CONTAINER", "", bPrimeira, N, ""},
             {"LOCAL_EXPEDICAO", "Expedir", bPrimeira, N, ""},
             {"QUANTIDADE_EXPEDIDO", "Und", bEstufado, S, ",0.000"},
             {"PESO_EXPEDIDO", "Peso Liq.", bEstufado, S, ",0.000"},
             {"PESO_BRUTO_EXPEDIDO", "Peso Bruto", bEstufado, S, ",0.000"},
             {"VALOR_UNITARIO_FOB", "Vlr Unitário FOB", bVenda, N, ""},
             {"VALOR", "Vlr Unitário", bVenda, N, ""},
             {"VALOR_TOTAL_FOB", "Vlr Total FOB", bVenda, S, ",0.00"},
             {"VALOR_FRETE", "Vlr Frete", bVenda, N, ""},
             {"VALOR_TOTAL", "Vlr Total Venda", bVenda, S, ",0.00"},
             {"VALOR_DESCONTO_TRANSFERENCIA", "Vlr Desconto", bTransf, N, ""},
             {"VALOR_TOTAL_FOB_TRANSFERENCIA", "Vlr  Total Fob", bTransf, S, ",0.00"},
             {"VALOR_TOTAL_TRANSFERENCIA", "Vlr Total", bTransf, S, ",0.00"},
             {"CRITERIOS", "Critérios", bUltima, N, ""}}) {
        const QString campo = QString::fromLatin1(c.campo);
        vcl::GridColumn* col = g->AddColumn(campo, QString::fromUtf8(c.titulo), u"DBTVContainerProdutoDetalhe"_s + campo);
        col->SetBandIndex(c.banda);
        col->SetReadOnly(campo != u"PESO_BRUTO_EXPEDIDO"_s && campo != u"LOCAL_EXPEDICAO"_s);
        if (c.soma != N) col->SetSummary(c.soma, QString::fromLatin1(c.mascara));
    }
    g->ColumnByFieldName(u"ID_CONTAINER"_s)->SetVisible(false);
    g->SetFooterVisible(true);
    DBTVContainerProdutoDetalheQUANTIDADE = g->ColumnByFieldName(u"QUANTIDADE"_s);
    const int expedir = g->ColumnByFieldName(u"LOCAL_EXPEDICAO"_s)->Index();
    g->view()->setItemDelegateForColumn(expedir, new DelegadoExpedir(Q_DescricaoLocal, Q_ContainerProduto, g));
    g->view()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::SelectedClicked);
    g->OnDblClick = [this](vcl::Component*) {
        if (b_altera->Enabled()) b_altera->Click();
    };
}

void TF_OrdemVendaExportacaoDetalheContainer::MontaAbas(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheContainer;
    // "Observação Expedição"
    auto* vo = new QVBoxLayout(tsObservacaoExpedicao);
    b.add(VCL_M(DBMemoObservacaoExpedicao), tsObservacaoExpedicao).field(detalhe_->DS_Container, u"OBSERVACAO_EXPEDICAO"_s)
        .in(vo, 1);

    // A grid with its "Inclui Item" / "Exclui Item" on the right and a pop-up menu twin.
    auto grade = [&](vcl::TabSheet* aba, QBoxLayout* onde, vcl::LevelGrid*& grid, const char* nomeGrid,
                     vcl::SpeedButton*& inclui, const char* nomeInclui, vcl::SpeedButton*& exclui, const char* nomeExclui,
                     vcl::PopupMenu*& menu, const char* nomeMenu, vcl::MenuItem*& adiciona, const char* nomeAdiciona,
                     vcl::MenuItem*& excluiItem, const char* nomeExcluiItem, void (T::*incluir)(vcl::Component*),
                     void (T::*excluir)(vcl::Component*)) {
        auto* h = new QHBoxLayout;
        onde->addLayout(h, 1);
        b.add(vcl::member(grid, QString::fromLatin1(nomeGrid)), aba).in(h, 1);
        auto* botoes = new QVBoxLayout;
        h->addLayout(botoes);
        b.add(vcl::member(inclui, QString::fromLatin1(nomeInclui)), aba).caption(u"Inclui Item"_s).hint(u"Inclui Item"_s)
            .in(botoes).onClick(incluir);
        b.add(vcl::member(exclui, QString::fromLatin1(nomeExclui)), aba).caption(u"Exclui Item"_s).hint(u"Exclui Item"_s)
            .in(botoes).onClick(excluir);
        botoes->addStretch(1);
        b.add(vcl::member(menu, QString::fromLatin1(nomeMenu)), this);
        b.item(vcl::member(adiciona, QString::fromLatin1(nomeAdiciona)), menu, u"&Adiciona"_s,
               vcl::ShortCut(vcl::VK_INSERT, Qt::NoModifier));
        b.item(vcl::member(excluiItem, QString::fromLatin1(nomeExcluiItem)), menu, u"&Exclui"_s,
               vcl::ShortCut(vcl::VK_DELETE, Qt::ControlModifier));
        vcl::SpeedButton* bi = inclui;
        vcl::SpeedButton* be = exclui;
        adiciona->OnClick = [bi](vcl::Component*) {
            if (bi->Enabled()) bi->Click();
        };
        excluiItem->OnClick = [be](vcl::Component*) {
            if (be->Enabled()) be->Click();
        };
        grid->SetPopupMenu(menu);
    };

    // "Certificados"
    b.query(VCL_M(Q_ContainerCertificado)).sql(Sql(u"ContainerJanela.Q_ContainerCertificado"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_ContainerCertificado))
        .insertSql(Sql(u"ContainerJanela.Upd_ContainerCertificado.Insert"_s).linhas)
        .modifySql(Sql(u"ContainerJanela.Upd_ContainerCertificado.Modify"_s).linhas)
        .deleteSql(Sql(u"ContainerJanela.Upd_ContainerCertificado.Delete"_s).linhas)
        .afterInsert(&T::Q_ContainerCertificadoAfterInsert).afterPost(&T::GravaNaHora).afterDelete(&T::GravaNaHora);
    b.source(VCL_M(DS_ContainerCertificado), Q_ContainerCertificado);
    auto* vc = new QVBoxLayout(tsCertificados);
    grade(tsCertificados, vc, cxGrid2, "cxGrid2", btnAddContainerCertificado, "btnAddContainerCertificado",
          btnExcluiContainerCertificado, "btnExcluiContainerCertificado", pmCertificado, "pmCertificado",
          AdicionaCertificado1, "AdicionaCertificado1", ExcluiCertificado1, "ExcluiCertificado1",
          &T::btnAddContainerCertificadoClick, &T::btnExcluiContainerCertificadoClick);
    vcl::GridLevel* lc = cxGrid2->Level();
    lc->SetDataSource(&DS_ContainerCertificado);
    lc->AddColumn(u"cxGrid2TIPO"_s, u"DESCRICAO_TIPO"_s, u"Tipo"_s)->SetReadOnly(true);
    lc->AddColumn(u"cxGrid2NUMERO"_s, u"NUMERO"_s, u"Número"_s)->SetWidth(220);
    lc->SetNewItemRow(true);
    lc->SetNewItemRowText(u"Clique aqui para incluir um novo Registro"_s);

    // "Exportação Indireta"
    b.query(VCL_M(Q_ExportIndireta)).sql(Sql(u"ContainerJanela.Q_ExportIndireta"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_ExportIndireta)).insertSql(Sql(u"ContainerJanela.Upd_ExportIndireta.Insert"_s).linhas)
        .modifySql(Sql(u"ContainerJanela.Upd_ExportIndireta.Modify"_s).linhas)
        .deleteSql(Sql(u"ContainerJanela.Upd_ExportIndireta.Delete"_s).linhas)
        .afterInsert(&T::Q_ExportIndiretaAfterInsert).afterPost(&T::Q_ExportIndiretaAfterPostOuDelete)
        .afterDelete(&T::Q_ExportIndiretaAfterPostOuDelete);
    b.source(VCL_M(DS_ExportIndireta), Q_ExportIndireta);
    auto* vi = new QVBoxLayout(tsExportacaoIndireta);
    auto* hi = new QHBoxLayout;
    vi->addLayout(hi);
    b.add(VCL_M(DBCB_ExportacaoIndireta), tsExportacaoIndireta).caption(u"Exportação Indireta"_s)
        .field(detalhe_->DS_Container, u"EXPORTACAO_INDIRETA"_s).in(hi)
        .with([](vcl::DBCheckBox* k) {
            k->ValueChecked = u"1"_s;
            k->ValueUnchecked = u"0"_s;
        })
        .onClick(&T::DBCB_ExportacaoIndiretaClick);
    hi->addWidget(new vcl::Label(tsExportacaoIndireta, QString(), u"Fornecedor"_s, this));
    b.add(VCL_M(DBEditFornecedor), tsExportacaoIndireta).field(detalhe_->DS_Container, u"CODIGO_FORNECEDOR_IND"_s).in(hi)
        .onExit(&T::DBEditFornecedorExit).onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_Fornecedor), tsExportacaoIndireta).caption(u"..."_s).hint(u"Pesquisa Fornecedor (F3)"_s).in(hi)
        .onClick(&T::b_FornecedorClick);
    b.add(VCL_M(txtFornecedor), tsExportacaoIndireta).field(detalhe_->DS_Container, u"RAZAO_FORNECEDOR_IND"_s).in(hi, 1);
    b.add(VCL_M(gbNotas), tsExportacaoIndireta).caption(u"Notas Fiscais Referenciadas"_s).in(vi, 1);
    auto* vn = new QVBoxLayout(gbNotas);
    grade(tsExportacaoIndireta, vn, cxGridNotasExpIndireta, "cxGridNotasExpIndireta", B_IncluiNota, "B_IncluiNota",
          B_ExcluiNota, "B_ExcluiNota", pmNotas, "pmNotas", AdicionaNota1, "AdicionaNota1", ExcluiNota1, "ExcluiNota1",
          &T::B_IncluiNotaClick, &T::B_ExcluiNotaClick);
    // The grid sits in the group: its widgets follow it.
    for (QWidget* w : {static_cast<QWidget*>(cxGridNotasExpIndireta), static_cast<QWidget*>(B_IncluiNota),
                       static_cast<QWidget*>(B_ExcluiNota)})
        w->setParent(gbNotas);
    vcl::GridLevel* ln = cxGridNotasExpIndireta->Level();
    ln->SetDataSource(&DS_ExportIndireta);
    ln->SetReadOnly(true);
    ln->AddColumn(u"colEspecie"_s, u"ESPECIE"_s, u"Espécie"_s);
    ln->AddColumn(u"colSerie"_s, u"SERIE"_s, u"Série"_s);
    ln->AddColumn(u"colDocumento"_s, u"NOTA_ENTRADA"_s, u"Documento"_s);
    ln->AddColumn(u"colDataEntrada"_s, u"DATA_ENTRADA"_s, u"Data Entrada"_s);

    // "Shipping Marks"
    b.query(VCL_M(Q_ShipingMarks)).sql(Sql(u"ContainerJanela.Q_ShipingMarks"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(updShipingMarks)).insertSql(Sql(u"ContainerJanela.updShipingMarks.Insert"_s).linhas)
        .modifySql(Sql(u"ContainerJanela.updShipingMarks.Modify"_s).linhas)
        .deleteSql(Sql(u"ContainerJanela.updShipingMarks.Delete"_s).linhas)
        .afterInsert(&T::Q_ShipingMarksAfterInsert).beforePost(&T::Q_ShipingMarksBeforePost).afterPost(&T::GravaNaHora)
        .afterDelete(&T::GravaNaHora);
    b.source(VCL_M(DS_ShipingMarks), Q_ShipingMarks);
    auto* vs = new QVBoxLayout(tsShipingMarks);
    grade(tsShipingMarks, vs, grdShipingMarks, "grdShipingMarks", btnAddShiping, "btnAddShiping", btnExcluirShiping,
          "btnExcluirShiping", pmShiping, "pmShiping", AdicionaShiping1, "AdicionaShiping1", ExcluiShiping1,
          "ExcluiShiping1", &T::btnAddShipingClick, &T::btnExcluirShipingClick);
    vcl::GridLevel* lm = grdShipingMarks->Level();
    lm->SetDataSource(&DS_ShipingMarks);
    lm->AddColumn(u"grdShipingMarksSHIPING_MARK"_s, u"SHIPING_MARK"_s, u"Shipping Marks"_s)->SetWidth(600);
    lm->SetNewItemRow(true);

    b.query(VCL_M(Q_TituloPagar)).sql(Sql(u"ContainerJanela.Q_TituloPagar"_s).linhas);
    b.query(VCL_M(Q_Consulta_Pedido)).sql(Sql(u"ContainerJanela.Q_Consulta_Pedido"_s).linhas);
}

// ---------------------------------------------------------------- helpers

double TF_OrdemVendaExportacaoDetalheContainer::ParametroExp(const char* coluna) const
{
    const db::Query& p = detalhe_->Q_ParametroExportacao;
    if (!p.Active() || p.IsEmpty()) return 0;
    const db::Field* f = p.FindField(QString::fromLatin1(coluna));
    return f ? numero(f->Value()) : 0;
}

QString TF_OrdemVendaExportacaoDetalheContainer::ParametroTexto(const char* coluna) const
{
    const db::Query& p = detalhe_->Q_ParametroExportacao;
    if (!p.Active() || p.IsEmpty()) return {};
    const db::Field* f = p.FindField(QString::fromLatin1(coluna));
    return f ? f->AsString().trimmed() : QString();
}

rtl::Variant TF_OrdemVendaExportacaoDetalheContainer::CampoContainer(const char* campo) const
{
    const db::DataSet& c = Container();
    if (!c.Active()) return rtl::Variant::null();
    const db::Field* f = c.FindField(QString::fromLatin1(campo));
    return f ? f->Value() : rtl::Variant::null();
}

double TF_OrdemVendaExportacaoDetalheContainer::IdContainer() const
{
    return numero(CampoContainer("ID_CONTAINER"));
}

void TF_OrdemVendaExportacaoDetalheContainer::Reabre(db::Query& q, const QString& parametro)
{
    q.Close();
    q.ParamByName(parametro).setValue(IdContainer());
    q.Open();
}

void TF_OrdemVendaExportacaoDetalheContainer::AbreProdutos()
{
    const rtl::Variant atual =
        Q_ContainerProduto.Active() && !Q_ContainerProduto.IsEmpty() ? Q_ContainerProduto.FieldByName(u"ID_CONTAINER_PRODUTO"_s).Value()
                                                                      : rtl::Variant::null();
    reabrindo_ = true;
    struct Fim {
        bool& r;
        ~Fim() { r = false; }
    } fim{reabrindo_};
    Reabre(Q_ContainerProduto, u"id_container"_s);
    if (!vazio(atual)) Q_ContainerProduto.Locate(u"ID_CONTAINER_PRODUTO"_s, atual);
}

void TF_OrdemVendaExportacaoDetalheContainer::GravaContainerNovo()
{
    if (Container().State() != db::DataSetState::Insert) return;
    Grava();
    Altera();
}

void TF_OrdemVendaExportacaoDetalheContainer::GravaContainerEditado()
{
    if (!editando(Container())) return;
    Grava();
    Altera();
}

void TF_OrdemVendaExportacaoDetalheContainer::GravaNaHora(db::DataSet& d)
{
    // Written now and taken out of the cache, so a save around it (the line
    // window's) has nothing left to write twice; alone, in a short transaction.
    db::TransactionGuard t(detalhe_->Base());
    d.ApplyUpdates();
    t.commit();
    d.CommitUpdates();
}

void TF_OrdemVendaExportacaoDetalheContainer::Recusa(const QString& mensagem, vcl::Control* edit)
{
    if (mensagem.isEmpty()) return;
    application()->MessageDlg(mensagem, vcl::mtError, vcl::mbOK);
    if (edit && edit->CanFocus()) edit->SetFocus();
    rtl::Abort();
}

void TF_OrdemVendaExportacaoDetalheContainer::AplicaTravaIntegracao(bool editaContainer)
{
    editaContainer_ = editaContainer;
    for (vcl::SpeedButton* c : {B_Novo, B_Grava}) c->SetEnabled(editaContainer);
    for (vcl::MenuItem* m : {Novo1, Grava1}) m->SetEnabled(editaContainer);
    pnlCabecalho->SetEnabled(editaContainer);
    for (vcl::TabSheet* t : {tsObservacaoExpedicao, tsCertificados, tsExportacaoIndireta, tsShipingMarks})
        t->SetEnabled(editaContainer);
}

// ---------------------------------------------------------------- show and its controls

void TF_OrdemVendaExportacaoDetalheContainer::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormShow(Sender);
    if (!detalhe_->Q_ParametroExportacao.Active()) detalhe_->buscaParametrosExp();
    PageControl1->SetActivePage(tsProdutos);

    Reabre(Q_ExportIndireta, u"id_container"_s);
    ControlesExportacaoIndireta(numero(CampoContainer("EXPORTACAO_INDIRETA")) == 1);

    AbreProdutos();
    if (!Q_ContainerProduto.IsEmpty() && numero(Q_ContainerProduto.FieldByName(u"TOTAL_SEM_ID"_s).Value()) > 0) {
        ReparaChavesProdutos(detalhe_->Base(), IdContainer());
        AbreProdutos();
    }
    Reabre(Q_ContainerCertificado, u"ID_CONTAINER"_s);
    if (const QString m = ParametroTexto("MASCARA_CERTIFICADO_SANITARIO"); !m.isEmpty())
        Q_ContainerCertificado.FieldByName(u"NUMERO"_s).setEditMask(m);
    if (const QString m = ParametroTexto("MASCARA_NUMERO_CONTAINER"); !m.isEmpty())
        Container().FieldByName(u"NUMERO_CONTAINER"_s).setEditMask(m);

    const bool temParametros = detalhe_->Q_ParametroExportacao.Active() && !detalhe_->Q_ParametroExportacao.IsEmpty();
    if (temParametros) {
        const bool fob = ParametroExp("UTILIZA_VALOR_BASE_FOB") == 1;
        lbFrete->SetVisible(!fob);
        DBEdtValorFrete->SetVisible(!fob);
        vcl::DBGrid* g = DBTVContainerProdutoDetalhe;
        for (const char* c : {"VALOR_UNITARIO_FOB", "VALOR_TOTAL_FOB", "VALOR_FRETE", "VALOR_TOTAL_FOB_TRANSFERENCIA"})
            g->ColumnByFieldName(QString::fromLatin1(c))->SetVisible(fob);
        g->ColumnByFieldName(u"VALOR"_s)->SetVisible(true);
        g->ColumnByFieldName(u"SEQUENCIA_EMBARQUE"_s)->SetVisible(ParametroTexto("TIPO_TRANSFERENCIA") == u"F"_s);
        Reabre(Q_ShipingMarks, u"id_container"_s);
    }
    const bool semNota = vazio(CampoContainer("NUMERO_NOTA"));
    DevudeDBDateTimeEdit3->SetEnabled(semNota);
    ControlesEstufagem();
    BotoesProdutos();
    ControlesCambio();

    Label17->SetCaption(detalhe_->Q_Invoice.Active() && !detalhe_->Q_Invoice.IsEmpty()
                            ? LegendaFreteCompanhia(detalhe_->Q_Invoice.FieldByName(u"MODO_TRANSPORTE"_s).AsString())
                            : u"Frete Companhia"_s);
    const bool titulo = numero(CampoContainer("FRETE_COMPANHIA")) > 0;
    for (vcl::Control* c : std::initializer_list<vcl::Control*>{Label18, Label24, DBText8, DBText9}) c->SetVisible(titulo);
    if (titulo) {
        Reabre(Q_TituloPagar, u"id_container"_s);
        db::DataSet& c = Container();
        if (!Q_TituloPagar.IsEmpty() && editando(c)) {
            for (const char* campo : {"NUMERO_TITULO", "DATA_VENCIMENTO"}) {
                const rtl::Variant v = Q_TituloPagar.FieldByName(QString::fromLatin1(campo)).Value();
                if (db::Field* f = c.FindField(QString::fromLatin1(campo)); f && f->Value().toString() != v.toString())
                    f->setValue(v);
            }
        }
    }
    Q_DescricaoLocal.Close();
    Q_DescricaoLocal.Open();
}

void TF_OrdemVendaExportacaoDetalheContainer::ControlesExportacaoIndireta(bool indireta)
{
    const bool semNota = !Q_ExportIndireta.Active() || Q_ExportIndireta.IsEmpty();
    gbNotas->SetEnabled(indireta);
    habilita(b_Fornecedor, indireta && semNota);
    habilita(DBEditFornecedor, indireta && semNota);
    DBEditFornecedor->SetColor(indireta ? kBranco : kMenu);
    for (vcl::SpeedButton* b : {B_IncluiNota, B_ExcluiNota}) b->SetEnabled(indireta);
    for (vcl::MenuItem* m : {AdicionaNota1, ExcluiNota1}) m->SetEnabled(indireta);
}

void TF_OrdemVendaExportacaoDetalheContainer::ControlesEstufagem()
{
    const ov::ControlesEstufagem c = RegraEstufagem(cxDBRadioGroup1->ItemIndex(), CampoContainer("NUMERO_NOTA"));
    for (vcl::DBEdit* e : {DBEdit2, DBEdit10, DBEdit11}) habilita(e, c.armazem, true);
    for (vcl::SpeedButton* s : {SpeedButton1, SpeedButton3}) s->SetEnabled(c.armazem);
    db::DataSet& d = Container();
    if (c.armazem && d.Active()) {
        // Whether the container has lines decides the grid's remittance column.
        db::Query& v = detalhe_->Q_VerificaProduto;
        v.Close();
        v.ParamByName(u"ID_CONTAINER"_s).setValue(IdContainer());
        v.Open();
    }
    if (editando(d) && !c.descricao.isEmpty())
        if (db::Field* f = d.FindField(u"DESC_TIPO_ESTUFAGEM"_s); f && f->AsString() != c.descricao)
            f->setAsString(c.descricao);
    const QString descricao = d.Active() && d.FindField(u"DESC_TIPO_ESTUFAGEM"_s)
                                  ? d.FieldByName(u"DESC_TIPO_ESTUFAGEM"_s).AsString()
                                  : c.descricao;
    DBTVContainerProdutoDetalheQUANTIDADE->SetVisible(c.quantidadeVisivel);
    DBTVContainerProdutoDetalhe->ColumnByFieldName(u"LOCAL_EXPEDICAO"_s)->SetVisible(descricao == u"Ambos"_s);
}

void TF_OrdemVendaExportacaoDetalheContainer::BotoesProdutos()
{
    const ov::BotoesProdutos b =
        RegraBotoesProdutos(CampoContainer("NUMERO_NOTA"), CampoContainer("NOTA_SAIDA"), CampoContainer("SEQUENCIAL_PEDIDO"));
    b_adiciona->SetEnabled(b.adiciona && editaContainer_);
    b_exclui->SetEnabled(b.exclui && editaContainer_);
    b_altera->SetEnabled(b.altera);
}

void TF_OrdemVendaExportacaoDetalheContainer::ControlesCambio()
{
    QString situacao;
    if (!vazio(CampoContainer("SEQUENCIAL_PEDIDO"))) {
        Reabre(Q_Consulta_Pedido, u"id_container"_s);
        if (!Q_Consulta_Pedido.IsEmpty()) situacao = Q_Consulta_Pedido.FieldByName(u"SITUACAO"_s).AsString();
    }
    const QString cambio = cxDBRadioGroup2->ItemIndex() == 0 ? u"N"_s : CampoContainer("CAMBIO").toString();
    const ov::ControlesCambio c = RegraCambio(cambio, CampoContainer("DATA_LIBERACAO_EXPEDICAO"), situacao);
    cxDBRadioGroup2->SetEnabled(c.radio);
    habilita(DevudeDBDateTimeEdit5, c.dataTaxa, true);
    habilita(DBEdit15, c.dataTaxa, true);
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

// ---------------------------------------------------------------- header lookups

void TF_OrdemVendaExportacaoDetalheContainer::CodigoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key != vcl::VK_F3) return;
    const std::pair<vcl::Component*, vcl::SpeedButton*> pares[] = {
        {DBEdit2, SpeedButton1}, {DBEdit10, SpeedButton3}, {DBEditFornecedor, b_Fornecedor}};
    for (const auto& [edit, botao] : pares)
        if (edit == Sender && botao->Enabled()) botao->Click();
}

void TF_OrdemVendaExportacaoDetalheContainer::Pesquisa(const QString& sql, const QString& campo, vcl::DBEdit* edit,
                                                       void (TF_OrdemVendaExportacaoDetalheContainer::*saida)(vcl::Component*))
{
    if (PesquisaNoCampo(fw::F_PesquisaGlobal5, edit, sql, 1, 2, 3, Container(), campo)) (this->*saida)(edit);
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

void TF_OrdemVendaExportacaoDetalheContainer::b_FornecedorClick(vcl::Component*)
{
    Pesquisa(SqlPesquisaFornecedorJanela(), u"CODIGO_FORNECEDOR_IND"_s, DBEditFornecedor,
             &TF_OrdemVendaExportacaoDetalheContainer::DBEditFornecedorExit);
}

void TF_OrdemVendaExportacaoDetalheContainer::DBEdit2Exit(vcl::Component*)
{
    db::DataSet& c = Container();
    const rtl::Variant id = CampoContainer("ID_ARMAZEM_EXPORTACAO");
    if (vazio(id) || !editando(c) || !c.FindField(u"DESCRICAO_ARMAZEM"_s)) return;
    c.FieldByName(u"DESCRICAO_ARMAZEM"_s)
        .setValue(fw::BuscaValorCampo(u"ZORPA_VEN.ARMAZEM_EXPORTACAO"_s, u"NOME"_s, u"ID_ARMAZEM_EXPORTACAO"_s, QString(), id));
}

void TF_OrdemVendaExportacaoDetalheContainer::DBEdit10Exit(vcl::Component*)
{
    db::DataSet& c = Container();
    const rtl::Variant id = CampoContainer("SEQUENCIAL_TRANSPORTADORA");
    if (vazio(id) || !editando(c) || !c.FindField(u"RAZAO_SOCIAL_TRANSPORTADORA"_s)) return;
    const rtl::Variant razao = fw::BuscaValorCampo(u"ZORPA_VEN.TRANSPORTADORA"_s, u"RAZAO_SOCIAL"_s,
                                                   u"SEQUENCIAL_TRANSPORTADORA"_s, QString(), id);
    c.FieldByName(u"RAZAO_SOCIAL_TRANSPORTADORA"_s).setValue(razao);
    Recusa(ChecaTransportadoraJanela(detalhe_->Base(), id, razao.toString()), DBEdit10);
}

void TF_OrdemVendaExportacaoDetalheContainer::DBEditFornecedorExit(vcl::Component*)
{
    db::DataSet& c = Container();
    const rtl::Variant id = CampoContainer("CODIGO_FORNECEDOR_IND");
    if (vazio(id) || !editando(c) || !c.FindField(u"RAZAO_FORNECEDOR_IND"_s)) return;
    const rtl::Variant razao =
        fw::BuscaValorCampo(u"ZORPA_MAT.FORNECEDOR"_s, u"RAZAO_SOCIAL"_s, u"CODIGO_FORNECEDOR"_s, QString(), id);
    c.FieldByName(u"RAZAO_FORNECEDOR_IND"_s).setValue(razao);
    Recusa(ChecaFornecedorJanela(detalhe_->Base(), id, razao.toString()), DBEditFornecedor);
}

void TF_OrdemVendaExportacaoDetalheContainer::DBEdit11Exit(vcl::Component*)
{
    // The plate is kept in capitals.
    db::DataSet& c = Container();
    if (!editando(c) || !c.FindField(u"PLACA_VEICULO"_s)) return;
    const QString placa = c.FieldByName(u"PLACA_VEICULO"_s).AsString();
    if (placa != placa.toUpper()) c.FieldByName(u"PLACA_VEICULO"_s).setAsString(placa.toUpper());
}

// ---------------------------------------------------------------- product lines

int TF_OrdemVendaExportacaoDetalheContainer::SugereSequenciaEmpresa(double idContainer, double codigoEmpresa,
                                                                   const QString&)
{
    return int(numero(ov::SugereSequenciaEmpresa(detalhe_->Base(), idContainer, rtl::Variant(codigoEmpresa))));
}

void TF_OrdemVendaExportacaoDetalheContainer::setaSequenciaEmbarque()
{
    db::Query& l = Q_ContainerProduto;
    if (!l.Active() || !editando(l)) return;
    LinhaJanela linha;
    linha.inserindo = l.State() == db::DataSetState::Insert;
    linha.idContainer = l.FieldByName(u"ID_CONTAINER"_s).Value();
    linha.codigoEmpresa = l.FieldByName(u"CODIGO_EMPRESA"_s).Value();
    linha.codigoEmpresaAnterior = l.FieldByName(u"CODIGO_EMPRESA"_s).OldValue();
    if (const auto s = PropoeSequencia(detalhe_->Base(), linha)) l.FieldByName(u"SEQUENCIA_EMBARQUE"_s).setValue(*s);
}

void TF_OrdemVendaExportacaoDetalheContainer::CalculaTotalProduto()
{
    db::Query& l = Q_ContainerProduto;
    if (!l.Active() || !editando(l)) return;
    const double q = QuantidadeTotalLinha(l.FieldByName(u"TIPO_UNIDADE"_s).AsString(), l.FieldByName(u"QUANTIDADE"_s).Value(),
                                          l.FieldByName(u"QUANTIDADE_EXPEDIDO"_s).Value(),
                                          l.FieldByName(u"PESO_EXPEDIDO"_s).Value());
    const TotaisLinha t = ov::CalculaTotalProduto(q, numero(l.FieldByName(u"VALOR"_s).Value()),
                                                  numero(l.FieldByName(u"VALOR_UNITARIO_FOB"_s).Value()),
                                                  numero(l.FieldByName(u"VALOR_DESCONTO_TRANSFERENCIA"_s).Value()),
                                                  ParametroExp("UTILIZA_VALOR_BASE_FOB") == 1);
    l.FieldByName(u"VALOR_TOTAL"_s).setValue(t.valorTotal);
    l.FieldByName(u"VALOR_TOTAL_TRANSFERENCIA"_s).setValue(t.valorTotalTransferencia);
    l.FieldByName(u"VALOR_TOTAL_FOB"_s).setValue(t.valorTotalFob);
    l.FieldByName(u"VALOR_TOTAL_FOB_TRANSFERENCIA"_s).setValue(t.valorTotalFobTransferencia);
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ContainerProdutoAfterOpen(db::DataSet& d)
{
    auto formato = [&d](std::initializer_list<const char*> campos, const QString& mascara) {
        for (const char* c : campos)
            if (db::Field* f = d.FindField(QString::fromLatin1(c))) f->setDisplayFormat(mascara);
    };
    formato({"VALOR_UNITARIO_FOB", "PESO_EXPEDIDO", "PESO_BRUTO_EXPEDIDO", "VALOR_FRETE", "QUANTIDADE"}, u",0.000"_s);
    formato({"VALOR", "VALOR_DESCONTO_TRANSFERENCIA"}, u",0.00000"_s);
    formato({"VALOR_TOTAL", "VALOR_TOTAL_FOB", "VALOR_TOTAL_TRANSFERENCIA", "VALOR_TOTAL_FOB_TRANSFERENCIA"}, u",0.00"_s);
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ContainerProdutoAfterInsert(db::DataSet& d)
{
    const double id = fw::ProximoSequencial(u"ZORPA_VEN.SQ_CONTAINER_PRODUTO"_s);
    const rtl::Variant idOrdem = detalhe_->Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    // The container's own invoice (the invoices level may stand on another after a search).
    const rtl::Variant idInvoice = CampoContainer("ID_INVOICE");
    for (const auto& [campo, valor] : PadroesNovaLinha(detalhe_->Base(), id, IdContainer(), idOrdem, idInvoice,
                                                       fw::RetornaConfiguracao(u"CALCULO_FATURAMENTO"_s)))
        d.FieldByName(campo).setValue(valor);
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ContainerProdutoBeforePost(db::DataSet& d)
{
    auto campo = [&d](const char* c) -> db::Field& { return d.FieldByName(QString::fromLatin1(c)); };
    LinhaJanela l;
    l.inserindo = d.State() == db::DataSetState::Insert;
    l.idContainerProduto = campo("ID_CONTAINER_PRODUTO").Value();
    l.idContainer = campo("ID_CONTAINER").Value();
    l.idOrdemVenda = campo("ID_ORDEM_VENDA").Value();
    l.codigoEmpresa = campo("CODIGO_EMPRESA").Value();
    l.codigoEmpresaAnterior = campo("CODIGO_EMPRESA").OldValue();
    l.sequenciaEmbarque = campo("SEQUENCIA_EMBARQUE").Value();
    l.codigoProduto = campo("CODIGO_PRODUTO").Value();
    l.quantidade = campo("QUANTIDADE").Value();
    l.quantidadeExpedido = campo("QUANTIDADE_EXPEDIDO").Value();
    l.pesoExpedido = campo("PESO_EXPEDIDO").Value();
    l.valor = campo("VALOR").Value();
    l.valorUnitarioFob = campo("VALOR_UNITARIO_FOB").Value();
    l.tipoUnidade = campo("TIPO_UNIDADE").AsString();
    l.descricaoTipoUnidade = campo("DESCRICAO_TIPO_UNIDADE").AsString();
    const ov::Recusa r = ChecaLinhaJanela(detalhe_->Base(), l,
                                          {ParametroTexto("TIPO_TRANSFERENCIA"), ParametroExp("PERMITE_ALTERAR_VLR_CONTAINER")});
    // What the checks got to set stays on the line, as each step sets it before the next.
    campo("SEQUENCIAL_PRODUTO").setValue(l.sequencialProduto);
    campo("VALOR_TOTAL").setValue(l.valorTotal);
    campo("TIPO_UNIDADE").setAsString(l.tipoUnidade);
    if (!vazio(l.sequenciaEmbarque)) campo("SEQUENCIA_EMBARQUE").setValue(l.sequenciaEmbarque);
    if (l.inserindo && !l.permiteCarregarProducaoDia.isNullOrEmpty())
        campo("PERMITE_CARREGAR_PRODUCAO_DIA").setValue(l.permiteCarregarProducaoDia);
    if (!r) return;
    if (r.erro)
        application()->MessageDlg(r.mensagem, vcl::mtError, vcl::mbOK);
    else
        application()->MessageBox(r.mensagem, kAdvertenciaLinha, vcl::MB_OK | vcl::MB_ICONWARNING);
    rtl::Abort();
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ContainerProdutoAfterPost(db::DataSet& d)
{
    GravaNaHora(d);
    detalhe_->RecalculaTotalInvoice();
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ContainerProdutoBeforeDelete(db::DataSet& d)
{
    if (d.FieldByName(u"CRITERIOS"_s).AsString().toUpper() != u"SIM"_s) return;
    application()->MessageBox(
        u"Existe \"critério de expedição\" lançado para esse Item!\rRemova os critérios para poder excluir o Item."_s,
        u".:: advertência ::."_s, vcl::MB_OK | vcl::MB_ICONWARNING);
    rtl::Abort();
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ContainerProdutoAfterDelete(db::DataSet&)
{
    detalhe_->RecalculaTotalInvoice();
}

void TF_OrdemVendaExportacaoDetalheContainer::b_adicionaClick(vcl::Component*)
{
    GravaContainerNovo();
    F_OrdemVendaExportacaoDetalheContainerProduto->NovoRegistro(Q_ContainerProduto);
    AbreProdutos();
}

void TF_OrdemVendaExportacaoDetalheContainer::b_alteraClick(vcl::Component*)
{
    if (!Q_ContainerProduto.Active() || Q_ContainerProduto.IsEmpty()) return;
    const rtl::Variant linha = Q_ContainerProduto.FieldByName(u"ID_CONTAINER_PRODUTO"_s).Value();
    auto* f = F_OrdemVendaExportacaoDetalheContainerProduto;
    const double knra = ParametroExp("UTILIZA_INTEGRACAO_KNRA");
    const bool edita = !(knra == 1 && ParametroExp("KNRA_PERMITE_EDITAR_CONTAINER") == 0);
    f->edtDescricaoCliente->SetEnabled(edita);
    f->B_Grava->SetEnabled(edita);
    f->PopupMenu1->setEnabled(edita);
    f->PopupMenu2->setEnabled(edita);
    f->Parametro_KNRA = knra;
    f->AlteraRegistro(Q_ContainerProduto);
    Reabre(Q_ContainerProduto, u"id_container"_s);
    if (!vazio(linha)) Q_ContainerProduto.Locate(u"ID_CONTAINER_PRODUTO"_s, linha);
}

void TF_OrdemVendaExportacaoDetalheContainer::b_excluiClick(vcl::Component*)
{
    if (!Q_ContainerProduto.Active() || Q_ContainerProduto.IsEmpty()) return;
    F_OrdemVendaExportacaoDetalheContainerProduto->ExcluiRegistro(Q_ContainerProduto, true, 0);
}

// ---------------------------------------------------------------- certificates and shipping marks

void TF_OrdemVendaExportacaoDetalheContainer::btnAddContainerCertificadoClick(vcl::Component*)
{
    GravaContainerNovo();
    if (cxGrid2->CanFocus()) cxGrid2->SetFocus();
    Q_ContainerCertificado.Insert();
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ContainerCertificadoAfterInsert(db::DataSet& d)
{
    d.FieldByName(u"ID_CONTAINER_CERTIFICADO"_s).setValue(fw::ProximoSequencial(u"ZORPA_VEN.SQ_CONTAINER_CERTIFICADO"_s));
    d.FieldByName(u"ID_CONTAINER"_s).setValue(IdContainer());
    d.FieldByName(u"TIPO"_s).setAsString(u"SA"_s);
    d.FieldByName(u"DESCRICAO_TIPO"_s).setAsString(u"Sanitário"_s);
}

void TF_OrdemVendaExportacaoDetalheContainer::btnExcluiContainerCertificadoClick(vcl::Component*)
{
    if (!Q_ContainerCertificado.Active() || Q_ContainerCertificado.IsEmpty()) return;
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) return;
    Q_ContainerCertificado.Delete();
}

void TF_OrdemVendaExportacaoDetalheContainer::btnAddShipingClick(vcl::Component*)
{
    GravaContainerNovo();
    if (grdShipingMarks->CanFocus()) grdShipingMarks->SetFocus();
    Q_ShipingMarks.Insert();
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ShipingMarksAfterInsert(db::DataSet& d)
{
    d.FieldByName(u"ID_CONTAINER_SHIPING"_s).setValue(fw::ProximoSequencial(u"ZORPA_VEN.SQ_CONTAINER_SHIPING"_s));
    d.FieldByName(u"ID_CONTAINER"_s).setValue(IdContainer());
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ShipingMarksBeforePost(db::DataSet& d)
{
    if (!vazio(d.FieldByName(u"SHIPING_MARK"_s).Value())) return;
    application()->MessageDlg(kShipingVazio, vcl::mtError, vcl::mbOK);
    rtl::Abort();
}

void TF_OrdemVendaExportacaoDetalheContainer::btnExcluirShipingClick(vcl::Component*)
{
    if (!Q_ShipingMarks.Active() || Q_ShipingMarks.IsEmpty()) return;
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) return;
    Q_ShipingMarks.Delete();
}

// ---------------------------------------------------------------- indirect export

void TF_OrdemVendaExportacaoDetalheContainer::DBCB_ExportacaoIndiretaClick(vcl::Component*)
{
    if (DBCB_ExportacaoIndireta->Checked()) {
        ControlesExportacaoIndireta(true);
        return;
    }
    if (!isVisible()) return;
    db::DataSet& c = Container();
    const double id = IdContainer();
    // Every note of the container goes at once: the user says so first.
    if (NotasExportacaoIndireta(detalhe_->Base(), id) > 0 &&
        application()->MessageDlg(kConfirmaExcluirNotas, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) {
        DBCB_ExportacaoIndireta->SetChecked(true);
        if (editando(c)) c.FieldByName(u"EXPORTACAO_INDIRETA"_s).setValue(1);
        return;
    }
    if (!editando(c)) c.Edit();
    c.FieldByName(u"EXPORTACAO_INDIRETA"_s).setValue(0);
    for (const char* campo : {"CODIGO_FORNECEDOR_IND", "RAZAO_FORNECEDOR_IND"})
        if (db::Field* f = c.FindField(QString::fromLatin1(campo))) f->Clear();
    // The container's save and the notes' removal are one unit.
    const auto anterior = OnCommit;
    OnCommit = [this, anterior, id](bool exclusao) {
        if (anterior) anterior(exclusao);
        if (!exclusao) ExcluiNotasExportacaoIndireta(detalhe_->Base(), id);
    };
    struct Devolve {
        std::function<void(bool)>& alvo;
        std::function<void(bool)> valor;
        ~Devolve() { alvo = valor; }
    } devolve{OnCommit, anterior};
    Grava();
    Altera();
    Reabre(Q_ExportIndireta, u"id_container"_s);
    ControlesExportacaoIndireta(false);
}

void TF_OrdemVendaExportacaoDetalheContainer::B_IncluiNotaClick(vcl::Component*)
{
    GravaContainerEditado();
    const rtl::Variant fornecedor = CampoContainer("CODIGO_FORNECEDOR_IND");
    if (vazio(fornecedor)) {
        application()->MessageDlg(kFornecedorNaoInformado, vcl::mtError, vcl::mbOK);
        return;
    }
    const rtl::Variant nota = fw::F_PesquisaGlobal5->Open(SqlPesquisaNotaEntrada(numero(fornecedor), IdContainer()), 5, 3,
                                                          3, fw::pgWordSearch, QString());
    if (vazio(nota)) return;
    Q_ExportIndireta.Insert();
    Q_ExportIndireta.FieldByName(u"SEQUENCIAL_NOTA_ENTRADA"_s).setValue(rtl::Variant(numero(nota)));
    Q_ExportIndireta.Post();
    Reabre(Q_ExportIndireta, u"id_container"_s);
    ControlesExportacaoIndireta(true);
}

void TF_OrdemVendaExportacaoDetalheContainer::B_ExcluiNotaClick(vcl::Component*)
{
    GravaContainerEditado();
    if (!Q_ExportIndireta.Active() || Q_ExportIndireta.IsEmpty()) return;
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) return;
    Q_ExportIndireta.Delete();
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ExportIndiretaAfterInsert(db::DataSet& d)
{
    d.FieldByName(u"ID_CONTAINER_EXPORT_INDIRETA"_s)
        .setValue(fw::ProximoSequencial(u"zorpa_ven.sq_container_export_indireta"_s));
    d.FieldByName(u"ID_CONTAINER"_s).setValue(IdContainer());
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ExportIndiretaAfterPostOuDelete(db::DataSet& d)
{
    GravaNaHora(d);
    const bool semNota = d.IsEmpty();
    habilita(b_Fornecedor, semNota);
    habilita(DBEditFornecedor, semNota);
}

// ---------------------------------------------------------------- saving and leaving

void TF_OrdemVendaExportacaoDetalheContainer::B_GravaClick(vcl::Component* Sender)
{
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
    if (Q_ShipingMarks.Active() && editando(Q_ShipingMarks)) Q_ShipingMarks.Post();
    TEditorRegistro::B_GravaClick(Sender);
}

void TF_OrdemVendaExportacaoDetalheContainer::B_SairClick(vcl::Component* Sender)
{
    if (Container().Active() && !Container().IsEmpty()) detalhe_->validaCambio(Container());
    TEditorRegistro::B_SairClick(Sender);
}

void TF_OrdemVendaExportacaoDetalheContainer::FormClose(vcl::Component* Sender, vcl::TCloseAction& Action)
{
    const double id = IdContainer();
    TEditorRegistro::FormClose(Sender, Action);
    if (Action == vcl::caNone) return;
    // The container as it stands now (a discarded new one is gone).
    if (IdContainer() != id || numero(CampoContainer("EXPORTACAO_INDIRETA")) != 1) return;
    if (NotasExportacaoIndireta(detalhe_->Base(), id) > 0) return;
    application()->MessageDlg(kExportacaoIndiretaSemNota, vcl::mtError, vcl::mbOK);
    Action = vcl::caNone;
}

}  // namespace ov
