// Keyboard rules: Enter as Tab in its three variants, Esc as the exit
// button, and which pop-up menu a shortcut belongs to.

#include "VclFixture.h"

#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/KeyRules.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using namespace vcl;

namespace {

// e1, Memo1, e2 and a three-column grid, in this tab order.
struct KeyForm {
    // Builds the dataset first, then the controls in the order the tests expect Enter to follow.
    // There is no destructor: a test has to call form->Free() while this object is alive, because
    // the grid reads data and source, which are members here.
    explicit KeyForm(Application& app)
    {
        data.FieldDefs().Add("A", db::FieldType::Integer);
        data.FieldDefs().Add("B", db::FieldType::String, 10);
        data.FieldDefs().Add("C", db::FieldType::String, 10);
        data.CreateDataSet();
        // A alone is filled; B and C exist to give the grid three columns, so that column 2 is the
        // last one and can wrap.
        for (int i = 1; i <= 2; ++i) {
            data.Append();
            data.FieldByName("A").setAsInteger(i);
            data.Post();
        }
        form = createForm<Form>(&app, u"F_Keys"_s);
        auto* box = new QVBoxLayout(form);
        e1 = new Edit(form, u"e1"_s);
        memo = new Memo(form, u"Memo1"_s);
        e2 = new Edit(form, u"e2"_s);
        grid = new DBGrid(form, u"DBGrid1"_s);
        grid->SetDataSource(&source);
        // The casts give the braced list one element type; with four different pointer types the
        // loop would not compile.
        for (QWidget* w : {static_cast<QWidget*>(e1), static_cast<QWidget*>(memo), static_cast<QWidget*>(e2),
                           static_cast<QWidget*>(grid)})
            box->addWidget(w);
        // Counts the Enter characters the grid itself receives, which tells a key that reached the
        // grid from one that was taken before it. The handler keeps this object's address, so a
        // KeyForm must stay where it was built.
        grid->OnKeyPress = [this](Component*, QChar& k) {
            if (k == QChar(CHAR_ENTER)) ++gridEnters;
        };
    }

    db::MemDataSet data;
    db::DataSource source{&data};
    Form* form = nullptr;
    Edit* e1 = nullptr;
    Memo* memo = nullptr;
    Edit* e2 = nullptr;
    DBGrid* grid = nullptr;
    int gridEnters = 0;
};

// Gives an empty name when no control is active, which is how the case table writes that state.
QString activeName(Form* f)
{
    return f->ActiveControl() ? f->ActiveControl()->Name() : QString();
}

}  // namespace

