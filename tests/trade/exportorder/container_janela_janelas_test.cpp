// The container window on the demo database, headless, opened from the
// invoices tab of order 901: a new container saved when something is added
// to it, the product buttons by release and invoice numbers, shipping marks
// and certificates written at once, the indirect export's notes, and leaving
// with a negotiated exchange or an indirect export left incomplete.

#include "FrameFixture.h"

#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainer.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainerProduto.h"
#include "trade/exportorder/regras/ContainerJanela.h"
#include "framework/C_PesquisaGlobal5.h"

#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace ov;

namespace {

// Drives the real forms through scripted handlers: a test changes the demo rows with SQL, opens
// the window through naAbaInvoices or naJanela, and hands over a lambda that clicks and checks
// while the window is modal. Control therefore runs inside out, since the click that opens a
// window returns after the handler registered for it has run, so handlers and dialog answers must
// be set before that click. The seams object is shared by the fixture and the lambdas and holds
// those handlers, the queued answers and the last dialog shown. Results are read twice, from the
// form's datasets and by SQL, to tell a value on screen from one already written.
class ContainerJanelaJanelasTest : public FrameTest {
protected:
    // The settings path is redirected before the base SetUp, because QSettings::setPath has no
    // effect on QSettings objects that already exist. Anything the base creates later then reads
    // and writes the temporary folder instead of the developer's own preferences.
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias.path());
        FrameTest::SetUp();
        sincroniza();
        // An error reaching the error window fails the test with its text.
        seams.modal->on(u"F_Erro"_s, [](vcl::Form& f) {
            // ADD_FAILURE is not fatal, so the handler goes on to close the form and the test
            // continues to its end with the failure recorded.
            ADD_FAILURE() << dynamic_cast<fw::TF_Erro&>(f).sMensagemTecnica.toStdString();
            f.Close();
        });
    }

    // Opens order 901 on its invoices tab and runs `passo` with the window.
    void naAbaInvoices(const std::function<void(TF_OrdemVendaExportacaoDetalhe*)>& passo)
    {
        // The list form is held by a raw pointer and released by Free at the end of this method.
        // The handler below uses it by reference, so the detail window has to be closed before
        // that point.
        auto* l = vcl::createForm<TF_OrdemVendaExportacao>(fw::Aplicacao());
        l->Show();
        // Registered before B_Altera is clicked, because that click opens the detail window and
        // runs this handler inside it.
        seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
            auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
            d->PageControl1->SetActivePage(d->TabInvoices);
            // The change handler is called by hand after the page is set, so the tab's own
            // preparation runs whether or not the setter raises the event.
            d->PageControl1Change(d);
            passo(d);
            // Runs after the step even when one of its ASSERT macros fails: such a macro returns
            // from the step's lambda, not from this handler, so the window is still left.
            d->B_Sair->Click();
        });
        // B_Altera works on the current record, so the order has to be located first.
        l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(901));
        l->B_Altera->Click();
        l->Free();
    }

    // The container window on container `id` ("Altera Item" on its row), running `passo`, then "Sair".
    void naJanela(int id, const std::function<void(TF_OrdemVendaExportacaoDetalheContainer*)>& passo)
    {
        // Two handlers are nested here: the outer one runs on the invoices tab, the inner one in
        // the container window that b_modifica opens. A failed ASSERT in the outer one skips the
        // rest of it, and naAbaInvoices then leaves the tab as usual.
        naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
            ASSERT_TRUE(d->Q_Container.Locate("ID_CONTAINER", rtl::Variant(id)));
            // Locating the dataset row is not enough, as the tab's buttons act on the grid's
            // focused level. With the focus on lvContainer, b_modifica opens the container window
            // and not that of another level.
            ASSERT_TRUE(d->grdInvoice->FocusRecord(d->grdInvoice->LevelByName("lvContainer"), d->Q_Container.currentRow()));
            auto* c = d->F_OrdemVendaExportacaoDetalheContainer;
            seams.modal->on(u"F_OrdemVendaExportacaoDetalheContainer"_s, [&](vcl::Form&) {
                passo(c);
                // A step may close the window itself, as the exit tests do. Clicking "Sair" again
                // would then act on a window that has already ended, and would queue an answer
                // that no question uses up.
                if (!c->ModalEnded()) {
                    seams.dialogs->answer(vcl::mrNo);   // discard what is left, if asked
                    c->B_Sair->Click();
                }
            });
            d->b_modifica->Click();
            // Without this check a window that did not open would pass unnoticed, because the
            // expectations inside the step would simply not run.
            EXPECT_TRUE(seams.modal->shown().contains(u"F_OrdemVendaExportacaoDetalheContainer"_s));
        });
    }

    // Reads one number from the first value of a query. It is used for counts and also for single
    // cells, such as the quantity 12000 in the last test.
    int conta(const QString& sql) { return valor(sql).toInt(); }

    // QTemporaryDir deletes its folder when destroyed. GoogleTest builds a new fixture for each
    // test, so preferences saved in one test do not reach the next.
    QTemporaryDir preferencias;
};

}  // namespace

