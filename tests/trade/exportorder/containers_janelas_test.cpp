// The container level of the invoices tab on the demo database, headless:
// release for shipping and invoicing with its undo, the buttons' state by
// the focused row, and the move and copy dialogs.

#include "FrameFixture.h"

#include "framework/C_PesquisaGlobal5.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacaoCriterioExpedicaoContainer.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainer.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainerProduto.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheCopiarContainer.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheMoverContainer.h"

#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace ov;

namespace {

// Fixture for the tests below. A test prepares rows with SQL, calls naAbaInvoices to open an order
// modally, and runs its checks from inside that modal run. Changes made by SQL while the window is
// open go past its datasets, so tests call ReabreContainers when the window has to show them.
class ContainersJanelasTest : public FrameTest {
protected:
    // The settings path is redirected before the base set-up, because QSettings applies a new path
    // to objects created afterwards and not to those that already exist. Where native settings are
    // files, the test then reads and writes them in its own temporary directory.
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias.path());
        FrameTest::SetUp();
        sincroniza();
    }

    // Opens an order (901 unless told) on its invoices tab and runs `passo` with the window.
    void naAbaInvoices(const std::function<void(TF_OrdemVendaExportacaoDetalhe*)>& passo, int ordem = 901)
    {
        // A new list window is built for each call and freed at the end, so a test that calls the
        // helper in a loop starts each round with fresh windows.
        auto* l = vcl::createForm<TF_OrdemVendaExportacao>(fw::Aplicacao());
        l->Show();
        // Proves that the modal handler was reached. If the click on B_Altera opened nothing, none
        // of the step's expectations would run and the test would pass without checking anything.
        bool rodou = false;
        // The handler has to be registered before B_Altera is clicked, because the click does not
        // return until the modal window closes. Everything the test does with the window happens
        // inside this callback.
        seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
            auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
            d->PageControl1->SetActivePage(d->TabInvoices);
            // As in the VCL, where setting the page from code raises no change event, the handler
            // is called by hand so that the work tied to showing the tab is done before the step
            // starts.
            d->PageControl1Change(d);
            // An error escaping the step would end the modal run silently: it fails the test here.
            try {
                // A failed ASSERT inside the step returns from the step's own lambda and not from
                // this handler, so control still reaches the click on B_Sair below and the window
                // closes.
                passo(d);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "exceção: " << e.what() << " / " << seams.dialogs->last().text.toStdString();
            } catch (...) {
                ADD_FAILURE() << "exceção";
            }
            rodou = true;
            // Stands outside the try block on purpose: it ends the modal run after a failed step
            // as well as after a good one, and the helper then goes on to free the list window.
            d->B_Sair->Click();
        });
        // The list has to stand on the wanted order before the click, since B_Altera opens the
        // current row.
        l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(ordem));
        l->B_Altera->Click();
        EXPECT_TRUE(rodou);
        l->Free();
    }

    // Moves the dataset first and then the grid, because the grid record is addressed by the
    // dataset's current row. Returns false if the key is not among the open rows or the grid
    // refuses the focus. Callers assert on it, since the buttons and locks they check depend on
    // the focused row.
    static bool focaContainer(TF_OrdemVendaExportacaoDetalhe* d, int id)
    {
        if (!d->Q_Container.Locate("ID_CONTAINER", rtl::Variant(id))) return false;
        return d->grdInvoice->FocusRecord(d->grdInvoice->LevelByName("lvContainer"), d->Q_Container.currentRow());
    }

    // Both names must exist in the grid: the level is dereferenced as soon as it is found.
    static vcl::LevelColumn* coluna(TF_OrdemVendaExportacaoDetalhe* d, const char* nivel, const char* nome)
    {
        return d->grdInvoice->LevelByName(QString::fromLatin1(nivel))->ColumnByName(QString::fromLatin1(nome));
    }

    // Removed together with the fixture object, so it outlives every window the test opens and no
    // setting passes on to the next test.
    QTemporaryDir preferencias;
};

// Grey does not simply mean locked. The warehouse and remittance cells of a container are grey
// while they can be typed into, whereas the stuffing date and a line's price turn grey when they
// become read only. The expected colour therefore has to be chosen per column.
const QColor kCinza(0xCF, 0xCF, 0xCF);     // cxStyle15
const QColor kContainer(0xDF, 0xDE, 0xFF);  // cxStyle21

}  // namespace

