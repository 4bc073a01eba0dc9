#pragma once
// The page frame of the framework's listings: A4 portrait in millimetres, the
// company logo, the title and a line in the page header, and the footer with
// the company's signature, the issue date and the page number. The logo is
// read from the database once per report object, the first time the report
// prints; a report without a logo prints all the same.

#include "report/Report.h"
#include "vcl/Form.h"

class QHBoxLayout;
class QVBoxLayout;

namespace report {
class Viewer;
}
namespace vcl {
class SpeedButton;
}

namespace fw {

using namespace Qt::StringLiterals;

class TF_Relatorio_Default5 : public report::Report {
public:
    explicit TF_Relatorio_Default5(vcl::Component* owner, const QString& name = u"F_Relatorio_Default5"_s);

    report::Band* QRBand2;        // page header
    report::Image* QRImage1;      // company logo
    report::Label* QRLabel1;      // title, right-aligned to the band
    report::Shape* QRShape2;      // line under the header
    report::Band* QRBand4;        // page footer
    report::Label* QRLabel4;
    report::Label* QRLabel5;
    report::SystemData* QRSysData1;   // issue date and time
    report::Label* QRLabel6;
    report::SystemData* QRSysData2;   // page number, right-aligned to the band
    report::Shape* ShapeRodape;       // line over the footer

    void QuickRepBeforePrint(report::Report& Sender);
    void QRBand2BeforePrint(report::Band& Sender);

    // Shows the pages in the listing preview (maximized, whole page) and
    // returns when it is closed.
    void Preview();

private:
    void CarregaLogotipo();
    void AntesDeImprimir(report::Report& Sender);
    // Printables aligned to the band follow its width (a page turned landscape).
    void AlinhaNaBanda();
};

// ---- what the page frames of both generations share
// A text of a footer: its name, place and small font.
template <class Texto>
Texto& TextoRodape(Texto& p, const QString& nome, double left, double top, double width)
{
    p.Name = nome;
    p.Left = left;
    p.Top = top;
    p.Width = width;
    p.Height = 16;
    p.Font.size = 8;
    return p;
}
// A horizontal line across a band from its left edge: its name, top and height
// (the width is the caller's, or follows the band as it prints).
report::Shape& LinhaHorizontal(report::Band& banda, const QString& nome, double top, double altura);
// The company logo read into `imagem` the first time a report prints (its Tag
// marks it read); a hidden image is left alone, and a report prints without a
// logo rather than not at all.
void CarregaLogotipoUmaVez(report::Image& imagem);
// A listing's column, its title and its field, that runs past the detail
// band: when the page may still turn, it turns landscape and the footer's
// texts move right by `deslocamento`; a column still past the edge is left
// out. True when the page turned.
bool EncaixaColunaListagem(report::Report& listagem, report::Band& titulos, report::Band& detalhe,
                           report::Printable& titulo, report::Printable& dado,
                           std::initializer_list<report::Printable*> rodape, double deslocamento, bool podeVirar);
// The frame of a preview window: maximized, a column without margins with
// the strip "Panel_ToolBar" on top; returns the strip's row for its buttons.
QHBoxLayout* MontaMolduraPrevia(vcl::Form* janela, QVBoxLayout*& coluna);
// The report's pages in the listing preview, modal, the window freed when it closes.
void MostraPrevia(report::Report* relatorio, vcl::Component* dono);

// The preview of the listings: the pages zoomed to fit, page navigation,
// printing, saving as PDF and closing.
class TQRPreview : public vcl::Form {
public:
    TQRPreview(vcl::Component* owner, report::Report* relatorio);

    report::Viewer* Viewer;
    vcl::SpeedButton* B_Primeira;
    vcl::SpeedButton* B_Anterior;
    vcl::SpeedButton* B_Proxima;
    vcl::SpeedButton* B_Ultima;
    vcl::SpeedButton* B_Imprime;
    vcl::SpeedButton* B_Salva;
    vcl::SpeedButton* B_Fecha;

    // The file the pages are saved to (a save dialog for PDF files unless set);
    // empty: nothing is saved.
    std::function<QString()> PerguntaArquivo;

    void B_PrimeiraClick(vcl::Component* Sender);
    void B_AnteriorClick(vcl::Component* Sender);
    void B_ProximaClick(vcl::Component* Sender);
    void B_UltimaClick(vcl::Component* Sender);
    void B_ImprimeClick(vcl::Component* Sender);
    void B_SalvaClick(vcl::Component* Sender);
    void B_FechaClick(vcl::Component* Sender);
    void FormKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
};

}  // namespace fw
