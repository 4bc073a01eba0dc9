#pragma once
// What the commands of erp-host share: output, the host's session, export
// calls in the host's transaction, the send of one payment, rows as a table.

#include "HostSession.h"
#include "PaymentSend.h"
#include "db/Connection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QCommandLineParser;

namespace rtl {
class Variant;
}

namespace erphost {

using namespace Qt::StringLiterals;

class HostLibrary;

inline const QString kDefaultDb = u"out/demo.db"_s;

void out(const QString& text);
void err(const QString& text);
// Prints the usage to the error stream; returns the exit code 2.
int usage();
// Parses a command's arguments (without the program and command names);
// false after printing why they do not fit.
bool parseArguments(QCommandLineParser& parser, const QStringList& args);

// No one at a screen: Qt runs on the offscreen platform.
bool offscreen();

// Opens the database; a new file gets the schema, the demo data and, when the
// role password setting is present, the role's digest.
std::shared_ptr<db::Connection> openOrCreate(const QString& path, const db::ConnectParams& extra = {});
// The host's session as the libraries receive it: its user, its company.
std::shared_ptr<HostSession> openHostSession(const QString& path);
// The connection parameters the host leaves for DBSync.
void writeHandOver(db::Connection& conn, const QString& path);

// One call in the host's transaction: committed when it returns, rolled back
// when it raises. Returns the error's message, empty on success.
QString callInTransaction(db::Connection& conn, const std::function<void()>& call);
// An export call. A job (a print, a reader, a writer) is one unit of work in
// the host's transaction; a window export, DBSync and LibExit run in none: a
// window's saves commit on their own, and a transaction left open is rolled
// back.
QString callExport(HostLibrary& lib, const QString& name, db::Connection& conn, bool modal = false);

// Runs the event loop while any window is shown; returns when the last one
// is hidden or closed (at once when none is shown).
void runWhileWindowsShown();

// Sends one payment headless, with the writer `writer` (empty: its bank's).
// A file name the writer would have to ask for again is not chosen there:
// the run is cancelled.
SendResult sendPaymentHeadless(HostLibrary& lib, HostSession& session, int payment, const QString& writer,
                               bool resend);

// Rows as an aligned table: column names, a rule, then the rows; numbers to
// the right. `hide` names cells whose values are shown as "***".
using HideCell = std::function<bool(const std::vector<rtl::Variant>&, int)>;
QString formatTable(db::Cursor& cursor, const HideCell& hide = {});

}  // namespace erphost
