/*
 * Writes one cached record to the database with the statement chosen for its kind of change.
 * apply() hands the text to execRecordStatement(), which skips blank statements, binds each
 * parameter from the new or the old values by its name, runs the statement and checks the row
 * count.
 */
#include "db/UpdateSQL.h"

#include "db/Database.h"
#include "db/Param.h"
#include "db/RecordStatement.h"
#include "rtl/Messages.h"

using namespace Qt::StringLiterals;

namespace db {

SqlLines& UpdateSQL::SQL(UpdateKind kind)
{
    switch (kind) {
    case UpdateKind::Insert: return insert_;
    case UpdateKind::Delete: return delete_;
    default: return modify_;
    }
}

const SqlLines& UpdateSQL::SQL(UpdateKind kind) const
{
    return const_cast<UpdateSQL*>(this)->SQL(kind);
}

void UpdateSQL::apply(Database& database, UpdateKind kind, const DataSet& dataSet,
                      const RecordValues& newValues, const RecordValues& oldValues) const
{
    detail::execRecordStatement(database, SQL(kind).Text(), dataSet, newValues, oldValues);
}

namespace {

// Where a statement's text starts after blanks, comments and the characters
// of `skip`: the text's end when nothing follows or a comment never ends.
int textStart(const QString& sql, QStringView skip)
{
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace() || skip.contains(c)) {
            ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int end = sql.indexOf(u"*/"_s, i + 2);
            // An unclosed comment swallows the rest, so the statement counts as blank.
            if (end < 0) return n;
            i = end + 2;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const int end = sql.indexOf(u'\n', i);
            if (end < 0) return n;
            i = end + 1;
        } else {
            return i;
        }
    }
    return n;
}

}  // namespace

bool isBlankStatement(const QString& sql)
{
    return textStart(sql, u";") >= sql.size();
}

namespace detail {

namespace {

// The first word of a statement after blanks and comments, in upper case.
QString firstWord(const QString& sql)
{
    const int n = sql.size();
    // Opening parentheses are skipped too, so a bracketed statement still yields its verb.
    const int i = textStart(sql, u"(");
    int j = i;
    while (j < n && sql[j].isLetter()) ++j;
    return sql.mid(i, j - i).toUpper();
}

}  // namespace

void execRecordStatement(Database& database, const QString& statement, const DataSet& dataSet,
                         const RecordValues& newValues, const RecordValues& oldValues)
{
    if (isBlankStatement(statement)) return;
    const QString text = unescapeColons(statement);
    BindList binds;
    // Names come from the statement as written, not from the text unescapeColons() returned.
    for (const QString& name : parseParamNames(statement)) {
        bool old = name.startsWith(u"OLD_"_s, Qt::CaseInsensitive);
        Field* f = dataSet.FindField(old ? name.mid(4) : name);
        // OLD_PRICE first means the old value of PRICE. If there is no such field, a field really
        // called OLD_PRICE is tried and takes its new value.
        if (!f && old) {
            f = dataSet.FindField(name);
            old = false;
        }
        BindValue b;
        b.name = name;
        b.value = rtl::Variant::null();
        if (f) {
            const RecordValues& src = old ? oldValues : newValues;
            // A field beyond the end of the record's values keeps the null set above, as does a
            // name that matches no field.
            if (size_t(f->Index()) < src.size()) b.value = src[size_t(f->Index())];
            if (b.value.isEmpty()) b.value = rtl::Variant::null();
            b.type = f->DataType();
        }
        binds.push_back(std::move(b));
    }
    const int64_t rows = database.ensureConnected().execute(text, binds);
    // A record someone else changed or removed meanwhile must not pass as written.
    const QString verb = firstWord(statement);
    // An INSERT or a block that reports 0 rows passes; for these two verbs 0 means the record was
    // not found as expected.
    if (rows == 0 && (verb == u"UPDATE"_s || verb == u"DELETE"_s))
        throw EDatabaseError(rtl::msg::RecordChangedMeanwhile());
}

}  // namespace detail

}  // namespace db
