// What makes the windows readable and usable on a real desktop: Qt's own
// texts in Portuguese, one accelerator per letter, disabled text that looks
// disabled, edits that refuse what cannot be a number or a date (and Esc
// that still leaves a half-typed one), forms centred at the size they show.

#include "VclFixture.h"

#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "vcl/Accelerators.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/Menus.h"
#include "vcl/Validators.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using namespace vcl;

TEST_F(VclTest, QtStandardTextsSpeakPortuguese)
{
    // The box takes its captions as the buttons are made, so the Portuguese texts must be in place
    // by this line.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save |
                         QDialogButtonBox::Close);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"Cancelar"_s);
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), u"Salvar"_s);
    EXPECT_EQ(box.button(QDialogButtonBox::Close)->text(), u"Fechar"_s);
}

TEST_F(VclTest, AcceleratorsSharedInAWindowAreFound)
{
    EXPECT_EQ(AcceleratorOf(u"Mi&núsculas"_s), QChar(u'N'));
    // A doubled ampersand is a literal one and marks nothing.
    EXPECT_EQ(AcceleratorOf(u"P&&D"_s), QChar());
    // The first two ampersands make the literal and the third marks the D.
    EXPECT_EQ(AcceleratorOf(u"P&&&D"_s), QChar(u'D'));

    auto* f = createForm<Form>(&app, u"F_Teclas"_s);
    auto* box = new QVBoxLayout(f);
    auto* sair = new SpeedButton(f, u"B_Sair"_s, u"&Sair"_s, f);
    // The lower-case s is deliberate: it must clash with the capital S of B_Sair.
    auto* salvar = new SpeedButton(f, u"B_Salvar"_s, u"&salvar"_s, f);
    auto* nome = new Label(f, u"Label1"_s, u"&Nome"_s, f);
    auto* edit = new Edit(f, u"Edit1"_s, f);
    auto* novo = new CheckBox(f, u"chkNovo"_s, u"&Novo"_s, f);
    auto* texto = new Label(f, u"Label2"_s, u"&Sem controle"_s, f);
    for (QWidget* w : std::initializer_list<QWidget*>{sair, salvar, nome, edit, novo, texto}) box->addWidget(w);

    // A label accelerates only when it focuses a control.
    auto clashes = AcceleratorClashes(f);
    // One clash, although four captions carry a doubtful letter. Label1 and Label2 focus no
    // control yet, so their N and S do not count and N is left to chkNovo alone.
    ASSERT_EQ(clashes.size(), 1u);
    EXPECT_EQ(clashes[0].letter, QChar(u'S'));
    EXPECT_EQ(clashes[0].controls, (QStringList{"B_Sair", "B_Salvar"}));

    // Now the label passes the focus to the edit, so its N counts and meets the one of chkNovo.
    nome->SetFocusControl(edit);
    // Moves this button to L, which dissolves the S clash; the single entry left must be the N.
    salvar->SetCaption(u"Sa&lvar"_s);
    clashes = AcceleratorClashes(f);
    ASSERT_EQ(clashes.size(), 1u);
    EXPECT_EQ(DescribeClashes(clashes), u"N: Label1, chkNovo"_s);

    // A hidden control's letter does not act.
    novo->SetVisible(false);
    // Judged by the explicit hiding. The test does not show the form, so a search by isVisible()
    // would have found no clashes above either.
    EXPECT_TRUE(AcceleratorClashes(f).empty());
    f->Free();
}

TEST_F(VclTest, AColouredCaptionGreysWhenDisabled)
{
    auto* f = createForm<Form>(&app, u"F_Cor"_s);
    auto* b = new SpeedButton(f, u"B_Grava"_s, u"Grava"_s, f);
    const QColor marinho(0, 0, 128);
    b->SetFontColor(marinho);
    // Gives the caption room to be drawn, as no layout sizes this button.
    b->resize(70, 26);
    // Draws the button into an image and looks for one pixel of exactly the font colour. Blended
    // edge pixels do not match, so it takes a solid part of a letter.
    auto temMarinho = [&] {
        const QImage img = b->grab().toImage();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (QColor(img.pixel(x, y)) == marinho) return true;
        return false;
    };
    // Proves the colour can be found while the button is enabled; without this the absence below
    // would mean nothing.
    EXPECT_TRUE(temMarinho());
    b->SetEnabled(false);
    EXPECT_FALSE(temMarinho());
    // Asks the palette as well, so the result does not rest on how the letters happen to be drawn.
    EXPECT_NE(b->palette().color(QPalette::Disabled, QPalette::ButtonText), marinho);
    f->Free();
}

