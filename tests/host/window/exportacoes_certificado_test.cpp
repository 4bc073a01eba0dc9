// Every certificate and transit-guide export of the built library, read from
// its dynamic symbol table and called by the host on the demo's certificate
// window: each prints at least one page and raises nothing.

#include "Certificado.h"
#include "JanelaCertificado.h"
#include "TradepatchNaBase.h"
#include "db/Field.h"
#include "rtl/DateTime.h"

#include <QDate>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The plant print exports, by family.
const QStringList kExportacoesCertificado = {
    // Family A.
    "ex_impressao_certificado_sanitario_kestavo", "ex_impressao_certificado_sanitario_kestavo_evoria",
    "ex_impressao_certificado_sanitario_kestavo_folvesa", "ex_ImpressaoCertificadoSanitarioKestavoDravane",
    "ex_impressao_certificado_sanitario_juvessa", "ex_impressao_certificado_sanitario_ismaro",
    "ex_impressao_guia_transito_kestavo", "ex_impressao_guia_transito_kestavo_evoria",
    "ex_ImpressaoGuiaTransitoKestavoDravane", "ex_impressao_guia_transito_calpena",
    // Family B.
    "ex_impressao_certificado_sanitario_avulso_quorvia", "ex_impressao_certificado_sanitario_lintara",
    "ex_impressao_certificado_sanitario_lintaranorte", "ex_impressao_certificado_sanitario_morvilo",
    "ex_impressao_certificado_sanitario_morvilo_para", "ex_impressao_certificado_sanitario_orlanda",
    "ex_impressao_certificado_sanitario_quorvia", "ex_impressao_guia_transito_avulso_quorvia",
    "ex_impressao_guia_transito_drumela", "ex_impressao_guia_transito_lintara",
    "ex_impressao_guia_transito_lintaranorte", "ex_impressao_guia_transito_morvilo",
    "ex_impressao_guia_transito_morvilo_para", "ex_impressao_guia_transito_quorviabeef",
    "ex_impressao_guia_transito_tessaro",
    // Family C.
    "ex_impressao_certificado_sanitario_zelmar_alimentos", "ex_impressao_guia_transito_zelmar_alimentos",
    "ex_impressao_certificado_sanitario_nastova", "ex_impressao_guia_transito_nastova",
    "ex_impressao_certificado_sanitario_pelvora", "ex_ImpressaoGuiaTransitoPelvora", "ex_ImpressaoGuiaTransitoBervan",
    "ex_impressao_guia_transito_bervan_gelmora", "ex_impressao_guia_transito_dravane",
    "ex_impressao_certificado_sanitario_fenwara", "ex_impressao_guia_transito_fenwara",
    "ex_impressao_certificado_sanitario_gravona", "ex_impressao_guia_transito_gravona",
};

using ExportacoesCertificado = TradepatchNaBase;

// Whether a page shows a year (four or two digits) as a word of its own in
// the right half of the form, where every layout puts its date.
bool mostraAno(const QString& pagina, const QList<int>& anos)
{
    QStringList formas;
    for (int ano : anos) formas << QString::number(ano) << u"%1"_s.arg(ano % 100, 2, 10, QLatin1Char('0'));
    const QRegularExpression palavra(u"(?<=\\s)(%1)(?=\\s|$)"_s.arg(formas.join(u'|')));
    for (const QString& linha : pagina.split(u'\n'))
        for (auto m = palavra.globalMatch(linha); m.hasNext();)
            if (m.next().capturedStart() >= 80) return true;
    return false;
}

}  // namespace

