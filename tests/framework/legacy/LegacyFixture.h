#pragma once
// cashpatch as the host sees it, inside the test binary: the library loaded
// with its real main block (lookup dialogs, error window, data module), the
// test seams on its application object, and the host's session on a fresh
// database built from the host schema with the demo data, bound by DBSync.
// A fixture table ZORPA.CP_CONTA serves the list and editor windows. Every
// statement the host's session receives is logged.

#include "db/Connection.h"
#include "frame/cashpatch/Biblioteca_Cashpatch.h"
#include "framework/U_Biblioteca.h"
#include "hostdb/HostDb.h"
#include "vcl/Testing.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{' << l.join(u", "_s).toStdString() << '}';
}

class LegacyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        arquivo = dir.filePath(u"host.db"_s);
        host = hostdb::createDatabase(arquivo, {{u"USER NAME"_s, u"TESTE"_s}});
        hostdb::loadDemoData(*host);
        executa(u"BEGIN ZORPA.SET_NLS_PARAMETERS; END;"_s);
        executa(u"BEGIN ZORPA.PKG_ZORPA.SET_EMPRESA(:empresa); END;"_s,
                {db::BindValue{u"empresa"_s, 1.0}});
        executa(u"CREATE TABLE ZORPA.CP_CONTA (ID NUMBER(10) NOT NULL, NOME VARCHAR2(60), VALOR NUMBER(15,2), "
            "DATA DATE, CONSTRAINT PK_CP_CONTA PRIMARY KEY (ID))"_s);
        executa(u"CREATE TABLE ZORPA.CP_CONTA_LOG (ID NUMBER(10), EXCLUIU NUMBER(1))"_s);
        const char* const linhas[] = {
            "INSERT INTO ZORPA.CP_CONTA VALUES (1, 'ALFA', 10.5, TO_DATE('05/03/2024','DD/MM/YYYY'))",
            "INSERT INTO ZORPA.CP_CONTA VALUES (2, 'BETA', 20, TO_DATE('10/04/2024','DD/MM/YYYY'))",
            "INSERT INTO ZORPA.CP_CONTA VALUES (3, 'GAMA', 30, TO_DATE('15/05/2024','DD/MM/YYYY'))",
        };
        for (const char* l : linhas) executa(QString::fromLatin1(l));

        fw::CarregaBiblioteca(u"cashpatch"_s);
        fw::ExecutaBlocoPrincipal(cashpatch::InicializaBiblioteca);
        ASSERT_NE(fw::Aplicacao(), nullptr);
        seams = vcl::testing::installTestSeams(*fw::Aplicacao());
        token = host->addStatementLog([this](const db::StatementLogEntry& e) { enviados << e.sql; });
        if (sincronizar) sincroniza();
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

    void sincroniza()
    {
        hostdb::writeSessionHandOver(*host, {{u"SERVER NAME"_s, arquivo},
                                             {u"USER NAME"_s, u"TESTE"_s},
                                             {u"LANGUAGE"_s, u"1"_s}});
        fw::DBSync(host.get());
        enviados.clear();
    }

    // The session user's missing rights.
    void direitos(int noInsert, int noUpdate, int noDelete)
    {
        executa(u"DELETE ZORPA.USUARIO WHERE LOGIN = 'TESTE'"_s);
        db::BindList b{{u"i"_s, noInsert}, {u"u"_s, noUpdate}, {u"d"_s, noDelete}};
        host->execute(u"INSERT INTO ZORPA.USUARIO (LOGIN, NOME, NO_INSERT, NO_UPDATE, NO_DELETE) "
                                     "VALUES ('TESTE', 'Teste', :i, :u, :d)"_s,
                      b);
    }

    void executa(const QString& sql, db::BindList params = {}) { host->execute(sql, params); }

    rtl::Variant valor(const QString& sql)
    {
        auto c = host->openCursor(sql, {});
        std::vector<rtl::Variant> row;
        return c->next(row) && !row.empty() ? row.front() : rtl::Variant::null();
    }

    // Position of the first statement sent that begins with `inicio`, -1 when none.
    int posicaoEnviado(const QString& inicio) const
    {
        for (int i = 0; i < enviados.size(); ++i)
            if (enviados[i].startsWith(inicio, Qt::CaseInsensitive)) return i;
        return -1;
    }

    // Statements sent whose text holds `trecho` (case-insensitive).
    int enviadosCom(const QString& trecho) const
    {
        int n = 0;
        for (const QString& s : enviados)
            if (s.contains(trecho, Qt::CaseInsensitive)) ++n;
        return n;
    }

    // The message texts shown so far.
    QStringList mensagens() const { return seams.dialogs->texts(); }

    bool sincronizar = true;
    QTemporaryDir dir;
    QString arquivo;
    std::shared_ptr<db::Connection> host;
    int token = 0;
    QStringList enviados;
    vcl::testing::Seams seams;
};
