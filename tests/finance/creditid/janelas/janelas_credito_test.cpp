// The credit list and its detail window driven as a user would: scripted
// answers to every message and a driver for each modal window.

#include "LegacyFixture.h"

#include "finance/creditid/RotinasCredito.h"
#include "finance/creditid/U_Identificacao_Credito.h"
#include "finance/creditid/U_Identificacao_Credito_Detalhe.h"
#include "finance/creditid/U_Identificacao_Credito_Detalhe_Devolucao.h"
#include "rtl/DateTime.h"
#include "vcl/Application.h"
#include "framework/C_PesquisaGlobal.h"
#include "vcl/Dialogs.h"
#include "tests/support/BaseHost.h"

namespace {

// The values of column `coluna` (1-based) of the rows a look-up lists.
QStringList coluna(db::Query& q, int coluna)
{
    QStringList r;
    // Fields counts from 0, hence the - 1. The walk moves the cursor of the look-up, not a copy of
    // it.
    for (q.First(); !q.Eof(); q.Next()) r << q.Fields(coluna - 1).AsString();
    // Back to the first row, because some callers confirm the look-up without a Locate and so take
    // the row under the cursor.
    q.First();
    return r;
}

class JanelasCredito : public LegacyTest {
protected:
    void SetUp() override
    {
        // Has to come first: the lines below use the host connection, which belongs to the base
        // fixture.
        LegacyTest::SetUp();
        // The windows propose and print the current day, so the expected texts with 10/06/2025
        // depend on this fixed clock.
        teste::fixaRelogio(*host, QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
        lista = vcl::createForm<TF_Identificacao_Credito>(fw::Aplicacao());
        lista->Show();
        lista->Edit2->SetText(u"12345"_s);
        lista->cxDateEdit1->SetDate(rtl::EncodeDate(2025, 6, 1));
        lista->cxDateEdit2->SetDate(rtl::EncodeDate(2025, 6, 30));
        // Runs the search for account 12345 in June 2025, so each test starts with the list
        // already loaded.
        lista->b_executa->Click();
    }
    // Gives the first column of the first row, or -1 for no row or a null, which keeps both apart
    // from a count of 0. The result is a whole number, so tests that check cents multiply by 100
    // in the SQL.
    int64_t valor(const QString& sql)
    {
        auto c = host->openCursor(sql, {});
        std::vector<rtl::Variant> l;
        return c->next(l) && !l[0].isNullOrEmpty() ? l[0].toInt64() : -1;
    }
    // Gives each listed credit as "id:situation", for example "2:PENDENTE". The walk leaves the
    // cursor past the last row, so a test calls vai() before it acts on a credit.
    QStringList listados()
    {
        QStringList r;
        auto& q = lista->Q_Identificao_Credito;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(u"ID_CREDITO_INDEFINIDO"_s).AsString() + QLatin1Char(':')
                     + q.FieldByName(u"SITUACAO"_s).AsString();
        return r;
    }
    // Puts the list on the credit that the buttons will act on. ASSERT_TRUE returns from this
    // helper only; the calling test goes on with its next line.
    void vai(int id) { ASSERT_TRUE(lista->Q_Identificao_Credito.Locate(u"ID_CREDITO_INDEFINIDO"_s, id)); }
    // The cast is on a reference, so it throws std::bad_cast when the window that opened is not
    // the detail window.
    TF_Identificacao_Credito_Detalhe& detalhe(vcl::Form& f) { return dynamic_cast<TF_Identificacao_Credito_Detalhe&>(f); }

    TF_Identificacao_Credito* lista = nullptr;
};

// Reverses credit 2 in three rounds: declined, confirmed and undone. A reversed credit leaves the
// list until cbEstornados is checked and the search repeated; there the same button offers to undo
// the reversal.
TEST_F(JanelasCredito, EstornoConfirmadoEDesfeito)
{
    EXPECT_EQ(listados(), (QStringList{"1:PENDENTE", "2:PENDENTE", "3:PENDENTE", "4:PENDENTE"}));
    vai(2);
    EXPECT_TRUE(lista->bEstornar->Enabled());
    EXPECT_EQ(lista->bEstornar->Caption(), "Estornar");
    EXPECT_FALSE(lista->B_Exclui->Enabled()) << "a credit from the bank statement";

    seams.dialogs->answer(vcl::mrNo);
    lista->bEstornar->Click();
    EXPECT_EQ(seams.dialogs->last().text, "Deseja estornar este crédito?");
    // After a No, no credit may carry a reversing user.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_INDEFINIDO WHERE USUARIO_ESTORNO IS NOT NULL"), 0);

    seams.dialogs->answer(vcl::mrYes);
    lista->bEstornar->Click();
    EXPECT_EQ(listados(), (QStringList{"1:PENDENTE", "3:PENDENTE", "4:PENDENTE"}));
    lista->cbEstornados->SetChecked(true);
    lista->b_executa->Click();
    vai(2);
    EXPECT_EQ(lista->bEstornar->Caption(), "Desfazer Estorno");
    // No modal handler is prepared, because a reversed credit must be answered with a message
    // instead of the detail window.
    lista->B_Altera->Click();
    EXPECT_EQ(seams.dialogs->last().text, "Número de Conta Corrente Inválido ou Crédito Estornado !");
    seams.dialogs->answer(vcl::mrYes);
    lista->bEstornar->Click();
    // Undoing the reversal refreshes the list, so the credit is located again before its situation
    // is read.
    vai(2);
    EXPECT_EQ(lista->Q_Identificao_Credito.FieldByName(u"SITUACAO"_s).AsString(), "PENDENTE");
}

// Credit 1 is used up by a single title: the pending value falls from 1.025,00 to 0,00, and 25,00
// of that amount are additions calculated by the settlement.
TEST_F(JanelasCredito, BaixaRapidaIdentificaOCreditoPelaJanela)
{
    vai(1);
    seams.modal->push([&](vcl::Form& f) {
        auto& d = detalhe(f);
        EXPECT_EQ(d.lbPendente->Caption(), "Valor Pendente: 1.025,00");
        // The button follows the search text: it is disabled while the edit is empty and enabled
        // as soon as SetText fills it, without an event called by hand.
        EXPECT_FALSE(d.b_baixar->Enabled());
        d.edPesquisa->SetText(u"101"_s);
        EXPECT_TRUE(d.b_baixar->Enabled());
        d.b_baixar->Click();
        EXPECT_EQ(d.lbPendente->Caption(), "Valor Pendente: 0,00");
        EXPECT_EQ(d.Q_Titulo.RecordCount(), 1);
        EXPECT_EQ(d.Q_Titulo.FieldByName(u"ACRESCIMOS"_s).AsFloat(), 25.0);
        d.B_Sair->Click();
    });
    lista->B_Altera->Click();
    // Read without a new search or Locate: closing the detail window must leave the list on credit
    // 1 with its situation up to date.
    EXPECT_EQ(lista->Q_Identificao_Credito.FieldByName(u"SITUACAO"_s).AsString(), "IDENTIFICADO");
    // A credit that is identified can no longer be reversed.
    EXPECT_FALSE(lista->bEstornar->Enabled());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO"), 1);
}

// Credit 2 holds 100,00, too little for title 101, so the settlement is refused. A refund of 40,00
// is then entered through its own dialog, which refuses several inputs on the way, and is deleted
// again, so the database ends without settlement or refund.
TEST_F(JanelasCredito, ExcessoNoCreditoEDevolucaoPelaJanela)
{
    vai(2);
    seams.modal->push([&](vcl::Form& f) {
        auto& d = detalhe(f);
        d.edPesquisa->SetText(u"101"_s);
        d.b_baixar->Click();
        EXPECT_EQ(seams.dialogs->last().text, creditid::kMsgUltrapassaCredito);
        EXPECT_EQ(d.Q_Titulo.RecordCount(), 0);

        d.PageControl1->SetActivePage(d.tsDevolucoes);
        // Pushed from inside the running handler, because the refund dialog opens on top of the
        // detail window. It is used only when b_addDevolucao is clicked below.
        seams.modal->push([&](vcl::Form& f2) {
            auto& dev = dynamic_cast<TF_Identificacao_Credito_Detalhe_Devolucao&>(f2);
            EXPECT_EQ(dev.DBEdit3->Text(), "12345") << "the credit's own account";
            EXPECT_EQ(dev.DBText4->Caption(), "341 - Itaú Unibanco");
            EXPECT_EQ(dev.lbEmpenho->Caption(), "Empenho");
            dev.DBEdit3->SetText(u"55010"_s);
            // The exit handler is called directly. It shows its message and then raises EAbort, so
            // the test has to expect the exception before it can read the message.
            EXPECT_THROW(dev.DBEdit3Exit(nullptr), rtl::EAbort);
            EXPECT_EQ(seams.dialogs->last().text, "Número de Conta Corrente Inválido !") << "another company's account";
            EXPECT_EQ(dev.DBText3->Caption(), "");
            // An empty account gets a message of its own from the save, different from that of an
            // account that is not valid.
            dev.DBEdit3->SetText(QString());
            dev.B_Grava->Click();
            EXPECT_EQ(seams.dialogs->last().text, u" ATENÇÃO: A conta corrente deve ser informada!"_s);
            dev.DBEdit3->SetText(u"12345"_s);
            // SetText alone does not stand for leaving the field; the exit handlers are called by
            // hand because they do the look-ups that fill the dependent values, such as the
            // species "CR" of history 501.
            dev.DBEdit3Exit(nullptr);
            dev.DBEdit5->SetText(u"501"_s);
            dev.DBEdit5Exit(nullptr);
            EXPECT_EQ(dev.DBEdit6->Text(), "CR") << "the history's species";
            dev.DBEdtEmpenho->SetText(u"10"_s);
            dev.DBEdtEmpenhoExit(nullptr);
            EXPECT_EQ(dev.DBText2->Caption(), "Devoluções a clientes");
            dev.DBEdit2->SetText(u"BOA COMPRA"_s);
            dev.DBEdit1->SetText(u"40,00"_s);
            dev.B_Grava->Click();
            // History 501 is a credit history, which a refund cannot use. The dialog stays open
            // with the typed values, so only the history has to be replaced.
            EXPECT_TRUE(seams.dialogs->last().text.startsWith(
                u"ATENÇÃO: Não é pemitido lançar uma Devolução de Crédito com Histórico Bancário"_s));
            EXPECT_TRUE(dev.isVisible());
            dev.DBEdit5->SetText(u"601"_s);
            // Leaving the field with history 601 has to run again, because the species on screen
            // still belongs to history 501.
            dev.DBEdit5Exit(nullptr);
            dev.B_Grava->Click();
            // The refund movement is already in the database when the save returns, while the
            // detail window is still open.
            EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R' AND NOMINAL = 'BOA COMPRA'"), 1);
            });
        d.b_addDevolucao->Click();
        EXPECT_EQ(d.Q_DevolucaoCredito.RecordCount(), 1);
        // 100,00 of the credit less the 40,00 refunded leaves 60,00.
        EXPECT_EQ(d.lbPendente->Caption(), "Valor Pendente: 60,00");

        // Deleting the refund asks for confirmation. The Yes must remove its bank movement too,
        // which the count of origin 'R' at the end of the test checks.
        seams.dialogs->answer(vcl::mrYes);
        d.b_delDevolucao->Click();
        EXPECT_EQ(d.Q_DevolucaoCredito.RecordCount(), 0);
        d.B_Sair->Click();
    });
    lista->B_Altera->Click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_FIN.RECEBIMENTO_TITULO"), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R'"), 0);
}

