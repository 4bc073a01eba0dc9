// The family-B certificates on the recorded print list: the LintaraNorte
// shape and its members' differences.

#include "FamiliaBFixture.h"

#include "trade/plantprint/NucleoFamiliaB.h"

using namespace Qt::StringLiterals;

using namespace certificado;

namespace {

bool temTexto(const dm::TRDprint& r, int pagina, const QString& texto)
{
    for (const dm::Chamada& c : r.Registro())
        if (c.tipo == dm::Chamada::Imp && c.aceita && c.pagina == pagina && c.impressao.texto == texto) return true;
    return false;
}

}  // namespace

// Two invoices give two certificates; each block shows its own invoice,
// consignee and destination.
TEST_F(FamiliaBTest, LintaraNorteUmCertificadoPorNota)
{
    pedido(1);
    pedido(2);
    nota(1, 101, 3, 10);
    nota(2, 102, 2, 20);
    prepara({1, 2});
    janela->Memo1.SetText(u"CARGA INSPECIONADA"_s);
    janela->edSerie.Text = u"A"_s;
    janela->edVias.Value = 3;
    imprime(ImprimeCertificadoSanitarioLintaraNorte);

    confereGolden(u"b_lintaranorte_duas_notas.txt"_s, lista());
    EXPECT_EQ(paginas(), 2);
    EXPECT_EQ(texto(1, 24, 22), u"101"_s);
    EXPECT_EQ(texto(1, 27, 86), u"ATLANTICO IMPORTADORA"_s);
    EXPECT_EQ(texto(1, 29, 86), u"SANTOS - SP"_s);
    EXPECT_EQ(texto(2, 24, 22), u"102"_s);
    EXPECT_EQ(texto(2, 27, 86), u"NORTE SUL DISTRIBUIDORA"_s);
    EXPECT_EQ(texto(2, 29, 86), u"MANAUS - AM"_s);
    EXPECT_EQ(texto(1, 24, 76), u"      6.003,000"_s);   // 101's three lines only
    EXPECT_EQ(texto(2, 13, 9), ReplicaCaracter(u'*', 73));
    EXPECT_EQ(texto(2, 14, 9), u"CARGA INSPECIONADA"_s);
    EXPECT_FALSE(temTexto(rel2(), 1, u"CONTINUA..."_s));
    EXPECT_TRUE(rel2().Erros().isEmpty()) << rel2().Erros().join(u'\n').toStdString();
}

TEST_F(FamiliaBTest, LintaraNorteQuebrasDePagina)
{
    struct Caso {
        const char* nome;
        int linhasNota1, linhasNota2;
        QString memo;
        int paginas;
        QString continuaPagina1;   // "CONTINUA..." at line 22, or <nada>
        QString linha11Pagina2;
    };
    const QString nada = u"<nada>"_s;
    const Caso casos[] = {
        {"13 linhas", 13, 0, {}, 2, u"CONTINUA..."_s, u"PRODUTO P101-13"_s},
        {"12 linhas sem memo", 12, 0, {}, 1, nada, nada},
        {"12 linhas com memo", 12, 0, u"OBS"_s, 2, u"CONTINUA..."_s, u"OBS"_s},
        {"troca de nota após página cheia", 12, 1, {}, 2, nada, u"PRODUTO P102-01"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        reinicia();
        pedido(1);
        nota(1, 101, c.linhasNota1);
        if (c.linhasNota2) nota(1, 102, c.linhasNota2);
        prepara({1});
        janela->Memo1.SetText(c.memo);
        imprime(ImprimeCertificadoSanitarioLintaraNorte);
        EXPECT_EQ(paginas(), c.paginas);
        EXPECT_EQ(texto(1, 22, 124), c.continuaPagina1);
        EXPECT_EQ(texto(2, 11, 9), c.paginas > 1 ? c.linha11Pagina2 : nada);
        if (c.linhasNota1 == 13) {
            // The first page's block: the 13th row's invoice, 12 lines' totals.
            EXPECT_EQ(texto(1, 24, 96), u"     78,00"_s);
            EXPECT_EQ(texto(2, 24, 96), u"     13,00"_s);
        }
    }
}

// Pieces of 126 characters; the third from 253 characters on (2W + 1
// characters used to lose the last one), and on past the third while the
// memo goes on.
TEST_F(FamiliaBTest, LintaraNortePecasDaObservacao)
{
    const struct {
        int tamanho, pecas;
    } casos[] = {{1, 0}, {2, 1}, {126, 1}, {127, 2}, {252, 2}, {253, 3}, {254, 3}, {378, 3}, {379, 4}, {700, 6}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tamanho);
        reinicia();
        pedido(1);
        nota(1, 101, 1);
        prepara({1});
        QString memo;
        for (int i = 0; i < c.tamanho; ++i) memo += QChar(u'A' + i % 26);
        janela->Memo1.SetText(memo);
        imprime(ImprimeCertificadoSanitarioLintaraNorte);
        QString impresso;
        for (int l = 13; l < 13 + c.pecas; ++l) impresso += texto(1, l, 9);
        EXPECT_EQ(texto(1, 13 + c.pecas, 9), u"<nada>"_s);
        EXPECT_EQ(impresso, c.pecas == 0 ? QString() : memo);
        EXPECT_EQ(paginas(), 1);
    }
}

