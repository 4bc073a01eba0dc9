// The "Produtos" tab: the order's items edited in place or in the product
// window, each row written when posted or deleted; the advance the payment
// condition asks for; the order's inner-label text and remarks; the picture
// attachments.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoCopia.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheProduto.h"
#include "trade/exportorder/regras/ProdutosRegras.h"
#include "vcl/Application.h"
#include "vcl/Services.h"

#include <QFile>
#include "vcl/FileDialog.h"
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {
// Edits the order's items and its attachments through two cached-update queries, whose after-post
// and after-delete handlers send each row to the database at once instead of waiting for the
// order's save. CarregaProdutos opens both by the order's key and locks the items when a proforma
// is set. Changes to an item's fields recompute its total and descriptions, and VerificaItem
// accepts or refuses the row before it is posted. New rows first make sure the order itself is
// stored. An attachment's name goes through the grid's query, while its contents are written and
// read by separate statements.
bool editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

// Read-only computed columns are painted grey, typed ones white.
const vcl::CellStyle cxStyle15{QColor(0xEC, 0xE9, 0xD8), QColor(), false};
const vcl::CellStyle cxStyle20{QColor(Qt::white), QColor(), false};

// ApplyUpdates sends the cached change to the database and CommitUpdates then clears it from the
// cache. The order matters: without the second call the row would still count as pending at the
// next apply.
void gravaImediato(db::DataSet& d)
{
    d.ApplyUpdates();
    d.CommitUpdates();
}
}  // namespace

