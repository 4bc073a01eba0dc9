// The handler wrapper, the message seam, modal runs and component ownership.

#include "VclFixture.h"

#include "rtl/Exception.h"
#include "vcl/DataModule.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/StdCtrls.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <stdexcept>

using namespace Qt::StringLiterals;

using namespace vcl;

// Checks what surrounds an event handler: where its exception ends up, how a modal run starts, is
// vetoed and ends, and in which order owners destroy their components. Nearly all tests use the
// scripted services in seams, which record dialogs, modal forms and cursors and answer without a
// user; the last test installs the real Qt ones. A modal test queues its driver before calling
// ShowModal, because the driver does the clicking that ends the run. Handlers capture test locals
// by reference, so forms are freed before those locals go.
TEST_F(VclTest, HandlerErrorsReachTheApplicationOnce)
{
    struct Case {
        const char* name;
        std::function<void()> raise;
        bool withHandler;
        QStringList handled;   // messages OnException received
        QStringList shown;     // messages the dialog service showed
    };
    // OnException gets the message as thrown, while the dialog shows it with a full stop added:
    // "Sem conexão" becomes "Sem conexão.". An abort reaches neither of them.
    const Case cases[] = {
        {"the silent abort shows nothing", [] { rtl::Abort(); }, true, {}, {}},
        {"the silent abort without a handler", [] { rtl::Abort(); }, false, {}, {}},
        {"an error goes to OnException", [] { throw rtl::Exception(u"ORA-00001: chave"_s); }, true,
         {u"ORA-00001: chave"_s}, {}},
        {"a standard error too", [] { throw std::runtime_error("falhou"); }, true, {u"falhou"_s}, {}},
        {"without OnException the message is shown", [] { throw rtl::Exception(u"Sem conexão"_s); },
         false, {}, {u"Sem conexão."_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder lives across all cases, so it is emptied before each one.
        seams.dialogs->clear();
        QStringList handled;
        // Drops the previous case's handler, which refers to a list that no longer exists.
        app.OnException = nullptr;
        if (c.withHandler)
            app.OnException = [&](Component*, const std::exception& e) { handled << QString::fromUtf8(e.what()); };
        auto* f = createForm<Form>(&app, u"F_Err"_s);
        auto* b = new Button(f, u"Button1"_s, u"Botão"_s);
        b->OnClick = [&](Component*) { c.raise(); };
        f->show();
        // A real click: the error must not reach Qt's event loop.
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(seams.dialogs->texts(), c.shown);
        // last() needs a recorded dialog, so type and caption are checked only where one is
        // expected.
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(seams.dialogs->last().type, mtError);
            EXPECT_EQ(seams.dialogs->last().caption, u"Teste"_s);
        }
        f->Free();
    }
}

TEST_F(VclTest, AFailingExceptionHandlerStillShowsTheError)
{
    // The handler itself fails. Its own error is dropped and the one it was called for is shown,
    // so the user still learns what went wrong.
    app.OnException = [](Component*, const std::exception&) { throw std::runtime_error("tradução falhou"); };
    auto* f = createForm<Form>(&app, u"F_Err"_s);
    auto* b = new SpeedButton(f, u"B_Grava"_s, u"&Grava"_s);
    b->OnClick = [](Component*) { throw rtl::Exception(u"ORA-20001: erro original"_s); };
    // Click() is called from the test and not from a handler, so the error is dealt with inside
    // the call and does not reach this line.
    b->Click();
    EXPECT_EQ(seams.dialogs->texts(), QStringList{u"ORA-20001: erro original."_s});
    f->Free();
}

// A click made by code inside another handler passes its error on to that handler. Otherwise the
// outer code would carry on as if the inner action had succeeded.
TEST_F(VclTest, AClickMadeByAHandlerLetsItsErrorTravelBack)
{
    auto* f = createForm<Form>(&app, u"F_Nested"_s);
    auto* sair = new SpeedButton(f, u"B_Sair"_s);
    auto* outer = new SpeedButton(f, u"B_Outer"_s);
    QStringList trail;
    QStringList handled;
    app.OnException = [&](Component* sender, const std::exception&) { handled << sender->Name(); };
    sair->OnClick = [](Component*) { throw rtl::Exception(u"no"_s); };
    outer->OnClick = [&](Component*) {
        trail << "before";
        sair->Click();
        // Not reached: the exception leaves sair->Click() and ends the outer handler.
        trail << "after";
    };
    outer->Click();
    // The nested click's error stopped the outer handler and was handled once, there.
    EXPECT_EQ(trail, QStringList{"before"});
    // The sender is the outermost button, and the single entry shows that the inner click did not
    // report the error as well.
    EXPECT_EQ(handled, QStringList{"B_Outer"});
    f->Free();
}

TEST_F(VclTest, TimerErrorsAreHandled)
{
    auto* f = createForm<Form>(&app, u"F_Timer"_s);
    auto* t = new Timer(f, u"Timer1"_s, 5);
    int ticks = 0;
    QStringList handled;
    app.OnException = [&](Component*, const std::exception& e) { handled << QString::fromUtf8(e.what()); };
    t->OnTimer = [&](Component*) {
        ++ticks;
        // Comes before the throw, since nothing after it would run; otherwise the timer could tick
        // again and add a second message.
        t->SetEnabled(false);
        throw rtl::Exception(u"tick"_s);
    };
    // Runs the event loop until the first tick, for at most two seconds. The count is looked at
    // between events, when the error has already been handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 2000));
    EXPECT_EQ(handled, QStringList{"tick"});
    f->Free();
}

TEST_F(VclTest, ScriptedDialogsRecordAndAnswer)
{
    seams.dialogs->answer(mrNo);
    // For a text that begins with "Dados" the rule cancels; for others it returns the default the
    // request carries.
    seams.dialogs->rule = [](const DialogRequest& r) { return r.text.startsWith("Dados") ? mrCancel : r.defaultResult; };

    EXPECT_EQ(app.MessageDlg(u"Deseja excluir registro?"_s, mtConfirmation, mbYesNo), mrNo);
    EXPECT_EQ(app.MessageDlg(u"Dados alterados. Deseja gravar o registro?"_s, mtConfirmation,
                             mbYesNoCancel),
              mrCancel);
    // MB_DEFBUTTON2 makes the second button of the Yes/No pair the default, so the rule's default
    // result here is IDNO.
    EXPECT_EQ(app.MessageBox(u"Exportação concluída! \r\nDeseja visualizar a planilha?"_s,
                             u".:: Processo Concluído ::."_s, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2),
              IDNO);
    app.ShowMessage(u"Relatório exportado com sucesso"_s);

    const auto& shown = seams.dialogs->shown();
    // The checks below index up to shown[3], so the test stops if a dialog is missing.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].caption, u"Confirmação"_s);
    EXPECT_EQ(shown[0].buttons, mbYesNo);
    EXPECT_EQ(shown[1].buttons, mbYesNoCancel);
    EXPECT_EQ(shown[2].kind, DialogKind::MessageBox);
    EXPECT_EQ(shown[2].caption, u".:: Processo Concluído ::."_s);
    // The MessageBox flags are recorded in the same terms as a MessageDlg call: the question icon
    // as mtConfirmation and MB_YESNO as mbYesNo.
    EXPECT_EQ(shown[2].type, mtConfirmation);
    EXPECT_EQ(shown[2].buttons, mbYesNo);
    EXPECT_EQ(shown[2].defaultResult, IDNO);
    EXPECT_EQ(shown[3].kind, DialogKind::ShowMessage);
    EXPECT_EQ(shown[3].caption, u"Teste"_s);
    EXPECT_EQ(shown[3].buttons, mbOK);
}

// Clicks OK twice in one run: the close query vetoes the first attempt and allows the second. The
// trail records the order of every event on the way.
TEST_F(VclTest, ModalRunnerDrivesTheFormUntilItsResult)
{
    auto* f = createForm<Form>(&app, u"F_Filtro"_s);
    auto* edit = new Edit(f, u"Edit1"_s);
    auto* ok = new SpeedButton(f, u"SpeedButton2"_s, u"&OK"_s);
    QStringList trail;
    // Starts as a veto; the driver turns it around between the two clicks.
    bool mayClose = false;
    f->OnShow = [&](Component*) { trail << "show"; };
    f->OnActivate = [&](Component*) { trail << "activate"; };
    f->OnCloseQuery = [&](Component*, bool& can) {
        trail << "closequery";
        can = mayClose;
    };
    f->OnClose = [&](Component*, TCloseAction&) { trail << "close"; };
    ok->OnClick = [&](Component*) {
        f->SetModalResult(mrOk);
        trail << "clicked";   // the run ends after the handler, not inside it
    };
    seams.modal->push([&](Form& form) {
        trail << "driver";
        EXPECT_TRUE(form.isVisible());
        edit->SetFocus();
        QTest::keyClicks(edit, "abc");
        ok->Click();
        EXPECT_FALSE(form.ModalEnded());
        // A vetoed close also takes back the result. Were mrOk left standing, the form would look
        // finished while it is still open.
        EXPECT_EQ(form.ModalResult(), mrNone);
        mayClose = true;
        ok->Click();
        EXPECT_TRUE(form.ModalEnded());
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    // The first click adds "clicked" and "closequery", the second adds the same pair and then
    // "close", so OnClose runs only after the query has agreed.
    EXPECT_EQ(trail, (QStringList{"show", "activate", "driver", "clicked", "closequery", "clicked", "closequery",
                                  "close"}));
    EXPECT_EQ(edit->Text(), u"abc"_s);
    // Closing hides the form but does not destroy it, which is why the edit's text can still be
    // read after the run.
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(seams.modal->shown(), QStringList{"F_Filtro"});
    f->Free();
}

// Runs the same re-entrant close on a modal and on a modeless form; in both, OnClose must run
// exactly once.
TEST_F(VclTest, CloseFromTheFormsOwnCloseHandlerEndsOnce)
{
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        auto* f = createForm<Form>(&app, u"F_Detalhe"_s);
        int closes = 0;
        f->OnClose = [&](Component*, TCloseAction&) {
            ++closes;
            f->Close();   // as some windows do while closing: must not start another close
        };
        if (modal) {
            // The run first ends with mrOk; the Close() inside OnClose then replaces that result.
            seams.modal->push([](Form& form) { form.SetModalResult(mrOk); });
            EXPECT_EQ(f->ShowModal(), mrCancel);   // Close() on a modal form means Cancel
        } else {
            f->Show();
            f->Close();
            EXPECT_FALSE(f->isVisible());
        }
        EXPECT_EQ(closes, 1);
        f->Free();
    }
}

TEST_F(VclTest, AModalFormOpensAnotherAndShowErrorsTravelToTheCaller)
{
    auto* outer = createForm<Form>(&app, u"F_Lista"_s);
    auto* open = new SpeedButton(outer, u"B_Altera"_s);
    // Owned by the outer form, so freeing the outer form at the end frees this one too.
    auto* inner = createForm<Form>(outer, u"F_Detalhe"_s);
    auto* grava = new SpeedButton(inner, u"B_Grava"_s);
    int innerResult = -1;
    grava->OnClick = [&](Component*) { inner->SetModalResult(mrOk); };
    open->OnClick = [&](Component*) { innerResult = inner->ShowModal(); };
    // With two runs nested, each driver is tied to its form's name, so the order of registration
    // does not matter.
    seams.modal->on("F_Detalhe", [&](Form&) { grava->Click(); });
    seams.modal->on("F_Lista", [&](Form& f) {
        // Returns only when the inner run is over, so innerResult is set before the outer form
        // gets its own result.
        open->Click();
        f.SetModalResult(mrCancel);
    });
    EXPECT_EQ(outer->ShowModal(), mrCancel);
    EXPECT_EQ(innerResult, mrOk);
    // Checked before the failing ShowModal below, which could add to this list.
    EXPECT_EQ(seams.modal->shown(), (QStringList{"F_Lista", "F_Detalhe"}));

    // An error in OnShow ends ShowModal with that error; the form is not left up.
    inner->OnShow = [](Component*) { throw rtl::Exception(u"Erro ao abrir"_s); };
    // No handler surrounds this call, so the error comes straight back to the caller. Modal() must
    // be false again afterwards, or the form would still count as running.
    EXPECT_THROW(inner->ShowModal(), rtl::Exception);
    EXPECT_FALSE(inner->isVisible());
    EXPECT_FALSE(inner->Modal());
    outer->Free();
}

TEST_F(VclTest, OwnersDestroyWhatTheyOwnLastFirst)
{
    // Declared outside the inner block because the OnDestroy handlers write to it while the
    // application is being destroyed at the block's end.
    QStringList destroyed;
    {
        Application lib(u"lib"_s);
        vcl::testing::installTestSeams(lib);
        for (const char* name : {"F_PesquisaGlobal5", "F_Erro"}) {
            auto* f = createForm<Form>(&lib, QString::fromLatin1(name));
            f->OnDestroy = [&destroyed](Component* s) { destroyed << s->Name(); };
        }
        auto* dm = createForm<DataModule>(&lib, u"DataModule_Library"_s);
        dm->OnDestroy = [&destroyed](Component* s) { destroyed << s->Name(); };
        // Component lookup ignores case, yet the name keeps the spelling it was created with.
        auto* erro = lib.Find<Form>(u"f_erro"_s);
        ASSERT_NE(erro, nullptr);
        EXPECT_EQ(erro->Name(), u"F_Erro"_s);
        auto* memo = new Memo(erro, u"Memo1"_s);
        EXPECT_EQ(memo->Owner(), erro);
        EXPECT_EQ(erro->FindComponent(u"MEMO1"_s), memo);
        // The component name is the Qt object name too. Qt compares it exactly, so here the case
        // must match.
        EXPECT_EQ(erro->findChild<QPlainTextEdit*>(u"Memo1"_s), memo);
        EXPECT_EQ(memo->application(), &lib);
    }
    // The reverse of creation: the data module was made last and goes first, and the first form
    // goes last.
    EXPECT_EQ(destroyed, (QStringList{"DataModule_Library", "F_Erro", "F_PesquisaGlobal5"}));
}

TEST_F(VclTest, WaitCursorIsRestoredOnError)
{
    try {
        // Lives inside the try block, so unwinding destroys it, and gives the cursor back, before
        // the catch is entered.
        WaitCursor wait(app);
        EXPECT_EQ(seams.cursor->current(), crSQLWait);
        throw rtl::Exception(u"x"_s);
    } catch (const rtl::Exception&) {
    }
    EXPECT_EQ(seams.cursor->depth(), 0);
    // The wait cursor was set once, and restoring it adds no entry of its own.
    EXPECT_EQ(seams.cursor->history(), std::vector<TCursor>{crSQLWait});
}

TEST_F(VclTest, ProductionSeamsRunRealLoops)
{
    // The nested event loop ends when a result is set by an event.
    app.setModalRunner(std::make_shared<EventLoopModalRunner>());
    auto* f = createForm<Form>(&app, u"F_Real"_s);
    auto* ok = new Button(f, u"B_OK"_s, u"&OK"_s);
    // The button needs no OnClick: its own ModalResult is handed to the form when it is clicked.
    ok->ModalResult = mrOk;
    // Queued beforehand because ShowModal blocks; it fires once the nested loop is running.
    QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
    // If the click fails to end the run, this does so with mrAbort and the check below fails. Tied
    // to the form, the timer is dropped when the form is freed.
    QTimer::singleShot(5000, f, [f] { f->SetModalResult(mrAbort); });   // never hang
    EXPECT_EQ(f->ShowModal(), mrOk);
    f->Free();

    // The Qt message box answers with the button pressed, in the original's numbers.
    app.setDialogs(std::make_shared<QtDialogService>());
    // Also queued ahead, since MessageDlg blocks until a button of the box is pressed.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), u"Deseja excluir registro?"_s);
        // The button is found by its caption, with & marking the shortcut letter, so the test
        // proves that pressing this very button returns mrNo.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == u"&Não"_s) b->click();
    });
    EXPECT_EQ(app.MessageDlg(u"Deseja excluir registro?"_s, mtConfirmation, mbYesNo), mrNo);
}
