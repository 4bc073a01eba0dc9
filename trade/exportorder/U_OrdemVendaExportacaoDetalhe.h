#pragma once
// The record editor of one export order. Its header controls are bound to
// the list window's DS_MainTable; ten tabs hold the order's own fields and
// its child data, each tab loading its data on its first visit per order.
//
// Files by area: this header; U_OrdemVendaExportacaoDetalhe.cpp (tool bar,
// header panel, page control, life of the window); .Venda.cpp (the "Venda"
// tab's header fields, their lookups and exit checks); .Invoices.cpp (the
// invoices / containers / product lines grid and the shipping closure);
// .Proforma.cpp (the proforma link of the "Venda" tab); .Knra.cpp (the
// integration queue of the outside export-management system);
// .LinhaProducao.cpp (the "Produção" tab's producing companies);
// .Containers.cpp (the invoices grid's container and product-line levels:
// their datasets, checks, locks and lookups, the remittance fill, and the
// containers' release, move and copy buttons).
// The other tabs are filled by their own areas as they are built.

#include "db/MemDataSet.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/C_DetailGrid5.h"
#include "framework/U_Biblioteca.h"
#include "trade/exportorder/regras/Containers.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"
#include "trade/exportorder/regras/VinculosOrdem.h"
#include "vcl/Builder.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/LevelGrid.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

#include <array>
#include <map>

class QGridLayout;

#include <functional>

namespace ov {

class TF_OrdemVendaExportacao;
class TF_OrdemVendaExportacaoComplemento;
class RelatorioConfirmacao;
class TF_OrdemVendaExportacaoDetalheMoverContainer;
class TF_OrdemVendaExportacaoDetalheCopiarContainer;
class TF_OrdemVendaExportacaoDetalheContainer;
class TF_OrdemVendaExportacaoDetalheInvoice;
class TF_OrdemVendaExportacaoDetalheDesconto;
class TF_OrdemVendaExportacaoDetalheProduto;
class TF_OrdemVendaExportacaoCopia;
class TF_OrdemVendaExportacaoDetalheContraMarca;
class TF_OrdemVendaExportacaoDetalheDocsAnexos;

class TF_OrdemVendaExportacaoDetalhe : public fw::TF_DetailGrid5 {
public:
    TF_OrdemVendaExportacaoDetalhe(vcl::Component* owner, TF_OrdemVendaExportacao* lista);
    TF_OrdemVendaExportacao* Lista() const { return lista_; }
    db::DataSet& Ordem() const;
    db::Database& Base() const;

    // ---- header panel (U_OrdemVendaExportacaoDetalhe.cpp)
    vcl::Panel* pnlCabecalho;
    vcl::Label* lblEmpresa;
    vcl::DBText* txtEmpresa;
    vcl::Label* lblOrdemVenda;
    vcl::DBText* txtOrdemVenda;
    vcl::Label* lblDescricao;
    vcl::DBEdit* DBEdit1;
    vcl::Label* lblUsuario;
    vcl::DBText* txtUsuario;
    vcl::DBRadioGroup* rgCategoria;
    vcl::Panel* pnlTipo;
    vcl::DBRadioGroup* rdgTipo;
    vcl::PageControl* PageControl1;
    vcl::TabSheet* TabDados;
    vcl::TabSheet* TabProdutos;
    vcl::TabSheet* tbContraMarca;
    vcl::TabSheet* TabLinhaProducao;
    vcl::TabSheet* tabOrdemCompra;
    vcl::TabSheet* TabInvoices;
    vcl::TabSheet* TabFinanceiro;
    vcl::TabSheet* TabDocumento;
    vcl::TabSheet* TabDocsAnexos;
    vcl::TabSheet* tabOrdensPagamento;

    db::Query Q_ParametroExportacao;
    db::DataSource DS_ParametroExportacao;

