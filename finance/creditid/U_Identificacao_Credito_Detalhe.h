#pragma once
// The credit identification detail window: the credit's header (editable for
// a new manual credit), its type and customer, the pending value, and three
// pages: titles and cheques settled against the credit, and refunds. Every
// settlement, removal and refund goes through the rules of RotinasCredito,
// each whole in one transaction.
//
// Areas: the header and the save in U_Identificacao_Credito_Detalhe.cpp;
// the pages in .Titulos.cpp, .Cheques.cpp and .Devolucoes.cpp.

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/legacy/C_DetailGrid2.h"
#include "vcl/Builder.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

class TF_Identificacao_Credito;
class TF_Identificacao_Credito_Titulo;
class TF_Identificacao_Credito_Cheque;
class TF_Identificacao_Credito_Detalhe_Devolucao;

class TF_Identificacao_Credito_Detalhe : public fw::TF_DetailGrid2 {
public:
    TF_Identificacao_Credito_Detalhe(vcl::Component* owner, TF_Identificacao_Credito* lista);

    // ---- header (this file)
    vcl::Panel* Panel1;
    vcl::Label* lbConta;
    vcl::Label* Label5;
    vcl::DateEdit* edData;
    vcl::Label* Label6;
    vcl::Edit* edHistorico;
    vcl::SpeedButton* b_Historico;
    vcl::Label* lbHistorico;
    vcl::Label* Label7;
    vcl::Edit* edEspecie;
    vcl::SpeedButton* b_Especie;
    vcl::Label* Label14;
    vcl::Edit* edTipoBaixa;
    vcl::SpeedButton* b_tipo_baixa;
    vcl::Label* lbTipoBaixa;
    vcl::Label* Label8;
    vcl::Edit* edDocumento;
    vcl::Label* Label9;
    vcl::Edit* edValor;
    vcl::RadioGroup* rgTipo;
    vcl::Panel* pnlCliente;
    vcl::Label* Label10;
    vcl::Edit* edCliente;
    vcl::SpeedButton* b_PesquisaCliente;
    vcl::Label* lbCliente;
    vcl::Label* Label11;
    vcl::DateEdit* edDataAlteracao;
    vcl::Label* lbPendente;
    vcl::PageControl* PageControl1;
    // ---- titles page (.Titulos.cpp)
    vcl::TabSheet* tsTitulos;
    vcl::ComboBox* ComboBox1;
    vcl::Edit* edPesquisa;
    vcl::SpeedButton* b_titulos;
    vcl::Button* b_baixar;
    vcl::Button* b_baixardetalhe;
    vcl::Label* Label12;
    vcl::DateEdit* cxDateEdit1;
    vcl::DBGrid* DBGrid1;
    vcl::Button* b_modifica;
    vcl::Button* b_exclui;
    db::Query Q_Titulo;
    db::DataSource DS_Titulo;
    // ---- cheques page (.Cheques.cpp)
    vcl::TabSheet* tsCheques;
    vcl::ComboBox* ComboBox2;
    vcl::Edit* ePesqCheque;
    vcl::SpeedButton* b_Cheque;
    vcl::Label* lbChBanco;
    vcl::Edit* edBanco;
    vcl::Label* lbChAgencia;
    vcl::Edit* edAgencia;
    vcl::Label* lbChConta;
    vcl::Edit* edConta;
    vcl::Button* b_baixarCh;
    vcl::Button* b_baixardetalheCh;
    vcl::Label* Label13;
    vcl::DateEdit* cxDateEdit2;
    vcl::DBGrid* DBGrid2;
    vcl::Button* b_ModificaCh;
    vcl::Button* b_ExcluiCh;
    db::Query Q_Cheque;
    db::DataSource DS_Cheque;
    // ---- refunds page (.Devolucoes.cpp)
    vcl::TabSheet* tsDevolucoes;
    vcl::Button* b_addDevolucao;
    vcl::DBGrid* DBGrid3;
    vcl::Button* b_delDevolucao;
    db::Query Q_DevolucaoCredito;
    db::DataSource DS_DevolucaoCredito;