// Container 901 starts with one shipping mark and one sanitary certificate, so the expected counts
// go from 1 to 2 for both, and back to 1 for the marks after the deletion.
TEST_F(ContainerJanelaJanelasTest, ShippingMarksAndCertificatesAreWrittenAtOnce)
{
    naJanela(901, [&](TF_OrdemVendaExportacaoDetalheContainer* c) {
        EXPECT_EQ(c->Q_ShipingMarks.RecordCount(), 1);
        EXPECT_EQ(c->Q_ContainerCertificado.FieldByName("DESCRICAO_TIPO").AsString(), "Sanitário");

        // An empty mark is refused; a filled one is in the database at once.
        c->btnAddShiping->Click();
        // The refused Post raises EAbort and leaves the new row in insert state. That is why the
        // next lines can fill in the mark and post the same row without adding another.
        EXPECT_THROW(c->Q_ShipingMarks.Post(), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text, "Informe o Shiping! ");
        c->Q_ShipingMarks.FieldByName("SHIPING_MARK").setValue(u"SMT / LOT 02"_s);
        c->Q_ShipingMarks.Post();
        EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER_SHIPING WHERE ID_CONTAINER = 901"_s), 2);

        // Deleting asks; No keeps it.
        seams.dialogs->answer(vcl::mrNo);
        // The menu item and the button lead to the same question. The No is tried through the
        // first and the Yes through the second, so both ways in are covered.
        c->ExcluiShiping1->Click();
        EXPECT_EQ(seams.dialogs->last().text, "Deseja excluir registro?");
        EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER_SHIPING WHERE ID_CONTAINER = 901"_s), 2);
        seams.dialogs->answer(vcl::mrYes);
        c->btnExcluirShiping->Click();
        EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER_SHIPING WHERE ID_CONTAINER = 901"_s), 1);

        // A certificate starts as sanitary.
        c->btnAddContainerCertificado->Click();
        // Type and description are checked before Post, which shows that the default is set when
        // the row is added and that the description already follows the type.
        EXPECT_EQ(c->Q_ContainerCertificado.FieldByName("TIPO").AsString(), "SA");
        EXPECT_EQ(c->Q_ContainerCertificado.FieldByName("DESCRICAO_TIPO").AsString(), "Sanitário");
        c->Q_ContainerCertificado.FieldByName("NUMERO").setValue(u"2026/000452"_s);
        c->Q_ContainerCertificado.Post();
        EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER_CERTIFICADO WHERE ID_CONTAINER = 901 AND TIPO = 'SA'"_s), 2);
    });
}

// The inserted line leaves out ID_CONTAINER_PRODUTO, and opening the window is what fills it in.
// Container 902 has one line of its own, so two are expected.
TEST_F(ContainerJanelaJanelasTest, LinesWithoutKeyGetKeysWhenShown)
{
    executa(u"INSERT INTO ZORPA_VEN.CONTAINER_PRODUTO (ID_CONTAINER, CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR,"
            " SEQUENCIA_EMBARQUE, LOCAL_EXPEDICAO) VALUES (902, 1, 2002, 100, 6.4, 1, 'L')"_s);
    naJanela(902, [&](TF_OrdemVendaExportacaoDetalheContainer* c) {
        EXPECT_EQ(c->Q_ContainerProduto.RecordCount(), 2);
        EXPECT_EQ(c->Q_ContainerProduto.FieldByName("TOTAL_SEM_ID").AsInteger(), 0);
        // Counts over the whole table, not just container 902, so a line left without a key in
        // another container would fail here too.
        EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO IS NULL"_s), 0);
    });
}

