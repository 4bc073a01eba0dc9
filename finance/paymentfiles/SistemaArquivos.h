#pragma once
// The file system as the writers use it: a seam, so that a test can make a
// write fail in the middle of a file (a full disk) and see what is left.

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <memory>

namespace pagfor {

// A file being written. Failures raise rtl::EInOutError.
class ArquivoSaida {
public:
    virtual ~ArquivoSaida() = default;
    virtual void escreve(const QByteArray& bytes) = 0;
    // Gets the bytes to disk (flushed and synced) and ends the writing; a
    // failure raises. The file stays marked as in use by this run until the
    // object goes away.
    virtual void fecha() = 0;
};

// Reads a file line by line. A line ends at CR LF, LF or a lone CR.
class ArquivoEntrada {
public:
    virtual ~ArquivoEntrada() = default;
    // False at the end of the file.
    virtual bool linha(QByteArray& linha) = 0;
    // The file's size in bytes when it was opened; -1 when not known.
    virtual qint64 tamanho() const { return -1; }
};

class SistemaArquivos {
public:
    virtual ~SistemaArquivos() = default;
    // Anything under that name, a link included (even one that leads nowhere).
    virtual bool existe(const QString& caminho) const = 0;
    // Creates a new file for writing (one that exists, or a link, is an
    // error); raises rtl::EInOutError.
    virtual std::unique_ptr<ArquivoSaida> cria(const QString& caminho) = 0;
    // The whole file; raises rtl::EInOutError when it cannot be read.
    virtual QByteArray le(const QString& caminho) const = 0;
    // The file line by line; raises rtl::EInOutError when it cannot be
    // opened or is not a regular file (a folder, a device, a pipe: refused
    // at once, never waited on).
    virtual std::unique_ptr<ArquivoEntrada> abre(const QString& caminho) const;
    // Gives the file its new name in the same folder and gets the folder's
    // entry to disk. Never replaces, copies or follows anything under the
    // new name; false when the name could not be given.
    virtual bool renomeia(const QString& de, const QString& para) = 0;
    virtual bool remove(const QString& caminho) = 0;
    // A folder that exists.
    virtual bool pastaExiste(const QString& pasta) const;
    // Removes the files of the folder whose name matches `padrao` and that
    // no running program holds open as its file in writing; returns their names.
    virtual QStringList removeAbandonados(const QString& pasta, const QRegularExpression& padrao);
};

// The local disk.
std::shared_ptr<SistemaArquivos> sistemaArquivosLocal();

// What a failed system call says, in Portuguese ("Não há espaço livre no
// disco" for ENOSPC, ...).
QString MensagemErroSistema(int erro);

}  // namespace pagfor
