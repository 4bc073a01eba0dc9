#pragma once
// "Enviar Documentos": the export documents of the current order, invoice by
// invoice, from the document models chosen for the order: report models
// (our template, with their stored statements as data sets) previewed or
// turned into PDF, and word-processor models (.docx/.odt) whose <<COLUMN>>
// placeholders are filled; to the printer (preview or the word processor) or
// by e-mail, one dialog per document. Printed and e-mailed documents are
// logged per invoice.

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/C_Form5.h"
#include "report/Pipeline.h"
#include "report/Report.h"
#include "trade/exportorder/regras/DocumentosExportacao.h"
#include "vcl/LevelGrid.h"
#include "vcl/StdCtrls.h"

#include <QPointer>
#include <map>
#include <memory>

namespace ov {

class TF_OrdemVendaExportacao;

class TF_OrdemVendaExportacaoDocumentos : public fw::TF_Single_Form5 {
public:
    TF_OrdemVendaExportacaoDocumentos(vcl::Component* owner, TF_OrdemVendaExportacao* lista);
    ~TF_OrdemVendaExportacaoDocumentos() override;

    vcl::Label* Label1;
    vcl::ComboBox* ComboBox1;          // Destino
    vcl::SpeedButton* B_Enviar;
    vcl::SpeedButton* B_SelecionaTodos;
    vcl::Label* lblInvoices;
    vcl::LevelGrid* cxGrid1;           // invoices (view cxGrid1DBTableView1)
    vcl::Label* lblDocumentos;
    vcl::LevelGrid* cxGrid2;           // documents (view cxGrid2DBTableView1)

    db::Query Q_Invoices;
    db::UpdateSQL Upd_Invoices;
    db::DataSource DS_Invoices;
    db::Query Q_Documentos;
    db::UpdateSQL Upd_Documentos;
    db::DataSource DS_Documentos;
    db::Query Q_ModeloDocumento;
    db::Query Q_Reports;
    db::DataSource DS_Reports;
    db::Query Q_ModeloDocumentoQuery;
    db::Query Q_Param;
    db::Query Q_Temp;

    bool executando = false;
    QString TempZorpa;
    QString NomeArquivo;
    QString Grid;
    double CurrentReportID = 0;
    report::Report* CurrentReport = nullptr;

    void FormShow(vcl::Component* Sender);
    void ComboBox1Change(vcl::Component* Sender);
    void B_EnviarClick(vcl::Component* Sender);
    void B_SelecionaTodosClick(vcl::Component* Sender);
    void Q_InvoicesAfterScroll(db::DataSet& DataSet);
    void Q_DocumentosAfterScroll(db::DataSet& DataSet);

    void LoadReport();
    void NewReport();
    void CreateReportDataSource(double ReportID);
    void AssignParameters(double ReportID);
    void DestroyReportDataSource(double ReportID);

    // Files produced so far (tests and the e-mail read them).
    const QStringList& ArquivosGerados() const { return gerados_; }

private:
    void GradeCellClick(vcl::GridLevel* Sender, vcl::LevelColumn* Column, int Row);
    void GeraRelatorio();
    void GeraDocumentoWord();
    void AbreDocumentoWord(const QString& Arquivo);
    void GravaLogImpressao(const QString& FormaEnvio, double IdInvoice);
    void HabilitaBotoes();
    void AbreListas();
    void GeraDocumentoAtual();
    void EnviaPorEmail();

    struct ConjuntoDados {
        std::unique_ptr<db::Query> query;
        std::unique_ptr<db::DataSource> fonte;
        report::DataPipeline* pipeline = nullptr;   // owned by the window
    };

    TF_OrdemVendaExportacao* lista_;
    std::unique_ptr<PastaDocumentos> pasta_;
    std::map<QString, ConjuntoDados> conjuntos_;   // by statement name
    QStringList gerados_;
};

}  // namespace ov
