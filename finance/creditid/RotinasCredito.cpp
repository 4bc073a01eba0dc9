/*
 * Identifies a bank credit by settling titles and pre-dated cheques against it and by recording
 * refunds, and also creates, reverses and deletes the credits. A settlement opens a transaction,
 * locks the credit with travaCredito, checks the document and the amounts, writes the rows and
 * lets dataIdentificacao recompute the credit's date before the commit. The title and cheque
 * engines serve both a proposal, which stops before the rows are written, and the real settlement.
 * The database holds the shared state, so limits are checked under the credit's lock, before the
 * new row goes in. The remaining functions find documents, supply display figures and build SQL
 * fragments.
 */
#include "finance/creditid/RotinasCredito.h"
#include "finance/creditid/RotinasInternas.h"

#include "db/Transaction.h"

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace creditid {

const QString kMsgUltrapassaCredito = u"ATENÇÃO: O Total líquido dos (Títulos, Cheques e Devoluções Créditos) ultrapassam o valor do crédito!"_s;

// Refusal for a title whose SITUACAO_APROVACAO is something other than 'A'; baixa picks this text
// or the next one by pedido.detalhado.
const QString kMsgTituloNaoAutorizado =
    u"Atenção! Não é permitido incluir Títulos a Receber originados de Notas de Saída não autorizada!"_s;
const QString kMsgTituloNaoAutorizadoDetalhe =
    u"Atenção! Não é permitdo incluir Títulos a Receber originados de Notas de Saída não autorizada!"_s;
const QString kMsgBrutoMaiorCheque = u"Total de Valor Bruto maior que Valor do Cheque!"_s;

const QString kMsgTitulosDeOutroCliente = u"Atenção! Operação não permitida! Os Títulos vinculados não pertencem ao mesmo Cliente ou a mesma Rede do Cliente da "
    "Identificação de Crédito! Por favor, efetue a correção para prosseguir!"_s;

namespace interno {

// The name goes without the colon that marks it in the SQL text, and is read as Latin-1.
db::BindValue b(const char* nome, const rtl::Variant& v) { return db::BindValue{QString::fromLatin1(nome), v}; }

// Takes the first row and ignores the rest, so a query that can match several rows needs an ORDER
// BY to make the choice definite, as in contaDoSlot and localizaTitulo. nullopt means that no row
// matched.
std::optional<Linha> linha(db::Connection& conn, const QString& sql, const db::BindList& p)
{
    auto c = conn.openCursor(sql, p);
    Linha l;
    if (!c->next(l)) return std::nullopt;
    return l;
}

// No row and a null first column give the same null result. The "SELECT 1" probes in this code
// rely on that: an empty answer means the condition did not hold.
rtl::Variant valor(db::Connection& conn, const QString& sql, const db::BindList& p)
{
    auto l = linha(conn, sql, p);
    return l && !l->empty() ? l->front() : rtl::Variant::null();
}

// Each row becomes cents before it is added, so many small amounts do not build up a
// floating-point error: 0.10 and 0.20 add as 10 and 20. Null amounts are skipped and an empty
// result gives 0.
Centavos somaCentavos(db::Connection& conn, const QString& sql, const db::BindList& p)
{
    auto c = conn.openCursor(sql, p);
    Linha l;
    Centavos total = 0;
    while (c->next(l))
        if (!l[0].isNullOrEmpty()) total += centavos(l[0].toDouble());
    return total;
}

// Reads a missing number as zero. Where missing and zero differ, as with the discount date of a
// title, the caller tests the variant itself first.
double num(const rtl::Variant& v) { return v.isNullOrEmpty() ? 0.0 : v.toDouble(); }

// The result is used as the number of rows touched: 1 confirms a lock or a change of state, and 0
// leads to an insert or to a refusal.
int64_t executa(db::Connection& conn, const QString& sql, db::BindList p) { return conn.execute(sql, p); }

// The key is drawn before the insert so that the same number can go into a second row, such as the
// link to a receipt. An Oracle sequence does not take numbers back, so a refusal after this point
// leaves a gap.
int64_t proximo(db::Connection& conn, const QString& sequencia)
{
    return valor(conn, u"SELECT %1.NEXTVAL FROM DUAL"_s.arg(sequencia), {}).toInt64();
}

// Locks the credit and loads it together with its bank movement and account. The caller must
// already have a transaction open and keep it until its own writes are done, or the lock would not
// cover them. Company, date and currency come from the movement and the account, not from the
// credit row.
Credito travaCredito(db::Connection& conn, int64_t id)
{
    // Writing the row takes the lock (the write lock on SQLite) before anything is read.
    const int64_t n = executa(conn,
                              u"UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET VALOR = VALOR "
                                             "WHERE ID_CREDITO_INDEFINIDO = :id AND USUARIO_ESTORNO IS NULL"_s,
                              {b("id", id)});
    // n is 0 for an unknown or reversed credit, and the query is then skipped. That case, a
    // company without permission and a credit with no bank movement all end in the same refusal.
    auto l = n == 1 ? linha(conn,
                            u"SELECT CI.VALOR, CI.SEQUENCIAL_MOVIMENTO_BANCARIO, CI.CODIGO_TIPO_BAIXA, "
                                           "CI.SEQUENCIAL_MOVIMENTO_DEVOLUCAO, CI.DATA_IDENTIFICACAO, M.DATA, M.CODIGO_EMPRESA, "
                                           "M.SEQUENCIAL_CONTA_CORRENTE, C.CODIGO_INDICE "
                                           "FROM ZORPA_FIN.CREDITO_INDEFINIDO CI, ZORPA_FIN.MOVIMENTO_BANCARIO M, "
                                           "ZORPA_FIN.CONTA_CORRENTE C "
                                           "WHERE CI.ID_CREDITO_INDEFINIDO = :id "
                                           "AND M.SEQUENCIAL_MOVIMENTO_BANCARIO = CI.SEQUENCIAL_MOVIMENTO_BANCARIO "
                                           "AND C.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE "
                                           "AND ZORPA.PERMISSAO_EMPRESA(M.CODIGO_EMPRESA) = 1"_s,
                            {b("id", id)})
                    : std::nullopt;
    if (!l) throw ErroCredito(u"Crédito inexistente, estornado ou de empresa não permitida!"_s);
    Credito c;
    c.id = id;
    c.valor = centavos(num((*l)[0]));
    c.movimento = (*l)[1];
    c.tipoBaixa = (*l)[2];
    c.movimentoDevolucao = (*l)[3];
    c.dataIdentificacao = (*l)[4];
    c.data = (*l)[5].toDouble();
    c.empresa = (*l)[6].toInt64();
    c.conta = (*l)[7].toInt64();
    c.indice = (*l)[8].toInt64();
    return c;
}

// Adds up what already uses the credit. Titles and cheques are found by the bank movement and
// refunds by the credit's key, which is why both are passed. With a null movement the SQL
// comparison matches nothing, so titles and cheques count as zero.
TotaisCredito totais(db::Connection& conn, int64_t id, Centavos valorCredito, const rtl::Variant& movimento)
{
    TotaisCredito t;
    t.valor = valorCredito;
    // EXISTS leaves out receipts of this movement that are not linked to a credit, and counts a
    // receipt once however many links it has, which a join would not.
    t.titulos = somaCentavos(conn,
                             u"SELECT R.VALOR_LIQUIDO FROM ZORPA_FIN.RECEBIMENTO_TITULO R "
                                            "WHERE R.SEQUENCIAL_MOVIMENTO_BANCARIO = :m AND EXISTS (SELECT 1 FROM "
                                            "ZORPA_FIN.CREDITO_IDENTIFICADO X WHERE X.ID_RECEBIMENTO_TITULO = R.ID_RECEBIMENTO_TITULO)"_s,
                             {b("m", movimento)});
    t.cheques = somaCentavos(conn,
                             u"SELECT VALOR_LIQUIDO FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE "
                                            "WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :m"_s,
                             {b("m", movimento)});
    t.devolucoes = somaCentavos(conn,
                                u"SELECT M.VALOR FROM ZORPA_FIN.MOVIMENTO_BANCARIO M, "
                                               "ZORPA_FIN.CREDITO_IDENTIFICADO_DEVOLUCAO D WHERE D.ID_CREDITO_INDEFINIDO = :id "
                                               "AND M.SEQUENCIAL_MOVIMENTO_BANCARIO = D.SEQUENCIAL_MOVIMENTO_BANCARIO"_s,
                                {b("id", id)});
    return t;
}

// Must run before the new row is inserted, since extra would otherwise count twice, and under the
// lock of travaCredito, so that two sessions cannot both use the same remainder. Reaching the
// value exactly is allowed: with a credit of 1000.00 and 700.00 identified, 300.00 passes and
// 300.01 is refused.
void verificaLimite(db::Connection& conn, const Credito& c, Centavos extra)
{
    if (totais(conn, c.id, c.valor, c.movimento).identificado() + extra > c.valor) throw ErroCredito(kMsgUltrapassaCredito);
}

// Derives the date from the stored rows, so it has to run after the inserts or deletes of the
// operation. The value and movement come from the Credito passed in, which must therefore reflect
// what the row now holds.
void dataIdentificacao(db::Connection& conn, const Credito& c)
{
    const TotaisCredito t = totais(conn, c.id, c.valor, c.movimento);
    // A credit that has a refund movement of its own counts as identified whatever its totals are.
    // Otherwise the totals must match to the cent. When they do, a date already present is kept,
    // so a later recalculation does not move the day of identification.
    if (t.identificado() != t.valor && c.movimentoDevolucao.isNullOrEmpty())
        executa(conn, u"UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET DATA_IDENTIFICACAO = NULL "
                                     "WHERE ID_CREDITO_INDEFINIDO = :id"_s,
                {b("id", c.id)});
    else
        executa(conn, u"UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET DATA_IDENTIFICACAO = TRUNC(SYSDATE) "
                                     "WHERE ID_CREDITO_INDEFINIDO = :id AND DATA_IDENTIFICACAO IS NULL"_s,
                {b("id", c.id)});
}

// A ledger account given by its number: its code, after the checks of a settlement slot.
rtl::Variant contaDoSlot(db::Connection& conn, const rtl::Variant& numero, int64_t empresa, const QString& nome)
{
    // An empty or zero number is not an error here: the slot gets no account. Reporting a slot
    // that has an amount but no account is the work of faltaContaSlot.
    if (numero.isNullOrEmpty() || numero.toDouble() == 0) return rtl::Variant::null();
    // The company's own account, else one of the companies it is a branch of.
    auto l = linha(conn,
                   u"SELECT CODIGO_CONTA_CONTABIL, NVL(ATIVA, 0), "
                                  "ZORPA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CODIGO_CONTA_CONTABIL) "
                                  "FROM ZORPA_FIS.CONTA_CONTABIL WHERE CONTA = :conta AND (CODIGO_EMPRESA = :empresa "
                                  "OR CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA FROM ZORPA_FIS.FILIAL E "
                                  "WHERE E.CODIGO_EMPRESA_FILIAL = :empresa)) "
                                  "ORDER BY CASE WHEN CODIGO_EMPRESA = :empresa THEN 0 ELSE 1 END"_s,
                   {b("conta", numero), b("empresa", empresa)});
    // The level is tested first, so an inactive account that has children is reported for its
    // level. A number that matches no account falls through to the "não está ativa" message.
    if (l && (*l)[2].toInt64() > 0) throw ErroCredito(u"A conta %1 não é do último nível !"_s.arg(nome));
    if (!l || (*l)[1].toInt64() == 0) throw ErroCredito(u"A conta %1 não está ativa !"_s.arg(nome));
    // The result is the internal code that the receipt columns store, not the number the user
    // typed.
    return (*l)[0];
}

// Zero passes. The list is checked in the order given and the first negative amount stops the
// operation.
void recusaNegativos(std::initializer_list<Centavos> valores)
{
    for (Centavos v : valores)
        if (v < 0) throw ErroCredito(u"Valores negativos não são permitidos na baixa!"_s);
}

// The callers use the columns by position: 0 to 3 are the account numbers, 4 to 7 the fine and
// interest switches of the two additions, 8 to 11 the discount and rebate switches of the two
// discounts. The outer joins keep the row when a default account is not set, so nullopt means the
// company has no parameters.
std::optional<Linha> parametros(db::Connection& conn, int64_t empresa)
{
    // The defaults are stored as internal codes; the slots take them as the
    // account numbers the user sees and types.
    return linha(conn,
                 u"SELECT CA1.CONTA, CA2.CONTA, CD1.CONTA, CD2.CONTA, "
                                "P.REC_ACRESCIMO1_MULTA, P.REC_ACRESCIMO1_MORA, P.REC_ACRESCIMO2_MULTA, P.REC_ACRESCIMO2_MORA, "
                                "P.REC_DESCONTO1_DESCONTO_ATE, P.REC_DESCONTO1_ABATIMENTO, P.REC_DESCONTO2_DESCONTO_ATE, "
                                "P.REC_DESCONTO2_ABATIMENTO FROM ZORPA_FIN.PARAMETROS P, ZORPA_FIS.CONTA_CONTABIL CA1, "
                                "ZORPA_FIS.CONTA_CONTABIL CA2, ZORPA_FIS.CONTA_CONTABIL CD1, ZORPA_FIS.CONTA_CONTABIL CD2 "
                                "WHERE P.CODIGO_EMPRESA = :e AND CA1.CODIGO_CONTA_CONTABIL (+) = P.REC_ACRESCIMO1 "
                                "AND CA2.CODIGO_CONTA_CONTABIL (+) = P.REC_ACRESCIMO2 "
                                "AND CD1.CODIGO_CONTA_CONTABIL (+) = P.REC_DESCONTO1 "
                                "AND CD2.CODIGO_CONTA_CONTABIL (+) = P.REC_DESCONTO2"_s,
                 {b("e", empresa)});
}

// A switch is on only at exactly 1; null and other numbers count as off.
bool liga(const rtl::Variant& v) { return !v.isNullOrEmpty() && v.toInt64() == 1; }

}  // namespace interno

using namespace interno;

// Two clients match when they have the same code or share a filled CGC_MATRIZ. Rows without that
// value never match through it, since the query demands that it is not null.
bool mesmaRedeCliente(db::Connection& conn, const rtl::Variant& cliente, const rtl::Variant& outro)
{
    // An unknown client matches nobody, not even another unknown one.
    if (cliente.isNullOrEmpty() || outro.isNullOrEmpty()) return false;
    // Equal codes are settled without a query, which also covers a client that has no CGC_MATRIZ.
    if (cliente.toInt64() == outro.toInt64()) return true;
    return !valor(conn,
                  u"SELECT 1 FROM ZORPA_FIN.CLIENTE C1, ZORPA_FIN.CLIENTE C2 WHERE C1.CODIGO_CLIENTE = :a "
                                 "AND C2.CODIGO_CLIENTE = :b AND C1.CGC_MATRIZ IS NOT NULL AND C1.CGC_MATRIZ = C2.CGC_MATRIZ"_s,
                  {b("a", cliente.toInt64()), b("b", outro.toInt64())})
                .isNullOrEmpty();
}

// A company without parameters gets empty accounts here, whereas the settlement itself refuses to
// go on without them. The amounts of the result stay at zero.
ReceitaTitulo contasPadrao(db::Connection& conn, int64_t empresa)
{
    ReceitaTitulo r;
    if (auto p = parametros(conn, empresa)) {
        r.contaAcrescimo1 = (*p)[0];
        r.contaAcrescimo2 = (*p)[1];
        r.contaDesconto1 = (*p)[2];
        r.contaDesconto2 = (*p)[3];
    }
    return r;
}

bool controleFinanceiroOPAtivo(db::Connection& conn, const rtl::Variant& itemOrdemPagamento, int64_t empresa)
{
    // The parameter is looked up only for a positive payment order item and a real company; a
    // movement without such an item answers false with no query.
    if (itemOrdemPagamento.isNullOrEmpty() || itemOrdemPagamento.toDouble() <= 0 || empresa <= 0) return false;
    return valor(conn,
                 u"SELECT NVL(ATIVA_CONTROLE_FINANCEIRO_OP, 0) FROM ZORPA_VEN.PARAMETRO_EXPORTACAO "
                 "WHERE CODIGO_EMPRESA = :e"_s,
                 {b("e", empresa)})
               .toInt64()
           == 1;
}

// Returns the key of a title not yet settled in a permitted company, or 0 when nothing matches.
// criterio 0 searches by key, 1 by title number, and other values treat the text as a bar code.
// When several titles match, the lowest key wins.
int64_t localizaTitulo(db::Connection& conn, int criterio, const QString& texto)
{
    const QString base = u"SELECT SEQUENCIAL_TITULO_RECEBER FROM ZORPA_FIN.TITULO_RECEBER WHERE %1 = :v "
                                        "AND DATA_BAIXA IS NULL AND ZORPA.PERMISSAO_EMPRESA(CODIGO_EMPRESA_LOCAL) = 1 "
                                        "ORDER BY SEQUENCIAL_TITULO_RECEBER"_s;
    // A column name cannot be a bind variable, so arg() puts it into the statement, while the
    // searched value travels as :v.
    const auto busca = [&](const char* coluna, const rtl::Variant& v) {
        const rtl::Variant k = valor(conn, base.arg(QString::fromLatin1(coluna)), {b("v", v)});
        return k.isNullOrEmpty() ? int64_t(0) : k.toInt64();
    };
    const QString t = texto.trimmed();
    if (t.isEmpty()) return 0;
    if (criterio == 0) {
        // Text that is not a whole number cannot be a key, so it gives 0 without a query.
        bool ok = false;
        const qlonglong chave = t.toLongLong(&ok);
        return ok ? busca("SEQUENCIAL_TITULO_RECEBER", rtl::Variant(chave)) : 0;
    }
    if (criterio == 1) return busca("NUMERO_TITULO", t);
    bool ok = false;
    // The first three characters are read as the bank code. If they are not numeric, bank 0 is
    // looked up instead.
    const int banco = t.left(3).toInt(&ok);
    auto posicao = linha(conn,
                         u"SELECT POS_ID_TITULO_CODIGO_BARRA, TAM_ID_TITULO_CODIGO_BARRA FROM ZORPA_FIN.BANCO "
                                        "WHERE CODIGO_BANCO = :b"_s,
                         {b("b", ok ? banco : 0)});
    if (posicao && !(*posicao)[0].isNullOrEmpty() && !(*posicao)[1].isNullOrEmpty()) {
        // The stored position counts from 1 and mid() from 0, hence the subtraction: position 20
        // with size 10 reads characters 20 to 29 through mid(19, 10).
        const QString numero = t.mid(int((*posicao)[0].toInt64()) - 1, int((*posicao)[1].toInt64()));
        if (const int64_t k = busca("NUMERO_TITULO_BANCO", numero)) return k;
    }
    // The whole text is tried last, both when the bank has no position configured and when the
    // extracted number finds nothing. A bank number typed directly can therefore still be found.
    return busca("NUMERO_TITULO_BANCO", t);
}

// The reversal is tested before the date, so a credit with a reversal user is ESTORNADO whatever
// its identification date says. An unknown credit gives an empty string.
QString situacaoCredito(db::Connection& conn, int64_t idCredito)
{
    auto l = linha(conn,
                   u"SELECT DATA_IDENTIFICACAO, USUARIO_ESTORNO FROM ZORPA_FIN.CREDITO_INDEFINIDO "
                                  "WHERE ID_CREDITO_INDEFINIDO = :id"_s,
                   {b("id", idCredito)});
    if (!l) return QString();
    if (!(*l)[1].isNullOrEmpty()) return u"ESTORNADO"_s;
    return (*l)[0].isNullOrEmpty() ? u"PENDENTE"_s : u"IDENTIFICADO"_s;
}

// Reads without a lock, so the figures can be outdated as soon as they are returned. A settlement
// has to rely on verificaLimite under the credit's lock instead. An unknown credit gives empty
// totals.
TotaisCredito totaisCredito(db::Connection& conn, int64_t idCredito)
{
    auto l = linha(conn,
                   u"SELECT VALOR, SEQUENCIAL_MOVIMENTO_BANCARIO FROM ZORPA_FIN.CREDITO_INDEFINIDO "
                                  "WHERE ID_CREDITO_INDEFINIDO = :id"_s,
                   {b("id", idCredito)});
    if (!l) return {};
    return totais(conn, idCredito, centavos(num((*l)[0])), (*l)[1]);
}

// Recomputes the date on its own, in its own transaction. The credit is locked and loaded first,
// as the argument of dataIdentificacao, so the totals are read under the lock.
void atualizaDataIdentificacao(db::Connection& conn, int64_t idCredito)
{
    db::TransactionGuard g(conn);
    dataIdentificacao(conn, travaCredito(conn, idCredito));
    g.commit();
}

namespace {

// Shared engine of propostaBaixaTitulo and baixaTitulo. With proposta set it computes the figures
// and returns before a receipt is written; otherwise it settles the title and returns the
// receipt's key. ajuste, when given, replaces the calculated figures after its own checks. A
// proposal does not test the ledger accounts or the credit's limit, so the settlement can still
// refuse what was proposed.
int64_t baixa(db::Connection& conn, const PedidoBaixaTitulo& pedido, const ReceitaTitulo* ajuste, ReceitaTitulo* proposta)
{
    db::TransactionGuard g(conn);
    // The credit is locked before the document, here and in baixaChq. Keeping one order avoids two
    // sessions each holding the row the other one waits for.
    const Credito c = travaCredito(conn, pedido.idCredito);
    // Assigning the value to itself changes nothing but locks the title, so a second settlement of
    // it waits here and then reads the state the first one left.
    executa(conn, u"UPDATE ZORPA_FIN.TITULO_RECEBER SET VALOR = VALOR WHERE SEQUENCIAL_TITULO_RECEBER = :t"_s,
            {b("t", pedido.titulo)});
    // The columns are used by position further down: 0 company, 1 approval, 2 currency, 3 discount
    // percentage, 4 rebate, 5 discount date, 6 original due date. A title already settled or in a
    // company without permission returns no row.
    auto t = linha(conn,
                   u"SELECT CODIGO_EMPRESA_LOCAL, NVL(SITUACAO_APROVACAO, 'A'), CODIGO_INDICE, DESCONTO, "
                                  "ABATIMENTO, DATA_DESCONTO, DATA_VENCIMENTO_ORIGINAL FROM ZORPA_FIN.TITULO_RECEBER "
                                  "WHERE SEQUENCIAL_TITULO_RECEBER = :t AND DATA_BAIXA IS NULL "
                                  "AND ZORPA.PERMISSAO_EMPRESA(CODIGO_EMPRESA_LOCAL) = 1"_s,
                   {b("t", pedido.titulo)});
    if (!t) throw ErroCredito(u"Título receber inexistente nesta empresa!"_s);
    // The query turns a null approval into 'A', so a title without approval status is accepted.
    if ((*t)[1].toString() != QLatin1String("A"))
        throw ErroCredito(pedido.detalhado ? kMsgTituloNaoAutorizadoDetalhe : kMsgTituloNaoAutorizado);
    const rtl::Variant clienteTitulo = valor(
        conn, u"SELECT CODIGO_CLIENTE FROM ZORPA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t"_s,
        {b("t", pedido.titulo)});
    // The comparison is skipped when the request names no client. When it does, a title without a
    // client is refused, because mesmaRedeCliente never matches an empty one.
    if (!pedido.cliente.isNullOrEmpty() && !mesmaRedeCliente(conn, pedido.cliente, clienteTitulo))
        throw ErroCredito(u"Atenção! Não é permitido informar títulos de clientes diferente do Cliente informado "
                                         "na Identificação de Crédito ou que não pertençam a mesma rede!"_s);
    // Compares this title's client with the client of each title already linked to the credit, so
    // one credit does not mix networks. The first linked title has nothing to be compared with.
    if (pedido.verificaRede) {
        auto vinculados = conn.openCursor(
            u"SELECT DISTINCT T.CODIGO_CLIENTE FROM ZORPA_FIN.CREDITO_IDENTIFICADO X, "
                           "ZORPA_FIN.RECEBIMENTO_TITULO R, ZORPA_FIN.TITULO_RECEBER T "
                           "WHERE X.ID_CREDITO_INDEFINIDO = :c AND R.ID_RECEBIMENTO_TITULO = X.ID_RECEBIMENTO_TITULO "
                           "AND T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER"_s,
            {b("c", c.id)});
        std::vector<rtl::Variant> clientes;
        Linha l;
        while (vinculados->next(l)) clientes.push_back(l[0]);
        // The codes are collected and the cursor is dropped before the loop, because
        // mesmaRedeCliente runs queries on the same connection.
        vinculados.reset();
        for (const rtl::Variant& outro : clientes)
            if (!mesmaRedeCliente(conn, clienteTitulo, outro))
                throw ErroCredito(u"Atenção! Operação não permitida! Os Títulos vinculados não pertencem ao "
                                                 "mesmo Cliente ou a mesma Rede do Cliente da Identificação de Crédito! "
                                                 "Por favor, verifique."_s);
    }
    const int64_t empresaLocal = (*t)[0].toInt64();
    if (empresaLocal != c.empresa) {
        // The refusal is worded as a question: the caller can ask the user and repeat the request
        // with moverEmpresaLocal set. A proposal neither refuses nor moves the title, so the
        // figures can be seen before that answer.
        if (!pedido.moverEmpresaLocal && !proposta)
            throw ErroCredito(u"O Título não pertence a mesma empresa da conta seleciona.Deseja alterar a "
                                             "empresa local (%1) para a mesma empresa da conta (%2)?"_s
                                  .arg(empresaLocal)
                                  .arg(c.empresa));
        // The move belongs to this transaction, so the title changes company only if the
        // settlement as a whole is committed.
        if (!proposta)
            executa(conn, u"UPDATE ZORPA_FIN.TITULO_RECEBER SET CODIGO_EMPRESA_LOCAL = :e "
                                         "WHERE SEQUENCIAL_TITULO_RECEBER = :t"_s,
                    {b("e", c.empresa), b("t", pedido.titulo)});
    }
    // The parameters are those of the credit's company, not the title's, and the accounts of the
    // slots are checked against that same company later.
    auto p = parametros(conn, c.empresa);
    if (!p) throw ErroCredito(u"Parâmetros Financeiros inexistente nesta empresa!"_s);
    // Whole days are compared. A credit stored at 45000.75 and an identification at 45000.0 are
    // the same day and pass, which a plain comparison would refuse.
    if (std::floor(c.data) > std::floor(pedido.dataIdentificacao))
        throw ErroCredito(u"Data da Identificação não pode ser menor que a data de entrada do crédito!"_s);

    // One list of binds serves the four functions, so open value, fine, interest and updated value
    // all refer to the same whole day.
    const db::BindList tb{b("t", pedido.titulo), b("d", std::floor(pedido.dataIdentificacao))};
    auto v = linha(conn,
                   u"SELECT ZORPA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:t, :d), "
                                  "ZORPA_FIN.PKG_TITULO_RECEBER.VALOR_MULTA(:t, :d), "
                                  "ZORPA_FIN.PKG_TITULO_RECEBER.VALOR_MORA(:t, :d), "
                                  "ZORPA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(:t, :d) FROM DUAL"_s,
                   tb);
    ValoresTitulo vt;
    vt.aberto = num((*v)[0]);
    vt.multa = num((*v)[1]);
    vt.mora = num((*v)[2]);
    vt.atualizado = num((*v)[3]);
    // A title can be fully paid by its receipts and still have no DATA_BAIXA, so the open value
    // decides here as well. It is tested before any conversion, in the title's own currency.
    if (centavos(vt.aberto) <= 0) throw ErroCredito(u"Título receber inexistente nesta empresa!"_s);

    // A title in another currency is valued in the account's.
    double cotacao = 1;
    // Conversion needs both a filled MOEDA_ESTRANGEIRA1 and two different currencies. Otherwise
    // cotacao stays 1, and 1 is what the receipt stores.
    const int64_t indiceTitulo = (*t)[2].toInt64();
    if (!valor(conn, u"SELECT MOEDA_ESTRANGEIRA1 FROM ZORPA.CONFIG_ZORPA"_s, {}).isNullOrEmpty()
        && indiceTitulo != c.indice) {
        // The four amounts are scaled by one rate so they stay consistent: at a rate of 5, 100.00
        // open with a fine of 2.00 becomes 500.00 and 10.00. The percentage discount is loaded
        // afterwards and applies to the converted open value.
        cotacao = valor(conn, u"SELECT ZORPA_FIN.CONVERSAO_MOEDAS(:de, :para, :d, 'R') FROM DUAL"_s,
                        {b("de", indiceTitulo), b("para", c.indice), b("d", std::floor(pedido.dataIdentificacao))})
                      .toDouble();
        vt.aberto *= cotacao;
        vt.multa *= cotacao;
        vt.mora *= cotacao;
        vt.atualizado *= cotacao;
    }
    vt.descontoPercentual = num((*t)[3]);
    vt.abatimento = num((*t)[4]);
    // Without a date the optional stays empty and calculaRecebimento grants no percentage
    // discount.
    if (!(*t)[5].isNullOrEmpty()) vt.dataDesconto = (*t)[5].toDouble();
    // Days are counted from the original due date: due on day 45000 and identified on 45010 gives
    // 10. An earlier identification gives a negative number, which calculaRecebimento treats as
    // not overdue, and a missing due date leaves 0.
    if (!(*t)[6].isNullOrEmpty())
        vt.diasAtraso = static_cast<int>(std::floor(pedido.dataIdentificacao) - std::floor((*t)[6].toDouble()));

    ChavesParametros chaves;
    // Indexes 4 to 11 follow the column order of the query in parametros; a change there has to be
    // repeated here.
    chaves.multa1 = liga((*p)[4]);
    chaves.mora1 = liga((*p)[5]);
    chaves.multa2 = liga((*p)[6]);
    chaves.mora2 = liga((*p)[7]);
    chaves.descontoAte1 = liga((*p)[8]);
    chaves.abatimento1 = liga((*p)[9]);
    chaves.descontoAte2 = liga((*p)[10]);
    chaves.abatimento2 = liga((*p)[11]);
    // The credit's own date is passed, not the identification date, so money that arrived in time
    // keeps the percentage discount. With a discount date of 45005, a credit of 45003 and an
    // identification on 45010, the discount still applies.
    const Recebimento calculado = calculaRecebimento(vt, chaves, c.data);
    // The default account is proposed only for a slot that has an amount, so empty slots show no
    // account.
    const auto padrao = [](Centavos v, const rtl::Variant& conta) { return v != 0 ? conta : rtl::Variant::null(); };
    ReceitaTitulo receita{calculado, padrao(calculado.acrescimo1, (*p)[0]), padrao(calculado.acrescimo2, (*p)[1]),
                          padrao(calculado.desconto1, (*p)[2]), padrao(calculado.desconto2, (*p)[3])};
    if (ajuste) {
        const Recebimento& a = ajuste->valores;
        // Signs are checked before the other rules, because a negative slot could otherwise be
        // balanced by another one and still satisfy the sum below.
        recusaNegativos({a.bruto, a.liquido, a.acrescimo1, a.acrescimo2, a.desconto1, a.desconto2});
        // The calculated gross is the open value, so it is the ceiling for the adjusted gross. A
        // smaller gross is a partial settlement: 300.00 of 500.00 open is accepted.
        if (a.bruto > receita.valores.bruto)
            throw ErroCredito(u"Total de Valor Bruto maior que Valor do Título!"_s);
        if (a.bruto == 0) throw ErroCredito(u"O valor bruto da baixa deve ser maior que zero!"_s);
        // The net must follow from the slots to the cent: 500.00 gross with 10.00 added and 5.00
        // discounted has to come with 505.00.
        if (a.bruto + a.acrescimo1 + a.acrescimo2 - a.desconto1 - a.desconto2 != a.liquido)
            throw ErroCredito(u"O valor líquido deve ser o bruto mais os acréscimos menos os descontos!"_s);
        // The adjustment replaces amounts and accounts alike; none of the default accounts is
        // filled in for a slot the user left empty.
        receita = *ajuste;
    }
    const Recebimento r = receita.valores;
    // Calculated figures did not pass through the block above, so this is their only test for
    // negative amounts.
    recusaNegativos({r.bruto, r.liquido, r.acrescimo1, r.acrescimo2, r.desconto1, r.desconto2});
    // A proposal ends here without a commit, and no receipt or link has been written at this
    // point.
    if (proposta) {
        *proposta = receita;
        return 0;
    }

    // A slot without an amount stores no account even if one was given. For the others the number
    // is turned into its code, or the settlement is refused, before the first insert.
    const auto conta = [&](Centavos v, const rtl::Variant& numero, const char* nome) {
        return v != 0 ? contaDoSlot(conn, numero, c.empresa, QString::fromUtf8(nome)) : rtl::Variant::null();
    };
    const rtl::Variant ca1 = conta(r.acrescimo1, receita.contaAcrescimo1, "acréscimo 1");
    const rtl::Variant ca2 = conta(r.acrescimo2, receita.contaAcrescimo2, "acréscimo 2");
    const rtl::Variant cd1 = conta(r.desconto1, receita.contaDesconto1, "desconto 1");
    const rtl::Variant cd2 = conta(r.desconto2, receita.contaDesconto2, "desconto 2");

    // Last check before the insert. The net is what uses up the credit, since totais adds up
    // VALOR_LIQUIDO, so additions count against it and discounts do not.
    verificaLimite(conn, c, r.liquido);

    const int64_t id = proximo(conn, u"ZORPA_FIN.SQ_RECEB_TITULO"_s);
    // The receipt hangs on the credit's own bank movement and settlement type, and its currency is
    // that of the account. The date is stored without a time, and both rate columns receive the
    // same cotacao.
    executa(conn,
            u"INSERT INTO ZORPA_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
                           "SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, "
                           "ACRESCIMO2, DESCONTO1, DESCONTO2, CONTA_ACRESCIMO1, CONTA_ACRESCIMO2, CONTA_DESCONTO1, "
                           "CONTA_DESCONTO2, MOEDA_RECEBIMENTO, VALOR_COTACAO, VALOR_BRUTO2, TC_VALOR, USUARIO, DATA_CRIACAO) "
                           "VALUES (:id, :t, :m, :tb, :d, :bruto, :liq, :a1, :a2, :d1, :d2, :ca1, :ca2, :cd1, :cd2, :moeda, "
                           ":cot, NULL, :cot, USER, SYSDATE)"_s,
            {b("id", id), b("t", pedido.titulo), b("m", c.movimento), b("tb", c.tipoBaixa),
             b("d", std::floor(pedido.dataIdentificacao)), b("bruto", reais(r.bruto)), b("liq", reais(r.liquido)),
             b("a1", reais(r.acrescimo1)), b("a2", reais(r.acrescimo2)), b("d1", reais(r.desconto1)),
             b("d2", reais(r.desconto2)), b("ca1", ca1), b("ca2", ca2), b("cd1", cd1), b("cd2", cd2), b("moeda", c.indice),
             b("cot", cotacao)});
    // totais ignores a receipt until a link exists, so this row has to be in place before
    // dataIdentificacao runs.
    executa(conn,
            u"INSERT INTO ZORPA_FIN.CREDITO_IDENTIFICADO (ID_CREDITO_IDENTIFICADO, ID_CREDITO_INDEFINIDO, "
                           "ID_RECEBIMENTO_TITULO) VALUES (ZORPA_FIN.SQ_CREDITO_IDENTIFICADO.NEXTVAL, :c, :r)"_s,
            {b("c", c.id), b("r", id)});

    // The settlement currency of the title, kept for the accounting (no commit of its own).
    const rtl::Variant itemOrdem = valor(
        conn, u"SELECT ID_ORDEM_PAGAMENTO_ITEM FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :m"_s,
        {b("m", c.movimento)});
    // The order of the conditions does the work: the UPDATE runs only when one of the two settings
    // asks for it, and the INSERT only when that UPDATE found no row for the title. A title
    // settled again therefore updates its row instead of adding a second one.
    if ((valor(conn, u"SELECT NVL(CONTA_MOEDA_INTERNACIONAL, 0) FROM ZORPA.CONFIG_ZORPA"_s, {}).toInt64() == 1
         || controleFinanceiroOPAtivo(conn, itemOrdem, c.empresa))
        && executa(conn, u"UPDATE ZORPA_FIN.TEMP_MOEDA_LIQUIDACAO SET MOEDA = :moeda WHERE CHAVE = :t"_s,
                   {b("moeda", c.indice), b("t", pedido.titulo)}) == 0)
        executa(conn, u"INSERT INTO ZORPA_FIN.TEMP_MOEDA_LIQUIDACAO (CHAVE, MOEDA) VALUES (:t, :moeda)"_s,
                {b("moeda", c.indice), b("t", pedido.titulo)});

    // A collection instruction already sent to the bank: the title is withdrawn from collection.
    if (!valor(conn, u"SELECT SEQUENCIAL_TITULO_RECEBER FROM ZORPA_FIN.INSTRUCAO_TITULO "
                                    "WHERE SEQUENCIAL_TITULO_RECEBER = :t AND SEQUENCIAL_REMESSA IS NOT NULL "
                                    "AND CODIGO_INSTRUCAO_COBRANCA = 1"_s,
               {b("t", pedido.titulo)})
             .isNullOrEmpty())
        executa(conn, u"BEGIN ZORPA_FIN.PKG_INSTRUCAO_TITULO.GERAR_INSTRUCAO_RETIRADA_AUTO(:t); END;"_s,
                {b("t", pedido.titulo)});

    // Runs with the receipt and its link in place, so a settlement that uses the last cent of the
    // credit also dates it.
    dataIdentificacao(conn, c);
    g.commit();
    return id;
}

}  // namespace

// Returns the calculated figures with the default accounts, ready for the user to change and pass
// back to baixaTitulo as ajuste.
ReceitaTitulo propostaBaixaTitulo(db::Connection& conn, const PedidoBaixaTitulo& pedido)
{
    ReceitaTitulo r;
    baixa(conn, pedido, nullptr, &r);
    return r;
}

// A null ajuste settles the title with the calculated figures. The checks run again under the
// locks, so a proposal that has gone stale in the meantime is not taken over blindly.
int64_t baixaTitulo(db::Connection& conn, const PedidoBaixaTitulo& pedido, const ReceitaTitulo* ajuste)
{
    return baixa(conn, pedido, ajuste, nullptr);
}

namespace {

// The stored amounts and account numbers of a receipt or cheque movement (`de` names the row).
ReceitaTitulo receitaGravada(db::Connection& conn, const QString& de, const db::BindList& p)
{
    // `de` must supply the FROM and WHERE with the alias X and use the binds :r and :c. The
    // subqueries turn the stored account codes back into the numbers the user knows, and give null
    // for a slot without an account.
    auto l = linha(conn,
                   u"SELECT X.VALOR_BRUTO, X.VALOR_LIQUIDO, X.ACRESCIMO1, X.ACRESCIMO2, X.DESCONTO1, X.DESCONTO2, "
                   "(SELECT CONTA FROM ZORPA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL = X.CONTA_ACRESCIMO1), "
                   "(SELECT CONTA FROM ZORPA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL = X.CONTA_ACRESCIMO2), "
                   "(SELECT CONTA FROM ZORPA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL = X.CONTA_DESCONTO1), "
                   "(SELECT CONTA FROM ZORPA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL = X.CONTA_DESCONTO2) "_s
                       + de,
                   p);
    // The condition in `de` ties the row to the credit, so a receipt of another credit looks the
    // same as one that does not exist.
    if (!l) throw ErroCredito(u"Baixa não pertence a este crédito!"_s);
    ReceitaTitulo r;
    r.valores.bruto = centavos(num((*l)[0]));
    r.valores.liquido = centavos(num((*l)[1]));
    r.valores.acrescimo1 = centavos(num((*l)[2]));
    r.valores.acrescimo2 = centavos(num((*l)[3]));
    r.valores.desconto1 = centavos(num((*l)[4]));
    r.valores.desconto2 = centavos(num((*l)[5]));
    r.contaAcrescimo1 = (*l)[6];
    r.contaAcrescimo2 = (*l)[7];
    r.contaDesconto1 = (*l)[8];
    r.contaDesconto2 = (*l)[9];
    return r;
}

// Reaches the receipt through its link; :r is the receipt's key.
const QString kDeRecebimento = u"FROM ZORPA_FIN.RECEBIMENTO_TITULO X, ZORPA_FIN.CREDITO_IDENTIFICADO L "
                               "WHERE X.ID_RECEBIMENTO_TITULO = :r AND L.ID_RECEBIMENTO_TITULO = X.ID_RECEBIMENTO_TITULO "
                               "AND L.ID_CREDITO_INDEFINIDO = :c"_s;
// Reaches the cheque movement through the credit's bank movement, because the movement has no key
// of its own here; :r is the cheque's key.
const QString kDeMovimentoCheque = u"FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE X, ZORPA_FIN.CREDITO_INDEFINIDO CI "
                                   "WHERE CI.ID_CREDITO_INDEFINIDO = :c AND X.SEQUENCIAL_MOVIMENTO_BANCARIO = "
                                   "CI.SEQUENCIAL_MOVIMENTO_BANCARIO AND X.SEQUENCIAL_CHEQUE_PRE = :r"_s;

// The codes of the accounts typed for the slots that carry an amount (the others none).
std::array<rtl::Variant, 4> contasDosSlots(db::Connection& conn, int64_t empresa, const Recebimento& v, const ReceitaTitulo& c)
{
    // The array keeps the order addition 1, addition 2, discount 1, discount 2, which the callers
    // bind as k[0] to k[3]. Brace initialisation evaluates from left to right, so with several bad
    // accounts the first slot in that order is the one reported.
    const auto conta = [&](Centavos valor, const rtl::Variant& numero, const char* nome) {
        return valor != 0 ? contaDoSlot(conn, numero, empresa, QString::fromUtf8(nome)) : rtl::Variant::null();
    };
    return {conta(v.acrescimo1, c.contaAcrescimo1, "acréscimo 1"), conta(v.acrescimo2, c.contaAcrescimo2, "acréscimo 2"),
            conta(v.desconto1, c.contaDesconto1, "desconto 1"), conta(v.desconto2, c.contaDesconto2, "desconto 2")};
}

}  // namespace

// Reads the receipt as stored and takes no lock, so it suits showing the figures before the
// accounts are changed.
ReceitaTitulo receitaBaixaTitulo(db::Connection& conn, int64_t idCredito, int64_t idRecebimento)
{
    return receitaGravada(conn, kDeRecebimento, {b("r", idRecebimento), b("c", idCredito)});
}

// Changes nothing but the accounts. The amounts inside `contas` are ignored: the stored ones
// decide which slots may have an account. The credit's totals do not move, so its identification
// date is not recomputed.
void alteraContasBaixaTitulo(db::Connection& conn, int64_t idCredito, int64_t idRecebimento, const ReceitaTitulo& contas)
{
    db::TransactionGuard g(conn);
    const Credito c = travaCredito(conn, idCredito);
    // Doubles as the ownership check: it throws when the receipt is not linked to this credit,
    // which lets the UPDATE below go by the receipt's key alone.
    const ReceitaTitulo atual = receitaGravada(conn, kDeRecebimento, {b("r", idRecebimento), b("c", c.id)});
    const auto k = contasDosSlots(conn, c.empresa, atual.valores, contas);
    executa(conn,
            u"UPDATE ZORPA_FIN.RECEBIMENTO_TITULO SET CONTA_ACRESCIMO1 = :ca1, CONTA_ACRESCIMO2 = :ca2, "
            "CONTA_DESCONTO1 = :cd1, CONTA_DESCONTO2 = :cd2 WHERE ID_RECEBIMENTO_TITULO = :r"_s,
            {b("ca1", k[0]), b("ca2", k[1]), b("cd1", k[2]), b("cd2", k[3]), b("r", idRecebimento)});
    g.commit();
}

ReceitaTitulo receitaBaixaCheque(db::Connection& conn, int64_t idCredito, int64_t cheque)
{
    return receitaGravada(conn, kDeMovimentoCheque, {b("r", cheque), b("c", idCredito)});
}

// Cheque counterpart of alteraContasBaixaTitulo. The UPDATE needs both the bank movement and the
// cheque, since one cheque can have movements under several credits.
void alteraContasBaixaCheque(db::Connection& conn, int64_t idCredito, int64_t cheque, const ReceitaTitulo& contas)
{
    db::TransactionGuard g(conn);
    const Credito c = travaCredito(conn, idCredito);
    const ReceitaTitulo atual = receitaGravada(conn, kDeMovimentoCheque, {b("r", cheque), b("c", c.id)});
    const auto k = contasDosSlots(conn, c.empresa, atual.valores, contas);
    executa(conn,
            u"UPDATE ZORPA_FIN.MOVIMENTO_CHEQUE_PRE SET CONTA_ACRESCIMO1 = :ca1, CONTA_ACRESCIMO2 = :ca2, "
            "CONTA_DESCONTO1 = :cd1, CONTA_DESCONTO2 = :cd2 WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :m "
            "AND SEQUENCIAL_CHEQUE_PRE = :ch"_s,
            {b("ca1", k[0]), b("ca2", k[1]), b("cd1", k[2]), b("cd2", k[3]), b("m", c.movimento), b("ch", cheque)});
    g.commit();
}

void excluiBaixaTitulo(db::Connection& conn, int64_t idCredito, int64_t idRecebimento)
{
    db::TransactionGuard g(conn);
    const Credito c = travaCredito(conn, idCredito);
    // The link's key is needed by the package call, and finding it also proves that the receipt
    // belongs to this credit.
    const rtl::Variant link = valor(conn,
                                    u"SELECT ID_CREDITO_IDENTIFICADO FROM ZORPA_FIN.CREDITO_IDENTIFICADO "
                                                   "WHERE ID_CREDITO_INDEFINIDO = :c AND ID_RECEBIMENTO_TITULO = :r"_s,
                                    {b("c", idCredito), b("r", idRecebimento)});
    if (link.isNullOrEmpty()) throw ErroCredito(u"Baixa do título não pertence a este crédito!"_s);
    executa(conn, u"BEGIN ZORPA_FIN.PKG_CREDITO_IDENTIFICADO.EXCLUI_IDENTIFICACAO(:id_recebimento_titulo, "
                                 ":id_credito_identificado); END;"_s,
            {b("id_recebimento_titulo", idRecebimento), b("id_credito_identificado", link)});
    // The removed receipt no longer counts in the totals, so a credit that was fully identified
    // normally loses its date here.
    dataIdentificacao(conn, c);
    g.commit();
}

// Returns the key of an unsettled cheque of the given company, or 0. criterio 0 searches by key
// and 1 by cheque number within a bank account; other values search by bar code. banco, agencia
// and conta matter only for criterio 1.
int64_t localizaCheque(db::Connection& conn, int64_t empresa, int criterio, const QString& texto, const QString& banco,
                       const QString& agencia, const QString& conta)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return 0;
    const QString base = u"SELECT SEQUENCIAL_CHEQUE_PRE, NUMERO_CHEQUE FROM ZORPA_FIN.CHEQUE_PRE "
                                        "WHERE CODIGO_EMPRESA_LOCAL = :e AND DATA_BAIXA IS NULL "
                                        "AND ZORPA.PERMISSAO_EMPRESA(CODIGO_EMPRESA_LOCAL) = 1 AND %1 "
                                        "ORDER BY SEQUENCIAL_CHEQUE_PRE"_s;
    // The binds grow along with the condition, so the list holds exactly the names that the
    // finished statement uses.
    db::BindList p{b("e", empresa)};
    QString condicao;
    qlonglong numero = 0;
    bool ok = false;
    if (criterio == 0) {
        const qlonglong chave = t.toLongLong(&ok);
        if (!ok) return 0;
        condicao = u"SEQUENCIAL_CHEQUE_PRE = :v"_s;
        p.push_back(b("v", rtl::Variant(chave)));
    } else if (criterio == 1) {
        // The number is stored as text with its leading zeros: compared as a number.
        numero = t.toLongLong(&ok);
        if (!ok) return 0;
        condicao = u"CODIGO_BANCO = :banco AND CODIGO_AGENCIA = :agencia AND NUMERO_CONTA = :conta"_s;
        // The bank code is bound as a number, while agency and account stay text and have to match
        // their stored form apart from outer spaces.
        p.push_back(b("banco", rtl::Variant(banco.trimmed().toLongLong())));
        p.push_back(b("agencia", agencia.trimmed()));
        p.push_back(b("conta", conta.trimmed()));
    } else {
        condicao = u"CODIGO_BARRA = :v"_s;
        p.push_back(b("v", t));
    }
    auto c = conn.openCursor(base.arg(condicao), p);
    Linha l;
    // For criterio 1 the query returns the open cheques of the whole account and the number is
    // matched here: a stored "000123" equals a typed 123. For the other criteria the first row is
    // already the answer.
    while (c->next(l))
        if (criterio != 1 || l[1].toString().trimmed().toLongLong() == numero) return l[0].toInt64();
    return 0;
}

