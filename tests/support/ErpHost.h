#pragma once
// erp-host run as a user runs it from a terminal: headless, in a process of
// its own, with what it wrote kept for the assertions.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace teste {

struct Saida {
    int codigo = -1;   // -1: it crashed or did not end within the wait
    QString out;
    QString err;
};

// The environment of a headless run: no display (erp-host picks the offscreen
// platform itself) and, when `configuracao` is given, the user's settings
// under that folder.
QProcessEnvironment ambienteSemTela(const QString& configuracao = QString());

// A dot-matrix print queue named `fila` for the runs in `ambiente`: the
// user's setting under `pasta`/config (ambienteSemTela's folder there) and an
// `lp` on the PATH, in `pasta`/bin, that runs `scriptLp`.
void filaMatricial(QProcessEnvironment& ambiente, const QString& pasta, const QString& fila, const QByteArray& scriptLp);

// The erp-host program of this build.
QString programaErpHost();

// erp-host with `args`, waited for up to a minute.
Saida rodaErpHost(const QStringList& args, const QProcessEnvironment& ambiente = ambienteSemTela());

}  // namespace teste
