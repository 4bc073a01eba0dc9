/*
 * Drives the export dialog, from picking a format and a path to calling the matching export
 * routine. The constructor builds the controls and turns the inherited search button into the save
 * button. FormCreate makes the hidden print window whose routines do the exporting, and
 * FormDestroy frees it. The save dialog only fills the path box, so a typed path and a browsed one
 * go through the same check in B_LocalizaClick. The opener must set Q_Registro for Excel or
 * ppRelatorio for PDF before the user saves.
 */
#include "framework/U_RelatorioExportar.h"

#include "vcl/Application.h"
#include "vcl/Builder.h"

#include "vcl/FileDialog.h"
#include <QFileInfo>
#include <QGridLayout>

using namespace Qt::StringLiterals;

namespace fw {

bool TSaveDialog::Execute(QWidget* parent)
{
    // FileName is both the suggestion shown and the result, and a cancelled dialog leaves it as it
    // was.
    QString nome = Pergunta ? Pergunta(*this) : vcl::FileDialog::getSaveFileName(parent, QString(), FileName, Filter);
    if (nome.isEmpty()) return false;
    // With DefaultExt "xlsx", "vendas" becomes "vendas.xlsx", while "vendas.csv" keeps the suffix
    // the user typed.
    if (!DefaultExt.isEmpty() && QFileInfo(nome).suffix().isEmpty()) nome += u'.' + DefaultExt;
    FileName = nome;
    return true;
}

TF_RelatorioExportar::TF_RelatorioExportar(vcl::Component* owner, const QString& name) : TF_Consult_Form5(owner, name)
{
    using T = TF_RelatorioExportar;
    vcl::FormBuilder b(this);
    b.form().caption(u"Exportar"_s);
    auto* area = new QWidget(this);
    auto* grade = new QGridLayout(area);
    b.add(VCL_M(Label1), area).caption(u"Formato"_s).at(grade, 0, 0);
    b.add(VCL_M(cxComboFormaExportar), area).style(vcl::csDropDownList)
        .items({u"Excel"_s, u"PDF"_s}).at(grade, 0, 1, 1, 2);
    b.add(VCL_M(Label11), area).caption(u"Caminho"_s).at(grade, 1, 0);
    b.add(VCL_M(caminho), area).at(grade, 1, 1);
    b.add(VCL_M(b_arquivo), area).caption(u"..."_s).at(grade, 1, 2).onClick(&T::b_arquivoClick);
    ClientLayout()->addWidget(area, 1);
    SaveDialog1.DefaultExt = u"xlsx"_s;

    // Alt+S stays with Sair.
    b.inherited(B_Localiza).caption(u"Sa&lvar"_s).hint(u"Salvar"_s).onClick(&T::B_LocalizaClick);
    b.inherited(b_detalhe).hidden();
    b.inherited(b_imprime).hidden();
    b.form().onCreate(&T::FormCreate).onDestroy(&T::FormDestroy).onShow(&T::FormShow);
}

void TF_RelatorioExportar::FormCreate(vcl::Component* Sender)
{
    TF_Consult_Form5::FormCreate(Sender);
    vcl::Application* app = application();
    print_ = app ? app->CreateForm<TF_Print_Form5>() : nullptr;
}

void TF_RelatorioExportar::FormDestroy(vcl::Component* Sender)
{
    TF_Consult_Form5::FormDestroy(Sender);
    TF_Print_Form5* p = print_;
    // The member is cleared before the window is freed, so nothing reached during Free() finds it
    // through Print_Form().
    print_ = nullptr;
    if (p) p->Free();
}

void TF_RelatorioExportar::FormShow(vcl::Component* Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    // Index 0 is Excel, so the format goes back to Excel each time the dialog is shown.
    cxComboFormaExportar->SetItemIndex(0);
}

void TF_RelatorioExportar::b_arquivoClick(vcl::Component*)
{
    if (SaveDialog1.Execute(this)) caminho->SetText(SaveDialog1.FileName);
}

void TF_RelatorioExportar::B_LocalizaClick(vcl::Component*)
{
    SetActiveControl(nullptr);
    const QString arquivo = caminho->Text();
    if (arquivo.isEmpty()) {
        if (vcl::Application* app = application())
            app->MessageDlg(u"Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"_s,
                            vcl::mtInformation, vcl::mbOK);
        caminho->SetFocus();
        return;
    }
    // Null when there was no application at creation, or when the window has been freed since.
    if (!print_) return;
    // The choice goes by the displayed text, so these strings must match the items set in the
    // constructor.
    if (cxComboFormaExportar->Text() == QLatin1String("PDF"))
        print_->exportar_pdf(ppRelatorio, arquivo + u".pdf"_s);
    else if (cxComboFormaExportar->Text() == QLatin1String("Excel"))
        print_->exportar_excel2(Q_Registro, arquivo);
}

}  // namespace fw
