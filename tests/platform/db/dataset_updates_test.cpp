// Writing records: cached updates through an update object, writing at once,
// generated statements, and the save sequence of the record editors
// (transaction, post, apply, commit; rollback and retry).

#include "dataset_fixture.h"

namespace {

// Opens a cached query over a table whose rows are 1=alfa, 2=Beta and 3=gama. The tests change
// records through the query and look at the table by other means, so they can tell what is only in
// the cache from what was written.
class CachedUpdatesTest : public DataSetTest {
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        upd.InsertSQL().setText("INSERT INTO ZORPA.TESTE (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)");
        // The statement may change ID itself, so the row is found by OLD_ID, the value before the
        // edit.
        upd.ModifySQL().setText("UPDATE ZORPA.TESTE SET ID = :ID, NOME = :NOME, VALOR = :VALOR WHERE ID = :OLD_ID");
        upd.DeleteSQL().setText("DELETE FROM ZORPA.TESTE WHERE ID = :OLD_ID");
        q = query("SELECT * FROM ZORPA.TESTE ORDER BY ID");
        q->setCachedUpdates(true);
        q->setUpdateObject(&upd);
        q->Open();
    }

    QString tableText()
    {
        // Reads through a cursor of its own rather than through q, whose records already show
        // changes that are still waiting.
        auto c = connection->openCursor("SELECT ID, NOME FROM ZORPA.TESTE ORDER BY ID", {});
        QStringList out;
        std::vector<rtl::Variant> row;
        while (c->next(row)) out << row[0].toString() + "=" + row[1].toString();
        return out.join(' ');
    }

    // The record editor's save: transaction, post, apply, commit, then clear the cache.
    void grava()
    {
        // A transaction that is already open is joined, not nested, and the commit or rollback
        // below ends that one as well.
        if (!database.InTransaction()) database.StartTransaction();
        try {
            // A record still being edited is not in the cache yet; without this Post its changes
            // would miss the apply.
            if (q->State() != db::DataSetState::Browse) q->Post();
            q->ApplyUpdates();
            if (database.InTransaction()) database.Commit();
        } catch (...) {
            // The rollback undoes the statements that ran before the failing one. The rethrow
            // skips CommitUpdates, so the cache still holds every change and the next call can
            // send them all again.
            if (database.InTransaction()) database.Rollback();
            throw;
        }
        q->CommitUpdates();
    }

    // Declared before the query that points to it, so it is destroyed after the query.
    db::UpdateSQL upd;
    std::unique_ptr<db::Query> q;
};

}  // namespace

TEST_F(CachedUpdatesTest, ChangesWaitForApplyAndRunInTheOrderMade)
{
    q->Locate("ID", rtl::Variant(2));
    q->Edit();
    q->FieldByName("NOME").setAsString("BETA");
    q->Post();
    q->Append();
    q->FieldByName("ID").setAsInteger(10);
    q->FieldByName("NOME").setAsString("dez");
    q->Post();
    q->First();
    q->Delete();
    EXPECT_TRUE(q->UpdatesPending());
    // Three records, plus one appended, less one deleted.
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(tableText(), "1=alfa 2=Beta 3=gama");   // nothing written yet

    // Drops what was logged while opening and editing, so the log holds just what the save runs.
    // The three verbs compared below are six letters long, hence left(6).
    statements.clear();
    grava();
    EXPECT_EQ(tableText(), "2=BETA 3=gama 10=dez");
    QStringList dml;
    for (const QString& s : statements)
        if (s.startsWith("UPDATE") || s.startsWith("INSERT") || s.startsWith("DELETE")) dml << s.left(6);
    EXPECT_EQ(dml, QStringList({"UPDATE", "INSERT", "DELETE"}));
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(q->UpdateStatus(), db::UpdateStatus::Unmodified);
}