    // ---- "Venda" tab (U_OrdemVendaExportacaoDetalhe.Venda.cpp)
    vcl::DBEdit* DBEdit2;
    vcl::DBEdit* DBEdit3;
    vcl::DBEdit* DBEdit6;
    vcl::SpeedButton* b_pais;
    vcl::DBText* txtPais;
    vcl::DBEdit* DBEdit11;
    vcl::SpeedButton* b_moeda;
    vcl::DBText* txtMoeda;
    vcl::DBEdit* dbedtDestinoAbate;
    vcl::SpeedButton* btnDestinoAbate;
    vcl::DBText* txtDestinoAbate;
    vcl::DBEdit* edtIdioma;
    vcl::SpeedButton* btnIdioma;
    vcl::DBText* txtIdioma;
    vcl::DBLookupComboBox* dbTipoExportacao;
    vcl::PageControl* PageControl2;
    vcl::TabSheet* tabNegociacao;
    vcl::TabSheet* tabCondicao;
    vcl::TabSheet* tabDadosBancarios;
    vcl::TabSheet* tabExigencias;
    vcl::SpeedButton* b_cliente;
    vcl::SpeedButton* b_consignatario;
    vcl::SpeedButton* b_notificado;
    vcl::SpeedButton* b_despachante;
    vcl::SpeedButton* b_Comprador;
    vcl::SpeedButton* b_agente;
    vcl::SpeedButton* b_FormaPagamento;
    vcl::SpeedButton* b_incoterms;
    vcl::SpeedButton* b_banco;
    vcl::DBEdit* DBEdit4;
    vcl::DBText* txtImportador;
    vcl::DBEdit* DBEdit5;
    vcl::DBText* txtConsignatario;
    vcl::DBEdit* DBEdit15;
    vcl::DBText* txtNotificado;
    vcl::DBEdit* DBEdit14;
    vcl::DBText* txtDespachante;
    vcl::DBEdit* dbeComprador;
    vcl::DBText* txtComprador;
    vcl::DBEdit* dbeMarca;
    vcl::DBMemo* DBMemo7;                       // "Shipper"
    vcl::DBRadioGroup* DevudeDBRadioGroup1;     // consignee type
    vcl::SpeedButton* SpeedButton9;    // "Endereço Importador"
    vcl::SpeedButton* SpeedButton10;   // "Endereço Notificado"
    vcl::SpeedButton* SpeedButton11;   // "Endereço Consignatário"
    TF_OrdemVendaExportacaoComplemento* F_OrdemVendaExportacaoComplemento = nullptr;
    vcl::GroupBox* GroupBoxComissao;
    vcl::DBEdit* DBEdit12;
    vcl::DBText* txtAgente;
    vcl::DBEdit* DBEdit13;
    vcl::DBRadioGroup* DevudeDBRadioGroup2;
    vcl::DBMemo* DBMemo1;
    vcl::DBEdit* DBEdit10;
    vcl::DBText* txtFormaPagamento;
    vcl::DBEdit* edtPortoDestino;
    vcl::SpeedButton* btnPortoDestino;
    vcl::DBText* txtPorto;
    vcl::GroupBox* GroupBoxIncoterms;
    vcl::DBEdit* DBEdit8;
    vcl::DBText* txtIncoterms;
    vcl::DBMemo* DBMemo5;                       // incoterms "Observações"
    vcl::DBEdit* DBEdit9;                       // "Shiping Marks"
    vcl::DBEdit* txtBrand;                      // the company's trade name, read only
    vcl::DBEdit* edtValidity;
    vcl::DBEdit* edtTemperature;
    vcl::DBEdit* edtPacking;
    vcl::DBEdit* edtInsurance;
    vcl::DBMemo* edtObservacaoCondicao;
    vcl::DBEdit* edtShipAnoInicial;
    vcl::DBLookupComboBox* cmbShipSemanaInicial;
    vcl::DBEdit* edtShipSemanaFinal;
    vcl::DBLookupComboBox* cmbShipSemanaFinal;
    vcl::DBRadioGroup* rgPrePagamento;
    vcl::DBEdit* DBEdit16;
    vcl::DBText* txtBanco;
    vcl::DBMemo* DBMemo6;
    vcl::SpeedButton* SpeedButton13;
    vcl::DBMemo* DBMemo3;
    vcl::SpeedButton* btnBancoCliente;
    vcl::DBMemo* DBMemo4;
    vcl::SpeedButton* SpeedButton14;
    vcl::DBCheckBox* ckbPossuiExigencias;
    vcl::DBEdit* edtRequerInspecao;
    vcl::DBEdit* edtInspetor;
    vcl::DBEdit* edtLicencaImportacao;
    vcl::DBMemo* edtOutrasInstrucoes;
    vcl::DBMemo* edtObservacaoExigencia;
    vcl::SpeedButton* btnObservacaoExigencia;
    vcl::Label* lblTipoExportacao;
    db::Query Q_TipoExportacao;
    db::DataSource DS_TipoExportacao;

    // ---- proforma link (U_OrdemVendaExportacaoDetalhe.Proforma.cpp)
    vcl::DBEdit* edtProforma;
    vcl::SpeedButton* btnProforma;
    vcl::DBText* txtProforma;
    db::Query Q_Proforma;
    bool vUtilizaAprovacaoWorkflow = false;
    bool vUtilizaProcessoAceiteWEB = false;
    void btnProformaClick(vcl::Component* Sender);
    void edtProformaExit(vcl::Component* Sender);
    void edtProformaKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    bool permiteAlterarProforma();
    void aplicaProforma(const QString& NovoNumero, const QString& NumeroAnterior);

    // ---- KNRA integration (U_OrdemVendaExportacaoDetalhe.Knra.cpp)
    vcl::SpeedButton* B_Integrar_KNRA;
    vcl::Label* lblIntegracao;
    vcl::DBText* dbIntegracao;
    vcl::Label* lblOperacao;
    vcl::DBText* dbOperacao;
    db::Query Q_Integracao_KNRA;
    db::UpdateSQL upd_Integracao_KNRA;
    db::DataSource DS_Integracao_KNRA;
    // The locks the integration set when the window was last shown.
    EstadoKnra estadoKnra;
    void B_Integrar_KNRAClick(vcl::Component* Sender);
    void Q_Integracao_KNRAAfterInsert(db::DataSet& DataSet);
    void Q_Integracao_KNRAAfterOpen(db::DataSet& DataSet);
    void Q_Integracao_KNRAAfterPost(db::DataSet& DataSet);

