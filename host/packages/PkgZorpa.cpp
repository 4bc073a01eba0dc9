// ZORPA.PKG_ZORPA (current company, permission flags of the session user) and
// ZORPA.SET_NLS_PARAMETERS. Package variables live in the session's state, so
// every connection keeps its own company, as every Oracle session does.

#include "packages/Packages.h"

using namespace Qt::StringLiterals;

namespace hostdb::packages {

namespace {

using db::sqlite::CallContext;

const QString kEmpresa = u"PKG_ZORPA.EMPRESA"_s;

// The session user's flag from ZORPA.USUARIO; null for a user without a row,
// which the callers' NVL(...,0) reads as "allowed".
rtl::Variant userFlag(CallContext& ctx, const QString& column)
{
    const QString login = ctx.session.user.trimmed().toUpper();
    if (login.isEmpty())
        return rtl::Variant::null();
    return firstValue(ctx.connection,
                      u"SELECT %1 FROM ZORPA.USUARIO WHERE LOGIN = :login"_s.arg(column),
                      {db::BindValue{u"login"_s, login}});
}

// A NUMBER variable: whole values come back as integers.
rtl::Variant asNumber(const rtl::Variant& v)
{
    if (v.isNullOrEmpty())
        return rtl::Variant::null();
    const double d = v.toDouble();
    if (d == double(static_cast<long long>(d)))
        return rtl::Variant(static_cast<long long>(d));
    return rtl::Variant(d);
}

}  // namespace

void registerPkgZorpa(db::sqlite::Catalog& catalog)
{
    catalog.addProcedure(
        u"ZORPA.PKG_ZORPA.SET_EMPRESA"_s,
        [](CallContext& ctx, std::vector<rtl::Variant>& args) {
            ctx.session.values.insert(kEmpresa, asNumber(args.empty() ? rtl::Variant::null() : args[0]));
        },
        {db::ParamDirection::Input});

    catalog.addFunction(u"ZORPA.PKG_ZORPA.GET_EMPRESA"_s, 0,
                        [](CallContext& ctx, const std::vector<rtl::Variant>&) {
                            return ctx.session.values.value(kEmpresa, rtl::Variant::null());
                        });

    for (const char* flag : {"NO_INSERT", "NO_UPDATE", "NO_DELETE"}) {
        const QString column = QString::fromLatin1(flag);
        catalog.addFunction(u"ZORPA.PKG_ZORPA.GET_"_s + column, 0,
                            [column](CallContext& ctx, const std::vector<rtl::Variant>&) {
                                return userFlag(ctx, column);
                            });
    }

    // Brazilian conventions: decimal ',', group '.', dates DD/MM/YYYY,
    // Portuguese month and day names.
    catalog.addProcedure(u"ZORPA.SET_NLS_PARAMETERS"_s,
                         [](CallContext& ctx, std::vector<rtl::Variant>&) {
                             ctx.session.nlsNumericCharacters = u",."_s;
                             ctx.session.nlsDateFormat = u"DD/MM/YYYY"_s;
                             ctx.session.nlsDateLanguage = u"BRAZILIAN PORTUGUESE"_s;
                         });
}

rtl::Variant firstValue(db::Connection& conn, const QString& sql, const db::BindList& params)
{
    auto cursor = conn.openCursor(sql, params);
    std::vector<rtl::Variant> row;
    if (!cursor->next(row) || row.empty())
        return rtl::Variant::null();
    return row.front();
}

}  // namespace hostdb::packages
