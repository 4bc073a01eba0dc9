// Data-aware edits and the data grid over a real in-memory dataset.

#include "VclFixture.h"

#include "db/Connection.h"
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/MemDataSet.h"
#include "db/Query.h"
#include "rtl/Exception.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"

#include <QHeaderView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using namespace vcl;

namespace {

// Drives data-bound edits and grids against real datasets and checks both directions: moving or
// closing the dataset shows up in the controls, while typing, clicking and scrolling reach the
// dataset. Most tests start from three posted records held in memory, with the cursor on the first
// and a DataSource in between; the edit tests add a small dialog on top. The dataset and its
// source are declared before the form, and each test frees the form itself, so the controls go
// while the source they are bound to still exists.
struct Data {
    Data()
    {
        set.FieldDefs().Add("NOME", db::FieldType::String, 30);
        set.FieldDefs().Add("VALOR", db::FieldType::Float);
        set.FieldDefs().Add("ATIVO", db::FieldType::String, 1);
        set.CreateDataSet();
        const char* names[] = {"Ana", "Bruno", "Carla"};
        for (int i = 0; i < 3; ++i) {
            set.Append();
            set.FieldByName("NOME").setAsString(QString::fromLatin1(names[i]));
            // Gives 10.5, 21 and 31.5, which add up to the 63 that the footer test expects.
            set.FieldByName("VALOR").setAsFloat(10.5 * (i + 1));
            // Bruno's ATIVO is never set and stays null, so a count over this column gives 2 for
            // three records.
            if (i != 1) set.FieldByName("ATIVO").setAsString("S");
            set.Post();
        }
        // The appends leave the cursor on Carla; the edit tests expect to start on Ana.
        set.First();
    }
    db::MemDataSet set;
    // Must stay below set: members are built in declaration order and destroyed in reverse, so the
    // source never outlives the dataset it points to.
    db::DataSource source{&set};
};

// Two data-aware edits and a button, as a small dialog has them.
struct EditForm {
    // Builds the dialog and binds both edits. The OK handler captures this, so an EditForm must
    // stay where it was built for as long as the button can be clicked.
    EditForm(Application& app, Data& d)
    {
        form = createForm<Form>(&app, u"F_Dialogo"_s);
        auto* box = new QVBoxLayout(form);
        nome = new DBEdit(form, u"DBEdit1"_s);
        valor = new DBEdit(form, u"DBEdit2"_s);
        ok = new SpeedButton(form, u"SpeedButton2"_s, u"&OK"_s);
        box->addWidget(nome);
        box->addWidget(valor);
        box->addWidget(ok);
        nome->SetDataSource(&d.source);
        nome->SetDataField(u"NOME"_s);
        valor->SetDataSource(&d.source);
        valor->SetDataField(u"VALOR"_s);
        // The OK of a small dialog: the pending text first, then the result.
        ok->OnClick = [this](Component*) {
            // Leaving the edit is what writes its text to the field. If the value is refused, mrOk
            // is not set and the dialog stays open.
            form->SetActiveControl(nullptr);
            form->SetModalResult(mrOk);
        };
    }
    Form* form;
    DBEdit* nome;
    DBEdit* valor;
    SpeedButton* ok;
};

}  // namespace

TEST_F(VclTest, DBEditShowsTheCurrentRecord)
{
    Data d;
    EditForm e(app, d);
    EXPECT_EQ(e.nome->Text(), u"Ana"_s);
    // The form is never shown or focused here: the new text arrives through the data source alone.
    d.set.Next();
    EXPECT_EQ(e.nome->Text(), u"Bruno"_s);
    // The second record holds 10.5 * 2, shown without decimals.
    EXPECT_EQ(e.valor->Text(), u"21"_s);
    d.set.Close();
    EXPECT_EQ(e.nome->Text(), QString());
    EXPECT_TRUE(e.nome->isReadOnly());
    e.form->Free();
}

