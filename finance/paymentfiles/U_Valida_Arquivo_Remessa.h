#pragma once
// The re-read check run by the writers' frame on the file of the run: the
// payment's bank and layout setting and the counts the host's dialog holds,
// each problem shown in a message box and setting ErroRemessa.

#include "finance/paymentfiles/ConfereArquivo.h"

class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace pagfor {

struct ContextoRemessa;

// Reads Estado().ArqRemessa back. Never clears ErroRemessa.
void ValidaArquivoRemessa(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco& janela,
                          TF_Enviar_Pagamento_Banco_Senha& senha);

}  // namespace pagfor
