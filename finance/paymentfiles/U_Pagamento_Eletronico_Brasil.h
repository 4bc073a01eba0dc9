#pragma once
// Banco do Brasil (001) supplier-payment remittance in Febraban CNAB 240,
// file layout "030" and batch layout "020", agreement with the product
// "0126": credits (segments A and B), boletos (J and J-52), bills with a
// bar code (O, and W for FGTS) and tributes without one (N).

class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace pagfor {

struct ContextoRemessa;

// Runs one remittance of the payment the window holds. A cancelled run
// ends with rtl::EAbort.
void GeraPagamentoEletronicoBrasil(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                   TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace pagfor
