#pragma once
// The export orders' one statement catalogue. Each area of the rules declares
// its part (CatalogoLista, CatalogoContainers, ...); Sql() finds a statement
// by name in the whole, where every name stands once.

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace ov {

struct Instrucao {
    QString nome;
    QStringList linhas;
    QString texto() const { return linhas.join(QLatin1Char('\n')); }
};
// A catalogue entry from its name and its lines as the statement stands.
Instrucao DeclaraInstrucao(const char* nome, std::initializer_list<const char*> linhas);

// Every area's statements in one list; raises when a name stands twice.
const std::vector<Instrucao>& Catalogo();
// One statement by name; raises when unknown.
const Instrucao& Sql(const QString& nome);

}  // namespace ov
