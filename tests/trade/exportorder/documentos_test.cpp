// The export documents of order 901 on the demo database: which invoices and
// models are listed, a batch to the printer (report previews and filled
// word-processor files, one log row per document), a batch by e-mail through
// a real SMTP server with the password asked and remembered sealed, and the
// refusals: a model whose statement is not one read-only query, a statement
// without id_invoice, a failed send.

#include "FrameFixture.h"
#include "ServidorSmtp.h"

#include "framework/U_Erro.h"
#include "mail/Senha.h"
#include "office/ModeloDocumento.h"
#include "rtl/Settings.h"
#include "trade/exportorder/U_AutenticaSenha.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDocumentos.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDocumentosEmail.h"
#include "trade/exportorder/regras/DocumentosExportacao.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace ov;

namespace {

// Exercises the document window of an export order from the choice of invoices and models down to
// the files, mails and log rows it leaves. SetUp redirects the user settings, adds a second
// invoice to order 901 and places the order list on that order; abre then opens the window on
// whatever order is current there. A batch runs inside the click on B_Enviar, so handlers for the
// modal windows it opens must be registered before the click. The results are read from the
// generated files, from a local SMTP server and, through logs, from the log table. The last two
// tests check the statement and file name rules without the fixture.
class DocumentosTest : public FrameTest {
protected:
    void SetUp() override
    {
        // The settings are redirected before anything reads or writes them, so a run neither
        // depends on nor changes the preferences of the person running it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias.path());
        qputenv("XDG_CONFIG_HOME", preferencias.path().toUtf8());
        qputenv("ERP_MAIL_KEY", "8f2c1d0e9b7a6554433221100ffeeddccbbaa99887766554433221100ffeeddc");
        // /bin/true exits at once with success, so a filled document is handed to an editor
        // without a word processor opening.
        rtl::UserSettings(u"\\Software\\Veltrana\\Patches\\Documentos"_s).WriteString(u"EditorTexto"_s, u"/bin/true"_s);
        FrameTest::SetUp();
        // A second invoice, so a batch covers two.
        executa(u"INSERT INTO ZORPA_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE, NUMERO_RESERVA, NOME_NAVIO) "
                u"VALUES (7401, 901, '45/SA', 'BK-99187', 'CMA CGM Tage')"_s);
        sincroniza();
        lista = vcl::createForm<TF_OrdemVendaExportacao>(fw::Aplicacao());
        lista->Show();
        ASSERT_TRUE(lista->MainTable.Locate(u"ID_ORDEM_VENDA"_s, rtl::Variant(901)));
        // Counts report previews in place of a person closing each one.
        seams.modal->on(u"F_Preview"_s, [this](vcl::Form&) { ++previews; });
    }
    void TearDown() override
    {
        // SetUp can stop before the list exists, hence the test for null. The form goes before the
        // base class tears down what it was built on.
        if (lista) lista->Free();
        FrameTest::TearDown();
        qunsetenv("XDG_CONFIG_HOME");
        rtl::ForgetEnvironmentSecret("ERP_MAIL_KEY");
    }

    // The window takes its order from the record current in lista, so a test wanting another order
    // moves the list first. The caller frees the window.
    TF_OrdemVendaExportacaoDocumentos* abre()
    {
        auto* w = vcl::createForm<TF_OrdemVendaExportacaoDocumentos>(lista, lista);
        w->Show();
        return w;
    }

