// The Itaú CNAB 240 remittance on real files, read back field by field.

#include "Confere.h"
#include "LeitorItau.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Itau.h"

#include "rtl/Encoding.h"

using namespace Qt::StringLiterals;

namespace {

using leitor::difere;
using teste::Ambiente;
using teste::chave20;
using teste::data;
using teste::Resultado;

// The Itaú field table, handed both to the reader of the generated file and to the record
// comparison, so the field names in the expectations below are the names of this table.
const leitor::TabelaCampos* const kLeitor = &leitor::itau();

// A test adds a payment, then its items, corrects stored columns where it needs to, runs the
// writer once and reads back the file or the log report. Rows changed after executaItau() would
// have no effect on the file, so all setup comes first. An Itau is used for one run only: the
// tests that loop over failing cases build a new one per case, so that no log row or file is left
// from the case before.
struct Itau : Ambiente {
    Itau()
    {
        teste::conta(*this, teste::kBradesco);
        teste::conta(*this, teste::kBrasil);
        teste::ispbItau(*this);
    }

    // Binds the Itaú writer to the common runner. Concluido says that the run reached its end, not
    // that the file was accepted: the last test of this namespace expects Concluido together with
    // a rejected file.
    Resultado executaItau(int sequencial) { return executa(sequencial, &pagfor::GeraPagamentoEletronicoItau); }

    // Expects the success message and returns the records in file order, counted from 0. One fixed
    // file name is enough because an environment generates a single file.
    QList<QByteArray> arquivo() { return gerado(u"PG031201.REM"_s, u" gerado !"_s, kLeitor); }