// One long sequence on container 901, in which each step starts from the state the previous one
// left: refused question, release, undo, second release, and a lot that blocks the next undo.
// Moving a step changes what the following ones find.
TEST_F(ContainersJanelasTest, ReleaseForShippingAndItsUndo)
{
    naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
        ASSERT_TRUE(focaContainer(d, 901));   // 'L'
        // An 'L' container offers the shipping release alone. The 'A' container of the next test
        // offers both buttons.
        EXPECT_TRUE(d->b_LiberarExpedicao->Enabled());
        EXPECT_FALSE(d->b_LiberarFaturamento->Enabled());
        EXPECT_EQ(d->b_LiberarExpedicao->Hint(), "Liberar para expedição");

        // No: nothing is called, but the currency lock is looked at again (here an
        // invoiced container appeared meanwhile).
        EXPECT_TRUE(d->DBEdit11->Enabled());
        // Written straight to the database, so DBEdit11 can turn off only if the click reads the
        // containers again. Answering No shows that this second look does not depend on a release
        // taking place.
        executa("UPDATE ZORPA_VEN.CONTAINER SET SITUACAO = 'F', DATA_LIBERACAO_EXPEDICAO = 46000 WHERE ID_CONTAINER = 902");
        // The answer is prepared before the click because the question is asked, and has to be
        // answered, while the click is still running.
        seams.dialogs->answer(vcl::mrNo);
        d->b_LiberarExpedicao->Click();
        EXPECT_EQ(seams.dialogs->last().text, "Deseja liberar para expedição o container MSCU1234565 ?");
        // SEQUENCIAL_PEDIDO is the mark of a release throughout these tests: a release fills it
        // and an undo sets it back to null.
        EXPECT_TRUE(valor("SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 901").isNull());
        EXPECT_FALSE(d->DBEdit11->Enabled());

        seams.dialogs->answer(vcl::mrYes);
        d->LiberarDesfazerLiberaodaExpedio1->Click();   // the menu item clicks the enabled button
        EXPECT_EQ(seams.dialogs->last().text, "Liberado para expedição com sucesso !");
        const rtl::Variant pedido = valor("SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 901");
        ASSERT_FALSE(pedido.isNull());
        // After the release the dataset must still stand on 901 and already hold the new order
        // number. The number is read separately from the database, so the window is compared with
        // what was really stored.
        EXPECT_EQ(d->Q_Container.FieldByName("ID_CONTAINER").AsInteger(), 901);
        EXPECT_EQ(d->Q_Container.FieldByName("SEQUENCIAL_PEDIDO").AsFloat(), pedido.toDouble());
        EXPECT_EQ(d->b_LiberarExpedicao->Hint(), "Desfazer liberação para expedição");
        // Both hints turn to the undo wording although only the shipping release was clicked.
        EXPECT_EQ(d->b_LiberarFaturamento->Hint(), "Desfazer liberação para o Faturamento");
        vcl::GridLevel* cont = d->grdInvoice->LevelByName("lvContainer");
        // Taken after the release, so that the cells are read on the row where the dataset stands
        // now.
        const int linha = d->Q_Container.currentRow();
        EXPECT_EQ(d->grdInvoice->CellText(cont->ColumnByName("DTVContainerSEQUENCIAL_PEDIDO"), linha),
                  pedido.toString());
        EXPECT_EQ(d->grdInvoice->CellText(cont->ColumnByName("DTVContainerDESC_TIPO_ESTUFAGEM"), linha), "Local");

        seams.dialogs->answer(vcl::mrYes);
        d->b_LiberarExpedicao->Click();
        // The undo shows two messages, the question and then the result, and last() gives only the
        // second. With five messages shown so far, the question is at index 3 and the result at
        // index 4.
        EXPECT_EQ(seams.dialogs->shown()[seams.dialogs->count() - 2].text,
                  "Deseja cancelar a liberação da expedição do container MSCU1234565 ?");
        EXPECT_EQ(seams.dialogs->last().text, "Cancelado a liberação da expedição com sucesso !");
        EXPECT_TRUE(valor("SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 901").isNull());
        EXPECT_EQ(d->b_LiberarExpedicao->Hint(), "Liberar para expedição");

        // A lot loaded since the row was read turns the button off before anything is asked.
        seams.dialogs->answer(vcl::mrYes);
        d->b_LiberarExpedicao->Click();
        // The order number is read again because the undo cleared the first one. The lot is
        // reached from the container through this number: container, order, item 77001, lot 77001.
        // With another number the lot would not belong to container 901.
        const rtl::Variant p2 = valor("SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 901");
        executa("INSERT INTO ZORPA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
                "VALUES (77001, :p, 2001)", {{"p", p2}});
        executa("INSERT INTO ZORPA_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (77001, 77001)");
        // The count is compared and not the last text, because the last text would still be that
        // of the previous message if nothing new were shown.
        const int mensagens = seams.dialogs->count();
        d->b_LiberarExpedicao->Click();
        EXPECT_EQ(seams.dialogs->count(), mensagens);
        EXPECT_FALSE(d->b_LiberarExpedicao->Enabled());
        d->LiberarDesfazerLiberaodaExpedio1->Click();   // the shortcut of a disabled button does nothing
        EXPECT_EQ(seams.dialogs->count(), mensagens);

        // A product line taking the focus turns both off.
        d->grdInvoice->FocusRecord(d->grdInvoice->LevelByName("lvContainerProduto"), 0);
        EXPECT_FALSE(d->b_LiberarFaturamento->Enabled());
    });
}

// Follows the invoicing release on the 'A' container 902 from its refusal to the release and the
// undo, using the same button for all three.
TEST_F(ContainersJanelasTest, ReleaseForInvoicingNeedsTheInvoicesOrigin)
{
    // Done before the window opens, so its first read already finds the invoice without an origin.
    // Transport mode 'A' is why the refusal expected below asks for the "Aeroporto Origem".
    executa("UPDATE ZORPA_VEN.INVOICE SET PORTO_ORIGEM = NULL, MODO_TRANSPORTE = 'A' WHERE ID_INVOICE = 901");
    naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
        ASSERT_TRUE(focaContainer(d, 902));   // 'A': both
        EXPECT_TRUE(d->b_LiberarExpedicao->Enabled());
        EXPECT_TRUE(d->b_LiberarFaturamento->Enabled());
        seams.dialogs->answer(vcl::mrYes);
        d->b_LiberarFaturamento->Click();
        EXPECT_EQ(seams.dialogs->last().text,
                  "Antes de liberar o container para o faturamento, é necessário informar o Aeroporto Origem da invoice!");
        // The prepared Yes does not get past the missing origin: the container is left without an
        // order number.
        EXPECT_TRUE(valor("SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 902").isNull());

        executa("UPDATE ZORPA_VEN.INVOICE SET PORTO_ORIGEM = 1 WHERE ID_INVOICE = 901");
        // The origin was just written behind the window's back. The reopen takes the invoice and
        // then the container to stand on, so the next click acts on 902 with the new data.
        d->ReabreContainers(901, 902);
        seams.dialogs->answer(vcl::mrYes);
        d->b_LiberarFaturamento->Click();
        EXPECT_EQ(seams.dialogs->last().text, "Liberado para o faturamento com sucesso !");
        EXPECT_FALSE(valor("SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 902").isNull());
        seams.dialogs->answer(vcl::mrYes);
        d->b_LiberarFaturamento->Click();
        EXPECT_EQ(seams.dialogs->last().text, "Cancelado a liberação do faturamento com sucesso !");
        EXPECT_TRUE(valor("SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 902").isNull());
    });
}

