/*
 * Produces the documents ticked for the ticked invoices of an order and records each one as
 * printed or mailed. Scrolling the invoices reloads the document list, and scrolling the documents
 * loads the matching model. B_EnviarClick walks both lists and lets the model's TIPO choose
 * between a word-processor file and a report. Both generators leave their output path in
 * NomeArquivo when a file is made, and the mail step picks it up from there. The executando flag
 * keeps the document list still while code moves through the invoices. FormShow must come first,
 * as it creates the folder the files go into.
 */
#include "trade/exportorder/U_OrdemVendaExportacaoDocumentos.h"

#include "framework/U_Biblioteca.h"
#include "framework/U_Preview.h"
#include "office/ModeloDocumento.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Settings.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDocumentosEmail.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/Services.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

// These texts are both the entries of the destination list and the values compared later, so a
// change of wording here stays consistent.
const QString kImpressora = u"Impressora"_s;
const QString kEmail = u"E-mail"_s;
// Possible values of Grid, which remembers the grid clicked last.
const QString kViewInvoices = u"cxGrid1DBTableView1"_s;
const QString kViewDocumentos = u"cxGrid2DBTableView1"_s;

// The word processor: the configured command, else LibreOffice when installed.
QString EditorTexto()
{
    // A configured command wins. If it is blank, the search on the path is used, and that returns
    // an empty string when nothing is found; AbreDocumentoWord then falls back to the desktop's
    // opener.
    const rtl::UserSettings config(u"\\Software\\Veltrana\\Patches\\Documentos"_s);
    const QString configurado = config.ReadString(u"EditorTexto"_s).trimmed();
    if (!configurado.isEmpty())
        return configurado;
    return QStandardPaths::findExecutable(u"libreoffice"_s);
}

}  // namespace

