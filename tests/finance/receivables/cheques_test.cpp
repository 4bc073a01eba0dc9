#include "ReceberFixture.h"

#include "finance/receivables/ImpressaoCheque.h"
#include "finance/receivables/Recibos.h"
#include "rtl/Exception.h"

using namespace receber;

class ChequeTest : public ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        executa(QStringLiteral("UPDATE ZORPA_FIN.BANCO SET SEQUENCIAL_CONTA_CORRENTE = 1, IMPRESSAO_OITAVOS = 1, LARGURA = 80, "
                               "QUANTIDADE_CHEQUES = 3, QUANTIDADE_LINHAS = 22, LINHA_VALOR = 2, COLUNA_VALOR = 60, LINHA_EXTENSO1 = 5, "
                               "COLUNA_EXTENSO1 = 12, LINHA_EXTENSO2 = 7, COLUNA_EXTENSO2 = 3, LINHA_NOMINAL = 9, COLUNA_NOMINAL = 8, "
                               "LINHA_DATA = 11, COLUNA_DATA = 30, LINHA_ANO = 11, COLUNA_ANO = 72"));
        executa(QStringLiteral("INSERT INTO ZORPA_FIN.AGENCIA VALUES (1, 237, '3391', 'Agência Centro')"));
        executa(QStringLiteral("INSERT INTO ZORPA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, CODIGO_BANCO, CODIGO_AGENCIA, "
                               "NUMERO_CONTA, SEQUENCIAL_AGENCIA, NOME) VALUES (1, 1, 237, '3391', '12345', 1, 'Conta Movimento')"));
        executa(QStringLiteral("INSERT INTO ZORPA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, CODIGO_BANCO, CODIGO_AGENCIA, "
                               "NUMERO_CONTA, SEQUENCIAL_AGENCIA, NOME) VALUES (2, 1, 237, '3391', '777', 1, 'Conta Folha')"));
        executa(QStringLiteral("INSERT INTO ZORPA_FIN.ESPECIE_TITULO VALUES (1, 'DM', 'Duplicata')"));
        executa(QStringLiteral("INSERT INTO ZORPA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (5, 'Fazenda Boa Esperança')"));
        const char* nomes[] = {"ERNESTO", "ANA", "CARLOS", "BEATRIZ", "DAVI"};
        for (int i = 0; i < 5; ++i)
            movimento(11 + i, 1, QString::fromLatin1(nomes[i]), 100.0 * (i + 1));
        movimento(30, 2, QStringLiteral("OUTRA CONTA"), 50);
        // Movement 12 pays two titles, one without a bank number.
        executa(QStringLiteral("INSERT INTO ZORPA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, NUMERO_TITULO, "
                               "NUMERO_TITULO_BANCO, SEQUENCIAL_ESPECIE_TITULO) VALUES (1, 5, '881', '-', 1)"));
        executa(QStringLiteral("INSERT INTO ZORPA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, NUMERO_TITULO, "
                               "NUMERO_TITULO_BANCO, SEQUENCIAL_ESPECIE_TITULO) VALUES (2, 5, '882', '00099', 1)"));
        executa(QStringLiteral("INSERT INTO ZORPA_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, "
                               "SEQUENCIAL_MOVIMENTO_BANCARIO, VALOR_LIQUIDO) VALUES (1, 1, 12, 120)"));
        executa(QStringLiteral("INSERT INTO ZORPA_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, "
                               "SEQUENCIAL_MOVIMENTO_BANCARIO, VALOR_LIQUIDO) VALUES (2, 2, 12, 80)"));
        cheque = std::make_unique<ImpressaoChequeHulvera>(base);
        cheque->CarregaLista();
    }

    void movimento(int seq, int conta, const QString& nominal, double v, const QString& documento = QStringLiteral("-"))
    {
        executa(QStringLiteral("INSERT INTO ZORPA_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, "
                               "CODIGO_EMPRESA, CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO, NOMINAL, VALOR, DATA, IMPRIME_RECIBO) "
                               "VALUES (:s, :c, 1, 'CHE', :d, :n, :v, :dt, 1)"),
                {db::BindValue{QStringLiteral("s"), double(seq)}, db::BindValue{QStringLiteral("c"), double(conta)},
                 db::BindValue{QStringLiteral("d"), documento}, db::BindValue{QStringLiteral("n"), nominal},
                 db::BindValue{QStringLiteral("v"), v}, db::BindValue{QStringLiteral("dt"), rtl::Variant::fromDate(rtl::EncodeDate(2026, 3, 12))}});
    }

    QString documentos()
    {
        db::BindList nenhum;
        auto c = host->openCursor(QStringLiteral("select sequencial_movimento_bancario, documento from ZORPA_FIN.MOVIMENTO_BANCARIO order by 1"), nenhum);
        QStringList r;
        std::vector<rtl::Variant> l;
        while (c->next(l)) r << l[0].toString() + u':' + l[1].toString();
        return r.join(u' ');
    }

    QString lista()
    {
        QStringList r;
        for (cheque->WorkCheque.First(); !cheque->WorkCheque.Eof(); cheque->WorkCheque.Next())
            r << cheque->WorkCheque.FieldByName(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO")).AsString() + u':'
                     + cheque->WorkCheque.FieldByName(QStringLiteral("DOCUMENTO")).AsString();
        return r.join(u' ');
    }

    std::unique_ptr<ImpressaoChequeHulvera> cheque;
    dm::TRDprint relatorio;
};

