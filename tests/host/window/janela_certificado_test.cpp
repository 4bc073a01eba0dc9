// The host's certificate window: a user picks an order, chooses where the
// pages go and prints through the plant's export of the built library.

#include "Certificado.h"
#include "JanelaCertificado.h"
#include "TradepatchNaBase.h"
#include "tests/support/Janelas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class JanelaCertificadoTest : public TradepatchNaBase {
protected:
    int lotesMarcados()
    {
        return teste::valor(*conn, u"SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA WHERE NUMERO_DOCUMENTO IS NOT NULL"_s)
            .toInt();
    }

    // The window's controls the tests drive, by their object names.
    struct Controles {
        QTableWidget* pedidos;
        QComboBox* saida;
        QLineEdit* arquivo;
        QPushButton* imprimir;
        QPlainTextEdit* paginas;
        QLabel* situacao;
        bool todos() const { return pedidos && saida && arquivo && imprimir && paginas && situacao; }
    };
    static Controles controles(erphost::JanelaCertificado& j)
    {
        return {j.findChild<QTableWidget*>(u"pedidos"_s), j.findChild<QComboBox*>(u"saida"_s),
                j.findChild<QLineEdit*>(u"arquivo"_s),    j.findChild<QPushButton*>(u"imprimir"_s),
                j.findChild<QPlainTextEdit*>(u"paginas"_s), j.findChild<QLabel*>(u"situacao"_s)};
    }
};

}  // namespace

TEST_F(JanelaCertificadoTest, UserPicksAnOrderAndPrints)
{
    erphost::JanelaCertificado janela(lib, conn, u"ex_impressao_guia_transito_kestavo"_s);
    const Controles c = controles(janela);
    ASSERT_TRUE(c.todos());
    auto [pedidos, saida, arquivo, imprimir, paginas, situacao] = c;
    ASSERT_EQ(pedidos->rowCount(), 4);
    EXPECT_EQ(pedidos->item(1, 0)->text(), u"502"_s);

    // A preview marks nothing.
    pedidos->selectRow(1);
    imprimir->click();
    EXPECT_TRUE(paginas->toPlainText().contains(u"CARNE BOVINA CONGELADA - ACEM"_s));
    EXPECT_TRUE(situacao->text().startsWith(u"Visualização do documento 1"_s)) << situacao->text().toStdString();
    EXPECT_EQ(lotesMarcados(), 0);

    // Printed to a text file: the guide's lot is marked and committed.
    saida->setCurrentIndex(2);
    EXPECT_TRUE(arquivo->isEnabled());
    const QString destino = dir.filePath(u"guia.txt"_s);
    arquivo->setText(destino);
    imprimir->click();
    EXPECT_TRUE(situacao->text().startsWith(u"Documento 1 impresso em "_s + destino)) << situacao->text().toStdString();
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("CARNE BOVINA CONGELADA - ACEM"));
    EXPECT_EQ(lotesMarcados(), 1);
    EXPECT_FALSE(conn->inTransaction());
}

// A stand-alone guide: no order to pick; the typed boxes reach the stand-alone
// window's edits and the typed products print.
TEST_F(JanelaCertificadoTest, GuiaAvulsaSemPedidos)
{
    erphost::JanelaCertificado janela(lib, conn, u"ex_impressao_guia_transito_avulso_quorvia"_s);
    auto* pedidos = janela.findChild<QTableWidget*>(u"pedidos"_s);
    auto* transporte = janela.findChild<QLineEdit*>(u"Edit3"_s);
    auto* lacre = janela.findChild<QLineEdit*>(u"Edit6"_s);
    auto* imprimir = janela.findChild<QPushButton*>(u"imprimir"_s);
    auto* paginas = janela.findChild<QPlainTextEdit*>(u"paginas"_s);
    ASSERT_TRUE(pedidos && transporte && lacre && imprimir && paginas);
    EXPECT_FALSE(pedidos->isEnabled());
    EXPECT_TRUE(transporte->isEnabled());
    transporte->setText(u"PLACA: XYZ9A87"_s);
    lacre->setText(u"L-123"_s);
    imprimir->click();
    const QString texto = paginas->toPlainText();
    EXPECT_TRUE(texto.contains(u"MIUDOS BOVINOS CONGELADOS"_s)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"PLACA: XYZ9A87"_s));
    EXPECT_TRUE(texto.contains(u"L-123 /"_s));

    // On the order documents the two boxes are off.
    erphost::JanelaCertificado outra(lib, conn, u"ex_impressao_guia_transito_lintaranorte"_s);
    EXPECT_FALSE(outra.findChild<QLineEdit*>(u"Edit3"_s)->isEnabled());
}

