// The order window's invoices, invoice window, history, expenses, discounts
// and financial tabs on the host's demo database, headless: new invoices and
// their numbers (a refused save gives its number back), the checks of an
// invoice, the transport captions, the invoice's history, bank dispatches and
// forecasts, discounts and the payment-order captions.

#include "DespesasInvoice.h"
#include "FrameFixture.h"

#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_InvoiceContratoCambio.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheDesconto.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoice.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoiceHistorico.h"
#include "trade/exportorder/U_OrdemVendaLocalizaInvoice.h"
#include "trade/exportorder/regras/InvoiceRegras.h"

#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace ov;

namespace {

// Drives the real windows from code: a test queues what the next window should do, then clicks the
// button that opens it. The queued body runs while the window is showing, so a check written after
// the click sees what the window left in the database. Checks of state that exists just while
// editing belong inside the body.
class InvoiceJanelasTest : public FrameTest {
protected:
    // The settings path is changed before the base set-up, because QSettings::setPath affects just
    // the QSettings objects made after the call. The rows for order 901 go in last, and the tests
    // below count on them together with the demo data: an extra row here can move an expected
    // record count or footer sum.
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias.path());
        FrameTest::SetUp();
        sincroniza();
        executa("UPDATE ZORPA_VEN.ORDEM_VENDA SET CODIGO_COMPRADOR = 100");   // the company obliges a buyer
        for (const char* sql : kDespesasInvoice901) executa(QString::fromUtf8(sql));
        for (const char* sql : kOrdemPagamento901) executa(QString::fromUtf8(sql));
        for (const char* sql : kContainerLiberado901) executa(QString::fromUtf8(sql));
    }

    // Opens order `id` (any situation) in the order window and runs `corpo` in it.
    void comOrdem(int id, const std::function<void(TF_OrdemVendaExportacaoDetalhe&)>& corpo)
    {
        auto* l = vcl::createForm<TF_OrdemVendaExportacao>(fw::Aplicacao());
        l->Show();
        l->RdBtnAmbas->click();
        // This handler is registered under the window's name and before B_Altera is clicked, as
        // that click shows the window and the body runs inside it. Opening the invoices page first
        // gives each body the same starting point.
        seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
            auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
            d->PageControl1->SetActivePage(d->TabInvoices);
            d->PageControl1Change(d);
            corpo(*d);
            // Cancela comes before leaving because a body may end with the order still changed;
            // the test on order 902, for instance, alters the commission type and clears the
            // importer.
            d->Cancela();
            d->B_Sair->Click();
        });
        EXPECT_TRUE(l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(id)));
        l->B_Altera->Click();
        l->Free();
    }

    // The invoice window's driver for the next showing.
    void naJanelaInvoice(const std::function<void(TF_OrdemVendaExportacaoDetalheInvoice&)>& corpo)
    {
        // The body is copied into the handler since it runs after this function has returned;
        // whatever the body itself captures by reference must still be alive then. A pushed
        // handler is not tied to a window name, and the cast is unchecked, so the next window
        // shown after this call has to be the invoice window.
        seams.modal->push([corpo](vcl::Form& f) { corpo(static_cast<TF_OrdemVendaExportacaoDetalheInvoice&>(f)); });
    }

    // Last invoice number handed out for company 1, read from the database and not from a dataset.
    // It stands at 41 before a test saves a new invoice, so the first one becomes 42/SA.
    double contador() { return valor("SELECT ULTIMO_NUMERO_INVOICE FROM ZORPA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = 1").toDouble(); }

    // A member of the fixture, so each test gets its own empty directory, removed when the fixture
    // is destroyed.
    QTemporaryDir preferencias;
};

}  // namespace

