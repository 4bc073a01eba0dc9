/*
 * Text helpers for fixed-column printing and document masks, with two small reads from the
 * database. The cutting, padding and masking functions keep no state and return new strings, and
 * several build on each other: padding goes through ReplicaCaracter, and both document masks share
 * one routine. The two database functions each open their own query on the connection they are
 * given.
 */
#include "finance/receivables/Textos.h"

#include "db/Query.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace receber {

// Both ends are inclusive and count from 1, so Fatia("12/03/2026", 4, 5) is "03". An end beyond
// the text is clipped to what exists.
QString Fatia(const QString& texto, int inicio, int fim)
{
    if (fim < inicio || inicio > texto.size()) return {};
    return texto.mid(inicio - 1, fim - inicio + 1);
}

QString TiraBrancos(const QString& texto)
{
    int a = 0, b = int(texto.size());
    while (a < b && texto[a] == u' ') ++a;
    while (b > a && texto[b - 1] == u' ') --b;
    return texto.mid(a, b - a);
}

QString AlinhaDireita(const QString& texto, int largura)
{
    const int falta = largura - int(texto.size());
    return Brancos(falta) + TiraBrancos(texto);
}

QString ReplicaCaracter(QChar caracter, int quantidade) { return quantidade > 0 ? QString(quantidade, caracter) : QString(); }
QString Brancos(int quantidade) { return ReplicaCaracter(u' ', quantidade); }
QString MaiusculasAZ(const QString& texto) { return rtl::UpperCase(texto); }

// Each non-ASCII character is replaced by exactly one character, so printed columns keep their
// positions.
QString RemoveAcentos(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        if (c.unicode() < 128) {
            r += c;
            continue;
        }
        // Canonical decomposition puts the base letter first: "Ç" becomes "C" plus a cedilla, and
        // only "C" is kept. Characters without an ASCII base letter, such as "º", become a space.
        const QString d = QString(c).normalized(QString::NormalizationForm_D);
        const QChar base = d.isEmpty() ? QChar(u' ') : d[0];
        r += base.unicode() < 128 && base.isLetter() ? base : QChar(u' ');
    }
    return r;
}

QString NomeMes(int mes)
{
    static const char* const nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

QString SomenteNumeros(const QString& texto)
{
    QString r;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') r += c;
    return r;
}

namespace {
// Separators are placed before the digit at the given zero-based index, after padding. For a CPF,
// "1234567890" is padded to "01234567890" and comes out as "012.345.678-90". Digits beyond the
// expected count are not cut.
QString mascara(const QString& texto, int digitos, const QList<QPair<int, QChar>>& separadores)
{
    QString n = SomenteNumeros(texto);
    // A text without digits stays blank rather than becoming a mask full of zeros.
    if (n.isEmpty()) return {};
    while (n.size() > 1 && n[0] == u'0') n.remove(0, 1);
    if (n.size() < digitos) n = QString(digitos - n.size(), u'0') + n;
    QString r;
    for (int i = 0; i < n.size(); ++i) {
        for (const auto& s : separadores)
            if (s.first == i) r += s.second;
        r += n[i];
    }
    return r;
}
}  // namespace

QString MascaraCNPJ(const QString& texto)
{
    return mascara(texto, 14, {{2, u'.'}, {5, u'.'}, {8, u'/'}, {12, u'-'}});
}

QString MascaraCPF(const QString& texto)
{
    return mascara(texto, 11, {{3, u'.'}, {6, u'.'}, {9, u'-'}});
}

// The text ends just before column k: with k = 80 and eight characters it starts at 72 and fills
// up to 79.
int ColunaAlinhadaEm(int k, const QString& texto) { return k - int(texto.size()); }

rtl::Variant RetornaConfiguracao(db::Database& base, const QString& coluna)
{
    // A column name cannot be a bind parameter, so it is spliced into the SELECT and has to match
    // this identifier pattern first; otherwise the exception is raised before any query exists.
    static const QRegularExpression identificador(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    if (!identificador.match(coluna).hasMatch())
        throw rtl::Exception(u"Nome de coluna de configuração inválido: %1"_s.arg(coluna));
    db::Query q(base);
    q.SQL().Add(u"SELECT "_s + coluna + u" FROM ZORPA.CONFIG_ZORPA"_s);
    q.Open();
    // With no configuration row the result is a null variant, which callers must be ready for.
    if (q.IsEmpty()) return rtl::Variant::null();
    return q.FieldByName(coluna).Value();
}

int RetornaEmpresaAtual(db::Database& base)
{
    db::Query q(base);
    q.SQL().Add(u"SELECT ZORPA.PKG_ZORPA.GET_EMPRESA EMPRESA FROM DUAL"_s);
    q.Open();
    // A SELECT from DUAL returns one row, so the field is read without an empty check.
    return q.FieldByName(u"EMPRESA"_s).AsInteger();
}

}  // namespace receber
