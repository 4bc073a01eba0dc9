// Databases and the session, master/detail through a data source, data-source
// observers, and the in-memory dataset.

#include "dataset_fixture.h"

// Checks how databases, sessions, data sources and memory datasets affect one another. A query
// finds its database by name through the session when it opens, and closing or detaching the
// database closes that query. A data source passes a dataset's events on to detail queries and
// observers, so moving or posting in the master reruns the detail. The memory dataset tests cover
// copying from a query, inserting in order and refusing a record with a required field left empty.
TEST_F(DataSetTest, AdoptingIsNotConnectingAndTransactionsAreTheSessions)
{
    db::Session own;
    db::Database lib(&own, "Data_Base");
    int connects = 0;
    lib.AfterConnect = [&](db::Database&) { ++connects; };
    // The connection is already open when adopted, so the database reports Connected without
    // firing AfterConnect.
    lib.adopt(connection);
    EXPECT_TRUE(lib.Connected());
    EXPECT_EQ(connects, 0);

    connection->startTransaction();   // the host's transaction counts
    EXPECT_TRUE(lib.InTransaction());
    // The transaction was begun on the connection itself, yet the database both sees it and can
    // roll it back, because the state belongs to the shared connection.
    lib.Rollback();
    EXPECT_FALSE(connection->inTransaction());

    db::Query q(own, "data_base");   // names match without regard to case
    q.SQL().Add("SELECT COUNT(*) N FROM ZORPA.TESTE");
    q.Open();
    EXPECT_EQ(lib.DataSetCount(), 1);
    lib.detach();   // closes its datasets, leaves the host's session open
    EXPECT_FALSE(q.Active());
    EXPECT_FALSE(lib.Connected());
    // The fixture's connection still answers after the detach, which shows that detach lets go of
    // it without closing it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ZORPA.TESTE").toInt(), 3);

    db::Query other(own, "Outra");
    other.SQL().Add("SELECT 1 FROM DUAL");
    try {
        // The name is looked up at Open: building the query and giving it text stand outside the
        // try and must not throw.
        other.Open();
        ADD_FAILURE() << "no error";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.message(), "Database 'Outra' not found");
    }
}

TEST(DataSetDatabase, AQueryConnectsOnItsOwnAndAfterConnectFailuresClose)
{
    db::Session session;
    db::Database d(&session, "Data_Base");
    d.Params().Add("SERVER NAME=:memory:");
    QStringList seen;
    // The handler runs once the connection is usable but before the query's statement is executed.
    // The SELECT on T depends on that order, as the table is created here.
    d.AfterConnect = [&](db::Database& self) {
        seen << (self.Connected() ? "connected" : "not connected");
        db::BindList none;
        self.connection().execute("CREATE TABLE T (A NUMBER(5))", none);
    };
    db::Query q(session, "Data_Base");
    q.SQL().setText("SELECT COUNT(*) FROM T");
    q.Open();
    EXPECT_EQ(seen, QStringList({"connected"}));
    EXPECT_EQ(q.Fields(0).AsInteger(), 0);

    d.Close();
    EXPECT_FALSE(q.Active());
    // An exception from AfterConnect reaches the caller of Open, and the half-made connection is
    // closed, so Connected is false afterwards.
    d.AfterConnect = [](db::Database&) { throw db::EDatabaseError("ORA-01979: missing or invalid password for role"); };
    EXPECT_THROW(d.Open(), db::EDatabaseError);
    EXPECT_FALSE(d.Connected());
}

TEST_F(DataSetTest, DetailFollowsTheMastersCurrentRecord)
{
    exec("CREATE TABLE ZORPA.TESTE_ITEM (ID_ITEM NUMBER(10), ID NUMBER(10), DESCRICAO VARCHAR2(20))");
    exec("INSERT INTO ZORPA.TESTE_ITEM VALUES (1, 1, 'a1')");
    exec("INSERT INTO ZORPA.TESTE_ITEM VALUES (2, 1, 'a2')");
    exec("INSERT INTO ZORPA.TESTE_ITEM VALUES (3, 2, 'b1')");

    auto master = query("SELECT * FROM ZORPA.TESTE ORDER BY ID");
    db::UpdateSQL upd;
    // The update statement is what lets this query be edited without cached updates. The test
    // never sets OLD_ID; the dataset fills it from the edited record.
    upd.ModifySQL().setText("UPDATE ZORPA.TESTE SET NOME = :NOME WHERE ID = :OLD_ID");
    master->setUpdateObject(&upd);
    db::DataSource ds(master.get());
    auto detail = query("SELECT * FROM ZORPA.TESTE_ITEM WHERE ID = :id AND ID_ITEM > :MINIMO ORDER BY ID_ITEM");
    detail->ParamByName("MINIMO").setAsInteger(0);   // set explicitly: never taken from the master
    // The parameter :id is left unset so that it takes the master's ID field, matched without
    // regard to case.
    detail->setDataSource(&ds);
    int opens = 0;
    detail->AfterOpen = [&](db::DataSet&) { ++opens; };

    master->Open();
    detail->Open();
    auto descricoes = [&] {
        QStringList out;
        for (detail->First(); !detail->Eof(); detail->Next()) out << detail->FieldByName("DESCRICAO").AsString();
        return out;
    };
    EXPECT_EQ(descricoes(), QStringList({"a1", "a2"}));
    master->Next();
    EXPECT_EQ(descricoes(), QStringList({"b1"}));
    master->Next();
    EXPECT_TRUE(detail->IsEmpty());
    // One run for the detail's own Open and one for each of the two master moves. The third master
    // record has no items, but the detail was still rerun and stays open with no rows.
    EXPECT_EQ(opens, 3);

    master->Edit();
    master->FieldByName("NOME").setAsString("Gama");   // a field change alone does not reopen
    EXPECT_EQ(opens, 3);
    // Post raises the count from 3 to 4 although ID did not change, so the detail is rerun after a
    // post as well as after a move.
    master->Post();
    EXPECT_EQ(opens, 4);
    EXPECT_EQ(detail->ParamByName("MINIMO").AsInteger(), 0);
}

