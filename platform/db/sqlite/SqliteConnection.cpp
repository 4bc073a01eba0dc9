/*
 * Runs Oracle-style SQL on a SQLite database and gives rows back as variants or dataset records.
 * Engine owns the database handle, the statement cache and the session state; SqliteConnection
 * owns the Engine, and a cursor shares it, so the handle outlives the connection while a cursor is
 * open. A statement goes through entry() to be found or translated, acquire() to borrow a prepared
 * copy, then bind(), step() and release(). SQLite failures leave through raise(), which words them
 * as ORA errors. Sequences and session-scoped tables are kept in two bookkeeping tables, used by
 * nextval() and touchTable().
 */
#include "db/sqlite/SqliteConnection.h"

#include "db/RecordStore.h"
#include "db/sqlite/Engine.h"
#include "rtl/Settings.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <limits>
#include <new>

using namespace Qt::StringLiterals;

namespace db::sqlite {

namespace {

// raise() looks for this name in a uniqueness error to tell a duplicate sequence from a duplicate
// row.
const char* const kSequences = "_ora_sequences";
const char* const kTemporaries = "_ora_temporary_tables";

// A forward-only reader over one borrowed statement. openCursor() has already stepped to the first
// row, so the cursor starts on a result, not before it. The statement goes back to the Engine at
// the end of the rows or in the destructor, whichever comes first.
class SqliteCursor : public db::Cursor {
public:
    SqliteCursor(std::shared_ptr<Engine> e, CacheEntry& entry, Prepared& p, bool hasRow)
        : e_(std::move(e)), p_(&p), hasRow_(hasRow), columns_(&e_->resultColumns(entry, p, hasRow, own_))
    {
    }
    ~SqliteCursor() override { close(); }

    const std::vector<Column>& columns() const override { return *columns_; }

    // Resizes the row to the column count, so the caller may pass the same vector for each row and
    // its storage is reused.
    bool next(std::vector<rtl::Variant>& row) override
    {
        if (!advance()) return false;
        const std::vector<Column>& cols = *columns_;
        const int n = int(cols.size());
        row.resize(size_t(n));
        for (int i = 0; i < n; ++i) row[size_t(i)] = e_->columnValue(p_->stmt, i, cols[size_t(i)]);
        return true;
    }

    // Writes the current row straight into a record through recordInto(), without building a
    // variant for each field.
    bool nextRecord(RecordWriter& out) override
    {
        if (!advance()) return false;
        e_->recordInto(p_->stmt, *columns_, out);
        return true;
    }

    // The caller supplies the storage: `row` must point to at least as many constructed variants
    // as columns() has entries, because nothing here checks its length.
    bool nextInto(rtl::Variant* row) override
    {
        if (!advance()) return false;
        const std::vector<Column>& cols = *columns_;
        const int n = int(cols.size());
        for (int i = 0; i < n; ++i) {
            // An Empty value holds nothing to release: the new one is made in its place.
            if (row[i].isEmpty()) new (&row[i]) rtl::Variant(e_->columnValue(p_->stmt, i, cols[size_t(i)]));
            else row[i] = e_->columnValue(p_->stmt, i, cols[size_t(i)]);
        }
        return true;
    }

private:
    // Moves to the next row; false (and the statement released) at the end.
    bool advance()
    {
        // After close() there is no statement, so further calls keep returning false instead of
        // stepping again.
        if (!p_) return false;
        // The first call only reports the row openCursor() fetched; stepping here too would lose
        // that row.
        if (!first_) {
            // The connection's destructor clears `owner`. The Engine is still alive through the
            // shared pointer, but no more rows are fetched for a connection that is gone.
            if (!e_->owner) throw EDatabaseError(u"A conexão do cursor foi fechada"_s);
            hasRow_ = e_->step(*p_);
        }
        first_ = false;
        if (!hasRow_) {
            // Releasing at the last row, not at destruction, lets the same SQL reuse the statement
            // while the caller still holds the finished cursor.
            close();
            return false;
        }
        return true;
    }

    void close()
    {
        // Clearing the pointer after the release makes a second close() harmless: the destructor
        // runs it again after the end of the rows, when the statement may already serve someone
        // else.
        if (p_) e_->release(*p_);
        p_ = nullptr;
    }

