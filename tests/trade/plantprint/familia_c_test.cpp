// Family C: the driver on the Zelmar forms (edible check, lot marking, page
// breaks, observation pieces, asterisk fill, page block), then each member on
// what makes it differ.
#include "CertificadoFixture.h"

#include "rtl/Exception.h"
#include "trade/plantprint/CabecalhosCertificado.h"
#include "trade/plantprint/FamiliaC.h"

#include <QFile>

using namespace Qt::StringLiterals;

using namespace certificado;

// Google Test finds PrintTo by argument-dependent lookup, so this overload has to sit in the
// namespace of QString, which the QT_BEGIN_NAMESPACE pair also covers in a Qt built with its own
// namespace. Without it a failed comparison would list a QString as a container of characters
// instead of readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

QString estrelas(int n) { return QString(n, u'*'); }

}  // namespace

// The helpers cover the usual path of a test: put the order and its products in the database,
// prepare the window, print, then read back the record of print calls kept by RDprint1. Tests that
// need typed window fields do these steps by hand, because the fields are set between prepara and
// imprime. When a test prints again, reinicia comes first so that the second case starts from its
// own data.
class FamiliaCTest : public CertificadoTest {
protected:
    using Rotina = void (*)(TF_CertificadoInspecao**, const Ambiente&);

    // One order of company 1 with `linhas` products, printed by `rotina`.
    void imprimeLinhas(Rotina rotina, int linhas, const QString& observacao = {})
    {
        // The order of the calls matters: the rows must be in the database before prepara, which
        // leaves Q_Relatorio open on them. A later change to the data is seen only after the query
        // is closed and opened again, as the tests without rows do.
        pedido(10, 1, observacao);
        produtos(10, linhas);
        prepara({10});
        imprime(rotina);
    }
    // Tests call this after reinicia and before the print, because the routines read the setting
    // from the database.
    void metodoC() { executa(u"INSERT INTO ZORPA.CONFIG_ZORPA (ID_CONFIG, CALCULO_FATURAMENTO) VALUES (1, 'METODO_C')"_s); }
    // These two values together choose the page block of the Bervan and Gravona guides. The
    // Complementar block needs imprimeDados 1 and somaFrete 0; 1 with 5 gives the guide's own
    // block.
    void parametrosVenda(int imprimeDados, int somaFrete)
    {
        executa(u"INSERT INTO ZORPA_VEN.PARAMETROS (CODIGO_EMPRESA, IMPRIME_DADOS_CERTIFICADO, SOMA_FRETE_NOTA) "
                               "VALUES (1, :i, :s)"_s,
                {db::BindValue{u"i"_s, double(imprimeDados)}, db::BindValue{u"s"_s, double(somaFrete)}});
    }
    // The lines of a page where a text starts at this column.
    QList<int> linhasNaColuna(int pagina, int coluna, const QString& inicio = {}) const
    {
        // Keeps only the text calls the printer accepted, so a text refused for its position does
        // not count. Lines come in print order and repeats stay in the list, so comparing with
        // faixa also proves that no line was printed twice at this column and that the rows went
        // downwards.
        QList<int> r;
        for (const dm::Chamada& c : janela->RDprint1.Registro())
            if (c.tipo == dm::Chamada::Imp && c.aceita && c.pagina == pagina && c.impressao.coluna == coluna &&
                c.impressao.texto.startsWith(inicio))
                r << c.impressao.linha;
        return r;
    }
    // Both ends are included: faixa(12, 22) has eleven lines. A start after the end gives an empty
    // list.
    static QList<int> faixa(int de, int ate)
    {
        QList<int> r;
        for (int i = de; i <= ate; ++i) r << i;
        return r;
    }
    // Counts over the whole print. The bars on both sides make the match cover a complete text, so
    // a longer text that merely ends with the same words is not counted.
    int ocorrencias(const QString& texto) const
    {
        int n = 0;
        for (const QString& l : lista())
            if (l.endsWith(u'|' + texto + u'|')) ++n;
        return n;
    }
};

// ---- The driver on the Zelmar forms --------------------------------------------

