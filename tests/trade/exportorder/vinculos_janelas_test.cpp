// The order window's links, headless on the host's demo database: the
// producing companies of the "Produção" tab, the proforma typed or chosen on
// the "Venda" tab, and the KNRA queue from the inclusion to later updates
// while a simulator plays the outside system.

#include "FrameFixture.h"
#include "SimuladorKnra.h"

#include "framework/C_PesquisaGlobal5.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace ov;

namespace {

class VinculosJanelasTest : public FrameTest {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias.path());
        FrameTest::SetUp();
        sincroniza();
        lista = vcl::createForm<TF_OrdemVendaExportacao>(fw::Aplicacao());
        lista->Show();
    }
    void TearDown() override
    {
        lista->Free();
        FrameTest::TearDown();
    }

    // Opens order `id` for change with `driver` running in the window.
    void abre(double id, std::function<void(TF_OrdemVendaExportacaoDetalhe*)> driver)
    {
        seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s,
                        [this, driver](vcl::Form&) { driver(lista->F_OrdemVendaExportacaoDetalhe.data()); });
        ASSERT_TRUE(lista->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(id)));
        lista->B_Altera->Click();
    }
    static void abreProducao(TF_OrdemVendaExportacaoDetalhe* d)
    {
        d->PageControl1->SetActivePage(d->TabLinhaProducao);
        d->PageControl1Change(d);
    }
    int conta(const QString& sql) { return valor(u"SELECT COUNT(*) FROM "_s + sql).toInt(); }

    QTemporaryDir preferencias;
    TF_OrdemVendaExportacao* lista = nullptr;
};

TEST_F(VinculosJanelasTest, ReleasingAndWithdrawingProducingCompanies)
{
    // Released earlier, company 3 no longer shows: its only line is stopped.
    executa(u"INSERT INTO ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO (ID_ORDEM_VENDA_LINHA_PRODUCAO, ID_ORDEM_VENDA, CODIGO_EMPRESA) "
            "VALUES (903, 901, 3)"_s);
    abre(901, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        abreProducao(d);
        vcl::LevelGrid* g = d->cxGrdProducao;
        EXPECT_TRUE(g->Visible());
        vcl::LevelColumn* liberado = g->Level()->ColumnByName("DbtvProducaoLIBERADO");
        // Only companies with an active production line: the stopped plant of company 3 is missing.
        ASSERT_EQ(d->Q_OrdemLinhaOP.RecordCount(), 2);
        EXPECT_EQ(g->CellText(g->Level()->ColumnByName("DbtvProducaoRAZAO_SOCIAL"), 1),
                  "Frigorífico Serra Azul S/A - Filial Dourados");
        EXPECT_TRUE(liberado->IsChecked(0));
        EXPECT_FALSE(liberado->IsChecked(1));
        // Rows cannot be added.
        EXPECT_THROW(d->Q_OrdemLinhaOP.Append(), rtl::EAbort);

        // Dourados released: its row is written at once with a key from the sequence.
        ASSERT_TRUE(g->ToggleCheck(liberado, 1));
        EXPECT_EQ(conta("ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = 901 AND CODIGO_EMPRESA = 2 "
                        "AND ID_ORDEM_VENDA_LINHA_PRODUCAO = 1"),
                  1);
        // ... and withdrawn without a question: nothing was distributed to it.
        const int mensagens = seams.dialogs->count();
        ASSERT_TRUE(g->ToggleCheck(liberado, 1));
        EXPECT_EQ(seams.dialogs->count(), mensagens);
        EXPECT_EQ(conta("ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE CODIGO_EMPRESA = 2"), 0);

        // The head office has production distributed: No keeps everything.
        seams.dialogs->answer(vcl::IDNO);
        EXPECT_THROW(g->ToggleCheck(liberado, 0), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().caption, ".:: Confirmação ::.");
        EXPECT_EQ(seams.dialogs->last().text,
                  "Existe Distribuição feita para a Empresa \"Frigorífico Serra Azul S/A\"!\r"
                  "Deseja desmarcá-la e excluir os itens distribuídos relativos a esta Empresa?");
        EXPECT_TRUE(liberado->IsChecked(0));
        EXPECT_EQ(conta("ZORPA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE ID_ORDEM_VENDA = 901"), 2);
        EXPECT_EQ(conta("ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = 901 AND CODIGO_EMPRESA = 1"), 1);
        // Yes deletes the distribution and the release, whatever the order's own save does.
        seams.dialogs->answer(vcl::IDYES);
        ASSERT_TRUE(g->ToggleCheck(liberado, 0));
        EXPECT_FALSE(liberado->IsChecked(0));
        d->Cancela();
        d->B_Sair->Click();
    });
    EXPECT_EQ(conta("ZORPA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE ID_ORDEM_VENDA = 901"), 0);
    EXPECT_EQ(conta("ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = 901 AND CODIGO_EMPRESA = 1"), 0);
}

