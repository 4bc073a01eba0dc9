#pragma once
// The readers on the host's return window: the window is reached through
// the host's variable at every access, never kept.

#include "finance/returns/Retorno.h"

class TF_Processar_Retorno;

namespace vcl {
class Application;
}

namespace retorno {

using Leitor = void (*)(TelaRetorno&, db::Database&);

// Runs `leitor` on the window the host's variable holds; lookups on
// `dataBase`, the warning box through `aplicacao`.
void ProcessarRetorno(Leitor leitor, TF_Processar_Retorno** janela, db::Database& dataBase,
                      vcl::Application& aplicacao);

}  // namespace retorno
