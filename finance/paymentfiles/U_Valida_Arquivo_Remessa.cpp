/*
 * Gathers the payment's bank code and layout setting, the dialog's record counters and the run's
 * exact totals into one record, then opens the run's file through the context's disk and hands
 * both to ConfereArquivoRemessa.
 */
#include "finance/paymentfiles/U_Valida_Arquivo_Remessa.h"

#include "contract/U_Enviar_Pagamento_Banco.h"
#include "finance/paymentfiles/U_Remessa.h"

using namespace Qt::StringLiterals;

namespace pagfor {

void ValidaArquivoRemessa(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco& janela,
                          TF_Enviar_Pagamento_Banco_Senha& senha)
{
    EstadoRemessa& estado = Estado();
    ContagensRemessa c;
    c.codigoBanco = janela.Q_Pagamento.FieldByName(u"CODIGO_BANCO"_s).AsInteger();
    c.leiautePagfor = janela.Q_Pagamento.FieldByName(u"LEIAUTE_PAGFOR"_s).AsString();
    // The counts and totals must be final by now: whatever a writer adds after this point does not
    // enter the comparison.
    c.qtdeDetalhes = estado.QtdeDetalhes;
    c.qtdeRegistros = senha.QtdeRegistros;
    c.qtdeRegistrosControle = senha.QtdeRegistrosControle;
    // The exact totals the dialog's doubles were filled from.
    c.valorTotalGerado = estado.ValorTotalGerado;
    c.valorTotalPagar = estado.ValorTotalPagar;
    const std::unique_ptr<ArquivoEntrada> arquivo = ctx.disco().abre(estado.ArqRemessa);
    if (!ConfereArquivoRemessa(*arquivo, c, ctx.avisos())) estado.ErroRemessa = 1;
}

}  // namespace pagfor
