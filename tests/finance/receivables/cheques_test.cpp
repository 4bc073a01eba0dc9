/*
 * Runs a cheque print job against a small database: a bank, agency and account are chosen, the
 * cheques are listed, then faces, backs and copies are printed and the numbered cheques leave the
 * list. The fixture stores the bank's print layout, two accounts and six movements before it
 * builds the object under test. Tests that print first call SaiBanco to fix the account and then
 * Lista to fill the work list. Results are read from two places, the stored movements and the
 * in-memory list, because a number may reach one without the other. The last test runs the receipt
 * statements on the same movements.
 */
#include "ReceberFixture.h"

#include "finance/receivables/ImpressaoCheque.h"
#include "finance/receivables/Recibos.h"
#include "rtl/Exception.h"

using namespace Qt::StringLiterals;

using namespace receber;

class ChequeTest : public ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        // The layout has no WHERE, so it applies to each bank row present. Two values come back in
        // the print test: LARGURA 80 times QUANTIDADE_CHEQUES 3 gives the 240 columns expected
        // there, and IMPRESSAO_OITAVOS = 1 gives eight lines per inch.
        executa(u"UPDATE ZORPA_FIN.BANCO SET SEQUENCIAL_CONTA_CORRENTE = 1, IMPRESSAO_OITAVOS = 1, LARGURA = 80, "
                               "QUANTIDADE_CHEQUES = 3, QUANTIDADE_LINHAS = 22, LINHA_VALOR = 2, COLUNA_VALOR = 60, LINHA_EXTENSO1 = 5, "
                               "COLUNA_EXTENSO1 = 12, LINHA_EXTENSO2 = 7, COLUNA_EXTENSO2 = 3, LINHA_NOMINAL = 9, COLUNA_NOMINAL = 8, "
                               "LINHA_DATA = 11, COLUNA_DATA = 30, LINHA_ANO = 11, COLUNA_ANO = 72"_s);
        executa(u"INSERT INTO ZORPA_FIN.AGENCIA VALUES (1, 237, '3391', 'Agência Centro')"_s);
        executa(u"INSERT INTO ZORPA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, CODIGO_BANCO, CODIGO_AGENCIA, "
                               "NUMERO_CONTA, SEQUENCIAL_AGENCIA, NOME) VALUES (1, 1, 237, '3391', '12345', 1, 'Conta Movimento')"_s);
        // The second account shares bank and agency with the first, so a query that filtered by
        // those two alone would also pick up movement 30.
        executa(u"INSERT INTO ZORPA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, CODIGO_BANCO, CODIGO_AGENCIA, "
                               "NUMERO_CONTA, SEQUENCIAL_AGENCIA, NOME) VALUES (2, 1, 237, '3391', '777', 1, 'Conta Folha')"_s);
        executa(u"INSERT INTO ZORPA_FIN.ESPECIE_TITULO VALUES (1, 'DM', 'Duplicata')"_s);
        executa(u"INSERT INTO ZORPA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (5, 'Fazenda Boa Esperança')"_s);
        const char* nomes[] = {"ERNESTO", "ANA", "CARLOS", "BEATRIZ", "DAVI"};
        // Movements 11 to 15 get 100, 200, 300, 400 and 500, which add up to the 1500 checked
        // later. The names are deliberately out of alphabetical order, so numbering by payee and
        // numbering by key give different results.
        for (int i = 0; i < 5; ++i)
            movimento(11 + i, 1, QString::fromLatin1(nomes[i]), 100.0 * (i + 1));
        movimento(30, 2, u"OUTRA CONTA"_s, 50);
        // Movement 12 pays two titles, one without a bank number.
        executa(u"INSERT INTO ZORPA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, NUMERO_TITULO, "
                               "NUMERO_TITULO_BANCO, SEQUENCIAL_ESPECIE_TITULO) VALUES (1, 5, '881', '-', 1)"_s);
        executa(u"INSERT INTO ZORPA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, NUMERO_TITULO, "
                               "NUMERO_TITULO_BANCO, SEQUENCIAL_ESPECIE_TITULO) VALUES (2, 5, '882', '00099', 1)"_s);
        executa(u"INSERT INTO ZORPA_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, "
                               "SEQUENCIAL_MOVIMENTO_BANCARIO, VALOR_LIQUIDO) VALUES (1, 1, 12, 120)"_s);
        executa(u"INSERT INTO ZORPA_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, "
                               "SEQUENCIAL_MOVIMENTO_BANCARIO, VALOR_LIQUIDO) VALUES (2, 2, 12, 80)"_s);
        // Built last, once the rows it reads are in place.
        cheque = std::make_unique<ImpressaoChequeHulvera>(base);
        cheque->CarregaLista();
    }

    // Inserts one cheque movement straight into the table. The default document "-" stands for a
    // cheque without a number yet; tests of the number proposal pass a real one.
    void movimento(int seq, int conta, const QString& nominal, double v, const QString& documento = u"-"_s)
    {
        executa(u"INSERT INTO ZORPA_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, "
                               "CODIGO_EMPRESA, CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO, NOMINAL, VALOR, DATA, IMPRIME_RECIBO) "
                               "VALUES (:s, :c, 1, 'CHE', :d, :n, :v, :dt, 1)"_s,
                {db::BindValue{u"s"_s, double(seq)}, db::BindValue{u"c"_s, double(conta)},
                 db::BindValue{u"d"_s, documento}, db::BindValue{u"n"_s, nominal},
                 db::BindValue{u"v"_s, v}, db::BindValue{u"dt"_s, rtl::Variant::fromDate(rtl::EncodeDate(2026, 3, 12))}});
    }

    // Reads the stored movements through the host connection, ordered by key, as "key:document"
    // pairs. It shows what was really written, whatever the work list holds.
    QString documentos()
    {
        db::BindList nenhum;
        auto c = host->openCursor(u"select sequencial_movimento_bancario, documento from ZORPA_FIN.MOVIMENTO_BANCARIO order by 1"_s, nenhum);
        QStringList r;
        std::vector<rtl::Variant> l;
        while (c->next(l)) r << l[0].toString() + u':' + l[1].toString();
        return r.join(u' ');
    }

    // Reads the in-memory work list in its own order, in the same "key:document" form. The loop
    // leaves the data set at its end, so a test that needs a current row must position it again.
    QString lista()
    {
        QStringList r;
        for (cheque->WorkCheque.First(); !cheque->WorkCheque.Eof(); cheque->WorkCheque.Next())
            r << cheque->WorkCheque.FieldByName(u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s).AsString() + u':'
                     + cheque->WorkCheque.FieldByName(u"DOCUMENTO"_s).AsString();
        return r.join(u' ');
    }

    std::unique_ptr<ImpressaoChequeHulvera> cheque;
    // Shared by the attempts within one test, so OnSetup and OnFechar stay in force until they are
    // set back to nullptr.
    dm::TRDprint relatorio;
};

