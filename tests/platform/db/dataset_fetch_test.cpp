// Records read on demand (the list windows), and appending and posting many
// records in a row (the return readers).

#include "dataset_fixture.h"

namespace {

// Checks that a query reading on demand, ten records a packet, behaves as if all 25 rows were
// loaded. SetUp tops the table up to 25 rows, lista() builds an unopened query ordered by ID, and
// ids() walks it from First to Eof, which forces the remaining packets in. The expected sequences
// come from deAte(). The last test leaves the database aside and checks order and values after
// thousands of appends to a memory dataset.
class FetchTest : public DataSetTest {
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        // The base fixture holds IDs 1 to 3, so 22 more rows make 25. arg() replaces all three %1
        // marks: i = 4 inserts (4, 'n4', 4).
        for (int i = 4; i <= 25; ++i)
            exec(u"INSERT INTO ZORPA.TESTE (ID, NOME, VALOR) VALUES (%1, 'n%1', %1)"_s.arg(i));
    }

    // Ten records a packet, 25 in all.
    std::unique_ptr<db::Query> lista(const QString& where = {})
    {
        auto q = query(u"SELECT ID, NOME FROM ZORPA.TESTE "_s + where + u" ORDER BY ID"_s);
        q->setFetchOnDemand(true);
        q->setPacketRecords(10);
        return q;
    }

    static QList<int> ids(db::DataSet& q)
    {
        QList<int> r;
        for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName("ID").AsInteger();
        return r;
    }
};

QList<int> deAte(int de, int ate)
{
    QList<int> r;
    for (int i = de; i <= ate; ++i) r << i;
    return r;
}

}  // namespace

TEST_F(FetchTest, OpenReadsAPacketAndAWalkReadsTheRest)
{
    auto q = lista();
    int aberturas = 0;
    q->AfterOpen = [&](db::DataSet&) { ++aberturas; };
    q->Open();
    EXPECT_EQ(q->RecordCount(), 10);
    EXPECT_TRUE(q->CanFetchMore());
    EXPECT_EQ(ids(*q), deAte(1, 25));
    EXPECT_EQ(q->RecordCount(), 25);
    EXPECT_FALSE(q->CanFetchMore());
    // Running into Eof leaves the last record current, so the field still reads 25.
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 25);
    // Later packets extend the open dataset without reopening it, so AfterOpen has run once.
    EXPECT_EQ(aberturas, 1);

    // Closed with a cursor still open, and opened again on the same text.
    q->Close();
    q->Open();
    EXPECT_EQ(q->RecordCount(), 10);
    // FetchMore returns the records really added: 10 bring the total to 20, asking for 100 yields
    // the 5 left, then 0. The current record stays at 1 throughout.
    EXPECT_EQ(q->FetchMore(), 10);
    EXPECT_EQ(q->FetchMore(100), 5);
    EXPECT_EQ(q->FetchMore(), 0);
    EXPECT_EQ(q->RecNo(), 1);
}

TEST_F(FetchTest, PositionSearchAndLastReachPastTheRecordsRead)
{
    auto q = lista();
    q->Open();
    // ID 17 lies in the second packet, so the search has to read on, yet it stops before the whole
    // table is in.
    EXPECT_TRUE(q->Locate("NOME", u"n17"_s));
    EXPECT_EQ(q->RecNo(), 17);
    EXPECT_LT(q->RecordCount(), 25);
    // A miss can be reported only after the remaining rows are read, hence 25 afterwards.
    EXPECT_FALSE(q->Locate("NOME", u"nada"_s));
    EXPECT_EQ(q->RecordCount(), 25);
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 17);   // a failed search does not move

    q->Close();
    q->Open();
    q->setRecNo(15);
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 15);
    // 15 + 7 = 22 crosses from the second packet into the third, and the full distance is
    // returned.
    EXPECT_EQ(q->MoveBy(7), 7);
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 22);
    // Refreshed where it stood, past the first packet.
    q->Refresh();
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 22);

    q->Close();
    q->Open();
    q->Last();
    EXPECT_EQ(q->RecordCount(), 25);
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 25);
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->Lookup("ID", {rtl::Variant(3)}, "NOME").toString(), u"gama"_s);
}

