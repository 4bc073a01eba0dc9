#include "ReceberFixture.h"

#include "finance/receivables/Cheques.h"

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

    const LinhasValor c = LinhasValorCheque(QStringLiteral("CEM REAIS"), false, 0);
    EXPECT_EQ(c.linha1, QStringLiteral("(CEM REAIS") + QString(44, u'*') + u')');
    EXPECT_EQ(c.linha1.size(), 55);
    EXPECT_EQ(c.linha2, u'(' + QString(54, u'*') + u')');

    // With figures: "(100,00)(" ahead; 54 characters on line 1, 57 stars on line 2.
    const LinhasValor d = LinhasValorCheque(QStringLiteral("CEM REAIS"), true, 100);
    EXPECT_EQ(d.linha1, QStringLiteral("(100,00)(CEM REAIS") + QString(35, u'*') + u')');
    EXPECT_EQ(d.linha1.size(), 54);
    EXPECT_EQ(d.linha2, u'(' + QString(57, u'*') + u')');

    // A long text continues on line 2, padded to 54; words past its end are lost.
    const QString longo = QString(60, u'C') + QString(60, u'D');
    const LinhasValor e = LinhasValorCheque(longo, false, 0);
    EXPECT_EQ(e.linha1, u'(' + QString(55, u'C'));
    EXPECT_EQ(e.linha2, QString(5, u'C') + QString(50, u'D'));
    const LinhasValor f = LinhasValorCheque(QString(70, u'E'), true, 1234.56);
    EXPECT_EQ(f.linha1, QStringLiteral("(1.234,56)(") + QString(44, u'E'));
    EXPECT_EQ(f.linha2, QString(26, u'E') + QString(27, u'*') + u')');
}

TEST(ChequeTextos, PayeeDateSheetAndBack)
{
    EXPECT_EQ(NominalCheque(QStringLiteral("JOSE")), QStringLiteral("JOSE") + QString(51, u'*'));
    EXPECT_EQ(NominalCheque(QString(60, u'X')), QString(60, u'X'));
    EXPECT_EQ(LocalDataCheque(QStringLiteral("Campo Grande"), QStringLiteral("07/09/2026")), QStringLiteral("Campo Grande, 07    Setembro"));
    EXPECT_EQ(LocalDataCheque(QStringLiteral("Dourados"), QStringLiteral("03/02/2026")), QStringLiteral("Dourados, 03    Fevereiro"));
    EXPECT_EQ(AnoCheque(QStringLiteral("07/09/2026")), QStringLiteral("2026"));

    // Five cheques, three per sheet: offsets 0, 1, 2, then a new page before the fourth.
    QStringList folhas;
    for (int i = 0; i < 5; ++i) {
        const PosicaoFolha p = PosicaoNaFolha(i, 3);
        folhas << QStringLiteral("%1%2").arg(p.novaPagina ? "+" : "").arg(p.posicao);
    }
    EXPECT_EQ(folhas.join(u' '), QStringLiteral("0 1 2 +0 1"));

    const QString texto = TextoVerso({{QStringLiteral("DM"), QStringLiteral("123"), QStringLiteral(".")},
                                      {QStringLiteral("NF"), QStringLiteral("77"), QStringLiteral("-")},
                                      {QStringLiteral("BOL"), QStringLiteral("9"), QStringLiteral("000123456789")}});
    EXPECT_EQ(texto, QStringLiteral("DM-123, NF-77, BOL-000123456789"));
    const auto verso = ImpressoesVerso(texto);
    ASSERT_EQ(verso.size(), 7);
    EXPECT_EQ(verso[1].texto, QStringLiteral("DM-123, NF-77, BOL-0"));
    EXPECT_EQ(verso[2].texto, QStringLiteral("00123456789"));
    EXPECT_EQ(verso[3].texto, QString());
    EXPECT_EQ(ImpressoesVerso(QStringLiteral("DM-1")).size(), 2);
}

class CopiaChequeTest : public ReceberTest {
protected:
    DadosCopia dados(int titulos)
    {
        DadosCopia d;
        d.numero = 7;
        d.nomeBanco = QStringLiteral("237 - Banco Bradesco S.A.");
        d.agencia = QStringLiteral("3391");
        d.data = QStringLiteral("12/03/2026");
        d.documento = QStringLiteral("1001");
        d.nominal = QStringLiteral("Frigorífico Boi Forte Ltda");
        d.valor = 15234.7;
        d.extenso = QStringLiteral("quinze mil duzentos e trinta e quatro reais e setenta centavos");
        for (int i = 1; i <= titulos; ++i)
            d.linhas << LinhaCopia{QStringLiteral("DM"), QStringLiteral("%1").arg(500 + i).leftJustified(10),
                                   QStringLiteral("Fornecedor %1").arg(i).leftJustified(40), 1000.0 + i};
        return d;
    }
};

TEST_F(CopiaChequeTest, FourteenTitleLinesFitOneCopyFifteenContinue)
{
    const QStringList quatorze = CopiaCheque(dados(14));
    EXPECT_EQ(quatorze.size(), 34);
    EXPECT_FALSE(quatorze.join(u'\n').contains(QStringLiteral("CONTINUA")));
    comparaGolden(QStringLiteral("Cheque_14.txt"), rtl::toCp1252Lines(quatorze));

    const QStringList quinze = CopiaCheque(dados(15));
    comparaGolden(QStringLiteral("Cheque_15.txt"), rtl::toCp1252Lines(quinze));
    const int quebra = int(quinze.indexOf(QString(7, u' ') + QStringLiteral("CONTINUA NA PROXIMA COPIA")));
    EXPECT_EQ(quebra, 12 + 14 + 4);
    EXPECT_EQ(quinze[quebra + 4], QString(7, u' ') + QStringLiteral("CONTINUACAO DA COPIA ANTERIOR") + QString(9, u' ') + QStringLiteral("Copia: 7/2"));
    EXPECT_EQ(quinze.size(), 12 + 14 + 8 + 1 + 2 + 8 + 2 + 1 + 20);
}
