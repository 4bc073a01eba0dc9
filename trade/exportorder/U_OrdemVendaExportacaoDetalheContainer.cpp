// The container window's frame: its life (show, save, leave), the helpers
// every tab uses and the grids with their buttons on the right; the header
// and each tab are built in their own files.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainer.h"

#include "db/Transaction.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainerProduto.h"
#include "vcl/Application.h"

#include <QBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

bool TF_OrdemVendaExportacaoDetalheContainer::editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

bool TF_OrdemVendaExportacaoDetalheContainer::vazio(const rtl::Variant& v)
{
    return v.isNullOrEmpty() || v.toString().trimmed().isEmpty();
}

double TF_OrdemVendaExportacaoDetalheContainer::numero(const rtl::Variant& v)
{
    return vazio(v) ? 0.0 : v.toDouble();
}

void TF_OrdemVendaExportacaoDetalheContainer::colore(vcl::Control* c, bool aberto)
{
    static const QColor kBranco(Qt::white);
    static const QColor kMenu(0xEC, 0xE9, 0xD8);
    c->SetColor(aberto ? kBranco : kMenu);
}

void TF_OrdemVendaExportacaoDetalheContainer::habilita(vcl::Control* c, bool sim, bool comCor)
{
    c->SetEnabled(sim);
    if (comCor) colore(c, sim);
}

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
    b.inherited(B_Grava).onClick(&T::B_GravaClick);
    b.inherited(B_Sair).onClick(&T::B_SairClick);
    MontaCabecalho(b);            // .Cabecalho.cpp (with "Observação Expedição")
    MontaProdutos(b);             // .Produtos.cpp
    MontaObservacao(b);           // .Cabecalho.cpp
    MontaCertificados(b);         // .Certificados.cpp
    MontaExportacaoIndireta(b);   // .ExportacaoIndireta.cpp
    MontaShippingMarks(b);        // .ShippingMarks.cpp
    b.query(VCL_M(Q_TituloPagar)).sql(Sql(u"ContainerJanela.Q_TituloPagar"_s).linhas);
    b.query(VCL_M(Q_Consulta_Pedido)).sql(Sql(u"ContainerJanela.Q_Consulta_Pedido"_s).linhas);
    FirstTabField = DBEdit1;
    F_OrdemVendaExportacaoDetalheContainerProduto =
        vcl::createForm<TF_OrdemVendaExportacaoDetalheContainerProduto>(this, this);
}

db::DataSet& TF_OrdemVendaExportacaoDetalheContainer::Container() const
{
    return detalhe_->Q_Container;
}

// A grid with its "Inclui Item" / "Exclui Item" on the right and a pop-up menu twin.
void TF_OrdemVendaExportacaoDetalheContainer::GradeComBotoes(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b,
                                                             const GradeBotoes& m)
{
    using T = TF_OrdemVendaExportacaoDetalheContainer;
    auto* h = new QHBoxLayout;
    m.onde->addLayout(h, 1);
    b.add(m.grid, m.aba).in(h, 1);
    auto* botoes = new QVBoxLayout;
    h->addLayout(botoes);
    b.add(m.inclui, m.aba).caption(u"Inclui Item"_s).hint(u"Inclui Item"_s).in(botoes).onClick(m.incluir);
    b.add(m.exclui, m.aba).caption(u"Exclui Item"_s).hint(u"Exclui Item"_s).in(botoes).onClick(m.excluir);
    botoes->addStretch(1);
    b.add(m.menu, this);
    b.item(m.adiciona, m.menu.ptr, u"&Adiciona"_s, vcl::ShortCut(vcl::VK_INSERT, Qt::NoModifier))
        .onClick(&T::MenuGradeClick);
    b.item(m.excluiItem, m.menu.ptr, u"&Exclui"_s, vcl::ShortCut(vcl::VK_DELETE, Qt::ControlModifier))
        .onClick(&T::MenuGradeClick);
    botaoDoItem_.emplace_back(m.adiciona.ptr, m.inclui.ptr);
    botaoDoItem_.emplace_back(m.excluiItem.ptr, m.exclui.ptr);
    m.grid.ptr->SetPopupMenu(m.menu.ptr);
}

// A grid's pop-up item clicks its button while that one is enabled.
void TF_OrdemVendaExportacaoDetalheContainer::MenuGradeClick(vcl::Component* Sender)
{
    for (const auto& [item, botao] : botaoDoItem_)
        if (item == Sender && botao->Enabled()) botao->Click();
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

// ---------------------------------------------------------------- header lookups

// ---------------------------------------------------------------- product lines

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
