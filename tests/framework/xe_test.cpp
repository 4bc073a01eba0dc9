// The XE window generation on real widgets and the library's second
// connection to the host's database: provider flags and the statements they
// generate, the list's buttons and menu, and the record editor saving on its
// own connection (the host's open transaction left alone, a failing apply
// reported and kept for another try).

#include "RelatorioFixture.h"

#include "framework/C_DetailGridXE.h"
#include "framework/C_EntryGridXE.h"
#include "framework/C_Single_FormXE.h"
#include "framework/U_Global_Library.h"
#include "vcl/Builder.h"
#include "vcl/DBCtrls.h"

#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Drives forms built on the XE base windows and checks which of two connections carries their
// statements. XeTest creates the library connection and logs what it sends in enviadosXE, while
// enviados holds what went through the host's session. The list form opens the query and creates
// its editor in OnCreate, handing over its data source, so typing in the editor changes the list's
// current record. Modal windows are worked by callbacks queued in seams, which have to be in place
// before the call that shows the window.
class TF_ClientesXE;

// An editor as the XE descendants write one: it links the window's events
// and menu items to the base handlers.
class TF_ClienteXE : public fw::TCF_DetailGridXE {
public:
    TF_ClienteXE(vcl::Component* owner, db::DataSource* fonte) : fw::TCF_DetailGridXE(owner, u"F_ClienteXE"_s)
    {
        using T = TF_ClienteXE;
        // The builder fills the EditId and EditNome pointers, so both are usable once the
        // constructor returns.
        vcl::FormBuilder b(this);
        b.add(VCL_M(EditId), this).field(*fonte, u"ID"_s).in(ClientLayout());
        b.add(VCL_M(EditNome), this).field(*fonte, u"NOME"_s).in(ClientLayout());
        // FormCreate resolves to the method below, which runs the base one first; the other three
        // are not declared in this class, so they resolve to the inherited methods.
        b.form().onCreate(&T::FormCreate).onShow(&T::FormShow).onClose(&T::FormClose).onActivate(&T::FormActivate);
        Novo1->OnClick = vcl::handler(this, &T::Novo1Click);
        Grava1->OnClick = vcl::handler(this, &T::Grava1Click);
        Sair1->OnClick = vcl::handler(this, &T::Sair1Click);
    }
    void FormCreate(vcl::Component* Sender)
    {
        fw::TCF_DetailGridXE::FormCreate(Sender);
        // Assigned after the base FormCreate, so nothing set there can replace the counter.
        OnCommit = [this](bool) { ++commits; };
    }
    vcl::DBEdit* EditId;
    vcl::DBEdit* EditNome;
    // Counts the runs of OnCommit. The save test and the delete test both expect it to stay at 0.
    int commits = 0;
};

// A search panel of a descendant: two buttons.
class PainelBusca : public vcl::Component, public fw::TPainelPesquisa {
public:
    explicit PainelBusca(vcl::Component* owner) : vcl::Component(owner, u"PainelBusca"_s) {}
    // The closure captures this, so the panel has to live as long as whoever keeps the handler.
    vcl::NotifyEvent BotaoPesquisaClick() const override { return [this](vcl::Component*) { ++pesquisas; }; }
    vcl::NotifyEvent BotaoLimparClick() const override { return [this](vcl::Component*) { ++limpezas; }; }
    // The two methods are const, which makes this a pointer to const inside their closures;
    // without mutable the increments would not compile.
    mutable int pesquisas = 0;
    mutable int limpezas = 0;
};

// The clients on the second connection, written by generated statements.
class TF_ClientesXE : public fw::TCF_EntryGridXE {
public:
    TF_ClientesXE(vcl::Component* owner, bool comPainel) : fw::TCF_EntryGridXE(owner, u"F_ClientesXE"_s)
    {
        // Created before OnCreate runs FormCreate. The owner argument is the one link to the form
        // given here, as painel is a member the base class does not know.
        if (comPainel) painel = new PainelBusca(this);
        MainTable.SQL().Add(u"SELECT ID, NOME, VALOR FROM ZORPA.TESTE_CLIENTE ORDER BY ID"_s);
        // With cached updates a Post stays in memory until the updates are applied, and the table
        // name below says which table the generated statements write to.
        MainTable.setCachedUpdates(true);
        MainTable.setUpdateTableName(u"ZORPA.TESTE_CLIENTE"_s);
        // This takes the place of a handler on the event, so MainTableAfterOpen is called by hand.
        // The key is marked here because the fields come from the opened query, and it is marked
        // again after each reopening. With ID as the key, updates and deletes find their row by
        // WHERE ID = :OLD_ID.
        MainTable.AfterOpen = [this](db::DataSet& d) {
            MainTableAfterOpen(d);
            SetFlagKey(&d, {u"ID"_s});
        };
        // The editor is created after the form's own FormCreate and has the list as its owner; the
        // tests free the list alone.
        OnCreate = [this](vcl::Component* s) {
            FormCreate(s);
            Detalhe = vcl::createForm<TF_ClienteXE>(this, &dsMainTable);
        };
    }
    // Stays null when the list is made without a panel, so tests touch it only in the pass that
    // has one.
    PainelBusca* painel = nullptr;
    TF_ClienteXE* Detalhe = nullptr;
};

