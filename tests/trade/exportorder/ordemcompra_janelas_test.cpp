// The direct purchase order windows on real widgets and two connections to
// one database file: the export order's purchase-order tab, the order editor
// with its totals, instalments, closing and reopening, the item editor with
// its cost distribution, a save while the host holds a write, and sending.

#include "RelatorioFixture.h"

#include "framework/U_Global_Library.h"
#include "framework/U_Relatorio_Default5.h"
#include "report/Document.h"
#include "report/Viewer.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemCompraDireta.h"
#include "trade/exportorder/U_OrdemCompraDiretaDetalhe.h"
#include "trade/exportorder/U_OrdemCompraDiretaDetalheItem.h"
#include "trade/exportorder/U_OrdemCompraDiretaEnviar.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTreeView>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace ov;

namespace {

// Shared ground for the window tests. A test opens the purchase order list through abreLista,
// registers a handler under the form name of each modal window it expects, and then clicks the
// button that opens it. The handler runs inside that click and works the window, so a value needed
// afterwards is kept in a variable outside the lambda. The list stays in lista until TearDown or
// the test itself frees it.
class OrdemCompraJanelasTest : public FrameTest {
protected:
    // The base class goes first because the seams used below belong to it. Handlers a test adds
    // later join this one, so the error window is covered in every test of the class.
    void SetUp() override
    {
        FrameTest::SetUp();
        sincroniza();
        // An error that reaches the error window fails the test with its text.
        seams.modal->on(u"F_Erro"_s, [](vcl::Form& f) {
            // The failure is recorded without leaving the handler, so the next statement still
            // gives the window a result and the modal call can end.
            ADD_FAILURE() << fw::F_Erro->Memo1->Text().toStdString();
            f.SetModalResult(vcl::mrOk);
        });
    }
    void TearDown() override
    {
        // The list goes first, then the global library, then the base. A test that frees the list
        // itself must set the pointer to nullptr, or it would be freed twice here.
        if (lista) lista->Free();
        fw::LiberaGlobalLibrary();
        FrameTest::TearDown();
    }

    // The purchase order list as the export order tab creates it, on the host's parameters.
    TF_OrdemCompraDireta* abreLista(const QString& origem)
    {
        // The list gets its connection data from the same hand-over parameters the host passes.
        const auto p = handOverPadrao();
        lista = vcl::createForm<TF_OrdemCompraDireta>(fw::Aplicacao(), p[u"SERVER NAME"_s], p[u"USER NAME"_s],
                                                      p[u"PASSWORD"_s], p[u"DEFAULT COMPANY"_s]);
        // Origin, sale order and company are set before FormShow, which is called directly instead
        // of showing the window. Origin "O" ties the list to sale order 902; other origins get 0.
        lista->OrigemOrdemCompra = origem;
        lista->IdOrdemVenda = origem == QLatin1String("O") ? 902 : 0;
        lista->vCodEmpresa = 1;
        lista->FormShow(lista);
        if (origem == QLatin1String("C")) {
            // With origin "C" the list is searched by period. December 2026 is fixed here, so the
            // result does not depend on the day the test runs.
            lista->edtDateInicial->SetDate(rtl::FromQDate(QDate(2026, 12, 1)));
            lista->edtDateFinal->SetDate(rtl::FromQDate(QDate(2026, 12, 31)));
            lista->B_LocalizaClick(lista);
        }
        return lista;
    }
    void posiciona(const QString& numeroOrdem)
    {
        // A failed assertion leaves this helper but not the calling test, which then goes on with
        // whatever row is current. The failure is still reported.
        ASSERT_TRUE(lista->MainTable.Locate(u"NUMERO_ORDEM"_s, rtl::Variant(numeroOrdem)));
    }
    // A null comes back as an empty text. Queries that must tell null from empty therefore wrap
    // the column in NVL with "-".
    QString texto(const QString& sql) { return valor(sql).toString(); }

    TF_OrdemCompraDireta* lista = nullptr;
};

// Order numbers start with the year, so the expected number depends on the clock. In 2026 the
// numbers 1 to 3 are taken and the next is 2026/4; in another year it is that year followed by /1.
int anoAtual()
{
    return QDate::currentDate().year();
}

}  // namespace

