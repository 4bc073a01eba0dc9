// The level grid over three separately opened in-memory datasets: invoices,
// their containers and the containers' product lines.

#include "VclFixture.h"

#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "rtl/Exception.h"
#include "vcl/Form.h"
#include "vcl/GridCells.h"
#include "vcl/LevelGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using namespace vcl;

namespace {

struct Fixture {
    Fixture()
    {
        invoices.FieldDefs().Add("ID_INVOICE", db::FieldType::Integer);
        invoices.FieldDefs().Add("NUMERO_INVOICE", db::FieldType::String, 20);
        invoices.CreateDataSet();
        add(invoices, {1, "10/AB"});
        add(invoices, {2, "11/AB"});

        containers.FieldDefs().Add("ID_CONTAINER", db::FieldType::Integer);
        containers.FieldDefs().Add("ID_INVOICE", db::FieldType::Integer);
        containers.FieldDefs().Add("NUMERO_CONTAINER", db::FieldType::String, 20);
        containers.FieldDefs().Add("TIPO", db::FieldType::String, 1);
        containers.FieldDefs().Add("LIBERADO", db::FieldType::Integer);
        containers.CreateDataSet();
        // Values follow the field definitions: container id, invoice id, number, type and the
        // LIBERADO flag.
        add(containers, {10, 1, "MSCU1", "L", 0});
        add(containers, {11, 1, "MSCU2", "T", 0});
        add(containers, {12, 2, "MSCU3", "L", 1});

        lines.FieldDefs().Add("ID_CONTAINER_PRODUTO", db::FieldType::Integer);
        lines.FieldDefs().Add("ID_CONTAINER", db::FieldType::Integer);
        lines.FieldDefs().Add("PRODUTO", db::FieldType::String, 20);
        lines.FieldDefs().Add("QUANTIDADE", db::FieldType::Float);
        lines.CreateDataSet();
        add(lines, {100, 10, "Picanha", 1000.5});
        add(lines, {101, 10, "Fraldinha", 500.25});
        add(lines, {102, 12, "Cupim", 300.0});

        // Belongs to no level. It is the list behind the lookup test: key TIPO, text DESCRICAO.
        units.FieldDefs().Add("TIPO", db::FieldType::String, 1);
        units.FieldDefs().Add("DESCRICAO", db::FieldType::String, 20);
        units.CreateDataSet();
        add(units, {"L", "Local"});
        add(units, {"T", "Terceirizado"});

        form = createForm<Form>(nullptr, u"F_Teste"_s);
        auto* box = new QVBoxLayout(form);
        grid = new LevelGrid(form, u"cxGrid1"_s, form);
        box->addWidget(grid);
        inv = grid->Level();
        inv->SetDataSource(&dsInvoices);
        inv->AddColumn("colNumero", "NUMERO_INVOICE", "Invoice");
        // The master and the detail both call the key ID_INVOICE, hence the same name twice; a
        // container belongs to the invoice with the equal value.
        cont = inv->AddChild("lvContainer", "ID_INVOICE", "ID_INVOICE");
        cont->SetDataSource(&dsContainers);
        cont->AddColumn("colContainer", "NUMERO_CONTAINER", "Container");
        cont->AddColumn("colTipo", "TIPO", "Tipo");
        cont->AddColumn("colLiberado", "LIBERADO", "Liberado");
        // The same link one step down, on ID_CONTAINER. Lines reach their invoice through their
        // container and hold no invoice id.
        prod = cont->AddChild("lvProduto", "ID_CONTAINER", "ID_CONTAINER");
        prod->SetDataSource(&dsLines);
        prod->AddColumn("colProduto", "PRODUTO", "Produto");
        prod->AddColumn("colQuantidade", "QUANTIDADE", "Quantidade");
    }
    // Runs before the members are destroyed, so the grid is gone before the sources and datasets
    // it uses.
    ~Fixture() { delete form; }

    // Appends and posts one record, filling fields by position. Fewer values than fields leave the
    // rest unset; more would index past the last field. Static, so a test can use it on a dataset
    // of its own.
    static void add(db::MemDataSet& ds, const std::vector<rtl::Variant>& values)
    {
        ds.Append();
        for (int i = 0; i < int(values.size()); ++i) ds.Fields(i).setValue(values[size_t(i)]);
        ds.Post();
    }

