// The "Invoices" tab's container and product-line levels: the containers'
// dataset with its writes, defaults, checks and per-row locks, the lookups of
// the warehouse, remittance invoice and carrier, the remittance fill, the
// product lines as the grid edits them, the release for shipping and for
// invoicing with its undo, and the buttons that move or copy a container.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "db/Transaction.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheCopiarContainer.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheMoverContainer.h"
#include "trade/exportorder/regras/InvoiceRegras.h"
#include "trade/exportorder/regras/ProdutosRegras.h"
#include "vcl/Application.h"

#include <QApplication>
#include <QBoxLayout>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

// The window's two styles of the container levels: grey for what may be
// typed into, and the container level's own background.
const vcl::CellStyle cxStyle15{QColor(0xCF, 0xCF, 0xCF), QColor(), false};
const vcl::CellStyle cxStyle21{QColor(0xDF, 0xDE, 0xFF), QColor(), false};
// Used to take the grey off the price columns again; an empty style leaves the cell to the grid's
// own look.
const vcl::CellStyle kSemEstilo{};
const QString kAdvertencia = u".:: Advertência ::."_s;

bool emEdicao(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

// Gives 0 for closed or empty parameters and for a column that is not in the query, so a rule that
// asks for 1 reads them as switched off.
double parametroExp(const db::Query& q, const char* coluna)
{
    if (!q.Active() || q.IsEmpty()) return 0;
    const db::Field* f = q.FindField(QString::fromLatin1(coluna));
    return f ? f->AsFloat() : 0;
}

// Gives an empty text in the same cases, which the callers take as no mask or no match.
QString textoParametro(const db::Query& q, const char* coluna)
{
    if (!q.Active() || q.IsEmpty()) return {};
    const db::Field* f = q.FindField(QString::fromLatin1(coluna));
    return f ? f->AsString() : QString();
}

// Runs `f` with a flag up, so a field's change handler does not answer the
// window's own writes.
struct Sinal {
    // A counter and not a plain flag, because the scopes nest. Choosing a product raises it to 1
    // and `BuscaDadosProduto` raises it to 2; when the inner scope ends it is back at 1, so the
    // handlers stay quiet until the outer one ends too.
    int& n;
    explicit Sinal(int& v) : n(v) { ++n; }
    ~Sinal() { --n; }
};

}  // namespace

// Needs the invoice grid already placed in the tab's layout and its levels created, since it moves
// the grid beside the new button panel and hangs handlers on the levels by name.
void TF_OrdemVendaExportacaoDetalhe::MontaContainers(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    // The buttons stand on a panel at the grid's right.
    auto* tab = qobject_cast<QBoxLayout*>(TabInvoices->layout());
    // The grid leaves the vertical layout and comes back inside a horizontal one next to the
    // panel. Stretch 1 gives it all the width the fixed panel does not take.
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

    b.add(VCL_M(PopupMenuContainer), this);
    // The pop-up items share one handler, which pairs each with its button, so the menu, the
    // shortcut and the button run the same code. A new item also needs its pair in
    // `MenuItemBotaoClick`.
    b.item(VCL_M(LiberarDesfazerLiberaodaExpedio1), PopupMenuContainer, u"Liberar/Desfazer Liberação da Expedição"_s,
           vcl::ShortCut(Qt::Key_E, Qt::ControlModifier))
        .onClick(&T::MenuItemBotaoClick);
    b.item(VCL_M(LiberarDesfazerLiberaodaFaturamento), PopupMenuContainer, u"Liberar/Desfazer Liberação do Faturamento"_s,
           vcl::ShortCut(Qt::Key_F, Qt::ControlModifier))
        .onClick(&T::MenuItemBotaoClick);
    b.item(VCL_M(MoverContainer1), PopupMenuContainer, u"Mover Container"_s, vcl::ShortCut(Qt::Key_M, Qt::ControlModifier))
        .onClick(&T::MenuItemBotaoClick);
    b.item(VCL_M(CopiarContainer1), PopupMenuContainer, u"Copiar Container"_s, vcl::ShortCut(Qt::Key_O, Qt::ControlModifier))
        .onClick(&T::MenuItemBotaoClick);
    grdInvoice->SetPopupMenu(PopupMenuContainer);

    if (vcl::GridLevel* cont = grdInvoice->LevelByName(u"lvContainer"_s))
        b.level(cont).onCanFocusRecord(&T::lvContainerCanFocusRecord);
    // Takes the key event for the whole grid; the handler passes keys from other levels on to
    // `DTVInvoiceKeyDown`, which would otherwise get none.
    b.inherited(grdInvoice).onKeyDown(&T::grdInvoiceKeyDown);
    if (vcl::GridLevel* prod = grdInvoice->LevelByName(u"lvContainerProduto"_s))
        b.level(prod).onCanFocusRecord(&T::lvContainerProdutoCanFocusRecord);
    // Gives the buttons their starting captions and state before a container is loaded.
    aplicaBotoesLiberacao(BotoesLiberacao{});

    // Both windows are made once here and shown by the move and copy buttons, so they must exist
    // before the first click.
    F_OrdemVendaExportacaoDetalheMoverContainer = vcl::createForm<TF_OrdemVendaExportacaoDetalheMoverContainer>(this, this);
    F_OrdemVendaExportacaoDetalheCopiarContainer = vcl::createForm<TF_OrdemVendaExportacaoDetalheCopiarContainer>(this, this);
}

// A pop-up item of the containers or of the discounts clicks its button only
// while that one is enabled.
void TF_OrdemVendaExportacaoDetalhe::MenuItemBotaoClick(vcl::Component* Sender)
{
    // The button's own state is the single rule for whether an action is open: a shortcut can be
    // pressed at any time, so it is looked at here before the click. The discount items use the
    // same table.
    const std::pair<vcl::MenuItem*, vcl::SpeedButton*> pares[] = {
        {LiberarDesfazerLiberaodaExpedio1, b_LiberarExpedicao}, {LiberarDesfazerLiberaodaFaturamento, b_LiberarFaturamento},
        {MoverContainer1, b_MoverContainer}, {CopiarContainer1, b_CopiarContainer},
        {AdicionaDesconto1, b_AdicionaDesconto}, {ModificaDesconto1, b_ModificaDesconto},
        {ExcluiDesconto1, b_ExcluiDesconto}};
    for (const auto& [item, botao] : pares)
        if (Sender == item && botao->Enabled()) botao->Click();
}

// A container taking the focus sets the release buttons by its own row; a
// product line turns both off.
void TF_OrdemVendaExportacaoDetalhe::lvContainerCanFocusRecord(vcl::GridLevel*, int row, bool& allow)
{
    allow = true;
    // Kept for the key handler, which expands or collapses this row.
    RecordContainer = row;
    try {
        // The id is taken from the row being offered, which need not be the dataset's current one.
        // Its state is then read from the database.
        const rtl::Variant id = Q_Container.valueAt(row, Q_Container.FieldByName(u"ID_CONTAINER"_s).Index());
        aplicaBotoesLiberacao(LeContainerLiberacao(Base(), id.toDouble()).botoes());
    } catch (...) {
        // If the row cannot be read, the release buttons fall back to their default state and the
        // focus still moves, instead of an error at each step through the grid.
        aplicaBotoesLiberacao(BotoesLiberacao{});
    }
}

void TF_OrdemVendaExportacaoDetalhe::lvContainerProdutoCanFocusRecord(vcl::GridLevel*, int, bool& allow)
{
    allow = true;
    // Just the two release buttons are switched; their captions stay, as do the move and copy
    // buttons, which act on the current container.
    b_LiberarExpedicao->SetEnabled(false);
    b_LiberarFaturamento->SetEnabled(false);
}