// The insert with the taken key is first in the cache and the good update of record 3 second. The
// failed save must leave neither in the table and both in the cache.
TEST_F(CachedUpdatesTest, AFailedApplyKeepsTheCacheForARetry)
{
    q->Append();
    q->FieldByName("ID").setAsInteger(1);   // collides with the key of the first row
    q->FieldByName("NOME").setAsString("novo");
    // Moving off the new record posts it. The duplicate key raises nothing yet, because the cache
    // does not ask the database.
    q->Last();
    q->Locate("ID", rtl::Variant(3));
    q->Edit();
    q->FieldByName("VALOR").setAsFloat(99);
    q->Post();

    EXPECT_THROW(grava(), db::EDatabaseError);
    EXPECT_FALSE(database.InTransaction());
    EXPECT_TRUE(q->UpdatesPending());
    EXPECT_EQ(tableText(), "1=alfa 2=Beta 3=gama");
    EXPECT_EQ(scalar("SELECT VALOR FROM ZORPA.TESTE WHERE ID = 3").toDouble(), 30.25);

    // Found by name, since ID 1 now belongs to two records.
    ASSERT_TRUE(q->Locate("NOME", rtl::Variant("novo")));
    // The failed apply must not mark the record as written. It stays an insert, so correcting its
    // ID to 4 sends an INSERT with the new key, and the waiting update of record 3 goes with it.
    EXPECT_EQ(q->UpdateStatus(), db::UpdateStatus::Inserted);
    q->Edit();
    q->FieldByName("ID").setAsInteger(4);
    grava();
    EXPECT_EQ(tableText(), "1=alfa 2=Beta 3=gama 4=novo");
    EXPECT_EQ(scalar("SELECT VALOR FROM ZORPA.TESTE WHERE ID = 3").toDouble(), 99);
    EXPECT_FALSE(q->UpdatesPending());
}

TEST_F(CachedUpdatesTest, CancelUpdatesRevertsEveryPendingChange)
{
    q->Edit();
    q->FieldByName("NOME").setAsString("mudado");
    q->Post();
    q->Next();
    q->Delete();   // Beta
    q->Append();
    q->FieldByName("ID").setAsInteger(7);
    q->Post();
    // One deleted and one appended leave the count at three, the same as before the changes, so
    // the check after the cancel compares names instead.
    EXPECT_EQ(q->RecordCount(), 3);

    q->CancelUpdates();
    EXPECT_FALSE(q->UpdatesPending());
    QStringList rows;
    for (q->First(); !q->Eof(); q->Next()) rows << q->FieldByName("NOME").AsString();
    EXPECT_EQ(rows, QStringList({"alfa", "Beta", "gama"}));

    // A failed delete is cancelled the same way: the record comes back.
    database.StartTransaction();
    exec("DELETE FROM ZORPA.TESTE WHERE ID = 2");   // someone removed it meanwhile
    q->Locate("ID", rtl::Variant(2));
    // The query still holds record 2, so the delete is cached as usual. It fails only at the
    // apply, where it matches no row. The rollback restores the table's row and CancelUpdates the
    // query's record.
    q->Delete();
    EXPECT_THROW(q->ApplyUpdates(), db::EDatabaseError);   // no row deleted
    database.Rollback();
    q->CancelUpdates();
    EXPECT_TRUE(q->Locate("ID", rtl::Variant(2)));
    EXPECT_EQ(q->RecordCount(), 3);
}

TEST_F(CachedUpdatesTest, CommitUpdatesForgetsWithoutWriting)
{
    q->Edit();
    q->FieldByName("NOME").setAsString("so na memoria");
    q->Post();
    // Clears the cache only. The ApplyUpdates that follows finds nothing to send, so the table
    // keeps "alfa" while the query's record had been changed.
    q->CommitUpdates();
    EXPECT_FALSE(q->UpdatesPending());
    q->ApplyUpdates();
    EXPECT_EQ(scalar("SELECT NOME FROM ZORPA.TESTE WHERE ID = 1").toString(), "alfa");
}

