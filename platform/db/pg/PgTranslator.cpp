/*
 * Turns one Oracle statement into PostgreSQL text, or throws EDatabaseError when a construct has
 * no counterpart. translate looks at the first word: CREATE, DROP, TRUNCATE and ALTER are rebuilt
 * by translateDdl straight from the Oracle tokens, while the rest goes through the SQLite adapter
 * and then, for queries and DML, through toPg. toPg is a chain of passes over one token list, and
 * their order counts because later passes look for names that earlier ones wrote. The query inside
 * a CREATE VIEW or CREATE TABLE AS takes both steps through queryText. Parameters stay in the
 * translation's list, which toPg extends for client calls and renumbers at the end.
 */
#include "db/pg/PgTranslator.h"

#include "db/Connection.h"
#include "db/sqlite/TranslatorPasses.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace db::pg {

using sqlite::matchParen;
using sqlite::nextSig;
using sqlite::prevSig;
using sqlite::splitTopLevel;
using sqlite::Token;
using sqlite::Tokens;

namespace {

// The largest size_t, so a position that was not found also fails the usual "index >= t.size()"
// test.
constexpr size_t npos = size_t(-1);

// Does not return, which lets translateDdl end in a call to it without a result.
[[noreturn]] void unsupported(const QString& construct)
{
    throw EDatabaseError(u"Construção SQL não suportada pelo banco PostgreSQL: %1"_s.arg(construct));
}

// A quoted name's key may hold lower case, so callers that want Oracle's name upper-case it
// themselves.
bool isName(const Token& t) { return t.kind == Token::Ident || t.kind == Token::QIdent; }

// A plain upper-case name PostgreSQL reads the same without quotes (it folds to lower case).
bool foldable(const QString& key)
{
    // Compiled once and kept, since this runs for names throughout each statement.
    static const QRegularExpression re(u"^[A-Z_][A-Z0-9_$]*$"_s);
    return re.match(key).hasMatch();
}

// Both branches give lower case, so a name reaches the same object whether or not it needs quotes:
// ORDERS becomes orders, and A-B becomes "a-b" in quotes.
Token pgIdent(const QString& upperKey)
{
    if (foldable(upperKey)) return Token::ident(upperKey.toLower());
    QString q = upperKey.toLower();
    // A quote inside the name is doubled, or it would end the quoted identifier early.
    q.replace(u'"', u"\"\""_s);
    return Token{Token::QIdent, u'"' + q + u'"', upperKey.toLower(), -1};
}

// SCHEMA.TABLE as PostgreSQL names it (a session-scoped table: the session's own copy).
Token tableToken(const QString& upper, PgHost& host)
{
    // The result is a single raw token, S.T giving s.t and a session-scoped S.T giving
    // pg_temp.s__t. The temporary name must come from temporaryTableName, because translateDdl
    // creates the table under that name.
    if (host.isTemporaryTable(upper)) return Token::raw(u"pg_temp."_s + temporaryTableName(upper));
    const qsizetype dot = upper.indexOf(u'.');
    if (dot < 0) return pgIdent(upper);
    return Token::raw(pgIdent(upper.left(dot)).text + u'.' + pgIdent(upper.mid(dot + 1)).text);
}

// Puts fn( ) around each argument of the call whose parenthesis is at open, or around the first
// one only, which leaves the separator of string_agg as it is.
void wrapArgs(Tokens& t, size_t open, const char* fn, bool firstOnly)
{
    const size_t close = matchParen(t, open);
    auto args = splitTopLevel(t, open + 1, close);
    if (firstOnly) args.resize(1);
    // Goes from the last argument to the first and inserts the closing parenthesis before the
    // opening one, so the positions still to be used are not shifted.
    for (size_t k = args.size(); k-- > 0;) {
        t.insert(t.begin() + long(args[k].second), Token::op(")"));
        t.insert(t.begin() + long(args[k].first), {Token::ident(QLatin1String(fn)), Token::op("(")});
    }
}

// A hierarchical query the adapter turned into a walk ("WITH RECURSIVE H__n
// AS (... ORDER BY level DESC, siblings)", CONNECT BY): SQLite orders the
// walk's queue, PostgreSQL takes no ORDER BY inside a recursion. The same
// depth-first order comes from SEARCH DEPTH FIRST BY the sibling keys (then
// the walk's path, unique per row), and the query reads the walk in that
// order; a walk without PRIOR in level order. LEVEL starts as a NUMBER, as
// its increments are.
void depthFirstWalks(Tokens& t)
{
    // Only a recursion whose name starts with H__ is touched; a WITH RECURSIVE under another name
    // passes through as it stands.
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].is("WITH")) continue;
        const size_t rec = nextSig(t, i + 1);
        if (rec >= t.size() || !t[rec].is("RECURSIVE")) continue;
        const size_t name = nextSig(t, rec + 1);
        if (name >= t.size() || t[name].kind != Token::Ident || !t[name].key.startsWith(QLatin1String("H__"))) continue;
        const size_t as = nextSig(t, name + 1);
        const size_t open = as < t.size() ? nextSig(t, as + 1) : npos;
        if (open >= t.size() || !t[as].is("AS") || !t[open].isOp("(")) continue;
        const size_t close = matchParen(t, open);
        const QString walk = t[name].text;

        // Looks for the ORDER at the walk's own depth, as one inside nested parentheses belongs to
        // something else. PATH__ counts at any depth and marks a walk that keeps its path.
        size_t order = npos;
        bool path = false;
        for (size_t k = open + 1, depth = 0; k < close; ++k) {
            if (t[k].isOp("(")) ++depth;
            else if (t[k].isOp(")")) --depth;
            else if (depth == 0 && t[k].is("ORDER")) order = k;
            else if (t[k].is("PATH__")) path = true;
        }
        // Without an ORDER BY the walk is left whole: neither its readers nor its first LEVEL are
        // rewritten.
        if (order == npos) continue;
        const size_t by = nextSig(t, order + 1);
        QStringList keys;
        const auto items = splitTopLevel(t, by + 1, close);
        for (size_t k = 1; k < items.size(); ++k) {   // the first orders the queue by level
            std::vector<size_t> sig;
            // Blank tokens are skipped so that the shape of the sort key can be told from the
            // number of significant ones.
            for (size_t j = items[k].first; j < items[k].second; ++j)
                if (t[j].isSig()) sig.push_back(j);
            // SEARCH DEPTH FIRST BY takes bare column names and sorts them ascending, so only
            // "name", "name ASC" and "name NULLS LAST" fit; nulls last is already PostgreSQL's
            // ascending order. Other forms are refused rather than sorted differently.
            const bool plain = !sig.empty() && isName(t[sig[0]])
                               && (sig.size() == 1 || (sig.size() == 3 && t[sig[1]].is("NULLS") && t[sig[2]].is("LAST"))
                                   || (sig.size() == 2 && t[sig[1]].is("ASC")));
            if (!plain) unsupported(u"ORDER SIBLINGS BY com expressões ou DESC"_s);
            keys << t[sig[0]].text;
        }
        // A walk without PRIOR (rows of DUAL by LEVEL) is in level order.
        const bool search = path || !keys.isEmpty();
        // The path goes last, so it decides only between siblings whose keys are equal.
        if (path) keys << u"path__"_s;
        // The query's own reading of the walk, in the walk's order.
        for (size_t k = close + 1; k < t.size(); ++k) {
            // Starts after the walk's closing parenthesis, so the recursion's reference to itself
            // is not wrapped. One token replaces one token, which keeps order and close valid for
            // the erase below.
            if (t[k].kind != Token::Ident || t[k].key != t[name].key) continue;
            const size_t p = prevSig(t, k);
            if (p != npos && t[p].is("FROM"))
                t[k] = Token::raw(u"(SELECT * FROM "_s + walk + (search ? u" ORDER BY erp_walk_order)"_s : u" ORDER BY level)"_s));
        }
        // Once the ORDER BY is gone the walk's closing parenthesis stands at index order, hence
        // the SEARCH clause goes in at order + 1.
        t.erase(t.begin() + long(order), t.begin() + long(close));
        if (search)
            t.insert(t.begin() + long(order + 1), Token::raw(u" SEARCH DEPTH FIRST BY "_s + keys.join(u", "_s) + u" SET erp_walk_order"_s));
        // "1 level": the walk's first LEVEL
        for (size_t k = open + 1; k < order; ++k) {
            // PostgreSQL rejects a recursive query whose column is an integer in the first part
            // and numeric in the recursive one. Only the first "1 level" is changed, as the first
            // part decides the column's type.
            if (t[k].kind != Token::Number || t[k].text != QLatin1String("1")) continue;
            const size_t n = nextSig(t, k + 1);
            if (n < order && t[n].is("LEVEL")) {
                t[k] = Token::raw(u"1::numeric"_s);
                break;
            }
        }
    }
}