// Connects every query to the shared session, takes the SQL from the named resources and builds
// the two grids. Nothing is opened here: the order is not read until FormShow.
TF_OrdemVendaExportacaoDocumentos::TF_OrdemVendaExportacaoDocumentos(vcl::Component* owner,
                                                                     TF_OrdemVendaExportacao* lista)
    : fw::TF_Single_Form5(owner, u"F_OrdemVendaExportacaoDocumentos"_s),
      Q_Invoices(fw::Sessao(), u"Data_Base"_s),
      Q_Documentos(fw::Sessao(), u"Data_Base"_s),
      Q_ModeloDocumento(fw::Sessao(), u"Data_Base"_s),
      Q_Reports(fw::Sessao(), u"Data_Base"_s),
      Q_ModeloDocumentoQuery(fw::Sessao(), u"Data_Base"_s),
      Q_Param(fw::Sessao(), u"Data_Base"_s),
      Q_Temp(fw::Sessao(), u"Data_Base"_s),
      lista_(lista)
{
    using T = TF_OrdemVendaExportacaoDocumentos;
    vcl::FormBuilder b(this);
    b.form().caption(u"Enviar Documentos"_s).onShow(&T::FormShow);

    b.add(VCL_M(Label1), ToolBar1).caption(u"Destino"_s);
    // A list, not free text: a typed destination would log a send that never happened.
    b.add(VCL_M(ComboBox1), ToolBar1).items({kImpressora, kEmail})
        .with([](vcl::ComboBox* c) { c->SetStyle(vcl::csDropDownList); }).onChange(&T::ComboBox1Change);
    b.add(VCL_M(B_Enviar), ToolBar1).caption(u"&Enviar"_s).onClick(&T::B_EnviarClick);
    b.add(VCL_M(B_SelecionaTodos), ToolBar1).caption(u"Selecionar &Todos"_s).onClick(&T::B_SelecionaTodosClick);

    // With cached updates, posting a tick in ENVIAR stays in the dataset and is not sent to the
    // server. The grids and the selection button can therefore use the column as a plain working
    // mark.
    b.query(VCL_M(Q_Invoices)).sql(Sql(u"Documentos.Q_Invoices"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_Invoices)).afterScroll(&T::Q_InvoicesAfterScroll);
    b.source(VCL_M(DS_Invoices), Q_Invoices);
    b.query(VCL_M(Q_Documentos)).sql(Sql(u"Documentos.Q_Documentos"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_Documentos)).afterScroll(&T::Q_DocumentosAfterScroll);
    b.source(VCL_M(DS_Documentos), Q_Documentos);
    b.query(VCL_M(Q_ModeloDocumento)).sql(Sql(u"Documentos.Q_ModeloDocumento"_s).linhas);
    b.query(VCL_M(Q_Reports)).sql(Sql(u"Documentos.Q_Reports"_s).linhas);
    b.source(VCL_M(DS_Reports), Q_Reports);
    b.query(VCL_M(Q_ModeloDocumentoQuery)).sql(Sql(u"Documentos.Q_ModeloDocumentoQuery"_s).linhas);
    b.query(VCL_M(Q_Param)).sql(Sql(u"Documentos.Q_Param"_s).linhas);
    b.query(VCL_M(Q_Temp));

    auto* corpo = new QWidget(this);
    auto* grade = new QHBoxLayout(corpo);
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    grade->addLayout(esquerda, 1);
    grade->addLayout(direita, 3);
    b.add(VCL_M(lblInvoices), corpo).caption(u"Invoices"_s).in(esquerda);
    b.add(VCL_M(cxGrid1), corpo).in(esquerda, 1);
    vcl::GridLevel* inv = cxGrid1->Level();
    inv->SetDataSource(&DS_Invoices);
    b.column(inv, u"cxGrid1DBTableView1NUMERO_INVOICE"_s, u"NUMERO_INVOICE"_s, u"Número"_s).readOnly();
    b.column(inv, u"cxGrid1DBTableView1ENVIAR"_s, u"ENVIAR"_s, u"Enviar"_s).checkBox();
    b.level(inv).onCellClick(&T::GradeCellClick);

    b.add(VCL_M(lblDocumentos), corpo).caption(u"Documentos"_s).in(direita);
    b.add(VCL_M(cxGrid2), corpo).in(direita, 1);
    vcl::GridLevel* doc = cxGrid2->Level();
    doc->SetDataSource(&DS_Documentos);
    doc->SetGroupBy(u"PASTA"_s);
    b.column(doc, u"cxGrid2DBTableView1PASTA"_s, u"PASTA"_s, u"Pasta"_s).hidden();
    // Columns that show past sendings and cannot be edited. The component name is the view's name
    // plus the field, so ENVIO becomes cxGrid2DBTableView1ENVIO.
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
    };
    for (const Coluna& k : {Coluna{"DESCRICAO", "Descrição", 230}, Coluna{"ENVIO", "Envio", 140},
                            Coluna{"USUARIO", "Usuário", 90}, Coluna{"DESCRICAO_FORMA_ENVIO", "Forma", 80}})
        b.column(doc, u"cxGrid2DBTableView1"_s + QLatin1String(k.campo), QLatin1String(k.campo), QString::fromUtf8(k.titulo))
            .readOnly()
            .width(k.largura);
    // Kept out of the loop above because it is the one visible document column the user can
    // change.
    b.column(doc, u"cxGrid2DBTableView1ENVIAR"_s, u"ENVIAR"_s, u"Enviar"_s).checkBox();
    b.level(doc).onCellClick(&T::GradeCellClick);
    ClientLayout()->addWidget(corpo, 1);
    resize(900, 480);
}

// The grid last clicked is the one the selection buttons act on.
void TF_OrdemVendaExportacaoDocumentos::GradeCellClick(vcl::GridLevel* nivel, vcl::LevelColumn*, int)
{
    Grid = nivel == cxGrid1->Level() ? kViewInvoices : kViewDocumentos;
}

TF_OrdemVendaExportacaoDocumentos::~TF_OrdemVendaExportacaoDocumentos()
{
    // The run-time data sets go before the queries they read.
    delete CurrentReport;
    // Cleared so that nothing reached during the rest of the destruction can use the deleted
    // report.
    CurrentReport = nullptr;
    conjuntos_.clear();
}

// Every showing gets a fresh folder object, replacing the one from the last showing. The flag is
// lowered before the lists open, so that scrolling reacts normally, and the destination starts at
// the first entry, the printer.
void TF_OrdemVendaExportacaoDocumentos::FormShow(vcl::Component* Sender)
{
    fw::TF_Single_Form5::FormShow(Sender);
    pasta_ = std::make_unique<PastaDocumentos>();
    TempZorpa = pasta_->caminho();
    executando = false;
    AbreListas();
    ComboBox1->SetItemIndex(0);
    HabilitaBotoes();
}

