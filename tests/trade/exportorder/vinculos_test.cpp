// The order's proforma link and its KNRA queue rules on the host's database
// with its demo data: the checks on leaving the proforma field as one table,
// the lookup's offer, and when a save queues an update.

#include "SimuladorKnra.h"

#include "db/Connection.h"
#include "db/Database.h"
#include "db/Session.h"
#include "hostdb/HostDb.h"
#include "trade/exportorder/regras/VinculosOrdem.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class VinculosTest : public ::testing::Test {
protected:
    // Runs once before each test body, and LeavingTheProformaFieldRunsItsChecksInOrder also calls
    // it by hand for each row of its table. A call drops the fixture's reference to the previous
    // connection and points base at a new database.
    void SetUp() override
    {
        // Each SQLite ":memory:" connection has its own private database, so a new call starts
        // from unchanged demo data and no rows carry over from an earlier one.
        conn = hostdb::createDatabase(u":memory:"_s, {{u"USER NAME"_s, u"DEMO"_s}});
        hostdb::loadDemoData(*conn);
        base.adopt(conn);
    }
    void sql(const QString& s)
    {
        db::BindList b;
        conn->execute(s, b);
    }
    QStringList coluna(const QString& s)
    {
        auto c = conn->openCursor(s, {});
        std::vector<rtl::Variant> r;
        QStringList l;
        while (c->next(r)) l << r[0].toString();
        return l;
    }
    // Order 901 leaves the field, always for company 1 (the literal 1 below). The parameters stand
    // in a different order from those of DecideSaidaProforma: here old comes last, there it
    // follows numero directly. A test that needs old must therefore spell out ordem and distribui
    // first.
    ov::SaidaProforma sai(const QString& numero, double ordem = 901, bool distribui = true, const QString& old = {})
    {
        return ov::DecideSaidaProforma(base, proforma, numero, old, ordem, 1, distribui);
    }

    std::shared_ptr<db::Connection> conn;
    db::Session session;
    // The order of declaration matters here: base keeps the address of session, and proforma is
    // built on base. Members are built from top to bottom and destroyed in reverse, so neither
    // outlives what it uses.
    db::Database base{&session, u"Data_Base"_s};
    db::Query proforma{base};
};

// The same text is expected for several different reasons: a proforma linked to another order, one
// of another company, one without a destination country and one in the wrong situation. A case
// that expects it proves the refusal, but not which of these conditions caused it.
const QString kNaoLocalizada =
    u"Atenção! Proforma não localizada no Sistema ou relacionada a uma Ordem de Venda! Por favor, verifique!"_s;

