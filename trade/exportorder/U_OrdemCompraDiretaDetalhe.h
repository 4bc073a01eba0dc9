#pragma once
// The record editor of one direct purchase order, on the list window's
// MainTable and the second connection: header lookups, the items (through
// the item editor), discounts and totals, payment condition and instalments,
// delivery, justification, and closing (approval or hand-over to the
// workflow) and reopening. The approval and the order's save are one
// transaction: a refused save leaves the order unapproved.

#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "db/Query.h"
#include "framework/C_DetailGridXE.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/LevelGrid.h"
#include "vcl/StdCtrls.h"

namespace ov {

class TF_OrdemCompraDireta;
class TF_OrdemCompraDiretaDetalheItem;

class TF_OrdemCompraDiretaDetalhe : public fw::TCF_DetailGridXE {
public:
    TF_OrdemCompraDiretaDetalhe(vcl::Component* owner, TF_OrdemCompraDireta* lista);

    int FItensRastreados = -1;
    double condicaoPagamentoCompraOld = 0;
    bool permiteAlteracao = true;

    // ---- header
    vcl::Panel* pnlCabecalho;
    vcl::DBText* txtEmpresa;
    vcl::DBEdit* edtFornecedor;
    vcl::SpeedButton* btnFornecedor;
    vcl::DBText* txtFornecedor;
    vcl::DBEdit* edtCategoria;
    vcl::SpeedButton* btnCategoria;
    vcl::DBText* txtCategoria;
    vcl::DBDateEdit* edtEmissao;
    vcl::DBDateEdit* edtFaturamento;
    vcl::DBEdit* edtMoeda;
    vcl::SpeedButton* btnMoeda;
    vcl::DBText* txtMoeda;
    vcl::DBText* txtValorTotal;
    vcl::DBCheckBox* DBCkB_Redespacho;
    vcl::Label* lblDestino;
    vcl::Label* lblEmpresaDestino;
    vcl::DBText* txtNumeroOrdem;
    vcl::DBText* txtSituacao;
    vcl::DBText* txtOrigem;
    vcl::Label* lblOrdemVenda;
    vcl::DBText* txtOrdemVenda;
    vcl::Label* imgBRCFOOD;
    vcl::SpeedButton* B_FecharReabrir;
    vcl::PageControl* PageControl1;
    vcl::TabSheet* tabItens;
    vcl::TabSheet* tabCondicoes;
    vcl::TabSheet* tabEntrega;
    vcl::TabSheet* tabObservacao;
    vcl::TabSheet* tabDivergencias;

    // ---- "Itens Comprados"
    vcl::DBGrid* grdItens;
    vcl::SpeedButton* B_Adiciona;
    vcl::SpeedButton* B_Altera;
    vcl::SpeedButton* B_Exclui;
    vcl::DBText* txtSubTotal;
    vcl::DBText* txtTotalFrete;
    vcl::DBText* txtTotalDesconto;
    vcl::DBText* txtTotalAcrescimo;
    vcl::DBText* txtTotalIpi;
    vcl::DBText* txtTotalSt;
    vcl::DBText* txtTotalGeral;

    // ---- "Condições Comerciais"
    vcl::DBLookupComboBox* cmbPrazoPagamento;
    vcl::DBEdit* edtDesconto;
    vcl::DBLookupComboBox* cmbTipoDesconto;
    vcl::DBEdit* edtAcrescimo;
    vcl::DBLookupComboBox* cmbTipoAcrescimo;
    vcl::DBEdit* edtDesconto2;
    vcl::DBDateEdit* edtPrevisaoEntrega;
    vcl::GroupBox* grpParcelas;
    vcl::DBGrid* grdParcelas;
    // The instalment grid's own menu: regenerate and alter, never the items.
    vcl::PopupMenu* PopupMenuParcelas;
    vcl::MenuItem* AdicionaParcela1;
    vcl::MenuItem* ModificaParcela1;
    vcl::SpeedButton* btnAlteraParcela;
    vcl::SpeedButton* btnGeraParcelas;

    // ---- "Entrega"
    vcl::DBEdit* edtLocalEntrega;
    vcl::SpeedButton* btnLocalEntrega;
    vcl::DBText* txtLocalEntrega;
    vcl::DBEdit* edtTransportadora;
    vcl::SpeedButton* btnTransportadora;
    vcl::DBText* txtTransportadora;
    vcl::DBRadioGroup* rgFretePorConta;
    vcl::DBEdit* edtValorFrete;

