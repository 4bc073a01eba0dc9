/*
 * Shows a proposed title settlement, lets the user change it and writes it through
 * creditid::baixaTitulo. Baixa stores the connection and the request, fills the shared fields and
 * blocks until the dialog closes; Grava does the writing and sets the flag that Baixa returns.
 */
#include "finance/creditid/U_Identificacao_Credito_Titulo.h"

#include "vcl/Application.h"
#include "vcl/Builder.h"


using namespace Qt::StringLiterals;

TF_Identificacao_Credito_Titulo::TF_Identificacao_Credito_Titulo(vcl::Component* owner)
    : TF_Identificacao_Credito_Valores(owner, u"F_Identificacao_Credito_Titulo"_s, u"Detalhes Identificação Crédito"_s)
{
    vcl::FormBuilder b(this);
    Novo1->SetEnabled(false);
    b.add(VCL_M(lbTitulo), this).at(grade_, 0, 0, 1, 4);
}

// DefineEmpresa must be called first, because the default accounts and the descriptions depend on
// empresa_. The connection is kept by address and must stay valid while the dialog is open.
bool TF_Identificacao_Credito_Titulo::Baixa(db::Connection& conn, const creditid::PedidoBaixaTitulo& pedido,
                                            const creditid::ReceitaTitulo& proposta, const creditid::LinhasDocumento& linhas)
{
    conn_ = &conn;
    pedido_ = pedido;
    gravado_ = false;
    // The proposed gross stands in as the open value from which Mostra computes its suggestion.
    aberto_ = proposta.valores.bruto;
    padrao_ = creditid::contasPadrao(conn, empresa_);
    lbTitulo->SetCaption(u"Título: "_s + linhas.documento);
    MostraLinhas(linhas);
    MostraContas(proposta);
    Mostra(proposta.valores);
    rbBruto->SetChecked(true);
    Verifica_Opcao(nullptr);
    ShowModal();
    return gravado_;
}

void TF_Identificacao_Credito_Titulo::Grava()
{
    Atualiza_Valor(nullptr);
    // In a change of accounts the callback has already saved, so no settlement is written and
    // gravado_ stays false.
    if (SalvaContas()) return;
    const creditid::ReceitaTitulo r = Le();
    // Runs again only after the user accepts the change of company; with the flag set, a second
    // refusal is shown as an error.
    for (;;) {
        try {
            creditid::baixaTitulo(*conn_, pedido_, &r);
            break;
        } catch (const creditid::ErroCredito& e) {
            // A title of another company moves to the account's company only when the user agrees.
            if (!pedido_.moverEmpresaLocal && e.message().startsWith(u"O Título não pertence"_s)) {
                if (application()->MessageDlg(e.message(), vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) rtl::Abort();
                pedido_.moverEmpresaLocal = true;
                continue;
            }
            application()->MessageDlg(e.message(), vcl::mtError, vcl::mbOK);
            rtl::Abort();
        }
    }
    gravado_ = true;
}
