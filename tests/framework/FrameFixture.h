#pragma once
// A library as the host sees it, inside the test binary: the framework
// loaded with its main block (error window, data module), the test seams on
// its application object, and the host's session on a fresh database built
// from the host schema with the demo data. Every statement the host's
// session receives is logged.

#include "db/Connection.h"
#include "db/sqlite/SqliteConnection.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Erro.h"
#include "hostdb/HostDb.h"
#include "vcl/Testing.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The role password the test databases know.
inline const char* const kSenhaRole = "TESTE7ROLE9SENHA";

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("ERP_ROLE_PASSWORD", kSenhaRole);
        arquivo = dir.filePath(u"host.db"_s);
        host = hostdb::createDatabase(arquivo, {{u"USER NAME"_s, u"TESTE"_s}});
        hostdb::loadDemoData(*host);
        hostdb::setRoleSecret(*host, QString::fromLatin1(kSenhaRole));
        executa(u"BEGIN ZORPA.SET_NLS_PARAMETERS; END;"_s);
        executa(u"BEGIN ZORPA.PKG_ZORPA.SET_EMPRESA(:empresa); END;"_s,
                {db::BindValue{u"empresa"_s, 1.0}});
        token = host->addStatementLog([this](const db::StatementLogEntry& e) {
            enviados << e.sql;
            binds.push_back(e.params);
        });

        fw::CarregaBiblioteca(u"teste"_s);
        fw::ExecutaBlocoPrincipal([] {
            fw::dxInicializaCarregador();
            fw::CriaSingleton(fw::F_Erro);
            fw::CriaSingleton(fw::DataModule_Library);
            fw::Formato().shortDateFormat = u"dd/mm/yyyy"_s;
        });
        ASSERT_NE(fw::Aplicacao(), nullptr);
        seams = vcl::testing::installTestSeams(*fw::Aplicacao());
    }

    void TearDown() override
    {
        // A window driver that stopped on an error left the rest of its test unrun.
        EXPECT_TRUE(seams.modal->driverErrors().isEmpty()) << seams.modal->driverErrors().join(u"\n"_s).toStdString();
        fw::DescarregaBiblioteca();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (host) host->removeStatementLog(token);
    }

    // DBSync after the host wrote its usual hand-over (the database file, its
    // user, no password, company 1, language 1) or the given parameters.
    void sincroniza(const QMap<QString, QString>& parametros = {})
    {
        hostdb::writeSessionHandOver(*host, parametros.isEmpty() ? handOverPadrao() : parametros);
        fw::DBSync(host.get());
        enviados.clear();
        binds.clear();
    }

    QMap<QString, QString> handOverPadrao() const
    {
        return {{u"SERVER NAME"_s, arquivo},
                {u"USER NAME"_s, u"TESTE"_s},
                {u"PASSWORD"_s, QString()},
                {u"DEFAULT COMPANY"_s, u"1"_s},
                {u"LANGUAGE"_s, u"1"_s}};
    }

    void executa(const QString& sql, db::BindList params = {}) { host->execute(sql, params); }

    rtl::Variant valor(const QString& sql, const db::BindList& params = {})
    {
        auto c = host->openCursor(sql, params);
        std::vector<rtl::Variant> row;
        return c->next(row) && !row.empty() ? row.front() : rtl::Variant::null();
    }

    db::sqlite::SessionState& sessaoHost()
    {
        return dynamic_cast<db::sqlite::SqliteConnection&>(*host).session();
    }

    // The lines of every statement sent, each statement as its lines.
    static QStringList linhas(const QString& sql)
    {
        QStringList l = sql.split(u"\r\n"_s);
        if (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
        return l;
    }
    QStringList enviadosComoTexto() const
    {
        QStringList t;
        for (const QString& s : enviados) t << linhas(s).join(QLatin1Char('\n'));
        return t;
    }

    QTemporaryDir dir;
    QString arquivo;
    std::shared_ptr<db::Connection> host;
    int token = 0;
    QStringList enviados;
    std::vector<db::BindList> binds;
    vcl::testing::Seams seams;
};