    db::MemDataSet invoices, containers, lines, units;
    // The datasets are declared above, so they exist when their addresses are taken and outlive
    // these sources.
    db::DataSource dsInvoices{&invoices}, dsContainers{&containers}, dsLines{&lines};
    Form* form = nullptr;
    LevelGrid* grid = nullptr;
    GridLevel *inv = nullptr, *cont = nullptr, *prod = nullptr;
};

}  // namespace

TEST_F(VclTest, LevelGridThreeLevelsExpandAndFollowTheirMasters)
{
    Fixture f;
    // The root holds the two invoices; child records sit under their parents and do not count
    // here.
    EXPECT_EQ(f.grid->view()->model()->rowCount({}), 2);
    // Answers with dataset rows of the child level for one parent row, whether or not that parent
    // is expanded.
    EXPECT_EQ(f.grid->ChildRows(f.cont, 0), (std::vector<int>{0, 1}));
    EXPECT_EQ(f.grid->ChildRows(f.cont, 1), (std::vector<int>{2}));
    EXPECT_EQ(f.grid->ChildRows(f.prod, 0), (std::vector<int>{0, 1}));
    // Container 11 has no lines, which gives an empty list and not an error.
    EXPECT_TRUE(f.grid->ChildRows(f.prod, 1).empty());

    f.grid->Expand(f.inv, 1);
    EXPECT_TRUE(f.grid->Expanded(f.inv, 1));
    EXPECT_FALSE(f.grid->Expanded(f.inv, 0));

    // Focusing the third container's line moves every dataset above it.
    ASSERT_TRUE(f.grid->FocusRecord(f.prod, 2));
    // Line row 2 points to container 12, and that one to invoice 2. Both masters must follow, or a
    // form would show details beside the wrong header.
    EXPECT_EQ(f.lines.FieldByName("PRODUTO").AsString(), "Cupim");
    EXPECT_EQ(f.containers.FieldByName("NUMERO_CONTAINER").AsString(), "MSCU3");
    EXPECT_EQ(f.invoices.FieldByName("NUMERO_INVOICE").AsString(), "11/AB");
    EXPECT_EQ(f.grid->FocusedLevel(), f.prod);

    // A container added to the first invoice appears under it; expansion stays.
    Fixture::add(f.containers, {13, 1, "MSCU4", "L", 0});
    // The new container is the fourth record, so its row is 3, though it is third under its
    // invoice.
    EXPECT_EQ(f.grid->ChildRows(f.cont, 0), (std::vector<int>{0, 1, 3}));
    // The added record made the grid rebuild its rows, and the open state has to survive that.
    EXPECT_TRUE(f.grid->Expanded(f.inv, 1));

    f.grid->Collapse(f.inv, 1);
    EXPECT_FALSE(f.grid->Expanded(f.inv, 1));
}

TEST_F(VclTest, LevelGridFooterAndGroupSumsFollowAnEdit)
{
    Fixture f;
    // The whole level, whatever the container: 1000.5 + 500.25 + 300 = 1800.75.
    EXPECT_DOUBLE_EQ(f.prod->FooterSum("QUANTIDADE"), 1800.75);
    // Just the lines whose master key is 10: 1000.5 + 500.25.
    EXPECT_DOUBLE_EQ(f.prod->FooterSumFor(rtl::Variant(10), "QUANTIDADE"), 1500.75);

    ASSERT_TRUE(f.grid->EditCell(f.prod->ColumnByName("colQuantidade"), 1, "600,25"));
    // EditCell leaves the dataset in edit, so the change is posted separately. Going from 500,25
    // to 600,25 lifts both sums by 100.
    f.lines.Post();
    EXPECT_DOUBLE_EQ(f.prod->FooterSum("QUANTIDADE"), 1900.75);
    EXPECT_DOUBLE_EQ(f.prod->FooterSumFor(rtl::Variant(10), "QUANTIDADE"), 1600.75);

    // Grouping the containers by type: group rows, their sums, expand and collapse.
    f.cont->SetGroupBy("TIPO");
    // Counts across the level: the two "L" containers belong to different invoices.
    EXPECT_EQ(f.cont->GroupCount(rtl::Variant("L")), 2);
    // LIBERADO is 0 in container 10 and 1 in container 12, so the group's sum is 1.
    EXPECT_DOUBLE_EQ(f.cont->GroupSum(rtl::Variant("L"), "LIBERADO"), 1);
    f.grid->Expand(f.inv, 0);
    f.grid->ExpandGroup(f.cont, rtl::Variant("T"));
    EXPECT_TRUE(f.grid->GroupExpanded(f.cont, rtl::Variant("T")));
    // The last argument turns the call into a collapse; left out, it expands.
    f.grid->ExpandGroup(f.cont, rtl::Variant("T"), false);
    EXPECT_FALSE(f.grid->GroupExpanded(f.cont, rtl::Variant("T")));
    auto* model = f.grid->view()->model();
    const QModelIndex invoice0 = model->index(0, 0, {});
    EXPECT_EQ(model->rowCount(invoice0), 3);   // the column titles, groups "L" and "T"
    EXPECT_EQ(model->index(0, 0, invoice0).data().toString(), "Container");
    // Enabled and nothing else: the titles row can be neither selected nor edited, so it does not
    // pass for a record.
    EXPECT_EQ(model->flags(model->index(0, 0, invoice0)), Qt::ItemIsEnabled);
    // Row 0 holds the titles, so the first group is at 1. Its text is the column's caption
    // followed by the value.
    EXPECT_EQ(model->index(1, 0, invoice0).data().toString(), "Tipo: L");
}