// Creates a manual credit in three attempts: without a settlement type, with the debit history
// 601, and with the credit history 501. The handler does not click B_Sair, so the accepted save
// has to close the window itself.
TEST_F(JanelasCredito, CreditoManualPelaJanela)
{
    seams.modal->push([&](vcl::Form& f) {
        auto& d = detalhe(f);
        d.edHistorico->SetText(u"601"_s);
        d.edEspecie->SetText(u"CR"_s);
        d.edValor->SetText(u"1.500,25"_s);
        d.B_Grava->Click();
        EXPECT_EQ(seams.dialogs->last().text, "Tipo de Baixa inválido !");

        // The settlement type through its look-up (F3): receiving types only.
        seams.modal->push([&](vcl::Form&) {
            auto& q = fw::F_PesquisaGlobal->Query;
            // The code is the second column of this look-up, its first being something else;
            // coluna counts from 1.
            EXPECT_EQ(coluna(q, 2), (QStringList{"7", "8"}));
            ASSERT_TRUE(q.Locate(u"Código"_s, 7));
            fw::F_PesquisaGlobal->B_OK->Click();
        });
        int f3 = vcl::VK_F3;
        // The key handler is called directly with the edit as sender, which tells it whose look-up
        // to open. The handler pushed above chooses type 7 inside this call.
        d.CabecalhoKeyDown(d.edTipoBaixa, f3, {});
        EXPECT_EQ(d.edTipoBaixa->Text(), "7");
        EXPECT_EQ(d.lbTipoBaixa->Caption(), "Recebimento bancário");
        d.B_Grava->Click();
        // With the settlement type filled in, the save gets one check further and now refuses
        // history 601.
        EXPECT_TRUE(seams.dialogs->last().text.startsWith(
            u"ATENÇÃO: Não é pemitido lançar crédito indefinido com Histórico Bancário"_s));
        EXPECT_TRUE(d.isVisible()) << "a refused save keeps the window open";

        // Only credit histories that are neither transfers nor statement-generated are offered.
        seams.modal->push([&](vcl::Form&) {
            auto& q = fw::F_PesquisaGlobal->Query;
            // A single history is offered and coluna leaves the cursor on it, so OK can be clicked
            // without a Locate.
            EXPECT_EQ(coluna(q, 2), (QStringList{"501"}));
            fw::F_PesquisaGlobal->B_OK->Click();
        });
        d.b_Historico->Click();
        // The chosen look-up row fills the code, its description and the species together,
        // replacing the 601 typed before.
        EXPECT_EQ(d.edHistorico->Text(), "501");
        EXPECT_EQ(d.lbHistorico->Caption(), "Crédito não identificado");
        EXPECT_EQ(d.edEspecie->Text(), "CR");
        d.B_Grava->Click();
    });
    lista->B_Novo->Click();
    // The typed "1.500,25" must arrive as 1500.25, and the credit must be linked to the bank
    // movement created with it.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_INDEFINIDO WHERE ORIGEM = 'M' AND VALOR = 1500.25 "
                    "AND SEQUENCIAL_MOVIMENTO_BANCARIO IS NOT NULL"),
              1);
    // No vai() comes before this: the list must already stand on the new credit when the window
    // closes.
    EXPECT_EQ(lista->Q_Identificao_Credito.FieldByName(u"DESCRICAO_ORIGEM"_s).AsString(), "Manual");
    // Deletion is open to a manual credit, unlike credit 2 from the bank statement, whose button
    // is disabled in the reversal test.
    EXPECT_TRUE(lista->B_Exclui->Enabled());
    seams.dialogs->answer(vcl::mrYes);
    lista->B_Exclui->Click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_INDEFINIDO WHERE ORIGEM = 'M'"), 0);
}

}  // namespace

