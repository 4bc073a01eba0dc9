/*
 * Gives report windows their tool bar, a click guard and the ways out for a report or query:
 * preview, PDF and spreadsheet. The constructor builds the buttons; FormCreate then saves the
 * click handlers that B_Visualiza and B_Imprime hold and puts guarded ones in their place, so a
 * descendant links its own before that event. A guarded click goes through executaProtegido to
 * ExecutaBotaoProtegido, and both buttons share the flag BotaoClicado_. Of the exports,
 * exportar_excel and exportar_pdf first ask podeSobrescrever about an existing file.
 */
#include "framework/C_Print_Form5.h"

#include "db/DataSet.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "report/Report.h"
#include "report/Workbook.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/KeyRules.h"
#include "vcl/Services.h"

#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace fw {

namespace {

const QString kSobrescrever = u"O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"_s;
const QString kExportado = u"Relatório exportado com sucesso"_s;
const QString kVisualizarPlanilha = u"Exportação concluída! \r\nDeseja visualizar a planilha?"_s;
const QString kProcessoConcluido = u".:: Processo Concluído ::."_s;
const QString kErroGerar =
    u"Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice."_s;
const QString kSemOffice = u"Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum destes softwares estão instalado!"_s;
const QString kAdvertencia = u".:: Advertência ::."_s;

// A new sheet's column width, in characters.
constexpr double kLarguraPadrao = 8.43;

// A TDateTime counts whole days, with the time of day as the fraction: 45000.0 gets the date
// format, 45000.5 (noon) the one with hours. A moment at exactly midnight therefore shows as a
// date alone.
QString formatoData(rtl::TDateTime valor)
{
    return valor == std::floor(valor) ? u"dd/mm/yyyy"_s : u"dd/mm/yyyy hh:mm:ss"_s;
}

// Frees a window on every way out of a scope (it may be gone already).
class Libera {
public:
    explicit Libera(vcl::Form* f) : f_(f) {}
    ~Libera()
    {
        if (f_) f_->Free();
    }
    Libera(const Libera&) = delete;
    Libera& operator=(const Libera&) = delete;

private:
    // Becomes null when the window is destroyed elsewhere, which keeps the destructor from freeing
    // it twice.
    QPointer<vcl::Form> f_;
};

}  // namespace

// ---- TPrintDialog

bool TPrintDialog::Execute()
{
    if (!service_) service_ = std::make_shared<report::QtPrintDialog>();
    // The upper limit is never below the lower: MinPage 3 with MaxPage left at 1 offers 3 to 3.
    return service_->Execute(Settings, MinPage, std::max(MinPage, MaxPage));
}

// ---- TF_Print_Form5

TF_Print_Form5::TF_Print_Form5(vcl::Component* owner, const QString& name) : vcl::Form(owner, name)
{
    using T = TF_Print_Form5;
    vcl::FormBuilder b(this);
    b.form().caption(u"Relatorio"_s);
    SetBorderStyle(vcl::bsSingle);
    Position = vcl::poScreenCenter;
    KeyPreview = true;
    BarraTituloSemMaximizar(this, false);
    client_ = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);

    b.add(VCL_M(B_Visualiza), ToolBar1).caption(u"&Visualiza"_s)
        .hint(u"Exibir o relatório em vídeo"_s).with(EstiloBotao5).onClick(&T::B_VisualizaClick);
    b.add(VCL_M(B_Imprime), ToolBar1).caption(u"&Imprime"_s).hint(u"Imprimir o relatório"_s)
        .with(EstiloBotao5).onClick(&T::B_ImprimeClick);
    b.add(VCL_M(B_Exportar), ToolBar1).caption(u"E&xportar"_s).hint(u"Exportar"_s)
        .with(EstiloBotao5).hidden();
    b.add(VCL_M(B_Envia), ToolBar1).caption(u"&Envia"_s).hint(u"Enviar E-mail"_s)
        .with(EstiloBotao5).hidden();
    b.add(VCL_M(ToolButton1), ToolBar1);
    b.add(VCL_M(B_Sair), ToolBar1).caption(u"&Sair"_s).hint(u"Fechar a janela"_s)
        .with(EstiloBotao5).onClick(&T::B_SairClick);

    b.form().onCreate(&T::FormCreate).onShow(&T::FormShow).onKeyPress(&T::FormKeyPress);
}

// The form's own application comes first, the one from Aplicacao is the fallback. With neither, it
// throws, so callers can use the reference without a null check.
vcl::Application& TF_Print_Form5::app() const
{
    vcl::Application* a = application();
    if (!a) a = Aplicacao();
    if (!a) throw rtl::Exception(u"A biblioteca não está carregada."_s);
    return *a;
}

