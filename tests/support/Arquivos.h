#pragma once
// Files the tests read and write: whole contents, small shell programs that
// stand in for a system command, and golden files.

#include <QByteArray>
#include <QString>

namespace teste {

// The file's bytes; empty when it cannot be read.
QByteArray leArquivo(const QString& caminho);
// Writes `conteudo` as the whole file; false when it cannot.
bool gravaArquivo(const QString& caminho, const QByteArray& conteudo);
// A shell program (`corpo` after "#!/bin/sh"), executable by its owner.
bool gravaPrograma(const QString& caminho, const QByteArray& corpo);

// Compares `obtido` with the golden file byte for byte; with
// ERP_UPDATE_GOLDEN set, writes it first (for a person to review the diff).
void confereGolden(const QString& caminho, const QByteArray& obtido);

}  // namespace teste