// The SQLite adapter's text in PostgreSQL's words.
// A call of the catalogue at in[i] ("ERP_CLIENT_CALL__S__P__F" then its
// arguments): a parameter the session fills before the statement runs.
// Arguments must be values (literals, parameters), never columns.
size_t clientCall(const Tokens& in, size_t i, PgTranslation& r, Tokens& out)
{
    // Reads the call's arguments into a ClientCall, leaves one $n marker in the output in place of
    // the call, and returns the index of the last token used, from which the caller's loop steps
    // on.
    ClientCall call;
    // What follows the prefix is the name with double underscores for dots: S__P__F becomes S.P.F.
    call.function = in[i].key.mid(kClientCallPrefix.size()).replace(u"__"_s, u"."_s);
    // A call written without parentheses ends at its own name.
    size_t end = i;
    const size_t open = nextSig(in, i + 1);
    if (open < in.size() && in[open].isOp("(")) {
        const size_t close = matchParen(in, open);
        end = close;
        for (auto [s, e] : splitTopLevel(in, open + 1, close)) {
            std::vector<size_t> sig;
            for (size_t k = s; k < e; ++k)
                if (in[k].isSig()) sig.push_back(k);
            // Splitting an empty list may still yield one empty item, so "F()" is recognised here.
            // An empty argument in a longer list falls through to the refusal below.
            if (sig.empty() && nextSig(in, open + 1) == close) break;   // no arguments
            ClientCall::Arg a;
            bool negative = false;
            // The sign is a token of its own, so -5 arrives as two tokens; the minus is taken off
            // here and put back on the value.
            if (sig.size() == 2 && in[sig[0]].isOp("-") && in[sig[1]].kind == Token::Number) {
                negative = true;
                sig.erase(sig.begin());
            }
            // Markers count from 1 and the list from 0, so "?1" takes params[0]. at() throws if
            // the number lies outside the list.
            if (sig.size() == 2 && in[sig[0]].isOp("?") && in[sig[1]].kind == Token::Number) {
                a.param = r.tr.params.at(size_t(in[sig[1]].text.toInt() - 1));
            } else if (sig.size() == 1 && in[sig[0]].kind == Token::Number) {
                const double v = in[sig[0]].text.toDouble();
                a.literal = negative ? -v : v;
            } else if (sig.size() == 1 && in[sig[0]].kind == Token::String) {
                // The key is the literal's content without its quotes.
                a.literal = in[sig[0]].key;
            } else if (sig.size() == 1 && in[sig[0]].is("NULL")) {
                a.literal = rtl::Variant::null();
            } else {
                unsupported(u"%1 com argumentos que não são valores (o servidor não tem esta função)"_s.arg(call.function));
            }
            call.args.push_back(a);
        }
    }
    // The name uses the count of calls before this one is added, and the marker uses the count of
    // parameters after: with two parameters and no earlier call, this becomes __CALL0 at $3. The
    // session must therefore find result k in calls[k].
    r.tr.params.push_back(u"__CALL%1"_s.arg(r.calls.size()));
    out.push_back(Token::raw(u'$' + QString::number(r.tr.params.size())));
    r.calls.push_back(call);
    return end;
}

