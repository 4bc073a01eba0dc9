#pragma once
// An amount written out in Brazilian Portuguese, with the unit names the
// caller configures ("real", "reais", "centavo", "centavos" on cheques,
// receipts and duplicates). The same amount always gives the same text;
// words are separated by single blanks.

#include "rtl/Currency.h"

#include <QString>

namespace rtl {

using namespace Qt::StringLiterals;

struct UnidadesExtenso {
    QString inteiroSingular = u"real"_s;
    QString inteiroPlural = u"reais"_s;
    QString centavoSingular = u"centavo"_s;
    QString centavoPlural = u"centavos"_s;
};

// Rounded to cents half away from zero; a negative amount is written as its
// absolute value preceded by "menos". Zero gives "zero reais". Amounts below
// one real give only the cents; exact millions and above take "de" before the
// unit ("um milhão de reais").
QString ValorPorExtenso(Currency valor, const UnidadesExtenso& unidades = {});

}  // namespace rtl