// The buttons are worked out from the container's row as the window opens, so each case changes
// the row by SQL and opens the window again.
TEST_F(ContainerJanelaJanelasTest, ProductButtonsByReleaseAndInvoiceNumbers)
{
    naJanela(901, [&](TF_OrdemVendaExportacaoDetalheContainer* c) {
        EXPECT_TRUE(c->b_adiciona->Enabled());
        EXPECT_TRUE(c->b_altera->Enabled());
        EXPECT_TRUE(c->b_exclui->Enabled());
    });
    // With a remittance invoice number lines can be changed, not added or deleted.
    executa(u"UPDATE ZORPA_VEN.CONTAINER SET SEQUENCIAL_NOTA_REMESSA = 7901 WHERE ID_CONTAINER = 901"_s);
    naJanela(901, [&](TF_OrdemVendaExportacaoDetalheContainer* c) {
        EXPECT_FALSE(c->b_adiciona->Enabled());
        EXPECT_TRUE(c->b_altera->Enabled());
        EXPECT_FALSE(c->b_exclui->Enabled());
    });
    // A released container: none of the three.
    executa(u"UPDATE ZORPA_VEN.CONTAINER SET SEQUENCIAL_NOTA_REMESSA = NULL, SEQUENCIAL_PEDIDO = 55 WHERE ID_CONTAINER = 901"_s);
    // The statement above also sets the remittance number back to NULL. The disabled b_altera can
    // then come from SEQUENCIAL_PEDIDO alone, not from the two numbers together.
    naJanela(901, [&](TF_OrdemVendaExportacaoDetalheContainer* c) {
        EXPECT_FALSE(c->b_adiciona->Enabled());
        EXPECT_FALSE(c->b_altera->Enabled());
        EXPECT_FALSE(c->b_exclui->Enabled());
    });
}

TEST_F(ContainerJanelaJanelasTest, SairWithANegotiatedExchangeWithoutRateKeepsTheWindow)
{
    executa(u"UPDATE ZORPA_VEN.CONTAINER SET CAMBIO = 'N', DATA_TAXA_CAMBIO = NULL, VALOR_TAXA_CAMBIO = 0"
            " WHERE ID_CONTAINER = 901"_s);
    naJanela(901, [&](TF_OrdemVendaExportacaoDetalheContainer* c) {
        // The refusal comes from the values just written by SQL, as nothing has been edited in the
        // window yet.
        c->B_Sair->Click();
        EXPECT_EQ(seams.dialogs->last().text,
                  "Atenção!  Para câmbio negociado é obrigatório informar a data e o valor do câmbio! Por favor, verifique!");
        EXPECT_FALSE(c->ModalEnded());
        EXPECT_TRUE(c->DBEdit15->Enabled());   // negotiated and not released: the rate is typed here
        // Both values are set on the open record and the test does not post them. They are enough
        // for the exit check to let the window go, while the No queued below turns down the save.
        c->Container().FieldByName("DATA_TAXA_CAMBIO").setValue(rtl::Variant(46000.0));
        c->Container().FieldByName("VALOR_TAXA_CAMBIO").setValue(5.2);
        seams.dialogs->answer(vcl::mrNo);
        c->B_Sair->Click();
        EXPECT_TRUE(c->ModalEnded());
    });
}

TEST_F(ContainerJanelaJanelasTest, ClosingAnIndirectExportWithoutNotesIsRefused)
{
    executa(u"UPDATE ZORPA_VEN.CONTAINER SET EXPORTACAO_INDIRETA = 1, CODIGO_FORNECEDOR_IND = 780 WHERE ID_CONTAINER = 901"_s);
    naJanela(901, [&](TF_OrdemVendaExportacaoDetalheContainer* c) {
        EXPECT_TRUE(c->B_IncluiNota->Enabled());
        // The supplier can be changed while the container has no entry note. The same button is
        // checked again after the note is added, when it must be disabled.
        EXPECT_TRUE(c->b_Fornecedor->Enabled());   // no note yet
        c->B_Sair->Click();
        EXPECT_EQ(seams.dialogs->last().text,
                  "Este Container está marcado como Exportação Indireta e não foi informado nenhuma Nota de Entrada! Por "
                  "favor, verifique!");
        EXPECT_FALSE(c->ModalEnded());

        // A note chosen in the lookup is written at once; then the window closes.
        fw::CriaSingleton(fw::F_PesquisaGlobal5);
        // The handler is queued without a form name and takes the next modal form, the lookup
        // opened by B_IncluiNota. It must be queued before that click. If note 7802 is not listed,
        // the ASSERT returns before mrOk is set and the count below fails as well.
        seams.modal->push([&](vcl::Form& f) {
            auto& p = dynamic_cast<fw::TF_PesquisaGlobal5&>(f);
            ASSERT_TRUE(p.Query.Locate("Chave", rtl::Variant(7802)));
            p.SetModalResult(vcl::mrOk);
        });
        c->B_IncluiNota->Click();
        // Read by SQL before any "Grava", so the row can only have been written by the choice
        // itself.
        EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER_EXPORT_INDIRETA WHERE ID_CONTAINER = 901"_s), 1);
        EXPECT_FALSE(c->b_Fornecedor->Enabled());   // the supplier is fixed once a note hangs on it
        c->B_Sair->Click();
        EXPECT_TRUE(c->ModalEnded());
    });
}

