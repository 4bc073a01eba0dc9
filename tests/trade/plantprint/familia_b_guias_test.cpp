// The family-B transit guides on the recorded print list, and the memo
// policy: no routine changes the window's memo.

#include "FamiliaBFixture.h"

#include "framework/Rotinas.h"
#include "trade/plantprint/NucleoFamiliaB.h"

namespace {
QString fw_justifica(const QString& t) { return fw::JustificaTexto(t, 74); }
QString fw_justifica72(const QString& t) { return fw::JustificaTexto(t, 72); }
}  // namespace

using namespace certificado;

// Two invoices give two guides; the first closes with block B at the guide's
// positions, showing its own invoice, consignee and destination.
TEST_F(FamiliaBTest, QuorviaGuiaPorNotaComBlocoB)
{
    pedido(1);
    pedido(2);
    nota(1, 101, 3, 10);
    nota(2, 102, 2, 20);
    prepara({1, 2});
    janela->edSerie.Text = QStringLiteral("1");
    imprime(ImprimeGuiaTransitoQuorvia);
    confereGolden(QStringLiteral("b_guia_quorvia_duas_notas.txt"), lista());
    EXPECT_EQ(paginas(), 2);
    EXPECT_EQ(texto(1, 27, 18), QStringLiteral("101"));
    EXPECT_EQ(texto(1, 31, 84), QStringLiteral("ATLANTICO IMPORTADORA"));
    EXPECT_EQ(texto(1, 34, 84), QStringLiteral("SANTOS - SP"));
    EXPECT_EQ(texto(1, 24, 22), QStringLiteral("<nada>"));   // nothing at the certificate's positions
    EXPECT_EQ(texto(2, 27, 18), QStringLiteral("102"));
    EXPECT_EQ(texto(2, 31, 84), QStringLiteral("NORTE SUL DISTRIBUIDORA"));
    EXPECT_EQ(texto(2, 32, 35), QStringLiteral("S.I.F 1234"));
    EXPECT_TRUE(rel2().Erros().isEmpty()) << rel2().Erros().join(u'\n').toStdString();
}

// The memo filled with " X": ten lines, five pieces of 126 characters; the
// window's memo keeps its own text.
TEST_F(FamiliaBTest, QuorviaGuiaObservacaoCincoPecasDezLinhas)
{
    pedido(1);
    nota(1, 101, 9);
    prepara({1});
    const QString quarenta = QString(40, u'M');
    janela->Memo1.SetText(quarenta);
    imprime(ImprimeGuiaTransitoQuorvia);
    EXPECT_EQ(janela->Memo1.Text(), quarenta);
    EXPECT_EQ(texto(1, 21, 5), ReplicaCaracter(u'*', 74));
    EXPECT_EQ(texto(1, 22, 5), QStringLiteral("OBS:"));
    EXPECT_TRUE(texto(1, 22, 9).startsWith(quarenta + QStringLiteral(" X X")));
    for (int l = 23; l <= 26; ++l) EXPECT_TRUE(texto(1, l, 9).startsWith(QStringLiteral("X X"))) << l;
    // The sixth memo line finds the page full: block B, "OBS:" alone on the
    // next page, the last lines only advance.
    EXPECT_EQ(paginas(), 2);
    EXPECT_EQ(linha(2, 12), QStringList{"C5 F64 |OBS:|"});
    EXPECT_EQ(texto(2, 13, 9), QStringLiteral("<nada>"));
    EXPECT_EQ(texto(2, 27, 18), QStringLiteral("101"));
}

// Lintara: one guide for every order with the invoice range; the
// observation at the foot of every page that reaches it, X rows after the
// last product.
TEST_F(FamiliaBTest, LintaraGuiaObservacaoNoPeDeCadaPagina)
{
    pedido(1);
    pedido(2);
    nota(1, 101, 14);
    nota(2, 102, 14);
    prepara({1, 2});
    const QString cinquenta = QString(50, u'L');
    janela->Memo1.SetText(cinquenta);
    janela->edVias.Value = 0;
    imprime(ImprimeGuiaTransitoLintara);
    confereGolden(QStringLiteral("b_guia_lintara_28_linhas.txt"), lista());
    EXPECT_EQ(paginas(), 3);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(texto(p, 27, 18), QStringLiteral("101 a 102")) << p;
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(texto(p, 25, 5), ReplicaCaracter(u'*', 126));
        EXPECT_EQ(texto(p, 26, 5), QStringLiteral("Obs:") + cinquenta + QString(72, u'X'));
    }
    EXPECT_EQ(texto(3, 14, 5), ReplicaCaracter(u'*', 126));
    EXPECT_EQ(texto(3, 15, 5), QStringLiteral("Obs:") + cinquenta + QString(72, u'X'));
    EXPECT_EQ(texto(3, 26, 5), QString(126, u'X'));
    EXPECT_EQ(texto(3, 37, 74), QStringLiteral("<nada>"));   // no copies figure at 0
}

