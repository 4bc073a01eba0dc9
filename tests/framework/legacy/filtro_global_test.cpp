// The criteria dialog on its own: the statement it builds, the fragments its
// operator buttons paste (typed values as literals), the date check, and the
// sort page.

#include "LegacyFixture.h"

#include "db/Query.h"
#include "framework/U_Erro.h"
#include "framework/legacy/C_FiltroGlobal.h"

using namespace Qt::StringLiterals;

namespace {

// Drives the criteria dialog without a list window around it. Filtro takes a query and returns the
// statement that wraps SQL_MAINTABLE as X, adding the conditions and the sort order; with true as
// second argument it does so without opening the window, with false the user's OK or Cancela
// decides the result. The operator buttons only edit the criterion text, which the next Filtro
// call then reads. This base text ends in a line break, which the expected statements keep inside
// the parentheses.
const QString kSql = u"SELECT ID, NOME, VALOR, DATA FROM ZORPA.CP_CONTA\r\n"_s;

class FiltroGlobal : public LegacyTest {
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        consulta = std::make_unique<db::Query>(fw::Sessao(), u"Data_Base"_s);
        consulta->SQL().setText(kSql);
        consulta->Open();
        dialogo = vcl::createForm<fw::TF_FiltroGlobal>(fw::Aplicacao());
        dialogo->SQL_MAINTABLE = kSql;
    }
    void TearDown() override
    {
        // The dialog has been handed the query by Filtro, so it is freed before the query is.
        dialogo->Free();
        consulta.reset();
        LegacyTest::TearDown();
    }
    // The input box's next answer.
    void responde(const QString& valor)
    {
        // The answer is captured by value because the script runs later, when the box opens, and
        // the caller's string may be a temporary that is gone by then.
        seams.modal->push([valor](vcl::Form& f) {
            f.findChild<vcl::Edit*>(u"Edit1"_s)->SetText(valor);
            f.findChild<vcl::Button*>(u"B_OK"_s)->Click();
        });
    }
    void escolhe(const QString& campo)
    {
        // An empty name matches no entry, which the cases use to mean that no field is chosen.
        dialogo->ListFieldWhere->SetItemIndex(dialogo->ListFieldWhere->IndexOf(campo));
    }

    std::unique_ptr<db::Query> consulta;
    fw::TF_FiltroGlobal* dialogo = nullptr;
};

}  // namespace

TEST_F(FiltroGlobal, TheStatementItBuilds)
{
    struct Caso {
        const char* criterio;
        const char* extra;
        const char* ordem;        // comma text of the sort list
        const char* depoisDoX;    // what follows "SELECT * FROM ( <sql>) X"
    };
    // Each condition gets its own parentheses, so an OR inside one cannot loosen the other, and a
    // criterion of blanks counts as none. In the fifth case the comma text holds two items, NOME
    // desc and ID; the first becomes "NOME" desc, with only the column name in quotes, and ID
    // stays bare.
    const Caso casos[] = {
        {"", "", "", ""},
        {"", "", "NOME", "/* Clausula ORDER BY */ order by NOME"},
        {"ID > 1", "", "", " where (ID > 1)"},
        {"  ", "VALOR > 0", "", " where (VALOR > 0)"},
        {"ID > 1", "VALOR > 0", "\"NOME desc\",ID", " where (ID > 1) AND (VALOR > 0)/* Clausula ORDER BY */ order by \"NOME\" desc,ID"},
        {"ID > 1\nOR ID < 3", "", "", " where (ID > 1\nOR ID < 3)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.depoisDoX);
        dialogo->MemoWhere->SetText(QString::fromLatin1(c.criterio));
        dialogo->CONDICAO_EXTRA = QString::fromLatin1(c.extra);
        dialogo->DefineOrdem(QString::fromLatin1(c.ordem));
        // Emptied for each case so that the count below covers this call's trial statement alone.
        enviados.clear();
        EXPECT_EQ(dialogo->Filtro(consulta.get(), true),
                  u"SELECT * FROM ( "_s + kSql + u") X"_s + QString::fromLatin1(c.depoisDoX));
        // It was tried first with a condition that finds nothing.
        ASSERT_EQ(enviados.size(), 1);
        EXPECT_TRUE(enviados.front().contains(u"1 = 0"_s));
    }
}

TEST_F(FiltroGlobal, OperatorButtonsPasteFragments)
{
    struct Caso {
        const char* nome;
        const char* campo;                    // "" none chosen
        // A pointer to member lets the table name a button without a dialog at hand; the loop
        // applies it to the current one.
        vcl::SpeedButton* fw::TF_FiltroGlobal::*botao;
        std::vector<const char*> respostas;   // the input boxes' answers
        const char* acrescido;
        const char* mensagem;                 // "" none
    };
    using F = fw::TF_FiltroGlobal;
    // The literal follows the field's type: a text is quoted with inner quotes doubled, a number
    // goes in as typed, and a date is checked and padded, so 5/3/2024 becomes 05/03/2024 while
    // 31/02/2024 is refused.
    const Caso casos[] = {
        {"equal, a text with a quote", "NOME", &F::SpeedButton3, {"O'Neil"}, " \"NOME\" = 'O''Neil'", ""},
        {"less, a number as typed", "VALOR", &F::SpeedButton14, {"20"}, " \"VALOR\" < 20", ""},
        {"greater or equal, a date", "DATA", &F::SpeedButton15, {"5/3/2024"},
         " \"DATA\" >= TO_DATE('05/03/2024', 'DD-MM-YYYY')", ""},
        {"a wrong date adds nothing", "DATA", &F::SpeedButton3, {"31/02/2024"}, "",
         "Data Inválida!\n\rEstilo válido : DD/MM/AAAA"},
        {"no field chosen", "", &F::SpeedButton6, {"1"}, "", "Selecione um campo disponível!"},
        {"an empty value adds nothing", "NOME", &F::SpeedButton16, {""}, "", ""},
        {"containing, trimmed, quotes doubled", "NOME", &F::SpeedButton11, {" Ne'il "}, " \"NOME\" like '%Ne''il%'", ""},
        {"started by", "NOME", &F::SpeedButton7, {"AL"}, " \"NOME\" like 'AL%'", ""},
        {"ended by", "NOME", &F::SpeedButton10, {"MA"}, " \"NOME\" like '%MA'", ""},
        {"period", "VALOR", &F::SpeedButton12, {"10", "20"}, " \"VALOR\" BETWEEN 10 AND 20", ""},
        {"period of texts", "NOME", &F::SpeedButton12, {"A", "C'"}, " \"NOME\" BETWEEN 'A' AND 'C'''", ""},
        {"period without a field", "", &F::SpeedButton12, {}, "", "Selecione um campo disponível!"},
        {"and", "", &F::SpeedButton9, {}, " AND ", ""},
        {"or", "", &F::SpeedButton8, {}, " OR ", ""},
        {"parentheses", "", &F::SpeedButton4, {}, " ( ", ""},
        {"closing", "", &F::SpeedButton5, {}, " ) ", ""},
    };
    // Until this call the dialog has not been given the query whose fields are chosen below.
    dialogo->Filtro(consulta.get(), true);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The X shows that a button adds to the text instead of replacing it.
        dialogo->MemoWhere->SetText(u"X"_s);
        escolhe(QString::fromLatin1(c.campo));
        // Answers are used in the order queued, 10 then 20 giving BETWEEN 10 AND 20. A case must
        // queue just as many as its button asks for, or a leftover would reach a later box.
        for (const char* r : c.respostas) responde(QString::fromUtf8(r));
        seams.dialogs->clear();
        (dialogo->*c.botao)->Click();
        EXPECT_EQ(dialogo->MemoWhere->Text(), u"X"_s + QString::fromUtf8(c.acrescido));
        // value(0) gives an empty string when no message was shown, which matches the empty entry
        // in the table.
        EXPECT_EQ(mensagens().value(0), QString::fromUtf8(c.mensagem));
    }
    // A LIKE button without a field is an error for the error window.
    escolhe(QString());
    dialogo->SpeedButton7->Click();
    EXPECT_EQ(fw::F_Erro->sMensagemTecnica, u"Nenhum campo foi selecionado !"_s);
    // What the buttons build runs as it is.
    dialogo->MemoWhere->SetText(u" \"NOME\" = 'O''Neil' OR \"NOME\" like '%Ne''il%'"_s);
    // Filtro tries the statement on the database, so this also shows that the pasted quotes are
    // valid SQL.
    EXPECT_TRUE(dialogo->Filtro(consulta.get(), true).contains(u"O''Neil"_s));
}

