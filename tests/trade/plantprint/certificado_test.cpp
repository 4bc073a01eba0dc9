// Family-A sanitary certificates: the procedure on the Kestavo form, then
// each further plant on what makes it differ.
#include "CertificadoFixture.h"

#include <QFile>

using namespace Qt::StringLiterals;

using namespace certificado;

TEST_F(CertificadoTest, KestavoThreeRowsWithoutObservation)
{
    pedido(10, 1);
    produtos(10, 3);
    prepara({10});
    janela->DevudeRadioGroup1.ItemIndex = 1;
    imprime(ImprimeCertificadoSanitarioKestavo);
    confereGolden(u"kestavo_3_linhas.txt"_s, lista());
}

namespace {

QString xs(int n = 120) { return QString(n, u'x'); }
QString letras(int n, char16_t c = u'a') { return QString(n, QChar(c)); }

}  // namespace

class KestavoTest : public CertificadoTest {
protected:
    // One order of `linhas` edible products with this observation, printed.
    void imprimeKestavo(int linhas, const QString& observacao = {})
    {
        pedido(10, 1, observacao);
        produtos(10, linhas);
        prepara({10});
        imprime(ImprimeCertificadoSanitarioKestavo);
    }
    // The observation and filler lines of a page: line -> text at column 8
    // that is not a product description.
    QMap<int, QString> observacoes(int pagina) const
    {
        QMap<int, QString> r;
        for (const dm::Chamada& c : janela->RDprint1.Registro())
            if (c.tipo == dm::Chamada::Imp && c.aceita && c.pagina == pagina && c.impressao.coluna == 8 &&
                !c.impressao.texto.startsWith(QLatin1String("PRODUTO")))
                r[c.impressao.linha] = c.impressao.texto;
        return r;
    }
    QList<int> linhasDeProduto(int pagina) const
    {
        QList<int> r;
        for (const dm::Chamada& c : janela->RDprint1.Registro())
            if (c.tipo == dm::Chamada::Imp && c.aceita && c.pagina == pagina && c.impressao.coluna == 8 &&
                c.impressao.texto.startsWith(QLatin1String("PRODUTO")))
                r << c.impressao.linha;
        return r;
    }
    static QList<int> faixa(int de, int ate)
    {
        QList<int> r;
        for (int i = de; i <= ate; ++i) r << i;
        return r;
    }
};

TEST_F(KestavoTest, ObservationBandsReserveLinesAtTheBottom)
{
    struct Caso {
        int tamanho;
        QMap<int, QString> fatias;   // besides the filler lines
        int ultimoFiller;
    };
    const Caso casos[] = {
        {1, {{33, u"a"_s}}, 32},
        {120, {{33, letras(120)}}, 32},
        {121, {{32, letras(120)}, {33, u"a"_s}}, 31},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tamanho);
        reinicia();
        imprimeKestavo(3, letras(c.tamanho));
        const auto obs = observacoes(1);
        for (int l = 19; l <= c.ultimoFiller; ++l) EXPECT_EQ(obs.value(l), xs()) << l;
        for (auto it = c.fatias.begin(); it != c.fatias.end(); ++it) EXPECT_EQ(obs.value(it.key()), it.value());
        EXPECT_EQ(obs.size(), c.ultimoFiller - 18 + c.fatias.size());
        EXPECT_EQ(paginas(), 1);
    }
}

TEST_F(KestavoTest, LongObservationFollowsTheLastRowAndGoesOnNewPages)
{
    // 961 characters: nothing reserved, nine slices on lines 18-26, lines 27-33 empty.
    imprimeKestavo(2, letras(961));
    auto obs = observacoes(1);
    EXPECT_EQ(obs.keys(), faixa(18, 26));
    EXPECT_EQ(obs.value(26), u"a"_s);
    EXPECT_EQ(paginas(), 1);
    EXPECT_EQ(texto(1, 35, 30), u"5010"_s);

    // 2000 characters: sixteen slices on 18-33, a data block, a new page, a
    // filler on line 16, the last 80 characters on line 17, the final block.
    reinicia();
    imprimeKestavo(2, letras(1920) + letras(80, u'b'));
    EXPECT_EQ(observacoes(1).keys(), faixa(18, 33));
    EXPECT_EQ(paginas(), 2);
    obs = observacoes(2);
    EXPECT_EQ(obs.keys(), (QList<int>{16, 17}));
    EXPECT_EQ(obs.value(16), xs());
    EXPECT_EQ(obs.value(17), letras(80, u'b'));
    EXPECT_EQ(texto(1, 35, 80), u"      3.001,500"_s);   // page 1's rows
    EXPECT_EQ(texto(2, 35, 80), u"          0,000"_s);   // page 2 has none
}

