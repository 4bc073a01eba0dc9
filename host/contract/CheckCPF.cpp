#include "contract/CheckCPF.h"

#include <vector>

TCheckCPF::TCheckCPF(vcl::Component* owner, const QString& name) : vcl::Component(owner, name) {}

void TCheckCPF::SetNumero(const QString& numero)
{
    if (numero == numero_) return;
    numero_ = numero;
    Valid = ValidaCPF(numero);
}

bool TCheckCPF::ValidaCPF(const QString& texto)
{
    std::vector<int> d;
    for (QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            d.push_back(c.unicode() - u'0');
        else if (c != u' ' && c != u'-' && c != u'.')
            return false;
    }
    if (d.empty()) return true;
    if (d.size() != 11) return false;

    // Ascending weights, remainder by 11 taken modulo 10: the published rule.
    int soma = 0;
    for (int i = 0; i < 9; ++i) soma += d[size_t(i)] * (i + 1);
    const int dv1 = soma % 11 % 10;
    soma = dv1 * 9;
    for (int i = 1; i < 9; ++i) soma += d[size_t(i)] * i;
    const int dv2 = soma % 11 % 10;
    return d[9] == dv1 && d[10] == dv2;
}
