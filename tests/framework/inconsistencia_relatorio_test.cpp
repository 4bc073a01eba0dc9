// The accounting-inconsistency report as it reaches the printer: laid out by
// the report engine, sent without a print dialog, read back from a real PDF.

#include "RelatorioFixture.h"

#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/U_RelatorioImpressora.h"
#include "report/Testing.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

TEST_F(FrameTest, InconsistencyReportPrintsStraightToThePrinterWithItsDescriptionsInFull)
{
    sincroniza();
    // A description of 600 characters: words that must all reach the paper.
    QStringList palavras;
    for (int i = 1; i <= 60; ++i) palavras << u"falha%1"_s.arg(i, 3, 10, QLatin1Char('0'));
    const QString longa = palavras.join(u' ').leftJustified(600, u'.');
    const struct {
        const char* data;
        const char* chave;
        const char* documento;
        QString descricao;
    } linhas[] = {{"06/03/2024", "K2", "DOC2", u"Conta contábil não informada"_s},
                  {"05/03/2024", "K1", "DOC1", longa}};
    for (const auto& l : linhas)
        executa(u"INSERT INTO ZORPA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                               "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                               "VALUES (1, TO_DATE(:d, 'DD/MM/YYYY'), :c, 'NFS', :doc, :e)"_s,
                {db::BindValue{"d", QString::fromLatin1(l.data)}, db::BindValue{"c", QString::fromLatin1(l.chave)},
                 db::BindValue{"doc", QString::fromLatin1(l.documento)}, db::BindValue{"e", l.descricao}});
    sessaoHost().fixedNow = QDateTime(QDate(2024, 3, 7), QTime(10, 0));

    auto impressora = std::make_shared<report::testing::RecordingPrinter>();
    fw::DefineImpressoraRelatorios(std::make_shared<fw::ImpressoraReport>(impressora));
    auto* janela = vcl::createForm<fw::TF_ProcessarContabilizacaoInconsistencia>(fw::Aplicacao());
    janela->Q_Inconsistencia.Open();
    janela->B_Imprime->Click();
    janela->Free();

    ASSERT_EQ(impressora->jobs.size(), 1u);
    const auto& trabalho = impressora->jobs.front();
    EXPECT_EQ(trabalho.title, u"Relação Inconsistências Contabilização"_s);
    EXPECT_EQ(trabalho.settings.fromPage, 0);   // every page: nobody was asked
    report::Document doc;
    doc.pages = trabalho.pages;
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(u"inconsistencias.pdf"_s);
    report::writePdf(doc, pdf);
    const QString texto = paginasPdf(pdf).join(QString());
    for (const char* esperado :
         {"Relação Inconsistências Contabilização", "Empresa: FRIGORÍFICO SERRA AZUL S/A",
          "Período: 07/03/2024 a 07/03/2024", "Zorpa - Sistemas Corporativos - RB", "Pag.: 1",
          "Conta contábil não informada"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_TRUE(texto.contains(QRegularExpression(u"Emissão: \\d\\d/\\d\\d/\\d{4}"_s)));
    EXPECT_TRUE(texto.contains(QRegularExpression(
        u"Empresa\\s+Data\\s+Chave\\s+Espécie\\s+Documento\\s+Descrição"_s)));
    // Ordered by date; the long description stretches over as many lines as it needs.
    EXPECT_TRUE(texto.contains(QRegularExpression(u"1\\s+05/03/2024\\s+K1\\s+NFS\\s+DOC1\\s+falha001"_s)));
    EXPECT_LT(texto.indexOf(u"DOC1"_s), texto.indexOf(u"DOC2"_s));
    for (const QString& p : palavras) EXPECT_TRUE(texto.contains(p)) << p.toStdString();
    fw::DefineImpressoraRelatorios(nullptr);
}
