#pragma once
// The record editor of one invoice of an export order. Its data controls are
// bound to the order window's DS_Invoice, so it edits that very row and the
// order window's checks, numbering and writing apply. Tabs: "Geral",
// "Comissão", "Contrato de Câmbio" (its panel is wired in by
// AtualizaTotais), "Envio de Documentos", "Histórico", "Pedidos Gerados" and
// "Despesas" (forecast, realized and their summary).
//
// U_OrdemVendaExportacaoDetalheInvoice.cpp is the frame (tabs, show, save,
// leave); each area has its file: .Geral (with "Comissão"), .Contratos,
// .Envio, .Historico, .Pedidos and .Despesas.

#include "db/MemDataSet.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/C_DetailGrid5.h"
#include "trade/exportorder/regras/InvoiceRegras.h"
#include "vcl/Builder.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/LevelGrid.h"
#include "vcl/StdCtrls.h"

namespace ov {

class TF_OrdemVendaExportacaoDetalhe;
class TF_InvoiceContratoCambio;

class TF_OrdemVendaExportacaoDetalheInvoice : public fw::TF_DetailGrid5 {
public:
    TF_OrdemVendaExportacaoDetalheInvoice(vcl::Component* owner, TF_OrdemVendaExportacaoDetalhe* detalhe);

    // utiliza_integracao_knra copied in before an opening under the integration (0: none).
    double Parametro_KNRA = 0;
    // Whether the integration lets the contract tab include and delete movements.
    bool EditaContrato = true;

    vcl::PageControl* PageControl1;
    vcl::TabSheet* TabSheet1;   // "Geral"
    vcl::TabSheet* TabSheet2;   // "Comissão"
    vcl::TabSheet* TabSheet5;   // "Contrato de Câmbio"
    vcl::TabSheet* TS_EnvioDocumentos;
    vcl::TabSheet* TabSheet3;   // "Histórico"
    vcl::TabSheet* tbPedidosGerados;
    vcl::TabSheet* TabSheet4;   // "Despesas"

    // ---- "Geral" (.Geral.cpp)
    vcl::DBEdit* DBEdit3;   // invoice number
    vcl::DBEdit* DBEdit1;   // booking
    vcl::DBRadioGroup* cxDBRadioGroup1;
    vcl::Label* lblCompanhia;
    vcl::DBEdit* DBEdit7;
    vcl::SpeedButton* SpeedButton1;
    vcl::DBText* txtCompanhia;
    vcl::Label* lblPortoOrigem;
    vcl::DBEdit* DBEdit8;
    vcl::SpeedButton* SpeedButton2;
    vcl::DBText* txtPortoOrigem;
    vcl::Label* lblPortoDestino;
    vcl::DBEdit* DBEdit9;
    vcl::SpeedButton* SpeedButton3;
    vcl::DBText* txtPortoDestino;
    vcl::DBEdit* DBEdit10;   // billing company
    vcl::SpeedButton* SpeedButton4;
    vcl::DBText* txtEmpresaFaturamento;
    vcl::Label* lblNavio;
    vcl::DBEdit* DBEdit2;
    vcl::DBEdit* DBEdit14;   // forwarder
    vcl::SpeedButton* b_despachante;
    vcl::DBText* txtDespachante;
    vcl::DBDateEdit* edtDeadLineDraft;
    vcl::Label* lblDeadLineCarga;
    vcl::DBDateEdit* edtDeadLineCarga;
    vcl::Label* lblNumeroBL;
    vcl::DBEdit* DBEdit5;
    vcl::Label* lblDataBL;
    vcl::DBDateEdit* edtDataBL;
    vcl::DBDateEdit* edtExpectativaSaida;
    vcl::DBDateEdit* edtExpectativaChegada;
    vcl::DBDateEdit* edtEntregaDocumento;
    vcl::DBEdit* edtValorPrevisto;
    vcl::DBMemo* DBMemoObservacao;
    vcl::DBText* txtFrete;
    vcl::Label* lblValorVenda;
    vcl::DBText* txtValorVenda;
    vcl::DBText* txtSituacao;
    vcl::Label* lbAdiantamento;
    vcl::Label* lbValorLiquido;
    vcl::Label* lbComissao;
    vcl::Label* lbValorTotal;
    vcl::Label* lbSaldoAplicar;
    vcl::GroupBox* gbOrdemVenda;   // "Dados da Ordem de Venda"
    vcl::DBText* txtOVEmpresa;
    vcl::DBText* txtOVNumero;
    vcl::DBText* txtOVDescricao;
    vcl::DBText* txtOVRefFrigorifico;
    vcl::DBText* txtOVRefCliente;
    vcl::DBText* txtOVShippingMarks;
    vcl::GroupBox* gbDeclaracao;   // "Declaração Exportação"
    vcl::DBLookupComboBox* cmbTipoExportacao;
    vcl::DBEdit* edtNumeroDE;
    vcl::DBDateEdit* edtDataDE;
    vcl::DBDateEdit* edtDataAverbacao;
    vcl::DBEdit* edtNumeroRUC;

