#pragma once
// The direct purchase order list ("Compra Direta") on the library's second
// connection: the orders of one company and period (origin "C") or of one
// export order (origin "O"), their selection for sending and the send
// button. It owns the order dataset (MainTable) that the purchase order
// editor works on, and the materials parameters its sub-windows read.
//
// The export order window creates it with the host's connection parameters
// to run one editor operation and releases it again; the second connection
// is created here when none exists and freed only by the window that made it.

#include "db/Query.h"
#include "framework/C_EntryGridXE.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"

#include <QPointer>

namespace ov {

class TF_OrdemCompraDiretaDetalhe;

class TF_OrdemCompraDireta : public fw::TCF_EntryGridXE {
public:
    explicit TF_OrdemCompraDireta(vcl::Component* owner);
    TF_OrdemCompraDireta(vcl::Component* owner, const QString& AServerName, const QString& AUserName,
                         const QString& APassword, const QString& ADefaultCompany);
    ~TF_OrdemCompraDireta() override;

    bool vSelecao = false;
    bool destroyGlobalLibrary = false;
    QString OrigemOrdemCompra;
    double IdOrdemVenda = 0;
    int vCodEmpresa = 0;

    db::Query Q_Parametros;
    vcl::Panel* pnlFiltro;
    vcl::DBLookupComboBox* cmbEmpresa;
    vcl::DateEdit* edtDateInicial;
    vcl::DateEdit* edtDateFinal;
    vcl::DBGrid* cxGridPrincipalDBTV;
    vcl::Panel* pnlSelecao;
    vcl::Button* btnSelecionarTodos;
    vcl::Button* btnDesmarcarTodos;
    vcl::Button* btnInverterSelecao;
    vcl::SpeedButton* btnEnviarOrdemCompra;

    TF_OrdemCompraDiretaDetalhe* F_OrdemCompraDiretaDetalhe = nullptr;

    bool possuiItens(double numeroOrdemCompra, double anoOrdemCompra);
    bool ExisteOrdemCompra(double ano, double numero);
    void SelecionaTodos(int selecao);
    void InverterSelecao();
    int QuantidadeSelecionada();
    void PreencheSelecaoEnvio();
    // The company the window works for (qryEmpresa's current row).
    double EmpresaAtual() const;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void FormDestroy(vcl::Component* Sender);
    void B_LocalizaClick(vcl::Component* Sender);
    void B_NovoClick(vcl::Component* Sender);
    void B_AlteraClick(vcl::Component* Sender);
    void B_ExcluiClick(vcl::Component* Sender);
    void B_PrintClick(vcl::Component* Sender);
    void btnEnviarOrdemCompraClick(vcl::Component* Sender);
    void btnSelecionarTodosClick(vcl::Component* Sender);
    void btnDesmarcarTodosClick(vcl::Component* Sender);
    void btnInverterSelecaoClick(vcl::Component* Sender);
    void cmbEmpresaCloseUp(vcl::Component* Sender);
    void cxGridPrincipalDBTVSELECIONADOPropertiesValidate(db::Field& Sender);
    void MainTableAfterInsert(db::DataSet& DataSet);
    void MainTableBeforePost(db::DataSet& DataSet);
    void MainTableAfterOpen(db::DataSet& DataSet);
    void MainTableAfterPostLista(db::DataSet& DataSet);

private:
    TF_OrdemCompraDireta(vcl::Component* owner, bool criouConexao);
    void Monta();
    bool Selecionavel();
    // Writes the selection mark of the current row without queuing an update.
    void Marca(int selecao);
};

// The list in use; the editor and its sub-windows read its MainTable,
// qryEmpresa and Q_Parametros through it.
extern QPointer<TF_OrdemCompraDireta> F_OrdemCompraDireta;

// The second connection for the purchase order windows: created with the
// given parameters when none exists (true), an existing one used as it is (false).
bool ConectaGlobalLibrary(const QString& servidor, const QString& usuario, const QString& senha,
                          const QString& empresa);

}  // namespace ov
