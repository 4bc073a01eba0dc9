/*
 * Writes an amount in words by splitting the rounded cents into a whole part and a rest below 100.
 * inteiroPorExtenso cuts the whole part into groups of three digits, trio words each nonzero
 * group, and ValorPorExtenso adds the unit names, the cents and the sign.
 */
#include "rtl/Extenso.h"

#include <QStringList>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace rtl {

namespace {

const char* const kUnidades[] = {"",      "um",    "dois",   "três",    "quatro",   "cinco",    "seis",
                                 "sete",  "oito",  "nove",   "dez",     "onze",     "doze",     "treze",
                                 "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char* const kDezenas[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const kCentenas[] = {"",          "cento",      "duzentos",  "trezentos", "quatrocentos",
                                 "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// 1..999
QString trio(int n)
{
    // A hundred alone is "cem"; 101 to 199 take "cento" from the table, so 121 gives "cento e
    // vinte e um".
    if (n == 100) return u"cem"_s;
    QStringList partes;
    if (n >= 100) partes << QString::fromUtf8(kCentenas[n / 100]);
    const int resto = n % 100;
    if (resto >= 20) {
        partes << QString::fromUtf8(kDezenas[resto / 10]);
        if (resto % 10) partes << QString::fromUtf8(kUnidades[resto % 10]);
    } else if (resto > 0) {
        partes << QString::fromUtf8(kUnidades[resto]);
    }
    return partes.join(u" e "_s);
}

struct Escala {
    const char* singular;
    const char* plural;
};
// Index 0 is the units group; 1 thousands; 2 millions; ...
const Escala kEscalas[] = {{"", ""}, {"mil", "mil"}, {"milhão", "milhões"}, {"bilhão", "bilhões"}, {"trilhão", "trilhões"}};

// The whole part (> 0) in words, and whether it ends in an exact million or above.
QString inteiroPorExtenso(uint64_t n, bool& redondoMilhoes)
{
    std::vector<int> grupos;
    // Lowest group first, so the position is the index into kEscalas: 1234567 gives 567, 234, 1.
    // The five scales there require n below 10^15.
    for (uint64_t m = n; m > 0; m /= 1000) grupos.push_back(int(m % 1000));
    QStringList partes;
    int ultimoNaoZero = -1;
    for (int i = 0; i < int(grupos.size()); ++i)
        if (grupos[i]) { ultimoNaoZero = i; break; }
    // 2000000 has its lowest nonzero group at index 2 and later takes "de"; 2000001 has it at 0
    // and does not.
    redondoMilhoes = ultimoNaoZero >= 2;
    for (int i = int(grupos.size()) - 1; i >= 0; --i) {
        const int g = grupos[i];
        if (g == 0) continue;
        QString texto;
        if (i == 1 && g == 1) texto = u"mil"_s;
        else {
            texto = trio(g);
            if (i >= 1) texto += u' ' + QString::fromUtf8(g == 1 ? kEscalas[i].singular : kEscalas[i].plural);
        }
        if (!partes.isEmpty()) {
            // "e" before the last group when it is below a hundred or a round hundred.
            const bool ultimo = i == ultimoNaoZero;
            // 1100 gives "mil e cem", but 1234 gives "mil duzentos e trinta e quatro".
            partes << ((ultimo && (g < 100 || g % 100 == 0)) ? u"e"_s : QString());
            // An empty entry left in the list would make the join write two blanks.
            if (partes.last().isEmpty()) partes.removeLast();
        }
        partes << texto;
    }
    return partes.join(u' ');
}

}  // namespace

QString ValorPorExtenso(Currency valor, const UnidadesExtenso& u)
{
    int64_t centavosTotais = valor.toCentsRounded();
    // The sign is read after rounding, so a negative amount that rounds to zero cents gets no
    // "menos".
    const bool negativo = centavosTotais < 0;
    if (negativo) centavosTotais = -centavosTotais;
    const uint64_t inteiro = uint64_t(centavosTotais) / 100;
    const int centavos = int(uint64_t(centavosTotais) % 100);

    QString texto;
    if (inteiro > 0) {
        bool redondo = false;
        texto = inteiroPorExtenso(inteiro, redondo);
        texto += redondo ? u" de "_s : u" "_s;
        texto += inteiro == 1 ? u.inteiroSingular : u.inteiroPlural;
    }
    if (centavos > 0) {
        // The joining "e" needs a whole part before it; without one the text starts with the
        // cents.
        if (!texto.isEmpty()) texto += u" e "_s;
        texto += trio(centavos) + u' ' + (centavos == 1 ? u.centavoSingular : u.centavoPlural);
    }
    if (texto.isEmpty()) texto = u"zero "_s + u.inteiroPlural;
    if (negativo) texto = u"menos "_s + texto;
    return texto;
}

}  // namespace rtl