// Follows the counter through one refused and two good saves: 41 after the refusal, 42 after the
// mended save, 43 after the next invoice. The number is taken during the save, which is why a
// refusal has to put it back.
TEST_F(InvoiceJanelasTest, NewInvoicesAreNumberedInTheirSaveAndARefusedSaveLeavesNoGap)
{
    executa("UPDATE ZORPA_MAT.FORNECEDOR SET ID_ENTIDADE = 102");   // every forwarder inactive
    // Any forwarder will do as the refused one, since the update above touched the whole table;
    // MIN merely picks one.
    const rtl::Variant despachante = valor("SELECT MIN(CODIGO_FORNECEDOR) FROM ZORPA_MAT.FORNECEDOR");
    comOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe& d) {
        // Nothing in this body runs until b_adiciona is clicked below; that click inserts the
        // invoice and shows the window.
        naJanelaInvoice([&](TF_OrdemVendaExportacaoDetalheInvoice& f) {
            db::DataSet& i = d.Q_Invoice;
            EXPECT_EQ(i.State(), db::DataSetState::Insert);
            EXPECT_TRUE(f.DBEdit3->isReadOnly());
            // A new invoice has no number yet and its box cannot be typed in, so the number can
            // come from nowhere but the save.
            EXPECT_TRUE(i.FieldByName("NUMERO_INVOICE").Value().isNullOrEmpty());
            EXPECT_EQ(i.FieldByName("COMPANHIA_TRANSPORTE").AsString(), "MSC Mediterranean Shipping");   // from invoice 901
            EXPECT_EQ(i.FieldByName("CODIGO_AGENTE").AsInteger(), 70);   // the order header's agent
            EXPECT_EQ(i.FieldByName("RAZAO_SOCIAL").AsString(), "Global Agents Ltd");
            EXPECT_EQ(f.lblValorVenda->Caption(), "Valor (US$)");
            // First save: refused by the forwarder; its number goes back.
            i.FieldByName("CODIGO_DESPACHANTE").setValue(despachante);
            // The handler is called directly so that its EAbort reaches EXPECT_THROW.
            EXPECT_THROW(f.B_GravaClick(&f), rtl::EAbort);
            EXPECT_EQ(seams.dialogs->last().text, kDespachanteInativo);
            // Both halves of the refusal are checked: the counter is back at 41, and the order
            // still has just the invoice it started with.
            EXPECT_EQ(contador(), 41);
            EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.INVOICE WHERE ID_ORDEM_VENDA = 901").toInt(), 1);
            // Second save, mended: the same number.
            i.FieldByName("CODIGO_DESPACHANTE").Clear();
            // The refused save left the insert pending with its values, so emptying the forwarder
            // is enough to save the same record.
            f.B_GravaClick(&f);
        });
        d.b_adiciona->Click();
        EXPECT_EQ(valor("SELECT NUMERO_INVOICE FROM ZORPA_VEN.INVOICE WHERE ID_ORDEM_VENDA = 901 AND ID_INVOICE <> 901").toString(),
                  "42/SA");
        EXPECT_EQ(contador(), 42);
        EXPECT_EQ(d.Q_Invoice.RecordCount(), 2);
        // The second new invoice is saved untouched: the values filled in on insert are enough to
        // pass the checks.
        naJanelaInvoice([](TF_OrdemVendaExportacaoDetalheInvoice& f) { f.B_GravaClick(&f); });
        d.b_adiciona->Click();
        // Counting distinct numbers within the two expected ones gives 2 only if both 42/SA and
        // 43/SA were stored; a repeated 42/SA would give 1.
        EXPECT_EQ(valor("SELECT COUNT(DISTINCT NUMERO_INVOICE) FROM ZORPA_VEN.INVOICE WHERE NUMERO_INVOICE IN ('42/SA', '43/SA')").toInt(), 2);
        EXPECT_EQ(contador(), 43);
    });
}

// The two requirements are enforced at different points: a missing agent stops the add button
// before the window opens, while a missing importer aborts the dataset's Insert itself, however it
// was started.
TEST_F(InvoiceJanelasTest, AnInvoiceNeedsTheOrdersImporterAndAgent)
{
    comOrdem(902, [&](TF_OrdemVendaExportacaoDetalhe& d) {
        db::DataSet& o = d.Ordem();
        // With commission type G an agent is required, so the check depends on demo order 902
        // having none.
        o.FieldByName("TIPO_COMISSAO").setAsString("G");
        d.b_adiciona->Click();
        EXPECT_EQ(seams.dialogs->last().text, kAgenteObrigatorio);
        // The list of windows shown proves that the refusal came before the invoice window, not
        // from inside it.
        EXPECT_EQ(seams.modal->shown().count("F_ORDEMVENDAEXPORTACAODETALHEINVOICE"), 0);
        o.FieldByName("TIPO_COMISSAO").setAsString("S");   // no commission: no agent needed
        o.FieldByName("CODIGO_CLIENTE").Clear();
        // Put back on the invoices page so that ending on TabDados can be credited to the refused
        // Insert, which takes the user to the page where the importer is entered.
        d.PageControl1->SetActivePage(d.TabInvoices);
        EXPECT_THROW(d.Q_Invoice.Insert(), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text, kImportadorObrigatorio);
        EXPECT_EQ(d.PageControl1->ActivePage(), d.TabDados);
    });
}

