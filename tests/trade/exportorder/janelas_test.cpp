// The export order windows on the host's demo database, headless: the list
// by company, situation and category, a new order, the detail window's tabs
// and their lazy loading, the header exits, the commission lock, the
// shipping closure and the advanced search with its preference.

#include "FrameFixture.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoComplemento.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainer.h"
#include "trade/exportorder/U_OrdemVendaLocalizaInvoice.h"
#include "vcl/Builder.h"

#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

using namespace ov;

namespace {

// Fixture for the list and the windows it opens. Modal windows are played by handlers registered
// before the click that shows them, and what they saved is then checked in the database.
class JanelasTest : public FrameTest {
protected:
    void SetUp() override
    {
        // Each test keeps its preferences in a folder of its own (tests run in parallel).
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias.path());
        FrameTest::SetUp();
        sincroniza();
    }

    QTemporaryDir preferencias;

    // Opens the list with its default filters. The caller owns the window and ends with Free.
    TF_OrdemVendaExportacao* abreLista()
    {
        auto* l = vcl::createForm<TF_OrdemVendaExportacao>(fw::Aplicacao());
        l->Show();
        return l;
    }

    // Returns the order numbers in the dataset's own order, so the comparisons check sorting as
    // well as filtering. It moves the cursor and leaves it on the first row, so a test that needs
    // another row has to Locate it afterwards.
    static QStringList ids(db::DataSet& d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) r << d.FieldByName(u"ID_ORDEM_VENDA"_s).AsString();
        d.First();
        return r;
    }
};

}  // namespace

// The three filters combine. Company 1 with open orders under contract gives 902 and 901, closed
// ones give 903, and both situations without contract give 904.
TEST_F(JanelasTest, ListFollowsCompanySituationAndCategory)
{
    auto* l = abreLista();
    EXPECT_EQ(l->EmpresaSelecionada(), 1);
    EXPECT_EQ(ids(l->MainTable), (QStringList{"902", "901"}));
    EXPECT_FALSE(l->grdOV->ColumnByFieldName("STATUS_INTEGRACAO")->Visible());
    EXPECT_EQ(l->cdsSemanas.RecordCount(), 52);
    l->RdBtnFechadas->click();
    EXPECT_EQ(ids(l->MainTable), (QStringList{"903"}));
    l->RdBtnAmbas->click();
    l->rbSemContrato->click();
    EXPECT_EQ(ids(l->MainTable), (QStringList{"904"}));
    l->Free();
}

// A new order goes through one refused save and one accepted save in the same window. It then has
// number 1, the first of the sequence, and a production row for company 1.
TEST_F(JanelasTest, NewOrderTakesItsDefaultsAndCategoryC)
{
    auto* l = abreLista();
    // The list stands on orders without contract, yet the new order is expected to get category C.
    l->rbSemContrato->click();
    seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
        auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
        EXPECT_TRUE(d->rgCategoria->Enabled());
        EXPECT_TRUE(d->rdgTipo->Enabled());
        // These three fields are filled in by hand; the columns checked together at the end get
        // their values from the window's defaults.
        l->MainTable.FieldByName("DESCRICAO").setAsString("Nova ordem");
        l->MainTable.FieldByName("CODIGO_PAIS").setValue(rtl::Variant(160));
        l->MainTable.FieldByName("CODIGO_COMPRADOR").setValue(rtl::Variant(100));
        // Without a producing company the save is refused and shows the production tab ...
        d->B_Grava->Click();
        EXPECT_EQ(seams.dialogs->last().text, "É necessário selecionar pelo menos uma empresa para liberar a produção!");
        EXPECT_EQ(d->PageControl1->ActivePage(), d->TabLinhaProducao);
        // ... where the user releases the head office.
        vcl::GridLevel* empresas = d->cxGrdProducao->Level();
        ASSERT_TRUE(d->cxGrdProducao->ToggleCheck(empresas->ColumnByName("DbtvProducaoLIBERADO"), 0));
        d->B_Grava->Click();
    });
    l->B_Novo->Click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 1").toDouble(), 1);
    EXPECT_EQ(valor("SELECT CODIGO_EMPRESA FROM ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = 1").toInt(), 1);
    // Joining the columns checks them all with one query. A null column would add nothing to the
    // text and so change the result.
    EXPECT_EQ(valor("SELECT CATEGORIA || TIPO || TIPO_CONSIGNATARIO || TIPO_COMISSAO || PRE_PAGAMENTO || MARCA "
                    "FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 1").toString(),
              "CEDNGPSerra Azul");
    // The list shows "Sem Contrato": the new order is not there.
    EXPECT_EQ(ids(l->MainTable), (QStringList{"904"}));
    l->Free();
}

