// Edit masks: the grammar, and a data-aware edit typing through one.

#include "VclFixture.h"

#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "rtl/Exception.h"
#include "vcl/DBCtrls.h"
#include "vcl/EditMask.h"
#include "vcl/Form.h"

#include <QVBoxLayout>

using namespace vcl;

TEST(EditMaskGrammar, StoredAndShownValues)
{
    struct Case {
        const char* mask;
        const char* stored;    // the field's value
        const char* shown;     // what the edit shows for it
    };
    const Case cases[] = {
        // literals left out of the stored value (';0'), blank '_'
        {"99.999999.99-99;0", "12345678901", "12.345678.90-1_"},
        {"99.999999.99-99;0", "123456789012", "12.345678.90-12"},
        // literals kept
        {"99.999999.99-99;1", "12.345678.90-12", "12.345678.90-12"},
        // blank character of the third field
        {"0000-000;0;*", "12", "12**-***"},
        {"0000-000;0; ", "1234567", "1234-567"},
        // case: > upper-cases, letters and digits in their places
        {">LLLL0000000;0;_", "msku1234567", "MSKU1234567"},
        // \ and _ are literals; a '0' after '\' is no digit position
        {"\\R\\E 00_00;0", "1234", "RE 12 34"},
        // CNPJ
        {"00.000.000/0000-00;0;_", "12345678000195", "12.345.678/0001-95"},
        // a mask that keeps its literals shows a value stored without them
        {"99.999.999/9999-99", "12345678000195", "12.345.678/0001-95"},
        // an empty value shows the mask's skeleton
        {"00/00;0;_", "", "__/__"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const EditMask m(QString::fromUtf8(c.mask));
        EXPECT_EQ(m.Display(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown));
    }

    // What is stored for what the user left in the edit.
    struct Back {
        const char* mask;
        const char* shown;
        const char* stored;
        bool complete;
    };
    const Back backs[] = {
        {"99.999999.99-99;0", "12.345678.90-12", "123456789012", true},
        {"99.999999.99-99;1", "12.345678.90-12", "12.345678.90-12", true},
        {"99.999999.99-99;1", "12.345678.__-__", "12.345678.  -", true},   // untyped positions as blanks, trailing ones trimmed
        {"0000-000;0;_", "1234-56_", "123456", false},                 // a required digit missing
        {"0000-000;0;_", "____-___", "", true},                        // nothing typed: empty value
        {">LLLL0000000;0", "msku1234567", "MSKU1234567", true},
    };
    for (const Back& b : backs) {
        SCOPED_TRACE(std::string(b.mask) + " " + b.shown);
        const EditMask m(QString::fromUtf8(b.mask));
        EXPECT_EQ(m.Stored(QString::fromUtf8(b.shown)), QString::fromUtf8(b.stored));
        EXPECT_EQ(m.Complete(QString::fromUtf8(b.shown)), b.complete);
    }

    // Refusal of what a position does not allow.
    const EditMask m(u">LL0-a#c;0"_s);
    EXPECT_TRUE(m.Accepts(0, u'x'));
    EXPECT_FALSE(m.Accepts(0, u'1'));
    EXPECT_TRUE(m.Accepts(2, u'7'));
    EXPECT_FALSE(m.Accepts(2, u'x'));
    EXPECT_FALSE(m.Accepts(3, u'-'));   // a literal position takes no typing
    EXPECT_TRUE(m.Accepts(4, u'9'));
    EXPECT_FALSE(m.Accepts(4, u'/'));
    EXPECT_TRUE(m.Accepts(5, u'-'));
    EXPECT_TRUE(m.Accepts(6, u'/'));
    EXPECT_FALSE(m.Accepts(7, u'x'));   // past the end
    EXPECT_FALSE(m.SaveLiterals());
    EXPECT_TRUE(EditMask(u"00"_s).SaveLiterals());
    EXPECT_TRUE(EditMask(u""_s).IsEmpty());
}

namespace {

struct MaskedRecord {
    MaskedRecord()
    {
        set.FieldDefs().Add("NUMERO_RE", db::FieldType::String, 20);
        set.CreateDataSet();
        set.Append();
        set.FieldByName("NUMERO_RE").setAsString("1234567890");
        set.Post();
        set.FieldByName("NUMERO_RE").setEditMask(u"00/0000000-000;0;_"_s);
    }
    db::MemDataSet set;
    db::DataSource source{&set};
};

}  // namespace

TEST_F(VclTest, DataAwareEditTypesThroughTheFieldsMask)
{
    MaskedRecord r;
    Form* form = createForm<Form>(nullptr, u"F_Mascara"_s);
    auto* box = new QVBoxLayout(form);
    auto* edit = new DBEdit(form, u"DBEdit1"_s, form);
    auto* other = new DBEdit(form, u"DBEdit2"_s, form);
    box->addWidget(edit);
    box->addWidget(other);
    edit->SetDataSource(&r.source);
    edit->SetDataField(u"NUMERO_RE"_s);
    form->show();
    EXPECT_EQ(edit->displayText(), "12/3456789-0__");

    // Letters are refused as they are typed; digits fill the positions and skip the literals.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, u"26x1234567a123"_s);
    EXPECT_EQ(edit->displayText(), "26/1234567-123");
    other->setFocus();
    r.set.Post();
    EXPECT_EQ(r.set.FieldByName("NUMERO_RE").AsString(), "261234567123");

    // A half-typed number is refused when it is written, and nothing of it reaches the field.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, u"99"_s);
    EXPECT_THROW(edit->dataLink().UpdateRecord(), rtl::EConvertError);
    EXPECT_EQ(r.set.FieldByName("NUMERO_RE").AsString(), "261234567123");
    delete form;
}
