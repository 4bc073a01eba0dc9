/*
 * Converts text between UTF-16 and Windows-1252 bytes, with kHigh serving both directions. The
 * encoding functions all end in appendCp1252, which looks codes up through encode, while
 * fromCp1252 indexes the table directly.
 */
#include "rtl/Encoding.h"

namespace rtl {

namespace {

// 0x80..0x9F; the five bytes Windows leaves undefined map to the C1 control
// of the same number, so that they survive a round trip.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char encode(char32_t cp)
{
    // These codes equal their byte. U+0080 to U+009F go to the search instead: U+0081 is in the
    // table and gives 0x81, U+0080 is not and gives '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return char(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return char(0x80 + i);
    return '?';
}

}  // namespace

QByteArray toCp1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    appendCp1252(out, text);
    return out;
}

void appendCp1252(QByteArray& out, QStringView text)
{
    const qsizetype inicio = out.size();
    // One byte per UTF-16 unit is the upper limit; a surrogate pair writes one byte for two units,
    // so the final truncate cuts the surplus.
    out.resize(inicio + text.size());
    char* p = out.data() + inicio;
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            *p++ = char(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            *p++ = '?';  // a pair of surrogates is one character, one '?'
            ++i;
        } else {
            *p++ = encode(c);
        }
    }
    out.truncate(p - out.constData());
}

QString fromCp1252(const QByteArray& bytes)
{
    return fromCp1252(bytes.constData(), bytes.size());
}

QString fromCp1252(const char* bytes, qsizetype n)
{
    if (n <= 0) {
        QString vazio;
        vazio.reserve(0);   // empty, not null, as always
        return vazio;
    }
    QString out(n, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char u = static_cast<unsigned char>(bytes[i]);
        // The unsigned copy keeps the index positive where char is signed: byte 0x80 gives
        // kHigh[0], the euro sign.
        o[i] = u >= 0x80 && u < 0xA0 ? kHigh[u - 0x80] : char16_t(u);
    }
    return out;
}

QByteArray toCp1252Lines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        out += toCp1252(line);
        out += "\r\n";
    }
    return out;
}

}  // namespace rtl
