/*
 * Turns a tokenized Oracle statement into tokens that SQLite can run. rewriteStatement drives the
 * work over one flat token list: each pass finds clauses by index, splices replacements in place,
 * and relies on the passes before it having run. Because a splice shifts what follows it, passes
 * edit from the right or parse the block again. CONNECT BY is expanded first, so the selects it
 * generates go through the later passes as well. QueryContext brings the schema lookups and
 * collects what the execution needs, such as column hints, parameter targets, RETURNING
 * destinations and row-number gates. Constructs these passes cannot translate go to unsupported,
 * and the code after such a call relies on it not returning.
 */
#include "db/sqlite/TranslatorPasses.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace db::sqlite {

namespace {

// Stands for "no position". Being the largest size_t, it also fails a test such as i < t.size().
// Results of prevSig are compared with it, so both must agree on this value.
constexpr size_t npos = size_t(-1);

// Words that end a table reference: what follows is no alias.
const QSet<QString>& aliasStops()
{
    // operandStart and recordTargets read this list too: a word added here also stops counting as
    // a function name before "(" and as a column beside a comparison.
    static const QSet<QString> s = {
        "WHERE", "SET", "ON", "JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "CROSS", "FULL", "NATURAL",
        "GROUP", "ORDER", "HAVING", "UNION", "INTERSECT", "MINUS", "EXCEPT", "CONNECT", "START",
        "FOR", "WHEN", "THEN", "RETURNING", "RETURN", "USING", "VALUES", "SELECT", "LIMIT", "WINDOW",
        "PARTITION", "AS", "WITH", "AND", "OR", "LOOP", "INTO", "FROM",
    };
    return s;
}

// Keywords are Ident tokens as well, so WHERE passes this test. Callers that need a real name must
// also consult aliasStops or isClauseWord.
bool isChainPart(const Token& t) { return t.kind == Token::Ident || t.kind == Token::QIdent; }

bool isSetOperator(const Token& t)
{
    // Both MINUS and EXCEPT are listed because blocks are parsed before and after rewriteStatement
    // turns the first into the second.
    return t.is("UNION") || t.is("INTERSECT") || t.is("MINUS") || t.is("EXCEPT");
}

// Every index from at onward moves by what.size(). what must be a different list than t, since a
// vector cannot insert a range of its own elements into itself.
void insertTokens(Tokens& t, size_t at, const Tokens& what) { t.insert(t.begin() + long(at), what.begin(), what.end()); }

Tokens slice(const Tokens& t, size_t from, size_t to)
{
    // The result is a copy, so t may be edited afterwards. Only the upper bound is clamped to the
    // list; from must already lie within it.
    return Tokens(t.begin() + long(from), t.begin() + long(std::min(to, t.size())));
}

void replaceRange(Tokens& t, size_t from, size_t to, const Tokens& with)
{
    // The old range goes first, so with must not be a view of t. Indices before from stay valid,
    // while those from to onward shift by with.size() - (to - from).
    t.erase(t.begin() + long(from), t.begin() + long(to));
    insertTokens(t, from, with);
}

// Indices of the significant tokens of [from, to).
std::vector<size_t> sigIndices(const Tokens& t, size_t from, size_t to)
{
    // The results are positions in t itself, not offsets into the range, and the list is empty
    // when the range holds nothing but blanks. An end past the list is harmless.
    std::vector<size_t> r;
    for (size_t i = from; i < to && i < t.size(); ++i)
        if (t[i].isSig()) r.push_back(i);
    return r;
}

// "( + )" starting at sig token i.
bool isOuterMark(const Tokens& t, size_t i, size_t* end = nullptr)
{
    // nextSig steps over blanks, so "(+)" and "( + )" both match. On success end receives the
    // closing parenthesis, letting the caller jump past the whole mark; on failure it is left
    // untouched.
    if (i >= t.size() || !t[i].isOp("(")) return false;
    const size_t a = nextSig(t, i + 1);
    if (a >= t.size() || !t[a].isOp("+")) return false;
    const size_t b = nextSig(t, a + 1);
    if (b >= t.size() || !t[b].isOp(")")) return false;
    if (end) *end = b;
    return true;
}

// ---------------------------------------------------------------- query blocks

struct Block {
    // The block covers [select, end). Its positions describe the list as it was when parsed, so
    // any edit to the left of them makes the Block stale.
    size_t select = npos, end = npos;
    // Each slot holds the clause's keyword, or npos when the block lacks that clause. connect is
    // shared by START WITH and CONNECT BY and holds whichever comes first.
    size_t from = npos, where = npos, group = npos, having = npos, order = npos, connect = npos, limit = npos;
    bool distinct = false;
    // Set for either side of a UNION, INTERSECT, MINUS or EXCEPT. rewriteRownum needs it because a
    // LIMIT written there would cut the whole compound instead of this one select.
    bool inCompound = false;

    size_t clauseEnd(size_t clause) const
    {
        // The nearest clause that starts after the given one ends it; failing that, the block's
        // end does. With from = 5, where = 12, order = 20 and end = 30, clauseEnd(5) is 12,
        // clauseEnd(12) is 20 and clauseEnd(20) is 30. The argument must be a real position, not
        // npos.
        size_t e = end;
        for (size_t c : {from, where, group, having, order, connect, limit})
            if (c != npos && c > clause && c < e) e = c;
        return e;
    }
};

Block parseBlock(const Tokens& t, size_t select)
{
    // Scans once from just behind SELECT and looks at words outside parentheses, so the clauses of
    // a subquery are not mistaken for those of this block. The block ends at a set operator, at an
    // unmatched ")" or at the end of the list.
    Block b;
    b.select = select;
    int depth = 0;
    size_t i = select + 1;
    for (; i < t.size(); ++i) {
        const Token& k = t[i];
        if (k.isOp("(")) { ++depth; continue; }
        if (k.isOp(")")) {
            // A ")" with nothing open belongs to the parenthesis around this subquery, so the
            // block stops in front of it.
            if (depth == 0) break;
            --depth;
            continue;
        }
        if (depth != 0 || k.kind != Token::Ident) continue;
        if (isSetOperator(k)) { b.inCompound = true; break; }
        // The first occurrence wins. With START WITH ... CONNECT BY, the later CONNECT therefore
        // leaves connect on START, and the slot marks the beginning of the whole hierarchical
        // part.
        auto set = [&](size_t& slot) { if (slot == npos) slot = i; };
        if (k.key == QLatin1String("FROM")) set(b.from);
        else if (k.key == QLatin1String("WHERE")) set(b.where);
        else if (k.key == QLatin1String("GROUP")) {
            // LISTAGG(...) WITHIN GROUP (...) has its GROUP outside parentheses too; taking it for
            // GROUP BY would cut the select list short and make the query look grouped.
            const size_t p = prevSig(t, i);
            if (p == npos || !t[p].is("WITHIN")) set(b.group);
        }
        else if (k.key == QLatin1String("HAVING")) set(b.having);
        else if (k.key == QLatin1String("ORDER")) set(b.order);
        else if (k.key == QLatin1String("CONNECT") || k.key == QLatin1String("START")) set(b.connect);
        else if (k.key == QLatin1String("LIMIT")) set(b.limit);
    }
    b.end = i;
    // The loop saw only what follows the select. This looks backwards, stepping over ALL as in
    // UNION ALL SELECT, so the last member of a compound is recognised too.
    size_t p = prevSig(t, select);
    if (p != npos && (t[p].is("ALL") || t[p].is("DISTINCT"))) p = prevSig(t, p);
    if (p != npos && isSetOperator(t[p])) b.inCompound = true;
    const size_t d = nextSig(t, select + 1);
    b.distinct = d < t.size() && (t[d].is("DISTINCT") || t[d].is("UNIQUE"));
    return b;
}

std::vector<size_t> selectPositions(const Tokens& t)
{
    // Positions come in ascending order and include subqueries, and a nested SELECT stands after
    // the one that contains it. Walking the result from the back therefore handles inner blocks
    // before outer ones.
    std::vector<size_t> r;
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].is("SELECT")) r.push_back(i);
    return r;
}

// Top-level conjuncts of [from, to): AND at depth 0, outside BETWEEN ... AND and CASE ... END.
std::vector<std::pair<size_t, size_t>> conjuncts(const Tokens& t, size_t from, size_t to)
{
    // The returned ranges keep their blanks and leave out the AND between them. A range without
    // AND, even an empty one, gives exactly one pair, so callers test for significant tokens
    // before writing a condition.
    std::vector<std::pair<size_t, size_t>> r;
    int depth = 0, caseDepth = 0;
    bool between = false;
    size_t start = from;
    for (size_t i = from; i < to; ++i) {
        const Token& k = t[i];
        if (k.isOp("(")) ++depth;
        else if (k.isOp(")")) --depth;
        else if (depth == 0 && k.kind == Token::Ident) {
            if (k.key == QLatin1String("CASE")) ++caseDepth;
            else if (k.key == QLatin1String("END")) --caseDepth;
            else if (caseDepth == 0 && k.key == QLatin1String("BETWEEN")) between = true;
            else if (caseDepth == 0 && k.key == QLatin1String("AND")) {
                // This AND closes a BETWEEN and divides nothing. "A BETWEEN 1 AND 5 AND B = 2"
                // sets the flag at BETWEEN, clears it at the first AND and splits at the second,
                // giving two conjuncts.
                if (between) { between = false; continue; }
                r.push_back({start, i});
                start = i + 1;
            }
        }
    }
    r.push_back({start, to});
    return r;
}

bool hasTopLevelWord(const Tokens& t, size_t from, size_t to, const char* word)
{
    // A word inside parentheses does not count, so "(A OR B)" has no top-level OR while "A OR B"
    // has one.
    int depth = 0;
    for (size_t i = from; i < to; ++i) {
        if (t[i].isOp("(")) ++depth;
        else if (t[i].isOp(")")) --depth;
        else if (depth == 0 && t[i].is(word)) return true;
    }
    return false;
}

Tokens joinConds(const Tokens& t, const std::vector<std::pair<size_t, size_t>>& conds, bool parenthesize)
{
    // Builds a separate list, so the caller may then replace the very range the pairs point into.
    // With parenthesize, "A = 1" and "B = 2" come out as (A = 1) AND (B = 2).
    Tokens out;
    for (size_t k = 0; k < conds.size(); ++k) {
        if (k) { out.push_back(Token::space()); out.push_back(Token::ident("AND")); out.push_back(Token::space()); }
        if (parenthesize) out.push_back(Token::op("("));
        const Tokens part = slice(t, conds[k].first, conds[k].second);
        out.insert(out.end(), part.begin(), part.end());
        if (parenthesize) out.push_back(Token::op(")"));
    }
    return out;
}

// ---------------------------------------------------------------- FROM lists

struct FromItem {
    // These are positions in the list given to fromItems and hold until an edit in front of them
    // or inside them.
    size_t from, to;   // token range
    QString table;     // table key ("S.T" or NAME), empty for a derived table
    QString alias;     // what qualifies its columns
};

// Splits the FROM clause on top-level commas. "FROM HR.EMP E, DEPT" gives table HR.EMP with alias
// E, and table DEPT with alias DEPT. A chain of JOINs stays one item, which is why the two passes
// that rebuild FROM refuse JOIN.
std::vector<FromItem> fromItems(const Tokens& t, const Block& b)
{
    std::vector<FromItem> items;
    if (b.from == npos) return items;
    for (auto [s, e] : splitTopLevel(t, b.from + 1, b.clauseEnd(b.from))) {
        FromItem it{s, e, {}, {}};
        const auto sig = sigIndices(t, s, e);
        // An item of blanks is dropped, so an index into the result counts real items and not
        // commas.
        if (sig.empty()) continue;
        size_t last = sig.back();
        if (t[sig.front()].isOp("(")) {
            // A derived table starts with "(", and a name after the matching ")" is its alias. Its
            // table key stays empty, which makes the type lookups pass it by.
            const size_t close = matchParen(t, sig.front());
            if (last != close && isChainPart(t[last])) it.alias = t[last].key.toUpper();
        } else if (isChainPart(t[sig.front()])) {
            // name[.name] [AS] [alias]
            size_t i = 0;
            QString name = t[sig[0]].key;
            // i ends on the last part of the dotted name. If further tokens follow, the item's
            // last name is the alias; otherwise that last part qualifies the columns, as EMP does
            // for HR.EMP.
            while (i + 2 < sig.size() && t[sig[i + 1]].isOp(".")) { i += 2; name += u'.' + t[sig[i]].key; }
            it.table = name.toUpper();
            it.alias = (i + 1 < sig.size() && isChainPart(t[last])) ? t[last].key.toUpper() : t[sig[i]].key.toUpper();
        }
        items.push_back(it);
    }
    return items;
}

// ---------------------------------------------------------------- CONNECT BY

