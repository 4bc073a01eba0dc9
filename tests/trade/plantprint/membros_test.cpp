// The further family-A certificates and the transit guides, each on what
// makes it differ from the Kestavo certificate.
#include "CertificadoFixture.h"

#include <QFile>

using namespace Qt::StringLiterals;

using namespace certificado;

// Runs the further certificate and transit guide routines against a prepared window and checks
// what they printed at a given page, line and column, and the SQL they sent. A test first loads
// orders and products, then opens the window's data, changes window fields or the page size where
// the case needs it, and prints last. The helpers read the two records left by a print: the calls
// registered by RDprint1 and the statements in enviados. Where one test prints several times,
// reinicia comes before the next load, since carga uses order 10 each time.
class MembroTest : public CertificadoTest {
protected:
    // Loads order 10 with the given number of product rows and prepares the window for that order
    // alone. Tests that need several orders, a long consignee or a document number call pedido,
    // produtos and prepara themselves.
    void carga(int linhas, bool comestivel, int empresa = 1, const QString& observacao = {})
    {
        pedido(10, empresa, observacao);
        produtos(10, linhas, comestivel);
        prepara({10}, empresa);
    }
    // Finds product rows by their text, so it relies on descriptions that start with PRODUTO.
    // Calls the printer refused are left out, and the lines come in print order, which lets a test
    // compare them with faixa.
    QList<int> linhasDeProduto(int pagina) const
    {
        QList<int> r;
        for (const dm::Chamada& c : janela->RDprint1.Registro())
            if (c.tipo == dm::Chamada::Imp && c.aceita && c.pagina == pagina && c.impressao.texto.startsWith(QLatin1String("PRODUTO")))
                r << c.impressao.linha;
        return r;
    }
    // Both ends are included: faixa(20, 35) holds 16 lines.
    static QList<int> faixa(int de, int ate)
    {
        QList<int> r;
        for (int i = de; i <= ate; ++i) r << i;
        return r;
    }
    // Counts statements, not occurrences: one that contains the text twice still adds 1.
    int contaEnviados(const QString& trecho) const
    {
        int n = 0;
        for (const QString& s : enviados) n += s.contains(trecho) ? 1 : 0;
        return n;
    }
};

TEST_F(MembroTest, EvoriaTakesTodaysDateAndTheTruckPlate)
{
    carga(2, true);
    imprime(ImprimeCertificadoSanitarioKestavoEvoria);
    EXPECT_EQ(linhasDeProduto(1), (QList<int>{17, 18}));
    EXPECT_EQ(texto(1, 39, 34), u"ROD: ABC1234"_s);
    EXPECT_EQ(texto(1, 47, 64), u"             Campo Grande - MS"_s);
    EXPECT_EQ(texto(1, 47, 101), u"02"_s);
    EXPECT_EQ(texto(1, 47, 117), u"Abril"_s);
    // The not-edible layout only moves the city.
    reinicia();
    carga(2, false);
    imprime(ImprimeCertificadoSanitarioKestavoEvoria);
    EXPECT_EQ(texto(1, 47, 62), u"             Campo Grande - MS"_s);
}

TEST_F(MembroTest, FolvesaSeventeenRowsAndItsBlockColumns)
{
    pedido(10, 1, {}, u"CONSIGNATARIO COM QUARENTA CARACTERES XY"_s);
    produtos(10, 17);
    prepara({10});
    janela->RDprint1.TamanhoQteColunas = 155;   // a page wide enough for the year
    imprime(ImprimeCertificadoSanitarioKestavoFolvesa);
    confereGolden(u"folvesa_17_linhas.txt"_s, lista());
    EXPECT_EQ(linhasDeProduto(1), faixa(20, 35));
    EXPECT_EQ(linhasDeProduto(2), QList<int>{20});
    for (int l = 21; l <= 35; ++l) EXPECT_EQ(texto(2, l, 8), QString(120, u'x'));
    for (int p : {1, 2}) {
        // The consignee has 40 characters and is printed cut to 36, at the same column in both
        // blocks.
        EXPECT_EQ(texto(p, 42, 112), u"CONSIGNATARIO COM QUARENTA CARACTERE"_s);
        EXPECT_EQ(texto(p, 48, 49), u"XXXXXX"_s);
        EXPECT_EQ(texto(p, 53, 150), u"24"_s);
        EXPECT_EQ(texto(p, 53, 117), u"Abril"_s);
    }
    // Only the column tells the two edible blocks apart here: the same text stands at 112 in the
    // page-break block and at 115 in the final one.
    EXPECT_EQ(texto(1, 48, 112), u"L-998877"_s);
    EXPECT_EQ(texto(2, 48, 115), u"L-998877"_s);   // edible final block
    EXPECT_EQ(texto(2, 46, 115), u"SAO PAULO - SP"_s);
}

