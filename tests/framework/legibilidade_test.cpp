// The framework's windows as a user sees them: generation-5 buttons that look
// disabled, the preview's page buttons with their pictures on any desktop,
// the error window's frame and background, the inconsistency list's
// description in the free width.

#include "BasesFixture.h"

#include "framework/C_Consult_Form5.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_DetailGridXE.h"
#include "framework/C_EntryGrid5.h"
#include "framework/C_EntryGridXE.h"
#include "framework/C_Filter5.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/C_Form5.h"
#include "framework/C_Global_Form5.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobalXE.h"
#include "framework/C_Print_Form5.h"
#include "framework/C_Single_FormXE.h"
#include "framework/U_PreviewXE.h"
#include "framework/U_RelatorioExportar.h"
#include "vcl/Accelerators.h"
#include "framework/U_Erro.h"
#include "framework/U_Preview.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "vcl/Form.h"

#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Checks windows by what they draw and how they react to keys, not only by their properties.
// Several tests grab a widget into an image and look for navy, the colour shared by the enabled
// button text, the page pictures and the error window's frame. Others measure a header after
// layout, build a long list of windows to compare their accelerators, or type into the record
// editor. Windows that open modally are driven by a handler, which has to be registered before the
// call that opens them.
const QColor kMarinho(0, 0, 128);

// Counts exact matches only, so pixels blended with the background by smoothing are left out. A
// result of 0 therefore means no pure pixel of that colour, not that nothing similar was drawn.
int pixelsDaCor(const QImage& img, const QColor& cor)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)) == cor) ++n;
    return n;
}

// Adds one step to FrameTest: sincroniza() runs once the base setup is done. The editor test at
// the end uses BasesTest and does not pass through this SetUp.
class Legibilidade : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        sincroniza();
    }
};

}  // namespace

TEST_F(Legibilidade, Generation5ButtonsLookDisabledWhenDisabled)
{
    auto* f = vcl::createForm<vcl::Form>(fw::Aplicacao(), u"F_Botoes"_s);
    auto* b = new vcl::SpeedButton(f, u"B_Grava"_s, u"&Grava"_s, f);
    fw::EstiloBotao5(b);
    // The form is never shown, so the button gets its size by hand; grab() renders a hidden widget
    // at whatever size it has.
    b->resize(70, 26);
    EXPECT_GT(pixelsDaCor(b->grab().toImage(), kMarinho), 0);
    b->SetEnabled(false);
    // Exactly zero is required: if the style kept its navy text on a disabled button, even one
    // such pixel would fail here.
    EXPECT_EQ(pixelsDaCor(b->grab().toImage(), kMarinho), 0);
    f->Free();
}

TEST_F(Legibilidade, PreviewPageButtonsShowTheirPictures)
{
    auto* p = fw::Aplicacao()->CreateForm<fw::TF_Preview>();
    for (vcl::SpeedButton* b : {p->SpeedButton3, p->SpeedButton4, p->SpeedButton5, p->SpeedButton6}) {
        SCOPED_TRACE(b->Name().toStdString());
        // With the icon-only style no caption is drawn, so the navy pixels counted below have to
        // come from the picture. Asking for more than 10 rules out a few stray dots.
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
        b->resize(b->sizeHint());
        EXPECT_GT(pixelsDaCor(b->grab().toImage(), kMarinho), 10);
    }
    // Four different pictures.
    const QImage imgs[] = {p->SpeedButton3->grab().toImage(), p->SpeedButton4->grab().toImage(),
                           p->SpeedButton5->grab().toImage(), p->SpeedButton6->grab().toImage()};
    // Compares each pair once, six in all: 0 with 1, 2 and 3, then 1 with 2 and 3, then 2 with 3.
    // QImage compares contents, so two separate grabs of the same picture would be equal and fail.
    for (int i = 0; i < 4; ++i)
        for (int k = i + 1; k < 4; ++k) EXPECT_NE(imgs[i], imgs[k]) << i << " " << k;
    p->Free();
}