// The same box is clicked twice, first answered No and then Yes, starting from two notes on
// container 901.
TEST_F(ContainerJanelaJanelasTest, UntickingTheIndirectExportAsksAndDeletesTheNotesOnYes)
{
    executa(u"UPDATE ZORPA_VEN.CONTAINER SET EXPORTACAO_INDIRETA = 1, CODIGO_FORNECEDOR_IND = 780 WHERE ID_CONTAINER = 901"_s);
    executa(u"INSERT INTO ZORPA_VEN.CONTAINER_EXPORT_INDIRETA (ID_CONTAINER_EXPORT_INDIRETA, ID_CONTAINER, SEQUENCIAL_NOTA_ENTRADA)"
            " VALUES (91, 901, 7801)"_s);
    executa(u"INSERT INTO ZORPA_VEN.CONTAINER_EXPORT_INDIRETA (ID_CONTAINER_EXPORT_INDIRETA, ID_CONTAINER, SEQUENCIAL_NOTA_ENTRADA)"
            " VALUES (92, 901, 7802)"_s);
    naJanela(901, [&](TF_OrdemVendaExportacaoDetalheContainer* c) {
        c->PageControl1->SetActivePage(c->tsExportacaoIndireta);
        EXPECT_EQ(c->Q_ExportIndireta.RecordCount(), 2);
        seams.dialogs->answer(vcl::mrNo);
        c->DBCB_ExportacaoIndireta->click();
        EXPECT_EQ(seams.dialogs->last().text, kConfirmaExcluirNotas);
        // The click has already unticked the box when the question appears, so No has to tick it
        // again as well as keep both notes.
        EXPECT_TRUE(c->DBCB_ExportacaoIndireta->Checked());
        EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER_EXPORT_INDIRETA WHERE ID_CONTAINER = 901"_s), 2);

        seams.dialogs->answer(vcl::mrYes);
        c->DBCB_ExportacaoIndireta->click();
        EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER_EXPORT_INDIRETA WHERE ID_CONTAINER = 901"_s), 0);
        // Here conta reads the flag itself, not a count. The flag and the supplier code are
        // already cleared in the database although "Grava" has not been clicked.
        EXPECT_EQ(conta(u"SELECT EXPORTACAO_INDIRETA FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 901"_s), 0);
        EXPECT_TRUE(valor(u"SELECT CODIGO_FORNECEDOR_IND FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 901"_s).isNull());
        EXPECT_TRUE(c->Q_ExportIndireta.IsEmpty());
        EXPECT_FALSE(c->B_IncluiNota->Enabled());
        // Without notes it closes.
        c->B_Sair->Click();
        EXPECT_TRUE(c->ModalEnded());
    });
}

