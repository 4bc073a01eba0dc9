/*
 * Trims, pads, justifies and filters texts for fixed-width output. The functions share no state
 * and return new strings. The larger ones are put together from the small: AlinhaDireita from
 * ReplicaCaracter and TiraBrancos, FormataNumero8 and FormataNumero15 from SomenteNumeros.
 */
#include "Rotinas.h"

#include "rtl/Text.h"

namespace fw {

QString TiraBrancosEsquerda(const QString& texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == u' ') ++i;
    return texto.mid(i);
}

QString TiraBrancosDireita(const QString& texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto[n - 1] == u' ') --n;
    return texto.left(n);
}

QString TiraBrancos(const QString& texto)
{
    return TiraBrancosEsquerda(TiraBrancosDireita(texto));
}

// A count of zero or less gives an empty text, which AlinhaDireita relies on when the text is
// already wider than the column.
QString ReplicaCaracter(QChar caracter, int quantidade)
{
    return quantidade > 0 ? QString(quantidade, caracter) : QString();
}

QString ReplicaTexto(const QString& texto, int quantidade)
{
    return quantidade > 0 ? texto.repeated(quantidade) : QString();
}

// The width is measured on the text as given, before its blanks are trimmed.
QString AlinhaDireita(const QString& texto, int largura)
{
    return ReplicaCaracter(u' ', largura - int(texto.size())) + TiraBrancos(texto);
}

QString NomeMes(uint8_t mes)
{
    static const char16_t* const nomes[] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",
                                            u"Maio",    u"Junho",     u"Julho",    u"Agosto",
                                            u"Setembro", u"Outubro",  u"Novembro", u"Dezembro"};
    if (mes < 1 || mes > 12) return {};
    return QString::fromUtf16(nomes[mes - 1]);
}

DataHoraDecodificada DecodificaDataHora(rtl::TDateTime dataHora)
{
    const rtl::DateParts p = rtl::DecodeDateTime(dataHora);
    return {uint16_t(p.year), uint16_t(p.month), uint16_t(p.day), uint16_t(p.hour),
            uint16_t(p.minute), uint16_t(p.second), uint16_t(p.msec)};
}

QString NomeSistemaOperacional()
{
    return {};
}

QString JustificaTexto(const QString& texto, int largura)
{
    const int n = int(texto.size());
    if (n >= largura) return texto.left(largura);
    // With no blank there is nowhere to widen, so the text comes back unchanged, shorter than
    // `largura`.
    if (!texto.contains(u' ')) return texto;
    QString t = texto;
    int p = 1;  // 1-based scan position
    for (int i = 0; i < largura - n; ++i) {
        const QString janela = t.mid(p - 1, n);
        const int c = int(janela.indexOf(u' ')) + 1;  // 0 when none
        // The new blank goes right after the one found, and the scan resumes past both. Once no
        // blank is left, c is 0 and the remaining ones go in at the scan position, in front of the
        // last word: "a b c" at width 8 gets two blanks after "a" and three after "b".
        t.insert(p + c - 1, u' ');
        p += c + 1;
    }
    return t;
}

QString SomenteNumeros(const QString& texto)
{
    QString r;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') r += c;
    return r;
}

QString Espacos(int quantidade)
{
    return ReplicaCaracter(u' ', quantidade);
}

namespace {

// The digits read as a whole number and written back with at least `largura`
// digits: leading zeros of the input do not count, longer values keep all digits.
QString formataNumero(const QString& texto, int largura)
{
    QString digitos = SomenteNumeros(texto);
    // Stops one digit short of the end, so "000" keeps a "0". With no digits at all the result is
    // all zeros; "00.123-4" at width 8 becomes "00001234".
    qsizetype i = 0;
    while (i < digitos.size() - 1 && digitos[i] == u'0') ++i;
    digitos = digitos.mid(i);
    if (digitos.size() >= largura) return digitos;
    return QString(largura - digitos.size(), u'0') + digitos;
}

}  // namespace

QString RemoveAcentos(const QString& texto) { return rtl::SemAcentos(texto); }

QString FormataNumero15(const QString& texto) { return formataNumero(texto, 15); }
QString FormataNumero8(const QString& texto) { return formataNumero(texto, 8); }

QString TrocaCaracter(const QString& texto, QChar antigo, QChar novo)
{
    QString r = texto;
    for (QChar& c : r)
        if (c == antigo) c = novo;
    return r;
}

}  // namespace fw
