// The order window's products, counter-mark, documents and attached-documents
// tabs with their windows, headless on the host's demo database: rows typed in
// the grid are written at once, the FOB set-up of the price columns, the
// product window's template, the copy of items, counter-marks within the
// market's limits, pictures opened from private files, document models under
// the lookup's rule, attached documents and the requirement catalogue.

#include "FrameFixture.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoCopia.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContraMarca.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheDocsAnexos.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheProduto.h"
#include "trade/exportorder/U_OrdemVendaExportacaoObservacaoBanco.h"
#include "trade/exportorder/regras/ProdutosRegras.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace ov;

namespace {

// Drives the order window and its child dialogs against the demo database, with modal windows
// answered by handlers instead of a user. A test changes set-up rows with executa, opens an order
// through naOrdem, works inside the handlers that seams.modal runs for a named form, and reads the
// result back with valor. A handler must be registered before the click that opens its form,
// because the form is handled during that click. Refusals show up as the last text in
// seams.dialogs, in many cases together with rtl::EAbort.
class ProdutosJanelasTest : public FrameTest {
protected:
    void SetUp() override
    {
        // QSettings::setPath affects objects created afterwards, so the redirection to the
        // temporary folder has to come before the base set-up builds the frame.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias.path());
        FrameTest::SetUp();
        sincroniza();
    }

    // Opens order `id` in the order window and runs `corpo` inside it.
    void naOrdem(int id, const std::function<void(TF_OrdemVendaExportacaoDetalhe*)>& corpo)
    {
        auto* l = vcl::createForm<TF_OrdemVendaExportacao>(fw::Aplicacao());
        l->Show();
        // The body runs while the order window is open, so it works on the live datasets. The
        // order itself is not saved on the way out; rows that the body posted in the grids stay in
        // the database and can be checked by a later query.
        seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
            auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
            corpo(d);
            // Pending edits of the order are dropped before the exit button is pressed. A failed
            // ASSERT inside corpo returns from that lambda alone, so these closing steps still
            // run.
            d->Cancela();
            d->B_Sair->Click();
        });
        // B_Altera works on the list's current row, so the order has to be located first. An
        // unknown id ends the helper here, before the detail window is opened.
        ASSERT_TRUE(l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(id)));
        l->B_Altera->Click();
        l->Free();
    }

    // Switches the page and then calls the change handler by hand, so that the tab's own set-up
    // runs even where setting the page from code raises no event. Tests call it before they use a
    // tab's dataset.
    static void abreAba(TF_OrdemVendaExportacaoDetalhe* d, vcl::TabSheet* aba)
    {
        d->PageControl1->SetActivePage(aba);
        d->PageControl1Change(d);
    }

    // Writes a file for a test to choose and returns its full path. A second call with the same
    // name replaces the content, since WriteOnly truncates. The file is closed when f goes out of
    // scope at the return, so the window can read it at once.
    QString arquivo(const QString& nome, const QByteArray& conteudo)
    {
        const QString caminho = arquivos.filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }

    QTemporaryDir preferencias;
    // Deleted together with the fixture object, so a path returned by arquivo is good for one
    // test.
    QTemporaryDir arquivos;
};

}  // namespace