TEST_F(MembroTest, FolvesaNotEdibleDiversosMovesOnlyInTheFinalBlock)
{
    carga(17, false);
    // With the flag already set, VerificaDiversos keeps bDiversos as it stands. Left to decide, it
    // would answer false, because this print has a single order.
    janela->bDiversosVerificado = true;   // decided earlier: DIVERSOS for the whole print
    janela->bDiversos = true;
    imprime(ImprimeCertificadoSanitarioKestavoFolvesa);
    EXPECT_EQ(texto(1, 42, 112), u"DIVERSOS"_s);
    EXPECT_EQ(texto(2, 42, 115), u"DIVERSOS"_s);
    // The columns of this text are the reverse of the edible layout: 115 at the page break and 112
    // in the final block.
    EXPECT_EQ(texto(1, 48, 115), u"L-998877"_s);   // not-edible row-loop break
    EXPECT_EQ(texto(2, 48, 112), u"L-998877"_s);
    EXPECT_EQ(texto(2, 46, 112), u"DIVERSOS"_s);
    // A typed consignee stays at 112.
    reinicia();
    carga(1, false);
    janela->edit_consignatario.Text = u"DIGITADO"_s;
    imprime(ImprimeCertificadoSanitarioKestavoFolvesa);
    EXPECT_EQ(texto(1, 42, 112), u"DIGITADO"_s);
}

TEST_F(MembroTest, DravaneAlwaysPrintsTheKestavoEdibleLayoutWithItsTags)
{
    // Loaded as not edible on purpose: the rows on 16 and 17 and the block below must still be
    // those of the edible layout.
    carga(2, false);
    imprime(ImprimeCertificadoSanitarioKestavoDravane);
    EXPECT_EQ(linhasDeProduto(1), (QList<int>{16, 17}));
    EXPECT_EQ(texto(1, 35, 30), u"5010"_s);
    EXPECT_EQ(texto(1, 50, 101), u"02"_s);   // today, never DATA_EMISSAO
    // Two product rows give two marking blocks, each with its tagged selection and update. The
    // guides send just one for the whole print.
    EXPECT_EQ(contaEnviados(u"FOR REG IN (SELECT /*PRG# 8274*/ LE.ID_LOTE_ENTRADA"_s), 2);
    EXPECT_EQ(contaEnviados(u"UPDATE /*PRG# 8274*/ ZORPA_PCP.LOTE_ENTRADA"_s), 2);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA WHERE TIPO_DOCUMENTO = 'G' AND NUMERO_DOCUMENTO = 777"_s).toInt(), 2);
}

