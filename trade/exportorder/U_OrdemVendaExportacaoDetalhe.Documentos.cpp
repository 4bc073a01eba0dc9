// The "Documentos" tab (document models chosen for the order), the
// "Documentos Anexos" tab (files attached to the order) and the entries to
// the bank-observation and requirement catalogues.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoCopia.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContraMarca.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheDocsAnexos.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheProduto.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDocumentos.h"
#include "trade/exportorder/U_OrdemVendaExportacaoObservacaoBanco.h"
#include "trade/exportorder/regras/ProdutosRegras.h"
#include "vcl/Application.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {
// Manages the order's document models and attached files, and opens the catalogue windows for
// requirements and bank observations. Models are edited straight in their grid: a posted code is
// checked against the lookup's rule, completed with its name and type, and written at once, as is
// a deletion. Attachments are edited in their own window instead, and a click on the file name
// reads the stored content and opens it. Both lists are loaded for the current order by closing
// the query, setting its id and opening it again. The set-up method also creates the helper
// windows, including the counter-mark window whose item query the counter-mark handlers use.
void gravaImediato(db::DataSet& d)
{
    // The cached changes are sent first and then dropped from the cache, so a later post or delete
    // does not send them a second time.
    d.ApplyUpdates();
    d.CommitUpdates();
}
}  // namespace