// "Inclui Item" on the container level: a new container, 'L' and 'M', saved
// when its first line is added.
TEST_F(ContainerJanelaJanelasTest, NewContainerFromTheTabIsSavedWithItsFirstLine)
{
    // The two prices differ on purpose of the final total: 500 at 7.85 gives 3925, while the FOB
    // price of 7.1 would give 3550, so the total shows which one the line took.
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET TIPO_UNIDADE = 'P', VALOR_UNITARIO = 7.85, VALOR_UNITARIO_FOB = 7.1"
            " WHERE ID_ORDEM_VENDA_ITEM = 901"_s);
    const int antes = conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER"_s);
    naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
        // Row 0 serves to put the focus on the container level, so that b_adiciona adds a
        // container and not a record of another level.
        ASSERT_TRUE(d->grdInvoice->FocusRecord(d->grdInvoice->LevelByName("lvContainer"), 0));
        auto* c = d->F_OrdemVendaExportacaoDetalheContainer;
        auto* f = c->F_OrdemVendaExportacaoDetalheContainerProduto;
        // Declared outside both handlers because the container handler stores the new key here and
        // the line handler compares its own container key with it.
        rtl::Variant novo;
        seams.modal->on(u"F_OrdemVendaExportacaoDetalheContainer"_s, [&](vcl::Form&) {
            db::DataSet& k = c->Container();
            EXPECT_EQ(k.State(), db::DataSetState::Insert);
            EXPECT_EQ(k.FieldByName("TIPO_ESTUFAGEM").AsString(), "L");
            EXPECT_EQ(k.FieldByName("CAMBIO").AsString(), "M");
            EXPECT_EQ(c->cxDBRadioGroup1->ItemIndex(), 0);
            EXPECT_FALSE(c->DBEdit2->Enabled());   // "Local": no warehouse
            k.FieldByName("NUMERO_CONTAINER").setValue(u"TGHU7777770"_s);
            novo = k.FieldByName("ID_CONTAINER").Value();
            // Registered from inside the container window's handler, before b_adiciona is clicked.
            // The line window opens within that click, so its checks see the container just after
            // it was saved.
            seams.modal->on(u"F_OrdemVendaExportacaoDetalheContainerProduto"_s, [&](vcl::Form&) {
                // The container was saved first and stays in edit.
                EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER"_s), antes + 1);
                EXPECT_EQ(k.State(), db::DataSetState::Edit);
                db::Query& l = c->Q_ContainerProduto;
                EXPECT_EQ(l.State(), db::DataSetState::Insert);
                EXPECT_EQ(l.FieldByName("ID_CONTAINER").Value().toDouble(), novo.toDouble());
                EXPECT_EQ(l.FieldByName("CODIGO_EMPRESA").AsInteger(), 1);   // the invoice's billing company
                EXPECT_EQ(l.FieldByName("SEQUENCIA_EMBARQUE").AsInteger(), 1);   // the empty container's first
                EXPECT_EQ(l.FieldByName("LOCAL_EXPEDICAO").AsString(), "L");
                l.FieldByName("CODIGO_PRODUTO").setValue(u"2001"_s);
                // Setting a field in code does not move the focus, so the exit handlers are called
                // by hand. The first takes in the product code, the second recalculates the totals
                // after the quantity is set.
                f->edtProdutoExit(f->edtProduto);
                l.FieldByName("QUANTIDADE").setValue(500);
                f->edtTotaisExit(f->edtQuantidade);
                f->B_Grava->Click();
            });
            c->b_adiciona->Click();
            EXPECT_EQ(c->Q_ContainerProduto.RecordCount(), 1);
            // 500 × 7.85 = 3925, the quantity typed times the item price set at the start.
            EXPECT_DOUBLE_EQ(c->Q_ContainerProduto.FieldByName("VALOR_TOTAL").AsFloat(), 500 * 7.85);
            c->B_Grava->Click();
        });
        d->b_adiciona->Click();
    });
    EXPECT_EQ(valor(u"SELECT NUMERO_CONTAINER FROM ZORPA_VEN.CONTAINER WHERE NUMERO_CONTAINER = 'TGHU7777770'"_s).toString(),
              "TGHU7777770");
    // The join through the container number proves that the line was stored under the new
    // container, whose key the test does not know beforehand.
    EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER_PRODUTO P, ZORPA_VEN.CONTAINER C"
                    " WHERE P.ID_CONTAINER = C.ID_CONTAINER AND C.NUMERO_CONTAINER = 'TGHU7777770'"_s),
              1);
}

