// The older list window and record editor as a pair over the fixture table:
// permissions, new, change, delete, the save order inside one transaction,
// read-only mode, the close prompt, the keys, the title sort, the criteria
// filter and the refresh of the current row.

#include "LegacyFixture.h"

#include "JanelasConta.h"
#include "framework/U_Erro.h"
#include "framework/legacy/C_FiltroGlobal.h"
#include "framework/legacy/U_Listagem.h"
#include "framework/legacy/U_ZORPA.h"
#include "framework/U_Relatorio_Default5.h"
#include "report/Viewer.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Exercises the list window and its editor through their buttons, menus and keys, and checks the
// outcome in the list's dataset, in the table and in the recorded statements. The list owns the
// query Q_Conta and opens the editor on it, so both windows work on the same current record. An
// editor run is modal: a test queues its script and the dialog answers first, then clicks the
// list's button, and goes on once the run has ended. Tests that type or press keys call mostra()
// first, because keys need an active window.
class ListaEditor : public LegacyTest {
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        lista = vcl::createForm<TF_ListaConta>(fw::Aplicacao());
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp failed, possibly before the window was created.
        if (lista) lista->Free();
        LegacyTest::TearDown();
    }

    // Shows the list and waits until it is the active window. The ASSERT leaves only this helper,
    // not the test that called it, though the test is still marked as failed.
    void mostra()
    {
        lista->Show();
        ASSERT_TRUE(vcl::testing::activate(lista));
    }

    // Reads the table through the host connection, past the list's dataset, so it shows what was
    // written and not what the grid holds.
    QStringList nomes(const QString& sql = u"SELECT NOME FROM ZORPA.CP_CONTA ORDER BY ID"_s)
    {
        QStringList l;
        auto c = host->openCursor(sql, {});
        std::vector<rtl::Variant> row;
        while (c->next(row)) l << row.front().toString();
        return l;
    }
    // Walks the list's own dataset in its current order, then returns to the bookmarked row so
    // that the current record is the same as before the call.
    QStringList nomesNaLista()
    {
        QStringList l;
        db::Query& q = lista->Q_Conta;
        const db::Bookmark b = q.GetBookmark();
        for (q.First(); !q.Eof(); q.Next()) l << q.FieldByName(u"NOME"_s).AsString();
        q.GotoBookmark(b);
        return l;
    }
    // Committed rows, as another session sees them.
    int confirmadas(const QString& tabela)
    {
        // A second connection to the same database file does not see what the first has yet to
        // commit.
        auto outra = hostdb::openDatabase(arquivo);
        auto c = outra->openCursor(u"SELECT COUNT(*) FROM "_s + tabela, {});
        std::vector<rtl::Variant> row;
        return c->next(row) ? row.front().toInt() : -1;
    }
    static void digita(vcl::CustomEdit* e, const QString& texto)
    {
        // Focus and selection come first, so the typing replaces the old text. Typing an empty
        // string would press no key at all, hence the Backspace that clears the selection.
        e->SetFocus();
        e->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, texto);
    }

    // The texts of the listing's pages, printed through Imprime1 to its preview.
    QStringList textosImpressos()
    {
        QStringList textos;
        seams.modal->on(u"QRPreview"_s, [&](vcl::Form& f) {
            auto& previa = static_cast<fw::TQRPreview&>(f);
            // The pages are read straight from the document, so they must all be generated before
            // the loop.
            previa.Viewer->EnsureGenerated();
            for (const report::Page& p : previa.Viewer->document()->pages) textos << p.texts();
            f.Close();
        });
        lista->Imprime1->Click();
        return textos;
    }

    TF_ListaConta* lista = nullptr;
};

}  // namespace