// The queries and their data sources come first because the grids and texts below bind to them.
// lista_ must already be set, as the label text and the remarks use its DS_MainTable.
void TF_OrdemVendaExportacaoDetalhe::MontaProdutos(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    b.query(VCL_M(Q_Produto)).sql(Sql(u"Q_ProdutoAba"_s).linhas).cachedUpdates().updateObject(VCL_M(Upd_Produto))
        .insertSql(Sql(u"Upd_ProdutoInsert"_s).linhas).modifySql(Sql(u"Upd_ProdutoModify"_s).linhas)
        .deleteSql(Sql(u"Upd_ProdutoDelete"_s).linhas).source(VCL_M(DS_Produto))
        .beforeInsert(&T::Q_ProdutoBeforeInsert).afterInsert(&T::Q_ProdutoAfterInsert)
        .beforePost(&T::Q_ProdutoBeforePost).afterPost(&T::Q_ProdutoAfterPost).afterDelete(&T::Q_ProdutoAfterDelete)
        .afterOpen(&T::Q_ProdutoAfterOpen);
    // Feeds the unit type column's lookup. It is opened in Q_ProdutoAfterOpen, so the list is read
    // again whenever the items are.
    b.query(VCL_M(Q_LookupProduto)).sql(Sql(u"Q_LookupProduto"_s).linhas).source(VCL_M(DS_LookupProduto));
    b.query(VCL_M(Q_Anexos)).sql(Sql(u"Q_Anexos"_s).linhas).cachedUpdates().updateObject(VCL_M(Upd_Anexos))
        .insertSql(Sql(u"Upd_AnexosInsert"_s).linhas).modifySql(Sql(u"Upd_AnexosModify"_s).linhas)
        .deleteSql(Sql(u"Upd_AnexosDelete"_s).linhas).source(VCL_M(DS_Anexos))
        .beforeInsert(&T::Q_AnexosBeforeInsert).afterInsert(&T::Q_AnexosAfterInsert)
        .afterPost(&T::Q_AnexosAfterPost).afterDelete(&T::Q_AnexosAfterDelete);

    auto* tab = new QVBoxLayout(TabProdutos);
    auto* barra = new QHBoxLayout;
    tab->addLayout(barra);
    b.add(VCL_M(b_AdicionaProduto), TabProdutos).caption(u"Inclui Item"_s).in(barra)
        .onClick(&T::b_AdicionaProdutoClick);
    b.add(VCL_M(b_AlteraProduto), TabProdutos).caption(u"Altera Item"_s).in(barra).onClick(&T::b_AlteraProdutoClick);
    b.add(VCL_M(b_ExcluiProduto), TabProdutos).caption(u"Exclui Item"_s).in(barra).onClick(&T::b_ExcluiProdutoClick);
    b.add(VCL_M(b_CopiaItens), TabProdutos).caption(u"Copia Itens"_s).in(barra).onClick(&T::b_CopiaItensClick);
    barra->addStretch(1);
    b.add(VCL_M(lblAdiantamento), TabProdutos).caption(u"Adiantamento"_s).in(barra);
    // Bound to a column of the item query, so it shows the value of the current item row. No
    // handler below assigns it.
    b.add(VCL_M(txtAdiantamento), TabProdutos).field(DS_Produto, u"TOTAL_ADIANTAMENTO"_s).in(barra)
        .with([](vcl::DBText* t) {
            QFont f = t->font();
            f.setBold(true);
            t->setFont(f);
        });

    b.add(VCL_M(DTVProduto), TabProdutos).in(tab, 3);
    vcl::GridLevel* p = DTVProduto->Level();
    p->SetDataSource(&DS_Produto);
    // Only the starting state: CarregaProdutos switches this row on or off for each order it
    // loads.
    p->SetNewItemRow(true);
    p->SetNewItemRowText(u"Clique aqui para incluir um novo registro"_s);
    DTVProduto->SetEnterAsTab(true);
    b.column(p, u"DTVProdutoCODIGO_PRODUTO"_s, u"CODIGO_PRODUTO"_s, u"Produto"_s)
        .onButtonClick(&T::DTVProdutoCODIGO_PRODUTOPropertiesButtonClick);
    b.column(p, u"DTVProdutoDESC_PRODUTO"_s, u"DESC_PRODUTO"_s, u"Descrição"_s).readOnly().width(260);
    b.column(p, u"DTVProdutoTIPO_UNIDADE"_s, u"TIPO_UNIDADE"_s, u"Tipo Und"_s)
        .lookup(Q_LookupProduto, u"TIPO_UNIDADE"_s, u"DESCRICAO_TIPO_UNIDADE"_s);
    b.column(p, u"DTVProdutoQUANTIDADE"_s, u"QUANTIDADE"_s, u"Quantidade"_s);
    b.column(p, u"DTVProdutoVALOR_UNITARIO_FOB"_s, u"VALOR_UNITARIO_FOB"_s, u"Unitário FOB"_s);
    b.column(p, u"DTVProdutoVALOR_FRETE"_s, u"VALOR_FRETE"_s, u"Frete"_s);
    b.column(p, u"DTVProdutoVALOR_UNITARIO"_s, u"VALOR_UNITARIO"_s, u"Unitário Venda"_s);
    b.column(p, u"DTVProdutoVALOR_TOTAL"_s, u"VALOR_TOTAL"_s, u"Valor Total"_s).readOnly();
    // The second section of the format is for negatives: 1234.5 shows as 1,234.500 and -2 as
    // (2.000).
    p->ColumnByName(u"DTVProdutoQUANTIDADE"_s)->SetDisplayFormat(u",0.000;(,0.000)"_s);
    // The name is put together from the prefix and the field, for example DTVProdutoVALOR_FRETE,
    // so it has to match the names given to the columns above.
    for (const char* c : {"VALOR_UNITARIO_FOB", "VALOR_FRETE"})
        p->ColumnByName(u"DTVProduto"_s + QLatin1String(c))->SetDisplayFormat(u",0.00000;(,0.00000)"_s);
    // The footer sums to two decimals while the rows show five: two rows of 10.12345 add up to
    // 20.2469 and the footer shows 20.25.
    p->ColumnByName(u"DTVProdutoVALOR_TOTAL"_s)->SetSummary(vcl::SummaryKind::Sum, u",0.00"_s);
    p->ColumnByName(u"DTVProdutoQUANTIDADE"_s)->SetSummary(vcl::SummaryKind::Sum, u",0.000"_s);
    p->SetFooterVisible(true);

    // The menu items and their shortcuts run the same handlers as the buttons, which is why the
    // add and delete handlers test the button's enabled state themselves.
    b.add(VCL_M(pmProduto), this);
    b.item(VCL_M(Adiciona2), pmProduto, u"Adiciona"_s, vcl::ShortCut(Qt::Key_Insert))
        .onClick(&T::b_AdicionaProdutoClick);
    b.item(VCL_M(Exclui2), pmProduto, u"Exclui"_s, vcl::ShortCut(Qt::Key_Delete, Qt::ControlModifier))
        .onClick(&T::b_ExcluiProdutoClick);
    b.item(VCL_M(Modifica2), pmProduto, u"Modifica"_s, vcl::ShortCut(Qt::Key_Return, Qt::AltModifier))
        .onClick(&T::b_AlteraProdutoClick);
    DTVProduto->SetPopupMenu(pmProduto);

    auto* rodape = new QHBoxLayout;
    tab->addLayout(rodape, 1);
    auto* textos = new QVBoxLayout;
    rodape->addLayout(textos, 1);
    textos->addWidget(new QLabel(u"Texto Etiqueta Interna"_s, TabProdutos));
    // This text and the remarks belong to the order's own dataset. They do not take part in the
    // immediate writing done for items and attachments.
    b.add(VCL_M(edtTextoEtiquetaInterna), TabProdutos).field(lista_->DS_MainTable, u"TEXTO_ETIQUETA_INTERNA"_s).in(textos);
    textos->addWidget(new QLabel(u"Observação"_s, TabProdutos));
    b.add(VCL_M(DBMemo2), TabProdutos).field(lista_->DS_MainTable, u"OBSERVACAO"_s).in(textos, 1)
        .maxLength(500);

    b.add(VCL_M(grpAnexos), TabProdutos).caption(u"Anexos"_s).in(rodape, 1);
    auto* anexos = new QVBoxLayout(grpAnexos);
    auto* botoes = new QHBoxLayout;
    anexos->addLayout(botoes);
    b.add(VCL_M(SpeedButton6), grpAnexos).caption(u"Inclui"_s).hint(u"Inclui Anexo"_s).in(botoes)
        .onClick(&T::SpeedButton6Click);
    b.add(VCL_M(SpeedButton7), grpAnexos).caption(u"Exclui"_s).hint(u"Exclui Anexo"_s).in(botoes)
        .onClick(&T::SpeedButton7Click);
    b.add(VCL_M(SpeedButton5), grpAnexos).caption(u"Visualizar"_s).hint(u"Visualizar o Anexo"_s).in(botoes)
        .onClick(&T::SpeedButton5Click);
    botoes->addStretch(1);
    b.add(VCL_M(cxGrid5DBTableView1), grpAnexos).in(anexos, 1);
    vcl::GridLevel* a = cxGrid5DBTableView1->Level();
    a->SetDataSource(&DS_Anexos);
    b.column(a, u"cxGrid5DBTableView1DESCRICAO"_s, u"DESCRICAO"_s, u"Descrição"_s).width(200);
    // The button that picks the file sits on the file name column, although its handler carries
    // DESCRICAO in its name.
    b.column(a, u"cxGrid5DBTableView1NOME_ARQUIVO"_s, u"NOME_ARQUIVO"_s, u"Nome Arquivo"_s)
        .onButtonClick(&T::cxGrid5DBTableView1DESCRICAOPropertiesButtonClick);
    // The attachment handler calls EscolheArquivo and not the dialog itself; this binding is what
    // leads it to the disk dialog.
    b.on(EscolheArquivo, &T::EscolheArquivoDoDisco);
}

