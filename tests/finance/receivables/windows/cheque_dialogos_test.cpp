// The cheque window's dialogs on the demo's Bradesco account: the add
// dialog's two lists, the payee and copy-number dialogs, the bank, agency
// and account look-ups, and the receipts sent to a printer.

#include "LegacyFixture.h"

#include "db/Session.h"
#include "framework/C_PesquisaGlobal.h"
#include "finance/receivables/windows/U_Impressao_Cheque_Hulvera.h"
#include "finance/receivables/windows/U_Relatorios_Cheque.h"
#include "report/Printer.h"
#include "rtl/DateTime.h"

#include <QTableView>

using namespace Qt::StringLiterals;

using receber::TF_Impressao_Cheque_Adiciona_Hulvera;
using receber::TF_Impressao_Cheque_Hulvera;

namespace {

// Stands in for the raw printer queue. Bytes of successive jobs are joined, so envios is what
// tells one job from two.
struct FilaFalsa : dm::RawPrinterSink {
    QByteArray bytes;
    int envios = 0;
    void submit(const QByteArray& b, const QString&) override
    {
        bytes += b;
        ++envios;
    }
};

// Acts as a user who picks a printer and two copies and confirms; the settings are changed in
// place, and the caller reads them after true.
struct DialogoImpressoraFalso : report::PrintDialogService {
    bool Execute(report::PrintSettings& s, int, int) override
    {
        s.printerName = u"RECIBOS"_s;
        s.copies = 2;
        return true;
    }
};

struct ImpressoraFalsa : report::PrinterService {
    QList<report::PrintSettings> recebidas;
    int paginas = 0;
    void Print(const report::Document& d, const report::PrintSettings& s) override
    {
        recebidas << s;
        // Counts the pages of the document, not the sheets: two copies of a one-page receipt add
        // 1.
        paginas += d.pageCount();
    }
};

// Collects one column over the whole data set and leaves it at its end, so callers must use First
// or Locate before anything that acts on the current row.
QStringList coluna(db::DataSet& q, const char* nome)
{
    QStringList r;
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName(QString::fromUtf8(nome)).AsString();
    return r;
}

class ChequeDialogos : public LegacyTest {
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        janela = vcl::createForm<TF_Impressao_Cheque_Hulvera>(fw::Aplicacao(), fw::Sessao().DatabaseByName(u"Data_Base"_s));
        // The window keeps a plain pointer to this member, so it must be gone before the fixture
        // is destroyed; TearDown sees to that.
        janela->PortaImpressora = &fila;
        janela->DevudeSpinEdit1->SetText(u"237"_s);
        // Setting the text moves no focus, so the exit handler is called by hand. It has to run
        // before the list is loaded, since it looks up the bank the list depends on.
        janela->DevudeSpinEdit1Exit(nullptr);
        janela->b_executaClick(nullptr);
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, as it was created on that
        // fixture's session.
        delete janela;
        LegacyTest::TearDown();
    }
    // The work list as "document nominal" rows.
    QStringList lista()
    {
        QStringList r;
        db::MemDataSet& w = janela->Cheque.WorkCheque;
        for (w.First(); !w.Eof(); w.Next())
            r << w.FieldByName(u"DOCUMENTO"_s).AsString() + u' ' + w.FieldByName(u"NOMINAL"_s).AsString();
        return r;
    }
    TF_Impressao_Cheque_Hulvera* janela = nullptr;
    FilaFalsa fila;
};

