// What the Safra, Bradesco 500-column, Unibanco and Citibank writers share:
// the same bytes whatever the workstation's locale, the re-read check
// turning away a field one character too long, and the demo payments.

#include "Confere.h"
#include "LeitorBradesco500.h"
#include "LeitorCitibank.h"
#include "LeitorSafra.h"
#include "LeitorUnibanco.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_CitiBank.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Safra.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Unibanco.h"

#include "hostdb/HostDb.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <clocale>
#include <cstdio>
#include <locale.h>

using namespace Qt::StringLiterals;

namespace {

using teste::Ambiente;
using teste::data;
using teste::Resultado;

// The four banks' accounts, the favoured parties' Itaú and Unibanco's modalities.
void contas(Ambiente& a)
{
    for (const teste::ContaBanco& c : {teste::kSafra, teste::kBradesco500, teste::kUnibanco, teste::kCitibank})
        teste::conta(a, c);
    teste::ispbItau(a);
    teste::modalidadesUnibanco(a);
}

struct Banco {
    const char* nome;
    Ambiente::Escritor escritor;
    int conta;
    teste::Valores item;           // an item the layout carries
};

// One payment per bank with an amount of 1234.5 (and, where the layout
// writes them, a fine and a rebate).
const std::vector<Banco>& bancos()
{
    static const std::vector<Banco> b = {
        {"safra", &pagfor::GeraPagamentoEletronicoSafra, 422,
         {{"MODALIDADE_PAGAMENTO", "COB"}, {"VALOR_BRUTO", 1234.5}, {"VALOR_DOCUMENTO", 1234.5},
          {"DATA_VENCIMENTO", data(10, 3, 2025)}, {"MULTA", 12.35}, {"ABATIMENTO", 0.5}}},
        {"bradesco", &pagfor::GeraPagamentoEletronicoBradesco, 237,
         {{"VALOR_BRUTO", 1234.5}, {"DATA_VENCIMENTO", data(10, 3, 2025)}, {"MULTA", 12.35}}},
        {"unibanco", &pagfor::GeraPagamentoEletronicoUnibanco, 409,
         {{"MODALIDADE_PAGAMENTO", "07"}, {"VALOR_BRUTO", 1234.5}, {"DATA_VENCIMENTO", data(10, 3, 2025)},
          {"MULTA", 12.35}, {"ABATIMENTO", 0.5}, {"CODIGO_COMPENSACAO", "3"}}},
        {"citibank", &pagfor::GeraPagamentoEletronicoCitiBank, 745, {{"VALOR_BRUTO", 1234.5}, {"ABATIMENTO", 0.0}}},
    };
    return b;
}

// Writes each bank's file into <pasta>/<bank>; false when a run failed.
bool escreveArquivos(const QString& pasta)
{
    bool ok = true;
    for (const Banco& b : bancos()) {
        Ambiente a;
        contas(a);
        const QString destino = QDir(pasta).filePath(QString::fromLatin1(b.nome));
        QDir().mkpath(destino);
        a.exec(u"UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = :D"_s,
               {{"D", destino}});
        a.pagamento(130, {{"SEQUENCIAL_CONTA_CORRENTE", b.conta}});
        a.item(130, b.item);
        a.item(130, Ambiente::junta(b.item, {{"VALOR_BRUTO", 0.1}, {"VALOR_DOCUMENTO", 0.1}, {"MULTA", 0.0}}));
        const Resultado r = a.executa(130, b.escritor);
        EXPECT_EQ(r, Resultado::Concluido) << b.nome << ": " << a.mostradas() << a.erro.toStdString();
        ok = ok && r == Resultado::Concluido;
    }
    return ok;
}

const char* const kFiltroFilho = "OutrasLarguras.DISABLED_EscreveArquivosDeOutroProcesso";

// Run by the test below in a process of its own, under a given locale.
TEST(OutrasLarguras, DISABLED_EscreveArquivosDeOutroProcesso)
{
    const QString pasta = qEnvironmentVariable("REMESSA_LOCALE_SAIDA");
    if (pasta.isEmpty()) GTEST_SKIP() << "só roda a partir de SameBytesUnderEveryLocale";
    // The process's own locale, as the C library formats numbers under it.
    std::printf("separador decimal [%s]\n", std::localeconv()->decimal_point);
    EXPECT_TRUE(escreveArquivos(pasta));
}

// Amounts never go through a locale-dependent text: the process writes the
// same bytes under every locale the machine has, with 1234.5 as 123450.
TEST(OutrasLarguras, SameBytesUnderEveryLocale)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString aqui = QDir(raiz.path()).filePath(u"aqui"_s);
    ASSERT_TRUE(escreveArquivos(aqui));

