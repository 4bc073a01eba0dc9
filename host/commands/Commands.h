#pragma once
// The commands of erp-host, one file each. Each gets the arguments after its
// name and returns the program's exit code.

#include <QStringList>

namespace erphost {

int runCommand(const QStringList& args);      // run LIBRARY EXPORT: one export, headless
int windowCommand(const QStringList& args);   // window: pick a library, call its exports
int sqlCommand(const QStringList& args);      // sql "STATEMENT": one statement on the database
int demoCommand(const QStringList& args);     // demo: the demo database and a headless tour
int comprasCommand(const QStringList& args);  // compras: the direct purchase order list (display)

}  // namespace erphost