TEST_F(ListaEditor, PermissionsShapeTheToolbarWhenShown)
{
    struct Caso {
        int noInsert, noUpdate, noDelete;
        bool novo;
        const char* altera;
        bool exclui;
    };
    // Without the right to update, the button stays enabled and only changes its caption to
    // &Visualiza, since the record may still be looked at.
    const Caso casos[] = {
        {0, 0, 0, true, "&Altera", true},
        {1, 0, 0, false, "&Altera", true},
        {0, 1, 0, true, "&Visualiza", true},
        {0, 0, 1, true, "&Altera", false},
        {1, 1, 1, false, "&Visualiza", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.noInsert << c.noUpdate << c.noDelete);
        direitos(c.noInsert, c.noUpdate, c.noDelete);
        // The rights take effect when the window is shown, so each case hides it and shows it
        // again after setting them.
        lista->Hide();
        lista->Show();
        EXPECT_EQ(lista->B_Novo->Enabled(), c.novo);
        EXPECT_EQ(lista->Novo1->Enabled(), c.novo);
        EXPECT_EQ(lista->B_Altera->Caption(), QString::fromLatin1(c.altera));
        EXPECT_TRUE(lista->B_Altera->Enabled());
        EXPECT_EQ(lista->B_Exclui->Enabled(), c.exclui);
        EXPECT_EQ(lista->Exclui1->Enabled(), c.exclui);
        // Disabled whatever the rights are; printing goes through Imprime1 and Ctrl+P instead.
        EXPECT_FALSE(lista->B_Print->Enabled());
    }
    EXPECT_EQ(fw::NomeFormAtual, u"F_ListaConta"_s);
    EXPECT_TRUE(fw::EntryGridCriado);
    EXPECT_TRUE(lista->Q_Conta.Active());
    EXPECT_EQ(lista->GetSQLPrincipal(), lista->Q_Conta.SQL().Text());
}

TEST_F(ListaEditor, NewChangeDeleteSaveInOneTransactionEach)
{
    mostra();
    TF_EditorConta* ed = lista->editor;
    // New: the editor's Novo fills the key; the user types the rest.
    seams.modal->push([&](vcl::Form&) {
        // By the time the editor runs, the list has already put the shared dataset into insert
        // mode.
        EXPECT_EQ(lista->Q_Conta.State(), db::DataSetState::Insert);
        EXPECT_EQ(ed->ActiveControl(), ed->DBEditNome);   // FirstTabField
        digita(ed->DBEditNome, u"DELTA"_s);
        digita(ed->DBEditValor, u"40"_s);
        ed->B_Grava->Click();
    });
    lista->B_Novo->Click();
    EXPECT_FALSE(ed->isVisible());
    EXPECT_EQ(nomes(), (QStringList{"ALFA", "BETA", "GAMA", "DELTA"}));
    // The record first, then the hook, in the editor's transaction, committed.
    ASSERT_GE(posicaoEnviado(u"INSERT INTO ZORPA.CP_CONTA ("_s), 0);
    // The opening parenthesis in the search text keeps the CP_CONTA search from matching
    // CP_CONTA_LOG, whose name begins the same way.
    EXPECT_GT(posicaoEnviado(u"INSERT INTO ZORPA.CP_CONTA_LOG"_s),
              posicaoEnviado(u"INSERT INTO ZORPA.CP_CONTA ("_s));
    EXPECT_EQ(confirmadas(u"ZORPA.CP_CONTA"_s), 4);
    EXPECT_EQ(confirmadas(u"ZORPA.CP_CONTA_LOG"_s), 1);
    EXPECT_FALSE(host->inTransaction());
    // Nothing is left waiting in the dataset, so a later save cannot send the same record twice.
    EXPECT_FALSE(lista->Q_Conta.UpdatesPending());

    // Change the current row: saved, and the list shows the database's values.
    ASSERT_TRUE(lista->Q_Conta.Locate(u"ID"_s, 2));
    seams.modal->push([&](vcl::Form&) {
        digita(ed->DBEditNome, u"BETA2"_s);
        ed->B_Grava->Click();
    });
    lista->B_Altera->Click();
    EXPECT_EQ(nomes(), (QStringList{"ALFA", "BETA2", "GAMA", "DELTA"}));
    EXPECT_EQ(lista->Q_Conta.FieldByName(u"NOME"_s).AsString(), u"BETA2"_s);

    // Delete asks first: No changes nothing, Yes deletes and runs the hook as deleting.
    seams.dialogs->answer(vcl::mrNo);
    lista->B_Exclui->Click();
    EXPECT_EQ(seams.dialogs->last().text, u"Deseja excluir registro?"_s);
    // Three fixture rows plus DELTA: the refused deletion removed none.
    EXPECT_EQ(nomes().size(), 4);
    seams.dialogs->answer(vcl::mrYes);
    lista->B_Exclui->Click();
    EXPECT_EQ(nomes(), (QStringList{"ALFA", "GAMA", "DELTA"}));
    // The hook marks its log row when it runs for a deletion, which tells this row from those of
    // the two saves.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA.CP_CONTA_LOG WHERE EXCLUIU = 1"_s).toInt(), 1);
    EXPECT_EQ(confirmadas(u"ZORPA.CP_CONTA"_s), 3);
}