    // ---- "Observação"
    vcl::DBMemo* mmoJustificativa;

    // ---- "Ocorrências de Divergências" (shown when the company uses the divergence console)
    vcl::LevelGrid* grdItensOcorrencias;   // grouped by case (and its situation)
    vcl::LevelGrid* grdHistorico;

    db::Query Q_ItemCompra;
    db::DataSource DS_ItemCompra;
    db::Query Q_ListaCondicaoPagamento;
    db::DataSource DS_ListaCondicaoPagamento;
    db::MemDataSet Q_TipoAcrescimoDesconto;
    db::DataSource DS_TipoAcrescimoDesconto;
    db::Query Q_CondicaoPagamento;
    db::DataSource DS_CondicaoPagamento;
    db::Query Q_ItensOcorencias;
    db::DataSource DS_ItensOcorencias;
    db::Query Q_Historico;
    db::DataSource DS_Historico;

    TF_OrdemCompraDiretaDetalheItem* F_OrdemCompraDiretaDetalheItem = nullptr;

    TF_OrdemCompraDireta* Lista() const { return lista_; }
    db::Query& Ordem() const;
    db::Database& Base() const;

    void FormCreate(vcl::Component* Sender);
    void FormDestroy(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void edtFornecedorExit(vcl::Component* Sender);
    void edtCategoriaExit(vcl::Component* Sender);
    void edtMoedaExit(vcl::Component* Sender);
    void edtLocalEntregaExit(vcl::Component* Sender);
    void edtTransportadoraExit(vcl::Component* Sender);
    void btnFornecedorClick(vcl::Component* Sender);
    void btnCategoriaClick(vcl::Component* Sender);
    void btnMoedaClick(vcl::Component* Sender);
    void btnLocalEntregaClick(vcl::Component* Sender);
    void btnTransportadoraClick(vcl::Component* Sender);
    void CodigoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void B_AdicionaClick(vcl::Component* Sender);
    void B_AlteraClick(vcl::Component* Sender);
    void B_ExcluiClick(vcl::Component* Sender);
    void Q_ItemCompraAfterOpen(db::DataSet& DataSet);
    void Q_ItemCompraAfterInsert(db::DataSet& DataSet);
    void Q_ItemCompraBeforePost(db::DataSet& DataSet);
    void edtDescontoExit(vcl::Component* Sender);
    void edtAcrescimoExit(vcl::Component* Sender);
    void cmbTipoDescontoExit(vcl::Component* Sender);
    void cmbTipoAcrescimoExit(vcl::Component* Sender);
    void PageControl1Change(vcl::Component* Sender);
    void DBCkB_RedespachoClick(vcl::Component* Sender);
    void cmbPrazoPagamentoEnter(vcl::Component* Sender);
    void cmbPrazoPagamentoCloseUp(vcl::Component* Sender);
    void btnGeraParcelasClick(vcl::Component* Sender);
    void btnAlteraParcelaClick(vcl::Component* Sender);
    void Q_CondicaoPagamentoAfterOpen(db::DataSet& DataSet);
    void Q_CondicaoPagamentoAfterPost(db::DataSet& DataSet);
    // Closing with changes asks, and saves only when the closing checks pass.
    void FormCloseOrdem(vcl::Component* Sender, vcl::TCloseAction& Action);
    void B_GravaClick(vcl::Component* Sender);
    void B_NovoClick(vcl::Component* Sender);
    void B_FecharReabrirClick(vcl::Component* Sender);

    void CalculaTotaisCompra();
    void AbreCondicoesPagamento();
    void HabilitaEdicao();
    void CorSituacao();
    void GeraParcelas();
    bool ValidaFechamento();
    bool PermiteAprovar();

private:
    void Monta();
    void CasoGroupText(vcl::GridLevel* Sender, const rtl::Variant& GroupValue, QString& Text);
    void Salva();   // save the order and put it back in edit
    void AbreItens(double desconto, double acrescimo);
    void Pesquisa(const QString& sql, int defaultField, const QString& campo, void (TF_OrdemCompraDiretaDetalhe::*saida)(vcl::Component*),
                  vcl::DBEdit* edit);
    bool editavel(vcl::Control* c) const;
    // Shows a lookup exit's refusal and cancels, or writes its values.
    void AplicaSaida(const Saida& s, vcl::DBEdit* edit);

    TF_OrdemCompraDireta* lista_;
    std::vector<std::pair<vcl::DBEdit*, vcl::SpeedButton*>> botaoDe_;
};


}  // namespace ov
