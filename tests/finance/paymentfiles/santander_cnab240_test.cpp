// The Santander CNAB 240 remittance, with its tribute segments N, on real
// files read back field by field.

#include "Confere.h"
#include "LeitorSantander.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Santander.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

using leitor::difere;
using teste::Ambiente;
using teste::data;
using teste::Resultado;

// Drives the CNAB 240 writer and reads its .TXT file back through one field table, covering
// credits, slips, bills, tributes and credit orders. A test inserts the account, a payment and its
// items, runs executa and gets the lines from gerado; tiposSequencias condenses them into a string
// of record types and segment numbers, which fixes the shape before difere looks at single fields
// by index. The remaining tests cover runs that must not be sent: validation that cancels with a
// report, a line of the wrong width, and a disk that refuses writes between two records. In those
// the file's name, its contents or the payment's status tell the outcome.
const leitor::TabelaCampos* const kSantander = &leitor::santander();
const auto kEscritor = &pagfor::GeraPagamentoEletronicoSantander;

// The item's number as the segments carry it in SEU_NUMERO: left-aligned and filled with blanks to
// 20 columns, so 45 gives "45" and 18 blanks.
QString chave(int item) { return QString::number(item).leftJustified(20); }
// The company identification at its full 20 columns, expected in segments O, N, J and I. In
// segment N it stands in the NOSSO_NUMERO field.
const QString kIdentificacao = u"00000000000000098765"_s;

