// ZORPA_FIN.DESCRICAO_TITULO(sequencial_titulo_pagar): the name of a payable
// title's payee, the supplier's or else the customer's.
// ZORPA_FIN.F_TITULOS_PAGOS_CHEQUE(sequencial_movimento_bancario): the titles a
// bank movement pays, "ESPECIE-NUMERO" joined by ", ".

#include "packages/Packages.h"

using namespace Qt::StringLiterals;

namespace hostdb::packages {

// Adds two lookup functions to the catalogue, both of which query through the connection of the
// calling statement and keep nothing between calls. A missing or empty key returns null before any
// SQL runs. A key that finds nothing also ends in null, so a caller cannot tell the two cases
// apart.
void registerFuncoesCheque(db::sqlite::Catalog& catalog)
{
    catalog.addFunction(
        u"ZORPA_FIN.DESCRICAO_TITULO"_s, 1,
        [](db::sqlite::CallContext& ctx, const std::vector<rtl::Variant>& args) -> rtl::Variant {
            if (args.empty() || args[0].isNullOrEmpty()) return rtl::Variant::null();
            // Both parties are outer-joined because a title may have only one of them; an inner
            // join would lose the row and with it the name that does exist. When both are found,
            // COALESCE takes the supplier's.
            return firstValue(ctx.connection,
                              u"SELECT COALESCE(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) FROM ZORPA_FIN.TITULO_PAGAR T "
                                             "LEFT JOIN ZORPA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR "
                                             "LEFT JOIN ZORPA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
                                             "WHERE T.SEQUENCIAL_TITULO_PAGAR = :t"_s,
                              {db::BindValue{u"t"_s, args[0].toDouble()}});
        });
    catalog.addFunction(
        u"ZORPA_FIN.F_TITULOS_PAGOS_CHEQUE"_s, 1,
        [](db::sqlite::CallContext& ctx, const std::vector<rtl::Variant>& args) -> rtl::Variant {
            if (args.empty() || args[0].isNullOrEmpty()) return rtl::Variant::null();
            // The kind of title is outer-joined, so a paid title without one still appears in the
            // list. Ordering by the payment key keeps the text the same from call to call.
            auto c = ctx.connection.openCursor(
                u"SELECT E.CODIGO_ESPECIE, T.NUMERO_TITULO FROM ZORPA_FIN.PAGAMENTO_TITULO P "
                               "JOIN ZORPA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR "
                               "LEFT JOIN ZORPA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO "
                               "WHERE P.SEQUENCIAL_MOVIMENTO_BANCARIO = :m ORDER BY P.SEQUENCIAL_PAGAMENTO_TITULO"_s,
                {db::BindValue{u"m"_s, args[0].toDouble()}});
            // Both parts are trimmed before joining: "DP " and "123" become "DP-123", and a second
            // payment makes it "DP-123, NF-45".
            QStringList partes;
            std::vector<rtl::Variant> l;
            while (c->next(l)) partes << l[0].toString().trimmed() + u'-' + l[1].toString().trimmed();
            if (partes.isEmpty()) return rtl::Variant::null();
            return partes.join(u", "_s);
        });
}

}  // namespace hostdb::packages