TEST_F(VclTest, ValidatorsTellFinishedUnfinishedAndImpossibleText)
{
    using S = QValidator::State;
    // The argument governs decimals: 0 refuses the comma, 2 takes 1,25 but not 1,255, and -1 takes
    // decimals without naming a count.
    NumberValidator inteiro(0), decimal(-1), duasCasas(2);
    DateValidator data(DateParts::Date), hora(DateParts::Time), dataHora(DateParts::DateTime);
    // Invalid text is what a line edit refuses at the keystroke, while Intermediate may stand
    // until more is typed. So 31/02/2024 is Intermediate: its characters are fine although the day
    // does not exist. 1.000 is Invalid, because the thousands dot cannot be typed.
    const struct {
        const QValidator* v;
        const char* texto;
        S estado;
    } casos[] = {
        {&inteiro, "", S::Acceptable},         {&inteiro, "-12", S::Acceptable},
        {&inteiro, "-", S::Intermediate},      {&inteiro, "1,5", S::Invalid},
        {&inteiro, "12a", S::Invalid},         {&inteiro, "1.000", S::Invalid},
        {&decimal, "1234,56", S::Acceptable},  {&decimal, "-0,5", S::Acceptable},
        {&decimal, ",", S::Intermediate},      {&decimal, "1,2,3", S::Invalid},
        {&decimal, "1.5", S::Invalid},         {&decimal, "abc", S::Invalid},
        {&duasCasas, "1,25", S::Acceptable},   {&duasCasas, "1,255", S::Invalid},
        {&data, "05/03/2024", S::Acceptable},  {&data, "05/03/", S::Intermediate},
        {&data, "31/02/2024", S::Intermediate}, {&data, "05-03-2024", S::Invalid},
        {&data, "5/3/2024x", S::Invalid},      {&hora, "13:45", S::Acceptable},
        {&hora, "25:", S::Intermediate},       {&hora, "13h", S::Invalid},
        {&dataHora, "05/03/2024 13:45:10", S::Acceptable}, {&dataHora, "05/03/2024 13:", S::Intermediate},
        {&dataHora, "05/03/2024T13", S::Invalid},
    };
    for (const auto& c : casos) {
        // validate takes the text and the cursor by reference, so both must be variables.
        QString t = QString::fromUtf8(c.texto);
        // Puts the cursor after the last character, as it is when typing.
        int pos = int(t.size());
        EXPECT_EQ(c.v->validate(t, pos), c.estado) << c.texto;
    }
}

namespace {

// One record with a field of each kind the edits tell apart.
struct Registro {
    // Ends with a Post, so the record is at rest and a later Edit state can be put down to typing.
    // NOME stays unset.
    Registro()
    {
        set.FieldDefs().Add("QTD", db::FieldType::Integer);
        set.FieldDefs().Add("VALOR", db::FieldType::Float);
        set.FieldDefs().Add("EMISSAO", db::FieldType::Date);
        set.FieldDefs().Add("NOME", db::FieldType::String, 20);
        set.CreateDataSet();
        set.Append();
        set.FieldByName("QTD").setAsInteger(7);
        set.FieldByName("VALOR").setAsFloat(2.5);
        set.FieldByName("EMISSAO").setAsString("05/03/2024");
        set.Post();
    }
    db::MemDataSet set;
    // Declared after the dataset whose address it takes, so it is built later and destroyed
    // earlier.
    db::DataSource source{&set};
};

// A record window: Esc closes it, as the Sair item of the windows does.
struct JanelaRegistro {
    // Binds the edits to r's source, so r must outlive the form. The tests declare r first and
    // free the form before either goes out of scope.
    JanelaRegistro(Application& app, Registro& r)
    {
        form = createForm<Form>(&app, u"F_Registro"_s);
        // Lets the form see a key before the focused edit does.
        form->KeyPreview = true;
        auto* box = new QVBoxLayout(form);
        // This order fixes the index in edits: 0 QTD, 1 VALOR, 2 EMISSAO, 3 NOME. The case tables
        // below use these numbers.
        for (const char* campo : {"QTD", "VALOR", "EMISSAO", "NOME"}) {
            auto* e = new DBEdit(form, u"DB_%1"_s.arg(QLatin1String(campo)), form);
            e->SetDataSource(&r.source);
            e->SetDataField(QString::fromLatin1(campo));
            box->addWidget(e);
            edits << e;
        }
        auto* menu = new PopupMenu(form, u"PopupMenu1"_s, form);
        form->SetPopupMenu(menu);
        auto* sair = new MenuItem(menu, u"Sair1"_s, u"&Sair"_s, ShortCut(VK_ESCAPE));
        // Leaving writes what the focused edit holds, as the record windows do.
        sair->OnClick = [this](Component*) {
            // Dropping the active control makes the focused edit leave first, and leaving is what
            // writes its text to the field. Closing alone would not ask for that.
            form->SetActiveControl(nullptr);
            form->Close();
        };
    }
    // Not freed by this struct; a test calls Free() on it.
    Form* form;
    QList<DBEdit*> edits;
};

}  // namespace