// Saves the same invoice twice, once with a change of remarks and once with a change of
// percentage, to show that the question depends on what changed. Mind the ids: invoice 902 belongs
// to order 903.
TEST_F(InvoiceJanelasTest, ChangingTheCommissionOfAnInvoicedInvoiceAsksFirst)
{
    // Order and invoice get the same agent, and the invoice a percentage of 1, so that the later
    // change to 2.5 is the one commission difference the save can find.
    executa("UPDATE ZORPA_VEN.ORDEM_VENDA SET TIPO_COMISSAO = 'G', CODIGO_AGENTE = 70 WHERE ID_ORDEM_VENDA = 903");
    executa("UPDATE ZORPA_VEN.INVOICE SET PERCENTUAL_COMISSAO = 1, CODIGO_AGENTE = 70 WHERE ID_INVOICE = 902");
    executa("INSERT INTO ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO (ID_ORDEM_VENDA_LINHA_PRODUCAO, ID_ORDEM_VENDA, CODIGO_EMPRESA) "
            "VALUES (903, 903, 1)");
    comOrdem(903, [&](TF_OrdemVendaExportacaoDetalhe& d) {
        naJanelaInvoice([&](TF_OrdemVendaExportacaoDetalheInvoice& f) {
            db::DataSet& i = d.Q_Invoice;
            i.FieldByName("OBSERVACAO").setAsString("Só a observação");
            // Comparing the number of dialogs before and after catches any message at all, not
            // just the commission question.
            const int antes = seams.dialogs->count();
            f.B_GravaClick(&f);   // remarks only: nothing asked
            EXPECT_EQ(seams.dialogs->count(), antes);
        });
        d.b_modifica->Click();
        EXPECT_EQ(valor("SELECT OBSERVACAO FROM ZORPA_VEN.INVOICE WHERE ID_INVOICE = 902").toString(), "Só a observação");
        naJanelaInvoice([&](TF_OrdemVendaExportacaoDetalheInvoice& f) {
            d.Q_Invoice.FieldByName("PERCENTUAL_COMISSAO").setValue(2.5);
            // The answer is queued before the save because the question is asked, and answered,
            // inside B_GravaClick.
            seams.dialogs->answer(vcl::mrNo);
            EXPECT_THROW(f.B_GravaClick(&f), rtl::EAbort);
            const QStringList t = seams.dialogs->texts();
            // Answering No yields two dialogs in a row, the question and then the cancellation
            // notice, hence the second to last and the last text.
            EXPECT_EQ(t.at(t.size() - 2), kPerguntaComissao);
            EXPECT_EQ(t.last(), kOperacaoCancelada);
            // The refusal also restores the old percentage in the record being edited: 2.5 was
            // typed, 1 is back. Leaving the window afterwards therefore cannot store the 2.5, as
            // the query after the click confirms.
            EXPECT_DOUBLE_EQ(d.Q_Invoice.FieldByName("PERCENTUAL_COMISSAO").AsFloat(), 1);
            f.B_SairClick(&f);
        });
        d.b_modifica->Click();
        EXPECT_DOUBLE_EQ(valor("SELECT PERCENTUAL_COMISSAO FROM ZORPA_VEN.INVOICE WHERE ID_INVOICE = 902").toDouble(), 1);
    });
}

