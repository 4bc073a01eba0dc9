#pragma once
// Label reading: boxes and pallets move from the origin to the destination
// order one barcode at a time, read by the workstation's serial barcode
// reader or typed with "Manual" ticked. Every refusal shows in the
// borderless message window with the error sound.

#include "framework/C_DetailGrid5.h"
#include "serial/LeitorSerial.h"
#include "trade/exportorder/regras/Etiquetas.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

#include <QPointer>
#include <memory>

namespace ov {

class TF_ImpressaoEtiquetasMensagem;
class TF_OrdemVendaExportacaoTransferenciaEtq;

class TF_OrdemVendaLeituraEtiquetas : public fw::TF_DetailGrid5, public AtendimentoLeitura {
public:
    TF_OrdemVendaLeituraEtiquetas(vcl::Component* owner, TF_OrdemVendaExportacaoTransferenciaEtq* transferencia);
    ~TF_OrdemVendaLeituraEtiquetas() override;

    vcl::SpeedButton* B_Configurar;
    vcl::Panel* pnlLeitura;
    vcl::Label* Label1;
    vcl::Label* lblOrigem;
    vcl::Label* Label2;
    vcl::Label* lblDestino;
    vcl::Label* Label5;
    vcl::Label* lblProduto;
    vcl::Label* Label3;
    vcl::Edit* EdtCodBar;
    vcl::CheckBox* checkManual;
    vcl::Label* Label4;
    vcl::Timer* Timer2;
    serial::LeitorSerial ComPortLeitor;

    double OrdemVendaOrigem = 0;
    double OrdemVendaDestino = 0;
    // Created at the first showing, owned by the application, reused for every message.
    QPointer<TF_ImpressaoEtiquetasMensagem> F_ImpressaoEtiquetasMensagem;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void B_ConfigurarClick(vcl::Component* Sender);
    void ComDataPacketLeitorPacket(vcl::Component* Sender, const QString& Str);
    void checkManualClick(vcl::Component* Sender);
    void EdtCodBarKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void EdtCodBarExit(vcl::Component* Sender);
    void Timer2Timer(vcl::Component* Sender);
    void AcumulaCaixas(int quantidade) override;
    void AbrePortaLeitor();
    void LimpaBufferLeitor();

    int tot_caixas() const { return tot_caixas_; }
    // The settings the reader was opened with (empty port: none configured).
    serial::Configuracao ConfiguracaoAtual() const { return ComPortLeitor.Atual(); }

private:
    void Mensagem(const QString& texto) override;
    bool Pergunta(const QString& texto) override;
    // Shows the message window: `texto` in Panel1, or in Label1 for the port message.
    void MostraMensagem(const QString& texto, bool noRotulo);

    TF_OrdemVendaExportacaoTransferenciaEtq* transferencia_;
    std::unique_ptr<LeituraEtiquetas> leitura_;
    std::optional<serial::Configuracao> configuracao_;
    bool mensagemAutomatica_ = false;
    int tot_caixas_ = 0;
};

}  // namespace ov
