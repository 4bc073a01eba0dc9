// erp-host sql "STATEMENT": one statement in the system's Oracle dialect on
// the database; a query prints its rows as a table.

#include "commands/Commands.h"
#include "commands/Common.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace erphost {

namespace {

bool isQuery(const QString& sql)
{
    static const QRegularExpression query(
        QStringLiteral(R"(^(\s|--[^\n]*\n|/\*.*?\*/)*(SELECT|WITH)\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return query.match(sql).hasMatch();
}

}  // namespace

int sqlCommand(const QStringList& args)
{
    // A statement that opens with a comment ("-- ...") is no option.
    QStringList options;
    QStringList statements;
    for (const QString& a : args) {
        if (a.startsWith(QLatin1Char('-')) && a.contains(QRegularExpression(QStringLiteral("\\s"))))
            statements << a;
        else
            options << a;
    }
    QCommandLineParser parser;
    const QCommandLineOption db(QStringLiteral("db"), QString(), QStringLiteral("ARQUIVO"), kDefaultDb);
    parser.addOption(db);
    if (!parseArguments(parser, options + (statements.isEmpty() ? QStringList() : QStringList{QStringLiteral("--")} + statements)))
        return usage();
    if (parser.positionalArguments().size() != 1) return usage();
    const QString sql = parser.positionalArguments().constFirst();
    if (sql.trimmed().isEmpty()) return usage();

    auto conn = openOrCreate(parser.value(db));
    db::BindList none;
    if (isQuery(sql)) {
        auto cursor = conn->openCursor(sql, none);
        out(formatTable(*cursor));
    } else {
        const int64_t n = conn->execute(sql, none);
        out(QStringLiteral("%1 %2\n").arg(n).arg(n == 1 ? "linha afetada" : "linhas afetadas"));
    }
    return 0;
}

}  // namespace erphost