// Three windows deep: the sale order list opens its detail, whose purchase tab opens the purchase
// order editor. Each level's handler is registered before the click that needs it, and the whole
// scenario runs inside the click on B_Altera.
TEST_F(OrdemCompraJanelasTest, TabCreatesChangesTheSelectedAndDeletesPurchaseOrders)
{
    auto* l = vcl::createForm<TF_OrdemVendaExportacao>(fw::Aplicacao());
    l->Show();
    ASSERT_TRUE(l->MainTable.Locate(u"ID_ORDEM_VENDA"_s, rtl::Variant(902)));
    // The sequence restarts at 1; this year's existing numbers are skipped.
    const QString esperado = u"%1/%2"_s.arg(anoAtual()).arg(anoAtual() == 2026 ? 4 : 1);
    // Filled two handlers down and checked after the outer click returns, which also proves that
    // the editor really opened for "Altera".
    QString alterada;
    seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
        auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
        EXPECT_TRUE(d->tabOrdemCompra->TabVisible());   // "Exportação Indireta (Compra)"
        EXPECT_EQ(d->Q_OrdemCompra.RecordCount(), 2);
        // The tab opens on 2026/2. Selecting 2026/1 further down is therefore a real change of
        // row, and an editor that ignored the selection would be noticed.
        EXPECT_EQ(d->Q_OrdemCompra.FieldByName(u"NUMERO_ORDEM"_s).AsString(), u"2026/2"_s);
        // The order has a pending change: "Incluir" stores it first.
        l->MainTable.FieldByName(u"DESCRICAO"_s).setAsString(u"Contrato San Antonio (compra)"_s);
        l->MainTable.FieldByName(u"CODIGO_COMPRADOR"_s).setValue(rtl::Variant(100));   // the company obliges a buyer
        seams.modal->on(u"F_OrdemCompraDiretaDetalhe"_s, [&](vcl::Form& f) {
            auto& e = static_cast<TF_OrdemCompraDiretaDetalhe&>(f);
            db::Query& o = e.Ordem();
            // The new order is already in insert state with its defaults when the window appears:
            // origin, sale order, category, delivery place, currency and situation are checked
            // before anything is typed.
            EXPECT_EQ(o.State(), db::DataSetState::Insert);
            EXPECT_EQ(o.FieldByName(u"ORIGEM"_s).AsString(), u"O"_s);
            EXPECT_EQ(o.FieldByName(u"ID_ORDEM_VENDA"_s).AsInteger(), 902);
            EXPECT_EQ(o.FieldByName(u"ID_CATEGORIA_COMPRA_DIRETA"_s).AsInteger(), 2);
            EXPECT_EQ(o.FieldByName(u"LOCAL_ENTREGA"_s).AsString(), u"Almoxarifado central"_s);
            EXPECT_EQ(o.FieldByName(u"DESCRICAO_MOEDA_CIFRA"_s).AsString(), u"(R$) Real"_s);
            EXPECT_EQ(o.FieldByName(u"SITUACAO_COMPRA"_s).AsString(), u"Pendente"_s);
            EXPECT_EQ(e.B_FecharReabrir->Caption(), u"&Fechar"_s);
            o.FieldByName(u"CODIGO_FORNECEDOR"_s).setValue(500);
            // Setting a field through the dataset moves no focus, so the exit handler is called by
            // hand. It fills the supplier's name from the code.
            e.edtFornecedorExit(&e);
            EXPECT_EQ(o.FieldByName(u"RAZAO_SOCIAL_FORNECEDOR"_s).AsString(), u"Agropecuária Boa Esperança Ltda"_s);
            o.FieldByName(u"PREVISAO_ENTREGA"_s).setValue(rtl::Variant::fromDate(o.FieldByName(u"DATA_EMISSAO"_s).AsFloat()));
            e.B_Grava->Click();
        });
        d->b_IncluirOrdemCompra->Click();
        EXPECT_EQ(texto(u"SELECT DESCRICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 902"_s),
                  u"Contrato San Antonio (compra)"_s);
        EXPECT_EQ(d->Q_OrdemCompra.RecordCount(), 3);
        // The columns are joined to check them in one go: origin O, DIRETA 1, WORKFLOW 0, ENVIADA
        // 0 and sale order 902 give "O100902".
        EXPECT_EQ(texto(u"SELECT ORIGEM || DIRETA || WORKFLOW || ENVIADA || ID_ORDEM_VENDA FROM ZORPA_MAT.ORDEM_COMPRA "
                        "WHERE NUMERO_ORDEM = '"_s + esperado + u"'"_s),
                  u"O100902"_s);
        // The window that created the second connection freed it.
        EXPECT_EQ(fw::Global_Library.data(), nullptr);

        // "Altera" works on the row selected here, not on the most recent purchase order.
        ASSERT_TRUE(d->Q_OrdemCompra.Locate(u"NUMERO_ORDEM"_s, rtl::Variant(u"2026/1"_s)));
        // Registering the same form name again replaces the insert scenario for the next opening.
        // This one reads the number and leaves without saving.
        seams.modal->on(u"F_OrdemCompraDiretaDetalhe"_s, [&](vcl::Form& f) {
            auto& e = static_cast<TF_OrdemCompraDiretaDetalhe&>(f);
            alterada = e.Ordem().FieldByName(u"NUMERO_ORDEM"_s).AsString();
            e.B_Sair->Click();
        });
        d->b_AlteraOrdemCompra->Click();

        ASSERT_TRUE(d->Q_OrdemCompra.Locate(u"NUMERO_ORDEM"_s, rtl::Variant(esperado)));
        // The answer is set before the click, because the question is asked and answered inside
        // it.
        seams.dialogs->answer(vcl::mrYes);
        d->B_ExcluirOrdemCompra->Click();
        EXPECT_EQ(seams.dialogs->last().text, u"Deseja excluir registro?"_s);
        EXPECT_EQ(d->Q_OrdemCompra.RecordCount(), 2);
        d->B_Sair->Click();
    });
    l->B_Altera->Click();
    EXPECT_EQ(alterada, u"2026/1"_s);
    // The table is back at its three starting orders, two of them under sale order 902. The one
    // added above is gone and no other was deleted with it.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_MAT.ORDEM_COMPRA"_s).toInt(), 3);
    l->Free();
}

