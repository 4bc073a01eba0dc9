// Windows built from their members: names, parents, owners, handlers bound by
// pointer, and datasets declared as a table over a real database.

#include "VclFixture.h"

#include "db/Database.h"
#include "db/Session.h"
#include "vcl/Builder.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/Form.h"
#include "vcl/LevelGrid.h"
#include "vcl/Menus.h"
#include "report/Report.h"
#include "rtl/Exception.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using namespace vcl;

namespace {

// Checks that windows assembled through FormBuilder end up wired as their constructors declare.
// BuilderTest opens an in-memory database, fills it and creates a window over it; the tests then
// inspect names, owners and properties, or fire events and look at the effects. Handlers leave
// their traces in the `calls` list, in counters or in by-reference arguments, which is how a test
// knows what ran and in what order. Janela covers controls and datasets it declares itself,
// Derivada covers handlers put on buttons, levels, fields and report parts that the builder did
// not make as controls.
class Base : public Form {
public:
    using Form::Form;
    // Log shared by the handlers of both derived windows. Tests clear it between phases, because
    // they compare the whole list and not just its tail.
    QStringList calls;
    void B_SairClick(Component*) { calls << u"base sair"_s; }
    // Janela overrides this, so "base grava" in its log would mean that the bound pointer bypassed
    // virtual dispatch.
    virtual void B_GravaClick(Component*) { calls << u"base grava"_s; }
};

class Janela : public Base {
public:
    // The alias given to the queries must match the one BuilderTest gives its database, since they
    // find their connection through the session by that name.
    explicit Janela(Component* owner, db::Session& session)
        : Base(owner, u"F_Janela"_s), Q_Item(session, u"Data_Base"_s),
          Q_Detalhe(session, u"Data_Base"_s), Q_Outra(session, u"Data_Base"_s)
    {
        FormBuilder b(this);
        auto* layout = new QVBoxLayout(this);
        // Both events have to be bound during construction: by the time createForm returns, the
        // log already holds "create".
        b.form().caption(u"Itens"_s).onCreate(&Janela::FormCreate).onCloseQuery(&Janela::FormCloseQuery);

        // With cached updates, posted edits stay in the dataset until ApplyUpdates sends them
        // through UPD_Item's three statements. By VCL convention :OLD_ID carries the key as it was
        // before the edit, so a row is still found if its ID has been changed.
        b.query(VCL_M(Q_Item))
            .sql({u"SELECT ID, NOME FROM ZORPA.ITEM"_s, u"ORDER BY ID"_s})
            .cachedUpdates()
            .updateObject(VCL_M(UPD_Item))
            .insertSql({u"INSERT INTO ZORPA.ITEM (ID, NOME) VALUES (:ID, :NOME)"_s})
            .modifySql({u"UPDATE ZORPA.ITEM SET NOME = :NOME WHERE ID = :OLD_ID"_s})
            .deleteSql({u"DELETE FROM ZORPA.ITEM WHERE ID = :OLD_ID"_s})
            .source(VCL_M(DS_Item))
            .afterOpen(&Janela::Q_ItemAfterOpen);
        b.query(VCL_M(Q_Outra)).source(VCL_M(DS_Outra));
        // A second source on a query that already has DS_Outra; both must report Q_Outra as their
        // dataset, neither replacing the other.
        b.source(VCL_M(DS_Segunda), Q_Outra);
        // The :ID parameter takes its value from the current row of DS_Item. On item 1 the detail
        // is empty; on item 2 it holds "de beta".
        b.query(VCL_M(Q_Detalhe))
            .sql({u"SELECT ID, TEXTO FROM ZORPA.DETALHE WHERE ID = :ID"_s})
            .master(DS_Item);

        // Parents come before their children from here on. Panel1 is an uninitialized pointer
        // until this call fills it, so adding ToolBar1 first would hand over a garbage parent.
        b.add(VCL_M(Panel1), this).in(layout);
        b.add(VCL_M(ToolBar1), Panel1);
        b.add(VCL_M(B_Grava), ToolBar1).caption(u"&Grava"_s).hint(u"Grava o registro"_s)
            .onClick(&Janela::B_GravaClick);
        // The handler is named through Base, which checks that the builder accepts a method of a
        // base class as well as one of the window's own class.
        b.add(VCL_M(B_Sair), ToolBar1).caption(u"&Sair"_s).disabled().onClick(&Base::B_SairClick);
        b.add(VCL_M(lblNome), Panel1).caption(u"&Nome"_s);
        // The field is bound while Q_Item is still closed; the text "alfa" shows up once the query
        // opens.
        b.add(VCL_M(edtNome), Panel1).field(DS_Item, u"NOME"_s).onKeyDown(&Janela::edtNomeKeyDown);
        b.add(VCL_M(chkAtivo), Panel1).caption(u"Ativo"_s).checked().hidden();
        b.add(VCL_M(PageControl1), this).in(layout, 1);
        b.add(VCL_M(TabDados), PageControl1).caption(u"Dados"_s);
        b.add(VCL_M(Grade), TabDados, GridKind::TableView).source(DS_Item);
        b.column(VCL_M(ColNome), Grade, u"NOME"_s, u"Nome"_s);
        b.add(VCL_M(PopupMenu1), this);
        // Shares its handler with the B_Grava button. The handler logs the Sender's name, so the
        // two origins can be told apart.
        b.item(VCL_M(Grava1), PopupMenu1, u"&Grava"_s, ShortCut(Qt::Key_S, Qt::ControlModifier))
            .onClick(&Janela::B_GravaClick);
    }

