// The checks before an export order is posted, on the host's database with
// its demo data: one table of refusals with their exact messages, the
// distribution kept in step, and a refused save leaving nothing behind.

#include "db/Connection.h"
#include "db/Database.h"
#include "db/Session.h"
#include "db/Transaction.h"
#include "hostdb/HostDb.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using V = rtl::Variant;

// Gives the checks a private in-memory database and one order that passes them all. A test spoils
// what it wants to see refused and calls valida.
class ValidacaoTest : public ::testing::Test {
protected:
    // Besides GoogleTest, the table of refusals calls this by hand for each case, so it has to
    // reset everything a case can touch: database, record, context and the remembered proforma
    // number.
    void SetUp() override
    {
        // The database exists in memory only, so replacing the connection discards all rows of the
        // previous case.
        conn = hostdb::createDatabase(u":memory:"_s, {{u"USER NAME"_s, u"DEMO"_s}});
        hostdb::loadDemoData(*conn);
        // base and conn share one connection. The tests can thus prepare and read rows through
        // conn, and see what the rules did inside a transaction that is still open.
        base.adopt(conn);
        // Order 901 of company 1 as the list reads it: every check passes.
        reg.atual = {{"ID_ORDEM_VENDA", V(901)}, {"CODIGO_EMPRESA", V(1)}, {"DESCRICAO", V(u"Contrato Xangai"_s)},
                     {"CODIGO_PAIS", V(160)}, {"PAIS_DESTINO", V(2)}, {"CODIGO_INCOTERMS", V(u"CFR"_s)},
                     {"CODIGO_FORMA_PAGAMENTO", V(u"CAD"_s)}, {"CODIGO_CLIENTE", V(500)},
                     {"TIPO_CONSIGNATARIO", V(u"N"_s)}, {"TIPO_COMISSAO", V(u"G"_s)},
                     {"CODIGO_AGENTE", V(70)}, {"ID_DESTINO_ABATE", V(1)}, {"SHIP_ANO_INICIO", V(2026)},
                     {"SHIP_SEMANA_INICIO", V(10)}, {"SHIP_ANO_FINAL", V(2026)}, {"SHIP_SEMANA_FINAL", V(12)},
                     {"CODIGO_COMPRADOR", V(100)}};
        // The old record must be copied after the current one is filled. Both being equal means
        // that nothing was edited, which the checks on changed market and changed proforma depend
        // on.
        reg.antigo = reg.atual;
        ctx = ov::ContextoGravacao{};
        // This text outlives a single validation, so it is emptied here or a number from one case
        // would reach the next.
        proformaOld.clear();
        ctx.codigoEmpresaTela = 1;
        ctx.emEdicao = true;
    }

    // Order 901 without its producing company and distribution.
    void semProducao()
    {
        // Production companies and distribution are both removed, so the tests can insert rows
        // with ids of their own and know exactly what the distribution started from.
        sql("DELETE FROM ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = 901");
        sql("DELETE FROM ZORPA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE ID_ORDEM_VENDA = 901");
    }
    void sql(const char* s)
    {
        // The statements carry their values as literals, so the bind list stays empty.
        db::BindList b;
        conn->execute(QString::fromUtf8(s), b);
    }
    // Reads the first column of the first row as a number. No row and a null both give 0, so where
    // a missing row must be told from a zero the tests use COUNT(*).
    double valor(const char* s)
    {
        auto c = conn->openCursor(QString::fromUtf8(s), {});
        std::vector<rtl::Variant> r;
        // The row is read only after next has returned true, because r is still empty before that.
        return c->next(r) && !r[0].isNullOrEmpty() ? r[0].toDouble() : 0;
    }
    // ValidaOrdem does more than judge: it writes resolved ids and descriptions into reg and may
    // change proformaOld. Calling it twice in a test therefore continues from the state the first
    // call left.
    ov::ResultadoValidacao valida() { return ov::ValidaOrdem(base, reg, ctx, proformaOld); }