// An empty result means nothing was chosen, and the caller then leaves the attachment row
// untouched.
QString TF_OrdemVendaExportacaoDetalhe::EscolheArquivoDoDisco(const QString& filtro)
{
    return vcl::FileDialog::getOpenFileName(this, QString(), QString(), filtro);
}

// Reads items and attachments again for the current order and sets the item controls to match. It
// also serves the handlers that find a query still closed and the refresh after copying items, so
// it must work when called repeatedly.
void TF_OrdemVendaExportacaoDetalhe::CarregaProdutos()
{
    const rtl::Variant id = Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    Q_Produto.Close();
    Q_Produto.ParamByName(u"id_ordem_venda"_s).setValue(id);
    Q_Produto.Open();
    Q_Anexos.Close();
    Q_Anexos.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(id);
    Q_Anexos.Open();
    // Tied to a proforma the items come from it: no new, changed or deleted rows here.
    const bool travado = ProdutosTravados();
    // The grid, the buttons and the menu are locked together, since each is a separate way to
    // change the items. The change button stays enabled, and the attachments are not covered by
    // this lock.
    DTVProduto->Level()->SetNewItemRow(!travado);
    DTVProduto->Level()->SetReadOnly(travado);
    b_AdicionaProduto->SetEnabled(!travado);
    b_ExcluiProduto->SetEnabled(!travado);
    b_CopiaItens->SetEnabled(!travado);
    Adiciona2->SetEnabled(!travado);
    Exclui2->SetEnabled(!travado);
}