void TF_OrdemVendaExportacaoDetalhe::MontaDocumentos(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    // The windows of these tabs, created once with this one.
    F_OrdemVendaExportacaoDetalheProduto = vcl::createForm<TF_OrdemVendaExportacaoDetalheProduto>(this, this);
    // The copy window works on the order list's own main table, so lista_ must be set before this
    // method runs.
    F_OrdemVendaExportacaoCopia = vcl::createForm<TF_OrdemVendaExportacaoCopia>(this, this, lista_->MainTable);
    // The counter-mark post handlers read Q_ContraMarcaItem through this pointer without a null
    // test, so the window has to exist before a counter-mark is posted.
    F_OrdemVendaExportacaoDetalheContraMarca = vcl::createForm<TF_OrdemVendaExportacaoDetalheContraMarca>(this, this);

    // ---- document models
    b.query(VCL_M(Q_OrdemVendaDocumento)).sql(Sql(u"Q_OrdemVendaDocumento"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_OrdemVendaDocumento)).insertSql(Sql(u"Upd_OrdemVendaDocumentoInsert"_s).linhas)
        .modifySql(Sql(u"Upd_OrdemVendaDocumentoModify"_s).linhas)
        .deleteSql(Sql(u"Upd_OrdemVendaDocumentoDelete"_s).linhas).source(VCL_M(DTS_OrdemVendaDocumento))
        .afterInsert(&T::Q_OrdemVendaDocumentoAfterInsert).beforePost(&T::Q_OrdemVendaDocumentoBeforePost)
        .afterPost(&T::Q_OrdemVendaDocumentoAfterPost).afterDelete(&T::Q_OrdemVendaDocumentoAfterDelete);
    auto* doc = new QVBoxLayout(TabDocumento);
    auto* barra = new QHBoxLayout;
    doc->addLayout(barra);
    b.add(VCL_M(B_AdicionaDocumento), TabDocumento).caption(u"Inclui Item"_s).in(barra).onClick(&T::B_AdicionaDocumentoClick);
    b.add(VCL_M(B_ExcluiDocumento), TabDocumento).caption(u"Exclui Item"_s).in(barra).onClick(&T::B_ExcluiDocumentoClick);
    // Sending starts disabled. It is switched on or off by CarregaDocumentos and after each post
    // or deletion, according to whether the order has a model.
    b.add(VCL_M(B_ImprimeDocumento), TabDocumento).caption(u"Enviar Documentos"_s).in(barra).disabled()
        .onClick(&T::B_ImprimeDocumentoClick);
    barra->addStretch(1);
    b.add(VCL_M(cxGrid6DBTableView1), TabDocumento).in(doc, 1);
    vcl::GridLevel* d = cxGrid6DBTableView1->Level();
    d->SetDataSource(&DTS_OrdemVendaDocumento);
    b.column(d, u"cxGrid6DBTableView1ID_MODELO_DOCUMENTO"_s, u"ID_MODELO_DOCUMENTO"_s, u"Código"_s)
        .onButtonClick(&T::cxGrid6DBTableView1ID_MODELO_DOCUMENTOPropertiesButtonClick);
    // Name and type are read only because they follow from the code:
    // Q_OrdemVendaDocumentoBeforePost fills them from the model it finds.
    b.column(d, u"cxGrid6DBTableView1MODELO"_s, u"MODELO"_s, u"Modelo"_s).readOnly().width(300);
    b.column(d, u"cxGrid6DBTableView1TIPO"_s, u"TIPO"_s, u"Tipo"_s).readOnly();

    // ---- attached documents
    b.query(VCL_M(qryDocsAnexos)).sql(Sql(u"qryDocsAnexos"_s).linhas).cachedUpdates().updateObject(VCL_M(updDocsAnexos))
        .insertSql(Sql(u"updDocsAnexosInsert"_s).linhas).modifySql(Sql(u"updDocsAnexosModify"_s).linhas)
        .deleteSql(Sql(u"updDocsAnexosDelete"_s).linhas).source(VCL_M(dsDocsAnexos))
        .afterInsert(&T::qryDocsAnexosAfterInsert).beforePost(&T::qryDocsAnexosBeforePost);
    auto* anexos = new QVBoxLayout(TabDocsAnexos);
    auto* barra2 = new QHBoxLayout;
    anexos->addLayout(barra2);
    b.add(VCL_M(btnAdicionarDoc), TabDocsAnexos).caption(u"Adicionar Documento"_s).in(barra2).onClick(&T::btnAdicionarDocClick);
    b.add(VCL_M(btnAlterarDoc), TabDocsAnexos).caption(u"Alterar Documento"_s).in(barra2).onClick(&T::btnAlterarDocClick);
    b.add(VCL_M(btnExcluirDoc), TabDocsAnexos).caption(u"Excluir Documento"_s).in(barra2).onClick(&T::btnExcluirDocClick);
    barra2->addStretch(1);
    b.add(VCL_M(grdDocsAnexosDBTableView1), TabDocsAnexos).in(anexos, 1).onDblClick(&T::btnAlterarDocClick);
    vcl::GridLevel* a = grdDocsAnexosDBTableView1->Level();
    a->SetDataSource(&dsDocsAnexos);
    // Attachments are changed through their window, so the grid takes no typing; a double click
    // leads to the same handler as the change button.
    a->SetReadOnly(true);
    // The cell-click handler compares against this exact column name to decide whether to open the
    // file. Renaming the column here alone would leave the blue file name without effect.
    b.column(a, u"grdDocsAnexosDBTableView1Column2"_s, u"NOME_ARQUIVO"_s, u"Nome Arquivo"_s)
        .style(vcl::CellStyle{QColor(), QColor(Qt::blue), false}).width(260);
    b.column(a, u"grdDocsAnexosDBTableView1OBSERVACAO"_s, u"OBSERVACAO"_s, u"Observação"_s);
    b.level(a).onCellClick(&T::grdDocsAnexosDBTableView1CellClick);
    // The window takes dsDocsAnexos, so it is created after the query and its source have been
    // built.
    F_OrdemVendaExportacaoDetalheDocsAnexos = vcl::createForm<TF_OrdemVendaExportacaoDetalheDocsAnexos>(this, dsDocsAnexos);

    // ---- the catalogue entries, beside the fields that take their texts
    if (auto* ex = qobject_cast<QGridLayout*>(tabExigencias->layout()))
        b.add(VCL_M(btnAddObservacaoExigencia), tabExigencias).caption(u"Cadastro de Exigências"_s)
            .at(ex, ex->rowCount(), 0).onClick(&T::btnAddObservacaoExigenciaClick);
    // The cast gives null when the tab has no layout or one that is not a grid, and the button is
    // then not created. rowCount() places it below the existing fields: with rows 0 to 3 in use it
    // goes to row 4.
    if (auto* db_ = qobject_cast<QGridLayout*>(tabDadosBancarios->layout()))
        b.add(VCL_M(btnObservacaoBancoCatalogo), tabDadosBancarios).caption(u"Cadastro de Observações do Banco"_s)
            .at(db_, db_->rowCount(), 0).onClick(&T::btnObservacaoBancoCatalogoClick);
}

