// A small interpreter for the anonymous PL/SQL blocks the system sends:
// statements, COMMIT/ROLLBACK, calls of catalogued procedures, assignments,
// IF, cursor FOR loops, SELECT INTO, RAISE_APPLICATION_ERROR and exception
// handlers. Anything else is refused with an error naming it.

#include "db/sqlite/Block.h"
#include "db/sqlite/Engine.h"
#include "db/sqlite/SqliteConnection.h"
#include "db/sqlite/TranslatorPasses.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace db::sqlite {

// Declared ahead because a statement holds lists of further statements; std::vector accepts an
// element type that is still incomplete at this point.
struct Stmt;
using Stmts = std::vector<Stmt>;

// One WHEN ... THEN branch. A block tries its handlers in source order and runs the first that
// matches, so WHEN OTHERS placed first would hide the ones after it.
struct Handler {
    QStringList names;   // NO_DATA_FOUND, OTHERS...
    Stmts body;
};

// A declared variable. The parser reads past its type and keeps none of it: "V NUMBER(10) := 5"
// leaves the name V and the tokens of 5.
struct Decl {
    QString name;
    Tokens init;   // empty: NULL
};

// One node of the parsed block; kind decides which of the fields below mean anything. Nodes own
// copies of their tokens and hold their bodies by value, so the tree needs nothing from the source
// token list, and running it leaves it unchanged.
struct Stmt {
    enum Kind { Sql, Null, Commit, Rollback, Assign, Call, If, For, Block, RaiseError, ReRaise, SelectInto } kind = Null;
    Tokens tokens;                      // Sql, SelectInto (without INTO), Assign (the expression)
    QString name;                       // Assign: target; For: record; Call: procedure
    bool targetIsBind = false;
    std::vector<Tokens> args;           // Call, RaiseError
    QStringList into;                   // SelectInto targets (":X" for binds)
    std::vector<std::pair<Tokens, Stmts>> branches;   // If (empty condition = ELSE)
    Stmts body;                         // For, Block
    std::vector<Decl> decls;            // Block
    std::vector<Handler> handlers;      // Block
};

// Callers see only the forward declaration in the header and hold this through a shared pointer,
// so the statement types can change without touching them.
struct Program {
    Stmt root;
};

namespace {

constexpr size_t npos = size_t(-1);

// Recursive descent over the token list, one method per construct. Between calls i_ rests on a
// significant token or past the end: whatever moves it must finish through nextSig, or the keyword
// tests would look at a space. The list is held by reference and must outlive the parser.
class Parser {
public:
    explicit Parser(const Tokens& t) : t_(t), i_(nextSig(t, 0)) {}

    Stmt program()
    {
        Stmt s = block();
        if (!atEnd()) unsupported(u"texto após o END do bloco: \"%1\""_s.arg(peek().text));
        return s;
    }

private:
    const Tokens& t_;
    size_t i_;

    bool atEnd() const { return i_ >= t_.size(); }
    // Looks at the current significant token, or the one "ahead" significant tokens further on,
    // without moving. Past the end it gives an empty Space token, so keyword and operator tests
    // simply fail there and need no bounds check.
    const Token& peek(size_t ahead = 0) const
    {
        static const Token end{Token::Space, {}, {}, -1};
        size_t k = i_;
        for (size_t n = 0; n < ahead && k < t_.size(); ++n) k = nextSig(t_, k + 1);
        return k < t_.size() ? t_[k] : end;
    }
    // The returned reference points into the token list, or to the static end token, and not to
    // the cursor, so it stays valid after later moves. statement() relies on this when it reads k
    // after taking tokens.
    const Token& take()
    {
        const Token& k = peek();
        i_ = nextSig(t_, i_ + 1);
        return k;
    }
    bool accept(const char* w)
    {
        if (!peek().is(w)) return false;
        take();
        return true;
    }
    bool acceptOp(const char* op)
    {
        if (!peek().isOp(op)) return false;
        take();
        return true;
    }
    void expect(const char* w)
    {
        if (!accept(w)) unsupported(u"bloco: esperado %1 em \"%2\""_s.arg(QLatin1String(w), peek().text));
    }
    void expectSemicolon()
    {
        if (!acceptOp(";")) unsupported(u"bloco: esperado ';' em \"%1\""_s.arg(peek().text));
    }

