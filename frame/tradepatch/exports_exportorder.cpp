// The export order and payment order window openers: each list window is owned
// by the library's application object and shown by the launcher (modal or not).

#include "framework/U_Biblioteca.h"
#include "trade/exportorder/U_OrdemPagamento.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "vcl/Application.h"

#define TRADEPATCH_EXPORT extern "C" __attribute__((visibility("default")))

// The first argument is not used; the second says whether the window is modal.
TRADEPATCH_EXPORT void Ex_F_OrdemVendaExportacao(void* /*naoUsado*/, bool Modal)
{
    fw::ExigeSincronizacao();
    ov::F_OrdemVendaExportacao = vcl::createForm<ov::TF_OrdemVendaExportacao>(fw::Aplicacao());
    fw::ExibeForm(ov::F_OrdemVendaExportacao, Modal);
}

// The payment order list, created like the export order list.
TRADEPATCH_EXPORT void Ex_F_OrdemPagamento(void* /*naoUsado*/, bool Modal)
{
    fw::ExigeSincronizacao();
    ov::F_OrdemPagamento = vcl::createForm<ov::TF_OrdemPagamento>(fw::Aplicacao());
    fw::ExibeForm(ov::F_OrdemPagamento, Modal);
}
