#pragma once
// What every reader table of a bank file shares: a field by name, position
// and width, with the content its layout fixes (blanks, zeros or a literal)
// where it fixes one; and the reading of a record against a test's
// expectations. A test names the fields it expects; every fixed field it
// does not name is checked too, so a filler or a constant that changes is
// seen on every line a test reads.

#include "rtl/Encoding.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

namespace leitor {

using namespace Qt::StringLiterals;

// The content a layout fixes for a field: every position one character
// (blanks, zeros), a literal of the field's width, or a literal filled with
// blanks to it.
struct Fixo {
    char enche = 0;
    const char* texto = nullptr;
    bool definido() const { return enche || texto; }
};

inline constexpr Fixo brancos{' ', nullptr};
inline constexpr Fixo zeros{'0', nullptr};
constexpr Fixo fixo(const char* texto) { return {0, texto}; }
constexpr Fixo texto(const char* texto) { return {' ', texto}; }

// `forma`: the alternative form of a record the field belongs to (a PIX
// segment B, one of the tribute blocks of a segment N). A test that names
// a field of a form chooses it: the form's fixed fields are checked, and
// the fields of the usual form that overlap the form's are not.
struct Campo {
    const char* nome;
    int inicio;
    int largura;
    Fixo conteudo{};
    const char* forma = nullptr;