// Opens the invoices before the documents, because the document query needs the ID of the current
// invoice as well as the order. Parameters are set while each query is closed. Also used after a
// batch to show the new log entries.
void TF_OrdemVendaExportacaoDocumentos::AbreListas()
{
    const rtl::Variant ordem = lista_->MainTable.FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    Q_Invoices.Close();
    Q_Invoices.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(ordem);
    Q_Invoices.Open();
    Q_Documentos.Close();
    Q_Documentos.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(ordem);
    Q_Documentos.ParamByName(u"ID_INVOICE"_s).setValue(Q_Invoices.FieldByName(u"ID_INVOICE"_s).Value());
    Q_Documentos.Open();
}

// Sending needs at least one invoice and one document in the lists. Ticks are not looked at, so a
// batch with nothing ticked simply produces nothing.
void TF_OrdemVendaExportacaoDocumentos::HabilitaBotoes()
{
    const bool ha = !Q_Invoices.IsEmpty() && !Q_Documentos.IsEmpty();
    B_Enviar->SetEnabled(ha);
    B_SelecionaTodos->SetEnabled(ha);
}

void TF_OrdemVendaExportacaoDocumentos::ComboBox1Change(vcl::Component*)
{
    HabilitaBotoes();
}

// Keeps the documents in step with the invoice the user stands on. During a batch it must do
// nothing, or each move to the next invoice would reopen the list and drop the ticks being worked
// through. It also waits until AbreListas has opened the documents, since the order parameter is
// set there.
void TF_OrdemVendaExportacaoDocumentos::Q_InvoicesAfterScroll(db::DataSet&)
{
    if (executando || !Q_Documentos.Active())
        return;
    Q_Documentos.Close();
    Q_Documentos.ParamByName(u"ID_INVOICE"_s).setValue(Q_Invoices.FieldByName(u"ID_INVOICE"_s).Value());
    Q_Documentos.Open();
}

// Loads the model of the current document row. There is no test of executando here, because the
// batch relies on this handler to bring in the right model at each step. With an empty list the
// model query stays closed.
void TF_OrdemVendaExportacaoDocumentos::Q_DocumentosAfterScroll(db::DataSet&)
{
    Q_ModeloDocumento.Close();
    if (Q_Documentos.IsEmpty())
        return;
    Q_ModeloDocumento.ParamByName(u"id_modelo_documento"_s)
        .setValue(Q_Documentos.FieldByName(u"ID_MODELO_DOCUMENTO"_s).Value());
    Q_ModeloDocumento.Open();
}

// Ticks all rows of the grid clicked last; if none has been clicked yet, that means the documents.
// The flag is raised so that walking through the invoices does not reload the documents at each
// row, and Fim lowers it even if a post fails.
void TF_OrdemVendaExportacaoDocumentos::B_SelecionaTodosClick(vcl::Component*)
{
    executando = true;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{executando};
    db::DataSet& lista = Grid != kViewInvoices ? static_cast<db::DataSet&>(Q_Documentos) : Q_Invoices;
    for (lista.First(); !lista.Eof(); lista.Next()) {
        lista.Edit();
        lista.FieldByName(u"ENVIAR"_s).setValue(rtl::Variant(1));
        lista.Post();
    }
    lista.First();
}

