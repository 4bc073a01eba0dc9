// The host's stored code the export orders call: ZORPA_VEN.PKG_CONTAINER
// (release for shipping or invoicing and its undo, copies of a container),
// ZORPA_VEN.PKG_ORDEM_VENDA.COPIAR_ITENS_ORDEM_VENDA, ZORPA_FIN.PKG_FINANCEIRO.
// VENCIMENTO_PRORROGADO. None of them commits: the caller's transaction
// holds their work.

#include "db/Types.h"
#include "packages/Packages.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace hostdb::packages {

namespace {

using db::sqlite::CallContext;

// An argument the call left out reads as null, so each routine below handles a short argument list
// and an explicit null in the same way.
rtl::Variant arg(const std::vector<rtl::Variant>& a, size_t i)
{
    return i < a.size() ? a[i] : rtl::Variant::null();
}

// Taking the binds by value lets callers write them inline as a braced list, while execute is
// handed a named list.
void executa(db::Connection& c, const QString& sql, db::BindList binds)
{
    c.execute(sql, binds);
}

// Draws the next key of a sequence. The sequence name is spliced into the SQL text because an
// identifier cannot be a bind variable, so callers pass fixed names and not input.
double proximo(db::Connection& c, const QString& sequencia)
{
    return firstValue(c, u"SELECT %1.NEXTVAL FROM DUAL"_s.arg(sequencia)).toDouble();
}

// Callers rely on this not returning: the statements after a failed check assume that the check
// passed.
[[noreturn]] void erro(const QString& texto)
{
    throw db::EDBEngineError(u"ORA-20001: "_s + texto, 20001);
}

}  // namespace