// Types over what an edit holds, as a user does.
void digita(vcl::DBEdit* edit, const QString& texto)
{
    // Selecting the old text first makes the keys replace it: typing 3 over 2 gives 3, where
    // otherwise the two digits would stand side by side.
    edit->SetFocus();
    edit->selectAll();
    QTest::keyClicks(edit, texto);
}

}  // namespace

class XeTest : public RelatorioTest {
protected:
    void SetUp() override
    {
        RelatorioTest::SetUp();
        // The rows have to be there before a test opens its list; the tests rely on the IDs 1 to 3
        // and on names such as Cliente 002.
        criaClientes(3);
        // The second connection belongs to this object, so it has to exist before the log is
        // attached on the next statement.
        ASSERT_NE(fw::CriaGlobalLibrary(fw::Aplicacao()), nullptr);
        tokenXE = fw::Global_Library->DBXConnection.addStatementLog(
            [this](const db::StatementLogEntry& e) { enviadosXE << e.sql; });
    }
    void TearDown() override
    {
        // Goes before the base TearDown, the reverse of SetUp, so the second connection is gone
        // before the fixture under it is taken down.
        fw::LiberaGlobalLibrary();
        RelatorioTest::TearDown();
    }
    QString nome(int id)
    {
        // Asks the table and not a dataset, so a matching name shows that the change was really
        // written.
        return valor(u"SELECT NOME FROM ZORPA.TESTE_CLIENTE WHERE ID = :id"_s, {db::BindValue{"id", double(id)}})
            .toString();
    }
    int tokenXE = 0;
    // Grows with each statement of the second connection, so a test clears it just before the step
    // it wants to look at.
    QStringList enviadosXE;
};

