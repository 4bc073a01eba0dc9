// The shipping-criteria window of a container line on the demo database:
// the quantity cap with its messages, immediate writes, the copy to another
// line by ticking it and the line's "Sim"/"Não" on close.

#include "FrameFixture.h"

#include "db/UpdateSQL.h"
#include "framework/U_ZORPA.h"

#include <QApplication>
#include <QTest>
#include <QTreeView>
#include <tuple>
#include "trade/exportorder/U_OrdemVendaExportacaoCriterioExpedicaoContainer.h"

using namespace Qt::StringLiterals;
using namespace ov;

namespace {

class CriteriosJanelaTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Container 901 holds lines 901 and 902 of company 1; 901 ships 1000.
        executa(u"UPDATE ZORPA_VEN.CONTAINER_PRODUTO SET QUANTIDADE = 1000 WHERE ID_CONTAINER_PRODUTO = 901"_s);
        sincroniza();
        // Opened only after the update above, so that the window reads 1000 as the line's
        // quantity.
        linha = std::make_unique<db::Query>(fw::Sessao(), u"Data_Base"_s);
        linha->SQL().setText(u"SELECT * FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 901"_s);
        linha->Open();
    }

    // Runs `passo` inside the window shown modally, then closes it with "Sair".
    QString naJanela(const std::function<void(TF_OrdemVendaExportacaoCriterioExpedicaoContainer*)>& passo)
    {
        // The step must be registered before ShowModal, because it runs while that call is
        // blocking. It uses the typed pointer f, as the handler itself receives only a plain
        // vcl::Form. A failed ASSERT inside passo returns from that lambda alone, so "Sair" is
        // still clicked and the window still closes.
        auto* f = vcl::createForm<TF_OrdemVendaExportacaoCriterioExpedicaoContainer>(fw::Aplicacao(), *linha);
        seams.modal->on(u"F_OrdemVendaExportacaoCriterioExpedicaoContainer"_s, [&](vcl::Form&) {
            passo(f);
            f->B_Sair->Click();
        });
        f->ShowModal();
        // Read after the close, which settles the answer, and before Free, after which f may no
        // longer be used.
        const QString criterios = f->Criterios;
        f->Free();
        return criterios;
    }

    // Types a criterion into the grid's new row and posts it; false when refused.
    static bool inclui(TF_OrdemVendaExportacaoCriterioExpedicaoContainer* f, const QString& de, const QString& ate,
                       const QString& quantidade)
    {
        // The click creates the new record, so currentRow is read after it; read earlier, it would
        // name the row that was current before.
        f->b_adiciona->Click();
        vcl::GridLevel* l = f->grdCriterios->Level();
        const int row = f->Q_CriterioExpedicao.currentRow();
        f->grdCriterios->EditCell(l->ColumnByName(u"grdCriteriosDATA_INICIAL"_s), row, de);
        f->grdCriterios->EditCell(l->ColumnByName(u"grdCriteriosDATA_FINAL"_s), row, ate);
        f->grdCriterios->EditCell(l->ColumnByName(u"grdCriteriosQUANTIDADE"_s), row, quantidade);
        // A refusal arrives as EAbort. The pending row is then cancelled, so the next call does
        // not start on top of a half-filled record. Another kind of exception is not caught here
        // and fails the test.
        try {
            f->Q_CriterioExpedicao.Post();
            return true;
        } catch (const rtl::EAbort&) {
            f->Q_CriterioExpedicao.Cancel();
            return false;
        }
    }

    // Adds up what is stored under the line's id, whichever product a row names, so copies made
    // for another product count as well. COALESCE turns the null sum of a line without criteria
    // into 0.
    double soma(int idLinha)
    {
        return valor(u"SELECT COALESCE(SUM(QUANTIDADE), 0) FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER "
                     "WHERE ID_CONTAINER_PRODUTO = :l"_s,
                     {db::BindValue{u"l"_s, idLinha}})
            .toDouble();
    }

    // Declared in the fixture and not in a test, so it is still open after naJanela has freed the
    // form; a test can then check the state the window left it in.
    std::unique_ptr<db::Query> linha;
};

}  // namespace