#include "finance/creditid/U_Identificacao_Credito_Titulo.h"

namespace {

// Settles title 102 in part through the detailed dialog, which proposes 500,00 less the discount
// of 20,00, that is 480,00 net. The test then types the net value instead and follows the gross
// value, the suggested discount and the account checks up to the stored row.
TEST_F(JanelasCredito, BaixaDetalhadaPeloDialogoDoTitulo)
{
    vai(1);
    seams.modal->push([&](vcl::Form& f) {
        auto& d = detalhe(f);
        d.edPesquisa->SetText(u"102"_s);
        seams.modal->push([&](vcl::Form& t) {
            auto& dlg = dynamic_cast<TF_Identificacao_Credito_Titulo&>(t);
            EXPECT_EQ(dlg.lbTitulo->Caption(), "Título: DM - 55102/1");
            EXPECT_EQ(dlg.lbClienteDoc->Caption(), "Cliente: 901 - Supermercados Boa Compra Ltda - Filial Três Lagoas");
            EXPECT_EQ(dlg.lbVencimento->Caption(), "Vencimento: 30/07/2025");
            EXPECT_EQ(dlg.lbValor->Caption(), "Valor: 500,00");
            EXPECT_EQ(dlg.lbAberto->Caption(), "Valor em Aberto: 500,00  em 10/06/2025");
            EXPECT_EQ(dlg.lbAbertoDia->Caption(), "Valor em Aberto Hoje: 500,00  em 10/06/2025");
            EXPECT_TRUE(dlg.Label45->isHidden()) << "a title in the credit's currency has no rate line";
            EXPECT_EQ(dlg.edDesconto1->Text(), "20,00");
            EXPECT_EQ(dlg.edContaCD1->Text(), "310102");
            EXPECT_EQ(dlg.edContaCA1->Text(), "") << "a slot without an amount has no account";
            EXPECT_EQ(dlg.edContaCD2->Text(), "");
            EXPECT_EQ(dlg.edLiquido->Text(), "480,00");

            // 600,00 is above the title's 500,00, so the save is refused and the dialog stays
            // open.
            dlg.edBruto->SetText(u"600,00"_s);
            dlg.B_Grava->Click();
            EXPECT_EQ(seams.dialogs->last().text, "Total de Valor Bruto maior que Valor do Título!");
            EXPECT_TRUE(dlg.isVisible());

            // The radio button changes which value is typed and which is calculated: the net edit
            // opens and the gross edit closes.
            dlg.rbLiquido->SetChecked(true);
            EXPECT_TRUE(dlg.edLiquido->Enabled());
            EXPECT_FALSE(dlg.edBruto->Enabled());
            dlg.edLiquido->SetText(u"450,00"_s);
            // Recalculates after SetText; the sender is not needed for this.
            dlg.Atualiza_Valor(nullptr);
            // With the net value typed, the discount is added back: 450,00 + 20,00 = 470,00.
            EXPECT_EQ(dlg.edBruto->Text(), "470,00");
            EXPECT_EQ(dlg.Label1->Caption(), "Desconto Sugerido");
            // The suggestion is what the net payment leaves of the open value: 500,00 - 450,00 =
            // 50,00. The discount in the slot stays at 20,00.
            EXPECT_EQ(dlg.Label2->Caption(), "50,00");
            // 3101 is a group account, and an amount can be booked only on an account of the last
            // level such as 310102.
            dlg.edContaCD1->SetText(u"3101"_s);
            dlg.B_Grava->Click();
            EXPECT_EQ(seams.dialogs->last().text, "A conta desconto 1 não é do último nível !");
            dlg.edContaCD1->SetText(u"310102"_s);
            dlg.B_Grava->Click();
        });
        d.b_baixardetalhe->Click();
        EXPECT_EQ(d.Q_Titulo.RecordCount(), 1);
        // The net value counts against the credit, not the gross one: 1.025,00 - 450,00 = 575,00.
        EXPECT_EQ(d.lbPendente->Caption(), "Valor Pendente: 575,00");
        d.B_Sair->Click();
    });
    lista->B_Altera->Click();
    // The receipt keeps the gross value, 470, although the credit paid 450.
    EXPECT_EQ(valor("SELECT VALOR_BRUTO FROM ZORPA_FIN.RECEBIMENTO_TITULO"), 470);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO"), 1);
}

}  // namespace

#include "finance/creditid/U_DataMovimentoCheque.h"
#include "finance/creditid/U_Identificacao_Credito_Cheque.h"

using namespace Qt::StringLiterals;

