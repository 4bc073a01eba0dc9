/*
 * Turns an exception into something the user can read. Translate, called by the handler that
 * DBSync installs, looks for the accounting mark in the message: without it MostraMensagem has the
 * database translate the text and shows this window; with it the recorded inconsistencies are
 * listed in a window of their own. One instance serves successive errors, so each message shown
 * replaces the previous text and its technical copy. The statements go through "Data_Base", hence
 * over the host's session.
 */
#include "framework/U_Erro.h"

#include "db/Query.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

// DBSync refuses to bind the library while this is null.
TF_Erro* F_Erro = nullptr;

// The pointer form of dynamic_cast yields null for other exception types instead of throwing;
// their what() text is then read as UTF-8.
QString MensagemDe(const std::exception& E)
{
    if (auto* e = dynamic_cast<const rtl::Exception*>(&E)) return e->message();
    return QString::fromUtf8(E.what());
}

TF_Erro::TF_Erro(vcl::Component* owner) : vcl::Form(owner, u"F_Erro"_s)
{
    using T = TF_Erro;
    vcl::FormBuilder b(this);
    b.form().caption(u"Mensagem"_s);
    SetBorderStyle(vcl::bsNone);
    Position = vcl::poScreenCenter;
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, Qt::white);
    setPalette(fundo);
    setAutoFillBackground(true);
    resize(420, 220);

    auto* layout = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Image1->setAlignment(Qt::AlignHCenter);
    layout->addWidget(Image1);

    b.add(VCL_M(Memo1), this).readOnly();
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette texto = Memo1->palette();
    texto.setColor(QPalette::Text, QColor(0, 0, 128));
    // The background shows through the message.
    texto.setColor(QPalette::Base, Qt::transparent);
    Memo1->setPalette(texto);
    Memo1->viewport()->setAutoFillBackground(false);
    layout->addWidget(Memo1, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    b.add(VCL_M(SpeedButton1), this).caption(u"&OK"_s)
        .with([](vcl::SpeedButton* bt) { bt->setMinimumSize(70, 26); }).in(botoes).onClick(&T::SpeedButton1Click);
    botoes->addStretch(1);
    layout->addLayout(botoes);

    b.add(VCL_M(PopupMenu1), this);
    // Shares the handler of the OK button, so both ways of closing give the same modal result.
    b.item(VCL_M(Fechar1), PopupMenu1, u"Fechar"_s, vcl::ShortCut(vcl::VK_RETURN))
        .onClick(&T::SpeedButton1Click);
    b.item(VCL_M(Copiarinformaestcnicas1), PopupMenu1, u"Copiar informações técnicas"_s)
        .onClick(&T::Copiarinformaestcnicas1Click);
    Memo1->SetPopupMenu(PopupMenu1);

    b.form().onShow(&T::FormShow);
}

void TF_Erro::FormShow(vcl::Component*)
{
    // Enter closes the window from the memo, the one control that takes the focus.
    SetActiveControl(Memo1);
}

void TF_Erro::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    // The background picture: white fading to a pale blue at the bottom.
    QLinearGradient fundo(r.topLeft(), r.bottomLeft());
    // White holds for the first 55% of the height: in a window 220 pixels high the fade begins
    // about 120 pixels down.
    fundo.setColorAt(0.0, Qt::white);
    fundo.setColorAt(0.55, Qt::white);
    fundo.setColorAt(1.0, QColor(214, 226, 245));
    p.fillRect(r, fundo);
    // The frame: a navy line with a pale inner line.
    p.setPen(QColor(0, 0, 128));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size.
    // Taking one off keeps them visible: at 420 by 220 the line covers columns 0 to 419 and rows 0
    // to 219.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QColor(170, 185, 215));
    p.drawRect(r.adjusted(1, 1, -2, -2));
}

void TF_Erro::SpeedButton1Click(vcl::Component*)
{
    // Setting the result is what ends the ShowModal call in MostraMensagem.
    SetModalResult(vcl::mrOk);
}

// Copies both versions under their headings, parted by a blank line: the memo holds the database's
// translation, sMensagemTecnica the text as it was raised.
void TF_Erro::Copiarinformaestcnicas1Click(vcl::Component*)
{
    rtl::StringList linhas;
    linhas.Add(u"****** Mensagem Exibida ******"_s);
    for (const QString& l : Memo1->Lines()) linhas.Add(l);
    linhas.Add(QString());
    linhas.Add(u"****** Mensagem Técnica ******"_s);
    linhas.Add(sMensagemTecnica);
    if (vcl::Application* app = application()) app->clipboard().SetText(linhas.Text());
}

void TF_Erro::MostraMensagem(const QString& mensagem)
{
    // Stored before the query, which replaces the text the user sees but not this one.
    sMensagemTecnica = mensagem;
    {
        // The inner block destroys the query before ShowModal, so no cursor stays open while the
        // window waits for the user.
        db::Query q(Sessao(), u"Data_Base"_s);
        q.setOwner(this);
        q.SQL().Add(u"select zorpa.pkg_erro.mensagem_erro(:1) mensagem from dual"_s);
        // Bound as a parameter because error texts often contain quotes, which would break the
        // statement if pasted into it.
        q.ParamByName(u"1"_s).setAsString(mensagem);
        q.Open();
        Memo1->SetText(q.FieldByName(u"mensagem"_s).AsString());
    }
    ShowModal();
}

void TF_Erro::Translate(vcl::Component*, const std::exception& E)
{
    const QString mensagem = MensagemDe(E);
    // A case-sensitive search anywhere in the text: "ctb_online" in lower case takes the ordinary
    // path.
    if (!mensagem.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive)) {
        MostraMensagem(mensagem);
        return;
    }

    auto executa = [](const QString& bloco) {
        db::Query q(Sessao(), u"Data_Base"_s);
        q.SQL().Add(bloco);
        q.ExecSQL();
    };
    // The package records what the failed accounting found.
    executa(u"BEGIN"_s + u"  ZORPA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"_s +
            u"END;"_s);

    bool listou = false;
    // Empties the package's record and the whole table. It runs after success and after failure
    // alike, so that the next accounting error does not list old rows.
    auto limpa = [&] {
        executa(u"BEGIN"_s + u"  ZORPA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"_s +
                u"  DELETE ZORPA_FIS.INCONSISTENCIA_CONTABILIZACAO;"_s + u"END;"_s);
    };
    {
        // Declared outside the try so that the handler can free it; it is still null when the
        // creation itself fails.
        TF_ProcessarContabilizacaoInconsistencia* janela = nullptr;
        try {
            janela = vcl::createForm<TF_ProcessarContabilizacaoInconsistencia>(Aplicacao());
            // Closing before opening forces a fresh read, so the rows just recorded are seen even
            // if the query was already open.
            janela->Q_Inconsistencia.Close();
            janela->Q_Inconsistencia.Open();
            if (!janela->Q_Inconsistencia.IsEmpty()) {
                // Decides who informs the user: with two rows the list is shown and nothing
                // follows, with none the flag stays false and MostraMensagem shows the original
                // error.
                listou = true;
                janela->ShowModal();
            }
        } catch (...) {
            if (janela) janela->Free();
            limpa();
            throw;
        }
        // The window and its query go before the rows they display are deleted; the failure path
        // keeps the same order.
        janela->Free();
        limpa();
    }
    // Nothing recorded: the accounting still failed, so the user sees why.
    if (!listou) MostraMensagem(mensagem);
}

}  // namespace fw
