// The family-B certificate and transit-guide exports: each passes the
// address of the host's variable that holds its window to its print
// routine, on the library's "Data_Base".

#include "db/Session.h"
#include "framework/U_Biblioteca.h"
#include "trade/plantprint/FamiliaB.h"

using namespace Qt::StringLiterals;

// C linkage keeps the exported symbol equal to the function name, which outside callers bind to,
// and rules out overloads: each document needs a name of its own.
#define TRADEPATCH_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Janela is deduced from both the routine and the window argument, so pairing a routine with the
// other window type does not compile.
template <typename Janela>
void imprime(void (*rotina)(Janela**, const certificado::Ambiente&), Janela** janela)
{
    fw::ExigeSincronizacao();
    // The clock is passed as a callable, so the time is read when the routine calls it, not when
    // ambiente is built. The last member starts from empty braces.
    certificado::Ambiente ambiente{fw::Sessao().DatabaseByName(u"Data_Base"_s), [] { return rtl::Now(); }, {}};
    // ambiente is a local passed by reference: it is valid only until the routine returns.
    rotina(janela, ambiente);
}

}  // namespace

using certificado::TF_CertificadoInspecao;
using certificado::TF_CertificadoInspecaoAvulsa;

// The compiler checks the window type only. Swapping two routines that take the same window would
// still build and print the wrong document.
TRADEPATCH_EXPORT void ex_impressao_certificado_sanitario_lintaranorte(TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeCertificadoSanitarioLintaraNorte, janela);
}

TRADEPATCH_EXPORT void ex_impressao_certificado_sanitario_lintara(TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeCertificadoSanitarioLintara, janela);
}

TRADEPATCH_EXPORT void ex_impressao_certificado_sanitario_quorvia(TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeCertificadoSanitarioQuorvia, janela);
}

// Takes the Avulsa window, so imprime is instantiated here with a second type.
TRADEPATCH_EXPORT void ex_impressao_certificado_sanitario_avulso_quorvia(TF_CertificadoInspecaoAvulsa** janela)
{
    imprime(certificado::ImprimeCertificadoSanitarioAvulsoQuorvia, janela);
}

// The exported name ends in quorviabeef while the routine ends in Quorvia; renaming the export to
// match would break callers that bind to it.
TRADEPATCH_EXPORT void ex_impressao_guia_transito_quorviabeef(TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeGuiaTransitoQuorvia, janela);
}

TRADEPATCH_EXPORT void ex_impressao_guia_transito_lintara(TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeGuiaTransitoLintara, janela);
}

TRADEPATCH_EXPORT void ex_impressao_guia_transito_lintaranorte(TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeGuiaTransitoLintaraNorte, janela);
}

TRADEPATCH_EXPORT void ex_impressao_guia_transito_drumela(TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeGuiaTransitoDrumela, janela);
}

TRADEPATCH_EXPORT void ex_impressao_guia_transito_tessaro(TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeGuiaTransitoTessaro, janela);
}

TRADEPATCH_EXPORT void ex_impressao_guia_transito_avulso_quorvia(TF_CertificadoInspecaoAvulsa** janela)
{
    imprime(certificado::ImprimeGuiaTransitoAvulsoQuorvia, janela);
}

TRADEPATCH_EXPORT void ex_impressao_certificado_sanitario_morvilo(TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeCertificadoSanitarioMorvilo, janela);
}

TRADEPATCH_EXPORT void ex_impressao_guia_transito_morvilo(TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeGuiaTransitoMorvilo, janela);
}

// The _para exports take the same window type as the plain morvilo ones but run separate routines,
// so a change to one pair does not reach the other.
TRADEPATCH_EXPORT void ex_impressao_certificado_sanitario_morvilo_para(TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeCertificadoSanitarioMorviloPara, janela);
}

TRADEPATCH_EXPORT void ex_impressao_guia_transito_morvilo_para(TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeGuiaTransitoMorviloPara, janela);
}

TRADEPATCH_EXPORT void ex_impressao_certificado_sanitario_orlanda(TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeCertificadoSanitarioOrlanda, janela);
}
