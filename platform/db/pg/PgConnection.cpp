/*
 * Runs Oracle-style SQL on a PostgreSQL server through libpq. A statement passes through entry(),
 * which translates and caches it, then bind(), which converts the parameters and prepares it per
 * set of parameter types, then run() for a whole result or stream() for rows fetched one by one
 * through PgCursor. Since a libpq connection handles one query at a time, settle() moves a live
 * stream's remaining rows into memory before other work. Inside a transaction a savepoint confines
 * a failure to its statement, and raise() turns server errors into exceptions with Oracle numbers
 * where one applies.
 */
#include "db/pg/PgConnection.h"

#include "db/pg/PgSupport.h"
#include "db/pg/PgTranslator.h"
#include "db/sqlite/Block.h"
#include "db/sqlite/OracleFormat.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <deque>
#include <exception>
#include <libpq-fe.h>

using namespace Qt::StringLiterals;

namespace db::pg {

using sqlite::SessionState;

namespace {

// The fixed object ids of PostgreSQL's built-in types: bind() declares parameters with them and
// columnsOf() recognises result columns by them.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700, kFloat8 = 701,
              kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700;

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

QString field(const PGresult* r, int code)
{
    const char* v = PQresultErrorField(r, code);
    return v ? QString::fromUtf8(v) : QString();
}

bool isIntegerKind(FieldType t)
{
    return t == FieldType::Smallint || t == FieldType::Integer || t == FieldType::Largeint || t == FieldType::ShortInt
           || t == FieldType::Byte || t == FieldType::Word || t == FieldType::LongWord || t == FieldType::AutoInc;
}

// Writes plain decimal digits with a point whatever the locale, as the server expects: -12.5 stays
// -12.5. Without fraction digits the point is left out.
QString numberText(double v)
{
    const sqlite::Decimal d = sqlite::Decimal::fromDouble(v);
    QString s = d.negative ? u"-"_s : QString();
    s += d.intDigits;
    if (!d.fracDigits.isEmpty()) s += u'.' + d.fracDigits;
    return s;
}

// Precise to the whole second: civilFromDayNumber() splits the day number into integers, so no
// fraction of a second reaches the server.
QString timestampText(double dayNumber)
{
    int y, m, d, hh, mi, ss;
    sqlite::civilFromDayNumber(dayNumber, y, m, d, hh, mi, ss);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", y, m, d, hh, mi, ss);
}

// "2024-01-31 08:30:00[.123][+00]" as a day number.
double parseTimestamp(const char* s, int n)
{
    // Reads digits at a fixed position and stops at the end of the text; the positions hold
    // because the constructor sets the ISO date style.
    auto num = [&](int at, int len) {
        int v = 0;
        for (int k = at; k < at + len && k < n; ++k) v = v * 10 + (s[k] - '0');
        return v;
    };
    // Text shorter than a full date gives 0. A bare date of 10 characters gets midnight, since
    // each time part is read only when the text is long enough to hold it.
    if (n < 10) return 0;
    double dn = sqlite::dayNumber(num(0, 4), num(5, 2), num(8, 2), n >= 13 ? num(11, 2) : 0, n >= 16 ? num(14, 2) : 0,
                                  n >= 19 ? num(17, 2) : 0);
    // Adds the fraction as part of a day: for .25 the loop sums 2 * 0.1 and 5 * 0.01, and 0.25 /
    // 86400 is added. It ends at the first character that is not a digit, so a zone suffix such as
    // +00 is ignored.
    if (n > 20 && s[19] == '.') {
        double frac = 0, scale = 0.1;
        for (int k = 20; k < n && s[k] >= '0' && s[k] <= '9'; ++k, scale /= 10) frac += (s[k] - '0') * scale;
        dn += frac / 86400.0;
    }
    return dn;
}

// Oracle's words for a column type as PostgreSQL formats it.
QString oracleDeclType(const QString& pgType)
{
    static const QRegularExpression num(uR"(^numeric(\(\d+(,\d+)?\))?$)"_s);
    static const QRegularExpression chars(uR"(^(character varying|character)(\(\d+\))?$)"_s);
    // Lengths and precisions are carried over as written: numeric(10,2) becomes NUMBER(10,2),
    // character varying(30) becomes VARCHAR2(30).
    auto m = num.match(pgType);
    if (m.hasMatch()) return u"NUMBER"_s + m.captured(1);
    m = chars.match(pgType);
    if (m.hasMatch()) return (m.captured(1) == QLatin1String("character") ? u"CHAR"_s : u"VARCHAR2"_s) + m.captured(2);
    // The prefix test takes a timestamp of any precision, with or without time zone.
    if (pgType.startsWith(QLatin1String("timestamp")) || pgType == QLatin1String("date")) return u"DATE"_s;
    if (pgType == QLatin1String("text")) return u"CLOB"_s;
    if (pgType == QLatin1String("bytea")) return u"BLOB"_s;
    if (pgType == QLatin1String("double precision") || pgType == QLatin1String("real")) return u"FLOAT"_s;
    if (pgType == QLatin1String("integer") || pgType == QLatin1String("bigint") || pgType == QLatin1String("smallint")) return u"INTEGER"_s;
    return pgType.toUpper();
}

// One statement text made ready to run. The maps are mutable because bind() and stream() fill them
// through a const Entry. They must be emptied together, as columns is keyed by the statement names
// held in prepared.
struct Entry {
    PgTranslation pt;
    QByteArray sql;                             // UTF-8 of pt.tr.sql
    std::shared_ptr<sqlite::Program> program;   // anonymous blocks
    bool locks = false;                         // SELECT ... FOR UPDATE
    // Server-side prepared statements, by the parameters' types they were prepared with.
    mutable QHash<QByteArray, QByteArray> prepared;
    // Result columns of a prepared statement, by its name (the same every run).
    mutable QHash<QByteArray, std::vector<Column>> columns;
};

rtl::Variant pgValue(const PGresult* r, int row, int col, const Column& c);

}  // namespace

// ---------------------------------------------------------------- session

class PgSession : public PgHost, public sqlite::BlockHost {
public:
    PgSession(const ConnectParams& params, PgConnection* owner);
    ~PgSession() override
    {
        // Rows still streaming go into their cursor first. absorb() clears the cursor's session
        // pointer, so a cursor that outlives the session keeps its rows and does not call back
        // into it.
        try {
            settle();
        } catch (...) {
        }
        if (conn) PQfinish(conn);
    }

    PGconn* conn = nullptr;
    PgConnection* owner;
    SessionState session;
    // Counts the entries built by entry(); a cache hit or a call of translation() does not raise
    // it.
    int translations = 0;

    std::unique_ptr<Cursor> openCursor(const QString& sql, const BindList& params) override;
    int64_t execute(const QString& sql, BindList& params) override;
    bool inTransaction() const override
    {
        // libpq reports an active state while rows arrive, whether or not a transaction was begun,
        // so the answer noted when the stream started is used.
        if (stream_.cursor) return stream_.inTransaction;   // the server is busy sending rows
        const PGTransactionStatusType s = PQtransactionStatus(conn);
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
    }
    void startTransaction() override;
    QString driverName() const override { return u"POSTGRESQL"_s; }
    void commit() override;
    void rollback() override;
    // BlockHost
    void exec(const char* sql) override;
    // Rises with each commit or rollback that ends a transaction, so a caller can tell that the
    // one it saw open is gone.
    int epoch() const override { return epoch_; }
    db::Connection* storedCodeConnection() override { return storedCode_.get(); }
    sqlite::SessionState& blockSession() override { return session; }
    PgTranslation translation(const QString& sql) { return translate(sql, *this); }
    // Sends the text untranslated, with the session state pushed first. What it does to the schema
    // is not known here, so the cached schema answers are dropped afterwards.
    void executeNative(const QString& sql)
    {
        pushSession();
        runInternal(sql.toUtf8().constData());
        forgetSchema();
    }

    // PgHost
    bool isTemporaryTable(const QString& upperName) override;
    QString catalogFunction(const QString& qualifiedName) override;
    void touchTable(const QString& name) override;
    std::vector<sqlite::ColumnInfo> readColumns(const QString& table) override;

    // The server's role standing for an Oracle role of this database.
    QString serverRole(const QString& role) const { return role.toLower() + u'@' + QString::fromUtf8(PQdb(conn)); }
    void setRolePassword(const QString& role, const QString& secret);