TEST_F(KestavoTest, ExactlyAMinusNRowsPrintTheObservationOnceInsideTheArea)
{
    imprimeKestavo(16, letras(200));   // N = 2
    EXPECT_EQ(linhasDeProduto(1), faixa(16, 31));
    const auto obs = observacoes(1);
    EXPECT_EQ(obs.keys(), (QList<int>{32, 33}));
    EXPECT_EQ(obs.value(33), letras(80));
    EXPECT_EQ(paginas(), 1);
}

TEST_F(KestavoTest, ThirtyRowsWithTwoObservationLines)
{
    imprimeKestavo(30, u"CARGA INSPECIONADA.\r\n"_s + letras(150, u'o'));
    confereGolden(u"kestavo_30_linhas_n2.txt"_s, lista());
    EXPECT_EQ(linhasDeProduto(1), faixa(16, 31));
    EXPECT_EQ(linhasDeProduto(2), faixa(16, 29));
    EXPECT_EQ(observacoes(2).keys(), faixa(30, 33));
    // The line break counts as two characters and prints as two blanks.
    EXPECT_EQ(observacoes(1).value(32), u"CARGA INSPECIONADA.  "_s + letras(99, u'o'));
    // Each data block shows its own page's totals: rows 1-16, then 17-30.
    EXPECT_EQ(texto(1, 35, 103), u"    136,00"_s);
    EXPECT_EQ(texto(2, 35, 103), u"    329,00"_s);
}

TEST_F(KestavoTest, DataBlockEditsAndFormats)
{
    pedido(10, 1);
    produtos(10, 3);
    prepara({10});
    janela->edGrau1.Text = QString();
    janela->edVias.Value = 3;
    janela->DevudeDateTimeEdit3.Time = rtl::EncodeTime(14, 30, 0, 0);
    janela->edit_consignatario.Text = u"   "_s;   // blanks: the header takes the column, the block prints them
    janela->edit_notas.Text = u"5010 a 5011"_s;
    janela->EdtSIF.Text = u"4321"_s;
    janela->edit_data_emissao.Date = rtl::EncodeDate(2024, 12, 5);
    imprime(ImprimeCertificadoSanitarioKestavo);
    EXPECT_EQ(texto(1, 35, 122), u" GRAUS"_s);
    EXPECT_EQ(texto(1, 47, 99), u"03"_s);
    EXPECT_EQ(texto(1, 45, 49), u"14:30:00"_s);
    EXPECT_EQ(texto(1, 39, 106), u"   "_s);
    EXPECT_EQ(texto(1, 35, 30), u"5010 a 5011"_s);
    EXPECT_EQ(texto(1, 41, 49), u"SIF - 4321"_s);
    EXPECT_EQ(texto(1, 50, 101), u"05"_s);
    EXPECT_EQ(texto(1, 50, 115), u"Dezembro"_s);
    // The transfer split replaces five values, even when its edits are empty.
    reinicia();
    pedido(10, 1);
    produtos(10, 1);
    prepara({10});
    janela->CheckBox2.Checked = true;
    janela->edtMarca.Text = u"MARCA B"_s;
    imprime(ImprimeCertificadoSanitarioKestavo);
    EXPECT_EQ(texto(1, 37, 37), QString());
    EXPECT_EQ(texto(1, 37, 106), QString());
    EXPECT_EQ(texto(1, 39, 37), u"MARCA B"_s);
    EXPECT_EQ(texto(1, 41, 49), QString());
    EXPECT_EQ(texto(1, 41, 106), QString());
}