void TF_Print_Form5::FormCreate(vcl::Component*)
{
    app().ProcessMessages();
    // The descendant's handlers run inside the guard from now on.
    EventoVisualizaFilho = B_Visualiza->OnClick;
    EventoImprimeFilho = B_Imprime->OnClick;
    // The buttons are overwritten only after both handlers are saved. Running this event twice
    // would save the guard as its own handler, and each click would then meet the flag it had just
    // set and abort. A click handler assigned after this point replaces the guard.
    B_Visualiza->OnClick = vcl::handler(this, &TF_Print_Form5::VisualizaProtegido);
    B_Imprime->OnClick = vcl::handler(this, &TF_Print_Form5::ImprimeProtegido);
    BotaoClicado_ = false;
}

void TF_Print_Form5::FormShow(vcl::Component*) {}

void TF_Print_Form5::FormKeyPress(vcl::Component*, QChar& Key)
{
    vcl::EnterAsTabKeyPress(*this, Key, vcl::EnterAsTab::Memo);
}

void TF_Print_Form5::B_VisualizaClick(vcl::Component*) {}
void TF_Print_Form5::B_ImprimeClick(vcl::Component*) {}

void TF_Print_Form5::B_ConfiguraClick(vcl::Component*)
{
    PrintDialog1.Execute();
}

void TF_Print_Form5::B_SairClick(vcl::Component*)
{
    Close();
}

void TF_Print_Form5::ToolButton6Click(vcl::Component*)
{
    Close();
}

void TF_Print_Form5::VisualizaProtegido(vcl::Component* Sender)
{
    executaProtegido(Sender, EventoVisualizaFilho);
}

void TF_Print_Form5::ImprimeProtegido(vcl::Component* Sender)
{
    executaProtegido(Sender, EventoImprimeFilho);
}

void ExecutaBotaoProtegido(vcl::Form& janela, bool& ocupado, const vcl::NotifyEvent& evento, vcl::Component* Sender)
{
    // Comes before the busy check, so even a refused click takes the focus off the edited field.
    janela.SetActiveControl(nullptr);
    // Thrown outside the try block: a refused click leaves the flag set for the handler that is
    // still running.
    if (ocupado) rtl::Abort();
    ocupado = true;
    // `ocupado` refers to a flag of the window, so it must not be written once the handler has
    // freed that window; viva turns null in that case.
    QPointer<QWidget> viva(&janela);
    try {
        if (evento) evento(Sender);
    } catch (...) {
        if (viva) ocupado = false;
        throw;
    }
    if (viva) ocupado = false;
}

void TF_Print_Form5::executaProtegido(vcl::Component* Sender, const vcl::NotifyEvent& evento)
{
    ExecutaBotaoProtegido(*this, BotaoClicado_, evento, Sender);
}

void TF_Print_Form5::Preview(vcl::Component*, report::Report* Report)
{
    auto* janela = app().CreateForm<TF_Preview>();
    Libera libera(janela);
    janela->Execute(Report);
}

// Anything but Yes, closing the box included, counts as a refusal.
bool TF_Print_Form5::podeSobrescrever(const QString& caminho)
{
    if (!QFileInfo::exists(caminho)) return true;
    return app().MessageDlg(kSobrescrever, vcl::mtWarning, vcl::mbYes | vcl::mbNo) == vcl::mrYes;
}

void TF_Print_Form5::exportar_excel(db::DataSet* Q_Registro, const QString& caminho, int NumeroTotalColunas)
{
    if (!podeSobrescrever(caminho)) return;
    if (!Q_Registro) throw rtl::Exception(u"Nenhuma consulta informada para exportar."_s);
    report::Workbook livro(caminho);
    report::Worksheet& planilha = livro.AddSheet(u"Plan1"_s);
    if (NumeroTotalColunas == 0) NumeroTotalColunas = Q_Registro->FieldCount();
    // A request for more columns than the query has is cut down: 10 asked of 4 fields gives 4.
    const int colunas = std::min(NumeroTotalColunas, Q_Registro->FieldCount());
    // A negative count would turn into a huge size_t; raised to 0, it gives no columns.
    std::vector<double> larguras(size_t(std::max(colunas, 0)), kLarguraPadrao);
    const rtl::FormatSettings& fs = Formato();
    {
        // The wait cursor ends with this block, also on an error, so it is gone when the message
        // box opens.
        vcl::WaitCursor espera(app());
        int linha = 1;
        // Row 0 belongs to the titles, so the records start at row 1. The loop leaves the data set
        // at its end.
        for (Q_Registro->First(); !Q_Registro->Eof(); Q_Registro->Next(), ++linha) {
            for (int c = 0; c < colunas; ++c) {
                const db::Field& campo = Q_Registro->Fields(c);
                double& largura = larguras[size_t(c)];
                if (linha == 1) {
                    const QString titulo = campo.DisplayName();
                    planilha.WriteText(0, c, titulo);
                    if (largura < titulo.size()) largura = titulo.size() + 3;
                }
                if (campo.IsNull()) continue;
                const QString texto = campo.AsString();
                // Widths only grow, and with a margin: a title of 10 characters sets 13, a text of
                // 12 leaves that, one of 14 raises it to 19.
                if (largura < texto.size()) largura = texto.size() + 5;
                double numero = 0;
                rtl::TDateTime data = 0;
                // The value's text decides the cell, not the field's type: a number if it reads as
                // one, else a date, else text. A text field holding "123" thus ends up as a number
                // cell.
                if (rtl::TryStrToFloat(texto, numero, fs)) {
                    planilha.WriteNumber(linha, c, numero);
                } else if (rtl::TryStrToDateTime(texto, data, fs)) {
                    planilha.WriteDateTime(linha, c, data, formatoData(data));
                } else {
                    planilha.WriteText(linha, c, texto);
                }
            }
        }
        for (int c = 0; c < colunas; ++c)
            if (larguras[size_t(c)] != kLarguraPadrao) planilha.SetColumnWidth(c, larguras[size_t(c)]);
    }
    livro.Save();
    app().MessageDlg(kExportado, vcl::mtInformation, vcl::mbOK);
}