// Runs the passes over the adapter's text. Without r, as for the query of a view, a client call is
// refused and parameters are not renumbered; without lockWait a WAIT time is dropped.
QString toPg(const QString& text, PgHost& host, int* lockWait, PgTranslation* r = nullptr)
{
    Tokens in = sqlite::tokenize(text);
    Tokens t;
    t.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const Token& k = in[i];
        if (k.kind == Token::Ident && k.key.startsWith(kClientCallPrefix)) {
            // A stored definition has no execution-time parameter in which the session could put
            // the call's result.
            if (!r) unsupported(u"%1 numa visão ou DDL (o servidor não tem esta função)"_s.arg(k.key.mid(kClientCallPrefix.size())));
            i = clientCall(in, i, *r, t);
            continue;
        }
        // The adapter's "?3" is two tokens and becomes the one token "$3"; both notations count
        // from 1.
        if (k.isOp("?") && i + 1 < in.size() && in[i + 1].kind == Token::Number) {
            t.push_back(Token::raw(u'$' + in[++i].text));
            continue;
        }
        // A quoted name wholly in upper case stands for an Oracle name and is lowered. One with
        // lower-case letters was meant literally and keeps its quotes and case.
        if (k.kind == Token::QIdent && k.key == k.key.toUpper()) {
            const QString key = k.key;
            // A quoted name with a dot is SCHEMA.TABLE in one token, so it has to be split, or
            // sent to the session's own copy, by tableToken.
            if (key.contains(u'.')) t.push_back(tableToken(key, host));
            else t.push_back(pgIdent(key));
            continue;
        }
        if (k.kind == Token::Ident) {
            // The adapter's sequence functions map straight onto the server's; only the name
            // changes, and the arguments follow unchanged.
            if (k.key == QLatin1String("ORA_NEXTVAL") || k.key == QLatin1String("ORA_CURRVAL")) {
                t.push_back(Token::ident(k.key == QLatin1String("ORA_NEXTVAL") ? u"nextval"_s : u"currval"_s));
                continue;
            }
            // The names below are replaced only when a parenthesis follows, so a column that
            // shares one of them is left alone.
            const size_t n = nextSig(in, i + 1);
            const bool call = n < in.size() && in[n].isOp("(");
            // PostgreSQL's own GREATEST and LEAST skip nulls, while Oracle's give NULL when any
            // argument is NULL, as ora_greatest and ora_least do.
            if (call && (k.key == QLatin1String("GREATEST") || k.key == QLatin1String("LEAST"))) {
                t.push_back(Token::ident(k.key == QLatin1String("GREATEST") ? u"ora_greatest"_s : u"ora_least"_s));
                continue;
            }
            // The text-operand pass further down finds this call by its new name, so the renaming
            // has to come first; the same holds for string_agg.
            if (call && k.key == QLatin1String("CONCAT")) {
                t.push_back(Token::ident(u"ORA_CONCAT"_s));
                continue;
            }
            if (call && k.key == QLatin1String("GROUP_CONCAT")) {
                t.push_back(Token::ident(u"string_agg"_s));
                continue;
            }
        }
        t.push_back(k);
    }
    depthFirstWalks(t);
    // DECODE compares as Oracle does (NULL matches NULL), on any mix of kinds.
    for (size_t i = t.size(); i-- > 0;) {
        // Going backwards reaches a nested DECODE before the one around it, so the outer CASE
        // copies arguments that are already translated.
        if (!t[i].is("DECODE")) continue;
        const size_t open = nextSig(t, i + 1);
        if (open >= t.size() || !t[open].isOp("(")) continue;
        const size_t close = matchParen(t, open);
        const auto args = splitTopLevel(t, open + 1, close);
        if (args.size() < 3) unsupported(u"DECODE com menos de três argumentos"_s);
        // Copies argument k in parentheses, so its operators cannot bind to the words placed
        // around it. The first argument is repeated in each WHEN.
        auto arg = [&](size_t k) {
            Tokens a{Token::op("(")};
            a.insert(a.end(), t.begin() + long(args[k].first), t.begin() + long(args[k].second));
            a.push_back(Token::op(")"));
            return a;
        };
        Tokens c{Token::ident(u"CASE"_s)};
        size_t k = 1;
        // Takes search and result in pairs. DECODE(x, 1, 'A', 'B') has four arguments: k = 1 gives
        // WHEN (x) IS NOT DISTINCT FROM (1) THEN ('A'), and the loop stops at k = 3.
        for (; k + 1 < args.size(); k += 2) {
            c.push_back(Token::space());
            c.push_back(Token::ident(u"WHEN"_s));
            const Tokens e = arg(0), v = arg(k), r = arg(k + 1);
            c.insert(c.end(), e.begin(), e.end());
            c.push_back(Token::raw(u" IS NOT DISTINCT FROM "_s));
            c.insert(c.end(), v.begin(), v.end());
            c.push_back(Token::raw(u" THEN "_s));
            c.insert(c.end(), r.begin(), r.end());
        }
        // A single argument left over is the default, 'B' in that example. With none, the CASE has
        // no ELSE and yields NULL, as DECODE does.
        if (k < args.size()) {
            c.push_back(Token::raw(u" ELSE "_s));
            const Tokens d = arg(k);
            c.insert(c.end(), d.begin(), d.end());
        }
        c.push_back(Token::raw(u" END"_s));
        // The CASE is complete by now and holds copies, so the tokens it was made from can go.
        t.erase(t.begin() + long(i), t.begin() + long(close + 1));
        t.insert(t.begin() + long(i), c.begin(), c.end());
    }
    // "FROM a, b LEFT JOIN c ON <a's columns>": here a comma binds looser than
    // JOIN, so the ON could not see a. CROSS JOIN keeps the rows and lets it.
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].is("FROM")) continue;
        static const QSet<QString> ends = {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "INTERSECT", "EXCEPT", "MINUS",
                                           "CONNECT", "START", "FOR", "LIMIT", "OFFSET", "WINDOW", "RETURNING", "SET"};
        // Only commas ahead of the first JOIN are collected, since those are the ones that
        // separate an ON from the tables it names.
        std::vector<size_t> commas;
        bool join = false;
        int depth = 0;
        for (size_t k = i + 1; k < t.size(); ++k) {
            // A closing parenthesis with no opening one after FROM ends the sub-query that holds
            // this list, and the list with it.
            if (t[k].isOp("(")) ++depth;
            else if (t[k].isOp(")")) { if (depth-- == 0) break; }
            else if (depth == 0 && t[k].kind == Token::Ident && ends.contains(t[k].key)) break;
            else if (depth == 0 && t[k].isOp(";")) break;
            else if (depth == 0 && t[k].isOp(",")) { if (!join) commas.push_back(k); }
            else if (depth == 0 && t[k].is("JOIN")) join = true;
        }
        // A plain comma list has no ON that could miss a table, so it stays as written.
        if (!join) continue;
        for (size_t c : commas) t[c] = Token::raw(u" CROSS JOIN "_s);
    }
    // A sub-query in FROM needs a name here.
    int derived = 0;
    // Only parentheses that open with SELECT or WITH and stand as an item of a FROM list are
    // named; a scalar or IN sub-query must not get an alias.
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].isOp("(")) continue;
        const size_t in = nextSig(t, i + 1);
        if (in >= t.size() || !(t[in].is("SELECT") || t[in].is("WITH"))) continue;
        const size_t p = prevSig(t, i);
        if (p == npos) continue;
        bool fromItem = t[p].is("FROM") || t[p].is("JOIN");
        if (!fromItem && t[p].isOp(",")) {
            // a later item of a FROM list: FROM is the nearest clause word before it at this depth
            int depth = 0;
            // In "SELECT a, (SELECT ...)" the nearest clause word backwards is SELECT, so no name
            // is added; in "FROM t, (SELECT ...)" it is FROM. Read backwards, a closing
            // parenthesis enters a nested level and an opening one leaves it.
            for (size_t k = p; k-- > 0;) {
                if (t[k].isOp(")")) ++depth;
                else if (t[k].isOp("(")) { if (depth-- == 0) break; }
                else if (depth == 0 && t[k].kind == Token::Ident
                         && (t[k].key == QLatin1String("FROM") || t[k].key == QLatin1String("SELECT") || t[k].key == QLatin1String("WHERE")
                             || t[k].key == QLatin1String("SET") || t[k].key == QLatin1String("BY"))) {
                    fromItem = t[k].key == QLatin1String("FROM");
                    break;
                }
            }
        }
        if (!fromItem) continue;
        const size_t close = matchParen(t, i);
        const size_t n = nextSig(t, close + 1);
        // Words that may follow a sub-query without being its alias; another identifier in that
        // place is taken as the name.
        static const QSet<QString> stops = {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "INTERSECT", "EXCEPT", "MINUS", "CONNECT",
                                            "START", "FOR", "LIMIT", "OFFSET", "JOIN", "LEFT", "RIGHT", "INNER", "FULL", "CROSS",
                                            "NATURAL", "ON", "USING", "WINDOW", "FETCH"};
        const bool named = n < t.size() && (t[n].kind == Token::QIdent || (t[n].kind == Token::Ident && !stops.contains(t[n].key)));
        // "FROM (SELECT ...) WHERE" becomes "FROM (SELECT ...) erp_q0 WHERE". The counter runs
        // through the whole statement, so two added names do not collide.
        if (!named) t.insert(t.begin() + long(close + 1), Token::raw(u" erp_q%1"_s.arg(derived++)));
    }
    // Text functions give NULL where they would give an empty text: Oracle has none.
    static const QSet<QString> textFunctions = {"LTRIM", "RTRIM", "TRIM", "SUBSTR", "LPAD", "RPAD", "TRANSLATE", "REGEXP_REPLACE"};
    // Works backwards, so an inner call is wrapped before the outer one and a wrapped call, now
    // shifted to the right, is not met again.
    for (size_t i = t.size(); i-- > 0;) {
        if (t[i].kind != Token::Ident || !textFunctions.contains(t[i].key)) continue;
        const size_t open = nextSig(t, i + 1);
        if (open >= t.size() || !t[open].isOp("(")) continue;
        const size_t p = prevSig(t, i);
        if (p != npos && t[p].isOp(".")) continue;   // a schema's own function
        const size_t close = matchParen(t, open);
        // The tail goes in first, because inserting at i moves the closing parenthesis. TRIM(x)
        // becomes nullif(TRIM(x), '').
        t.insert(t.begin() + long(close + 1), Token::raw(u", '')"_s));
        t.insert(t.begin() + long(i), Token::raw(u"nullif("_s));
    }
    // Text operands: numbers and dates as Oracle writes them.
    for (size_t i = t.size(); i-- > 0;) {
        // ora_concat takes an array of text, and PostgreSQL does not turn a number or timestamp
        // into text by itself for a function's argument. ora_text does so in Oracle's form: 0.5
        // gives ".5" when the decimal sign is a point.
        if (t[i].kind != Token::Ident) continue;
        const bool concat = t[i].key == QLatin1String("ORA_CONCAT");
        if (!concat && t[i].key != QLatin1String("STRING_AGG")) continue;
        const size_t open = nextSig(t, i + 1);
        if (open < t.size() && t[open].isOp("(")) wrapArgs(t, open, "ora_text", !concat);
    }
    // FOR UPDATE [OF columns] [NOWAIT | WAIT n]: PostgreSQL locks the rows of
    // every table of the query; WAIT n becomes the statement's lock timeout.
    for (size_t i = 0; i < t.size(); ++i) {
        // UPDATE must follow, which leaves other uses of FOR in the text alone.
        if (!t[i].is("FOR")) continue;
        const size_t u = nextSig(t, i + 1);
        if (u >= t.size() || !t[u].is("UPDATE")) continue;
        size_t j = nextSig(t, u + 1);
        // Oracle lists columns after OF where PostgreSQL expects table names, so the list is
        // removed up to the next option or the end.
        if (j < t.size() && t[j].is("OF")) {
            size_t e = j + 1;
            while (e < t.size() && !t[e].is("NOWAIT") && !t[e].is("WAIT") && !t[e].is("SKIP")) ++e;
            t.erase(t.begin() + long(j), t.begin() + long(e));
            // The erase moved the rest down to j, so the option that followed the list is looked
            // up from there.
            j = nextSig(t, j);
        }
        if (j < t.size() && t[j].is("WAIT")) {
            const size_t n = nextSig(t, j + 1);
            if (n >= t.size() || t[n].kind != Token::Number) unsupported(u"FOR UPDATE WAIT sem o número de segundos"_s);
            // "WAIT 5" leaves the text and puts 5 into lockWait. NOWAIT and SKIP LOCKED stay, as
            // PostgreSQL knows both.
            if (lockWait) *lockWait = t[n].text.toInt();
            t.erase(t.begin() + long(j), t.begin() + long(n + 1));
        }
        // Only the first FOR UPDATE of the statement is handled.
        break;
    }
    if (r) {
        // Parameters that went to the client only (a stored-code call's
        // arguments) leave the text: the server could not tell their types.
        std::vector<int> renumber(r->tr.params.size() + 1, 0);
        // The names still in use, in order of first appearance; renumber maps an old number to its
        // new one, with 0 for a number not met yet. If A went only into a call, params A, B,
        // __CALL0 with "$2 ... $3" become B, __CALL0 with "$1 ... $2".
        std::vector<QString> used;
        for (Token& k : t) {
            if (k.kind != Token::Op || !k.text.startsWith(u'$')) continue;
            const int n = k.text.mid(1).toInt();
            if (n <= 0 || size_t(n) >= renumber.size()) continue;
            // A parameter used twice keeps one number and one place in the list.
            if (!renumber[size_t(n)]) {
                used.push_back(r->tr.params[size_t(n - 1)]);
                renumber[size_t(n)] = int(used.size());
            }
            k.text = u'$' + QString::number(renumber[size_t(n)]);
        }
        // Dropping a name here does not affect the client calls: clientCall already took what
        // their arguments need from the old list.
        r->tr.params = used;
    }
    return sqlite::joinTokens(t).trimmed();
}

