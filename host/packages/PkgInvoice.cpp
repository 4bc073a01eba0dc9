// The host's stored code the export invoices call: ZORPA_VEN.PKG_INVOICE.
// RATEIO_DESPESAS_INVOICE (an incoming invoice's cost apportioned to the
// export invoices it serves) and ZORPA_FIN.PKG_RECEBIMENTO_FATURA.
// VALOR_RECEBIMENTO_MOEDA. Neither writes.

#include "db/Types.h"
#include "packages/Packages.h"
#include "rtl/Currency.h"

using namespace Qt::StringLiterals;

namespace hostdb::packages {

namespace {

using db::sqlite::CallContext;
using Args = std::vector<rtl::Variant>;

rtl::Variant arg(const Args& a, size_t i) { return i < a.size() ? a[i] : rtl::Variant::null(); }

db::BindValue bind(const char* nome, const rtl::Variant& v) { return db::BindValue{QString::fromLatin1(nome), v}; }

}  // namespace

void registerPkgInvoice(db::sqlite::Catalog& catalog)
{
    // The cost of the incoming invoice on the account is shared in equal parts
    // among the export invoices it is linked to, in cents rounded half away
    // from zero; the export invoice with the greatest key takes what the
    // rounding leaves, so the parts add up to the cost. Null when the incoming
    // invoice is not linked to the export invoice or has no cost on the account.
    catalog.addFunction(u"ZORPA_VEN.PKG_INVOICE.RATEIO_DESPESAS_INVOICE"_s, 3, [](CallContext& ctx, const Args& a) {
        const rtl::Variant invoice = arg(a, 0), conta = arg(a, 1), nota = arg(a, 2);
        const rtl::Variant custo = firstValue(
            ctx.connection,
            u"SELECT C.VALOR FROM ZORPA_MAT.NOTA_ENTRADA_CUSTO C, ZORPA_MAT.NOTA_ENTRADA_INVOICE NI "
            "WHERE C.SEQUENCIAL_NOTA_ENTRADA = :nota AND C.CODIGO_CONTA_CONTABIL = :conta "
            "AND NI.SEQUENCIAL_NOTA_ENTRADA = C.SEQUENCIAL_NOTA_ENTRADA AND NI.ID_INVOICE = :invoice"_s,
            {bind("nota", nota), bind("conta", conta), bind("invoice", invoice)});
        if (custo.isNullOrEmpty()) return rtl::Variant::null();
        auto cursor = ctx.connection.openCursor(
            u"SELECT ID_INVOICE FROM ZORPA_MAT.NOTA_ENTRADA_INVOICE WHERE SEQUENCIAL_NOTA_ENTRADA = :nota "
            "ORDER BY ID_INVOICE"_s,
            {bind("nota", nota)});
        std::vector<rtl::Variant> linha;
        std::vector<double> invoices;
        while (cursor->next(linha)) invoices.push_back(linha.at(0).toDouble());
        const int64_t total = rtl::Currency::fromDouble(custo.toDouble()).toCentsRounded();
        const int64_t n = int64_t(invoices.size());
        const int64_t absoluto = total < 0 ? -total : total;
        const int64_t parte = (total < 0 ? -1 : 1) * ((2 * absoluto + n) / (2 * n));
        const bool ultima = invoices.back() == invoice.toDouble();
        const int64_t centavos = ultima ? total - parte * (n - 1) : parte;
        return rtl::Variant(double(centavos) / 100.0);
    });

    catalog.addFunction(u"ZORPA_FIN.PKG_RECEBIMENTO_FATURA.VALOR_RECEBIMENTO_MOEDA"_s, 1,
                        [](CallContext& ctx, const Args& a) {
                            return firstValue(ctx.connection,
                                              u"SELECT VALOR_MOEDA FROM ZORPA_FIN.RECEBIMENTO_FATURA "
                                              "WHERE ID_RECEBIMENTO_FATURA = :id"_s,
                                              {bind("id", arg(a, 0))});
                        });
}

}  // namespace hostdb::packages
