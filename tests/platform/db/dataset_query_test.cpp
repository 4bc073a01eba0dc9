// Queries: params derived from the text, navigation, fields and their values,
// editing states and events, Locate and filters.

#include "dataset_fixture.h"

#include "rtl/DateTime.h"

using namespace Qt::StringLiterals;

using db::DataSetState;

// Checks the query and its fields from the text to the edited record. Parameters are derived from
// the SQL each time it changes, Open builds the fields and places the cursor on the first record,
// and edits then pass through Post, either to the update object at once or into the cache.
// Navigation, searching and filtering share that one cursor, so many tests check where it stands
// after success and after failure. Several tests run tables of cases over a single dataset, where
// the order of the cases matters.
TEST(DataSetParams, NamesComeFromTheTextOutsideLiteralsAndComments)
{
    struct Case {
        const char* sql;
        QStringList names;
    };
    // A colon starts a name except inside quotes or comments, in an assignment (:=) or when
    // doubled. A repeated name is listed once, ignoring case and keeping its first spelling: ':c'
    // and ':C' give just "c".
    const Case cases[] = {
        {"select * from t where a = :A and b = :b", {"A", "b"}},
        {"select ':x', \"c:d\" from t where e = :e", {"e"}},
        {"select 1 from t -- :x\nwhere y = :y /* :z */", {"y"}},
        {"begin :r := f(:a); end;", {"r", "a"}},
        {"where x = :1 or y = :1", {"1"}},
        {"where a::b = :c and d = :C", {"c"}},
        {"where t = to_char(d, 'HH24:MI') and k = :codigo_empresa", {"codigo_empresa"}},
    };
    for (const Case& c : cases) EXPECT_EQ(db::parseParamNames(QString::fromUtf8(c.sql)), c.names) << c.sql;
    // Doubled colons shrink to one in plain SQL, while those inside quotes and comments are left
    // as they are.
    EXPECT_EQ(db::unescapeColons("a::b ':: ' /* :: */"), "a:b ':: ' /* :: */");
}

TEST_F(DataSetTest, ChangingTheTextClosesAndKeepsTheValuesOfNamesThatRemain)
{
    auto q = query("SELECT * FROM ZORPA.TESTE\nWHERE ID >= :ID\nAND NOME <> :NOME");
    q->ParamByName("id").setAsInteger(2);
    q->ParamByName("NOME").setAsString("gama");
    q->Open();
    // IDs 2 and 3 pass the first condition and 'gama' is then excluded, leaving Beta.
    EXPECT_EQ(q->RecordCount(), 1);

    // Any change of text closes the query and derives the parameters again. The two names that
    // remain keep their values, and the new one starts unbound.
    q->SQL().Add("AND VALOR < :VALOR");
    EXPECT_FALSE(q->Active());
    ASSERT_EQ(q->ParamCount(), 3);
    EXPECT_EQ(q->Params()[0].AsInteger(), 2);
    EXPECT_EQ(q->Params()[1].AsString(), "gama");
    EXPECT_FALSE(q->Params()[2].Bound());

    // The text is kept as lines counted from zero: 0 is the SELECT, 1 the ID test and 2 the NOME
    // test.
    q->SQL().Delete(2);   // the NOME line
    EXPECT_EQ(q->ParamCount(), 2);
    // FindParam answers a missing name with null, whereas ParamByName throws.
    EXPECT_EQ(q->Params().FindParam("NOME"), nullptr);
    EXPECT_THROW(q->ParamByName("NOME"), db::EDatabaseError);

    q->SQL().Clear();   // as the original: the list empties with the text
    EXPECT_EQ(q->ParamCount(), 0);
}

