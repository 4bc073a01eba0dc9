#pragma once
// The report parameter window of generation 5: a descendant puts its
// parameter controls under the tool bar and links its own preview and print
// handlers to B_Visualiza and B_Imprime; the base runs them guarded, so a
// second click while one runs is ignored. It also offers the printer set-up
// dialog, the preview window and the exports of a query to a spreadsheet and
// of a report to PDF.
//
// Spreadsheets are written whole (a temporary file renamed at the end);
// opening one goes to the desktop's program for it when an office suite is
// installed.

#include "framework/C_Global_Form5.h"
#include "report/Printer.h"

#include <memory>

class QVBoxLayout;

namespace db {
class DataSet;
}
namespace report {
class Report;
}

namespace fw {

using namespace Qt::StringLiterals;

// A report window's preview or print handler, as both generations run it:
// the field being edited leaves first, and a second click while one runs
// ends in a silent Abort. `ocupado` is the window's flag; a handler that
// frees the window leaves it alone.
void ExecutaBotaoProtegido(vcl::Form& janela, bool& ocupado, const vcl::NotifyEvent& evento, vcl::Component* Sender);

// The printer set-up dialog with page-number selection; the choice stays in
// Settings for the reports printed afterwards.
class TPrintDialog {
public:
    report::PrintSettings Settings;
    int MinPage = 1;
    int MaxPage = 1;
    // False on Cancel.
    bool Execute();
    // Qt's print dialog unless set (tests).
    void setService(std::shared_ptr<report::PrintDialogService> s) { service_ = std::move(s); }

private:
    std::shared_ptr<report::PrintDialogService> service_;
};

class TF_Print_Form5 : public vcl::Form {
public:
    explicit TF_Print_Form5(vcl::Component* owner, const QString& name = u"F_Print_Form5"_s);

    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;
    vcl::SpeedButton* B_Visualiza;
    vcl::SpeedButton* B_Imprime;
    vcl::SpeedButton* B_Exportar;
    vcl::SpeedButton* B_Envia;
    vcl::ToolButton* ToolButton1;
    vcl::SpeedButton* B_Sair;
    TPrintDialog PrintDialog1;

    // Where a descendant puts its parameter controls.
    QVBoxLayout* ClientLayout() const { return client_; }

    // A preview or print is running.
    bool BotaoClicado() const { return BotaoClicado_; }

    // ---- operations
    // Shows the report in a TF_Preview, released afterwards also on error.
    void Preview(vcl::Component* Sender, report::Report* Report);
    // The first NumeroTotalColunas fields (0: all) of the query into a new
    // workbook; asks before replacing an existing file.
    void exportar_excel(db::DataSet* Q_Registro, const QString& caminho, int NumeroTotalColunas);
    // Every field of the query on the sheet "Relatório", typed cells, then
    // offers to open the file.
    void exportar_excel2(db::DataSet* Q_Registro, const QString& caminho);
    // Prints the report to a PDF file; asks before replacing an existing one.
    void exportar_pdf(report::Report* ppRelatorio, const QString& caminho);
    // Asks for format and path in a TF_RelatorioExportar.
    void exportar_relatorio(db::DataSet* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas);
    // Opens a spreadsheet with the desktop's program for it.
    void AbrePlanilha(const QString& caminho);

    // An office suite that opens spreadsheets is installed (its program is on the PATH).
    static bool OfficeInstalado();

    // ---- handlers
    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void FormKeyPress(vcl::Component* Sender, QChar& Key);
    void B_VisualizaClick(vcl::Component* Sender);
    void B_ImprimeClick(vcl::Component* Sender);
    void B_ConfiguraClick(vcl::Component* Sender);
    void B_SairClick(vcl::Component* Sender);
    void ToolButton6Click(vcl::Component* Sender);
    void VisualizaProtegido(vcl::Component* Sender);
    void ImprimeProtegido(vcl::Component* Sender);

private:
    void executaProtegido(vcl::Component* Sender, const vcl::NotifyEvent& evento);
    vcl::Application& app() const;
    // Asks before replacing an existing file; false when the user says No.
    bool podeSobrescrever(const QString& caminho);

    QVBoxLayout* client_;
    bool BotaoClicado_ = false;
    vcl::NotifyEvent EventoVisualizaFilho;
    vcl::NotifyEvent EventoImprimeFilho;
};

}  // namespace fw