TEST_F(XeTest, ProviderFlagsDecideWhatGeneratedUpdatesWriteAndWhere)
{
    using F = db::ProviderFlag;
    const db::ProviderFlags uwk = F::InUpdate | F::InWhere | F::InKey;
    struct Caso {
        // Doubles as the trace label and as part of the new client name, which makes the written
        // value different in each case.
        const char* nome;
        QStringList chaves;
        QStringList semFlags;   // SetFlagField(..., {}) afterwards
        std::vector<db::ProviderFlags> flags;   // ID, NOME, VALOR, CALC
        QString update;        // after NOME changes on client 2
    };
    // The second case names its key in lower case and still matches NOME. As NOME is then both
    // changed and part of the key, the row is sought by its old value: after the first case that
    // is "Renomeado one key".
    const Caso casos[] = {
        {"one key", {"ID"}, {}, {uwk, F::InUpdate, F::InUpdate, F::InUpdate},
         "UPDATE ZORPA.TESTE_CLIENTE SET NOME = :NOME WHERE ID = :OLD_ID"},
        {"two keys", {"ID", "nome"}, {}, {uwk, uwk, F::InUpdate, F::InUpdate},
         "UPDATE ZORPA.TESTE_CLIENTE SET NOME = :NOME WHERE ID = :OLD_ID AND NOME = :OLD_NOME"},
        {"calculated fields out of the statements", {"ID"}, {"VALOR", "CALC"}, {uwk, F::InUpdate, {}, {}},
         "UPDATE ZORPA.TESTE_CLIENTE SET NOME = :NOME WHERE ID = :OLD_ID"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db::Query q(fw::Global_Library->DBXConnection);
        // CALC is an expression and no column of the table. The generated statement sets the
        // fields that changed, so CALC stays out even where it carries InUpdate.
        q.SQL().Add(u"SELECT ID, NOME, VALOR, NOME || '!' CALC FROM ZORPA.TESTE_CLIENTE ORDER BY ID"_s);
        q.setCachedUpdates(true);
        q.setUpdateTableName(u"ZORPA.TESTE_CLIENTE"_s);
        q.Open();
        // Starting with required fields shows who lifts the mark: SetFlagKey leaves it alone,
        // while SetFlagField with no flags clears it for VALOR and CALC.
        for (int i = 0; i < q.FieldCount(); ++i) q.Fields(i).setRequired(true);
        fw::TCF_Global_FormXE::SetFlagKey(&q, c.chaves);
        if (!c.semFlags.isEmpty()) fw::TCF_Global_FormXE::SetFlagField(&q, c.semFlags, {});
        for (int i = 0; i < q.FieldCount(); ++i) {
            EXPECT_EQ(q.Fields(i).ProviderFlags(), c.flags[size_t(i)]) << i;
            EXPECT_EQ(q.Fields(i).Required(), !c.semFlags.contains(q.Fields(i).FieldName())) << i;
        }
        q.Locate(u"ID"_s, 2);
        q.Edit();
        q.FieldByName(u"NOME"_s).setAsString(u"Renomeado %1"_s.arg(c.nome));
        q.Post();
        // Drops the SELECT of the opening, so the list below holds just what ApplyUpdates sent.
        enviadosXE.clear();
        q.ApplyUpdates();
        q.CommitUpdates();
        EXPECT_EQ(enviadosXE, QStringList{c.update});
        EXPECT_EQ(nome(2), u"Renomeado %1"_s.arg(c.nome));
    }
}

TEST_F(XeTest, ListButtonsFollowTheDataAndTheMenuFollowsTheSearchPanel)
{
    for (bool comPainel : {false, true}) {
        SCOPED_TRACE(comPainel);
        auto* lista = vcl::createForm<TF_ClientesXE>(fw::Aplicacao(), comPainel);
        EXPECT_EQ(lista->Localizar->Visible(), comPainel);
        EXPECT_EQ(lista->LimparFiltro->Visible(), comPainel);
        if (comPainel) {
            // The window is shown before the keys are sent, so that its shortcuts can receive
            // them. F9 has to reach the search handler once and F10 the clearing handler once.
            lista->Show();
            QTest::keyClick(lista, Qt::Key_F9);
            QTest::keyClick(lista, Qt::Key_F10);
            EXPECT_EQ(lista->painel->pesquisas, 1);
            EXPECT_EQ(lista->painel->limpezas, 1);
        }
        // The empty result comes first, so the second pass proves that the buttons are switched on
        // again. WHERE 1 = 0 still yields the columns, which SetFlagKey needs to find ID.
        for (bool vazia : {true, false}) {
            lista->MainTable.Close();
            lista->MainTable.SQL().setLines({vazia ? u"SELECT ID, NOME, VALOR FROM ZORPA.TESTE_CLIENTE WHERE 1 = 0"_s
                                                   : u"SELECT ID, NOME, VALOR FROM ZORPA.TESTE_CLIENTE"_s});
            lista->MainTable.Open();
            EXPECT_TRUE(lista->btnNovo->Enabled());
            EXPECT_TRUE(lista->Novo1->Enabled());
            for (vcl::SpeedButton* b : {lista->btnAltera, lista->btnExclui, lista->btnImprime})
                EXPECT_EQ(b->Enabled(), !vazia) << b->Name().toStdString();
            for (vcl::MenuItem* m : {lista->Altera1, lista->Exclui1, lista->Imprime1})
                EXPECT_EQ(m->Enabled(), !vazia) << m->Name().toStdString();
        }
        // The application owns the form, so without this the list of the first pass would still
        // exist during the second.
        lista->Free();
    }
}

TEST_F(XeTest, EditorSavesOnItsOwnConnectionAndReportsAFailedApply)
{
    auto* lista = vcl::createForm<TF_ClientesXE>(fw::Aplicacao(), false);
    lista->MainTable.Open();
    lista->MainTable.Locate(u"ID"_s, 2);
    EXPECT_EQ(nome(2), u"Cliente 002"_s);
    enviados.clear();

    auto* editor = lista->Detalhe;
    QString erro;
    // The start values are the opposite of what is expected later, so the checks also fail if the
    // modal callback never ran.
    bool emEdicao = false, pendente = false, transacaoXE = true;
    // Registered by form name, because the error window opens while the editor's own callback is
    // still running. It keeps the text and closes the window, which lets the save click return.
    seams.modal->on(u"F_Erro"_s, [&](vcl::Form& f) {
        erro = fw::F_Erro->Memo1->Text();
        f.SetModalResult(vcl::mrOk);
    });
    seams.modal->push([&](vcl::Form&) {
        // Client 2 takes client 3's key: the update cannot apply.
        digita(editor->EditId, u"3"_s);
        digita(editor->EditNome, u"Novo nome"_s);
        QTest::mouseClick(editor->B_Grava, Qt::LeftButton);
        emEdicao = editor->MainTable->State() == db::DataSetState::Edit;
        // The failed apply must leave the typed values in the cache, or the second click would
        // have nothing to send.
        pendente = editor->MainTable->UpdatesPending();
        transacaoXE = fw::Global_Library->DBXConnection.InTransaction();
        // Mended, the same save goes through.
        digita(editor->EditId, u"2"_s);
        QTest::mouseClick(editor->B_Grava, Qt::LeftButton);
    });
    // The callbacks queued above run inside this call, so the captured values are ready when it
    // returns.
    editor->AlteraRegistro(lista->MainTable);

    EXPECT_EQ(seams.modal->shown(), (QStringList{"F_ClienteXE", "F_Erro"}));
    EXPECT_EQ(erro, u"ATENÇÃO! Registro já cadastrado. Por favor verifique!"_s);
    EXPECT_TRUE(emEdicao);
    EXPECT_TRUE(pendente);
    EXPECT_FALSE(transacaoXE);
    EXPECT_FALSE(lista->MainTable.UpdatesPending());
    EXPECT_EQ(editor->commits, 0);   // OnCommit is never run
    // ID was typed back to 2 and so equals its old value, which leaves NOME as the one column to
    // set.
    EXPECT_TRUE(enviadosXE.contains(u"UPDATE ZORPA.TESTE_CLIENTE SET NOME = :NOME WHERE ID = :OLD_ID"_s));
    // Nothing of the save went through the host's session, and none of it waits there.
    EXPECT_TRUE(enviados.filter(u"UPDATE"_s).isEmpty());
    EXPECT_FALSE(host->inTransaction());
    EXPECT_EQ(nome(2), u"Novo nome"_s);
    EXPECT_EQ(nome(3), u"Cliente 003"_s);
    lista->Free();
}

TEST_F(XeTest, EditorAsksInFixedPortugueseAndDeletesOnItsConnection)
{
    // Set before the forms are created; the questions compared below have to come in Portuguese
    // all the same.
    fw::DataModule_Library->siLangDispatcher_Main.ActiveLanguage = 3;
    auto* lista = vcl::createForm<TF_ClientesXE>(fw::Aplicacao(), false);
    lista->MainTable.Open();
    auto* editor = lista->Detalhe;

    // Closing with a changed record asks; Cancel keeps the window open, No drops the change.
    bool aberta = false;
    seams.modal->push([&](vcl::Form&) {
        digita(editor->EditNome, u"Descartado"_s);
        // The answer has to be queued before the click, as the question comes up during it.
        seams.dialogs->answer(vcl::mrCancel);
        QTest::mouseClick(editor->B_Sair, Qt::LeftButton);
        aberta = editor->isVisible();
        seams.dialogs->answer(vcl::mrNo);
        QTest::mouseClick(editor->B_Sair, Qt::LeftButton);
    });
    editor->AlteraRegistro(lista->MainTable);
    EXPECT_TRUE(aberta);
    EXPECT_EQ(seams.dialogs->texts(), (QStringList{u"Dados alterados. Deseja gravar o registro?"_s,
                                                   u"Dados alterados. Deseja gravar o registro?"_s}));
    // No record was located, so the edit was on the first client, whose name must be unchanged
    // after No.
    EXPECT_EQ(nome(1), u"Cliente 001"_s);

    seams.dialogs->clear();
    seams.dialogs->answer(vcl::mrNo);
    // With true the routine asks, and the queued No keeps the three records.
    editor->ExcluiRegistro(lista->MainTable, true, 0);
    EXPECT_EQ(seams.dialogs->texts(), QStringList{u"Deseja excluir registro?"_s});
    EXPECT_EQ(seams.dialogs->last().type, vcl::mtConfirmation);
    EXPECT_EQ(lista->MainTable.RecordCount(), 3);
    enviadosXE.clear();
    // With false the answer comes as the argument, and mrYes deletes without one being queued.
    editor->ExcluiRegistro(lista->MainTable, false, vcl::mrYes);
    EXPECT_EQ(enviadosXE.filter(u"DELETE"_s),
              QStringList{u"DELETE FROM ZORPA.TESTE_CLIENTE WHERE ID = :OLD_ID"_s});
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA.TESTE_CLIENTE"_s).toInt(), 2);
    EXPECT_EQ(editor->commits, 0);
    lista->Free();
}

TEST_F(XeTest, SingleWindowWithoutSearchPanelHidesItsSearchItems)
{
    // The base form is created directly, with no descendant to give it a title or a search panel,
    // so the checks see its defaults.
    auto* janela = vcl::createForm<fw::TCF_Single_FormXE>(fw::Aplicacao(), u"F_SingleXE"_s);
    EXPECT_EQ(janela->Caption(), u"<coloque um título aqui>"_s);
    EXPECT_FALSE(janela->Localizar->Visible());
    EXPECT_FALSE(janela->LimparFiltro->Visible());
    EXPECT_EQ(janela->Sair1->ShortCut(), vcl::ShortCut(vcl::VK_F4, Qt::ControlModifier));
    janela->Show();
    QTest::keyClick(janela, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(janela->isVisible());
    janela->Free();
}