TEST_F(MembroTest, JuvessaShipperByCompanyAndDateByParameter)
{
    struct Caso {
        int empresa;
        bool comestivel;
        bool transferencia;
        QString esperado;
        int linha;
    };
    // For not-edible products, companies 2 and 6 print a fixed name, but the transfer shipper goes
    // before it. Edible products of company 2 fall back to the ordinary shipper, one line lower.
    const Caso casos[] = {
        {2, false, false, u"FRIGORIFICO TREVUNDA S/A"_s, 40},
        {6, false, false, u"IND. COM. ALIM. PRANZOLA LTDA"_s, 40},
        {2, false, true, u"EMBARCADOR DA TRANSFERENCIA"_s, 40},
        {2, true, false, u"EMBARCADOR SA"_s, 41},
        {1, false, false, u"EMBARCADOR SA"_s, 40},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.empresa * 10 + c.comestivel);
        reinicia();
        carga(1, c.comestivel, c.empresa);
        janela->edit_embarcador.Text = u"DIGITADO"_s;
        // The typed name stays in place where a fixed or transfer name is expected, which proves
        // that it is passed over. It is cleared where the shipper must come from the data, since a
        // typed name could hide it.
        if (c.esperado == QLatin1String("EMBARCADOR SA")) janela->edit_embarcador.Text.clear();
        janela->CheckBox2.Checked = c.transferencia;
        // Filled in every case but expected only with CheckBox2 ticked, so the box and not the
        // text makes the choice.
        janela->edtEmbarcador.Text = u"EMBARCADOR DA TRANSFERENCIA"_s;
        imprime(ImprimeCertificadoSanitarioJuvessa);
        EXPECT_EQ(texto(1, c.linha, 110), c.esperado);
        EXPECT_EQ(texto(1, 18, 12), u"PRODUTO 10-01"_s);
    }
    // Today's date unless the company prints its certificate data.
    reinicia();
    carga(1, true);
    imprime(ImprimeCertificadoSanitarioJuvessa);
    EXPECT_EQ(texto(1, 49, 96), u"02"_s);
    EXPECT_EQ(texto(1, 49, 112), u"Abril"_s);
    reinicia();
    // With the parameter on, the date changes from today, 02 Abril, to the issue date, 10 Março.
    // It is set before carga, which prepares the window.
    parametros(1, 1);
    carga(1, true);
    imprime(ImprimeCertificadoSanitarioJuvessa);
    EXPECT_EQ(texto(1, 49, 96), u"10"_s);
    EXPECT_EQ(texto(1, 49, 112), u"Março"_s);
}

TEST_F(MembroTest, JuvessaKeepsTheMemosTrailingBlanks)
{
    carga(1, true, 1, u"OBS"_s);
    janela->Memo1.SetText(u"MEMO  "_s);
    imprime(ImprimeCertificadoSanitarioJuvessa);
    // The memo's two trailing blanks and the joining blank make three before OBS. The Kestavo
    // certificate below drops the trailing ones and keeps just the joining blank.
    EXPECT_EQ(texto(1, 33, 12), u"MEMO   OBS"_s);
    reinicia();
    carga(1, true, 1, u"OBS"_s);
    janela->Memo1.SetText(u"MEMO  "_s);
    imprime(ImprimeCertificadoSanitarioKestavo);
    EXPECT_EQ(texto(1, 33, 8), u"MEMO OBS"_s);
}

TEST_F(MembroTest, IsmaroSetsItsPageAndKeepsItAfterThePrint)
{
    carga(17, true);
    janela->EdtSIF.Text = u"4321"_s;
    janela->edit_remetente.Text = u"NAO IMPRIME"_s;
    imprime(ImprimeCertificadoSanitarioIsmaro);
    // These are read after the print has ended, so they show that the routine does not put the
    // earlier page size, pitch and font back.
    EXPECT_EQ(janela->RDprint1.TamanhoQteLinhas, 57);
    EXPECT_EQ(janela->RDprint1.TamanhoQteColunas, 155);
    EXPECT_EQ(janela->RDprint1.TamanhoQteLPP, dm::TLPP::Oito);
    EXPECT_EQ(janela->RDprint1.FonteTamanhoPadrao, dm::TTamanhoFonte::S20cpp);
    EXPECT_EQ(linhasDeProduto(1), faixa(20, 35));
    EXPECT_EQ(linhasDeProduto(2), QList<int>{20});
    // The sender is fixed text on this form, so the name typed in edit_remetente must not appear.
    EXPECT_EQ(texto(1, 40, 106), u"FRIGORIFICO ISMARO LTDA"_s);
    EXPECT_EQ(texto(1, 43, 49), u"SIF - 1234"_s);   // the typed SIF is not consulted
    EXPECT_EQ(texto(1, 44, 36), u"ROD: ABC1234"_s);
    // Edible page-break block: today; final block: the issue date.
    EXPECT_EQ(texto(1, 53, 101), u"02"_s);
    EXPECT_EQ(texto(1, 53, 115), u"Abril"_s);
    EXPECT_EQ(texto(2, 53, 101), u"10"_s);
    EXPECT_EQ(texto(2, 53, 150), u"2024"_s);
    // An empty error list means no position was refused, not even the year at column 150, which
    // the 155 columns set by the routine leave room for.
    EXPECT_TRUE(janela->RDprint1.Erros().isEmpty());
}

