// The data-aware family and page controls.

#include "VclFixture.h"

#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "rtl/DateTime.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/Form.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using namespace vcl;

namespace {

// Drives data-aware, page, number and date controls with simulated keys and clicks, then checks
// what reached the record, the lookup list or the events. Record supplies an in-memory dataset
// with one blank row to edit and a two-row company list to look up in, each behind its own data
// source. Tests with data bind a control to a source and a field, make the form visible, act as
// the user would and read the field values and the dataset state.
struct Record {
    Record()
    {
        set.FieldDefs().Add("ATIVO", db::FieldType::String, 1);
        set.FieldDefs().Add("TIPO", db::FieldType::String, 1);
        set.FieldDefs().Add("OPERADOR", db::FieldType::String, 15);
        set.FieldDefs().Add("OBS", db::FieldType::Memo);
        set.FieldDefs().Add("EMPRESA", db::FieldType::Integer);
        set.FieldDefs().Add("DATA", db::FieldType::Date);
        set.CreateDataSet();
        set.Append();
        // Posting leaves the set in Browse state, so a later Edit state can be put down to the
        // control under test.
        set.Post();
        list.FieldDefs().Add("CODIGO", db::FieldType::Integer);
        list.FieldDefs().Add("RAZAO_SOCIAL", db::FieldType::String, 40);
        list.CreateDataSet();
        for (int i = 1; i <= 2; ++i) {
            list.Append();
            list.FieldByName("CODIGO").setAsInteger(i);
            list.FieldByName("RAZAO_SOCIAL").setAsString(i == 1 ? "Matriz" : "Filial");
            list.Post();
        }
        // The loop ends on company 2. Starting from company 1 makes a lookup's move to "Filial"
        // visible.
        list.First();
    }
    db::MemDataSet set;
    // Declared after the dataset it points to, and so destroyed before it.
    db::DataSource source{&set};
    db::MemDataSet list;
    db::DataSource listSource{&list};
};

}  // namespace

TEST_F(VclTest, DataAwareControlsPutTheUsersChangeIntoTheirField)
{
    // One row per control: `make` builds it with its own settings, `act` plays the user, and the
    // loop below does the binding and the checks they share.
    struct Case {
        const char* name;
        const char* field;
        std::function<QWidget*(Form*, Record&)> make;
        std::function<void(QWidget*)> act;
        const char* expected;   // the field's text after the post
    };
    const Case cases[] = {
        {"check box", "ATIVO",
         [](Form* f, Record&) {
             auto* c = new DBCheckBox(f, "DBCheckBox1", "Ativo");
             c->ValueChecked = "S";
             c->ValueUnchecked = "N";
             return c;
         },
         [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }, "S"},
        {"radio group", "TIPO",
         [](Form* f, Record&) {
             auto* g = new DBRadioGroup(f, "cxDBRadioGroup1");
             g->SetItems({"Marítimo", "Aéreo", "Rodoviário"});
             // Values match the captions by position, so a click on button 1, "Aéreo", stores "A".
             g->SetValues({"M", "A", "R"});
             g->SetColumns(3);
             return g;
         },
         [](QWidget* w) { QTest::mouseClick(static_cast<DBRadioGroup*>(w)->Buttons(1), Qt::LeftButton); }, "A"},
        {"combo box", "OPERADOR",
         [](Form* f, Record&) {
             auto* c = new DBComboBox(f, "DBComboBox2");
             c->SetStyle(csDropDownList);
             c->SetItems({"IGUAL", "NULO"});
             return c;
         },
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Down); }, "IGUAL"},
        {"memo", "OBS", [](Form* f, Record&) { return new DBMemo(f, "DBMemo1"); },
         [](QWidget* w) {
             QTest::keyClicks(w, "a");
             // Return is stored as a CR LF pair, hence the expected "a\r\nb".
             QTest::keyClick(w, Qt::Key_Return);
             QTest::keyClicks(w, "b");
         },
         "a\r\nb"},
        {"lookup combo box", "EMPRESA",
         [](Form* f, Record& r) {
             auto* c = new DBLookupComboBox(f, "DBLookupComboBox1");
             c->SetListSource(&r.listSource);
             c->SetKeyField("CODIGO");
             c->SetListField("RAZAO_SOCIAL");
             return c;
         },
         [](QWidget* w) {
             // Nothing is selected at first: one Down reaches company 1, the second company 2,
             // whose key is stored and not its name.
             QTest::keyClick(w, Qt::Key_Down);
             QTest::keyClick(w, Qt::Key_Down);
         },
         "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each control. It is declared before the form, and the form is freed
        // at the end of the pass while the record still exists.
        Record r;
        auto* f = createForm<Form>(&app, u"F_Dados"_s);
        QWidget* w = c.make(f, r);
        (new QVBoxLayout(f))->addWidget(w);
        // DataControl is a separate base of these widgets, so reaching it from QWidget takes a
        // dynamic_cast.
        auto* dc = dynamic_cast<DataControl*>(w);
        dc->SetDataSource(&r.source);
        dc->SetDataField(QString::fromLatin1(c.field));
        ASSERT_TRUE(vcl::testing::activate(f));
        dynamic_cast<Control*>(w)->SetFocus();

        c.act(w);
        // The test never calls Edit itself; the user's action alone must have put the dataset into
        // that state.
        EXPECT_EQ(r.set.State(), db::DataSetState::Edit);
        r.set.Post();
        EXPECT_EQ(r.set.FieldByName(QString::fromLatin1(c.field)).AsString(), QString::fromUtf8(c.expected));
        f->Free();
    }
}