TEST_F(ChequeTest, LeaveStepsAndTheFirstNumberProposal)
{
    EXPECT_EQ(cheque->SaiBanco(999), QStringLiteral("Banco Inexistente !"));
    EXPECT_EQ(cheque->SaiBanco(237), QString());
    EXPECT_EQ(cheque->agencia, QStringLiteral("3391"));
    EXPECT_EQ(cheque->seq_conta, 1);
    EXPECT_EQ(cheque->inicial, 1);
    EXPECT_EQ(cheque->final_, 999999);
    EXPECT_EQ(cheque->SaiAgencia(QStringLiteral("0001")), QString::fromUtf8("Agência Inexistente !"));
    EXPECT_EQ(cheque->SaiAgencia(QStringLiteral("3391")), QString());
    EXPECT_EQ(cheque->SaiConta(4), QStringLiteral("Conta Inexistente !"));
    EXPECT_EQ(cheque->seq_conta, 0);

    movimento(40, 2, QStringLiteral("X"), 1, QStringLiteral("999"));
    movimento(41, 2, QStringLiteral("X"), 1, QStringLiteral("1000"));
    movimento(42, 2, QStringLiteral("X"), 1, QStringLiteral("A-7"));
    cheque->inicial = 0;
    EXPECT_EQ(cheque->SaiConta(777), QString());
    EXPECT_EQ(cheque->inicial, 1001);
    cheque->inicial = 50;
    EXPECT_EQ(cheque->SaiConta(777), QString());
    EXPECT_EQ(cheque->inicial, 50);
    // Choosing the bank again resets the range before the proposal.
    EXPECT_EQ(cheque->SaiBanco(237), QString());
    EXPECT_EQ(cheque->inicial, 1);

    cheque->inicial = 0;
    EXPECT_EQ(cheque->ValidaFaixa(), QString::fromUtf8("Número inicial e/ou final não pode ser ZERO !"));
    cheque->inicial = 10;
    cheque->final_ = 9;
    EXPECT_EQ(cheque->ValidaFaixa(), QString::fromUtf8("Número inicial não pode ser maior que o final !"));
}

TEST_F(ChequeTest, ARunNumbersTheFirstRowsInOrderOnlyAfterTheConfirmedPrint)
{
    ASSERT_EQ(cheque->SaiBanco(237), QString());
    cheque->Lista();
    EXPECT_DOUBLE_EQ(cheque->ValorTotal(), 1500);
    cheque->inicial = 501;
    cheque->final_ = 504;   // four of the five, by payee: ANA, BEATRIZ, CARLOS, DAVI

    // A cancelled set-up numbers nothing.
    relatorio.OnSetup = [](dm::TRDprint&) { return false; };
    EXPECT_FALSE(cheque->ImprimeCheques(relatorio));
    EXPECT_EQ(documentos(), QStringLiteral("11:- 12:- 13:- 14:- 15:- 30:-"));

    // A failed spool neither.
    relatorio.OnSetup = nullptr;
    relatorio.OnFechar = [](dm::TRDprint&) { throw rtl::EInOutError(QStringLiteral("lp: fila parada")); };
    EXPECT_THROW(cheque->ImprimeCheques(relatorio), rtl::EInOutError);
    EXPECT_EQ(documentos(), QStringLiteral("11:- 12:- 13:- 14:- 15:- 30:-"));

    relatorio.OnFechar = nullptr;
    relatorio.LimpaRegistro();
    EXPECT_TRUE(cheque->ImprimeCheques(relatorio));
    EXPECT_EQ(documentos(), QStringLiteral("11:- 12:501 13:503 14:502 15:504 30:-"));
    EXPECT_EQ(relatorio.TamanhoQteColunas, 240);
    EXPECT_EQ(relatorio.TamanhoQteLPP, dm::TLPP::Oito);
    comparaGolden(QStringLiteral("cheques_faces.txt"), relatorio.ListaImpressao().join(u'\n').toUtf8() + '\n');

    cheque->NumeraExecucao();
    EXPECT_EQ(cheque->clausula_in_movimento, QStringLiteral("12,14,13,15"));
    cheque->RetiraExecucao();
    EXPECT_EQ(lista(), QStringLiteral("11:-"));
    EXPECT_EQ(commits(), 0);
}