    // Tokens up to (not including) the ';' that ends a statement at depth 0.
    Tokens untilSemicolon()
    {
        // Parentheses are counted so that only a ';' outside them ends the statement. The slice
        // may carry trailing spaces, and the ';' itself is consumed but not returned.
        const size_t start = i_;
        int depth = 0;
        size_t k = i_;
        for (; k < t_.size(); ++k) {
            if (t_[k].isOp("(")) ++depth;
            else if (t_[k].isOp(")")) --depth;
            else if (depth == 0 && t_[k].isOp(";")) break;
        }
        if (k >= t_.size()) unsupported(u"bloco: comando sem ';' final"_s);
        i_ = k;
        Tokens r(t_.begin() + long(start), t_.begin() + long(k));
        take();   // ';'
        return r;
    }

    // Tokens up to a word at depth 0 (outside CASE ... END).
    Tokens untilWord(const char* word)
    {
        // CASE has its own THEN and END, so they are counted apart. In "IF CASE WHEN A THEN 1 ELSE
        // 0 END = 1 THEN", CASE raises caseDepth to 1, the first THEN is passed over, END brings
        // it back to 0, and the second THEN stops the scan. The stop word is left for the caller
        // to consume.
        const size_t start = i_;
        int depth = 0, caseDepth = 0;
        size_t k = i_;
        for (; k < t_.size(); ++k) {
            const Token& x = t_[k];
            if (x.isOp("(")) ++depth;
            else if (x.isOp(")")) --depth;
            else if (depth == 0 && x.is("CASE")) ++caseDepth;
            else if (depth == 0 && caseDepth > 0 && x.is("END")) --caseDepth;
            else if (depth == 0 && caseDepth == 0 && x.is(word)) break;
        }
        if (k >= t_.size()) unsupported(u"bloco: esperado %1"_s.arg(QLatin1String(word)));
        i_ = k;
        return Tokens(t_.begin() + long(start), t_.begin() + long(k));
    }

    // Reads a dotted name such as pkg.proc and returns PKG.PROC. The upper-casing also covers
    // quoted parts, to agree with the catalogue's upper-case keys.
    QString chainName()
    {
        const Token& first = take();
        if (first.kind != Token::Ident && first.kind != Token::QIdent) unsupported(u"bloco: nome esperado em \"%1\""_s.arg(first.text));
        QString name = first.key;
        while (peek().isOp(".")) {
            take();
            name += u'.' + take().key;
        }
        return name.toUpper();
    }

    // Parses [DECLARE ...] BEGIN ... [EXCEPTION ...] END, both for the whole program and for a
    // block nested as a statement, in which case statement() calls back here.
    Stmt block()
    {
        Stmt s;
        s.kind = Stmt::Block;
        if (accept("DECLARE")) {
            while (!peek().is("BEGIN")) {
                if (atEnd()) unsupported(u"bloco: DECLARE sem BEGIN"_s);
                // These declarations need more than a name and a value, so they are refused by
                // name before the generic path could read the keyword as a variable.
                if (peek().is("CURSOR") || peek().is("TYPE") || peek().is("PROCEDURE") || peek().is("FUNCTION")
                    || peek().is("PRAGMA"))
                    unsupported(u"declaração %1 em bloco"_s.arg(peek().key));
                Decl d;
                const Token& n = take();
                if (n.kind != Token::Ident) unsupported(u"bloco: declaração inválida \"%1\""_s.arg(n.text));
                d.name = n.key;
                if (peek().is("EXCEPTION")) unsupported(u"exceção declarada pelo usuário"_s);
                Tokens rest = untilSemicolon();
                // name [CONSTANT] type [NOT NULL] [:= | DEFAULT expr]
                for (size_t k = 0; k < rest.size(); ++k) {
                    // The first ':=' or DEFAULT starts the initial expression, which runs to the
                    // end of the declaration. Without one, init stays empty and the variable
                    // starts as NULL.
                    if (rest[k].isOp(":=") || rest[k].is("DEFAULT")) {
                        d.init = Tokens(rest.begin() + long(k + 1), rest.end());
                        break;
                    }
                }
                s.decls.push_back(std::move(d));
            }
        }
        expect("BEGIN");
        s.body = statements({"EXCEPTION", "END"});
        if (accept("EXCEPTION")) {
            while (accept("WHEN")) {
                Handler h;
                h.names << take().key;
                while (accept("OR")) h.names << take().key;
                expect("THEN");
                h.body = statements({"WHEN", "END"});
                s.handlers.push_back(std::move(h));
            }
        }
        expect("END");
        // A label after END is accepted and dropped, without comparing it with anything.
        if (peek().kind == Token::Ident) take();   // label
        // The last ';' may be absent only when the text ends right after END; a nested block
        // always has tokens after it and so must have its own.
        if (!atEnd()) expectSemicolon();
        return s;
    }

