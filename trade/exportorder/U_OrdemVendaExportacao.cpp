/*
 * Drives the list window for export orders. The company, situation and category controls become
 * parameters of MainTable, and B_LocalizaClick is the step that closes it, refills them and
 * reopens it, so the filter handlers lead there. Adding, changing and deleting are handed to the
 * detail window, which receives this same MainTable; its inserts and posts therefore come back to
 * the dataset events here, which fill defaults, validate the record and settle a changed proforma
 * number. Reopening loses the current row, so code that needs a given order finds it again by
 * ID_ORDEM_VENDA.
 */
#include "trade/exportorder/U_OrdemVendaExportacao.h"

#include "db/Transaction.h"

#include "framework/C_Global_Form5.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "vcl/Application.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaLocalizaInvoice.h"
#include "trade/exportorder/TitulosGrade.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"
#include "vcl/Builder.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

QPointer<TF_OrdemVendaExportacao> F_OrdemVendaExportacao;

TF_OrdemVendaExportacao::TF_OrdemVendaExportacao(vcl::Component* owner)
    : fw::TF_EntryGrid5(owner, u"F_OrdemVendaExportacao"_s), Q_Empresa(fw::Sessao(), u"Data_Base"_s)
{
    using T = TF_OrdemVendaExportacao;
    vcl::FormBuilder b(this);
    b.form().caption(u"Ordem Venda de Exportação"_s).onCreate(&T::FormCreate).onShow(&T::FormShow)
        .onDestroy(&T::FormDestroy);
    // Maximized before it is first shown (a window maximized only from its
    // show handler is centred again now and then), over the whole work area
    // where no window manager maximizes it.
    if (QScreen* tela = screen()) setGeometry(tela->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);

    b.add(VCL_M(B_LocalizaInvoice), ToolBar1).caption(u"Pes&quisa Avançada"_s)
        .hint(u"Localizar Invoice"_s).with(fw::EstiloBotao5).onClick(&T::B_LocalizaInvoiceClick);
    b.add(VCL_M(SeparadorInvoice), ToolBar1);
    B_Print->SetVisible(false);
    Imprime1->SetVisible(false);

    b.add(VCL_M(pnlFiltros), Template_Panel1).in(ClientLayout());
    auto* filtros = new QHBoxLayout(pnlFiltros);
    b.add(VCL_M(lblEmpresa), pnlFiltros).caption(u"Empresa"_s).in(filtros);
    // The list's key is CODIGO_EMPRESA and RAZAO_SOCIAL is only what it shows, so KeyValue yields
    // the company number that EmpresaSelecionada converts.
    b.add(VCL_M(DBLookupComboBox1), pnlFiltros).in(filtros, 2).list(DS_Empresa, u"CODIGO_EMPRESA"_s, u"RAZAO_SOCIAL"_s)
        .onClick(&T::DBLookupComboBox1CloseUp);
    b.add(VCL_M(gbSituacao), pnlFiltros).caption(u"Situação"_s).in(filtros);
    auto* situacao = new QHBoxLayout(gbSituacao);
    // Abertas and, further down, Com Contrato start checked, in step with the "A" and "C" that
    // FormShow puts in the parameters before the first load.
    b.add(VCL_M(RdBtnAbertas), gbSituacao).caption(u"Abertas"_s).checked().in(situacao)
        .onClick(&T::RdBtnAbertasClick);
    b.add(VCL_M(RdBtnFechadas), gbSituacao).caption(u"Fechadas"_s).in(situacao)
        .onClick(&T::RdBtnFechadasClick);
    b.add(VCL_M(RdBtnAmbas), gbSituacao).caption(u"Ambas"_s).in(situacao).onClick(&T::RdBtnAmbasClick);
    b.add(VCL_M(gbCategoria), pnlFiltros).caption(u"Categoria"_s).in(filtros);
    auto* categoria = new QHBoxLayout(gbCategoria);
    // The category buttons share the situation buttons' handlers. That works because those
    // handlers only reload, and the reload reads the state of the buttons and not the Sender.
    // Special handling put into one of them would also act on the category.
    b.add(VCL_M(rbComContrato), gbCategoria).caption(u"Com Contrato"_s).checked().in(categoria)
        .onClick(&T::RdBtnAbertasClick);
    b.add(VCL_M(rbSemContrato), gbCategoria).caption(u"Sem Contrato"_s).in(categoria)
        .onClick(&T::RdBtnFechadasClick);

    const Instrucao& lista = Sql(u"MainTable"_s);
    b.query(VCL_M(MainTable)).sql(lista.linhas).afterInsert(&T::MainTableAfterInsert).afterOpen(&T::MainTableAfterOpen)
        .beforePost(&T::MainTableBeforePost).afterPost(&T::MainTableAfterPost);
    UPD_MainTable.InsertSQL().setText(Sql(u"UPD_MainTable.Insert"_s).texto());
    UPD_MainTable.ModifySQL().setText(Sql(u"UPD_MainTable.Modify"_s).texto());
    UPD_MainTable.DeleteSQL().setText(Sql(u"UPD_MainTable.Delete"_s).texto());
    b.query(VCL_M(Q_Empresa)).sql(Sql(u"Q_Empresa"_s).linhas);
    b.source(VCL_M(DS_Empresa), Q_Empresa);
    // An in-memory list with no SQL of its own; FormShow fills it through PreencheSemanas.
    b.dataset(VCL_M(cdsSemanas));
    b.source(VCL_M(dsSemanas), cdsSemanas);

    // The grid is read-only: a row is changed through the detail window, which a double click
    // opens.
    b.add(VCL_M(grdOV), Template_Panel1, vcl::GridKind::TableView).source(DS_MainTable).readOnly()
        .in(ClientLayout(), 1).onDblClick(&T::grdOVDblClick).onTitleClick(&T::CliqueTitulo);
    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    // Three columns carry the caption "Razão Social", so a column has to be found by its field
    // name, as MainTableAfterOpen does to show or hide STATUS_INTEGRACAO. The captions hold
    // accented letters and are read as UTF-8, while the field names are plain ASCII.
    static const Coluna colunas[] = {
        {"STATUS_INTEGRACAO", "Integração"}, {"ID_ORDEM_VENDA", "Nº. Ordem V."}, {"DESCRICAO", "Descrição"},
        {"CODIGO_CLIENTE", "Cliente"}, {"RAZAO_SOCIAL_CLIENTE", "Razão Social"},
        {"NUMERO_REFERENCIA_FRIGORIFICO", "No. Referência Frigorifico"},
        {"NUMERO_REFERENCIA_CLIENTE", "No. Referência Cliente"}, {"DATA_CRIACAO", "Data Criação"},
        {"CONTAINER", "Containers"}, {"CODIGO_CONSIGNATARIO", "Consignatário"},
        {"RAZAO_SOCIAL_CONSIGNATARIO", "Razão Social"}, {"CODIGO_NOTIFICADO", "Notificado"},
        {"RAZAO_SOCIAL_NOTIFICADO", "Razão Social"}, {"DESCRICAO_PAIS", "País"}, {"DESCRICAO_PORTO", "Porto"},
        {"FECHAMENTO", "Fechamento"}, {"DESCRICAO_PRODUTO", "Produtos"},
    };
    for (const Coluna& c : colunas) b.column(grdOV, QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
    AjustaLarguraTitulos(*grdOV);
    cxGridTV = grdOV;

    // Binds the inherited buttons to the handlers of this class. Those for change, delete and
    // search run the base version first; B_NovoClick does not call it.
    b.inherited(B_Novo).onClick(&T::B_NovoClick);
    b.inherited(B_Altera).onClick(&T::B_AlteraClick);
    b.inherited(B_Exclui).onClick(&T::B_ExcluiClick);
    b.inherited(B_Localiza).onClick(&T::B_LocalizaClick);
}

// An empty box yields 0 instead of an error, and that 0 goes on to the query parameter, the
// defaults of a new order and the validation context.
int TF_OrdemVendaExportacao::EmpresaSelecionada() const
{
    const rtl::Variant k = DBLookupComboBox1->KeyValue();
    return k.isNullOrEmpty() ? 0 : int(k.toDouble());
}

// The detail window is created once with the list and reused for each order. It receives this form
// as its argument, and the application owns it, so FormDestroy has to release it.
void TF_OrdemVendaExportacao::FormCreate(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::FormCreate(Sender);
    F_OrdemVendaExportacaoDetalhe = vcl::createForm<TF_OrdemVendaExportacaoDetalhe>(application(), this);
}

void TF_OrdemVendaExportacao::FormDestroy(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::FormDestroy(Sender);
    if (F_OrdemVendaExportacaoDetalhe) F_OrdemVendaExportacaoDetalhe->Release();
    // Cleared at once so that later tests of the pointer see null, whether or not Release has
    // already freed the window.
    F_OrdemVendaExportacaoDetalhe = nullptr;
}

// The order of steps matters: parameters first, then the base show, then the company list, then
// the box's key, and last the reload, which reads its company from that box.
void TF_OrdemVendaExportacao::FormShow(vcl::Component* Sender)
{
    PreencheSemanas(cdsSemanas);
    // "Sair" goes right of the search button's divider.
    if (auto* barra = qobject_cast<QHBoxLayout*>(ToolBar1->layout())) {
        // The divider's index is taken after the removal, because taking the button out may shift
        // it. With the button at 3 and the divider at 6, the divider moves to 5 and the button
        // goes back in at 6, just after it.
        barra->removeWidget(B_Sair);
        barra->insertWidget(barra->indexOf(SeparadorInvoice) + 1, B_Sair);
    }
    // Filled before the base FormShow so that MainTable has usable values should it be opened
    // there. The company comes from RetornaEmpresaAtual because the box has not been given its key
    // yet.
    MainTable.ParamByName(u"chave"_s).setValue(0);
    MainTable.ParamByName(u"codigo_empresa"_s).setValue(fw::RetornaEmpresaAtual());
    MainTable.ParamByName(u"categoria"_s).setValue(u"C"_s);
    MainTable.ParamByName(u"situacao"_s).setValue(u"A"_s);
    fw::TF_EntryGrid5::FormShow(Sender);
    // Closed and reopened so that each show reads the companies afresh, and before SetKeyValue so
    // that the key has a list to be looked up in.
    Q_Empresa.Close();
    Q_Empresa.Open();
    DBLookupComboBox1->SetKeyValue(fw::RetornaEmpresaAtual());
    B_LocalizaClick(Sender);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TF_OrdemVendaExportacao::DBLookupComboBox1CloseUp(vcl::Component* Sender)
{
    B_LocalizaClick(Sender);
}

void TF_OrdemVendaExportacao::RdBtnAbertasClick(vcl::Component* Sender)
{
    B_LocalizaClick(Sender);
}

void TF_OrdemVendaExportacao::RdBtnFechadasClick(vcl::Component* Sender)
{
    B_LocalizaClick(Sender);
}

void TF_OrdemVendaExportacao::RdBtnAmbasClick(vcl::Component* Sender)
{
    B_LocalizaClick(Sender);
}

// Reads all filters from the controls at the moment of the call, so a caller only has to set the
// controls first. Opening MainTable also runs MainTableAfterOpen, which renews masks and column
// visibility.
void TF_OrdemVendaExportacao::B_LocalizaClick(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::B_LocalizaClick(Sender);
    MainTable.Close();
    MainTable.ParamByName(u"codigo_empresa"_s).setValue(EmpresaSelecionada());
    // Only two flags are passed: with both false, "Ambas" is the remaining choice.
    MainTable.ParamByName(u"situacao"_s).setValue(SituacaoFiltro(RdBtnAbertas->Checked(), RdBtnFechadas->Checked()));
    MainTable.ParamByName(u"chave"_s).setValue(0);
    MainTable.ParamByName(u"categoria"_s)
        .setValue(rbComContrato->Checked() ? u"C"_s : u"S"_s);
    MainTable.Open();
}

void TF_OrdemVendaExportacao::grdOVDblClick(vcl::Component* Sender)
{
    // A double click obeys the button's state, so it cannot open an order while changing is
    // disabled.
    if (B_Altera->Enabled()) B_AlteraClick(Sender);
}

void TF_OrdemVendaExportacao::B_NovoClick(vcl::Component* Sender)
{
    F_OrdemVendaExportacaoDetalhe->NovoRegistro(MainTable);
    // Reloads however the detail window ended, so the list shows what the database now holds under
    // the current filters.
    B_LocalizaClick(Sender);
}

void TF_OrdemVendaExportacao::B_AlteraClick(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::B_AlteraClick(Sender);
    // Kept before the detail window opens, since the reload closes MainTable and with it the
    // current row. If the edited order no longer matches the filters, Locate does not find it and
    // the row is not restored.
    const double id = MainTable.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat();
    F_OrdemVendaExportacaoDetalhe->AlteraRegistro(MainTable);
    B_LocalizaClick(Sender);
    MainTable.Locate(u"ID_ORDEM_VENDA"_s, rtl::Variant(id));
}

void TF_OrdemVendaExportacao::B_ExcluiClick(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::B_ExcluiClick(Sender);
    F_OrdemVendaExportacaoDetalhe->ExcluiRegistro(MainTable, true, 0);
}

// Gate for each post of an order. The record is copied into plain maps, ValidaOrdem judges them,
// and its corrections are written back. An accepted record returns normally and is posted; a
// refused one shows its message, moves the focus to the field at fault and ends in Abort.
void TF_OrdemVendaExportacao::MainTableBeforePost(db::DataSet& DataSet)
{
    RegistroOrdem r;
    const bool edicao = DataSet.State() == db::DataSetState::Edit;
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        db::Field& f = DataSet.Fields(i);
        r.atual[f.FieldName()] = f.Value();
        // Old values exist only for a record being edited; for an insert this map stays empty.
        if (edicao) r.antigo[f.FieldName()] = f.OldValue();
    }
    TF_OrdemVendaExportacaoDetalhe* d = F_OrdemVendaExportacaoDetalhe;
    ContextoGravacao ctx;
    ctx.codigoEmpresaTela = EmpresaSelecionada();
    ctx.emEdicao = edicao;
    ctx.permiteAlterarProforma =
        PermiteAlterarProforma(MainTable.database(), DataSet.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat());
    // Without a detail window these flags keep the defaults of ContextoGravacao. Q_Invoice is
    // asked whether it is empty only when it is open.
    if (d) {
        ctx.possuiInvoices = d->Q_Invoice.Active() && !d->Q_Invoice.IsEmpty();
        ctx.abaProducaoVisivel = d->TabLinhaProducao->TabVisible();
        ctx.obrigaInformarProforma = d->obrigaInformarProforma;
    }
    // ValidaOrdem may change r.atual, and the loop below copies the result back even when the
    // order is refused. A field is set only if its value differs, which leaves the others
    // unmodified, and names the dataset does not have are skipped.
    const ResultadoValidacao res = ValidaOrdem(MainTable.database(), r, ctx, vNumeroProformaOld);
    // The resolved ids and descriptions, and the proforma number put back.
    for (const auto& [campo, valor] : r.atual)
        if (db::Field* f = DataSet.FindField(campo); f && !(f->Value() == valor)) f->setValue(valor);
    for (const QString& info : res.informacoes) application()->MessageDlg(info, vcl::mtInformation, vcl::mbOK);
    if (res.aceita) return;

    // A refusal with a title needs MessageBox, as MessageDlg takes none; step 11 goes there even
    // with an empty title. In this branch whatever is not an error gets the warning icon, while
    // the other branch also has an information icon.
    if (!res.titulo.isEmpty() || res.passo == 11) {
        const unsigned icone = res.tipo == TipoMensagem::Erro ? vcl::MB_ICONERROR : vcl::MB_ICONWARNING;
        application()->MessageBox(res.mensagem, res.titulo, vcl::MB_OK | icone);
    } else {
        const vcl::TMsgDlgType tipo = res.tipo == TipoMensagem::Erro         ? vcl::mtError
                                      : res.tipo == TipoMensagem::Informacao ? vcl::mtInformation
                                                                             : vcl::mtWarning;
        application()->MessageDlg(res.mensagem, tipo, vcl::mbOK);
    }
    if (d) {
        // The page is switched before any focus is set, since a control on a hidden page cannot
        // take it.
        if (res.mostraAbaDados) {
            d->PageControl1->SetActivePage(d->TabDados);
            if (res.passo == 4) d->PageControl1Change(d);
        }
        vcl::Control* foco = nullptr;
        // Two cases focus their control directly. The others that name a control only store it in
        // foco, and it is focused after the switch if CanFocus allows; a disabled DBEdit4 leaves
        // foco null, so nothing moves.
        switch (res.foco) {
        case FocoRecusa::Descricao: fw::FocaControle(d->DBEdit1); break;
        case FocoRecusa::Incoterms: fw::FocaControle(d->DBEdit8); break;
        case FocoRecusa::Pais: foco = d->DBEdit6; break;
        case FocoRecusa::Importador: foco = d->DBEdit4->Enabled() ? d->DBEdit4 : nullptr; break;
        case FocoRecusa::DestinoAbate: foco = d->dbedtDestinoAbate; break;
        case FocoRecusa::Comprador: foco = d->dbeComprador; break;
        case FocoRecusa::AbaProducao:
            d->PageControl1->SetActivePage(d->TabLinhaProducao);
            d->PageControl1Change(d);
            break;
        case FocoRecusa::Nenhum: break;
        }
        if (foco && foco->CanFocus()) foco->SetFocus();
    }
    // Raises the silent exception that stops the post, so the record stays open for correction.
    rtl::Abort();
}

// Runs when the record is already posted to the dataset. If PerguntaTrocaProforma finds a change
// to ask about, yes writes the order and exchanges the products in one transaction, and no puts
// the former number back.
void TF_OrdemVendaExportacao::MainTableAfterPost(db::DataSet& DataSet)
{
    const rtl::Variant numero = DataSet.FieldByName(u"NUMERO_PROFORMA"_s).Value();
    if (!PerguntaTrocaProforma(numero, vNumeroProformaOld)) return;
    if (application()->MessageDlg(kPerguntaProforma, vcl::mtConfirmation, vcl::mbYesNo) == vcl::mrYes) {
        db::TransactionGuard transacao(MainTable.database());
        // The order is written before its products are exchanged, and one commit covers both.
        // CommitUpdates comes after the database commit because it discards the pending changes,
        // which must survive if an earlier step throws.
        MainTable.ApplyUpdates();
        TrocaProdutosProforma(MainTable.database(), numero.toString(), vNumeroProformaOld,
                              DataSet.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat(),
                              DataSet.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger());
        transacao.commit();
        MainTable.CommitUpdates();
        return;
    }
    // The record has left edit state by now, so it is reopened to take the old number. No Post
    // follows here, so it stays in edit state. An empty old number is stored as null, not as an
    // empty text.
    DataSet.Edit();
    DataSet.FieldByName(u"NUMERO_PROFORMA"_s)
        .setValue(vNumeroProformaOld.isEmpty() ? rtl::Variant::null() : rtl::Variant(vNumeroProformaOld));
}

void TF_OrdemVendaExportacao::MainTableAfterInsert(db::DataSet& DataSet)
{
    // The sequence number is drawn when the insert begins, not when it is posted. The company is
    // the one in the filter box, so the box also decides where a new order belongs.
    AplicaPadroes(DataSet, {fw::ProximoSequencial(u"ZORPA_ven.sq_ordem_venda"_s), EmpresaSelecionada(),
                            fw::RetornaUsuarioBanco(), CifraMoedaNacional(MainTable.database())});
    if (F_OrdemVendaExportacaoDetalhe) F_OrdemVendaExportacaoDetalhe->reiniciaControlesTela();
}

void TF_OrdemVendaExportacao::MainTableAfterOpen(db::DataSet& DataSet)
{
    fw::TF_EntryGrid5::MainTableAfterOpen(DataSet);
    // FindField lets a missing column pass. The format adds thousands separators and two decimals:
    // 1234.5 shows as 1.234,50 with Brazilian separators.
    for (const char* c : {"PERCENTUAL_COMISSAO", "VALOR_ADIANTAMENTO"})
        if (db::Field* f = DataSet.FindField(QString::fromLatin1(c))) f->setDisplayFormat(u",0.00"_s);
    if (!DataSet.IsEmpty()) {
        // The masks belong to a company, and the first row's company serves for the whole list
        // because the query is filtered by one company. A blank mask is skipped, leaving the
        // field's mask as it is.
        const MascarasOrdem m = MascarasDaEmpresa(MainTable.database(), DataSet.FieldByName(u"CODIGO_EMPRESA"_s).Value());
        if (!m.referenciaFrigorifico.trimmed().isEmpty())
            DataSet.FieldByName(u"NUMERO_REFERENCIA_FRIGORIFICO"_s).setEditMask(m.referenciaFrigorifico);
        if (!m.contratoPreferencia.trimmed().isEmpty())
            DataSet.FieldByName(u"NUMERO_CONTRATO_PREFERENCIA"_s).setEditMask(m.contratoPreferencia);
    }
    // The flag is read from the first row only and decides for the whole column; an empty list
    // hides it.
    const bool integracao =
        !DataSet.IsEmpty() && DataSet.FieldByName(u"UTILIZA_INTEGRACAO_KNRA"_s).AsInteger() == 1;
    if (vcl::GridColumn* c = grdOV->ColumnByFieldName(u"STATUS_INTEGRACAO"_s)) c->SetVisible(integracao);
}

// Tries the loaded rows first and reloads only if the order is not among them. A second miss
// returns without opening anything, because B_AlteraClick works on the current row and would open
// a different order.
void TF_OrdemVendaExportacao::AbreOrdem(double idOrdemVenda)
{
    if (!MainTable.Locate(u"ID_ORDEM_VENDA"_s, rtl::Variant(idOrdemVenda))) {
        B_LocalizaClick(this);
        if (!MainTable.Locate(u"ID_ORDEM_VENDA"_s, rtl::Variant(idOrdemVenda))) return;
    }
    B_AlteraClick(this);
}

void TF_OrdemVendaExportacao::B_LocalizaInvoiceClick(vcl::Component*)
{
    auto* busca = vcl::createForm<TF_OrdemVendaLocalizaInvoice>(this, this);
    // Releases the search form on every way out, exceptions included. It must live to the end of
    // the method, since r refers to a query inside that form.
    struct Libera {
        TF_OrdemVendaLocalizaInvoice* f;
        ~Libera() { f->Release(); }
    } libera{busca};
    if (busca->ShowModal() != vcl::mrYes) return;
    // Upper-cased so that the comparisons ignore case; a text matching none of the three does
    // nothing.
    const QString acao = busca->cbAcao->Text().toUpper();
    db::DataSet& r = busca->Q_Pesquisa;
    if (acao == QLatin1String("ORDEM VENDA")) {
        AbreOrdem(r.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat());
    } else if (acao == QLatin1String("INVOICE")) {
        // The invoice window on the invoice found, its order the list's current row.
        const double id = r.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat();
        // The detail window works on MainTable's current row, so the order must be current before
        // the invoice opens; the reload covers an order not yet in the list.
        if (!MainTable.Locate(u"ID_ORDEM_VENDA"_s, rtl::Variant(id))) {
            B_LocalizaClick(this);
            if (!MainTable.Locate(u"ID_ORDEM_VENDA"_s, rtl::Variant(id))) return;
        }
        F_OrdemVendaExportacaoDetalhe->AbreInvoicePesquisada(r.FieldByName(u"ID_INVOICE"_s).Value());
    } else if (acao == QLatin1String("CONTAINER")) {
        // The container window on the container found, its order the list's current row.
        const double id = r.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat();
        if (!MainTable.Locate(u"ID_ORDEM_VENDA"_s, rtl::Variant(id))) {
            B_LocalizaClick(this);
            if (!MainTable.Locate(u"ID_ORDEM_VENDA"_s, rtl::Variant(id))) return;
        }
        // A result without an ID_CONTAINER column passes null instead of failing on the missing
        // field.
        F_OrdemVendaExportacaoDetalhe->AbreContainerPesquisado(
            r.FindField(u"ID_CONTAINER"_s) ? r.FieldByName(u"ID_CONTAINER"_s).Value() : rtl::Variant::null());
    }
}

}  // namespace ov