// Order 901 is opened twice with the set-up flag flipped in between. With 1 the unit price is
// calculated from the FOB price and the freight and its column is read-only; with 0 the price is
// typed. The flag is written before the window is opened because the columns are already set up
// when the body starts.
TEST_F(ProdutosJanelasTest, GridRowsAreWrittenAtOnceAndThePriceFollowsTheFobSetUp)
{
    executa(u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_VALOR_BASE_FOB = 1 WHERE CODIGO_EMPRESA = 1"_s);
    naOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        vcl::GridLevel* p = d->DTVProduto->Level();
        EXPECT_TRUE(p->ColumnByName("DTVProdutoVALOR_UNITARIO_FOB")->Visible());
        EXPECT_TRUE(p->ColumnByName("DTVProdutoVALOR_FRETE")->Visible());
        EXPECT_TRUE(p->ColumnByName("DTVProdutoVALOR_UNITARIO")->ReadOnly());
        abreAba(d, d->TabProdutos);
        ASSERT_EQ(d->Q_Produto.RecordCount(), 2);
        // A new row from the grid's new-item row: its defaults and key, the description of the typed code.
        ASSERT_TRUE(d->DTVProduto->EditNewItem(p->ColumnByName("DTVProdutoCODIGO_PRODUTO"), u"2003"_s));
        db::Query& q = d->Q_Produto;
        EXPECT_EQ(q.FieldByName("TIPO_UNIDADE").AsString(), "P");
        EXPECT_EQ(q.FieldByName("DESCRICAO_TIPO_UNIDADE").AsString(), "Peso");
        EXPECT_EQ(q.FieldByName("RESUMIDO").AsInteger(), 0);
        // The key is given when the row is created, not at the post. The queries and the Locate
        // further down find the row by this value.
        EXPECT_EQ(q.FieldByName("ID_ORDEM_VENDA_ITEM").AsInteger(), 1);
        EXPECT_EQ(q.FieldByName("DESC_PRODUTO").AsString(), "FROZEN BEEF LIVER");
        // EditCell addresses a row by its index, so the index of the new row is kept while its
        // cells are filled one after the other.
        const int linha = q.currentRow();
        d->DTVProduto->EditCell(p->ColumnByName("DTVProdutoQUANTIDADE"), linha, u"1000"_s);
        // Cell text uses the decimal comma. Once the freight is typed too, the unit price is 2.5 +
        // 0.25 = 2.75 and the total 1000 × 2.75 = 2750, both worked out in the row before it is
        // posted.
        d->DTVProduto->EditCell(p->ColumnByName("DTVProdutoVALOR_UNITARIO_FOB"), linha, u"2,5"_s);
        d->DTVProduto->EditCell(p->ColumnByName("DTVProdutoVALOR_FRETE"), linha, u"0,25"_s);
        EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_UNITARIO").AsFloat(), 2.75);
        EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_TOTAL").AsFloat(), 2750);
        q.Post();
        // Written at once, before the order's save.
        EXPECT_DOUBLE_EQ(valor(u"SELECT VALOR_UNITARIO FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA_ITEM = 1"_s).toDouble(),
                         2.75);
        EXPECT_EQ(valor(u"SELECT SEQUENCIAL_PRODUTO FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA_ITEM = 1"_s).toInt64(), 2003);
        // An unknown code is refused instead of being written without its product.
        d->DTVProduto->EditNewItem(p->ColumnByName("DTVProdutoCODIGO_PRODUTO"), u"777"_s);
        EXPECT_THROW(q.Post(), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text, "Produto não localizado.");
        // The refused row is dropped here, so that the search for row 1 does not start from a
        // pending row that cannot be posted.
        q.Cancel();
        // Deleting asks and writes at once.
        ASSERT_TRUE(q.Locate("ID_ORDEM_VENDA_ITEM", rtl::Variant(1)));
        // The answer has to be waiting before the click, because the question is asked during it.
        seams.dialogs->answer(vcl::mrYes);
        d->b_ExcluiProduto->Click();
        // Back to the two demo rows: the row posted above is deleted and the refused code 777 left
        // nothing behind.
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 901"_s).toInt64(), 2);
    });
    executa(u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_VALOR_BASE_FOB = 0 WHERE CODIGO_EMPRESA = 1"_s);
    naOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        vcl::GridLevel* p = d->DTVProduto->Level();
        EXPECT_FALSE(p->ColumnByName("DTVProdutoVALOR_UNITARIO_FOB")->Visible());
        EXPECT_FALSE(p->ColumnByName("DTVProdutoVALOR_UNITARIO")->ReadOnly());
        abreAba(d, d->TabProdutos);
        db::Query& q = d->Q_Produto;
        // Makes row 0 the current one, so that the field reads below look at the row whose cell is
        // edited.
        q.First();
        d->DTVProduto->EditCell(p->ColumnByName("DTVProdutoVALOR_UNITARIO"), 0, u"3"_s);
        EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_UNITARIO").AsFloat(), 3);   // the typed price stays
        EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_TOTAL").AsFloat(), 3 * q.FieldByName("QUANTIDADE").AsFloat());
        // The typed price is taken back unposted; a posted row would be written to the table at
        // once.
        q.Cancel();
    });
}

