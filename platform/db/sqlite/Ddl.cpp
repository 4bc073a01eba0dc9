// Oracle DDL -> SQLite DDL. Declared types are kept as written so result
// columns keep their kinds (NUMBER(10,2), VARCHAR2(30), DATE...).

#include "db/Connection.h"
#include "db/sqlite/TranslatorPasses.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace db::sqlite {

namespace {

// Stands for "no such token" wherever a position is tested, and for "no parenthesis found yet" in
// ALTER TABLE.
constexpr size_t npos = size_t(-1);

// A reading position over the tokens of one statement. It holds only a reference, so the tokens
// must outlive it. As long as i starts from nextSig, it stands on a significant token or past the
// last one, because take() also moves with nextSig.
struct Cursor {
    const Tokens& t;
    size_t i;
    const Token& peek() const
    {
        // Past the last token a blank one is returned, so callers can test the next word without
        // checking the bounds first.
        static const Token end{Token::Space, {}, {}, -1};
        return i < t.size() ? t[i] : end;
    }
    bool at(const char* w) const { return peek().is(w); }
    bool atEnd() const { return i >= t.size(); }
    // Returns a reference into the token list (or to the static end token), so it stays valid
    // after the cursor has moved on.
    const Token& take()
    {
        const Token& k = peek();
        i = nextSig(t, i + 1);
        return k;
    }
    // Moves only when the word matches. That is what lets the callers try one keyword after
    // another in a chain of ifs.
    bool accept(const char* w)
    {
        if (!at(w)) return false;
        take();
        return true;
    }
    // For words that the grammar demands at this point: a mismatch gives up the translation and
    // names the token found instead.
    void expect(const char* w)
    {
        if (!accept(w)) unsupported(u"DDL: esperado %1 em \"%2\""_s.arg(QLatin1String(w), peek().text));
    }
};

// A possibly schema-qualified object name: "S.T" for schema names, else as written.
QString objectName(Cursor& c)
{
    const Token& first = c.take();
    if (first.kind != Token::Ident && first.kind != Token::QIdent) unsupported(u"DDL: nome esperado em \"%1\""_s.arg(first.text));
    QString name = first.key;   // upper-cased for words, as written inside quotes
    if (c.peek().isOp(".")) {
        c.take();
        const Token& second = c.take();
        // The schema an object is made in is one of the database's, whether
        // or not its owner registered it.
        db::registerSchemas({name});
        // Schema and object become one SQLite name with the dot inside it: zorpa.clientes gives
        // ZORPA.CLIENTES, which quoted() later wraps as a single identifier. Left unquoted, SQLite
        // would take the first part for an attached database.
        name += u'.' + second.key;
        return name.toUpper();
    }
    return name;
}

// Doubles the quotes inside the name, so A"B becomes "A""B" and cannot end the identifier early.
QString quoted(const QString& name)
{
    QString n = name;
    n.replace(u'"', u"\"\""_s);
    return u'"' + n + u'"';
}

// A DDL translation whose SQL text says it all. Callers that need more, such as DROP TABLE, fill
// in the other members afterwards.
Translation plain(const QString& sql)
{
    Translation tr;
    tr.kind = StatementKind::Ddl;
    tr.sql = sql;
    return tr;
}

// Tokens of [from, to) with names rewritten (SYSDATE, USER, '', schema names), as text.
QString exprText(const Tokens& t, size_t from, size_t to, TranslatorHost& host)
{
    // rewriteNames needs a Translation to work with. This one is dropped on return, so only the
    // rewritten text gets out of here.
    Translation scratch;
    QueryContext ctx{host, scratch, true};
    Tokens part(t.begin() + long(from), t.begin() + long(to));
    part = rewriteNames(part, ctx, NameMode::Ddl);
    return joinTokens(part).trimmed();
}

// Builds the declared type from the words between the column name and its first constraint. The
// words are joined by single spaces and the argument list goes last, wherever it stood:
// TIMESTAMP(6) WITH TIME ZONE becomes TIMESTAMP WITH TIME ZONE(6).
QString columnType(const Tokens& t, size_t from, size_t to)
{
    QStringList words;
    QString args;
    for (size_t i = from; i < to; ++i) {
        if (!t[i].isSig()) continue;
        if (t[i].isOp("(")) {
            const size_t close = matchParen(t, i);
            QStringList nums;
            for (size_t k = i + 1; k < close; ++k)
                if (t[k].kind == Token::Number || t[k].isOp(",") || t[k].isOp("-")) nums << t[k].text;   // VARCHAR2(30 CHAR) -> (30)
            args = u'(' + nums.join(QString()) + u')';
            // Resumes after the closing parenthesis, so the words inside it do not become part of
            // the type name.
            i = close;
            continue;
        }
        words << t[i].key;
    }
    QString type = words.join(u' ');
    // LONG holds text: give it a text affinity (a numeric one would turn "0123" into 123).
    if (type == QLatin1String("LONG")) type = u"CLOB"_s;
    return type + args;
}

// Rebuilds the list between the parentheses at open and close, element by element. Table
// constraints only have their names rewritten. Columns are put together again from name, type,
// default and constraints. The result includes its own parentheses, which ALTER TABLE strips off
// again.
QString tableBody(const Tokens& t, size_t open, size_t close, TranslatorHost& host)
{
    // The words that can follow a column's type. The first one found ends the type, and all but
    // NULL also end a DEFAULT expression.
    static const QSet<QString> constraintStart = {"DEFAULT", "NOT", "NULL", "CONSTRAINT", "PRIMARY", "UNIQUE",
                                                  "CHECK", "REFERENCES", "ENABLE", "DISABLE", "COLLATE"};
    QStringList elements;
    for (auto [s, e] : splitTopLevel(t, open + 1, close)) {
        const size_t first = nextSig(t, s);
        if (first >= e) unsupported(u"DDL: elemento vazio em CREATE TABLE"_s);
        const Token& head = t[first];
        if (head.is("CONSTRAINT") || head.is("PRIMARY") || head.is("UNIQUE") || head.is("CHECK") || head.is("FOREIGN")) {
            // Index storage clauses are refused, because exprText would pass them on unchanged and
            // SQLite has no syntax for them.
            for (size_t i = first; i < e; ++i)
                if (t[i].is("USING") || t[i].is("TABLESPACE")) unsupported(u"DDL: %1 em restrição"_s.arg(t[i].key));
            elements << exprText(t, first, e, host);
            continue;
        }
        // column: name type [DEFAULT expr] [constraints]
        const QString name = head.kind == Token::QIdent ? quoted(head.key) : head.text;
        size_t typeEnd = nextSig(t, first + 1);
        const size_t typeStart = typeEnd;
        // Steps over whole parenthesised groups, so only words at the column's own level can end
        // the type. In VALOR NUMBER(10,2) DEFAULT 0 it stops at DEFAULT.
        while (typeEnd < e && !(t[typeEnd].kind == Token::Ident && constraintStart.contains(t[typeEnd].key))) {
            if (t[typeEnd].isOp("(")) typeEnd = matchParen(t, typeEnd);
            typeEnd = nextSig(t, typeEnd + 1);
        }
        QString def = name + u' ' + columnType(t, typeStart, typeEnd);
        size_t i = typeEnd;
        // Each turn consumes one DEFAULT with its expression, one ENABLE or DISABLE, or a run of
        // other constraints up to the next of those words.
        while (i < e) {
            const Token& k = t[i];
            if (k.is("DEFAULT")) {
                size_t j = nextSig(t, i + 1);
                const size_t exprStart = j;
                // NULL does not stop this loop, since it may be the default value itself. The test
                // after the loop decides which of the two it is.
                while (j < e && !(t[j].kind == Token::Ident && constraintStart.contains(t[j].key) && !t[j].is("NULL"))) {
                    if (t[j].isOp("(")) j = matchParen(t, j);
                    j = nextSig(t, j + 1);
                }
                // "DEFAULT x NULL" / "DEFAULT NULL": a trailing NULL is the nullability, not the value
                size_t exprEnd = j;
                const size_t lastSig = prevSig(t, j);
                // In DEFAULT 0 NULL the last word stands after the start of the expression, so the
                // value is 0 and NULL is left for the next turn. In DEFAULT NULL it is the start
                // of the expression, so it stays as the value.
                if (lastSig != npos && lastSig > exprStart && t[lastSig].is("NULL") && !t[prevSig(t, lastSig)].is("NOT")) exprEnd = lastSig;
                // The parentheses are needed because SQLite accepts a function call or other
                // expression as a default only inside them, and SYSDATE is rewritten to such an
                // expression.
                def += u" DEFAULT (%1)"_s.arg(exprText(t, exprStart, exprEnd, host));
                i = exprEnd;
            } else if (k.is("ENABLE") || k.is("DISABLE")) {
                // Only the word itself is skipped, as SQLite does not know it. The constraint
                // written before it is already in the definition.
                i = nextSig(t, i + 1);
            } else {
                size_t j = nextSig(t, i + 1);
                while (j < e && !t[j].is("DEFAULT") && !t[j].is("ENABLE") && !t[j].is("DISABLE")) {
                    if (t[j].isOp("(")) j = matchParen(t, j);
                    j = nextSig(t, j + 1);
                }
                def += u' ' + exprText(t, i, j, host);
                i = j;
            }
            i = nextSig(t, i);
        }
        elements << def;
    }
    return u'(' + elements.join(u", "_s) + u')';
}

// A permanent table comes back as finished SQL. A temporary one comes back with empty sql and its
// statement in objectDdl, marked CreateTemporary. CREATE TABLE ... AS takes its own short path, as
// its columns come from the query.
Translation createTable(Cursor& c, bool temporary, TranslatorHost& host)
{
    // IF NOT EXISTS (the host's own scripts only): a table another script made stays as it is
    bool seNaoExiste = false;
    if (c.accept("IF")) {
        c.expect("NOT");
        c.expect("EXISTS");
        seNaoExiste = true;
    }
    const QString name = objectName(c);
    if (c.accept("AS")) {
        if (temporary) unsupported(u"CREATE GLOBAL TEMPORARY TABLE ... AS SELECT"_s);
        const Tokens rest(c.t.begin() + long(c.i), c.t.end());
        Translation q = translate(rest, host);
        // Only the query's text is carried into the new statement, so a query that needs bound
        // values cannot be taken over.
        if (q.kind != StatementKind::Query || !q.params.empty()) unsupported(u"CREATE TABLE ... AS com parâmetros"_s);
        return plain(u"CREATE TABLE %1 AS %2"_s.arg(quoted(name), q.sql));
    }
    if (!c.peek().isOp("(")) unsupported(u"CREATE TABLE sem lista de colunas"_s);
    const size_t open = c.i;
    const size_t close = matchParen(c.t, open);
    const QString body = tableBody(c.t, open, close, host);
    // tableBody works on positions and leaves the cursor alone, so it is moved past the closing
    // parenthesis here.
    c.i = nextSig(c.t, close + 1);
    if (temporary) {
        // Rows live per session; Oracle's default (ON COMMIT DELETE ROWS) would
        // need a hook on every commit of the session and is not carried.
        if (!(c.accept("ON") && c.accept("COMMIT") && c.accept("PRESERVE") && c.accept("ROWS")))
            unsupported(u"tabela temporária sem ON COMMIT PRESERVE ROWS"_s);
    }
    // A clause left over, such as TABLESPACE, is refused rather than silently dropped.
    if (!c.atEnd()) unsupported(u"DDL: cláusula \"%1\" em CREATE TABLE"_s.arg(c.peek().text));
    Translation tr;
    tr.kind = StatementKind::Ddl;
    tr.objectName = name;
    if (temporary) {
        tr.ddl = Translation::Ddl::CreateTemporary;
        // A SQLite temporary table belongs to one connection, so each session has to make its own.
        // IF NOT EXISTS lets the same statement be run again.
        tr.objectDdl = u"CREATE TEMP TABLE IF NOT EXISTS %1 %2"_s.arg(quoted(name), body);
    } else {
        tr.sql = u"CREATE TABLE %1%2 %3"_s.arg(seNaoExiste ? u"IF NOT EXISTS "_s : QString(), quoted(name), body);
    }
    return tr;
}

// The SELECT goes through the same two passes as a query, names first and then structure, and the
// result is stored as the view's text.
Translation createView(Cursor& c, bool replace, TranslatorHost& host)
{
    const QString name = objectName(c);
    QString cols;
    if (c.peek().isOp("(")) {
        const size_t close = matchParen(c.t, c.i);
        cols = u' ' + joinTokens(c.t, c.i, close + 1);
        c.i = nextSig(c.t, close + 1);
    }
    c.expect("AS");
    // A copy, because a trailing WITH clause is cut off it below.
    Tokens select(c.t.begin() + long(c.i), c.t.end());
    // WITH READ ONLY / WITH CHECK OPTION say nothing about the rows
    for (size_t i = 0; i < select.size(); ++i)
        if (select[i].is("WITH")) {
            // The word after WITH tells the cases apart: READ or CHECK ends the query here, while
            // the name of a common table expression leaves it whole.
            const size_t n = nextSig(select, i + 1);
            if (n < select.size() && (select[n].is("READ") || select[n].is("CHECK"))) { select.resize(i); break; }
        }
    Translation scratch;
    scratch.kind = StatementKind::Query;
    QueryContext ctx{host, scratch, true};
    Tokens t = rewriteNames(select, ctx, NameMode::Dml);
    t = rewriteStatement(t, ctx);
    // SQLite allows no parameters in a view. The test comes after both passes, so a parameter they
    // put in is refused as well.
    for (const Token& k : t)
        if (k.kind == Token::Param) unsupported(u"parâmetro em CREATE VIEW"_s);
    Translation tr = plain(u"CREATE VIEW %1%2 AS %3"_s.arg(quoted(name), cols, joinTokens(t).trimmed()));
    // SQLite has no CREATE OR REPLACE VIEW, so the old view is dropped in a statement that goes
    // first.
    if (replace) tr.before << u"DROP VIEW IF EXISTS %1"_s.arg(quoted(name));
    return tr;
}

// SQLite has no sequences, so no SQL is produced: the result carries the name, start and
// increment. The clauses may come in any order, so the start value is settled only after the loop.
Translation createSequence(Cursor& c)
{
    Translation tr;
    tr.kind = StatementKind::Ddl;
    tr.ddl = Translation::Ddl::CreateSequence;
    tr.objectName = objectName(c).toUpper();
    // The minus sign is a token of its own. A number too long for 64 bits reads as 0, which does
    // not matter for MAXVALUE, whose value is read and thrown away.
    auto number = [&]() -> qint64 {
        bool neg = false;
        if (c.peek().isOp("-")) { neg = true; c.take(); }
        const Token& n = c.take();
        if (n.kind != Token::Number) unsupported(u"CREATE SEQUENCE: número esperado em \"%1\""_s.arg(n.text));
        return neg ? -n.text.toLongLong() : n.text.toLongLong();
    };
    bool startGiven = false;
    qint64 minValue = 1;
    // Limits and cache sizes are accepted but not kept. CYCLE is not in the list and is refused.
    while (!c.atEnd()) {
        if (c.accept("START")) { c.expect("WITH"); tr.seqStart = number(); startGiven = true; }
        else if (c.accept("INCREMENT")) { c.expect("BY"); tr.seqIncrement = number(); }
        else if (c.accept("MINVALUE")) minValue = number();
        else if (c.accept("MAXVALUE") || c.accept("CACHE")) number();
        else if (c.accept("NOCACHE") || c.accept("NOCYCLE") || c.accept("NOORDER") || c.accept("ORDER")
                 || c.accept("NOMAXVALUE") || c.accept("NOMINVALUE")) {}
        else unsupported(u"CREATE SEQUENCE com \"%1\""_s.arg(c.peek().text));
    }
    // With MINVALUE 10 and no START WITH the sequence starts at 10. With neither it starts at 1.
    if (!startGiven) tr.seqStart = minValue;
    if (tr.seqIncrement == 0) unsupported(u"CREATE SEQUENCE com INCREMENT BY 0"_s);
    return tr;
}

// The column list goes through exprText with its parentheses, so an index on an expression such as
// UPPER(NOME) has its names rewritten too. SQLite accepts a function there only when it was
// registered as deterministic.
Translation createIndex(Cursor& c, bool unique, TranslatorHost& host)
{
    const QString name = objectName(c);
    c.expect("ON");
    const QString table = objectName(c);
    if (!c.peek().isOp("(")) unsupported(u"CREATE INDEX sem colunas"_s);
    const size_t close = matchParen(c.t, c.i);
    const QString cols = exprText(c.t, c.i, close + 1, host);
    c.i = nextSig(c.t, close + 1);
    if (!c.atEnd()) unsupported(u"CREATE INDEX com \"%1\""_s.arg(c.peek().text));
    return plain(u"CREATE %1INDEX %2 ON %3 %4"_s.arg(unique ? "UNIQUE " : "", quoted(name), quoted(table), cols));
}

}  // namespace

