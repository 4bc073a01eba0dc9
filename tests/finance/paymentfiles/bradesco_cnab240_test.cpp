// The Bradesco CNAB 240 remittance on real files, read back field by field.

#include "Confere.h"
#include "LeitorBradesco.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco_CNAB.h"

using namespace Qt::StringLiterals;

namespace {

using leitor::difere;
using teste::Ambiente;
using teste::chave20;
using teste::data;
using teste::Resultado;

// The reader's table for this bank. arquivo() and difereB() both hand it on, so field names in the
// tests are looked up in Bradesco's records.
const leitor::TabelaCampos* const kLeitor = &leitor::bradesco();

// An environment with the accounts already in place. Tests create it themselves instead of using a
// fixture, which lets the table-driven ones below start each case with a new one.
struct Bradesco : Ambiente {
    Bradesco()
    {
        teste::conta(*this, teste::kBradesco);
        teste::conta(*this, teste::kBrasil);
        teste::ispbItau(*this);
    }

    void pagamentoBradesco(int sequencial, const teste::Valores& extra = {})
    {
        // The extra values are merged over the account key. In junta() the second set wins, which
        // the cases that override boleto237 below also rely on.
        pagamento(sequencial, junta({{"SEQUENCIAL_CONTA_CORRENTE", teste::kBradesco.conta()}}, extra));
    }

    Resultado executaBradesco(int sequencial) { return executa(sequencial, &pagfor::GeraPagamentoEletronicoBradescoCNAB); }