    // Collects statements until one of the stop words stands where a statement would begin. The
    // stop word is not consumed, so the caller can tell which one ended the list, for example
    // ELSIF from ELSE.
    Stmts statements(std::initializer_list<const char*> stops)
    {
        Stmts r;
        for (;;) {
            if (atEnd()) unsupported(u"bloco sem END"_s);
            for (const char* w : stops)
                if (peek().is(w)) return r;
            r.push_back(statement());
        }
    }

    // Picks the construct from its first word. The order matters: keywords come first, then
    // assignments, then the refused words, and whatever name is left is taken as a procedure call.
    Stmt statement()
    {
        const Token& k = peek();
        Stmt s;
        if (k.is("BEGIN") || k.is("DECLARE")) return block();
        if (k.is("NULL")) { take(); expectSemicolon(); s.kind = Stmt::Null; return s; }
        if (k.is("COMMIT") || k.is("ROLLBACK")) {
            s.kind = k.is("COMMIT") ? Stmt::Commit : Stmt::Rollback;
            take();
            accept("WORK");
            if (peek().is("TO")) unsupported(u"ROLLBACK TO SAVEPOINT"_s);
            expectSemicolon();
            return s;
        }
        if (k.is("IF")) {
            take();
            s.kind = Stmt::If;
            for (;;) {
                // Each round reads one condition with its body. ELSIF goes round again; ELSE adds
                // a branch with an empty condition, which the runner takes without testing, and
                // ends the chain.
                Tokens cond = untilWord("THEN");
                expect("THEN");
                s.branches.push_back({cond, statements({"ELSIF", "ELSE", "END"})});
                if (accept("ELSIF")) continue;
                if (accept("ELSE")) s.branches.push_back({{}, statements({"END"})});
                break;
            }
            expect("END");
            expect("IF");
            expectSemicolon();
            return s;
        }
        if (k.is("FOR")) {
            take();
            s.kind = Stmt::For;
            s.name = take().key;
            expect("IN");
            // Only the form FOR R IN (SELECT ...) LOOP is handled. A numeric range such as 1..10
            // has no parenthesis here and is refused.
            if (!peek().isOp("(")) unsupported(u"FOR ... IN sem uma consulta entre parênteses"_s);
            const size_t open = i_;
            const size_t close = matchParen(t_, open);
            s.tokens = Tokens(t_.begin() + long(open + 1), t_.begin() + long(close));
            i_ = nextSig(t_, close + 1);
            expect("LOOP");
            s.body = statements({"END"});
            expect("END");
            expect("LOOP");
            expectSemicolon();
            return s;
        }
        if (k.is("RAISE_APPLICATION_ERROR")) {
            take();
            s.kind = Stmt::RaiseError;
            s.args = callArgs();
            if (s.args.size() < 2) unsupported(u"RAISE_APPLICATION_ERROR sem código e mensagem"_s);
            expectSemicolon();
            return s;
        }
        // Only the bare RAISE is accepted, which throws again the error being handled; a name
        // after it is refused.
        if (k.is("RAISE")) {
            take();
            if (!peek().isOp(";")) unsupported(u"RAISE de exceção nomeada"_s);
            expectSemicolon();
            s.kind = Stmt::ReRaise;
            return s;
        }
        if (k.is("SELECT")) {
            s.kind = Stmt::SelectInto;
            Tokens all = untilSemicolon();
            // SELECT list INTO a, b FROM ...
            int depth = 0;
            // FROM is searched for only after INTO and outside parentheses, so the FROM in
            // EXTRACT(YEAR FROM D) within the select list is not mistaken for the clause.
            size_t into = npos, from = npos;
            for (size_t n = 0; n < all.size(); ++n) {
                if (all[n].isOp("(")) ++depth;
                else if (all[n].isOp(")")) --depth;
                else if (depth == 0 && into == npos && all[n].is("INTO")) into = n;
                else if (depth == 0 && into != npos && all[n].is("FROM")) { from = n; break; }
            }
            if (into == npos || from == npos) unsupported(u"SELECT sem INTO dentro de bloco"_s);
            for (auto [a, b] : splitTopLevel(all, into + 1, from)) {
                const size_t x = nextSig(all, a);
                // An empty piece between commas, as in "INTO A, , B", has no significant token
                // before its end and is refused.
                if (x >= b) unsupported(u"SELECT INTO sem destino"_s);
                // The ':' prefix is what later tells a caller's bind from a block variable, as
                // both kinds share one list of names.
                s.into << (all[x].kind == Token::Param ? u':' + all[x].key : all[x].key);
            }
            // Cuts out the INTO part: "SELECT A, B INTO X, :Y FROM T" becomes a plain query
            // "SELECT A, B FROM T" with targets X and :Y. The extra space keeps the two halves
            // from running together.
            s.tokens = Tokens(all.begin(), all.begin() + long(into));
            s.tokens.push_back(Token::space());
            s.tokens.insert(s.tokens.end(), all.begin() + long(from), all.end());
            return s;
        }
        if (k.is("INSERT") || k.is("UPDATE") || k.is("DELETE")) {
            s.kind = Stmt::Sql;
            s.tokens = untilSemicolon();
            return s;
        }
        // Two tokens are needed to know an assignment, since a name alone could also begin a call.
        // The name and kind are read from k before both tokens are taken.
        if ((k.kind == Token::Param || k.kind == Token::Ident) && peek(1).isOp(":=")) {
            s.kind = Stmt::Assign;
            s.targetIsBind = k.kind == Token::Param;
            s.name = k.key;
            take();
            take();
            s.tokens = untilSemicolon();
            return s;
        }
        // Without this list "EXIT;" would parse as a call of a procedure named EXIT and fail later
        // as an undeclared identifier. Quoted names are not compared with it.
        static const QSet<QString> refused = {"LOOP", "WHILE", "EXIT", "RETURN", "GOTO", "CASE", "EXECUTE", "OPEN",
                                              "FETCH", "CLOSE", "MERGE", "SAVEPOINT", "LOCK", "SET"};
        if (k.kind == Token::Ident && refused.contains(k.key)) unsupported(u"%1 em bloco"_s.arg(k.key));
        if (k.kind == Token::Ident || k.kind == Token::QIdent) {
            s.kind = Stmt::Call;
            s.name = chainName();
            if (peek().isOp("(")) s.args = callArgs();
            expectSemicolon();
            return s;
        }
        unsupported(u"comando de bloco iniciado por \"%1\""_s.arg(k.text));
    }