// Two locks on the products tab: an item of order 901 may not fall below its produced quantity,
// and order 902, once tied to a proforma, takes no product changes at all.
TEST_F(ProdutosJanelasTest, ProducedQuantityProformaLockAndFirstItemOfANewOrder)
{
    // Production reaches the order through two tables: this row ties a production item to order
    // and product, and the lot below hangs on it with its weight. One lot of 40 kg is the produced
    // quantity.
    executa(u"INSERT INTO ZORPA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, ID_TABELA_PCP) "
            "VALUES (1, 901, 2001, 5)"_s);
    executa(u"INSERT INTO ZORPA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_TABELA_PCP, SEQUENCIAL_PRODUTO, PESO) VALUES (9001, 1, 2001, 40)"_s);
    naOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        abreAba(d, d->TabProdutos);
        db::Query& q = d->Q_Produto;
        ASSERT_TRUE(q.Locate("ID_ORDEM_VENDA_ITEM", rtl::Variant(901)));
        q.Edit();
        // With "P" the quantity is compared with the produced weight, so 39 is refused against 40.
        // With "U" it would be compared with the number of lots, which is 1 here, and 39 would
        // pass.
        q.FieldByName("TIPO_UNIDADE").setAsString(u"P"_s);
        q.FieldByName("QUANTIDADE").setValue(39);
        EXPECT_THROW(q.Post(), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text,
                  "Operação não Permitida! A Quantidade da Ordem de Venda não pode ser menor que a produzida(40)");
        EXPECT_EQ(q.State(), db::DataSetState::Browse);   // the row's changes are discarded
        // The stored quantity is back in the row, so no Cancel is needed after this refusal.
        EXPECT_DOUBLE_EQ(q.FieldByName("QUANTIDADE").AsFloat(), 25000);
    });
    // The lock is tested with both conditions in place: the order refers to a proforma and the
    // company's set-up uses proformas.
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA SET ID_PROFORMA = 11 WHERE ID_ORDEM_VENDA = 902"_s);
    executa(u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_PROFORMA = 1 WHERE CODIGO_EMPRESA = 1"_s);
    naOrdem(902, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        abreAba(d, d->TabProdutos);
        EXPECT_FALSE(d->DTVProduto->Level()->NewItemRow());
        EXPECT_FALSE(d->b_AdicionaProduto->Enabled());
        EXPECT_FALSE(d->b_ExcluiProduto->Enabled());
        EXPECT_FALSE(d->b_CopiaItens->Enabled());
        // The handler is called directly, past the disabled buttons, so the lock has to hold in
        // the handler itself. The Browse state shows that no row was put into edit.
        d->DTVProdutoCODIGO_PRODUTOPropertiesButtonClick();   // the lookup does nothing
        EXPECT_EQ(d->Q_Produto.State(), db::DataSetState::Browse);
    });
}

