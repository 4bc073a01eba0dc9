// The container level of the invoices tab on the demo database, headless:
// release for shipping and invoicing with its undo, the buttons' state by
// the focused row, and the move and copy dialogs.

#include "FrameFixture.h"

#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacaoCriterioExpedicaoContainer.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainerProduto.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheCopiarContainer.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheMoverContainer.h"

#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace ov;

namespace {

class ContainersJanelasTest : public FrameTest {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias.path());
        FrameTest::SetUp();
        sincroniza();
    }

    // Opens order 901 on its invoices tab and runs `passo` with the window.
    void naAbaInvoices(const std::function<void(TF_OrdemVendaExportacaoDetalhe*)>& passo)
    {
        auto* l = vcl::createForm<TF_OrdemVendaExportacao>(fw::Aplicacao());
        l->Show();
        seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
            auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
            d->PageControl1->SetActivePage(d->TabInvoices);
            d->PageControl1Change(d);
            passo(d);
            d->B_Sair->Click();
        });
        l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(901));
        l->B_Altera->Click();
        l->Free();
    }

    static bool focaContainer(TF_OrdemVendaExportacaoDetalhe* d, int id)
    {
        if (!d->Q_Container.Locate("ID_CONTAINER", rtl::Variant(id))) return false;
        return d->grdInvoice->FocusRecord(d->grdInvoice->LevelByName("lvContainer"), d->Q_Container.currentRow());
    }

    QTemporaryDir preferencias;
};

}  // namespace

TEST_F(ContainersJanelasTest, ReleaseForShippingAndItsUndo)
{
    naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
        ASSERT_TRUE(focaContainer(d, 901));   // 'L'
        EXPECT_TRUE(d->b_LiberarExpedicao->Enabled());
        EXPECT_FALSE(d->b_LiberarFaturamento->Enabled());
        EXPECT_EQ(d->b_LiberarExpedicao->Hint(), "Liberar para expedição");

        // No: nothing is called, but the currency lock is looked at again (here an
        // invoiced container appeared meanwhile).
        EXPECT_TRUE(d->DBEdit11->Enabled());
        executa("UPDATE ZORPA_VEN.CONTAINER SET SITUACAO = 'F', DATA_LIBERACAO_EXPEDICAO = 46000 WHERE ID_CONTAINER = 902");
        seams.dialogs->answer(vcl::mrNo);
        d->b_LiberarExpedicao->Click();
        EXPECT_EQ(seams.dialogs->last().text, "Deseja liberar para expedição o container MSCU1234565 ?");
        EXPECT_TRUE(valor("SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 901").isNull());
        EXPECT_FALSE(d->DBEdit11->Enabled());

        seams.dialogs->answer(vcl::mrYes);
        d->LiberarDesfazerLiberaodaExpedio1->Click();   // the menu item clicks the enabled button
        EXPECT_EQ(seams.dialogs->last().text, "Liberado para expedição com sucesso !");
        const rtl::Variant pedido = valor("SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 901");
        ASSERT_FALSE(pedido.isNull());
        EXPECT_EQ(d->Q_Container.FieldByName("ID_CONTAINER").AsInteger(), 901);
        EXPECT_EQ(d->Q_Container.FieldByName("SEQUENCIAL_PEDIDO").AsFloat(), pedido.toDouble());
        EXPECT_EQ(d->b_LiberarExpedicao->Hint(), "Desfazer liberação para expedição");
        EXPECT_EQ(d->b_LiberarFaturamento->Hint(), "Desfazer liberação para o Faturamento");
        vcl::GridLevel* cont = d->grdInvoice->LevelByName("lvContainer");
        const int linha = d->Q_Container.currentRow();
        EXPECT_EQ(d->grdInvoice->CellText(cont->ColumnByName("DTVContainerSEQUENCIAL_PEDIDO"), linha),
                  pedido.toString());
        EXPECT_EQ(d->grdInvoice->CellText(cont->ColumnByName("DTVContainerDESC_TIPO_ESTUFAGEM"), linha), "Local");

        seams.dialogs->answer(vcl::mrYes);
        d->b_LiberarExpedicao->Click();
        EXPECT_EQ(seams.dialogs->shown()[seams.dialogs->count() - 2].text,
                  "Deseja cancelar a liberação da expedição do container MSCU1234565 ?");
        EXPECT_EQ(seams.dialogs->last().text, "Cancelado a liberação da expedição com sucesso !");
        EXPECT_TRUE(valor("SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 901").isNull());
        EXPECT_EQ(d->b_LiberarExpedicao->Hint(), "Liberar para expedição");

        // A lot loaded since the row was read turns the button off before anything is asked.
        seams.dialogs->answer(vcl::mrYes);
        d->b_LiberarExpedicao->Click();
        const rtl::Variant p2 = valor("SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 901");
        executa("INSERT INTO ZORPA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
                "VALUES (77001, :p, 2001)", {{"p", p2}});
        executa("INSERT INTO ZORPA_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (77001, 77001)");
        const int mensagens = seams.dialogs->count();
        d->b_LiberarExpedicao->Click();
        EXPECT_EQ(seams.dialogs->count(), mensagens);
        EXPECT_FALSE(d->b_LiberarExpedicao->Enabled());
        d->LiberarDesfazerLiberaodaExpedio1->Click();   // the shortcut of a disabled button does nothing
        EXPECT_EQ(seams.dialogs->count(), mensagens);

        // A product line taking the focus turns both off.
        d->grdInvoice->FocusRecord(d->grdInvoice->LevelByName("lvContainerProduto"), 0);
        EXPECT_FALSE(d->b_LiberarFaturamento->Enabled());
    });
}