    // ---- "Comissão" (.Geral.cpp)
    vcl::DBEdit* DBEditPercentInvoice;
    vcl::DBRadioGroup* RadioGroupTipoComissao;
    vcl::DBMemo* DBMemoDadosBancInvoirce;
    vcl::DBEdit* DBEdit13;   // agent
    vcl::SpeedButton* b_agente_comissao;
    vcl::DBText* txtAgente;

    // ---- "Envio de Documentos" (.Envio.cpp)
    vcl::LevelGrid* grdEnvioBanco;
    vcl::SpeedButton* b_adiciona;
    vcl::SpeedButton* b_exclui;

    // ---- "Histórico" (.Historico.cpp)
    vcl::DBDateEdit* edtDataAprovacao;
    vcl::DBDateEdit* edtDataAssinatura;
    vcl::LevelGrid* DBTVHistoricoInvoice;
    vcl::SpeedButton* b_Add_Documento;
    vcl::SpeedButton* b_exl_Documento;
    vcl::SpeedButton* b_mod_Documento;
    vcl::PopupMenu* PopHistorico;
    vcl::MenuItem* NovoHistorico1;
    vcl::MenuItem* AlterarHistorico1;
    vcl::MenuItem* ExcluirHistorico1;
    vcl::MenuItem* SairHistorico1;

    // ---- "Pedidos Gerados" (.Pedidos.cpp)
    vcl::LevelGrid* grdPedidosGerados;

    // ---- "Despesas" (.Despesas.cpp)
    vcl::PageControl* pgDespesas;
    vcl::TabSheet* tsDespesasPrevistas;
    vcl::TabSheet* tsDespesasRealizadas;
    vcl::TabSheet* tsResumoDespesas;
    vcl::LevelGrid* grdDespesasPrevisao;
    vcl::SpeedButton* btnInserirDespesasPrevisao;
    vcl::SpeedButton* btnExcluirDespesasPrevisao;
    vcl::SpeedButton* btnAlteraDespesasPrevisao;
    vcl::LevelGrid* cxGrid5;
    vcl::LevelGrid* cxGridResumoDespesas;

    db::Query Q_OrdemVenda;
    db::DataSource DS_OrdemVenda;
    db::MemDataSet Q_TipoExportacao;
    db::DataSource DS_TipoExportacao;
    db::Query Q_InvoiceEnvioBanco;
    db::UpdateSQL Upd_InvoiceEnvioBanco;
    db::DataSource DS_InvoiceEnvioBanco;
    db::Query Q_PedidosGerados;
    db::DataSource DS_PedidosGerados;
    db::Query Q_OrdemVendaHistorico;
    db::UpdateSQL Upd_OrdemVendaHistorico;
    db::DataSource DS_OrdemVendaHistorico;
    db::Query Q_DespesasPrevisao;
    db::UpdateSQL UPD_DespesasPrevisao;
    db::DataSource DS_DespesasPrevisao;
    db::Query Q_NotasDespesa;
    db::DataSource DS_NotasDespesa;
    db::Query Q_Despesas;
    db::DataSource DS_Despesas;

    // The totals after the contract panel's grids change: a, the advances'
    // sum, and s, the applications'. Shown and returned ("Saldo a Aplicar" is
    // what the panel tests before a new movement).
    TotaisJanela AtualizaTotais(double adiantamento = 0, double aplicacao = 0);
    const TotaisJanela& Totais() const { return totais_; }
    // The "Contrato de Câmbio" tab's advances and applications (made at the first show).
    TF_InvoiceContratoCambio* Contratos() const { return contratos_; }

    // Set by the order window before an opening.
    void NumeroEditavel(bool editavel);
    void TravaEmpresaFaturamento(bool travada);
    void AplicaTravasIntegracao(bool editaInvoice, bool editaContrato);

