// The host's database: schema, stored code, role check, hand-over rows.

#include "db/sqlite/Catalog.h"
#include "hostdb/HostDb.h"
#include "tests/support/BaseHost.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

// GoogleTest finds PrintTo through argument-dependent lookup, so it has to stand in QString's own
// global namespace and not in the unnamed one below.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Row = std::vector<rtl::Variant>;

// Reads the cursor to its end. The same Row object is refilled by next, and push_back stores a
// copy, so earlier rows are not overwritten.
std::vector<Row> rows(db::Connection& conn, const QString& sql, const db::BindList& params = {})
{
    auto cursor = conn.openCursor(sql, params);
    std::vector<Row> all;
    Row row;
    while (cursor->next(row))
        all.push_back(row);
    return all;
}

using teste::valor;

// The list is taken by value, so a caller can run the same binds twice whatever execute does with
// its argument.
void exec(db::Connection& conn, const QString& sql, db::BindList params = {})
{
    conn.execute(sql, params);
}

// An in-memory SQLite database belongs to its connection. Tests that need two sessions on the same
// data use FileDatabase instead.
std::shared_ptr<db::Connection> demoDatabase(const QString& user = u"DEMO"_s) { return teste::baseHost(u":memory:"_s, user); }

// Two sessions on one file, as the host and a library's second connection.
struct FileDatabase {
    QTemporaryDir dir;
    QString path = QDir(dir.path()).filePath(u"host.db"_s);
    // The connection that creates and fills the file is a temporary and is released at the end of
    // the statement, before a test opens its own. The members above are initialised in order
    // first, as path needs dir.
    FileDatabase() { hostdb::loadDemoData(*hostdb::createDatabase(path)); }
    // Two calls give two sessions on the same data, and the user name decides what the permission
    // functions answer.
    std::shared_ptr<db::Connection> open(const QString& user = u"DEMO"_s) const
    {
        return hostdb::openDatabase(path, {{u"USER NAME"_s, user}});
    }
};

// Compares two sources: the tables named in the schema scripts and the list of keys kept here. A
// change to the key of a listed table has to be made in both.
TEST(HostSchema, EveryDeclaredTableExistsAndRefusesADuplicateKey)
{
    // Key columns of the framework's tables; a table without a key lists none.
    const QMap<QString, QStringList> keys = {
        {"ZORPA.ZORPA_SESSION", {"NAME"}},
        {"ZORPA.CLAUSULA_IN", {}},
        {"ZORPA.CONFIG_ZORPA", {"ID_CONFIG"}},
        {"ZORPA.USUARIO", {"LOGIN"}},
        {"ZORPA.USUARIO_EMPRESA", {"LOGIN", "CODIGO_EMPRESA"}},
        {"ZORPA.SENHA_ROLE", {"ROLE_NAME"}},
        {"ZORPA.NOTIFICACAO", {"ID_NOTIFICACAO"}},
        {"ZORPA.NOTIFICACAO_ANEXO", {"ID_NOTIFICACAO_ANEXO"}},
        {"ZORPA_FIS.EMPRESA", {"CODIGO_EMPRESA"}},
        {"ZORPA_FIS.FILIAL", {"CODIGO_EMPRESA", "CODIGO_EMPRESA_FILIAL"}},
        {"ZORPA_FIS.INCONSISTENCIA_CONTABILIZACAO", {}},
        {"ZORPA_FIS.INCONSISTENCIA_PENDENTE", {}},
        {"ZORPA_VEN.ENTIDADE", {"ID_ENTIDADE"}},
    };

    QSet<QString> declared;
    // Captures the name after CREATE TABLE, with or without GLOBAL TEMPORARY and IF NOT EXISTS.
    // From "create table if not exists zorpa.usuario (" it takes zorpa.usuario, which is then put
    // in upper case to match the keys above.
    static const QRegularExpression createTable(
        uR"(CREATE\s+(?:GLOBAL\s+TEMPORARY\s+)?TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?([A-Z0-9_.]+))"_s,
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& file : hostdb::schemaFiles()) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        auto it = createTable.globalMatch(QString::fromUtf8(f.readAll()));
        while (it.hasNext())
            declared.insert(it.next().captured(1).toUpper());
    }
    // Checks the listed tables against the scripts' text first, so a table missing from the
    // scripts is told apart from one the engine failed to create.
    for (auto it = keys.keyBegin(); it != keys.keyEnd(); ++it)
        EXPECT_TRUE(declared.contains(*it)) << it->toStdString();

    // No demo data is loaded here, so the first insert below does not meet an existing row with
    // the same key.
    auto conn = hostdb::createDatabase(u":memory:"_s);
    // The condition 1 = 0 returns no rows, yet the table still has to exist for the statement to
    // be accepted.
    for (const QString& table : declared)
        EXPECT_NO_THROW(rows(*conn, u"SELECT * FROM %1 WHERE 1 = 0"_s.arg(table))) << table.toStdString();
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_NO_THROW(rows(*conn, u"SELECT * FROM %1 WHERE 1 = 0"_s.arg(it.key())));
        // Without a key there is no duplicate to refuse, so existence is all that is checked.
        if (it.value().isEmpty())
            continue;
        QStringList marks;
        db::BindList params;
        // Builds one named bind per key column, all with the value 1. For USUARIO_EMPRESA the
        // result is (LOGIN, CODIGO_EMPRESA) VALUES (:LOGIN, :CODIGO_EMPRESA).
        for (const QString& column : it.value()) {
            marks << QLatin1Char(':') + column;
            params.push_back({column, 1});
        }
        const QString insert = u"INSERT INTO %1 (%2) VALUES (%3)"_s
                                   .arg(it.key(), it.value().join(u", "_s), marks.join(u", "_s));
        // Fills in the key columns alone, so a new mandatory column without a default in one of
        // these tables makes this insert throw and ends the test.
        exec(*conn, insert, params);
        try {
            exec(*conn, insert, params);
            ADD_FAILURE() << "a second row with the same key was accepted";
        } catch (const db::EDBEngineError& e) {
            // Code 1 is Oracle's ORA-00001, the unique constraint violation; another error would
            // mean the row was refused for a different reason.
            EXPECT_EQ(e.code(), 1) << e.message().toStdString();
        }
    }
}