    // Rows of a streaming cursor: the next result of its query (one row, or
    // the end, nullptr); an error ends the statement and is raised.
    Result pull();
    // The streaming cursor takes the rest of its rows (or its error) into
    // memory, so the connection is free for another statement.
    void settle();
    // A streaming cursor closed before its end: its rows are read and dropped.
    void discardStream(PgCursor* cursor);

private:
    // What libpq needs for one execution. values points into buffers, so both must live until the
    // query has been sent. A null pointer in values means NULL, and type 0 lets the server infer
    // the type.
    struct Bound {
        int n = 0;
        std::vector<QByteArray> buffers;
        std::vector<const char*> values;
        std::vector<Oid> types;
        std::vector<int> lengths, formats;
        QByteArray name;   // the prepared statement
    };
    Bound bind(const Entry& e, const BindList& params, const QString& callerSql);
    std::unique_ptr<Cursor> stream(const Entry& e, const BindList& params, const QString& callerSql, bool again = false);
    void endStream(bool ok);
    // The failed statement's work undone, the transaction kept.
    void undoStatement()
    {
        // Rolling back to a savepoint leaves it defined, so it is released as well. Neither result
        // is checked, so the error that led here stays the one reported.
        PQclear(PQexec(conn, "ROLLBACK TO SAVEPOINT erp_statement"));
        PQclear(PQexec(conn, "RELEASE SAVEPOINT erp_statement"));
    }
    void setRole(const QString& role, const QString& password);
    Entry& entry(const QString& sql, std::unique_ptr<Entry>& uncached);
    // Runs a statement of the caller's; inside a transaction a failure undoes only the statement.
    Result run(const Entry& e, const BindList& params, const QString& callerSql, bool again = false);
    Result runInternal(const char* sql, const std::vector<QByteArray>& values = {});
    void simple(const char* sql) { runInternal(sql); }
    [[noreturn]] void raise(const PGresult* r, const QString& sql, const Entry* e = nullptr);
    void pushSession();
    void installSupport();
    void runDdl(const PgTranslation& pt);
    std::vector<Column> columnsOf(const PGresult* r, const Translation& tr) const;
    void forgetSchema() { forgetColumns(); temporaries_.clear(); functions_.clear(); }

    QHash<QString, std::shared_ptr<Entry>> cache_;
    QHash<QString, bool> temporaries_;        // registry answers, by upper-cased name
    QHash<QString, QString> functions_;       // catalogue answers
    QSet<QString> temporaryReady_;            // session copies made
    // The settings last sent to the server; pushSession() compares them with the current ones.
    struct Pushed {
        QString user, numeric, dateFormat, language;
        QDateTime now;
        bool done = false;
    } pushed_;
    QMap<QString, rtl::Variant> pushedValues_;
    bool brazilianNames_ = false;
    int epoch_ = 0;
    quint64 prepareCount_ = 0;
    // Drops the translations together with their server-side statements. A live stream still uses
    // its entry, so it is settled first. prepareCount_ keeps rising, so a name such as erp_7 is
    // not given twice.
    void forgetStatements()
    {
        settle();
        cache_.clear();
        if (prepareCount_) PQclear(PQexec(conn, "DEALLOCATE ALL"));
    }
    std::vector<bool> blockBegan_;   // per open block: whether it opened the transaction
    std::unique_ptr<db::Connection> storedCode_;
    quint64 executions_ = 0;
    // The query whose rows are being read on demand (single-row mode), if any.
    struct Stream {
        PgCursor* cursor = nullptr;
        const Entry* entry = nullptr;
        std::shared_ptr<Entry> keep;   // an entry the cache may drop meanwhile
        QString sql;
        bool inTransaction = false;   // under the statement's savepoint
    } stream_;
};

namespace {

}  // namespace

// Rows of one query: results held (the whole result, or rows read so far),
// then, while its query streams, the next ones pulled from the server as
// they are used.
class PgCursor : public db::Cursor {
public:
    PgCursor(std::vector<Column> columns, PgSession* streaming) : columns_(std::move(columns)), session_(streaming) {}
    ~PgCursor() override
    {
        // A cursor dropped before its end must free the connection; one that has ended or was
        // absorbed has a null session_ and leaves it alone.
        if (session_) session_->discardStream(this);
    }
    const std::vector<Column>& columns() const override { return columns_; }
    bool next(std::vector<rtl::Variant>& row) override;

    void hold(Result r) { held_.push_back(std::move(r)); }
    // The stream's rest, taken into memory (its error kept for its place).
    void absorb()
    {
        // Clearing session_ first makes the cursor read from memory from now on. An error is
        // stored instead of thrown, because the statement that forced this is not the one that
        // failed.
        PgSession* s = std::exchange(session_, nullptr);
        try {
            while (Result r = s->pull()) held_.push_back(std::move(r));
        } catch (...) {
            error_ = std::current_exception();
        }
    }
    void detach() { session_ = nullptr; }

private:
    std::vector<Column> columns_;
    std::deque<Result> held_;
    int at_ = 0;   // row of held_.front()
    PgSession* session_;   // while rows stream
    std::exception_ptr error_;
};

PgSession::PgSession(const ConnectParams& params, PgConnection* o) : owner(o), storedCode_(std::make_unique<sqlite::StoredCodeConnection>(*this))
{
    const QByteArray server = params.value(u"SERVER NAME"_s).toUtf8();
    if (server.isEmpty()) throw EDatabaseError(u"Parâmetro SERVER NAME não informado para a conexão PostgreSQL"_s);
    const QByteArray password = params.value(u"PASSWORD"_s).toUtf8();
    // dbname comes first and the last argument of the connect call is 1, so libpq expands a
    // connection URI given there and the later keys win over the same ones inside it. An empty
    // password is left out, so the URI can supply its own.
    std::vector<const char*> keys{"dbname", "client_encoding", "application_name"};
    std::vector<const char*> values{server.constData(), "UTF8", "erp"};
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(password.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    conn = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish() frees it.
        const QString msg = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : u"sem memória"_s;
        if (conn) PQfinish(conn);
        conn = nullptr;
        throw EDatabaseError(u"Não foi possível conectar ao servidor PostgreSQL: %1"_s.arg(msg));
    }
    // Without a processor of its own, libpq prints the server's notices to stderr; this one drops
    // them.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    installSupport();
    // pg_catalog is named last on purpose of order: left out, it would be searched first, and a
    // function of erp_ora or oracle would lose to a built-in one with the same signature.
    simple("SET search_path = public, erp_ora, oracle, pg_catalog");
    simple("SET DateStyle = 'ISO, YMD'");
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    if (!zone.isEmpty()) runInternal("SELECT set_config('TimeZone', $1, false)", {zone});
    try {
        // A trial: an unknown locale is an error, and success is noted for pushSession(). It runs
        // outside a transaction, so a failure aborts nothing.
        simple("SET lc_time = 'pt_BR.UTF-8'");
        simple("RESET lc_time");
        brazilianNames_ = true;
    } catch (const EDatabaseError&) {
        // the server has no Brazilian locale: month names stay in English
    }
    session.user = params.value(u"USER NAME"_s).toUpper();
    // Schemas whose tables the database already holds.
    Result r = runInternal("SELECT DISTINCT upper(schemaname) FROM pg_tables WHERE schemaname NOT IN "
                           "('pg_catalog', 'information_schema', 'public', 'erp_ora', 'oracle', 'utl_file') "
                           "AND schemaname NOT LIKE 'dbms%' AND schemaname NOT LIKE 'plv%' AND schemaname NOT LIKE 'pg_%'");
    QStringList found;
    for (int i = 0; i < PQntuples(r.get()); ++i) found << QString::fromUtf8(PQgetvalue(r.get(), i, 0));
    db::registerSchemas(found);
}

void PgSession::installSupport()
{
    // A quick check without the lock. PQexec is called directly because on a database that lacks
    // the support schema this query fails, and that is an expected answer here.
    Result v(PQexec(conn, "SELECT erp_ora.version()"));
    if (PQresultStatus(v.get()) == PGRES_TUPLES_OK && PQntuples(v.get()) == 1 && qstrcmp(PQgetvalue(v.get(), 0, 0), kSupportVersion) == 0)
        return;
    // One session installs it; the others wait for the lock and find it done.
    simple("BEGIN");
    try {
        simple("SELECT pg_advisory_xact_lock(4404)");
        Result again(PQexec(conn, "SELECT erp_ora.version()"));
        if (PQresultStatus(again.get()) != PGRES_TUPLES_OK || qstrcmp(PQgetvalue(again.get(), 0, 0), kSupportVersion) != 0) {
            // A failed query aborts the transaction, and the rollback it needs also drops the
            // lock, so both are taken anew before the script runs. With another version installed
            // the query succeeds and the transaction simply goes on.
            if (PQresultStatus(again.get()) != PGRES_TUPLES_OK) {
                simple("ROLLBACK");
                simple("BEGIN");
                simple("SELECT pg_advisory_xact_lock(4404)");
            }
            simple(kSupportSql);
        }
        simple("COMMIT");
    } catch (...) {
        PQclear(PQexec(conn, "ROLLBACK"));
        throw;
    }
}

Result PgSession::runInternal(const char* sql, const std::vector<QByteArray>& values)
{
    settle();
    // Values go as text, their types left to the server. An empty QByteArray still yields a
    // pointer, so it arrives as an empty string, not as NULL. Without values PQexec is used, which
    // accepts several statements in one text, as PQexecParams does not.
    std::vector<const char*> v;
    for (const QByteArray& b : values) v.push_back(b.constData());
    Result r(values.empty() ? PQexec(conn, sql)
                            : PQexecParams(conn, sql, int(v.size()), nullptr, v.data(), nullptr, nullptr, 0));
    const ExecStatusType st = PQresultStatus(r.get());
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) raise(r.get(), QString::fromUtf8(sql));
    return r;
}