TEST_F(VclTest, LevelGridColumnLockSetAtRunTimeRefusesTyping)
{
    Fixture f;
    LevelColumn* tipo = f.cont->ColumnByName("colTipo");
    EXPECT_TRUE(f.grid->CellEditable(tipo, 0));
    tipo->SetReadOnly(true);
    // A locked column refuses with false, not with an exception.
    EXPECT_FALSE(f.grid->EditCell(tipo, 0, "T"));
    // The refusal comes before the dataset is put into edit; otherwise an empty change would be
    // left pending.
    EXPECT_EQ(f.containers.State(), db::DataSetState::Browse);

    // Through the keyboard: the focused cell does not open an editor.
    f.form->show();
    f.grid->FocusRecord(f.cont, 0);
    f.grid->SetFocusedColumn(tipo);
    f.grid->view()->setFocus();
    // On an editable cell the letter would open an editor and Return would commit "T".
    QTest::keyClicks(f.grid->view(), "T");
    QTest::keyClick(f.grid->view(), Qt::Key_Return);
    f.containers.First();
    EXPECT_EQ(f.containers.FieldByName("TIPO").AsString(), "L");

    tipo->SetReadOnly(false);
    tipo->SetCaption("Tipo Estufagem");
    tipo->SetVisible(false);
    // The level has three columns, so one hidden leaves two.
    EXPECT_EQ(f.cont->VisibleColumns().size(), 2u);
    tipo->SetVisible(true);
    // Works again after the lock is lifted and the column has been renamed, hidden and shown, so
    // the column object stays valid throughout.
    EXPECT_TRUE(f.grid->EditCell(tipo, 0, "T"));
    f.containers.Post();
    EXPECT_EQ(f.containers.FieldByName("TIPO").AsString(), "T");
}

TEST_F(VclTest, LevelGridCheckColumnPostsAtOnce)
{
    Fixture f;
    int posts = 0;
    // Counts posts, to show that a toggle stores the record by itself and does so once.
    f.containers.AfterPost = [&](db::DataSet&) { ++posts; };
    LevelColumn* lib = f.cont->ColumnByName("colLiberado");
    // The value for checked comes first, the one for unchecked second.
    lib->SetCheckBox(rtl::Variant(1), rtl::Variant(0));
    ASSERT_TRUE(f.grid->ToggleCheck(lib, 1));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(f.containers.State(), db::DataSetState::Browse);
    EXPECT_TRUE(lib->IsChecked(1));
    // Through the model, as a click on the box does.
    auto* model = f.grid->view()->model();
    f.grid->Expand(f.inv, 1);
    // The column titles take row 0 under the invoice, so row 1 is its first container, which is
    // dataset row 2. Column 2 is colLiberado.
    const QModelIndex cell = model->index(1, 2, model->index(1, 0, {}));   // under the titles row
    EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_TRUE(model->setData(cell, Qt::Unchecked, Qt::CheckStateRole));
    // The model's path posts as ToggleCheck does, bringing the count from 1 to 2.
    EXPECT_EQ(posts, 2);
    EXPECT_FALSE(lib->IsChecked(2));

    // A refused post leaves the record as it was, not in edit.
    f.containers.BeforePost = [](db::DataSet&) { throw rtl::EAbort(); };
    // The abort passes through to the caller; the grid does not hide it.
    EXPECT_THROW(f.grid->ToggleCheck(lib, 0), rtl::EAbort);
    // Before the exception leaves, the pending edit has to be cancelled. Otherwise the record
    // would stay in edit with the new value in it.
    EXPECT_EQ(f.containers.State(), db::DataSetState::Browse);
    EXPECT_FALSE(lib->IsChecked(0));
}

