#pragma once
// Itaú (341) supplier-payment remittance in the bank's CNAB 240 positions,
// file layout "080" and batch layout "040": payments to accounts and
// transfers, PIX included (segments A and B), PIX payments by QR code (A,
// B, J and J-52), boletos (J, J-52 and B), bills and tributes with a bar
// code (O) and tributes without one (N, each followed by a B).

class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace pagfor {

struct ContextoRemessa;

// Runs one remittance of the payment the window holds. A cancelled run
// ends with rtl::EAbort.
void GeraPagamentoEletronicoItau(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                 TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace pagfor