TEST_F(ChequeTest, BacksSkipChequesWithoutTitlesAndCopiesListTheTitles)
{
    ASSERT_EQ(cheque->SaiBanco(237), QString());
    cheque->Lista();
    EXPECT_TRUE(cheque->ImprimeVersos(relatorio));
    EXPECT_EQ(relatorio.ListaImpressao(),
              (QStringList{QStringLiteral("p1 L5 C5 F0 |Este cheque destina-se ao pagamento de: |"),
                           QStringLiteral("p1 L5 C46 F0 |DM-881, DM-00099|")}));

    const QStringList copias = cheque->Copias(3);
    ASSERT_EQ(copias.size(), 34);
    EXPECT_EQ(copias[0], QString(46, u' ') + QStringLiteral("Copia: 3/1"));
    // The title number comes padded to 10: right-aligning it in 8 adds nothing.
    EXPECT_EQ(copias[12], QStringLiteral("      DM 881 ") + QStringLiteral("Fazenda Boa Esperança").leftJustified(40) + QStringLiteral("       120,00"));
}

TEST_F(ChequeTest, TheAddDialogTakesAMovementBackIntoTheList)
{
    ASSERT_EQ(cheque->SaiBanco(237), QString());
    cheque->Lista();
    EXPECT_EQ(cheque->Adiciona(12), QString::fromUtf8("Este registro já existe !"));
    cheque->inicial = 1;
    cheque->final_ = 1;
    cheque->NumeraExecucao();
    cheque->RetiraExecucao();
    EXPECT_FALSE(lista().contains(QStringLiteral("12:")));
    // It comes back with the number of the run.
    EXPECT_EQ(cheque->Adiciona(12), QString());
    EXPECT_TRUE(lista().contains(QStringLiteral("12:1"))) << lista().toStdString();
    movimento(50, 1, QStringLiteral("NOVO"), 9);
    EXPECT_EQ(cheque->Adiciona(50), QString());
    EXPECT_TRUE(lista().contains(QStringLiteral("50:-")));
    cheque->Exclui();
    EXPECT_EQ(documentos().count(u':'), 7);
}

TEST_F(ChequeTest, ReceiptsAndTheIssuedListReadTheMovementsOfTheRun)
{
    executa(QStringLiteral("UPDATE ZORPA_FIN.TITULO_PAGAR SET CODIGO_EMPRESA = 1"));
    executa(QStringLiteral("UPDATE ZORPA_FIN.PAGAMENTO_TITULO SET VALOR_BRUTO = VALOR_LIQUIDO, ACRESCIMO1 = 0, ACRESCIMO2 = 0, "
                           "DESCONTO1 = 0, DESCONTO2 = 0"));
    // A second payee on movement 12.
    executa(QStringLiteral("INSERT INTO ZORPA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (6, 'Posto Rodovia')"));
    executa(QStringLiteral("UPDATE ZORPA_FIN.TITULO_PAGAR SET CODIGO_FORNECEDOR = 6 WHERE SEQUENCIAL_TITULO_PAGAR = 2"));
    const QString chaves = ListaMovimentos({12, 13});
    EXPECT_EQ(chaves, QStringLiteral("12,13"));
    EXPECT_TRUE(SqlRecibos(QString(), false).isEmpty());

    auto linhas = [&](const QStringList& sql, bool recibo) {
        db::Query q(base);
        q.SQL().setLines(sql);
        if (recibo) {
            q.ParamByName(QStringLiteral("empresa")).setAsInteger(1);
            q.ParamByName(QStringLiteral("SEQUENCIAl_conta_corrente")).setAsInteger(1);
        }
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(recibo ? QStringLiteral("RAZAO_SOCIAL") : QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).AsString() + u'|'
                     + q.FieldByName(recibo ? QStringLiteral("VALOR_LIQUIDO") : QStringLiteral("VALOR")).AsString()
                     + (recibo ? u'|' + q.FieldByName(QStringLiteral("LIQUIDO")).AsString() : QString());
        return r;
    };
    // Two payees give two receipts, each with its own titles and the whole cheque amount.
    EXPECT_EQ(linhas(SqlRecibos(chaves, false), true),
              (QStringList{QStringLiteral("Fazenda Boa Esperança|120|200"), QStringLiteral("Posto Rodovia|80|200"),
                           QStringLiteral("CARLOS|300|300")}));
    EXPECT_EQ(linhas(SqlRecibos(chaves, true), true), QStringList{QStringLiteral("CARLOS|300|300")});
    EXPECT_EQ(linhas(SqlRelacaoCheques(chaves), false).size(), 3);
    EXPECT_EQ(LocalDataRecibo(QStringLiteral("Campo Grande"), QStringLiteral("12/03/2026")), QString::fromUtf8("CAMPO GRANDE, 12 de MARÇO de 2026"));
}
