#include "tests/support/ErpHost.h"

#include <QProcess>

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

QString programaErpHost() { return QStringLiteral(ERP_HOST_BIN); }

Saida rodaErpHost(const QStringList& args, const QProcessEnvironment& ambiente)
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(programaErpHost(), args);
    if (!p.waitForFinished(60000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace teste
