// The produced-labels windows on the host's demo database, headless: the
// production tab's labels with their marks, the transfer window with its
// checks and report, the reading window with typed barcodes and its message
// window, and one reading from a serial reader on a pseudo-terminal.

#include "FrameFixture.h"

#include "framework/U_ZORPA.h"
#include "trade/exportorder/U_ImpressaoEtiquetasMensagem.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacaoTransferenciaEtq.h"
#include "trade/exportorder/U_OrdemVendaLeituraEtiquetas.h"
#include "vcl/Builder.h"
#include "vcl/DBCtrls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTreeView>
#include <QSettings>
#include <QTemporaryDir>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace ov;

namespace {

// Fixture for tests that drive real windows through nested modal calls. A test registers a handler
// in `seams.modal` under a window's name, then clicks the button that opens it; the handler plays
// the user while the window is up, and the click returns after it has closed. Handlers must
// therefore be registered before the click.
class JanelasEtiquetasTest : public FrameTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp because QSettings::setPath affects only settings objects
        // created after the call.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias.path());
        FrameTest::SetUp();
        sincroniza();
        // Replaces the error sound with a counter, so tests can tell how many messages sounded.
        TF_ImpressaoEtiquetasMensagem::SomErro() = [this] { ++sons; };
    }
    void TearDown() override
    {
        // The hook outlives the fixture and its lambda holds `this`, so the default has to be put
        // back before the fixture is destroyed.
        TF_ImpressaoEtiquetasMensagem::SomErro() = &TF_ImpressaoEtiquetasMensagem::SomErroPadrao;
        FrameTest::TearDown();
    }

    // Reads the order from the label's own row. NVL turns a null order into 0, so a label without
    // an order compares equal to 0.
    double ordemDoLote(int lote)
    {
        return valor(u"SELECT NVL(ID_ORDEM_VENDA, 0) FROM ZORPA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = %1"_s.arg(lote))
            .toDouble();
    }

    // The list on company 3 with order 911 current; `driver` runs inside the order window.
    void abreOrdem911(const std::function<void(TF_OrdemVendaExportacaoDetalhe&)>& driver)
    {
        // Opens the list, picks company 3 and edits order 911. B_Altera runs the order window
        // modally, so `driver` has finished by the time this function returns, and capturing it by
        // reference is enough.
        auto* l = vcl::createForm<TF_OrdemVendaExportacao>(fw::Aplicacao());
        l->Show();
        l->DBLookupComboBox1->SetKeyValue(rtl::Variant(3));
        l->DBLookupComboBox1CloseUp(l);
        // An ASSERT here leaves this helper but not the calling test, whose later checks still
        // run.
        ASSERT_TRUE(l->MainTable.Locate(u"ID_ORDEM_VENDA"_s, rtl::Variant(911)));
        seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
            auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
            d->PageControl1->SetActivePage(d->TabLinhaProducao);
            // Called by hand because setting the active page does not load the tab; the change
            // handler does.
            d->PageControl1Change(d);
            driver(*d);
            // Ends the modal window, which lets the B_Altera click below return.
            d->B_Sair->Click();
        });
        l->B_Altera->Click();
        l->Free();
    }

    QTemporaryDir preferencias;
    int sons = 0;
};

}  // namespace

