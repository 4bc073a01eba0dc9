// ZORPA.PKG_ZORPA (current company, permission flags of the session user) and
// ZORPA.SET_NLS_PARAMETERS. Package variables live in the session's state, so
// every connection keeps its own company, as every Oracle session does.

#include "packages/Packages.h"

namespace hostdb::packages {

namespace {

using db::sqlite::CallContext;

const QString kEmpresa = QStringLiteral("PKG_ZORPA.EMPRESA");

// The session user's flag from ZORPA.USUARIO; null for a user without a row,
// which the callers' NVL(...,0) reads as "allowed".
rtl::Variant userFlag(CallContext& ctx, const QString& column)
{
    const QString login = ctx.session.user.trimmed().toUpper();
    if (login.isEmpty())
        return rtl::Variant::null();
    return firstValue(ctx.connection,
                      QStringLiteral("SELECT %1 FROM ZORPA.USUARIO WHERE LOGIN = :login").arg(column),
                      {db::BindValue{QStringLiteral("login"), login}});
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
        QStringLiteral("ZORPA.PKG_ZORPA.SET_EMPRESA"),
        [](CallContext& ctx, std::vector<rtl::Variant>& args) {
            ctx.session.values.insert(kEmpresa, asNumber(args.empty() ? rtl::Variant::null() : args[0]));
        },
        {db::ParamDirection::Input});

    catalog.addFunction(QStringLiteral("ZORPA.PKG_ZORPA.GET_EMPRESA"), 0,
                        [](CallContext& ctx, const std::vector<rtl::Variant>&) {
                            return ctx.session.values.value(kEmpresa, rtl::Variant::null());
                        });

    for (const char* flag : {"NO_INSERT", "NO_UPDATE", "NO_DELETE"}) {
        const QString column = QString::fromLatin1(flag);
        catalog.addFunction(QStringLiteral("ZORPA.PKG_ZORPA.GET_") + column, 0,
                            [column](CallContext& ctx, const std::vector<rtl::Variant>&) {
                                return userFlag(ctx, column);
                            });
    }

    // Brazilian conventions: decimal ',', group '.', dates DD/MM/YYYY,
    // Portuguese month and day names.
    catalog.addProcedure(QStringLiteral("ZORPA.SET_NLS_PARAMETERS"),
                         [](CallContext& ctx, std::vector<rtl::Variant>&) {
                             ctx.session.nlsNumericCharacters = QStringLiteral(",.");
                             ctx.session.nlsDateFormat = QStringLiteral("DD/MM/YYYY");
                             ctx.session.nlsDateLanguage = QStringLiteral("BRAZILIAN PORTUGUESE");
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