    // Walks the whole dataset and goes back to its first record. The caller's position is lost, so
    // a test that edits a certain row has to locate it after calling this.
    QStringList coluna(db::DataSet& d, const QString& campo)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) r << d.FieldByName(campo).AsString();
        d.First();
        return r;
    }

    QStringList logs()
    {
        QStringList r;
        auto c = host->openCursor(u"SELECT ID_INVOICE, FORMA_ENVIO, USUARIO FROM ZORPA_VEN.LOG_IMPRESSAO_DOC_INVOICE "
                                  u"ORDER BY ID_LOG_IMPRESSAO_DOC_INVOICE"_s, {});
        std::vector<rtl::Variant> row;
        while (c->next(row))
            r << u"%1 %2 %3"_s.arg(row[0].toString(), row[1].toString(), row[2].toString());
        return r;
    }

    // Points company 1 at the loopback address. The port is a parameter because it is known only
    // once the test's server is running.
    void servidorDaEmpresa(int porta)
    {
        executa(u"UPDATE ZORPA_FIS.EMPRESA SET SMTP = '127.0.0.1', PORTA = :p WHERE CODIGO_EMPRESA = 1"_s,
                {db::BindValue{u"p"_s, porta}});
    }

    // The folder is deleted with the fixture, after TearDown has run.
    QTemporaryDir preferencias;
    TF_OrdemVendaExportacao* lista = nullptr;
    // Starts at 0 in each test, since the framework builds a new fixture object for every one.
    int previews = 0;
};

}  // namespace

TEST_F(DocumentosTest, ListsTheOrdersInvoicesAndOnlyTheModelsOfTheUsersFolders)
{
    auto* w = abre();
    EXPECT_EQ(coluna(w->Q_Invoices, u"NUMERO_INVOICE"_s), (QStringList{"41/SA", "45/SA"}));
    // Neither invoice has been logged yet, so both start ticked.
    EXPECT_EQ(coluna(w->Q_Invoices, u"ENVIAR"_s), (QStringList{"1", "1"}));
    // "Margem da Operação" sits in a folder of the board's group only.
    EXPECT_EQ(coluna(w->Q_Documentos, u"DESCRICAO"_s), (QStringList{"Instruções de Embarque", "Packing List"}));
    EXPECT_EQ(w->ComboBox1->Text(), u"Impressora"_s);
    EXPECT_EQ(w->ComboBox1->Style(), vcl::csDropDownList);
    EXPECT_TRUE(w->B_Enviar->Enabled());

    // An order without chosen models leaves both buttons off.
    ASSERT_TRUE(lista->MainTable.Locate(u"ID_ORDEM_VENDA"_s, rtl::Variant(902)));
    // The first window stays open meanwhile, and the second one must still follow the list to
    // order 902.
    auto* outra = abre();
    EXPECT_TRUE(outra->Q_Documentos.IsEmpty());
    EXPECT_FALSE(outra->B_Enviar->Enabled());
    EXPECT_FALSE(outra->B_SelecionaTodos->Enabled());
    outra->Free();
    w->Free();
}

TEST_F(DocumentosTest, APrinterBatchProducesEveryDocumentOfEveryInvoiceAndLogsIt)
{
    auto* w = abre();
    w->B_Enviar->Click();
    EXPECT_TRUE(seams.dialogs->texts().isEmpty()) << seams.dialogs->texts().join(u'|').toStdString();
    // Two invoices x two models: two report previews and two filled files, four log rows.
    EXPECT_EQ(previews, 2);
    // Reports sent to the printer are previewed and leave no file here, so only the two filled
    // documents are counted.
    ASSERT_EQ(w->ArquivosGerados().size(), 2);
    // Both rows of 901 come before those of 7401: the batch finishes all models of one invoice
    // before it takes the next.
    EXPECT_EQ(logs(), (QStringList{"901 I TESTE", "901 I TESTE", "7401 I TESTE", "7401 I TESTE"}));
    const QString primeiro = w->ArquivosGerados()[0], segundo = w->ArquivosGerados()[1];
    // Both invoices produce the same file name, so separate folders keep the second from
    // overwriting the first.
    EXPECT_NE(QFileInfo(primeiro).absolutePath(), QFileInfo(segundo).absolutePath());
    // The name comes from "Instruções de Embarque" with its accents dropped.
    EXPECT_EQ(QFileInfo(primeiro).fileName(), u"Instrucoes de Embarque.docx"_s);
    EXPECT_TRUE(QFileInfo(primeiro).absoluteFilePath().startsWith(w->TempZorpa));
    // The mask keeps only the read bits of group and others; comparing with an empty set means
    // neither may read the file.
    EXPECT_EQ(QFileInfo(primeiro).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    const QString texto = office::TextoDoModelo(primeiro);
    EXPECT_TRUE(texto.contains(u"Invoice: 41/SA"_s)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"Vessel: MSC Aurora / Booking BK-99120"_s)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"Please quote invoice 41/SA on every document."_s));
    // A leftover "<<" would be a field mark of the model that was never filled in.
    EXPECT_FALSE(texto.contains(u"<<"_s));
    EXPECT_TRUE(office::TextoDoModelo(segundo).contains(u"Invoice: 45/SA"_s));
    // Logged invoices come back unticked; the flags were only ever in memory.
    EXPECT_EQ(coluna(w->Q_Invoices, u"ENVIAR"_s), (QStringList{"0", "0"}));
    EXPECT_FALSE(w->executando);
    w->Free();
}