    // Declared before columns_, whose initializer calls into e_ and fills own_; members are built
    // in declaration order, so moving columns_ above either of them would use it before it exists.
    std::shared_ptr<Engine> e_;
    Prepared* p_;
    bool hasRow_;
    bool first_ = true;
    // Filled only when some column type had to be guessed from the first row; otherwise columns_
    // points at the list shared by the cache entry, and this stays empty.
    std::vector<Column> own_;
    const std::vector<Column>* columns_;
};

QString utf8(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

void bindAt(sqlite3_stmt* s, int at, const QString& text)
{
    // The UTF-8 bytes die when this function returns, so SQLITE_TRANSIENT makes SQLite take its
    // own copy.
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text(s, at, bytes.constData(), -1, SQLITE_TRANSIENT);
}

void bindAt(sqlite3_stmt* s, int at, qint64 number)
{
    sqlite3_bind_int64(s, at, number);
}

// Steps once through a statement of the adapter's own bookkeeping, `args`
// bound to ?1, ?2...: the step's result.
template <class... Args>
int stepOnce(sqlite3* db, const char* sql, const Args&... args)
{
    // If the prepare fails, `s` stays null and sqlite3_step answers SQLITE_MISUSE, so the caller
    // sees neither ROW nor DONE. Finalizing null does nothing.
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    int at = 0;
    (bindAt(s, ++at, args), ...);
    const int rc = sqlite3_step(s);
    sqlite3_finalize(s);
    return rc;
}

// Equal texts, at once when both share one buffer (a name kept by the caller).
bool sameText(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Text the engine holds (UTF-8). Most text is plain ASCII, which reads as
// Latin-1 through Qt's fast path; anything else goes through the UTF-8 decoder.
QString textValue(sqlite3_value* v)
{
    int n = 0;
    const char* p = textBytes(v, n);
    if (n > 0 && isAscii(p, n)) return QString::fromLatin1(p, n);
    return QString::fromUtf8(p, n);
}

// UTF-8 of a text into `out` (its storage is reused from one execution to the next).
void encodeUtf8(const QString& text, std::string& out)
{
    // Bets on plain ASCII, where UTF-8 has one byte per UTF-16 unit. The first unit from 0x80 up
    // drops the partial work and converts the whole text: "ação" stops at index 1, and its 4 units
    // become 6 bytes.
    const qsizetype n = text.size();
    out.resize(size_t(n));
    const char16_t* from = reinterpret_cast<const char16_t*>(text.utf16());
    char* to = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = from[i];
        if (c >= 0x80) {
            const QByteArray u = text.toUtf8();
            out.assign(u.constData(), size_t(u.size()));
            return;
        }
        to[i] = char(c);
    }
}


// Largeint counts as an integer kind here; readColumn() separates it later, when it picks the
// width of the result.
bool isIntegerKind(FieldType t)
{
    return t == FieldType::Smallint || t == FieldType::Integer || t == FieldType::Largeint || t == FieldType::ShortInt
           || t == FieldType::Byte || t == FieldType::Word || t == FieldType::LongWord || t == FieldType::AutoInc;
}

bool isTextKind(FieldType t)
{
    return t == FieldType::String || t == FieldType::WideString || t == FieldType::FixedChar || t == FieldType::Memo
           || t == FieldType::WideMemo;
}

bool isDateKind(FieldType t)
{
    return t == FieldType::Date || t == FieldType::Time || t == FieldType::DateTime || t == FieldType::TimeStamp;
}

// Text read from a date column (written by hand or by older rows).
bool parseStoredDate(const QString& s, double& out)
{
    // Anchored only at the start, so anything after the matched part is ignored: "2024-03-05
    // 14:30:15.250" reads as 14:30:15. Both patterns are static and therefore compiled once.
    static const QRegularExpression iso(uR"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2}))?)?)"_s);
    static const QRegularExpression br(uR"(^(\d{1,2})/(\d{1,2})/(\d{4})(?: (\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"_s);
    auto m = iso.match(s);
    if (m.hasMatch()) {
        // Groups missing from the text convert to 0, so a date without a time means midnight:
        // "2024-03-05" becomes dayNumber(2024, 3, 5, 0, 0, 0).
        out = dayNumber(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                        m.captured(5).toInt(), m.captured(6).toInt());
        return true;
    }
    m = br.match(s);
    if (m.hasMatch()) {
        // Day comes first in this form, so the groups are passed in reverse: "5/3/2024" becomes
        // dayNumber(2024, 3, 5, 0, 0, 0). This pattern is anchored at both ends, so trailing text
        // makes it fail.
        out = dayNumber(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt(), m.captured(4).toInt(),
                        m.captured(5).toInt(), m.captured(6).toInt());
        return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- Engine

Engine::Engine(const ConnectParams& params, SqliteConnection* o) : owner(o), storedCode(std::make_unique<StoredCodeConnection>(*this))
{
    QString path = params.value(u"SERVER NAME"_s);
    if (path.isEmpty()) throw EDatabaseError(u"Parâmetro SERVER NAME não informado para a conexão SQLite"_s);
    const bool memory = path == QLatin1String(":memory:");
    // NOMUTEX opens the handle without a connection lock, so one Engine must be used by one thread
    // at a time. URI lets the path also be given as a "file:" name.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still return a handle, which carries the error text and has to be
        // closed; without one, memory ran out.
        const QString msg = db ? utf8(sqlite3_errmsg(db)) : u"sem memória"_s;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        throw EDatabaseError(u"Não foi possível abrir o banco de dados \"%1\": %2"_s.arg(path, msg));
    }
    // From here on result codes carry extra detail in their upper bits, which is why raise() masks
    // them before comparing primary codes.
    sqlite3_extended_result_codes(db, 1);
    // "X" is always a name, as on Oracle: an unknown column is an error,
    // never a string that silently matches nothing.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    bool ok = false;
    int timeout = params.value(u"BUSY TIMEOUT"_s).toInt(&ok);
    // A missing, non-numeric or negative setting becomes 5000 ms. An explicit 0 is kept, and then
    // a busy database fails at once.
    if (!ok || timeout < 0) timeout = 5000;
    sqlite3_busy_timeout(db, timeout);
    session.user = params.value(u"USER NAME"_s).toUpper();
    try {
        // An in-memory database has no file to log beside, so write-ahead logging is asked for
        // only on files.
        if (!memory) exec("PRAGMA journal_mode=WAL");
        // SQLite's LIKE ignores ASCII case by default, while Oracle's compares case.
        exec("PRAGMA case_sensitive_like=ON");
        exec("PRAGMA foreign_keys=ON");   // Oracle enforces declared references
        // The driver's own tables, written once per file: a session opening a
        // file another session is writing to must not need the write lock.
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "SELECT (SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                               "('DUAL', '_ora_sequences', '_ora_temporary_tables'))", -1, &check, nullptr);
        // Ready only when all three tables are found. With one missing, the statements below run,
        // and each leaves alone what is already there.
        const bool ready = check && sqlite3_step(check) == SQLITE_ROW && sqlite3_column_int(check, 0) == 3;
        sqlite3_finalize(check);
        if (!ready) {
            exec("CREATE TABLE IF NOT EXISTS DUAL (DUMMY VARCHAR2(1))");
            // The NOT EXISTS guard keeps DUAL at one row when only another table was missing; a
            // second row would double the result of each SELECT ... FROM DUAL.
            exec("INSERT INTO DUAL (DUMMY) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL)");
            // NEXT_VALUE is the number the next call will hand out, not the last one given.
            exec("CREATE TABLE IF NOT EXISTS \"_ora_sequences\" (NAME TEXT PRIMARY KEY, NEXT_VALUE INTEGER NOT NULL, INCREMENT INTEGER NOT NULL)");
            exec("CREATE TABLE IF NOT EXISTS \"_ora_temporary_tables\" (NAME TEXT PRIMARY KEY, DEFINITION TEXT NOT NULL)");
        }
        // Schemas whose tables the file already holds ("S.T" names).
        sqlite3_stmt* schemas = nullptr;
        // The schema is the text before the first dot: for "VENDAS.ITEM" instr gives 7 and substr
        // takes 6 characters, "VENDAS". The test > 1 leaves out names with no dot (0) and with a
        // leading dot (1).
        if (sqlite3_prepare_v2(db, "SELECT DISTINCT upper(substr(name, 1, instr(name, '.') - 1)) FROM sqlite_master "
                                   "WHERE instr(name, '.') > 1", -1, &schemas, nullptr) == SQLITE_OK) {
            QStringList found;
            while (sqlite3_step(schemas) == SQLITE_ROW) found << utf8(reinterpret_cast<const char*>(sqlite3_column_text(schemas, 0)));
            db::registerSchemas(found);
        }
        sqlite3_finalize(schemas);
        registerOracleFunctions(*this);
        for (const QString& name : catalog().functionNames()) registerCatalogFunction(name);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the handle must be closed here.
        sqlite3_close_v2(db);
        db = nullptr;
        throw;
    }
}

Engine::~Engine()
{
    // Statements are finalized before the handle is closed; sqlite3_close_v2 would otherwise keep
    // the database open until the last of them is gone.
    for (auto& e : entries_)
        for (auto& p : e->stmts) sqlite3_finalize(p->stmt);
    if (ddl_)
        for (auto& p : ddl_->stmts) sqlite3_finalize(p->stmt);
    sqlite3_finalize(nextvalStmt_);
    if (db) sqlite3_close_v2(db);
}

void Engine::exec(const char* sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    // The message copy is not needed, since raise() reads the text from the handle, but it was
    // allocated by SQLite and must be freed by it.
    sqlite3_free(err);
    if (rc != SQLITE_OK) raise(rc);
}

void Engine::rethrowPending()
{
    if (pending) {
        // Cleared before the throw, so one failure is reported once and does not surface again on
        // the next, unrelated statement.
        std::exception_ptr p = pending;
        pending = nullptr;
        std::rethrow_exception(p);
    }
}

void Engine::raise(int rc, const QString& sql)
{
    // A kept exception goes first, because it is more exact than the message SQLite has for the
    // same failure. This method leaves by throwing on each path, and its callers rely on that.
    rethrowPending();
    const int ext = sqlite3_extended_errcode(db);
    const QString msg = utf8(sqlite3_errmsg(db));
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff gives 5,
    // SQLITE_BUSY.
    const int primary = rc & 0xff;
    // Returns what follows the prefix, or the whole message when the prefix is absent: "UNIQUE
    // constraint failed: T.ID" with "failed:" gives "T.ID".
    auto after = [&](const char* prefix) {
        const int at = msg.indexOf(QLatin1String(prefix));
        return at < 0 ? msg : msg.mid(at + int(strlen(prefix))).trimmed();
    };
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || (ext & 0xff) == SQLITE_BUSY)
        throw EDBEngineError(u"ORA-00054: o banco de dados está ocupado: outra sessão mantém uma transação aberta (%1)"_s.arg(msg), 54);
    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY) {
        // Creating a sequence twice breaks the primary key of the bookkeeping table. The caller
        // should hear that the name is taken, not that a row is duplicated.
        if (msg.contains(QLatin1String(kSequences)))
            throw EDBEngineError(u"ORA-00955: o nome já está sendo usado por um objeto existente"_s, 955);
        throw EDBEngineError(u"ORA-00001: restrição exclusiva (%1) violada"_s.arg(after("failed:")), 1);
    }
    if (ext == SQLITE_CONSTRAINT_NOTNULL)
        throw EDBEngineError(u"ORA-01400: não é possível inserir NULL em (%1)"_s.arg(after("failed:")), 1400);
    if (ext == SQLITE_CONSTRAINT_CHECK)
        throw EDBEngineError(u"ORA-02290: restrição de verificação (%1) violada"_s.arg(after("failed:")), 2290);
    if (ext == SQLITE_CONSTRAINT_FOREIGNKEY)
        throw EDBEngineError(u"ORA-02291: restrição de integridade violada - chave mãe não localizada ou registro filho existente"_s, 2291);
    // SQLite gives these cases the same general error code, so only the wording of the message
    // tells them apart.
    if (msg.startsWith(QLatin1String("no such table:")))
        throw EDBEngineError(u"ORA-00942: a tabela ou view não existe (%1)"_s.arg(after("no such table:")), 942);
    if (msg.startsWith(QLatin1String("no such column:")))
        throw EDBEngineError(u"ORA-00904: \"%1\": identificador inválido"_s.arg(after("no such column:")), 904);
    if (msg.startsWith(QLatin1String("no such function:")))
        throw EDBEngineError(u"ORA-00904: \"%1\": identificador inválido"_s.arg(after("no such function:")), 904);
    if (msg.startsWith(QLatin1String("table")) && msg.endsWith(QLatin1String("already exists")))
        throw EDBEngineError(u"ORA-00955: o nome já está sendo usado por um objeto existente (%1)"_s.arg(msg), 955);
    QString text = u"Erro do banco de dados SQLite: %1"_s.arg(msg);
    // The statement text joins the message only after redactSecrets(), since error texts travel to
    // logs and screens.
    if (!sql.isEmpty()) text += u"\nSQL: %1"_s.arg(redactSecrets(sql));
    throw EDBEngineError(text, 0);
}

CacheEntry& Engine::entry(const QString& sql)
{
    // Looks in three places, cheapest first: the recent slot by buffer address, the map by text,
    // then a full translation. The reference returned belongs to the Engine: a later trim can drop
    // an idle entry, and the next SET ROLE or DDL replaces the one kept in once_ or ddl_.
    Recent& recent = recentSlot(sql);
    // Comparing addresses is enough because the slot holds its own share of the text: while it
    // does, the buffer can be neither freed for another string nor changed in place.
    if (recent.entry && recent.text.constData() == sql.constData() && recent.text.size() == sql.size())
        return *recent.entry;
    if (CacheEntry* hit = cache_.value(sql)) {
        recent.text = sql;
        recent.entry = hit;
        return *hit;
    }
    auto e = std::make_unique<CacheEntry>();
    e->key = sql;
    Tokens tokens = tokenize(sql);
    e->tr = translate(tokens, *this);
    // Counts translations made for execution, so a rising number for repeated texts means that the
    // cache is being missed.
    ++translations;
    if (e->tr.kind == StatementKind::SetRole) {
        // Holds a password: never cached, and no copy outlives the statement.
        for (Token& k : tokens) {
            // The tokens are copies of the statement text, password included, so both of their
            // strings are wiped before the vector frees them.
            rtl::WipeString(k.text);
            rtl::WipeString(k.key);
        }
        once_ = std::move(e);
        return *once_;
    }
    if (e->tr.kind == StatementKind::Block) e->program = parseProgram(tokens);
    if (e->tr.kind == StatementKind::Query || e->tr.kind == StatementKind::Dml) {
        // Prepare once now so a statement that cannot run is never cached.
        Prepared& p = acquire(*e);
        // The prepared statement stays in the entry, idle, and the first execution picks it up
        // instead of preparing again.
        release(p);
    } else if (e->tr.kind == StatementKind::Ddl) {
        ddl_ = std::move(e);   // DDL depends on the schema of the moment: not cached by text
        return *ddl_;
    }
    // Trimming comes before the insertion: the new entry is idle, so a trim after it would delete
    // what is about to be returned.
    trimCache();
    CacheEntry* raw = e.get();
    entries_.push_back(std::move(e));
    cache_.insert(sql, raw);
    // Filled only after the trim, which empties the recent slots.
    Recent& slot = recentSlot(sql);
    slot.text = sql;
    slot.entry = raw;
    return *raw;
}

void Engine::trimCache()
{
    // Texts built with literal keys would otherwise pile up for the whole
    // session; statements in use stay.
    constexpr size_t kMaxEntries = 2000;
    // Nothing is dropped below the limit; at the limit all idle entries go in one sweep. With 2000
    // entries of which 3 are in use, 3 stay and the new one makes 4.
    if (entries_.size() < kMaxEntries) return;
    // The slots hold raw pointers to entries, so they are emptied before any entry is destroyed.
    recent_.fill(Recent{});
    std::vector<std::unique_ptr<CacheEntry>> kept;
    for (auto& e : entries_) {
        bool busy = false;
        for (auto& p : e->stmts) busy = busy || p->busy;
        if (busy) {
            kept.push_back(std::move(e));
            continue;
        }
        // The map also holds a raw pointer; it is removed here, and the entry itself dies when
        // `kept` replaces the list below.
        cache_.remove(e->key);
        for (auto& p : e->stmts) sqlite3_finalize(p->stmt);
    }
    entries_ = std::move(kept);
}

Prepared& Engine::acquire(CacheEntry& e)
{
    // One SQL text can have several prepared copies: two cursors open on the same query each need
    // their own position. An idle copy is reused, and a new one is made only when all are busy.
    // Each acquire() needs one release().
    for (auto& p : e.stmts)
        if (!p->busy) {
            p->busy = true;
            return *p;
        }
    auto p = std::make_unique<Prepared>();
    const QByteArray text = e.tr.sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &p->stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(p->stmt);
        raise(rc, e.tr.sql);
    }
    // The slots depend only on the translated SQL, so the first prepared copy works them out for
    // all later ones.
    if (!e.slotsReady) {
        // ?N are numbered in the order of tr.params
        const int n = sqlite3_bind_parameter_count(p->stmt);
        // SQLite reports the highest parameter number, not how many are used, so numbers absent
        // from the SQL leave a slot with an empty name, which bind() skips.
        e.paramSlots.assign(size_t(n), {});
        for (int i = 1; i <= n; ++i) {
            const char* name = sqlite3_bind_parameter_name(p->stmt, i);
            // Turns the number into an index: "?3" gives k = 2, the third name in tr.params. A
            // parameter not written as ?N gives -1 and is passed over.
            const int k = name && name[0] == '?' ? atoi(name + 1) - 1 : -1;
            if (k < 0 || k >= int(e.tr.params.size())) continue;
            CacheEntry::Slot& slot = e.paramSlots[size_t(i - 1)];
            slot.name = e.tr.params[size_t(k)];
            // The digits after the marker choose the counter: "__RN2" gives gate 2. Other slots
            // keep their initial gate, and bind() takes the ordinary path for them unless it is
            // zero or more.
            if (slot.name.startsWith(QLatin1String("__RN"))) slot.gate = slot.name.mid(4).toInt();
            slot.target = e.tr.paramTargets.value(slot.name, FieldType::Unknown);
        }
        e.slotsReady = true;
    }
    // Sized once and for all, because bind() hands SQLite the address of single counters; growing
    // the vector later would move them.
    p->rownumCounters.assign(size_t(e.tr.rownumGates), 0);
    // One text buffer per slot. Bound text points into it, so it must live as long as the
    // statement can be stepped.
    p->text.resize(e.paramSlots.size());
    p->busy = true;
    // The entry stores pointers, so references handed out earlier stay valid when this list grows.
    e.stmts.push_back(std::move(p));
    return *e.stmts.back();
}

