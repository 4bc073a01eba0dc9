#pragma once
// The database's stored code for the SQLite engine: the host's packages,
// procedures and functions, written in C++ and registered here by qualified
// name ("ZORPA.PKG_ZORPA.GET_EMPRESA", "ZORPA.PERMISSAO_EMPRESA"). Every
// connection the SQLite driver opens sees the same catalogue, as every Oracle
// session sees the same packages; package state (the current company, the
// session user) lives per connection in SessionState.

#include "db/Types.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace db::sqlite {

using namespace Qt::StringLiterals;

// Per-connection package state (Oracle package variables live per session).
struct SessionState {
    QString user;                         // what USER returns
    QMap<QString, rtl::Variant> values;   // package variables by "PKG.NAME"
    QString activeRole;                   // set by SET ROLE ... IDENTIFIED BY
    // NLS settings of the session (ZORPA.SET_NLS_PARAMETERS sets them): decimal
    // sign then group sign, the date mask of implicit conversions, the language
    // of month and day names (AMERICAN or BRAZILIAN PORTUGUESE).
    QString nlsNumericCharacters = u".,"_s;
    QString nlsDateFormat = u"DD-MON-RR"_s;
    QString nlsDateLanguage = u"AMERICAN"_s;
    // When valid, SYSDATE returns this instead of the local clock (tests).
    QDateTime fixedNow;
};

struct CallContext {
    db::Connection& connection;   // the calling session: stored code may run SQL on it
    SessionState& session;
};

// A function usable in SQL expressions; raise EDBEngineError("ORA-20xxx: ...", 20xxx)
// for application errors.
using Function = std::function<rtl::Variant(CallContext&, const std::vector<rtl::Variant>& args)>;
// A procedure called from an anonymous block; OUT and IN OUT arguments are
// written back into `args` (they must be host variables or block variables).
using Procedure = std::function<void(CallContext&, std::vector<rtl::Variant>& args)>;
// Checks a role password of SET ROLE; raise EDBEngineError (ORA-01979) when wrong.
using RoleCheck = std::function<void(CallContext&, const QString& role, const QString& password)>;

class Catalog {
public:
    // Names are matched case-insensitively; `arity` -1 accepts any number of arguments.
    void addFunction(const QString& qualifiedName, int arity, Function fn);
    void addProcedure(const QString& qualifiedName, Procedure proc,
                      std::vector<ParamDirection> directions = {});
    void setRoleCheck(RoleCheck check);

    const Function* function(const QString& qualifiedName) const;
    int functionArity(const QString& qualifiedName) const;
    const Procedure* procedure(const QString& qualifiedName) const;
    std::vector<ParamDirection> procedureDirections(const QString& qualifiedName) const;
    const RoleCheck* roleCheck() const;
    QStringList functionNames() const;

private:
    struct Fn { int arity; Function fn; };
    struct Proc { Procedure proc; std::vector<ParamDirection> dirs; };
    QMap<QString, Fn> functions_;
    QMap<QString, Proc> procedures_;
    RoleCheck roleCheck_;
};

// The catalogue every SQLite connection of this process uses. The program that
// owns the database (the host) fills it before opening connections.
Catalog& catalog();

}  // namespace db::sqlite
