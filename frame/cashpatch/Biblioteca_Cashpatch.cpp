#include "frame/cashpatch/Biblioteca_Cashpatch.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Erro.h"
#include "framework/legacy/C_PesquisaGlobal5Report.h"
#include "vcl/Form.h"

using namespace Qt::StringLiterals;

namespace cashpatch {

void InicializaBiblioteca()
{
    fw::dxInicializaCarregador();
    fw::CriaSingleton(fw::F_PesquisaGlobal);
    fw::CriaSingleton(fw::F_PesquisaGlobal2);
    fw::CriaSingleton(fw::F_PesquisaGlobal5);
    // Not enrolled for LibExit: it goes with the application object at unload.
    fw::F_PesquisaGlobal5Report = vcl::createForm<fw::TF_PesquisaGlobal5Report>(fw::Aplicacao());
    fw::CriaSingleton(fw::F_Erro);
    fw::CriaSingleton(fw::DataModule_Library);
    // Only the format; the date separator stays as the settings have it.
    fw::Formato().shortDateFormat = u"dd/mm/yyyy"_s;
}

}  // namespace cashpatch