// An observation longer than the page holds goes on to the next page after
// the closing block and "CONTINUA...", as the product lines do; so do the
// pieces of the other certificates that print fixed pieces.
TEST_F(FamiliaBTest, ObservacaoLongaContinuaNaPaginaSeguinte)
{
    QString memo;
    for (int i = 0; i < 1500; ++i) memo += QChar(u'A' + i % 26);
    pedido(1);
    nota(1, 101, 1);
    prepara({1});
    janela->Memo1.SetText(memo);
    imprime(ImprimeCertificadoSanitarioLintaraNorte);
    ASSERT_EQ(paginas(), 2);
    QString impresso;
    for (int l = 13; l <= 22; ++l) impresso += texto(1, l, 9);
    EXPECT_EQ(texto(1, 11, 124), u"CONTINUA..."_s);
    EXPECT_EQ(texto(1, 24, 22), u"101"_s);
    for (int l = 11; l <= 12; ++l) impresso += texto(2, l, 9);
    EXPECT_EQ(impresso, memo);
    EXPECT_EQ(texto(2, 13, 9), u"<nada>"_s);
    EXPECT_EQ(texto(2, 24, 22), u"101"_s);

    // The Orlanda pieces: 86 characters from line 13 (one product, the asterisks).
    reinicia();
    pedido(1);
    nota(1, 101, 1);
    prepara({1});
    memo = memo.left(900);
    janela->Memo1.SetText(memo);
    imprime(ImprimeCertificadoSanitarioOrlanda);
    const dm::TRDprint& r = janela->RDprint1;
    ASSERT_EQ(paginas(&r), 2);
    impresso.clear();
    for (int l = 14; l <= 21; ++l) impresso += texto(1, l, 4, &r);
    for (int l = 12; l <= 14; ++l) impresso += texto(2, l, 4, &r);
    EXPECT_EQ(impresso, memo);
}

// The orders come from the grid's selection into key 0; the report
// statement runs on them.
TEST_F(FamiliaBTest, LintaraNorteChaveDosPedidosSelecionados)
{
    pedido(1);
    pedido(2);
    nota(1, 101, 2);
    nota(2, 102, 2);
    prepara({1, 2});
    janela->DBGrid2.SelectedRows = {2};
    janela->DBGrid2.SelectedCount = 1;
    imprime(ImprimeCertificadoSanitarioLintaraNorte);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 0"_s).toInt(), 1);
    EXPECT_EQ(valor(u"SELECT NUMERO FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 0"_s).toInt(), 2);
    EXPECT_EQ(texto(1, 11, 9), u"PRODUTO P102-01"_s);
    EXPECT_EQ(paginas(), 1);

    reinicia();
    pedido(1);
    nota(1, 101, 2);
    prepara({1});
    janela->DBGrid2.SelectedRows.clear();
    janela->DBGrid2.SelectedCount = 0;
    imprime(ImprimeCertificadoSanitarioLintaraNorte);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 0"_s).toInt(), 0);
    // Only the closing block, with blank texts and zero totals.
    EXPECT_EQ(texto(1, 11, 9), u"<nada>"_s);
    EXPECT_EQ(texto(1, 24, 76), u"          0,000"_s);
}