// The two dialogs are tested in a row because the copy depends on the move: once container 902 has
// gone to invoice 42/SA, that number becomes the container's own invoice in the copy dialog.
TEST_F(ContainersJanelasTest, MoveAndCopyDialogs)
{
    // A second invoice of order 901, to serve as the target of the move. Container 902 starts on
    // 41/SA, which is why that number is refused as the invoice it already belongs to.
    executa("INSERT INTO ZORPA_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE, MODO_TRANSPORTE, PORTO_ORIGEM) "
            "VALUES (77001, 901, '42/SA', 'M', 1)");
    naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
        ASSERT_TRUE(focaContainer(d, 902));
        // This handler runs nested in the handler of the order window: the click on
        // b_MoverContainer further down opens the dialog and waits for it.
        seams.modal->on(u"F_OrdemVendaExportacaoDetalheMoverContainer"_s, [&](vcl::Form& f) {
            auto& m = static_cast<TF_OrdemVendaExportacaoDetalheMoverContainer&>(f);
            EXPECT_EQ(m.Caption(), "Mover Container...");
            // The three refusals are tried in one open dialog. Each leaves the modal result at
            // mrNone, so the dialog stays up and the next number can be typed.
            for (const auto& [numero, erro] : std::vector<std::pair<QString, QString>>{
                     {"38/SA", "Invoice inválida !"},   // another order's invoice
                     {"", "Invoice inválida !"},
                     {"41/SA", "Este container já pertence a esta invoice !"}}) {
                m.edInvoice->SetText(numero);
                m.SpeedButton2->Click();
                EXPECT_EQ(seams.dialogs->last().text, erro);
                EXPECT_EQ(m.ModalResult(), vcl::mrNone);
            }
            m.edInvoice->SetText("42/SA");
            m.SpeedButton2->Click();
            EXPECT_EQ(seams.dialogs->last().text, "Container movido de invoice com sucesso !");
            EXPECT_EQ(m.ModalResult(), vcl::mrOk);
        });
        d->b_MoverContainer->Click();
        EXPECT_EQ(valor("SELECT ID_INVOICE FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 902").toDouble(), 77001);
        // The window follows the container to its new invoice and keeps it focused, so the copy
        // that comes next starts from 902 within invoice 77001.
        EXPECT_EQ(d->Q_Invoice.FieldByName("ID_INVOICE").AsInteger(), 77001);
        EXPECT_EQ(d->Q_Container.FieldByName("ID_CONTAINER").AsInteger(), 902);

        seams.modal->on(u"F_OrdemVendaExportacaoDetalheCopiarContainer"_s, [&](vcl::Form& f) {
            auto& c = static_cast<TF_OrdemVendaExportacaoDetalheCopiarContainer&>(f);
            EXPECT_EQ(c.DevudeQuantidade->Value(), 1);
            // The quantity is held between 1 and 9999: 0 comes back as 1 and 10000 as 9999. A
            // value out of range is corrected without an error.
            c.DevudeQuantidade->SetValue(0);
            EXPECT_EQ(c.DevudeQuantidade->Value(), 1);
            c.DevudeQuantidade->SetValue(10000);
            EXPECT_EQ(c.DevudeQuantidade->Value(), 9999);
            // Tried while the quantity is still 9999. The count taken after the dialog closes
            // would show it if this refused attempt had written copies.
            c.edInvoice->SetText("99/XX");
            c.SpeedButton2->Click();
            EXPECT_EQ(seams.dialogs->last().text, "Invoice inválida !");
            c.DevudeQuantidade->SetValue(3);
            c.edInvoice->SetText("42/SA");   // its own invoice is allowed
            c.SpeedButton2->Click();
            EXPECT_EQ(seams.dialogs->last().text, "Cópia efetuada com sucesso !");
            EXPECT_EQ(c.ModalResult(), vcl::mrOk);
        });
        d->b_CopiarContainer->Click();
        // The container moved before plus the three copies make 4.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.CONTAINER WHERE ID_INVOICE = 77001").toDouble(), 4);
        EXPECT_EQ(d->Q_Invoice.FieldByName("ID_INVOICE").AsInteger(), 77001);
    });
}

// The product-line window from the container window that a double click on
// the container in the invoices grid opens: the enabling by the container,
// the product exit's refusals and fill, and the criteria opened after the
// line was saved.
TEST_F(ContainersJanelasTest, ProductLineWindowFromTheGrid)
{
    // Order item 902 supplies what is expected once product 2002 is typed: 'P' is shown as "Peso",
    // and the line takes the price 8.1 and the freight 0.2.
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET TIPO_UNIDADE = 'P', VALOR_UNITARIO = 8.1, VALOR_UNITARIO_FOB = 7.9, "
            "VALOR_FRETE = 0.2 WHERE ID_ORDEM_VENDA_ITEM = 902"_s);
    // With this setting at 0 the price edit stays closed even though the rest of the line can be
    // changed.
    executa(u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET PERMITE_ALTERAR_VLR_CONTAINER = 0"_s);
    naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
        // A container not yet released: its lines can change.
        ASSERT_TRUE(focaContainer(d, 901));
        // The container window and its product-line window are reached through the order window
        // before either is shown, so the handlers below can use both pointers.
        auto* janela = d->F_OrdemVendaExportacaoDetalheContainer;
        auto* f = janela->F_OrdemVendaExportacaoDetalheContainerProduto;
        // The handlers are registered from the innermost window outwards and run the other way
        // round. The double click on the invoices grid opens the container window, whose handler
        // double clicks the line, which opens this window, from which B_Criterios opens the
        // criteria.
        seams.modal->on(u"F_OrdemVendaExportacaoDetalheContainerProduto"_s, [&](vcl::Form&) {
            // Container 901 is 'L' without an invoice number: the line is open,
            // the prices only by the setting, the stuffed fields only for 'T'.
            EXPECT_TRUE(f->edtEmpresa->Enabled());
            EXPECT_TRUE(f->edtQuantidade->Enabled());
            EXPECT_TRUE(f->B_Criterios->Enabled());
            EXPECT_TRUE(f->B_Novo->Enabled());   // the next line from here too
            EXPECT_FALSE(f->edtValor->Enabled());
            EXPECT_FALSE(f->gbEstufado->Enabled());
            EXPECT_FALSE(f->rgLocalExpedicao->Enabled());
            // The line being edited lives in the container window's dataset. The steps below set
            // its fields and read the results there, not in the edit boxes.
            db::Query& l = janela->Q_ContainerProduto;
            EXPECT_EQ(l.FieldByName("LOCAL_EXPEDICAO").AsString(), "L");
            // 12500 at 7.85 gives 98125, already present when the window opens and before anything
            // is typed.
            EXPECT_DOUBLE_EQ(l.FieldByName("VALOR_TOTAL").AsFloat(), 12500 * 7.85);

            // A code the products lack is refused; one the order lacks keeps prices.
            l.FieldByName("CODIGO_PRODUTO").setValue(u"999999"_s);
            // EAbort is the silent exception: it stops the action without a message of its own, so
            // the text the user sees has been shown before it is raised.
            EXPECT_THROW(f->edtProdutoExit(f->edtProduto), rtl::EAbort);
            EXPECT_EQ(seams.dialogs->last().text, "Produto não localizado.");
            EXPECT_EQ(seams.dialogs->last().caption, ".:: advertência ::.");
            l.FieldByName("CODIGO_PRODUTO").setValue(u"1001"_s);
            f->edtProdutoExit(f->edtProduto);
            EXPECT_EQ(l.FieldByName("DESCRICAO_PRODUTO").AsString(), "CARNE BOVINA CONGELADA - ACEM");
            // The typed code and the product's key are different numbers here: code 1001 leads to
            // key 2001. For the next product both happen to be 2002.
            EXPECT_EQ(l.FieldByName("SEQUENCIAL_PRODUTO").AsInteger(), 2001);
            EXPECT_DOUBLE_EQ(l.FieldByName("VALOR").AsFloat(), 7.85);
            // The order's product fills the line from its item.
            l.FieldByName("CODIGO_PRODUTO").setValue(u"2002"_s);
            f->edtProdutoExit(f->edtProduto);
            EXPECT_EQ(l.FieldByName("SEQUENCIAL_PRODUTO").AsInteger(), 2002);
            EXPECT_EQ(l.FieldByName("DESCRICAO_TIPO_UNIDADE").AsString(), "Peso");
            EXPECT_DOUBLE_EQ(l.FieldByName("VALOR").AsFloat(), 8.1);
            EXPECT_DOUBLE_EQ(l.FieldByName("VALOR_FRETE").AsFloat(), 0.2);
            l.FieldByName("QUANTIDADE").setValue(1000);
            // The total comes from the quantity and the price now on the line, 1000 at 8.1, so the
            // product has to be filled in first. The freight of 0.2 is not added.
            f->edtTotaisExit(f->edtQuantidade);
            EXPECT_DOUBLE_EQ(l.FieldByName("VALOR_TOTAL").AsFloat(), 8100);

            // The criteria save the line first, then open on it.
            seams.modal->on(u"F_OrdemVendaExportacaoCriterioExpedicaoContainer"_s, [&](vcl::Form& janela) {
                auto& c = dynamic_cast<TF_OrdemVendaExportacaoCriterioExpedicaoContainer&>(janela);
                // The database is read while the criteria window is open: product 2002 is already
                // stored there, although B_Grava has not been clicked yet.
                EXPECT_EQ(valor(u"SELECT SEQUENCIAL_PRODUTO FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 901"_s)
                              .toInt(),
                          2002);
                c.b_adiciona->Click();
                c.Q_CriterioExpedicao.FieldByName("DATA_INICIAL").setValue(rtl::Variant(46419.0));
                c.Q_CriterioExpedicao.FieldByName("DATA_FINAL").setValue(rtl::Variant(46446.0));
                c.Q_CriterioExpedicao.FieldByName("QUANTIDADE").setValue(600);
                c.Q_CriterioExpedicao.Post();
                c.B_Sair->Click();
            });
            f->B_Criterios->Click();
            // By the time the click returns, the criteria window has closed and the line already
            // reports the new criterion, without being reopened.
            EXPECT_EQ(l.FieldByName("CRITERIOS").AsString(), "Sim");

            // With criteria the product can no longer change.
            l.FieldByName("CODIGO_PRODUTO").setValue(u"2001"_s);
            EXPECT_THROW(f->edtProdutoExit(f->edtProduto), rtl::EAbort);
            EXPECT_EQ(seams.dialogs->last().text,
                      "Existe \"critério de expedição\" lançado para esse Item!\rRemova os critérios para poder alterar o produto ou a empresa.");
            // The product the criterion belongs to is put back before saving, so the line is
            // written with 2002.
            l.FieldByName("CODIGO_PRODUTO").setValue(u"2002"_s);
            f->B_Grava->Click();
            f->B_Sair->Click();
        });
        seams.modal->on(u"F_OrdemVendaExportacaoDetalheContainer"_s, [&](vcl::Form&) {
            // The line has to be current before the double click, because the product window works
            // on the current row of this dataset.
            ASSERT_TRUE(janela->Q_ContainerProduto.Locate("ID_CONTAINER_PRODUTO", rtl::Variant(901)));
            janela->DBTVContainerProdutoDetalhe->OnDblClick(janela->DBTVContainerProdutoDetalhe);
            janela->B_Sair->Click();
        });
        d->grdInvoice->OnDblClick(d->grdInvoice);
        // Checked after the three windows have closed: the 12500 of the start has become 1000 in
        // the database.
        EXPECT_EQ(valor(u"SELECT QUANTIDADE FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 901"_s).toInt(), 1000);
    });
}

