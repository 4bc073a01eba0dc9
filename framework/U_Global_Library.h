#pragma once
// The second connection of the library (the FireDAC window generation): a
// container form, never shown, created by the first window that needs it with
// the host's connection parameters and freed by that window.

#include "db/Database.h"
#include "vcl/Form.h"

#include <QPointer>

namespace fw {

class TGlobal_Library : public vcl::Form {
public:
    explicit TGlobal_Library(vcl::Component* owner);
    ~TGlobal_Library() override;

    // The connection the XE queries and routines run on ("OracleConnection").
    db::Database DBXConnection;
    // Declared for worker threads; opened by no code of this system.
    db::Database SQLconectionThreads;
    // Offline point-of-sale switch: nothing sets it.
    bool ePDVOFFLine = false;

    void FormCreate(vcl::Component* Sender);
    void DBXConnectionAfterConnect(db::Database& Sender);
    void SQLconectionThreadsBeforeConnect(db::Database& Sender);
};

// Cleared by itself when the instance goes, whoever frees it.
extern QPointer<TGlobal_Library> Global_Library;

// Creates Global_Library owned by `dono` when none exists, with the host's
// "SERVER NAME", "USER NAME", "PASSWORD" and "DEFAULT COMPANY" from
// DataModule_Library.Database1, and connects it (running the session set-up).
// An existing instance is returned as it is.
TGlobal_Library* CriaGlobalLibrary(vcl::Component* dono);
// Takes the instance, clears the global and frees it.
void LiberaGlobalLibrary();

// The data-type map rules of DBXConnection: the field type an XE query gives a
// column of the source type (numbers with decimals become doubles, small
// integral numbers the narrowest integer type).
db::FieldType TipoMapeadoXE(const db::Column& coluna);

}  // namespace fw
