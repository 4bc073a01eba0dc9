#pragma once
// "Detalhes Container": the record editor of one container of an export
// order. Its header controls are bound to the order window's DS_Container,
// so it edits that very row and the order window's checks and writing
// apply. Its own datasets keep the container's product lines (through the
// product-line window), its shipping remarks, sanitary certificates, the
// inbound invoices of an indirect export and its shipping marks; those are
// written as soon as they are posted or deleted.
//
// U_OrdemVendaExportacaoDetalheContainer.cpp is the frame (show, save, leave,
// the shared helpers); the header has .Cabecalho.cpp, each tab its file:
// .Produtos, .Cabecalho ("Observação Expedição"), .Certificados,
// .ExportacaoIndireta and .ShippingMarks.

#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/C_DetailGrid5.h"
#include "trade/exportorder/regras/ContainerJanela.h"
#include "vcl/Builder.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/LevelGrid.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace ov {

class TF_OrdemVendaExportacaoDetalhe;
class TF_OrdemVendaExportacaoDetalheContainerProduto;

class TF_OrdemVendaExportacaoDetalheContainer : public fw::TF_DetailGrid5 {
public:
    TF_OrdemVendaExportacaoDetalheContainer(vcl::Component* owner, TF_OrdemVendaExportacaoDetalhe* detalhe);

    // ---- header (.Cabecalho.cpp)
    vcl::Panel* pnlCabecalho;
    vcl::DBEdit* DBEdit1;                           // NUMERO_CONTAINER
    vcl::DBDateEdit* DevudeDBDateTimeEdit3;         // DATA_CARREGAMENTO
    vcl::DBRadioGroup* cxDBRadioGroup1;             // TIPO_ESTUFAGEM
    vcl::DBEdit* DBEdit2;                           // ID_ARMAZEM_EXPORTACAO
    vcl::SpeedButton* SpeedButton1;
    vcl::DBText* txtArmazem;
    vcl::DBEdit* DBEdit10;                          // SEQUENCIAL_TRANSPORTADORA
    vcl::SpeedButton* SpeedButton3;
    vcl::DBText* txtTransportadora;
    vcl::DBEdit* DBEdit11;                          // PLACA_VEICULO
    vcl::DBEdit* edtLacre;
    vcl::DBEdit* edtLacreSif;
    vcl::DBRadioGroup* cxDBRadioGroup2;             // CAMBIO
    vcl::DBDateEdit* DevudeDBDateTimeEdit5;         // DATA_TAXA_CAMBIO
    vcl::DBEdit* DBEdit15;                          // VALOR_TAXA_CAMBIO
    vcl::DBEdit* edtNumeroRiex;
    vcl::Label* lbFrete;
    vcl::DBEdit* DBEdtValorFrete;
    vcl::DBEdit* DBEdit17;                          // VALOR_SEGURO
    vcl::Label* Label17;                            // "Frete Companhia"
    vcl::DBEdit* edtFreteCompanhia;
    vcl::Label* Label18;                            // "Título Pagar"
    vcl::DBText* DBText8;
    vcl::Label* Label24;                            // "Vencimento"
    vcl::DBText* DBText9;
    vcl::DBEdit* edtMarca;                          // "Health Certificate"
    vcl::DBDateEdit* edtDataAbate;
    vcl::DBDateEdit* edtDataAbateFinal;
    vcl::DBDateEdit* edtDataProducao;
    vcl::DBDateEdit* edtDataProducaoFinal;
    vcl::DBDateEdit* edtDataValidade;
    vcl::DBDateEdit* edtDataValidadeFinal;
    vcl::DBCheckBox* DBCheckDestacaValoresNota;
    vcl::DBCheckBox* DBCheckFaturamentoAntecipado;
    vcl::GroupBox* gbFaturamento;
    vcl::DBText* txtNumeroNota;
    vcl::DBText* txtTransportadoraContainer;
    vcl::DBText* txtPlacaContainer;
    vcl::DBText* txtMotorista;
    vcl::DBText* txtPlacaCarreta;

    vcl::PageControl* PageControl1;
    vcl::TabSheet* tsProdutos;
    vcl::TabSheet* tsObservacaoExpedicao;
    vcl::TabSheet* tsCertificados;
    vcl::TabSheet* tsExportacaoIndireta;
    vcl::TabSheet* tsShipingMarks;

