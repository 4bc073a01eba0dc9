#pragma once
// The demo database in a file with the built tradepatch loaded on it as the
// host loads it: the session handed over, DBSync called, LibExit and unload
// at the end.

#include "HostLibrary.h"
#include "db/Connection.h"
#include "tests/support/BaseHost.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class TradepatchNaBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        arquivoBanco = dir.filePath(QStringLiteral("host.db"));
        conn = teste::baseHost(arquivoBanco);
        db::BindList nenhum;
        conn->execute(QStringLiteral("BEGIN ZORPA.SET_NLS_PARAMETERS; END;"), nenhum);
        lib.load(QStringLiteral(TRADEPATCH_LIB));
        teste::entregaSessao(*conn, arquivoBanco);
        lib.call(QStringLiteral("DBSync"), conn.get());
        if (conn->inTransaction()) conn->commit();
    }
    void TearDown() override
    {
        lib.call(QStringLiteral("LibExit"), conn.get());
        lib.unload();
    }

    QTemporaryDir dir;
    QString arquivoBanco;
    std::shared_ptr<db::Connection> conn;
    erphost::HostLibrary lib;
};
