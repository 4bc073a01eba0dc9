#pragma once
// The report parameter window of the older generation: Visualiza, Imprime and
// Sair in the strip, a print dialog for a descendant's printer set-up button,
// and a guard that drops a second preview or print click while one of them
// is still running. A descendant links its preview and print code to the two
// buttons in its constructor; FormCreate wraps what it finds there.

#include "framework/legacy/C_Global_Form.h"
#include "report/Printer.h"
#include "vcl/Menus.h"

#include <memory>

namespace fw {

class TF_Print_Form : public vcl::Form {
public:
    // A print dialog as a component of a window: page numbers selectable.
    // Nested: the generation-5 print window has its own TPrintDialog.
    class TPrintDialog : public vcl::Component {
    public:
        TPrintDialog(vcl::Component* owner, const QString& name);
        const char* ClassName() const override { return "TPrintDialog"; }

        bool PageNumbers = true;
        int MinPage = 1;
        int MaxPage = 9999;
        report::PrintSettings Settings;

        // True when the user confirmed (Settings then holds the choice).
        bool Execute();

        // Production: Qt's print dialog.
        void setService(std::shared_ptr<report::PrintDialogService> s) { service_ = std::move(s); }

    private:
        std::shared_ptr<report::PrintDialogService> service_;
    };

    TF_Print_Form(vcl::Component* owner, const QString& name);

    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;
    vcl::SpeedButton* B_Visualiza;
    vcl::SpeedButton* B_Imprime;
    vcl::ToolButton* ToolButton1;   // divider
    vcl::SpeedButton* B_Sair;
    TPrintDialog* PrintDialog1;
    vcl::PopupMenu* PopupMenu1;
    vcl::MenuItem* Visualiza1;
    vcl::MenuItem* Imprime1;
    vcl::MenuItem* N1;
    vcl::MenuItem* Sair1;

    QVBoxLayout* ClientLayout() const { return client_; }

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void FormKeyPress(vcl::Component* Sender, QChar& Key);
    void B_VisualizaClick(vcl::Component* Sender);
    void B_ImprimeClick(vcl::Component* Sender);
    void B_ConfiguraClick(vcl::Component* Sender);
    void B_SairClick(vcl::Component* Sender);

    // True while a preview or print handler runs.
    bool Ocupado() const { return BotaoClicado; }

private:
    void VisualizaProtegido(vcl::Component* Sender);
    void ImprimeProtegido(vcl::Component* Sender);

    bool BotaoClicado = false;
    vcl::NotifyEvent EventoVisualizaFilho;
    vcl::NotifyEvent EventoImprimeFilho;
    QVBoxLayout* client_;
};

}  // namespace fw