// An observation too long for any foot still prints whole, continued on
// further pages.
TEST_F(FamiliaBTest, LintaraGuiaObservacaoLongaNaoSePerde)
{
    pedido(1);
    nota(1, 101, 15);
    prepara({1});
    QString longa;
    for (int i = 0; i < 2000; ++i) longa += QChar(u'a' + i % 26);
    janela->Memo1.SetText(longa);
    imprime(ImprimeGuiaTransitoLintara);
    QString impresso;
    for (int p = 1; p <= paginas(); ++p)
        for (int l = 12; l <= 26; ++l) {
            const QString t = texto(p, l, 5);
            if (t.startsWith(QStringLiteral("Obs:")) || t.at(0).isLower()) impresso += t;
        }
    EXPECT_TRUE(impresso.startsWith(QStringLiteral("Obs:") + longa.left(50)));
    EXPECT_TRUE(impresso.contains(longa.right(30)));
}

TEST_F(FamiliaBTest, LintaraNorteGuiaObservacaoJustificada)
{
    pedido(1);
    nota(1, 101, 2);
    prepara({1});
    imprime(ImprimeGuiaTransitoLintaraNorte);
    confereGolden(QStringLiteral("b_guia_lintaranorte_memo_vazio.txt"), lista());
    // An empty memo still gets the filler: "OBS:" and eight lines of X.
    EXPECT_EQ(texto(1, 13, 9), ReplicaCaracter(u'*', 74));
    EXPECT_EQ(linha(1, 14).first(), QStringLiteral("C9 F16 |OBS:|"));
    int linhasX = 0;
    for (int l = 14; l <= 22; ++l)
        if (linha(1, l).join(u' ').contains(QStringLiteral("X X X"))) ++linhasX;
    EXPECT_EQ(linhasX, 8);
    EXPECT_EQ(texto(1, 28, 30), QStringLiteral("<nada>"));   // no origin when empty
}

TEST_F(FamiliaBTest, DrumelaPaginaLatchEData)
{
    pedido(1, QStringLiteral("OBS DO PEDIDO"));
    nota(1, 101, 3);
    prepara({1});
    janela->Memo1.SetText(QStringLiteral("MEMO"));
    janela->bDiversos = true;
    janela->bDiversosVerificado = true;
    imprime(ImprimeGuiaTransitoDrumela);
    confereGolden(QStringLiteral("b_guia_drumela_3_linhas.txt"), lista());
    EXPECT_EQ(rel2().FonteTamanhoPadrao, dm::TTamanhoFonte::S17cpp);
    EXPECT_EQ(rel2().TamanhoQteLPP, dm::TLPP::Oito);
    EXPECT_EQ(rel2().TamanhoQteLinhas, 68);
    EXPECT_EQ(texto(1, 44, 88), QStringLiteral("DIVERSOS"));
    EXPECT_EQ(texto(1, 48, 84), QStringLiteral("DIVERSOS"));
    EXPECT_FALSE(janela->bDiversos);
    EXPECT_FALSE(janela->bDiversosVerificado);
    EXPECT_EQ(texto(1, 23, 8), QStringLiteral(" ") + fw_justifica(QStringLiteral("MEMO OBS DO PEDIDO")));
    EXPECT_EQ(janela->Memo1.Text(), QStringLiteral("MEMO"));
    // No billing date for the company: today's date.
    EXPECT_EQ(linha(1, 54), (QStringList{"C66 F64 |CAMPO GRANDE|", "C97 F64 |02|", "C107 F64 |Abril|", "C127 F64 |2024|"}));
    EXPECT_EQ(texto(1, 50, 23), QStringLiteral("<nada>"));   // seal time 0
}

TEST_F(FamiliaBTest, TessaroDataDaNotaQuandoHaFaturamento)
{
    pedido(1);
    nota(1, 101, 2);
    executa(QStringLiteral("INSERT INTO ZORPA_VEN.PARAMETRO_FATURAMENTO (CODIGO_EMPRESA, DATA_FATURAMENTO) VALUES (1, :d)"),
            {db::BindValue{QStringLiteral("d"), rtl::Variant::fromDate(rtl::EncodeDate(2024, 1, 31))}});
    prepara({1});
    janela->CheckBox2.Checked = true;
    janela->edtMarca.Text = QString();
    imprime(ImprimeGuiaTransitoTessaro);
    EXPECT_EQ(linha(1, 35).mid(1), (QStringList{"C88 F16 |10|", "C99 F16 |Março|", "C126 F16 |24|"}));
    EXPECT_EQ(texto(1, 28, 25), QStringLiteral("TESSARO - S.I.F.: 5831"));

    reinicia();
    pedido(1);
    nota(1, 101, 2);
    prepara({1});
    janela->CheckBox2.Checked = true;
    janela->edtMarca.Text = QStringLiteral("MARCA DA TRANSFERENCIA");
    imprime(ImprimeGuiaTransitoTessaro);
    EXPECT_EQ(texto(1, 35, 88), QStringLiteral("02"));   // the lookup failed: today
    EXPECT_EQ(texto(1, 28, 25), QStringLiteral("MARCA DA TRANSFERENCIA"));
}