// Step by step the focused container decides which of its cells and of its
// lines' cells may be typed into, and their colours.
TEST_F(ContainersJanelasTest, LocksAndStylesFollowTheFocusedContainer)
{
    // A 'T' container without lines, to be compared with 902, which is turned into a 'T' container
    // that has lines. Whether lines exist decides if the remittance number can be typed.
    executa("INSERT INTO ZORPA_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, NUMERO_CONTAINER, TIPO_ESTUFAGEM, CAMBIO) "
            "VALUES (77001, 901, 'TGHU0000001', 'T', 'M')");
    executa("UPDATE ZORPA_VEN.CONTAINER SET TIPO_ESTUFAGEM = 'T' WHERE ID_CONTAINER = 902");
    // Container 903 of order 903 stands in for an invoiced one: 901 gets a sales order with an outgoing invoice.
    executa("INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (77001, 1)");
    // The order and its outgoing invoice 4711 exist from the start, but container 901 is not
    // linked to them until later in the test. The table of cases therefore still sees 901 as a
    // plain 'L' container.
    executa("INSERT INTO ZORPA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA) VALUES (77001, 77001, 4711)");
    naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
        // The flags say that a cell can be typed into, the opposite of ReadOnly, hence the
        // negations in the comparisons. For 902 the nf flag is false, so NOTA_SAIDA must be read
        // only. The last field is compared for 902 alone.
        struct Esperado {
            int container;
            bool armazem, nf, transp, placa;
            QColor corArmazem, corNf;
            bool estufadoEditavel;
        };
        for (const Esperado& e : std::vector<Esperado>{
                 {901, false, false, false, false, kContainer, kContainer, false},   // 'L'
                 {77001, true, true, true, true, kCinza, kCinza, false},             // 'T' without lines
                 {902, true, false, true, true, kCinza, kContainer, true},           // 'T' with lines, no remittance
             }) {
            // Adds the container's number to a failure message, since the same expectations run
            // for three containers.
            SCOPED_TRACE(e.container);
            ASSERT_TRUE(focaContainer(d, e.container));
            EXPECT_EQ(coluna(d, "lvContainer", "DTVContainerID_ARMAZEM_EXPORTACAO")->ReadOnly(), !e.armazem);
            EXPECT_EQ(coluna(d, "lvContainer", "DTVContainerNOTA_SAIDA")->ReadOnly(), !e.nf);
            EXPECT_EQ(coluna(d, "lvContainer", "DTVContainerSEQUENCIAL_TRANSPORTADORA")->ReadOnly(), !e.transp);
            EXPECT_EQ(coluna(d, "lvContainer", "DTVContainerPLACA_VEICULO")->ReadOnly(), !e.placa);
            EXPECT_EQ(coluna(d, "lvContainer", "DTVContainerID_ARMAZEM_EXPORTACAO")->Style().background, e.corArmazem);
            EXPECT_EQ(coluna(d, "lvContainer", "DTVContainerNOTA_SAIDA")->Style().background, e.corNf);
            EXPECT_FALSE(coluna(d, "lvContainer", "DTVContainerDATA_CARREGAMENTO")->ReadOnly());
            EXPECT_EQ(coluna(d, "lvContainer", "DTVContainerDATA_CARREGAMENTO")->Style().background, kContainer);
            EXPECT_FALSE(coluna(d, "lvContainerProduto", "DTVContainerProdutoCODIGO_PRODUTO")->ReadOnly());
            if (e.container == 902) {
                EXPECT_EQ(coluna(d, "lvContainerProduto", "DTVContainerProdutoPESO_EXPEDIDO")->ReadOnly(), !e.estufadoEditavel);
            }
            EXPECT_TRUE(d->b_exclui->Enabled());
        }
        // A 'T' container whose lines came from its remittance invoice: the stuffed columns are read only again.
        executa("UPDATE ZORPA_VEN.CONTAINER SET SEQUENCIAL_NOTA_REMESSA = 7901 WHERE ID_CONTAINER = 902");
        d->ReabreContainers(901, 902);
        // The remittance number is open in two cases: when the container has no lines yet, and
        // when its lines came from a remittance. With lines but no remittance, as 902 had in the
        // table above, it is locked.
        EXPECT_FALSE(coluna(d, "lvContainer", "DTVContainerNOTA_SAIDA")->ReadOnly());
        EXPECT_EQ(coluna(d, "lvContainer", "DTVContainerNOTA_SAIDA")->Style().background, kCinza);
        EXPECT_TRUE(coluna(d, "lvContainerProduto", "DTVContainerProdutoPESO_EXPEDIDO")->ReadOnly());

        // Outgoing invoice numbers lock the stuffing date and the lines' product, quantity and prices.
        executa("UPDATE ZORPA_VEN.CONTAINER SET SEQUENCIAL_PEDIDO = 77001 WHERE ID_CONTAINER = 901");
        d->ReabreContainers(901, 901);
        // The number is found through the link just made: container 901 to order 77001, and from
        // there to outgoing invoice 4711.
        EXPECT_EQ(d->Q_Container.FieldByName("NUMERO_NOTA").AsString(), "4711");
        EXPECT_TRUE(coluna(d, "lvContainer", "DTVContainerDATA_CARREGAMENTO")->ReadOnly());
        EXPECT_EQ(coluna(d, "lvContainer", "DTVContainerDATA_CARREGAMENTO")->Style().background, kCinza);
        for (const char* c : {"DTVContainerProdutoCODIGO_PRODUTO", "DTVContainerProdutoQUANTIDADE",
                              "DTVContainerProdutoVALOR_UNITARIO_FOB", "DTVContainerProdutoVALOR"})
            EXPECT_TRUE(coluna(d, "lvContainerProduto", c)->ReadOnly()) << c;
        EXPECT_EQ(coluna(d, "lvContainerProduto", "DTVContainerProdutoVALOR")->Style().background, kCinza);
        // An outgoing invoice stops the deletion of this container but not the adding of others.
        // Before the link was made, the delete button was on for 901 too.
        EXPECT_FALSE(d->b_exclui->Enabled());
        EXPECT_TRUE(d->b_adiciona->Enabled());

        // Left and Right collapse and expand the focused container's lines.
        vcl::GridLevel* cont = d->grdInvoice->LevelByName("lvContainer");
        const int linha = d->Q_Container.currentRow();
        for (const auto& [tecla, aberto] : std::vector<std::pair<int, bool>>{{vcl::VK_LEFT, false}, {vcl::VK_RIGHT, true}}) {
            // As in the VCL, a key handler may change the key it is given, so it gets a copy and
            // not the constant from the table.
            int k = tecla;
            d->grdInvoice->OnKeyDown(d->grdInvoice, k, {});
            EXPECT_EQ(d->grdInvoice->Expanded(cont, linha), aberto);
        }
    });
}

