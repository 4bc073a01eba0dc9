// The small OK/Cancel editor: new, change and consult modes posting straight
// to its dataset, the close box, and a run without a dataset.

#include "LegacyFixture.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/legacy/C_Detail_Grid.h"
#include "vcl/DBCtrls.h"

#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Runs a two-field editor derived from TF_Detail_Grid against a real query and checks what reaches
// the table. The window binds its edits to the query through its own data source, while
// NovoRegistro, AlteraRegistro and ConsultaRegistro are handed the same query again to choose the
// mode. Each test queues a script for the modal run first, because the call that opens the window
// returns only when that run is over; the checks on the dataset and the table follow it.
struct TF_Cheque : fw::TF_Detail_Grid {
    TF_Cheque(vcl::Component* owner, db::DataSet* dados) : fw::TF_Detail_Grid(owner, u"F_Cheque"_s)
    {
        fonte.setDataSet(dados);
        DBEditNome = new vcl::DBEdit(this, u"DBEditNome"_s);
        DBEditNome->SetDataSource(&fonte);
        DBEditNome->SetDataField(u"NOME"_s);
        DBEditValor = new vcl::DBEdit(this, u"DBEditValor"_s);
        DBEditValor->SetDataSource(&fonte);
        DBEditValor->SetDataField(u"VALOR"_s);
        ClientLayout()->addWidget(DBEditNome);
        ClientLayout()->addWidget(DBEditValor);
        FirstTabField = DBEditNome;
    }
    db::DataSource fonte;
    vcl::DBEdit* DBEditNome;
    vcl::DBEdit* DBEditValor;
};

// Owns the query and the window for each test. The fixture table starts with three rows, so the
// counts below are three plus what the editor posted.
class DetailGrid : public LegacyTest {
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        contas = std::make_unique<db::Query>(fw::Sessao(), u"Data_Base"_s);
        contas->SQL().setText(u"SELECT ID, NOME, VALOR FROM ZORPA.CP_CONTA ORDER BY ID"_s);
        atualiza.InsertSQL().setText(u"INSERT INTO ZORPA.CP_CONTA (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)"_s);
        atualiza.ModifySQL().setText(u"UPDATE ZORPA.CP_CONTA SET NOME = :NOME, VALOR = :VALOR WHERE ID = :OLD_ID"_s);
        contas->setUpdateObject(&atualiza);
        // New records take their key here, from 20 upwards, one for every insert begun, even one
        // that is cancelled later.
        contas->OnNewRecord = [this](db::DataSet& d) { d.FieldByName(u"ID"_s).setAsInteger(proximo++); };
        contas->Open();
        janela = vcl::createForm<TF_Cheque>(fw::Aplicacao(), contas.get());
    }
    void TearDown() override
    {
        // The window goes first because its data source still points at the query that the next
        // line destroys.
        janela->Free();
        contas.reset();
        LegacyTest::TearDown();
    }
    // Counts in the table itself, so a record that is still being typed in the dataset is not
    // included.
    int linhas() { return valor(u"SELECT COUNT(*) FROM ZORPA.CP_CONTA"_s).toInt(); }

    db::UpdateSQL atualiza;
    std::unique_ptr<db::Query> contas;
    TF_Cheque* janela = nullptr;
    int proximo = 20;
};

}  // namespace

TEST_F(DetailGrid, NewModeKeepsTheWindowOpenWithAFreshRecord)
{
    seams.modal->push([&](vcl::Form& f) {
        EXPECT_EQ(janela->ActiveControl(), janela->DBEditNome);
        QTest::keyClicks(janela->DBEditNome, "DELTA");
        janela->B_OK->Click();
        EXPECT_FALSE(f.ModalEnded());
        EXPECT_EQ(contas->State(), db::DataSetState::Insert);
        // The first record took 20; OK posted it and began another, which took 21.
        EXPECT_EQ(contas->FieldByName(u"ID"_s).AsInteger(), 21);
        QTest::keyClicks(janela->DBEditNome, "EPSILON");
        janela->B_OK->Click();
        f.close();   // OK was pressed since activation: the fresh record is not cancelled
    });
    janela->NovoRegistro(contas.get());
    // Three rows from the fixture plus DELTA and EPSILON.
    EXPECT_EQ(linhas(), 5);
    EXPECT_EQ(contas->State(), db::DataSetState::Insert);
    // The second OK left a third, untouched record in insert mode; it is dropped so that the next
    // run starts from browse.
    contas->Cancel();

    // Without OK the close box cancels the record.
    seams.modal->push([&](vcl::Form& f) {
        QTest::keyClicks(janela->DBEditNome, "ZETA");
        f.close();
    });
    janela->NovoRegistro(contas.get());
    EXPECT_EQ(contas->State(), db::DataSetState::Browse);
    EXPECT_EQ(linhas(), 5);
}

TEST_F(DetailGrid, ChangeAndConsult)
{
    ASSERT_TRUE(contas->Locate(u"ID"_s, 2));
    seams.modal->push([&](vcl::Form&) {
        // Selecting the old text makes the typing replace BETA instead of adding to it.
        janela->DBEditNome->selectAll();
        QTest::keyClicks(janela->DBEditNome, "BETA2");
        QTest::keyClick(janela->DBEditNome, Qt::Key_Return);   // Enter moves on
        EXPECT_EQ(janela->ActiveControl(), janela->DBEditValor);
        janela->B_OK->Click();
    });
    janela->AlteraRegistro(contas.get());
    EXPECT_EQ(valor(u"SELECT NOME FROM ZORPA.CP_CONTA WHERE ID = 2"_s).toString(), u"BETA2"_s);
    EXPECT_EQ(contas->State(), db::DataSetState::Browse);

    bool desligados = false;
    seams.modal->push([&](vcl::Form& f) {
        // Read while the window is running, since the consult mode is what disables the edits; OK
        // stays enabled as a way out.
        desligados = !janela->DBEditNome->Enabled() && !janela->DBEditValor->Enabled() && janela->B_OK->Enabled();
        janela->B_OK->Click();
        EXPECT_TRUE(f.ModalEnded());
    });
    janela->ConsultaRegistro(contas.get());
    EXPECT_TRUE(desligados);
    EXPECT_EQ(contas->State(), db::DataSetState::Browse);
}

TEST_F(DetailGrid, WithoutADatasetItSaysSoAndCloses)
{
    // The data source does have a query here; what is missing is the dataset that the three mode
    // methods are given.
    EXPECT_EQ(janela->ShowModal(), vcl::mrCancel);
    EXPECT_EQ(mensagens(), (QStringList{u"Procedimento inválido de ativação do formulário."_s}));
    EXPECT_FALSE(janela->isVisible());
    // The host goes on: the window opens again for a record.
    seams.modal->push([&](vcl::Form&) { janela->B_Cancela->Click(); });
    janela->AlteraRegistro(contas.get());
    // Still the one message from the failed start, so the second run raised none.
    EXPECT_EQ(seams.dialogs->count(), 1);
    EXPECT_FALSE(QCoreApplication::closingDown());
}