TEST_F(VclTest, LookupComboBoxWritesAtOnceAndMovesItsList)
{
    Record r;
    auto* f = createForm<Form>(&app, u"F_Dados"_s);
    auto* c = new DBLookupComboBox(f, "DBLookupComboBox1");
    c->SetListSource(&r.listSource);
    c->SetKeyField("CODIGO");
    c->SetListField("RAZAO_SOCIAL");
    int scrolls = 0;
    // Counts the moves of the list, to show that choosing a key scrolls it once.
    r.list.AfterScroll = [&](db::DataSet&) { ++scrolls; };

    // Without a data field: the key chosen by code moves the list.
    c->SetKeyValue(2);
    EXPECT_EQ(c->Text(), u"Filial"_s);
    EXPECT_EQ(r.list.RecNo(), 2);
    EXPECT_EQ(scrolls, 1);

    c->SetDataSource(&r.source);
    c->SetDataField("EMPRESA");
    EXPECT_EQ(c->currentIndex(), -1);   // the record has no company yet
    ASSERT_TRUE(vcl::testing::activate(f));
    c->SetFocus();
    QTest::keyClick(c, Qt::Key_Down);
    // Read without a Post: the key must be in the field as soon as the choice is made. Down went
    // from no selection to the first row, company 1.
    EXPECT_EQ(r.set.FieldByName("EMPRESA").AsInteger(), 1);
    EXPECT_EQ(r.list.RecNo(), 1);
    f->Free();
}

TEST_F(VclTest, PageControlShowsASheetWithAHiddenTab)
{
    auto* f = createForm<Form>(&app, u"F_Abas"_s);
    auto* pages = new PageControl(f, u"PageControl1"_s);
    auto* first = new TabSheet(pages, u"TabSheet1"_s, u"Geral"_s);
    auto* second = new TabSheet(pages, u"TabSheet2"_s, u"Invoices"_s);
    auto* e1 = new Edit(first, u"Edit1"_s);
    auto* e2 = new Edit(second, u"Edit2"_s);
    (new QVBoxLayout(first))->addWidget(e1);
    (new QVBoxLayout(second))->addWidget(e2);
    (new QVBoxLayout(f))->addWidget(pages);
    QStringList trail;
    pages->OnChange = [&](Component*) { trail << "change"; };
    second->OnShow = [&](Component*) { trail << "show2"; };
    // Hides the tab but not the sheet, which code can still make active, as SetActivePage does
    // below.
    second->SetTabVisible(false);
    ASSERT_TRUE(vcl::testing::activate(f));

    EXPECT_EQ(e2->Parent(), second);
    EXPECT_EQ(second->Parent(), pages);
    EXPECT_EQ(second->GetPageControl(), pages);
    // Its sheet is not the active one, so the edit cannot take focus yet.
    EXPECT_FALSE(e2->CanFocus());
    // The other page's edit is out of reach of the tab order.
    EXPECT_EQ(f->FindNextControl(e1), pages);
    EXPECT_EQ(f->FindNextControl(pages), e1);

    pages->SetActivePage(second);
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_FALSE(second->TabVisible());
    EXPECT_TRUE(e2->CanFocus());
    e2->SetFocus();
    EXPECT_EQ(f->ActiveControl(), e2);
    EXPECT_EQ(trail, QStringList{"show2"});   // code does not fire OnChange

    second->SetTabVisible(true);
    pages->SetActivePage(first);
    // Goes through the tab bar to imitate the user; SetActivePage would leave OnChange silent.
    pages->tabBar()->setCurrentIndex(1);   // as a click on the tab does
    EXPECT_EQ(pages->ActivePage(), second);
    // The first "show2" is from the activation by code, the second from the tab, with OnShow
    // running before OnChange. Going back to the first sheet logged nothing.
    EXPECT_EQ(trail, (QStringList{"show2", "show2", "change"}));
    f->Free();
}