// Whole pages of each member's own page procedure: two rows, a typed seal
// time, copies and an observation, the transfer split off.
TEST_F(FamiliaCTest, WholePagesOfTheMembersOwnBlocks)
{
    struct Caso {
        Rotina rotina;
        const char* arquivo;
        bool alternativo;
    };
    // Each case compares the whole call list with its own recorded file, so a moved column shows
    // even where no other test looks. The Nastova guide is listed twice because bLayoutAlternativo
    // switches it to a second layout.
    const Caso casos[] = {
        {ImprimeCertificadoSanitarioZelmar, "zelmar_certificado.txt", false},
        {ImprimeGuiaTransitoZelmar, "zelmar_guia.txt", false},
        {ImprimeCertificadoSanitarioNastova, "nastova_certificado.txt", false},
        {ImprimeGuiaTransitoNastova, "nastova_guia.txt", false},
        {ImprimeGuiaTransitoNastova, "nastova_guia_alternativa.txt", true},
        {ImprimeCertificadoSanitarioPelvora, "pelvora_certificado.txt", false},
        {ImprimeGuiaTransitoPelvora, "pelvora_guia.txt", false},
        {ImprimeCertificadoSanitarioFenwara, "fenwara_certificado.txt", false},
        {ImprimeGuiaTransitoBervanGelmora, "gelmora_guia.txt", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        reinicia();
        pedido(10, 1, u"OBSERVACAO DO PEDIDO"_s);
        produtos(10, 2);
        // Has no WHERE because the order just created is the only one after reinicia. It runs
        // before prepara, so the report query already reads the new transport and seal time.
        executa(u"UPDATE ZORPA_VEN.PEDIDO SET MEIO_TRANSPORTE = 'CARRETA PLACA: ABC1234', HORA_LACRE = '06:40'"_s);
        prepara({10});
        // Widens the page for these cases; on a page of 136 columns a text at column 140 would be
        // refused and would not be laid out.
        janela->RDprint1.TamanhoQteColunas = 160;
        janela->bLayoutAlternativo = c.alternativo;
        janela->edSerie.Text = u"A"_s;
        janela->edVias.Value = 2;
        // 30 December 1899 is day zero of the Delphi date type, so the value holds only the time
        // of day, 07:05. A time of exactly 0 counts as not typed.
        janela->DevudeDateTimeEdit3.Time = rtl::EncodeDateTime(1899, 12, 30, 7, 5, 0, 0);
        janela->Memo1.SetText(u"MEMO"_s);
        imprime(c.rotina);
        confereGolden(QString::fromLatin1(c.arquivo), lista());
    }
}

TEST_F(FamiliaCTest, ZelmarCertificateElevenRowsFillOnePage)
{
    imprimeLinhas(ImprimeCertificadoSanitarioZelmar, 11);
    EXPECT_EQ(paginas(), 1);
    EXPECT_EQ(linhasNaColuna(1, 7, u"PRODUTO"_s), faixa(12, 22));
    EXPECT_TRUE(linhasNaColuna(1, 7, u"*"_s).isEmpty());
    EXPECT_EQ(ocorrencias(u"CONTINUA..."_s), 0);
    // The page block: 24, 26 to 31 and 34.
    QList<int> bloco;
    for (const dm::Chamada& c : janela->RDprint1.Registro())
        if (c.tipo == dm::Chamada::Imp && c.impressao.linha > 22 && !bloco.contains(c.impressao.linha)) bloco << c.impressao.linha;
    EXPECT_EQ(bloco, (QList<int>{24, 26, 27, 28, 29, 30, 34}));
    EXPECT_EQ(texto(1, 24, 75), u"     66.033,000"_s);   // 1000,5 x (1 + ... + 11)
    EXPECT_EQ(texto(1, 24, 95), u"   66,000"_s);
    EXPECT_EQ(texto(1, 29, 25), u"RODOVIARIO - ABC1234"_s);
    EXPECT_EQ(texto(1, 28, 32), u"SERRA AZUL - S.I.F 1234"_s);
    // No date typed: today, 02/04/2024.
    EXPECT_EQ(linha(1, 34), (QStringList{"C87 |02|", "C95 |Abril|", "C132 |24|"}));
}

// One row more than the body holds. Page 1 must close with the totals of its own eleven rows, and
// the sums must restart for page 2: 12 x 1000,5 = 12.006,000, not the 78.039 of the whole order.
TEST_F(FamiliaCTest, ZelmarCertificateTwelveRowsBreakWithPageTotals)
{
    imprimeLinhas(ImprimeCertificadoSanitarioZelmar, 12);
    ASSERT_EQ(paginas(), 2);
    EXPECT_EQ(texto(1, 24, 75), u"     66.033,000"_s);
    EXPECT_EQ(texto(1, 25, 125), u"CONTINUA..."_s);
    EXPECT_EQ(linhasNaColuna(2, 7, u"PRODUTO"_s), QList<int>{12});
    EXPECT_EQ(linhasNaColuna(2, 7, estrelas(130)), faixa(13, 22));
    // Page 2's block and the window hold row 12 alone.
    EXPECT_EQ(texto(2, 24, 75), u"     12.006,000"_s);
    EXPECT_EQ(texto(2, 24, 95), u"   12,000"_s);
    // The window's totals are left holding the last page's sums after the print, not those of the
    // whole order.
    EXPECT_DOUBLE_EQ(janela->nTotalPeso, 12006);
    EXPECT_DOUBLE_EQ(janela->nTotalQuantidade, 12);
    EXPECT_EQ(janela->vConsignatarioPrimeiraLinha, u"CONSIGNATARIO LTDA"_s);
    EXPECT_EQ(janela->vDestinoPrimeiraLinha, u"SAO PAULO - SP"_s);
    EXPECT_EQ(ocorrencias(u"CONTINUA..."_s), 1);
}

TEST_F(FamiliaCTest, ZelmarObservationPiecesAndTheirWidths)
{
    // 140 characters after "OBS: " (145): certificate 130 + 15, guide 125 + 20.
    const QString obs = QString(140, u'a');
    struct Caso {
        Rotina rotina;
        int coluna, largura;
    };
    for (const Caso& c : {Caso{ImprimeCertificadoSanitarioZelmar, 7, 130}, Caso{ImprimeGuiaTransitoZelmar, 13, 125}}) {
        SCOPED_TRACE(c.largura);
        reinicia();
        pedido(10, 1);
        produtos(10, 2);
        prepara({10});
        janela->Memo1.SetText(obs);
        imprime(c.rotina);
        const QString todo = u"OBS: "_s + obs;
        EXPECT_EQ(texto(1, 14, c.coluna), todo.left(c.largura));
        // Two pieces make 2 x width characters, of which 145 are text: 115 asterisks on the
        // certificate and 105 on the guide. The formula holds only while the text takes exactly
        // two pieces.
        EXPECT_EQ(texto(1, 15, c.coluna), todo.mid(c.largura) + estrelas(2 * c.largura - 145));
        EXPECT_EQ(texto(1, 16, c.coluna), estrelas(c.largura));
    }
}

TEST_F(FamiliaCTest, ObservationJoinsTheThreeTextsOnOneLine)
{
    pedido(10, 1);
    produtos(10, 1);
    prepara({10});
    janela->edObsGeral.Text = u"  GERAL "_s;
    janela->Memo1.SetText(u"LINHA 1\r\n  LINHA 2"_s);
    janela->DBMemo1.SetText(u"PEDIDO"_s);
    imprime(ImprimeCertificadoSanitarioZelmar);
    // The parts come in a fixed order: general observation, memo, order's observation. Each one is
    // trimmed, and a line break in the memo becomes a single blank. The result has 33 characters,
    // so 97 asterisks complete the 130 columns.
    const QString esperado = u"OBS: GERAL LINHA 1 LINHA 2 PEDIDO"_s;
    EXPECT_EQ(texto(1, 13, 7), esperado + estrelas(130 - int(esperado.size())));

    // Blank texts: no "OBS: " line, the body is asterisks.
    reinicia();
    pedido(10, 1);
    produtos(10, 1);
    prepara({10});
    janela->edObsGeral.Text = u"   "_s;
    imprime(ImprimeGuiaTransitoZelmar);
    EXPECT_EQ(linhasNaColuna(1, 13, estrelas(125)), faixa(13, 23));
}

TEST_F(FamiliaCTest, ObservationReachingTheEndOfTheBodyBreaksThePage)
{
    // 10 rows and three observation pieces: the third goes to page 2, whose
    // block shows no product total.
    pedido(10, 1);
    produtos(10, 10);
    prepara({10});
    janela->Memo1.SetText(QString(300, u'b'));
    imprime(ImprimeCertificadoSanitarioZelmar);
    ASSERT_EQ(paginas(), 2);
    EXPECT_EQ(texto(1, 22, 7).left(5), u"OBS: "_s);
    EXPECT_EQ(texto(1, 25, 125), u"CONTINUA..."_s);
    EXPECT_TRUE(texto(2, 12, 7).startsWith(u"bbb"_s));
    EXPECT_EQ(linhasNaColuna(2, 7, estrelas(130)), faixa(14, 22));
    // The page sums restart at the break even when only the observation goes on, so the block
    // prints a formatted zero instead of repeating page 1's weight.
    EXPECT_EQ(texto(2, 24, 75), u"          0,000"_s);
}

TEST_F(FamiliaCTest, ZelmarPageBlockChoices)
{
    pedido(10, 1);
    produtos(10, 2);
    prepara({10});
    // Forty characters against a field of 34: the Zelmar block cuts a long consignee. The Nastova
    // alternative layout prints the same forty whole.
    janela->edit_consignatario.Text = QString(40, u'K');
    // A typed issue date takes the place of today's, and the year is printed with two digits, so
    // 2023 becomes 23.
    janela->edit_data_emissao.Date = rtl::EncodeDate(2023, 12, 5);
    janela->DevudeDateTimeEdit3.Time = rtl::EncodeDateTime(1899, 12, 30, 14, 30, 0, 0);
    janela->edVias.Value = 3;
    imprime(ImprimeCertificadoSanitarioZelmar);
    EXPECT_EQ(texto(1, 27, 89), QString(34, u'K'));
    EXPECT_EQ(texto(1, 30, 32), u"14:30:00"_s);
    EXPECT_EQ(texto(1, 31, 64), u"03"_s);
    EXPECT_EQ(linha(1, 34), (QStringList{"C87 |05|", "C95 |Dezembro|", "C132 |23|"}));

    // Seal time 0 and copies 0: neither printed; DIVERSOS without a typed consignee.
    reinicia();
    pedido(10, 1);
    produtos(10, 2);
    prepara({10});
    janela->bDiversos = true;
    janela->bDiversosVerificado = true;
    imprime(ImprimeCertificadoSanitarioZelmar);
    EXPECT_EQ(texto(1, 30, 32), u"<nada>"_s);
    EXPECT_EQ(texto(1, 31, 64), u"<nada>"_s);
    EXPECT_EQ(texto(1, 27, 89), u"DIVERSOS"_s);
    EXPECT_EQ(texto(1, 29, 84), u"DIVERSOS"_s);

    // The transfer split replaces shipping point, brand, origin, sender and
    // shipper even when its edits are empty.
    reinicia();
    pedido(10, 1);
    produtos(10, 2);
    prepara({10});
    janela->CheckBox2.Checked = true;
    janela->edtMarca.Text = u"MARCA TRANSF"_s;
    imprime(ImprimeGuiaTransitoZelmar);
    EXPECT_EQ(texto(1, 26, 30), u"MARCA TRANSF"_s);
    // An empty string here means that an empty text was printed at that position; a position with
    // no print call would read "<nada>". So the test proves that the empty transfer fields replace
    // the order's values instead of falling back to them.
    EXPECT_EQ(texto(1, 25, 36), QString());
    EXPECT_EQ(texto(1, 27, 44), QString());
    EXPECT_EQ(texto(1, 27, 102), QString());
}

TEST_F(FamiliaCTest, EmptyEdibleCheckShowsTheMessageAndTouchesNothing)
{
    pedido(10, 1);
    produtos(10, 2);
    prepara({10});
    // Deleted after prepara, so the window is ready to print while the edible check finds no
    // product.
    executa(u"DELETE FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 0"_s);
    // Clears the statements recorded during the preparation, so that the count below covers the
    // print alone.
    enviados.clear();
    // The routine tells the user and then aborts. Nothing may have been printed by then, and the
    // check itself must be the only statement sent, so no lot has been marked.
    EXPECT_THROW(imprime(ImprimeCertificadoSanitarioZelmar), rtl::EAbort);
    EXPECT_EQ(mensagens, QStringList{u"Não há produtos para imprimir!"_s});
    EXPECT_TRUE(lista().isEmpty());
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_EQ(enviados[0].split(u"\r\n"_s, Qt::SkipEmptyParts), linhasVerificaComestivelC(u"/*PRG#8992*/"_s));
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA WHERE TIPO_DOCUMENTO IS NOT NULL"_s).toInt(), 0);
}

// Marking writes the document's type letter and number on the lots. The letter follows the
// window's radio group and not the routine: the same guide marks G at index 0 and C at 1 and 2.
TEST_F(FamiliaCTest, LotsOfTheSelectedOrdersAndTheCompanysPlantAreMarkedOnce)
{
    struct Caso {
        int documento;
        const char* letra;
    };
    for (const Caso& c : {Caso{0, "G"}, Caso{1, "C"}, Caso{2, "C"}}) {
        SCOPED_TRACE(c.documento);
        reinicia();
        pedido(10, 1);
        produtos(10, 3);
        lote(90001, 1002, u"5678"_s);   // another plant's lot
        pedido(20, 1);
        produtos(20, 1);                               // an order not selected
        // Only order 10 is selected, for company 1; 4321 is the document number that the marked
        // lots must carry.
        prepara({10}, 1, 4321);
        janela->DevudeRadioGroup1.ItemIndex = c.documento;
        imprime(ImprimeGuiaTransitoZelmar);
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA WHERE TIPO_DOCUMENTO = '%1' "
                                       "AND NUMERO_DOCUMENTO = 4321"_s
                            .arg(QLatin1String(c.letra)))
                      .toInt(),
                  3);
        // Two lots stay unmarked: the one of plant 5678, and the one of order 20, which was not
        // selected.
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA WHERE TIPO_DOCUMENTO IS NULL"_s).toInt(), 2);
        int marcacoes = 0;
        // The marking must be sent as one statement for the whole print, and no statement may
        // contain a COMMIT. The transaction belongs to the host and has to be still open
        // afterwards, so that the host can undo the marks.
        for (const QString& sql : enviados) {
            if (sql.contains(QLatin1String("FOR REG IN (SELECT LE.ID_LOTE_ENTRADA"))) ++marcacoes;
            EXPECT_FALSE(sql.contains(QLatin1String("COMMIT"), Qt::CaseInsensitive));
        }
        EXPECT_EQ(marcacoes, 1);
        EXPECT_TRUE(host->inTransaction());
    }
}

