/*
 * Shows a message window that answers in two ways: the modal result and the finer code in
 * resultado. The caller sets the texts with Textos before showing it; FormShow then plays the
 * sound and one of three buttons closes it. The sound goes through one replaceable function shared
 * by all these windows.
 */
#include "trade/exportorder/U_ImpressaoEtiquetasMensagem.h"

#include "vcl/Builder.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(vcl::Component* owner)
    : vcl::Form(owner, u"F_ImpressaoEtiquetasMensagem"_s)
{
    using T = TF_ImpressaoEtiquetasMensagem;
    vcl::FormBuilder b(this);
    b.form().onCreate(&T::FormCreate).onShow(&T::FormShow);
    SetBorderStyle(vcl::bsNone);
    Position = vcl::poScreenCenter;
    resize(560, 260);
    auto* v = new QVBoxLayout(this);
    b.add(VCL_M(Panel1), this).in(v, 1);
    Panel1->setFrameShape(QFrame::Box);
    auto* pv = new QVBoxLayout(Panel1);
    principal_ = new QLabel(Panel1);
    principal_->setAlignment(Qt::AlignCenter);
    principal_->setWordWrap(true);
    QFont f = principal_->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    principal_->setFont(f);
    pv->addWidget(principal_, 1);
    b.add(VCL_M(Label1), Panel1).in(pv).with([](vcl::Label* l) {
        l->SetAlignment(Qt::AlignCenter);
        l->SetWordWrap(true);
    });
    auto* botoes = new QHBoxLayout;
    pv->addLayout(botoes);
    botoes->addStretch(1);
    b.add(VCL_M(SpeedButton2), Panel1).caption(u"&Sim"_s).in(botoes).onClick(&T::SpeedButton2Click);
    b.add(VCL_M(SpeedButton3), Panel1).caption(u"&Não"_s).in(botoes).onClick(&T::SpeedButton3Click);
    b.add(VCL_M(SpeedButton1), Panel1).caption(u"&OK"_s).in(botoes).onClick(&T::BitBtn1Click);
    botoes->addStretch(1);
    b.add(VCL_M(PopupMenu1), this);
    // The item stays hidden and exists for its Escape shortcut, which runs the same handler as the
    // "Não" button.
    b.item(VCL_M(No2), PopupMenu1, u"&Não"_s, vcl::ShortCut(Qt::Key_Escape)).onClick(&T::SpeedButton3Click);
    No2->SetVisible(false);
}

void TF_ImpressaoEtiquetasMensagem::Textos(const QString& principal, const QString& segunda)
{
    Panel1->SetCaption(principal);
    // Carriage returns become line feeds for display only. Panel1 and segunda_ keep the text as
    // given, so Principal() and Segunda() return it unchanged: "A\rB" is shown on two lines but
    // read back as "A\rB".
    principal_->setText(QString(principal).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    segunda_ = segunda;
    Label1->SetCaption(QString(segunda).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

QString TF_ImpressaoEtiquetasMensagem::Principal() const
{
    return Panel1->Caption();
}

void TF_ImpressaoEtiquetasMensagem::FormCreate(vcl::Component*)
{
    montagem_pallet = false;
}

void TF_ImpressaoEtiquetasMensagem::FormShow(vcl::Component*)
{
    try {
        // An empty function is skipped, and anything the sound throws ends here, so the window
        // still opens.
        if (SomErro()) SomErro()();
    } catch (...) {
        // the sound never stops a message
    }
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton2Click(vcl::Component*)
{
    SetActiveControl(nullptr);
    // "Sim" and "OK" both close with mrOk, so resultado is what tells them apart: 6 for "Sim", 7
    // for "Não", 1 for "OK".
    resultado = 6;
    SetModalResult(vcl::mrOk);
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton3Click(vcl::Component*)
{
    SetActiveControl(nullptr);
    resultado = 7;
    SetModalResult(vcl::mrCancel);
}

void TF_ImpressaoEtiquetasMensagem::BitBtn1Click(vcl::Component*)
{
    resultado = 1;
    SetModalResult(vcl::mrOk);
}

std::function<void()>& TF_ImpressaoEtiquetasMensagem::SomErro()
{
    // A local static is created at the first call and returned by reference, so assigning to
    // SomErro() replaces the sound for every later window.
    static std::function<void()> som = &TF_ImpressaoEtiquetasMensagem::SomErroPadrao;
    return som;
}

void TF_ImpressaoEtiquetasMensagem::SomErroPadrao()
{
    QSettings s(u"Veltrana"_s, u"Patches"_s);
    const QString arquivo = ArquivoSomErro(s);
    const QString tocador = s.value(u"Etiquetas/TocadorSom"_s, u"aplay"_s).toString();
    // The player runs detached, so the message does not wait for the sound to end. startDetached
    // returns false when the program cannot start, and control falls through to the beep.
    if (!arquivo.isEmpty() && !tocador.isEmpty() && QProcess::startDetached(tocador, {arquivo})) return;
    QApplication::beep();
}

QString TF_ImpressaoEtiquetasMensagem::ArquivoSomErro(const QSettings& s)
{
    const QString arquivo = s.value(u"Etiquetas/SomErro"_s).toString();
    // A directory or a missing path gives an empty string too, which the caller reads as "use the
    // beep".
    return !arquivo.isEmpty() && QFileInfo(arquivo).isFile() ? arquivo : QString();
}

}  // namespace ov
