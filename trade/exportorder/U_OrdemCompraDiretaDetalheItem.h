#pragma once
// The record editor of one purchase order item (on the order window's
// Q_ItemCompra): the material, quantity, values, IPI and the item total, and
// for an item of direct application the cost distribution ("Distribuição
// Financeira"), whose rows are edited one at a time in a small editor of
// their own. A direct-application item is left only when its distribution
// adds up to its total; a stock item loses any distribution it had.

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_DetailGridXE.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace ov {

class TF_OrdemCompraDiretaDetalhe;
class TF_OrdemCompraDiretaDetalheItemDistribuicao;

class TF_OrdemCompraDiretaDetalheItem : public fw::TCF_DetailGridXE {
public:
    TF_OrdemCompraDiretaDetalheItem(vcl::Component* owner, TF_OrdemCompraDiretaDetalhe* ordem);
    ~TF_OrdemCompraDiretaDetalheItem() override;

    int tamanhoOriginalTela = 0;
    int tamanhoOriginalGrupoDistribuicao = 0;
    double Valor_Antigo_Distrib = 0;

    vcl::DBRadioGroup* rgAplicacao;
    vcl::DBEdit* edtMaterial;
    vcl::SpeedButton* btnMaterial;
    vcl::DBText* txtMaterial;
    vcl::DBText* txtUnidade;
    vcl::DBEdit* edtQuantidade;
    vcl::DBEdit* edtValorUnitario;
    vcl::DBEdit* edtIPI;
    vcl::DBLookupComboBox* cmbTipo;
    vcl::DBEdit* edtST;
    vcl::DBEdit* edtAcrescimo;
    vcl::DBEdit* edtDesconto;
    vcl::DBText* txtValorTotal;
    vcl::GroupBox* grpDistribuicao;
    vcl::DBGrid* grdDistrib;
    vcl::SpeedButton* btnAdicionaDistrib;
    vcl::SpeedButton* btnAlteraDistrib;
    vcl::SpeedButton* btnExcluiDistrib;
    vcl::Edit* edtTabelaDistribuicao;
    vcl::SpeedButton* btnTabelaDistribuicao;
    vcl::Label* lblTabelaDistribuicao;
    vcl::SpeedButton* btnGerarDistribuicao;
    vcl::DBText* txtDistribuido;
    vcl::DBText* txtADistribuir;

    db::Query Q_Distrib;
    db::DataSource DS_Distrib;
    db::Query Q_TotalDistrib;
    db::DataSource DS_TotalDistrib;

    TF_OrdemCompraDiretaDetalheItemDistribuicao* F_OrdemCompraDiretaDetalheItemDistribuicao = nullptr;

    TF_OrdemCompraDiretaDetalhe* Ordem() const { return ordem_; }
    db::Query& Item() const;

    void ConfiguraDistribuicao();
    void AtualizaTotalDistribuicao();
    bool ValidaDistribuicao();
    void CalculaItem();
    void HabilitaEdicaoItem();

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void FormCloseQuery(vcl::Component* Sender, bool& CanClose);
    void B_NovoClick(vcl::Component* Sender);
    void B_GravaClick(vcl::Component* Sender);
    void btnMaterialClick(vcl::Component* Sender);
    void edtMaterialExit(vcl::Component* Sender);
    void edtMaterialKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void ValorExit(vcl::Component* Sender);   // quantity, unit value, IPI, ST, surcharge, discount, IPI type
    void rgAplicacaoExit(vcl::Component* Sender);
    void btnAdicionaDistribClick(vcl::Component* Sender);
    void btnAlteraDistribClick(vcl::Component* Sender);
    void btnExcluiDistribClick(vcl::Component* Sender);
    void btnTabelaDistribuicaoClick(vcl::Component* Sender);
    void edtTabelaDistribuicaoExit(vcl::Component* Sender);
    void edtTabelaDistribuicaoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void btnGerarDistribuicaoClick(vcl::Component* Sender);
    void Q_DistribAfterOpen(db::DataSet& DataSet);
    void Q_DistribBeforeInsert(db::DataSet& DataSet);
    void Q_DistribAfterInsert(db::DataSet& DataSet);
    void Q_DistribBeforeEdit(db::DataSet& DataSet);
    void Q_DistribBeforePost(db::DataSet& DataSet);
    void Q_TotalDistribAfterOpen(db::DataSet& DataSet);

private:
    void Monta();
    void SalvaItem();
    void LiberaDistribuicao();
    bool aplicacaoDireta() const;

    TF_OrdemCompraDiretaDetalhe* ordem_;
};

// The editor of one distribution row: value, account and cost object.
class TF_OrdemCompraDiretaDetalheItemDistribuicao : public fw::TCF_DetailGridXE {
public:
    // Owned by no one: the item window frees it.
    TF_OrdemCompraDiretaDetalheItemDistribuicao(vcl::Component* owner, TF_OrdemCompraDiretaDetalheItem* item);

    int plano_contas_unificado = 0;
    int Empresa = 0;

    vcl::DBEdit* dbValor;
    vcl::GroupBox* grpDestino;
    vcl::Label* lblEmpenho;
    vcl::DBEdit* dbEmpenho;
    vcl::SpeedButton* b_Empenho;
    vcl::DBText* txtEmpenho;
    vcl::DBEdit* dbObjCusto;
    vcl::SpeedButton* b_ObjCusto;
    vcl::DBText* txtObjCusto;
    vcl::DBText* txtDistribuido;
    vcl::DBText* txtADistribuir;

    void verifica_conta_contabil(double codigo_empenho);

    void FormShow(vcl::Component* Sender);
    void B_NovoClick(vcl::Component* Sender);
    void dbEmpenhoExit(vcl::Component* Sender);
    void b_EmpenhoClick(vcl::Component* Sender);
    void dbObjCustoExit(vcl::Component* Sender);
    void b_ObjCustoClick(vcl::Component* Sender);
    void CodigoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);

private:
    db::Query& Linha() const;
    TF_OrdemCompraDiretaDetalheItem* item_;
};

}  // namespace ov