TEST_F(MembroTest, IsmaroWithoutProductsLeavesThePageAsItWas)
{
    pedido(10, 1);
    produtos(10, 1);
    prepara({10});
    // The products go after prepara, so the window is ready and the print itself finds no rows. It
    // must abort before touching the page, unlike the Calpena guide, which sets its page first.
    executa(u"DELETE FROM ZORPA_VEN.ITEM_SAIDA_PRODUTO"_s);
    const int linhas = janela->RDprint1.TamanhoQteLinhas, colunas = janela->RDprint1.TamanhoQteColunas;
    EXPECT_THROW(imprime(ImprimeCertificadoSanitarioIsmaro), rtl::EAbort);
    EXPECT_EQ(janela->RDprint1.TamanhoQteLinhas, linhas);
    EXPECT_EQ(janela->RDprint1.TamanhoQteColunas, colunas);
}

TEST_F(MembroTest, IsmaroNotEdibleNineRowsAndTwoObservationLines)
{
    carga(9, false, 1, QString(130, u'o'));
    imprime(ImprimeCertificadoSanitarioIsmaro);
    EXPECT_EQ(linhasDeProduto(1), faixa(24, 32));
    EXPECT_EQ(texto(1, 33, 8), QString(120, u'o'));
    EXPECT_EQ(texto(1, 34, 8), QString(10, u'o'));
    EXPECT_EQ(texto(1, 39, 120), u"<nada>"_s);   // degrees "0"
    EXPECT_EQ(texto(1, 39, 106), u"FRIGORIFICO ISMARO LTDA"_s);
    EXPECT_EQ(paginas(), 1);
}

// ---- transit guides ------------------------------------------------------------

TEST_F(MembroTest, KestavoGuideAMinusNPlusOneRows)
{
    // A is the number of lines in the product area, 17 to 34, and N the lines of the observation.
    // With A = 18 and N = 1, 17 rows fit above the observation, so the 18th needs a second page,
    // where the observation is printed again.
    carga(18, true, 1, u"GUIA COM OBSERVACAO"_s);   // A = 18, N = 1
    imprime(ImprimeGuiaTransitoKestavo);
    confereGolden(u"guia_kestavo_18_linhas_n1.txt"_s, lista());
    EXPECT_EQ(linhasDeProduto(1), faixa(17, 33));
    EXPECT_EQ(texto(1, 34, 8), u"GUIA COM OBSERVACAO"_s);
    EXPECT_EQ(linhasDeProduto(2), QList<int>{17});
    EXPECT_EQ(texto(2, 34, 8), u"GUIA COM OBSERVACAO"_s);
    EXPECT_EQ(texto(2, 33, 8), QString(120, u'x'));
    EXPECT_EQ(texto(1, 51, 101), u"02"_s);   // today when no date is typed
}

TEST_F(MembroTest, GuideMarksOnlyTheFirstRowsOrderAndProduct)
{
    pedido(10, 1);
    produtos(10, 2);
    pedido(20, 1);
    produtos(20, 2);
    // The number 55 given here and the choice at ItemIndex 2 are read back below as the mark C55.
    prepara({10, 20}, 1, 55);
    janela->DevudeRadioGroup1.ItemIndex = 2;
    imprime(ImprimeGuiaTransitoKestavo);
    // Four rows in two orders leave one marked lot, 10010, from the first product of order 10. The
    // guide sends one marking block, whatever the number of rows.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA WHERE TIPO_DOCUMENTO IS NOT NULL"_s).toInt(), 1);
    EXPECT_EQ(valor(u"SELECT TIPO_DOCUMENTO || NUMERO_DOCUMENTO FROM ZORPA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 10010"_s).toString(),
              u"C55"_s);
    EXPECT_EQ(contaEnviados(u"FOR REG IN (SELECT LE.ID_LOTE_ENTRADA"_s), 1);
    EXPECT_EQ(contaEnviados(u"/*PRG#"_s), 0);
}

