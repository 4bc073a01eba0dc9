/*
 * Loads a plant library with the dynamic linker, lists the functions it exports by reading its ELF
 * file, and calls them by name. An export's name alone decides its kind, and the kind decides the
 * argument list its address is cast to. The general call runs the session, exit and window exports
 * and refuses the other kinds with a message saying what they need; the specialised calls share
 * one template that checks the kind first. A library must be loaded before a symbol is looked up,
 * and the handle and its path are set and cleared together. Failures are thrown as rtl::Exception,
 * and a caught exception can be turned into text for the user.
 */
#include "HostLibrary.h"

#include "rtl/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>

using namespace Qt::StringLiterals;

namespace erphost {

// The comparison is case-sensitive and an unmatched name falls through to Job. Prefixes ending in
// an underscore need it: "ex_impressao_duplicata_x" is a Duplicate, while "ex_impressao_duplicata"
// is a Job.
ExportKind exportKind(const QString& name)
{
    if (name == QLatin1String("DBSync")) return ExportKind::DBSync;
    if (name == QLatin1String("LibExit")) return ExportKind::LibExit;
    if (name.startsWith(QLatin1String("Ex_F_")) || name == QLatin1String("ex_impressao_cheque_hulvera"))
        return ExportKind::Window;
    if (name.startsWith(QLatin1String("ex_gera_pagamento_eletronico_"))) return ExportKind::PaymentWriter;
    if (name.startsWith(QLatin1String("ex_processar_retorno_"))) return ExportKind::ReturnReader;
    for (const char* prefixo : {"ex_impressao_certificado_sanitario_", "ex_impressao_guia_transito_",
                                "ex_ImpressaoCertificadoSanitario", "ex_ImpressaoGuiaTransito"})
        if (name.startsWith(QLatin1String(prefixo))) return ExportKind::Certificate;
    if (name.startsWith(QLatin1String("ex_imprime_boletos_nota_saida_")) || name == QLatin1String("ex_impressao_boleto_gravona"))
        return ExportKind::Slip;
    if (name.startsWith(QLatin1String("ex_impressao_duplicata_"))) return ExportKind::Duplicate;
    return ExportKind::Job;
}

QStringList elfExports(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw rtl::Exception(u"Não foi possível ler %1."_s.arg(path));
    // Mapped, not read: only the headers and the dynamic symbols are touched,
    // and a library built with debug information is tens of megabytes.
    const qint64 size = f.size();
    // An empty file is not mapped; it gives an empty image, which the header check below rejects.
    // When mapped, the image is a view without a copy, so it holds only while the file object
    // lives; the names returned are copies.
    const uchar* mapped = size > 0 ? f.map(0, size) : nullptr;
    const QByteArray image = mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size) : f.readAll();
    auto fail = [&]() -> QStringList {
        throw rtl::Exception(u"%1 não é uma biblioteca ELF de 64 bits."_s.arg(path));
    };
    // The size is tested first, so the magic and class bytes are read only when a whole header is
    // there.
    if (image.size() < qsizetype(sizeof(Elf64_Ehdr)) || std::memcmp(image.constData(), ELFMAG, SELFMAG) != 0 ||
        image[EI_CLASS] != ELFCLASS64)
        return fail();
    Elf64_Ehdr eh;
    // Headers and symbols are copied out with memcpy because an offset taken from the file need
    // not be aligned for the struct.
    std::memcpy(&eh, image.constData(), sizeof eh);
    auto section = [&](size_t i) {
        Elf64_Shdr sh;
        const size_t at = eh.e_shoff + i * eh.e_shentsize;
        if (at + sizeof sh > size_t(image.size())) fail();
        std::memcpy(&sh, image.constData() + at, sizeof sh);
        return sh;
    };
    QStringList names;
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        const Elf64_Shdr sh = section(i);
        if (sh.sh_type != SHT_DYNSYM) continue;
        // For a symbol table, sh_link is the index of the section holding its names.
        const Elf64_Shdr strings = section(sh.sh_link);
        if (sh.sh_offset + sh.sh_size > size_t(image.size()) ||
            strings.sh_offset + strings.sh_size > size_t(image.size()))
            return fail();
        // An Elf64_Sym takes 24 bytes, so a table of 72 bytes gives three entries.
        for (size_t k = 0; k < sh.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym sym;
            std::memcpy(&sym, image.constData() + sh.sh_offset + k * sizeof sym, sizeof sym);
            const int bind = ELF64_ST_BIND(sym.st_info);
            // Keeps only what dlsym could hand out as a function: undefined entries are imports,
            // and local or hidden symbols cannot be reached from outside.
            if (sym.st_shndx == SHN_UNDEF || ELF64_ST_TYPE(sym.st_info) != STT_FUNC ||
                (bind != STB_GLOBAL && bind != STB_WEAK) || ELF64_ST_VISIBILITY(sym.st_other) != STV_DEFAULT ||
                sym.st_name >= strings.sh_size)
                continue;
            const char* name = image.constData() + strings.sh_offset + sym.st_name;
            // The length is capped at the end of the string table, so a name without its
            // terminator does not run past it.
            names << QString::fromLatin1(name, qsizetype(qstrnlen(name, uint(strings.sh_size - sym.st_name))));
        }
    }
    std::sort(names.begin(), names.end());
    names.removeDuplicates();
    return names;
}