TEST_F(DataSetTest, DataSourceObserversHearTheDataSet)
{
    auto q = query("SELECT * FROM ZORPA.TESTE ORDER BY ID");
    db::UpdateSQL upd;
    upd.ModifySQL().setText("UPDATE ZORPA.TESTE SET NOME = :NOME WHERE ID = :OLD_ID");
    q->setUpdateObject(&upd);
    db::DataSource ds(q.get());
    QString pendingText;   // what an edit control holds but has not written yet
    QStringList events;
    ds.addObserver([&](db::DataEvent e, db::Field*) {
        // UpdateData is the last chance for an edit control to hand over its text before the
        // record is written. Clearing the text keeps a later event from writing it again.
        if (e == db::DataEvent::UpdateData && !pendingText.isEmpty()) {
            q->FieldByName("NOME").setAsString(pendingText);
            pendingText.clear();
        }
        if (e == db::DataEvent::Scroll) events << "scroll";
    });
    q->Open();
    EXPECT_EQ(ds.State(), db::DataSetState::Browse);
    EXPECT_TRUE(ds.Edit());   // AutoEdit
    pendingText = "digitado";
    // Post raises UpdateData first, so the observer's text is in the field when the update
    // statement runs. Without that order the database would keep 'alfa'.
    q->Post();
    EXPECT_EQ(scalar("SELECT NOME FROM ZORPA.TESTE WHERE ID = 1").toString(), "digitado");

    q->DisableControls();
    q->Next();
    q->Next();
    // The list is still empty after Open and two moves: opening raises no Scroll, and moves made
    // while controls are disabled are not reported.
    EXPECT_TRUE(events.isEmpty());
    q->EnableControls();
    q->First();
    // Just First is reported; the two hidden moves are not replayed when controls are enabled
    // again.
    EXPECT_EQ(events, QStringList({"scroll"}));

    ds.setAutoEdit(false);
    EXPECT_FALSE(ds.Edit());
    ds.setEnabled(false);
    // A disabled data source reports Inactive even though its query is still open.
    EXPECT_EQ(ds.State(), db::DataSetState::Inactive);
}

TEST_F(DataSetTest, MemDataSetCopiesAnotherDataSet)
{
    auto q = query("SELECT ID, NOME, VALOR FROM ZORPA.TESTE ORDER BY ID");
    q->Open();
    q->FieldByName("VALOR").setDisplayFormat("0.00");
    q->Last();
    q->setFiltered(true);
    q->setFilter("ID <> 2");

    db::MemDataSet m;
    int opens = 0;
    m.AfterOpen = [&](db::DataSet&) { ++opens; };
    m.CopyFrom(*q);
    EXPECT_EQ(opens, 1);
    ASSERT_EQ(m.FieldCount(), 3);
    // The copy takes the records the source shows: the filter hides ID 2, so IDs 1 and 3 are
    // copied.
    EXPECT_EQ(m.RecordCount(), 2);
    // Display formats are copied with the fields. The value is that of ID 1, so the copy starts on
    // its first record although the source was moved to the last.
    EXPECT_EQ(m.FieldByName("VALOR").DisplayText(), "10,50");
    m.Last();
    EXPECT_EQ(m.FieldByName("NOME").AsString(), "gama");
    m.Edit();   // the copy is editable; the source stays as it was
    m.FieldByName("NOME").setAsString("GAMA");
    m.Post();
    EXPECT_EQ(q->Lookup("ID", {rtl::Variant(3)}, "NOME").toString(), "gama");

    // The records go, but the dataset stays open with its fields, ready for new ones.
    m.EmptyDataSet();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_TRUE(m.Active());
}

TEST(DataSetMemory, DeclaredFieldsInsertBeforeTheCurrentRecord)
{
    db::MemDataSet semanas;
    semanas.FieldDefs().Add("SEMANA", db::FieldType::Integer, 0, true);
    semanas.CreateDataSet();
    for (int w = 52; w >= 1; --w) {
        // Insert goes before the current record, and a posted record becomes current. Counting
        // down from 52 therefore puts 51 before 52, then 50 before 51, ending in ascending order.
        semanas.Insert();
        semanas.FieldByName("SEMANA").setAsInteger(w);
        semanas.Post();
    }
    semanas.First();
    EXPECT_EQ(semanas.RecordCount(), 52);
    EXPECT_EQ(semanas.FieldByName("SEMANA").AsInteger(), 1);
    semanas.Last();
    EXPECT_EQ(semanas.FieldByName("SEMANA").AsInteger(), 52);

    semanas.Append();
    try {
        // SEMANA was declared as required, so Post refuses the empty record. It stays pending
        // until Cancel removes it, which brings the count back to 52.
        semanas.Post();
        ADD_FAILURE() << "no error";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.message(), "O campo 'SEMANA' precisa ser preenchido");
    }
    semanas.Cancel();
    EXPECT_EQ(semanas.RecordCount(), 52);
}