TEST_F(VinculosJanelasTest, AUserWhoMayNotChangeTheOrderReleasesNoCompany)
{
    executa(u"DELETE FROM ZORPA.USUARIO WHERE LOGIN = 'TESTE'"_s);
    executa(u"INSERT INTO ZORPA.USUARIO (LOGIN, NOME, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('TESTE', 'Teste', 0, 1, 0)"_s);
    abre(902, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        d->TabLinhaProducao->SetTabVisible(true);
        abreProducao(d);
        EXPECT_FALSE(d->cxGrdProducao->ToggleCheck(d->cxGrdProducao->Level()->ColumnByName("DbtvProducaoLIBERADO"), 1));
        d->B_Sair->Click();
    });
    EXPECT_EQ(conta("ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = 902"), 1);
}

TEST_F(VinculosJanelasTest, AProformaTypedOrChosenIsCheckedAndApplied)
{
    executa(u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_PROFORMA = 1 WHERE CODIGO_EMPRESA = 1"_s);
    fw::CriaSingleton(fw::F_PesquisaGlobal5);
    abre(901, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        db::DataSet& o = lista->MainTable;
        EXPECT_FALSE(d->edtProforma->ReadOnly());
        EXPECT_TRUE(d->btnProforma->Enabled());
        // Raised already as order 902: refused, the three fields cleared.
        o.FieldByName("NUMERO_PROFORMA").setAsString("PF-2026-011");
        EXPECT_THROW(d->edtProformaExit(d), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text,
                  "Atenção! Proforma não localizada no Sistema ou relacionada a uma Ordem de Venda! Por favor, verifique!");
        EXPECT_TRUE(o.FieldByName("NUMERO_PROFORMA").Value().isNullOrEmpty());
        EXPECT_TRUE(o.FieldByName("ID_PROFORMA").Value().isNullOrEmpty());

        EXPECT_TRUE(d->abas.PrecisaCarregar(Aba::Produtos));   // the products tab seen before
        EXPECT_FALSE(d->abas.PrecisaCarregar(Aba::Produtos));
        // F3 opens the lookup; the proforma chosen runs the same checks and is applied.
        seams.modal->on(u"F_PesquisaGlobal5"_s, [&](vcl::Form&) {
            fw::F_PesquisaGlobal5->Word_Search->SetText(u"2026"_s);
            fw::F_PesquisaGlobal5->B_Localiza->Click();   // the only one offered is taken
        });
        int tecla = vcl::VK_F3;
        d->edtProformaKeyDown(d->edtProforma, tecla, {});
        EXPECT_EQ(o.FieldByName("NUMERO_PROFORMA").AsString(), "PF-2026-010");
        EXPECT_EQ(o.FieldByName("ID_PROFORMA").AsInteger(), 10);
        EXPECT_EQ(o.FieldByName("IMPORTADOR_PROFORMA").AsString(), "Comercial Atlântico Importadora");
        EXPECT_EQ(o.FieldByName("PRE_PAGAMENTO").AsString(), "F");
        EXPECT_EQ(o.FieldByName("CODIGO_FORMA_PAGAMENTO").AsString(), "ADV30");
        EXPECT_EQ(o.FieldByName("DESCRICAO_FORMA_PAGAMENTO").AsString(), "30% advance, 70% against documents");
        EXPECT_EQ(o.FieldByName("CODIGO_INCOTERMS").AsString(), "FOB");
        EXPECT_EQ(o.FieldByName("DESCRICAO_INCOTERMS").AsString(), "Free on Board");
        EXPECT_EQ(o.FieldByName("DESCRICAO_PORTO").AsString(), "Xangai");
        EXPECT_EQ(d->numeroProformaOld, "PF-2026-010");
        EXPECT_TRUE(d->abas.PrecisaCarregar(Aba::Produtos));   // it reloads the proforma's items
        // The proforma's producing companies replace the order's, and its fields lock.
        EXPECT_EQ(conta("ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = 901"), 2);
        EXPECT_EQ(conta("ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = 901 AND CODIGO_EMPRESA = 2"), 1);
        EXPECT_TRUE(d->DBEdit6->ReadOnly());
        EXPECT_FALSE(d->b_incoterms->Enabled());
        // The proforma decides the producing companies: their ticks are read-only.
        EXPECT_TRUE(d->cxGrdProducao->Level()->ColumnByName("DbtvProducaoLIBERADO")->ReadOnly());
        // Leaving again with the same number changes nothing.
        d->edtProformaExit(d);
        // Saved, the proforma's products join the order's items (Yes to the question).
        d->B_Grava->Click();
        EXPECT_TRUE(seams.dialogs->texts().contains(kPerguntaProforma));
    });
    EXPECT_EQ(valor("SELECT ID_PROFORMA FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 901").toInt(), 10);
    EXPECT_EQ(conta("ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 901"), 3);
    EXPECT_EQ(valor("SELECT QUANTIDADE FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 901 "
                    "AND SEQUENCIAL_PRODUTO = 2003").toDouble(),
              5000);

    // Once production is planned the link cannot change; the number last linked comes back.
    executa(u"INSERT INTO ZORPA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_ORDEM_VENDA) VALUES (1, 901)"_s);
    abre(901, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        db::DataSet& o = lista->MainTable;
        EXPECT_EQ(o.FieldByName("NUMERO_PROFORMA").AsString(), "PF-2026-010");
        o.FieldByName("NUMERO_PROFORMA").setAsString("PF-2026-099");
        EXPECT_THROW(d->edtProformaExit(d), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text, kMensagemProformaCongelada);
        EXPECT_EQ(o.FieldByName("NUMERO_PROFORMA").AsString(), "PF-2026-010");
        d->Cancela();
        d->B_Sair->Click();
    });
}

