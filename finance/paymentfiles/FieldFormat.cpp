/*
 * Turns texts, amounts and dates into the pieces of fixed-width records, and joins some of them
 * into boleto bar codes. Filling and cutting are kept apart: the fillers return a longer text
 * whole, and a caller that needs an exact width cuts first with Primeiros. Both bar-code builders
 * share the same fillers and free-field rule, and differ in where the check digit and the due-date
 * factor come from.
 */
#include "finance/paymentfiles/FieldFormat.h"

#include "finance/paymentfiles/Registro.h"

#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

#include <charconv>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace pagfor {

// Starts from the UTF-16 length and takes one off for each surrogate pair; half a pair standing
// alone still counts as one character.
int Caracteres(const QString& texto)
{
    qsizetype n = texto.size();
    for (qsizetype i = 0; i + 1 < texto.size(); ++i)
        if (texto[i].isHighSurrogate() && texto[i + 1].isLowSurrogate()) {
            --n;
            ++i;
        }
    return int(n);
}

QString CompletaZerosEsquerda(const QString& texto, int largura)
{
    const int n = Caracteres(texto);
    return n >= largura ? texto : QString(largura - n, u'0') + texto;
}

QString CompletaEspacosDireita(const QString& texto, int largura)
{
    const int n = Caracteres(texto);
    return n >= largura ? texto : texto + QString(largura - n, u' ');
}

QString ApenasAlfanumericos(const QString& texto)
{
    QString r;
    for (QChar c : texto)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) r += c;
    return r;
}

QString SomenteDigitos(const QString& texto)
{
    QString r;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') r += c;
    return r;
}

QString Primeiros(const QString& texto, int n)
{
    qsizetype i = 0;
    // Each round moves over one character, which is two units for a surrogate pair, so the cut
    // falls between characters. An n of zero or less gives an empty text.
    for (int lidos = 0; lidos < n && i < texto.size(); ++lidos)
        i += texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate() ? 2 : 1;
    return texto.left(i);
}

QString CampoNome(const QString& texto, int n)
{
    return rtl::SemAcentos(CompletaEspacosDireita(rtl::UpperCase(Primeiros(texto, n)), n));
}

QString CampoNomeLimpo(const QString& texto, int n)
{
    return CompletaEspacosDireita(rtl::UpperCase(Primeiros(rtl::SemAcentos(texto), n)), n);
}

QString ValorCentavos(rtl::Currency valor, int digitos)
{
    const int64_t centavos = valor.toCentsRounded();
    const QString numero = CompletaZerosEsquerda(QString::number(std::llabs(centavos)), digitos);
    // The sign counts in the width: -12.34 in 10 digits becomes "-0000001234", 11 characters. As
    // the digits alone already fill the field, a negative amount is reported here even when it is
    // small.
    if (numero.size() + (centavos < 0 ? 1 : 0) > digitos) AvisaCampo(ValorNaoCabe(valor, digitos));
    return centavos < 0 ? u'-' + numero : numero;
}

namespace {

// As the "dd", "mm", "yyyy" of a date mask: the number zero-filled on the
// left to the width, never cut (a minus sign, if any, counts in the width).
void acrescentaNumero(QString& texto, int valor, int largura)
{
    // Room enough for any int, whose longest text has 11 characters, so the conversion cannot run
    // out of space.
    char digitos[16];
    const auto fim = std::to_chars(digitos, digitos + sizeof digitos, valor).ptr;
    for (auto n = fim - digitos; n < largura; ++n) texto += u'0';
    texto += QLatin1StringView(digitos, fim - digitos);
}

}  // namespace

// Written straight from the date's parts: the same text as the masks
// "ddmmyyyy" and "hhnnss", without reading a mask for every record.
QString DataDDMMAAAA(rtl::TDateTime data)
{
    const rtl::DateParts p = rtl::DecodeDateTime(data);
    QString texto;
    texto.reserve(8);
    acrescentaNumero(texto, p.day, 2);
    acrescentaNumero(texto, p.month, 2);
    acrescentaNumero(texto, p.year, 4);
    return texto;
}

QString HoraHHNNSS(rtl::TDateTime hora)
{
    const rtl::DateParts p = rtl::DecodeDateTime(hora);
    QString texto;
    texto.reserve(6);
    acrescentaNumero(texto, p.hour, 2);
    acrescentaNumero(texto, p.minute, 2);
    acrescentaNumero(texto, p.second, 2);
    return texto;
}

