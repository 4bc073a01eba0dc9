// Stand-ins of the finance packages credit identification calls: title and
// cheque values at a date, currency conversion, the payee text of a title,
// the ledger-account children check, the removal of a title settlement, the
// withdrawal instruction, and the bank-movement package that gives a manual
// credit its movement. They read the demo's own columns (the title's fine,
// interest and updated value, the cheque's interest, the quotations); the
// host's real packages compute these from its own tables.

#include "packages/Packages.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace hostdb::packages {

namespace {

using db::sqlite::CallContext;
using Args = std::vector<rtl::Variant>;

// Registers value functions for titles and cheques, a currency conversion, two lookups and the
// procedures that change settlements, instructions and bank movements. The value functions share a
// path: the open amount is computed first, and fine or interest is added only if something is open
// and the due date has passed. All work runs on the connection of the calling statement, and what
// has to outlive a call is kept in tables, not in C++ variables. Arguments are read by position,
// and a position beyond the end of the list counts as null.
rtl::Variant arg(const Args& a, size_t i) { return i < a.size() ? a[i] : rtl::Variant::null(); }
db::BindValue bind(const char* name, const rtl::Variant& v) { return db::BindValue{QString::fromLatin1(name), v}; }

// Reads one numeric value and turns both a missing row and a NULL into 0, so the amounts built on
// it can be added without null checks. An unknown title therefore has an open value of 0, the same
// as a settled one.
double number(CallContext& ctx, const QString& sql, const db::BindList& p)
{
    const rtl::Variant v = firstValue(ctx.connection, sql, p);
    return v.isNullOrEmpty() ? 0.0 : v.toDouble();
}

// Tells whether the date in the second argument lies after the due date of the row named by the
// first. Without a reference date or a due date nothing is late. Table and column names are put
// into the SQL text because only values can be bound; callers here pass literals.
bool overdue(CallContext& ctx, const QString& table, const QString& key, const QString& due, const Args& a)
{
    if (arg(a, 1).isNullOrEmpty()) return false;
    const rtl::Variant d = firstValue(ctx.connection,
                                      u"SELECT %1 FROM %2 WHERE %3 = :k"_s.arg(due, table, key),
                                      {bind("k", arg(a, 0))});
    // Only the whole-day parts are compared, so the time of day cannot make something late on its
    // due date: due 45000 against 45000.75 is on time, 45001 is late.
    return !d.isNullOrEmpty() && std::floor(arg(a, 1).toDouble()) > std::floor(d.toDouble());
}

// Open value of a receivable title: its value less the amount received on the title itself and
// less the gross values of its settlement rows. For example, 1000 with 200 received and
// settlements of 300 leaves 500. A title with a write-off date counts as 0 whatever the amounts
// say.
double tituloAberto(CallContext& ctx, const Args& a)
{
    return number(ctx,
                  u"SELECT CASE WHEN T.DATA_BAIXA IS NULL THEN T.VALOR - NVL(T.VALOR_RECEBIDO, 0) - "
                                 "NVL((SELECT SUM(R.VALOR_BRUTO) FROM ZORPA_FIN.RECEBIMENTO_TITULO R "
                                 "WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER), 0) ELSE 0 END "
                                 "FROM ZORPA_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :k"_s,
                  {bind("k", arg(a, 0))});
}

// Fine or interest of a title, taken as stored and not calculated from the days of delay. It is 0
// unless the title is overdue and still has an open value, so a settled title carries no charges.
// The column name goes into the SQL text, so pass only fixed names, as the registrations below do.
double tituloColuna(CallContext& ctx, const Args& a, const char* column)
{
    if (!overdue(ctx, u"ZORPA_FIN.TITULO_RECEBER"_s, u"SEQUENCIAL_TITULO_RECEBER"_s,
                 u"DATA_VENCIMENTO"_s, a) || tituloAberto(ctx, a) <= 0)
        return 0.0;
    return number(ctx,
                  u"SELECT NVL(%1, 0) FROM ZORPA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :k"_s
                      .arg(QString::fromLatin1(column)),
                  {bind("k", arg(a, 0))});
}

// The same rule as for titles, applied to cheques: 800 with 100 already written off and movements
// of 200 leaves 500, and a write-off date makes it 0.
double chequeAberto(CallContext& ctx, const Args& a)
{
    return number(ctx,
                  u"SELECT CASE WHEN C.DATA_BAIXA IS NULL THEN C.VALOR - NVL(C.VALOR_BAIXADO, 0) - "
                                 "NVL((SELECT SUM(M.VALOR_BRUTO) FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE M "
                                 "WHERE M.SEQUENCIAL_CHEQUE_PRE = C.SEQUENCIAL_CHEQUE_PRE), 0) ELSE 0 END "
                                 "FROM ZORPA_FIN.CHEQUE_PRE C WHERE C.SEQUENCIAL_CHEQUE_PRE = :k"_s,
                  {bind("k", arg(a, 0))});
}

// Quotation of a currency in the national one at a date: the latest up to it.
double cotacao(CallContext& ctx, const rtl::Variant& indice, const rtl::Variant& data)
{
    const rtl::Variant nacional = firstValue(ctx.connection, u"SELECT MOEDA_NACIONAL FROM ZORPA.CONFIG_ZORPA"_s);
    // The national currency is worth 1 in itself and needs no quotation row; an empty currency
    // code is treated the same way.
    if (indice.isNullOrEmpty() || (!nacional.isNullOrEmpty() && nacional.toInt64() == indice.toInt64())) return 1.0;
    // The inner query finds the last quotation date not after the requested one, so a weekend
    // takes the rate of the last quoted day before it. With a null date the comparison matches
    // nothing, which leads to the error below.
    const rtl::Variant v = firstValue(ctx.connection,
                                      u"SELECT VALOR FROM ZORPA_FIN.COTACAO_INDICE WHERE CODIGO_INDICE = :i "
                                                     "AND DATA = (SELECT MAX(DATA) FROM ZORPA_FIN.COTACAO_INDICE "
                                                     "WHERE CODIGO_INDICE = :i AND DATA <= :d)"_s,
                                      {bind("i", indice), bind("d", data)});
    // A missing quotation stops the call instead of returning 0 or 1, which would silently give a
    // wrong amount. The number lies in the application error range, so mensagemErro shows this
    // text without its ORA prefix.
    if (v.isNullOrEmpty())
        throw db::EDBEngineError(u"ORA-20001: Cotação inexistente para a moeda %1."_s.arg(indice.toString()), 20001);
    return v.toDouble();
}

void exec(CallContext& ctx, const QString& sql, db::BindList p) { ctx.connection.execute(sql, p); }

}  // namespace

