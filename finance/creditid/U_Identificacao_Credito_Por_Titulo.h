#pragma once
// Title-first credit identification: the user picks one open receivable
// title (page "Título") or pre-dated cheque (page "Cheque"), attaches the
// pending credits that together pay it, adjusts how much of each is used,
// and settles them all at once with "&Grava" (one transaction, through
// creditid::baixaPorTitulo). The attached credits are the keys under key 1
// of ZORPA.CLAUSULA_IN plus the amounts cached in qryCredito; nothing of
// them is written before the settlement.

#include "db/DataSource.h"
#include "db/Query.h"
#include "finance/creditid/PorTitulo.h"
#include "framework/legacy/C_Form.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

#include <map>

class TF_Identificacao_Credito_Por_Titulo_Detalhe;
class TF_Identificacao_Credito_Por_Cheque_Detalhe;

class TF_Identificacao_Credito_Por_Titulo : public fw::TF_Single_Form {
public:
    explicit TF_Identificacao_Credito_Por_Titulo(vcl::Component* owner);

    vcl::SpeedButton* SpeedButton3;   // "&Grava"
    vcl::PageControl* PageControl1;
    // ---- page "Título"
    vcl::TabSheet* TabSheet1;
    vcl::ComboBox* ComboBox1;
    vcl::Edit* edPesquisa;
    vcl::SpeedButton* b_titulos;
    vcl::Button* b_baixar;
    vcl::Button* b_baixardetalhe;
    vcl::Label* lblTitulo;
    vcl::Label* lblVencimento;
    vcl::Label* lblValorAberto;
    vcl::Label* lblValorBruto;
    vcl::Label* lblAcrescimo;
    vcl::Label* lblDesconto;
    vcl::Label* lblValorLiquido;
    // ---- page "Cheque"
    vcl::TabSheet* TabSheet2;
    vcl::ComboBox* ComboBox2;
    vcl::Edit* ePesqCheque;
    vcl::Label* lbBco;
    vcl::Edit* edBanco;
    vcl::Label* lbAg;
    vcl::Edit* edAgencia;
    vcl::Label* lbConta;
    vcl::Edit* edConta;
    vcl::SpeedButton* b_Cheque;
    vcl::Button* b_baixarCh;
    vcl::Button* b_baixardetalheCh;
    vcl::Label* lblNumeroCheque;
    vcl::Label* lblVencimentoCh;
    vcl::Label* lblVrAbertoCh;
    vcl::Label* lblVrBrutoCh;
    vcl::Label* lblVrAcrescimoCh;
    vcl::Label* lblVrDescontoCh;
    vcl::Label* lblVrLiquidoCh;
    // ---- group " Créditos "
    vcl::GroupBox* GroupBox1;
    vcl::DBLookupComboBox* DBLookupComboBox2;
    vcl::Edit* Edit1;
    vcl::SpeedButton* b_conta;
    vcl::Label* lblNomeConta;
    vcl::Label* lblBanco;
    vcl::Label* lblAgencia;
    vcl::DateEdit* DevudeDateTimeEdit3;
    vcl::DateEdit* DevudeDateTimeEdit4;
    vcl::Button* b_executa;
    vcl::DBGrid* DBGrid1;
    vcl::Button* btnAdiciona;
    vcl::Button* btnRemove;
    vcl::DBGrid* DBGrid2;
    vcl::Label* lblTotalCreditos;

    db::Query Q_Empresa;
    db::DataSource DS_Empresa;
    db::Query qryCreditoIndefinido;
    db::DataSource DS_CreditoIndefinido;
    db::Query qryCredito;
    db::DataSource DS_Credito;

    int64_t sequencial_conta_corrente = 0;
    double Data_Base = 0;
    // The title or cheque loaded last (the dialogs write their amounts into its receipt).
    creditid::DocumentoPorTitulo documento;
    int64_t vSequencialTitulo = 0;
    int64_t vSequencialCheque = 0;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void FormDestroy(vcl::Component* Sender);
    void Edit1Exit(vcl::Component* Sender);
    void Edit1KeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void b_ContaClick(vcl::Component* Sender);
    void b_executaClick(vcl::Component* Sender);
    void btnAdicionaClick(vcl::Component* Sender);
    void btnRemoveClick(vcl::Component* Sender);
    void qryCreditoBeforePost(db::DataSet& DataSet);
    void qryCreditoAfterPost(db::DataSet& DataSet);
    void edPesquisaChange(vcl::Component* Sender);
    void edPesquisaKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void b_titulosClick(vcl::Component* Sender);
    void b_baixarClick(vcl::Component* Sender);
    void b_baixardetalheClick(vcl::Component* Sender);
    void PageControl1Change(vcl::Component* Sender);
    void ComboBox2Change(vcl::Component* Sender);
    void ePesqChequeChange(vcl::Component* Sender);
    void ePesqChequeKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void b_ChequeClick(vcl::Component* Sender);
    void b_baixarChClick(vcl::Component* Sender);
    void b_baixardetalheChClick(vcl::Component* Sender);
    void SpeedButton3Click(vcl::Component* Sender);

    // Shows the figures of the document loaded last.
    void AtualizaDadosTitulo();
    void AtualizaDadosCheque();
    void LimpaCampos();
    void AtualizaTotalCreditos();
    int64_t CodigoEmpresa() const;
    db::Connection& Conexao() const;

private:
    bool ContaValida();
    void ReabreAnexados();
    // Resolves and loads the title or cheque named by the search; false after the message.
    bool CarregaTitulo();
    bool CarregaCheque();
    // The rows the user selected in a grid, or its current row.
    std::vector<int64_t> Selecionados(vcl::DBGrid* grid, db::Query& q);

    TF_Identificacao_Credito_Por_Titulo_Detalhe* F_Identificacao_Credito_Por_Titulo_Detalhe = nullptr;
    TF_Identificacao_Credito_Por_Cheque_Detalhe* F_Identificacao_Credito_Por_Cheque_Detalhe = nullptr;
    QStringList sqlDisponiveis_;
    int64_t indiceConta_ = 0;
    std::map<int64_t, double> abertoAnexado_;   // each attached credit's open value, the most it may use
};