TEST_F(FetchTest, AFilterThatHidesTheFirstPacketStillFindsTheRest)
{
    auto q = lista();
    q->OnFilterRecord = [](db::DataSet& d, bool& aceita) { aceita = d.FieldByName("ID").AsInteger() > 21; };
    q->setFiltered(true);
    q->Open();
    // The first two packets hold IDs 1 to 20, all rejected by the filter. Open must keep reading
    // until a record passes, or the dataset would look empty.
    EXPECT_FALSE(q->IsEmpty());
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 22);
    EXPECT_EQ(ids(*q), deAte(22, 25));
    q->setFiltered(false);
    EXPECT_EQ(ids(*q), deAte(1, 25));
}

TEST_F(FetchTest, AnAppendedRecordGoesAfterEveryRecordAndIsWritten)
{
    auto q = lista();
    db::UpdateSQL upd;
    upd.InsertSQL().setText(u"INSERT INTO ZORPA.TESTE (ID, NOME) VALUES (:ID, :NOME)"_s);
    q->setUpdateObject(&upd);
    q->setCachedUpdates(true);
    q->Open();
    q->Append();
    q->FieldByName("ID").setAsInteger(26);
    q->FieldByName("NOME").setAsString(u"novo"_s);
    q->Post();
    // The new record's place is after rows not yet read, so those have to come in first: 25 + 1 =
    // 26.
    EXPECT_EQ(q->RecordCount(), 26);
    EXPECT_EQ(q->RecNo(), 26);
    // With cached updates, Post changes just the memory copy; ApplyUpdates runs the insert
    // statement, which the raw connection then confirms.
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(scalar(u"SELECT NOME FROM ZORPA.TESTE WHERE ID = 26"_s).toString(), u"novo"_s);
    EXPECT_EQ(ids(*q), deAte(1, 26));
}

// The readers append and post one record after another into a cached
// dataset; an insert in the middle and a cancelled append keep the order.
TEST_F(DataSetTest, ManyAppendedRecordsKeepTheirOrderAndValues)
{
    db::MemDataSet m;
    m.FieldDefs().Add("N", db::FieldType::Integer);
    m.FieldDefs().Add("T", db::FieldType::String, 20);
    m.setCachedUpdates(true);
    m.CreateDataSet();
    constexpr int kRegistros = 5000;
    for (int i = 1; i <= kRegistros; ++i) {
        m.Append();
        m.FieldByName("N").setAsInteger(i);
        m.FieldByName("T").setAsString(u"linha %1"_s.arg(i));
        m.Post();
    }
    m.Append();
    m.FieldByName("N").setAsInteger(-1);
    m.Cancel();
    // Insert places the new record before the current one, so standing on record 3 gives 1, 2, 0,
    // 3 and so on. That is index 2 in the zero-based expected list.
    m.setRecNo(3);
    m.Insert();
    m.FieldByName("N").setAsInteger(0);
    m.Post();
    ASSERT_EQ(m.RecordCount(), kRegistros + 1);
    QList<int> ordem;
    for (m.First(); !m.Eof(); m.Next()) ordem << m.FieldByName("N").AsInteger();
    QList<int> esperada = deAte(1, kRegistros);
    esperada.insert(2, 0);
    EXPECT_EQ(ordem, esperada);
    // The inserted record pushed the last one down by one, to position 5001, while its text still
    // says 5000.
    m.setRecNo(kRegistros + 1);
    EXPECT_EQ(m.FieldByName("T").AsString(), u"linha %1"_s.arg(kRegistros));
    EXPECT_EQ(m.UpdateStatus(), db::UpdateStatus::Inserted);
    // The records are all uncommitted inserts, so dropping the cache leaves nothing.
    m.CancelUpdates();
    EXPECT_TRUE(m.IsEmpty());
}