TEST_F(ListaEditor, AFailingHookRollsBackRecordAndHookAndKeepsTheWindowOpen)
{
    mostra();
    TF_EditorConta* ed = lista->editor;
    // Makes the hook fail after the record has been sent, which is the case where a rollback has
    // something to undo.
    ed->falhaGancho = true;
    bool aberta = false;
    seams.modal->push([&](vcl::Form& f) {
        digita(ed->DBEditNome, u"DELTA"_s);
        ed->B_Grava->Click();
        aberta = !f.ModalEnded();
        // The record began in insert mode and is in edit mode after the failed save, so it can be
        // corrected and saved again.
        EXPECT_EQ(lista->Q_Conta.State(), db::DataSetState::Edit);   // the user's values stay
        EXPECT_EQ(ed->DBEditNome->Text(), u"DELTA"_s);
        // A failing check also keeps it open, silently after its message.
        ed->falhaGancho = false;
        digita(ed->DBEditNome, QString());
        ed->B_Grava->Click();
        EXPECT_FALSE(f.ModalEnded());
        // The record is still changed, so Sair asks about saving; No is what lets the window close
        // without another attempt.
        seams.dialogs->answer(vcl::mrNo);
        ed->B_Sair->Click();
    });
    lista->B_Novo->Click();
    EXPECT_TRUE(aberta);
    // The two failures report differently: the hook's exception reaches the error window, the
    // missing name gives an ordinary message.
    EXPECT_EQ(fw::F_Erro->sMensagemTecnica, u"falha no gancho"_s);
    EXPECT_TRUE(mensagens().contains(u"ATENÇÃO! Nome não informado. Por favor verifique!"_s));
    EXPECT_EQ(nomes().size(), 3);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA.CP_CONTA_LOG"_s).toInt(), 0);
    EXPECT_FALSE(host->inTransaction());
    // The abandoned new record has left the list's dataset too, not only the table.
    EXPECT_EQ(lista->Q_Conta.RecordCount(), 3);
}

TEST_F(ListaEditor, NovoSavesAndStartsAnotherRecord)
{
    mostra();
    TF_EditorConta* ed = lista->editor;
    int mostras = 0;
    // This takes the place of the window's OnShow handler, so it has to call FormShow itself;
    // otherwise the count would come at the price of the window's own preparation.
    ed->OnShow = [&](vcl::Component* s) {
        ++mostras;
        ed->FormShow(s);
    };
    seams.modal->push([&](vcl::Form& f) {
        digita(ed->DBEditNome, u"DELTA"_s);
        ed->B_Novo->Click();
        EXPECT_FALSE(f.ModalEnded());
        EXPECT_EQ(lista->Q_Conta.State(), db::DataSetState::Insert);
        // The second record has been given a key of its own, as the first was, though the window
        // never closed in between.
        EXPECT_EQ(lista->Q_Conta.FieldByName(u"ID"_s).AsInteger(), 11);
        digita(ed->DBEditNome, u"EPSILON"_s);
        QTest::keyClick(ed->DBEditNome, Qt::Key_S, Qt::ControlModifier);   // Ctrl+S saves and closes
    });
    lista->B_Novo->Click();
    EXPECT_EQ(mostras, 2);   // the second record started like a freshly shown window
    EXPECT_EQ(nomes(), (QStringList{"ALFA", "BETA", "GAMA", "DELTA", "EPSILON"}));
}

