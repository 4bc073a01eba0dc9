// The order's print: the tool bar's "Imprimir" saves a pending change of the
// order and opens the print dialog over the window's confirmation report.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "framework/C_Global_Form5.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaImpressao.h"
#include "vcl/Application.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace ov {

void TF_OrdemVendaExportacaoDetalhe::MontaImpressao(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    b.add(VCL_M(B_Imprimir), ToolBar1).caption(u"&Imprimir"_s).hint(u"Imprimir a confirmação da ordem"_s)
        .with(fw::EstiloBotao5)
        .onClick(&T::B_ImprimirClick);
    Confirmacao = new RelatorioConfirmacao(this);
}

void TF_OrdemVendaExportacaoDetalhe::B_ImprimirClick(vcl::Component*)
{
    db::DataSet& o = Ordem();
    if (o.State() == db::DataSetState::Edit || o.State() == db::DataSetState::Insert) {
        Grava();
        Altera();
    }
    QPointer<TF_OrdemVendaImpressao> dialogo =
        vcl::createForm<TF_OrdemVendaImpressao>(application(), Confirmacao, &Ordem());
    struct Libera {
        QPointer<TF_OrdemVendaImpressao>& f;
        ~Libera()
        {
            if (f) f->Free();
        }
    } libera{dialogo};
    dialogo->ShowModal();
}

}  // namespace ov