TEST_F(FamiliaCTest, EmptyReportQueryPrintsOnePageAndMarksNothing)
{
    pedido(10, 1);
    produtos(10, 1);
    prepara({10});
    // Cancelling the invoice empties the report query. It was already open from prepara, so it has
    // to be closed and opened again to lose its rows.
    executa(u"UPDATE ZORPA_MAT.NOTA_SAIDA SET SITUACAO = 'C'"_s);
    janela->Q_Relatorio.Close();
    janela->Q_Relatorio.Open();
    ASSERT_TRUE(janela->Q_Relatorio.IsEmpty());
    imprime(ImprimeGuiaTransitoZelmar);
    EXPECT_EQ(paginas(), 1);
    EXPECT_EQ(linhasNaColuna(1, 13, estrelas(125)), faixa(12, 23));
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA WHERE TIPO_DOCUMENTO IS NOT NULL"_s).toInt(), 0);
}

// ---- Nastova --------------------------------------------------------------------

TEST_F(FamiliaCTest, NastovaCertificateAndBothGuideLayouts)
{
    imprimeLinhas(ImprimeCertificadoSanitarioNastova, 11);
    EXPECT_EQ(linhasNaColuna(1, 5, u"PRODUTO"_s), faixa(14, 23));
    EXPECT_EQ(texto(1, 24, 20), u"5010"_s);
    EXPECT_EQ(texto(1, 25, 125), u"CONTINUA..."_s);
    EXPECT_EQ(linha(1, 33), (QStringList{"C95 |02|", "C105 |Abril|", "C134 |24|"}));

    // Clear layout, 10 rows: the 10th on page 2 at line 15; block from 25, CONTINUA at 26.
    reinicia();
    pedido(10, 1);
    produtos(10, 10);
    prepara({10});
    janela->edit_embarcador.Text = u"EMBARCADOR DIGITADO"_s;
    imprime(ImprimeGuiaTransitoNastova);
    EXPECT_EQ(linhasNaColuna(1, 8, u"PRODUTO"_s), faixa(15, 23));
    EXPECT_EQ(linhasNaColuna(2, 8, u"PRODUTO"_s), QList<int>{15});
    EXPECT_EQ(texto(1, 25, 25), u"5010"_s);
    EXPECT_EQ(texto(1, 26, 125), u"CONTINUA..."_s);
    // Line 29 has the row's shipper, line 30 the routine's (the typed one).
    EXPECT_EQ(texto(1, 29, 95), u"EMBARCADOR SA"_s);
    EXPECT_EQ(linha(1, 30), (QStringList{"C30 |RODOVIARIO|", "C55 |EMBARCADOR DIGITADO|", "C90 |SAO PAULO - SP|"}));
    EXPECT_EQ(texto(1, 35, 50), u"           Campo Grande,"_s);

    // Set layout: rows 16 to 27, block 29 to 41, date at 49.
    reinicia();
    pedido(10, 1);
    produtos(10, 3);
    prepara({10});
    // Set after prepara, because reinicia leaves the window with the clear layout.
    janela->bLayoutAlternativo = true;
    janela->edit_consignatario.Text = QString(40, u'K');
    imprime(ImprimeGuiaTransitoNastova);
    EXPECT_EQ(linhasNaColuna(1, 8, u"PRODUTO"_s), faixa(16, 18));
    // The body of this layout has twelve lines, 16 to 27. Three rows leave nine filler lines, 128
    // characters wide.
    EXPECT_EQ(linhasNaColuna(1, 8, estrelas(128)), faixa(19, 27));
    EXPECT_EQ(texto(1, 16, 114), u"CAIXAS"_s);
    EXPECT_EQ(texto(1, 29, 32), u"5010"_s);
    EXPECT_EQ(texto(1, 33, 103), QString(40, u'K'));
    EXPECT_EQ(texto(1, 41, 75), u"<nada>"_s);   // copies 0
    EXPECT_EQ(linha(1, 49), (QStringList{"C50 |           Campo Grande,|", "C92 |02|", "C103 |Abril|", "C134 |24|"}));
}

