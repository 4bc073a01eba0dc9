#pragma once
// Banco Safra's supplier-payment remittance in the bank's own layout of 400
// columns: a header, one detail per item (account credit, cheque or bank
// slip, by the item's modality text) and a trailer; no batches.

class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace pagfor {

struct ContextoRemessa;

// Runs one remittance of the payment the window holds. A cancelled run
// ends with rtl::EAbort; a payment without items writes nothing.
void GeraPagamentoEletronicoSafra(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                  TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace pagfor