// The smallest file: one credit, hence one batch with segments A and B. The fields are checked
// here at length so that later tests can look at just what differs.
TEST(Cnab240Santander, OneTitleWritesSixLinesNamedTxt)
{
    Ambiente a;
    teste::conta(a, teste::kSantander);
    a.pagamento(100, {{"SEQUENCIAL_CONTA_CORRENTE", 33}});
    // The item's number is kept because the file must quote it back in SEU_NUMERO. The due date is
    // three days after the payment date, which lets the two dates be told apart in segments A and
    // B.
    const int item = a.item(100, {{"VALOR_BRUTO", 250.5}, {"CODIGO_COMPENSACAO", "018"}, {"NOSSO_NUMERO", "123"},
                                  {"OBSERVACAO_PAGFOR", "Pagamento NF 1001"}, {"DATA_VENCIMENTO", data(20, 3, 2025)},
                                  {"DIGITO_CONTA_CORRENTE", "1"}});
    ASSERT_EQ(a.executa(100, kEscritor), Resultado::Concluido) << a.erro.toStdString();
    // This writer's file ends in .TXT, and the field table is passed along because the reader is
    // shared between layouts.
    const auto l = a.gerado(u"PG031201.TXT"_s, u" gerado!"_s, kSantander);
    ASSERT_EQ(l.size(), 6);
    // Record types in file order; a detail shows its segment and its number within the batch. File
    // header, batch header, A, B, batch trailer, file trailer.
    EXPECT_EQ(teste::tiposSequencias(l), "0 1 A:1 B:2 5 9");

    // The accented letter of the company's name comes out as a lower-case i among capitals, and
    // that is what is expected. Batch number 0000 marks the file header; the batch that follows is
    // 0001.
    EXPECT_EQ(difere(l[0], {{"BANCO", "033"}, {"LOTE", "0000"}, {"TIPO", "0"}, {"TIPO_INSCRICAO", "2"},
                            {"INSCRICAO", "11222333000181"}, {"CONVENIO", "00334321000000123456"},
                            {"AGENCIA", "04321"}, {"DV_AGENCIA", "7"}, {"CONTA", "000013000123"}, {"DV_CONTA", "4"},
                            {"DV_CONTA2", " "}, {"EMPRESA", "FRIGORiFICO SERRA AZUL S/A    "},
                            {"NOME_BANCO", u"Banco Santander"_s.leftJustified(30)}, {"REMESSA", "1"},
                            {"DATA_GERACAO", "03122024"}, {"HORA_GERACAO", "101112"}, {"NSA", "001501"},
                            {"VERSAO", "060"}, {"DENSIDADE", "00000"}, {"RESERVADO_BANCO", QString(20, u' ')},
                            {"RESERVADO", QString(49, u' ')}}, kSantander),
              "");
    // The postal code is split here, 79100 and 000, while segment B writes one in a single field
    // of 8 digits. COMPLEMENTO starts with five zeros and goes on with 15 blanks.
    EXPECT_EQ(difere(l[1], {{"LOTE", "0001"}, {"OPERACAO", "C"}, {"SERVICO", "20"}, {"FORMA", "01"}, {"VERSAO", "031"},
                            {"CONVENIO", "00334321000000123456"}, {"DV_CONTA2", " "},
                            {"ENDERECO", "RODOVIA BR-163, KM 12         "},
                            {"COMPLEMENTO", u"00000"_s + QString(15, u' ')},
                            {"CIDADE", "CAMPO GRANDE        "}, {"CEP", "79100"}, {"COMPLEMENTO_CEP", "000"},
                            {"UF", "MS"}, {"FORMA_PAGAMENTO", "  "}}, kSantander),
              "");
    // The our number "123" is filled with zeros on the left to 20 columns, while SEU_NUMERO is
    // filled with blanks on the right. The real date stays at zeros, yet the real value already
    // repeats the 250.50.
    EXPECT_EQ(difere(l[2], {{"SEQUENCIA", "00001"}, {"MOVIMENTO_TIPO", "0"}, {"MOVIMENTO", "00"}, {"CAMARA", "018"},
                            {"BANCO_FAVORECIDO", "341"}, {"AGENCIA", "02210"}, {"DV_AGENCIA", " "},
                            {"CONTA", "000005566778"}, {"DV_CONTA", "1"}, {"DV_AG_CONTA", " "},
                            {"FAVORECIDO", "AGROPECUaRIA BOA ESPERANcA LTD"}, {"SEU_NUMERO", chave(item)},
                            {"DATA_PAGAMENTO", "17032025"}, {"MOEDA", "BRL"}, {"QUANTIDADE_MOEDA", QString(15, u'0')},
                            {"VALOR", "000000000025050"}, {"NOSSO_NUMERO", "00000000000000000123"},
                            {"DATA_REAL", "00000000"}, {"VALOR_REAL", "000000000025050"},
                            {"INFORMACAO2", u"Pagamento NF 1001"_s.leftJustified(40)},
                            {"FINALIDADE_DOC", "  "}, {"AVISO", "0"}}, kSantander),
              "");
    // VENCIMENTO is the title's own 20/03, not the 17/03 on which segment A pays. HORA is the
    // header's 101112 cut to hours and minutes. With no discount, fine or interest the document
    // value equals the amount paid.
    EXPECT_EQ(difere(l[3], {{"SEQUENCIA", "00002"}, {"BRANCOS1", "   "}, {"TIPO_INSCRICAO", "2"},
                            {"INSCRICAO", "12345678000195"}, {"LOGRADOURO", "ESTRADA VICINAL 4, S/N        "},
                            {"BAIRRO", "ZONA RURAL     "}, {"CIDADE", "SAO GABRIEL DO OESTE"}, {"CEP", "79490000"},
                            {"UF", "MS"}, {"VENCIMENTO", "20032025"}, {"VALOR_DOCUMENTO", "000000000025050"},
                            {"ABATIMENTO", QString(15, u'0')}, {"DESCONTO", QString(15, u'0')},
                            {"MORA", QString(15, u'0')}, {"MULTA", QString(15, u'0')}, {"HORA", "1011"},
                            {"CODIGO_DOCUMENTO", "0183"}, {"AVISO", "0"}}, kSantander),
              "");
    // A batch counts its own header and trailer: 1, A, B and 5 make four records.
    EXPECT_EQ(difere(l[4], {{"QUANTIDADE_REGISTROS", "000004"}, {"SOMA_VALORES", "000000000000025050"}}, kSantander), "");
    // The file trailer counts every line, itself and the file header included: six.
    EXPECT_EQ(difere(l[5], {{"QUANTIDADE_LOTES", "000001"}, {"QUANTIDADE_REGISTROS", "000006"}}, kSantander), "");
    // "E" is the status after a good file; the cut file in the last test leaves its payment at
    // "A".
    EXPECT_EQ(a.situacao(100), u"E"_s);
    // The name is stored without its extension.
    EXPECT_EQ(a.valor(u"SELECT NOME_ARQUIVO FROM ZORPA_FIN.PAGAMENTO_ELETRONICO "
                                     "WHERE SEQUENCIAL_PAGAMENTO = 100"_s).toString(),
              u"PG031201"_s);
}

