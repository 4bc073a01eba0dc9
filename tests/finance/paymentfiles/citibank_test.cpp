// The Citibank 600-column remittance on real files, read back field by
// field.

#include "Confere.h"
#include "LeitorCitibank.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_CitiBank.h"

using namespace Qt::StringLiterals;

namespace {

namespace citibank = leitor::citibank;
using leitor::difere;
using teste::Ambiente;
using teste::data;
using teste::Resultado;

// Builds one payment in a prepared Ambiente, runs the Citibank writer over it and compares the
// resulting records field by field with literal values. The fixture sets up the account first,
// then a test adds the payment, then its items, and only then calls executa, because the run works
// on what is already stored. One test covers a completed run through to the totals left on the
// senha object; the other passes a table of bad items to the shared validation check. An empty
// string from difere or estrutura means no difference, so a failing expectation prints the
// difference itself.
const auto kCitiBank = &pagfor::GeraPagamentoEletronicoCitiBank;

class CitibankTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture object for each test, so the account setup runs again on a
    // new Ambiente and no payment carries over between tests.
    void SetUp() override { teste::conta(a, teste::kCitibank);
        teste::ispbItau(a); }
    // Ties the payment to account 745. Call it before a.item with the same number, as the items
    // are added to that payment.
    void pagamento(int n) { a.pagamento(n, {{"SEQUENCIAL_CONTA_CORRENTE", 745}}); }
    Ambiente a;
};