TEST_F(FiltroGlobal, ClearRestoreAndTheSortPage)
{
    // Filled before the window opens, so that SpeedButton1 has a text to clear and SpeedButton2
    // one to bring back.
    dialogo->MemoWhere->SetText(u"ID = 1"_s);
    dialogo->DefineOrdem(u"\"NOME desc\""_s);
    seams.modal->push([&](vcl::Form&) {
        dialogo->SpeedButton1->Click();
        EXPECT_TRUE(dialogo->MemoWhere->Text().isEmpty());
        dialogo->SpeedButton2->Click();
        EXPECT_EQ(dialogo->MemoWhere->Text(), u"ID = 1"_s);
        // Fields already sorted on are not offered, plain or descending.
        EXPECT_EQ(dialogo->ListFieldOrder->Items(), (QStringList{"DATA", "ID", "VALOR"}));
        dialogo->ListFieldOrder->SetItemIndex(dialogo->ListFieldOrder->IndexOf(u"VALOR"_s));
        dialogo->ckDesc->SetChecked(true);
        dialogo->B_adiciona->Click();
        // With VALOR moved over, the list holds DATA and ID, so index 0 is DATA.
        dialogo->ListFieldOrder->SetItemIndex(0);
        dialogo->ckDesc->SetChecked(false);
        dialogo->B_adiciona->Click();
        EXPECT_EQ(dialogo->ListFieldOrderSelect->Items(), (QStringList{"NOME desc", "VALOR desc", "DATA"}));
        dialogo->ListFieldOrderSelect->SetItemIndex(0);
        dialogo->B_Remove->Click();
        // The removed item was NOME desc, but it returns to the list as plain NOME, in
        // alphabetical place.
        EXPECT_EQ(dialogo->ListFieldOrder->Items(), (QStringList{"ID", "NOME"}));
        dialogo->B_OK->Click();
    });
    EXPECT_EQ(dialogo->Filtro(consulta.get(), false),
              u"SELECT * FROM ( "_s + kSql +
                  u") X where (ID = 1)/* Clausula ORDER BY */ order by \"VALOR\" desc,DATA"_s);
    // Here the quotes enclose the whole item because it contains a space; in the SQL above they
    // enclose only the column name.
    EXPECT_EQ(dialogo->OrdemComoTexto(), u"\"VALOR desc\",DATA"_s);
    // Cancela gives the query's own text back.
    seams.modal->push([&](vcl::Form&) { dialogo->B_Cancela->Click(); });
    EXPECT_EQ(dialogo->Filtro(consulta.get(), false), consulta->SQL().Text());
}