// A hierarchical query over one table becomes a recursive query:
//   SELECT list FROM tab a WHERE filter START WITH s CONNECT BY PRIOR x = y ORDER SIBLINGS BY k
// ->
//   WITH RECURSIVE H__n AS (
//     SELECT a.*, 1 "LEVEL", '/' || key || '/' PATH__ FROM tab a WHERE s
//     UNION ALL
//     SELECT a.*, P__."LEVEL" + 1, P__.PATH__ || key || '/' FROM tab a, H__n P__
//      WHERE (x of P__ = y of a) AND INSTR(P__.PATH__, '/' || key || '/') = 0
//     ORDER BY "LEVEL" DESC, k)
//   SELECT list FROM H__n a WHERE filter
// The queue ordered by level, deepest first, walks the tree depth first, as
// Oracle returns it, and the sibling keys order the children of each row.
// key joins the PRIOR columns of a row: a row whose key is already on its
// path is not walked again, so a cycle in the data ends instead of looping.
namespace {

const QSet<QString>& conditionWords()
{
    // Bare words in a CONNECT BY condition get the table's alias put in front of them; these are
    // the ones that must stay as they are, since E.AND would no longer parse.
    static const QSet<QString> w{u"AND"_s, u"OR"_s, u"NOT"_s, u"NULL"_s, u"IS"_s, u"IN"_s, u"LIKE"_s, u"BETWEEN"_s,
                                 u"ESCAPE"_s, u"CASE"_s, u"WHEN"_s, u"THEN"_s, u"ELSE"_s, u"END"_s, u"EXISTS"_s,
                                 u"SELECT"_s, u"FROM"_s, u"WHERE"_s, u"PRIOR"_s, u"LEVEL"_s};
    return w;
}

// Generated text as tokens, so the later passes read it as they read the caller's.
Tokens lex(const QString& text) { return tokenize(text); }
void append(Tokens& t, const Tokens& what) { insertTokens(t, t.size(), what); }

void rewriteConnectByBlock(Tokens& t, const Block& b, int n)
{
    // Builds the recursive query from copies of the block's pieces and swaps it in with one
    // replacement at the very end, so the positions in b stay valid all the way through. n makes
    // the name of the walk distinct when a statement holds several hierarchies.
    if (b.from == npos) unsupported(u"CONNECT BY sem FROM"_s);
    if (b.group != npos || b.having != npos) unsupported(u"CONNECT BY com GROUP BY"_s);
    const auto items = fromItems(t, b);
    // The walk selects alias.* from one source and joins it to its parent row by that alias, so
    // exactly one named table or derived table is needed.
    if (items.size() != 1 || items[0].alias.isEmpty() || hasTopLevelWord(t, items[0].from, items[0].to, "JOIN"))
        unsupported(u"CONNECT BY sobre mais de uma tabela"_s);
    // The table (or derived table) without its alias.
    const auto itemSig = sigIndices(t, items[0].from, items[0].to);
    // Separates the source from its alias: "EMP E" gives source EMP and alias E, and an AS between
    // them is dropped. With a single token, EMP serves as both.
    size_t sourceEnd = itemSig.back();
    if (itemSig.size() > 1 && isChainPart(t[itemSig.back()])) {
        sourceEnd = itemSig[itemSig.size() - 2];
        if (t[sourceEnd].is("AS")) sourceEnd = prevSig(t, sourceEnd);
    }
    const Tokens source = slice(t, items[0].from, sourceEnd + 1);
    const QString alias = t[itemSig.back()].text;
    const QString h = u"H__%1"_s.arg(n);

    // START WITH and CONNECT BY, in either order.
    const size_t hierEnd = b.clauseEnd(b.connect);
    Tokens start, connect;
    // Each round reads one of the two clauses, up to the keyword that opens the other. For "START
    // WITH A = 1 CONNECT BY PRIOR ID = PAI" the first round stops at CONNECT and the second runs
    // to hierEnd.
    for (size_t i = b.connect; i < hierEnd;) {
        const bool isStart = t[i].is("START");
        const size_t with = nextSig(t, i + 1);
        if (with >= hierEnd || !(isStart ? t[with].is("WITH") : t[with].is("BY"))) unsupported(u"CONNECT BY"_s);
        size_t j = with + 1;
        int depth = 0;
        // Only a word outside parentheses ends the clause, so a subquery in the condition may have
        // a hierarchy of its own.
        for (; j < hierEnd; ++j) {
            if (t[j].isOp("(")) ++depth;
            else if (t[j].isOp(")")) --depth;
            else if (depth == 0 && (t[j].is(isStart ? "CONNECT" : "START"))) break;
        }
        Tokens part = slice(t, with + 1, j);
        if (!isStart) {
            const size_t f = nextSig(part, 0);
            if (f < part.size() && part[f].is("NOCYCLE")) part.erase(part.begin() + long(f));   // a cycle always ends the walk
        }
        (isStart ? start : connect) = part;
        i = j;
    }
    if (connect.empty()) unsupported(u"START WITH sem CONNECT BY"_s);

    // The connect condition seen from the child row (alias) and its parent (P__).
    Tokens cond;
    QStringList priorColumns;
    // Rebuilds the condition for the join between a child row and its parent. With alias E, "PRIOR
    // ID = PAI" becomes "P__.ID = E.PAI", and ID is remembered in priorColumns as part of the row
    // key.
    for (size_t i = 0; i < connect.size(); ++i) {
        const Token& k = connect[i];
        if (!k.isSig()) { cond.push_back(k); continue; }
        const size_t nx = nextSig(connect, i + 1);
        const bool qualified = nx < connect.size() && connect[nx].isOp(".");
        const size_t pv = prevSig(connect, i);
        const bool afterDot = pv != npos && connect[pv].isOp(".");
        if (k.is("PRIOR")) {
            size_t c = nextSig(connect, i + 1);
            if (c >= connect.size() || !isChainPart(connect[c])) unsupported(u"PRIOR sem uma coluna"_s);
            const size_t dot = nextSig(connect, c + 1);
            if (dot < connect.size() && connect[dot].isOp(".")) {   // PRIOR alias.column
                c = nextSig(connect, dot + 1);
                if (c >= connect.size() || !isChainPart(connect[c])) unsupported(u"PRIOR sem uma coluna"_s);
            }
            // PRIOR covers just the column behind it. An alias written before that column is
            // dropped, because the parent row is read under the name P__ here.
            priorColumns << connect[c].text;
            append(cond, lex(u"P__."_s + connect[c].text));
            i = c;
            continue;
        }
        if (k.is("LEVEL") && !afterDot && !qualified) {
            // LEVEL in the condition means the level of the child about to be added, one more than
            // its parent's. For LEVEL <= 3, a parent on level 3 tests 3 + 1 <= 3 and gets no
            // children, so the walk ends at level 3.
            append(cond, lex(u"(P__.\"LEVEL\" + 1)"_s));
            continue;
        }
        const bool call = nx < connect.size() && connect[nx].isOp("(");
        // The table and P__ both offer the table's columns, so a bare name would be ambiguous in
        // the join. Function names, qualified names and the condition words are copied unchanged.
        if (isChainPart(k) && !afterDot && !qualified && !call && !conditionWords().contains(k.key)) {
            append(cond, lex(alias + u'.' + k.text));
            continue;
        }
        cond.push_back(k);
    }
    // With alias E and columns A and B this yields E.A || '|' || E.B. The bar keeps different rows
    // apart: (1, 12) gives 1|12 and (11, 2) gives 11|2, which would both read 112 without it.
    auto keyOf = [&](const QString& who) {
        QStringList parts;
        for (const QString& c : priorColumns) parts << who + u'.' + c;
        return parts.join(u" || '|' || "_s);
    };

    // ORDER SIBLINGS BY: the sibling keys order the queue; no final ORDER BY.
    Tokens siblings;
    // End of what is copied behind the walk. An ordinary ORDER BY stays in the outer query; with
    // SIBLINGS this moves back to ORDER, because those keys go into the recursive part instead.
    size_t finalEnd = b.end;
    if (b.order != npos) {
        const size_t sib = nextSig(t, b.order + 1);
        if (sib < t.size() && t[sib].is("SIBLINGS")) {
            const size_t by = nextSig(t, sib + 1);
            siblings = slice(t, by + 1, b.clauseEnd(b.order));
            finalEnd = b.order;
            // The queue's order names the walk's columns, unqualified.
            for (size_t i = 0; i + 1 < siblings.size(); ++i) {
                const size_t dot = nextSig(siblings, i + 1);
                if (isChainPart(siblings[i]) && siblings[i].key.compare(alias, Qt::CaseInsensitive) == 0 &&
                    dot < siblings.size() && siblings[dot].isOp("."))
                    siblings.erase(siblings.begin() + long(i), siblings.begin() + long(dot + 1));
            }
        }
    }

    // The first half of the union selects the roots, all on level 1. Since the text goes through
    // the tokenizer, its || and + are rewritten later like those of the caller.
    Tokens cte = lex(u"WITH RECURSIVE "_s + h + u" AS (SELECT "_s + alias + u".*, 1 \"LEVEL\""_s);
    // Without a PRIOR column there is no row key, so neither the path nor the cycle test is
    // written, and the connect condition alone ends the walk.
    if (!priorColumns.isEmpty()) append(cte, lex(u", '/' || "_s + keyOf(alias) + u" || '/' PATH__"_s));
    append(cte, lex(u" FROM "_s));
    insertTokens(cte, cte.size(), source);
    append(cte, lex(u" "_s + alias));
    // With no START WITH every row of the table is a root, so no WHERE is written.
    if (!start.empty()) {
        append(cte, lex(u" WHERE "_s));
        insertTokens(cte, cte.size(), start);
    }
    append(cte, lex(u" UNION ALL SELECT "_s + alias + u".*, P__.\"LEVEL\" + 1"_s));
    // A child appends its key to the parent's path: key 7 under '/1/' gives '/1/7/'.
    if (!priorColumns.isEmpty()) append(cte, lex(u", P__.PATH__ || "_s + keyOf(alias) + u" || '/'"_s));
    append(cte, lex(u" FROM "_s));
    insertTokens(cte, cte.size(), source);
    // The parenthesis opened here keeps an OR inside the connect condition from reaching past it
    // and bypassing the cycle test added behind.
    append(cte, lex(u" "_s + alias + u", "_s + h + u" P__ WHERE ("_s));
    insertTokens(cte, cte.size(), cond);
    append(cte, lex(u")"_s));
    if (!priorColumns.isEmpty())
        append(cte, lex(u" AND INSTR(P__.PATH__, '/' || "_s + keyOf(alias) + u" || '/') = 0"_s));
    append(cte, lex(u" ORDER BY \"LEVEL\" DESC"_s));
    if (!siblings.empty()) {
        append(cte, lex(u", "_s));
        insertTokens(cte, cte.size(), siblings);
    }
    append(cte, lex(u") "_s));

    // The query itself reads the walk under the table's alias.
    Tokens body = slice(t, b.select, b.connect);
    const size_t fromAt = b.from - b.select;
    Tokens tail = slice(t, hierEnd, finalEnd);
    // When ORDER SIBLINGS BY was taken out, whatever follows that clause in the block, such as a
    // LIMIT, still has to be kept.
    if (finalEnd != b.end) append(tail, slice(t, b.clauseEnd(b.order), b.end));
    Tokens rebuilt = slice(body, 0, fromAt);
    append(rebuilt, lex(u"FROM "_s + h + u" "_s + alias + u" "_s));
    // An offset into body, or npos when there is no WHERE in front of the hierarchy. This filter
    // stays outside the recursion, so a row it hides can still have its descendants returned.
    const size_t whereAt = b.where != npos && b.where < b.connect ? b.where - b.select : npos;
    if (whereAt != npos) insertTokens(rebuilt, rebuilt.size(), slice(body, whereAt, body.size()));
    insertTokens(rebuilt, rebuilt.size(), tail);
    // LEVEL in the select list, the filter and the order is the walk's column.
    for (size_t i = 0; i < rebuilt.size(); ++i) {
        if (!rebuilt[i].is("LEVEL")) continue;
        // A LEVEL behind a dot is left alone. This also protects the loop from its own output,
        // since the replacement is alias."LEVEL" and the scan meets that name right after the dot.
        const size_t pv = prevSig(rebuilt, i);
        if (pv != npos && rebuilt[pv].isOp(".")) continue;
        replaceRange(rebuilt, i, i + 1, lex(alias + u".\"LEVEL\""_s));
    }
    // The recursive part goes in only after the LEVEL loop, so its own level columns are not
    // touched by it.
    insertTokens(rebuilt, 0, cte);
    replaceRange(t, b.select, b.end, rebuilt);
}

}  // namespace

void rewriteConnectBy(Tokens& t)
{
    // Counts the rewritten hierarchies, so each gets its own H__ name within the statement.
    int n = 0;
    for (bool again = true; again;) {
        again = false;
        // A rewrite moves positions and adds SELECTs, so the list is rebuilt after each one. The
        // loop ends because a rewrite removes the CONNECT BY of its block or stops with an error.
        const auto selects = selectPositions(t);
        // The last SELECT goes first, so a hierarchy inside a derived table is already expanded
        // when the enclosing rewrite copies that table into both halves of its union.
        for (size_t k = selects.size(); k-- > 0;) {
            const Block b = parseBlock(t, selects[k]);
            if (b.connect == npos) continue;
            rewriteConnectByBlock(t, b, n++);
            again = true;
            break;
        }
    }
}

// ---------------------------------------------------------------- (+) joins

bool hasOuterMarks(const Tokens& t, size_t from, size_t to)
{
    // Marks count at any depth in the range, including those inside parentheses.
    for (size_t i = from; i < to; ++i)
        if (isOuterMark(t, i)) return true;
    return false;
}