// The second sequence also starts at 1 after the first has been used twice, so the two count
// independently.
TEST(HostSchema, SequencesCountFromOne)
{
    auto conn = hostdb::createDatabase(u":memory:"_s);
    for (const char* seq : {"ZORPA.SQ_NOTIFICACAO", "ZORPA.SQ_NOTIFICACAO_ANEXO"}) {
        const QString sql = u"SELECT %1.NEXTVAL SEQUENCIAL FROM DUAL"_s.arg(QLatin1String(seq));
        EXPECT_EQ(valor(*conn, sql).toInt64(), 1) << seq;
        EXPECT_EQ(valor(*conn, sql).toInt64(), 2) << seq;
    }
}

TEST(HostSchema, HeadOfficeOfABranchAndOfItself)
{
    auto conn = demoDatabase();
    // The branch lookup stands first in the union and rownum keeps one row. Company 2 is a branch
    // and a company as well, so it yields 1 and then 2, and the result is 1; with the halves
    // swapped it would be its own head office.
    const QString matriz = u" select codigo_empresa from ( \n"
        "                   select codigo_empresa \n"
        "                     from zorpa_fis.filial \n"
        "                    where codigo_empresa_filial = :codigo_empresa \n"
        "      union all \n"
        "                   select codigo_empresa \n"
        "                     from zorpa_fis.empresa \n"
        "                    where codigo_empresa = :codigo_empresa \n"
        " ) where rownum = 1 "_s;
    // Company 2 is a branch of 1, companies 1 and 3 are their own head office, and 99 is in
    // neither table, which gives null.
    const struct { double company; rtl::Variant head; } cases[] = {
        {2, 1}, {1, 1}, {3, 3}, {99, rtl::Variant::null()},
    };
    for (const auto& c : cases) {
        const rtl::Variant head = valor(*conn, matriz, {{u"codigo_empresa"_s, c.company}});
        // Nullness is compared first, and the number is compared only where one is expected.
        EXPECT_EQ(head.isNull(), c.head.isNull()) << c.company;
        if (!c.head.isNull()) {
            EXPECT_EQ(head.toInt64(), c.head.toInt64()) << c.company;
        }
    }
}

