#pragma once
// Sending approved purchase orders to their suppliers: per supplier the
// choice to send and the form ("Impresso", "E-Mail", "Web"). E-mail and web
// suppliers get each order as a PDF attached to an e-mail notification
// queued for the outside sender; paper suppliers' orders are previewed for
// printing. An order is marked sent only once its notification is queued or
// its pages were shown.
//
// The orders come from ZORPA.CLAUSULA_IN: numbers under key 20, years under 21.

#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "db/Query.h"
#include "framework/C_Single_FormXE.h"
#include "report/Report.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"

#include <QPointer>
#include <memory>

namespace fw {
class TEntidade;
}

namespace ov {

class TF_OrdemCompraDiretaEnviar : public fw::TCF_Single_FormXE {
public:
    explicit TF_OrdemCompraDiretaEnviar(vcl::Component* owner);
    ~TF_OrdemCompraDiretaEnviar() override;

    vcl::SpeedButton* b_Enviar;
    vcl::SpeedButton* b_SelecionarTodos;
    vcl::DBLookupComboBox* cmbRemetente;
    vcl::DBGrid* DBTVFornecedor;
    vcl::MenuItem* Enviar1;
    vcl::MenuItem* SelecionarTodos1;

    db::Query qryFornecedorGrid;
    db::MemDataSet Q_FornecedorGrid;
    db::DataSource DS_FornecedorGrid;
    db::Query qryFornecedor;
    db::MemDataSet Q_Fornecedor;
    db::Query qryRemetente;
    db::DataSource DS_Remetente;
    db::Query Q_Dados_Empresa;
    db::Query Q_Relatorio;
    db::Query Q_Solicitacao;   // the requisitions behind the current item
    report::Report* ppReport1;

    // Closes and opens the supplier rows of the selected orders.
    void AbreFornecedores();
    void AtualizarOrdemCompra(double Numero, double Ano);
    // The PDF of the last e-mail order (tests read it before it is removed).
    std::function<void(const QString& arquivo)> OnPdfGerado;

    void FormShow(vcl::Component* Sender);
    void b_EnviarClick(vcl::Component* Sender);
    void b_SelecionarTodosClick(vcl::Component* Sender);
    void DBTVFornecedorENVIAR_ORDEMPropertiesValidate(db::Field& Sender);
    void DBTVFornecedorFORMATO_ENVIOPropertiesValidate(db::Field& Sender);
    void Q_FornecedorGridAfterOpen(db::DataSet& DataSet);

private:
    int enviadas_ = 0;   // orders marked sent by the current send
    void MontaRelatorio();
    void AbreRelatorio(int chave, double numero, double ano);
    // Blocks of the printed order, for the current order of Q_Relatorio.
    QString TextoParcelas();
    QStringList CondicoesEspeciais();
    QStringList CondicoesEmpresa();
    QString Aprovadores();
    // The printed order's pieces its print handlers fill in (made by MontaRelatorio).
    struct PecasOrdem {
        report::Image* logo = nullptr;
        report::Label* cnpjEmpresa = nullptr;
        report::Label* cnpjFornecedor = nullptr;
        report::Memo* parcelas = nullptr;
        report::Label* sequencia = nullptr;
        int numeroItem = 0;   // the item's number within its order
        QString ordem;
        report::SubReport* solicitacoes = nullptr;
        report::Band* solicitacao = nullptr;
        report::Label* conta = nullptr;
        report::Label* obsSolicitacao = nullptr;
        report::DBText* textoObs = nullptr;
        report::Label* total = nullptr;
        report::Label* tituloCondicoes = nullptr;
        report::Memo* condicoes = nullptr;
        std::vector<report::Printable*> assinaturas;
        report::Label* aprovadoPor = nullptr;
        report::Memo* aprovadores = nullptr;
        report::Label* comprador = nullptr;
        report::DBText* fantasia = nullptr;
        report::Label* usuario = nullptr;
    } pecas_;
    void ppReport1BeforePrint();
    void CnpjEmpresaPrint();
    void CnpjFornecedorPrint();
    void CabecalhoBeforePrint();
    void SequenciaPrint();
    void SolicitacaoBeforePrint();
    void DetalheBeforePrint();
    void QuantidadePrint(report::Printable& Sender);
    void RodapeOrdemBeforePrint();
    void UsuarioPrint();
    // False when the notification could not be queued.
    bool GeraNotificacaoEmail(std::unique_ptr<fw::TEntidade> entidade, const QString& arquivo, const QString& nome);
    QString EmailsFornecedor(const rtl::Variant& idEntidade);
    bool propagando_ = false;
    bool logotipoCarregado_ = false;
    // Read from the configuration each time the report opens.
    QString mascaraCnpj_;
    bool planoUnificado_ = false;
    bool imprimeSolicitacoes_ = true;
};

extern QPointer<TF_OrdemCompraDiretaEnviar> F_OrdemCompraDiretaEnviar;

}  // namespace ov