void rewriteOuterJoins(Tokens& t, const Block& b)
{
    // Turns marked conditions into LEFT JOINs. "FROM A, B WHERE A.ID = B.ID (+) AND A.X = 1"
    // becomes "FROM A LEFT JOIN B ON (A.ID = B.ID) WHERE A.X = 1", blanks aside. A block without
    // marks is left exactly as it was, so its positions remain usable.
    if (b.where == npos) return;
    const size_t whereEnd = b.clauseEnd(b.where);
    if (!hasOuterMarks(t, b.where, whereEnd)) return;
    if (b.from == npos) unsupported(u"(+) sem FROM"_s);
    // Oracle does not accept (+) next to ANSI joins in one query block, and the rebuilding below
    // treats each comma-separated item as a single table.
    for (size_t i = b.from; i < b.clauseEnd(b.from); ++i)
        if (t[i].is("JOIN")) unsupported(u"(+) misturado com JOIN no mesmo FROM"_s);

    const auto items = fromItems(t, b);
    // Maps an upper-case alias to its index in items. Everything below identifies tables by that
    // index.
    QHash<QString, int> byAlias;
    for (int k = 0; k < int(items.size()); ++k) byAlias.insert(items[size_t(k)].alias, k);

    // What is known of one optional table: the conditions that go into its ON, and the indices of
    // the other tables they mention, which must be joined before it.
    struct Outer { std::vector<Tokens> conds; QSet<int> deps; };
    QHash<int, Outer> outer;
    // Conjuncts without a mark; they go back into the new WHERE.
    std::vector<std::pair<size_t, size_t>> keep;
    for (auto [s, e] : conjuncts(t, b.where + 1, whereEnd)) {
        if (!hasOuterMarks(t, s, e)) { keep.push_back({s, e}); continue; }
        if (hasTopLevelWord(t, s, e, "OR")) unsupported(u"(+) dentro de OR"_s);
        // Index of the table this condition makes optional; -1 until its first mark is met.
        int target = -1;
        Tokens cond;
        QSet<int> refs;
        for (size_t i = s; i < e; ++i) {
            size_t markEnd = 0;
            if (isOuterMark(t, i, &markEnd)) {
                // the column just before the mark: alias . column
                const size_t col = prevSig(t, i);
                // Reads alias, dot and column backwards from the mark. A bare column is refused,
                // because nothing here could tell which table becomes optional.
                const size_t dot = col == npos ? npos : prevSig(t, col);
                const size_t qual = dot == npos ? npos : prevSig(t, dot);
                if (col == npos || dot == npos || qual == npos || !t[dot].isOp(".") || !isChainPart(t[qual]))
                    unsupported(u"(+) em coluna sem o nome da tabela"_s);
                const auto it = byAlias.find(t[qual].key.toUpper());
                if (it == byAlias.end()) unsupported(u"(+) em tabela fora do FROM: %1"_s.arg(t[qual].text));
                // Several marks in one condition are fine as long as they name the same table; a
                // LEFT JOIN has a single optional side.
                if (target >= 0 && target != *it) unsupported(u"(+) em duas tabelas na mesma condição"_s);
                target = *it;
                // Continues behind the mark, so its three tokens do not reach the copied
                // condition.
                i = markEnd;
                continue;
            }
            // Looks at the head of a dotted name, not at a part in its middle. A name that is no
            // alias of this FROM, for instance one from an enclosing query, adds no dependency.
            if (isChainPart(t[i]) && i + 2 < t.size() && t[i + 1].isOp(".") && (i == 0 || !t[i - 1].isOp("."))) {
                const auto it = byAlias.find(t[i].key.toUpper());
                if (it != byAlias.end()) refs.insert(*it);
            }
            cond.push_back(t[i]);
        }
        // The table's own columns are no dependency. Left in, the table would wait for itself and
        // be reported as a cycle.
        refs.remove(target);
        // All marked conditions of a table gather in one ON clause. If one of them went to WHERE
        // instead, it would discard the rows that the LEFT JOIN filled with NULLs.
        Outer& o = outer[target];
        o.conds.push_back(cond);
        o.deps.unite(refs);
    }

    // Inner tables first, in their order; then each outer table once every
    // table its conditions name is placed.
    std::vector<int> order;
    QSet<int> placed;
    for (int k = 0; k < int(items.size()); ++k)
        if (!outer.contains(k)) { order.push_back(k); placed.insert(k); }
    // Rounds repeat until everything is placed. Take A plain, B needing C, and C needing A: the
    // first round skips B and places C, the second places B, so the order is A, C, B.
    while (placed.size() < int(items.size())) {
        bool progress = false;
        for (int k = 0; k < int(items.size()); ++k) {
            if (placed.contains(k)) continue;
            bool ready = true;
            for (int d : outer[k].deps) ready = ready && placed.contains(d);
            if (ready) { order.push_back(k); placed.insert(k); progress = true; }
        }
        // A full round that places nothing means the remaining tables wait for each other; without
        // this test the loop would not end.
        if (!progress) unsupported(u"(+) em ciclo entre tabelas"_s);
    }

    Tokens from;
    for (size_t n = 0; n < order.size(); ++n) {
        const FromItem& it = items[size_t(order[n])];
        const Tokens item = slice(t, it.from, it.to);
        // This index was filed under outer above, so the table is joined with its collected
        // conditions, each in its own parentheses.
        if (outer.contains(order[n])) {
            from.push_back(Token::space());
            from.push_back(Token::raw(u"LEFT JOIN"_s));
            from.push_back(Token::space());
            from.insert(from.end(), item.begin(), item.end());
            from.push_back(Token::space());
            from.push_back(Token::ident("ON"));
            from.push_back(Token::space());
            const auto& conds = outer[order[n]].conds;
            for (size_t c = 0; c < conds.size(); ++c) {
                if (c) { from.push_back(Token::space()); from.push_back(Token::ident("AND")); from.push_back(Token::space()); }
                from.push_back(Token::op("("));
                from.insert(from.end(), conds[c].begin(), conds[c].end());
                from.push_back(Token::op(")"));
            }
        } else {
            // Plain tables were ordered first, so the commas all come before the first LEFT JOIN,
            // and an ON clause can refer to any of them.
            if (n) from.push_back(Token::op(","));
            from.push_back(Token::space());
            from.insert(from.end(), item.begin(), item.end());
        }
    }
    from.push_back(Token::space());
    // Conditions without (+) stay in WHERE (a filter on an outer table keeps Oracle's meaning).
    bool keepAny = false;
    for (auto [s, e] : keep)
        if (!sigIndices(t, s, e).empty()) keepAny = true;
    if (keepAny) {
        from.push_back(Token::ident("WHERE"));
        from.push_back(Token::space());
        const Tokens w = joinConds(t, keep, false);
        from.insert(from.end(), w.begin(), w.end());
        from.push_back(Token::space());
    }
    // One replacement covers the FROM list and the old WHERE behind it, so the WHERE has to be
    // written again above whenever conditions remain.
    replaceRange(t, b.from + 1, whereEnd, from);
}

// ---------------------------------------------------------------- ROWNUM

bool isAggregateCall(const Tokens& t, size_t i)
{
    // The parenthesis test below keeps a column that happens to be called COUNT or MAX from
    // passing as an aggregate.
    static const QSet<QString> agg = {"COUNT", "SUM", "AVG", "MIN", "MAX", "LISTAGG", "STDDEV", "VARIANCE"};
    if (t[i].kind != Token::Ident || !agg.contains(t[i].key)) return false;
    const size_t n = nextSig(t, i + 1);
    return n < t.size() && t[n].isOp("(");
}

void rewriteRownum(Tokens& t, const Block& b, QueryContext& ctx)
{
    // Sorts the uses of ROWNUM into one filter condition and select-list values, and refuses the
    // rest. The filter becomes a LIMIT or an ORA_RN_OK call; list uses become a row number.
    // Subqueries in the range are already done, because the driver works from the last SELECT
    // back.
    std::vector<size_t> uses;
    for (size_t i = b.select; i < b.end; ++i)
        if (t[i].is("ROWNUM")) uses.push_back(i);
    if (uses.empty()) return;

    // The filter: one top-level conjunct ROWNUM <op> <number|param>.
    struct Filter { size_t from = npos, to = npos; QString op; Token value; } filter;
    // The WHERE conditions that do not mention ROWNUM, as positions in t. They must be copied out
    // before the WHERE is replaced.
    std::vector<std::pair<size_t, size_t>> rest;
    const size_t whereEnd = b.where == npos ? npos : b.clauseEnd(b.where);
    if (b.where != npos) {
        for (auto [s, e] : conjuncts(t, b.where + 1, whereEnd)) {
            bool has = false;
            for (size_t i = s; i < e; ++i) has = has || t[i].is("ROWNUM");
            if (!has) { rest.push_back({s, e}); continue; }
            auto sig = sigIndices(t, s, e);
            // strip one pair of parentheses around the condition
            if (sig.size() == 5 && t[sig[0]].isOp("(") && t[sig[4]].isOp(")")) sig = {sig[1], sig[2], sig[3]};
            static const QSet<QString> ops = {"=", "<", "<=", ">", ">=", "<>", "!=", "^="};
            // After removing one pair of parentheses exactly three tokens must remain, and a
            // second ROWNUM condition is refused too, since filter has room for one.
            if (sig.size() != 3 || t[sig[1]].kind != Token::Op || !ops.contains(t[sig[1]].text) || filter.from != npos)
                unsupported(u"uso de ROWNUM nesta condição"_s);
            QString op = t[sig[1]].text;
            size_t valueAt;
            if (t[sig[0]].is("ROWNUM")) valueAt = sig[2];
            else if (t[sig[2]].is("ROWNUM")) {
                valueAt = sig[0];
                // Brings ROWNUM to the left: "10 >= ROWNUM" is read as ROWNUM <= 10. Equality and
                // inequality are not in the table, so value(op, op) returns them unchanged.
                static const QHash<QString, QString> flip = {{"<", ">"}, {">", "<"}, {"<=", ">="}, {">=", "<="}};
                op = flip.value(op, op);
            } else unsupported(u"uso de ROWNUM nesta condição"_s);
            // The value is carried on as a single token, so an expression such as :N + 1 does not
            // fit.
            if (t[valueAt].kind != Token::Number && t[valueAt].kind != Token::Param)
                unsupported(u"ROWNUM comparado a uma expressão"_s);
            if (op == QLatin1String("!=") || op == QLatin1String("^=")) op = u"<>"_s;
            filter = {s, e, op, t[valueAt]};
        }
    }
    // Every other use must be a select-list item value.
    const size_t listEnd = b.from == npos ? b.end : b.from;
    bool listUse = false;
    for (size_t i : uses) {
        if (i > b.select && i < listEnd) { listUse = true; continue; }
        if (filter.from != npos && i >= filter.from && i < filter.to) continue;
        unsupported(u"ROWNUM fora da lista do SELECT e do filtro do WHERE"_s);
    }
    bool aggregate = false;
    for (size_t i = b.select; i < listEnd; ++i) aggregate = aggregate || isAggregateCall(t, i);
    // Oracle numbers rows before they are grouped or made distinct, which a number computed for
    // each output row cannot reproduce.
    if (listUse && (aggregate || b.group != npos || b.distinct))
        unsupported(u"ROWNUM na lista de um SELECT agrupado ou DISTINCT"_s);

    // Work from the right so earlier positions stay valid.
    if (filter.from != npos) {
        // LIMIT cuts the finished result, whereas ROWNUM counts rows before ordering, grouping and
        // DISTINCT. The two agree only when the block has none of these and is not part of a
        // compound.
        const bool simple = !b.inCompound && b.order == npos && b.group == npos && b.having == npos && !b.distinct
                            && !aggregate && b.limit == npos && b.connect == npos;
        const bool number = filter.value.kind == Token::Number;
        const double n = number ? filter.value.text.toDouble() : 0;
        Tokens limit;
        if (simple && (filter.op == QLatin1String("<=") || filter.op == QLatin1String("<")
                       || (filter.op == QLatin1String("=") && number))) {
            limit.push_back(Token::space());
            limit.push_back(Token::ident("LIMIT"));
            limit.push_back(Token::space());
            if (number) {
                // Converts the bound to a row count: "<= 10" gives 10, "< 10" gives ceil(10) - 1 =
                // 9, and "< 10.5" gives 11 - 1 = 10.
                long long rows = 0;
                if (filter.op == QLatin1String("<=")) rows = (long long)std::floor(n);
                else if (filter.op == QLatin1String("<")) rows = (long long)std::ceil(n) - 1;
                else rows = n == 1 ? 1 : 0;   // only ROWNUM = 1 can ever hold
                // Clamped at zero because SQLite reads a negative LIMIT as no limit at all: ROWNUM
                // < 0 computes -1 and must return no rows.
                limit.push_back(Token::number(QString::number(std::max(0LL, rows))));
            } else {
                // A parameter's value is unknown while translating, so the count is left to a
                // function that gets the value and the operator. Equality does not come this way:
                // the condition above takes it only with a literal number.
                limit.push_back(Token::ident("ORA_RN_LIMIT"));
                limit.push_back(Token::op("("));
                limit.push_back(filter.value);
                limit.push_back(Token::op(","));
                limit.push_back(Token::string(filter.op));
                limit.push_back(Token::op(")"));
            }
            limit.push_back(Token::space());
            // Goes in before the WHERE is replaced: b.end lies to the right of it, so whereEnd is
            // still correct afterwards.
            insertTokens(t, b.end, limit);
            // WHERE without the ROWNUM condition
            Tokens w;
            // If ROWNUM was the only condition, w stays empty and the WHERE keyword disappears
            // with it.
            if (!rest.empty()) {
                w.push_back(Token::ident("WHERE"));
                w.push_back(Token::space());
                const Tokens c = joinConds(t, rest, false);
                w.insert(w.end(), c.begin(), c.end());
                w.push_back(Token::space());
            }
            replaceRange(t, b.where, whereEnd, w);
        } else {
            // Number the rows that pass the other conditions, before any
            // ordering or grouping, as Oracle does.
            if (ctx.inView) unsupported(u"ROWNUM com ordenação ou agrupamento numa visão"_s);
            // Each gate takes the next number of the translation, __RN0, __RN1 and so on, so two
            // filters in one statement do not share a parameter.
            const QString gate = u"__RN%1"_s.arg(ctx.tr.rownumGates++);
            // With no other condition the gate's last argument is the constant 1, that is, true
            // for each row.
            Tokens restCond = rest.empty() ? Tokens{Token::number("1")} : joinConds(t, rest, true);
            bool nestedGate = false;
            // The remaining conditions are normally written twice, before the AND and as the
            // gate's last argument. If they already contain a gate, from a subquery, only the
            // argument copy is written; otherwise that inner gate would appear in two calls.
            for (const Token& k : restCond) nestedGate = nestedGate || k.is("ORA_RN_OK");
            Tokens w{Token::ident("WHERE"), Token::space()};
            if (!rest.empty() && !nestedGate) {
                w.push_back(Token::op("("));
                w.insert(w.end(), restCond.begin(), restCond.end());
                w.push_back(Token::op(")"));
                w.push_back(Token::space());
                w.push_back(Token::ident("AND"));
                w.push_back(Token::space());
            }
            // For WHERE ROWNUM <= 5 AND A = 1 ORDER BY B, the call gets the gate __RN0, the text
            // '<=', the value 5 and the condition (A = 1). It is part of the WHERE, so it is
            // evaluated before the rows are sorted.
            w.push_back(Token::ident("ORA_RN_OK"));
            w.push_back(Token::op("("));
            w.push_back(Token::param(gate));
            w.push_back(Token::op(","));
            w.push_back(Token::string(filter.op));
            w.push_back(Token::op(","));
            w.push_back(filter.value);
            w.push_back(Token::op(","));
            w.push_back(Token::op("("));
            w.insert(w.end(), restCond.begin(), restCond.end());
            w.push_back(Token::op(")"));
            w.push_back(Token::op(")"));
            w.push_back(Token::space());
            replaceRange(t, b.where, whereEnd, w);
        }
    }
    // The edits made so far lie behind the select list, so the positions in uses that fall inside
    // the list still hold.
    if (listUse) {
        // A top-level query that neither orders, groups nor filters by ROWNUM,
        // naming it once, numbers its rows as they come out: a counter of the
        // execution, without the window function's work table on every run.
        size_t listUses = 0;
        // Adds one for each use inside the list. Two uses would each advance a counter, hence the
        // demand for exactly one below.
        for (size_t i : uses) listUses += i > b.select && i < listEnd;
        const bool counted = ctx.host.countsRowsItself() && listUses == 1 && filter.from == npos && !ctx.inView && !b.inCompound
                             && b.select == nextSig(t, 0) && b.order == npos && b.group == npos
                             && b.having == npos && b.connect == npos && !b.distinct && !aggregate;
        // Kept as one token that rewriteArithmetic recognises by its opening text and takes for an
        // operand, so ROWNUM + 1 becomes ORA_ADD(row_number() OVER (), 1).
        Tokens numero{Token::raw(u"row_number() OVER ()"_s)};
        if (counted)
            numero = {Token::ident("ORA_RN_NEXT"), Token::op("("), Token::param(u"__RN%1"_s.arg(ctx.tr.rownumGates++)),
                      Token::op(")")};
        // Right to left, because a replacement may be longer than the single token it replaces.
        for (size_t k = uses.size(); k-- > 0;) {
            const size_t i = uses[k];
            if (i > b.select && i < listEnd) replaceRange(t, i, i + 1, numero);
        }
    }
}