namespace {

void sql(db::Connection& c, const QString& texto)
{
    db::BindList p;
    c.execute(texto, p);
}

// The cheque's partial settlement on 12/06 by another credit's movement.
void movimentoAnterior(db::Connection& c)
{
    // Movement 40005 is not that of credit 1, so the settlement made by the test can be told apart
    // from this row by its movement number.
    sql(c, u"INSERT INTO ZORPA_FIN.MOVIMENTO_CHEQUE_PRE (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CHEQUE_PRE, "
                             "VALOR_BRUTO, VALOR_LIQUIDO, DATA) VALUES (40005, 201, 100, 100, TO_DATE('12/06/2025', 'DD/MM/YYYY'))"_s);
}

// Cheque 201 already has a movement on 12/06, later than the 11/06 entered here, so the quick
// settlement asks for another date. The test goes through a wrong agency, a declined question, and
// an accepted question that comes up again until the date is late enough.
TEST_F(JanelasCredito, BaixaRapidaDeChequePerguntaPelaDataDoMovimento)
{
    movimentoAnterior(*host);
    vai(1);
    seams.modal->push([&](vcl::Form& f) {
        auto& d = detalhe(f);
        d.PageControl1->SetActivePage(d.tsCheques);
        d.cxDateEdit2->SetDate(rtl::EncodeDate(2025, 6, 11));
        EXPECT_FALSE(d.edBanco->isVisible());
        d.ComboBox2->SetItemIndex(1);
        // The second criterion searches by cheque number and needs bank, agency and account as
        // well; the change handler, called by hand, makes those edits visible.
        d.ComboBox2Change(nullptr);
        EXPECT_TRUE(d.edBanco->isVisible());
        EXPECT_FALSE(d.b_baixarCh->Enabled());
        d.ePesqCheque->SetText(u"851"_s);
        d.edBanco->SetText(u"1"_s);
        d.edAgencia->SetText(u"9999"_s);
        d.edConta->SetText(u"10299"_s);
        d.b_baixarCh->Click();
        EXPECT_EQ(seams.dialogs->last().text, "Cheque Inexistente nesta empresa!");
        // The refusal clears the cheque number only. It is typed again for the next attempt, while
        // bank and account keep their values.
        EXPECT_EQ(d.ePesqCheque->Text(), "");

        // Declined: nothing is saved.
        d.ePesqCheque->SetText(u"851"_s);
        d.edAgencia->SetText(u"3307"_s);
        seams.dialogs->answer(vcl::mrNo);
        d.b_baixarCh->Click();
        // Declining shows a second message, so the question itself is the last but one in the
        // list.
        const auto& pergunta = seams.dialogs->shown()[seams.dialogs->count() - 2];
        EXPECT_EQ(pergunta.text, u"A última data de movimentação deste cheque (12/06/2025)\ré maior do que a "
                                                "data do crédito (11/06/2025)\rDeseja informar uma data válida ?"_s);
        EXPECT_EQ(seams.dialogs->last().text, "Data do movimento inválida. Baixa não efetuada.");
        EXPECT_EQ(d.Q_Cheque.RecordCount(), 0);

        // Yes: the date dialog; OK with the same date asks again, then a valid date saves.
        seams.dialogs->answer(vcl::mrYes);
        // One Yes for each time the question appears: for 11/06 as entered, and for 11/06
        // confirmed unchanged in the date dialog.
        seams.dialogs->answer(vcl::mrYes);
        seams.modal->push([&](vcl::Form& m) {
            auto& dm = dynamic_cast<TF_DataMovimentoCheque&>(m);
            // The dialog starts with the refused date. The two handlers run in the order they were
            // pushed, so this one sees 11/06 and the next one changes it.
            EXPECT_EQ(dm.DATA->Date(), rtl::EncodeDate(2025, 6, 11));
            dm.B_OK->Click();
        });
        seams.modal->push([&](vcl::Form& m) {
            auto& dm = dynamic_cast<TF_DataMovimentoCheque&>(m);
            // A date equal to the last movement is enough; only an earlier one brings the question
            // back.
            dm.DATA->SetDate(rtl::EncodeDate(2025, 6, 12));
            dm.B_OK->Click();
        });
        // Messages from the earlier attempts are already counted, so the check looks at the
        // increase. A refusal after the second dialog would make it 3.
        const int antes = seams.dialogs->count();
        d.b_baixarCh->Click();
        EXPECT_EQ(seams.dialogs->count(), antes + 2) << "asked twice, then saved";
        EXPECT_EQ(d.Q_Cheque.RecordCount(), 1);
        EXPECT_EQ(d.ePesqCheque->Text(), "");
        d.B_Sair->Click();
    });
    lista->B_Altera->Click();
    // The filter on movement 40001, that of credit 1, is needed because the earlier movement has
    // the same date under 40005.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 40001 "
                    "AND DATA = TO_DATE('12/06/2025', 'DD/MM/YYYY')"),
              1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO_CHEQUE WHERE ID_CREDITO_INDEFINIDO = 1"), 1);
}

// Settles cheque 201 through the detailed dialog: 300,00 plus an addition of 3,00 gives 303,00,
// and a discount of 13,00 brings it to 290,00. The settlement is then deleted in the same window.
TEST_F(JanelasCredito, BaixaDetalhadaPeloDialogoDoCheque)
{
    // Without this default account the discount slot stays without one when an amount is typed,
    // which is what the check for "Falta Conta Desconto 1 !" needs.
    sql(*host, u"UPDATE ZORPA_FIN.PARAMETROS SET REC_DESCONTO1 = NULL"_s);
    vai(1);
    seams.modal->push([&](vcl::Form& f) {
        auto& d = detalhe(f);
        d.PageControl1->SetActivePage(d.tsCheques);
        // The criterion is left as the window opens, so the search takes the cheque's key, 201,
        // and no bank data; its number is 000851.
        d.ePesqCheque->SetText(u"201"_s);
        seams.modal->push([&](vcl::Form& c) {
            auto& dlg = dynamic_cast<TF_Identificacao_Credito_Cheque&>(c);
            EXPECT_EQ(dlg.lbCheque->Caption(), "Cheque: 000851 - CH");
            EXPECT_EQ(dlg.lbClienteDoc->Caption(), "Cliente: 900 - Supermercados Boa Compra Ltda");
            EXPECT_EQ(dlg.lbVencimento->Caption(), "Vencimento: 25/05/2025");
            EXPECT_EQ(dlg.lbValor->Caption(), "Valor: 300,00");
            EXPECT_EQ(dlg.lbAberto->Caption(), "Valor em Aberto: 300,00  em 10/06/2025");
            EXPECT_EQ(dlg.lbAbertoDia->Caption(), "Valor em Aberto Hoje: 300,00  em 10/06/2025");
            EXPECT_TRUE(dlg.Label45->isHidden()) << "a cheque has no rate line";
            EXPECT_EQ(dlg.edAcrescimo1->Text(), "3,00");
            EXPECT_EQ(dlg.edContaCA1->Text(), "310101");
            EXPECT_EQ(dlg.edContaCA2->Text(), "");
            EXPECT_EQ(dlg.edLiquido->Text(), "303,00");
            dlg.edDesconto1->SetText(u"13,00"_s);
            dlg.B_Grava->Click();
            EXPECT_EQ(seams.dialogs->last().text, "Falta Conta Desconto 1 !");
            EXPECT_TRUE(dlg.isVisible());
            // The refused save has still recalculated the net value: 303,00 - 13,00 = 290,00.
            EXPECT_EQ(dlg.edLiquido->Text(), "290,00");
            dlg.edContaCD1->SetText(u"310102"_s);
            dlg.B_Grava->Click();
        });
        d.b_baixardetalheCh->Click();
        EXPECT_EQ(d.Q_Cheque.RecordCount(), 1);
        // 1.025,00 - 290,00 = 735,00.
        EXPECT_EQ(d.lbPendente->Caption(), "Valor Pendente: 735,00");

        seams.dialogs->answer(vcl::mrYes);
        d.b_ExcluiCh->Click();
        EXPECT_EQ(seams.dialogs->last().text, "Deseja excluir registro?");
        EXPECT_EQ(d.Q_Cheque.RecordCount(), 0);
        d.B_Sair->Click();
    });
    lista->B_Altera->Click();
    // Deleting the settlement must also delete the row that ties the cheque to the credit.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO_CHEQUE"), 0);
}

// With the parameter at 'E' both identification dates show the credit's own date, 02/06, and are
// locked. With NULL they show the current day and can be changed. The window is opened once for
// each setting.
TEST_F(JanelasCredito, DataDeIdentificacaoPresaADataDoCredito)
{
    sql(*host, u"UPDATE ZORPA_FIN.PARAMETROS SET DATA_IDENTIFICACAO_CI = 'E' WHERE CODIGO_EMPRESA = 1"_s);
    vai(1);
    seams.modal->push([&](vcl::Form& f) {
        auto& d = detalhe(f);
        for (vcl::DateEdit* e : {d.cxDateEdit1, d.cxDateEdit2}) {
            EXPECT_EQ(e->Date(), rtl::EncodeDate(2025, 6, 2));
            EXPECT_FALSE(e->Enabled());
        }
        d.B_Sair->Click();
    });
    lista->B_Altera->Click();
    sql(*host, u"UPDATE ZORPA_FIN.PARAMETROS SET DATA_IDENTIFICACAO_CI = NULL"_s);
    seams.modal->push([&](vcl::Form& f) {
        auto& d = detalhe(f);
        EXPECT_EQ(d.cxDateEdit2->Date(), rtl::EncodeDate(2025, 6, 10));
        EXPECT_TRUE(d.cxDateEdit2->Enabled());
        d.B_Sair->Click();
    });
    lista->B_Altera->Click();
}

}  // namespace