void PgSession::pushSession()
{
    const SessionState& s = session;
    if (s.values != pushedValues_) {
        // Package variables stored code on the server reads as erp.<package>.<name>.
        for (auto it = s.values.begin(); it != s.values.end(); ++it) {
            // contains() is asked too because value() gives a default variant for an unknown key,
            // which could equal a new variable's value and leave it unsent.
            if (pushedValues_.value(it.key()) == it.value() && pushedValues_.contains(it.key())) continue;
            const rtl::Variant& v = it.value();
            QByteArray text;
            if (!v.isNullOrEmpty()) text = (v.type() == rtl::VarType::Double || v.type() == rtl::VarType::Currency) ? numberText(v.toDouble()).toUtf8()
                                                                                                                  : v.toString().toUtf8();
            runInternal("SELECT set_config($1, $2, false)", {("erp." + it.key().toLower()).toUtf8(), text});
        }
        pushedValues_ = s.values;
    }
    // bind() comes here for each statement, so unchanged settings must cost no round trip. done
    // stays false until the first push, so settings that happen to be all empty are still sent
    // once.
    if (pushed_.done && pushed_.user == s.user && pushed_.numeric == s.nlsNumericCharacters && pushed_.dateFormat == s.nlsDateFormat
        && pushed_.language == s.nlsDateLanguage && pushed_.now == s.fixedNow)
        return;
    // The Brazilian locale needs both a session language starting with BRAZIL and a server that
    // accepted it in the constructor; otherwise lc_time is C, with English month names.
    const bool brazilian = s.nlsDateLanguage.startsWith(QLatin1String("BRAZIL"), Qt::CaseInsensitive);
    runInternal("SELECT set_config('erp.user', $1, false), set_config('erp.nls_numeric_characters', $2, false),"
                " set_config('erp.nls_date_format', $3, false), set_config('erp.nls_date_language', $4, false),"
                " set_config('erp.fixed_now', $5, false), set_config('lc_time', $6, false)",
                {s.user.toUtf8(), s.nlsNumericCharacters.toUtf8(), s.nlsDateFormat.toUtf8(), s.nlsDateLanguage.toUtf8(),
                 s.fixedNow.isValid() ? s.fixedNow.toString(u"yyyy-MM-dd HH:mm:ss"_s).toUtf8() : QByteArray(""),
                 brazilian && brazilianNames_ ? QByteArray("pt_BR.UTF-8") : QByteArray("C")});
    pushed_ = {s.user, s.nlsNumericCharacters, s.nlsDateFormat, s.nlsDateLanguage, s.fixedNow, true};
}

void PgSession::raise(const PGresult* r, const QString& sql, const Entry* e)
{
    // Tries its rules from top to bottom, by SQLSTATE and message. r is null when libpq failed
    // before a result came; state is then empty, the text comes from the connection, and the call
    // ends in the lost-connection or the general error.
    const QString state = r ? field(r, PG_DIAG_SQLSTATE) : QString();
    const QString msg = r ? field(r, PG_DIAG_MESSAGE_PRIMARY) : QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    const QString schema = r ? field(r, PG_DIAG_SCHEMA_NAME) : QString();
    const QString table = r ? field(r, PG_DIAG_TABLE_NAME) : QString();
    auto qualified = [&](const QString& name) { return (schema.isEmpty() || schema == QLatin1String("public") ? name : schema + u'.' + name).toUpper(); };
    static const QRegularExpression oraCode(u"^ORA-(\\d{5})"_s);
    // Code on the server can raise errors already in Oracle's form: a message starting with
    // ORA-20001 gives code 20001 and passes unchanged.
    if (const auto m = oraCode.match(msg); m.hasMatch()) throw EDBEngineError(msg, m.captured(1).toInt());
    static const QRegularExpression quoted(u"\"([^\"]+)\""_s);
    QString name = quoted.match(msg).captured(1);
    // If the message names just orders and the statement has sales.orders, name becomes
    // sales.orders. The first occurrence in the statement decides.
    if (!name.isEmpty() && !name.contains(u'.')) {
        // the server names some objects without their schema: the statement has it
        const QRegularExpression inSql(u"([A-Za-z_][A-Za-z0-9_$#]*)\\s*\\.\\s*"_s + QRegularExpression::escape(name) + u"\\b"_s,
                                       QRegularExpression::CaseInsensitiveOption);
        if (const auto m = inSql.match(sql); m.hasMatch()) name = m.captured(1) + u'.' + name;
    }
    if (state == QLatin1String("55P03"))
        throw EDBEngineError(u"ORA-00054: recurso ocupado e obtido com NOWAIT especificado ou timeout expirado"_s, 54);
    if (state == QLatin1String("40P01")) throw EDBEngineError(u"ORA-00060: detectado um impasse enquanto aguardava recurso"_s, 60);
    if (state == QLatin1String("23505"))
        throw EDBEngineError(u"ORA-00001: restrição exclusiva (%1) violada"_s.arg(qualified(field(r, PG_DIAG_CONSTRAINT_NAME))), 1);
    if (state == QLatin1String("23502"))
        throw EDBEngineError(u"ORA-01400: não é possível inserir NULL em (%1.%2)"_s.arg(qualified(table), field(r, PG_DIAG_COLUMN_NAME).toUpper()), 1400);
    if (state == QLatin1String("23514"))
        throw EDBEngineError(u"ORA-02290: restrição de verificação (%1) violada"_s.arg(qualified(field(r, PG_DIAG_CONSTRAINT_NAME))), 2290);
    if (state == QLatin1String("23503")) {
        // One SQLSTATE covers both directions of a foreign key. This beginning means child rows
        // still refer to the parent (2292); otherwise the parent is missing (2291). The test
        // relies on the server's English wording.
        if (msg.startsWith(QLatin1String("update or delete")))
            throw EDBEngineError(u"ORA-02292: restrição de integridade (%1) violada - registro filho localizado"_s.arg(qualified(field(r, PG_DIAG_CONSTRAINT_NAME))), 2292);
        throw EDBEngineError(u"ORA-02291: restrição de integridade violada - chave mãe não localizada ou registro filho existente"_s, 2291);
    }
    if (state == QLatin1String("42P01")) {
        // The server reports a missing sequence as a missing relation. If the translated text
        // calls nextval or currval on that name, the answer is 2289 instead of 942.
        if (e && (e->pt.tr.sql.contains(u"nextval('"_s + name, Qt::CaseInsensitive) || e->pt.tr.sql.contains(u"currval('"_s + name, Qt::CaseInsensitive)))
            throw EDBEngineError(u"ORA-02289: a sequência não existe (%1)"_s.arg(name.toUpper()), 2289);
        throw EDBEngineError(u"ORA-00942: a tabela ou view não existe (%1)"_s.arg(name.toUpper()), 942);
    }
    if (state == QLatin1String("42703") || (state == QLatin1String("42883") && msg.startsWith(QLatin1String("function ")))) {
        QString n = name;
        // Some of these messages carry no quotes. In "function foo(integer) does not exist" the
        // second word is foo(integer), and cutting at the parenthesis leaves foo.
        if (n.isEmpty()) n = msg.section(u' ', 1, 1).section(u'(', 0, 0);
        throw EDBEngineError(u"ORA-00904: \"%1\": identificador inválido"_s.arg(n), 904);
    }
    if (state == QLatin1String("42P07") || state == QLatin1String("42710"))
        throw EDBEngineError(u"ORA-00955: o nome já está sendo usado por um objeto existente (%1)"_s.arg(name.toUpper()), 955);
    if (state == QLatin1String("22012")) throw EDBEngineError(u"ORA-01476: o divisor é igual a zero"_s, 1476);
    if (state == QLatin1String("22P02")) throw EDBEngineError(u"ORA-01722: número inválido (%1)"_s.arg(msg), 1722);
    if (state.startsWith(QLatin1String("2200")) && (state == QLatin1String("22007") || state == QLatin1String("22008")))
        throw EDBEngineError(u"ORA-01861: o literal não corresponde à string de formato (%1)"_s.arg(msg), 1861);
    if (state == QLatin1String("55000") && msg.contains(QLatin1String("currval")))
        throw EDBEngineError(u"ORA-08002: a sequência %1.CURRVAL ainda não está definida nesta sessão"_s.arg(name.toUpper()), 8002);
    if (state == QLatin1String("3B001")) throw EDBEngineError(u"ORA-01086: o savepoint nunca foi estabelecido (%1)"_s.arg(msg), 1086);
    if (state == QLatin1String("57014")) throw EDBEngineError(u"ORA-01013: o usuário solicitou o cancelamento da operação atual"_s, 1013);
    // This is an EDatabaseError, not an EDBEngineError, so a handler that catches engine errors by
    // their code does not take a lost connection for one.
    if (state.startsWith(QLatin1String("08")) || PQstatus(conn) != CONNECTION_OK)
        throw EDatabaseError(u"Conexão com o servidor PostgreSQL perdida: %1"_s.arg(msg));
    // What no rule above maps keeps the server's message, with code 0.
    QString text = u"Erro do banco de dados PostgreSQL: %1"_s.arg(msg);
    if (!sql.isEmpty()) text += u"\nSQL: %1"_s.arg(redactSecrets(sql));
    throw EDBEngineError(text, 0);
}