// ---- Pelvora --------------------------------------------------------------------

TEST_F(FamiliaCTest, PelvoraCertificateFollowsTheEdibleFlag)
{
    // One row per value of COMESTIVEL, with the positions that change. The positions below the
    // body are checked as distances from bloco, because the block keeps its inner spacing when it
    // moves: the date is ten lines down, on 35 for a block at 25 and on 34 for one at 24.
    struct Caso {
        int comestivel;
        int primeira, ultima, colPeso, bloco, colDia;
        bool transporte;
    };
    const Caso casos[] = {
        {1, 15, 24, 72, 25, 94, true},
        {0, 12, 23, 76, 25, 75, false},
        {2, 12, 23, 76, 24, 75, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comestivel);
        reinicia();
        pedido(10, 1);
        produtos(10, 3);
        executa(u"UPDATE ZORPA_VEN.PRODUTO SET COMESTIVEL = :c"_s, {db::BindValue{u"c"_s, double(c.comestivel)}});
        prepara({10});
        // The typed sender and issue date are set only to prove that this certificate ignores
        // them: it prints the order's sender and today's date.
        janela->edit_remetente.Text = u"NAO VAI"_s;
        janela->edit_data_emissao.Date = rtl::EncodeDate(2020, 1, 1);
        imprime(ImprimeCertificadoSanitarioPelvora);
        EXPECT_EQ(linhasNaColuna(1, 4, u"PRODUTO"_s), faixa(c.primeira, c.primeira + 2));
        EXPECT_EQ(linhasNaColuna(1, 4, estrelas(132)), faixa(c.primeira + 3, c.ultima));
        EXPECT_EQ(texto(1, c.primeira, c.colPeso), u"      1.000,500"_s);
        EXPECT_EQ(texto(1, c.bloco, 22), u"5010"_s);
        EXPECT_EQ(texto(1, c.bloco + 2, 89), u"REMETENTE SA"_s);
        EXPECT_EQ(texto(1, c.bloco + 2, 33), c.transporte ? u"CAMPO GRANDE"_s : u"<nada>"_s);
        // In the edible layout a copies value of 0 prints as 00, unlike the Zelmar forms, which
        // leave the position empty.
        EXPECT_EQ(texto(1, c.bloco + 8, 71), c.transporte ? u"00"_s : u"<nada>"_s);
        EXPECT_EQ(texto(1, c.bloco + 10, c.colDia), u"02"_s);   // today, not the typed date
        EXPECT_EQ(texto(1, c.bloco + 10, 62),
                  c.transporte ? u"            Campo Grande - MS,"_s : u"<nada>"_s);
    }
}