TEST_F(ContainersJanelasTest, ReleaseForInvoicingNeedsTheInvoicesOrigin)
{
    executa("UPDATE ZORPA_VEN.INVOICE SET PORTO_ORIGEM = NULL, MODO_TRANSPORTE = 'A' WHERE ID_INVOICE = 901");
    naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
        ASSERT_TRUE(focaContainer(d, 902));   // 'A': both
        EXPECT_TRUE(d->b_LiberarExpedicao->Enabled());
        EXPECT_TRUE(d->b_LiberarFaturamento->Enabled());
        seams.dialogs->answer(vcl::mrYes);
        d->b_LiberarFaturamento->Click();
        EXPECT_EQ(seams.dialogs->last().text,
                  "Antes de liberar o container para o faturamento, é necessário informar o Aeroporto Origem da invoice!");
        EXPECT_TRUE(valor("SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 902").isNull());

        executa("UPDATE ZORPA_VEN.INVOICE SET PORTO_ORIGEM = 1 WHERE ID_INVOICE = 901");
        d->ReabreContainers(901, 902);
        seams.dialogs->answer(vcl::mrYes);
        d->b_LiberarFaturamento->Click();
        EXPECT_EQ(seams.dialogs->last().text, "Liberado para o faturamento com sucesso !");
        EXPECT_FALSE(valor("SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 902").isNull());
        seams.dialogs->answer(vcl::mrYes);
        d->b_LiberarFaturamento->Click();
        EXPECT_EQ(seams.dialogs->last().text, "Cancelado a liberação do faturamento com sucesso !");
        EXPECT_TRUE(valor("SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 902").isNull());
    });
}