// Covers the captions for each transport mode, the switch to no commission, the totals, and
// leaving through Sair, which stores the changes. The last checks read the stored row and the
// order window's grid to show that the changes got out of the window.
TEST_F(InvoiceJanelasTest, TransportModeRenamesTheFieldsAndSairSaves)
{
    comOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe& d) {
        naJanelaInvoice([&](TF_OrdemVendaExportacaoDetalheInvoice& f) {
            struct Caso {
                int item;
                const char *modo, *companhia, *origem, *navio, *numero;
                bool deadLine;
            };
            // The item index is not the order of the cases. Road hides the cargo deadline, and sea
            // comes after it so that the field is also seen to return.
            for (const Caso& c : {Caso{1, "A", "Companhia Aérea", "Aeroporto Origem", "No. Vôo", "Número AWB", true},
                                  Caso{2, "R", "Transportadora", "Local Embarque", "No. Veículo", "Número Doc. Transporte", false},
                                  Caso{0, "M", "Companhia Marítima", "Porto Origem", "Navio", "Número BL", true}}) {
                SCOPED_TRACE(c.modo);
                f.cxDBRadioGroup1->SetItemIndex(c.item);
                EXPECT_EQ(d.Q_Invoice.FieldByName("MODO_TRANSPORTE").AsString(), c.modo);
                EXPECT_EQ(f.lblCompanhia->Caption(), QString::fromUtf8(c.companhia));
                EXPECT_EQ(f.lblPortoOrigem->Caption(), QString::fromUtf8(c.origem));
                EXPECT_EQ(f.lblNavio->Caption(), QString::fromUtf8(c.navio));
                EXPECT_EQ(f.lblNumeroBL->Caption(), QString::fromUtf8(c.numero));
                EXPECT_EQ(f.edtDeadLineCarga->Visible(), c.deadLine);
            }
            // Air is chosen again after the loop ended on sea; this is the A that the stored "AS"
            // starts with.
            f.cxDBRadioGroup1->SetItemIndex(1);
            // "Sem Comissão" zeroes the percentage and empties the bank data.
            f.PageControl1->SetActivePage(f.TabSheet2);
            // Item 2 stores S as the commission type, the second letter of the "AS" read back
            // below.
            f.RadioGroupTipoComissao->SetItemIndex(2);
            EXPECT_DOUBLE_EQ(d.Q_Invoice.FieldByName("PERCENTUAL_COMISSAO").AsFloat(), 0);
            EXPECT_TRUE(f.DBEditPercentInvoice->isReadOnly());
            // Totals with the order's rate (1.5 %), not the invoice's.
            const TotaisJanela t = f.AtualizaTotais(200, 300);
            const double v = d.Q_Invoice.FieldByName("VALOR_MOEDA_VENDA").AsFloat();
            EXPECT_DOUBLE_EQ(t.comissao, (v - 200) * 1.5 / 100);
            EXPECT_EQ(f.lbAdiantamento->Caption(), "200,00");
            const int antes = seams.dialogs->count();
            f.B_Sair->Click();   // saves without asking
            EXPECT_EQ(seams.dialogs->count(), antes);
        });
        d.b_modifica->Click();
        EXPECT_EQ(valor("SELECT MODO_TRANSPORTE || TIPO_COMISSAO FROM ZORPA_VEN.INVOICE WHERE ID_INVOICE = 901").toString(), "AS");
        // The grid follows the mode of the current invoice.
        EXPECT_EQ(d.grdInvoice->Level()->ColumnByName("DTVInvoiceNUMERO_BL")->Caption(), "Número AWB");
    });
}

// Goes through adding, opening and deleting history entries from the invoice window. The status
// description of the invoice is read again from the database after an action, because the row can
// change without the window's dataset knowing.
TEST_F(InvoiceJanelasTest, HistoryEntriesAreStampedAndTheStatusIsReadBack)
{
    comOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe& d) {
        naJanelaInvoice([&](TF_OrdemVendaExportacaoDetalheInvoice& f) {
            f.PageControl1->SetActivePage(f.TabSheet3);
            f.PageControl1Change(&f);
            EXPECT_EQ(f.Q_OrdemVendaHistorico.RecordCount(), 1);
            seams.modal->push([&](vcl::Form& e) {
                auto& h = static_cast<TF_OrdemVendaExportacaoDetalheInvoiceHistorico&>(e);
                // The creator and creation date are already filled in when the entry window opens,
                // before anything is saved.
                EXPECT_EQ(f.Q_OrdemVendaHistorico.FieldByName("USUARIO_CRIACAO").AsString(), "TESTE");
                EXPECT_FALSE(f.Q_OrdemVendaHistorico.FieldByName("DATA_CRIACAO").Value().isNullOrEmpty());
                EXPECT_THROW(h.B_GravaClick(&h), rtl::EAbort);
                EXPECT_EQ(seams.dialogs->last().text, kSituacaoObrigatoria);
                // Status 99 does not resolve, so leaving the box empties the description; 2
                // resolves to a text. The exit handler is called by hand because setting the field
                // moves no focus.
                f.Q_OrdemVendaHistorico.FieldByName("ID_SITUACAO_INVOICE").setValue(99);
                h.dbSituacaoExit(&h);
                EXPECT_TRUE(f.Q_OrdemVendaHistorico.FieldByName("DESCRICAO_SITUACAO").Value().isNullOrEmpty());
                f.Q_OrdemVendaHistorico.FieldByName("ID_SITUACAO_INVOICE").setValue(2);
                h.dbSituacaoExit(&h);
                EXPECT_EQ(f.Q_OrdemVendaHistorico.FieldByName("DESCRICAO_SITUACAO").AsString(), "Embarcada");
                f.Q_OrdemVendaHistorico.FieldByName("DESCRICAO").setAsString("Navio atracado");
                h.B_GravaClick(&h);
            });
            f.b_Add_Documento->Click();
            EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.ORDEM_VENDA_HISTORICO WHERE ID_INVOICE = 901").toInt(), 2);
            // Some process outside sets the invoice's status; the window shows it after any action.
            executa("UPDATE ZORPA_VEN.INVOICE SET ID_SITUACAO_INVOICE = 3 WHERE ID_INVOICE = 901");
            // Entry 68001 was created by DEMO, not by the test's user, so the next body can tell a
            // kept creator from one stamped again.
            ASSERT_TRUE(f.Q_OrdemVendaHistorico.Locate("ID_ORDEM_VENDA_HISTORICO", rtl::Variant(68001)));
            seams.modal->push([&](vcl::Form& e) {
                auto& h = static_cast<TF_OrdemVendaExportacaoDetalheInvoiceHistorico&>(e);
                // Opening an entry for change stamps who altered it and leaves the creator as it
                // was.
                EXPECT_FALSE(f.Q_OrdemVendaHistorico.FieldByName("USUARIO_ALTERACAO").Value().isNullOrEmpty());
                EXPECT_EQ(f.Q_OrdemVendaHistorico.FieldByName("USUARIO_CRIACAO").AsString(), "DEMO");
                h.Cancela();
                h.B_SairClick(&h);
            });
            f.b_mod_Documento->Click();
            // The entry was cancelled, yet the invoice now shows the status set by the update
            // above: the reading back does not depend on the entry being saved.
            EXPECT_EQ(d.Q_Invoice.FieldByName("DESCRICAO_SITUACAO").AsString(), "Documentos enviados");
            seams.dialogs->answer(vcl::mrYes);
            f.ExcluirHistorico1->trigger();
            EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.ORDEM_VENDA_HISTORICO WHERE ID_INVOICE = 901").toInt(), 1);
            // Cancela first, because Sair would save the invoice.
            f.Cancela();
            f.B_SairClick(&f);
        });
        d.b_modifica->Click();
    });
}