    std::shared_ptr<db::Connection> conn;
    // base is built with the address of this session. Members are created in order of declaration
    // and destroyed in reverse, so the session has to stay above base.
    db::Session session;
    db::Database base{&session, u"Data_Base"_s};
    ov::RegistroOrdem reg;
    ov::ContextoGravacao ctx;
    QString proformaOld;
};

TEST_F(ValidacaoTest, AnAcceptedOrderGetsItsIdsAndDescriptions)
{
    // The changed codes differ from the fixture's, so the ids and descriptions checked below must
    // come from this validation and not from the starting values.
    reg.atual["CODIGO_INCOTERMS"] = V(u"FOB"_s);
    reg.atual["TIPO_CONSIGNATARIO"] = V(u"O"_s);
    reg.atual["TIPO_COMISSAO"] = V(u"D"_s);
    // An old text is put in first, to show that a known commission letter overwrites it.
    reg.atual["DESCRICAO_TIPO_COMISSAO"] = V(u"antes"_s);
    const auto r = valida();
    ASSERT_TRUE(r.aceita) << r.mensagem.toStdString();
    EXPECT_EQ(reg.valor("PAIS_DESTINO").toInt(), 2);
    EXPECT_EQ(reg.valor("ID_INCOTERMS").toInt(), 1);
    EXPECT_EQ(reg.valor("ID_FORMA_PAGAMENTO_EXPORTACAO").toInt(), 1);
    // No contract and no proforma number was given, so both ids stay blank and the order is still
    // accepted.
    EXPECT_TRUE(reg.valor("ID_CONTRATO_CAMBIO_PREFERENCIA").isNullOrEmpty());
    EXPECT_TRUE(reg.valor("ID_PROFORMA").isNullOrEmpty());
    EXPECT_EQ(reg.valor("DESCRICAO_TIPO_CONSIGNATARIO").toString(), "Ao Portador");
    EXPECT_EQ(reg.valor("DESCRICAO_TIPO_COMISSAO").toString(), "Deduzido da Fatura");
    // Another commission letter leaves the description as it stands; unknown codes resolve to null.
    reg.atual["TIPO_COMISSAO"] = V(u"X"_s);
    // An unknown payment form is no refusal: the id found by the first call is replaced by null.
    // Keeping the old id would leave it pointing at a form the order no longer has.
    reg.atual["CODIGO_FORMA_PAGAMENTO"] = V(u"NADA"_s);
    ASSERT_TRUE(valida().aceita);
    EXPECT_EQ(reg.valor("DESCRICAO_TIPO_COMISSAO").toString(), "Deduzido da Fatura");
    EXPECT_TRUE(reg.valor("ID_FORMA_PAGAMENTO_EXPORTACAO").isNullOrEmpty());
}

