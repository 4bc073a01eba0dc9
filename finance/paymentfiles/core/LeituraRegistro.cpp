/*
 * Turns 1-based, inclusive positions into byte offsets of one line and decodes the bytes found
 * there. The bounds are checked against the layout's width before the line's own length matters,
 * so a wrong column map throws logic_error even when the line is short.
 */
#include "finance/paymentfiles/core/LeituraRegistro.h"

#include "rtl/Encoding.h"
#include "rtl/Text.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace pagfor {

QString RegistroLido::campo(int de, int ate) const
{
    if (de < 1 || ate < de || ate > largura_)
        throw std::logic_error(u"campo %1-%2 fora do registro de %3 posições"_s
                                   .arg(de).arg(ate).arg(largura_).toStdString());
    if (de > linha_.size()) return QString();
    // Positions 3 to 5 start at offset 2 and take 5 - 2 = 3 bytes; on a line of 4 bytes the min
    // cuts that to 2.
    return rtl::fromCp1252(linha_.constData() + de - 1, std::min<qsizetype>(ate, linha_.size()) - (de - 1));
}

QString RegistroLido::campo(const CampoRegistro& c) const
{
    // Tested before delegating so that the message can carry the field's name.
    if (c.de < 1 || c.ate < c.de || c.ate > largura_)
        throw std::logic_error(u"campo %1 (%2-%3) fora do registro de %4 posições"_s
                                   .arg(QLatin1String(c.nome)).arg(c.de).arg(c.ate).arg(largura_).toStdString());
    return campo(c.de, c.ate);
}

QString RegistroLido::aparado(const CampoRegistro& c) const
{
    return rtl::Trim(campo(c));
}

QString RegistroLido::aparado(int de, int ate) const
{
    if (de < 1 || ate < de || ate > largura_) return rtl::Trim(campo(de, ate));   // refused there
    // Trimmed on the bytes (blanks and control bytes are the same characters
    // in Windows-1252): one text made, of what is kept.
    qsizetype i = std::min<qsizetype>(de - 1, linha_.size());
    // With both ends held to the line's length, a line that stops before the field gives i = f and
    // neither loop reads a byte.
    qsizetype f = std::min<qsizetype>(ate, linha_.size());
    const auto* b = reinterpret_cast<const unsigned char*>(linha_.constData());
    while (i < f && b[i] <= ' ') ++i;
    while (f > i && b[f - 1] <= ' ') --f;
    if (de > linha_.size()) return QString();
    return rtl::fromCp1252(linha_.constData() + i, f - i);
}

}  // namespace pagfor
