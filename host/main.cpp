// erp-host: the stand-in for the ERP's main program.
//
//   erp-host [window] [--db FILE]                       window mode: load a library, call its exports
//   erp-host run LIBRARY EXPORT [--modal] [--payment N [--reenviar]] [--file F] [--db FILE]   one export, headless
//   erp-host run tradepatch EXPORT --certificate P1[,P2] [--out FILE.txt|.pdf] ...  one certificate or guide
//   erp-host run cashpatch SLIP|DUPLICATE [--first N] [--load R --invoices N1,N2] [--titles T1,T2] [--out FILE|--printer]
//   erp-host sql [--db FILE] "STATEMENT"                one statement on the database
//   erp-host demo --db FILE --out DIR                   demo database and a headless tour
//   erp-host compras [--db FILE]                        the direct purchase order list and sending (display)
//
// Without a display (no DISPLAY nor WAYLAND_DISPLAY, QT_QPA_PLATFORM unset)
// Qt runs on the offscreen platform. Each command lives in commands/.

#include "commands/Commands.h"
#include "commands/Common.h"
#include "rtl/Exception.h"
#include "rtl/Settings.h"
#include "vcl/Translations.h"

#include <QApplication>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

struct Command {
    const char* name;
    int (*run)(const QStringList& args);
};

const Command kCommands[] = {
    {"window", erphost::windowCommand},
    {"run", erphost::runCommand},
    {"sql", erphost::sqlCommand},
    {"demo", erphost::demoCommand},
    {"compras", erphost::comprasCommand},
};

}  // namespace

int main(int argc, char** argv)
{
    // Without a display the windows live on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The libraries' windows need the graphical application before they load.
    // The role password handed over in the environment sits in this
    // process's memory from the start: no core dump, no same-user debugger.
    if (qEnvironmentVariableIsSet("ERP_ROLE_PASSWORD"))
        rtl::MarkProcessNotDumpable();
    QApplication app(argc, argv);
    vcl::LoadQtTranslations(app);
    // Nobody at a screen: the libraries write their messages to the error
    // stream and refuse modal windows instead of waiting forever.
    if (erphost::offscreen())
        qputenv("ERP_HEADLESS", "1");
    QStringList args = app.arguments().mid(1);
    QString command = u"window"_s;
    if (!args.isEmpty() && !args.first().startsWith(QLatin1Char('-')))
        command = args.takeFirst();
    try {
        for (const Command& c : kCommands)
            if (command == QLatin1String(c.name)) return c.run(args);
        return erphost::usage();
    } catch (const rtl::Exception& e) {
        erphost::err(e.message() + QLatin1Char('\n'));
    } catch (const std::exception& e) {
        erphost::err(QString::fromUtf8(e.what()) + QLatin1Char('\n'));
    }
    return 1;
}
