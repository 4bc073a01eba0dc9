#pragma once
// The dialogs of the title-first window: the amounts and accounts of the
// chosen title (per-title) or cheque (per-cheque) before the window settles
// it. They write nothing to the database: their save hands the values back
// to the window, which shows them and settles with them.

#include "finance/creditid/U_Identificacao_Credito_Valores.h"

class TF_Identificacao_Credito_Por_Titulo;

class TF_Identificacao_Credito_Por_Titulo_Detalhe : public TF_Identificacao_Credito_Valores {
public:
    TF_Identificacao_Credito_Por_Titulo_Detalhe(vcl::Component* owner, TF_Identificacao_Credito_Por_Titulo* janela);

    vcl::Label* lblTitulo;

    // Shows the window's document; the window's figures change only on "Grava".
    void Edita();
    void Grava() override;
    void B_SairClick(vcl::Component* Sender);
    void Atualiza_Valor(vcl::Component* Sender) override;

protected:
    TF_Identificacao_Credito_Por_Titulo_Detalhe(vcl::Component* owner, TF_Identificacao_Credito_Por_Titulo* janela,
                                                const QString& nome, const QString& titulo);
    // The check of the dialog's own before the accounts: a message and an abort.
    virtual void VerificaValores(const creditid::ReceitaTitulo& r);

    TF_Identificacao_Credito_Por_Titulo* janela_;
};

class TF_Identificacao_Credito_Por_Cheque_Detalhe : public TF_Identificacao_Credito_Por_Titulo_Detalhe {
public:
    TF_Identificacao_Credito_Por_Cheque_Detalhe(vcl::Component* owner, TF_Identificacao_Credito_Por_Titulo* janela);

protected:
    void VerificaValores(const creditid::ReceitaTitulo& r) override;
};