// Order 901 shows the invoice tab and order 904 hides it. The load counters tell a tab that loads
// once from one that loads at every visit.
TEST_F(JanelasTest, TabsShowByCategoryAndLoadOnce)
{
    auto* l = abreLista();
    seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
        auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
        // The category can be chosen on a new order but is locked on an existing one.
        EXPECT_FALSE(d->rgCategoria->Enabled());
        EXPECT_TRUE(d->TabInvoices->TabVisible());
        EXPECT_TRUE(d->TabLinhaProducao->TabVisible());   // "Exportação Direta"
        EXPECT_FALSE(d->tabOrdemCompra->TabVisible());
        d->PageControl1->SetActivePage(d->TabInvoices);
        d->PageControl1Change(d);
        // Leaving the tab and coming back runs its change handler a second time, yet the invoices
        // are still loaded just once.
        d->PageControl1->SetActivePage(d->TabDados);
        d->PageControl1->SetActivePage(d->TabInvoices);
        d->PageControl1Change(d);
        EXPECT_EQ(d->Carregamentos(Aba::Invoices), 1);
        d->PageControl1->SetActivePage(d->tabOrdensPagamento);
        d->PageControl1Change(d);
        // Payment orders are loaded again at each change, so two calls give 2.
        d->PageControl1Change(d);
        EXPECT_EQ(d->Carregamentos(Aba::OrdensPagamento), 2);
        // One invoice with two containers and their lines (12500 + 12000 + 12500), released or not.
        vcl::GridLevel* inv = d->grdInvoice->Level();
        EXPECT_EQ(d->Q_Invoice.RecordCount(), 1);
        // ChildRows gives the containers under the first invoice row, and the level below them
        // holds the products. The footer sums that lowest level: 12500 + 12000 + 12500 = 37000.
        EXPECT_EQ(d->grdInvoice->ChildRows(inv->Child(0), 0).size(), 2u);
        EXPECT_DOUBLE_EQ(inv->Child(0)->Child(0)->FooterSum("QUANTIDADE"), 37000);
        EXPECT_EQ(inv->ColumnByName("DTVInvoiceVALOR_MOEDA_NACIONAL")->Caption(), "Valor R$");
        EXPECT_EQ(inv->ColumnByName("DTVInvoiceVALOR_MOEDA_VENDA")->Caption(), "Valor US$");
        EXPECT_EQ(inv->ColumnByName("DTVInvoiceNUMERO_BL")->Caption(), "Número BL");
        // Commission locked once invoiced.
        EXPECT_FALSE(d->DevudeDBRadioGroup2->Enabled());
        // Entering the locked group explains why it is locked.
        d->GroupBoxComissaoEnter(d);
        EXPECT_EQ(seams.dialogs->last().text, kMensagemComissao);
        d->B_Sair->Click();
    });
    // The list opens on 902, its first row, so 901 has to be located before editing.
    l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(901));
    l->B_Altera->Click();

    l->RdBtnAmbas->click();
    l->rbSemContrato->click();
    // Registers a new handler under the same name, so the next opening runs these checks and not
    // the earlier ones.
    seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
        auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
        EXPECT_FALSE(d->TabInvoices->TabVisible());
        EXPECT_FALSE(d->TabFinanceiro->TabVisible());
        EXPECT_FALSE(d->TabDocumento->TabVisible());
        EXPECT_FALSE(d->TabDocsAnexos->TabVisible());
        EXPECT_FALSE(d->tabOrdensPagamento->TabVisible());
        // Still 1 from the first opening: the same window object is used again, and the hidden tab
        // has loaded nothing more.
        EXPECT_EQ(d->Carregamentos(Aba::Invoices), 1);
        d->B_Sair->Click();
    });
    l->B_Altera->Click();
    l->Free();
}

