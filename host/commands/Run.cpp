// erp-host run LIBRARY EXPORT: DBSync, the export, LibExit, headless. A
// payment writer with --payment sends that payment as the send-payment
// window would.

#include "Certificado.h"
#include "HostLibrary.h"
#include "Receber.h"
#include "Retorno.h"
#include "commands/Commands.h"
#include "commands/Common.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace erphost {

// Returns 0 when each step succeeded, 1 when the export is unknown or a step failed, and 2 for
// arguments that do not fit. Certificates, slips and duplicates leave at the top.
int runCommand(const QStringList& args)
{
    // Tested on the raw list before the parser below sees it, because these jobs take options that
    // it does not know and would refuse.
    if (args.contains(u"--certificate"_s) ||
        std::any_of(args.begin(), args.end(), [](const QString& a) { return certificado::ImprimeEmJanelaAvulsa(a); }))
        return runCertificate(args, openHostSession);
    if (ehDocumentoReceber(args))
        return runReceber(args, openHostSession);
    QCommandLineParser parser;
    const QCommandLineOption db(u"db"_s, QString(), u"ARQUIVO"_s, kDefaultDb);
    const QCommandLineOption modalOption(u"modal"_s);
    const QCommandLineOption paymentOption(u"payment"_s, QString(), u"N"_s);
    const QCommandLineOption resendOption(u"reenviar"_s);
    const QCommandLineOption fileOption(u"file"_s, QString(), u"RETORNO"_s);
    parser.addOptions({db, modalOption, paymentOption, resendOption, fileOption});
    if (!parseArguments(parser, args) || parser.positionalArguments().size() != 2) return usage();
    const QString library = parser.positionalArguments()[0];
    const QString name = parser.positionalArguments()[1];
    const QString path = parser.value(db);
    const bool modal = parser.isSet(modalOption);
    int payment = 0;
    if (parser.isSet(paymentOption)) {
        bool ok = false;
        payment = parser.value(paymentOption).toInt(&ok);
        // Zero stands for "no payment given" further down, so it is refused as a value: "--payment
        // 0" and "--payment x7" both end with 2.
        if (!ok || payment <= 0) {
            err(u"erp-host: --payment espera o número de um pagamento.\n"_s);
            return 2;
        }
    }
    if (modal && offscreen()) {
        err(u"erp-host: --modal precisa de um display (não há DISPLAY nem WAYLAND_DISPLAY).\n"_s);
        return 2;
    }

    auto session = openHostSession(path);
    HostLibrary lib;
    lib.load(library);
    // Checked before DBSync, so a mistyped name ends the run before an export is called.
    if (!lib.exports().contains(name)) {
        err(u"erp-host: %1 não exporta %2.\n"_s.arg(QFileInfo(lib.path()).fileName(), name));
        return 1;
    }
    int status = 0;
    const QString returnFile = parser.value(fileOption);
    // Runs one export, prints its result and returns whether it succeeded. A failure sets status
    // to 1 and no later step sets it back.
    auto step = [&](const QString& export_, bool modalFlag) {
        // A reader without --file falls through to the plain call at the end.
        if (exportKind(export_) == ExportKind::ReturnReader && !returnFile.isEmpty()) {
            const ResultadoRetorno r = leRetorno(lib, export_, session, returnFile);
            for (const QString& linha : r.linhas) out(linha + u'\n');
            out(u"%1 | nTipoRetorno %2 | Processa Retorno %3\n"_s
                    .arg(r.legenda).arg(r.tipoRetorno).arg(r.processa ? u"habilitado"_s : u"desabilitado"_s));
            if (r.erro.isEmpty()) {
                out(u"%1: ok\n"_s.arg(export_));
                return true;
            }
            err(u"erp-host: %1: %2\n"_s.arg(export_, r.erro));
            status = 1;
            return false;
        }
        QString error;
        // Without --payment a writer is called like any other export, and --reenviar has no
        // effect.
        if (exportKind(export_) == ExportKind::PaymentWriter && payment > 0) {
            const SendResult sent = sendPaymentHeadless(lib, *session, payment, export_, parser.isSet(resendOption));
            // What an interrupted earlier send left, unless the refusal says it.
            const bool ditos = !sent.avisos.isEmpty() && sent.message.contains(sent.avisos.constFirst());
            if (!ditos)
                for (const QString& aviso : sent.avisos) err(u"erp-host: aviso: %1\n"_s.arg(aviso));
            error = sent.message;
            if (sent.ok()) {
                out(u"%1: ok\n"_s.arg(export_));
                if (!sent.file.isEmpty()) out(u"arquivo: %1\n"_s.arg(sent.file));
            }
        } else {
            error = callExport(lib, export_, *session, modalFlag);
            if (error.isEmpty()) out(u"%1: ok\n"_s.arg(export_));
        }
        if (error.isEmpty()) return true;
        err(u"erp-host: %1: %2\n"_s.arg(export_, error));
        status = 1;
        return false;
    };
    writeHandOver(*session, path);
    // DBSync always goes first, and the named export follows only if it succeeded. A name that is
    // itself DBSync or LibExit is left out here, as it would otherwise run twice.
    if (step(u"DBSync"_s, false) && name != QLatin1String("DBSync") && name != QLatin1String("LibExit")) {
        // Waits only for a window opened without --modal on a real display; offscreen there is no
        // user to close it and the wait would not end.
        if (step(name, modal) && exportKind(name) == ExportKind::Window && !modal && !offscreen()) {
            // A modeless window lives until the user leaves it.
            runWhileWindowsShown();
        }
    }
    // Runs after a failed step too, so the library can finish before it is unloaded.
    step(u"LibExit"_s, false);
    lib.unload();
    return status;
}

}  // namespace erphost
