// The list window base and its criteria filter on real widgets and the
// host's database: button states, title clicks, the filter's text and its
// kept criteria, and which grid the listing prints.

#include "BasesFixture.h"

#include <QHeaderView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Marker lines that the SQL rewrites look for in a list's text. The expected texts below put the
// WHERE marker ahead of the ORDER BY marker, each on its own line after the base query, so a
// filter and a title click can each cut out their own part and leave the other standing.
const QString kWhere = u"/* Clausula WHERE */"_s;
const QString kOrdem = u"/* Clausula ORDER BY */"_s;

// Decodes each literal as UTF-8, so accented text compares equal to what the windows hold whatever
// the system's code page.
QStringList linhasDe(std::initializer_list<const char*> l)
{
    QStringList r;
    for (const char* s : l) r << QString::fromUtf8(s);
    return r;
}

// Enters one criterion as a new last row, so the rows keep the order of the calls, and posts it so
// that no edit is left pending. The second value may stay empty, since just the range operator
// needs it.
void adicionaCriterio(db::DataSet& q, const char* conector, const char* campo, const char* operador,
                      const char* valor1, const char* valor2 = "")
{
    q.Append();
    q.FieldByName(u"CONECTOR"_s).setAsString(QString::fromUtf8(conector));
    q.FieldByName(u"CAMPO"_s).setAsString(QString::fromUtf8(campo));
    q.FieldByName(u"OPERADOR"_s).setAsString(QString::fromUtf8(operador));
    q.FieldByName(u"VALOR1"_s).setAsString(QString::fromUtf8(valor1));
    q.FieldByName(u"VALOR2"_s).setAsString(QString::fromUtf8(valor2));
    q.Post();
}

// Returns one string per row, its trimmed fields joined by bars in the dataset's own field order.
// An empty last field still leaves its bar, as in "E|QTD|MAIOR|15|". The walk moves the dataset's
// cursor to the end, so a caller can't count on its earlier position.
QStringList criteriosDe(db::DataSet& q)
{
    QStringList r;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList campos;
        for (int i = 0; i < q.FieldCount(); ++i) campos << q.Fields(i).AsString().trimmed();
        r << campos.join(u'|');
    }
    return r;
}

}  // namespace

