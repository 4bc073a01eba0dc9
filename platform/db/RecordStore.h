#pragma once
// How a dataset keeps its records: each record is one compact run of bytes
// (a kind code per value, then the values packed: nulls take no room, small
// integers one to four bytes, text as Latin-1 where it can), and a value
// becomes an rtl::Variant only when it is read. A value read back has the
// kind and contents it was written with.

#include "rtl/Variant.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace db {

namespace detail {

class RecordStore;

// What each value of a record is, one byte per value, followed by the values'
// bytes in field order.
namespace cell {
enum : uint8_t {
    kEmpty, kNull, kFalse, kTrue,
    kInt8, kInt16, kInt32,                 // Integer
    kLarge8, kLarge16, kLarge32, kLarge64, // Int64
    kDouble, kDate, kCurrency,             // eight bytes
    kOther,      // the other number kinds: [kind: 2][eight bytes]
    kLongText,   // [form: 1][bytes: 4][text]
    kBytes,      // [bytes: 4][bytes]
    kNullText,   // a UString holding no text at all
    kCodes,
    kShortText = 32,   // 32 + n: a UString of n Latin-1 characters
};
constexpr size_t kShortMax = 255 - kShortText;
// kLongText forms: how the text is kept, and its kind.
enum : uint8_t { kLatin1 = 0, kUtf8 = 1, kUtf16 = 2, kAnsi = 4, kOle = 8, kNoText = 16 };

inline uint32_t load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Bytes a value's payload takes.
inline size_t size(uint8_t code, const uint8_t* p)
{
    constexpr uint8_t kVariable = 0xFF;   // the payload gives its length
    constexpr uint8_t kSizes[kCodes] = {
        0, 0, 0, 0,           // kEmpty, kNull, kFalse, kTrue
        1, 2, 4,              // kInt8, kInt16, kInt32
        1, 2, 4, 8,           // kLarge8 ... kLarge64
        8, 8, 8,              // kDouble, kDate, kCurrency
        10,                   // kOther
        kVariable, kVariable, // kLongText, kBytes
        0,                    // kNullText
    };
    static_assert(kCodes == 18 && kShortText >= kCodes);
    if (code >= kShortText) return size_t(code - kShortText);
    const uint8_t s = code < kCodes ? kSizes[code] : 0;
    if (s != kVariable) return s;
    return code == kLongText ? 5 + load32(p + 1) : 4 + load32(p);
}

// A record's group offsets: where values 16, 32, 48... start in its payload.
inline size_t groupCount(size_t width) { return width > 16 ? (width - 1) / 16 : 0; }
}  // namespace cell

}  // namespace detail

// Writes one record, value by value in field order. A driver's cursor writes
// the values it reads straight into it; anything else goes through value().
class RecordWriter {
public:
    RecordWriter() = default;
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Starts a record of `width` values; those not written are null.
    void start(size_t width);
    size_t written() const { return count_; }
    // Gives back the room a long record took.
    void trim();

    void null() { put(detail::cell::kNull); }
    void integer(int v);                 // an Integer
    void int64(int64_t v);               // an Int64
    void real(double v) { fixed8(detail::cell::kDouble, v); }
    void date(double v) { fixed8(detail::cell::kDate, v); }
    void text(const QString& v);         // a UString
    void utf8(const char* p, size_t n);  // a UString given as UTF-8
    void bytes(const char* p, size_t n); // a ByteArray
    void value(const rtl::Variant& v);   // any kind

private:
    friend class detail::RecordStore;

    void put(uint8_t code)
    {
        if (count_ >= width_) tooMany();
        if ((count_ & 15) == 0 && count_ != 0) groups_[(count_ >> 4) - 1] = uint32_t(size_);
        codes_[count_++] = code;
    }
    uint8_t* room(size_t n)
    {
        if (size_ + n > cap_) grow(n);
        uint8_t* p = payload_.get() + size_;
        size_ += n;
        return p;
    }
    template <typename T>
    void fixed8(uint8_t code, T v)
    {
        static_assert(sizeof(T) == 8);
        put(code);
        std::memcpy(room(8), &v, 8);
    }
    // A number within 32 bits in the fewest bytes: one, two or four, each
    // width under its own code.
    void compact(int32_t v, uint8_t code8, uint8_t code16, uint8_t code32);
    void longText(uint8_t form, const void* p, size_t n);
    void latin1(const QString& v, uint8_t form);
    [[noreturn]] void tooMany() const;
    void grow(size_t n);

    size_t width_ = 0;
    size_t count_ = 0;
    std::vector<uint8_t> codes_;
    std::vector<uint32_t> groups_;   // payload offset of values 16, 32, 48...
    std::unique_ptr<uint8_t[]> payload_;
    size_t size_ = 0;
    size_t cap_ = 0;
};

namespace detail {

// The records of a dataset, the same number of values in each. A record is
// a pointer to its bytes; a null pointer is a record of null values.
// Records read from a cursor are kept in large blocks (a record costs no
// allocation of its own); a record written again gets room of its own, freed
// when it is written again or removed.
class RecordStore {
public:
    using Record = uint8_t*;