    // ---- "Produtos" (.Produtos.cpp)
    vcl::SpeedButton* b_adiciona;
    vcl::SpeedButton* b_altera;
    vcl::SpeedButton* b_exclui;
    vcl::DBGrid* DBTVContainerProdutoDetalhe;
    vcl::GridColumn* DBTVContainerProdutoDetalheQUANTIDADE;

    // ---- "Observação Expedição" (.Cabecalho.cpp)
    vcl::DBMemo* DBMemoObservacaoExpedicao;

    // ---- "Certificados" (.Certificados.cpp)
    vcl::LevelGrid* cxGrid2;
    vcl::SpeedButton* btnAddContainerCertificado;
    vcl::SpeedButton* btnExcluiContainerCertificado;
    vcl::PopupMenu* pmCertificado;
    vcl::MenuItem* AdicionaCertificado1;
    vcl::MenuItem* ExcluiCertificado1;

    // ---- "Exportação Indireta" (.ExportacaoIndireta.cpp)
    vcl::DBCheckBox* DBCB_ExportacaoIndireta;
    vcl::DBEdit* DBEditFornecedor;
    vcl::SpeedButton* b_Fornecedor;
    vcl::DBText* txtFornecedor;
    vcl::GroupBox* gbNotas;                         // "Notas Fiscais Referenciadas"
    vcl::LevelGrid* cxGridNotasExpIndireta;
    vcl::SpeedButton* B_IncluiNota;
    vcl::SpeedButton* B_ExcluiNota;
    vcl::PopupMenu* pmNotas;
    vcl::MenuItem* AdicionaNota1;
    vcl::MenuItem* ExcluiNota1;

    // ---- "Shipping Marks" (.ShippingMarks.cpp)
    vcl::LevelGrid* grdShipingMarks;
    vcl::SpeedButton* btnAddShiping;
    vcl::SpeedButton* btnExcluirShiping;
    vcl::PopupMenu* pmShiping;
    vcl::MenuItem* AdicionaShiping1;
    vcl::MenuItem* ExcluiShiping1;

    db::Query Q_ContainerProduto;
    db::UpdateSQL Upd_ContainerProduto;
    db::DataSource DS_ContainerProduto;
    db::Query Q_ContainerCertificado;
    db::UpdateSQL Upd_ContainerCertificado;
    db::DataSource DS_ContainerCertificado;
    db::Query Q_ExportIndireta;
    db::UpdateSQL Upd_ExportIndireta;
    db::DataSource DS_ExportIndireta;
    db::Query Q_ShipingMarks;
    db::UpdateSQL updShipingMarks;
    db::DataSource DS_ShipingMarks;
    db::Query Q_TituloPagar;
    db::Query Q_Consulta_Pedido;
    db::Query Q_DescricaoLocal;
    db::DataSource DS_DescricaoLocal;

    TF_OrdemVendaExportacaoDetalheContainerProduto* F_OrdemVendaExportacaoDetalheContainerProduto = nullptr;

    // The opener's lock of the export-management integration: toolbar, header, product buttons and tabs.
    void AplicaTravaIntegracao(bool editaContainer);

    // Operations the product-line window and the order window call.
    void CalculaTotalProduto();
    void setaSequenciaEmbarque();
    int SugereSequenciaEmpresa(double idContainer, double codigoEmpresa, const QString& tipoTransferencia);

    void FormShow(vcl::Component* Sender);
    void FormClose(vcl::Component* Sender, vcl::TCloseAction& Action);
    void B_GravaClick(vcl::Component* Sender);
    void B_SairClick(vcl::Component* Sender);
    void cxDBRadioGroup1Click(vcl::Component* Sender);
    void cxDBRadioGroup2Click(vcl::Component* Sender);
    void SpeedButton1Click(vcl::Component* Sender);
    void SpeedButton3Click(vcl::Component* Sender);
    void b_FornecedorClick(vcl::Component* Sender);
    void DBEdit2Exit(vcl::Component* Sender);
    void DBEdit10Exit(vcl::Component* Sender);
    void DBEditFornecedorExit(vcl::Component* Sender);
    void DBEdit11Exit(vcl::Component* Sender);
    void CodigoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void b_adicionaClick(vcl::Component* Sender);
    void b_alteraClick(vcl::Component* Sender);
    void b_excluiClick(vcl::Component* Sender);
    void DBTVContainerProdutoDetalheDblClick(vcl::Component* Sender);
    void MenuGradeClick(vcl::Component* Sender);
    void btnAddContainerCertificadoClick(vcl::Component* Sender);
    void btnExcluiContainerCertificadoClick(vcl::Component* Sender);
    void btnAddShipingClick(vcl::Component* Sender);
    void btnExcluirShipingClick(vcl::Component* Sender);
    void DBCB_ExportacaoIndiretaClick(vcl::Component* Sender);
    void B_IncluiNotaClick(vcl::Component* Sender);
    void B_ExcluiNotaClick(vcl::Component* Sender);

