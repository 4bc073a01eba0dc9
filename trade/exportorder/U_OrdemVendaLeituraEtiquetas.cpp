/*
 * Moves boxes between two export orders one label at a time, from a serial barcode reader or from
 * typed codes. Both inputs end in ComDataPacketLeitorPacket, which passes the code and the current
 * product to leitura_ for processing. FormShow loads the port settings and the message option,
 * copies the order ids into leitura_ and then opens the port, so the caller must set both ids
 * after creating the window and before showing it. The running total of boxes tells the caller
 * afterwards whether anything moved.
 */
#include "trade/exportorder/U_OrdemVendaLeituraEtiquetas.h"

#include "db/Session.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "rtl/Format.h"
#include "trade/exportorder/U_ImpressaoEtiquetasMensagem.h"
#include "trade/exportorder/U_OrdemVendaExportacaoTransferenciaEtq.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/Dialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QSerialPortInfo>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

db::Database& base()
{
    return fw::Sessao().DatabaseByName(u"Data_Base"_s);
}

// The port set-up for this showing only (nothing is stored).
bool ConfiguraPorta(QWidget* pai, serial::Configuracao& c)
{
    // The dialog is filled from c and writes back only after OK, so cancelling leaves the caller's
    // settings untouched.
    QDialog d(pai);
    d.setWindowTitle(u"Configuração da Porta"_s);
    auto* f = new QFormLayout(&d);
    auto* porta = new QComboBox(&d);
    // Editable, so that a port missing from the system's list can still be typed in.
    porta->setEditable(true);
    for (const QSerialPortInfo& i : QSerialPortInfo::availablePorts()) porta->addItem(i.systemLocation());
    porta->setCurrentText(c.porta);
    auto* baud = new QComboBox(&d);
    // The number is stored as item data as well as text, so it can be selected and read back
    // without parsing the caption.
    for (int b : {2400, 4800, 9600, 14400, 19200, 38400}) baud->addItem(QString::number(b), b);
    baud->setCurrentIndex(baud->findData(c.baud));
    auto* dados = new QComboBox(&d);
    for (int b = 5; b <= 8; ++b) dados->addItem(QString::number(b), b);
    dados->setCurrentIndex(dados->findData(c.bitsDados));
    auto* parada = new QComboBox(&d);
    parada->addItems({u"1"_s, u"1,5"_s, u"2"_s});
    // Stop bits, parity and flow control are exchanged by index. The items must therefore stay in
    // the order of the serial enums, or another setting would be applied than the one shown.
    parada->setCurrentIndex(int(c.parada));
    auto* paridade = new QComboBox(&d);
    paridade->addItems({u"Nenhum"_s, u"Par"_s, u"Ímpar"_s, u"Marca"_s, u"Espaço"_s});
    paridade->setCurrentIndex(int(c.paridade));
    auto* fluxo = new QComboBox(&d);
    fluxo->addItems({u"Nenhum"_s, u"Hardware"_s, u"Software"_s});
    fluxo->setCurrentIndex(int(c.fluxo));
    f->addRow(u"Porta"_s, porta);
    f->addRow(u"Bits por segundo"_s, baud);
    f->addRow(u"Bits de dados"_s, dados);
    f->addRow(u"Bits de parada"_s, parada);
    f->addRow(u"Paridade"_s, paridade);
    f->addRow(u"Controle de fluxo"_s, fluxo);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    f->addRow(botoes);
    if (d.exec() != QDialog::Accepted) return false;
    c.porta = porta->currentText().trimmed();
    c.baud = baud->currentData().toInt();
    c.bitsDados = dados->currentData().toInt();
    c.parada = serial::Parada(parada->currentIndex());
    c.paridade = serial::Paridade(paridade->currentIndex());
    c.fluxo = serial::Fluxo(fluxo->currentIndex());
    return true;
}

}  // namespace