// One order is taken through its whole life in a single opening of the editor. The steps build on
// each other: the discount sets the 990 total, the instalments are made to match it, and closing
// comes after that.
TEST_F(OrdemCompraJanelasTest, TotalsInstalmentsClosingAndReopening)
{
    abreLista(u"O"_s);
    posiciona(u"2026/1"_s);
    auto* e = lista->F_OrdemCompraDiretaDetalhe;
    // The instalments still hold the old 1,100.00 while the 10 % discount has brought the order to
    // 990.00.
    const QString divergente = u"ATENÇÃO! O Valor Total das Parcelas das Condições Comerciais(R$ 1.100,00) está "
                               "divergente do Valor Total da Compra(R$ 990,00). Por favor verifique."_s;
    seams.modal->on(u"F_OrdemCompraDiretaDetalhe"_s, [&](vcl::Form&) {
        db::Query& o = e->Ordem();
        EXPECT_DOUBLE_EQ(e->Q_ItemCompra.FieldByName(u"TOTAL_GERAL"_s).AsFloat(), 1100);
        EXPECT_TRUE(e->permiteAlteracao);
        // 10 % on the items with their IPI.
        o.FieldByName(u"DESCONTO"_s).setValue(10);
        e->edtDescontoExit(e);
        // The items come to 1,100 with IPI. Ten percent of that is 110, which leaves 990 as the
        // order's total.
        EXPECT_DOUBLE_EQ(e->Q_ItemCompra.FieldByName(u"TOTAL_DESCONTO"_s).AsFloat(), 110);
        EXPECT_DOUBLE_EQ(o.FieldByName(u"VALOR_TOTAL"_s).AsFloat(), 990);
        // The instalments still add up to the old total: refused, the order saved all the same.
        e->B_Grava->Click();
        EXPECT_EQ(seams.dialogs->last().text, divergente);
        EXPECT_TRUE(e->isVisible());
        // The stored row is read here, not the editor's dataset: the message keeps the window
        // open, yet the new total has already been written.
        EXPECT_DOUBLE_EQ(valor(u"SELECT VALOR_TOTAL FROM ZORPA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1"_s).toDouble(),
                         990);
        seams.dialogs->answer(vcl::mrYes);
        e->btnGeraParcelas->Click();
        EXPECT_EQ(seams.dialogs->last().text, u"Deseja regerar as Parcelas?"_s);
        EXPECT_EQ(e->Q_CondicaoPagamento.RecordCount(), 3);
        e->Q_CondicaoPagamento.Last();
        // The last instalment is 330.06, so the first two share 659.94. Together they make exactly
        // 990; an even split of 330.00 each is not what is expected here.
        EXPECT_DOUBLE_EQ(e->Q_CondicaoPagamento.FieldByName(u"VALOR_PARCELA"_s).AsFloat(), 330.06);
        EXPECT_DOUBLE_EQ(e->Q_CondicaoPagamento.FieldByName(u"TOTAL_PARCELAS"_s).AsFloat(), 990);

        // Another condition answered No: the previous one comes back and the instalments stay.
        e->cmbPrazoPagamentoEnter(e);
        // The field changes between the combo's enter and close-up handlers, as when a user picks
        // an entry. After the answer No, condition 1 must be back in the field although 2 was
        // already set.
        o.FieldByName(u"ID_CONDICAO_PAGAMENTO_COMPRA"_s).setValue(2);
        seams.dialogs->answer(vcl::mrNo);
        e->cmbPrazoPagamentoCloseUp(e);
        EXPECT_EQ(seams.dialogs->last().text, u"Esta mudança irá regerar as parcelas! Deseja prosseguir?"_s);
        EXPECT_EQ(o.FieldByName(u"ID_CONDICAO_PAGAMENTO_COMPRA"_s).AsInteger(), 1);
        EXPECT_EQ(e->Q_CondicaoPagamento.RecordCount(), 3);

        // TESTE holds no authority: the order goes to the workflow.
        seams.dialogs->answer(vcl::mrYes);
        e->B_FecharReabrir->Click();
        // Closing changes the situation, the button's caption and the editing rights together. The
        // supplier becomes read-only and adding items is barred, while the item button B_Altera
        // stays enabled.
        EXPECT_EQ(o.FieldByName(u"SITUACAO_COMPRA"_s).AsString(), u"Liberado Aprovação"_s);
        EXPECT_EQ(e->B_FecharReabrir->Caption(), u"&Reabrir"_s);
        EXPECT_FALSE(e->permiteAlteracao);
        EXPECT_TRUE(e->edtFornecedor->ReadOnly());
        EXPECT_FALSE(e->B_Adiciona->Enabled());
        EXPECT_TRUE(e->B_Altera->Enabled());
        // WORKFLOW 1 followed by a null APROVADO gives "1-": the order waits for approval and
        // nobody has decided yet.
        EXPECT_EQ(texto(u"SELECT WORKFLOW || NVL(APROVADO, '-') FROM ZORPA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1"_s),
                  u"1-"_s);
        seams.dialogs->answer(vcl::mrYes);
        e->B_FecharReabrir->Click();
        EXPECT_EQ(o.FieldByName(u"SITUACAO_COMPRA"_s).AsString(), u"Pendente"_s);
        // Reopening takes the order out of the workflow again, so the next closing starts from the
        // same state as the first.
        EXPECT_EQ(texto(u"SELECT WORKFLOW FROM ZORPA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1"_s), u"0"_s);

        // With authority up to the total the order is approved and counted as sent.
        executa(u"INSERT INTO ZORPA_MAT.USUARIO_ALCADA VALUES (1, 'TESTE', 2)"_s);
        // The same button and answer as before, but the authority row now exists. The user's
        // rights are therefore looked up at the moment of closing, not kept from when the editor
        // opened.
        seams.dialogs->answer(vcl::mrYes);
        e->B_FecharReabrir->Click();
        EXPECT_EQ(o.FieldByName(u"SITUACAO_COMPRA"_s).AsString(), u"Aguardando Recebimento"_s);
        // "S10" reads as approved S, sent 1, workflow 0: with enough authority the workflow is
        // skipped.
        EXPECT_EQ(texto(u"SELECT APROVADO || ENVIADA || WORKFLOW FROM ZORPA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1"_s),
                  u"S10"_s);
        // The approval reaches the items too, each with its flag and the approving user.
        EXPECT_EQ(texto(u"SELECT APROVADO || USUARIO FROM ZORPA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = 1"_s), u"1TESTE"_s);
        seams.dialogs->answer(vcl::mrYes);
        e->B_FecharReabrir->Click();
        EXPECT_EQ(o.FieldByName(u"SITUACAO_COMPRA"_s).AsString(), u"Pendente"_s);
        // Reopening sets the item's approval back to null, not to 0. The order's own approval is
        // null again as well, and its sent flag returns to 0.
        EXPECT_TRUE(valor(u"SELECT APROVADO FROM ZORPA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = 1"_s).isNull());
        EXPECT_EQ(texto(u"SELECT NVL(APROVADO, '-') || ENVIADA FROM ZORPA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1"_s),
                  u"-0"_s);

        // A refused save takes the approval back with it.
        o.FieldByName(u"ID_CATEGORIA_COMPRA_DIRETA"_s).Clear();
        seams.dialogs->answer(vcl::mrYes);
        e->B_FecharReabrir->Click();
        EXPECT_EQ(seams.dialogs->last().text,
                  u"ATENÇÃO! É obrigatório informar a Categoria da Compra Direta. Por favor verifique."_s);
        // Order and item must both still be null. If the approval were written before the category
        // check and not undone with it, one of these two would show it.
        EXPECT_TRUE(valor(u"SELECT APROVADO FROM ZORPA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1"_s).isNull());
        EXPECT_TRUE(valor(u"SELECT APROVADO FROM ZORPA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = 1"_s).isNull());
        // Cancela discards the cleared category, so the window can be left without another attempt
        // to save it.
        e->Cancela();
        e->B_Sair->Click();
    });
    // The editor opens modally on the list's current row, and the handler above runs before this
    // call returns. That is why posiciona has to come first.
    e->AlteraRegistro(lista->MainTable);
}