// The current company is session state. Both connections use the same file, so a value kept in
// shared storage would let the second SET_EMPRESA overwrite the first.
TEST(PkgZorpa, EachSessionKeepsItsOwnCompany)
{
    FileDatabase file;
    auto host = file.open();
    auto library = file.open();
    // Before SET_EMPRESA has been called the function answers null, not 0.
    EXPECT_TRUE(valor(*host, u"select ZORPA.PKG_ZORPA.Get_Empresa EMPRESA from dual"_s).isNull());

    const QString set = u"BEGIN ZORPA.PKG_ZORPA.SET_EMPRESA(:empresa); END;"_s;
    exec(*host, set, {{u"empresa"_s, 3.0}});
    exec(*library, set, {{u"empresa"_s, 12.0}});
    EXPECT_EQ(valor(*host, u"select ZORPA.PKG_ZORPA.Get_Empresa EMPRESA from dual"_s).toInt64(), 3);
    EXPECT_EQ(valor(*library, u"select ZORPA.PKG_ZORPA.Get_Empresa EMPRESA from dual"_s).toInt64(), 12);

    // The company is usable in the statement that reads the logo.
    const auto logo = rows(*host, u"SELECT LOGOTIPO FROM ZORPA_FIS.EMPRESA\n"
                                                 " WHERE CODIGO_EMPRESA = ZORPA.PKG_ZORPA.GET_EMPRESA"_s);
    EXPECT_EQ(logo.size(), 1u);
}

// The package functions return null for a user without a row, and the NVL in the query turns that
// into 0, meaning the action is allowed.
TEST(PkgZorpa, PermissionFlagsAnswerForTheSessionUser)
{
    const QString permissions = u"SELECT NVL(zorpa.pkg_zorpa.get_NO_INSERT,0) NO_INSERT, NVL(zorpa.pkg_zorpa.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(zorpa.pkg_zorpa.get_NO_DELETE,0) NO_DELETE from DUAL"_s;
    const struct { const char* user; int noInsert, noUpdate, noDelete; } cases[] = {
        {"DEMO", 0, 0, 0},
        {"CONSULTA", 1, 1, 1},
        {"consulta", 1, 1, 1},   // Oracle users are upper case whatever was typed
        {"MISTO", 1, 0, 1},
        {"FULANO", 0, 0, 0},     // no row: the callers' NVL allows
    };
    FileDatabase file;
    // MISTO has flags that differ from one another, so an answer that gave the same flag for all
    // three actions would be caught. The row is written through a session that ends with this
    // statement, and the sessions opened below still have to see it.
    exec(*file.open(), u"INSERT INTO ZORPA.USUARIO (LOGIN, NO_INSERT, NO_UPDATE, NO_DELETE) "
                                      "VALUES ('MISTO', 1, 0, 1)"_s);
    for (const auto& c : cases) {
        auto conn = file.open(QString::fromLatin1(c.user));
        const auto all = rows(*conn, permissions);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0][0].toInt(), c.noInsert) << c.user;
        EXPECT_EQ(all[0][1].toInt(), c.noUpdate) << c.user;
        EXPECT_EQ(all[0][2].toInt(), c.noDelete) << c.user;
    }
}

// A restriction exists only for a user who has rows in USUARIO_EMPRESA; without any, companies 1,
// 2 and 3 are all visible.
TEST(PermissaoEmpresa, RestrictedUserSeesItsCompaniesOnly)
{
    const QString visible = u"select codigo_empresa from zorpa_fis.empresa where zorpa.permissao_empresa(codigo_empresa) = 1 "
        "order by codigo_empresa"_s;
    const struct { const char* user; std::vector<int> companies; } cases[] = {
        {"CONSULTA", {1}},
        {"DEMO", {1, 2, 3}},     // no rows in USUARIO_EMPRESA: every company
        {"FULANO", {1, 2, 3}},
    };
    FileDatabase file;
    for (const auto& c : cases) {
        auto conn = file.open(QString::fromLatin1(c.user));
        std::vector<int> seen;
        for (const Row& r : rows(*conn, visible))
            seen.push_back(r[0].toInt());
        EXPECT_EQ(seen, c.companies) << c.user;
        // A null company is refused with 0 for all three users, including those with no
        // restriction.
        EXPECT_EQ(valor(*conn, u"select zorpa.permissao_empresa(:e) from dual"_s,
                        {{u"e"_s, rtl::Variant::null()}}).toInt(), 0) << c.user;
    }
}