    // These pointers are filled by the builder calls in the constructor. The window owns the
    // controls, so nothing here deletes them.
    Panel* Panel1;
    ToolBar* ToolBar1;
    SpeedButton* B_Grava;
    SpeedButton* B_Sair;
    Label* lblNome;
    DBEdit* edtNome;
    CheckBox* chkAtivo;
    PageControl* PageControl1;
    TabSheet* TabDados;
    DBGrid* Grade;
    GridColumn* ColNome;
    PopupMenu* PopupMenu1;
    MenuItem* Grava1;
    // Declaration order matters, as members are destroyed in reverse: each source goes before the
    // query it points to, Q_Detalhe goes before its master source, and UPD_Item outlives Q_Item.
    db::UpdateSQL UPD_Item;
    db::Query Q_Item;
    db::DataSource DS_Item;
    db::Query Q_Detalhe;
    db::Query Q_Outra;
    db::DataSource DS_Outra;
    db::DataSource DS_Segunda;

    int opened = 0;
    int lastKey = 0;
    void FormCreate(Component*) { calls << u"create"_s; }
    void FormCloseQuery(Component*, bool& CanClose) { CanClose = false; }
    void B_GravaClick(Component* Sender) override { calls << u"grava "_s + Sender->Name(); }
    // Saves the key before zeroing it, which in VCL terms marks the keystroke as handled. The zero
    // must reach the caller's variable.
    void edtNomeKeyDown(Component*, int& Key, ShiftState) { lastKey = Key; Key = 0; }
    void Q_ItemAfterOpen(db::DataSet&) { ++opened; }
};

class BuilderTest : public VclTest {
protected:
    void SetUp() override
    {
        // The same connection is adopted by the database component and kept by the fixture, so
        // rows written by direct statements and by the datasets are visible to both.
        connection = db::openConnection({{u"SERVER NAME"_s, u":memory:"_s}});
        database.adopt(connection);
        db::BindList none;
        connection->execute(u"CREATE TABLE ZORPA.ITEM (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40))"_s, none);
        connection->execute(u"CREATE TABLE ZORPA.DETALHE (ID NUMBER(10), TEXTO VARCHAR2(40))"_s, none);
        connection->execute(u"INSERT INTO ZORPA.ITEM (ID, NOME) VALUES (1, 'alfa')"_s, none);
        connection->execute(u"INSERT INTO ZORPA.ITEM (ID, NOME) VALUES (2, 'beta')"_s, none);
        // Only item 2 gets a detail row. That makes the detail's content differ between the two
        // masters, so a detail that failed to follow would show.
        connection->execute(u"INSERT INTO ZORPA.DETALHE (ID, TEXTO) VALUES (2, 'de beta')"_s, none);
        // Comes last, once the alias has a connection and the tables exist for the window's
        // queries.
        janela = createForm<Janela>(&app, session);
    }
    void TearDown() override
    {
        // The window goes while the session and database its queries use are still alive, and
        // before the base class flushes the posted events.
        delete janela;
        VclTest::TearDown();
    }