// The exit handlers are called directly with the field already set. A refusal shows its message
// and raises EAbort, which stops the handler; a plain warning shows its message and lets the value
// stand.
TEST_F(JanelasTest, HeaderExitsWriteTheOrderOrRefuse)
{
    executa("INSERT INTO ZORPA_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, NOME, RAZAO_SOCIAL, ID_ENTIDADE) "
            "VALUES (71, 'Agente Sem Tipo', 'Agente Sem Tipo', 101)");
    auto* l = abreLista();
    seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
        auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
        db::DataSet& o = l->MainTable;
        o.FieldByName("CODIGO_CLIENTE").setValue(502);
        EXPECT_THROW(d->DBEdit4Exit(d), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text,
                  "Atenção! Esse Importador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
        // Country 160 has a single market, so the exit fills it in and locks both the field and
        // its button.
        o.FieldByName("CODIGO_PAIS").setValue(160);
        d->DBEdit6Exit(d);
        EXPECT_EQ(o.FieldByName("ID_DESTINO_ABATE").AsInteger(), 1);
        EXPECT_TRUE(d->dbedtDestinoAbate->ReadOnly());
        EXPECT_FALSE(d->btnDestinoAbate->Enabled());
        // With country 493 the exit proposes market 2 but leaves the field open, as another one
        // may be chosen.
        o.FieldByName("CODIGO_PAIS").setValue(493);
        d->DBEdit6Exit(d);
        EXPECT_EQ(o.FieldByName("ID_DESTINO_ABATE").AsInteger(), 2);
        EXPECT_FALSE(d->dbedtDestinoAbate->ReadOnly());
        EXPECT_TRUE(d->tbContraMarca->TabVisible());   // Chile's first market controls counter-marks
        // Port 2 is Xangai, while the order's country is now 493, so the pair does not match and
        // the port is refused.
        o.FieldByName("PORTO_DESTINO").setValue(2);
        EXPECT_THROW(d->edtPortoDestinoExit(d), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text, "Porto não cadastrado no Sistema ou não corresponte ao país informado!");
        o.FieldByName("ID_IDIOMA").setValue(99);
        EXPECT_THROW(d->edtIdiomaExit(d), rtl::EAbort);
        // An unknown language is refused and also cleared, so the bad code does not stay in the
        // order.
        EXPECT_TRUE(o.FieldByName("ID_IDIOMA").Value().isNullOrEmpty());
        // An agent without commission type is warned about and kept.
        o.FieldByName("TIPO_COMISSAO").setAsString("G");
        o.FieldByName("CODIGO_AGENTE").setValue(71);
        d->DBEdit12Exit(d);
        EXPECT_EQ(seams.dialogs->last().text, "Agente não possui \"Tipo de Comissão\" informada no seu cadastro.\r"
                                              "Somente agentes com Tipo de Comissão serão aceitos!");
        EXPECT_EQ(o.FieldByName("RAZAO_SOCIAL_AGENTE").AsString(), "Agente Sem Tipo");
        EXPECT_EQ(o.FieldByName("CODIGO_AGENTE").AsInteger(), 71);
        // Discards the pending changes, so closing the window does not ask whether to save them.
        d->Cancela();
        d->B_Sair->Click();
    });
    l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(902));
    l->B_Altera->Click();
    l->Free();
}

