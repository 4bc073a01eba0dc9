/*
 * Lets the user keep the shipping criteria of one container line and copy the selected criterion
 * to the other lines of the container. Both lists hang on the dataset passed in as `linha_`: its
 * current row supplies the key for the criteria, and the criterion that has the focus supplies the
 * parameters for the product list. Showing the form opens the criteria and then the products, and
 * scrolling, posting or deleting a criterion reads the products again. A criterion is checked
 * before its post and written to the database right after it. A tick in the product list writes or
 * removes a copy directly, without going through the list's own updates. Closing posts what is
 * still pending and then reads the answer left in `Criterios`.
 */
#include "trade/exportorder/U_OrdemVendaExportacaoCriterioExpedicaoContainer.h"

#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "vcl/Application.h"
#include "vcl/ExtCtrls.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace ov {

// Both queries use the session of the line's own database, so they see what the caller's dataset
// sees. `linha_` is held by reference: the dataset must outlive this form and stay on the same row
// while it is open, because the key is read from it again at nearly every step.
TF_OrdemVendaExportacaoCriterioExpedicaoContainer::TF_OrdemVendaExportacaoCriterioExpedicaoContainer(vcl::Component* owner,
                                                                                                     db::Query& linha)
    : fw::TF_Single_Form5(owner, u"F_OrdemVendaExportacaoCriterioExpedicaoContainer"_s),
      Q_CriterioExpedicao(*linha.database().Session(), u"Data_Base"_s),
      Q_Produtos(*linha.database().Session(), u"Data_Base"_s),
      linha_(linha)
{
    using T = TF_OrdemVendaExportacaoCriterioExpedicaoContainer;
    vcl::FormBuilder b(this);
    b.form().caption(u"Critério Expedição Container"_s).onShow(&T::FormShow).onClose(&T::FormClose);
    resize(620, 480);
    // Updates are cached, so a post alone stays in memory; the afterPost and afterDelete handlers
    // send it to the database. afterScroll is bound to `abreProdutos`, so the product list follows
    // the criterion that has the focus.
    b.query(VCL_M(Q_CriterioExpedicao)).sql(Sql(u"Q_CriterioExpedicao"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_CriterioExpedicao)).insertSql(Sql(u"Upd_CriterioExpedicaoInsert"_s).linhas)
        .modifySql(Sql(u"Upd_CriterioExpedicaoModify"_s).linhas).deleteSql(Sql(u"Upd_CriterioExpedicaoDelete"_s).linhas)
        .source(VCL_M(DS_CriterioExpedicao)).afterInsert(&T::Q_CriterioExpedicaoAfterInsert)
        .beforePost(&T::Q_CriterioExpedicaoBeforePost).afterPost(&T::Q_CriterioExpedicaoAfterPost)
        .afterDelete(&T::Q_CriterioExpedicaoAfterDelete).afterScroll(&T::abreProdutos);
    // The update object gets no SQL here: posting a tick changes the row in memory, and
    // `Q_ProdutosAfterPost` does the real write.
    b.query(VCL_M(Q_Produtos)).sql(Sql(u"Q_ProdutosCriterio"_s).linhas).cachedUpdates().updateObject(VCL_M(Upd_Produtos))
        .source(VCL_M(DS_Produtos)).afterPost(&T::Q_ProdutosAfterPost);

    b.add(VCL_M(b_adiciona), ToolBar1).caption(u"Inclui Item"_s).with(fw::EstiloBotao5).onClick(&T::b_adicionaClick);
    b.add(VCL_M(b_exclui), ToolBar1).caption(u"Exclui Item"_s).with(fw::EstiloBotao5).onClick(&T::b_excluiClick);

    // The source must point at the line before the check boxes below are bound to its fields. They
    // edit the caller's row itself, which is why `FormClose` posts that dataset too.
    DS_ContainerProduto.setDataSet(&linha_);
    auto* chaves = new QHBoxLayout;
    ClientLayout()->addLayout(chaves);
    auto chave = [&](vcl::DBCheckBox*& k, const char* nome, const QString& titulo, const char* campo) {
        b.add(::vcl::member(k, QString::fromLatin1(nome)), this).caption(titulo).field(DS_ContainerProduto, QString::fromLatin1(campo))
            .in(chaves);
        // The switches are stored as 1 and 0, so both values are set for the box to read and write
        // the field.
        k->ValueChecked = u"1"_s;
        k->ValueUnchecked = u"0"_s;
    };
    chave(cbPermiteCarregarProducaoDia, "cbPermiteCarregarProducaoDia", u"Permite Carregar Produção Dia"_s,
          "PERMITE_CARREGAR_PRODUCAO_DIA");
    chave(cbDesativarContrato, "cbDesativarContrato", u"Desativar Validação do Contrato de Produção"_s, "DESATIVAR_CONTRATO");
    chave(cbDesativarTolerancia, "cbDesativarTolerancia", u"Desativar Tolerância"_s, "DESATIVAR_TOLERANCIA_EXPEDICAO");
    chaves->addStretch(1);

    b.add(VCL_M(grdCriterios), this).in(ClientLayout(), 1);
    vcl::GridLevel* c = grdCriterios->Level();
    c->SetDataSource(&DS_CriterioExpedicao);
    c->SetNewItemRow(true);
    c->SetNewItemRowText(u"Clique aqui para incluir um novo Registro"_s);
    grdCriterios->SetEnterAsTab(true);
    b.column(c, u"grdCriteriosDATA_INICIAL"_s, u"DATA_INICIAL"_s, u"Data Inicial"_s).width(110);
    b.column(c, u"grdCriteriosDATA_FINAL"_s, u"DATA_FINAL"_s, u"Data Final"_s).width(110);
    b.column(c, u"grdCriteriosQUANTIDADE"_s, u"QUANTIDADE"_s, u"Quantidade"_s).width(120);

    ClientLayout()->addWidget(new QLabel(u"Produtos do Container"_s, this));
    b.add(VCL_M(grdProdutos), this).in(ClientLayout(), 1);
    vcl::GridLevel* p = grdProdutos->Level();
    p->SetDataSource(&DS_Produtos);
    b.column(p, u"grdProdutosCODIGO_EMPRESA"_s, u"CODIGO_EMPRESA"_s, u"Empresa"_s).readOnly();
    b.column(p, u"grdProdutosCODIGO_PRODUTO"_s, u"CODIGO_PRODUTO"_s, u"Produto"_s).readOnly();
    b.column(p, u"grdProdutosDESCRICAO"_s, u"DESCRICAO"_s, u"Descrição"_s).readOnly();
    p->ColumnByName(u"grdProdutosDESCRICAO"_s)->SetWidth(260);
    b.column(p, u"grdProdutosALTERAR"_s, u"ALTERAR"_s, u"Alterar"_s).checkBox(1, 0);
    b.level(p).onCanFocusRecord(&T::grdProdutosCanFocusRecord);
}