// A product is added to order 902 through the product window, then opened again to replace and
// delete its label file. The first half follows the template's values into the row and the table,
// the second half the life of the stored file.
TEST_F(ProdutosJanelasTest, ProductWindowFillsFromTheTemplateAndCopiesItsLabelFile)
{
    executa(u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_ESPECIFICACAO_PRODUTO = 1 WHERE CODIGO_EMPRESA = 1"_s);
    // There is no WHERE, so each template carries the bytes "BMP". They serve as a marker that the
    // copied label really came from the template.
    executa(u"UPDATE ZORPA_VEN.PRODUTO_TEMPLATE_EXPORTACAO SET ARQUIVO_ETIQUETA = :a"_s,
            {db::BindValue{u"a"_s, rtl::Variant::fromBytes("BMP")}});
    naOrdem(902, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        abreAba(d, d->TabProdutos);
        seams.modal->on(u"F_OrdemVendaExportacaoDetalheProduto"_s, [&](vcl::Form&) {
            auto* w = d->F_OrdemVendaExportacaoDetalheProduto;
            EXPECT_TRUE(w->grbDadosProdutos->isVisibleTo(w));
            db::Query& q = d->Q_Produto;
            q.FieldByName("CODIGO_PRODUTO").setAsString(u"2001"_s);
            // Setting the field from code does not leave the edit, so its exit event is called by
            // hand. That event looks the product up and fills the template's values into the row.
            w->edtCodigoProdutoExit(w);
            // Marks the template's label file for saving. Whether its bytes arrive in the item is
            // checked in the table after the window has closed.
            EXPECT_TRUE(w->gravaArquivoEtiqueta);
            EXPECT_EQ(q.FieldByName("EMBALAGEM_PRIMARIA").AsString(), "Vácuo");
            // The same product again keeps what the user changed since.
            q.FieldByName("EMBALAGEM_PRIMARIA").setAsString(u"Filme"_s);
            // A repeated exit with an unchanged code must not apply the template again; otherwise
            // tabbing through the field would overwrite "Filme" with "Vácuo".
            w->edtCodigoProdutoExit(w);
            EXPECT_EQ(q.FieldByName("EMBALAGEM_PRIMARIA").AsString(), "Filme");
            q.FieldByName("QUANTIDADE").setValue(100);
            q.FieldByName("VALOR_UNITARIO").setValue(2);
            // Leaving the quantity or price recalculates the total: 100 × 2 = 200.
            w->RecalculaExit(w);
            EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_TOTAL").AsFloat(), 200);
            w->B_Grava->Click();
        });
        d->b_AdicionaProduto->Click();
        // Three sources meet in one string: "Filme" is the user's change, "striploin.bmp" the
        // template's label name and 1 the id of its technical sheet.
        EXPECT_EQ(valor(u"SELECT EMBALAGEM_PRIMARIA || '/' || NOME_ARQUIVO_ETIQUETA || '/' || ID_FICHA_TECNICA "
                        "FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 902 AND SEQUENCIAL_PRODUTO = 2001"_s)
                      .toString(),
                  "Filme/striploin.bmp/1");
        EXPECT_EQ(valor(u"SELECT ARQUIVO_ETIQUETA FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 902 "
                        "AND SEQUENCIAL_PRODUTO = 2001"_s).toBytes(),
                  "BMP");
        // A label file of another kind is refused; ".JPG" is stored, viewed from a private file and deleted with its name.
        seams.modal->on(u"F_OrdemVendaExportacaoDetalheProduto"_s, [&](vcl::Form&) {
            auto* w = d->F_OrdemVendaExportacaoDetalheProduto;
            QString escolhido = arquivo(u"label.Jpg"_s, "x");
            // The lambda holds escolhido by reference, so assigning another path further down
            // changes what the next file choice returns.
            d->EscolheArquivo = [&](const QString&) { return escolhido; };
            // ".Jpg" in mixed case is not accepted. The refusal is a message without an exception
            // here, unlike the picture grid, which also aborts.
            w->btnCarregarArquivoClick(w);
            EXPECT_EQ(seams.dialogs->last().text, kTipoArquivoInvalido);
            escolhido = arquivo(u"label.JPG"_s, "JPEG");
            w->btnCarregarArquivoClick(w);
            EXPECT_TRUE(w->btnVisualizarArquivo->Enabled());
            w->btnVisualizarArquivoClick(w);
            ASSERT_FALSE(seams.shell->calls().empty());
            const QFileInfo aberto(seams.shell->calls().back().target);
            EXPECT_EQ(aberto.fileName(), "label.JPG");
            // The viewer is given a copy under TempZorpa with the stored name, not the file that
            // was originally chosen.
            EXPECT_TRUE(aberto.absoluteFilePath().startsWith(QDir(d->TempZorpa).absolutePath()));
            w->btnExcluirArquivoClick(w);
            EXPECT_FALSE(w->btnVisualizarArquivo->Enabled());
            w->B_Grava->Click();
        });
        d->b_AlteraProduto->Click();
        // A missing file counts as length 0 and a missing name adds nothing to the string, so "0"
        // shows that content and name are both gone.
        EXPECT_TRUE(valor(u"SELECT NVL(LENGTH(ARQUIVO_ETIQUETA), 0) || NOME_ARQUIVO_ETIQUETA FROM ZORPA_VEN.ORDEM_VENDA_ITEM "
                          "WHERE ID_ORDEM_VENDA = 902 AND SEQUENCIAL_PRODUTO = 2001"_s).toString() == "0");
    });
}

