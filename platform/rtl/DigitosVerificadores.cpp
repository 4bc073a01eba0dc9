/*
 * Tests CNPJ and CPF numbers by recomputing their two check digits from weighted sums and
 * comparing them with the last two digits of the text.
 */
#include "rtl/DigitosVerificadores.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace rtl {

namespace {

// The digits of the text; false when it holds anything but digits and the
// separators allowed.
bool digitos(const QString& texto, const QString& separadores, std::vector<int>& d)
{
    for (QChar c : texto) {
        if (c >= u'0' && c <= u'9') d.push_back(c.unicode() - u'0');
        else if (!separadores.contains(c)) return false;
    }
    return true;
}

}  // namespace

bool CnpjValido(const QString& texto)
{
    std::vector<int> d;
    if (!digitos(texto, u" -./"_s, d)) return false;
    // Text without digits counts as valid, so a caller that requires a number must test for that
    // itself.
    if (d.empty()) return true;
    if (d.size() != 14) return false;

    static constexpr int pesos[13] = {5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    int soma = 0;
    // Starting at pesos[1] lines the 12 digits up with the end of the table, which the second sum
    // uses whole. A remainder of 10 becomes 0.
    for (int i = 0; i < 12; ++i) soma += d[size_t(i)] * pesos[i + 1];
    const int dv1 = soma % 11 % 10;
    soma = 0;
    for (int i = 0; i < 13; ++i) soma += d[size_t(i)] * pesos[i];
    const int dv2 = soma % 11 % 10;
    return d[12] == dv1 && d[13] == dv2;
}

bool CpfValido(const QString& texto)
{
    std::vector<int> d;
    if (!digitos(texto, u" -."_s, d)) return false;
    if (d.empty()) return true;
    if (d.size() != 11) return false;

    // Ascending weights, remainder by 11 taken modulo 10: the published rule.
    int soma = 0;
    for (int i = 0; i < 9; ++i) soma += d[size_t(i)] * (i + 1);
    const int dv1 = soma % 11 % 10;
    // dv1 stands in for the tenth digit, with weight 9; the first digit has weight 0, so the loop
    // starts at 1.
    soma = dv1 * 9;
    for (int i = 1; i < 9; ++i) soma += d[size_t(i)] * i;
    const int dv2 = soma % 11 % 10;
    return d[9] == dv1 && d[10] == dv2;
}

}  // namespace rtl