// Each case types an X behind "Ana" and then does one thing. The field and the dataset state
// afterwards tell whether the pending text was written, kept back or dropped.
TEST_F(VclTest, DBEditPendingTextReachesItsField)
{
    struct Case {
        const char* name;
        std::function<void(EditForm&, Data&)> then;
        QString expected;          // NOME of the first record afterwards
        db::DataSetState state;
    };
    // Leaving the edit writes the field but does not post, so the state stays Edit; Post and
    // Cancel both return to Browse. The cancel case also clicks OK afterwards, to show that a
    // later loss of focus does not bring the dropped text back.
    const Case cases[] = {
        {"clearing the active control (dialog OK)", [](EditForm& e, Data&) { e.ok->Click(); }, "AnaX",
         db::DataSetState::Edit},
        {"the focus moving on", [](EditForm& e, Data&) { e.valor->SetFocus(); }, "AnaX", db::DataSetState::Edit},
        {"a post asks the controls first", [](EditForm&, Data& d) { d.set.Post(); }, "AnaX",
         db::DataSetState::Browse},
        {"nothing yet while the edit keeps the focus", [](EditForm&, Data&) {}, "Ana", db::DataSetState::Edit},
        {"cancel drops it", [](EditForm& e, Data& d) { d.set.Cancel(); e.ok->Click(); }, "Ana",
         db::DataSetState::Browse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dataset and form for each case, so one case's edit cannot show up in the next.
        Data d;
        EditForm e(app, d);
        // Focus changes and key presses only mean something in an active window, so the test stops
        // here if it cannot get one.
        ASSERT_TRUE(vcl::testing::activate(e.form));
        e.nome->SetFocus();
        // Puts the caret behind the text, so that X is appended and does not replace a selection.
        QTest::keyClick(e.nome, Qt::Key_End);
        QTest::keyClicks(e.nome, "X");
        // The first keystroke already puts the dataset into Edit, before the field has the new
        // text.
        EXPECT_EQ(d.set.State(), db::DataSetState::Edit);
        c.then(e, d);
        EXPECT_EQ(d.set.FieldByName("NOME").AsString(), c.expected);
        EXPECT_EQ(d.set.State(), c.state);
        e.form->Free();
    }
}

// Clicks OK twice within one modal run: the first click is refused and leaves the dialog usable,
// the second succeeds with a corrected value.
TEST_F(VclTest, DBEditRefusedValueKeepsTheFocusAndTheDialogOpen)
{
    Data d;
    EditForm e(app, d);
    QStringList errors;
    app.OnException = [&](Component*, const std::exception& ex) { errors << QString::fromUtf8(ex.what()); };
    // The driver is queued first because ShowModal does not return until the run has a result;
    // everything it captures by reference outlives that call.
    seams.modal->push([&](Form&) {
        e.valor->SetFocus();
        e.valor->selectAll();
        QTest::keyClicks(e.valor, "-abc");   // the letters are refused as typed; "-" alone is no number
        EXPECT_EQ(e.valor->Text(), u"-"_s);
        e.ok->Click();
        EXPECT_EQ(errors.size(), 1);
        // The edit with the bad text is still the active control, so the user can correct it at
        // once, and the field keeps its old 10.5.
        EXPECT_EQ(e.form->ActiveControl(), e.valor);
        EXPECT_FALSE(e.form->ModalEnded());
        EXPECT_DOUBLE_EQ(d.set.FieldByName("VALOR").AsFloat(), 10.5);
        e.valor->selectAll();
        // The comma is the decimal separator here, so this text is stored as 12.5.
        QTest::keyClicks(e.valor, "12,5");
        e.ok->Click();
    });
    EXPECT_EQ(e.form->ShowModal(), mrOk);
    EXPECT_DOUBLE_EQ(d.set.FieldByName("VALOR").AsFloat(), 12.5);
    e.form->Free();
}

TEST_F(VclTest, DBEditChangeIsRefusedWithoutAutoEdit)
{
    Data d;
    // Set before the edits are bound, so they never see a source that would start an edit by
    // itself.
    d.source.setAutoEdit(false);
    EditForm e(app, d);
    ASSERT_TRUE(vcl::testing::activate(e.form));
    e.nome->SetFocus();
    QTest::keyClicks(e.nome, "Z");
    // The key is swallowed: neither the text nor the dataset state changes.
    EXPECT_EQ(e.nome->Text(), u"Ana"_s);
    EXPECT_EQ(d.set.State(), db::DataSetState::Browse);
    e.form->Free();
}

TEST_F(VclTest, ExitHandlerDetachedWhileTheActiveControlIsCleared)
{
    // What a record editor does before saving: the text lands, the exit
    // handler runs once, by the caller.
    Data d;
    EditForm e(app, d);
    int exits = 0;
    e.nome->OnExit = [&](Component*) { ++exits; };
    ASSERT_TRUE(vcl::testing::activate(e.form));
    e.nome->SetFocus();
    QTest::keyClicks(e.nome, "Y");
    // With the handler taken out, clearing the active control still writes the text but calls no
    // exit handler; the explicit call below is then the single one counted.
    NotifyEvent handler = std::move(e.nome->OnExit);
    // A move does not promise to leave the source empty, so the handler is cleared explicitly.
    e.nome->OnExit = nullptr;
    e.form->SetActiveControl(nullptr);
    handler(e.nome);
    // Put back before the focus returns. Entering the edit again is not an exit, so the count
    // stays at 1.
    e.nome->OnExit = handler;
    e.nome->SetFocus();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(d.set.FieldByName("NOME").AsString(), u"AnaY"_s);
    EXPECT_EQ(e.form->ActiveControl(), e.nome);
    e.form->Free();
}

TEST_F(VclTest, DBGridFollowsTheDatasetAndTheUser)
{
    Data d;
    auto* f = createForm<Form>(&app, u"F_Lista"_s);
    auto* grid = new DBGrid(f, u"DBGrid1"_s);
    (new QVBoxLayout(f))->addWidget(grid);
    // Gives the view enough room for the cells clicked below to lie inside its viewport.
    f->resize(500, 300);
    grid->SetDataSource(&d.source);
    ASSERT_TRUE(vcl::testing::activate(f));
    QTableView* v = grid->view();

    // Default columns: one per field.
    EXPECT_EQ(grid->ColumnCount(), 3);
    EXPECT_EQ(grid->FieldCount(), 3);
    EXPECT_EQ(v->model()->headerData(0, Qt::Horizontal).toString(), u"NOME"_s);

    d.set.Last();
    // Grid rows count from 0 and RecNo from 1, so the last of three records is row 2.
    EXPECT_EQ(v->currentIndex().row(), 2);

    // The other direction: clicking row 1, column 1 moves the dataset to record 2 and selects
    // column 1.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 1)).center());
    EXPECT_EQ(d.set.RecNo(), 2);
    EXPECT_EQ(grid->SelectedIndex(), 1);

    // A dataset that refuses to move keeps the grid where it is.
    d.set.BeforeScroll = [](db::DataSet&) { rtl::Abort(); };
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 1)).center());
    EXPECT_EQ(d.set.RecNo(), 2);
    EXPECT_EQ(v->currentIndex().row(), 1);
    // Removed again so that the refusal cannot affect the clicks that follow.
    d.set.BeforeScroll = nullptr;

    QStringList titles;
    grid->OnTitleClick = [&](GridColumn* c) { titles << c->FieldName(); };
    int dbl = 0;
    grid->OnDblClick = [&](Component*) { ++dbl; };
    QHeaderView* h = v->horizontalHeader();
    // Five pixels inside the third section, which is ATIVO among the default columns.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(2) + 5, 5));
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
    // One title only: the double click on a cell does not count as a title click.
    EXPECT_EQ(titles, QStringList{"ATIVO"});
    EXPECT_EQ(dbl, 1);
    f->Free();
}

