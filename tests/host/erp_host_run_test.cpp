// erp-host with a library: one export headless, the window mode without a
// display, and the demo's library tour.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Saida {
    int codigo = -1;
    QString out;
    QString err;
};

Saida roda(const QStringList& args)
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));   // erp-host picks offscreen itself
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ERP_HOST_BIN), args);
    if (!p.waitForFinished(60000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

TEST(ErpHostRun, OneExportHeadless)
{
    QTemporaryDir dir;
    const QString db = QDir(dir.path()).filePath(QStringLiteral("host.db"));
    struct Caso {
        QStringList args;
        int codigo;
        QString out;
        QString err;   // contained in stderr
    };
    const Caso casos[] = {
        {{"run", "tradepatch", "DBSync", "--db", db}, 0, "DBSync: ok\nLibExit: ok\n", "DBSync: 5 parâmetro(s)"},
        {{"run", "tradepatch", "LibExit", "--db", db}, 0, "DBSync: ok\nLibExit: ok\n", {}},
        {{"run", "tradepatch", "Ex_F_Inexistente", "--db", db}, 1, {}, "não exporta Ex_F_Inexistente"},
        {{"run", "tradepatch", "Ex_F_OrdemVendaExportacao", "--db", db}, 0,
         "DBSync: ok\nEx_F_OrdemVendaExportacao: ok\nLibExit: ok\n", {}},
        {{"run", "biblioteca_inexistente", "DBSync", "--db", db}, 1, {}, "Não foi possível carregar"},
        {{"run", "tradepatch", "DBSync", "--modal", "--db", db}, 2, {}, "--modal precisa de um display"},
        {{"window", "--db", db}, 2, {}, "o modo janela precisa de um display"},
        {{"--db", db}, 2, {}, "o modo janela precisa de um display"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Saida s = roda(c.args);
        EXPECT_EQ(s.codigo, c.codigo) << s.err.toStdString();
        EXPECT_EQ(s.out, c.out);
        if (!c.err.isEmpty()) {
            EXPECT_TRUE(s.err.contains(c.err)) << s.err.toStdString();
        }
    }
}

TEST(ErpHostRun, DemoToursTheLibraryWithoutShowingValues)
{
    QTemporaryDir dir;
    const QString out = QDir(dir.path()).filePath(QStringLiteral("out"));
    const Saida s = roda({"demo", "--db", QDir(out).filePath(QStringLiteral("demo.db")), "--out", out});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("== Biblioteca tradepatch\ncarregada: libtradepatch.so\n"
                                              "exportações: DBSync, Ex_F_OrdemVendaExportacao, LibExit, ex_ImpressaoCertificadoSanitarioKestavoDravane, "
                                              "ex_ImpressaoGuiaTransitoKestavoDravane, ex_impressao_certificado_sanitario_avulso_quorvia, "
                                              "ex_impressao_certificado_sanitario_ismaro, ex_impressao_certificado_sanitario_juvessa, "
                                              "ex_impressao_certificado_sanitario_kestavo, ex_impressao_certificado_sanitario_kestavo_evoria, "
                                              "ex_impressao_certificado_sanitario_kestavo_folvesa, ex_impressao_certificado_sanitario_lintara, "
                                              "ex_impressao_certificado_sanitario_lintaranorte, ex_impressao_certificado_sanitario_morvilo, "
                                              "ex_impressao_certificado_sanitario_morvilo_para, ex_impressao_certificado_sanitario_orlanda, "
                                              "ex_impressao_certificado_sanitario_quorvia, ex_impressao_guia_transito_avulso_quorvia, "
                                              "ex_impressao_guia_transito_calpena, ex_impressao_guia_transito_drumela, "
                                              "ex_impressao_guia_transito_kestavo, ex_impressao_guia_transito_kestavo_evoria, "
                                              "ex_impressao_guia_transito_lintara, ex_impressao_guia_transito_lintaranorte, "
                                              "ex_impressao_guia_transito_morvilo, ex_impressao_guia_transito_morvilo_para, "
                                              "ex_impressao_guia_transito_quorviabeef, ex_impressao_guia_transito_tessaro\n"
                                              "DBSync: ok\n"
                                              "DBSync: 5 parâmetro(s) de conexão recebido(s); idioma 1\n")))
        << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("LINHAS\n------\n     0\n(1 linha)\n\nLibExit: ok\ntradepatch descarregada\n")));
    // A certificate and two guides, as text and as PDF.
    for (const char* nome : {"certificado_kestavo_501", "guia_kestavo_502", "guia_calpena_503", "certificado_lintaranorte_501_502",
                             "guia_quorvia_503"})
        for (const char* extensao : {".txt", ".pdf"})
            EXPECT_TRUE(QFile::exists(QDir(out).filePath(QStringLiteral("certificados/") + QLatin1String(nome) + QLatin1String(extensao))))
                << nome << extensao;
}

TEST(ErpHostRun, ReadsOneReturnFileHeadless)
{
    QTemporaryDir dir;
    const QString db = QDir(dir.path()).filePath(QStringLiteral("host.db"));
    const QString amostras = QStringLiteral(ERP_SOURCE_DIR "/tests/finance/returns/amostras/");
    // The demo's items do not carry the sample's numbers: the reading ends with no rows.
    Saida s = roda({"run", "cashpatch", "ex_processar_retorno_cnab240", "--file", amostras + "cnab240.ret", "--db", db});
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.startsWith(QStringLiteral("DBSync: ok\nID|SITUACAO|NUMERO_TITULO|CGC|FORNECEDOR|"))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("\nConfirmação de Pagamentos | nTipoRetorno 0 | Processa Retorno habilitado\n"
                                              "ex_processar_retorno_cnab240: ok\nLibExit: ok\n")))
        << s.out.toStdString();

    // A remittance offered as a return is refused and the run fails.
    s = roda({"run", "cashpatch", "ex_processar_retorno_santander", "--file", amostras + "santander_remessa.rem", "--db", db});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Atenção! Não pode ser processado no Retorno um arquivo de Remessa!")))
        << s.err.toStdString();

    // Without a file the reader has nothing to read.
    s = roda({"run", "cashpatch", "ex_processar_retorno_itau", "--db", db});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("precisa de um arquivo de retorno (--file ARQUIVO)"))) << s.err.toStdString();
}