// The current line's own tick stays as it is.
void TF_OrdemVendaExportacaoCriterioExpedicaoContainer::grdProdutosCanFocusRecord(vcl::GridLevel* p, int row, bool& allow)
{
    // Every row may take the focus; what changes is whether its tick can be edited. The read-only
    // flag belongs to the whole column, so it is set again for the row about to be entered.
    allow = true;
    p->ColumnByName(u"grdProdutosALTERAR"_s)->SetReadOnly(ehLinhaAtual(row));
}

// Reads the key afresh from the dataset at each call. The order id and the shipping sequence of
// `LinhaContainer` are left unset here.
LinhaContainer TF_OrdemVendaExportacaoCriterioExpedicaoContainer::linhaAtual() const
{
    LinhaContainer l;
    l.idContainerProduto = linha_.FieldByName(u"ID_CONTAINER_PRODUTO"_s).Value();
    l.idContainer = linha_.FieldByName(u"ID_CONTAINER"_s).Value();
    l.codigoEmpresa = linha_.FieldByName(u"CODIGO_EMPRESA"_s).Value();
    l.sequencialProduto = linha_.FieldByName(u"SEQUENCIAL_PRODUTO"_s).Value();
    return l;
}

// Takes the values from the row as it stands, so during a beforePost it returns what was just
// typed and not what is stored.
CriterioExpedicao TF_OrdemVendaExportacaoCriterioExpedicaoContainer::criterioAtual() const
{
    const db::DataSet& q = Q_CriterioExpedicao;
    return {q.FieldByName(u"ID_CRITERIO_EXP_CONTAINER"_s).Value(), q.FieldByName(u"DATA_INICIAL"_s).Value(),
            q.FieldByName(u"DATA_FINAL"_s).Value(), q.FieldByName(u"QUANTIDADE"_s).Value()};
}