// A missing field, a null or empty value and 0 all count as no proforma. An ID_PROFORMA of 57
// locks the items, one of 0 does not.
bool TF_OrdemVendaExportacaoDetalhe::ProdutosTravados() const
{
    const db::Field* f = Ordem().FindField(u"ID_PROFORMA"_s);
    return f && !f->Value().isNullOrEmpty() && f->AsFloat() != 0;
}

void TF_OrdemVendaExportacaoDetalhe::ConfiguraColunasProduto()
{
    // A company without export parameters keeps the grid as designed.
    if (!Q_ParametroExportacao.Active() || Q_ParametroExportacao.IsEmpty()) return;
    // With the switch at 1 the user types the FOB price and the freight, and the sale price
    // becomes a computed column, read-only and grey. With any other value those two columns are
    // hidden and the sale price is typed.
    const bool fob = Q_ParametroExportacao.FieldByName(u"UTILIZA_VALOR_BASE_FOB"_s).AsInteger() == 1;
    vcl::GridLevel* p = DTVProduto->Level();
    p->ColumnByName(u"DTVProdutoVALOR_UNITARIO_FOB"_s)->SetVisible(fob);
    p->ColumnByName(u"DTVProdutoVALOR_FRETE"_s)->SetVisible(fob);
    vcl::LevelColumn* venda = p->ColumnByName(u"DTVProdutoVALOR_UNITARIO"_s);
    venda->SetReadOnly(fob);
    venda->SetStyle(fob ? cxStyle15 : cxStyle20);
}

// Recomputes the current row whenever quantity, FOB price, freight or sale price changes. It does
// nothing unless the row is being edited or inserted.
void TF_OrdemVendaExportacaoDetalhe::CalculaTotalProdutoOrdem()
{
    if (!editando(Q_Produto) || calculando_) return;
    // Writing VALOR_UNITARIO below is itself a change to a watched field and would call this
    // method again. The flag stops that second call, and Fim clears it even if an exception is
    // thrown, so later changes are still computed.
    calculando_ = true;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{calculando_};
    // Closed or empty parameters count as not using the FOB base, in which case the typed sale
    // price is kept and only the total is written.
    const bool fob = Q_ParametroExportacao.Active() && !Q_ParametroExportacao.IsEmpty() &&
                     Q_ParametroExportacao.FieldByName(u"UTILIZA_VALOR_BASE_FOB"_s).AsInteger() == 1;
    const TotalItem t = CalculaTotalItem(fob, Q_Produto.FieldByName(u"QUANTIDADE"_s).AsFloat(),
                                         Q_Produto.FieldByName(u"VALOR_UNITARIO_FOB"_s).AsFloat(),
                                         Q_Produto.FieldByName(u"VALOR_FRETE"_s).AsFloat(),
                                         Q_Produto.FieldByName(u"VALOR_UNITARIO"_s).AsFloat());
    if (fob) Q_Produto.FieldByName(u"VALOR_UNITARIO"_s).setValue(t.valorUnitario);
    Q_Produto.FieldByName(u"VALOR_TOTAL"_s).setValue(t.valorTotal);
}

