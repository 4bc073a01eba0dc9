#pragma once
// The small OK/Cancel record editor of the older generation, with three
// modes: new ("N"), change ("A") and consult ("C"). It posts straight to the
// dataset it is given; in new mode OK keeps the window open with a fresh
// record. Opened without a dataset it shows its message and closes.

#include "db/DataSet.h"
#include "framework/legacy/C_Global_Form.h"

namespace fw {

class TF_Detail_Grid : public vcl::Form {
public:
    TF_Detail_Grid(vcl::Component* owner, const QString& name);

    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;
    vcl::SpeedButton* B_OK;
    vcl::SpeedButton* B_Cancela;

    QVBoxLayout* ClientLayout() const { return client_; }

    QChar operation;
    vcl::Control* FirstTabField = nullptr;

    void NovoRegistro(db::DataSet* CurrentTable);
    void AlteraRegistro(db::DataSet* CurrentTable);
    void ConsultaRegistro(db::DataSet* CurrentTable);

    void FormActivate(vcl::Component* Sender);
    void FormClose(vcl::Component* Sender, vcl::TCloseAction& Action);
    void FormKeyPress(vcl::Component* Sender, QChar& Key);
    void B_OKClick(vcl::Component* Sender);
    void B_CancelaClick(vcl::Component* Sender);

    db::DataSet* Tabela() const { return MainTable; }

private:
    void Abre(QChar modo, db::DataSet* tabela);
    void FocaPrimeiro();

    db::DataSet* MainTable = nullptr;
    bool press_ok = false;
    bool fechando_ = false;
    QVBoxLayout* client_;
};

}  // namespace fw
