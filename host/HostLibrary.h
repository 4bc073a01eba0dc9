#pragma once
// A library as the host loads it: dlopen from beside the program, exports
// resolved by name and called with the host's calling contract, errors
// caught at the call.

#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

namespace erphost {

// How the host calls an export, told by its name.
enum class ExportKind {
    DBSync,    // (not used, the host's session, not used)
    LibExit,   // ()
    Window,    // (not used, modal flag)
    PaymentWriter,  // (the send-payment window by reference, its password dialog)
    Certificate,    // (the certificate window by reference)
    Slip,           // (the slip dataset by reference, the slip report by reference)
    Duplicate,      // (the invoiced-notes window by reference)
    ReturnReader,   // (the return window by reference)
    Job,       // another host object by reference: not offered by this host yet
};
ExportKind exportKind(const QString& name);

// The exported functions an ELF shared object defines, sorted by name.
// Raises rtl::Exception when the file cannot be read as one.
QStringList elfExports(const QString& path);

// "tradepatch" -> <program dir>/../lib/libtradepatch.so (or beside the
// program); a path is taken as it is.
QString libraryPath(const QString& nameOrPath);

class HostLibrary {
public:
    HostLibrary() = default;
    ~HostLibrary();
    HostLibrary(const HostLibrary&) = delete;
    HostLibrary& operator=(const HostLibrary&) = delete;

    // dlopen(RTLD_NOW | RTLD_LOCAL); raises with dlerror's text.
    void load(const QString& nameOrPath);
    // dlclose; nothing when not loaded.
    void unload();
    bool loaded() const { return handle_ != nullptr; }
    const QString& path() const { return path_; }
    QStringList exports() const;

    // Calls one export; its error travels to the caller as a C++ exception.
    void call(const QString& name, db::Connection* session, bool modal = false);
    // A payment-file writer: the host's variable holding its send-payment
    // window, by reference, and the password dialog itself.
    void callPaymentWriter(const QString& name, void* windowVariable, void* passwordDialog);
    // A certificate or transit-guide print: the host's variable holding its
    // certificate window, by reference.
    void callCertificate(const QString& name, void* windowVariable);
    // A boleto slip printer: the host's variables holding its slip dataset
    // and its dot-matrix report, by reference.
    void callSlip(const QString& name, void* datasetVariable, void* reportVariable);
    // A duplicate print: the host's variable holding its invoiced-notes window.
    void callDuplicate(const QString& name, void* windowVariable);
    // A bank return reader: the host's variable holding its return window,
    // by reference.
    void callReturnReader(const QString& name, void* windowVariable);

private:
    void* symbol(const QString& name) const;
    // Calls `name` with the host's variables when it is an export of `kind`;
    // else raises `recusa` (its %1 the name).
    template <class... Variaveis>
    void callKind(ExportKind kind, const QString& name, const QString& recusa, Variaveis... variaveis);
    void* handle_ = nullptr;
    QString path_;
};

// The message of whatever an export raised.
QString errorMessage(std::exception_ptr error);

}  // namespace erphost