// Field formats and change handlers are attached here, once the query is open, and again on each
// reopening.
void TF_OrdemVendaExportacaoDetalhe::Q_ProdutoAfterOpen(db::DataSet& DataSet)
{
    for (const char* c : {"VALOR_FRETE", "VALOR_UNITARIO_FOB", "VALOR_UNITARIO", "VALOR_TOTAL"})
        DataSet.FieldByName(QString::fromLatin1(c)).setDisplayFormat(u",0.00000"_s);
    for (const char* c : {"TARA", "PESO_PADRAO"}) DataSet.FieldByName(QString::fromLatin1(c)).setDisplayFormat(u",0.000"_s);
    DataSet.FieldByName(u"QUANTIDADE"_s).setDisplayFormat(u",0.000;(,0.000)"_s);
    DataSet.FieldByName(u"TOTAL_ADIANTAMENTO"_s).setDisplayFormat(u",0.00"_s);
    using T = TF_OrdemVendaExportacaoDetalhe;
    vcl::FormBuilder b(this);
    // The numeric columns recompute the row as they are typed.
    b.fields(DataSet, {"QUANTIDADE", "VALOR_UNITARIO_FOB", "VALOR_FRETE", "VALOR_UNITARIO"})
        .onChange(&T::CalculaTotalProdutoOrdem);
    // These two keep the description columns in step with their codes, whether the code is typed
    // or set by the product search.
    b.field(DataSet, u"CODIGO_PRODUTO"_s).onChange(&T::Q_ProdutoCODIGO_PRODUTOChange);
    b.field(DataSet, u"TIPO_UNIDADE"_s).onChange(&T::Q_ProdutoTIPO_UNIDADEChange);
    Q_LookupProduto.Close();
    Q_LookupProduto.Open();
}

// A typed product code brings its description.
void TF_OrdemVendaExportacaoDetalhe::Q_ProdutoCODIGO_PRODUTOChange(db::Field& f)
{
    // A change that arrives while the row is not being edited is ignored, because the description
    // could not be written then. Whether the item is acceptable is decided later, at posting.
    if (!editando(Q_Produto)) return;
    Q_Produto.FieldByName(u"DESC_PRODUTO"_s)
        .setValue(fw::BuscaValorCampo(u"ZORPA_VEN.PRODUTO"_s, u"DESCRICAO"_s, u"CODIGO_PRODUTO"_s, QString(), f.Value()));
}

void TF_OrdemVendaExportacaoDetalhe::Q_ProdutoTIPO_UNIDADEChange(db::Field& f)
{
    if (editando(Q_Produto))
        Q_Produto.FieldByName(u"DESCRICAO_TIPO_UNIDADE"_s).setValue(DescricaoTipoUnidade(f.AsString()));
}

void TF_OrdemVendaExportacaoDetalhe::Q_ProdutoBeforeInsert(db::DataSet&)
{
    // Items always refer to a stored order.
    if (Ordem().State() == db::DataSetState::Insert) {
        // Only an order still being inserted needs this; one in edit already exists in the
        // database. Attachments are stricter and save the order in both states.
        Grava();
        Altera();
    }
}

void TF_OrdemVendaExportacaoDetalhe::Q_ProdutoAfterInsert(db::DataSet& DataSet)
{
    // The key is drawn from the sequence as soon as the row is started, so a row that is then
    // cancelled leaves a gap in the numbering.
    DataSet.FieldByName(u"ID_ORDEM_VENDA_ITEM"_s).setValue(fw::ProximoSequencial(u"ZORPA_VEN.SQ_ORDEM_VENDA_ITEM"_s));
    DataSet.FieldByName(u"ID_ORDEM_VENDA"_s).setValue(Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value());
    DataSet.FieldByName(u"TIPO_UNIDADE"_s).setValue(u"P"_s);
    DataSet.FieldByName(u"DESCRICAO_TIPO_UNIDADE"_s).setValue(u"Peso"_s);
    // Starting from zero spares the total from working on empty values when the user has filled in
    // only some of the columns.
    for (const char* c : {"QUANTIDADE", "VALOR_UNITARIO", "VALOR_UNITARIO_FOB", "VALOR_FRETE", "RESUMIDO"})
        DataSet.FieldByName(QString::fromLatin1(c)).setValue(0);
}

