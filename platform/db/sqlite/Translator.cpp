/*
 * Turns one Oracle statement into a Translation. classify() picks the kind from the first keyword,
 * and translate() acts on it: transaction and role commands are read straight from their words,
 * DDL goes to translateDdl(), and queries and DML pass through the name, statement and parameter
 * passes before being joined into text. Blocks and empty statements come back with only their kind
 * set. The token walkers and type parser here also serve other callers, and ColumnCatalogHost
 * caches the columns of each table it has read.
 */
#include "db/sqlite/Translator.h"

#include "db/sqlite/TranslatorPasses.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace db::sqlite {

// Reads a table on first use and answers from the cache afterwards. An empty result is cached too,
// so a table created after such a look-up stays without columns until forgetColumns() is called.
// The reference points into the hash: use it before another table is inserted or the cache is
// cleared.
const std::vector<ColumnInfo>& ColumnCatalogHost::tableColumns(const QString& table)
{
    if (auto it = tables_.find(table); it != tables_.end()) return *it;
    return *tables_.insert(table, readColumns(table));
}

// Names are compared exactly, so the column must be given in the case that ColumnInfo holds.
QString ColumnCatalogHost::columnType(const QString& table, const QString& column)
{
    for (const ColumnInfo& c : tableColumns(table))
        if (c.name == column) return c.type;
    return {};
}

QStringList ColumnCatalogHost::columnNames(const QString& table)
{
    QStringList r;
    for (const ColumnInfo& c : tableColumns(table)) r << c.name;
    return r;
}

// A start beyond the end comes back unchanged, so callers may pass the last index plus one, but
// must test the result with < or >= size, not for equality.
size_t nextSig(const Tokens& t, size_t i)
{
    while (i < t.size() && !t[i].isSig()) ++i;
    return i;
}

// The token at i is not looked at, so passing t.size() finds the last significant token.
size_t prevSig(const Tokens& t, size_t i)
{
    while (i > 0) {
        --i;
        if (t[i].isSig()) return i;
    }
    return size_t(-1);
}

// t[open] must be the opening parenthesis itself. For (a, (b)) the depth runs 1, 2, 1, 0 and the
// last index is returned. Parentheses inside strings, or inside a longer emitted token, do not
// count.
size_t matchParen(const Tokens& t, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].kind != Token::Op) continue;
        if (t[i].text == u'(') ++depth;
        else if (t[i].text == u')' && --depth == 0) return i;
    }
    throw EDatabaseError(u"Parênteses não balanceados no comando SQL"_s);
}

// The dot would need quoting in an SQLite function name: pkg.total becomes PKG__TOTAL.
QString mangledFunctionName(const QString& qualifiedName)
{
    QString m = qualifiedName.toUpper();
    m.replace(u'.', u"__"_s);
    return m;
}

// Must not return: classify() and translateSetRole() end with this call and have no value to give
// after it.
void unsupported(const QString& construct)
{
    throw EDatabaseError(u"Construção SQL não suportada pelo banco SQLite: %1"_s.arg(construct));
}