TEST_F(FamiliaCTest, PelvoraMixedProductsPrintAsEdibleAndTheGuideItsOwnLayout)
{
    pedido(10, 1);
    produtos(10, 2);
    executa(u"UPDATE ZORPA_VEN.PRODUTO SET COMESTIVEL = 0 WHERE SEQUENCIAL_PRODUTO = 1001"_s);
    prepara({10});
    imprime(ImprimeCertificadoSanitarioPelvora);
    EXPECT_EQ(linhasNaColuna(1, 4, u"PRODUTO"_s), faixa(15, 16));

    reinicia();
    imprimeLinhas(ImprimeGuiaTransitoPelvora, 11);
    EXPECT_EQ(linhasNaColuna(1, 5, u"PRODUTO"_s), faixa(15, 24));
    EXPECT_EQ(texto(1, 26, 20), u"5010"_s);
    EXPECT_EQ(texto(1, 26, 125), u"CONTINUA..."_s);
    EXPECT_EQ(texto(1, 34, 70), u"00"_s);
    EXPECT_EQ(linha(1, 36), (QStringList{"C95 |02|", "C108 |Abril|", "C131 |24|"}));
    EXPECT_EQ(linhasNaColuna(2, 5, u"PRODUTO"_s), QList<int>{15});
}

// ---- Fenwara --------------------------------------------------------------------

TEST_F(FamiliaCTest, FenwaraBreaksAndContinuaLines)
{
    // Certificate, 23 rows: 22 on page 1, CONTINUA on the line of row 22.
    imprimeLinhas(ImprimeCertificadoSanitarioFenwara, 23);
    ASSERT_EQ(paginas(), 2);
    EXPECT_EQ(linhasNaColuna(1, 7, u"PRODUTO"_s), faixa(15, 36));
    EXPECT_EQ(texto(1, 36, 135), u"CONTINUA..."_s);
    EXPECT_EQ(linhasNaColuna(2, 7, u"PRODUTO"_s), QList<int>{15});
    EXPECT_EQ(linhasNaColuna(2, 7, estrelas(150)), faixa(16, 36));
    // 1 + ... + 22 = 253, and 253 x 1000,5 = 253.126,5. Row 23 is left for the total of page 2.
    EXPECT_EQ(texto(1, 38, 93), u"    253.126,500"_s);   // rows 1 to 22
    EXPECT_EQ(texto(1, 15, 113), u"        1,00"_s);
    // The year at column 152 fits the host's form.
    EXPECT_EQ(linha(1, 51), (QStringList{"C67 |            Campo Grande|", "C115 |02|", "C124 |Abril|", "C152 |2024|"}));
    EXPECT_TRUE(janela->RDprint1.Erros().isEmpty()) << janela->RDprint1.Erros().join(u'\n').toStdString();

    // Guide, 22 rows: 21 on page 1, CONTINUA at the counter (36).
    reinicia();
    imprimeLinhas(ImprimeGuiaTransitoFenwara, 22);
    EXPECT_EQ(linhasNaColuna(1, 7, u"PRODUTO"_s), faixa(15, 35));
    EXPECT_EQ(texto(1, 36, 135), u"CONTINUA..."_s);
    EXPECT_EQ(linhasNaColuna(2, 7, u"PRODUTO"_s), QList<int>{15});
    // The quantity has the same column as on the certificate but a narrower field, 9 characters
    // instead of 12.
    EXPECT_EQ(texto(1, 15, 113), u"     1,00"_s);
}