TEST_F(ContainersJanelasTest, MoveAndCopyDialogs)
{
    executa("INSERT INTO ZORPA_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE, MODO_TRANSPORTE, PORTO_ORIGEM) "
            "VALUES (77001, 901, '42/SA', 'M', 1)");
    naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
        ASSERT_TRUE(focaContainer(d, 902));
        seams.modal->on(u"F_OrdemVendaExportacaoDetalheMoverContainer"_s, [&](vcl::Form& f) {
            auto& m = static_cast<TF_OrdemVendaExportacaoDetalheMoverContainer&>(f);
            EXPECT_EQ(m.Caption(), "Mover Container...");
            for (const auto& [numero, erro] : std::vector<std::pair<QString, QString>>{
                     {"38/SA", "Invoice inválida !"},   // another order's invoice
                     {"", "Invoice inválida !"},
                     {"41/SA", "Este container já pertence a esta invoice !"}}) {
                m.edInvoice->SetText(numero);
                m.SpeedButton2->Click();
                EXPECT_EQ(seams.dialogs->last().text, erro);
                EXPECT_EQ(m.ModalResult(), vcl::mrNone);
            }
            m.edInvoice->SetText("42/SA");
            m.SpeedButton2->Click();
            EXPECT_EQ(seams.dialogs->last().text, "Container movido de invoice com sucesso !");
            EXPECT_EQ(m.ModalResult(), vcl::mrOk);
        });
        d->b_MoverContainer->Click();
        EXPECT_EQ(valor("SELECT ID_INVOICE FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 902").toDouble(), 77001);
        EXPECT_EQ(d->Q_Invoice.FieldByName("ID_INVOICE").AsInteger(), 77001);
        EXPECT_EQ(d->Q_Container.FieldByName("ID_CONTAINER").AsInteger(), 902);

        seams.modal->on(u"F_OrdemVendaExportacaoDetalheCopiarContainer"_s, [&](vcl::Form& f) {
            auto& c = static_cast<TF_OrdemVendaExportacaoDetalheCopiarContainer&>(f);
            EXPECT_EQ(c.DevudeQuantidade->Value(), 1);
            c.DevudeQuantidade->SetValue(0);
            EXPECT_EQ(c.DevudeQuantidade->Value(), 1);
            c.DevudeQuantidade->SetValue(10000);
            EXPECT_EQ(c.DevudeQuantidade->Value(), 9999);
            c.edInvoice->SetText("99/XX");
            c.SpeedButton2->Click();
            EXPECT_EQ(seams.dialogs->last().text, "Invoice inválida !");
            c.DevudeQuantidade->SetValue(3);
            c.edInvoice->SetText("42/SA");   // its own invoice is allowed
            c.SpeedButton2->Click();
            EXPECT_EQ(seams.dialogs->last().text, "Cópia efetuada com sucesso !");
            EXPECT_EQ(c.ModalResult(), vcl::mrOk);
        });
        d->b_CopiarContainer->Click();
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.CONTAINER WHERE ID_INVOICE = 77001").toDouble(), 4);
        EXPECT_EQ(d->Q_Invoice.FieldByName("ID_INVOICE").AsInteger(), 77001);
    });
}

