#pragma once
// The markers the lists, editors, lookups and filters write into a query's
// text: what follows "/* Clausula WHERE */" is the filter's part, what
// follows "/* Clausula ORDER BY */" the sort's part.

#include <QString>
#include <QStringList>

namespace fw {

inline const QString kMarcaWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kMarcaOrdem = QStringLiteral("/* Clausula ORDER BY */");

// The last line from `desde` on that holds `marca`; -1 when none does.
inline int UltimaLinhaCom(const QStringList& linhas, const QString& marca, int desde = 0)
{
    for (int i = int(linhas.size()) - 1; i >= desde; --i)
        if (linhas[i].contains(marca)) return i;
    return -1;
}

}  // namespace fw
