/*
 * Carries statement parameters from the SQL text to execution and back. parseParamNames finds the
 * names in a text, ParamList::rebuild turns them into params while keeping known values, and
 * bindList or fillBindList hands out the values converted to their declared types; takeOutputs
 * then writes returned values into the params. Setters go through Param::bind, which sets type,
 * value and bound flag together. Both text functions share scanSql, so they agree on what is a
 * literal or comment, and names must be parsed before unescapeColons runs.
 */
#include "db/Param.h"

#include "db/Field.h"
#include "rtl/Messages.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace db {

namespace {

FieldType typeOfVariant(const rtl::Variant& v)
{
    switch (v.type()) {
    case rtl::VarType::Smallint: return FieldType::Smallint;
    case rtl::VarType::Integer: return FieldType::Integer;
    case rtl::VarType::ShortInt: return FieldType::ShortInt;
    case rtl::VarType::Byte: return FieldType::Byte;
    case rtl::VarType::Word: return FieldType::Word;
    case rtl::VarType::LongWord: return FieldType::LongWord;
    case rtl::VarType::Int64:
    case rtl::VarType::UInt64: return FieldType::Largeint;
    case rtl::VarType::Single:
    case rtl::VarType::Double: return FieldType::Float;
    case rtl::VarType::Currency: return FieldType::Currency;
    case rtl::VarType::Date: return FieldType::DateTime;
    case rtl::VarType::Boolean: return FieldType::Boolean;
    case rtl::VarType::String:
    case rtl::VarType::UString:
    case rtl::VarType::OleStr: return FieldType::String;
    case rtl::VarType::ByteArray: return FieldType::Blob;
    // Kinds without a counterpart give Unknown, which leaves an undeclared param free to take its
    // type from a later value.
    default: return FieldType::Unknown;
    }
}

// Two strings sharing one buffer hold the same text (a shared string is never
// changed in place); empty ones are left to a plain copy (null or not).
bool sameText(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.constData() == b.constData() && a.size() == b.size();
}

// Names match without regard to case; texts of different lengths never do,
// nor do texts whose first letters are plain ASCII of another letter.
bool sameName(const QString& a, const QString& b)
{
    if (a.size() != b.size()) return false;
    if (a.isEmpty() || a.constData() == b.constData()) return true;
    const char16_t x = a.front().unicode();
    const char16_t y = b.front().unicode();
    // The quick refusal applies only when both letters are ASCII, because some others fold to
    // ASCII: the Kelvin sign U+212A matches k without regard to case, so such pairs need the full
    // comparison.
    if (x < 0x80 && y < 0x80) {
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(x) != lower(y)) return false;
    }
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// Walks a statement text, calling `code` for each character outside literals,
// quoted identifiers and comments; `code` returns how many characters it used.
template <typename Code, typename Other>
void scanSql(const QString& s, Code code, Other other)
{
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        // Stays -1 for plain code; otherwise it is the position just past the skipped span. An
        // unclosed literal or comment runs to the end of the text, and a line comment stops before
        // its newline, which then goes to `code`.
        int end = -1;
        if (c == u'\'') {
            end = i + 1;
            while (end < n) {
                if (s[end] == u'\'') {
                    if (end + 1 < n && s[end + 1] == u'\'') { end += 2; continue; }
                    ++end;
                    break;
                }
                ++end;
            }
        } else if (c == u'"') {
            end = s.indexOf(u'"', i + 1);
            end = end < 0 ? n : end + 1;
        } else if (c == u'-' && next == u'-') {
            end = s.indexOf(u'\n', i);
            end = end < 0 ? n : end;
        } else if (c == u'/' && next == u'*') {
            end = s.indexOf(u"*/"_s, i + 2);
            end = end < 0 ? n : end + 2;
        }
        if (end >= 0) {
            other(i, end);
            i = end;
        } else {
            // `code` must return at least 1, or the walk would stay on this character for good.
            i += code(i);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- Param

Param::Param(const QString& name, FieldType type, ParamDirection direction)
    : name_(name), type_(type), direction_(direction), value_(rtl::Variant::null())
{
}

void Param::bind(FieldType type, const rtl::Variant& value)
{
    type_ = type;
    value_ = value;
    bound_ = true;
}

void Param::setValue(const rtl::Variant& v)
{
    // The first value fixes an undeclared type: after an Integer, a later text is stored as given
    // but the type stays Integer, and boundValue converts it. The typed setters replace the type
    // instead.
    bind(type_ == FieldType::Unknown ? typeOfVariant(v) : type_, v);
}

void Param::setAsString(const QString& v)
{
    bind(type_ == FieldType::FixedChar ? type_ : FieldType::String, rtl::Variant(v));
}

// Null or empty reads as zero without asking the variant to convert; the other typed getters below
// follow the same rule.
double Param::AsFloat() const
{
    return value_.isNullOrEmpty() ? 0 : value_.toDouble();
}

void Param::setAsFloat(double v)
{
    bind(FieldType::Float, rtl::Variant(v));
}

int Param::AsInteger() const
{
    return value_.isNullOrEmpty() ? 0 : value_.toInt();
}

void Param::setAsInteger(int v)
{
    bind(FieldType::Integer, rtl::Variant(v));
}

rtl::TDateTime Param::AsDateTime() const
{
    return value_.isNullOrEmpty() ? 0 : value_.toDateTime();
}

void Param::setAsDateTime(rtl::TDateTime v)
{
    bind(FieldType::DateTime, rtl::Variant::fromDate(v));
}

void Param::setAsDate(rtl::TDateTime v)
{
    bind(FieldType::Date, rtl::Variant::fromDate(rtl::DateOf(v)));
}

rtl::Currency Param::AsCurrency() const
{
    return value_.isNullOrEmpty() ? rtl::Currency() : value_.toCurrency();
}

void Param::setAsCurrency(rtl::Currency v)
{
    bind(FieldType::Currency, rtl::Variant(v));
}

bool Param::AsBoolean() const
{
    return value_.isNullOrEmpty() ? false : value_.toBool();
}

void Param::setAsBoolean(bool v)
{
    bind(FieldType::Boolean, rtl::Variant(v));
}

void Param::setAsBlob(const QByteArray& v)
{
    bind(FieldType::Blob, rtl::Variant::fromBytes(v));
}

void Param::setAsMemo(const QString& v)
{
    bind(FieldType::Memo, rtl::Variant(v));
}

void Param::Clear()
{
    // The type stays, so a later setValue still works toward it.
    value_ = rtl::Variant::null();
}

void Param::Assign(const Param& other)
{
    name_ = other.name_;
    type_ = other.type_;
    direction_ = other.direction_;
    value_ = other.value_;
    bound_ = other.bound_;
}

void Param::AssignField(const Field& f)
{
    bind(f.DataType(), f.Value());
}

void Param::boundValueInto(rtl::Variant& out) const
{
    // Repeats the test in boundValue so that a value needing no conversion is assigned straight to
    // `out`. The two conditions must stay in step.
    if (!value_.isNullOrEmpty() && (type_ == FieldType::Unknown || typeOfVariant(value_) == type_)) out = value_;
    else out = boundValue();
}

rtl::Variant Param::boundValue() const
{
    if (value_.isNullOrEmpty()) return rtl::Variant::null();
    // A Date param holding a date variant does not pass here, since typeOfVariant reports
    // DateTime; it goes through the conversion below.
    if (type_ == FieldType::Unknown || typeOfVariant(value_) == type_) return value_;
    FieldDef def;
    def.name = name_;
    def.type = type_;
    // A temporary field without a dataset lends its conversion rules, so params and fields convert
    // alike.
    const Field conv(nullptr, def, false);
    return conv.convert(value_);
}

// ---------------------------------------------------------------- ParamList

Param& ParamList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw rtl::EListError(rtl::msg::ListIndexError(index));
    return *items_[size_t(index)];
}

Param* ParamList::FindParam(QAnyStringView name) const
{
    // The first match wins, and CreateParam does not refuse duplicates. The pointer outlives
    // growth of the list, since each param has its own allocation, but not Clear or Assign.
    for (const auto& p : items_)
        if (QAnyStringView::compare(p->Name(), name, Qt::CaseInsensitive) == 0) return p.get();
    return nullptr;
}

Param& ParamList::ParamByName(QAnyStringView name) const
{
    Param* p = FindParam(name);
    if (!p) throw EDatabaseError(rtl::msg::ParamNotFound(name.toString()));
    return *p;
}

Param& ParamList::CreateParam(FieldType type, const QString& name, ParamDirection direction)
{
    items_.push_back(std::make_unique<Param>(name, type, direction));
    return *items_.back();
}

void ParamList::Assign(const ParamList& other)
{
    // Copying onto itself would replace each param and leave references held by callers dangling.
    if (&other == this) return;
    std::vector<std::unique_ptr<Param>> copy;
    for (const auto& p : other.items_) {
        copy.push_back(std::make_unique<Param>());
        copy.back()->Assign(*p);
    }
    items_ = std::move(copy);
}

void ParamList::AssignValues(const ParamList& other)
{
    for (const auto& p : items_) {
        if (const Param* o = other.FindParam(p->Name())) {
            const QString name = p->Name();
            p->Assign(*o);
            // Assign also took the other list's spelling; the name this statement uses is put
            // back.
            p->setName(name);
        }
    }
}

void ParamList::rebuild(const QStringList& names)
{
    std::vector<std::unique_ptr<Param>> next;
    for (const QString& n : names) {
        auto it = std::find_if(items_.begin(), items_.end(), [&](const std::unique_ptr<Param>& p) {
            // Params already moved to `next` leave null entries behind, and later names still walk
            // over them. With A=1 and B=2, the names b and C give b=2 and a fresh C, and A is
            // dropped.
            return p && p->Name().compare(n, Qt::CaseInsensitive) == 0;
        });
        if (it != items_.end()) {
            next.push_back(std::move(*it));
            next.back()->setName(n);
        } else {
            next.push_back(std::make_unique<Param>(n));
        }
    }
    items_ = std::move(next);
}

BindList ParamList::bindList() const
{
    BindList out;
    out.reserve(items_.size());
    for (const auto& p : items_) out.push_back(BindValue{p->Name(), p->boundValue(), p->DataType(), p->ParamType()});
    return out;
}

void ParamList::fillBindList(BindList& out) const
{
    out.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        const Param& p = *items_[i];
        BindValue& b = out[i];
        if (!sameText(b.name, p.Name())) b.name = p.Name();
        p.boundValueInto(b.value);
        b.type = p.DataType();
        b.direction = p.ParamType();
        // Entries are reused, so a mark left from an earlier use has to be reset.
        b.secret = false;
    }
}

void ParamList::takeOutputs(const BindList& binds)
{
    for (const auto& p : items_) {
        if (p->ParamType() == ParamDirection::Input) continue;
        for (const BindValue& b : binds) {
            if (sameName(b.name, p->Name())) {
                const FieldType t = p->DataType();
                // Read before setValue, which marks the param bound. A returned null must not turn
                // an unbound param into a bound one.
                const bool wasBound = p->Bound();
                p->setValue(b.value);
                p->setDataType(t == FieldType::Unknown ? p->DataType() : t);
                p->setBound(wasBound || !b.value.isNullOrEmpty());
                break;
            }
        }
    }
}

// ---------------------------------------------------------------- text

QStringList parseParamNames(const QString& sql)
{
    QStringList out;
    scanSql(
        sql,
        [&](int i) -> int {
            if (sql[i] != u':') return 1;
            const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
            // Both characters are consumed together; otherwise the second colon of a::int would
            // start a parameter named int.
            if (next == u':' || next == u'=') return 2;
            int j = i + 1;
            while (j < sql.size() && isNameChar(sql[j])) ++j;
            if (j == i + 1) return 1;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!out.contains(name, Qt::CaseInsensitive)) out << name;
            return j - i;
        },
        [](int, int) {});
    return out;
}

QString unescapeColons(const QString& sql)
{
    if (!sql.contains(u"::"_s)) return sql;
    QString out;
    out.reserve(sql.size());
    scanSql(
        sql,
        [&](int i) -> int {
            // Pairs are taken from the left: a::int becomes a:int, and ::: becomes two colons.
            // Literals and comments are copied unchanged by the second callback.
            if (sql[i] == u':' && i + 1 < sql.size() && sql[i + 1] == u':') {
                out += u':';
                return 2;
            }
            out += sql[i];
            return 1;
        },
        [&](int from, int to) { out += QStringView(sql).mid(from, to - from); });
    return out;
}

}  // namespace db