// "Terceirizado" chosen in the grid is posted at once as 'A' and reads back
// as "Ambos"; a 'T' container the grid posts without its warehouse data is
// refused and stays in edit.
TEST_F(ContainersJanelasTest, StuffingTypeChosenInTheGridAndTheWarehouseCheck)
{
    naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
        ASSERT_TRUE(focaContainer(d, 901));
        vcl::LevelColumn* tipo = coluna(d, "lvContainer", "DTVContainerDESC_TIPO_ESTUFAGEM");
        d->grdInvoice->SetFocusedColumn(tipo);
        ASSERT_EQ(d->grdInvoice->FocusedColumn(), tipo);
        ASSERT_TRUE(d->grdInvoice->EditCell(tipo, d->Q_Container.currentRow(), "Terceirizado"));
        // The test calls no Post here. The Browse state shows that the choice in the cell has
        // posted the row by itself.
        EXPECT_EQ(d->Q_Container.State(), db::DataSetState::Browse);
        EXPECT_EQ(valor("SELECT TIPO_ESTUFAGEM FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 901").toString(), "A");
        // The warehouse's columns opened with the choice.
        EXPECT_FALSE(coluna(d, "lvContainer", "DTVContainerID_ARMAZEM_EXPORTACAO")->ReadOnly());
        // The text is checked after a reopen so that it comes from the stored 'A' and not from the
        // word that was typed.
        d->ReabreContainers(901, 901);
        EXPECT_EQ(d->grdInvoice->CellText(tipo, d->Q_Container.currentRow()), "Ambos");

        // A warehouse container without its carrier: the post is refused and the row stays in edit.
        d->grdInvoice->SetFocusedColumn(coluna(d, "lvContainer", "DTVContainerLACRE"));
        d->Q_Container.Edit();
        d->Q_Container.FieldByName("DESC_TIPO_ESTUFAGEM").setValue(u"Armazem"_s);
        // Setting the description changes the stored letter immediately, before any post. In the
        // same way the warehouse's key brings its name along.
        EXPECT_EQ(d->Q_Container.FieldByName("TIPO_ESTUFAGEM").AsString(), "T");
        d->Q_Container.FieldByName("ID_ARMAZEM_EXPORTACAO").setValue(1);
        EXPECT_EQ(d->Q_Container.FieldByName("DESCRICAO_ARMAZEM").AsString(), "Armazém Portuário Santos");
        EXPECT_THROW(d->Q_Container.Post(), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text,
                  "Os campos: Armazenagem, Transportadora, Placa do Veículo e Lacre são obrigatórios! "
                  "Verifique se todos estão preenchidos! ");
        EXPECT_EQ(d->Q_Container.State(), db::DataSetState::Edit);
        EXPECT_EQ(valor("SELECT TIPO_ESTUFAGEM FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 901").toString(), "A");
        // Drops the refused changes, so the reopen that follows does not meet a row still in edit.
        d->Q_Container.Cancel();

        // The remittance lookup of a container without lines needs its warehouse first.
        executa("INSERT INTO ZORPA_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, TIPO_ESTUFAGEM, CAMBIO) VALUES (77001, 901, 'T', 'M')");
        d->ReabreContainers(901, 77001);
        ASSERT_FALSE(coluna(d, "lvContainer", "DTVContainerNOTA_SAIDA")->ReadOnly());
        // The count shows that exactly one message came from this call, so the text checked next
        // cannot be an older one.
        const int antes = seams.dialogs->count();
        d->DTVContainerNOTA_SAIDAPropertiesButtonClick();
        ASSERT_EQ(seams.dialogs->count(), antes + 1);
        EXPECT_EQ(seams.dialogs->last().text, "Informe o Armazém!");
        // The refused lookup has not put the row into edit.
        EXPECT_EQ(d->Q_Container.State(), db::DataSetState::Browse);
    });
}