#include "finance/creditid/U_Identificacao_Credito_Por_Titulo.h"
#include "framework/U_Erro.h"
#include "finance/creditid/U_Identificacao_Credito_Por_Titulo_Detalhe.h"

#include <QItemSelectionModel>

namespace {

// Selects the rows of the credits `ids` in a grid, as a user would with Ctrl+click.
void seleciona(vcl::DBGrid* grade, db::Query& q, std::initializer_list<int> ids)
{
    // Row numbers are collected in one pass and selected after the cursor is back on the first
    // row. This relies on the grid showing the rows in the order of the query; an id that is not
    // listed is skipped without an error.
    std::vector<int> linhas;
    int linha = 0;
    for (q.First(); !q.Eof(); q.Next(), ++linha)
        for (int id : ids)
            if (q.FieldByName(u"ID_CREDITO_INDEFINIDO"_s).AsInteger() == id) linhas.push_back(linha);
    q.First();
    auto* modelo = grade->view()->selectionModel();
    modelo->clearSelection();
    // Select adds to what is already selected, so several credits stay marked together, and Rows
    // extends the single cell to its whole row.
    for (int l : linhas)
        modelo->select(grade->view()->model()->index(l, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QStringList chaves(db::Query& q)
{
    // Like listados() but with the keys alone, and it ends on the first row; a test that wants to
    // act on another credit has to locate it afterwards.
    QStringList r;
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName(u"ID_CREDITO_INDEFINIDO"_s).AsString();
    q.First();
    return r;
}

// Title 104 costs 290,01 plus an addition of 10,00, that is 300,01, and credits 2, 3 and 4
// together hold exactly that. The test attaches and detaches credits, lowers one by a cent to see
// the settlement refused, restores it and settles.
TEST_F(JanelasCredito, PorTituloTresCreditosPagamUmTitulo)
{
    vai(2);
    seams.modal->push([&](vcl::Form& f) {
        auto& j = dynamic_cast<TF_Identificacao_Credito_Por_Titulo&>(f);
        EXPECT_EQ(j.Edit1->Text(), "12345");
        EXPECT_EQ(j.lblNomeConta->Caption(), "Itaú cobrança");
        EXPECT_EQ(chaves(j.qryCreditoIndefinido), (QStringList{"1", "2", "3", "4"}));
        // The settlement button stays disabled until at least one credit is attached.
        EXPECT_FALSE(j.SpeedButton3->Enabled());

        j.edPesquisa->SetText(u"104"_s);
        j.b_baixar->Click();
        EXPECT_EQ(j.lblTitulo->Caption(), "55104/1");
        EXPECT_EQ(j.lblValorBruto->Caption(), "290,01");
        EXPECT_EQ(j.lblAcrescimo->Caption(), "10,00");
        EXPECT_EQ(j.lblValorLiquido->Caption(), "300,01");

        // Adding the same credit twice lists it once; added ones leave the available list.
        seleciona(j.DBGrid1, j.qryCreditoIndefinido, {2, 3});
        j.btnAdiciona->Click();
        ASSERT_TRUE(j.qryCreditoIndefinido.Locate(u"ID_CREDITO_INDEFINIDO"_s, 4));
        j.btnAdiciona->Click();
        EXPECT_EQ(chaves(j.qryCredito), (QStringList{"2", "3", "4"}));
        EXPECT_EQ(chaves(j.qryCreditoIndefinido), (QStringList{"1"}));
        EXPECT_EQ(j.lblTotalCreditos->Caption(), "300,01");
        EXPECT_TRUE(j.SpeedButton3->Enabled());

        // Removing one brings it back among the available credits; adding it again restores the list.
        ASSERT_TRUE(j.qryCredito.Locate(u"ID_CREDITO_INDEFINIDO"_s, 3));
        j.btnRemove->Click();
        EXPECT_EQ(chaves(j.qryCredito), (QStringList{"2", "4"}));
        EXPECT_EQ(chaves(j.qryCreditoIndefinido), (QStringList{"1", "3"}));
        ASSERT_TRUE(j.qryCreditoIndefinido.Locate(u"ID_CREDITO_INDEFINIDO"_s, 3));
        j.btnAdiciona->Click();
        // Credit 3 was added last but comes back between 2 and 4, so the attached list does not
        // follow the order of adding.
        EXPECT_EQ(chaves(j.qryCredito), (QStringList{"2", "3", "4"}));

        // More than the credit holds is refused; less stays in the cache and counts in the total.
        ASSERT_TRUE(j.qryCredito.Locate(u"ID_CREDITO_INDEFINIDO"_s, 4));
        j.qryCredito.Edit();
        // One cent more than the 100,01 that credit 4 holds.
        j.qryCredito.FieldByName(u"VALOR_ABERTO"_s).setAsFloat(100.02);
        EXPECT_THROW(j.qryCredito.Post(), rtl::EAbort);
        EXPECT_EQ(j.qryCredito.State(), db::DataSetState::Edit) << "the post was refused";
        // The refused post keeps the typed 100,02 in the record being edited; Cancel is needed to
        // get 100,01 back.
        j.qryCredito.Cancel();
        EXPECT_DOUBLE_EQ(j.qryCredito.FieldByName(u"VALOR_ABERTO"_s).AsFloat(), 100.01);
        j.qryCredito.Edit();
        EXPECT_EQ(seams.dialogs->last().text, "O valor digitado é maior que o valor em aberto do crédito, favor corrigir.");
        j.qryCredito.FieldByName(u"VALOR_ABERTO"_s).setAsFloat(100.00);
        j.qryCredito.Post();
        // The total follows the posted value, one cent down from 300,01.
        EXPECT_EQ(j.lblTotalCreditos->Caption(), "300,00");
        // The sum must match the net value to the cent: 300,00 against 300,01 is refused, and no
        // receipt may be written.
        j.SpeedButton3->Click();
        EXPECT_EQ(seams.dialogs->last().text,
                  "A soma dos créditos excede ou é inferior ao valor líquido do título. Verifique!");
        EXPECT_EQ(seams.dialogs->last().type, vcl::mtInformation);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_FIN.RECEBIMENTO_TITULO"), 0);

        // Located again, so that the edit does not depend on where the refused settlement left the
        // cursor.
        ASSERT_TRUE(j.qryCredito.Locate(u"ID_CREDITO_INDEFINIDO"_s, 4));
        j.qryCredito.Edit();
        j.qryCredito.FieldByName(u"VALOR_ABERTO"_s).setAsFloat(100.01);
        j.qryCredito.Post();
        j.SpeedButton3->Click();
        EXPECT_EQ(seams.dialogs->last().text,
                  "Baixa efetuada! Título DM - 55104/1 baixado com 3 crédito(s), no total de 300,01.");
        EXPECT_EQ(seams.dialogs->last().type, vcl::mtInformation);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 104"), 3);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO"), 3);
        // The addition of 10,00 is divided among three receipts without losing a cent: 3,33 + 3,33
        // + 3,34. The sum of 1000 and the largest share of 334 are checked in cents.
        EXPECT_EQ(valor("SELECT ROUND(SUM(ACRESCIMO1) * 100) FROM ZORPA_FIN.RECEBIMENTO_TITULO"), 1000);
        EXPECT_EQ(valor("SELECT ROUND(MAX(ACRESCIMO1) * 100) FROM ZORPA_FIN.RECEBIMENTO_TITULO"), 334);
        // Cleared: nothing attached, "&Grava" waits for new credits, the title is chosen again.
        EXPECT_EQ(j.lblValorLiquido->Caption(), "");
        EXPECT_FALSE(j.qryCredito.Active());
        EXPECT_FALSE(j.SpeedButton3->Enabled());
        EXPECT_EQ(chaves(j.qryCreditoIndefinido), (QStringList{"1"}));
        j.B_Sair->Click();
    });
    EXPECT_TRUE(lista->btnPorTitulo->Enabled());
    // This handler is tied to the window's name instead of its turn, so an error window opening at
    // any point of the click below fails the test and prints its technical message.
    seams.modal->on(u"F_Erro"_s, [&](vcl::Form&) { ADD_FAILURE() << fw::F_Erro->sMensagemTecnica.toStdString(); });
    lista->btnPorTitulo->Click();
    // Credit 1 was never attached and stays pending; the three others were used up.
    EXPECT_EQ(listados(), (QStringList{"1:PENDENTE", "2:IDENTIFICADO", "3:IDENTIFICADO", "4:IDENTIFICADO"}));
}

// Changes the proposed values of title 104 in the detailed dialog and checks that the window takes
// them over. It then pays the resulting 195,00 with part of credit 1.
TEST_F(JanelasCredito, PorTituloDialogoDoTituloDevolveOsValores)
{
    vai(2);
    seams.modal->push([&](vcl::Form& f) {
        auto& j = dynamic_cast<TF_Identificacao_Credito_Por_Titulo&>(f);
        j.edPesquisa->SetText(u"104"_s);
        seams.modal->push([&](vcl::Form& t) {
            auto& dlg = dynamic_cast<TF_Identificacao_Credito_Por_Titulo_Detalhe&>(t);
            EXPECT_EQ(dlg.edBruto->Text(), "290,01");
            EXPECT_EQ(dlg.edContaCA1->Text(), "310101");
            EXPECT_EQ(dlg.lbDescrCA1->Caption(), "Juros e multas recebidos");
            // One cent above the open value of 290,01.
            dlg.edBruto->SetText(u"290,02"_s);
            dlg.B_Grava->Click();
            EXPECT_EQ(seams.dialogs->last().text, "O valor bruto não pode ser maior que o valor em aberto do título.");
            EXPECT_TRUE(dlg.isVisible());
            // A partial payment without the addition: the slot loses its account.
            dlg.edBruto->SetText(u"200,00"_s);
            dlg.edAcrescimo1->SetText(u"0,00"_s);
            dlg.Atualiza_Valor(nullptr);
            EXPECT_EQ(dlg.edContaCA1->Text(), "");
            EXPECT_EQ(dlg.edLiquido->Text(), "200,00");
            dlg.edDesconto2->SetText(u"5,00"_s);
            dlg.Atualiza_Valor(nullptr);
            // The account appears once the slot has an amount; it is the reverse of the addition
            // above, which lost its account at 0,00.
            EXPECT_EQ(dlg.edContaCD2->Text(), "310102") << "the default account of the slot";
            dlg.edContaCD2->SetText(u"3101"_s);
            dlg.B_Grava->Click();
            EXPECT_EQ(seams.dialogs->last().text, "A conta desconto 2 não é do último nível !");
            dlg.edContaCD2->SetText(u"310102"_s);
            dlg.B_Grava->Click();
        });
        j.b_baixardetalhe->Click();
        // 200,00 gross less the 5,00 of the second discount.
        EXPECT_EQ(j.lblValorLiquido->Caption(), "195,00");
        EXPECT_EQ(j.lblDesconto->Caption(), "5,00");
        ASSERT_TRUE(j.qryCreditoIndefinido.Locate(u"ID_CREDITO_INDEFINIDO"_s, 1));
        j.btnAdiciona->Click();
        j.qryCredito.Edit();
        // Credit 1 holds 1.025,00, so its share is lowered to exactly the net value; otherwise the
        // settlement would be refused.
        j.qryCredito.FieldByName(u"VALOR_ABERTO"_s).setAsFloat(195.00);
        j.qryCredito.Post();
        j.SpeedButton3->Click();
        j.B_Sair->Click();
    });
    lista->btnPorTitulo->Click();
    EXPECT_EQ(valor("SELECT ROUND(VALOR_BRUTO * 100) FROM ZORPA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 104"),
              20000);
    // The table stores the key of the account, 3002, not the number 310102 typed in the dialog.
    EXPECT_EQ(valor("SELECT CONTA_DESCONTO2 FROM ZORPA_FIN.RECEBIMENTO_TITULO"), 3002);
    EXPECT_EQ(listados(), (QStringList{"1:PENDENTE", "2:PENDENTE", "3:PENDENTE", "4:PENDENTE"}))
        << "1.025,00 credit, 195,00 identified";
}

}  // namespace

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "finance/creditid/U_Identificacao_Credito_Titulo.h"

namespace {

// Goes through the look-ups of the list, the detail window and the refund dialog, checking what
// each one offers and which column it returns. In between, a stored settlement gets another
// account while its amounts stay as they are.
TEST_F(JanelasCredito, PesquisasEAlteracaoDasContasDaBaixa)
{
    // The list's account look-up returns the account's key; the number goes into the edit.
    seams.modal->on(u"F_PesquisaGlobal"_s, [&](vcl::Form&) {
        auto& q = fw::F_PesquisaGlobal->Query;
        const QStringList contas = coluna(q, 1);
        EXPECT_TRUE(contas.contains("12345") && contas.contains("77001"));
        EXPECT_FALSE(contas.contains("55010")) << "an account of another company";
        // The row is found by the account's key, 900, but the edit receives the number 12345; the
        // list window keeps the key for itself.
        ASSERT_TRUE(q.Locate(u"ID"_s, 900));
        fw::F_PesquisaGlobal->B_OK->Click();
    });
    lista->Edit2->SetText(QString());
    lista->b_Conta->Click();
    EXPECT_EQ(lista->Edit2->Text(), "12345");
    EXPECT_EQ(lista->v_sequencialConta.toInt64(), 900);
    EXPECT_EQ(lista->sequencial_conta_corrente, 900);
    // A handler set by name stays in place, so it is removed here; the look-ups below open the
    // same window and need the handlers pushed for them.
    seams.modal->on(u"F_PesquisaGlobal"_s, nullptr);

    vai(1);
    seams.modal->push([&](vcl::Form& f) {
        auto& d = detalhe(f);
        // Titles: open, approved, of permitted companies; the criterion's column comes back.
        d.ComboBox1->SetItemIndex(1);
        seams.modal->push([&](vcl::Form&) {
            auto& q = fw::F_PesquisaGlobal2->Query;
            const QStringList chaves = coluna(q, 1);
            EXPECT_FALSE(chaves.contains("103")) << "not approved";
            EXPECT_TRUE(chaves.contains("102"));
            // The row is found by key 101, while the edit gets "55101/1", the value for the chosen
            // criterion. The quick settlement below must find the title by that text.
            ASSERT_TRUE(q.Locate(u"Chave"_s, 101));
            fw::F_PesquisaGlobal2->OK1->Click();
        });
        int f3 = vcl::VK_F3;
        d.edPesquisaKeyDown(d.edPesquisa, f3, {});
        EXPECT_EQ(d.edPesquisa->Text(), "55101/1");
        d.b_baixar->Click();
        ASSERT_EQ(d.Q_Titulo.RecordCount(), 1);

        // Only the accounts of a stored settlement change.
        seams.modal->push([&](vcl::Form& t) {
            auto& dlg = dynamic_cast<TF_Identificacao_Credito_Titulo&>(t);
            EXPECT_FALSE(dlg.edAcrescimo1->Enabled());
            EXPECT_EQ(dlg.edAcrescimo1->Text(), "25,00");
            EXPECT_EQ(dlg.edContaCA1->Text(), "310101");
            EXPECT_EQ(dlg.lbDescrCA1->Caption(), "Juros e multas recebidos");
            // The slot's look-up offers last-level, active accounts only.
            seams.modal->push([&](vcl::Form&) {
                auto& q = fw::F_PesquisaGlobal->Query;
                // 310103, refused further down as inactive, and the group account 3101 are both
                // left out.
                EXPECT_EQ(coluna(q, 2), (QStringList{"310102", "310101"}));
                ASSERT_TRUE(q.Locate(u"Conta Contábil"_s, 310102));
                fw::F_PesquisaGlobal->B_OK->Click();
            });
            dlg.b_ca1->Click();
            EXPECT_EQ(dlg.edContaCA1->Text(), "310102");
            EXPECT_EQ(dlg.lbDescrCA1->Caption(), "Descontos concedidos");
            // A typed account does not pass through the look-up, so the save has to check by
            // itself that it is active.
            dlg.edContaCA1->SetText(u"310103"_s);
            dlg.B_Grava->Click();
            EXPECT_EQ(seams.dialogs->last().text, "A conta acréscimo 1 não está ativa !");
            dlg.edContaCA1->SetText(u"310102"_s);
            dlg.B_Grava->Click();
        });
        d.b_modifica->Click();
        // Changing accounts moves no money, so the credit stays fully used.
        EXPECT_EQ(d.lbPendente->Caption(), "Valor Pendente: 0,00");

        // Refund look-ups: debit histories only.
        d.PageControl1->SetActivePage(d.tsDevolucoes);
        seams.modal->push([&](vcl::Form& f2) {
            auto& dev = dynamic_cast<TF_Identificacao_Credito_Detalhe_Devolucao&>(f2);
            // A third level of windows: this handler waits for the look-up that the F3 call below
            // opens from inside the refund dialog.
            seams.modal->push([&](vcl::Form&) {
                auto& q = fw::F_PesquisaGlobal->Query;
                EXPECT_EQ(coluna(q, 2), (QStringList{"601"}));
                fw::F_PesquisaGlobal->B_OK->Click();
            });
            int tecla = vcl::VK_F3;
            dev.EditKeyDown(dev.DBEdit5, tecla, {});
            EXPECT_EQ(dev.DBEdit5->Text(), "601");
            EXPECT_EQ(dev.DBEdit6->Text(), "DB");
            dev.B_Sair->Click();
        });
        // The No is queued ahead of the click, because the refund dialog opens, is filled by the
        // look-up and is left again inside it.
        seams.dialogs->answer(vcl::mrNo);
        d.b_addDevolucao->Click();
        d.B_Sair->Click();
    });
    lista->B_Altera->Click();
    // The receipt now has the key of account 310102, and the next check shows the addition still
    // at 25,00.
    EXPECT_EQ(valor("SELECT CONTA_ACRESCIMO1 FROM ZORPA_FIN.RECEBIMENTO_TITULO"), 3002);
    EXPECT_EQ(valor("SELECT ROUND(ACRESCIMO1 * 100) FROM ZORPA_FIN.RECEBIMENTO_TITULO"), 2500);
}

}  // namespace

#include "finance/creditid/U_Rel_Identificacao_credito.h"
#include "report/Document.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

QStringList textos(report::Report& r)
{
    // Gathers the texts of all pages in one list. A later contains() matches a whole printed text,
    // not a part of it, and count() gives how often it is printed.
    const auto d = r.Generate();
    QStringList t;
    for (int p = 0; p < d->pageCount(); ++p) t << d->pages[size_t(p)].texts();
    return t;
}

// Checks both forms of the report on the texts it generates, then prints the detailed one to a PDF
// and reads it back, and at last runs the report with no account chosen.
TEST_F(JanelasCredito, RelatoriosAnaliticoESinteticoDaLista)
{
    // Credit 1 identified by title 101; credit 2 over-identified: a negative pending value.
    creditid::PedidoBaixaTitulo p;
    p.idCredito = 1;
    p.titulo = 101;
    p.dataIdentificacao = rtl::EncodeDate(2025, 6, 10);
    creditid::baixaTitulo(*host, p);
    // Title 102 settles for 480,00 net, more than the 100,00 of credit 2, so the credit is raised
    // first. Cutting it to 470,00 afterwards leaves 470 - 480 = -10,00 pending.
    sql(*host, u"UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET VALOR = 480 WHERE ID_CREDITO_INDEFINIDO = 2"_s);
    // The same request is used again with another credit and title; the identification date stays.
    p.idCredito = 2;
    p.titulo = 102;
    creditid::baixaTitulo(*host, p);
    sql(*host, u"UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET VALOR = 470 WHERE ID_CREDITO_INDEFINIDO = 2"_s);
    // SetUp loaded the list before these settlements, so it is searched again before the report is
    // opened.
    lista->b_executa->Click();

    QTemporaryDir dir;
    seams.modal->push([&](vcl::Form& f) {
        auto& janela = dynamic_cast<TF_Rel_Identificacao_credito&>(f);
        EXPECT_EQ(janela.Caption(), "Relatório Identificação de Crédito");
        EXPECT_TRUE(janela.RbSintetico->Checked());
        // Relatorio() builds the report for the option chosen at that moment, so it is called
        // again after RbAnalitico is checked.
        auto sintetico = janela.Relatorio();
        const QStringList s = textos(*sintetico);
        EXPECT_TRUE(s.contains("Identificação de Créditos - Sintético"));
        EXPECT_TRUE(s.contains("12345 - Itaú cobrança"));
        EXPECT_TRUE(s.contains("01/06/2025 à 30/06/2025"));
        EXPECT_TRUE(s.contains("(10,00)")) << "a negative pending value in parentheses";
        EXPECT_TRUE(s.contains("Zorpa - Sistemas Corporativos - RB"));
        EXPECT_FALSE(s.contains("Títulos"));

        janela.RbAnalitico->SetChecked(true);
        auto analitico = janela.Relatorio();
        const QStringList a = textos(*analitico);
        // The heading is printed only for credits that have titles, while the refunds heading
        // appears for each of the four listed credits.
        EXPECT_EQ(a.count("Títulos"), 2) << "credits 1 and 2 only";
        EXPECT_EQ(a.count("Cheques"), 0);
        EXPECT_EQ(a.count("Devoluções Créditos"), 4) << "never hidden";
        EXPECT_TRUE(a.contains("55101/1"));
        EXPECT_TRUE(a.contains("1.025,00"));

        analitico->Device = report::DeviceType::PDFFile;
        analitico->TextFileName = dir.filePath(u"analitico.pdf"_s);
        analitico->Print();
        janela.B_Sair->Click();
    });
    lista->B_Print->Click();
    QProcess pdf;
    // The "-" makes pdftotext write to standard output. The tool must be installed: if it cannot
    // start, waitForFinished() returns false and the test stops here.
    pdf.start(u"pdftotext"_s, {dir.filePath(u"analitico.pdf"_s), u"-"_s});
    ASSERT_TRUE(pdf.waitForFinished());
    const QString texto = QString::fromUtf8(pdf.readAllStandardOutput());
    // The PDF comes back as one long text, so this looks for a part of it, and a failure prints
    // the first 600 characters.
    EXPECT_TRUE(texto.contains(u"Créditos - Analítico"_s)) << texto.left(600).toStdString();
    EXPECT_TRUE(texto.contains(u"Devoluções Créditos"_s));

    // No account chosen: every account listed, the header says so.
    lista->Edit2->SetText(QString());
    lista->b_executa->Click();
    seams.modal->push([&](vcl::Form& f) {
        auto& janela = dynamic_cast<TF_Rel_Identificacao_credito&>(f);
        const QStringList s = textos(*janela.Relatorio());
        EXPECT_TRUE(s.contains(" - < Todas >"));
        EXPECT_EQ(s.count("- - -"), 2) << "bank and agency";
        janela.B_Sair->Click();
    });
    lista->B_Print->Click();
}

}  // namespace

