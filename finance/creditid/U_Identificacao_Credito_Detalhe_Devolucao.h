#pragma once
// The refund dialog: part of a credit paid back from one of the company's
// bank accounts (the credit's own by default), with its bank history,
// movement species, document, payee, commitment (or ledger account), date
// and value. The account, history and commitment are filled and checked as
// they are typed; saving writes the debit movement and its link whole.

#include "finance/creditid/RotinasCredito.h"
#include "framework/legacy/C_DetailGrid2.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

class TF_Identificacao_Credito_Detalhe_Devolucao : public fw::TF_DetailGrid2 {
public:
    explicit TF_Identificacao_Credito_Detalhe_Devolucao(vcl::Component* owner);

    vcl::Label* Label1;
    vcl::Edit* DBEdit3;          // account number
    vcl::Label* DBText3;         // account name
    vcl::Label* Label2;
    vcl::Label* DBText4;         // bank
    vcl::Label* Label3;
    vcl::Label* DBText6;         // agency
    vcl::Label* Label4;
    vcl::Edit* DBEdit5;          // bank history
    vcl::Label* DBText1;         // its description
    vcl::Label* Label5;
    vcl::Edit* DBEdit6;          // movement species
    vcl::Label* Label6;
    vcl::Edit* DBEdit7;          // document
    vcl::Label* Label7;
    vcl::Edit* DBEdit2;          // payee
    vcl::Label* lbEmpenho;
    vcl::Edit* DBEdtEmpenho;
    vcl::Label* DBText2;         // commitment description
    vcl::Label* Label8;
    vcl::DateEdit* cxDBDateEdit1;
    vcl::Label* Label9;
    vcl::Edit* DBEdit1;          // value
    vcl::SpeedButton* b_Conta;
    vcl::SpeedButton* b_historico;
    vcl::SpeedButton* b_especie;
    vcl::SpeedButton* b_empenho;

    // A new refund of the credit, from `conta` by default; true when saved.
    bool Adiciona(db::Connection& conn, int64_t idCredito, int64_t empresa, const creditid::ContaCorrente& conta,
                  bool planoContasUnificado, double data);

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void Grava() override;
    void DBEdit3Exit(vcl::Component* Sender);
    void DBEdit5Exit(vcl::Component* Sender);
    void DBEdtEmpenhoExit(vcl::Component* Sender);
    void b_ContaClick(vcl::Component* Sender);
    void b_historicoClick(vcl::Component* Sender);
    void b_especieClick(vcl::Component* Sender);
    void b_empenhoClick(vcl::Component* Sender);
    // F3 in the account, history, species or commitment edit clicks its button.
    void EditKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);

private:
    void MostraConta(const creditid::ContaCorrente& c);

    db::Connection* conn_ = nullptr;
    int64_t idCredito_ = 0, empresa_ = 0;
    int64_t sequencial_conta_corrente = 0;
    bool planoUnificado_ = false;
    bool gravado_ = false;
};