// ---------------------------------------------------------------- DDL

struct NameAt {
    QString upper;   // "S.T" or "T"
    size_t end = 0;  // one past the name's last token
};

// Reads a name at i, with its schema when the dot and second name follow directly. S.T at index 4
// gives "S.T" and end 7. Quoted parts are upper-cased too, so a name compares the same in either
// spelling.
NameAt nameAt(const Tokens& t, size_t i)
{
    if (i >= t.size() || !isName(t[i])) unsupported(u"DDL sem o nome do objeto"_s);
    NameAt n{t[i].kind == Token::QIdent ? t[i].key.toUpper() : t[i].key, i + 1};
    if (i + 2 < t.size() && t[i + 1].isOp(".") && isName(t[i + 2])) {
        n.upper += u'.' + (t[i + 2].kind == Token::QIdent ? t[i + 2].key.toUpper() : t[i + 2].key);
        n.end = i + 3;
    }
    return n;
}

// Empty for a name without a schema, which makeSchema takes as nothing to create.
QString schemaOf(const QString& upper)
{
    const qsizetype dot = upper.indexOf(u'.');
    return dot < 0 ? QString() : upper.left(dot);
}

// Returns an empty text for a type it does not know, which columnDefinition refuses. For a
// two-word type i ends on the second word, so the caller continues at i + 1.
QString typeName(const Tokens& t, size_t& i)
{
    // the type's word(s) at i; i moves past them
    const QString w = t[i].key;
    // Steps onto the following word only if it matches; otherwise i stays where it is.
    auto next = [&](const char* word) {
        const size_t n = nextSig(t, i + 1);
        if (n < t.size() && t[n].is(word)) { i = n; return true; }
        return false;
    };
    if (w == QLatin1String("NUMBER") || w == QLatin1String("NUMERIC") || w == QLatin1String("DECIMAL")) return u"numeric"_s;
    if (w == QLatin1String("VARCHAR2") || w == QLatin1String("NVARCHAR2") || w == QLatin1String("VARCHAR")) return u"varchar"_s;
    if (w == QLatin1String("CHAR") || w == QLatin1String("NCHAR")) return u"char"_s;
    // Oracle's DATE also holds the time of day, to the second, which PostgreSQL's date type would
    // lose.
    if (w == QLatin1String("DATE")) return u"timestamp(0)"_s;
    if (w == QLatin1String("TIMESTAMP")) return u"timestamp"_s;
    if (w == QLatin1String("CLOB") || w == QLatin1String("NCLOB")) return u"text"_s;
    // LONG alone is text and LONG RAW is binary, so the second word has to be checked before
    // choosing.
    if (w == QLatin1String("LONG")) return next("RAW") ? u"bytea"_s : u"text"_s;
    if (w == QLatin1String("BLOB") || w == QLatin1String("RAW")) return u"bytea"_s;
    // Oracle's integer types are NUMBER with 38 digits; PostgreSQL's integer would overflow far
    // earlier.
    if (w == QLatin1String("INTEGER") || w == QLatin1String("INT") || w == QLatin1String("SMALLINT")) return u"numeric(38)"_s;
    if (w == QLatin1String("FLOAT") || w == QLatin1String("BINARY_DOUBLE") || w == QLatin1String("REAL")) return u"double precision"_s;
    if (w == QLatin1String("DOUBLE")) { next("PRECISION"); return u"double precision"_s; }
    return {};
}

