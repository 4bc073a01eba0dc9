// erp-host: the stand-in for the ERP's main program.
//
//   erp-host sql [--db FILE] "STATEMENT"   one statement on the database
//   erp-host demo --db FILE --out DIR      demo database and a headless tour

#include "hostdb/HostDb.h"
#include "rtl/DateTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>

namespace {

const QString kDefaultDb = QStringLiteral("out/demo.db");

void out(const QString& text) { std::fputs(text.toUtf8().constData(), stdout); }
void err(const QString& text) { std::fputs(text.toUtf8().constData(), stderr); }

int usage()
{
    err(QStringLiteral("uso: erp-host sql [--db ARQUIVO] \"COMANDO\"\n"
                       "     erp-host demo --db ARQUIVO --out PASTA\n"));
    return 2;
}

QString cellText(const rtl::Variant& v)
{
    switch (v.type()) {
    case rtl::VarType::Empty:
    case rtl::VarType::Null:
        return {};
    case rtl::VarType::Date:
        return rtl::ToQDateTime(v.toDateTime()).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case rtl::VarType::ByteArray:
        return QStringLiteral("(blob, %1 bytes)").arg(v.toBytes().size());
    default: {
        QString s = v.toString();
        s.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        return s;
    }
    }
}

// Rows as an aligned table: column names, a rule, then the rows; numbers to
// the right. `hide` names columns whose values are shown as "***".
QString formatTable(db::Cursor& cursor, const std::function<bool(const std::vector<rtl::Variant>&, int)>& hide = {})
{
    const auto& columns = cursor.columns();
    std::vector<QStringList> rows;
    std::vector<bool> numeric(columns.size(), false);
    std::vector<qsizetype> width(columns.size(), 0);
    for (size_t c = 0; c < columns.size(); ++c)
        width[c] = columns[c].name.size();

    std::vector<rtl::Variant> row;
    while (cursor.next(row)) {
        QStringList cells;
        for (size_t c = 0; c < columns.size(); ++c) {
            const rtl::Variant& v = c < row.size() ? row[c] : rtl::Variant::null();
            QString text = cellText(v);
            if (hide && !text.isEmpty() && hide(row, int(c)))
                text = QStringLiteral("***");
            if (v.isNumeric())
                numeric[c] = true;
            width[c] = std::max(width[c], text.size());
            cells << text;
        }
        rows.push_back(cells);
    }

    auto line = [&](const QStringList& cells) {
        QString s;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                s += QStringLiteral("  ");
            s += numeric[c] ? cells[int(c)].rightJustified(width[c]) : cells[int(c)].leftJustified(width[c]);
        }
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s + QLatin1Char('\n');
    };

    QStringList header;
    QStringList rule;
    for (size_t c = 0; c < columns.size(); ++c) {
        header << columns[c].name;
        rule << QString(width[c], QLatin1Char('-'));
    }
    QString text = line(header) + line(rule);
    for (const auto& cells : rows)
        text += line(cells);
    text += QStringLiteral("(%1 %2)\n").arg(rows.size()).arg(rows.size() == 1 ? "linha" : "linhas");
    return text;
}

