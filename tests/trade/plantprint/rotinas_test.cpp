// What the library supplies for the certificate window: the DIVERSOS
// decision, the line-break removal and the lot marking.
#include "CertificadoFixture.h"

#include "db/Field.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace certificado;

namespace {

struct CasoDiversos {
    const char* nome;
    int pedidos;
    QString consInicial, destInicial, cons, dest;
    bool latch = false, diversosAntes = false;
    bool metodoC = false;
    QString consPrimeira, destPrimeira;
    bool esperado;
};

}  // namespace

TEST_F(CertificadoTest, VerificaDiversosDecidesOncePerPrint)
{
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
    executa(QStringLiteral("INSERT INTO ZORPA.CONFIG_ZORPA (ID_CONFIG, CALCULO_FATURAMENTO) VALUES (1, 'METODO_A')"));
    for (const CasoDiversos& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("UPDATE ZORPA.CONFIG_ZORPA SET CALCULO_FATURAMENTO = :c"),
                {db::BindValue{QStringLiteral("c"), c.metodoC ? QStringLiteral("METODO_C") : QStringLiteral("metodo_c")}});
        janela->Q_Relatorio.Close();
        janela->Q_Relatorio.SQL().Clear();
        janela->Q_Relatorio.SQL().Add(QStringLiteral("SELECT %1 CONSIGNATARIO, %2 DESTINO FROM DUAL")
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
        EXPECT_EQ(janela->vConsignatarioAtual, c.cons);
        EXPECT_EQ(janela->vDestinoAtual, c.dest);
    }
}

TEST(RemoveQuebraLinha, LineBreaksBecomeBlanksOneForOne)
{
    EXPECT_EQ(RemoveQuebraLinha(QStringLiteral("a\r\nb")), QStringLiteral("a  b"));
    EXPECT_EQ(RemoveQuebraLinha(QStringLiteral("sem quebra")), QStringLiteral("sem quebra"));
    EXPECT_EQ(RemoveQuebraLinha(QStringLiteral("\nção\r")), QStringLiteral(" ção "));
}

TEST(MarcaLotes, StatementLinesCarryTheRoutinesTags)
{
    MarcacaoLotes m;
    m.tagSelecao = QStringLiteral("/*PRG# 8274*/");
    m.tagUpdate = QStringLiteral("/*PRG# 8274*/");
    const QStringList l = linhasMarcaLotes(m);
    ASSERT_EQ(l.size(), 21);
    EXPECT_EQ(l[1], QStringLiteral("FOR REG IN (SELECT /*PRG# 8274*/ LE.ID_LOTE_ENTRADA"));
    EXPECT_EQ(l[12], QStringLiteral("AND IP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"));
    EXPECT_EQ(l[13], QStringLiteral("AND IP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)"));
    EXPECT_EQ(l[15], QStringLiteral("UPDATE /*PRG# 8274*/ ZORPA_PCP.LOTE_ENTRADA"));
    m.tagSelecao.clear();
    m.tagUpdate.clear();
    m.forma = MarcacaoLotes::PorSelecao;
    const QStringList s = linhasMarcaLotes(m);
    ASSERT_EQ(s.size(), 20);
    EXPECT_EQ(s[1], QStringLiteral("FOR REG IN (SELECT LE.ID_LOTE_ENTRADA"));
    EXPECT_EQ(s[11], QStringLiteral("AND TO_CHAR(E.SIF) = LE.CODIGO_SIF"));
    EXPECT_EQ(s[12], QStringLiteral("AND IP.SEQUENCIAL_PEDIDO IN (select numero from zorpa.clausula_in where chave = 0))"));
    EXPECT_EQ(s[14], QStringLiteral("UPDATE ZORPA_PCP.LOTE_ENTRADA"));
    EXPECT_EQ(s.last(), QStringLiteral("END;"));
}