TEST_F(VclTest, EnterAsTabTable)
{
    // One row of the table: the state before the key, the key, and the focus, memo text and grid
    // column expected after it.
    struct Case {
        const char* name;
        EnterAsTab variant;
        const char* start;      // control focused first ("" none)
        int startColumn;        // grid column selected first
        // Key_Return is the main Enter key and Key_Enter the one on the keypad; the rule has to
        // answer to both.
        Qt::Key key;
        const char* focusAfter;
        const char* memoAfter;
        int columnAfter;        // -1: not checked
        int gridEnters;
    };
    // Read one row as an example: "last column wraps to 0" starts in DBGrid1 at column 2, sends
    // Return, and expects the focus still in the grid, column 0 and one Enter counted. A memo text
    // of "\n" means the memo kept the key as a line break.
    const Case cases[] = {
        {"memo keeps Enter (memo variant)", EnterAsTab::Memo, "Memo1", 0, Qt::Key_Return, "Memo1", "\n", -1, 0},
        {"memo loses Enter (list variant)", EnterAsTab::List, "Memo1", 0, Qt::Key_Return, "e2", "", -1, 0},
        {"memo loses Enter (dialog variant)", EnterAsTab::Dialog, "Memo1", 0, Qt::Key_Return, "e2", "", -1, 0},
        {"edit moves on", EnterAsTab::Memo, "e1", 0, Qt::Key_Return, "Memo1", "", -1, 0},
        {"keypad Enter moves on", EnterAsTab::List, "e1", 0, Qt::Key_Enter, "Memo1", "", -1, 0},
        {"no active control: focus goes to the first", EnterAsTab::Memo, "", 0, Qt::Key_Return, "e1", "", -1, 0},
        {"no active control: dialog leaves it", EnterAsTab::Dialog, "", 0, Qt::Key_Return, "", "", -1, 0},
        {"grid: next column, grid gets the key", EnterAsTab::List, "DBGrid1", 0, Qt::Key_Return, "DBGrid1", "", 1, 1},
        {"grid: last column wraps to 0", EnterAsTab::Memo, "DBGrid1", 2, Qt::Key_Return, "DBGrid1", "", 0, 1},
        {"grid in the dialog variant too", EnterAsTab::Dialog, "DBGrid1", 1, Qt::Key_Return, "DBGrid1", "", 2, 1},
        {"other keys pass", EnterAsTab::List, "e2", 0, Qt::Key_X, "e2", "", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, so focus, text, column and the Enter count start afresh.
        KeyForm k(app);
        installEnterAsTab(*k.form, c.variant);
        // Focus changes count in an active window, so the case stops here if activation fails.
        ASSERT_TRUE(vcl::testing::activate(k.form));
        k.grid->SetSelectedIndex(c.startColumn);
        Control* start = k.form->Find<Control>(QString::fromLatin1(c.start));
        k.form->SetActiveControl(start);
        // Checks the starting point before the key is sent; otherwise a failed focus change could
        // pass for a result of the key.
        ASSERT_EQ(activeName(k.form), QString::fromLatin1(c.start));

        // The key is given to the form, not to a named control, so the result depends on what is
        // focused.
        pressKey(k.form, c.key);

        EXPECT_EQ(activeName(k.form), QString::fromLatin1(c.focusAfter));
        EXPECT_EQ(k.memo->Text(), QString::fromLatin1(c.memoAfter));
        if (c.columnAfter >= 0) {
            EXPECT_EQ(k.grid->SelectedIndex(), c.columnAfter);
        }
        // Compared in the cases outside the grid too, where 0 shows that the key did not stray
        // into it.
        EXPECT_EQ(k.gridEnters, c.gridEnters);
        // Staying on e2 is not enough for a key that must pass: the character has to arrive in the
        // edit as well.
        if (c.key == Qt::Key_X) {
            EXPECT_EQ(k.e2->Text(), u"x"_s);
        }
        // Freed before k goes out of scope, as the grid is still bound to k's source.
        k.form->Free();
    }
}

TEST_F(VclTest, EnterAsTabDialogVariantIgnoresAFailingMove)
{
    KeyForm k(app);
    installEnterAsTab(*k.form, EnterAsTab::Dialog);
    // Throws as the focus tries to leave e1, which makes the move that Enter asks for fail.
    k.e1->OnExit = [](Component*) { throw rtl::Exception(u"valor inválido"_s); };
    bool errorSeen = false;
    app.OnException = [&](Component*, const std::exception&) { errorSeen = true; };
    ASSERT_TRUE(vcl::testing::activate(k.form));
    k.form->SetActiveControl(k.e1);

    pressKey(k.form, Qt::Key_Return);
    // The dialog variant swallows the error: no handler call, and the focus stays where it was.
    EXPECT_FALSE(errorSeen);
    EXPECT_EQ(activeName(k.form), u"e1"_s);

    // The list variant lets the same error reach the handler.
    installEnterAsTab(*k.form, EnterAsTab::List);
    // The second install has to take over from the first on the same form. If the dialog variant
    // still answered, the error would be swallowed again and errorSeen would stay false.
    pressKey(k.form, Qt::Key_Return);
    EXPECT_TRUE(errorSeen);
    EXPECT_EQ(activeName(k.form), u"e1"_s);
    k.form->Free();
}

TEST_F(VclTest, EscClicksTheExitButtonAsItStandsNow)
{
    // The first pass keeps the button's first handler, the second replaces it after the menu item
    // has been wired.
    for (bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "descendant's handler" : "base handler");
        auto* f = createForm<Form>(&app, u"F_Single"_s);
        auto* edit = new Edit(f, u"Edit1"_s);
        auto* sair = new SpeedButton(f, u"B_Sair"_s, u"&Sair"_s);
        auto* menu = new PopupMenu(f, u"PopupMenu3"_s);
        auto* sair1 = new MenuItem(menu, u"Sair1"_s, u"&Sair"_s, TextToShortCut("Esc"));
        f->SetPopupMenu(menu);
        sair->OnClick = [f](Component*) { f->Close(); };
        // Goes through the button's Click instead of copying its handler, so Esc runs whatever
        // OnClick holds when the key is pressed.
        sair1->OnClick = [sair](Component*) { sair->Click(); };
        int overrides = 0;
        // Assigned after sair1 got its handler. Had the item captured the old OnClick, the form
        // would close with mrCancel and overrides would stay 0.
        if (replaced)
            sair->OnClick = [f, &overrides](Component*) {
                ++overrides;
                f->SetModalResult(mrNo);
            };
        // ShowModal does not return until the form has ended, so the user's actions are queued
        // beforehand and run while it is open.
        seams.modal->push([edit](Form& form) {
            // Starts from the edit, so Esc has to find its way to the menu's shortcut and is not
            // simply a key on the button.
            edit->SetFocus();
            pressKey(&form, Qt::Key_Escape);
        });

        // A plain Close ends the modal form with mrCancel; the replacement sets mrNo itself.
        EXPECT_EQ(f->ShowModal(), replaced ? mrNo : mrCancel);
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(overrides, replaced ? 1 : 0);
        f->Free();
    }
}