// ---------------------------------------------------------------- ||

// Start of the operand that ends at sig token `j`.
size_t operandStart(const Tokens& t, size_t j)
{
    // Returns the first token of the operand. Ending at the ")" of UPPER(X) it gives UPPER, ending
    // at the ")" of (A) it gives the parenthesis, and ending at the C of A.B.C it gives A.
    size_t s = j;
    const Token& k = t[j];
    if (k.isOp(")")) {
        int depth = 0;
        // The i-- > 0 form visits j first and index 0 last, which an unsigned index could not do
        // with an ordinary i >= 0 test.
        for (size_t i = j + 1; i-- > 0;) {
            if (t[i].isOp(")")) ++depth;
            else if (t[i].isOp("(") && --depth == 0) { s = i; break; }
            if (i == 0) unsupported(u"parênteses não balanceados"_s);
        }
        // Words that may stand before "(" without being the name of a call. In ELSE (A) || B the
        // operand starts at the parenthesis, not at ELSE.
        static const QSet<QString> notFunctions = {"IN", "NOT", "EXISTS", "ELSE", "DISTINCT", "BETWEEN", "LIKE", "IS", "ALL",
                                                   "ANY", "SOME", "CASE", "BY", "ESCAPE", "PRIOR", "UNIQUE"};
        const size_t p = prevSig(t, s);
        if (p != npos && isChainPart(t[p]) && !aliasStops().contains(t[p].key) && !notFunctions.contains(t[p].key))
            s = p;   // a function call
    } else if (k.is("END")) {
        // Counts END against CASE backwards, so an inner CASE does not end the search for the
        // outer one.
        int depth = 0;
        for (size_t i = j + 1; i-- > 0;) {
            if (t[i].is("END")) ++depth;
            else if (t[i].is("CASE") && --depth == 0) { s = i; break; }
            if (i == 0) unsupported(u"CASE sem END"_s);
        }
    } else if (k.kind == Token::Op) {
        unsupported(u"operando de || inválido"_s);
    }
    // chain back over "a.b.c"
    while (s >= 2 && t[s - 1].isOp(".") && isChainPart(t[s - 2])) s -= 2;
    // a unary sign belongs to the operand
    const size_t p = prevSig(t, s);
    // In "SELECT -1 || 'x'" the sign has no operand before it and joins the 1. In "A - B || C" it
    // is binary and is refused: Oracle gives + - and || the same rank, a grouping this pass does
    // not work out.
    if (p != npos && (t[p].isOp("-") || t[p].isOp("+"))) {
        const size_t pp = prevSig(t, p);
        const bool binary = pp != npos && (isChainPart(t[pp]) || t[pp].kind == Token::Number || t[pp].kind == Token::String
                                           || t[pp].kind == Token::Param || t[pp].isOp(")"))
                            && !(t[pp].kind == Token::Ident && aliasStops().contains(t[pp].key));
        if (binary) unsupported(u"|| misturado com + ou - sem parênteses"_s);
        s = p;
    }
    return s;
}

// One past the operand that starts at sig token `i`.
size_t operandEnd(const Tokens& t, size_t i)
{
    // Counterpart of operandStart: a leading sign is stepped over, and the caller, which keeps the
    // start, still copies it. A name takes its dotted parts and then its argument list, so S.F (X)
    // ends behind the closing parenthesis.
    if (i < t.size() && (t[i].isOp("-") || t[i].isOp("+"))) i = nextSig(t, i + 1);
    if (i >= t.size()) unsupported(u"|| sem operando"_s);
    const Token& k = t[i];
    size_t e;
    if (k.isOp("(")) e = matchParen(t, i) + 1;
    else if (k.is("CASE")) {
        int depth = 0;
        e = t.size();
        for (size_t j = i; j < t.size(); ++j) {
            if (t[j].is("CASE")) ++depth;
            else if (t[j].is("END") && --depth == 0) { e = j + 1; break; }
        }
    } else if (isChainPart(k)) {
        e = i + 1;
        while (e + 1 < t.size() && t[e].isOp(".") && isChainPart(t[e + 1])) e += 2;
        const size_t n = nextSig(t, e);
        if (n < t.size() && t[n].isOp("(")) e = matchParen(t, n) + 1;
    } else if (k.kind == Token::Op) {
        unsupported(u"operando de || inválido"_s);
    } else {
        e = i + 1;
    }
    return e;
}

// LISTAGG(expr, sep) WITHIN GROUP (ORDER BY ...) is SQLite's group_concat;
// the rows come in the order the inner query reads them.
void rewriteListagg(Tokens& t)
{
    // "LISTAGG(N, ',') WITHIN GROUP (ORDER BY N)" is left as "group_concat(N, ',')". This has to
    // run after rewriteRownum, whose aggregate list knows the name LISTAGG but not group_concat.
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].is("LISTAGG")) continue;
        const size_t open = nextSig(t, i + 1);
        if (open >= t.size() || !t[open].isOp("(")) continue;
        t[i] = Token::ident(u"group_concat"_s);
        const size_t close = matchParen(t, open);
        const size_t w = nextSig(t, close + 1);
        // Without WITHIN the new name is all that is needed.
        if (w >= t.size() || !t[w].is("WITHIN")) continue;
        const size_t g = nextSig(t, w + 1);
        const size_t o = g < t.size() ? nextSig(t, g + 1) : npos;
        if (g >= t.size() || !t[g].is("GROUP") || o >= t.size() || !t[o].isOp("("))
            unsupported(u"LISTAGG ... WITHIN sem GROUP (...)"_s);
        // Removes everything from behind the arguments through the parenthesis that closes GROUP
        // (...), the ORDER BY included.
        t.erase(t.begin() + long(close + 1), t.begin() + long(matchParen(t, o) + 1));
    }
}

void rewriteConcat(Tokens& t)
{
    // SQLite's || gives NULL when either side is NULL, while Oracle's treats NULL as empty text,
    // hence the function call. Each round replaces the first chain in the list. Operands are
    // copied whole, so a || inside their parentheses is found by a later round, and the loop stops
    // when none is left.
    for (;;) {
        size_t p = npos;
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i].isOp("||")) { p = i; break; }
        if (p == npos) return;
        const size_t leftEnd = prevSig(t, p);
        if (leftEnd == npos) unsupported(u"|| sem operando"_s);
        const size_t start = operandStart(t, leftEnd);
        std::vector<std::pair<size_t, size_t>> ops{{start, leftEnd + 1}};
        size_t op = p;
        size_t end = leftEnd + 1;
        // Gathers the whole chain into a single call: A || '-' || B becomes ORA_CONCAT(A,'-',B).
        // op moves to the token behind each operand and the loop goes on while that is another ||.
        while (op < t.size() && t[op].isOp("||")) {
            const size_t s = nextSig(t, op + 1);
            end = operandEnd(t, s);
            ops.push_back({s, end});
            op = nextSig(t, end);
        }
        // * and / bind tighter than ||. For 'a' || 2 * 3 the operand would end at the 2 and the
        // product would be torn apart, so the mixture is refused; the test below does the same for
        // the left side.
        if (op < t.size() && (t[op].isOp("+") || t[op].isOp("-") || t[op].isOp("*") || t[op].isOp("/")))
            unsupported(u"|| misturado com operador aritmético sem parênteses"_s);
        const size_t before = prevSig(t, start);
        if (before != npos && (t[before].isOp("*") || t[before].isOp("/")))
            unsupported(u"|| misturado com operador aritmético sem parênteses"_s);
        Tokens call{Token::ident("ORA_CONCAT"), Token::op("(")};
        for (size_t k = 0; k < ops.size(); ++k) {
            if (k) call.push_back(Token::op(","));
            const Tokens o = slice(t, ops[k].first, ops[k].second);
            call.insert(call.end(), o.begin(), o.end());
        }
        call.push_back(Token::op(")"));
        // start and end still refer to the unedited list, because the call was built in a list of
        // its own.
        replaceRange(t, start, end, call);
    }
}

// ---------------------------------------------------------------- result kinds

struct HintScope {
    // Host and token list are borrowed, so both must outlive the scope, and the item ranges fit
    // only the list they were parsed from.
    TranslatorHost& host;
    std::vector<FromItem> items;
    const Tokens& t;
};

ColumnHint columnHint(HintScope& sc, const QString& qualifier, const QString& column)
{
    // Takes the first FROM item whose table declares the column. An empty qualifier tries all of
    // them, and derived tables are skipped for want of a table name. If nothing matches, the
    // default hint goes back. Both names are expected in upper case, as the callers pass them.
    ColumnHint h;
    for (const FromItem& it : sc.items) {
        if (it.table.isEmpty()) continue;
        if (!qualifier.isEmpty() && it.alias != qualifier) continue;
        const QString decl = sc.host.columnType(it.table, column);
        if (decl.isEmpty()) continue;
        const Column c = columnFromDeclType(decl);
        h = {c.type, c.size, c.precision, c.scale};
        break;
    }
    return h;
}

ColumnHint inferExpr(HintScope& sc, size_t from, size_t to);

// Arguments of the call whose '(' is at `open`.
std::vector<std::pair<size_t, size_t>> callArgs(const Tokens& t, size_t open)
{
    // An empty argument list gives one empty range, not zero ranges, which inferExpr answers with
    // the default hint.
    return splitTopLevel(t, open + 1, matchParen(t, open));
}

bool isDateHint(FieldType f) { return f == FieldType::DateTime || f == FieldType::Date; }

