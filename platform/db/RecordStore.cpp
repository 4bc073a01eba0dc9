/*
 * Packs records into runs of bytes and turns their values back into variants. A RecordWriter is
 * started with a width, takes the values in field order into buffers it reuses, and is then handed
 * to RecordStore::add or replace, which copy it out as a flag byte, one code per value, the group
 * offsets and the payload. Loaded records share blocks, while rewritten ones get a heap allocation
 * tracked in own_. The writer and decode must agree on the layout of each code, and cell::size
 * must give the same lengths, since it is what steps from one value to the next.
 */
#include "db/RecordStore.h"

#include "rtl/Exception.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>

namespace db {

using namespace detail::cell;

// ---------------------------------------------------------------- writing

void RecordWriter::start(size_t width)
{
    // The buffers grow but do not shrink, so a run of records of one width allocates here once.
    // Old codes and offsets stay behind; count_ marks which ones belong to the current record.
    if (codes_.size() < width) {
        codes_.resize(width);
        groups_.resize(width / 16 + 1);
    }
    width_ = width;
    count_ = 0;
    size_ = 0;
}

// Call it once the record has been stored: a payload buffer above 64 KB is dropped with its
// contents, while count_ stays, so start() must come before the next value.
void RecordWriter::trim()
{
    if (cap_ <= 64 * 1024) return;
    payload_.reset();
    cap_ = size_ = 0;
}

void RecordWriter::tooMany() const
{
    throw std::logic_error("RecordWriter: more values than the record holds");
}

// Takes the largest of double the capacity, the exact need and 256: with 250 of 256 bytes used and
// 400 wanted, 650 beats 512. The buffer moves, so pointers from earlier room() calls become
// invalid.
void RecordWriter::grow(size_t n)
{
    const size_t cap = std::max({cap_ * 2, size_ + n, size_t(256)});
    auto p = std::make_unique<uint8_t[]>(cap);
    if (size_) std::memcpy(p.get(), payload_.get(), size_);
    payload_ = std::move(p);
    cap_ = cap;
}

// put() comes before room() here and in the other writers, because put() notes size_ as the group
// offset for values 16, 32 and so on, and that must be where the value's bytes begin. A value of
// 100 takes one byte, 200 takes two and 40000 four.
void RecordWriter::compact(int32_t v, uint8_t code8, uint8_t code16, uint8_t code32)
{
    if (v >= INT8_MIN && v <= INT8_MAX) {
        put(code8);
        *room(1) = uint8_t(int8_t(v));
    } else if (v >= INT16_MIN && v <= INT16_MAX) {
        put(code16);
        const int16_t s = int16_t(v);
        std::memcpy(room(2), &s, 2);
    } else {
        put(code32);
        std::memcpy(room(4), &v, 4);
    }
}

void RecordWriter::integer(int v)
{
    compact(v, kInt8, kInt16, kInt32);
}

// Small numbers are packed as in integer(), but under the kLarge codes, so 5 written as an Int64
// is read back as an Int64.
void RecordWriter::int64(int64_t v)
{
    if (v >= INT32_MIN && v <= INT32_MAX)
        compact(int32_t(v), kLarge8, kLarge16, kLarge32);
    else
        fixed8(kLarge64, v);
}

// The length counts bytes, not characters: three UTF-16 characters store 6. It is checked before
// put(), so a text that is too long leaves the record as it was.
void RecordWriter::longText(uint8_t form, const void* p, size_t n)
{
    if (n > std::numeric_limits<uint32_t>::max()) throw std::length_error("RecordWriter: value too long");
    put(kLongText);
    uint8_t* to = room(5 + n);
    to[0] = form;
    const uint32_t len = uint32_t(n);
    std::memcpy(to + 1, &len, 4);
    if (n) std::memcpy(to + 5, p, n);
}

// A text of `form`'s kind: as Latin-1 when every character is one, else as UTF-16.
void RecordWriter::latin1(const QString& v, uint8_t form)
{
    // A null text is kept apart from an empty one. The plain kind has a code for it; the other
    // kinds need a long form with kNoText so that their kind survives.
    if (v.isNull()) {
        if (form == 0) put(kNullText);
        else longText(uint8_t(form | kNoText), nullptr, 0);
        return;
    }
    const qsizetype n = v.size();
    const char16_t* s = reinterpret_cast<const char16_t*>(v.utf16());
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] > 0xFF) {
            longText(uint8_t(form | kUtf16), s, size_t(n) * 2);
            return;
        }
    }
    uint8_t* to;
    // A short code has no place for a string kind, so only plain text may use it. Five characters
    // give code 37 and five payload bytes; the limit is 223 characters, where the code reaches
    // 255.
    if (form == 0 && size_t(n) <= kShortMax) {
        put(uint8_t(kShortText + n));
        to = room(size_t(n));
    } else {
        if (size_t(n) > std::numeric_limits<uint32_t>::max()) throw std::length_error("RecordWriter: value too long");
        put(kLongText);
        to = room(5 + size_t(n));
        to[0] = uint8_t(form | kLatin1);
        const uint32_t len = uint32_t(n);
        std::memcpy(to + 1, &len, 4);
        to += 5;
    }
    for (qsizetype i = 0; i < n; ++i) to[i] = uint8_t(s[i]);
}