void Engine::release(Prepared& p)
{
    // The reset ends the read and the locks that go with it. It leaves the old bindings in place,
    // and the next bind() overwrites them.
    sqlite3_reset(p.stmt);
    p.busy = false;
}

void Engine::bind(CacheEntry& e, Prepared& p, const BindList& params)
{
    const int n = int(e.paramSlots.size());
    for (int i = 0; i < n; ++i) {
        CacheEntry::Slot& slot = e.paramSlots[size_t(i)];
        if (slot.gate >= 0) {
            // Each execution counts its rows from zero again. SQLite receives the counter's
            // address tagged "ora_rownum", a tag the reading function has to name exactly; no
            // destructor is passed, because the counter belongs to `p`.
            p.rownumCounters[size_t(slot.gate)] = 0;
            sqlite3_bind_pointer(p.stmt, i + 1, &p.rownumCounters[size_t(slot.gate)], "ora_rownum", nullptr);
            continue;
        }
        if (slot.name.isEmpty()) continue;
        const BindValue* v = nullptr;
        // Tries the position where the name was found last time, since callers tend to pass their
        // parameters in the same order. The index is checked first, as this list may be shorter
        // than the last one.
        if (slot.lastIndex < params.size() && sameText(params[slot.lastIndex].name, slot.lastSpelling)) {
            v = &params[slot.lastIndex];
            // Kept as the caller's own string: the next call matches by address.
            if (slot.lastSpelling.constData() != v->name.constData()) slot.lastSpelling = v->name;
        } else {
            // The slow path ignores case and one leading colon: ":Id" matches the slot "ID". The
            // first match wins, and its position and spelling are remembered for the next call.
            for (size_t k = 0; k < params.size(); ++k) {
                const BindValue& b = params[k];
                const QStringView name = b.name.startsWith(u':') ? QStringView(b.name).mid(1) : QStringView(b.name);
                if (name.size() == slot.name.size() && name.compare(slot.name, Qt::CaseInsensitive) == 0) {
                    v = &b;
                    slot.lastIndex = k;
                    slot.lastSpelling = b.name;
                    break;
                }
            }
        }
        if (!v) {
            // The statement stays marked busy here; the callers release it when the exception
            // passes through them.
            sqlite3_reset(p.stmt);
            throw EDBEngineError(u"ORA-01008: nem todas as variáveis são limitadas (:%1)"_s.arg(slot.name), 1008);
        }
        FieldType target = slot.target;
        // A value declared as a date overrides what the SQL suggested, so its text is read with
        // the session's date format even when the target type is unknown.
        if (v->type == FieldType::DateTime || v->type == FieldType::Date) target = FieldType::DateTime;
        // The buffer belongs to this slot of this prepared copy, so two copies of one SQL text
        // never overwrite each other's bound text.
        bindValue(p.stmt, i + 1, v->value, target, &p.text[size_t(i)]);
    }
}

