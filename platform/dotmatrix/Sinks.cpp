#include "dotmatrix/Sinks.h"

#include "dotmatrix/Render.h"
#include "rtl/Exception.h"
#include "rtl/Settings.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryFile>

namespace dm {

void FileSink::submit(const QByteArray& bytes, const QString&)
{
    gravaArquivo(caminho_, bytes);
}

QStringList LpSink::argumentos(const QString& titulo, const QString& arquivo) const
{
    return {QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-d"), fila_,
            QStringLiteral("-t"), titulo, arquivo};
}

void LpSink::submit(const QByteArray& bytes, const QString& titulo)
{
    if (fila_.trimmed().isEmpty() || fila_.startsWith(QLatin1Char('-')))
        throw rtl::EInOutError(QStringLiteral("Fila de impressão inválida: \"%1\".").arg(fila_));
    // A private file (mode 0600) in the system's temporary folder.
    QTemporaryFile arquivo(QDir::tempPath() + QStringLiteral("/matricial-XXXXXX.prn"));
    if (!arquivo.open() || arquivo.write(bytes) != bytes.size() || !arquivo.flush())
        throw rtl::EInOutError(QStringLiteral("Não foi possível preparar o arquivo de impressão: %1").arg(arquivo.errorString()));
    arquivo.close();

    QProcess lp;
    lp.setProcessChannelMode(QProcess::MergedChannels);
    lp.start(programa_, argumentos(titulo, arquivo.fileName()));
    if (!lp.waitForStarted(10000))
        throw rtl::EInOutError(QStringLiteral("Não foi possível executar %1 para imprimir na fila %2: %3")
                                   .arg(programa_, fila_, lp.errorString()));
    if (!lp.waitForFinished(60000)) {
        lp.kill();
        lp.waitForFinished(2000);
        throw rtl::EInOutError(QStringLiteral("%1 não respondeu ao imprimir na fila %2.").arg(programa_, fila_));
    }
    const QString saida = QString::fromLocal8Bit(lp.readAll()).trimmed();
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        throw rtl::EInOutError(QStringLiteral("A impressão na fila %1 falhou (%2 terminou com código %3)%4")
                                   .arg(fila_, programa_)
                                   .arg(lp.exitCode())
                                   .arg(saida.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + saida));
}

QString filaImpressoraConfigurada()
{
    rtl::UserSettings config(QStringLiteral("\\Software\\Veltrana\\Patches\\Impressao"));
    return config.ReadString(QStringLiteral("FilaMatricial")).trimmed();
}

}  // namespace dm