TEST_F(DataSetTest, ParamsSavedByPositionSurviveARewrite)
{
    auto q = query("SELECT * FROM ZORPA.TESTE WHERE VALOR > :MINIMO AND ID < :LIMITE\n/* Clausula WHERE */");
    q->ParamByName("MINIMO").setAsFloat(15);
    q->ParamByName("LIMITE").setAsInteger(3);
    std::vector<rtl::Variant> saved;
    // Clear will drop the parameters with their values, so they are copied out first.
    for (int i = 0; i < q->ParamCount(); ++i) saved.push_back(q->Params()[i].Value());

    q->SQL().Clear();
    q->SQL().Add("SELECT * FROM ZORPA.TESTE WHERE VALOR > :MINIMO AND ID < :LIMITE");
    q->SQL().Add("/* Clausula WHERE */");
    q->SQL().Add("AND NOME LIKE '%a%'");
    // Matching by position works because the new text names the same parameters in the same order.
    // A text with more of them would read past the end of the saved values.
    for (int i = 0; i < q->ParamCount(); ++i) q->Params()[i].setValue(saved[size_t(i)]);
    q->Open();
    // VALOR above 15 leaves IDs 2 and 3, ID below 3 leaves 2, and 'Beta' contains an 'a'.
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("nome").AsString(), "Beta");
}

TEST_F(DataSetTest, NavigationKeepsTheLastRecordAtEof)
{
    auto q = query("SELECT ID, NOME FROM ZORPA.TESTE ORDER BY ID");
    int scrolls = 0;
    q->AfterScroll = [&](db::DataSet&) { ++scrolls; };
    q->Open();
    EXPECT_TRUE(q->Bof());
    // Open itself places the cursor on the first record, which counts as a scroll.
    EXPECT_EQ(scrolls, 1);
    QStringList seen;
    while (!q->Eof()) {
        seen << q->FieldByName("NOME").AsString();
        q->Next();
    }
    EXPECT_EQ(seen, QStringList({"alfa", "Beta", "gama"}));
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 3);   // the last row stays current
    EXPECT_EQ(q->RecNo(), 3);
    // Eof is a flag on top of the last record, not a place after it. Prior therefore goes from
    // record 3 to 2 and clears the flag.
    q->Prior();
    EXPECT_EQ(q->RecNo(), 2);
    EXPECT_FALSE(q->Eof());
    // The return value is the distance really moved: from record 2 there is just one step back
    // before Bof.
    EXPECT_EQ(q->MoveBy(-5), -1);
    EXPECT_TRUE(q->Bof());
    EXPECT_THROW(q->FieldByName("NADA"), db::EDatabaseError);
    EXPECT_EQ(q->FindField("nada"), nullptr);
}

TEST_F(DataSetTest, FieldsCarryTheColumnTypesAndBrazilianText)
{
    exec("UPDATE ZORPA.TESTE SET DATA = TO_DATE('05/03/2024', 'DD/MM/YYYY') WHERE ID = 1");
    auto q = query("SELECT * FROM ZORPA.TESTE WHERE ID = 1");
    q->Open();
    // Text uses the Brazilian decimal comma and day-first dates, whatever form the SQL literal
    // had.
    EXPECT_EQ(q->FieldByName("VALOR").AsString(), "10,5");
    EXPECT_DOUBLE_EQ(q->FieldByName("VALOR").AsFloat(), 10.5);
    EXPECT_EQ(q->FieldByName("DATA").AsString(), "05/03/2024");
    // A DATE column becomes a DateTime field; with no time part its text shows the date alone.
    EXPECT_EQ(q->FieldByName("DATA").DataType(), db::FieldType::DateTime);
    // The pattern itself is written with a comma for thousands and a point for decimals; the
    // output swaps them, giving "10,50".
    q->FieldByName("VALOR").setDisplayFormat("###,##0.00");
    EXPECT_EQ(q->FieldByName("VALOR").DisplayText(), "10,50");
    EXPECT_EQ(q->FieldByName("NOME").Size(), 40);
}

