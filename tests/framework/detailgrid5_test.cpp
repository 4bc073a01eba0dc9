// The record editor base on real widgets and the host's database: the save
// sequence and its failures, delete, the close prompt, read-only mode, the
// exit check before a save, "Novo" and the consult mode.

#include "BasesFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Writes into the record the dataset stands on, so it is called from inside the modal step, once
// the list's button has put the dataset into insert. Names pass through UTF-8 because some carry
// accents.
void defineItem(db::DataSet& d, int codigo, const char* nome, int qtd)
{
    d.FieldByName(u"CODIGO"_s).setAsInteger(codigo);
    d.FieldByName(u"NOME"_s).setAsString(QString::fromUtf8(nome));
    d.FieldByName(u"QTD"_s).setAsInteger(qtd);
}

}  // namespace

TEST_F(BasesTest, GravaPostsAppliesRunsOnCommitThenCommits)
{
    // The save has to behave the same whether it must open a transaction itself or finds one the
    // host has already opened.
    for (const bool hostComTransacao : {false, true}) {
        SCOPED_TRACE(hostComTransacao ? "the host holds an open transaction" : "no transaction open");
        auto* lista = abreLista();
        if (hostComTransacao) {
            host->startTransaction();
            executa(u"INSERT INTO ZORPA.TESTE_ITEM (CODIGO, NOME) VALUES (9, 'Do sistema')"_s);
        }
        // Three hooks write into this one list, so it shows their order as well as the transaction
        // flag each one saw (1 for open).
        QStringList passos;
        // The token is needed to take the log off again: host outlives this turn of the loop,
        // while the lambda refers to its local variables.
        const int t = host->addStatementLog([&](const db::StatementLogEntry& e) {
            if (e.sql.startsWith(QLatin1String("INSERT INTO ZORPA.TESTE_ITEM")))
                passos << u"apply tx=%1"_s.arg(host->inTransaction());
        });
        // Assigning BeforePost replaces the form's own name check, so the old handler is kept and
        // called from the new one.
        const auto verificaNome = lista->MainTable.BeforePost;
        lista->MainTable.BeforePost = [&, verificaNome](db::DataSet& d) {
            passos << u"post tx=%1"_s.arg(host->inTransaction());
            verificaNome(d);
        };
        // The handler gets false for a save. The cache is expected to be still pending here
        // although the insert has been sent: it is emptied only later, so a failure in this
        // handler would still find the record there.
        lista->Detalhe->OnCommit = [&](bool exclusao) {
            passos << u"OnCommit(%1) tx=%2 cache=%3"_s
                          .arg(exclusao)
                          .arg(host->inTransaction())
                          .arg(lista->MainTable.UpdatesPending());
        };
        // The step runs when the window of that name is shown, so it must be registered before the
        // click on B_Novo that shows it.
        seams.modal->on(u"F_ItemDetalhe"_s, [&](vcl::Form&) {
            defineItem(lista->MainTable, 4, "Maminha", 40);
            lista->Detalhe->B_Grava->Click();
        });
        lista->B_Novo->Click();
        host->removeStatementLog(t);

        // The post already sees tx=1 in the turn where no transaction was open, so the save opens
        // it before posting, not just before applying.
        EXPECT_EQ(passos, (QStringList{u"post tx=1"_s, u"apply tx=1"_s,
                                       u"OnCommit(0) tx=1 cache=1"_s}));
        EXPECT_FALSE(host->inTransaction());
        EXPECT_FALSE(lista->MainTable.UpdatesPending());
        host->rollback();   // nothing is left to roll back: the host's row went with the record
        QStringList esperado{u"Picanha"_s, u"Costela"_s, u"Fraldinha"_s,
                             u"Maminha"_s};
        if (hostComTransacao) esperado << u"Do sistema"_s;
        EXPECT_EQ(nomes(), esperado);
        // The fixture's own items have codes up to 3, so this removes what the turn added and the
        // next one starts from the same three rows.
        executa(u"DELETE FROM ZORPA.TESTE_ITEM WHERE CODIGO > 3"_s);
        lista->Free();
    }
}

