#pragma once
// Citibank's (bank 745) supplier-payment remittance in the bank's own
// layout: one "PAY" record of 600 columns per item and a "TRL" record of
// 100; no header and no batches.

class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace pagfor {

struct ContextoRemessa;

// Runs one remittance of the payment the window holds. A cancelled run
// ends with rtl::EAbort; a payment without items writes nothing.
void GeraPagamentoEletronicoCitiBank(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                     TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace pagfor