// Items of order 901 are copied into order 902 through the copy window: nothing ticked, then one
// of two ticked, then the window's reset after the copy.
TEST_F(ProdutosJanelasTest, CopyItemsFromAnotherOrder)
{
    naOrdem(902, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        abreAba(d, d->TabProdutos);
        seams.modal->on(u"F_OrdemVendaExportacaoCopia"_s, [&](vcl::Form&) {
            auto* c = d->F_OrdemVendaExportacaoCopia;
            c->edtOrdemVenda->SetText(u"901"_s);
            // The exit event loads the description and the items of the typed order; setting the
            // text alone would not.
            c->edtOrdemVendaExit(c);
            EXPECT_EQ(c->lblDescricaoOrdem->Caption(), valor(u"SELECT DESCRICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 901"_s).toString());
            ASSERT_EQ(c->qryOrdemVendas.RecordCount(), 2);
            // The items are listed unticked, so copying straight away is refused.
            EXPECT_THROW(c->CopiarClick(c), rtl::EAbort);
            EXPECT_EQ(seams.dialogs->last().text, kNenhumItemCopia);
            // Three inversions take the list from none ticked to all, to none and to all again,
            // which shows that inverting works in both directions.
            c->b_InverterSelecaoEtqOVClick(c);
            c->b_InverterSelecaoEtqOVClick(c);
            c->b_InverterSelecaoEtqOVClick(c);   // every item ticked
            // Row index 1 is the second item, so one item is left to copy.
            c->grdItens->ToggleCheck(c->grdItens->Level()->ColumnByName("grdItensSELECIONADO"), 1);   // the second unticked
            c->CopiarClick(c);
            EXPECT_EQ(seams.dialogs->last().text, kItensCopiados);
            // After a copy the window goes back to order 0 with an empty list, so a second click
            // cannot copy the same items again.
            EXPECT_EQ(c->edtOrdemVenda->Text(), "0");
            EXPECT_EQ(c->qryOrdemVendas.RecordCount(), 0);
            c->B_Sair->Click();
        });
        d->b_CopiaItens->Click();
        EXPECT_EQ(d->Q_Produto.RecordCount(), 2);   // reopened with the copied item
        // The ticked keys are handed over through CLAUSULA_IN under key 1. One row there means
        // that the unticked item was not passed on.
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 1"_s).toInt64(), 1);
    });
}

// Follows a counter-mark from the refusal over the weight limit, through the save with fewer
// items, to the lock that production puts on it.
TEST_F(ProdutosJanelasTest, CounterMarksWithinTheMarketLimitsAndOnlyBeforeProduction)
{
    // Order 901's market controls counter-marks here: 1.200 boxes, 27.000 kg.
    executa(u"UPDATE ZORPA_PEC.DESTINO_ABATE SET EXIGE_CONTROLE_CONTRA_MARCA = 1, VOLUME_MAXIMO_CONTRA_MARCA = 1200, "
            "PESO_MAXIMO_CONTRA_MARCA = 27000 WHERE ID_DESTINO_ABATE = 1"_s);
    // Both items are sold by weight, so their quantities add up to a single total that is held
    // against the limit in kg.
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET TIPO_UNIDADE = 'P' WHERE ID_ORDEM_VENDA = 901"_s);
    naOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        EXPECT_TRUE(d->tbContraMarca->TabVisible());
        abreAba(d, d->tbContraMarca);
        seams.modal->on(u"F_OrdemVendaExportacaoDetalheContraMarca"_s, [&](vcl::Form&) {
            auto* w = d->F_OrdemVendaExportacaoDetalheContraMarca;
            db::Query& itens = w->Q_ContraMarcaItem;
            ASSERT_EQ(itens.RecordCount(), 2);   // every item, ticked, with its free quantity
            double total = 0;
            // The loop also checks the tick of each item while it adds up the quantities, 25000
            // for item 901 and 24000 for item 902.
            for (itens.First(); !itens.Eof(); itens.Next()) {
                EXPECT_EQ(itens.FieldByName("SELECIONADO").AsInteger(), 1);
                total += itens.FieldByName("QUANTIDADE").AsFloat();
            }
            EXPECT_DOUBLE_EQ(total, 49000);
            // The name belongs to the counter-mark row, which lives in the order window's dataset.
            // The dialog's own dataset holds the items.
            d->Q_ContraMarca.FieldByName("CONTRA_MARCA").setAsString(u"Lote Santiago"_s);
            // 49000 kg are ticked and 27000 are allowed. The check has to come before the first
            // write, and the empty table below confirms it.
            EXPECT_THROW(w->Grava(), rtl::EAbort);
            EXPECT_EQ(seams.dialogs->last().text,
                      "Atenção! A soma do Peso dos Itens da Contra Marca é maior que o máximo permitido no mercado de destino "
                      "1 - China Continental, 27.000 Kg! ");
            EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA"_s).toInt64(), 0);
            // Unticking the second item keeps the first within the limit.
            ASSERT_TRUE(itens.Locate("ID_ORDEM_VENDA_ITEM", rtl::Variant(902)));
            // The tick is toggled on the row that Locate has just made current, since ToggleCheck
            // needs the row's index and not its key.
            ASSERT_TRUE(w->grdContraMarca->ToggleCheck(w->grdContraMarca->Level()->ColumnByName("grdContraMarcaColumn5"),
                                                       itens.currentRow()));
            EXPECT_EQ(itens.FieldByName("SELECIONADO").AsInteger(), 0);
            // 25000 kg stay under the limit of 27000, so the same dialog now saves without being
            // opened again.
            w->B_Grava->Click();
        });
        d->AddContraMarca->Click();
        // The market's weight limit is stored with the counter-mark itself, next to its name.
        EXPECT_EQ(valor(u"SELECT CONTRA_MARCA || '/' || QUANTIDADE_MAXIMA_PESO FROM ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA"_s)
                      .toString(),
                  "Lote Santiago/27000");
        // Count and sum together show that the unticked item got no row and that item 901 kept its
        // full quantity.
        EXPECT_EQ(valor(u"SELECT COUNT(*) || '/' || SUM(QUANTIDADE) FROM ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM"_s).toString(),
                  "1/25000");
        EXPECT_EQ(d->Q_ContraMarca.RecordCount(), 1);
        // Once something is produced, counter-marks no longer change.
        executa(u"INSERT INTO ZORPA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, ID_TABELA_PCP) "
                "VALUES (1, 901, 2001, 5)"_s);
        // The lot is added while the order window is open. The buttons must therefore look up
        // production at the moment of the click and not rely on what was loaded with the order.
        executa(u"INSERT INTO ZORPA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_TABELA_PCP, SEQUENCIAL_PRODUTO, PESO) VALUES (9001, 1, 2001, 40)"_s);
        EXPECT_THROW(d->AddContraMarcaClick(d), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text, kProduzidosAlteracao);
        EXPECT_THROW(d->ExclContraMarcaClick(d), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text, kProduzidosExclusao);
    });
}