    void Q_ContainerProdutoAfterOpen(db::DataSet& DataSet);
    void Q_ContainerProdutoAfterInsert(db::DataSet& DataSet);
    void Q_ContainerProdutoBeforePost(db::DataSet& DataSet);
    void Q_ContainerProdutoAfterPost(db::DataSet& DataSet);
    void Q_ContainerProdutoBeforeDelete(db::DataSet& DataSet);
    void Q_ContainerProdutoAfterDelete(db::DataSet& DataSet);
    void Q_ContainerCertificadoAfterInsert(db::DataSet& DataSet);
    void Q_ShipingMarksAfterInsert(db::DataSet& DataSet);
    void Q_ShipingMarksBeforePost(db::DataSet& DataSet);
    void Q_ExportIndiretaAfterInsert(db::DataSet& DataSet);
    void Q_ExportIndiretaAfterPostOuDelete(db::DataSet& DataSet);
    // Written at once: a certificate, note or shipping mark posted or deleted.
    void GravaNaHora(db::DataSet& DataSet);

    db::DataSet& Container() const;
    TF_OrdemVendaExportacaoDetalhe* Detalhe() const { return detalhe_; }

private:
    void MontaCabecalho(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b);
    void MontaProdutos(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b);
    void MontaObservacao(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b);
    void MontaCertificados(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b);
    void MontaExportacaoIndireta(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b);
    void MontaShippingMarks(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b);
    // A tab's grid with its include and delete buttons on the right and their pop-up twins.
    struct GradeBotoes {
        vcl::TabSheet* aba;
        QBoxLayout* onde;
        vcl::Slot<vcl::LevelGrid> grid;
        vcl::Slot<vcl::SpeedButton> inclui, exclui;
        vcl::Slot<vcl::PopupMenu> menu;
        vcl::Slot<vcl::MenuItem> adiciona, excluiItem;
        void (TF_OrdemVendaExportacaoDetalheContainer::*incluir)(vcl::Component*);
        void (TF_OrdemVendaExportacaoDetalheContainer::*excluir)(vcl::Component*);
    };
    void GradeComBotoes(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b, const GradeBotoes& m);
    std::vector<std::pair<vcl::MenuItem*, vcl::SpeedButton*>> botaoDoItem_;
    static bool editando(const db::DataSet& d);
    static bool vazio(const rtl::Variant& v);
    static double numero(const rtl::Variant& v);
    static void colore(vcl::Control* c, bool aberto);
    static void habilita(vcl::Control* c, bool sim, bool comCor = false);
    double ParametroExp(const char* coluna) const;
    QString ParametroTexto(const char* coluna) const;
    rtl::Variant CampoContainer(const char* campo) const;
    double IdContainer() const;
    void Reabre(db::Query& q, const QString& parametro);
    void AbreProdutos();
    void ControlesExportacaoIndireta(bool indireta);
    void ControlesEstufagem();
    void BotoesProdutos();
    void ControlesCambio();
    // A new container is saved before something hangs on it, and stays in edit.
    void GravaContainerNovo();
    // A new or changed container is saved first (notes).
    void GravaContainerEditado();
    void Pesquisa(const QString& sql, const QString& campo, vcl::DBEdit* edit,
                  void (TF_OrdemVendaExportacaoDetalheContainer::*saida)(vcl::Component*));
    void Recusa(const QString& mensagem, vcl::Control* edit);

    TF_OrdemVendaExportacaoDetalhe* detalhe_;
    bool editaContainer_ = true;
    bool reabrindo_ = false;
};

}  // namespace ov
