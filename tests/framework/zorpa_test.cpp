// The database routines against the host schema: the statement each one
// sends (line by line) and what comes back, and the window utilities.

#include "FrameFixture.h"

#include "db/MemDataSet.h"
#include "framework/U_Global_Library.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QSysInfo>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Calls the database routines on a prepared host schema and compares the recorded statements and
// the returned values with tables of cases. Cases of one test share a session, so rows and
// sequence numbers left by one are seen by the next, and the tests empty enviados right before the
// call they check. The routines for the second connection need the global library, which their
// test creates and frees itself. Record comparison and text helpers run without a database, and
// the window helpers work on a form built by hand.
class ZorpaTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        sincroniza();
    }
};

TEST_F(ZorpaTest, StatementsAndResults)
{
    struct Caso {
        const char* nome;
        // Wrapping each result in a Variant lets routines with different return types share one
        // table.
        std::function<rtl::Variant()> chama;
        QStringList linhas;   // lines of the statements sent (kNaoConfere: not checked)
        // Null and empty text are different results here: BuscaValorCampo gives null when no row
        // matches, RetornaNomeEmpresa gives empty text for an unknown company.
        rtl::Variant esperado;
    };
    // A marker compared by value. It is not the same as an empty list, which demands that no
    // statement was sent at all.
    const QStringList kNaoConfere{u"<não conferido>"_s};
    // In the head office cases company 2 is found as a branch in the first half of the union and
    // gives 1. Company 3 is no branch, so the second half returns 3 itself, and 99 is in neither,
    // which gives 0. The line texts are compared exactly, blanks at both ends included.
    const Caso casos[] = {
        {"company name in upper case", [] { return rtl::Variant(fw::RetornaNomeEmpresa(1)); },
         {"select RAZAO_SOCIAL NOME from ZORPA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"},
         rtl::Variant("FRIGORÍFICO SERRA AZUL S/A")},
        {"company 0 is every company, without a query", [] { return rtl::Variant(fw::RetornaNomeEmpresa(0)); },
         QStringList{}, rtl::Variant("<Todas>")},
        {"a negative company too", [] { return rtl::Variant(fw::RetornaNomeEmpresa(-5)); }, QStringList{},
         rtl::Variant("<Todas>")},
        {"an unknown company", [] { return rtl::Variant(fw::RetornaNomeEmpresa(99)); },
         {"select RAZAO_SOCIAL NOME from ZORPA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"}, rtl::Variant("")},
        {"database user", [] { return rtl::Variant(fw::RetornaUsuarioBanco()); }, {"select user \"USER\" from dual"},
         rtl::Variant("TESTE")},
        {"one value, no condition: one line",
         [] { return fw::BuscaValorCampo("ZORPA_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", "", 101); },
         {"SELECT NOME FROM ZORPA_VEN.ENTIDADE WHERE ID_ENTIDADE = :1"}, rtl::Variant("Transportes Rio Claro")},
        {"a condition adds a line; no row gives null",
         [] { return fw::BuscaValorCampo("ZORPA_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", "ATIVA = 1", 102); },
         {"SELECT NOME FROM ZORPA_VEN.ENTIDADE WHERE ID_ENTIDADE = :1", "AND (ATIVA = 1)"}, rtl::Variant::null()},
        {"an expression as the column",
         [] { return fw::BuscaValorCampo("ZORPA_VEN.ENTIDADE", "max( nvl(ativa,0) )", "ID_ENTIDADE", "", 100); },
         {"SELECT max( nvl(ativa,0) ) FROM ZORPA_VEN.ENTIDADE WHERE ID_ENTIDADE = :1"}, rtl::Variant(1)},
        {"a setting by column", [] { return fw::RetornaConfiguracao("LAYOUT_ORDEM_VENDA"); },
         {"SELECT LAYOUT_ORDEM_VENDA FROM ZORPA.CONFIG_ZORPA"}, rtl::Variant("A")},
        {"the session's company", [] { return fw::RetornaEmpresaAtual(); },
         {"select ZORPA.PKG_ZORPA.Get_Empresa EMPRESA from dual"}, rtl::Variant(1)},
        {"a branch's head office", [] { return rtl::Variant(fw::RetornaEmpresaMatriz(2)); },
         {" select codigo_empresa from ( ", "                   select codigo_empresa ",
          "                     from zorpa_fis.filial ", "                    where codigo_empresa_filial = :codigo_empresa ",
          "      union all ", "                   select codigo_empresa ", "                     from zorpa_fis.empresa ",
          "                    where codigo_empresa = :codigo_empresa ", " ) where rownum = 1 "},
         rtl::Variant(1)},
        {"a head office is its own", [] { return rtl::Variant(fw::RetornaEmpresaMatriz(3)); }, kNaoConfere, rtl::Variant(3)},
        {"no company: 0", [] { return rtl::Variant(fw::RetornaEmpresaMatriz(99)); }, kNaoConfere, rtl::Variant(0)},
        {"an active entity", [] { return rtl::Variant(fw::EntidadeAtiva(100)); },
         {" select ativa ", "   from zorpa_ven.entidade ", "  where id_entidade = :id_entidade "}, rtl::Variant(1)},
        {"an inactive entity", [] { return rtl::Variant(fw::EntidadeAtiva(102)); }, kNaoConfere, rtl::Variant(0)},
        {"no entity: 0", [] { return rtl::Variant(fw::EntidadeAtiva(999)); }, kNaoConfere, rtl::Variant(0)},
        {"a sequence name is sent trimmed", [] { return rtl::Variant(fw::ProximoSequencial("  ZORPA.SQ_NOTIFICACAO  ")); },
         {"SELECT ZORPA.SQ_NOTIFICACAO.NEXTVAL SEQUENCIAL FROM DUAL"}, rtl::Variant(1.0)},
        {"and counts on", [] { return rtl::Variant(fw::ProximoSequencial("ZORPA.SQ_NOTIFICACAO")); }, kNaoConfere, rtl::Variant(2.0)},
    };
    // The order of the table matters for the two sequence cases: the first takes 1 and the second,
    // on the same session, takes 2.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes what the case before sent, so a routine that needs no query leaves the list
        // empty.
        enviados.clear();
        const rtl::Variant r = c.chama();
        EXPECT_EQ(r.debugString(), c.esperado.debugString());
        if (c.linhas != kNaoConfere) {
            QStringList todas;
            // Statements are joined in the order they were sent, so an extra one would show up as
            // extra lines.
            for (const QString& sql : enviados) todas += linhas(sql);
            EXPECT_EQ(todas, c.linhas);
        }
    }
}

