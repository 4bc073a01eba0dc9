#pragma once
// Moves produced boxes of the order open in the detail window to another
// export order: by a number of labels, a net weight, the labels marked on the
// production tab, or one by one with the barcode reader.

#include "framework/C_Form5.h"
#include "trade/exportorder/regras/Etiquetas.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace ov {

class TF_OrdemVendaExportacaoDetalhe;

class TF_OrdemVendaExportacaoTransferenciaEtq : public fw::TF_Single_Form5 {
public:
    TF_OrdemVendaExportacaoTransferenciaEtq(vcl::Component* owner, TF_OrdemVendaExportacaoDetalhe* detalhe);

    vcl::SpeedButton* B_Transferencia;
    vcl::Panel* pnlCampos;
    vcl::Label* lblOrdemVenda;
    vcl::Edit* edtOrdemVenda;
    vcl::SpeedButton* psqOrdemVenda;
    vcl::Label* lblOVDestino;
    vcl::Label* lblCodProduto;
    vcl::Edit* edtProduto;
    vcl::SpeedButton* psqProduto;
    vcl::Label* lblProduto;
    vcl::RadioGroup* rgCriterio;
    vcl::Panel* pnlQtdEtq;
    vcl::Label* lblQtdEtq;
    vcl::Edit* edtQtdEtq;
    vcl::Panel* pnlPesoEtq;
    vcl::Label* lblPesoEtq;
    vcl::Edit* edtPesoEtq;

    double vIdOrdemVendaOrigem = 0;

    void FormShow(vcl::Component* Sender);
    void FormKeyPress(vcl::Component* Sender, QChar& Key);
    void rgCriterioClick(vcl::Component* Sender);
    void edtOrdemVendaKeyPress(vcl::Component* Sender, QChar& Key);
    void edtQtdEtqKeyPress(vcl::Component* Sender, QChar& Key);
    void edtPesoEtqKeyPress(vcl::Component* Sender, QChar& Key);
    void edtOrdemVendaKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void edtProdutoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void edtOrdemVendaExit(vcl::Component* Sender);
    void edtProdutoExit(vcl::Component* Sender);
    void edtQtdEtqExit(vcl::Component* Sender);
    void edtPesoEtqExit(vcl::Component* Sender);
    void psqOrdemVendaClick(vcl::Component* Sender);
    void psqProdutoClick(vcl::Component* Sender);
    void B_SairClick(vcl::Component* Sender);
    void B_TransferenciaClick(vcl::Component* Sender);

private:
    void Adverte(const QString& texto);
    // The number in an edit, or a warning and the focus back on it.
    bool LeNumero(vcl::Edit* edit, double& valor);

    TF_OrdemVendaExportacaoDetalhe* detalhe_;
    double QuantidadeCaixas = 0;
    double PesoCaixas = 0;
};

}  // namespace ov