void Engine::bindValue(sqlite3_stmt* s, int i, const rtl::Variant& v, FieldType target, std::string* buffer)
{
    using rtl::VarType;
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Null:
        sqlite3_bind_null(s, i);
        return;
    // SQLite has no boolean storage, so true and false are kept as 1 and 0.
    case VarType::Boolean:
        sqlite3_bind_int(s, i, v.toBool() ? 1 : 0);
        return;
    case VarType::Smallint: case VarType::Integer: case VarType::ShortInt: case VarType::Byte:
    case VarType::Word: case VarType::LongWord: case VarType::Int64:
        sqlite3_bind_int64(s, i, v.toInt64());
        return;
    case VarType::UInt64: {
        const double d = v.toDouble();
        if (d <= double(std::numeric_limits<sqlite3_int64>::max())) sqlite3_bind_int64(s, i, v.toInt64());
        else sqlite3_bind_double(s, i, d);
        return;
    }
    // A date travels as its day number, the form readColumn() turns back into a date.
    case VarType::Single: case VarType::Double: case VarType::Currency: case VarType::Date:
        sqlite3_bind_double(s, i, v.toDouble());
        return;
    case VarType::ByteArray: {
        const QByteArray b = v.toBytes();
        // Empty bytes are treated like empty text below and become NULL.
        if (b.isEmpty()) sqlite3_bind_null(s, i);
        else sqlite3_bind_blob64(s, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case VarType::String: case VarType::UString: case VarType::OleStr: default: {
        const QString text = v.toString();
        if (text.isEmpty()) {   // Oracle keeps no empty strings
            sqlite3_bind_null(s, i);
            return;
        }
        // Dates are stored as numbers, and SQLite sorts any text after any number, so unconverted
        // text would compare wrongly with each stored date.
        if (isDateKind(target)) {
            sqlite3_bind_double(s, i, oracleParseDate(text, nlsDateFormat(session)));
            return;
        }
        if (target == FieldType::Float || isIntegerKind(target)) {
            // Whole numbers are bound as 64-bit integers, because a double holds them exactly only
            // up to 2^53; the rest go as doubles.
            bool isInt = false;
            int64_t asInt = 0;
            const double d = oracleParseNumber(text, session, &isInt, &asInt);
            if (isInt) sqlite3_bind_int64(s, i, asInt);
            else sqlite3_bind_double(s, i, d);
            return;
        }
        // SQLITE_STATIC saves a copy but makes SQLite read the buffer while stepping, so it must
        // stay unchanged until the statement is reset. Without a buffer the text is local, and
        // SQLite copies it.
        if (buffer) {
            encodeUtf8(text, *buffer);
            sqlite3_bind_text64(s, i, buffer->data(), sqlite3_uint64(buffer->size()), SQLITE_STATIC, SQLITE_UTF8);
            return;
        }
        const QByteArray u = text.toUtf8();
        sqlite3_bind_text64(s, i, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        return;
    }
    }
}

bool Engine::step(Prepared& p)
{
    const int rc = sqlite3_step(p.stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
        // SQLite can finish normally while an exception is waiting; it is thrown here so the
        // caller does not take the run for a success.
        rethrowPending();
        return false;
    }
    // The reset keeps the failed step's message on the handle, so raise() can still read it.
    sqlite3_reset(p.stmt);
    raise(rc);
}

const std::vector<Column>& Engine::resultColumns(CacheEntry& e, Prepared& p, bool hasRow, std::vector<Column>& own)
{
    // Once each type is known from declarations or hints, the list is shared by later executions
    // without asking SQLite again.
    if (e.columnsComplete) return e.columns;
    sqlite3_stmt* s = p.stmt;
    const int n = sqlite3_column_count(s);
    if (int(e.columns.size()) != n) {
        e.columns.assign(size_t(n), Column{});
        for (int i = 0; i < n; ++i) {
            Column& c = e.columns[size_t(i)];
            // Names from the translation are used only when there is one for each column; if the
            // counts differ, pairing them by position would mislabel columns, so SQLite's names
            // are taken.
            c.name = size_t(n) == e.tr.names.size() ? e.tr.names[size_t(i)] : utf8(sqlite3_column_name(s, i));
            const char* decl = sqlite3_column_decltype(s, i);
            // SQLite gives a declared type only for a column that comes straight from a table, so
            // an expression has none and relies on the hint below. Building a Column from the type
            // loses the name, which is put back.
            if (decl) c = [&] { Column d = columnFromDeclType(utf8(decl)); d.name = c.name; return d; }();
            if (c.type == FieldType::Unknown && size_t(i) < e.tr.hints.size()) {
                const ColumnHint& h = e.tr.hints[size_t(i)];
                c.type = h.type;
                c.size = h.size;
                c.precision = h.precision;
                c.scale = h.scale;
            }
        }
    }
    e.columnsComplete = true;
    for (const Column& c : e.columns) e.columnsComplete = e.columnsComplete && c.type != FieldType::Unknown;
    if (e.columnsComplete) return e.columns;
    // Guesses go into the cursor's own copy and are not cached: the same expression may hold an
    // integer in one execution and text in the next.
    own = e.columns;
    std::vector<Column>& cols = own;
    for (int i = 0; i < n; ++i) {
        Column& c = cols[size_t(i)];
        if (c.type != FieldType::Unknown) continue;
        // The type can be asked only while the statement stands on a row. With an empty result, an
        // unknown column becomes String, as does one that is NULL in the first row.
        switch (hasRow ? sqlite3_column_type(s, i) : SQLITE_NULL) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(s, i);
            // The first value sets the width: 42 gives Integer, while 3000000000 is beyond 32 bits
            // and gives Largeint.
            c.type = (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) ? FieldType::Integer : FieldType::Largeint;
            break;
        }
        case SQLITE_FLOAT: c.type = FieldType::Float; break;
        case SQLITE_BLOB: c.type = FieldType::Blob; break;
        default: c.type = FieldType::String; break;
        }
    }
    return cols;
}