TF_OrdemVendaLeituraEtiquetas::TF_OrdemVendaLeituraEtiquetas(vcl::Component* owner,
                                                             TF_OrdemVendaExportacaoTransferenciaEtq* transferencia)
    : fw::TF_DetailGrid5(owner, u"F_OrdemVendaLeituraEtiquetas"_s), transferencia_(transferencia)
{
    using T = TF_OrdemVendaLeituraEtiquetas;
    vcl::FormBuilder b(this);
    b.form().caption(u"Leitura de Etiquetas paraTransferência entre Ordens de Venda"_s).onCreate(&T::FormCreate)
        .onShow(&T::FormShow);
    // With key preview off, the form does not handle keys ahead of the focused control, so Enter
    // goes directly to the code edit.
    KeyPreview = false;
    resize(640, 300);
    B_Novo->SetVisible(false);
    B_Grava->SetVisible(false);
    b.add(VCL_M(B_Configurar), ToolBar1).caption(u"&Configurar"_s).with(fw::EstiloBotao5).onClick(&T::B_ConfigurarClick);

    b.add(VCL_M(pnlLeitura), this).in(ClientLayout(), 1);
    auto* g = new QGridLayout(pnlLeitura);
    b.add(VCL_M(Label1), pnlLeitura).caption(u"Ordem de Venda Origem"_s).at(g, 0, 0);
    b.add(VCL_M(lblOrigem), pnlLeitura).caption(u"< Nenhuma >"_s).at(g, 0, 1, 1, 2);
    b.add(VCL_M(Label2), pnlLeitura).caption(u"Ordem de Venda Destino"_s).at(g, 1, 0);
    b.add(VCL_M(lblDestino), pnlLeitura).caption(u"< Nenhuma >"_s).at(g, 1, 1, 1, 2);
    b.add(VCL_M(Label5), pnlLeitura).caption(u"Produto"_s).at(g, 2, 0);
    b.add(VCL_M(lblProduto), pnlLeitura).caption(u"< Nenhum >"_s).at(g, 2, 1, 1, 2);
    b.add(VCL_M(Label3), pnlLeitura).caption(u"Código "_s).at(g, 3, 0);
    // Starts disabled and opens for typing only when the manual box is ticked.
    b.add(VCL_M(EdtCodBar), pnlLeitura).disabled().at(g, 3, 1)
        .onKeyDown(&T::EdtCodBarKeyDown).onExit(&T::EdtCodBarExit);
    b.add(VCL_M(checkManual), pnlLeitura).caption(u"Manual"_s).at(g, 3, 2).onClick(&T::checkManualClick);
    b.add(VCL_M(Label4), pnlLeitura).caption(u"Total de Caixas transferidas: "_s).at(g, 4, 0, 1, 3);
    QFont f = Label4->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    Label4->setFont(f);
    g->setColumnStretch(1, 1);
    g->setRowStretch(5, 1);
    EdtCodBar->setStyleSheet(u"QLineEdit:disabled { background: palette(button); }"_s);

    // The reader's packets reach the window on its own thread, as any event.
    ComPortLeitor.OnPacket = [this](const QString& pacote) {
        vcl::RunHandler(this, [&] { ComDataPacketLeitorPacket(this, pacote); }, vcl::Origin::EventLoop);
    };
    // Three seconds is how long a message stays up before the timer closes it, when automatic
    // messages are on.
    Timer2 = new vcl::Timer(this, u"Timer2"_s, 3000);
    b.inherited(Timer2).onTimer(&T::Timer2Timer);
    leitura_ = std::make_unique<LeituraEtiquetas>(base(), *this);
}

TF_OrdemVendaLeituraEtiquetas::~TF_OrdemVendaLeituraEtiquetas()
{
    // The packet callback holds a pointer to this window, so the port is closed before the members
    // are destroyed.
    ComPortLeitor.Fecha();
}