// A new 'T' container with a remittance invoice, posted: written, and its
// lines come from the invoice; posted again, no line is added. A fill whose
// line is refused writes neither the lines nor the container, which stays in edit.
TEST_F(ContainersJanelasTest, PostingAWarehouseContainerFillsItsLinesFromTheRemittance)
{
    naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
        ASSERT_TRUE(focaContainer(d, 902));
        // Appends a container, checks the defaults it starts with and fills what a warehouse
        // container needs, but leaves the post to the caller. The key is assigned at Append, so it
        // can be returned before the row is written and used to look for it afterwards.
        auto novo = [&](const char* numero) {
            d->Q_Container.Append();
            db::Query& c = d->Q_Container;
            EXPECT_EQ(c.FieldByName("TIPO_ESTUFAGEM").AsString(), "L");
            EXPECT_EQ(c.FieldByName("CAMBIO").AsString(), "M");
            EXPECT_EQ(c.FieldByName("ID_INVOICE").AsInteger(), 901);
            c.FieldByName("NUMERO_CONTAINER").setValue(QString::fromLatin1(numero));
            c.FieldByName("DESC_TIPO_ESTUFAGEM").setValue(u"Armazem"_s);
            c.FieldByName("ID_ARMAZEM_EXPORTACAO").setValue(1);
            c.FieldByName("SEQUENCIAL_TRANSPORTADORA").setValue(1);
            // Typed in small letters to show that the plate is turned into capitals as soon as the
            // field is set, not at the post.
            c.FieldByName("PLACA_VEICULO").setValue(u"xyz9a88"_s);
            EXPECT_EQ(c.FieldByName("PLACA_VEICULO").AsString(), "XYZ9A88");
            c.FieldByName("LACRE").setValue(u"L-77"_s);
            c.FieldByName("SEQUENCIAL_NOTA_REMESSA").setValue(7901);
            return c.FieldByName("ID_CONTAINER").AsInteger();
        };
        const int id = novo("TGHU7777777");
        EXPECT_EQ(d->Q_Container.FieldByName("RAZAO_SOCIAL_TRANSPORTADORA").AsString(), "Transportes Rio Claro Ltda");
        d->Q_Container.Post();
        // The post also sends the cached changes to the database, so nothing is left waiting for
        // the order to be saved.
        EXPECT_FALSE(d->Q_Container.UpdatesPending());
        EXPECT_EQ(valor("SELECT TIPO_ESTUFAGEM FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = :i", {{"i", id}}).toString(), "T");
        // Remittance 7901 yields two lines, both under company 2 and with sequence 1.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = :i AND CODIGO_EMPRESA = 2 "
                        "AND SEQUENCIA_EMBARQUE = 1",
                        {{"i", id}})
                      .toInt(),
                  2);
        // The second post changes nothing but the seal. Had it filled the container again there
        // would be 4 lines and not 2.
        d->Q_Container.Edit();
        d->Q_Container.FieldByName("LACRE").setValue(u"L-78"_s);
        d->Q_Container.Post();
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = :i", {{"i", id}}).toInt(), 2);
        EXPECT_EQ(valor("SELECT LACRE FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = :i", {{"i", id}}).toString(), "L-78");

        // The warehouse company is unknown: the fill is refused, nothing is written.
        executa("UPDATE ZORPA_VEN.REMESSA_ARMAZENAGEM SET CODIGO_EMPRESA_ARMAZENAGEM = 999");
        const int outro = novo("TGHU8888888");
        EXPECT_THROW(d->Q_Container.Post(), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text, "Informe uma empresa válida !");
        EXPECT_EQ(seams.dialogs->last().caption, ".:: Advertência ::.");
        // The row came from Append, yet after the refused post it is in Edit and not in Insert.
        // Code that looks at the state to tell new containers from old ones has to allow for this.
        EXPECT_EQ(d->Q_Container.State(), db::DataSetState::Edit);
        // The refusal comes from a line, but the container itself is not stored either: both are
        // written together or not at all.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = :i", {{"i", outro}}).toInt(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = :i", {{"i", outro}}).toInt(), 0);
        d->Q_Container.Cancel();
    });
}

// The first container of an order being edited saves the order first.
TEST_F(ContainersJanelasTest, TheFirstContainerSavesTheOrderFirst)
{
    // Gives order 902 an invoice that has no containers, the condition under which the next Append
    // counts as the first one.
    executa("INSERT INTO ZORPA_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE, MODO_TRANSPORTE) "
            "VALUES (77001, 902, '77/SA', 'M')");
    naAbaInvoices(
        [&](TF_OrdemVendaExportacaoDetalhe* d) {
            ASSERT_TRUE(d->Q_Container.IsEmpty());
            // No rows, no formats or masks.
            EXPECT_TRUE(d->Q_Container.FieldByName("VALOR_FRETE").DisplayFormat().isEmpty());
            EXPECT_TRUE(d->MascarasContainer.empty());
            // The order is in edit as soon as the window opens, so a description typed now stays
            // in memory until something saves the order.
            ASSERT_EQ(d->Ordem().State(), db::DataSetState::Edit);
            d->Ordem().FieldByName("DESCRICAO").setValue(u"Contrato San Antonio revisto"_s);
            d->Q_Container.Append();
            // Read right after the Append and before the container is posted: adding the row is
            // what saves the order.
            EXPECT_EQ(valor("SELECT DESCRICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 902").toString(),
                      "Contrato San Antonio revisto");
            // Saving puts the order back into edit, so the user can go on changing it while the
            // container is being filled in.
            EXPECT_EQ(d->Ordem().State(), db::DataSetState::Edit);
            d->Q_Container.FieldByName("NUMERO_CONTAINER").setValue(u"TGHU1111111"_s);
            d->Q_Container.Post();
            // The next one does not.
            d->Ordem().FieldByName("DESCRICAO").setValue(u"Outra descrição"_s);
            d->Q_Container.Append();
            // The database still has the earlier text. "Outra descrição" exists only in the
            // order's edit buffer, because a container is already there.
            EXPECT_EQ(valor("SELECT DESCRICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 902").toString(),
                      "Contrato San Antonio revisto");
            // The container and then the order drop their pending changes before the helper closes
            // the window.
            d->Q_Container.Cancel();
            d->Ordem().Cancel();
        },
        902);
}

