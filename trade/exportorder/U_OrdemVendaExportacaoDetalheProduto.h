/*
 * Declares the window as a thin layer over the order window: the item's data stays in that
 * window's query, and this class adds a few flags and the pairs of edits and buttons. The
 * constructor creates the controls and connects the handlers, FormShow then has to run before the
 * flags and the visible groups fit the current item, and the exit handlers keep descriptions and
 * totals in step with what is typed.
 */
#pragma once
// One product of an export order: the product with its unit kind, quantity
// and prices, and the product particulars production and label printing use. Every
// control is bound to the order window's DS_Produto, so it edits the current
// item row and saves through that dataset's checks.

#include "db/Query.h"
#include "framework/C_DetailGrid5.h"
#include "vcl/Builder.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace ov {

class TF_OrdemVendaExportacaoDetalhe;

class TF_OrdemVendaExportacaoDetalheProduto : public fw::TF_DetailGrid5 {
public:
    TF_OrdemVendaExportacaoDetalheProduto(vcl::Component* owner, TF_OrdemVendaExportacaoDetalhe* detalhe);

    // Last numeric product code whose template was applied, or 0 for none; FormShow resets it.
    double codigoProdutoAntes = 0;
    // Result of the last template fill. Cleared when the window is shown and before the save that
    // precedes loading a file by hand.
    bool gravaArquivoEtiqueta = false;
    // Read from the configuration at each showing; when set, the short panel takes the place of
    // the full specification group.
    bool vAtivaCadProdutoSuprimento = false;

    vcl::Panel* Panel1;
    vcl::DBEdit* edtCodigoProduto;
    vcl::SpeedButton* SpeedButton1;
    vcl::DBText* txtDescProduto;
    vcl::DBRadioGroup* rgTipoUnidade;
    vcl::DBEdit* edtQuantidade;
    vcl::DBCheckBox* ckbResumido;
    vcl::DBComboBox* cmbNome;
    vcl::Panel* PanelUnitFOB;
    vcl::DBEdit* edtUnitarioFob;
    vcl::DBEdit* edtFrete;
    vcl::Panel* Panel2;
    vcl::DBEdit* edtUnitarioVenda;
    vcl::DBText* txtValorTotal;
    vcl::GroupBox* grbDadosProdutos;
    vcl::DBEdit* edtEmbalagemPrimaria;
    vcl::DBEdit* edtEmbalagemSecundaria;
    vcl::DBEdit* edtEtiquetaInterna;
    vcl::DBEdit* edtEtiquetaExterna;
    vcl::DBEdit* edtTesteira;
    vcl::DBEdit* edtQuantidadePecas;
    vcl::DBEdit* edtTara;
    vcl::DBEdit* edtValidade;
    vcl::DBEdit* edtPadraoLimpeza;
    vcl::DBEdit* edtPrevisaoInicioProducao;
    // Shows ARQUIVO, the file name; the content itself is not bound to any control here.
    vcl::DBText* txtArquivoEtiqueta;
    vcl::SpeedButton* btnCarregarArquivo;
    vcl::SpeedButton* btnVisualizarArquivo;
    vcl::SpeedButton* btnExcluirArquivo;
    vcl::DBEdit* edtPesoPadrao;
    vcl::DBEdit* edtLayoutInterna;
    vcl::SpeedButton* btnLayoutInterna;
    vcl::DBText* txtLayoutInterna;
    vcl::DBEdit* edtLayoutTesteira;
    vcl::SpeedButton* btnLayoutTesteira;
    vcl::DBText* txtLayoutTesteira;
    vcl::DBEdit* edtDescricaoProduto;
    vcl::DBEdit* edtPrevisaoEmbarque;
    vcl::DBEdit* edtImagemEtiqueta;
    vcl::SpeedButton* btnImagemEtiqueta;
    vcl::DBText* txtImagemEtiqueta;
    vcl::SpeedButton* btnVisualizarImagem;
    vcl::DBEdit* edtFichaTecnica;
    vcl::SpeedButton* btnFichaTecnica;
    vcl::DBText* txtFichaTecnica;
    vcl::DBEdit* edtSifDipoa;
    vcl::Panel* pnlDadosAddProduto;
    // A second edit on PREVISAO_INICIO_PRODUCAO, for the short panel. Both edits write the same
    // field.
    vcl::DBEdit* edtPrevisaoInicioProducao2;
    vcl::DBEdit* edtPrevisaoEmbarque2;
    vcl::SpeedButton* lblVisualizarFichaTecnica;   // a link: underlined, hand cursor

    void FormShow(vcl::Component* Sender);
    void edtCodigoProdutoExit(vcl::Component* Sender);
    void SpeedButton1Click(vcl::Component* Sender);
    void RecalculaExit(vcl::Component* Sender);
    void ckbResumidoClick(vcl::Component* Sender);
    void edtLayoutInternaExit(vcl::Component* Sender);
    void edtLayoutTesteiraExit(vcl::Component* Sender);
    void edtImagemEtiquetaExit(vcl::Component* Sender);
    void edtFichaTecnicaExit(vcl::Component* Sender);
    void btnLayoutInternaClick(vcl::Component* Sender);
    void btnLayoutTesteiraClick(vcl::Component* Sender);
    void btnImagemEtiquetaClick(vcl::Component* Sender);
    void btnFichaTecnicaClick(vcl::Component* Sender);
    void btnCarregarArquivoClick(vcl::Component* Sender);
    void btnVisualizarArquivoClick(vcl::Component* Sender);
    void btnExcluirArquivoClick(vcl::Component* Sender);
    void btnVisualizarImagemClick(vcl::Component* Sender);
    void lblVisualizarFichaTecnicaClick(vcl::Component* Sender);
    // One key handler for all code edits; F3 stands in for the button.
    void CodigoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    // Fills the item from the product's export template (a new item, once per code).
    void PreencheTemplate(const QString& codigo);

private:
    // The order window's product query, positioned on the item being edited.
    db::Query& Item() const;
    void HabilitaArquivo();
    void HabilitaNome();
    // saida must be the exit handler that belongs to edit, because it fills in the description for
    // the value just stored in campo.
    void Pesquisa(const QString& sql, int retorno, const QString& campo, vcl::DBEdit* edit,
                  void (TF_OrdemVendaExportacaoDetalheProduto::*saida)(vcl::Component*));
    // Not owned and not deleted here; it has to live longer than this window.
    TF_OrdemVendaExportacaoDetalhe* detalhe_;
    // Each code edit with its search button, filled in the constructor and read by CodigoKeyDown.
    std::vector<std::pair<vcl::Control*, vcl::SpeedButton*>> botaoDe_;
};

}  // namespace ov