TEST_F(VclTest, NumEditTakesBrazilianNumbers)
{
    auto* f = createForm<Form>(&app, u"F_Num"_s);
    auto* n = new NumEdit(f, u"edtCotacao"_s, 4);
    n->SetValue(1234.5);
    // The 4 passed to the constructor is the number of decimals, so 1234.5 is padded to four
    // places after a comma.
    EXPECT_EQ(n->Text(), u"1234,5000"_s);
    EXPECT_DOUBLE_EQ(n->Value(), 1234.5);
    n->clear();
    QTest::keyClicks(n, "12.3,5");   // the point is no decimal separator here
    // The typed point is dropped and the comma kept, giving 123.5. Typed text is not padded to
    // four decimals at this stage.
    EXPECT_EQ(n->Text(), u"123,5"_s);
    EXPECT_DOUBLE_EQ(n->Value(), 123.5);
    f->Free();
}

TEST_F(VclTest, DateEditTakesADateTypedIntoItBlankOrOverASelectedDate)
{
    // Created without an owner, so the test deletes the form itself.
    Form* form = createForm<Form>(nullptr, u"F_Datas"_s);
    auto* box = new QVBoxLayout(form);
    auto* de = new DateEdit(form, u"dtInicio"_s, form);
    box->addWidget(de);
    form->show();
    int changes = 0;
    de->OnChange = [&](Component*) { ++changes; };
    ASSERT_TRUE(de->IsEmpty());
    de->setFocus();
    // Eight digits in day, month, year order, with no separators: 15, 03, 2026.
    QTest::keyClicks(de, u"15032026"_s);
    EXPECT_EQ(de->date(), QDate(2026, 3, 15));
    EXPECT_GT(changes, 0);

    // Over the whole date selected, the typing starts a new date.
    de->selectAll();
    QTest::keyClicks(de, u"01122025"_s);
    EXPECT_EQ(de->date(), QDate(2025, 12, 1));

    // A blank edit's calendar opens at the current month.
    de->Clear();
    ASSERT_TRUE(de->IsEmpty());
    QCalendarWidget* cal = de->calendarWidget();
    ASSERT_NE(cal, nullptr);
    // Puts the calendar on a far-off page first, so the current month can appear only if opening
    // the pop-up moves it.
    cal->setCurrentPage(1899, 12);
    QTest::mouseClick(de, Qt::LeftButton, {}, QPoint(de->width() - 6, de->height() / 2));   // the arrow opens the pop-up
    QApplication::processEvents();
    EXPECT_EQ(cal->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(cal->monthShown(), QDate::currentDate().month());
    // Opening the calendar must not pick a date on its own.
    EXPECT_TRUE(de->IsEmpty());
    delete form;
}

TEST_F(VclTest, DataAwareDateEditShowsItsDateWithoutChangingTheRecord)
{
    Record r;
    r.set.Edit();
    r.set.FieldByName("DATA").setAsDateTime(rtl::EncodeDate(2025, 5, 10));
    // Posted before the control is bound, so the Browse checks below start from a record at rest.
    r.set.Post();
    Form* form = createForm<Form>(nullptr, u"F_DataRegistro"_s);
    auto* box = new QVBoxLayout(form);
    auto* de = new DBDateEdit(form, u"cxDBDateEdit1"_s, form);
    box->addWidget(de);
    de->SetDataSource(&r.source);
    de->SetDataField(u"DATA"_s);
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(de->date(), QDate(2025, 5, 10));
    // Filling the control from the field must not count as a user's change, which would put the
    // record into Edit.
    EXPECT_EQ(r.set.State(), db::DataSetState::Browse);
    // Its calendar opens at the record's month, and opening it changes nothing.
    QTest::mouseClick(de, Qt::LeftButton, {}, QPoint(de->width() - 6, de->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(de->calendarWidget()->monthShown(), 5);
    EXPECT_EQ(r.set.State(), db::DataSetState::Browse);
    delete form;
}