TEST_F(MembroTest, GuideYearMovesTo148OnlyInTheEdibleFinalBlockWithTheParameter)
{
    struct Caso {
        bool comestivel;
        int imprimeDados;
        int final, quebra;
    };
    // The first case is the only one with both conditions met. The other two drop one condition
    // each, and the year stays at 150.
    for (const Caso& c : {Caso{true, 1, 148, 150}, Caso{true, 0, 150, 150}, Caso{false, 1, 150, 150}}) {
        SCOPED_TRACE(c.comestivel * 10 + c.imprimeDados);
        reinicia();
        parametros(1, c.imprimeDados);
        // 19 rows pass one page in both layouts, which hold 18 edible or 17 not-edible rows, so
        // the print has a page-break block as well as a final one.
        carga(19, c.comestivel);
        janela->RDprint1.TamanhoQteColunas = 155;
        imprime(ImprimeGuiaTransitoKestavo);
        const int linha = c.comestivel ? 51 : 50;
        EXPECT_EQ(texto(1, linha, c.quebra), u"2024"_s);
        EXPECT_EQ(texto(paginas(), linha, c.final), u"2024"_s);
    }
    // On the window's 136-column design page the year is refused and reported.
    reinicia();
    carga(1, true);
    janela->RDprint1.TamanhoQteColunas = 136;
    imprime(ImprimeGuiaTransitoKestavo);
    // The list is compared whole: the year is the only text refused, and the print still runs to
    // its end.
    EXPECT_EQ(janela->RDprint1.Erros(), QStringList{u"Erro #09 - (POSIÇÃO INVÁLIDA) Linha 51, Coluna 150"_s});
}

TEST_F(MembroTest, GuideLongObservationAfterTwoRows)
{
    carga(2, true, 1, QString(961, u'o'));
    imprime(ImprimeGuiaTransitoKestavo);
    for (int l = 19; l <= 26; ++l) EXPECT_EQ(texto(1, l, 8), QString(120, u'o')) << l;
    EXPECT_EQ(texto(1, 27, 8), u"o"_s);
    EXPECT_EQ(texto(1, 28, 8), u"<nada>"_s);
    EXPECT_EQ(paginas(), 1);
}

TEST_F(MembroTest, EvoriaGuidePlateColumnInTheNotEdibleRowBreakBlock)
{
    carga(13, false);
    imprime(ImprimeGuiaTransitoKestavoEvoria);
    EXPECT_EQ(linhasDeProduto(1), faixa(17, 28));
    EXPECT_EQ(texto(1, 39, 37), u"ROD: ABC1234"_s);
    EXPECT_EQ(texto(2, 39, 34), u"ROD: ABC1234"_s);
}

TEST_F(MembroTest, DravaneGuideTagsItsThreeStatements)
{
    carga(19, false);
    imprime(ImprimeGuiaTransitoKestavoDravane);
    // Stops the test here if nothing was sent, because the next line reads the first statement.
    // That one must be the query that decides between edible and not edible.
    ASSERT_FALSE(enviados.isEmpty());
    EXPECT_TRUE(enviados[0].startsWith(QLatin1String("SELECT /*PRG# 8273*/ DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL \r\n")));
    EXPECT_EQ(contaEnviados(u"FOR REG IN (SELECT /*PRG# 8273*/ LE.ID_LOTE_ENTRADA"_s), 1);
    EXPECT_EQ(contaEnviados(u"UPDATE /*PRG# 8273*/ ZORPA_PCP.LOTE_ENTRADA"_s), 1);
    EXPECT_EQ(linhasDeProduto(1), faixa(16, 33));
    EXPECT_EQ(linhasDeProduto(2), QList<int>{16});
    for (int p : {1, 2}) EXPECT_EQ(texto(p, 50, 64), u"             Campo Grande - MS"_s);
}

