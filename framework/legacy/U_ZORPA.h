#pragma once
// The part of the routine collection that only cashpatch holds: the
// form-name bookkeeping the older windows keep, the permission hook of the
// report windows, text replacement, and the switchable blocks of a query's
// SQL text. (The bar-code check digit lives with the payment files that use
// it: pagfor::DigitoCodigoBarras.)

#include <QString>
#include <QStringList>

namespace db {
class Query;
}

namespace fw {

// Written by the older base windows; nothing reads them.
extern QString NomeFormAtual;
extern bool FormCriado;
extern bool EntryGridCriado;

// Grants every request: the one place a real rule would go.
bool VerificaPermissao(const QString& acao, const QString& nomeJanela);

// Every occurrence of `antigo` replaced by `novo`, left to right; the scan
// never looks at text already produced. An empty `antigo` changes nothing.
QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo);

// The same on every line of the query's SQL text (an occurrence that spans
// a line break is not found). Rewriting closes the query and derives its
// parameters again.
void SubstituiTextoSQL(db::Query& query, const QString& antigo, const QString& novo);

// Brings every block of the given names into the switched-on form
// ("/*N(I)*/ ... /*N(F)*/") or the switched-off form ("/*N(R) ... N(R)*/",
// its colons doubled so its parameters stop being parameters).
void AlternaBlocosSQL(db::Query& query, const QStringList& nomes, bool liga);
// The same rewrite on a text.
QString AlternaBlocos(const QString& sql, const QStringList& nomes, bool liga);

}  // namespace fw