// Runs the batch: for each ticked invoice, the ticked documents are generated and then printed or
// mailed one by one. The document list is not reloaded between invoices, so the same selection
// applies to all of them. An exception ends the whole batch, while documents logged before it stay
// logged.
void TF_OrdemVendaExportacaoDocumentos::B_EnviarClick(vcl::Component*)
{
    const QString destino = ComboBox1->Text();
    executando = true;
    // The lists are read again however the batch ends, so the flags and the log show what happened.
    struct Fim {
        TF_OrdemVendaExportacaoDocumentos* w;
        ~Fim()
        {
            // Lowered before the lists are reopened, so the scroll handlers work again. Exceptions
            // are swallowed because a destructor that lets one out ends the program, and an error
            // from the batch itself may already be on its way.
            w->executando = false;
            try {
                w->AbreListas();
                w->HabilitaBotoes();
            } catch (...) {
            }
        }
    } fim{this};

    for (Q_Invoices.First(); !Q_Invoices.Eof(); Q_Invoices.Next()) {
        if (Q_Invoices.FieldByName(u"ENVIAR"_s).AsInteger() != 1)
            continue;
        const double idInvoice = Q_Invoices.FieldByName(u"ID_INVOICE"_s).AsFloat();
        // A model listed once per earlier sender and form is produced once.
        QSet<double> feitos;
        // The set starts empty for each invoice. With ticked rows of models 7, 7 and 9 and two
        // ticked invoices, each invoice gets 7 and 9 once, which makes four documents.
        for (Q_Documentos.First(); !Q_Documentos.Eof(); Q_Documentos.Next()) {
            if (Q_Documentos.FieldByName(u"ENVIAR"_s).AsInteger() != 1)
                continue;
            const double modelo = Q_Documentos.FieldByName(u"ID_MODELO_DOCUMENTO"_s).AsFloat();
            if (feitos.contains(modelo))
                continue;
            feitos.insert(modelo);
            // Comes before mailing and logging: the mail step needs the file it makes, and a
            // document that fails here is not logged as sent.
            GeraDocumentoAtual();
            if (destino == kEmail) {
                EnviaPorEmail();
            } else {
                GravaLogImpressao(destino == kImpressora ? u"I"_s : u"E"_s, idInvoice);
            }
        }
    }
}

// Fallback for when scrolling has not left a model loaded; the handler is then called directly.
// TIPO D goes to the word-processor path and any other value to the report path.
void TF_OrdemVendaExportacaoDocumentos::GeraDocumentoAtual()
{
    if (!Q_ModeloDocumento.Active() || Q_ModeloDocumento.IsEmpty())
        Q_DocumentosAfterScroll(Q_Documentos);
    if (Q_Documentos.FieldByName(u"TIPO"_s).AsString() == u"D"_s)
        GeraDocumentoWord();
    else
        GeraRelatorio();
}

// Mails the file in NomeArquivo, so the generator must have run just before. The dialog is modal
// and tells through Enviou whether the message went out; closing it without sending leaves no log
// entry, and the batch goes on with the next document.
void TF_OrdemVendaExportacaoDocumentos::EnviaPorEmail()
{
    auto* d = vcl::createForm<TF_OrdemVendaExportacaoDocumentosEmail>(this, lista_->EmpresaSelecionada());
    d->arquivo = NomeArquivo;
    d->ShowModal();
    const bool enviou = d->Enviou;
    d->Free();
    // Logged once the server took it, so the invoice no longer shows as to send.
    if (enviou)
        GravaLogImpressao(u"E"_s, Q_Invoices.FieldByName(u"ID_INVOICE"_s).AsFloat());
}

// ---------------------------------------------------------------- report models

void TF_OrdemVendaExportacaoDocumentos::NewReport()
{
    // The previous report is deleted before its replacement is made, so one exists at a time. On
    // the first call the pointer is null, and deleting null does nothing.
    delete CurrentReport;
    CurrentReport = new report::Report(this, u"CurrentReport"_s);
    CurrentReport->BeforePrint = nullptr;
}

// Prepares the report for the current model: release the data sets of the last one, create an
// empty report, find the model by its description, build its data sets and load the layout.
// AssignParameters must follow, because the queries are built here but not opened.
void TF_OrdemVendaExportacaoDocumentos::LoadReport()
{
    if (CurrentReportID > 0)
        DestroyReportDataSource(CurrentReportID);
    NewReport();
    Q_Reports.Close();
    Q_Reports.ParamByName(u"NOME"_s).setValue(Q_ModeloDocumento.FieldByName(u"DESCRICAO"_s).Value());
    Q_Reports.Open();
    if (Q_Reports.IsEmpty())
        throw rtl::Exception(u"Modelo de documento \"%1\" não encontrado."_s
                                 .arg(Q_ModeloDocumento.FieldByName(u"DESCRICAO"_s).AsString()));
    // Set before the data sets are built, so that if building stops halfway, the next LoadReport
    // still finds a positive ID and releases what was made.
    CurrentReportID = Q_Reports.FieldByName(u"ID_MODELO_DOCUMENTO"_s).AsFloat();
    CreateReportDataSource(CurrentReportID);
    CurrentReport->Title = Q_Reports.FieldByName(u"DESCRICAO"_s).AsString();
    // The layout is loaded last, when the pipelines it works with already exist under their user
    // names.
    CurrentReport->LoadTemplate(Q_Reports.FieldByName(u"MODELO"_s).AsBytes());
}

