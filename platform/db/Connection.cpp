#include "db/Connection.h"

#include "db/sqlite/SqliteConnection.h"

#include <QRegularExpression>

namespace db {

bool Cursor::nextInto(rtl::Variant* row)
{
    std::vector<rtl::Variant> values;
    if (!next(values)) return false;
    const size_t n = columns().size();
    for (size_t i = 0; i < n; ++i) row[i] = i < values.size() ? std::move(values[i]) : rtl::Variant::null();
    return true;
}

int Connection::addStatementLog(StatementLog log)
{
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
    for (BindValue& p : entry.params)
        if (p.secret) p.value = QStringLiteral("***");
    // A copy: an observer may remove itself while being called.
    const auto logs = logs_;
    for (const StatementLog& log : logs)
        if (log) log(entry);
}

QString redactSecrets(const QString& sql)
{
    // IDENTIFIED BY <password>: the password may be a word or a quoted name.
    static const QRegularExpression re(QStringLiteral(R"((\bIDENTIFIED\s+BY\s+)("[^"]*"?|'[^']*'?|[^\s;]+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(re, QStringLiteral("\\1***"));
    return out;
}

std::shared_ptr<Connection> openConnection(const ConnectParams& params)
{
    const QString driver = params.value(QStringLiteral("DRIVER"), QStringLiteral("SQLITE")).trimmed().toUpper();
    if (driver.isEmpty() || driver == QLatin1String("SQLITE"))
        return std::make_shared<sqlite::SqliteConnection>(params);
    throw EDatabaseError(QStringLiteral("Driver de banco de dados desconhecido: %1").arg(driver));
}

}  // namespace db