// With the container level focused, Left collapses and Right expands the
// container last offered the focus; errors are ignored.
void TF_OrdemVendaExportacaoDetalhe::grdInvoiceKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift)
{
    vcl::GridLevel* cont = grdInvoice->LevelByName(u"lvContainer"_s);
    // Compared with the container level first, so arrows on the other levels keep their meaning
    // from `DTVInvoiceKeyDown`.
    if (grdInvoice->FocusedLevel() != cont) {
        DTVInvoiceKeyDown(Sender, Key, Shift);
        return;
    }
    // A negative row means no container was offered the focus yet, so there is nothing to expand
    // or collapse.
    if (RecordContainer < 0 || (Key != vcl::VK_LEFT && Key != vcl::VK_RIGHT)) return;
    try {
        if (Key == vcl::VK_LEFT)
            grdInvoice->Collapse(cont, RecordContainer);
        else
            grdInvoice->Expand(cont, RecordContainer);
    } catch (...) {
    }
}

double TF_OrdemVendaExportacaoDetalhe::IdOrdemVenda() const
{
    return Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat();
}

// The one place that sets captions, icons and state of the container buttons, so every caller
// leaves them consistent. It touches no data.
void TF_OrdemVendaExportacaoDetalhe::aplicaBotoesLiberacao(const BotoesLiberacao& botoes)
{
    // An empty hint stands for the normal release text, so a rule fills it in only when the button
    // should read otherwise. The caption is then copied from the hint, which keeps the two equal.
    b_LiberarExpedicao->SetHint(botoes.hintExpedicao.isEmpty() ? kLiberarExpedicao : botoes.hintExpedicao);
    b_LiberarExpedicao->SetCaption(b_LiberarExpedicao->Hint());
    b_LiberarFaturamento->SetHint(botoes.hintFaturamento.isEmpty() ? kLiberarFaturamento : botoes.hintFaturamento);
    b_LiberarFaturamento->SetCaption(b_LiberarFaturamento->Hint());
    const QStyle* st = style();
    // Both icons follow the same `liberado` flag: a cancel sign when a click would undo the
    // release, an apply sign when it would release.
    b_LiberarExpedicao->SetGlyph(st->standardIcon(botoes.liberado ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogApplyButton));
    b_LiberarFaturamento->SetGlyph(st->standardIcon(botoes.liberado ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogApplyButton));
    b_LiberarExpedicao->SetEnabled(botoes.expedicao);
    b_LiberarFaturamento->SetEnabled(botoes.faturamento);
    // Moving and copying depend only on a container being loaded, whatever the release rule says
    // about the other two.
    const bool temContainer = Q_Container.Active() && !Q_Container.IsEmpty();
    b_MoverContainer->SetEnabled(temContainer);
    b_CopiarContainer->SetEnabled(temContainer);
}

// Turns the values of one container into button states through `RegraBotoesLiberacao`. The caller
// supplies them, so values just read from the database can be used instead of those loaded in the
// grid.
void TF_OrdemVendaExportacaoDetalhe::setaBotaoLiberarExpedicao(const rtl::Variant& vTipoEstufagem,
                                                               const rtl::Variant& vIniciouExpedicao,
                                                               const rtl::Variant& vNumeroNota,
                                                               const rtl::Variant& vSequencialPedido)
{
    aplicaBotoesLiberacao(RegraBotoesLiberacao(Q_Container.Active(), vTipoEstufagem.toString(), vIniciouExpedicao,
                                               vNumeroNota, vSequencialPedido));
}

// Loads everything again and goes back to where the user was. A null id skips its search, so a
// caller that has just deleted containers passes null for the container.
void TF_OrdemVendaExportacaoDetalhe::ReabreContainers(const rtl::Variant& idInvoice, const rtl::Variant& idContainer)
{
    CarregaInvoices();
    if (!idInvoice.isNullOrEmpty()) Q_Invoice.Locate(u"ID_INVOICE"_s, idInvoice);
    // The grid is focused only when the container was found, as it may have been deleted or moved
    // to another order meanwhile.
    if (!idContainer.isNullOrEmpty() && Q_Container.Locate(u"ID_CONTAINER"_s, idContainer))
        grdInvoice->FocusRecord(grdInvoice->LevelByName(u"lvContainer"_s), Q_Container.currentRow());
    // Called directly because the searches above may leave the row where it was, and then no
    // scroll event would refresh the buttons and locks.
    Q_ContainerAfterScroll(Q_Container);
}

void TF_OrdemVendaExportacaoDetalhe::salvaOrdemEmEdicao()
{
    // Focus goes to the grid before the save, so an editor elsewhere in the window is left first
    // and its value can reach the order.
    if (grdInvoice->CanFocus()) grdInvoice->SetFocus();
    // Only an order in edit is saved, and `Altera` then puts it back in edit, so the user goes on
    // working as before.
    if (Ordem().State() == db::DataSetState::Edit) {
        Grava();
        Altera();
    }
}

// Releases the container for shipping or undoes that, depending on its state in the database. The
// button is checked again after the fresh read, so a click on an outdated button ends without a
// question.
void TF_OrdemVendaExportacaoDetalhe::b_LiberarExpedicaoClick(vcl::Component*)
{
    if (!Q_Container.Active() || Q_Container.IsEmpty()) return;
    const double idContainer = Q_Container.FieldByName(u"ID_CONTAINER"_s).AsFloat();
    // Read again right before deciding: lots loaded meanwhile turn the button off.
    const SituacaoLiberacao s = LeContainerLiberacao(Base(), idContainer);
    aplicaBotoesLiberacao(s.botoes());
    if (!b_LiberarExpedicao->Enabled()) return;
    salvaOrdemEmEdicao();
    // Kept from before the change: the question, the choice between release and undo, and the
    // success text must all speak of the same starting state.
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
            // An abort already had its message, so it passes on without a second one; other errors
            // are shown with the problem text for the direction tried.
            throw;
        } catch (const std::exception& e) {
            app->MessageDlg(ProblemaLiberacaoExpedicao(liberado) + u"\r"_s + QString::fromUtf8(e.what()), vcl::mtError,
                            vcl::mbOK);
        }
    }
    // Reached after a success, a reported error and a No, so the currency's lock is worked out
    // again with the order's present state.
    HabilitaMoeda(IdOrdemVenda());
}

void TF_OrdemVendaExportacaoDetalhe::b_LiberarFaturamentoClick(vcl::Component*)
{
    if (!Q_Container.Active() || Q_Container.IsEmpty()) return;
    // Saved before the container's values are read, so the ids and the state below are taken after
    // the save.
    salvaOrdemEmEdicao();
    const double idContainer = Q_Container.FieldByName(u"ID_CONTAINER"_s).AsFloat();
    const rtl::Variant idInvoice = Q_Container.FieldByName(u"ID_INVOICE"_s).Value();
    const QString numero = Q_Container.FieldByName(u"NUMERO_CONTAINER"_s).AsString();
    // The container counts as released for invoicing once it has a sales order number; a click
    // then undoes the release.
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
        // Port of origin and transport mode come from the invoice just located. If either check
        // returns a text, it is shown and nothing is released.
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
    // The rows are read again before the success message, so the grid behind the message already
    // shows the new state.
    ReabreContainers(idInvoice, idContainer);
    app->MessageDlg(SucessoLiberacao(false, liberado), vcl::mtInformation, vcl::mbOK);
}

void TF_OrdemVendaExportacaoDetalhe::b_MoverContainerClick(vcl::Component*)
{
    // The move window is opened only with a container loaded, since it acts on one.
    if (!Q_Container.Active() || Q_Container.IsEmpty()) return;
    F_OrdemVendaExportacaoDetalheMoverContainer->ShowModal();
}

void TF_OrdemVendaExportacaoDetalhe::b_CopiarContainerClick(vcl::Component*)
{
    if (!Q_Container.Active() || Q_Container.IsEmpty()) return;
    F_OrdemVendaExportacaoDetalheCopiarContainer->ShowModal();
}

// ---------------------------------------------------------------- the container level's dataset and columns