// Gathers the row into an ItemProduto, has VerificaItem judge it, and either stops the post or
// completes the row with the identifiers the check returns.
void TF_OrdemVendaExportacaoDetalhe::Q_ProdutoBeforePost(db::DataSet& DataSet)
{
    ItemProduto item;
    item.idOrdemVenda = DataSet.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat();
    const db::Field& codigo = DataSet.FieldByName(u"CODIGO_PRODUTO"_s);
    const db::Field& quantidade = DataSet.FieldByName(u"QUANTIDADE"_s);
    item.codigoProduto = codigo.AsString();
    // The old code and quantity go along so the check can compare them with the new ones. Changing
    // 10 to 15 passes 15 and 10; a new row of 15 has no old quantity and passes 15 and 0.
    item.codigoProdutoAntigo = codigo.OldValue().toString();
    item.tipoUnidade = DataSet.FieldByName(u"TIPO_UNIDADE"_s).AsString();
    item.quantidade = quantidade.AsFloat();
    item.quantidadeAntiga = quantidade.OldValue().isNullOrEmpty() ? 0 : quantidade.OldValue().toDouble();
    item.edicao = DataSet.State() == db::DataSetState::Edit;
    item.idImagemEtiqueta = DataSet.FieldByName(u"ID_IMAGEM_ETIQUETA"_s).Value();
    item.codigoFichaTecnica = DataSet.FieldByName(u"CODIGO_FICHA_TECNICA"_s).AsString().trimmed();
    // Computed again from the row as it stands, so the stored total always agrees with quantity
    // times sale price: 1200 at 2.35 gives 2820. This happens before the check, whatever its
    // result.
    DataSet.FieldByName(u"VALOR_TOTAL"_s)
        .setValue(DataSet.FieldByName(u"QUANTIDADE"_s).AsFloat() * DataSet.FieldByName(u"VALOR_UNITARIO"_s).AsFloat());
    const VerificacaoItem v = VerificaItem(Base(), item);
    if (!v.aceita) {
        const vcl::TMsgDlgType tipo = v.tipo == TipoMensagem::Erro         ? vcl::mtError
                                      : v.tipo == TipoMensagem::Informacao ? vcl::mtInformation
                                                                           : vcl::mtWarning;
        application()->MessageDlg(v.mensagem, tipo, vcl::mbOK);
        // With descarta the whole row is dropped. Without it the abort only stops the post, and
        // the row stays open for the user to correct. The abort raises no further message, as the
        // reason has just been shown.
        if (v.descarta) DataSet.Cancel();
        rtl::Abort();
    }
    // Set before the post goes on, so that both identifiers are written together with the rest of
    // the row.
    DataSet.FieldByName(u"SEQUENCIAL_PRODUTO"_s).setValue(v.sequencialProduto);
    DataSet.FieldByName(u"ID_FICHA_TECNICA"_s).setValue(v.idFichaTecnica);
}

void TF_OrdemVendaExportacaoDetalhe::Q_ProdutoAfterPost(db::DataSet& DataSet)
{
    // The item must be in the database before the label file is copied, because the copy is made
    // for its ID_ORDEM_VENDA_ITEM.
    gravaImediato(DataSet);
    if (F_OrdemVendaExportacaoDetalheProduto && F_OrdemVendaExportacaoDetalheProduto->gravaArquivoEtiqueta) {
        CopiaArquivoEtiquetaTemplate(Base(), DataSet.FieldByName(u"CODIGO_PRODUTO"_s).AsString(),
                                     DataSet.FieldByName(u"ID_ORDEM_VENDA_ITEM"_s).AsFloat());
        // The request holds for one post only. It is cleared after the copy, so later posts of
        // other items do not repeat it.
        F_OrdemVendaExportacaoDetalheProduto->gravaArquivoEtiqueta = false;
    }
}