    // Works on a title that exists already: the number comes from item(), and for an unknown
    // number the UPDATE would match no row and leave the case without its daily interest.
    void moraDiaria(int titulo, double valor)
    {
        exec(u"UPDATE ZORPA_FIN.TITULO_PAGAR SET MORA_DIARIA = :M WHERE SEQUENCIAL_TITULO_PAGAR = :T"_s,
             {{"M", valor}, {"T", titulo}});
    }
};

// An empty result means that the named fields match, hence the comparisons with "" below;
// otherwise the returned text shows up in the failure message. Fields that are not named are not
// compared, so a test lists just those it is about.
std::string difereI(const QByteArray& linha, const leitor::Esperado& esperado) { return difere(linha, esperado, kLeitor); }

// Seven items in four modalities give four batches. Apart from the first item of 1500.50 they keep
// the default gross of 100.00, on which the sums at the end rest.
TEST(ItauCnab240, PaymentsToAccountsAndPix)
{
    Itau a;
    // Lower case and a cedilla on purpose: segment B must carry the address in capitals and
    // without the accent.
    a.exec(u"UPDATE ZORPA_MAT.FORNECEDOR SET EMAIL = 'compras@boaesperança.com.br' WHERE CODIGO_FORNECEDOR = 500"_s);
    a.pagamento(300);
    // Branch of 4 digits and account of 5, the sizes which the Itaú form of the account field
    // holds.
    const int itau = a.item(300, {{"CODIGO_BANCO_FORNECEDOR", "341"}, {"CODIGO_AGENCIA_FORNECEDOR", "1234"},
                                  {"CONTA_CORRENTE", "56789"}, {"DIGITO_CONTA_CORRENTE", "0"}, {"VALOR_BRUTO", 1500.5}});
    // Another bank with a check digit of two characters. Branch 2210 and account 5566778 are the
    // defaults of item(), which the expectations for this record show.
    a.item(300, {{"CODIGO_BANCO_FORNECEDOR", "237"}, {"DIGITO_CONTA_CORRENTE", "1X"}});
    // The leading blank is part of the stored digit and must still be there in the record.
    a.item(300, {{"CODIGO_BANCO_FORNECEDOR", "237"}, {"DIGITO_CONTA_CORRENTE", " 7"}});
    // Sets bank and branch but no account, so the default account stays on the item; the record is
    // expected without it.
    a.item(300, {{"MODALIDADE_PAGAMENTO", "02"}, {"CODIGO_BANCO_FORNECEDOR", "341"}, {"CODIGO_AGENCIA_FORNECEDOR", "1234"}});
    const int pix = a.item(300, {{"MODALIDADE_PAGAMENTO", "45"}, {"CODIGO_BANCO_FORNECEDOR", "237"}, {"TIPO_CHAVE", "02"},
                                 {"CHAVE_PIX", "financeiro@boaesperanca.agr.br"}});
    // Used for two items, so that the last batch shows its record numbers running on from the
    // first title (1 to 4) to the second (5 to 8).
    const teste::Valores qr = {{"MODALIDADE_PAGAMENTO", "47"}, {"CODIGO_BANCO_FORNECEDOR", "237"},
                               {"PIX_QRCODE", "00020126580014BR.GOV.BCB.PIX"}, {"CHAVE_PIX", "65991234567"}};
    const int qr1 = a.item(300, qr);
    a.item(300, qr);
    // Stops the test on failure, since the lines below index into the file by fixed positions.
    ASSERT_EQ(a.executaItau(300), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.arquivo();
    // Pins the order of the records before single ones are read. The indexes used below follow
    // from it: 0 is the file header, 1 to 8 the first batch, 9 to 12 the second, 13 to 16 the
    // third, 17 to 26 the QR codes and 27 the file trailer. Record numbers start again at 1 in a
    // new batch.
    EXPECT_EQ(teste::tiposSequencias(l),
              "0 "
              "1 A:1 B:2 A:3 B:4 A:5 B:6 5 "            // 20/01
              "1 A:1 B:2 5 "                            // 20/02
              "1 A:1 B:2 5 "                            // 20/45
              "1 A:1 B:2 J:3 J52:4 A:5 B:6 J:7 J52:8 5 " // 20/47
              "9");

    // Date and hour are constants because the test environment runs on a fixed clock, 03/12/2024
    // 10:11:12. In the company name the accented letter loses its accent but stays lower case,
    // "FRIGORiFICO"; the e-mail in segment B is treated differently.
    EXPECT_EQ(difereI(l[0], {{"BANCO", "341"}, {"LOTE", "0000"}, {"TIPO", "0"}, {"BRANCOS1", "      "}, {"VERSAO", "080"},
                             {"TIPO_INSCRICAO", "2"}, {"INSCRICAO", "11222333000181"}, {"BRANCOS2", QString(20, u' ')},
                             {"AGENCIA", "00655"}, {"BRANCO_AGENCIA", " "}, {"CONTA", "000000012345"},
                             {"BRANCO_CONTA", " "}, {"DAC", "7"}, {"EMPRESA", "FRIGORiFICO SERRA AZUL S/A    "},
                             {"NOME_BANCO", u"BANCO ITAU SA"_s.leftJustified(30)}, {"REMESSA", "1"},
                             {"DATA_GERACAO", "03122024"}, {"HORA_GERACAO", "101112"}, {"ZEROS", QString(14, u'0')},
                             {"BRANCOS4", QString(69, u' ')}}),
              "");
    // The batch header has its own layout version, 040 against 080 in the file header. The address
    // goes whole into ENDERECO, kilometre included, so NUMERO stays zero and COMPLEMENTO blank.
    EXPECT_EQ(difereI(l[1], {{"LOTE", "0001"}, {"OPERACAO", "C"}, {"SERVICO", "20"}, {"FORMA", "01"}, {"VERSAO", "040"},
                             {"BRANCOS1", QString(20, u' ')}, {"DAC", "7"}, {"ENDERECO", "RODOVIA BR-163, KM 12         "},
                             {"NUMERO", "00000"}, {"COMPLEMENTO", QString(15, u' ')}, {"CIDADE", "CAMPO GRANDE        "},
                             {"CEP", "79100"}, {"COMPLEMENTO_CEP", "000"}, {"UF", "MS"}, {"BRANCOS2", QString(18, u' ')}}),
              "");
    // An account at Itaú in the bank's form; at another bank with one and two digits.
    EXPECT_EQ(difereI(l[2], {{"BANCO", "341"}, {"SEQUENCIA", "00001"}, {"MOVIMENTO", "000"}, {"CAMARA", "000"},
                             {"FAVORECIDO_CONTA", "341" "0" "1234" " " "0000000" "56789" " " "0"},
                             {"FAVORECIDO", "AGROPECUaRIA BOA ESPERANcA LTD"}, {"SEU_NUMERO", chave20(itau)},
                             {"DATA_PAGAMENTO", "17032025"}, {"MOEDA", "009"}, {"QUANTIDADE_MOEDA", QString(15, u'0')},
                             {"VALOR", "000000000150050"}, {"NOSSO_NUMERO", QString(20, u' ')},
                             {"ZEROS1", QString(23, u'0')}, {"ZEROS2", "000000"}, {"INSCRICAO", "12345678000195"},
                             {"AVISO", "0"}}),
              "");
    // Both forms of the account fill 23 characters. At Itaú they are 3 + 1 + 4 + 1 + 7 + 5 + 1 +
    // 1, at another bank 3 + 5 + 1 + 12 + 2. The last two places belong to the check digit, and
    // "1X" takes both of them.
    EXPECT_EQ(difereI(l[4], {{"FAVORECIDO_CONTA", "237" "02210" " " "000005566778" "1X"}}), "");
    // A digit of one character stands in the last place, with a blank before it.
    EXPECT_EQ(difereI(l[6], {{"FAVORECIDO_CONTA", "237" "02210" " " "000005566778" " 7"}}), "");
    // Segment B of a payment: the supplier's e-mail, cleaned.
    EXPECT_EQ(difereI(l[3], {{"SEGMENTO", "B"}, {"TIPO_CHAVE", "   "}, {"TIPO_INSCRICAO", "2"},
                             {"INSCRICAO", "12345678000195"}, {"LOGRADOURO", "ESTRADA VICINAL 4, S/N        "},
                             {"BAIRRO", "ZONA RURAL     "}, {"CIDADE", "SAO GABRIEL DO OESTE"}, {"CEP", "79490000"},
                             {"UF", "MS"}, {"EMAIL", u"COMPRAS@BOAESPERANCA.COM.BR"_s.leftJustified(100)},
                             {"BRANCOS2", QString(13, u' ')}}),
              "");
    // Modality "02" keeps the bank and the branch 1234, while account and digit are zeros,
    // although the item has a default account. That account has 7 digits and would not fit the 5
    // places of the Itaú form.
    EXPECT_EQ(difereI(l[10], {{"FAVORECIDO_CONTA", "341" "0" "1234" " " "0000000" "00000" " " "0"}}), "");
    // PIX transfer: no account, the ISPB; the key type and the key in B.
    EXPECT_EQ(difereI(l[14], {{"CAMARA", "009"}, {"FAVORECIDO_CONTA", QString(23, u' ')}, {"SEU_NUMERO", chave20(pix)},
                              {"ISPB", "60746948"}, {"FORMA_PIX", "04"}, {"ZEROS_PIX", "00000"}}),
              "");
    // The key type is filled up to 3 characters and the key to 100. The key is written in capitals
    // although it was stored in lower case.
    EXPECT_EQ(difereI(l[15], {{"TIPO_CHAVE", "02 "},
                              {"CHAVE_PIX", u"FINANCEIRO@BOAESPERANCA.AGR.BR"_s.leftJustified(100)}}),
              "");
    // PIX by QR code: four records, the gross in J.
    EXPECT_EQ(difereI(l[18], {{"CAMARA", "000"}, {"FAVORECIDO_CONTA", "237" "02210" " " "000005566778" " 1"},
                              {"ISPB", "60746948"}, {"FORMA_PIX", "04"}, {"SEU_NUMERO", chave20(qr1)}}),
              "");
    // The item has a PIX key, but for a QR code segment B leaves the key type blank; the key
    // travels in record J52 instead.
    EXPECT_EQ(difereI(l[19], {{"TIPO_CHAVE", "   "}}), "");
    // J repeats the title's own number from segment A, which ties the four records of one payment
    // together. There is no boleto here, so the bar code is 44 zeros.
    EXPECT_EQ(difereI(l[20], {{"SEQUENCIA", "00003"}, {"CODIGO_BARRAS", QString(44, u'0')}, {"VENCIMENTO", "17032025"},
                              {"VALOR_TITULO", "000000000010000"}, {"VALOR_PAGAMENTO", "000000000010000"},
                              {"SEU_NUMERO", chave20(qr1)}}),
              "");
    // J52 takes a record number of its own, 4 after the 3 of its J. The QR code text is filled up
    // to 77 characters and the key to 32.
    EXPECT_EQ(difereI(l[21], {{"SEQUENCIA", "00004"}, {"REGISTRO_OPCIONAL", "52"},
                              {"QRCODE", u"00020126580014BR.GOV.BCB.PIX"_s.leftJustified(77)},
                              {"CHAVE_PIX", u"65991234567"_s.leftJustified(32)}}),
              "");
    // The 10 records are the eight details plus the header and trailer of the batch. The sum is
    // 200.00 for two titles of 100.00: the amount stands in both A and J but counts once per
    // title.
    EXPECT_EQ(difereI(l[26], {{"QUANTIDADE_REGISTROS", "000010"}, {"SOMA_VALORES", "000000000000020000"},
                              {"ZEROS", QString(18, u'0')}, {"BRANCOS2", QString(171, u' ')}}),
              "");
    // Counts every line of the file, its own header and trailer included: 8 + 4 + 4 + 10 in the
    // batches and 2 around them make 28.
    EXPECT_EQ(difereI(l[27], {{"LOTE", "9999"}, {"QUANTIDADE_LOTES", "000004"}, {"QUANTIDADE_REGISTROS", "000028"}}), "");
    // 1500.50 plus six items at the default gross of 100.00.
    EXPECT_EQ(a.senha->ValorTotalPagar, 2100.5);
    // Equal to the total to pay, so no item was left out of the file.
    EXPECT_EQ(a.senha->ValorTotalGerado, 2100.5);
}

// Two kinds of slip in one payment: a late boleto, where the amount paid differs from the gross,
// and a bill paid by its digitable line, where both are the same.
TEST(ItauCnab240, BoletoAndBillAmounts)
{
    Itau a;
    a.pagamento(301);
    // Overdue, a fine and interest: the boleto pays 975.00 of 1000.00.
    const int boleto = a.item(301, {{"MODALIDADE_PAGAMENTO", "31"}, {"VALOR_BRUTO", 1000.0}, {"MULTA", 20.0},
                                    {"VALOR_MORA", 5.0}, {"DATA_VENCIMENTO", data(10, 3, 2025)}, {"VALOR_DOCUMENTO", 1000.0},
                                    {"DIGITO_CODIGO_BARRA", "7"}, {"FATOR_VENCIMENTO", "1016"},
                                    {"CAMPO_LIVRE", "109000001234567123456700ç"}, {"TIPO_PESSOA_SACADOR", "F"},
                                    {"CNPJ_CPF_SACADOR", "529.982.247-25"}, {"RAZAO_SOCIAL_SACADOR", "José da Conceição"}});
    // The accent in the payee's name matters: the record of a bill must keep it, unlike the names
    // in the boleto's records.
    const int conta = a.item(301, {{"MODALIDADE_PAGAMENTO", "13"}, {"FINALIDADE_DOC", "22"}, {"VALOR_BRUTO", 412.37},
                                   {"LINHA_DIGITAVEL_BOLETO", "836400000041237004810001234567890123456789012345"},
                                   {"NOME_CONTRIBUINTE", "Cia. Energética de MS"}});
    ASSERT_EQ(a.executaItau(301), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.arquivo();
    EXPECT_EQ(teste::tiposSequencias(l), "0 1 J:1 J52:2 B:3 5 1 O:1 5 9");
    // The bar-code part keeps the slip's 1000.00 in 10 digits, while title and payment values are
    // 1000.00 - 20.00 - 5.00 = 975.00 and the 25.00 appear as surcharge. The last character of the
    // free field, a small c with cedilla, comes out as a plain capital C and keeps the field at 25
    // characters. The payee's name is cut at 30 characters and loses the last letter of "Ltda".
    EXPECT_EQ(difereI(l[2], {{"BANCO_BOLETO", "341"}, {"MOEDA", "9"}, {"DV_BOLETO", "7"}, {"FATOR", "1016"},
                             {"VALOR_BOLETO", "0000100000"}, {"CAMPO_LIVRE", "109000001234567123456700C"},
                             {"CEDENTE", "AGROPECUaRIA BOA ESPERANcA LTD"}, {"VENCIMENTO", "10032025"},
                             {"VALOR_TITULO", "000000000097500"}, {"DESCONTO", "000000000000000"},
                             {"ACRESCIMO", "000000000002500"}, {"DATA_PAGAMENTO", "17032025"},
                             {"VALOR_PAGAMENTO", "000000000097500"}, {"ZEROS", QString(15, u'0')},
                             {"SEU_NUMERO", chave20(boleto)}, {"BRANCOS", QString(38, u' ')}}),
              "");
    // Person type "F" becomes 1 and the CPF loses its punctuation, then gets zeros in front up to
    // 15 digits; a CNPJ of 14 digits needs one zero. The drawer's name is in capitals throughout,
    // "CONCEICAO", where the payee's name in J keeps lower-case letters in place of accented ones.
    EXPECT_EQ(difereI(l[3], {{"MOVIMENTO", "000"}, {"REGISTRO_OPCIONAL", "52"}, {"SACADO_TIPO", "2"},
                             {"SACADO_INSCRICAO", "011222333000181"}, {"CEDENTE_INSCRICAO", "012345678000195"},
                             {"SACADOR_TIPO", "1"}, {"SACADOR_INSCRICAO", "000052998224725"},
                             {"SACADOR_NOME", u"JOSE DA CONCEICAO"_s.leftJustified(40)}}),
              "");
    // A boleto's segment B has no PIX key, so its key type is blank.
    EXPECT_EQ(difereI(l[4], {{"SEQUENCIA", "00003"}, {"SEGMENTO", "B"}, {"TIPO_CHAVE", "   "}}), "");
    // The batch adds the amount paid; the value total the gross.
    EXPECT_EQ(difereI(l[5], {{"QUANTIDADE_REGISTROS", "000005"}, {"SOMA_VALORES", "000000000000097500"},
                             {"ZEROS", QString(18, u'0')}}),
              "");
    // A bill: its digitable line and its payee as stored.
    EXPECT_EQ(difereI(l[7], {{"LINHA_DIGITAVEL", "836400000041237004810001234567890123456789012345"},
                             {"VENCIMENTO", "17032025"}, {"MOEDA", "REA"}, {"VALOR_PREVISTO", "000000000041237"},
                             {"VALOR_PAGAMENTO", "000000000041237"}, {"DATA_PAGAMENTO", "17032025"},
                             {"SEU_NUMERO", chave20(conta)}}),
              "");
    // Compared as bytes, 30 from offset 65, that is columns 66 to 95. In Windows-1252 the accented
    // letter is one byte, so 30 characters fill exactly 30 columns; in UTF-8 it would take two and
    // shift the rest of the record.
    EXPECT_EQ(l[7].mid(65, 30), rtl::toCp1252(u"Cia. Energética de MS"_s.leftJustified(30)));
    // Three records: batch header, the O record and this trailer.
    EXPECT_EQ(difereI(l[8], {{"QUANTIDADE_REGISTROS", "000003"}, {"SOMA_VALORES", "000000000000041237"},
                             {"O_SOMA_VALORES", "000000000041237"}, {"O_BRANCOS", QString(174, u' ')}}),
              "");
    // Gross amounts, 1000.00 + 412.37. With the 975.00 actually paid for the boleto it would be
    // 1387.37, so this total and the batch sums differ when a title has surcharges.
    EXPECT_EQ(a.senha->ValorTotalGerado, 1412.37);
}

// Surcharges: the expenses, and of a late title its fine or its interest;
// discounts: the rebate, the discount of its date and the daily one.
TEST(ItauCnab240, SurchargesAndDiscountsOfATitle)
{
    // A case lists only what sets it apart; the columns that make the title a readable boleto are
    // added in the loop.
    struct Caso {
        const char* nome;
        teste::Valores titulo;
        // Daily interest, written to the title in a separate step by moraDiaria().
        double moraDiaria;
        // Rebate and discounts together, 15 digits in cents: 3.00 and 2.00 give ...500.
        const char* desconto;
        const char* valor;   // gross 100.00 less surcharges plus discounts
    };
    // Due seven days before the payment date of 17/03/2025, which is what lets fine and interest
    // count at all.
    const teste::Valores atrasado = {{"DATA_VENCIMENTO", data(10, 3, 2025)}, {"MULTA", 5.0}, {"VALOR_MORA", 2.0}};
    // With expenses of 10.00 and a fine of 5.00 the interest is dropped: 100.00 - 15.00 = 85.00.
    // Without expenses fine and interest both count: 93.00. With expenses and no fine the interest
    // counts only if a daily rate is set. The rate is merely a switch: the stored 2.00 is
    // deducted, giving 88.00, not 7 days at 0.50. In the rebate case the daily discount is left
    // out, since the dated one still holds on its last day: 3.00 + 2.00 = 5.00.
    const std::vector<Caso> casos = {
        {"late, expenses and fine", Ambiente::junta(atrasado, {{"DESPESAS", 10.0}}), 0, "000000000000000", "000000000008500"},
        {"late, no expenses: fine and interest", atrasado, 0, "000000000000000", "000000000009300"},
        {"late, expenses, no fine, daily interest",
         Ambiente::junta(atrasado, {{"DESPESAS", 10.0}, {"MULTA", 0.0}}), 0.5, "000000000000000", "000000000008800"},
        {"late, expenses, no fine, no daily interest", Ambiente::junta(atrasado, {{"DESPESAS", 10.0}, {"MULTA", 0.0}}), 0,
         "000000000000000", "000000000009000"},
        {"due on the payment date", {{"MULTA", 5.0}, {"VALOR_MORA", 2.0}}, 0, "000000000000000", "000000000010000"},
        {"rebate and a discount on the payment date",
         {{"ABATIMENTO", 3.0}, {"DESCONTO", 2.0}, {"DATA_DESCONTO1", data(17, 3, 2025)}, {"DESCONTO_DIARIO", 0.1},
          {"DATA_VENCIMENTO", data(20, 3, 2025)}},
         0, "000000000000500", "000000000010500"},
        // 2 % of 100.00, and 0.10 for each of the 107 days from today
        // (03/12/2024) to the due date.
        {"percentage and daily discounts",
         {{"DESCONTO", 2.0}, {"TIPO_DESCONTO", "P"}, {"DATA_DESCONTO1", data(17, 3, 2025)}, {"DESCONTO_DIARIO", 0.1},
          {"DATA_VENCIMENTO", data(20, 3, 2025)}},
         0, "000000000001270", "000000000011270"},
    };
    Itau a;
    a.pagamento(302);
    std::vector<int> chaves;
    // All cases go into one payment and, sharing modality 30, into one batch.
    for (const Caso& c : casos) {
        // junta() lets the second list win where both name a column; the cases above rely on this
        // when they replace the fine of 5.00 by 0.0.
        chaves.push_back(a.item(302, Ambiente::junta(c.titulo, {{"MODALIDADE_PAGAMENTO", "30"}, {"VALOR_DOCUMENTO", 100.0},
                                                                 {"DIGITO_CODIGO_BARRA", "3"}, {"FATOR_VENCIMENTO", "1016"},
                                                                 {"CAMPO_LIVRE", "1090000012345671234567000"}})));
        // Must follow item(), which supplies the number, and come before the writer runs.
        a.moraDiaria(chaves.back(), c.moraDiaria);
    }
    ASSERT_EQ(a.executaItau(302), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.arquivo();
    for (size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].nome);
        // File header and batch header come first, then J, J52 and B for a title: the first J is
        // at 2, the next at 5, the seventh at 20.
        const QByteArray& j = l[2 + 3 * int(i)];
        // Checking the title's number as well makes sure that the amounts belong to this case and
        // not to a neighbour, should the order of the titles change.
        EXPECT_EQ(difereI(j, {{"SEU_NUMERO", chave20(chaves[i])}, {"DESCONTO", casos[i].desconto},
                              {"VALOR_TITULO", casos[i].valor}, {"VALOR_PAGAMENTO", casos[i].valor}}),
                  "");
    }
}

// Tributes share segment N, whose middle part depends on the modality, and their batch trailers
// split the sum into four amounts. What goes into the second of these, at 38-51, differs by
// modality, and that is what most of the trailer checks are for.
TEST(ItauCnab240, TributesAndTheirBatchTrailers)
{
    Itau a;
    // Needed by the segment B of the state tax, which shows the telephone as digits only.
    a.exec(u"UPDATE ZORPA_MAT.FORNECEDOR SET FONE = '(67) 3321-4455' WHERE CODIGO_FORNECEDOR = 500"_s);
    a.pagamento(303);
    // Columns common to the tributes. The taxpayer's number has its punctuation here and must lose
    // it in the records.
    const teste::Valores tributo = {{"FINALIDADE_DOC", "22"}, {"NOME_CONTRIBUINTE", "Frigorífico Serra Azul S/A"},
                                    {"TIPO_CONTRIBUINTE", "2"}, {"ID_CONTRIBUINTE", "11.222.333/0001-81"}};
    // Added before the DARF, yet expected after it: the batches follow the modality, "16" before
    // "17", and not the order of entry.
    const int gps = a.item(303, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "17"}, {"VALOR_BRUTO", 7400.0},
                                                           {"CODIGO_PARAMETRO_PAG_INSS", "2100"}, {"EXERCICIO", "022025"}}));
    a.item(303, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "16"}, {"VALOR_BRUTO", 2500.0},
                                          {"CODIGO_RECEITA_TRIBUTO", "0561"}, {"EXERCICIO", "28022025"},
                                          {"NUMERO_REFERENCIA_TRIBUTO", "123"}}));
    // 500.00 of 100000.00: 0.50 %.
    a.item(303, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "18"}, {"VALOR_BRUTO", 500.0},
                                          {"VALOR_RECEITA_BRUTA_ACUMULADA", 100000.0}, {"CODIGO_RECEITA_TRIBUTO", "6106"},
                                          {"EXERCICIO", "28022025"}}));
    // A late state tax: fine and interest are its surcharges.
    const int gare = a.item(303, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "22"}, {"VALOR_BRUTO", 1200.0},
                                                            {"MULTA", 7.0}, {"VALOR_MORA", 1.5}, {"VALOR_HONORARIO", 30.0},
                                                            {"DATA_VENCIMENTO", data(10, 3, 2025)},
                                                            {"CODIGO_RECEITA_TRIBUTO", "0462"},
                                                            {"INSCRICAO_ESTADUAL_TRIBUTO", "110.042.490.114"},
                                                            {"CODIGO_DIVIDA_ATIVA", "1234567890123"}, {"EXERCICIO", "032025"},
                                                            {"NUMERO_PARCELA_NOTIFICACAO", "77"}}));
    // Of the register number, the first 9 digits.
    const teste::Valores veiculo = Ambiente::junta(tributo, {{"EXERCICIO", "2025"}, {"RENAVAM", "00123456789"},
                                                             {"UNIDADE_FEDERATIVA", "MS"}, {"CODIGO_MUNICIPIO", "90514"},
                                                             {"PLACA", "ABC1D23"}, {"NUMERO_PARCELA_NOTIFICACAO", "1"}});
    // The plate ABC1D23 is expected as 0000123, its digits with zeros in front. The rebate is
    // added to the amount: 300.00 + 12.34 = 312.34.
    a.item(303, Ambiente::junta(veiculo, {{"MODALIDADE_PAGAMENTO", "25"}, {"VALOR_BRUTO", 300.0}, {"ABATIMENTO", 12.34}}));
    // A second title of the same modality, so that the trailer has something to add up.
    a.item(303, Ambiente::junta(veiculo, {{"MODALIDADE_PAGAMENTO", "25"}, {"VALOR_BRUTO", 200.0}, {"ABATIMENTO", 1.0}}));
    // Has a discount too, to show that its trailer does not report it.
    a.item(303, Ambiente::junta(veiculo, {{"MODALIDADE_PAGAMENTO", "27"}, {"VALOR_BRUTO", 98.0}, {"ABATIMENTO", 5.0}}));
    ASSERT_EQ(a.executaItau(303), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.arquivo();
    // Six batches. Those with one title take four lines, so their N records are at 2, 6, 10 and
    // 14; the vehicle tax with two titles runs from 17 to 22, and the last batch from 23 to 26.
    EXPECT_EQ(teste::tiposSequencias(l),
              "0 1 N02:1 B:2 5 1 N  :1 B:2 5 1 N02:1 B:2 5 1 N11:1 B:2 5 1 N  :1 B:2 N  :3 B:4 5 1 N  :1 B:2 5 9");

    // DARF ("16"): zeros at 38-51.
    EXPECT_EQ(difereI(l[2], {{"MOVIMENTO", "000"}, {"TRIBUTO", "02"}, {"DARF_RECEITA", "0561"}, {"DARF_TIPO", "2"},
                             {"DARF_ID", "11222333000181"}, {"DARF_PERIODO", "28022025"},
                             {"DARF_REFERENCIA", "00000000000000123"}, {"DARF_PRINCIPAL", "00000000250000"},
                             {"DARF_MULTA", QString(14, u'0')}, {"DARF_JUROS", QString(14, u'0')},
                             {"DARF_TOTAL", "00000000250000"}, {"DARF_VENCIMENTO", "17032025"},
                             {"DARF_DATA", "17032025"}, {"DARF_BRANCOS", QString(30, u' ')},
                             {"CONTRIBUINTE", "FRIGORiFICO SERRA AZUL S/A    "}}),
              "");
    // For a tribute without additional data the places of the extra information in segment B are
    // blank, not zero.
    EXPECT_EQ(difereI(l[3], {{"SEGMENTO", "B"}, {"BRANCOS_TRIBUTO", QString(18, u' ')}, {"CEP", "79490000"},
                             {"INFORMACOES_TRIBUTO", QString(39, u' ')}, {"BRANCOS3", QString(74, u' ')}}),
              "");
    // Nothing but the principal: the DARF had neither surcharges nor discounts, so principal and
    // total are the same.
    EXPECT_EQ(difereI(l[4], {{"QUANTIDADE_REGISTROS", "000004"}, {"N_PRINCIPAL", "00000000250000"},
                             {"N_OUTRAS", QString(14, u'0')}, {"N_ACRESCIMOS", QString(14, u'0')},
                             {"N_TOTAL", "00000000250000"}, {"N_BRANCOS", QString(151, u' ')}}),
              "");
    // GPS ("17"): the batch sum again at 38-51.
    EXPECT_EQ(difereI(l[6], {{"TRIBUTO", "01"}, {"GPS_CODIGO", "2100"}, {"GPS_COMPETENCIA", "022025"},
                             {"GPS_ID", "11222333000181"}, {"GPS_VALOR", "00000000740000"},
                             {"GPS_OUTRAS", QString(14, u'0')}, {"GPS_TOTAL", "00000000740000"}, {"GPS_DATA", "17032025"},
                             {"SEU_NUMERO", chave20(gps)}}),
              "");
    // The repeated 7400.00 is particular to the trailer. The N record of the same title has zeros
    // in GPS_OUTRAS.
    EXPECT_EQ(difereI(l[8], {{"N_PRINCIPAL", "00000000740000"}, {"N_OUTRAS", "00000000740000"}}), "");
    // The gross revenue has 9 digits with cents, 100000.00 as 010000000, and the percentage 4
    // digits with two decimals, 0.50 as 0050.
    EXPECT_EQ(difereI(l[10], {{"TRIBUTO", "03"}, {"SIMPLES_RECEITA_BRUTA", "010000000"}, {"SIMPLES_PERCENTUAL", "0050"},
                              {"SIMPLES_BRANCOS", "    "}, {"DARF_PRINCIPAL", "00000000050000"}}),
              "");
    // GARE-SP ICMS ("22"): interest and fine apart; the B has the telephone,
    // the surcharges and the fees.
    EXPECT_EQ(difereI(l[14], {{"TRIBUTO", "05"}, {"DARF_RECEITA", "0462"}, {"GARE_INSCRICAO", "110042490114"},
                              {"GARE_DIVIDA", "1234567890123"}, {"GARE_PERIODO", "032025"},
                              {"GARE_PARCELA", "0000000000077"}, {"GARE_RECEITA", "00000000120000"},
                              {"GARE_JUROS", "00000000000150"}, {"GARE_MULTA", "00000000000700"},
                              {"GARE_TOTAL", "00000000119150"}, {"GARE_VENCIMENTO", "10032025"},
                              {"GARE_DATA", "17032025"}, {"SEU_NUMERO", chave20(gare)}}),
              "");
    // 7.00 + 1.50 = 8.50 of surcharges, and 30.00 of fees apart. The fees do not enter the total,
    // which is 1200.00 - 8.50 = 1191.50.
    EXPECT_EQ(difereI(l[15], {{"FONE", "6733214455 "}, {"ACRESCIMOS", "00000000000850"}, {"HONORARIOS", "00000000003000"}}),
              "");
    // The trailer's principal is the amount after surcharges, 1191.50, although the N record
    // states the full 1200.00 as revenue.
    EXPECT_EQ(difereI(l[16], {{"N_PRINCIPAL", "00000000119150"}, {"N_OUTRAS", QString(14, u'0')},
                              {"N_ACRESCIMOS", "00000000000850"}, {"N_TOTAL", "00000000119150"}}),
              "");
    // IPVA ("25"): the batch's discounts at 38-51; DPVAT ("27") has none.
    EXPECT_EQ(difereI(l[18], {{"TRIBUTO", "07"}, {"IPVA_BRANCOS1", "    "}, {"IPVA_TIPO", "2"},
                              {"IPVA_ID", "11222333000181"}, {"IPVA_EXERCICIO", "2025"}, {"IPVA_RENAVAM", "001234567"},
                              {"IPVA_UF", "MS"}, {"IPVA_MUNICIPIO", "90514"}, {"IPVA_PLACA", "0000123"},
                              {"IPVA_OPCAO", "1"}, {"IPVA_VALOR", "00000000031234"}, {"IPVA_DESCONTO", "00000000001234"},
                              {"IPVA_TOTAL", "00000000031234"}, {"IPVA_VENCIMENTO", "17032025"},
                              {"IPVA_DATA", "17032025"}}),
              "");
    // 312.34 + 201.00 = 513.34, with discounts of 12.34 + 1.00 = 13.34. Six records: two N, two B,
    // header and trailer.
    EXPECT_EQ(difereI(l[22], {{"QUANTIDADE_REGISTROS", "000006"}, {"N_PRINCIPAL", "00000000051334"},
                              {"N_OUTRAS", "00000000001334"}, {"N_TOTAL", "00000000051334"}}),
              "");
    // The title itself still shows its discount of 5.00.
    EXPECT_EQ(difereI(l[24], {{"TRIBUTO", "08"}, {"IPVA_DESCONTO", "00000000000500"}}), "");
    // 98.00 + 5.00 = 103.00 as principal, but zeros where the batch of modality "25" has its
    // discounts.
    EXPECT_EQ(difereI(l[26], {{"N_PRINCIPAL", "00000000010300"}, {"N_OUTRAS", QString(14, u'0')}}), "");
}