// A dispatch row can be stored while its invoice is still an unsaved insert, since the invoice
// already has its id by then.
TEST_F(InvoiceJanelasTest, ABankDispatchOfANewInvoiceCarriesItsKeyWithoutSavingIt)
{
    comOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe& d) {
        naJanelaInvoice([&](TF_OrdemVendaExportacaoDetalheInvoice& f) {
            const double id = d.Q_Invoice.FieldByName("ID_INVOICE").AsFloat();
            f.PageControl1->SetActivePage(f.TS_EnvioDocumentos);
            f.PageControl1Change(&f);
            f.b_adiciona->Click();
            // Adding the dispatch must not post the invoice behind the user's back, so the invoice
            // is still in Insert.
            EXPECT_EQ(d.Q_Invoice.State(), db::DataSetState::Insert);
            f.Q_InvoiceEnvioBanco.FieldByName("NUMERO_COURRIER").setAsString("FEDEX 88");
            f.Q_InvoiceEnvioBanco.Post();
            EXPECT_DOUBLE_EQ(valor("SELECT ID_INVOICE FROM ZORPA_VEN.INVOICE_ENVIO_BANCO WHERE NUMERO_COURRIER = 'FEDEX 88'").toDouble(), id);
            // The dispatch is in the database under this id while the invoice is not.
            EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.INVOICE WHERE ID_INVOICE = :i", {{u"i"_s, id}}).toInt(), 0);
            seams.dialogs->answer(vcl::mrYes);
            // The dispatch is deleted before the invoice is cancelled; it was stored on its own,
            // and the check that follows shows that it is gone.
            f.b_exclui->Click();
            EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.INVOICE_ENVIO_BANCO WHERE NUMERO_COURRIER = 'FEDEX 88'").toInt(), 0);
            f.Cancela();
            f.B_SairClick(&f);
        });
        d.b_adiciona->Click();
    });
}

