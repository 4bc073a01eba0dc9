#pragma once
// Where raw printer bytes go: a file (or device path), a print queue through
// the CUPS client (`lp -o raw`), or a capture kept in memory for tests.
// submit raises rtl::EInOutError when the bytes did not reach their place.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace dm {

using namespace Qt::StringLiterals;

class RawPrinterSink {
public:
    virtual ~RawPrinterSink() = default;
    virtual void submit(const QByteArray& bytes, const QString& titulo) = 0;
};

// Writes the bytes whole under a temporary name, then renames.
class FileSink : public RawPrinterSink {
public:
    explicit FileSink(QString caminho) : caminho_(std::move(caminho)) {}
    void submit(const QByteArray& bytes, const QString& titulo) override;
    const QString& caminho() const { return caminho_; }

private:
    QString caminho_;
};

class CaptureSink : public RawPrinterSink {
public:
    struct Trabalho {
        QByteArray bytes;
        QString titulo;
    };
    void submit(const QByteArray& bytes, const QString& titulo) override { trabalhos.push_back({bytes, titulo}); }
    std::vector<Trabalho> trabalhos;
};

// `lp -o raw -d <fila> -t <titulo> <arquivo>`, run without a shell from a
// private temporary file (an absolute path, never taken for an option),
// waiting for lp's exit status (lp only spools). The wait has a limit (the
// setting TempoLimiteFila, in seconds, of [Impressao]; 60 by default), and
// meanwhile the windows keep repainting; typing and clicks wait for it.
class LpSink : public RawPrinterSink {
public:
    explicit LpSink(QString fila, QString programa = u"lp"_s);
    void submit(const QByteArray& bytes, const QString& titulo) override;
    const QString& fila() const { return fila_; }
    // The arguments lp receives for a file (without the program name).
    QStringList argumentos(const QString& titulo, const QString& arquivo) const;
    int tempoLimiteMs() const { return tempoLimiteMs_; }
    void setTempoLimiteMs(int ms) { tempoLimiteMs_ = ms; }

private:
    QString fila_;
    QString programa_;
    int tempoLimiteMs_;
};

// The print queue of the dot-matrix printer: key FilaMatricial of the group
// [Impressao] of ~/.config/Veltrana/Patches.conf; empty when not set.
QString filaImpressoraConfigurada();

}  // namespace dm