TEST_F(FamiliaBTest, RelatorioDaFamiliaBNaBaseDoHost)
{
    pedido(1);
    pedido(2);
    nota(1, 102, 2, 20);
    nota(2, 101, 1, 10);
    nota(2, 103, 1, 10, u"C"_s);   // cancelled: not printed
    // One product under two descriptions of the composition.
    executa(u"INSERT INTO ZORPA_VEN.COMPOSICAO_CERTIFICADO (SEQUENCIAL_PRODUTO, DESCRICAO, QUANTIDADE, PERCENTUAL) "
                           "VALUES (10201, 'DIANTEIRO', 2, 40)"_s);
    executa(u"INSERT INTO ZORPA_VEN.COMPOSICAO_CERTIFICADO (SEQUENCIAL_PRODUTO, DESCRICAO, QUANTIDADE, PERCENTUAL) "
                           "VALUES (10201, 'TRASEIRO', 2, 60)"_s);
    executa(u"INSERT INTO ZORPA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 1)"_s);
    executa(u"INSERT INTO ZORPA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 2)"_s);
    db::Query q(base);
    for (const QString& l : SqlRelatorioFamiliaB(true)) q.SQL().Add(l);
    q.Open();
    QStringList linhas;
    for (; !q.Eof(); q.Next())
        linhas << u"%1 %2 %3 %4 %5 %6 %7 %8"_s
                      .arg(q.FieldByName(u"NOTAS"_s).AsString(), q.FieldByName(u"DESCRICAO"_s).AsString(),
                           q.FieldByName(u"QUANTIDADE"_s).AsString(), q.FieldByName(u"PESO"_s).AsString(),
                           q.FieldByName(u"CONSIGNATARIO"_s).AsString(), q.FieldByName(u"DESTINO"_s).AsString(),
                           q.FieldByName(u"QTDE_ITEM_NOTA"_s).AsString(),
                           q.FieldByName(u"MEIO_TRANSPORTE"_s).AsString());
    EXPECT_EQ(linhas, (QStringList{
                          "101 PRODUTO P101-01 1 1000,5 ATLANTICO IMPORTADORA SANTOS - SP 1 CARRETA FRIGORIFICA PLACA: ABC1234",
                          "102 DIANTEIRO 2 400,2 NORTE SUL DISTRIBUIDORA MANAUS - AM 3 CARRETA FRIGORIFICA PLACA: ABC1234",
                          "102 TRASEIRO 2 600,3 NORTE SUL DISTRIBUIDORA MANAUS - AM 3 CARRETA FRIGORIFICA PLACA: ABC1234",
                          "102 PRODUTO P102-02 2 2001 NORTE SUL DISTRIBUIDORA MANAUS - AM 3 CARRETA FRIGORIFICA PLACA: ABC1234",
                      }));
}

// The host's query as opened; a CORVELLA load prints company 3 as the
// sender and the fixed shipper, whatever the edits say.
TEST_F(FamiliaBTest, LintaraRemetenteCorvella)
{
    const struct {
        const char* remetente;
        QString esperadoRemetente, esperadoEmbarcador;
    } casos[] = {
        {"CORVELLA", u"CORVELLA ALIMENTOS SA"_s, u"FRIGORIFICO LINTARA LTDA"_s},
        {"Corvella", u"Corvella"_s, u"TRANSPORTES RIO CLARO"_s},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.remetente);
        reinicia();
        pedido(1, {}, u"ATLANTICO IMPORTADORA"_s, u"SANTOS - SP"_s, QString::fromLatin1(c.remetente));
        nota(1, 101, 13);
        prepara({1});
        imprime(ImprimeCertificadoSanitarioLintara);
        for (int p = 1; p <= 2; ++p) {
            EXPECT_EQ(texto(p, 26, 86), c.esperadoRemetente);
            EXPECT_EQ(texto(p, 28, 86), c.esperadoEmbarcador);
        }
        // Thirteenth product on page 2, separator under it.
        EXPECT_EQ(texto(2, 11, 9), u"PRODUTO P101-13"_s);
        EXPECT_EQ(texto(2, 12, 9), ReplicaCaracter(u'*', 73));
    }
}

// The foot observation of the Quorvia certificate: asterisks, "Obs:" and
// the text, then rows of X to the end of the area, after the invoice's last
// row or when it exactly fills the rest of the page.
TEST_F(FamiliaBTest, QuorviaObservacaoNoPe)
{
    const QString cem = QString(100, u'O');
    pedido(1);
    nota(1, 101, 5);
    prepara({1});
    janela->Memo1.SetText(cem);
    imprime(ImprimeCertificadoSanitarioQuorvia);
    EXPECT_EQ(texto(1, 16, 9), ReplicaCaracter(u'*', 126));
    EXPECT_EQ(texto(1, 17, 9), u"Obs:"_s + cem + QString(22, u'X'));
    for (int l = 18; l <= 22; ++l) EXPECT_EQ(texto(1, l, 9), QString(126, u'X')) << l;
    // The issue date: the server's clock when none was typed.
    EXPECT_EQ(linha(1, 34), (QStringList{"C76 F16 |20|", "C86 F16 |Maio|", "C126 F16 |24|"}));

    reinicia();
    pedido(1);
    nota(1, 101, 15);
    prepara({1});
    janela->Memo1.SetText(cem);
    janela->edit_data_emissao.Date = rtl::EncodeDate(2024, 6, 7);
    imprime(ImprimeCertificadoSanitarioQuorvia);
    confereGolden(u"b_quorvia_15_linhas_obs.txt"_s, lista());
    EXPECT_EQ(texto(1, 21, 9), ReplicaCaracter(u'*', 126));
    EXPECT_EQ(texto(1, 23, 124), u"CONTINUA..."_s);
    EXPECT_EQ(texto(2, 15, 9), u"PRODUTO P101-15"_s);
    EXPECT_EQ(texto(2, 16, 9), ReplicaCaracter(u'*', 126));
    EXPECT_EQ(texto(2, 22, 9), QString(126, u'X'));
    EXPECT_EQ(texto(2, 34, 76), u"07"_s);
}