void TF_OrdemVendaExportacaoDetalhe::MontaGradeContainers(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    // Updates are cached and the events do the rest: beforePost checks the row, afterPost and
    // afterDelete write it with its follow-up steps in a transaction, and afterOpen and
    // afterScroll set up the fields and the locks.
    b.query(VCL_M(Q_Container)).sql(Sql(u"Q_Container"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_Container)).insertSql(Sql(u"Upd_Container.Insert"_s).linhas)
        .modifySql(Sql(u"Upd_Container.Modify"_s).linhas).deleteSql(Sql(u"Upd_Container.Delete"_s).linhas)
        .beforeInsert(&T::Q_ContainerBeforeInsert).afterInsert(&T::Q_ContainerAfterInsert)
        .beforePost(&T::Q_ContainerBeforePost).afterPost(&T::Q_ContainerAfterPost)
        .afterDelete(&T::Q_ContainerAfterDelete).afterOpen(&T::Q_ContainerAfterOpen)
        .afterScroll(&T::Q_ContainerAfterScroll).beforeEdit(&T::Q_ContainerBeforeEdit);
    b.source(VCL_M(DS_Container), Q_Container);
    // afterDelete shares the afterPost handler, because a deleted line needs the same write and
    // the same new invoice total as a changed one.
    b.query(VCL_M(Q_ContainerProduto)).sql(Sql(u"Q_ContainerProduto"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(upd_ContainerProduto)).insertSql(Sql(u"Upd_ContainerProduto.Insert"_s).linhas)
        .modifySql(Sql(u"Upd_ContainerProduto.Modify"_s).linhas).deleteSql(Sql(u"Upd_ContainerProduto.Delete"_s).linhas)
        .afterOpen(&T::Q_ContainerProdutoAfterOpen).beforePost(&T::Q_ContainerProdutoBeforePost)
        .afterPost(&T::Q_ContainerProdutoAfterPost).beforeEdit(&T::Q_ContainerProdutoBeforeEdit)
        .beforeDelete(&T::Q_ContainerProdutoBeforeDelete).afterDelete(&T::Q_ContainerProdutoAfterPost)
        .afterScroll(&T::Q_ContainerProdutoAfterScroll);
    b.source(VCL_M(DS_ContainerProduto), Q_ContainerProduto);
    // These three queries serve the lines above: the first tells how many products a container
    // has, the other two feed the price lists of the line that has the focus.
    b.query(VCL_M(Q_VerificaProduto)).sql(Sql(u"Container.Q_VerificaProduto"_s).linhas);
    b.query(VCL_M(Q_LocalizaItem)).sql(Sql(u"Container.Q_LocalizaItem"_s).linhas);
    b.source(VCL_M(DS_LocalizaItem), Q_LocalizaItem);
    b.query(VCL_M(Q_LocalizaProduto)).sql(Sql(u"Container.Q_LocalizaProduto"_s).linhas);
    b.source(VCL_M(dsLocalizaProduto), Q_LocalizaProduto);

    // The stuffing type's list in the grid.
    Q_TiposEstufagem.FieldDefs().Add(u"DESCRICAO"_s, db::FieldType::String, 20);
    // An in-memory table with one text column, filled here with the two captions; it needs no
    // query and stays open for the grid's lookup.
    Q_TiposEstufagem.CreateDataSet();
    for (const QString& t : {u"Local"_s, u"Terceirizado"_s}) {
        Q_TiposEstufagem.Append();
        Q_TiposEstufagem.FieldByName(u"DESCRICAO"_s).setAsString(t);
        Q_TiposEstufagem.Post();
    }
}

void TF_OrdemVendaExportacaoDetalhe::MontaNiveisContainer(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b,
                                                           vcl::GridLevel* cont, vcl::GridLevel* prod)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    // Several containers may be selected; Enter goes on to the next cell as Tab does.
    grdInvoice->SetMultiSelect(true);
    grdInvoice->SetEnterAsTab(true);
    // Columns are named after their level's view and their field.
    auto c = [&b, cont](const QString& campo, const QString& titulo) {
        // The column's name is built from its field, so LACRE becomes DTVContainerLACRE. The
        // locks, the visibility rules and the edit checks find columns by this pattern, so a
        // renamed column would no longer be found.
        return b.column(cont, u"DTVContainer"_s + campo, campo, titulo);
    };
    auto p = [&b, prod](const QString& campo, const QString& titulo) {
        return b.column(prod, u"DTVContainerProduto"_s + campo, campo, titulo);
    };
    c(u"NUMERO_CONTAINER"_s, u"No. Container"_s);
    c(u"DATA_CARREGAMENTO"_s, u"Data Estufagem"_s);
    c(u"DESC_TIPO_ESTUFAGEM"_s, u"Tipo Estufagem"_s).lookup(Q_TiposEstufagem, u"DESCRICAO"_s, u"DESCRICAO"_s);
    c(u"ID_ARMAZEM_EXPORTACAO"_s, u"Armazem"_s).onButtonClick(&T::DTVContainerID_ARMAZEM_EXPORTACAOPropertiesButtonClick);
    c(u"DESCRICAO_ARMAZEM"_s, u"Nome Armazem"_s).readOnly();
    c(u"NOTA_SAIDA"_s, u"NF Remessa"_s).onButtonClick(&T::DTVContainerNOTA_SAIDAPropertiesButtonClick);
    c(u"SEQUENCIAL_TRANSPORTADORA"_s, u"Transportadora"_s)
        .onButtonClick(&T::DTVContainerSEQUENCIAL_TRANSPORTADORAPropertiesButtonClick);
    c(u"RAZAO_SOCIAL_TRANSPORTADORA"_s, u"Razão Social Transportadora"_s).readOnly();
    c(u"PLACA_VEICULO"_s, u"Placa Veículo"_s);
    c(u"LACRE"_s, u"Lacre"_s);
    c(u"LACRE_SIF"_s, u"Lacre SIF"_s);
    c(u"DATA_TAXA_CAMBIO"_s, u"Data Câmbio"_s);
    c(u"VALOR_TAXA_CAMBIO"_s, u"Valor Câmbio"_s);
    c(u"OBSERVACAO_EXPEDICAO"_s, u"Observação Expedição"_s).memo();
    c(u"VALOR_FRETE"_s, u"Frete"_s);
    c(u"SEQUENCIAL_PEDIDO"_s, u"Pedido Venda"_s).readOnly();
    c(u"NUMERO_NOTA"_s, u"No. NF"_s).readOnly();
    c(u"DESCRICAO_SITUACAO"_s, u"Situação"_s).readOnly();
    for (const QString& oculto : {u"ID_CONTAINER"_s, u"ID_INVOICE"_s, u"INICIOU_EXPEDICAO"_s}) c(oculto, oculto).hidden().readOnly();
    // Runs after all the container columns were added, as a column added later would miss the
    // background. The locks later switch single columns between the two styles.
    for (int i = 0; i < cont->ColumnCount(); ++i) cont->Column(i)->SetStyle(cxStyle21);

    p(u"CODIGO_EMPRESA"_s, u"Empresa"_s).onButtonClick(&T::DTVContainerProdutoCODIGO_EMPRESAPropertiesButtonClick);
    p(u"SEQUENCIA_EMBARQUE"_s, u"Seq."_s);
    p(u"CODIGO_PRODUTO"_s, u"Produto"_s).onButtonClick(&T::DTVContainerProdutoCODIGO_PRODUTOPropertiesButtonClick);
    p(u"DESCRICAO_PRODUTO"_s, u"Descrição"_s).readOnly();
    p(u"DESCRICAO_TIPO_UNIDADE"_s, u"Und"_s).readOnly();
    p(u"QUANTIDADE"_s, u"Quantidade Pedido"_s).displayFormat(u",0.000"_s);
    p(u"QUANTIDADE_EXPEDIDO"_s, u"Estufado (Und)"_s).readOnly();
    p(u"PESO_EXPEDIDO"_s, u"Estufado (Peso Liq.)"_s).readOnly();
    p(u"PESO_BRUTO_EXPEDIDO"_s, u"Estufado (Peso Bruto)"_s).readOnly();
    // Both price cells pick from lists that `Q_ContainerProdutoAfterScroll` reopens for the
    // product of the current line, so the values offered belong to that product.
    p(u"VALOR"_s, u"Valor"_s).lookup(Q_LocalizaItem, u"VALOR"_s, u"VALOR"_s);
    p(u"VALOR_UNITARIO_FOB"_s, u"Unitário FOB"_s).lookup(Q_LocalizaProduto, u"VALOR_UNITARIO_FOB"_s, u"VALOR_UNITARIO_FOB"_s);
    p(u"VALOR_TOTAL_FOB"_s, u"Total FOB"_s).readOnly();
    p(u"VALOR_FRETE"_s, u"Frete"_s).readOnly();
    p(u"VALOR_TOTAL"_s, u"Total Geral"_s).readOnly();
    // The footer adds up quantities, weights and totals with three decimals; the stuffed units
    // below are summed without a format of their own.
    for (const char* c : {"QUANTIDADE", "VALOR_TOTAL", "VALOR_TOTAL_FOB", "PESO_EXPEDIDO", "PESO_BRUTO_EXPEDIDO"})
        prod->ColumnByName(u"DTVContainerProduto"_s + QLatin1String(c))->SetSummary(vcl::SummaryKind::Sum, u",0.000"_s);
    prod->ColumnByName(u"DTVContainerProdutoQUANTIDADE_EXPEDIDO"_s)->SetSummary(vcl::SummaryKind::Sum);
    prod->SetFooterVisible(true);
}