ColumnHint inferExpr(HintScope& sc, size_t from, size_t to)
{
    // Works from the loosest binding inwards: + and - first, then * and /, then a single token, a
    // qualified column, enclosing parentheses, CASE and finally a call. Each step may recurse on a
    // smaller range. Anything not recognised gives the default hint instead of a guess.
    const Tokens& t = sc.t;
    const auto sig = sigIndices(t, from, to);
    ColumnHint none;
    if (sig.empty()) return none;
    // a top-level binary + or - : date arithmetic
    {
        int depth = 0;
        size_t split = npos;
        bool product = false;
        for (size_t k = 0; k < sig.size(); ++k) {
            const Token& x = t[sig[k]];
            if (x.isOp("(")) ++depth;
            else if (x.isOp(")")) --depth;
            else if (depth == 0 && k > 0 && (x.isOp("+") || x.isOp("-"))) {
                // A sign counts as binary when the token before it can end an operand, which is
                // anything but an operator, or a closing parenthesis. In A * -1 the minus follows
                // * and does not split.
                const Token& prev = t[sig[k - 1]];
                // Later signs overwrite earlier ones, matching grouping from the left. D1 - D2 + 1
                // splits at the +; its left side is date minus date, a number, so the whole is a
                // number.
                if (prev.kind != Token::Op || prev.isOp(")")) split = k;
            } else if (depth == 0 && x.isOp("||")) {
                // A concatenation at this level is text whatever its operands are, so the scan can
                // stop.
                return {FieldType::String, 0, 0, 0};
            } else if (depth == 0 && k > 0 && (x.isOp("*") || x.isOp("/")) && split == npos) {
                const Token& prev = t[sig[k - 1]];
                if (prev.kind != Token::Op || prev.isOp(")")) product = true;   // a NUMBER, whole or not
            }
        }
        if (split != npos) {
            const ColumnHint l = inferExpr(sc, from, sig[split]);
            const ColumnHint r = inferExpr(sc, sig[split] + 1, to);
            // Date minus date is a number of days. Otherwise a date on the left stays a date, as
            // does a date added to a number from the right; the remaining sums are numbers.
            if (isDateHint(l.type) && isDateHint(r.type) && t[sig[split]].isOp("-")) return {FieldType::Float, 0, 0, 0};
            if (isDateHint(l.type)) return l;
            if (isDateHint(r.type) && t[sig[split]].isOp("+")) return r;
            return {FieldType::Float, 0, 0, 0};
        }
        if (product) return {FieldType::Float, 0, 0, 0};
    }
    const Token& first = t[sig[0]];
    if (sig.size() == 1) {
        // A literal's size is the length of its content, 3 for 'abc'.
        if (first.kind == Token::String) return {FieldType::String, int(first.key.size()), 0, 0};
        if (first.kind == Token::Number) return {FieldType::Float, 0, 0, 0};
        if (isChainPart(first)) return columnHint(sc, {}, first.key.toUpper());
        return none;
    }
    if (sig.size() == 3 && isChainPart(first) && t[sig[1]].isOp(".") && isChainPart(t[sig[2]]))
        return columnHint(sc, first.key.toUpper(), t[sig[2]].key.toUpper());
    // Peels the parentheses only if the first one closes at the last token, so that they really
    // enclose the whole expression.
    if (first.isOp("(") && matchParen(t, sig[0]) == sig.back()) return inferExpr(sc, sig[0] + 1, sig.back());
    if (first.is("CASE")) {
        // The first THEN value decides for the whole CASE. e stops at the next WHEN, ELSE or END,
        // which marks the end of that value.
        for (size_t k = 1; k < sig.size(); ++k)
            if (t[sig[k]].is("THEN")) {
                size_t e = k + 1;
                while (e < sig.size() && !t[sig[e]].is("WHEN") && !t[sig[e]].is("ELSE") && !t[sig[e]].is("END")) ++e;
                if (e < sig.size()) return inferExpr(sc, sig[k] + 1, sig[e]);
            }
        return none;
    }
    // Requires the closing parenthesis to be the last token, so the expression is this one call
    // and nothing more.
    if (first.kind == Token::Ident && sig.size() >= 3 && t[sig[1]].isOp("(") && matchParen(t, sig[1]) == sig.back()) {
        const QString& f = first.key;
        const auto args = callArgs(t, sig[1]);
        // A missing argument gives the default hint, which keeps calls with too few arguments from
        // reading past args.
        auto argHint = [&](size_t k) { return k < args.size() ? inferExpr(sc, args[k].first, args[k].second) : none; };
        // ORA_SYSDATE here, and ORA_USER among the texts, are the names rewriteNames gives to
        // SYSDATE and USER.
        static const QSet<QString> dates = {"ORA_SYSDATE", "TO_DATE", "ADD_MONTHS", "LAST_DAY", "NEXT_DAY"};
        static const QSet<QString> texts = {"TO_CHAR", "SUBSTR", "UPPER", "LOWER", "TRIM", "LTRIM", "RTRIM", "LPAD",
                                            "RPAD", "REPLACE", "ORA_CONCAT", "CHR", "ORA_USER", "INITCAP", "TRANSLATE"};
        static const QSet<QString> numbers = {"COUNT", "SUM", "AVG", "TO_NUMBER", "LENGTH", "INSTR", "MOD", "ABS",
                                              "FLOOR", "CEIL", "SIGN", "MONTHS_BETWEEN", "ASCII", "POWER", "SQRT"};
        if (dates.contains(f)) return {FieldType::DateTime, 0, 0, 0};
        if (texts.contains(f)) return {FieldType::String, 0, 0, 0};
        if (numbers.contains(f)) return {FieldType::Float, 0, 0, 0};
        if (f == QLatin1String("TRUNC") || f == QLatin1String("ROUND")) {
            // TRUNC and ROUND exist for dates and for numbers in Oracle, so the first argument
            // decides.
            const ColumnHint a = argHint(0);
            return isDateHint(a.type) ? ColumnHint{FieldType::DateTime, 0, 0, 0} : ColumnHint{FieldType::Float, 0, 0, 0};
        }
        if (f == QLatin1String("MAX") || f == QLatin1String("MIN")) return argHint(0);
        std::vector<size_t> candidates;
        if (f == QLatin1String("NVL") || f == QLatin1String("COALESCE") || f == QLatin1String("GREATEST")
            || f == QLatin1String("LEAST") || f == QLatin1String("IFNULL"))
            for (size_t k = 0; k < args.size(); ++k) candidates.push_back(k);
        else if (f == QLatin1String("NVL2"))
            candidates = {1, 2};
        else if (f == QLatin1String("DECODE")) {
            // DECODE(X, S1, R1, S2, R2, D) has its results at 2 and 4. An even number of
            // arguments, six here, means that the last is the default, so 5 is added.
            for (size_t k = 2; k < args.size(); k += 2) candidates.push_back(k);
            if (args.size() % 2 == 0) candidates.push_back(args.size() - 1);
        }
        // The first candidate with a known type decides, and a NULL argument is passed over
        // because it says nothing about the type.
        for (size_t k : candidates) {
            const ColumnHint h = argHint(k);
            if (h.type != FieldType::Unknown && !(args.size() > k && t[nextSig(t, args[k].first)].is("NULL"))) return h;
        }
    }
    return none;
}

}  // namespace

std::vector<QString> selectNames(const Tokens& t)
{
    // Gives the result's column titles in list order. "SELECT E.NOME, SUM(X) TOTAL, 1 + 1 FROM E"
    // yields NOME, TOTAL and 1+1. A statement that does not start with SELECT yields an empty
    // list.
    std::vector<QString> names;
    const size_t s = nextSig(t, 0);
    if (s >= t.size() || !t[s].is("SELECT")) return names;
    const Block b = parseBlock(t, s);
    size_t listStart = s + 1;
    const size_t d = nextSig(t, listStart);
    // DISTINCT, UNIQUE and ALL belong to the select, and left in they would become part of the
    // first column's title.
    if (d < t.size() && (t[d].is("DISTINCT") || t[d].is("UNIQUE") || t[d].is("ALL"))) listStart = d + 1;
    const size_t listEnd = b.from == npos ? b.end : b.from;
    for (auto [from, to] : splitTopLevel(t, listStart, listEnd)) {
        const auto sig = sigIndices(t, from, to);
        // A star stands for a number of columns not known here, so the whole answer is empty; a
        // partial list would put titles on the wrong columns.
        if (sig.empty() || t[sig.back()].isOp("*")) return {};
        const Token& last = t[sig.back()];
        if (sig.size() >= 2 && isChainPart(last)) {
            const Token& p = t[sig[sig.size() - 2]];
            // Recognises an alias with or without AS. A last name is an alias when it follows a
            // value or a ")", as in SUM(X) TOTAL, but not when it follows a dot or another
            // operator. Quoted names keep their case.
            if (p.is("AS") || (!p.isOp(".") && (p.kind != Token::Op || p.isOp(")")))) {
                names.push_back(last.kind == Token::QIdent ? last.key : last.key.toUpper());
                continue;
            }
        }
        if (isChainPart(last) && (sig.size() == 1 || (sig.size() >= 3 && t[sig[sig.size() - 2]].isOp(".")))) {
            bool chain = true;
            // Even positions must be names and odd ones dots, so E.NOME passes and its last part
            // becomes the title.
            for (size_t k = 0; k < sig.size(); ++k) chain = chain && (k % 2 == 0 ? isChainPart(t[sig[k]]) : t[sig[k]].isOp("."));
            if (chain) {
                names.push_back(last.kind == Token::QIdent ? last.key : last.key.toUpper());
                continue;
            }
        }
        QString text;
        // Any other expression is titled by its own text without blanks, in upper case except for
        // literals and quoted names.
        for (size_t k : sig) text += t[k].kind == Token::String || t[k].kind == Token::QIdent ? t[k].text : t[k].text.toUpper();
        names.push_back(text);
    }
    return names;
}

namespace {

std::vector<ColumnHint> selectHints(const Tokens& t, TranslatorHost& host)
{
    // Returns one hint for each select-list item in order, or an empty list when there is no FROM,
    // a star or an empty item. Position k must describe result column k, so an unknown type still
    // takes its place.
    std::vector<ColumnHint> hints;
    const size_t s = nextSig(t, 0);
    if (s >= t.size() || !t[s].is("SELECT")) return hints;
    const Block b = parseBlock(t, s);
    if (b.from == npos) return hints;
    HintScope sc{host, fromItems(t, b), t};
    size_t listStart = s + 1;
    const size_t d = nextSig(t, listStart);
    if (d < t.size() && (t[d].is("DISTINCT") || t[d].is("UNIQUE") || t[d].is("ALL"))) listStart = d + 1;
    for (auto [from, to] : splitTopLevel(t, listStart, b.from)) {
        auto sig = sigIndices(t, from, to);
        if (sig.empty()) return {};
        if (t[sig.back()].isOp("*")) return {};   // column count unknown here
        // drop the alias
        if (sig.size() >= 2 && isChainPart(t[sig.back()])) {
            const Token& p = t[sig[sig.size() - 2]];
            // Ends the range in front of the alias and any AS; otherwise inferExpr would see an
            // extra name and no longer recognise the expression.
            if (p.is("AS")) to = sig[sig.size() - 2];
            else if (!p.isOp(".") && (p.kind != Token::Op || p.isOp(")"))) to = sig.back();
        }
        hints.push_back(inferExpr(sc, from, to));
    }
    return hints;
}

// TO_CHAR(date) without a mask uses the session's date mask; the engine cannot
// tell a date from a number, so the translator marks the dates it knows. A
// known date with a mask is formatted as a date even when the mask could be
// read as a number's ('DD').
void markDateToChar(Tokens& t, const Block& b, TranslatorHost& host)
{
    // Must run before rewriteOuterJoins: once the comma list has become LEFT JOINs, fromItems sees
    // one item and can no longer look up the joined tables. Each change replaces one token by one,
    // so the block's positions remain good for the pass that follows.
    HintScope sc{host, fromItems(t, b), t};
    for (size_t i = b.select; i < b.end; ++i) {
        if (!t[i].is("TO_CHAR")) continue;
        const size_t open = nextSig(t, i + 1);
        if (open >= t.size() || !t[open].isOp("(")) continue;
        const auto args = callArgs(t, open);
        // Calls with three arguments carry an NLS parameter as well and keep their name.
        if (args.empty() || args.size() > 2) continue;
        if (isDateHint(inferExpr(sc, args[0].first, args[0].second).type)) t[i] = Token::ident(u"ORA_TO_CHAR_DATE"_s);
    }
}

// ---------------------------------------------------------------- statement-level rewrites

void addAsBeforeAlias(Tokens& t, size_t target)
{
    if (target >= t.size()) return;
    // SQLite takes an alias on the target of UPDATE or DELETE only after AS, so UPDATE EMP E SET
    // becomes UPDATE EMP AS E SET. An AS already there, or the next clause word, is among the
    // alias stops and nothing is inserted.
    const size_t q = nextSig(t, target + 1);
    if (q < t.size() && t[q].kind == Token::Ident && !aliasStops().contains(t[q].key))
        insertTokens(t, q, {Token::ident("AS"), Token::space()});
}

void rewriteReturning(Tokens& t, QueryContext& ctx)
{
    int depth = 0;
    // INTO counts only behind a RETURNING outside parentheses, so the INTO of INSERT INTO is not
    // taken for it.
    size_t ret = npos, into = npos;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].isOp("(")) ++depth;
        else if (t[i].isOp(")")) --depth;
        else if (depth == 0 && t[i].is("RETURNING")) ret = i;
        else if (depth == 0 && ret != npos && t[i].is("INTO")) { into = i; break; }
    }
    if (ret == npos) return;
    if (into == npos) unsupported(u"RETURNING sem INTO"_s);
    for (auto [s, e] : splitTopLevel(t, into + 1, t.size())) {
        const auto sig = sigIndices(t, s, e);
        if (sig.size() != 1 || t[sig[0]].kind != Token::Param) unsupported(u"RETURNING ... INTO com destino que não é parâmetro"_s);
        // Parameter names are stored in the order written, which is the order of the returned
        // columns: the k-th value belongs to the k-th name.
        ctx.tr.returningInto.push_back(t[sig[0]].key);
    }
    // Cuts the list at INTO. The destinations have been read by now, and the engine's RETURNING
    // has no such clause.
    t.resize(into);
    // The engine's RETURNING names columns of the changed table without qualifier.
    for (size_t i = ret + 1; i + 2 < t.size(); ++i)
        if (isChainPart(t[i]) && t[i + 1].isOp(".") && isChainPart(t[i + 2]) && (i == 0 || !t[i - 1].isOp(".")))
            t.erase(t.begin() + long(i), t.begin() + long(i + 2));
}