std::optional<double> ultimaDataMovimentoCheque(db::Connection& conn, int64_t cheque)
{
    const rtl::Variant v = valor(conn,
                                 u"/*PRG # 6697*/ SELECT MAX(DATA) ULTIMA_DATA FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE "
                                                "WHERE SEQUENCIAL_CHEQUE_PRE = :c"_s,
                                 {b("c", cheque)});
    // MAX over no rows still returns one row, with a null, so nullopt means that the cheque has no
    // movement yet.
    if (v.isNullOrEmpty()) return std::nullopt;
    return v.toDouble();
}

namespace {

// Shared engine of propostaBaixaCheque and baixaCheque, with the same two modes as baixa. It is
// narrower than the title's: no client is compared, no currency is converted, and interest is the
// one charge it calculates.
void baixaChq(db::Connection& conn, int64_t idCredito, int64_t cheque, double dataMovimento, const ReceitaTitulo* ajuste,
              ReceitaTitulo* proposta)
{
    db::TransactionGuard g(conn);
    const Credito c = travaCredito(conn, idCredito);
    // Locks the cheque too, so a second session waits and then finds it settled.
    executa(conn, u"UPDATE ZORPA_FIN.CHEQUE_PRE SET VALOR = VALOR WHERE SEQUENCIAL_CHEQUE_PRE = :c"_s,
            {b("c", cheque)});
    // The cheque must belong to the company of the credit. Unlike a title, it cannot be moved to
    // another company as part of the settlement.
    auto ch = linha(conn,
                    u"SELECT CODIGO_INDICE FROM ZORPA_FIN.CHEQUE_PRE WHERE SEQUENCIAL_CHEQUE_PRE = :c "
                                   "AND DATA_BAIXA IS NULL AND CODIGO_EMPRESA_LOCAL = :e "
                                   "AND ZORPA.PERMISSAO_EMPRESA(CODIGO_EMPRESA_LOCAL) = 1"_s,
                    {b("c", cheque), b("e", c.empresa)});
    if (!ch) throw ErroCredito(u"Cheque Inexistente nesta empresa!"_s);
    // The amounts are used without a rate, so a cheque in another currency has to stop here.
    if ((*ch)[0].toInt64() != c.indice) throw ErroCredito(u"Moeda do Cheque e da Conta Corrente devem ser iguais !"_s);
    if (std::floor(c.data) > std::floor(dataMovimento))
        throw ErroCredito(u"Data da Identificação não pode ser menor que a data de entrada do crédito!"_s);
    // Never before the cheque's last movement (the same day is accepted); the
    // dialog asks for another date first, this re-checks under the lock.
    if (!proposta) {
        // Skipped for a proposal, so the dialog can show figures before the date is corrected.
        // Whole days are compared: a last movement at 45010.6 and a new date of 45010.0 pass.
        const auto ultimo = ultimaDataMovimentoCheque(conn, cheque);
        if (ultimo && std::floor(*ultimo) > std::floor(dataMovimento))
            throw ErroCredito(u"Data do movimento inválida. Baixa não efetuada."_s);
    }
    auto p = parametros(conn, c.empresa);
    if (!p) throw ErroCredito(u"Atenção! É preciso configurar a tabela de parâmetros financeiros!"_s);
    const db::BindList cb{b("c", cheque), b("d", std::floor(dataMovimento))};
    auto v = linha(conn,
                   u"SELECT ZORPA_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO(:c, :d), "
                                  "ZORPA_FIN.PKG_CHEQUE_PRE.VALOR_ATUALIZADO(:c, :d) FROM DUAL"_s,
                   cb);
    const Centavos aberto = centavos(num((*v)[0]));
    // As with titles, a cheque fully paid by its movements may still lack DATA_BAIXA, so the open
    // value is what finally tells.
    if (aberto <= 0) throw ErroCredito(u"Cheque Inexistente nesta empresa!"_s);
    // Whether interest is charged depends on the credit's settlement type, not on the cheque.
    const bool calculaJuro =
        valor(conn, u"SELECT NVL(CALCULAR_JURO, 0) FROM ZORPA_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = :t"_s,
              {b("t", c.tipoBaixa)})
            .toInt64() == 1;
    const Centavos mora = centavos(num((*v)[1])) - aberto;
    // An updated value below the open one would make the interest negative, so it becomes 0. With
    // 1000.00 open and 1015.00 updated, the interest is 15.00 and the net 1015.00; with
    // CALCULAR_JURO off the net stays 1000.00.
    const Centavos juro = calculaJuro && mora > 0 ? mora : 0;
    ReceitaTitulo receita;
    receita.valores.bruto = aberto;
    receita.valores.liquido = aberto + juro;
    // Index 5 is the interest switch of addition 1. When it is off the interest goes to addition 2
    // without looking at that slot's own switch, so the net is matched by a slot in either case.
    if (liga((*p)[5])) {
        receita.valores.acrescimo1 = juro;
        if (juro != 0) receita.contaAcrescimo1 = (*p)[0];
    } else {
        receita.valores.acrescimo2 = juro;
        if (juro != 0) receita.contaAcrescimo2 = (*p)[1];
    }
    // The adjusted figures face the same rules as in baixa: no negative amount, a gross above zero
    // and within the open value, and a net that follows from the slots.
    if (ajuste) {
        const Recebimento& a = ajuste->valores;
        recusaNegativos({a.bruto, a.liquido, a.acrescimo1, a.acrescimo2, a.desconto1, a.desconto2});
        // Never more than the cheque has open on the movement date, read under its lock.
        if (a.bruto > aberto) throw ErroCredito(kMsgBrutoMaiorCheque);
        if (a.bruto == 0) throw ErroCredito(u"O valor bruto da baixa deve ser maior que zero!"_s);
        if (a.bruto + a.acrescimo1 + a.acrescimo2 - a.desconto1 - a.desconto2 != a.liquido)
            throw ErroCredito(u"O valor líquido deve ser o bruto mais os acréscimos menos os descontos!"_s);
        receita = *ajuste;
    }
    const Recebimento r = receita.valores;
    recusaNegativos({r.bruto, r.liquido, r.acrescimo1, r.acrescimo2, r.desconto1, r.desconto2});
    // As in baixa, a proposal leaves before the accounts and the credit's limit are checked and
    // before the commit.
    if (proposta) {
        *proposta = receita;
        return;
    }
    const auto conta = [&](Centavos v, const rtl::Variant& numero, const char* nome) {
        return v != 0 ? contaDoSlot(conn, numero, c.empresa, QString::fromUtf8(nome)) : rtl::Variant::null();
    };
    const rtl::Variant ca1 = conta(r.acrescimo1, receita.contaAcrescimo1, "acréscimo 1");
    const rtl::Variant ca2 = conta(r.acrescimo2, receita.contaAcrescimo2, "acréscimo 2");
    const rtl::Variant cd1 = conta(r.desconto1, receita.contaDesconto1, "desconto 1");
    const rtl::Variant cd2 = conta(r.desconto2, receita.contaDesconto2, "desconto 2");
    // The cheque's net shares one limit with the titles and refunds already on the credit.
    verificaLimite(conn, c, r.liquido);
    // Bank movement and cheque together identify this row. The account changes and the deletion
    // find it again by that pair, so no sequence is drawn for it.
    executa(conn,
            u"INSERT INTO ZORPA_FIN.MOVIMENTO_CHEQUE_PRE (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CHEQUE_PRE, "
                           "CODIGO_TIPO_BAIXA, TIPO, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, "
                           "DATA, CONTA_ACRESCIMO1, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2, USUARIO, DATA_CRIACAO) "
                           "VALUES (:m, :c, :tb, 1, :bruto, :liq, :a1, :a2, :d1, :d2, :d, :ca1, :ca2, :cd1, :cd2, USER, SYSDATE)"_s,
            {b("m", c.movimento), b("c", cheque), b("tb", c.tipoBaixa), b("bruto", reais(r.bruto)),
             b("liq", reais(r.liquido)), b("a1", reais(r.acrescimo1)), b("a2", reais(r.acrescimo2)),
             b("d1", reais(r.desconto1)), b("d2", reais(r.desconto2)), b("d", std::floor(dataMovimento)), b("ca1", ca1),
             b("ca2", ca2), b("cd1", cd1), b("cd2", cd2)});
    // The link is what estornaCredito looks for when it decides whether the credit is still free;
    // the totals use the cheque movement itself.
    executa(conn,
            u"INSERT INTO ZORPA_FIN.CREDITO_IDENTIFICADO_CHEQUE (ID_CREDITO_IDENTIFICADO_CHEQUE, "
                           "ID_CREDITO_INDEFINIDO, SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CHEQUE_PRE) VALUES "
                           "(ZORPA_FIN.SQ_CREDITO_IDENTIFICADO_CHEQUE.NEXTVAL, :id, :m, :c)"_s,
            {b("id", c.id), b("m", c.movimento), b("c", cheque)});
    dataIdentificacao(conn, c);
    g.commit();
}

}  // namespace

