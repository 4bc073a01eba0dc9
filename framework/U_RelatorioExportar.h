#pragma once
// The small export dialog: the user picks a format (Excel or PDF) and a file
// path, and "Salvar" runs the matching export of TF_Print_Form5 with the rows
// or the report its opener handed over. The PDF path always gets ".pdf".

#include "framework/C_Consult_Form5.h"

#include <functional>

namespace db {
class DataSet;
}
namespace report {
class Report;
}

namespace fw {

using namespace Qt::StringLiterals;

// The save-file dialog: the chosen name, with the default extension added
// when the user typed none.
class TSaveDialog {
public:
    QString DefaultExt;
    QString Filter;
    QString FileName;
    // False when the user cancelled.
    bool Execute(QWidget* parent = nullptr);
    // Asks for the name in place of the desktop's dialog (tests); returns the
    // name, empty on Cancel.
    std::function<QString(const TSaveDialog&)> Pergunta;
};

class TF_RelatorioExportar : public TF_Consult_Form5 {
public:
    explicit TF_RelatorioExportar(vcl::Component* owner, const QString& name = u"F_RelatorioExportar"_s);

    vcl::Label* Label1;
    vcl::ComboBox* cxComboFormaExportar;
    vcl::Label* Label11;
    vcl::Edit* caminho;
    vcl::SpeedButton* b_arquivo;
    TSaveDialog SaveDialog1;

    // Set by the opener.
    db::DataSet* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    // The hidden window whose export routines run.
    TF_Print_Form5* Print_Form() const { return print_; }

    void FormCreate(vcl::Component* Sender);
    void FormDestroy(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void b_arquivoClick(vcl::Component* Sender);
    void B_LocalizaClick(vcl::Component* Sender);

private:
    QPointer<TF_Print_Form5> print_;
};

}  // namespace fw