TEST_F(DataSetTest, FieldsAndParamsByNameInAnyCaseAndAnyStringKind)
{
    auto q = query("SELECT ID, NOME, VALOR, NOME \"nome\" FROM ZORPA.TESTE WHERE ID = :Id");
    q->ParamByName(u"ID").setAsInteger(1);
    q->Open();
    // Addresses are compared to prove that the lookup returns the very same field object, not an
    // equal one.
    EXPECT_EQ(&q->FieldByName(u"valor"), &q->Fields(2));
    EXPECT_EQ(&q->FieldByName("Valor"), &q->Fields(2));
    EXPECT_EQ(&q->FieldByName(QLatin1StringView("VALOR")), &q->Fields(2));
    EXPECT_EQ(&q->FieldByName(u"VaLoR"_s), &q->Fields(2));
    EXPECT_EQ(&q->FieldByName(u"nome"), &q->Fields(1));   // the first of two of one name
    // A name must match in full: neither a shorter nor a longer one finds VALOR.
    EXPECT_EQ(q->FindField(u"VALO"), nullptr);
    EXPECT_EQ(q->FindField(u"VALORX"), nullptr);
    EXPECT_EQ(&q->ParamByName("id"), &q->Params()[0]);
    EXPECT_THROW(q->ParamByName(u"nada"), db::EDatabaseError);

    // Another text, other columns: names found are the new fields.
    q->SQL().setText("SELECT VALOR AS TOTAL, ID FROM ZORPA.TESTE");
    q->Open();
    EXPECT_EQ(q->FindField(u"NOME"), nullptr);
    EXPECT_EQ(&q->FieldByName(u"total"), &q->Fields(0));
    EXPECT_EQ(&q->FieldByName(u"id"), &q->Fields(1));
    q->Close();
    // Fields built from the columns are dropped on closing, so the lookup finds nothing. A field
    // reference must not be kept past this point.
    EXPECT_EQ(q->FindField(u"id"), nullptr);
}

TEST(DataSetFields, AssignedValuesTakeTheFieldType)
{
    db::MemDataSet m;
    m.FieldDefs().Add("F", db::FieldType::Float);
    m.FieldDefs().Add("I", db::FieldType::Integer);
    m.FieldDefs().Add("D", db::FieldType::Date);
    m.FieldDefs().Add("C", db::FieldType::Currency);
    m.FieldDefs().Add("S", db::FieldType::String, 10);
    m.FieldDefs().Add("B", db::FieldType::Boolean);
    m.CreateDataSet();
    // Values can be assigned only while a record is being edited or inserted; in browse state the
    // assignment throws.
    EXPECT_THROW(m.FieldByName("S").setAsString("x"), db::EDatabaseError);   // browse
    m.Append();

    struct Case {
        const char* field;
        const char* text;
        const char* shown;   // AsString afterwards; nullptr: the error below
        const char* error;
    };
    const Case cases[] = {
        {"F", "12,5", "12,5", nullptr},
        {"F", "abc", nullptr, "'abc' não é um valor numérico válido"},
        {"F", "", "", nullptr},
        {"I", " 42 ", "42", nullptr},
        {"I", "1,5", nullptr, "'1,5' não é um valor inteiro válido"},
        {"D", "31/12/2024", "31/12/2024", nullptr},
        {"D", "32/13/2024", nullptr, "'32/13/2024' não é uma data válida"},
        {"C", "1234,56", "1234,56", nullptr},
        {"S", "texto", "texto", nullptr},
        {"B", "True", "True", nullptr},
    };
    // The cases share one unposted record, so the checks after the loop depend on the last value
    // accepted for each field. Moving a case can change them.
    for (const Case& c : cases) {
        db::Field& f = m.FieldByName(c.field);
        if (c.shown) {
            f.setAsString(QString::fromUtf8(c.text));
            EXPECT_EQ(f.AsString(), QString::fromUtf8(c.shown)) << c.field << " " << c.text;
        } else {
            // A text that cannot be converted throws with the text quoted in the message. The
            // field keeps its previous value, as the check on D below shows.
            try {
                f.setAsString(QString::fromUtf8(c.text));
                ADD_FAILURE() << "no error for " << c.text;
            } catch (const rtl::EConvertError& e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
            }
        }
    }
    EXPECT_TRUE(m.FieldByName("F").IsNull());   // "" clears
    m.FieldByName("F").setAsFloat(2.5);
    // 2.5 lies halfway between 2 and 3 and goes to the even 2; rounding halves up would give 3.
    m.FieldByName("I").setValue(rtl::Variant(2.5));   // halves to even
    EXPECT_EQ(m.FieldByName("I").AsInteger(), 2);
    EXPECT_EQ(m.FieldByName("D").Value().type(), rtl::VarType::Date);
    // "1234,56" is held as exactly 123456 cents.
    EXPECT_EQ(m.FieldByName("C").AsCurrency(), rtl::Currency::fromCents(123456));
    // The rejected '32/13/2024' came after '31/12/2024', so this also proves that a failed
    // assignment leaves the old date alone.
    EXPECT_DOUBLE_EQ(m.FieldByName("D").AsDateTime(), rtl::EncodeDate(2024, 12, 31));
}