// Oracle-only words of a column's definition and default values.
void mapExpressionWords(Tokens& t, size_t from, size_t to, Tokens& out)
{
    // Copies the tokens from "from" up to but not including "to", replacing or dropping Oracle's
    // words on the way.
    for (size_t i = from; i < to; ++i) {
        const Token& k = t[i];
        // Oracle treats an empty text as NULL, so DEFAULT '' has to become DEFAULT NULL.
        if (k.kind == Token::String && k.key.isEmpty()) { out.push_back(Token::ident(u"NULL"_s)); continue; }
        // Oracle writes SYSDATE and USER without parentheses; here both become calls to functions
        // of the support schema.
        if (k.is("SYSDATE")) { out.push_back(Token::raw(u"ora_sysdate()"_s)); continue; }
        if (k.is("USER")) { out.push_back(Token::raw(u"ora_user()"_s)); continue; }
        if (k.is("ENABLE") || k.is("DISABLE")) continue;
        if (k.kind == Token::QIdent && k.key == k.key.toUpper()) { out.push_back(pgIdent(k.key)); continue; }
        out.push_back(k);
    }
}

// A column definition or table constraint of CREATE TABLE / ALTER TABLE ADD.
Tokens columnDefinition(Tokens& t, size_t from, size_t to)
{
    // Returns an empty list for a blank item. Otherwise the first word decides: a constraint keeps
    // its wording, and anything else is read as column name, type, optional size and the
    // remainder.
    Tokens out;
    const size_t first = nextSig(t, from);
    if (first >= to) return out;
    static const QSet<QString> constraintWords = {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"};
    // Only an unquoted word starts a constraint, so a column quoted as "CHECK" is still read as a
    // column.
    if (t[first].kind == Token::Ident && constraintWords.contains(t[first].key)) {
        mapExpressionWords(t, first, to, out);
        return out;
    }
    // An unquoted name can stay as it is because the server folds it to lower case, where pgIdent
    // puts the quoted ones too.
    out.push_back(t[first].kind == Token::QIdent ? pgIdent(t[first].key.toUpper()) : t[first]);
    size_t ty = nextSig(t, first + 1);
    if (ty >= to) return out;
    out.push_back(Token::space());
    const bool raw = t[ty].is("RAW");
    QString type = t[ty].kind == Token::Ident ? typeName(t, ty) : QString();
    if (type.isEmpty()) unsupported(u"tipo de coluna %1"_s.arg(t[ty].text));
    out.push_back(Token::raw(type));
    size_t rest = ty + 1;
    const size_t open = nextSig(t, rest);
    if (open < to && t[open].isOp("(")) {
        const size_t close = matchParen(t, open);
        // A size is kept for numeric, varchar, char and timestamp: NUMBER(10,2) becomes
        // numeric(10,2) and VARCHAR2(30 CHAR) becomes varchar(30). The other types take no size
        // here or already carry their own, so it is skipped.
        if (!raw && type != QLatin1String("timestamp(0)") && type != QLatin1String("numeric(38)") && type != QLatin1String("text")
            && type != QLatin1String("double precision") && type != QLatin1String("bytea")) {
            out.push_back(Token::op("("));
            for (size_t i = open + 1; i < close; ++i)
                if (!t[i].is("CHAR") && !t[i].is("BYTE") && !t[i].isOp("*")) out.push_back(t[i]);
            out.push_back(Token::op(")"));
        }
        rest = close + 1;
    }
    // Defaults, NOT NULL and inline constraints follow the type and still need Oracle's words
    // replaced.
    mapExpressionWords(t, rest, to, out);
    return out;
}

Tokens definitionList(Tokens& t, size_t open, size_t close)
{
    Tokens out{Token::op("(")};
    // Blank items are skipped, so the comma depends on whether something was written before, not
    // on the item's index.
    bool firstItem = true;
    for (auto [s, e] : splitTopLevel(t, open + 1, close)) {
        const Tokens d = columnDefinition(t, s, e);
        if (d.empty()) continue;
        if (!firstItem) out.push_back(Token::op(","));
        firstItem = false;
        out.push_back(Token::space());
        out.insert(out.end(), d.begin(), d.end());
    }
    out.push_back(Token::op(")"));
    return out;
}

// Takes the tokens from "from" to the end as a query and sends them through the adapter and toPg,
// so a view follows the same rules as a statement run directly.
QString queryText(const Tokens& t, size_t from, PgHost& host)
{
    const Tokens q(t.begin() + long(from), t.end());
    Translation tr = sqlite::translate(q, host);
    if (tr.kind != StatementKind::Query) unsupported(u"AS sem uma consulta"_s);
    // A view's definition or CREATE TABLE AS is stored or run without bound values, so a parameter
    // would have nothing to stand for.
    if (!tr.params.empty()) unsupported(u"parâmetros em DDL"_s);
    return toPg(tr.sql, host, nullptr);
}

// Adds its statement to r.ddl, so it has to be called before the statement that creates the
// object. A name without a schema adds nothing.
void makeSchema(PgTranslation& r, const QString& upper)
{
    const QString schema = schemaOf(upper);
    if (schema.isEmpty()) return;
    db::registerSchemas({schema});
    r.ddl << u"CREATE SCHEMA IF NOT EXISTS "_s + pgIdent(schema).text;
}

// Builds the statements to run, in order, in r.ddl. Session-scoped tables are the exception:
// creating or dropping one is reported through tr.ddl and tr.objectName.
PgTranslation translateDdl(const Tokens& in, PgHost& host)
{
    Tokens t = in;
    const size_t last = prevSig(t, t.size());
    // The closing semicolon is cut off, so the branches below can take the end of the list as the
    // end of the statement.
    if (last != npos && t[last].isOp(";")) t.resize(last);
    PgTranslation r;
    r.tr.kind = StatementKind::Ddl;
    const size_t verb = nextSig(t, 0);
    size_t i = nextSig(t, verb + 1);
    // Consumes the word at i if it matches and otherwise leaves i alone, so optional words can be
    // tried one after another in the order the grammar puts them.
    auto word = [&](const char* w) {
        if (i < t.size() && t[i].is(w)) { i = nextSig(t, i + 1); return true; }
        return false;
    };
    const QString v = t[verb].key;
    if (v == QLatin1String("CREATE")) {
        const bool orReplace = word("OR") && word("REPLACE");
        const bool global = word("GLOBAL");
        const bool temporary = word("TEMPORARY");
        const bool unique = word("UNIQUE");
        if (word("TABLE")) {
            const bool ifNotExists = word("IF") && word("NOT") && word("EXISTS");
            const NameAt name = nameAt(t, i);
            i = nextSig(t, name.end);
            if (global || temporary) {
                // A temporary table made from a query has no column list to keep as its
                // definition, so it is refused.
                if (i >= t.size() || !t[i].isOp("(")) unsupported(u"tabela temporária sem colunas"_s);
                const size_t close = matchParen(t, i);
                QString onCommit = u"DELETE ROWS"_s;   // Oracle's default
                const size_t after = nextSig(t, close + 1);
                if (after < t.size()) {
                    // Spacing and case are evened out so the clause can be compared as one text;
                    // one that is neither of the two is refused.
                    const QString tail = sqlite::joinTokens(t, after).simplified().toUpper();
                    if (tail == QLatin1String("ON COMMIT PRESERVE ROWS")) onCommit = u"PRESERVE ROWS"_s;
                    else if (tail != QLatin1String("ON COMMIT DELETE ROWS")) unsupported(u"tabela temporária com \"%1\""_s.arg(tail));
                }
                makeSchema(r, name.upper);
                r.tr.ddl = Translation::Ddl::CreateTemporary;
                r.tr.objectName = name.upper;
                // The definition goes into objectDdl, not r.ddl: a PostgreSQL temporary table
                // belongs to one session, so each session has to create its own. IF NOT EXISTS
                // lets the same text run again in a session that has it.
                r.tr.objectDdl = u"CREATE TEMPORARY TABLE IF NOT EXISTS %1 %2 ON COMMIT %3"_s.arg(
                    temporaryTableName(name.upper), sqlite::joinTokens(definitionList(t, i, close)), onCommit);
                return r;
            }
            makeSchema(r, name.upper);
            QString head = u"CREATE TABLE "_s + (ifNotExists ? u"IF NOT EXISTS "_s : QString()) + tableToken(name.upper, host).text;
            if (i < t.size() && t[i].is("AS")) {
                // The column names and types come from the query, so no column list is translated
                // here.
                r.ddl << head + u" AS "_s + queryText(t, nextSig(t, i + 1), host);
                return r;
            }
            if (i >= t.size() || !t[i].isOp("(")) unsupported(u"CREATE TABLE sem colunas"_s);
            const size_t close = matchParen(t, i);
            // What follows the column list, such as Oracle's storage clauses, is not carried over.
            r.ddl << head + u' ' + sqlite::joinTokens(definitionList(t, i, close));
            return r;
        }
        if (word("VIEW")) {
            const NameAt name = nameAt(t, i);
            i = nextSig(t, name.end);
            QString columns;
            if (i < t.size() && t[i].isOp("(")) {
                const size_t close = matchParen(t, i);
                Tokens c;
                // The range takes in both parentheses, so the column list comes out ready to use.
                mapExpressionWords(t, i, close + 1, c);
                columns = u' ' + sqlite::joinTokens(c);
                i = nextSig(t, close + 1);
            }
            if (i >= t.size() || !t[i].is("AS")) unsupported(u"CREATE VIEW sem AS"_s);
            // WITH READ ONLY / WITH CHECK OPTION at the end: the view is read as a query
            size_t end = t.size();
            // Searches from the end back to AS and cuts at a WITH followed by READ or CHECK. A
            // WITH followed by another word stays, as it can begin the query itself.
            for (size_t k = t.size(); k-- > i;) {
                if (t[k].is("WITH")) {
                    const size_t n = nextSig(t, k + 1);
                    if (n < t.size() && (t[n].is("READ") || t[n].is("CHECK"))) { end = k; break; }
                }
            }
            // Copied from the start of the statement, not from AS, so that i still points at AS.
            Tokens body(t.begin(), t.begin() + long(end));
            makeSchema(r, name.upper);
            const QString view = tableToken(name.upper, host).text;
            // PostgreSQL's own CREATE OR REPLACE VIEW refuses to drop or retype columns, so the
            // old view is dropped first. Without CASCADE, that drop fails while other objects
            // depend on the view.
            if (orReplace) r.ddl << u"DROP VIEW IF EXISTS "_s + view;
            r.ddl << u"CREATE VIEW "_s + view + columns + u" AS "_s + queryText(body, nextSig(body, i + 1), host);
            return r;
        }
        if (word("INDEX")) {
            NameAt name = nameAt(t, i);
            i = nextSig(t, name.end);
            if (!word("ON")) unsupported(u"CREATE INDEX sem ON"_s);
            const NameAt table = nameAt(t, i);
            // PostgreSQL puts an index in its table's schema and takes no schema in the index's
            // name, so S.IX is created as ix.
            const qsizetype dot = name.upper.indexOf(u'.');
            const QString index = dot < 0 ? name.upper : name.upper.mid(dot + 1);
            Tokens rest;
            mapExpressionWords(t, table.end, t.size(), rest);
            r.ddl << u"CREATE %1INDEX %2 ON %3%4"_s.arg(unique ? u"UNIQUE "_s : QString(), pgIdent(index).text,
                                                        tableToken(table.upper, host).text, sqlite::joinTokens(rest));
            return r;
        }
        if (word("SEQUENCE")) {
            const NameAt name = nameAt(t, i);
            makeSchema(r, name.upper);
            QStringList opts;
            for (size_t k = nextSig(t, name.end); k < t.size(); k = nextSig(t, k + 1)) {
                const Token& o = t[k];
                // These have no counterpart in PostgreSQL's syntax, and not caching is already its
                // default.
                if (o.is("NOCACHE") || o.is("NOORDER") || o.is("ORDER")) continue;
                // Oracle writes these options as one word and PostgreSQL as two. A number of more
                // than 18 digits may not fit a bigint, so a 28-digit MAXVALUE becomes the largest
                // bigint.
                if (o.is("NOCYCLE")) opts << u"NO CYCLE"_s;
                else if (o.is("NOMAXVALUE")) opts << u"NO MAXVALUE"_s;
                else if (o.is("NOMINVALUE")) opts << u"NO MINVALUE"_s;
                else if (o.kind == Token::Number && o.text.size() > 18) opts << u"9223372036854775807"_s;
                else opts << o.text;
            }
            r.ddl << (u"CREATE SEQUENCE "_s + tableToken(name.upper, host).text + u' ' + opts.join(u' ')).trimmed();
            return r;
        }
        unsupported(u"CREATE %1"_s.arg(i < t.size() ? t[i].text : QString()));
    }
    if (v == QLatin1String("DROP")) {
        if (word("TABLE")) {
            const NameAt name = nameAt(t, i);
            bool cascade = false;
            // Oracle's CASCADE CONSTRAINTS becomes plain CASCADE; other words after the name, such
            // as PURGE, are left out.
            for (size_t k = name.end; k < t.size(); ++k) cascade = cascade || t[k].is("CASCADE");
            // No statement goes into r.ddl for a session-scoped table; the caller acts on the
            // DropTable mark and the name.
            if (host.isTemporaryTable(name.upper)) {
                r.tr.ddl = Translation::Ddl::DropTable;
                r.tr.objectName = name.upper;
                return r;
            }
            r.ddl << u"DROP TABLE "_s + tableToken(name.upper, host).text + (cascade ? u" CASCADE"_s : QString());
            return r;
        }
        for (const char* what : {"SEQUENCE", "VIEW", "INDEX"}) {
            if (!word(what)) continue;
            const NameAt name = nameAt(t, i);
            r.ddl << u"DROP %1 %2"_s.arg(QLatin1String(what), tableToken(name.upper, host).text);
            return r;
        }
        unsupported(u"DROP %1"_s.arg(i < t.size() ? t[i].text : QString()));
    }
    if (v == QLatin1String("TRUNCATE")) {
        // The result is ignored because the word is only stepped over. For a session-scoped table,
        // tableToken names the session's own copy, so only its rows go.
        word("TABLE");
        r.ddl << u"TRUNCATE TABLE "_s + tableToken(nameAt(t, i).upper, host).text;
        return r;
    }
    if (v == QLatin1String("ALTER") && word("TABLE")) {
        const NameAt name = nameAt(t, i);
        const QString head = u"ALTER TABLE "_s + tableToken(name.upper, host).text + u' ';
        i = nextSig(t, name.end);
        QStringList actions;
        if (word("ADD")) {
            // Adds one action for the item from s to e. PostgreSQL wants ADD COLUMN for a column
            // and ADD for a constraint, which the first word of the translated item tells.
            auto add = [&](size_t s, size_t e) {
                const Tokens d = columnDefinition(t, s, e);
                const size_t f = nextSig(d, 0);
                static const QSet<QString> constraintWords = {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"};
                const bool constraint = f < d.size() && d[f].kind == Token::Ident && constraintWords.contains(d[f].key);
                actions << (constraint ? u"ADD "_s : u"ADD COLUMN "_s) + sqlite::joinTokens(d).trimmed();
            };
            // Oracle groups several additions in parentheses and PostgreSQL repeats the verb: ADD
            // (A NUMBER, B DATE) becomes ADD COLUMN A numeric, ADD COLUMN B timestamp(0).
            if (i < t.size() && t[i].isOp("(")) {
                const size_t close = matchParen(t, i);
                for (auto [s, e] : splitTopLevel(t, i + 1, close)) add(s, e);
            } else {
                add(i, t.size());
            }
        } else if (word("MODIFY")) {
            // One item can yield two actions, since PostgreSQL changes type and nullability
            // separately: NAME VARCHAR2(50) NOT NULL gives ALTER COLUMN name TYPE varchar(50) and
            // ALTER COLUMN name SET NOT NULL.
            auto modify = [&](size_t s, size_t e) {
                const size_t c = nextSig(t, s);
                const QString col = pgIdent(t[c].kind == Token::QIdent ? t[c].key.toUpper() : t[c].key).text;
                size_t k = nextSig(t, c + 1);
                // NOT, NULL or DEFAULT straight after the column's name means that the type stays
                // as it is.
                if (k < e && t[k].kind == Token::Ident && !t[k].is("NOT") && !t[k].is("NULL") && !t[k].is("DEFAULT")) {
                    const Tokens d = columnDefinition(t, c, e);
                    // "col type" then what follows the type is not carried
                    const size_t n = nextSig(d, nextSig(d, 0) + 1);
                    // The type ends after its word, or after the closing parenthesis when a size
                    // follows; the rest of the definition is not allowed in a TYPE action.
                    size_t typeEnd = n + 1;
                    if (nextSig(d, typeEnd) < d.size() && d[nextSig(d, typeEnd)].isOp("(")) typeEnd = matchParen(d, nextSig(d, typeEnd)) + 1;
                    actions << u"ALTER COLUMN %1 TYPE %2"_s.arg(col, sqlite::joinTokens(d, n, typeEnd));
                    // The same steps over the Oracle tokens, so that k reaches what comes after
                    // the type and its size.
                    k = nextSig(t, k + 1);
                    if (k < e && t[k].isOp("(")) k = nextSig(t, matchParen(t, k) + 1);
                }
                // Only NOT NULL and NULL are understood here; other text, a DEFAULT included, is
                // refused instead of being lost.
                const QString tail = sqlite::joinTokens(t, k, e).simplified().toUpper();
                if (tail == QLatin1String("NOT NULL")) actions << u"ALTER COLUMN %1 SET NOT NULL"_s.arg(col);
                else if (tail == QLatin1String("NULL")) actions << u"ALTER COLUMN %1 DROP NOT NULL"_s.arg(col);
                else if (!tail.isEmpty()) unsupported(u"ALTER TABLE MODIFY com \"%1\""_s.arg(tail));
            };
            if (i < t.size() && t[i].isOp("(")) {
                const size_t close = matchParen(t, i);
                for (auto [s, e] : splitTopLevel(t, i + 1, close)) modify(s, e);
            } else {
                modify(i, t.size());
            }
        } else {
            // Other actions keep their wording, with only Oracle's words and quoted names
            // replaced.
            Tokens rest;
            mapExpressionWords(t, i, t.size(), rest);
            actions << sqlite::joinTokens(rest);
        }
        // The actions go out as one ALTER TABLE, so PostgreSQL applies them all or none.
        r.ddl << head + actions.join(u", "_s);
        return r;
    }
    unsupported(u"comando %1"_s.arg(t[verb].text));
}

}  // namespace

// S.T becomes s__t. Both the CREATE text and the references made by tableToken use this result
// without quotes, so it must hold only characters an unquoted name may have.
QString temporaryTableName(const QString& upperName)
{
    // a plain identifier whatever the name held
    QString n = upperName.toLower();
    n.replace(u'.', u"__"_s);
    for (QChar& c : n)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_') c = u'_';
    // An unquoted name cannot be empty or start with a digit, so "1A" becomes _1a.
    if (n.isEmpty() || n[0].isDigit()) n.prepend(u'_');
    return n;
}

// Entry point: the first significant word selects the path, and an empty text goes to the adapter
// like an ordinary statement.
PgTranslation translate(const QString& sql, PgHost& host)
{
    const Tokens tokens = sqlite::tokenize(sql);
    const size_t first = nextSig(tokens, 0);
    if (first < tokens.size()
        && (tokens[first].is("CREATE") || tokens[first].is("DROP") || tokens[first].is("TRUNCATE") || tokens[first].is("ALTER")))
        return translateDdl(tokens, host);
    PgTranslation r;
    try {
        // The adapter checks and rewrites Oracle's syntax first; toPg then expects its output, not
        // the Oracle text.
        r.tr = sqlite::translate(tokens, host);
    } catch (const EDBEngineError&) {
        // This clause comes first so that an engine error leaves unchanged and the next one does
        // not see it.
        throw;
    } catch (const EDatabaseError& e) {
        // the shared passes refuse in the embedded database's name
        if (!e.message().contains(u"pelo banco SQLite"_s)) throw;
        // Only the database's name in the message changes, which gives it the same wording as the
        // refusals made by unsupported.
        throw EDatabaseError(QString(e.message()).replace(u"pelo banco SQLite"_s, u"pelo banco PostgreSQL"_s));
    }
    // Other kinds of statement keep what the adapter returned. Passing r is what allows client
    // calls and the renumbering of parameters here.
    if (r.tr.kind == StatementKind::Query || r.tr.kind == StatementKind::Dml) r.tr.sql = toPg(r.tr.sql, host, &r.lockWaitSeconds, &r);
    return r;
}

}  // namespace db::pg