void registerPkgCreditoIdentificado(db::sqlite::Catalog& catalog)
{
    const QString titulo = u"ZORPA_FIN.PKG_TITULO_RECEBER."_s;
    catalog.addFunction(titulo + u"VALOR_ABERTO"_s, 2,
                        [](CallContext& ctx, const Args& a) -> rtl::Variant { return tituloAberto(ctx, a); });
    catalog.addFunction(titulo + u"VALOR_MULTA"_s, 2,
                        [](CallContext& ctx, const Args& a) -> rtl::Variant { return tituloColuna(ctx, a, "MULTA"); });
    catalog.addFunction(titulo + u"VALOR_MORA"_s, 2,
                        [](CallContext& ctx, const Args& a) -> rtl::Variant { return tituloColuna(ctx, a, "JUROS"); });
    // The demo's VALOR_ATUALIZADO when set; otherwise open value, fine and interest.
    catalog.addFunction(titulo + u"VALOR_ATUALIZADO"_s, 2, [](CallContext& ctx, const Args& a) -> rtl::Variant {
        const double aberto = tituloAberto(ctx, a);
        // Checked before the stored value is read, so a settled title gives 0 even if its stored
        // updated value is still filled in.
        if (aberto <= 0) return 0.0;
        const rtl::Variant fixo = firstValue(
            ctx.connection,
            u"SELECT VALOR_ATUALIZADO FROM ZORPA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :k"_s,
            {bind("k", arg(a, 0))});
        if (!fixo.isNullOrEmpty()) return fixo.toDouble();
        // With 500 open, a fine of 10 and interest of 5, an overdue title gives 515; up to its due
        // date both charges are 0 and the result is 500.
        return aberto + tituloColuna(ctx, a, "MULTA") + tituloColuna(ctx, a, "JUROS");
    });

    const QString cheque = u"ZORPA_FIN.PKG_CHEQUE_PRE."_s;
    catalog.addFunction(cheque + u"VALOR_ABERTO"_s, 2,
                        [](CallContext& ctx, const Args& a) -> rtl::Variant { return chequeAberto(ctx, a); });
    catalog.addFunction(cheque + u"VALOR_ATUALIZADO"_s, 2, [](CallContext& ctx, const Args& a) -> rtl::Variant {
        const double aberto = chequeAberto(ctx, a);
        if (aberto <= 0) return 0.0;
        // Interest is added only after the due date, and a cheque has no fine: 500 open with
        // interest of 8 gives 508 when late and 500 otherwise.
        const bool atraso = overdue(ctx, u"ZORPA_FIN.CHEQUE_PRE"_s, u"SEQUENCIAL_CHEQUE_PRE"_s,
                                    u"VENCIMENTO"_s, a);
        return aberto + (atraso ? number(ctx,
                                         u"SELECT NVL(JUROS, 0) FROM ZORPA_FIN.CHEQUE_PRE "
                                                        "WHERE SEQUENCIAL_CHEQUE_PRE = :k"_s,
                                         {bind("k", arg(a, 0))})
                                : 0.0);
    });

    catalog.addFunction(u"ZORPA_FIN.CONVERSAO_MOEDAS"_s, 4, [](CallContext& ctx, const Args& a) -> rtl::Variant {
        // Equal currencies are answered before any lookup, so the conversion works even when that
        // currency has no quotation for the date.
        if (!arg(a, 0).isNullOrEmpty() && !arg(a, 1).isNullOrEmpty() && arg(a, 0).toInt64() == arg(a, 1).toInt64())
            return 1.0;
        // Both quotations are in the national currency, so their quotient is the factor from the
        // first currency to the second: 5.00 over 2.50 gives 2. Both use the same date, and either
        // may raise the missing quotation error.
        return cotacao(ctx, arg(a, 0), arg(a, 2)) / cotacao(ctx, arg(a, 1), arg(a, 2));
    });

    // The join is an inner one, so a title whose customer is not found gives null and not a
    // half-filled text.
    catalog.addFunction(u"ZORPA_FIN.DESCRICAO_TITULO_RECEBER"_s, 1, [](CallContext& ctx, const Args& a) {
        return firstValue(ctx.connection,
                          u"SELECT C.CODIGO_CLIENTE || ' - ' || C.RAZAO_SOCIAL FROM ZORPA_FIN.TITULO_RECEBER T, "
                                         "ZORPA_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
                                         "AND T.SEQUENCIAL_TITULO_RECEBER = :k"_s,
                          {bind("k", arg(a, 0))});
    });

    // Returns the number of direct children and not a 0/1 flag: an account with three gives 3, one
    // without any gives 0. Deeper levels are not counted.
    catalog.addFunction(u"ZORPA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS"_s, 1, [](CallContext& ctx, const Args& a) {
        return firstValue(ctx.connection,
                          u"SELECT COUNT(*) FROM ZORPA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_PAI = :k"_s,
                          {bind("k", arg(a, 0))});
    });

    catalog.addProcedure(
        u"ZORPA_FIN.PKG_CREDITO_IDENTIFICADO.EXCLUI_IDENTIFICACAO"_s,
        [](CallContext& ctx, Args& a) {
            // The settlement is the first argument and the credit the second. The link row is
            // removed before the settlement it names, and only for this pair of keys.
            exec(ctx, u"DELETE FROM ZORPA_FIN.CREDITO_IDENTIFICADO WHERE ID_CREDITO_IDENTIFICADO = :l "
                                     "AND ID_RECEBIMENTO_TITULO = :r"_s,
                 {bind("l", arg(a, 1)), bind("r", arg(a, 0))});
            // Since tituloAberto subtracts the settlement rows, removing this one raises the open
            // value of a title that is not written off by its gross value.
            exec(ctx, u"DELETE FROM ZORPA_FIN.RECEBIMENTO_TITULO WHERE ID_RECEBIMENTO_TITULO = :r"_s,
                 {bind("r", arg(a, 0))});
        },
        {db::ParamDirection::Input, db::ParamDirection::Input});

    catalog.addProcedure(
        u"ZORPA_FIN.PKG_INSTRUCAO_TITULO.GERAR_INSTRUCAO_RETIRADA_AUTO"_s,
        [](CallContext& ctx, Args& a) {
            // An instruction of this code already present for the title ends the call, so calling
            // twice does not add a second row.
            if (!firstValue(ctx.connection,
                            u"SELECT 1 FROM ZORPA_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = :t "
                                           "AND CODIGO_INSTRUCAO = 2"_s,
                            {bind("t", arg(a, 0))})
                     .isNullOrEmpty())
                return;
            exec(ctx, u"INSERT INTO ZORPA_FIN.INSTRUCAO_TITULO (SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO, "
                                     "SEQUENCIAL_REMESSA, CODIGO_INSTRUCAO_COBRANCA, DATA_CRIACAO) VALUES (:t, 2, NULL, 2, SYSDATE)"_s,
                 {bind("t", arg(a, 0))});
        },
        {db::ParamDirection::Input});

    // The bank-movement package: clear forgets the remembered movement data;
    // set remembers it and gives every credit of the account still without a
    // movement (the manual credit just saved) a movement of its own.
    catalog.addProcedure(u"ZORPA_FIN.PKG_CREDITO_INDEFINIDO.CLEAR_MOVIMENTO_BANCARIO"_s,
                         [](CallContext& ctx, Args&) {
                             // Only the remembered data goes; movements already created and the
                             // credits linked to them stay as they are.
                             exec(ctx, u"DELETE FROM ZORPA_FIN.ESTADO_MOVIMENTO_CREDITO"_s, {});
                         });
    catalog.addProcedure(
        u"ZORPA_FIN.PKG_CREDITO_INDEFINIDO.SET_MOVIMENTO_BANCARIO"_s,
        [](CallContext& ctx, Args& a) {
            // Emptying the table before the insert leaves just the latest data, so repeated calls
            // do not pile up rows.
            exec(ctx, u"DELETE FROM ZORPA_FIN.ESTADO_MOVIMENTO_CREDITO"_s, {});
            exec(ctx, u"INSERT INTO ZORPA_FIN.ESTADO_MOVIMENTO_CREDITO (SEQUENCIAL_CONTA_CORRENTE, DATA, "
                                     "CODIGO_HISTORICO, CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO, CODIGO_EMPRESA) "
                                     "VALUES (:c, :d, :h, :e, :doc, :emp)"_s,
                 {bind("c", arg(a, 0)), bind("d", arg(a, 1)), bind("h", arg(a, 2)), bind("e", arg(a, 3)),
                  bind("doc", arg(a, 4)), bind("emp", arg(a, 5))});
            auto cursor = ctx.connection.openCursor(
                u"SELECT ID_CREDITO_INDEFINIDO, VALOR FROM ZORPA_FIN.CREDITO_INDEFINIDO "
                               "WHERE SEQUENCIAL_MOVIMENTO_BANCARIO IS NULL AND ORIGEM = 'M' ORDER BY 1"_s,
                {});
            // The rows are collected first and the cursor is released before any write, because
            // the loop below updates the very column this query filters on.
            std::vector<std::vector<rtl::Variant>> creditos;
            std::vector<rtl::Variant> linha;
            while (cursor->next(linha)) creditos.push_back(linha);
            cursor.reset();
            for (const auto& c : creditos) {
                // Each credit draws its own number, which serves both as the key of the new
                // movement and as the link stored in the credit.
                const rtl::Variant seq = firstValue(ctx.connection, u"SELECT ZORPA_FIN.SQ_MOVIMENTO_BANCARIO.NEXTVAL FROM DUAL"_s);
                // Account, date, history, kind, document and company come from the arguments and
                // are the same for all movements of the call; only key and amount vary by credit.
                // TRUNC drops the time of day here, while the remembered row receives the date as
                // passed.
                exec(ctx, u"INSERT INTO ZORPA_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, "
                                         "SEQUENCIAL_CONTA_CORRENTE, DATA, CODIGO_HISTORICO, CODIGO_ESPECIE_MOVIMENTO, "
                                         "DOCUMENTO, VALOR, ORIGEM, CODIGO_EMPRESA) VALUES (:s, :c, TRUNC(:d), :h, :e, :doc, "
                                         ":v, 'M', :emp)"_s,
                     {bind("s", seq), bind("c", arg(a, 0)), bind("d", arg(a, 1)), bind("h", arg(a, 2)), bind("e", arg(a, 3)),
                      bind("doc", arg(a, 4)), bind("v", c[1]), bind("emp", arg(a, 5))});
                // Filling in the movement number takes the credit out of the selection above, so a
                // later call does not create another movement for it.
                exec(ctx, u"UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET SEQUENCIAL_MOVIMENTO_BANCARIO = :s "
                                         "WHERE ID_CREDITO_INDEFINIDO = :id"_s,
                     {bind("s", seq), bind("id", c[0])});
            }
        },
        std::vector<db::ParamDirection>(6, db::ParamDirection::Input));
}

}  // namespace hostdb::packages