// The product-line window from a double click on the line in the invoices
// grid: the enabling by the container, the product exit's refusals and fill,
// and the criteria opened after the line was saved.
TEST_F(ContainersJanelasTest, ProductLineWindowFromTheGrid)
{
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET TIPO_UNIDADE = 'P', VALOR_UNITARIO = 8.1, VALOR_UNITARIO_FOB = 7.9, "
            "VALOR_FRETE = 0.2 WHERE ID_ORDEM_VENDA_ITEM = 902"_s);
    executa(u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET PERMITE_ALTERAR_VLR_CONTAINER = 0"_s);
    // The grid lists the lines of containers that have their sales order.
    executa(u"INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (77901, 1)"_s);
    executa(u"UPDATE ZORPA_VEN.CONTAINER SET SEQUENCIAL_PEDIDO = 77901 WHERE ID_CONTAINER = 901"_s);
    naAbaInvoices([&](TF_OrdemVendaExportacaoDetalhe* d) {
        ASSERT_TRUE(d->Q_ContainerProduto.Locate("ID_CONTAINER_PRODUTO", rtl::Variant(901)));
        vcl::GridLevel* lv = d->grdInvoice->LevelByName("lvContainerProduto");
        ASSERT_TRUE(d->grdInvoice->FocusRecord(lv, d->Q_ContainerProduto.currentRow()));
        auto* f = d->F_OrdemVendaExportacaoDetalheContainerProduto;
        seams.modal->on(u"F_OrdemVendaExportacaoDetalheContainerProduto"_s, [&](vcl::Form&) {
            // Container 901 is 'L' without an invoice number: the line is open,
            // the prices only by the setting, the stuffed fields only for 'T'.
            EXPECT_TRUE(f->edtEmpresa->Enabled());
            EXPECT_TRUE(f->edtQuantidade->Enabled());
            EXPECT_TRUE(f->B_Criterios->Enabled());
            EXPECT_FALSE(f->B_Novo->Enabled());   // lines are added in the container's window
            EXPECT_FALSE(f->edtValor->Enabled());
            EXPECT_FALSE(f->gbEstufado->Enabled());
            EXPECT_FALSE(f->rgLocalExpedicao->Enabled());
            db::Query& l = d->Q_ContainerProduto;
            EXPECT_EQ(l.FieldByName("LOCAL_EXPEDICAO").AsString(), "L");
            EXPECT_DOUBLE_EQ(l.FieldByName("VALOR_TOTAL").AsFloat(), 12500 * 7.85);

            // A code the products lack is refused; one the order lacks keeps prices.
            l.FieldByName("CODIGO_PRODUTO").setValue(u"999999"_s);
            EXPECT_THROW(f->edtProdutoExit(f->edtProduto), rtl::EAbort);
            EXPECT_EQ(seams.dialogs->last().text, "Produto não localizado.");
            EXPECT_EQ(seams.dialogs->last().caption, ".:: advertência ::.");
            l.FieldByName("CODIGO_PRODUTO").setValue(u"1001"_s);
            f->edtProdutoExit(f->edtProduto);
            EXPECT_EQ(l.FieldByName("DESCRICAO_PRODUTO").AsString(), "CARNE BOVINA CONGELADA - ACEM");
            EXPECT_EQ(l.FieldByName("SEQUENCIAL_PRODUTO").AsInteger(), 2001);
            EXPECT_DOUBLE_EQ(l.FieldByName("VALOR").AsFloat(), 7.85);
            // The order's product fills the line from its item.
            l.FieldByName("CODIGO_PRODUTO").setValue(u"2002"_s);
            f->edtProdutoExit(f->edtProduto);
            EXPECT_EQ(l.FieldByName("SEQUENCIAL_PRODUTO").AsInteger(), 2002);
            EXPECT_EQ(l.FieldByName("DESCRICAO_TIPO_UNIDADE").AsString(), "Peso");
            EXPECT_DOUBLE_EQ(l.FieldByName("VALOR").AsFloat(), 8.1);
            EXPECT_DOUBLE_EQ(l.FieldByName("VALOR_FRETE").AsFloat(), 0.2);
            l.FieldByName("QUANTIDADE").setValue(1000);
            f->edtTotaisExit(f->edtQuantidade);
            EXPECT_DOUBLE_EQ(l.FieldByName("VALOR_TOTAL").AsFloat(), 8100);

            // The criteria save the line first, then open on it.
            seams.modal->on(u"F_OrdemVendaExportacaoCriterioExpedicaoContainer"_s, [&](vcl::Form& janela) {
                auto& c = dynamic_cast<TF_OrdemVendaExportacaoCriterioExpedicaoContainer&>(janela);
                EXPECT_EQ(valor(u"SELECT SEQUENCIAL_PRODUTO FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 901"_s)
                              .toInt(),
                          2002);
                c.b_adiciona->Click();
                c.Q_CriterioExpedicao.FieldByName("DATA_INICIAL").setValue(rtl::Variant(46419.0));
                c.Q_CriterioExpedicao.FieldByName("DATA_FINAL").setValue(rtl::Variant(46446.0));
                c.Q_CriterioExpedicao.FieldByName("QUANTIDADE").setValue(600);
                c.Q_CriterioExpedicao.Post();
                c.B_Sair->Click();
            });
            f->B_Criterios->Click();
            EXPECT_EQ(l.FieldByName("CRITERIOS").AsString(), "Sim");

            // With criteria the product can no longer change.
            l.FieldByName("CODIGO_PRODUTO").setValue(u"2001"_s);
            EXPECT_THROW(f->edtProdutoExit(f->edtProduto), rtl::EAbort);
            EXPECT_EQ(seams.dialogs->last().text,
                      "Existe \"critério de expedição\" lançado para esse Item!\rRemova os critérios para poder alterar o produto ou a empresa.");
            l.FieldByName("CODIGO_PRODUTO").setValue(u"2002"_s);
            f->B_Grava->Click();
            f->B_Sair->Click();
        });
        d->grdInvoice->OnDblClick(d->grdInvoice);
        EXPECT_EQ(valor(u"SELECT QUANTIDADE FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 901"_s).toInt(), 1000);
    });
}
