/*
 * Prints bank slips from titles in a real test database and checks both the recorded print
 * commands and what happens to the titles. Most tests create titles, then call `imprime`, which
 * prepares the form's query and report and runs one slip layout over them. A printed title gets
 * the next bank number and goes from situation A to I, but only once the report has closed without
 * error, and without a commit. The last test prints nothing and reads the amounts straight from
 * the slip query.
 */
#include "ReceberFixture.h"

#include "finance/receivables/Boletos.h"
#include "rtl/Exception.h"

using namespace Qt::StringLiterals;

using namespace receber;

class BoletoTest : public ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        // The form is built on `base`, so it has to wait until the parent's SetUp has attached the
        // connection.
        form = std::make_unique<TF_Nota_Faturada_Detalhe_Impressao>(base);
    }
    void imprime(Boleto membro, double primeiro = 500)
    {
        PreparaBoletos(*form, primeiro, 0);
        // The print routine takes the address of a pointer for both dataset and report, hence
        // these two local variables.
        db::Query* dataset = &form->Q_Impressao_Boleto;
        dm::TRDprint* relatorio = &form->RDprint;
        ImprimeBoletos(membro, &dataset, &relatorio, base);
    }
    QString numeros()
    {
        db::BindList nenhum;
        // Reads over the same connection, so it sees changes that are not committed. Ordering by
        // the key keeps the text stable. A title with no bank number shows an empty middle part,
        // as in "1::A".
        auto c = host->openCursor(u"select sequencial_titulo_receber, numero_titulo_banco, situacao from ZORPA_FIN.TITULO_RECEBER order by 1"_s, nenhum);
        QStringList r;
        std::vector<rtl::Variant> l;
        while (c->next(l)) r << u"%1:%2:%3"_s.arg(l[0].toString(), l[1].toString(), l[2].toString());
        return r.join(u' ');
    }
    std::unique_ptr<TF_Nota_Faturada_Detalhe_Impressao> form;
};

TEST_F(BoletoTest, ThreeTitlesAreNumberedFromTheFirstNumberAfterTheConfirmedPrint)
{
    titulo(1, 101, 1234.5);
    titulo(2, 102, 80);
    titulo(3, 103, 99.9, 11);
    imprime(Boleto::BancoDoBrasil);
    const dm::TRDprint& r = form->RDprint;
    EXPECT_EQ(r.Paginas().size(), 3u);
    comparaGolden(u"boleto_banco_do_brasil.txt"_s, r.ListaImpressao().join(u'\n').toUtf8() + '\n');
    // The first title takes the given number itself, 500, and each later one adds 1.
    EXPECT_EQ(numeros(), u"1:500:I 2:501:I 3:502:I"_s);
    // The numbers are written but left in the open transaction, so the caller decides whether to
    // commit or roll back.
    EXPECT_EQ(commits(), 0);
    EXPECT_EQ(r.FonteTamanhoPadrao, dm::TTamanhoFonte::S12cpp);
    EXPECT_EQ(r.TamanhoQteColunas, 82);
    EXPECT_EQ(r.TamanhoQteLinhas, 24);
}

TEST_F(BoletoTest, ACancelledSetUpOrAFailedSpoolNumbersAndMarksNothing)
{
    titulo(1, 101, 100);
    titulo(2, 102, 200);
    // Returning false stands for the user cancelling the printer set-up.
    form->RDprint.OnSetup = [](dm::TRDprint&) { return false; };
    imprime(Boleto::Bradesco);
    EXPECT_EQ(numeros(), u"1::A 2::A"_s);
    EXPECT_FALSE(form->RDprint.Aberto());

    // The cancel must go, or the second half would never reach the spooler.
    form->RDprint.OnSetup = nullptr;
    // Fails at the very end, when the pages are already composed. Titles that are still unnumbered
    // then show that marking comes after closing.
    form->RDprint.OnFechar = [](dm::TRDprint&) { throw rtl::EInOutError(u"lp: fila parada"_s); };
    EXPECT_THROW(imprime(Boleto::Real), rtl::EInOutError);
    EXPECT_EQ(numeros(), u"1::A 2::A"_s);
    EXPECT_EQ(commits(), 0);
}