// Order 911 starts with 8 labels. After the marking below, 71001 and 71009 remain marked, so 2
// labels move to order 912 and 8 - 2 = 6 stay on the tab.
TEST_F(JanelasEtiquetasTest, ProductionTabListsTheLabelsByLineAndTransfersTheMarkedOnes)
{
    abreOrdem911([&](TF_OrdemVendaExportacaoDetalhe& d) {
        EXPECT_TRUE(d.TabLinhaProducao->TabVisible());
        EXPECT_EQ(d.Q_EtqOv.RecordCount(), 8);
        EXPECT_EQ(d.lblTotaisEtiquetas->Caption(), u"Etiquetas -> 8   Peças: 112   Peso Líq.: 230,000   Peso Bruto: 240,800"_s);
        // the group row of line 7101 carries its own count and sums
        QStringList grupos;
        // The grid's groups are read from the view's model: top-level rows are the production
        // lines, and their children are the production dates.
        auto* m = d.cxGrdEtiquetas->view()->model();
        for (int r = 0; r < m->rowCount(); ++r) grupos << m->index(r, 0).data().toString();
        EXPECT_TRUE(grupos.contains(u"Linha Produção: 7101 - DESOSSA   Etiquetas -> 4   Peças: 48   Peso Líq.: 120,000   "
                                    "Peso Bruto: 124,400"_s))
            << grupos.join(u" | "_s).toStdString();
        // Within the line, a group per production date with its own count; the footer under the grid sums them all.
        const QModelIndex linha = m->index(int(grupos.indexOf(QRegularExpression(u"^Linha Produção: 7101.*"_s))), 0);
        // A caption that is not found gives index -1 and so an invalid model index, which this
        // check catches before the index is used as a parent.
        ASSERT_TRUE(linha.isValid());
        ASSERT_GE(m->rowCount(linha), 1);
        EXPECT_TRUE(m->index(0, 0, linha).data().toString().contains(QRegularExpression(u"^Data Produção: \\d\\d/\\d\\d/\\d{4}   Etiquetas -> \\d"_s)))
            << m->index(0, 0, linha).data().toString().toStdString();
        vcl::GridLevel* nivel = d.cxGrdEtiquetas->Level();
        EXPECT_TRUE(d.cxGrdEtiquetas->FooterBandShown());
        // The footer has to agree with the caption above the grid: 8 labels, 112 pieces, 230,000
        // net and 240,800 gross, with a comma as the decimal sign.
        EXPECT_EQ(d.cxGrdEtiquetas->DrawnFooterBand(nivel->ColumnByName(u"DbtvEtiquetasNUMERO_CAIXA"_s)), u"Etiquetas -> 8"_s);
        EXPECT_EQ(d.cxGrdEtiquetas->DrawnFooterBand(nivel->ColumnByName(u"DbtvEtiquetasPECAS"_s)), u"112"_s);
        EXPECT_EQ(d.cxGrdEtiquetas->DrawnFooterBand(nivel->ColumnByName(u"DbtvEtiquetasPESO_LIQUIDO"_s)), u"230,000"_s);
        EXPECT_EQ(d.cxGrdEtiquetas->DrawnFooterBand(nivel->ColumnByName(u"DbtvEtiquetasPESO_BRUTO"_s)), u"240,800"_s);

        // Mark the line of 71002 by its button, then unmark 71002 and 71008 in the grid.
        vcl::GridLevel* l = d.cxGrdEtiquetas->Level();
        ASSERT_TRUE(d.Q_EtqOv.Locate(u"ID_LOTE_ENTRADA"_s, rtl::Variant(71002)));
        // Locate moves the dataset and FocusRecord moves the grid to the same row. The button
        // marks the line of that row, so both have to stand on 71002 first.
        ASSERT_TRUE(d.cxGrdEtiquetas->FocusRecord(l, d.Q_EtqOv.currentRow()));
        d.b_SelecionarTodosEtqOV->Click();
        for (int lote : {71002, 71008}) {
            ASSERT_TRUE(d.Q_EtqOv.Locate(u"ID_LOTE_ENTRADA"_s, rtl::Variant(lote)));
            // ToggleCheck flips the mark, so on a row the button has just marked it clears it.
            EXPECT_TRUE(d.cxGrdEtiquetas->ToggleCheck(l->ColumnByName(u"DbtvEtiquetasSELECIONADO"_s), d.Q_EtqOv.currentRow()));
        }
        seams.modal->on(u"F_OrdemVendaExportacaoTransferenciaEtq"_s, [&](vcl::Form& f) {
            auto& t = static_cast<TF_OrdemVendaExportacaoTransferenciaEtq&>(f);
            // With labels marked, the window opens on the "Selecionadas" criterion and hides the
            // quantity panel.
            EXPECT_EQ(t.rgCriterio->ItemIndex(), int(Criterio::Selecionadas));
            EXPECT_FALSE(t.pnlQtdEtq->isVisible());
            t.edtOrdemVenda->SetText(u"912"_s);
            // The exit handler is called directly, as no focus moves here. It looks up order 912
            // and fills in the destination's name.
            t.edtOrdemVendaExit(&t);
            EXPECT_EQ(t.lblOVDestino->Caption(), u"Contrato Valparaíso 2026/04"_s);
            t.B_Transferencia->Click();
            EXPECT_EQ(t.ModalResult(), vcl::mrOk);
        });
        d.btnTransfEtqOV->Click();
        EXPECT_EQ(seams.dialogs->last().caption, u".:: Informação ::."_s);
        EXPECT_EQ(seams.dialogs->last().text,
                  u"Processo finalizado!\r\rForam transferidas 2 etiquetas \rpara a Ordem de Venda 912-Contrato Valparaíso 2026/04."_s);
        // The tab shows what is left, the marks gone with the reload.
        EXPECT_EQ(d.Q_EtqOv.RecordCount(), 6);
        EXPECT_EQ(d.lblTotaisEtiquetas->Caption().left(14), u"Etiquetas -> 6"_s);
    });
    EXPECT_EQ(ordemDoLote(71001), 912);
    EXPECT_EQ(ordemDoLote(71009), 912);
    // A label that was unmarked keeps its own row as it was, with no order there, hence 0.
    EXPECT_EQ(ordemDoLote(71002), 0);
}

