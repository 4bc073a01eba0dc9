#pragma once
// The cheque settlement dialog: the movement a settlement of a pre-dated
// cheque would write, with its gross and net amounts, two additions and two
// discounts, each with its ledger account. Before saving, every positive
// slot needs an account and the movement date may not fall before the
// cheque's last movement: the user is asked for another date instead.
// Tag 0 shows the dialog; Tag 1 saves at once without showing it (the quick
// settlement of the cheques page), with the same checks and questions.

#include "finance/creditid/RotinasCredito.h"
#include "framework/legacy/C_DetailGrid2.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

class TF_Identificacao_Credito_Cheque : public fw::TF_DetailGrid2 {
public:
    explicit TF_Identificacao_Credito_Cheque(vcl::Component* owner);

    vcl::Label* lbCheque;
    vcl::Label* lbAberto;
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

    // Settles `cheque` against the credit at `data` from the proposal; true when saved.
    bool Baixa(db::Connection& conn, int64_t idCredito, int64_t cheque, double data, const creditid::ReceitaTitulo& proposta,
               const QString& rotulo);
    // The movement date the settlement is saved with (the user may have corrected it).
    double DataMovimento() const { return data_; }

    void FormCreate(vcl::Component* Sender);
    void Grava() override;
    void B_SairClick(vcl::Component* Sender);
    void Verifica_Opcao(vcl::Component* Sender);
    void Atualiza_Valor(vcl::Component* Sender);
    // False when the date falls before the cheque's last movement and the user gave no valid one.
    bool Verifica_Data_Movimento();

private:
    creditid::ReceitaTitulo Le() const;
    void Mostra(const creditid::Recebimento& r);
    void Salva();

    db::Connection* conn_ = nullptr;
    int64_t idCredito_ = 0, cheque_ = 0;
    double data_ = 0;
    creditid::Centavos aberto_ = 0;
    creditid::ReceitaTitulo padrao_;
    bool gravado_ = false;
};