namespace {

// Switches the credit's type back and forth to see the customer and the change date appear and be
// cleared. It then checks that the sales order of a title is shown only for a credit that comes
// from a payment order.
TEST_F(JanelasCredito, ClienteSoParaAdiantamentoEOrdemDeVendaDoTitulo)
{
    // The payment orders' financial control of the company, a credit of a
    // payment order, and title 101 reaching sales order 901 through its container line.
    sql(*host, u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET ATIVA_CONTROLE_FINANCEIRO_OP = 1 WHERE CODIGO_EMPRESA = 1"_s);
    sql(*host, u"UPDATE ZORPA_FIN.MOVIMENTO_BANCARIO SET ID_ORDEM_PAGAMENTO_ITEM = 7 WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 40001"_s);
    sql(*host, u"INSERT INTO ZORPA_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO) "
               "VALUES (101, 901)"_s);
    vai(1);
    seams.modal->push([&](vcl::Form& f) {
        auto& d = detalhe(f);
        EXPECT_TRUE(d.pnlCliente->isHidden()) << "an unidentified credit names no customer";
        EXPECT_TRUE(d.edDataAlteracao->isHidden());
        d.rgTipo->SetItemIndex(1);
        EXPECT_FALSE(d.pnlCliente->isHidden());
        EXPECT_FALSE(d.edDataAlteracao->isHidden()) << "another type than the credit was created with";
        // The change date is proposed as the current day of the fixed clock.
        EXPECT_EQ(d.edDataAlteracao->Date(), rtl::EncodeDate(2025, 6, 10));
        d.edCliente->SetText(u"900"_s);
        d.edClienteExit(d.edCliente);
        EXPECT_EQ(d.lbCliente->Caption(), "Supermercados Boa Compra Ltda");
        // Returning to the original type must hide the two fields and also empty them, so that a
        // hidden customer or date is not kept.
        d.rgTipo->SetItemIndex(0);
        EXPECT_TRUE(d.pnlCliente->isHidden());
        EXPECT_TRUE(d.edDataAlteracao->isHidden());
        EXPECT_EQ(d.edDataAlteracao->Date(), 0);
        EXPECT_EQ(d.edCliente->Text(), "");
        EXPECT_EQ(d.lbCliente->Caption(), "");

        // Depends on both updates at the top: the company's control is switched on, and the
        // movement of credit 1 belongs to a payment order item.
        EXPECT_TRUE(d.vMostraOrdemVenda);
        EXPECT_TRUE(d.DBGrid1->Columns(2)->Visible());
        // The look-up shows each title's sales order; the bank number still comes back under its criterion.
        d.ComboBox1->SetItemIndex(2);
        seams.modal->push([&](vcl::Form&) {
            auto& q = fw::F_PesquisaGlobal2->Query;
            // The sales order takes the third column here. The value returned to the edit must
            // still be the bank number, 55101, and not what stands in that place.
            EXPECT_EQ(q.Fields(2).FieldName(), "Ordem Venda");
            ASSERT_TRUE(q.Locate(u"Chave"_s, 101));
            EXPECT_EQ(q.Fields(2).AsString(), "901");
            fw::F_PesquisaGlobal2->OK1->Click();
        });
        d.b_titulos->Click();
        EXPECT_EQ(d.edPesquisa->Text(), "55101");
        d.b_baixar->Click();
        ASSERT_EQ(d.Q_Titulo.RecordCount(), 1);
        EXPECT_EQ(d.Q_Titulo.FieldByName(u"ORDEM_VENDA"_s).AsString(), "901");
        EXPECT_FALSE(host->inTransaction()) << "committed when the settlement ended, the window still open";
        d.B_Sair->Click();
    });
    lista->B_Altera->Click();
    EXPECT_EQ(valor("SELECT MOEDA FROM ZORPA_FIN.TEMP_MOEDA_LIQUIDACAO WHERE CHAVE = 101"), 1) << "the settlement currency";

    // A settled title is no longer offered.
    vai(2);
    seams.modal->push([&](vcl::Form& f) {
        auto& d = detalhe(f);
        // The company's control is still on, so the difference from credit 1 lies in the credit
        // itself.
        EXPECT_FALSE(d.vMostraOrdemVenda) << "a credit of no payment order";
        seams.modal->push([&](vcl::Form&) {
            auto& q = fw::F_PesquisaGlobal2->Query;
            EXPECT_NE(q.Fields(2).FieldName(), "Ordem Venda");
            // Title 101 was settled in full by credit 1 earlier in this test.
            EXPECT_FALSE(coluna(q, 1).contains("101"));
            fw::F_PesquisaGlobal2->Close();
        });
        d.b_titulos->Click();
        d.B_Sair->Click();
    });
    lista->B_Altera->Click();
}

// Title 106 has a face value of 100,00 in its own currency; at the rate of 5,0000 its open value
// is 500,00. Both windows are left without saving.
TEST_F(JanelasCredito, DialogoDoTituloEmOutraMoedaMostraACotacao)
{
    // Set before the windows open, so that the dialog finds the foreign currency when it works out
    // the rate.
    sql(*host, u"UPDATE ZORPA.CONFIG_ZORPA SET MOEDA_ESTRANGEIRA1 = 2"_s);
    vai(1);
    seams.modal->push([&](vcl::Form& f) {
        auto& d = detalhe(f);
        d.edPesquisa->SetText(u"106"_s);
        seams.modal->push([&](vcl::Form& t) {
            auto& dlg = dynamic_cast<TF_Identificacao_Credito_Titulo&>(t);
            EXPECT_FALSE(dlg.Label45->isHidden());
            EXPECT_EQ(dlg.Label45->Caption(), "Cotação Dia");
            EXPECT_EQ(dlg.DBText13->Caption(), "5,0000");
            EXPECT_EQ(dlg.lbValor->Caption(), "Valor: 100,00") << "the face value in the title's currency";
            EXPECT_EQ(dlg.lbAberto->Caption(), "Valor em Aberto: 500,00  em 10/06/2025");
            dlg.B_Sair->Click();
        });
        d.b_baixardetalhe->Click();
        d.B_Sair->Click();
    });
    lista->B_Altera->Click();
}

}  // namespace
