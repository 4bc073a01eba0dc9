// How records keep their values: every kind and text comes back as it went
// in, from the driver, from posted edits and from copies, in records wide
// enough to need more than one group of values and long enough to need wide
// offsets; and a field reads a stored value as it reads one being edited.

#include "dataset_fixture.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using rtl::Variant;
using rtl::VarType;

// Same kind, same value, and the same null-ness of a text.
void expectSame(const Variant& got, const Variant& want, const QString& where)
{
    // A failed ASSERT leaves this helper but not the caller's loop, so the fields after a mismatch
    // are still checked, and the trace tells which one failed.
    SCOPED_TRACE(where.toStdString());
    ASSERT_EQ(got.type(), want.type()) << got.debugString().toStdString() << " / " << want.debugString().toStdString();
    // NaN is unequal even to itself, so the comparison below would fail a NaN that was kept
    // correctly.
    if (want.type() == VarType::Double && std::isnan(want.toDouble())) {
        EXPECT_TRUE(std::isnan(got.toDouble()));
        return;
    }
    EXPECT_TRUE(got == want) << got.debugString().toStdString() << " / " << want.debugString().toStdString();
    // -0.0 == 0.0 holds, so a lost minus sign would pass the comparison above; the sign bit shows
    // it.
    if (want.type() == VarType::Double || want.type() == VarType::Date) {
        EXPECT_EQ(std::signbit(got.toDouble()), std::signbit(want.toDouble()));
    }
    // A null QString equals an empty one under ==, so null-ness needs a check of its own.
    if (want.isString()) {
        EXPECT_EQ(got.toString().isNull(), want.toString().isNull());
        EXPECT_EQ(got.toString(), want.toString());
    }
    if (want.type() == VarType::ByteArray) {
        EXPECT_EQ(got.toBytes(), want.toBytes());
    }
}

// The position in this list is the field number, and the copy test overwrites numbers 3 (the int
// 0) and 20 (the word 65000). Inserting a value before them changes which kinds get replaced
// there.
std::vector<Variant> everyKind()
{
    // 70000 bytes is more than a 16-bit offset can reach (65535). The pattern runs through all 256
    // byte values before it repeats, so bytes shifted by a few places do not compare equal.
    QByteArray big(70000, '\0');
    for (int i = 0; i < big.size(); ++i) big[i] = char(i * 7);
    return {
        Variant::null(),
        Variant(true),
        Variant(false),
        Variant(0),
        Variant(-128),
        Variant(300),
        Variant(-70000),
        Variant(std::numeric_limits<int>::min()),
        Variant::fromInt64(5),
        Variant::fromInt64(-40000),
        Variant::fromInt64(3000000000LL),
        Variant::fromInt64(std::numeric_limits<int64_t>::min()),
        Variant(1234.5678),
        Variant(-0.0),
        Variant(std::nan("")),
        Variant::fromDate(45734.75),
        Variant(rtl::Currency::fromRaw(-123456789)),
        Variant::fromSmallint(-300),
        Variant::fromShortInt(-5),
        Variant::fromByte(250),
        Variant::fromWord(65000),
        Variant::fromLongWord(4000000000u),
        Variant::fromUInt64(std::numeric_limits<uint64_t>::max()),
        Variant::fromSingle(1.25f),
        Variant(QString()),
        Variant(u""_s),
        Variant(u"plain ASCII"_s),
        Variant(u"Ação, coração e pão"_s),
        Variant(u"€ 5 — ok 😀"_s),
        Variant(QString(223, u'a')),
        Variant(QString(224, u'b')),
        Variant(QString(5000, u'ç')),
        Variant::fromAnsiString(u"ansi é"_s),
        Variant::fromOleStr(u"ole"_s),
        Variant::fromOleStr(QString()),
        Variant::fromBytes(QByteArray()),
        Variant::fromBytes(QByteArray("a\0b", 3)),
        Variant::fromBytes(big),
    };
}

// What each getter gives (or the error it raises): a stored value and a
// value being edited are read alike.
QStringList readings(const db::Field& f)
{
    QStringList out;
    const auto read = [&](const char* name, const std::function<QString()>& get) {
        // An error counts as a reading: '=' marks a value and '!' a message. A getter that raises
        // in one state and answers in the other therefore gives two different lines, while the
        // same error in both states is a match.
        try {
            out << QString::fromLatin1(name) + u'=' + get();
        } catch (const rtl::Exception& e) {
            out << QString::fromLatin1(name) + u'!' + e.message();
        }
    };
    read("AsString", [&] { return f.AsString(); });
    // Seventeen significant digits tell any two doubles apart; the default six would turn
    // 1234.5678 into 1234.57 and hide a small loss.
    read("AsFloat", [&] { return QString::number(f.AsFloat(), 'g', 17); });
    read("AsInteger", [&] { return QString::number(f.AsInteger()); });
    read("AsLargeInt", [&] { return QString::number(f.AsLargeInt()); });
    read("AsCurrency", [&] { return QString::number(f.AsCurrency().raw()); });
    read("AsDateTime", [&] { return QString::number(f.AsDateTime(), 'g', 17); });
    read("AsBoolean", [&] { return QString::number(f.AsBoolean()); });
    read("IsNull", [&] { return QString::number(f.IsNull()); });
    return out;
}

}  // namespace