TEST_F(FamiliaCTest, FenwaraDateLinesTakeASecondLine)
{
    pedido(10, 1);
    produtos(10, 13);
    executa(u"UPDATE ZORPA_VEN.PRODUTO SET DIAS_VALIDADE = 90"_s);
    prepara({10});
    // The date lines need this box as well as the validity days; the second half of the test has
    // the days with the box clear and gets one line per product.
    janela->CheckBox1.Checked = true;
    imprime(ImprimeCertificadoSanitarioFenwara);
    ASSERT_EQ(paginas(), 2);
    // With its date line each product takes two lines, so the 22 lines of the body hold eleven
    // products and the other two go to page 2.
    EXPECT_EQ(linhasNaColuna(1, 7, u"PRODUTO"_s), (QList<int>{15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35}));
    // Validity is production plus DIAS_VALIDADE: 10 March plus 90 days is 8 June. The text has 41
    // characters, so 109 asterisks fill the line to 150.
    const QString datas = u"PRODUCAO: 10/03/2024 VALIDADE: 08/06/2024"_s;
    EXPECT_EQ(texto(1, 16, 7), datas + estrelas(150 - int(datas.size())));
    EXPECT_EQ(texto(1, 36, 135), u"CONTINUA..."_s);   // the date line of row 11

    // Box clear: no date lines.
    reinicia();
    pedido(10, 1);
    produtos(10, 2);
    executa(u"UPDATE ZORPA_VEN.PRODUTO SET DIAS_VALIDADE = 90"_s);
    prepara({10});
    imprime(ImprimeGuiaTransitoFenwara);
    EXPECT_EQ(linhasNaColuna(1, 7, u"PRODUTO"_s), faixa(15, 16));
}

TEST_F(FamiliaCTest, FenwaraObservationIsTheMemoAlone)
{
    pedido(10, 1, u"OBSERVACAO DO PEDIDO"_s);
    produtos(10, 1);
    prepara({10});
    // The general observation and the order's own are filled in only to show that they are left
    // out here, while the Zelmar certificate would join them to the memo.
    janela->edObsGeral.Text = u"GERAL"_s;
    janela->Memo1.SetText(QString(140, u'm'));
    imprime(ImprimeCertificadoSanitarioFenwara);
    // 5 characters of label and 140 of memo need 5 asterisks to reach 150, all on one line.
    EXPECT_EQ(texto(1, 16, 7), u"OBS: "_s + QString(140, u'm') + estrelas(5));
    EXPECT_EQ(linhasNaColuna(1, 7, estrelas(150)), faixa(17, 36));
}

// ---- Bervan and the Gravona guide ---------------------------------------------

TEST_F(FamiliaCTest, BervanGuideRowsMemoLinesAndBlocks)
{
    // 12 rows, empty memo: no asterisk line, one block.
    imprimeLinhas(ImprimeGuiaTransitoBervan, 12);
    EXPECT_EQ(paginas(), 1);
    EXPECT_EQ(linhasNaColuna(1, 10, u"PRODUTO"_s), faixa(11, 22));
    EXPECT_TRUE(linhasNaColuna(1, 8, u"*"_s).isEmpty());
    EXPECT_EQ(texto(1, 23, 25), u"5010"_s);   // the Bervan block

    // 13 rows: row 13 and the asterisk line on page 2.
    reinicia();
    imprimeLinhas(ImprimeGuiaTransitoBervan, 13);
    ASSERT_EQ(paginas(), 2);
    EXPECT_EQ(linhasNaColuna(2, 10, u"PRODUTO"_s), QList<int>{11});
    // A single line closes the list here; the rest of the body is not filled with asterisks as on
    // the Zelmar forms.
    EXPECT_EQ(texto(2, 12, 8), estrelas(73));
    EXPECT_EQ(ocorrencias(u"CONTINUA..."_s), 0);

    // A memo of three lines from line 21: page block and new page before line 3.
    reinicia();
    pedido(10, 1);
    produtos(10, 9);
    prepara({10});
    janela->Memo1.SetText(u"PRIMEIRA\r\nSEGUNDA\r\nTERCEIRA"_s);
    imprime(ImprimeGuiaTransitoBervan);
    EXPECT_EQ(texto(1, 20, 8), estrelas(73));
    EXPECT_EQ(linha(1, 21), (QStringList{"C6 |OBS : |", "C6 |      PRIMEIRA|"}));
    EXPECT_EQ(linha(1, 22), (QStringList{"C6 |      SEGUNDA|"}));
    EXPECT_EQ(linha(2, 11), (QStringList{"C6 |OBS : |", "C6 |      TERCEIRA|"}));
}

