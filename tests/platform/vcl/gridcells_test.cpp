// The data grid's cell kinds: check boxes, button edits, memos and masked cells.

#include "VclFixture.h"

#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "vcl/DBGrids.h"
#include "vcl/Form.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace vcl;

namespace {

// Two-record dataset bound to a five-column grid in a visible form. The tests address columns by
// the order of the AddColumn calls: 0 SELECIONADO, 1 FORNECEDOR, 2 OBSERVACAO, 3 CNPJ, 4 VALOR. A
// column inserted in the middle would shift those numbers in the three tests.
struct Orders {
    Orders()
    {
        set.FieldDefs().Add("SELECIONADO", db::FieldType::Integer);
        set.FieldDefs().Add("FORNECEDOR", db::FieldType::String, 20);
        set.FieldDefs().Add("OBSERVACAO", db::FieldType::Memo);
        set.FieldDefs().Add("CNPJ", db::FieldType::String, 14);
        set.FieldDefs().Add("VALOR", db::FieldType::Float);
        set.CreateDataSet();
        for (int i = 0; i < 2; ++i) {
            set.Append();
            set.FieldByName("SELECIONADO").setAsInteger(0);
            set.FieldByName("FORNECEDOR").setAsString(i == 0 ? "Frigo" : "Embalagens");
            set.FieldByName("OBSERVACAO").setAsString("linha 1\r\nlinha 2");
            set.FieldByName("CNPJ").setAsString("12345678000195");
            set.FieldByName("VALOR").setAsFloat(i == 0 ? 12500 : 2100.5);
            set.Post();
        }
        // Leaves the cursor on the first record, so a test that acts on row 1 can tell whether the
        // grid moved it.
        set.First();
        form = createForm<Form>(nullptr, u"F_Grade"_s);
        auto* box = new QVBoxLayout(form);
        grid = new DBGrid(form, u"cxGridDBTV"_s, GridKind::TableView, form);
        box->addWidget(grid);
        grid->SetDataSource(&source);
        grid->AddColumn("SELECIONADO", "")->SetCheckBox();
        grid->AddColumn("FORNECEDOR", "Fornecedor");
        grid->AddColumn("OBSERVACAO", "Observação")->SetMemo();
        grid->AddColumn("CNPJ", "CNPJ");
        grid->AddColumn("VALOR", "Valor");
        form->resize(700, 300);
        // Shown here because visualRect and the simulated clicks need a laid-out view.
        form->show();
    }
    // The body of a destructor runs before its members are destroyed, so the grid goes while the
    // source and dataset it reads still exist.
    ~Orders() { delete form; }
    db::MemDataSet set;
    // Takes the address of the dataset, which is declared first and therefore built before and
    // destroyed after the source.
    db::DataSource source{&set};
    Form* form = nullptr;
    DBGrid* grid = nullptr;
};

}  // namespace

