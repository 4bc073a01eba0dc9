// The family-B transit guides on the recorded print list, and the memo
// policy: no routine changes the window's memo.

#include "FamiliaBFixture.h"

#include "trade/plantprint/NucleoFamiliaB.h"

using namespace Qt::StringLiterals;

namespace {
QString fw_justifica(const QString& t) { return certificado::JustificaTexto(t, 74); }
QString fw_justifica72(const QString& t) { return certificado::JustificaTexto(t, 72); }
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
    janela->edSerie.Text = u"1"_s;
    imprime(ImprimeGuiaTransitoQuorvia);
    confereGolden(u"b_guia_quorvia_duas_notas.txt"_s, lista());
    EXPECT_EQ(paginas(), 2);
    EXPECT_EQ(texto(1, 27, 18), u"101"_s);
    EXPECT_EQ(texto(1, 31, 84), u"ATLANTICO IMPORTADORA"_s);
    EXPECT_EQ(texto(1, 34, 84), u"SANTOS - SP"_s);
    EXPECT_EQ(texto(1, 24, 22), u"<nada>"_s);   // nothing at the certificate's positions
    EXPECT_EQ(texto(2, 27, 18), u"102"_s);
    EXPECT_EQ(texto(2, 31, 84), u"NORTE SUL DISTRIBUIDORA"_s);
    EXPECT_EQ(texto(2, 32, 35), u"S.I.F 1234"_s);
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
    EXPECT_EQ(texto(1, 22, 5), u"OBS:"_s);
    EXPECT_TRUE(texto(1, 22, 9).startsWith(quarenta + u" X X"_s));
    for (int l = 23; l <= 26; ++l) EXPECT_TRUE(texto(1, l, 9).startsWith(u"X X"_s)) << l;
    // The sixth memo line finds the page full: block B, "OBS:" alone on the
    // next page, the last lines only advance.
    EXPECT_EQ(paginas(), 2);
    EXPECT_EQ(linha(2, 12), QStringList{"C5 F64 |OBS:|"});
    EXPECT_EQ(texto(2, 13, 9), u"<nada>"_s);
    EXPECT_EQ(texto(2, 27, 18), u"101"_s);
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
    confereGolden(u"b_guia_lintara_28_linhas.txt"_s, lista());
    EXPECT_EQ(paginas(), 3);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(texto(p, 27, 18), u"101 a 102"_s) << p;
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(texto(p, 25, 5), ReplicaCaracter(u'*', 126));
        EXPECT_EQ(texto(p, 26, 5), u"Obs:"_s + cinquenta + QString(72, u'X'));
    }
    EXPECT_EQ(texto(3, 14, 5), ReplicaCaracter(u'*', 126));
    EXPECT_EQ(texto(3, 15, 5), u"Obs:"_s + cinquenta + QString(72, u'X'));
    EXPECT_EQ(texto(3, 26, 5), QString(126, u'X'));
    EXPECT_EQ(texto(3, 37, 74), u"<nada>"_s);   // no copies figure at 0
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
            if (t.startsWith(u"Obs:"_s) || t.at(0).isLower()) impresso += t;
        }
    EXPECT_TRUE(impresso.startsWith(u"Obs:"_s + longa.left(50)));
    EXPECT_TRUE(impresso.contains(longa.right(30)));
}

TEST_F(FamiliaBTest, LintaraNorteGuiaObservacaoJustificada)
{
    pedido(1);
    nota(1, 101, 2);
    prepara({1});
    imprime(ImprimeGuiaTransitoLintaraNorte);
    confereGolden(u"b_guia_lintaranorte_memo_vazio.txt"_s, lista());
    // An empty memo still gets the filler: "OBS:" and eight lines of X.
    EXPECT_EQ(texto(1, 13, 9), ReplicaCaracter(u'*', 74));
    EXPECT_EQ(linha(1, 14).first(), u"C9 F16 |OBS:|"_s);
    int linhasX = 0;
    for (int l = 14; l <= 22; ++l)
        if (linha(1, l).join(u' ').contains(u"X X X"_s)) ++linhasX;
    EXPECT_EQ(linhasX, 8);
    EXPECT_EQ(texto(1, 28, 30), u"<nada>"_s);   // no origin when empty
}

