// The host's send-payment window: the list of payments, "Enviar" sending the
// selected one with its bank's writer, and the question, naming the earlier
// file, before a payment already sent goes again.

#include "HostLibrary.h"
#include "HostSession.h"
#include "commands/Common.h"
#include "commands/PaymentWindow.h"
#include "contract/U_Enviar_Pagamento_Banco.h"
#include "hostdb/HostDb.h"
#include "vcl/Application.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"
#include "vcl/Testing.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Payment 42 goes through three clicks on one window: sent, declined, then sent again. Each click
// on B_Enviar leaves its result in window.last(), and the checks hold it against the selected row,
// the files in the folder and the dialogs asked. The session, the window and the library share one
// temporary database, so the folder parameter and DBSync must come before the window is built.
TEST(PaymentWindow, ListsThePaymentsAndSendsTheSelectedOneAskingBeforeASecondSend)
{
    qputenv("ERP_HEADLESS", "1");   // the library's own messages
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(u"host.db"_s);
    const QString folder = QDir(dir.path()).filePath(u"remessas"_s);
    QDir().mkpath(folder);
    auto session = erphost::openHostSession(path);
    // The update has no WHERE, so every row of the parameter table points into the temporary
    // folder, whichever one the writer reads.
    db::BindList pasta{db::BindValue{u"pasta"_s, folder}};
    session->execute(u"UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = :pasta"_s,
                     pasta);
    erphost::HostLibrary library;
    library.load(QStringLiteral(CASHPATCH_LIB));
    erphost::writeHandOver(*session, path);
    library.call(u"DBSync"_s, session.get());

    vcl::Application app(u"erp-host"_s);
    // Kept as a shared pointer because the test goes on reading the recorded questions, and
    // scripting answers, after the application has been given the dialogs.
    auto dialogs = std::make_shared<vcl::testing::ScriptedDialogs>();
    app.setDialogs(dialogs);
    {
        // The inner block destroys the window before LibExit and the unload below, while the
        // library is still loaded.
        erphost::PaymentWindow window(app, *session, library);
        TF_Enviar_Pagamento_Banco& janela = window.janela();
        window.show();
        EXPECT_TRUE(janela.isVisible());
        EXPECT_EQ(janela.Caption(), u"Enviar Pagamento ao Banco"_s);
        QStringList titulos;
        for (int i = 0; i < janela.G_Pagamentos->ColumnCount(); ++i) titulos << janela.G_Pagamentos->Columns(i)->Caption();
        EXPECT_EQ(titulos, (QStringList{"Sequencial", "Número", "Empresa", "Data", "Banco", "Situação", "Arquivo"}));
        EXPECT_EQ(janela.Q_Pagamentos.RecordCount(), 11);
        EXPECT_TRUE(janela.B_Enviar->isEnabled());

        // Fatal on failure, since B_Enviar sends whichever row is current.
        ASSERT_TRUE(janela.Q_Pagamentos.Locate(u"SEQUENCIAL_PAGAMENTO"_s, 42, {}));
        EXPECT_EQ(janela.Q_Pagamentos.FieldByName(u"BANCO"_s).AsString(), u"341 - Itaú Unibanco"_s);
        EXPECT_EQ(janela.Q_Pagamentos.FieldByName(u"SITUACAO"_s).AsString(), u"Aprovado"_s);
        janela.B_Enviar->Click();
        ASSERT_TRUE(window.last().ok()) << window.last().message.toStdString();
        EXPECT_EQ(dialogs->count(), 0);
        // The list stays on the payment and shows it sent, with its file.
        EXPECT_EQ(janela.PagamentoSelecionado(), 42);
        EXPECT_EQ(janela.Q_Pagamentos.FieldByName(u"SITUACAO"_s).AsString(), u"Enviado"_s);
        // Kept for the second and third clicks: the question must name this file, and the resend
        // must get another name. NOME_ARQUIVO is the name without folder or extension, ARQUIVO the
        // full path.
        const QString arquivo = janela.Q_Pagamentos.FieldByName(u"NOME_ARQUIVO"_s).AsString();
        EXPECT_EQ(QFileInfo(window.last().file).completeBaseName(), arquivo);
        EXPECT_EQ(janela.Q_Pagamentos.FieldByName(u"ARQUIVO"_s).AsString(), window.last().file);

        // Again: asked, naming the earlier file, with "Não" as the default.
        janela.B_Enviar->Click();
        ASSERT_EQ(dialogs->count(), 1);
        EXPECT_TRUE(dialogs->last().text.contains(u"já foi enviado ao banco no arquivo "_s + arquivo))
            << dialogs->last().text.toStdString();
        EXPECT_EQ(dialogs->last().defaultResult, vcl::mrNo);
        // No answer was scripted, so the default "Não" applies and the folder still holds one
        // file.
        EXPECT_EQ(window.last().outcome, erphost::SendOutcome::AlreadySent);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);

        // Scripted before the click, because the question is asked and answered inside Click().
        dialogs->answer(vcl::mrYes);
        janela.B_Enviar->Click();
        ASSERT_TRUE(window.last().ok()) << window.last().message.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
        EXPECT_NE(janela.Q_Pagamentos.FieldByName(u"NOME_ARQUIVO"_s).AsString(), arquivo);
    }
    library.call(u"LibExit"_s, nullptr);
    library.unload();
    qunsetenv("ERP_HEADLESS");
}
