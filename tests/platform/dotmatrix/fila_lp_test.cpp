// A print queue that does not answer: lp is given up after the time limit,
// with a Portuguese message, and the windows go on repainting meanwhile.

#include "dotmatrix/Sinks.h"
#include "rtl/Exception.h"
#include "tests/support/Arquivos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FilaLp, AQueueThatDoesNotAnswerIsGivenUpAndTheWindowsRepaint)
{
    QTemporaryDir pasta;
    const QString programa = pasta.filePath(u"lp"_s);
    ASSERT_TRUE(teste::gravaPrograma(programa, "exec sleep 30\n"));

    dm::LpSink lp(u"matricial"_s, programa);
    EXPECT_EQ(lp.tempoLimiteMs(), 60000);   // without the setting
    lp.setTempoLimiteMs(800);
    int pintadas = 0;
    QTimer pintura;   // stands for the window's paint events
    QObject::connect(&pintura, &QTimer::timeout, [&] { ++pintadas; });
    pintura.start(20);
    QElapsedTimer relogio;
    relogio.start();
    try {
        lp.submit("x", u"Cheque.txt"_s);
        FAIL() << "a queue that does not answer must raise";
    } catch (const rtl::EInOutError& e) {
        EXPECT_EQ(e.message(), u"A fila de impressão matricial não respondeu em 1 segundo(s); a impressão foi "
                               "cancelada. Verifique a impressora e tente de novo."_s);
    }
    EXPECT_LT(relogio.elapsed(), 20000) << "lp was waited for to the end";
    EXPECT_GT(pintadas, 5);
}
