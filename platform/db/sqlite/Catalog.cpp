/*
 * Holds the stored functions and procedures the program implements itself, in one instance shared
 * by the whole process. Registration and lookup both upper-case the qualified name, so letter case
 * never matters. A block's call looks up the procedure and then its parameter directions under the
 * same name.
 */
#include "db/sqlite/Catalog.h"

namespace db::sqlite {

void Catalog::addFunction(const QString& qualifiedName, int arity, Function fn)
{
    functions_.insert(qualifiedName.toUpper(), Fn{arity, std::move(fn)});
}

void Catalog::addProcedure(const QString& qualifiedName, Procedure proc, std::vector<ParamDirection> directions)
{
    procedures_.insert(qualifiedName.toUpper(), Proc{std::move(proc), std::move(directions)});
}

void Catalog::setRoleCheck(RoleCheck check)
{
    roleCheck_ = std::move(check);
}

// The pointer refers to the stored entry, not a copy; null means the name is not registered.
const Function* Catalog::function(const QString& qualifiedName) const
{
    const auto it = functions_.constFind(qualifiedName.toUpper());
    return it == functions_.constEnd() ? nullptr : &it->fn;
}

int Catalog::functionArity(const QString& qualifiedName) const
{
    const auto it = functions_.constFind(qualifiedName.toUpper());
    return it == functions_.constEnd() ? -1 : it->arity;
}

const Procedure* Catalog::procedure(const QString& qualifiedName) const
{
    const auto it = procedures_.constFind(qualifiedName.toUpper());
    return it == procedures_.constEnd() ? nullptr : &it->proc;
}

std::vector<ParamDirection> Catalog::procedureDirections(const QString& qualifiedName) const
{
    const auto it = procedures_.constFind(qualifiedName.toUpper());
    return it == procedures_.constEnd() ? std::vector<ParamDirection>{} : it->dirs;
}

const RoleCheck* Catalog::roleCheck() const
{
    return roleCheck_ ? &roleCheck_ : nullptr;
}

QStringList Catalog::functionNames() const
{
    return functions_.keys();
}

Catalog& catalog()
{
    // Built on the first call, so code registering during static initialisation already finds it
    // ready.
    static Catalog instance;
    return instance;
}

}  // namespace db::sqlite