// Each case builds a fresh window, because the button states are checked as Show leaves them. The
// denials, the query text and the hidden button must therefore all be in place before Show.
TEST_F(BasesTest, ButtonsFollowTheRowsAndTheDenials)
{
    struct Caso {
        const char* nome;
        bool linhas;
        int noInsert, noUpdate, noDelete;
        bool excluiOculto;
        bool novo, altera, exclui, imprime;
    };
    // Two results are easy to misread. Denying updates leaves Altera enabled, and with no rows a
    // Exclui button hidden beforehand stays enabled, while Altera and Print, which are visible, go
    // off.
    const Caso casos[] = {
        {"rows, everything allowed", true, 0, 0, 0, false, true, true, true, true},
        {"rows, NO_Delete", true, 0, 0, 1, false, true, true, false, true},
        {"rows, NO_Update changes nothing here", true, 0, 1, 0, false, true, true, true, true},
        {"no rows", false, 0, 0, 0, false, true, false, false, false},
        {"no rows, NO_Insert", false, 1, 0, 0, false, false, false, false, false},
        {"a hidden button keeps its state", false, 0, 0, 0, true, true, false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        nega(c.noInsert, c.noUpdate, c.noDelete);
        // Emptied before the window exists, so the count at the end of the case covers the
        // statements of this window alone.
        enviados.clear();
        auto* lista = vcl::createForm<TF_Itens>(fw::Aplicacao());
        if (!c.linhas) lista->MainTable.SQL().setStrings(1, u"SELECT CODIGO, NOME, QTD, DATA_CADASTRO FROM ZORPA.TESTE_ITEM WHERE 1 = 0"_s);
        lista->B_Exclui->SetVisible(!c.excluiOculto);
        lista->Show();
        EXPECT_EQ(lista->B_Novo->Enabled(), c.novo);
        EXPECT_EQ(lista->B_Altera->Enabled(), c.altera);
        EXPECT_EQ(lista->B_Exclui->Enabled(), c.exclui);
        EXPECT_EQ(lista->B_Print->Enabled(), c.imprime);
        // The menu items must agree with their buttons in each case, even for the hidden Exclui,
        // whose item stays enabled along with it.
        EXPECT_EQ(lista->Novo1->Enabled(), c.novo);
        EXPECT_EQ(lista->Altera1->Enabled(), c.altera);
        EXPECT_EQ(lista->Exclui1->Enabled(), c.exclui);
        EXPECT_EQ(lista->Imprime1->Enabled(), c.imprime);
        // The three denials are read together by one statement, sent once per window. A second
        // read, or one query per denial, would break this count.
        EXPECT_EQ(enviados.count(u"SELECT NVL(zorpa.pkg_zorpa.get_NO_INSERT,0) NO_INSERT, NVL(zorpa.pkg_zorpa.get_NO_UPDATE,0) "
                      "NO_UPDATE, NVL(zorpa.pkg_zorpa.get_NO_DELETE,0) NO_DELETE from DUAL\r\n"_s),
                  1);
        lista->Free();
    }
}

// Works on plain string lists, with no window or database. The list's rewrite is handed the
// complete ORDER BY clause, while the editor's gets a bare column name and has to build the quoted
// clause itself.
TEST(TitleClickText, ListAndEditorRewriteOnlyTheOrdering)
{
    struct Caso {
        const char* nome;
        bool editor;
        QStringList antes;
        QStringList depois;
    };
    const QStringList base = linhasDe({"SELECT * FROM (", "SELECT A FROM T", ")"});
    const QStringList ordenada = base + QStringList{kWhere, kOrdem, u"ORDER BY \"NOME\""_s};
    // A text that has been filtered but not ordered. It tells the two rewrites apart: the list
    // adds just the ordering marker after it, the editor adds both markers.
    const QStringList filtrada = base + QStringList{kWhere, u"WHERE "_s, u"  \"QTD\" > 15"_s};
    // Here the ordering marker sits inside the first line. A search that took it for the real one
    // would cut the query away from its very start, so the expected text keeps this line whole and
    // gets new markers at the end.
    const QStringList marcaNaPrimeira = QStringList{u"SELECT * /* Clausula ORDER BY */ FROM ("_s} + base.mid(1);
    const Caso casos[] = {
        {"list, first click adds the markers", false, base, ordenada},
        {"list, a second click replaces only the ordering", false, ordenada,
         base + QStringList{kWhere, kOrdem, u"ORDER BY \"QTD\""_s}},
        {"list, after a filter the WHERE part stays", false, filtrada,
         filtrada + QStringList{kOrdem, u"ORDER BY \"QTD\""_s}},
        {"list, a marker on the first line does not count", false, marcaNaPrimeira,
         marcaNaPrimeira + QStringList{kWhere, kOrdem, u"ORDER BY \"QTD\""_s}},
        {"editor, first click adds the markers", true, base,
         base + QStringList{kWhere, kOrdem, u"ORDER BY \"QTD\""_s}},
        {"editor, a second click replaces only the ordering", true, ordenada,
         base + QStringList{kWhere, kOrdem, u"ORDER BY \"QTD\""_s}},
        {"editor, without an ordering the WHERE marker comes again", true, filtrada,
         filtrada + QStringList{kWhere, kOrdem, u"ORDER BY \"QTD\""_s}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The rewrite changes its argument in place, so each case works on a copy. For the list,
        // the unmarked base is ordered by NOME and the other texts by QTD, which shows an old
        // ordering being replaced by a different one.
        QStringList l = c.antes;
        if (c.editor)
            fw::AplicaOrdemEditor(l, u"QTD"_s);
        else
            fw::AplicaOrdemLista(l, c.antes == base ? u"ORDER BY \"NOME\""_s : u"ORDER BY \"QTD\""_s);
        EXPECT_EQ(l, c.depois);
    }
}

// Covers both kinds of grid, then the way back after a failure. The base query takes three lines,
// so mid(3) leaves just what the click appended.
TEST_F(BasesTest, TitleClicksOrderTheListAndAFailureLeavesItAsItWas)
{
    auto* lista = abreLista();
    lista->DBGrid1->OnTitleClick(lista->DBGrid1->ColumnByFieldName(u"NOME"_s));
    EXPECT_EQ(lista->MainTable.SQL().lines().mid(3), (QStringList{kWhere, kOrdem, u"ORDER BY \"NOME\""_s}));
    EXPECT_EQ(nomesNaLista(lista->MainTable), linhasDe({"Costela", "Fraldinha", "Picanha"}));

    // A grid view orders by its focused column, against the order it shows.
    auto* visao = new vcl::DBGrid(lista->Template_Panel1, u"cxGridDBTableView1"_s, vcl::GridKind::TableView, lista);
    visao->SetDataSource(&lista->DS_MainTable);
    // Column 2 has the focus while the click below passes column 0, so an ordering by QTD proves
    // that the focused column decides and not the clicked one.
    visao->SetSelectedIndex(2);   // QTD
    // The view shows ascending order, so the click must ask for the opposite. That is where the
    // DESC in the expected clause comes from.
    visao->FocusedColumn()->SetSortOrder(vcl::soAscending);
    lista->CliqueTituloCxGrid(visao, visao->Columns(0));
    EXPECT_EQ(lista->MainTable.SQL().lines().mid(3), (QStringList{kWhere, kOrdem, u"ORDER BY \"QTD\" DESC"_s}));
    EXPECT_EQ(nomesNaLista(lista->MainTable), linhasDe({"Fraldinha", "Costela", "Picanha"}));

    lista->Free();

    // A query that no ordering can follow: the list stays open with its text, and the error is told.
    lista = vcl::createForm<TF_Itens>(fw::Aplicacao());
    // This query isn't wrapped in an outer SELECT and already ends in its own ORDER BY. The clause
    // a click appends makes a second one, which the database rejects.
    lista->MainTable.SQL().setLines({u"SELECT CODIGO, NOME, QTD FROM ZORPA.TESTE_ITEM ORDER BY QTD"_s});
    lista->Show();
    const QStringList antes = lista->MainTable.SQL().lines();
    // As the grid runs a title click: through the handler wrapper.
    vcl::RunHandler(lista->DBGrid1, [lista] { lista->DBGrid1->OnTitleClick(lista->DBGrid1->Columns(1)); },
                    vcl::Origin::EventLoop);
    // After the failure the old text must be back and the dataset open again with its three rows.
    // The cursor depth of 0 shows that the error path also undid its cursor change.
    EXPECT_EQ(lista->MainTable.SQL().lines(), antes);
    EXPECT_TRUE(lista->MainTable.Active());
    EXPECT_EQ(lista->MainTable.RecordCount(), 3);
    EXPECT_TRUE(erroMostrado());
    EXPECT_EQ(seams.cursor->depth(), 0);
    lista->Free();
}

// Checks the text of a single criterion. The column's type decides how a value is written: 10
// stays bare for the Integer QTD but becomes '10' for the String NOME, and a date goes through
// TO_DATE.
TEST(FilterText, EachOperatorAndValueKind)
{
    const std::vector<fw::CampoFiltro> campos{{u"QTD"_s, db::FieldType::Integer},
                                              {u"NOME"_s, db::FieldType::String},
                                              {u"DATA"_s, db::FieldType::DateTime}};
    enum Erro { Nenhum, DataInvalida, Invalido };
    struct Caso {
        // The first criterion drops its connector, so "E" yields no AND there. On later ones E
        // becomes AND and OU becomes OR, and an empty connector is refused.
        bool primeira;
        fw::CriterioFiltro criterio;
        // Left empty in the cases that expect an error, where no text is compared.
        const char* linha;
        Erro erro;
    };
    // Takes the connector, column, operator and values in the order of the criterion's members.
    // The second value defaults to empty because the range case alone passes one.
    auto c = [](const char* con, const char* campo, const char* op, const char* v1, const char* v2 = "") {
        return fw::CriterioFiltro{QString::fromUtf8(con), QString::fromUtf8(campo), QString::fromUtf8(op),
                                  QString::fromUtf8(v1), QString::fromUtf8(v2)};
    };
    // Values are checked against the column as well as the operator. A date column refuses "2024"
    // even for CONTENDO, since that is no complete date, and a number column refuses a value that
    // goes on after its digits. NULO ignores its value: the "x" doesn't reach the text.
    const Caso casos[] = {
        {true, c("E", "QTD", "IGUAL", "10"), "  \"QTD\" = 10", Nenhum},
        {true, c("E", "NOME", "IGUAL", "10"), "  \"NOME\" = '10'", Nenhum},
        {false, c("E", "NOME", "CONTENDO", " abc "), "AND  \"NOME\" LIKE '%abc%'", Nenhum},
        {false, c("OU", "NOME", "INICIADO", "ab"), "OR  \"NOME\" LIKE 'ab%'", Nenhum},
        {true, c("", "NOME", "FINALIZADO", "ab"), "  \"NOME\" LIKE '%ab'", Nenhum},
        {true, c("", "QTD", "DIFERENTE", "-3"), "  \"QTD\" <> -3", Nenhum},
        {true, c("", "QTD", "MAIOR IGUAL", "2.5"), "  \"QTD\" >= 2.5", Nenhum},
        {true, c("", "QTD", "MENOR", "7"), "  \"QTD\" < 7", Nenhum},
        {true, c("", "DATA", "ENTRE", "01/02/2024", "28/02/2024"),
         "  \"DATA\" BETWEEN TO_DATE('01/02/2024', 'DD-MM-YYYY') AND TO_DATE('28/02/2024', 'DD-MM-YYYY')", Nenhum},
        {true, c("", "QTD", "DENTRO", "1,2,3"), "  \"QTD\" IN (1,2,3)", Nenhum},
        {true, c("", "NOME", "DENTRO", "'a', 'O''b'"), "  \"NOME\" IN ('a', 'O''b')", Nenhum},
        {true, c("", "NOME", "NULO", "x"), "  \"NOME\" IS NULL ", Nenhum},
        // What a user types stays a literal.
        {true, c("", "NOME", "IGUAL", "O'Brien"), "  \"NOME\" = 'O''Brien'", Nenhum},
        {true, c("", "QTD", "IGUAL", "10 OR 1=1"), "", Invalido},
        {true, c("", "QTD", "DENTRO", "1) OR (1=1"), "", Invalido},
        {true, c("", "NOME", "DENTRO", "'a'); DELETE ZORPA.TESTE_ITEM; --"), "", Invalido},
        {true, c("", "DATA", "IGUAL", "32/13/2024"), "", DataInvalida},
        {true, c("", "DATA", "CONTENDO", "2024"), "", DataInvalida},
        {true, c("", "XYZ", "IGUAL", "1"), "", Invalido},
        {false, c("", "QTD", "IGUAL", "1"), "", Invalido},
        {true, c("", "QTD", "PARECIDO", "1"), "", Invalido},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE((k.criterio.operador + u' ' + k.criterio.valor1).toStdString());
        // Bad dates and other bad criteria raise different types, because the window tells the
        // user something different for each. The Brazilian settings are passed in explicitly, so
        // 01/02/2024 reads as the first of February on any machine.
        switch (k.erro) {
        case Nenhum:
            EXPECT_EQ(fw::LinhaCriterio(k.criterio, k.primeira, campos, rtl::FormatSettings::brazil()),
                      QString::fromUtf8(k.linha));
            break;
        case DataInvalida:
            EXPECT_THROW(fw::LinhaCriterio(k.criterio, k.primeira, campos, rtl::FormatSettings::brazil()),
                         fw::EDataInvalidaFiltro);
            break;
        case Invalido:
            EXPECT_THROW(fw::LinhaCriterio(k.criterio, k.primeira, campos, rtl::FormatSettings::brazil()),
                         fw::ECriterioInvalido);
            break;
        }
    }
}

// The function returns the query with its new filter and hands the old ordering back separately in
// the tail. The caller can then put the ordering after the WHERE part, where SQL requires it.
TEST(FilterText, TheWherePartIsReplacedAndTheOrderingKept)
{
    const std::vector<fw::CampoFiltro> campos{{u"QTD"_s, db::FieldType::Integer}};
    const std::vector<fw::CriterioFiltro> um{{u"E"_s, u"QTD"_s, u"IGUAL"_s,
                                              u"10"_s, {}}};
    const QStringList base = linhasDe({"SELECT * FROM (", "SELECT QTD FROM T", ")"});
    const QStringList ordem{kOrdem, u"ORDER BY \"QTD\""_s};
    const QStringList filtro{kWhere, u"WHERE "_s, u"  \"QTD\" = 10"_s};
    struct Caso {
        const char* nome;
        QStringList antes;
        std::vector<fw::CriterioFiltro> criterios;
        QStringList copia;
        QStringList cauda;
    };
    // In the second case the old line "QTD" = 99 goes, "QTD" = 10 takes its place, and the marker
    // and clause of the ordering move to the tail. With no criteria the WHERE marker goes too,
    // which leaves the bare base query.
    const Caso casos[] = {
        {"no markers yet", base, um, base + filtro, {}},
        {"a second run replaces the first, the ordering moves to the tail",
         base + QStringList{kWhere, u"WHERE "_s, u"  \"QTD\" = 99"_s} + ordem, um,
         base + filtro, ordem},
        {"no criteria removes the filter and keeps the ordering", base + filtro + ordem, {}, base, ordem},
        {"markers on the first line do not count",
         QStringList{u"SELECT /* Clausula WHERE */ * FROM ("_s} + base.mid(1), um,
         QStringList{u"SELECT /* Clausula WHERE */ * FROM ("_s} + base.mid(1) + filtro, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts with junk so that the cases expecting an empty tail prove the function clears it
        // and doesn't merely append.
        QStringList cauda{u"lixo"_s};
        EXPECT_EQ(fw::LinhasFiltradas(c.antes, cauda, c.criterios, campos, rtl::FormatSettings::brazil()), c.copia);
        EXPECT_EQ(cauda, c.cauda);
    }
}

// One window goes through six filter runs, and each depends on what the earlier ones left behind,
// so their order matters.
TEST_F(BasesTest, TheFilterRewritesTheListAndKeepsItsCriteria)
{
    auto* lista = abreLista();
    QStringList vistos;   // the criteria each run found in its dialog
    // Registers what the user does in the dialog, then clicks the filter button that opens it. The
    // criteria are noted before the action runs, so the entry shows what the dialog was opened
    // with. The action is captured by copy, so the registered handler doesn't lean on the caller's
    // temporary.
    auto filtra = [&](const std::function<void(fw::TF_FiltroGlobal2&)>& acao) {
        seams.modal->on(u"F_FiltroGlobal2"_s, [&, acao](vcl::Form& f) {
            auto& filtro = static_cast<fw::TF_FiltroGlobal2&>(f);
            vistos << criteriosDe(filtro.Q_Criterio).join(u';');
            acao(filtro);
        });
        lista->B_Filtro->Click();
    };

    // First run, through the navigator: a new row takes its defaults.
    filtra([](fw::TF_FiltroGlobal2& f) {
        f.DBNavigator1->nbInsert->Click();
        EXPECT_EQ(criteriosDe(f.Q_Criterio), QStringList{u"E|CODIGO|IGUAL||"_s});
        // The check above has walked the dataset. There is just this one row, so the edit falls on
        // the row the navigator added.
        f.Q_Criterio.Edit();
        f.Q_Criterio.FieldByName(u"CAMPO"_s).setAsString(u"QTD"_s);
        f.Q_Criterio.FieldByName(u"OPERADOR"_s).setAsString(u"MAIOR"_s);
        f.Q_Criterio.FieldByName(u"VALOR1"_s).setAsString(u"15"_s);
        // No Post comes before this click, so OK has to take the row still being edited with it.
        // Otherwise the filter would miss the values just typed.
        f.B_OK->Click();
    });
    EXPECT_EQ(lista->MainTable.SQL().lines().mid(3),
              (QStringList{kWhere, u"WHERE "_s, u"  \"QTD\" > 15"_s}));
    EXPECT_EQ(nomesNaLista(lista->MainTable), linhasDe({"Costela", "Fraldinha"}));

    // A title click after the filter keeps it.
    lista->CliqueTitulo(lista->DBGrid1->ColumnByFieldName(u"NOME"_s));
    EXPECT_EQ(nomesNaLista(lista->MainTable), linhasDe({"Costela", "Fraldinha"}));

    // The second run finds the first run's criteria, replaces the WHERE part and keeps the ordering.
    filtra([](fw::TF_FiltroGlobal2& f) {
        adicionaCriterio(f.Q_Criterio, "E", "NOME", "CONTENDO", "ald");
        f.B_OK->Click();
    });
    // The first criterion comes from the kept rows and the second from this run. The ordering set
    // by the title click is put back after both, where the rewritten WHERE part ends.
    EXPECT_EQ(lista->MainTable.SQL().lines().mid(3),
              (QStringList{kWhere, u"WHERE "_s, u"  \"QTD\" > 15"_s,
                           u"AND  \"NOME\" LIKE '%ald%'"_s, kOrdem, u"ORDER BY \"NOME\""_s}));
    EXPECT_EQ(nomesNaLista(lista->MainTable), linhasDe({"Fraldinha"}));

    // Cancel, a bad date and a bad criterion change neither the list nor the kept criteria.
    const QStringList filtrada = lista->MainTable.SQL().lines();
    // Forgets earlier messages, so the list checked below holds those of the next three runs
    // alone.
    seams.dialogs->clear();
    filtra([](fw::TF_FiltroGlobal2& f) {
        f.Q_Criterio.First();
        // The row is removed in the dialog and then cancelled. The next run must find it again,
        // which shows that the dialog doesn't work directly on the kept criteria.
        f.Q_Criterio.Delete();
        f.B_Cancela->Click();
    });
    filtra([](fw::TF_FiltroGlobal2& f) {
        // Well formed, but February has no day 31, so the value must be checked as a real date and
        // not just for its pattern.
        adicionaCriterio(f.Q_Criterio, "E", "DATA_CADASTRO", "IGUAL", "31/02/2024");
        f.B_OK->Click();
    });
    filtra([](fw::TF_FiltroGlobal2& f) {
        adicionaCriterio(f.Q_Criterio, "E", "QTD", "IGUAL", "1; DELETE FROM ZORPA.TESTE_ITEM");
        f.B_OK->Click();
    });
    EXPECT_EQ(seams.dialogs->texts(),
              (QStringList{u"Data Inválida!\n\rFormato válido : DD/MM/AAAA"_s,
                           u"Erro no Critério de Seleção!"_s}));
    EXPECT_EQ(seams.dialogs->shown().front().type, vcl::mtError);
    EXPECT_EQ(lista->MainTable.SQL().lines(), filtrada);
    // The three items still exist, so the statement typed after the semicolon was not run.
    EXPECT_EQ(nomes().size(), 3);
    const QString kept = u"E|QTD|MAIOR|15|;E|NOME|CONTENDO|ald|"_s;
    // Skips the first two runs. The remaining entries are what the cancelled run, the bad date and
    // the bad criterion each found on opening.
    EXPECT_EQ(vistos.mid(2), (QStringList{kept, kept, kept}));

    // Closed and shown again, the list keeps no criteria.
    lista->Close();
    lista->Show();
    filtra([](fw::TF_FiltroGlobal2& f) { f.B_Cancela->Click(); });
    // No rows join to an empty string, so closing the window has dropped the criteria.
    EXPECT_EQ(vistos.last(), QString());
    lista->Free();
}

// The filter's statement has to be accepted with the list's own parameters before the list takes
// it over.
TEST_F(BasesTest, TheFilterProvesItsStatementAndKeepsTheListParameters)
{
    struct Caso {
        const char* nome;
        QStringList sql;
        const char* mensagem;
        QStringList esperado;
    };
    // With MINIMO at 20 the list starts with Costela and Fraldinha, and the ending "inha" leaves
    // Fraldinha. The second query isn't wrapped, so a WHERE would land after its ORDER BY. The
    // database refuses that, and both names stay.
    const Caso casos[] = {
        {"a query with a parameter keeps its value",
         linhasDe({"SELECT * FROM (", "SELECT CODIGO, NOME, QTD, DATA_CADASTRO FROM ZORPA.TESTE_ITEM WHERE QTD >= :MINIMO", ")"}),
         nullptr, linhasDe({"Fraldinha"})},
        {"a query a WHERE cannot follow fails the test, the list stays",
         linhasDe({"SELECT CODIGO, NOME, QTD, DATA_CADASTRO FROM ZORPA.TESTE_ITEM WHERE QTD >= :MINIMO ORDER BY NOME"}),
         "Erro no Critério de Seleção!", linhasDe({"Costela", "Fraldinha"})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        seams.dialogs->clear();
        auto* lista = vcl::createForm<TF_Itens>(fw::Aplicacao());
        lista->MainTable.SQL().setLines(c.sql);
        // Set after the SQL, which is what brings the parameter into being, and before Show, which
        // runs the query.
        lista->MainTable.ParamByName(u"MINIMO"_s).setAsInteger(20);
        lista->Show();
        seams.modal->on(u"F_FiltroGlobal2"_s, [](vcl::Form& f) {
            auto& filtro = static_cast<fw::TF_FiltroGlobal2&>(f);
            adicionaCriterio(filtro.Q_Criterio, "E", "NOME", "FINALIZADO", "inha");
            filtro.B_OK->Click();
        });
        lista->B_Filtro->Click();
        EXPECT_EQ(seams.dialogs->texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
        // Checked in both cases, because a change of the SQL text must not cost the parameter its
        // value, whether the new text is kept or given up.
        EXPECT_EQ(lista->MainTable.ParamByName(u"MINIMO"_s).AsInteger(), 20);
        EXPECT_EQ(nomesNaLista(lista->MainTable), c.esperado);
        lista->Free();
    }
}

TEST_F(BasesTest, ThePrintHookGetsTheFirstAssignedGrid)
{
    struct Impresso {
        QString grade;
        QString titulo;
    };
    std::vector<Impresso> impressos;
    // The hook is shared by the whole program and writes into a local vector, so it has to be
    // withdrawn before the test ends.
    fw::DefineImpressaoListagem([&](vcl::DBGrid& g, const QString& t) { impressos.push_back({g.Name(), t}); });
    struct Caso {
        const char* nome;
        bool grid, tabela, bandas;
        const char* impressa;   // nullptr: nothing printed
    };
    // Sets the precedence: Grid wins over cxGridTV, which wins over cxGridBandTV. With all three
    // assigned, just DBGrid1 is printed.
    const Caso casos[] = {
        {"the DBGrid comes first", true, true, true, "DBGrid1"},
        {"a table view without a DBGrid", false, true, true, "cxGridTV1"},
        {"a banded view alone", false, false, true, "cxGridBandTV1"},
        {"nothing assigned prints nothing", false, false, false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        impressos.clear();
        auto* lista = abreLista();
        // The window's own DBGrid still exists when this is null. Printing goes by the assigned
        // pointers and not by the grids found on the form.
        lista->Grid = c.grid ? lista->DBGrid1 : nullptr;
        lista->cxGridTV = c.tabela ? new vcl::DBGrid(lista, u"cxGridTV1"_s, vcl::GridKind::TableView) : nullptr;
        lista->cxGridBandTV =
            c.bandas ? new vcl::DBGrid(lista, u"cxGridBandTV1"_s, vcl::GridKind::BandedView) : nullptr;
        lista->Imprime1->Click();
        // Stops the test on a wrong count, since the checks below read the first entry.
        ASSERT_EQ(impressos.size(), c.impressa ? 1u : 0u);
        if (c.impressa) {
            EXPECT_EQ(impressos[0].grade, QString::fromLatin1(c.impressa));
            EXPECT_EQ(impressos[0].titulo, u"Listagem Itens"_s);
        }
        lista->Free();
    }
    fw::DefineImpressaoListagem(nullptr);
}