TEST_F(FamiliaBTest, DrumelaPaginaLatchEData)
{
    pedido(1, u"OBS DO PEDIDO"_s);
    nota(1, 101, 3);
    prepara({1});
    janela->Memo1.SetText(u"MEMO"_s);
    janela->bDiversos = true;
    janela->bDiversosVerificado = true;
    imprime(ImprimeGuiaTransitoDrumela);
    confereGolden(u"b_guia_drumela_3_linhas.txt"_s, lista());
    EXPECT_EQ(rel2().FonteTamanhoPadrao, dm::TTamanhoFonte::S17cpp);
    EXPECT_EQ(rel2().TamanhoQteLPP, dm::TLPP::Oito);
    EXPECT_EQ(rel2().TamanhoQteLinhas, 68);
    EXPECT_EQ(texto(1, 44, 88), u"DIVERSOS"_s);
    EXPECT_EQ(texto(1, 48, 84), u"DIVERSOS"_s);
    EXPECT_FALSE(janela->bDiversos);
    EXPECT_FALSE(janela->bDiversosVerificado);
    EXPECT_EQ(texto(1, 23, 8), u" "_s + fw_justifica(u"MEMO OBS DO PEDIDO"_s));
    EXPECT_EQ(janela->Memo1.Text(), u"MEMO"_s);
    // No billing date for the company: today's date.
    EXPECT_EQ(linha(1, 54), (QStringList{"C66 F64 |CAMPO GRANDE|", "C97 F64 |02|", "C107 F64 |Abril|", "C127 F64 |2024|"}));
    EXPECT_EQ(texto(1, 50, 23), u"<nada>"_s);   // seal time 0
}

TEST_F(FamiliaBTest, TessaroDataDaNotaQuandoHaFaturamento)
{
    pedido(1);
    nota(1, 101, 2);
    executa(u"INSERT INTO ZORPA_VEN.PARAMETRO_FATURAMENTO (CODIGO_EMPRESA, DATA_FATURAMENTO) VALUES (1, :d)"_s,
            {db::BindValue{u"d"_s, rtl::Variant::fromDate(rtl::EncodeDate(2024, 1, 31))}});
    prepara({1});
    janela->CheckBox2.Checked = true;
    janela->edtMarca.Text = QString();
    imprime(ImprimeGuiaTransitoTessaro);
    EXPECT_EQ(linha(1, 35).mid(1), (QStringList{"C88 F16 |10|", "C99 F16 |Março|", "C126 F16 |24|"}));
    EXPECT_EQ(texto(1, 28, 25), u"TESSARO - S.I.F.: 5831"_s);

    reinicia();
    pedido(1);
    nota(1, 101, 2);
    prepara({1});
    janela->CheckBox2.Checked = true;
    janela->edtMarca.Text = u"MARCA DA TRANSFERENCIA"_s;
    imprime(ImprimeGuiaTransitoTessaro);
    EXPECT_EQ(texto(1, 35, 88), u"02"_s);   // the lookup failed: today
    EXPECT_EQ(texto(1, 28, 25), u"MARCA DA TRANSFERENCIA"_s);
}

TEST_F(FamiliaBTest, AvulsoQuorviaGuiaLinhasXAteALinha25)
{
    for (int i = 1; i <= 5; ++i)
        executa(u"INSERT INTO ZORPA_VEN.TEMP_CERTIFICADO_AVULSA (DESCRICAO, PESO, VOLUME, NATUREZA) VALUES (:d, 10, 1, 'CX')"_s,
                {db::BindValue{u"d"_s, u"ITEM %1"_s.arg(i)}});
    TF_CertificadoInspecaoAvulsa avulsa(base);
    PreparaAvulsa(avulsa, 1);
    TF_CertificadoInspecaoAvulsa* variavel = &avulsa;
    ImprimeGuiaTransitoAvulsoQuorvia(&variavel, ambiente);
    const dm::TRDprint& r = avulsa.RDprint1;
    EXPECT_EQ(texto(1, 16, 5, &r), u"ITEM 5"_s);
    EXPECT_EQ(texto(1, 17, 5, &r), ReplicaCaracter(u'*', 74));
    for (int l = 18; l <= 25; ++l) EXPECT_EQ(texto(1, l, 5, &r), QString(126, u'X')) << l;
    EXPECT_EQ(texto(1, 26, 5, &r), u"<nada>"_s);
    EXPECT_EQ(texto(1, 39, 72, &r), u"CAMPO GRANDE - MS"_s);
}

TEST_F(FamiliaBTest, MorviloGuiaQuebraNasLinhasDoMemo)
{
    pedido(1);
    nota(1, 101, 10);
    prepara({1});
    QStringList linhas;
    for (int i = 1; i <= 4; ++i) linhas << u"LINHA %1 DA OBSERVACAO"_s.arg(i);
    janela->Memo1.SetText(linhas.join(u"\r\n"_s));
    imprime(ImprimeGuiaTransitoMorvilo);
    confereGolden(u"b_guia_morvilo_10_linhas.txt"_s, lista());
    // Ten products fill the page: block, then the memo lines from line 15 of
    // page 2 (the guide breaks inside the memo only at line 27).
    EXPECT_EQ(paginas(), 2);
    EXPECT_EQ(linha(2, 15), (QStringList{"C6 F64 |OBS:|", "C12 F64 | " + fw_justifica72(linhas[0]) + "|"}));
    EXPECT_EQ(texto(2, 25, 110), u"Temp.: 0 GRAUS"_s);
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
    for (int i = 0; i < 14; ++i) longo << u"  linha %1 do memo digitado pelo usuario  "_s.arg(i);
    const QString memo = longo.join(u"\r\n"_s);
    pedido(1, u"OBSERVACAO DO PEDIDO"_s);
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
