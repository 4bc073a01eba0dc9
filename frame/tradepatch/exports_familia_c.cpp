// The family-C certificate and transit-guide exports: each passes the address
// of the host's variable that holds its certificate window to its print
// routine, on the library's "Data_Base" and message service.

#include "db/Session.h"
#include "framework/U_Biblioteca.h"
#include "trade/plantprint/FamiliaC.h"
#include "vcl/Application.h"

using namespace Qt::StringLiterals;

#define TRADEPATCH_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Rotina = void (*)(certificado::TF_CertificadoInspecao**, const certificado::Ambiente&);

void imprimeFamiliaC(Rotina rotina, certificado::TF_CertificadoInspecao** janela)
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

#define EXPORTA_C(exportacao, rotina)                                                   \
    TRADEPATCH_EXPORT void exportacao(certificado::TF_CertificadoInspecao** janela)     \
    {                                                                                   \
        imprimeFamiliaC(certificado::rotina, janela);                                   \
    }

EXPORTA_C(ex_impressao_certificado_sanitario_zelmar_alimentos, ImprimeCertificadoSanitarioZelmar)
EXPORTA_C(ex_impressao_guia_transito_zelmar_alimentos, ImprimeGuiaTransitoZelmar)
EXPORTA_C(ex_impressao_certificado_sanitario_nastova, ImprimeCertificadoSanitarioNastova)
EXPORTA_C(ex_impressao_guia_transito_nastova, ImprimeGuiaTransitoNastova)
EXPORTA_C(ex_impressao_certificado_sanitario_pelvora, ImprimeCertificadoSanitarioPelvora)
EXPORTA_C(ex_ImpressaoGuiaTransitoPelvora, ImprimeGuiaTransitoPelvora)
EXPORTA_C(ex_ImpressaoGuiaTransitoBervan, ImprimeGuiaTransitoBervan)
EXPORTA_C(ex_impressao_guia_transito_bervan_gelmora, ImprimeGuiaTransitoBervanGelmora)
EXPORTA_C(ex_impressao_guia_transito_dravane, ImprimeGuiaTransitoDravane)
EXPORTA_C(ex_impressao_certificado_sanitario_fenwara, ImprimeCertificadoSanitarioFenwara)
EXPORTA_C(ex_impressao_guia_transito_fenwara, ImprimeGuiaTransitoFenwara)
EXPORTA_C(ex_impressao_certificado_sanitario_gravona, ImprimeCertificadoSanitarioGravona)
EXPORTA_C(ex_impressao_guia_transito_gravona, ImprimeGuiaTransitoGravona)
