// Settlements, refunds and reversals of a credit on the host's demo data:
// what each writes, what it refuses, and that a refusal leaves nothing.

#include "BaseCredito.h"

using namespace Qt::StringLiterals;

using namespace creditid;
using namespace teste;

namespace {

class Rotinas : public BaseCredito {
protected:
    // Counts the whole table, so the tests can compare with 0 or 1 only because the demo data
    // starts without receipts; the same goes for the links below.
    int64_t recebimentos() { return conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.RECEBIMENTO_TITULO"); }
    int64_t vinculos() { return conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO"); }
    PedidoBaixaTitulo pedido(int64_t credito, int64_t titulo) { return pedidoTitulo(credito, titulo); }
    // The defaults make a refund that is accepted when the amount fits the credit, so a test
    // changes just the field whose refusal it wants to see.
    Devolucao devolucao(double valor, int64_t historico = 601, const QString& especie = "DB")
    {
        Devolucao d;
        d.conta = 900;
        d.historico = historico;
        d.especie = especie;
        d.documento = "DEV-1";
        d.nominal = "Supermercados Boa Compra";
        d.empenho = 10;
        d.data = dia(10, 6, 2025);
        d.valor = valor;
        return d;
    }
    // Passes only when the call throws ErroCredito with exactly this text. Any other exception
    // type leaves the helper and fails the test, so a database error cannot pass for a business
    // refusal.
    void espera(const std::function<void()>& f, const QString& mensagem)
    {
        try {
            f();
            ADD_FAILURE() << "sem recusa: " << mensagem.toStdString();
        } catch (const ErroCredito& e) {
            EXPECT_EQ(e.message(), mensagem);
        }
    }
};

TEST_F(Rotinas, BaixaRapidaIdentificaOCreditoInteiro)
{
    // Title 101 is worth 1000 plus 25 of additions, which is exactly the 1025 of credit 1. The one
    // settlement therefore leaves nothing pending, and that is what turns the credit to
    // IDENTIFICADO and fills its identification date.
    const int64_t id = baixaTitulo(*conn, pedido(1, 101));
    auto cur = conn->openCursor("SELECT VALOR_BRUTO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, VALOR_LIQUIDO, CONTA_ACRESCIMO1, "
                                "SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_TIPO_BAIXA, MOEDA_RECEBIMENTO "
                                "FROM ZORPA_FIN.RECEBIMENTO_TITULO WHERE ID_RECEBIMENTO_TITULO = :id",
                                {db::BindValue{"id", id}});
    std::vector<rtl::Variant> r;
    ASSERT_TRUE(cur->next(r));
    EXPECT_EQ(r[0].toDouble(), 1000.0);
    EXPECT_EQ(r[1].toDouble(), 25.0);
    EXPECT_EQ(r[2].toDouble(), 0.0);
    EXPECT_EQ(r[3].toDouble(), 0.0);
    EXPECT_EQ(r[4].toDouble(), 1025.0);
    EXPECT_EQ(r[5].toInt64(), 3001);
    EXPECT_EQ(r[6].toInt64(), 40001);
    EXPECT_EQ(r[7].toInt64(), 7);
    EXPECT_EQ(r[8].toInt64(), 1);
    EXPECT_EQ(vinculos(), 1);
    EXPECT_EQ(totaisCredito(*conn, 1).pendente(), 0);
    EXPECT_EQ(situacaoCredito(*conn, 1), "IDENTIFICADO");
    EXPECT_EQ(le(*conn, "SELECT DATA_IDENTIFICACAO FROM ZORPA_FIN.CREDITO_INDEFINIDO WHERE ID_CREDITO_INDEFINIDO = 1").toDouble(),
              dia(10, 6, 2025));
    // The connection had no transaction when the settlement was called, so the routine opens and
    // commits its own. One left open here would hold back the writes and catch later statements in
    // it.
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_FALSE(estornaCredito(*conn, 1)) << "an identified credit is not reversed";

    // Removing the settlement reopens the title and the credit.
    excluiBaixaTitulo(*conn, 1, id);
    // Removing the settlement has to delete both the receipt and its link. A link left behind
    // would still tie the credit to a receipt that no longer exists.
    EXPECT_EQ(recebimentos(), 0);
    EXPECT_EQ(vinculos(), 0);
    EXPECT_EQ(situacaoCredito(*conn, 1), "PENDENTE");
}

TEST_F(Rotinas, RecusasNaoGravamNada)
{
    // Credit 2 holds 100,00 and title 101 needs 1025,00, so the amount check refuses it. The
    // refusals can follow one another on the same data because each one leaves it unchanged.
    espera([&] { baixaTitulo(*conn, pedido(2, 101)); }, kMsgUltrapassaCredito);
    espera([&] { baixaTitulo(*conn, pedido(1, 103)); },
           "Atenção! Não é permitido incluir Títulos a Receber originados de Notas de Saída não autorizada!");
    espera([&] { baixaTitulo(*conn, pedido(1, 999)); }, "Título receber inexistente nesta empresa!");
    // The title's local company is 3 and the account's is 1. Without moverEmpresaLocal in the
    // request the routine does not move the title: it throws the question as an error, and the
    // caller has to repeat the request with the flag set.
    espera([&] { baixaTitulo(*conn, pedido(2, 105)); },
           "O Título não pertence a mesma empresa da conta seleciona.Deseja alterar a empresa local (3) para a mesma "
           "empresa da conta (1)?");
    auto cedo = pedido(1, 101);
    // The fraction is the time of day, so this is late in the evening of the day before the credit
    // came in. The comparison must go by calendar day; rounding to the nearest day would let it
    // through.
    cedo.dataIdentificacao = dia(1, 6, 2025) + 0.99;
    espera([&] { baixaTitulo(*conn, cedo); },
           "Data da Identificação não pode ser menor que a data de entrada do crédito!");
    espera([&] { baixaCheque(*conn, 1, 201, dia(1, 6, 2025) + 0.99); },
           "Data da Identificação não pode ser menor que a data de entrada do crédito!");
    // The account comes from the parameters here, not from the request. The changed parameter
    // stays for the rest of the test, so these cases come last: one with children is refused
    // first, then an inactive one.
    executa(*conn, "UPDATE ZORPA_FIN.PARAMETROS SET REC_ACRESCIMO1 = 3000");
    espera([&] { baixaTitulo(*conn, pedido(1, 101)); }, "A conta acréscimo 1 não é do último nível !");
    executa(*conn, "UPDATE ZORPA_FIN.PARAMETROS SET REC_ACRESCIMO1 = 3003");
    espera([&] { baixaTitulo(*conn, pedido(1, 101)); }, "A conta acréscimo 1 não está ativa !");
    EXPECT_EQ(recebimentos(), 0);
    EXPECT_EQ(vinculos(), 0);
    // The question about the local company was only asked, so title 105 must still be in company
    // 3.
    EXPECT_EQ(conta(*conn, "SELECT CODIGO_EMPRESA_LOCAL FROM ZORPA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 105"), 3);
    EXPECT_FALSE(conn->inTransaction());
}

TEST_F(Rotinas, FalhaNoVinculoDesfazORecebimento)
{
    // The link of the next receipt already exists: its insert fails after the receipt's.
    executa(*conn, "INSERT INTO ZORPA_FIN.CREDITO_IDENTIFICADO (ID_CREDITO_IDENTIFICADO, ID_CREDITO_INDEFINIDO, "
                   "ID_RECEBIMENTO_TITULO) VALUES (900, 99, 1)");
    // Any exception will do, because the failure comes from the database's own key check on the
    // link and not from a rule of the routine. The single link counted afterwards is the planted
    // row, so the receipt inserted before the failure was rolled back.
    EXPECT_ANY_THROW(baixaTitulo(*conn, pedido(1, 101)));
    EXPECT_EQ(recebimentos(), 0);
    EXPECT_EQ(vinculos(), 1);
    EXPECT_EQ(situacaoCredito(*conn, 1), "PENDENTE");
    EXPECT_FALSE(conn->inTransaction());
}

TEST_F(Rotinas, BaixaDentroDeUmaGravacaoNaoFazCommit)
{
    // When the caller already has a transaction, the settlement joins it and leaves commit and
    // rollback to the caller. A commit inside the routine would make the receipt survive the
    // rollback below.
    conn->startTransaction();
    baixaTitulo(*conn, pedido(1, 102));
    EXPECT_TRUE(conn->inTransaction()) << "the caller's save ends the transaction";
    conn->rollback();
    EXPECT_EQ(recebimentos(), 0);
}

TEST_F(Rotinas, MudancaDeEmpresaLocalAceitaFicaNaMesmaTransacao)
{
    // The planted link makes the settlement fail after the title's company has been changed, which
    // is the only way to see that the move is undone together with the receipt.
    executa(*conn, "INSERT INTO ZORPA_FIN.CREDITO_IDENTIFICADO (ID_CREDITO_IDENTIFICADO, ID_CREDITO_INDEFINIDO, "
                   "ID_RECEBIMENTO_TITULO) VALUES (900, 99, 1)");
    auto p = pedido(2, 105);
    p.dataIdentificacao = dia(10, 6, 2025);
    p.moverEmpresaLocal = true;
    // At 150,00 the credit covers the title, as the second call proves. The first call therefore
    // fails on the planted link and not on the amount, which EXPECT_ANY_THROW could not tell
    // apart.
    executa(*conn, "UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET VALOR = 150 WHERE ID_CREDITO_INDEFINIDO = 2");
    EXPECT_ANY_THROW(baixaTitulo(*conn, p));
    EXPECT_EQ(conta(*conn, "SELECT CODIGO_EMPRESA_LOCAL FROM ZORPA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 105"), 3)
        << "rolled back with the settlement";
    // With the link gone, the same request goes through and the title ends in company 1.
    executa(*conn, "DELETE FROM ZORPA_FIN.CREDITO_IDENTIFICADO");
    baixaTitulo(*conn, p);
    EXPECT_EQ(conta(*conn, "SELECT CODIGO_EMPRESA_LOCAL FROM ZORPA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 105"), 1);
}

TEST_F(Rotinas, TituloEmOutraMoedaConvertidoPelaCotacao)
{
    executa(*conn, "UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET VALOR = 500 WHERE ID_CREDITO_INDEFINIDO = 2");
    const int64_t id = baixaTitulo(*conn, pedido(2, 106));
    // The receipt is kept in the credit's currency together with the rate used: at 5,00 a net of
    // 500,00 stands for 100,00 in the title's currency. The credit was raised to 500,00 so that it
    // just covers the net.
    EXPECT_EQ(le(*conn, "SELECT VALOR_LIQUIDO FROM ZORPA_FIN.RECEBIMENTO_TITULO WHERE ID_RECEBIMENTO_TITULO = :i",
                 {db::BindValue{"i", id}}).toDouble(), 500.0);
    EXPECT_EQ(le(*conn, "SELECT VALOR_COTACAO FROM ZORPA_FIN.RECEBIMENTO_TITULO WHERE ID_RECEBIMENTO_TITULO = :i",
                 {db::BindValue{"i", id}}).toDouble(), 5.0);
}

TEST_F(Rotinas, UsuarioSoVeEmpresasPermitidas)
{
    auto consulta = baseHost(u":memory:"_s, u"CONSULTA"_s);
    relogio(*consulta);
    try {
        // The message for a credit of a company this user may not see is the same as for one that
        // does not exist, so it does not reveal which of the two it is.
        baixaTitulo(*consulta, pedido(5, 105));
        ADD_FAILURE();
    } catch (const ErroCredito& e) {
        EXPECT_EQ(e.message(), "Crédito inexistente, estornado ou de empresa não permitida!");
    }
    // For this user a title moved to company 3 counts as nonexistent. The DEMO user, in the
    // refusals above, gets the question about changing the local company for a title in that same
    // company.
    executa(*consulta, "UPDATE ZORPA_FIN.TITULO_RECEBER SET CODIGO_EMPRESA_LOCAL = 3 WHERE SEQUENCIAL_TITULO_RECEBER = 102");
    try {
        baixaTitulo(*consulta, pedido(1, 102));
        ADD_FAILURE();
    } catch (const ErroCredito& e) {
        EXPECT_EQ(e.message(), "Título receber inexistente nesta empresa!");
    }
}

TEST_F(Rotinas, ChequeComJurosEVinculoNaMesmaTransacao)
{
    espera([&] { baixaCheque(*conn, 1, 202, dia(10, 6, 2025)); }, "Moeda do Cheque e da Conta Corrente devem ser iguais !");
    // The open 300,00 and interest of 3,00 make a net of 303,00, or 30300 in the cent totals.
    // Movement and link are both written, and the credit's pending amount counts the net, not the
    // gross.
    baixaCheque(*conn, 1, 201, dia(10, 6, 2025));
    EXPECT_EQ(le(*conn, "SELECT ACRESCIMO1 FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE").toDouble(), 3.0);
    EXPECT_EQ(le(*conn, "SELECT VALOR_LIQUIDO FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE").toDouble(), 303.0);
    EXPECT_EQ(conta(*conn, "SELECT CONTA_ACRESCIMO1 FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE"), 3001);
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO_CHEQUE WHERE SEQUENCIAL_CHEQUE_PRE = 201"), 1);
    EXPECT_EQ(totaisCredito(*conn, 1).cheques, 30300);
    // A cheque that is fully settled is no longer found, so a second settlement fails as
    // nonexistent rather than with a message about its balance.
    espera([&] { baixaCheque(*conn, 1, 201, dia(10, 6, 2025)); }, "Cheque Inexistente nesta empresa!");

    // A settlement type without interest settles the open value only.
    excluiBaixaCheque(*conn, 1, 201);
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE"), 0);
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO_CHEQUE"), 0);
    // Interest depends on the settlement type of the credit. That the cheque can be settled again
    // at all shows that removing the movement reopened it.
    executa(*conn, "UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET CODIGO_TIPO_BAIXA = 8 WHERE ID_CREDITO_INDEFINIDO = 1");
    baixaCheque(*conn, 1, 201, dia(10, 6, 2025));
    EXPECT_EQ(le(*conn, "SELECT VALOR_LIQUIDO FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE").toDouble(), 300.0);
}

TEST_F(Rotinas, DevolucaoVerificaNaOrdemEGravaMovimentoEVinculo)
{
    // The first request breaks two rules at once, a credit history and a credit kind, and the
    // history must be reported first. Changing the history then brings out the kind, so the order
    // of the checks is fixed by these messages.
    espera([&] { incluiDevolucao(*conn, 2, devolucao(40, 501, "CR")); },
           "ATENÇÃO: Não é pemitido lançar uma Devolução de Crédito com Histórico Bancário do tipo \"CRÉDITO\" ");
    espera([&] { incluiDevolucao(*conn, 2, devolucao(40, 601, "CR")); },
           "ATENÇÃO: Não é pemitido lançar crédito indefinido com espécie do tipo \"CRÉDITO\" !");
    espera([&] { incluiDevolucao(*conn, 2, devolucao(40, 601, "XX")); }, "Espécie inválida !");
    espera([&] { incluiDevolucao(*conn, 2, devolucao(-40)); }, "O valor da devolução deve ser maior que zero!");
    espera([&] { incluiDevolucao(*conn, 2, devolucao(0)); }, "O valor da devolução deve ser maior que zero!");
    // 0.004 is positive as a double but rounds to zero cents, so the check has to run on the
    // rounded amount. At the other end, 100.01 exceeds the 100,00 of credit 2 by one cent.
    espera([&] { incluiDevolucao(*conn, 2, devolucao(0.004)); }, "O valor da devolução deve ser maior que zero!");
    espera([&] { incluiDevolucao(*conn, 2, devolucao(100.01)); }, kMsgUltrapassaCredito);
    auto semConta = devolucao(40);
    semConta.conta = 0;
    espera([&] { incluiDevolucao(*conn, 2, semConta); }, " ATENÇÃO: A conta corrente deve ser informada!");
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R'"), 0);

    // The returned key is that of the bank movement, and excluiDevolucao needs it later. Of the
    // 100,00, a refund of 40,00 leaves 6000 cents pending, and this partial use is already enough
    // to block a reversal.
    const int64_t mov = incluiDevolucao(*conn, 2, devolucao(40));
    EXPECT_EQ(le(*conn, "SELECT ORIGEM FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :m",
                 {db::BindValue{"m", mov}}).toString(), "R");
    EXPECT_EQ(totaisCredito(*conn, 2).devolucoes, 4000);
    EXPECT_EQ(totaisCredito(*conn, 2).pendente(), 6000);
    EXPECT_FALSE(estornaCredito(*conn, 2)) << "a credit with a refund is not reversed";

    // The movement was created by the refund, so it is deleted along with the link.
    excluiDevolucao(*conn, 2, mov);
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :m",
                    {db::BindValue{"m", mov}}), 0);
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO_DEVOLUCAO"), 0);
}

TEST_F(Rotinas, DataDeIdentificacaoAoCentavo)
{
    // Credit 4 is worth 100,01. After 100,00 one cent is missing and the credit stays pending; the
    // next 0,01 closes it. The comparison must be in whole cents, since 100.01 - 100.00 in doubles
    // is not exactly 0.01.
    incluiDevolucao(*conn, 4, devolucao(100.00));
    EXPECT_EQ(situacaoCredito(*conn, 4), "PENDENTE");
    const int64_t mov = incluiDevolucao(*conn, 4, devolucao(0.01));
    EXPECT_EQ(situacaoCredito(*conn, 4), "IDENTIFICADO");
    excluiDevolucao(*conn, 4, mov);
    EXPECT_EQ(situacaoCredito(*conn, 4), "PENDENTE");
}

TEST_F(Rotinas, EstornoEDesfazer)
{
    EXPECT_TRUE(estornaCredito(*conn, 2));
    EXPECT_EQ(situacaoCredito(*conn, 2), "ESTORNADO");
    EXPECT_EQ(le(*conn, "SELECT USUARIO_ESTORNO FROM ZORPA_FIN.CREDITO_INDEFINIDO WHERE ID_CREDITO_INDEFINIDO = 2").toString(),
              "DEMO");
    // Reversing twice, or undoing where nothing is reversed, returns false and does not throw. A
    // missing permission throws instead, so callers have to handle both outcomes.
    EXPECT_FALSE(estornaCredito(*conn, 2));
    EXPECT_THROW(baixaTitulo(*conn, pedido(2, 102)), ErroCredito) << "a reversed credit settles nothing";
    EXPECT_TRUE(desfazEstorno(*conn, 2));
    EXPECT_EQ(situacaoCredito(*conn, 2), "PENDENTE");
    EXPECT_FALSE(desfazEstorno(*conn, 2));

    auto consulta = baseHost(u":memory:"_s, u"CONSULTA"_s);
    EXPECT_THROW(estornaCredito(*consulta, 2), ErroCredito) << "a user without update permission";
    EXPECT_EQ(situacaoCredito(*consulta, 2), "PENDENTE");
}

// Two sessions on one database file settle the same title.
TEST(DuasSessoes, OMesmoTituloSoEBaixadoUmaVez)
{
    // The data must be in a file here, because two separate in-memory databases would not share
    // the title.
    BaseEmArquivo base;
    auto& a = base.a;
    auto b = base.outraSessao();
    // Credit 0 is only a placeholder; the real credit is set before each settlement.
    PedidoBaixaTitulo p = pedidoTitulo(0, 102);

    // Interleaved: A holds the lock of its open settlement, B is refused.
    a->startTransaction();
    p.idCredito = 1;
    baixaTitulo(*a, p);
    p.idCredito = 1;
    // The error may come from the database lock and not from a rule, so its type is left open. The
    // second attempt further down must be an ErroCredito, because by then the settled title is
    // visible to B.
    EXPECT_ANY_THROW(baixaTitulo(*b, p));
    a->commit();

    // One after the other: the title is no longer open for B.
    executa(*b, "UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET VALOR = 1000 WHERE ID_CREDITO_INDEFINIDO = 2");
    // The credit was raised to 1000,00 so that the amount cannot be the reason for the refusal.
    p.idCredito = 2;
    EXPECT_THROW(baixaTitulo(*b, p), ErroCredito);
    EXPECT_EQ(conta(*b, "SELECT COUNT(*) FROM ZORPA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 102"), 1);
    EXPECT_EQ(conta(*b, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO"), 1);
}

}  // namespace

namespace {

class BaixaDetalhada : public BaseCredito {
protected:
    PedidoBaixaTitulo pedido()
    {
        PedidoBaixaTitulo p;
        p.idCredito = 1;
        p.titulo = 102;
        p.dataIdentificacao = dia(10, 6, 2025);
        return p;
    }
    // An empty result means that the settlement was accepted, and then it has also been written.
    // Calls expected to succeed must therefore come after the checks that count no receipts.
    QString recusa(const ReceitaTitulo& r)
    {
        try {
            baixaTitulo(*conn, pedido(), &r);
        } catch (const ErroCredito& e) {
            return e.message();
        }
        return QString();
    }
};

TEST_F(BaixaDetalhada, AjusteDoUsuarioVerificadoAntesDeGravar)
{
    const ReceitaTitulo proposta = propostaBaixaTitulo(*conn, pedido());
    EXPECT_EQ(proposta.valores.bruto, 50000);
    EXPECT_EQ(proposta.valores.desconto1, 2000) << "2 % of the open value and the rebate of 10,00";
    EXPECT_EQ(proposta.valores.liquido, 48000);
    EXPECT_EQ(proposta.contaDesconto1.toInt64(), 310102);
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.RECEBIMENTO_TITULO"), 0) << "a proposal writes nothing";

    // Each row breaks one rule and keeps the others. A gross of 50001 has a net of 48001, and an
    // addition of -100 has a net of 47900, so both still add up and only the limit or the sign can
    // refuse them.
    const struct {
        const char* caso;
        Recebimento valores;   // bruto, liquido, a1, a2, d1, d2
        int64_t contaD1;
        QString mensagem;
    } recusas[] = {
        {"bruto acima do titulo", {50001, 48001, 0, 0, 2000, 0}, 310102, "Total de Valor Bruto maior que Valor do Título!"},
        {"acrescimo negativo", {50000, 47900, -100, 0, 2000, 0}, 310102, "Valores negativos não são permitidos na baixa!"},
        {"liquido que nao fecha", {50000, 47000, 0, 0, 2000, 0}, 310102,
         "O valor líquido deve ser o bruto mais os acréscimos menos os descontos!"},
        {"conta com filhas", {50000, 48000, 0, 0, 2000, 0}, 3101, "A conta desconto 1 não é do último nível !"},
        {"conta desativada", {50000, 48000, 0, 0, 2000, 0}, 310103, "A conta desconto 1 não está ativa !"},
    };
    for (const auto& r : recusas) {
        // Starts again from the proposal, so nothing from the previous row carries over.
        ReceitaTitulo a = proposta;
        a.valores = r.valores;
        a.contaDesconto1 = r.contaD1;
        EXPECT_EQ(recusa(a), r.mensagem) << r.caso;
    }
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.RECEBIMENTO_TITULO"), 0);

    // A lower net: the gross follows, the discount stays.
    ReceitaTitulo a = proposta;
    // Gross and net are changed together because the routine checks the sum and does not correct
    // it: 47000 - 2000 = 45000. A gross below the open value is accepted as a partial settlement.
    a.valores.liquido = 45000;
    a.valores.bruto = 47000;
    EXPECT_EQ(recusa(a), QString());
    EXPECT_EQ(le(*conn, "SELECT VALOR_BRUTO FROM ZORPA_FIN.RECEBIMENTO_TITULO").toDouble(), 470.0);
    EXPECT_EQ(le(*conn, "SELECT VALOR_LIQUIDO FROM ZORPA_FIN.RECEBIMENTO_TITULO").toDouble(), 450.0);
    // The request carries the account code 310102, while the receipt stores the account's key
    // 3002. The two must not be mixed up when comparing.
    EXPECT_EQ(conta(*conn, "SELECT CONTA_DESCONTO1 FROM ZORPA_FIN.RECEBIMENTO_TITULO"), 3002);
    EXPECT_EQ(totaisCredito(*conn, 1).pendente(), 102500 - 45000);
}

}  // namespace

namespace {

class RedeCliente : public BaseCredito {
protected:
    // Returns the refusal text, or an empty string when the title was settled. Settled titles stay
    // linked to credit 1, so the order of the calls in a test matters.
    QString baixa(int64_t titulo, const rtl::Variant& cliente, bool rede = true)
    {
        PedidoBaixaTitulo p;
        p.idCredito = 1;
        p.titulo = titulo;
        p.dataIdentificacao = dia(10, 6, 2025);
        p.cliente = cliente;
        p.verificaRede = rede;
        try {
            baixaTitulo(*conn, p);
        } catch (const ErroCredito& e) {
            return e.message();
        }
        return QString();
    }
};

TEST_F(RedeCliente, TitulosDoClienteOuDaSuaRede)
{
    EXPECT_TRUE(mesmaRedeCliente(*conn, 900, 901));
    EXPECT_FALSE(mesmaRedeCliente(*conn, 900, 902));
    EXPECT_EQ(baixa(104, 900), "Atenção! Não é permitido informar títulos de clientes diferente do Cliente informado na "
                               "Identificação de Crédito ou que não pertençam a mesma rede!");
    EXPECT_EQ(baixa(102, 900), QString()) << "901 shares the head office of 900";
    // Without a customer in the request, the title is compared with those already linked to the
    // credit. It is refused only because title 102 was settled just before, and 104 belongs to
    // another network.
    EXPECT_EQ(baixa(104, rtl::Variant::null()),
              "Atenção! Operação não permitida! Os Títulos vinculados não pertencem ao mesmo Cliente ou a mesma Rede do "
              "Cliente da Identificação de Crédito! Por favor, verifique.");
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.RECEBIMENTO_TITULO"), 1);

    // Saving the credit with a customer outside the linked titles' network is refused.
    CreditoEditado c;
    c.id = 1;
    c.contaCorrente = 900;
    c.data = dia(2, 6, 2025);
    c.tipoBaixa = 7;
    c.valor = 1025;
    c.cliente = 902;
    try {
        gravaCredito(*conn, c, 1);
        ADD_FAILURE();
    } catch (const ErroCredito& e) {
        EXPECT_EQ(e.message(), kMsgTitulosDeOutroCliente);
    }
    // The credit's customer need not be the title's own: 900 is accepted because title 102 belongs
    // to 901, in the same network.
    c.cliente = 900;
    gravaCredito(*conn, c, 1);
    EXPECT_EQ(conta(*conn, "SELECT CODIGO_CLIENTE FROM ZORPA_FIN.CREDITO_INDEFINIDO WHERE ID_CREDITO_INDEFINIDO = 1"), 900);
}

}  // namespace

namespace {

TEST_F(Rotinas, TituloPorChaveNumeroOuCodigoDeBarras)
{
    // Itaú (341) keeps the bank number of the title at position 20, 8 digits.
    const QString codigo = u"3419123456789012345"_s + u"00055104"_s + u"77"_s;
    executa(*conn, "INSERT INTO ZORPA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, "
                   "NUMERO_TITULO, NUMERO_TITULO_BANCO, VALOR) VALUES (107, 1, 1, 'INTEIRO', 99912345678, 10)");
    // Criterion 0 is the key, 1 the title number with outer blanks ignored, and 2 the bar code.
    // Text that matches nothing, is not numeric or is empty gives 0, not an exception. Title 105
    // is found despite its local company 3, since that is a matter for the settlement.
    const struct {
        int criterio;
        QString texto;
        int64_t titulo;
    } casos[] = {
        {0, "101", 101},
        {0, "abc", 0},
        {0, "105", 105},
        {1, "55102/1", 102},
        {1, " 55102/1 ", 102},
        {2, codigo, 104},
        {2, u"3419123456789012345"_s + u"99999999"_s, 0},
        {2, "99912345678", 107},      // bank 999 has no positions: the whole code
        {2, "", 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(localizaTitulo(*conn, c.criterio, c.texto), c.titulo) << c.criterio << " " << c.texto.toStdString();
    baixaTitulo(*conn, pedido(1, 101));
    EXPECT_EQ(localizaTitulo(*conn, 0, "101"), 101) << "the key finds it; its open value refuses a second settlement";
}

}  // namespace

namespace {

TEST_F(Rotinas, ChequeNaoBaixaAntesDoSeuUltimoMovimento)
{
    // A partial settlement of the cheque on 12/06 by another credit's movement.
    executa(*conn, "INSERT INTO ZORPA_FIN.MOVIMENTO_CHEQUE_PRE (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CHEQUE_PRE, "
                   "VALOR_BRUTO, VALOR_LIQUIDO, DATA) VALUES (40005, 201, 100, 100, TO_DATE('12/06/2025', 'DD/MM/YYYY'))");
    // One day before the last movement is refused, but the same day is accepted below.
    espera([&] { baixaCheque(*conn, 1, 201, dia(11, 6, 2025)); }, "Data do movimento inválida. Baixa não efetuada.");
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO_CHEQUE"), 0);
    baixaCheque(*conn, 1, 201, dia(12, 6, 2025));
    // Of the 300,00, the planted movement took 100,00, so the new one settles the remaining
    // 200,00. The filter on 40001, the movement of credit 1, keeps the planted row out of the
    // result.
    EXPECT_EQ(le(*conn, "SELECT VALOR_BRUTO FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 40001")
                  .toDouble(),
              200.0);
}

}  // namespace

namespace {

TEST_F(Rotinas, ChequeLocalizadoPorChaveNumeroOuCodigoDeBarras)
{
    executa(*conn, "UPDATE ZORPA_FIN.CHEQUE_PRE SET CODIGO_BARRA = '00133070010299000851' WHERE SEQUENCIAL_CHEQUE_PRE = 201");
    // The same number at another bank's account.
    executa(*conn, "INSERT INTO ZORPA_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, NUMERO_CHEQUE, CODIGO_BANCO, CODIGO_AGENCIA, "
                   "NUMERO_CONTA, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, VALOR, CODIGO_INDICE) "
                   "VALUES (203, '851', 237, '0450', '77881', 1, 1, 50, 1)");
    // Has a settlement date, so the search must skip it even though number and account match.
    executa(*conn, "INSERT INTO ZORPA_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, NUMERO_CHEQUE, CODIGO_BANCO, CODIGO_AGENCIA, "
                   "NUMERO_CONTA, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, VALOR, CODIGO_INDICE, DATA_BAIXA) "
                   "VALUES (204, '900', 1, '3307', '10299', 1, 1, 50, 1, TO_DATE('01/06/2025', 'DD/MM/YYYY'))");
    // A cheque number alone is not unique, so criterion 1 also needs bank, branch and account: 851
    // leads to 201 or 203 depending on them. Leading zeros are ignored, as 000851 shows. For the
    // key, any text after the digits gives 0 instead of cheque 201.
    struct Caso {
        int criterio;
        QString texto, banco, agencia, conta;
        int64_t cheque;
    } casos[] = {
        {0, "201", "", "", "", 201},
        {0, "201 OR 1=1", "", "", "", 0},
        {1, "851", "1", "3307", "10299", 201},
        {1, "000851", "237", "0450", "77881", 203},
        {1, "851", "1", "9999", "10299", 0},
        {1, "900", "1", "3307", "10299", 0},        // settled
        {2, "00133070010299000851", "", "", "", 201},
        {2, "' OR '1'='1", "", "", "", 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(localizaCheque(*conn, 1, c.criterio, c.texto, c.banco, c.agencia, c.conta), c.cheque)
            << c.criterio << " " << c.texto.toStdString();
    EXPECT_EQ(localizaCheque(*conn, 3, 0, "201"), 0) << "a cheque of another company";
}

TEST_F(Rotinas, ChequePeloDialogoComValoresEContasDoUsuario)
{
    ReceitaTitulo r = propostaBaixaCheque(*conn, 1, 201, dia(10, 6, 2025));
    EXPECT_EQ(r.valores.bruto, 30000);
    EXPECT_EQ(r.valores.acrescimo1, 300);
    EXPECT_EQ(r.contaAcrescimo1.toInt64(), 310101);
    EXPECT_TRUE(r.contaDesconto1.isNullOrEmpty());
    // An empty account is fine while its slot is zero. Once discount 1 gets an amount below, the
    // same function names the missing account.
    EXPECT_EQ(faltaContaSlot(r), QString());

    // The net is adjusted by hand to match: 30000 + 300 - 1000 = 29300. The 29000 tried further
    // down misses this by 300 and is refused.
    r.valores.desconto1 = 1000;
    r.valores.liquido = 29300;
    EXPECT_EQ(faltaContaSlot(r), "Falta Conta Desconto 1 !");
    r.contaDesconto1 = 3101;
    espera([&] { baixaCheque(*conn, 1, 201, dia(10, 6, 2025), &r); }, "A conta desconto 1 não é do último nível !");
    r.contaDesconto1 = 310102;
    r.valores.liquido = 29000;
    espera([&] { baixaCheque(*conn, 1, 201, dia(10, 6, 2025), &r); },
           "O valor líquido deve ser o bruto mais os acréscimos menos os descontos!");
    // The sum still closes, 30000 + 300 - 500 - 1000 = 28800, so the negative amount itself must
    // be what is refused.
    ReceitaTitulo negativo = r;
    negativo.valores.acrescimo2 = -500;
    negativo.valores.liquido = 28800;
    espera([&] { baixaCheque(*conn, 1, 201, dia(10, 6, 2025), &negativo); }, "Valores negativos não são permitidos na baixa!");
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE"), 0);

    r.valores.liquido = 29300;
    baixaCheque(*conn, 1, 201, dia(10, 6, 2025), &r);
    EXPECT_EQ(le(*conn, "SELECT VALOR_LIQUIDO FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE").toDouble(), 293.0);
    EXPECT_EQ(conta(*conn, "SELECT CONTA_DESCONTO1 FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE"), 3002);
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO_CHEQUE"), 1);
    EXPECT_EQ(totaisCredito(*conn, 1).cheques, 29300);
}

TEST_F(Rotinas, JurosDoChequeNoAcrescimo2SemAChaveDoAcrescimo1)
{
    // With this switch off, the interest moves to addition 2 and its account moves with it. The
    // proposal and the stored movement must agree on the slot, so both are checked.
    executa(*conn, "UPDATE ZORPA_FIN.PARAMETROS SET REC_ACRESCIMO1_MORA = 0");
    const ReceitaTitulo r = propostaBaixaCheque(*conn, 1, 201, dia(10, 6, 2025));
    EXPECT_EQ(r.valores.acrescimo1, 0);
    EXPECT_EQ(r.valores.acrescimo2, 300);
    EXPECT_EQ(r.contaAcrescimo2.toInt64(), 310101);
    baixaCheque(*conn, 1, 201, dia(10, 6, 2025));
    EXPECT_EQ(le(*conn, "SELECT ACRESCIMO2 FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE").toDouble(), 3.0);
    EXPECT_EQ(conta(*conn, "SELECT CONTA_ACRESCIMO2 FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE"), 3001);
}

}  // namespace

namespace {

// Credit 1 came in on 02/06: a title or a cheque identified on that same day,
// at any hour, is accepted (the day before is refused above).
TEST_F(Rotinas, IdentificacaoNoDiaDaEntradaDoCredito)
{
    auto mesmoDia = pedido(1, 101);
    mesmoDia.dataIdentificacao = dia(2, 6, 2025) + 0.75;
    EXPECT_NO_THROW(baixaTitulo(*conn, mesmoDia));
    EXPECT_EQ(recebimentos(), 1);

    // The title may have used up the credit, which is worth 1025,00. The extra 400,00 makes room
    // for the cheque's 300,00 and interest, so only the date could still refuse it.
    executa(*conn, "UPDATE ZORPA_FIN.CREDITO_INDEFINIDO SET VALOR = VALOR + 400 WHERE ID_CREDITO_INDEFINIDO = 1");
    EXPECT_NO_THROW(baixaCheque(*conn, 1, 201, dia(2, 6, 2025) + 0.75));
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_IDENTIFICADO_CHEQUE"), 1);
}

}  // namespace