    // ---- "Produção" tab, producing companies (U_OrdemVendaExportacaoDetalhe.LinhaProducao.cpp)
    vcl::Panel* pnEmpresasProducao;
    vcl::LevelGrid* cxGrdProducao;
    db::Query Q_OrdemLinhaOP;
    db::DataSource DS_OrdemLinhaOP;
    void Q_OrdemLinhaOPBeforeInsert(db::DataSet& DataSet);
    void Q_OrdemLinhaOPBeforePost(db::DataSet& DataSet);

    // ---- order print (U_OrdemVendaExportacaoDetalhe.Impressao.cpp)
    vcl::SpeedButton* B_Imprimir;
    // Q_Relatorio and the confirmation's two layouts.
    RelatorioConfirmacao* Confirmacao = nullptr;
    void B_ImprimirClick(vcl::Component* Sender);

    // ---- "Invoices" tab (U_OrdemVendaExportacaoDetalhe.Invoices.cpp)
    vcl::LevelGrid* grdInvoice;
    vcl::SpeedButton* SpeedButton15;
    vcl::DBText* txtFechamento;
    db::Query Q_Invoice;
    db::DataSource DS_Invoice;
    db::Query Q_Container;
    db::DataSource DS_Container;
    db::Query Q_ContainerProduto;
    db::UpdateSQL upd_ContainerProduto;
    db::DataSource DS_ContainerProduto;
    // the invoice level (U_OrdemVendaExportacaoDetalhe.Invoices.cpp)
    db::UpdateSQL Upd_Invoice;
    vcl::SpeedButton* b_adiciona;   // "Inclui Item"
    vcl::SpeedButton* b_modifica;   // "Altera Item"
    vcl::SpeedButton* b_exclui;     // "Exclui Item"
    vcl::PopupMenu* PopupMenuInvoice;
    vcl::MenuItem* AdicionaInvoice1;
    vcl::MenuItem* ModificaInvoice1;
    vcl::MenuItem* ExcluiInvoice1;
    TF_OrdemVendaExportacaoDetalheInvoice* F_OrdemVendaExportacaoDetalheInvoice = nullptr;
    rtl::Variant ValorMoedaVenda, ValorMoedaNacional, ValorFrete;
    int RecordInvoice = -1;
    int RecordInvoiceOP = -1;
    void Q_InvoiceAfterOpen(db::DataSet& DataSet);
    void Q_InvoiceBeforeInsert(db::DataSet& DataSet);
    void Q_InvoiceAfterInsert(db::DataSet& DataSet);
    void Q_InvoiceBeforePost(db::DataSet& DataSet);
    void Q_InvoiceAfterPost(db::DataSet& DataSet);
    void Q_InvoiceAfterDelete(db::DataSet& DataSet);
    void Q_InvoiceBeforeEdit(db::DataSet& DataSet);
    void Q_InvoiceAfterEdit(db::DataSet& DataSet);
    void Q_InvoiceAfterScroll(db::DataSet& DataSet);
    void Q_InvoiceCalcFields(db::DataSet& DataSet);
    void b_adicionaClick(vcl::Component* Sender);
    void b_modificaClick(vcl::Component* Sender);
    void b_excluiClick(vcl::Component* Sender);
    // Left collapses, Right expands the last focused invoice's containers.
    void DTVInvoiceKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void grdInvoiceDBTableView1KeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void Adiciona1Click(vcl::Component* Sender);
    void Modifica1Click(vcl::Component* Sender);
    void Exclui1Click(vcl::Component* Sender);
    // The totals of the invoice Q_Invoice stands on, from its containers, into its grid row.
    void RecalculaTotalInvoice();
    // A container's negotiated exchange needs its date and rate: a warning and a silent abort.
    void validaCambio(db::DataSet& DataSet);
    // The invoice level has the focus (or no level has).
    bool NivelInvoiceFocado() const;
    // The advanced search's "Invoice": the invoice window on that invoice of the
    // list's current order, without "Novo".
    void AbreInvoicePesquisada(const rtl::Variant& idInvoice);

    // ---- "Financeiro" tab (U_OrdemVendaExportacaoDetalhe.Financeiro.cpp)
    vcl::GroupBox* gbResumoFinanceiro;
    vcl::DBText* lbEstimadoPrevisto;
    vcl::DBText* lbAdtoPrevisto;
    vcl::DBText* lbSaldoPrevisto;
    vcl::DBText* lbAdtoRecebido;
    vcl::DBText* lbSaldoRecebido;
    vcl::LevelGrid* grdContratoCambio;
    vcl::DBText* lbTotalVinculado;
    vcl::Label* lbSaldoAplicacaoContrato;
    vcl::GroupBox* gbDescontos;
    vcl::LevelGrid* DTV_Desconto;
    vcl::SpeedButton* b_AdicionaDesconto;
    vcl::SpeedButton* b_ModificaDesconto;
    vcl::SpeedButton* b_ExcluiDesconto;
    vcl::PopupMenu* PopupMenuDesconto;
    vcl::MenuItem* AdicionaDesconto1;
    vcl::MenuItem* ModificaDesconto1;
    vcl::MenuItem* ExcluiDesconto1;
    db::Query Q_ContratoCambio;
    db::DataSource DS_ContratoCambio;
    db::Query Q_ResumoFinanceiro;
    db::DataSource DS_ResumoFinanceiro;
    db::Query Q_Desconto;
    db::UpdateSQL Upd_Desconto;
    db::DataSource DS_Desconto;
    TF_OrdemVendaExportacaoDetalheDesconto* F_OrdemVendaExportacaoDetalheDesconto = nullptr;
    void Q_ContratoCambioAfterOpen(db::DataSet& DataSet);
    void Q_ResumoFinanceiroAfterOpen(db::DataSet& DataSet);
    void Q_DescontoAfterOpen(db::DataSet& DataSet);
    void Q_DescontoAfterInsert(db::DataSet& DataSet);
    void Q_DescontoBeforePost(db::DataSet& DataSet);
    void Q_DescontoAfterPost(db::DataSet& DataSet);
    void b_AdicionaDescontoClick(vcl::Component* Sender);
    void b_ModificaDescontoClick(vcl::Component* Sender);
    void b_ExcluiDescontoClick(vcl::Component* Sender);
    // The discount's national value while it is edited: value x rate, unrounded.
    void ValorMoedaNacionalDesconto();
    void PesquisaInvoiceDesconto();
    void PesquisaTituloDesconto();
    void CarregaFinanceiro();