TEST_F(VinculosJanelasTest, KnraQueueFromInclusionToUpdates)
{
    SimuladorKnra knra(*host);
    auto filas = [&](const char* tipo, const char* status) {
        return conta(u"ZORPA_VEN.INTEGRACAO_KNRA WHERE CHAVE = 901 AND TIPO_TRANSACAO = '%1' AND STATUS_INTEGRACAO = '%2'"_s
                         .arg(QString::fromLatin1(tipo), QString::fromLatin1(status)));
    };
    const QColor marinho(0, 0, 0x80), verde(0, 0x80, 0), vermelho(0xFF, 0, 0);
    auto corStatus = [](TF_OrdemVendaExportacaoDetalhe* d) { return d->dbIntegracao->palette().color(QPalette::WindowText); };

    // Integration off: nothing of it shows and invoices may be added.
    abre(901, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        EXPECT_FALSE(d->B_Integrar_KNRA->Visible());
        EXPECT_FALSE(d->dbTipoExportacao->Visible());
        EXPECT_FALSE(d->dbIntegracao->Visible());
        EXPECT_TRUE(d->estadoKnra.editaInvoice);
        d->Cancela();
        d->B_Sair->Click();
    });

    executa(u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_INTEGRACAO_KNRA = 1, KNRA_PERMITE_EDITAR_INVOICE = 0, "
            "KNRA_PERMITE_EDITAR_CONTAINER = 1 WHERE CODIGO_EMPRESA = 1"_s);
    lista->B_Localiza->Click();
    abre(901, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        db::DataSet& o = lista->MainTable;
        EXPECT_TRUE(d->B_Integrar_KNRA->Visible());
        EXPECT_TRUE(d->B_Integrar_KNRA->Enabled());
        EXPECT_TRUE(d->dbIntegracao->text().isEmpty());
        EXPECT_FALSE(d->estadoKnra.editaInvoice);
        EXPECT_TRUE(d->estadoKnra.editaContainer);
        EXPECT_FALSE(d->estadoKnra.editaContrato);
        // Without an export kind nothing is queued.
        o.FieldByName("TIPO_EXPORTACAO_KNRA").setValue(rtl::Variant::null());
        d->B_Integrar_KNRA->Click();
        EXPECT_EQ(seams.dialogs->last().text, kInformeTipoExportacao);
        EXPECT_EQ(conta("ZORPA_VEN.INTEGRACAO_KNRA"), 0);
        // With one: the order is saved and its inclusion waits in the queue.
        o.FieldByName("TIPO_EXPORTACAO_KNRA").setAsString("01");
        d->B_Integrar_KNRA->Click();
        EXPECT_EQ(filas("I", "P"), 1);
        EXPECT_EQ(valor("SELECT TIPO_EXPORTACAO_KNRA FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 901").toString(), "01");
        EXPECT_EQ(valor("SELECT USUARIO FROM ZORPA_VEN.INTEGRACAO_KNRA").toString(), "TESTE");
        EXPECT_FALSE(d->B_Integrar_KNRA->Enabled());
        EXPECT_EQ(d->dbIntegracao->text(), "PENDENTE");
        EXPECT_EQ(d->dbOperacao->text(), "INCLUSÃO");
        EXPECT_EQ(corStatus(d), marinho);
        // Saving while the inclusion is pending queues nothing more.
        d->B_Grava->Click();
    });
    EXPECT_EQ(conta("ZORPA_VEN.INTEGRACAO_KNRA"), 1);

    knra.processa();
    // A refused save queues no update: the row goes with the save's transaction.
    abre(901, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        lista->MainTable.FieldByName("DESCRICAO").setValue(rtl::Variant::null());
        d->B_Grava->Click();
        EXPECT_EQ(seams.dialogs->last().text, u"ATENÇÃO: É necessário informar o Descrição da Ordem de Venda."_s);
        EXPECT_EQ(filas("U", "P"), 0);
        EXPECT_EQ(d->dbOperacao->text(), "INCLUSÃO");
        d->Cancela();
        d->B_Sair->Click();
    });
    for (int vez = 0; vez < 2; ++vez)
        abre(901, [&](TF_OrdemVendaExportacaoDetalhe* d) {
            // Already in the queue: the button stays off.
            EXPECT_FALSE(d->B_Integrar_KNRA->Enabled());
            EXPECT_EQ(d->dbIntegracao->text(), vez == 0 ? "REALIZADA" : "PENDENTE");
            EXPECT_EQ(corStatus(d), vez == 0 ? verde : marinho);
            lista->MainTable.FieldByName("DESCRICAO").setAsString(u"Alterada %1"_s.arg(vez));
            d->B_Grava->Click();
        });
    // The first save queued one update; the second found it pending.
    EXPECT_EQ(filas("U", "P"), 1);

    knra.processa(true);
    abre(901, [&](TF_OrdemVendaExportacaoDetalhe* d) {
        EXPECT_EQ(d->dbOperacao->text(), "ATUALIZAÇÃO");
        EXPECT_EQ(d->dbIntegracao->text(), "ERRO");
        EXPECT_EQ(corStatus(d), vermelho);
        d->Cancela();
        d->B_Sair->Click();
    });

    // A new order shows no status, starts with the export kind "01" and may be queued.
    seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
        auto* d = lista->F_OrdemVendaExportacaoDetalhe.data();
        EXPECT_EQ(lista->MainTable.FieldByName("TIPO_EXPORTACAO_KNRA").AsString(), "01");
        EXPECT_TRUE(d->dbIntegracao->text().isEmpty());
        EXPECT_TRUE(d->dbOperacao->text().isEmpty());
        EXPECT_TRUE(d->B_Integrar_KNRA->Enabled());
        d->Cancela();
        d->B_Sair->Click();
    });
    lista->B_Novo->Click();
}

}  // namespace
