// erp-host [window]: pick a library, load it, call its exports one by one;
// the payment writers are called from the send-payment window.

#include "HostLibrary.h"
#include "JanelaCertificado.h"
#include "JanelaReceber.h"
#include "Retorno.h"
#include "commands/Commands.h"
#include "commands/Common.h"
#include "commands/PaymentWindow.h"
#include "contract/U_Enviar_Pagamento_Banco.h"
#include "vcl/Application.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace erphost {

namespace {

// The window mode: pick a library, load it, call its exports one by one.
class HostWindow : public QWidget {
public:
    // Opens the session before building the widgets, so a database that cannot be opened raises
    // before there is a window to show. No library is loaded yet; that waits for the user.
    explicit HostWindow(QString path) : path_(std::move(path))
    {
        setWindowTitle(u"erp-host"_s);
        conn_ = openHostSession(path_);
        auto* box = new QVBoxLayout(this);
        auto* top = new QHBoxLayout;
        libraries_ = new QComboBox(this);
        // Offers only the libraries whose file exists. If neither does, the box stays empty and
        // refresh() keeps the load button disabled.
        for (const QString& l : {u"tradepatch"_s, u"cashpatch"_s})
            if (QFileInfo::exists(libraryPath(l))) libraries_->addItem(l);
        load_ = new QPushButton(u"Carregar"_s, this);
        unload_ = new QPushButton(u"Descarregar"_s, this);
        top->addWidget(new QLabel(u"Biblioteca:"_s, this));
        top->addWidget(libraries_, 1);
        top->addWidget(load_);
        top->addWidget(unload_);
        box->addLayout(top);
        exports_ = new QListWidget(this);
        box->addWidget(exports_, 1);
        auto* bottom = new QHBoxLayout;
        modal_ = new QCheckBox(u"Modal"_s, this);
        modal_->setChecked(true);
        send_ = new QPushButton(u"Enviar pagamento ao banco..."_s, this);
        call_ = new QPushButton(u"Chamar"_s, this);
        bottom->addWidget(modal_);
        bottom->addStretch(1);
        bottom->addWidget(send_);
        bottom->addWidget(call_);
        box->addLayout(bottom);
        status_ = new QLabel(u"Banco: %1"_s.arg(QFileInfo(path_).absoluteFilePath()), this);
        box->addWidget(status_);
        resize(520, 480);

        connect(load_, &QPushButton::clicked, this, [this] { loadLibrary(); });
        connect(unload_, &QPushButton::clicked, this, [this] { unloadLibrary(); });
        connect(call_, &QPushButton::clicked, this, [this] { callSelected(); });
        connect(send_, &QPushButton::clicked, this, [this] { showPayments(); });
        connect(exports_, &QListWidget::itemDoubleClicked, this, [this] { callSelected(); });
        refresh();
    }

    // Unloading in the destructor's body lets LibExit run while the session and the library object
    // still exist.
    ~HostWindow() override { unloadLibrary(); }

private:
    // Derives the state of the buttons from the library and the export list, so it has to be
    // called after each load or unload. The library box is locked while one is loaded.
    void refresh()
    {
        load_->setEnabled(!lib_.loaded() && libraries_->count() > 0);
        unload_->setEnabled(lib_.loaded());
        call_->setEnabled(lib_.loaded());
        send_->setEnabled(hasWriters());
        libraries_->setEnabled(!lib_.loaded());
    }

    void fail(const QString& what, const QString& message)
    {
        status_->setText(u"%1: erro"_s.arg(what));
        QMessageBox::critical(this, u"erp-host"_s, message);
    }

    void loadLibrary()
    {
        try {
            lib_.load(libraries_->currentText());
            exports_->clear();
            exports_->addItems(lib_.exports());
            // A newly loaded library has not had its LibExit, whatever happened to the one before.
            exitCalled_ = false;
            status_->setText(u"%1 carregada: %2 exportações"_s.arg(libraries_->currentText()).arg(exports_->count()));
        } catch (...) {
            fail(libraries_->currentText(), errorMessage(std::current_exception()));
        }
        // Outside the try, so the buttons are right after a failed load as well.
        refresh();
    }