TEST_F(CriteriosJanelaTest, SumOfQuantitiesStaysWithinTheLine)
{
    // With no criterion the window answers "Não". This also shows that the line starts empty,
    // which the sums below depend on.
    EXPECT_EQ(naJanela([&](auto* f) { EXPECT_TRUE(f->Q_CriterioExpedicao.IsEmpty()); }), "Não");

    const QString criterios = naJanela([&](auto* f) {
        ASSERT_TRUE(inclui(f, u"01/02/2027"_s, u"28/02/2027"_s, u"600"_s));
        EXPECT_EQ(soma(901), 600);   // written at once
        ASSERT_TRUE(inclui(f, u"01/03/2027"_s, u"01/03/2027"_s, u"400"_s));   // equal dates, sum exactly 1000
        EXPECT_EQ(soma(901), 1000);
        // The row is found by its quantity, 400, which only one criterion has at this point.
        EXPECT_EQ(valor(u"SELECT USUARIO_CRIACAO FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER WHERE QUANTIDADE = 400"_s)
                      .toString(),
                  fw::RetornaUsuarioBanco());

        // Forgets earlier messages, so the count of 1 below belongs to this refusal alone.
        seams.dialogs->clear();
        // 600 + 400 + 1 gives the 1001 quoted in the message.
        EXPECT_FALSE(inclui(f, u"01/04/2027"_s, u"30/04/2027"_s, u"1"_s));
        ASSERT_EQ(seams.dialogs->count(), 1);
        EXPECT_EQ(seams.dialogs->last().text,
                  "A Soma das Quantidades informada nos critérios(1001) ultrapassou a quantidade do item do container(1000)!");
        EXPECT_EQ(seams.dialogs->last().caption, ".:: Advertência ::.");
        EXPECT_EQ(soma(901), 1000);

        // The edited row counts once, with its new quantity.
        ASSERT_TRUE(f->Q_CriterioExpedicao.Locate(u"QUANTIDADE"_s, rtl::Variant(600)));
        // The new total is 700 + 400 = 1100. Adding the stored 600 as well would report 1700.
        f->Q_CriterioExpedicao.Edit();
        f->Q_CriterioExpedicao.FieldByName(u"QUANTIDADE"_s).setValue(700);
        // Posted directly and not through inclui, which would swallow the exception.
        EXPECT_THROW(f->Q_CriterioExpedicao.Post(), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text,
                  "A Soma das Quantidades informada nos critérios(1100) ultrapassou a quantidade do item do container(1000)!");
        // Drops the edit, so the row keeps its 600 and the stored sum is still 1000.
        f->Q_CriterioExpedicao.Cancel();
        EXPECT_EQ(soma(901), 1000);

        // One more unit would break the cap too, so the text checked next shows that the missing
        // final date is what gets reported. The reversed dates below work the same way.
        EXPECT_FALSE(inclui(f, u"01/04/2027"_s, QString(), u"1"_s));
        EXPECT_EQ(seams.dialogs->last().text, "Informe todos os dados para poder gravar o registro !");
        EXPECT_FALSE(inclui(f, u"30/04/2027"_s, u"01/04/2027"_s, u"1"_s));
        EXPECT_EQ(seams.dialogs->last().text, "A Data Final deverá ser maior que a Data Inicial! ");
        EXPECT_EQ(seams.dialogs->last().type, vcl::mtError);
    });
    EXPECT_EQ(criterios, "Sim");

    // Deleting asks first; only Yes removes the criterion.
    const QString depois = naJanela([&](auto* f) {
        ASSERT_EQ(f->Q_CriterioExpedicao.RecordCount(), 2);
        // The answer is queued before the click, because the question opens and closes inside it.
        seams.dialogs->answer(vcl::mrNo);
        f->b_exclui->Click();
        EXPECT_EQ(seams.dialogs->last().text, "Deseja excluir registro?");
        EXPECT_EQ(soma(901), 1000);
        // Each deletion asks again, so each pass queues its own Yes. The sum reaches 0 only when
        // both rows are gone.
        for (int i = 0; i < 2; ++i) {
            seams.dialogs->answer(vcl::mrYes);
            f->b_exclui->Click();
        }
        EXPECT_EQ(soma(901), 0);
    });
    EXPECT_EQ(depois, "Não");
}