namespace {

using teste::respondeCaixa;

}  // namespace

// Printing again to the same file asks first; "Não" keeps the file and marks
// nothing, "Sim" replaces it. The status line keeps its height whatever it says.
TEST_F(JanelaCertificadoTest, AskBeforeReplacingAFile)
{
    erphost::JanelaCertificado janela(lib, conn, u"ex_impressao_guia_transito_kestavo"_s);
    const Controles c = controles(janela);
    ASSERT_TRUE(c.todos());
    auto [pedidos, saida, arquivo, imprimir, paginas, situacao] = c;
    janela.show();
    const int altura = situacao->height();
    const QPoint posicaoPedidos = pedidos->mapTo(&janela, QPoint(0, 0));

    const QString destino = dir.filePath(u"guia.pdf"_s);
    QFile anterior(destino);
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("documento anterior");
    anterior.close();
    pedidos->selectRow(1);
    saida->setCurrentIndex(1);
    arquivo->setText(destino);

    QString pergunta;
    respondeCaixa(QMessageBox::No, pergunta);
    imprimir->click();
    EXPECT_EQ(pergunta, u"O arquivo %1 já existe. Deseja substituí-lo?"_s.arg(destino));
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("documento anterior"));
    f.close();
    EXPECT_EQ(lotesMarcados(), 0);
    EXPECT_EQ(situacao->text(), u"Nada foi impresso: o arquivo %1 já existe."_s.arg(destino));

    respondeCaixa(QMessageBox::Yes, pergunta);
    imprimir->click();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    EXPECT_EQ(lotesMarcados(), 1);

    // A long message wraps inside the status line; nothing above it moves.
    situacao->setText(QString(400, u'x').replace(u"xxxxxxxxx"_s, u"xxxxxxxx "_s));
    QApplication::processEvents();
    EXPECT_EQ(situacao->height(), altura);
    EXPECT_EQ(pedidos->mapTo(&janela, QPoint(0, 0)), posicaoPedidos);
}

// The box of the Nastova guide's second form: on for that guide only, and
// what the user ticks reaches the window the guide reads.
TEST_F(JanelaCertificadoTest, AlternativeLayoutBox)
{
    erphost::JanelaCertificado outra(lib, conn, u"ex_impressao_guia_transito_kestavo"_s);
    auto* caixaOutra = outra.findChild<QCheckBox*>(u"bLayoutAlternativo"_s);
    ASSERT_TRUE(caixaOutra);
    EXPECT_FALSE(caixaOutra->isEnabled());

    erphost::JanelaCertificado janela(lib, conn, u"ex_impressao_guia_transito_nastova"_s);
    auto* caixa = janela.findChild<QCheckBox*>(u"bLayoutAlternativo"_s);
    const Controles c = controles(janela);
    ASSERT_TRUE(caixa && c.todos());
    auto [pedidos, saida, arquivo, imprimir, paginas, situacao] = c;
    EXPECT_TRUE(caixa->isEnabled());
    EXPECT_EQ(caixa->text(), u"Layout alternati&vo (12 linhas de produtos)"_s);
    pedidos->selectRow(0);
    for (bool marcada : {false, true}) {
        SCOPED_TRACE(marcada);
        caixa->setChecked(marcada);
        imprimir->click();
        const QStringList linhas = paginas->toPlainText().split(u'\n');
        ASSERT_GT(linhas.size(), 16);
        EXPECT_TRUE(linhas[marcada ? 15 : 14].startsWith(u"       CARNE BOVINA CONGELADA"_s))
            << paginas->toPlainText().toStdString();
    }
}