TEST_F(DataSetTest, QueryWithoutUpdateObjectOrCacheIsReadOnly)
{
    auto q = query("SELECT * FROM ZORPA.TESTE");
    q->Open();
    // The unary plus turns each lambda into a plain function pointer, giving the list one element
    // type to loop over.
    for (auto op : {+[](db::DataSet& d) { d.Edit(); }, +[](db::DataSet& d) { d.Insert(); },
                    +[](db::DataSet& d) { d.Delete(); }}) {
        try {
            op(*q);
            ADD_FAILURE() << "no error";
        } catch (const db::EDatabaseError& e) {
            EXPECT_EQ(e.message(), "A consulta é somente leitura e não pode ser alterada");
        }
    }
    // The refusal comes before the state changes, so no cancel is needed afterwards.
    EXPECT_EQ(q->State(), DataSetState::Browse);
}

TEST_F(DataSetTest, OldAndNewValuesWhileEditing)
{
    auto q = query("SELECT * FROM ZORPA.TESTE ORDER BY ID");
    // Cached updates make the query editable without an update object; edits stay in memory.
    q->setCachedUpdates(true);
    q->Open();
    db::Field& nome = q->FieldByName("NOME");
    q->Edit();
    nome.setAsString("ALFA");
    EXPECT_EQ(nome.OldValue().toString(), "alfa");
    EXPECT_EQ(nome.NewValue().toString(), "ALFA");
    EXPECT_TRUE(q->Modified());
    // Cancel puts back the values the record had when Edit began.
    q->Cancel();
    EXPECT_EQ(nome.AsString(), "alfa");

    q->Edit();
    nome.setAsString("ALFA");
    q->Post();
    EXPECT_EQ(q->UpdateStatus(), db::UpdateStatus::Modified);
    EXPECT_EQ(nome.OldValue().toString(), "alfa");   // as read, until the cache is committed
    q->Edit();
    nome.setAsString("Alfa!");
    // A second edit of an already modified record still reports the value first read, not the one
    // posted in between.
    EXPECT_EQ(nome.OldValue().toString(), "alfa");
    q->Post();
    // Committing the cache makes the current values the new old values and clears the pending
    // state. ApplyUpdates is not called, so nothing is written to the database here.
    q->CommitUpdates();
    EXPECT_EQ(nome.OldValue().toString(), "Alfa!");
    EXPECT_FALSE(q->UpdatesPending());

    q->Insert();
    // An inserted record has no earlier state, so its old values are null.
    EXPECT_TRUE(nome.OldValue().isNull());
    q->Cancel();
    EXPECT_EQ(q->RecordCount(), 3);
}

