/*
 * Turns a filter text into a tree of conditions and tests that tree against a record.
 * FilterExpr::parse builds a Parser, which first cuts the whole text into tokens and then descends
 * from OR through AND to NOT, parentheses and single comparisons, making one node per condition.
 * Reading fails by exception, so a tree is returned only for a text consumed to its end. The nodes
 * hold copies of names and literals but no dataset: evaluate gets it on each call and looks fields
 * up by name, so one tree can serve many records.
 */
#include "db/FilterExpr.h"

#include "db/DataSet.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace db::detail {

namespace {

enum class Tok { End, Ident, String, Number, LParen, RParen, Op, And, Or, Not, Is, Null };

struct Token {
    Tok kind = Tok::End;
    QString text;
};

[[noreturn]] void syntaxError(const QString& text)
{
    throw EDatabaseError(u"Invalid filter expression: %1"_s.arg(text));
}

std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == u'(') { out.push_back({Tok::LParen, "("}); ++i; continue; }
        if (c == u')') { out.push_back({Tok::RParen, ")"}); ++i; continue; }
        if (c == u'\'') {
            QString v;
            ++i;
            for (;;) {
                if (i >= n) syntaxError(s);
                if (s[i] == u'\'') {
                    // A doubled quote stands for one quote inside the literal: 'it''s' gives it's.
                    // The pair has to be tested before a single quote may end the literal.
                    if (i + 1 < n && s[i + 1] == u'\'') { v += u'\''; i += 2; continue; }
                    ++i;
                    break;
                }
                v += s[i++];
            }
            out.push_back({Tok::String, v});
            continue;
        }
        // Text in brackets or double quotes is a field name as it stands, up to the first closing
        // mark. It bypasses the keyword test below, so [and] names a field.
        if (c == u'[' || c == u'"') {
            const QChar close = c == u'[' ? u']' : u'"';
            const int end = s.indexOf(close, i + 1);
            if (end < 0) syntaxError(s);
            out.push_back({Tok::Ident, s.mid(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        if (c == u'=' ) { out.push_back({Tok::Op, "="}); ++i; continue; }
        if (c == u'<' || c == u'>') {
            QString op(c);
            if (i + 1 < n && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>'))) op += s[++i];
            ++i;
            out.push_back({Tok::Op, op});
            continue;
        }
        if (c.isDigit() || ((c == u'-' || c == u'.') && i + 1 < n && s[i + 1].isDigit())) {
            int j = i + 1;
            while (j < n && (s[j].isDigit() || s[j] == u'.')) ++j;
            // Digits and dots are gathered without counting the dots: 1.2.3 becomes one Number
            // token and is refused later, when operand() converts it.
            out.push_back({Tok::Number, s.mid(i, j - i)});
            i = j;
            continue;
        }
        if (c.isLetter() || c == u'_') {
            int j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'$' || s[j] == u'#' || s[j] == u'.')) ++j;
            const QString w = s.mid(i, j - i);
            const QString u = w.toUpper();
            Tok k = Tok::Ident;
            if (u == "AND") k = Tok::And;
            else if (u == "OR") k = Tok::Or;
            else if (u == "NOT") k = Tok::Not;
            else if (u == "IS") k = Tok::Is;
            else if (u == "NULL") k = Tok::Null;
            out.push_back({k, w});
            i = j;
            continue;
        }
        syntaxError(s);
    }
    // The closing End token lets peek() look ahead without a bounds test. take() consumes it only
    // where the caller then raises an error, so pos_ is not read past it.
    out.push_back({Tok::End, {}});
    return out;
}

struct Operand {
    enum Kind { FieldRef, Text, Number, Null } kind = Null;
    QString text;
    double number = 0;
};

// The operand's value in the record in focus; `numeric` tells whether it compares as a number.
rtl::Variant valueOf(const Operand& o, const DataSet& ds, bool& numeric)
{
    switch (o.kind) {
    case Operand::FieldRef: {
        Field& f = ds.FieldByName(o.text);
        numeric = isNumericType(f.DataType()) || isDateType(f.DataType());
        return f.Value();
    }
    case Operand::Text: numeric = false; return rtl::Variant(o.text);
    case Operand::Number: numeric = true; return rtl::Variant(o.number);
    case Operand::Null: numeric = false; return rtl::Variant::null();
    }
    return {};
}

bool toNumber(const rtl::Variant& v, double& out)
{
    try {
        out = v.toDouble();
        return true;
    } catch (const rtl::Exception&) {
        return false;
    }
}

class Compare : public FilterExpr {
public:
    Compare(Operand l, QString op, Operand r) : l_(std::move(l)), op_(std::move(op)), r_(std::move(r)) {}
    bool evaluate(const DataSet& ds) const override
    {
        bool ln = false, rn = false;
        const rtl::Variant a = valueOf(l_, ds, ln);
        const rtl::Variant b = valueOf(r_, ds, rn);
        // A null or empty operand makes the comparison false, `<>` included. Since NOT merely
        // inverts, NOT (A = 1) is true for a record whose A is null, while A <> 1 is false.
        if (a.isNullOrEmpty() || b.isNullOrEmpty()) return false;
        int cmp = 0;
        // One numeric or date side is enough to compare both as numbers: a numeric field holding
        // 10 is greater than '9', whereas the texts '10' and '9' compare by character and put '10'
        // first.
        if (ln || rn) {
            double x = 0, y = 0;
            // A side that cannot be read as a number is unequal to the other, but neither less nor
            // greater.
            if (!toNumber(a, x) || !toNumber(b, y)) return op_ == "<>";
            cmp = x < y ? -1 : (x > y ? 1 : 0);
        } else {
            cmp = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        }
        if (op_ == "=") return cmp == 0;
        if (op_ == "<>") return cmp != 0;
        if (op_ == "<") return cmp < 0;
        if (op_ == ">") return cmp > 0;
        if (op_ == "<=") return cmp <= 0;
        return cmp >= 0;
    }

private:
    Operand l_;
    QString op_;
    Operand r_;
};

class IsNull : public FilterExpr {
public:
    IsNull(Operand o, bool negate) : o_(std::move(o)), negate_(negate) {}
    bool evaluate(const DataSet& ds) const override
    {
        bool numeric = false;
        return valueOf(o_, ds, numeric).isNullOrEmpty() != negate_;
    }

private:
    Operand o_;
    bool negate_;
};

class Logical : public FilterExpr {
public:
    Logical(std::shared_ptr<FilterExpr> a, std::shared_ptr<FilterExpr> b, bool isAnd)
        : a_(std::move(a)), b_(std::move(b)), and_(isAnd) {}
    bool evaluate(const DataSet& ds) const override
    {
        return and_ ? (a_->evaluate(ds) && b_->evaluate(ds)) : (a_->evaluate(ds) || b_->evaluate(ds));
    }

private:
    std::shared_ptr<FilterExpr> a_, b_;
    bool and_;
};

class Negate : public FilterExpr {
public:
    explicit Negate(std::shared_ptr<FilterExpr> e) : e_(std::move(e)) {}
    bool evaluate(const DataSet& ds) const override { return !e_->evaluate(ds); }

private:
    std::shared_ptr<FilterExpr> e_;
};

class Parser {
public:
    Parser(const QString& text) : text_(text), toks_(tokenize(text)) {}

    std::shared_ptr<FilterExpr> parseAll()
    {
        auto e = parseOr();
        // parseOr stops at the first token it cannot use, so leftovers such as the second closing
        // parenthesis in (A = 1)) are caught here.
        if (peek().kind != Tok::End) syntaxError(text_);
        return e;
    }

private:
    const Token& peek() const { return toks_[pos_]; }
    Token take() { return toks_[pos_++]; }

    std::shared_ptr<FilterExpr> parseOr()
    {
        auto e = parseAnd();
        while (peek().kind == Tok::Or) {
            take();
            // Each pass takes the tree so far as the left side, and parseAnd has already gathered
            // its own ANDs: A=1 OR B=2 AND C=3 becomes A=1 OR (B=2 AND C=3).
            e = std::make_shared<Logical>(e, parseAnd(), false);
        }
        return e;
    }
    std::shared_ptr<FilterExpr> parseAnd()
    {
        auto e = parseNot();
        while (peek().kind == Tok::And) {
            take();
            e = std::make_shared<Logical>(e, parseNot(), true);
        }
        return e;
    }
    std::shared_ptr<FilterExpr> parseNot()
    {
        // NOT covers just the next condition, which may itself start with NOT: NOT A=1 AND B=2
        // reads as (NOT A=1) AND B=2.
        if (peek().kind == Tok::Not) {
            take();
            return std::make_shared<Negate>(parseNot());
        }
        // A parenthesis here opens a whole condition, not an operand: (A) = 1 is refused because
        // an operator must follow A.
        if (peek().kind == Tok::LParen) {
            take();
            auto e = parseOr();
            if (take().kind != Tok::RParen) syntaxError(text_);
            return e;
        }
        Operand l = operand();
        if (peek().kind == Tok::Is) {
            take();
            bool neg = false;
            if (peek().kind == Tok::Not) { take(); neg = true; }
            if (take().kind != Tok::Null) syntaxError(text_);
            return std::make_shared<IsNull>(l, neg);
        }
        const Token op = take();
        if (op.kind != Tok::Op) syntaxError(text_);
        Operand r = operand();
        return std::make_shared<Compare>(l, op.text, r);
    }
    Operand operand()
    {
        const Token t = take();
        Operand o;
        switch (t.kind) {
        case Tok::Ident: o.kind = Operand::FieldRef; o.text = t.text; break;
        case Tok::String: o.kind = Operand::Text; o.text = t.text; break;
        case Tok::Number: {
            bool ok = false;
            o.kind = Operand::Number;
            o.number = t.text.toDouble(&ok);
            if (!ok) syntaxError(text_);
            break;
        }
        case Tok::Null: o.kind = Operand::Null; break;
        default: syntaxError(text_);
        }
        return o;
    }

    QString text_;
    std::vector<Token> toks_;
    size_t pos_ = 0;
};

}  // namespace

std::shared_ptr<FilterExpr> FilterExpr::parse(const QString& text)
{
    return Parser(text).parseAll();
}

}  // namespace db::detail
