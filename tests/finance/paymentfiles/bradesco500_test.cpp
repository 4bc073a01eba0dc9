// The Bradesco 500-column (Pag-For) remittance on real files, read back
// field by field.

#include "Confere.h"
#include "LeitorBradesco500.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco.h"

using namespace Qt::StringLiterals;

namespace {

namespace bradesco = leitor::bradesco500;
using leitor::difere;
using teste::Ambiente;
using teste::data;
using teste::Resultado;

// The entry point under test, kept as a pointer because executa() and confereValidacao() take the
// generator as an argument.
const auto kBradesco = &pagfor::GeraPagamentoEletronicoBradesco;

// GoogleTest makes a new fixture for each test, so the rows one test puts in its Ambiente never
// reach another. SetUp() gives it the paying account of the 500-column layout before a payment is
// added.
class Bradesco500Test : public ::testing::Test {
protected:
    void SetUp() override { teste::conta(a, teste::kBradesco500);
        teste::ispbItau(a); }
    // Payment n is paid from the account whose key is 237. Items are then added under the same n,
    // and executa() is called with it.
    void pagamento(int n) { a.pagamento(n, {{"SEQUENCIAL_CONTA_CORRENTE", 237}}); }
    Ambiente a;
};

// A credit to a person, a Bradesco boleto by bar code, a boleto of another
// bank with its tracking code, and a transfer: header, four details and a
// trailer, every counter and amount in place.
TEST_F(Bradesco500Test, HeaderDetailsAndTrailer)
{
    pagamento(100);
    // The title number ends up in two fields: NUMERO_NOTA keeps only its digits, 12-345/67
    // becoming 0001234567, while USO_EMPRESA holds it as written.
    a.item(100, {{"SEQUENCIAL_ITEM_PAGAMENTO", 5001}, {"CODIGO_FORNECEDOR", 501}, {"VALOR_BRUTO", 1234.5},
                 {"TIPO_DOCUMENTO", "01"}, {"NUMERO_TITULO", "12-345/67"}, {"DATA_EMISSAO", data(1, 3, 2025)},
                 {"ORIGEM", "L"}, {"TIPO_CONTA", "02"}});
    // Late since 10/03: its fine is its surcharge.
    a.item(100, {{"SEQUENCIAL_ITEM_PAGAMENTO", 5002}, {"MODALIDADE_PAGAMENTO", "31"}, {"CODIGO_BANCO_FORNECEDOR", "237"},
                 {"VALOR_BRUTO", 1530.0}, {"VALOR_DOCUMENTO", 1500.0}, {"DATA_VENCIMENTO", data(10, 3, 2025)},
                 {"MULTA", 30.0}, {"CARTEIRA", "09"}, {"NOSSO_NUMERO", "12345678901"},
                 {"CAMPO_LIVRE", "0123409000123456789012340"}, {"DIGITO_CODIGO_BARRA", "7"}, {"CODIGO_INDICE", "09"},
                 {"FATOR_VENCIMENTO", "1016"}});
    // Both surcharges (expenses and fine) and a rebate: the discounts go.
    a.item(100, {{"SEQUENCIAL_ITEM_PAGAMENTO", 5003}, {"MODALIDADE_PAGAMENTO", "30"}, {"VALOR_BRUTO", 800.0},
                 {"VALOR_DOCUMENTO", 800.0}, {"DATA_VENCIMENTO", data(10, 3, 2025)}, {"DESPESAS", 2.0}, {"MULTA", 1.0},
                 {"ABATIMENTO", 4.0}, {"CODIGO_RASTREAMENTO", "TRK0000000000099"},
                 {"CAMPO_LIVRE", "1090000012345671234567000"}, {"DIGITO_CODIGO_BARRA", "5"}, {"MOEDA", "9"},
                 {"RECONHECIMENTO_DIVIDA", "S"}, {"CODIGO_MOTIVO_ALEGACAO", "01"}, {"HORA_CONSULTA_SALDO", "0800"}});
    // Type T is a transfer to an account of the group. The favoured name and CNPJ are expected
    // from destination account 3, not from a supplier, and the payment number begins with T in
    // place of D.
    a.item(100, {{"SEQUENCIAL_ITEM_PAGAMENTO", 5004}, {"TIPO", "T"}, {"SEQUENCIAL_CONTA_DESTINO", 3},
                 {"MODALIDADE_PAGAMENTO", "05"}, {"VALOR_BRUTO", 25000.0}});
    ASSERT_EQ(a.executa(100, kBradesco), Resultado::Concluido) << a.erro.toStdString();
    const QByteArray bytes = teste::registrado(a, 100);
    // The checks that hold for the whole file come first, an empty string meaning no problem. The
    // line count is then asserted, because the comparisons below index up to l[5].
    EXPECT_EQ(leitor::bradesco500::estrutura(bytes), "");
    const auto l = leitor::linhas(bytes);
    ASSERT_EQ(l.size(), 6);

    // difere() compares only the fields named and returns an empty string when they agree. The
    // lower-case i in the company's name is expected: an accented letter loses its accent here but
    // is not raised. The 14-digit CNPJ gets a leading zero to fill 15 columns.
    EXPECT_EQ(difere(l[0], bradesco::cabecalho,
                     {{"TIPO", "0"}, {"EMPRESA_ID", "04455667"}, {"TIPO_INSCRICAO", "2"}, {"CNPJ", "011222333000181"},
                      {"EMPRESA", u"FRIGORiFICO SERRA AZUL S/A"_s.leftJustified(40)}, {"SERVICO", "20"},
                      {"ORIGEM", "1"}, {"NUMERO_REMESSA", "01501"}, {"RETORNO", "00000"}, {"DATA", "20241203"},
                      {"HORA", "101112"}, {"DENSIDADE", "     "}, {"PROCESSAMENTO", "0"}, {"SEQUENCIA", "000001"}}),
              "");
    // A person: the query's CPF, 13 + 2 digits; the amount 1234.5 in cents.
    EXPECT_EQ(difere(l[1], bradesco::detalhe,
                     {{"TIPO", "1"}, {"TIPO_INSCRICAO", "1"}, {"INSCRICAO", "000052998224725"},
                      {"FORNECEDOR", u"JOSe DA CONCEIcaO"_s.leftJustified(30)},
                      {"ENDERECO", QString(40, u' ')}, {"CEP", "00000000"}, {"BANCO", "237"}, {"AGENCIA", "02210"},
                      {"DV_AGENCIA", "3"}, {"CONTA", "0000005566778"}, {"DV_CONTA", "1 "},
                      {"NUMERO_PAGAMENTO", u"D5001"_s.leftJustified(16)}, {"CARTEIRA", "000"},
                      {"NOSSO_NUMERO", "000000000000"}, {"VENCIMENTO", "20250317"}, {"EMISSAO", "20250301"},
                      {"LIMITE_DESCONTO", "00000000"}, {"FATOR", "0000"}, {"VALOR_DOCUMENTO", "0000123450"},
                      {"VALOR_PAGAMENTO", "000000000123450"}, {"DESCONTO", QString(15, u'0')},
                      {"ACRESCIMO", QString(15, u'0')}, {"TIPO_DOCUMENTO", "01"}, {"NUMERO_NOTA", "0001234567"},
                      {"MODALIDADE", "01"}, {"DATA_EFETIVACAO", "20250317"}, {"SITUACAO", "01"},
                      {"TIPO_MOVIMENTO", "0"}, {"CODIGO_MOVIMENTO", "00"}, {"HORARIO_CONSULTA", "    "},
                      {"INFORMACAO_COMPLEMENTAR", QString(40, u' ')}, {"AREA", "00"},
                      {"USO_EMPRESA", u"12-345/67"_s.leftJustified(35)}, {"LANCAMENTO", "00298"},
                      {"TIPO_CONTA", "2"}, {"CONTA_COMPLEMENTAR", "0001234"}, {"SEQUENCIA", "000002"}}),
              "");
    // The complementary information is the free field of 25 digits, the bar code's check digit 7
    // and a currency digit. That last digit is 0 because the item sets CODIGO_INDICE but no MOEDA;
    // item 5003 below sets MOEDA 9 and gets 59. The surcharge is the fine of 30.00, the step from
    // the title's 1500.00 to the 1530.00 paid.
    EXPECT_EQ(difere(l[2], bradesco::detalhe,
                     {{"TIPO_INSCRICAO", "2"}, {"INSCRICAO", "012345678000195"}, {"BANCO", "237"},
                      {"AGENCIA", "02210"}, {"CONTA", "0000005566778"}, {"NUMERO_PAGAMENTO", u"D5002"_s.leftJustified(16)},
                      {"CARTEIRA", "009"}, {"NOSSO_NUMERO", "012345678901"}, {"VENCIMENTO", "20250310"},
                      {"FATOR", "1016"}, {"VALOR_DOCUMENTO", "0000150000"}, {"VALOR_PAGAMENTO", "000000000153000"},
                      {"DESCONTO", QString(15, u'0')}, {"ACRESCIMO", "000000000003000"}, {"TIPO_DOCUMENTO", "04"},
                      {"NUMERO_NOTA", "0000000000"}, {"MODALIDADE", "31"}, {"TIPO_MOVIMENTO", "0"},
                      {"INFORMACAO_COMPLEMENTAR", u"0123409000123456789012340" "70"_s.leftJustified(40)},
                      {"LANCAMENTO", "00000"}, {"TIPO_CONTA", "0"}, {"SEQUENCIA", "000003"}}),
              "");
    // The tracking code in place of the key; discounts win over surcharges,
    // and the due date stands in for the missing discount date.
    EXPECT_EQ(difere(l[3], bradesco::detalhe,
                     {{"BANCO", "341"}, {"AGENCIA", "00000"}, {"DV_AGENCIA", " "}, {"CONTA", QString(13, u'0')},
                      {"DV_CONTA", "  "}, {"NUMERO_PAGAMENTO", "TRK0000000000099"}, {"LIMITE_DESCONTO", "20250310"},
                      {"VALOR_DOCUMENTO", "0000080100"}, {"VALOR_PAGAMENTO", "000000000080000"},
                      {"DESCONTO", "000000000000400"}, {"ACRESCIMO", QString(15, u'0')}, {"MODALIDADE", "30"},
                      {"TIPO_MOVIMENTO", "5"}, {"HORARIO_CONSULTA", "0800"},
                      {"INFORMACAO_COMPLEMENTAR", u"1090000012345671234567000" "59S 01  "_s.leftJustified(40)},
                      {"SEQUENCIA", "000004"}}),
              "");
    // A transfer has no title behind it, so the due date, the document's value and the company's
    // own use stay empty. Only the payment amount carries the 25000.00.
    EXPECT_EQ(difere(l[4], bradesco::detalhe,
                     {{"TIPO_INSCRICAO", "2"}, {"INSCRICAO", "011222333000262"},
                      {"FORNECEDOR", u"SERRA AZUL DOURADOS LTDA"_s.leftJustified(30)},
                      {"NUMERO_PAGAMENTO", u"T5004"_s.leftJustified(16)}, {"VENCIMENTO", "00000000"},
                      {"VALOR_DOCUMENTO", "0000000000"}, {"VALOR_PAGAMENTO", "000000002500000"},
                      {"TIPO_DOCUMENTO", "01"}, {"MODALIDADE", "05"}, {"TIPO_CONTA", "1"},
                      {"USO_EMPRESA", QString(35, u' ')}, {"SEQUENCIA", "000005"}}),
              "");
    // The count takes in the header and the trailer: four details make 6. The total adds the
    // payment amounts, not the document values: 1234.50 + 1530.00 + 800.00 + 25000.00 = 28564.50,
    // written in cents.
    EXPECT_EQ(difere(l[5], bradesco::trailer,
                     {{"TIPO", "9"}, {"QUANTIDADE", "000006"}, {"TOTAL", "00000000002856450"},
                      {"BRANCOS", QString(470, u' ')}, {"SEQUENCIA", "000006"}}),
              "");
}

// Columns 374-413 by the form of payment.
TEST_F(Bradesco500Test, ComplementaryInformationByForm)
{
    struct Caso {
        const char* nome;
        teste::Valores item;
        QString informacao;
    };
    // For a DOC the field is pieced together: the first character of the free field without its
    // accent and in upper case (C), six zeros, the purpose in two digits (05) and the account type
    // (02). An order of payment carries its instruction, here with the accent removed and the
    // letter raised. A Bradesco boleto under form 30 leaves the field blank even though the item
    // has a free field; under form 31 the same bank's boleto fills it.
    const Caso casos[] = {
        {"order of payment", {{"MODALIDADE_PAGAMENTO", "02"}, {"INSTRUCAO", "Pagar no caixa ã"}},
         u"PAGAR NO CAIXA A"_s.leftJustified(40)},
        {"DOC", {{"MODALIDADE_PAGAMENTO", "03"}, {"CAMPO_LIVRE", "ção"}, {"FINALIDADE_DOC", "5"}, {"TIPO_CONTA", "02"}},
         u"C0000000502"_s.leftJustified(40)},
        {"Bradesco boleto by tracking code", {{"MODALIDADE_PAGAMENTO", "30"}, {"CODIGO_BANCO_FORNECEDOR", "237"},
                                              {"CAMPO_LIVRE", "1090000012345671234567000"}},
         QString(40, u' ')},
    };
    int pagamento = 101;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own environment instead of the fixture's, so its file holds one
        // detail between header and trailer and l[1] is the item under test.
        Ambiente b;
        teste::conta(b, teste::kBradesco500);
        teste::ispbItau(b);
        b.pagamento(pagamento, {{"SEQUENCIAL_CONTA_CORRENTE", 237}});
        b.item(pagamento, c.item);
        ASSERT_EQ(b.executa(pagamento, kBradesco), Resultado::Concluido) << b.erro.toStdString();
        const auto l = leitor::linhas(teste::registrado(b, pagamento));
        ASSERT_EQ(l.size(), 3);
        EXPECT_EQ(difere(l[1], bradesco::detalhe, {{"INFORMACAO_COMPLEMENTAR", c.informacao}}), "");
        ++pagamento;
    }
}

