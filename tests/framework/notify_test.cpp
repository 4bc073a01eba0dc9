// The notification queue on the library's second connection to the host's
// database, with real attachment files: ids from the sequences, placeholders,
// the attachments an entity gets, failures shown while the rest goes in, and
// a notification committed only together with its attachments.

#include "RelatorioFixture.h"

#include "framework/U_Global_Library.h"
#include "framework/U_NotifyXE.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

std::unique_ptr<fw::TAnexo> anexo(const QString& nome, const QString& caminho, int entidade)
{
    auto a = std::make_unique<fw::TAnexo>();
    a->nomeArquivo = nome;
    a->caminhoArquivo = caminho;
    a->idEntidade = entidade;
    return a;
}

}  // namespace

class NotifyTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        sincroniza();
        ASSERT_NE(fw::CriaGlobalLibrary(fw::Aplicacao()), nullptr);
        fw::Global_Library->DBXConnection.addStatementLog([this](const db::StatementLogEntry& e) {
            // What the host's session sees of the queue while each attachment goes in.
            if (e.sql.contains(QStringLiteral("notificacao_anexo")))
                visiveisAoInserirAnexo << valor(QStringLiteral("SELECT COUNT(*) FROM ZORPA.NOTIFICACAO")).toInt();
        });
        janela = vcl::createForm<fw::TF_NotifyXE>(fw::Aplicacao());
    }
    void TearDown() override
    {
        janela->Free();
        fw::LiberaGlobalLibrary();
        FrameTest::TearDown();
    }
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
    QList<int> visiveisAoInserirAnexo;
};

TEST_F(NotifyTest, QueuesNotificationsWithTheirEntitysAttachmentsAndReportsFailures)
{
    fw::TListaObjetos<fw::TNotificacoes> lista;
    auto ordem = std::make_unique<fw::TNotificacoes>();
    ordem->chave = 4711;
    ordem->tabela = QStringLiteral("ZORPA_MAT.ORDEM_COMPRA");
    ordem->remetente = QStringLiteral("compras@serraazul.com.br");
    ordem->destinatario = QStringLiteral("vendas@fornecedor.com.br");
    ordem->assunto = QStringLiteral("Ordem de compra <numero_ordem_compra>");
    ordem->mensagem = QStringLiteral("Segue a ordem <NUMERO_ORDEM_COMPRA>.\r\nAnexos: <Lista_Anexo>");
    ordem->codigoEmpresa = 1;
    ordem->idProcesso = 3;
    ordem->Entidade->idEntidade = 7;
    EXPECT_FALSE(ordem->Entidade->adicionarTag(QStringLiteral("<LISTA_ANEXO>"), QString()));
    EXPECT_FALSE(ordem->Entidade->adicionarTag(QStringLiteral("<NUMERO_ORDEM_COMPRA>"), QStringLiteral("4711/2024")));
    const QString pdf = arquivo(QStringLiteral("ordem.pdf"), "%PDF da ordem");
    const QString xlsx = arquivo(QStringLiteral("itens.xlsx"), QByteArray(1536, 'x'));
    ordem->ListaAnexos.Add(QStringLiteral("ordem.pdf"), anexo(QStringLiteral("ordem.pdf"), pdf, 0));
    ordem->ListaAnexos.Add(QStringLiteral("outra.pdf"), anexo(QStringLiteral("outra.pdf"), pdf, 9));
    ordem->ListaAnexos.Add(QStringLiteral("sumiu.pdf"), anexo(QStringLiteral("sumiu.pdf"), pasta.filePath("sumiu.pdf"), 7));
    ordem->ListaAnexos.Add(QStringLiteral("itens.xlsx"), anexo(QStringLiteral("itens.xlsx"), xlsx, 7));
    lista.Add(QStringLiteral("ordem"), std::move(ordem));
    auto aviso = std::make_unique<fw::TNotificacoes>();
    aviso->chave = QStringLiteral("A-1");
    aviso->assunto = QStringLiteral("Aviso");
    aviso->mensagem = QStringLiteral("Sem marcadores <LISTA_ANEXO>");
    aviso->Entidade->idEntidade = 0;
    aviso->ListaAnexos.Add(QStringLiteral("ordem.pdf"), anexo(QStringLiteral("ordem.pdf"), pdf, 0));
    lista.Add(QStringLiteral("aviso"), std::move(aviso));

    EXPECT_FALSE(janela->notificar(lista));   // one attachment failed

    ASSERT_EQ(seams.dialogs->count(), 1);
    EXPECT_TRUE(seams.dialogs->last().text.startsWith(QStringLiteral("Erro ao gerar Anexo Notificação. Erro: ")));
    EXPECT_TRUE(seams.dialogs->last().text.contains(QStringLiteral("sumiu.pdf")));
    EXPECT_EQ(lista.Objects(0)->Entidade->ListaTags->Objects(0)->valor.toString(),
              QStringLiteral("ordem.pdf; sumiu.pdf; itens.xlsx"));

    auto linhas = host->openCursor(QStringLiteral(
        "SELECT ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, "
        "TABELA, CHAVE, CODIGO_EMPRESA, USUARIO_CRIACAO, DATA_CRIACAO - TRUNC(SYSDATE) "
        "FROM ZORPA.NOTIFICACAO ORDER BY ID_NOTIFICACAO"), {});
    std::vector<rtl::Variant> l;
    ASSERT_TRUE(linhas->next(l));
    const QStringList primeira{"1", "3", "E", "compras@serraazul.com.br", "vendas@fornecedor.com.br",
                               "Ordem de compra 4711/2024",
                               "Segue a ordem 4711/2024.\r\nAnexos: ordem.pdf; sumiu.pdf; itens.xlsx",
                               "0", "ZORPA_MAT.ORDEM_COMPRA", "4711", "1", "TESTE", "0"};
    for (int i = 0; i < primeira.size(); ++i) EXPECT_EQ(l[size_t(i)].toString(), primeira[i]) << i;
    ASSERT_TRUE(linhas->next(l));
    EXPECT_EQ(l[0].toString(), QStringLiteral("2"));
    EXPECT_EQ(l[6].toString(), QStringLiteral("Sem marcadores <LISTA_ANEXO>"));
    EXPECT_EQ(l[9].toString(), QStringLiteral("A-1"));
    EXPECT_FALSE(linhas->next(l));

    auto anexos = host->openCursor(QStringLiteral("SELECT ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, NOME_ARQUIVO, ANEXO "
                                                  "FROM ZORPA.NOTIFICACAO_ANEXO ORDER BY ID_NOTIFICACAO_ANEXO"), {});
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
    EXPECT_FALSE(fw::Global_Library->DBXConnection.InTransaction());
}