    // ---- "Ordens Pagamento" tab (U_OrdemVendaExportacaoDetalhe.Financeiro.cpp)
    vcl::Panel* pnlResumoFinanceiroOP;
    vcl::Label* lbAdiantamentosOP;
    vcl::Label* lbSaldoOP;
    vcl::Label* lbDebitoOP;
    vcl::Label* lbCreditoOP;
    vcl::Label* lbTotalLiquidoOP;
    vcl::LevelGrid* cxGridOrdensPagamento;
    vcl::LevelGrid* grdOPInvoice;
    vcl::LevelGrid* grdMovimentacaoFinanceira;
    vcl::LevelGrid* grdResumoFinanceiroHistorico;
    db::Query Q_OrdensPagamento;
    db::DataSource DS_OrdensPagamento;
    db::Query qryOPInvoice;
    db::DataSource dsOPInvoice;
    db::Query qryInvoiceContrato;
    db::DataSource dsInvoiceContrato;
    db::Query qryMovimentacaoFinanceira;
    db::DataSource dsMovimentacaoFinanceira;
    db::Query qryResumoFinanceiroHistorico;
    db::DataSource dsResumoFinanceiroHistorico;
    void Q_OrdensPagamentoAfterOpen(db::DataSet& DataSet);
    void qryOPInvoiceBeforeOpen(db::DataSet& DataSet);
    void qryOPInvoiceAfterOpen(db::DataSet& DataSet);
    void qryInvoiceContratoAfterOpen(db::DataSet& DataSet);
    void qryResumoFinanceiroHistoricoBeforeOpen(db::DataSet& DataSet);
    void qryMovimentacaoFinanceiraBeforeOpen(db::DataSet& DataSet);
    void atualizaMovimentosOrdemPagamento();
    void grdOPInvoiceCanFocusRecord(vcl::GridLevel* Sender, int Row, bool& Allow);
    // The movements' and the history's values as money.
    void ValorAfterOpen(db::DataSet& DataSet);
    void CarregaOrdensPagamento();
    // The summary and the history totals the show handler reopens.
    void AbreResumoFinanceiro();

    // ---- "Invoices" tab: containers (U_OrdemVendaExportacaoDetalhe.Containers.cpp)
    vcl::Panel* pnlBotoesContainer;
    vcl::SpeedButton* b_LiberarExpedicao;
    vcl::SpeedButton* b_LiberarFaturamento;
    vcl::SpeedButton* b_MoverContainer;
    vcl::SpeedButton* b_CopiarContainer;
    vcl::PopupMenu* PopupMenuContainer;
    vcl::MenuItem* LiberarDesfazerLiberaodaExpedio1;
    vcl::MenuItem* LiberarDesfazerLiberaodaFaturamento;
    vcl::MenuItem* MoverContainer1;
    vcl::MenuItem* CopiarContainer1;
    db::MemDataSet Q_TiposEstufagem;   // the stuffing types' captions for the grid
    TF_OrdemVendaExportacaoDetalheMoverContainer* F_OrdemVendaExportacaoDetalheMoverContainer = nullptr;
    TF_OrdemVendaExportacaoDetalheCopiarContainer* F_OrdemVendaExportacaoDetalheCopiarContainer = nullptr;
    void setaBotaoLiberarExpedicao(const rtl::Variant& vTipoEstufagem, const rtl::Variant& vIniciouExpedicao,
                                   const rtl::Variant& vNumeroNota, const rtl::Variant& vSequencialPedido);
    void b_LiberarExpedicaoClick(vcl::Component* Sender);
    void b_LiberarFaturamentoClick(vcl::Component* Sender);
    void b_MoverContainerClick(vcl::Component* Sender);
    void b_CopiarContainerClick(vcl::Component* Sender);
    void Q_ContainerAfterScroll(db::DataSet& DataSet);
    // Reopens the invoices, containers and lines, standing on the given invoice and container.
    void ReabreContainers(const rtl::Variant& idInvoice, const rtl::Variant& idContainer);
    double IdOrdemVenda() const;

