// The "Invoices" tab's container level: the release for shipping and for
// invoicing with its undo, and the buttons that move or copy a container.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainerProduto.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheCopiarContainer.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheMoverContainer.h"
#include "vcl/Application.h"

#include <QBoxLayout>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace ov {

void TF_OrdemVendaExportacaoDetalhe::MontaContainers(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    // The buttons stand on a panel at the grid's right.
    auto* tab = qobject_cast<QBoxLayout*>(TabInvoices->layout());
    auto* linha = new QHBoxLayout;
    tab->removeWidget(grdInvoice);
    linha->addWidget(grdInvoice, 1);
    tab->addLayout(linha, 1);
    b.add(VCL_M(pnlBotoesContainer), TabInvoices).in(linha);
    auto* coluna = new QVBoxLayout(pnlBotoesContainer);
    coluna->setContentsMargins(2, 0, 2, 0);
    // Wide enough for the undo captions, so the grid keeps its width when they change.
    pnlBotoesContainer->setFixedWidth(270);
    const QStyle* st = style();
    b.add(VCL_M(b_LiberarExpedicao), pnlBotoesContainer).caption(kLiberarExpedicao).hint(kLiberarExpedicao).in(coluna)
        .onClick(&T::b_LiberarExpedicaoClick);
    b.add(VCL_M(b_LiberarFaturamento), pnlBotoesContainer).caption(kLiberarFaturamento).hint(kLiberarFaturamento)
        .in(coluna).onClick(&T::b_LiberarFaturamentoClick);
    b.add(VCL_M(b_MoverContainer), pnlBotoesContainer).caption(u"Mover Container"_s)
        .hint(u"Mover container para outra invoice"_s).in(coluna).onClick(&T::b_MoverContainerClick);
    b.add(VCL_M(b_CopiarContainer), pnlBotoesContainer).caption(u"Copiar Container"_s).hint(u"Copiar container"_s)
        .in(coluna).onClick(&T::b_CopiarContainerClick);
    coluna->addStretch(1);
    b_MoverContainer->SetGlyph(st->standardIcon(QStyle::SP_ArrowRight));
    b_CopiarContainer->SetGlyph(st->standardIcon(QStyle::SP_FileDialogNewFolder));
    for (vcl::SpeedButton* s : {b_LiberarExpedicao, b_LiberarFaturamento, b_MoverContainer, b_CopiarContainer}) {
        s->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        s->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Each menu item clicks its button only while that one is enabled.
    b.add(VCL_M(PopupMenuContainer), this);
    auto clica = [](vcl::SpeedButton* botao) {
        return [botao](vcl::Component*) {
            if (botao->Enabled()) botao->Click();
        };
    };
    b.item(VCL_M(LiberarDesfazerLiberaodaExpedio1), PopupMenuContainer, u"Liberar/Desfazer Liberação da Expedição"_s,
           vcl::ShortCut(Qt::Key_E, Qt::ControlModifier));
    LiberarDesfazerLiberaodaExpedio1->OnClick = clica(b_LiberarExpedicao);
    b.item(VCL_M(LiberarDesfazerLiberaodaFaturamento), PopupMenuContainer, u"Liberar/Desfazer Liberação do Faturamento"_s,
           vcl::ShortCut(Qt::Key_F, Qt::ControlModifier));
    LiberarDesfazerLiberaodaFaturamento->OnClick = clica(b_LiberarFaturamento);
    b.item(VCL_M(MoverContainer1), PopupMenuContainer, u"Mover Container"_s, vcl::ShortCut(Qt::Key_M, Qt::ControlModifier));
    MoverContainer1->OnClick = clica(b_MoverContainer);
    b.item(VCL_M(CopiarContainer1), PopupMenuContainer, u"Copiar Container"_s, vcl::ShortCut(Qt::Key_O, Qt::ControlModifier));
    CopiarContainer1->OnClick = clica(b_CopiarContainer);
    grdInvoice->SetPopupMenu(PopupMenuContainer);

    // The stuffing type by its caption and the sales order a release made.
    Q_TiposEstufagem.FieldDefs().Add(u"CODIGO"_s, db::FieldType::String, 1);
    Q_TiposEstufagem.FieldDefs().Add(u"DESCRICAO"_s, db::FieldType::String, 10);
    Q_TiposEstufagem.CreateDataSet();
    for (const char* t : {"L", "T", "A"}) {
        Q_TiposEstufagem.Append();
        Q_TiposEstufagem.FieldByName(u"CODIGO"_s).setAsString(QString::fromLatin1(t));
        Q_TiposEstufagem.FieldByName(u"DESCRICAO"_s).setAsString(DescricaoTipoEstufagem(QString::fromLatin1(t)));
        Q_TiposEstufagem.Post();
    }
    if (vcl::GridLevel* cont = grdInvoice->LevelByName(u"lvContainer"_s)) {
        vcl::LevelColumn* tipo =
            cont->AddColumn(u"DTVContainerDESC_TIPO_ESTUFAGEM"_s, u"TIPO_ESTUFAGEM"_s, u"Tipo Estufagem"_s);
        tipo->SetLookup(&Q_TiposEstufagem, u"CODIGO"_s, u"DESCRICAO"_s);
        tipo->SetReadOnly(true);
        cont->AddColumn(u"DTVContainerSEQUENCIAL_PEDIDO"_s, u"SEQUENCIAL_PEDIDO"_s, u"Pedido Venda"_s)->SetReadOnly(true);
    }

    // A container taking the focus sets the release buttons by its own row;
    // a product line turns both off.
    if (vcl::GridLevel* cont = grdInvoice->LevelByName(u"lvContainer"_s)) {
        cont->OnCanFocusRecord = [this](vcl::GridLevel*, int row, bool& allow) {
            allow = true;
            try {
                const rtl::Variant id = Q_Container.valueAt(row, Q_Container.FieldByName(u"ID_CONTAINER"_s).Index());
                aplicaBotoesLiberacao(LeContainerLiberacao(Base(), id.toDouble()).botoes());
            } catch (...) {
                aplicaBotoesLiberacao(BotoesLiberacao{});
            }
        };
    }
    if (vcl::GridLevel* prod = grdInvoice->LevelByName(u"lvContainerProduto"_s))
        prod->OnCanFocusRecord = [this](vcl::GridLevel*, int, bool& allow) {
            allow = true;
            b_LiberarExpedicao->SetEnabled(false);
            b_LiberarFaturamento->SetEnabled(false);
        };
    Q_Container.AfterScroll = [this](db::DataSet& d) { Q_ContainerAfterScroll(d); };
    Q_Container.AfterOpen = [this](db::DataSet& d) { Q_ContainerAfterScroll(d); };
    aplicaBotoesLiberacao(BotoesLiberacao{});

    F_OrdemVendaExportacaoDetalheMoverContainer = vcl::createForm<TF_OrdemVendaExportacaoDetalheMoverContainer>(this, this);
    F_OrdemVendaExportacaoDetalheCopiarContainer = vcl::createForm<TF_OrdemVendaExportacaoDetalheCopiarContainer>(this, this);
    F_OrdemVendaExportacaoDetalheContainerProduto =
        vcl::createForm<TF_OrdemVendaExportacaoDetalheContainerProduto>(this, this);
    // A double click on a product line opens it.
    grdInvoice->OnDblClick = [this](vcl::Component*) {
        if (grdInvoice->FocusedLevel() == grdInvoice->LevelByName(u"lvContainerProduto"_s)) AlteraContainerProduto();
    };
}

void TF_OrdemVendaExportacaoDetalhe::AlteraContainerProduto()
{
    if (!Q_ContainerProduto.Active() || Q_ContainerProduto.IsEmpty()) return;
    const rtl::Variant idContainer = Q_ContainerProduto.FieldByName(u"ID_CONTAINER"_s).Value();
    const rtl::Variant idLinha = Q_ContainerProduto.FieldByName(u"ID_CONTAINER_PRODUTO"_s).Value();
    // The container's stuffing type and invoice numbers decide what may change.
    Q_Container.Locate(u"ID_CONTAINER"_s, idContainer);
    const rtl::Variant idInvoice = Q_Container.FieldByName(u"ID_INVOICE"_s).Value();
    F_OrdemVendaExportacaoDetalheContainerProduto->Parametro_KNRA =
        Q_ParametroExportacao.Active() && !Q_ParametroExportacao.IsEmpty()
            ? Q_ParametroExportacao.FieldByName(u"UTILIZA_INTEGRACAO_KNRA"_s).AsFloat()
            : 0;
    F_OrdemVendaExportacaoDetalheContainerProduto->AlteraRegistro(Q_ContainerProduto);
    ReabreContainers(idInvoice, idContainer);
    if (Q_ContainerProduto.Locate(u"ID_CONTAINER_PRODUTO"_s, idLinha))
        grdInvoice->FocusRecord(grdInvoice->LevelByName(u"lvContainerProduto"_s), Q_ContainerProduto.currentRow());
}

double TF_OrdemVendaExportacaoDetalhe::IdOrdemVenda() const
{
    return Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat();
}

void TF_OrdemVendaExportacaoDetalhe::aplicaBotoesLiberacao(const BotoesLiberacao& botoes)
{
    b_LiberarExpedicao->SetHint(botoes.hintExpedicao.isEmpty() ? kLiberarExpedicao : botoes.hintExpedicao);
    b_LiberarExpedicao->SetCaption(b_LiberarExpedicao->Hint());
    b_LiberarFaturamento->SetHint(botoes.hintFaturamento.isEmpty() ? kLiberarFaturamento : botoes.hintFaturamento);
    b_LiberarFaturamento->SetCaption(b_LiberarFaturamento->Hint());
    const QStyle* st = style();
    b_LiberarExpedicao->SetGlyph(st->standardIcon(botoes.liberado ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogApplyButton));
    b_LiberarFaturamento->SetGlyph(st->standardIcon(botoes.liberado ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogApplyButton));
    b_LiberarExpedicao->SetEnabled(botoes.expedicao);
    b_LiberarFaturamento->SetEnabled(botoes.faturamento);
    const bool temContainer = Q_Container.Active() && !Q_Container.IsEmpty();
    b_MoverContainer->SetEnabled(temContainer);
    b_CopiarContainer->SetEnabled(temContainer);
}

void TF_OrdemVendaExportacaoDetalhe::setaBotaoLiberarExpedicao(const rtl::Variant& vTipoEstufagem,
                                                               const rtl::Variant& vIniciouExpedicao,
                                                               const rtl::Variant& vNumeroNota,
                                                               const rtl::Variant& vSequencialPedido)
{
    aplicaBotoesLiberacao(RegraBotoesLiberacao(Q_Container.Active(), vTipoEstufagem.toString(), vIniciouExpedicao,
                                               vNumeroNota, vSequencialPedido));
}

void TF_OrdemVendaExportacaoDetalhe::Q_ContainerAfterScroll(db::DataSet&)
{
    if (!Q_Container.Active() || Q_Container.IsEmpty()) {
        aplicaBotoesLiberacao(BotoesLiberacao{});
        return;
    }
    // The loaded lots and outgoing invoices come from the sales order: read them with the row.
    const SituacaoLiberacao s = LeContainerLiberacao(Base(), Q_Container.FieldByName(u"ID_CONTAINER"_s).AsFloat());
    if (!s.existe) {
        aplicaBotoesLiberacao(BotoesLiberacao{});
        return;
    }
    setaBotaoLiberarExpedicao(s.tipoEstufagem, s.iniciouExpedicao, s.nota, s.sequencialPedido);
}

void TF_OrdemVendaExportacaoDetalhe::ReabreContainers(const rtl::Variant& idInvoice, const rtl::Variant& idContainer)
{
    CarregaInvoices();
    if (!idInvoice.isNullOrEmpty()) Q_Invoice.Locate(u"ID_INVOICE"_s, idInvoice);
    if (!idContainer.isNullOrEmpty() && Q_Container.Locate(u"ID_CONTAINER"_s, idContainer))
        grdInvoice->FocusRecord(grdInvoice->LevelByName(u"lvContainer"_s), Q_Container.currentRow());
    Q_ContainerAfterScroll(Q_Container);
}

void TF_OrdemVendaExportacaoDetalhe::salvaOrdemEmEdicao()
{
    if (grdInvoice->CanFocus()) grdInvoice->SetFocus();
    if (Ordem().State() == db::DataSetState::Edit) {
        Grava();
        Altera();
    }
}

void TF_OrdemVendaExportacaoDetalhe::b_LiberarExpedicaoClick(vcl::Component*)
{
    if (!Q_Container.Active() || Q_Container.IsEmpty()) return;
    const double idContainer = Q_Container.FieldByName(u"ID_CONTAINER"_s).AsFloat();
    // Read again right before deciding: lots loaded meanwhile turn the button off.
    const SituacaoLiberacao s = LeContainerLiberacao(Base(), idContainer);
    aplicaBotoesLiberacao(s.botoes());
    if (!b_LiberarExpedicao->Enabled()) return;
    salvaOrdemEmEdicao();
    const bool liberado = s.liberado();
    vcl::Application* app = application();
    if (app->MessageDlg(PerguntaLiberacao(true, liberado, s.numeroContainer), vcl::mtConfirmation, vcl::mbYesNo) ==
        vcl::mrYes) {
        try {
            if (liberado)
                DesfazLiberacaoContainer(Base(), idContainer);
            else
                LiberaContainer(Base(), s.idInvoice.toDouble(), idContainer, true);
            ReabreContainers(s.idInvoice, idContainer);
            app->MessageDlg(SucessoLiberacao(true, liberado), vcl::mtInformation, vcl::mbOK);
        } catch (const rtl::EAbort&) {
            throw;
        } catch (const std::exception& e) {
            app->MessageDlg(ProblemaLiberacaoExpedicao(liberado) + u"\r"_s + QString::fromUtf8(e.what()), vcl::mtError,
                            vcl::mbOK);
        }
    }
    HabilitaMoeda(IdOrdemVenda());
}

void TF_OrdemVendaExportacaoDetalhe::b_LiberarFaturamentoClick(vcl::Component*)
{
    if (!Q_Container.Active() || Q_Container.IsEmpty()) return;
    salvaOrdemEmEdicao();
    const double idContainer = Q_Container.FieldByName(u"ID_CONTAINER"_s).AsFloat();
    const rtl::Variant idInvoice = Q_Container.FieldByName(u"ID_INVOICE"_s).Value();
    const QString numero = Q_Container.FieldByName(u"NUMERO_CONTAINER"_s).AsString();
    const bool liberado = !Q_Container.FieldByName(u"SEQUENCIAL_PEDIDO"_s).Value().isNullOrEmpty();
    vcl::Application* app = application();
    // The currency lock is looked at again whatever happens below.
    struct Moeda {
        TF_OrdemVendaExportacaoDetalhe* d;
        ~Moeda() { d->HabilitaMoeda(d->IdOrdemVenda()); }
    } moeda{this};
    if (app->MessageDlg(PerguntaLiberacao(false, liberado, numero), vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes)
        return;
    if (!liberado) {
        // The container's own invoice, which the invoice level may not stand on.
        if (!Q_Invoice.Locate(u"ID_INVOICE"_s, idInvoice)) return;
        const QString falta = FaltaOrigemFaturamento(Q_Invoice.FieldByName(u"PORTO_ORIGEM"_s).Value(),
                                                     Q_Invoice.FieldByName(u"MODO_TRANSPORTE"_s).AsString());
        if (!falta.isEmpty()) {
            app->MessageDlg(falta, vcl::mtWarning, vcl::mbOK);
            return;
        }
        LiberaContainer(Base(), idInvoice.toDouble(), idContainer, false);
    } else {
        DesfazLiberacaoContainer(Base(), idContainer);
    }
    ReabreContainers(idInvoice, idContainer);
    app->MessageDlg(SucessoLiberacao(false, liberado), vcl::mtInformation, vcl::mbOK);
}

void TF_OrdemVendaExportacaoDetalhe::b_MoverContainerClick(vcl::Component*)
{
    if (!Q_Container.Active() || Q_Container.IsEmpty()) return;
    F_OrdemVendaExportacaoDetalheMoverContainer->ShowModal();
}

void TF_OrdemVendaExportacaoDetalhe::b_CopiarContainerClick(vcl::Component*)
{
    if (!Q_Container.Active() || Q_Container.IsEmpty()) return;
    F_OrdemVendaExportacaoDetalheCopiarContainer->ShowModal();
}

}  // namespace ov
