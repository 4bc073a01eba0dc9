#include "contract/CheckCGC.h"

#include <vector>

TCheckCGC::TCheckCGC(vcl::Component* owner, const QString& name) : vcl::Component(owner, name) {}

void TCheckCGC::SetNumero(const QString& numero)
{
    if (numero == numero_) return;
    numero_ = numero;
    Valid = ValidaCGC(numero);
}

bool TCheckCGC::ValidaCGC(const QString& texto)
{
    std::vector<int> d;
    for (QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            d.push_back(c.unicode() - u'0');
        else if (c != u' ' && c != u'-' && c != u'.' && c != u'/')
            return false;
    }
    if (d.empty()) return true;
    if (d.size() != 14) return false;

    static constexpr int pesos[13] = {5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    int soma = 0;
    for (int i = 0; i < 12; ++i) soma += d[size_t(i)] * pesos[i + 1];
    const int dv1 = soma % 11 % 10;
    soma = 0;
    for (int i = 0; i < 13; ++i) soma += d[size_t(i)] * pesos[i];
    const int dv2 = soma % 11 % 10;
    return d[12] == dv1 && d[13] == dv2;
}
