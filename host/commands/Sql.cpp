// erp-host sql "STATEMENT": one statement in the system's Oracle dialect on
// the database; a query prints its rows as a table.

#include "commands/Commands.h"
#include "commands/Common.h"

#include <QCommandLineParser>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace erphost {

namespace {

bool isQuery(const QString& sql)
{
    static const QRegularExpression query(
        uR"(^(\s|--[^\n]*\n|/\*.*?\*/)*(SELECT|WITH)\b)"_s,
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
        if (a.startsWith(QLatin1Char('-')) && a.contains(QRegularExpression(u"\\s"_s)))
            statements << a;
        else
            options << a;
    }
    QCommandLineParser parser;
    const QCommandLineOption db(u"db"_s, QString(), u"ARQUIVO"_s, kDefaultDb);
    parser.addOption(db);
    if (!parseArguments(parser, options + (statements.isEmpty() ? QStringList() : QStringList{u"--"_s} + statements)))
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
        out(u"%1 %2\n"_s.arg(n).arg(n == 1 ? "linha afetada" : "linhas afetadas"));
    }
    return 0;
}

}  // namespace erphost