// A title with a discount still to be had and a fine: segment B carries
// both from the title, and the document value adds the discount back to
// the amount paid (no surcharge before the due date).
TEST(Cnab240Santander, DiscountAndFineOfATitleInSegmentB)
{
    Ambiente a;
    teste::conta(a, teste::kSantander);
    a.pagamento(103, {{"SEQUENCIAL_CONTA_CORRENTE", 33}});
    // Paid on 17/03, before the due date of 20/03, so the discount of 12.34 (type "V", an amount
    // and not a percentage) can still be had.
    a.item(103, {{"VALOR_BRUTO", 250.5}, {"DATA_VENCIMENTO", data(20, 3, 2025)}, {"DESCONTO", 12.34},
                 {"TIPO_DESCONTO", "V"}, {"DATA_DESCONTO1", data(20, 3, 2025)}, {"MULTA", 5.67}});
    ASSERT_EQ(a.executa(103, kEscritor), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.gerado(u"PG031201.TXT"_s, u" gerado!"_s, kSantander);
    // Fatal, because the next checks index segments A and B as l[2] and l[3].
    ASSERT_EQ(teste::tiposSequencias(l), "0 1 A:1 B:2 5 9");
    EXPECT_EQ(difere(l[2], {{"VALOR", "000000000025050"}, {"VALOR_REAL", "000000000025050"}}, kSantander), "");
    // 250.50 + 12.34 = 262.84 as document value. The fine of 5.67 is written in its own field but
    // does not enter that sum, since the title is not late.
    EXPECT_EQ(difere(l[3], {{"VENCIMENTO", "20032025"}, {"VALOR_DOCUMENTO", "000000000026284"},
                            {"ABATIMENTO", QString(15, u'0')}, {"DESCONTO", "000000000001234"},
                            {"MORA", QString(15, u'0')}, {"MULTA", "000000000000567"}},
                     kSantander),
              "");
}

// Ten items with ten different forms of payment, which gives ten batches. The checks below address
// lines by fixed index, so adding or reordering an item shifts them; the shape string shows where
// each one lies.
TEST(Cnab240Santander, BoletosCreditOrdersBillsAndEveryTributeForm)
{
    Ambiente a;
    teste::conta(a, teste::kSantander);
    a.pagamento(101, {{"SEQUENCIAL_CONTA_CORRENTE", 33}});
    // A week before the payment date: the items that use it are overdue, and their fine is taken
    // off the document value.
    const auto atrasado = data(10, 3, 2025);
    // Taxpayer data shared by the tribute items; junta lays each item's own values over it, as the
    // form 17 item does with TIPO_CONTRIBUINTE. The punctuation of the CNPJ is there to be
    // stripped.
    const teste::Valores tributo = {{"NOME_CONTRIBUINTE", "Frigorífico Serra Azul S/A"},
                                    {"CODIGO_RECEITA_TRIBUTO", "0561"}, {"TIPO_CONTRIBUINTE", "02"},
                                    {"ID_CONTRIBUINTE", "11.222.333/0001-81"}};
    // A utility bill's 44-digit code, starting with 8. Its amount occupies digits 5 to 15,
    // 00000031840, and agrees with the 318.40 to be paid.
    const int conta = a.item(101, {{"MODALIDADE_PAGAMENTO", "11"}, {"VALOR_BRUTO", 318.4},
                                   {"CODIGO_BARRA_BOLETO", "83640000003184000481000123456789012345678901"},
                                   {"NOME_CONTRIBUINTE", "Energisa MS"}});
    const int darf = a.item(101, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "16"}, {"VALOR_BRUTO", 2500.0},
                                                           {"NUMERO_REFERENCIA_TRIBUTO", "123"}}));
    // 1234.56 with 10.00 of fine: both written, each to 15 digits.
    a.item(101, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "17"}, {"VALOR_BRUTO", 1234.56},
                                          {"TIPO_CONTRIBUINTE", "01"}, {"EXERCICIO", "022025"},
                                          {"DATA_VENCIMENTO", atrasado}, {"MULTA", 10.0}}));
    // 400.00 of a gross revenue of 10000.00: 4 %.
    a.item(101, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "18"}, {"VALOR_BRUTO", 400.0},
                                          {"VALOR_RECEITA_BRUTA_ACUMULADA", 10000.0}}));
    // The state registration has dots that must not reach the file, and the short debt and
    // instalment numbers must be filled with zeros.
    a.item(101, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "22"}, {"VALOR_BRUTO", 830.0},
                                          {"INSCRICAO_ESTADUAL_TRIBUTO", "283.012.345.678"},
                                          {"CODIGO_DIVIDA_ATIVA", "55"}, {"EXERCICIO", "032025"},
                                          {"NUMERO_PARCELA_NOTIFICACAO", "7"}}));
    // The three vehicle forms get identical data, so whatever differs between their lines comes
    // from the form alone.
    for (const char* forma : {"25", "26", "27"})
        a.item(101, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", forma}, {"VALOR_BRUTO", 160.0},
                                              {"EXERCICIO", "2025"}, {"RENAVAM", "012345678"},
                                              {"NOVO_RENAVAM", "01234567890"}, {"UNIDADE_FEDERATIVA", "MS"},
                                              {"CODIGO_MUNICIPIO", "9051"}, {"PLACA", "ABC1D23"},
                                              {"NUMERO_PARCELA_NOTIFICACAO", "3"}}));
    // The code carries 1500.00 (0000150000) and the payment is 1530.00: the difference is the fine
    // of a title a week late.
    const int boleto = a.item(101, {{"MODALIDADE_PAGAMENTO", "31"}, {"VALOR_BRUTO", 1530.0},
                                    {"CODIGO_BARRA_BOLETO", "34195101600001500001090000012345671234567000"},
                                    {"DATA_VENCIMENTO", atrasado}, {"MULTA", 30.0}});
    const int ordem = a.item(101, {{"MODALIDADE_PAGAMENTO", "35"}, {"VALOR_BRUTO", 900.0}});
    ASSERT_EQ(a.executa(101, kEscritor), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.gerado(u"PG031201.TXT"_s, u" gerado!"_s, kSantander);
    // Segment numbers start again at 1 in every batch. Each tribute N is followed by a B, the
    // slip's J by a J52, while bill (O) and credit order (I) stand alone.
    EXPECT_EQ(teste::tiposSequencias(l),
              "0 1 O:1 5 1 N16:1 B:2 5 1 N17:1 B:2 5 1 N18:1 B:2 5 1 N22:1 B:2 5 1 N25:1 B:2 5 1 N26:1 B:2 5 "
              "1 N27:1 B:2 5 1 J:1 J52:2 5 1 I:1 5 9");
    // Two file records, 3 lines for the bill, 7 x 4 for the tributes, 4 for the slip and 3 for the
    // credit order: 40. Fatal, since indexes up to l[39] follow.
    ASSERT_EQ(l.size(), 40);

    // Batch headers: form of payment and layout version.
    const char* lotes[][2] = {{"11", "010"}, {"16", "010"}, {"17", "010"}, {"18", "010"}, {"22", "010"},
                              {"25", "010"}, {"26", "010"}, {"27", "010"}, {"31", "030"}, {"35", "030"}};
    // Counts the batch headers met so far and so picks the entry of lotes that belongs to the next
    // one.
    int n = 0;
    for (const QByteArray& linha : l) {
        if (leitor::tipo(linha) != u"1") continue;
        const auto* e = lotes[n++];
        EXPECT_EQ(difere(linha, {{"FORMA", e[0]}, {"VERSAO", e[1]}}, kSantander), "");
    }
    // Without this count the loop would also pass on a file with too few batch headers.
    EXPECT_EQ(n, 10);

    // No due date was given for the bill, so the default shows in the field, the same day as the
    // payment.
    EXPECT_EQ(difere(l[2], {{"CODIGO_BARRAS", "83640000003184000481000123456789012345678901"},
                            {"CONCESSIONARIA", u"Energisa MS"_s.leftJustified(30)},
                            {"VENCIMENTO", "17032025"}, {"DATA_PAGAMENTO", "17032025"}, {"VALOR", "000000000031840"},
                            {"SEU_NUMERO", chave(conta)}, {"IDENTIFICACAO", kIdentificacao}}, kSantander),
              "");
    // Here the taxpayer's name keeps its accent and its mixed case, unlike the company name in the
    // headers. Principal and value are equal because this item has no fine, and the reference
    // "123" is filled with zeros to 17 digits.
    EXPECT_EQ(difere(l[5], {{"SEU_NUMERO", chave(darf)}, {"NOSSO_NUMERO", kIdentificacao},
                            {"CONTRIBUINTE", u"Frigorífico Serra Azul S/A"_s.leftJustified(30)},
                            {"DATA_PAGAMENTO", "17032025"}, {"VALOR", "000000000250000"}, {"RECEITA", "0561  "},
                            {"TIPO_CONTRIBUINTE", "02"}, {"ID_CONTRIBUINTE", "11222333000181"}, {"TRIBUTO", "16"},
                            {"APURACAO", "17032025"}, {"REFERENCIA", "00000000000000123"},
                            {"PRINCIPAL", "000000000250000"}, {"MULTA", QString(15, u'0')},
                            {"JUROS", QString(15, u'0')}, {"VENCIMENTO", "17032025"}}, kSantander),
              "");
    // Segment B follows every segment N, with the next number.
    EXPECT_EQ(difere(l[6], {{"SEQUENCIA", "00002"}, {"VALOR_DOCUMENTO", "000000000250000"}}, kSantander), "");
    // The N and its B both count as records, but the 2500.00 they share is summed once.
    EXPECT_EQ(difere(l[7], {{"QUANTIDADE_REGISTROS", "000004"}, {"SOMA_VALORES", "000000000000250000"}}, kSantander), "");
    // The fine is not taken out of the amounts of segment N: both value fields hold the full
    // 1234.56, with the 10.00 repeated beside them as a surcharge. COMPETENCIA takes the month and
    // year from EXERCICIO.
    EXPECT_EQ(difere(l[9], {{"TIPO_CONTRIBUINTE", "01"}, {"TRIBUTO", "17"}, {"COMPETENCIA", "022025"},
                            {"VALOR", "000000000123456"}, {"VALOR_TRIBUTO", "000000000123456"},
                            {"ACRESCIMOS", "000000000001000"}, {"ZEROS", QString(15, u'0')}}, kSantander),
              "");
    // Segment B does separate them: the title is overdue, so the document value is 1234.56 - 10.00
    // = 1224.56, with the fine in its own field.
    EXPECT_EQ(difere(l[10], {{"VALOR_DOCUMENTO", "000000000122456"}, {"MULTA", "000000000001000"}}, kSantander), "");
    // The percentage is worked out from the two amounts, 400.00 / 10000.00 = 4 %, and written with
    // two decimals as 0000400. A gross revenue of zero is refused beforehand, as the validation
    // test shows.
    EXPECT_EQ(difere(l[13], {{"TRIBUTO", "18"}, {"APURACAO", "17032025"}, {"RECEITA_BRUTA", "000000001000000"},
                             {"PERCENTUAL", "0000400"}, {"PRINCIPAL", "000000000040000"}}, kSantander),
              "");
    // The state registration has lost its dots, and PERIODO is the item's EXERCICIO, 032025. The
    // instalment "7" and the debt code "55" are filled with zeros to 13 digits.
    EXPECT_EQ(difere(l[17], {{"TRIBUTO", "22"}, {"VENCIMENTO", "17032025"}, {"INSCRICAO_ESTADUAL", "283012345678"},
                             {"DIVIDA_ATIVA", "0000000000055"}, {"PERIODO", "032025"}, {"PARCELA", "0000000000007"},
                             {"PRINCIPAL", "000000000083000"}}, kSantander),
              "");
    // Vehicle taxes: 162-163 by form, the plate's digits, the new register.
    const char* veiculos[][3] = {{"25", "3", " "}, {"26", "5", "1"}, {"27", "5", " "}};
    // Each vehicle batch takes four lines (header, N, B, trailer), so the segments N lie at 21, 25
    // and 29. Of the plate ABC1D23 only the digits 1, 2 and 3 are kept, giving 0000123; the
    // 11-digit register gets one more zero in front.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(difere(l[21 + 4 * i], {{"TRIBUTO", veiculos[i][0]}, {"EXERCICIO", "2025"}, {"RENAVAM", "012345678"},
                                         {"UF", "MS"}, {"MUNICIPIO", "09051"}, {"PLACA", "0000123"},
                                         {"OPCAO_PAGAMENTO", veiculos[i][1]}, {"OPCAO_RETIRADA", veiculos[i][2]},
                                         {"NOVO_RENAVAM", "001234567890"}, {"BRANCOS", QString(55, u' ')}},
                         kSantander),
                  "");

    // Boleto: the document value (1530.00 less the fine) and the payment value.
    EXPECT_EQ(difere(l[33], {{"CODIGO_BARRAS", "34195101600001500001090000012345671234567000"},
                             {"CEDENTE", u"Agropecuária Boa Esperança Ltd"_s}, {"VENCIMENTO", "10032025"},
                             {"VALOR_TITULO", "000000000150000"}, {"DESCONTO", QString(15, u'0')},
                             {"ACRESCIMO", QString(15, u'0')}, {"DATA_PAGAMENTO", "17032025"},
                             {"VALOR_PAGAMENTO", "000000000153000"}, {"QUANTIDADE_MOEDA", "000000000150000"},
                             {"SEU_NUMERO", chave(boleto)}, {"IDENTIFICACAO", kIdentificacao}}, kSantander),
              "");
    // The optional record J52 names payer and favoured party. Here the names are in plain capitals
    // throughout, with no lower-case letter where an accent stood, and 40 columns leave room for
    // the "LTDA" that segment J cuts to "Ltd". The 14-digit CNPJ is filled to 15.
    EXPECT_EQ(difere(l[34], {{"BANCO", "033"}, {"SEQUENCIA", "00002"}, {"SACADO_TIPO", "2"},
                             {"SACADO_INSCRICAO", "011222333000181"},
                             {"SACADO_NOME", "FRIGORIFICO SERRA AZUL S/A              "}, {"CEDENTE_TIPO", "2"},
                             {"CEDENTE_INSCRICAO", "012345678000195"},
                             {"CEDENTE_NOME", "AGROPECUARIA BOA ESPERANCA LTDA         "}}, kSantander),
              "");
    // Identified credit order: "35" in the batch header, the agreement in 9 digits.
    EXPECT_EQ(difere(l[37], {{"SEQUENCIA", "00001"}, {"BRANCOS1", QString(15, u' ')},
                             {"EMPRESA", u"FRIGORiFICO SERRA AZUL S/A"_s.leftJustified(40)},
                             {"HISTORICO", u"OCT identificada"_s.leftJustified(40)},
                             {"VALOR", "000000000090000"}, {"DATA_PAGAMENTO", "17032025"}, {"SEU_NUMERO", chave(ordem)},
                             {"IDENTIFICACAO", kIdentificacao}, {"CONVENIO", "000123456"}}, kSantander),
              "");
    // Ten batches and all 40 lines, the file's own header and trailer included.
    EXPECT_EQ(difere(l[39], {{"QUANTIDADE_LOTES", "000010"}, {"QUANTIDADE_REGISTROS", "000040"}}, kSantander), "");
    // Nothing was dropped on the way: the total written equals the total to be paid. The ten gross
    // amounts add up to 8192.96.
    EXPECT_EQ(a.senha->ValorTotalGerado, a.senha->ValorTotalPagar);
}

