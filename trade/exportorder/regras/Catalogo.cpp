/*
 * Joins the areas' statement lists into one and finds a statement in it by name. The first Sql()
 * call builds the whole chain: indice() walks Catalogo(), which takes its list from junta() and
 * refuses repeated names. List and index are function-local statics, built once and then only
 * read. The index keeps pointers into the list, so the list must not change after it is built.
 */
#include "trade/exportorder/regras/Catalogo.h"

#include "trade/exportorder/regras/CambioPagamentoRegras.h"
#include "trade/exportorder/regras/ContainerJanela.h"
#include "trade/exportorder/regras/Containers.h"
#include "trade/exportorder/regras/DocumentosExportacao.h"
#include "trade/exportorder/regras/Etiquetas.h"
#include "trade/exportorder/regras/Impressao.h"
#include "trade/exportorder/regras/InvoiceRegras.h"
#include "trade/exportorder/regras/OrdemCompraRegras.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"
#include "trade/exportorder/regras/ProdutosRegras.h"
#include "trade/exportorder/regras/VinculosOrdem.h"

#include "rtl/Exception.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace ov {

// Lines are read as UTF-8 because statements carry accented text such as 'Não'; names are taken as
// Latin-1, so keep them plain ASCII.
Instrucao DeclaraInstrucao(const char* nome, std::initializer_list<const char*> linhas)
{
    Instrucao i;
    i.nome = QString::fromLatin1(nome);
    for (const char* l : linhas) i.linhas << QString::fromUtf8(l);
    return i;
}

namespace {

std::vector<Instrucao> junta()
{
    std::vector<Instrucao> todas;
    for (const auto* parte : {&CatalogoLista(), &CatalogoDetalhe(), &CatalogoLocaliza(), &CatalogoGravacao(),
                              &CatalogoVinculos(), &CatalogoDocumentos(), &CatalogoContainers(), &CatalogoProdutos(),
                              &CatalogoContainerJanela(), &CatalogoCambioPagamento(), &CatalogoEtiquetas(),
                              &CatalogoImpressao(), &CatalogoInvoice(), &oc::CatalogoOrdemCompra()})
        todas.insert(todas.end(), parte->begin(), parte->end());
    return todas;
}

const QHash<QString, const Instrucao*>& indice()
{
    static const QHash<QString, const Instrucao*> porNome = [] {
        QHash<QString, const Instrucao*> h;
        for (const Instrucao& i : Catalogo()) h.insert(i.nome, &i);
        return h;
    }();
    return porNome;
}

}  // namespace

const std::vector<Instrucao>& Catalogo()
{
    static const std::vector<Instrucao> todas = [] {
        std::vector<Instrucao> t = junta();
        QHash<QString, int> vistos;
        // The counter is 0 at a name's first sight and 1 at its second, which raises; the list
        // then stays unbuilt and the next call tries again.
        for (const Instrucao& i : t)
            if (vistos[i.nome]++)
                throw rtl::Exception(u"Instrução %1 repetida no catálogo."_s.arg(i.nome));
        return t;
    }();
    return todas;
}

const Instrucao& Sql(const QString& nome)
{
    const auto it = indice().constFind(nome);
    if (it == indice().constEnd()) throw rtl::Exception(u"Instrução %1 não existe."_s.arg(nome));
    return **it;
}

}  // namespace ov