TEST_F(Legibilidade, ErrorWindowDrawsItsFrameOverItsBackground)
{
    // Queued before Translate, which opens the window; the checks run while it is up, and setting
    // mrOk ends it.
    seams.modal->push([&](vcl::Form& f) {
        EXPECT_TRUE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
        const QImage img = f.grab().toImage();
        // The frame is sampled at a corner and at the middle of the bottom edge, on the outermost
        // pixels. The background samples further down sit a few pixels inside it.
        EXPECT_EQ(QColor(img.pixel(0, 0)), kMarinho);
        EXPECT_EQ(QColor(img.pixel(img.width() / 2, img.height() - 1)), kMarinho);
        // White at the top, fading to pale blue at the bottom, also behind the message.
        EXPECT_EQ(QColor(img.pixel(img.width() / 2, 4)), QColor(Qt::white));
        const QColor baixo(img.pixel(img.width() / 2, img.height() - 4));
        // Comparing channels avoids fixing the exact shade: white or any grey has equal red and
        // blue and would fail, while any bluish tone passes.
        EXPECT_GT(baixo.blue(), baixo.red());
        EXPECT_TRUE(fw::F_Erro->Memo1->palette().color(QPalette::Base) == QColor(Qt::transparent));
        f.SetModalResult(vcl::mrOk);
    });
    fw::F_Erro->Translate(nullptr, rtl::Exception(u"Falhou"_s));
    // Also proves that the handler ran; without a shown window its expectations would be skipped
    // unnoticed.
    EXPECT_EQ(seams.modal->shown(), QStringList{"F_Erro"});
}

TEST_F(Legibilidade, InconsistencyDescriptionTakesTheFreeWidth)
{
    executa(u"INSERT INTO ZORPA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                           "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                           "VALUES (1, SYSDATE, 'K', 'NFE', '1', 'Conta não informada')"_s);
    auto* j = vcl::createForm<fw::TF_ProcessarContabilizacaoInconsistencia>(fw::Aplicacao());
    j->Q_Inconsistencia.Open();
    j->Show();
    // Column widths are settled during layout, so pending events have to be handled before the
    // header is measured.
    QCoreApplication::processEvents();
    QHeaderView* h = j->cxGrid1->view()->horizontalHeader();
    const int ultima = h->count() - 1;
    EXPECT_EQ(j->cxGrid1->Columns(ultima)->Caption(), u"Descrição"_s);
    // The last column must end exactly at the viewport's edge: starting at 500 in a viewport of
    // 800, it has to be 300 wide. A smaller sum would leave a gap, a larger one would push the
    // text out of view.
    EXPECT_EQ(h->sectionViewportPosition(ultima) + h->sectionSize(ultima), h->viewport()->width());
    EXPECT_GT(h->sectionSize(ultima), h->sectionSize(0));
    j->Free();
}