Column columnFromDeclType(const QString& declType)
{
    Column c;
    // Captures the type words, the precision or length, and the scale, which may be negative. A
    // unit word is accepted and dropped, so VARCHAR2(30 CHAR) gives 30. Text after the closing
    // parenthesis prevents a match, and the column then keeps its defaults.
    static const QRegularExpression re(uR"(^\s*([A-Za-z_][A-Za-z_0-9 ]*?)\s*(?:\(\s*(\d+)\s*(?:[A-Za-z]+\s*)?(?:,\s*(-?\d+)\s*)?\))?\s*$)"_s);
    const auto m = re.match(declType);
    if (!m.hasMatch()) return c;
    const QString base = m.captured(1).toUpper();
    const bool hasP = !m.captured(2).isEmpty();
    const int p = m.captured(2).toInt();
    const int s = m.captured(3).toInt();
    if (base == QLatin1String("NUMBER") || base == QLatin1String("NUMERIC") || base == QLatin1String("DECIMAL")) {
        c.precision = p;
        c.scale = s;
        // Without a precision a NUMBER may hold fractions, so it is Float like NUMBER(10,2).
        // Otherwise the digits choose the width: four (9999) fit 16 bits and nine (999999999) fit
        // 32. A missing scale reads as 0.
        if (!hasP || s > 0) c.type = FieldType::Float;
        else if (p <= 4) c.type = FieldType::Smallint;
        else if (p <= 9) c.type = FieldType::Integer;
        else c.type = FieldType::Largeint;
    } else if (base == QLatin1String("INTEGER") || base == QLatin1String("INT") || base == QLatin1String("SMALLINT")) {
        c.type = FieldType::Largeint;   // NUMBER(38)
        c.precision = 38;
    } else if (base == QLatin1String("FLOAT") || base == QLatin1String("REAL") || base == QLatin1String("DOUBLE")
               || base == QLatin1String("DOUBLE PRECISION") || base == QLatin1String("BINARY_DOUBLE")) {
        c.type = FieldType::Float;
    } else if (base == QLatin1String("VARCHAR2") || base == QLatin1String("VARCHAR") || base == QLatin1String("NVARCHAR2")
               || base == QLatin1String("TEXT")) {
        c.type = FieldType::String;
        c.size = p;
    } else if (base == QLatin1String("CHAR") || base == QLatin1String("NCHAR")) {
        c.type = FieldType::FixedChar;
        // CHAR without a length means one character in Oracle.
        c.size = hasP ? p : 1;
    } else if (base == QLatin1String("DATE") || base == QLatin1String("TIMESTAMP")) {
        c.type = FieldType::DateTime;
    } else if (base == QLatin1String("BLOB") || base == QLatin1String("RAW") || base == QLatin1String("LONG RAW")) {
        c.type = FieldType::Blob;
        c.size = p;
    } else if (base == QLatin1String("CLOB") || base == QLatin1String("LONG") || base == QLatin1String("NCLOB")) {
        c.type = FieldType::Memo;
    }
    return c;
}

