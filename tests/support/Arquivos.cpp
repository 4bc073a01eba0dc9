/*
 * Reads and writes whole files for the tests; the script writer and the golden update both go
 * through gravaArquivo.
 */
#include "tests/support/Arquivos.h"

#include <QFile>
#include <gtest/gtest.h>

namespace teste {

QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool gravaArquivo(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    // A short write counts as failure too: the byte count must equal the size of `conteudo`.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(conteudo) == conteudo.size();
}

bool gravaPrograma(const QString& caminho, const QByteArray& corpo)
{
    return gravaArquivo(caminho, "#!/bin/sh\n" + corpo) &&
           QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void confereGolden(const QString& caminho, const QByteArray& obtido)
{
    if (qEnvironmentVariableIsSet("ERP_UPDATE_GOLDEN")) {
        ASSERT_TRUE(gravaArquivo(caminho, obtido)) << caminho.toStdString();
    }
    // A golden file that can't be read compares as empty, so only an empty `obtido` matches it.
    EXPECT_EQ(obtido, leArquivo(caminho)) << caminho.toStdString();
}

}  // namespace teste