    // ---- "Invoices" tab: the container and product-line levels of the grid
    // (U_OrdemVendaExportacaoDetalhe.Containers.cpp)
    db::UpdateSQL Upd_Container;
    db::Query Q_VerificaProduto{fw::Sessao(), QStringLiteral("Data_Base")};
    db::Query Q_LocalizaItem{fw::Sessao(), QStringLiteral("Data_Base")};
    db::DataSource DS_LocalizaItem;
    db::Query Q_LocalizaProduto{fw::Sessao(), QStringLiteral("Data_Base")};
    db::DataSource dsLocalizaProduto;
    int RecordContainer = -1;
    // The edit masks the export parameters give the container's fields (field name -> mask).
    std::map<QString, QString> MascarasContainer;
    void Q_ContainerBeforeInsert(db::DataSet& DataSet);
    void Q_ContainerAfterInsert(db::DataSet& DataSet);
    void Q_ContainerBeforePost(db::DataSet& DataSet);
    void Q_ContainerAfterPost(db::DataSet& DataSet);
    void Q_ContainerAfterDelete(db::DataSet& DataSet);
    void Q_ContainerAfterOpen(db::DataSet& DataSet);
    void Q_ContainerProdutoAfterOpen(db::DataSet& DataSet);
    void Q_ContainerProdutoBeforePost(db::DataSet& DataSet);
    void Q_ContainerProdutoAfterPost(db::DataSet& DataSet);
    void Q_ContainerBeforeEdit(db::DataSet& DataSet);
    void Q_ContainerID_ARMAZEM_EXPORTACAOChange(db::Field& Sender);
    void Q_ContainerNOTA_SAIDAChange(db::Field& Sender);
    void Q_ContainerPLACA_VEICULOChange(db::Field& Sender);
    void Q_ContainerSEQUENCIAL_TRANSPORTADORAChange(db::Field& Sender);
    void Q_ContainerProdutoBeforeEdit(db::DataSet& DataSet);
    void Q_ContainerProdutoBeforeDelete(db::DataSet& DataSet);
    void Q_ContainerProdutoAfterScroll(db::DataSet& DataSet);
    void Q_ContainerProdutoCODIGO_PRODUTOChange(db::Field& Sender);
    void Q_ContainerProdutoPrecoChange(db::Field& Sender);
    void Q_ContainerProdutoCODIGO_EMPRESAChange(db::Field& Sender);
    void MenuItemBotaoClick(vcl::Component* Sender);
    void lvContainerCanFocusRecord(vcl::GridLevel* Sender, int Row, bool& Allow);
    void lvContainerProdutoCanFocusRecord(vcl::GridLevel* Sender, int Row, bool& Allow);
    void grdInvoiceKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void grdInvoiceDblClick(vcl::Component* Sender);
    void grdDocsAnexosDBTableView1CellClick(vcl::GridLevel* Sender, vcl::LevelColumn* Column, int Row);
    void DbtvEtiquetasGroupText(vcl::GridLevel* Sender, const rtl::Variant& GroupValue, QString& Text);
    void DbtvEtiquetasSubGroupText(vcl::GridLevel* Sender, const QStringList& GroupPath, QString& Text);
    void lvInvoiceCanFocusRecord(vcl::GridLevel* Sender, int Row, bool& Allow);
    // The remittance invoice's products as lines of the current container.
    void BuscaDadosProdutoNFRemessa();
    // The order item's unit kind and prices into the current product line.
    void BuscaDadosProduto();
    // The stuffing type chosen in the grid.
    void DTVContainerDESC_TIPO_ESTUFAGEMPropertiesChange(db::Field& Sender);
    void DTVContainerID_ARMAZEM_EXPORTACAOPropertiesButtonClick();
    void DTVContainerNOTA_SAIDAPropertiesButtonClick();
    void DTVContainerSEQUENCIAL_TRANSPORTADORAPropertiesButtonClick();
    void DTVContainerProdutoCODIGO_PRODUTOPropertiesButtonClick();
    void DTVContainerProdutoCODIGO_EMPRESAPropertiesButtonClick();
    // The container's and its lines' columns by UTILIZA_VALOR_BASE_FOB.
    void ConfiguraColunasContainer();

    // ---- containers window (U_OrdemVendaExportacaoDetalhe.ContainerJanela.cpp): the container
    // editor, opened from the invoices tab's container and product levels and from the advanced search
    TF_OrdemVendaExportacaoDetalheContainer* F_OrdemVendaExportacaoDetalheContainer = nullptr;
    // The tab's buttons on the container levels: a new container, the focused one, the selected ones deleted.
    void NovoContainer();
    void AlteraContainer();
    void ExcluiContainersSelecionados();
    // The advanced search's "Container": the container window on that container of the list's current order.
    void AbreContainerPesquisado(const rtl::Variant& idContainer);

    // ---- "Produção" tab: produced labels (U_OrdemVendaExportacaoDetalhe.Etiquetas.cpp)
    vcl::Panel* pnEtiquetas;
    vcl::Panel* pnBotoesEtiquetas;
    vcl::SpeedButton* b_SelecionarTodosEtqOV;
    vcl::SpeedButton* b_DesmarcarTodosEtqOv;
    vcl::SpeedButton* b_InverterSelecaoEtqOV;
    vcl::SpeedButton* btnTransfEtqOV;
    vcl::LevelGrid* cxGrdEtiquetas;
    vcl::Label* lblTotaisEtiquetas;
    db::Query Q_EtqOv;
    db::DataSource DS_EtqOv;
    void b_SelecionarTodosEtqOVClick(vcl::Component* Sender);
    void b_DesmarcarTodosEtqOvClick(vcl::Component* Sender);
    void b_InverterSelecaoEtqOVClick(vcl::Component* Sender);
    void btnTransfEtqOVClick(vcl::Component* Sender);
    void abreEtiquetasOrdem();

