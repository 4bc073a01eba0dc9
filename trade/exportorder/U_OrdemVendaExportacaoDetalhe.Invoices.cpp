// The "Invoices" tab: the order's invoices with their containers and the
// containers' product lines in one grid, and the shipping closure. The
// invoice level is edited through the invoice window; its rows are written
// when posted, inside the invoice window's save.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "db/Transaction.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "vcl/Application.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoice.h"
#include "trade/exportorder/regras/InvoiceRegras.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

// Tells whether a record is open for change, as a new row or an edited one. The click handlers use
// it to save the order before going on, and RecalculaTotalInvoice to keep from rereading rows
// during an edit.
bool editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

// Whether a field holds another value than it was read with (1 and 1.0 are the same).
bool mudou(const db::Field& f)
{
    const rtl::Variant a = f.Value(), b = f.OldValue();
    // Null and empty text count as the same blank: blank to blank is no change, blank to 5 or 5 to
    // blank is one.
    if (a.isNullOrEmpty() || b.isNullOrEmpty()) return a.isNullOrEmpty() != b.isNullOrEmpty();
    bool na = false, nb = false;
    const double x = a.toString().toDouble(&na), y = b.toString().toDouble(&nb);
    // Numbers are compared only when both sides parse; otherwise the texts are. "007" and "7" are
    // therefore equal, while "S" against "7" is a change.
    return na && nb ? x != y : a.toString() != b.toString();
}

// Reads a numeric setting from the current row. A closed or empty query and an absent column give
// 0, so callers can't tell a setting that is off from one that was not loaded:
// Q_ParametroExportacao has to be open before any rule here depends on it.
double parametro(const db::Query& q, const char* coluna)
{
    if (!q.Active() || q.IsEmpty()) return 0;
    const db::Field* f = q.FindField(QString::fromLatin1(coluna));
    return f ? f->AsFloat() : 0;
}

}  // namespace

