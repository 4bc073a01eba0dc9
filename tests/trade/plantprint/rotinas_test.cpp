// What the library supplies for the certificate window: the DIVERSOS
// decision, the line-break removal and the lot marking.
#include "CertificadoFixture.h"

#include "db/Field.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

using namespace certificado;

namespace {

// Checks the routines the certificate forms share: the DIVERSOS decision, the text and number
// formats, and the statement that marks lots with a document. Tests that need data use the
// fixture's database and window, while the plain text functions are called directly with literal
// values. The DIVERSOS test drives a table of these cases through one window, setting its fields
// afresh before each call. The lot tests look first at the generated lines alone and then at the
// effect on the tables, which stays inside the fixture's open transaction.
struct CasoDiversos {
    const char* nome;
    int pedidos;
    // The initial pair is what the window remembered earlier; cons and dest are what the current
    // row of Q_Relatorio returns.
    QString consInicial, destInicial, cons, dest;
    // latch feeds bDiversosVerificado and diversosAntes feeds bDiversos, as if an earlier call had
    // already decided.
    bool latch = false, diversosAntes = false;
    bool metodoC = false;
    // Used for the comparison only under METODO_C, in place of the initial pair.
    QString consPrimeira, destPrimeira;
    bool esperado;
};

}  // namespace

TEST_F(CertificadoTest, VerificaDiversosDecidesOncePerPrint)
{
    // DIVERSOS needs more than one order and a difference in both consignee and destination. Text
    // is compared exactly, so "a" differs from "A" and "A " from "A". The two METODO_C cases set
    // the initial pair to give the opposite answer: in the last one Z and Z differ from B and Y,
    // yet the equal first line makes it false.
    const CasoDiversos casos[] = {
        {"both differ, two orders", 2, "A", "X", "B", "Y", false, false, false, {}, {}, true},
        {"one order never DIVERSOS", 1, "A", "X", "B", "Y", false, false, false, {}, {}, false},
        {"consignee differs, destination equal", 2, "A", "X", "B", "X", false, false, false, {}, {}, false},
        {"destination differs, consignee equal", 3, "A", "X", "A", "Y", false, false, false, {}, {}, false},
        {"case counts", 2, "a", "x", "A", "X", false, false, false, {}, {}, true},
        {"blanks count", 2, "A ", "X ", "A", "X", false, false, false, {}, {}, true},
        {"latch keeps the earlier decision (set)", 2, "A", "X", "A", "X", true, true, false, {}, {}, true},
        {"latch keeps the earlier decision (clear)", 2, "A", "X", "B", "Y", true, false, false, {}, {}, false},
        {"METODO_C compares against the first line", 2, "B", "Y", "B", "Y", false, false, true, "", "", true},
        {"METODO_C with equal first line", 2, "Z", "Z", "B", "Y", false, false, true, "B", "Y", false},
    };
    executa(u"INSERT INTO ZORPA.CONFIG_ZORPA (ID_CONFIG, CALCULO_FATURAMENTO) VALUES (1, 'METODO_A')"_s);
    for (const CasoDiversos& c : casos) {
        SCOPED_TRACE(c.nome);
        // The other cases store the method's name in lower case, which must not count as METODO_C.
        executa(u"UPDATE ZORPA.CONFIG_ZORPA SET CALCULO_FATURAMENTO = :c"_s,
                {db::BindValue{u"c"_s, c.metodoC ? u"METODO_C"_s : u"metodo_c"_s}});
        // The same query object serves every case, so it is closed and its text cleared before the
        // new one-row SELECT is added.
        janela->Q_Relatorio.Close();
        janela->Q_Relatorio.SQL().Clear();
        janela->Q_Relatorio.SQL().Add(u"SELECT %1 CONSIGNATARIO, %2 DESTINO FROM DUAL"_s
                                          .arg(rtl::QuotedStr(c.cons), rtl::QuotedStr(c.dest)));
        janela->Q_Relatorio.Open();
        janela->nQuantidadePedidos = c.pedidos;
        janela->vConsignatarioInicial = c.consInicial;
        janela->vDestinoInicial = c.destInicial;
        janela->vConsignatarioPrimeiraLinha = c.consPrimeira;
        janela->vDestinoPrimeiraLinha = c.destPrimeira;
        janela->bDiversosVerificado = c.latch;
        janela->bDiversos = c.diversosAntes;
        VerificaDiversos(*janela, base);
        EXPECT_EQ(janela->bDiversos, c.esperado);
        EXPECT_TRUE(janela->bDiversosVerificado);
        // The current values are stored even when the latch skips the decision, so these two
        // checks hold for the latched cases too.
        EXPECT_EQ(janela->vConsignatarioAtual, c.cons);
        EXPECT_EQ(janela->vDestinoAtual, c.dest);
    }
}