// Gives the figures and default accounts for the given day, without testing that day against the
// cheque's last movement.
ReceitaTitulo propostaBaixaCheque(db::Connection& conn, int64_t idCredito, int64_t cheque, double dataMovimento)
{
    ReceitaTitulo r;
    baixaChq(conn, idCredito, cheque, dataMovimento, nullptr, &r);
    return r;
}

// A null ajuste settles the cheque for its calculated figures.
void baixaCheque(db::Connection& conn, int64_t idCredito, int64_t cheque, double dataMovimento, const ReceitaTitulo* ajuste)
{
    baixaChq(conn, idCredito, cheque, dataMovimento, ajuste, nullptr);
}

// Meant for figures the user has filled in: returns the message for the first slot that has an
// amount but no account, or an empty string when none is missing. It does not query the ledger;
// whether the account exists is decided by contaDoSlot.
QString faltaContaSlot(const ReceitaTitulo& r)
{
    // The entries refer to the accounts inside r instead of copying them, which is fine because
    // the table does not outlive the call.
    const struct {
        Centavos valor;
        const rtl::Variant& conta;
        const char* mensagem;
    } vagas[] = {{r.valores.acrescimo1, r.contaAcrescimo1, "Falta Conta Acréscimo 1 !"},
                 {r.valores.acrescimo2, r.contaAcrescimo2, "Falta Conta Acréscimo 2 !"},
                 {r.valores.desconto1, r.contaDesconto1, "Falta Conta Desconto 1 !"},
                 {r.valores.desconto2, r.contaDesconto2, "Falta Conta Desconto 2 !"}};
    // Blank text counts as a missing account too, and a slot at zero is not asked for one.
    for (const auto& s : vagas)
        if (s.valor > 0 && (s.conta.isNullOrEmpty() || s.conta.toString().trimmed().isEmpty()))
            return QString::fromUtf8(s.mensagem);
    return QString();
}

