/*
 * Implements the file operations of the payment writers on POSIX calls, with most failures turned
 * into rtl::EInOutError carrying a Portuguese text, and the rest into a false result. A new file
 * is created under a name nobody has, filled through a buffer, synced by fecha and can then be
 * given its final name by renomeia. The lock that ArquivoLocal takes on its descriptor is what
 * removeAbandonados tests to tell a file in use from a leftover. Reading goes line by line, either
 * from a descriptor or from bytes in memory.
 */
#include "finance/paymentfiles/SistemaArquivos.h"

#include "rtl/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pagfor {

QString MensagemErroSistema(int erro)
{
    switch (erro) {
    case ENOSPC: return u"Não há espaço livre no disco"_s;
    case EDQUOT: return u"A cota de disco do usuário se esgotou"_s;
    case EACCES:
    case EPERM: return u"Permissão negada"_s;
    case EROFS: return u"O disco é somente leitura"_s;
    case ENOENT: return u"O arquivo ou o diretório não existe"_s;
    case ENOTDIR: return u"O caminho não é um diretório"_s;
    case EEXIST: return u"Já existe um arquivo com esse nome"_s;
    case ELOOP: return u"O nome é um atalho (link simbólico)"_s;
    case EXDEV: return u"O arquivo e o destino estão em discos diferentes"_s;
    case EIO: return u"Erro de leitura ou gravação no disco"_s;
    case ENAMETOOLONG: return u"O nome do arquivo é longo demais"_s;
    case EISDIR: return u"O nome é de um diretório"_s;
    default: return u"Erro %1 do sistema"_s.arg(erro);
    }
}

