// The criteria dialog on its own: the statement it builds, the fragments its
// operator buttons paste (typed values as literals), the date check, and the
// sort page.

#include "LegacyFixture.h"

#include "db/Query.h"
#include "framework/U_Erro.h"
#include "framework/legacy/C_FiltroGlobal.h"

namespace {

const QString kSql = QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM ZORPA.CP_CONTA\r\n");

class FiltroGlobal : public LegacyTest {
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        consulta = std::make_unique<db::Query>(fw::Sessao(), QStringLiteral("Data_Base"));
        consulta->SQL().setText(kSql);
        consulta->Open();
        dialogo = vcl::createForm<fw::TF_FiltroGlobal>(fw::Aplicacao());
        dialogo->SQL_MAINTABLE = kSql;
    }
    void TearDown() override
    {
        dialogo->Free();
        consulta.reset();
        LegacyTest::TearDown();
    }
    // The input box's next answer.
    void responde(const QString& valor)
    {
        seams.modal->push([valor](vcl::Form& f) {
            f.findChild<vcl::Edit*>(QStringLiteral("Edit1"))->SetText(valor);
            f.findChild<vcl::Button*>(QStringLiteral("B_OK"))->Click();
        });
    }
    void escolhe(const QString& campo)
    {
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
        enviados.clear();
        EXPECT_EQ(dialogo->Filtro(consulta.get(), true),
                  QStringLiteral("SELECT * FROM ( ") + kSql + QStringLiteral(") X") + QString::fromLatin1(c.depoisDoX));
        // It was tried first with a condition that finds nothing.
        ASSERT_EQ(enviados.size(), 1);
        EXPECT_TRUE(enviados.front().contains(QStringLiteral("1 = 0")));
    }
}

TEST_F(FiltroGlobal, OperatorButtonsPasteFragments)
{
    struct Caso {
        const char* nome;
        const char* campo;                    // "" none chosen
        vcl::SpeedButton* fw::TF_FiltroGlobal::*botao;
        std::vector<const char*> respostas;   // the input boxes' answers
        const char* acrescido;
        const char* mensagem;                 // "" none
    };
    using F = fw::TF_FiltroGlobal;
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
    dialogo->Filtro(consulta.get(), true);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogo->MemoWhere->SetText(QStringLiteral("X"));
        escolhe(QString::fromLatin1(c.campo));
        for (const char* r : c.respostas) responde(QString::fromUtf8(r));
        seams.dialogs->clear();
        (dialogo->*c.botao)->Click();
        EXPECT_EQ(dialogo->MemoWhere->Text(), QStringLiteral("X") + QString::fromUtf8(c.acrescido));
        EXPECT_EQ(mensagens().value(0), QString::fromUtf8(c.mensagem));
    }
    // A LIKE button without a field is an error for the error window.
    escolhe(QString());
    dialogo->SpeedButton7->Click();
    EXPECT_EQ(fw::F_Erro->sMensagemTecnica, QStringLiteral("Nenhum campo foi selecionado !"));
    // What the buttons build runs as it is.
    dialogo->MemoWhere->SetText(QStringLiteral(" \"NOME\" = 'O''Neil' OR \"NOME\" like '%Ne''il%'"));
    EXPECT_TRUE(dialogo->Filtro(consulta.get(), true).contains(QStringLiteral("O''Neil")));
}

TEST_F(FiltroGlobal, ClearRestoreAndTheSortPage)
{
    dialogo->MemoWhere->SetText(QStringLiteral("ID = 1"));
    dialogo->DefineOrdem(QStringLiteral("\"NOME desc\""));
    seams.modal->push([&](vcl::Form&) {
        dialogo->SpeedButton1->Click();
        EXPECT_TRUE(dialogo->MemoWhere->Text().isEmpty());
        dialogo->SpeedButton2->Click();
        EXPECT_EQ(dialogo->MemoWhere->Text(), QStringLiteral("ID = 1"));
        // Fields already sorted on are not offered, plain or descending.
        EXPECT_EQ(dialogo->ListFieldOrder->Items(), (QStringList{"DATA", "ID", "VALOR"}));
        dialogo->ListFieldOrder->SetItemIndex(dialogo->ListFieldOrder->IndexOf(QStringLiteral("VALOR")));
        dialogo->ckDesc->SetChecked(true);
        dialogo->B_adiciona->Click();
        dialogo->ListFieldOrder->SetItemIndex(0);
        dialogo->ckDesc->SetChecked(false);
        dialogo->B_adiciona->Click();
        EXPECT_EQ(dialogo->ListFieldOrderSelect->Items(), (QStringList{"NOME desc", "VALOR desc", "DATA"}));
        dialogo->ListFieldOrderSelect->SetItemIndex(0);
        dialogo->B_Remove->Click();
        EXPECT_EQ(dialogo->ListFieldOrder->Items(), (QStringList{"ID", "NOME"}));
        dialogo->B_OK->Click();
    });
    EXPECT_EQ(dialogo->Filtro(consulta.get(), false),
              QStringLiteral("SELECT * FROM ( ") + kSql +
                  QStringLiteral(") X where (ID = 1)/* Clausula ORDER BY */ order by \"VALOR\" desc,DATA"));
    EXPECT_EQ(dialogo->OrdemComoTexto(), QStringLiteral("\"VALOR desc\",DATA"));
    // Cancela gives the query's own text back.
    seams.modal->push([&](vcl::Form&) { dialogo->B_Cancela->Click(); });
    EXPECT_EQ(dialogo->Filtro(consulta.get(), false), consulta->SQL().Text());
}