    // ---- "Ordem Compra" tab (U_OrdemVendaExportacaoDetalhe.OrdemCompra.cpp)
    vcl::DBGrid* cxgOrdemCompraTB;
    vcl::SpeedButton* b_IncluirOrdemCompra;
    vcl::SpeedButton* b_AlteraOrdemCompra;
    vcl::SpeedButton* B_ExcluirOrdemCompra;
    db::Query Q_OrdemCompra{fw::Sessao(), QStringLiteral("Data_Base")};
    db::DataSource Ds_OrdemCompra;
    void b_IncluirOrdemCompraClick(vcl::Component* Sender);
    void b_AlteraOrdemCompraClick(vcl::Component* Sender);
    void B_ExcluirOrdemCompraClick(vcl::Component* Sender);
    void Q_OrdemCompraAfterOpen(db::DataSet& DataSet);
    // Reads the order's purchase orders again (on show and on each visit of the tab).
    void AbreOrdemCompra();
    // ---- "Produtos", "Contra Marca", "Documentos" and "Documentos Anexos" tabs
    // (U_OrdemVendaExportacaoDetalhe.Produtos.cpp, .ContraMarca.cpp, .Documentos.cpp)
    vcl::LevelGrid* DTVProduto;
    vcl::SpeedButton* b_AdicionaProduto;
    vcl::SpeedButton* b_ExcluiProduto;
    vcl::SpeedButton* b_AlteraProduto;
    vcl::SpeedButton* b_CopiaItens;
    vcl::Label* lblAdiantamento;
    vcl::DBText* txtAdiantamento;
    vcl::DBEdit* edtTextoEtiquetaInterna;
    vcl::DBMemo* DBMemo2;
    vcl::PopupMenu* pmProduto;
    vcl::MenuItem* Adiciona2;
    vcl::MenuItem* Exclui2;
    vcl::MenuItem* Modifica2;
    vcl::GroupBox* grpAnexos;
    vcl::LevelGrid* cxGrid5DBTableView1;
    vcl::SpeedButton* SpeedButton5;
    vcl::SpeedButton* SpeedButton6;
    vcl::SpeedButton* SpeedButton7;
    db::Query Q_Produto;
    db::UpdateSQL Upd_Produto;
    db::DataSource DS_Produto;
    db::Query Q_LookupProduto;
    db::DataSource DS_LookupProduto;
    db::Query Q_Anexos;
    db::UpdateSQL Upd_Anexos;
    db::DataSource DS_Anexos;
    vcl::LevelGrid* grdContraMarca;
    vcl::SpeedButton* AddContraMarca;
    vcl::SpeedButton* AltContraMarca;
    vcl::SpeedButton* ExclContraMarca;
    db::Query Q_ContraMarca;
    db::UpdateSQL upd_ContraMarca;
    db::DataSource dsContraMarca;
    vcl::LevelGrid* cxGrid6DBTableView1;
    vcl::SpeedButton* B_ImprimeDocumento;
    vcl::SpeedButton* B_AdicionaDocumento;
    vcl::SpeedButton* B_ExcluiDocumento;
    db::Query Q_OrdemVendaDocumento;
    db::UpdateSQL Upd_OrdemVendaDocumento;
    db::DataSource DTS_OrdemVendaDocumento;
    vcl::LevelGrid* grdDocsAnexosDBTableView1;
    vcl::SpeedButton* btnAdicionarDoc;
    vcl::SpeedButton* btnAlterarDoc;
    vcl::SpeedButton* btnExcluirDoc;
    db::Query qryDocsAnexos;
    db::UpdateSQL updDocsAnexos;
    db::DataSource dsDocsAnexos;
    vcl::SpeedButton* btnAddObservacaoExigencia;
    vcl::SpeedButton* btnObservacaoBancoCatalogo;
    TF_OrdemVendaExportacaoDetalheProduto* F_OrdemVendaExportacaoDetalheProduto = nullptr;
    TF_OrdemVendaExportacaoCopia* F_OrdemVendaExportacaoCopia = nullptr;
    TF_OrdemVendaExportacaoDetalheContraMarca* F_OrdemVendaExportacaoDetalheContraMarca = nullptr;
    TF_OrdemVendaExportacaoDetalheDocsAnexos* F_OrdemVendaExportacaoDetalheDocsAnexos = nullptr;
    // The file dialog (a test answers it): the chosen path, empty when cancelled.
    std::function<QString(const QString& filtro)> EscolheArquivo;
    QString EscolheArquivoDoDisco(const QString& filtro);
    void Q_ProdutoCODIGO_PRODUTOChange(db::Field& Sender);
    void Q_ProdutoTIPO_UNIDADEChange(db::Field& Sender);

    // ---- state
    QString numeroProformaOld;
    double empresaMatriz = 0;
    bool vAtivaControleFinanceiroNaOrdemPagamento = false;
    bool obrigaInformarProforma = false;
    QString TempZorpa;
    CarregaAbas abas;