// Every table the statement names, by alias: (alias, table).
std::vector<std::pair<QString, QString>> statementAliases(const Tokens& t)
{
    // Tables read by selects come first and the changed table last. Lookups take the first match,
    // so this order decides which table an unqualified column belongs to.
    std::vector<std::pair<QString, QString>> aliases;   // alias, table
    for (size_t sel : selectPositions(t))
        for (const FromItem& it : fromItems(t, parseBlock(t, sel)))
            if (!it.table.isEmpty()) aliases.push_back({it.alias, it.table});
    const size_t first = nextSig(t, 0);
    if (first < t.size() && (t[first].is("UPDATE") || t[first].is("DELETE") || t[first].is("INSERT"))) {
        size_t tab = nextSig(t, first + 1);
        if (tab < t.size() && (t[tab].is("FROM") || t[tab].is("INTO"))) tab = nextSig(t, tab + 1);
        if (tab < t.size() && isChainPart(t[tab])) {
            const QString table = t[tab].key.toUpper();
            QString alias = table;
            size_t a = nextSig(t, tab + 1);
            if (a < t.size() && t[a].is("AS")) a = nextSig(t, a + 1);
            if (a < t.size() && t[a].kind == Token::Ident && !aliasStops().contains(t[a].key)) alias = t[a].key;
            aliases.push_back({alias, table});
            // The changed table is also entered under its own name, so columns resolve whether
            // they are qualified by alias or by table.
            if (alias != table) aliases.push_back({table, table});
        }
    }
    return aliases;
}

// Text bound to a DATE or NUMBER column converts as Oracle's implicit
// conversion does (with the session's NLS mask and decimal sign): record the
// target kind of each parameter, and let date literals go through TO_DATE.
void recordTargets(Tokens& t, QueryContext& ctx)
{
    const size_t first = nextSig(t, 0);
    if (first >= t.size()) return;

    // Collected once before any edit. The pairs hold names and not positions, so they stay usable
    // throughout.
    const auto aliases = statementAliases(t);
    auto typeOf = [&](const QString& qualifier, const QString& column) {
        // Without a qualifier each table of the statement is tried, regardless of which query
        // names it; the first that declares the column gives the type.
        for (const auto& [alias, table] : aliases) {
            if (!qualifier.isEmpty() && alias != qualifier) continue;
            const QString decl = ctx.host.columnType(table, column);
            if (!decl.isEmpty()) return columnFromDeclType(decl).type;
        }
        return FieldType::Unknown;
    };
    // The column whose chain ends at sig token `q` (qualifier.column or column).
    auto columnEndingAt = [&](size_t q) {
        // A keyword next to the comparison is not a column, so the answer is Unknown and nothing
        // gets marked.
        if (q == npos || t[q].kind != Token::Ident || aliasStops().contains(t[q].key)) return FieldType::Unknown;
        if (q > 0 && t[q - 1].isOp(".")) {
            if (q < 2 || !isChainPart(t[q - 2])) return FieldType::Unknown;
            return typeOf(t[q - 2].key.toUpper(), t[q].key);
        }
        return typeOf({}, t[q].key);
    };
    auto columnStartingAt = [&](size_t m) {
        if (m >= t.size() || !isChainPart(t[m])) return FieldType::Unknown;
        size_t end = m;
        if (m + 2 < t.size() && t[m + 1].isOp(".") && isChainPart(t[m + 2])) end = m + 2;
        const size_t after = nextSig(t, end + 1);
        // A name followed by "(" is a call, and one followed by another dot is a longer chain; in
        // neither case is end a column.
        if (after < t.size() && (t[after].isOp("(") || t[after].isOp("."))) return FieldType::Unknown;
        return columnEndingAt(end);
    };
    // The kinds for which bound text needs converting. Text columns are not among them and take
    // the value as it is.
    auto converts = [](FieldType f) {
        return f == FieldType::DateTime || f == FieldType::Float || f == FieldType::Smallint || f == FieldType::Integer
               || f == FieldType::Largeint;
    };
    std::vector<size_t> dateLiterals;
    auto mark = [&](size_t at, FieldType type) {
        if (!converts(type)) return;
        Token& v = t[at];
        if (v.kind == Token::Param) {
            // The first use decides: a parameter compared with two columns keeps the type found
            // first.
            if (!ctx.tr.paramTargets.contains(v.key)) ctx.tr.paramTargets.insert(v.key, type);
        } else if (v.kind == Token::String && type == FieldType::DateTime) {
            // Literals are only noted here, because wrapping one now would shift the positions
            // that the scan is still using.
            dateLiterals.push_back(at);
        }
    };
    auto single = [&](size_t from, size_t to) {
        const auto sig = sigIndices(t, from, to);
        // A value counts only when it is one token by itself, so :X + 1 is left unmarked.
        return sig.size() == 1 ? sig[0] : npos;
    };

    if (t[first].is("INSERT")) {
        const size_t into = nextSig(t, first + 1);
        const size_t tab = nextSig(t, into + 1);
        if (tab < t.size() && isChainPart(t[tab])) {
            const QString table = t[tab].key.toUpper();
            size_t p = nextSig(t, tab + 1);
            QStringList cols;
            if (p < t.size() && t[p].isOp("(")) {
                const size_t close = matchParen(t, p);
                // Columns and values are paired by position: in INSERT INTO T (A, B) VALUES (:X,
                // :Y) the type of B goes to :Y. An entry that is no single token still adds an
                // empty name, so that later columns keep their places.
                for (auto [s, e] : splitTopLevel(t, p + 1, close)) {
                    const size_t c = single(s, e);
                    cols << (c == npos ? QString() : t[c].key.toUpper());
                }
                p = nextSig(t, close + 1);
            } else {
                // Without a column list the values follow the table's own column order, as the
                // host reports it.
                cols = ctx.host.columnNames(table);
            }
            if (p < t.size() && t[p].is("VALUES")) {
                const size_t open = nextSig(t, p + 1);
                if (open < t.size() && t[open].isOp("(")) {
                    const auto values = splitTopLevel(t, open + 1, matchParen(t, open));
                    // Stops at the shorter of the two lists, so a mismatch in their lengths cannot
                    // read past either.
                    for (size_t k = 0; k < values.size() && k < size_t(cols.size()); ++k) {
                        const size_t v = single(values[k].first, values[k].second);
                        if (v != npos && !cols[int(k)].isEmpty()) {
                            const QString decl = ctx.host.columnType(table, cols[int(k)]);
                            if (!decl.isEmpty()) mark(v, columnFromDeclType(decl).type);
                        }
                    }
                }
            }
        }
    }
    static const QSet<QString> comparisons = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
    // Looks at each parameter and text literal with its neighbours: column on the left of a
    // comparison, column on the right, or a bound of BETWEEN.
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::Param && t[i].kind != Token::String) continue;
        const size_t p = prevSig(t, i);
        const size_t n = nextSig(t, i + 1);
        if (p != npos && t[p].kind == Token::Op && comparisons.contains(t[p].text)) {
            // "col = :x" (also SET col = :x)
            mark(i, columnEndingAt(prevSig(t, p)));
        } else if (n < t.size() && t[n].kind == Token::Op && comparisons.contains(t[n].text)) {
            mark(i, columnStartingAt(nextSig(t, n + 1)));
        } else if (p != npos && t[p].is("BETWEEN")) {
            // The lower bound stands right behind BETWEEN, and the column right before it.
            mark(i, columnEndingAt(prevSig(t, p)));
        } else if (p != npos && t[p].is("AND")) {
            // The upper bound in "C BETWEEN :A AND :B" is reached by going back over AND and the
            // lower bound to BETWEEN. In an ordinary condition such as "X = 1 AND :B" no BETWEEN
            // stands there and nothing is marked.
            const size_t low = prevSig(t, p);
            const size_t between = low == npos ? npos : prevSig(t, low);
            if (between != npos && t[between].is("BETWEEN")) mark(i, columnEndingAt(prevSig(t, between)));
        }
    }
    // A literal noted twice must be wrapped once, so the positions are sorted and duplicates
    // removed.
    std::sort(dateLiterals.begin(), dateLiterals.end());
    dateLiterals.erase(std::unique(dateLiterals.begin(), dateLiterals.end()), dateLiterals.end());
    // Works from the last literal to the first, and for each writes ")" before the opening part,
    // so the positions still to be used do not move.
    for (size_t k = dateLiterals.size(); k-- > 0;) {
        const size_t at = dateLiterals[k];
        insertTokens(t, at + 1, {Token::op(")")});
        insertTokens(t, at, {Token::ident("TO_DATE"), Token::op("(")});
    }
}

// ---------------------------------------------------------------- NUMBER arithmetic

// Words that never stand as an operand of + - * /.
bool isClauseWord(const Token& k)
{
    // The list decides whether a sign is unary: in SELECT -1 the word before the minus is no
    // operand. Before a parenthesis it also separates IN (...) from a function call.
    static const QSet<QString> words = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "EXISTS", "IS", "LIKE", "BETWEEN", "WHEN", "THEN", "ELSE",
        "END", "AS", "ON", "JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "CROSS", "FULL", "NATURAL", "GROUP", "BY", "ORDER",
        "HAVING", "UNION", "INTERSECT", "EXCEPT", "MINUS", "ALL", "ANY", "SOME", "DISTINCT", "UNIQUE", "VALUES", "SET",
        "INTO", "UPDATE", "DELETE", "INSERT", "LIMIT", "OFFSET", "ASC", "DESC", "NULLS", "WITH", "OVER", "PARTITION",
        "ESCAPE", "PRIOR", "RETURNING", "USING", "FOR", "ROWS", "RANGE", "COLLATE", "CASE", "KEEP", "WITHIN", "DEFAULT"};
    return k.kind == Token::Ident && words.contains(k.key);
}

bool isArithOp(const Token& k) { return k.isOp("+") || k.isOp("-") || k.isOp("*") || k.isOp("/"); }

// One piece of an expression while rewriteArithmetic works on it. Filler is blanks, Operand a
// complete value however many tokens it has, Op one of + - * /, and Other whatever ends an
// arithmetic chain.
struct ArithItem {
    enum Kind { Filler, Operand, Op, Other } kind;
    Tokens toks;
    bool callable = false;   // an operand a following "(" makes a call of (name, or f(...) OVER)
    // Set when a piece was merged into another. It stays in the list so that indices hold, and is
    // skipped on output.
    bool removed = false;
};

// End (exclusive) of the CASE that starts at `i`, within [i, to); npos when it has no END.
size_t caseEnd(const Tokens& t, size_t i, size_t to)
{
    // Counts inner CASE words so that their END does not end this one, and ignores those inside
    // parentheses.
    int depth = 0, cases = 0;
    for (size_t j = i; j < to; ++j) {
        if (t[j].isOp("(")) ++depth;
        else if (t[j].isOp(")")) --depth;
        else if (depth == 0 && t[j].is("CASE")) ++cases;
        else if (depth == 0 && t[j].is("END") && --cases == 0) return j + 1;
    }
    return npos;
}

Tokens call2(const char* fn, const Tokens& a, const Tokens& b)
{
    // Returns a fresh list, so a result can be passed back in as an argument, which is how the
    // chains below nest.
    Tokens r{Token::ident(QLatin1String(fn)), Token::op("(")};
    r.insert(r.end(), a.begin(), a.end());
    r.push_back(Token::op(","));
    r.insert(r.end(), b.begin(), b.end());
    r.push_back(Token::op(")"));
    return r;
}

