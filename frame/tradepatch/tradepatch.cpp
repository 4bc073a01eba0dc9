// tradepatch: the load of the library (unit initializations and main block),
// its unload, and its export table.

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobalXE.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Erro.h"
#include "trade/wscontracts/LibraryRegistries.h"

#include <QString>
#include <stdexcept>

using namespace Qt::StringLiterals;

#define TRADEPATCH_EXPORT extern "C" __attribute__((visibility("default")))

namespace db {
class Connection;
}

namespace {

// The library's main block.
void InicializaBiblioteca()
{
    fw::dxInicializaCarregador();
    fw::CriaSingleton(fw::F_PesquisaGlobal);
    fw::CriaSingleton(fw::F_PesquisaGlobal2);
    fw::CriaSingleton(fw::F_PesquisaGlobal5);
    fw::CriaSingleton(fw::F_PesquisaGlobalXE);
    fw::CriaSingleton(fw::F_Erro);
    fw::CriaSingleton(fw::DataModule_Library);
    fw::Formato().shortDateFormat = u"dd/mm/yyyy"_s;
}

__attribute__((constructor)) void carrega()
{
    // Nothing may escape a load: a failure is kept and told by every export.
    try {
        fw::CarregaBiblioteca(QString::fromLatin1("tradepatch"));
        wscontracts::registerLibraryContracts();
        fw::ExecutaBlocoPrincipal(InicializaBiblioteca);
    } catch (...) {
        fw::ExecutaBlocoPrincipal([] { throw std::runtime_error("falha na inicialização das units"); });
    }
}

__attribute__((destructor)) void descarrega()
{
    fw::DescarregaBiblioteca();
}

}  // namespace

// Of the three arguments only the second, the host's open session, is used.
TRADEPATCH_EXPORT void DBSync(void* /*naoUsado1*/, db::Connection* sessaoHost, void* /*naoUsado3*/)
{
    fw::DBSync(sessaoHost);
}

TRADEPATCH_EXPORT void LibExit()
{
    fw::LibExit();
}