    const auto arquivo = [](const QString& pasta, const char* banco) {
        QFile f(QDir(QDir(pasta).filePath(QString::fromLatin1(banco))).filePath(u"PG031201.REM"_s));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The amount where each layout writes it.
    const std::pair<const char*, std::pair<int, int>> valores[] = {
        {"safra", {367, 13}}, {"bradesco", {205, 15}}, {"unibanco", {135, 13}}, {"citibank", {76, 15}}};
    for (const auto& [banco, campo] : valores) {
        const QList<QByteArray> l = leitor::linhas(arquivo(aqui, banco));
        ASSERT_GE(l.size(), 2) << banco;
        const int detalhe = QByteArray(banco) == "citibank" ? 0 : 1;
        EXPECT_EQ(leitor::trecho(l[detalhe], campo.first, campo.second),
                  u"123450"_s.rightJustified(campo.second, u'0'))
            << banco;
    }

    QStringList usados;
    for (const char* nome : {"C", "C.UTF-8", "POSIX", "en_US.UTF-8", "pt_BR.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        locale_t l = newlocale(LC_ALL_MASK, nome, locale_t(nullptr));
        if (!l) continue;
        freelocale(l);
        usados << QString::fromLatin1(nome);
        SCOPED_TRACE(nome);
        const QString pasta = QDir(raiz.path()).filePath(QString::fromLatin1(nome));
        QProcess filho;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"LC_ALL"_s, QString::fromLatin1(nome));
        env.insert(u"LANG"_s, QString::fromLatin1(nome));
        env.insert(u"REMESSA_LOCALE_SAIDA"_s, pasta);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        filho.setProcessEnvironment(env);
        filho.setProcessChannelMode(QProcess::MergedChannels);
        filho.start(QCoreApplication::applicationFilePath(),
                    {u"--gtest_also_run_disabled_tests"_s,
                     u"--gtest_filter="_s + QString::fromLatin1(kFiltroFilho)});
        ASSERT_TRUE(filho.waitForFinished(120000));
        const QByteArray saida = filho.readAll();
        ASSERT_EQ(filho.exitCode(), 0) << saida.toStdString();
        ASSERT_TRUE(saida.contains("[  PASSED  ] 1 test")) << saida.toStdString();
        if (QByteArray(nome).startsWith("pt_BR") || QByteArray(nome).startsWith("de_DE")) {
            EXPECT_TRUE(saida.contains("separador decimal [,]")) << saida.toStdString();
        }
        for (const Banco& b : bancos()) {
            const QByteArray esperado = arquivo(aqui, b.nome);
            EXPECT_FALSE(esperado.isEmpty()) << b.nome;
            EXPECT_EQ(arquivo(pasta, b.nome), esperado) << b.nome;
        }
    }
    EXPECT_TRUE(usados.contains(u"C")) << usados.join(u' ').toStdString();
    RecordProperty("locales", usados.join(u' ').toStdString());
}

// A value one character longer than a field the layout does not cut makes
// the line longer, and the re-read check keeps the file away as ".ERR".
TEST(OutrasLarguras, FieldTooLongIsTurnedAwayByTheWidthCheck)
{
    struct Caso {
        const char* nome;
        Ambiente::Escritor escritor;
        int conta;
        teste::Valores item;
        int linha;
        const char* antes = nullptr;   // a statement run before
    };
    const Caso casos[] = {
        {"Safra: bank of four digits", &pagfor::GeraPagamentoEletronicoSafra, 422,
         {{"MODALIDADE_PAGAMENTO", "CC"}, {"CODIGO_BANCO_FORNECEDOR", "0341"}}, 2},
        {"Safra: layout setting other than CNAB 400", &pagfor::GeraPagamentoEletronicoSafra, 422,
         {{"MODALIDADE_PAGAMENTO", "CC"}}, 1,
         "UPDATE ZORPA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 422"},
        {"Bradesco: balance time of five characters", &pagfor::GeraPagamentoEletronicoBradesco, 237,
         {{"HORA_CONSULTA_SALDO", "08000"}}, 2},
        {"Unibanco: due-date factor of five digits", &pagfor::GeraPagamentoEletronicoUnibanco, 409,
         {{"MODALIDADE_PAGAMENTO", "31"}, {"DIGITO_CODIGO_BARRA", "5"}, {"FATOR_VENCIMENTO", "10160"},
          {"CAMPO_LIVRE", "1090000012345671234567000"}, {"VALOR_DOCUMENTO", 100.0}, {"NOSSO_NUMERO", "1"}},
         2},
        {"Citibank: document type of three digits", &pagfor::GeraPagamentoEletronicoCitiBank, 745,
         {{"TIPO_DOCUMENTO", "123"}}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        contas(a);
        if (c.antes) a.exec(QString::fromLatin1(c.antes));
        a.pagamento(131, {{"SEQUENCIAL_CONTA_CORRENTE", c.conta}});
        a.item(131, c.item);
        EXPECT_EQ(a.executa(131, c.escritor), Resultado::Concluido) << a.erro.toStdString();
        teste::rejeitado(a, 131, c.linha);
    }
}

// A name picked in the file dialog is tested again: an earlier remittance
// is never overwritten, whatever the user picks.
TEST(OutrasLarguras, ChosenFileNameIsTestedAgain)
{
    for (const Banco& b : bancos()) {
        SCOPED_TRACE(b.nome);
        Ambiente a;
        contas(a);
        const QDir pasta(a.pasta);
        for (const char* nome : {"PG031201.REM", "OUTRO.REM"}) {
            QFile f(pasta.filePath(QString::fromLatin1(nome)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("enviado");
        }
        a.escolhas = {pasta.filePath(u"OUTRO.REM"_s), pasta.filePath(u"NOVO.REM"_s)};
        a.pagamento(132, {{"SEQUENCIAL_CONTA_CORRENTE", b.conta}});
        a.item(132, b.item);
        ASSERT_EQ(a.executa(132, b.escritor), Resultado::Concluido) << a.erro.toStdString();
        EXPECT_EQ(a.dialogos, QStringList({pasta.filePath(u"PG031201.REM"_s),
                                           pasta.filePath(u"OUTRO.REM"_s)}));
        EXPECT_EQ(a.conteudo(u"PG031201.REM"_s), QByteArray("enviado"));
        EXPECT_EQ(a.conteudo(u"OUTRO.REM"_s), QByteArray("enviado"));
        EXPECT_EQ(a.arquivos(), QStringList({"NOVO.REM", "OUTRO.REM", "PG031201.REM"}));
        EXPECT_EQ(a.valor(u"SELECT NOME_ARQUIVO FROM ZORPA_FIN.PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 132"_s)
                      .toString(),
                  u"NOVO"_s);
    }
}

// The demo payments: one per bank, each hitting the record kinds of its
// layout, written and passing the re-read check.
TEST(OutrasLarguras, DemoPaymentsAreWrittenAndPassTheirCheck)
{
    Ambiente a;
    a.carregaDemo();
    // One database holds one layout per bank: this one uses Bradesco's Pag-For.
    a.exec(u"UPDATE ZORPA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 500', "
                          "REMESSA_PAGAMENTO_ELETRONICO = 'ex_gera_pagamento_eletronico_bradesco' WHERE CODIGO_BANCO = 237"_s);

    struct Caso {
        int pagamento;
        const char* exportacao;
        Ambiente::Escritor escritor;
        std::string (*estrutura)(const QByteArray&);
        int linhas;
    };
    const Caso casos[] = {
        {47, "ex_gera_pagamento_eletronico_safra", &pagfor::GeraPagamentoEletronicoSafra,
         &leitor::safra::estrutura, 6},
        {48, "ex_gera_pagamento_eletronico_bradesco", &pagfor::GeraPagamentoEletronicoBradesco,
         &leitor::bradesco500::estrutura, 7},
        {49, "ex_gera_pagamento_eletronico_unibanco", &pagfor::GeraPagamentoEletronicoUnibanco,
         &leitor::unibanco::estrutura, 11},
        {50, "ex_gera_pagamento_eletronico_citibank", &pagfor::GeraPagamentoEletronicoCitiBank,
         &leitor::citibank::estrutura, 4},
    };
    int remessa = 0;   // the files of the payment date so far
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.exportacao);
        ASSERT_TRUE(a.janela->AbrePagamento(c.pagamento));
        EXPECT_EQ(a.janela->ExportRemessa(), QString::fromLatin1(c.exportacao));
        for (const QString& f : a.arquivos()) QFile::remove(QDir(a.pasta).filePath(f));
        ASSERT_EQ(a.executa(c.pagamento, c.escritor), Resultado::Concluido) << a.erro.toStdString() << a.mostradas();
        const QByteArray bytes = teste::registrado(a, c.pagamento, u"PG03120%1.REM"_s.arg(++remessa));
        EXPECT_EQ(c.estrutura(bytes), "");
        EXPECT_EQ(leitor::linhas(bytes).size(), c.linhas);
    }
}

}  // namespace
