#pragma once
// What the benchmarks share: sizes from the environment, the process's
// memory, another program run to its end, the npm peer's place.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace bench {

using Relogio = std::chrono::steady_clock;

inline double ms(Relogio::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The sizes a variable lists ("10000,100000"), or the default list.
inline std::vector<int> tamanhos(const char* variavel, const char* padrao)
{
    std::vector<int> t;
    const QByteArray e = qgetenv(variavel);
    for (const QByteArray& s : (e.isEmpty() ? QByteArray(padrao) : e).split(','))
        if (const int n = s.trimmed().toInt(); n > 0) t.push_back(n);
    return t;
}

// A line of /proc/self/status in KiB ("VmRSS:", "VmHWM:").
inline int64_t memoriaKiB(const char* chave)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(chave)) return l.mid(int(std::strlen(chave))).trimmed().split(' ').front().toLongLong();
    return 0;
}

// The resident high-water mark starts again from what is resident now.
inline void zeraPicoMemoria()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// A program run to its end, its output thrown away: its wall time in ms
// (negative when it failed), and what it wrote on the error stream.
inline double roda(const QString& programa, const QStringList& argumentos, QByteArray* erros = nullptr)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    const auto inicio = Relogio::now();
    p.start(programa, argumentos);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s falhou: %s\n", qPrintable(programa), p.readAllStandardError().constData());
        return -1;
    }
    const double t = ms(Relogio::now() - inicio);
    if (erros) *erros = p.readAllStandardError();
    return t;
}

inline QString erpHost() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("erp-host")); }

// The npm peer: its folder (empty when not installed) and its script.
inline QString pastaPar() { return qEnvironmentVariable("CNAB_PEER_DIR"); }
inline QString scriptPar() { return QStringLiteral(BENCH_DIR "/peer/cnab_peer.js"); }

}  // namespace bench