    // Splits the argument list at its top-level commas, so F(A, B) inside an argument stays whole.
    // No parentheses and empty ones both give an empty list. Arguments are matched by position,
    // hence the refusal of '=>'.
    std::vector<Tokens> callArgs()
    {
        std::vector<Tokens> args;
        if (!peek().isOp("(")) return args;
        const size_t open = i_;
        const size_t close = matchParen(t_, open);
        if (nextSig(t_, open + 1) != close)
            for (auto [a, b] : splitTopLevel(t_, open + 1, close)) {
                for (size_t n = a; n < b; ++n)
                    if (t_[n].isOp("=>")) unsupported(u"argumento nomeado (=>)"_s);
                args.emplace_back(t_.begin() + long(a), t_.begin() + long(b));
            }
        i_ = nextSig(t_, close + 1);
        return args;
    }
};

// Maps a predefined exception name to the positive error number that EDBEngineError carries; -1
// marks a name that is not in the table. OTHERS is not in it and must be tested before calling
// this.
int oracleCode(const QString& handlerName)
{
    static const QHash<QString, int> codes = {
        {"NO_DATA_FOUND", 1403}, {"TOO_MANY_ROWS", 1422}, {"DUP_VAL_ON_INDEX", 1},
        {"ZERO_DIVIDE", 1476},   {"INVALID_NUMBER", 1722}, {"VALUE_ERROR", 6502},
    };
    return codes.value(handlerName, -1);
}

// Walks the statement tree. Block variables and loop records exist only here, so each statement
// sent to the host first has them turned into parameters by substitute(), and outputs come back
// through writeBack() or assign().
class Runner {
public:
    Runner(BlockHost& e, BindList& binds) : e_(e), binds_(binds) {}

