// The cheque printing window on the demo's Bradesco account: the leave steps
// fill the form, a cancelled print set-up numbers nothing and takes nothing
// out of the list, a confirmed one numbers the movements and the work rows.

#include "LegacyFixture.h"

#include "db/Session.h"
#include "finance/receivables/windows/U_Impressao_Cheque_Hulvera.h"
#include "finance/receivables/windows/U_Relatorios_Cheque.h"

#include <QTableView>

using receber::TF_Impressao_Cheque_Hulvera;

class ChequeJanela : public LegacyTest {
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        janela = vcl::createForm<TF_Impressao_Cheque_Hulvera>(fw::Aplicacao(), fw::Sessao().DatabaseByName(QStringLiteral("Data_Base")));
        janela->RDprint1.OnFechar = [this](dm::TRDprint& r) { paginas = int(r.Paginas().size()); };
        janela->DevudeSpinEdit1->SetText(QStringLiteral("237"));
        janela->DevudeSpinEdit1Exit(nullptr);
        janela->b_executaClick(nullptr);
        enviados.clear();
    }
    void TearDown() override
    {
        delete janela;
        LegacyTest::TearDown();
    }
    QString documentos()
    {
        db::BindList nenhum;
        auto c = host->openCursor(QStringLiteral("select documento from ZORPA_FIN.MOVIMENTO_BANCARIO where sequencial_conta_corrente = 2370 "
                                                 "order by sequencial_movimento_bancario"),
                                  nenhum);
        QStringList r;
        std::vector<rtl::Variant> l;
        while (c->next(l)) r << l[0].toString();
        return r.join(u' ');
    }
    TF_Impressao_Cheque_Hulvera* janela = nullptr;
    int paginas = -1;
};

TEST_F(ChequeJanela, TheLeaveStepsFillTheFormAndTheListEnablesTheActions)
{
    EXPECT_EQ(janela->Caption(), QStringLiteral("Impressão dos Cheques"));
    EXPECT_EQ(janela->E_NomeBanco->Text(), QStringLiteral("Banco Bradesco S.A."));
    EXPECT_EQ(janela->Edit1->Text(), QStringLiteral("3391"));
    EXPECT_EQ(janela->E_NomeConta->Text(), QStringLiteral("Conta Movimento Cheques"));
    EXPECT_EQ(janela->E_Inicial->Text(), QStringLiteral("851"));
    EXPECT_EQ(janela->E_ValorTotal->Text(), QStringLiteral("19.655,45"));
    EXPECT_TRUE(janela->B_Print->isEnabled());

    janela->DevudeSpinEdit1->SetText(QStringLiteral("998"));
    janela->DevudeSpinEdit1Exit(nullptr);
    EXPECT_EQ(seams.dialogs->texts().last(), QStringLiteral("Banco Inexistente !"));
}

TEST_F(ChequeJanela, ACancelledSetUpNumbersNothingAndSendsNoCommit)
{
    const QString antes = documentos();
    janela->E_Inicial->SetText(QStringLiteral("0"));
    janela->B_PrintClick(nullptr);
    EXPECT_EQ(seams.dialogs->texts().last(), QString::fromUtf8("Número inicial e/ou final não pode ser ZERO !"));

    janela->E_Inicial->SetText(QStringLiteral("851"));
    janela->RDprint1.OnSetup = [](dm::TRDprint&) { return false; };
    seams.dialogs->answer(vcl::mrYes);
    janela->B_PrintClick(nullptr);
    EXPECT_EQ(documentos(), antes);
    EXPECT_EQ(janela->Cheque.WorkCheque.RecordCount(), 5);
    EXPECT_EQ(paginas, -1);
    for (const QString& s : enviados) EXPECT_FALSE(s.trimmed().startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive)) << s.toStdString();
}

TEST_F(ChequeJanela, AConfirmedRunNumbersTheFirstChequesAndTakesThemOut)
{
    janela->E_Final->SetText(QStringLiteral("853"));
    janela->RDprint1.OnSetup = [](dm::TRDprint&) { return true; };
    seams.dialogs->answer(vcl::mrYes);   // faces
    seams.dialogs->answer(vcl::mrNo);    // backs
    seams.dialogs->answer(vcl::mrNo);    // copies
    seams.dialogs->answer(vcl::mrNo);    // list
    janela->B_PrintClick(nullptr);
    EXPECT_EQ(paginas, 1);
    // By payee: Auto Posto, Cooperativa, Fazenda take 851 to 853.
    EXPECT_EQ(documentos(), QStringLiteral("850 853 852 851 - -"));
    EXPECT_EQ(janela->Cheque.WorkCheque.RecordCount(), 2);
    EXPECT_EQ(janela->E_ValorTotal->Text(), QStringLiteral("1.680,25"));
}

TEST_F(ChequeJanela, TheIssuedListAndTheReceiptsOfTheChosenCheques)
{
    // Without a selected row the receipts are refused.
    janela->DBGrid1->view()->clearSelection();
    janela->SpeedButton2Click(nullptr);
    EXPECT_EQ(seams.dialogs->texts().last(), QString::fromUtf8("ATENÇÃO: É necessário selecionar os cheques pra emitir o recibo !"));

    // Fazenda Boa Esperança (two titles of one supplier) is the third row by payee.
    janela->E_Final->SetText(QStringLiteral("853"));
    janela->b_relacaoClick(nullptr);
    const QString relacao = janela->UltimaRelacao.join(u'|');
    EXPECT_TRUE(relacao.contains(QStringLiteral("Relação Cheques Emitidos"))) << relacao.toStdString();
    EXPECT_TRUE(relacao.contains(QStringLiteral("Banco: Banco Bradesco S.A."))) << relacao.toStdString();
    EXPECT_TRUE(relacao.contains(QStringLiteral("Agropecuária Boa Esperança Ltda"))) << relacao.toStdString();
    EXPECT_TRUE(relacao.contains(QStringLiteral("15.234,70"))) << relacao.toStdString();

    janela->DBGrid1->view()->selectRow(2);
    seams.modal->on(QStringLiteral("F_Relatorio_Recibo"), [](vcl::Form& f) {
        static_cast<receber::TF_Relatorio_Recibo&>(f).B_Visualiza->Click();
    });
    janela->SpeedButton2Click(nullptr);
    const QString recibos = janela->UltimosRecibos.join(u'|');
    EXPECT_TRUE(recibos.contains(QStringLiteral("R E C I B O"))) << recibos.toStdString();
    EXPECT_TRUE(recibos.contains(QStringLiteral("Recebemos de FRIGORíFICO SERRA AZUL S/A"))) << recibos.toStdString();
    EXPECT_TRUE(recibos.contains(QStringLiteral("QUINZE MIL DUZENTOS E TRINTA E QUATRO REAIS E SETENTA CENTAVOS"))) << recibos.toStdString();
    EXPECT_TRUE(recibos.contains(QStringLiteral("DM-4410, NF-4411"))) << recibos.toStdString();
    EXPECT_TRUE(recibos.contains(QStringLiteral("CAMPO GRANDE, 12 de MARÇO de 2026"))) << recibos.toStdString();
}
