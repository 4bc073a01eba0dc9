#include "finance/creditid/Dinheiro.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace creditid {

Centavos centavos(double valor)
{
    // To millionths first: a decimal amount's representation error is far
    // below that, so the cent half is decided on the decimal value.
    const long double micros = std::nearbyint(static_cast<long double>(valor) * 1000000.0L);
    const long long m = static_cast<long long>(micros);
    const long long inteiro = m / 10000;
    const long long resto = m % 10000;
    if (resto >= 5000) return inteiro + 1;
    if (resto <= -5000) return inteiro - 1;
    return inteiro;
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