// The order editor opens the item editor, so the inner handler is registered inside the outer one.
// The item must be saved and fully distributed before its window lets go.
TEST_F(OrdemCompraJanelasTest, ItemValuesAndItsCostDistribution)
{
    abreLista(u"O"_s);
    posiciona(u"2026/1"_s);
    auto* e = lista->F_OrdemCompraDiretaDetalhe;
    seams.modal->on(u"F_OrdemCompraDiretaDetalhe"_s, [&](vcl::Form&) {
        seams.modal->on(u"F_OrdemCompraDiretaDetalheItem"_s, [&](vcl::Form& f) {
            auto& it = static_cast<TF_OrdemCompraDiretaDetalheItem&>(f);
            db::Query& i = it.Item();
            EXPECT_EQ(i.FieldByName(u"TIPO_APLICACAO"_s).AsString(), u"A"_s);   // category "A", direct by default
            EXPECT_TRUE(it.rgAplicacao->Enabled());
            EXPECT_TRUE(it.grpDistribuicao->isVisible());
            i.FieldByName(u"CODIGO_MATERIAL"_s).setValue(7004);   // bought for stock only
            // The exit handler shows its message and then aborts with EAbort, so the test catches
            // the exception and afterwards reads the dialog.
            EXPECT_THROW(it.edtMaterialExit(&it), rtl::EAbort);
            EXPECT_EQ(seams.dialogs->last().text, u"ATENÇÃO! Material não localizada. Por favor verifique."_s);
            i.FieldByName(u"CODIGO_MATERIAL"_s).setValue(7002);
            it.edtMaterialExit(&it);
            EXPECT_EQ(i.FieldByName(u"CODIGO_UNIDADE_MEDIDA"_s).AsString(), u"KG"_s);
            i.FieldByName(u"QUANTIDADE"_s).setValue(3);
            i.FieldByName(u"VALOR_UNITARIO"_s).setValue(33.3333);
            i.FieldByName(u"IPI"_s).setValue(10);
            it.ValorExit(&it);
            // 3 times 33.3333 is 99.9999, which is rounded to 100.00. The 10 % IPI on that is
            // 10.00 and is kept in a field of its own.
            EXPECT_DOUBLE_EQ(i.FieldByName(u"VALOR_TOTAL"_s).AsFloat(), 100);
            EXPECT_DOUBLE_EQ(i.FieldByName(u"VALOR_IPI"_s).AsFloat(), 10);
            // Not distributed yet: the item cannot be left.
            it.B_Grava->Click();
            EXPECT_EQ(seams.dialogs->last().text,
                      u"Valor da distribuição divergente!\nValor do Item: 100,00 , Valor distribuido: 0,00"_s);
            EXPECT_TRUE(it.isVisible());
            // The distribution table spreads the item's total; the item is saved first.
            it.edtTabelaDistribuicao->setText(u"1"_s);
            it.edtTabelaDistribuicaoExit(&it);
            EXPECT_EQ(it.lblTabelaDistribuicao->Caption(), u"Abate e desossa 50/50"_s);
            seams.dialogs->answer(vcl::mrYes);
            it.btnGerarDistribuicao->Click();
            EXPECT_EQ(seams.dialogs->last().text,
                      u"Deseja incluir a Distribuição Financeira com base na Tabela Abate e desossa 50/50?"_s);
            // The table splits the item's 100.00 in two halves of 50.00. The IPI is not part of
            // the amount distributed, as the query at the end of the test confirms.
            EXPECT_EQ(it.Q_Distrib.RecordCount(), 2);
            EXPECT_DOUBLE_EQ(it.Q_TotalDistrib.FieldByName(u"VALOR_A_DISTRIBUIR"_s).AsFloat(), 0);
            // Nothing is left to distribute: another row is refused.
            it.Q_Distrib.Insert();
            // One cent is enough to exceed the remaining zero. Post raises EAbort and the row
            // stays in insert state, so it has to be cancelled before the test can go on.
            it.Q_Distrib.FieldByName(u"VALOR"_s).setValue(0.01);
            EXPECT_THROW(it.Q_Distrib.Post(), rtl::EAbort);
            EXPECT_EQ(seams.dialogs->last().text, u"Valor a ser distribuído foi ultrapassado !"_s);
            EXPECT_EQ(seams.dialogs->last().caption, u".:: Advertência ::."_s);
            it.Q_Distrib.Cancel();
            // A text that is no table number: an empty label and no message.
            const int mensagens = seams.dialogs->count();
            it.edtTabelaDistribuicao->setText(u"abc"_s);
            it.edtTabelaDistribuicaoExit(&it);
            EXPECT_EQ(it.lblTabelaDistribuicao->Caption(), QString());
            EXPECT_EQ(seams.dialogs->count(), mensagens);
            const int antes = seams.dialogs->count();
            it.B_Grava->Click();
            // The number of dialogs has not changed, so the item was saved without the divergence
            // message that stopped the first attempt.
            EXPECT_EQ(seams.dialogs->count(), antes);
        });
        e->B_Adiciona->Click();
        EXPECT_EQ(e->Q_ItemCompra.RecordCount(), 2);
        // The old item's 1,100 plus the new 100.00 and its IPI of 10.00 make 1,210. The order's
        // total follows without a separate save by the test.
        EXPECT_DOUBLE_EQ(e->Q_ItemCompra.FieldByName(u"TOTAL_GERAL"_s).AsFloat(), 1210);
        EXPECT_DOUBLE_EQ(e->Ordem().FieldByName(u"VALOR_TOTAL"_s).AsFloat(), 1210);
        // This drops what is pending on the order. The new item was stored by its own window and
        // survives, as the count after the modal call shows.
        e->Cancela();
        e->B_Sair->Click();
    });
    e->AlteraRegistro(lista->MainTable);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_MAT.ITEM_COMPRA_CUSTO C, ZORPA_MAT.ITEM_COMPRA I "
                    "WHERE I.ID_ITEM_COMPRA = C.ID_ITEM_COMPRA AND I.CODIGO_MATERIAL = 7002 AND C.VALOR = 50"_s)
                  .toInt(),
              2);
}

