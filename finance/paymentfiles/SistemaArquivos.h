#pragma once
// The file system as the writers use it: a seam, so that a test can make a
// write fail in the middle of a file (a full disk) and see what is left.

#include <QByteArray>
#include <QString>
#include <memory>

namespace pagfor {

// A file being written. Failures raise rtl::EInOutError.
class ArquivoSaida {
public:
    virtual ~ArquivoSaida() = default;
    virtual void escreve(const QByteArray& bytes) = 0;
    // Flushes and closes; a failure to get the bytes to disk raises.
    virtual void fecha() = 0;
};

class SistemaArquivos {
public:
    virtual ~SistemaArquivos() = default;
    virtual bool existe(const QString& caminho) const = 0;
    // Creates a new file for writing (one that exists is an error); raises
    // rtl::EInOutError.
    virtual std::unique_ptr<ArquivoSaida> cria(const QString& caminho) = 0;
    // The whole file; raises rtl::EInOutError when it cannot be read.
    virtual QByteArray le(const QString& caminho) const = 0;
    // Renames; never replaces a file that exists under the new name.
    virtual bool renomeia(const QString& de, const QString& para) = 0;
    virtual bool remove(const QString& caminho) = 0;
};

// The local disk.
std::shared_ptr<SistemaArquivos> sistemaArquivosLocal();

}  // namespace pagfor
