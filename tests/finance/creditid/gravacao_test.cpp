// Saving a credit: the checks of a manual credit, its bank movement, the
// refund movement of a credit to pay back (once) and the type-change date.

#include "BaseCredito.h"

using namespace creditid;
using namespace teste;

namespace {

// The tests change the credit that manual() builds and save it with gravaCredito. They reach
// stored credits by setting an id; without one the save creates a new credit.
class Gravacao : public BaseCredito {
protected:
    CreditoEditado manual(int64_t historico, const QString& especie = "CR")
    {
        CreditoEditado c;
        c.contaCorrente = 900;
        c.data = dia(10, 6, 2025);
        c.historico = historico;
        c.especie = especie;
        c.documento = "DEP 77";
        c.tipoBaixa = 7;
        // The third decimal makes rounding visible: 250.555 has to be stored as 250.56.
        c.valor = 250.555;
        return c;
    }
    // Counts the movements of every origin, so a test compares the count before and after a step
    // instead of expecting a fixed number.
    int64_t movimentos() { return conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_BANCARIO"); }
    // Returns the message of a refused save, or an empty string when the save went through, in
    // which case the credit has really been written. Only ErroCredito is caught; another exception
    // fails the test.
    QString recusa(const CreditoEditado& c)
    {
        try {
            gravaCredito(*conn, c, 1);
        } catch (const ErroCredito& e) {
            return e.message();
        }
        return QString();
    }
};

// A negative credit is refused; one that rounds to 0,00 is not negative.
TEST_F(Gravacao, ValorNegativoRecusado)
{
    auto c = manual(501);
    c.valor = -0.01;
    EXPECT_EQ(recusa(c), "O valor do crédito não pode ser negativo!");
    c.valor = -0.004;
    EXPECT_EQ(recusa(c), QString());
}

// The refusals run first and must leave neither a movement nor a manual credit behind. Then the
// valid credit is saved, read back together with its movement, and deleted.
TEST_F(Gravacao, CreditoManualRecusaHistoricosErradosEGanhaMovimento)
{
    const int64_t antes = movimentos();
    const struct {
        int64_t historico;
        const char* especie;
        QString mensagem;
    } recusas[] = {
        {601, "CR", "ATENÇÃO: Não é pemitido lançar crédito indefinido com Histórico Bancário do tipo \"DÉBITO\" "},
        {504, "CR", "ATENÇÃO: O histórico bancário informado está configurado para gerar crédito indefinido \re só poderá "
                    "ser usado a partir do extrato bancário. \rPor favor, informe um outro histórico."},
        {502, "CR", "ATENÇÃO: O histórico bancário informado está configurado para transferencia \rPor favor, informe um "
                    "outro histórico."},
        {503, "CR", "ATENÇÃO: O histórico bancário informado está configurado para transferencia \rPor favor, informe um "
                    "outro histórico."},
        {501, "DB", "ATENÇÃO: Não é pemitido lançar crédito indefinido com espécie do tipo \"DÉBITO\" "},
    };
    // The first four rows vary the history and the last one varies the species, with history 501
    // that is valid otherwise. The streamed history tells which row failed.
    for (const auto& r : recusas) EXPECT_EQ(recusa(manual(r.historico, r.especie)), r.mensagem) << r.historico;
    // Only the account differs from the credit that is accepted below, so the refusal can come
    // from nothing else.
    auto outraEmpresa = manual(501);
    outraEmpresa.contaCorrente = 902;
    EXPECT_EQ(recusa(outraEmpresa), "Número de Conta Corrente Inválido !");
    EXPECT_EQ(movimentos(), antes);
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.CREDITO_INDEFINIDO WHERE ORIGEM = 'M'"), 0);

    const int64_t id = gravaCredito(*conn, manual(501), 1);
    // The join needs the credit's movement number, so a credit stored without its movement gives
    // no row and fails the ASSERT_TRUE before r is read.
    auto cur = conn->openCursor("SELECT CI.ORIGEM, CI.TIPO, CI.VALOR, M.VALOR, M.SEQUENCIAL_CONTA_CORRENTE, M.CODIGO_HISTORICO, "
                                "M.DATA FROM ZORPA_FIN.CREDITO_INDEFINIDO CI, ZORPA_FIN.MOVIMENTO_BANCARIO M "
                                "WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO = CI.SEQUENCIAL_MOVIMENTO_BANCARIO "
                                "AND CI.ID_CREDITO_INDEFINIDO = :id",
                                {db::BindValue{"id", id}});
    std::vector<rtl::Variant> r;
    ASSERT_TRUE(cur->next(r));
    EXPECT_EQ(r[0].toString(), "M");
    EXPECT_EQ(r[1].toString(), "I");
    EXPECT_EQ(r[2].toDouble(), 250.56);
    EXPECT_EQ(r[3].toDouble(), 250.56);
    EXPECT_EQ(r[4].toInt64(), 900);
    EXPECT_EQ(r[5].toInt64(), 501);
    EXPECT_EQ(r[6].toDouble(), dia(10, 6, 2025));
    EXPECT_EQ(situacaoCredito(*conn, id), "PENDENTE");

    // Deleting a manual credit also removes the movement created with it, which brings the count
    // back to its starting value.
    excluiCredito(*conn, id);
    EXPECT_EQ(movimentos(), antes);
    EXPECT_THROW(excluiCredito(*conn, 1), ErroCredito) << "a credit from the bank statement";
}

// Credit 2 is saved twice with the same refund data. The second save has to recognise the refund
// movement of the first, or the count of origin 'B' would be 2.
TEST_F(Gravacao, CreditoADevolverGeraUmSoMovimentoEFicaIdentificado)
{
    CreditoEditado c = manual(501);
    c.id = 2;
    c.valor = 100;
    c.tipo = "V";
    c.dataAlteracaoTipo = dia(10, 6, 2025);
    c.historicoDevolucao = 601;
    c.especieDevolucao = "DB";
    c.documentoDevolucao = "DEV 2";
    // 0.6 of a day is 14:24. The movement must keep the bare day, as the exact comparison with
    // dia(10, 6, 2025) shows.
    c.dataDevolucao = dia(10, 6, 2025) + 0.6;
    gravaCredito(*conn, c, 1);
    gravaCredito(*conn, c, 1);
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'B'"), 1);
    EXPECT_EQ(le(*conn, "SELECT COMPLEMENTO FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'B'").toString(), "Crédito Indevido");
    EXPECT_EQ(le(*conn, "SELECT DATA FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'B'").toDouble(), dia(10, 6, 2025));
    EXPECT_EQ(conta(*conn, "SELECT CODIGO_EMPENHO FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'B'"), 10);
    EXPECT_EQ(situacaoCredito(*conn, 2), "IDENTIFICADO");
}

// The type changes to "V" without a change date. The refusal must leave no refund movement and no
// link to one in the credit; the same data with the date filled in is then saved normally.
TEST_F(Gravacao, MudancaDeTipoSemDataRecusadaSemDeixarMovimento)
{
    CreditoEditado c = manual(501);
    c.id = 2;
    c.valor = 100;
    c.tipo = "V";
    c.historicoDevolucao = 601;
    c.especieDevolucao = "DB";
    c.dataDevolucao = dia(10, 6, 2025);
    EXPECT_EQ(recusa(c), "Houve alteração no tipo de identificação Crédito, é necessário informar a data de alteração!");
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'B'"), 0);
    EXPECT_TRUE(le(*conn, "SELECT SEQUENCIAL_MOVIMENTO_DEVOLUCAO FROM ZORPA_FIN.CREDITO_INDEFINIDO WHERE ID_CREDITO_INDEFINIDO = 2")
                    .isNullOrEmpty());
    // The date is the only change, so the accepted save also shows that the refused one left
    // nothing that blocks a new attempt.
    c.dataAlteracaoTipo = dia(10, 6, 2025);
    gravaCredito(*conn, c, 1);
    EXPECT_EQ(conta(*conn, "SELECT COUNT(*) FROM ZORPA_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'B'"), 1);
}

}  // namespace