    // A new manual credit of the list's account; its key once saved, else 0.
    int64_t NovoCredito();
    // Opens a credit for identification.
    void AbreCredito(int64_t id);
    int64_t Credito() const { return id_; }
    // The titles page shows the sales order of each title (the payment orders'
    // financial control of the company, for a credit of a payment order).
    bool vMostraOrdemVenda = false;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void Grava() override;
    void B_SairClick(vcl::Component* Sender);
    void b_baixarClick(vcl::Component* Sender);
    void b_baixardetalheClick(vcl::Component* Sender);
    void b_excluiClick(vcl::Component* Sender);
    // ---- look-ups of the credit's own fields (.Pesquisas.cpp)
    void b_HistoricoClick(vcl::Component* Sender);
    void edHistoricoExit(vcl::Component* Sender);
    void b_EspecieClick(vcl::Component* Sender);
    void b_tipo_baixaClick(vcl::Component* Sender);
    void edTipoBaixaExit(vcl::Component* Sender);
    void b_PesquisaClienteClick(vcl::Component* Sender);
    void edClienteExit(vcl::Component* Sender);
    void DevudeDBRadioGroup1Click(vcl::Component* Sender);
    void CabecalhoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void b_titulosClick(vcl::Component* Sender);
    void edPesquisaKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void b_modificaClick(vcl::Component* Sender);
    void b_ChequeClick(vcl::Component* Sender);
    void ePesqChequeKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void b_ModificaChClick(vcl::Component* Sender);
    void edPesquisaChange(vcl::Component* Sender);
    void ComboBox2Change(vcl::Component* Sender);
    void ePesqChequeChange(vcl::Component* Sender);
    void b_baixarChClick(vcl::Component* Sender);
    void b_baixardetalheChClick(vcl::Component* Sender);
    void b_ExcluiChClick(vcl::Component* Sender);
    void b_addDevolucaoClick(vcl::Component* Sender);
    void b_delDevolucaoClick(vcl::Component* Sender);
    // Reloads the pages and the pending value.
    void AtualizaValorPendente();

private:
    void MontaCabecalho(vcl::FormBuilder<TF_Identificacao_Credito_Detalhe>& b);
    void MontaTitulos(vcl::FormBuilder<TF_Identificacao_Credito_Detalhe>& b);
    void MontaCheques(vcl::FormBuilder<TF_Identificacao_Credito_Detalhe>& b);
    void MontaDevolucoes(vcl::FormBuilder<TF_Identificacao_Credito_Detalhe>& b);
    void AbreTitulos();
    void AbreCheques();
    void AbreDevolucoes();
    void Exibe();
    db::Connection& Conexao() const;
    // Runs a move; its refusal is shown as an error and nothing else happens.
    bool Executa(const std::function<void()>& movimento);

    // The title named by the search text under the chosen criterion (0: none).
    int64_t TituloPesquisado() const;

    TF_Identificacao_Credito* lista_;
    // The cheque named on the cheques page (0: none, after the message); the
    // identification date of the page checked against the credit's.
    int64_t LocalizaCheque();
    // Settles the located cheque through the cheque dialog: shown (Tag 0) or not (Tag 1).
    void BaixaCheque(int tag);

    TF_Identificacao_Credito_Titulo* F_Identificacao_Credito_Titulo = nullptr;
    TF_Identificacao_Credito_Cheque* F_Identificacao_Credito_Cheque = nullptr;
    TF_Identificacao_Credito_Detalhe_Devolucao* F_Identificacao_Credito_Detalhe_Devolucao = nullptr;
    QString numeroConta_;
    int64_t id_ = 0;
    rtl::Variant movimento_;
    rtl::Variant tipoCriacao_;   // the type the credit was created with
    double dataCredito_ = 0;
};