bool TF_OrdemVendaExportacaoCriterioExpedicaoContainer::ehLinhaAtual(int row) const
{
    // Rows count from 0: with 3 records, rows 0 to 2 are compared and row 3 or -1 gives false. The
    // guard keeps `valueAt` within the loaded rows.
    if (!Q_Produtos.Active() || row < 0 || row >= Q_Produtos.RecordCount()) return false;
    const LinhaContainer l = linhaAtual();
    auto v = [&](const char* campo) {
        return Q_Produtos.valueAt(row, Q_Produtos.FieldByName(QString::fromLatin1(campo)).Index()).toDouble();
    };
    // Product and company must both match, since the same product may stand in the container under
    // another company. They are compared as numbers, so a difference in the variant's type does
    // not matter.
    return v("SEQUENCIAL_PRODUTO") == l.sequencialProduto.toDouble() && v("CODIGO_EMPRESA") == l.codigoEmpresa.toDouble();
}

void TF_OrdemVendaExportacaoCriterioExpedicaoContainer::abreProdutos()
{
    // Keeps a call that arrives while the list is being reopened from starting a second reopening.
    // `Fim` lowers the flag on every way out, including the early return and an exception from
    // `Open`.
    if (abrindoProdutos_) return;
    abrindoProdutos_ = true;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{abrindoProdutos_};
    // Closed before the checks, so with no criterion, or with one still being typed, the list
    // stays closed instead of offering ticks for the previous criterion.
    Q_Produtos.Close();
    // Without a stored criterion there is nothing to copy.
    if (!Q_CriterioExpedicao.Active() || Q_CriterioExpedicao.IsEmpty() ||
        Q_CriterioExpedicao.State() != db::DataSetState::Browse)
        return;
    const CriterioExpedicao c = criterioAtual();
    Q_Produtos.ParamByName(u"data_inicial"_s).setValue(c.dataInicial);
    Q_Produtos.ParamByName(u"data_final"_s).setValue(c.dataFinal);
    Q_Produtos.ParamByName(u"quantidade"_s).setValue(c.quantidade);
    Q_Produtos.ParamByName(u"id_container"_s).setValue(linha_.FieldByName(u"ID_CONTAINER"_s).Value());
    Q_Produtos.Open();
}

void TF_OrdemVendaExportacaoCriterioExpedicaoContainer::FormShow(vcl::Component* Sender)
{
    fw::TF_Single_Form5::FormShow(Sender);
    // Emptied on showing, so an answer from an earlier showing is not taken for this one.
    Criterios.clear();
    Q_CriterioExpedicao.Close();
    Q_CriterioExpedicao.ParamByName(u"ID_CONTAINER_PRODUTO"_s).setValue(linha_.FieldByName(u"ID_CONTAINER_PRODUTO"_s).Value());
    Q_CriterioExpedicao.Open();
    abreProdutos();
}

void TF_OrdemVendaExportacaoCriterioExpedicaoContainer::FormClose(vcl::Component*, vcl::TCloseAction&)
{
    // The order matters: the pending criterion is posted first, so that `CriteriosDaLinha` counts
    // it, and the datasets are closed last. If its check refuses the post, the abort leaves here
    // and none of the later steps run.
    if (Q_CriterioExpedicao.State() != db::DataSetState::Browse) Q_CriterioExpedicao.Post();
    // The switches changed the line: it is written now and stays in edit.
    if (linha_.State() == db::DataSetState::Edit || linha_.State() == db::DataSetState::Insert) {
        linha_.Post();
        linha_.Edit();
    }
    Criterios = CriteriosDaLinha(linha_.database(), linhaAtual());
    Q_CriterioExpedicao.Close();
    Q_Produtos.Close();
}

void TF_OrdemVendaExportacaoCriterioExpedicaoContainer::b_adicionaClick(vcl::Component*)
{
    Q_CriterioExpedicao.Append();
    if (grdCriterios->CanFocus()) grdCriterios->SetFocus();
}

void TF_OrdemVendaExportacaoCriterioExpedicaoContainer::b_excluiClick(vcl::Component*)
{
    if (grdCriterios->CanFocus()) grdCriterios->SetFocus();
    // With no criterion there is nothing to confirm. After a confirmed delete the afterDelete
    // handler writes it and reloads the products.
    if (Q_CriterioExpedicao.IsEmpty()) return;
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) == vcl::mrYes)
        Q_CriterioExpedicao.Delete();
}