namespace {

// Opening parentheses are skipped, so (SELECT ...) UNION ... is still a query. ROLLBACK TO is
// reported as Rollback here; translate() tells the two apart.
StatementKind classify(const Tokens& t)
{
    size_t i = nextSig(t, 0);
    bool paren = false;
    while (i < t.size() && t[i].isOp("(")) { i = nextSig(t, i + 1); paren = true; }
    if (i >= t.size()) {
        if (paren) throw EDatabaseError(u"Parênteses não balanceados no comando SQL"_s);
        return StatementKind::Empty;
    }
    const Token& k = t[i];
    if (k.kind != Token::Ident) unsupported(u"comando iniciado por \"%1\""_s.arg(k.text));
    const QString& w = k.key;
    if (w == QLatin1String("SELECT") || w == QLatin1String("WITH")) return StatementKind::Query;
    if (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE")) return StatementKind::Dml;
    if (w == QLatin1String("CREATE") || w == QLatin1String("DROP") || w == QLatin1String("TRUNCATE")
        || w == QLatin1String("ALTER"))
        return StatementKind::Ddl;
    if (w == QLatin1String("BEGIN") || w == QLatin1String("DECLARE")) return StatementKind::Block;
    if (w == QLatin1String("SET")) return StatementKind::SetRole;
    if (w == QLatin1String("COMMIT")) return StatementKind::Commit;
    if (w == QLatin1String("ROLLBACK")) return StatementKind::Rollback;
    if (w == QLatin1String("SAVEPOINT")) return StatementKind::Savepoint;
    unsupported(u"comando %1"_s.arg(w));
}

// Drops a trailing ';' (and what follows it when it is only blanks).
Tokens withoutTerminator(const Tokens& in)
{
    Tokens t = in;
    size_t last = prevSig(t, t.size());
    // Cutting at the last semicolon also removes the blanks and comments after it. One that
    // remains, as in SELECT 1; SELECT 2, is refused below; those inside strings are not operator
    // tokens.
    if (last != size_t(-1) && t[last].isOp(";")) t.resize(last);
    for (const Token& tok : t)
        if (tok.isOp(";")) unsupported(u"mais de um comando no mesmo texto (use um bloco BEGIN ... END;)"_s);
    return t;
}

Translation translateSetRole(const Tokens& t)
{
    // SET ROLE role IDENTIFIED BY password
    std::vector<const Token*> s;
    // With blanks, comments and semicolons left out, the words can be checked by position: six
    // with a password, three without.
    for (const Token& tok : t)
        if (tok.isSig() && !tok.isOp(";")) s.push_back(&tok);
    if (s.size() == 6 && s[1]->is("ROLE") && s[3]->is("IDENTIFIED") && s[4]->is("BY")
        && (s[2]->kind == Token::Ident || s[2]->kind == Token::QIdent)) {
        Translation tr;
        tr.kind = StatementKind::SetRole;
        tr.role = s[2]->key;
        // A bare word's key is upper-cased, so the password comes from the text as written; a
        // quoted one comes from the key, without its quotes.
        tr.rolePassword = (s[5]->kind == Token::QIdent || s[5]->kind == Token::String) ? s[5]->key : s[5]->text;
        return tr;
    }
    if (s.size() == 3 && s[1]->is("ROLE")) {
        Translation tr;
        tr.kind = StatementKind::SetRole;
        tr.role = s[2]->key;
        return tr;
    }
    unsupported(u"SET (apenas SET ROLE <papel> [IDENTIFIED BY <senha>])"_s);
}

// The savepoint's name at t[i], the statement's last word: a plain identifier.
QString savepointName(const Tokens& t, size_t i)
{
    // Also refuses a quoted name and anything after the name. The result is upper-cased, so sp1
    // and SP1 are the same savepoint.
    if (i >= t.size() || t[i].kind != Token::Ident || nextSig(t, i + 1) < t.size())
        unsupported(u"SAVEPOINT sem um nome simples"_s);
    return t[i].key;
}

}  // namespace

Translation translate(const QString& sql, TranslatorHost& host)
{
    return translate(tokenize(sql), host);
}

Translation translate(const Tokens& tokens, TranslatorHost& host)
{
    const StatementKind kind = classify(tokens);
    Translation tr;
    tr.kind = kind;
    switch (kind) {
    // Blocks return before withoutTerminator(), which would refuse the semicolons between their
    // statements.
    case StatementKind::Empty:
    case StatementKind::Block:
        return tr;
    case StatementKind::SetRole:
        return translateSetRole(tokens);
    case StatementKind::Savepoint: {
        const Tokens t = withoutTerminator(tokens);
        tr.objectName = savepointName(t, nextSig(t, nextSig(t, 0) + 1));
        return tr;
    }
    case StatementKind::RollbackTo:
        return tr;
    case StatementKind::Commit:
    case StatementKind::Rollback: {
        const Tokens t = withoutTerminator(tokens);
        size_t i = nextSig(t, nextSig(t, 0) + 1);
        if (i < t.size() && t[i].is("WORK")) i = nextSig(t, i + 1);
        // Only ROLLBACK takes TO; COMMIT TO falls through to the error below.
        if (kind == StatementKind::Rollback && i < t.size() && t[i].is("TO")) {
            // ROLLBACK TO [SAVEPOINT] name: undoes the work since the savepoint, the transaction stays
            i = nextSig(t, i + 1);
            if (i < t.size() && t[i].is("SAVEPOINT")) i = nextSig(t, i + 1);
            tr.kind = StatementKind::RollbackTo;
            tr.objectName = savepointName(t, i);
            return tr;
        }
        // Words left over are refused, so an option that is not carried out is not silently
        // ignored.
        if (i < t.size()) unsupported(u"%1 com \"%2\""_s.arg(kind == StatementKind::Commit ? "COMMIT" : "ROLLBACK", t[i].text));
        return tr;
    }
    case StatementKind::Ddl:
        return translateDdl(withoutTerminator(tokens), host);
    case StatementKind::Query:
    case StatementKind::Dml:
        break;
    }
    Tokens t = withoutTerminator(tokens);
    // The names are taken before the passes below rewrite the select list.
    if (kind == StatementKind::Query) tr.names = selectNames(t);
    QueryContext ctx{host, tr};
    t = rewriteNames(t, ctx, NameMode::Dml);
    t = rewriteStatement(t, ctx);
    finishParams(t, tr);
    // Trimming removes the blanks left around the statement, such as the one before a dropped
    // semicolon.
    tr.sql = joinTokens(t).trimmed();
    return tr;
}

}  // namespace db::sqlite
