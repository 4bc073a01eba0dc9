#pragma once
// Bradesco (237) supplier-payment remittance in Febraban CNAB 240, file
// layout "089": credits, DOC and TED (segments A and B), PIX transfers and
// PIX payments by QR code (A, B, J and J-52), boletos (J and J-52), bills
// with a bar code (O, and W for FGTS) and tributes without one (N).

class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace pagfor {

struct ContextoRemessa;

// Runs one remittance of the payment the window holds. A cancelled run
// ends with rtl::EAbort.
void GeraPagamentoEletronicoBradescoCNAB(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                         TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace pagfor