void TF_OrdemVendaExportacaoDetalhe::ConfiguraColunasContainer()
{
    // A company without export parameters keeps the grid as designed.
    if (!Q_ParametroExportacao.Active() || Q_ParametroExportacao.IsEmpty()) return;
    // With FOB as the base value (1), the freight is shown on the product lines with the FOB unit
    // price and total, and the container's freight column is hidden. With any other value it is
    // the other way round. The plain price column shows in both cases.
    const bool fob = parametroExp(Q_ParametroExportacao, "UTILIZA_VALOR_BASE_FOB") == 1;
    vcl::GridLevel* cont = grdInvoice->LevelByName(u"lvContainer"_s);
    vcl::GridLevel* prod = grdInvoice->LevelByName(u"lvContainerProduto"_s);
    cont->ColumnByName(u"DTVContainerVALOR_FRETE"_s)->SetVisible(!fob);
    prod->ColumnByName(u"DTVContainerProdutoVALOR_UNITARIO_FOB"_s)->SetVisible(fob);
    prod->ColumnByName(u"DTVContainerProdutoVALOR_TOTAL_FOB"_s)->SetVisible(fob);
    prod->ColumnByName(u"DTVContainerProdutoVALOR"_s)->SetVisible(true);
    prod->ColumnByName(u"DTVContainerProdutoVALOR_FRETE"_s)->SetVisible(fob);
}

// ---------------------------------------------------------------- container events

void TF_OrdemVendaExportacaoDetalhe::Q_ContainerBeforeInsert(db::DataSet&)
{
    // The first container of an order being edited saves the order first.
    if (emEdicao(Ordem()) && Q_Container.RecordCount() == 0) {
        Grava();
        Altera();
    }
}

void TF_OrdemVendaExportacaoDetalhe::Q_ContainerAfterInsert(db::DataSet& d)
{
    // The defaults are the program's own writes, so the change handlers are kept quiet while they
    // go in.
    Sinal s(validandoContainer_);
    d.FieldByName(u"ID_CONTAINER"_s).setValue(fw::ProximoSequencial(u"zorpa_ven.sq_container"_s));
    // The container belongs to the invoice that has the focus; with no invoice loaded, the field
    // is left unset.
    if (Q_Invoice.Active() && !Q_Invoice.IsEmpty())
        d.FieldByName(u"ID_INVOICE"_s).setValue(Q_Invoice.FieldByName(u"ID_INVOICE"_s).Value());
    for (const PadraoContainer& p : PadroesNovoContainer()) d.FieldByName(p.campo).setValue(p.valor);
}

