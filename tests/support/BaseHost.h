#pragma once
// The host's database as the tests build it: a fresh one from the host
// schema (in memory or in a file), with or without the demo data, its
// server clock fixed, and short readers for the assertions.

#include "db/Connection.h"
#include "rtl/Variant.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace teste {

// A fresh database from the host schema at `arquivo` (":memory:" for one in
// memory), opened as `usuario` (none: the connection's default), with the
// demo data unless `demo` is false.
std::shared_ptr<db::Connection> baseHost(const QString& arquivo = QStringLiteral(":memory:"),
                                         const QString& usuario = QStringLiteral("DEMO"), bool demo = true);

// The session's server clock (SYSDATE) fixed at `quando`.
void fixaRelogio(db::Connection& c, const QDateTime& quando);

// The first column of the first row, or null.
rtl::Variant valor(db::Connection& c, const QString& sql, const db::BindList& params = {});

// What the host hands a library before DBSync: the database file, the user,
// an empty password, company 1 and Portuguese.
void entregaSessao(db::Connection& c, const QString& arquivo, const QString& usuario = QStringLiteral("DEMO"));

}  // namespace teste
