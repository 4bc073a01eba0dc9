// The host's stored code of the exchange contracts and the payment orders:
// ZORPA_FIN.VALOR_INDICE (a currency's rate on a date), the balances of
// ZORPA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO, the item settlements of
// ZORPA_FIN.PKG_ORDEM_PAGAMENTO_ITEM and ZORPA_VEN.PKG_ORDEM_VENDA.
// VALIDA_PRE_PAGTO_FATURAMENTO. None of them commits: the caller's
// transaction holds their work. Balances are in cents, rounded half away
// from zero.

#include "db/Types.h"
#include "packages/Packages.h"
#include "rtl/Currency.h"

using namespace Qt::StringLiterals;

namespace hostdb::packages {

namespace {

using db::sqlite::CallContext;

rtl::Variant arg(const std::vector<rtl::Variant>& a, size_t i)
{
    return i < a.size() ? a[i] : rtl::Variant::null();
}

rtl::Currency dinheiro(const rtl::Variant& v)
{
    return v.isNullOrEmpty() ? rtl::Currency() : rtl::Currency::fromDouble(v.toDouble()).rounded(2);
}

// The invoice's value in the sale currency: the stored one, or else the sum of
// its containers' lines.
const QString kValorInvoice =
    u"NVL((SELECT I.VALOR_MOEDA_VENDA FROM ZORPA_VEN.INVOICE I WHERE I.ID_INVOICE = :invoice), "
    "NVL((SELECT SUM(CP.QUANTIDADE * CP.VALOR) FROM ZORPA_VEN.CONTAINER C, ZORPA_VEN.CONTAINER_PRODUTO CP "
    "WHERE C.ID_INVOICE = :invoice AND CP.ID_CONTAINER = C.ID_CONTAINER), 0))"_s;

void executa(db::Connection& c, const QString& sql, db::BindList binds)
{
    c.execute(sql, binds);
}

rtl::Variant saldo(rtl::Currency c)
{
    return rtl::Variant(c.toDouble());
}

}  // namespace

void registerPkgOrdemPagamento(db::sqlite::Catalog& catalog)
{
    // The currency's rate on the date: the last one published on or before it
    // (no rate is published on weekends and holidays); null when none.
    catalog.addFunction(u"ZORPA_FIN.VALOR_INDICE"_s, 2,
                        [](CallContext& ctx, const std::vector<rtl::Variant>& a) -> rtl::Variant {
                            if (arg(a, 0).isNullOrEmpty() || arg(a, 1).isNullOrEmpty()) return rtl::Variant::null();
                            return firstValue(ctx.connection,
                                              u"SELECT VALOR FROM ZORPA_FIN.MOVIMENTO_INDICE WHERE CODIGO_INDICE = :indice "
                                              "AND DATA = (SELECT MAX(DATA) FROM ZORPA_FIN.MOVIMENTO_INDICE "
                                              "WHERE CODIGO_INDICE = :indice AND DATA <= TRUNC(:data))"_s,
                                              {{u"indice"_s, arg(a, 0)}, {u"data"_s, arg(a, 1)}});
                        });

    // The contract's amount less what its other movements linked.
    catalog.addFunction(
        u"ZORPA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_CONTRATO"_s, 2,
        [](CallContext& ctx, const std::vector<rtl::Variant>& a) -> rtl::Variant {
            const rtl::Variant valor = firstValue(
                ctx.connection, u"SELECT NVL(VALOR_CONTRATO, 0) FROM ZORPA_FIN.CONTRATO_CAMBIO WHERE ID_CONTRATO_CAMBIO = :contrato"_s,
                {{u"contrato"_s, arg(a, 1)}});
            if (valor.isNullOrEmpty()) return rtl::Variant::null();
            const rtl::Variant vinculado = firstValue(
                ctx.connection,
                u"SELECT NVL(SUM(VALOR), 0) FROM ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO WHERE ID_CONTRATO_CAMBIO = :contrato "
                "AND ID_MOVIMENTO_CONTRATO_CAMBIO <> NVL(:movimento, -1)"_s,
                {{u"contrato"_s, arg(a, 1)}, {u"movimento"_s, arg(a, 0)}});
            return saldo(dinheiro(valor) - dinheiro(vinculado));
        });

    // The invoice's value less what its other movements linked up to the date.
    catalog.addFunction(
        u"ZORPA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_INVOICE_FINANC"_s, 3,
        [](CallContext& ctx, const std::vector<rtl::Variant>& a) -> rtl::Variant {
            if (arg(a, 1).isNullOrEmpty()) return rtl::Variant::null();
            const rtl::Variant valor =
                firstValue(ctx.connection, u"SELECT "_s + kValorInvoice + u" FROM DUAL"_s, {{u"invoice"_s, arg(a, 1)}});
            const rtl::Variant vinculado = firstValue(
                ctx.connection,
                u"SELECT NVL(SUM(VALOR), 0) FROM ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO WHERE ID_INVOICE = :invoice "
                "AND ID_MOVIMENTO_CONTRATO_CAMBIO <> NVL(:movimento, -1)"_s,
                {{u"invoice"_s, arg(a, 1)}, {u"movimento"_s, arg(a, 0)}});
            return saldo(dinheiro(valor) - dinheiro(vinculado));
        });

    // The invoice's value still to be applied to contracts.
    catalog.addFunction(
        u"ZORPA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_APLICACAO"_s, 1,
        [](CallContext& ctx, const std::vector<rtl::Variant>& a) -> rtl::Variant {
            if (arg(a, 0).isNullOrEmpty()) return rtl::Variant::null();
            const rtl::Variant valor =
                firstValue(ctx.connection, u"SELECT "_s + kValorInvoice + u" FROM DUAL"_s, {{u"invoice"_s, arg(a, 0)}});
            const rtl::Variant vinculado = firstValue(
                ctx.connection, u"SELECT NVL(SUM(VALOR), 0) FROM ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO WHERE ID_INVOICE = :invoice"_s,
                {{u"invoice"_s, arg(a, 0)}});
            return saldo(dinheiro(valor) - dinheiro(vinculado));
        });

    // 1 when the order's company validates pre-payment at invoicing, else 0.
    catalog.addFunction(u"ZORPA_VEN.PKG_ORDEM_VENDA.VALIDA_PRE_PAGTO_FATURAMENTO"_s, 1,
                        [](CallContext& ctx, const std::vector<rtl::Variant>& a) -> rtl::Variant {
                            const rtl::Variant v = firstValue(
                                ctx.connection,
                                u"SELECT NVL(P.VALIDA_PRE_PAGTO_FATURAMENTO, 0) FROM ZORPA_VEN.ORDEM_VENDA O, "
                                "ZORPA_VEN.PARAMETRO_EXPORTACAO P WHERE O.ID_ORDEM_VENDA = :ordem "
                                "AND P.CODIGO_EMPRESA = O.CODIGO_EMPRESA"_s,
                                {{u"ordem"_s, arg(a, 0)}});
                            return rtl::Variant(!v.isNullOrEmpty() && v.toDouble() == 1 ? 1 : 0);
                        });

    // Stores the item (a row the caller wrote keeps its class) and records the
    // settlement of the order's receivable titles by the linked amount.
    catalog.addProcedure(
        u"ZORPA_FIN.PKG_ORDEM_PAGAMENTO_ITEM.GERA_LIQUIDACAO_TITULOS"_s,
        [](CallContext& ctx, std::vector<rtl::Variant>& a) {
            const rtl::Variant item = arg(a, 0);
            if (item.isNullOrEmpty() || arg(a, 2).isNullOrEmpty())
                throw db::EDBEngineError(u"ORA-20001: Item da Ordem de Pagamento sem Ordem de Venda."_s, 20001);
            const rtl::Variant valor = saldo(dinheiro(arg(a, 6)));
            db::BindList binds{{u"item"_s, item},    {u"ordem_pagamento"_s, arg(a, 1)}, {u"ordem_venda"_s, arg(a, 2)},
                                     {u"invoice"_s, arg(a, 3)}, {u"empresa"_s, arg(a, 4)},  {u"data"_s, arg(a, 5)},
                                     {u"valor"_s, valor}};
            const bool existe =
                firstValue(ctx.connection,
                           u"SELECT COUNT(*) FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM WHERE ID_ORDEM_PAGAMENTO_ITEM = :item"_s,
                           {{u"item"_s, item}})
                    .toDouble() > 0;
            executa(ctx.connection, 
                existe ? u"UPDATE ZORPA_FIN.ORDEM_PAGAMENTO_ITEM SET ID_ORDEM_PAGAMENTO = :ordem_pagamento, "
                         "ID_ORDEM_VENDA = :ordem_venda, ID_INVOICE = :invoice, VALOR_VINCULADO = :valor "
                         "WHERE ID_ORDEM_PAGAMENTO_ITEM = :item"_s
                       : u"INSERT INTO ZORPA_FIN.ORDEM_PAGAMENTO_ITEM (ID_ORDEM_PAGAMENTO_ITEM, ID_ORDEM_PAGAMENTO, "
                         "ID_ORDEM_VENDA, ID_INVOICE, VALOR_VINCULADO) VALUES (:item, :ordem_pagamento, :ordem_venda, "
                         ":invoice, :valor)"_s,
                binds);
            executa(ctx.connection, u"DELETE FROM ZORPA_FIN.ORDEM_PAGAMENTO_LIQUIDACAO WHERE ID_ORDEM_PAGAMENTO_ITEM = :item"_s,
                                   {{u"item"_s, item}});
            executa(ctx.connection, 
                u"INSERT INTO ZORPA_FIN.ORDEM_PAGAMENTO_LIQUIDACAO (ID_ORDEM_PAGAMENTO_ITEM, CODIGO_EMPRESA, "
                "DATA_LIQUIDACAO, VALOR_LIQUIDACAO) VALUES (:item, :empresa, :data, :valor)"_s,
                binds);
        },
        std::vector<db::ParamDirection>(7, db::ParamDirection::Input));

    // Removes the item's title settlements.
    catalog.addProcedure(
        u"ZORPA_FIN.PKG_ORDEM_PAGAMENTO_ITEM.EXCLUI_LIQUIDACAO_TITULOS"_s,
        [](CallContext& ctx, std::vector<rtl::Variant>& a) {
            executa(ctx.connection, u"DELETE FROM ZORPA_FIN.ORDEM_PAGAMENTO_LIQUIDACAO WHERE ID_ORDEM_PAGAMENTO_ITEM = :item"_s,
                                   {{u"item"_s, arg(a, 0)}});
        },
        {db::ParamDirection::Input});
}

}  // namespace hostdb::packages
