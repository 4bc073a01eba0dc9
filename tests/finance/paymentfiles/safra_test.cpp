// The Safra 400-column remittance on real files, read back field by field.

#include "Confere.h"
#include "LeitorSafra.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Safra.h"

using namespace Qt::StringLiterals;

namespace {

namespace safra = leitor::safra;
using leitor::difere;
using teste::Ambiente;
using teste::data;
using teste::Resultado;

// Runs the 400-column writer on invented payments and reads the result back, comparing named
// fields with the text expected in them. A test fills an Ambiente with the account, then a
// payment, then its items, calls executa and takes the bytes from teste::registrado;
// leitor::linhas splits them and difere checks one line against the table of its record kind. The
// fixture's environment serves the test that needs a single run, while the table-driven tests
// build a new one per case so that rows and files of one case cannot reach the next. Refused
// payments are checked through the Cancelado result and the report lines.
const auto kSafra = &pagfor::GeraPagamentoEletronicoSafra;

// Googletest builds a new fixture object for each TEST_F, so the environment starts afresh every
// time and nothing depends on the order of the tests.
class SafraTest : public ::testing::Test {
protected:
    void SetUp() override { teste::conta(a, teste::kSafra);
        teste::ispbItau(a); }

    // Ties the payment to account 422, the one SetUp inserts. It works on the fixture's
    // environment only; tests with an Ambiente of their own must pass the account themselves.
    void pagamento(int n) { a.pagamento(n, {{"SEQUENCIAL_CONTA_CORRENTE", 422}}); }

