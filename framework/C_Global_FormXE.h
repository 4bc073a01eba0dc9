#pragma once
// The tool-bar frame of the FireDAC window generation (XE): the white strip of
// generation 5 with its separators, Enter as Tab (list rule: a memo loses its
// Enter too), and the provider flags that decide what the generated update
// statements of a query write and how they find the row.

#include "framework/C_Global_Form5.h"
#include "db/Field.h"

#include <QStringList>

class QVBoxLayout;

namespace db {
class DataSet;
}

namespace fw {

// A search panel as the XE windows look for it among their components: a
// component with a search button and a clear button whose click handlers the
// window's menu items take over.
class TPainelPesquisa {
public:
    virtual ~TPainelPesquisa() = default;
    virtual vcl::NotifyEvent BotaoPesquisaClick() const = 0;
    virtual vcl::NotifyEvent BotaoLimparClick() const = 0;
};

class TCF_Global_FormXE : public vcl::Form {
public:
    TCF_Global_FormXE(vcl::Component* owner, const QString& name);

    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;
    vcl::ToolButton* Template_Separator1;
    vcl::Panel* Panel_Separator_1;

    QVBoxLayout* ClientLayout() const { return client_; }

    void FormKeyPress(vcl::Component* Sender, QChar& Key);

    // Each named field gets exactly `Flags` and is no longer required.
    static void SetFlagField(db::DataSet* DataSet, const QStringList& Field, db::ProviderFlags Flags);
    // The named fields become the key (in update, in where, in key); every
    // other field leaves the where clause and keeps its other flags.
    static void SetFlagKey(db::DataSet* DataSet, const QStringList& Keys);

protected:
    // The first search panel among the owned components, or nullptr.
    TPainelPesquisa* PainelPesquisa() const;

private:
    QVBoxLayout* client_;
};

}  // namespace fw