Entry& PgSession::entry(const QString& sql, std::unique_ptr<Entry>& uncached)
{
    // The key is the exact text, so a difference in blanks or case makes another entry.
    if (auto it = cache_.find(sql); it != cache_.end()) return **it;
    auto e = std::make_unique<Entry>();
    e->pt = translate(sql, *this);
    ++translations;
    e->sql = e->pt.tr.sql.toUtf8();
    static const QRegularExpression forUpdate(u"\\bFOR\\s+UPDATE\\b"_s, QRegularExpression::CaseInsensitiveOption);
    // openCursor() reads a marked query in full. Either a wait time from the translator or FOR
    // UPDATE in the translated text marks it.
    e->locks = e->pt.lockWaitSeconds >= 0 || forUpdate.match(e->pt.tr.sql).hasMatch();
    // Parsed from the caller's text, not from the translation, for runProgram() to interpret on
    // the client.
    if (e->pt.tr.kind == StatementKind::Block) e->program = sqlite::parseProgram(sqlite::tokenize(sql));
    const StatementKind k = e->pt.tr.kind;
    if (k == StatementKind::Ddl || k == StatementKind::SetRole) {
        // The caller's pointer owns this entry, so the returned reference holds only as long as
        // that pointer lives.
        uncached = std::move(e);   // DDL depends on the schema of the moment; SET ROLE holds a password
        return *uncached;
    }
    // The cache is emptied as a whole, and before the insert, so the new entry survives. The
    // server's prepared statements go with it and cannot pile up without end.
    if (cache_.size() > 2000) forgetStatements();
    auto shared = std::shared_ptr<Entry>(std::move(e));
    cache_.insert(sql, shared);
    return *shared;
}

PgSession::Bound PgSession::bind(const Entry& e, const BindList& params, const QString& callerSql)
{
    // Needed although runInternal() settles too: with unchanged settings pushSession() sends
    // nothing, and the statement would then go out on a busy connection.
    settle();
    pushSession();
    const Translation& tr = e.pt.tr;
    const int n = int(tr.params.size());
    Bound b;
    b.n = n;
    std::vector<QByteArray>& buffers = b.buffers;
    std::vector<const char*>& values = b.values;
    std::vector<Oid>& types = b.types;
    std::vector<int>&lengths = b.lengths, &formats = b.formats;
    buffers.resize(size_t(n));
    values.assign(size_t(n), nullptr);
    types.assign(size_t(n), 0);
    lengths.assign(size_t(n), 0);
    formats.assign(size_t(n), 0);
    ++executions_;
    for (int i = 0; i < n; ++i) {
        const QString& name = tr.params[size_t(i)];
        if (name.startsWith(QLatin1String("__RN"))) {
            // Gives a value that differs with each execution: __RN2 in execution 7 of a session at
            // address 4096 becomes 2:4096.7. The counter rises once per bind(), so such parameters
            // of one statement share it.
            buffers[size_t(i)] = (name.mid(4) + u':' + QString::number(quintptr(this)) + u'.' + QString::number(executions_)).toUtf8();
            values[size_t(i)] = buffers[size_t(i)].constData();
            types[size_t(i)] = kText;
            continue;
        }
        auto find = [&](const QString& wanted) -> const BindValue& {
            // The caller's names may carry a leading colon, and the first match wins. A name
            // absent from the list is an error, while a null value is not.
            for (const BindValue& b : params) {
                const QStringView bn = b.name.startsWith(u':') ? QStringView(b.name).mid(1) : QStringView(b.name);
                if (bn.compare(wanted, Qt::CaseInsensitive) == 0) return b;
            }
            throw EDBEngineError(u"ORA-01008: nem todas as variáveis são limitadas (:%1)"_s.arg(wanted), 1008);
        };
        // The kind the translator recorded is the default, and a date kind asked for by the caller
        // overrides it. It matters for text values, in the default case of the switch.
        FieldType target = tr.paramTargets.value(name, FieldType::Unknown);
        // Declared outside the branch because value may point to it until the switch has read it.
        rtl::Variant called;
        const rtl::Variant* value = nullptr;
        if (name.startsWith(QLatin1String("__CALL"))) {
            // the program's stored code, run here once for the statement
            const ClientCall& call = e.pt.calls.at(size_t(name.mid(6).toInt()));
            // __CALL0 refers to the first of the calls. An argument is a literal or one of the
            // caller's parameters, and a missing parameter raises the same ORA-01008.
            std::vector<rtl::Variant> args;
            for (const ClientCall::Arg& a : call.args) args.push_back(a.param.isEmpty() ? a.literal : find(a.param).value);
            const sqlite::Function* fn = sqlite::catalog().function(call.function);
            if (!fn || !*fn) throw EDBEngineError(u"ORA-00904: \"%1\": identificador inválido"_s.arg(call.function), 904);
            sqlite::CallContext ctx{*storedCode_, session};
            called = (*fn)(ctx, args);
            value = &called;
        } else {
            const BindValue& v = find(name);
            if (v.type == FieldType::DateTime || v.type == FieldType::Date) target = FieldType::DateTime;
            value = &v.value;
        }
        using rtl::VarType;
        const rtl::Variant& val = *value;
        QByteArray& buf = buffers[size_t(i)];
        switch (val.type()) {
        // continue goes on with the next parameter and leaves this slot as it was set up: a null
        // pointer and type 0.
        case VarType::Empty:
        case VarType::Null:
            continue;
        case VarType::Boolean:
            buf = val.toBool() ? "1" : "0";
            types[size_t(i)] = kNumeric;
            break;
        case VarType::Smallint: case VarType::Integer: case VarType::ShortInt: case VarType::Byte:
        case VarType::Word: case VarType::LongWord: case VarType::Int64:
            // Declared numeric whatever its size, so an integer in one run and a double in the
            // next share one prepared statement.
            buf = QByteArray::number(qlonglong(val.toInt64()));
            types[size_t(i)] = kNumeric;
            break;
        case VarType::Date:
            buf = timestampText(val.toDouble()).toUtf8();
            types[size_t(i)] = kTimestamp;
            break;
        case VarType::UInt64: case VarType::Single: case VarType::Double:
            buf = numberText(val.toDouble()).toUtf8();
            types[size_t(i)] = kNumeric;
            break;
        case VarType::Currency: {
            // Exact, with no double in between: raw counts ten-thousandths, so -12.5 is -125000,
            // split into 12 and 5000 and written -12.5000. The sign is written apart because -0.5
            // has the whole part 0 and would lose it.
            const qint64 raw = val.toCurrency().raw();
            const qint64 a = raw < 0 ? -raw : raw;
            buf = QString::asprintf("%s%lld.%04lld", raw < 0 ? "-" : "", a / 10000, a % 10000).toUtf8();
            types[size_t(i)] = kNumeric;
            break;
        }
        case VarType::ByteArray:
            buf = val.toBytes();
            // Empty bytes go as NULL, like empty text. Others go in binary format, where libpq
            // needs the length because the data may contain zero bytes.
            if (buf.isEmpty()) continue;
            types[size_t(i)] = kBytea;
            formats[size_t(i)] = 1;
            lengths[size_t(i)] = int(buf.size());
            break;
        default: {
            const QString text = val.toString();
            if (text.isEmpty()) continue;   // Oracle keeps no empty strings
            // Text meant for a date or a number is converted here by the session's own formats, as
            // the server would read it by its own rules. Other text keeps type 0, so the server
            // infers it from the parameter's place.
            if (target == FieldType::DateTime || target == FieldType::Date || target == FieldType::TimeStamp) {
                buf = timestampText(sqlite::oracleParseDate(text, sqlite::nlsDateFormat(session))).toUtf8();
                types[size_t(i)] = kTimestamp;
            } else if (target == FieldType::Float || isIntegerKind(target)) {
                buf = numberText(sqlite::oracleParseNumber(text, session)).toUtf8();
                types[size_t(i)] = kNumeric;
            } else {
                buf = text.toUtf8();
            }
        }
        }
        // Taken only now that buf has its final content; a pointer taken earlier would not follow
        // the assignment.
        values[size_t(i)] = buf.constData();
    }
    if (!e.pt.calls.empty()) pushSession();   // stored code may have changed the session's state
    // Prepared once per text and kinds of parameters; a statement inside a
    // transaction goes with its savepoint and release in one round trip.
    const QByteArray typesKey(reinterpret_cast<const char*>(types.data()), qsizetype(types.size() * sizeof(Oid)));
    // The key is the raw bytes of the type list. One numeric parameter gives 1700 but the same one
    // as NULL gives 0, so a single text can end up with two prepared statements, such as erp_1 and
    // erp_2.
    QByteArray name = e.prepared.value(typesKey);
    if (name.isEmpty()) {
        name = "erp_" + QByteArray::number(++prepareCount_);
        // a statement refused already here (a table or column missing) undoes only itself too
        const bool savepoint = inTransaction();
        if (savepoint) simple("SAVEPOINT erp_statement");
        Result p(PQprepare(conn, name.constData(), e.sql.constData(), n, types.data()));
        if (PQresultStatus(p.get()) != PGRES_COMMAND_OK) {
            if (savepoint) undoStatement();
            raise(p.get(), callerSql, &e);
        }
        if (savepoint) simple("RELEASE SAVEPOINT erp_statement");
        // Remembered only after the server accepted it, so a failed attempt is prepared again on
        // the next call.
        e.prepared.insert(typesKey, name);
    }
    b.name = name;
    return b;
}