// One faulty item cancels the payment as a whole, even beside a good one, and the reason is found
// in the log report.
TEST(ItauCnab240, ValidationRefusesEachProblem)
{
    // Kept apart because two situations share it: a title without modality gets it as a second
    // message, a transfer gets it alone.
    const QString modalidade = u"Modalidade de pagamento inválida ou não preenchida!"_s;
    struct Caso {
        const char* nome;
        teste::Valores item;
        // The messages expected for the faulty item, in this order.
        QStringList mensagens;
    };
    // The items rely on the defaults of item() for what they do not name. For the surcharges the
    // past due date is essential: only a late title has its fine deducted, and 10.00 - 20.00 is
    // then negative.
    const std::vector<Caso> casos = {
        {"settled title", {{"DATA_BAIXA", data(1, 3, 2025)}}, {"Título já está liquidado!"}},
        {"title without modality", {{"MODALIDADE_PAGAMENTO", " "}},
         {"Modalidade/Lançamento de pagamento inválida ou não preenchida!", modalidade}},
        {"no service type", {{"FINALIDADE_DOC", rtl::Variant::null()}}, {"\"Tipo de Serviço\" inválido ou não preenchido!"}},
        {"bill without digitable line", {{"MODALIDADE_PAGAMENTO", "19"}},
         {"\"Pagamento\" obriga que seja informado a linha digitável do boleto!"}},
        {"modality without records", {{"MODALIDADE_PAGAMENTO", "11"}},
         {"Modalidade de pagamento 11 não é aceita pelo leiaute CNAB 240 deste banco!"}},
        {"surcharges above the amount",
         {{"MODALIDADE_PAGAMENTO", "31"}, {"DIGITO_CODIGO_BARRA", "1"}, {"VALOR_DOCUMENTO", 10.0}, {"VALOR_BRUTO", 10.0},
          {"MULTA", 20.0}, {"DATA_VENCIMENTO", data(10, 3, 2025)}},
         {"Valor negativo não pode ser enviado no arquivo de remessa!"}},
        {"DARF Simples without gross revenue", {{"MODALIDADE_PAGAMENTO", "18"}},
         {"O campo \"Receita Bruta Acumulada\" não pode ser zero, para títulos com modalidade pagamento 18!"}},
        {"boleto without its check digit", {{"MODALIDADE_PAGAMENTO", "30"}},
         {"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new environment per case, since the log report of one refusal must not mix with the
        // next.
        Itau a;
        a.pagamento(304);
        const int chave = a.item(304, c.item);
        a.item(304);   // a good item changes nothing
        EXPECT_EQ(a.executaItau(304), Resultado::Cancelado) << a.erro.toStdString();
        // The good item of the same payment has no message of its own, so the report is checked
        // against the faulty one alone.
        teste::relatorioCancelado(a, 304, chave, c.mensagens);
    }

    // A transfer without modality is logged once; an invalid CNPJ of a
    // title's supplier when the setting asks for the check.
    Itau a;
    // Without this setting the supplier's number would pass unchecked; it must be in place before
    // the run.
    a.insere(u"ZORPA.CONFIG_ZORPA"_s, {{"ID_CONFIG", 1}, {"VALIDAR_CNPJ_CPF", 1}});
    // Wrong check digits: the valid number ends in 95, as the other tests show.
    a.exec(u"UPDATE ZORPA_MAT.FORNECEDOR SET CGC_FORNECEDOR = '12.345.678/0001-90' WHERE CODIGO_FORNECEDOR = 500"_s);
    a.pagamento(305);
    const int titulo = a.item(305);
    // A transfer between accounts has no title, which is why its report line starts with 0.
    a.item(305, {{"TIPO", "T"}, {"SEQUENCIAL_CONTA_DESTINO", 3}, {"MODALIDADE_PAGAMENTO", " "}});
    EXPECT_EQ(a.executaItau(305), Resultado::Cancelado) << a.erro.toStdString();
    // The first five lines are the heading of the report. Comparing all the rest as one text also
    // catches a surplus or repeated message.
    EXPECT_EQ(a.relatorio.mid(5).join(u'\n').toStdString(),
              QStringList({u"%1 | NF-%1 | 500 | Agropecuária Boa Esperança Ltda | CNPJ 12.345.678/0001-90 "
                                          "está inválido!"_s.arg(titulo),
                           u"0 |  | 2 |  | "_s + modalidade})
                  .join(u'\n')
                  .toStdString());
}

// A value longer than a field that is not cut lengthens its record; the
// re-read check turns the file away and nothing is registered.
TEST(ItauCnab240, RecordThatGrowsIsRejected)
{
    // The line is counted from 1, unlike the indexes into arquivo(): 3 is the first detail after
    // the two headers, 4 the segment B behind it.
    struct Caso {
        const char* nome;
        teste::Valores item;
        int linha;
    };
    const Caso casos[] = {
        {"account at Itaú of 6 digits",
         {{"CODIGO_BANCO_FORNECEDOR", "341"}, {"CONTA_CORRENTE", "123456"}}, 3},
        {"PIX key type of 4 characters", {{"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "0102"}}, 4},
        {"due-date factor of 5 digits",
         {{"MODALIDADE_PAGAMENTO", "31"}, {"DIGITO_CODIGO_BARRA", "1"}, {"VALOR_DOCUMENTO", 10.0},
          {"FATOR_VENCIMENTO", "10160"}},
         3},
        {"free field of 26 characters",
         {{"MODALIDADE_PAGAMENTO", "30"}, {"DIGITO_CODIGO_BARRA", "1"}, {"VALOR_DOCUMENTO", 10.0},
          {"CAMPO_LIVRE", QString(26, u'1')}},
         3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Itau a;
        a.pagamento(306);
        a.item(306, c.item);
        // The writer does not notice the long record, so the run itself ends normally; the
        // rejection comes with the re-read.
        EXPECT_EQ(a.executaItau(306), Resultado::Concluido) << a.erro.toStdString();
        // Expects the complaint about the width of just this line.
        teste::rejeitado(a, 306, u"PG031201.REM"_s, teste::larguraInvalida(c.linha));
    }
}

}  // namespace