TEST_F(ZorpaTest, FailuresTheCallerSees)
{
    struct Caso { const char* nome; std::function<void()> chama; const char* mensagem; };
    // For a sequence, a missing name and a text that is no identifier give the same message, with
    // the blanks around the name removed. Table names and setting columns that are no identifier
    // are refused with a message quoting the text as it was passed. BuscaValorCampo is stricter
    // with its table than with its column, which may be an expression such as max( nvl(ativa,0) ).
    const Caso casos[] = {
        {"missing sequence, named trimmed", [] { fw::ProximoSequencial(" ZORPA.SQ_NAO_EXISTE "); },
         "Sequence ZORPA.SQ_NAO_EXISTE não existe!"},
        {"a sequence name that is no identifier", [] { fw::ProximoSequencial("X FROM DUAL; --"); },
         "Sequence X FROM DUAL; -- não existe!"},
        {"a table that is no identifier", [] { fw::BuscaValorCampo("ZORPA.EMPRESA E, DUAL", "1", "X", "", 1); },
         "Identificador inválido: \"ZORPA.EMPRESA E, DUAL\"."},
        {"a setting that is no column", [] { fw::RetornaConfiguracao("1 FROM DUAL UNION SELECT 2"); },
         "Identificador inválido: \"1 FROM DUAL UNION SELECT 2\"."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            c.chama();
            // Reached when the call returns normally. An exception of a type outside
            // rtl::Exception is not caught here and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
    }
}

TEST_F(ZorpaTest, ClausulaInColumnByKindOfValue)
{
    struct Caso {
        const char* nome;
        rtl::Variant valor;
        // The second line of the INSERT, which names the column chosen for the value. The date
        // line ends without the blank that the other two have.
        const char* linha2;   // nullptr: refused
        const char* coluna;
        // What the column must give back. It may differ in type from what went in: a byte 7 is
        // compared with an integer 7.
        rtl::Variant lido;
    };
    const rtl::TDateTime dia = rtl::EncodeDate(2024, 3, 5);
    // The type of the Variant decides, not its content. Numbers go to NUMERO, dates to DATA and
    // both kinds of string to CARACTER, where the quote in O'Brien survives because the value is
    // bound. The 64-bit 5 and the word 5 are refused although a byte 7 is taken.
    const Caso casos[] = {
        {"byte", rtl::Variant::fromByte(7), "NUMERO ) ", "NUMERO", rtl::Variant(7)},
        {"small integer", rtl::Variant::fromSmallint(-3), "NUMERO ) ", "NUMERO", rtl::Variant(-3)},
        {"double keeps its decimals", rtl::Variant(1.5), "NUMERO ) ", "NUMERO", rtl::Variant(1.5)},
        {"currency", rtl::Variant(rtl::Currency::fromCents(1234)), "NUMERO ) ", "NUMERO", rtl::Variant(12.34)},
        {"date", rtl::Variant::fromDate(dia), "DATA )", "DATA", rtl::Variant::fromDate(dia)},
        {"unicode string", rtl::Variant("O'Brien"), "CARACTER ) ", "CARACTER", rtl::Variant("O'Brien")},
        {"ansi string", rtl::Variant::fromAnsiString("abc"), "CARACTER ) ", "CARACTER", rtl::Variant("abc")},
        {"boolean", rtl::Variant(true), nullptr, nullptr, {}},
        {"null", rtl::Variant::null(), nullptr, nullptr, {}},
        {"64-bit integer", rtl::Variant::fromInt64(5), nullptr, nullptr, {}},
        {"unsigned word", rtl::Variant::fromWord(5), nullptr, nullptr, {}},
        {"OLE string", rtl::Variant::fromOleStr("x"), nullptr, nullptr, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Leaves key 4 without rows, so the value read back further down can only be the one this
        // case inserted. The log is emptied afterwards, since the clearing itself sends a DELETE.
        fw::LimpaClausulaIn(4);
        enviados.clear();
        if (!c.linha2) {
            try {
                fw::InsereClausulaIn(4, c.valor);
                ADD_FAILURE() << "accepted";
            } catch (const rtl::Exception& e) {
                EXPECT_EQ(e.message(), u"Tipo de dado inválido!"_s);
            }
            // The refusal has to come before any statement is sent, not as an error from the
            // database.
            EXPECT_TRUE(enviados.isEmpty());
            EXPECT_EQ(valor(u"select count(*) from ZORPA.CLAUSULA_IN where chave = 4"_s).toInt(), 0);
            continue;
        }
        fw::InsereClausulaIn(4, c.valor);
        ASSERT_EQ(enviados.size(), 1);
        EXPECT_EQ(linhas(enviados[0]), (QStringList{"INSERT INTO ZORPA.CLAUSULA_IN ( CHAVE , ",
                                                    QString::fromUtf8(c.linha2), "VALUES ( :CHAVE , :DADOS )"}));
        // The column name is put into the text because a bind can carry a value but not a name.
        const rtl::Variant lido =
            valor(u"select %1 from ZORPA.CLAUSULA_IN where chave = 4"_s.arg(QString::fromUtf8(c.coluna)));
        // Uses the comparison of Variant and not the debug text, so values of different numeric
        // types can match: 1234 cents equal 12.34.
        EXPECT_TRUE(lido == c.lido) << lido.debugString().toStdString();
    }
    // Clearing a key leaves the other keys alone.
    executa(u"INSERT INTO ZORPA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (5, 1)"_s);
    // Drops the INSERT for key 5, so the list holds just the DELETE of the next call.
    enviados.clear();
    fw::LimpaClausulaIn(4);
    EXPECT_EQ(enviadosComoTexto(), QStringList{"DELETE ZORPA.CLAUSULA_IN WHERE CHAVE = :Chave"});
    // The remaining row is the one of key 5.
    EXPECT_EQ(valor(u"select count(*) from ZORPA.CLAUSULA_IN"_s).toInt(), 1);
}

TEST_F(ZorpaTest, ServerClockAndRecordValues)
{
    // Fixing the session's clock makes the result exact to the second, with the milliseconds at 0.
    sessaoHost().fixedNow = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(fw::DataHoraServidor(), rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
    // Looks at the last statement alone, as the log was not emptied in this test.
    EXPECT_EQ(linhas(enviados.back()), QStringList{"SELECT SYSDATE \"Data\" FROM DUAL"});

    // The column list is one text and comes back as one parameter per column, in the same order.
    auto p = fw::BuscaValoresRegistro("ZORPA_FIS.EMPRESA", "CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO", "CODIGO_EMPRESA",
                                      "", 3);
    // Stops the test here, as the checks below dereference the pointer.
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Count(), 3);
    EXPECT_EQ((*p)[0].Name(), u"CODIGO_EMPRESA"_s);
    EXPECT_EQ((*p)[0].ParamType(), db::ParamDirection::InputOutput);
    // The values are read as text, so the numeric code 3 is compared with "3".
    EXPECT_EQ((*p)[0].Value().toString(), u"3"_s);
    EXPECT_EQ((*p)[1].Value().toString(), u"Alimentos Vale do Ipê Ltda"_s);
    EXPECT_EQ((*p)[2].Value().toString(), QString());   // null as empty text
    // No matching row gives a null pointer and not an empty set of parameters, so callers have to
    // test the result before using it.
    EXPECT_EQ(fw::BuscaValoresRegistro("ZORPA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 99), nullptr);
}

TEST_F(ZorpaTest, CompanyLogoOrNothing)
{
    EXPECT_EQ(fw::RetornaLogotipoEmpresa(), nullptr);   // no logo stored
    // Width and height differ on purpose: a result with the two swapped would not pass the size
    // check.
    QImage imagem(4, 3, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encodes the picture into png through the buffer, so the column receives the bytes of a real
    // image file.
    imagem.save(&buffer, "PNG");
    executa(u"UPDATE ZORPA_FIS.EMPRESA SET LOGOTIPO = :l WHERE CODIGO_EMPRESA = 1"_s,
            {db::BindValue{"l", rtl::Variant::fromBytes(png)}});
    auto logo = fw::RetornaLogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(4, 3));
    // Bytes that are no image have to give null again, without an exception reaching the caller.
    executa(u"UPDATE ZORPA_FIS.EMPRESA SET LOGOTIPO = :l WHERE CODIGO_EMPRESA = 1"_s,
            {db::BindValue{"l", rtl::Variant::fromBytes("não é imagem")}});
    EXPECT_EQ(fw::RetornaLogotipoEmpresa(), nullptr);
    // A failing statement is swallowed too.
    fw::DataModule_Library->Database1.detach();
    // Without its host connection and its parameters the database cannot run the query. This step
    // stands at the end because Database1 is of no use to later checks.
    fw::DataModule_Library->Database1.Params().Clear();
    EXPECT_EQ(fw::RetornaLogotipoEmpresa(), nullptr);
}

TEST_F(ZorpaTest, TwinsRunOnTheSecondConnection)
{
    // The XE routines work on the connection of this library, which SetUp does not create.
    fw::CriaGlobalLibrary(fw::Aplicacao());
    enviados.clear();
    const rtl::Variant nome = fw::BuscaValorCampoXE("ZORPA_VEN.ENTIDADE", "ATIVA", "ID_ENTIDADE", "", 100);
    EXPECT_EQ(nome.type(), rtl::VarType::UString);   // the value as text
    EXPECT_EQ(nome.toString(), u"1"_s);
    // A missing row stays null even though found values come back as text.
    EXPECT_TRUE(fw::BuscaValorCampoXE("ZORPA_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", "", 999).isNull());
    EXPECT_EQ(fw::RetornaUsuarioBancoXE(), u"TESTE"_s);
    // The row is written on the second connection and read back below with valor, so it has to be
    // in the table by then and not wait in an open transaction.
    fw::InsereClausulaInXE(21, rtl::Variant(2024));
    EXPECT_EQ(fw::ProximoSequencialXE("ZORPA.SQ_NOTIFICACAO_ANEXO"), 1.0);
    EXPECT_TRUE(enviados.isEmpty());   // nothing went through the host's session
    EXPECT_EQ(valor(u"select numero from ZORPA.CLAUSULA_IN where chave = 21"_s).toInt(), 2024);
    // Once the library is freed the routine has to raise an error; it must not fall back on the
    // host's session.
    fw::LiberaGlobalLibrary();
    EXPECT_THROW(fw::RetornaUsuarioBancoXE(), rtl::Exception);
}

TEST(ZorpaRecord, RegistroAlterado)
{
    db::MemDataSet ds;
    // The fields are declared while the dataset is closed; CreateDataSet then builds and opens it.
    ds.FieldDefs().Add("A", db::FieldType::Integer);
    ds.FieldDefs().Add("B", db::FieldType::String, 10);
    ds.FieldDefs().Add("F", db::FieldType::Blob);
    // A null pointer is a permitted argument and counts as unchanged.
    EXPECT_FALSE(fw::RegistroAlterado(nullptr));
    EXPECT_FALSE(fw::RegistroAlterado(&ds));   // closed
    ds.CreateDataSet();
    EXPECT_FALSE(fw::RegistroAlterado(&ds));   // no record
    ds.Insert();
    EXPECT_FALSE(fw::RegistroAlterado(&ds));   // a new record with nothing in it
    ds.FieldByName("A").setAsInteger(1);
    EXPECT_TRUE(fw::RegistroAlterado(&ds));
    // Post ends the editing state, so the value just entered no longer counts as a change.
    ds.Post();
    EXPECT_FALSE(fw::RegistroAlterado(&ds));   // browsing
    ds.Edit();
    // Entering edit mode is not a change by itself; a value has to differ.
    EXPECT_FALSE(fw::RegistroAlterado(&ds));
    ds.FieldByName("B").setAsString("x");
    EXPECT_TRUE(fw::RegistroAlterado(&ds));
    // Takes back the change to B, so the next edit starts clean and the blob is the one difference
    // left.
    ds.Cancel();
    ds.Edit();
    ds.FieldByName("F").setAsBytes("blob");
    EXPECT_TRUE(fw::RegistroAlterado(&ds));   // only the blob changed
}

TEST(ZorpaText, NomeEstacaoAndTextoEmLinhaUnica)
{
    // The name expected when the variable is not usable: the first 15 characters of the machine's
    // name in upper case.
    const QString computador = QSysInfo::machineHostName().left(15).toUpper();
    struct Caso { const char* cliente; QString esperado; };
    // The first two names are taken over, trimmed and in upper case. The others fall back to the
    // computer's name, among them a short one, one with blanks inside, one of blanks alone and one
    // with a question mark.
    const Caso casos[] = {
        {"wks01", u"WKS01"_s},   {"  wks02  ", u"WKS02"_s}, {"abc", computador},
        {"Console", computador},               {"MS Sans Serif", computador},          {"   ", computador},
        {"wks?9", computador},                 {"estaçãoÿ", computador},
    };
    for (const Caso& c : casos) {
        // Changes the environment of the whole test process, which is why the variable is removed
        // after the loop.
        qputenv("ClientName", QByteArray(c.cliente));
        EXPECT_EQ(fw::NomeEstacao(), c.esperado) << c.cliente;
    }
    qunsetenv("ClientName");
    // A variable that is not set gives the same result as an unusable one.
    EXPECT_EQ(fw::NomeEstacao(), computador);

    // Lines are trimmed and joined with one blank. The empty line between b and c adds nothing but
    // its own blank, hence the two blanks in the result.
    EXPECT_EQ(fw::TextoEmLinhaUnica(" a \n  b \r\n\r\n c "), u"a b  c"_s);
    EXPECT_EQ(fw::IIf(true, 1, 2).toInt(), 1);
    // The condition need not be a bool: 0 selects the second value.
    EXPECT_EQ(fw::IIf(0, 1, 2).toInt(), 2);
}

TEST_F(ZorpaTest, HabilitaControlesAndFocaControle)
{
    db::MemDataSet dados;
    dados.FieldDefs().Add("A", db::FieldType::String, 10);
    dados.CreateDataSet();
    db::DataSource fonte(&dados);
    // The form holds a panel, the panel a page control, and the second page an edit, so the
    // routines have to go down several levels.
    auto* f = vcl::createForm<vcl::Form>(fw::Aplicacao(), u"F_Teste"_s);
    auto* box = new QVBoxLayout(f);
    auto* painel = new vcl::Panel(f, u"Panel1"_s);
    auto* pl = new QVBoxLayout(painel);
    auto* edit = new vcl::Edit(painel, u"Edit1"_s);
    auto* dbedit = new vcl::DBEdit(painel, u"DBEdit1"_s);
    auto* memo = new vcl::Memo(painel, u"Memo1"_s);
    auto* botao = new vcl::Button(painel, u"Button1"_s);
    auto* speed = new vcl::SpeedButton(painel, u"B_Novo"_s);
    auto* check = new vcl::CheckBox(painel, u"CheckBox1"_s);
    auto* combo = new vcl::ComboBox(painel, u"ComboBox1"_s);
    auto* grade = new vcl::DBGrid(painel, u"DBGrid1"_s);
    // The same class as the grid above but of the table view kind; the two are treated differently
    // further down.
    auto* visao = new vcl::DBGrid(painel, u"cxGrid1"_s, vcl::GridKind::TableView);
    auto* paginas = new vcl::PageControl(painel, u"PageControl1"_s);
    auto* aba1 = new vcl::TabSheet(paginas, u"TabSheet1"_s, u"Um"_s);
    auto* aba2 = new vcl::TabSheet(paginas, u"TabSheet2"_s, u"Dois"_s);
    auto* l2 = new QVBoxLayout(aba2);
    auto* escondido = new vcl::Edit(aba2, u"Edit2"_s);
    l2->addWidget(escondido);
    new QVBoxLayout(aba1);
    grade->SetDataSource(&fonte);
    dbedit->SetDataSource(&fonte);
    dbedit->SetDataField("A");
    // The layout makes the controls children of the panel. Edit2 is not in the list because it
    // sits in the layout of its own tab.
    for (QWidget* w : std::initializer_list<QWidget*>{edit, dbedit, memo, botao, speed, check, combo, grade, visao, paginas})
        pl->addWidget(w);
    box->addWidget(painel);

    // Edits are locked by ReadOnly and stay enabled, while the memo, the buttons, the check box
    // and the table view grid are disabled. The combo box and the plain grid are left enabled.
    fw::HabilitaControles(f, false);
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_TRUE(edit->Enabled());
    EXPECT_TRUE(dbedit->ReadOnly());
    EXPECT_TRUE(dbedit->Enabled());
    EXPECT_TRUE(escondido->ReadOnly());   // inside a tab of a nested container
    for (vcl::Control* c : std::initializer_list<vcl::Control*>{memo, botao, speed, check, visao})
        EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
    // In Qt a disabled parent disables its children, so the panel and the page control have to
    // stay enabled for the edits inside them to remain so.
    for (vcl::Control* c : std::initializer_list<vcl::Control*>{combo, grade, painel, paginas})
        EXPECT_TRUE(c->Enabled()) << c->Name().toStdString();
    // The way back has to undo both means: ReadOnly on the edits and Enabled on the rest.
    fw::HabilitaControles(f, true);
    EXPECT_FALSE(edit->ReadOnly());
    EXPECT_TRUE(memo->Enabled());

    // Focus works only in an active window, so the test stops here if the form cannot become one.
    ASSERT_TRUE(vcl::testing::activate(f));
    EXPECT_EQ(paginas->ActivePage(), aba1);
    // The edit lies on the page that is not showing, so that page has to be brought forward before
    // the focus can go there.
    fw::FocaControle(escondido);
    EXPECT_EQ(paginas->ActivePage(), aba2);
    EXPECT_EQ(f->ActiveControl(), escondido);
    // Freed by hand while fonte and dados, which are local to the test, still exist; the grid and
    // the edit point to them.
    f->Free();
}