void TF_OrdemVendaExportacaoDetalhe::Q_ProdutoAfterDelete(db::DataSet& DataSet)
{
    gravaImediato(DataSet);
}

void TF_OrdemVendaExportacaoDetalhe::DTVProdutoCODIGO_PRODUTOPropertiesButtonClick()
{
    // Tested here as well because the column's button does not depend on the add button's state.
    if (ProdutosTravados() || !Q_Produto.Active()) return;
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(Sql(u"PesquisaProduto"_s).texto(), 1, 2, 3, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    // A row already being typed is kept and just receives the code. From browse, an empty grid
    // gets a new row and otherwise the current row is put in edit.
    if (Q_Produto.State() == db::DataSetState::Browse) {
        if (Q_Produto.IsEmpty())
            Q_Produto.Append();
        else
            Q_Produto.Edit();
    }
    // Assigning the code fires its change handler, which brings the description.
    Q_Produto.FieldByName(u"CODIGO_PRODUTO"_s).setValue(v);
}

void TF_OrdemVendaExportacaoDetalhe::b_AdicionaProdutoClick(vcl::Component*)
{
    if (!b_AdicionaProduto->Enabled()) return;
    // Covers a request to add an item before the order's items have been loaded.
    if (!Q_Produto.Active()) CarregaProdutos();
    F_OrdemVendaExportacaoDetalheProduto->NovoRegistro(Q_Produto);
}

void TF_OrdemVendaExportacaoDetalhe::b_AlteraProdutoClick(vcl::Component*)
{
    // No lock is tested, so the product window can also be opened on the items of an order tied to
    // a proforma.
    if (!Q_Produto.Active() || Q_Produto.IsEmpty()) return;
    F_OrdemVendaExportacaoDetalheProduto->AlteraRegistro(Q_Produto);
}

void TF_OrdemVendaExportacaoDetalhe::b_ExcluiProdutoClick(vcl::Component*)
{
    if (!b_ExcluiProduto->Enabled() || !Q_Produto.Active() || Q_Produto.IsEmpty()) return;
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) return;
    // The row leaves the database at once, through Q_ProdutoAfterDelete, and does not wait for the
    // order to be saved.
    Q_Produto.Delete();
}

void TF_OrdemVendaExportacaoDetalhe::b_CopiaItensClick(vcl::Component*)
{
    if (!b_CopiaItens->Enabled()) return;
    F_OrdemVendaExportacaoCopia->ShowModal();
    // The result of the copy window is not examined: the items are read again even if the user
    // copied nothing.
    Q_Produto.Close();
    CarregaProdutos();
}

// ---------------------------------------------------------------- picture attachments

void TF_OrdemVendaExportacaoDetalhe::Q_AnexosBeforeInsert(db::DataSet&)
{
    // Saves the order in edit as well as in insert, unlike the items, so the order is stored
    // before the attachment refers to it.
    if (editando(Ordem())) {
        Grava();
        Altera();
    }
}

void TF_OrdemVendaExportacaoDetalhe::Q_AnexosAfterInsert(db::DataSet& DataSet)
{
    DataSet.FieldByName(u"ID_ORDEM_VENDA_ANEXO"_s).setValue(fw::ProximoSequencial(u"ZORPA_VEN.SQ_ORDEM_VENDA_ANEXO"_s));
    DataSet.FieldByName(u"ID_ORDEM_VENDA"_s).setValue(Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value());
}

void TF_OrdemVendaExportacaoDetalhe::Q_AnexosAfterPost(db::DataSet& DataSet)
{
    gravaImediato(DataSet);
}

void TF_OrdemVendaExportacaoDetalhe::Q_AnexosAfterDelete(db::DataSet& DataSet)
{
    gravaImediato(DataSet);
}

