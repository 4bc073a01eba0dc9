// The lookup dialogs on real widgets and the host's database: the texts
// their open, search and sort write, the pick by a single hit (generations 5
// and XE, not 2), Cancel, the first-generation dialog's :WordSearch and
// results, and OrdenaColunaGrid.

#include "FrameFixture.h"
#include "ImprimeQt.h"

#include "db/Query.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobalXE.h"
#include "framework/U_Global_Library.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// These comment lines are anchors in the query text. A search puts its condition right after the
// first and a sort puts its ORDER BY right after the second, so each can be replaced without
// touching the other.
const QString kWhere = u"/* Clausula WHERE */"_s;
const QString kOrdem = u"/* Clausula ORDER BY */"_s;
// ROWID comes first, so in the column numbers passed to Open it is 1, ID_ENTIDADE is 2 and NOME is
// 3.
const QString kEntidades = u"SELECT ROWID, ID_ENTIDADE, NOME FROM ZORPA_VEN.ENTIDADE"_s;

// Reduces the entities to four known rows, ids 100 to 199 only, since the tests count hits and
// expect particular ids.
class PesquisaTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The lookups here read the demo's four parties only (other demo entities are employees and the like).
        executa(u"DELETE FROM ZORPA_VEN.ENTIDADE WHERE ID_ENTIDADE NOT BETWEEN 100 AND 199"_s);
        // The doubled quote is SQL's way of writing one, so the stored name contains D'Ávila. The
        // quote search further down depends on this row.
        executa(u"INSERT INTO ZORPA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (103, 'Frigorífico D''Ávila', 1)"_s);
        sincroniza();
    }

    // Chooses column, operator, case mode and value as the user does, then searches.
    static void busca(fw::TF_PesquisaGlobalBase& p, vcl::SpeedButton* botao, const char* campo, const char* operador,
                      vcl::RadioButton* modo, const char* valor)
    {
        // The click must come last, because the search is built from what the controls hold at
        // that moment.
        p.ComboBox1->SetText(QString::fromUtf8(campo));
        p.ComboBox2->SetText(QString::fromUtf8(operador));
        modo->SetChecked(true);
        p.Word_Search->SetText(QString::fromUtf8(valor));
        botao->Click();
    }

    static QStringList nomes(db::DataSet& d)
    {
        QStringList n;
        // Leaves the cursor past the last row. A caller that goes on to pick a row has to position
        // the dataset again first.
        for (d.First(); !d.Eof(); d.Next()) n << d.FieldByName(u"NOME"_s).AsString();
        return n;
    }
};

}  // namespace

// Works on the query's lines alone, with no window or database. The caller's query is wrapped as a
// sub-select, so a condition or an order can be added outside it whatever it contains.
TEST(LookupText, OpenSearchAndSortEachRewriteTheirOwnPart)
{
    const QString s = u"SELECT A, NOME FROM T"_s;
    const QStringList aberta{u"SELECT * FROM ("_s, s, u")"_s, kWhere, kOrdem};
    EXPECT_EQ(fw::LinhasPesquisa(s, QString()), aberta);
    // The column name is trimmed and quoted. With an empty name no ORDER BY line is added and the
    // text ends at the marker.
    EXPECT_EQ(fw::LinhasPesquisa(s, u"  NOME "_s), (aberta + QStringList{u"ORDER BY \"NOME\""_s}));

    struct Caso {
        fw::ModoComparacao modo;
        const char* operador;
        const char* valor;
        const char* linha;
    };
    // The value is trimmed, put in the chosen case, its quotes doubled, and only then given its
    // wildcards: o'b becomes O'B, then O''B, then '%O''B%'. Doubling keeps the value in the last
    // case one literal, so its OR is compared as text. Comparison operators take no wildcard, and
    // even 10 is written in quotes.
    const Caso casos[] = {
        {fw::ModoComparacao::Maiusculas, "Contendo", "o'b", "WHERE Upper(\"NOME\") LIKE '%O''B%' "},
        {fw::ModoComparacao::Minusculas, "Iniciado", " Rio ", "WHERE Lower(\"NOME\") LIKE 'rio%' "},
        {fw::ModoComparacao::Identico, "Finalizado", "Claro", "WHERE \"NOME\" LIKE '%Claro' "},
        {fw::ModoComparacao::Identico, ">=", "10", "WHERE \"NOME\" >= '10' "},
        {fw::ModoComparacao::Identico, "<>", "x' OR '1'='1", "WHERE \"NOME\" <> 'x'' OR ''1''=''1' "},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fw::LinhaWherePesquisa(u"NOME"_s, QString::fromUtf8(c.operador),
                                         QString::fromUtf8(c.valor), c.modo),
                  QString::fromUtf8(c.linha));

    // Search twice, sort twice, search again: one WHERE line and one ORDER BY line, each where it belongs.
    QStringList l = fw::LinhasPesquisa(s, u"A"_s);
    // The second search must replace the first condition, not add another line, and must leave the
    // ORDER BY line alone.
    fw::AplicaBuscaPesquisa(l, u"WHERE 1"_s);
    fw::AplicaBuscaPesquisa(l, u"WHERE 2"_s);
    EXPECT_EQ(l, (aberta.mid(0, 3) + QStringList{kWhere, u"WHERE 2"_s, kOrdem, u"ORDER BY \"A\""_s}));
    // Sorting twice by one column gives the same line both times; there is no switch to descending
    // here.
    fw::AplicaOrdemPesquisa(l, u"NOME"_s);
    fw::AplicaOrdemPesquisa(l, u"NOME"_s);
    fw::AplicaBuscaPesquisa(l, u"WHERE 3"_s);
    EXPECT_EQ(l, (aberta.mid(0, 3) + QStringList{kWhere, u"WHERE 3"_s, kOrdem, u"ORDER BY \"NOME\""_s}));
}