TEST_F(ChequeDialogos, AddDialogPrintedListChecksItsPeriodAndTakesACheckOnce)
{
    QStringList erros, impressos, naoImpressos, depois;
    // The handler is registered before the click because the click opens the dialog and runs it
    // while the dialog is up. Results are copied into locals, as the dialog's queries are not at
    // hand afterwards.
    seams.modal->on(u"F_Impressao_Cheque_Adiciona_Hulvera"_s, [&](vcl::Form& f) {
        auto& d = static_cast<TF_Impressao_Cheque_Adiciona_Hulvera&>(f);
        EXPECT_FALSE(d.DateEdit1->isEnabled());
        // Every "not printed" cheque of the account is already in the list.
        d.b_executaClick(nullptr);
        naoImpressos = coluna(d.Query1, "DOCUMENTO");

        // Index 1 is the list of printed cheques, the one that needs a period; the date fields are
        // disabled until it is chosen.
        d.DevudeRadioGroup1->SetItemIndex(1);
        EXPECT_TRUE(d.DateEdit1->isEnabled() && d.DateEdit2->isEnabled());
        // Both dates are still empty, which gives the first message. The next attempt runs from 31
        // March back to 1 March and gives the second.
        d.b_executaClick(nullptr);
        erros << seams.dialogs->texts().last();
        d.DateEdit1->SetDate(rtl::EncodeDate(2026, 3, 31));
        d.DateEdit2->SetDate(rtl::EncodeDate(2026, 3, 1));
        d.b_executaClick(nullptr);
        erros << seams.dialogs->texts().last();

        d.DateEdit1->SetDate(rtl::EncodeDate(2026, 3, 1));
        d.DateEdit2->SetDate(rtl::EncodeDate(2026, 3, 31));
        d.b_executaClick(nullptr);
        impressos = coluna(d.Query1, "DOCUMENTO");
        // Reading the column left the query at its end; the button takes the current row, so the
        // cursor goes back to cheque 850 first.
        d.Query1.First();
        d.B_Sair->Click();   // "&OK": taken into the list, and out of the grid
        depois = coluna(d.Query1, "DOCUMENTO");
        d.b_cancela->Click();
    });
    janela->b_adiciona->Click();
    EXPECT_EQ(naoImpressos, QStringList());
    EXPECT_EQ(erros, (QStringList{u"Período inicial e/ou final não pode ficar em branco !"_s,
                                  u"Período inicial não pode ser maior que o final !"_s}));
    EXPECT_EQ(impressos, QStringList{u"850"_s});
    // Once taken, the cheque also leaves the dialog's grid, so it cannot be picked twice from
    // there.
    EXPECT_EQ(depois, QStringList());
    EXPECT_TRUE(lista().contains(u"850 Transportadora Rápida Ltda"_s)) << lista().join(u'|').toStdString();
    EXPECT_EQ(janela->E_ValorTotal->Text(), u"20.635,45"_s);

    // Taking it again is refused, and nothing changes.
    EXPECT_EQ(janela->Cheque.Adiciona(7001), u"Este registro já existe !"_s);
    EXPECT_EQ(lista().size(), 6);
}

// A cheque a print run took out of the list comes back through "Impressos"
// with the number that run gave it.
TEST_F(ChequeDialogos, ACheckTakenOutByARunComesBackWithItsNumber)
{
    // The run is limited to number 851, so of the five listed cheques one is numbered and removed,
    // leaving four.
    janela->E_Final->SetText(u"851"_s);
    // Returning true lets the print go ahead; false would cancel it and number nothing.
    janela->RDprint1.OnSetup = [](dm::TRDprint&) { return true; };
    // The answers are queued ahead of the click, since the questions come up while it is still
    // running.
    for (int r : {vcl::mrYes, vcl::mrNo, vcl::mrNo, vcl::mrNo}) seams.dialogs->answer(r);
    janela->B_PrintClick(nullptr);
    ASSERT_EQ(lista().size(), 4);
    ASSERT_FALSE(lista().join(u'|').contains(u"851"_s));

    seams.modal->on(u"F_Impressao_Cheque_Adiciona_Hulvera"_s, [&](vcl::Form& f) {
        auto& d = static_cast<TF_Impressao_Cheque_Adiciona_Hulvera&>(f);
        d.DevudeRadioGroup1->SetItemIndex(1);
        d.DateEdit1->SetDate(rtl::EncodeDate(2026, 3, 1));
        d.DateEdit2->SetDate(rtl::EncodeDate(2026, 3, 31));
        d.b_executaClick(nullptr);
        EXPECT_EQ(coluna(d.Query1, "DOCUMENTO"), (QStringList{u"850"_s, u"851"_s}));
        // Puts the cursor on 851 before the double click, which acts on the current row; reading
        // the column had moved it to the end. A failed ASSERT here leaves only the handler, not
        // the test.
        ASSERT_TRUE(d.Query1.Locate(u"DOCUMENTO"_s, u"851"_s));
        d.DBGrid1DblClick(nullptr);
        d.b_cancela->Click();
    });
    janela->b_adiciona->Click();
    EXPECT_EQ(lista().size(), 5);
    EXPECT_TRUE(lista().join(u'|').contains(u"851 "_s)) << lista().join(u'|').toStdString();
}