TEST_F(VclTest, EnterAndEscHaveNoDialogDefaults)
{
    auto* f = createForm<Form>(&app, u"F_Plain"_s);
    auto* edit = new Edit(f, u"Edit1"_s);
    auto* ok = new Button(f, u"B_OK"_s, u"&OK"_s);
    // Clicking the button is what ends the form with mrOk; the test shows that Enter in the edit
    // is not such a click.
    ok->ModalResult = mrOk;
    seams.modal->push([&](Form& form) {
        edit->SetFocus();
        pressKey(&form, Qt::Key_Return);
        pressKey(&form, Qt::Key_Escape);
        // Checked after both keys: Enter did not press B_OK and Esc did not cancel, though a bare
        // QDialog would close on Esc.
        EXPECT_FALSE(form.ModalEnded());
        EXPECT_TRUE(form.isVisible());
        // Ends the modal form, which the two keys have left open.
        ok->Click();
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    f->Free();
}

TEST_F(VclTest, ShortcutsBelongToTheFocusedControlsMenuFirst)
{
    struct Case {
        const char* name;
        const char* focus;
        Qt::Key key;
        bool localizarEnabled;
        bool okVisible;
        const char* fired;
    };
    // Localizar1 and OK1 both claim Enter, in different menus. With the focus on Word_Search its
    // own menu is asked first; from Edit2, or when Localizar1 is disabled, the window's menu gets
    // the key and OK1 fires.
    const Case cases[] = {
        {"Enter on the search text searches", "Word_Search", Qt::Key_Return, true, true, "Localizar1"},
        {"Enter elsewhere picks", "Edit2", Qt::Key_Return, true, true, "OK1"},
        {"a disabled item lets the key go on", "Word_Search", Qt::Key_Return, false, true, "OK1"},
        {"a hidden item still answers", "Edit2", Qt::Key_Return, true, false, "OK1"},
        {"F3 from the window's menu", "Word_Search", Qt::Key_F3, true, true, "Pesquisar1"},
        {"Esc from the window's menu", "Edit2", Qt::Key_Escape, true, true, "Cancela1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = createForm<Form>(&app, u"F_Pesquisa"_s);
        auto* panel = new Panel(f, u"Panel1"_s);
        // Sits inside the panel and gets its own menu below; Edit2 has none and so depends on the
        // window's.
        auto* word = new Edit(panel, u"Word_Search"_s);
        auto* edit2 = new Edit(f, u"Edit2"_s);
        auto* menu1 = new PopupMenu(f, u"PopupMenu1"_s);
        auto* menu2 = new PopupMenu(f, u"PopupMenu2"_s);
        QStringList fired;
        // Makes an item whose caption is its name and whose handler notes the sender's name, so
        // one list shows which items fired.
        auto item = [&](PopupMenu* m, const char* name, const char* key) {
            auto* it = new MenuItem(m, QString::fromLatin1(name), QString::fromLatin1(name), TextToShortCut(key));
            it->OnClick = [&fired](Component* s) { fired << s->Name(); };
            return it;
        };
        item(menu1, "Pesquisar1", "F3");
        // A separator between real items, which the shortcut search has to step over.
        new MenuItem(menu1, u"N1"_s, u"-"_s);
        MenuItem* ok1 = item(menu1, "OK1", "Enter");
        item(menu1, "Cancela1", "Esc");
        MenuItem* localizar1 = item(menu2, "Localizar1", "Enter");
        f->SetPopupMenu(menu1);
        word->SetPopupMenu(menu2);
        localizar1->SetEnabled(c.localizarEnabled);
        // Visibility and enabling act differently: a hidden OK1 still answers Enter, while a
        // disabled Localizar1 lets it go on.
        ok1->SetVisible(c.okVisible);
        (void)edit2;
        ASSERT_TRUE(vcl::testing::activate(f));

        f->Find<Control>(QString::fromLatin1(c.focus))->SetFocus();
        pressKey(f, c.key);
        // Compares the whole list, so a key answered by both menus fails as surely as one answered
        // by none.
        EXPECT_EQ(fired, QStringList{QString::fromLatin1(c.fired)});
        f->Free();
    }
}

TEST(ShortCutText, RoundTrip)
{
    // Written as ShortCutToText spells them, since the comparison is exact: "Ins" and "Del", not
    // the long names.
    const char* texts[] = {"Esc", "Enter", "F3", "Ins", "Ctrl+S", "Ctrl+F4", "Ctrl+Ins", "Ctrl+Enter", "Ctrl+Del",
                           "Alt+Enter", "Alt+F4", "Ctrl+P"};
    for (const char* t : texts) EXPECT_EQ(ShortCutToText(TextToShortCut(QString::fromLatin1(t))), QString::fromLatin1(t));
    // An unknown modifier makes the text no shortcut at all, instead of a plain Q.
    EXPECT_TRUE(isNoShortCut(TextToShortCut(u"Hyper+Q"_s)));
    // Parsing ignores case: "ctrl+s" gives the same value as a capital S with Ctrl.
    EXPECT_EQ(TextToShortCut(u"ctrl+s"_s), ShortCut('S', Qt::ControlModifier));
}