// One button both closes the shipping and undoes the closure, and its caption shows which of the
// two comes next. Changes pending in the order are saved before the closure is written.
TEST_F(JanelasTest, ShippingClosureSavesFirstAndUndoes)
{
    auto* l = abreLista();
    seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
        auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
        EXPECT_EQ(d->SpeedButton15->Caption(), kEncerrar);
        // Left unsaved on purpose: finding this text in the database after the click proves that
        // the save came first.
        l->MainTable.FieldByName("DESCRICAO").setAsString("Descrição alterada");
        l->MainTable.FieldByName("CODIGO_COMPRADOR").setValue(rtl::Variant(100));   // the company obliges a buyer
        d->SpeedButton15->Click();
        EXPECT_EQ(valor("SELECT DESCRICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 902").toString(),
                  "Descrição alterada");
        // User and situation are read as one text, "TESTE" followed by 1.
        EXPECT_EQ(valor("SELECT USUARIO_CONCLUSAO_EXPEDICAO || SITUACAO_CONCLUSAO_EXPEDICAO FROM ZORPA_VEN.ORDEM_VENDA "
                        "WHERE ID_ORDEM_VENDA = 902").toString(), "TESTE1");
        EXPECT_FALSE(valor("SELECT DATA_CONCLUSAO_EXPEDICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 902").isNull());
        EXPECT_TRUE(l->MainTable.FieldByName("FECHAMENTO").AsString().startsWith("TESTE - "));
        EXPECT_EQ(d->SpeedButton15->Caption(), kDesfazer);
        d->SpeedButton15->Click();
        EXPECT_TRUE(valor("SELECT DATA_CONCLUSAO_EXPEDICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 902").isNull());
        // Undoing sets the situation back to 0 and empties the date.
        EXPECT_EQ(valor("SELECT SITUACAO_CONCLUSAO_EXPEDICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 902").toDouble(), 0);
        EXPECT_EQ(d->SpeedButton15->Caption(), kEncerrar);
        d->B_Sair->Click();
    });
    l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(902));
    l->B_Altera->Click();
    l->Free();
}

// Runs the search window with no stored preference, through its refusals and its search while
// typing, and then reads the preference it leaves behind.
TEST_F(JanelasTest, AdvancedSearchPreferenceAndMessages)
{
    auto* l = abreLista();
    seams.modal->on(u"F_OrdemVendaLocalizaInvoice"_s, [&](vcl::Form& f) {
        auto& b = static_cast<TF_OrdemVendaLocalizaInvoice&>(f);
        EXPECT_EQ(b.cbOrigem->Text(), "INVOICE");   // first use
        EXPECT_EQ(b.cbAcao->Text(), "Invoice");
        EXPECT_EQ(b.Q_Pesquisa.RecordCount(), 1);   // open orders' invoices
        // Nothing has been typed yet, so the search is refused. Calling the handler directly lets
        // the test see the EAbort.
        EXPECT_THROW(b.B_LocalizaBuscaClick(&b), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text, kMensagemLocaliza);
        b.cbOrigem->SetItemIndex(0);
        // The exit runs the query again for the new origin. The 3 rows agree with the list test:
        // 901 and 902 under contract and 904 without.
        b.cbOrigemExit(&b);
        EXPECT_EQ(b.Q_Pesquisa.RecordCount(), 3);   // open orders of both categories
        b.cbAcao->SetItemIndex(2);
        // Action 2 needs a container, but the rows now are orders and carry no container key, so
        // the confirmation is refused with the message for that action.
        b.B_ConfirmaClick(&b);
        EXPECT_EQ(seams.dialogs->last().text, MensagemChaveAusente(2));
        b.cbCampo->SetItemIndex(b.cbCampo->findText(QString::fromUtf8("N° Ref. Frigorifico")));
        // Setting the text is enough to move the query to the matching order; no button is
        // clicked.
        b.edtConteudo->setText("sa-0001");
        EXPECT_EQ(b.Q_Pesquisa.FieldByName("ID_ORDEM_VENDA").AsInteger(), 901);
        b.SetModalResult(vcl::mrCancel);
    });
    l->B_LocalizaInvoice->Click();
    // These settings are read from the temporary folder given to setPath in SetUp, so a
    // developer's own preferences are neither read nor changed.
    QSettings s(u"Veltrana"_s, u"Patches"_s);
    // The stored text includes its own double quotes. It names the container, the action last
    // chosen, although the window was cancelled.
    EXPECT_EQ(s.value("Preferencias/OrdemVendaExportacao/localizadorPrincipal").toString(), "\"CONTAINER\"");
    l->Free();
}