TEST_F(MembroTest, CalpenaPageBandsAndIssueDate)
{
    carga(12, true, 1, QString(132, u'o'));
    imprime(ImprimeGuiaTransitoCalpena);
    confereGolden(u"calpena_12_linhas_n2.txt"_s, lista());
    EXPECT_EQ(janela->RDprint1.TamanhoQteLinhas, 48);
    EXPECT_EQ(janela->RDprint1.TamanhoQteLPP, dm::TLPP::Oito);
    EXPECT_EQ(linhasDeProduto(1), faixa(17, 28));
    EXPECT_EQ(texto(1, 29, 1), QString(131, u'o'));
    EXPECT_EQ(texto(1, 30, 1), u"o"_s);
    EXPECT_EQ(texto(1, 17, 68), u"      1.000,500"_s);
    EXPECT_EQ(texto(1, 49, 73), u"10"_s);      // DATA_EMISSAO of the first row
    EXPECT_EQ(texto(1, 49, 83), u"Março"_s);
    EXPECT_EQ(texto(1, 49, 123), u"2024"_s);
    EXPECT_EQ(paginas(), 1);
    // 131 characters take one line; the page is set even when there are no products.
    reinicia();
    carga(1, true, 1, QString(131, u'o'));
    imprime(ImprimeGuiaTransitoCalpena);
    EXPECT_EQ(texto(1, 30, 1), QString(131, u'o'));
    // A short observation goes to the last line of the area, and the free lines between it and the
    // rows are crossed out.
    EXPECT_EQ(texto(1, 29, 1), QString(131, u'x'));
    reinicia();
    carga(1, true);
    executa(u"DELETE FROM ZORPA_VEN.ITEM_SAIDA_PRODUTO"_s);
    EXPECT_THROW(imprime(ImprimeGuiaTransitoCalpena), rtl::EAbort);
    EXPECT_EQ(janela->RDprint1.TamanhoQteLinhas, 48);
}

TEST_F(MembroTest, GuidePagesWithoutObservation)
{
    // Three full pages of an edible guide: 18 rows each, a data block on
    // every page, no empty fourth page.
    carga(54, true);
    imprime(ImprimeGuiaTransitoKestavo);
    ASSERT_EQ(paginas(), 3);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(linhasDeProduto(p), faixa(17, 34)) << p;
        EXPECT_EQ(texto(p, 36, 30), u"5010"_s) << p;
    }
    // Fewer rows than the area: crossing lines down to its last line.
    reinicia();
    carga(5, false);
    imprime(ImprimeGuiaTransitoKestavo);
    EXPECT_EQ(linhasDeProduto(1), faixa(17, 21));
    for (int l = 22; l <= 33; ++l) EXPECT_EQ(texto(1, l, 8), QString(120, u'x')) << l;
    EXPECT_EQ(texto(1, 34, 8), u"<nada>"_s);
    EXPECT_EQ(texto(1, 35, 30), u"5010"_s);   // not-edible data block
}

TEST_F(MembroTest, GuideExactlyAMinusNRows)
{
    // 200 characters make N = 2 and 18 - 2 = 16 rows, the largest load that still shares one page
    // with the observation.
    carga(16, true, 1, QString(200, u'o'));
    imprime(ImprimeGuiaTransitoKestavo);
    EXPECT_EQ(linhasDeProduto(1), faixa(17, 32));
    EXPECT_EQ(texto(1, 33, 8), QString(120, u'o'));
    EXPECT_EQ(texto(1, 34, 8), QString(80, u'o'));
    EXPECT_EQ(paginas(), 1);
    // Counts the observation slices in the whole listing, so a second copy at any other place
    // would raise the number above 2.
    int fatias = 0;
    for (const QString& l : lista()) fatias += l.contains(u"|ooo"_s) ? 1 : 0;
    EXPECT_EQ(fatias, 2);   // printed once
}

TEST_F(MembroTest, WithoutAnyIssueDateThePlaceAndDateLineHasNoDate)
{
    carga(1, true);
    executa(u"UPDATE ZORPA_MAT.NOTA_SAIDA SET DATA_EMISSAO = NULL"_s);
    // Prepared again after the update so that the window works with the emptied date.
    prepara({10});
    imprime(ImprimeGuiaTransitoCalpena);
    // The whole line is compared: the city at column 33 is its only text. This guide does not fall
    // back to today, as the Kestavo guide does.
    EXPECT_EQ(linha(1, 49), QStringList{u"C33 |             Campo Grande - MS|"_s});
}
