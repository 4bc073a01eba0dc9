/*
 * Checks the text, number and date helpers against fixed inputs and follows the JSON field maps
 * from creation to release. The helpers are called directly, with no fixture or window. The maps
 * are shared state: they have to be initialised before they are read, and the getter returns null
 * once they are finalised. Many cases sit on an edge, such as text longer than the width, counts
 * of zero or less, and empty input.
 */
#include "framework/Rotinas.h"
#include "framework/UDeDadosParaJSON.h"

#include <gtest/gtest.h>

using namespace fw;

TEST(Rotinas, AlinhaDireitaMeasuresBeforeTrimming)
{
    struct Caso { const char* texto; int largura; const char* esperado; };
    const Caso casos[] = {
        {"abc", 8, "     abc"},
        {"abcdefghij", 8, "abcdefghij"},  // longer than the width: neither padded nor cut
        {"  abc", 8, "   abc"},           // width taken from the untrimmed text
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AlinhaDireita(QString::fromUtf8(c.texto), c.largura), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(Rotinas, TrimsBlanksOnly)
{
    EXPECT_EQ(TiraBrancosEsquerda("    x  "), "x  ");
    EXPECT_EQ(TiraBrancosEsquerda("     "), "");
    EXPECT_EQ(TiraBrancos("\t x \t"), "\t x \t");  // tabs are not blanks
    EXPECT_EQ(TiraBrancos("  x y  "), "x y");
    EXPECT_EQ(ReplicaCaracter(u'-', 0), "");
    EXPECT_EQ(ReplicaTexto("ab", 3), "ababab");
    EXPECT_EQ(ReplicaTexto("ab", -1), "");
}

TEST(Rotinas, JustificaTexto)
{
    // Missing blanks are dealt out one per gap from the left. "a b c" needs 8 - 5 = 3: one for
    // each of the two gaps, then the third before the last word, which leaves gaps of 2 and 3.
    struct Caso { const char* texto; int largura; const char* esperado; };
    const Caso casos[] = {
        {"ab cd", 7, "ab   cd"},
        {"palavra", 12, "palavra"},          // one word: unchanged
        {"texto longo demais", 5, "texto"},  // longer: cut
        {"a b c", 8, "a  b   c"},            // past the last blank, blanks go before the last word
    };
    for (const Caso& c : casos)
        EXPECT_EQ(JustificaTexto(QString::fromUtf8(c.texto), c.largura), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(Rotinas, NomeMesAndDecodificaDataHora)
{
    EXPECT_EQ(NomeMes(3), QString::fromUtf8("Março"));
    EXPECT_EQ(NomeMes(12), "Dezembro");
    // Date and time are added into one value, and the split has to give back every part, down to
    // the milliseconds.
    const auto d = DecodificaDataHora(rtl::EncodeDate(2025, 2, 22) + rtl::EncodeTime(13, 45, 30, 250));
    EXPECT_EQ(d.ano, 2025); EXPECT_EQ(d.mes, 2); EXPECT_EQ(d.dia, 22);
    EXPECT_EQ(d.hora, 13); EXPECT_EQ(d.minuto, 45); EXPECT_EQ(d.segundo, 30); EXPECT_EQ(d.milissegundo, 250);
}

TEST(BoletoFieldMap, BuiltAndReleased)
{
    InicializaMapasDadosParaJSON();
    const MapasBoleto* m = MapasDadosParaJSON();
    // Fatal, because the lines below read through the pointer.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->titulo->Count(), 58);
    EXPECT_EQ(m->tipoImpressao->Count(), 1);
    EXPECT_EQ(m->cedente->Count(), 11);
    EXPECT_EQ(m->conta->Count(), 10);
    EXPECT_EQ(m->convenio->Count(), 15);

    // Entries are looked up by position, so adding or moving one in the map shifts the indexes
    // used here.
    const auto& valor = *m->titulo->entradas[22].objeto;
    EXPECT_EQ(valor.NomeColunaDataSet, "VALOR");
    EXPECT_EQ(valor.NomeColunaAPI, "TituloValor");
    EXPECT_EQ(valor.TipoDoCampoJSON, TJSONTipoCampo::tpMoney);
    EXPECT_EQ(m->titulo->entradas[13].texto, "SacadoEnderecoPais");
    // An entry may have an empty text and still carry an object with its API column name; the
    // first cedente entry below has that name empty instead.
    EXPECT_EQ(m->titulo->entradas[25].texto, "");
    EXPECT_EQ(m->titulo->entradas[25].objeto->NomeColunaAPI, "TituloCodDesconto");
    EXPECT_EQ(m->tipoImpressao->entradas[0].objeto->NomeColunaAPI, "TipoImpressao");
    EXPECT_EQ(m->tipoImpressao->entradas[0].objeto->TipoDoCampoJSON, TJSONTipoCampo::tpInteger);
    EXPECT_EQ(m->conta->entradas[8].texto, "ContaValidacaoAtiva");
    EXPECT_EQ(m->conta->entradas[8].objeto->TipoDoCampoJSON, TJSONTipoCampo::tpBoolean);
    EXPECT_EQ(m->convenio->entradas[8].texto, "Conta");
    EXPECT_EQ(m->convenio->entradas[8].objeto->TipoDoCampoJSON, TJSONTipoCampo::tpInteger);
    EXPECT_TRUE(m->cedente->entradas[0].objeto->NomeColunaAPI.isEmpty());

    FinalizaMapasDadosParaJSON();
    // The getter must return null after the release; m and valor are not used past this point.
    EXPECT_EQ(MapasDadosParaJSON(), nullptr);
}

TEST(Rotinas, BankFileHelpers)
{
    EXPECT_EQ(RemoveAcentos(QString::fromUtf8("Operação")), "Operacao");
    EXPECT_EQ(RemoveAcentos(""), "");
    // Quotes turn into blanks and are not removed, so the text keeps its length.
    EXPECT_EQ(RemoveAcentos(QString::fromUtf8("d'a\"b")), "d a b");
    EXPECT_EQ(RemoveAcentos(QString::fromUtf8("Üü×")), QString::fromUtf8("Üü×"));  // not in the table
    EXPECT_EQ(RemoveAcentos(QString::fromUtf8("ŒœŠ²³ßƒ")), "RSS23bf");

    // The 14 digits are kept, the punctuation is dropped and one zero on the left makes 15.
    EXPECT_EQ(FormataNumero15("12.345.678/0001-95"), "012345678000195");
    EXPECT_EQ(FormataNumero15("sem digitos"), "000000000000000");
    // The digits stay in their written order, day first; the date is not rearranged.
    EXPECT_EQ(FormataNumero8("05/03/2024"), "05032024");
    EXPECT_EQ(FormataNumero8("0001234"), "00001234");
    EXPECT_EQ(FormataNumero8("1234567890"), "1234567890");  // longer: all digits kept

    EXPECT_EQ(Espacos(3), "   ");
    EXPECT_EQ(Espacos(0), "");
    EXPECT_EQ(Espacos(-2), "");
    EXPECT_EQ(TrocaCaracter("C:", u':', u' '), "C ");
    EXPECT_EQ(SomenteNumeros("123.456.789-09"), "12345678909");
}