TEST_F(VclTest, LevelGridEventsStylesSelectionAndEditors)
{
    Fixture f;
    // Can-focus-record refuses the second invoice.
    f.inv->OnCanFocusRecord = [](GridLevel*, int row, bool& allow) { allow = row != 1; };
    EXPECT_TRUE(f.grid->FocusRecord(f.inv, 0));
    EXPECT_FALSE(f.grid->FocusRecord(f.inv, 1));
    // The refusal comes before the cursor moves, so the dataset still stands on the first invoice.
    EXPECT_EQ(f.invoices.FieldByName("ID_INVOICE").AsInteger(), 1);

    // Per-cell colour from the handler, over the column's style.
    f.cont->ColumnByName("colTipo")->SetStyle({QColor(Qt::lightGray), {}, false});
    // The handler receives the style with the column's settings already in it and changes what it
    // needs. Row 0 keeps the light grey because the handler leaves it alone.
    f.cont->OnGetCellStyle = [](GridLevel*, LevelColumn* c, int row, CellStyle& s) {
        if (c->FieldName() == "TIPO" && row == 1) s.background = Qt::red;
    };
    EXPECT_EQ(f.grid->CellStyleOf(f.cont->ColumnByName("colTipo"), 0).background, QColor(Qt::lightGray));
    EXPECT_EQ(f.grid->CellStyleOf(f.cont->ColumnByName("colTipo"), 1).background, QColor(Qt::red));

    // Cell click.
    QString clicked;
    f.inv->OnCellClick = [&](GridLevel*, LevelColumn* c, int row) { clicked = c->Name() + QString::number(row); };
    // The click below needs a visible, laid-out view for its rectangle.
    f.form->show();
    auto* view = f.grid->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0, {})).center());
    // The handler joins the column's name and the row, so this checks both arguments at once.
    EXPECT_EQ(clicked, "colNumero0");

    // Multi-row selection.
    f.grid->SetMultiSelect(true);
    f.grid->Expand(f.inv, 0);
    // The first call passes false and the second keeps the default; after both, rows 0 and 1 are
    // selected together.
    f.grid->SelectRow(f.cont, 0, false);
    f.grid->SelectRow(f.cont, 1);
    EXPECT_EQ(f.grid->SelectedRows(f.cont), (std::vector<int>{0, 1}));

    // Button edit: F3 on the focused cell.
    int f3 = 0;
    LevelColumn* cnt = f.cont->ColumnByName("colContainer");
    cnt->SetButtonEdit();
    cnt->OnButtonClick = [&](LevelColumn*) { ++f3; };
    f.grid->FocusRecord(f.cont, 0);
    f.grid->SetFocusedColumn(cnt);
    view->setFocus();
    // Sent to the view with no editor open: the focused cell alone has to be enough for F3 to act
    // as its button.
    QTest::keyClick(view, Qt::Key_F3);
    EXPECT_EQ(f3, 1);

    // Lookup with free typing: a list text writes its key, anything else as typed.
    LevelColumn* tipo = f.cont->ColumnByName("colTipo");
    tipo->SetLookup(&f.units, "TIPO", "DESCRICAO");
    // The record holds the key "T"; the cell shows the text the list gives for it.
    EXPECT_EQ(f.grid->CellText(tipo, 1), "Terceirizado");
    ASSERT_TRUE(f.grid->EditCell(tipo, 0, "Terceirizado"));
    f.containers.Post();
    // The typed text was found in the list, so its key is stored and not the text.
    EXPECT_EQ(f.containers.FieldByName("TIPO").AsString(), "T");
    ASSERT_TRUE(f.grid->EditCell(tipo, 0, "X"));
    f.containers.Post();
    // "X" matches no text in the list and is stored as it stands.
    EXPECT_EQ(f.containers.FieldByName("TIPO").AsString(), "X");
}