// Two spellings of one name draw from the same sequence, giving 1 and then 2, so letter case does
// not matter. The error for an unknown sequence shows the name trimmed but with its case kept.
TEST_F(JanelasTest, OrderNumbersComeFromTheSequence)
{
    EXPECT_EQ(fw::ProximoSequencial("ZORPA_ven.sq_ordem_venda"), 1);
    EXPECT_EQ(fw::ProximoSequencial("ZORPA_VEN.SQ_ORDEM_VENDA"), 2);
    try {
        fw::ProximoSequencial(" ZORPA_ven.sq_nao_existe ");
        // Reached when no exception was raised, which would otherwise let the test pass unnoticed.
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), "Sequence ZORPA_ven.sq_nao_existe não existe!");
    }
}

// Each lookup button opens the global search window, and the row found there is written back into
// the order as a code, a description or a text.
TEST_F(JanelasTest, LookupsWriteTheCodeOrTheChosenText)
{
    // The search window is a shared instance that the handlers below use through its global
    // pointer, so it has to exist before a button opens it.
    fw::CriaSingleton(fw::F_PesquisaGlobal5);
    // Gives bank 1 another text, so that the check below can tell the chosen text from the bank's
    // first one.
    executa("INSERT INTO ZORPA_VEN.ORDEM_VENDA_OBS_BANCO (ID_ORDEM_VENDA_OBS_BANCO, CODIGO_BANCO, OBSERVACAO) "
            "VALUES (2, 1, 'Segunda conta do banco')");
    auto* l = abreLista();
    seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
        auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
        db::DataSet& o = l->MainTable;
        auto escolhe = [&](const QString& texto, const QString& coluna = {}) {
            // The texts are captured by value because this handler runs at the later button click,
            // after `escolhe` has returned and its parameters are gone.
            seams.modal->on(u"F_PesquisaGlobal5"_s, [&, texto, coluna](vcl::Form&) {
                auto* campos = fw::F_PesquisaGlobal5->ComboBox1;
                // With no column given, the window searches the one it has selected itself.
                if (!coluna.isEmpty()) campos->SetItemIndex(campos->findText(coluna));
                fw::F_PesquisaGlobal5->Word_Search->SetText(texto);
                fw::F_PesquisaGlobal5->B_Localiza->Click();   // a single hit is taken
            });
        };
        // Part of the name is enough: "chin" finds China, whose code 160 is written together with
        // its description.
        escolhe("chin");
        d->b_paisClick(d);
        EXPECT_EQ(o.FieldByName("CODIGO_PAIS").AsInteger(), 160);
        EXPECT_EQ(o.FieldByName("DESCRICAO_PAIS").AsString(), "China");
        escolhe("xang");
        d->btnPortoDestinoClick(d);
        EXPECT_EQ(o.FieldByName("PORTO_DESTINO").AsInteger(), 2);
        EXPECT_EQ(o.FieldByName("DESCRICAO_PORTO").AsString(), "Xangai");
        // The bank text chosen is the one picked, not the bank's first.
        o.FieldByName("CODIGO_BANCO").setValue(1);
        escolhe("segunda", QString::fromUtf8("Observação"));
        d->SpeedButton13Click(d);
        EXPECT_EQ(o.FieldByName("BANCO_BRASIL").AsString(), "Segunda conta do banco");
        // The bank's texts are looked up by bank, so with none in the order the button refuses
        // before any search.
        o.FieldByName("CODIGO_BANCO").setValue(rtl::Variant::null());
        EXPECT_THROW(d->SpeedButton13Click(d), rtl::EAbort);
        EXPECT_EQ(seams.dialogs->last().text, "Informe o Banco.");
        d->Cancela();
        d->B_Sair->Click();
    });
    l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(901));
    l->B_Altera->Click();
    l->Free();
}

