#include "framework/U_RelatorioImpressora.h"

#include "rtl/Exception.h"

namespace fw {

namespace {

class SemImpressora : public ImpressoraRelatorios {
public:
    void Imprime(const RelatorioDireto& relatorio) override
    {
        throw rtl::Exception(
            QStringLiteral("Impressão de relatórios indisponível nesta instalação: \"%1\" não foi impresso.")
                .arg(relatorio.titulo));
    }
};

std::shared_ptr<ImpressoraRelatorios> g_impressora;

}  // namespace

ImpressoraRelatorios& ImpressoraRelatoriosAtual()
{
    if (!g_impressora) g_impressora = std::make_shared<SemImpressora>();
    return *g_impressora;
}

void DefineImpressoraRelatorios(std::shared_ptr<ImpressoraRelatorios> impressora)
{
    g_impressora = std::move(impressora);
}

}  // namespace fw