// A line's checks show their boxes from the window, and a line with criteria is not deleted.
TEST_F(ContainerJanelaJanelasTest, LineChecksAndDeletionFromTheWindow)
{
    // The numbers overlap: 902 is here the key of a product line, and that line belongs to
    // container 901, not to container 902.
    executa(u"INSERT INTO ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER (ID_CRITERIO_EXP_CONTAINER, ID_CONTAINER_PRODUTO, ID_CONTAINER,"
            " CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (7702, 902, 901, 1, 2002, 5)"_s);
    naJanela(901, [&](TF_OrdemVendaExportacaoDetalheContainer* c) {
        db::Query& l = c->Q_ContainerProduto;
        ASSERT_TRUE(l.Locate("ID_CONTAINER_PRODUTO", rtl::Variant(902)));
        seams.dialogs->answer(vcl::mrYes);
        c->b_exclui->Click();
        // Yes is queued, yet the last box shown is the warning and the line stays. The lower-case
        // caption also tells this box from the ".:: Advertência ::." of the company check below.
        EXPECT_EQ(seams.dialogs->last().caption, ".:: advertência ::.");
        EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 902"_s), 1);

        ASSERT_TRUE(l.Locate("ID_CONTAINER_PRODUTO", rtl::Variant(901)));
        l.Edit();
        l.FieldByName("CODIGO_EMPRESA").setValue(999);
        // After the refusal the row is still being edited with company 999, so Cancel is needed to
        // restore it before the next edit.
        EXPECT_THROW(l.Post(), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text, "Informe uma empresa válida !");
        EXPECT_EQ(seams.dialogs->last().caption, ".:: Advertência ::.");
        l.Cancel();

        // The gross weight typed in the grid is written when the line is posted.
        l.Edit();
        l.FieldByName("PESO_BRUTO_EXPEDIDO").setValue(13100.5);
        l.Post();
        EXPECT_DOUBLE_EQ(valor(u"SELECT PESO_BRUTO_EXPEDIDO FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 901"_s)
                             .toDouble(),
                         13100.5);

        seams.dialogs->answer(vcl::mrYes);
        c->b_exclui->Click();
        EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 901"_s), 0);
    });
}

// The column name is passed as text. A known column answers with a plain false for 1.23, whereas
// an unknown one raises, so a mistyped name cannot pass for a failed comparison.
TEST_F(ContainerJanelaJanelasTest, ProductLineCheckRefusesColumnsItDoesNotKnow)
{
    naJanela(901, [&](TF_OrdemVendaExportacaoDetalheContainer* c) {
        auto* f = c->F_OrdemVendaExportacaoDetalheContainerProduto;
        EXPECT_FALSE(f->verificaValorCampoOVItem(u"1001"_s, u"valor_unitario"_s, 1.23, 901));
        EXPECT_THROW(f->verificaValorCampoOVItem(u"1001"_s, u"quantidade"_s, 1, 901), rtl::Exception);
    });
}

// Under the integration without leave to edit containers the window opens
// locked: toolbar, header, product buttons and the other tabs; the line
// window's customer description and its "Grava" too.
TEST_F(ContainerJanelaJanelasTest, IntegrationLockOfTheContainerWindow)
{
    executa(u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_INTEGRACAO_KNRA = 1, KNRA_PERMITE_EDITAR_CONTAINER = 0"
            " WHERE CODIGO_EMPRESA = 1"_s);
    naJanela(901, [&](TF_OrdemVendaExportacaoDetalheContainer* c) {
        EXPECT_FALSE(c->B_Grava->Enabled());
        EXPECT_FALSE(c->B_Novo->Enabled());
        EXPECT_FALSE(c->pnlCabecalho->isEnabled());
        EXPECT_FALSE(c->b_adiciona->Enabled());
        EXPECT_FALSE(c->b_exclui->Enabled());
        // The change button stays enabled under the lock, because it is the way into the line
        // window, where the lock is checked next.
        EXPECT_TRUE(c->b_altera->Enabled());
        EXPECT_FALSE(c->tsShipingMarks->isEnabled());
        auto* f = c->F_OrdemVendaExportacaoDetalheContainerProduto;
        // The starting values are the opposite of what is expected, so the checks after the click
        // fail if the line window does not open and its handler does not run.
        bool descricao = true, grava = true;
        double knra = 0;
        seams.modal->on(u"F_OrdemVendaExportacaoDetalheContainerProduto"_s, [&](vcl::Form&) {
            descricao = f->edtDescricaoCliente->isEnabled();
            grava = f->B_Grava->isEnabled();
            knra = f->Parametro_KNRA;
            f->B_Sair->Click();
        });
        c->b_altera->Click();
        EXPECT_FALSE(descricao);
        EXPECT_FALSE(grava);
        EXPECT_EQ(knra, 1);
    });
    // Allowed: everything open again.
    executa(u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET KNRA_PERMITE_EDITAR_CONTAINER = 1 WHERE CODIGO_EMPRESA = 1"_s);
    // The integration is still on and only the permission has changed, which shows that the lock
    // needs both settings.
    naJanela(901, [&](TF_OrdemVendaExportacaoDetalheContainer* c) {
        EXPECT_TRUE(c->B_Grava->Enabled());
        EXPECT_TRUE(c->pnlCabecalho->isEnabled());
        EXPECT_TRUE(c->b_adiciona->Enabled());
    });
}

// "Exclui Item" on the container level: one question for the selected containers, all deleted together.
TEST_F(ContainerJanelaJanelasTest, TabDeletesTheSelectedContainersAtOnce)
{
    naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
        vcl::GridLevel* cont = d->grdInvoice->LevelByName("lvContainer");
        ASSERT_TRUE(d->Q_Container.Locate("ID_CONTAINER", rtl::Variant(901)));
        // The row numbers are read first because SelectRow works by row, while Locate moves the
        // cursor. Both are kept in variables before the selection is built.
        const int r901 = d->Q_Container.currentRow();
        ASSERT_TRUE(d->Q_Container.Locate("ID_CONTAINER", rtl::Variant(902)));
        const int r902 = d->Q_Container.currentRow();
        ASSERT_TRUE(d->grdInvoice->FocusRecord(cont, r901));
        // The last argument tells whether the row joins the present selection: false starts again
        // with this row, true adds to it.
        d->grdInvoice->SelectRow(cont, r901, false);
        d->grdInvoice->SelectRow(cont, r902, true);
        const int antes = seams.dialogs->count();
        seams.dialogs->answer(vcl::mrNo);
        d->b_exclui->Click();
        EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER IN (901, 902)"_s), 2);
        // Focus and selection are built again for the second attempt, so it does not depend on
        // what the refused deletion left selected.
        ASSERT_TRUE(d->grdInvoice->FocusRecord(cont, r901));
        d->grdInvoice->SelectRow(cont, r901, false);
        d->grdInvoice->SelectRow(cont, r902, true);
        seams.dialogs->answer(vcl::mrYes);
        d->b_exclui->Click();
        // Two clicks give two questions. Asking once per container would already give two for the
        // confirmed deletion alone, on top of the one answered No.
        EXPECT_EQ(seams.dialogs->count(), antes + 2);   // one question each time
        EXPECT_EQ(seams.dialogs->last().text, "Deseja excluir registro?");
        EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER IN (901, 902)"_s), 0);
        // The tab's own dataset must have dropped the container too, not just the table.
        EXPECT_FALSE(d->Q_Container.Locate("ID_CONTAINER", rtl::Variant(901)));
    });
}