void RecordWriter::text(const QString& v)
{
    latin1(v, 0);
}

// Works in two passes: the first finds the form and the character count, since both the code and
// the room must be settled before any byte is written; the second converts. Empty input gives
// kShortText itself, an empty text rather than a null one.
void RecordWriter::utf8(const char* p, size_t n)
{
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    // Plain ASCII is the common case: kept as it comes.
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, u + i, 8);
        // The mask picks the top bit of each of the eight bytes; one set bit means a non-ASCII
        // byte, which the loop below then locates.
        if (w & 0x8080808080808080ull) break;
    }
    for (; i < n && u[i] < 0x80; ++i) {}
    if (i == n) {
        if (n <= kShortMax) {
            put(uint8_t(kShortText + n));
            if (n) std::memcpy(room(n), p, n);
        } else {
            longText(kLatin1, p, n);
        }
        return;
    }
    // Characters up to U+00FF (accented Portuguese) become Latin-1; any other
    // text, or bytes that are no valid UTF-8, stay UTF-8 and are decoded as
    // read, as the engine's text always was.
    size_t chars = i;
    // Counting starts after the ASCII prefix of length i. Lead bytes C2 and C3 with a continuation
    // byte cover U+0080 to U+00FF, two bytes for one character; anything else sends the whole text
    // to the UTF-8 form.
    for (size_t k = i; k < n; ++chars) {
        if (u[k] < 0x80) {
            ++k;
        } else if ((u[k] == 0xC2 || u[k] == 0xC3) && k + 1 < n && (u[k + 1] & 0xC0) == 0x80) {
            k += 2;
        } else {
            longText(kUtf8, p, n);
            return;
        }
    }
    uint8_t* to;
    if (chars <= kShortMax) {
        put(uint8_t(kShortText + chars));
        to = room(chars);
    } else {
        put(kLongText);
        to = room(5 + chars);
        to[0] = kLatin1;
        const uint32_t len = uint32_t(chars);
        std::memcpy(to + 1, &len, 4);
        to += 5;
    }
    std::memcpy(to, p, i);
    for (size_t k = i, o = i; k < n; ++o) {
        if (u[k] < 0x80) {
            to[o] = u[k++];
        } else {
            // Joins the two low bits of the lead byte with the six of the next: C3 A9 gives 0xC0 |
            // 0x29 = 0xE9.
            to[o] = uint8_t(((u[k] & 0x03) << 6) | (u[k + 1] & 0x3F));
            k += 2;
        }
    }
}

void RecordWriter::bytes(const char* p, size_t n)
{
    if (n > std::numeric_limits<uint32_t>::max()) throw std::length_error("RecordWriter: value too long");
    put(kBytes);
    uint8_t* to = room(4 + n);
    const uint32_t len = uint32_t(n);
    std::memcpy(to, &len, 4);
    if (n) std::memcpy(to + 4, p, n);
}

