// The error window on real windows: an error raised in a button handler is
// translated by the database and shown, the raw text kept; the silent abort
// shows nothing; the online accounting's errors list the recorded
// inconsistencies and clear them.

#include "FrameFixture.h"

#include "db/Query.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "rtl/Exception.h"
#include "vcl/ExtCtrls.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What the printer received: titles, header, one line of values per record.
class ImpressoraGravadora : public fw::ImpressoraRelatorios {
public:
    // Copies the report into strings while it is being printed, so a test can still compare it
    // after the window and its dataset are gone. It walks the dataset from the first record and
    // leaves it at the end. Values are read by each column's field name, in column order, and
    // joined with bars.
    void Imprime(const fw::RelatorioDireto& r) override
    {
        titulo = r.titulo;
        for (const auto& [rotulo, valor] : r.cabecalho) cabecalho << rotulo + QLatin1Char(' ') + valor;
        for (const auto& c : r.colunas) colunas << c.titulo;
        for (const auto& p : r.rodape) rodape << p.texto;
        for (r.dados->First(); !r.dados->Eof(); r.dados->Next()) {
            QStringList valores;
            for (const auto& c : r.colunas) valores << r.dados->FieldByName(c.campo).AsString();
            linhas << valores.join(QLatin1Char('|'));
        }
    }
    QString titulo;
    QStringList cabecalho, colunas, rodape, linhas;
};

}  // namespace

// Gives each test a plain window with one button, so that an error starts where a user's would,
// inside a click handler.
class ErroTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        sincroniza();
        form = vcl::createForm<vcl::Form>(fw::Aplicacao(), u"F_Lista"_s);
        botao = new vcl::SpeedButton(form, u"B_Grava"_s);
    }
    void TearDown() override
    {
        // Freed before the base fixture is torn down, while what the window depends on still
        // exists. The button was created with the form as its owner and isn't freed separately.
        form->Free();
        FrameTest::TearDown();
    }

    // Clicks the button with a handler that raises what `falha` raises.
    void clica(std::function<void()> falha)
    {
        // The handler holds its own copy of the function, so it stays valid for as long as the
        // button keeps it.
        botao->OnClick = [falha](vcl::Component*) { falha(); };
        form->show();
        QTest::mouseClick(botao, Qt::LeftButton);
    }

    vcl::Form* form = nullptr;
    vcl::SpeedButton* botao = nullptr;
};

// Follows one failed insert from the button to the error window and the clipboard.
TEST_F(ErroTest, ADatabaseErrorIsShownTranslatedWithItsRawTextKept)
{
    QString mostrado;
    // Runs while the error window is open, so the checks on its live state belong in here. The
    // text is copied out for the comparisons made after it closes.
    seams.modal->on(u"F_Erro"_s, [&](vcl::Form&) {
        mostrado = fw::F_Erro->Memo1->Text();
        EXPECT_TRUE(fw::F_Erro->Memo1->ReadOnly());
        fw::F_Erro->Copiarinformaestcnicas1->Click();
        // The key goes to the read-only text, not to a button, and the window must still close
        // with mrOk.
        QTest::keyClick(fw::F_Erro->Memo1, Qt::Key_Return);   // Enter closes it
    });
    // A real failure of the database: company 1 exists already.
    clica([] {
        // Inserting the existing key breaks a unique constraint, which Oracle reports as
        // ORA-00001. The message is therefore the database's own and not one made up by the test.
        db::Query q(fw::Sessao(), u"Data_Base"_s);
        q.SQL().Add(u"INSERT INTO ZORPA_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (1)"_s);
        q.ExecSQL();
    });
    ASSERT_EQ(seams.modal->shown(), QStringList{"F_Erro"});
    EXPECT_EQ(mostrado, u"ATENÇÃO! Registro já cadastrado. Por favor verifique!"_s);
    EXPECT_TRUE(fw::F_Erro->sMensagemTecnica.startsWith(u"ORA-00001:"_s));
    EXPECT_EQ(fw::F_Erro->ModalResult(), vcl::mrOk);
    // The shown text comes first and the raw one second, each under its heading, with Windows line
    // ends throughout.
    EXPECT_EQ(seams.clipboard->Text(), u"****** Mensagem Exibida ******\r\n"_s + mostrado +
                                           u"\r\n\r\n****** Mensagem Técnica ******\r\n"_s +
                                           fw::F_Erro->sMensagemTecnica + u"\r\n"_s);
    EXPECT_EQ(seams.dialogs->count(), 0);
    // The first statement sent is the failed insert. Skipping it leaves a single one, the query
    // that asks the database for the translation.
    EXPECT_EQ(enviadosComoTexto().mid(1),
              QStringList{"select zorpa.pkg_erro.mensagem_erro(:1) mensagem from dual"});
}

