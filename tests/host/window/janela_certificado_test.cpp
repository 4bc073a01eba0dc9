// The host's certificate window: a user picks an order, chooses where the
// pages go and prints through the plant's export of the built library.

#include "Certificado.h"
#include "HostLibrary.h"
#include "JanelaCertificado.h"
#include "db/Connection.h"
#include "hostdb/HostDb.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class JanelaCertificadoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        arquivoBanco = dir.filePath(QStringLiteral("host.db"));
        conn = hostdb::createDatabase(arquivoBanco, {{QStringLiteral("USER NAME"), QStringLiteral("DEMO")}});
        hostdb::loadDemoData(*conn);
        db::BindList nenhum;
        conn->execute(QStringLiteral("BEGIN ZORPA.SET_NLS_PARAMETERS; END;"), nenhum);
        lib.load(QStringLiteral(TRADEPATCH_LIB));
        hostdb::writeSessionHandOver(*conn, {{QStringLiteral("SERVER NAME"), arquivoBanco},
                                             {QStringLiteral("USER NAME"), QStringLiteral("DEMO")},
                                             {QStringLiteral("PASSWORD"), QString()},
                                             {QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1")},
                                             {QStringLiteral("LANGUAGE"), QStringLiteral("1")}});
        lib.call(QStringLiteral("DBSync"), conn.get());
        if (conn->inTransaction()) conn->commit();
    }
    void TearDown() override
    {
        lib.call(QStringLiteral("LibExit"), conn.get());
        lib.unload();
    }

    int lotesMarcados()
    {
        db::BindList nenhum;
        auto c = conn->openCursor(QStringLiteral("SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA WHERE NUMERO_DOCUMENTO IS NOT NULL"), nenhum);
        std::vector<rtl::Variant> linha;
        return c->next(linha) ? linha[0].toInt() : -1;
    }

    QTemporaryDir dir;
    QString arquivoBanco;
    std::shared_ptr<db::Connection> conn;
    erphost::HostLibrary lib;
};

}  // namespace

TEST_F(JanelaCertificadoTest, UserPicksAnOrderAndPrints)
{
    erphost::JanelaCertificado janela(lib, conn, QStringLiteral("ex_impressao_guia_transito_kestavo"));
    auto* pedidos = janela.findChild<QTableWidget*>(QStringLiteral("pedidos"));
    auto* saida = janela.findChild<QComboBox*>(QStringLiteral("saida"));
    auto* arquivo = janela.findChild<QLineEdit*>(QStringLiteral("arquivo"));
    auto* imprimir = janela.findChild<QPushButton*>(QStringLiteral("imprimir"));
    auto* paginas = janela.findChild<QPlainTextEdit*>(QStringLiteral("paginas"));
    auto* situacao = janela.findChild<QLabel*>(QStringLiteral("situacao"));
    ASSERT_TRUE(pedidos && saida && arquivo && imprimir && paginas && situacao);
    ASSERT_EQ(pedidos->rowCount(), 4);
    EXPECT_EQ(pedidos->item(1, 0)->text(), QStringLiteral("502"));

    // A preview marks nothing.
    pedidos->selectRow(1);
    imprimir->click();
    EXPECT_TRUE(paginas->toPlainText().contains(QStringLiteral("CARNE BOVINA CONGELADA - ACEM")));
    EXPECT_TRUE(situacao->text().startsWith(QStringLiteral("Visualização do documento 1"))) << situacao->text().toStdString();
    EXPECT_EQ(lotesMarcados(), 0);

    // Printed to a text file: the guide's lot is marked and committed.
    saida->setCurrentIndex(2);
    EXPECT_TRUE(arquivo->isEnabled());
    const QString destino = dir.filePath(QStringLiteral("guia.txt"));
    arquivo->setText(destino);
    imprimir->click();
    EXPECT_TRUE(situacao->text().startsWith(QStringLiteral("Documento 1 impresso em ") + destino)) << situacao->text().toStdString();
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
    erphost::JanelaCertificado janela(lib, conn, QStringLiteral("ex_impressao_guia_transito_avulso_quorvia"));
    auto* pedidos = janela.findChild<QTableWidget*>(QStringLiteral("pedidos"));
    auto* transporte = janela.findChild<QLineEdit*>(QStringLiteral("Edit3"));
    auto* lacre = janela.findChild<QLineEdit*>(QStringLiteral("Edit6"));
    auto* imprimir = janela.findChild<QPushButton*>(QStringLiteral("imprimir"));
    auto* paginas = janela.findChild<QPlainTextEdit*>(QStringLiteral("paginas"));
    ASSERT_TRUE(pedidos && transporte && lacre && imprimir && paginas);
    EXPECT_FALSE(pedidos->isEnabled());
    EXPECT_TRUE(transporte->isEnabled());
    transporte->setText(QStringLiteral("PLACA: XYZ9A87"));
    lacre->setText(QStringLiteral("L-123"));
    imprimir->click();
    const QString texto = paginas->toPlainText();
    EXPECT_TRUE(texto.contains(QStringLiteral("MIUDOS BOVINOS CONGELADOS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("PLACA: XYZ9A87")));
    EXPECT_TRUE(texto.contains(QStringLiteral("L-123 /")));

    // On the order documents the two boxes are off.
    erphost::JanelaCertificado outra(lib, conn, QStringLiteral("ex_impressao_guia_transito_lintaranorte"));
    EXPECT_FALSE(outra.findChild<QLineEdit*>(QStringLiteral("Edit3"))->isEnabled());
}