Result PgSession::run(const Entry& e, const BindList& params, const QString& callerSql, bool again)
{
    const Bound b = bind(e, params, callerSql);
    const int n = b.n;
    const QByteArray& name = b.name;
    const auto& values = b.values;
    const auto& lengths = b.lengths;
    const auto& formats = b.formats;
    // The server counts in milliseconds, so 5 seconds become 5000. For 0 seconds the minimum of 1
    // matters: a lock_timeout of 0 means no limit, and the statement would wait instead of failing
    // at once.
    if (e.pt.lockWaitSeconds >= 0)
        runInternal("SELECT set_config('lock_timeout', $1, false)", {QByteArray::number(qMax(1, e.pt.lockWaitSeconds * 1000))});
    const bool statementSavepoint = inTransaction();
    Result r;
    // Outside a transaction the statement is a transaction of its own, so the server undoes a
    // failure by itself and no savepoint is needed.
    if (!statementSavepoint) {
        r.reset(PQexecPrepared(conn, name.constData(), n, values.data(), lengths.data(), formats.data(), 0));
    } else {
        if (!PQenterPipelineMode(conn)) raise(nullptr, callerSql, &e);
        PQsendQueryParams(conn, "SAVEPOINT erp_statement", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsendQueryPrepared(conn, name.constData(), n, values.data(), lengths.data(), formats.data(), 0);
        PQsendQueryParams(conn, "RELEASE SAVEPOINT erp_statement", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(conn);
        // savepoint, statement, release, then the sync
        for (int k = 0; k < 4; ++k) {
            Result last;
            // A command's results end with a null, which moves k on; the sync has no null of its
            // own, so the loop breaks on it. The result kept is k == 1, the statement's. Had the
            // savepoint failed, it would say the statement was skipped, which does not count as
            // success.
            while (PGresult* part = PQgetResult(conn)) {
                const bool sync = PQresultStatus(part) == PGRES_PIPELINE_SYNC;
                last.reset(part);
                if (sync) break;
            }
            if (k == 1) r = std::move(last);
        }
        // Must come before undoStatement(), since PQexec is refused in pipeline mode.
        PQexitPipelineMode(conn);
    }
    const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    if (!ok && statementSavepoint) undoStatement();
    // Done on failure too, and after the undo, because an aborted transaction would refuse it.
    if (e.pt.lockWaitSeconds >= 0) PQclear(PQexec(conn, "RESET lock_timeout"));
    // again stops a second failure from looping. The repeat goes through bind() once more, so the
    // client calls of the statement run again as well.
    if (!ok && !again && r && field(r.get(), PG_DIAG_SQLSTATE) == QLatin1String("0A000")) {
        // a table changed its columns since the statement was prepared: prepared again, once
        for (const QByteArray& old : std::as_const(e.prepared)) PQclear(PQexec(conn, ("DEALLOCATE " + old).constData()));
        e.prepared.clear();
        e.columns.clear();
        return run(e, params, callerSql, true);
    }
    if (!ok) raise(r.get(), callerSql, &e);
    return r;
}

std::vector<Column> PgSession::columnsOf(const PGresult* r, const Translation& tr) const
{
    const int n = PQnfields(r);
    std::vector<Column> cols(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Column& c = cols[size_t(i)];
        const int mod = PQfmod(r, i);
        switch (PQftype(r, i)) {
        case kNumeric:
            // The type modifier packs both numbers and adds 4: for numeric(10,2) it is 655366,
            // less 4 gives 655362, whose high half is 10 and low half 2. Without a precision it is
            // -1 and the column is a Float.
            if (mod >= 4) c = sqlite::columnFromDeclType(u"NUMBER(%1,%2)"_s.arg(((mod - 4) >> 16) & 0xffff).arg((mod - 4) & 0xffff));
            else c.type = FieldType::Float;
            break;
        case kInt2: case kInt4: case kInt8: case kFloat4: case kFloat8:
            c.type = FieldType::Float;
            break;
        case kVarchar:
            c.type = FieldType::String;
            // The modifier is the length plus 4, so 34 means 30 characters. Without one the size
            // is 0, which lets the hint below fill it in for an expression.
            c.size = mod >= 4 ? mod - 4 : 0;
            break;
        case kBpchar:
            c.type = FieldType::FixedChar;
            c.size = mod >= 4 ? mod - 4 : 1;
            break;
        case kText:
            // Text from a table's column is a Memo; text an expression computes belongs to no
            // table and is a String.
            c.type = PQftable(r, i) != InvalidOid ? FieldType::Memo : FieldType::String;
            break;
        case kTimestamp: case kTimestampTz: case kDate:
            c.type = FieldType::DateTime;
            break;
        case kBytea:
            c.type = FieldType::Blob;
            break;
        case kBool:
            c.type = FieldType::Boolean;
            break;
        default:
            c.type = FieldType::String;
        }
        // The translator's names count only if there are as many as the columns that came back;
        // otherwise positions might not line up, and the server's names are taken in upper case.
        c.name = size_t(n) == tr.names.size() && !tr.names[size_t(i)].isEmpty() ? tr.names[size_t(i)]
                                                                               : QString::fromUtf8(PQfname(r, i)).toUpper();
        // An expression's text has the width the translator read from it (a
        // literal of n characters is Oracle's CHAR(n)), as on SQLite.
        if (c.type == FieldType::String && c.size == 0 && PQftable(r, i) == InvalidOid && size_t(i) < tr.hints.size()) {
            const sqlite::ColumnHint& h = tr.hints[size_t(i)];
            if ((h.type == FieldType::String || h.type == FieldType::FixedChar) && h.size > 0) {
                c.type = h.type;
                c.size = h.size;
            }
        }
    }
    return cols;
}

namespace {

rtl::Variant pgValue(const PGresult* r, int row, int col, const Column& c)
{
    if (PQgetisnull(r, row, col)) return rtl::Variant::null();
    const char* s = PQgetvalue(r, row, col);
    const int n = PQgetlength(r, row, col);
    switch (c.type) {
    case FieldType::Smallint: case FieldType::Integer: {
        // A number too large for an int is kept as a 64-bit value rather than cut. fromRawData()
        // merely wraps the result's memory, so the conversion has to happen while the result
        // lives.
        const qlonglong v = QByteArray::fromRawData(s, n).toLongLong();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return rtl::Variant(int(v));
        return rtl::Variant::fromInt64(v);
    }
    case FieldType::Largeint:
        return rtl::Variant::fromInt64(QByteArray::fromRawData(s, n).toLongLong());
    case FieldType::Float:
        return rtl::Variant(QByteArray::fromRawData(s, n).toDouble());
    case FieldType::DateTime:
        return rtl::Variant::fromDate(parseTimestamp(s, n));
    case FieldType::Blob: {
        size_t len = 0;
        // Results are asked for as text, so bytea arrives escaped. libpq allocates the decoded
        // bytes, which are copied and then freed with its own function.
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(s), &len);
        QByteArray bytes(reinterpret_cast<const char*>(b), qsizetype(len));
        PQfreemem(b);
        return rtl::Variant::fromBytes(bytes);
    }
    case FieldType::Boolean:
        return rtl::Variant(s[0] == 't');
    default:
        if (n == 0) return rtl::Variant::null();   // Oracle has no empty strings
        return rtl::Variant(QString::fromUtf8(s, n));
    }
}

}  // namespace

bool PgCursor::next(std::vector<rtl::Variant>& row)
{
    // Drops results read to their end, also those without rows, so that afterwards held_.front()
    // has a row at at_.
    while (!held_.empty() && at_ >= PQntuples(held_.front().get())) {
        held_.pop_front();
        at_ = 0;
    }
    if (held_.empty()) {
        if (session_) {
            Result r;
            try {
                r = session_->pull();
            } catch (...) {
                // pull() has already ended the stream when it throws. With the pointer kept, a
                // later next() would take rows of whichever query streams by then.
                session_ = nullptr;
                throw;
            }
            if (!r) {
                session_ = nullptr;
                return false;
            }
            held_.push_back(std::move(r));
            return next(row);
        }
        // An error met by absorb() comes up here, after the rows that preceded it, just as it
        // would have while streaming. The exchange empties it, so it is raised once.
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
        return false;
    }
    const PGresult* r = held_.front().get();
    const int n = int(columns_.size());
    row.resize(size_t(n));
    for (int i = 0; i < n; ++i) row[size_t(i)] = pgValue(r, at_, i, columns_[size_t(i)]);
    ++at_;
    return true;
}

// ---------------------------------------------------------------- rows on demand

std::unique_ptr<Cursor> PgSession::stream(const Entry& e, const BindList& params, const QString& callerSql, bool again)
{
    const Bound b = bind(e, params, callerSql);   // settles any other stream
    // Asked before sending: once the query is under way, libpq reports the active state in either
    // case.
    const bool inTx = inTransaction();
    // Inside a transaction the query runs under its savepoint: a failure, at
    // any row, undoes only the statement.
    if (inTx) simple("SAVEPOINT erp_statement");
    if (!PQsendQueryPrepared(conn, b.name.constData(), b.n, b.values.data(), b.lengths.data(), b.formats.data(), 0)) {
        if (inTx) undoStatement();
        raise(nullptr, callerSql, &e);
    }
    // Works only between sending and the first PQgetResult(); without it libpq would collect the
    // whole result in memory.
    PQsetSingleRowMode(conn);
    // The first result tells the columns, or the error of the statement.
    Result first(PQgetResult(conn));
    const ExecStatusType st = first ? PQresultStatus(first.get()) : PGRES_FATAL_ERROR;
    if (st != PGRES_SINGLE_TUPLE && st != PGRES_TUPLES_OK) {
        while (PGresult* rest = PQgetResult(conn)) PQclear(rest);
        if (inTx) undoStatement();
        if (!again && first && field(first.get(), PG_DIAG_SQLSTATE) == QLatin1String("0A000")) {
            // a table changed its columns since the statement was prepared: prepared again, once
            for (const QByteArray& old : std::as_const(e.prepared)) PQclear(PQexec(conn, ("DEALLOCATE " + old).constData()));
            e.prepared.clear();
            e.columns.clear();
            return stream(e, params, callerSql, true);
        }
        raise(first.get(), callerSql, &e);
    }
    // Columns are worked out once per prepared statement; the branch above empties the map when a
    // table has changed.
    auto known = e.columns.find(b.name);
    if (known == e.columns.end()) known = e.columns.insert(b.name, columnsOf(first.get(), e.pt.tr));
    auto cursor = std::make_unique<PgCursor>(*known, this);
    cursor->hold(std::move(first));
    if (st == PGRES_TUPLES_OK) {   // no rows: the statement is over
        while (PGresult* rest = PQgetResult(conn)) PQclear(rest);
        if (inTx) simple("RELEASE SAVEPOINT erp_statement");
        // This cursor is not registered in stream_, so it must not pull: it could take the rows of
        // another query.
        cursor->detach();
        return cursor;
    }
    // From here on the connection is busy with this cursor, known by its address. The entry is
    // stored last seen by the caller's text, for raise() if a later row fails.
    stream_.cursor = cursor.get();
    stream_.entry = &e;
    stream_.keep = cache_.value(callerSql);
    stream_.sql = callerSql;
    stream_.inTransaction = inTx;
    return cursor;
}

Result PgSession::pull()
{
    if (!stream_.cursor) return nullptr;
    Result r(PQgetResult(conn));
    const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st == PGRES_SINGLE_TUPLE) return r;
    while (PGresult* rest = PQgetResult(conn)) PQclear(rest);
    // After the last row comes a result with no rows and this status, which marks the end.
    if (st == PGRES_TUPLES_OK) {
        endStream(true);
        return nullptr;
    }
    // Copied because endStream() clears stream_ while raise() still needs the text and the entry;
    // the copy's keep holds a cached entry alive.
    const Stream ended = stream_;
    endStream(false);
    raise(r.get(), ended.sql, ended.entry);
}