TEST_F(VinculosTest, LeavingTheProformaFieldRunsItsChecksInOrder)
{
    // Filled by position in the table below, so a field added or moved here shifts the meaning of
    // every row.
    struct Caso {
        const char* nome;
        std::vector<QString> prepara;
        QString numero = u"PF-2026-010"_s;
        bool distribui = true;
        QString mensagem;   // empty: linked
    };
    // Appended to statements on PROFORMA and on its child tables alike, since they share the
    // ID_PROFORMA column. Proforma 10 is the one numbered PF-2026-010.
    const QString pf = u" WHERE ID_PROFORMA = 10"_s;
    // Several rows come in pairs that differ in one setting, so that the setting itself is tested:
    // missing production companies refuse the link when production is distributed and are accepted
    // when it is not. Situations F and O swap roles when UTILIZA_PROCESSO_WEB_PROFORMA is 1.
    // Approval 'R' is refused under the workflow, while a null approval passes there.
    const std::vector<Caso> casos = {
        {"linked to order 902 through the link table", {}, u"PF-2026-011"_s, true, kNaoLocalizada},
        {"linked to order 902 as its proforma", {u"UPDATE ZORPA_VEN.ORDEM_VENDA SET ID_PROFORMA = 10 WHERE ID_ORDEM_VENDA = 902"_s},
         u"PF-2026-010"_s, true, kNaoLocalizada},
        {"another company's number", {u"UPDATE ZORPA_VEN.PROFORMA SET CODIGO_EMPRESA = 3"_s + pf}, u"PF-2026-010"_s, true,
         kNaoLocalizada},
        {"no destination country", {u"UPDATE ZORPA_VEN.PROFORMA SET PAIS_DESTINO = NULL"_s + pf}, u"PF-2026-010"_s, true,
         kNaoLocalizada},
        {"no importer code", {u"UPDATE ZORPA_VEN.PROFORMA SET CODIGO_IMPORTADOR = NULL"_s + pf}, u"PF-2026-010"_s, true,
         u"Atenção! Código do Importador não informado na Proforma! Regularize o Cadastro da Proforma antes de prosseguir."_s},
        {"no items", {u"DELETE FROM ZORPA_VEN.PROFORMA_ITEM"_s + pf}, u"PF-2026-010"_s, true,
         u"Atenção! Não existem Itens Cadastrados na Proforma! Regularize o Cadastro da Proforma antes de prosseguir."_s},
        {"an item without product", {u"UPDATE ZORPA_VEN.PROFORMA_ITEM SET SEQUENCIAL_PRODUTO = NULL WHERE ID_PROFORMA_ITEM = 102"_s},
         u"PF-2026-010"_s, true,
         u"Atenção! Existem Itens Cadastrados na Proforma com Código do Produto vazio ! Regularize o Cadastro da Proforma antes de prosseguir."_s},
        {"no production company while production is distributed", {u"DELETE FROM ZORPA_VEN.PROFORMA_LINHA_PRODUCAO"_s + pf},
         u"PF-2026-010"_s, true,
         u"Atenção! Deve ser informado a(s) empresa(s) produção na aba Produção! Regularize o Cadastro da Proforma antes de prosseguir."_s},
        {"no production company, production not distributed", {u"DELETE FROM ZORPA_VEN.PROFORMA_LINHA_PRODUCAO"_s + pf},
         u"PF-2026-010"_s, false, {}},
        {"approval refused under the workflow",
         {u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_WORKFLOW_PROFORMA = 1 WHERE CODIGO_EMPRESA = 1"_s,
          u"UPDATE ZORPA_VEN.PROFORMA SET SITUACAO_APROVACAO = 'R'"_s + pf},
         u"PF-2026-010"_s, true,
         u"A Proforma informada não poderá ser vinculada a essa Ordem de Venda porque não se encontra Aprovada! Por favor, verifique!"_s},
        {"approval pending without the workflow", {u"UPDATE ZORPA_VEN.PROFORMA SET SITUACAO_APROVACAO = 'P'"_s + pf},
         u"PF-2026-010"_s, true, {}},
        {"approval null under the workflow",
         {u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_WORKFLOW_PROFORMA = 1 WHERE CODIGO_EMPRESA = 1"_s,
          u"UPDATE ZORPA_VEN.PROFORMA SET SITUACAO_APROVACAO = NULL"_s + pf},
         u"PF-2026-010"_s, true, {}},
        {"situation F without the web process", {u"UPDATE ZORPA_VEN.PROFORMA SET SITUACAO = 'F'"_s + pf}, u"PF-2026-010"_s,
         true, {}},
        {"situation O without the web process", {u"UPDATE ZORPA_VEN.PROFORMA SET SITUACAO = 'O'"_s + pf}, u"PF-2026-010"_s,
         true, kNaoLocalizada},
        {"situation O under the web process",
         {u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_PROCESSO_WEB_PROFORMA = 1 WHERE CODIGO_EMPRESA = 1"_s,
          u"UPDATE ZORPA_VEN.PROFORMA SET SITUACAO = 'O'"_s + pf},
         u"PF-2026-010"_s, true, {}},
        {"situation F under the web process",
         {u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_PROCESSO_WEB_PROFORMA = 1 WHERE CODIGO_EMPRESA = 1"_s,
          u"UPDATE ZORPA_VEN.PROFORMA SET SITUACAO = 'F'"_s + pf},
         u"PF-2026-010"_s, true, kNaoLocalizada},
        {"not regularised", {u"UPDATE ZORPA_VEN.PROFORMA SET REGULARIZADO = NULL"_s + pf}, u"PF-2026-010"_s, true,
         u"A Proforma informada não poderá ser vinculada a essa Ordem de Venda porque não se encontra Regularizada! Por favor, verifique!"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The rows break the demo data in different ways, so each one needs a new database.
        // Without this call the items deleted by one case would still be missing in the cases
        // after it.
        SetUp();
        for (const QString& s : c.prepara) sql(s);
        const ov::SaidaProforma s = sai(c.numero, 901, c.distribui);
        // An empty message stands for acceptance. The rows that expect it use PF-2026-010, which
        // is why the id can be fixed at 10 below.
        if (c.mensagem.isEmpty()) {
            // On failure the refusal text is printed, which tells which check stopped the link.
            EXPECT_EQ(s.acao, ov::SaidaProforma::Vincula) << s.mensagem.toStdString();
            EXPECT_EQ(s.idProforma.toInt(), 10);
            EXPECT_EQ(s.importador.toString(), u"Comercial Atlântico Importadora"_s);
        } else {
            EXPECT_EQ(s.acao, ov::SaidaProforma::Recusa);
            EXPECT_EQ(s.mensagem, c.mensagem);
        }
    }
}

TEST_F(VinculosTest, TheLinkFreezesOncePlannedAndFollowsTheLastAcceptedNumber)
{
    // The number is the same as the last accepted one, so nothing is to be done.
    EXPECT_EQ(sai(u"PF-2026-010"_s, 901, true, u"PF-2026-010"_s).acao, ov::SaidaProforma::Nada);
    // Both texts are empty and therefore equal, yet the answer is Desvincula and not Nada. An
    // empty field has to be decided before the comparison with the old number.
    EXPECT_EQ(sai(QString(), 901, true, QString()).acao, ov::SaidaProforma::Desvincula);
    EXPECT_EQ(sai(QString(), 901, true, u"PF-2026-010"_s).acao, ov::SaidaProforma::Desvincula);
    // A row for order 901 in this table is what freezes its link. From here on a changed number is
    // answered with Restaura instead of being looked up and linked.
    sql(u"INSERT INTO ZORPA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_ORDEM_VENDA) VALUES (1, 901)"_s);
    // PF-2026-010 is free and would be linked without the row above. With it, the message says the
    // link is frozen and the action asks for the old number back.
    const ov::SaidaProforma s = sai(u"PF-2026-010"_s, 901, true, u"PF-OLD"_s);
    EXPECT_EQ(s.acao, ov::SaidaProforma::Restaura);
    EXPECT_EQ(s.mensagem, ov::kMensagemProformaCongelada);
    // Typing the old number again is allowed.
    EXPECT_EQ(sai(u"PF-OLD"_s, 901, true, u"PF-OLD"_s).acao, ov::SaidaProforma::Nada);
}

TEST_F(VinculosTest, TheLookupOffersOnlyFreeApprovedRegularisedProformas)
{
    // Two proformas that must stay out of the lookup, each for its own reason: 12 is marked 'N' in
    // REGULARIZADO, and 13 is regularised but has approval 'P'. Neither appears in any list
    // expected below.
    sql(u"INSERT INTO ZORPA_VEN.PROFORMA (ID_PROFORMA, NUMERO_PROFORMA, CODIGO_EMPRESA, SITUACAO, PAIS_DESTINO, REGULARIZADO) "
        "VALUES (12, 'PF-2026-012', 1, 'V', 2, 'N')"_s);
    sql(u"INSERT INTO ZORPA_VEN.PROFORMA (ID_PROFORMA, NUMERO_PROFORMA, CODIGO_EMPRESA, SITUACAO, PAIS_DESTINO, REGULARIZADO, "
        "SITUACAO_APROVACAO) VALUES (13, 'PF-2026-013', 1, 'V', 2, 'S', 'P')"_s);
    // Runs the lookup's SQL for company 1 and collects its second column, the proforma number. The
    // lists are compared with their order, so the sorting of the query is tested too.
    const auto numeros = [&](double ordem, const rtl::Variant& atual) {
        QStringList l;
        auto c = conn->openCursor(ov::SqlPesquisaProforma(1, ordem, atual), {});
        std::vector<rtl::Variant> r;
        while (c->next(r)) l << r[1].toString();
        return l;
    };
    // PF-2026-011 is missing because the link table ties it to order 902. Order 902 itself sees it
    // in the next line, since an order's own link does not block it.
    EXPECT_EQ(numeros(901, rtl::Variant::null()), QStringList{u"PF-2026-010"_s});
    EXPECT_EQ(numeros(902, rtl::Variant::null()), (QStringList{u"PF-2026-010"_s, u"PF-2026-011"_s}));
    // Now both demo proformas belong to order 902, one through its ID_PROFORMA and one through the
    // link table, so nothing is left for order 901.
    sql(u"UPDATE ZORPA_VEN.ORDEM_VENDA SET ID_PROFORMA = 10 WHERE ID_ORDEM_VENDA = 902"_s);
    EXPECT_TRUE(numeros(901, rtl::Variant::null()).isEmpty());
    // An order already linked to that proforma still finds it.
    EXPECT_EQ(numeros(901, rtl::Variant(10)), QStringList{u"PF-2026-010"_s});
}

TEST_F(VinculosTest, ASaveQueuesAnUpdateOnlyAfterTheInclusionWasProcessed)
{
    SimuladorKnra knra(*conn);
    // Queues one event of order 901 with status 'P'. QString::arg replaces both %1 marks with the
    // id, so event 2 is dated 46000 + 2 and comes after event 1. The type then fills %2.
    auto evento = [&](int id, const char* tipo) {
        sql(u"INSERT INTO ZORPA_VEN.INTEGRACAO_KNRA (ID_INTEGRACAO_KNRA, CHAVE, DATA_TRANSACAO, TABELA, TIPO_TRANSACAO, "
            "STATUS_INTEGRACAO, CODIGO_EMPRESA, USUARIO) VALUES (%1, 901, 46000 + %1, 'ORDEM_VENDA', '%2', 'P', 1, 'DEMO')"_s
                .arg(id)
                .arg(QString::fromLatin1(tipo)));
    };
    EXPECT_FALSE(ov::AtualizacaoKnraDevida(base, 901, 1));   // not in the queue
    evento(1, "I");
    EXPECT_FALSE(ov::AtualizacaoKnraDevida(base, 901, 1));   // inclusion pending
    // The argument true makes the simulator fail the event. A failed inclusion counts no more than
    // a pending one.
    knra.processa(true);
    EXPECT_FALSE(ov::AtualizacaoKnraDevida(base, 901, 1));   // inclusion failed
    // Puts the failed inclusion back to pending so that the next run can take it. There is one row
    // in the queue at this point, so no WHERE is needed.
    sql(u"UPDATE ZORPA_VEN.INTEGRACAO_KNRA SET STATUS_INTEGRACAO = 'P'"_s);
    EXPECT_EQ(knra.processa(), 1);
    EXPECT_TRUE(ov::AtualizacaoKnraDevida(base, 901, 1));
    EXPECT_FALSE(ov::AtualizacaoKnraDevida(base, 901, 3));   // another company's queue
    evento(2, "U");
    EXPECT_FALSE(ov::AtualizacaoKnraDevida(base, 901, 1));   // one update already waits
    // Once the waiting update has been processed, a further save may queue the next one.
    knra.processa();
    EXPECT_TRUE(ov::AtualizacaoKnraDevida(base, 901, 1));    // every later save, one at a time
}

}  // namespace