// A dataset that reads on demand gives the grid more rows as it scrolls to
// its end, and all of them when the dataset goes to its last record.
TEST_F(VclTest, DBGridReadsMoreRowsAsItScrollsToTheEnd)
{
    db::Database base{nullptr, u"Base"_s};
    auto conn = db::openConnection({{u"SERVER NAME"_s, u":memory:"_s}});
    base.adopt(conn);
    db::BindList nada;
    conn->execute(u"CREATE TABLE LISTA (ID NUMBER(10) NOT NULL, NOME VARCHAR2(20))"_s, nada);
    conn->startTransaction();
    for (int i = 1; i <= 300; ++i)
        conn->execute(u"INSERT INTO LISTA (ID, NOME) VALUES (%1, 'linha %1')"_s.arg(i), nada);
    conn->commit();
    db::Query q(base);
    // The order ties rows to values: row n - 1 holds "linha n", which the check of row 99 relies
    // on.
    q.SQL().setText(u"SELECT ID, NOME FROM LISTA ORDER BY ID"_s);
    q.setFetchOnDemand(true);
    // Together with fetch on demand, this makes Open read 50 of the 300 rows.
    q.setPacketRecords(50);
    db::DataSource source(&q);
    auto* f = createForm<Form>(&app, u"F_Lista"_s);
    auto* grid = new DBGrid(f, u"DBGrid1"_s);
    (new QVBoxLayout(f))->addWidget(grid);
    f->resize(500, 300);
    grid->SetDataSource(&source);
    q.Open();
    ASSERT_TRUE(vcl::testing::activate(f));
    QTableView* v = grid->view();
    QAbstractItemModel* m = v->model();
    EXPECT_EQ(m->rowCount(), 50);
    int inseridas = 0;
    // Both ends of the range are included, hence the + 1: rows 50 to 99 count as 50. The lambda
    // writes to a local, so the form, and the model with it, must be freed before this test
    // returns.
    QObject::connect(m, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int de, int ate) {
        inseridas += ate - de + 1;
    });
    v->scrollToBottom();
    // Runs whatever the scroll has queued before the rows are counted.
    QCoreApplication::processEvents();
    // Reaching the end asks for one more packet, not for the remaining 250 rows.
    EXPECT_EQ(inseridas, 50);
    EXPECT_EQ(m->rowCount(), 100);
    EXPECT_EQ(m->index(99, 1).data().toString(), u"linha 100"_s);
    // The last record is known only once everything has been read, so this brings in the other 200
    // rows.
    q.Last();
    EXPECT_EQ(m->rowCount(), 300);
    EXPECT_EQ(v->currentIndex().row(), 299);
    f->Free();
}

