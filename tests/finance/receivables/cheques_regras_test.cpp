/*
 * Checks the text rules of cheque printing, mostly as plain functions from values to strings that
 * need no database or printer. They cover the amount in words over two lines, payee, date, place
 * on the sheet and the back of the cheque. The last test builds whole cheque copies and compares
 * them with stored files, plus the line arithmetic that decides when a second copy starts.
 */
#include "ReceberFixture.h"

#include "finance/receivables/Cheques.h"

using namespace Qt::StringLiterals;

using namespace receber;

TEST(ChequeLinhasValor, StarFillingWithAndWithoutFigures)
{
    const QString w53 = QString(53, u'A');
    // Without figures: 53 characters close line 1 exactly; 54 fill it and
    // continue on line 2; a short text is padded with stars.
    const LinhasValor a = LinhasValorCheque(w53, false, 0);
    EXPECT_EQ(a.linha1, u'(' + w53 + u')');
    EXPECT_EQ(a.linha2, u'(' + QString(54, u'*') + u')');

    const LinhasValor b = LinhasValorCheque(QString(54, u'B'), false, 0);
    EXPECT_EQ(b.linha1, u'(' + QString(54, u'B'));
    EXPECT_EQ(b.linha2, QString(53, u'*') + u')');

    const LinhasValor c = LinhasValorCheque(u"CEM REAIS"_s, false, 0);
    EXPECT_EQ(c.linha1, u"(CEM REAIS"_s + QString(44, u'*') + u')');
    EXPECT_EQ(c.linha1.size(), 55);
    EXPECT_EQ(c.linha2, u'(' + QString(54, u'*') + u')');

    // With figures: "(100,00)(" ahead; 54 characters on line 1, 57 stars on line 2.
    const LinhasValor d = LinhasValorCheque(u"CEM REAIS"_s, true, 100);
    EXPECT_EQ(d.linha1, u"(100,00)(CEM REAIS"_s + QString(35, u'*') + u')');
    EXPECT_EQ(d.linha1.size(), 54);
    EXPECT_EQ(d.linha2, u'(' + QString(57, u'*') + u')');

    // A long text continues on line 2, padded to 54; words past its end are lost.
    const QString longo = QString(60, u'C') + QString(60, u'D');
    const LinhasValor e = LinhasValorCheque(longo, false, 0);
    EXPECT_EQ(e.linha1, u'(' + QString(55, u'C'));
    EXPECT_EQ(e.linha2, QString(5, u'C') + QString(50, u'D'));
    const LinhasValor f = LinhasValorCheque(QString(70, u'E'), true, 1234.56);
    EXPECT_EQ(f.linha1, u"(1.234,56)("_s + QString(44, u'E'));
    EXPECT_EQ(f.linha2, QString(26, u'E') + QString(27, u'*') + u')');
}

TEST(ChequeTextos, PayeeDateSheetAndBack)
{
    // Padded with stars to 55 characters, 4 + 51. A longer name is returned whole, not cut.
    EXPECT_EQ(NominalCheque(u"JOSE"_s), u"JOSE"_s + QString(51, u'*'));
    EXPECT_EQ(NominalCheque(QString(60, u'X')), QString(60, u'X'));
    // The year is left out here and comes from AnoCheque instead.
    EXPECT_EQ(LocalDataCheque(u"Campo Grande"_s, u"07/09/2026"_s), u"Campo Grande, 07    Setembro"_s);
    EXPECT_EQ(LocalDataCheque(u"Dourados"_s, u"03/02/2026"_s), u"Dourados, 03    Fevereiro"_s);
    EXPECT_EQ(AnoCheque(u"07/09/2026"_s), u"2026"_s);

    // Five cheques, three per sheet: offsets 0, 1, 2, then a new page before the fourth.
    QStringList folhas;
    for (int i = 0; i < 5; ++i) {
        // The index counts from 0. Only a full sheet asks for a new page: index 3 does, index 0
        // does not.
        const PosicaoFolha p = PosicaoNaFolha(i, 3);
        folhas << u"%1%2"_s.arg(p.novaPagina ? "+" : "").arg(p.posicao);
    }
    EXPECT_EQ(folhas.join(u' '), u"0 1 2 +0 1"_s);

    // The third field replaces the number only when it holds more than a lone "." or "-": the
    // first two keep 123 and 77, the last drops 9.
    const QString texto = TextoVerso({{u"DM"_s, u"123"_s, u"."_s},
                                      {u"NF"_s, u"77"_s, u"-"_s},
                                      {u"BOL"_s, u"9"_s, u"000123456789"_s}});
    EXPECT_EQ(texto, u"DM-123, NF-77, BOL-000123456789"_s);
    const auto verso = ImpressoesVerso(texto);
    ASSERT_EQ(verso.size(), 7);
    // The 31 characters are cut every 20, even in the middle of a number; the 11 left over form
    // the next entry.
    EXPECT_EQ(verso[1].texto, u"DM-123, NF-77, BOL-0"_s);
    EXPECT_EQ(verso[2].texto, u"00123456789"_s);
    EXPECT_EQ(verso[3].texto, QString());
    EXPECT_EQ(ImpressoesVerso(u"DM-1"_s).size(), 2);
}

// Uses the fixture for its golden file comparison; the data itself is built in memory.
class CopiaChequeTest : public ReceberTest {
protected:
    DadosCopia dados(int titulos)
    {
        DadosCopia d;
        d.numero = 7;
        d.nomeBanco = u"237 - Banco Bradesco S.A."_s;
        d.agencia = u"3391"_s;
        d.data = u"12/03/2026"_s;
        d.documento = u"1001"_s;
        d.nominal = u"Frigorífico Boi Forte Ltda"_s;
        d.valor = 15234.7;
        d.extenso = u"quinze mil duzentos e trinta e quatro reais e setenta centavos"_s;
        // Number and supplier are padded to 10 and 40 characters here.
        for (int i = 1; i <= titulos; ++i)
            d.linhas << LinhaCopia{u"DM"_s, u"%1"_s.arg(500 + i).leftJustified(10),
                                   u"Fornecedor %1"_s.arg(i).leftJustified(40), 1000.0 + i};
        return d;
    }
};

TEST_F(CopiaChequeTest, FourteenTitleLinesFitOneCopyFifteenContinue)
{
    const QStringList quatorze = CopiaCheque(dados(14));
    EXPECT_EQ(quatorze.size(), 34);
    EXPECT_FALSE(quatorze.join(u'\n').contains(u"CONTINUA"_s));
    // Compared as Windows-1252 bytes, since the payee has an accented letter.
    comparaGolden(u"Cheque_14.txt"_s, rtl::toCp1252Lines(quatorze));

    const QStringList quinze = CopiaCheque(dados(15));
    comparaGolden(u"Cheque_15.txt"_s, rtl::toCp1252Lines(quinze));
    const int quebra = int(quinze.indexOf(QString(7, u' ') + u"CONTINUA NA PROXIMA COPIA"_s));
    // The index counts from 0: 12 lines of heading, 14 titles and 4 more precede the notice.
    EXPECT_EQ(quebra, 12 + 14 + 4);
    EXPECT_EQ(quinze[quebra + 4], QString(7, u' ') + u"CONTINUACAO DA COPIA ANTERIOR"_s + QString(9, u' ') + u"Copia: 7/2"_s);
    // Adds up to 68, twice the 34 lines of a single copy, so the second copy takes as much space
    // as the first.
    EXPECT_EQ(quinze.size(), 12 + 14 + 8 + 1 + 2 + 8 + 2 + 1 + 20);
}