    // ---- frame
    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void FormClose(vcl::Component* Sender, vcl::TCloseAction& Action);
    void B_GravaClick(vcl::Component* Sender);
    void B_NovoClick(vcl::Component* Sender);
    void B_SairClick(vcl::Component* Sender);
    void PageControl1Change(vcl::Component* Sender);
    void rgCategoriaClick(vcl::Component* Sender);
    void rdgTipoClick(vcl::Component* Sender);
    void rgCategoriaPropertiesChange(vcl::Component* Sender);
    void buscaParametrosExp();
    void reiniciaControlesTela();
    // The invoice or container the invoices tab focuses on its first visit (advanced search).
    void FocoInicial(bool container, const rtl::Variant& chave);
    // The times each tab's data was read (tests look at the lazy loading).
    int Carregamentos(Aba aba) const { return carregou_[int(aba)]; }

    // ---- "Venda" tab
    void TabDadosShow(vcl::Component* Sender);
    void DBEdit4Exit(vcl::Component* Sender);
    void DBEdit5Exit(vcl::Component* Sender);
    void DBEdit15Exit(vcl::Component* Sender);
    void DBEdit14Exit(vcl::Component* Sender);
    void dbeCompradorExit(vcl::Component* Sender);
    void DBEdit12Exit(vcl::Component* Sender);
    void DBEdit6Exit(vcl::Component* Sender);
    void dbedtDestinoAbateExit(vcl::Component* Sender);
    void DBEdit11Exit(vcl::Component* Sender);
    void DBEdit8Exit(vcl::Component* Sender);
    void DBEdit10Exit(vcl::Component* Sender);
    void DBEdit16Exit(vcl::Component* Sender);
    void edtIdiomaExit(vcl::Component* Sender);
    void edtPortoDestinoExit(vcl::Component* Sender);
    void GroupBoxComissaoEnter(vcl::Component* Sender);
    void b_clienteClick(vcl::Component* Sender);
    void b_consignatarioClick(vcl::Component* Sender);
    void b_notificadoClick(vcl::Component* Sender);
    void b_despachanteClick(vcl::Component* Sender);
    void b_CompradorClick(vcl::Component* Sender);
    void b_agenteClick(vcl::Component* Sender);
    void b_FormaPagamentoClick(vcl::Component* Sender);
    void b_incotermsClick(vcl::Component* Sender);
    void b_bancoClick(vcl::Component* Sender);
    void btnDestinoAbateClick(vcl::Component* Sender);
    void b_paisClick(vcl::Component* Sender);
    void b_moedaClick(vcl::Component* Sender);
    void btnIdiomaClick(vcl::Component* Sender);
    void btnPortoDestinoClick(vcl::Component* Sender);
    void SpeedButton9Click(vcl::Component* Sender);
    void SpeedButton10Click(vcl::Component* Sender);
    void SpeedButton11Click(vcl::Component* Sender);
    void SpeedButton13Click(vcl::Component* Sender);
    void btnBancoClienteClick(vcl::Component* Sender);
    void SpeedButton14Click(vcl::Component* Sender);
    void btnObservacaoExigenciaClick(vcl::Component* Sender);
    void CodigoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void ConfiguraCamposComissao(bool OnOff);
    void HabilitaMoeda(double vIdOrdemVenda);
    void habilitaPrePagamento();
    void bloqueiaCamposProforma();

    // ---- "Invoices" tab
    void SpeedButton15Click(vcl::Component* Sender);
    void ajustaColunasModoTransporte();
    // "Valor " + the national and the sale currency's symbols on the invoice grid.
    void TituloColunasValor();

    // ---- "Produtos" tab
    void CalculaTotalProdutoOrdem();
    // The product columns by UTILIZA_VALOR_BASE_FOB (when the parameters row exists).
    void ConfiguraColunasProduto();
    // The products tab locked while the order is tied to a proforma.
    bool ProdutosTravados() const;
    void CarregaProdutos();
    void Q_ProdutoBeforeInsert(db::DataSet& DataSet);
    void Q_ProdutoAfterInsert(db::DataSet& DataSet);
    void Q_ProdutoBeforePost(db::DataSet& DataSet);
    void Q_ProdutoAfterPost(db::DataSet& DataSet);
    void Q_ProdutoAfterDelete(db::DataSet& DataSet);
    void Q_ProdutoAfterOpen(db::DataSet& DataSet);
    void DTVProdutoCODIGO_PRODUTOPropertiesButtonClick();
    void b_AdicionaProdutoClick(vcl::Component* Sender);
    void b_ExcluiProdutoClick(vcl::Component* Sender);
    void b_AlteraProdutoClick(vcl::Component* Sender);
    void b_CopiaItensClick(vcl::Component* Sender);
    void Q_AnexosBeforeInsert(db::DataSet& DataSet);
    void Q_AnexosAfterInsert(db::DataSet& DataSet);
    void Q_AnexosAfterPost(db::DataSet& DataSet);
    void Q_AnexosAfterDelete(db::DataSet& DataSet);
    void SpeedButton5Click(vcl::Component* Sender);
    void SpeedButton6Click(vcl::Component* Sender);
    void SpeedButton7Click(vcl::Component* Sender);
    void cxGrid5DBTableView1DESCRICAOPropertiesButtonClick();

