#pragma once
// The generic Febraban CNAB 240 remittance, for any bank whose row names
// the export ex_gera_pagamento_eletronico_cnab240: credits in account,
// DOC and TED (segments A and B), boletos (J and J-52), bills with a bar
// code (O, and W for FGTS) and tributes without one (N).

class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace pagfor {

struct ContextoRemessa;

// Runs one remittance of the payment the window holds. A cancelled run
// ends with rtl::EAbort.
void GeraPagamentoEletronicoCNAB(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                 TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace pagfor