TEST_F(CachedUpdatesTest, CommentOnlyStatementsWriteNothing)
{
    db::UpdateSQL comments;
    comments.ModifySQL().setText("/* inserido para permitir alterar */");
    comments.InsertSQL().setText("/* inserido para permitir inserir */");
    comments.DeleteSQL().setText("/* inserido para permitir excluir */");
    q->setUpdateObject(&comments);
    q->Edit();
    q->FieldByName("NOME").setAsString("x");
    q->Append();
    q->FieldByName("ID").setAsInteger(5);
    q->First();
    q->Delete();
    statements.clear();
    q->ApplyUpdates();
    // Not even the comment text reaches the database, and the apply raises no error for it.
    EXPECT_TRUE(statements.isEmpty());
    EXPECT_EQ(tableText(), "1=alfa 2=Beta 3=gama");
}

TEST_F(DataSetTest, WithoutCacheTheUpdateObjectWritesAtOnce)
{
    db::UpdateSQL upd;
    upd.InsertSQL().setText("INSERT INTO ZORPA.TESTE (ID, NOME) VALUES (:ID, :NOME)");
    upd.DeleteSQL().setText("DELETE FROM ZORPA.TESTE WHERE ID = :OLD_ID");
    auto q = query("SELECT ID, NOME FROM ZORPA.TESTE ORDER BY ID");
    q->setUpdateObject(&upd);
    q->Open();
    q->Append();
    q->FieldByName("ID").setAsInteger(1);   // duplicate key: the post fails, the record stays in insert
    EXPECT_THROW(q->Post(), db::EDatabaseError);
    // A failed Post keeps the record and its values open, so putting in a free key and posting
    // again is enough.
    EXPECT_EQ(q->State(), db::DataSetState::Insert);
    q->FieldByName("ID").setAsInteger(8);
    q->Post();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ZORPA.TESTE WHERE ID = 8").toInt(), 1);
    q->First();
    q->Delete();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ZORPA.TESTE WHERE ID = 1").toInt(), 0);
    EXPECT_EQ(q->RecordCount(), 3);
}

// With no update object, the statements are built from the table name, the key fields and each
// field's provider flags.
TEST_F(DataSetTest, GeneratedStatementsWriteOnlyUpdatableFieldsByKey)
{
    auto q = query("SELECT 0 SELECIONADO, T.* FROM ZORPA.TESTE T ORDER BY ID");
    q->setUpdateTableName("ZORPA.TESTE");
    q->setKeyFields("ID");
    q->setCachedUpdates(true);
    q->Open();
    q->FieldByName("SELECIONADO").setProviderFlags({});   // never written
    q->Edit();
    q->FieldByName("SELECIONADO").setAsInteger(1);
    q->FieldByName("VALOR").setAsFloat(11);
    q->Post();
    q->Append();
    q->FieldByName("ID").setAsInteger(6);
    q->FieldByName("NOME").setAsString("seis");
    q->Post();
    statements.clear();
    q->ApplyUpdates();
    ASSERT_EQ(statements.size(), 2);
    // SELECIONADO was changed too but has no flags, and NOME was not changed, so VALOR alone is
    // set. The INSERT below names all four table columns, even VALOR and DATA, which were given no
    // value.
    EXPECT_EQ(statements[0], "UPDATE ZORPA.TESTE SET VALOR = :VALOR WHERE ID = :OLD_ID");
    EXPECT_TRUE(statements[1].startsWith("INSERT INTO ZORPA.TESTE (ID, NOME, VALOR, DATA)"));
    EXPECT_EQ(scalar("SELECT VALOR FROM ZORPA.TESTE WHERE ID = 1").toDouble(), 11);

    // The table name becomes part of the statement's text, so one that holds more than a name has
    // to raise an error at the apply.
    q->setUpdateTableName("ZORPA.TESTE; DROP TABLE X");
    q->Edit();
    q->FieldByName("NOME").setAsString("y");
    q->Post();
    EXPECT_THROW(q->ApplyUpdates(), db::EDatabaseError);
}