    // ---- "Contra Marca" tab
    void CarregaContraMarcas();
    void AddContraMarcaClick(vcl::Component* Sender);
    void AltContraMarcaClick(vcl::Component* Sender);
    void ExclContraMarcaClick(vcl::Component* Sender);
    void Q_ContraMarcaAfterInsert(db::DataSet& DataSet);
    void Q_ContraMarcaAfterOpen(db::DataSet& DataSet);
    void Q_ContraMarcaBeforePost(db::DataSet& DataSet);
    void Q_ContraMarcaAfterPost(db::DataSet& DataSet);

    // ---- "Documentos" and "Documentos Anexos" tabs, the catalogues
    void CarregaDocumentos();
    void CarregaDocsAnexos();
    void Q_OrdemVendaDocumentoAfterInsert(db::DataSet& DataSet);
    void Q_OrdemVendaDocumentoAfterPost(db::DataSet& DataSet);
    void Q_OrdemVendaDocumentoAfterDelete(db::DataSet& DataSet);
    void Q_OrdemVendaDocumentoBeforePost(db::DataSet& DataSet);
    void cxGrid6DBTableView1ID_MODELO_DOCUMENTOPropertiesButtonClick();
    void cxGrid6DBTableView1ID_MODELO_DOCUMENTOPropertiesValidate(db::Field& Sender);
    void B_AdicionaDocumentoClick(vcl::Component* Sender);
    void B_ExcluiDocumentoClick(vcl::Component* Sender);
    void B_ImprimeDocumentoClick(vcl::Component* Sender);
    void qryDocsAnexosAfterInsert(db::DataSet& DataSet);
    void qryDocsAnexosBeforePost(db::DataSet& DataSet);
    void btnAdicionarDocClick(vcl::Component* Sender);
    void btnAlterarDocClick(vcl::Component* Sender);
    void btnExcluirDocClick(vcl::Component* Sender);
    void grdDocsAnexosDBTableView1Column2PropertiesStartClick();
    void btnAddObservacaoExigenciaClick(vcl::Component* Sender);
    void btnObservacaoBancoCatalogoClick(vcl::Component* Sender);
    // A file out of the database into a private file, opened with the desktop's program.
    void AbreArquivo(const QString& nomeArmazenado, const QByteArray& conteudo);

private:
    void MontaProdutos(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b);
    void MontaContraMarca(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b);
    void MontaDocumentos(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b);
    void abreDocumentoAnexo();
    bool calculando_ = false;
    void MontaCabecalho(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b);
    void MontaVenda(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b);
    void MontaInvoices(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b);
    void MontaContainers(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b);
    void MontaContainerJanela(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b);
    // The container and product-line datasets and levels (called by MontaInvoices).
    void MontaGradeContainers(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b);
    void MontaNiveisContainer(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b, vcl::GridLevel* cont,
                              vcl::GridLevel* prod);
    bool linhaDaGrade(const db::Field& f) const;
    void aplicaTravasContainer(const TravasContainer& t, bool produtos);
    void gravaPostContainer(db::DataSet& d, const std::function<void()>& passos);
    int validandoContainer_ = 0;
    bool tipoNaGrade_ = false;
    vcl::LevelColumn* colunaEdicaoLinha_ = nullptr;
    void aplicaBotoesLiberacao(const BotoesLiberacao& botoes);
    void salvaOrdemEmEdicao();
    // proforma link
    void MontaProforma(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b, QWidget* topo, QGridLayout* g, int linha);
    void configuraProforma();
    // KNRA integration
    void MontaKnra(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b);
    void configuraIntegracao();
    bool atualizacaoKnraDevida();
    void enfileiraKnraNaGravacao(bool exclusao);
    void enfileiraKnra(const QString& tipo);
    QString tipoKnra_;   // 'I' or 'U': what the next queue row carries
    bool knraNaGravacao_ = false;   // the save under way queues the order's update
    // "Produção" tab
    void MontaLinhaProducao(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b);
    void abreLinhasProducao();
    bool excluiDistribuicaoProducao(double IdOrdemVenda, const rtl::Variant& CodigoEmpresa);
    void MontaEtiquetas(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b);
    void MontaImpressao(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b);
    void TotaisEtiquetas();
    void MontaOrdemCompra(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b);
    enum class AcaoOrdemCompra { Incluir, Alterar, Excluir };
    void ExecutaOrdemCompra(AcaoOrdemCompra acao, vcl::SpeedButton* botao);
    void MontaFinanceiro(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b);
    // Invoice totals recomputed from the containers, shown instead of the select's (by ID_INVOICE).
    std::map<double, std::array<double, 3>> totaisTela_;
    void CarregaInvoices();
    // A lookup's choice written into the order's column, then the edit's own exit.
    void PesquisaCodigo(const QString& sql, const QString& campo, void (TF_OrdemVendaExportacaoDetalhe::*saida)(vcl::Component*),
                        vcl::Component* Sender);
    std::vector<std::pair<vcl::Control*, vcl::SpeedButton*>> botaoDe_;
    // Writes an exit check's values into the order, shows its message and cancels when it says so.
    void AplicaSaida(const Saida& s, vcl::Control* foco = nullptr);

    TF_OrdemVendaExportacao* lista_;
    int carregou_[7] = {};
    bool focoContainer_ = false;
    rtl::Variant focoChave_;
};

}  // namespace ov