void TF_OrdemVendaExportacaoDetalhe::SpeedButton6Click(vcl::Component*)
{
    if (!Q_Anexos.Active()) CarregaProdutos();
    cxGrid5DBTableView1->SetFocus();
    // Insert runs the two handlers above: the order is saved if needed, then the row receives its
    // key and the order's.
    Q_Anexos.Insert();
}

void TF_OrdemVendaExportacaoDetalhe::SpeedButton7Click(vcl::Component*)
{
    if (!Q_Anexos.Active() || Q_Anexos.IsEmpty()) return;
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) return;
    Q_Anexos.Delete();
}

// Stores the chosen picture in two steps: the file name through the grid's query, then the
// contents through an update of their own. The checks and the reading come first, so a cancelled
// choice, a wrong extension or an unreadable file leaves the row as it was.
void TF_OrdemVendaExportacaoDetalhe::cxGrid5DBTableView1DESCRICAOPropertiesButtonClick()
{
    if (!Q_Anexos.Active()) return;
    const QString arquivo = EscolheArquivo(u"*.bmp (*.bmp);;*.jpg (*.jpg)"_s);
    if (arquivo.isEmpty()) return;
    // The dialog's filter only narrows what is listed, and a name with another extension can still
    // reach this point.
    if (!ExtensaoImagemValida(arquivo)) {
        application()->MessageDlg(kTipoArquivoInvalido, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw rtl::Exception(u"Não foi possível ler o arquivo %1."_s.arg(arquivo));
    const QByteArray conteudo = f.readAll();
    if (Q_Anexos.State() == db::DataSetState::Browse) Q_Anexos.Edit();
    Q_Anexos.FieldByName(u"NOME_ARQUIVO"_s).setValue(QFileInfo(arquivo).fileName());
    // Posting writes the row at once through Q_AnexosAfterPost. It has to come before the update
    // below, which finds the row by its key and would match nothing for a new attachment.
    Q_Anexos.Post();
    db::Query q(Base());
    q.SQL().setText(Sql(u"AtualizaArquivoAnexo"_s).texto());
    q.ParamByName(u"ARQUIVO"_s).setValue(rtl::Variant::fromBytes(conteudo));
    q.ParamByName(u"ID_ORDEM_VENDA_ANEXO"_s).setValue(Q_Anexos.FieldByName(u"ID_ORDEM_VENDA_ANEXO"_s).Value());
    q.ExecSQL();
    // The post closed the edit, so the row is opened again and the user can go on typing, for
    // instance the description.
    Q_Anexos.Edit();
}

void TF_OrdemVendaExportacaoDetalhe::SpeedButton5Click(vcl::Component*)
{
    if (!Q_Anexos.Active() || Q_Anexos.IsEmpty()) return;
    // The contents are fetched only for the attachment being viewed, with a query of its own. A
    // row without stored contents opens nothing and gives no message.
    db::Query q(Base());
    q.SQL().setText(Sql(u"Q_LocalizaAnexo"_s).texto());
    q.ParamByName(u"ID_ORDEM_VENDA_ANEXO"_s).setValue(Q_Anexos.FieldByName(u"ID_ORDEM_VENDA_ANEXO"_s).Value());
    q.Open();
    if (q.IsEmpty() || q.FieldByName(u"ARQUIVO"_s).Value().isNullOrEmpty()) return;
    AbreArquivo(q.FieldByName(u"NOME_ARQUIVO"_s).AsString(), q.FieldByName(u"ARQUIVO"_s).AsBytes());
}

// Writes the contents to a file under TempZorpa and hands it to the shell, which opens it with the
// program associated with its type. It is a copy for viewing: nothing here reads it back into the
// database.
void TF_OrdemVendaExportacaoDetalhe::AbreArquivo(const QString& nomeArmazenado, const QByteArray& conteudo)
{
    const QString caminho = GravaArquivoVisualizacao(TempZorpa, nomeArmazenado, conteudo);
    application()->shell().Open(caminho, u"open"_s);
}

}  // namespace ov