namespace {

// What readColumn makes of a value: a variant...
struct VariantOut {
    // Both output types offer the same set of calls, so readColumn() is written once. Its return
    // type comes from null(): a variant here, nothing for RecordOut.
    rtl::Variant null() { return rtl::Variant::null(); }
    rtl::Variant integer(int i) { return rtl::Variant(i); }
    rtl::Variant int64(sqlite3_int64 i) { return rtl::Variant::fromInt64(i); }
    rtl::Variant real(double d) { return rtl::Variant(d); }
    rtl::Variant date(double d) { return rtl::Variant::fromDate(d); }
    rtl::Variant text(QString&& t) { return rtl::Variant(std::move(t)); }
    rtl::Variant text(sqlite3_value* val) { return rtl::Variant(textValue(val)); }
    rtl::Variant bytes(const void* b, int n) { return rtl::Variant::fromBytes(QByteArray(static_cast<const char*>(b), n)); }
};

// ... or a dataset's record, the engine's text copied as it is.
struct RecordOut {
    RecordWriter& w;
    void null() { w.null(); }
    void integer(int i) { w.integer(i); }
    void int64(sqlite3_int64 i) { w.int64(i); }
    void real(double d) { w.real(d); }
    void date(double d) { w.date(d); }
    void text(QString&& t) { w.text(t); }
    void text(sqlite3_value* val)
    {
        // Passes SQLite's UTF-8 bytes straight to the writer, skipping the round trip through a
        // QString.
        int n = 0;
        const char* p = textBytes(val, n);
        w.utf8(p, size_t(n));
    }
    void bytes(const void* b, int n) { w.bytes(static_cast<const char*>(b), size_t(n)); }
};

}  // namespace

