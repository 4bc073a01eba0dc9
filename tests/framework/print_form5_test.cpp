// The report windows of generation 5 on real widgets, real files and the
// host's database: the guarded preview and print, the exports to PDF and to
// spreadsheets (read back from the files), opening a spreadsheet, the export
// dialog and the consult window's title click.

#include "RelatorioFixture.h"

#include "framework/C_Consult_Form5.h"
#include "framework/C_Print_Form5.h"
#include "framework/U_Listagem5.h"
#include "framework/U_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "report/Testing.h"
#include "report/Viewer.h"
#include "rtl/Exception.h"
#include "vcl/DBGrids.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The tests compare message texts whole, so the blank before the line break and the \r\n itself
// are part of what must match.
const QString kSobrescrever = u"O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"_s;
const QString kExportado = u"Relatório exportado com sucesso"_s;
// Expected in two situations: no office suite is found on the PATH, or one is found but the
// desktop fails to open the file.
const QString kSemOffice = u"Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum destes softwares estão instalado!"_s;

// A report window as a feature writes one: its own preview and print handlers.
class TF_RelatorioTeste : public fw::TF_Print_Form5 {
public:
    explicit TF_RelatorioTeste(vcl::Component* owner) : fw::TF_Print_Form5(owner, u"F_RelatorioTeste"_s)
    {
        // The count rises and the guard is read before aoVisualizar runs, so a handler that throws
        // is still counted. BotaoClicado() has to be sampled in here because it is false again
        // once the click has returned.
        B_Visualiza->OnClick = [this](vcl::Component* s) {
            ++visualizacoes;
            emAndamento = BotaoClicado();
            remetente = s;
            if (aoVisualizar) aoVisualizar();
        };
        B_Imprime->OnClick = [this](vcl::Component*) { ++impressoes; };
    }
    int visualizacoes = 0;
    int impressoes = 0;
    bool emAndamento = false;
    vcl::Component* remetente = nullptr;
    std::function<void()> aoVisualizar;
};

// A file that cannot be opened reads as an empty array, so the result alone does not tell a
// missing file from an empty one.
QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly drops the earlier content, and the QFile destructor closes the file
// before the caller goes on. A failed ASSERT leaves just this helper, not the test that called it;
// it also requires the function to return void.
void grava(const QString& arquivo, const QByteArray& dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

}  // namespace

// Gives each test its own report window and temporary folder, and puts the PATH back afterwards,
// since office() changes it for the whole process.
class PrintFormTest : public RelatorioTest {
protected:
    void SetUp() override
    {
        RelatorioTest::SetUp();
        // Saved before a test can call office(), which builds its list from this copy and not from
        // the current PATH.
        caminhoOriginal = qgetenv("PATH");
        janela = vcl::createForm<TF_RelatorioTeste>(fw::Aplicacao());
    }
    void TearDown() override
    {
        // The environment outlives the fixture object, so without this line a later test in the
        // same process would search the altered PATH.
        qputenv("PATH", caminhoOriginal);
        // The window goes before the base tear-down, the reverse of the set-up order. Tests must
        // not free janela themselves, or it would be freed twice.
        janela->Free();
        RelatorioTest::TearDown();
    }
    // An office suite on the PATH (a program that does nothing), or none: the
    // folders of the machine's own suite leave the PATH.
    void office(bool instalado)
    {
        const QString bin = pasta.filePath(u"bin"_s);
        QDir().mkpath(bin);
        QFile soffice(bin + u"/soffice"_s);
        if (instalado) {
            soffice.open(QIODevice::WriteOnly);
            soffice.write("#!/bin/sh\nexit 0\n");
            soffice.close();
            // The execute permission makes the script count as a program when the PATH is
            // searched; its content alone would not.
            soffice.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        } else {
            // One test switches between both states while the same folder lives on, so the script
            // left by an earlier call has to go.
            soffice.remove();
        }
        QStringList caminho{bin};
        // A folder that holds either program name is dropped whole, along with the other programs
        // in it. With soffice in /usr/bin, a PATH of /usr/bin:/opt/x becomes bin:/opt/x. Starting
        // from the saved PATH keeps repeated calls from piling up entries.
        for (const QString& d : QString::fromLocal8Bit(caminhoOriginal).split(u':', Qt::SkipEmptyParts))
            if (!QFile::exists(d + u"/soffice"_s) && !QFile::exists(d + u"/libreoffice"_s))
                caminho << d;
        qputenv("PATH", caminho.join(u':').toLocal8Bit());
    }
    // googletest builds a new fixture object for each test, so files never carry over from one
    // test to the next; the folder is deleted with the object.
    QTemporaryDir pasta;
    QByteArray caminhoOriginal;
    TF_RelatorioTeste* janela = nullptr;
};