TEST_F(VclTest, DataAwareEditsRefuseWhatCannotBeTheirFieldsKind)
{
    Registro r;
    JanelaRegistro j(app, r);
    ASSERT_TRUE(vcl::testing::activate(j.form));
    // What is typed and what is left of it. In the integer field "-1a2,5" loses the letter and the
    // comma and leaves -125; in the float field "1a2,5,7" keeps its first comma and loses the
    // second, leaving 12,57. The string field takes everything.
    const struct {
        int edit;
        const char* digitado;
        const char* fica;
    } casos[] = {
        {0, "-1a2,5", "-125"},
        {1, "1a2,5,7", "12,57"},
        {2, "1x5/03/2024", "15/03/2024"},
        {3, "1a2,5/x", "1a2,5/x"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        DBEdit* e = j.edits[c.edit];
        e->SetFocus();
        // The typed text has to replace the old value, not be added to it.
        e->selectAll();
        // Sent one character at a time, so a refused one is dropped and those after it are still
        // tried.
        QTest::keyClicks(e, c.digitado);
        EXPECT_EQ(e->Text(), QString::fromUtf8(c.fica));
    }
    // The earlier edits wrote their values as the focus moved on; this makes the last one leave as
    // well. No Post follows, so the checks read the record under edit.
    j.form->SetActiveControl(nullptr);
    EXPECT_EQ(r.set.FieldByName("QTD").AsInteger(), -125);
    EXPECT_DOUBLE_EQ(r.set.FieldByName("VALOR").AsFloat(), 12.57);
    EXPECT_EQ(r.set.FieldByName("EMISSAO").AsString(), u"15/03/2024"_s);
    j.form->Free();
}

TEST_F(VclTest, EscLeavesARecordWithAHalfTypedValue)
{
    QStringList erros;
    app.OnException = [&](Component*, const std::exception& e) { erros << QString::fromUtf8(e.what()); };
    // descartado says whether the typed text is dropped on leaving. "12/0" and "-" are no values
    // yet, so the old ones stay; 12/05/2024 is complete and must reach the field.
    const struct {
        int edit;
        const char* digitado;
        bool descartado;
    } casos[] = {
        {2, "12/0", true},      // no date yet
        {0, "-", true},         // no number yet
        {2, "12/05/2024", false},   // a whole date is kept for the window to write
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        // A new record for each case, so a value kept by one cannot show up in the next.
        Registro r;
        JanelaRegistro j(app, r);
        ASSERT_TRUE(vcl::testing::activate(j.form));
        DBEdit* e = j.edits[c.edit];
        e->SetFocus();
        e->selectAll();
        QTest::keyClicks(e, c.digitado);
        // Typing alone puts the dataset into Edit, so Esc is tried on a record with a change under
        // way.
        EXPECT_EQ(r.set.State(), db::DataSetState::Edit);
        pressKey(j.form, Qt::Key_Escape);
        // The unfinished text must be dropped before it is converted, or the conversion would
        // raise an error and hold the window open.
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        EXPECT_FALSE(j.form->isVisible());
        EXPECT_EQ(r.set.FieldByName("EMISSAO").AsString(),
                  c.descartado ? u"05/03/2024"_s : u"12/05/2024"_s);
        // Holds in each of the three cases: two do not touch QTD, and the lone minus sign is
        // discarded.
        EXPECT_EQ(r.set.FieldByName("QTD").AsInteger(), 7);
        j.form->Free();
    }
}

TEST_F(VclTest, FormsOpenCentredAtTheSizeTheyShow)
{
    // The available area leaves out task bars and the like, so it can be smaller than the screen.
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    // Measures the frame, title bar included, and allows one pixel each way because the centre of
    // an odd size is rounded.
    auto centrada = [&](Form* f) {
        const QPoint d = f->frameGeometry().center() - tela.center();
        return std::abs(d.x()) <= 1 && std::abs(d.y()) <= 1;
    };

    // Sized by its layout only.
    auto* f = createForm<Form>(&app, u"F_Layout"_s);
    f->Position = poScreenCenter;
    auto* box = new QVBoxLayout(f);
    auto* conteudo = new Panel(f, u"Panel1"_s, f);
    // No resize is called on this form: its size comes from the layout, and so from this minimum.
    conteudo->setMinimumSize(500, 300);
    box->addWidget(conteudo);
    // A panel its show handler reveals makes it taller.
    auto* extra = new Panel(f, u"Panel2"_s, f);
    extra->setMinimumSize(500, 200);
    // Hidden at first, so the layout starts out with the 300 pixels of the other panel.
    extra->SetVisible(false);
    box->addWidget(extra);
    // Makes the form grow while it is being shown. Centring before this handler would be out of
    // date: 200 more pixels below a fixed top put the centre 100 too low.
    f->OnShow = [&](Component*) { extra->SetVisible(true); };
    f->Show();
    // The minimum heights of the two panels together, 300 + 200, once the second is visible.
    EXPECT_GE(f->height(), 500);
    EXPECT_TRUE(centrada(f)) << f->frameGeometry().center().x() << "," << f->frameGeometry().center().y();
    f->Free();

    // At its designed position and never placed: centred too; placed: where it was put.
    auto* g = createForm<Form>(&app, u"F_Projetada"_s);
    g->resize(300, 200);
    g->Show();
    EXPECT_TRUE(centrada(g));
    g->Hide();
    // An explicit move between two showings counts as placing the form, so the next Show must
    // leave it there and not centre it again.
    g->move(tela.topLeft() + QPoint(10, 20));
    g->Show();
    EXPECT_EQ(g->pos(), tela.topLeft() + QPoint(10, 20));
    g->Free();
}
