// The family-A certificate and transit-guide exports: each passes the
// address of the host's variable that holds its certificate window to its
// print routine, on the library's "Data_Base" and message service.

#include "db/Session.h"
#include "framework/U_Biblioteca.h"
#include "trade/plantprint/FamiliaA.h"
#include "vcl/Application.h"

using namespace Qt::StringLiterals;

#define TRADEPATCH_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Rotina = void (*)(certificado::TF_CertificadoInspecao**, const certificado::Ambiente&);

void imprime(Rotina rotina, certificado::TF_CertificadoInspecao** janela)
{
    fw::ExigeSincronizacao();
    certificado::Ambiente ambiente{fw::Sessao().DatabaseByName(u"Data_Base"_s), [] { return rtl::Now(); },
                                   [](const QString& mensagem) {
                                       if (vcl::Application* app = fw::Aplicacao())
                                           app->MessageDlg(mensagem, vcl::mtError, vcl::mbOK);
                                   }};
    rotina(janela, ambiente);
}

}  // namespace

TRADEPATCH_EXPORT void ex_impressao_certificado_sanitario_kestavo(certificado::TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeCertificadoSanitarioKestavo, janela);
}

TRADEPATCH_EXPORT void ex_impressao_certificado_sanitario_kestavo_evoria(certificado::TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeCertificadoSanitarioKestavoEvoria, janela);
}

TRADEPATCH_EXPORT void ex_impressao_certificado_sanitario_kestavo_folvesa(certificado::TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeCertificadoSanitarioKestavoFolvesa, janela);
}

TRADEPATCH_EXPORT void ex_ImpressaoCertificadoSanitarioKestavoDravane(certificado::TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeCertificadoSanitarioKestavoDravane, janela);
}

TRADEPATCH_EXPORT void ex_impressao_certificado_sanitario_juvessa(certificado::TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeCertificadoSanitarioJuvessa, janela);
}

TRADEPATCH_EXPORT void ex_impressao_certificado_sanitario_ismaro(certificado::TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeCertificadoSanitarioIsmaro, janela);
}

TRADEPATCH_EXPORT void ex_impressao_guia_transito_kestavo(certificado::TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeGuiaTransitoKestavo, janela);
}

TRADEPATCH_EXPORT void ex_impressao_guia_transito_kestavo_evoria(certificado::TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeGuiaTransitoKestavoEvoria, janela);
}

TRADEPATCH_EXPORT void ex_ImpressaoGuiaTransitoKestavoDravane(certificado::TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeGuiaTransitoKestavoDravane, janela);
}

TRADEPATCH_EXPORT void ex_impressao_guia_transito_calpena(certificado::TF_CertificadoInspecao** janela)
{
    imprime(certificado::ImprimeGuiaTransitoCalpena, janela);
}