TEST_F(PrintFormTest, PreviewAndPrintRunGuardedOneAtATime)
{
    EXPECT_EQ(janela->Caption(), u"Relatorio"_s);
    EXPECT_FALSE(janela->B_Exportar->Visible());
    EXPECT_FALSE(janela->B_Envia->Visible());
    janela->Show();
    // A second click while the first still runs is ignored silently.
    janela->aoVisualizar = [&] { QTest::mouseClick(janela->B_Visualiza, Qt::LeftButton); };
    // The handler clicks its own button while it runs. The guard drops that inner click, so the
    // count stops at 1; without it the handler would call itself again and again.
    QTest::mouseClick(janela->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(janela->visualizacoes, 1);
    EXPECT_TRUE(janela->emAndamento);
    EXPECT_EQ(janela->remetente, janela->B_Visualiza);
    // The guard must be free again after a normal return, or later clicks would be ignored too.
    EXPECT_FALSE(janela->BotaoClicado());
    EXPECT_EQ(seams.dialogs->count(), 0);
    EXPECT_TRUE(seams.modal->shown().isEmpty());

    // An error in the handler reaches the error window and frees the guard.
    janela->aoVisualizar = [] { throw rtl::Exception(u"ORA-20001: falhou"_s); };
    // Answers the error window by name, so the click below can return instead of waiting for a
    // user.
    seams.modal->on(u"F_Erro"_s, [](vcl::Form& f) { f.SetModalResult(vcl::mrOk); });
    QTest::mouseClick(janela->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(seams.modal->shown(), QStringList{"F_Erro"});
    EXPECT_FALSE(janela->BotaoClicado());
    // Without this the next click would throw again.
    janela->aoVisualizar = nullptr;
    QTest::mouseClick(janela->B_Visualiza, Qt::LeftButton);
    QTest::mouseClick(janela->B_Imprime, Qt::LeftButton);
    // One run from the nested clicks, one that threw and one plain run make 3; the ignored inner
    // click adds nothing.
    EXPECT_EQ(janela->visualizacoes, 3);
    EXPECT_EQ(janela->impressoes, 1);

    // The printer set-up dialog.
    auto dialogo = std::make_shared<report::testing::ScriptedPrintDialog>();
    dialogo->fromPage = 2;
    dialogo->toPage = 4;
    // The scripted service replaces the real dialog, and its page range of 2 to 4, within the
    // maximum of 9, must end up in Settings.
    janela->PrintDialog1.setService(dialogo);
    janela->PrintDialog1.MaxPage = 9;
    janela->B_ConfiguraClick(janela);
    EXPECT_EQ(dialogo->calls, 1);
    EXPECT_EQ(janela->PrintDialog1.Settings.fromPage, 2);
    EXPECT_EQ(janela->PrintDialog1.Settings.toPage, 4);
}

TEST_F(PrintFormTest, PreviewShowsTheReportAndReleasesTheWindow)
{
    criaClientes(5);
    auto q = clientes();
    fw::TF_Listagem5 l(fw::Aplicacao());
    l.SetDataSet(q.get());
    int paginas = 0;
    // A QPointer turns null when its object is destroyed, so the last check proves that the
    // preview window was deleted and not merely hidden.
    QPointer<vcl::Form> vista;
    seams.modal->on(u"F_Preview"_s, [&](vcl::Form& f) {
        vista = &f;
        // The page count has to be read while the window is open, as the window no longer exists
        // when Preview returns. The reference cast throws if another type of form was shown.
        paginas = dynamic_cast<fw::TF_Preview&>(f).ppViewer1->PageCount();
        f.Close();
    });
    janela->Preview(janela, &l);
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(vista.isNull());
}

TEST_F(PrintFormTest, PdfExportAsksBeforeReplacingAFile)
{
    criaClientes(3);
    auto q = clientes();
    const QString arquivo = pasta.filePath(u"relatorio.pdf"_s);
    struct Caso {
        const char* nome;
        bool existe;
        // Zero means that no question is expected, so no answer is scripted for that case.
        int resposta;          // to the overwrite question
        QStringList mensagens;
        bool escrito;
    };
    const Caso casos[] = {
        {"a new file is written", false, 0, {kExportado}, true},
        {"No leaves the existing file untouched", true, vcl::mrNo, {kSobrescrever}, false},
        {"Yes replaces it", true, vcl::mrYes, {kSobrescrever, kExportado}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes what the case before wrote, so that a file found afterwards comes from this
        // case.
        QFile::remove(arquivo);
        if (c.existe) grava(arquivo, "um arquivo anterior");
        seams.dialogs->clear();
        if (c.resposta) seams.dialogs->answer(c.resposta);
        // The export changes settings on the report itself, as checked below, so a fresh report
        // per case keeps one case from preparing the next.
        fw::TF_Listagem5 l(fw::Aplicacao());
        l.SetDataSet(q.get());
        l.QRLabel1->Caption = u"Listagem Clientes"_s;
        auto& nome = l.DetailBand1->Add<report::DBText>();
        nome.DataField = u"NOME"_s;
        nome.Width = 200;
        janela->exportar_pdf(&l, arquivo);
        EXPECT_EQ(seams.dialogs->texts(), c.mensagens);
        if (c.existe) {
            EXPECT_EQ(seams.dialogs->shown().front().type, vcl::mtWarning);
        }
        // After a No the question is the one message, so the last type is still the warning; after
        // a Yes, or for a new file, the success message comes last.
        EXPECT_EQ(seams.dialogs->last().type, c.escrito ? vcl::mtInformation : vcl::mtWarning);
        if (c.escrito) {
            // The pages are joined before searching, so the check does not depend on which page a
            // text landed on.
            const QString texto = paginasPdf(arquivo).join(QString());
            EXPECT_TRUE(texto.contains(u"Listagem Clientes"_s));
            EXPECT_TRUE(texto.contains(u"Cliente 003"_s));
            // The export leaves the report set to PDF output with the print dialog off. Code that
            // goes on to print the same report object would find these values.
            EXPECT_EQ(l.Device, report::DeviceType::PDFFile);
            EXPECT_FALSE(l.ShowPrintDialog);
        } else {
            EXPECT_EQ(conteudo(arquivo), QByteArray("um arquivo anterior"));
        }
    }
}

TEST_F(PrintFormTest, SpreadsheetExportWritesTypedCellsAndOffersToOpenThem)
{
    criaClientes(3);
    // This row leaves VALOR and EMISSAO null, which gives the sheet a row to test empty cells
    // with.
    executa(u"INSERT INTO ZORPA.TESTE_CLIENTE (ID, NOME) VALUES (4, 'Sem valor')"_s);
    auto q = clientes();
    // The header row takes the display label where one is set; the other columns show their field
    // names.
    q->FieldByName(u"NOME"_s).setDisplayLabel(u"Nome do cliente"_s);
    const QString arquivo = pasta.filePath(u"clientes.xlsx"_s);
    struct Caso {
        const char* nome;
        bool office;
        bool abrirOk;
        int resposta;
        int aberturas;
        QString depois;   // the message after the question, if any
    };
    const Caso casos[] = {
        {"No: only written", true, true, vcl::IDNO, 0, {}},
        {"Yes: opened by the desktop", true, true, vcl::IDYES, 1, {}},
        {"Yes without an office suite", false, true, vcl::IDYES, 0, kSemOffice},
        {"Yes and the desktop cannot open it", true, false, vcl::IDYES, 1, kSemOffice},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(arquivo);
        office(c.office);
        // New seams give each case empty dialog and shell records, so the counts below start from
        // zero.
        seams = vcl::testing::installTestSeams(*fw::Aplicacao());
        seams.shell->result = c.abrirOk;
        seams.dialogs->answer(c.resposta);
        janela->exportar_excel2(q.get(), arquivo);

        // Fatal on purpose: front() on an empty list would be undefined behaviour.
        ASSERT_GE(seams.dialogs->count(), 1);
        const vcl::DialogRequest& pergunta = seams.dialogs->shown().front();
        EXPECT_EQ(pergunta.text, u"Exportação concluída! \r\nDeseja visualizar a planilha?"_s);
        EXPECT_EQ(pergunta.caption, u".:: Processo Concluído ::."_s);
        EXPECT_EQ(pergunta.type, vcl::mtConfirmation);
        // The last case counts one opening although it fails, because the desktop was asked;
        // without an office suite the desktop is not asked at all.
        EXPECT_EQ(int(seams.shell->calls().size()), c.aberturas);
        if (c.aberturas) {
            EXPECT_EQ(seams.shell->calls().front().target, arquivo);
        }
        if (c.depois.isEmpty()) {
            EXPECT_EQ(seams.dialogs->count(), 1);
        } else {
            ASSERT_EQ(seams.dialogs->count(), 2);
            EXPECT_EQ(seams.dialogs->last().text, c.depois);
            EXPECT_EQ(seams.dialogs->last().caption, u".:: Advertência ::."_s);
            EXPECT_EQ(seams.dialogs->last().type, vcl::mtWarning);
        }
    }

    // Reads the file of the last case. The export writes it before asking, so it is there whatever
    // the answer was.
    const Planilha p(arquivo);
    EXPECT_EQ(p.folhas, (QStringList{u"Relatório"_s, u"Sheet2"_s}));
    struct Celula {
        const char* ref;
        const char* tipo;
        QString valor;
    };
    // Row 1 holds the titles, so client 1 is in row 2 and client 4 in row 5. D2 is a day number: 1
    // January 2024 is 45292, and 31 + 29 + 1 days more give 45353.
    const Celula celulas[] = {
        {"A1", "s", u"ID"_s},        {"B1", "s", u"Nome do cliente"_s},
        {"C1", "s", u"VALOR"_s},     {"D1", "s", u"EMISSAO"_s},
        {"A2", "n", u"1"_s},         {"B2", "s", u"Cliente 001"_s},
        {"C2", "n", u"1234.5"_s},    {"D2", "n", u"45353"_s},   // 02/03/2024
        {"A5", "n", u"4"_s},         {"C5", "", u"<nada>"_s},   // no number for a null
    };
    for (const Celula& c : celulas) {
        EXPECT_EQ(p.tipo(c.ref), QLatin1String(c.tipo)) << c.ref;
        EXPECT_EQ(p.texto(c.ref), c.valor) << c.ref;
    }
    // A spreadsheet stores a date as a plain number, so a cell style is what makes it appear as a
    // date.
    EXPECT_NE(p.celulas.at(u"D2"_s).estilo, 0);   // shown as a date

    // A file that cannot be written.
    seams.dialogs->clear();
    // The parent folders do not exist, so the file cannot be created. The error has to be the
    // single message, with no question about viewing the sheet after it.
    janela->exportar_excel2(q.get(), pasta.filePath(u"nao/existe/clientes.xlsx"_s));
    EXPECT_EQ(seams.dialogs->texts(), QStringList{u"Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                                          "Office ou OpenOffice."_s});
}

TEST_F(PrintFormTest, ExcelExportTypesCellsByTheirTextAndWidensColumns)
{
    criaClientes(2);
    // VALOR_TEXTO is a text column in the query, so a numeric cell in B2 shows that the export
    // went by the text: "12,5" with a decimal comma becomes 12.5.
    const QString sql = u"SELECT NOME, '12,5' VALOR_TEXTO, EMISSAO FROM ZORPA.TESTE_CLIENTE ORDER BY ID"_s;
    auto q = clientes(sql);
    const QString arquivo = pasta.filePath(u"excel.xlsx"_s);
    janela->exportar_excel(q.get(), arquivo, 2);
    EXPECT_EQ(seams.dialogs->texts(), QStringList{kExportado});
    // The wait cursor is set once, and a depth of zero shows that it was taken back when the
    // export ended.
    EXPECT_EQ(seams.cursor->history(), std::vector<vcl::TCursor>{vcl::crSQLWait});
    EXPECT_EQ(seams.cursor->depth(), 0);
    Planilha p(arquivo);
    EXPECT_EQ(p.texto("A1"), u"NOME"_s);
    EXPECT_EQ(p.texto("B1"), u"VALOR_TEXTO"_s);
    EXPECT_EQ(p.tipo("B2"), u"n"_s);
    EXPECT_EQ(p.texto("B2"), u"12.5"_s);
    EXPECT_EQ(p.tipo("A3"), u"s"_s);
    EXPECT_EQ(p.texto("C2"), u"<nada>"_s);   // only two columns
    // The widest text wins, with 5 added for data and 3 for a title. In column A "Cliente 001"
    // gives 11 + 5 = 16 against 4 + 3 = 7 for "NOME"; in column B the title gives 11 + 3 = 14
    // against 4 + 5 = 9 for "12,5".
    EXPECT_NEAR(p.larguras[0], 11 + 5 + 0.71, 0.1);      // "Cliente 001" + 5
    EXPECT_NEAR(p.larguras[1], 11 + 3 + 0.71, 0.1);      // "VALOR_TEXTO" + 3

    // Answering No to the overwrite question leaves the file; an empty query
    // gives no header row.
    seams.dialogs->clear();
    const QByteArray antes = conteudo(arquivo);
    seams.dialogs->answer(vcl::mrNo);
    janela->exportar_excel(q.get(), arquivo, 0);
    EXPECT_EQ(seams.dialogs->texts(), QStringList{kSobrescrever});
    EXPECT_EQ(conteudo(arquivo), antes);
    auto vazia = clientes(u"SELECT NOME FROM ZORPA.TESTE_CLIENTE WHERE 1 = 0"_s);
    seams.dialogs->answer(vcl::mrYes);
    janela->exportar_excel(vazia.get(), arquivo, 0);
    // The file held cells before, so finding none also shows that the Yes replaced the old
    // content.
    EXPECT_TRUE(Planilha(arquivo).celulas.empty());
}

TEST_F(PrintFormTest, ExportDialogSavesToTheChosenFormatAndPath)
{
    criaClientes(2);
    auto q = clientes();
    fw::TF_Listagem5 l(fw::Aplicacao());
    l.SetDataSet(q.get());
    const QString base = pasta.filePath(u"lista.xlsx"_s);
    struct Caso {
        const char* nome;
        QString caminho;      // typed; "?" picks it with the file button
        QString formato;
        QStringList mensagens;
        QString escrito;
    };
    const Caso casos[] = {
        {"no path", QString(), u"Excel"_s,
         {u"Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"_s}, QString()},
        {"PDF always gets .pdf", base, u"PDF"_s, {kExportado}, base + u".pdf"_s},
        {"Excel at the path chosen with the file button", u"?"_s, u"Excel"_s,
         {u"Exportação concluída! \r\nDeseja visualizar a planilha?"_s}, pasta.filePath(u"escolhido.xlsx"_s)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        seams.dialogs->clear();
        // Answers No to every question, so the finished spreadsheet is not opened.
        seams.dialogs->rule = [](const vcl::DialogRequest&) { return vcl::IDNO; };
        QString formatoInicial;
        bool focoNoCaminho = false;
        // The script runs inside exportar_relatorio, while the dialog is up. It stores what it
        // sees in locals, which are checked after the call returns.
        seams.modal->push([&](vcl::Form& f) {
            auto& e = dynamic_cast<fw::TF_RelatorioExportar&>(f);
            EXPECT_EQ(e.Caption(), u"Exportar"_s);
            EXPECT_EQ(e.B_Localiza->Caption(), u"Sa&lvar"_s);
            EXPECT_FALSE(e.b_detalhe->Visible());
            EXPECT_FALSE(e.b_imprime->Visible());
            EXPECT_EQ(e.Q_Registro, q.get());
            EXPECT_EQ(e.ppRelatorio, &l);
            EXPECT_EQ(e.NumeroTotalColunas, 3);
            formatoInicial = e.cxComboFormaExportar->Text();
            if (c.caminho == QLatin1String("?")) {
                // The chosen name has no extension, yet the file expected on disk is
                // escolhido.xlsx, so the extension must be added on the way.
                e.SaveDialog1.Pergunta = [&](const fw::TSaveDialog&) { return pasta.filePath(u"escolhido"_s); };
                QTest::mouseClick(e.b_arquivo, Qt::LeftButton);
            } else {
                e.caminho->SetText(c.caminho);
            }
            e.cxComboFormaExportar->SetText(c.formato);
            QTest::mouseClick(e.B_Localiza, Qt::LeftButton);
            // Read before Close, while the dialog still has an active control.
            focoNoCaminho = e.ActiveControl() == e.caminho;
            e.Close();
        });
        janela->exportar_relatorio(q.get(), &l, 3);
        EXPECT_EQ(formatoInicial, u"Excel"_s);
        EXPECT_EQ(seams.dialogs->texts(), c.mensagens);
        // Focus returns to the path box just in the case that wrote nothing, where the path was
        // missing.
        EXPECT_EQ(focoNoCaminho, c.escrito.isEmpty());
        if (!c.escrito.isEmpty()) {
            EXPECT_TRUE(QFile::exists(c.escrito)) << c.escrito.toStdString();
        }
    }
    // The PDF export appends to the typed name and does not replace its ending: lista.xlsx becomes
    // lista.xlsx.pdf, and nothing is written at lista.xlsx.
    EXPECT_FALSE(QFile::exists(base));
    // The two files are lista.xlsx.pdf and escolhido.xlsx; the case without a path must leave
    // none.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(PrintFormTest, ConsultWindowOrdersItsQueryByTheClickedTitle)
{
    criaClientes(3);
    auto* consulta = vcl::createForm<fw::TF_Consult_Form5>(fw::Aplicacao(), u"F_Consulta"_s);
    EXPECT_EQ(consulta->B_Localiza->Caption(), u"&Localizar"_s);
    EXPECT_FALSE(consulta->b_grafico->Visible());
    db::Query q(fw::Sessao(), u"Data_Base"_s);
    q.SQL().setLines({u"SELECT * FROM (SELECT ID, NOME, VALOR FROM ZORPA.TESTE_CLIENTE)"_s});
    db::DataSource fonte(&q);
    // The window owns the grid and frees it, so there is no delete here.
    auto* grade = new vcl::DBGrid(consulta, u"DBGrid1"_s, vcl::GridKind::Grid, consulta);
    grade->SetDataSource(&fonte);
    grade->OnTitleClick = [consulta](vcl::GridColumn* c) { consulta->CliqueTitulo(c); };
    grade->AddColumn(u"ID"_s);
    grade->AddColumn(u"VALOR"_s);
    q.Open();
    const QString base = u"SELECT * FROM (SELECT ID, NOME, VALOR FROM ZORPA.TESTE_CLIENTE)"_s;
    struct Caso {
        int coluna;
        QStringList sql;
    };
    // The ordering clause is replaced and not added to: VALOR gives way to ID, and a second click
    // on ID leaves the same four lines.
    const Caso casos[] = {
        {1, {base, "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"VALOR\""}},
        {0, {base, "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"ID\""}},
        {0, {base, "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"ID\""}},
    };
    for (const Caso& c : casos) {
        grade->OnTitleClick(grade->Columns(c.coluna));
        EXPECT_EQ(q.SQL().lines(), c.sql);
        // Changing the SQL must leave the query open again, with client 1 first under either
        // ordering.
        EXPECT_TRUE(q.Active());
        q.First();
        EXPECT_EQ(q.FieldByName(u"ID"_s).AsInteger(), 1);
    }
    // The window, and the grid with it, goes while q and fonte still exist; both are locals that
    // the grid refers to.
    consulta->Free();
}
