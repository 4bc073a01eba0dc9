/*
 * Lets the user address and write one e-mail and sends it with the file named in arquivo attached.
 * FormShow loads the company's row into Q_Dados_Empresa, and SpeedButton2Click hands that open
 * query to EnviaEmailDocumento, along with a callback that shows the password dialog. So the form
 * must have been shown, and arquivo filled from outside, before sending. Enviou carries the
 * outcome back.
 */
#include "trade/exportorder/U_OrdemVendaExportacaoDocumentosEmail.h"

#include "framework/U_Biblioteca.h"
#include "rtl/Exception.h"
#include "rtl/Settings.h"
#include "trade/exportorder/U_AutenticaSenha.h"
#include "trade/exportorder/regras/DocumentosExportacao.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>

using namespace Qt::StringLiterals;

namespace ov {

TF_OrdemVendaExportacaoDocumentosEmail::TF_OrdemVendaExportacaoDocumentosEmail(vcl::Component* owner,
                                                                               int codigoEmpresa)
    : fw::TFilter5(owner, u"F_OrdemVendaExportacaoDocumentosEmail"_s),
      Q_Dados_Empresa(fw::Sessao(), u"Data_Base"_s),
      codigoEmpresa_(codigoEmpresa)
{
    using T = TF_OrdemVendaExportacaoDocumentosEmail;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes  do E-Mail"_s).onShow(&T::FormShow);
    b.inherited(SpeedButton2).onClick(&T::SpeedButton2Click);

    auto* painel = new QWidget(this);
    auto* g = new QGridLayout(painel);
    b.add(VCL_M(Label1), painel).caption(u"Destinatário"_s).at(g, 0, 0);
    b.add(VCL_M(Edit1), painel).at(g, 0, 1);
    // Addresses are typed in lower case.
    QObject::connect(Edit1, &QLineEdit::textEdited, Edit1, [e = Edit1](const QString& t) {
        // textEdited fires for typing but not for setText, so the rewrite below cannot call this
        // slot again. setText moves the cursor to the end, so its position is put back: a capital
        // typed at position 3 of 10 leaves the cursor there.
        if (t != t.toLower()) {
            const int pos = e->cursorPosition();
            e->setText(t.toLower());
            e->setCursorPosition(pos);
        }
    });
    b.add(VCL_M(Label2), painel).caption(u"Assunto"_s).at(g, 1, 0);
    b.add(VCL_M(Edit2), painel).at(g, 1, 1);
    b.add(VCL_M(Label3), painel).caption(u"Corpo"_s).at(g, 2, 0, 1, 2);
    b.add(VCL_M(Memo1), painel).at(g, 3, 0, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(3, 1);
    ClientLayout()->addWidget(painel, 1);
    b.query(VCL_M(Q_Dados_Empresa)).sql(Sql(u"Email.Q_Dados_Empresa"_s).linhas);
    resize(520, 360);
}

void TF_OrdemVendaExportacaoDocumentosEmail::FormShow(vcl::Component*)
{
    // Closed first so that reopening runs the query with the company code set here.
    Q_Dados_Empresa.Close();
    Q_Dados_Empresa.ParamByName(u"CODIGO_EMPRESA"_s).setValue(rtl::Variant(codigoEmpresa_));
    Q_Dados_Empresa.Open();
    Memo1->SetText(QString());
    Edit1->SetFocus();
}

void TF_OrdemVendaExportacaoDocumentosEmail::SpeedButton2Click(vcl::Component* Sender)
{
    // The dialog closes when this ends, sent or not.
    fw::TFilter5::SpeedButton2Click(Sender);
    Enviou = false;
    assunto = Edit2->Text();
    Corpo = Memo1->Text();
    auto pedeSenha = [this](const QString& email, const QString& lembrada, bool gravar) {
        SenhaInformada r;
        TF_AutenticaSenha* d = vcl::createForm<TF_AutenticaSenha>(this);
        d->edtEmail->SetText(email);
        d->cbGravaSenha->SetChecked(gravar);
        // The remembered password is filled in only when it was marked to be kept.
        if (gravar)
            d->edtSenha->SetText(lembrada);
        // Cleared before showing, so closing the dialog without confirming counts as a refusal.
        d->Autenticou = false;
        d->ShowModal();
        r.confirmou = d->Autenticou;
        if (r.confirmou) {
            r.gravar = d->cbGravaSenha->Checked();
            r.senha = d->edtSenha->Text();
        }
        // The password is copied into r above, before the box is emptied and the dialog freed.
        d->edtSenha->SetText(QString());
        d->Free();
        GravaSenha = r.gravar;
        return r;
    };
    QString motivo;
    bool ok = false;
    // An exception leaves ok false and becomes the reason, so it ends in the same message as an
    // ordinary failure.
    try {
        ok = EnviaEmailDocumento(Q_Dados_Empresa.database(), Q_Dados_Empresa,
                                 {Edit1->Text().trimmed(), assunto, Corpo, arquivo}, pedeSenha, &motivo);
    } catch (const std::exception& e) {
        motivo = QString::fromUtf8(e.what());
    }
    rtl::WipeString(Senha);
    if (!ok) {
        // The reason goes to the log only; the user sees a general message. Abort then leaves the
        // handler with Enviou still false.
        if (!motivo.isEmpty())
            qWarning("e-mail do documento não enviado: %s", qPrintable(motivo));
        application()->MessageDlg(u"Problemas no envio do e-mail..."_s, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    Enviou = true;
    application()->MessageDlg(u"E-mail enviado com sucesso..."_s, vcl::mtInformation, vcl::mbOK);
}

}  // namespace ov