// A child's handler that saves its parent first, while the parent's save is
// running, neither writes the record twice nor commits the running save.
TEST_F(BasesTest, ASaveAskedForDuringTheSaveIsTheRunningSavesWork)
{
    auto* lista = abreLista();
    int insercoes = 0;
    const int t = host->addStatementLog([&](const db::StatementLogEntry& e) {
        if (e.sql.startsWith(QLatin1String("INSERT INTO ZORPA.TESTE_ITEM"))) ++insercoes;
    });
    bool txNoAninhado = false;
    lista->Detalhe->OnCommit = [&](bool) {
        // This call comes from within the outer save, after its insert was sent and before its
        // commit. It has to return without posting, applying or committing anything.
        lista->Detalhe->Grava();
        // Read after the inner call, because a commit made inside it would already have closed the
        // transaction.
        txNoAninhado = host->inTransaction();
    };
    seams.modal->on(u"F_ItemDetalhe"_s, [&](vcl::Form&) {
        defineItem(lista->MainTable, 4, "Maminha", 40);
        lista->Detalhe->B_Grava->Click();
    });
    lista->B_Novo->Click();
    host->removeStatementLog(t);
    // The record is still in the cache when the inner save is asked for, so a second apply would
    // have counted 2.
    EXPECT_EQ(insercoes, 1);
    EXPECT_TRUE(txNoAninhado);
    EXPECT_FALSE(host->inTransaction());
    EXPECT_FALSE(lista->MainTable.UpdatesPending());
    executa(u"DELETE FROM ZORPA.TESTE_ITEM WHERE CODIGO > 3"_s);
    lista->Free();
}

