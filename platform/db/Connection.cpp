/*
 * Opens a session with the driver its parameters name and supplies what drivers share: default row
 * fetching for cursors, statement logging and the set of known schemas. A logged statement goes
 * through writeLog, where redactSecrets masks passwords in the text and secret parameters are
 * masked in a copy, before the observers receive it. Schema names sit in one process-wide set
 * behind a mutex, filled by registerSchemas and read by isRegisteredSchema.
 */
#include "db/Connection.h"

#include "db/RecordStore.h"
#include "db/pg/PgConnection.h"
#include "db/sqlite/SqliteConnection.h"

#include <QSet>
#include <mutex>

using namespace Qt::StringLiterals;


namespace db {

bool Cursor::nextInto(rtl::Variant* row)
{
    std::vector<rtl::Variant> values;
    if (!next(values)) return false;
    const size_t n = columns().size();
    // A row shorter than the column list is filled up with Null, so the caller's whole range is
    // written.
    for (size_t i = 0; i < n; ++i) row[i] = i < values.size() ? std::move(values[i]) : rtl::Variant::null();
    return true;
}

bool Cursor::nextRecord(RecordWriter& out)
{
    if (!next(row_)) return false;
    const size_t n = columns().size();
    for (size_t i = 0; i < n; ++i) {
        if (i < row_.size()) out.value(row_[i]);
        else out.null();
    }
    return true;
}

int Connection::addStatementLog(StatementLog log)
{
    // Tokens count up and are not handed out again, so a stale token cannot remove a later
    // observer.
    const int token = nextToken_++;
    logs_.insert(token, std::move(log));
    return token;
}

void Connection::removeStatementLog(int token)
{
    logs_.remove(token);
}

void Connection::writeLog(const QString& sql, const BindList& params) const
{
    StatementLogEntry entry{redactSecrets(sql), params};
    // Masks the entry's own copy of the parameters; the caller's values, which the statement runs
    // with, stay as they are.
    for (BindValue& p : entry.params)
        if (p.secret) p.value = u"***"_s;
    // A copy: an observer may remove itself while being called.
    const auto logs = logs_;
    for (const StatementLog& log : logs)
        if (log) log(entry);
}

namespace {

// Skips blanks, line breaks and comments from `i`.
qsizetype skipBlanks(const QString& s, qsizetype i)
{
    const qsizetype n = s.size();
    for (;;) {
        while (i < n && s[i].isSpace()) ++i;
        if (i + 1 < n && s[i] == u'/' && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            // A comment without an end swallows the rest of the text, so the result is n.
            i = end < 0 ? n : end + 2;
        } else if (i + 1 < n && s[i] == u'-' && s[i + 1] == u'-') {
            const qsizetype end = s.indexOf(u'\n', i + 2);
            i = end < 0 ? n : end + 1;
        } else {
            return i;
        }
    }
}

// Matches a whole word without regard to case: IDENTIFIED_X or XIDENTIFIED does not count. At or
// past the end of the text the comparison fails.
bool wordAt(const QString& s, qsizetype i, QLatin1String word)
{
    auto wordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; };
    if (i > 0 && wordChar(s[i - 1])) return false;
    if (QStringView(s).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
    const qsizetype after = i + word.size();
    return after >= s.size() || !wordChar(s[after]);
}

// End of the password that starts at `i`: a quoted text (a doubled quote
// stands for one, so it never ends the password) or a word.
qsizetype passwordEnd(const QString& s, qsizetype i)
{
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'"' || s[i] == u'\'')) {
        const QChar q = s[i];
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == q) {
                // In "a""b" the quote at 2 is doubled, so the scan jumps to 4 and ends at 6, after
                // the quote at 5.
                if (j + 1 < n && s[j + 1] == q) { j += 2; continue; }
                return j + 1;
            }
            ++j;
        }
        return n;   // unterminated: everything after is the secret
    }
    qsizetype j = i;
    // A single '-' or '/' belongs to the password; a pair that opens a comment ends it.
    while (j < n && !s[j].isSpace() && s[j] != u';' && s[j] != u',' && !(j + 1 < n && ((s[j] == u'/' && s[j + 1] == u'*') || (s[j] == u'-' && s[j + 1] == u'-'))))
        ++j;
    return j;
}

}  // namespace

QString redactSecrets(const QString& sql)
{
    // IDENTIFIED BY <password>, with any blanks, line breaks or comments
    // between the words; the password may be a word or a quoted text.
    static const QLatin1String identified("IDENTIFIED"), by("BY");
    if (!sql.contains(identified, Qt::CaseInsensitive)) return sql;
    QString out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (!wordAt(sql, i, identified)) continue;
        const qsizetype b = skipBlanks(sql, i + identified.size());
        if (!wordAt(sql, b, by)) continue;
        const qsizetype p = skipBlanks(sql, b + by.size());
        const qsizetype end = passwordEnd(sql, p);
        // Copies up to the password, blanks and comments included. For "SET ROLE x IDENTIFIED BY
        // abc;" p is 25 and end is 28: [0, 25) is copied, *** added, and copying resumes at the
        // ';'.
        out += QStringView(sql).mid(from, p - from);
        out += QLatin1String("***");
        from = end;
        // The loop's ++i then lands on end, so the password itself is not searched for keywords.
        i = end - 1;
    }
    out += QStringView(sql).mid(from);
    return out;
}

namespace {

struct SchemaRegistry {
    std::mutex lock;
    QSet<QString> names;
};

SchemaRegistry& schemaRegistry()
{
    // Built on first use, so registration also works during static initialisation.
    static SchemaRegistry r;
    return r;
}

}  // namespace

void registerSchemas(const QStringList& names)
{
    SchemaRegistry& r = schemaRegistry();
    const std::lock_guard<std::mutex> guard(r.lock);
    for (const QString& n : names) r.names.insert(n.trimmed().toUpper());
}

bool isRegisteredSchema(const QString& upperName)
{
    SchemaRegistry& r = schemaRegistry();
    const std::lock_guard<std::mutex> guard(r.lock);
    // Compared as given: the caller must pass the name trimmed and in upper case, the form
    // registerSchemas stores.
    return r.names.contains(upperName);
}

std::shared_ptr<Connection> openConnection(const ConnectParams& params)
{
    QString driver = params.value(u"DRIVER"_s).trimmed().toUpper();
    // A driver that is named wins; the server name is looked at just when DRIVER is empty or
    // blank.
    if (driver.isEmpty()) driver = pg::isServerName(params.value(u"SERVER NAME"_s)) ? u"POSTGRESQL"_s : u"SQLITE"_s;
    if (driver == QLatin1String("POSTGRESQL") || driver == QLatin1String("POSTGRES"))
        return std::make_shared<pg::PgConnection>(params);
    if (driver == QLatin1String("SQLITE"))
        return std::make_shared<sqlite::SqliteConnection>(params);
    throw EDatabaseError(u"Driver de banco de dados desconhecido: %1"_s.arg(driver));
}

}  // namespace db