    // The name is part of the check. Its 0312 agrees with the generation date 03/12/2024 in the
    // file header, and thus with the fixed clock of the tests.
    QList<QByteArray> arquivo() { return gerado(u"PG031201.REM"_s, u" gerado !"_s, kLeitor); }
};

std::string difereB(const QByteArray& linha, const leitor::Esperado& esperado) { return difere(linha, esperado, kLeitor); }

TEST(BradescoCnab240, CreditsAndPixPaymentsOnARealFile)
{
    Bradesco a;
    a.pagamentoBradesco(100, {{"REMESSA_PIX", 1}});
    // A percentage discount is taken on the gross amount and added to the rebate: 2 % of 1000.00
    // is 20.00, plus 5.00 gives the 25.00 expected in segment B. The discount date equals the
    // payment date, 17/03, and still counts. The next item is the same with 16/03, one day too
    // late, so only its rebate of 5.00 is left.
    a.item(100, {{"SEQUENCIAL_ITEM_PAGAMENTO", 12345}, {"CODIGO_BANCO_FORNECEDOR", "237"}, {"VALOR_BRUTO", 1000.0},
                 {"ABATIMENTO", 5.0}, {"DESCONTO", 2.0}, {"TIPO_DESCONTO", "P"}, {"DATA_DESCONTO1", data(17, 3, 2025)}});
    // Items go in the order of their keys: this one comes first.
    a.item(100, {{"VALOR_BRUTO", 1000.0}, {"ABATIMENTO", 5.0}, {"DESCONTO", 2.0}, {"TIPO_DESCONTO", "P"},
                 {"DATA_DESCONTO1", data(16, 3, 2025)}});
    const int doc = a.item(100, {{"MODALIDADE_PAGAMENTO", "03"}, {"TIPO_CONTA", "02"}, {"VALOR_BRUTO", 3100.0}});
    // The agency is null because a PIX payment is addressed by its key. The missing agency must
    // not stop the run, and segment A is expected with bank, agency and account blank.
    const teste::Valores pix = {{"MODALIDADE_PAGAMENTO", "45"}, {"CODIGO_AGENCIA_FORNECEDOR", rtl::Variant::null()},
                                {"TIPO_CHAVE", "03"}, {"CHAVE_PIX", "financeiro@boaesperanca.agr.br"}};
    const int pix1 = a.item(100, pix);
    // A second payment of the same kind, so that the batch shows the record sequence running on
    // from one payment to the next, 5 to 8, and the trailer adds up more than one amount.
    a.item(100, pix);
    const int qr = a.item(100, {{"MODALIDADE_PAGAMENTO", "47"}, {"TIPO_CHAVE", "04"}, {"CHAVE_PIX", "65991234567"},
                                {"PIX_QRCODE", "00020126BR.GOV.BCB.PIX0136"}});
    // Added last but expected in the third batch: batches follow the modality, not the order in
    // which items were entered.
    const int transferencia = a.item(100, {{"TIPO", "T"}, {"SEQUENCIAL_CONTA_DESTINO", 3}, {"MODALIDADE_PAGAMENTO", "41"},
                                           {"VALOR_BRUTO", 25000.0}});
    ASSERT_EQ(a.executaBradesco(100), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.arquivo();

    // Fixes the place of every record, and the indexes into l below depend on it. The number after
    // the colon is the sequence within the batch, which counts segments and starts again at 1 in
    // each batch. A PIX payment takes four records, the other payments here take two.
    EXPECT_EQ(teste::tiposSequencias(l),
              "0 "
              "1 A:1 B:2 A:3 B:4 5 "                     // 20/01
              "1 A:1 B:2 5 "                             // 20/03
              "1 A:1 B:2 5 "                             // 20/41
              "1 A:1 B:2 J:3 J52:4 A:5 B:6 J:7 J52:8 5 " // 20/45
              "1 A:1 B:2 J:3 J52:4 5 "                   // 20/47
              "9");

    // The payment number 1501 fills NSA with six digits, and the PIX mark in the bank's reserved
    // field goes with REMESSA_PIX being set on the payment.
    EXPECT_EQ(difereB(l[0], {{"BANCO", "237"}, {"LOTE", "0000"}, {"TIPO", "0"}, {"TIPO_INSCRICAO", "2"},
                             {"INSCRICAO", "11222333000181"}, {"CONVENIO", chave20("4471123")}, {"AGENCIA", "03391"},
                             {"DV_AGENCIA", "0"}, {"CONTA", "000000012345"}, {"DV_CONTA", "6"}, {"DV_CONTA2", " "},
                             {"EMPRESA", "FRIGORiFICO SERRA AZUL S/A    "},
                             {"NOME_BANCO", u"BANCO BRADESCO"_s.leftJustified(30)}, {"REMESSA", "1"},
                             {"DATA_GERACAO", "03122024"}, {"HORA_GERACAO", "101112"}, {"NSA", "001501"},
                             {"VERSAO", "089"}, {"DENSIDADE", "01600"},
                             {"RESERVADO_BANCO", u"PIX"_s.leftJustified(20)}}),
              "");
    // Batch headers: version by modality, the agreement's first 9 characters, "01" for every batch.
    const char* lotes[][2] = {{"01", "045"}, {"03", "045"}, {"41", "045"}, {"45", "045"}, {"47", "045"}};
    int n = 0;
    // The nth batch header is held against the nth row of lotes. The count after the loop is
    // needed as well, since a missing batch would otherwise go unnoticed.
    for (const QByteArray& linha : l) {
        if (leitor::tipo(linha) != u"1") continue;
        EXPECT_EQ(difereB(linha, {{"BANCO", "237"}, {"SERVICO", "20"}, {"FORMA", lotes[n][0]}, {"VERSAO", lotes[n][1]},
                                  {"CONVENIO", chave20("4471123")}, {"CIDADE", "CAMPO GRANDE        "},
                                  {"FORMA_PAGAMENTO", "01"}}),
                  "");
        ++n;
    }
    EXPECT_EQ(n, 5);

    // A credit within the bank; a percentage discount counts while its date has not passed.
    EXPECT_EQ(difereB(l[4], {{"BANCO", "237"}, {"SEQUENCIA", "00003"}, {"SEGMENTO", "A"}, {"CAMARA", "000"}, {"BANCO_FAVORECIDO", "237"},
                             {"AGENCIA", "02210"}, {"DV_AGENCIA", "3"}, {"CONTA", "000005566778"}, {"DV_CONTA", "1"},
                             {"DV_AG_CONTA", " "}, {"FAVORECIDO", "AGROPECUaRIA BOA ESPERANcA LTD"},
                             {"SEU_NUMERO", chave20("D12345")}, {"DATA_PAGAMENTO", "17032025"}, {"MOEDA", "BRL"},
                             {"VALOR", "000000000100000"}, {"INFORMACAO2", QString(40, u' ')},
                             {"FINALIDADE_DOC", "  "}, {"FINALIDADE_TED", "     "}, {"FINALIDADE_COMPLEMENTAR", "  "},
                             {"AVISO", "0"}}),
              "");
    // The CEP is split into 79490 and 000. DESCONTO holds the rebate and the percentage together,
    // 5.00 + 20.00, while ABATIMENTO repeats the rebate alone.
    EXPECT_EQ(difereB(l[5], {{"SEGMENTO", "B"}, {"TIPO_CHAVE", "   "}, {"TIPO_INSCRICAO", "2"},
                             {"INSCRICAO", "12345678000195"}, {"LOGRADOURO", "ESTRADA VICINAL 4, S/N        "},
                             {"BAIRRO", "ZONA RURAL     "}, {"CIDADE", "SAO GABRIEL DO OESTE"}, {"CEP", "79490"},
                             {"COMPLEMENTO_CEP", "000"}, {"UF", "MS"}, {"VENCIMENTO", "17032025"},
                             {"VALOR_DOCUMENTO", "000000000100000"}, {"ABATIMENTO", "000000000000500"},
                             {"DESCONTO", "000000000002500"}, {"MORA", "000000000000000"},
                             {"CODIGO_DOCUMENTO", QString(15, u' ')}, {"AVISO", "0"}, {"BRANCOS", QString(14, u' ')}}),
              "");
    // The twin item whose discount date has passed: the 20.00 are gone and the rebate remains.
    EXPECT_EQ(difereB(l[3], {{"SEQUENCIA", "00002"}, {"DESCONTO", "000000000000500"}}), "");
    // DOC to another bank to a savings account; TED of a transfer.
    EXPECT_EQ(difereB(l[8], {{"CAMARA", "700"}, {"BANCO_FAVORECIDO", "341"}, {"SEU_NUMERO", chave20(u"D%1"_s.arg(doc))},
                             {"FINALIDADE_DOC", "20"}, {"FINALIDADE_TED", "     "}, {"FINALIDADE_COMPLEMENTAR", "PP"}}),
              "");
    // A transfer by TED fills the TED purpose and leaves the DOC purpose blank, the reverse of the
    // DOC above. CC stands here where the DOC to a savings account has PP.
    EXPECT_EQ(difereB(l[12], {{"CAMARA", "018"}, {"SEU_NUMERO", chave20(u"T%1"_s.arg(transferencia))},
                              {"FAVORECIDO", "SERRA AZUL DOURADOS LTDA      "}, {"VALOR", "000000002500000"},
                              {"FINALIDADE_DOC", "  "}, {"FINALIDADE_TED", "00020"}, {"FINALIDADE_COMPLEMENTAR", "CC"}}),
              "");
    EXPECT_EQ(difereB(l[14], {{"QUANTIDADE_REGISTROS", "000004"}, {"SOMA_VALORES", "000000000002500000"}}), "");

    // PIX transfer: A, B, J without a bar code, J-52 of movement "01".
    const QString informacao = u"12345678000195"_s + u"60701190"_s + u"01"_s;
    // The same text goes into A and B, at different widths: a CNPJ of 14 digits, a bank identifier
    // of 8 and a two-digit code make 24 characters, padded to 40 here and to 65 in segment B.
    EXPECT_EQ(difereB(l[16], {{"SEQUENCIA", "00001"}, {"CAMARA", "009"}, {"BANCO_FAVORECIDO", "   "},
                              {"AGENCIA", "     "}, {"CONTA", QString(12, u' ')}, {"DV_AG_CONTA", " "},
                              {"SEU_NUMERO", chave20(u"D%1"_s.arg(pix1))},
                              {"INFORMACAO2", informacao.leftJustified(40)}, {"FINALIDADE_COMPLEMENTAR", "  "}}),
              "");
    EXPECT_EQ(difereB(l[17], {{"TIPO_CHAVE", "03 "}, {"LOGRADOURO", "ESTRADA VICINAL 4, S/N        "},
                              {"INFORMACAO_PIX", informacao.leftJustified(65)},
                              {"CHAVE_PIX", u"financeiro@boaesperanca.agr.br"_s.leftJustified(99)},
                              {"BRANCOS", QString(14, u' ')}}),
              "");
    // Segment J is written although there is no slip to pay, so its bar code is 44 zeros. Its
    // amount repeats that of the payment.
    EXPECT_EQ(difereB(l[18], {{"SEGMENTO", "J"}, {"SEQUENCIA", "00003"}, {"CODIGO_BARRAS", QString(44, u'0')},
                              {"VENCIMENTO", "17032025"}, {"VALOR_TITULO", "000000000010000"},
                              {"VALOR_PAGAMENTO", "000000000010000"}, {"SEU_NUMERO", chave20(u"D%1"_s.arg(pix1))}}),
              "");
    EXPECT_EQ(difereB(l[19], {{"SEQUENCIA", "00004"}, {"MOVIMENTO", "01"}, {"REGISTRO_OPCIONAL", "52"},
                              {"CEDENTE_INSCRICAO", "012345678000195"}, {"PIX", QString(109, u' ')}}),
              "");
    // Two payments of four records each, plus the batch's header and trailer, make 10. The sum is
    // 200.00: each payment of 100.00 counts once, although both its A and its J belong to the
    // batch.
    EXPECT_EQ(difereB(l[24], {{"QUANTIDADE_REGISTROS", "000010"}, {"SOMA_VALORES", "000000000000020000"}}), "");

    // PIX by QR code: the code in B and in J-52 with the key.
    EXPECT_EQ(difereB(l[27], {{"TIPO_CHAVE", "04 "}, {"QRCODE", u"00020126BR.GOV.BCB.PIX0136"_s.leftJustified(30)},
                              {"CHAVE_PIX", u"65991234567"_s.leftJustified(99)}}),
              "");
    // The code and the key swap room between the records: segment B gives the code 30 columns and
    // the key 99, J-52 gives the code 79 and the key 30.
    EXPECT_EQ(difereB(l[29], {{"MOVIMENTO", "01"}, {"QRCODE", u"00020126BR.GOV.BCB.PIX0136"_s.leftJustified(79)},
                              {"CHAVE_PIX", u"65991234567"_s.leftJustified(30)}}),
              "");
    EXPECT_EQ(difereB(l[28], {{"SEU_NUMERO", chave20(u"D%1"_s.arg(qr))}}), "");

    // The file's count takes in every line, with the file's own header and trailer, so it equals
    // the 32 records of the pattern checked above.
    EXPECT_EQ(difereB(l[31], {{"BANCO", "237"}, {"QUANTIDADE_LOTES", "000005"}, {"QUANTIDADE_REGISTROS", "000032"}}), "");
    EXPECT_EQ(a.situacao(100), u"E"_s);
    // This layout keeps no value totals.
    EXPECT_EQ(a.senha->ValorTotalPagar, 0);
    EXPECT_EQ(a.senha->ValorTotalGerado, 0);
}

// The clearing house of segment A by modality, for a favoured party at
// another bank and at Bradesco.
TEST(BradescoCnab240, ClearingCodeByModalityAndBank)
{
    // One row of the table: a modality, the code expected when the favoured bank is another one
    // (341), and the code expected when it is Bradesco (237).
    struct Caso {
        const char* modalidade;
        const char* outroBanco;
        const char* bradesco;
    };
    const Caso casos[] = {{"01", "000", "000"}, {"02", "000", "000"}, {"03", "700", "000"}, {"41", "018", "000"},
                          {"43", "018", "000"}, {"44", "018", "000"}, {"45", "009", "009"}, {"47", "009", "009"}};
    Bradesco a;
    a.pagamentoBradesco(101);
    // Enters each modality for both banks, 16 items in all. The rows of casos have to stay in
    // ascending order of modality: batches are written in that order, and the expected list
    // further down is built in the order of the table.
    for (const Caso& c : casos)
        for (const char* banco : {"341", "237"})
            a.item(101, {{"MODALIDADE_PAGAMENTO", c.modalidade}, {"CODIGO_BANCO_FORNECEDOR", banco}});
    ASSERT_EQ(a.executaBradesco(101), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.arquivo();
    QStringList lidos, esperados;
    // Only the A segments count here. Each gives the favoured bank at column 21 and the clearing
    // code at column 18, joined with >, so a DOC to another bank reads 341>700.
    for (const QByteArray& linha : l)
        if (leitor::tipo(linha) == u"A")
            lidos << leitor::trecho(linha, 21, 3) + u'>' + leitor::trecho(linha, 18, 3);
    // A PIX payment names no account.
    for (const Caso& c : casos) {
        // For 45 and 47 the favoured bank is expected as three blanks, so both banks must give the
        // same entry with code 009.
        const bool pix = QByteArray(c.modalidade) == "45" || QByteArray(c.modalidade) == "47";
        esperados << (pix ? u"   >"_s : u"341>"_s) + c.outroBanco
                  << (pix ? u"   >"_s : u"237>"_s) + c.bradesco;
    }
    // Compares the lists as one string, so a segment that is missing, extra or out of place shows
    // up as well as a wrong code.
    EXPECT_EQ(lidos.join(u' ').toStdString(), esperados.join(u' ').toStdString());
}

TEST(BradescoCnab240, BoletosWithTheirBarCodes)
{
    // The read boleto is entered first but has modality 31, so it comes second in the file: l[2]
    // and l[3] belong to the boleto of modality 30, l[6] and l[7] to the one read from the slip.
    Bradesco a;
    a.pagamentoBradesco(102);
    // Read from the slip: the code as read, the title's amounts.
    const int lido = a.item(102, {{"MODALIDADE_PAGAMENTO", "31"}, {"VALOR_BRUTO", 1530.0}, {"VALOR_DOCUMENTO", 1500.0},
                                  {"CAMPO_LIVRE", "1090000012345671234567000"}, {"DIGITO_CODIGO_BARRA", "5"},
                                  {"FATOR_VENCIMENTO", "1016"}, {"CODIGO_INDICE", "09"}, {"MULTA", 30.0},
                                  {"DATA_VENCIMENTO", data(10, 3, 2025)}, {"TIPO_PESSOA_SACADOR", "F"},
                                  {"CNPJ_CPF_SACADOR", "529.982.247-25"}, {"RAZAO_SOCIAL_SACADOR", "José da Conceição"}});
    // Without the slip's value the code is built from the title: due on
    // 22/02/2025, the factor starts again at 1000.
    a.item(102, {{"MODALIDADE_PAGAMENTO", "30"}, {"CODIGO_BANCO_FORNECEDOR", "237"}, {"VALOR_BRUTO", 870.11},
                 {"VALOR_DOCUMENTO", 0.0}, {"CAMPO_LIVRE", "2468013579246801357924680"},
                 {"DATA_VENCIMENTO", data(22, 2, 2025)}});
    ASSERT_EQ(a.executaBradesco(102), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.arquivo();
    EXPECT_EQ(teste::tiposSequencias(l), "0 1 J:1 J52:2 5 1 J:1 J52:2 5 9");
    EXPECT_EQ(difereB(l[1], {{"FORMA", "30"}, {"VERSAO", "040"}, {"FORMA_PAGAMENTO", "01"}}), "");

    // The code must be bank 237, currency 9, the check digit, factor 1000, the value in ten digits
    // (0000087011) and the free field of 25. The digit at index 4 is copied from the result into
    // the expected text, so this comparison says nothing about it.
    const QString calculado = leitor::trecho(l[2], 18, 44);
    EXPECT_EQ(calculado.mid(0, 5) + u'|' + calculado.mid(5), u"2379"_s + calculado[4] +
                                                               u"|10000000087011"_s +
                                                               u"2468013579246801357924680"_s);
    // Settles the digit left open above, by working it out from the other digits of the code.
    EXPECT_EQ(calculado[4].digitValue(), teste::digitoGeralBoleto(calculado));
    EXPECT_EQ(difereB(l[2], {{"BANCO", "237"}, {"VENCIMENTO", "22022025"}, {"VALOR_TITULO", "000000000087011"},
                             {"VALOR_PAGAMENTO", "000000000087011"}, {"MOEDA", "00"}}),
              "");
    EXPECT_EQ(difereB(l[3], {{"BANCO", "237"}, {"MOVIMENTO", "00"}, {"REGISTRO_OPCIONAL", "52"}}), "");

    // The code carries the slip's own value, 1500.00, and not the 1530.00 that are paid; the fine
    // of 30.00 goes into ACRESCIMO. Factor 1016 fits the due date: 10/03/2025 is 16 days after
    // 22/02/2025, which has 1000.
    EXPECT_EQ(difereB(l[6], {{"CODIGO_BARRAS", "34195101600001500001090000012345671234567000"},
                             {"CEDENTE", "AGROPECUaRIA BOA ESPERANcA LTD"}, {"VENCIMENTO", "10032025"},
                             {"VALOR_TITULO", "000000000150000"}, {"DESCONTO", "000000000000000"},
                             {"ACRESCIMO", "000000000003000"}, {"DATA_PAGAMENTO", "17032025"},
                             {"VALOR_PAGAMENTO", "000000000153000"}, {"SEU_NUMERO", chave20(u"D%1"_s.arg(lido))},
                             {"NOSSO_NUMERO", QString(20, u' ')}, {"MOEDA", "09"}}),
              "");
    // Names in J-52 are expected wholly in upper case without accents and 40 wide, whereas segment
    // J keeps a lower-case letter where an accent stood and cuts the same supplier's name at 30.
    // The guarantor's CPF loses its punctuation and is filled with zeros to 15 digits, and person
    // type F becomes 1.
    EXPECT_EQ(difereB(l[7], {{"SACADO_TIPO", "2"}, {"SACADO_INSCRICAO", "011222333000181"},
                             {"SACADO_NOME", u"FRIGORIFICO SERRA AZUL S/A"_s.leftJustified(40)},
                             {"CEDENTE_TIPO", "2"}, {"CEDENTE_INSCRICAO", "012345678000195"},
                             {"CEDENTE_NOME", u"AGROPECUARIA BOA ESPERANCA LTDA"_s.leftJustified(40)},
                             {"SACADOR_TIPO", "1"}, {"SACADOR_INSCRICAO", "000052998224725"},
                             {"SACADOR_NOME", u"JOSE DA CONCEICAO"_s.leftJustified(40)},
                             {"BRANCOS", QString(53, u' ')}}),
              "");
    // The batch sum follows the amount paid, 1530.00, and not the title's value.
    EXPECT_EQ(difereB(l[8], {{"QUANTIDADE_REGISTROS", "000004"}, {"SOMA_VALORES", "000000000000153000"}}), "");
}

TEST(BradescoCnab240, BillsFgtsAndTributesWithoutBarCode)
{
    Bradesco a;
    a.pagamentoBradesco(103);
    // Values common to the tributes. Each item joins them with its own, so the contributor's name
    // and number are expected alike in the records that show them.
    const teste::Valores tributo = {{"FINALIDADE_DOC", "22"}, {"NOME_CONTRIBUINTE", "Frigorífico Serra Azul S/A"},
                                    {"TIPO_CONTRIBUINTE", "02"}, {"ID_CONTRIBUINTE", "11.222.333/0001-81"}};
    // PAGAMENTO_FGTS is what calls for the W record after this bill. The second bill of the same
    // modality does not set it and is expected as a lone O record.
    const int fgts = a.item(103, {{"MODALIDADE_PAGAMENTO", "11"}, {"FINALIDADE_DOC", "22"}, {"VALOR_BRUTO", 18345.67},
                                  {"CODIGO_BARRA_BOLETO", "85800000183456701792025032000112223330001810"},
                                  {"DATA_VENCIMENTO_BOLETO", data(20, 3, 2025)}, {"NOSSO_NUMERO", "FGTS022025"},
                                  {"PAGAMENTO_FGTS", 1}, {"CODIGO_RECEITA_TRIBUTO", "0115"}, {"TIPO_CONTRIBUINTE", "1"},
                                  {"ID_CONTRIBUINTE", "11.222.333/0001-81"}, {"ID_FGTS", "FGTS0001"},
                                  {"NUMERO_LACRE_CONECT_SOCIAL", "123456789"}, {"DIGITO_LACRE_CONECT_SOCIAL", "01"}});
    a.item(103, {{"MODALIDADE_PAGAMENTO", "11"}, {"FINALIDADE_DOC", "22"},
                 {"CODIGO_BARRA_BOLETO", "83640000001234500481000123456789012345678901"}});
    a.item(103, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "16"}, {"VALOR_BRUTO", 2500.0}, {"MULTA", 50.0},
                                          {"VALOR_MORA", 12.5}, {"VALOR_OUTRAS_ENTIDADES", 1.0},
                                          {"CODIGO_RECEITA_TRIBUTO", "0561"}, {"EXERCICIO", "28022025"},
                                          {"NUMERO_REFERENCIA_TRIBUTO", "123"}}));
    a.item(103, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "17"}, {"VALOR_BRUTO", 7400.0},
                                          {"VALOR_OUTRAS_ENTIDADES", 150.0}, {"CODIGO_RECEITA_TRIBUTO", "2100"},
                                          {"EXERCICIO", "022025"}}));
    a.item(103, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "18"}, {"VALOR_BRUTO", 150.0},
                                          {"VALOR_RECEITA_BRUTA_ACUMULADA", 10000.0}, {"CODIGO_RECEITA_TRIBUTO", "6106"},
                                          {"EXERCICIO", "28022025"}}));
    const int darj = a.item(103, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "21"}, {"VALOR_BRUTO", 840.0},
                                                            {"VALOR_MORA", 3.21}, {"MULTA", 10.0},
                                                            {"NUMERO_TITULO", "DARJ-2025/0001"},
                                                            {"INSCRICAO_ESTADUAL_TRIBUTO", "81.234.567"},
                                                            {"CODIGO_RECEITA_TRIBUTO", "0318"}, {"EXERCICIO", "032025"}}));
    a.item(103, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "22"}, {"VALOR_BRUTO", 1200.0}, {"VALOR_MORA", 1.5},
                                          {"VALOR_OUTRAS_ENTIDADES", 0.5}, {"MULTA", 7.0}, {"CODIGO_RECEITA_TRIBUTO", "0462"},
                                          {"INSCRICAO_ESTADUAL_TRIBUTO", "110.042.490.114"},
                                          {"CODIGO_DIVIDA_ATIVA", "1234567890123"}, {"EXERCICIO", "032025"},
                                          {"NUMERO_PARCELA_NOTIFICACAO", "77"}}));
    ASSERT_EQ(a.executaBradesco(103), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.arquivo();
    // Both bills share one batch, and the W record takes sequence 2 between them. Each tribute has
    // a batch of its own, and modality 21 is expected as record N81, not N21.
    EXPECT_EQ(teste::tiposSequencias(l), "0 1 O:1 W:2 O:3 5 1 N16:1 5 1 N17:1 5 1 N18:1 5 1 N81:1 5 1 N22:1 5 9");
    const char* formas[] = {"11", "16", "17", "18", "21", "22"};
    int n = 0;
    for (const QByteArray& linha : l) {
        if (leitor::tipo(linha) != u"1") continue;
        // n moves on only at a batch header, so formas is read in step with the batches. The count
        // after the loop proves that all six were met.
        EXPECT_EQ(difereB(linha, {{"FORMA", formas[n++]}, {"VERSAO", "012"}, {"FORMA_PAGAMENTO", "01"}}), "");
    }
    EXPECT_EQ(n, 6);

    EXPECT_EQ(difereB(l[2], {{"BANCO", "237"}, {"CODIGO_BARRAS", "85800000183456701792025032000112223330001810"},
                             {"VENCIMENTO", "20032025"}, {"DATA_PAGAMENTO", "17032025"}, {"VALOR", "000000001834567"},
                             {"SEU_NUMERO", chave20(u"D%1"_s.arg(fgts))},
                             {"NOSSO_NUMERO", u"FGTS022025"_s.leftJustified(20)}}),
              "");
    EXPECT_EQ(difereB(l[3], {{"BANCO", "237"}, {"SEQUENCIA", "00002"}, {"COMPLEMENTO", "1"}, {"USO_INFORMACOES", "1"},
                             {"INFORMACOES", QString(160, u' ')}, {"IDENTIFICADOR_FGTS", "01"}, {"RECEITA", "0115  "},
                             {"TIPO_CONTRIBUINTE", "1 "}, {"ID_CONTRIBUINTE", "11222333000181"},
                             {"ID_FGTS", u"FGTS0001"_s.leftJustified(16)}, {"LACRE", "123456789"},
                             {"DV_LACRE", "01"}, {"BRANCOS", QString(13, u' ')}}),
              "");
    // JUROS joins two amounts of the item, the late interest of 12.50 and the 1.00 of other
    // entities, which makes 13.50. The fine of 50.00 stays in its own field.
    EXPECT_EQ(difereB(l[7], {{"CONTRIBUINTE", "FRIGORiFICO SERRA AZUL S/A    "}, {"VALOR", "000000000250000"},
                             {"RECEITA", "0561  "}, {"TIPO_CONTRIBUINTE", "02"}, {"ID_CONTRIBUINTE", "11222333000181"},
                             {"TRIBUTO", "16"}, {"PERIODO", "28022025"}, {"REFERENCIA", u"123"_s.leftJustified(17)},
                             {"PRINCIPAL", "000000000250000"}, {"MULTA", "000000000005000"},
                             {"JUROS", "000000000001350"}, {"VENCIMENTO", "17032025"}}),
              "");
    // Here the amount of other entities has a field to itself, 150.00, and is not added to another
    // one as in N16.
    EXPECT_EQ(difereB(l[10], {{"TRIBUTO", "17"}, {"COMPETENCIA", "022025"}, {"VALOR_TRIBUTO", "000000000740000"},
                              {"OUTRAS_ENTIDADES", "000000000015000"}, {"ATUALIZACAO", QString(15, u'0')}}),
              "");
    // DARF Simples: 150.00 of 10000.00 is 1.50 %, in hundredths.
    EXPECT_EQ(difereB(l[13], {{"TRIBUTO", "18"}, {"RECEITA_BRUTA", "000000001000000"}, {"PERCENTUAL", "0000150"},
                              {"PRINCIPAL", "000000000015000"}}),
              "");
    // The origin document keeps the digits of the title number and drops the rest: DARJ-2025/0001
    // becomes 20250001, filled with zeros to 16. The state registration loses its dots in the same
    // way.
    EXPECT_EQ(difereB(l[16], {{"SEU_NUMERO", chave20(u"D%1"_s.arg(darj))}, {"RECEITA", "0318  "},
                              {"INSCRICAO_ESTADUAL", "81234567"}, {"DOCUMENTO_ORIGEM", "0000000020250001"},
                              {"PRINCIPAL", "000000000084000"}, {"ATUALIZACAO", QString(15, u'0')},
                              {"JUROS", "000000000000321"}, {"MULTA", "000000000001000"}, {"VENCIMENTO", "17032025"},
                              {"PERIODO", "032025"}}),
              "");
    // GARE: interest and fine in 14 digits.
    EXPECT_EQ(difereB(l[19], {{"TRIBUTO", "22"}, {"VENCIMENTO", "17032025"}, {"INSCRICAO_ESTADUAL", "110042490114"},
                              {"DIVIDA_ATIVA", "1234567890123"}, {"PERIODO", "032025"}, {"PARCELA", "0000000000077"},
                              {"PRINCIPAL", "000000000120000"}, {"JUROS", "00000000000200"}, {"MULTA", "00000000000700"},
                              {"BRANCO", " "}}),
              "");
    // Three records with the batch's header and trailer make 5: the W record is counted but adds
    // no amount. The sum is that of the two bills, 18345.67 + 100.00 = 18445.67.
    EXPECT_EQ(difereB(l[5], {{"QUANTIDADE_REGISTROS", "000005"}, {"SOMA_VALORES", "000000000001844567"}}), "");
}