// A product line typed into the grid is written with the line's checks; a
// refused one stays in edit and nothing is written.
TEST_F(ContainersJanelasTest, ProductLinesTypedInTheGridAreWrittenOrRefused)
{
    executa("INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (77901, 1)");
    // An order number alone does not lock the lines. In the test of the locks it is the outgoing
    // invoice that closes them, and order 77901 has none, so the quantity can still be typed.
    executa("UPDATE ZORPA_VEN.CONTAINER SET SEQUENCIAL_PEDIDO = 77901 WHERE ID_CONTAINER = 901");
    // The line's prices are the order's (the company may not change them), but for its sale price.
    executa("UPDATE ZORPA_VEN.CONTAINER_PRODUTO SET VALOR = 7, VALOR_UNITARIO_FOB = 7.85 WHERE ID_CONTAINER_PRODUTO = 901");
    // This second line serves twice: it holds sequence 2 for company 2 in the duplicate check, and
    // later it is the line without criteria that can be deleted.
    executa("INSERT INTO ZORPA_VEN.CONTAINER_PRODUTO (ID_CONTAINER_PRODUTO, ID_CONTAINER, SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, "
            "SEQUENCIA_EMBARQUE, QUANTIDADE, VALOR) VALUES (77001, 901, 2002, 2, 2, 10, 6.4)");
    naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
        db::Query& l = d->Q_ContainerProduto;
        vcl::GridLevel* prod = d->grdInvoice->LevelByName("lvContainerProduto");
        ASSERT_TRUE(l.Locate("ID_CONTAINER_PRODUTO", rtl::Variant(901)));
        ASSERT_TRUE(d->grdInvoice->FocusRecord(prod, l.currentRow()));
        vcl::LevelColumn* quantidade = coluna(d, "lvContainerProduto", "DTVContainerProdutoQUANTIDADE");
        d->grdInvoice->SetFocusedColumn(quantidade);
        // A typed quantity puts the line into edit and leaves it there, so the test has to post
        // it. The price cell further down posts by itself.
        ASSERT_TRUE(d->grdInvoice->EditCell(quantidade, l.currentRow(), "13000"));
        // A sale price outside the order's is refused.
        EXPECT_THROW(l.Post(), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text, "Valor Unitário de Venda digitado não pertence ao produto desta Ordem de Venda.");
        EXPECT_EQ(l.State(), db::DataSetState::Edit);
        // The order's price chosen from its cell's list is posted at once.
        vcl::LevelColumn* preco = coluna(d, "lvContainerProduto", "DTVContainerProdutoVALOR");
        // Cancelling also throws away the 13000 typed above, which is why the quantity is entered
        // again after the price has been put right.
        l.Cancel();
        d->grdInvoice->SetFocusedColumn(preco);
        // The text is taken from the item's own formatted value, so it matches the entry of the
        // price list as it is displayed.
        ASSERT_TRUE(d->grdInvoice->EditCell(preco, l.currentRow(), d->Q_LocalizaItem.FieldByName("VALOR").DisplayText()));
        EXPECT_EQ(l.State(), db::DataSetState::Browse);
        EXPECT_DOUBLE_EQ(valor("SELECT VALOR FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 901").toDouble(), 7.85);
        d->grdInvoice->SetFocusedColumn(quantidade);
        ASSERT_TRUE(d->grdInvoice->EditCell(quantidade, l.currentRow(), "13000"));
        l.Post();
        EXPECT_EQ(valor("SELECT QUANTIDADE FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 901").toInt(), 13000);
        d->ReabreContainers(901, 901);
        ASSERT_TRUE(l.Locate("ID_CONTAINER_PRODUTO", rtl::Variant(901)));
        EXPECT_EQ(d->grdInvoice->CellText(coluna(d, "lvContainerProduto", "DTVContainerProdutoQUANTIDADE"), l.currentRow()),
                  l.FieldByName("QUANTIDADE").DisplayText());
        EXPECT_DOUBLE_EQ(l.FieldByName("QUANTIDADE").AsFloat(), 13000);

        // Sequence 2 belongs to company 2 in this container.
        l.Edit();
        l.FieldByName("SEQUENCIA_EMBARQUE").setValue(2);
        EXPECT_THROW(l.Post(), rtl::EAbort);
        EXPECT_TRUE(seams.dialogs->last().text.startsWith(u"A sequência 2 já foi informada para a empresa 2 - "_s));
        EXPECT_EQ(seams.dialogs->last().caption, ".:: Advertência ::.");
        EXPECT_EQ(l.State(), db::DataSetState::Edit);
        EXPECT_EQ(valor("SELECT SEQUENCIA_EMBARQUE FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 901").toInt(), 1);
        l.Cancel();

        // An unknown company typed into its cell is refused at once.
        vcl::LevelColumn* empresa = coluna(d, "lvContainerProduto", "DTVContainerProdutoCODIGO_EMPRESA");
        d->grdInvoice->SetFocusedColumn(empresa);
        EXPECT_THROW(d->grdInvoice->EditCell(empresa, l.currentRow(), "999"), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text, "Empresa informada não foi localizada!\rInforme uma empresa válida.");
        // A refusal in the cell takes the line out of edit, unlike a refused post, which leaves it
        // in edit with the typed values.
        EXPECT_EQ(l.State(), db::DataSetState::Browse);

        // A product typed in: its description, id and the order item's prices.
        executa("UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET TIPO_UNIDADE = 'U', VALOR_UNITARIO = 6.5, VALOR_UNITARIO_FOB = 6.1, "
                "VALOR_FRETE = 0.4 WHERE ID_ORDEM_VENDA_ITEM = 902");
        vcl::LevelColumn* produto = coluna(d, "lvContainerProduto", "DTVContainerProdutoCODIGO_PRODUTO");
        d->grdInvoice->SetFocusedColumn(produto);
        ASSERT_TRUE(d->grdInvoice->EditCell(produto, l.currentRow(), "2002"));
        EXPECT_EQ(l.FieldByName("SEQUENCIAL_PRODUTO").AsInteger(), 2002);
        EXPECT_EQ(l.FieldByName("DESCRICAO_PRODUTO").AsString(), "FROZEN BONELESS BEEF - TOPSIDE");
        EXPECT_EQ(l.FieldByName("DESCRICAO_TIPO_UNIDADE").AsString(), "Unidade");
        EXPECT_DOUBLE_EQ(l.FieldByName("VALOR").AsFloat(), 6.5);
        EXPECT_DOUBLE_EQ(l.FieldByName("VALOR_FRETE").AsFloat(), 0.4);
        l.Cancel();

        // A line with shipping criteria is not deleted; one without is deleted and written at once.
        executa("INSERT INTO ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER (ID_CRITERIO_EXP_CONTAINER, ID_CONTAINER_PRODUTO, "
                "ID_CONTAINER, CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (77001, 901, 901, 1, 2001, 10)");
        // The criterion was inserted past the dataset, so the check made before the deletion has
        // to ask the database and not the line in memory.
        EXPECT_THROW(l.Delete(), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text,
                  "Existe \"critério de expedição\" lançado para esse Item!\rRemova os critérios para poder excluir o Item.");
        ASSERT_TRUE(l.Locate("ID_CONTAINER_PRODUTO", rtl::Variant(77001)));
        l.Delete();
        EXPECT_FALSE(l.UpdatesPending());
        // One of the two lines is left. A 2 would mean that the deletion had not been written, and
        // a 0 that the refused line had gone as well.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO IN (901, 77001)").toInt(), 1);
    });
}