void TF_OrdemVendaExportacaoDetalhe::MontaInvoices(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    auto* tab = new QVBoxLayout(TabInvoices);
    auto* barra = new QHBoxLayout;
    tab->addLayout(barra);
    b.add(VCL_M(b_adiciona), TabInvoices).caption(u"Inclui Item"_s).in(barra).onClick(&T::b_adicionaClick);
    b.add(VCL_M(b_modifica), TabInvoices).caption(u"Altera Item"_s).in(barra).onClick(&T::b_modificaClick);
    b.add(VCL_M(b_exclui), TabInvoices).caption(u"Exclui Item"_s).in(barra).onClick(&T::b_excluiClick);
    // The caption doubles as state: SpeedButton15Click compares it with kEncerrar to decide
    // between closing and reopening, so the text must stay that constant.
    b.add(VCL_M(SpeedButton15), TabInvoices).caption(kEncerrar).in(barra).onClick(&T::SpeedButton15Click);
    b.add(VCL_M(txtFechamento), TabInvoices).field(lista_->DS_MainTable, u"FECHAMENTO"_s).in(barra, 1);

    QStringList ins = SqlInvoice(u"Upd_Invoice.Insert"_s).linhas, mod = SqlInvoice(u"Upd_Invoice.Modify"_s).linhas,
                del = SqlInvoice(u"Upd_Invoice.Delete"_s).linhas;
    // With cached updates a post or delete only changes the local cache. ApplyUpdates sends the
    // change through the three statements, CommitUpdates then forgets it as pending, and
    // CancelUpdates takes it back; the handlers below rely on that split.
    b.query(VCL_M(Q_Invoice)).sql(SqlInvoice(u"Q_Invoice"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_Invoice)).insertSql(ins).modifySql(mod).deleteSql(del)
        .afterOpen(&T::Q_InvoiceAfterOpen).beforeInsert(&T::Q_InvoiceBeforeInsert).afterInsert(&T::Q_InvoiceAfterInsert)
        .beforePost(&T::Q_InvoiceBeforePost).afterPost(&T::Q_InvoiceAfterPost).afterDelete(&T::Q_InvoiceAfterDelete)
        .beforeEdit(&T::Q_InvoiceBeforeEdit).afterEdit(&T::Q_InvoiceAfterEdit).afterScroll(&T::Q_InvoiceAfterScroll)
        .onCalcFields(&T::Q_InvoiceCalcFields);
    // What the grid shows as the invoice's totals: the select's, or those
    // RecalculaTotalInvoice computed since (never stored).
    for (const char* c : {"TELA_VALOR_MOEDA_VENDA", "TELA_VALOR_MOEDA_NACIONAL", "TELA_VALOR_FRETE"})
        Q_Invoice.DeclareField(QString::fromLatin1(c), db::FieldType::Float, 0, db::FieldKind::Calculated);
    b.source(VCL_M(DS_Invoice), Q_Invoice);
    MontaGradeContainers(b);

    b.add(VCL_M(PopupMenuInvoice), this);
    b.item(VCL_M(AdicionaInvoice1), PopupMenuInvoice, u"Adiciona"_s).onClick(&T::Adiciona1Click);
    b.item(VCL_M(ModificaInvoice1), PopupMenuInvoice, u"Modifica"_s, vcl::ShortCut(vcl::VK_RETURN, Qt::AltModifier))
        .onClick(&T::Modifica1Click);
    b.item(VCL_M(ExcluiInvoice1), PopupMenuInvoice, u"Exclui"_s).onClick(&T::Exclui1Click);

    b.add(VCL_M(grdInvoice), TabInvoices).in(tab, 1);
    grdInvoice->SetPopupMenu(PopupMenuInvoice);
    b.inherited(grdInvoice).onKeyDown(&T::DTVInvoiceKeyDown);
    vcl::GridLevel* inv = grdInvoice->Level();
    inv->SetDataSource(&DS_Invoice);
    inv->SetReadOnly(true);
    // Column names get the prefix "DTVInvoice", and ajustaColunasModoTransporte and
    // TituloColunasValor look columns up by the full name. Renaming one here breaks those lookups.
    auto i = [&b, inv](const QString& nome, const QString& campo, const QString& titulo) {
        return b.column(inv, u"DTVInvoice"_s + nome, campo, titulo);
    };
    i(u"NUMERO_INVOICE"_s, u"NUMERO_INVOICE"_s, u"Invoice"_s).width(240);
    i(u"NUMERO_RESERVA"_s, u"NUMERO_RESERVA"_s, u"No. Reserva"_s);
    i(u"DESC_MODO_TRANSPORTE"_s, u"DESC_MODO_TRANSPORTE"_s, u"Modo de Transporte"_s);
    i(u"NOME_NAVIO"_s, u"NOME_NAVIO"_s, u"Navio"_s).width(110);
    i(u"DEAD_LINE_CARGA"_s, u"DEAD_LINE_CARGA"_s, u"Dead Line"_s);
    i(u"NUMERO_BL"_s, u"NUMERO_BL"_s, u"Número BL"_s);
    i(u"DATA_BL"_s, u"DATA_BL"_s, u"Data BL"_s);
    i(u"DATA_EXPECTATIVA_SAIDA"_s, u"DATA_EXPECTATIVA_SAIDA"_s, u"Expectativa Saída"_s);
    i(u"DATA_EXPECTATIVA_CHEGADA"_s, u"DATA_EXPECTATIVA_CHEGADA"_s, u"Expectativa Chegada"_s);
    // The column keeps the plain name but shows the calculated TELA_ field, as do the two value
    // columns below, so recalculated totals appear without touching the stored ones.
    i(u"VALOR_FRETE"_s, u"TELA_VALOR_FRETE"_s, u"Frete"_s);
    i(u"VALOR_MOEDA_VENDA"_s, u"TELA_VALOR_MOEDA_VENDA"_s, u"Valor Moeda Venda"_s).summary(vcl::SummaryKind::Sum, u",0.00"_s);
    inv->SetFooterVisible(true);
    i(u"VALOR_MOEDA_NACIONAL"_s, u"TELA_VALOR_MOEDA_NACIONAL"_s, u"Valor Moeda Nacional"_s);
    b.level(inv).onCanFocusRecord(&T::lvInvoiceCanFocusRecord);
    // Each level is tied to its parent by key: containers by ID_INVOICE, product lines by
    // ID_CONTAINER. CarregaInvoices reaches the container level as Child(0), so it has to stay the
    // first child.
    vcl::GridLevel* cont = inv->AddChild(u"lvContainer"_s, u"ID_INVOICE"_s, u"ID_INVOICE"_s);
    cont->SetDataSource(&DS_Container);
    vcl::GridLevel* prod = cont->AddChild(u"lvContainerProduto"_s, u"ID_CONTAINER"_s, u"ID_CONTAINER"_s);
    prod->SetDataSource(&DS_ContainerProduto);
    MontaNiveisContainer(b, cont, prod);
}

