#pragma once
// HSBC (399) supplier-payment remittance in the bank's CNAB 240 layout,
// version "020": credits (segments A and B, and D for social-security
// payments) and boletos (J).

class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace pagfor {

struct ContextoRemessa;

// Runs one remittance of the payment the window holds. A cancelled run
// ends with rtl::EAbort.
void GeraPagamentoEletronicoHSBC(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                 TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace pagfor