TEST_F(ValidacaoTest, EachStepRefusesWithItsMessage)
{
    using T = ov::TipoMensagem;
    using F = ov::FocoRecusa;
    // One row of the table: rows to insert first, a change to the valid order, then the step,
    // kind, focus, title and text of the refusal expected.
    struct Caso {
        const char* nome;
        // These statements run on the fresh demo data before the change is applied, for conditions
        // that lie in the database and not in the order.
        std::vector<const char*> fixture;
        std::function<void(ov::RegistroOrdem&, ov::ContextoGravacao&)> muda;
        int passo;
        T tipo;
        F foco;
        const char* titulo;
        const char* mensagem;
    };
    // Builds a change that sets one field. Name and value are captured by copy because the
    // function runs long after this call; the name is a bare pointer, so it has to be a string
    // literal.
    const auto campo = [](const char* c, V v) { return [c, v](ov::RegistroOrdem& r, ov::ContextoGravacao&) { r.atual[c] = v; }; };
    // The rows follow the step numbers. The blocked importer has a release and a block on the same
    // day, 01/02, and the block with the higher id wins. A missing final year is refused like a
    // lower one, and a changed country counts as a changed market once labels exist.
    const std::vector<Caso> casos = {
        {"descricao vazia", {}, campo("DESCRICAO", V(u"  "_s)), 1, T::Aviso, F::Descricao, "",
         "ATENÇÃO: É necessário informar o Descrição da Ordem de Venda."},
        {"incoterms com integração", {"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_INTEGRACAO_KNRA = 1 WHERE CODIGO_EMPRESA = 1"},
         campo("CODIGO_INCOTERMS", V::null()), 2, T::Aviso, F::Incoterms, "", "ATENÇÃO: É necessário informar o código Incoterms."},
        {"país", {}, campo("CODIGO_PAIS", V::null()), 4, T::Aviso, F::Pais, "", "ATENÇÃO: É necessário informar o País."},
        {"contrato inexistente", {"INSERT INTO ZORPA_FIN.CONTRATO_CAMBIO (ID_CONTRATO_CAMBIO, NUMERO_CONTRATO, CODIGO_BANCO, CODIGO_EMPRESA) VALUES (77, 'CC-9', 1, 3)"},
         campo("NUMERO_CONTRATO_PREFERENCIA", V(u"CC-9"_s)), 6, T::Erro, F::Nenhum, "",
         "Contrato câmbio preferêncial inexistente nesta empresa!"},
        {"contrato de outro banco",
         {"INSERT INTO ZORPA_FIN.CONTRATO_CAMBIO (ID_CONTRATO_CAMBIO, NUMERO_CONTRATO, CODIGO_BANCO, CODIGO_EMPRESA) VALUES (77, 'CC-9', 1, 1)"},
         [](ov::RegistroOrdem& r, ov::ContextoGravacao&) {
             // The contract belongs to the right company this time but to bank 1, so it is the
             // preferred bank 237 that fails and the longer message is expected.
             r.atual["NUMERO_CONTRATO_PREFERENCIA"] = V(u"CC-9"_s);
             r.atual["CODIGO_BANCO_PREFERENCIA"] = V(237);
         },
         6, T::Erro, F::Nenhum, "", "Contrato câmbio preferêncial inexistente nesta empresa para o banco preferêncial informado !"},
        {"importador com invoice", {},
         [](ov::RegistroOrdem& r, ov::ContextoGravacao& c) {
             // The importer is emptied while the context says that invoices exist, the pair that
             // the message names. The validation takes the invoices from this flag.
             r.atual["CODIGO_CLIENTE"] = V::null();
             c.possuiInvoices = true;
         },
         7, T::Informacao, F::Importador, "", "O importador não pode ser nulo se existir invoice cadastrada!"},
        {"produção sem empresa", {"DELETE FROM ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = 901"}, [](ov::RegistroOrdem&, ov::ContextoGravacao& c) { c.abaProducaoVisivel = true; }, 8, T::Aviso,
         F::AbaProducao, "", "É necessário selecionar pelo menos uma empresa para liberar a produção!"},
        {"agente sem tipo de comissão",
         {"INSERT INTO ZORPA_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, NOME, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (71, 'Sem Tipo', 'Sem Tipo', 100)"},
         campo("CODIGO_AGENTE", V(71)), 9, T::Aviso, F::Nenhum, ".:: Advertência ::.",
         "Agente não possui \"Tipo de Comissão\" informada no seu cadastro.\rSomente agentes com Tipo de Comissão serão aceitos!"},
        {"mercado com etiquetas",
         {"INSERT INTO ZORPA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ORDEM_VENDA) VALUES (8801, 901)",
          "INSERT INTO ZORPA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ORDEM_VENDA) VALUES (8802, 901)"},
         campo("ID_DESTINO_ABATE", V(3)), 10, T::Aviso, F::Nenhum, ".:: Advertência ::.",
         "Alteração do \"Mercado Destino\" não é permitida pois já existem 2 etiquetas produzidas!"},
        {"país com etiquetas", {"INSERT INTO ZORPA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ORDEM_VENDA) VALUES (8801, 901)"},
         campo("CODIGO_PAIS", V(493)), 10, T::Aviso, F::Nenhum, ".:: Advertência ::.",
         "Alteração do \"Mercado Destino\" não é permitida pois já existem 1 etiquetas produzidas!"},
        {"destino do abate UE", {"INSERT INTO ZORPA_PEC.PARAMETROS (CODIGO_EMPRESA, HABILITADO_UE) VALUES (1, 1)"},
         campo("ID_DESTINO_ABATE", V::null()), 11, T::Aviso, F::DestinoAbate, "", "É Necessário Informar o Destino do Abate !"},
        {"ano final menor", {}, campo("SHIP_ANO_FINAL", V(2025)), 12, T::Erro, F::Nenhum, "Ordem Venda de Exportação",
         "O ano do Shipments Date não pode ser maior que o ano do Shipments Date Finish"},
        {"ano final ausente", {}, campo("SHIP_ANO_FINAL", V::null()), 12, T::Erro, F::Nenhum, "Ordem Venda de Exportação",
         "O ano do Shipments Date não pode ser maior que o ano do Shipments Date Finish"},
        {"semana final menor", {}, campo("SHIP_SEMANA_FINAL", V(9)), 12, T::Erro, F::Nenhum, "Ordem Venda de Exportação",
         "A semana do Shipments Date não pode ser maior que a semana do Shipments Date Finish"},
        {"importador inativo", {}, campo("CODIGO_CLIENTE", V(502)), 13, T::Erro, F::Nenhum, "",
         "Atenção! Esse Importador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"importador bloqueado",
         {"INSERT INTO ZORPA_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) VALUES (1, 500, TO_DATE('05/01/2026', 'DD/MM/YYYY'), 'L')",
          "INSERT INTO ZORPA_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) VALUES (2, 500, TO_DATE('01/02/2026', 'DD/MM/YYYY'), 'L')",
          "INSERT INTO ZORPA_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) VALUES (3, 500, TO_DATE('01/02/2026', 'DD/MM/YYYY'), 'B')"},
         [](ov::RegistroOrdem&, ov::ContextoGravacao&) {}, 13, T::Erro, F::Nenhum, "",
         "Não é possível realizar esta operação com um Cliente Bloqueado!"},
        {"notificado inativo", {}, campo("CODIGO_NOTIFICADO", V(502)), 13, T::Erro, F::Nenhum, "",
         "Atenção! Esse Notificador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"consignatário inativo", {}, campo("CODIGO_CONSIGNATARIO", V(502)), 13, T::Erro, F::Nenhum, "",
         "Atenção! Esse Consignatário encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"despachante inativo", {"INSERT INTO ZORPA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (880, 'Despachos', 102)"},
         campo("CODIGO_DESPACHANTE", V(880)), 13, T::Erro, F::Nenhum, "",
         "Atenção! Esse Despachante encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"agente inativo",
         {"INSERT INTO ZORPA_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, NOME, RAZAO_SOCIAL, ID_ENTIDADE, ID_TIPO_COMISSAO) VALUES (72, 'Inativo', 'Inativo', 102, 1)"},
         campo("CODIGO_AGENTE", V(72)), 13, T::Erro, F::Nenhum, "",
         "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"proforma congelada", {},
         [](ov::RegistroOrdem& r, ov::ContextoGravacao& c) {
             // Old and new number have to differ for the freeze to matter, so both are set here.
             // The fixture's order has no proforma.
             r.antigo["NUMERO_PROFORMA"] = V(u"PF-1"_s);
             r.atual["NUMERO_PROFORMA"] = V(u"PF-2"_s);
             c.permiteAlterarProforma = false;
         },
         14, T::Aviso, F::Nenhum, "",
         "Operação não Permitida! Não é possível alterar a Proforma, pois a Ordem de Venda já está relacionada a uma Ordem de Produção."},
        {"proforma obrigatória", {}, [](ov::RegistroOrdem&, ov::ContextoGravacao& c) { c.obrigaInformarProforma = true; }, 15, T::Erro,
         F::Nenhum, "", "Atenção! É Obrigatório informar a Proforma. Por favor verifique! "},
        {"comprador obrigatório", {}, campo("CODIGO_COMPRADOR", V::null()), 17, T::Aviso, F::Comprador, "",
         "É necessário informar o campo Comprador!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new database for each case is necessary: both contract cases insert id 77 and both
        // label cases insert 8801, which would otherwise clash or add up.
        SetUp();
        for (const char* f : c.fixture) sql(f);
        c.muda(reg, ctx);
        const auto r = valida();
        EXPECT_FALSE(r.aceita);
        // The step shows that the intended check refused the order. Without it, an earlier check
        // with a similar outcome could hide that the later one no longer works.
        EXPECT_EQ(r.passo, c.passo);
        EXPECT_EQ(r.mensagem.toStdString(), c.mensagem);
        EXPECT_EQ(r.titulo.toStdString(), c.titulo);
        EXPECT_EQ(r.tipo, c.tipo);
        // The focus tells the form where to put the cursor, so a wrong value here would send the
        // user to the wrong field although the message is right.
        EXPECT_EQ(r.foco, c.foco);
    }
}

TEST_F(ValidacaoTest, ShippingPeriodAndBlockHistoryThatPass)
{
    // Start is empty and finish is 2026. The years are compared only when there is a start, so
    // this passes, while the reverse, a start without a finish, is refused in the table above.
    reg.atual["SHIP_ANO_INICIO"] = V::null();   // finish without start
    EXPECT_TRUE(valida().aceita);
    reg.atual["SHIP_ANO_FINAL"] = V::null();    // neither
    // Week 1 lies before the starting week 10, yet the order passes: without years the weeks are
    // not compared.
    reg.atual["SHIP_SEMANA_FINAL"] = V(1);
    EXPECT_TRUE(valida().aceita);
    // An earlier block followed by a later release.
    sql("INSERT INTO ZORPA_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) VALUES (9, 500, TO_DATE('05/01/2026', 'DD/MM/YYYY'), 'B')");
    // The release has the lower id, 8 against 9, but the later date. The date decides first, so
    // the client is free; had the id decided, the block would win.
    sql("INSERT INTO ZORPA_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) VALUES (8, 500, TO_DATE('01/03/2026', 'DD/MM/YYYY'), 'L')");
    EXPECT_TRUE(valida().aceita);
    // A party whose entity is unknown cannot be tested: the save stops.
    sql("INSERT INTO ZORPA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (503, 'Sem entidade')");
    // This client has no entity, so its state cannot be looked up. The result is an exception and
    // not a refusal with a step and a message, and callers have to handle both.
    reg.atual["CODIGO_NOTIFICADO"] = V(503);
    EXPECT_THROW(valida(), std::exception);
}

TEST_F(ValidacaoTest, FrozenProformaGoesBackAndTheOldNumberPersists)
{
    reg.antigo["NUMERO_PROFORMA"] = V(u"PF-1"_s);
    reg.atual["NUMERO_PROFORMA"] = V(u"PF-2"_s);
    ctx.permiteAlterarProforma = false;
    EXPECT_FALSE(valida().aceita);
    // The refusal also repairs the record: the number typed, PF-2, is replaced by the old PF-1, so
    // the form shows the valid number again.
    EXPECT_EQ(reg.valor("NUMERO_PROFORMA").toString(), "PF-1");
    EXPECT_EQ(proformaOld, "PF-1");
    // A new order without an old number keeps what the last save held.
    reg.antigo.erase("NUMERO_PROFORMA");
    reg.atual["NUMERO_PROFORMA"] = V(u"PF-1"_s);
    ctx.permiteAlterarProforma = true;
    // The proforma has to exist for company 1 so that the number can be resolved to id 41.
    sql("INSERT INTO ZORPA_VEN.PROFORMA (ID_PROFORMA, NUMERO_PROFORMA, CODIGO_EMPRESA) VALUES (41, 'PF-1', 1)");
    ASSERT_TRUE(valida().aceita);
    EXPECT_EQ(proformaOld, "PF-1");
    EXPECT_EQ(reg.valor("ID_PROFORMA").toInt(), 41);
    // The question is asked when the number differs from the remembered one and is not empty: PF-1
    // against PF-1 asks nothing, PF-3 does, and an emptied field does not.
    EXPECT_FALSE(ov::PerguntaTrocaProforma(reg.valor("NUMERO_PROFORMA"), proformaOld));
    EXPECT_TRUE(ov::PerguntaTrocaProforma(V(u"PF-3"_s), proformaOld));
    EXPECT_FALSE(ov::PerguntaTrocaProforma(V(u""_s), proformaOld));
}

TEST_F(ValidacaoTest, OneProducingCompanyGetsTheItemsAsItsDistribution)
{
    semProducao();
    sql("INSERT INTO ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO (ID_ORDEM_VENDA_LINHA_PRODUCAO, ID_ORDEM_VENDA, CODIGO_EMPRESA) VALUES (1, 901, 1)");
    // The distribution starts out of step on purpose: product 2001 stands at 1 although the order
    // asks for 25000, product 2002 has no row, and product 2003 has 5.
    sql("INSERT INTO ZORPA_VEN.ITEM_DISTRIBUICAO_PRODUCAO (ID_ITEM_DISTRIBUICAO_PRODUCAO, ID_ORDEM_VENDA, CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (500, 901, 1, 2001, 1)");
    sql("INSERT INTO ZORPA_VEN.ITEM_DISTRIBUICAO_PRODUCAO (ID_ITEM_DISTRIBUICAO_PRODUCAO, ID_ORDEM_VENDA, CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (501, 901, 1, 2003, 5)");
    // A quantity of 0 makes this item count as nothing to produce, so the row of 5 distributed for
    // it must disappear.
    sql("INSERT INTO ZORPA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (990, 901, 2003, 0)");
    ctx.abaProducaoVisivel = true;
    const auto r = valida();
    ASSERT_TRUE(r.aceita) << r.mensagem.toStdString();
    EXPECT_TRUE(r.informacoes.isEmpty());
    // The row is looked up by its id, so this shows that it was updated in place and not deleted
    // and inserted again.
    EXPECT_EQ(valor("SELECT QUANTIDADE FROM ZORPA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE ID_ITEM_DISTRIBUICAO_PRODUCAO = 500"), 25000);
    // Product 2002 had no distribution row, so this one was inserted with the item's full
    // quantity.
    EXPECT_EQ(valor("SELECT QUANTIDADE FROM ZORPA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE ID_ORDEM_VENDA = 901 AND SEQUENCIAL_PRODUTO = 2002"), 24000);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE ID_ORDEM_VENDA = 901 AND SEQUENCIAL_PRODUTO = 2003"), 0);   // quantity 0
    // Called without an outer transaction, the validation finishes its own, and none may be left
    // open for the next save to run into.
    EXPECT_FALSE(conn->inTransaction());

    // Two companies: the distribution is left to the production tab and the remainder is told.
    sql("INSERT INTO ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO (ID_ORDEM_VENDA_LINHA_PRODUCAO, ID_ORDEM_VENDA, CODIGO_EMPRESA) VALUES (2, 901, 3)");
    sql("UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET QUANTIDADE = 30000 WHERE ID_ORDEM_VENDA_ITEM = 901");
    const auto r2 = valida();
    ASSERT_TRUE(r2.aceita);
    // The order is accepted and the remainder comes as information beside the result, so callers
    // have to show informacoes even when nothing was refused.
    EXPECT_EQ(r2.informacoes, QStringList{ov::kMensagemDistribuicao});
    EXPECT_EQ(valor("SELECT QUANTIDADE FROM ZORPA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE ID_ITEM_DISTRIBUICAO_PRODUCAO = 500"), 25000);
    // The items ask for 30000 + 24000 = 54000 and the distribution holds 25000 + 24000 = 49000, so
    // 5000 remain.
    EXPECT_EQ(ov::SaldoDistribuicao(base, 901), 5000);
}

TEST_F(ValidacaoTest, ARefusedSaveLeavesNoDistributionBehind)
{
    semProducao();
    sql("INSERT INTO ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO (ID_ORDEM_VENDA_LINHA_PRODUCAO, ID_ORDEM_VENDA, CODIGO_EMPRESA) VALUES (1, 901, 1)");
    ctx.abaProducaoVisivel = true;
    // Refused after the distribution ran (steps 9 to 17), on its own and inside the save's transaction.
    const std::vector<std::pair<const char*, V>> recusas = {
        {"SHIP_ANO_FINAL", V(2020)}, {"CODIGO_CLIENTE", V(502)}, {"CODIGO_COMPRADOR", V::null()}};
    for (const auto& [campo, v] : recusas) {
        SCOPED_TRACE(campo);
        for (bool dentroDaGravacao : {false, true}) {
            // A copy is spoiled, so the valid record is intact for the next round and for the
            // accepted save at the end.
            ov::RegistroOrdem r = reg;
            r.atual[campo] = v;
            db::TransactionGuard gravacao(base);
            // Rolling back at once leaves the connection without a transaction, which turns this
            // round into the standalone call.
            if (!dentroDaGravacao) gravacao.rollback();
            const auto res = ov::ValidaOrdem(base, r, ctx, proformaOld);
            EXPECT_FALSE(res.aceita);
            // A refused validation must end a transaction it began itself but leave the caller's
            // open, since the caller may have other work in it.
            EXPECT_EQ(conn->inTransaction(), dentroDaGravacao);
            gravacao.rollback();   // the save cancels its post
            // In the standalone round the validation undid its own rows; inside the save, the
            // rollback above did. Both ways have to end with no distribution.
            EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE ID_ORDEM_VENDA = 901"), 0);
        }
    }
    // Accepted inside the save: the distribution is the save's to commit.
    db::TransactionGuard gravacao(base);
    ASSERT_TRUE(ov::ValidaOrdem(base, reg, ctx, proformaOld).aceita);
    // Acceptance does not commit either: until the next line the rows could still be rolled back
    // together with the order.
    EXPECT_TRUE(conn->inTransaction());
    gravacao.commit();
    // One row each for products 2001 and 2002, the order's two items with a quantity.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE ID_ORDEM_VENDA = 901"), 2);
}

}  // namespace

