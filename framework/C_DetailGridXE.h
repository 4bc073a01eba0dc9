#pragma once
// The record editor of the XE generation: the operations of the generation-5
// editor on a query of the library's second connection, whose transactions
// are its own (the host's open transaction is left alone). Its confirmations
// are fixed Portuguese texts, it never runs OnCommit, and a save or delete
// whose updates fail to apply is a failure: rolled back, the changes kept
// and the record back in edit, with the first failing row's error raised.
//
// The base links only its three buttons: a descendant links the window's
// create, show, close and activate handlers and the menu items to the
// handlers below, calling them first from its own.

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_Global_FormXE.h"
#include "vcl/DBGrids.h"
#include "vcl/Menus.h"

namespace fw {

class TCF_DetailGridXE : public TCF_Global_FormXE, public TEditorRegistro {
public:
    TCF_DetailGridXE(vcl::Component* owner, const QString& name);

    vcl::PopupMenu* Detail_PopupMenu;
    // For child grids; no handlers here.
    vcl::PopupMenu* Child_PopupMenu;

    // The memo rule replaces the frame's list rule.
    using TEditorRegistro::FormKeyPress;

private:
    void LePermissoes() override;
    QString TextoExcluir() const override;
    QString TextoGravar() const override;
    bool RegistroMudou(const db::DataSet* d) const override;
};

}  // namespace fw