// The host's connection keeps a transaction open while the editor saves through the second
// connection to the same database file.
TEST_F(OrdemCompraJanelasTest, ASaveWhileTheHostHoldsAWriteFailsWithAClearMessage)
{
    abreLista(u"O"_s);
    posiciona(u"2026/1"_s);
    auto* e = lista->F_OrdemCompraDiretaDetalhe;
    host->startTransaction();
    // The host changes a company, not the purchase order. The save is blocked although the two
    // writes share no row and no table.
    executa(u"UPDATE ZORPA_FIS.EMPRESA SET FONE = '(67) 0000-0000' WHERE CODIGO_EMPRESA = 3"_s);
    QString erro;
    seams.modal->on(u"F_OrdemCompraDiretaDetalhe"_s, [&](vcl::Form&) {
        e->Ordem().FieldByName(u"FRETE"_s).setValue(15);
        try {
            // Grava is called directly instead of through its button, so the exception arrives
            // here and its text can be kept. In the error window it would count as a test failure.
            e->Grava();
        } catch (const rtl::Exception& x) {
            erro = x.message();
        }
        // After the failed save the dataset is still in edit state with the typed freight. Once
        // the host commits, the same save succeeds without entering the value again.
        EXPECT_EQ(e->Ordem().State(), db::DataSetState::Edit);
        host->commit();
        e->Grava();
        e->B_Sair->Click();
    });
    e->AlteraRegistro(lista->MainTable);
    EXPECT_TRUE(erro.startsWith(u"ORA-00054: o banco de dados está ocupado"_s)) << erro.toStdString();
    EXPECT_DOUBLE_EQ(valor(u"SELECT FRETE FROM ZORPA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1"_s).toDouble(), 15);
}

// Two orders take different ways in one sending: 2026/2 goes by e-mail with a PDF, 2026/3 is
// printed and opens the preview. Both must end up marked as sent, and the pending 2026/1 must stay
// out.
TEST_F(OrdemCompraJanelasTest, SendingQueuesEmailsWithThePdfAndPreviewsPaperOrders)
{
    abreLista(u"C"_s);
    EXPECT_EQ(lista->MainTable.RecordCount(), 3);
    lista->SelecionaTodos(1);
    EXPECT_EQ(lista->QuantidadeSelecionada(), 2);   // the pending 2026/1 stays unmarked
    posiciona(u"2026/1"_s);
    EXPECT_EQ(lista->MainTable.FieldByName(u"SELECIONADO"_s).AsInteger(), 0);
    // Ticking a pending order by hand is refused with its situation.
    lista->MainTable.Edit();
    // Assigning the field already raises the exception, before any Post. The row remains in edit
    // state, hence the Cancel below.
    EXPECT_THROW(lista->MainTable.FieldByName(u"SELECIONADO"_s).setValue(1), rtl::EAbort);
    EXPECT_EQ(seams.dialogs->last().text, u"OPERAÇÃO NÃO PERMITIDA! Não é permitido selecionar uma Ordem de Compra "
                                          "com a situação Pendente. Por favor verifique!"_s);
    lista->MainTable.Cancel();
    posiciona(u"2026/2"_s);

    QStringList pdf;
    bool previa = false;
    // The preview has to be closed by the handler, or the sending would wait in it.
    seams.modal->on(u"CF_PreviewXE"_s, [&](vcl::Form& f) {
        previa = true;
        f.Close();
    });
    seams.modal->on(u"F_OrdemCompraDiretaEnviar"_s, [&](vcl::Form& f) {
        auto& s = static_cast<TF_OrdemCompraDiretaEnviar&>(f);
        EXPECT_EQ(s.Q_FornecedorGrid.RecordCount(), 2);
        EXPECT_EQ(s.Q_Fornecedor.RecordCount(), 2);
        EXPECT_EQ(s.cmbRemetente->KeyValue().toString(), u"compras@serraazul.com.br"_s);
        s.OnPdfGerado = [&](const QString& arquivo) {
            // The PDF is read while the sending hands it over, so the test does not rely on the
            // file still existing afterwards. The pages are checked once the window has closed.
            pdf = paginasPdf(arquivo);
            // Neither the group nor other users may read the generated file.
            EXPECT_EQ(QFileInfo(arquivo).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
        };
        seams.dialogs->answer(vcl::mrYes);
        s.b_Enviar->Click();
        EXPECT_TRUE(seams.dialogs->texts().contains(u"Deseja enviar o E-Mail para todos os fornecedores selecionados ?"_s));
        // The count covers both ways of sending: one e-mail order and one paper order make 2.
        EXPECT_EQ(seams.dialogs->last().text, u"Envio concluído: 2 ordem(ns) de compra enviada(s)."_s);
        s.Close();
    });
    lista->btnEnviarOrdemCompra->Click();
    // The list is read again: every order sent shows its new situation, the current one stays current.
    EXPECT_EQ(lista->MainTable.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).AsInteger(), 2);
    for (const QString& ordem : {u"2026/2"_s, u"2026/3"_s}) {
        posiciona(ordem);
        EXPECT_EQ(lista->MainTable.FieldByName(u"SITUACAO_COMPRA"_s).AsString(), u"Aguardando Recebimento"_s)
            << ordem.toStdString();
    }
    // The loop ended on 2026/3. The list returns to 2026/2 because the last check of the test
    // reads the current row.
    posiciona(u"2026/2"_s);

    // A fatal check, because the lines below index the first page and would read past an empty
    // list.
    ASSERT_EQ(pdf.size(), 1);
    EXPECT_TRUE(pdf[0].contains(u"Ordem de Compra Nº"_s));
    EXPECT_TRUE(pdf[0].contains(u"2026/2"_s));
    EXPECT_TRUE(pdf[0].contains(u"Filme plástico termoencolhível"_s));
    EXPECT_TRUE(pdf[0].contains(u"470,00"_s));   // items 420.00 + freight 50.00
    EXPECT_TRUE(pdf[0].contains(u"Data Vencimento"_s));
    EXPECT_TRUE(pdf[0].contains(u"25/01/2027"_s));
    // The company's authority prints its general conditions in place of the electronic signature.
    EXPECT_TRUE(pdf[0].contains(u"LER COM ATENÇÃO AS CONDIÇÕES GERAIS DE FORNECIMENTO"_s));
    EXPECT_TRUE(pdf[0].contains(u"2 - Entregas de segunda a sexta-feira"_s));
    EXPECT_FALSE(pdf[0].contains(u"Aprovado eletronicamente por:"_s));
    // The recipients are joined by a semicolon, and the key is the year and number without the
    // slash: 2026/2 becomes 20262.
    EXPECT_EQ(texto(u"SELECT DESTINATARIO || ' | ' || ASSUNTO || ' | ' || CHAVE || ' | ' || TABELA FROM ZORPA.NOTIFICACAO"_s),
              u"pedidos@boaesperanca.com.br;vendas@boaesperanca.com.br | Ordem de Compra 2026/2 - Frigorífico Serra "
              "Azul S/A | 20262 | ZORPA_MAT.ORDEM_COMPRA"_s);
    EXPECT_TRUE(texto(u"SELECT MENSAGEM FROM ZORPA.NOTIFICACAO"_s).contains(u"Prezado(a) Marta Ribeiro, segue em anexo (ORDEM_COMPRA.PDF)"_s));
    EXPECT_EQ(texto(u"SELECT NOME_ARQUIVO FROM ZORPA.NOTIFICACAO_ANEXO"_s),
              u"ORDEM_COMPRA.PDF"_s);
    EXPECT_TRUE(previa);
    // The sending date is stored without a time, so the fraction of the day is cut off before
    // comparing.
    const double hoje = std::floor(rtl::Now());
    for (int numero : {2, 3}) {
        SCOPED_TRACE(numero);
        EXPECT_EQ(valor(u"SELECT ENVIADA FROM ZORPA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = :n"_s,
                        {db::BindValue{u"n"_s, double(numero)}})
                      .toInt(),
                  1);
        EXPECT_DOUBLE_EQ(valor(u"SELECT DATA_ENVIO FROM ZORPA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = :n"_s,
                               {db::BindValue{u"n"_s, double(numero)}})
                             .toDouble(),
                         hoje);
    }
    EXPECT_EQ(lista->MainTable.FieldByName(u"SITUACAO_COMPRA"_s).AsString(), u"Aguardando Recebimento"_s);
}