void TF_OrdemVendaLeituraEtiquetas::FormCreate(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormCreate(Sender);
    // Zeroed on creation, so ids assigned before this point would be lost.
    OrdemVendaOrigem = 0;
    OrdemVendaDestino = 0;
}

void TF_OrdemVendaLeituraEtiquetas::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormShow(Sender);
    const int empresa = int(fw::RetornaEmpresaAtual().toDouble());
    // The reader settings belong to a workstation and company, with the station name looked up in
    // upper case. The result may be empty, in which case no port is opened.
    configuracao_ = ConfiguracaoLeitor(base(), fw::NomeEstacao().toUpper(), empresa);
    {
        db::Query q(base());
        q.SQL().setLines(SqlEtiquetas(u"Q_Parametros"_s).linhas);
        q.ParamByName(u"codigo_empresa"_s).setValue(empresa);
        q.Open();
        // Messages close by themselves only if the company has a parameter row with the value 1. A
        // missing row means the user closes them.
        mensagemAutomatica_ = !q.IsEmpty() && q.FieldByName(u"MENSAGEM_AUTOMATICA"_s).AsInteger() == 1;
    }
    tot_caixas_ = 0;
    // The reading rules keep their own copies of the ids, so changing the form's fields after this
    // point has no effect on them until the next showing.
    leitura_->OrdemVendaOrigem = OrdemVendaOrigem;
    leitura_->OrdemVendaDestino = OrdemVendaDestino;
    leitura_->codigoEmpresa = empresa;
    if (!F_ImpressaoEtiquetasMensagem)
        F_ImpressaoEtiquetasMensagem = vcl::createForm<TF_ImpressaoEtiquetasMensagem>(application());
    // Comes after the settings and the message option are loaded, because it needs the first to
    // open the port and the second if it has to show the missing-settings message.
    AbrePortaLeitor();
    // Produces the number and description joined by a hyphen. For order 1234 without a matching
    // row the result is "1234-".
    auto ordem = [](double id) {
        db::Query q(base());
        q.SQL().setLines(SqlEtiquetas(u"DescricaoOrdem"_s).linhas);
        q.ParamByName(u"id_ordem_venda"_s).setValue(id);
        q.Open();
        return QString::number(qint64(std::llround(id))) + u"-"_s +
               (q.IsEmpty() ? QString() : q.Fields(0).AsString());
    };
    lblDestino->SetCaption(ordem(OrdemVendaDestino));
    lblOrigem->SetCaption(ordem(OrdemVendaOrigem));
}

void TF_OrdemVendaLeituraEtiquetas::AbrePortaLeitor()
{
    // Makes a repeated call harmless: an open port is left as it is.
    if (ComPortLeitor.Aberta()) return;
    // Without settings the user is told and the port stays closed, while typed codes remain
    // possible.
    if (!configuracao_) {
        MostraMensagem(kMensagemPortaLeitor, true);
        return;
    }
    // A reader that cannot be opened stays closed; typing still works.
    ComPortLeitor.Abre(*configuracao_);
}

void TF_OrdemVendaLeituraEtiquetas::LimpaBufferLeitor()
{
    ComPortLeitor.LimpaBuffers();
}

void TF_OrdemVendaLeituraEtiquetas::B_ConfigurarClick(vcl::Component*)
{
    // The dialog starts from the settings in use or, if none were loaded, from those the port
    // object currently holds.
    serial::Configuracao c = configuracao_.value_or(ComPortLeitor.Atual());
    // The port is closed before the dialog and reopened afterwards, so that new settings take
    // effect. Cancelling reopens it with the earlier settings, or leaves it closed if there were
    // none.
    ComPortLeitor.Fecha();
    if (ConfiguraPorta(this, c)) configuracao_ = c;
    if (configuracao_) ComPortLeitor.Abre(*configuracao_);
    LimpaBufferLeitor();
}

