// The routines only cashpatch holds: text replacement, switchable SQL blocks
// on a real query, the permission hook, and the guards on SQL pasted from
// what a user typed.

#include "LegacyFixture.h"

#include "db/Query.h"
#include "framework/legacy/Controles.h"
#include "framework/legacy/U_ZORPA.h"

using namespace Qt::StringLiterals;

namespace {

const QString kEstornado = u"/*ESTORNADO(I)*/    AND (ci.usuario_estorno IS NOT NULL )/*ESTORNADO(F)*/"_s;

}  // namespace

TEST(RotinasCashpatch, SubstituiTexto)
{
    struct Caso {
        const char* texto;
        const char* antigo;
        const char* novo;
        const char* esperado;
    };
    const Caso casos[] = {
        {"a::b", ":", "::", "a::::b"},              // two colons become four
        {"abc", "", "x", "abc"},                     // an empty old text is never found
        {"aa", "a", "aa", "aaaa"},                   // the new text is never scanned again
        {"Abc abc", "abc", "X", "Abc X"},            // exact characters
        {"/*FILTRO*/", "/*FILTRO*/", "AND X = 1", "AND X = 1"},
        {"", "a", "b", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fw::SubstituiTexto(QString::fromUtf8(c.texto), QString::fromUtf8(c.antigo), QString::fromUtf8(c.novo)),
                  QString::fromUtf8(c.esperado))
            << c.texto;
    for (const auto& [acao, janela] : {std::pair{"print", "F_Relatorio"}, std::pair{"", ""}})
        EXPECT_TRUE(fw::VerificaPermissao(QString::fromLatin1(acao), QString::fromLatin1(janela)));
}

TEST(RotinasCashpatch, BlocosSwitchOffAndBackExactly)
{
    const QString desligado = fw::AlternaBlocos(kEstornado, {u"ESTORNADO"_s}, false);
    EXPECT_EQ(desligado, u"/*ESTORNADO(R)    AND (ci.usuario_estorno IS NOT NULL )ESTORNADO(R)*/"_s);
    EXPECT_EQ(fw::AlternaBlocos(desligado, {u"ESTORNADO"_s}, true), kEstornado);
    // Already in that form: nothing changes.
    EXPECT_EQ(fw::AlternaBlocos(kEstornado, {u"ESTORNADO"_s}, true), kEstornado);
    // Several names, only some with blocks; a name may mark several blocks.
    const QString dois = u"A /*P(I)*/x/*P(F)*/ B /*P(I)*/y/*P(F)*/ C"_s;
    EXPECT_EQ(fw::AlternaBlocos(dois, {u"NADA"_s, u"P"_s}, false),
              u"A /*P(R)xP(R)*/ B /*P(R)yP(R)*/ C"_s);
    // A block without its end marker is left alone.
    EXPECT_EQ(fw::AlternaBlocos(u"/*P(I)*/ x"_s, {u"P"_s}, false), u"/*P(I)*/ x"_s);
}

TEST_F(LegacyTest, BlocoComParametroNaConsulta)
{
    db::Query q(fw::Sessao(), u"Data_Base"_s);
    q.SQL().setLines({u"SELECT ID FROM ZORPA.CP_CONTA WHERE 1 = 1"_s,
                      u"/*FAIXA(I)*/ AND ID >= :minimo /*FAIXA(F)*/"_s, u"/*FILTRO*/"_s});
    q.ParamByName(u"minimo"_s).setAsInteger(2);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);

    fw::AlternaBlocosSQL(q, {u"FAIXA"_s}, false);
    EXPECT_FALSE(q.Active());   // rewriting closes the query
    EXPECT_EQ(q.ParamCount(), 0);
    EXPECT_TRUE(q.SQL().Text().contains(u"::minimo"_s));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 3);

    fw::AlternaBlocosSQL(q, {u"FAIXA"_s}, true);
    ASSERT_EQ(q.ParamCount(), 1);
    EXPECT_TRUE(q.ParamByName(u"minimo"_s).Value().isNullOrEmpty());   // back, without a value

    // A placeholder comment filled with a condition, line by line.
    fw::SubstituiTextoSQL(q, u"/*FILTRO*/"_s, u"AND NOME = 'GAMA'"_s);
    fw::AlternaBlocosSQL(q, {u"FAIXA"_s}, false);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(u"ID"_s).AsInteger(), 3);
}

TEST(RotinasCashpatch, CriterioDoUsuarioSoConsulta)
{
    const char* const aceitos[] = {
        "\"NOME\" = 'O''Neil'",
        "(\"VALOR\" > 10) AND \"NOME\" like 'A%'",
        "\"NOME\" = 'DELETE; DROP TABLE X'",        // words inside a literal are text
        "REPLACE(\"NOME\", 'A', 'B') = 'BLFB'",
        "X.DATA_UPDATE IS NULL",
        "\"DATA\" BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') AND TO_DATE('31/12/2024', 'DD-MM-YYYY')",
        "/* comentário */ ID = 1",
        "\"NOME\" = 'CONNECT BY NEXTVAL WITH RECURSIVE'",   // text, not SQL
        "X.NEXTVAL_ANTIGO = 1",
    };
    for (const char* c : aceitos) EXPECT_NO_THROW(fw::ChecaCriterioSomenteLeitura(QString::fromUtf8(c))) << c;
    const char* const recusados[] = {
        "1 = 1; DELETE ZORPA.CP_CONTA",
        "1 = 1) UNION SELECT 1 FROM DUAL WHERE (1 = 1",   // leaves its parentheses
        "ID IN (SELECT ID FROM X",
        "NOME = 'aberta",
        "1 = 1 --",
        "1 = 1 /* aberto",
        "ID = (SELECT 1 FROM DUAL FOR UPDATE)",
        "ID = 1 INTO OUTFILE",
        "EXISTS (SELECT 1 FROM (INSERT INTO X VALUES (1)))",
        "ID < ZORPA.SQ_NOTIFICACAO.NEXTVAL",
        "ID = SQ_NOTIFICACAO.currval",
        "ID IN (WITH RECURSIVE R(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM R) SELECT N FROM R)",
        "ID IN (WITH R(N) AS (SELECT 1 FROM DUAL UNION ALL SELECT N + 1 FROM R) SELECT N FROM R)",
        "ID IN (SELECT LEVEL FROM DUAL CONNECT BY LEVEL > 0)",
    };
    for (const char* c : recusados) EXPECT_ANY_THROW(fw::ChecaCriterioSomenteLeitura(QString::fromUtf8(c))) << c;
    EXPECT_NO_THROW(fw::ChecaIdentificador(u"ID_CONTA"_s));
    for (const char* n : {"ID = 1", "\"ID\"", "", "1ID"}) EXPECT_ANY_THROW(fw::ChecaIdentificador(QString::fromLatin1(n))) << n;
}