TEST_F(VclTest, DBGridDeclaredColumnsHiddenColumnsAndReadOnly)
{
    Data d;
    auto* f = createForm<Form>(&app, u"F_Lista"_s);
    auto* grid = new DBGrid(f, u"DBGrid1"_s);
    // Columns declared before the source is set replace the default one per field, and keep their
    // own order and titles.
    grid->AddColumn("VALOR", "Valor");
    GridColumn* hidden = grid->AddColumn("NOME", "Nome");
    grid->AddColumn("ATIVO");
    grid->SetDataSource(&d.source);
    // A hidden column still counts and keeps its index: ColumnCount stays 3 and the view hides
    // section 1.
    hidden->SetVisible(false);
    grid->SetReadOnly(true);
    QAbstractItemModel* m = grid->view()->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), u"Valor"_s);
    // The third record's 10.5 * 3, with a decimal comma.
    EXPECT_EQ(m->data(m->index(2, 0)).toString(), u"31,5"_s);
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    d.set.Close();
    d.set.CreateDataSet();   // declared columns survive a reopen
    ASSERT_EQ(grid->ColumnCount(), 3);
    EXPECT_TRUE(grid->view()->isColumnHidden(1));
    // Creating the dataset again leaves it without records, while the columns are still there.
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_STREQ(grid->ClassName(), "TDBGrid");
    f->Free();
}

TEST_F(VclTest, TableViewSortOrderFooterAndBands)
{
    Data d;
    auto* f = createForm<Form>(&app, u"F_Inconsistencia"_s);
    auto* view = new DBGrid(f, u"cxGrid1DBTableView1"_s, GridKind::BandedView);
    (new QVBoxLayout(f))->addWidget(view);
    f->resize(600, 300);
    // AddBand returns the index that SetBandIndex takes, so the bands have to exist before their
    // columns are assigned.
    const int dados = view->AddBand("Dados");
    const int valores = view->AddBand("Valores");
    view->AddColumn("NOME", "Nome")->SetBandIndex(dados);
    GridColumn* count = view->AddColumn("ATIVO", "Ativo");
    count->SetBandIndex(dados);
    count->SetSummary(SummaryKind::Count, "Total:,0");
    GridColumn* sum = view->AddColumn("VALOR", "Valor");
    sum->SetBandIndex(valores);
    // The format gives two decimals: 10.5 + 21 + 31.5 is shown as "63,00".
    sum->SetSummary(SummaryKind::Sum, ",0.00");
    view->SetFooterVisible(true);
    view->SetDataSource(&d.source);
    ASSERT_TRUE(vcl::testing::activate(f));

    EXPECT_EQ(view->FooterText(1), u"Total:2"_s);   // null values are not counted
    EXPECT_EQ(view->FooterText(2), u"63,00"_s);
    // A column without a summary has an empty footer cell.
    EXPECT_EQ(view->FooterText(0), QString());

    // The handler reads the focused column's order before the click turns it.
    QStringList seen;
    view->OnTitleClick = [&](GridColumn*) {
        GridColumn* c = view->FocusedColumn();
        seen << c->FieldName() + QString::number(c->SortOrder());
    };
    // Focuses VALOR, the column whose title is clicked below, because the handler reads the
    // focused column and not the one it is passed.
    view->SetSelectedIndex(2);
    QHeaderView* h = view->view()->horizontalHeader();
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(2) + 5, 5));
    // Each click reports the order left by the one before it, so what the third click sets can
    // only be read after the loop.
    EXPECT_EQ(seen, (QStringList{"VALOR0", "VALOR1", "VALOR2"}));
    EXPECT_EQ(sum->SortOrder(), soAscending);
    EXPECT_EQ(h->sortIndicatorSection(), 2);
    // The kind given to the constructor decides the class name; a grid made without one reports
    // TDBGrid.
    EXPECT_STREQ(view->ClassName(), "TcxGridDBBandedTableView");
    f->Free();
}