// An observation longer than the room after an invoice's last row goes on
// to the next page instead of running into the closing block.
TEST_F(FamiliaBTest, QuorviaObservacaoLongaContinuaNaPaginaSeguinte)
{
    pedido(1);
    nota(1, 101, 10);
    prepara({1});
    QString longa;
    for (int i = 0; i < 600; ++i) longa += QChar(u'a' + i % 26);
    janela->Memo1.SetText(longa);
    imprime(ImprimeCertificadoSanitarioQuorvia);
    for (const dm::Chamada& c : rel2().Registro()) {
        if (c.tipo == dm::Chamada::Imp && c.impressao.coluna == 9) {
            EXPECT_LE(c.impressao.linha, 22) << c.impressao.texto.toStdString();
        }
    }
    QString impresso;
    for (int p = 1; p <= paginas(); ++p)
        for (int l = 11; l <= 22; ++l)
            if (texto(p, l, 9).startsWith(u'a') || texto(p, l, 9).startsWith(u"Obs:"_s)) impresso += texto(p, l, 9);
    EXPECT_TRUE(impresso.contains(longa.right(20)));
    EXPECT_EQ(paginas(), 2);
}

TEST_F(FamiliaBTest, AvulsoQuorviaLinhasEObservacao)
{
    struct Caso {
        int itens;
        QString memo;
        int paginas;
        QStringList esperado;   // "p<pagina> L<linha>" -> text at column 9
    };
    const QString obs300 = QString(300, u'B');
    const Caso casos[] = {
        {13, u"OBS"_s, 2, {"p1 L22|ITEM 12", "p2 L11|ITEM 13", "p2 L12|" + ReplicaCaracter(u'*', 73), "p2 L13|OBS" + QString(123, u'X'), "p2 L22|" + QString(126, u'X')}},
        {11, u"OBS"_s, 2, {"p1 L22|" + ReplicaCaracter(u'*', 73), "p2 L11|OBS" + QString(123, u'X'), "p2 L22|" + QString(126, u'X')}},
        {12, u"OBS"_s, 2, {"p1 L22|ITEM 12", "p2 L11|OBS" + QString(123, u'X'), "p2 L22|" + QString(126, u'X')}},
        {2, obs300, 1, {"p1 L13|" + ReplicaCaracter(u'*', 73), "p1 L14|" + QString(126, u'B'), "p1 L16|" + QString(48, u'B') + QString(78, u'X'), "p1 L22|" + QString(126, u'X')}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.itens);
        reinicia();
        for (int i = 1; i <= c.itens; ++i)
            executa(u"INSERT INTO ZORPA_VEN.TEMP_CERTIFICADO_AVULSA (DESCRICAO, PESO, VOLUME, NATUREZA) VALUES (:d, 10, 1, 'CX')"_s,
                    {db::BindValue{u"d"_s, u"ITEM %1"_s.arg(i)}});
        TF_CertificadoInspecaoAvulsa avulsa(base);
        PreparaAvulsa(avulsa, 1);
        avulsa.Memo1.SetText(c.memo);
        avulsa.Edit2.Text = u"CONSIGNATARIO AVULSO"_s;
        TF_CertificadoInspecaoAvulsa* variavel = &avulsa;
        ImprimeCertificadoSanitarioAvulsoQuorvia(&variavel, ambiente);
        EXPECT_EQ(avulsa.RDprint1.PaginaAtual(), c.paginas);
        for (const QString& e : c.esperado) {
            const QString pos = e.section(u'|', 0, 0);
            const int p = pos.mid(1, pos.indexOf(u' ') - 1).toInt();
            const int l = pos.section(u'L', 1).toInt();
            EXPECT_EQ(texto(p, l, 9, &avulsa.RDprint1), e.section(u'|', 1)) << e.toStdString();
        }
        EXPECT_EQ(texto(c.paginas, 27, 86, &avulsa.RDprint1), u"CONSIGNATARIO AVULSO"_s);
    }
}