TEST_F(FamiliaBTest, AvulsoQuorviaGuiaLinhasXAteALinha25)
{
    for (int i = 1; i <= 5; ++i)
        executa(QStringLiteral("INSERT INTO ZORPA_VEN.TEMP_CERTIFICADO_AVULSA (DESCRICAO, PESO, VOLUME, NATUREZA) VALUES (:d, 10, 1, 'CX')"),
                {db::BindValue{QStringLiteral("d"), QStringLiteral("ITEM %1").arg(i)}});
    TF_CertificadoInspecaoAvulsa avulsa(base);
    PreparaAvulsa(avulsa, 1);
    TF_CertificadoInspecaoAvulsa* variavel = &avulsa;
    ImprimeGuiaTransitoAvulsoQuorvia(&variavel, ambiente);
    const dm::TRDprint& r = avulsa.RDprint1;
    EXPECT_EQ(texto(1, 16, 5, &r), QStringLiteral("ITEM 5"));
    EXPECT_EQ(texto(1, 17, 5, &r), ReplicaCaracter(u'*', 74));
    for (int l = 18; l <= 25; ++l) EXPECT_EQ(texto(1, l, 5, &r), QString(126, u'X')) << l;
    EXPECT_EQ(texto(1, 26, 5, &r), QStringLiteral("<nada>"));
    EXPECT_EQ(texto(1, 39, 72, &r), QStringLiteral("CAMPO GRANDE - MS"));
}

TEST_F(FamiliaBTest, MorviloGuiaQuebraNasLinhasDoMemo)
{
    pedido(1);
    nota(1, 101, 10);
    prepara({1});
    QStringList linhas;
    for (int i = 1; i <= 4; ++i) linhas << QStringLiteral("LINHA %1 DA OBSERVACAO").arg(i);
    janela->Memo1.SetText(linhas.join(QStringLiteral("\r\n")));
    imprime(ImprimeGuiaTransitoMorvilo);
    confereGolden(QStringLiteral("b_guia_morvilo_10_linhas.txt"), lista());
    // Ten products fill the page: block, then the memo lines from line 15 of
    // page 2 (the guide breaks inside the memo only at line 27).
    EXPECT_EQ(paginas(), 2);
    EXPECT_EQ(linha(2, 15), (QStringList{"C6 F64 |OBS:|", "C12 F64 | " + fw_justifica72(linhas[0]) + "|"}));
    EXPECT_EQ(texto(2, 25, 110), QStringLiteral("Temp.: 0 GRAUS"));
}

// The memo policy: every routine that used to rewrite the window's memo
// (filler appended, lines cut, the order's observation merged) prints from a
// copy and leaves the memo as the user typed it; a second print on the same
// window prints the same observation.
struct RotinaQueMudavaOMemo {
    const char* nome;
    void (*rotina)(certificado::TF_CertificadoInspecao**, const certificado::Ambiente&);
};

class MemoDaJanela : public FamiliaBTest, public ::testing::WithParamInterface<RotinaQueMudavaOMemo> {};

TEST_P(MemoDaJanela, NuncaAlterado)
{
    QStringList longo;
    for (int i = 0; i < 14; ++i) longo << QStringLiteral("  linha %1 do memo digitado pelo usuario  ").arg(i);
    const QString memo = longo.join(QStringLiteral("\r\n"));
    pedido(1, QStringLiteral("OBSERVACAO DO PEDIDO"));
    nota(1, 101, 3);
    prepara({1});
    janela->Memo1.SetText(memo);
    imprime(GetParam().rotina);
    EXPECT_EQ(janela->Memo1.Text(), memo);
    const QStringList primeira = lista();
    ASSERT_FALSE(primeira.isEmpty());
    certificado::AbreRDprint2(*janela);
    janela->RDprint2.LimpaRegistro();
    janela->Q_Relatorio.First();
    imprime(GetParam().rotina);
    EXPECT_EQ(janela->Memo1.Text(), memo);
    EXPECT_EQ(lista(), primeira);
}

INSTANTIATE_TEST_SUITE_P(FamiliaB, MemoDaJanela,
                         ::testing::Values(RotinaQueMudavaOMemo{"GuiaQuorvia", ImprimeGuiaTransitoQuorvia},
                                           RotinaQueMudavaOMemo{"GuiaLintaraNorte", ImprimeGuiaTransitoLintaraNorte},
                                           RotinaQueMudavaOMemo{"GuiaDrumela", ImprimeGuiaTransitoDrumela},
                                           RotinaQueMudavaOMemo{"GuiaTessaro", ImprimeGuiaTransitoTessaro},
                                           RotinaQueMudavaOMemo{"GuiaMorvilo", ImprimeGuiaTransitoMorvilo},
                                           RotinaQueMudavaOMemo{"GuiaMorviloPara", ImprimeGuiaTransitoMorviloPara}),
                         [](const ::testing::TestParamInfo<RotinaQueMudavaOMemo>& i) { return std::string(i.param.nome); });
