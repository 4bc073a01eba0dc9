// The notification queue on the library's second connection to the host's
// database, with real attachment files: ids from the sequences, placeholders,
// the attachments an entity gets, failures shown while the rest goes in, and
// a notification committed only together with its attachments.

#include "RelatorioFixture.h"

#include "framework/U_Global_Library.h"
#include "framework/U_NotifyXE.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The entity number decides which notifications take the attachment: 0 goes with whichever
// notification lists it, another number only with a notification whose entity has that same
// number.
std::unique_ptr<fw::TAnexo> anexo(const QString& nome, const QString& caminho, int entidade)
{
    auto a = std::make_unique<fw::TAnexo>();
    a->nomeArquivo = nome;
    a->caminhoArquivo = caminho;
    a->idEntidade = entidade;
    return a;
}

}  // namespace

// Sets up two sessions on one database: the window under test writes through the library's
// connection, while the tests read through the host's. What the host sees is therefore only what
// the library's connection has committed.
class NotifyTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        sincroniza();
        // Must succeed before the next statement, which uses Global_Library.
        ASSERT_NE(fw::CriaGlobalLibrary(fw::Aplicacao()), nullptr);
        // Called for statements on the second connection, in the middle of its transaction. The
        // count is asked on the host's session, so a notification not yet committed is missing
        // from it.
        fw::Global_Library->DBXConnection.addStatementLog([this](const db::StatementLogEntry& e) {
            // What the host's session sees of the queue while each attachment goes in.
            if (e.sql.contains(u"notificacao_anexo"_s))
                visiveisAoInserirAnexo << valor(u"SELECT COUNT(*) FROM ZORPA.NOTIFICACAO"_s).toInt();
        });
        janela = vcl::createForm<fw::TF_NotifyXE>(fw::Aplicacao());
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the window goes before the library whose connection it uses, and
        // the base fixture goes last.
        janela->Free();
        fw::LiberaGlobalLibrary();
        FrameTest::TearDown();
    }
    // The file is closed, and so fully written, when f goes out of scope at the return. A caller
    // can read the path at once.
    QString arquivo(const QString& nome, const QByteArray& conteudo)
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }
    QTemporaryDir pasta;
    fw::TF_NotifyXE* janela = nullptr;
    // One entry for each attachment statement, in the order they were sent.
    QList<int> visiveisAoInserirAnexo;
};

