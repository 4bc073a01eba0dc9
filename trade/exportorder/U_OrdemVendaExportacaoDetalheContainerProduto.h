#pragma once
// "Item do Container": one product line of a container (company, product,
// quantity, prices, freight, transfer discount, the customer's description)
// and from there its shipping criteria. It edits the current row of the
// container window's lines, which creates it and opens it for a new line, a
// change or a deletion.

#include "framework/C_DetailGrid5.h"
#include "trade/exportorder/regras/Containers.h"
#include "vcl/Builder.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"

namespace ov {

class TF_OrdemVendaExportacaoDetalhe;
class TF_OrdemVendaExportacaoDetalheContainer;

class TF_OrdemVendaExportacaoDetalheContainerProduto : public fw::TF_DetailGrid5 {
public:
    TF_OrdemVendaExportacaoDetalheContainerProduto(vcl::Component* owner, TF_OrdemVendaExportacaoDetalheContainer* container);

    double Parametro_KNRA = 0;

    vcl::DBEdit* edtEmpresa;
    vcl::SpeedButton* b_empresa;
    vcl::DBEdit* edtRazaoSocial;
    vcl::Label* lblSequencia;
    vcl::DBEdit* edtSequencia;
    vcl::DBEdit* edtProduto;
    vcl::SpeedButton* b_produto;
    vcl::DBEdit* edtDescricaoProduto;
    vcl::DBEdit* edtTipoUnidade;
    vcl::DBEdit* edtQuantidade;
    vcl::DBEdit* edtValor;
    vcl::SpeedButton* b_valor_unit;
    vcl::Panel* pnlFob;
    vcl::DBEdit* edtValorFob;
    vcl::SpeedButton* b_valor_unit_fob;
    vcl::DBEdit* edtFrete;
    vcl::DBEdit* edtDesconto;
    vcl::DBEdit* edtDescricaoCliente;
    vcl::DBRadioGroup* rgLocalExpedicao;
    vcl::GroupBox* gbEstufado;
    vcl::DBEdit* edtQuantidadeExpedido;
    vcl::DBEdit* edtPesoExpedido;
    vcl::DBEdit* edtValorTotal;
    vcl::DBEdit* edtValorTotalTransferencia;
    vcl::Panel* pnlTotaisFob;
    vcl::DBEdit* edtValorTotalFob;
    vcl::DBEdit* edtValorTotalFobTransferencia;
    vcl::DBEdit* edtCriterios;
    vcl::SpeedButton* B_Criterios;

    void FormShow(vcl::Component* Sender);
    void edtEmpresaExit(vcl::Component* Sender);
    void edtProdutoExit(vcl::Component* Sender);
    void edtTotaisExit(vcl::Component* Sender);
    void b_empresaClick(vcl::Component* Sender);
    void b_produtoClick(vcl::Component* Sender);
    void b_valor_unitClick(vcl::Component* Sender);
    void b_valor_unit_fobClick(vcl::Component* Sender);
    void B_CriteriosClick(vcl::Component* Sender);
    void habilitaCampos();
    // Whether an item of the order idOV, of the product codProduto, holds `valor`
    // in the column `campo` ("valor_unitario" or "valor_unitario_fob"; any other is refused).
    bool verificaValorCampoOVItem(const QString& codProduto, const QString& campo, const rtl::Variant& valor, double idOV);

private:
    db::Query& linha() const;
    void adverte(const QString& texto);
    void pesquisaPreco(const char* coluna, const QString& campo);
    TF_OrdemVendaExportacaoDetalheContainer* container_;
    TF_OrdemVendaExportacaoDetalhe* detalhe_;
};

}  // namespace ov
