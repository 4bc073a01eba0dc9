// The HSBC CNAB 240 remittance on real files, read back field by field.

#include "Confere.h"
#include "LeitorHsbc.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_HSBC.h"

using namespace Qt::StringLiterals;

namespace {

using leitor::difere;
using teste::Ambiente;
using teste::data;
using teste::Resultado;

// Runs the HSBC writer against a prepared environment and reads the result back. Each test sets up
// the account, a payment and its items, calls executa, then either compares fields of the
// generated lines through this column table or checks the cancellation report or the rejection of
// the file.
const leitor::TabelaCampos* const kHsbc = &leitor::hsbc();
const auto kEscritor = &pagfor::GeraPagamentoEletronicoHSBC;

// Overrides that turn a default item into a boleto of 1500.00. Tests add to them or replace single
// values with junta, so a change here reaches the valid and the refused cases alike.
const teste::Valores kBoleto = {{"MODALIDADE_PAGAMENTO", "31"}, {"VALOR_BRUTO", 1500.0}, {"VALOR_DOCUMENTO", 1500.0},
                                {"CAMPO_LIVRE", "1090000012345671234567000"}, {"DIGITO_CODIGO_BARRA", "5"},
                                {"FATOR_VENCIMENTO", "1016"}};

// Six items of six modalities give six batches in one file. The line indexes used below follow
// from that order, so adding or moving an item shifts them.
TEST(Cnab240Hsbc, EveryRecordKindOfThePayment)
{
    Ambiente a;
    teste::conta(a, teste::kHsbc);
    a.pagamento(90, {{"SEQUENCIAL_CONTA_CORRENTE", 399}});
    // A two-character account digit: all but its last character go to the account.
    const int credito = a.item(90, {{"VALOR_BRUTO", 12.34}, {"CODIGO_COMPENSACAO", "018"},
                                    {"DIGITO_CONTA_CORRENTE", "10"}});
    a.item(90, {{"MODALIDADE_PAGAMENTO", "02"}});
    a.item(90, {{"MODALIDADE_PAGAMENTO", "05"}});
    a.item(90, {{"MODALIDADE_PAGAMENTO", "07"}});
    // Late: its fine is the boleto's surcharge.
    const int boleto = a.item(90, Ambiente::junta(kBoleto, {{"DATA_VENCIMENTO", data(10, 3, 2025)}, {"MULTA", 2.0}}));
    // Modality 34 is the one that adds a D record after A and B.
    a.item(90, {{"MODALIDADE_PAGAMENTO", "34"}, {"VALOR_BRUTO", 700.0}, {"CODIGO_PARAMETRO_PAG_INSS", "2100"}});
    ASSERT_EQ(a.executa(90, kEscritor), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.gerado(u"PG031201.REM"_s, u" gerado !"_s, kHsbc);
    // A bare digit is a record type; a letter with a number is a detail's segment and its
    // sequence, which starts again at 1 in each batch.
    EXPECT_EQ(teste::tiposSequencias(l),
              "0 1 A:1 B:2 5 1 A:1 B:2 5 1 A:1 B:2 5 1 A:1 B:2 5 1 J:1 5 1 A:1 B:2 D:3 5 9");
    // Must stop the test on a mismatch, since the checks below index up to l[25]. The count is 1 +
    // 4 × 4 + 3 + 5 + 1 = 26.
    ASSERT_EQ(l.size(), 26);

    // difere gives an empty string when the listed fields match; fields left out of the list are
    // not compared. The small i in the company name comes from upper-casing a-z before the accents
    // are replaced.
    EXPECT_EQ(difere(l[0], {{"BANCO", "399"}, {"LOTE", "0000"}, {"TIPO", "0"}, {"TIPO_INSCRICAO", "2"},
                            {"INSCRICAO", "11222333000181"}, {"IDENTIFICACAO", "123456"},
                            {"BRANCOS2", QString(14, u' ')}, {"AGENCIA", "00123"}, {"BRANCO_AGENCIA", " "},
                            {"CONTA", "000000456789"}, {"DV_CONTA", "0"}, {"BRANCO_CONTA", " "},
                            {"EMPRESA", "FRIGORiFICO SERRA AZUL S/A    "}, {"NOME_BANCO", "HSBC BANK BRASIL S.A.         "},
                            {"REMESSA", "1"}, {"DATA_GERACAO", "03122024"}, {"HORA_GERACAO", "101112"},
                            {"NSA", "001501"}, {"VERSAO", "020"}, {"DENSIDADE", "01600"}, {"SISTEMA", "CPG"},
                            {"ANO_4_DIGITOS", "Y2K"}, {"BRANCOS4", QString(63, u' ')}}, kHsbc),
              "");
    EXPECT_EQ(difere(l[1], {{"LOTE", "0001"}, {"OPERACAO", "C"}, {"SERVICO", "20"}, {"FORMA", "01"}, {"VERSAO", "020"},
                            {"TIPO_INSCRICAO", "2"}, {"IDENTIFICACAO", "123456"}, {"CONTA", "000000456789"},
                            {"DV_CONTA", "0"}, {"ENDERECO", "RODOVIA BR-163, KM 12         "},
                            {"CIDADE", "CAMPO GRANDE        "}, {"CEP", "79100"}, {"COMPLEMENTO_CEP", "000"},
                            {"UF", "MS"}, {"COMPROVANTE", "N"}, {"RESERVADO", QString(17, u' ')}}, kHsbc),
              "");
    // The digit "10" is split: its "1" is appended to account 5566778, giving 55667781 filled to
    // twelve places, and its "0" goes to DV_CONTA. The amount 12.34 is written as 1234 hundredths.
    EXPECT_EQ(difere(l[2], {{"SEQUENCIA", "00001"}, {"CAMARA", "018"}, {"BANCO_FAVORECIDO", "341"},
                            {"AGENCIA", "02210"}, {"BRANCO_AGENCIA", " "}, {"CONTA", "000055667781"},
                            {"DV_CONTA", "0"}, {"BRANCO_CONTA", " "}, {"FAVORECIDO", "AGROPECUaRIA BOA ESPERANcA LTD"},
                            {"SEU_NUMERO", QString::number(credito).leftJustified(16)}, {"VENCIMENTO", "17032025"},
                            {"MOEDA", "R$ "}, {"VALOR", "0000000001234"}, {"AVISO_EMISSAO", "N"}, {"AVISO", "0"}},
                     kHsbc),
              "");
    EXPECT_EQ(difere(l[3], {{"SEQUENCIA", "00002"}, {"TIPO_INSCRICAO", "2"}, {"INSCRICAO", "12345678000195"},
                            {"LOGRADOURO", "ESTRADA VICINAL 4, S/N        "}, {"BAIRRO", "ZONA RURAL     "},
                            {"CIDADE", "SAO GABRIEL DO OESTE"}, {"CEP", "79490"}, {"COMPLEMENTO_CEP", "000"},
                            {"UF", "MS"}, {"BRANCOS3", QString(113, u' ')}}, kHsbc),
              "");
    // The batch count includes its own header and trailer: 1, A, B and 5 make four.
    EXPECT_EQ(difere(l[4], {{"QUANTIDADE_REGISTROS", "000004"}, {"SOMA_VALORES", "000000000001234"},
                            {"COMPLEMENTO", QString(199, u' ')}}, kHsbc),
              "");
    // Agency and account by modality: "02" no account, "05" no agency,
    // "07" all ones.
    EXPECT_EQ(difere(l[6], {{"AGENCIA", "02210"}, {"CONTA", "000000000000"}, {"DV_CONTA", "0"}}, kHsbc), "");
    // Each credit batch takes four lines, so the A records stand at 2, 6, 10 and 14. This item
    // keeps its one-character digit, so the account is not extended as in l[2].
    EXPECT_EQ(difere(l[10], {{"AGENCIA", "00000"}, {"CONTA", "000005566778"}, {"DV_CONTA", "1"}}, kHsbc), "");
    EXPECT_EQ(difere(l[14], {{"AGENCIA", "00000"}, {"CONTA", "111111111111"}, {"DV_CONTA", "1"}}, kHsbc), "");

    // Boleto batch: service "01" whatever the items say.
    EXPECT_EQ(difere(l[17], {{"SERVICO", "01"}, {"FORMA", "31"}}, kHsbc), "");
    // Due on 10/03 and paid on 17/03, so the fine of 2.00 applies. The title value is 1500.00 -
    // 2.00 = 1498.00 with the 2.00 as surcharge, while the bar code and the payment value keep
    // 1500.00.
    EXPECT_EQ(difere(l[18], {{"SEGMENTO", "J"}, {"BANCO_BOLETO", "341"}, {"MOEDA", "9"}, {"DV_BOLETO", "5"},
                             {"FATOR", "1016"}, {"VALOR_BOLETO", "0000150000"},
                             {"CAMPO_LIVRE", "1090000012345671234567000"}, {"CEDENTE", "AGROPECUaRIA BOA ESPERANcA LTD"},
                             {"VENCIMENTO", "10032025"}, {"VALOR_TITULO", "0000000149800"},
                             {"DESCONTO", "0000000000000"}, {"ACRESCIMO", "0000000000200"},
                             {"DATA_PAGAMENTO", "17032025"}, {"VALOR_PAGAMENTO", "0000000150000"},
                             {"ZEROS", QString(13, u'0')}, {"SEU_NUMERO", QString::number(boleto).leftJustified(20)},
                             {"AVISO", "N"}}, kHsbc),
              "");
    // The batch total adds up the title values, 1498.00, not the 1500.00 paid.
    EXPECT_EQ(difere(l[19], {{"QUANTIDADE_REGISTROS", "000003"}, {"SOMA_VALORES", "000000000149800"},
                             {"COMPLEMENTO", u' ' + QString(15, u'0') + QString(183, u' ')}}, kHsbc),
              "");

    // Social security: A without agency and account, B, then D.
    EXPECT_EQ(difere(l[21], {{"AGENCIA", "00000"}, {"CONTA", "000000000000"}, {"DV_CONTA", "0"},
                             {"VALOR", "0000000070000"}}, kHsbc),
              "");
    // D continues the sequence of A and B as 00003, and repeats the 700.00 of the A record in a
    // field two digits wider.
    EXPECT_EQ(difere(l[23], {{"SEQUENCIA", "00003"}, {"INSCRICAO", "12345678000195"}, {"PARAMETRO_INSS", "2100"},
                             {"COMPETENCIA", "032025"}, {"VALOR", "000000000070000"},
                             {"OUTRAS_ENTIDADES", QString(15, u'0')}, {"ACRESCIMOS", QString(15, u'0')}}, kHsbc),
              "");
    EXPECT_EQ(difere(l[24], {{"QUANTIDADE_REGISTROS", "000005"}}, kHsbc), "");
    // The file trailer counts every line, including the file header and itself: 26, in six
    // batches.
    EXPECT_EQ(difere(l[25], {{"QUANTIDADE_LOTES", "000006"}, {"QUANTIDADE_REGISTROS", "000026"}}, kHsbc), "");
    EXPECT_EQ(a.situacao(90), u"E"_s);
}

// Both boletos share a modality and so one batch: file header, batch header, two J records, batch
// trailer and file trailer, six lines.
TEST(Cnab240Hsbc, BoletoDiscountOrSurcharge)
{
    Ambiente a;
    teste::conta(a, teste::kHsbc);
    a.pagamento(91, {{"SEQUENCIAL_CONTA_CORRENTE", 399}});
    const auto atrasado = data(10, 3, 2025);
    // Reductions of 5.00 and surcharges of 2.00: the discount only.
    a.item(91, Ambiente::junta(kBoleto, {{"DATA_VENCIMENTO", atrasado}, {"MULTA", 2.0}, {"ABATIMENTO", 5.0}}));
    // No reductions: the surcharge.
    a.item(91, Ambiente::junta(kBoleto, {{"DATA_VENCIMENTO", atrasado}, {"MULTA", 2.0}}));
    ASSERT_EQ(a.executa(91, kEscritor), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.gerado(u"PG031201.REM"_s, u" gerado !"_s, kHsbc);
    ASSERT_EQ(l.size(), 6);
    // The title value takes in both amounts, 1500.00 + 5.00 - 2.00 = 1503.00, even though the
    // surcharge field stays zero.
    EXPECT_EQ(difere(l[2], {{"VALOR_TITULO", "0000000150300"}, {"DESCONTO", "0000000000500"},
                            {"ACRESCIMO", "0000000000000"}}, kHsbc),
              "");
    EXPECT_EQ(difere(l[3], {{"VALOR_TITULO", "0000000149800"}, {"DESCONTO", "0000000000000"},
                            {"ACRESCIMO", "0000000000200"}}, kHsbc),
              "");
    // 1503.00 + 1498.00 = 3001.00, again the sum of the title values.
    EXPECT_EQ(difere(l[4], {{"SOMA_VALORES", "000000000300100"}, {"ZEROS_BOLETO", QString(15, u'0')}}, kHsbc), "");
}

// Each case spoils one item and expects the whole run to be cancelled, with the given messages
// reported for that item.
TEST(Cnab240Hsbc, ValidationRefusesEachProblem)
{
    // Shared by the two cases that expect the account message: an HSBC account without its digit,
    // and modality 03 without an account.
    const QString conta =
        u"Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_s;
    struct Caso {
        const char* nome;
        teste::Valores item;
        QStringList mensagens;
    };
    // The case that lets another bank's account through also sets DATA_BAIXA. The run must still
    // be cancelled for a report to exist, and the missing account message in it proves the point.
    const std::vector<Caso> casos = {
        {"settled title", {{"DATA_BAIXA", data(1, 3, 2025)}}, {"Título já está liquidado!"}},
        {"blank modality", {{"MODALIDADE_PAGAMENTO", " "}}, {"Modalidade de pagamento inválida ou não preenchida!"}},
        {"no supplier bank", {{"MODALIDADE_PAGAMENTO", "07"}, {"CODIGO_BANCO_FORNECEDOR", " "}},
         {"Código banco fornecedor incorreto!"}},
        {"HSBC account without its digit", {{"CODIGO_BANCO_FORNECEDOR", "399"}, {"DIGITO_CONTA_CORRENTE", rtl::Variant::null()}},
         {conta}},
        {"another bank's account without its digit is let through",
         {{"CODIGO_BANCO_FORNECEDOR", "341"}, {"DIGITO_CONTA_CORRENTE", rtl::Variant::null()}, {"DATA_BAIXA", data(1, 3, 2025)}},
         {"Título já está liquidado!"}},
        {"modality 02 without agency", {{"MODALIDADE_PAGAMENTO", "02"}, {"CODIGO_AGENCIA_FORNECEDOR", " "}},
         {"Verifique a Agencia e dígito da Agência!"}},
        {"modality 03 without account", {{"MODALIDADE_PAGAMENTO", "03"}, {"CONTA_CORRENTE", " "}}, {conta}},
        {"HSBC boleto without portfolio", Ambiente::junta(kBoleto, {{"CODIGO_BANCO_FORNECEDOR", "399"}}),
         {"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 30 ou 31!"}},
        {"modality 03 at HSBC without our number", {{"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", "399"}},
         {"O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!"}},
        {"no service type", {{"FINALIDADE_DOC", rtl::Variant::null()}},
         {"Finalidade DOC (tipo de serviço) não preenchida!"}},
        {"boleto without its check digit", Ambiente::junta(kBoleto, {{"DIGITO_CODIGO_BARRA", rtl::Variant::null()}}),
         {"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"}},
        {"negative amount", {{"VALOR_BRUTO", -0.01}}, {"Valor negativo não pode ser enviado no arquivo de remessa!"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new environment per case keeps rows of one case out of the next, which is why payment
        // 92 can be used again each time.
        Ambiente a;
        teste::conta(a, teste::kHsbc);
        a.pagamento(92, {{"SEQUENCIAL_CONTA_CORRENTE", 399}});
        const int chave = a.item(92, c.item);
        // A second item with default values goes along, so the case also shows that one bad item
        // cancels the payment for both.
        a.item(92);
        EXPECT_EQ(a.executa(92, kEscritor), Resultado::Cancelado) << a.erro.toStdString();
        teste::relatorioCancelado(a, 92, chave, c.mensagens);
    }
}

// These values get past validation and are noticed by the width of the record they end up in, so
// the run finishes but its file is rejected.
TEST(Cnab240Hsbc, AValueTooLongForItsFieldRejectsTheFile)
{
    struct Caso {
        const char* nome;
        teste::Valores item;
        // Changes a value that is kept outside the item row, such as the company's identification
        // or the supplier's state; nullptr when the item itself carries the long value.
        const char* sql;
        // The line of the file that grows too wide, counted from 1. With a single item, 1 is the
        // file header, 2 the batch header and 3 the first detail, so B is 4 and D is 5.
        int linha;
    };
    // Each value is one character longer than its field: seven for the identification's six, six
    // for the agency's five, three for the state's two, and five for the four of the INSS
    // parameter and of the factor.
    const std::vector<Caso> casos = {
        {"company identification", {}, "UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET IDENTIFICACAO_EMPRESA = '1234567'", 1},
        {"favoured agency", {{"CODIGO_AGENCIA_FORNECEDOR", "123456"}}, nullptr, 3},
        {"favoured state", {}, "UPDATE ZORPA_MAT.FORNECEDOR SET UF = 'MSX'", 4},
        {"social-security parameter", {{"MODALIDADE_PAGAMENTO", "34"}, {"CODIGO_PARAMETRO_PAG_INSS", "21000"}}, nullptr, 5},
        {"bar-code factor", Ambiente::junta(kBoleto, {{"FATOR_VENCIMENTO", "10160"}}), nullptr, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        teste::conta(a, teste::kHsbc);
        a.pagamento(94, {{"SEQUENCIAL_CONTA_CORRENTE", 399}});
        a.item(94, c.item);
        // Has to run before executa, so that the writer reads the changed value.
        if (c.sql) a.exec(QString::fromUtf8(c.sql));
        // Concluido is expected here, not Cancelado: the rejection does not show in the result and
        // is checked by the next call.
        EXPECT_EQ(a.executa(94, kEscritor), Resultado::Concluido) << a.erro.toStdString();
        teste::rejeitadoPelaLargura(a, 94, u"PG031201.REM"_s, c.linha);
    }
}

}  // namespace