// Removes the link and the movement of the cheque under the credit's lock. Both have to go before
// dataIdentificacao runs, because the cheque total is read from the movement table.
void excluiBaixaCheque(db::Connection& conn, int64_t idCredito, int64_t cheque)
{
    db::TransactionGuard g(conn);
    const Credito c = travaCredito(conn, idCredito);
    executa(conn, u"DELETE FROM ZORPA_FIN.CREDITO_IDENTIFICADO_CHEQUE WHERE ID_CREDITO_INDEFINIDO = :id "
                                 "AND SEQUENCIAL_CHEQUE_PRE = :c"_s,
            {b("id", c.id), b("c", cheque)});
    executa(conn, u"DELETE FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :m "
                                 "AND SEQUENCIAL_CHEQUE_PRE = :c"_s,
            {b("m", c.movimento), b("c", cheque)});
    dataIdentificacao(conn, c);
    g.commit();
}

std::optional<ContaCorrente> contaCorrentePorNumero(db::Connection& conn, int64_t empresa, const QString& numero)
{
    // Blank input returns at once, so an empty field is not searched as an account number.
    if (numero.trimmed().isEmpty()) return std::nullopt;
    // An account whose ATIVA is null counts as active.
    auto l = linha(conn,
                   u"/*PRG #6358*/ SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, C.NOME, B.CODIGO_BANCO, "
                                  "B.NOME, A.CODIGO_AGENCIA, A.NOME FROM ZORPA_FIN.CONTA_CORRENTE C, ZORPA_FIN.AGENCIA A, "
                                  "ZORPA_FIN.BANCO B WHERE A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
                                  "AND B.CODIGO_BANCO = A.CODIGO_BANCO AND C.NUMERO_CONTA = :conta AND C.CODIGO_EMPRESA = :empresa "
                                  "AND NVL(C.ATIVA, 1) = 1 AND ZORPA.PERMISSAO_EMPRESA(C.CODIGO_EMPRESA) = 1"_s,
                   {b("conta", numero.trimmed()), b("empresa", empresa)});
    if (!l) return std::nullopt;
    const auto t = [&](int i) { return (*l)[i].isNullOrEmpty() ? QString() : (*l)[i].toString(); };
    // The fields are filled by position, so the column order of the query must match the order of
    // the members of ContaCorrente. Null texts become empty strings.
    return ContaCorrente{(*l)[0].toInt64(), t(1), t(2), t(3), t(4), t(5), t(6)};
}