void PgSession::endStream(bool ok)
{
    const bool savepoint = stream_.inTransaction;
    // Cleared before a command is sent: simple() calls settle(), which would otherwise have the
    // cursor absorb a stream that is already over.
    stream_ = {};
    if (!savepoint) return;
    if (ok) {
        simple("RELEASE SAVEPOINT erp_statement");
    } else {
        undoStatement();
    }
}

void PgSession::settle()
{
    // absorb() reads through pull(), whose end clears stream_.cursor, so calling this again does
    // nothing.
    if (stream_.cursor) stream_.cursor->absorb();
}

void PgSession::discardStream(PgCursor* cursor)
{
    if (stream_.cursor != cursor) return;
    try {
        // Reading to the end frees the connection. No cancel is sent, so closing a long result
        // early still costs the transfer of its remaining rows.
        while (pull()) {
        }
    } catch (const EDatabaseError&) {
        // the rows were not wanted, nor their error
    }
}

std::unique_ptr<Cursor> PgSession::openCursor(const QString& sql, const BindList& params)
{
    std::unique_ptr<Entry> own;
    const Entry& e = entry(sql, own);
    if (e.pt.tr.kind != StatementKind::Query)
        throw EDatabaseError(u"O comando não retorna linhas: use execute (%1)"_s.arg(redactSecrets(sql.left(80))));
    // Rows are read as they are used; rows a query locks are locked at once, as on Oracle.
    if (!e.locks) return stream(e, params, sql);
    // The whole result is fetched, so a lock conflict on a later row shows here and not midway,
    // and the cursor needs no session.
    Result r = run(e, params, sql);
    auto cursor = std::make_unique<PgCursor>(columnsOf(r.get(), e.pt.tr), nullptr);
    cursor->hold(std::move(r));
    return cursor;
}