// A late title paid at another bank, an administrative cheque for a party
// at Citibank and a transfer: three PAY records and a TRL whose total is
// the sum of the items' gross (which differs from the amounts paid when an
// item has a fine or a rebate).
TEST_F(CitibankTest, PayRecordsAndTrailer)
{
    // The payment date is not given here: the 250317 expected in the first record, 17/03/2025 as
    // year, month and day, comes from the defaults of Ambiente.
    pagamento(120);
    // Due on 10/03 with a 10.00 fine: 990.00 is paid.
    a.item(120, {{"SEQUENCIAL_ITEM_PAGAMENTO", 7001}, {"MODALIDADE_PAGAMENTO", "73"}, {"VALOR_BRUTO", 1000.0},
                 {"CODIGO_COMPENSACAO", "018"}, {"DATA_VENCIMENTO", data(10, 3, 2025)}, {"MULTA", 10.0}});
    // The typed line has 47 digits once its dots and spaces are dropped, and the 50-column field
    // expects them with three zeros in front. CODIGO_FILIAL goes with modality 073, which is
    // refused without it in the validation test below.
    a.item(120, {{"SEQUENCIAL_ITEM_PAGAMENTO", 7002}, {"MODALIDADE_PAGAMENTO", "073"}, {"VALOR_BRUTO", 250.0},
                 {"CODIGO_BANCO_FORNECEDOR", "745"}, {"CONTA_CORRENTE", "123456789012"}, {"CODIGO_FILIAL", "012"},
                 {"LINHA_DIGITAVEL_BOLETO", "34191.09008 00123.456712 34567.000003 5 10160000150000"}});
    a.item(120, {{"SEQUENCIAL_ITEM_PAGAMENTO", 7003}, {"TIPO", "T"}, {"SEQUENCIAL_CONTA_DESTINO", 3},
                 {"VALOR_BRUTO", 25000.0}});
    // ASSERT rather than EXPECT, since everything after it reads the output of a completed run;
    // the error text is printed if the run stopped.
    ASSERT_EQ(a.executa(120, kCitiBank), Resultado::Concluido) << a.erro.toStdString();
    const QByteArray bytes = teste::registrado(a, 120);
    EXPECT_EQ(leitor::citibank::estrutura(bytes), "");
    const auto l = leitor::linhas(bytes);
    // Guards the fixed indexes l[0] to l[3] below.
    ASSERT_EQ(l.size(), 4);

    EXPECT_EQ(difere(l[0], citibank::pay,
                     {{"TIPO", "PAY"}, {"FIXO_076", "076"}, {"CONTA", "0030012345"}, {"DATA_PAGAMENTO", "250317"},
                      {"CAMARA", "018"}, {"CHAVE", "000000000007001"}, {"SEQUENCIA", "00000002"},
                      {"CNPJ", "12345678000195"}, {"MOEDA", "BRL"}, {"BRANCOS1", QString(10, u' ')},
                      {"VALOR", "000000000099000"}, {"ZEROS1", "000000"}, {"ZEROS2", "000000"}, {"TIPO_DOCUMENTO", "05"},
                      {"FIXO_01", "01"}, {"FAVORECIDO", u"AGROPECUaRIA BOA ESPERANcA LTDA"_s.leftJustified(80)},
                      {"ENDERECO", u"ESTRADA VICINAL 4, S/N"_s.leftJustified(30)},
                      {"CIDADE", "SaO GABRIEL DO "}, {"UF", "MS"}, {"CEP", "79490000"}, {"ZEROS3", QString(11, u'0')},
                      {"BANCO_FAVORECIDO", "341"}, {"AGENCIA_FAVORECIDO", "2210"}, {"CONTA_FAVORECIDO", "000000005566778"},
                      {"FIXO_01B", "01"}, {"ZEROS4", QString(45, u'0')}, {"CONTA_CITIBANK", QString(10, u'0')},
                      {"INDICADOR_CITIBANK", "00"}, {"FILIAL", "000"}, {"LINHA_DIGITAVEL", QString(50, u'0')},
                      {"BRANCOS6", QString(102, u' ')}}),
              "");
    // A party at Citibank: paid to its account at 434-443, not through a bank.
    EXPECT_EQ(difere(l[1], citibank::pay,
                     {{"SEQUENCIA", "00000003"}, {"VALOR", "000000000025000"}, {"BANCO_FAVORECIDO", "000"},
                      {"AGENCIA_FAVORECIDO", "0000"}, {"CONTA_FAVORECIDO", QString(15, u'0')},
                      {"CONTA_CITIBANK", "1234567890"}, {"INDICADOR_CITIBANK", "01"}, {"FILIAL", "012"},
                      {"LINHA_DIGITAVEL", "00034191090080012345671234567000003510160000150000"}}),
              "");
    // TIPO T takes the party from the destination account instead of a supplier, hence another
    // CNPJ and name, and document type 00 where the title has 05. Amounts are in cents: 25000.00
    // becomes 2500000, padded to 15 digits.
    EXPECT_EQ(difere(l[2], citibank::pay,
                     {{"CHAVE", "000000000007003"}, {"SEQUENCIA", "00000004"}, {"CNPJ", "11222333000262"},
                      {"VALOR", "000000002500000"}, {"FAVORECIDO", u"SERRA AZUL DOURADOS LTDA"_s.leftJustified(80)},
                      {"TIPO_DOCUMENTO", "00"}}),
              "");
    // 1000.00 + 250.00 + 25000.00 gives 2625000 cents. The VALOR fields of the three PAY records
    // add up to 2624000, 10.00 less, because of the fine on the first item.
    EXPECT_EQ(difere(l[3], citibank::trl,
                     {{"TIPO", "TRL"}, {"QUANTIDADE", "000000000000003"}, {"TOTAL", "000000002625000"},
                      {"ZEROS", QString(15, u'0')}, {"QUANTIDADE2", "000000000000003"}, {"BRANCOS", QString(37, u' ')}}),
              "");
    // Every item's gross accounted for against the payment's total.
    EXPECT_DOUBLE_EQ(a.senha->ValorTotalGerado, 26250.0);
    EXPECT_DOUBLE_EQ(a.senha->ValorTotalPagar, 26250.0);
}

// Each row holds a name, the fields that make the item bad and the messages expected for it. In
// the last row 5.00 gross less a 10.00 fine leaves -5.00, so the amount check must look at the net
// value and not only at the gross.
TEST_F(CitibankTest, ValidationCancelsWithTheReport)
{
    teste::confereValidacao(
        kCitiBank, teste::kCitibank, {},
        {{"settled title", {{"DATA_BAIXA", data(1, 3, 2025)}}, {"Título já está liquidado!"}},
         {"invalid CNPJ", {{"CODIGO_FORNECEDOR", 502}}, {"CNPJ 12.345.678/0001-90 está inválido!"}},
         {"administrative cheque without its branch", {{"MODALIDADE_PAGAMENTO", "073"}},
          {"Na Modalidade (Cheque Administrativo) deve ser informado a \"Filial de Destino\"!"}},
         {"blank modality", {{"MODALIDADE_PAGAMENTO", rtl::Variant::null()}},
          {"Modalidade de pagamento inválida ou não preenchida!"}},
         {"negative amount", {{"VALOR_BRUTO", 5.0}, {"DATA_VENCIMENTO", data(10, 3, 2025)}, {"MULTA", 10.0}},
          {"Valor negativo não pode ser enviado no arquivo de remessa!"}}});
}

}  // namespace