TEST_F(DataSetTest, AbortInBeforePostKeepsTheRecordInEdit)
{
    auto q = query("SELECT * FROM ZORPA.TESTE ORDER BY ID");
    db::UpdateSQL upd;
    upd.ModifySQL().setText("UPDATE ZORPA.TESTE SET NOME = :NOME WHERE ID = :OLD_ID");
    q->setUpdateObject(&upd);
    // The handler runs before anything is written. Abort throws EAbort, which passes out through
    // Post and stops it there.
    q->BeforePost = [](db::DataSet& d) {
        if (d.FieldByName("NOME").AsString().isEmpty()) rtl::Abort();
    };
    q->Open();
    q->Edit();
    q->FieldByName("NOME").Clear();
    EXPECT_THROW(q->Post(), rtl::EAbort);
    // The failed Post leaves the record open with the user's change in it, so the value can be
    // corrected and posted again without a new Edit.
    EXPECT_EQ(q->State(), DataSetState::Edit);
    EXPECT_TRUE(q->FieldByName("NOME").IsNull());
    EXPECT_EQ(scalar("SELECT NOME FROM ZORPA.TESTE WHERE ID = 1").toString(), "alfa");

    q->FieldByName("NOME").setAsString("novo");
    q->Post();   // no cache: written at once through the update object
    EXPECT_EQ(q->State(), DataSetState::Browse);
    EXPECT_EQ(scalar("SELECT NOME FROM ZORPA.TESTE WHERE ID = 1").toString(), "novo");

    // An abort in BeforeInsert or BeforeDelete cancels those too.
    q->BeforeInsert = [](db::DataSet&) { rtl::Abort(); };
    // Append raises BeforeInsert as Insert does. The abort comes before a record is added, so the
    // state stays Browse and the count stays 3.
    EXPECT_THROW(q->Append(), rtl::EAbort);
    EXPECT_EQ(q->State(), DataSetState::Browse);
    EXPECT_EQ(q->RecordCount(), 3);
}

TEST(DataSetEditing, MovingWhileEditingPostsAModifiedRecordAndDropsAnUntouchedInsert)
{
    db::MemDataSet m;
    m.FieldDefs().Add("CONECTOR", db::FieldType::String, 2);
    m.FieldDefs().Add("CAMPO", db::FieldType::String, 30);
    m.CreateDataSet();
    m.AfterInsert = [](db::DataSet& d) { d.FieldByName("CONECTOR").setAsString("E"); };
    int posts = 0;
    m.AfterPost = [&](db::DataSet&) { ++posts; };

    m.Append();
    m.FieldByName("CAMPO").setAsString("NOME");
    // Moving away posts a changed record by itself, so callers that navigate must expect the post
    // events to run.
    m.First();   // posts the row being edited
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(m.State(), DataSetState::Browse);
    EXPECT_EQ(m.RecordCount(), 1);

    m.OnNewRecord = [](db::DataSet& d) { d.FieldByName("CAMPO").setAsString("X"); };
    // Removed so that OnNewRecord alone fills the next record.
    m.AfterInsert = nullptr;
    m.Append();   // values set in OnNewRecord do not count as changes
    m.First();
    // The untouched insert was dropped without a post: both counts stay at 1.
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(m.RecordCount(), 1);

    m.Edit();
    m.FieldByName("CAMPO").setAsString("VALOR");
    // Locate moves the cursor too, so it posts the pending edit first and then finds the value
    // just posted.
    EXPECT_TRUE(m.Locate("CAMPO", rtl::Variant("VALOR")));
    EXPECT_EQ(posts, 2);
}