// The stuffing type's controls as the window opens, and leaving an unchanged container asks nothing.
TEST_F(ContainerJanelaJanelasTest, StuffingTypeControlsAndAQuietExit)
{
    // The radio index follows the stuffing type: 0 for 'L', as the new container shows, and 2 for
    // 'A'. With 'A' the warehouse controls and the LOCAL_EXPEDICAO column appear, and the plain
    // QUANTIDADE column is hidden.
    naJanela(902, [&](TF_OrdemVendaExportacaoDetalheContainer* c) {   // 'A': both
        vcl::DBGrid* g = c->DBTVContainerProdutoDetalhe;
        EXPECT_EQ(c->cxDBRadioGroup1->ItemIndex(), 2);
        EXPECT_TRUE(c->DBEdit2->Enabled());
        EXPECT_TRUE(c->SpeedButton3->Enabled());
        EXPECT_TRUE(g->ColumnByFieldName("LOCAL_EXPEDICAO")->Visible());
        EXPECT_FALSE(c->DBTVContainerProdutoDetalheQUANTIDADE->Visible());
        EXPECT_EQ(g->FooterText(g->ColumnByFieldName("VALOR_TOTAL")->Index()), "98.125,00");
        // The count is taken before leaving because earlier boxes would count too; an unchanged
        // total proves that no save question was shown.
        const int antes = seams.dialogs->count();
        c->B_Sair->Click();
        EXPECT_TRUE(c->ModalEnded());
        EXPECT_EQ(seams.dialogs->count(), antes);
    });
    // The opposite case of the one above: the two columns swap their visibility and the warehouse
    // field is disabled.
    naJanela(901, [&](TF_OrdemVendaExportacaoDetalheContainer* c) {   // 'L'
        EXPECT_FALSE(c->DBEdit2->Enabled());
        EXPECT_FALSE(c->DBTVContainerProdutoDetalhe->ColumnByFieldName("LOCAL_EXPEDICAO")->Visible());
        EXPECT_TRUE(c->DBTVContainerProdutoDetalheQUANTIDADE->Visible());
    });
}