// Turns each SQL statement stored with the model into a chain of query, data source and pipeline,
// kept in conjuntos_ under the upper-case name. A statement called Itens gives rbq_Itens,
// rbds_Itens and rbpl_Itens with the key ITENS. The queries stay closed until AssignParameters has
// filled their parameters.
void TF_OrdemVendaExportacaoDocumentos::CreateReportDataSource(double ReportID)
{
    // Used in error messages; it stays empty when no report is loaded.
    const QString modelo = Q_Reports.Active() ? Q_Reports.FieldByName(u"DESCRICAO"_s).AsString() : QString();
    Q_ModeloDocumentoQuery.Close();
    Q_ModeloDocumentoQuery.ParamByName(u"ID_MODELO_DOCUMENTO"_s).setValue(rtl::Variant(ReportID));
    Q_ModeloDocumentoQuery.Open();
    Q_Param.Close();
    Q_Param.ParamByName(u"ID_MODELO_DOCUMENTO"_s).setValue(rtl::Variant(ReportID));
    Q_Param.Open();
    for (Q_ModeloDocumentoQuery.First(); !Q_ModeloDocumentoQuery.Eof(); Q_ModeloDocumentoQuery.Next()) {
        const QString nome = Q_ModeloDocumentoQuery.FieldByName(u"NOME"_s).AsString();
        const QString sql = Q_ModeloDocumentoQuery.FieldByName(u"COMANDO_SQL"_s).AsString();
        // The statement comes from the database, so it is checked before its text is handed to a
        // query.
        ConfereInstrucaoDoModelo(sql, modelo, nome);
        ConjuntoDados c;
        c.query = std::make_unique<db::Query>(fw::Sessao(), u"Data_Base"_s);
        c.query->setName(u"rbq_"_s + nome);
        c.query->SQL().setText(sql);
        // A detail query reads its parameters from the master's data source. The master must
        // already be in the map, so it has to come earlier in the model's list of statements;
        // otherwise the model is rejected with both names in the message.
        if (Q_ModeloDocumentoQuery.FieldByName(u"ID_QUERY_MASTER"_s).AsFloat() != 0) {
            const QString mestre = Q_ModeloDocumentoQuery.FieldByName(u"MASTER_NAME"_s).AsString();
            auto it = conjuntos_.find(mestre.toUpper());
            if (it == conjuntos_.end())
                throw rtl::Exception(u"O modelo de documento \"%1\": a instrução \"%2\" depende de \"%3\", que não existe."_s
                                         .arg(modelo, nome, mestre));
            c.query->setDataSource(it->second.fonte.get());
        }
        // The list covers the whole model, so a name that this statement does not use is skipped.
        // The type is set for each match, but the default value just for parameters that are not
        // internal; the internal ones are filled later. A TIPO other than Numérico or Data is
        // treated as text.
        for (Q_Param.First(); !Q_Param.Eof(); Q_Param.Next()) {
            db::Param* p = c.query->Params().FindParam(Q_Param.FieldByName(u"NOME"_s).AsString());
            if (!p)
                continue;
            const QString tipo = Q_Param.FieldByName(u"TIPO"_s).AsString();
            const QString padrao = Q_Param.FieldByName(u"VALOR_DEFAULT"_s).AsString();
            const bool interno = Q_Param.FieldByName(u"PARAMETRO_INTERNO"_s).AsInteger() != 0;
            if (tipo == u"Numérico"_s) {
                p->setDataType(db::FieldType::Float);
                if (!interno) p->setAsFloat(rtl::StrToFloat(padrao));
            } else if (tipo == u"Data"_s) {
                p->setDataType(db::FieldType::DateTime);
                if (!interno) p->setAsDateTime(rtl::StrToDateTime(padrao));
            } else {
                p->setDataType(db::FieldType::String);
                if (!interno) p->setAsString(padrao);
            }
        }
        c.fonte = std::make_unique<db::DataSource>(c.query.get());
        c.fonte->setName(u"rbds_"_s + nome);
        c.pipeline = new report::DataPipeline(this, u"rbpl_"_s + nome);
        c.pipeline->SetUserName(nome);
        c.pipeline->SetDataSource(c.fonte.get());
        // Moving the set into the map is harmless to the links made above: the query and the
        // source live on the heap, so their addresses stay the same.
        conjuntos_[nome.toUpper()] = std::move(c);
    }
}

