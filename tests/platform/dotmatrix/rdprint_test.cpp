// The dot-matrix report object: its position rule and misuse reports, the
// properties a job leaves behind, and the pages it records.
#include "dotmatrix/RDprint.h"
#include "dotmatrix/Render.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace dm;

namespace {

// The certificate window's design geometry: 44 lines of 136 columns.
struct Relatorio : ::testing::Test {
    TRDprint r{44, 136, TLPP::Seis, TTamanhoFonte::S17cpp};
    QStringList erros;
    void SetUp() override
    {
        r.OnErro = [this](const QString& m) { erros << m; };
    }
};

}  // namespace

TEST_F(Relatorio, PositionThePageCannotHoldIsReportedAndPrintsNothing)
{
    r.Abrir();
    r.ImpF(50, 150, u"2024"_s, comp17);
    r.ImpF(50, 100, u"Março"_s, comp17);   // beyond the page length, within 999: kept
    r.ImpF(0, 10, u"zero"_s, comp17);
    r.ImpF(1000, 10, u"mil"_s, comp17);
    r.Imp(10, 137, u"fora"_s);
    r.Imp(10, 136, u"borda"_s);            // starts on the last column: kept and rendered whole
    EXPECT_EQ(erros, (QStringList{u"Erro #09 - (POSIÇÃO INVÁLIDA) Linha 50, Coluna 150"_s,
                                  u"Erro #09 - (POSIÇÃO INVÁLIDA) Linha 0, Coluna 10"_s,
                                  u"Erro #09 - (POSIÇÃO INVÁLIDA) Linha 1000, Coluna 10"_s,
                                  u"Erro #09 - (POSIÇÃO INVÁLIDA) Linha 10, Coluna 137"_s}));
    EXPECT_EQ(r.ListaImpressao(), (QStringList{u"p1 L50 C100 F64 |Março|"_s,
                                               u"p1 L10 C136 F0 |borda|"_s}));
    const auto paginas = paginasTexto(r);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(paginas[0].size(), 50);   // the page grows to the highest line printed
    EXPECT_EQ(paginas[0][9], QString(135, u' ') + u"borda"_s);
    EXPECT_EQ(paginas[0][49], QString(99, u' ') + u"Março"_s);
}

TEST_F(Relatorio, SecondOpenIsReportedAndRaises)
{
    r.Abrir();
    r.Imp(1, 1, u"a"_s);
    EXPECT_THROW(r.Abrir(), rtl::Exception);
    EXPECT_EQ(erros, QStringList{u"Erro #01 - (ABRIR) Relatório já foi aberto..."_s});
    // The open report is left as it was.
    EXPECT_TRUE(r.Aberto());
    EXPECT_EQ(r.ListaImpressao(), QStringList{u"p1 L1 C1 F0 |a|"_s});
}

TEST_F(Relatorio, CancelledSetupDropsTheReportAndLaterCallsRecordNothing)
{
    int fechados = 0;
    r.OnFechar = [&](TRDprint&) { ++fechados; };
    r.OnSetup = [](TRDprint&) { return false; };
    r.Abrir();
    r.Imp(1, 1, u"antes"_s);
    EXPECT_FALSE(r.Setup());
    EXPECT_FALSE(r.Aberto());
    EXPECT_TRUE(r.Paginas().empty());
    r.Imp(2, 1, u"depois"_s);
    r.Novapagina();
    r.Fechar();
    EXPECT_EQ(fechados, 0);
    EXPECT_TRUE(r.Paginas().empty());
    EXPECT_EQ(erros, (QStringList{u"Erro #02 - (IMP/IMPF) Relatório não foi aberto..."_s,
                                  u"Erro #02 - (NOVA PÁGINA) Relatório não foi aberto..."_s,
                                  u"Erro #02 - (FECHAR) Relatório não foi aberto..."_s}));
    // A confirmed set-up keeps the report.
    r.OnSetup = nullptr;
    r.Abrir();
    r.Imp(1, 1, u"x"_s);
    EXPECT_TRUE(r.Setup());
    r.Fechar();
    EXPECT_EQ(fechados, 1);
    EXPECT_EQ(r.Paginas().size(), 1u);
}

TEST_F(Relatorio, PropertiesKeepWhatAJobSetAcrossCloseAndOpen)
{
    r.Abrir();
    r.TamanhoQteLinhas = 57;
    r.TamanhoQteColunas = 155;
    r.TamanhoQteLPP = TLPP::Oito;
    r.FonteTamanhoPadrao = TTamanhoFonte::S20cpp;
    r.ImpF(53, 150, u"2024"_s, comp17);
    r.Fechar();
    r.Abrir();
    EXPECT_EQ(r.TamanhoQteLinhas, 57);
    EXPECT_EQ(r.TamanhoQteColunas, 155);
    EXPECT_EQ(r.TamanhoQteLPP, TLPP::Oito);
    EXPECT_EQ(r.FonteTamanhoPadrao, TTamanhoFonte::S20cpp);
    r.ImpF(53, 150, u"2025"_s, comp17);   // the wider page now holds column 150
    EXPECT_TRUE(erros.isEmpty());
}

