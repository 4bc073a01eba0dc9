// The "Pedidos Gerados" tab: the sales orders the invoice's containers gave.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoice.h"



#include <QBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

// Builds a grid for consultation only. The query gets its text here but no parameter.
// PageControl1Change opens it on the first visit to the tab and FormClose closes it, so the orders
// are read once for each showing of the window, and not at all if the tab is never visited.
void TF_OrdemVendaExportacaoDetalheInvoice::MontaPedidos(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b)
{
    b.query(VCL_M(Q_PedidosGerados)).sql(SqlInvoice(u"Q_PedidosGerados"_s).linhas);
    b.source(VCL_M(DS_PedidosGerados), Q_PedidosGerados);
    auto* v = new QVBoxLayout(tbPedidosGerados);
    b.add(VCL_M(grdPedidosGerados), tbPedidosGerados).in(v, 1);
    vcl::GridLevel* p = grdPedidosGerados->Level();
    p->SetDataSource(&DS_PedidosGerados);
    p->SetReadOnly(true);
    // The order of the pairs is the order of the columns. Each column is named after its field, so
    // NUMERO_CONTAINER becomes colNUMERO_CONTAINER. Titles are read as UTF-8 because of their
    // accents, while the field names are plain ASCII.
    for (auto [campo, titulo] : {std::pair{"NUMERO_CONTAINER", "N° Container"}, std::pair{"NOTA_SAIDA", "NF"},
                                 std::pair{"DATA_EMISSAO", "Data Emissão Ped"}, std::pair{"SEQUENCIAL_ROMANEIO", "Romaneio"},
                                 std::pair{"CODIGO_EMPRESA", "Empresa"}, std::pair{"SEQUENCIAL_PEDIDO", "N° Pedido"},
                                 std::pair{"CODIGO_PRODUTO", "Produto"}, std::pair{"DESCRICAO_PRODUTO", "Descrição Produto"},
                                 std::pair{"TIPO_UNIDADE_MEDIDA", "Und"}, std::pair{"QUANTIDADE", "Qtd"},
                                 std::pair{"QUANTIDADE_EXPEDIDO", "Qtd"}, std::pair{"QUANTIDADE_PESO", "Peso"},
                                 std::pair{"CODIGO_CLIENTE", "Cliente"}, std::pair{"RAZAO_SOCIAL_CLIENTE", "Razão Social Cliente"},
                                 std::pair{"CODIGO_REPRESENTANTE", "Agente"},
                                 std::pair{"RAZAO_SOCIAL_REPRESENTANTE", "Razão Social Agente"}})
        b.column(p, u"col"_s + QString::fromLatin1(campo), QString::fromLatin1(campo), QString::fromUtf8(titulo));
}

}  // namespace ov