void TF_OrdemVendaExportacaoDetalhe::lvInvoiceCanFocusRecord(vcl::GridLevel*, int row, bool&)
{
    // Remembers the row taking the focus for DTVInvoiceKeyDown, which has no row argument of its
    // own. The flag is left as it came, so this handler refuses no row.
    RecordInvoice = row;
}

// Reloads the whole tab for the current order: invoices, then containers and product lines, then
// captions, expansion and focus. The parameters must already be loaded, because the invoice select
// receives one of them.
void TF_OrdemVendaExportacaoDetalhe::CarregaInvoices()
{
    db::DataSet& o = Ordem();
    const rtl::Variant id = o.FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    // Cleared before the query opens, since Q_InvoiceCalcFields would otherwise put totals
    // computed earlier over the values just read.
    totaisTela_.clear();
    Q_Invoice.Close();
    Q_Invoice.ParamByName(u"id_ordem_venda"_s).setValue(id);
    // Null sets no single invoice; AbreInvoicePesquisada passes a key in the same parameter.
    Q_Invoice.ParamByName(u"id_invoice"_s).setValue(rtl::Variant::null());
    Q_Invoice.ParamByName(u"utiliza_valor_base_fob"_s)
        .setValue(int(parametro(Q_ParametroExportacao, "UTILIZA_VALOR_BASE_FOB")));
    Q_Invoice.Open();
    // Both queries take the order's id, not an invoice's. They are loaded once for the order, and
    // the grid's key pairs place the rows under their parents.
    for (db::Query* q : {&Q_Container, &Q_ContainerProduto}) {
        q->Close();
        q->ParamByName(u"id_ordem_venda"_s).setValue(id);
        q->Open();
    }
    ajustaColunasModoTransporte();
    ConfiguraColunasContainer();
    grdInvoice->FullExpand();
    // Puts the focus back on the remembered container or invoice, after the expansion so that
    // container rows are already open. If the key is no longer among the rows, Locate fails and
    // the focus is left alone.
    if (!focoChave_.isNullOrEmpty()) {
        db::Query& alvo = focoContainer_ ? Q_Container : Q_Invoice;
        if (alvo.Locate(focoContainer_ ? u"ID_CONTAINER"_s : u"ID_INVOICE"_s, focoChave_))
            grdInvoice->FocusRecord(focoContainer_ ? grdInvoice->Level()->Child(0) : grdInvoice->Level(), alvo.currentRow());
    }
}

void TF_OrdemVendaExportacaoDetalhe::Q_InvoiceAfterOpen(db::DataSet& d)
{
    for (const char* c : {"VALOR_FRETE", "VALOR_MOEDA_VENDA", "VALOR_MOEDA_NACIONAL", "PERCENTUAL_COMISSAO", "VALOR_PREVISTO",
                          "TELA_VALOR_MOEDA_VENDA", "TELA_VALOR_MOEDA_NACIONAL"})
        d.FieldByName(QString::fromLatin1(c)).setDisplayFormat(u",0.00"_s);
    // The second section formats negatives, so a freight of -12.5 is shown in parentheses with
    // three decimals instead of with a minus sign.
    d.FieldByName(u"TELA_VALOR_FRETE"_s).setDisplayFormat(u",0.000;(,0.000)"_s);
    d.FieldByName(u"VALOR_TAXA_CAMBIO"_s).setDisplayFormat(u",0.0000"_s);
    // Each number takes its mask from the parameter of the same ending: NUMERO_RE from
    // MASCARA_NUMERO_RE, NUMERO_SD from MASCARA_NUMERO_SD.
    for (const char* c : {"RE", "SD"})
        d.FieldByName(u"NUMERO_"_s + QLatin1String(c))
            .setEditMask(MascaraParametro(Q_ParametroExportacao, u"MASCARA_NUMERO_"_s + QLatin1String(c)));
}