TEST_F(FamiliaCTest, TheCompanysParametersChooseTheBlockOnEveryPage)
{
    // The Complementar block needs the first parameter at 1 and the second at 0. A second
    // parameter of 5 cancels the choice even with the first at 1.
    struct Caso {
        int imprimeDados, somaFrete;
        bool complementar;
    };
    for (const Caso& c : {Caso{1, 0, true}, Caso{1, 5, false}, Caso{0, 0, false}}) {
        SCOPED_TRACE(c.somaFrete);
        reinicia();
        parametrosVenda(c.imprimeDados, c.somaFrete);
        imprimeLinhas(ImprimeGuiaTransitoBervan, 13);
        ASSERT_EQ(paginas(), 2);
        // Both pages are checked because the block is printed once per page, and the choice must
        // not change after the break.
        for (int p = 1; p <= 2; ++p) {
            EXPECT_EQ(texto(p, 26, 31), c.complementar ? u"GRAVONA"_s : u"<nada>"_s);
            EXPECT_EQ(texto(p, 23, 25), c.complementar ? u"<nada>"_s : u"5010"_s);
        }
    }
    // The Gravona guide chooses the same way, between its own block and the
    // Complementar one; 10 rows make two pages of 9.
    for (const Caso& c : {Caso{1, 0, true}, Caso{1, 5, false}}) {
        SCOPED_TRACE(c.somaFrete);
        reinicia();
        parametrosVenda(c.imprimeDados, c.somaFrete);
        imprimeLinhas(ImprimeGuiaTransitoGravona, 10);
        ASSERT_EQ(paginas(), 2);
        EXPECT_EQ(linhasNaColuna(1, 10, u"PRODUTO"_s), faixa(13, 21));
        EXPECT_EQ(linhasNaColuna(2, 10, u"PRODUTO"_s), QList<int>{13});
        EXPECT_EQ(texto(2, 14, 8), estrelas(73));
        for (int p = 1; p <= 2; ++p) {
            EXPECT_EQ(texto(p, 26, 31), c.complementar ? u"GRAVONA"_s : u"CAMPO GRANDE"_s);
            // The two blocks print the same text one line apart, 22 in the Complementar and 23 in
            // the Gravona one, so the line alone tells them apart.
            EXPECT_EQ(texto(p, c.complementar ? 22 : 23, 25), u"5010"_s);
        }
    }
}

TEST_F(FamiliaCTest, GelmoraGuideOwnBlock)
{
    pedido(10, 1, u"OBSERVACAO DO PEDIDO"_s);
    produtos(10, 2);
    prepara({10});
    janela->edit_remetente.Text = u"REMETENTE DIGITADO"_s;
    imprime(ImprimeGuiaTransitoBervanGelmora);
    EXPECT_EQ(texto(1, 11, 2), u"PRODUTO 10-01"_s);
    EXPECT_EQ(texto(1, 13, 2), estrelas(76));
    EXPECT_EQ(texto(1, 24, 91), u"     3,00"_s);
    EXPECT_EQ(texto(1, 26, 84), u"REMETENTE DIGITADO"_s);
    EXPECT_EQ(texto(1, 28, 47), u",1234"_s);
    EXPECT_EQ(linha(1, 35), (QStringList{"C40 |            Campo Grande|", "C81 |02|", "C91 |Abril|"}));
    // The year stands alone on the line below the day and month, in four digits. Under METODO_C
    // the date fits one line, 34, with a two-digit year.
    EXPECT_EQ(linha(1, 36), (QStringList{"C120 |2024|"}));
    EXPECT_EQ(texto(1, 32, 10), u"<nada>"_s);

    // Under METODO_C: label, blank prefix, observation and the short date line.
    reinicia();
    // Called after reinicia and before the order is created, so the setting is in place when the
    // routine runs.
    metodoC();
    pedido(10, 1, u"OBSERVACAO DO PEDIDO"_s);
    produtos(10, 2);
    prepara({10});
    imprime(ImprimeGuiaTransitoBervanGelmora);
    EXPECT_EQ(linha(1, 28), (QStringList{"C28 |S.I.F.|", "C33 | 1234|", "C84 |EMBARCADOR SA|"}));
    EXPECT_EQ(texto(1, 32, 10), u"OBSERVACAO DO PEDIDO"_s);
    EXPECT_EQ(linha(1, 34), (QStringList{"C20 |            Campo Grande|", "C70 |02|", "C90 |Abril|", "C115 |24|"}));
}

// ---- Dravane --------------------------------------------------------------------

TEST_F(FamiliaCTest, DravaneIsOnePageAndKeepsTheUsersMemo)
{
    imprimeLinhas(ImprimeGuiaTransitoDravane, 5);
    EXPECT_EQ(linhasNaColuna(1, 7, u"PRODUTO"_s), faixa(15, 19));
    EXPECT_EQ(texto(1, 20, 6), estrelas(73));
    EXPECT_EQ(texto(1, 27, 26), u"5010"_s);

    // Thirteen rows: all on the one page, over the block's lines.
    reinicia();
    imprimeLinhas(ImprimeGuiaTransitoDravane, 13);
    EXPECT_EQ(paginas(), 1);
    EXPECT_EQ(linhasNaColuna(1, 7, u"PRODUTO"_s), faixa(15, 27));
    EXPECT_TRUE(linhasNaColuna(1, 6, u"*"_s).isEmpty());

    // The order's observation follows the memo's last line; the memo the user
    // typed is the same after the print.
    reinicia();
    pedido(10, 1, u"OBSERVACAO DO PEDIDO"_s);
    produtos(10, 2);
    prepara({10});
    janela->Memo1.SetText(u"LINHA UM\r\nLINHA DOIS"_s);
    imprime(ImprimeGuiaTransitoDravane);
    // Label and memo line are two texts at the same column. The memo line begins with six blanks,
    // the length of "OBS : ", so the label stays readable.
    EXPECT_EQ(linha(1, 18), (QStringList{"C6 |OBS : |", "C6 |      LINHA UM|"}));
    // The order's observation is joined to the last memo line with one blank, not printed on a
    // line of its own. The join is made for the print only, as the check of Memo1 below shows.
    EXPECT_EQ(linha(1, 19), (QStringList{"C6 |      LINHA DOIS OBSERVACAO DO PEDIDO|"}));
    EXPECT_EQ(janela->Memo1.Text(), u"LINHA UM\r\nLINHA DOIS"_s);

    // No row: no asterisk line, the memo from line 15.
    reinicia();
    pedido(10, 1, u"SO OBS"_s);
    produtos(10, 1);
    prepara({10});
    executa(u"UPDATE ZORPA_MAT.NOTA_SAIDA SET SITUACAO = 'C'"_s);
    janela->Q_Relatorio.Close();
    janela->Q_Relatorio.Open();
    imprime(ImprimeGuiaTransitoDravane);
    EXPECT_TRUE(linhasNaColuna(1, 6, u"*"_s).isEmpty());
}