// Records money given back out of the credit as a debit movement plus a link to the credit. All
// checks come before the first insert. The result is the key of the new movement, which
// excluiDevolucao expects.
int64_t incluiDevolucao(db::Connection& conn, int64_t idCredito, const Devolucao& d)
{
    db::TransactionGuard g(conn);
    const Credito c = travaCredito(conn, idCredito);
    // Account 0 is refused without a query. An unknown account or one of a company without
    // permission gets the same message.
    if (d.conta == 0
        || valor(conn, u"SELECT 1 FROM ZORPA_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :c "
                                      "AND ZORPA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"_s,
                 {b("c", d.conta)})
               .isNullOrEmpty())
        throw ErroCredito(u" ATENÇÃO: A conta corrente deve ser informada!"_s);
    auto h = linha(conn,
                   u"SELECT E.TIPO, NVL(H.GERA_CREDITO_INDEFINIDO, 0), NVL(H.TRANSFERENCIA, 0), "
                                  "NVL(H.TRANSFERENCIA_AUTOMATICA, 0) FROM ZORPA_FIN.HISTORICO_BANCARIO H, "
                                  "ZORPA_FIN.ESPECIE_MOVIMENTO E WHERE H.CODIGO_HISTORICO_BANCARIO = :h "
                                  "AND E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO"_s,
                   {b("h", d.historico)});
    // A refund takes money out, so the history must be of the debit type "D". An unknown history
    // code gets this message too.
    if (!h || (*h)[0].toString() != QLatin1String("D"))
        throw ErroCredito(u"ATENÇÃO: Não é pemitido lançar uma Devolução de Crédito com Histórico Bancário do tipo \"CRÉDITO\" "_s);
    // Such a history is reserved for bank statement entries, so a refund entered by hand must not
    // use it.
    if ((*h)[1].toInt64() == 1)
        throw ErroCredito(u"ATENÇÃO: O histórico bancário informado está configurado para gerar crédito "
                                         "indefinido \re só poderá ser usado a partir do extrato bancário. \rPor favor, "
                                         "informe um outro histórico."_s);
    // Either transfer switch is enough to refuse the history.
    if ((*h)[2].toInt64() == 1 || (*h)[3].toInt64() == 1)
        throw ErroCredito(u"ATENÇÃO: O histórico bancário informado está configurado para transferencia \r"
                                         "Por favor, informe um outro histórico."_s);
    // The kind of entry is checked apart from the history, because the request carries its own
    // code and that one is stored in the movement.
    const rtl::Variant tipo = valor(conn,
                                    u"SELECT TIPO FROM ZORPA_FIN.ESPECIE_MOVIMENTO "
                                                   "WHERE CODIGO_ESPECIE_MOVIMENTO = :e"_s,
                                    {b("e", d.especie)});
    if (tipo.isNullOrEmpty()) throw ErroCredito(u"Espécie inválida !"_s);
    if (tipo.toString() != QLatin1String("D"))
        throw ErroCredito(u"ATENÇÃO: Não é pemitido lançar crédito indefinido com espécie do tipo \"CRÉDITO\" !"_s);
    // With the unified chart of accounts the commitment is a ledger account number.
    const bool unificado =
        valor(conn, u"SELECT NVL(PLANO_CONTAS_UNIFICADO, 0) FROM ZORPA.CONFIG_ZORPA"_s, {}).toInt64() == 1;
    // The value is required in both modes; only the wording follows the chart of accounts.
    if (d.empenho.isNullOrEmpty())
        throw ErroCredito(unificado ? u"É necessário informar a conta contábil !"_s : u"É necessário informar o empenho !"_s);
    // Asked in both modes: the code must be an active EMPENHO marked as financial.
    const bool empenhoFinanceiro = !valor(conn,
                                          u"SELECT 1 FROM ZORPA_GER.EMPENHO WHERE CODIGO_EMPENHO = :e AND ATIVO = 1 "
                                          "AND TIPO_EMPENHO_FINANCEIRO = 1"_s,
                                          {b("e", d.empenho)})
                                        .isNullOrEmpty();
    if (unificado) {
        // The account may belong to the company itself or to one it is a branch of, as in
        // contaDoSlot, and must have no child accounts.
        const bool contaDaEmpresa =
            !valor(conn,
                   u"SELECT 1 FROM ZORPA_FIS.CONTA_CONTABIL WHERE CONTA = :e AND (CODIGO_EMPRESA = :empresa "
                   "OR CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM ZORPA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :empresa)) "
                   "AND ZORPA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CODIGO_CONTA_CONTABIL) = 0"_s,
                   {b("e", d.empenho), b("empresa", c.empresa)})
                 .isNullOrEmpty();
        // With the unified chart both conditions are needed, and one message covers either
        // failure.
        if (!contaDaEmpresa || !empenhoFinanceiro)
            throw ErroCredito(u"Conta Contábil inválida, não pertencente a empresa, não está ativa ou não visível no módulo "
                              "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! "_s);
    } else if (!empenhoFinanceiro) {
        throw ErroCredito(u"Empenho inválido, não está ativo ou não visível no módulo Financeiro!  "_s);
    }
    // The amount is turned into cents once, and the limit check and the stored movement both use
    // that result, so what was checked is what is written.
    const Centavos v = centavos(d.valor);
    if (v <= 0) throw ErroCredito(u"O valor da devolução deve ser maior que zero!"_s);
    verificaLimite(conn, c, v);

    // The key goes into the movement and into the link, so it is drawn before either insert.
    const int64_t mov = proximo(conn, u"ZORPA_FIN.SQ_MOVIMENTO_BANCARIO"_s);
    // The movement takes the company of the account it is booked on, which can differ from the
    // credit's company.
    const rtl::Variant empresaConta = valor(
        conn, u"SELECT CODIGO_EMPRESA FROM ZORPA_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :c"_s,
        {b("c", d.conta)});
    // ORIGEM 'R' marks movements created here; excluiDevolucao deletes a movement only when it
    // carries that mark.
    executa(conn,
            u"INSERT INTO ZORPA_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, "
                           "DATA, CODIGO_HISTORICO, CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO, VALOR, ORIGEM, CODIGO_EMPRESA, "
                           "CODIGO_EMPENHO, NOMINAL) VALUES (:s, :c, :d, :h, :e, :doc, :v, 'R', :emp, :emp2, :nom)"_s,
            {b("s", mov), b("c", d.conta), b("d", std::floor(d.data)), b("h", d.historico), b("e", d.especie),
             b("doc", d.documento), b("v", reais(v)), b("emp", empresaConta), b("emp2", d.empenho), b("nom", d.nominal)});
    // totais finds refunds through this link, so it must exist before the date is recomputed.
    executa(conn,
            u"INSERT INTO ZORPA_FIN.CREDITO_IDENTIFICADO_DEVOLUCAO (ID_CREDITO_IDENTIFICADO_DEV, "
                           "ID_CREDITO_INDEFINIDO, SEQUENCIAL_MOVIMENTO_BANCARIO, NOMINAL) VALUES "
                           "(ZORPA_FIN.SQ_CREDITO_IDENTIFICADO_DEV.NEXTVAL, :id, :m, :nom)"_s,
            {b("id", c.id), b("m", mov), b("nom", d.nominal)});
    dataIdentificacao(conn, c);
    g.commit();
    return mov;
}