// The e-mail text is missing from the parameters, so the sending must stop before it queues or
// marks anything.
TEST_F(OrdemCompraJanelasTest, AnEmailOrderWithoutItsAutoTextIsNotMarkedSent)
{
    executa(u"UPDATE ZORPA_MAT.PARAMETRO_MATERIAIS SET ID_AUTO_TEXTO_ORDEM_COMPRA = NULL"_s);
    abreLista(u"C"_s);
    lista->SelecionaTodos(1);
    posiciona(u"2026/2"_s);
    bool previa = false;
    seams.modal->on(u"CF_PreviewXE"_s, [&](vcl::Form& f) {
        previa = true;
        f.Close();
    });
    seams.modal->on(u"F_OrdemCompraDiretaEnviar"_s, [&](vcl::Form& f) {
        auto& s = static_cast<TF_OrdemCompraDiretaEnviar&>(f);
        seams.dialogs->answer(vcl::mrYes);
        s.b_Enviar->Click();
        s.Close();
    });
    lista->btnEnviarOrdemCompra->Click();
    EXPECT_EQ(seams.dialogs->last().text, u"ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra, aba Compras "
                                          "nos Parâmetros Materiais. Por favor verifique."_s);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA.NOTIFICACAO"_s).toInt(), 0);
    EXPECT_EQ(valor(u"SELECT ENVIADA FROM ZORPA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 2"_s).toInt(), 0);
    // The send ends at the first e-mail order: no preview follows.
    EXPECT_FALSE(previa);
}

TEST_F(OrdemCompraJanelasTest, APdfOverTheAttachmentLimitIsLeftOutAndTheEmailStillQueued)
{
    // With a limit of 0 MB, a PDF of any size is too large.
    executa(u"UPDATE ZORPA.AUTO_TEXTO SET TAMANHO_MAXIMO_ANEXO = 0"_s);
    abreLista(u"C"_s);
    lista->SelecionaTodos(1);
    posiciona(u"2026/2"_s);
    // The paper order is selected as well and opens its preview after the e-mail, so a handler
    // must close it.
    seams.modal->on(u"CF_PreviewXE"_s, [](vcl::Form& f) { f.Close(); });
    seams.modal->on(u"F_OrdemCompraDiretaEnviar"_s, [&](vcl::Form& f) {
        auto& s = static_cast<TF_OrdemCompraDiretaEnviar&>(f);
        seams.dialogs->answer(vcl::mrYes);
        s.b_Enviar->Click();
        s.Close();
    });
    lista->btnEnviarOrdemCompra->Click();
    // The whole list of dialogs is searched because the warning is followed by further messages
    // and would not be the last one.
    EXPECT_TRUE(seams.dialogs->texts().contains(
        u"ATENÇÃO: Cada arquivo anexado deverá ter no máximo 0 Mb.\nOs Arquivos abaixo não serão anexados.\n"
        "Arquivo: ORDEM_COMPRA.PDF Ordem Compra: 2026/2"_s));
    // One notification, no attachment, and the order counts as sent: the size limit drops the
    // file, not the e-mail.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA.NOTIFICACAO"_s).toInt(), 1);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA.NOTIFICACAO_ANEXO"_s).toInt(), 0);
    EXPECT_EQ(valor(u"SELECT ENVIADA FROM ZORPA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 2"_s).toInt(), 1);
}