    void run(const Stmt& s)
    {
        switch (s.kind) {
        case Stmt::Null:
            return;
        case Stmt::Commit:
            e_.commit();
            return;
        case Stmt::Rollback:
            e_.rollback();
            return;
        case Stmt::Sql: {
            BindList b;
            const QString sql = substitute(s.tokens, b);
            e_.execute(sql, b);
            // The host may have changed values in b, which is a local copy; without this step they
            // would be lost to the block and to the caller.
            writeBack(b);
            return;
        }
        case Stmt::Assign:
            assign(s.name, s.targetIsBind, evaluate(s.tokens));
            return;
        case Stmt::SelectInto: {
            BindList b;
            const QString sql = substitute(s.tokens, b);
            auto cursor = e_.openCursor(sql, b);
            std::vector<rtl::Variant> row, extra;
            // No row raises 1403 and a second row raises 1422, the codes behind NO_DATA_FOUND and
            // TOO_MANY_ROWS. All checks come before the first assignment, so a failing SELECT INTO
            // leaves its targets as they were.
            if (!cursor->next(row)) throw EDBEngineError(u"ORA-01403: dados não encontrados"_s, 1403);
            if (cursor->next(extra))
                throw EDBEngineError(u"ORA-01422: a extração exata retorna mais do que o número solicitado de linhas"_s, 1422);
            if (row.size() != size_t(s.into.size())) unsupported(u"SELECT INTO com número de destinos diferente das colunas"_s);
            for (int k = 0; k < s.into.size(); ++k) {
                const QString& target = s.into[k];
                if (target.startsWith(u':')) assign(target.mid(1), true, row[size_t(k)]);
                else assign(target, false, row[size_t(k)]);
            }
            return;
        }
        case Stmt::If:
            for (const auto& [cond, body] : s.branches) {
                // The first branch that holds runs and ends the IF; an empty condition is the ELSE
                // and needs no test.
                if (!cond.empty() && !condition(cond)) continue;
                for (const Stmt& x : body) run(x);
                return;
            }
            return;
        case Stmt::For: {
            BindList b;
            const QString sql = substitute(s.tokens, b);
            // Read the whole result first: Oracle's cursor sees the rows as they
            // were when it opened, whatever the loop body changes.
            auto cursor = e_.openCursor(sql, b);
            std::vector<std::vector<rtl::Variant>> rows;
            std::vector<rtl::Variant> row;
            while (cursor->next(row)) rows.push_back(row);
            // Column names are read while the cursor still exists. It is then released, so the
            // body runs its own statements without this cursor open.
            QStringList names;
            for (const Column& c : cursor->columns()) names << c.name.toUpper();
            cursor.reset();
            // A nested loop may reuse the record name of an outer one. The outer row is kept aside
            // and put back afterwards, so the rest of the outer body sees its own record again.
            const auto saved = records_.value(s.name);
            const bool had = records_.contains(s.name);
            for (const auto& r : rows) {
                QHash<QString, rtl::Variant> rec;
                for (int k = 0; k < names.size(); ++k) rec.insert(names[k], r[size_t(k)]);
                records_.insert(s.name, rec);
                for (const Stmt& x : s.body) run(x);
            }
            if (had) records_.insert(s.name, saved);
            else records_.remove(s.name);
            return;
        }
        case Stmt::Block:
            runBlock(s);
            return;
        case Stmt::RaiseError: {
            const rtl::Variant code = evaluate(s.args[0]);
            const rtl::Variant message = evaluate(s.args[1]);
            // The code arrives negative and is handled as positive: -20001 gives n = 20001, inside
            // 20000 to 20999, and the error text begins with ORA-20001. A code of -100 gives 100
            // and raises ORA-21000 instead.
            const int n = int(-code.toDouble());
            if (n < 20000 || n > 20999)
                throw EDBEngineError(u"ORA-21000: o argumento de erro %1 está fora da faixa para RAISE_APPLICATION_ERROR"_s.arg(-n), 21000);
            throw EDBEngineError(u"ORA-%1: %2"_s.arg(n).arg(message.toString()), n);
        }
        case Stmt::ReRaise:
            if (!current_) unsupported(u"RAISE fora de um tratador de exceção"_s);
            // Throws the stored exception object itself, so its type, code and message reach the
            // outer handlers unchanged.
            std::rethrow_exception(current_);
        case Stmt::Call:
            call(s);
            return;
        }
    }

private:
    BlockHost& e_;
    BindList& binds_;
    // One table of variables per active block, the innermost last.
    std::vector<QHash<QString, rtl::Variant>> scopes_;
    // Current row of each running FOR loop, by record name and then by upper-case column name.
    QHash<QString, QHash<QString, rtl::Variant>> records_;
    // Error being handled; null outside a handler. It also decides whether SQLERRM and SQLCODE
    // have a meaning in substitute().
    std::exception_ptr current_;
    QString sqlerrm_;
    int sqlcode_ = 0;