    RecordStore() = default;
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Values per record; fixed by the first record after clear().
    size_t width() const { return width_; }
    // Keeps the record the writer holds among the loaded ones.
    Record add(const RecordWriter& w);
    // Keeps the record the writer holds in room of its own, in place of `old`
    // (removed; may be null).
    Record replace(Record old, const RecordWriter& w);
    // A record's room is given back (at clear() for one in the blocks).
    void remove(Record r);
    // Releases every record (a small first block stays for the next open).
    void clear();

    rtl::Variant value(const uint8_t* r, size_t i) const
    {
        if (!r || i >= width_) return rtl::Variant::null();
        const uint8_t code = r[1 + i];
        if (code == cell::kNull) return rtl::Variant::null();
        return decode(code, cell(r, i));
    }
    // Null or Empty.
    bool isNull(const uint8_t* r, size_t i) const
    {
        if (!r || i >= width_) return true;
        const uint8_t code = r[1 + i];
        return code == cell::kNull || code == cell::kEmpty;
    }
    void values(const uint8_t* r, std::vector<rtl::Variant>& out) const;

    // A stored value read in place, without a variant.
    struct Cell {
        uint8_t code = cell::kNull;
        const uint8_t* p = nullptr;
    };
    Cell cellAt(const uint8_t* r, size_t i) const
    {
        if (!r || i >= width_) return {};
        const uint8_t code = r[1 + i];
        return {code, code <= cell::kTrue ? nullptr : cell(r, i)};
    }
    // An Integer or Int64 value.
    static bool integerOf(Cell c, int64_t& out)
    {
        switch (c.code) {
        case cell::kInt8: case cell::kLarge8: out = int8_t(c.p[0]); return true;
        case cell::kInt16: case cell::kLarge16: { int16_t v; std::memcpy(&v, c.p, 2); out = v; return true; }
        case cell::kInt32: case cell::kLarge32: { int32_t v; std::memcpy(&v, c.p, 4); out = v; return true; }
        case cell::kLarge64: std::memcpy(&out, c.p, 8); return true;
        default: return false;
        }
    }
    // An Integer, Int64, Double, Date or Currency value as rtl::Variant::toDouble gives it.
    static bool numberOf(Cell c, double& out)
    {
        int64_t i;
        switch (c.code) {
        case cell::kDouble: case cell::kDate: std::memcpy(&out, c.p, 8); return true;
        case cell::kCurrency: std::memcpy(&i, c.p, 8); out = rtl::Currency::fromRaw(i).toDouble(); return true;
        default:
            if (!integerOf(c, i)) return false;
            out = double(i);
            return true;
        }
    }
    // An Integer, Int64, Double, Date or Currency value as rtl::Variant::toCurrency gives it
    // (false where that raises).
    static bool currencyOf(Cell c, rtl::Currency& out);
    // A text value's characters (of any string kind).
    static bool textOf(Cell c, QString& out)
    {
        if (c.code >= cell::kShortText) {
            out = QString::fromLatin1(reinterpret_cast<const char*>(c.p), qsizetype(c.code - cell::kShortText));
            return true;
        }
        return (c.code == cell::kLongText || c.code == cell::kNullText) && longTextOf(c, out);
    }

private:
    static bool longTextOf(Cell c, QString& out);
    void checkWidth(const RecordWriter& w);
    size_t bytesFor(const RecordWriter& w, bool& wide) const;
    void write(uint8_t* to, const RecordWriter& w, bool wide) const;
    // Where value i's payload starts: from its group's offset, past the values before it.
    const uint8_t* cell(const uint8_t* r, size_t i) const
    {
        const bool wide = r[0] & kWide;
        const uint8_t* codes = r + 1;
        const uint8_t* groups = codes + width_;
        const uint8_t* payload = groups + cell::groupCount(width_) * (wide ? 4 : 2);
        const size_t g = i >> 4;
        size_t at = 0;
        if (g) {
            if (wide) {
                at = cell::load32(groups + 4 * (g - 1));
            } else {
                uint16_t s;
                std::memcpy(&s, groups + 2 * (g - 1), 2);
                at = s;
            }
        }
        for (size_t j = g << 4; j < i; ++j) at += cell::size(codes[j], payload + at);
        return payload + at;
    }
    static rtl::Variant decode(uint8_t code, const uint8_t* p);

    // Byte 0 of a record.
    static constexpr uint8_t kWide = 0x1;   // group offsets of four bytes (else two)
    static constexpr uint8_t kOwn = 0x2;    // room of its own, with a slot number before it

    struct Block {
        std::unique_ptr<uint8_t[]> data;
        size_t size = 0;
    };
    std::vector<Block> blocks_;
    size_t used_ = 0;          // bytes taken in the last block
    size_t width_ = 0;
    bool fixed_ = false;       // width_ set by a record
    size_t nextBlock_ = 0;     // bytes of the next block
    std::vector<void*> own_;   // records with room of their own
};

}  // namespace detail

}  // namespace db