// + - * / become calls that keep NUMBER's decimal meaning (exact division,
// ORA-01476 on a zero divisor), with the usual precedence.
Tokens rewriteArithmetic(const Tokens& t, size_t from, size_t to)
{
    // Works in three steps: cut the range into items, with the contents of parentheses and CASE
    // rewritten recursively; glue unary signs to their operands; fold each run of operand, sign,
    // operand into nested calls. The input is not modified.
    std::vector<ArithItem> items;
    auto lastSig = [&]() -> long {
        for (long k = long(items.size()) - 1; k >= 0; --k)
            if (items[size_t(k)].kind != ArithItem::Filler) return k;
        return -1;
    };
    // Appends to the last operand (with the blanks after it) when it takes what follows.
    auto extendLast = [&](const Tokens& more, bool callable) {
        // Lets a name take the parenthesis behind it, so F(A + B) * 2 has two operands and becomes
        // ORA_MUL(F(ORA_ADD(A,B)),2). It returns false when the last item cannot be called, and
        // the caller then makes the parenthesis an operand of its own.
        const long k = lastSig();
        if (k < 0 || items[size_t(k)].kind != ArithItem::Operand || !items[size_t(k)].callable) return false;
        ArithItem& it = items[size_t(k)];
        for (size_t f = size_t(k) + 1; f < items.size(); ++f) it.toks.insert(it.toks.end(), items[f].toks.begin(), items[f].toks.end());
        // The blanks in between were copied into the operand just above, so their separate items
        // are dropped.
        items.resize(size_t(k) + 1);
        it.toks.insert(it.toks.end(), more.begin(), more.end());
        it.callable = callable;
        return true;
    };
    size_t i = from;
    while (i < to) {
        const Token& k = t[i];
        if (!k.isSig()) {
            items.push_back({ArithItem::Filler, {k}});
            ++i;
        } else if (k.isOp("(")) {
            const size_t close = matchParen(t, i);
            if (close >= to) unsupported(u"parênteses não balanceados"_s);
            Tokens group{k};
            const Tokens inner = rewriteArithmetic(t, i + 1, close);
            group.insert(group.end(), inner.begin(), inner.end());
            group.push_back(t[close]);
            if (!extendLast(group, false)) items.push_back({ArithItem::Operand, group});
            i = close + 1;
        } else if (k.is("CASE")) {
            const size_t end = caseEnd(t, i, to);
            if (end == npos) unsupported(u"CASE sem END"_s);
            Tokens c{k};
            // The words CASE and END are kept out of the recursion and put back around it. The
            // finished CASE is one operand and can be part of a sum.
            const Tokens inner = rewriteArithmetic(t, i + 1, end - 1);
            c.insert(c.end(), inner.begin(), inner.end());
            c.push_back(t[end - 1]);
            items.push_back({ArithItem::Operand, c});
            i = end;
        } else if ((k.is("OVER") || k.is("KEEP") || k.is("WITHIN")) && lastSig() >= 0
                   && items[size_t(lastSig())].kind == ArithItem::Operand) {
            // an analytic or ordered aggregate goes with its function
            items[size_t(lastSig())].callable = true;
            // The function's own "(...)" has made it non-callable, so it is reopened to take this
            // word and the parenthesis after it. SUM(X) OVER (ORDER BY Y) + 1 thus becomes
            // ORA_ADD(SUM(X) OVER (ORDER BY Y),1).
            extendLast({k}, true);
            ++i;
        } else if (k.is("GROUP") && lastSig() >= 0 && items[size_t(lastSig())].callable
                   && items[size_t(lastSig())].toks.size() && prevSig(t, i) != npos && t[prevSig(t, i)].is("WITHIN")) {
            // Only the GROUP behind WITHIN joins its function; that of GROUP BY falls through to
            // Other.
            extendLast({k}, true);
            ++i;
        } else if (isChainPart(k) && !isClauseWord(k)) {
            Tokens chain{k};
            size_t j = i + 1;
            bool star = false;
            while (j + 1 < to && t[j].isOp(".") && (isChainPart(t[j + 1]) || t[j + 1].isOp("*"))) {
                chain.push_back(t[j]);
                chain.push_back(t[j + 1]);
                // In E.* the star is part of the name and not a multiplication. It ends the chain,
                // and the result cannot be called.
                star = t[j + 1].isOp("*");
                j += 2;
                if (star) break;
            }
            items.push_back({ArithItem::Operand, chain, !star && !k.is("NULL")});
            i = j;
        } else if (k.kind == Token::Number || k.kind == Token::String || k.kind == Token::Param) {
            items.push_back({ArithItem::Operand, {k}});
            ++i;
        } else if (isArithOp(k)) {
            // A star standing for all columns, as in COUNT(*), lands here too. It has no operand
            // on both sides, so the folding below copies it unchanged.
            items.push_back({ArithItem::Op, {k}});
            ++i;
        } else if (k.kind == Token::Op && k.text.startsWith(QLatin1String("row_number()"))) {
            // The row number written by rewriteRownum is a single token and serves as a complete
            // operand.
            items.push_back({ArithItem::Operand, {k}});
            ++i;
        } else {
            // Commas, comparisons and keywords; no chain is folded across them.
            items.push_back({ArithItem::Other, {k}});
            ++i;
        }
    }
    auto sigBefore = [&](size_t k) -> long {
        for (long j = long(k) - 1; j >= 0; --j)
            if (!items[size_t(j)].removed && items[size_t(j)].kind != ArithItem::Filler) return j;
        return -1;
    };
    auto sigAfter = [&](size_t k) -> size_t {
        for (size_t j = k + 1; j < items.size(); ++j)
            if (!items[j].removed && items[j].kind != ArithItem::Filler) return j;
        return npos;
    };
    // Unary signs belong to their operand.
    for (size_t k = items.size(); k-- > 0;) {
        ArithItem& it = items[k];
        if (it.kind != ArithItem::Op || !(it.toks[0].isOp("-") || it.toks[0].isOp("+"))) continue;
        const long before = sigBefore(k);
        // An operand before the sign makes it binary and leaves it for the folding. In A * -B the
        // item before the minus is the *, so the minus joins B and the result is ORA_MUL(A,-B).
        if (before >= 0 && items[size_t(before)].kind == ArithItem::Operand) continue;
        const size_t after = sigAfter(k);
        if (after == npos || items[after].kind != ArithItem::Operand) continue;
        Tokens merged = it.toks;
        merged.insert(merged.end(), items[after].toks.begin(), items[after].toks.end());
        items[after].toks = merged;
        it.removed = true;
        for (size_t f = k + 1; f < after; ++f) items[f].removed = true;   // blanks between
    }
    Tokens out;
    for (size_t k = 0; k < items.size(); ++k) {
        const ArithItem& it = items[k];
        if (it.removed) continue;
        if (it.kind != ArithItem::Operand) {
            out.insert(out.end(), it.toks.begin(), it.toks.end());
            continue;
        }
        // operand (op operand)*
        std::vector<const Tokens*> operands{&it.toks};
        std::vector<QString> ops;
        size_t last = k;
        for (;;) {
            // Extends the run only when a sign and an operand both follow, so a sign without a
            // right side stays outside the calls.
            const size_t op = sigAfter(last);
            if (op == npos || items[op].kind != ArithItem::Op) break;
            const size_t next = sigAfter(op);
            if (next == npos || items[next].kind != ArithItem::Operand) break;
            ops.push_back(items[op].toks[0].text);
            operands.push_back(&items[next].toks);
            last = next;
        }
        if (ops.empty()) {
            out.insert(out.end(), it.toks.begin(), it.toks.end());
            continue;
        }
        // product holds the running * and / chain, sum what stands left of the pending + or -. For
        // A + B * C - D: at + sum is A, at * product is ORA_MUL(B,C), at - sum is
        // ORA_ADD(A,ORA_MUL(B,C)), and the end gives ORA_SUB(ORA_ADD(A,ORA_MUL(B,C)),D).
        Tokens sum, product = *operands[0];
        QString sumOp;
        for (size_t j = 0; j < ops.size(); ++j) {
            if (ops[j] == u'*' || ops[j] == u'/') {
                product = call2(ops[j] == u'*' ? "ORA_MUL" : "ORA_DIV", product, *operands[j + 1]);
                continue;
            }
            sum = sumOp.isEmpty() ? product : call2(sumOp == u'+' ? "ORA_ADD" : "ORA_SUB", sum, product);
            sumOp = ops[j];
            product = *operands[j + 1];
        }
        const Tokens expr = sumOp.isEmpty() ? product : call2(sumOp == u'+' ? "ORA_ADD" : "ORA_SUB", sum, product);
        out.insert(out.end(), expr.begin(), expr.end());
        // Jumps to the last operand used, so the items already folded into the call are not
        // written a second time.
        k = last;
    }
    return out;
}

// ---------------------------------------------------------------- NULL ordering

// Oracle sorts NULLs as the largest value: last ascending, first descending.
void rewriteNullsOrder(Tokens& t)
{
    // SQLite by default sorts NULL as the smallest value, so the place is spelled out: ORDER BY A,
    // B DESC becomes A NULLS LAST, B DESC NULLS FIRST. Going from the right keeps earlier ORDER
    // positions valid, and the ORDER BY of a window is covered too.
    for (size_t i = t.size(); i-- > 0;) {
        if (!t[i].is("ORDER")) continue;
        const size_t by = nextSig(t, i + 1);
        if (by >= t.size() || !t[by].is("BY")) continue;
        // The list runs to an unmatched ")", to a set operator or to a word that cannot belong to
        // it. ROWS and RANGE are there for window frames, where the order keys are followed by the
        // frame.
        size_t end = t.size();
        int depth = 0;
        for (size_t j = by + 1; j < t.size(); ++j) {
            if (t[j].isOp("(")) ++depth;
            else if (t[j].isOp(")")) {
                if (depth-- == 0) { end = j; break; }
            } else if (depth == 0 && (t[j].is("LIMIT") || t[j].is("OFFSET") || t[j].is("FOR") || t[j].is("ROWS")
                                      || t[j].is("RANGE") || isSetOperator(t[j]) || t[j].isOp(";"))) {
                end = j;
                break;
            }
        }
        const auto list = splitTopLevel(t, by + 1, end);
        for (size_t k = list.size(); k-- > 0;) {
            const auto sig = sigIndices(t, list[k].first, list[k].second);
            if (sig.empty()) continue;
            bool given = false;
            for (size_t s : sig) given = given || t[s].is("NULLS");
            // An item that already says where its NULLs go keeps the caller's choice.
            if (given) continue;
            const bool desc = t[sig.back()].is("DESC");
            insertTokens(t, sig.back() + 1, {Token::space(), Token::raw(desc ? u"NULLS FIRST"_s : u"NULLS LAST"_s)});
        }
    }
}

// ---------------------------------------------------------------- text against number

enum class ValueKind { Unknown, Number, Text };

ValueKind kindOfColumn(const std::vector<std::pair<QString, QString>>& aliases, TranslatorHost& host, const QString& qualifier,
                       const QString& column)
{
    // The first table that declares the column decides. Its other kinds, dates for example, give
    // Unknown, which keeps the comparison from being changed.
    for (const auto& [alias, table] : aliases) {
        if (!qualifier.isEmpty() && alias != qualifier) continue;
        const QString decl = host.columnType(table, column);
        if (decl.isEmpty()) continue;
        const FieldType f = columnFromDeclType(decl).type;
        if (f == FieldType::String || f == FieldType::FixedChar) return ValueKind::Text;
        if (f == FieldType::Float || f == FieldType::Smallint || f == FieldType::Integer || f == FieldType::Largeint) return ValueKind::Number;
        return ValueKind::Unknown;
    }
    return ValueKind::Unknown;
}

// Kind of the operand [s, e] (significant tokens at both ends).
ValueKind kindOfOperand(const Tokens& t, size_t s, size_t e, const std::vector<std::pair<QString, QString>>& aliases, TranslatorHost& host)
{
    if (s == e) {
        if (t[s].kind == Token::Number) return ValueKind::Number;
        if (t[s].kind == Token::String) return ValueKind::Text;
    }
    // A longer operand is judged either as a dotted column, through its declared type, or as a
    // call, through the function's name.
    const auto sig = sigIndices(t, s, e + 1);
    bool chain = isChainPart(t[sig[0]]) && sig.size() % 2 == 1;
    for (size_t k = 0; chain && k < sig.size(); ++k) chain = k % 2 == 0 ? isChainPart(t[sig[k]]) : t[sig[k]].isOp(".");
    if (chain) {
        const QString column = t[sig.back()].key.toUpper();
        // The qualifier is the part right before the column: E for E.SAL, and empty for SAL alone.
        const QString qualifier = sig.size() >= 3 ? t[sig[sig.size() - 3]].key.toUpper() : QString();
        return kindOfColumn(aliases, host, qualifier, column);
    }
    if (t[sig[0]].kind == Token::Ident && sig.size() >= 3 && t[sig[1]].isOp("(") && t[e].isOp(")")) {
        // ORA_ADD and its siblings appear here because rewriteArithmetic has already run, so a sum
        // arrives as one call with a known kind.
        static const QSet<QString> numbers = {"ORA_ADD", "ORA_SUB", "ORA_MUL", "ORA_DIV", "COUNT", "TO_NUMBER", "LENGTH",
                                              "INSTR", "MOD", "ABS", "FLOOR", "CEIL", "SIGN", "POWER", "ASCII"};
        static const QSet<QString> texts = {"TO_CHAR", "SUBSTR", "UPPER", "LOWER", "TRIM", "LTRIM", "RTRIM", "LPAD", "RPAD",
                                            "REPLACE", "ORA_CONCAT", "CONCAT", "CHR", "INITCAP"};
        if (numbers.contains(t[sig[0]].key)) return ValueKind::Number;
        if (texts.contains(t[sig[0]].key)) return ValueKind::Text;
    }
    return ValueKind::Unknown;
}

// The operand that ends at sig token p: [start, p]; npos when it is not one this pass knows.
size_t comparedLeft(const Tokens& t, size_t p)
{
    // npos in and npos out: the caller leaves a comparison alone when either side is not
    // recognised.
    if (p == npos) return npos;
    size_t s = p;
    if (t[p].isOp(")")) {
        int depth = 0;
        s = npos;
        for (size_t i = p + 1; i-- > 0;) {
            if (t[i].isOp(")")) ++depth;
            else if (t[i].isOp("(") && --depth == 0) { s = i; break; }
        }
        if (s == npos) return npos;
        const size_t f = prevSig(t, s);
        // A parenthesis with no function name before it may hold a subquery or a list, so its kind
        // is not judged.
        if (f == npos || t[f].kind != Token::Ident || isClauseWord(t[f])) return npos;
        s = f;
    } else if (!isChainPart(t[p]) && t[p].kind != Token::Number && t[p].kind != Token::String) {
        // Parameters end here as well; their conversion goes through the targets that
        // recordTargets stores.
        return npos;
    } else if (isChainPart(t[p]) && isClauseWord(t[p])) {
        return npos;
    }
    while (s >= 2 && t[s - 1].isOp(".") && isChainPart(t[s - 2])) s -= 2;
    return s;
}

// The operand that starts at sig token n: its last token; npos when unknown.
size_t comparedRight(const Tokens& t, size_t n)
{
    if (n >= t.size()) return npos;
    if (t[n].kind == Token::Number || t[n].kind == Token::String) return n;
    if (!isChainPart(t[n]) || isClauseWord(t[n])) return npos;
    size_t e = n;
    while (e + 2 < t.size() && t[e + 1].isOp(".") && isChainPart(t[e + 2])) e += 2;
    const size_t open = nextSig(t, e + 1);
    if (open < t.size() && t[open].isOp("(")) {
        // A dotted name followed by "(" is a qualified call, and its result is unknown here.
        if (e != n) return npos;
        return matchParen(t, open);
    }
    return e;
}