TEST_F(PesquisaTest, Generation5OpensSearchesAndPicksASingleHit)
{
    fw::CriaSingleton(fw::F_PesquisaGlobal5);
    // Read after CriaSingleton, which is what sets the global pointer.
    fw::TF_PesquisaGlobal5* p = fw::F_PesquisaGlobal5;
    QStringList linhas, campos;
    QString campo, operador;
    // The starting values are the opposite of what is expected, so a handler that did not run
    // would fail the checks.
    bool rowidVisivel = true, localizaAntes = true, localizaDepois = false, fechou = false;
    seams.modal->on(u"F_PesquisaGlobal5"_s, [&](vcl::Form&) {
        // Taken before the search below rewrites the text, so it shows the query just as Open
        // built it.
        linhas = p->Query.SQL().lines();
        campos = p->ComboBox1->Items();
        campo = p->ComboBox1->Text();
        operador = p->ComboBox2->Text();
        rowidVisivel = p->DBGrid1->ColumnByFieldName(u"ROWID"_s)->Visible();
        localizaAntes = p->B_Localiza->Enabled();
        // Typing a value is what enables the search button; before that it must be disabled.
        p->Word_Search->SetText(u"rio"_s);
        localizaDepois = p->B_Localiza->Enabled();
        // The pattern '%RIO%' on upper-case names matches only Transportes Rio Claro, and a single
        // hit closes the dialog with that row picked.
        p->B_Localiza->Click();   // "Contendo" in upper case: one entity
        fechou = p->ModalEnded();
    });
    // Column 3 counts ROWID, which the column list then leaves out.
    const rtl::Variant v = p->Open(kEntidades, 2, 3, 3, fw::pgWordSearch, u" NOME "_s);
    // The column name was passed with blanks around it and reaches the ORDER BY trimmed.
    EXPECT_EQ(linhas, (QStringList{u"SELECT * FROM ("_s, kEntidades, u")"_s, kWhere, kOrdem,
                                   u"ORDER BY \"NOME\""_s}));
    EXPECT_EQ(campos, (QStringList{u"ID_ENTIDADE"_s, u"NOME"_s}));
    EXPECT_EQ(campo, u"NOME"_s);
    EXPECT_EQ(operador, u"Contendo"_s);
    EXPECT_FALSE(rowidVisivel);
    EXPECT_FALSE(localizaAntes);
    EXPECT_TRUE(localizaDepois);
    EXPECT_TRUE(fechou);
    // The second argument of Open is the column returned, here ID_ENTIDADE of the row found.
    EXPECT_EQ(v.toInt(), 101);
    // Open closes the query before it returns, so a caller can use only the returned value.
    EXPECT_FALSE(p->Query.Active());

    struct Caso {
        const char* nome;
        const char* operador;
        // The object name of the radio button, looked up with findChild when the case runs.
        const char* modo;
        const char* valor;
        int linhas;       // rows after the search
        bool fecha;
        int resultado;    // what Open returns (0: null, after Cancel)
    };
    // The pick depends on the number of rows alone: one row closes the dialog and returns 103,
    // while four rows or none leave it open until it is cancelled.
    const Caso casos[] = {
        {"a quote typed finds the row holding it", "Contendo", "RadioIdentico", "D'Á", 1, true, 103},
        {"two hits stay listed; Cancel returns null", "Iniciado", "RadioMaiuscula", "", 4, false, 0},
        {"no hit stays open", "=", "RadioMinuscula", "ninguém", 0, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Stays at -1 if the handler does not run, which no case expects.
        int achadas = -1;
        bool fechada = false;
        seams.modal->on(u"F_PesquisaGlobal5"_s, [&](vcl::Form&) {
            busca(*p, p->B_Localiza, "NOME", c.operador, p->findChild<vcl::RadioButton*>(QString::fromLatin1(c.modo)),
                  c.valor);
            achadas = p->Query.RecordCount();
            fechada = p->ModalEnded();
            // A single hit has already ended the dialog, so Cancel is clicked only when it is
            // still open.
            if (!fechada) p->Cancela1->Click();
        });
        const rtl::Variant r = p->Open(kEntidades, 2, 3, 3, fw::pgWordSearch, QString());
        EXPECT_EQ(achadas, c.linhas);
        EXPECT_EQ(fechada, c.fecha);
        // Zero stands for a null result here, which works because no entity in these tests has the
        // id 0.
        if (c.resultado) {
            EXPECT_EQ(r.toInt(), c.resultado);
        } else {
            EXPECT_TRUE(r.isNull());
        }
    }

    // The list alone; a title click sorts by that column; OK on a hidden column returns it.
    QStringList ordenados;
    bool painel = true;
    seams.modal->on(u"F_PesquisaGlobal5"_s, [&](vcl::Form&) {
        // Asks whether the panel is hidden in its own right, whatever the state of the window
        // around it.
        painel = p->Panel1->isVisibleTo(p);
        p->DBGrid1->OnTitleClick(p->DBGrid1->ColumnByFieldName(u"NOME"_s));
        ordenados = nomes(p->Query);
        // Needed because nomes left the cursor at the end; the double click picks the current row.
        p->Query.Locate(u"ID_ENTIDADE"_s, rtl::Variant(100));
        p->DBGrid1DblClick(p->DBGrid1);
    });
    const rtl::Variant rowid = p->Open(kEntidades, 1, 1, 1, fw::pgSingle, QString());
    EXPECT_FALSE(painel);
    EXPECT_EQ(ordenados.first(), u"Comercial Atlântico Importadora"_s);
    EXPECT_EQ(ordenados.last(), u"Transportes Rio Claro"_s);
    // The result column is hidden in the grid and still returned, so picking does not depend on
    // what is visible. The expected value is read from the table because it is not fixed.
    EXPECT_EQ(rowid.toInt(), valor(u"SELECT ROWID FROM ZORPA_VEN.ENTIDADE WHERE ID_ENTIDADE = 100"_s).toInt());

    // The keyboard: Enter in the value searches and moves to the list, Enter in the list picks.
    QString focoDepoisDaBusca;
    int achadas = 0;
    seams.modal->on(u"F_PesquisaGlobal5"_s, [&](vcl::Form&) {
        // More than one name contains the letter, so the search does not pick by itself and the
        // list stays open for the second Enter.
        QTest::keyClicks(p->Word_Search, "a");
        QTest::keyClick(p->Word_Search, Qt::Key_Return);
        achadas = p->Query.RecordCount();
        focoDepoisDaBusca = p->ActiveControl() ? p->ActiveControl()->Name() : QString();
        // Sent to whichever control has the focus, so it reaches the list only if the search moved
        // the focus there. The current row is then the first by NOME, id 100.
        QTest::keyClick(p->focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(p->Open(kEntidades, 2, 3, 3, fw::pgWordSearch, u"NOME"_s).toInt(), 100);
    EXPECT_EQ(achadas, 4);
    EXPECT_EQ(focoDepoisDaBusca, u"DBGrid1"_s);
}

// The same search with one hit is run in both dialogs: generation 2 leaves it listed until OK, XE
// closes at once. XE also has to run it on the library's connection and not on the host's.
TEST_F(PesquisaTest, Generation2ListsASingleHitAndXEPicksItOnItsOwnConnection)
{
    fw::CriaSingleton(fw::F_PesquisaGlobal2);
    fw::TF_PesquisaGlobal2* p2 = fw::F_PesquisaGlobal2;
    QStringList operadores, campos;
    bool aberta = false;
    seams.modal->on(u"F_PesquisaGlobal2"_s, [&](vcl::Form&) {
        operadores = p2->ComboBox2->Items();
        campos = p2->ComboBox1->Items();
        busca(*p2, p2->B_Pesquisa, "NOME", "Contendo", p2->RadioMaiuscula, "rio");
        // One row found and the dialog still open: both must hold, or the difference from
        // generation 5 is lost.
        aberta = !p2->ModalEnded() && p2->Query.RecordCount() == 1;
        p2->OK1->Click();
    });
    EXPECT_EQ(p2->Open(kEntidades, 2, 3, 1, fw::pgWordSearch).toInt(), 101);
    EXPECT_TRUE(aberta);
    EXPECT_EQ(operadores.first(), u"Contendo"_s);
    // Generation 2 keeps ROWID in its column list, where generation 5 left it out.
    EXPECT_EQ(campos.first(), u"ROWID"_s);

    fw::CriaSingleton(fw::F_PesquisaGlobalXE);
    fw::TF_PesquisaGlobalXE* xe = fw::F_PesquisaGlobalXE;
    // Opening needs the library's connection, so it fails until CriaGlobalLibrary has run.
    EXPECT_ANY_THROW(xe->Open(kEntidades, 2, 3, 3, fw::pgWordSearch, QString()));   // no second connection yet
    ASSERT_NE(fw::CriaGlobalLibrary(fw::Aplicacao()), nullptr);
    bool fechou = false;
    int enviadosAoHost = -1;
    seams.modal->on(u"F_PesquisaGlobalXE"_s, [&](vcl::Form&) {
        // Cleared once the dialog is already open, so the count covers the search alone.
        enviados.clear();
        busca(*xe, xe->B_Localiza, "NOME", "Contendo", xe->RadioMaiuscula, "rio");
        fechou = xe->ModalEnded();
        enviadosAoHost = int(enviados.size());
    });
    EXPECT_EQ(xe->Open(kEntidades, 2, 3, 3, fw::pgWordSearch, QString()).toInt(), 101);
    EXPECT_TRUE(fechou);
    EXPECT_EQ(enviadosAoHost, 0);   // the search ran on the second connection
    EXPECT_FALSE(xe->cdsMain.Active());
    // Released only after the last use of the dialog, whose query runs on this connection.
    fw::LiberaGlobalLibrary();
}

// Amount columns a caller names are shown with their display format, for
// that opening only.
TEST_F(PesquisaTest, ColumnFormatsLastOneOpening)
{
    fw::CriaSingleton(fw::F_PesquisaGlobal2);
    fw::TF_PesquisaGlobal2* p2 = fw::F_PesquisaGlobal2;
    // The quoted aliases keep their case and blanks, and the format entries below must name the
    // columns in exactly that way.
    const QString sql = u"SELECT 1 \"Chave\", 2100.5 \"Valor\", 12500 \"Valor Recebido\" FROM DUAL"_s;
    QStringList vistos;
    seams.modal->on(u"F_PesquisaGlobal2"_s, [&](vcl::Form&) {
        // Columns and rows count from zero here, so 1 and 2 are the two amounts and the key at 0
        // is skipped.
        vistos << p2->DBGrid1->CellText(1, 0) + u" | "_s + p2->DBGrid1->CellText(2, 0);
        p2->OK1->Click();
    });
    // Set before Open and used up by it. The second opening sets nothing and must show the plain
    // numbers: 2100.5 appears first as 2.100,50 and then as 2100,5.
    p2->FormatosColunas = {{u"Valor"_s, u",0.00"_s}, {u"Valor Recebido"_s, u",0.00"_s}};
    p2->Open(sql, 1, 1, 1, fw::pgWordSearch);
    p2->Open(sql, 1, 1, 1, fw::pgWordSearch);
    EXPECT_EQ(vistos, (QStringList{u"2.100,50 | 12.500,00"_s, u"2100,5 | 12500"_s}));
}

TEST_F(PesquisaTest, FirstGenerationFeedsWordSearchAndKeepsTheLastPick)
{
    fw::CriaSingleton(fw::F_PesquisaGlobal);
    fw::TF_PesquisaGlobal* p = fw::F_PesquisaGlobal;
    // The parameter is written in lower case here and asked for as WordSearch below; parameter
    // names ignore case.
    p->Query.SQL().setLines({u"SELECT NOME, ID_ENTIDADE FROM ZORPA_VEN.ENTIDADE"_s,
                             u"WHERE UPPER(NOME) LIKE :wordsearch AND ATIVA = :ATIVA"_s});
    // The caller's own parameter, which the dialog must leave as it is while it rewrites
    // WordSearch.
    p->Query.ParamByName(u"ATIVA"_s).setAsInteger(1);
    // Counts from one: column 2 of this query is ID_ENTIDADE.
    p->ResultField = 2;
    p->WordSearch = true;
    QStringList parametros;
    int linhasAoMostrar = 0;
    seams.modal->on(u"F_PesquisaGlobal"_s, [&](vcl::Form&) {
        // Before anything is typed the dialog fills the parameter with "%%", which matches every
        // name, so the three active entities are listed at once.
        parametros << p->Query.ParamByName(u"WordSearch"_s).AsString();
        linhasAoMostrar = p->Query.RecordCount();
        // The "contains" button comes last on purpose. The buttons before it ask for names that
        // start or end with RIO, and Transportes Rio Claro does neither; only "%RIO%" leaves a row
        // for OK to pick.
        for (vcl::RadioButton* modo : {p->RadioButton2, p->RadioButton3, p->RadioButton1}) {
            modo->SetChecked(true);
            // The blanks around the value must be gone in the parameter, and the letters in upper
            // case.
            p->Word_Search->SetText(u" rio "_s);
            p->B_Pesquisa->Click();
            parametros << p->Query.ParamByName(u"WordSearch"_s).AsString();
        }
        p->B_OK->Click();
    });
    EXPECT_EQ(p->Open().toInt(), 101);
    EXPECT_EQ(parametros, (QStringList{u"%%"_s, u"RIO%"_s, u"%RIO"_s,
                                       u"%RIO%"_s}));
    EXPECT_EQ(linhasAoMostrar, 3);
    // Read after Open has closed the query, so the picked row's values are kept by the dialog
    // itself.
    EXPECT_EQ(p->GetResults(1).toString(), u"Transportes Rio Claro"_s);
    EXPECT_EQ(p->GetResults(2).toInt(), 101);
    EXPECT_FALSE(p->Query.Active());

    // Without the search panel the caller's own values run; Cancel keeps the last pick.
    p->WordSearch = false;
    // Without the panel the dialog does not write this parameter, so the caller has to supply the
    // whole pattern.
    p->Query.ParamByName(u"WordSearch"_s).setAsString(u"%A%"_s);
    bool painel = true, f3 = true;
    int linhas = 0;
    seams.modal->on(u"F_PesquisaGlobal"_s, [&](vcl::Form&) {
        painel = p->Panel1->isVisibleTo(p);
        // With no panel there is nothing to search from, so the menu entry for it is disabled too.
        f3 = p->Pesquisar1->Enabled();
        linhas = p->Query.RecordCount();
        p->Cancela1->Click();
    });
    EXPECT_TRUE(p->Open().isNull());
    EXPECT_FALSE(painel);
    EXPECT_FALSE(f3);
    EXPECT_EQ(linhas, 3);
    // Open returned null, yet GetResults still gives the previous pick. A caller must test the
    // result of Open to know whether something was chosen now.
    EXPECT_EQ(p->GetResults(2).toInt(), 101);
}

TEST(OrdenaColunaGridText, SplitsAtTheFirstWhereAndOrderByAndToggles)
{
    // The comment at the end of each order text records the direction, and the next click reads it
    // to choose the other one.
    const QString asc = u" order by \"A\" ASC /* ORDER ASC */"_s;
    const QString desc = u" order by \"A\" DESC /* ORDER DESC */"_s;
    struct Caso {
        const char* nome;
        QString texto;
        QString novo;
    };
    // The words where and order by are found in either case and rewritten in lower case with a
    // blank before them, and the line break that ended the old text goes when a condition or an
    // order was split off. In the second case "WHERE B = :B" and its line break become " where B =
    // :B", followed by the new order.
    const Caso casos[] = {
        {"no condition, no order", u"SELECT A FROM T\r\n"_s, u"SELECT A FROM T\r\n"_s + asc},
        {"a condition", u"SELECT A FROM T\r\nWHERE B = :B\r\n"_s,
         u"SELECT A FROM T\r\n where B = :B"_s + asc},
        {"a condition and an order", u"SELECT A FROM T\r\nwhere B = 1\r\nORDER BY C\r\n"_s,
         u"SELECT A FROM T\r\n where B = 1"_s + asc},
        // The blank before the words stays with the text before them, so each click adds one.
        {"ascending turns descending", u"SELECT A FROM T\r\n where B = 1"_s + asc + u"\r\n"_s,
         u"SELECT A FROM T\r\n  where B = 1"_s + desc},
        {"descending turns ascending", u"SELECT A FROM T"_s + desc + u"\r\n"_s,
         u"SELECT A FROM T "_s + asc},
        {"ordered by exactly the column: no order", u"SELECT A FROM T\r\norder by \"A\"\r\n"_s,
         u"SELECT A FROM T\r\n"_s},
        {"the first where may sit in a sub-select",
         u"SELECT * FROM (SELECT A FROM T WHERE B = 1) X\r\n"_s,
         u"SELECT * FROM (SELECT A FROM T  where B = 1) X"_s + asc},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(fw::TextoOrdenaColunaGrid(c.texto, u"A"_s), c.novo);
    }
}

TEST_F(PesquisaTest, OrdenaColunaGridTogglesKeepsParametersAndRestoresOnError)
{
    auto* janela = vcl::createForm<vcl::Form>(fw::Aplicacao(), u"F_Grade"_s);
    // Declared before the data source and the grid that refer to it, and so destroyed after them.
    db::Query q(fw::Sessao(), u"Data_Base"_s);
    q.SQL().setLines({u"SELECT ID_ENTIDADE, NOME FROM ZORPA_VEN.ENTIDADE"_s,
                      u"WHERE ATIVA = :ATIVA"_s});
    q.ParamByName(u"ATIVA"_s).setAsInteger(1);
    q.Open();
    db::DataSource fonte(&q);
    auto* grade = new vcl::DBGrid(janela, u"DBGrid1"_s);
    grade->SetDataSource(&fonte);
    // Runs the sort inside RunHandler, as an event from the screen would. The failing click
    // further down thus ends there, and the test goes on to check what was restored.
    auto clica = [&] {
        vcl::RunHandler(grade, [&] { fw::OrdenaColunaGrid(grade, grade->ColumnByFieldName(u"NOME"_s)); },
                        vcl::Origin::EventLoop);
    };
    QStringList primeiros;
    for (int vez = 0; vez < 3; ++vez) {
        clica();
        // Moves to the first row after each sort, since the name at the top is what shows the
        // direction.
        q.First();
        primeiros << q.FieldByName(u"NOME"_s).AsString();
    }
    EXPECT_EQ(primeiros, (QStringList{u"Comercial Atlântico Importadora"_s,
                                      u"Transportes Rio Claro"_s,
                                      u"Comercial Atlântico Importadora"_s}));
    // Three rows and the value 1 show that the parameter survived the rewriting of the SQL. Had it
    // been lost, ATIVA = :ATIVA would not select the same rows.
    EXPECT_EQ(q.RecordCount(), 3);   // the parameter kept its value
    EXPECT_EQ(q.ParamByName(u"ATIVA"_s).AsInteger(), 1);

    // A sub-select's ORDER BY before the outer WHERE: the text split there does not open.
    q.SQL().setLines({u"SELECT * FROM (SELECT ID_ENTIDADE, NOME, ATIVA FROM ZORPA_VEN.ENTIDADE ORDER BY ID_ENTIDADE) X"_s,
                      u"WHERE X.ATIVA = :ATIVA"_s});
    // Opens correctly as written, so the error after the click comes from the rewritten text
    // alone.
    q.Open();
    const QString antes = q.SQL().Text();
    clica();
    EXPECT_EQ(seams.dialogs->texts(), QStringList{u"Erro no filtro!"_s});
    ASSERT_EQ(seams.dialogs->count(), 1);
    EXPECT_EQ(seams.dialogs->last().type, vcl::mtError);
    // After the failed sort the old text, the open state, the rows and the parameter must all be
    // back, so the user keeps the list that was there before the click.
    EXPECT_EQ(q.SQL().Text(), antes);
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.ParamByName(u"ATIVA"_s).AsInteger(), 1);
    EXPECT_FALSE(seams.modal->shown().contains(u"F_Erro"_s));   // a silent cancel
    // The wait cursor must be undone on the error path as well; a depth above zero would leave it
    // showing.
    EXPECT_EQ(seams.cursor->depth(), 0);
    // The grid goes with its window here, while the data source and the query, locals of the test,
    // still exist.
    janela->Free();
}