// Morvilo: prints into RDprint1, totals only in the final block.
TEST_F(FamiliaBTest, MorviloTotaisSoNoBlocoFinal)
{
    pedido(1, u"PEDIDO COM OBSERVACAO"_s);
    nota(1, 101, 11);
    prepara({1});
    imprime(ImprimeCertificadoSanitarioMorvilo);
    const dm::TRDprint& r = janela->RDprint1;
    confereGolden(u"b_morvilo_11_linhas.txt"_s, r.ListaImpressao());
    EXPECT_EQ(paginas(&r), 2);
    EXPECT_EQ(texto(1, 25, 68, &r), u"<nada>"_s);
    EXPECT_EQ(texto(1, 24, 124, &r), u"CONTINUA..."_s);
    EXPECT_EQ(texto(2, 25, 68, &r), u"     11.005,500"_s);
    EXPECT_EQ(texto(2, 15, 6, &r), u"PRODUTO P101-11"_s);
    EXPECT_EQ(texto(2, 17, 6, &r), u"PEDIDO COM OBSERVACAO"_s);
    EXPECT_EQ(texto(2, 18, 6, &r), u"Temp.: 0 GRAUS"_s);
    EXPECT_EQ(janela->RDprint2.FonteTamanhoPadrao, dm::TTamanhoFonte::S17cpp);
    EXPECT_TRUE(rel2().ListaImpressao().isEmpty());
}

TEST_F(FamiliaBTest, MorviloParaPecasETemperatura)
{
    pedido(1);
    nota(1, 101, 14);
    prepara({1});
    imprime(ImprimeCertificadoSanitarioMorviloPara);
    // Neither memo nor order observation: no asterisks, the temperature on line 29.
    EXPECT_EQ(paginas(), 1);
    EXPECT_EQ(texto(1, 29, 4), u"Temp.: 0 GRAUS"_s);
    EXPECT_EQ(linha(1, 40), (QStringList{"C75 F16 |10|", "C98 F16 |Março|", "C125 F16 |2024|"}));
}

// Orlanda sizes its report and prints with the default font all but the
// description and the shipping point; the billing date fills a missing
// issue date, today when the lookup fails.
TEST_F(FamiliaBTest, OrlandaGeometriaFontesEData)
{
    pedido(1);
    nota(1, 101, 2);
    prepara({1});
    imprime(ImprimeCertificadoSanitarioOrlanda);
    const dm::TRDprint& r = janela->RDprint1;
    confereGolden(u"b_orlanda_2_linhas.txt"_s, r.ListaImpressao());
    EXPECT_EQ(r.TamanhoQteLinhas, 44);
    EXPECT_EQ(r.TamanhoQteColunas, 94);
    EXPECT_EQ(r.FonteTamanhoPadrao, dm::TTamanhoFonte::S10cpp);
    for (const dm::Chamada& c : r.Registro()) {
        if (c.tipo != dm::Chamada::Imp) continue;
        const bool comFonte = (c.impressao.coluna == 4 && c.impressao.linha < 14) || (c.impressao.linha == 34 && c.impressao.coluna == 47);
        EXPECT_EQ(c.impressao.fonte, comFonte ? dm::comp17 : 0u) << c.impressao.texto.toStdString();
    }
    EXPECT_EQ(linha(1, 34, &r), (QStringList{"C47 F64 |CAMPO GRANDE - MS|", "C66 F0 |02|", "C71 F0 |Abril|", "C89 F0 |24|"}));
    EXPECT_TRUE(r.Erros().isEmpty()) << r.Erros().join(u'\n').toStdString();

    reinicia();
    pedido(1);
    nota(1, 101, 2);
    executa(u"INSERT INTO ZORPA_VEN.PARAMETRO_FATURAMENTO (CODIGO_EMPRESA, DATA_FATURAMENTO) VALUES (1, :d)"_s,
            {db::BindValue{u"d"_s, rtl::Variant::fromDate(rtl::EncodeDate(2024, 1, 31))}});
    prepara({1});
    imprime(ImprimeCertificadoSanitarioOrlanda);
    EXPECT_EQ(texto(1, 34, 66, &janela->RDprint1), u"31"_s);
    EXPECT_EQ(texto(1, 34, 71, &janela->RDprint1), u"Janeiro"_s);
}