// A text compared with a number converts to a number, as Oracle's implicit
// conversion does ('9' > 10 is false; a text column against a number is read
// as a number).
void rewriteMixedComparisons(Tokens& t, TranslatorHost& host)
{
    static const QSet<QString> comparisons = {"=", "<>", "!=", "<", ">", "<=", ">="};
    // Built at the first comparison that needs it and then kept. The pairs are plain names, so the
    // tokens inserted below do not invalidate them.
    std::vector<std::pair<QString, QString>> aliases;
    bool aliasesReady = false;
    // From the right, so that wrapping one comparison does not move those still to come. With a
    // text column CODE, CODE > 10 becomes TO_NUMBER(CODE) > 10.
    for (size_t c = t.size(); c-- > 0;) {
        if (t[c].kind != Token::Op || !comparisons.contains(t[c].text)) continue;
        const size_t lEnd = prevSig(t, c);
        const size_t lStart = comparedLeft(t, lEnd);
        const size_t rStart = nextSig(t, c + 1);
        const size_t rEnd = comparedRight(t, rStart);
        if (lStart == npos || rEnd == npos) continue;
        if (!aliasesReady) { aliases = statementAliases(t); aliasesReady = true; }
        const ValueKind l = kindOfOperand(t, lStart, lEnd, aliases, host);
        const ValueKind r = kindOfOperand(t, rStart, rEnd, aliases, host);
        auto wrap = [&](size_t s, size_t e) {
            // The closing parenthesis goes in first, because inserting at s would shift e.
            insertTokens(t, e + 1, {Token::op(")")});
            insertTokens(t, s, {Token::ident(u"TO_NUMBER"_s), Token::op("(")});
        };
        if (l == ValueKind::Number && r == ValueKind::Text) wrap(rStart, rEnd);
        else if (l == ValueKind::Text && r == ValueKind::Number) wrap(lStart, lEnd);
    }
}

}  // namespace

std::vector<std::pair<size_t, size_t>> splitTopLevel(const Tokens& t, size_t from, size_t to, const char* sep)
{
    // Separators inside parentheses do not split, so "A, F(B, C)" gives two ranges. The separators
    // are in neither range, and the last range is added unconditionally: an empty input gives one
    // empty range, which callers must expect.
    std::vector<std::pair<size_t, size_t>> r;
    int depth = 0;
    size_t start = from;
    for (size_t i = from; i < to; ++i) {
        if (t[i].isOp("(")) ++depth;
        else if (t[i].isOp(")")) --depth;
        else if (depth == 0 && t[i].isOp(sep)) {
            r.push_back({start, i});
            start = i + 1;
        }
    }
    r.push_back({start, to});
    return r;
}

Tokens rewriteNames(const Tokens& in, QueryContext& ctx, NameMode mode)
{
    // Copies the tokens from left to right into a new list and replaces names on the way. A dotted
    // name is handled as a whole, after which i = j skips the parts already used.
    Tokens out;
    out.reserve(in.size() + 8);
    for (size_t i = 0; i < in.size(); ++i) {
        const Token& tk = in[i];
        if (tk.kind == Token::String && tk.key.isEmpty()) {   // '' is NULL
            out.push_back(Token::ident(u"NULL"_s));
            continue;
        }
        // A name right behind a dot is copied as it is, since it is not the head of a chain.
        if (!isChainPart(tk) || (i > 0 && in[i - 1].isOp("."))) {
            out.push_back(tk);
            continue;
        }
        std::vector<size_t> idx{i};
        size_t j = i;
        while (j + 2 < in.size() && in[j + 1].isOp(".") && isChainPart(in[j + 2])) {
            j += 2;
            idx.push_back(j);
        }
        QStringList parts;
        for (size_t k : idx) parts << in[k].key;
        const size_t after = nextSig(in, j + 1);
        // Finds the last significant token already written, which is what stands before the name
        // in the output.
        size_t prevOut = out.size();
        while (prevOut > 0 && !out[prevOut - 1].isSig()) --prevOut;
        // Points into out, so it may be read only until the next push_back, which can move the
        // storage.
        const Token* before = prevOut > 0 ? &out[prevOut - 1] : nullptr;
        // after these words a name is a table, and "(" opens its column list
        const bool tablePosition = before
            && (before->is("INTO") || before->is("FROM") || before->is("JOIN") || before->is("UPDATE") || before->is("TABLE")
                || before->is("ON") || before->is("REFERENCES") || before->is("INDEX"));
        // The "(" of an outer join mark is not an argument list; without that test A.X (+) would
        // be taken for a call.
        const bool call = !tablePosition && after < in.size() && in[after].isOp("(") && !isOuterMark(in, after);
        const int n = parts.size();
        // Oracle allows a function without arguments to be written without parentheses, SQLite
        // does not. If a "(" follows in the input just the name is written, and the main loop
        // copies the argument list after it.
        auto emitCall = [&](const QString& sqlName) {
            out.push_back(Token::ident(sqlName));
            if (!call) {
                out.push_back(Token::op("("));
                out.push_back(Token::op(")"));
            }
        };
        const QString qualified = parts.join(u'.');
        if (n >= 2 && in[j].kind == Token::Ident && (parts.last() == QLatin1String("NEXTVAL") || parts.last() == QLatin1String("CURRVAL"))) {
            // HR.SEQ.NEXTVAL becomes ORA_NEXTVAL('HR.SEQ'): the last part picks the function and
            // the rest, in upper case, is passed as text.
            out.push_back(Token::ident(parts.last() == QLatin1String("NEXTVAL") ? u"ORA_NEXTVAL"_s : u"ORA_CURRVAL"_s));
            out.push_back(Token::op("("));
            out.push_back(Token::string(parts.mid(0, n - 1).join(u'.').toUpper()));
            out.push_back(Token::op(")"));
            i = j;
            continue;
        }
        if (n >= 2) {
            // A name of two or three parts may be a catalog function. A table position is
            // excluded, so a table is not looked up as a function there.
            if (n <= 3 && !tablePosition) {
                const QString fn = ctx.host.catalogFunction(qualified);
                if (!fn.isEmpty()) {
                    emitCall(fn);
                    i = j;
                    continue;
                }
            }
            // A qualified call that the catalog does not know cannot be anything else, so it fails
            // with Oracle's own error number.
            if (call)
                throw EDBEngineError(u"ORA-00904: \"%1\": identificador inválido"_s.arg(qualified.toUpper()), 904);
            const bool schema = isSchemaName(parts[0].toUpper());
            if (schema && n == 2) {
                const QString table = qualified.toUpper();
                ctx.host.touchTable(table);
                const bool afterInto = before && before->is("INTO");
                // Schema and table merge into one quoted name, so HR.EMP becomes the single token
                // "HR.EMP". Later passes see one name, whose key has no quotes and matches the
                // table keys given to the host.
                out.push_back(Token{Token::QIdent, u'"' + table + u'"', table, tk.pos});
                // "FROM HR.EMP WHERE" becomes FROM "HR.EMP" AS EMP WHERE, so that columns written
                // as EMP.X still resolve. Behind INTO no alias is added.
                if (mode == NameMode::Dml && !afterInto) {
                    const bool hasAlias = after < in.size()
                        && ((in[after].kind == Token::Ident && !aliasStops().contains(in[after].key)) || in[after].kind == Token::QIdent
                            || in[after].is("AS"));
                    if (!hasAlias) {
                        out.push_back(Token::space());
                        out.push_back(Token::ident(u"AS"_s));
                        out.push_back(Token::space());
                        out.push_back(Token::ident(parts[1].toUpper()));
                    }
                }
                i = j;
                continue;
            }
            if (schema && n == 3) {   // SCHEMA.TABLE.COLUMN: the table is known by its alias
                // HR.EMP.SAL is shortened to EMP.SAL. A table for which the host lists no columns
                // is treated as unknown and reported.
                if (ctx.host.columnNames(QStringList(parts.mid(0, 2)).join(u'.').toUpper()).isEmpty())
                    throw EDBEngineError(u"ORA-00904: \"%1\": identificador inválido"_s.arg(qualified.toUpper()), 904);
                out.push_back(in[idx[1]]);
                out.push_back(Token::op("."));
                out.push_back(in[idx[2]]);
                i = j;
                continue;
            }
            // Other dotted names, such as alias.column, pass through unchanged.
            for (size_t k = i; k <= j; ++k) out.push_back(in[k]);
            i = j;
            continue;
        }
        if (tk.kind == Token::Ident && !call) {
            // Reached only for unquoted names without an argument list, so a quoted "USER" stays a
            // column. emitCall adds the empty parentheses.
            if (tk.key == QLatin1String("SYSDATE")) { emitCall(u"ORA_SYSDATE"_s); continue; }
            if (tk.key == QLatin1String("USER")) { emitCall(u"ORA_USER"_s); continue; }
        }
        out.push_back(tk);
    }
    return out;
}

Tokens rewriteStatement(const Tokens& in, QueryContext& ctx)
{
    Tokens t = in;
    const size_t first = nextSig(t, 0);
    if (first >= t.size()) return t;
    const bool query = t[first].is("SELECT") || t[first].is("WITH") || t[first].isOp("(");
    // Taken from the statement before any pass changes it: inferExpr looks for plain + and - signs
    // and needs each table as its own FROM item, and both are gone later.
    if (query && !ctx.inView) ctx.tr.hints = selectHints(t, ctx.host);

    if (t[first].is("DELETE")) {
        size_t k = nextSig(t, first + 1);
        if (k < t.size() && !t[k].is("FROM")) {
            // Oracle allows DELETE EMP without FROM, SQLite does not.
            insertTokens(t, k, {Token::ident("FROM"), Token::space()});
            k = nextSig(t, first + 1);
        }
        addAsBeforeAlias(t, nextSig(t, k + 1));
    } else if (t[first].is("UPDATE")) {
        addAsBeforeAlias(t, nextSig(t, first + 1));
        // SET alias.col = ...: the engine takes the column name alone
        size_t set = first;
        while (set < t.size() && !t[set].is("SET")) ++set;
        int depth = 0;
        // True at the start of each assignment, until its first significant token has been seen.
        // "SET E.A = E.B, E.C = 0" becomes "SET A = E.B, C = 0": the left sides lose the alias,
        // the values keep theirs.
        bool atTarget = true;
        for (size_t i = set + 1; i < t.size(); ++i) {
            if (t[i].isOp("(")) ++depth;
            else if (t[i].isOp(")")) --depth;
            // The assignments end here; qualified names in WHERE must keep their alias.
            if (depth == 0 && (t[i].is("WHERE") || t[i].is("RETURNING"))) break;
            if (depth == 0 && t[i].isOp(",")) { atTarget = true; continue; }
            if (!t[i].isSig()) continue;
            if (atTarget && depth == 0 && isChainPart(t[i]) && i + 2 < t.size() && t[i + 1].isOp(".") && isChainPart(t[i + 2])) {
                t.erase(t.begin() + long(i), t.begin() + long(i + 2));
            }
            atTarget = false;
        }
    }
    // Comes before the passes that parse blocks, so that the selects, parameters and operators it
    // writes are translated with the rest.
    rewriteConnectBy(t);
    for (Token& k : t) {
        if (k.is("MINUS")) k = Token::ident(u"EXCEPT"_s);
        else if (k.isOp("^=")) k = Token::op(u"<>"_s);
    }
    if (query) {
        int depth = 0;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i].isOp("(")) ++depth;
            else if (t[i].isOp(")")) --depth;
            else if (depth == 0 && t[i].is("FOR")) {
                // FOR UPDATE closes the statement, so everything from FOR onward is cut off. A
                // host that keeps row locks gets the clause unchanged.
                const size_t u = nextSig(t, i + 1);
                // rows are not locked one by one here (a server engine keeps the clause)
                if (u < t.size() && t[u].is("UPDATE") && !ctx.host.keepsRowLocks()) { t.resize(i); break; }
            }
        }
    } else {
        rewriteReturning(t, ctx);
    }
    // Must see comparisons in their plain form and each table as a separate FROM item, hence
    // before the outer joins, arithmetic and comparison passes.
    recordTargets(t, ctx);

    // Collected once and walked from the back: the edits to a block lie behind its own SELECT, so
    // the positions of the earlier ones stay right.
    const auto selects = selectPositions(t);
    for (size_t k = selects.size(); k-- > 0;) {
        const Block b = parseBlock(t, selects[k]);
        markDateToChar(t, b, ctx.host);
        rewriteOuterJoins(t, b);
        // The block is parsed again because rewriteOuterJoins may have changed the length of FROM
        // and WHERE.
        rewriteRownum(t, parseBlock(t, selects[k]), ctx);
    }
    // Whatever no pass has consumed by now stands where it has no translation, so it is refused
    // here instead of reaching the engine.
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].is("ROWNUM")) unsupported(u"ROWNUM fora de uma consulta"_s);
        if (isOuterMark(t, i)) unsupported(u"(+) fora do WHERE de uma consulta"_s);
        if (t[i].is("MERGE")) unsupported(u"MERGE"_s);
    }
    rewriteListagg(t);
    // Needs the arithmetic signs still in place, since it refuses || mixed with them.
    rewriteConcat(t);
    // By now ORA_CONCAT(...) is an ordinary call that can serve as an operand. The comparison pass
    // comes next because it recognises the ORA_ADD family by name.
    t = rewriteArithmetic(t, 0, t.size());
    rewriteMixedComparisons(t, ctx.host);
    rewriteNullsOrder(t);
    return t;
}

void finishParams(Tokens& t, Translation& tr)
{
    // Numbers the parameters for SQLite's ?N form, where equal numbers share one value: :A, :B, :A
    // become ?1, ?2, ?1 with params holding A and B. It has to follow rewriteStatement, so that
    // the gates added there get numbers too.
    for (Token& k : t) {
        if (k.kind != Token::Param) continue;
        auto it = std::find(tr.params.begin(), tr.params.end(), k.key);
        // A name not found yields the current size, which is the index the push_back below gives
        // it. Text numbers start at 1, so params[0] belongs to ?1.
        size_t n = size_t(it - tr.params.begin());
        if (it == tr.params.end()) tr.params.push_back(k.key);
        k.text = u'?' + QString::number(n + 1);
    }
}

}  // namespace db::sqlite
