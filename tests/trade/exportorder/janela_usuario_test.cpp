// The export order window as a user meets it on the demo database: the
// header fields of the conditions and negotiation tabs, the invoices grid on
// opening, Esc in a grid cell and the close question after browsing tabs.

#include "FrameFixture.h"

#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "vcl/LevelGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <map>

using namespace Qt::StringLiterals;
using namespace ov;

namespace {

// Fixture that drives the real list and detail windows. The steps of a test run while the detail
// window is modal, handed to naJanela as a function.
class JanelaUsuarioTest : public FrameTest {
protected:
    void SetUp() override
    {
        // Set before the base set-up, because QSettings applies a new path only to objects created
        // afterwards. Window settings then go to the temporary directory and not to the user's
        // own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias.path());
        FrameTest::SetUp();
        sincroniza();
    }

    // Opens an order for change and runs `passo` inside the modal window, then
    // leaves it with Sair.
    void naJanela(int ordem, const std::function<void(TF_OrdemVendaExportacao*, TF_OrdemVendaExportacaoDetalhe*)>& passo)
    {
        auto* l = vcl::createForm<TF_OrdemVendaExportacao>(fw::Aplicacao());
        l->Show();
        // Tells whether the modal handler ran at all; without it a window that never opened would
        // let the test pass with no step executed.
        bool rodou = false;
        // Registered before the click on B_Altera, since that click opens the modal window and the
        // handler runs inside it.
        seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
            auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
            // An exception is turned into a test failure here, so that the click on Sair is still
            // reached and the window is left. A failed ASSERT in the step only returns from the
            // step, with the same effect.
            try {
                passo(l, d);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "exceção: " << e.what();
            }
            rodou = true;
            d->B_Sair->Click();
        });
        // The list has to stand on the order first, because B_Altera opens the current record.
        ASSERT_TRUE(l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(ordem)));
        l->B_Altera->Click();
        EXPECT_TRUE(rodou);
        l->Free();
    }

    // A member, so the directory exists before SetUp asks for its path, and it is removed when the
    // fixture is destroyed.
    QTemporaryDir preferencias;
};

}  // namespace

TEST_F(JanelaUsuarioTest, BrowsingTabsLeavesNothingToSave)
{
    naJanela(902, [&](TF_OrdemVendaExportacao* l, TF_OrdemVendaExportacaoDetalhe* d) {
        // The walk ends on TabDados; tabs hidden for this order are skipped, as a user could not
        // reach them.
        for (vcl::TabSheet* t : {d->tabOrdemCompra, d->TabInvoices, d->TabDados}) {
            if (!t->TabVisible()) continue;
            d->PageControl1->SetActivePage(t);
            // Called explicitly after the page is set, so that the work done on entering a tab
            // takes place as it does for a user.
            d->PageControl1Change(d);
        }
        db::DataSet& o = l->MainTable;
        // Compares each field with its old value as text and reports every one that differs, so a
        // failure names the field that browsing altered.
        for (int i = 0; i < o.FieldCount(); ++i)
            if (o.Fields(i).Value().toString() != o.Fields(i).OldValue().toString())
                ADD_FAILURE() << o.Fields(i).FieldName().toStdString() << ": "
                              << o.Fields(i).OldValue().toString().toStdString() << " -> "
                              << o.Fields(i).Value().toString().toStdString();
        // The dialogs are counted before and after Sair: a question about saving would raise the
        // count, and its text is printed with the failure.
        const int antes = seams.dialogs->count();
        d->B_Sair->Click();
        EXPECT_EQ(seams.dialogs->count(), antes) << seams.dialogs->last().text.toStdString();
    });
}

TEST_F(JanelaUsuarioTest, InvoicesGridShowsEveryContainersLinesAndEscOnlyCancelsTheCell)
{
    naJanela(901, [&](TF_OrdemVendaExportacao*, TF_OrdemVendaExportacaoDetalhe* d) {
        d->PageControl1->SetActivePage(d->TabInvoices);
        d->PageControl1Change(d);
        vcl::LevelGrid* g = d->grdInvoice;
        vcl::GridLevel* cont = g->LevelByName(u"lvContainer"_s);
        vcl::GridLevel* prod = g->LevelByName(u"lvContainerProduto"_s);
        // Neither container has a sales order yet: every line shows, expanded.
        const std::map<int, QStringList> esperado{{901, {u"901"_s, u"902"_s}}, {902, {u"903"_s}}};
        for (const auto& [container, linhas] : esperado) {
            // Locate makes the container current, and its row number is what the grid takes to
            // identify the record.
            ASSERT_TRUE(d->Q_Container.Locate(u"ID_CONTAINER"_s, rtl::Variant(container)));
            const int linha = d->Q_Container.currentRow();
            EXPECT_TRUE(g->Expanded(cont, linha)) << container;
            QStringList ids;
            // The child rows are row numbers of Q_ContainerProduto, so the keys are read by row
            // and field index, in the grid's order.
            for (int r : g->ChildRows(prod, linha))
                ids << d->Q_ContainerProduto.valueAt(r, d->Q_ContainerProduto.FieldByName(u"ID_CONTAINER_PRODUTO"_s).Index())
                           .toString();
            EXPECT_EQ(ids, linhas) << container;
        }

        // Typing opens the container number's editor; Esc drops the typing and nothing else.
        ASSERT_TRUE(d->Q_Container.Locate(u"ID_CONTAINER"_s, rtl::Variant(901)));
        // The record is focused before the column, so that the key goes to the container number of
        // 901 and not to another row.
        ASSERT_TRUE(g->FocusRecord(cont, d->Q_Container.currentRow()));
        g->SetFocusedColumn(cont->ColumnByName(u"DTVContainerNUMERO_CONTAINER"_s));
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, u"X"_s);
        QApplication::sendEvent(g->view(), &tecla);
        QWidget* editor = g->CellEditor();
        // Fatal: without an open editor the Esc below would prove nothing.
        ASSERT_NE(editor, nullptr);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Esc goes to the widget that has the focus, as it would from the keyboard, and to the
        // editor itself if nothing is focused.
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : editor, &esc);
        EXPECT_EQ(g->CellEditor(), nullptr);
        // Had the key travelled on to the window, it could have ended the modal state; the window
        // must stay open with no result set.
        EXPECT_FALSE(d->ModalEnded());
        EXPECT_EQ(d->ModalResult(), vcl::mrNone);
        EXPECT_EQ(d->Q_Container.FieldByName(u"NUMERO_CONTAINER"_s).AsString(), "MSCU1234565");
        // Besides the unchanged number, the dataset must be out of edit mode, or closing could
        // still find something to save.
        EXPECT_EQ(d->Q_Container.State(), db::DataSetState::Browse);

        // A read-only cell opens no editor.
        g->SetFocusedColumn(cont->ColumnByName(u"DTVContainerDESCRICAO_SITUACAO"_s));
        // The same X that opened an editor in the number column is sent again, so the column is
        // the only difference.
        QApplication::sendEvent(g->view(), &tecla);
        EXPECT_EQ(g->CellEditor(), nullptr);
    });
}
