#pragma once
// The technical sheet of meat cuts for one product, or for the products of
// the key list (key 1), in five layouts: commercial 'C', export 'E', plant
// 'F', R&D 'P' (one report whose sections follow the layout) and fiscal 'I'
// (a report of its own). Used standing alone or driven by the order windows.

#include "db/MemDataSet.h"
#include "db/Query.h"
#include "framework/C_Print_Form5.h"
#include "report/Pipeline.h"
#include "report/Report.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

#include <memory>

namespace ov {

using namespace Qt::StringLiterals;

class TF_RFichaTecnica : public fw::TF_Print_Form5 {
public:
    explicit TF_RFichaTecnica(vcl::Component* owner);

    vcl::Panel* pnlProduto;
    vcl::Label* lblProduto;
    vcl::Edit* edtProduto;
    vcl::SpeedButton* btnProduto;
    vcl::Label* lblDescricaoProduto;
    vcl::CheckBox* ckbLayoutComercial;
    vcl::CheckBox* ckbLayoutExportacao;
    vcl::CheckBox* ckbLayoutFabrica;
    vcl::CheckBox* ckbLayoutPD;
    vcl::CheckBox* ckbLayoutFiscal;

    // The chosen product's SEQUENCIAL_PRODUTO (0 when none) and the layout being produced.
    rtl::Variant vSequencialProduto = rtl::Variant(0);
    QString tipoRelatorio;

    db::Query Q_ProdutoPrincipal, Q_Produto, Q_DescricaoIdiomas, Q_PadraoQualidade, Q_PadraoMicrobiologico,
        Q_InformacaoNutricional, Q_ImagensProduto, Q_ImagensEmbalagemPrimaria, Q_ImagensEmbalagemSecundaria,
        Q_EmbalagemPrimaria, Q_EmbalagemSecundaria, Q_Revisao, Q_ProdutoFiscal, Q_ProdutoFiscalLog;
    // The nutrition table on two columns (DESCRICAO_1, QUANTIDADE_1, PERCENTUAL_1, ..._2).
    db::MemDataSet cdsNutricao;
    report::Report ppRelatorio;
    report::Report ppReportFiscal;
    // Where printed sheets go (Qt's printer unless set).
    std::shared_ptr<report::PrinterService> Impressora;
    // The layouts produced by the last preview or print, in order.
    QStringList LayoutsGerados;

    void edtProdutoExit(vcl::Component* Sender);
    void edtProdutoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void btnProdutoClick(vcl::Component* Sender);
    void B_VisualizaClick(vcl::Component* Sender);
    void setSequencialProduto(const rtl::Variant& pSequencialProduto);
    void habilitaPesquisaProduto(bool ativar);
    double retornaTamanhoMemo(const QString& pTexto, int pTamanhoLinha, double pAlturaLinha);

private:
    void montaRelatorio();
    void montaFiscal();
    void abreDadosProduto();
    std::vector<report::SubReport*> sub_;
    // The print handlers and the pieces they fill in (made by montaRelatorio and montaFiscal).
    struct Marca {
        report::Image* logo = nullptr;
        report::Label* usuario = nullptr;
    } marcas_[2];   // the sheet's, the tax report's
    struct {
        report::DBMemo* texto = nullptr;
        std::vector<report::Shape*> verticais;
        report::Shape* fecho = nullptr;
    } revisao_;
    report::DBMemo* alteracao_ = nullptr;
    void MarcaBeforePrint(report::Report& Sender);
    void DescritivoBeforePrint(report::Band& Sender);
    void FotoPrint(report::Printable& Sender);
    void RevisaoBeforePrint(report::Band& Sender);
    void AlteracoesPrint();
    void AlteracaoBeforePrint(report::Band& Sender);
};

}  // namespace ov
