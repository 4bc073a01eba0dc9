// The cheque printing window on the demo's Bradesco account: the leave steps
// fill the form, a cancelled print set-up numbers nothing and takes nothing
// out of the list, a confirmed one numbers the movements and the work rows.

#include "LegacyFixture.h"

#include "db/Session.h"
#include "finance/receivables/windows/U_Impressao_Cheque_Hulvera.h"
#include "finance/receivables/windows/U_Relatorios_Cheque.h"

#include <QTableView>

using namespace Qt::StringLiterals;

using receber::TF_Impressao_Cheque_Hulvera;

// Starts each test with the form already filled for account 237 and its cheque list loaded. The
// tests then call the button handlers directly and compare three things: the form's fields, the
// dialogs recorded in seams, and the movements read back from the host database. The print
// callbacks stand in for the user and the printer, so a test must set OnSetup and queue its dialog
// answers before it calls B_PrintClick.
class ChequeJanela : public LegacyTest {
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        janela = vcl::createForm<TF_Impressao_Cheque_Hulvera>(fw::Aplicacao(), fw::Sessao().DatabaseByName(u"Data_Base"_s));
        janela->RDprint1.OnFechar = [this](dm::TRDprint& r) { paginas = int(r.Paginas().size()); };
        janela->DevudeSpinEdit1->SetText(u"237"_s);
        janela->DevudeSpinEdit1Exit(nullptr);
        janela->b_executaClick(nullptr);
        // Drops what opening the form and loading the list recorded, so a later search for a
        // COMMIT sees just the test's own actions.
        enviados.clear();
    }
    void TearDown() override
    {
        // The form goes before the base fixture is torn down: it was built on the session's
        // database, and its print callback writes to this object.
        delete janela;
        LegacyTest::TearDown();
    }
    // Reads the table itself, not the form's list, in movement order. Numbers are given out by
    // payee, so after 851 to 853 are used the result can run backwards: "850 853 852 851 - -" has
    // Fazenda's movement second, with the highest number.
    QString documentos()
    {
        db::BindList nenhum;
        auto c = host->openCursor(u"select documento from ZORPA_FIN.MOVIMENTO_BANCARIO where sequencial_conta_corrente = 2370 "
                                                 "order by sequencial_movimento_bancario"_s,
                                  nenhum);
        QStringList r;
        std::vector<rtl::Variant> l;
        while (c->next(l)) r << l[0].toString();
        return r.join(u' ');
    }
    TF_Impressao_Cheque_Hulvera* janela = nullptr;
    // Stays at -1 until the printer closes a report, which tells "never printed" from a report of
    // zero pages.
    int paginas = -1;
};

TEST_F(ChequeJanela, TheLeaveStepsFillTheFormAndTheListEnablesTheActions)
{
    EXPECT_EQ(janela->Caption(), u"Impressão dos Cheques"_s);
    EXPECT_EQ(janela->E_NomeBanco->Text(), u"Banco Bradesco S.A."_s);
    EXPECT_EQ(janela->Edit1->Text(), u"3391"_s);
    EXPECT_EQ(janela->E_NomeConta->Text(), u"Conta Movimento Cheques"_s);
    EXPECT_EQ(janela->E_Inicial->Text(), u"851"_s);
    EXPECT_EQ(janela->E_ValorTotal->Text(), u"19.655,45"_s);
    EXPECT_TRUE(janela->B_Print->isEnabled());

    janela->DevudeSpinEdit1->SetText(u"998"_s);
    janela->DevudeSpinEdit1Exit(nullptr);
    EXPECT_EQ(seams.dialogs->texts().last(), u"Banco Inexistente !"_s);
}

TEST_F(ChequeJanela, ACancelledSetUpNumbersNothingAndSendsNoCommit)
{
    const QString antes = documentos();
    // The zero is refused before any question needs an answer, so none is queued for this click.
    janela->E_Inicial->SetText(u"0"_s);
    janela->B_PrintClick(nullptr);
    EXPECT_EQ(seams.dialogs->texts().last(), QString::fromUtf8("Número inicial e/ou final não pode ser ZERO !"));

    janela->E_Inicial->SetText(u"851"_s);
    // Returning false is the user cancelling the set-up dialog.
    janela->RDprint1.OnSetup = [](dm::TRDprint&) { return false; };
    seams.dialogs->answer(vcl::mrYes);
    janela->B_PrintClick(nullptr);
    EXPECT_EQ(documentos(), antes);
    EXPECT_EQ(janela->Cheque.WorkCheque.RecordCount(), 5);
    EXPECT_EQ(paginas, -1);
    // Trimmed and compared without case, so neither leading blanks nor a lower-case commit slips
    // past the check.
    for (const QString& s : enviados) EXPECT_FALSE(s.trimmed().startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive)) << s.toStdString();
}