TEST_F(DataSetTest, LocateFindsByOneOrMoreFields)
{
    auto q = query("SELECT * FROM ZORPA.TESTE ORDER BY ID");
    q->Open();
    struct Case {
        const char* keys;
        std::vector<rtl::Variant> values;
        db::LocateOptions options;
        int id;   // 0: not found
    };
    // Values are converted to the field's type, so "3" finds ID 3. Text must match in full and in
    // case unless the options say otherwise. Null matches null, and since DATA is null in all
    // three rows, the first one wins.
    const Case cases[] = {
        {"ID", {rtl::Variant(2)}, {}, 2},
        {"ID", {rtl::Variant("3")}, {}, 3},
        {"NOME", {rtl::Variant("beta")}, {}, 0},
        {"NOME", {rtl::Variant("beta")}, db::LocateOption::CaseInsensitive, 2},
        {"NOME", {rtl::Variant("GA")}, db::LocateOption::CaseInsensitive | db::LocateOption::PartialKey, 3},
        {"ID;NOME", {rtl::Variant(1), rtl::Variant("alfa")}, {}, 1},
        {"ID;NOME", {rtl::Variant(1), rtl::Variant("Beta")}, {}, 0},
        {"DATA", {rtl::Variant::null()}, {}, 1},
    };
    for (const Case& c : cases) {
        // Starting on ID 3 makes a miss visible, because the cursor must still be there
        // afterwards. It also shows that the search covers records before the current one.
        q->Last();
        const bool found = q->Locate(c.keys, c.values, c.options);
        EXPECT_EQ(found, c.id != 0) << c.keys;
        EXPECT_EQ(q->FieldByName("ID").AsInteger(), c.id ? c.id : 3) << c.keys;
    }
    EXPECT_EQ(q->Lookup("NOME", {rtl::Variant("gama")}, "VALOR").toDouble(), 30.25);
    // Lookup reports a miss as null, so the caller cannot tell it from a found record whose value
    // is null.
    EXPECT_TRUE(q->Lookup("NOME", {rtl::Variant("zeta")}, "VALOR").isNull());
    // A key that cannot be converted to the field's type is an error, not a miss.
    EXPECT_THROW(q->Locate("ID", rtl::Variant("x")), rtl::EConvertError);
}

TEST_F(DataSetTest, FilterTextAndOnFilterRecordHideRecords)
{
    auto q = query("SELECT * FROM ZORPA.TESTE ORDER BY ID");
    q->Open();
    q->Last();
    struct Case {
        const char* filter;
        std::vector<int> ids;
    };
    // Number literals in a filter use a decimal point, unlike field text. In the fourth case 10.5
    // itself is excluded by '>', leaving IDs 2 and 3, and the second condition removes 3.
    const Case cases[] = {
        {"ID = 2", {2}},
        {"NOME = 'gama'", {3}},
        {"NOME <> 'gama'", {1, 2}},
        {"(VALOR > 10.5) and (ID <> 3)", {2}},
        {"ID = 1 OR ID = 3", {1, 3}},
        {"DATA IS NULL", {1, 2, 3}},
        {"NOT (ID >= 2)", {1}},
    };
    q->setFiltered(true);
    for (const Case& c : cases) {
        // With filtering on, a new filter text takes effect at once, without reopening the query.
        q->setFilter(c.filter);
        std::vector<int> ids;
        for (q->First(); !q->Eof(); q->Next()) ids.push_back(q->FieldByName("ID").AsInteger());
        EXPECT_EQ(ids, c.ids) << c.filter;
        // RecordCount counts visible records while a filter is on.
        EXPECT_EQ(q->RecordCount(), int(c.ids.size()));
    }
    // The text is parsed when it is set, so a malformed filter fails here and not at the next
    // move.
    EXPECT_THROW(q->setFilter("ID = "), db::EDatabaseError);

    q->setFilter("");
    q->OnFilterRecord = [](db::DataSet& d, bool& accept) { accept = d.FieldByName("VALOR").AsFloat() > 15; };
    // Filtering is switched off and on again so that the new handler is applied to the records
    // already read. VALOR above 15 keeps 20 and 30.25.
    q->setFiltered(false);
    q->setFiltered(true);
    EXPECT_EQ(q->RecordCount(), 2);
    EXPECT_FALSE(q->Locate("ID", rtl::Variant(1)));   // hidden records are not found
    q->setFiltered(false);
    EXPECT_EQ(q->RecordCount(), 3);
}

