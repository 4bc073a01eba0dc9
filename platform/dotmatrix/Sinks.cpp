/*
 * Delivers a finished block of printer bytes either to a file or to a print queue by running the
 * lp client. The queue path writes the bytes to a temporary file, starts lp on it, waits for it to
 * end and turns a failed start, a timeout or a non-zero exit into rtl::EInOutError. Both the wait
 * limit and the configured queue name come from the same per-user settings group.
 */
#include "dotmatrix/Sinks.h"

#include "dotmatrix/Render.h"
#include "rtl/Exception.h"
#include "rtl/Settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace dm {

void FileSink::submit(const QByteArray& bytes, const QString&)
{
    gravaArquivo(caminho_, bytes);
}

namespace {

const QString kGrupoImpressao = u"\\Software\\Veltrana\\Patches\\Impressao"_s;

// Waits for lp up to `ms`, letting the windows repaint meanwhile (never the
// user's input: nothing may start while the job is being handed over).
bool espera(QProcess& lp, int ms)
{
    QDeadlineTimer prazo(ms);
    // Only the thread that owns the application object may pump its events; elsewhere the wait
    // just blocks, in slices of at most one second.
    const bool janelas = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    while (lp.state() != QProcess::NotRunning) {
        if (prazo.hasExpired()) return false;
        if (lp.waitForFinished(janelas ? 25 : int(std::min<qint64>(prazo.remainingTime(), 1000)))) break;
        if (janelas) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 25);
    }
    return true;
}

}  // namespace

LpSink::LpSink(QString fila, QString programa) : fila_(std::move(fila)), programa_(std::move(programa))
{
    rtl::UserSettings config(kGrupoImpressao);
    const int segundos = config.ReadString(u"TempoLimiteFila"_s).trimmed().toInt();
    // A missing, non-numeric, zero or negative setting ends up as 60 seconds, since toInt gives 0
    // for text it cannot parse.
    tempoLimiteMs_ = (segundos > 0 ? segundos : 60) * 1000;
}

QStringList LpSink::argumentos(const QString& titulo, const QString& arquivo) const
{
    return {u"-o"_s, u"raw"_s, u"-d"_s, fila_,
            u"-t"_s, titulo, arquivo};
}

void LpSink::submit(const QByteArray& bytes, const QString& titulo)
{
    // lp would read a queue name that starts with a dash as an option.
    if (fila_.trimmed().isEmpty() || fila_.startsWith(QLatin1Char('-')))
        throw rtl::EInOutError(u"Fila de impressão inválida: \"%1\"."_s.arg(fila_));
    // A private file (mode 0600) in the system's temporary folder.
    QTemporaryFile arquivo(QDir::tempPath() + u"/matricial-XXXXXX.prn"_s);
    if (!arquivo.open() || arquivo.write(bytes) != bytes.size() || !arquivo.flush())
        throw rtl::EInOutError(u"Não foi possível preparar o arquivo de impressão: %1"_s.arg(arquivo.errorString()));
    // Closing keeps the file on disk; it is removed when arquivo goes out of scope, so lp must
    // have ended before this method returns.
    arquivo.close();

    QProcess lp;
    lp.setProcessChannelMode(QProcess::MergedChannels);
    lp.start(programa_, argumentos(titulo, arquivo.fileName()));
    if (!lp.waitForStarted(10000))
        throw rtl::EInOutError(u"Não foi possível executar %1 para imprimir na fila %2: %3"_s
                                   .arg(programa_, fila_, lp.errorString()));
    // The limit is rounded up to seconds in the message: 1500 ms is reported as 2.
    if (!espera(lp, tempoLimiteMs_)) {
        lp.kill();
        lp.waitForFinished(2000);
        throw rtl::EInOutError(u"A fila de impressão %1 não respondeu em %2 segundo(s); a impressão foi cancelada. "
                               "Verifique a impressora e tente de novo."_s
                                   .arg(fila_)
                                   .arg((tempoLimiteMs_ + 999) / 1000));
    }
    const QString saida = QString::fromLocal8Bit(lp.readAll()).trimmed();
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        throw rtl::EInOutError(u"A impressão na fila %1 falhou (%2 terminou com código %3)%4"_s
                                   .arg(fila_, programa_)
                                   .arg(lp.exitCode())
                                   .arg(saida.isEmpty() ? u"."_s : u": "_s + saida));
}

QString filaImpressoraConfigurada()
{
    rtl::UserSettings config(kGrupoImpressao);
    return config.ReadString(u"FilaMatricial"_s).trimmed();
}

}  // namespace dm