TEST_F(InvoiceJanelasTest, AForecastExpenseTakesALeafAccountAndShowsInTheSummary)
{
    comOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe& d) {
        naJanelaInvoice([&](TF_OrdemVendaExportacaoDetalheInvoice& f) {
            EXPECT_EQ(f.Q_Despesas.RecordCount(), 2);
            // The difference is forecast less actual expense. The footer adds up the two rows to
            // 50 - 80 = -30, and the row that is below zero is drawn in red.
            EXPECT_DOUBLE_EQ(f.cxGridResumoDespesas->Level()->FooterSum("DIFERENCA"), 50 - 80);
            vcl::GridLevel* s = f.cxGridResumoDespesas->Level();
            EXPECT_EQ(f.cxGridResumoDespesas->CellStyleOf(s->ColumnByName("colDiferenca"), 1).text, QColor(Qt::red));
            EXPECT_NE(f.cxGridResumoDespesas->CellStyleOf(s->ColumnByName("colDiferenca"), 0).text, QColor(Qt::red));
            f.PageControl1->SetActivePage(f.TabSheet4);
            f.PageControl1Change(&f);
            EXPECT_EQ(f.pgDespesas->ActivePage(), f.tsDespesasPrevistas);
            seams.modal->push([&](vcl::Form& e) {
                auto& p = static_cast<TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao&>(e);
                db::DataSet& q = f.Q_DespesasPrevisao;
                EXPECT_EQ(q.FieldByName("CODIGO_EMPRESA").AsInteger(), 1);
                // A parent account is not accepted: leaving the box clears the resolved account
                // code. Typing the leaf 31002 then resolves to account 68002 with its description.
                q.FieldByName("CONTA").setValue(310);   // a parent account
                p.edtContaContabilExit(&p);
                EXPECT_TRUE(q.FieldByName("CODIGO_CONTA_CONTABIL").Value().isNullOrEmpty());
                q.FieldByName("CONTA").setValue(31002);
                p.edtContaContabilExit(&p);
                EXPECT_EQ(q.FieldByName("DESCRICAO_CONTA_CONTABIL").AsString(), "Despesas portuárias");
                // Half a cent, to show that the save rounds to cents: 80.005 is stored as 80.01.
                q.FieldByName("VALOR").setValue(80.005);
                p.B_GravaClick(&p);
            });
            f.btnInserirDespesasPrevisao->Click();
            EXPECT_DOUBLE_EQ(valor("SELECT VALOR FROM ZORPA_VEN.INVOICE_DESPESA_PREVISAO WHERE CODIGO_CONTA_CONTABIL = 68002").toDouble(),
                             80.01);
            EXPECT_EQ(f.Q_DespesasPrevisao.RecordCount(), 2);
            ASSERT_TRUE(f.Q_Despesas.Locate("CODIGO_CONTA_CONTABIL", rtl::Variant(68002)));
            // This account had an expense of 80 and no forecast; with 80.01 forecast the
            // difference is 0.01. The comparison has a tolerance because 80.01 - 80 is not exactly
            // 0.01 in binary.
            EXPECT_NEAR(f.Q_Despesas.FieldByName("DIFERENCA").AsFloat(), 0.01, 1e-9);
            f.Cancela();
            f.B_SairClick(&f);
        });
        d.b_modifica->Click();
    });
}

// The user types an invoice number and a receivable's number; the save turns them into keys and
// rounds the amount. The test then checks the stored row, the grid that shows it, and the payment
// orders with their dependent lists.
TEST_F(InvoiceJanelasTest, DiscountsResolveTheTypedNumbersAndStoreCents)
{
    comOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe& d) {
        d.PageControl1->SetActivePage(d.TabFinanceiro);
        d.PageControl1Change(&d);
        // The invoices' value less the contracts applied to them.
        const double vendas = d.grdInvoice->Level()->FooterSum("TELA_VALOR_MOEDA_VENDA");
        EXPECT_EQ(d.lbSaldoAplicacaoContrato->Caption(), rtl::FormatFloat(u",0.00"_s, vendas - 20000));
        EXPECT_EQ(d.lbEstimadoPrevisto->Caption(), "349.850,00 ");
        seams.modal->push([&](vcl::Form& e) {
            auto& j = static_cast<TF_OrdemVendaExportacaoDetalheDesconto&>(e);
            db::DataSet& q = d.Q_Desconto;
            EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_TAXA_CAMBIO").AsFloat(), 5.3301);   // the dollar's last rate
            EXPECT_FALSE(q.FieldByName("DATA_TAXA_CAMBIO").Value().isNullOrEmpty());
            // The typed number is looked up within the current order, so 38/SA is refused even
            // though it exists; 41/SA belongs to order 901 and passes.
            q.FieldByName("NUMERO_INVOICE").setAsString("38/SA");   // an invoice of another order
            q.FieldByName("NUMERO_TITULO").setAsString("EXP-41/1");
            EXPECT_THROW(j.B_GravaClick(&j), rtl::EAbort);
            EXPECT_EQ(seams.dialogs->last().text, kInvoiceInexistente);
            q.FieldByName("NUMERO_INVOICE").setAsString("41/SA");
            q.FieldByName("VALOR").setValue(1500.005);
            q.FieldByName("VALOR_TAXA_CAMBIO").setValue(5.12345);
            // While editing, the national value is the plain product, 1500.005 * 5.12345 =
            // 7685.20061725; rounding waits for the save, which stores the amount as 1500.01.
            EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_MOEDA_NACIONAL").AsFloat(), 1500.005 * 5.12345);
            j.B_GravaClick(&j);
        });
        d.b_AdicionaDesconto->Click();
        EXPECT_DOUBLE_EQ(valor("SELECT VALOR FROM ZORPA_VEN.ORDEM_VENDA_DESCONTO").toDouble(), 1500.01);
        EXPECT_DOUBLE_EQ(valor("SELECT SEQUENCIAL_TITULO_RECEBER FROM ZORPA_VEN.ORDEM_VENDA_DESCONTO").toDouble(), 68001);
        const double data = valor("SELECT DATA_TAXA_CAMBIO FROM ZORPA_VEN.ORDEM_VENDA_DESCONTO").toDouble();
        // The cast drops any fraction, so equality means that the rate's date was stored without a
        // time of day.
        EXPECT_DOUBLE_EQ(data, double(qint64(data)));
        EXPECT_EQ(d.Q_Desconto.RecordCount(), 1);
        // The discounts' footer under their columns, in the column's mask.
        vcl::GridLevel* descontos = d.DTV_Desconto->Level();
        EXPECT_TRUE(d.DTV_Desconto->FooterBandShown());
        EXPECT_EQ(d.DTV_Desconto->DrawnFooterBand(descontos->ColumnByName(u"colVALOR"_s)), u"1.500,01"_s);
        EXPECT_EQ(d.DTV_Desconto->DrawnFooterBand(descontos->ColumnByName(u"colVALOR_MOEDA_NACIONAL"_s)),
                  rtl::FormatFloat(u",0.00"_s, d.Q_Desconto.FieldByName("VALOR_MOEDA_NACIONAL").AsFloat()));
        EXPECT_EQ(d.DTV_Desconto->CellText(descontos->ColumnByName(u"colVALOR"_s), 0), u"1.500,01"_s);

        d.PageControl1->SetActivePage(d.tabOrdensPagamento);
        d.PageControl1Change(&d);
        EXPECT_EQ(d.lbTotalLiquidoOP->Caption(), "Total Líquido (US$)");
        EXPECT_EQ(d.Q_OrdensPagamento.RecordCount(), 2);
        ASSERT_TRUE(d.Q_OrdensPagamento.Locate("ID_ORDEM_PAGAMENTO", rtl::Variant(68001)));
        // Locate moved the current payment order to 68001, and the two lists hold just the rows of
        // that one.
        EXPECT_EQ(d.qryOPInvoice.RecordCount(), 1);   // the lists follow the current payment order
        EXPECT_EQ(d.qryOPInvoice.FieldByName("DESCRICAO_CLASSE").AsString(), "Saldo");
        EXPECT_EQ(d.qryMovimentacaoFinanceira.RecordCount(), 1);
    });
}