// The lambdas registered here run later, once per call, and do all their work on the connection of
// the calling context, which is what places it in the caller's transaction.
void registerPkgOrdemVenda(db::sqlite::Catalog& catalog)
{
    // Releases a container: a sales order (PEDIDO) of the order's company is
    // made for it and the release date set; flag 1 is the release for
    // shipping, 0 for invoicing (both are a release to the plant).
    catalog.addProcedure(
        u"ZORPA_VEN.PKG_CONTAINER.LIBERAR_EXPEDICAO_FATURAMENTO"_s,
        [](CallContext& ctx, std::vector<rtl::Variant>& a) {
            // The join does two jobs: it finds the company through the invoice's order, and it
            // proves that the container is on the invoice passed in. A mismatched pair yields no
            // row and so no company.
            const rtl::Variant empresa = firstValue(
                ctx.connection,
                u"SELECT O.CODIGO_EMPRESA FROM ZORPA_VEN.CONTAINER C, ZORPA_VEN.INVOICE I, ZORPA_VEN.ORDEM_VENDA O "
                               "WHERE C.ID_CONTAINER = :id_container AND I.ID_INVOICE = :id_invoice "
                               "AND C.ID_INVOICE = I.ID_INVOICE AND O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA"_s,
                {{u"id_container"_s, arg(a, 1)}, {u"id_invoice"_s, arg(a, 0)}});
            // Raised before the first write, so a refused release leaves both tables as they were.
            if (empresa.isNullOrEmpty()) erro(u"Container não pertence à invoice informada."_s);
            // This key comes from the table itself and not from a sequence: an empty table gives
            // 1, and a highest key of 41 gives 42.
            const double pedido =
                firstValue(ctx.connection, u"SELECT NVL(MAX(SEQUENCIAL_PEDIDO), 0) + 1 FROM ZORPA_VEN.PEDIDO"_s).toDouble();
            // The sales order is stored before the container is pointed at it, so the reference
            // never names a row that is still to come.
            executa(ctx.connection,
                    u"INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (:pedido, :empresa)"_s,
                    {{u"pedido"_s, pedido}, {u"empresa"_s, empresa}});
            // Order key and release date are set in one statement, and the undo below clears the
            // same two columns together.
            executa(ctx.connection,
                    u"UPDATE ZORPA_VEN.CONTAINER SET SEQUENCIAL_PEDIDO = :pedido, DATA_LIBERACAO_EXPEDICAO = SYSDATE "
                                   "WHERE ID_CONTAINER = :id_container"_s,
                    {{u"pedido"_s, pedido}, {u"id_container"_s, arg(a, 1)}});
        },
        {db::ParamDirection::Input, db::ParamDirection::Input, db::ParamDirection::Input});

    // Reverses the release for the container given as the only argument, going through the steps
    // in the opposite order: first the container's reference, then the sales order.
    catalog.addProcedure(
        u"ZORPA_VEN.PKG_CONTAINER.DESFAZER_LIBERAR_EXPED_FAT"_s,
        [](CallContext& ctx, std::vector<rtl::Variant>& a) {
            // Must be read before the update below, which erases the only link from the container
            // to its sales order.
            const rtl::Variant pedido = firstValue(
                ctx.connection, u"SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = :id"_s,
                {{u"id"_s, arg(a, 0)}});
            executa(ctx.connection,
                    u"UPDATE ZORPA_VEN.CONTAINER SET SEQUENCIAL_PEDIDO = NULL, DATA_LIBERACAO_EXPEDICAO = NULL "
                                   "WHERE ID_CONTAINER = :id"_s,
                    {{u"id"_s, arg(a, 0)}});
            // A container that was not released has no order key, so there is nothing to delete;
            // undoing twice therefore ends in the same state as undoing once.
            if (!pedido.isNullOrEmpty())
                executa(ctx.connection, u"DELETE FROM ZORPA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :pedido"_s,
                        {{u"pedido"_s, pedido}});
        },
        {db::ParamDirection::Input});

    // Copies a container with its product lines, n times, onto an invoice: its
    // own data (stuffing, warehouse, carrier, seals, exchange kind, freight,
    // remarks, flags, lines with their prices) but nothing that belongs to the
    // one container shipped: its release and sales order, its titles and
    // advance, its remittance invoice, registration numbers and certificates,
    // and the lines' stuffed quantities.
    static const QString kColunasContainerCopia = u"NUMERO_CONTAINER, DATA_ESTUFAGEM, PLACA_VEICULO, NUMERO_LACRE, TIPO, "
        "CAMBIO, DATA_CARREGAMENTO, LACRE, LACRE_SIF, DATA_TAXA_CAMBIO, VALOR_TAXA_CAMBIO, VALOR_PREVISTO, DATA_PREVISTA, "
        "OBSERVACAO_EXPEDICAO, TIPO_ESTUFAGEM, ID_ARMAZEM_EXPORTACAO, SEQUENCIAL_TRANSPORTADORA, SD_RE_DIFERENTE_INVOICE, "
        "VALOR_FRETE, FRETE_COMPANHIA, MARCA, VALOR_SEGURO, DESTACA_FRETE_SEGURO_NOTA, FATURAMENTO_ANTECIPADO, "
        "EXPORTACAO_INDIRETA, CODIGO_FORNECEDOR_IND"_s;
    // Each list is used twice in its statement, as the insert's columns and as the select's, which
    // keeps source and target aligned. A column added here is copied; one left out is not carried
    // over. Being static, the lists can be used in the lambda without a capture.
    static const QString kColunasLinhaCopia = u"SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, SEQUENCIA_EMBARQUE, TIPO_UNIDADE, "
        "QUANTIDADE, VALOR, VALOR_UNITARIO_FOB, VALOR_FRETE, VALOR_DESCONTO_TRANSFERENCIA, PERMITE_CARREGAR_PRODUCAO_DIA, "
        "DESATIVAR_CONTRATO, DESATIVAR_TOLERANCIA_EXPEDICAO, DESCRICAO_CLIENTE, LOCAL_EXPEDICAO, DRAWBACK"_s;
    // Arguments are the source container, the destination invoice and the number of copies.
    catalog.addProcedure(
        u"ZORPA_VEN.PKG_CONTAINER.COPIAR"_s,
        [](CallContext& ctx, std::vector<rtl::Variant>& a) {
            // A null count means no copies, and a fraction is cut off, so 2.9 makes two. A
            // negative count skips the loop.
            const int quantidade = arg(a, 2).isNullOrEmpty() ? 0 : int(arg(a, 2).toDouble());
            // Checked once ahead of the loop, so an unknown invoice raises even when the count is
            // zero.
            if (firstValue(ctx.connection, u"SELECT COUNT(*) FROM ZORPA_VEN.INVOICE WHERE ID_INVOICE = :i"_s,
                           {{u"i"_s, arg(a, 1)}})
                    .toDouble() == 0)
                erro(u"Invoice de destino não existe."_s);
            for (int n = 0; n < quantidade; ++n) {
                // Drawn first because the container row and all its copied lines share this key.
                const double novo = proximo(ctx.connection, u"ZORPA_VEN.SQ_CONTAINER"_s);
                // The copy starts with status 'A' whatever the source's status is.
                executa(ctx.connection,
                        u"INSERT INTO ZORPA_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, SITUACAO, "_s + kColunasContainerCopia +
                            u") SELECT :novo, :destino, 'A', "_s + kColunasContainerCopia +
                            u" FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = :origem"_s,
                        {{u"novo"_s, novo}, {u"destino"_s, arg(a, 1)}, {u"origem"_s, arg(a, 0)}});
                // The key order makes the new lines draw their keys in the same sequence as the
                // originals.
                auto linhas = ctx.connection.openCursor(
                    u"SELECT ID_CONTAINER_PRODUTO FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = :origem "
                                   "ORDER BY ID_CONTAINER_PRODUTO"_s,
                    {{u"origem"_s, arg(a, 0)}});
                std::vector<rtl::Variant> l;
                // All keys are collected before the first insert, since the inserts write to the
                // very table this cursor reads.
                std::vector<rtl::Variant> ids;
                while (linhas->next(l)) ids.push_back(l[0]);
                // One insert per line, because each copy needs a key of its own.
                for (const rtl::Variant& id : ids)
                    executa(ctx.connection,
                            u"INSERT INTO ZORPA_VEN.CONTAINER_PRODUTO (ID_CONTAINER_PRODUTO, ID_CONTAINER, "_s +
                                kColunasLinhaCopia + u") SELECT :novo_id, :novo, "_s + kColunasLinhaCopia +
                                u" FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = :id"_s,
                            {{u"novo_id"_s, proximo(ctx.connection, u"ZORPA_VEN.SQ_CONTAINER_PRODUTO"_s)},
                             {u"novo"_s, novo},
                             {u"id"_s, id}});
            }
        },
        {db::ParamDirection::Input, db::ParamDirection::Input, db::ParamDirection::Input});

    // Copies the items listed under key 1 of ZORPA.CLAUSULA_IN into the order given.
    catalog.addProcedure(
        u"ZORPA_VEN.PKG_ORDEM_VENDA.COPIAR_ITENS_ORDEM_VENDA"_s,
        [](CallContext& ctx, std::vector<rtl::Variant>& a) {
            // The items are picked by key alone, whichever order they belong to. A key listed
            // twice joins twice and is copied twice.
            auto c = ctx.connection.openCursor(
                u"SELECT I.ID_ORDEM_VENDA_ITEM FROM ZORPA_VEN.ORDEM_VENDA_ITEM I, ZORPA.CLAUSULA_IN K "
                               "WHERE K.CHAVE = 1 AND I.ID_ORDEM_VENDA_ITEM = K.NUMERO ORDER BY I.ID_ORDEM_VENDA_ITEM"_s,
                {});
            std::vector<rtl::Variant> l, ids;
            while (c->next(l)) ids.push_back(l[0]);
            // An empty list is an error, so the caller does not take a copy of nothing for a
            // success.
            if (ids.empty()) erro(u"Nenhum item informado para a cópia."_s);
            // Only product, quantity and value are carried over; the key and the order are new.
            for (const rtl::Variant& id : ids)
                executa(ctx.connection,
                        u"INSERT INTO ZORPA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, "
                                       "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR) SELECT :novo, :destino, SEQUENCIAL_PRODUTO, "
                                       "QUANTIDADE, VALOR FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA_ITEM = :id"_s,
                        {{u"novo"_s, proximo(ctx.connection, u"ZORPA_VEN.SQ_ORDEM_VENDA_ITEM"_s)},
                         {u"destino"_s, arg(a, 0)},
                         {u"id"_s, id}});
        },
        {db::ParamDirection::Input});

    // A due date on a Saturday or Sunday moves to the Monday after.
    catalog.addFunction(u"ZORPA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO"_s, 2,
                        [](CallContext&, const std::vector<rtl::Variant>& a) -> rtl::Variant {
                            // The due date is the second argument.
                            const rtl::Variant data = arg(a, 1);
                            if (data.isNullOrEmpty()) return rtl::Variant::null();
                            // Drops the time of day. Rounding down also keeps dates before day 0
                            // on their own day, and the second fmod brings their negative
                            // remainder into range: day -1 gives 6, a Friday.
                            const double d = std::floor(data.toDouble());
                            // Day 0 (30/12/1899) was a Saturday.
                            const int semana = int(std::fmod(std::fmod(d, 7.0) + 7.0, 7.0));
                            // Day 44996 leaves remainder 0, a Saturday, and becomes 44998; day
                            // 44997 leaves 1 and also becomes 44998. Other days stay as they are,
                            // and holidays are not considered.
                            return rtl::Variant::fromDate(d + (semana == 0 ? 2 : semana == 1 ? 1 : 0));
                        });
}

}  // namespace hostdb::packages