// Closing with unsaved changes asks first. Cancel keeps the window and its loaded queries open,
// while No drops the change and closes them.
TEST_F(JanelasTest, ACancelledCloseKeepsTheLoadedTabs)
{
    auto* l = abreLista();
    seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
        auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
        d->PageControl1->SetActivePage(d->TabInvoices);
        d->PageControl1Change(d);
        l->MainTable.FieldByName("DESCRICAO").setAsString("Alterada");
        // The answer has to be in place before Close, because the question is asked inside that
        // call.
        seams.dialogs->answer(vcl::mrCancel);
        d->Close();
        EXPECT_EQ(seams.dialogs->last().text, "Dados alterados. Deseja gravar o registro?");
        EXPECT_TRUE(d->Q_Invoice.Active());
        EXPECT_TRUE(d->Q_Container.Active());
        seams.dialogs->answer(vcl::mrNo);
        d->Close();
        EXPECT_FALSE(d->Q_Invoice.Active());
    });
    l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(901));
    l->B_Altera->Click();
    // The text from before the edit shows that No wrote nothing.
    EXPECT_EQ(valor("SELECT DESCRICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 901").toString(), "Contrato Xangai 2026/01");
    l->Free();
}

// Goes from the search straight to the container window. The search closes with mrYes, and the
// list then moves to the container's order and opens the container without showing the order
// window.
TEST_F(JanelasTest, SearchOpensTheContainerWindowOnTheChosenContainer)
{
    auto* l = abreLista();
    seams.modal->on(u"F_OrdemVendaLocalizaInvoice"_s, [&](vcl::Form& f) {
        auto& b = static_cast<TF_OrdemVendaLocalizaInvoice&>(f);
        // Origin 2 lists containers, which gives the rows the container key that action 2 needs.
        b.cbOrigem->SetItemIndex(2);
        b.cbOrigemExit(&b);
        ASSERT_TRUE(b.Q_Pesquisa.Locate("ID_CONTAINER", rtl::Variant(902)));
        b.cbAcao->SetItemIndex(2);
        b.B_ConfirmaClick(&b);
        EXPECT_EQ(b.ModalResult(), vcl::mrYes);
    });
    // The starting values are the opposite of what is expected, so the checks fail if the
    // container window is never shown.
    int container = 0, ordem = 0;
    bool novo = true;
    // The container window belongs to the order window, which exists along with the list even when
    // it has not been shown.
    auto* c = l->F_OrdemVendaExportacaoDetalhe->F_OrdemVendaExportacaoDetalheContainer;
    seams.modal->on(u"F_OrdemVendaExportacaoDetalheContainer"_s, [&](vcl::Form&) {
        container = c->Container().FieldByName("ID_CONTAINER").AsInteger();
        ordem = l->MainTable.FieldByName("ID_ORDEM_VENDA").AsInteger();
        novo = c->B_Novo->Enabled();
        c->B_Sair->Click();
    });
    l->B_LocalizaInvoice->Click();
    EXPECT_EQ(container, 902);
    EXPECT_EQ(ordem, 901);   // its order is the list's current row
    EXPECT_FALSE(novo);
    // The button for a new container is disabled while the window is opened from the search and
    // enabled again after it closes, so a later opening from the order is not affected.
    EXPECT_TRUE(c->B_Novo->Enabled());
    EXPECT_FALSE(seams.modal->shown().contains(u"F_OrdemVendaExportacaoDetalhe"_s));
    l->Free();
}

// F3 in a code field acts as its lookup button, including the exit check that follows the choice,
// and does nothing when that button is disabled.
TEST_F(JanelasTest, F3OpensTheLookupOfTheCodeEdit)
{
    fw::CriaSingleton(fw::F_PesquisaGlobal5);
    auto* l = abreLista();
    seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
        auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
        seams.modal->on(u"F_PesquisaGlobal5"_s, [&](vcl::Form&) {
            fw::F_PesquisaGlobal5->Word_Search->SetText("cairo");
            fw::F_PesquisaGlobal5->B_Localiza->Click();
        });
        int tecla = vcl::VK_F3;
        // The importer chosen is inactive: its exit refuses it (the click's handler ends there).
        d->CodigoKeyDown(d->DBEdit4, tecla, {});
        // The refusal comes after the code was written, so 502 is still in the field when the
        // message appears.
        EXPECT_EQ(l->MainTable.FieldByName("CODIGO_CLIENTE").AsInteger(), 502);
        EXPECT_EQ(seams.dialogs->last().text,
                  "Atenção! Esse Importador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
        // A disabled button (the market of a one-market country) ignores F3.
        const int antes = seams.modal->shown().size();
        // Set again before the second call, because a key handler in the VCL manner may change the
        // key it is given.
        tecla = vcl::VK_F3;
        d->CodigoKeyDown(d->dbedtDestinoAbate, tecla, {});
        EXPECT_EQ(seams.modal->shown().size(), antes);
        d->Cancela();
        d->B_Sair->Click();
    });
    l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(901));
    l->B_Altera->Click();
    l->Free();
}