QString libraryPath(const QString& nameOrPath)
{
    // A name with a slash or ending in .so is taken as a path, relative to the current directory
    // rather than the program's.
    if (nameOrPath.contains(QLatin1Char('/')) || nameOrPath.endsWith(QLatin1String(".so")))
        return QFileInfo(nameOrPath).absoluteFilePath();
    const QString file = u"lib%1.so"_s.arg(nameOrPath);
    const QDir program(QCoreApplication::applicationDirPath());
    // With the program in /opt/erp/bin, "tradepatch" is tried as /opt/erp/lib/libtradepatch.so,
    // then as /opt/erp/bin/libtradepatch.so.
    for (const QString& folder : {u"../lib"_s, u"."_s}) {
        const QString candidate = QDir::cleanPath(program.filePath(folder + QLatin1Char('/') + file));
        if (QFileInfo::exists(candidate)) return candidate;
    }
    // When neither exists the first place is still returned, so the load error names a concrete
    // path.
    return QDir::cleanPath(program.filePath(u"../lib/"_s + file));
}

HostLibrary::~HostLibrary()
{
    unload();
}

void HostLibrary::load(const QString& nameOrPath)
{
    // The previous library goes first, so a failed load leaves none loaded.
    unload();
    const QString path = libraryPath(nameOrPath);
    dlerror();
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a call; RTLD_LOCAL
    // keeps the library's symbols from resolving those of libraries loaded later.
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        throw rtl::Exception(u"Não foi possível carregar %1: %2"_s
                                 .arg(path, QString::fromLocal8Bit(why ? why : "erro desconhecido")));
    }
    path_ = path;
}

// Does nothing without a handle, so it may be called repeatedly. Addresses obtained from symbol()
// must not be used afterwards.
void HostLibrary::unload()
{
    if (!handle_) return;
    dlclose(handle_);
    handle_ = nullptr;
    path_.clear();
}

QStringList HostLibrary::exports() const
{
    // Reads the file at the stored path again, not the image in memory.
    return loaded() ? elfExports(path_) : QStringList();
}

void* HostLibrary::symbol(const QString& name) const
{
    if (!handle_) throw rtl::Exception(u"Nenhuma biblioteca carregada."_s);
    dlerror();
    void* s = dlsym(handle_, name.toLatin1().constData());
    if (!s) throw rtl::Exception(u"A biblioteca não exporta %1."_s.arg(name));
    return s;
}

void HostLibrary::call(const QString& name, db::Connection* session, bool modal)
{
    // Looked up before the kind is examined, so a missing export is reported as missing whatever
    // its name. The session matters only to DBSync and modal only to windows.
    void* s = symbol(name);
    switch (exportKind(name)) {
    case ExportKind::DBSync:
        reinterpret_cast<void (*)(void*, db::Connection*, void*)>(s)(nullptr, session, nullptr);
        break;
    case ExportKind::LibExit:
        reinterpret_cast<void (*)()>(s)();
        break;
    case ExportKind::Window:
        reinterpret_cast<void (*)(void*, bool)>(s)(nullptr, modal);
        break;
    case ExportKind::PaymentWriter:
        throw rtl::Exception(u"A exportação %1 precisa de um pagamento (--payment N)."_s.arg(name));
    case ExportKind::ReturnReader:
        throw rtl::Exception(u"A exportação %1 precisa de um arquivo de retorno (--file ARQUIVO)."_s.arg(name));
    case ExportKind::Certificate:
        throw rtl::Exception(u"A exportação %1 precisa dos pedidos do certificado (--certificate P1,P2...)."_s.arg(name));
    case ExportKind::Slip:
    case ExportKind::Duplicate:
        throw rtl::Exception(u"A exportação %1 imprime títulos a receber: use a janela do erp-host ou "
                                            "erp-host run cashpatch %1 --out ARQUIVO."_s.arg(name));
    case ExportKind::Job:
        throw rtl::Exception(
            u"A exportação %1 recebe um objeto do sistema que este erp-host ainda não oferece."_s.arg(name));
    }
}

// The argument types deduced here become the function's signature, which the compiler cannot check
// against the library: callers must pass exactly the types the export takes. A wrong kind is
// refused before any lookup.
template <class... Variaveis>
void HostLibrary::callKind(ExportKind kind, const QString& name, const QString& recusa, Variaveis... variaveis)
{
    if (exportKind(name) != kind) throw rtl::Exception(recusa.arg(name));
    reinterpret_cast<void (*)(Variaveis...)>(symbol(name))(variaveis...);
}

void HostLibrary::callPaymentWriter(const QString& name, void* windowVariable, void* passwordDialog)
{
    callKind(ExportKind::PaymentWriter, name, u"%1 não é um gerador de arquivo de pagamento."_s, windowVariable,
             passwordDialog);
}

void HostLibrary::callCertificate(const QString& name, void* windowVariable)
{
    callKind(ExportKind::Certificate, name, u"%1 não imprime certificados nem guias."_s, windowVariable);
}

void HostLibrary::callSlip(const QString& name, void* datasetVariable, void* reportVariable)
{
    callKind(ExportKind::Slip, name, u"%1 não imprime boletos."_s, datasetVariable, reportVariable);
}

void HostLibrary::callDuplicate(const QString& name, void* windowVariable)
{
    callKind(ExportKind::Duplicate, name, u"%1 não imprime duplicatas."_s, windowVariable);
}

void HostLibrary::callReturnReader(const QString& name, void* windowVariable)
{
    callKind(ExportKind::ReturnReader, name, u"%1 não lê arquivos de retorno."_s, windowVariable);
}

// The pointer must hold an exception. Handlers are tried in order, so EAbort comes before the
// general rtl::Exception to get its fixed text.
QString errorMessage(std::exception_ptr error)
{
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const rtl::EAbort&) {
        message = u"Operação cancelada."_s;
    } catch (const rtl::Exception& e) {
        message = e.message();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = u"Erro desconhecido."_s;
    }
    // A copy of our own: the text may live in the library, which may be unloaded next.
    return QString(message.constData(), message.size());
}

}  // namespace erphost