// Giving the origin order 911 as the destination has to be refused before any statement touches
// the labels, with the window still open for a correction.
TEST_F(JanelasEtiquetasTest, ARefusedTransferWarnsBeforeAnyLabelIsTouchedAndStaysOpen)
{
    abreOrdem911([&](TF_OrdemVendaExportacaoDetalhe& d) {
        seams.modal->on(u"F_OrdemVendaExportacaoTransferenciaEtq"_s, [&](vcl::Form& f) {
            auto& t = static_cast<TF_OrdemVendaExportacaoTransferenciaEtq&>(f);
            t.edtOrdemVenda->SetText(u"911"_s);
            t.edtOrdemVendaExit(&t);
            EXPECT_EQ(t.lblOVDestino->Caption(), QString());   // the origin names no destination
            // Cleared just before the click, so that the loop below sees only the statements sent
            // by the transfer attempt.
            enviados.clear();
            t.B_Transferencia->Click();
            EXPECT_EQ(seams.dialogs->last().caption, u".:: Advertência ::."_s);
            EXPECT_EQ(seams.dialogs->last().text,
                      u"A Ordem de Venda destino não deve ser a mesma de origem.\rInforme uma Ordem de Venda válida!"_s);
            // The table name is searched in any letter case, and even a read of the labels would
            // fail the test.
            for (const QString& s : enviados) EXPECT_FALSE(s.contains(u"LOTE_ENTRADA"_s, Qt::CaseInsensitive)) << s.toStdString();
            EXPECT_TRUE(t.isVisible());
            // Count with a text that is no number: the warning and the edit keeps the focus.
            t.rgCriterio->SetItemIndex(int(Criterio::Quantidade));
            EXPECT_TRUE(t.pnlQtdEtq->isVisible());
            t.edtQtdEtq->SetText(u"1.2.3"_s);
            t.edtQtdEtqExit(&t);
            EXPECT_EQ(seams.dialogs->last().text, u"Informe um valor numérico válido!"_s);
            t.B_Sair->Click();
        });
        d.btnTransfEtqOV->Click();
        EXPECT_EQ(d.Q_EtqOv.RecordCount(), 8);
    });
}

