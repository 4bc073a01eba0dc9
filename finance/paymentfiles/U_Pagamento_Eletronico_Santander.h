#pragma once
// Santander (033) supplier-payment remittance, Febraban CNAB 240 in the
// bank's variant, named ".TXT": credits (segments A and B), boletos (J and
// J-52), identified credit orders (I), tributes without a bar code (N and
// B) and bills with one (O).

class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace pagfor {

struct ContextoRemessa;

// Runs one remittance of the payment the window holds. A cancelled run
// ends with rtl::EAbort.
void GeraPagamentoEletronicoSantander(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                      TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace pagfor