// Each item below fails the checks named; the run cancels with the log
// report, writes nothing and changes no status.
TEST(BradescoCnab240, ValidationRefusesEachProblem)
{
    const QString contas = u"Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_s;
    const QString codigoBarras =
        u"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"_s;
    // A Bradesco boleto with every checked field filled. The cases below take single values away
    // through junta(), so the messages they expect come from what was removed and not from the
    // base.
    const teste::Valores boleto237 = {{"MODALIDADE_PAGAMENTO", "31"}, {"CODIGO_BANCO_FORNECEDOR", "237"},
                                      {"CARTEIRA", "09"}, {"NOSSO_NUMERO", "12345678901"}, {"DIGITO_CODIGO_BARRA", "5"},
                                      {"CODIGO_INDICE", "09"}, {"FATOR_VENCIMENTO", "1016"}, {"VALOR_DOCUMENTO", 100.0},
                                      {"CAMPO_LIVRE", "0900000000012345678900010"}};
    // nome is shown in a failure's trace, item holds the values that spoil an item, and mensagens
    // lists the messages its report must give.
    struct Caso {
        const char* nome;
        teste::Valores item;
        QStringList mensagens;
    };
    // Some rows only make sense beside other tests. A boleto needs its check digit here because
    // its slip value is not 0; with a value of 0 the code is built from the title and no digit is
    // asked for. DARF Simples needs the gross revenue since its percentage is the payment over
    // that revenue. Modality 05, refused in this layout, is a normal transfer in the 500-column
    // file.
    const std::vector<Caso> casos = {
        {"settled title", {{"DATA_BAIXA", data(1, 3, 2025)}}, {"Título já está liquidado!"}},
        {"TED without supplier bank",
         {{"MODALIDADE_PAGAMENTO", "44"}, {"CODIGO_BANCO_FORNECEDOR", rtl::Variant::null()}},
         {"Código banco fornecedor incorreto!"}},
        {"TED without account digit (the agency digit is not needed)",
         {{"MODALIDADE_PAGAMENTO", "03"}, {"DIGITO_AGENCIA_FORNECEDOR", rtl::Variant::null()},
          {"DIGITO_CONTA_CORRENTE", " "}},
         {"Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!"}},
        {"credit without agency digit", {{"DIGITO_AGENCIA_FORNECEDOR", rtl::Variant::null()}}, {contas}},
        {"Bradesco boleto without the favoured account, wallet and our number",
         Ambiente::junta(boleto237, {{"CONTA_CORRENTE", rtl::Variant::null()}, {"CARTEIRA", " "}, {"NOSSO_NUMERO", " "}}),
         {contas, "O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!",
          "O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!", codigoBarras}},
        {"boleto without due-date factor", Ambiente::junta(boleto237, {{"FATOR_VENCIMENTO", rtl::Variant::null()}}),
         {"O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento 31!"}},
        {"boleto read without its check digit",
         {{"MODALIDADE_PAGAMENTO", "30"}, {"VALOR_DOCUMENTO", 10.0}, {"FATOR_VENCIMENTO", "1016"},
          {"CAMPO_LIVRE", "1090000012345671234567000"}},
         {codigoBarras}},
        {"no service type", {{"FINALIDADE_DOC", rtl::Variant::null()}}, {"Finalidade DOC (tipo de serviço) não preenchida!"}},
        {"modality without records", {{"MODALIDADE_PAGAMENTO", "05"}},
         {"Modalidade de pagamento 05 não é aceita pelo leiaute CNAB 240 deste banco!"}},
        {"negative amount", {{"VALOR_BRUTO", -5.0}}, {"Valor negativo não pode ser enviado no arquivo de remessa!"}},
        {"DARF Simples without gross revenue", {{"MODALIDADE_PAGAMENTO", "18"}},
         {"O campo \"Receita Bruta Acumulada\" não pode ser zero, para títulos com modalidade pagamento 18!"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Bradesco a;
        a.pagamentoBradesco(104);
        // The key is kept because the report has to name this item, and not the good one added
        // after it.
        const int chave = a.item(104, c.item);
        a.item(104);   // a good item changes nothing
        // One bad item cancels the whole payment, even with a good one beside it.
        EXPECT_EQ(a.executaBradesco(104), Resultado::Cancelado) << a.erro.toStdString();
        teste::relatorioCancelado(a, 104, chave, c.mensagens);
    }
}

// A value longer than a field that is not cut lengthens its record; the
// re-read check turns the file away and nothing is registered.
TEST(BradescoCnab240, RecordThatGrowsIsRejected)
{
    // convenio replaces the agreement of the account, and nullptr leaves it as it is. linha is the
    // line, counted from 1, whose width the check must complain about.
    struct Caso {
        const char* nome;
        teste::Valores item;
        const char* convenio;   // of the account
        int linha;
    };
    // Each value is one character longer than its field: 21 for 20, 13 for 12, 100 for 99, 3 for 2
    // and 7 for 6. The line follows from the record that holds the field: 1 is the file header, 2
    // the batch header, 3 the first segment (A or J) and 4 the B after an A. The agreement is in
    // the batch header too, but the first line that fails is the one named.
    const Caso casos[] = {
        {"agreement of 21 characters", {}, "123456789012345678901", 1},
        {"account of 13 digits", {{"CONTA_CORRENTE", "1234567890123"}}, nullptr, 3},
        {"PIX key of 100 characters", {{"MODALIDADE_PAGAMENTO", "45"}, {"CHAVE_PIX", QString(100, u'k')}}, nullptr, 4},
        {"currency index of 3 digits",
         {{"MODALIDADE_PAGAMENTO", "30"}, {"VALOR_DOCUMENTO", 10.0}, {"DIGITO_CODIGO_BARRA", "1"},
          {"FATOR_VENCIMENTO", "1016"}, {"CAMPO_LIVRE", "1090000012345671234567000"}, {"CODIGO_INDICE", "009"}},
         nullptr, 3},
        {"payment number of 7 digits", {}, nullptr, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Bradesco a;
        // Has to run before the generator, which takes the agreement from this table. The update
        // has no condition and changes every account in it, which stays within the case because
        // each one has its own environment.
        if (c.convenio)
            a.exec(u"UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET CODIGO_CONVENIO_PAGAMENTO = :C"_s,
                   {{"C", c.convenio}});
        // The last case is known by the start of its name. Renaming it would bring back payment
        // number 1501, which fits its field, and the file would no longer be rejected.
        a.pagamentoBradesco(105, {{"NUMERO_PAGAMENTO", QByteArray(c.nome).startsWith("payment") ? 1234567 : 1501}});
        a.item(105, c.item);
        // The run itself still ends as Concluido. That the file was turned away shows only in what
        // rejeitado() examines next.
        EXPECT_EQ(a.executaBradesco(105), Resultado::Concluido) << a.erro.toStdString();
        teste::rejeitado(a, 105, u"PG031201.REM"_s, teste::larguraInvalida(c.linha));
    }
}

}  // namespace