TEST_F(ChequeDialogos, PayeeDialogChangesOnlyWithOKAndKeepsFortyCharacters)
{
    janela->Cheque.WorkCheque.First();
    const QString antes = lista().first();
    seams.modal->on(u"F_Impressao_Cheque_Modifica_Hulvera"_s, [](vcl::Form& f) {
        auto& d = static_cast<receber::TF_Impressao_Cheque_Modifica_Hulvera&>(f);
        EXPECT_FALSE(d.E_Documento->isEnabled());
        EXPECT_FALSE(d.E_Valor->isEnabled());
        d.E_Nominal->SetText(u"Outro favorecido"_s);
        d.B_Cancela->Click();
    });
    janela->b_modifica->Click();
    // The new name was typed before cancelling, so an unchanged row shows that edits reach the
    // list only through OK.
    EXPECT_EQ(lista().first(), antes);

    // Calling lista() ran the cursor to the end, so it is set back to the first row, the one the
    // dialog is to edit and the check reads.
    janela->Cheque.WorkCheque.First();
    seams.modal->on(u"F_Impressao_Cheque_Modifica_Hulvera"_s, [](vcl::Form& f) {
        auto& d = static_cast<receber::TF_Impressao_Cheque_Modifica_Hulvera&>(f);
        d.E_Nominal->SetText(u"Cooperativa dos Produtores Rurais de Campo Grande e Região"_s);
        d.B_OK->Click();
    });
    janela->b_modifica->Click();
    // The name is cut at 40 characters, which falls inside "Campo". The leading "-" shows that the
    // cheque still has no number.
    EXPECT_EQ(lista().first(), u"- Cooperativa dos Produtores Rurais de Cam"_s);
}

TEST_F(ChequeDialogos, CopyNumberDialogNumbersTheCopiesOrSendsNothing)
{
    seams.modal->on(u"F_Impressao_Cheque_Hulvera_Numero"_s, [](vcl::Form& f) {
        auto& d = static_cast<receber::TF_Impressao_Cheque_Hulvera_Numero&>(f);
        EXPECT_EQ(d.E_Copia->Text(), u"0"_s);
        d.E_Copia->SetText(u"7"_s);
        d.B_Cancela->Click();
    });
    janela->SpeedButton1->Click();
    // Cancelling sends no job at all, not even an empty one, although a number had been typed.
    EXPECT_EQ(fila.envios, 0);

    seams.modal->on(u"F_Impressao_Cheque_Hulvera_Numero"_s, [](vcl::Form& f) {
        auto& d = static_cast<receber::TF_Impressao_Cheque_Hulvera_Numero&>(f);
        d.E_Copia->SetText(u"7"_s);
        d.B_OK->Click();
    });
    janela->SpeedButton1->Click();
    EXPECT_EQ(fila.envios, 1);
    // One copy per cheque of the list that pays titles (one in the demo),
    // numbered from the number typed, as the printer's bytes.
    const QString texto = QString::fromLatin1(fila.bytes);
    EXPECT_TRUE(texto.contains(u"Copia: 7/1"_s)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"DM 4410 Agropecu"_s)) << texto.toStdString();
    // With a single copy the numbering stops at 7; an 8 would mean that a cheque without titles
    // had been copied too.
    EXPECT_FALSE(texto.contains(u"Copia: 8/"_s));
    EXPECT_TRUE(fila.bytes.contains("\r\n"));
}

