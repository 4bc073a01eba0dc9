#pragma once
// What the title and the cheque settlement dialogs share: the receipt with its
// gross and net amounts, two additions and two discounts, each with its ledger
// account; the gross or the net option decides which amount follows the others.
// Each dialog adds its own heading on row 0 of `grade_` and its own save.

#include "finance/creditid/RotinasCredito.h"

#include <functional>
#include "framework/legacy/C_DetailGrid2.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

class QGridLayout;

class TF_Identificacao_Credito_Valores : public fw::TF_DetailGrid2 {
public:
    // The document's read-only lines.
    vcl::Label* lbClienteDoc;
    vcl::Label* lbVencimento;
    vcl::Label* lbValor;
    vcl::Label* Label45;
    vcl::Label* DBText13;   // the day's rate
    vcl::Label* lbAberto;
    vcl::Label* lbAbertoDia;
    vcl::RadioButton* rbBruto;
    vcl::RadioButton* rbLiquido;
    vcl::Edit* edBruto;
    vcl::Edit* edLiquido;
    vcl::Label* Label1;
    vcl::Label* Label2;
    vcl::Label* lbAcrescimo1;
    vcl::Edit* edAcrescimo1;
    vcl::Edit* edContaCA1;
    vcl::Label* lbAcrescimo2;
    vcl::Edit* edAcrescimo2;
    vcl::Edit* edContaCA2;
    vcl::Label* lbDesconto1;
    vcl::Edit* edDesconto1;
    vcl::Edit* edContaCD1;
    vcl::Label* lbDesconto2;
    vcl::Edit* edDesconto2;
    vcl::Edit* edContaCD2;
    // Look-up button and description of each slot's account.
    vcl::SpeedButton* b_ca1;
    vcl::SpeedButton* b_ca2;
    vcl::SpeedButton* b_cd1;
    vcl::SpeedButton* b_cd2;
    vcl::Label* lbDescrCA1;
    vcl::Label* lbDescrCA2;
    vcl::Label* lbDescrCD1;
    vcl::Label* lbDescrCD2;

    // A stored settlement: its amounts shown locked, only the accounts change;
    // `salva` writes them. True when saved.
    bool AlteraContas(const creditid::ReceitaTitulo& atual, const QString& rotulo,
                      std::function<void(const creditid::ReceitaTitulo&)> salva);
    // Fills the document's read-only lines.
    void MostraLinhas(const creditid::LinhasDocumento& d);
    // The company whose ledger accounts the slots take.
    void DefineEmpresa(int64_t empresa) { empresa_ = empresa; }

    void FormCreate(vcl::Component* Sender);
    void Verifica_Opcao(vcl::Component* Sender);
    virtual void Atualiza_Valor(vcl::Component* Sender);
    // The account look-up of the slot whose button (or account edit, F3) is the sender.
    void b_contaClick(vcl::Component* Sender);
    void edContaExit(vcl::Component* Sender);
    void edContaKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);

protected:
    TF_Identificacao_Credito_Valores(vcl::Component* owner, const QString& nome, const QString& titulo);

    creditid::ReceitaTitulo Le() const;
    void Mostra(const creditid::Recebimento& r);
    void MostraContas(const creditid::ReceitaTitulo& proposta);
    static QString texto(const rtl::Variant& v);
    // A slot with an amount and no account takes the default account; a slot at 0 loses its account.
    void AjustaContasPadrao();
    void AtualizaDescricoes();

    // In a change of accounts: saves them (a refusal is shown and aborts) and returns true.
    bool SalvaContas();

    int64_t empresa_ = 0;
    creditid::ReceitaTitulo padrao_;
    std::function<void(const creditid::ReceitaTitulo&)> salvaContas_;
    bool contasSalvas_ = false;

    QGridLayout* grade_ = nullptr;
    creditid::Centavos aberto_ = 0;
};
