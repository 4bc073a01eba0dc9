#pragma once
// Banco Real (356) supplier-payment remittance, Febraban CNAB 240 in the
// bank's variant: credits (segments A and B), boletos (J), tributes
// without a bar code (N), bills with one (O, and W for FGTS).

class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace pagfor {

struct ContextoRemessa;

// Runs one remittance of the payment the window holds. A cancelled run
// ends with rtl::EAbort.
void GeraPagamentoEletronicoReal(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                 TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace pagfor