// Also the windows no test shows, with what they show at first.
TEST_F(Legibilidade, NoWindowOfTheFrameworkSharesAnAccelerator)
{
    vcl::Application* a = fw::Aplicacao();
    using Fabrica = std::function<vcl::Form*()>;
    // Each entry is a function, not a window, so a form is built only when the loop reaches it and
    // is freed before the next one. A new framework window is covered only once it is added here.
    const std::pair<const char*, Fabrica> janelas[] = {
        {"TF_Single_Form5", [a] { return vcl::createForm<fw::TF_Single_Form5>(a, u"F_1"_s); }},
        {"TF_Consult_Form5", [a] { return vcl::createForm<fw::TF_Consult_Form5>(a, u"F_2"_s); }},
        {"TFilter5", [a] { return vcl::createForm<fw::TFilter5>(a, u"F_3"_s); }},
        {"TF_EntryGrid5", [a] { return vcl::createForm<fw::TF_EntryGrid5>(a, u"F_4"_s); }},
        {"TF_DetailGrid5", [a] { return vcl::createForm<fw::TF_DetailGrid5>(a, u"F_5"_s); }},
        {"TF_Print_Form5", [a] { return vcl::createForm<fw::TF_Print_Form5>(a); }},
        {"TF_RelatorioExportar", [a] { return vcl::createForm<fw::TF_RelatorioExportar>(a); }},
        {"TF_FiltroGlobal2", [a] { return vcl::createForm<fw::TF_FiltroGlobal2>(a); }},
        {"TF_PesquisaGlobal", [a] { return vcl::createForm<fw::TF_PesquisaGlobal>(a); }},
        {"TF_PesquisaGlobal2", [a] { return vcl::createForm<fw::TF_PesquisaGlobal2>(a); }},
        {"TF_PesquisaGlobal5", [a] { return vcl::createForm<fw::TF_PesquisaGlobal5>(a); }},
        {"TF_PesquisaGlobalXE", [a] { return vcl::createForm<fw::TF_PesquisaGlobalXE>(a); }},
        {"TF_Preview", [a] { return vcl::createForm<fw::TF_Preview>(a); }},
        {"TCF_PreviewXE", [a] { return vcl::createForm<fw::TCF_PreviewXE>(a); }},
        {"TCF_Single_FormXE", [a] { return vcl::createForm<fw::TCF_Single_FormXE>(a, u"F_6"_s); }},
        {"TCF_EntryGridXE", [a] { return vcl::createForm<fw::TCF_EntryGridXE>(a, u"F_7"_s); }},
        {"TCF_DetailGridXE", [a] { return vcl::createForm<fw::TCF_DetailGridXE>(a, u"F_8"_s); }},
        {"TF_Erro", [a] { return vcl::createForm<fw::TF_Erro>(a); }},
        {"TF_ProcessarContabilizacaoInconsistencia",
         [a] { return vcl::createForm<fw::TF_ProcessarContabilizacaoInconsistencia>(a); }},
    };
    for (const auto& [nome, cria] : janelas) {
        vcl::Form* f = cria();
        // An empty description means no clash; otherwise the failure prints the clashes with the
        // class name. As an EXPECT it lets the loop go on, so the form is still freed and the
        // remaining windows are checked.
        EXPECT_EQ(vcl::DescribeClashes(vcl::AcceleratorClashes(f)), QString()) << nome;
        f->Free();
    }
}

// The record editor: letters never reach the quantity, and Esc leaves the
// record with a half-typed one, asking nothing and writing nothing.
TEST_F(BasesTest, EscLeavesTheEditorWithAHalfTypedQuantity)
{
    auto* lista = abreLista();
    // Tied to the window's name and registered before B_Altera is clicked, because that click
    // opens the editor.
    seams.modal->on(u"F_ItemDetalhe"_s, [&](vcl::Form& f) {
        vcl::DBEdit* qtd = lista->Detalhe->EditQtd;
        qtd->SetFocus();
        // Selecting everything makes the first key replace the stored 10. The minus is accepted as
        // the start of a negative number and the x is refused, which leaves "-", a text that is
        // not yet an integer.
        qtd->selectAll();
        QTest::keyClicks(qtd, "-x");
        EXPECT_EQ(qtd->Text(), u"-"_s);
        // Sent to whichever widget holds the focus, as a real key press would be, rather than to
        // the quantity field by assumption.
        QTest::keyClick(f.focusWidget(), Qt::Key_Escape);
    });
    lista->B_Altera->Click();
    EXPECT_FALSE(erroMostrado());
    EXPECT_EQ(seams.dialogs->count(), 0) << seams.dialogs->texts().join(u'\n').toStdString();
    // Three separate effects of leaving: the table is out of edit mode, the quantity is 10 again
    // rather than empty or zero, and no change is waiting to be written.
    EXPECT_EQ(lista->MainTable.State(), db::DataSetState::Browse);
    EXPECT_EQ(lista->MainTable.FieldByName(u"QTD"_s).AsInteger(), 10);
    EXPECT_FALSE(lista->MainTable.UpdatesPending());
    lista->Free();
}