// Fills the three displayed totals from totaisTela_ when the invoice was recalculated, otherwise
// from the selected values. The order of both name lists must match the order in which
// RecalculaTotalInvoice stores its three numbers: sale currency, national currency, freight.
void TF_OrdemVendaExportacaoDetalhe::Q_InvoiceCalcFields(db::DataSet& d)
{
    const auto t = totaisTela_.find(d.FieldByName(u"ID_INVOICE"_s).AsFloat());
    const bool recalculado = t != totaisTela_.end();
    const char* origem[] = {"VALOR_MOEDA_VENDA", "VALOR_MOEDA_NACIONAL", "VALOR_FRETE"};
    const char* destino[] = {"TELA_VALOR_MOEDA_VENDA", "TELA_VALOR_MOEDA_NACIONAL", "TELA_VALOR_FRETE"};
    for (size_t i = 0; i < 3; ++i)
        d.FieldByName(QString::fromLatin1(destino[i]))
            .setValue(recalculado ? rtl::Variant(t->second[i]) : d.FieldByName(QString::fromLatin1(origem[i])).Value());
}

void TF_OrdemVendaExportacaoDetalhe::Q_InvoiceBeforeInsert(db::DataSet&)
{
    db::DataSet& o = Ordem();
    // Before the order's first invoice, a pending change of the order is saved. Later invoices
    // skip this step here, though b_adicionaClick saves a pending order in any case.
    if (editando(o) && Q_Invoice.IsEmpty()) {
        Grava();
        Altera();
    }
    if (o.FieldByName(u"CODIGO_CLIENTE"_s).Value().isNullOrEmpty()) {
        application()->MessageDlg(kImportadorObrigatorio, vcl::mtInformation, vcl::mbOK);
        // The page is switched first, because a control on a hidden page can't take the focus.
        // Abort then ends the insert without a further message.
        PageControl1->SetActivePage(TabDados);
        if (DBEdit4->CanFocus()) DBEdit4->SetFocus();
        rtl::Abort();
    }
}

// Fills a new invoice with defaults taken from the order, the company's name and a fresh key.
void TF_OrdemVendaExportacaoDetalhe::Q_InvoiceAfterInsert(db::DataSet& d)
{
    db::DataSet& o = Ordem();
    RegistroOrdem r;
    for (const char* c : {"ID_ORDEM_VENDA", "CODIGO_EMPRESA", "PERCENTUAL_COMISSAO", "TIPO_COMISSAO", "DADOS_BANCO",
                          "NUMERO_REFERENCIA_FRIGORIFICO", "CODIGO_DESPACHANTE", "RAZAO_SOCIAL_DESPACHANTE", "NUMERO_PROFORMA"}) {
        const db::Field* f = o.FindField(QString::fromLatin1(c));
        // A column the order's query lacks is left out of the record rather than stored as blank.
        if (f) r.atual[QString::fromLatin1(c)] = f->Value();
    }
    QString empresa;
    // Locate moves the current row of the list window's company query, which is shared. The name
    // stays empty if that query is closed or has no such company.
    if (lista_->Q_Empresa.Active() &&
        lista_->Q_Empresa.Locate(u"CODIGO_EMPRESA"_s, o.FieldByName(u"CODIGO_EMPRESA"_s).Value()))
        empresa = lista_->Q_Empresa.FieldByName(u"DESC_EMPRESA_FATURAMENTO"_s).AsString();
    const bool automatica = parametro(Q_ParametroExportacao, "NUMERACAO_AUTOMATICA_INVOICE") == 1;
    // The key is fetched at insert, so ID_INVOICE is known before the first post. The invoice
    // number under automatic numbering comes only in Q_InvoiceBeforePost.
    const double id = fw::ProximoSequencial(u"zorpa_ven.sq_invoice"_s);
    for (const auto& [campo, valor] : PadroesNovaInvoice(Base(), r, id, empresa, automatica)) d.FieldByName(campo).setValue(valor);
    // Under automatic numbering the number is locked in the window, since the post would overwrite
    // whatever was typed.
    F_OrdemVendaExportacaoDetalheInvoice->NumeroEditavel(!automatica);
}

