#pragma once
// Bradesco's supplier-payment remittance in the bank's own layout of 500
// columns (Pag-For): a header, one detail per item and a trailer; no
// batches and no segments.

class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace pagfor {

struct ContextoRemessa;

// Runs one remittance of the payment the window holds. A cancelled run
// ends with rtl::EAbort; a payment without items writes nothing.
void GeraPagamentoEletronicoBradesco(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                     TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace pagfor
