// The Unibanco 320-column remittance on real files, read back field by
// field; the control numbers worked out here on the reader's side.

#include "Confere.h"
#include "LeitorUnibanco.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Unibanco.h"

using namespace Qt::StringLiterals;

namespace {

namespace unibanco = leitor::unibanco;
using leitor::difere;
using teste::Ambiente;
using teste::data;
using teste::Resultado;

// The writer passed to each run. teste::kUnibanco, used beside it, is something else: the account
// data that teste::conta puts into the environment.
const auto kUnibanco = &pagfor::GeraPagamentoEletronicoUnibanco;

// The bank's control number: (favoured data + amount in cents) times the
// operation's digit, at least 18 digits; of a longer number the 18 before
// its last digit.
QString controle(const QString& dados, const QString& valor, int operacao)
{
    // The product has to fit 64 bits. With 18 digits of data, a 13-digit amount and a one-digit
    // factor it stays near 9.0e18, below the limit of about 9.22e18, so it never has more than 19
    // digits.
    const qint64 r = (dados.toLongLong() + valor.toLongLong()) * operacao;
    // For the first credit below: 34122100005566778 + 123450 = 34122100005690228, times 7 =
    // 238854700039831596, which already fills 18 digits. The boleto's 31200000000450000 has 17 and
    // gets a zero in front.
    const QString texto = u"%1"_s.arg(r, 18, 10, QChar(u'0'));
    // With 19 digits this is mid(0, 18), so just the last digit is dropped.
    return texto.size() > 18 ? texto.mid(texto.size() - 19, 18) : texto;
}

// Googletest builds a new object of this class for each test, so payment numbers and item keys
// cannot collide between tests. The usual order is pagamento, then a.item for the items, then
// gera, which runs the writer and hands back the registered lines for comparison.
class UnibancoTest : public ::testing::Test {
protected:
    // The account, bank data and modalities go in before any payment is created. ItemAmount builds
    // its own environments and has to repeat these three calls.
    void SetUp() override { teste::conta(a, teste::kUnibanco);
        teste::ispbItau(a); teste::modalidadesUnibanco(a); }
    void pagamento(int n, const teste::Valores& extra = {})
    {
        a.pagamento(n, Ambiente::junta({{"SEQUENCIAL_CONTA_CORRENTE", 409}}, extra));
    }
    QList<QByteArray> gera(int n)
    {
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void and this one returns the lines. A failed run therefore carries on, which
        // is why the callers assert the number of lines before indexing them.
        EXPECT_EQ(a.executa(n, kUnibanco), Resultado::Concluido) << a.erro.toStdString();
        const QByteArray bytes = teste::registrado(a, n);
        EXPECT_EQ(leitor::unibanco::estrutura(bytes), "");
        return leitor::linhas(bytes);
    }
    Ambiente a;
};

// A credit and a boleto by bar code: four lines of 320, sequenced 1 to 4.
TEST_F(UnibancoTest, CreditAndBoletoWithTheirControlNumbers)
{
    pagamento(110);
    // Clearing code 700 comes out as operation 7, and the boleto's 300 as operation 3. That same
    // digit is the factor in the control number.
    a.item(110, {{"SEQUENCIAL_ITEM_PAGAMENTO", 6001}, {"VALOR_BRUTO", 1234.5}, {"CODIGO_COMPENSACAO", "700"}});
    // The accents in the free field and the title number exercise the text conversion: both are
    // expected in plain capitals, as CAO and TITULO-9. The free field has exactly 25 characters,
    // so it fills its place in the bar code.
    a.item(110, {{"SEQUENCIAL_ITEM_PAGAMENTO", 6002}, {"MODALIDADE_PAGAMENTO", "31"}, {"CODIGO_BANCO_FORNECEDOR", "104"},
                 {"CODIGO_COMPENSACAO", "300"}, {"VALOR_BRUTO", 1500.0}, {"VALOR_DOCUMENTO", 1500.0},
                 {"DIGITO_CODIGO_BARRA", "5"}, {"FATOR_VENCIMENTO", "1016"}, {"CAMPO_LIVRE", "1090000012345671234567ção"},
                 {"NOSSO_NUMERO", "12345678"}, {"NUMERO_TITULO", "título-9"}, {"DATA_VENCIMENTO", data(20, 3, 2025)}});
    const auto l = gera(110);
    ASSERT_EQ(l.size(), 4);

    // difere gives an empty text when the named fields agree; fields left out of the list are not
    // reported. In the names a small letter stands where the accent was, as in FRIGORiFICO, and
    // the comparison depends on it. DATA is the environment's today, 3 December 2024, not the
    // payment date.
    EXPECT_EQ(difere(l[0], unibanco::cabecalho,
                     {{"TIPO", "0"}, {"OPERACAO", "1"}, {"LITERAL_REMESSA", "REMESSA"}, {"SERVICO", "08"},
                      {"LITERAL_SERVICO", "CONTAS A PAGAR"}, {"AGENCIA", "0456"}, {"CONTA", "123456"},
                      {"DV_CONTA", "7"}, {"EMPRESA", "FRIGORiFICO SERRA AZUL S/A    "},
                      {"BANCO", "409UNIBANCO       "}, {"DATA", "031224"}, {"SEQUENCIA", "000001"}}),
              "");
    // The favoured data of a credit is the bank in four digits, the agency in four and the account
    // in ten: 0341, 2210, 0005566778. Amounts are in cents, so 1234.5 becomes 123450.
    EXPECT_EQ(difere(l[1], unibanco::m01,
                     {{"TIPO", "2"}, {"AGENCIA", "0456"}, {"CONTA", "123456"}, {"DV_CONTA", "7"},
                      {"CEP_SUFIXO", "000"}, {"BANCO_FAVORECIDO", "0341"}, {"AGENCIA_FAVORECIDO", "2210"},
                      {"CONTA_FAVORECIDO", "0005566778"}, {"FIXO_4", "4"}, {"FIXO_0", "0"}, {"OPERACAO", "7"},
                      {"FINALIDADE", "2"}, {"VALOR", "0000000123450"}, {"CHAVE", "000000000006001"},
                      {"DATA_GERACAO", "031224"}, {"DATA_PAGAMENTO", "170325"},
                      {"FAVORECIDO", "AGROPECUaRIA BOA ESPERANcA LTD"}, {"ENDERECO", "ESTRADA VICINAL 4, S/N        "},
                      {"CIDADE", "SaO GABRIEL DO "}, {"UF", "MS"}, {"CEP", "79490"},
                      {"NOME_AGENCIA", "AGENCIA BANCO ITAu S"}, {"ZEROS1", "000"},
                      {"NUMERO_TITULO", "NF-1001        "}, {"FIXO_14", "14"}, {"ZEROS2", QString(11, u'0')},
                      {"FIXO_01", "01"}, {"FIXO_0B", "0"},
                      {"CONTROLE", controle("034122100005566778", "0000000123450", 7)}, {"PESSOA", "02"},
                      {"CNPJ", "12345678000195"}, {"CEP2", "79490"}, {"DV_AGENCIA_FAVORECIDO", "3"},
                      {"DV_CONTA_FAVORECIDO", "1"}, {"SEQUENCIA", "000002"}}),
              "");
    // For a boleto just the bank enters the control number, 0104 followed by 14 zeros, although
    // the record also carries an agency and an account. The amount appears in two widths: 13
    // digits in VALOR and 10 inside the bar code.
    EXPECT_EQ(difere(l[2], unibanco::m31,
                     {{"BANCO_FAVORECIDO", "0104"}, {"OPERACAO", "3"}, {"VALOR", "0000000150000"},
                      {"CHAVE", "000000000006002"}, {"CB_BANCO", "104"}, {"CB_MOEDA", "9"}, {"CB_DV", "5"},
                      {"CB_FATOR", "1016"}, {"CB_VALOR", "0000150000"}, {"CB_CAMPO_LIVRE", "1090000012345671234567CAO"},
                      {"NOSSO_NUMERO", "12345678            "}, {"NUMERO_TITULO", "TITULO-9       "},
                      {"VENCIMENTO", "200325"}, {"ZEROS", QString(11, u'0')},
                      {"CONTROLE", controle("010400000000000000", "0000000150000", 3)},
                      {"AGENCIA_FAVORECIDO", "02210"}, {"CONTA_FAVORECIDO", "000000005566778"}, {"SEQUENCIA", "000003"}}),
              "");
    // QUANTIDADE counts the two items, while the sequence counts all four lines. The total is
    // 123450 + 150000 = 273450 cents.
    EXPECT_EQ(difere(l[3], unibanco::trailer,
                     {{"TIPO", "9"}, {"QUANTIDADE", "000002"}, {"TOTAL", "0000000273450"}, {"SEQUENCIA1", "000004"},
                      {"SEQUENCIA", "000004"}}),
              "");
    EXPECT_EQ(a.senha->QtdeRegistros, 2);
    EXPECT_EQ(a.senha->QtdeRegistrosControle, 2);
    // Unlike the two counts above, this one equals the number of lines, with header and trailer
    // included.
    EXPECT_EQ(pagfor::Estado().QtdeDetalhes, 4);
}

// The records of the other modalities, each with its own favoured data in
// the control number.
TEST_F(UnibancoTest, EveryModalityRecord)
{
    pagamento(111);
    // The keys here have four digits, so the zeros written before them complete the field: 11
    // zeros for the 15 digits of the DOC/TED record, 7 for the 11 digits of the tax share.
    const auto chave = [](int n) { return QString::number(n); };
    a.item(111, {{"SEQUENCIAL_ITEM_PAGAMENTO", 6101}, {"MODALIDADE_PAGAMENTO", "02"}, {"CODIGO_BANCO_FORNECEDOR", "409"},
                 {"CODIGO_COMPENSACAO", "7"}, {"FINALIDADE_DOC", "1"}});
    // Just the digits of the order number are expected in the file: OC-12.345 becomes 12345,
    // filled with zeros to 15 places.
    a.item(111, {{"SEQUENCIAL_ITEM_PAGAMENTO", 6102}, {"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", "409"},
                 {"CODIGO_COMPENSACAO", "5"}, {"NUMERO_TITULO_BANCO", "OC-12.345"}});
    a.item(111, {{"SEQUENCIAL_ITEM_PAGAMENTO", 6103}, {"MODALIDADE_PAGAMENTO", "04"}, {"CODIGO_BANCO_FORNECEDOR", "409"},
                 {"CODIGO_COMPENSACAO", "2"}});
    // The item gives no percentage. It follows from amount and revenue: 54000 / 1200000 = 4.5 %,
    // written as 00450 in hundredths of a percent.
    a.item(111, {{"SEQUENCIAL_ITEM_PAGAMENTO", 6104}, {"MODALIDADE_PAGAMENTO", "05"}, {"CODIGO_COMPENSACAO", "1"},
                 {"VALOR_BRUTO", 54000.0}, {"VALOR_RECEITA_BRUTA_ACUMULADA", 1200000.0},
                 {"ID_CONTRIBUINTE", "11.222.333/0001-81"}, {"NOME_CONTRIBUINTE", "Frigorífico Serra Azul S/A"},
                 {"CODIGO_RECEITA_TRIBUTO", "6106"}, {"EXERCICIO", "28022025"}, {"MULTA", 10.0}, {"VALOR_MORA", 5.0}});
    // A reference of 17 nines: the product has 19 digits.
    a.item(111, {{"SEQUENCIAL_ITEM_PAGAMENTO", 6105}, {"MODALIDADE_PAGAMENTO", "06"}, {"CODIGO_COMPENSACAO", "9"},
                 {"NUMERO_REFERENCIA_TRIBUTO", "99999999999999999"}, {"TIPO_CONTRIBUINTE", "01"},
                 {"CODIGO_RECEITA_TRIBUTO", "0561"}, {"EXERCICIO", "2025"}});
    // Late since 10/03 with a rebate: 100.00 - (3.00 + 1.00) + 2.00.
    a.item(111, {{"SEQUENCIAL_ITEM_PAGAMENTO", 6106}, {"MODALIDADE_PAGAMENTO", "07"}, {"CODIGO_COMPENSACAO", "1"},
                 {"TIPO_DOCUMENTO", "2"}, {"EXERCICIO", "2025"}, {"DATA_VENCIMENTO", data(10, 3, 2025)}, {"MULTA", 3.0},
                 {"VALOR_MORA", 1.0}, {"ABATIMENTO", 2.0}});
    a.item(111, {{"SEQUENCIAL_ITEM_PAGAMENTO", 6107}, {"MODALIDADE_PAGAMENTO", "30"}, {"VALOR_BRUTO", 500.0},
                 {"VALOR_DOCUMENTO", 500.0}, {"VALOR_MORA", 2.5}, {"NOSSO_NUMERO", "12345678901"},
                 {"CAMPO_LIVRE", "1090000012345671234567000"}});
    const auto l = gera(111);
    // Seven items plus header and trailer. The items keep the order in which they were added, so
    // l[i] belongs to key 6100 + i.
    ASSERT_EQ(l.size(), 9);

    EXPECT_EQ(difere(l[1], unibanco::m02,
                     {{"BANCO_FAVORECIDO", "0409"}, {"CONTA_FAVORECIDO", "0005566778"}, {"OPERACAO", "7"},
                      {"FINALIDADE", "1"}, {"CHAVE", "00000000000" + chave(6101)}, {"FIXO_0B", "0"},
                      {"CONTROLE", controle("040922100005566778", "0000000010000", 7)}, {"PESSOA", "02"},
                      {"CODIGO_FINALIDADE", "00610"}, {"DV_CONTA_FAVORECIDO", "1"}}),
              "");
    // Order code 77445 goes with a favoured account at bank 409; the transfer test further down
    // expects 77500 for another bank.
    EXPECT_EQ(difere(l[2], unibanco::m03,
                     {{"OPERACAO", "5"}, {"FINALIDADE", "0"}, {"NUMERO_OC", "000000000012345"}, {"CODIGO_OC", "77445"},
                      {"VENCIMENTO", "170325"}, {"CONTROLE", controle("040922100005566778", "0000000010000", 5)},
                      {"CHAVE2", "0000000000000000" + chave(6102)}}),
              "");
    // This record leaves the account out: its field is ten zeros, and so are the last ten digits
    // of the favoured data, after bank and agency.
    EXPECT_EQ(difere(l[3], unibanco::m04,
                     {{"BANCO_FAVORECIDO", "0409"}, {"AGENCIA_FAVORECIDO", "2210"}, {"ZEROS_CONTA", QString(10, u'0')},
                      {"CEP", "79490"}, {"CONTROLE", controle("040922100000000000", "0000000010000", 2)}}),
              "");
    // The favoured data is the revenue in 13 digits followed by the percentage in 5. The fine of
    // 10.00 and the interest of 5.00 stand in their own fields and leave VALOR at 54000.00.
    EXPECT_EQ(difere(l[4], unibanco::m05,
                     {{"RECEITA_BRUTA", "0000120000000"}, {"PERCENTUAL", "00450"}, {"VALOR", "0000005400000"},
                      {"FIXO_2", "2"}, {"CONTRIBUINTE", "11222333000181"},
                      {"NOME_CONTRIBUINTE", "FRIGORiFICO SERRA AZUL S/A    "}, {"CODIGO_RECEITA", "6106"},
                      {"PERIODO", "28022025"}, {"PRINCIPAL", "0000005400000"}, {"MULTA", "0000000001000"},
                      {"JUROS", "0000000000500"}, {"FIXO_1", "1"}, {"CHAVE", "0000000" + chave(6104)},
                      {"CONTROLE", controle("000012000000000450", "0000005400000", 1)}}),
              "");
    // The 17-digit reference takes a zero at its end to make the 18 digits of favoured data. The
    // due date is written year first with eight digits, unlike the six-digit dates of the other
    // records.
    EXPECT_EQ(difere(l[5], unibanco::m06,
                     {{"REFERENCIA", "99999999999999999"}, {"TIPO_CONTRIBUINTE", "2"}, {"CODIGO_RECEITA", "0561"},
                      {"PERIODO", "00002025"}, {"VENCIMENTO", "20250317"},
                      {"CONTROLE", controle("999999999999999990", "0000000010000", 9)}}),
              "");
    // (999999999999999990 + 10000) * 9 = 9000000000000089910, which has 19 digits, so the final 0
    // goes. The literal pins the helper itself; otherwise the long case would rest on the helper's
    // own arithmetic.
    EXPECT_EQ(controle("999999999999999990", "0000000010000", 9), u"900000000000008991"_s);
    // No favoured data enters this control number: it is the final amount alone times operation 1,
    // (0 + 9800) * 1.
    EXPECT_EQ(difere(l[6], unibanco::m07,
                     {{"VALOR", "0000000009800"}, {"TIPO_DOCUMENTO", "2"}, {"PERIODO", "002025"},
                      {"BRUTO", "0000000010000"}, {"REDUCOES", "0000000000200"}, {"ACRESCIMOS", "0000000000400"},
                      {"FIXO_2", "2"}, {"CONTROLE", "000000000000009800"}}),
              "");
    // This record has type 1 where the credit has 2. The interest of 2.50 shows in JUROS, yet
    // VALOR stays at 500.00 and ACRESCIMOS at zero.
    EXPECT_EQ(difere(l[7], unibanco::m30,
                     {{"TIPO", "1"}, {"AGENCIA2", "0456"}, {"CONTA3", "123456"}, {"DV_CONTA3", "7"},
                      {"CHAVE", "000000000000000000000" + chave(6107)}, {"NOSSO_NUMERO", "12345678901"},
                      {"DATA_PAGAMENTO", "170325"}, {"VALOR_DOCUMENTO", "0000000050000"}, {"JUROS", "0000000000250"},
                      {"REDUCOES", QString(13, u'0')}, {"VALOR", "0000000050000"}, {"ACRESCIMOS", QString(13, u'0')},
                      {"SEQUENCIA", "000008"}}),
              "");
}

// The favoured account and the name of its bank.
TEST_F(UnibancoTest, FavouredAccountAndBankName)
{
    // With this row the name of bank 260 can be found. No row is added for 077, the case that
    // expects AGENCIA followed by blanks.
    a.insere(u"ZORPA_FIN.BANCO"_s, {{"CODIGO_BANCO", 260}, {"NOME", "Nubi"}});
    struct Caso {
        const char* digito;
        const char* banco;
        const char* conta;
        const char* dv;
        QString agencia;
    };
    // A two-character digit is split: its first character joins the account, 12345 and 1 giving
    // 123451, and the second becomes the check digit X. A single character leaves the account as
    // it is.
    const Caso casos[] = {
        {"1", "341", "0000012345", "1", u"AGENCIA BANCO ITAu S"_s},
        {"1X", "260", "0000123451", "X", u"AGENCIA NUBI        "_s},
        {"1", "077", "0000012345", "1", u"AGENCIA             "_s},
    };
    int chave = 6200;
    pagamento(112);
    for (const Caso& c : casos)
        a.item(112, {{"SEQUENCIAL_ITEM_PAGAMENTO", ++chave}, {"CONTA_CORRENTE", "12345"},
                     {"DIGITO_CONTA_CORRENTE", c.digito}, {"CODIGO_BANCO_FORNECEDOR", c.banco}});
    const auto l = gera(112);
    ASSERT_EQ(l.size(), 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(difere(l[i + 1], unibanco::m01, {{"CONTA_FAVORECIDO", casos[i].conta}, {"DV_CONTA_FAVORECIDO", casos[i].dv},
                                                   {"NOME_AGENCIA", casos[i].agencia}}),
                  "")
            << i;
}

// The amount of an item: its gross less the increases plus the reductions,
// the daily discount counted from today.
TEST_F(UnibancoTest, ItemAmount)
{
    struct Caso {
        const char* nome;
        rtl::Variant pagamento;
        teste::Valores item;
        const char* reducoes;
        const char* valor;
    };
    // First case: 2 % of 1000.00 is 20.00, and the discount still holds on its last day, which is
    // the payment date. Second case: from today, 3 December, to the due date, 8 December, are 5
    // days, so 5.00; counting from the payment date would give 3.00.
    const Caso casos[] = {
        {"2 % up to the payment date", data(17, 3, 2025),
         {{"VALOR_BRUTO", 1000.0}, {"DESCONTO", 2.0}, {"TIPO_DESCONTO", "P"}, {"DATA_DESCONTO1", data(17, 3, 2025)}},
         "0000000002000", "0000000102000"},
        {"1.00 a day for the 5 days from today", data(5, 12, 2024),
         {{"DATA_VENCIMENTO", data(8, 12, 2024)}, {"DESCONTO_DIARIO", 1.0}}, "0000000000500", "0000000010500"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both cases use payment 113, so each needs an environment of its own instead of the
        // fixture's.
        Ambiente b;
        teste::conta(b, teste::kUnibanco);
        teste::ispbItau(b); teste::modalidadesUnibanco(b);
        b.pagamento(113, {{"SEQUENCIAL_CONTA_CORRENTE", 409}, {"DATA_PAGAMENTO", c.pagamento}});
        // Modality 07 is used because its record shows the reductions and the final amount in
        // separate fields.
        b.item(113, Ambiente::junta({{"MODALIDADE_PAGAMENTO", "07"}}, c.item));
        ASSERT_EQ(b.executa(113, kUnibanco), Resultado::Concluido) << b.erro.toStdString();
        const auto l = leitor::linhas(teste::registrado(b, 113));
        ASSERT_EQ(l.size(), 3);
        EXPECT_EQ(difere(l[1], unibanco::m07, {{"REDUCOES", c.reducoes}, {"VALOR", c.valor}}), "");
    }
}

// A transfer is checked only for its modality: an order of credit to
// another bank is written, with that bank's code.
TEST_F(UnibancoTest, TransferIsCheckedOnlyForItsModality)
{
    pagamento(114);
    // TIPO T with a destination account makes account 3 the favoured party, and the name expected
    // below is the one that belongs to it.
    a.item(114, {{"TIPO", "T"}, {"SEQUENCIAL_CONTA_DESTINO", 3}, {"MODALIDADE_PAGAMENTO", "03"}, {"VALOR_BRUTO", 700.0}});
    const auto l = gera(114);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(difere(l[1], unibanco::m03, {{"CODIGO_OC", "77500"}, {"VALOR", "0000000070000"},
                                           {"FAVORECIDO", u"SERRA AZUL DOURADOS LTDA"_s.leftJustified(30)}}),
              "");
}

// The writer's own function is tested directly on digit strings, apart from the reader's controle:
// 19 digits lose the last, 18 stay as they are, and fewer are filled with zeros on the left.
TEST(UnibancoControle, TheDigitsTheFieldTakes)
{
    EXPECT_EQ(pagfor::NumeroControleUnibanco(u"1234567890123456789"_s), u"123456789012345678"_s);
    EXPECT_EQ(pagfor::NumeroControleUnibanco(u"123456789012345678"_s), u"123456789012345678"_s);
    EXPECT_EQ(pagfor::NumeroControleUnibanco(u"42"_s), u"000000000000000042"_s);
}

// A case holds a name, the fields changed in an item and the messages expected from it. Several
// cases expect more than one message, up to five, so the checks must go on after the first problem
// instead of returning there.
TEST_F(UnibancoTest, ValidationCancelsWithTheReport)
{
    const auto quote = [](const char* s) { return QString::fromUtf8(s); };
    // Some inputs sit on an edge. A lone "." counts as no order number, as it holds no digit. The
    // free field starting with 5 is refused as unregistered, while item 6107 above passes with the
    // same digits after a leading 1. The explicit null clears the supplier's bank, which an item
    // otherwise has by default.
    teste::confereValidacao(
        kUnibanco, teste::kUnibanco, {},
        {{"settled title", {{"DATA_BAIXA", data(1, 3, 2025)}}, {"Título já está liquidado!"}},
         {"invalid CNPJ", {{"CODIGO_FORNECEDOR", 502}}, {"CNPJ 12.345.678/0001-90 está inválido!"}},
         {"DOC/TED to another bank by no clearing", {{"MODALIDADE_PAGAMENTO", "02"}},
          {"Para esta modalidade DOC/TED o banco do favorecido deve ser 409-Unibanco!",
           quote("Para esta modalidade DOC/TED deve ser informado no campo \"Câmaras de Compensação\" a opção DOC ou TED!")}},
         {"order of credit without its number",
          {{"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", "409"}, {"NUMERO_TITULO_BANCO", "."}},
          {quote("É necessário informar o N° da OC no campo \"N° titulo banco\" no cadastro de titulos à pagar!")}},
         {"order of payment to another bank", {{"MODALIDADE_PAGAMENTO", "04"}},
          {"Para esta modalidade Ordem de pagamento o banco do favorecido deve ser 409-Unibanco!"}},
         {"boleto without our number or free field", {{"MODALIDADE_PAGAMENTO", "30"}, {"VALOR_DOCUMENTO", 980.0}},
          {quote("É necessário informar o \"Nosso Número\" na modalidade de pagamento!"),
           quote("É necessário informar o \"Campo Livre\"(25 posições) na modalidade de pagamento!")}},
         {"boleto without registration",
          {{"MODALIDADE_PAGAMENTO", "30"}, {"NOSSO_NUMERO", "123"}, {"VALOR_DOCUMENTO", 980.0},
           {"CAMPO_LIVRE", "5090000012345671234567000"}},
          {quote("Este boleto deve ser pago com a modalidade \"OCT / Cobrança Especial\" pois é uma cobrança sem registro!")}},
         {"boleto by bar code with nothing read",
          {{"MODALIDADE_PAGAMENTO", "31"}, {"NOSSO_NUMERO", "123"}, {"CODIGO_BANCO_FORNECEDOR", rtl::Variant::null()}},
          {quote("É necessário informar o \"Código Banco Favorecido\" na modalidade de pagamento!"),
           quote("É necessário informar o \"Dígito do Código de Barra\" na modalidade de pagamento!"),
           quote("É necessário informar o \"Fator de Vencimento\" na modalidade de pagamento!"),
           quote("É necessário informar o \"Campo Livre\" na modalidade de pagamento!"),
           quote("É necessário informar o \"Valor Documento\" na modalidade de pagamento!")}},
         {"blank modality", {{"MODALIDADE_PAGAMENTO", " "}}, {"Modalidade de pagamento inválida ou não preenchida!"}},
         {"modality without a record", {{"MODALIDADE_PAGAMENTO", "08"}},
          {"Modalidade de pagamento 08 não é aceita pelo leiaute CNAB 320 deste banco!"}},
         {"tax share without revenue", {{"MODALIDADE_PAGAMENTO", "05"}},
          {quote("O campo \"Receita Bruta Acumulada\" não pode ser zero, para títulos com modalidade pagamento 05!")}},
         {"negative amount", {{"VALOR_BRUTO", -1.0}}, {"Valor negativo não pode ser enviado no arquivo de remessa!"}}});
}

}  // namespace