// The three string kinds differ only in the form passed on, which decode uses to restore the kind.
void RecordWriter::value(const rtl::Variant& v)
{
    using rtl::VarType;
    switch (v.type()) {
    case VarType::Empty: put(kEmpty); return;
    case VarType::Null: put(kNull); return;
    case VarType::Boolean: put(v.toBool() ? kTrue : kFalse); return;
    case VarType::Integer: integer(int(v.toInt64())); return;
    case VarType::Int64: int64(v.toInt64()); return;
    case VarType::Double: real(v.toDouble()); return;
    case VarType::Date: date(v.toDouble()); return;
    case VarType::Currency: fixed8(kCurrency, v.toCurrency().raw()); return;
    case VarType::UString: latin1(v.toString(), 0); return;
    case VarType::String: latin1(v.toString(), kAnsi); return;
    case VarType::OleStr: latin1(v.toString(), kOle); return;
    case VarType::ByteArray: {
        const QByteArray b = v.toBytes();
        bytes(b.constData(), size_t(b.size()));
        return;
    }
    default: {
        // Smallint, ShortInt, Byte, Word, LongWord, UInt64, Single
        put(kOther);
        uint8_t* to = room(10);
        const uint16_t kind = uint16_t(v.type());
        std::memcpy(to, &kind, 2);
        if (v.type() == VarType::Single) {
            const double d = v.toDouble();
            std::memcpy(to + 2, &d, 8);
        } else if (v.type() == VarType::UInt64) {
            // Goes through the text because values above INT64_MAX do not fit the signed route
            // used below.
            const uint64_t u = v.toString().toULongLong();
            std::memcpy(to + 2, &u, 8);
        } else {
            const int64_t i = v.toInt64();
            std::memcpy(to + 2, &i, 8);
        }
        return;
    }
    }
}

// ---------------------------------------------------------------- the store