TEST_F(ChequeDialogos, LookUpsListTheChosenBanksAgenciesAndTheCompanysAccounts)
{
    // Each look-up: the first column of its rows, and the row whose first
    // column is `escolha` picked.
    QStringList vistos;
    // Opens a look-up through its button, notes the rows offered, picks one and confirms. The
    // handler goes through the global form pointer because it needs that form's Query and B_OK.
    const auto escolhe = [&](vcl::SpeedButton* botao, const char* coluna1, const rtl::Variant& escolha) {
        seams.modal->on(u"F_PesquisaGlobal"_s, [&](vcl::Form&) {
            auto& q = fw::F_PesquisaGlobal->Query;
            vistos = coluna(q, coluna1);
            // Reading the column comes first, as it moves the cursor; Locate then sets the row
            // that OK will return.
            ASSERT_TRUE(q.Locate(QString::fromUtf8(coluna1), escolha));
            fw::F_PesquisaGlobal->B_OK->Click();
        });
        botao->Click();
        // Removes the handler, which refers to this call's arguments and must not run after the
        // call has returned.
        seams.modal->on(u"F_PesquisaGlobal"_s, nullptr);
    };
    // Emptied so that the 237 checked below can only have come from the look-up, not from SetUp.
    // The account field is cleared further down for the same reason.
    janela->DevudeSpinEdit1->SetText(QString());
    escolhe(janela->b_conta, "Código", rtl::Variant(237));
    EXPECT_TRUE(vistos.contains(u"237"_s) && vistos.contains(u"341"_s)) << vistos.join(u' ').toStdString();
    EXPECT_EQ(janela->DevudeSpinEdit1->Text(), u"237"_s);
    EXPECT_EQ(janela->E_NomeBanco->Text(), u"Banco Bradesco S.A."_s);

    // The chosen bank's agencies; the company's accounts of the agency.
    escolhe(janela->SpeedButton3, "Código", rtl::Variant(u"3391"_s));
    EXPECT_EQ(vistos, QStringList{u"3391"_s});
    EXPECT_EQ(janela->Edit1->Text(), u"3391"_s);
    janela->DevudeSpinEdit2->SetText(QString());
    escolhe(janela->SpeedButton4, "Nro. da Conta", rtl::Variant(u"45678"_s));
    EXPECT_EQ(vistos, QStringList{u"45678"_s});
    EXPECT_EQ(janela->DevudeSpinEdit2->Text(), u"45678"_s);
    EXPECT_EQ(janela->E_NomeConta->Text(), u"Conta Movimento Cheques"_s);
}

// "&Imprime" asks for the printer once and prints the receipts there, with
// the copies chosen; a cancelled dialog prints nothing.
TEST_F(ChequeDialogos, ReceiptsGoToThePrinterChosenInTheDialog)
{
    struct Cancela : report::PrintDialogService {
        bool Execute(report::PrintSettings&, int, int) override { return false; }
    };
    // Shared by both attempts, so the count after the cancelled one shows whether anything was
    // added.
    auto impressora = std::make_shared<ImpressoraFalsa>();
    const auto imprime = [&](std::shared_ptr<report::PrintDialogService> dialogo) {
        seams.modal->on(u"F_Relatorio_Recibo"_s, [&](vcl::Form& f) {
            auto& d = static_cast<receber::TF_Relatorio_Recibo&>(f);
            // Printer and dialog are replaced inside the handler, because the receipt form exists
            // only once the button has opened it.
            d.Impressora = impressora;
            d.PrintDialog1->setService(dialogo);
            d.B_Imprime->Click();
        });
        janela->SpeedButton2Click(nullptr);
    };
    // Rows count from 0, so this is the third cheque of the grid; one selected cheque gives the
    // single page expected below.
    janela->DBGrid1->view()->selectRow(2);
    imprime(std::make_shared<DialogoImpressoraFalso>());
    ASSERT_EQ(impressora->recebidas.size(), 1);
    EXPECT_EQ(impressora->recebidas[0].printerName, u"RECIBOS"_s);
    EXPECT_EQ(impressora->recebidas[0].copies, 2);
    EXPECT_EQ(impressora->paginas, 1);

    imprime(std::make_shared<Cancela>());
    // Still the one job from before: a dialog that returns false stops the print before the
    // printer is reached.
    EXPECT_EQ(impressora->recebidas.size(), 1);
}

}  // namespace