// Writes one field per value into three identical records, then reads them in three ways: stored,
// under edit, and from a copy with one record changed. The fields are declared Unknown, and each
// is expected to give back the very kind it was given.
TEST(DataSetRecords, EveryKindAndTextComeBackAsWritten)
{
    const std::vector<Variant> values = everyKind();
    db::MemDataSet m;
    for (size_t i = 0; i < values.size(); ++i)
        m.FieldDefs().Add(u"F%1"_s.arg(i), db::FieldType::Unknown);
    m.CreateDataSet();
    for (int copy = 0; copy < 3; ++copy) {
        m.Append();
        for (size_t i = 0; i < values.size(); ++i) m.Fields(int(i)).setValue(values[i]);
        m.Post();
    }
    // The list holds 38 values; cutting it to 32 or fewer stops the test here, since the records
    // would no longer be wide enough.
    ASSERT_GT(m.FieldCount(), 32);

    // Stored values read as variants and through every getter, as while editing.
    m.First();
    std::vector<QStringList> stored;
    for (size_t i = 0; i < values.size(); ++i) {
        expectSame(m.Fields(int(i)).Value(), values[i], u"posted F%1"_s.arg(i));
        stored.push_back(readings(m.Fields(int(i))));
    }
    // The stored readings had to be taken before this call, as from here on the getters read the
    // record being edited. Cancel then leaves the stored values as they were for the copy below.
    m.Edit();
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(readings(m.Fields(int(i))), stored[i]) << "F" << i;
    m.Cancel();

    // A copy keeps them too; an edit in the middle of a record moves what follows.
    db::MemDataSet copy;
    copy.CopyFrom(m);
    ASSERT_EQ(copy.RecordCount(), 3);
    copy.setRecNo(2);
    copy.Edit();
    // One field grows from a number to 400 characters and the other shrinks to null, so later
    // values have to move both ways, the 70000-byte one at the end included.
    copy.Fields(3).setValue(Variant(QString(400, u'x')));
    copy.Fields(20).setValue(Variant::null());
    copy.Post();
    // Records 1 and 3 are read again too, since changing the length of record 2 must not disturb
    // its neighbours.
    for (int r = 1; r <= 3; ++r) {
        copy.setRecNo(r);
        for (size_t i = 0; i < values.size(); ++i) {
            Variant want = values[i];
            if (r == 2 && i == 3) want = Variant(QString(400, u'x'));
            if (r == 2 && i == 20) want = Variant::null();
            expectSame(copy.Fields(int(i)).Value(), want, u"copy record %1 F%2"_s.arg(r).arg(i));
        }
    }
}

// Runs one SELECT twice, through the query and through a bare cursor, and takes the cursor's
// values as the expected ones. The inserted values are not compared, so what the column types do
// to them, such as padding a CHAR(6), does not matter here.
TEST_F(DataSetTest, QueryRecordsHoldWhatTheCursorReads)
{
    exec("CREATE TABLE ZORPA.VALORES (ID NUMBER(10), TEXTO VARCHAR2(4000), SIGLA CHAR(6), GRANDE NUMBER(18), "
         "VALOR NUMBER(12,2), DATA DATE, CONTEUDO BLOB)");
    QByteArray big(70000, '\0');
    for (int i = 0; i < big.size(); ++i) big[i] = char(i * 13);
    const struct {
        Variant texto, sigla, grande, valor, conteudo;
    } rows[] = {
        {Variant(u"ASCII"_s), Variant(u"AB"_s), Variant::fromInt64(3000000000LL), Variant(10.25),
         Variant::fromBytes(QByteArray("xy"))},
        {Variant(u"Ação é"_s), Variant(u"ÇÃ"_s), Variant::fromInt64(-7), Variant(-0.5),
         Variant::fromBytes(big)},
        {Variant(u"€ 😀 ünï"_s), Variant::null(), Variant::null(), Variant::null(), Variant::null()},
        {Variant(QString(300, u'z')), Variant(u"x"_s), Variant::fromInt64(0), Variant(1e15), Variant::null()},
        {Variant::null(), Variant::null(), Variant::null(), Variant::null(), Variant::null()},
    };
    int id = 0;
    for (const auto& r : rows) {
        db::BindList b{{u"ID"_s, Variant(++id)},          {u"T"_s, r.texto},
                       {u"S"_s, r.sigla},                 {u"G"_s, r.grande},
                       {u"V"_s, r.valor},                 {u"C"_s, r.conteudo}};
        connection->execute(u"INSERT INTO ZORPA.VALORES (ID, TEXTO, SIGLA, GRANDE, VALOR, DATA, CONTEUDO) "
                                           "VALUES (:ID, :T, :S, :G, :V, TO_DATE('18/03/2025 10:30', 'DD/MM/YYYY HH24:MI'), :C)"_s,
                            b);
    }
    // Over sixteen columns, so values are found past the first group.
    const QString sql = u"SELECT ID, TEXTO, SIGLA, GRANDE, VALOR, DATA, CONTEUDO, ID + 0.5 MEIO, VALOR * 2 DOBRO, "
        "TEXTO T2, SIGLA S2, GRANDE G2, VALOR V2, DATA D2, ID I2, TEXTO T3, CONTEUDO C2, GRANDE G3, TEXTO T4, "
        "TO_CHAR(VALOR) VT FROM ZORPA.VALORES ORDER BY ID"_s;

    auto q = query(sql);
    q->Open();
    // The two results are walked in step, and the ORDER BY on the unique ids 1 to 5 is what pairs
    // their rows.
    auto cursor = connection->openCursor(sql, {});
    std::vector<Variant> want;
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // The row vector is reused, so going on after the cursor ended early could compare against
        // old values.
        ASSERT_TRUE(cursor->next(want));
        ++n;
        ASSERT_EQ(int(want.size()), q->FieldCount());
        for (int i = 0; i < q->FieldCount(); ++i)
            expectSame(q->Fields(i).Value(), want[size_t(i)], u"row %1 %2"_s.arg(n).arg(q->Fields(i).FieldName()));
    }
    // Without the count, a query that returned no rows would skip the loop and pass.
    EXPECT_EQ(n, 5);
    EXPECT_FALSE(cursor->next(want));
}