// ---------------------------------------------------------------- document models

void TF_OrdemVendaExportacaoDetalhe::CarregaDocumentos()
{
    // Closing first lets the new order id take effect, since a parameter changed on an open query
    // does not change the rows already read.
    Q_OrdemVendaDocumento.Close();
    Q_OrdemVendaDocumento.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value());
    Q_OrdemVendaDocumento.Open();
    // An order without models leaves nothing to send, so the button follows the result of this
    // load.
    B_ImprimeDocumento->SetEnabled(!Q_OrdemVendaDocumento.IsEmpty());
}

void TF_OrdemVendaExportacaoDetalhe::Q_OrdemVendaDocumentoAfterInsert(db::DataSet& DataSet)
{
    // The key and the order id are set at insert because the before-post check passes both on: the
    // order id says where to look for models already chosen, and the row's own key identifies the
    // row being checked.
    DataSet.FieldByName(u"ID_ORDEM_VENDA_DOCUMENTO"_s).setValue(fw::ProximoSequencial(u"zorpa_ven.sq_ordem_venda_documento"_s));
    DataSet.FieldByName(u"ID_ORDEM_VENDA"_s).setValue(Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value());
}

void TF_OrdemVendaExportacaoDetalhe::Q_OrdemVendaDocumentoBeforePost(db::DataSet& DataSet)
{
    // A typed code passes the lookup's rule: a model the user may not use, or
    // one already chosen, is refused.
    const ModeloDocumento m =
        VerificaModeloDocumento(Base(), DataSet.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat(),
                                DataSet.FieldByName(u"ID_MODELO_DOCUMENTO"_s).Value(),
                                DataSet.FieldByName(u"ID_ORDEM_VENDA_DOCUMENTO"_s).Value());
    // The refusal happens before the post, so the row stays in edit with the typed code and the
    // user can correct or cancel it.
    if (!m.permitido) {
        application()->MessageDlg(kModeloNaoPermitido, vcl::mtWarning, vcl::mbOK);
        rtl::Abort();
    }
    // Name and type are taken from the checked model, overwriting what the row held, so they match
    // the code that is stored.
    DataSet.FieldByName(u"MODELO"_s).setValue(m.descricao);
    DataSet.FieldByName(u"TIPO"_s).setValue(m.tipo);
}

void TF_OrdemVendaExportacaoDetalhe::Q_OrdemVendaDocumentoAfterPost(db::DataSet& DataSet)
{
    // There is no separate save for this list: a post in the grid reaches the database here, and
    // the send button becomes available with the first model.
    gravaImediato(DataSet);
    B_ImprimeDocumento->SetEnabled(!DataSet.IsEmpty());
}

void TF_OrdemVendaExportacaoDetalhe::Q_OrdemVendaDocumentoAfterDelete(db::DataSet& DataSet)
{
    // The deletion is written at once too. Removing the last model empties the dataset and
    // disables sending.
    gravaImediato(DataSet);
    B_ImprimeDocumento->SetEnabled(!DataSet.IsEmpty());
}

void TF_OrdemVendaExportacaoDetalhe::cxGrid6DBTableView1ID_MODELO_DOCUMENTOPropertiesButtonClick()
{
    if (!Q_OrdemVendaDocumento.Active()) return;
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(
        PesquisaModeloDocumento(Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat()), 1, 2, 3, fw::pgWordSearch, QString());
    // Closing the lookup without a choice leaves the row as it was, and not even put into edit.
    if (v.isNullOrEmpty()) return;
    // A row already being edited or inserted keeps its state; only one in browse has to be put
    // into edit before the field can be set.
    if (Q_OrdemVendaDocumento.State() == db::DataSetState::Browse) Q_OrdemVendaDocumento.Edit();
    Q_OrdemVendaDocumento.FieldByName(u"ID_MODELO_DOCUMENTO"_s).setValue(v);
}