// Completes and checks an invoice before it is posted: derived fields first, then the number, the
// commission question and the check of agent and forwarder. Each refusal ends in Abort, which
// stops the post.
void TF_OrdemVendaExportacaoDetalhe::Q_InvoiceBeforePost(db::DataSet& d)
{
    auto campo = [&d](const char* c) -> db::Field& { return d.FieldByName(QString::fromLatin1(c)); };
    // Recomputed at each post, so it replaces the amount Q_InvoiceAfterEdit copied in: 1000 at a
    // rate of 5.25 gives 5250.
    campo("VALOR_MOEDA_NACIONAL").setValue(campo("VALOR_MOEDA_VENDA").AsFloat() * campo("VALOR_TAXA_CAMBIO").AsFloat());
    campo("MODO_TRANSPORTE").setAsString(ModoTransporteDaDescricao(campo("DESC_MODO_TRANSPORTE").AsString(),
                                                                   campo("MODO_TRANSPORTE").AsString()));
    // A new invoice: inserted now, or posted before and not yet written (a save that failed).
    const bool nova = d.State() == db::DataSetState::Insert || d.UpdateStatus() == db::UpdateStatus::Inserted;
    // Numbering waits until the post, so an insert given up earlier asks for no number. A row
    // still marked Inserted is numbered again when posted again.
    if (nova && parametro(Q_ParametroExportacao, "NUMERACAO_AUTOMATICA_INVOICE") == 1) {
        const int empresa = Ordem().FieldByName(u"CODIGO_EMPRESA"_s).AsInteger();
        // The head company's numbering is used when one is known: with empresaMatriz 1 and order
        // company 7 the number is asked for 1, with empresaMatriz 0 for 7.
        const int matriz = empresaMatriz > 0 ? int(empresaMatriz) : empresa;
        campo("NUMERO_INVOICE").setAsString(ProximoNumeroInvoice(Base(), matriz));
    }
    if (d.State() == db::DataSetState::Edit && !nova) {
        bool alterado = false;
        for (const char* c : {"ID_INVOICE", "PERCENTUAL_COMISSAO", "TIPO_COMISSAO", "CODIGO_AGENTE"})
            alterado = alterado || mudou(campo(c));
        // The database is asked about billed containers only if one of the four fields really
        // changed, so other edits cost no query and raise no question.
        if (alterado && InvoiceComContainerFaturado(Base(), campo("ID_INVOICE").AsFloat(),
                                                 Ordem().FieldByName(u"CODIGO_EMPRESA"_s).AsInteger())) {
            vcl::Application* app = application();
            if (app->MessageDlg(kPerguntaComissao, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) {
                app->MessageDlg(kOperacaoCancelada, vcl::mtConfirmation, vcl::mbOK);
                // Answering no drops the whole edit, not just the commission fields. The refusal
                // further down only aborts, leaving the record open for correction.
                d.Cancel();
                rtl::Abort();
            }
        }
    }
    // Runs for new and edited invoices alike; a non-empty result is the message to show and
    // refuses the post.
    const QString recusa = ChecaEntidadesInvoice(Base(), campo("CODIGO_AGENTE").Value(), campo("CODIGO_DESPACHANTE").Value());
    if (!recusa.isEmpty()) {
        application()->MessageDlg(recusa, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
}

void TF_OrdemVendaExportacaoDetalhe::Q_InvoiceAfterPost(db::DataSet& d)
{
    // Inside the invoice window's save the save applies and commits; a post
    // outside one (the order's own save) is written at once.
    if (Base().InTransaction()) return;
    // The order matters: if the write throws, CommitUpdates is not reached and the row stays
    // pending, which is how an Inserted row can come back to Q_InvoiceBeforePost.
    d.ApplyUpdates();
    d.CommitUpdates();
}

void TF_OrdemVendaExportacaoDetalhe::Q_InvoiceAfterDelete(db::DataSet& d)
{
    // In b_excluiClick a transaction is open at this point, so the write is left to that method; a
    // delete outside a transaction is written here.
    if (Base().InTransaction()) return;
    d.ApplyUpdates();
    d.CommitUpdates();
}

// Keeps the totals on display before the record enters edit, for Q_InvoiceAfterEdit to copy into
// the stored fields. The three members carry values only between these two events.
void TF_OrdemVendaExportacaoDetalhe::Q_InvoiceBeforeEdit(db::DataSet& d)
{
    ValorMoedaVenda = d.FieldByName(u"TELA_VALOR_MOEDA_VENDA"_s).Value();
    ValorMoedaNacional = d.FieldByName(u"TELA_VALOR_MOEDA_NACIONAL"_s).Value();
    ValorFrete = d.FieldByName(u"TELA_VALOR_FRETE"_s).Value();
}

void TF_OrdemVendaExportacaoDetalhe::Q_InvoiceAfterEdit(db::DataSet& d)
{
    // A recalculated total becomes a stored value this way: if the row was read with 1000 and
    // recalculated to 1200, the edit starts with 1200 and a save writes it.
    d.FieldByName(u"VALOR_MOEDA_VENDA"_s).setValue(ValorMoedaVenda);
    d.FieldByName(u"VALOR_MOEDA_NACIONAL"_s).setValue(ValorMoedaNacional);
    d.FieldByName(u"VALOR_FRETE"_s).setValue(ValorFrete);
    // The billing company is locked or released on each edit, according to whether this invoice
    // has a billed order.
    F_OrdemVendaExportacaoDetalheInvoice->TravaEmpresaFaturamento(
        InvoiceComPedidoFaturado(Base(), d.FieldByName(u"ID_INVOICE"_s).AsFloat()));
}

void TF_OrdemVendaExportacaoDetalhe::Q_InvoiceAfterScroll(db::DataSet&)
{
    // The captions describe one transport mode at a time, so they follow the current invoice.
    ajustaColunasModoTransporte();
}

// Recomputes the current invoice's totals and keeps them in totaisTela_ under its key. Nothing is
// stored here: the grid shows them through Q_InvoiceCalcFields, and the next edit takes them over.
void TF_OrdemVendaExportacaoDetalhe::RecalculaTotalInvoice()
{
    if (!Q_Invoice.Active() || Q_Invoice.IsEmpty()) return;
    const double id = Q_Invoice.FieldByName(u"ID_INVOICE"_s).AsFloat();
    const TotaisInvoice t = CalculaTotaisInvoice(Base(), id, int(parametro(Q_ParametroExportacao, "UTILIZA_VALOR_BASE_FOB")));
    totaisTela_[id] = {t.valorTotal, t.MoedaNacional(Q_Invoice.FieldByName(u"VALOR_TAXA_CAMBIO"_s).AsFloat()), t.valorFrete};
    // The grid row follows at the next read of the rows; a record being edited takes them at its next edit.
    if (!editando(Q_Invoice) && !Q_Invoice.UpdatesPending()) {
        // The reread makes the calculated fields run again, and Locate returns to the same invoice
        // afterwards. It is skipped while an edit or an unwritten change is pending, which a
        // reread could disturb.
        Q_Invoice.Refresh();
        Q_Invoice.Locate(u"ID_INVOICE"_s, rtl::Variant(id));
    }
}

// Lets a valid combination of exchange type, rate date and rate pass silently; otherwise warns and
// aborts the caller's operation.
void TF_OrdemVendaExportacaoDetalhe::validaCambio(db::DataSet& d)
{
    if (CambioValido(d.FieldByName(u"CAMBIO"_s).AsString(), d.FieldByName(u"DATA_TAXA_CAMBIO"_s).Value(),
                     d.FieldByName(u"VALOR_TAXA_CAMBIO"_s).Value()))
        return;
    application()->MessageDlg(kCambioNegociado, vcl::mtWarning, vcl::mbOK);
    rtl::Abort();
}

bool TF_OrdemVendaExportacaoDetalhe::NivelInvoiceFocado() const
{
    const vcl::GridLevel* nivel = grdInvoice->FocusedLevel();
    // No focused level counts as the invoice level, so the buttons work on invoices until a
    // container or product line has the focus.
    return !nivel || nivel == grdInvoice->Level();
}

// Opens a single invoice directly in its window. It loads the parameters and the head company
// itself, before Q_Invoice, because the select, the edit masks and the numbering at post read
// them.
void TF_OrdemVendaExportacaoDetalhe::AbreInvoicePesquisada(const rtl::Variant& idInvoice)
{
    db::DataSet& o = Ordem();
    Q_ParametroExportacao.Close();
    Q_ParametroExportacao.ParamByName(u"codigo_empresa"_s).setValue(o.FieldByName(u"CODIGO_EMPRESA"_s).Value());
    Q_ParametroExportacao.Open();
    empresaMatriz = fw::RetornaEmpresaMatriz(o.FieldByName(u"CODIGO_EMPRESA"_s).AsFloat());
    totaisTela_.clear();
    Q_Invoice.Close();
    Q_Invoice.ParamByName(u"id_ordem_venda"_s).setValue(o.FieldByName(u"ID_ORDEM_VENDA"_s).Value());
    Q_Invoice.ParamByName(u"id_invoice"_s).setValue(idInvoice);
    Q_Invoice.ParamByName(u"utiliza_valor_base_fob"_s)
        .setValue(int(parametro(Q_ParametroExportacao, "UTILIZA_VALOR_BASE_FOB")));
    Q_Invoice.Open();
    // The order window shows all of the order's invoices again on its next showing.
    abas.Reinicia();
    // If the key is not found in this order, no window opens.
    if (Q_Invoice.IsEmpty()) return;
    auto* janela = F_OrdemVendaExportacaoDetalheInvoice;
    janela->Parametro_KNRA = 0;
    janela->AplicaTravasIntegracao(true, true);
    janela->B_Novo->SetEnabled(false);
    // The destructor enables the button again on any way out, including an exception from
    // AlteraRegistro; the window object is shared with the order's tab, where new invoices are
    // allowed.
    struct Devolve {
        vcl::SpeedButton* novo;
        ~Devolve() { novo->SetEnabled(true); }
    } devolve{janela->B_Novo};
    janela->AlteraRegistro(Q_Invoice);
}

void TF_OrdemVendaExportacaoDetalhe::b_adicionaClick(vcl::Component*)
{
    db::DataSet& o = Ordem();
    if (editando(o)) {
        Grava();
        Altera();
    }
    // Commission type S needs no agent; any other type does. The test stands before the level
    // check, so it also holds back new containers.
    if (o.FieldByName(u"TIPO_COMISSAO"_s).AsString() != u"S"_s && o.FieldByName(u"CODIGO_AGENTE"_s).Value().isNullOrEmpty()) {
        application()->MessageDlg(kAgenteObrigatorio, vcl::mtInformation, vcl::mbOK);
        return;
    }
    if (grdInvoice->CanFocus()) grdInvoice->SetFocus();
    // The same button serves two levels: with the focus below the invoices it adds a container
    // instead.
    if (!NivelInvoiceFocado()) {
        NovoContainer();
        return;
    }
    // A lock an earlier change under the integration set does not carry over to a new invoice.
    F_OrdemVendaExportacaoDetalheInvoice->Parametro_KNRA = 0;
    F_OrdemVendaExportacaoDetalheInvoice->AplicaTravasIntegracao(true, true);
    F_OrdemVendaExportacaoDetalheInvoice->NovoRegistro(Q_Invoice);
    // The window may have set another transport mode, so the captions are worked out again.
    ajustaColunasModoTransporte();
}

void TF_OrdemVendaExportacaoDetalhe::b_modificaClick(vcl::Component*)
{
    if (!Q_Invoice.Active() || Q_Invoice.IsEmpty()) return;
    const double knra = parametro(Q_ParametroExportacao, "UTILIZA_INTEGRACAO_KNRA");
    auto* janela = F_OrdemVendaExportacaoDetalheInvoice;
    if (grdInvoice->CanFocus()) grdInvoice->SetFocus();
    if (!NivelInvoiceFocado()) {
        AlteraContainer();
        return;
    }
    janela->Parametro_KNRA = knra;
    // Without the integration both parts are editable. With it, each needs its own permission
    // equal to 1: an invoice permission of 0 and a contract permission of 1 give false and true.
    janela->AplicaTravasIntegracao(knra == 0 || parametro(Q_ParametroExportacao, "KNRA_PERMITE_EDITAR_INVOICE") == 1,
                                   knra == 0 || parametro(Q_ParametroExportacao, "KNRA_PERMITE_EDITAR_CONTRATO") == 1);
    if (editando(Ordem())) {
        Grava();
        Altera();
    }
    janela->AlteraRegistro(Q_Invoice);
    ajustaColunasModoTransporte();
}

void TF_OrdemVendaExportacaoDetalhe::b_excluiClick(vcl::Component*)
{
    if (!Q_Invoice.Active() || Q_Invoice.IsEmpty()) return;
    // On a container or product line the request goes to the container deletion, which is reached
    // before the question below is asked.
    if (!NivelInvoiceFocado()) {
        ExcluiContainersSelecionados();
        return;
    }
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) return;
    // The delete and its write are one unit: a refused delete brings the invoice back.
    db::TransactionGuard transacao(Base());
    try {
        Q_Invoice.Delete();
        Q_Invoice.ApplyUpdates();
        transacao.commit();
    } catch (...) {
        // Brings the row back into the local cache, then passes the error on; the transaction was
        // not committed.
        Q_Invoice.CancelUpdates();
        throw;
    }
    // Only after the database commit: once the cache forgets the delete, CancelUpdates could no
    // longer restore the row.
    Q_Invoice.CommitUpdates();
}

namespace {
// Left closes the row's details and right opens them; other keys, or no remembered row (below 0),
// do nothing. Errors are swallowed, so a row the grid can't open or close doesn't turn a key press
// into a message.
void expandeOuRecolhe(vcl::LevelGrid* grade, vcl::GridLevel* nivel, int linha, int tecla)
{
    if (linha < 0 || (tecla != vcl::VK_LEFT && tecla != vcl::VK_RIGHT)) return;
    try {
        if (tecla == vcl::VK_LEFT)
            grade->Collapse(nivel, linha);
        else
            grade->Expand(nivel, linha);
    } catch (...) {
    }
}
}  // namespace

void TF_OrdemVendaExportacaoDetalhe::DTVInvoiceKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    expandeOuRecolhe(grdInvoice, grdInvoice->Level(), RecordInvoice, Key);
}

void TF_OrdemVendaExportacaoDetalhe::grdInvoiceDBTableView1KeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    // Same keys for the second grid, with its own remembered row, so that moving in one grid
    // doesn't affect the other.
    expandeOuRecolhe(grdOPInvoice, grdOPInvoice->Level(), RecordInvoiceOP, Key);
}