void TF_OrdemVendaExportacaoCriterioExpedicaoContainer::Q_CriterioExpedicaoAfterInsert(db::DataSet& DataSet)
{
    // Fills the key and the owner columns as soon as the row exists, so the user types just the
    // dates and the quantity.
    const LinhaContainer l = linhaAtual();
    DataSet.FieldByName(u"ID_CRITERIO_EXP_CONTAINER"_s).setValue(fw::ProximoSequencial(u"ZORPA_VEN.SQ_CRITERIO_EXP_CONTAINER"_s));
    DataSet.FieldByName(u"ID_CONTAINER_PRODUTO"_s).setValue(l.idContainerProduto);
    DataSet.FieldByName(u"ID_CONTAINER"_s).setValue(l.idContainer);
    DataSet.FieldByName(u"CODIGO_EMPRESA"_s).setValue(l.codigoEmpresa);
    DataSet.FieldByName(u"SEQUENCIAL_PRODUTO"_s).setValue(l.sequencialProduto);
    DataSet.FieldByName(u"USUARIO_CRIACAO"_s).setValue(fw::RetornaUsuarioBanco());
}

void TF_OrdemVendaExportacaoCriterioExpedicaoContainer::Q_CriterioExpedicaoBeforePost(db::DataSet&)
{
    // The row being posted counts with its new quantity, the stored ones by theirs.
    const Recusa r = ChecaCriterio(linha_.database(), linha_.FieldByName(u"ID_CONTAINER_PRODUTO"_s).Value(),
                                   linha_.FieldByName(u"QUANTIDADE"_s).AsFloat(), criterioAtual());
    if (!r) return;
    if (r.erro)
        application()->MessageDlg(r.mensagem, vcl::mtError, vcl::mbOK);
    else
        application()->MessageBox(r.mensagem, u".:: Advertência ::."_s, vcl::MB_OK | vcl::MB_ICONWARNING);
    // The abort raises a silent exception after the message, which stops the post before afterPost
    // can write the row.
    rtl::Abort();
}

void TF_OrdemVendaExportacaoCriterioExpedicaoContainer::Q_CriterioExpedicaoAfterPost(db::DataSet& DataSet)
{
    // Applied first and then committed, so the cached change is dropped once it was sent. The
    // products are reopened because their query takes the dates and quantity just saved.
    DataSet.ApplyUpdates();
    DataSet.CommitUpdates();
    abreProdutos();
}

void TF_OrdemVendaExportacaoCriterioExpedicaoContainer::Q_CriterioExpedicaoAfterDelete(db::DataSet& DataSet)
{
    DataSet.ApplyUpdates();
    DataSet.CommitUpdates();
    abreProdutos();
}

void TF_OrdemVendaExportacaoCriterioExpedicaoContainer::Q_ProdutosAfterPost(db::DataSet& DataSet)
{
    // The current line already owns the criterion, so a copy to itself is skipped, as is a tick
    // with no criterion to copy.
    if (ehLinhaAtual(DataSet.currentRow()) || Q_CriterioExpedicao.IsEmpty()) return;
    // The copy keeps the current line's id, so it counts in this line's sum.
    LinhaContainer alvo;
    alvo.idContainerProduto = linha_.FieldByName(u"ID_CONTAINER_PRODUTO"_s).Value();
    alvo.idContainer = DataSet.FieldByName(u"ID_CONTAINER"_s).Value();
    alvo.codigoEmpresa = DataSet.FieldByName(u"CODIGO_EMPRESA"_s).Value();
    alvo.sequencialProduto = DataSet.FieldByName(u"SEQUENCIAL_PRODUTO"_s).Value();
    // ALTERAR at 1 copies the criterion to the ticked line; any other value removes the copy made
    // before. Both calls get the same criterion and target, so unticking undoes what ticking did.
    if (DataSet.FieldByName(u"ALTERAR"_s).AsInteger() == 1)
        CopiaCriterioParaLinha(linha_.database(), criterioAtual(), alvo);
    else
        RemoveCopiaCriterio(linha_.database(), criterioAtual(), alvo);
}

}  // namespace ov