void TF_OrdemVendaExportacaoDetalhe::cxGrid6DBTableView1ID_MODELO_DOCUMENTOPropertiesValidate(db::Field& Sender)
{
    // Outside an edit or insert there is no row buffer to write the name and type into, so the
    // change is ignored.
    if (Q_OrdemVendaDocumento.State() == db::DataSetState::Browse) return;
    const ModeloDocumento m = VerificaModeloDocumento(Base(), Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat(),
                                                      Sender.Value(),
                                                      Q_OrdemVendaDocumento.FieldByName(u"ID_ORDEM_VENDA_DOCUMENTO"_s).Value());
    // While typing, a code that is not permitted just blanks name and type, without a message. The
    // refusal with its warning comes at the post.
    Q_OrdemVendaDocumento.FieldByName(u"MODELO"_s).setValue(m.permitido ? rtl::Variant(m.descricao) : rtl::Variant::null());
    Q_OrdemVendaDocumento.FieldByName(u"TIPO"_s).setValue(m.permitido ? rtl::Variant(m.tipo) : rtl::Variant::null());
}

void TF_OrdemVendaExportacaoDetalhe::B_AdicionaDocumentoClick(vcl::Component*)
{
    // The list is loaded before the insert, so the new row joins the models of the current order.
    if (!Q_OrdemVendaDocumento.Active()) CarregaDocumentos();
    cxGrid6DBTableView1->SetFocus();
    Q_OrdemVendaDocumento.Insert();
    vcl::FormBuilder b(this);
    // The change handler is attached once the query is open and its field exists. It gives early
    // feedback on the typed code; the before-post handler repeats the check and fills the same
    // fields, so storing does not depend on it.
    b.field(Q_OrdemVendaDocumento, u"ID_MODELO_DOCUMENTO"_s)
        .onChange(&TF_OrdemVendaExportacaoDetalhe::cxGrid6DBTableView1ID_MODELO_DOCUMENTOPropertiesValidate);
}

// The file name's cell opens the attached document.
void TF_OrdemVendaExportacaoDetalhe::grdDocsAnexosDBTableView1CellClick(vcl::GridLevel*, vcl::LevelColumn* c, int)
{
    // A click can arrive without a column, hence the null test. Clicks on the observation column
    // do nothing here.
    if (c && c->Name() == u"grdDocsAnexosDBTableView1Column2") grdDocsAnexosDBTableView1Column2PropertiesStartClick();
}

void TF_OrdemVendaExportacaoDetalhe::B_ExcluiDocumentoClick(vcl::Component*)
{
    if (!Q_OrdemVendaDocumento.Active() || Q_OrdemVendaDocumento.IsEmpty()) return;
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) return;
    // Delete triggers Q_OrdemVendaDocumentoAfterDelete, which writes the removal and updates the
    // send button, so nothing more is needed after it.
    Q_OrdemVendaDocumento.Delete();
}

void TF_OrdemVendaExportacaoDetalhe::B_ImprimeDocumentoClick(vcl::Component*)
{
    // The enabled state stands for "the order has models", so a call made by some other way than
    // the button obeys the same condition.
    if (!B_ImprimeDocumento->Enabled()) return;
    auto* janela = vcl::createForm<TF_OrdemVendaExportacaoDocumentos>(this, lista_);
    // The destructor releases the window on each way out of this method, including an exception
    // thrown while it is shown.
    struct Libera {
        vcl::Form* f;
        ~Libera() { f->Release(); }
    } libera{janela};
    janela->ShowModal();
}

// ---------------------------------------------------------------- attached documents

void TF_OrdemVendaExportacaoDetalhe::CarregaDocsAnexos()
{
    qryDocsAnexos.Close();
    qryDocsAnexos.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value());
    qryDocsAnexos.Open();
}

void TF_OrdemVendaExportacaoDetalhe::qryDocsAnexosAfterInsert(db::DataSet& DataSet)
{
    // As with the models, the key comes from the sequence at insert and the row is tied to the
    // current order before the user fills it in.
    DataSet.FieldByName(u"ID_ORDEM_VENDA_DOCUMENTO_ANEXO"_s)
        .setValue(fw::ProximoSequencial(u"ZORPA_VEN.SQ_ORDEM_VENDA_DOCUMENTO_ANEXO"_s));
    DataSet.FieldByName(u"ID_ORDEM_VENDA"_s).setValue(Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value());
}