// Order 902 is linked to a proforma and 901 is not. The same checks run on both, so the loop shows
// the lock on the first and its absence on the second.
TEST_F(JanelasTest, AProformaLocksTheFieldsItBrings)
{
    // A company without proformas clears the link of an order it edits.
    executa("UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_PROFORMA = 1 WHERE CODIGO_EMPRESA = 1");
    executa("UPDATE ZORPA_VEN.ORDEM_VENDA SET ID_PROFORMA = 7 WHERE ID_ORDEM_VENDA = 902");
    auto* l = abreLista();
    for (const int id : {902, 901}) {
        // The order number is captured by value, and each pass replaces the handler of the pass
        // before.
        seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&, id](vcl::Form&) {
            auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
            const bool travado = id == 902;
            EXPECT_EQ(d->DBEdit6->ReadOnly(), travado);
            EXPECT_EQ(d->edtPortoDestino->ReadOnly(), travado);
            EXPECT_EQ(d->b_pais->Enabled(), !travado);
            EXPECT_EQ(d->btnPortoDestino->Enabled(), !travado);
            EXPECT_EQ(d->DBEdit4->ReadOnly(), travado);   // the order has an importer
            EXPECT_EQ(d->b_cliente->Enabled(), !travado);
            // F3 on a locked field opens nothing.
            const int antes = seams.modal->shown().size();
            int tecla = vcl::VK_F3;
            // Sent just for the locked order; on 901 the key would open the port search, for which
            // no handler is registered here.
            if (travado) d->CodigoKeyDown(d->edtPortoDestino, tecla, {});
            EXPECT_EQ(seams.modal->shown().size(), antes);
            d->B_Sair->Click();
        });
        l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(id));
        l->B_Altera->Click();
    }
    l->Free();
}

// The importer's address button has to show that group and hide the other two. The address typed
// there is then saved by the order window's own save.
TEST_F(JanelasTest, AddressButtonsShowTheirGroupOnly)
{
    auto* l = abreLista();
    seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
        auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
        bool soImportador = false;
        seams.modal->on(u"F_OrdemVendaExportacaoComplemento"_s, [&](vcl::Form&) {
            auto* c = d->F_OrdemVendaExportacaoComplemento;
            // Read while the window is open and checked after it has closed, since visibility has
            // no meaning for a closed window.
            soImportador = c->GroupBox2->Visible() && !c->GroupBox1->Visible() && !c->GroupBox3->Visible();
            // Writes into the memo without leaving it, so the text has not yet reached the order
            // when the window closes.
            c->DBMemoImportador->setPlainText("Rua do Porto, 10 - Xangai");
            c->B_Sair->Click();
        });
        d->SpeedButton9->Click();
        EXPECT_TRUE(soImportador);
        d->B_Grava->Click();   // the save takes the memo's pending text
    });
    l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(901));
    l->B_Altera->Click();
    EXPECT_EQ(valor("SELECT ENDERECO_CLIENTE FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 901").toString(),
              "Rua do Porto, 10 - Xangai");
    l->Free();
}