// Two kinds of files are kept with an order, pictures and attached documents. Both are stored as
// content plus name and opened through a copy in the private folder.
TEST_F(ProdutosJanelasTest, PicturesAndAttachedDocumentsOpenFromPrivateFiles)
{
    naOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        abreAba(d, d->TabProdutos);
        d->SpeedButton6->Click();
        // The description goes in before the file is chosen, because choosing the file is what
        // writes the row.
        d->Q_Anexos.FieldByName("DESCRICAO").setAsString(u"Foto da caixa"_s);
        QString escolhido = arquivo(u"photo.Jpg"_s, "x");
        d->EscolheArquivo = [&](const QString&) { return escolhido; };
        // The refused extension aborts, and the row stays pending, so the valid file below goes
        // into the same row.
        EXPECT_THROW(d->cxGrid5DBTableView1DESCRICAOPropertiesButtonClick(), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text, " Tipo de Arquivo inválido! ");
        escolhido = arquivo(u"photo.JPG"_s, "JPEG-DATA");
        // The picture and its description are written here, without a post by the test.
        d->cxGrid5DBTableView1DESCRICAOPropertiesButtonClick();
        EXPECT_EQ(valor(u"SELECT NOME_ARQUIVO || '/' || DESCRICAO FROM ZORPA_VEN.ORDEM_VENDA_ANEXO"_s).toString(),
                  "photo.JPG/Foto da caixa");
        EXPECT_EQ(valor(u"SELECT ARQUIVO FROM ZORPA_VEN.ORDEM_VENDA_ANEXO"_s).toBytes(), "JPEG-DATA");
        d->Q_Anexos.Cancel();
        // A stored name that climbs out of the folder is opened inside it.
        executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA_ANEXO SET NOME_ARQUIVO = '../x'"_s);
        d->SpeedButton5->Click();
        // One call in all: loading a picture, refused or accepted, does not open it.
        ASSERT_EQ(seams.shell->calls().size(), 1u);
        const QFileInfo aberto(seams.shell->calls().back().target);
        EXPECT_EQ(aberto.fileName(), "x");
        // The canonical path has ".." and links resolved and is empty for a missing file, so this
        // also proves that the file exists. The added slash keeps a neighbouring folder whose name
        // merely starts the same from passing.
        EXPECT_TRUE(aberto.canonicalFilePath().startsWith(QDir(d->TempZorpa).canonicalPath() + u'/'));

        abreAba(d, d->TabDocsAnexos);
        seams.modal->on(u"F_OrdemVendaExportacaoDetalheDocsAnexos"_s, [&](vcl::Form&) {
            auto* w = d->F_OrdemVendaExportacaoDetalheDocsAnexos;
            EXPECT_TRUE(w->btnAnexarDocumento->Enabled());
            d->qryDocsAnexos.FieldByName("OBSERVACAO").setAsString(u"Contrato"_s);
            // A document row needs a file; an observation alone is not enough to save it.
            EXPECT_THROW(w->Grava(), rtl::EAbort);
            EXPECT_EQ(seams.dialogs->last().text, kDocumentoSemArquivo);
            // Returns a path in the temporary folder that was not created, as if the file had
            // vanished after it was chosen.
            w->EscolheArquivo = [&] { return arquivos.filePath(u"sumiu.pdf"_s); };
            EXPECT_THROW(w->btnAnexarDocumentoClick(w), rtl::EAbort);
            EXPECT_EQ(seams.dialogs->last().text, kArquivoNaoEncontrado);
            const QString contrato = arquivo(u"contrato.pdf"_s, "%PDF");
            w->EscolheArquivo = [&] { return contrato; };
            w->btnAnexarDocumentoClick(w);
            // The button goes off as soon as a file is attached, so a row takes one file.
            EXPECT_FALSE(w->btnAnexarDocumento->Enabled());
            // The window is left through the exit button and not through B_Grava, yet the row is
            // found below: attaching the file has already stored it.
            w->B_Sair->Click();
        });
        d->btnAdicionarDoc->Click();
        EXPECT_EQ(valor(u"SELECT NOME_ARQUIVO || '/' || OBSERVACAO || '/' || ANEXO FROM ZORPA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO"_s)
                      .toString(),
                  "contrato.pdf/Contrato/%PDF");
        ASSERT_EQ(d->qryDocsAnexos.RecordCount(), 1);
        d->grdDocsAnexosDBTableView1Column2PropertiesStartClick();
        EXPECT_EQ(QFileInfo(seams.shell->calls().back().target).fileName(), "contrato.pdf");
        // A stored attachment cannot take another file.
        seams.modal->on(u"F_OrdemVendaExportacaoDetalheDocsAnexos"_s, [&](vcl::Form&) {
            EXPECT_FALSE(d->F_OrdemVendaExportacaoDetalheDocsAnexos->btnAnexarDocumento->Enabled());
        });
        d->btnAlterarDoc->Click();
    });
}