TEST(RelatorioTexto, TwoPagesRenderAsGoldenText)
{
    TRDprint r(4, 20, TLPP::Seis, TTamanhoFonte::S10cpp);
    r.Abrir();
    r.Imp(1, 3, u"CERTIFICADO"_s);
    r.ImpF(2, 15, u"1.234,500"_s, comp17);   // runs on past column 20, whole
    r.Imp(4, 1, u"a\r\nb"_s);                // line breaks never leave their line
    r.Imp(1, 5, u"XY"_s);                    // a later print over an earlier one wins
    r.Imp(1, 3, u"  "_s);                    // but a blank erases nothing, as on paper
    r.Novapagina();
    r.Imp(3, 2, u"página 2 ção"_s);
    EXPECT_EQ(textoPaginas(r), u"  CEXYIFICADO\n"
                                              "              1.234,500\n"
                                              "\n"
                                              "a  b\n"
                                              "\f\n"
                                              "\n"
                                              "\n"
                                              " página 2 ção\n"
                                              "\n"_s);
    EXPECT_EQ(r.ListaImpressao(), (QStringList{u"p1 L1 C3 F0 |CERTIFICADO|"_s,
                                               u"p1 L2 C15 F64 |1.234,500|"_s,
                                               u"p1 L4 C1 F0 |a\r\nb|"_s,
                                               u"p1 L1 C5 F0 |XY|"_s, u"p1 L1 C3 F0 |  |"_s,
                                               u"-- página 2"_s,
                                               u"p2 L3 C2 F0 |página 2 ção|"_s}));
}

TEST(RelatorioBytes, PrinterBytesPositionEachTextAndEndLinesWithCrLf)
{
    TRDprint r(2, 80, TLPP::Oito, TTamanhoFonte::S10cpp);
    r.Abrir();
    r.ImpF(1, 11, u"ação"_s, comp17 | negrito);
    r.Novapagina();
    r.Imp(2, 1, u"€"_s);
    const QByteArray esc("\x1b", 1);
    const QByteArray desliga = esc + "F" + esc + "5" + esc + QByteArray("-\0", 2) + esc + QByteArray("W\0", 2) + "\x12" + esc + "P";
    // Reset, 1/8 inch spacing, a form of 2 lines.
    QByteArray esperado = esc + "@" + esc + "0" + esc + "C\x02";
    // Column 11 at 10 cpi: 1 inch = 60/60. The page ends at its last printed
    // line: the form feed moves to the next form.
    esperado += esc + QByteArray("$\x3c\0", 3) + esc + "P\x0f" + esc + "E" + QByteArray("a\xe7\xe3o") + desliga + "\r\n\f";
    // A print on the form's last line: no line feed before the form feed,
    // which would already stand on the next form.
    esperado += "\r\n" + esc + QByteArray("$\0\0", 3) + esc + "P" + QByteArray("\x80") + desliga + "\r\f";
    EXPECT_EQ(bytesImpressora(r).toHex(' '), esperado.toHex(' '));
}

TEST(RelatorioBytes, FormLengthFollowsTheReportsLines)
{
    struct Caso {
        int linhas;
        TLPP lpp;
        int ultimaLinha;
        QByteArray inicio;
    };
    const Caso casos[] = {
        {66, TLPP::Seis, 53, QByteArray("\x1b@\x1b" "2\x1b" "C\x42", 7)},
        {44, TLPP::Seis, 34, QByteArray("\x1b@\x1b" "2\x1b" "C\x2c", 7)},
        {68, TLPP::Oito, 54, QByteArray("\x1b@\x1b" "0\x1b" "C\x44", 7)},
        // A layout whose date line lies one below the page it set: the form
        // holds it rather than push it onto the next form.
        {48, TLPP::Oito, 49, QByteArray("\x1b@\x1b" "0\x1b" "C\x31", 7)},
        // Beyond what a count of lines can say: whole inches (160 / 8 = 20).
        {160, TLPP::Oito, 10, QByteArray("\x1b@\x1b" "0\x1b" "C\x00\x14", 8)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linhas);
        TRDprint r(c.linhas, 136, c.lpp, TTamanhoFonte::S17cpp);
        r.Abrir();
        r.ImpF(c.ultimaLinha, 8, u"X"_s, comp17);
        r.Novapagina();
        r.ImpF(10, 8, u"Y"_s, comp17);
        EXPECT_EQ(bytesImpressora(r).left(c.inicio.size()).toHex(' '), c.inicio.toHex(' '));
        // The text pages are as long as the printer's form, every one of them.
        for (const QStringList& pagina : paginasTexto(r)) EXPECT_EQ(pagina.size(), std::max(c.linhas, c.ultimaLinha));
    }
}