namespace {

TEST_F(ValidacaoTest, ANewProformaReplacesTheOrdersProducts)
{
    // The product's technical sheet is set to 31 so that a check below can show it being copied to
    // the new order item.
    sql("UPDATE ZORPA_VEN.PRODUTO SET ID_FICHA_TECNICA = 31 WHERE SEQUENCIAL_PRODUTO = 2003");
    sql("INSERT INTO ZORPA_VEN.PROFORMA (ID_PROFORMA, NUMERO_PROFORMA, CODIGO_EMPRESA) VALUES (41, 'PF-1', 1)");
    sql("INSERT INTO ZORPA_VEN.PROFORMA (ID_PROFORMA, NUMERO_PROFORMA, CODIGO_EMPRESA) VALUES (42, 'PF-2', 1)");
    // PF-2 exists twice, for company 1 and for company 3. The company argument has to pick the
    // right one, because the number alone is ambiguous.
    sql("INSERT INTO ZORPA_VEN.PROFORMA (ID_PROFORMA, NUMERO_PROFORMA, CODIGO_EMPRESA) VALUES (43, 'PF-2', 3)");
    sql("INSERT INTO ZORPA_VEN.PROFORMA_ITEM (ID_PROFORMA_ITEM, ID_PROFORMA, SEQUENCIAL_PRODUTO, PESO_LIQUIDO, VALOR) VALUES (1, 41, 2001, 25, 7850)");
    // Weight and price are given per ton and stored per kilogram: 12.5 becomes a quantity of
    // 12500, and 2100 becomes a unit price of 2.1.
    sql("INSERT INTO ZORPA_VEN.PROFORMA_ITEM (ID_PROFORMA_ITEM, ID_PROFORMA, SEQUENCIAL_PRODUTO, PESO_LIQUIDO, VALOR, DESCRICAO_PRODUTO) VALUES (2, 42, 2003, 12.5, 2100, 'BEEF LIVER')");
    // The order already has product 2002 with 24000. If the exchange overwrote it, the weight of 1
    // would turn the quantity into 1000, which the check below would catch.
    sql("INSERT INTO ZORPA_VEN.PROFORMA_ITEM (ID_PROFORMA_ITEM, ID_PROFORMA, SEQUENCIAL_PRODUTO, PESO_LIQUIDO, VALOR) VALUES (3, 42, 2002, 1, 1000)");
    sql("INSERT INTO ZORPA_VEN.PROFORMA_ITEM (ID_PROFORMA_ITEM, ID_PROFORMA, SEQUENCIAL_PRODUTO, PESO_LIQUIDO, VALOR) VALUES (4, 43, 2001, 9, 9000)");

    db::TransactionGuard gravacao(base);
    // The new number comes first, the old one second. Products of PF-1 leave the order, those of
    // PF-2 come in, and the result counts the items inserted.
    EXPECT_EQ(ov::TrocaProdutosProforma(base, "PF-2", "PF-1", 901, 1), 1);   // 2002 is already an item
    gravacao.commit();
    // Product 2001 left with the old proforma. It also stands in company 3's PF-2, so a count
    // above 0 could also mean that the wrong proforma was read.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 901 AND SEQUENCIAL_PRODUTO = 2001"), 0);
    EXPECT_EQ(valor("SELECT QUANTIDADE FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 901 AND SEQUENCIAL_PRODUTO = 2002"), 24000);
    EXPECT_EQ(valor("SELECT QUANTIDADE FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 901 AND SEQUENCIAL_PRODUTO = 2003"), 12500);
    // The price is a quotient that binary cannot hold exactly, so the comparison allows for
    // rounding.
    EXPECT_DOUBLE_EQ(valor("SELECT VALOR_UNITARIO_FOB FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 901 AND SEQUENCIAL_PRODUTO = 2003"), 2.1);
    EXPECT_EQ(valor("SELECT ID_FICHA_TECNICA FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 901 AND SEQUENCIAL_PRODUTO = 2003"), 31);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 901 AND TIPO_UNIDADE = 'P' AND RESUMIDO = 0 AND VALOR_FRETE = 0 AND NOME = 'BEEF LIVER'"), 1);
    EXPECT_FALSE(conn->inTransaction());

    // A failure half way leaves the items as they were.
    const double antes = valor("SELECT COUNT(*) FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 901");
    sql("INSERT INTO ZORPA_VEN.PROFORMA_ITEM (ID_PROFORMA_ITEM, ID_PROFORMA, SEQUENCIAL_PRODUTO, PESO_LIQUIDO, VALOR) VALUES (5, 41, 2001, 1, 1)");
    // The row belongs to another order, 555, and takes id 2. The first exchange used up one value
    // of the sequence, so the next insert runs into this key.
    sql("INSERT INTO ZORPA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (2, 555, 2001, 1)");
    sql("DELETE FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 901 AND SEQUENCIAL_PRODUTO = 2002");   // 2002 comes back from PF-2
    const double meio = valor("SELECT COUNT(*) FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 901");
    // The sequence's next value (2) is taken: the insert fails after the delete.
    EXPECT_ANY_THROW(ov::TrocaProdutosProforma(base, "PF-1", "PF-2", 901, 1));
    // The delete had already removed product 2003 when the insert failed. An unchanged count shows
    // that it came back with the rollback.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 901"), meio);
    // Confirms that removing product 2002 really took a row, so the count compared above is the
    // one after the preparation.
    EXPECT_LT(meio, antes);
    EXPECT_FALSE(conn->inTransaction());
}

}  // namespace