    // Does nothing when no library is loaded, so the destructor can call it in any state.
    void unloadLibrary()
    {
        if (!lib_.loaded()) return;
        // The host's order ends with LibExit before the unload.
        if (!exitCalled_) callExport(lib_, u"LibExit"_s, *conn_);
        // The payment window holds a reference to the library for its sends, so it goes before the
        // unload. A later showPayments() builds a new one.
        payments_.reset();
        lib_.unload();
        exports_->clear();
        status_->setText(u"Biblioteca descarregada."_s);
        refresh();
    }

    // Chooses the way to call an export by its kind. Certificates, slips, duplicates, return
    // readers and payment writers open windows of their own and return early, so the "Modal" box
    // counts only for the calls at the end.
    void callSelected()
    {
        QListWidgetItem* item = exports_->currentItem();
        if (!item || !lib_.loaded()) return;
        const QString name = item->text();
        if (exportKind(name) == ExportKind::Certificate) {
            JanelaCertificado(lib_, conn_, name, this).exec();
            return;
        }
        if (exportKind(name) == ExportKind::Slip || exportKind(name) == ExportKind::Duplicate) {
            JanelaReceber(lib_, conn_, name, this).exec();
            return;
        }
        if (exportKind(name) == ExportKind::ReturnReader) {
            abreJanelaRetorno(lib_, conn_, name);
            return;
        }
        if (exportKind(name) == ExportKind::PaymentWriter) {
            // A writer runs on a payment: the user picks it in the send-payment window.
            showPayments();
            return;
        }
        // The parameters must be in the database before DBSync looks for them. Here the user
        // decides when DBSync runs; loading does not call it.
        if (name == QLatin1String("DBSync")) writeHandOver(*conn_, path_);
        const QString error = callExport(lib_, name, *conn_, modal_->isChecked());
        if (!error.isEmpty()) {
            fail(name, error);
            return;
        }
        // Remembered so that unloadLibrary() does not call LibExit a second time. After a failed
        // call the flag stays false, and the unload tries again.
        if (name == QLatin1String("LibExit")) exitCalled_ = true;
        status_->setText(u"%1: ok"_s.arg(name));
    }

    // Looks at the names in the list, which is empty after an unload, so the send button is then
    // disabled too.
    bool hasWriters() const
    {
        for (int i = 0; i < exports_->count(); ++i)
            if (exportKind(exports_->item(i)->text()) == ExportKind::PaymentWriter) return true;
        return false;
    }

    // The host's send-payment window on the loaded library's writers.
    void showPayments()
    {
        if (!lib_.loaded()) return;
        try {
            // Built on first use and kept until the unload, so further clicks bring back the same
            // window; show() reads its list again.
            if (!payments_) payments_ = std::make_unique<PaymentWindow>(app_, *conn_, lib_);
            payments_->show();
            // The window may already be open behind this one, where show() alone would not bring
            // it forward.
            payments_->janela().raise();
            payments_->janela().activateWindow();
        } catch (...) {
            fail(u"Enviar pagamento"_s, errorMessage(std::current_exception()));
        }
    }

    QString path_;
    std::shared_ptr<HostSession> conn_;
    // Declared before payments_, so it is destroyed after the window that refers to it.
    vcl::Application app_{u"erp-host"_s};
    // Null until the payments are first shown, and again after each unload.
    std::unique_ptr<PaymentWindow> payments_;
    HostLibrary lib_;
    bool exitCalled_ = false;
    QComboBox* libraries_;
    QPushButton* load_;
    QPushButton* unload_;
    QListWidget* exports_;
    QCheckBox* modal_;
    QPushButton* call_;
    QPushButton* send_;
    QLabel* status_;
};

}  // namespace

// Returns 2 for arguments that do not fit or when there is no display, otherwise the exit code of
// the event loop.
int windowCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption db(u"db"_s, QString(), u"ARQUIVO"_s, kDefaultDb);
    parser.addOption(db);
    if (!parseArguments(parser, args) || !parser.positionalArguments().isEmpty()) return usage();
    // Tested before the window is built, so without a display the database is not opened or
    // created.
    if (offscreen()) {
        err(u"erp-host: o modo janela precisa de um display; sem display use "
                           "erp-host run BIBLIOTECA EXPORTACAO.\n"_s);
        usage();
        return 2;
    }
    HostWindow window(parser.value(db));
    window.show();
    return QApplication::exec();
}

}  // namespace erphost