    // Searches from the innermost block outwards, so an inner declaration hides an outer one of
    // the same name. Use the pointer at once: adding a variable or leaving the block can
    // invalidate it.
    rtl::Variant* local(const QString& name)
    {
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
            auto f = it->find(name);
            if (f != it->end()) return &*f;
        }
        return nullptr;
    }

    // Finds a caller's bind regardless of letter case. The pointer goes into binds_, which
    // assign() may grow, so it must not be kept across an assignment.
    BindValue* bind(const QString& name)
    {
        for (BindValue& b : binds_)
            if (b.name.compare(name, Qt::CaseInsensitive) == 0) return &b;
        return nullptr;
    }

    void assign(const QString& name, bool isBind, const rtl::Variant& v)
    {
        if (isBind) {
            // A bind the caller did not supply is added as an output, which lets the caller read a
            // value the block produced. An unknown block variable is an error instead.
            if (BindValue* b = bind(name)) b->value = v;
            else binds_.push_back(BindValue{name, v, FieldType::Unknown, ParamDirection::Output});
            return;
        }
        rtl::Variant* l = local(name);
        if (!l) throw EDBEngineError(u"ORA-06550: PLS-00201: o identificador '%1' deve ser declarado"_s.arg(name), 6550);
        *l = v;
    }

    // The statement with block variables and loop records turned into parameters.
    QString substitute(const Tokens& in, BindList& out)
    {
        Tokens t;
        t.reserve(in.size());
        auto addBind = [&](const QString& name, const rtl::Variant& v, ParamDirection dir = ParamDirection::Input) {
            // A name used twice in a statement is sent once: V + V refers to the same parameter in
            // both places.
            for (const BindValue& b : out)
                if (b.name == name) return;
            out.push_back(BindValue{name, v, FieldType::Unknown, dir});
        };
        for (size_t i = 0; i < in.size(); ++i) {
            const Token& k = in[i];
            // A name after a dot belongs to what stands before it, as in T.V, and must not be
            // replaced even when a variable V exists.
            const bool afterDot = i > 0 && in[i - 1].isOp(".");
            if (k.kind == Token::Param) {
                if (const BindValue* b = bind(k.key)) addBind(k.key, b->value);
                t.push_back(k);
                continue;
            }
            if (k.kind == Token::Ident && !afterDot) {
                // A loop record field becomes a parameter: R.ID turns into __R_R_ID holding the
                // current row's value, and i skips the dot and the column. Names before a dot that
                // are not records, such as table aliases, stay as they are.
                if (i + 2 < in.size() && in[i + 1].isOp(".") && in[i + 2].kind == Token::Ident && records_.contains(k.key)) {
                    const auto& rec = records_[k.key];
                    const QString col = in[i + 2].key;
                    if (!rec.contains(col))
                        throw EDBEngineError(u"ORA-06550: PLS-00302: o componente '%1' deve ser declarado (%2)"_s.arg(col, k.key), 6550);
                    const QString name = u"__R_%1_%2"_s.arg(k.key, col);
                    addBind(name, rec[col]);
                    t.push_back(Token::param(name));
                    i += 2;
                    continue;
                }
                // A name followed by '.' or '(' is a qualifier or a function, not a variable.
                const bool followedByDotOrCall = i + 1 < in.size() && (in[i + 1].isOp(".") || in[i + 1].isOp("("));
                if (!followedByDotOrCall) {
                    if (rtl::Variant* l = local(k.key)) {
                        const QString name = u"__V_%1"_s.arg(k.key);
                        // Passed as input and output because RETURNING ... INTO may write to it;
                        // the __V_ prefix is how writeBack() finds the variable again.
                        addBind(name, *l, ParamDirection::InputOutput);
                        t.push_back(Token::param(name));
                        continue;
                    }
                    // Looked up after the block variables, so a declared variable with one of
                    // these names takes precedence.
                    if (current_ && (k.key == QLatin1String("SQLERRM") || k.key == QLatin1String("SQLCODE"))) {
                        const QString name = u"__E_%1"_s.arg(k.key);
                        addBind(name, k.key == QLatin1String("SQLERRM") ? rtl::Variant(sqlerrm_) : rtl::Variant(sqlcode_));
                        t.push_back(Token::param(name));
                        continue;
                    }
                }
            }
            t.push_back(k);
        }
        return joinTokens(t).trimmed();
    }