TEST(RemoveQuebraLinha, LineBreaksBecomeBlanksOneForOne)
{
    // CR and LF are replaced separately, so a CR LF pair gives two blanks and the text keeps its
    // length.
    EXPECT_EQ(RemoveQuebraLinha(u"a\r\nb"_s), u"a  b"_s);
    EXPECT_EQ(RemoveQuebraLinha(u"sem quebra"_s), u"sem quebra"_s);
    EXPECT_EQ(RemoveQuebraLinha(u"\nção\r"_s), u" ção "_s);
}

TEST(MarcaLotes, StatementLinesCarryTheRoutinesTags)
{
    MarcacaoLotes m;
    m.tagSelecao = u"/*PRG# 8274*/"_s;
    m.tagUpdate = u"/*PRG# 8274*/"_s;
    const QStringList l = linhasMarcaLotes(m);
    ASSERT_EQ(l.size(), 21);
    EXPECT_EQ(l[1], u"FOR REG IN (SELECT /*PRG# 8274*/ LE.ID_LOTE_ENTRADA"_s);
    EXPECT_EQ(l[12], u"AND IP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"_s);
    EXPECT_EQ(l[13], u"AND IP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)"_s);
    EXPECT_EQ(l[15], u"UPDATE /*PRG# 8274*/ ZORPA_PCP.LOTE_ENTRADA"_s);
    // Without a tag no extra blank may remain: SELECT and UPDATE are followed by exactly one.
    m.tagSelecao.clear();
    m.tagUpdate.clear();
    m.forma = MarcacaoLotes::PorSelecao;
    const QStringList s = linhasMarcaLotes(m);
    // The selection form has one line less, because a single IN over clausula_in replaces the two
    // bound conditions. The update therefore moves from index 15 to 14.
    ASSERT_EQ(s.size(), 20);
    EXPECT_EQ(s[1], u"FOR REG IN (SELECT LE.ID_LOTE_ENTRADA"_s);
    EXPECT_EQ(s[11], u"AND TO_CHAR(E.SIF) = LE.CODIGO_SIF"_s);
    EXPECT_EQ(s[12], u"AND IP.SEQUENCIAL_PEDIDO IN (select numero from zorpa.clausula_in where chave = 0))"_s);
    EXPECT_EQ(s[14], u"UPDATE ZORPA_PCP.LOTE_ENTRADA"_s);
    EXPECT_EQ(s.last(), u"END;"_s);
}

TEST_F(CertificadoTest, LotsOfTheCompanysPlantOnlyAreMarkedInTheHostsTransaction)
{
    pedido(10, 1);
    produtos(10, 2);            // lots 10010 and 10020 of SIF 1234, the company's plant
    lote(90001, 1001, u"5678"_s);   // a lot of another plant on the same item
    MarcacaoLotes m;
    m.sequencialPedido = 10;
    m.sequencialProduto = 1001;
    m.tipoDocumento = u"C"_s;
    m.numeroDocumento = 41;
    MarcaLotesDocumento(base, m);
    // Reads a lot's mark as type/number. A lot without a mark gives -/0, since both columns go
    // through NVL.
    auto marca = [&](int id) {
        return valor(u"SELECT NVL(TIPO_DOCUMENTO, '-') || '/' || NVL(NUMERO_DOCUMENTO, 0) FROM ZORPA_PCP.LOTE_ENTRADA "
                                    "WHERE ID_LOTE_ENTRADA = %1"_s.arg(id)).toString();
    };
    EXPECT_EQ(marca(10010), u"C/41"_s);
    EXPECT_EQ(marca(10020), u"-/0"_s);     // another product
    EXPECT_EQ(marca(90001), u"-/0"_s);     // another plant
    // Marking again overwrites; a selection without lots changes nothing and raises nothing.
    m.tipoDocumento = u"G"_s;
    m.numeroDocumento = 42;
    MarcaLotesDocumento(base, m);
    EXPECT_EQ(marca(10010), u"G/42"_s);
    // Order 999 has no items, so the block's loop runs zero times.
    m.sequencialPedido = 999;
    EXPECT_NO_THROW(MarcaLotesDocumento(base, m));
    // No commit: the host's transaction is still open and its rollback takes the marks back.
    for (const QString& sql : enviados) EXPECT_FALSE(sql.contains(QLatin1String("COMMIT"), Qt::CaseInsensitive)) << sql.toStdString();
    ASSERT_TRUE(host->inTransaction());
    host->rollback();
    // The count is 0, not just free of marks: the test's own lots were inserted in the same
    // transaction and go with the rollback.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA"_s).toInt(), 0);
}

TEST(JanelaCertificado, MemoPresentsLineBreaksAsCrLf)
{
    TMemo memo;
    // Covers a lone LF, a CR LF pair and a lone CR. The pair must stay one break and not be
    // doubled.
    memo.SetText(u"linha 1\nlinha 2\r\nlinha 3\rfim"_s);
    EXPECT_EQ(memo.Text(), u"linha 1\r\nlinha 2\r\nlinha 3\r\nfim"_s);
}