TEST_F(ListaEditor, ClosingAChangedRecordAsksFirst)
{
    mostra();
    TF_EditorConta* ed = lista->editor;
    struct Caso {
        const char* nome;
        int resposta;
        const char* gravado;
    };
    // Yes comes last because it alone changes the row: the other two expect to find ALFA there.
    const Caso casos[] = {
        {"Cancel keeps the window open", vcl::mrCancel, "ALFA"},
        {"No discards the change", vcl::mrNo, "ALFA"},
        {"Yes saves it", vcl::mrYes, "ALTERADO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(lista->Q_Conta.Locate(u"ID"_s, 1));
        seams.dialogs->clear();
        seams.modal->push([&](vcl::Form& f) {
            digita(ed->DBEditNome, u"ALTERADO"_s);
            // Leaving the name edit passes its text on to the record before the window is asked to
            // close.
            ed->DBEditValor->SetFocus();
            seams.dialogs->answer(c.resposta);
            f.close();   // the window's close box
            EXPECT_EQ(f.ModalEnded(), c.resposta != vcl::mrCancel);
            // After Cancel the run is still going. A second attempt answered with No ends it,
            // which is why that case too leaves ALFA in the table.
            if (!f.ModalEnded()) {
                seams.dialogs->answer(vcl::mrNo);
                QTest::keyClick(ed->DBEditValor, Qt::Key_Escape);   // Esc: Sair
            }
        });
        lista->B_Altera->Click();
        // The Cancel case asks twice, so only the first message is compared.
        EXPECT_EQ(mensagens().value(0), u"Dados alterados. Deseja gravar o registro?"_s);
        EXPECT_EQ(nomes().value(0), QString::fromLatin1(c.gravado));
        EXPECT_EQ(lista->Q_Conta.FieldByName(u"NOME"_s).AsString(), QString::fromLatin1(c.gravado));
        EXPECT_FALSE(lista->Q_Conta.UpdatesPending());
    }
    // Nothing changed: closing asks nothing.
    seams.dialogs->clear();
    seams.modal->push([&](vcl::Form& f) { f.close(); });
    lista->B_Altera->Click();
    EXPECT_EQ(seams.dialogs->count(), 0);
}

TEST_F(ListaEditor, ReadOnlyModeAndTheNextNewRecord)
{
    mostra();
    TF_EditorConta* ed = lista->editor;
    // Writes the state as one line, + for usable and - for not, so that a failed comparison shows
    // which control differs. The grid counts as usable when it is not read-only.
    auto estados = [&] {
        QStringList s;
        for (vcl::Control* b : std::initializer_list<vcl::Control*>{ed->B_Novo, ed->B_Grava, ed->B_Sair})
            s << b->Name() + (b->Enabled() ? "+" : "-");
        for (vcl::MenuItem* m : {ed->Novo1, ed->Grava1, ed->Sair1, ed->Adiciona1}) s << m->Name() + (m->Enabled() ? "+" : "-");
        s << u"grade"_s + (ed->DBGridItens->ReadOnly() ? "-" : "+");
        return s.join(u' ');
    };
    const QString normal = u"B_Novo+ B_Grava+ B_Sair+ Novo1+ Grava1+ Sair1+ Adiciona1+ grade+"_s;
    // Only the two ways out stay enabled in read-only mode.
    const QString leitura = u"B_Novo- B_Grava- B_Sair+ Novo1- Grava1- Sair1+ Adiciona1- grade-"_s;
    QStringList visto;
    // Handles each run that has no script of its own, so one handler serves all the openings below
    // and records the state each of them finds.
    seams.modal->fallback = [&](vcl::Form& f) {
        visto << estados();
        // Typing only in read-only mode tests that the text is dropped; in the other runs it would
        // change the record.
        if (ed->NO_Update) digita(ed->DBEditNome, u"IGNORADO"_s);
        f.close();
    };
    direitos(0, 1, 0);
    lista->B_Altera->Click();   // read-only: no question on closing, the typing is dropped
    lista->B_Altera->Click();   // twice in a row
    direitos(0, 0, 0);
    // One answer is enough, because the two read-only runs before it asked nothing.
    seams.dialogs->answer(vcl::mrNo);
    lista->B_Novo->Click();
    // The third entry shows that the read-only settings of the earlier runs do not stick to the
    // editor.
    EXPECT_EQ(visto, (QStringList{leitura, leitura, normal}));
    EXPECT_EQ(nomes().value(0), u"ALFA"_s);
    EXPECT_EQ(seams.dialogs->count(), 1);   // only the new record's question
    // Consult: saving and new switched off during the run only.
    visto.clear();
    lista->editor->ConsultaRegistro(&lista->Q_Conta);
    // Consulting differs from lacking the update right: the grid and its Adiciona1 item stay
    // usable here, while in read-only mode they are off.
    EXPECT_EQ(visto, (QStringList{u"B_Novo- B_Grava- B_Sair+ Novo1- Grava1- Sair1+ Adiciona1+ grade+"_s}));
    EXPECT_EQ(estados(), normal);
}

TEST_F(ListaEditor, KeysOfTheListAndTheEditor)
{
    mostra();
    // Enter always moves on in the list, also from a grid cell.
    lista->DBGrid1->SetFocus();
    // The key goes to the grid's inner view, the widget that receives the keyboard when a cell has
    // the focus.
    QTest::keyClick(lista->DBGrid1->view(), Qt::Key_Return);
    EXPECT_EQ(lista->ActiveControl(), lista->EditBusca);

    struct Caso {
        const char* nome;
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        const char* janela;       // the modal window it opens ("" none)
        const char* mensagem;     // the message it shows ("" none)
    };
    // A case names the window that the key opens or the message it brings up, and leaves the other
    // one empty. Ctrl+P opens the preview although B_Print is disabled.
    const Caso casos[] = {
        {"Ins: new", Qt::Key_Insert, Qt::NoModifier, "F_EditorConta", ""},
        {"Alt+Enter: change", Qt::Key_Return, Qt::AltModifier, "F_EditorConta", ""},
        {"Ctrl+Del: delete", Qt::Key_Delete, Qt::ControlModifier, "", "Deseja excluir registro?"},
        {"Ctrl+F: filter", Qt::Key_F, Qt::ControlModifier, "F_FiltroGlobal", ""},
        {"Ctrl+P: print, the button disabled", Qt::Key_P, Qt::ControlModifier, "QRPreview", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        seams.dialogs->clear();
        // The record of shown windows keeps growing, so its size before the key press marks where
        // this case's windows begin.
        const qsizetype antes = seams.modal->shown().size();
        // No to every question: the deletion is refused and a new record is discarded, so no case
        // changes the table for the next.
        seams.dialogs->rule = [](const vcl::DialogRequest&) { return vcl::mrNo; };
        QTest::keyClick(lista->EditBusca, c.tecla, c.mod);
        const QStringList novos = seams.modal->shown().mid(antes);
        EXPECT_EQ(novos.value(0), QString::fromLatin1(c.janela));
        if (*c.mensagem) {
            EXPECT_EQ(mensagens().value(0), QString::fromUtf8(c.mensagem));
        }
    }
    // In the editor: Enter leaves an edit, a memo keeps its Enter, Ins saves and starts another.
    TF_EditorConta* ed = lista->editor;
    seams.modal->push([&](vcl::Form& f) {
        digita(ed->DBEditNome, u"DELTA"_s);
        QTest::keyClick(ed->DBEditNome, Qt::Key_Return);
        EXPECT_EQ(ed->ActiveControl(), ed->DBEditValor);
        ed->Observacao->SetFocus();
        QTest::keyClick(ed->Observacao, Qt::Key_Return);
        EXPECT_EQ(ed->ActiveControl(), ed->Observacao);
        EXPECT_EQ(ed->Observacao->Text(), u"\n"_s);
        // Ins saves DELTA and begins another record, which Esc and the answer No then discard;
        // that is why the table ends with four rows.
        QTest::keyClick(ed->Observacao, Qt::Key_Insert);
        EXPECT_FALSE(f.ModalEnded());
        seams.dialogs->answer(vcl::mrNo);
        QTest::keyClick(ed->Observacao, Qt::Key_Escape);
        EXPECT_TRUE(f.ModalEnded());
    });
    // Removed so that the answer queued inside the script decides, and not the rule left from the
    // cases above.
    seams.dialogs->rule = nullptr;
    lista->B_Novo->Click();
    EXPECT_EQ(nomes(), (QStringList{"ALFA", "BETA", "GAMA", "DELTA"}));
    // Alt+F4 closes the list.
    QTest::keyClick(lista->EditBusca, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(lista->isVisible());
}

TEST_F(ListaEditor, TitleClickSortsAscendingThenDescending)
{
    mostra();
    // Calls the title handler directly with the column, so no mouse position in the grid header is
    // needed.
    auto clica = [&](const char* campo) { lista->OnCliqueTitulo(lista->DBGrid1->ColumnByFieldName(QString::fromLatin1(campo))); };
    const QString inicial = lista->Q_Conta.SQL().Text();
    clica("NOME");
    EXPECT_EQ(lista->Q_Conta.SQL().Text(), u"SELECT * FROM ("_s + inicial +
                                               u") X\r\n/* Clausula ORDER BY */\r\nORDER BY \"NOME\" ASC /* ORDER ASC */\r\n"_s);
    EXPECT_EQ(nomesNaLista(), (QStringList{"ALFA", "BETA", "GAMA"}));
    clica("NOME");
    // The second click on the same title turns the order round: GAMA, BETA, ALFA.
    EXPECT_EQ(nomesNaLista(), (QStringList{"GAMA", "BETA", "ALFA"}));
    EXPECT_TRUE(lista->Q_Conta.SQL().Text().endsWith(u"ORDER BY \"NOME\" DESC /* ORDER DESC */\r\n"_s));
    clica("VALOR");
    EXPECT_EQ(lista->Q_Conta.SQL().Text().count(u"SELECT * FROM ("_s), 1);   // wrapped once
    // A click on another title replaces the earlier sort clause instead of adding to it.
    EXPECT_EQ(lista->Q_Conta.SQL().Text().count(u"ORDER BY \""_s), 1);
    // Only the quoted column name is kept here for an ascending sort, without a direction.
    EXPECT_EQ(lista->ULTIMO_ORDER_BY_Filtro, u"\"VALOR\""_s);
    // A depth of zero means that each wait cursor was taken back; the history below shows that one
    // was really set.
    EXPECT_EQ(seams.cursor->depth(), 0);
    EXPECT_EQ(seams.cursor->history().back(), vcl::crSQLWait);
}

TEST_F(ListaEditor, TheCriteriaDialogWrapsTheInitialSql)
{
    mostra();
    const QString inicial = lista->Q_Conta.SQL().Text();
    // Opens the dialog through the list's button, types the criterion and leaves by OK or Cancela,
    // so a single call is one complete use of the filter.
    auto filtra = [&](const QString& criterio, bool ok) {
        seams.modal->push([&, criterio, ok](vcl::Form& f) {
            auto& d = static_cast<fw::TF_FiltroGlobal&>(f);
            d.MemoWhere->SetText(criterio);
            (ok ? d.B_OK : d.B_Cancela)->Click();
        });
        lista->B_Filtro->Click();
    };
    filtra(u"\"NOME\" like 'B%'"_s, false);   // Cancela: nothing changes
    // The criterion typed before Cancela reaches neither the statement nor GetCriterioFiltro.
    EXPECT_EQ(lista->Q_Conta.SQL().Text(), inicial);
    EXPECT_TRUE(lista->GetCriterioFiltro().isEmpty());

    filtra(u"\"VALOR\" >= 20"_s, true);
    EXPECT_EQ(lista->Q_Conta.SQL().Text(),
              u"SELECT * FROM ( "_s + inicial + u") X where (\"VALOR\" >= 20)\r\n"_s);
    EXPECT_EQ(nomesNaLista(), (QStringList{"BETA", "GAMA"}));
    EXPECT_EQ(lista->GetCriterioFiltro(), u"\"VALOR\" >= 20"_s);
    EXPECT_EQ(lista->Q_Conta.ParamByName(u"MINIMO"_s).AsInteger(), 0);   // the parameter kept its value

    // An extra condition applies without the dialog and stays under what the user types.
    lista->AplicaFiltro(u"ID <> 3"_s);
    // Both conditions hold at once: VALOR >= 20 leaves BETA and GAMA, and ID <> 3 then takes GAMA
    // away.
    EXPECT_EQ(nomesNaLista(), (QStringList{"BETA"}));
    filtra(QString(), true);
    // Clearing the typed criterion lifts only the VALOR condition, so ALFA returns and GAMA stays
    // out.
    EXPECT_EQ(nomesNaLista(), (QStringList{"ALFA", "BETA"}));
    EXPECT_TRUE(lista->Q_Conta.SQL().Text().contains(u" where (ID <> 3)"_s));
}

TEST_F(ListaEditor, AFaultyOrWritingCriterionIsReportedWhileTheDialogStaysOpen)
{
    mostra();
    const QString inicial = lista->Q_Conta.SQL().Text();
    struct Caso {
        const char* criterio;
        const char* trecho;   // in the message after the two fixed lines
    };
    // The first fails on a column that does not exist. The second would close the wrapper's
    // parenthesis, giving where (1 = 1) ; DELETE ZORPA.CP_CONTA WHERE (1 = 1), and the third would
    // lock rows; both are refused with a message that only a single query condition is accepted.
    const Caso casos[] = {
        {"NAO_EXISTE = 1", "NAO_EXISTE"},
        {"1 = 1) ; DELETE ZORPA.CP_CONTA WHERE (1 = 1", "única condição de consulta"},
        {"ID IN (SELECT ID FROM ZORPA.CP_CONTA FOR UPDATE)", "única condição de consulta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.criterio);
        seams.dialogs->clear();
        bool aberto = false;
        seams.modal->push([&](vcl::Form& f) {
            auto& d = static_cast<fw::TF_FiltroGlobal&>(f);
            d.MemoWhere->SetText(QString::fromUtf8(c.criterio));
            d.B_OK->Click();
            // Read right after OK, because the Cancela that follows ends the run in any case.
            aberto = !f.ModalEnded();
            d.B_Cancela->Click();
        });
        lista->B_Filtro->Click();
        EXPECT_TRUE(aberto);
        const QString m = mensagens().value(0);
        EXPECT_TRUE(m.startsWith(u"Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r"_s));
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.trecho))) << qPrintable(m);
        EXPECT_EQ(lista->Q_Conta.SQL().Text(), inicial);
    }
    // All three rows are still there, so the DELETE in the second criterion was never carried out.
    EXPECT_EQ(nomes().size(), 3);
    // Hidden, the same failure ends the caller's operation silently after the message.
    seams.dialogs->clear();
    // Running the call as an event handler lets the operation end as it would after a user's
    // click, with one message and the old statement still in place.
    lista->B_Filtro->fire([&](vcl::Component*) { lista->AplicaFiltro(u"NAO_EXISTE = 1"_s); },
                          vcl::Origin::EventLoop);
    EXPECT_EQ(seams.dialogs->count(), 1);
    EXPECT_EQ(lista->Q_Conta.SQL().Text(), inicial);
}

TEST_F(ListaEditor, RefreshingTheCurrentRowWritesNothing)
{
    mostra();
    ASSERT_TRUE(lista->Q_Conta.Locate(u"ID"_s, 2));
    // Changes the row behind the list's back, so the dataset still holds the old values until it
    // is refreshed.
    executa(u"UPDATE ZORPA.CP_CONTA SET NOME = 'BETA NOVO', VALOR = 99 WHERE ID = 2"_s);
    // Emptied so that the count below covers the refresh alone; a single SELECT proves that
    // nothing was written.
    enviados.clear();
    lista->AtualizaValueFields(u"ID"_s);
    EXPECT_EQ(lista->Q_Conta.FieldByName(u"NOME"_s).AsString(), u"BETA NOVO"_s);
    EXPECT_EQ(lista->Q_Conta.FieldByName(u"VALOR"_s).AsFloat(), 99.0);
    EXPECT_EQ(lista->Q_Conta.FieldByName(u"ID"_s).AsInteger(), 2);
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_TRUE(enviados.front().startsWith(u"SELECT * FROM ( "_s));
    // The fetched values are put into the row without counting as the user's changes; otherwise
    // the next save would send them back.
    EXPECT_FALSE(lista->Q_Conta.UpdatesPending());
    EXPECT_EQ(lista->Q_Conta.State(), db::DataSetState::Browse);
    // A key no longer there changes nothing; a key that is no column name is refused.
    executa(u"DELETE ZORPA.CP_CONTA WHERE ID = 2"_s);
    lista->AtualizaValueFields(u"ID"_s);
    EXPECT_EQ(lista->Q_Conta.FieldByName(u"NOME"_s).AsString(), u"BETA NOVO"_s);
    EXPECT_ANY_THROW(lista->AtualizaValueFields(u"ID = ID OR 1"_s));
}

TEST_F(ListaEditor, PrintingListsTheGrid)
{
    mostra();
    const QStringList textos = textosImpressos();
    EXPECT_TRUE(textos.contains(u"Listagem Contas"_s));
    // The column titles, the first and last row and the footer text together show that the whole
    // page was laid out.
    for (const char* t : {"ID", "NOME", "VALOR", "DATA", "ALFA", "GAMA", "ZORPA - Sistemas Corporativos"})
        EXPECT_TRUE(textos.contains(QString::fromLatin1(t))) << t;
    // The listing window exists only for the printing and has cleared its global by the end.
    EXPECT_EQ(fw::F_Listagem, nullptr);
}

TEST_F(ListaEditor, ALargeTableOpensOnItsFirstPacketAndPrintsEveryRow)
{
    // The fixture's three rows plus a thousand new ones, with keys from 4 to 1003.
    const int total = 1003;
    host->startTransaction();
    for (int id = 4; id <= total; ++id)
        executa(u"INSERT INTO ZORPA.CP_CONTA (ID, NOME, VALOR) VALUES (:id, :nome, 1)"_s,
                {{u"id"_s, id}, {u"nome"_s, u"CONTA %1"_s.arg(id, 4, 10, QLatin1Char('0'))}});
    // Committed before the list is shown, so that its query opens on the complete table.
    host->commit();
    mostra();
    db::Query& q = lista->Q_Conta;
    // Taken from the query, so the checks do not depend on a particular packet size.
    const int pacote = q.PacketRecords();
    EXPECT_EQ(q.RecordCount(), pacote);
    EXPECT_TRUE(q.CanFetchMore());

    // A search reads on until it finds; the title sort and the filter open on a packet again.
    ASSERT_TRUE(q.Locate(u"ID"_s, 250));
    // The search stopped at the packet holding ID 250 and did not read on to the end.
    EXPECT_LT(q.RecordCount(), total);
    lista->OnCliqueTitulo(lista->DBGrid1->ColumnByFieldName(u"NOME"_s));
    EXPECT_EQ(q.RecordCount(), pacote);
    // ALFA sorts before BETA and all the CONTA names, so an ascending sort puts it first.
    EXPECT_EQ(q.FieldByName(u"NOME"_s).AsString(), u"ALFA"_s);
    // Matches the thousand added rows, still more than one packet, so there is more to fetch after
    // the filter as well.
    lista->AplicaFiltro(u"\"VALOR\" = 1"_s);
    EXPECT_EQ(q.RecordCount(), pacote);
    EXPECT_TRUE(q.CanFetchMore());
    // An empty condition lifts the filter, so that the printing covers the whole table again.
    lista->AplicaFiltro(QString());

    const QStringList textos = textosImpressos();
    // Printing has read the query to its end; a listing of the loaded packet alone would lack
    // CONTA 1003.
    EXPECT_EQ(q.RecordCount(), total);
    EXPECT_FALSE(q.CanFetchMore());
    for (const char* t : {"ALFA", "CONTA 0004", "CONTA 1003"})
        EXPECT_TRUE(textos.contains(QString::fromLatin1(t))) << t;
}

TEST_F(ListaEditor, AnExitHandlerThatTakesItsEditAwayEndsTheRunCleanly)
{
    mostra();
    auto* editor = lista->editor;
    // Shown without a modal run, since the test needs only an active window with a focused edit.
    editor->Show();
    ASSERT_TRUE(vcl::testing::activate(editor));
    editor->DBEditNome->SetFocus();
    // Follows the edit without owning it, so the test can see that it is gone without touching
    // freed memory.
    QPointer<vcl::DBEdit> nome(editor->DBEditNome);
    int rodou = 0;
    editor->DBEditNome->OnExit = [&](vcl::Component*) {
        // The count comes first, because the delete destroys the edit that holds this very
        // handler.
        ++rodou;
        delete nome.data();
    };
    editor->ExecutaOnExit();
    // Exactly one call: losing the edit in mid-run does not set off its exit handler again.
    EXPECT_EQ(rodou, 1);
    EXPECT_TRUE(nome.isNull());
    editor->Hide();
}