// The common path for read and typed codes. The product is fetched from the transfer window for
// each code, not once at the start, and is empty if there is no such window.
void TF_OrdemVendaLeituraEtiquetas::ComDataPacketLeitorPacket(vcl::Component*, const QString& Str)
{
    if (checkManual->Checked() && EdtCodBar->Text().isEmpty()) EdtCodBar->SetText(Str.trimmed());
    leitura_->produto = transferencia_ ? transferencia_->edtProduto->Text() : QString();
    leitura_->Processa(Str);
    // Drops whatever arrived while this code was being handled, for instance during a message, so
    // it is not taken for the next label.
    LimpaBufferLeitor();
}

void TF_OrdemVendaLeituraEtiquetas::checkManualClick(vcl::Component*)
{
    EdtCodBar->SetEnabled(checkManual->Checked());
}

void TF_OrdemVendaLeituraEtiquetas::EdtCodBarKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    // Enter does the same as leaving the edit, so several codes can be typed in a row without
    // using the mouse.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) EdtCodBarExit(Sender);
}

void TF_OrdemVendaLeituraEtiquetas::EdtCodBarExit(vcl::Component*)
{
    const QString lido = EdtCodBar->Text().trimmed();
    // Also covers the real exit that follows an Enter: the text has been cleared by then, so the
    // same code is not processed again.
    if (lido.isEmpty()) return;
    ComDataPacketLeitorPacket(EdtCodBar, lido);
    EdtCodBar->SetText(QString());
    // Puts the cursor back for the next code, provided the edit is still enabled and visible.
    if (EdtCodBar->CanFocus()) EdtCodBar->SetFocus();
}

void TF_OrdemVendaLeituraEtiquetas::Timer2Timer(vcl::Component*)
{
    // Closes the message by pressing its first button, the only one MostraMensagem leaves visible.
    if (F_ImpressaoEtiquetasMensagem) F_ImpressaoEtiquetasMensagem->SpeedButton1->Click();
    // Switched off after firing, so each message starts its own countdown.
    Timer2->SetEnabled(false);
}

// Adds the moved boxes to the total and rewrites the caption with thousands grouping. FormShow
// sets the count back to zero.
void TF_OrdemVendaLeituraEtiquetas::AcumulaCaixas(int quantidade)
{
    tot_caixas_ += quantidade;
    Label4->SetCaption(u"Total de Caixas transferidas: "_s + rtl::FormatFloat(u"0,"_s, tot_caixas_));
}

// Shows the shared message window with a single button. noRotulo decides which of its two texts is
// filled, and the other is passed empty so that nothing remains from the message before.
void TF_OrdemVendaLeituraEtiquetas::MostraMensagem(const QString& texto, bool noRotulo)
{
    if (!F_ImpressaoEtiquetasMensagem)
        F_ImpressaoEtiquetasMensagem = vcl::createForm<TF_ImpressaoEtiquetasMensagem>(application());
    TF_ImpressaoEtiquetasMensagem* m = F_ImpressaoEtiquetasMensagem;
    if (noRotulo) m->Textos(QString(), texto);
    else m->Textos(texto, QString());
    m->SpeedButton1->SetVisible(true);
    m->SpeedButton2->SetVisible(false);
    m->SpeedButton3->SetVisible(false);
    // Must start before ShowModal, which does not return until the window is closed. Started
    // afterwards, the timer could not close it.
    if (mensagemAutomatica_) Timer2->SetEnabled(true);
    m->ShowModal();
}

void TF_OrdemVendaLeituraEtiquetas::Mensagem(const QString& texto)
{
    MostraMensagem(texto, false);
}

bool TF_OrdemVendaLeituraEtiquetas::Pergunta(const QString& texto)
{
    // Only an explicit yes returns true, so closing the box in another way counts as no.
    return application()->MessageDlg(texto, vcl::mtConfirmation, vcl::mbYesNo) == vcl::mrYes;
}

}  // namespace ov