// The first save fails on an empty description and leaves order 901 in edit with the database
// unchanged. The second goes through with a new proforma number and, after a Yes, brings in the
// proforma's products.
TEST_F(JanelasTest, ARefusedSaveKeepsTheOrderInEditAndAProformaChangeBringsItsProducts)
{
    executa("INSERT INTO ZORPA_VEN.PROFORMA (ID_PROFORMA, NUMERO_PROFORMA, CODIGO_EMPRESA) VALUES (41, 'PF-7', 1)");
    // The item's net weight is 2, and the order item below is expected to hold 2000, so the
    // quantity is the weight times 1000.
    executa("INSERT INTO ZORPA_VEN.PROFORMA_ITEM (ID_PROFORMA_ITEM, ID_PROFORMA, SEQUENCIAL_PRODUTO, PESO_LIQUIDO, VALOR) "
            "VALUES (1, 41, 2003, 2, 3000)");
    auto* l = abreLista();
    seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
        auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
        l->MainTable.FieldByName("DESCRICAO").setAsString("");
        d->B_Grava->Click();
        EXPECT_EQ(seams.dialogs->last().text.toStdString(), "ATENÇÃO: É necessário informar o Descrição da Ordem de Venda.");
        EXPECT_EQ(l->MainTable.State(), db::DataSetState::Edit);
        EXPECT_EQ(valor("SELECT DESCRICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 901").toString(), "Contrato Xangai 2026/01");

        l->MainTable.FieldByName("DESCRICAO").setAsString("Contrato Xangai revisto");
        l->MainTable.FieldByName("NUMERO_PROFORMA").setAsString("PF-7");
        // The save asks about the proforma's products before it finishes, so the answer is set
        // first.
        seams.dialogs->answer(vcl::mrYes);
        d->B_Grava->Click();
        EXPECT_EQ(seams.dialogs->last().text, kPerguntaProforma);
    });
    l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(901));
    l->B_Altera->Click();
    // The user typed the number PF-7; the save has to find the proforma with that number and store
    // its id, 41.
    EXPECT_EQ(valor("SELECT ID_PROFORMA FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 901").toDouble(), 41);
    EXPECT_EQ(valor("SELECT QUANTIDADE FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 901 AND SEQUENCIAL_PRODUTO = 2003")
                  .toDouble(),
              2000);
    l->Free();
}

// A production plan row for order 901 blocks any change of its proforma, but saving with the
// number unchanged has to stay possible.
TEST_F(JanelasTest, AProformaChangeIsRefusedOnceProductionIsPlanned)
{
    executa("UPDATE ZORPA_VEN.ORDEM_VENDA SET ID_PROFORMA = 41 WHERE ID_ORDEM_VENDA = 901");
    executa("INSERT INTO ZORPA_VEN.PROFORMA (ID_PROFORMA, NUMERO_PROFORMA, CODIGO_EMPRESA) VALUES (41, 'PF-7', 1)");
    // This row links the order to production and is what makes the change below refused.
    executa("INSERT INTO ZORPA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO) VALUES (1, 901, 2001)");
    auto* l = abreLista();
    seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
        auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
        l->MainTable.FieldByName("NUMERO_PROFORMA").setAsString("PF-8");
        d->B_Grava->Click();
        EXPECT_EQ(seams.dialogs->last().text.toStdString(),
                  "Operação não Permitida! Não é possível alterar a Proforma, pois a Ordem de Venda já está relacionada a uma "
                  "Ordem de Produção.");
        // The refusal puts the earlier number back and keeps the order in edit, so the next save
        // finds no change of proforma and goes through.
        EXPECT_EQ(l->MainTable.FieldByName("NUMERO_PROFORMA").AsString(), "PF-7");
        EXPECT_EQ(l->MainTable.State(), db::DataSetState::Edit);
        // The same number as before saves.
        d->B_Grava->Click();
        EXPECT_EQ(l->MainTable.State(), db::DataSetState::Browse);
    });
    l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(901));
    l->B_Altera->Click();
    // The rule is also asked directly: 902 has no production plan and may change its proforma, 901
    // has one and may not.
    EXPECT_TRUE(ov::PermiteAlterarProforma(l->MainTable.database(), 902));
    EXPECT_FALSE(ov::PermiteAlterarProforma(l->MainTable.database(), 901));
    l->Free();
}