TEST_F(InvoiceJanelasTest, UnderTheIntegrationLockTheInvoiceWindowCannotSave)
{
    // The integration is on with contract editing allowed and invoice editing not, so the window
    // has to obey the invoice setting and not the contract one.
    executa("UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_INTEGRACAO_KNRA = 1, KNRA_PERMITE_EDITAR_INVOICE = 0, "
            "KNRA_PERMITE_EDITAR_CONTRATO = 1 WHERE CODIGO_EMPRESA = 1");
    comOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe& d) {
        naJanelaInvoice([&](TF_OrdemVendaExportacaoDetalheInvoice& f) {
            EXPECT_EQ(f.Parametro_KNRA, 1);
            EXPECT_FALSE(f.B_Grava->Enabled());
            EXPECT_FALSE(f.b_Add_Documento->Enabled());
            EXPECT_FALSE(f.TabSheet1->Enabled());
            // History entries only show.
            seams.modal->push([](vcl::Form& e) {
                auto& h = static_cast<TF_OrdemVendaExportacaoDetalheInvoiceHistorico&>(e);
                EXPECT_FALSE(h.dbSituacao->Enabled());
                EXPECT_FALSE(h.B_Grava->Enabled());
                h.B_SairClick(&h);
            });
            f.AbreHistorico();
            // An existing entry can still be opened although adding is disabled; it is the entry
            // window that blocks the change, with its status box and save button off.
            f.b_mod_Documento->Click();
            f.Cancela();
            f.B_SairClick(&f);
        });
        d.b_modifica->Click();
    });
}

TEST_F(InvoiceJanelasTest, ArrowsFoldTheInvoiceAndRecalculatedTotalsGoIntoTheNextEdit)
{
    executa("INSERT INTO ZORPA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, VALOR_TOTAL) VALUES (68001, 68001, 480000)");
    comOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe& d) {
        // Left and Right fold and unfold the focused invoice's containers.
        ASSERT_TRUE(d.grdInvoice->FocusRecord(d.grdInvoice->Level(), 0));
        int tecla = vcl::VK_LEFT;
        d.DTVInvoiceKeyDown(d.grdInvoice, tecla, {});
        EXPECT_FALSE(d.grdInvoice->Expanded(d.grdInvoice->Level(), 0));
        tecla = vcl::VK_RIGHT;
        d.DTVInvoiceKeyDown(d.grdInvoice, tecla, {});
        EXPECT_TRUE(d.grdInvoice->Expanded(d.grdInvoice->Level(), 0));
        // The recalculated total goes first into the TELA_ field, which is for showing. Edit then
        // carries it into VALOR_MOEDA_NACIONAL, the field that a save would store; here the edit
        // is cancelled.
        d.RecalculaTotalInvoice();
        db::DataSet& i = d.Q_Invoice;
        EXPECT_DOUBLE_EQ(i.FieldByName("TELA_VALOR_MOEDA_NACIONAL").AsFloat(), 480000);
        i.Edit();
        EXPECT_DOUBLE_EQ(i.FieldByName("VALOR_MOEDA_NACIONAL").AsFloat(), 480000);
        i.Cancel();
    });
}

