// cashpatch: the load of the library (unit initializations and main block),
// its unload, and its export table. An entry point joins the table together
// with the body it forwards to.

#include "finance/creditid/U_Identificacao_Credito.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco_CNAB.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Brasil.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_CNAB.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_CitiBank.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_HSBC.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Itau.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Real.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Safra.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Santander.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Unibanco.h"
#include "finance/paymentfiles/U_Relatorio_Log_Remessa_Pagfor.h"
#include "finance/paymentfiles/U_Remessa.h"
#include "finance/returns/U_Processar_Retorno.h"
#include "frame/cashpatch/Biblioteca_Cashpatch.h"
#include "db/Session.h"
#include "framework/U_Biblioteca.h"
#include "trade/wscontracts/LibraryRegistries.h"

#include <QString>
#include <stdexcept>

using namespace Qt::StringLiterals;

#define CASHPATCH_EXPORT extern "C" __attribute__((visibility("default")))

namespace db {
class Connection;
}

namespace {

__attribute__((constructor)) void carrega()
{
    // Nothing may escape a load: a failure is kept and told by every export.
    try {
        fw::CarregaBiblioteca(QString::fromLatin1("cashpatch"));
        wscontracts::registerLibraryContracts();
        fw::ExecutaBlocoPrincipal(cashpatch::InicializaBiblioteca);
    } catch (...) {
        fw::ExecutaBlocoPrincipal([] { throw std::runtime_error("falha na inicialização das units"); });
    }
}

__attribute__((destructor)) void descarrega()
{
    fw::DescarregaBiblioteca();
}

// What a payment-file writer needs of this library: its session and its
// application object.
template <class Corpo>
void geraPagamento(Corpo corpo, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
{
    fw::ExigeSincronizacao();
    pagfor::ContextoRemessa ctx(fw::Sessao(), *fw::Aplicacao());
    ctx.visualizaRelatorioLog = [](pagfor::TF_Relatorio_Log_Remessa_Pagfor& log) { log.Preview(); };
    corpo(ctx, janela, senha);
}

}  // namespace

// Of the three arguments only the second, the host's open session, is used.
CASHPATCH_EXPORT void DBSync(void* /*naoUsado1*/, db::Connection* sessaoHost, void* /*naoUsado3*/)
{
    fw::DBSync(sessaoHost);
}

CASHPATCH_EXPORT void LibExit()
{
    fw::LibExit();
}

// ---- payment-file writers: the host's send-payment window by reference, its
// password dialog itself; the bank's row names the export.
#define CASHPATCH_REMESSA(exportacao, corpo)                                                        \
    CASHPATCH_EXPORT void exportacao(TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha) \
    {                                                                                               \
        geraPagamento(pagfor::corpo, janela, senha);                                                \
    }

CASHPATCH_REMESSA(ex_gera_pagamento_eletronico_safra, GeraPagamentoEletronicoSafra)
CASHPATCH_REMESSA(ex_gera_pagamento_eletronico_santander, GeraPagamentoEletronicoSantander)
CASHPATCH_REMESSA(ex_gera_pagamento_eletronico_unibanco, GeraPagamentoEletronicoUnibanco)
CASHPATCH_REMESSA(ex_gera_pagamento_eletronico_real, GeraPagamentoEletronicoReal)
CASHPATCH_REMESSA(ex_gera_pagamento_eletronico_itau, GeraPagamentoEletronicoItau)
CASHPATCH_REMESSA(ex_gera_pagamento_eletronico_hsbc, GeraPagamentoEletronicoHSBC)
CASHPATCH_REMESSA(ex_gera_pagamento_eletronico_citibank, GeraPagamentoEletronicoCitiBank)
CASHPATCH_REMESSA(ex_gera_pagamento_eletronico_brasil, GeraPagamentoEletronicoBrasil)
CASHPATCH_REMESSA(ex_gera_pagamento_eletronico_cnab240, GeraPagamentoEletronicoCNAB)
CASHPATCH_REMESSA(ex_gera_pagamento_eletronico_bradescocnab240, GeraPagamentoEletronicoBradescoCNAB)
CASHPATCH_REMESSA(ex_gera_pagamento_eletronico_bradesco, GeraPagamentoEletronicoBradesco)

// ---- return readers: the host's variable holding its return window, by
// reference; the bank's row names the export.
#define CASHPATCH_RETORNO(exportacao, corpo)                                                      \
    CASHPATCH_EXPORT void exportacao(TF_Processar_Retorno** janela)                               \
    {                                                                                             \
        fw::ExigeSincronizacao();                                                                 \
        retorno::ProcessarRetorno(retorno::corpo, janela,                                         \
                                  fw::Sessao().DatabaseByName(u"Data_Base"_s),       \
                                  *fw::Aplicacao());                                              \
    }

CASHPATCH_RETORNO(ex_processar_retorno_santander, ProcessarRetornoSantander)
CASHPATCH_RETORNO(ex_processar_retorno_unibanco, ProcessarRetornoUnibanco)
CASHPATCH_RETORNO(ex_processar_retorno_real, ProcessarRetornoReal)
CASHPATCH_RETORNO(ex_processar_retorno_itau, ProcessarRetornoItau)
CASHPATCH_RETORNO(ex_processar_retorno_hsbc, ProcessarRetornoHSBC)
CASHPATCH_RETORNO(ex_processar_retorno_brasil, ProcessarRetornoBrasil)
CASHPATCH_RETORNO(ex_processar_retorno_cnab240, ProcessarRetornoCNAB)
CASHPATCH_RETORNO(ex_processar_retorno_bradescocnab240, ProcessarRetornoBradescoCNAB)
CASHPATCH_RETORNO(ex_processar_retorno_bradesco, ProcessarRetornoBradesco)
CASHPATCH_RETORNO(ex_processar_retorno_safra, ProcessarRetornoSafra)

// ---- credit identification: the list window, modal or not as the host says.
CASHPATCH_EXPORT void Ex_F_Identificacao_Credito(void* /*naoUsado*/, bool Modal)
{
    ExibeIdentificacaoCredito(Modal);
}