bool isQuery(const QString& sql)
{
    static const QRegularExpression query(
        QStringLiteral(R"(^(\s|--[^\n]*\n|/\*.*?\*/)*(SELECT|WITH)\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return query.match(sql).hasMatch();
}

// Opens the database; a new file gets the schema, the demo data and, when the
// role password setting is present, the role's digest.
std::shared_ptr<db::Connection> openOrCreate(const QString& path, const db::ConnectParams& extra = {})
{
    const QFileInfo info(path);
    const bool fresh = !info.exists() || info.size() == 0;
    if (fresh && !info.absoluteDir().exists())
        QDir().mkpath(info.absolutePath());
    auto conn = hostdb::openDatabase(path, extra);
    if (fresh) {
        hostdb::loadDemoData(*conn);
        const QString secret = qEnvironmentVariable("ERP_ROLE_PASSWORD");
        if (!secret.isEmpty())
            hostdb::setRoleSecret(*conn, secret);
    }
    // The host's own session speaks Brazilian: numbers, dates, month names.
    db::BindList none;
    conn->execute(QStringLiteral("BEGIN ZORPA.SET_NLS_PARAMETERS; END;"), none);
    return conn;
}

int runSql(const QStringList& args)
{
    QString path = kDefaultDb;
    QString sql;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            path = args[++i];
        else if (sql.isEmpty())
            sql = args[i];
        else
            return usage();
    }
    if (sql.trimmed().isEmpty())
        return usage();

    auto conn = openOrCreate(path);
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

// The headless tour: what the system's own routines send, and what comes back.
class Tour {
public:
    Tour(db::Connection& conn, QString transcriptPath) : conn_(conn), transcriptPath_(std::move(transcriptPath)) {}

    void say(const QString& text)
    {
        out(text);
        transcript_ += text;
    }

    void query(const QString& title, const QString& sql, const db::BindList& params = {},
               const std::function<bool(const std::vector<rtl::Variant>&, int)>& hide = {})
    {
        say(QStringLiteral("\n== %1\n%2\n").arg(title, sql));
        auto cursor = conn_.openCursor(sql, params);
        say(formatTable(*cursor, hide));
    }

    void execute(const QString& title, const QString& sql, db::BindList params = {})
    {
        say(QStringLiteral("\n== %1\n%2\n").arg(title, sql));
        conn_.execute(sql, params);
        say(QStringLiteral("ok\n"));
    }

    void save() const
    {
        QFile f(transcriptPath_);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(transcript_.toUtf8());
    }

private:
    db::Connection& conn_;
    QString transcriptPath_;
    QString transcript_;
};

int runDemo(const QStringList& args)
{
    QString path;
    QString outDir;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--db"))
            path = args[i + 1];
        else if (args[i] == QLatin1String("--out"))
            outDir = args[i + 1];
        else
            return usage();
    }
    if (path.isEmpty() || outDir.isEmpty() || args.size() % 2 != 0)
        return usage();
    QDir().mkpath(outDir);

    const db::ConnectParams user = {{QStringLiteral("USER NAME"), QStringLiteral("DEMO")}};
    auto conn = openOrCreate(path, user);
    Tour tour(*conn, QDir(outDir).filePath(QStringLiteral("erp-host-demo.txt")));
    tour.say(QStringLiteral("Banco de demonstração: %1\n").arg(QFileInfo(path).absoluteFilePath()));

    tour.execute(QStringLiteral("Sessão: parâmetros NLS"), QStringLiteral("BEGIN ZORPA.SET_NLS_PARAMETERS; END;"));
    tour.execute(QStringLiteral("Sessão: empresa 1"), QStringLiteral("BEGIN ZORPA.PKG_ZORPA.SET_EMPRESA(:empresa); END;"),
                 {db::BindValue{QStringLiteral("empresa"), 1.0}});
    tour.query(QStringLiteral("Usuário e empresa da sessão"),
               QStringLiteral("select user \"USER\", ZORPA.PKG_ZORPA.Get_Empresa EMPRESA from dual"));
    tour.query(QStringLiteral("Nome da empresa"),
               QStringLiteral("select RAZAO_SOCIAL NOME from ZORPA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"),
               {db::BindValue{QStringLiteral("empresa"), 1.0}});
    tour.query(QStringLiteral("Matriz da filial 2"),
               QStringLiteral(" select codigo_empresa from ( \n"
                              "                   select codigo_empresa \n"
                              "                     from zorpa_fis.filial \n"
                              "                    where codigo_empresa_filial = :codigo_empresa \n"
                              "      union all \n"
                              "                   select codigo_empresa \n"
                              "                     from zorpa_fis.empresa \n"
                              "                    where codigo_empresa = :codigo_empresa \n"
                              " ) where rownum = 1 "),
               {db::BindValue{QStringLiteral("codigo_empresa"), 2.0}});
    tour.query(QStringLiteral("Entidade 102 ativa?"),
               QStringLiteral(" select ativa \n   from zorpa_ven.entidade \n  where id_entidade = :id_entidade "),
               {db::BindValue{QStringLiteral("id_entidade"), 102.0}});
    tour.query(QStringLiteral("Permissões do usuário"),
               QStringLiteral("SELECT NVL(zorpa.pkg_zorpa.get_NO_INSERT,0) NO_INSERT, "
                              "NVL(zorpa.pkg_zorpa.get_NO_UPDATE,0) NO_UPDATE, "
                              "NVL(zorpa.pkg_zorpa.get_NO_DELETE,0) NO_DELETE from DUAL"));
    tour.query(QStringLiteral("Tradução de erro"),
               QStringLiteral("select zorpa.pkg_erro.mensagem_erro(:1) mensagem from dual"),
               {db::BindValue{QStringLiteral("1"), QStringLiteral("ORA-20001: Moeda não localizada")}});

    // The hand-over as the host writes it before DBSync; the password is
    // never shown.
    hostdb::writeSessionHandOver(*conn, {{QStringLiteral("SERVER NAME"), QFileInfo(path).absoluteFilePath()},
                                         {QStringLiteral("USER NAME"), QStringLiteral("DEMO")},
                                         {QStringLiteral("PASSWORD"), QString()},
                                         {QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1")},
                                         {QStringLiteral("LANGUAGE"), QStringLiteral("1")}});
    tour.query(QStringLiteral("Parâmetros deixados para DBSync"),
               QStringLiteral("select * from ZORPA.ZORPA_SESSION where name like '*BDE*%' order by n_value"), {},
               [](const std::vector<rtl::Variant>& row, int column) {
                   return column == 1 && row[0].toString().contains(QLatin1String("PASSWORD"));
               });

    tour.query(QStringLiteral("Próximo número de notificação"),
               QStringLiteral("SELECT ZORPA.SQ_NOTIFICACAO.NEXTVAL SEQUENCIAL FROM DUAL"));
    tour.query(QStringLiteral("Relógio do servidor"), QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));

    // The password goes into the statement text, so only a plain word is sent.
    const QString secret = qEnvironmentVariable("ERP_ROLE_PASSWORD");
    static const QRegularExpression plainWord(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plainWord.match(secret).hasMatch()) {
        tour.say(QStringLiteral("\n== Role ZORPA_USER\nERP_ROLE_PASSWORD ausente ou inválida: verificação da role não demonstrada.\n"));
    } else {
        db::BindList none;
        conn->execute(QStringLiteral("SET ROLE ZORPA_USER IDENTIFIED BY ") + secret, none);
        tour.say(QStringLiteral("\n== Role ZORPA_USER\nSET ROLE ZORPA_USER IDENTIFIED BY ***\nok\n"));
    }

    tour.say(QStringLiteral("\nDemonstração concluída.\n"));
    tour.save();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    try {
        if (command == QLatin1String("sql"))
            return runSql(args);
        if (command == QLatin1String("demo"))
            return runDemo(args);
        return usage();
    } catch (const rtl::Exception& e) {
        err(e.message() + QLatin1Char('\n'));
    } catch (const std::exception& e) {
        err(QString::fromUtf8(e.what()) + QLatin1Char('\n'));
    }
    return 1;
}