TEST_F(OrdemCompraJanelasTest, DivergencesTabShowsTheReceivingCasesOfTheOrder)
{
    abreLista(u"O"_s);
    posiciona(u"2026/2"_s);
    auto* e = lista->F_OrdemCompraDiretaDetalhe;
    seams.modal->on(u"F_OrdemCompraDiretaDetalhe"_s, [&](vcl::Form&) {
        EXPECT_TRUE(e->tabDivergencias->TabVisible());   // company 1 uses the divergence console
        e->PageControl1->SetActivePage(e->tabDivergencias);
        // Setting the page from code is followed by a direct call of the change handler, and the
        // tab's queries are read after it.
        e->PageControl1Change(e);
        ASSERT_EQ(e->Q_ItensOcorencias.RecordCount(), 1);
        EXPECT_EQ(e->Q_ItensOcorencias.FieldByName(u"TIPO"_s).AsString(), u"Nota Entrada x Físico"_s);
        EXPECT_EQ(e->Q_ItensOcorencias.FieldByName(u"SITUACAO_ITEM"_s).AsString(), u"Aguardando Aprovação"_s);
        EXPECT_EQ(e->Q_ItensOcorencias.FieldByName(u"OCORRENCIA"_s).AsString(), u"Aceitar com desconto"_s);
        EXPECT_EQ(e->Q_Historico.RecordCount(), 1);
        // Both grids group by case, expanded, the group row naming the case's situation.
        for (vcl::LevelGrid* g : {e->grdItensOcorrencias, e->grdHistorico}) {
            EXPECT_EQ(g->Level()->GroupBy(), u"CASO"_s);
            // The group is looked up by its key, case number 1. In the view's model the group is
            // the top row, so index 0, 0 is its heading and not a case line.
            EXPECT_TRUE(g->GroupExpanded(g->Level(), rtl::Variant(1)));
            const QModelIndex grupo = g->view()->model()->index(0, 0);
            EXPECT_EQ(grupo.data().toString(), u"Ocorrência: 1 - Aguardando Aprovação"_s);
        }
        EXPECT_EQ(e->grdItensOcorrencias->Level()->ColumnByField(u"OCORRENCIA"_s)->Caption(), u"Ocorrência de Resolução"_s);
        e->B_Sair->Click();
    });
    e->AlteraRegistro(lista->MainTable);
    // A company without the console hides the tab.
    executa(u"UPDATE ZORPA_MAT.NOTA_ENTRADA_PARAMETROS SET UTILIZA_CONSOLE_DIVERGENCIA = 0"_s);
    // The same editor instance is opened a second time after the parameter changed. The tab's
    // visibility must therefore be decided at each opening, not once at creation.
    seams.modal->on(u"F_OrdemCompraDiretaDetalhe"_s, [&](vcl::Form&) {
        EXPECT_FALSE(e->tabDivergencias->TabVisible());
        e->B_Sair->Click();
    });
    e->AlteraRegistro(lista->MainTable);
}

namespace {

// The corners of a word's box, left and top first, then right and bottom, in PDF points.
struct Palavra {
    double x0, y0, x1, y1;
    QString texto;
};

// The words of a PDF with their boxes (pdftotext -bbox).
std::vector<Palavra> palavrasPdf(const QString& arquivo)
{
    // The "-" argument sends the result to standard output. If the tool is missing or fails, the
    // vector stays empty, which the calling test checks before it compares words.
    QProcess p;
    p.start(u"pdftotext"_s, {u"-bbox"_s, arquivo, u"-"_s});
    p.waitForFinished(60000);
    std::vector<Palavra> r;
    // One match per word element: four coordinates and the text. Entities such as &amp; are left
    // as they are, since the text serves for failure messages and not for comparison.
    const QRegularExpression linha(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (const auto& m : linha.globalMatch(QString::fromUtf8(p.readAllStandardOutput())))
        r.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble(),
                     m.captured(5)});
    return r;
}

int imagensPdf(const QString& arquivo)
{
    QProcess p;
    p.start(u"pdfimages"_s, {u"-list"_s, arquivo});
    p.waitForFinished(60000);
    // The listing begins with two heading lines, which are subtracted. Without any output the
    // result is -2, so a failed run cannot pass for a PDF with images.
    return int(QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size()) - 2;
}

}  // namespace