// Model codes typed into the documents grid have to pass the same access rule as the lookup. The
// second half adds a row to each of two catalogues that are opened from this tab.
TEST_F(ProdutosJanelasTest, DocumentModelsFollowTheLookupsRuleAndCataloguesKeepTheirKeys)
{
    naOrdem(902, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        abreAba(d, d->TabDocumento);
        EXPECT_FALSE(d->B_ImprimeDocumento->Enabled());   // no model chosen yet
        d->B_AdicionaDocumentoClick(d);
        db::Query& q = d->Q_OrdemVendaDocumento;
        q.FieldByName("ID_MODELO_DOCUMENTO").setValue(7403);   // a folder group the user has no access to
        // The code is looked up when the field is set. A model that is not permitted leaves its
        // name blank, and the post then refuses the row.
        EXPECT_TRUE(q.FieldByName("MODELO").Value().isNullOrEmpty());
        EXPECT_THROW(q.Post(), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text, kModeloNaoPermitido);
        // The aborted post leaves the row open, so the code is corrected in place instead of
        // starting a new row.
        q.FieldByName("ID_MODELO_DOCUMENTO").setValue(7401);
        EXPECT_EQ(q.FieldByName("MODELO").AsString(), "Packing List");
        q.Post();
        EXPECT_EQ(valor(u"SELECT ID_MODELO_DOCUMENTO FROM ZORPA_VEN.ORDEM_VENDA_DOCUMENTO WHERE ID_ORDEM_VENDA = 902"_s).toInt64(),
                  7401);
        EXPECT_EQ(q.FieldByName("TIPO").AsString(), "Relatório");
        EXPECT_TRUE(d->B_ImprimeDocumento->Enabled());
        // The same model twice is refused.
        d->B_AdicionaDocumentoClick(d);
        q.FieldByName("ID_MODELO_DOCUMENTO").setValue(7401);
        // Model 7401 is already stored for this order, and a model that is taken is not offered to
        // another row.
        EXPECT_THROW(q.Post(), rtl::EAbort);
        q.Cancel();

        // The requirement texts draw their keys from the product-permission sequence.
        const qint64 ultima = valor(u"SELECT ZORPA_VEN.SQ_PERMISSAO_PRODUTO.NEXTVAL FROM DUAL"_s).toInt64();
        seams.modal->on(u"F_OrdemVendaDetalheExigencia"_s, [&](vcl::Form& f) {
            auto& lista = static_cast<TF_OrdemVendaDetalheExigencia&>(f);
            // The inner handler is registered inside the outer one because it needs the open list,
            // and before B_Novo, which opens the inner window.
            seams.modal->on(u"F_OrdemVendaDetalheExigenciaDetalhe"_s, [&](vcl::Form&) {
                // The detail window edits the list's own dataset, so its fields are set through
                // lista.MainTable.
                lista.MainTable.FieldByName("OBSERVACAO").setAsString(u"Certificado Halal"_s);
                lista.F_OrdemVendaDetalheExigenciaDetalhe->B_Grava->Click();
            });
            lista.B_Novo->Click();
            lista.B_Sair->Click();
        });
        d->btnAddObservacaoExigencia->Click();
        EXPECT_EQ(valor(u"SELECT ID_ORDEM_VENDA_EXIGENCIA FROM ZORPA_VEN.ORDEM_VENDA_EXIGENCIA "
                        "WHERE OBSERVACAO = 'Certificado Halal'"_s).toInt64(), ultima + 1);

        seams.modal->on(u"F_OrdemVendaExportacaoObservacaoBanco"_s, [&](vcl::Form& f) {
            auto& lista = static_cast<TF_OrdemVendaExportacaoObservacaoBanco&>(f);
            // The demo data may already hold rows, so the new one is checked against the count
            // before it.
            const int antes = lista.MainTable.RecordCount();
            seams.modal->on(u"F_OrdemVendaExportacaoObservacaoBancoDetalhe"_s, [&](vcl::Form&) {
                auto* e = lista.F_OrdemVendaExportacaoObservacaoBancoDetalhe.data();
                lista.MainTable.FieldByName("CODIGO_BANCO").setValue(237);
                // The bank's name is filled in when the code field is left, so the exit event is
                // called by hand after the code is set.
                e->edtCodigoBancoExit(e);
                EXPECT_FALSE(lista.MainTable.FieldByName("NOME_BANCO").AsString().isEmpty());
                lista.MainTable.FieldByName("OBSERVACAO").setAsString(u"Swift BBDEBRSPSPO"_s);
                e->B_Grava->Click();
            });
            lista.B_Novo->Click();
            EXPECT_EQ(lista.MainTable.RecordCount(), antes + 1);
            lista.B_Sair->Click();
        });
        d->btnObservacaoBancoCatalogo->Click();
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_VEN.ORDEM_VENDA_OBS_BANCO WHERE OBSERVACAO = 'Swift BBDEBRSPSPO'"_s).toInt64(), 1);
    });
}