TEST_F(VclTest, LevelGridNewItemRowAppends)
{
    Fixture f;
    f.inv->SetNewItemRow(true);
    auto* model = f.grid->view()->model();
    // Two invoices plus the blank row, which comes last at index 2.
    EXPECT_EQ(model->rowCount({}), 3);
    EXPECT_TRUE(model->setData(model->index(2, 0, {}), "12/AB", Qt::EditRole));
    // Writing to the blank row appends a record and leaves it open, so further cells can be filled
    // before the Post.
    EXPECT_EQ(f.invoices.State(), db::DataSetState::Insert);
    f.invoices.Post();
    EXPECT_EQ(f.invoices.RecordCount(), 3);
    // Three records now, and a fresh blank row below them.
    EXPECT_EQ(model->rowCount({}), 4);
    f.inv->SetReadOnly(true);
    // Read-only also covers the blank row, now at index 3; otherwise a locked level would still
    // accept new records.
    EXPECT_FALSE(model->flags(model->index(3, 0, {})) & Qt::ItemIsEditable);
}

// Typing into the new-item row and pressing Tab goes on in the next cell of
// the record the typing appended, as it does in any other row.
TEST_F(VclTest, LevelGridNewItemRowTabMovesToTheNextCell)
{
    Fixture f;
    // Detaches the container level, so the test deals with the invoice rows alone.
    f.cont->SetDataSource(nullptr);
    // Gives the level a second cell for Tab to go to.
    f.inv->AddColumn("colId", "ID_INVOICE", "Id");
    f.inv->SetNewItemRow(true);
    f.form->show();
    f.form->activateWindow();
    // Keys are sent to whatever has the focus, and that requires an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.form));
    QTreeView* view = f.grid->view();
    auto* model = view->model();
    view->setFocus();
    view->setCurrentIndex(model->index(2, 0, {}));
    // Looked up again for each key, because the first character opens an editor and moves the
    // focus into it. With nothing focused the keys go to the view.
    auto foco = [view] { return QApplication::focusWidget() ? QApplication::focusWidget() : view; };
    // Each key to whatever has the focus: the first one opens the cell's editor.
    for (const char ch : std::string("12/AB")) QTest::keyClick(foco(), ch);
    QTest::keyClick(foco(), Qt::Key_Tab);
    // Tab committed the cell but not the record: it is still the one being inserted, at row 2, and
    // the focus is in its second cell.
    ASSERT_EQ(f.invoices.State(), db::DataSetState::Insert);
    EXPECT_EQ(view->currentIndex().row(), 2);
    EXPECT_EQ(view->currentIndex().column(), 1);
    QTest::keyClicks(foco(), "3");
    // Enter, where the grid says so, commits and goes on as Tab does; past a
    // level's last cell the next row's first.
    f.grid->SetEnterAsTab(true);
    QTest::keyClick(foco(), Qt::Key_Return);
    // Past the last cell of row 2 comes the first of row 3, which is the blank row again now that
    // the typed record has taken its place.
    EXPECT_EQ(view->currentIndex().row(), 3);
    EXPECT_EQ(view->currentIndex().column(), 0);
    // Reaching the new-item row left the typed record: it is posted.
    EXPECT_EQ(f.invoices.State(), db::DataSetState::Browse);

    // A record its checks refuse keeps the focus and stays being typed.
    f.invoices.BeforePost = [](db::DataSet& d) {
        // Refuses a record without an invoice number. Abort stops the Post without an error
        // message.
        if (d.FieldByName("NUMERO_INVOICE").AsString().isEmpty()) rtl::Abort();
    };
    view->setCurrentIndex(model->index(3, 1, {}));
    // Starts a record from its second column, leaving empty the number the check insists on.
    ASSERT_TRUE(model->setData(model->index(3, 1, {}), "4", Qt::EditRole));   // an ID, no number
    ASSERT_EQ(f.invoices.State(), db::DataSetState::Insert);
    // With the unfinished record at row 3 the blank row has moved to 4. Going there leaves the
    // record, which makes the grid try to post it.
    view->setCurrentIndex(model->index(4, 0, {}));
    EXPECT_EQ(f.invoices.State(), db::DataSetState::Insert);
    // The refused post brings the current cell back, so the cursor does not stand on one record
    // while another is being typed.
    EXPECT_EQ(view->currentIndex().row(), 3);
    // Drops the refused record first, then its check, so that the last record is the one typed
    // earlier: 12/AB with id 3.
    f.invoices.Cancel();
    f.invoices.BeforePost = nullptr;
    f.invoices.Last();
    EXPECT_EQ(f.invoices.FieldByName("NUMERO_INVOICE").AsString(), "12/AB");
    EXPECT_EQ(f.invoices.FieldByName("ID_INVOICE").AsInteger(), 3);
    EXPECT_EQ(f.invoices.RecordCount(), 3);
}