namespace {

QByteArray nativo(const QString& caminho) { return QFile::encodeName(caminho); }

[[noreturn]] void falha(const QString& texto, const QString& caminho, int erro)
{
    // Both placeholders are filled in one arg call, so a path that itself contains %2 is not
    // mistaken for the place of the error text.
    throw rtl::EInOutError(texto.arg(caminho, MensagemErroSistema(erro)));
}

// Gets a folder's entries (a new name, a removed one) to disk.
void sincronizaPasta(const QString& pasta)
{
    const int fd = ::open(nativo(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Syncing the folder is best effort: renomeia and removeAbandonados have already done their
    // work by now, and a failure here is not reported to them.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes through a buffer of its own, so a record is not one system call.
// The open descriptor holds an exclusive lock that tells a later run the
// file is not abandoned.
class ArquivoLocal : public ArquivoSaida {
public:
    explicit ArquivoLocal(const QString& caminho) : caminho_(caminho)
    {
        // O_CREAT with O_EXCL makes the check for an existing name and the creation one step, so
        // two runs cannot both create the same file.
        fd_ = ::open(nativo(caminho).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0) falha(u"Não foi possível criar o arquivo %1: %2"_s, caminho, errno);
        ::flock(fd_, LOCK_EX | LOCK_NB);
        buffer_.reserve(kBuffer);
    }
    ~ArquivoLocal() override
    {
        // Closing also gives up the lock. Bytes still in buffer_ are not written here, so a file
        // is complete only after fecha has returned without raising.
        if (fd_ >= 0) ::close(fd_);
    }

    void escreve(const QByteArray& bytes) override
    {
        if (fechado_) throw rtl::EInOutError(u"O arquivo %1 já foi fechado"_s.arg(caminho_));
        buffer_ += bytes;
        // The buffer goes out whole once it reaches 65536 bytes: with records of 242 bytes that is
        // after the 271st, at 65582 bytes.
        if (buffer_.size() >= kBuffer) descarrega();
    }

    void fecha() override
    {
        if (fechado_) return;
        // Set before the flush, so a fecha that raised is not tried again: a second call returns
        // at once. The first exception must be taken as final. The descriptor stays open, and with
        // it the lock, until the destructor.
        fechado_ = true;
        descarrega();
        if (::fsync(fd_) != 0) falha(u"Erro ao gravar o arquivo %1: %2"_s, caminho_, errno);
    }

private:
    static constexpr qsizetype kBuffer = 64 * 1024;

    void descarrega()
    {
        const char* p = buffer_.constData();
        qsizetype resta = buffer_.size();
        // write may take fewer bytes than asked, so the loop advances by what was taken: of 70000
        // bytes, a write of 65536 leaves 4464 for the next turn. An interrupted call is simply
        // repeated.
        while (resta > 0) {
            const ssize_t n = ::write(fd_, p, size_t(resta));
            if (n < 0) {
                if (errno == EINTR) continue;
                // errno is copied first because the calls that follow may change it.
                const int erro = errno;
                buffer_.clear();
                falha(u"Erro ao gravar o arquivo %1: %2"_s, caminho_, erro);
            }
            p += n;
            resta -= n;
        }
        buffer_.clear();
    }

    QString caminho_;
    int fd_ = -1;
    bool fechado_ = false;
    QByteArray buffer_;
};

// Lines of a file read through a buffer of its own.
class EntradaLocal : public ArquivoEntrada {
public:
    explicit EntradaLocal(const QString& caminho) : caminho_(caminho)
    {
        // Not blocking: opening a pipe with no writer would wait for ever.
        fd_ = ::open(nativo(caminho).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd_ < 0) falha(u"Não foi possível ler o arquivo %1: %2"_s, caminho, errno);
        // The type is checked on the open descriptor and not on the path, so the answer is about
        // the very file that will be read.
        struct stat st;
        if (::fstat(fd_, &st) != 0) {
            const int erro = errno;
            ::close(fd_);
            falha(u"Não foi possível ler o arquivo %1: %2"_s, caminho, erro);
        }
        if (!S_ISREG(st.st_mode)) {
            ::close(fd_);
            throw rtl::EInOutError(u"Não foi possível ler o arquivo %1: não é um arquivo comum (%2)."_s
                                       .arg(caminho, S_ISDIR(st.st_mode)    ? u"é um diretório"_s
                                                     : S_ISFIFO(st.st_mode) ? u"é um pipe"_s
                                                     : S_ISSOCK(st.st_mode) ? u"é um socket"_s
                                                                            : u"é um dispositivo"_s));
        }
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        // Taken once at opening; a file that grows later yields more bytes than this says.
        tamanho_ = st.st_size;
        buffer_.resize(kBuffer);
    }
    ~EntradaLocal() override { ::close(fd_); }

    qint64 tamanho() const override { return tamanho_; }

    bool linha(QByteArray& linha) override
    {
        linha.resize(0);   // (its buffer kept for the next line)
        for (;;) {
            // At the end of the file, text already gathered is returned as a last line without a
            // line end; the next call then finds nothing and returns false.
            if (pos_ >= fim_ && !enche()) return !linha.isEmpty();
            const char* inicio = buffer_.constData() + pos_;
            const char* limite = buffer_.constData() + fim_;
            // The line's end: the first CR or LF (memchr scans a word at a time).
            const char* p = static_cast<const char*>(std::memchr(inicio, '\n', size_t(limite - inicio)));
            if (!p) p = limite;
            // The CR is looked for only before the LF found above, so the earlier of the two ends
            // the line. "AB\rCD\n" gives AB, then CD.
            if (const void* cr = std::memchr(inicio, '\r', size_t(p - inicio))) p = static_cast<const char*>(cr);
            linha.append(inicio, p - inicio);
            pos_ += p - inicio;
            // No line end in what is left of the buffer: the piece is already in linha, and the
            // next turn refills the buffer and appends the rest.
            if (p == limite) continue;
            ++pos_;
            // CR LF is one line end, even when a read splits it.
            if (*p == '\r' && (pos_ < fim_ || enche()) && buffer_[pos_] == '\n') ++pos_;
            return true;
        }
    }

private:
    static constexpr qsizetype kBuffer = 64 * 1024;

    bool enche()
    {
        // Overwrites the buffer from its start, so it may be called only when pos_ has reached
        // fim_. At the end of the file both become 0, and a later call reads again.
        for (;;) {
            const ssize_t n = ::read(fd_, buffer_.data(), size_t(kBuffer));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) falha(u"Erro ao ler o arquivo %1: %2"_s, caminho_, errno);
            pos_ = 0;
            fim_ = n;
            return n > 0;
        }
    }

    QString caminho_;
    int fd_ = -1;
    qint64 tamanho_ = -1;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    qsizetype fim_ = 0;
};

// Lines of bytes already in memory.
class EntradaMemoria : public ArquivoEntrada {
public:
    explicit EntradaMemoria(QByteArray bytes) : bytes_(std::move(bytes)) {}
    bool linha(QByteArray& linha) override
    {
        linha.clear();
        // Tells the end of the data from an empty line, which returns true with nothing in linha.
        // "A\r\nB" gives A, then B, then false.
        if (pos_ >= bytes_.size()) return false;
        while (pos_ < bytes_.size()) {
            const char c = bytes_[pos_++];
            if (c == '\r') {
                if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
                return true;
            }
            if (c == '\n') return true;
            linha += c;
        }
        return true;
    }

private:
    QByteArray bytes_;
    qsizetype pos_ = 0;
};

class DiscoLocal : public SistemaArquivos {
public:
    bool existe(const QString& caminho) const override
    {
        struct stat st;
        // lstat looks at the link itself and not at its target. False also covers a failed lookup,
        // so the exclusive creation in cria remains the deciding test.
        return ::lstat(nativo(caminho).constData(), &st) == 0;
    }

    std::unique_ptr<ArquivoSaida> cria(const QString& caminho) override
    {
        return std::make_unique<ArquivoLocal>(caminho);
    }

    QByteArray le(const QString& caminho) const override
    {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            throw rtl::EInOutError(u"Não foi possível ler o arquivo %1: %2"_s.arg(caminho, f.errorString()));
        return f.readAll();
    }

    std::unique_ptr<ArquivoEntrada> abre(const QString& caminho) const override
    {
        // Streams the file through a fixed buffer, where the base class version loads it whole.
        return std::make_unique<EntradaLocal>(caminho);
    }

    // renameat2 refuses an existing name of any kind; where the file system
    // does not know the flag, a hard link does the same (it fails on any
    // existing name and follows no link), then the old name goes.
    bool renomeia(const QString& de, const QString& para) override
    {
        const QByteArray origem = nativo(de);
        const QByteArray destino = nativo(para);
        if (::renameat2(AT_FDCWD, origem.constData(), AT_FDCWD, destino.constData(), RENAME_NOREPLACE) != 0) {
            // Only these codes mean that the call or its flag is not supported here. With another
            // error, such as EEXIST for a name already taken, the file keeps its old name.
            if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
            if (::link(origem.constData(), destino.constData()) != 0) return false;
            // Between link and unlink the file has both names. If the old one cannot be removed,
            // the new one is taken back, so that false leaves the file under its old name.
            if (::unlink(origem.constData()) != 0) {
                ::unlink(destino.constData());
                return false;
            }
        }
        // The new name is synced only once it is in place; absolutePath finds the folder even when
        // para is a relative path.
        sincronizaPasta(QFileInfo(para).absolutePath());
        return true;
    }

    bool remove(const QString& caminho) override { return ::unlink(nativo(caminho).constData()) == 0; }

    bool pastaExiste(const QString& pasta) const override
    {
        struct stat st;
        // stat follows links, unlike the lstat in existe, so a link to a folder counts as a
        // folder.
        return ::stat(nativo(pasta).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    QStringList removeAbandonados(const QString& pasta, const QRegularExpression& padrao) override
    {
        QStringList removidos;
        const QDir dir(pasta);
        for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            // hasMatch accepts a match anywhere in the name, so padrao must be anchored if it is
            // to describe the whole name.
            if (!padrao.match(nome).hasMatch()) continue;
            const QByteArray caminho = nativo(dir.filePath(nome));
            const int fd = ::open(caminho.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            // A file that cannot be opened, a link included because of O_NOFOLLOW, is passed over
            // and not reported.
            if (fd < 0) continue;
            struct stat st;
            // A run that still writes it holds its lock.
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                ::unlink(caminho.constData()) == 0)
                removidos << nome;
            ::close(fd);
        }
        // One sync after the loop covers all the removals, and none is made when nothing was
        // removed.
        if (!removidos.isEmpty()) sincronizaPasta(pasta);
        return removidos;
    }
};

}  // namespace

std::unique_ptr<ArquivoEntrada> SistemaArquivos::abre(const QString& caminho) const
{
    // Lets an implementation that defines only le offer reading by lines, at the cost of holding
    // the whole file in memory; tamanho then stays at -1.
    return std::make_unique<EntradaMemoria>(le(caminho));
}

bool SistemaArquivos::pastaExiste(const QString& pasta) const { return QFileInfo(pasta).isDir(); }

// By default nothing is removed, since the base class has no means to tell whether a file is in
// use.
QStringList SistemaArquivos::removeAbandonados(const QString&, const QRegularExpression&) { return {}; }

std::shared_ptr<SistemaArquivos> sistemaArquivosLocal()
{
    // Each call makes a new object, but DiscoLocal has no data members, so separate instances
    // behave alike.
    return std::make_shared<DiscoLocal>();
}

}  // namespace pagfor