// An application error loses its ORA-20nnn prefix, any text before it and the ORA-06512 lines
// after it. Known constraint errors get a fixed sentence, with the column taken from the last
// quoted name: "ZORPA"."USUARIO"."LOGIN" gives LOGIN. Anything else, such as ORA-00942 or plain
// text, comes back unchanged.
TEST(PkgErro, TranslatesDatabaseMessages)
{
    const struct { const char* message; const char* shown; } cases[] = {
        {"ORA-20001: Moeda não localizada", "Moeda não localizada"},
        {"ORA-20105: Saldo insuficiente para a baixa\nORA-06512: em \"ZORPA_FIN.PKG_BAIXA\", line 40\nORA-06512: em line 1",
         "Saldo insuficiente para a baixa"},
        {"General SQL error.\nORA-20999: Período contábil fechado\nORA-06512: at line 3", "Período contábil fechado"},
        {"ORA-00001: unique constraint (ZORPA.PK_USUARIO) violated",
         "ATENÇÃO! Registro já cadastrado. Por favor verifique!"},
        {"ORA-01400: cannot insert NULL into (\"ZORPA\".\"USUARIO\".\"LOGIN\")",
         "ATENÇÃO! O campo LOGIN é obrigatório. Por favor verifique!"},
        {"ORA-01407: cannot update (\"ZORPA\".\"USUARIO\".\"NOME\") to NULL",
         "ATENÇÃO! O campo NOME é obrigatório. Por favor verifique!"},
        {"ORA-01400: cannot insert NULL", "ATENÇÃO! Campo obrigatório não informado. Por favor verifique!"},
        {"ORA-02292: integrity constraint (ZORPA_FIN.FK_TITULO_BANCO) violated - child record found",
         "ATENÇÃO! Registro possui dependências e não pode ser excluído. Por favor verifique!"},
        {"ORA-02291: integrity constraint (ZORPA_FIN.FK_TITULO_BANCO) violated - parent key not found",
         "ATENÇÃO! Registro relacionado não localizado. Por favor verifique!"},
        {"ORA-00942: table or view does not exist", "ORA-00942: table or view does not exist"},
        {"Arquivo de retorno inválido", "Arquivo de retorno inválido"},
    };
    auto conn = hostdb::createDatabase(u":memory:"_s);
    // The bind is positional in form, :1, and is passed under the name "1".
    const QString translate = u"select zorpa.pkg_erro.mensagem_erro(:1) mensagem from dual"_s;
    for (const auto& c : cases)
        EXPECT_EQ(valor(*conn, translate, {{u"1"_s, QString::fromUtf8(c.message)}}).toString(),
                  QString::fromUtf8(c.shown))
            << c.message;
}

// Complements the test above: here the messages come from real failures, so the engine's own
// wording has to be close enough to Oracle's for the translation to recognise it.
TEST(PkgErro, TranslatesWhatTheEngineAndStoredCodeRaise)
{
    // Stored code that fails as a package would, with raise_application_error.
    db::sqlite::catalog().addProcedure(u"ZORPA_TESTE.PKG_MOEDA.VALIDA"_s,
                                       [](db::sqlite::CallContext&, std::vector<rtl::Variant>&) {
                                           // The number is given twice, in the text and as the
                                           // code; the translation receives the text alone.
                                           throw db::EDBEngineError(u"ORA-20001: Moeda não localizada"_s, 20001);
                                       });
    auto conn = demoDatabase();
    const QString translate = u"select zorpa.pkg_erro.mensagem_erro(:1) mensagem from dual"_s;
    // The second statement fails because the demo data already has the user DEMO, and the third
    // because LOGIN is left out.
    const struct { const char* statement; const char* shown; } cases[] = {
        {"BEGIN\n  ZORPA_TESTE.PKG_MOEDA.VALIDA;\n  COMMIT;\nEND;", "Moeda não localizada"},
        {"INSERT INTO ZORPA.USUARIO (LOGIN) VALUES ('DEMO')", "ATENÇÃO! Registro já cadastrado. Por favor verifique!"},
        {"INSERT INTO ZORPA.USUARIO (NOME) VALUES ('Sem login')",
         "ATENÇÃO! O campo LOGIN é obrigatório. Por favor verifique!"},
    };
    for (const auto& c : cases) {
        try {
            exec(*conn, QString::fromLatin1(c.statement));
            ADD_FAILURE() << c.statement << " was accepted";
        } catch (const db::EDBEngineError& e) {
            // The translation runs on the connection that has just failed, so a failed statement
            // must leave it usable.
            EXPECT_EQ(valor(*conn, translate, {{u"1"_s, e.message()}}).toString(), QString::fromUtf8(c.shown))
                << e.message().toStdString();
        }
    }
}