int64_t PgSession::execute(const QString& sql, BindList& params)
{
    std::unique_ptr<Entry> own;
    const Entry& e = entry(sql, own);
    const Translation& tr = e.pt.tr;
    switch (tr.kind) {
    case StatementKind::Query:
        run(e, params, sql);
        return 0;
    case StatementKind::Dml: {
        Result r = run(e, params, sql);
        if (!tr.returningInto.empty()) {
            if (PQntuples(r.get()) > 1)
                throw EDBEngineError(u"ORA-01422: a extração exata retorna mais do que o número solicitado de linhas"_s, 1422);
            // Names and hints are not needed, so an empty Translation will do: pgValue() looks at
            // the types.
            const std::vector<Column> cols = columnsOf(r.get(), Translation{});
            for (size_t k = 0; k < tr.returningInto.size(); ++k) {
                // If no row was affected each target gets null, so a value from an earlier run
                // does not stay behind.
                const rtl::Variant v = PQntuples(r.get()) == 1 && int(k) < PQnfields(r.get()) ? pgValue(r.get(), 0, int(k), cols[k])
                                                                                            : rtl::Variant::null();
                // A parameter of that name takes the value in place; otherwise one is added to the
                // caller's list as Output.
                BindValue* target = nullptr;
                for (BindValue& b : params)
                    if (b.name.compare(tr.returningInto[k], Qt::CaseInsensitive) == 0) target = &b;
                if (target) target->value = v;
                else params.push_back(BindValue{tr.returningInto[k], v, FieldType::Unknown, ParamDirection::Output});
            }
        }
        // The count comes as text; a statement that reports none gives empty text and so 0.
        return QByteArray(PQcmdTuples(r.get())).toLongLong();
    }
    case StatementKind::Ddl:
        pushSession();
        runDdl(e.pt);
        return 0;
    case StatementKind::Block: {
        pushSession();
        const std::shared_ptr<sqlite::Program> program = e.program;   // the cache may drop the entry while it runs
        // The block is interpreted on the client and reaches the server through this object as its
        // BlockHost.
        sqlite::runProgram(*this, *program, params);
        return 0;
    }
    case StatementKind::SetRole:
        setRole(tr.role, tr.rolePassword);
        return 0;
    case StatementKind::Commit:
        commit();
        return 0;
    case StatementKind::Rollback:
        rollback();
        return 0;
    case StatementKind::Savepoint:
        if (!inTransaction()) startTransaction();   // on Oracle a savepoint opens the transaction
        // Both savepoint cases form the name with temporaryTableName(); they must agree, or the
        // rollback would not find its savepoint.
        simple(("SAVEPOINT " + temporaryTableName(tr.objectName)).toUtf8().constData());
        return 0;
    case StatementKind::RollbackTo:
        if (!inTransaction()) throw EDBEngineError(u"ORA-01086: o savepoint '%1' nunca foi estabelecido nesta sessão"_s.arg(tr.objectName), 1086);
        simple(("ROLLBACK TO SAVEPOINT " + temporaryTableName(tr.objectName)).toUtf8().constData());
        return 0;
    case StatementKind::Empty:
        return 0;
    }
    return 0;
}

void PgSession::runDdl(const PgTranslation& pt)
{
    forgetSchema();
    const Translation& tr = pt.tr;
    for (const QString& s : pt.ddl) runInternal(s.toUtf8().constData());
    // The definition is stored in the registry, and touchTable() makes each session's copy from
    // it. pg_tables is searched as well, so SALES.TMP, split at the point and lowered, cannot
    // repeat the name of an ordinary table.
    if (tr.ddl == Translation::Ddl::CreateTemporary) {
        Result r = runInternal("SELECT 1 FROM erp_ora.temporary_tables WHERE name = $1 UNION ALL "
                               "SELECT 1 FROM pg_tables WHERE schemaname = lower(split_part($1, '.', 1)) AND tablename = lower(split_part($1, '.', 2))",
                               {tr.objectName.toUtf8()});
        if (PQntuples(r.get()) > 0)
            throw EDBEngineError(u"ORA-00955: o nome já está sendo usado por um objeto existente (%1)"_s.arg(tr.objectName), 955);
        runInternal("INSERT INTO erp_ora.temporary_tables (name, definition) VALUES ($1, $2)", {tr.objectName.toUtf8(), tr.objectDdl.toUtf8()});
        temporaryReady_.remove(tr.objectName);
        // isTemporaryTable() may have cached a no for this name; unless that is forgotten,
        // touchTable() would return without making the copy.
        forgetSchema();
        touchTable(tr.objectName);
    } else if (tr.ddl == Translation::Ddl::DropTable) {
        // For a name that was not registered these statements find nothing; for a session table
        // they remove its registration and this session's copy.
        runInternal("DELETE FROM erp_ora.temporary_tables WHERE name = $1", {tr.objectName.toUtf8()});
        runInternal(("DROP TABLE IF EXISTS pg_temp." + temporaryTableName(tr.objectName)).toUtf8().constData());
        temporaryReady_.remove(tr.objectName);
    }
    forgetSchema();
    forgetStatements();   // statements translated and prepared against the old schema
}

void PgSession::exec(const char* sql)
{
    // A block is one statement: outside a transaction it is a transaction of
    // its own, committed when its savepoint is released.
    const QByteArray text(sql);
    if (text.startsWith("SAVEPOINT ")) {
        // Blocks nest, so the answer is stacked: an outer block outside a transaction sends BEGIN
        // and pushes true, an inner one then pushes false, and the commit comes with the outer
        // RELEASE.
        const bool began = !inTransaction();
        if (began) simple("BEGIN");
        blockBegan_.push_back(began);
        simple(sql);
        return;
    }
    simple(sql);
    // The stack can be empty because commit() and rollback() clear it, even inside a block.
    if (text.startsWith("RELEASE ") && !blockBegan_.empty()) {
        const bool began = blockBegan_.back();
        blockBegan_.pop_back();
        if (began) commit();
    }
}

void PgSession::startTransaction()
{
    // PostgreSQL merely warns about a second BEGIN, and the inner COMMIT would then end the outer
    // work, so nesting is refused here.
    if (inTransaction()) throw EDatabaseError(u"Já existe uma transação ativa nesta sessão"_s);
    simple("BEGIN");
}

void PgSession::commit()
{
    // With nothing open this is no error, and epoch_ stays as it is.
    if (!inTransaction()) return;
    ++epoch_;
    blockBegan_.clear();
    simple("COMMIT");
}

void PgSession::rollback()
{
    if (!inTransaction()) return;
    ++epoch_;
    blockBegan_.clear();
    simple("ROLLBACK");
    // A session table first made in the transaction went with it.
    const QSet<QString> ready = std::exchange(temporaryReady_, {});
    for (const QString& name : ready) {
        try {
            touchTable(name);
        } catch (...) {
        }
    }
}