TEST_F(CertificadoTest, LotsOfTheCompanysPlantOnlyAreMarkedInTheHostsTransaction)
{
    pedido(10, 1);
    produtos(10, 2);            // lots 10010 and 10020 of SIF 1234, the company's plant
    lote(90001, 1001, QStringLiteral("5678"));   // a lot of another plant on the same item
    MarcacaoLotes m;
    m.sequencialPedido = 10;
    m.sequencialProduto = 1001;
    m.tipoDocumento = QStringLiteral("C");
    m.numeroDocumento = 41;
    MarcaLotesDocumento(base, m);
    auto marca = [&](int id) {
        return valor(QStringLiteral("SELECT NVL(TIPO_DOCUMENTO, '-') || '/' || NVL(NUMERO_DOCUMENTO, 0) FROM ZORPA_PCP.LOTE_ENTRADA "
                                    "WHERE ID_LOTE_ENTRADA = %1").arg(id)).toString();
    };
    EXPECT_EQ(marca(10010), QStringLiteral("C/41"));
    EXPECT_EQ(marca(10020), QStringLiteral("-/0"));     // another product
    EXPECT_EQ(marca(90001), QStringLiteral("-/0"));     // another plant
    // Marking again overwrites; a selection without lots changes nothing and raises nothing.
    m.tipoDocumento = QStringLiteral("G");
    m.numeroDocumento = 42;
    MarcaLotesDocumento(base, m);
    EXPECT_EQ(marca(10010), QStringLiteral("G/42"));
    m.sequencialPedido = 999;
    EXPECT_NO_THROW(MarcaLotesDocumento(base, m));
    // No commit: the host's transaction is still open and its rollback takes the marks back.
    for (const QString& sql : enviados) EXPECT_FALSE(sql.contains(QLatin1String("COMMIT"), Qt::CaseInsensitive)) << sql.toStdString();
    ASSERT_TRUE(host->inTransaction());
    host->rollback();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA")).toInt(), 0);
}

TEST(JanelaCertificado, MemoPresentsLineBreaksAsCrLf)
{
    TMemo memo;
    memo.SetText(QStringLiteral("linha 1\nlinha 2\r\nlinha 3\rfim"));
    EXPECT_EQ(memo.Text(), QStringLiteral("linha 1\r\nlinha 2\r\nlinha 3\r\nfim"));
}

TEST_F(CertificadoTest, StandAloneWindowReadsTheTypedProductsAndTheCompanyCity)
{
    executa(QStringLiteral("INSERT INTO ZORPA_VEN.TEMP_CERTIFICADO_AVULSA (DESCRICAO, PESO, VOLUME, NATUREZA) "
                           "VALUES ('MIUDOS BOVINOS', 1250.5, 50, 'CAIXAS')"));
    TF_CertificadoInspecaoAvulsa avulsa(base);
    PreparaAvulsa(avulsa, 1);
    EXPECT_EQ(avulsa.Q_Empresa.FieldByName(QStringLiteral("DESCRICAO_CIDADE")).AsString(), QStringLiteral("Campo Grande - MS"));
    EXPECT_EQ(avulsa.Q_Certificado_Avulsa.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("MIUDOS BOVINOS"));
    EXPECT_DOUBLE_EQ(avulsa.Q_Certificado_Avulsa.FieldByName(QStringLiteral("PESO")).AsFloat(), 1250.5);
    EXPECT_TRUE(avulsa.RDprint1.Aberto());
    EXPECT_EQ(avulsa.RDprint1.TamanhoQteColunas, 136);
    EXPECT_EQ(janela->RDprint2.TamanhoQteLinhas, 50);
    EXPECT_EQ(janela->RDprint2.TamanhoQteColunas, 92);
}

TEST(FormatosDoFormulario, NumbersDatesAndAlignmentAsTheFormsPrintThem)
{
    struct Caso {
        QString obtido, esperado;
    };
    const Caso casos[] = {
        {AlinhaDireita(rtl::FormatFloat(QStringLiteral(",0.000"), 1234.5), 15), QStringLiteral("      1.234,500")},
        {AlinhaDireita(rtl::FormatFloat(QStringLiteral(",0.000"), 0), 15), QStringLiteral("          0,000")},
        {AlinhaDireita(rtl::FormatFloat(QStringLiteral(",0.00"), 1234567.891), 10), QStringLiteral("1.234.567,89")},   // never cut
        {AlinhaDireita(rtl::FormatFloat(QStringLiteral(",0.00"), 12.5), 10), QStringLiteral("     12,50")},
        {AlinhaDireita(QStringLiteral(" Campo Grande - MS "), 30), QStringLiteral("           Campo Grande - MS")},
        {rtl::FormatFloat(QStringLiteral("00"), 3), QStringLiteral("03")},
        {rtl::FormatFloat(QStringLiteral("00"), 12), QStringLiteral("12")},
        {rtl::TimeToStr(rtl::EncodeTime(14, 30, 0, 0)), QStringLiteral("14:30:00")},
        {rtl::FormatDateTime(QStringLiteral("dd"), rtl::EncodeDate(2024, 4, 2)), QStringLiteral("02")},
        {rtl::FormatDateTime(QStringLiteral("yy"), rtl::EncodeDate(2024, 4, 2)), QStringLiteral("24")},
        {NomeMes(3), QStringLiteral("Março")},
        {NomeMes(12), QStringLiteral("Dezembro")},
        {ReplicaCaracter(u'x', 3), QStringLiteral("xxx")},
    };
    for (const Caso& c : casos) EXPECT_EQ(c.obtido, c.esperado);
}