    Ambiente a;
};

// Two credits, a cheque and a boleto: every record kind, in sequence, and
// a trailer whose additions and discounts come from the boleto alone.
TEST_F(SafraTest, EveryShapeInSequenceWithTheTrailersTotals)
{
    pagamento(80);
    // The title number is cut to its 10 columns before the punctuation goes: "12-345/6789" becomes
    // "12-345/678", then "12345678", then two blanks fill the field. Stripping first would have
    // kept the 9.
    a.item(80, {{"SEQUENCIAL_ITEM_PAGAMENTO", 4711}, {"MODALIDADE_PAGAMENTO", "CC"}, {"VALOR_BRUTO", 1234.5},
                {"NUMERO_TITULO", "12-345/6789"}, {"TIPO_DOCUMENTO", "nf"}, {"INDICATIVO_FORMA_PAGAMENTO", "01"}});
    // No amount is given, so the environment's default of 100.00 applies; it shows up in this
    // line's value and in the trailer's total. The 13-digit title number is there to be cut to 10.
    a.item(80, {{"SEQUENCIAL_ITEM_PAGAMENTO", 4712}, {"MODALIDADE_PAGAMENTO", "DOC"}, {"CODIGO_FORNECEDOR", 501},
                {"NUMERO_TITULO", "1234567890123"}});
    a.item(80, {{"SEQUENCIAL_ITEM_PAGAMENTO", 4713}, {"MODALIDADE_PAGAMENTO", "CHQ"}, {"VALOR_BRUTO", 250.0}});
    // Late (due 10/03), with a rebate and a discount up to 20/03.
    a.item(80, {{"SEQUENCIAL_ITEM_PAGAMENTO", 4714}, {"MODALIDADE_PAGAMENTO", "COB"}, {"VALOR_BRUTO", 500.0}, {"VALOR_DOCUMENTO", 480.0},
                {"DATA_VENCIMENTO", data(10, 3, 2025)}, {"MULTA", 9.6}, {"VALOR_MORA", 2.4}, {"ABATIMENTO", 5.0},
                {"DESCONTO", 3.0}, {"DATA_DESCONTO1", data(20, 3, 2025)}, {"NOSSO_NUMERO", "123456789012345678"},
                {"CODIGO_BARRA_BOLETO", "34191016000000480001090000012345671234567000"}});
    // ASSERT rather than EXPECT: without a finished run there is no file for the rest of the test
    // to read.
    ASSERT_EQ(a.executa(80, kSafra), Resultado::Concluido) << a.erro.toStdString();
    const QByteArray bytes = teste::registrado(a, 80);
    EXPECT_EQ(leitor::safra::estrutura(bytes), "");
    const auto l = leitor::linhas(bytes);
    // Header, four details and trailer. The check is fatal because l[0] to l[5] are indexed below.
    ASSERT_EQ(l.size(), 6);

    // The lower-case i in FRIGORiFICO is the expected output, not a slip: an accented letter comes
    // out unaccented but in lower case while the rest is in capitals. The name is filled with
    // blanks to 30 columns.
    EXPECT_EQ(difere(l[0], safra::cabecalho,
                     {{"TIPO", "0"}, {"OPERACAO", "1"}, {"LITERAL_REMESSA", "REMESSA"}, {"SERVICO", "11"},
                      {"LITERAL_SERVICO", "PAGTOS FORNECED"}, {"EMPRESA_ID", "04455667"}, {"FIXO_S", "S"},
                      {"BRANCOS1", "  "}, {"AGENCIA", "0000123"}, {"EMPRESA", "FRIGORiFICO SERRA AZUL S/A    "},
                      {"BANCO", "422"}, {"NOME_BANCO", "BANCO SAFRA S.A"}, {"DATA", "031224"}, {"FIXO_S2", "S"},
                      {"NUMERO_PAGAMENTO", "001501"}, {"SEQUENCIA", "000001"}}),
              "");
    // The one credit checked nearly field by field. The company's own reference is a "D" followed
    // by the item's number with leading zeros, 1234.5 is written in cents as 123450 in both value
    // fields, and "nf" is capitalised and filled to three columns.
    EXPECT_EQ(difere(l[1], safra::credito,
                     {{"TIPO", "1"}, {"TIPO_INSCRICAO", "02"}, {"INSCRICAO", "11222333000181"},
                      {"EMPRESA_ID", "04455667"}, {"AGENCIA", "0000123"}, {"USO_EMPRESA", "D000000000000000000004711"},
                      {"DOCUMENTO_FAVORECIDO", "12345678000195"}, {"TIPO_DOCUMENTO", "NF "},
                      {"NUMERO_TITULO", "12345678  "}, {"FIXO_1", "1"}, {"TIPO_PESSOA", "2"}, {"FIXO_C", "C"},
                      {"FORMA", "01"}, {"TITULO", "0000001001"}, {"VENCIMENTO", "170325"}, {"VALOR", "0000000123450"},
                      {"MODALIDADE", "CC "}, {"BANCO_FAVORECIDO", "341"}, {"AGENCIA_FAVORECIDO", "0002210"},
                      {"ZEROS1", "000"}, {"CONTA_FAVORECIDO", "0005566778"}, {"AGENCIA_EMPRESA", "0000123"},
                      {"ISPB", "60701190"}, {"ZEROS2", QString(16, u'0')},
                      {"FAVORECIDO", "AGROPECUaRIA BOA ESPERANcA LTD"}, {"ZEROS3", QString(13, u'0')},
                      {"DATA_PAGAMENTO", "170325"}, {"VALOR_PAGAMENTO", "0000000123450"}, {"MOEDA", "R$  "},
                      {"DV_AGENCIA_FAVORECIDO", "3"}, {"SEQUENCIA", "000002"}}),
              "");
    // A person: the CPF's 11 digits right-aligned in 14, person type 1.
    EXPECT_EQ(difere(l[2], safra::credito,
                     {{"DOCUMENTO_FAVORECIDO", "00052998224725"}, {"TIPO_PESSOA", "1"}, {"NUMERO_TITULO", "1234567890"},
                      {"MODALIDADE", "DOC"}, {"VALOR", "0000000010000"}, {"FAVORECIDO", "JOSe DA CONCEIcaO             "},
                      {"SEQUENCIA", "000003"}}),
              "");
    // A cheque has no account to credit: its 23 zeros take as many columns as bank (3), branch
    // (7), filler (3) and account (10) do in a credit line. The person type is blank too, although
    // the favoured party is a company.
    EXPECT_EQ(difere(l[3], safra::cheque,
                     {{"USO_EMPRESA", "D000000000000000000004713"}, {"TIPO_PESSOA", " "},
                      {"VALOR", "0000000025000"}, {"MODALIDADE", "CHQ"}, {"ZEROS1", QString(23, u'0')},
                      {"ZEROS2", "0000000"}, {"FAVORECIDO", "AGROPECUaRIA BOA ESPERANcA LTD"},
                      {"DATA_PAGAMENTO", "170325"}, {"VALOR_PAGAMENTO", "0000000025000"}, {"MOEDA", "R$  "},
                      {"SEQUENCIA", "000004"}}),
              "");
    // The boleto: its nominal value, 500.00 - (9.60 + 2.40) + (5.00 + 3.00).
    EXPECT_EQ(difere(l[4], safra::boleto,
                     {{"TIPO_PESSOA", " "}, {"VENCIMENTO", "100325"}, {"VALOR", "0000000049600"}, {"MODALIDADE", "COB"},
                      {"BANCO_BOLETO", "341"}, {"ZEROS1", QString(20, u'0')}, {"AGENCIA_EMPRESA", "0000123"},
                      {"NOSSO_NUMERO", "0000000000000678"}, {"BANCO_BOLETO2", "341"}, {"DESCONTOS", "0000000000800"},
                      {"CODIGO_BARRAS", "34191016000000480001090000012345671234567000"},
                      {"ACRESCIMOS", "0000000001200"}, {"VALOR_PAGAMENTO", "0000000050000"}, {"SEQUENCIA", "000005"}}),
              "");
    // The total adds the amounts paid, 1234.50 + 100.00 + 250.00 + 500.00 = 2084.50. The boleto
    // counts with its 500.00, not with the nominal 496.00 of its value field.
    EXPECT_EQ(difere(l[5], safra::trailer,
                     {{"TIPO", "9"}, {"TOTAL", "000000000208450"}, {"ACRESCIMOS", "000000000001200"},
                      {"DESCONTOS", "000000000000800"}, {"TOTAL2", "000000000208450"}, {"SEQUENCIA", "000006"}}),
              "");
    // Counts the detail lines alone, without header and trailer.
    EXPECT_EQ(pagfor::Estado().QtdeDetalhes, 4);
    EXPECT_DOUBLE_EQ(a.senha->ValorTotalGerado, 2084.5);
}

// The shape follows the modality found in "CC, DOC, TED" or "CHQ"; any
// other modality is a bank slip.
TEST_F(SafraTest, ShapeByTheModalityText)
{
    // A 44-digit code whose amount digits, 0000010000, agree with the document value of 100.00
    // given to each case below.
    const QString codigo = u"34191016000000100001090000012345671234567000"_s;
    // Each map holds just the fields that tell one shape from another. Unqualified credito, cheque
    // and boleto are these expected values; safra::credito and its siblings are the column tables.
    const leitor::Esperado credito = {{"TIPO_PESSOA", "2"}, {"AGENCIA_FAVORECIDO", "0002210"}, {"ISPB", "60701190"}};
    const leitor::Esperado cheque = {{"TIPO_PESSOA", " "}, {"ZEROS1", QString(23, u'0')}, {"MOEDA", "R$  "}};
    const leitor::Esperado boleto = {{"TIPO_PESSOA", " "}, {"CODIGO_BARRAS", codigo}, {"MOEDA", "R$  "}};
    // The two reference members bind to the tables and to the maps above, so those must outlive
    // the array of cases.
    struct Caso {
        const char* modalidade;
        const leitor::Campos& forma;
        const leitor::Esperado& esperado;
    };
    // The modality is searched for inside the list, not the list's entries inside the modality:
    // "TE" is found in "TED", while "CAB" is found nowhere and falls to the slip. "C" occurs in
    // both texts, so it also pins the order: the credit list is tried before "CHQ".
    const Caso casos[] = {{"TED", safra::credito, credito}, {"C", safra::credito, credito},
                          {"TE", safra::credito, credito},  {"CHQ", safra::cheque, cheque},
                          {"CAB", safra::boleto, boleto},   {"BOL", safra::boleto, boleto}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modalidade);
        Ambiente b;
        teste::conta(b, teste::kSafra);
        teste::ispbItau(b);
        b.pagamento(81, {{"SEQUENCIAL_CONTA_CORRENTE", 422}});
        // Code and document value go to every case, even those that write neither, so that the
        // modality is the only thing that varies.
        b.item(81, {{"MODALIDADE_PAGAMENTO", c.modalidade}, {"VALOR_DOCUMENTO", 100.0}, {"CODIGO_BARRA_BOLETO", codigo}});
        ASSERT_EQ(b.executa(81, kSafra), Resultado::Concluido) << b.erro.toStdString();
        const auto l = leitor::linhas(teste::registrado(b, 81));
        ASSERT_EQ(l.size(), 3);
        EXPECT_EQ(difere(l[1], c.forma, c.esperado), "");
    }
}

