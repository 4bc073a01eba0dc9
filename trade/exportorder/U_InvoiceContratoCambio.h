#pragma once
// The exchange contracts of one export invoice: its advances and its
// applications, each a list of the invoice's contract movements that can be
// entered in place (bank and contract number, value, note) or through the
// movement windows (include, change, delete). A contract of any company of the
// order company's group may be used; an application shows the contract's rate
// and the value in reais.
//
// The invoice window holds it in its "Contrato de Câmbio" tab: it creates it
// with the invoice's id and the order's company, calls Abre() when the
// invoice is shown, and sets the hooks: AtualizaTotais (after a row is
// written), SaldoAplicar (its balance to apply), InvoiceEmEdicao and
// GravaInvoice (an invoice being inserted or edited is saved first). Shown on
// its own it works on the stored invoice.

#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/StdCtrls.h"

#include <functional>

namespace ov {

class TF_InvoiceContratoCambio : public vcl::Form {
public:
    TF_InvoiceContratoCambio(vcl::Component* owner, double idInvoice, int codigoEmpresa);

    vcl::GroupBox* gbAdiantamento;
    vcl::Panel* pnlAdiantamentoContrato;
    vcl::SpeedButton* btnIncluirAdiantamentoContrato;
    vcl::SpeedButton* btnAlteraAdiantamentoContrato;
    vcl::SpeedButton* btnExcluirAdiantamentoContrato;
    vcl::DBGrid* DTVAdiantamento;
    vcl::GroupBox* gbAplicacao;
    vcl::Panel* pnlAplicacoesContrato;
    vcl::SpeedButton* btnIncluirAplicacoesContrato;
    vcl::SpeedButton* btnAlterarAplicacoesContrato;
    vcl::SpeedButton* btnExcluirAplicacoesContrato;
    vcl::DBGrid* DTVAplicacao;

    db::UpdateSQL Upd_Adiantamento;
    db::Query Q_Adiantamento;
    db::DataSource DS_Adiantamento;
    db::UpdateSQL Upd_Aplicacao;
    db::Query Q_Aplicacao;
    db::DataSource DS_Aplicacao;
    db::Query Q_Parametros;

    std::function<void()> AtualizaTotais;
    std::function<rtl::Variant()> SaldoAplicar;
    std::function<bool()> InvoiceEmEdicao;
    std::function<bool()> InvoiceEmInsercao;
    std::function<void()> GravaInvoice;

    // Reads the export parameters and the order's preferred contract, opens
    // both lists and applies what the parameters allow.
    void Abre();
    bool PermiteVincular() const { return permiteVincular_; }

    void Q_AdiantamentoAfterOpen(db::DataSet& DataSet);
    void Q_AplicacaoAfterOpen(db::DataSet& DataSet);
    void Q_AdiantamentoAfterInsert(db::DataSet& DataSet);
    void Q_AplicacaoAfterInsert(db::DataSet& DataSet);
    void Q_AdiantamentoBeforePost(db::DataSet& DataSet);
    void Q_AplicacaoBeforePost(db::DataSet& DataSet);
    void Q_AdiantamentoAfterPost(db::DataSet& DataSet);
    void Q_AplicacaoAfterPost(db::DataSet& DataSet);
    void Q_AdiantamentoAfterDelete(db::DataSet& DataSet);
    void Q_AplicacaoAfterDelete(db::DataSet& DataSet);
    void DTVAdiantamentoCODIGO_BANCOPropertiesButtonClick(vcl::Component* Sender);
    void DTVAplicacaoCODIGO_BANCOPropertiesButtonClick(vcl::Component* Sender);
    void DTVAdiantamentoNUMERO_CONTRATOPropertiesButtonClick(vcl::Component* Sender);
    void DTVAplicacaoNUMERO_CONTRATOPropertiesButtonClick(vcl::Component* Sender);
    // Typed values of a row being edited.
    void DTVAdiantamentoCODIGO_BANCOPropertiesValidate(const rtl::Variant& valor);
    void DTVAplicacaoCODIGO_BANCOPropertiesValidate(const rtl::Variant& valor);
    void DTVAplicacaoNUMERO_CONTRATOPropertiesValidate(const QString& valor);
    void DTVAplicacaoVALORPropertiesValidate(const rtl::Variant& valor);
    void DTVAdiantamentoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void DTVAplicacaoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void btnIncluirAdiantamentoContratoClick(vcl::Component* Sender);
    void btnAlteraAdiantamentoContratoClick(vcl::Component* Sender);
    void btnExcluirAdiantamentoContratoClick(vcl::Component* Sender);
    void btnIncluirAplicacoesContratoClick(vcl::Component* Sender);
    void btnAlterarAplicacoesContratoClick(vcl::Component* Sender);
    void btnExcluirAplicacoesContratoClick(vcl::Component* Sender);

private:
    enum class Modo { Inclui, Altera, Exclui };
    void AbreMovimento(bool adiantamento, Modo modo);
    void NovaLinha(db::Query& q, bool adiantamento);
    void GravaLinha(db::Query& q, bool adiantamento);
    void Aplica(db::Query& q);
    void PesquisaBanco(db::Query& q);
    void PesquisaContrato(db::Query& q, bool aplicacao);
    void ValidaBanco(db::Query& q, const rtl::Variant& valor);
    void LigaCampos(db::Query& q, bool aplicacao);
    void CODIGO_BANCOChange(db::Field& Sender);
    void Q_AplicacaoNUMERO_CONTRATOChange(db::Field& Sender);
    void Q_AplicacaoVALORChange(db::Field& Sender);
    static void EditaSePreciso(db::DataSet& d);

    double idInvoice_;
    int codigoEmpresa_;
    bool permiteVincular_ = false;
    bool permiteLiquidar_ = false;
    bool ajustando_ = false;
    rtl::Variant bancoPreferencia_, nomeBancoPreferencia_, contratoPreferencia_;
    QString mascara_;
};

}  // namespace ov