QString TipoPessoa(const QString& tipo) { return tipo == u"F" ? u"1"_s : u"2"_s; }

QString PercentualReceita(rtl::Currency valor, rtl::Currency receita)
{
    const int64_t r = receita.raw();
    if (r == 0) throw rtl::EConvertError(u"Divisão por zero"_s);
    // The product can exceed 64 bits, hence the wider type. Both raw values carry the same scale,
    // which cancels in the division: 50.00 out of 1000.00 gives 500, written "0000500".
    const __int128 num = __int128(valor.raw()) * 10000;
    const __int128 divisor = r < 0 ? -__int128(r) : __int128(r);
    const bool negativo = (num < 0) != (r < 0);
    const __int128 absNum = num < 0 ? -num : num;
    __int128 q = absNum / divisor;
    const __int128 dobro = (absNum % divisor) * 2;
    // Twice the remainder is compared with the divisor to find the half without fractions. An
    // exact tie goes up only from an odd quotient: 1.5 becomes 2, but 0.5 stays 0.
    if (dobro > divisor || (dobro == divisor && q % 2 != 0)) ++q;
    const QString digitos = CompletaZerosEsquerda(QString::number(qint64(q)), 7);
    // A negative share that rounds to zero loses its sign, which avoids "-0000000".
    return negativo && q != 0 ? u'-' + digitos : digitos;
}

int FatorVencimento(rtl::TDateTime vencimento)
{
    static const rtl::TDateTime base = rtl::EncodeDate(1997, 10, 7);
    const int dias = int(rtl::DateOf(vencimento) - base);
    if (dias <= 9999) return dias;
    // Day 10000 gives 1000, day 18999 gives 9999 and day 19000 is back at 1000. A date before the
    // base never gets here: its negative count is returned as it is.
    return (dias - 10000) % 9000 + 1000;
}

int DigitoCodigoBarras(const QString& codigoBarras)
{
    // Brings the code to at least 44 characters, so the loop can index 43 down to 0 whatever the
    // input; blanks inside the code become zeros too.
    const QString codigo = CompletaEspacosDireita(rtl::Trim(codigoBarras).left(44), 44).replace(u' ', u'0');
    int soma = 0;
    int peso = 2;
    for (int i = 43; i >= 0; --i) {
        // The skip also leaves the weight as it was, so the digits to the left of the check digit
        // carry on the 2 to 9 cycle as if that position did not exist.
        if (i == 4) continue;
        const QChar c = codigo[i];
        const int digito = (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
        soma += digito * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    // A sum of 25 leaves 3 and gives digit 8. Remainders 0 and 1 would give 11 and 10, which do
    // not fit one position, so they become 1.
    return (r == 0 || r == 1 || r == 10) ? 1 : 11 - r;
}

}  // namespace pagfor

namespace pagfor {

namespace {

QString campoLivre25(const QString& campoLivre)
{
    return CompletaEspacosDireita(rtl::UpperCase(rtl::SemAcentos(campoLivre)), 25);
}

}  // namespace

QString CodigoBarrasInformado(const QString& banco, const QString& digito, const QString& fator,
                              rtl::Currency valor, const QString& campoLivre)
{
    // The parts add up to 44 characters (3+1+1+4+10+25) as long as none exceeds its width and the
    // digit is not empty.
    return CompletaZerosEsquerda(banco, 3) + u'9' + digito.left(1) + CompletaZerosEsquerda(fator, 4) +
           ValorCentavos(valor, 10) + campoLivre25(campoLivre);
}

QString CodigoBarrasCalculado(const QString& banco, rtl::TDateTime vencimento, rtl::Currency valor,
                              const QString& campoLivre)
{
    // The "0" after the "9" holds the check digit's place, so that the other positions are already
    // final when the digit is worked out.
    QString codigo = CompletaZerosEsquerda(banco, 3) + u"90"_s +
                     CompletaZerosEsquerda(QString::number(FatorVencimento(vencimento)), 4) +
                     ValorCentavos(valor, 10) + campoLivre25(campoLivre);
    // Index 4 is the check digit's place only while the bank code has no more than three
    // characters; a longer one would shift the whole code.
    codigo[4] = QChar(u'0' + DigitoCodigoBarras(codigo));
    return codigo;
}

}  // namespace pagfor