    // Output values (RETURNING ... INTO) back to the caller's binds and the block's variables.
    void writeBack(const BindList& b)
    {
        for (const BindValue& v : b) {
            // Names with __V_ go back to the block variable after the four-character prefix. Other
            // names starting with "__" are record fields and error values, which are read-only,
            // and the rest are the caller's binds.
            if (v.name.startsWith(QLatin1String("__V_"))) {
                if (rtl::Variant* l = local(v.name.mid(4))) *l = v.value;
            } else if (!v.name.startsWith(QLatin1String("__"))) {
                assign(v.name, true, v.value);
            }
        }
    }

    // Anything beyond a single name is computed by the database, which keeps its arithmetic and
    // functions in its own dialect: V + 1 runs as SELECT V + 1 FROM DUAL with V as a parameter.
    rtl::Variant evaluate(const Tokens& expr)
    {
        // a lone bind or variable needs no statement
        std::vector<size_t> sig;
        for (size_t i = 0; i < expr.size(); ++i)
            if (expr[i].isSig()) sig.push_back(i);
        if (sig.size() == 1) {
            const Token& k = expr[sig[0]];
            if (k.kind == Token::Param) {
                if (const BindValue* b = bind(k.key)) return b->value;
            } else if (k.kind == Token::Ident) {
                if (rtl::Variant* l = local(k.key)) return *l;
                if (k.is("NULL")) return rtl::Variant::null();
            }
        }
        Tokens q{Token::ident("SELECT"), Token::space()};
        q.insert(q.end(), expr.begin(), expr.end());
        q.push_back(Token::space());
        q.push_back(Token::raw(u"FROM DUAL"_s));
        return single(q);
    }

    // A condition has no value that could be selected directly, so CASE turns it into 1 or 0. One
    // that comes out as NULL falls to ELSE and counts as false, as IF requires.
    bool condition(const Tokens& cond)
    {
        Tokens q{Token::raw(u"SELECT CASE WHEN"_s), Token::space()};
        q.insert(q.end(), cond.begin(), cond.end());
        q.push_back(Token::space());
        q.push_back(Token::raw(u"THEN 1 ELSE 0 END FROM DUAL"_s));
        const rtl::Variant v = single(q);
        return !v.isNullOrEmpty() && v.toInt64() == 1;
    }

    rtl::Variant single(const Tokens& q)
    {
        BindList b;
        const QString sql = substitute(q, b);
        auto cursor = e_.openCursor(sql, b);
        std::vector<rtl::Variant> row;
        if (!cursor->next(row) || row.empty()) return rtl::Variant::null();
        return row[0];
    }

    void call(const Stmt& s)
    {
        const Procedure* proc = catalog().procedure(s.name);
        // A name registered with an empty procedure counts as undeclared. A function called as a
        // statement gets its own error, PLS-00221.
        if (!proc || !*proc) {
            if (catalog().function(s.name))
                throw EDBEngineError(u"ORA-06550: PLS-00221: '%1' não é um procedimento ou está indefinido"_s.arg(s.name), 6550);
            throw EDBEngineError(u"ORA-06550: PLS-00201: o identificador '%1' deve ser declarado"_s.arg(s.name), 6550);
        }
        const auto dirs = catalog().procedureDirections(s.name);
        std::vector<rtl::Variant> args;
        args.reserve(s.args.size());
        for (size_t k = 0; k < s.args.size(); ++k) {
            // A pure output argument is not evaluated and starts as NULL. Arguments beyond the
            // declared directions are treated as inputs.
            const bool out = k < dirs.size() && dirs[k] == ParamDirection::Output;
            args.push_back(out ? rtl::Variant::null() : evaluate(s.args[k]));
        }
        db::Connection* connection = e_.storedCodeConnection();
        if (!connection) throw EDatabaseError(u"A conexão foi fechada"_s);
        CallContext ctx{*connection, e_.blockSession()};
        (*proc)(ctx, args);
        // The procedure leaves its results in args. Each output or input-output position is copied
        // to the bind or variable written in the call, so that argument must be a single name: X
        // works, X + 1 raises PLS-00363.
        for (size_t k = 0; k < s.args.size() && k < dirs.size(); ++k) {
            if (dirs[k] != ParamDirection::Output && dirs[k] != ParamDirection::InputOutput) continue;
            std::vector<size_t> sig;
            for (size_t i = 0; i < s.args[k].size(); ++i)
                if (s.args[k][i].isSig()) sig.push_back(i);
            const Token* target = sig.size() == 1 ? &s.args[k][sig[0]] : nullptr;
            if (!target || (target->kind != Token::Param && target->kind != Token::Ident))
                throw EDBEngineError(u"ORA-06550: PLS-00363: a expressão não pode ser usada como destino de atribuição (%1)"_s.arg(s.name), 6550);
            assign(target->key, target->kind == Token::Param, k < args.size() ? args[k] : rtl::Variant::null());
        }
    }