TEST_F(VclTest, LevelGridDrawsFooterAndGroupFooterSumsWithTheirMasks)
{
    Fixture f;
    // The top level's band: a count under the invoice column.
    f.inv->ColumnByName("colNumero")->SetSummary(SummaryKind::Count, u"0 invoices"_s);
    // Defining a summary does not show the band; the level's footer has to be switched on as well.
    EXPECT_FALSE(f.grid->FooterBandShown());
    f.inv->SetFooterVisible(true);
    EXPECT_TRUE(f.grid->FooterBandShown());
    // The mask is filled with the count of records: its 0 becomes 2 and the rest is copied as
    // text.
    EXPECT_EQ(f.grid->DrawnFooterBand(f.inv->ColumnByName("colNumero")), "2 invoices");

    // A child level's footer row under each parent record's block; without a
    // mask of its own the sum takes the field's display mask.
    f.lines.FieldByName("QUANTIDADE").setDisplayFormat(u",0.000"_s);
    // No mask is given here, so the sum falls back on the one set on the field.
    f.prod->ColumnByName("colQuantidade")->SetSummary(SummaryKind::Sum);
    f.prod->SetFooterVisible(true);
    // The row is that of the parent: container row 0 has 1000.5 + 500.25 = 1500.75, drawn with
    // three decimals.
    EXPECT_EQ(f.grid->DrawnFooter(f.prod, 0, f.prod->ColumnByName("colQuantidade")), "1.500,750");
    EXPECT_EQ(f.grid->DrawnFooter(f.prod, 2, f.prod->ColumnByName("colQuantidade")), "300,000");
    // A column without a summary leaves its place in the footer empty.
    EXPECT_EQ(f.grid->DrawnFooter(f.prod, 0, f.prod->ColumnByName("colProduto")), "");
    EXPECT_EQ(f.grid->DrawnFooter(f.prod, 1, f.prod->ColumnByName("colQuantidade")), "");   // no lines, no footer
    // Plain cells take the same field mask, so values and their sum line up.
    EXPECT_EQ(f.grid->CellText(f.prod->ColumnByName("colQuantidade"), 0), "1.000,500");

    // An edit shows at once in the drawn sums.
    ASSERT_TRUE(f.grid->EditCell(f.prod->ColumnByName("colQuantidade"), 1, "600,25"));
    f.lines.Post();
    // The drawn footer is worked out from the current records: 1000.5 + 600.25 = 1600.75.
    EXPECT_EQ(f.grid->DrawnFooter(f.prod, 0, f.prod->ColumnByName("colQuantidade")), "1.600,750");

    // Group footers of a grouped level, one per group, under its records.
    f.cont->ColumnByName("colLiberado")->SetGroupSummary(SummaryKind::Sum, u"#,##0"_s);
    f.cont->SetGroupBy("TIPO");
    // This is the "L" group under the first invoice, with container 10 alone and so 0. The other
    // "L" container, with a 1, lies under the second invoice and has its own footer. GroupSum, by
    // contrast, adds up the whole level.
    EXPECT_EQ(f.grid->DrawnGroupFooter(f.cont, {"L"}, f.cont->ColumnByName("colLiberado")), "0");
    Fixture::add(f.containers, {13, 1, "MSCU4", "L", 1200});
    // The new container belongs to invoice 1, so the sum is 0 + 1200; a sum over both invoices
    // would have drawn 1.201.
    EXPECT_EQ(f.grid->DrawnGroupFooter(f.cont, {"L"}, f.cont->ColumnByName("colLiberado")), "1.200");
    EXPECT_EQ(f.grid->DrawnGroupText(f.cont, {"T"}), "Tipo: T");
    auto* model = f.grid->view()->model();
    const QModelIndex invoice0 = model->index(0, 0, {});
    // Index 1, as the titles row comes first under the invoice.
    const QModelIndex groupL = model->index(1, 0, invoice0);
    ASSERT_EQ(groupL.data().toString(), "Tipo: L");
    EXPECT_EQ(model->rowCount(groupL), 3);   // two containers and the group's footer
    // The footer is the group's last row and, like the titles, can be neither selected nor edited.
    EXPECT_EQ(model->flags(model->index(2, 0, groupL)), Qt::ItemIsEnabled);
}