TEST_F(ExportacoesCertificado, EveryExportPrintsTheDemoOrders)
{
    const QStringList simbolos = erphost::elfExports(QStringLiteral(TRADEPATCH_LIB));
    QStringList doHost;
    for (const QString& s : simbolos)
        if (erphost::exportKind(s) == erphost::ExportKind::Certificate) doHost << s;
    QStringList esperadas = kExportacoesCertificado;
    esperadas.sort();
    EXPECT_EQ(doHost, esperadas);

    // Every demo order, and two orders at once with a long observation.
    struct Selecao {
        QList<int> pedidos;
        QString memo;
    };
    QString memo;
    for (int i = 0; memo.size() < 300; ++i) memo += u"OBSERVACAO %1 "_s.arg(i);
    const Selecao selecoes[] = {{{501}, {}}, {{502}, {}}, {{503}, {}}, {{504}, {}}, {{501, 502}, memo}};

    // Every position on the form: nothing refused, no page longer than the
    // form the printer is told, a year on every page.
    auto confere = [](const erphost::ResultadoCertificado& r, bool ano = true) {
        EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
        EXPECT_EQ(r.avisos, QStringList());
        const QStringList paginas = r.texto.split(u"\f\n"_s);
        for (int p = 0; p < paginas.size(); ++p) {
            SCOPED_TRACE(p + 1);
            EXPECT_EQ(paginas[p].count(u'\n'), r.linhasFormulario);
            // Today's year, the one typed, or the invoices' (2025) where a layout takes theirs.
            if (ano) {
                EXPECT_TRUE(mostraAno(paginas[p], {QDate::currentDate().year(), 2025})) << paginas[p].toStdString();
            }
        }
    };
    for (const QString& exportacao : kExportacoesCertificado) {
        SCOPED_TRACE(exportacao.toStdString());
        EXPECT_TRUE(simbolos.contains(exportacao));
        if (certificado::ImprimeEmJanelaAvulsa(exportacao)) {
            // The stand-alone window: a product typed by hand.
            const erphost::ResultadoCertificado r = erphost::imprimeCertificadoAvulso(
                lib, exportacao, conn, 1, {}, [&](certificado::TF_CertificadoInspecaoAvulsa& j) {
                    j.Q_Certificado_Avulsa.Append();
                    j.Q_Certificado_Avulsa.FieldByName(u"DESCRICAO"_s).setAsString(u"CARNE BOVINA CONGELADA - ACEM"_s);
                    j.Q_Certificado_Avulsa.FieldByName(u"PESO"_s).setAsFloat(100);
                    j.Q_Certificado_Avulsa.FieldByName(u"VOLUME"_s).setAsFloat(5);
                    j.Q_Certificado_Avulsa.FieldByName(u"NATUREZA"_s).setAsString(u"CAIXAS"_s);
                    j.Q_Certificado_Avulsa.Post();
                    j.Memo1.SetText(memo);
                });
            EXPECT_TRUE(r.texto.contains(u"CARNE BOVINA CONGELADA - ACEM"_s)) << r.texto.toStdString();
            confere(r);
            continue;
        }
        for (const Selecao& s : selecoes) {
            SCOPED_TRACE(s.pedidos.first());
            const int empresa = erphost::empresaDoPedido(*conn, s.pedidos.first());
            const erphost::ResultadoCertificado r = erphost::imprimeCertificado(
                lib, exportacao, conn, {s.pedidos, empresa, 9100}, {}, [&](certificado::TF_CertificadoInspecao& j) {
                    j.DevudeRadioGroup1.ItemIndex = exportacao.contains(QLatin1String("guia"), Qt::CaseInsensitive) ? 0 : 1;
                    j.edit_data_emissao.Date = rtl::Date();
                    j.Memo1.SetText(s.memo);
                });
            if (s.pedidos.first() == 501) {
                EXPECT_TRUE(r.texto.contains(u"CARNE BOVINA CONGELADA - ACEM"_s)) << r.texto.toStdString();
            }
            // The Dravane guide has one page whatever it holds: two orders' rows
            // and the long observation run on over its block and its date.
            confere(r, !(exportacao == u"ex_impressao_guia_transito_dravane"_s && s.pedidos.size() > 1));
        }
    }
    // Previews only: no lot was marked.
    db::BindList nenhum;
    auto c = conn->openCursor(u"SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA WHERE NUMERO_DOCUMENTO IS NOT NULL"_s, nenhum);
    std::vector<rtl::Variant> linha;
    ASSERT_TRUE(c->next(linha));
    EXPECT_EQ(linha[0].toInt(), 0);
}

TEST_F(ExportacoesCertificado, TheWindowsGeneralObservationReachesTheGravonaBlock)
{
    erphost::JanelaCertificado janela(lib, conn, u"ex_impressao_certificado_sanitario_gravona"_s);
    auto* pedidos = janela.findChild<QTableWidget*>(u"pedidos"_s);
    auto* obsGeral = janela.findChild<QLineEdit*>(u"edObsGeral"_s);
    auto* imprimir = janela.findChild<QPushButton*>(u"imprimir"_s);
    auto* paginas = janela.findChild<QPlainTextEdit*>(u"paginas"_s);
    auto* situacao = janela.findChild<QLabel*>(u"situacao"_s);
    ASSERT_TRUE(pedidos && obsGeral && imprimir && paginas && situacao);
    pedidos->selectRow(0);
    obsGeral->setText(u"PRODUTO SOB SIF"_s);
    imprimir->click();
    EXPECT_TRUE(paginas->toPlainText().contains(u"\n              PRODUTO SOB SIF\n"_s)) << paginas->toPlainText().toStdString();
    // The rows' kind of volume at column 137 fits the host's form.
    EXPECT_FALSE(situacao->text().contains(u"Avisos"_s)) << situacao->text().toStdString();
    const QStringList linhas = paginas->toPlainText().split(u'\n');
    ASSERT_GT(linhas.size(), 12);
    EXPECT_EQ(linhas[11].mid(136, 6), u"CAIXAS"_s) << linhas[11].toStdString();
}