TEST_F(NotifyTest, QueuesNotificationsWithTheirEntitysAttachmentsAndReportsFailures)
{
    fw::TListaObjetos<fw::TNotificacoes> lista;
    auto ordem = std::make_unique<fw::TNotificacoes>();
    ordem->chave = 4711;
    ordem->tabela = u"ZORPA_MAT.ORDEM_COMPRA"_s;
    ordem->remetente = u"compras@serraazul.com.br"_s;
    ordem->destinatario = u"vendas@fornecedor.com.br"_s;
    // The placeholder is in lower case here and in upper case in the tag added below, so the
    // replacement has to ignore case.
    ordem->assunto = u"Ordem de compra <numero_ordem_compra>"_s;
    ordem->mensagem = u"Segue a ordem <NUMERO_ORDEM_COMPRA>.\r\nAnexos: <Lista_Anexo>"_s;
    ordem->codigoEmpresa = 1;
    ordem->idProcesso = 3;
    ordem->Entidade->idEntidade = 7;
    // The value is left empty on purpose: notificar fills this tag with the names of the
    // attachments. Both additions are of new tags and return false.
    EXPECT_FALSE(ordem->Entidade->adicionarTag(u"<LISTA_ANEXO>"_s, QString()));
    EXPECT_FALSE(ordem->Entidade->adicionarTag(u"<NUMERO_ORDEM_COMPRA>"_s, u"4711/2024"_s));
    const QString pdf = arquivo(u"ordem.pdf"_s, "%PDF da ordem");
    const QString xlsx = arquivo(u"itens.xlsx"_s, QByteArray(1536, 'x'));
    // With entity 7, the first attachment (0) and the last two (7) belong to this notification,
    // and the one marked 9 is left out. The file sumiu.pdf is never created, so reading it fails.
    ordem->ListaAnexos.Add(u"ordem.pdf"_s, anexo(u"ordem.pdf"_s, pdf, 0));
    ordem->ListaAnexos.Add(u"outra.pdf"_s, anexo(u"outra.pdf"_s, pdf, 9));
    ordem->ListaAnexos.Add(u"sumiu.pdf"_s, anexo(u"sumiu.pdf"_s, pasta.filePath("sumiu.pdf"), 7));
    ordem->ListaAnexos.Add(u"itens.xlsx"_s, anexo(u"itens.xlsx"_s, xlsx, 7));
    // The list takes ownership and ordem is null from here on, so the checks below reach the
    // object through the list.
    lista.Add(u"ordem"_s, std::move(ordem));
    auto aviso = std::make_unique<fw::TNotificacoes>();
    aviso->chave = u"A-1"_s;
    aviso->assunto = u"Aviso"_s;
    // No tag is added to this entity, so the marker must stay in the stored text as written.
    aviso->mensagem = u"Sem marcadores <LISTA_ANEXO>"_s;
    aviso->Entidade->idEntidade = 0;
    aviso->ListaAnexos.Add(u"ordem.pdf"_s, anexo(u"ordem.pdf"_s, pdf, 0));
    lista.Add(u"aviso"_s, std::move(aviso));

    EXPECT_FALSE(janela->notificar(lista));   // one attachment failed

    // Only the missing file is reported. The attachment left out for its entity is not a failure
    // and shows nothing.
    ASSERT_EQ(seams.dialogs->count(), 1);
    EXPECT_TRUE(seams.dialogs->last().text.startsWith(u"Erro ao gerar Anexo Notificação. Erro: "_s));
    EXPECT_TRUE(seams.dialogs->last().text.contains(u"sumiu.pdf"_s));
    // The names are listed by entity and not by success: sumiu.pdf appears although its content
    // could not be stored, and outra.pdf does not.
    EXPECT_EQ(lista.Objects(0)->Entidade->ListaTags->Objects(0)->valor.toString(),
              u"ordem.pdf; sumiu.pdf; itens.xlsx"_s);

    // The column order fixes the indexes used below, 6 being the message and 9 the key.
    // Subtracting today's date from the creation date must give 0, so the stored date is today's
    // and carries no time of day.
    auto linhas = host->openCursor(u"SELECT ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, "
        "TABELA, CHAVE, CODIGO_EMPRESA, USUARIO_CRIACAO, DATA_CRIACAO - TRUNC(SYSDATE) "
        "FROM ZORPA.NOTIFICACAO ORDER BY ID_NOTIFICACAO"_s, {});
    std::vector<rtl::Variant> l;
    ASSERT_TRUE(linhas->next(l));
    const QStringList primeira{"1", "3", "E", "compras@serraazul.com.br", "vendas@fornecedor.com.br",
                               "Ordem de compra 4711/2024",
                               "Segue a ordem 4711/2024.\r\nAnexos: ordem.pdf; sumiu.pdf; itens.xlsx",
                               "0", "ZORPA_MAT.ORDEM_COMPRA", "4711", "1", "TESTE", "0"};
    for (int i = 0; i < primeira.size(); ++i) EXPECT_EQ(l[size_t(i)].toString(), primeira[i]) << i;
    ASSERT_TRUE(linhas->next(l));
    EXPECT_EQ(l[0].toString(), u"2"_s);
    EXPECT_EQ(l[6].toString(), u"Sem marcadores <LISTA_ANEXO>"_s);
    EXPECT_EQ(l[9].toString(), u"A-1"_s);
    EXPECT_FALSE(linhas->next(l));

    auto anexos = host->openCursor(u"SELECT ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, NOME_ARQUIVO, ANEXO "
                                                  "FROM ZORPA.NOTIFICACAO_ANEXO ORDER BY ID_NOTIFICACAO_ANEXO"_s, {});
    // The ids run 1, 2, 3 without a gap, so the attachment that failed used up no number. Its
    // successor in the list still goes in, under the same notification.
    const struct {
        int id, notificacao;
        const char* nome;
        QByteArray conteudo;
    } esperados[] = {{1, 1, "ordem.pdf", "%PDF da ordem"}, {2, 1, "itens.xlsx", QByteArray(1536, 'x')},
                     {3, 2, "ordem.pdf", "%PDF da ordem"}};
    for (const auto& e : esperados) {
        ASSERT_TRUE(anexos->next(l));
        EXPECT_EQ(l[0].toString(), QString::number(e.id));
        EXPECT_EQ(l[1].toString(), QString::number(e.notificacao));
        EXPECT_EQ(l[2].toString(), QLatin1String(e.nome));
        EXPECT_EQ(l[3].toBytes(), e.conteudo);
    }
    EXPECT_FALSE(anexos->next(l));
    // While attachments went in, the sender could not see their notification yet.
    EXPECT_EQ(visiveisAoInserirAnexo, (QList<int>{0, 0, 1}));
    // No transaction may stay open after a run with a failure, or the next one would start inside
    // it.
    EXPECT_FALSE(fw::Global_Library->DBXConnection.InTransaction());
}