// ---- Gravona certificate -----------------------------------------------------

TEST_F(FamiliaCTest, GravonaCertificateFinalizadoAndMemoPieces)
{
    // Column 140 is beyond the window's 136: on the design page it is refused and told.
    pedido(10, 1);
    produtos(10, 10);
    prepara({10});
    janela->RDprint1.TamanhoQteColunas = 136;
    imprime(ImprimeCertificadoSanitarioGravona);
    EXPECT_TRUE(janela->RDprint1.Erros().contains(u"Erro #09 - (POSIÇÃO INVÁLIDA) Linha 21, Coluna 140"_s));

    // On a wider page, 10 rows: FINALIZADO on line 21, no asterisk line.
    reinicia();
    janela->RDprint1.TamanhoQteColunas = 160;
    imprimeLinhas(ImprimeCertificadoSanitarioGravona, 10);
    EXPECT_EQ(paginas(), 1);
    EXPECT_EQ(texto(1, 21, 140), u"FINALIZADO   "_s);
    EXPECT_TRUE(linhasNaColuna(1, 15, u"*"_s).isEmpty());

    // 9 rows: no FINALIZADO, an asterisk line at 21.
    reinicia();
    janela->RDprint1.TamanhoQteColunas = 160;
    imprimeLinhas(ImprimeCertificadoSanitarioGravona, 9);
    EXPECT_EQ(ocorrencias(u"FINALIZADO   "_s), 0);
    EXPECT_EQ(texto(1, 21, 15), estrelas(89));

    // 11 rows: CONTINUA on 21, row 11 and FINALIZADO on page 2's line 12.
    reinicia();
    janela->RDprint1.TamanhoQteColunas = 160;
    imprimeLinhas(ImprimeCertificadoSanitarioGravona, 11);
    ASSERT_EQ(paginas(), 2);
    EXPECT_EQ(texto(1, 21, 140), u"CONTINUA..."_s);
    EXPECT_EQ(texto(2, 12, 20), u"PRODUTO 10-11"_s);
    // FINALIZADO goes beside the last row, here on page 2, and the asterisk line follows below it
    // because there is room.
    EXPECT_EQ(texto(2, 12, 140), u"FINALIZADO   "_s);
    EXPECT_EQ(texto(2, 13, 15), estrelas(89));

    // A memo of 300 characters: three pieces.
    reinicia();
    pedido(10, 1);
    produtos(10, 2);
    prepara({10});
    // The memo is cut into pieces of 126: two full ones and one of 48. Two rows and the asterisk
    // line take 12 to 14, so the pieces start at 15, with no label and no padding.
    janela->Memo1.SetText(QString(126, u'a') + QString(126, u'b') + QString(48, u'c'));
    imprime(ImprimeCertificadoSanitarioGravona);
    EXPECT_EQ(linha(1, 15), (QStringList{"C15 |" + QString(126, u'a') + "|"}));
    EXPECT_EQ(linha(1, 16), (QStringList{"C15 |" + QString(126, u'b') + "|"}));
    EXPECT_EQ(linha(1, 17), (QStringList{"C15 |" + QString(48, u'c') + "|"}));

    // A memo of 1 character: one piece; of blanks: none.
    reinicia();
    pedido(10, 1);
    produtos(10, 2);
    prepara({10});
    janela->Memo1.SetText(u"z"_s);
    imprime(ImprimeCertificadoSanitarioGravona);
    EXPECT_EQ(linha(1, 15), (QStringList{"C15 |z|"}));
    EXPECT_TRUE(linha(1, 16).isEmpty());

    // Beyond 378 characters the memo goes on, over the page break, instead of being cut.
    reinicia();
    pedido(10, 1);
    produtos(10, 2);
    prepara({10});
    janela->Memo1.SetText(QString(126 * 8, u'a') + u"FIM"_s);
    imprime(ImprimeCertificadoSanitarioGravona);
    ASSERT_EQ(paginas(), 2);
    EXPECT_EQ(linhasNaColuna(1, 15, u"aaa"_s), faixa(15, 21));
    EXPECT_EQ(linhasNaColuna(2, 15, u"aaa"_s), QList<int>{12});
    EXPECT_EQ(linha(2, 13), (QStringList{"C15 |FIM|"}));
}

TEST_F(FamiliaCTest, GravonaCertificateUnderMetodoCMovesTenColumnsLeft)
{
    // Without METODO_C the product starts at column 20; with it, at column 10.
    metodoC();
    imprimeLinhas(ImprimeCertificadoSanitarioGravona, 2);
    EXPECT_EQ(linha(1, 12), (QStringList{"C10 |PRODUTO 10-01|", "C88 |      1.000,500|", "C107 |        1,00|", "C127 |CAIXAS|"}));
    // The block takes the stored page totals under METODO_C.
    EXPECT_EQ(texto(1, 22, 80), u"Totais"_s);
    // The page totals are those of the two rows: 1000,5 + 2001,0 = 3001,5 and 1 + 2 = 3, printed
    // in the same columns as the rows' own values.
    EXPECT_EQ(texto(1, 22, 88), u"      3.001,500"_s);
    EXPECT_EQ(texto(1, 22, 107), u"        3,00"_s);
}