    int fim() const { return inicio + largura - 1; }
    bool sobrepoe(const Campo& c) const { return inicio <= c.fim() && c.inicio <= fim(); }
    QString esperado() const
    {
        if (!conteudo.texto) return QString(largura, QChar::fromLatin1(conteudo.enche));
        const QString t = QString::fromLatin1(conteudo.texto);
        return conteudo.enche ? t.leftJustified(largura, QChar::fromLatin1(conteudo.enche)) : t;
    }
};

using Campos = std::vector<Campo>;
using Esperado = std::map<QString, QString>;

inline Campos mais(Campos a, const Campos& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The same fields as one alternative form.
inline Campos forma(const char* nome, Campos campos)
{
    for (Campo& c : campos) c.forma = nome;
    return campos;
}

// `campos` with the content of the field `nome` fixed (or freed).
inline Campos fixa(Campos campos, const char* nome, Fixo conteudo)
{
    for (Campo& c : campos)
        if (qstrcmp(c.nome, nome) == 0) c.conteudo = conteudo;
    return campos;
}

inline QString trecho(const QByteArray& linha, int inicio, int largura)
{
    return rtl::fromCp1252(linha.mid(inicio - 1, largura));
}

inline qint64 numero(const QByteArray& linha, int inicio, int largura)
{
    bool ok = false;
    const qint64 n = trecho(linha, inicio, largura).toLongLong(&ok);
    return ok ? n : -1;
}

inline QString campo(const QByteArray& linha, const Campos& campos, const char* nome)
{
    for (const Campo& c : campos)
        if (qstrcmp(c.nome, nome) == 0) return trecho(linha, c.inicio, c.largura);
    return u"<sem campo %1>"_s.arg(QString::fromLatin1(nome));
}

inline QString diferenca(const QString& prefixo, const Campo& c, const QString& esperado, const QString& lido)
{
    return u"%1%2 (%3-%4): esperado '%5', lido '%6'"_s
        .arg(prefixo, QString::fromLatin1(c.nome)).arg(c.inicio).arg(c.fim()).arg(esperado, lido);
}

// Empty when every expected field holds its value and every fixed field
// the test leaves alone its fixed content; otherwise one line per field
// that differs (or that the record does not have). `prefixo` names the
// record kind in the messages.
inline std::string difere(const QByteArray& linha, const Campos& campos, const Esperado& esperado,
                          const QString& prefixo = {})
{
    QStringList erros;
    std::vector<const Campo*> nomeados;
    QSet<QString> formas;
    for (const auto& [nome, valor] : esperado) {
        const Campo* campo = nullptr;
        for (const Campo& c : campos)
            if (nome == QString::fromLatin1(c.nome)) campo = &c;
        if (!campo) {
            erros << u"%1o registro não tem o campo %2"_s.arg(prefixo, nome);
            continue;
        }
        nomeados.push_back(campo);
        if (campo->forma) formas << QString::fromLatin1(campo->forma);
        const QString lido = trecho(linha, campo->inicio, campo->largura);
        if (lido != valor) erros << diferenca(prefixo, *campo, valor, lido);
    }
    for (const Campo& c : campos) {
        if (!c.conteudo.definido() || esperado.count(QString::fromLatin1(c.nome))) continue;
        if (c.forma && !formas.contains(QString::fromLatin1(c.forma))) continue;
        bool sobreposto = false;
        for (const Campo* n : nomeados) sobreposto = sobreposto || c.sobrepoe(*n);
        if (!c.forma)
            for (const Campo& o : campos)
                sobreposto = sobreposto || (o.forma && formas.contains(QString::fromLatin1(o.forma)) && c.sobrepoe(o));
        if (sobreposto) continue;
        const QString lido = trecho(linha, c.inicio, c.largura);
        if (lido != c.esperado()) erros << diferenca(prefixo, c, c.esperado(), lido);
    }
    return erros.join(u'\n').toStdString();
}

// The fixed fields of a record that hold in every form of it (no field of
// an alternative form overlaps them): what a reading of the whole file
// checks on every line.
inline QStringList fixosComuns(const QByteArray& linha, const Campos& campos, const QString& prefixo)
{
    QStringList erros;
    for (const Campo& c : campos) {
        if (!c.conteudo.definido() || c.forma) continue;
        bool alternativo = false;
        for (const Campo& o : campos) alternativo = alternativo || (o.forma && o.sobrepoe(c));
        if (alternativo) continue;
        const QString lido = trecho(linha, c.inicio, c.largura);
        if (lido != c.esperado()) erros << diferenca(prefixo, c, c.esperado(), lido);
    }
    return erros;
}

// The file's lines; each must end in CR LF.
inline QList<QByteArray> linhas(const QByteArray& arquivo, QStringList* erros = nullptr)
{
    QList<QByteArray> r;
    qsizetype inicio = 0;
    while (inicio < arquivo.size()) {
        const qsizetype fim = arquivo.indexOf("\r\n", inicio);
        if (fim < 0) {
            if (erros) *erros << u"última linha sem CR LF"_s;
            r << arquivo.mid(inicio);
            break;
        }
        r << arquivo.mid(inicio, fim - inicio);
        inicio = fim + 2;
    }
    for (int i = 0; i < r.size(); ++i)
        if (erros && (r[i].contains('\r') || r[i].contains('\n')))
            *erros << u"linha %1 com CR ou LF solto"_s.arg(i + 1);
    return r;
}

// A file of records of one width ended by CR LF, header first and trailer
// ('9') last, every record's sequence at `posSequencia` its line number.
// The caller adds the bank's own totals.
inline QStringList basico(const QList<QByteArray>& ls, const QStringList& errosLinhas, int largura, int posSequencia,
                          char tipoCabecalho, const QString& tiposDetalhe)
{
    QStringList erros = errosLinhas;
    if (ls.size() < 2) erros << u"arquivo com %1 linhas"_s.arg(ls.size());
    for (int i = 0; i < ls.size(); ++i) {
        const QByteArray& l = ls[i];
        const int n = i + 1;
        if (l.size() != largura) erros << u"linha %1 com %2 posições"_s.arg(n).arg(l.size());
        const char tipo = l.isEmpty() ? '?' : l[0];
        if (n == 1 && tipo != tipoCabecalho) erros << u"linha 1 não é o header"_s;
        if (n == ls.size() && tipo != '9') erros << u"última linha não é o trailer"_s;
        if (n > 1 && n < ls.size() && !tiposDetalhe.contains(QLatin1Char(tipo)))
            erros << u"linha %1 de tipo %2"_s.arg(n).arg(QLatin1Char(tipo));
        if (numero(l, posSequencia, 6) != n)
            erros << u"linha %1 com sequência %2"_s.arg(n).arg(trecho(l, posSequencia, 6));
    }
    return erros;
}

}  // namespace leitor