// Starts from the list window and not through comOrdem, because here the search opens the order
// and invoice windows. Both handlers are registered by name before the click that sets off the
// chain.
TEST_F(InvoiceJanelasTest, TheSearchOpensTheInvoiceWindowOnTheInvoiceFound)
{
    auto* l = vcl::createForm<TF_OrdemVendaExportacao>(fw::Aplicacao());
    l->Show();
    seams.modal->on(u"F_OrdemVendaLocalizaInvoice"_s, [&](vcl::Form& f) {
        auto& b = static_cast<TF_OrdemVendaLocalizaInvoice&>(f);
        b.cbOrigem->SetItemIndex(1);
        // Setting the index from code does not leave the box, so its exit handler is called by
        // hand before the results are searched.
        b.cbOrigemExit(&b);
        ASSERT_TRUE(b.Q_Pesquisa.Locate("ID_INVOICE", rtl::Variant(901)));
        b.cbAcao->SetItemIndex(1);
        b.B_ConfirmaClick(&b);
    });
    // Starts as true so that EXPECT_FALSE below fails if the invoice window never showed.
    bool novo = true;
    seams.modal->on(u"F_OrdemVendaExportacaoDetalheInvoice"_s, [&](vcl::Form& f) {
        auto& j = static_cast<TF_OrdemVendaExportacaoDetalheInvoice&>(f);
        db::DataSet& i = l->F_OrdemVendaExportacaoDetalhe->Q_Invoice;
        // Coming from the search, the dataset holds just the invoice found and is already being
        // edited.
        EXPECT_EQ(i.RecordCount(), 1);
        EXPECT_EQ(i.State(), db::DataSetState::Edit);
        // Read while the window is showing, as the button is enabled again once it closes; the
        // check after the click relies on both window objects outliving their showing.
        novo = j.B_Novo->Enabled();
        i.FieldByName("NOME_NAVIO").setAsString("MSC Aurora II");
        j.B_GravaClick(&j);
    });
    l->B_LocalizaInvoice->Click();
    EXPECT_FALSE(novo);
    EXPECT_TRUE(l->F_OrdemVendaExportacaoDetalhe->F_OrdemVendaExportacaoDetalheInvoice->B_Novo->Enabled());
    EXPECT_EQ(valor("SELECT NOME_NAVIO FROM ZORPA_VEN.INVOICE WHERE ID_INVOICE = 901").toString(), "MSC Aurora II");
    l->Free();
}

TEST_F(InvoiceJanelasTest, TheContractTabHoldsTheInvoicesAdvancesAndTheTotalsFollowThem)
{
    executa(u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET PERMITE_VINC_CONTRATO_INVOICE = 1 WHERE CODIGO_EMPRESA = 1"_s);
    comOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe&) {
        naJanelaInvoice([&](TF_OrdemVendaExportacaoDetalheInvoice& f) {
            TF_InvoiceContratoCambio* c = f.Contratos();
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->parentWidget(), f.TabSheet5);
            // The demo's advance of 20,000.00 on contract A-1.
            ASSERT_EQ(c->Q_Adiantamento.RecordCount(), 1);
            EXPECT_EQ(f.lbAdiantamento->Caption(), u"20.000,00"_s);
            // A row typed in place moves the window's totals.
            c->Q_Adiantamento.Append();
            c->Q_Adiantamento.FieldByName("NUMERO_CONTRATO").setValue(u"A-1"_s);
            c->Q_Adiantamento.FieldByName("VALOR").setValue(1500.25);
            c->Q_Adiantamento.FieldByName("DATA_MOVIMENTO").setValue(rtl::Variant::fromDate(46010));
            c->Q_Adiantamento.Post();
            EXPECT_EQ(f.lbAdiantamento->Caption(), u"21.500,25"_s);
            EXPECT_DOUBLE_EQ(f.Totais().adiantamento, 21500.25);
        });
    });
}