TEST_F(DocumentosTest, AReportModelToPdfRendersItsDetailRowsForEachInvoice)
{
    // Only the packing list, only the second invoice, to a PDF (the e-mail path without the dialog).
    auto* w = abre();
    // Unticks 41/SA, the first in the list, which leaves 45/SA.
    w->Q_Invoices.First();
    w->Q_Invoices.Edit();
    w->Q_Invoices.FieldByName(u"ENVIAR"_s).setValue(rtl::Variant(0));
    w->Q_Invoices.Post();
    ASSERT_TRUE(w->Q_Documentos.Locate(u"DESCRICAO"_s, rtl::Variant(u"Instruções de Embarque"_s)));
    w->Q_Documentos.Edit();
    w->Q_Documentos.FieldByName(u"ENVIAR"_s).setValue(rtl::Variant(0));
    w->Q_Documentos.Post();
    // Cancelling the dialog stops the sending but not the rendering, which happens before it. The
    // PDF is therefore there to inspect.
    seams.modal->on(u"F_OrdemVendaExportacaoDocumentosEmail"_s, [](vcl::Form& f) { f.SetModalResult(vcl::mrCancel); });
    // Index 0 is the printer and index 1 is e-mail.
    w->ComboBox1->SetItemIndex(1);
    w->B_Enviar->Click();
    // One invoice times one model. Unlike on the printer, the report now yields a file.
    ASSERT_EQ(w->ArquivosGerados().size(), 1);
    const QString pdf = w->ArquivosGerados()[0];
    EXPECT_EQ(QFileInfo(pdf).fileName(), u"Packing List.pdf"_s);
    QProcess p;
    // Needs pdftotext on the machine; without it waitForFinished returns false and the test stops
    // there. The final "-" sends the text to standard output, and -layout keeps the columns in
    // place.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // The two detail rows add up to the total looked for: 25.000,00 + 24.000,00 = 49.000,00.
    for (const char* esperado : {"PACKING LIST", "45/SA", "CMA CGM Tage", "FROZEN BONELESS BEEF - STRIPLOIN", "25.000,00",
                                 "FROZEN BONELESS BEEF - TOPSIDE", "24.000,00", "49.000,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // Nothing was mailed, so nothing is logged.
    EXPECT_TRUE(logs().isEmpty());
    w->Free();
}

TEST_F(DocumentosTest, SelectAllActsOnTheListLastClicked)
{
    // There is no column list, so the values depend on the table's column order: id, invoice,
    // user, date and way of sending. The row makes invoice 901 count as already sent, and it
    // starts unticked.
    executa(u"INSERT INTO ZORPA_VEN.LOG_IMPRESSAO_DOC_INVOICE VALUES (1, 901, 'TESTE', SYSDATE, 'I')"_s);
    auto* w = abre();
    EXPECT_EQ(coluna(w->Q_Invoices, u"ENVIAR"_s), (QStringList{"0", "1"}));
    EXPECT_EQ(coluna(w->Q_Documentos, u"ENVIAR"_s), (QStringList{"0", "0"}));
    w->B_SelecionaTodos->Click();   // no list clicked yet: the documents
    EXPECT_EQ(coluna(w->Q_Documentos, u"ENVIAR"_s), (QStringList{"1", "1"}));
    // The invoices keep their ticks, which shows that the button acts on one list at a time.
    EXPECT_EQ(coluna(w->Q_Invoices, u"ENVIAR"_s), (QStringList{"0", "1"}));
    // Stands in for a click on the invoice grid, as the window remembers the last list by its
    // view's name.
    w->Grid = u"cxGrid1DBTableView1"_s;
    w->B_SelecionaTodos->Click();
    EXPECT_EQ(coluna(w->Q_Invoices, u"ENVIAR"_s), (QStringList{"1", "1"}));
    EXPECT_FALSE(w->executando);
    w->Free();
}

TEST_F(DocumentosTest, AModelWhoseStatementChangesDataIsRefusedAndTheBatchStops)
{
    struct Caso {
        const char* sql;
        const char* mensagem;
    };
    // The cases are a plain change, a valid query with a change behind it, and a lone query that
    // fixes the invoice at 901. The last would fill every document with the same invoice, so it is
    // refused with a message of its own.
    const Caso casos[] = {
        {"DELETE FROM ZORPA_VEN.INVOICE WHERE ID_INVOICE = :id_invoice", "não é uma única consulta de leitura"},
        {"SELECT 1 FROM DUAL WHERE :id_invoice > 0; DELETE FROM ZORPA_VEN.INVOICE", "não é uma única consulta de leitura"},
        {"SELECT I.NUMERO_INVOICE FROM ZORPA_VEN.INVOICE I WHERE I.ID_INVOICE = 901", "não usa o parâmetro id_invoice"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        // Replaced before the window opens, so that the batch works with the new statement.
        executa(u"UPDATE ZORPA.MODELO_DOCUMENTO_QUERY SET COMANDO_SQL = :s WHERE ID_MODELO_DOCUMENTO_QUERY = 74021"_s,
                {db::BindValue{u"s"_s, QString::fromUtf8(c.sql)}});
        QStringList erros;
        // Registered again on each pass, because it captures the erros of that pass by reference.
        seams.modal->on(u"F_Erro"_s, [&](vcl::Form& f) {
            erros << dynamic_cast<fw::TF_Erro&>(f).Memo1->Text();
            f.SetModalResult(vcl::mrOk);
        });
        auto* w = abre();
        w->B_Enviar->Click();
        // Two invoices with two models could fail more than once, so a single error shows that the
        // batch ended at the first.
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros[0].contains(QString::fromUtf8(c.mensagem))) << erros[0].toStdString();
        EXPECT_TRUE(erros[0].contains(u"Instruções de Embarque"_s));
        // Both invoices still exist, so the refused DELETE never reached the table.
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_VEN.INVOICE WHERE ID_INVOICE IN (901, 7401)"_s).toInt(), 2);
        EXPECT_TRUE(logs().isEmpty());
        // The list follows the invoices again after the error.
        EXPECT_FALSE(w->executando);
        w->Free();
    }
}

TEST_F(DocumentosTest, EachEmailedDocumentGoesThroughItsOwnDialogAndTheRememberedPasswordIsSealed)
{
    ServidorSmtp smtp(u"teste@frigorifico-exemplo.com.br"_s, u"S3nha!"_s, true);
    // A port above 0 means the server is listening; without one the rest of the test has nothing
    // to talk to.
    ASSERT_GT(smtp.porta, 0);
    servidorDaEmpresa(smtp.porta);
    int pedidos = 0;
    seams.modal->on(u"F_AutenticaSenha"_s, [&](vcl::Form& f) {
        auto& s = dynamic_cast<TF_AutenticaSenha&>(f);
        EXPECT_EQ(s.edtEmail->Text(), u"teste@frigorifico-exemplo.com.br"_s);
        EXPECT_FALSE(s.edtEmail->Enabled());
        // Only the first request finds the field empty and types the password. The later ones must
        // find it filled in and the box ticked, which shows that it was stored after the first
        // send.
        if (pedidos++ == 0) {
            EXPECT_EQ(s.edtSenha->Text(), QString());
            EXPECT_FALSE(s.cbGravaSenha->Checked());
            s.edtSenha->SetText(u"S3nha!"_s);
            s.cbGravaSenha->SetChecked(true);
        } else {
            // Remembered from the first send.
            EXPECT_EQ(s.edtSenha->Text(), u"S3nha!"_s);
            EXPECT_TRUE(s.cbGravaSenha->Checked());
        }
        s.B_Confirma->Click();
    });
    QStringList assuntos;
    seams.modal->on(u"F_OrdemVendaExportacaoDocumentosEmail"_s, [&](vcl::Form& f) {
        auto& d = dynamic_cast<TF_OrdemVendaExportacaoDocumentosEmail&>(f);
        EXPECT_EQ(d.Caption(), u"Detalhes  do E-Mail"_s);
        d.Edit1->SetText(u"importador@cliente.cn"_s);
        // The subject is built from the file the dialog was opened for, so each message has its
        // own.
        d.Edit2->SetText(u"Documento %1"_s.arg(QFileInfo(d.arquivo).fileName()));
        assuntos << d.Edit2->Text();
        d.Memo1->SetText(u"Segue o documento."_s);
        d.SpeedButton2->Click();
    });
    auto* w = abre();
    w->ComboBox1->SetItemIndex(1);
    w->B_Enviar->Click();

    // Two invoices times two models give four dialogs, four successes and four messages.
    EXPECT_EQ(seams.dialogs->texts(), QStringList(4, u"E-mail enviado com sucesso..."_s));
    // Remembering the password fills it in but does not skip the question, so it is asked once per
    // document.
    EXPECT_EQ(pedidos, 4);
    const auto msgs = smtp.mensagens();
    ASSERT_EQ(msgs.size(), 4);
    QStringList anexos;
    for (const QJsonObject& m : msgs) {
        EXPECT_EQ(m[u"de"].toString(), u"teste@frigorifico-exemplo.com.br"_s);
        EXPECT_EQ(m[u"para"].toArray().first().toString(), u"importador@cliente.cn"_s);
        const QJsonArray a = m[u"anexos"].toArray();
        ASSERT_EQ(a.size(), 1);
        // The size sets a floor that an empty or cut-off attachment would not reach.
        EXPECT_GT(a[0][u"tamanho"].toInt(), 500);
        anexos << a[0][u"nome"].toString();
    }
    EXPECT_EQ(anexos, (QStringList{"Instrucoes de Embarque.docx", "Packing List.pdf", "Instrucoes de Embarque.docx",
                                   "Packing List.pdf"}));
    EXPECT_EQ(logs(), (QStringList{"901 E TESTE", "901 E TESTE", "7401 E TESTE", "7401 E TESTE"}));
    const QString guardada = valor(u"SELECT SENHA_AUTENTICACAO_MAIL FROM ZORPA_VEN.ENTIDADE WHERE ID_ENTIDADE = 7402"_s).toString();
    // The stored text carries a version mark, does not contain the password as typed, and must
    // decrypt back to it.
    EXPECT_TRUE(guardada.startsWith(u"v1:"_s));
    EXPECT_FALSE(guardada.contains(u"S3nha"_s));
    EXPECT_EQ(mail::Decrypt(guardada), u"S3nha!"_s);
    EXPECT_EQ(valor(u"SELECT GRAVAR_SENHA_AUTENTICACAO_MAIL FROM ZORPA_VEN.ENTIDADE WHERE ID_ENTIDADE = 7402"_s).toInt(), 1);
    // The password must not appear in clear in the strings the fixture collected either.
    for (const QString& s : enviados) EXPECT_FALSE(s.contains(u"S3nha"_s));
    w->Free();
}

TEST_F(DocumentosTest, AFailedSendSaysSoOnceAndLeavesThePasswordAsItWas)
{
    ServidorSmtp smtp(u"teste@frigorifico-exemplo.com.br"_s, u"S3nha!"_s, true);
    ASSERT_GT(smtp.porta, 0);
    servidorDaEmpresa(smtp.porta);
    // Differs from the password the server accepts, so confirming the pre-filled value leads to a
    // refusal.
    const QString lembrada = mail::Encrypt(u"antiga"_s);
    executa(u"UPDATE ZORPA_VEN.ENTIDADE SET SENHA_AUTENTICACAO_MAIL = :s, GRAVAR_SENHA_AUTENTICACAO_MAIL = 1 "
            u"WHERE ID_ENTIDADE = 7402"_s, {db::BindValue{u"s"_s, lembrada}});
    auto* w = abre();

    // Each case supplies the reply to the password window, and the rest of the send is the same
    // for both.
    struct Caso {
        const char* nome;
        std::function<void(TF_AutenticaSenha&)> responde;
    };
    const Caso casos[] = {
        {"senha recusada pelo servidor", [](TF_AutenticaSenha& s) {
             EXPECT_EQ(s.edtSenha->Text(), u"antiga"_s);   // pre-filled with the remembered one
             s.B_Confirma->Click();
         }},
        {"senha em branco, depois Cancelar", [this](TF_AutenticaSenha& s) {
             // Blanks alone count as no password: the window says so, stays unauthenticated, and
             // is then left with "Sair".
             s.edtSenha->SetText(u"   "_s);
             s.B_Confirma->Click();
             EXPECT_EQ(seams.dialogs->last().text, u"Informe a senha e confirme!"_s);
             EXPECT_FALSE(s.Autenticou);
             s.B_Sair->Click();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // One window serves both cases, so the messages of the first are cleared before the second
        // is counted.
        seams.dialogs->clear();
        // Only the packing list of the first invoice.
        w->Q_Invoices.Last();
        w->Q_Invoices.Edit();
        w->Q_Invoices.FieldByName(u"ENVIAR"_s).setValue(rtl::Variant(0));
        w->Q_Invoices.Post();
        w->Q_Documentos.First();
        w->Q_Documentos.Edit();
        w->Q_Documentos.FieldByName(u"ENVIAR"_s).setValue(rtl::Variant(0));
        w->Q_Documentos.Post();
        seams.modal->on(u"F_AutenticaSenha"_s, [&](vcl::Form& f) { c.responde(dynamic_cast<TF_AutenticaSenha&>(f)); });
        seams.modal->on(u"F_OrdemVendaExportacaoDocumentosEmail"_s, [](vcl::Form& f) {
            auto& d = dynamic_cast<TF_OrdemVendaExportacaoDocumentosEmail&>(f);
            d.Edit1->SetText(u"importador@cliente.cn"_s);
            d.SpeedButton2->Click();
            // The dialog closes with mrOk even though nothing went out; only Enviou tells a sent
            // mail from a failed one.
            EXPECT_EQ(d.ModalResult(), vcl::mrOk);
            EXPECT_FALSE(d.Enviou);
        });
        w->ComboBox1->SetItemIndex(1);
        w->B_Enviar->Click();
        // Filtered, because the blank password adds a message of its own in the second case.
        EXPECT_EQ(seams.dialogs->texts().filter(u"Problemas no envio do e-mail..."_s).size(), 1);
        EXPECT_TRUE(smtp.mensagens().isEmpty());
        EXPECT_TRUE(logs().isEmpty());
        // Compared in its encrypted form, so even storing the same password again under a new
        // encryption would be noticed.
        EXPECT_EQ(valor(u"SELECT SENHA_AUTENTICACAO_MAIL FROM ZORPA_VEN.ENTIDADE WHERE ID_ENTIDADE = 7402"_s).toString(), lembrada);
    }
    w->Free();
}

TEST_F(DocumentosTest, AUserWithoutAnEmployeeRecordCannotSend)
{
    // The sender's data are found through the employee record, so without it Q_Dados_Empresa comes
    // back empty.
    executa(u"DELETE FROM ZORPA_RH.FUNCIONARIO WHERE USERNAME = 'TESTE'"_s);
    int pedidos = 0;
    seams.modal->on(u"F_AutenticaSenha"_s, [&](vcl::Form&) { ++pedidos; });
    // Opened directly, without a batch or a document, since the refusal comes before either
    // matters.
    auto* d = vcl::createForm<TF_OrdemVendaExportacaoDocumentosEmail>(lista, 1);
    d->Show();
    EXPECT_TRUE(d->Q_Dados_Empresa.IsEmpty());
    d->Edit1->SetText(u"importador@cliente.cn"_s);
    d->SpeedButton2->Click();
    // The sending stops before the password is asked for, and the user sees a single message.
    EXPECT_EQ(pedidos, 0);
    EXPECT_EQ(seams.dialogs->texts(), QStringList{u"Problemas no envio do e-mail..."_s});
    d->Free();
}

TEST(DocumentosRegras, OnlyOneReadOnlyQueryPasses)
{
    // One trailing semicolon, surrounding blanks, lower case and outer parentheses are accepted.
    // Keywords inside a string, a quoted name or a comment do not count, so 'DELETE; UPDATE'
    // passes. FOR UPDATE is refused although it starts with SELECT, because it locks rows, and so
    // is a WITH that ends in a DELETE. An empty text is not a query.
    const std::pair<const char*, bool> casos[] = {
        {"SELECT * FROM ZORPA_VEN.INVOICE WHERE ID_INVOICE = :id_invoice", true},
        {"  select x from dual;  ", true},
        {"WITH A AS (SELECT 1 X FROM DUAL) SELECT X FROM A", true},
        {"SELECT 'DELETE; UPDATE' TEXTO, \"UPDATE\" FROM T -- DROP TABLE T", true},
        {"(SELECT 1 FROM DUAL)", true},
        {"DELETE FROM ZORPA_VEN.INVOICE", false},
        {"SELECT 1 FROM DUAL; DELETE FROM T", false},
        {"BEGIN ZORPA.PKG_ZORPA.SET_EMPRESA(1); END;", false},
        {"SELECT * FROM T FOR UPDATE", false},
        {"UPDATE T SET X = 1", false},
        {"WITH A AS (SELECT 1 FROM DUAL) DELETE FROM T", false},
        {"", false},
    };
    for (const auto& [sql, ok] : casos)
        EXPECT_EQ(InstrucaoDeLeitura(QString::fromUtf8(sql)), ok) << sql;
}

TEST(DocumentosRegras, StoredFileNamesStayInsideThePrivateFolder)
{
    // Only the part after the last slash or backslash is kept, leading dots go, and characters
    // unfit for a file name are dropped: "a\nb|c?.docx" loses the line break, the bar and the
    // question mark and becomes "abc.docx". When nothing is left, as with ".." or an empty name,
    // the fallback "documento" is used.
    const std::pair<const char*, const char*> casos[] = {
        {"Fatura.docx", "Fatura.docx"},
        {"../../etc/passwd", "passwd"},
        {"C:\\Modelos\\Packing.docx", "Packing.docx"},
        {"..", "documento"},
        {".bashrc", "bashrc"},
        {"a\nb|c?.docx", "abc.docx"},
        {"", "documento"},
    };
    for (const auto& [guardado, esperado] : casos)
        EXPECT_EQ(NomeArquivoSeguro(QString::fromUtf8(guardado), u"documento"_s), QString::fromUtf8(esperado)) << guardado;

    PastaDocumentos pasta;
    // The same name is stored twice on purpose: the second call must get a path of its own and not
    // replace the first file.
    const QString a = pasta.grava(NomeArquivoSeguro(u"../x"_s, u"documento"_s), "um");
    const QString b = pasta.grava(NomeArquivoSeguro(u"../x"_s, u"documento"_s), "dois");
    // The slash is part of the comparison, so a neighbouring folder whose name merely begins the
    // same way would not match.
    EXPECT_TRUE(QFileInfo(a).absoluteFilePath().startsWith(pasta.caminho() + u'/'));
    EXPECT_NE(a, b);
    // Clears the owner's read and write bits, which Qt may also report as those of the current
    // user, and expects nothing else to be set, not even execute.
    EXPECT_EQ(QFileInfo(a).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());
    EXPECT_EQ(QFileInfo(pasta.caminho()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}