// Settles the stuffing type, then checks the row, and ends with the exchange rate check. A refusal
// shows its message and aborts, so afterPost never runs for a refused row.
void TF_OrdemVendaExportacaoDetalhe::Q_ContainerBeforePost(db::DataSet& d)
{
    auto campo = [&d](const char* c) -> db::Field& { return d.FieldByName(QString::fromLatin1(c)); };
    vcl::Application* app = application();
    {
        Sinal s(validandoContainer_);
        // The type follows its caption; a record whose caption nobody set keeps its type.
        const QString descricao = campo("DESC_TIPO_ESTUFAGEM").AsString();
        if (!descricao.isEmpty()) {
            const QString tipo = TipoEstufagemDaDescricao(descricao);
            // Type L uses no warehouse, remittance invoice, carrier or plate, so what was typed
            // before the type was changed is cleared here and is not stored with it.
            if (tipo == u"L"_s)
                for (const char* c : {"ID_ARMAZEM_EXPORTACAO", "DESCRICAO_ARMAZEM", "NOTA_SAIDA", "SEQUENCIAL_NOTA_REMESSA",
                                      "SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL_TRANSPORTADORA", "PLACA_VEICULO"})
                    campo(c).setValue(rtl::Variant::null());
            campo("TIPO_ESTUFAGEM").setAsString(tipo);
        }
    }
    // Filled after the clearing above, so the checks see the row as it will be stored. For type L
    // that means a blank warehouse, carrier and plate.
    ContainerPost c;
    c.tipoEstufagem = campo("TIPO_ESTUFAGEM").AsString();
    c.armazem = campo("ID_ARMAZEM_EXPORTACAO").Value();
    c.transportadora = campo("SEQUENCIAL_TRANSPORTADORA").Value();
    c.placa = campo("PLACA_VEICULO").Value();
    c.lacre = campo("LACRE").Value();
    c.exportacaoIndireta = campo("EXPORTACAO_INDIRETA").Value();
    c.fornecedorIndireto = campo("CODIGO_FORNECEDOR_IND").Value();
    QString recusa = ChecaPostContainer(c).mensagem;
    // The first refusal wins: the two database checks run only while there is none, so the user
    // gets one message at a time and a row that already failed costs no extra reads.
    if (recusa.isEmpty()) recusa = ChecaTransportadoraAtiva(Base(), c.transportadora);
    if (recusa.isEmpty()) recusa = ChecaFornecedorAtivo(Base(), c.fornecedorIndireto);
    if (!recusa.isEmpty()) {
        app->MessageDlg(recusa, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    validaCambio(d);
}

// The shared way to write a posted or deleted row: apply it, run the caller's steps, commit, and
// only then clear the cached change. `passos` may be empty. A failure in any step undoes the write
// as well and is thrown on to the caller.
void TF_OrdemVendaExportacaoDetalhe::gravaPostContainer(db::DataSet& d, const std::function<void()>& passos)
{
    // Inside a save (the container window's, or a product line's window) the
    // write joins its transaction and its commit or rollback ends it; a post
    // of the grid alone is written and committed here as one unit.
    db::TransactionGuard transacao(Base());
    try {
        // Applied before the steps, because they read the database (totals, product counts) and
        // must find the new row there.
        d.ApplyUpdates();
        if (passos) passos();
        transacao.commit();
    } catch (...) {
        transacao.rollback();
        // The row is back in edit with what was typed, or the deleted row comes back.
        try {
            // A deleted row has nothing to edit, so its cached delete is cancelled. A posted one
            // goes back to edit, so that the next post sends it again.
            if (d.UpdateStatus() == db::UpdateStatus::Deleted)
                d.CancelUpdates();
            else if (d.State() == db::DataSetState::Browse && !d.IsEmpty())
                d.Edit();
        } catch (...) {
        }
        throw;
    }
    // Clears the cached change, which is right only after the commit: done earlier, a rollback
    // would leave the row looking saved while the database lacks it.
    d.CommitUpdates();
}

void TF_OrdemVendaExportacaoDetalhe::Q_ContainerAfterPost(db::DataSet& d)
{
    // Copied before the write, because the steps below run after the row was applied and reopen
    // other datasets, and they must work with the values just posted.
    const double id = d.FieldByName(u"ID_CONTAINER"_s).AsFloat();
    const QString tipo = d.FieldByName(u"TIPO_ESTUFAGEM"_s).AsString();
    const rtl::Variant remessa = d.FieldByName(u"SEQUENCIAL_NOTA_REMESSA"_s).Value();
    gravaPostContainer(d, [&] {
        Q_VerificaProduto.Close();
        Q_VerificaProduto.ParamByName(u"ID_CONTAINER"_s).setValue(id);
        Q_VerificaProduto.Open();
        // For type T, a container without products (0) that names a remittance invoice is filled
        // from that invoice. If it has products already or names no invoice, its lines are just
        // read again, so a second post does not repeat the fill.
        if (tipo == u"T"_s) {
            if (Q_VerificaProduto.FieldByName(u"QUANTIDADE"_s).AsInteger() == 0 && !remessa.isNullOrEmpty()) {
                // A refused fill aborts inside the transaction, so the container's own write is
                // rolled back too and the row returns to edit.
                BuscaDadosProdutoNFRemessa();
            } else {
                Q_ContainerProduto.Close();
                Q_ContainerProduto.ParamByName(u"id_ordem_venda"_s).setValue(IdOrdemVenda());
                Q_ContainerProduto.Open();
            }
        }
        RecalculaTotalInvoice();
    });
}

void TF_OrdemVendaExportacaoDetalhe::Q_ContainerAfterDelete(db::DataSet& d)
{
    // A deleted container takes its value out of the invoice, so the total is recalculated in the
    // same transaction as the delete.
    gravaPostContainer(d, [this] { RecalculaTotalInvoice(); });
}

// Whether the edit starts in the grid's "Tipo Estufagem" cell (the grid moves
// its current cell when the record changes state).
void TF_OrdemVendaExportacaoDetalhe::Q_ContainerBeforeEdit(db::DataSet&)
{
    vcl::GridLevel* cont = grdInvoice->LevelByName(u"lvContainer"_s);
    // Read later by the type's change handler, which posts the choice at once only when the edit
    // began in this cell.
    tipoNaGrade_ = grdInvoice->FocusedLevel() == cont &&
                   grdInvoice->FocusedColumn() == cont->ColumnByName(u"DTVContainerDESC_TIPO_ESTUFAGEM"_s);
}

void TF_OrdemVendaExportacaoDetalhe::Q_ContainerAfterOpen(db::DataSet& d)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    // The fields' handlers: made again with the fields at every open.
    vcl::FormBuilder b(this);
    b.field(d, u"DESC_TIPO_ESTUFAGEM"_s).onChange(&T::DTVContainerDESC_TIPO_ESTUFAGEMPropertiesChange);
    b.field(d, u"ID_ARMAZEM_EXPORTACAO"_s).onChange(&T::Q_ContainerID_ARMAZEM_EXPORTACAOChange);
    b.field(d, u"NOTA_SAIDA"_s).onChange(&T::Q_ContainerNOTA_SAIDAChange);
    b.field(d, u"PLACA_VEICULO"_s).onChange(&T::Q_ContainerPLACA_VEICULOChange);
    b.field(d, u"SEQUENCIAL_TRANSPORTADORA"_s).onChange(&T::Q_ContainerSEQUENCIAL_TRANSPORTADORAChange);
    auto campo = [&d](const char* c) -> db::Field& { return d.FieldByName(QString::fromLatin1(c)); };
    // Rebuilt at every open, so masks from another company's parameters do not linger.
    MascarasContainer.clear();
    // With no container loaded, the display formats and masks are not set in this pass.
    if (!d.IsEmpty()) {
        campo("VALOR_TAXA_CAMBIO").setDisplayFormat(u",0.0000"_s);
        for (const char* c : {"VALOR_PREVISTO", "VALOR_ADIANTAMENTO", "VALOR_FECHAMENTO", "FRETE_COMPANHIA", "VALOR_SEGURO"})
            campo(c).setDisplayFormat(u",0.00"_s);
        campo("VALOR_FRETE").setDisplayFormat(u",0.000"_s);
        // The masks come from the export parameters, so these are fetched first if nobody opened
        // them yet.
        if (!Q_ParametroExportacao.Active()) buscaParametrosExp();
        // These two entries are made even when the parameter is blank, whereas the container
        // number gets its entry only when there is a mask for it.
        MascarasContainer[u"NUMERO_RE"_s] = textoParametro(Q_ParametroExportacao, "MASCARA_NUMERO_RE").trimmed();
        MascarasContainer[u"NUMERO_SD"_s] = textoParametro(Q_ParametroExportacao, "MASCARA_NUMERO_SD").trimmed();
        const QString mascara = textoParametro(Q_ParametroExportacao, "MASCARA_NUMERO_CONTAINER");
        if (!mascara.isEmpty()) MascarasContainer[u"NUMERO_CONTAINER"_s] = mascara;
        for (const auto& [nome, m] : MascarasContainer) d.FieldByName(nome).setEditMask(m);
    }
    // Called directly, so the buttons and locks match the first row right after the open, and also
    // when there is none.
    Q_ContainerAfterScroll(d);
}

void TF_OrdemVendaExportacaoDetalhe::Q_ContainerID_ARMAZEM_EXPORTACAOChange(db::Field& f)
{
    if (validandoContainer_ || f.Value().isNullOrEmpty()) return;
    // The name is written into the same row under the flag, so this write does not start a handler
    // in turn.
    Sinal s(validandoContainer_);
    Q_Container.FieldByName(u"DESCRICAO_ARMAZEM"_s).setValue(NomeArmazem(Base(), f.Value()));
}

// The remittance invoice is held by its key; the number in the cell is for display. Clearing the
// cell clears the key too, while typing over it brings back the number that belongs to the stored
// key.
void TF_OrdemVendaExportacaoDetalhe::Q_ContainerNOTA_SAIDAChange(db::Field& f)
{
    if (validandoContainer_) return;
    Sinal s(validandoContainer_);
    db::Field& sequencial = Q_Container.FieldByName(u"SEQUENCIAL_NOTA_REMESSA"_s);
    if (f.AsString().trimmed().isEmpty()) {
        sequencial.setValue(rtl::Variant::null());
        f.setValue(rtl::Variant::null());
    }
    // With a key stored, the typed number is replaced by that key's own. To change the invoice,
    // the user picks one through the search button, which writes both fields together.
    if (!sequencial.Value().isNullOrEmpty()) f.setValue(NumeroNotaSaida(Base(), sequencial.Value()));
}

// The vehicle plate is kept in upper case, as typed into its cell.
void TF_OrdemVendaExportacaoDetalhe::Q_ContainerPLACA_VEICULOChange(db::Field& f)
{
    if (validandoContainer_ || f.Value().isNullOrEmpty()) return;
    const QString placa = f.AsString().toUpper();
    // A plate already in capitals needs no write. Typing abc1d23 stores ABC1D23 under the flag, so
    // the handler does not answer its own change.
    if (placa == f.AsString()) return;
    Sinal s(validandoContainer_);
    f.setAsString(placa);
}

void TF_OrdemVendaExportacaoDetalhe::Q_ContainerSEQUENCIAL_TRANSPORTADORAChange(db::Field& f)
{
    if (validandoContainer_ || f.Value().isNullOrEmpty()) return;
    Sinal s(validandoContainer_);
    Q_Container.FieldByName(u"RAZAO_SOCIAL_TRANSPORTADORA"_s).setValue(RazaoTransportadora(Base(), f.Value()));
    // The same check runs again in beforePost; here it answers right when the carrier is chosen. A
    // refusal cancels the whole edit of the container, including other cells changed since it
    // began, and aborts.
    const QString recusa = ChecaTransportadoraAtiva(Base(), f.Value());
    if (!recusa.isEmpty()) {
        application()->MessageDlg(recusa, vcl::mtError, vcl::mbOK);
        Q_Container.Cancel();
        rtl::Abort();
    }
}

// Carries out a lock rule on the grid. With `produtos` false, it stops after the four columns that
// depend on the stuffing type and leaves the date and the product lines as they are.
void TF_OrdemVendaExportacaoDetalhe::aplicaTravasContainer(const TravasContainer& t, bool produtos)
{
    vcl::GridLevel* cont = grdInvoice->LevelByName(u"lvContainer"_s);
    auto trava = [cont](const char* nome, bool aberto, bool estilo15) {
        vcl::LevelColumn* c = cont->ColumnByName(u"DTVContainer"_s + QString::fromLatin1(nome));
        // The rule says what is open and the column wants what is read-only, hence the negation.
        // The style comes as a flag of its own, so the colour need not follow the lock.
        c->SetReadOnly(!aberto);
        c->SetStyle(estilo15 ? cxStyle15 : cxStyle21);
    };
    trava("ID_ARMAZEM_EXPORTACAO", t.armazem, t.estilo15Armazem);
    trava("NOTA_SAIDA", t.nfRemessa, t.estilo15NfRemessa);
    trava("SEQUENCIAL_TRANSPORTADORA", t.transportadora, t.estilo15Transportadora);
    trava("PLACA_VEICULO", t.placa, t.estilo15Placa);
    if (!produtos) return;
    trava("DATA_CARREGAMENTO", t.dataEstufagem, t.estilo15Data);
    vcl::GridLevel* prod = grdInvoice->LevelByName(u"lvContainerProduto"_s);
    auto coluna = [prod](const char* nome) { return prod->ColumnByName(u"DTVContainerProduto"_s + QString::fromLatin1(nome)); };
    // Some cases of the rule say nothing about the stuffed amounts; both columns then keep the
    // state they had.
    if (t.estufadoDefinido) {
        coluna("QUANTIDADE_EXPEDIDO")->SetReadOnly(!t.estufadoEditavel);
        coluna("PESO_EXPEDIDO")->SetReadOnly(!t.estufadoEditavel);
    }
    for (const char* c : {"CODIGO_PRODUTO", "QUANTIDADE", "VALOR_UNITARIO_FOB", "VALOR"}) coluna(c)->SetReadOnly(!t.produtoEditavel);
    for (const char* c : {"VALOR_UNITARIO_FOB", "VALOR"}) coluna(c)->SetStyle(t.precosEstilo15 ? cxStyle15 : kSemEstilo);
}

// Brings the locks and all the buttons in line with the current container. It is also called
// directly after an open and after a reload, so it must work without a row and must not depend on
// the row having moved.
void TF_OrdemVendaExportacaoDetalhe::Q_ContainerAfterScroll(db::DataSet&)
{
    if (!Q_Container.Active() || Q_Container.IsEmpty()) {
        aplicaBotoesLiberacao(BotoesLiberacao{});
        return;
    }
    const double id = Q_Container.FieldByName(u"ID_CONTAINER"_s).AsFloat();
    // The loaded lots and outgoing invoices come from the sales order: read them with the row.
    const SituacaoLiberacao s = LeContainerLiberacao(Base(), id);
    // The loaded row may not be in the database, as with one just inserted or one deleted
    // elsewhere. The buttons then go to their default state and the locks are left alone.
    if (!s.existe) {
        aplicaBotoesLiberacao(BotoesLiberacao{});
        return;
    }
    // The number of products decides part of the locks, so it is read for this container before
    // the rule is asked.
    Q_VerificaProduto.Close();
    Q_VerificaProduto.ParamByName(u"ID_CONTAINER"_s).setValue(id);
    Q_VerificaProduto.Open();
    const rtl::Variant numeroNota = Q_Container.FieldByName(u"NUMERO_NOTA"_s).Value();
    aplicaTravasContainer(RegraTravasContainer(Q_Container.FieldByName(u"TIPO_ESTUFAGEM"_s).AsString(),
                                               Q_VerificaProduto.FieldByName(u"QUANTIDADE"_s).AsInteger(),
                                               Q_Container.FieldByName(u"NOTA_SAIDA"_s).Value(), numeroNota,
                                               parametroExp(Q_ParametroExportacao, "PERMITE_ALTERAR_VLR_CONTAINER")),
                          true);
    // "Inclui Item" and "Exclui Item" by the outgoing invoice and the integration's lock.
    const bool travaKnra = parametroExp(Q_ParametroExportacao, "UTILIZA_INTEGRACAO_KNRA") != 0 &&
                           parametroExp(Q_ParametroExportacao, "KNRA_PERMITE_EDITAR_INVOICE") != 1 &&
                           parametroExp(Q_ParametroExportacao, "KNRA_PERMITE_EDITAR_CONTAINER") != 1;
    // A number made of blanks counts as no invoice.
    const bool faturado = !numeroNota.isNullOrEmpty() && !numeroNota.toString().trimmed().isEmpty();
    const bool produtoFocado = grdInvoice->FocusedLevel() == grdInvoice->LevelByName(u"lvContainerProduto"_s);
    // An invoiced container takes no more product lines, yet a new container may still be added,
    // so the button goes off only while a product line has the focus. Deleting is closed on both
    // levels.
    b_adiciona->SetEnabled(!travaKnra && (!faturado || !produtoFocado));
    b_exclui->SetEnabled(!travaKnra && !faturado);
    // Uses the values just read and not those of the grid's row, which may be older than the last
    // change in the sales order.
    setaBotaoLiberarExpedicao(s.tipoEstufagem, s.iniciouExpedicao, s.nota, s.sequencialPedido);
}

void TF_OrdemVendaExportacaoDetalhe::DTVContainerDESC_TIPO_ESTUFAGEMPropertiesChange(db::Field& f)
{
    if (validandoContainer_) return;
    const QString descricao = f.AsString();
    if (descricao == u"Armazem"_s) {
        Sinal s(validandoContainer_);
        Q_Container.FieldByName(u"TIPO_ESTUFAGEM"_s).setAsString(u"T"_s);
    }
    // Reads again whether the container has products, since the locks for the newly chosen type
    // depend on it.
    Q_VerificaProduto.Close();
    Q_VerificaProduto.ParamByName(u"ID_CONTAINER"_s).setValue(Q_Container.FieldByName(u"ID_CONTAINER"_s).AsFloat());
    Q_VerificaProduto.Open();
    aplicaTravasContainer(RegraTravasTipoEstufagem(TipoEstufagemDaDescricao(descricao),
                                                   Q_VerificaProduto.FieldByName(u"QUANTIDADE"_s).AsInteger()),
                          false);
    // The choice made in the grid's own column is posted at once; the
    // container window's edit of the same record waits for its save.
    QWidget* modal = QApplication::activeModalWidget();
    // The post needs an edit begun in the type's cell, no other modal window on top and a row in
    // edit. A new row in insert is therefore not posted by this choice, and the user can go on
    // filling it in.
    if (tipoNaGrade_ && (!modal || modal == window()) && Q_Container.State() == db::DataSetState::Edit) Q_Container.Post();
}

// ---------------------------------------------------------------- container lookups

void TF_OrdemVendaExportacaoDetalhe::DTVContainerID_ARMAZEM_EXPORTACAOPropertiesButtonClick()
{
    vcl::GridLevel* cont = grdInvoice->LevelByName(u"lvContainer"_s);
    // The button obeys the column's lock, so a warehouse that may not be typed cannot be chosen
    // through the search either.
    if (cont->ColumnByName(u"DTVContainerID_ARMAZEM_EXPORTACAO"_s)->ReadOnly() || Q_Container.IsEmpty()) return;
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(SqlPesquisaArmazem(), 1, 2, 3, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    // Only a row at rest is put in edit; one already in edit or insert keeps what was typed so
    // far.
    if (Q_Container.State() == db::DataSetState::Browse) Q_Container.Edit();
    // Key and name are written together under the flag, as the name is looked up right here and
    // the field's handler would look it up a second time.
    Sinal s(validandoContainer_);
    Q_Container.FieldByName(u"ID_ARMAZEM_EXPORTACAO"_s).setValue(v);
    Q_Container.FieldByName(u"DESCRICAO_ARMAZEM"_s).setValue(NomeArmazem(Base(), v));
}

void TF_OrdemVendaExportacaoDetalhe::DTVContainerNOTA_SAIDAPropertiesButtonClick()
{
    vcl::GridLevel* cont = grdInvoice->LevelByName(u"lvContainer"_s);
    if (cont->ColumnByName(u"DTVContainerNOTA_SAIDA"_s)->ReadOnly() || Q_Container.IsEmpty()) return;
    const QString sql = SqlPesquisaNFRemessa(IdOrdemVenda(), Q_Container.FieldByName(u"ID_ARMAZEM_EXPORTACAO"_s).Value());
    // The search needs the warehouse; without it there is no query, and the user is asked for it
    // instead.
    if (sql.isEmpty()) {
        application()->MessageDlg(kInformeArmazem, vcl::mtInformation, vcl::mbOK);
        return;
    }
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(sql, 6, 2, 3, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    if (Q_Container.State() == db::DataSetState::Browse) Q_Container.Edit();
    Sinal s(validandoContainer_);
    // The key goes in first and the number is then looked up from it. Under the flag the
    // NOTA_SAIDA handler stays quiet, so the pair is written just once.
    Q_Container.FieldByName(u"SEQUENCIAL_NOTA_REMESSA"_s).setValue(v);
    Q_Container.FieldByName(u"NOTA_SAIDA"_s).setValue(NumeroNotaSaida(Base(), v));
}

void TF_OrdemVendaExportacaoDetalhe::DTVContainerSEQUENCIAL_TRANSPORTADORAPropertiesButtonClick()
{
    vcl::GridLevel* cont = grdInvoice->LevelByName(u"lvContainer"_s);
    if (cont->ColumnByName(u"DTVContainerSEQUENCIAL_TRANSPORTADORA"_s)->ReadOnly() || Q_Container.IsEmpty()) return;
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(SqlPesquisaTransportadora(), 1, 2, 3, fw::pgWordSearch, QString());
    // A search closed without a choice returns a blank and leaves the row untouched, not even in
    // edit.
    if (v.isNullOrEmpty()) return;
    if (Q_Container.State() == db::DataSetState::Browse) Q_Container.Edit();
    // The carrier's own check runs as if typed.
    Q_Container.FieldByName(u"SEQUENCIAL_TRANSPORTADORA"_s).setValue(v);
}

// ---------------------------------------------------------------- remittance fill

void TF_OrdemVendaExportacaoDetalhe::BuscaDadosProdutoNFRemessa()
{
    if (!Q_Container.Active() || Q_Container.IsEmpty()) return;
    // The `ov::` is needed: inside the class the plain name means this method, which takes no
    // arguments, and not the rule of the same name that fills the lines.
    const ResultadoRemessa r = ov::BuscaDadosProdutoNFRemessa(Base(), IdOrdemVenda(),
                                                              Q_Container.FieldByName(u"ID_CONTAINER"_s).AsFloat(),
                                                              Q_Container.FieldByName(u"SEQUENCIAL_NOTA_REMESSA"_s).Value());
    if (r.recusa) {
        // The refusal says itself whether it is an error or a warning, and that picks the dialog.
        // Both end in an abort, which rolls back the container's post when the call came from
        // there.
        if (r.recusa.erro)
            application()->MessageDlg(r.recusa.mensagem, vcl::mtError, vcl::mbOK);
        else
            application()->MessageBox(r.recusa.mensagem, kAdvertencia, vcl::MB_OK | vcl::MB_ICONWARNING);
        rtl::Abort();
    }
    // Opened again so the grid shows the lines the fill has just written.
    Q_ContainerProduto.Close();
    Q_ContainerProduto.ParamByName(u"id_ordem_venda"_s).setValue(IdOrdemVenda());
    Q_ContainerProduto.Open();
}

// ---------------------------------------------------------------- product lines in the grid

void TF_OrdemVendaExportacaoDetalhe::Q_ContainerProdutoAfterOpen(db::DataSet& d)
{
    for (const char* c : {"PESO_EXPEDIDO", "PESO_BRUTO_EXPEDIDO"}) d.FieldByName(QString::fromLatin1(c)).setDisplayFormat(u",0.000"_s);
    // The visibility below depends on a parameter, so the parameters are fetched if they are still
    // closed.
    if (!Q_ParametroExportacao.Active()) buscaParametrosExp();
    // The shipping sequence is shown only for companies whose transfer type is F.
    grdInvoice->LevelByName(u"lvContainerProduto"_s)
        ->ColumnByName(u"DTVContainerProdutoSEQUENCIA_EMBARQUE"_s)
        ->SetVisible(textoParametro(Q_ParametroExportacao, "TIPO_TRANSFERENCIA") == u"F"_s);
    using T = TF_OrdemVendaExportacaoDetalhe;
    vcl::FormBuilder b(this);
    // The handlers belong to the fields, so they are bound again at each open. The two prices
    // share one, which tells them apart by the field's name.
    b.field(d, u"CODIGO_PRODUTO"_s).onChange(&T::Q_ContainerProdutoCODIGO_PRODUTOChange);
    b.fields(d, {"VALOR", "VALOR_UNITARIO_FOB"}).onChange(&T::Q_ContainerProdutoPrecoChange);
    b.field(d, u"CODIGO_EMPRESA"_s).onChange(&T::Q_ContainerProdutoCODIGO_EMPRESAChange);
}

// What is typed into the grid's own cells (the product-line window has its own checks).
bool TF_OrdemVendaExportacaoDetalhe::linhaDaGrade(const db::Field& f) const
{
    // True when the focused cell is the one that shows this field. This works because the columns
    // are named after their fields: CODIGO_PRODUTO is looked for as
    // DTVContainerProdutoCODIGO_PRODUTO.
    vcl::GridLevel* prod = grdInvoice->LevelByName(u"lvContainerProduto"_s);
    return grdInvoice->FocusedLevel() == prod &&
           grdInvoice->FocusedColumn() == prod->ColumnByName(u"DTVContainerProduto"_s + f.FieldName());
}

void TF_OrdemVendaExportacaoDetalhe::Q_ContainerProdutoCODIGO_PRODUTOChange(db::Field& f)
{
    // Answers only a product typed or picked in the grid's own cell, on a row in edit or insert.
    // Writes made under the flag are ignored.
    if (validandoContainer_ || !emEdicao(Q_ContainerProduto) || !linhaDaGrade(f)) return;
    Sinal s(validandoContainer_);
    // Description and key are both overwritten with what was found, so the row does not keep the
    // key of the product it had before.
    const auto [sequencial, descricao] = ProdutoPorCodigo(Base(), f.AsString().trimmed());
    Q_ContainerProduto.FieldByName(u"DESCRICAO_PRODUTO"_s).setValue(descricao);
    Q_ContainerProduto.FieldByName(u"SEQUENCIAL_PRODUTO"_s).setValue(sequencial);
    // Fills unit, prices and freight from the order. The outer flag is still up here, so the new
    // price does not set off the post that a chosen price does.
    BuscaDadosProduto();
    Q_LocalizaItem.Close();
    Q_LocalizaItem.ParamByName(u"id_ordem_venda"_s).setValue(IdOrdemVenda());
    // The price list is reopened for the new product, as the row did not change and no scroll will
    // do it. A code that was not found asks for product 0.
    Q_LocalizaItem.ParamByName(u"sequencial_produto"_s).setValue(sequencial.isNullOrEmpty() ? 0.0 : sequencial.toDouble());
    Q_LocalizaItem.Open();
}

// A price chosen from its cell's list is posted at once.
void TF_OrdemVendaExportacaoDetalhe::Q_ContainerProdutoPrecoChange(db::Field& f)
{
    vcl::GridLevel* prod = grdInvoice->LevelByName(u"lvContainerProduto"_s);
    QWidget* modal = QApplication::activeModalWidget();
    // Each part keeps out a price that was not picked in its own cell: writes under the flag, new
    // rows, an edit made in another modal window, and an edit that began in a different column. A
    // new line is posted by the user when it is complete.
    if (validandoContainer_ || Q_ContainerProduto.State() != db::DataSetState::Edit || (modal && modal != window()) ||
        !colunaEdicaoLinha_ || colunaEdicaoLinha_ != prod->ColumnByName(u"DTVContainerProduto"_s + f.FieldName()))
        return;
    Q_ContainerProduto.Post();
}

void TF_OrdemVendaExportacaoDetalhe::Q_ContainerProdutoCODIGO_EMPRESAChange(db::Field& f)
{
    // A blank company is let through here; `Q_ContainerProdutoBeforePost` checks the line as a
    // whole.
    if (validandoContainer_ || !emEdicao(Q_ContainerProduto) || !linhaDaGrade(f) || f.AsString().trimmed().isEmpty())
        return;
    if (EmpresaPermitida(Base(), f.Value())) return;
    application()->MessageBox(kEmpresaNaoLocalizada, kAdvertencia, vcl::MB_OK | vcl::MB_ICONWARNING);
    // A company that is not allowed drops the whole edit of the line, and the abort then stops the
    // change that was under way.
    Q_ContainerProduto.Cancel();
    rtl::Abort();
}

// The cell an edit of a line starts in (the grid moves its current cell when
// the record changes state): prices chosen there are posted at once.
void TF_OrdemVendaExportacaoDetalhe::Q_ContainerProdutoBeforeEdit(db::DataSet&)
{
    vcl::GridLevel* prod = grdInvoice->LevelByName(u"lvContainerProduto"_s);
    // Null when the edit starts outside the product level. The price handler then finds no
    // matching column and leaves the post to whoever began the edit.
    colunaEdicaoLinha_ = grdInvoice->FocusedLevel() == prod ? grdInvoice->FocusedColumn() : nullptr;
}

// A line with shipping criteria is not deleted; a deleted line is written at
// once (as a posted one).
void TF_OrdemVendaExportacaoDetalhe::Q_ContainerProdutoBeforeDelete(db::DataSet& d)
{
    LinhaContainer l;
    l.idContainer = d.FieldByName(u"ID_CONTAINER"_s).Value();
    l.codigoEmpresa = d.FieldByName(u"CODIGO_EMPRESA"_s).Value();
    l.sequencialProduto = d.FieldByName(u"SEQUENCIAL_PRODUTO"_s).Value();
    const Recusa r = ChecaExclusaoLinha(Base(), l);
    // An empty refusal lets the delete go on; afterDelete then writes it and recalculates the
    // invoice. Otherwise the abort stops the delete before the row leaves the dataset.
    if (!r) return;
    application()->MessageBox(r.mensagem, u".:: advertência ::."_s, vcl::MB_OK | vcl::MB_ICONWARNING);
    rtl::Abort();
}

// The product line the grid stands on offers its product's prices.
void TF_OrdemVendaExportacaoDetalhe::Q_ContainerProdutoAfterScroll(db::DataSet& d)
{
    if (d.IsEmpty()) return;
    // Both lists take the same order and product, so one loop closes, sets and opens them. With no
    // line loaded they are left as they were.
    for (db::Query* q : {&Q_LocalizaItem, &Q_LocalizaProduto}) {
        q->Close();
        q->ParamByName(u"id_ordem_venda"_s).setValue(IdOrdemVenda());
        q->ParamByName(u"sequencial_produto"_s).setValue(d.FieldByName(u"SEQUENCIAL_PRODUTO"_s).AsFloat());
        q->Open();
    }
}

void TF_OrdemVendaExportacaoDetalhe::BuscaDadosProduto()
{
    db::Query& l = Q_ContainerProduto;
    const DadosProduto p = ov::BuscaDadosProduto(Base(), IdOrdemVenda(), l.FieldByName(u"CODIGO_PRODUTO"_s).AsString().trimmed());
    // A product that is not in the order changes nothing here; whether the line may keep it is
    // decided when it is posted.
    if (!p.existe) return;
    // Without the flag, writing VALOR and VALOR_UNITARIO_FOB would call the price handler, which
    // may post the row half filled.
    Sinal s(validandoContainer_);
    l.FieldByName(u"TIPO_UNIDADE"_s).setValue(p.tipoUnidade);
    l.FieldByName(u"VALOR"_s).setValue(p.valorUnitario);
    l.FieldByName(u"VALOR_UNITARIO_FOB"_s).setValue(p.valorUnitarioFob);
    l.FieldByName(u"VALOR_FRETE"_s).setValue(p.valorFrete);
    // The caption has to follow the type, because beforePost works the type out again from the
    // caption.
    l.FieldByName(u"DESCRICAO_TIPO_UNIDADE"_s).setValue(DescricaoTipoUnidade(p.tipoUnidade.toString()));
}

void TF_OrdemVendaExportacaoDetalhe::Q_ContainerProdutoBeforePost(db::DataSet& d)
{
    auto campo = [&d](const char* c) -> db::Field& { return d.FieldByName(QString::fromLatin1(c)); };
    {
        Sinal s(validandoContainer_);
        const auto produto = ProdutoPorCodigo(Base(), campo("CODIGO_PRODUTO").AsString().trimmed());
        // The key is taken again from the code as it stands now, whichever way it got into the
        // row. If the code is not found, the key already there is kept for the check below to
        // judge.
        if (!produto.first.isNullOrEmpty()) campo("SEQUENCIAL_PRODUTO").setValue(produto.first);
        // Peso is stored as P; every other caption, a blank one included, is stored as U.
        campo("TIPO_UNIDADE").setAsString(campo("DESCRICAO_TIPO_UNIDADE").AsString() == u"Peso"_s ? u"P"_s : u"U"_s);
    }
    LinhaContainer l;
    l.idContainerProduto = campo("ID_CONTAINER_PRODUTO").Value();
    l.idContainer = campo("ID_CONTAINER").Value();
    l.idOrdemVenda = IdOrdemVenda();
    l.codigoEmpresa = campo("CODIGO_EMPRESA").Value();
    l.sequenciaEmbarque = campo("SEQUENCIA_EMBARQUE").Value();
    l.sequencialProduto = campo("SEQUENCIAL_PRODUTO").Value();
    // The line itself is checked first, and the price only if that passed, so one message is shown
    // at a time. Whether prices may differ from the order's is passed in from the company's
    // parameters.
    Recusa r = ChecaLinhaContainer(Base(), l);
    if (!r)
        r = ChecaPrecoLinha(Base(), l.idOrdemVenda, l.sequencialProduto, campo("VALOR").Value(),
                            campo("VALOR_UNITARIO_FOB").Value(),
                            parametroExp(Q_ParametroExportacao, "PERMITE_ALTERAR_VLR_CONTAINER"));
    if (!r) return;
    if (r.erro)
        application()->MessageDlg(r.mensagem, vcl::mtError, vcl::mbOK);
    else
        application()->MessageBox(r.mensagem, kAdvertencia, vcl::MB_OK | vcl::MB_ICONWARNING);
    // Stops the post after the message, so the line is neither written nor counted in the invoice
    // total.
    rtl::Abort();
}

void TF_OrdemVendaExportacaoDetalhe::Q_ContainerProdutoAfterPost(db::DataSet& d)
{
    // Serves posts and deletes alike. The total is recalculated inside the transaction, so a
    // failure there takes the line's write back as well.
    gravaPostContainer(d, [this] { RecalculaTotalInvoice(); });
}

void TF_OrdemVendaExportacaoDetalhe::DTVContainerProdutoCODIGO_PRODUTOPropertiesButtonClick()
{
    vcl::GridLevel* prod = grdInvoice->LevelByName(u"lvContainerProduto"_s);
    // As with the container's searches, a locked column or an empty level makes the button do
    // nothing.
    if (prod->ColumnByName(u"DTVContainerProdutoCODIGO_PRODUTO"_s)->ReadOnly() || Q_ContainerProduto.IsEmpty()) return;
    const rtl::Variant v =
        fw::F_PesquisaGlobal5->Open(SqlPesquisaProdutoOrdem(IdOrdemVenda()), 1, 2, 3, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    if (Q_ContainerProduto.State() == db::DataSetState::Browse) Q_ContainerProduto.Edit();
    // Written without the flag on purpose of the handler: `Q_ContainerProdutoCODIGO_PRODUTOChange`
    // then fills description, unit and prices as if the code had been typed.
    Q_ContainerProduto.FieldByName(u"CODIGO_PRODUTO"_s).setValue(v);
}

void TF_OrdemVendaExportacaoDetalhe::DTVContainerProdutoCODIGO_EMPRESAPropertiesButtonClick()
{
    if (Q_ContainerProduto.IsEmpty()) return;
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(SqlPesquisaEmpresa(), 1, 2, 3, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    if (Q_ContainerProduto.State() == db::DataSetState::Browse) Q_ContainerProduto.Edit();
    // Also written without the flag, so the company's own handler checks the choice and cancels
    // the edit if it is not allowed.
    Q_ContainerProduto.FieldByName(u"CODIGO_EMPRESA"_s).setValue(v);
}

}  // namespace ov
