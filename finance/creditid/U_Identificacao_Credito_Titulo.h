#pragma once
// The title settlement dialog: the receipt a settlement would write, shown
// with its gross and net amounts, two additions and two discounts, each with
// its ledger account; the user adjusts amounts (the gross or the net option
// decides which follows) and accounts, and saves the settlement whole.

#include "finance/creditid/RotinasCredito.h"
#include "framework/legacy/C_DetailGrid2.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

class TF_Identificacao_Credito_Titulo : public fw::TF_DetailGrid2 {
public:
    explicit TF_Identificacao_Credito_Titulo(vcl::Component* owner);

    vcl::Label* lbTitulo;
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

    // Shows the proposal of the settlement; true when it was saved.
    bool Baixa(db::Connection& conn, const creditid::PedidoBaixaTitulo& pedido, const creditid::ReceitaTitulo& proposta,
               const QString& titulo);

    void FormCreate(vcl::Component* Sender);
    void Grava() override;
    void Verifica_Opcao(vcl::Component* Sender);
    void Atualiza_Valor(vcl::Component* Sender);

private:
    creditid::ReceitaTitulo Le() const;
    void Mostra(const creditid::Recebimento& r);

    db::Connection* conn_ = nullptr;
    creditid::PedidoBaixaTitulo pedido_;
    creditid::Centavos aberto_ = 0;
    bool gravado_ = false;
};