TEST_F(CertificadoTest, StandAloneWindowReadsTheTypedProductsAndTheCompanyCity)
{
    // Inserted before PreparaAvulsa, because the checks then read the row straight from
    // Q_Certificado_Avulsa without opening it again.
    executa(u"INSERT INTO ZORPA_VEN.TEMP_CERTIFICADO_AVULSA (DESCRICAO, PESO, VOLUME, NATUREZA) "
                           "VALUES ('MIUDOS BOVINOS', 1250.5, 50, 'CAIXAS')"_s);
    TF_CertificadoInspecaoAvulsa avulsa(base);
    PreparaAvulsa(avulsa, 1);
    EXPECT_EQ(avulsa.Q_Empresa.FieldByName(u"DESCRICAO_CIDADE"_s).AsString(), u"Campo Grande - MS"_s);
    EXPECT_EQ(avulsa.Q_Certificado_Avulsa.FieldByName(u"DESCRICAO"_s).AsString(), u"MIUDOS BOVINOS"_s);
    EXPECT_DOUBLE_EQ(avulsa.Q_Certificado_Avulsa.FieldByName(u"PESO"_s).AsFloat(), 1250.5);
    EXPECT_TRUE(avulsa.RDprint1.Aberto());
    EXPECT_EQ(avulsa.RDprint1.TamanhoQteColunas, 136);
    // This second printer belongs to the fixture's main window, not to the stand-alone one.
    EXPECT_EQ(janela->RDprint2.TamanhoQteLinhas, 50);
    EXPECT_EQ(janela->RDprint2.TamanhoQteColunas, 92);
}

TEST(FormatosDoFormulario, NumbersDatesAndAlignmentAsTheFormsPrintThem)
{
    struct Caso {
        QString obtido, esperado;
    };
    // The width counts blanks and text together: 1.234,500 has 9 characters, so 15 leaves 6
    // blanks. In the city case the padding is counted on the text with its outer blanks, 30 - 19 =
    // 11, while the text itself appears without them.
    const Caso casos[] = {
        {AlinhaDireita(rtl::FormatFloat(u",0.000"_s, 1234.5), 15), u"      1.234,500"_s},
        {AlinhaDireita(rtl::FormatFloat(u",0.000"_s, 0), 15), u"          0,000"_s},
        {AlinhaDireita(rtl::FormatFloat(u",0.00"_s, 1234567.891), 10), u"1.234.567,89"_s},   // never cut
        {AlinhaDireita(rtl::FormatFloat(u",0.00"_s, 12.5), 10), u"     12,50"_s},
        {AlinhaDireita(u" Campo Grande - MS "_s, 30), u"           Campo Grande - MS"_s},
        {rtl::FormatFloat(u"00"_s, 3), u"03"_s},
        {rtl::FormatFloat(u"00"_s, 12), u"12"_s},
        {rtl::TimeToStr(rtl::EncodeTime(14, 30, 0, 0)), u"14:30:00"_s},
        {rtl::FormatDateTime(u"dd"_s, rtl::EncodeDate(2024, 4, 2)), u"02"_s},
        {rtl::FormatDateTime(u"yy"_s, rtl::EncodeDate(2024, 4, 2)), u"24"_s},
        {NomeMes(3), u"Março"_s},
        {NomeMes(12), u"Dezembro"_s},
        {ReplicaCaracter(u'x', 3), u"xxx"_s},
    };
    for (const Caso& c : casos) EXPECT_EQ(c.obtido, c.esperado);
}

TEST(TextosDoFormulario, JustifiedLinesAndSingleLineText)
{
    // "A B C" needs 2 more characters for width 7, and its two blanks get one each. "A B" needs 3
    // for width 6 and has a single blank, which takes them all and becomes four.
    struct {
        QString texto;
        int largura;
        QString esperado;
    } casos[] = {
        {u"A B C"_s, 7, u"A  B  C"_s},   // each blank doubled, left to right
        {u"A B"_s, 6, u"A    B"_s},      // past the last blank the scan adds at its place
        {u"ABC"_s, 6, u"ABC"_s},         // no blank: as it is
        {u"ABCDEF"_s, 3, u"ABC"_s},      // longer: cut
        {u"A B"_s, 3, u"A B"_s},
    };
    for (const auto& c : casos) EXPECT_EQ(JustificaTexto(c.texto, c.largura), c.esperado) << c.texto.toStdString();
    // Each line is trimmed and the lines are joined by one blank. The empty line between the two
    // LFs still counts, which is why two blanks stand before the last word.
    EXPECT_EQ(TextoEmLinhaUnica(u"  primeira \r\n segunda\n\n terceira  "_s), u"primeira segunda  terceira"_s);
}