    // Reads the first column of the first row straight from the connection, past any dataset's
    // cache. No row gives a null string; a COUNT(*) comes back as text, such as "0".
    QString nome(const QString& sql)
    {
        auto c = connection->openCursor(sql, {});
        std::vector<rtl::Variant> row;
        return c->next(row) ? row.at(0).toString() : QString();
    }

    db::Session session;
    // Takes the address of `session`, so it must be declared after it and is destroyed before it.
    db::Database database{&session, u"Data_Base"_s};
    std::shared_ptr<db::Connection> connection;
    Janela* janela = nullptr;
};

TEST_F(BuilderTest, EveryControlIsNamedAfterItsMemberOwnedByTheWindowAndOnItsParent)
{
    struct Caso {
        Control* control;
        const char* nome;
        Control* pai;
    };
    Janela& j = *janela;
    for (const Caso& c : {Caso{j.Panel1, "Panel1", &j}, Caso{j.ToolBar1, "ToolBar1", j.Panel1},
                          Caso{j.B_Grava, "B_Grava", j.ToolBar1}, Caso{j.B_Sair, "B_Sair", j.ToolBar1},
                          Caso{j.lblNome, "lblNome", j.Panel1}, Caso{j.edtNome, "edtNome", j.Panel1},
                          Caso{j.chkAtivo, "chkAtivo", j.Panel1}, Caso{j.TabDados, "TabDados", j.PageControl1},
                          Caso{j.Grade, "Grade", j.TabDados}}) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.control->Name(), QString::fromLatin1(c.nome));
        EXPECT_EQ(c.control->Owner(), &j);
        EXPECT_EQ(j.FindComponent(QString::fromLatin1(c.nome)), c.control);
        EXPECT_EQ(c.control->Parent(), c.pai);
        // Searches by Qt object name, so the component name must have been passed on to the widget
        // too.
        EXPECT_EQ(j.findChild<QWidget*>(QString::fromLatin1(c.nome)), c.control->widget());
    }
    // Menu items and grid columns do not fit the table of Control pointers above. The column is
    // looked up through its grid, not through the window.
    EXPECT_EQ(j.Grava1->Name(), u"Grava1"_s);
    EXPECT_EQ(j.FindComponent(u"Grava1"_s), j.Grava1);
    EXPECT_EQ(j.ColNome->Name(), u"ColNome"_s);
    EXPECT_EQ(j.Grade->ColumnByName(u"ColNome"_s), j.ColNome);
}