// Four windows are nested here: order, transfer, reading and message. Three readings succeed or
// fail in turn, then a pallet is read; the message handler runs once for each refusal, closes the
// message and notes its text.
TEST_F(JanelasEtiquetasTest, ReadingByHandMovesTheBoxAndAnnouncesEveryRefusal)
{
    abreOrdem911([&](TF_OrdemVendaExportacaoDetalhe& d) {
        QStringList mensagens;
        seams.modal->on(u"F_ImpressaoEtiquetasMensagem"_s, [&](vcl::Form& f) {
            auto& m = static_cast<TF_ImpressaoEtiquetasMensagem&>(f);
            TF_OrdemVendaLeituraEtiquetas* leitura = nullptr;
            // The transfer window creates the reading window itself, so the test has no pointer to
            // it and finds it among the application's top-level widgets.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* r = dynamic_cast<TF_OrdemVendaLeituraEtiquetas*>(w)) leitura = r;
            mensagens << (m.Principal().isEmpty() ? m.Segunda() : m.Principal());
            EXPECT_TRUE(m.SpeedButton1->isVisible());
            EXPECT_FALSE(m.SpeedButton2->isVisible());
            // The timer closes it (mensagem_automatica = 1 starts it again for every message).
            ASSERT_NE(leitura, nullptr);
            if (mensagens.size() > 1) {
                EXPECT_TRUE(leitura->Timer2->Enabled());
            }
            // The tick is called by hand instead of waiting for the interval. It closes the
            // message with result 1 and stops the timer.
            leitura->Timer2Timer(leitura->Timer2);
            EXPECT_EQ(m.resultado, 1);
            EXPECT_FALSE(leitura->Timer2->Enabled());
        });
        seams.modal->on(u"F_OrdemVendaLeituraEtiquetas"_s, [&](vcl::Form& f) {
            auto& r = static_cast<TF_OrdemVendaLeituraEtiquetas&>(f);
            EXPECT_EQ(r.lblOrigem->Caption(), u"911-Contrato Valparaíso 2026/03"_s);
            EXPECT_EQ(r.lblDestino->Caption(), u"912-Contrato Valparaíso 2026/04"_s);
            EXPECT_EQ(r.lblProduto->Caption(), u"2001-FROZEN BONELESS BEEF - STRIPLOIN"_s);
            EXPECT_FALSE(r.EdtCodBar->Enabled());
            r.checkManual->click();
            EXPECT_TRUE(r.EdtCodBar->Enabled());
            // Types a code and confirms it with Return. The edit has to be empty afterwards
            // whether the code was accepted or refused, ready for the next one.
            auto digita = [&](const QString& codigo) {
                r.EdtCodBar->SetText(codigo);
                int enter = Qt::Key_Return;
                r.EdtCodBarKeyDown(r.EdtCodBar, enter, Qt::NoModifier);
                EXPECT_TRUE(r.EdtCodBar->Text().isEmpty());
            };
            digita(u"123"_s);
            digita(u"00002001000071004" "00003"_s);
            EXPECT_EQ(r.Label4->Caption(), u"Total de Caixas transferidas: 1"_s);
            digita(u"00002001000071004" "00003"_s);   // now on the destination
            // The answer is set before the pallet is read because the question comes up inside
            // that key press. Yes moves its 2 boxes, so the total goes from 1 to 3.
            seams.dialogs->answer(vcl::mrYes);
            digita(u"P7101"_s);
            EXPECT_EQ(r.Label4->Caption(), u"Total de Caixas transferidas: 3"_s);
            r.B_Sair->Click();
        });
        seams.modal->on(u"F_OrdemVendaExportacaoTransferenciaEtq"_s, [&](vcl::Form& f) {
            auto& t = static_cast<TF_OrdemVendaExportacaoTransferenciaEtq&>(f);
            t.edtOrdemVenda->SetText(u"912"_s);
            t.edtProduto->SetText(u"2001"_s);
            t.edtProdutoExit(&t);
            // This criterion makes the transfer button open the reading window instead of moving
            // labels at once.
            t.rgCriterio->SetItemIndex(int(Criterio::LerEtiqueta));
            t.B_Transferencia->Click();
            EXPECT_TRUE(t.isVisible());   // stays open for another run
            t.B_Sair->Click();
        });
        d.btnTransfEtqOV->Click();
        EXPECT_EQ(d.Q_EtqOv.RecordCount(), 5);   // 71004 and the pallet's two boxes left the tab
        // The first message comes from opening the window with no reader port configured, the
        // second from "123", and the third from reading the same box twice. Each one sounds once,
        // hence 3.
        EXPECT_EQ(mensagens, (QStringList{u"É necessário configurar a porta do Leitor\rnos \"Parâmetros de Produção\"!"_s,
                                          u"Código de Barras não parametrizado!"_s,
                                          u"Esta caixa não pertence a Ordem de Venda Origem !"_s}));
        EXPECT_EQ(sons, 3);
        EXPECT_EQ(seams.dialogs->last().text,
                  u"Este Pallet possui: 2 caixas. \rDeseja transferir todas as caixas deste pallet?"_s);
    });
    EXPECT_EQ(ordemDoLote(71004), 912);
    EXPECT_EQ(ordemDoLote(71008), 912);
    // The pallet's own row changes order too, not just the boxes on it.
    EXPECT_EQ(valor("SELECT ID_ORDEM_VENDA FROM ZORPA_PCP.PALLET WHERE ID_PALLET = 7101").toDouble(), 912);
}