void TF_OrdemVendaExportacaoDetalhe::qryDocsAnexosBeforePost(db::DataSet& DataSet)
{
    // A name made of blanks counts as missing: three spaces trim to an empty text, the message
    // appears and the post is cancelled.
    if (DataSet.FieldByName(u"NOME_ARQUIVO"_s).AsString().trimmed().isEmpty()) {
        application()->MessageDlg(kDocumentoSemArquivo, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
}

void TF_OrdemVendaExportacaoDetalhe::btnAdicionarDocClick(vcl::Component*)
{
    if (!btnAdicionarDoc->Enabled()) return;
    if (!qryDocsAnexos.Active()) CarregaDocsAnexos();
    F_OrdemVendaExportacaoDetalheDocsAnexos->NovoRegistro(qryDocsAnexos);
    // The list is read again whether the window saved or was cancelled, so the grid shows what the
    // database holds.
    CarregaDocsAnexos();
}

void TF_OrdemVendaExportacaoDetalhe::btnAlterarDocClick(vcl::Component*)
{
    // The double click on the grid also arrives here, so the button's state is tested as well as
    // the presence of a row.
    if (!btnAlterarDoc->Enabled() || !qryDocsAnexos.Active() || qryDocsAnexos.IsEmpty()) return;
    F_OrdemVendaExportacaoDetalheDocsAnexos->AlteraRegistro(qryDocsAnexos);
    CarregaDocsAnexos();
}

void TF_OrdemVendaExportacaoDetalhe::btnExcluirDocClick(vcl::Component*)
{
    if (!btnExcluirDoc->Enabled() || !qryDocsAnexos.Active() || qryDocsAnexos.IsEmpty()) return;
    F_OrdemVendaExportacaoDetalheDocsAnexos->ExcluiRegistro(qryDocsAnexos, true, vcl::mrNo);
}

void TF_OrdemVendaExportacaoDetalhe::grdDocsAnexosDBTableView1Column2PropertiesStartClick()
{
    abreDocumentoAnexo();
}

void TF_OrdemVendaExportacaoDetalhe::abreDocumentoAnexo()
{
    if (!qryDocsAnexos.Active() || qryDocsAnexos.IsEmpty()) return;
    // The content is fetched by key with a query of its own at the moment of opening, which leaves
    // the list's query and its cursor alone.
    db::Query q(Base());
    q.SQL().setText(Sql(u"LocalizaDocumentoAnexo"_s).texto());
    q.ParamByName(u"ID_ORDEM_VENDA_DOCUMENTO_ANEXO"_s)
        .setValue(qryDocsAnexos.FieldByName(u"ID_ORDEM_VENDA_DOCUMENTO_ANEXO"_s).Value());
    q.Open();
    // A row that is gone, or one stored without content, opens nothing and gives no message.
    if (q.IsEmpty() || q.FieldByName(u"ANEXO"_s).Value().isNullOrEmpty()) return;
    AbreArquivo(q.FieldByName(u"NOME_ARQUIVO"_s).AsString(), q.FieldByName(u"ANEXO"_s).AsBytes());
}

// ---------------------------------------------------------------- catalogues

void TF_OrdemVendaExportacaoDetalhe::btnAddObservacaoExigenciaClick(vcl::Component*)
{
    // The catalogue window is created for each click and released when it closes. Nothing on this
    // form is reloaded afterwards.
    auto* janela = vcl::createForm<TF_OrdemVendaDetalheExigencia>(this);
    struct Libera {
        vcl::Form* f;
        ~Libera() { f->Release(); }
    } libera{janela};
    janela->ShowModal();
}

void TF_OrdemVendaExportacaoDetalhe::btnObservacaoBancoCatalogoClick(vcl::Component*)
{
    // This follows the same pattern as the requirements catalogue: a fresh modal window, released
    // by the guard even if showing it fails.
    auto* janela = vcl::createForm<TF_OrdemVendaExportacaoObservacaoBanco>(this);
    struct Libera {
        vcl::Form* f;
        ~Libera() { f->Release(); }
    } libera{janela};
    janela->ShowModal();
}

}  // namespace ov