void excluiDevolucao(db::Connection& conn, int64_t idCredito, int64_t movimento)
{
    db::TransactionGuard g(conn);
    const Credito c = travaCredito(conn, idCredito);
    // The link is deleted first and its row count is the ownership test: with 0 rows the bank
    // movement is left alone and the call is refused.
    if (executa(conn, u"DELETE FROM ZORPA_FIN.CREDITO_IDENTIFICADO_DEVOLUCAO WHERE ID_CREDITO_INDEFINIDO = :id "
                                     "AND SEQUENCIAL_MOVIMENTO_BANCARIO = :m"_s,
                {b("id", c.id), b("m", movimento)}) == 0)
        throw ErroCredito(u"Devolução não pertence a este crédito!"_s);
    // The ORIGEM condition keeps this from deleting a movement that was not created as a refund.
    executa(conn, u"DELETE FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :m "
                                 "AND ORIGEM = 'R'"_s,
            {b("m", movimento)});
    dataIdentificacao(conn, c);
    g.commit();
}

namespace {

// Stops a user whose session has GET_NO_UPDATE at 1. A null counts as permission, and the test
// runs before a transaction is opened.
void exigeAlteracao(db::Connection& conn)
{
    if (valor(conn, u"SELECT NVL(ZORPA.PKG_ZORPA.GET_NO_UPDATE, 0) FROM DUAL"_s, {}).toInt64() == 1)
        throw ErroCredito(u"Usuário sem permissão para alterar registros!"_s);
}

// A credit with no bank movement also answers false, since the company is known only through the
// movement.
bool creditoPermitido(db::Connection& conn, int64_t id)
{
    return !valor(conn,
                  u"SELECT 1 FROM ZORPA_FIN.CREDITO_INDEFINIDO CI, ZORPA_FIN.MOVIMENTO_BANCARIO M "
                                 "WHERE CI.ID_CREDITO_INDEFINIDO = :id AND M.SEQUENCIAL_MOVIMENTO_BANCARIO = "
                                 "CI.SEQUENCIAL_MOVIMENTO_BANCARIO AND ZORPA.PERMISSAO_EMPRESA(M.CODIGO_EMPRESA) = 1"_s,
                  {b("id", id)})
                .isNullOrEmpty();
}

}  // namespace