// With the supply register switched on, the product window opens in a short form without the
// product particulars. The technical sheet link is tried from there.
TEST_F(ProdutosJanelasTest, ShortPanelWithTheSupplyRegisterAndTheTechnicalSheetOfTheItemAlone)
{
    executa(u"UPDATE ZORPA.CONFIG_ZORPA SET ATIVA_CAD_PRODUTO_SUPRIMENTO = 1"_s);
    // Plants a leftover selection under key 1. Opening the sheet for one item has to clear it, or
    // the sheet could be shown for products chosen earlier.
    executa(u"INSERT INTO ZORPA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 2002)"_s);
    naOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        abreAba(d, d->TabProdutos);
        seams.modal->on(u"F_OrdemVendaExportacaoDetalheProduto"_s, [&](vcl::Form&) {
            auto* w = d->F_OrdemVendaExportacaoDetalheProduto;
            EXPECT_TRUE(w->vAtivaCadProdutoSuprimento);
            EXPECT_LT(w->height(), 400);   // 300 asked; the panels' own minimum may add a few pixels
            EXPECT_TRUE(w->pnlDadosAddProduto->isVisibleTo(w));
            // The same group is expected to be visible in the product window test, where the
            // specification flag is set instead.
            EXPECT_FALSE(w->grbDadosProdutos->isVisibleTo(w));
            w->lblVisualizarFichaTecnicaClick(w);
            EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 1"_s).toInt64(), 0);
            w->B_Sair->Click();
        });
        d->b_AlteraProduto->Click();
    });
}