namespace {

// Takes the key first, as the SCRAM formulas write it; Qt wants the message first, so the two are
// swapped here.
QByteArray hmacSha256(const QByteArray& key, const QByteArray& message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

// Whether `password` matches a SCRAM-SHA-256 verifier as the server stores it:
// "SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>".
bool scramMatches(const QByteArray& verifier, const QByteArray& password)
{
    static const QRegularExpression form(u"^SCRAM-SHA-256\\$(\\d+):([A-Za-z0-9+/=]+)\\$([A-Za-z0-9+/=]+):([A-Za-z0-9+/=]+)$"_s);
    const auto m = form.match(QString::fromLatin1(verifier));
    // A verifier in another form, such as an MD5 hash, counts as no match.
    if (!m.hasMatch()) return false;
    const int iterations = m.captured(1).toInt();
    const QByteArray salt = QByteArray::fromBase64(m.captured(2).toLatin1());
    const QByteArray stored = QByteArray::fromBase64(m.captured(3).toLatin1());
    // toInt() gives 0 for a number too large for an int, so that is refused too. The upper bound
    // limits how long the loop below can run.
    if (iterations <= 0 || iterations > 10000000) return false;
    // PBKDF2-HMAC-SHA-256, one block
    QByteArray u = hmacSha256(password, salt + QByteArray("\x00\x00\x00\x01", 4));
    // u is already the first round, so the loop starts at 1; each further round hashes the
    // previous one and is folded in by XOR. SHA-256 gives 32 bytes, the full key length, so one
    // block is enough.
    QByteArray salted = u;
    for (int i = 1; i < iterations; ++i) {
        u = hmacSha256(password, u);
        for (qsizetype k = 0; k < salted.size(); ++k) salted[k] = char(salted[k] ^ u[k]);
    }
    // StoredKey is the hash of the HMAC of the text Client Key under the salted password;
    // ServerKey plays no part in the check.
    const QByteArray computed = QCryptographicHash::hash(hmacSha256(salted, "Client Key"), QCryptographicHash::Sha256);
    if (computed.size() != stored.size()) return false;
    // Differences are gathered over the full length, so the time taken does not depend on where
    // the first one lies.
    unsigned char diff = 0;
    for (qsizetype k = 0; k < computed.size(); ++k) diff |= uchar(computed[k] ^ stored[k]);
    return diff == 0;
}

}  // namespace

void PgSession::setRole(const QString& role, const QString& password)
{
    // Checked here against the role's verifier: the password never goes to
    // the server, and no message carries it.
    const QString name = serverRole(role);
    Result r = runInternal("SELECT erp_ora.role_verifier($1)", {name.toUtf8()});
    // Without exactly one non-null answer the verifier is empty, and the check below fails with
    // the same message as for a wrong password.
    const QByteArray verifier = PQntuples(r.get()) == 1 && !PQgetisnull(r.get(), 0, 0) ? QByteArray(PQgetvalue(r.get(), 0, 0)) : QByteArray();
    QByteArray secret = password.toUtf8();
    const bool ok = !verifier.isEmpty() && !secret.isEmpty() && scramMatches(verifier, secret);
    secret.fill('\0');
    if (!ok) throw EDBEngineError(u"ORA-01979: senha ausente ou inválida para a role '%1'"_s.arg(role.toUpper()), 1979);
    // serverRole() puts an @ in the name, so it is valid as an identifier only in quotes.
    char* q = PQescapeIdentifier(conn, name.toUtf8().constData(), size_t(name.toUtf8().size()));
    const QByteArray quoted(q);
    PQfreemem(q);
    // the session's own copies of session tables, made so far under its login, stay its own
    for (const QString& table : std::as_const(temporaryReady_))
        simple(("GRANT SELECT, INSERT, UPDATE, DELETE ON pg_temp." + temporaryTableName(table).toUtf8() + " TO " + quoted).constData());
    simple(("SET ROLE " + quoted).constData());
    session.activeRole = role;
}

void PgSession::setRolePassword(const QString& role, const QString& secret)
{
    // The verifier is made here; the server is told only the verifier.
    const QByteArray name = serverRole(role).toUtf8();
    QByteArray clear = secret.toUtf8();
    char* verifier = PQencryptPasswordConn(conn, clear.constData(), name.constData(), "scram-sha-256");
    clear.fill('\0');
    // libpq returns null on failure; with no result to read, raise() takes its text from the
    // connection.
    if (!verifier) raise(nullptr, {});
    char* quoted = PQescapeIdentifier(conn, name.constData(), size_t(name.size()));
    const QByteArray sql = QByteArray("ALTER ROLE ") + quoted + " PASSWORD '" + verifier + '\'';
    PQfreemem(quoted);
    PQfreemem(verifier);
    simple(sql.constData());
}

bool PgSession::isTemporaryTable(const QString& upperName)
{
    if (!upperName.contains(u'.')) return false;
    if (auto it = temporaries_.find(upperName); it != temporaries_.end()) return *it;
    Result r = runInternal("SELECT 1 FROM erp_ora.temporary_tables WHERE name = $1", {upperName.toUtf8()});
    const bool yes = PQntuples(r.get()) > 0;
    // A no is cached as well, so whatever registers a table must call forgetSchema() afterwards.
    temporaries_.insert(upperName, yes);
    return yes;
}

void PgSession::touchTable(const QString& name)
{
    if (temporaryReady_.contains(name) || !isTemporaryTable(name)) return;
    Result r = runInternal("SELECT definition FROM erp_ora.temporary_tables WHERE name = $1", {name.toUtf8()});
    if (PQntuples(r.get()) == 0) return;
    // A session-scoped table: this session gets its own copy on first use.
    simple(PQgetvalue(r.get(), 0, 0));
    // Noted after the definition has run, so a failed one is tried again. Columns cached before
    // the copy existed are dropped next.
    temporaryReady_.insert(name);
    forgetColumns(name);
}

QString PgSession::catalogFunction(const QString& qualifiedName)
{
    const QString name = qualifiedName.toUpper();
    if (auto it = functions_.find(name); it != functions_.end()) return *it;
    // Stored code on the server: SCHEMA.PACKAGE.NAME is the function schema.package__name.
    const QStringList parts = name.split(u'.');
    QString found;
    // SALES.PRICING.TOTAL is looked up as pricing__total in schema sales, and SALES.TOTAL as
    // total. A name of one part has no schema to search and goes straight to the client's
    // catalogue.
    if (parts.size() >= 2) {
        const QString schema = parts[0].toLower();
        const QString fn = QStringList(parts.mid(1)).join(u"__"_s).toLower();
        Result r = runInternal("SELECT 1 FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = $1 AND p.proname = $2",
                               {schema.toUtf8(), fn.toUtf8()});
        if (PQntuples(r.get()) > 0) found = schema + u'.' + fn;
    }
    // Else the program's own catalogue, run on the client with value arguments.
    if (found.isEmpty() && sqlite::catalog().function(name)) found = kClientCallPrefix + QString(name).replace(u'.', u"__"_s);
    // An empty answer, for a name found on neither side, is cached too.
    functions_.insert(name, found);
    return found;
}

std::vector<sqlite::ColumnInfo> PgSession::readColumns(const QString& table)
{
    // A session table is read from this session's copy in pg_temp; others go by their lower-case
    // name, the form PostgreSQL gives unquoted names.
    const QString regName = isTemporaryTable(table) ? u"pg_temp."_s + temporaryTableName(table) : table.toLower();
    std::vector<sqlite::ColumnInfo> cols;
    // to_regclass() gives null for a relation that does not exist, so the list is then empty and
    // no error is raised. System columns have numbers below 1, and dropped columns stay in the
    // catalogue, so both are filtered out.
    Result r = runInternal("SELECT upper(a.attname), format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                           "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
                           {regName.toUtf8()});
    for (int i = 0; i < PQntuples(r.get()); ++i)
        cols.push_back({QString::fromUtf8(PQgetvalue(r.get(), i, 0)), oracleDeclType(QString::fromUtf8(PQgetvalue(r.get(), i, 1)))});
    return cols;
}

// ---------------------------------------------------------------- PgConnection

bool isServerName(const QString& serverName)
{
    return serverName.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || serverName.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

PgConnection::PgConnection(const ConnectParams& params) : SessionConnection(true), s_(std::make_unique<PgSession>(params, this)) {}
// Defined here, where PgSession is complete, because unique_ptr needs the full type to delete it.
PgConnection::~PgConnection() = default;

sqlite::BlockHost& PgConnection::host() const { return *s_; }
void PgConnection::executeNative(const QString& sql)
{
    logStatement(sql, {});
    s_->executeNative(sql);
}

sqlite::SessionState& PgConnection::session() { return s_->session; }
QString PgConnection::serverRole(const QString& role) const { return s_->serverRole(role); }
void PgConnection::setRolePassword(const QString& role, const QString& secret) { s_->setRolePassword(role, secret); }
QString PgConnection::translatedSql(const QString& sql)
{
    // Translates afresh, past the cache and its counter, and does not run the outcome. DDL can
    // become several statements, which are joined into one text.
    const PgTranslation pt = s_->translation(sql);
    return pt.ddl.isEmpty() ? pt.tr.sql : pt.ddl.join(u";\n"_s);
}
int PgConnection::translationCount() const { return s_->translations; }

}  // namespace db::pg