// Reads the leading keywords and hands the cursor to the builder for that object. Every path ends
// in a translation or in unsupported().
Translation translateDdl(const Tokens& t, TranslatorHost& host)
{
    Cursor c{t, nextSig(t, 0)};
    if (c.accept("CREATE")) {
        // OR must be followed by REPLACE. Only createView is given the flag.
        const bool replace = c.accept("OR") ? (c.expect("REPLACE"), true) : false;
        c.accept("FORCE");
        c.accept("NOFORCE");
        if (c.accept("GLOBAL")) {
            c.expect("TEMPORARY");
            c.expect("TABLE");
            return createTable(c, true, host);
        }
        if (c.accept("TABLE")) return createTable(c, false, host);
        if (c.accept("VIEW")) return createView(c, replace, host);
        if (c.accept("SEQUENCE")) return createSequence(c);
        if (c.accept("UNIQUE")) { c.expect("INDEX"); return createIndex(c, true, host); }
        if (c.accept("INDEX")) return createIndex(c, false, host);
        unsupported(u"CREATE %1"_s.arg(c.peek().text));
    }
    if (c.accept("DROP")) {
        // Unlike a dropped view or index, a dropped table also carries its kind and name, so
        // whoever runs it knows which table went. CASCADE CONSTRAINTS and PURGE are accepted and
        // leave no trace in the SQL.
        if (c.accept("TABLE")) {
            Translation tr = plain({});
            tr.ddl = Translation::Ddl::DropTable;
            tr.objectName = objectName(c);
            tr.sql = u"DROP TABLE %1"_s.arg(quoted(tr.objectName));
            if (c.accept("CASCADE")) c.expect("CONSTRAINTS");
            c.accept("PURGE");
            if (!c.atEnd()) unsupported(u"DROP TABLE com \"%1\""_s.arg(c.peek().text));
            return tr;
        }
        if (c.accept("VIEW")) return plain(u"DROP VIEW %1"_s.arg(quoted(objectName(c))));
        if (c.accept("INDEX")) return plain(u"DROP INDEX %1"_s.arg(quoted(objectName(c))));
        if (c.accept("SEQUENCE")) {
            Translation tr = plain({});
            tr.ddl = Translation::Ddl::DropSequence;
            // Upper-cased as in createSequence, so both refer to the sequence by the same name.
            tr.objectName = objectName(c).toUpper();
            return tr;
        }
        unsupported(u"DROP %1"_s.arg(c.peek().text));
    }
    if (c.accept("TRUNCATE")) {
        c.expect("TABLE");
        // SQLite has no TRUNCATE. A DELETE without WHERE empties the table and keeps its
        // definition.
        return plain(u"DELETE FROM %1"_s.arg(quoted(objectName(c))));
    }
    if (c.accept("ALTER")) {
        c.expect("TABLE");
        const QString name = objectName(c);
        c.expect("ADD");
        // ALTER TABLE t ADD (col type, ...) / ADD col type: one column a statement here
        Translation tr = plain({});
        size_t open = npos, close = npos;
        if (c.peek().isOp("(")) {
            open = c.i;
            close = matchParen(t, open);
        } else {
            // A single column written without parentheses is wrapped in them, so that tableBody
            // can read it like the list of a CREATE TABLE. The outer pair is stripped off its
            // result.
            Tokens wrapped{Token::op("(")};
            wrapped.insert(wrapped.end(), t.begin() + long(c.i), t.end());
            wrapped.push_back(Token::op(")"));
            const QString body = tableBody(wrapped, 0, wrapped.size() - 1, host);
            tr.sql = u"ALTER TABLE %1 ADD COLUMN %2"_s.arg(quoted(name), body.mid(1, body.size() - 2));
            return tr;
        }
        const QString body = tableBody(t, open, close, host);
        // The rebuilt text no longer matches the positions in t, so it is split into tokens again.
        // The comma of NUMBER(10,2) is inside parentheses and does not separate columns.
        Tokens bodyTokens = tokenize(body.mid(1, body.size() - 2));
        const auto parts = splitTopLevel(bodyTokens, 0, bodyTokens.size());
        // SQLite adds one column per ALTER TABLE. For (A NUMBER, B DATE) the statement for A goes
        // into before and the one for B becomes the main SQL, so the order is kept.
        for (size_t k = 0; k < parts.size(); ++k) {
            const QString col = joinTokens(bodyTokens, parts[k].first, parts[k].second).trimmed();
            const QString stmt = u"ALTER TABLE %1 ADD COLUMN %2"_s.arg(quoted(name), col);
            if (k + 1 < parts.size()) tr.before << stmt;
            else tr.sql = stmt;
        }
        return tr;
    }
    unsupported(u"DDL %1"_s.arg(c.peek().text));
}

}  // namespace db::sqlite
