// The multi-select lookup on the library's own instance: one row closes at
// once, marks come back in query order, the search with quotes, the
// Ativos/Inativos filter and its flag column, and the parameters that start
// afresh after every use.

#include "LegacyFixture.h"

#include "framework/legacy/C_PesquisaGlobal5Report.h"

using namespace Qt::StringLiterals;

namespace {

const QString kComAtivo =
    u"SELECT ID, NOME, DECODE(MOD(ID, 2), 0, 0, 1) ATIVO FROM ZORPA.CP_CONTA ORDER BY ID"_s;

class PesquisaMultipla : public LegacyTest {
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        executa(u"INSERT INTO ZORPA.CP_CONTA (ID, NOME, VALOR) VALUES (4, 'D''AVILA', 40)"_s);
        executa(u"INSERT INTO ZORPA.CP_CONTA (ID, NOME, VALOR) VALUES (6, 'ETA', 60)"_s);
        p = fw::F_PesquisaGlobal5Report;
        ASSERT_NE(p, nullptr);
    }
    // Opens with `sql`; the driver acts on the shown dialog (nullptr: just OK).
    std::unique_ptr<rtl::StringList> abre(const QString& sql, bool multipla,
                                          std::function<void(fw::TF_PesquisaGlobal5Report&)> driver = {})
    {
        p->parametrosPesquisa.Sql = sql;
        p->parametrosPesquisa.utilizaMultiplasSelecao = multipla;
        mostrado = false;
        seams.modal->on(u"F_PesquisaGlobal5Report"_s, [this, driver](vcl::Form&) {
            mostrado = true;
            if (driver)
                driver(*p);
            else
                p->B_OK->Click();
        });
        return p->Open();
    }
    static QStringList lista(const std::unique_ptr<rtl::StringList>& l)
    {
        return l ? l->toQStringList() : QStringList{u"<nulo>"_s};
    }
    QStringList nomes()
    {
        QStringList l;
        for (p->Query.First(); !p->Query.Eof(); p->Query.Next()) l << p->Query.FieldByName(u"NOME"_s).AsString();
        return l;
    }

    fw::TF_PesquisaGlobal5Report* p = nullptr;
    bool mostrado = false;
};

}  // namespace

TEST_F(PesquisaMultipla, MarksComeBackInQueryOrder)
{
    const QString sql = u"SELECT 0 SEL, ID, NOME FROM ZORPA.CP_CONTA ORDER BY ID"_s;
    using J = fw::TF_PesquisaGlobal5Report;
    struct Caso {
        const char* nome;
        std::function<void(J&)> acoes;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"all, then one turned off", [](J& j) { j.b_SelecionarTodos->Click(); j.AlternaMarca(1); }, {"1", "3", "4", "6"}},
        {"none marked: an empty list", [](J&) {}, {}},
        {"marked by clicks, then inverted", [](J& j) { j.AlternaMarca(0); j.AlternaMarca(4); j.b_InverterSelecao->Click(); },
         {"2", "3", "4"}},
        {"all, then none", [](J& j) { j.b_SelecionarTodos->Click(); j.b_DesmarcarTodos->Click(); }, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = abre(sql, true, [&](J& j) {
            EXPECT_TRUE(j.pnlMultiplasSelecao->Visible());
            EXPECT_TRUE(j.grdColunSelecionado->Visible());
            EXPECT_EQ(j.Coluna(1)->FieldName(), u"ID"_s);
            EXPECT_TRUE(j.Coluna(2)->Visible());
            EXPECT_FALSE(j.Coluna(3)->Visible());
            EXPECT_FALSE(j.ComboBox1->Items().contains(u"SEL"_s));
            c.acoes(j);
            j.B_OK->Click();
        });
        EXPECT_EQ(lista(r), c.esperado);
    }
    // Marks never reach the database.
    EXPECT_EQ(enviadosCom(u"UPDATE"_s), 0);
    // A double click marks the row and confirms.
    const auto r = abre(sql, true, [](J& j) {
        j.Query.setRecNo(3);
        j.cxGrid1DBTableView1DblClick(&j);
    });
    EXPECT_EQ(lista(r), (QStringList{"3"}));
}