// The same order is sent three times under different settings, and each PDF is compared as text.
// The first one also has its images counted and its word boxes checked for collisions.
TEST_F(OrdemCompraJanelasTest, PrintedOrderCarriesLogoRequisitionsAndMaskedCnpjWithoutOverlaps)
{
    executa(u"UPDATE ZORPA_FIS.EMPRESA SET LOGOTIPO = :logo WHERE CODIGO_EMPRESA = 1"_s,
            {db::BindValue{u"logo"_s, rtl::Variant::fromBytes(pngLiso(160, 60, Qt::darkBlue)), db::FieldType::Blob}});
    // The copies live in a temporary directory that is removed at the end of the test.
    QTemporaryDir pasta;
    // Sends 2026/2 by e-mail again and keeps a copy of its PDF.
    const auto envia = [&](const QString& copia) {
        // The previous round marked the order as sent, so the flag is cleared before each new one.
        executa(u"UPDATE ZORPA_MAT.ORDEM_COMPRA SET ENVIADA = 0 WHERE NUMERO_ORDEM_COMPRA = 2"_s);
        abreLista(u"C"_s);
        posiciona(u"2026/2"_s);
        lista->MainTable.Edit();
        // Just this order is ticked, not all. The paper order stays out, so no preview opens and
        // no handler for it is needed.
        lista->MainTable.FieldByName(u"SELECIONADO"_s).setValue(1);
        lista->MainTable.Post();
        seams.modal->on(u"F_OrdemCompraDiretaEnviar"_s, [&](vcl::Form& f) {
            auto& s = static_cast<TF_OrdemCompraDiretaEnviar&>(f);
            // The file is copied while the sending hands it over. QFile::copy does not overwrite
            // an existing file, so each round needs its own file name.
            s.OnPdfGerado = [&](const QString& arquivo) { QFile::copy(arquivo, copia); };
            seams.dialogs->answer(vcl::mrYes);
            s.b_Enviar->Click();
            s.Close();
        });
        lista->btnEnviarOrdemCompra->Click();
        lista->Free();
        // The list was freed just above; the empty pointer keeps TearDown from freeing it again.
        // With the global library released too, the next round builds both anew under the changed
        // settings.
        lista = nullptr;
        fw::LiberaGlobalLibrary();
        const QStringList paginas = paginasPdf(copia);
        // The pages become one text, so a search does not depend on where the page breaks fall.
        return paginas.join(u"\f"_s);
    };

    const QString arquivo = pasta.filePath(u"oc.pdf"_s);
    const QString t = envia(arquivo);
    EXPECT_GE(imagensPdf(arquivo), 1) << "logo";
    for (const char* esperado :
         {"11.222.333/0001-81 / 283456789", "12.345.678/0001-95", "Condições de Pagamento:", "COD. INTERNO",
          "VALOR UNITÁRIO", "Solicitação:", "2026/41", "2026/42", "Empenho:", "410101 - Material de embalagem",
          "Obj. Custo:", "10 - Abate", "Solicitante:", "Ana Exportação", "Urgente: linha de desossa parada.",
          "Bairro Entrega:", "Zona Industrial", "I.E.:", "281112223", "Fax:", "(67) 3322-4400"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    EXPECT_EQ(t.count(u"Observação:"_s), 2) << "one requisition with an observation, and the order's own";
    // No two words of a line overlap: captions stay clear of their values.
    const auto palavras = palavrasPdf(arquivo);
    ASSERT_FALSE(palavras.empty());
    // The inner loop starts after the outer index, so each pair is compared once and no word with
    // itself.
    for (size_t i = 0; i < palavras.size(); ++i)
        for (size_t j = i + 1; j < palavras.size(); ++j) {
            const Palavra& a = palavras[i];
            const Palavra& b = palavras[j];
            // Boxes that share more than 2 points of height count as one line. Boxes that are
            // apart give a negative number.
            const bool mesmaLinha = std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 2;
            // Half a point of contact is tolerated. On one line, a word ending at 50 and another
            // starting at 49.8 pass; starting at 49 they overlap by 1 point and fail.
            const bool cruzam = std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > 0.5;
            EXPECT_FALSE(mesmaLinha && cruzam) << a.texto.toStdString() << " x " << b.texto.toStdString();
        }

    // Unified chart: ledger accounts (the group's for stock); a Paraguayan company prints no requisitions.
    executa(u"UPDATE ZORPA.CONFIG_ZORPA SET PLANO_CONTAS_UNIFICADO = 1"_s);
    const QString unificado = envia(pasta.filePath(u"oc2.pdf"_s));
    EXPECT_TRUE(unificado.contains(u"Conta Contábil:"_s));
    EXPECT_TRUE(unificado.contains(u"310101 - Juros e multas recebidos"_s));
    EXPECT_TRUE(unificado.contains(u"310102 - Descontos concedidos"_s));
    // The unified chart remains switched on, so this round differs from the previous one by the
    // country alone.
    executa(u"UPDATE ZORPA.CONFIG_ZORPA SET CODIGO_PAIS_EMPRESA = 5860"_s);
    const QString paraguai = envia(pasta.filePath(u"oc3.pdf"_s));
    EXPECT_FALSE(paraguai.contains(u"Solicitação:"_s));
    // The item is still printed, so the missing requisition caption is not simply the result of an
    // empty PDF.
    EXPECT_TRUE(paraguai.contains(u"Filme plástico termoencolhível"_s));
}

// The instalment grid is driven by key events, the way its menu shortcuts are reached, and the
// item count is taken beforehand for comparison at the end.
TEST_F(OrdemCompraJanelasTest, InstalmentMenuRegeneratesAndAltersButNeverTouchesItems)
{
    abreLista(u"O"_s);
    posiciona(u"2026/1"_s);
    auto* e = lista->F_OrdemCompraDiretaDetalhe;
    seams.modal->on(u"F_OrdemCompraDiretaDetalhe"_s, [&](vcl::Form&) {
        e->PageControl1->SetActivePage(e->tabCondicoes);
        EXPECT_EQ(e->grdParcelas->GetPopupMenu(), e->PopupMenuParcelas);
        QStringList itens;
        for (int i = 0; i < e->PopupMenuParcelas->Count(); ++i)
            itens << e->PopupMenuParcelas->Items(i)->text().section(u'\t', 0, 0);   // without the shortcut
        EXPECT_EQ(itens, (QStringList{u"&Adiciona"_s, u"&Modifica"_s}));
        const int itensCompra = e->Q_ItemCompra.RecordCount();
        // The key event goes straight to the grid's view and is handled before the call returns,
        // so it needs neither keyboard focus nor an event loop.
        const auto tecla = [&](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QKeyEvent ev(QEvent::KeyPress, k, m);
            QApplication::sendEvent(e->grdParcelas->view(), &ev);
        };
        // Insert regenerates the instalments (after its question).
        seams.dialogs->answer(vcl::mrNo);
        // The question is answered No, which leaves the instalments as they are for the next step.
        tecla(Qt::Key_Insert);
        EXPECT_EQ(seams.dialogs->last().text, u"Deseja regerar as Parcelas?"_s);
        // Enter alters the current instalment.
        tecla(Qt::Key_Return);
        // The grid's read-only state follows the dataset: open while an instalment is in edit
        // state, locked again after Post.
        EXPECT_EQ(e->Q_CondicaoPagamento.State(), db::DataSetState::Edit);
        EXPECT_FALSE(e->grdParcelas->ReadOnly());
        e->Q_CondicaoPagamento.Post();
        EXPECT_TRUE(e->grdParcelas->ReadOnly());
        // Ctrl+Del deletes no item.
        const int mensagens = seams.dialogs->count();
        // Neither a question nor a missing item may result: the dialog count and the number of
        // items both stay the same.
        tecla(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(seams.dialogs->count(), mensagens);
        EXPECT_EQ(e->Q_ItemCompra.RecordCount(), itensCompra);
        e->B_Sair->Click();
    });
    e->AlteraRegistro(lista->MainTable);
}

TEST_F(OrdemCompraJanelasTest, ListingPreviewIsNotModalAndGoesWhenClosed)
{
    abreLista(u"C"_s);
    bool modal = false;
    // This handler would run if the preview were opened modally. It then closes it, so the test
    // fails on the flag below instead of hanging.
    seams.modal->on(u"QRPreview"_s, [&](vcl::Form& f) {
        modal = true;
        f.Close();
    });
    lista->B_PrintClick(lista);
    EXPECT_FALSE(modal);
    // A QPointer turns null when its object is destroyed, which is how the release is detected at
    // the end without touching freed memory.
    QPointer<fw::TQRPreview> previa;
    // Since no handler receives the window, it is searched among the application's top-level
    // widgets; hidden previews are passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = dynamic_cast<fw::TQRPreview*>(w); p && p->isVisible()) previa = p;
    ASSERT_TRUE(previa);
    EXPECT_FALSE(previa->Modal());
    EXPECT_TRUE(lista->isEnabled());
    // The document is generated before it is read, so the checks do not depend on whether the
    // viewer has been painted yet.
    previa->Viewer->EnsureGenerated();
    ASSERT_NE(previa->Viewer->document(), nullptr);
    EXPECT_FALSE(previa->Viewer->document()->pages.empty());
    previa->Close();
    QCoreApplication::processEvents();   // the release is queued
    EXPECT_FALSE(previa);
}