// A boleto by bar code whose slip value is 0 carries no discount and no
// surcharge; its discount date stays.
TEST_F(Bradesco500Test, BoletoWithoutSlipValueCarriesNoAdjustments)
{
    pagamento(104);
    // The slip value is 0 while a fine of 6.00 and a rebate of 1.00 are set, and both have to
    // vanish from the record. A discount date is given too, 05/03, which differs from the due date
    // of 10/03, so the check on LIMITE_DESCONTO shows that the item's own date is used and not the
    // due date that fills in when there is none.
    a.item(104, {{"MODALIDADE_PAGAMENTO", "31"}, {"CODIGO_BANCO_FORNECEDOR", "341"}, {"VALOR_BRUTO", 300.0},
                 {"VALOR_DOCUMENTO", 0.0}, {"DATA_VENCIMENTO", data(10, 3, 2025)}, {"MULTA", 6.0}, {"ABATIMENTO", 1.0},
                 {"DATA_DESCONTO1", data(5, 3, 2025)}, {"CAMPO_LIVRE", "1090000012345671234567000"},
                 {"DIGITO_CODIGO_BARRA", "5"}, {"CODIGO_INDICE", "09"}, {"FATOR_VENCIMENTO", "1016"}});
    ASSERT_EQ(a.executa(104, kBradesco), Resultado::Concluido) << a.erro.toStdString();
    const auto l = leitor::linhas(teste::registrado(a, 104));
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(difere(l[1], bradesco::detalhe,
                     {{"VALOR_DOCUMENTO", QString(10, u'0')}, {"DESCONTO", QString(15, u'0')},
                      {"ACRESCIMO", QString(15, u'0')}, {"LIMITE_DESCONTO", "20250305"}, {"BANCO", "341"},
                      {"AGENCIA", "00000"}}),
              "");
}