TEST_F(CriteriosJanelaTest, TickingAnotherLineCopiesTheCurrentCriterion)
{
    naJanela([&](auto* f) {
        EXPECT_FALSE(f->Q_Produtos.Active());   // no criterion yet: nothing to copy
        ASSERT_TRUE(inclui(f, u"01/02/2027"_s, u"28/02/2027"_s, u"600"_s));
        ASSERT_TRUE(f->Q_Produtos.Active());
        ASSERT_EQ(f->Q_Produtos.RecordCount(), 2);
        vcl::LevelColumn* alterar = f->grdProdutos->Level()->ColumnByName(u"grdProdutosALTERAR"_s);
        // -1 means not found. The row of product 2001 sets propria and another product sets outra;
        // with two rows, one assignment each is needed for both to reach 0 or more.
        int propria = -1, outra = -1;
        for (int r = 0; r < 2; ++r)
            (f->Q_Produtos.valueAt(r, f->Q_Produtos.FieldByName(u"SEQUENCIAL_PRODUTO"_s).Index()).toInt() == 2001 ? propria
                                                                                                                 : outra) = r;
        ASSERT_GE(propria, 0);
        ASSERT_GE(outra, 0);
        EXPECT_TRUE(alterar->IsChecked(propria));
        EXPECT_FALSE(alterar->IsChecked(outra));

        // The current line's own tick cannot be changed.
        ASSERT_TRUE(f->grdProdutos->FocusRecord(f->grdProdutos->Level(), propria));
        EXPECT_FALSE(f->grdProdutos->ToggleCheck(alterar, propria));

        // The row is focused first, as a user's click would do, and then toggled.
        ASSERT_TRUE(f->grdProdutos->FocusRecord(f->grdProdutos->Level(), outra));
        ASSERT_TRUE(f->grdProdutos->ToggleCheck(alterar, outra));
        // The copy goes to product 2002 under the current line's id.
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER WHERE ID_CONTAINER_PRODUTO = 901 "
                        "AND SEQUENCIAL_PRODUTO = 2002 AND QUANTIDADE = 600"_s)
                      .toInt(),
                  1);
        // Unticking deletes the copy. The count below leaves out the line id, so a copy stored
        // under a different line would be noticed as well.
        ASSERT_TRUE(f->grdProdutos->ToggleCheck(alterar, outra));
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER WHERE SEQUENCIAL_PRODUTO = 2002"_s)
                      .toInt(),
                  0);
        // Ticked once more so that the copy is still there for the second window.
        ASSERT_TRUE(f->grdProdutos->ToggleCheck(alterar, outra));
    });

    // Opened again, the copy is among the line's criteria and counts in its sum.
    naJanela([&](auto* f) {
        // The original 600 and its copy of 600 make 1200, so one more unit is reported as 1201.
        EXPECT_EQ(f->Q_CriterioExpedicao.RecordCount(), 2);
        EXPECT_FALSE(inclui(f, u"01/03/2027"_s, u"31/03/2027"_s, u"1"_s));
        EXPECT_EQ(seams.dialogs->last().text,
                  "A Soma das Quantidades informada nos critérios(1201) ultrapassou a quantidade do item do container(1000)!");
    });
}

// The way a user types criteria: into the new-item row, Tab between the
// cells, Enter to finish; each criterion lands in its own cells and is written.
TEST_F(CriteriosJanelaTest, CriteriaTypedAtTheKeyboard)
{
    naJanela([&](auto* f) {
        QTreeView* view = f->grdCriterios->view();
        f->activateWindow();
        // Key events follow the focus, and the focus widget is dependable only once the window is
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        view->setFocus();
        // Looked up for every key, since typing can move the focus from the view to a cell editor.
        // The view is the fallback when nothing has the focus.
        auto foco = [view] { return QApplication::focusWidget() ? QApplication::focusWidget() : view; };
        auto digita = [&](const QString& texto, Qt::Key fim) {
            for (const QChar ch : texto) QTest::keyClick(foco(), ch.toLatin1());
            QTest::keyClick(foco(), fim);
        };
        for (const auto& [de, ate, q] : {std::tuple{"01/02/2027", "28/02/2027", "600"},
                                        std::tuple{"01/03/2027", "31/03/2027", "400"}}) {
            // The new-item row is the model's last one, and its index is worked out on each pass
            // because the first criterion adds a row. Starting at column 0, two Tabs lead through
            // the final date to the quantity.
            view->setCurrentIndex(view->model()->index(view->model()->rowCount({}) - 1, 0, {}));
            digita(QString::fromLatin1(de), Qt::Key_Tab);
            digita(QString::fromLatin1(ate), Qt::Key_Tab);
            digita(QString::fromLatin1(q), Qt::Key_Return);
            // Browse means that Enter posted the row; a refused or unfinished one would still be
            // in insert.
            EXPECT_EQ(f->Q_CriterioExpedicao.State(), db::DataSetState::Browse) << q;
        }
        EXPECT_EQ(soma(901), 1000);
        EXPECT_EQ(f->Q_CriterioExpedicao.RecordCount(), 2);
        // Comparing the joined texts makes a failure print whatever message appeared.
        EXPECT_EQ(seams.dialogs->texts().join(u" | "_s), QString());
    });
}