// The test writes to the master side as the reader would, while the window listens on the slave
// side, whose path comes from the station's settings row.
TEST_F(JanelasEtiquetasTest, ABarcodeFromTheSerialReaderMovesTheBox)
{
    // The workstation's reader on the slave side of a pseudo-terminal.
    int mestre = -1, escravo = -1;
    char nome[128] = {};
    ASSERT_EQ(openpty(&mestre, &escravo, nome, nullptr, nullptr), 0);
    // Closes both ends on every way out, including the early return of a failed ASSERT.
    struct Fecha {
        int a, b;
        ~Fecha() { ::close(a); ::close(b); }
    } fecha{mestre, escravo};
    termios t{};
    ASSERT_EQ(tcgetattr(mestre, &t), 0);
    // Raw mode stops the terminal from echoing or translating bytes, so CR and LF arrive as they
    // were written.
    cfmakeraw(&t);
    tcsetattr(mestre, TCSANOW, &t);
    // The row is found by station name in upper case and has to exist before the reading window is
    // shown, as the port is expected to be configured by then.
    executa(u"INSERT INTO ZORPA_PCP.PARAMETRO_BALANCA (ESTACAO, CODIGO_EMPRESA, PORTA_LEITOR, BITS_SEGUNDOS_LEITOR, "
            "BITS_DADOS_LEITOR, BITS_PARADA_LEITOR, PARIDADE_LEITOR, CONTROLE_FLUXO_LEITOR) "
            "VALUES (:estacao, 1, :porta, 9600, 8, 1, 'Nenhum', 'Nenhum')"_s,
            {db::BindValue{u"estacao"_s, fw::NomeEstacao().toUpper()}, db::BindValue{u"porta"_s, QString::fromLatin1(nome)}});

    auto* transferencia = vcl::createForm<TF_OrdemVendaExportacaoTransferenciaEtq>(fw::Aplicacao(), nullptr);
    transferencia->edtProduto->SetText(u"2001"_s);
    auto* leitura = vcl::createForm<TF_OrdemVendaLeituraEtiquetas>(fw::Aplicacao(), transferencia);
    // Origin and destination are set by hand before Show, since no transfer is started here.
    leitura->OrdemVendaOrigem = 911;
    leitura->OrdemVendaDestino = 912;
    leitura->Show();
    EXPECT_EQ(leitura->ConfiguracaoAtual().porta, QString::fromLatin1(nome));
    EXPECT_EQ(seams.modal->shown().count(u"F_IMPRESSAOETIQUETASMENSAGEM"_s), 0) << "no port message";

    const QByteArray lido = "00002001000071004" "00003\r\n";
    ASSERT_EQ(::write(mestre, lido.constData(), size_t(lido.size())), lido.size());
    QElapsedTimer relogio;
    // Reading needs the event loop, so the loop below pumps events and asks the database again
    // until the box has moved. After 10 seconds it gives up and the checks below fail instead of
    // the test hanging.
    relogio.start();
    while (ordemDoLote(71004) != 912 && relogio.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(ordemDoLote(71004), 912);
    EXPECT_EQ(leitura->tot_caixas(), 1);
    EXPECT_EQ(leitura->Label4->Caption(), u"Total de Caixas transferidas: 1"_s);
    // The reading window was created with the transfer window as its argument, so it is freed
    // first. The terminal is closed after both, when `fecha` leaves scope.
    leitura->Free();
    transferencia->Free();
}

// An empty result stands for the beep. It is expected both with no setting and with a setting
// whose file does not exist.
TEST_F(JanelasEtiquetasTest, ErrorSoundIsTheSettingsFileOrElseTheBeep)
{
    QSettings s(preferencias.filePath(u"som.ini"_s), QSettings::IniFormat);
    EXPECT_EQ(TF_ImpressaoEtiquetasMensagem::ArquivoSomErro(s), QString());
    s.setValue(u"Etiquetas/SomErro"_s, preferencias.filePath(u"Erro.wav"_s));
    EXPECT_EQ(TF_ImpressaoEtiquetasMensagem::ArquivoSomErro(s), QString());   // missing: the beep
    // An empty file is enough, as its existence is checked and not its content.
    QFile f(preferencias.filePath(u"Erro.wav"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(TF_ImpressaoEtiquetasMensagem::ArquivoSomErro(s), preferencias.filePath(u"Erro.wav"_s));
}

// With automatic messages off, the timer running since creation closes the first message and is
// not started again, so the user has to close the second by its button.
TEST_F(JanelasEtiquetasTest, WithoutAutomaticMessagesOnlyTheFirstTickClosesOne)
{
    executa(u"UPDATE ZORPA_PCP.PARAMETROS SET MENSAGEM_AUTOMATICA = 0"_s);
    auto* leitura = vcl::createForm<TF_OrdemVendaLeituraEtiquetas>(fw::Aplicacao(), nullptr);
    EXPECT_TRUE(leitura->Timer2->Enabled());   // running from creation
    EXPECT_EQ(leitura->Timer2->Interval(), 3000);
    int mostradas = 0;
    seams.modal->on(u"F_ImpressaoEtiquetasMensagem"_s, [&](vcl::Form& f) {
        ++mostradas;
        if (mostradas == 1) {
            leitura->Timer2Timer(leitura->Timer2);   // the first tick closes the port message
        } else {
            EXPECT_FALSE(leitura->Timer2->Enabled());   // nobody starts it again
            // Without this click the second message would stay open, as the timer is stopped.
            static_cast<TF_ImpressaoEtiquetasMensagem&>(f).SpeedButton1->Click();
        }
    });
    leitura->Show();
    leitura->checkManual->click();
    leitura->EdtCodBar->SetText(u"1"_s);
    // Leaving the edit reads the code just as Return does. The code "1" is refused, which brings
    // the second message and the second sound.
    leitura->EdtCodBarExit(leitura->EdtCodBar);
    EXPECT_EQ(mostradas, 2);
    EXPECT_EQ(sons, 2);
    leitura->Free();
}
