/*
 * Runs the host program as a child process: the environment is built first, a print queue may be
 * added to it, and rodaErpHost then turns the finished run into a Saida.
 */
#include "tests/support/ErpHost.h"

#include "tests/support/Arquivos.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace teste {

QProcessEnvironment ambienteSemTela(const QString& configuracao)
{
    auto e = QProcessEnvironment::systemEnvironment();
    e.remove(u"DISPLAY"_s);
    e.remove(u"WAYLAND_DISPLAY"_s);
    e.remove(u"QT_QPA_PLATFORM"_s);
    if (!configuracao.isEmpty()) e.insert(u"XDG_CONFIG_HOME"_s, configuracao);
    return e;
}

void filaMatricial(QProcessEnvironment& ambiente, const QString& pasta, const QString& fila, const QByteArray& scriptLp)
{
    const QDir raiz(pasta);
    ASSERT_TRUE(raiz.mkpath(u"config/Veltrana"_s) && raiz.mkpath(u"bin"_s));
    ASSERT_TRUE(gravaArquivo(raiz.filePath(u"config/Veltrana/Patches.conf"_s),
                             "[Impressao]\nFilaMatricial=" + fila.toUtf8() + "\n"));
    ASSERT_TRUE(gravaPrograma(raiz.filePath(u"bin/lp"_s), scriptLp));
    // The new folder goes ahead of the inherited PATH so that this `lp` is found before a system
    // one. It is set last, so a failed assertion above leaves `ambiente` unchanged.
    ambiente.insert(u"PATH"_s, raiz.filePath(u"bin"_s) + u':' + ambiente.value(u"PATH"_s));
}

QString programaErpHost() { return QStringLiteral(ERP_HOST_BIN); }

Saida rodaErpHost(const QStringList& args, const QProcessEnvironment& ambiente)
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(programaErpHost(), args);
    // A program that could not start also ends here, with code -1 and both texts empty.
    if (!p.waitForFinished(60000)) return {};
    // After a crash the code is -1, but the output written until then is kept.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace teste