TEST_F(Bradesco500Test, ValidationCancelsWithTheReport)
{
    const QString agenciaConta =
        u"Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_s;
    const QString codigoBarras =
        u"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"_s;
    // The bar code values are those item 5002 passes with in the first test. Missing here are the
    // account digit, the wallet and our number, and the case expects a message for each of them
    // and the one about the bar code as well.
    const teste::Valores boleto237 = {{"MODALIDADE_PAGAMENTO", "31"}, {"CODIGO_BANCO_FORNECEDOR", "237"},
                                      {"DIGITO_CONTA_CORRENTE", rtl::Variant::null()}, {"DIGITO_CODIGO_BARRA", "7"},
                                      {"CODIGO_INDICE", "09"}, {"FATOR_VENCIMENTO", "1016"},
                                      {"CAMPO_LIVRE", "0123409000123456789012340"}};
    // Each row is a name, the values that spoil an item and the messages expected. A blank and a
    // null both count as missing, and rows use either. How much of the account is required depends
    // on the form: 02 asks for the agency and its digit, 08 for the account and its digit but not
    // the agency's, 05 for all of them. The boleto read short has 4 of the 25 digits of the free
    // field and no factor, hence two messages. The amount of -0.01 is one cent below zero, so the
    // limit is tested at its edge.
    teste::confereValidacao(
        kBradesco, teste::kBradesco500, {},
        {{"settled title", {{"DATA_BAIXA", data(1, 3, 2025)}}, {"Título já está liquidado!"}},
         {"invalid CNPJ", {{"CODIGO_FORNECEDOR", 502}}, {"CNPJ 12.345.678/0001-90 está inválido!"}},
         {"blank form", {{"MODALIDADE_PAGAMENTO", rtl::Variant::null()}},
          {"Modalidade de pagamento inválida ou não preenchida!"}},
         {"DOC without bank", {{"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", " "}},
          {"Código banco fornecedor incorreto!"}},
         {"Bradesco boleto without account digit, wallet or our number", boleto237,
          {agenciaConta, "O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!",
           "O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!", codigoBarras}},
         {"order of payment without agency digit",
          {{"MODALIDADE_PAGAMENTO", "02"}, {"DIGITO_AGENCIA_FORNECEDOR", rtl::Variant::null()}},
          {"Verifique a Agencia e dígito da Agência!"}},
         {"credit without account", {{"MODALIDADE_PAGAMENTO", "05"}, {"CONTA_CORRENTE", rtl::Variant::null()}},
          {agenciaConta}},
         {"form 08 without account digit", {{"MODALIDADE_PAGAMENTO", "08"}, {"DIGITO_CONTA_CORRENTE", " "}},
          {"Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!"}},
         {"title number not a number", {{"TIPO_DOCUMENTO", "03"}, {"NUMERO_TITULO", "AB-12"}},
          {"Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título não é válido!"}},
         {"boleto of another bank read short",
          {{"MODALIDADE_PAGAMENTO", "31"}, {"CAMPO_LIVRE", "1234"}, {"DIGITO_CODIGO_BARRA", "5"}, {"CODIGO_INDICE", "09"}},
          {codigoBarras, "O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento 31!"}},
         {"form without a detail", {{"MODALIDADE_PAGAMENTO", "10"}},
          {"Modalidade de pagamento 10 não é aceita pelo leiaute CNAB 500 deste banco!"}},
         {"negative amount", {{"VALOR_BRUTO", -0.01}}, {"Valor negativo não pode ser enviado no arquivo de remessa!"}}});
}

}  // namespace