TEST_F(NotifyTest, ResultAndAFailedNotification)
{
    const QString pdf = arquivo(u"ordem.pdf"_s, "%PDF");
    // Attachments carry entity 0, so each notification takes its own without an entity being set.
    auto nova = [&](const QString& assunto) {
        auto n = std::make_unique<fw::TNotificacoes>();
        n->assunto = assunto;
        n->ListaAnexos.Add(u"ordem.pdf"_s, anexo(u"ordem.pdf"_s, pdf, 0));
        return n;
    };
    fw::TListaObjetos<fw::TNotificacoes> vazia;
    // An empty list counts as not sent: the result is false, with no dialog.
    EXPECT_FALSE(janela->notificar(vazia));

    fw::TListaObjetos<fw::TNotificacoes> boa;
    boa.Add(u"1"_s, nova(u"primeira"_s));
    EXPECT_TRUE(janela->notificar(boa));

    // The next id is taken already: that notification fails, its attachment
    // is skipped, and the next notification goes in.
    executa(u"INSERT INTO ZORPA.NOTIFICACAO (ID_NOTIFICACAO, ASSUNTO) VALUES (2, 'ocupado')"_s);
    fw::TListaObjetos<fw::TNotificacoes> duas;
    duas.Add(u"2"_s, nova(u"colide"_s));
    duas.Add(u"3"_s, nova(u"segue"_s));
    // The first notification draws id 2 and collides with the row inserted above. The number is
    // spent all the same, so the next one gets 3.
    EXPECT_FALSE(janela->notificar(duas));
    // One dialog for the failed notification and none for its attachment, which is not attempted.
    ASSERT_EQ(seams.dialogs->count(), 1);
    EXPECT_TRUE(seams.dialogs->last().text.startsWith(u"Erro ao gerar Notificação. Erro: "_s));
    EXPECT_EQ(valor(u"SELECT ASSUNTO FROM ZORPA.NOTIFICACAO WHERE ID_NOTIFICACAO = 3"_s).toString(),
              u"segue"_s);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA.NOTIFICACAO_ANEXO WHERE ID_NOTIFICACAO = 2"_s).toInt(), 0);
    // One attachment from the first call and one from the notification that followed the
    // collision.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA.NOTIFICACAO_ANEXO"_s).toInt(), 2);
}

// A unit is used only above its limit: 1024 is still shown in bytes and 1025 becomes 1 Kb.
// Decimals appear when they are not zero, with a comma: 1536 / 1024 = 1.5 gives "1,5 Kb".
TEST_F(NotifyTest, FileSizesAsShownToUsers)
{
    const struct {
        int64_t bytes;
        const char* texto;
    } casos[] = {{1024, "1024 bytes"}, {1025, "1 Kb"},       {1536, "1,5 Kb"},
                 {1048577, "1 Mb"},    {1073741825, "1 Gb"}, {int64_t(5) * 1073741824 + 1, "5 Gb"}};
    for (const auto& c : casos) EXPECT_EQ(fw::FormataTamanhoArquivo(c.bytes), QLatin1String(c.texto)) << c.bytes;
    // A file that does not exist has size -1, which keeps it apart from an empty one.
    EXPECT_EQ(fw::TF_NotifyXE::TamanhoArquivoBytes(pasta.filePath(u"nada"_s)), -1);
    const QString f = arquivo(u"meio.bin"_s, QByteArray(1536, 'x'));
    EXPECT_EQ(fw::TF_NotifyXE::TamanhoArquivoBytes(f), 1536);
    EXPECT_EQ(fw::TF_NotifyXE::getTamanhoArquivoFormatado(f), u"1,5 Kb"_s);

    fw::TEntidade e;
    // The tag list does not exist until the first tag is added, so code reading it must expect
    // null.
    EXPECT_EQ(e.ListaTags, nullptr);
    // Tags are applied one after another to the text so far: "<a> e <a>" becomes "<B> e <B>" and
    // then "fim e fim". In the opposite order the result would stop at "<B> e <B>".
    e.adicionarTag(u"<A>"_s, u"<B>"_s);
    e.adicionarTag(u"<b>"_s, u"fim"_s);
    EXPECT_EQ(fw::TF_NotifyXE::SubstituiVariavelMensagem(e.ListaTags.get(), u"<a> e <a>"_s),
              u"fim e fim"_s);   // tags in list order
    // Without a tag list the text comes back unchanged.
    EXPECT_EQ(fw::TF_NotifyXE::SubstituiVariavelMensagem(nullptr, u"<a>"_s), u"<a>"_s);
}