TEST_F(VclTest, LevelGridGroupsByASecondField)
{
    Fixture f;
    // Groups by container and, inside that, by product. A group is then named by its path, such as
    // 10 and Picanha.
    f.prod->SetGroupBy("ID_CONTAINER", "PRODUTO");
    f.prod->ColumnByName("colQuantidade")->SetGroupSummary(SummaryKind::Sum, u",0.00"_s);
    // Called with the text already made up, to which it adds the number of lines. It applies to
    // the inner groups: the outer one below is drawn without a count.
    f.prod->OnGetSubGroupText = [](GridLevel* l, const QStringList& path, QString& text) {
        text += u"  (%1)"_s.arg(l->GroupCount(path));
    };
    // A second Picanha line in container 10, so one inner group has two records to count and add.
    Fixture::add(f.lines, {103, 10, "Picanha", 10.0});
    f.grid->FullExpand();
    // The level has no column for ID_CONTAINER, so the field's name stands in for a caption;
    // PRODUTO has one and shows as "Produto".
    EXPECT_EQ(f.grid->DrawnGroupText(f.prod, {"10"}), "ID_CONTAINER: 10");
    EXPECT_EQ(f.grid->DrawnGroupText(f.prod, {"10", "Picanha"}), "Produto: Picanha  (2)");
    // 1000.5 + 10 for the inner group. The outer footer adds the Fraldinha line of 500.25 and
    // comes to 1510.75.
    EXPECT_EQ(f.grid->DrawnGroupFooter(f.prod, {"10", "Picanha"}, f.prod->ColumnByName("colQuantidade")), "1.010,50");
    EXPECT_EQ(f.grid->DrawnGroupFooter(f.prod, {"10"}, f.prod->ColumnByName("colQuantidade")), "1.510,75");
    EXPECT_DOUBLE_EQ(f.prod->GroupSum(QStringList{"10", "Fraldinha"}, "QUANTIDADE"), 500.25);
    f.grid->ExpandGroup(f.prod, QStringList{"10", "Picanha"}, false);
    // Closing one inner group leaves the others with their texts and counts.
    EXPECT_EQ(f.grid->DrawnGroupText(f.prod, {"12", "Cupim"}), "Produto: Cupim  (1)");
}

TEST_F(VclTest, LevelGridMemoCellTypedAndSaved)
{
    Fixture f;
    // The dataset is closed so that a field can be added to its definitions, then created again
    // with the extra column and filled anew.
    f.containers.Close();
    f.containers.FieldDefs().Add("OBSERVACAO", db::FieldType::Memo);
    f.containers.CreateDataSet();
    // Six values now, the last one being the memo, with the line break in its stored form.
    Fixture::add(f.containers, {10, 1, "MSCU1", "L", 0, "primeira\r\nsegunda"});
    LevelColumn* obs = f.cont->AddColumn("colObs", "OBSERVACAO", "Observação Expedição");
    obs->SetMemo();
    f.form->resize(600, 400);
    f.form->show();
    // The container is a child row and has to be expanded before its cell can be focused and
    // edited.
    f.grid->FullExpand();
    EXPECT_EQ(f.grid->CellText(obs, 0), "primeira segunda");
    ASSERT_TRUE(f.grid->FocusRecord(f.cont, 0));
    f.grid->SetFocusedColumn(obs);
    auto* view = f.grid->view();
    view->setFocus();
    view->edit(view->currentIndex());
    auto* memo = view->viewport()->findChild<QPlainTextEdit*>();
    ASSERT_NE(memo, nullptr);
    // The stored \r\n reaches the editor as a single \n; on the way back it is turned into \r\n
    // again.
    EXPECT_EQ(memo->toPlainText(), "primeira\nsegunda");
    // Enter starts a new line in the cell instead of leaving it.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, u"terceira"_s);
    // Still open after Return and more typing, so the key went into the text and did not close the
    // editor.
    EXPECT_TRUE(memo->isVisible());
    // A protected slot of the view, so it is called by name. It writes the text to the record,
    // which the Post then saves.
    QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, memo));
    f.containers.Post();
    EXPECT_EQ(f.containers.FieldByName("OBSERVACAO").AsString(), "primeira\r\nsegunda\r\nterceira");
}