    void FormShow(vcl::Component* Sender);
    void FormActivate(vcl::Component* Sender);
    void FormClose(vcl::Component* Sender, vcl::TCloseAction& Action);
    void B_GravaClick(vcl::Component* Sender);
    void B_NovoClick(vcl::Component* Sender);
    void B_SairClick(vcl::Component* Sender);
    void atualiza_labels();
    void cxDBRadioGroup1Click(vcl::Component* Sender);
    double BuscaAgentePadrao(const QString& Empresa);
    void DBEdit7Exit(vcl::Component* Sender);
    void DBEdit8Exit(vcl::Component* Sender);
    void DBEdit9Exit(vcl::Component* Sender);
    void DBEdit10Exit(vcl::Component* Sender);
    void DBEdit14Exit(vcl::Component* Sender);
    void DBEdit13Exit(vcl::Component* Sender);
    void SpeedButton1Click(vcl::Component* Sender);
    void SpeedButton2Click(vcl::Component* Sender);
    void SpeedButton3Click(vcl::Component* Sender);
    void SpeedButton4Click(vcl::Component* Sender);
    void b_despachanteClick(vcl::Component* Sender);
    void b_agente_comissaoClick(vcl::Component* Sender);
    void CodigoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void RadioGroupTipoComissaoPropertiesChange(vcl::Component* Sender);
    void PageControl1Change(vcl::Component* Sender);
    // Bank dispatches.
    void b_adicionaClick(vcl::Component* Sender);
    void b_excluiClick(vcl::Component* Sender);
    void Q_InvoiceEnvioBancoAfterInsert(db::DataSet& DataSet);
    void Q_InvoiceEnvioBancoAfterPost(db::DataSet& DataSet);
    void Q_InvoiceEnvioBancoAfterDelete(db::DataSet& DataSet);
    void PopupMenu2Click(vcl::Component* Sender);
    // History.
    void b_Add_DocumentoClick(vcl::Component* Sender);
    void Q_OrdemVendaHistoricoAfterInsert(db::DataSet& DataSet);
    void Q_OrdemVendaHistoricoAfterEdit(db::DataSet& DataSet);
    void Q_OrdemVendaHistoricoBeforePost(db::DataSet& DataSet);
    void LeSituacaoInvoice();
    void PopHistoricoClick(vcl::Component* Sender);
    void AbreHistorico();
    // Expenses.
    void btnInserirDespesasPrevisaoClick(vcl::Component* Sender);
    void Q_DespesasPrevisaoAfterInsert(db::DataSet& DataSet);
    void Q_DespesasPrevisaoAfterPost(db::DataSet& DataSet);
    void Q_DespesasAfterOpen(db::DataSet& DataSet);
    void grdDespesasPrevisaoDblClick(vcl::Component* Sender);
    void cxGridDBResumoDespesasCustomDrawCell(vcl::GridLevel* Sender, vcl::LevelColumn* Column, int Row,
                                              vcl::CellStyle& Style);

    TF_OrdemVendaExportacaoDetalhe* Detalhe() const { return detalhe_; }
    db::DataSet& Invoice() const;

private:
    void MontaGeral(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b);
    void MontaComissao(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b);
    void MontaEnvio(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b);
    void MontaHistorico(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b);
    void MontaPedidos(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b);
    void MontaDespesas(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b);
    void Reabre(db::Query& q, const QString& parametro);
    double ParametroExp(const char* coluna) const;
    // A lookup's choice into the invoice's column, then the edit's exit.
    void Pesquisa(const QString& sql, const QString& campo, vcl::Control* edit,
                  void (TF_OrdemVendaExportacaoDetalheInvoice::*saida)(vcl::Component*));
    QString ModoAtual() const;
    // An exit's inactive-entity message: shown, then the exit is cancelled with the focus kept.
    void RecusaEntidade(const QString& mensagem, vcl::Control* edit);
    // An entity code's exit: its name into the invoice from `tabela`, then `checa` on a known code.
    void SaidaEntidade(const QString& campoCodigo, const QString& tabela, const QString& colunaCodigo,
                       const QString& campoNome, QString (*checa)(db::Database&, const rtl::Variant&),
                       vcl::Control* edit);

    TF_OrdemVendaExportacaoDetalhe* detalhe_;
    TotaisJanela totais_;
    TF_InvoiceContratoCambio* contratos_ = nullptr;
    void MontaContratos();
    // What the contract panel asks of the invoice.
    rtl::Variant SaldoAplicar() const;
    bool InvoiceEmInsercao() const;
    bool InvoiceEmEdicao() const;
    void GravaInvoice();
    void DescricaoPorto(const QString& campo, const QString& descricaoCampo);
    void TotaisDosContratos();
    bool editaInvoice_ = true;
    std::vector<std::pair<vcl::Control*, vcl::SpeedButton*>> botaoDe_;
};

}  // namespace ov