void TF_OrdemVendaExportacaoDetalhe::Adiciona1Click(vcl::Component*)
{
    // The menu goes through the button, so a disabled button blocks the menu item and both share
    // one handler. The two items below work the same way.
    if (b_adiciona->Enabled()) b_adiciona->Click();
}

void TF_OrdemVendaExportacaoDetalhe::Modifica1Click(vcl::Component*)
{
    if (b_modifica->Enabled()) b_modifica->Click();
}

void TF_OrdemVendaExportacaoDetalhe::Exclui1Click(vcl::Component*)
{
    if (b_exclui->Enabled()) b_exclui->Click();
}

// Adapts four columns to the current invoice's transport mode. Without an invoice, or with a mode
// that has no column set, the previous captions and visibility stay; only the ship column's width
// is reset regardless.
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

// Puts the order's currency symbols into the two value captions: a symbol of US$ gives "Valor
// US$".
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
    // Read before anything changes the caption, as it decides the whole run: closing or undoing.
    const bool fechar = SpeedButton15->Caption() == kEncerrar;
    const QString texto = EncerramentoExpedicao(Base(), o.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat(), fechar,
                                                fw::RetornaUsuarioBanco(), fw::DataHoraServidor());
    // Closing keeps the returned text in the order, where txtFechamento shows it; undoing clears
    // the field.
    o.FieldByName(u"FECHAMENTO"_s).setValue(fechar ? rtl::Variant(texto) : rtl::Variant::null());
    Grava();
    Altera();
    // Switched last, so an exception from the save leaves the button offering the same action as
    // before.
    SpeedButton15->SetCaption(fechar ? kDesfazer : kEncerrar);
}

}  // namespace ov