// Empties conjuntos_ completely; the ID passed in plays no part. The pipelines are freed
// explicitly because the map holds them as plain pointers, while the queries and sources go with
// their entries.
void TF_OrdemVendaExportacaoDocumentos::DestroyReportDataSource(double)
{
    // Details first: they read their masters' data sources.
    std::vector<QString> nomes;
    for (auto& [nome, c] : conjuntos_) nomes.push_back(nome);
    for (auto it = nomes.rbegin(); it != nomes.rend(); ++it) {
        ConjuntoDados& c = conjuntos_[*it];
        if (c.pipeline) c.pipeline->Free();
        if (c.query) c.query->Close();
    }
    // Master links are cut before the map is cleared, so no query still points at a data source
    // that is destroyed ahead of it.
    for (auto& [nome, c] : conjuntos_)
        if (c.query) c.query->setDataSource(nullptr);
    conjuntos_.clear();
}

// Fills the parameters and opens the queries. The first pass closes all of them and copies in the
// text of any edit or combo box on this form that bears a parameter's name. The second pass sets
// the invoice and opens them. No query may be open before both passes have set its values.
void TF_OrdemVendaExportacaoDocumentos::AssignParameters(double)
{
    for (auto& [nome, c] : conjuntos_) {
        c.query->Close();
        for (int i = 0; i < c.query->ParamCount(); ++i) {
            db::Param& p = c.query->Params()[i];
            if (auto* controle = FindComponent(p.Name())) {
                if (auto* e = dynamic_cast<vcl::CustomEdit*>(controle)) p.setAsString(e->Text());
                else if (auto* cb = dynamic_cast<vcl::CustomComboBox*>(controle)) p.setAsString(cb->Text());
            }
        }
    }
    const rtl::Variant invoice = Q_Invoices.FieldByName(u"ID_INVOICE"_s).Value();
    // Masters open before their details (the map is by name; open in creation order).
    Q_ModeloDocumentoQuery.First();
    for (; !Q_ModeloDocumentoQuery.Eof(); Q_ModeloDocumentoQuery.Next()) {
        auto it = conjuntos_.find(Q_ModeloDocumentoQuery.FieldByName(u"NOME"_s).AsString().toUpper());
        if (it == conjuntos_.end()) continue;
        db::Query& q = *it->second.query;
        q.Close();
        db::Param* p = q.Params().FindParam(u"id_invoice"_s);
        // A statement without id_invoice would not be tied to the invoice being sent, so the model
        // is refused instead of printed.
        if (!p)
            throw rtl::Exception(u"O modelo de documento \"%1\": a instrução \"%2\" não usa o parâmetro id_invoice."_s
                                     .arg(Q_Reports.FieldByName(u"DESCRICAO"_s).AsString(), it->first));
        p->setValue(invoice);
        q.Open();
    }
}

// Loads the model, opens its data for the current invoice and outputs it. For the printer the user
// gets a preview and nothing is written to NomeArquivo. For mail the report is printed to a PDF in
// the temporary folder, without a print dialog, and its path is left for EnviaPorEmail.
void TF_OrdemVendaExportacaoDocumentos::GeraRelatorio()
{
    LoadReport();
    AssignParameters(CurrentReportID);
    CurrentReport->Device = report::DeviceType::Screen;
    if (ComboBox1->Text() != kImpressora) {
        NomeArquivo = pasta_->novoArquivo(NomeArquivoSeguro(Q_Reports.FieldByName(u"DESCRICAO"_s).AsString(), u"relatorio"_s)
                                          + u".pdf"_s);
        CurrentReport->Device = report::DeviceType::PDFFile;
        CurrentReport->TextFileName = NomeArquivo;
        CurrentReport->ShowPrintDialog = false;
        CurrentReport->Print();
        gerados_ << NomeArquivo;
    } else {
        auto* preview = vcl::createForm<fw::TF_Preview>(this);
        preview->Execute(CurrentReport);
        preview->Free();
    }
}