TEST_F(KestavoTest, NoProductsShowsTheMessageAndPrintsAndMarksNothing)
{
    pedido(10, 1);
    produtos(10, 2);
    executa(u"DELETE FROM ZORPA_VEN.ITEM_SAIDA_PRODUTO"_s);
    executa(u"INSERT INTO ZORPA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (99, 11, 'G')"_s);
    // The report query has the rows of another selection; the check runs on its current order.
    pedido(20, 1);
    produtos(20, 1);
    prepara({20});
    executa(u"DELETE FROM ZORPA_VEN.ITEM_SAIDA_PRODUTO"_s);
    enviados.clear();
    EXPECT_THROW(imprime(ImprimeCertificadoSanitarioKestavo), rtl::EAbort);
    EXPECT_EQ(mensagens, QStringList{u"Não há produtos para imprimir!"_s});
    EXPECT_TRUE(lista().isEmpty());
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_EQ(enviados[0].split(u"\r\n"_s, Qt::SkipEmptyParts), linhasVerificaComestivel({}));
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA WHERE TIPO_DOCUMENTO IS NOT NULL"_s).toInt(), 0);
}

TEST_F(KestavoTest, EveryRowMarksItsLotsWithTheDocument)
{
    pedido(10, 1);
    produtos(10, 3);
    lote(90001, 1002, u"5678"_s);
    prepara({10}, 1, 4321);
    EXPECT_DOUBLE_EQ(janela->nQuantidadeTotalCabecalho, 6);
    EXPECT_DOUBLE_EQ(janela->nPesoTotalCabecalho, 6003);
    janela->DevudeRadioGroup1.ItemIndex = 2;   // "Certificado Adicional"
    imprime(ImprimeCertificadoSanitarioKestavo);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA WHERE TIPO_DOCUMENTO = 'C' AND NUMERO_DOCUMENTO = 4321"_s).toInt(), 3);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 90001 AND TIPO_DOCUMENTO IS NULL"_s).toInt(), 1);
    int marcacoes = 0;
    for (const QString& sql : enviados)
        if (sql.contains(QLatin1String("FOR REG IN (SELECT /*PRG# 6111*/ LE.ID_LOTE_ENTRADA"))) ++marcacoes;
    EXPECT_EQ(marcacoes, 3);
    EXPECT_TRUE(host->inTransaction());
    // The host's window fields after the print.
    EXPECT_TRUE(janela->Q_Relatorio.Eof());
    EXPECT_TRUE(janela->RDprint1.Aberto());
}

TEST_F(KestavoTest, LastRowsObservationWithNoReservedLineContinuesOnANewPage)
{
    // The first row's order has no observation, the last one's has.
    pedido(10, 1);
    produtos(10, 3);
    pedido(20, 1, u"OBSERVACAO DO SEGUNDO PEDIDO"_s);
    produtos(20, 2);
    prepara({10, 20});
    imprime(ImprimeCertificadoSanitarioKestavo);
    EXPECT_EQ(observacoes(1).keys(), faixa(21, 33));
    ASSERT_EQ(paginas(), 2);
    const auto obs = observacoes(2);
    EXPECT_EQ(obs.value(16), xs());
    EXPECT_EQ(obs.value(17), u"OBSERVACAO DO SEGUNDO PEDIDO"_s);
    EXPECT_EQ(texto(2, 35, 30), u"5010 a 5020"_s);   // the final block on page 2
}

TEST_F(KestavoTest, MixedProductsPrintOnTheEdibleForm)
{
    pedido(10, 1);
    produtos(10, 2, false);
    executa(u"UPDATE ZORPA_VEN.PRODUTO SET COMESTIVEL = 1 WHERE SEQUENCIAL_PRODUTO = 1002"_s);
    executa(u"UPDATE ZORPA_VEN.PRODUTO SET COMESTIVEL = NULL WHERE SEQUENCIAL_PRODUTO = 1001"_s);
    prepara({10});
    imprime(ImprimeCertificadoSanitarioKestavo);
    EXPECT_EQ(linhasDeProduto(1), (QList<int>{16, 17}));
    EXPECT_EQ(texto(1, 35, 30), u"5010"_s);
}