// Besides the check itself, this follows the password to the places where it could leak: the
// stored row, the error message and the statement log.
TEST(RoleCheck, OnlyTheStoredSecretEnablesTheRole)
{
    const QString secret = u"K7P3K7N9V4FF4F5D5I2Z2S2G5A9DT"_s;
    // Differs from the secret in its last character alone, so a comparison that stopped early
    // would be noticed.
    const QString wrong = u"K7Q2M9X4T1ZR8P3W6N5B0V2C8L4DB"_s;
    auto conn = hostdb::createDatabase(u":memory:"_s);
    QStringList logged;
    // Collects the statement text and the bind values, since a password could show up in either.
    conn->addStatementLog([&](const db::StatementLogEntry& e) {
        logged << e.sql;
        for (const auto& p : e.params)
            logged << p.value.toString();
    });

    // No secret stored yet: nothing enables the role.
    EXPECT_THROW(exec(*conn, u"SET ROLE ZORPA_USER IDENTIFIED BY "_s + secret), db::EDBEngineError);

    hostdb::setRoleSecret(*conn, secret);
    // Looks through all the columns of the table, not one by name, so a column added later is
    // covered too.
    for (const Row& r : rows(*conn, u"SELECT * FROM ZORPA.SENHA_ROLE"_s))
        for (const auto& v : r)
            EXPECT_FALSE(v.toString().contains(secret)) << "the secret is stored in the clear";

    EXPECT_NO_THROW(exec(*conn, u"SET ROLE ZORPA_USER IDENTIFIED BY "_s + secret));
    try {
        // Runs after the role has been enabled with the right secret; an earlier success must not
        // let a wrong password through.
        exec(*conn, u"SET ROLE ZORPA_USER IDENTIFIED BY "_s + wrong);
        ADD_FAILURE() << "a wrong password enabled the role";
    } catch (const db::EDBEngineError& e) {
        // ORA-01979 is Oracle's answer to a missing or invalid role password, and callers can
        // depend on both the code and the prefix.
        EXPECT_EQ(e.code(), 1979);
        EXPECT_TRUE(e.message().startsWith(u"ORA-01979"_s)) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(wrong));
    }
    // Without this, an empty log would make the loop below pass without checking anything.
    EXPECT_FALSE(logged.isEmpty());
    for (const QString& entry : logged) {
        EXPECT_FALSE(entry.contains(wrong)) << entry.toStdString();
        EXPECT_FALSE(entry.contains(secret)) << entry.toStdString();
    }
}

// Follows the parameters from writeSessionHandOver to the query that reads them back and to their
// deletion, all within one session.
TEST(SessionHandOver, RowsReadBackInOrderAndStayInTheirSession)
{
    FileDatabase file;
    auto host = file.open();
    const QMap<QString, QString> params = {
        {"SERVER NAME", file.path}, {"USER NAME", "DEMO"}, {"PASSWORD", "senha do usuario"},
        {"DEFAULT COMPANY", "12"}, {"LANGUAGE", "2"}, {"SQLPASSTHRU MODE", "SHARED AUTOCOMMIT"},
    };
    QStringList logged;
    // The log is attached just for the two writes and removed by its token afterwards. It gathers
    // the bind values, which is where the password would appear.
    const int token = host->addStatementLog([&](const db::StatementLogEntry& e) {
        for (const db::BindValue& p : e.params) logged << p.value.toString();
    });
    hostdb::writeSessionHandOver(*host, params);
    hostdb::writeSessionHandOver(*host, params);   // written again: still one row per name
    host->removeStatementLog(token);
    // Some binds have to be logged, otherwise the check for the password would prove nothing.
    EXPECT_FALSE(logged.isEmpty());
    EXPECT_FALSE(logged.contains(u"senha do usuario"_s));  // values never reach a log

    // In LIKE the asterisks are ordinary characters and the percent sign is the wildcard, so this
    // selects the names that start with *BDE*. The order comes from n_value.
    const QString handOver = u"select * from ZORPA.ZORPA_SESSION where name like '*BDE*%' order by n_value"_s;
    auto cursor = host->openCursor(handOver, {});
    QStringList names;
    for (const auto& c : cursor->columns())
        names << c.name.toUpper();
    // The query selects *, so the columns are found by name and the test does not depend on their
    // order in the table.
    const int name = int(names.indexOf(u"NAME"_s));
    const int cValue = int(names.indexOf(u"C_VALUE"_s));
    ASSERT_GE(name, 0);
    ASSERT_GE(cValue, 0);
    QStringList lines;
    Row row;
    while (cursor->next(row))
        lines << row[name].toString() + QLatin1Char('=') + row[cValue].toString();
    // The order is not that of the QMap, which sorts by key and would put DEFAULT COMPANY first;
    // the writer has to number the rows itself through n_value. Six lines after two writes show
    // that the second write replaced the first.
    EXPECT_EQ(lines, QStringList({"*BDE*SERVER NAME=" + file.path, "*BDE*USER NAME=DEMO",
                                  "*BDE*PASSWORD=senha do usuario", "*BDE*DEFAULT COMPANY=12", "*BDE*LANGUAGE=2",
                                  "*BDE*SQLPASSTHRU MODE=SHARED AUTOCOMMIT"}));

    // Another session never sees them (they hold the password).
    EXPECT_TRUE(rows(*file.open(), handOver).empty());

    exec(*host, u"delete ZORPA.ZORPA_SESSION where name like '*BDE*%'"_s);
    EXPECT_TRUE(rows(*host, handOver).empty());
}