TEST_F(ChequeJanela, AConfirmedRunNumbersTheFirstChequesAndTakesThemOut)
{
    // Three numbers, 851 to 853, for a list of five cheques: the run must stop at the last number
    // and leave two behind.
    janela->E_Final->SetText(u"853"_s);
    janela->RDprint1.OnSetup = [](dm::TRDprint&) { return true; };
    // The answers follow the order of the questions; a question added between them would shift the
    // ones after it.
    seams.dialogs->answer(vcl::mrYes);   // faces
    seams.dialogs->answer(vcl::mrNo);    // backs
    seams.dialogs->answer(vcl::mrNo);    // copies
    seams.dialogs->answer(vcl::mrNo);    // list
    janela->B_PrintClick(nullptr);
    EXPECT_EQ(paginas, 1);
    // By payee: Auto Posto, Cooperativa, Fazenda take 851 to 853.
    EXPECT_EQ(documentos(), u"850 853 852 851 - -"_s);
    EXPECT_EQ(janela->Cheque.WorkCheque.RecordCount(), 2);
    // The total is that of the two cheques left: 19.655,45 less the 17.975,20 of the three
    // printed.
    EXPECT_EQ(janela->E_ValorTotal->Text(), u"1.680,25"_s);
}

TEST_F(ChequeJanela, TheIssuedListAndTheReceiptsOfTheChosenCheques)
{
    // Without a selected row the receipts are refused.
    janela->DBGrid1->view()->clearSelection();
    janela->SpeedButton2Click(nullptr);
    EXPECT_EQ(seams.dialogs->texts().last(), QString::fromUtf8("ATENÇÃO: É necessário selecionar os cheques pra emitir o recibo !"));

    // Fazenda Boa Esperança (two titles of one supplier) is the third row by payee.
    janela->E_Final->SetText(u"853"_s);
    janela->b_relacaoClick(nullptr);
    const QString relacao = janela->UltimaRelacao.join(u'|');
    EXPECT_TRUE(relacao.contains(u"Relação Cheques Emitidos"_s)) << relacao.toStdString();
    EXPECT_TRUE(relacao.contains(u"Banco: Banco Bradesco S.A."_s)) << relacao.toStdString();
    EXPECT_TRUE(relacao.contains(u"Agropecuária Boa Esperança Ltda"_s)) << relacao.toStdString();
    EXPECT_TRUE(relacao.contains(u"15.234,70"_s)) << relacao.toStdString();

    // Rows count from zero, so 2 is the third row.
    janela->DBGrid1->view()->selectRow(2);
    // Registered before the click because the receipt form opens modally inside it; the handler
    // presses the view button in the user's place.
    seams.modal->on(u"F_Relatorio_Recibo"_s, [](vcl::Form& f) {
        static_cast<receber::TF_Relatorio_Recibo&>(f).B_Visualiza->Click();
    });
    janela->SpeedButton2Click(nullptr);
    const QString recibos = janela->UltimosRecibos.join(u'|');
    EXPECT_TRUE(recibos.contains(u"R E C I B O"_s)) << recibos.toStdString();
    // The comparison is case-sensitive and the lower-case í belongs to the expected text.
    EXPECT_TRUE(recibos.contains(u"Recebemos de FRIGORíFICO SERRA AZUL S/A"_s)) << recibos.toStdString();
    // The same 15.234,70 as in the issued list, written out in words.
    EXPECT_TRUE(recibos.contains(u"QUINZE MIL DUZENTOS E TRINTA E QUATRO REAIS E SETENTA CENTAVOS"_s)) << recibos.toStdString();
    EXPECT_TRUE(recibos.contains(u"DM-4410, NF-4411"_s)) << recibos.toStdString();
    EXPECT_TRUE(recibos.contains(u"CAMPO GRANDE, 12 de MARÇO de 2026"_s)) << recibos.toStdString();
}