// Holds the one set of rules that turns a stored value into a field. SQLite lets a column hold any
// kind of value, so the declared type and the kind actually stored both count. Each path makes
// exactly one call on `out`, which keeps a record's fields in step with its columns.
template <typename Out>
auto Engine::readColumn(sqlite3_stmt* s, int i, const Column& c, Out& out) const -> decltype(out.null())
{
    // One call into the statement per column, then the value is read
    // directly. The column's value object is "unprotected" (no connection
    // lock around it): the session is opened without that lock and used by
    // one thread at a time, so this is what the column accessors do.
    sqlite3_value* val = sqlite3_column_value(s, i);
    // The kind is read before the value, because fetching a value in another form may convert it
    // and leave its reported type undefined.
    const int kind = sqlite3_value_type(val);
    if (kind == SQLITE_NULL) return out.null();
    if (isDateKind(c.type)) {
        if (kind == SQLITE_TEXT) {
            QString text = textValue(val);
            double d = 0;
            if (parseStoredDate(text, d)) return out.date(d);
            // Text that is no recognised date is returned as it stands, so the reader still sees
            // what the column holds.
            return out.text(std::move(text));
        }
        return out.date(sqlite3_value_double(val));
    }
    if (isIntegerKind(c.type)) {
        sqlite3_int64 v;
        if (kind == SQLITE_FLOAT) {
            const double d = sqlite3_value_double(val);
            // Only a whole number may become an integer: 3.0 goes on as 3, while 3.5 stays real
            // and keeps its fraction.
            if (d != std::floor(d)) return out.real(d);
            v = sqlite3_int64(d);
        } else if (kind == SQLITE_TEXT) {
            return out.text(val);
        } else {
            v = sqlite3_value_int64(val);
        }
        // A Largeint column gives 64-bit results even for small values, so its type does not
        // change from row to row. The other integer kinds give 32 bits and widen only when needed:
        // 3000000000 in an Integer column comes out as 64-bit.
        if (c.type != FieldType::Largeint && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return out.integer(int(v));
        return out.int64(v);
    }
    if (c.type == FieldType::Blob || c.type == FieldType::Graphic || c.type == FieldType::Bytes || c.type == FieldType::VarBytes)
        return out.bytes(sqlite3_value_blob(val), sqlite3_value_bytes(val));
    if (isTextKind(c.type)) {
        // A real number in a text column is written the way Oracle would, with the session's
        // decimal sign, not in SQLite's own format.
        if (kind == SQLITE_FLOAT) return out.text(oracleNumberText(sqlite3_value_double(val), nlsDecimal(session)));
        // CHAR(n) comes back blank-padded, as Oracle stores it
        if (c.type == FieldType::FixedChar && c.size > 0) {
            // With size 5, "AB" becomes "AB" and three spaces. The length is counted in
            // characters, hence the decoding first, and longer text is not cut.
            QString text = textValue(val);
            if (c.size > text.size()) text = text.leftJustified(c.size, u' ');
            return out.text(std::move(text));
        }
        return out.text(val);
    }
    // Float and the rest
    switch (kind) {
    case SQLITE_INTEGER:
        // SQLite may hold 10 as an integer in a column declared with decimals; these types give a
        // real all the same, so the field's type is steady across rows.
        if (c.type == FieldType::Float || c.type == FieldType::BCD || c.type == FieldType::FMTBcd || c.type == FieldType::Currency)
            return out.real(double(sqlite3_value_int64(val)));
        return out.int64(sqlite3_value_int64(val));
    case SQLITE_FLOAT:
        return out.real(sqlite3_value_double(val));
    case SQLITE_BLOB:
        return out.bytes(sqlite3_value_blob(val), sqlite3_value_bytes(val));
    default: {
        if (c.type == FieldType::Float) {
            QString text = textValue(val);
            bool ok = false;
            const double d = text.toDouble(&ok);
            if (ok) return out.real(d);
            return out.text(std::move(text));
        }
        return out.text(val);
    }
    }
}

rtl::Variant Engine::columnValue(sqlite3_stmt* s, int i, const Column& c) const
{
    VariantOut out;
    return readColumn(s, i, c, out);
}

void Engine::recordInto(sqlite3_stmt* s, const std::vector<Column>& columns, RecordWriter& w) const
{
    RecordOut out{w};
    const int n = int(columns.size());
    for (int i = 0; i < n; ++i) readColumn(s, i, columns[size_t(i)], out);
}

std::unique_ptr<Cursor> Engine::openCursor(const QString& sql, const BindList& params)
{
    // Returns a cursor already standing on its first row.
    CacheEntry& e = entry(sql);
    if (e.tr.kind != StatementKind::Query)
        throw EDatabaseError(u"O comando não retorna linhas: use execute (%1)"_s.arg(redactSecrets(sql.left(80))));
    Prepared& p = acquire(e);
    try {
        bind(e, p, params);
        // Stepping here makes execution errors appear at opening, and lets resultColumns() guess
        // unknown types from a real row.
        const bool row = step(p);
        // shared_from_this() needs the Engine to be held by a shared_ptr, as SqliteConnection
        // does. If building the cursor throws, its destructor does not run, so the release below
        // is the only one.
        return std::make_unique<SqliteCursor>(shared_from_this(), e, p, row);
    } catch (...) {
        release(p);
        throw;
    }
}

int64_t Engine::runDml(CacheEntry& e, BindList& params)
{
    Prepared& p = acquire(e);
    // Gives the statement back on each way out, including exceptions from bind() and step().
    struct Release { Engine* e; Prepared* p; ~Release() { e->release(*p); } } guard{this, &p};
    bind(e, p, params);
    int rows = 0;
    std::vector<rtl::Variant> returned;
    // Plain DML finishes on the first step; only a RETURNING clause yields rows. Stepping goes on
    // until SQLite reports the end, so the statement completes.
    while (step(p)) {
        // RETURNING ... INTO fills single variables, so a second row is an error, as in Oracle.
        if (++rows > 1 && !e.tr.returningInto.empty())
            throw EDBEngineError(u"ORA-01422: a extração exata retorna mais do que o número solicitado de linhas"_s, 1422);
        if (!e.tr.returningInto.empty()) {
            returned.clear();
            const int n = sqlite3_column_count(p.stmt);
            for (int i = 0; i < n; ++i) {
                const int kind = sqlite3_column_type(p.stmt, i);
                Column c;
                // The type is taken from the value itself. Largeint is used for integers so that
                // the variant is 64-bit whatever the size.
                c.type = kind == SQLITE_INTEGER ? FieldType::Largeint : kind == SQLITE_FLOAT ? FieldType::Float
                         : kind == SQLITE_BLOB ? FieldType::Blob : FieldType::String;
                returned.push_back(columnValue(p.stmt, i, c));
            }
        }
    }
    if (!e.tr.returningInto.empty()) {
        for (size_t k = 0; k < e.tr.returningInto.size(); ++k) {
            // When no row was touched, the output variables are set to NULL instead of keeping
            // their old values.
            const rtl::Variant v = k < returned.size() ? returned[k] : rtl::Variant::null();
            BindValue* target = nullptr;
            // The search runs to the end, so if a name occurs twice the last one receives the
            // value. A name that is absent is appended as an output parameter.
            for (BindValue& b : params)
                if (b.name.compare(e.tr.returningInto[k], Qt::CaseInsensitive) == 0) target = &b;
            if (!target) {
                params.push_back(BindValue{e.tr.returningInto[k], v, FieldType::Unknown, ParamDirection::Output});
            } else {
                target->value = v;
            }
        }
    }
    return sqlite3_changes64(db);
}

int64_t Engine::execute(const QString& sql, BindList& params)
{
    CacheEntry& e = entry(sql);
    switch (e.tr.kind) {
    case StatementKind::Query: {
        Prepared& p = acquire(e);
        struct Release { Engine* e; Prepared* p; ~Release() { e->release(*p); } } guard{this, &p};
        bind(e, p, params);
        // The rows are dropped, but the query runs to its end, so an error on a late row is still
        // reported.
        while (step(p)) {}
        return 0;
    }
    case StatementKind::Dml:
        return runDml(e, params);
    case StatementKind::Ddl:
        runDdl(e.tr);
        return 0;
    case StatementKind::Block: {
        const std::shared_ptr<Program> program = e.program;   // the cache may drop the entry while it runs
        runProgram(*this, *program, params);
        return sqlite3_changes64(db);
    }
    case StatementKind::SetRole: {
        // The catalog may hold no check; the role is then set directly.
        if (const RoleCheck* check = catalog().roleCheck(); check && *check) {
            try {
                CallContext ctx{*storedCode, session};
                (*check)(ctx, e.tr.role, e.tr.rolePassword);
            } catch (const EDBEngineError& err) {
                QString m = err.message();
                // An empty password is left out because replacing an empty string would put the
                // mask between all the characters of the message.
                if (!e.tr.rolePassword.isEmpty()) m.replace(e.tr.rolePassword, u"***"_s);
                // The entry `e` lives in once_, so it is gone after this call; the message was
                // built first for that reason.
                forgetOnce();
                throw EDBEngineError(m, err.code());
            } catch (...) {
                forgetOnce();
                throw;
            }
        }
        // The role is copied out of the entry before forgetOnce() destroys it.
        session.activeRole = e.tr.role;
        forgetOnce();
        return 0;
    }
    case StatementKind::Commit:
        commit();
        return 0;
    case StatementKind::Rollback:
        rollback();
        return 0;
    case StatementKind::Savepoint:
        exec(("SAVEPOINT \"" + e.tr.objectName + "\"").toUtf8().constData());
        return 0;
    case StatementKind::RollbackTo:
        // This undoes work back to the savepoint but leaves the transaction open and the savepoint
        // usable again.
        exec(("ROLLBACK TO \"" + e.tr.objectName + "\"").toUtf8().constData());
        return 0;
    case StatementKind::Empty:
        return 0;
    }
    return 0;
}

void Engine::runDdl(const Translation& tr)
{
    // Column lists are forgotten before the change and, for statements that reach the end, again
    // after it, in case something read the old layout in between.
    forgetSchema();
    for (const QString& s : tr.before) exec(s.toUtf8().constData());
    switch (tr.ddl) {
    case Translation::Ddl::Plain:
        break;
    case Translation::Ddl::CreateTemporary: {
        // The name must be free both among the real objects and among the recorded session tables,
        // since each of those is created in a session only on first use.
        const bool exists = stepOnce(db, "SELECT 1 FROM sqlite_master WHERE name = ?1 UNION ALL SELECT 1 FROM \"_ora_temporary_tables\" WHERE NAME = ?1", tr.objectName) == SQLITE_ROW;
        if (exists) throw EDBEngineError(u"ORA-00955: o nome já está sendo usado por um objeto existente (%1)"_s.arg(tr.objectName), 955);
        // Only the definition is stored in the file. touchTable() then makes this session's copy
        // at once, and other sessions make theirs when they first use the name.
        const int rc = stepOnce(db, "INSERT INTO \"_ora_temporary_tables\" (NAME, DEFINITION) VALUES (?1, ?2)", tr.objectName, tr.objectDdl);
        if (rc != SQLITE_DONE) raise(rc);
        // If the name were still marked ready from an earlier table, touchTable() would return
        // without running the new definition.
        temporaryReady_.remove(tr.objectName);
        touchTable(tr.objectName);
        return;
    }
    case Translation::Ddl::DropTable: {
        const int rc = stepOnce(db, "DELETE FROM \"_ora_temporary_tables\" WHERE NAME = ?1", tr.objectName);
        if (rc != SQLITE_DONE) raise(rc);
        // A deleted row means the name was a session table, so only its record and this session's
        // copy go. With none deleted, it is an ordinary table, and the translated SQL below drops
        // it.
        if (sqlite3_changes(db) > 0) {
            temporaryReady_.remove(tr.objectName);
            exec(u"DROP TABLE IF EXISTS temp.\"%1\""_s.arg(tr.objectName).toUtf8().constData());
            return;
        }
        break;
    }
    case Translation::Ddl::CreateSequence: {
        // There is no lookup first: an existing name breaks the primary key, and raise() reports
        // it as ORA-00955.
        const int rc = stepOnce(db, "INSERT INTO \"_ora_sequences\" (NAME, NEXT_VALUE, INCREMENT) VALUES (?1, ?2, ?3)", tr.objectName, tr.seqStart, tr.seqIncrement);
        if (rc != SQLITE_DONE) raise(rc);
        return;
    }
    case Translation::Ddl::DropSequence: {
        const int rc = stepOnce(db, "DELETE FROM \"_ora_sequences\" WHERE NAME = ?1", tr.objectName);
        if (rc != SQLITE_DONE) raise(rc);
        // Deleting nothing is no error to SQLite, so the count is what shows that the sequence
        // does not exist.
        if (sqlite3_changes(db) == 0)
            throw EDBEngineError(u"ORA-02289: a sequência não existe (%1)"_s.arg(tr.objectName), 2289);
        return;
    }
    }
    if (!tr.sql.isEmpty()) {
        const QByteArray text = tr.sql.toUtf8();
        char* err = nullptr;
        const int rc = sqlite3_exec(db, text.constData(), nullptr, nullptr, &err);
        sqlite3_free(err);
        if (rc != SQLITE_OK) raise(rc, tr.sql);
    }
    forgetSchema();
}

void Engine::forgetOnce()
{
    if (!once_) return;
    // Wiped in place before the entry is freed, as freeing alone would leave the characters in
    // memory. References to the entry are invalid afterwards.
    rtl::WipeString(once_->tr.rolePassword);
    once_->key.clear();   // the caller's buffer is then only the caller's, and the caller wipes it
    once_.reset();
}

void Engine::startTransaction()
{
    if (inTransaction()) throw EDatabaseError(u"Já existe uma transação ativa nesta sessão"_s);
    // A unit of work writes: it takes the write lock now, waiting for another
    // session's save up to the busy timeout, instead of failing at once when
    // a read taken first cannot become a write.
    exec("BEGIN IMMEDIATE");
}

namespace {

// Whether this process still holds the write lock of a WAL database: the
// lock on byte 120 of its -shm file, as the kernel lists it for the
// descriptor SQLite holds on that file (/proc/self/fdinfo). Closing any
// descriptor of that file anywhere in the process drops the lock without a
// word to SQLite; writing on would race the other workstations. Only this
// process's own descriptors are read, never the system-wide lock list, whose
// pages shift under other processes' locking.
bool holdsWalWriteLock(sqlite3* db)
{
    // SQLite gives an empty name for a database that has no file.
    const char* file = sqlite3_db_filename(db, "main");
    if (!file || !*file) return true;   // in memory: nobody else to race
    struct stat shm {};
    // In WAL mode the locks live on this file, so if it is gone from its path the lock counts as
    // lost.
    if (::stat((std::string(file) + "-shm").c_str(), &shm) != 0) return false;
    DIR* fds = ::opendir("/proc/self/fd");
    // If the descriptors cannot be listed there is no evidence either way, and the commit goes on.
    if (!fds) return true;
    bool found = false, held = false;
    while (const dirent* e = ::readdir(fds)) {
        // Descriptor entries are numbers; this skips "." and "..".
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        struct stat st {};
        // stat follows the link to the file: nothing is opened.
        if (::stat((std::string("/proc/self/fd/") + e->d_name).c_str(), &st) != 0 || st.st_dev != shm.st_dev ||
            st.st_ino != shm.st_ino)
            continue;
        // Device and inode both match, so this descriptor is of the -shm file, whatever path it
        // was opened by.
        found = true;
        FILE* info = std::fopen((std::string("/proc/self/fdinfo/") + e->d_name).c_str(), "re");
        if (!info) continue;
        char line[512];
        while (std::fgets(line, sizeof line, info)) {
            if (std::strncmp(line, "lock:", 5) != 0) continue;
            char id[32] = {}, kind[32] = {}, advisory[32] = {}, mode[32] = {}, end[32] = {};
            long pid = 0;
            unsigned maj = 0, min = 0;
            unsigned long long inode = 0, start = 0;
            // A line such as "lock: 1: POSIX ADVISORY WRITE 1234 08:02:5678 120 120" gives ten
            // fields, with start and end both 120. A line that does not yield all ten is skipped.
            if (std::sscanf(line + 5, "%31s %31s %31s %31s %ld %x:%x:%llu %llu %31s", id, kind, advisory, mode, &pid,
                            &maj, &min, &inode, &start, end) != 10)
                continue;
            // "EOF" marks a lock that runs to the end of the file, taken as the largest possible
            // number.
            const unsigned long long last = std::strcmp(end, "EOF") == 0 ? ~0ull : std::strtoull(end, nullptr, 10);
            // The range only has to include byte 120: 120 to 122 counts, while a lock starting at
            // 123 does not.
            if (std::strcmp(kind, "POSIX") == 0 && std::strcmp(mode, "WRITE") == 0 && start <= 120 && last >= 120)
                held = true;
        }
        std::fclose(info);
    }
    ::closedir(fds);
    // Without a descriptor of the -shm file (a shared-memory index kept
    // elsewhere) there is nothing to tell.
    return held || !found;
}

}  // namespace

void Engine::commit()
{
    if (!inTransaction()) return;   // Oracle commits nothing without complaint
    // The lock matters only when something was written and the database uses WAL. The costlier
    // look through /proc comes last, so read-only commits avoid it.
    if (sqlite3_txn_state(db, "main") == SQLITE_TXN_WRITE && walMode() && !holdsWalWriteLock(db)) {
        ++transactionEpoch;
        exec("ROLLBACK");
        throw EDatabaseError(u"O bloqueio de escrita do banco de dados foi perdido durante a transação (um arquivo "
                             "do banco foi aberto e fechado fora da camada de dados); nada foi gravado. "
                             "Tente de novo."_s);
    }
    // Advanced before the statement runs, so it changes even if the COMMIT throws.
    ++transactionEpoch;
    exec("COMMIT");
}

bool Engine::walMode()
{
    // A negative value means not asked yet. The answer is kept for the life of the Engine, and a
    // failed query counts as not WAL.
    if (journalWal_ < 0) {
        sqlite3_stmt* s = nullptr;
        journalWal_ = 0;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            journalWal_ = std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal") == 0;
        sqlite3_finalize(s);
    }
    return journalWal_ == 1;
}

void Engine::rollback()
{
    if (!inTransaction()) return;
    ++transactionEpoch;
    exec("ROLLBACK");
    // A session table first used in the transaction went with it: made again,
    // so the statements prepared on it still find it.
    const QSet<QString> ready = std::exchange(temporaryReady_, {});
    for (const QString& name : ready) {
        try {
            // One table that cannot be made again does not stop the others or turn the rollback
            // into an error. Its name is then not marked ready, so its next use tries again.
            touchTable(name);
        } catch (...) {
        }
    }
}

sqlite3_int64 Engine::nextval(const QString& name)
{
    if (!nextvalStmt_) {
        // RETURNING sees the row after the update, so the increment is taken off again: with
        // NEXT_VALUE 10 and INCREMENT 5, the row moves to 15 and the call returns 10. Doing it in
        // one statement keeps two sessions from drawing the same number.
        const int rc = sqlite3_prepare_v3(db,
            "UPDATE \"_ora_sequences\" SET NEXT_VALUE = NEXT_VALUE + INCREMENT WHERE NAME = ?1 RETURNING NEXT_VALUE - INCREMENT",
            -1, SQLITE_PREPARE_PERSISTENT, &nextvalStmt_, nullptr);
        if (rc != SQLITE_OK) raise(rc);
    }
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(nextvalStmt_, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(nextvalStmt_);
    if (rc == SQLITE_ROW) {
        // Read before stepping on, since the next step discards the row. The statement must then
        // run to its end and be reset, so that the update is finished and holds no lock.
        const sqlite3_int64 v = sqlite3_column_int64(nextvalStmt_, 0);
        while (rc == SQLITE_ROW) rc = sqlite3_step(nextvalStmt_);
        sqlite3_reset(nextvalStmt_);
        if (rc != SQLITE_DONE) raise(rc);
        // Remembered per session, as Oracle's CURRVAL is the last number this session drew.
        currval.insert(name, v);
        return v;
    }
    sqlite3_reset(nextvalStmt_);
    if (rc != SQLITE_DONE) raise(rc);
    // The update ended without an error and without a row, so no sequence has this name.
    throw EDBEngineError(u"ORA-02289: a sequência não existe (%1)"_s.arg(name), 2289);
}

QString Engine::catalogFunction(const QString& qualifiedName)
{
    const QString name = qualifiedName.toUpper();
    // An empty result tells the caller that the catalog has no such function.
    if (!catalog().function(name)) return {};
    // The constructor registers the functions known when the file was opened; doing it again here
    // covers one added to the catalog since.
    registerCatalogFunction(name);
    return mangledFunctionName(name);
}

void Engine::touchTable(const QString& name)
{
    // Names made ready earlier skip the query. An ordinary table is not remembered, so it is
    // looked up on each call.
    if (temporaryReady_.contains(name)) return;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT DEFINITION FROM \"_ora_temporary_tables\" WHERE NAME = ?1", -1, &s, nullptr) != SQLITE_OK) return;
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(s, 1, n.constData(), -1, SQLITE_TRANSIENT);
    QByteArray def;
    if (sqlite3_step(s) == SQLITE_ROW) def = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    // No stored definition means that the name is not a session-scoped table, and there is nothing
    // to make.
    if (def.isEmpty()) return;
    // A session-scoped table: this session gets its own copy on first use.
    char* err = nullptr;
    const int rc = sqlite3_exec(db, def.constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) raise(rc);
    // Marked only after the definition has run, so a failure leaves the name to be tried again.
    temporaryReady_.insert(name);
    // Columns looked up before the copy existed would be out of date now.
    forgetColumns(name);
}