TEST_F(ChequeTest, LeaveStepsAndTheFirstNumberProposal)
{
    EXPECT_EQ(cheque->SaiBanco(999), u"Banco Inexistente !"_s);
    EXPECT_EQ(cheque->SaiBanco(237), QString());
    EXPECT_EQ(cheque->agencia, u"3391"_s);
    // The account is filled in by the bank step itself: SaiBanco finds key 1 through the bank
    // row's SEQUENCIAL_CONTA_CORRENTE, and the agency 3391 comes with it.
    EXPECT_EQ(cheque->seq_conta, 1);
    EXPECT_EQ(cheque->inicial, 1);
    EXPECT_EQ(cheque->final_, 999999);
    EXPECT_EQ(cheque->SaiAgencia(u"0001"_s), QString::fromUtf8("Agência Inexistente !"));
    EXPECT_EQ(cheque->SaiAgencia(u"3391"_s), QString());
    EXPECT_EQ(cheque->SaiConta(4), u"Conta Inexistente !"_s);
    // A failed account look-up clears the key chosen before, so no later step can go on with the
    // old account.
    EXPECT_EQ(cheque->seq_conta, 0);

    movimento(40, 2, u"X"_s, 1, u"999"_s);
    movimento(41, 2, u"X"_s, 1, u"1000"_s);
    // The three documents tell a numeric maximum from a textual one: as text "999" sorts after
    // "1000", and "A-7" is no number at all.
    movimento(42, 2, u"X"_s, 1, u"A-7"_s);
    cheque->inicial = 0;
    EXPECT_EQ(cheque->SaiConta(777), QString());
    // With the first number at 0, the proposal is the highest numeric document of the account plus
    // one: 1000 + 1.
    EXPECT_EQ(cheque->inicial, 1001);
    // A first number already typed wins over the proposal, so 50 survives the same call.
    cheque->inicial = 50;
    EXPECT_EQ(cheque->SaiConta(777), QString());
    EXPECT_EQ(cheque->inicial, 50);
    // Choosing the bank again resets the range before the proposal.
    EXPECT_EQ(cheque->SaiBanco(237), QString());
    EXPECT_EQ(cheque->inicial, 1);

    // Zero is refused before the order of the range is looked at: here 0 is below the last number
    // and still gives the ZERO message. Below, 10 to 9 gives the other one.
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
    EXPECT_EQ(documentos(), u"11:- 12:- 13:- 14:- 15:- 30:-"_s);

    // A failed spool neither.
    relatorio.OnSetup = nullptr;
    relatorio.OnFechar = [](dm::TRDprint&) { throw rtl::EInOutError(u"lp: fila parada"_s); };
    // The spool error reaches the caller, and the cheques keep "-". Numbering before the printer
    // accepted the job would leave numbers on cheques that never came out.
    EXPECT_THROW(cheque->ImprimeCheques(relatorio), rtl::EInOutError);
    EXPECT_EQ(documentos(), u"11:- 12:- 13:- 14:- 15:- 30:-"_s);

    relatorio.OnFechar = nullptr;
    // Two attempts have already used this report; clearing its record keeps their output out of
    // the golden comparison below.
    relatorio.LimpaRegistro();
    EXPECT_TRUE(cheque->ImprimeCheques(relatorio));
    // By payee the run takes ANA (12), BEATRIZ (14), CARLOS (13) and DAVI (15), numbered 501 to
    // 504. Read back by key, 13 therefore shows 503 and 14 shows 502. ERNESTO (11) falls outside
    // the four numbers, and 30 belongs to the other account.
    EXPECT_EQ(documentos(), u"11:- 12:501 13:503 14:502 15:504 30:-"_s);
    EXPECT_EQ(relatorio.TamanhoQteColunas, 240);
    EXPECT_EQ(relatorio.TamanhoQteLPP, dm::TLPP::Oito);
    comparaGolden(u"cheques_faces.txt"_s, relatorio.ListaImpressao().join(u'\n').toUtf8() + '\n');

    cheque->NumeraExecucao();
    // The keys are in print order, not key order, which is why 14 comes before 13.
    EXPECT_EQ(cheque->clausula_in_movimento, u"12,14,13,15"_s);
    cheque->RetiraExecucao();
    EXPECT_EQ(lista(), u"11:-"_s);
    // The fixture's transaction is still open here, and the run must leave its commit to whoever
    // opened it. The next test covers the case with none open.
    EXPECT_EQ(commits(), 0);
}

