#include "Rotinas.h"

#include <QHash>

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
    if (!texto.contains(u' ')) return texto;
    QString t = texto;
    int p = 1;  // 1-based scan position
    for (int i = 0; i < largura - n; ++i) {
        const QString janela = t.mid(p - 1, n);
        const int c = int(janela.indexOf(u' ')) + 1;  // 0 when none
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

struct Troca { char16_t por; const char16_t* de; };

// Replacement table of the bank-file writers: 93 characters, each to one character.
const Troca kTrocas[] = {
    {u' ', u"\u0022\u0027\u00A3\u00A4\u00A9\u00AC\u00B1\u00B6\u00BC\u00BD\u00BE\u00BF\u00DE\u00F7\u00FE\u201D\u2020\u2021"},
    {u'A', u"\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6"},
    {u'a', u"\u00A6\u00AA\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6"},
    {u'b', u"\u00DF"},
    {u'C', u"\u00C7"},
    {u'c', u"\u00A2\u00E7"},
    {u'D', u"\u00D0"},
    {u'E', u"\u00C8\u00C9\u00CA\u00CB"},
    {u'e', u"\u00E8\u00E9\u00EA\u00EB"},
    {u'f', u"\u0192"},
    {u'I', u"\u00A1\u00CC\u00CD\u00CE\u00CF"},
    {u'i', u"\u00EC\u00ED\u00EE\u00EF"},
    {u'N', u"\u00D1"},
    {u'n', u"\u00F1"},
    {u'O', u"\u00D2\u00D3\u00D4\u00D5\u00D6\u00D8"},
    {u'o', u"\u00A7\u00B0\u00BA\u00F2\u00F3\u00F4\u00F5\u00F6\u00F8"},
    {u'R', u"\u0152"},
    {u'S', u"\u0153\u0160"},
    {u'U', u"\u00D9\u00DA\u00DB"},
    {u'u', u"\u00B5\u00F9\u00FA\u00FB"},
    {u'Y', u"\u00DD\u0178"},
    {u'y', u"\u00A5\u00FD\u00FF"},
    {u'Z', u"\u017D"},
    {u'z', u"\u017E"},
    {u'2', u"\u00B2"},
    {u'3', u"\u00B3"},
};

const QHash<char16_t, char16_t>& tabelaAcentos()
{
    static const QHash<char16_t, char16_t> tabela = [] {
        QHash<char16_t, char16_t> t;
        for (const Troca& troca : kTrocas)
            for (const char16_t* c = troca.de; *c; ++c) t.insert(*c, troca.por);
        return t;
    }();
    return tabela;
}

// The digits read as a whole number and written back with at least `largura`
// digits: leading zeros of the input do not count, longer values keep all digits.
QString formataNumero(const QString& texto, int largura)
{
    QString digitos = SomenteNumeros(texto);
    qsizetype i = 0;
    while (i < digitos.size() - 1 && digitos[i] == u'0') ++i;
    digitos = digitos.mid(i);
    if (digitos.size() >= largura) return digitos;
    return QString(largura - digitos.size(), u'0') + digitos;
}

}  // namespace

QString RemoveAcentos(const QString& texto)
{
    const auto& tabela = tabelaAcentos();
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) r += QChar(tabela.value(c.unicode(), c.unicode()));
    return r;
}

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
