#include "finance/creditid/Dinheiro.h"

#include "rtl/Decimal.h"

using namespace Qt::StringLiterals;

namespace creditid {

Centavos centavos(double valor)
{
    // The amount as the decimal it was typed or stored as (the shortest that
    // reads back as this double), rounded to cents once; beyond the range of
    // cents it raises instead of wrapping.
    return rtl::Decimal::fromDouble(valor).toCents();
}

double reais(Centavos c) { return static_cast<double>(c) / 100.0; }

QString formataValor(Centavos c)
{
    const bool negativo = c < 0;
    const unsigned long long a = negativo ? static_cast<unsigned long long>(-c) : static_cast<unsigned long long>(c);
    QString inteiro = QString::number(a / 100);
    for (int i = inteiro.size() - 3; i > 0; i -= 3) inteiro.insert(i, QLatin1Char('.'));
    return (negativo ? u"-"_s : QString()) + inteiro + QLatin1Char(',')
           + u"%1"_s.arg(a % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace creditid