TEST_F(BoletoTest, AnEmptyDatasetOpensAndClosesAnEmptyReport)
{
    imprime(Boleto::Credinosp);
    EXPECT_TRUE(form->RDprint.ListaImpressao().isEmpty());
    EXPECT_FALSE(form->RDprint.Aberto());
    EXPECT_EQ(form->RDprint.TamanhoQteLinhas, 32);
    EXPECT_EQ(form->RDprint.TamanhoQteLPP, dm::TLPP::Oito);
}

TEST_F(BoletoTest, GravonaKeepsTheHostSettingsAndANullFirstNumberCountsFromZero)
{
    titulo(1, 101, 100);
    // Values that the other layouts checked here do not set (82 by 24, or 32 lines), so an
    // overwrite would show.
    form->RDprint.TamanhoQteColunas = 90;
    form->RDprint.TamanhoQteLinhas = 30;
    PreparaBoletos(*form, 0, 0);
    // Must follow PreparaBoletos, which has just put a 0 in this parameter.
    form->Q_Impressao_Boleto.ParamByName(u"numero_primeiro_boleto"_s).setValue(rtl::Variant::null());
    db::Query* dataset = &form->Q_Impressao_Boleto;
    dm::TRDprint* relatorio = &form->RDprint;
    ImprimeBoletoGravona(&dataset, &relatorio, base);
    EXPECT_EQ(form->RDprint.TamanhoQteColunas, 90);
    EXPECT_EQ(form->RDprint.TamanhoQteLinhas, 30);
    EXPECT_EQ(numeros(), u"1:0:I"_s);
    // The daily late charge: amount x rate (3% of the collection kind).
    EXPECT_TRUE(form->RDprint.ListaImpressao().contains(u"p1 L9 C36 F0 |R$ 3,00|"_s)) << form->RDprint.ListaImpressao().join(u'\n').toStdString();
}

TEST_F(BoletoTest, BradescoFeeLineOnlyWhenTheMinimumExceedsTheAmount)
{
    titulo(1, 101, 50);      // equal to the minimum: no fee
    titulo(2, 102, 49.99);   // one cent below: fee
    imprime(Boleto::Bradesco);
    const QStringList lista = form->RDprint.ListaImpressao();
    // p1 and p2 are the pages, one per title. Only the title at 49.99 may carry the fee line; at
    // exactly 50 the comparison has to be strict.
    EXPECT_FALSE(lista.contains(u"p1 L13 C1 F0 |Taxa Adicional: 2,50|"_s));
    EXPECT_TRUE(lista.contains(u"p2 L13 C1 F0 |Taxa Adicional: 2,50|"_s));
    EXPECT_TRUE(lista.contains(u"p1 L10 C1 F0 |500|"_s));
    EXPECT_TRUE(lista.contains(u"p2 L6 C73 F0 |49,99|"_s));
}

TEST_F(BoletoTest, ObservationBlockSlicedAt55And111WhenTheCooperativeCodeIsAboveOne)
{
    titulo(1, 101, 100);
    const QString longa = QString(150, u'x') + u"abcd"_s;   // "Nota Fiscal: " + 154 = 167 characters
    // The text is split over two observation rows, 100 and 54 characters, to check that the rows
    // are joined.
    executa(u"INSERT INTO ZORPA_FIN.TITULO_RECEBER_OBSERVACAO (ID_TITULO_RECEBER_OBSERVACAO, SEQUENCIAL_TITULO_RECEBER, OBSERVACAO2) VALUES (1, 1, :o)"_s,
            {db::BindValue{u"o"_s, longa.left(100)}});
    executa(u"INSERT INTO ZORPA_FIN.TITULO_RECEBER_OBSERVACAO (ID_TITULO_RECEBER_OBSERVACAO, SEQUENCIAL_TITULO_RECEBER, OBSERVACAO2) VALUES (2, 1, :o)"_s,
            {db::BindValue{u"o"_s, longa.mid(100)}});
    // With the slash between the rows the text has 13 + 100 + 1 + 54 = 168 characters. The first
    // line takes 55 and the second up to 111 more, so the last two are not printed.
    const QString texto = u"Nota Fiscal: "_s + longa.left(100) + u'/' + longa.mid(100);

    executa(u"UPDATE ZORPA.CONFIG_ZORPA SET CODIGO_COOPERATIVA = 1"_s);
    imprime(Boleto::Real);
    EXPECT_FALSE(form->RDprint.ListaImpressao().join(u'\n').contains(u"Nota Fiscal"_s));

    executa(u"UPDATE ZORPA.CONFIG_ZORPA SET CODIGO_COOPERATIVA = 2"_s);
    // The first print left the title at I; it goes back to A so that the second print starts from
    // the same state.
    executa(u"UPDATE ZORPA_FIN.TITULO_RECEBER SET SITUACAO = 'A'"_s);
    form->RDprint.LimpaRegistro();
    imprime(Boleto::Credinosp);
    const QStringList lista = form->RDprint.ListaImpressao();
    EXPECT_TRUE(lista.contains(u"p1 L15 C1 F128 |%1|"_s.arg(texto.left(55))));
    EXPECT_TRUE(lista.contains(u"p1 L16 C1 F128 |%1|"_s.arg(texto.mid(55, 111))));
    EXPECT_EQ(TextoObservacaoBoleto({}), QString());
}