TEST_F(VclTest, DBGridCheckBoxCellTogglesAndPostsAtOnce)
{
    Orders o;
    auto* view = o.grid->view();
    const QModelIndex tick = view->model()->index(1, 0);
    EXPECT_EQ(tick.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(tick.data(Qt::DisplayRole).toString(), "");   // no 0/1 text
    EXPECT_TRUE(view->model()->flags(tick) & Qt::ItemIsUserCheckable);
    // A click on the box, as the user does.
    QStyleOptionViewItem opt;
    opt.rect = view->visualRect(tick);
    // Without this feature flag the style reserves no room for a check box and the rectangle comes
    // back empty.
    opt.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view);
    // Item views take mouse input on their viewport, and visualRect is in viewport coordinates
    // too, so the point needs no mapping.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
    // Browse means the click also posted. RecNo 2 shows that it moved the cursor first, since the
    // setup left it on record 1.
    EXPECT_EQ(o.set.State(), db::DataSetState::Browse);
    EXPECT_EQ(o.set.RecNo(), 2);
    EXPECT_EQ(o.set.FieldByName("SELECIONADO").AsInteger(), 1);
    EXPECT_EQ(tick.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // The same toggle without the mouse: the 1 just stored goes back to 0.
    ASSERT_TRUE(o.grid->ToggleCheck(o.grid->Columns(0), 1));
    EXPECT_EQ(o.set.FieldByName("SELECIONADO").AsInteger(), 0);
    // A read-only column refuses.
    o.grid->Columns(0)->SetReadOnly(true);
    EXPECT_FALSE(o.grid->ToggleCheck(o.grid->Columns(0), 1));
}

TEST_F(VclTest, DBGridMemoMaskedAndFormattedCells)
{
    Orders o;
    o.set.FieldByName("VALOR").setDisplayFormat(u",0.00"_s);
    o.set.FieldByName("CNPJ").setEditMask(u"00.000.000/0000-00;0;_"_s);
    // In the mask the comma asks for grouping and the dot marks the decimals, while the output
    // uses the Brazilian separators: 12500 becomes 12.500,00.
    EXPECT_EQ(o.grid->CellText(4, 0), "12.500,00");
    EXPECT_EQ(o.grid->CellText(4, 1), "2.100,50");
    EXPECT_EQ(o.grid->CellText(3, 0), "12.345.678/0001-95");
    // The stored \r\n counts as one break and gives one space, so a memo fits on a single grid
    // line.
    EXPECT_EQ(o.grid->CellText(2, 0), "linha 1 linha 2");
    o.grid->Columns(4)->SetDisplayFormat(u",0.000"_s);   // the column's own mask wins
    EXPECT_EQ(o.grid->CellText(4, 1), "2.100,500");

    auto* view = o.grid->view();
    view->setCurrentIndex(view->model()->index(0, 2));
    view->edit(view->currentIndex());
    // A view makes its cell editors children of the viewport, which is where to look for the one
    // just opened.
    auto* memo = view->viewport()->findChild<QPlainTextEdit*>();
    ASSERT_NE(memo, nullptr);
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, u"linha 3"_s);
    // commitData is a protected slot of the view, hence the call by name. It moves the editor's
    // text to the record, and Post then stores it.
    QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, memo));
    o.set.Post();
    // The editor holds a bare \n for the typed break; what is stored has \r\n like the two lines
    // already there.
    EXPECT_EQ(o.set.FieldByName("OBSERVACAO").AsString(), "linha 1\r\nlinha 2\r\nlinha 3");
}

TEST_F(VclTest, DBGridButtonEditCellDrawsItsButtonOnTheCurrentRecord)
{
    Orders o;
    int clicks = 0;
    GridColumn* forn = o.grid->Columns(1);
    forn->SetButtonEdit();
    forn->OnButtonClick = [&](GridColumn*) { ++clicks; };
    auto* view = o.grid->view();
    view->setCurrentIndex(view->model()->index(0, 1));
    // Lets pending layout and paint events run before the geometry is read.
    QApplication::processEvents();
    const QRect current = view->visualRect(view->model()->index(0, 1));
    const QRect other = view->visualRect(view->model()->index(1, 1));
    // Same size as the viewport, so a viewport point can be used directly as a pixel position.
    QImage shot(view->viewport()->size(), QImage::Format_ARGB32);
    view->viewport()->render(&shot);
    // The button's face differs from the other record's plain cell at the same place.
    const QPoint atButton = CellDelegate::ButtonRect(current).center();
    // Same x as the button but the height of row 1, so the two samples differ in the record alone.
    const QPoint belowIt(atButton.x(), CellDelegate::ButtonRect(other).center().y());
    EXPECT_NE(shot.pixel(atButton), shot.pixel(belowIt));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, atButton);
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, belowIt);
    // Row 1 was not the current record when pressed, so the place where its button would be does
    // not count as a button click.
    EXPECT_EQ(clicks, 1);
}
