#include "finance/paymentfiles/core/LeituraRegistro.h"

#include "rtl/Encoding.h"
#include "rtl/Text.h"

#include <stdexcept>

namespace pagfor {

QString RegistroLido::campo(int de, int ate) const
{
    if (de < 1 || ate < de || ate > largura_)
        throw std::logic_error(QStringLiteral("campo %1-%2 fora do registro de %3 posições")
                                   .arg(de).arg(ate).arg(largura_).toStdString());
    if (de > linha_.size()) return QString();
    return rtl::fromCp1252(linha_.mid(de - 1, ate - de + 1));
}

QString RegistroLido::aparado(int de, int ate) const
{
    return rtl::Trim(campo(de, ate));
}

}  // namespace pagfor