// The host's slip statement: the title's amount in the national currency on
// the base date (its index's quotation when it has an index other than 1),
// and the discount as that amount times the title's percentage, in cents.
TEST_F(BoletoTest, SlipStatementTakesTheDiscountPercentageOfTheCorrectedAmount)
{
    // Two quotations before the base date of 12 March. The expected 200 x 5.3125 = 1062.50 shows
    // that the latest one counts; the older would give 1020.
    executa(u"INSERT INTO ZORPA_FIN.MOVIMENTO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES "
            "(2, TO_DATE('01/03/2026', 'DD/MM/YYYY'), 5.1), (2, TO_DATE('10/03/2026', 'DD/MM/YYYY'), 5.3125)"_s);
    struct Caso {
        double valor;
        // Variants, because a null percentage and a null index are cases of their own. A null
        // discount must come out as 0, not as null.
        rtl::Variant desconto;   // percentage
        rtl::Variant indice;
        const char* valorEsperado;
        const char* descontoEsperado;
    };
    // In the last row the discount is taken after conversion: 1% of 1062.50 is 10.625, rounded to
    // 10.63. Index 1 in the second row leaves the amount unconverted.
    const Caso casos[] = {
        {1000, 2.0, rtl::Variant::null(), "1000", "20"},
        {1234.5, 2.5, 1.0, "1234,5", "30,86"},        // 30,8625: rounded to cents
        {99.99, 0.5, rtl::Variant::null(), "99,99", "0,5"},   // 0,49995: half away from zero
        {80, rtl::Variant::null(), rtl::Variant::null(), "80", "0"},
        {200, 1.0, 2.0, "1062,5", "10,63"},           // 200 x 5,3125 on the base date
    };
    int seq = 0;
    for (const Caso& c : casos) {
        ++seq;
        titulo(seq, 100 + seq, c.valor);
        // `titulo` stores a discount of 2 and no index, so both are replaced here for every row.
        executa(u"UPDATE ZORPA_FIN.TITULO_RECEBER SET DESCONTO = :d, CODIGO_INDICE = :i WHERE SEQUENCIAL_TITULO_RECEBER = :s"_s,
                {db::BindValue{u"d"_s, c.desconto}, db::BindValue{u"i"_s, c.indice},
                 db::BindValue{u"s"_s, double(seq)}});
    }
    PreparaBoletos(*form, 1, 0, rtl::EncodeDate(2026, 3, 12));
    db::Query& q = form->Q_Impressao_Boleto;
    q.Open();
    // Keyed by title number, so the checks do not depend on the order in which the query returns
    // rows.
    std::map<int, std::pair<QString, QString>> obtidos;
    for (q.First(); !q.Eof(); q.Next())
        obtidos[q.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsInteger()] = {
            q.FieldByName(u"VALOR"_s).AsString(), q.FieldByName(u"VALOR_DESCONTO"_s).AsString()};
    // Stops here if a title is missing; reading the map with [] would otherwise quietly create an
    // empty entry.
    ASSERT_EQ(obtidos.size(), std::size(casos));
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(obtidos[i + 1].first, QString::fromLatin1(casos[i].valorEsperado));
        EXPECT_EQ(obtidos[i + 1].second, QString::fromLatin1(casos[i].descontoEsperado));
    }
}
