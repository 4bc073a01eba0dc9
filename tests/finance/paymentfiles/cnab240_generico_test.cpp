// The generic CNAB 240 remittance on real files, read back field by field.

#include "Ambiente.h"

#include "db/Query.h"

using namespace Qt::StringLiterals;

namespace {

using leitor::difere;
using teste::Ambiente;
using teste::data;
using teste::Resultado;

// Runs the generic CNAB 240 writer over payments built in an Ambiente and checks the text of the
// file it produces, or the report when it refuses. Each scenario starts from its own Ambiente and
// keeps one order: payment, items, executa, then gerado to fetch the lines. Fields not overridden
// come from the defaults of Ambiente, so many expected values have no counterpart in the test
// body. Record positions are fixed indexes into the file, which is why the line count or the
// sequence of record kinds is checked before the fields. Two helpers support this: one condenses a
// file into its record kinds, the other recomputes a barcode's check digit.
TEST(Cnab240Generico, OneCreditItemWritesSixRecords)
{
    Ambiente a;
    a.pagamento(50);
    // The returned key is needed later: the writer puts it after a D in SEU_NUMERO, which ties the
    // record to its item.
    const int item = a.item(50, {{"VALOR_BRUTO", 48250.75}, {"CODIGO_COMPENSACAO", "018"}});
    ASSERT_EQ(a.executa(50), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.gerado(u"PG031201.REM"_s);
    // File header, batch header, segments A and B, batch trailer, file trailer. Fewer lines would
    // make the indexes below run off the list.
    ASSERT_EQ(l.size(), 6);

    // Text fields are compared with their padding and letter case. The accented letters of the
    // company and bank names are expected as unaccented lower case among capitals, so a change in
    // how the writer converts text shows up here.
    EXPECT_EQ(difere(l[0], {{"BANCO", "341"}, {"LOTE", "0000"}, {"TIPO", "0"}, {"BRANCOS1", "         "},
                            {"TIPO_INSCRICAO", "2"}, {"INSCRICAO", "11222333000181"},
                            {"CONVENIO", "000123456           "}, {"AGENCIA", "00655"}, {"DV_AGENCIA", "1"},
                            {"CONTA", "000000012345"}, {"DV_CONTA", "7"}, {"DV_CONTA2", " "},
                            {"EMPRESA", "FRIGORiFICO SERRA AZUL S/A    "},
                            {"NOME_BANCO", "BANCO ITAu S.A.               "}, {"REMESSA", "1"},
                            {"DATA_GERACAO", "03122024"}, {"HORA_GERACAO", "101112"}, {"NSA", "001501"},
                            {"VERSAO", "089"}, {"DENSIDADE", "01600"}, {"RESERVADO_BANCO", QString(20, u' ')}}),
              "");
    // The postal code is split over two fields, 79100 and 000. The batch has its own layout
    // version, 045, apart from the file's 089.
    EXPECT_EQ(difere(l[1], {{"BANCO", "341"}, {"LOTE", "0001"}, {"TIPO", "1"}, {"OPERACAO", "C"}, {"SERVICO", "20"},
                            {"FORMA", "01"}, {"VERSAO", "045"}, {"INSCRICAO", "11222333000181"},
                            {"CONVENIO", "000123456           "}, {"ENDERECO", "RODOVIA BR-163, KM 12         "},
                            {"CIDADE", "CAMPO GRANDE        "}, {"CEP", "79100"}, {"COMPLEMENTO_CEP", "000"},
                            {"UF", "MS"}, {"FORMA_PAGAMENTO", "01"}}),
              "");
    // 48250.75 is written as 4825075 cents padded to 15 digits. The supplier's name is cut at 30
    // columns, so the final A of LTDA is lost.
    EXPECT_EQ(difere(l[2], {{"TIPO", "3"}, {"SEQUENCIA", "00001"}, {"SEGMENTO", "A"}, {"MOVIMENTO", "00"},
                            {"CAMARA", "018"}, {"BANCO_FAVORECIDO", "341"}, {"AGENCIA", "02210"}, {"DV_AGENCIA", "3"},
                            {"CONTA", "000005566778"}, {"DV_CONTA", "1"}, {"DV_AG_CONTA", " "},
                            {"FAVORECIDO", "AGROPECUaRIA BOA ESPERANcA LTD"},
                            {"SEU_NUMERO", u"D%1"_s.arg(item).leftJustified(20)},
                            {"DATA_PAGAMENTO", "17032025"}, {"MOEDA", "BRL"}, {"VALOR", "000000004825075"},
                            {"FINALIDADE_DOC", "01"}, {"FINALIDADE_TED", "00020"}, {"FINALIDADE_COMPLEMENTAR", "  "},
                            {"AVISO", "0"}}),
              "");
    // Segment B continues the sequence of its A, so it is 00002. Its city is expected in plain
    // capitals, unlike the accented names in segment A.
    EXPECT_EQ(difere(l[3], {{"SEQUENCIA", "00002"}, {"SEGMENTO", "B"}, {"TIPO_INSCRICAO", "2"},
                            {"INSCRICAO", "12345678000195"}, {"LOGRADOURO", "ESTRADA VICINAL 4, S/N        "},
                            {"BAIRRO", "ZONA RURAL     "}, {"CIDADE", "SAO GABRIEL DO OESTE"}, {"CEP", "79490"},
                            {"COMPLEMENTO_CEP", "000"}, {"UF", "MS"}, {"VENCIMENTO", "17032025"},
                            {"VALOR_DOCUMENTO", "000000004825075"}, {"ABATIMENTO", "000000000000000"}}),
              "");
    // The batch count includes its own header and trailer: 1 + 2 segments + 1 = 4.
    EXPECT_EQ(difere(l[4], {{"LOTE", "0001"}, {"TIPO", "5"}, {"QUANTIDADE_REGISTROS", "000004"},
                            {"SOMA_VALORES", "000000000004825075"}, {"SOMA_MOEDA", QString(18, u'0')}}),
              "");
    // The file trailer counts every line, itself included, so one batch of 4 plus the two file
    // records gives 6.
    EXPECT_EQ(difere(l[5], {{"LOTE", "9999"}, {"TIPO", "9"}, {"QUANTIDADE_LOTES", "000001"},
                            {"QUANTIDADE_REGISTROS", "000006"}}),
              "");

    // Counters left behind by the run: 6 for the whole file, 4 for the batch with its header and
    // trailer, 2 for the detail segments alone.
    EXPECT_EQ(a.senha->QtdeRegistros, 6);
    EXPECT_EQ(a.senha->QtdeRegistrosControle, 4);
    EXPECT_EQ(pagfor::Estado().QtdeDetalhes, 2);
}


// The record kind and sequence of every line: what a bank reads first.
QStringList tiposSequencias(const QList<QByteArray>& linhas)
{
    // Column 8 holds the record kind, counted from 1. Only details, kind 3, have a sequence in
    // columns 9 to 13, so the other records give just their kind. The toInt drops the padding: a
    // segment B with 00002 becomes "B:2".
    QStringList r;
    for (const QByteArray& l : linhas) {
        const QString t = leitor::tipo(l);
        r << (leitor::trecho(l, 8, 1) == u"3" ? t + u':' + QString::number(leitor::trecho(l, 9, 5).toInt()) : t);
    }
    return r;
}

TEST(Cnab240Generico, BatchesBySeviceAndModalityWithTheirSegments)
{
    // Nine items in seven batches: a batch closes when service or modality changes, and two items
    // of the same pair share one. The items are added already grouped, so the expected batches
    // follow the order below.
    Ambiente a;
    a.pagamento(60);
    const int ted = a.item(60, {{"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_COMPENSACAO", "700"}});
    // This title has a document value and a check digit, factor and free field already read, so
    // its code is put together from those parts. The gross of 1530.00 is the 1500.00 document
    // value plus the 30.00 fine.
    const int boleto1 = a.item(60, {{"MODALIDADE_PAGAMENTO", "31"}, {"VALOR_BRUTO", 1530.0}, {"VALOR_DOCUMENTO", 1500.0},
                                    {"CAMPO_LIVRE", "1090000012345671234567000"}, {"DIGITO_CODIGO_BARRA", "5"},
                                    {"FATOR_VENCIMENTO", "1016"}, {"CODIGO_INDICE", "09"},
                                    {"DATA_VENCIMENTO", data(10, 3, 2025)}, {"MULTA", 30.0}});
    a.item(60, {{"MODALIDADE_PAGAMENTO", "31"}, {"VALOR_DOCUMENTO", 100.0}, {"CAMPO_LIVRE", "9999900000111112222233333"},
                {"DIGITO_CODIGO_BARRA", "2"}, {"FATOR_VENCIMENTO", "1020"}, {"CODIGO_INDICE", "09"}});
    const int transferencia = a.item(60, {{"TIPO", "T"}, {"SEQUENCIAL_CONTA_DESTINO", 3}, {"MODALIDADE_PAGAMENTO", "41"},
                                          {"VALOR_BRUTO", 25000.0}});
    // PAGAMENTO_FGTS is what sets this bill apart from the next one of the same modality: it gets
    // a W segment after its O, while the other gets an O alone.
    const int fgts = a.item(60, {{"MODALIDADE_PAGAMENTO", "11"}, {"FINALIDADE_DOC", "22"}, {"VALOR_BRUTO", 18345.67},
                                 {"CODIGO_BARRA_BOLETO", "85800000183456701792025032000112223330001810"},
                                 {"DATA_VENCIMENTO_BOLETO", data(20, 3, 2025)}, {"NOSSO_NUMERO", "FGTS022025"},
                                 {"PAGAMENTO_FGTS", 1}, {"NUMERO_LACRE_CONECT_SOCIAL", "123456789"},
                                 {"DIGITO_LACRE_CONECT_SOCIAL", "01"}});
    a.item(60, {{"MODALIDADE_PAGAMENTO", "11"}, {"FINALIDADE_DOC", "22"},
                {"CODIGO_BARRA_BOLETO", "83640000001234500481000123456789012345678901"}});
    // The contributor's number is given with punctuation, and the record must carry its digits
    // only.
    a.item(60, {{"MODALIDADE_PAGAMENTO", "16"}, {"FINALIDADE_DOC", "22"}, {"VALOR_BRUTO", 2500.0}, {"MULTA", 50.0},
                {"VALOR_MORA", 12.5}, {"NOME_CONTRIBUINTE", "Frigorífico Serra Azul S/A"}, {"CODIGO_RECEITA_TRIBUTO", "0561"},
                {"TIPO_CONTRIBUINTE", "02"}, {"ID_CONTRIBUINTE", "11.222.333/0001-81"}, {"EXERCICIO", "28022025"},
                {"NUMERO_REFERENCIA_TRIBUTO", "123"}});
    a.item(60, {{"MODALIDADE_PAGAMENTO", "17"}, {"FINALIDADE_DOC", "22"}, {"VALOR_BRUTO", 7400.0},
                {"VALOR_OUTRAS_ENTIDADES", 150.0}, {"CODIGO_RECEITA_TRIBUTO", "2100"}, {"EXERCICIO", "022025"}});
    a.item(60, {{"MODALIDADE_PAGAMENTO", "18"}, {"FINALIDADE_DOC", "22"}, {"VALOR_BRUTO", 54000.0},
                {"VALOR_RECEITA_BRUTA_ACUMULADA", 1200000.0}, {"CODIGO_RECEITA_TRIBUTO", "6106"},
                {"EXERCICIO", "28022025"}});
    ASSERT_EQ(a.executa(60), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.gerado(u"PG031201.REM"_s);

    // Sequences restart at 1 in each batch and run on across the items inside it, so the second
    // boleto has J:3 and J52:4. Comparing one joined string shows the whole layout when it fails,
    // and it also fixes the indexes used from here on.
    EXPECT_EQ(tiposSequencias(l).join(u' ').toStdString(),
              "0 "
              "1 A:1 B:2 5 "                   // 20/03
              "1 J:1 J52:2 J:3 J52:4 5 "       // 20/31
              "1 A:1 B:2 5 "                   // 20/41
              "1 O:1 W:2 O:3 5 "               // 22/11
              "1 N16:1 5 1 N17:1 5 1 N18:1 5 "
              "9");

    // Batch headers: service, modality, layout version, payment form.
    const char* lotes[][4] = {{"20", "03", "045", "01"}, {"20", "31", "040", "  "}, {"20", "41", "045", "01"},
                              {"22", "11", "012", "  "}, {"22", "16", "012", "  "}, {"22", "17", "012", "  "},
                              {"22", "18", "012", "  "}};
    // Counts the batch headers met so far. It is raised while the row is taken, so row 0 is
    // checked against batch number 0001.
    int n = 0;
    for (const QByteArray& linha : l) {
        if (leitor::tipo(linha) != u"1") continue;
        const auto* e = lotes[n++];
        EXPECT_EQ(difere(linha, {{"LOTE", u"%1"_s.arg(n, 4, 10, QChar(u'0'))}, {"SERVICO", e[0]},
                                 {"FORMA", e[1]}, {"VERSAO", e[2]}, {"FORMA_PAGAMENTO", e[3]}}),
                  "");
    }
    // Without this a file with fewer batches would pass, since the loop only checks the headers it
    // finds.
    EXPECT_EQ(n, 7);

    // The clearing code given on the item, 700, must reach segment A unchanged.
    EXPECT_EQ(difere(l[2], {{"CAMARA", "700"}, {"SEU_NUMERO", u"D%1"_s.arg(ted).leftJustified(20)}}), "");
    // A boleto read from its slip: the code as read, the title's amounts.
    EXPECT_EQ(difere(l[6], {{"LOTE", "0002"}, {"CODIGO_BARRAS", "34195101600001500001090000012345671234567000"},
                            {"CEDENTE", "AGROPECUaRIA BOA ESPERANcA LTD"}, {"VENCIMENTO", "10032025"},
                            {"VALOR_TITULO", "000000000150000"}, {"DESCONTO", "000000000000000"},
                            {"ACRESCIMO", "000000000003000"}, {"DATA_PAGAMENTO", "17032025"},
                            {"VALOR_PAGAMENTO", "000000000153000"},
                            {"SEU_NUMERO", u"D%1"_s.arg(boleto1).leftJustified(20)}, {"MOEDA", "09"}}),
              "");
    // The payer is the company and the beneficiary the supplier, with their 14-digit numbers
    // padded to 15. These names have 40 columns, so LTDA fits here although the J segment above
    // cuts it. With no third party, its number is zeros and its name blank.
    EXPECT_EQ(difere(l[7], {{"SACADO_TIPO", "2"}, {"SACADO_INSCRICAO", "011222333000181"},
                            {"SACADO_NOME", "FRIGORIFICO SERRA AZUL S/A              "}, {"CEDENTE_TIPO", "2"},
                            {"CEDENTE_INSCRICAO", "012345678000195"},
                            {"CEDENTE_NOME", "AGROPECUARIA BOA ESPERANCA LTDA         "}, {"SACADOR_TIPO", "2"},
                            {"SACADOR_INSCRICAO", QString(15, u'0')}, {"SACADOR_NOME", QString(40, u' ')}}),
              "");
    // A transfer to another company of the group.
    EXPECT_EQ(difere(l[12], {{"SEGMENTO", "A"}, {"SEU_NUMERO", u"T%1"_s.arg(transferencia).leftJustified(20)},
                             {"FAVORECIDO", "SERRA AZUL DOURADOS LTDA      "}, {"VALOR", "000000002500000"},
                             {"FINALIDADE_COMPLEMENTAR", "CC"}}),
              "");
    // The address and number are those of the destination account's company, and the due date is
    // zeros because a transfer has none.
    EXPECT_EQ(difere(l[13], {{"SEGMENTO", "B"}, {"TIPO_INSCRICAO", "2"}, {"INSCRICAO", "11222333000262"},
                             {"CIDADE", "DOURADOS            "}, {"VENCIMENTO", "00000000"}}),
              "");
    // FGTS bill: O, then W with the next sequence and the payment's bank.
    EXPECT_EQ(difere(l[16], {{"CODIGO_BARRAS", "85800000183456701792025032000112223330001810"},
                             {"VENCIMENTO", "20032025"}, {"DATA_PAGAMENTO", "17032025"}, {"VALOR", "000000001834567"},
                             {"SEU_NUMERO", u"D%1"_s.arg(fgts).leftJustified(20)},
                             {"NOSSO_NUMERO", "FGTS022025          "}}),
              "");
    EXPECT_EQ(difere(l[17], {{"BANCO", "341"}, {"LOTE", "0004"}, {"SEQUENCIA", "00002"}, {"COMPLEMENTO", "1"},
                             {"USO_INFORMACOES", "1"}, {"IDENTIFICADOR_FGTS", "01"}, {"LACRE", "123456789"},
                             {"DV_LACRE", "01"}}),
              "");
    // Header, O, W, O and trailer make 5. The total is 18345.67 plus 100.00, the default gross of
    // the second bill, which sets no amount of its own.
    EXPECT_EQ(difere(l[19], {{"QUANTIDADE_REGISTROS", "000005"}, {"SOMA_VALORES", "000000000001844567"}}), "");
    // Fine and interest have fields of their own and are not added in: VALOR stays at the gross of
    // 2500.00, not 2562.50.
    EXPECT_EQ(difere(l[21], {{"CONTRIBUINTE", "FRIGORiFICO SERRA AZUL S/A    "}, {"VALOR", "000000000250000"},
                             {"RECEITA", "0561  "}, {"TIPO_CONTRIBUINTE", "02"}, {"ID_CONTRIBUINTE", "11222333000181"},
                             {"TRIBUTO", "16"}, {"PERIODO", "28022025"}, {"REFERENCIA", "123              "},
                             {"PRINCIPAL", "000000000250000"}, {"MULTA", "000000000005000"},
                             {"JUROS", "000000000001250"}, {"VENCIMENTO", "17032025"}}),
              "");
    // The period is month and year here, 022025, where the modality 16 record above carries a full
    // date.
    EXPECT_EQ(difere(l[24], {{"TRIBUTO", "17"}, {"COMPETENCIA", "022025"}, {"VALOR_TRIBUTO", "000000000740000"},
                             {"OUTRAS_ENTIDADES", "000000000015000"}, {"ATUALIZACAO", QString(15, u'0')}}),
              "");
    // The percentage is worked out from the amounts: 54000.00 / 1200000.00 = 4.5 %, written with
    // two decimals as 0000450.
    EXPECT_EQ(difere(l[27], {{"TRIBUTO", "18"}, {"RECEITA_BRUTA", "000000120000000"}, {"PERCENTUAL", "0000450"},
                             {"PRINCIPAL", "000000005400000"}}),
              "");
    // The batches hold 4 + 6 + 4 + 5 + 3 + 3 + 3 = 28 records; the file header and trailer make
    // 30.
    EXPECT_EQ(difere(l[29], {{"QUANTIDADE_LOTES", "000007"}, {"QUANTIDADE_REGISTROS", "000030"}}), "");
}

// The general check digit, worked out here on the reader's side.
int digitoGeral(const QString& codigo)
{
    // Modulo 11 over a code that must have 44 digits, since the indexes are fixed. Weights run 2
    // to 9 from the right and start over; index 4 is skipped because it is the digit being worked
    // out. For the first code of the next test the sum is 850, 850 % 11 = 3, and 11 - 3 gives 8.
    int soma = 0;
    int peso = 2;
    for (int i = 43; i >= 0; --i) {
        if (i == 4) continue;
        soma += codigo[i].digitValue() * peso;
        peso = peso < 9 ? peso + 1 : 2;
    }
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so they become 1; 10
    // gives 1 either way. The result is never 0.
    const int r = soma % 11;
    return r == 0 || r == 1 || r == 10 ? 1 : 11 - r;
}

TEST(Cnab240Generico, BoletoWithoutDocumentValueGetsItsCodeBuiltFromTheTitle)
{
    // A zero VALOR_DOCUMENTO is what makes the writer build the code: neither item supplies a
    // check digit or a due-date factor, so both must come out of the title's own data.
    Ambiente a;
    a.pagamento(61);
    // Due on 22/02/2025: the factor starts again at 1000.
    a.item(61, {{"MODALIDADE_PAGAMENTO", "30"}, {"CODIGO_BANCO_FORNECEDOR", "104"}, {"VALOR_BRUTO", 870.11},
                {"VALOR_DOCUMENTO", 0.0}, {"CAMPO_LIVRE", "2468013579246801357924680"},
                {"DATA_VENCIMENTO", data(22, 2, 2025)}});
    // Surcharges and discounts: a 2 % discount up to 18/03, and 0.10 a day
    // from today (03/12/2024) to the due date (20/03/2025): 107 days.
    a.item(61, {{"MODALIDADE_PAGAMENTO", "30"}, {"VALOR_BRUTO", 1000.0}, {"VALOR_DOCUMENTO", 0.0},
                {"CAMPO_LIVRE", "1090000012345671234567000"}, {"DATA_VENCIMENTO", data(20, 3, 2025)},
                {"MULTA", 30.0}, {"TAXA_BOLETO", 2.5}, {"DESPESAS", 1.0}, {"VALOR_MORA", 0.4}, {"ABATIMENTO", 5.0},
                {"DESCONTO", 2.0}, {"TIPO_DESCONTO", "P"}, {"DATA_DESCONTO1", data(18, 3, 2025)},
                {"DESCONTO_DIARIO", 0.10}});
    ASSERT_EQ(a.executa(61), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.gerado(u"PG031201.REM"_s);
    // Both boletos share one batch, each with a J and a J52, so the two J records are l[2] and
    // l[4].
    ASSERT_EQ(l.size(), 8);

    // The expected code reads 104 for the bank, 9 for the currency, 8 for the check digit, 1000
    // for the factor, 0000087011 for 870.11, then the 25-digit free field.
    const QString codigo = leitor::trecho(l[2], 18, 44);
    EXPECT_EQ(codigo, u"10498100000000870112468013579246801357924680"_s);
    // Checks the writer's digit against a separate calculation, so the test does not rest on the
    // literal alone.
    EXPECT_EQ(codigo[4].digitValue(), digitoGeral(codigo));
    EXPECT_EQ(difere(l[2], {{"VENCIMENTO", "22022025"}, {"VALOR_TITULO", "000000000087011"}}), "");

    // The due date of 20/03/2025 is 26 days after 22/02/2025, where the factor is 1000, hence
    // 1026.
    const QString segundo = leitor::trecho(l[4], 18, 44);
    EXPECT_EQ(segundo.mid(5, 4), u"1026"_s);
    EXPECT_EQ(segundo[4].digitValue(), digitoGeral(segundo));
    // Surcharges are 30.00 + 2.50 + 1.00 + 0.40 = 33.90. Discounts are 5.00 + 2 % of 1000.00 + 107
    // x 0.10 = 35.70. The title value is worked back from the amount paid: 1000.00 - 33.90 + 35.70
    // = 1001.80, so the three fields agree with the payment.
    EXPECT_EQ(difere(l[4], {{"SEQUENCIA", "00003"}, {"VALOR_TITULO", "000000000100180"}, {"DESCONTO", "000000000003570"},
                            {"ACRESCIMO", "000000000003390"}, {"VALOR_PAGAMENTO", "000000000100000"}}),
              "");
}

TEST(Cnab240Generico, PixMarkerAndTheParameterVersionOfBank041)
{
    Ambiente a;
    // The second account belongs to bank 041, and REMESSA_PIX is set on the payment, not on the
    // item, because its marker goes in the file header.
    a.pagamento(62, {{"SEQUENCIAL_CONTA_CORRENTE", 2}, {"REMESSA_PIX", 1}});
    a.item(62, {{"MODALIDADE_PAGAMENTO", "41"}, {"TIPO_CONTA", "12"}});
    ASSERT_EQ(a.executa(62), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.gerado(u"PG031201.REM"_s);
    ASSERT_EQ(l.size(), 6);
    // The reserved field, blank in the first test, now holds PIX. An account digit of two
    // characters is split over DV_CONTA and DV_CONTA2.
    EXPECT_EQ(difere(l[0], {{"BANCO", "041"}, {"RESERVADO_BANCO", u"PIX"_s.leftJustified(20)},
                            {"CONTA", "123456789012"}, {"DV_CONTA", "X"}, {"DV_CONTA2", "1"}, {"VERSAO", "040"}}),
              "");
    // Modality 41 has version 045 at bank 341 in the batches test, so 040 here comes from the
    // account's bank and not from the modality.
    EXPECT_EQ(difere(l[1], {{"FORMA", "41"}, {"VERSAO", "040"}}), "");
    // TIPO_CONTA 12 gives PP, while the transfer of the same modality in the batches test gives
    // CC.
    EXPECT_EQ(difere(l[2], {{"BANCO", "041"}, {"FINALIDADE_COMPLEMENTAR", "PP"}}), "");
}

// Each item below fails the checks named; the run cancels with the log
// report, writes nothing and changes no status.
TEST(Cnab240Generico, ValidationRefusesWhatTheLayoutCannotCarry)
{
    // A case lists only the fields that differ from a good item. The messages must be in the order
    // the checks report them, since the whole report is compared as one text.
    struct Caso {
        const char* nome;
        teste::Valores item;
        QStringList mensagens;
    };
    const QString codigoBarras =
        u"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"_s;
    // One item can fail several checks, and each failure is reported: modality 02 gives two
    // messages, the bank 237 boleto three. The last case has a document value, so it counts as
    // read and needs its check digit; with a zero value the code would be built instead.
    const std::vector<Caso> casos = {
        {"settled title", {{"DATA_BAIXA", data(1, 3, 2025)}}, {"Título já está liquidado!"}},
        {"blank modality", {{"MODALIDADE_PAGAMENTO", " "}}, {"Modalidade de pagamento inválida ou não preenchida!"}},
        {"no supplier bank", {{"CODIGO_BANCO_FORNECEDOR", rtl::Variant::null()}}, {"Código banco fornecedor incorreto!"}},
        {"modality 02 without agency digit",
         {{"MODALIDADE_PAGAMENTO", "02"}, {"DIGITO_AGENCIA_FORNECEDOR", rtl::Variant::null()}},
         {"Verifique a Agencia e dígito da Agência!",
          "Modalidade de pagamento 02 não é aceita pelo leiaute CNAB 240 deste banco!"}},
        {"no account digit", {{"MODALIDADE_PAGAMENTO", "03"}, {"DIGITO_CONTA_CORRENTE", " "}},
         {"Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"}},
        {"boleto of bank 237 with nothing read",
         {{"MODALIDADE_PAGAMENTO", "31"}, {"CODIGO_BANCO_FORNECEDOR", "237"}, {"NOSSO_NUMERO", "1234"},
          {"CAMPO_LIVRE", "1090000012345671234567000"}, {"DIGITO_CODIGO_BARRA", "5"}, {"CODIGO_INDICE", "09"},
          {"VALOR_DOCUMENTO", 100.0}},
         {"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!", codigoBarras,
          "O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento 31!"}},
        {"title number not a number", {{"TIPO_DOCUMENTO", "01"}, {"NUMERO_TITULO", "AB-12/3"}},
         {"Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título não é válido!"}},
        {"no service type", {{"FINALIDADE_DOC", rtl::Variant::null()}}, {"Finalidade DOC (tipo de serviço) não preenchida!"}},
        {"modality without records", {{"MODALIDADE_PAGAMENTO", "10"}},
         {"Modalidade de pagamento 10 não é aceita pelo leiaute CNAB 240 deste banco!"}},
        {"negative amount", {{"VALOR_BRUTO", -5.0}}, {"Valor negativo não pode ser enviado no arquivo de remessa!"}},
        {"DARF Simples without gross revenue",
         {{"MODALIDADE_PAGAMENTO", "18"}, {"VALOR_RECEITA_BRUTA_ACUMULADA", 0.0}},
         {"O campo \"Receita Bruta Acumulada\" não pode ser zero, para títulos com modalidade pagamento 18!"}},
        {"boleto read without its check digit",
         {{"MODALIDADE_PAGAMENTO", "30"}, {"VALOR_DOCUMENTO", 10.0}, {"FATOR_VENCIMENTO", "1016"},
          {"CAMPO_LIVRE", "1090000012345671234567000"}},
         {codigoBarras}},
    };
    // A new Ambiente for each case keeps log lines and status from leaking into the next, and the
    // trace names the case that failed.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        a.pagamento(70);
        const int chave = a.item(70, c.item);
        a.item(70);   // a good item changes nothing
        EXPECT_EQ(a.executa(70), Resultado::Cancelado) << a.erro.toStdString();
        EXPECT_EQ(a.mostradas(), "Envio do arquivo cancelado !");
        // One log line for each message also proves that the good item added none.
        EXPECT_EQ(a.linhasLog(), c.mensagens.size());
        // The fixed head of the report; one line for each message is added below it.
        QStringList esperado = {"Inconsistências Arquivo Remessa Pag-For", "Empresa: Frigorífico Serra Azul S/A",
                                "Número Pagamento: 70", "Data Pagamento: 17/03/2025",
                                "Chave | Título | Fornecedor | Observação"};
        // An item's title number defaults to NF- and its key, unless the case overrides it, as the
        // "AB-12/3" one does.
        QString numero = u"NF-%1"_s.arg(chave);
        for (const auto& [nome, v] : c.item)
            if (nome == u"NUMERO_TITULO") numero = v.toString();
        // The last two values go in through a single arg call, which replaces both markers at
        // once, so a percent sign inside the title number could not be taken for a marker.
        for (const QString& m : c.mensagens)
            esperado << u"%1 | %2 | 500 | Agropecuária Boa Esperança Ltda | %3"_s.arg(chave).arg(numero, m);
        EXPECT_EQ(a.relatorio.join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
        // One bad item stops the whole payment: the good one is not written either, and the status
        // stays A, where a completed run leaves E.
        EXPECT_TRUE(a.arquivos().isEmpty());
        EXPECT_EQ(a.situacao(70), u"A"_s);
    }
}

// Items come in the order of their keys, whatever order they were made in.
TEST(Cnab240Generico, ItemsComeInTheOrderOfTheirKeys)
{
    // Modality 16 writes one segment for each item, so with a single batch the items sit at l[2]
    // to l[4] in the order they were written, and the file has 3 + 4 lines.
    Ambiente a;
    a.pagamento(64);
    for (int chave : {3000, 1500, 2000})
        a.item(64, {{"SEQUENCIAL_ITEM_PAGAMENTO", chave}, {"MODALIDADE_PAGAMENTO", "16"}});
    ASSERT_EQ(a.executa(64), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.gerado(u"PG031201.REM"_s);
    ASSERT_EQ(l.size(), 7);
    EXPECT_EQ(difere(l[2], {{"SEU_NUMERO", u"D1500"_s.leftJustified(20)}}), "");
    EXPECT_EQ(difere(l[3], {{"SEU_NUMERO", u"D2000"_s.leftJustified(20)}}), "");
    EXPECT_EQ(difere(l[4], {{"SEU_NUMERO", u"D3000"_s.leftJustified(20)}}), "");
}

// The demo payment holds every family of this writer.
TEST(Cnab240Generico, DemoPaymentIsWrittenAndPassesItsCheck)
{
    Ambiente a;
    a.carregaDemo();
    // The payment is opened before its export name is asked for, and the name shows that the demo
    // payment goes to this writer before the run starts.
    EXPECT_EQ(a.janela->AbrePagamento(1), true);
    EXPECT_EQ(a.janela->ExportRemessa(), u"ex_gera_pagamento_eletronico_cnab240"_s);
    ASSERT_EQ(a.executa(1), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.gerado(u"PG031201.REM"_s);
    // Nine batches. Neighbours with the same segments, such as the first two A and B pairs, are
    // still separate, because the batch depends on service and modality and not on the kind of
    // record.
    EXPECT_EQ(tiposSequencias(l).join(u' ').toStdString(),
              "0 1 A:1 B:2 5 1 A:1 B:2 5 1 J:1 J52:2 5 1 J:1 J52:2 5 1 A:1 B:2 5 1 O:1 W:2 5 "
              "1 N16:1 5 1 N17:1 5 1 N18:1 5 9");
    // Only a completed run moves the status to E; the refused payments above stay at A.
    EXPECT_EQ(a.situacao(1), u"E"_s);
}
}  // namespace
