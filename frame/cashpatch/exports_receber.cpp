// The receivable-document exports: the boleto slip printers (the host's slip
// dataset and report by reference) and the duplicate jobs (the host's
// invoiced-notes window by reference), on the library's "Data_Base".

#include "db/Session.h"
#include "dotmatrix/Render.h"
#include "dotmatrix/Sinks.h"
#include "finance/receivables/Boletos.h"
#include "finance/receivables/Duplicatas.h"
#include "finance/receivables/windows/U_Impressao_Cheque_Hulvera.h"
#include "framework/U_Biblioteca.h"
#include "rtl/Exception.h"
#include "vcl/Form.h"

using namespace Qt::StringLiterals;

#define CASHPATCH_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

db::Database& dataBase()
{
    fw::ExigeSincronizacao();
    return fw::Sessao().DatabaseByName(u"Data_Base"_s);
}

using Boletos = void (*)(db::Query**, dm::TRDprint**, db::Database&);

void imprimeBoletos(Boletos rotina, db::Query** dataset, dm::TRDprint** relatorio)
{
    rotina(dataset, relatorio, dataBase());
}

}  // namespace

CASHPATCH_EXPORT void ex_imprime_boletos_nota_saida_banco_do_brasil(db::Query** dataset, dm::TRDprint** relatorio)
{
    imprimeBoletos(receber::ImprimeBoletosNotaSaidaBancoDoBrasil, dataset, relatorio);
}

CASHPATCH_EXPORT void ex_imprime_boletos_nota_saida_bradesco(db::Query** dataset, dm::TRDprint** relatorio)
{
    imprimeBoletos(receber::ImprimeBoletosNotaSaidaBradesco, dataset, relatorio);
}

CASHPATCH_EXPORT void ex_imprime_boletos_nota_saida_credinosp(db::Query** dataset, dm::TRDprint** relatorio)
{
    imprimeBoletos(receber::ImprimeBoletosNotaSaidaCredinosp, dataset, relatorio);
}

CASHPATCH_EXPORT void ex_imprime_boletos_nota_saida_real(db::Query** dataset, dm::TRDprint** relatorio)
{
    imprimeBoletos(receber::ImprimeBoletosNotaSaidaReal, dataset, relatorio);
}

CASHPATCH_EXPORT void ex_impressao_boleto_gravona(db::Query** dataset, dm::TRDprint** relatorio)
{
    imprimeBoletos(receber::ImprimeBoletoGravona, dataset, relatorio);
}

// The text duplicate goes raw to the workstation's printer port the host
// gives, or else to the configured dot-matrix print queue.
CASHPATCH_EXPORT void ex_impressao_duplicata_quorvia(receber::TF_Nota_Faturada** form)
{
    db::Database& base = dataBase();
    if (dm::RawPrinterSink* porta = (*form)->PortaImpressora) {
        receber::ImprimeDuplicataQuorvia(form, base, *porta);
        return;
    }
    const QString fila = dm::filaImpressoraConfigurada();
    if (fila.isEmpty())
        throw rtl::Exception(u"Nenhuma fila de impressão matricial configurada "
                                            "(FilaMatricial do grupo [Impressao] em ~/.config/Veltrana/Patches.conf)."_s);
    dm::LpSink porta(fila);
    receber::ImprimeDuplicataQuorvia(form, base, porta);
}

CASHPATCH_EXPORT void ex_impressao_duplicata_drumela(receber::TF_Nota_Faturada** form)
{
    receber::ImprimeDuplicataDrumela(form, dataBase());
}

// The cheque printing window: its faces and backs go to the configured
// dot-matrix print queue as printer bytes.
CASHPATCH_EXPORT void ex_impressao_cheque_hulvera(void* /*naoUsado*/, bool modal)
{
    db::Database& base = dataBase();
    auto* janela = vcl::createForm<receber::TF_Impressao_Cheque_Hulvera>(fw::Aplicacao(), base);
    janela->RDprint1.OnFechar = [](dm::TRDprint& relatorio) {
        const QString fila = dm::filaImpressoraConfigurada();
        if (fila.isEmpty())
            throw rtl::Exception(u"Nenhuma fila de impressão matricial configurada "
                                                "(FilaMatricial do grupo [Impressao] em ~/.config/Veltrana/Patches.conf)."_s);
        dm::LpSink(fila).submit(dm::bytesImpressora(relatorio), relatorio.Titulo);
    };
    fw::ExibeForm(janela, modal);
}
