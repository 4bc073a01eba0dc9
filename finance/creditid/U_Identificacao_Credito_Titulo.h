#pragma once
// The title settlement dialog: the receipt a settlement would write, shown
// with its gross and net amounts, two additions and two discounts, each with
// its ledger account; the user adjusts amounts (the gross or the net option
// decides which follows) and accounts, and saves the settlement whole.

#include "finance/creditid/U_Identificacao_Credito_Valores.h"

class TF_Identificacao_Credito_Titulo : public TF_Identificacao_Credito_Valores {
public:
    explicit TF_Identificacao_Credito_Titulo(vcl::Component* owner);

    vcl::Label* lbTitulo;

    // Shows the proposal of the settlement; true when it was saved.
    bool Baixa(db::Connection& conn, const creditid::PedidoBaixaTitulo& pedido, const creditid::ReceitaTitulo& proposta,
               const creditid::LinhasDocumento& linhas);

    void Grava() override;

private:
    db::Connection* conn_ = nullptr;
    creditid::PedidoBaixaTitulo pedido_;
    bool gravado_ = false;
};