// Reverses a credit that is still unused. False means that nothing changed: no permission for the
// company, already reversed, already identified, or something linked to it. A user without update
// rights gets an exception instead.
bool estornaCredito(db::Connection& conn, int64_t idCredito)
{
    exigeAlteracao(conn);
    db::TransactionGuard g(conn);
    if (!creditoPermitido(conn, idCredito)) return false;
    // All conditions sit in the UPDATE itself, so testing and reversing are one step and no
    // separate read can go stale in between. The three NOT EXISTS catch a partly identified
    // credit, which has links but no identification date yet.
    const bool feito =
        executa(conn,
                u"UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET DATA_ESTORNO = SYSDATE, USUARIO_ESTORNO = USER "
                               "WHERE ID_CREDITO_INDEFINIDO = :id AND USUARIO_ESTORNO IS NULL AND DATA_IDENTIFICACAO IS NULL "
                               "AND NOT EXISTS (SELECT 1 FROM ZORPA_FIN.CREDITO_IDENTIFICADO X WHERE X.ID_CREDITO_INDEFINIDO = :id) "
                               "AND NOT EXISTS (SELECT 1 FROM ZORPA_FIN.CREDITO_IDENTIFICADO_CHEQUE X "
                               "WHERE X.ID_CREDITO_INDEFINIDO = :id) "
                               "AND NOT EXISTS (SELECT 1 FROM ZORPA_FIN.CREDITO_IDENTIFICADO_DEVOLUCAO X "
                               "WHERE X.ID_CREDITO_INDEFINIDO = :id)"_s,
                {b("id", idCredito)})
        == 1;
    g.commit();
    return feito;
}

// Makes a reversed credit pending again. It cannot use travaCredito, which refuses reversed
// credits, so the UPDATE carries the condition itself.
bool desfazEstorno(db::Connection& conn, int64_t idCredito)
{
    exigeAlteracao(conn);
    db::TransactionGuard g(conn);
    if (!creditoPermitido(conn, idCredito)) return false;
    // USUARIO_ESTORNO alone decides whether a credit is reversed, so it is cleared, while
    // DATA_ESTORNO takes the moment of the undoing. False means the credit was not reversed.
    const bool feito = executa(conn,
                               u"UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET DATA_ESTORNO = SYSDATE, "
                                              "USUARIO_ESTORNO = NULL WHERE ID_CREDITO_INDEFINIDO = :id "
                                              "AND USUARIO_ESTORNO IS NOT NULL"_s,
                               {b("id", idCredito)})
                       == 1;
    g.commit();
    return feito;
}

}  // namespace creditid

namespace creditid {

// Creates a credit when cr.id is 0 and otherwise updates the existing one; returns its key. cr is
// a copy because the key and the creation type are filled in along the way. The order is checks,
// refund movement, credit row, bank movement and finally the identification date.
int64_t gravaCredito(db::Connection& conn, CreditoEditado cr, int64_t empresa)
{
    db::TransactionGuard g(conn);
    const bool novo = cr.id == 0;
    // The account must belong to the company passed in, not just to some permitted company.
    if (valor(conn, u"SELECT 1 FROM ZORPA_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :c "
                                   "AND CODIGO_EMPRESA = :e AND ZORPA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"_s,
              {b("c", cr.contaCorrente), b("e", empresa)})
            .isNullOrEmpty())
        throw ErroCredito(u"Número de Conta Corrente Inválido !"_s);
    if (centavos(cr.valor) < 0) throw ErroCredito(u"O valor do crédito não pode ser negativo!"_s);
    // Runs for edits as well, although set_movimento_bancario is called further down for new
    // credits only.
    executa(conn, u"BEGIN zorpa_fin.pkg_credito_indefinido.clear_movimento_bancario; END;"_s, {});

    rtl::Variant movDevolucao;
    if (!novo) {
        auto atual = linha(conn,
                           u"SELECT SEQUENCIAL_MOVIMENTO_DEVOLUCAO, TIPO_CRIACAO FROM ZORPA_FIN.CREDITO_INDEFINIDO "
                                          "WHERE ID_CREDITO_INDEFINIDO = :id"_s,
                           {b("id", cr.id)});
        if (!atual) throw ErroCredito(u"Crédito inexistente, estornado ou de empresa não permitida!"_s);
        // Called for its lock and for its refusal of reversed credits; the loaded values are not
        // needed yet.
        travaCredito(conn, cr.id);
        // An existing refund movement is carried over, so saving the credit again does not create
        // another one.
        movDevolucao = (*atual)[0];
        // The creation type comes from the stored row and overrides what the caller sent.
        cr.tipoCriacao = (*atual)[1];
    }
    // A new credit has no titles, and an empty client is not compared. Otherwise the client being
    // saved must fit each title already linked.
    if (!novo && !cr.cliente.isNullOrEmpty()) {
        auto vinculados = conn.openCursor(
            u"SELECT DISTINCT T.CODIGO_CLIENTE FROM ZORPA_FIN.CREDITO_IDENTIFICADO X, "
                           "ZORPA_FIN.RECEBIMENTO_TITULO R, ZORPA_FIN.TITULO_RECEBER T "
                           "WHERE X.ID_CREDITO_INDEFINIDO = :c AND R.ID_RECEBIMENTO_TITULO = X.ID_RECEBIMENTO_TITULO "
                           "AND T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER"_s,
            {b("c", cr.id)});
        std::vector<rtl::Variant> clientes;
        Linha l;
        while (vinculados->next(l)) clientes.push_back(l[0]);
        // The cursor is finished before mesmaRedeCliente queries the same connection.
        vinculados.reset();
        for (const rtl::Variant& outro : clientes)
            if (!mesmaRedeCliente(conn, cr.cliente, outro)) throw ErroCredito(kMsgTitulosDeOutroCliente);
    }
    // The type is compared with the one the credit was created with, not with the last saved one.
    // A credit that has once changed type therefore needs the date on later saves too, unless it
    // returns to its first type.
    if (!cr.tipoCriacao.isNullOrEmpty() && cr.tipo != cr.tipoCriacao.toString() && cr.dataAlteracaoTipo.isNullOrEmpty())
        throw ErroCredito(u"Houve alteração no tipo de identificação Crédito, é necessário informar a data de alteração!"_s);
    // History and kind of entry are checked for new credits only, because the UPDATE of an
    // existing one does not write them.
    if (novo) {
        auto h = linha(conn,
                       u"SELECT NVL(H.GERA_CREDITO_INDEFINIDO, 0), NVL(H.TRANSFERENCIA, 0), "
                                      "NVL(H.TRANSFERENCIA_AUTOMATICA, 0) FROM ZORPA_FIN.HISTORICO_BANCARIO H, "
                                      "ZORPA_FIN.ESPECIE_MOVIMENTO E WHERE E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO "
                                      "AND E.TIPO = 'C' AND H.CODIGO_HISTORICO_BANCARIO = :h"_s,
                       {b("h", cr.historico)});
        // The query accepts credit histories alone, so no row means a debit history or an unknown
        // code.
        if (!h)
            throw ErroCredito(u"ATENÇÃO: Não é pemitido lançar crédito indefinido com Histórico Bancário do tipo \"DÉBITO\" "_s);
        if ((*h)[0].toInt64() == 1)
            throw ErroCredito(u"ATENÇÃO: O histórico bancário informado está configurado para gerar crédito "
                                             "indefinido \re só poderá ser usado a partir do extrato bancário. \rPor favor, "
                                             "informe um outro histórico."_s);
        if ((*h)[1].toInt64() == 1 || (*h)[2].toInt64() == 1)
            throw ErroCredito(u"ATENÇÃO: O histórico bancário informado está configurado para transferencia \r"
                                             "Por favor, informe um outro histórico."_s);
        const rtl::Variant tipo = valor(conn,
                                        u"SELECT TIPO FROM ZORPA_FIN.ESPECIE_MOVIMENTO "
                                                       "WHERE CODIGO_ESPECIE_MOVIMENTO = :e"_s,
                                        {b("e", cr.especie)});
        if (!tipo.isNullOrEmpty() && tipo.toString() != QLatin1String("C"))
            throw ErroCredito(u"ATENÇÃO: Não é pemitido lançar crédito indefinido com espécie do tipo \"DÉBITO\" "_s);
    }

    // Every check passed: only now the refund movement, so a refused save
    // never leaves the row pointing at a movement that was rolled back.
    if (cr.tipo == QLatin1String("V") && movDevolucao.isNullOrEmpty()) {
        // Reached once per credit: the key is stored in the row below and is found there at the
        // next save.
        const int64_t mov = proximo(conn, u"zorpa_fin.sq_movimento_bancario"_s);
        // The refund's commitment and cost object are taken from its history; an unknown history
        // leaves both null.
        auto h = linha(conn,
                       u"SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO FROM ZORPA_FIN.HISTORICO_BANCARIO "
                                      "WHERE CODIGO_HISTORICO_BANCARIO = :h"_s,
                       {b("h", cr.historicoDevolucao)});
        try {
            executa(conn,
                    u"INSERT INTO zorpa_fin.movimento_bancario (sequencial_movimento_bancario, "
                                   "sequencial_conta_corrente, data, codigo_historico, codigo_especie_movimento, documento, "
                                   "valor, origem, codigo_empresa, codigo_empenho, codigo_objeto_custo, complemento) VALUES "
                                   "(:s, :c, TRUNC(:d), :h, :e, :doc, :v, 'B', :emp, :empenho, :objeto, 'Crédito Indevido')"_s,
                    {b("s", mov), b("c", cr.contaCorrente), b("d", cr.dataDevolucao), b("h", cr.historicoDevolucao),
                     b("e", cr.especieDevolucao), b("doc", cr.documentoDevolucao), b("v", reais(centavos(cr.valor))),
                     b("emp", empresa), b("empenho", h ? (*h)[0] : rtl::Variant::null()),
                     b("objeto", h ? (*h)[1] : rtl::Variant::null())});
        } catch (const std::exception&) {
            // Whatever the database reports for this insert is replaced by a message the user can
            // act on. Leaving by exception skips the commit.
            throw ErroCredito(u"Não foi possível gerar o movimento bancário da devolução, verifique se todos "
                                             "os campos estão preenchidos!"_s);
        }
        movDevolucao = mov;
    }

    // The key of a new credit is drawn after the checks, so a refused form does not use one up.
    if (novo) cr.id = proximo(conn, u"zorpa_fin.sq_credito_indefinido"_s);
    // One list serves the INSERT and the UPDATE, and both statements use each of its names. A
    // column added to one of them needs its bind here and a place in the other.
    const db::BindList campos{b("id", cr.id), b("tb", cr.tipoBaixa), b("v", reais(centavos(cr.valor))), b("tipo", cr.tipo),
                              b("cli", cr.cliente), b("hd", cr.historicoDevolucao), b("ed", cr.especieDevolucao),
                              b("dd", cr.documentoDevolucao), b("dtd", cr.dataDevolucao), b("md", movDevolucao),
                              b("dat", cr.dataAlteracaoTipo)};
    // A new credit stores its type twice, in TIPO and TIPO_CRIACAO. The UPDATE leaves TIPO_CRIACAO
    // out, which preserves the value that later type changes are measured against.
    if (novo)
        executa(conn,
                u"INSERT INTO zorpa_fin.credito_indefinido (ID_CREDITO_INDEFINIDO, CODIGO_TIPO_BAIXA, VALOR, "
                               "ORIGEM, TIPO, TIPO_CRIACAO, CODIGO_CLIENTE, HISTORICO_BANCARIO_DEVOLUCAO, "
                               "ESPECIE_MOVIMENTO_DEVOLUCAO, DOCUMENTO_DEVOLUCAO, DATA_DEVOLUCAO, "
                               "SEQUENCIAL_MOVIMENTO_DEVOLUCAO, DATA_ALTERACAO_TIPO) VALUES (:id, :tb, :v, 'M', :tipo, :tipo, "
                               ":cli, :hd, :ed, :dd, :dtd, :md, :dat)"_s,
                campos);
    else
        executa(conn,
                u"UPDATE zorpa_fin.credito_indefinido SET CODIGO_TIPO_BAIXA = :tb, VALOR = :v, TIPO = :tipo, "
                               "CODIGO_CLIENTE = :cli, HISTORICO_BANCARIO_DEVOLUCAO = :hd, ESPECIE_MOVIMENTO_DEVOLUCAO = :ed, "
                               "DOCUMENTO_DEVOLUCAO = :dd, DATA_DEVOLUCAO = :dtd, SEQUENCIAL_MOVIMENTO_DEVOLUCAO = :md, "
                               "DATA_ALTERACAO_TIPO = :dat WHERE ID_CREDITO_INDEFINIDO = :id"_s,
                campos);
    // The bank movement of a new credit comes from the package, which receives the account, date
    // and history that the credit row itself does not store.
    if (novo)
        executa(conn,
                u"BEGIN zorpa_fin.pkg_credito_indefinido.set_movimento_bancario(:conta, :data, :historico, "
                               ":especie, :documento, :empresa); END;"_s,
                {b("conta", cr.contaCorrente), b("data", cr.data), b("historico", cr.historico), b("especie", cr.especie),
                 b("documento", cr.documento), b("empresa", empresa)});
    // Reads the key back to confirm that the movement exists. Without it travaCredito would not
    // find the credit, because it joins the two tables.
    if (novo && valor(conn, u"SELECT SEQUENCIAL_MOVIMENTO_BANCARIO FROM ZORPA_FIN.CREDITO_INDEFINIDO "
                                           "WHERE ID_CREDITO_INDEFINIDO = :id"_s,
                      {b("id", cr.id)})
                    .isNullOrEmpty())
        throw ErroCredito(u"Não foi possível gerar o movimento bancário do crédito!"_s);
    // The credit is loaded again because its value or movements may just have changed. Raising one
    // from 500.00 to 800.00 with 500.00 identified must clear its date, which the old value would
    // not show.
    dataIdentificacao(conn, travaCredito(conn, cr.id));
    g.commit();
    return cr.id;
}

// Deletes a credit entered by hand together with its bank movement. It has to be unused and not
// reversed, since travaCredito refuses reversed ones.
void excluiCredito(db::Connection& conn, int64_t idCredito)
{
    db::TransactionGuard g(conn);
    const Credito c = travaCredito(conn, idCredito);
    if (valor(conn, u"SELECT ORIGEM FROM ZORPA_FIN.CREDITO_INDEFINIDO WHERE ID_CREDITO_INDEFINIDO = :id"_s,
              {b("id", idCredito)})
            .toString()
        != QLatin1String("M"))
        throw ErroCredito(u"Somente créditos manuais podem ser excluídos!"_s);
    // Tested under the lock, so no settlement can slip in between this check and the deletes.
    if (totais(conn, c.id, c.valor, c.movimento).identificado() != 0)
        throw ErroCredito(u"Crédito com títulos, cheques ou devoluções vinculados não pode ser excluído!"_s);
    // The credit goes first and the movement after it; the movement's key is still at hand in c,
    // which was loaded before the delete.
    executa(conn, u"DELETE FROM zorpa_fin.credito_indefinido WHERE ID_CREDITO_INDEFINIDO = :id"_s, {b("id", idCredito)});
    // The ORIGEM condition leaves a movement of any other origin in place.
    executa(conn, u"DELETE FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :m AND ORIGEM = 'M'"_s,
            {b("m", c.movimento)});
    g.commit();
}

}  // namespace creditid

