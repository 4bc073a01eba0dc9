#pragma once
// Exchange-contract movements: the list that holds the movement dataset and
// its record editor, where a movement is linked to an invoice, settled with
// its fiscal note and rate, or unsettled. The invoice's contract tab drives
// both: it prepares the list for one invoice (and one movement), runs one of
// its actions and releases it; the list itself is not shown.

#include "db/Query.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"

#include <QPointer>

namespace ov {

class TF_MovimentoContratoCambioDetalhe;

class TF_MovimentoContratoCambio : public fw::TF_EntryGrid5 {
public:
    explicit TF_MovimentoContratoCambio(vcl::Component* owner);

    vcl::Panel* pnlFiltros;
    vcl::Label* lblEmpresa;
    vcl::DBLookupComboBox* DBLookupComboBox1;
    vcl::Label* lblPeriodo;
    vcl::DateEdit* cxDateEdit1;
    vcl::DateEdit* cxDateEdit2;
    vcl::DBGrid* cxGrid1DBTableView1;

    db::Query Q_Empresa;
    db::DataSource DS_Empresa;

    bool CadastroInvoice = false;
    double vId_Invoice = 0;
    int vAdiantamentoInvoice = 0;
    bool vPermitirLiquidar = false;
    QPointer<TF_MovimentoContratoCambioDetalhe> F_MovimentoContratoCambioDetalhe;

    // The list of one invoice, and of one of its movements when given (null:
    // every movement of the invoice); the company 0 takes every company.
    void FiltraInvoice(double idInvoice, const rtl::Variant& idMovimento);

    void FormCreate(vcl::Component* Sender);
    void FormDestroy(vcl::Component* Sender);
    void B_NovoClick(vcl::Component* Sender);
    void B_AlteraClick(vcl::Component* Sender);
    void B_ExcluiClick(vcl::Component* Sender);
    void MainTableAfterInsert(db::DataSet& DataSet);
    void MainTableAfterOpen(db::DataSet& DataSet);
    void MainTableBeforePost(db::DataSet& DataSet);
    void MainTableBeforeDelete(db::DataSet& DataSet);
    void InverterCamposInvoiceContratoCambio();

    // The company the combo holds.
    rtl::Variant EmpresaAtual() const;
};

class TF_MovimentoContratoCambioDetalhe : public fw::TF_DetailGrid5 {
public:
    TF_MovimentoContratoCambioDetalhe(vcl::Component* owner, TF_MovimentoContratoCambio* lista);

    vcl::SpeedButton* B_DesfazLiquidacao;
    vcl::Panel* pnlDados;
    vcl::Label* lblCodigo;
    vcl::DBText* DBText1;
    vcl::Label* lblEmpresa;
    vcl::DBText* DBText2;
    vcl::Label* Label3;
    vcl::DBEdit* DBEdit1;
    vcl::SpeedButton* SpeedButton1;
    vcl::DBText* DBText3;
    vcl::Label* Label4;
    vcl::DBEdit* DBEdit2;
    vcl::SpeedButton* SpeedButton2;
    vcl::DBText* DBText4;
    vcl::Label* lblDataVinculacao;
    vcl::DBDateEdit* cxDBDateEdit1;
    vcl::Label* Label6;
    vcl::DBEdit* DBEdit3;
    vcl::DBCheckBox* DBCheckBox1;
    vcl::Label* lblDataLiquidacao;
    vcl::DBDateEdit* cxDBDateEdit2;
    vcl::Label* lblCotacao;
    vcl::DBEdit* edtCotacao;
    vcl::Label* lblNotaFiscal;
    vcl::DBEdit* edtNotaFiscal;
    vcl::SpeedButton* btnNotaFiscal;
    vcl::DBText* DBText5;
    vcl::Label* lblSaldoContrato;
    vcl::DBText* txtSaldoContrato;
    vcl::Label* lblSaldoInvoice;
    vcl::DBText* txtSaldoInvoice;

    db::Query Q_Total;
    db::DataSource DS_Total;
    db::Query Q_Parametro;
    db::Query Q_Cotacao;
    db::Query Q_Invoice;

    rtl::Variant oldDataLiquidacao;
    rtl::Variant newDataLiquidacao;
    double codigo_indice = 0;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void SpeedButton1Click(vcl::Component* Sender);
    void DBEdit1Exit(vcl::Component* Sender);
    void DBEdit1KeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void SpeedButton2Click(vcl::Component* Sender);
    void DBEdit2Exit(vcl::Component* Sender);
    void DBEdit2KeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void cxDBDateEdit1Exit(vcl::Component* Sender);
    void cxDBDateEdit2Enter(vcl::Component* Sender);
    void cxDBDateEdit2Exit(vcl::Component* Sender);
    void btnNotaFiscalClick(vcl::Component* Sender);
    void edtNotaFiscalExit(vcl::Component* Sender);
    void edtNotaFiscalKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void B_DesfazLiquidacaoClick(vcl::Component* Sender);
    void DesfazLiquidacao();
    void Q_TotalBeforeOpen(db::DataSet& DataSet);
    void Q_TotalAfterOpen(db::DataSet& DataSet);
    void Q_ParametroBeforeOpen(db::DataSet& DataSet);
    void Q_CotacaoBeforeOpen(db::DataSet& DataSet);

    // The swap of the invoice and contract rows (from the invoice).
    void Inverte();
    bool Invertido() const { return invertido_; }

private:
    db::DataSet& Mov() const;
    void ValorPadrao();
    void PermiteDatas(bool permite);
    TF_MovimentoContratoCambio* lista_;
    bool invertido_ = false;
};

}  // namespace ov