TEST_F(ErroTest, ClipboardKeepsEveryLineOfTheShownText)
{
    // Line breaks given as a bare \n must reach the clipboard as \r\n, or the two lines would run
    // together in programs that expect Windows line ends.
    fw::F_Erro->Memo1->SetText(u"linha 1\nlinha 2"_s);
    fw::F_Erro->sMensagemTecnica = u"ORA-20001: bruta"_s;
    fw::F_Erro->Copiarinformaestcnicas1->Click();
    EXPECT_EQ(seams.clipboard->Text(), u"****** Mensagem Exibida ******\r\nlinha 1\r\nlinha 2\r\n\r\n"
                                                      "****** Mensagem Técnica ******\r\nORA-20001: bruta\r\n"_s);
}

// The abort must end the handler without a window or a message. The empty statement list shows
// that it isn't sent for translation either.
TEST_F(ErroTest, SilentAbortShowsNothing)
{
    clica([] { rtl::Abort(); });
    EXPECT_TRUE(seams.modal->shown().isEmpty());
    EXPECT_EQ(seams.dialogs->count(), 0);
    EXPECT_TRUE(enviados.isEmpty());
}

TEST_F(ErroTest, AFailingTranslationShowsTheRawMessage)
{
    // Without a session the translation query itself fails.
    fw::DataModule_Library->Database1.detach();
    fw::DataModule_Library->Database1.Params().Clear();
    clica([] { throw rtl::Exception(u"ORA-20001: falha original"_s); });
    EXPECT_TRUE(seams.modal->shown().isEmpty());
    // The message falls back to a plain dialog, which ends it with a full stop that the thrown
    // text doesn't have.
    EXPECT_EQ(seams.dialogs->texts(), QStringList{u"ORA-20001: falha original."_s});
}

