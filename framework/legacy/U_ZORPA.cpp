/*
 * Replaces text in strings and SQL, and switches marked blocks of a query on or off. AlternaBlocos
 * does its marker and colon changes through SubstituiTexto, and the two SQL functions apply the
 * text versions to a query's lines or to its whole text.
 */
#include "framework/legacy/U_ZORPA.h"

#include "db/Query.h"

using namespace Qt::StringLiterals;

namespace fw {

QString NomeFormAtual;
bool FormCriado = false;
bool EntryGridCriado = false;

bool VerificaPermissao(const QString&, const QString&)
{
    return true;
}

QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo)
{
    // An empty search text would match at the same place for ever, as `inicio` would not advance.
    if (antigo.isEmpty()) return texto;
    QString resultado;
    qsizetype inicio = 0;
    for (;;) {
        const qsizetype achado = texto.indexOf(antigo, inicio, Qt::CaseSensitive);
        if (achado < 0) break;
        resultado += QStringView(texto).mid(inicio, achado - inicio);
        resultado += novo;
        inicio = achado + antigo.size();
    }
    resultado += QStringView(texto).mid(inicio);
    return resultado;
}

void SubstituiTextoSQL(db::Query& query, const QString& antigo, const QString& novo)
{
    const int linhas = query.SQL().Count();
    for (int i = 0; i < linhas; ++i) query.SQL().setStrings(i, SubstituiTexto(query.SQL().Strings(i), antigo, novo));
}

QString AlternaBlocos(const QString& sql, const QStringList& nomes, bool liga)
{
    QString s = sql;
    for (const QString& n : nomes) {
        const QString inicioLigado = u"/*"_s + n + u"(I)*/"_s;
        const QString fimLigado = u"/*"_s + n + u"(F)*/"_s;
        const QString inicioDesligado = u"/*"_s + n + u"(R)"_s;
        const QString fimDesligado = n + u"(R)*/"_s;
        const QString& a = liga ? inicioDesligado : inicioLigado;
        const QString& b = liga ? fimDesligado : fimLigado;
        const QString& c = liga ? inicioLigado : inicioDesligado;
        const QString& d = liga ? fimLigado : fimDesligado;
        // Each pass rewrites the first block found, which removes its old markers. A block already
        // in the wanted form does not match, so its colons are not doubled twice.
        for (;;) {
            const qsizetype pa = s.indexOf(a);
            const qsizetype pb = s.indexOf(b);
            if (pa < 0 || pb < 0) break;
            const qsizetype fim = pb + b.size();
            // A block whose end marker stands before its start is malformed: left alone.
            if (fim <= pa) break;
            QString bloco = s.mid(pa, fim - pa);
            bloco = SubstituiTexto(SubstituiTexto(bloco, a, c), b, d);
            bloco = liga ? SubstituiTexto(bloco, u"::"_s, u":"_s)
                         : SubstituiTexto(bloco, u":"_s, u"::"_s);
            s = s.left(pa) + bloco + s.mid(fim);
        }
    }
    return s;
}

// Works on the whole text, not line by line, because a block's markers may stand on different
// lines.
void AlternaBlocosSQL(db::Query& query, const QStringList& nomes, bool liga)
{
    const QString antes = query.SQL().Text();
    const QString depois = AlternaBlocos(antes, nomes, liga);
    query.SQL().setText(depois);
}

}  // namespace fw
