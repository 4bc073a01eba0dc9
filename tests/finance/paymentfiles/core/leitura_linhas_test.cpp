// The file seam's line reader: CR LF, LF or a lone CR ends a line, also when
// a read of the file splits a CR LF, and a final line end adds no empty line.

#include "finance/paymentfiles/SistemaArquivos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QList<QByteArray> linhas(const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString nome = QDir(dir.path()).filePath(u"f"_s);
    QFile f(nome);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QList<QByteArray> r;
    auto entrada = pagfor::sistemaArquivosLocal()->abre(nome);
    QByteArray l;
    while (entrada->linha(l)) r << l;
    return r;
}

TEST(LeituraLinhas, EveryLineEndAndReadBoundaries)
{
    EXPECT_EQ(linhas(""), QList<QByteArray>());
    EXPECT_EQ(linhas("a\r\nb\nc\rd"), QList<QByteArray>({"a", "b", "c", "d"}));
    EXPECT_EQ(linhas("a\r\n\r\n"), QList<QByteArray>({"a", ""}));
    EXPECT_EQ(linhas("\n\n"), QList<QByteArray>({"", ""}));
    // A CR LF split by the reader's buffer of 64 KiB, and lines longer than it.
    for (int antes : {65535, 65534, 65536, 200000}) {
        SCOPED_TRACE(antes);
        const QByteArray longa(antes, 'x');
        EXPECT_EQ(linhas(longa + "\r\nfim\r\n"), QList<QByteArray>({longa, "fim"}));
    }
}

}  // namespace