TEST_F(BasesTest, AFailedSaveKeepsTheEditorOpenWithItsRecord)
{
    struct Caso {
        const char* nome;
        int codigo;
        const char* item;
        const char* mensagem;   // the check's, or none
        bool erroNaJanela;      // the database error reached the error window
        bool cacheMantido;      // the posted record is still waiting in the cache
    };
    // An empty name is stopped before the post, so nothing reaches the cache and the check's own
    // message is all the user sees. Code 1 belongs to Picanha: that record passes the check and is
    // posted, then the insert fails, so the cache keeps it and the error window opens.
    const Caso casos[] = {
        {"a check in BeforePost cancels silently", 4, "", "Informe o nome do item.", false, false},
        {"a failing apply rolls back and keeps the cache", 1, "Duplicado", nullptr, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        seams.dialogs->clear();
        auto* lista = abreLista();
        // These start with values that fail the checks below, in particular closed, inactive and
        // in a transaction, so a modal step that never ran cannot pass for a good result.
        bool abertoDepoisDaFalha = false;
        db::DataSetState estado = db::DataSetState::Inactive;
        bool cache = false;
        bool transacao = true;
        QStringList gravados;
        seams.modal->on(u"F_ItemDetalhe"_s, [&](vcl::Form&) {
            defineItem(lista->MainTable, c.codigo, c.item, 5);
            lista->Detalhe->B_Grava->Click();
            // Everything is read between the two saves, as the second one succeeds and closes the
            // window.
            abertoDepoisDaFalha = !lista->Detalhe->ModalEnded();
            estado = lista->MainTable.State();
            cache = lista->MainTable.UpdatesPending();
            transacao = host->inTransaction();
            // nomes reads the table, so this tells whether the failed save left a row behind.
            gravados = nomes();
            // Mended, the same record saves.
            defineItem(lista->MainTable, 7, "Acém", 5);
            // Code 7 with a name clears both reasons for failure. The second save works on the
            // same record in the same window, so no state of the failed one may stand in its way.
            lista->Detalhe->B_Grava->Click();
        });
        lista->B_Novo->Click();

        EXPECT_TRUE(abertoDepoisDaFalha);
        // Either state will do: the point is that the record can still be changed and saved again.
        EXPECT_TRUE(estado == db::DataSetState::Insert || estado == db::DataSetState::Edit);
        EXPECT_EQ(cache, c.cacheMantido);
        EXPECT_FALSE(transacao);
        EXPECT_EQ(gravados.size(), 3);
        EXPECT_EQ(erroMostrado(), c.erroNaJanela);
        if (c.mensagem) {
            EXPECT_EQ(seams.dialogs->texts().value(0), QString::fromUtf8(c.mensagem));
        }
        // Index 3 is the first row after the fixture's three items.
        EXPECT_EQ(nomes().value(3), u"Acém"_s);
        executa(u"DELETE FROM ZORPA.TESTE_ITEM WHERE CODIGO > 3"_s);
        lista->Free();
    }
}

TEST_F(BasesTest, DeleteAsksOrNotAndRestoresTheRowOnFailure)
{
    // pergunta and retorno go straight to ExcluiRegistro. When it asks, the user's answer decides
    // and retorno is 0; when it does not ask, retorno takes the place of the answer, and anything
    // but Yes, such as the 0 of the fourth case, leaves the row alone.
    struct Caso {
        const char* nome;
        bool pergunta;
        int retorno;
        int resposta;       // the user's answer when asked
        bool falhaBanco;    // the delete statement fails
        bool excluido;
    };
    const Caso casos[] = {
        {"asked, No keeps the row", true, 0, vcl::mrNo, false, false},
        {"asked, Yes deletes", true, 0, vcl::mrYes, false, true},
        {"not asked, Yes given deletes", false, vcl::mrYes, 0, false, true},
        {"not asked, nothing given does nothing", false, 0, 0, false, false},
        {"a failing delete brings the row back", false, vcl::mrYes, 0, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        seams.dialogs->clear();
        auto* lista = abreLista();
        QStringList commits;
        // OnCommit gets true for a delete, recorded as "1". It must stay silent when the row is
        // kept, including when the statement fails.
        lista->Detalhe->OnCommit = [&](bool exclusao) { commits << QString::number(exclusao); };
        // A statement on a table that does not exist makes the database refuse the delete once it
        // is sent, so the row has to be brought back.
        if (c.falhaBanco)
            lista->UPD_MainTable.DeleteSQL().setLines({u"DELETE FROM ZORPA.NAO_EXISTE WHERE X = :OLD_CODIGO"_s});
        // The row is noted as a list of SQL values before it goes, so that it can be inserted
        // again at the end. This works with plain quotes because the fixture's names contain none.
        const QString atual = u"%1, '%2', %3"_s
                                  .arg(lista->MainTable.FieldByName(u"CODIGO"_s).AsInteger())
                                  .arg(lista->MainTable.FieldByName(u"NOME"_s).AsString())
                                  .arg(lista->MainTable.FieldByName(u"QTD"_s).AsInteger());
        if (c.pergunta) seams.dialogs->answer(c.resposta);
        if (c.falhaBanco) {
            // The method is called directly, without a button in between, so the database error
            // must come out to the caller after the row has been restored.
            EXPECT_ANY_THROW(lista->Detalhe->ExcluiRegistro(lista->MainTable, c.pergunta, c.retorno));
        } else {
            lista->Detalhe->ExcluiRegistro(lista->MainTable, c.pergunta, c.retorno);
        }
        // The whole list is compared, so an unexpected question in the cases that should not ask
        // fails too.
        EXPECT_EQ(seams.dialogs->texts(),
                  c.pergunta ? QStringList{u"Deseja excluir registro?"_s} : QStringList());
        if (c.pergunta) {
            EXPECT_EQ(seams.dialogs->last().buttons, vcl::mbYesNo);
        }
        // nomes looks at the table and RecordCount at the dataset; both have to agree, or the list
        // would show something the database does not hold.
        EXPECT_EQ(nomes().size(), c.excluido ? 2 : 3);
        EXPECT_EQ(lista->MainTable.RecordCount(), c.excluido ? 2 : 3);
        // A failed delete leaves nothing waiting, unlike a failed save, which keeps its record in
        // the cache for another try.
        EXPECT_FALSE(lista->MainTable.UpdatesPending());
        EXPECT_FALSE(host->inTransaction());
        EXPECT_EQ(commits, c.excluido ? QStringList{u"1"_s} : QStringList());
        if (c.excluido) executa(u"INSERT INTO ZORPA.TESTE_ITEM (CODIGO, NOME, QTD) VALUES (%1)"_s.arg(atual));
        lista->Free();
    }
}

TEST_F(BasesTest, ClosingWithChangesAsksYesNoCancel)
{
    struct Caso {
        const char* nome;
        int resposta;
        const char* novoNome;
        bool ficaAberto;
        const char* gravado;   // the first item's name afterwards
    };
    const Caso casos[] = {
        {"Cancel keeps the window open", vcl::mrCancel, "Picanha Nobre", true, "Picanha"},
        {"Yes saves and closes", vcl::mrYes, "Picanha Nobre", false, "Picanha Nobre"},
        {"Yes with a failing check stays open in edit", vcl::mrYes, "", true, "Picanha"},
        {"No drops the change and closes", vcl::mrNo, "Picanha Nobre", false, "Picanha"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        seams.dialogs->clear();
        auto* lista = abreLista();
        bool aberto = false;
        db::DataSetState estado = db::DataSetState::Inactive;
        seams.modal->on(u"F_ItemDetalhe"_s, [&](vcl::Form&) {
            // The change goes straight into the field, and this is what makes B_Sair ask. An empty
            // novoNome is the one the name check refuses, so answering Yes then cannot save.
            lista->MainTable.FieldByName(u"NOME"_s).setAsString(QString::fromUtf8(c.novoNome));
            seams.dialogs->answer(c.resposta);
            lista->Detalhe->B_Sair->Click();
            aberto = !lista->Detalhe->ModalEnded();
            estado = lista->MainTable.State();
            // A window that stayed open has to be closed for the modal step to end, and No does
            // that without saving. The state is read before this, since the second close changes
            // it.
            if (aberto) {
                seams.dialogs->answer(vcl::mrNo);
                lista->Detalhe->B_Sair->Click();
            }
        });
        lista->B_Altera->Click();
        // Only the first question is compared, because the cases that stay open ask a second time
        // on the way out.
        EXPECT_EQ(seams.dialogs->texts().value(0), u"Dados alterados. Deseja gravar o registro?"_s);
        EXPECT_EQ(seams.dialogs->shown().front().buttons, vcl::mbYesNoCancel);
        EXPECT_EQ(aberto, c.ficaAberto);
        if (c.ficaAberto) {
            EXPECT_EQ(estado, db::DataSetState::Edit);
        }
        EXPECT_EQ(nomes().value(0), QString::fromUtf8(c.gravado));
        EXPECT_EQ(lista->MainTable.State(), db::DataSetState::Browse);
        // After No or Cancel the old name must be back in the dataset too, not just untouched in
        // the table.
        EXPECT_EQ(lista->MainTable.FieldByName(u"NOME"_s).AsString(), QString::fromUtf8(c.gravado));
        // Only a successful Yes renames the item; putting the name back in every case keeps them
        // independent.
        executa(u"UPDATE ZORPA.TESTE_ITEM SET NOME = 'Picanha' WHERE CODIGO = 1"_s);
        lista->Free();
    }
}

TEST_F(BasesTest, ReadOnlyModeDisablesWhatWritesUntilTheNextNewRecord)
{
    // With this denial the editor opens read-only; the call with three zeros further down lifts it
    // again.
    nega(0, 1, 0);
    auto* lista = abreLista();
    TF_ItemDetalhe* d = lista->Detalhe;
    struct Estado {
        bool grava, novo, grava1, novo1, sair, sair1, gradeSomenteLeitura, dadosSomenteLeitura;
        QString nomeDepoisDeDigitar;
    };
    // The states are gathered in one go while the window is showing, because they have to be
    // checked after it has closed and given them up.
    const auto estado = [&] {
        return Estado{d->B_Grava->Enabled(), d->B_Novo->Enabled(), d->Grava1->Enabled(),
                      d->Novo1->Enabled(),   d->B_Sair->Enabled(), d->Sair1->Enabled(),
                      d->GradeFilhos->ReadOnly(), lista->MainTable.ReadOnly(),
                      lista->MainTable.FieldByName(u"NOME"_s).AsString()};
    };
    // Two read-only showings in a row: the second must not record the states the first disabled.
    for (int vez = 0; vez < 2; ++vez) {
        Estado visto{};
        seams.modal->on(u"F_ItemDetalhe"_s, [&](vcl::Form&) {
            // Real key presses go to the widget, so this tests what a user could do and not merely
            // the property values.
            d->EditNome->SetFocus();
            QTest::keyClicks(d->EditNome, "X");
            // Taking the focus away makes the edit hand over whatever it accepted, so a typed X
            // would reach the field before NOME is read.
            d->SetActiveControl(nullptr);
            visto = estado();
            // Leaving must stay possible in read-only mode, so the menu item is used here and the
            // button in the last showing.
            d->Sair1->Click();
        });
        lista->B_Altera->Click();
        EXPECT_FALSE(visto.grava || visto.novo || visto.grava1 || visto.novo1);
        EXPECT_TRUE(visto.sair && visto.sair1);
        EXPECT_TRUE(visto.gradeSomenteLeitura);
        EXPECT_TRUE(visto.dadosSomenteLeitura);
        EXPECT_EQ(visto.nomeDepoisDeDigitar, u"Picanha"_s);
    }
    EXPECT_EQ(seams.dialogs->count(), 0);   // closing never asked
    EXPECT_EQ(nomes().value(0), u"Picanha"_s);
    // The list's query is free again for the list's own operations.
    EXPECT_FALSE(lista->MainTable.ReadOnly());

    nega(0, 0, 0);
    Estado visto{};
    seams.modal->on(u"F_ItemDetalhe"_s, [&](vcl::Form&) {
        visto = estado();
        d->B_Sair->Click();
    });
    lista->B_Novo->Click();
    // Everything is enabled again only if the states restored are those from before the first
    // read-only showing.
    EXPECT_TRUE(visto.grava && visto.novo && visto.grava1 && visto.novo1 && visto.sair && visto.sair1);
    EXPECT_FALSE(visto.gradeSomenteLeitura);
    EXPECT_FALSE(visto.dadosSomenteLeitura);
    EXPECT_EQ(d->mostrado, 3);   // the show handler came back with the new record
    lista->Free();
}

TEST_F(BasesTest, TheFocusedEditsExitCheckRunsOnceBeforeTheSave)
{
    for (const bool recusa : {false, true}) {
        SCOPED_TRACE(recusa ? "the check refuses: nothing is saved" : "the check passes");
        seams.dialogs->clear();
        auto* lista = abreLista();
        TF_ItemDetalhe* d = lista->Detalhe;
        int verificacoes = 0;
        // The counter tells a check that ran once from one that was skipped or repeated, and the
        // sender must be the edit itself, as it is for a normal exit.
        d->EditQtd->OnExit = [&](vcl::Component* s) {
            ++verificacoes;
            EXPECT_EQ(s, d->EditQtd);
            if (recusa) {
                d->application()->MessageDlg(u"Quantidade inválida."_s, vcl::mtWarning, vcl::mbOK);
                // The user has already been told, so Abort only has to break off the save that led
                // here.
                rtl::Abort();
            }
        };
        bool aberto = false;
        QString focado;
        seams.modal->on(u"F_ItemDetalhe"_s, [&](vcl::Form&) {
            defineItem(lista->MainTable, 4, "Maminha", 1);
            d->EditQtd->SetFocus();
            // QTD already shows 1, so the old text is selected to let the typed 44 replace it
            // instead of joining it.
            d->EditQtd->selectAll();
            QTest::keyClicks(d->EditQtd, "44");
            // The click comes from code while the focus is still in EditQtd, so the save itself
            // has to run the exit check and collect the typed 44 before it posts.
            d->B_Grava->Click();
            aberto = !d->ModalEnded();
            // There may be no active control, for instance once the window has closed, and then
            // the name stays empty.
            focado = d->ActiveControl() ? d->ActiveControl()->Name() : QString();
            if (aberto) {
                // Without the handler the way out is not refused a second time and the count stays
                // at 1.
                d->EditQtd->OnExit = nullptr;
                seams.dialogs->answer(vcl::mrNo);
                d->B_Sair->Click();
            }
        });
        lista->B_Novo->Click();
        // One run is expected in both turns: when the check passes, closing the window afterwards
        // must not repeat it.
        EXPECT_EQ(verificacoes, 1);
        EXPECT_EQ(aberto, recusa);
        if (recusa) {
            EXPECT_EQ(focado, u"EditQtd"_s);
            EXPECT_EQ(nomes().size(), 3);
        } else {
            // The record was given 1, so finding 44 in the table shows that the text still in the
            // edit went into the save.
            EXPECT_EQ(valor(u"SELECT QTD FROM ZORPA.TESTE_ITEM WHERE CODIGO = 4"_s).toInt(), 44);
        }
        executa(u"DELETE FROM ZORPA.TESTE_ITEM WHERE CODIGO > 3"_s);
        lista->Free();
    }
}

TEST_F(BasesTest, NovoSavesInsertsAndShowsAgainConsultaRestoresEachState)
{
    auto* lista = abreLista();
    TF_ItemDetalhe* d = lista->Detalhe;
    db::DataSetState depoisDoNovo = db::DataSetState::Inactive;
    int mostradoDepoisDoNovo = 0;
    seams.modal->on(u"F_ItemDetalhe"_s, [&](vcl::Form&) {
        defineItem(lista->MainTable, 4, "Maminha", 4);
        // This is the editor's own button: it saves Maminha, begins another record and runs the
        // show handler again while the window stays open. mostrado therefore reaches 2, once for
        // the opening and once for the new record.
        d->B_Novo->Click();
        depoisDoNovo = lista->MainTable.State();
        mostradoDepoisDoNovo = d->mostrado;
        d->B_Sair->Click();
    });
    lista->B_Novo->Click();
    EXPECT_EQ(nomes().value(3), u"Maminha"_s);
    EXPECT_EQ(depoisDoNovo, db::DataSetState::Insert);
    EXPECT_EQ(mostradoDepoisDoNovo, 2);
    EXPECT_EQ(lista->MainTable.RecordCount(), 4);   // the empty new record went with the window

    // Consult: the four saving controls are off while it shows, then each gets its own state back.
    d->B_Novo->SetEnabled(false);
    // Starts as true, so the check below fails if the window is never shown.
    bool algumLigado = true;
    seams.modal->on(u"F_ItemDetalhe"_s, [&](vcl::Form&) {
        algumLigado = d->B_Grava->Enabled() || d->B_Novo->Enabled() || d->Grava1->Enabled() || d->Novo1->Enabled();
        d->B_Sair->Click();
    });
    // Called directly on the record the list stands on, with no new or edited record behind it.
    d->ConsultaRegistro(lista->MainTable);
    EXPECT_FALSE(algumLigado);
    // B_Novo was off before the consult and must come out off while the other three come out on.
    // Simply enabling all four on closing would fail here.
    EXPECT_FALSE(d->B_Novo->Enabled());
    EXPECT_TRUE(d->B_Grava->Enabled() && d->Grava1->Enabled() && d->Novo1->Enabled());
    lista->Free();
}