TEST_F(PesquisaMultipla, OneRowClosesAtOnceAndComesBackUnmarked)
{
    struct Caso {
        const char* sql;
        bool multipla;
        int resultField;
        const char* esperado;
    };
    const Caso casos[] = {
        {"SELECT ID, NOME FROM ZORPA.CP_CONTA WHERE ID = 2", false, 1, "2"},
        {"SELECT ID, NOME FROM ZORPA.CP_CONTA WHERE ID = 2", false, 2, "BETA"},
        {"SELECT 0 SEL, ID, NOME FROM ZORPA.CP_CONTA WHERE ID = 3", true, 2, "GAMA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        p->parametrosPesquisa.ResultField = c.resultField;
        const auto r = abre(QString::fromLatin1(c.sql), c.multipla);
        EXPECT_FALSE(mostrado);   // the user never saw it
        EXPECT_EQ(lista(r), (QStringList{QString::fromLatin1(c.esperado)}));
    }
}

TEST_F(PesquisaMultipla, SearchingWithAQuote)
{
    using J = fw::TF_PesquisaGlobal5Report;
    // Several rows: the dialog shows; the user looks for d'av in upper case.
    const auto r = abre(u"SELECT ID, NOME FROM ZORPA.CP_CONTA"_s, false, [&](J& j) {
        EXPECT_EQ(j.Query.RecordCount(), 5);
        EXPECT_EQ(j.ComboBox1->Text(), u"NOME"_s);      // DefaultField 2
        EXPECT_EQ(j.ComboBox2->Text(), u"Contendo"_s);  // DefaultOperator 3
        EXPECT_FALSE(j.pnlAtivo->Visible());
        j.Word_Search->SetText(u"d'av"_s);
        EXPECT_TRUE(j.B_Localiza->Enabled());
        j.B_Localiza->Click();   // one row: closes with it
        EXPECT_TRUE(j.Query.SQL().lines().contains(u"WHERE Upper(\"NOME\") LIKE '%D''AV%' "_s));
    });
    EXPECT_EQ(lista(r), (QStringList{"4"}));
    // The dialog keeps the search text between uses: cleared here by hand.
    p->Word_Search->SetText(QString());
    // Identical case finds nothing in upper case; the list just empties.
    const auto vazio = abre(u"SELECT ID, NOME FROM ZORPA.CP_CONTA"_s, false, [&](J& j) {
        j.RadioIdentico->SetChecked(true);
        j.ComboBox2->SetText(u"Iniciado"_s);
        j.Word_Search->SetText(u"alf"_s);
        j.B_Localiza->Click();
        EXPECT_EQ(j.Query.RecordCount(), 0);
        j.RadioMaiuscula->SetChecked(true);
        j.B_Cancela->Click();
    });
    EXPECT_EQ(vazio, nullptr);
}

TEST_F(PesquisaMultipla, TheActiveFlagFilter)
{
    using J = fw::TF_PesquisaGlobal5Report;
    QStringList ativos, ambos, inativos;
    QColor corInativa;
    const auto r = abre(kComAtivo, false, [&](J& j) {
        EXPECT_TRUE(j.pnlAtivo->Visible());
        EXPECT_FALSE(j.ComboBox1->Items().contains(u"ATIVO"_s));
        ativos = nomes();
        j.chkInativos->SetChecked(true);
        ambos = nomes();
        corInativa = j.CorLinha(1, false).texto;   // BETA, inactive
        EXPECT_EQ(j.CorLinha(0, false).texto, QColor(Qt::black));
        EXPECT_EQ(j.CorLinha(1, true).fundo, QColor(0x0A, 0x24, 0x6A));
        j.chkAtivos->SetChecked(false);
        inativos = nomes();
        seams.dialogs->clear();
        j.chkInativos->SetChecked(false);   // neither: a message, the list unchanged
        EXPECT_EQ(mensagens(), (QStringList{u"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"_s}));
        EXPECT_EQ(nomes(), inativos);
        j.B_Cancela->Click();
    });
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(ativos, (QStringList{"ALFA", "GAMA"}));
    EXPECT_EQ(ambos, (QStringList{"ALFA", "BETA", "GAMA", "D'AVILA", "ETA"}));
    EXPECT_EQ(inativos, (QStringList{"BETA", "D'AVILA", "ETA"}));
    EXPECT_EQ(corInativa, QColor(Qt::red));

    // A column that merely holds ATIVO in its name turns nothing on and breaks nothing.
    QStringList relativo;
    abre(u"SELECT ID, NOME, VALOR RELATIVO FROM ZORPA.CP_CONTA"_s, false, [&](J& j) {
        EXPECT_FALSE(j.pnlAtivo->Visible());
        relativo = nomes();
        j.B_Cancela->Click();
    });
    EXPECT_EQ(relativo.size(), 5);
    // Named by the caller, the flag column is used whatever the statement says.
    p->parametrosPesquisa.nomeCampoAtivo = u"SITUACAO"_s;
    QStringList situacao;
    abre(u"SELECT ID, NOME, DECODE(ID, 2, 0, 1) SITUACAO FROM ZORPA.CP_CONTA"_s, false, [&](J& j) {
        EXPECT_TRUE(j.pnlAtivo->Visible());
        situacao = nomes();
        j.B_Cancela->Click();
    });
    EXPECT_EQ(situacao, (QStringList{"ALFA", "GAMA", "D'AVILA", "ETA"}));
}

TEST_F(PesquisaMultipla, ParametersStartAfreshAfterEveryUse)
{
    p->parametrosPesquisa.ResultField = 2;
    p->parametrosPesquisa.DefaultOperator = 4;
    const auto r = abre(u"SELECT ID, NOME FROM ZORPA.CP_CONTA"_s, false, [](fw::TF_PesquisaGlobal5Report& j) {
        EXPECT_EQ(j.ComboBox2->Text(), u"="_s);
        EXPECT_EQ(j.Query.RecordCount(), 0);   // equal to nothing: an empty text is no value
        j.ComboBox2->SetText(u"Contendo"_s);
        j.B_Localiza->Click();
        j.Query.setRecNo(2);
        j.B_OK->Click();
    });
    EXPECT_EQ(lista(r), (QStringList{"BETA"}));
    const fw::TParametrosPesquisa padrao;
    auto iguais = [&] {
        const auto& a = p->parametrosPesquisa;
        return a.Sql == padrao.Sql && a.ResultField == 1 && a.DefaultField == 2 && a.DefaultOperator == 3 &&
               a.nomeCampoAtivo.isEmpty() && a.Style == fw::pgWordSearch && !a.utilizaMultiplasSelecao;
    };
    EXPECT_TRUE(iguais());
    // Closed without OK: null, reset too.
    p->parametrosPesquisa.DefaultField = 1;
    EXPECT_EQ(abre(u"SELECT ID, NOME FROM ZORPA.CP_CONTA"_s, false,
                   [](fw::TF_PesquisaGlobal5Report& j) { j.close(); }),
              nullptr);
    EXPECT_TRUE(iguais());
    // A second Open without filling them: empty SQL, nothing shown, null.
    seams.dialogs->clear();
    mostrado = false;
    EXPECT_EQ(p->Open(), nullptr);
    EXPECT_EQ(seams.dialogs->count(), 0);
    EXPECT_TRUE(iguais());
}

TEST_F(PesquisaMultipla, TheMarkColumnHasNoTitle)
{
    abre(u"SELECT 0 SEL, ID, NOME FROM ZORPA.CP_CONTA ORDER BY ID"_s, true,
         [](fw::TF_PesquisaGlobal5Report& j) {
             QAbstractItemModel* m = j.cxGrid1DBTableView1->view()->model();
             EXPECT_EQ(j.grdColunSelecionado->FieldName(), u"SEL"_s);
             EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
             EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"ID"_s);
             j.B_Cancela->Click();
         });
    EXPECT_TRUE(mostrado);
}