// "Exclui Item" on the product level of the tab: a line with criteria stops the deletion of the selection.
TEST_F(ContainerJanelaJanelasTest, TabDeletesSelectedLinesUnlessOneHasCriteria)
{
    // The order row goes in before the container refers to it. With SEQUENCIAL_PEDIDO set, the
    // container window disables its own delete button, but the tab's button still deletes lines,
    // as the end of this test shows.
    executa(u"INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (77901, 1)"_s);
    executa(u"UPDATE ZORPA_VEN.CONTAINER SET SEQUENCIAL_PEDIDO = 77901 WHERE ID_CONTAINER = 901"_s);
    executa(u"INSERT INTO ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER (ID_CRITERIO_EXP_CONTAINER, ID_CONTAINER_PRODUTO, ID_CONTAINER,"
            " CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (7702, 902, 901, 1, 2002, 5)"_s);
    naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
        vcl::GridLevel* prod = d->grdInvoice->LevelByName("lvContainerProduto");
        ASSERT_TRUE(d->Q_ContainerProduto.Locate("ID_CONTAINER_PRODUTO", rtl::Variant(901)));
        const int r901 = d->Q_ContainerProduto.currentRow();
        ASSERT_TRUE(d->Q_ContainerProduto.Locate("ID_CONTAINER_PRODUTO", rtl::Variant(902)));
        const int r902 = d->Q_ContainerProduto.currentRow();
        ASSERT_TRUE(d->grdInvoice->FocusRecord(prod, r901));
        d->grdInvoice->SelectRow(prod, r901, false);
        d->grdInvoice->SelectRow(prod, r902, true);
        seams.dialogs->answer(vcl::mrYes);
        d->b_exclui->Click();
        EXPECT_EQ(seams.dialogs->last().caption, ".:: advertência ::.");
        EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO IN (901, 902)"_s), 2);
        ASSERT_TRUE(d->Q_ContainerProduto.Locate("ID_CONTAINER_PRODUTO", rtl::Variant(901)));
        ASSERT_TRUE(d->grdInvoice->FocusRecord(prod, d->Q_ContainerProduto.currentRow()));
        d->grdInvoice->SelectRow(prod, d->Q_ContainerProduto.currentRow(), false);
        seams.dialogs->answer(vcl::mrYes);
        d->b_exclui->Click();
        EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO IN (901, 902)"_s), 1);
    });
}

// "Novo" of the line window saves the line it shows and starts the next one
// with the container window's defaults.
TEST_F(ContainerJanelaJanelasTest, NextLineFromTheLineWindow)
{
    // Container 901 starts with two lines, and the test changes the first and adds one from inside
    // the same line window, without going back to the container window.
    naJanela(901, [&](TF_OrdemVendaExportacaoDetalheContainer* c) {
        auto* f = c->F_OrdemVendaExportacaoDetalheContainerProduto;
        db::Query& l = c->Q_ContainerProduto;
        ASSERT_TRUE(l.Locate("ID_CONTAINER_PRODUTO", rtl::Variant(901)));
        seams.modal->on(u"F_OrdemVendaExportacaoDetalheContainerProduto"_s, [&](vcl::Form&) {
            ASSERT_TRUE(f->B_Novo->Enabled());
            // No Edit call is needed: opening the window through b_altera has already put the line
            // in edit state.
            l.FieldByName("QUANTIDADE").setValue(12000);
            f->B_Novo->Click();
            // Insert state straight after the click means that the edited line has been posted and
            // a new one begun. The fields checked next come from the container window's defaults,
            // not from the user.
            EXPECT_EQ(l.State(), db::DataSetState::Insert);
            EXPECT_EQ(l.FieldByName("ID_CONTAINER").AsInteger(), 901);
            EXPECT_EQ(l.FieldByName("CODIGO_EMPRESA").AsInteger(), 1);
            EXPECT_EQ(l.FieldByName("SEQUENCIA_EMBARQUE").AsInteger(), 1);
            l.FieldByName("CODIGO_PRODUTO").setValue(u"2002"_s);
            f->edtProdutoExit(f->edtProduto);
            l.FieldByName("QUANTIDADE").setValue(300);
            f->B_Grava->Click();
        });
        c->b_altera->Click();
        // Two lines at the start plus the one begun by "Novo" and saved by "Grava".
        EXPECT_EQ(l.RecordCount(), 3);
    });
    // Proves that "Novo" saved the changed quantity, as the "Grava" click came later and belonged
    // to the new line.
    EXPECT_EQ(conta(u"SELECT QUANTIDADE FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 901"_s), 12000);
    EXPECT_EQ(conta(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 901 AND QUANTIDADE = 300"_s), 1);
}
