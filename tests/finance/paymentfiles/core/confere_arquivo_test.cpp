// The re-read check run on a real file without any window: its messages
// come through the caller's Avisos.

#include "finance/paymentfiles/ConfereArquivo.h"
#include "finance/paymentfiles/SistemaArquivos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the message window: it keeps the texts in the order they are shown and drops the
// Tipo. The test writes a small file, opens it through the local file seam and hands it to the
// check with the expected counts, once with matching data and once with four mismatches.
struct Registradas : pagfor::Avisos {
    void mostra(const QString& texto, Tipo) override { textos << texto; }
    QStringList textos;
};

// Pads the start of a record with blanks to 240 bytes and adds the CR LF, 242 bytes in all.
// leftJustified does not cut, so a longer start would give an overlong line.
QByteArray linha240(const char* inicio)
{
    QByteArray l(inicio);
    return l.leftJustified(240, ' ') + "\r\n";
}

TEST(ConfereArquivo, ReadsTheFileLineByLineAndTellsEachProblem)
{
    QTemporaryDir dir;
    const QString nome = QDir(dir.path()).filePath(u"PG031201.REM"_s);
    // Replaces the whole file. f closes when the lambda returns, so the bytes are on disk before
    // abre reads them; a failed ASSERT leaves only the lambda, not the test.
    const auto grava = [&](const QByteArray& bytes) {
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    pagfor::ContagensRemessa c;
    c.codigoBanco = 341;
    c.leiautePagfor = u"CNAB 240"_s;
    c.qtdeDetalhes = 1;
    c.qtdeRegistros = 5;
    c.qtdeRegistrosControle = 4;
    c.valorTotalGerado = c.valorTotalPagar = 10;

    // Position 8 holds the record type: 0, 1, 3, 5 and 9. That is four control records and one
    // detail, matching 4 + 1 = 5 in c.
    const QByteArray certo = linha240("34100000") + linha240("34100011") + linha240("3410001300001A") +
                             linha240("34100015") + linha240("34199999");
    grava(certo);
    Registradas avisos;
    auto arquivo = pagfor::sistemaArquivosLocal()->abre(nome);
    EXPECT_TRUE(pagfor::ConfereArquivoRemessa(*arquivo, c, avisos));
    EXPECT_TRUE(avisos.textos.isEmpty());

    // A short third line, no trailer, a count and a total that differ.
    grava(linha240("34100000") + linha240("34100011") + "3410001300001A\r\n" + linha240("34100015"));
    c.valorTotalGerado = rtl::Decimal::parse(u"9.99"_s);
    c.qtdeDetalhes = 2;
    arquivo = pagfor::sistemaArquivosLocal()->abre(nome);
    EXPECT_FALSE(pagfor::ConfereArquivoRemessa(*arquivo, c, avisos));
    // The first run left avisos empty, so these four messages are all from the second. Their order
    // matters, and the \r inside a message is part of its text.
    EXPECT_EQ(avisos.textos.join(u'\n').toStdString(),
              "Arquivo com erro na linha 3 (Tamanho inválido).\rTente gerá-lo novamente!\n"
              "Problemas com o registro Trailler(linha 4)! Tente gerá-lo novamente!\n"
              "A quantidade de títulos que deveriam ser enviados ao banco,\rnão confere com a quantidade gerada!\n"
              "O Valor Total a Pagar não confere com a soma \rdos valores de pagamento de cada título!");
}

}  // namespace