// The line's three switches sit on the line itself: ticked here, the line is
// written when the window closes and stays in edit for its own window.
TEST_F(CriteriosJanelaTest, LineSwitchesAreWrittenOnClose)
{
    db::UpdateSQL upd;
    upd.ModifySQL().setText(u"UPDATE ZORPA_VEN.CONTAINER_PRODUTO SET PERMITE_CARREGAR_PRODUCAO_DIA = "
                            ":PERMITE_CARREGAR_PRODUCAO_DIA, DESATIVAR_CONTRATO = :DESATIVAR_CONTRATO, "
                            "DESATIVAR_TOLERANCIA_EXPEDICAO = :DESATIVAR_TOLERANCIA_EXPEDICAO "
                            "WHERE ID_CONTAINER_PRODUTO = :OLD_ID_CONTAINER_PRODUTO"_s);
    // The query is closed while its update mode changes and reopened below, once the AfterPost
    // handler is in place too.
    linha->Close();
    linha->setCachedUpdates(true);
    linha->setUpdateObject(&upd);
    // As the container window does: a posted line is written at once.
    linha->AfterPost = [](db::DataSet& d) {
        // With cached updates a post alone stays in memory, and the SQL checks at the end would
        // still read the old values.
        d.ApplyUpdates();
        d.CommitUpdates();
    };
    linha->Open();
    naJanela([&](auto* f) {
        EXPECT_FALSE(f->cbDesativarTolerancia->Checked());
        // As the user clicks them.
        QTest::mouseClick(f->cbDesativarTolerancia, Qt::LeftButton);
        // Two clicks end where they began, so the stored value must be 0.
        QTest::mouseClick(f->cbDesativarContrato, Qt::LeftButton);
        QTest::mouseClick(f->cbDesativarContrato, Qt::LeftButton);   // ticked and unticked again
    });
    // The window posted the line and put it back in edit, as the line's own window expects to go
    // on editing it.
    EXPECT_EQ(linha->State(), db::DataSetState::Edit);
    EXPECT_EQ(valor(u"SELECT DESATIVAR_TOLERANCIA_EXPEDICAO FROM ZORPA_VEN.CONTAINER_PRODUTO "
                     "WHERE ID_CONTAINER_PRODUTO = 901"_s).toInt(), 1);
    EXPECT_EQ(valor(u"SELECT DESATIVAR_CONTRATO FROM ZORPA_VEN.CONTAINER_PRODUTO "
                     "WHERE ID_CONTAINER_PRODUTO = 901"_s).toInt(), 0);
    // Ends that edit, so the query is not destroyed with a change pending.
    linha->Cancel();
}

TEST_F(CriteriosJanelaTest, InsertFocusesTheGridOnTheNewCriterion)
{
    naJanela([&](TF_OrdemVendaExportacaoCriterioExpedicaoContainer* f) {
        f->activateWindow();
        // The focus is put on the button first, so the grid can only have it afterwards because of
        // the click.
        f->b_adiciona->setFocus();
        f->b_adiciona->Click();
        QTreeView* v = f->grdCriterios->view();
        EXPECT_TRUE(v->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
        EXPECT_EQ(f->grdCriterios->FocusedRow(), f->Q_CriterioExpedicao.currentRow());
        // Discards the blank criterion before "Sair" is clicked.
        f->Q_CriterioExpedicao.Cancel();
    });
}