// Every case spoils one item and expects the run to be cancelled with exactly the messages listed
// for it.
TEST(Cnab240Santander, ValidationRefusesEachProblem)
{
    // Reused with the form of payment put in for %1. Form 13 gets it in addition to the complaint
    // about the missing digitable line.
    const QString naoAceita = u"Modalidade de pagamento %1 não é aceita pelo leiaute CNAB 240 deste banco!"_s;
    const QString tipoServico = u"\"Tipo de Serviço\" inválido ou não preenchido!"_s;
    // Messages are listed in the order in which the report is expected to show them; sql, when not
    // null, changes the setup before the payment is inserted.
    struct Caso {
        const char* nome;
        teste::Valores item;
        QStringList mensagens;
        const char* sql;
        QString titulo;   // the report's line start, when not the title's
    };
    const std::vector<Caso> casos = {
        {"settled title", {{"DATA_BAIXA", data(1, 3, 2025)}}, {"Título já está liquidado!"}, nullptr, {}},
        {"title without form of payment", {{"MODALIDADE_PAGAMENTO", " "}},
         {"Modalidade/Lançamento de pagamento inválida ou não preenchida!",
          "Modalidade de pagamento inválida ou não preenchida!"}, nullptr, {}},
        {"title without service type", {{"FINALIDADE_DOC", rtl::Variant::null()}}, {tipoServico}, nullptr, {}},
        {"transfer without service type",
         {{"TIPO", "T"}, {"SEQUENCIAL_CONTA_DESTINO", 3}, {"FINALIDADE_DOC", rtl::Variant::null()}}, {tipoServico},
         nullptr, u"0 |  | 2 |  | "_s},
        {"payment by digitable line without it", {{"MODALIDADE_PAGAMENTO", "13"}},
         {"\"Pagamento\" obriga que seja informado a linha digitável do boleto!", naoAceita.arg("13")}, nullptr, {}},
        {"form of payment without records", {{"MODALIDADE_PAGAMENTO", "02"}}, {naoAceita.arg("02")}, nullptr, {}},
        {"agreement that does not fit segment I", {{"MODALIDADE_PAGAMENTO", "35"}},
         {"O código do convênio Santander 00334321123456789012 não cabe nos 9 dígitos do segmento I!"},
         "UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET CODIGO_CONVENIO_SANTANDER = '00334321123456789012'", {}},
        {"boleto code not read whole", {{"MODALIDADE_PAGAMENTO", "31"}, {"CODIGO_BARRA_BOLETO", "3419510160000150000"}},
         {"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"}, nullptr, {}},
        {"DARF Simples without gross revenue", {{"MODALIDADE_PAGAMENTO", "18"}},
         {"O campo \"Receita Bruta Acumulada\" não pode ser zero, para títulos com modalidade pagamento 18!"}, nullptr, {}},
        {"negative amount", {{"VALOR_BRUTO", -1.0}}, {"Valor negativo não pode ser enviado no arquivo de remessa!"}, nullptr, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        teste::conta(a, teste::kSantander);
        if (c.sql) a.exec(QString::fromUtf8(c.sql));
        a.pagamento(102, {{"SEQUENCIAL_CONTA_CORRENTE", 33}});
        // The number identifies the spoiled item in the report. Inside this loop the variable
        // hides the function chave declared above.
        const int chave = a.item(102, c.item);
        // A second item with nothing wrong: one bad item is enough to cancel the whole payment,
        // and the good one must not be reported.
        a.item(102);
        EXPECT_EQ(a.executa(102, kEscritor), Resultado::Cancelado) << a.erro.toStdString();
        // An empty titulo means the line starts with the title's own data; the transfer has no
        // title and passes its prefix explicitly.
        teste::relatorioCancelado(a, 102, chave, c.mensagens, c.titulo);
    }
}

// The bank's check measures the lines only: a value one character longer
// than a field that is not cut is caught there.
TEST(Cnab240Santander, AValueTooLongForItsFieldRejectsTheFile)
{
    // linha is the line, counted from 1, where the width check is expected to stop: 1 is the file
    // header, 3 the first detail of the first batch.
    struct Caso {
        const char* nome;
        teste::Valores item;
        const char* sql;
        int linha;
    };
    // Each value exceeds its field by one character: 21 for 20 in the agreement, the our number
    // and the identification, 7 for 6 in the payment number, 4 for 3 in the clearing code. The
    // identification case pays a slip because segment J carries that field and segment A does not.
    const std::vector<Caso> casos = {
        {"agreement code", {}, "UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET CODIGO_CONVENIO_SANTANDER = '100334321000000123456'", 1},
        {"payment number", {}, "UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET NUMERO_PAGAMENTO = 1234567", 1},
        {"our number", {{"NOSSO_NUMERO", "123456789012345678901"}}, nullptr, 3},
        {"favoured clearing code", {{"CODIGO_COMPENSACAO", "0018"}}, nullptr, 3},
        {"company identification",
         {{"MODALIDADE_PAGAMENTO", "31"}, {"CODIGO_BARRA_BOLETO", "34195101600001500001090000012345671234567000"}},
         "UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET IDENTIFICACAO_EMPRESA = '123456789012345678901'", 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        teste::conta(a, teste::kSantander);
        a.pagamento(103, {{"SEQUENCIAL_CONTA_CORRENTE", 33}});
        a.item(103, c.item);
        // Must come after the payment is inserted, unlike in the validation test: one of the
        // statements updates the payment's own row, which would not exist yet.
        if (c.sql) a.exec(QString::fromUtf8(c.sql));
        // The run still ends as Concluido. The rejection shows in what becomes of the file, which
        // the next call checks.
        EXPECT_EQ(a.executa(103, kEscritor), Resultado::Concluido) << a.erro.toStdString();
        teste::rejeitadoPelaLargura(a, 103, u"PG031201.TXT"_s, c.linha);
    }
}

// Refuses every write after `linhas` whole lines: the file left behind is
// cut between two records, which a check by width alone cannot see.
class DiscoCheioEntreLinhas : public pagfor::SistemaArquivos {
public:
    // Sets how many writes each created file accepts; zero refuses the very first.
    explicit DiscoCheioEntreLinhas(int linhas) : linhas_(linhas) {}
    bool existe(const QString& c) const override { return local_->existe(c); }
    QByteArray le(const QString& c) const override { return local_->le(c); }
    // Renaming reaches the real file system, which is what lets the test find the cut file under
    // its .ERR name.
    bool renomeia(const QString& de, const QString& para) override { return local_->renomeia(de, para); }
    bool remove(const QString& c) override { return local_->remove(c); }
    // Creates the real file and hands it to a wrapper that owns it. Each file gets the full
    // allowance again, so the count does not run on from one file to the next.
    std::unique_ptr<pagfor::ArquivoSaida> cria(const QString& c) override
    {
        class Arquivo : public pagfor::ArquivoSaida {
        public:
            Arquivo(std::unique_ptr<pagfor::ArquivoSaida> f, int linhas) : f_(std::move(f)), resta_(linhas) {}
            void escreve(const QByteArray& bytes) override
            {
                // Counts calls, not bytes: with 4, the first four writes pass and the fifth throws
                // before anything reaches the file. The counter keeps falling, so later writes
                // fail too. The cut lands between records only as long as the writer passes one
                // whole line per call.
                if (resta_-- <= 0) throw rtl::EInOutError(u"Não há espaço disponível no disco"_s);
                f_->escreve(bytes);
            }
            // Closing still works after a refused write, so the lines already accepted stay in the
            // file.
            void fecha() override { f_->fecha(); }

        private:
            std::unique_ptr<pagfor::ArquivoSaida> f_;
            int resta_;
        };
        return std::make_unique<Arquivo>(local_->cria(c), linhas_);
    }

private:
    // Shared with nothing else in this class; the wrapper forwards every operation to it and adds
    // only the write limit.
    std::shared_ptr<pagfor::SistemaArquivos> local_ = pagfor::sistemaArquivosLocal();
    int linhas_;
};

// A file cut between two records passes this bank's check; the write
// failure alone keeps it from being registered as sent.
TEST(Cnab240Santander, FileCutBetweenRecordsIsNotSent)
{
    Ambiente a;
    teste::conta(a, teste::kSantander);
    // Has to be in place before executa, which creates its file through this object.
    a.ctx.arquivos = std::make_shared<DiscoCheioEntreLinhas>(4);   // headers, A and B: no trailers
    a.pagamento(104, {{"SEQUENCIAL_CONTA_CORRENTE", 33}});
    a.item(104);
    // A failed write does not change the result either: it is Concluido, and the failure is told
    // by the message, by ErroRemessa and by the file's name.
    EXPECT_EQ(a.executa(104, kEscritor), Resultado::Concluido) << a.erro.toStdString();
    // The exception's text has no full stop; the one expected here is added when the message is
    // shown.
    EXPECT_EQ(a.mostradas(), "Não há espaço disponível no disco.");
    EXPECT_EQ(pagfor::Estado().ErroRemessa, 1);
    // The .ERR file is the only one left, so nothing in the folder can be taken for a finished
    // remittance.
    EXPECT_EQ(a.arquivos(), QStringList{u"PG031201.TXT.ERR"_s});
    // Four complete lines, which proves that the cut fell between records and that no line has a
    // wrong width.
    EXPECT_EQ(leitor::linhas(a.conteudo(u"PG031201.TXT.ERR"_s)).size(), 4);
    // The payment keeps the status "A" instead of moving to "E" as after a good file.
    EXPECT_EQ(a.situacao(104), u"A"_s);
}

}  // namespace
