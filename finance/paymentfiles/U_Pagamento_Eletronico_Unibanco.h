#pragma once
// Unibanco's (bank 409) supplier-payment remittance in the bank's own
// layout of 320 columns: a header, one detail per item in the layout of
// its modality (type "1" for boletos of modality "30", type "2" for the
// others) and a trailer; no batches.

#include <QString>

class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace pagfor {

struct ContextoRemessa;

// Runs one remittance of the payment the window holds. A cancelled run
// ends with rtl::EAbort; a payment without items writes nothing.
void GeraPagamentoEletronicoUnibanco(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                     TF_Enviar_Pagamento_Banco_Senha* senha);

// The control number of a type-2 record from the text the database returns
// for it: more than 18 characters, the 18 before the last one; otherwise
// the whole text; zero-filled to 18.
QString NumeroControleUnibanco(const QString& retorno);

}  // namespace pagfor