TEST_F(BuilderTest, CaptionsHintsStatesAndDataFieldsLandOnTheControls)
{
    Janela& j = *janela;
    EXPECT_EQ(j.Caption(), u"Itens"_s);
    EXPECT_EQ(j.B_Grava->Caption(), u"&Grava"_s);
    EXPECT_EQ(j.B_Grava->Hint(), u"Grava o registro"_s);
    EXPECT_FALSE(j.B_Sair->Enabled());
    EXPECT_EQ(j.lblNome->Caption(), u"&Nome"_s);
    EXPECT_TRUE(j.chkAtivo->Checked());
    EXPECT_FALSE(j.chkAtivo->Visible());
    EXPECT_EQ(j.PageControl1->PageCount(), 1);
    EXPECT_EQ(j.PageControl1->tabBar()->tabText(0), u"Dados"_s);
    EXPECT_EQ(j.Grava1->Caption(), u"&Grava"_s);
    EXPECT_EQ(j.Grava1->ShortCut(), ShortCut(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(j.ColNome->FieldName(), u"NOME"_s);
    EXPECT_EQ(j.ColNome->Caption(), u"Nome"_s);
    EXPECT_EQ(j.Grade->Kind(), GridKind::TableView);

    // The checks above need no data. From here the query must be open, standing on its first row,
    // ID 1.
    j.Q_Item.Open();
    EXPECT_EQ(j.edtNome->DataSource(), &j.DS_Item);
    EXPECT_EQ(j.edtNome->Text(), u"alfa"_s);
    EXPECT_EQ(j.Grade->DataSet(), &j.Q_Item);
}

TEST_F(BuilderTest, HandlersAreTheWindowsMethodsWithTheEventsArguments)
{
    Janela& j = *janela;
    EXPECT_EQ(j.calls, QStringList{u"create"_s});

    j.calls.clear();
    j.B_Grava->Click();                       // the override, through a base's virtual
    j.Grava1->Click();                        // the same method from a menu item
    // This button is disabled, yet a Click made from code still runs its handler.
    j.B_Sair->Click();                        // a base class's method
    EXPECT_EQ(j.calls, (QStringList{u"grava B_Grava"_s, u"grava Grava1"_s,
                                    u"base sair"_s}));

    int key = VK_F2;
    // Calls the bound event directly, so the test sees what the handler does to the argument
    // without a real keystroke in between.
    j.edtNome->OnKeyDown(j.edtNome, key, Qt::NoModifier);
    EXPECT_EQ(j.lastKey, VK_F2);
    EXPECT_EQ(key, 0);                        // by reference, as the event passes it

    bool canClose = true;
    j.OnCloseQuery(&j, canClose);
    EXPECT_FALSE(canClose);
}

TEST_F(BuilderTest, DatasetTableNamesOwnsAndWiresTheQueries)
{
    Janela& j = *janela;
    EXPECT_EQ(j.Q_Item.Name(), u"Q_Item"_s);
    EXPECT_EQ(j.Q_Item.Owner(), &j);
    EXPECT_EQ(j.UPD_Item.Name(), u"UPD_Item"_s);
    EXPECT_EQ(j.DS_Item.Name(), u"DS_Item"_s);
    EXPECT_EQ(j.DS_Item.DataSet(), &j.Q_Item);
    for (db::DataSource* s : {&j.DS_Outra, &j.DS_Segunda}) EXPECT_EQ(s->DataSet(), &j.Q_Outra);
    EXPECT_EQ(j.DS_Outra.Name(), u"DS_Outra"_s);
    EXPECT_EQ(j.DS_Segunda.Name(), u"DS_Segunda"_s);
    EXPECT_EQ(j.Q_Item.SQL().lines(),
              (QStringList{u"SELECT ID, NOME FROM ZORPA.ITEM"_s, u"ORDER BY ID"_s}));
    EXPECT_TRUE(j.Q_Item.CachedUpdates());
    EXPECT_EQ(j.Q_Item.UpdateObject(), &j.UPD_Item);
    EXPECT_EQ(j.Q_Detalhe.DataSource(), &j.DS_Item);
    EXPECT_FALSE(j.Q_Detalhe.CachedUpdates());

    // The declared statements write the cached changes; the detail follows its master.
    j.Q_Item.Open();
    EXPECT_EQ(j.opened, 1);
    j.Q_Detalhe.Open();
    // The master stands on item 1, which has no detail row.
    EXPECT_TRUE(j.Q_Detalhe.IsEmpty());
    j.Q_Item.Next();
    EXPECT_EQ(j.Q_Detalhe.FieldByName(u"TEXTO"_s).AsString(), u"de beta"_s);
    // Three changes of different kinds pile up in the cache: item 2 is renamed, item 3 is added
    // and item 1 is deleted, one for each declared statement.
    j.Q_Item.Edit();
    j.Q_Item.FieldByName(u"NOME"_s).setAsString(u"beta nova"_s);
    j.Q_Item.Post();
    j.Q_Item.Append();
    j.Q_Item.FieldByName(u"ID"_s).setAsInteger(3);
    j.Q_Item.FieldByName(u"NOME"_s).setAsString(u"gama"_s);
    j.Q_Item.Post();
    // After the append the cursor is on item 3. Going back to the first row makes the delete hit
    // item 1.
    j.Q_Item.First();
    j.Q_Item.Delete();
    // Still the old name: Post alone must not reach the table. The same query after ApplyUpdates
    // gives "beta nova".
    EXPECT_EQ(nome(u"SELECT NOME FROM ZORPA.ITEM WHERE ID = 2"_s), u"beta"_s);
    j.Q_Item.ApplyUpdates();
    EXPECT_EQ(nome(u"SELECT NOME FROM ZORPA.ITEM WHERE ID = 2"_s), u"beta nova"_s);
    EXPECT_EQ(nome(u"SELECT NOME FROM ZORPA.ITEM WHERE ID = 3"_s), u"gama"_s);
    EXPECT_EQ(nome(u"SELECT COUNT(*) FROM ZORPA.ITEM WHERE ID = 1"_s), u"0"_s);
}

// A window that sets handlers on what it did not make as controls: its base's
// buttons, a level grid's levels and columns, its query's fields and a report.
class Derivada : public Base {
public:
    Derivada(Component* owner, db::Session& session) : Base(owner, u"F_Derivada"_s), Q_Item(session, u"Data_Base"_s)
    {
        FormBuilder b(this);
        B_Novo = new SpeedButton(this, u"B_Novo"_s, u"&Novo"_s, this);   // as the base window makes it
        b.add(VCL_M(PopupMenu1), this);
        // Takes PopupMenu1 as its menu, so the add call above has to run first.
        Novo1 = new MenuItem(PopupMenu1, u"Novo1"_s, u"&Novo"_s);
        // `inherited` attaches to an object that already exists and has its own name, which is why
        // B_Novo is created before this point.
        b.inherited(B_Novo).hint(u"Novo registro"_s).onClick(&Derivada::B_NovoClick);
        b.inherited(Novo1).onClick(&Derivada::B_NovoClick);

        // Fields are reached after the query opens, so their handlers are bound in Q_ItemAfterOpen
        // and not here.
        b.query(VCL_M(Q_Item)).sql({u"SELECT ID, NOME FROM ZORPA.ITEM ORDER BY ID"_s}).cachedUpdates().source(VCL_M(DS_Item))
            .afterOpen(&Derivada::Q_ItemAfterOpen);
        b.add(VCL_M(grade), this);
        grade->Level()->SetDataSource(&DS_Item);
        b.level(grade->Level()).onCanFocusRecord(&Derivada::ItemCanFocus).onCellClick(&Derivada::ItemCellClick)
            .onGetCellStyle(&Derivada::ItemCellStyle);
        b.column(grade->Level(), u"colId"_s, u"ID"_s, u"Código"_s).width(70).readOnly();
        // Nothing here sets the column's kind; the test expects the button handler alone to turn
        // it into a ButtonEdit.
        b.column(grade->Level(), u"colNome"_s, u"NOME"_s, u"Nome"_s).summary(SummaryKind::Count)
            .onButtonClick(&Derivada::B_NovoClick);
        b.add(VCL_M(dbgrade), this, GridKind::Grid).source(DS_Item);
        // This column form takes no member name, so the result of the chain is assigned to the
        // pointer by hand. NomeButton has no parameters, another handler shape the builder must
        // accept.
        dbnome = b.column(dbgrade, u"NOME"_s, u"Nome"_s).width(120).summary(SummaryKind::Count)
            .onButtonClick(&Derivada::NomeButton);
        // Captions and stored values pair up by position: choosing "Beta" stands for the value
        // "beta".
        b.add(VCL_M(rgTipo), this).field(DS_Item, u"NOME"_s).items({u"Alfa"_s, u"Beta"_s})
            .values({u"alfa"_s, u"beta"_s}).columns(2);
        b.add(VCL_M(chkAtivo), this).caption(u"Ativo"_s).field(DS_Item, u"ID"_s).checkedValues(u"1"_s, u"0"_s);
        b.add(VCL_M(cmbItem), this).field(DS_Item, u"ID"_s).list(DS_Item, u"ID"_s, u"NOME"_s);
        b.add(VCL_M(memNome), this).field(DS_Item, u"NOME"_s).maxLength(40);

        // The band creates the label and returns a reference; the window just keeps its address.
        lblNome = &report.Detail().Add<report::Label>();
        b.print(report).beforePrint(&Derivada::ReportBeforePrint);
        b.band(report.Detail()).beforePrint(&Derivada::DetailBeforePrint).afterPrint(&Derivada::DetailAfterPrint);
        b.print(*lblNome).onPrint(&Derivada::NomePrint);
    }
    SpeedButton* B_Novo;
    PopupMenu* PopupMenu1;
    MenuItem* Novo1;
    LevelGrid* grade;
    DBGrid* dbgrade;
    GridColumn* dbnome;
    DBRadioGroup* rgTipo;
    DBCheckBox* chkAtivo;
    DBLookupComboBox* cmbItem;
    DBMemo* memNome;
    db::Query Q_Item;
    db::DataSource DS_Item;
    report::Report report;
    report::Label* lblNome;

    void B_NovoClick(Component* Sender) { calls << u"novo "_s + (Sender ? Sender->Name() : u"-"_s); }
    void NomeButton() { calls << u"botao nome"_s; }
    // The builder works outside a constructor too. This runs on each open of the query.
    void Q_ItemAfterOpen(db::DataSet& d)
    {
        FormBuilder b(this);
        b.field(d, u"NOME"_s).displayLabel(u"Nome do item"_s).onValidate(&Derivada::NOMEValidate)
            .onChange(&Derivada::NOMEChange);
        // Replaces the change handler that NOME received just above, while its validation stays.
        // Swapping the two statements would log "nome alfa 2" instead of "campo NOME".
        b.fields(d, {"ID", "NOME"}).displayFormat(u"0"_s).onChange(&Derivada::CampoChange);
    }
    void NOMEValidate(db::Field& f)
    {
        // Throwing refuses the new value: the field keeps its old one and no change is reported.
        if (f.AsString().isEmpty()) throw rtl::Exception(u"Informe o nome"_s);
    }
    void NOMEChange(db::Field& f) { calls << u"nome "_s + f.AsString(); }
    void CampoChange(db::Field& f) { calls << u"campo "_s + f.FieldName(); }
    void ItemCanFocus(GridLevel*, int row, bool& allow) { allow = row != 1; }
    void ItemCellClick(GridLevel*, LevelColumn* c, int row) { calls << u"celula %1 %2"_s.arg(c->Name()).arg(row); }
    void ItemCellStyle(GridLevel*, LevelColumn*, int row, CellStyle& s) { s.bold = row == 0; }
    void ReportBeforePrint(report::Report&) { calls << u"relatorio"_s; }
    void DetailBeforePrint(report::Band& b) { calls << u"antes "_s + QString::number(int(b.Type())); }
    void DetailAfterPrint() { calls << u"depois"_s; }
    // The cast holds because this handler is bound to lblNome alone, which is a report::Label.
    void NomePrint(report::Printable& p) { static_cast<report::Label&>(p).Caption = u"impresso"_s; }
};

TEST_F(BuilderTest, InheritedButtonsLevelsFieldsAndReportsTakeTheWindowsMethods)
{
    // A second window beside the fixture's Janela, over the same session.
    Derivada* d = createForm<Derivada>(&app, session);
    d->B_Novo->Click();
    d->Novo1->Click();
    EXPECT_EQ(d->B_Novo->Hint(), u"Novo registro"_s);

    // The level's and its columns' handlers; a column bound to a Sender-only
    // method passes the window.
    GridLevel* l = d->grade->Level();
    LevelColumn* nome = l->ColumnByName(u"colNome"_s);
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(l->ColumnByName(u"colId"_s)->Width(), 70);
    EXPECT_TRUE(l->ColumnByName(u"colId"_s)->ReadOnly());
    EXPECT_EQ(nome->Summary(), SummaryKind::Count);
    EXPECT_EQ(nome->Kind(), LevelColumnKind::ButtonEdit);
    nome->OnButtonClick(nome);
    bool allow = true;
    l->OnCanFocusRecord(l, 1, allow);
    EXPECT_FALSE(allow);
    // Logs "celula colNome 2", from the column's name and the row.
    l->OnCellClick(l, nome, 2);
    CellStyle estilo;
    l->OnGetCellStyle(l, nome, 0, estilo);
    EXPECT_TRUE(estilo.bold);
    // In the line: the grid column's width, summary and button, the radio's
    // values, the check box's values and the lookup's list.
    EXPECT_EQ(d->dbnome->Kind(), CellKind::ButtonEdit);
    EXPECT_EQ(d->dbnome->Width(), 120);
    EXPECT_EQ(d->dbnome->Summary(), SummaryKind::Count);
    EXPECT_EQ(d->rgTipo->Values(), (QStringList{u"alfa"_s, u"beta"_s}));
    EXPECT_EQ(d->rgTipo->Columns(), 2);
    EXPECT_EQ(d->chkAtivo->ValueChecked, u"1"_s);
    EXPECT_EQ(d->chkAtivo->ValueUnchecked, u"0"_s);
    EXPECT_EQ(d->cmbItem->ListSource(), &d->DS_Item);
    EXPECT_EQ(d->cmbItem->KeyField(), u"ID"_s);
    EXPECT_EQ(d->cmbItem->ListField(), u"NOME"_s);
    EXPECT_EQ(d->memNome->MaxLength(), 40);
    d->dbnome->OnButtonClick(d->dbnome);
    EXPECT_EQ(d->calls, (QStringList{u"novo B_Novo"_s, u"novo Novo1"_s, u"novo F_Derivada"_s, u"celula colNome 2"_s,
                                     u"botao nome"_s}));

    // Field events bound at open: a refusal keeps the old value, a change runs the handler.
    d->calls.clear();
    d->Q_Item.Open();
    db::Field& f = d->Q_Item.FieldByName(u"NOME"_s);
    EXPECT_EQ(f.DisplayLabel(), u"Nome do item"_s);
    EXPECT_EQ(d->Q_Item.FieldByName(u"ID"_s).DisplayFormat(), u"0"_s);
    d->Q_Item.Edit();
    // An empty name fails NOMEValidate, so "alfa" must survive and nothing may be logged for this
    // attempt.
    EXPECT_THROW(f.setAsString(QString()), rtl::Exception);
    EXPECT_EQ(f.AsString(), u"alfa"_s);
    // Passes validation and logs the one expected entry; the Cancel that follows drops the edit
    // without adding another.
    f.setAsString(u"alfa 2"_s);
    d->Q_Item.Cancel();
    // Bound again by the several-field call, NOME runs that handler now.
    EXPECT_EQ(d->calls, QStringList{u"campo NOME"_s});

    // Report, band and printable events run as the report generates.
    d->calls.clear();
    d->report.Generate();
    // Stops the test on a short log, since front() on an empty list is undefined.
    ASSERT_GE(d->calls.size(), 3);
    EXPECT_EQ(d->calls.front(), u"relatorio"_s);
    EXPECT_TRUE(d->calls.contains(u"antes %1"_s.arg(int(report::BandType::Detail))));
    EXPECT_TRUE(d->calls.contains(u"depois"_s));
    EXPECT_EQ(d->lblNome->Caption, u"impresso"_s);
    // Deleted here so that its queries go before the fixture's session does.
    delete d;
}

}  // namespace