namespace detail {

namespace {

// Room before a record in own_; its first four bytes hold the record's slot number.
constexpr size_t kOwnHeader = 8;

constexpr size_t kFirstBlock = 1024;
constexpr size_t kBlockBytes = 64 * 1024;   // later blocks grow up to this
constexpr size_t kKeptBytes = 4 * 1024;     // a first block this small outlives clear()

}  // namespace

RecordStore::~RecordStore()
{
    // Records in own_ come from malloc and need free; the blocks release themselves.
    for (void* p : own_) std::free(p);
}

void RecordStore::checkWidth(const RecordWriter& w)
{
    // A separate flag is needed because 0 is a width a record can have, so width_ alone could not
    // show whether it was set.
    if (!fixed_) {
        width_ = w.width_;
        fixed_ = true;
    }
    // Every record of a dataset has one value per field: the fields change
    // only while the dataset holds no records.
    if (w.width_ != width_) throw std::logic_error("RecordStore: records of another width");
}

// Offsets take two bytes until the payload passes 65535. With 20 values and 100 payload bytes
// there is one group offset: 1 + 20 + 2 + 100 = 123.
size_t RecordStore::bytesFor(const RecordWriter& w, bool& wide) const
{
    wide = w.size_ > 0xFFFF;
    return 1 + width_ + cell::groupCount(width_) * (wide ? 4 : 2) + w.size_;
}

void RecordStore::write(uint8_t* to, const RecordWriter& w, bool wide) const
{
    to[0] = wide ? kWide : 0;
    uint8_t* codes = to + 1;
    std::memcpy(codes, w.codes_.data(), w.count_);
    // Values the writer never reached become null, which has no payload.
    if (w.count_ < width_) std::memset(codes + w.count_, cell::kNull, width_ - w.count_);
    uint8_t* groups = codes + width_;
    const size_t n = cell::groupCount(width_);
    // Entry g is for value (g + 1) * 16. With width 40 and 20 values written, entry 0 comes from
    // the writer, but entry 1 (value 32) gets the payload's end, as groups_[1] may be left from an
    // earlier record.
    for (size_t g = 0; g < n; ++g) {
        // values not written take no room: their groups start at the end
        const uint32_t at = (g + 1) * 16 < w.count_ ? w.groups_[g] : uint32_t(w.size_);
        if (wide) {
            std::memcpy(groups + 4 * g, &at, 4);
        } else {
            const uint16_t s = uint16_t(at);
            std::memcpy(groups + 2 * g, &s, 2);
        }
    }
    if (w.size_) std::memcpy(groups + n * (wide ? 4 : 2), w.payload_.get(), w.size_);
}

// Growing blocks_ moves the Block objects but not the bytes they own, so records handed out
// earlier stay valid until clear().
RecordStore::Record RecordStore::add(const RecordWriter& w)
{
    checkWidth(w);
    bool wide = false;
    const size_t bytes = bytesFor(w, wide);
    // (A block kept from before the last clear() is filled first.)
    if (blocks_.empty() || used_ + bytes > blocks_.back().size) {
        // The first block is sized for about eight records like this one: 123 bytes give 1024,
        // 20000 bytes give 160000. The size then doubles up to 64 KB, and a larger record gets a
        // block of its own size.
        if (nextBlock_ == 0) nextBlock_ = std::max(kFirstBlock, 8 * bytes);
        Block b;
        b.size = std::max(nextBlock_, bytes);
        b.data = std::make_unique<uint8_t[]>(b.size);
        blocks_.push_back(std::move(b));
        used_ = 0;
        nextBlock_ = std::min(2 * nextBlock_, kBlockBytes);
    }
    uint8_t* r = blocks_.back().data.get() + used_;
    used_ += bytes;
    write(r, w, wide);
    return r;
}

// The old record is removed last, so when the width check or an allocation throws, the caller
// still has it intact.
RecordStore::Record RecordStore::replace(Record old, const RecordWriter& w)
{
    checkWidth(w);
    bool wide = false;
    const size_t bytes = bytesFor(w, wide);
    // Room for the slot first, so a failed allocation below leaves nothing
    // behind; grown geometrically, as posting record after record needs.
    if (own_.size() == own_.capacity()) own_.reserve(std::max<size_t>(16, 2 * own_.capacity()));
    void* base = std::malloc(kOwnHeader + bytes);
    if (!base) throw std::bad_alloc();
    const uint32_t slot = uint32_t(own_.size());
    std::memcpy(base, &slot, 4);
    own_.push_back(base);
    uint8_t* r = static_cast<uint8_t*>(base) + kOwnHeader;
    write(r, w, wide);
    // Must follow write(), which sets the whole flag byte.
    r[0] |= kOwn;
    // Frees `old` only if it had room of its own; one in a block stays there unused until clear().
    remove(old);
    return r;
}

// The last entry of own_ moves into the freed slot, so removal takes constant time: removing A
// from A, B, C leaves C, B, with C's header now saying 0.
void RecordStore::remove(Record r)
{
    if (!r || !(r[0] & kOwn)) return;
    void* base = r - kOwnHeader;
    uint32_t slot;
    std::memcpy(&slot, base, 4);
    void* last = own_.back();
    own_[slot] = last;
    std::memcpy(last, &slot, 4);
    own_.pop_back();
    // Freed last, because when the record is itself the last entry, the slot number above was
    // written into this same memory.
    std::free(base);
}

// Pointers to records are invalid afterwards, including those into a kept first block, which is
// filled again from its start.
void RecordStore::clear()
{
    for (void* p : own_) std::free(p);
    // Swapping with an empty vector gives back the capacity too, which clear() on the vector would
    // keep.
    std::vector<void*>().swap(own_);
    if (!blocks_.empty()) {
        if (blocks_.front().size <= kKeptBytes) blocks_.resize(1);
        else blocks_.clear();
    }
    used_ = 0;
    width_ = 0;
    // The next record may bring another width and also decides the size of the next new block.
    fixed_ = false;
    nextBlock_ = 0;
}

// Numbers are copied out with memcpy because payloads are packed without alignment.
rtl::Variant RecordStore::decode(uint8_t code, const uint8_t* p)
{
    if (code >= cell::kShortText)
        return rtl::Variant(QString::fromLatin1(reinterpret_cast<const char*>(p), qsizetype(code - cell::kShortText)));
    switch (code) {
    case cell::kEmpty: return rtl::Variant();
    case cell::kNull: return rtl::Variant::null();
    case cell::kFalse: return rtl::Variant(false);
    case cell::kTrue: return rtl::Variant(true);
    case cell::kInt8: return rtl::Variant(int(int8_t(p[0])));
    case cell::kInt16: { int16_t v; std::memcpy(&v, p, 2); return rtl::Variant(int(v)); }
    case cell::kInt32: { int32_t v; std::memcpy(&v, p, 4); return rtl::Variant(int(v)); }
    case cell::kLarge8: return rtl::Variant::fromInt64(int8_t(p[0]));
    case cell::kLarge16: { int16_t v; std::memcpy(&v, p, 2); return rtl::Variant::fromInt64(v); }
    case cell::kLarge32: { int32_t v; std::memcpy(&v, p, 4); return rtl::Variant::fromInt64(v); }
    case cell::kLarge64: { int64_t v; std::memcpy(&v, p, 8); return rtl::Variant::fromInt64(v); }
    case cell::kDouble: { double v; std::memcpy(&v, p, 8); return rtl::Variant(v); }
    case cell::kDate: { double v; std::memcpy(&v, p, 8); return rtl::Variant::fromDate(v); }
    case cell::kCurrency: { int64_t v; std::memcpy(&v, p, 8); return rtl::Variant(rtl::Currency::fromRaw(v)); }
    case cell::kNullText: return rtl::Variant(QString());
    case cell::kOther: {
        uint16_t kind;
        std::memcpy(&kind, p, 2);
        int64_t i;
        std::memcpy(&i, p + 2, 8);
        switch (rtl::VarType(kind)) {
        case rtl::VarType::Smallint: return rtl::Variant::fromSmallint(int16_t(i));
        case rtl::VarType::ShortInt: return rtl::Variant::fromShortInt(int8_t(i));
        case rtl::VarType::Byte: return rtl::Variant::fromByte(uint8_t(i));
        case rtl::VarType::Word: return rtl::Variant::fromWord(uint16_t(i));
        case rtl::VarType::LongWord: return rtl::Variant::fromLongWord(uint32_t(i));
        case rtl::VarType::UInt64: return rtl::Variant::fromUInt64(uint64_t(i));
        case rtl::VarType::Single: { double d; std::memcpy(&d, p + 2, 8); return rtl::Variant::fromSingle(float(d)); }
        default: return rtl::Variant::null();
        }
    }
    case cell::kBytes: {
        const uint32_t n = cell::load32(p);
        return rtl::Variant::fromBytes(QByteArray(reinterpret_cast<const char*>(p + 4), qsizetype(n)));
    }
    case cell::kLongText: {
        const uint8_t form = p[0];
        const uint32_t n = cell::load32(p + 1);
        const char* s = reinterpret_cast<const char*>(p + 5);
        QString t;
        if (form & cell::kNoText) t = QString();
        else if ((form & 3) == cell::kUtf8) t = QString::fromUtf8(s, qsizetype(n));
        else if ((form & 3) == cell::kUtf16) {
            t = QString(qsizetype(n / 2), Qt::Uninitialized);
            std::memcpy(t.data(), s, n);
        } else {
            t = QString::fromLatin1(s, qsizetype(n));
        }
        if (form & cell::kAnsi) return rtl::Variant::fromAnsiString(t);
        if (form & cell::kOle) return rtl::Variant::fromOleStr(t);
        return rtl::Variant(std::move(t));
    }
    default:
        return rtl::Variant::null();
    }
}

bool RecordStore::currencyOf(Cell c, rtl::Currency& out)
{
    int64_t i;
    double d;
    switch (c.code) {
    case kCurrency:
        std::memcpy(&i, c.p, 8);
        out = rtl::Currency::fromRaw(i);
        return true;
    case kDouble:
    case kDate:
        std::memcpy(&d, c.p, 8);
        try {
            // A double that does not fit a Currency raises; that is turned into false, so callers
            // need no handler.
            out = rtl::Currency::fromDouble(d);
        } catch (const rtl::EConvertError&) {
            return false;
        }
        return true;
    default:
        // A Currency counts ten-thousandths, so 12 becomes raw 120000. The bounds are tested
        // first, since the multiplication could overflow.
        if (!integerOf(c, i) || i > INT64_MAX / 10000 || i < INT64_MIN / 10000) return false;
        out = rtl::Currency::fromRaw(i * 10000);
        return true;
    }
}

// Called from textOf for kLongText and kNullText; going through decode and toString drops the
// string kind and keeps the characters.
bool RecordStore::longTextOf(Cell c, QString& out)
{
    if (c.code == kNullText) {
        out = QString();
        return true;
    }
    out = decode(c.code, c.p).toString();
    return true;
}

void RecordStore::values(const uint8_t* r, std::vector<rtl::Variant>& out) const
{
    out.clear();
    out.reserve(width_);
    if (!r) {
        out.assign(width_, rtl::Variant::null());
        return;
    }
    const bool wide = r[0] & kWide;
    const uint8_t* codes = r + 1;
    // Reading the whole record needs no group offsets: it starts past them and moves on by the
    // size of each value, where value() would walk its group again for every field.
    const uint8_t* p = codes + width_ + cell::groupCount(width_) * (wide ? 4 : 2);
    for (size_t i = 0; i < width_; ++i) {
        out.push_back(decode(codes[i], p));
        p += cell::size(codes[i], p);
    }
}

}  // namespace detail

}  // namespace db