// The export parameters shape the containers' columns: formats and masks with
// rows, the freight on the container or on its lines by the FOB base.
TEST_F(ContainersJanelasTest, ParametersShapeTheContainerColumns)
{
    for (int fob : {0, 1}) {
        SCOPED_TRACE(fob);
        // Changed before the window is opened, once for each value of the FOB setting, so each
        // round builds its columns from the new parameters.
        executa("UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_VALOR_BASE_FOB = :f, MASCARA_NUMERO_CONTAINER = 'AAAA9999999', "
                "MASCARA_NUMERO_RE = ' 99/9999999-999 '",
                {{"f", fob}});
        naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
            EXPECT_EQ(d->Q_Container.FieldByName("VALOR_FRETE").DisplayFormat(), ",0.000");
            EXPECT_EQ(d->Q_Container.FieldByName("VALOR_TAXA_CAMBIO").DisplayFormat(), ",0.0000");
            EXPECT_EQ(d->MascarasContainer.at(u"NUMERO_CONTAINER"_s), "AAAA9999999");
            // The parameter ' 99/9999999-999 ' loses its leading space, keeps the trailing one and
            // gains ";0", which in a VCL edit mask means that the literals are not stored with the
            // text. The container number's mask is passed on unchanged.
            EXPECT_EQ(d->MascarasContainer.at(u"NUMERO_RE"_s), "99/9999999-999 ;0");
            EXPECT_EQ(coluna(d, "lvContainer", "DTVContainerVALOR_FRETE")->Visible(), fob == 0);
            EXPECT_EQ(coluna(d, "lvContainerProduto", "DTVContainerProdutoVALOR_UNITARIO_FOB")->Visible(), fob == 1);
            EXPECT_EQ(coluna(d, "lvContainerProduto", "DTVContainerProdutoVALOR_TOTAL_FOB")->Visible(), fob == 1);
            EXPECT_EQ(coluna(d, "lvContainerProduto", "DTVContainerProdutoVALOR_FRETE")->Visible(), fob == 1);
            EXPECT_TRUE(coluna(d, "lvContainerProduto", "DTVContainerProdutoVALOR")->Visible());
        });
    }
}

// The container's lookups: the warehouse with its name, the remittance invoices
// of the order to that warehouse (the invoice's key comes back, its number is
// shown), the carrier with its name; an inactive carrier is refused.
TEST_F(ContainersJanelasTest, WarehouseRemittanceAndCarrierLookups)
{
    // The search window has to exist before the first lookup, because the handlers below reach its
    // controls through this global pointer.
    fw::CriaSingleton(fw::F_PesquisaGlobal5);
    // A 'T' container without lines, so that its warehouse, remittance and carrier cells can all
    // be filled through the lookups.
    executa("INSERT INTO ZORPA_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, TIPO_ESTUFAGEM, CAMBIO) VALUES (77001, 901, 'T', 'M')");
    executa("INSERT INTO ZORPA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) "
            "VALUES (7, 'Fretes Parados Ltda', 102)");
    naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
        ASSERT_TRUE(focaContainer(d, 77001));
        // Prepares the answer to the next search window and is therefore called just before each
        // lookup. Without a field name the search runs on the field the window proposes.
        auto escolhe = [&](const QString& texto, const QString& campo = {}) {
            // The text and the field name are captured by copy because the handler runs after this
            // lambda has returned, when references to its parameters would no longer be valid.
            seams.modal->on(u"F_PesquisaGlobal5"_s, [&, texto, campo](vcl::Form&) {
                auto* campos = fw::F_PesquisaGlobal5->ComboBox1;
                if (!campo.isEmpty()) campos->SetItemIndex(campos->findText(campo));
                // The search looks for text contained in the value, which is why "Santos" is
                // enough to find "Armazém Portuário Santos".
                EXPECT_EQ(fw::F_PesquisaGlobal5->ComboBox2->Text(), "Contendo");
                fw::F_PesquisaGlobal5->Word_Search->SetText(texto);
                fw::F_PesquisaGlobal5->B_Localiza->Click();   // a single hit is taken
            });
        };
        db::Query& c = d->Q_Container;
        escolhe(u"Santos"_s);
        d->DTVContainerID_ARMAZEM_EXPORTACAOPropertiesButtonClick();
        // The lookup puts the row into edit by itself. The later choices go into the same edit,
        // and none of them is posted.
        EXPECT_EQ(c.State(), db::DataSetState::Edit);
        EXPECT_EQ(c.FieldByName("ID_ARMAZEM_EXPORTACAO").AsInteger(), 1);
        EXPECT_EQ(c.FieldByName("DESCRICAO_ARMAZEM").AsString(), "Armazém Portuário Santos");
        // The remittance comes after the warehouse because the lookup refuses to run without one
        // and searches for that warehouse's invoices.
        escolhe(u"55001"_s, u"Nota Saída"_s);
        d->DTVContainerNOTA_SAIDAPropertiesButtonClick();
        EXPECT_EQ(c.FieldByName("SEQUENCIAL_NOTA_REMESSA").AsInteger(), 7901);
        EXPECT_EQ(c.FieldByName("NOTA_SAIDA").AsString(), "55001");
        escolhe(u"Rio Claro"_s);
        d->DTVContainerSEQUENCIAL_TRANSPORTADORAPropertiesButtonClick();
        EXPECT_EQ(c.FieldByName("SEQUENCIAL_TRANSPORTADORA").AsInteger(), 1);
        EXPECT_EQ(c.FieldByName("RAZAO_SOCIAL_TRANSPORTADORA").AsString(), "Transportes Rio Claro Ltda");
        // Another warehouse has no remittance of this order.
        c.FieldByName("ID_ARMAZEM_EXPORTACAO").setValue(2);
        EXPECT_EQ(c.FieldByName("DESCRICAO_ARMAZEM").AsString(), "Armazém Itajaí Frio");

        escolhe(u"Parados"_s);
        EXPECT_THROW(d->DTVContainerSEQUENCIAL_TRANSPORTADORAPropertiesButtonClick(), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text,
                  "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ");
        EXPECT_EQ(c.State(), db::DataSetState::Browse);
        // The refused carrier cancels the whole edit and not just its own field. The warehouse
        // chosen earlier had not been posted, so the row falls back to the empty value it was
        // inserted with.
        EXPECT_TRUE(c.FieldByName("ID_ARMAZEM_EXPORTACAO").IsNull());
    });
}