namespace creditid {

// The names that blocoSituacao can return, except the empty one.
const QStringList kBlocosSituacao{u"PENDENTE"_s,   u"IDENTIFICADO"_s,
                                  u"ESTORNADO"_s,  u"PEND_IDENT"_s,
                                  u"PEND_ESTOR"_s, u"IDENT_ESTOR"_s};

// Maps three filter switches to a block name: pending and reversed without identified gives
// PEND_ESTOR.
QString blocoSituacao(bool p, bool i, bool e)
{
    if (p && !i && !e) return u"PENDENTE"_s;
    if (!p && i && !e) return u"IDENTIFICADO"_s;
    if (!p && !i && e) return u"ESTORNADO"_s;
    if (p && i && !e) return u"PEND_IDENT"_s;
    if (p && !i && e) return u"PEND_ESTOR"_s;
    if (!p && i && e) return u"IDENT_ESTOR"_s;
    // Reached when none or all three are chosen. Both cases give an empty name, so a caller cannot
    // tell them apart from the result.
    return QString();
}

}  // namespace creditid

namespace creditid {

// t is the alias of the title table in the surrounding query. MAX reduces several related orders
// to one value, so the subquery can stand as a column; a title without such a relation gives null.
QString colunaOrdemVenda(const QString& t)
{
    return u"(SELECT MAX(IV.ID_ORDEM_VENDA) FROM ZORPA_FIN.RELACIONAMENTO_TITULO_RECEBER RT, ZORPA_VEN.CONTAINER_PRODUTO CP, "
           "ZORPA_VEN.CONTAINER CO, ZORPA_VEN.INVOICE IV WHERE RT.SEQUENCIAL_TITULO_RECEBER = %1.SEQUENCIAL_TITULO_RECEBER "
           "AND CP.ID_CONTAINER_PRODUTO = RT.SEQUENCIAL_PEDIDO AND CO.ID_CONTAINER = CP.ID_CONTAINER "
           "AND IV.ID_INVOICE = CO.ID_INVOICE)"_s.arg(t);
}

// t is the alias of the title table in the query that takes this condition. The value is taken as
// of the database's current day.
QString condicaoTituloEmAberto(const QString& t)
{
    // A title its receipts settled whole may still lack its settlement date.
    return u"ZORPA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(%1.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE)) > 0"_s.arg(t);
}

// The same test for cheques, with c as the alias of the cheque table.
QString condicaoChequeEmAberto(const QString& c)
{
    return u"ZORPA_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO(%1.SEQUENCIAL_CHEQUE_PRE, TRUNC(SYSDATE)) > 0"_s.arg(c);
}

}  // namespace creditid

namespace creditid {

namespace {

QString textoDe(const rtl::Variant& v) { return v.isNullOrEmpty() ? QString() : v.toString(); }

// The day comes from the database clock, so it agrees with the SYSDATE used in the statements and
// not with the workstation.
double hoje(db::Connection& conn) { return std::floor(valor(conn, u"SELECT TRUNC(SYSDATE) FROM DUAL"_s, {}).toDouble()); }

}  // namespace

// Collects the display figures of a title as seen from one credit. A title that is unknown or not
// permitted returns an empty result, so the caller gets no exception. comAberto false saves the
// queries for the open values.
LinhasDocumento linhasTitulo(db::Connection& conn, int64_t idCredito, int64_t titulo, double dataBase, bool comAberto)
{
    LinhasDocumento d;
    // The outer join keeps a title whose client is missing.
    auto t = linha(conn,
                   u"SELECT T.CODIGO_ESPECIE, T.NUMERO_TITULO, T.CODIGO_CLIENTE || ' - ' || C.RAZAO_SOCIAL, "
                   "T.DATA_VENCIMENTO, T.VALOR, T.CODIGO_INDICE FROM ZORPA_FIN.TITULO_RECEBER T, ZORPA_FIN.CLIENTE C "
                   "WHERE T.SEQUENCIAL_TITULO_RECEBER = :t AND C.CODIGO_CLIENTE (+) = T.CODIGO_CLIENTE "
                   "AND ZORPA.PERMISSAO_EMPRESA(T.CODIGO_EMPRESA_LOCAL) = 1"_s,
                   {b("t", titulo)});
    if (!t) return d;
    d.documento = textoDe((*t)[0]) + u" - "_s + textoDe((*t)[1]);
    d.cliente = textoDe((*t)[2]);
    d.vencimento = num((*t)[3]);
    d.valor = num((*t)[4]);
    // The credit has no currency of its own: it is that of the account its bank movement is booked
    // on.
    const rtl::Variant indiceCredito = valor(
        conn, u"SELECT C.CODIGO_INDICE FROM ZORPA_FIN.CREDITO_INDEFINIDO CI, ZORPA_FIN.MOVIMENTO_BANCARIO M, "
              "ZORPA_FIN.CONTA_CORRENTE C WHERE CI.ID_CREDITO_INDEFINIDO = :id AND M.SEQUENCIAL_MOVIMENTO_BANCARIO = "
              "CI.SEQUENCIAL_MOVIMENTO_BANCARIO AND C.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE"_s,
        {b("id", idCredito)});
    const rtl::Variant indiceTitulo = (*t)[5];
    // If either currency is unknown they are treated as equal, and the rate is then 1.
    d.outraMoeda = !indiceCredito.isNullOrEmpty() && !indiceTitulo.isNullOrEmpty()
                   && indiceCredito.toInt64() != indiceTitulo.toInt64();
    d.dataBase = std::floor(dataBase);
    d.dataDia = hoje(conn);
    // Equal currencies cost no query. A rate the database does not return counts as 0.
    const auto fator = [&](double data) {
        return d.outraMoeda ? num(valor(conn, u"SELECT ZORPA_FIN.CONVERSAO_MOEDAS(:de, :para, :d, 'R') FROM DUAL"_s,
                                        {b("de", indiceTitulo), b("para", indiceCredito), b("d", data)}))
                            : 1.0;
    };
    // The rate of the base date is filled in even when the open values are not asked for.
    d.cotacao = fator(d.dataBase);
    if (!comAberto) return d;
    // The open values in the credit's currency when the host converts foreign titles.
    const bool converte =
        d.outraMoeda && !valor(conn, u"SELECT MOEDA_ESTRANGEIRA1 FROM ZORPA.CONFIG_ZORPA"_s, {}).isNullOrEmpty();
    // Each date uses its own rate, and the product is rounded rather than the factors. With 100.00
    // open on both days and rates of 5.00 and 5.20, aberto is 500.00 and abertoDia 520.00. When
    // the host does not convert, both stay in the title's currency although cotacao is still
    // shown.
    const auto aberto = [&](double data) {
        return centavos(num(valor(conn, u"SELECT ZORPA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:t, :d) FROM DUAL"_s,
                                  {b("t", titulo), b("d", data)}))
                        * (converte ? fator(data) : 1.0));
    };
    d.aberto = aberto(d.dataBase);
    d.abertoDia = aberto(d.dataDia);
    return d;
}

// Cheque counterpart of linhasTitulo. It needs no credit and sets no rate, because baixaChq
// refuses a cheque whose currency differs from the account's.
LinhasDocumento linhasCheque(db::Connection& conn, int64_t cheque, double dataBase, bool comAberto)
{
    LinhasDocumento d;
    auto c = linha(conn,
                   u"SELECT C.NUMERO_CHEQUE, C.CODIGO_ESPECIE, C.CODIGO_CLIENTE || ' - ' || CL.RAZAO_SOCIAL, C.VENCIMENTO, "
                   "C.VALOR FROM ZORPA_FIN.CHEQUE_PRE C, ZORPA_FIN.CLIENTE CL WHERE C.SEQUENCIAL_CHEQUE_PRE = :c "
                   "AND CL.CODIGO_CLIENTE (+) = C.CODIGO_CLIENTE AND ZORPA.PERMISSAO_EMPRESA(C.CODIGO_EMPRESA_LOCAL) = 1"_s,
                   {b("c", cheque)});
    if (!c) return d;
    // The number comes before the kind here, the reverse of the order used for a title.
    d.documento = textoDe((*c)[0]) + u" - "_s + textoDe((*c)[1]);
    d.cliente = textoDe((*c)[2]);
    d.vencimento = num((*c)[3]);
    d.valor = num((*c)[4]);
    d.dataBase = std::floor(dataBase);
    d.dataDia = hoje(conn);
    if (!comAberto) return d;
    // Called for the base date and for today, so a movement dated between the two shows as a
    // difference.
    const auto aberto = [&](double data) {
        return centavos(num(valor(conn, u"SELECT ZORPA_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO(:c, :d) FROM DUAL"_s,
                                  {b("c", cheque), b("d", data)})));
    };
    d.aberto = aberto(d.dataBase);
    d.abertoDia = aberto(d.dataDia);
    return d;
}

}  // namespace creditid