// Here the field's type decides the cell, not its text as in exportar_excel, and failures are told
// in a message box instead of thrown.
void TF_Print_Form5::exportar_excel2(db::DataSet* Q_Registro, const QString& caminho)
{
    try {
        if (!Q_Registro) throw rtl::Exception(u"Nenhuma consulta informada para exportar."_s);
        report::Workbook livro(caminho);
        report::Worksheet& planilha = livro.AddSheet(u"Relatório"_s);
        livro.AddSheet(u"Sheet2"_s);
        for (int c = 0; c < Q_Registro->FieldCount(); ++c) planilha.WriteText(0, c, Q_Registro->Fields(c).DisplayName());
        int linha = 1;
        for (Q_Registro->First(); !Q_Registro->Eof(); Q_Registro->Next(), ++linha) {
            for (int c = 0; c < Q_Registro->FieldCount(); ++c) {
                const db::Field& campo = Q_Registro->Fields(c);
                switch (campo.DataType()) {
                case db::FieldType::Float:
                    // A null has no number: the cell stays empty rather than show 0.
                    if (!campo.IsNull()) planilha.WriteNumber(linha, c, campo.AsFloat());
                    break;
                case db::FieldType::Integer:
                    if (!campo.IsNull()) planilha.WriteInteger(linha, c, campo.AsLargeInt());
                    break;
                case db::FieldType::Date:
                    if (!campo.IsNull()) planilha.WriteDateTime(linha, c, campo.AsDateTime(), u"dd/mm/yyyy"_s);
                    break;
                case db::FieldType::DateTime:
                    if (!campo.IsNull())
                        planilha.WriteDateTime(linha, c, campo.AsDateTime(), u"dd/mm/yyyy hh:mm:ss"_s);
                    break;
                default:
                    // Text and the types without a case above are written as the field displays
                    // them; their nulls pass through here as well.
                    planilha.WriteText(linha, c, campo.DisplayText());
                    break;
                }
            }
        }
        livro.Save();
        if (app().MessageBox(kVisualizarPlanilha, kProcessoConcluido, vcl::MB_YESNO | vcl::MB_ICONQUESTION) == vcl::IDYES)
            AbrePlanilha(caminho);
    } catch (const rtl::EAbort&) {
        // An Abort stays silent: it passes to the caller and gets no error message.
        throw;
    } catch (const std::exception& e) {
        qWarning("exportar_excel2: %s", e.what());
        app().MessageDlg(kErroGerar, vcl::mtInformation, vcl::mbOK);
    }
}

bool TF_Print_Form5::OfficeInstalado()
{
    for (const char* programa : {"soffice", "libreoffice"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty()) return true;
    return false;
}

void TF_Print_Form5::AbrePlanilha(const QString& caminho)
{
    // Without an office suite the file is not handed to the desktop; that case and a failed start
    // end in the same warning.
    if (OfficeInstalado() && app().shell().Open(caminho, u"open"_s)) return;
    app().MessageBox(kSemOffice, kAdvertencia, vcl::MB_OK | vcl::MB_ICONWARNING);
}

void TF_Print_Form5::exportar_pdf(report::Report* ppRelatorio, const QString& caminho)
{
    if (!podeSobrescrever(caminho)) return;
    if (!ppRelatorio) throw rtl::Exception(u"Nenhum relatório informado para exportar."_s);
    // Target, file name and the suppressed dialog must be in place before Print. Nothing here puts
    // them back, so a caller that prints the same report on paper sets them again.
    ppRelatorio->Device = report::DeviceType::PDFFile;
    ppRelatorio->TextFileName = caminho;
    ppRelatorio->ShowPrintDialog = false;
    ppRelatorio->Print();
    app().MessageDlg(kExportado, vcl::mtInformation, vcl::mbOK);
}

void TF_Print_Form5::exportar_relatorio(db::DataSet* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas)
{
    auto* janela = app().CreateForm<TF_RelatorioExportar>();
    Libera libera(janela);
    // The window gets its data before ShowModal, which returns only when it is closed; libera then
    // frees it.
    janela->Q_Registro = Q_Registro;
    janela->ppRelatorio = ppRelatorio;
    janela->NumeroTotalColunas = NumeroTotalColunas;
    janela->ShowModal();
}

}  // namespace fw