TEST_F(DataSetTest, BookmarksReturnToTheRecord)
{
    auto q = query("SELECT * FROM ZORPA.TESTE ORDER BY ID");
    q->setCachedUpdates(true);
    q->Open();
    q->Next();
    // The bookmark is taken on ID 2, at that moment the second record.
    const db::Bookmark b = q->GetBookmark();
    q->First();
    q->Insert();   // shifts the records after it
    q->FieldByName("ID").setAsInteger(9);
    q->Post();
    // The insert moved ID 2 to third place. The bookmark still finds it, so it follows the record
    // and not its position.
    q->GotoBookmark(b);
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 2);
    q->Delete();
    // Deleting the record invalidates its bookmark. Code that holds one across a delete should ask
    // BookmarkValid first, as GotoBookmark throws.
    EXPECT_FALSE(q->BookmarkValid(b));
    EXPECT_THROW(q->GotoBookmark(b), db::EDatabaseError);
}

TEST_F(DataSetTest, DeclaredFieldsTypeExpressionsAndAddCalculatedOnes)
{
    auto q = query("SELECT ID, 2 QTD, NOME FROM ZORPA.TESTE ORDER BY ID");
    // Fields are declared before Open, which fits them to the columns: QTD is forced to Float
    // whatever type the literal 2 would have, and DOBRO has no column at all.
    q->DeclareField("QTD", db::FieldType::Float);
    q->DeclareField("DOBRO", db::FieldType::Float, 0, db::FieldKind::Calculated);
    // The handler computes from the record it is given: the last one yields 3 * 2 = 6.
    q->OnCalcFields = [](db::DataSet& d) {
        d.FieldByName("DOBRO").setAsFloat(d.FieldByName("ID").AsFloat() * d.FieldByName("QTD").AsFloat());
    };
    q->Open();
    ASSERT_EQ(q->FieldCount(), 4);
    EXPECT_EQ(q->FieldByName("QTD").Value().type(), rtl::VarType::Double);
    q->Last();
    EXPECT_DOUBLE_EQ(q->FieldByName("DOBRO").AsFloat(), 6);
    // valueAt takes a zero-based row and reads it while the cursor stands on the last one.
    // Calculated values are available there too: 1 * 2 = 2.
    EXPECT_DOUBLE_EQ(q->valueAt(0, q->FieldByName("DOBRO").Index()).toDouble(), 2);
    q->Close();
    // QTD and DOBRO remain, while ID and NOME, built from the columns, are gone.
    EXPECT_EQ(q->FieldCount(), 2);   // declared fields outlive closing

    auto bad = query("SELECT ID FROM ZORPA.TESTE");
    bad->DeclareField("FALTA", db::FieldType::String, 10);
    // A declared field that is not calculated needs a column of its name. Open throws when there
    // is none and leaves the query closed.
    EXPECT_THROW(bad->Open(), db::EDatabaseError);
    EXPECT_FALSE(bad->Active());
}

TEST_F(DataSetTest, ExecSQLCountsRowsAndReturnsOutputParams)
{
    auto q = query("UPDATE ZORPA.TESTE SET VALOR = VALOR + :ACRESCIMO WHERE ID >= :ID");
    q->ParamByName("ACRESCIMO").setAsFloat(1);
    q->ParamByName("ID").setAsInteger(2);
    q->ExecSQL();
    // IDs 2 and 3 satisfy the condition, so two rows are counted; VALOR of ID 2 goes from 20 to
    // 21.
    EXPECT_EQ(q->RowsAffected(), 2);
    EXPECT_EQ(scalar("SELECT VALOR FROM ZORPA.TESTE WHERE ID = 2").toDouble(), 21);

    q->SQL().setText("BEGIN\n  :TOTAL := :A * 2;\nEND;");
    q->ParamByName("A").setAsInteger(21);
    // The direction has to be set before ExecSQL so that the value the block assigns comes back in
    // the parameter: 21 * 2 = 42.
    q->ParamByName("TOTAL").setParamType(db::ParamDirection::Output);
    q->ExecSQL();
    EXPECT_EQ(q->ParamByName("TOTAL").AsInteger(), 42);
}