// In the window no transaction of the host's is open: the run's numbers are
// committed together as soon as the pages reached the printer, another
// workstation reads them at once and writes without waiting for the window.
TEST_F(ChequeTest, TheRunsNumbersAreCommittedAtOnceInTheWindow)
{
    host->commit();   // the fixture's rows; from here on, as in the window
    ASSERT_EQ(cheque->SaiBanco(237), QString());
    cheque->Lista();
    cheque->inicial = 501;
    cheque->final_ = 502;
    EXPECT_TRUE(cheque->ImprimeCheques(relatorio));
    EXPECT_FALSE(host->inTransaction());
    // A second connection to the same database file sees only committed data. The short busy
    // timeout makes a lock left behind by the run fail the UPDATE below soon instead of stalling
    // the test.
    auto outra = hostdb::openDatabase(dir.filePath(u"host%1.db"_s.arg(bancos)), {{u"BUSY TIMEOUT"_s, u"200"_s}});
    db::BindList nenhum;
    auto c = outra->openCursor(u"select count(*) from ZORPA_FIN.MOVIMENTO_BANCARIO where documento in ('501', '502')"_s,
                               nenhum);
    std::vector<rtl::Variant> linha;
    ASSERT_TRUE(c->next(linha));
    EXPECT_EQ(linha[0].toInt(), 2);
    c.reset();
    // Movement 11 took no number in this run; one changed row proves that another connection can
    // write right after the print.
    EXPECT_EQ(outra->execute(u"UPDATE ZORPA_FIN.MOVIMENTO_BANCARIO SET NOMINAL = 'OUTRA ESTACAO' "
                             "WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 11"_s, nenhum),
              1);
}

TEST_F(ChequeTest, BacksSkipChequesWithoutTitlesAndCopiesListTheTitles)
{
    ASSERT_EQ(cheque->SaiBanco(237), QString());
    cheque->Lista();
    // Only movement 12 pays titles, so five listed cheques give a single back. Title 1 has "-" as
    // its bank number and falls back to its own, 881; title 2 shows its bank number 00099 instead
    // of 882.
    EXPECT_TRUE(cheque->ImprimeVersos(relatorio));
    EXPECT_EQ(relatorio.ListaImpressao(),
              (QStringList{u"p1 L5 C5 F0 |Este cheque destina-se ao pagamento de: |"_s,
                           u"p1 L5 C46 F0 |DM-881, DM-00099|"_s}));

    const QStringList copias = cheque->Copias(3);
    // The 34 lines are one copy, again for movement 12 alone. In "3/1" the 3 is the number passed
    // in.
    ASSERT_EQ(copias.size(), 34);
    EXPECT_EQ(copias[0], QString(46, u' ') + u"Copia: 3/1"_s);
    // The title number comes padded to 10: right-aligning it in 8 adds nothing.
    EXPECT_EQ(copias[12], u"      DM 881 "_s + u"Fazenda Boa Esperança"_s.leftJustified(40) + u"       120,00"_s);
}