TEST_F(NotifyTest, ResultAndAFailedNotification)
{
    const QString pdf = arquivo(QStringLiteral("ordem.pdf"), "%PDF");
    auto nova = [&](const QString& assunto) {
        auto n = std::make_unique<fw::TNotificacoes>();
        n->assunto = assunto;
        n->ListaAnexos.Add(QStringLiteral("ordem.pdf"), anexo(QStringLiteral("ordem.pdf"), pdf, 0));
        return n;
    };
    fw::TListaObjetos<fw::TNotificacoes> vazia;
    EXPECT_FALSE(janela->notificar(vazia));

    fw::TListaObjetos<fw::TNotificacoes> boa;
    boa.Add(QStringLiteral("1"), nova(QStringLiteral("primeira")));
    EXPECT_TRUE(janela->notificar(boa));

    // The next id is taken already: that notification fails, its attachment
    // is skipped, and the next notification goes in.
    executa(QStringLiteral("INSERT INTO ZORPA.NOTIFICACAO (ID_NOTIFICACAO, ASSUNTO) VALUES (2, 'ocupado')"));
    fw::TListaObjetos<fw::TNotificacoes> duas;
    duas.Add(QStringLiteral("2"), nova(QStringLiteral("colide")));
    duas.Add(QStringLiteral("3"), nova(QStringLiteral("segue")));
    EXPECT_FALSE(janela->notificar(duas));
    ASSERT_EQ(seams.dialogs->count(), 1);
    EXPECT_TRUE(seams.dialogs->last().text.startsWith(QStringLiteral("Erro ao gerar Notificação. Erro: ")));
    EXPECT_EQ(valor(QStringLiteral("SELECT ASSUNTO FROM ZORPA.NOTIFICACAO WHERE ID_NOTIFICACAO = 3")).toString(),
              QStringLiteral("segue"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZORPA.NOTIFICACAO_ANEXO WHERE ID_NOTIFICACAO = 2")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZORPA.NOTIFICACAO_ANEXO")).toInt(), 2);
}

TEST_F(NotifyTest, FileSizesAsShownToUsers)
{
    const struct {
        int64_t bytes;
        const char* texto;
    } casos[] = {{1024, "1024 bytes"}, {1025, "1 Kb"},       {1536, "1,5 Kb"},
                 {1048577, "1 Mb"},    {1073741825, "1 Gb"}, {int64_t(5) * 1073741824 + 1, "5 Gb"}};
    for (const auto& c : casos) EXPECT_EQ(fw::FormataTamanhoArquivo(c.bytes), QLatin1String(c.texto)) << c.bytes;
    EXPECT_EQ(fw::TF_NotifyXE::TamanhoArquivoBytes(pasta.filePath(QStringLiteral("nada"))), -1);
    const QString f = arquivo(QStringLiteral("meio.bin"), QByteArray(1536, 'x'));
    EXPECT_EQ(fw::TF_NotifyXE::TamanhoArquivoBytes(f), 1536);
    EXPECT_EQ(fw::TF_NotifyXE::getTamanhoArquivoFormatado(f), QStringLiteral("1,5 Kb"));

    fw::TEntidade e;
    EXPECT_EQ(e.ListaTags, nullptr);
    e.adicionarTag(QStringLiteral("<A>"), QStringLiteral("<B>"));
    e.adicionarTag(QStringLiteral("<b>"), QStringLiteral("fim"));
    EXPECT_EQ(fw::TF_NotifyXE::SubstituiVariavelMensagem(e.ListaTags.get(), QStringLiteral("<a> e <a>")),
              QStringLiteral("fim e fim"));   // tags in list order
    EXPECT_EQ(fw::TF_NotifyXE::SubstituiVariavelMensagem(nullptr, QStringLiteral("<a>")), QStringLiteral("<a>"));
}
