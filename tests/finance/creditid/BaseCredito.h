#pragma once
// The host's database with its demo data, a session of the user DEMO with
// the server clock on 10/06/2025, and short readers for the assertions.

#include "finance/creditid/RotinasCredito.h"
#include "hostdb/HostDb.h"
#include "rtl/DateTime.h"
#include "tests/support/BaseHost.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace teste {

using namespace Qt::StringLiterals;

inline double dia(int d, int m, int a) { return rtl::EncodeDate(a, m, d); }

inline void relogio(db::Connection& c, int d = 10, int m = 6) { fixaRelogio(c, QDateTime(QDate(2025, m, d), QTime(9, 30))); }

inline rtl::Variant le(db::Connection& c, const QString& sql, db::BindList p = {}) { return valor(c, sql, p); }

inline int64_t conta(db::Connection& c, const QString& sql, db::BindList p = {}) { return le(c, sql, p).toInt64(); }

inline void executa(db::Connection& c, const QString& sql, db::BindList p = {}) { c.execute(sql, p); }

// A quick settlement of `titulo` against `credito` on 10/06/2025.
inline creditid::PedidoBaixaTitulo pedidoTitulo(int64_t credito, int64_t titulo)
{
    creditid::PedidoBaixaTitulo p;
    p.idCredito = credito;
    p.titulo = titulo;
    p.dataIdentificacao = dia(10, 6, 2025);
    return p;
}

// The demo database in a file, for what needs a second session (or SQLite
// itself) beside the session `a`.
struct BaseEmArquivo {
    QTemporaryDir dir;
    QString arquivo = dir.filePath(u"base.db"_s);
    std::shared_ptr<db::Connection> a;

    BaseEmArquivo()
    {
        a = baseHost(arquivo);
        relogio(*a);
    }
    // Another session on the file, which waits little for a lock.
    std::shared_ptr<db::Connection> outraSessao()
    {
        auto b = hostdb::openDatabase(arquivo, {{u"USER NAME"_s, u"DEMO"_s}, {u"BUSY TIMEOUT"_s, u"100"_s}});
        relogio(*b);
        return b;
    }
};

class BaseCredito : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = baseHost();
        relogio(*conn);
    }
    std::shared_ptr<db::Connection> conn;
};

}  // namespace teste