TEST_F(ChequeTest, TheAddDialogTakesAMovementBackIntoTheList)
{
    ASSERT_EQ(cheque->SaiBanco(237), QString());
    cheque->Lista();
    EXPECT_EQ(cheque->Adiciona(12), QString::fromUtf8("Este registro já existe !"));
    cheque->inicial = 1;
    cheque->final_ = 1;
    // A range of 1 to 1 covers one cheque, the first by payee, which is ANA's movement 12.
    // RetiraExecucao then drops just that row.
    cheque->NumeraExecucao();
    cheque->RetiraExecucao();
    EXPECT_FALSE(lista().contains(u"12:"_s));
    // It comes back with the number of the run.
    EXPECT_EQ(cheque->Adiciona(12), QString());
    EXPECT_TRUE(lista().contains(u"12:1"_s)) << lista().toStdString();
    movimento(50, 1, u"NOVO"_s, 9);
    EXPECT_EQ(cheque->Adiciona(50), QString());
    EXPECT_TRUE(lista().contains(u"50:-"_s));
    cheque->Exclui();
    // Exclui works on the list and deletes no movement: the table still holds 11 to 15, 30 and 50,
    // seven in all.
    EXPECT_EQ(documentos().count(u':'), 7);
}

TEST_F(ChequeTest, ReceiptsAndTheIssuedListReadTheMovementsOfTheRun)
{
    executa(u"UPDATE ZORPA_FIN.TITULO_PAGAR SET CODIGO_EMPRESA = 1"_s);
    executa(u"UPDATE ZORPA_FIN.PAGAMENTO_TITULO SET VALOR_BRUTO = VALOR_LIQUIDO, ACRESCIMO1 = 0, ACRESCIMO2 = 0, "
                           "DESCONTO1 = 0, DESCONTO2 = 0"_s);
    // A second payee on movement 12.
    executa(u"INSERT INTO ZORPA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (6, 'Posto Rodovia')"_s);
    executa(u"UPDATE ZORPA_FIN.TITULO_PAGAR SET CODIGO_FORNECEDOR = 6 WHERE SEQUENCIAL_TITULO_PAGAR = 2"_s);
    const QString chaves = ListaMovimentos({12, 13});
    EXPECT_EQ(chaves, u"12,13"_s);
    // No movements give no statement, so a caller has to test for empty text before opening a
    // query.
    EXPECT_TRUE(SqlRecibos(QString(), false).isEmpty());

    // Runs either kind of statement and flattens its rows to text. The receipt statement needs the
    // two parameters and has a further column, LIQUIDO, with the amount of the whole cheque.
    auto linhas = [&](const QStringList& sql, bool recibo) {
        db::Query q(base);
        q.SQL().setLines(sql);
        if (recibo) {
            q.ParamByName(u"empresa"_s).setAsInteger(1);
            q.ParamByName(u"SEQUENCIAl_conta_corrente"_s).setAsInteger(1);
        }
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(recibo ? u"RAZAO_SOCIAL"_s : u"RAZAO_SOCIAL_FORNECEDOR"_s).AsString() + u'|'
                     + q.FieldByName(recibo ? u"VALOR_LIQUIDO"_s : u"VALOR"_s).AsString()
                     + (recibo ? u'|' + q.FieldByName(u"LIQUIDO"_s).AsString() : QString());
        return r;
    };
    // Two payees give two receipts, each with its own titles and the whole cheque amount.
    EXPECT_EQ(linhas(SqlRecibos(chaves, false), true),
              (QStringList{u"Fazenda Boa Esperança|120|200"_s, u"Posto Rodovia|80|200"_s,
                           u"CARLOS|300|300"_s}));
    // With true, only cheques without titles remain: CARLOS's movement 13. Movement 12 drops out.
    EXPECT_EQ(linhas(SqlRecibos(chaves, true), true), QStringList{u"CARLOS|300|300"_s});
    EXPECT_EQ(linhas(SqlRelacaoCheques(chaves), false).size(), 3);
    EXPECT_EQ(LocalDataRecibo(u"Campo Grande"_s, u"12/03/2026"_s), QString::fromUtf8("CAMPO GRANDE, 12 de MARÇO de 2026"));
}