std::vector<ColumnInfo> Engine::readColumns(const QString& table)
{
    std::vector<ColumnInfo> cols;
    sqlite3_stmt* s = nullptr;
    QString quotedName = table;
    quotedName.replace(u'"', u"\"\""_s);
    const QByteArray q = u"PRAGMA table_info(\"%1\")"_s.arg(quotedName).toUtf8();
    if (sqlite3_prepare_v2(db, q.constData(), -1, &s, nullptr) == SQLITE_OK) {
        // Fields 1 and 2 of table_info are the column's name and declared type. A table that does
        // not exist yields no rows, so the result is an empty list, not an error.
        while (sqlite3_step(s) == SQLITE_ROW)
            cols.push_back({utf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))).toUpper(),
                            utf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)))});
    }
    sqlite3_finalize(s);
    return cols;
}

void Engine::forgetSchema()
{
    forgetColumns();
}

// ---------------------------------------------------------------- SqliteConnection

SqliteConnection::SqliteConnection(const ConnectParams& params) : SessionConnection(true), e_(std::make_shared<Engine>(params, this)) {}

SqliteConnection::~SqliteConnection()
{
    // Cursors may keep the Engine alive after this; clearing the pointer makes their next step
    // fail with a clear message.
    e_->owner = nullptr;
}

// This reference and the one from session() point into the Engine, so they are good only while
// something still holds it.
BlockHost& SqliteConnection::host() const { return *e_; }
SessionState& SqliteConnection::session() { return e_->session; }
int SqliteConnection::translationCount() const { return e_->translations; }

QString SqliteConnection::translatedSql(const QString& sql)
{
    // Translated afresh, outside the cache, so translationCount() does not move and the statement
    // is not run.
    const Translation tr = translate(sql, *e_);
    return tr.sql;
}

}  // namespace db::sqlite