// Additions and discounts of a boleto, and its nominal value: the gross
// less the additions plus the discounts.
TEST_F(SafraTest, NominalValueOfABoleto)
{
    struct Caso {
        const char* nome;
        teste::Valores item;
        const char* valor;
        const char* acrescimos;
        const char* descontos;
    };
    // Three days after the payment date of 17/03, so the title is not late and its discounts still
    // hold.
    const rtl::Variant vence20 = data(20, 3, 2025);
    // All cases pay 100.00. Late: 5.00 + 1.50 = 6.50, nominal 93.50. With expenses the interest
    // drops out: 10.00 + 5.00 = 15.00, nominal 85.00. Without a rebate: 2.00 + 107 x 0.10 = 12.70,
    // nominal 112.70. With one the daily discount drops out: 1.00 + 2.00 = 3.00, nominal 103.00.
    const Caso casos[] = {
        {"late, no expenses: fine and interest", {{"DATA_VENCIMENTO", data(14, 3, 2025)}, {"MULTA", 5.0}, {"VALOR_MORA", 1.5}},
         "0000000009350", "0000000000650", "0000000000000"},
        {"late, with expenses: expenses and fine", {{"DATA_VENCIMENTO", data(14, 3, 2025)}, {"DESPESAS", 10.0},
                                                    {"MULTA", 5.0}, {"VALOR_MORA", 1.5}},
         "0000000008500", "0000000001500", "0000000000000"},
        // 2 % up to 20/03, and 0.10 a day from today (03/12/2024) to the due date: 107 days.
        {"no rebate: fixed and daily discount", {{"DATA_VENCIMENTO", vence20}, {"DESCONTO", 2.0}, {"TIPO_DESCONTO", "P"},
                                                 {"DATA_DESCONTO1", vence20}, {"DESCONTO_DIARIO", 0.10}},
         "0000000011270", "0000000000000", "0000000001270"},
        {"rebate: rebate and fixed discount", {{"DATA_VENCIMENTO", vence20}, {"ABATIMENTO", 1.0}, {"DESCONTO", 2.0},
                                               {"TIPO_DESCONTO", "P"}, {"DATA_DESCONTO1", vence20},
                                               {"DESCONTO_DIARIO", 0.10}},
         "0000000010300", "0000000000000", "0000000000300"},
        {"COB without the slip's value: none", {{"DATA_VENCIMENTO", data(14, 3, 2025)}, {"MULTA", 5.0},
                                                {"ABATIMENTO", 1.0}, {"VALOR_DOCUMENTO", 0.0}},
         "0000000010000", "0000000000000", "0000000000000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente b;
        teste::conta(b, teste::kSafra);
        teste::ispbItau(b);
        b.pagamento(82, {{"SEQUENCIAL_CONTA_CORRENTE", 422}});
        // The case's values must win over the base ones: the last case replaces the document value
        // of 100.00 with zero.
        b.item(82, Ambiente::junta({{"MODALIDADE_PAGAMENTO", "COB"}, {"VALOR_DOCUMENTO", 100.0}}, c.item));
        ASSERT_EQ(b.executa(82, kSafra), Resultado::Concluido) << b.erro.toStdString();
        const QByteArray bytes = teste::registrado(b, 82);
        EXPECT_EQ(leitor::safra::estrutura(bytes), "");
        const auto l = leitor::linhas(bytes);
        ASSERT_EQ(l.size(), 3);
        // The amount paid stays at 100.00 throughout; additions and discounts move the nominal
        // value only.
        EXPECT_EQ(difere(l[1], safra::boleto, {{"VALOR", c.valor}, {"ACRESCIMOS", c.acrescimos}, {"DESCONTOS", c.descontos},
                                               {"VALOR_PAGAMENTO", "0000000010000"}}),
                  "");
    }
}

// Title items are checked; a transfer only for what the file cannot carry.
TEST_F(SafraTest, ValidationCancelsWithTheReport)
{
    // The fourth argument lists a name, the values that spoil an otherwise good credit, and the
    // messages expected for them.
    teste::confereValidacao(kSafra, teste::kSafra, {{"MODALIDADE_PAGAMENTO", "CC"}},
                            {{"settled title", {{"DATA_BAIXA", data(1, 3, 2025)}}, {"Título já está liquidado!"}},
                             {"invalid CNPJ", {{"CODIGO_FORNECEDOR", 502}}, {"CNPJ 12.345.678/0001-90 está inválido!"}},
                             {"blank modality", {{"MODALIDADE_PAGAMENTO", " "}},
                              {"Modalidade de pagamento inválida ou não preenchida!"}},
                             {"negative amount", {{"VALOR_BRUTO", -1.0}},
                              {"Valor negativo não pode ser enviado no arquivo de remessa!"}}});

    // A transfer is not checked as a title, but it needs a modality too.
    Ambiente b;
    teste::conta(b, teste::kSafra);
        teste::ispbItau(b);
    b.pagamento(85, {{"SEQUENCIAL_CONTA_CORRENTE", 422}});
    b.item(85, {{"TIPO", "T"}, {"SEQUENCIAL_CONTA_DESTINO", 3}, {"MODALIDADE_PAGAMENTO", rtl::Variant::null()}});
    EXPECT_EQ(b.executa(85, kSafra), Resultado::Cancelado);
    // The first five report lines are skipped and the rest joined, so a second problem line would
    // fail the comparison as well.
    EXPECT_EQ(b.relatorio.mid(5).join(u'\n').toStdString(),
              "0 |  | 2 |  | Modalidade de pagamento inválida ou não preenchida!");
}

}  // namespace