// The marker CTB_ONLINE in the message selects the accounting path. The recorded rows then decide
// which window opens: the list if there are some, the ordinary error window if there are none.
TEST_F(ErroTest, OnlineAccountingErrors)
{
    const QString gravaInconsistencia = u"BEGIN  ZORPA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"_s;
    const QString zeraInconsistencia = u"BEGIN  ZORPA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE ZORPA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"_s;
    struct Caso {
        const char* nome;
        const char* mensagem;
        int pendentes;
        QStringList janelas;
        // The PL/SQL blocks expected, in order. The recording block comes before the clearing one,
        // and both are sent even when nothing was pending.
        QStringList blocos;
    };
    const Caso casos[] = {
        {"recorded inconsistencies are listed", "ORA-20500: CTB_ONLINE lançamento sem conta", 2,
         {"F_ProcessarContabilizacaoInconsistencia"}, {gravaInconsistencia, zeraInconsistencia}},
        {"none recorded: the error itself is shown", "ORA-20500: CTB_ONLINE lançamento sem conta", 0, {"F_Erro"},
         {gravaInconsistencia, zeraInconsistencia}},
        {"the marker in lower case is an ordinary error", "ORA-20500: ctb_online lançamento sem conta", 2,
         {"F_Erro"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes rows left by the previous case, as the case with the lower-case marker never
        // consumes its own.
        executa(u"DELETE ZORPA_FIS.INCONSISTENCIA_PENDENTE"_s);
        for (int i = 0; i < c.pendentes; ++i)
            executa(u"INSERT INTO ZORPA_FIS.INCONSISTENCIA_PENDENTE "
                                   "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                                   "VALUES (1, TO_DATE(:d, 'DD/MM/YYYY'), :c, 'NFS', :doc, :e)"_s,
                    {db::BindValue{"d", i == 0 ? "06/03/2024" : "05/03/2024"}, db::BindValue{"c", QString::number(i)},
                     db::BindValue{"doc", u"DOC%1"_s.arg(i)},
                     db::BindValue{"e", QString(300, QLatin1Char('x')) + QString::number(i)}});
        // Emptied after the rows are set up, so what follows are the statements caused by the
        // click.
        enviados.clear();
        auto impressora = std::make_shared<ImpressoraGravadora>();
        fw::DefineImpressoraRelatorios(impressora);
        QStringList vistas;
        QString rodape;
        // Stays at -1 if the list of inconsistencies never opens, which can't be confused with a
        // list of zero rows.
        int linhasGrade = -1;
        // Takes whatever window opens, so an unexpected one shows up in the names and is still
        // closed. The cast picks out the inconsistency window, whose grid, caption and print
        // button are used while it is open.
        seams.modal->fallback = [&](vcl::Form& f) {
            vistas << f.Name();
            if (auto* j = dynamic_cast<fw::TF_ProcessarContabilizacaoInconsistencia*>(&f)) {
                linhasGrade = j->Q_Inconsistencia.RecordCount();
                rodape = j->cxGrid1->FooterText(0);
                EXPECT_EQ(j->Caption(), u"Inconsistências Contábeis"_s);
                EXPECT_EQ(j->sEmpresaContabil, u"FRIGORÍFICO SERRA AZUL S/A"_s);
                j->B_Imprime->Click();
            }
            f.SetModalResult(vcl::mrOk);
        };
        // Fixes the host's date, which the report prints as both ends of its period.
        sessaoHost().fixedNow = QDateTime(QDate(2024, 3, 7), QTime(10, 0));
        clica([&] { throw rtl::Exception(QString::fromUtf8(c.mensagem)); });

        EXPECT_EQ(vistas, c.janelas);
        QStringList blocos;
        // Keeps just the PL/SQL blocks, so the translation query of an ordinary error doesn't
        // count.
        for (const QString& s : enviados)
            if (s.startsWith(QLatin1String("BEGIN"))) blocos << linhas(s).join(QLatin1Char('\n'));
        EXPECT_EQ(blocos, c.blocos);
        if (c.janelas.first() == QLatin1String("F_Erro")) {
            // Cuts the 11 characters of "ORA-20500: ", so the window is expected to show the
            // message without its code.
            EXPECT_EQ(fw::F_Erro->Memo1->Text(), QString::fromUtf8(c.mensagem).mid(11));
        } else {
            EXPECT_EQ(linhasGrade, 2);
            EXPECT_EQ(rodape, u"Total:2"_s);
            EXPECT_EQ(impressora->titulo, u"Relação Inconsistências Contabilização"_s);
            EXPECT_EQ(impressora->cabecalho,
                      (QStringList{"Empresa: FRIGORÍFICO SERRA AZUL S/A", "Período: 07/03/2024 a 07/03/2024"}));
            EXPECT_EQ(impressora->colunas,
                      (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
            EXPECT_EQ(impressora->rodape, (QStringList{"Zorpa - Sistemas Corporativos - RB", "Emissão:", "Pag.:"}));
            // Ordered by date: the full description goes to paper, not the 250 the grid shows.
            ASSERT_EQ(impressora->linhas.size(), 2);
            EXPECT_TRUE(impressora->linhas[0].startsWith(u"1|05/03/2024|1|NFS|DOC1|xxx"_s));
            EXPECT_TRUE(impressora->linhas[0].endsWith(u"x1"_s));
        }
        // Whatever was shown, the recorded inconsistencies are gone.
        if (c.pendentes == 0 || !c.blocos.isEmpty()) {
            EXPECT_EQ(valor(u"select count(*) from ZORPA_FIS.INCONSISTENCIA_CONTABILIZACAO"_s).toInt(), 0);
        }
        // The function refers to locals of this pass of the loop, so it is removed before they go
        // out of scope.
        seams.modal->fallback = nullptr;
    }
}
