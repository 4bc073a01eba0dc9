#pragma once
// The cheque settlement dialog: the movement a settlement of a pre-dated
// cheque would write, with its gross and net amounts, two additions and two
// discounts, each with its ledger account. Before saving, every positive
// slot needs an account and the movement date may not fall before the
// cheque's last movement: the user is asked for another date instead.
// Tag 0 shows the dialog; Tag 1 saves at once without showing it (the quick
// settlement of the cheques page), with the same checks and questions.

#include "finance/creditid/U_Identificacao_Credito_Valores.h"

class TF_Identificacao_Credito_Cheque : public TF_Identificacao_Credito_Valores {
public:
    explicit TF_Identificacao_Credito_Cheque(vcl::Component* owner);

    vcl::Label* lbCheque;

    // Settles `cheque` against the credit at `data` from the proposal; true when saved.
    bool Baixa(db::Connection& conn, int64_t idCredito, int64_t cheque, double data, const creditid::ReceitaTitulo& proposta,
               const creditid::LinhasDocumento& linhas);
    // The movement date the settlement is saved with (the user may have corrected it).
    double DataMovimento() const { return data_; }

    void Grava() override;
    void B_SairClick(vcl::Component* Sender);
    // False when the date falls before the cheque's last movement and the user gave no valid one.
    bool Verifica_Data_Movimento();

private:
    void Salva();

    db::Connection* conn_ = nullptr;
    int64_t idCredito_ = 0, cheque_ = 0;
    double data_ = 0;
    bool gravado_ = false;
};