// Pending entries are moved into view in two stages: they are inserted as pending, and
// grava_inconsistencia then records them in the table that is read here.
TEST(PkgInconsistenciaContabil, RecordsThePendingListAndClearsIt)
{
    FileDatabase file;
    auto conn = file.open();
    for (const char* doc : {"NF 1001", "NF 1002"})
        exec(*conn,
             u"INSERT INTO ZORPA_FIS.INCONSISTENCIA_PENDENTE (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, "
                            "DESCRICAO_ERRO) VALUES (1, SYSDATE, 'K1', 'NFE', :doc, 'Conta contábil não informada')"_s,
             {{u"doc"_s, QString::fromLatin1(doc)}});

    const QString recorded = u"SELECT DOCUMENTO FROM ZORPA_FIS.INCONSISTENCIA_CONTABILIZACAO ORDER BY DOCUMENTO"_s;
    exec(*conn, u"BEGIN  ZORPA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"_s);
    const auto found = rows(*conn, recorded);
    // Has to stop the test if the count is wrong, because the next line reads the second row.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1][0].toString(), u"NF 1002"_s);
    EXPECT_TRUE(rows(*file.open(), recorded).empty()) << "another session's error window would list them";

    // A fresh pending entry is needed so that there is something to clear. The DELETE in the block
    // empties the recorded table alone, so an empty pending table at the end is the work of
    // zera_inconsistencia.
    exec(*conn, u"INSERT INTO ZORPA_FIS.INCONSISTENCIA_PENDENTE (DOCUMENTO) VALUES ('NF 1003')"_s);
    exec(*conn, u"BEGIN  ZORPA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                               "DELETE ZORPA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"_s);
    EXPECT_TRUE(rows(*conn, recorded).empty());
    EXPECT_TRUE(rows(*conn, u"SELECT * FROM ZORPA_FIS.INCONSISTENCIA_PENDENTE"_s).empty());
}

TEST(HostScripts, SplitIntoStatements)
{
    // A semicolon ends a statement unless it stands in a literal, a comment or a BEGIN block. A
    // doubled quote does not close the literal, and -- inside one starts no comment. A plain
    // statement loses its semicolon, while a block keeps the one after END and is closed by the
    // line with the slash. A script of comments alone gives no statements.
    const struct { const char* script; QStringList statements; } cases[] = {
        {"INSERT INTO T VALUES ('a;b');\n-- note; here\nDELETE T;", {"INSERT INTO T VALUES ('a;b')", "-- note; here\nDELETE T"}},
        {"/* one; two */ SELECT 1 FROM DUAL;\n\n", {"/* one; two */ SELECT 1 FROM DUAL"}},
        {"INSERT INTO T VALUES ('it''s; ok');", {"INSERT INTO T VALUES ('it''s; ok')"}},
        {"INSERT INTO T VALUES ('line one;\n-- line two');\nDELETE T;",
         {"INSERT INTO T VALUES ('line one;\n-- line two')", "DELETE T"}},
        {"BEGIN\n  X.P(1);\n  COMMIT;\nEND;\n/\nDELETE T;", {"BEGIN\n  X.P(1);\n  COMMIT;\nEND;", "DELETE T"}},
        {"-- only a comment\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hostdb::splitScript(QString::fromUtf8(c.script)), c.statements) << c.script;
}

}  // namespace
