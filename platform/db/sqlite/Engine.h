#pragma once
// Internals of the SQLite session shared by the connection, its cursors, the
// SQL functions and the block interpreter. Not for use outside the driver.

#include "db/Connection.h"
#include "db/sqlite/Block.h"
#include "db/sqlite/Catalog.h"
#include "db/sqlite/OracleFormat.h"
#include "db/sqlite/Translator.h"

#include <QHash>
#include <QSet>
#include <array>
#include <exception>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace db::sqlite {

class SqliteConnection;
struct Program;

// One prepared statement of a cached entry; an entry holds several when the
// same text is open more than once at a time.
struct Prepared {
    sqlite3_stmt* stmt = nullptr;
    bool busy = false;
    std::vector<sqlite3_int64> rownumCounters;
    // Per parameter: the UTF-8 text bound there, which the statement reads in
    // place (bound without a copy); kept until the parameter is bound again.
    std::vector<std::string> text;
};

struct CacheEntry {
    QString key;                        // the caller's text
    Translation tr;
    std::vector<std::unique_ptr<Prepared>> stmts;
    std::shared_ptr<Program> program;   // anonymous blocks
    std::vector<Column> columns;        // from declared types and hints; Unknown left for the first row
    bool columnsComplete = false;       // no Unknown left: cursors share `columns`
    // Per SQLite parameter, worked out once: what to bind there.
    struct Slot {
        QString name;                   // upper-cased, without the colon
        int gate = -1;                  // >= 0: a ROWNUM counter, not a caller's value
        FieldType target = FieldType::Unknown;
        // Where the caller's value was found last time, and how the caller
        // spelled it: a repeated call finds it again without a case-blind search.
        size_t lastIndex = 0;
        QString lastSpelling;
    };
    std::vector<Slot> paramSlots;
    bool slotsReady = false;
};

class Engine : public ColumnCatalogHost, public BlockHost, public std::enable_shared_from_this<Engine> {
public:
    Engine(const ConnectParams& params, SqliteConnection* owner);
    ~Engine() override;

    sqlite3* db = nullptr;
    SqliteConnection* owner = nullptr;   // null once the connection is gone
    // What stored code gets as its connection: the same session, without the
    // statement log (the client's log shows what the client sent).
    std::unique_ptr<db::Connection> storedCode;
    SessionState session;
    std::exception_ptr pending;          // raised inside an SQL function, re-raised after the step
    int translations = 0;
    int journalWal_ = -1;                 // WAL journal: -1 not yet asked
    int transactionEpoch = 0;             // counts commits and rollbacks (blocks keep a savepoint only within one)
    QHash<QString, sqlite3_int64> currval;

    // Cached, translated statement for a caller's text.
    CacheEntry& entry(const QString& sql);
    Prepared& acquire(CacheEntry& e);
    void release(Prepared& p);
    void bind(CacheEntry& e, Prepared& p, const BindList& params);
    // Steps once; true when a row is ready. Raises mapped errors.
    bool step(Prepared& p);
    // The result's columns: the entry's own when complete, else filled into `own` from the first row.
    const std::vector<Column>& resultColumns(CacheEntry& e, Prepared& p, bool hasRow, std::vector<Column>& own);
    rtl::Variant columnValue(sqlite3_stmt* s, int i, const Column& c) const;
    // The row's values written into a dataset's record.
    void recordInto(sqlite3_stmt* s, const std::vector<Column>& columns, RecordWriter& w) const;
    // Reads column i as a variant or into a record (the output's kind).
    template <typename Out>
    auto readColumn(sqlite3_stmt* s, int i, const Column& c, Out& out) const -> decltype(out.null());

    // Statement execution without the statement log (blocks and stored code use these too).
    std::unique_ptr<Cursor> openCursor(const QString& sql, const BindList& params) override;
    int64_t execute(const QString& sql, BindList& params) override;
    int64_t runDml(CacheEntry& e, BindList& params);
    void runDdl(const Translation& tr);
    void exec(const char* sql) override;  // internal statements, no translation
    void startTransaction() override;
    void commit() override;
    bool walMode();
    void rollback() override;
    // BlockHost
    int epoch() const override { return transactionEpoch; }
    db::Connection* storedCodeConnection() override { return owner ? storedCode.get() : nullptr; }
    SessionState& blockSession() override { return session; }
    bool inTransaction() const override { return db && !sqlite3_get_autocommit(db); }
    QString driverName() const override { return u"SQLITE"_s; }

    [[noreturn]] void raise(int rc, const QString& sql = {});
    void rethrowPending();

    // Sequences
    sqlite3_int64 nextval(const QString& name);

    // TranslatorHost
    QString catalogFunction(const QString& qualifiedName) override;
    void touchTable(const QString& name) override;
    std::vector<ColumnInfo> readColumns(const QString& table) override;

    void registerCatalogFunction(const QString& qualifiedName);
    void forgetSchema();

    // Values
    // `buffer`: where text is encoded when the statement reads it in place
    // (the caller keeps it until the parameter is bound again); null: copied.
    void bindValue(sqlite3_stmt* s, int i, const rtl::Variant& v, FieldType target, std::string* buffer = nullptr);

private:
    void trimCache();

    QHash<QString, CacheEntry*> cache_;
    // Entries found lately, by the address of the caller's text: a statement
    // kept in one string is found again without hashing the text. The slot
    // keeps the text it was found by, so that address holds that text while
    // the slot does.
    struct Recent {
        QString text;
        CacheEntry* entry = nullptr;
    };
    static constexpr size_t kRecent = 64;
    std::array<Recent, kRecent> recent_{};
    Recent& recentSlot(const QString& sql)
    {
        return recent_[(reinterpret_cast<uintptr_t>(sql.constData()) >> 4) % kRecent];
    }
    std::vector<std::unique_ptr<CacheEntry>> entries_;
    std::unique_ptr<CacheEntry> ddl_;   // DDL is translated each time it runs
    std::unique_ptr<CacheEntry> once_;  // SET ROLE: translated each time, dropped after it runs
    void forgetOnce();
    QSet<QString> registered_;
    QSet<QString> temporaryReady_;
    sqlite3_stmt* nextvalStmt_ = nullptr;
};

// Registers the Oracle built-ins (NVL, DECODE, TO_CHAR, SYSDATE...) on a session.
void registerOracleFunctions(Engine& e);

// The UTF-8 bytes of a value as text (n of them). A TEXT value is read in
// place: asking for it as text would copy it only to end it with a zero.
inline const char* textBytes(sqlite3_value* v, int& n)
{
    const void* p = sqlite3_value_type(v) == SQLITE_TEXT ? sqlite3_value_blob(v) : sqlite3_value_text(v);
    n = sqlite3_value_bytes(v);
    return p ? static_cast<const char*>(p) : "";
}


}  // namespace db::sqlite