// ---------------------------------------------------------------- word-processor models

void TF_OrdemVendaExportacaoDocumentos::GeraDocumentoWord()
{
    const QString modelo = Q_ModeloDocumento.FieldByName(u"DESCRICAO"_s).AsString();
    const QString sql = Q_ModeloDocumento.FieldByName(u"COMANDO_SQL"_s).AsString();
    // The statement is stored data, so it is checked before it reaches Q_Temp.
    ConfereInstrucaoDoModelo(sql, modelo, u"COMANDO_SQL"_s);
    Q_Temp.Close();
    Q_Temp.SQL().setText(sql);
    const QString nome = NomeArquivoSeguro(Q_ModeloDocumento.FieldByName(u"NOME_ARQUIVO"_s).AsString(), u"documento.docx"_s);
    // From here NomeArquivo names the working copy, which is filled below and then either opened
    // or attached to the mail.
    NomeArquivo = pasta_->grava(nome, Q_ModeloDocumento.FieldByName(u"MODELO"_s).AsBytes());

    db::Param* p = Q_Temp.Params().FindParam(u"id_invoice"_s);
    if (!p)
        throw rtl::Exception(u"O modelo de documento \"%1\" não usa o parâmetro id_invoice."_s.arg(modelo));
    p->setValue(Q_Invoices.FieldByName(u"ID_INVOICE"_s).Value());
    Q_Temp.Open();
    office::Valores valores;
    // Columns are listed even when the query finds no row; they then carry empty text, so the
    // model still receives a value for each name.
    for (const QString& coluna : Q_Temp.FieldNames())
        valores.append({coluna, Q_Temp.IsEmpty() ? QString() : Q_Temp.FieldByName(coluna).AsString()});
    Q_Temp.Close();
    office::PreencheModelo(NomeArquivo, valores);
    gerados_ << NomeArquivo;
    // Printing opens the document and waits for the editor. For mail the file is just left in
    // place for the next step.
    if (ComboBox1->Text() == kImpressora)
        AbreDocumentoWord(NomeArquivo);
}

// Opens the document for the user to print. With an editor known, the call returns when that
// process ends, so the batch handles one document at a time; through the desktop's opener it
// returns at once.
void TF_OrdemVendaExportacaoDocumentos::AbreDocumentoWord(const QString& Arquivo)
{
    const QString editor = EditorTexto();
    if (editor.isEmpty()) {
        // No word processor configured or installed: the desktop's opener.
        if (!application()->shell().Open(Arquivo, u"open"_s))
            throw rtl::Exception(u"Não há programa para abrir o documento %1."_s.arg(QFileInfo(Arquivo).fileName()));
        return;
    }
    // Run without a shell; the window waits (events still served) until it closes.
    QProcess processo;
    processo.setProgram(editor);
    // The path is passed as one separate argument, so spaces in it need no quoting.
    processo.setArguments({Arquivo});
    QEventLoop espera;
    QObject::connect(&processo, &QProcess::finished, &espera, &QEventLoop::quit);
    // Also ends the wait if the process fails, as a failed process does not always report that it
    // finished.
    QObject::connect(&processo, &QProcess::errorOccurred, &espera, &QEventLoop::quit);
    processo.start();
    // Allows 15 seconds for the start; after that the error text of the process goes into the
    // message.
    if (!processo.waitForStarted(15000))
        throw rtl::Exception(u"Não foi possível abrir o editor de texto \"%1\": %2"_s.arg(editor, processo.errorString()));
    // An editor that has already ended sent its signal before the loop began, and a quit at that
    // point has no effect. Waiting then would never end, so the state is checked first.
    if (processo.state() != QProcess::NotRunning)
        espera.exec();
}

void TF_OrdemVendaExportacaoDocumentos::GravaLogImpressao(const QString& FormaEnvio, double IdInvoice)
{
    // The ov:: is needed: inside the class the plain name finds this method, which hides the free
    // function. The two take the invoice and the form of sending in opposite order.
    ov::GravaLogImpressao(Q_Invoices.database(), IdInvoice, FormaEnvio);
}

}  // namespace ov