TEST_F(VclTest, LevelGridButtonCellDrawsItsButtonAndAMaskedCellTypesThroughIt)
{
    Fixture f;
    f.form->resize(600, 400);
    f.form->show();
    f.grid->FullExpand();
    LevelColumn* cnt = f.cont->ColumnByName("colContainer");
    int clicks = 0;
    cnt->SetButtonEdit();
    cnt->OnButtonClick = [&](LevelColumn*) { ++clicks; };
    ASSERT_TRUE(f.grid->FocusRecord(f.cont, 0));
    f.grid->SetFocusedColumn(cnt);
    auto* view = f.grid->view();
    // Lets the view finish its layout and painting before the cell is measured.
    QApplication::processEvents();
    // The focused record's cell shows the button; a click on it is a lookup.
    const QRect cell = view->visualRect(view->currentIndex());
    QImage shot(view->viewport()->size(), QImage::Format_ARGB32);
    view->viewport()->render(&shot);
    const QRect button = CellDelegate::ButtonRect(cell);
    // Compares the button's centre with a point two pixels from the left edge of the same cell, at
    // the same height, where no button is drawn.
    EXPECT_NE(shot.pixel(button.center()), shot.pixel(QPoint(cell.left() + 2, cell.center().y())));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_EQ(clicks, 1);

    // The container number's mask: letters up-cased, digits in their places, literals left out.
    f.containers.FieldByName("NUMERO_CONTAINER").setEditMask(u">LLLL 000000-0;0;_"_s);
    // The stored value is MSCU2: four letters, the mask's space, then 2 in the first of six digit
    // places. The five places left and the one after the dash show the blank character.
    EXPECT_EQ(f.grid->CellText(cnt, 1), "MSCU 2_____-_");   // a short value leaves blanks
    view->edit(view->currentIndex());
    auto* line = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    // Selects the old number, so the typing replaces it from the first place of the mask.
    line->selectAll();
    QTest::keyClicks(line, u"abcd1234567"_s);
    // The letters are turned to capitals by the mask, and the space and dash appear without being
    // typed.
    EXPECT_EQ(line->displayText(), "ABCD 123456-7");
    QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, line));
    f.containers.Post();
    // Stored without the mask's space and dash: eleven characters, as typed but in capitals.
    EXPECT_EQ(f.containers.FieldByName("NUMERO_CONTAINER").AsString(), "ABCD1234567");
    EXPECT_EQ(f.grid->CellText(cnt, 0), "ABCD 123456-7");
}

TEST_F(VclTest, LevelGridNumbersShowWithTheirDisplayMasks)
{
    Fixture f;
    LevelColumn* qtd = f.prod->ColumnByName("colQuantidade");
    // With no mask the number has a decimal comma but no thousands separator.
    EXPECT_EQ(f.grid->CellText(qtd, 0), "1000,5");
    qtd->SetDisplayFormat(u",0.000"_s);
    EXPECT_EQ(f.grid->CellText(qtd, 0), "1.000,500");
    // A drop-down of the values themselves shows the value as the column does, not as the list holds it.
    db::MemDataSet precos;
    precos.FieldDefs().Add("QUANTIDADE", db::FieldType::Float);
    precos.CreateDataSet();
    Fixture::add(precos, {1000.5});
    // Key and text are the same field here, so the list has nothing better to show than the value;
    // the column's mask still applies to it.
    qtd->SetLookup(&precos, "QUANTIDADE", "QUANTIDADE");
    EXPECT_EQ(f.grid->CellText(qtd, 0), "1.000,500");
    // Clearing the column's mask makes way for the field's: two decimals now, where the column had
    // asked for three.
    qtd->SetDisplayFormat({});
    f.lines.FieldByName("QUANTIDADE").setDisplayFormat(u",0.00"_s);
    EXPECT_EQ(f.grid->CellText(qtd, 0), "1.000,50");
}