    void runBlock(const Stmt& s)
    {
        scopes_.emplace_back();
        // The destructor removes the scope on every way out, including exceptions, so an outer
        // block never sees the variables of an inner one.
        struct Pop { std::vector<QHash<QString, rtl::Variant>>& s; ~Pop() { s.pop_back(); } } pop{scopes_};
        for (const Decl& d : s.decls) {
            // Declarations run in order, so a later initial value can use an earlier variable.
            // They stand outside the try: an error here goes to the enclosing block and not to
            // this block's own handlers.
            scopes_.back().insert(d.name, rtl::Variant::null());
            if (!d.init.empty()) scopes_.back()[d.name] = evaluate(d.init);
        }
        try {
            // No savepoint is taken per block, so when a handler catches an error, the changes of
            // the statements that ran before it in this body remain.
            for (const Stmt& x : s.body) run(x);
        } catch (const rtl::EAbort&) {
            throw;
        } catch (...) {
            if (s.handlers.empty()) throw;
            const std::exception_ptr error = std::current_exception();
            int code = 0;
            QString message;
            try {
                // Throws the same error again only to sort it by type. Only an EDBEngineError
                // brings a code; other errors keep 0, which no named exception has, so only OTHERS
                // can catch them.
                throw;
            } catch (const EDBEngineError& ex) {
                code = ex.code();
                message = ex.message();
            } catch (const rtl::Exception& ex) {
                message = ex.message();
            } catch (const std::exception& ex) {
                message = QString::fromUtf8(ex.what());
            }
            for (const Handler& h : s.handlers) {
                bool match = false;
                for (const QString& n : h.names) {
                    // Unknown names are refused only when an error actually reaches this handler,
                    // not while parsing.
                    if (n == QLatin1String("OTHERS")) match = true;
                    else if (oracleCode(n) < 0) unsupported(u"exceção %1 em WHEN"_s.arg(n));
                    else if (oracleCode(n) == code) match = true;
                }
                if (!match) continue;
                const auto savedError = current_;
                const QString savedMessage = sqlerrm_;
                const int savedCode = sqlcode_;
                current_ = error;
                sqlerrm_ = message;
                // Oracle reports NO_DATA_FOUND as SQLCODE 100 and other errors as negative
                // numbers: 1403 gives 100, 1422 gives -1422.
                sqlcode_ = code == 1403 ? 100 : -code;
                // Puts the previous error back even when the handler itself throws. A block nested
                // in a handler can thus deal with its own error, after which the outer handler's
                // SQLERRM and bare RAISE refer to the outer error again.
                struct Restore { Runner& r; std::exception_ptr e; QString m; int c; ~Restore() { r.current_ = e; r.sqlerrm_ = m; r.sqlcode_ = c; } }
                    restore{*this, savedError, savedMessage, savedCode};
                for (const Stmt& x : h.body) run(x);
                return;
            }
            // No handler matched; the inner try has ended, so this rethrows the original error to
            // the enclosing block.
            throw;
        }
    }
};

}  // namespace

// The parser only borrows the tokens, while the program copies what it needs, so the caller may
// drop them once this returns.
std::shared_ptr<Program> parseProgram(const Tokens& tokens)
{
    auto p = std::make_shared<Program>();
    Parser parser(tokens);
    p->root = parser.program();
    return p;
}

// Runs a parsed block against the caller's parameters, which are updated in place. The tree is
// const and all running state lives in the Runner, so one program can be run many times.
void runProgram(BlockHost& e, const Program& p, BindList& params)
{
    // The block is one statement for the caller: an error that escapes it
    // undoes what it changed since its last COMMIT.
    const int epoch = e.epoch();
    e.exec("SAVEPOINT ora_block");
    Runner r(e, params);
    try {
        r.run(p.root);
    } catch (...) {
        // A different epoch means the block committed or rolled back, which ended the savepoint,
        // and naming it again would fail.
        if (epoch == e.epoch()) {
            try {
                // Rolling back to a savepoint leaves it in place, so it is released as well. A
                // failure here is swallowed so that the caller gets the block's own error.
                e.exec("ROLLBACK TO ora_block");
                e.exec("RELEASE ora_block");
            } catch (...) {
            }
        }
        throw;
    }
    if (epoch == e.epoch()) e.exec("RELEASE ora_block");
}

}  // namespace db::sqlite
