// The Banco do Brasil CNAB 240 remittance on real files, read back field by field.

#include "Confere.h"
#include "LeitorBrasil.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Brasil.h"

#include <map>

using namespace Qt::StringLiterals;

namespace {

using leitor::difere;
using teste::Ambiente;
using teste::chave20;
using teste::data;
using teste::Resultado;

// The same table serves to read the file and to compare its fields, so both use the same
// positions.
const leitor::TabelaCampos* const kLeitor = &leitor::brasil();

// A test creates the payment with pagamentoBrasil, adds items, runs executaBrasil and only then
// calls arquivo, which needs the written file. Every test builds its own Brasil, so payments and
// file numbers do not carry over from one test to another.
struct Brasil : Ambiente {
    // The accounts have to exist before a payment is created, because pagamentoBrasil refers to
    // the Banco do Brasil one by its number.
    Brasil()
    {
        teste::conta(*this, teste::kBradesco);
        teste::conta(*this, teste::kBrasil);
        teste::ispbItau(*this);
    }

    // Values in extra are joined over the account given here, so a test can replace it. On a
    // repeated name the second list of junta wins, as the supplier boleto in the validation test
    // relies on.
    void pagamentoBrasil(int sequencial, const teste::Valores& extra = {})
    {
        pagamento(sequencial, junta({{"SEQUENCIAL_CONTA_CORRENTE", teste::kBrasil.conta()}}, extra));
    }

    Resultado executaBrasil(int sequencial) { return executa(sequencial, &pagfor::GeraPagamentoEletronicoBrasil); }

    // The name is fixed to the first file of the date, so this fits only an environment that has
    // sent one payment; a second one on the same date would be numbered 02.
    QList<QByteArray> arquivo() { return gerado(u"PG031201.REM"_s, u" gerado !"_s, kLeitor); }
};

// Only the fields listed in esperado are compared. An empty result means that they all agree,
// which is why the tests compare it with "".
std::string difereBB(const QByteArray& linha, const leitor::Esperado& esperado) { return difere(linha, esperado, kLeitor); }

// Three credits give an A and a B segment each, so six segments, plus a header and a trailer for
// the batch and for the file: ten records. The segments are numbered through the batch, not per
// item.
TEST(BrasilCnab240, ThreeCreditsMakeTenRecords)
{
    Brasil a;
    a.pagamentoBrasil(200);
    // The gross amount and the rebate differ from the defaults so that their places in the file
    // can be told apart. The key is kept because it comes back as SEU_NUMERO in segment A.
    const int primeiro = a.item(200, {{"VALOR_BRUTO", 1234.56}, {"ABATIMENTO", 4.56}});
    a.item(200);
    a.item(200);
    ASSERT_EQ(a.executaBrasil(200), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.arquivo();
    EXPECT_EQ(teste::tiposSequencias(l), "0 1 A:1 B:2 A:3 B:4 A:5 B:6 5 9");

    // Agreement and product are separate fields here, 000123456 and 0126. The batch header below
    // expects them joined in a single field of 20 characters.
    EXPECT_EQ(difereBB(l[0], {{"BANCO", "001"}, {"LOTE", "0000"}, {"TIPO", "0"}, {"TIPO_INSCRICAO", "2"},
                              {"INSCRICAO", "11222333000181"}, {"CONVENIO", "000123456"}, {"PRODUTO", "0126"},
                              {"RESERVADO_CONVENIO", "       "}, {"AGENCIA", "01607"}, {"DV_AGENCIA", "x"},
                              {"CONTA", "000000099887"}, {"DV_CONTA", "1"}, {"DV_CONTA2", "2"},
                              {"EMPRESA", "FRIGORiFICO SERRA AZUL S/A    "},
                              {"NOME_BANCO", u"BANCO DO BRASIL"_s.leftJustified(30)}, {"REMESSA", "1"},
                              {"DATA_GERACAO", "03122024"}, {"HORA_GERACAO", "101112"}, {"NSA", "001501"},
                              {"VERSAO", "030"}, {"DENSIDADE", "00000"}, {"BRANCOS3", QString(54, u' ')},
                              {"ZEROS", "000"}, {"BRANCOS4", QString(12, u' ')}}),
              "");
    EXPECT_EQ(difereBB(l[1], {{"BANCO", "001"}, {"LOTE", "0001"}, {"SERVICO", "20"}, {"FORMA", "01"}, {"VERSAO", "020"},
                              {"CONVENIO", chave20("0001234560126")}, {"AGENCIA", "01607"}, {"DV_CONTA2", "2"},
                              {"ENDERECO", "RODOVIA BR-163, KM 12         "}, {"CEP", "79100"},
                              {"FORMA_PAGAMENTO", "  "}, {"RESERVADO", QString(16, u' ')}}),
              "");
    // The key alone, without the item's type.
    EXPECT_EQ(difereBB(l[2], {{"BANCO", "001"}, {"SEQUENCIA", "00001"}, {"CAMARA", "000"}, {"BANCO_FAVORECIDO", "341"},
                              {"AGENCIA", "02210"}, {"DV_AGENCIA", "3"}, {"CONTA", "000005566778"}, {"DV_CONTA", "1"},
                              {"DV_AG_CONTA", " "}, {"SEU_NUMERO", chave20(primeiro)}, {"DATA_PAGAMENTO", "17032025"},
                              {"MOEDA", "BRL"}, {"VALOR", "000000000123456"}, {"INFORMACAO2", QString(40, u' ')},
                              {"FINALIDADE_DOC", "  "}, {"FINALIDADE_TED", "     "}, {"FINALIDADE_COMPLEMENTAR", "  "},
                              {"BRANCOS", "   "}, {"AVISO", "0"}}),
              "");
    // Amounts are written in cents without a separator, so 1234.56 becomes 123456 with zeros on
    // the left. The rebate of 4.56 has its own field and is not taken off the document amount.
    EXPECT_EQ(difereBB(l[3], {{"BANCO", "001"}, {"SEQUENCIA", "00002"}, {"BRANCOS1", "   "}, {"TIPO_INSCRICAO", "2"},
                              {"INSCRICAO", "12345678000195"}, {"LOGRADOURO", "ESTRADA VICINAL 4, S/N        "},
                              {"CIDADE", "SAO GABRIEL DO OESTE"}, {"CEP", "79490"}, {"UF", "MS"},
                              {"VENCIMENTO", "17032025"}, {"VALOR_DOCUMENTO", "000000000123456"},
                              {"ABATIMENTO", "000000000000456"}, {"DESCONTO", "000000000000456"},
                              {"BRANCOS3", QString(30, u' ')}}),
              "");
    // The batch counts its own header and trailer: 1 + 6 + 1 = 8. The sum is 1234.56 plus two
    // default items of 100.00, which makes 1434.56; the rebate is not deducted here either.
    EXPECT_EQ(difereBB(l[8], {{"BANCO", "001"}, {"TIPO", "5"}, {"QUANTIDADE_REGISTROS", "000008"},
                              {"SOMA_VALORES", "000000000000143456"}, {"SOMA_MOEDA", QString(18, u'0')},
                              {"AVISO", "      "}, {"BRANCOS2", QString(175, u' ')}}),
              "");
    // The file trailer counts every record, its own included, so the 8 of the batch become 10.
    EXPECT_EQ(difereBB(l[9], {{"BANCO", "001"}, {"LOTE", "9999"}, {"QUANTIDADE_LOTES", "000001"},
                              {"QUANTIDADE_REGISTROS", "000010"}, {"CONTAS", "000000"}}),
              "");
    EXPECT_EQ(a.situacao(200), u"E"_s);
}

// The clearing house of segment A, and the account fields of the credit
// forms that name no account or no agency digit.
TEST(BrasilCnab240, ClearingCodeAndAccountFields)
{
    struct Caso {
        const char* nome;
        teste::Valores item;
        // Expected content of positions 18 to 20 of segment A.
        const char* camara;
    };
    // A payee at the bank itself, a payment order, a salary card and savings give 000 whatever
    // code the item has. Otherwise the item's code is used, except that 018 needs at least
    // 5000.00: 4999.99 falls back to 700, and exactly 5000.00 keeps 018. The limit is met by the
    // gross amount or by the document amount. A null code gives 000.
    const std::vector<Caso> casos = {
        {"payee at the bank", {{"CODIGO_BANCO_FORNECEDOR", "001"}, {"CODIGO_COMPENSACAO", "018"}}, "000"},
        {"payment order", {{"MODALIDADE_PAGAMENTO", "02"}, {"CODIGO_COMPENSACAO", "700"}}, "000"},
        {"salary card", {{"MODALIDADE_PAGAMENTO", "04"}, {"FINALIDADE_DOC", "30"}, {"CODIGO_COMPENSACAO", "700"}}, "000"},
        {"savings", {{"MODALIDADE_PAGAMENTO", "05"}, {"FINALIDADE_DOC", "30"}, {"CODIGO_COMPENSACAO", "700"}}, "000"},
        {"DOC", {{"CODIGO_COMPENSACAO", "700"}}, "700"},
        {"TED below 5000", {{"CODIGO_COMPENSACAO", "018"}, {"VALOR_BRUTO", 4999.99}}, "700"},
        {"TED of 5000", {{"CODIGO_COMPENSACAO", "018"}, {"VALOR_BRUTO", 5000.0}}, "018"},
        {"TED of a slip of 5000", {{"CODIGO_COMPENSACAO", "018"}, {"VALOR_DOCUMENTO", 5000.0}}, "018"},
        {"no clearing code", {{"CODIGO_COMPENSACAO", rtl::Variant::null()}}, "000"},
    };
    Brasil a;
    a.pagamentoBrasil(201);
    // Items of different modalities are spread over batches, so a record cannot be matched by its
    // place in the file. The 20-character key that the writer puts into each A segment leads back
    // to the case.
    std::map<QString, Caso> porChave;
    for (const Caso& c : casos) porChave.emplace(chave20(a.item(201, c.item)), c);
    // A credit form without an account: the payee's bank, agency and account must be blank, not
    // filled with zeros.
    const int semConta = a.item(201, {{"MODALIDADE_PAGAMENTO", "10"}});
    // This item keeps its agency and account, but the agency digit must be blank, unlike in the
    // default credit, where it is 3.
    const int ted = a.item(201, {{"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_COMPENSACAO", "700"}});
    ASSERT_EQ(a.executaBrasil(201), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.arquivo();
    int lidos = 0;
    for (const QByteArray& linha : l) {
        // Headers, trailers and B segments hold other data at these positions, so they are left
        // out before the key is read.
        if (leitor::tipo(linha) != u"A") continue;
        const QString chave = leitor::trecho(linha, 74, 20);
        if (chave == chave20(semConta)) {
            EXPECT_EQ(difereBB(linha, {{"CAMARA", "000"}, {"BANCO_FAVORECIDO", "   "}, {"AGENCIA", "     "},
                                       {"DV_AGENCIA", " "}, {"CONTA", QString(12, u' ')}, {"DV_CONTA", " "},
                                       {"DV_AG_CONTA", " "}}),
                      "");
        } else if (chave == chave20(ted)) {
            EXPECT_EQ(difereBB(linha, {{"CAMARA", "700"}, {"AGENCIA", "02210"}, {"DV_AGENCIA", " "},
                                       {"CONTA", "000005566778"}}),
                      "");
        } else {
            const auto it = porChave.find(chave);
            // A key that belongs to no case must stop the test here, because the next line reads
            // through the iterator.
            ASSERT_NE(it, porChave.end()) << chave.toStdString();
            EXPECT_EQ(leitor::trecho(linha, 18, 3).toStdString(), it->second.camara) << it->second.nome;
        }
        ++lidos;
    }
    // Nine cases and the two special items make 11 A segments. Without this count a missing record
    // would go unnoticed, since the loop checks only what it finds.
    EXPECT_EQ(lidos, int(casos.size()) + 2);
}

// The first two boletos have no bar code data except the free field, so the writer has to build
// the code from bank, due date and amount. The third one brings the digit and factor read from the
// slip, and these must reach the file unchanged.
TEST(BrasilCnab240, BoletosWithTheDueDateFactor)
{
    Brasil a;
    a.pagamentoBrasil(202);
    // With a document amount of zero the title amount has to come from the gross amount: 250.00
    // appears in the bar code as 0000025000.
    const teste::Valores boleto = {{"MODALIDADE_PAGAMENTO", "30"}, {"FINALIDADE_DOC", "98"}, {"VALOR_DOCUMENTO", 0.0},
                                   {"VALOR_BRUTO", 250.0}, {"CAMPO_LIVRE", "0000002468013579000123456"}};
    // The factor counts from 07/10/1997: 03/07/2000 is 1000, and from
    // 22/02/2025 it starts again at 1000.
    a.item(202, Ambiente::junta(boleto, {{"DATA_VENCIMENTO", data(3, 7, 2000)}}));
    // Both due dates must give the factor 1000, one in the first count and one on the day the
    // count starts again.
    a.item(202, Ambiente::junta(boleto, {{"DATA_VENCIMENTO", data(22, 2, 2025)}}));
    // Factor 1016 fits the due date: 10/03/2025 is 16 days after 22/02/2025, which is 1000. The
    // gross amount of 1530.00 is the document's 1500.00 plus the fine of 30.00, and the record
    // shows all three apart. Modality 31 differs from the 30 of the others, so this boleto gets a
    // batch of its own.
    const int lido = a.item(202, {{"MODALIDADE_PAGAMENTO", "31"}, {"FINALIDADE_DOC", "98"}, {"VALOR_BRUTO", 1530.0},
                                  {"VALOR_DOCUMENTO", 1500.0}, {"CAMPO_LIVRE", "1090000012345671234567000"},
                                  {"DIGITO_CODIGO_BARRA", "5"}, {"FATOR_VENCIMENTO", "1016"}, {"CODIGO_INDICE", "09"},
                                  {"NOSSO_NUMERO", "abc0001234567"}, {"MULTA", 30.0}, {"DATA_VENCIMENTO", data(10, 3, 2025)}});
    ASSERT_EQ(a.executaBrasil(202), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.arquivo();
    EXPECT_EQ(teste::tiposSequencias(l), "0 1 J:1 J52:2 J:3 J52:4 5 1 J:1 J52:2 5 9");
    EXPECT_EQ(difereBB(l[1], {{"SERVICO", "98"}, {"FORMA", "30"}, {"VERSAO", "020"}}), "");
    for (int i : {2, 4}) {
        const QString codigo = leitor::trecho(l[i], 18, 44);
        EXPECT_EQ(leitor::trecho(l[i], 23, 4), u"1000"_s);
        // Leaving out the digit and the factor joins 3419, the ten digits of the amount and the 25
        // of the free field. These are the same for both boletos.
        EXPECT_EQ(codigo.left(4) + codigo.mid(9), u"3419"_s + u"0000025000"_s +
                                                      u"0000002468013579000123456"_s);
        // The digit is compared with one worked out by the test helper, because the two codes have
        // no stored digit to compare with.
        EXPECT_EQ(leitor::trecho(l[i], 22, 1).toInt(), teste::digitoGeralBoleto(codigo));
    }
    EXPECT_EQ(difereBB(l[2], {{"VENCIMENTO", "03072000"}, {"VALOR_TITULO", "000000000025000"},
                              {"NOSSO_NUMERO", QString(20, u' ')}}),
              "");
    // J52 takes the next sequence number after its J. The payee's 14-digit registration is filled
    // with a zero to 15 places.
    EXPECT_EQ(difereBB(l[3], {{"BANCO", "001"}, {"SEQUENCIA", "00002"}, {"MOVIMENTO", "00"},
                              {"REGISTRO_OPCIONAL", "52"}, {"CEDENTE_INSCRICAO", "012345678000195"}}),
              "");
    // Two J and two J52 with header and trailer make 6 records, and twice 250.00 makes 500.00. The
    // notice field holds zeros in a boleto batch, but blanks in the credit and bill batches.
    EXPECT_EQ(difereBB(l[6], {{"QUANTIDADE_REGISTROS", "000006"}, {"SOMA_VALORES", "000000000000050000"},
                              {"AVISO", "000000"}}),
              "");
    // Read from the slip: the code as read; our number at 203-222.
    EXPECT_EQ(difereBB(l[8], {{"CODIGO_BARRAS", "34195101600001500001090000012345671234567000"},
                              {"VENCIMENTO", "10032025"}, {"VALOR_TITULO", "000000000150000"},
                              {"ACRESCIMO", "000000000003000"}, {"VALOR_PAGAMENTO", "000000000153000"},
                              {"SEU_NUMERO", chave20(lido)}, {"NOSSO_NUMERO", chave20("abc0001234567")},
                              {"MOEDA", "09"}}),
              "");
}

TEST(BrasilCnab240, BillsFgtsAndTributesWithoutBarCode)
{
    Brasil a;
    a.pagamentoBrasil(203);
    // Shared by the four tributes; each adds the modality and the fields that its own kind of N
    // segment needs.
    const teste::Valores tributo = {{"FINALIDADE_DOC", "22"}, {"NOME_CONTRIBUINTE", "Frigorífico Serra Azul S/A"},
                                    {"TIPO_CONTRIBUINTE", "02"}, {"ID_CONTRIBUINTE", "11.222.333/0001-81"}};
    const int fgts = a.item(203, {{"MODALIDADE_PAGAMENTO", "11"}, {"FINALIDADE_DOC", "22"}, {"VALOR_BRUTO", 18345.67},
                                  {"CODIGO_BARRA_BOLETO", "85800000183456701792025032000112223330001810"},
                                  {"NOSSO_NUMERO", "FGTS022025"}, {"PAGAMENTO_FGTS", 1}, {"ID_FGTS", "FGTS0001"},
                                  {"CODIGO_RECEITA_TRIBUTO", "0115"}, {"ID_CONTRIBUINTE", "11.222.333/0001-81"},
                                  {"NUMERO_LACRE_CONECT_SOCIAL", "123456789"}, {"DIGITO_LACRE_CONECT_SOCIAL", "01"}});
    a.item(203, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "16"}, {"VALOR_BRUTO", 2500.0}, {"MULTA", 50.0},
                                          {"VALOR_MORA", 12.5}, {"CODIGO_RECEITA_TRIBUTO", "0561"},
                                          {"EXERCICIO", "28022025"}, {"NUMERO_REFERENCIA_TRIBUTO", "123"}}));
    a.item(203, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "18"}, {"VALOR_BRUTO", 54000.0},
                                          {"VALOR_RECEITA_BRUTA_ACUMULADA", 1200000.0}, {"CODIGO_RECEITA_TRIBUTO", "6106"}}));
    // Modality 21 is written as N81, while 16, 18 and 24 keep their own number in the segment.
    a.item(203, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "21"}, {"VALOR_BRUTO", 840.0},
                                          {"NUMERO_TITULO", "DARJ-2025/0001"}, {"INSCRICAO_ESTADUAL_TRIBUTO", "81.234.567"}}));
    a.item(203, Ambiente::junta(tributo, {{"MODALIDADE_PAGAMENTO", "24"}, {"VALOR_BRUTO", 1200.0}, {"MULTA", 7.0},
                                          {"INSCRICAO_ESTADUAL_TRIBUTO", "110.042.490.114"}}));
    ASSERT_EQ(a.executaBrasil(203), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.arquivo();
    EXPECT_EQ(teste::tiposSequencias(l), "0 1 O:1 W:2 5 1 N16:1 5 1 N18:1 5 1 N81:1 5 1 N24:1 5 9");
    // The due date is the title's, the payment date the payment's.
    EXPECT_EQ(difereBB(l[2], {{"BANCO", "001"}, {"CODIGO_BARRAS", "85800000183456701792025032000112223330001810"},
                              {"VENCIMENTO", "17032025"}, {"DATA_PAGAMENTO", "17032025"}, {"VALOR", "000000001834567"},
                              {"SEU_NUMERO", chave20(fgts)}, {"NOSSO_NUMERO", chave20("FGTS022025")}}),
              "");
    // The W repeats what the bar code does not give separately. The revenue code is text here,
    // with blanks on the right, while the N segments fill it with zeros on the left. The FGTS
    // identifier has only 16 places, so the 20-character key is cut.
    EXPECT_EQ(difereBB(l[3], {{"BANCO", "001"}, {"SEQUENCIA", "00002"}, {"IDENTIFICADOR_FGTS", "01"},
                              {"RECEITA", "0115  "}, {"ID_CONTRIBUINTE", "11222333000181"},
                              {"ID_FGTS", chave20("FGTS0001").left(16)}, {"LACRE", "123456789"}, {"DV_LACRE", "01"}}),
              "");
    EXPECT_EQ(difereBB(l[4], {{"AVISO", "      "}}), "");
    // Revenue code and reference zero-filled.
    EXPECT_EQ(difereBB(l[6], {{"RECEITA", "000561"}, {"TIPO_CONTRIBUINTE", "02"}, {"TRIBUTO", "16"},
                              {"PERIODO", "28022025"}, {"REFERENCIA", "00000000000000123"},
                              {"PRINCIPAL", "000000000250000"}, {"MULTA", "000000000005000"},
                              {"JUROS", "000000000001250"}}),
              "");
    // The percentage is not among the item's values: 54000.00 out of 1200000.00 is 4.50%, written
    // with two decimals as 0000450.
    EXPECT_EQ(difereBB(l[9], {{"RECEITA", "006106"}, {"RECEITA_BRUTA", "000000120000000"}, {"PERCENTUAL", "0000450"}}),
              "");
    // Only the digits are kept: 81.234.567 loses its dots, and DARJ-2025/0001 becomes 20250001,
    // filled with zeros to 16 places.
    EXPECT_EQ(difereBB(l[12], {{"INSCRICAO_ESTADUAL", "81234567"}, {"DOCUMENTO_ORIGEM", "0000000020250001"},
                               {"PRINCIPAL", "000000000084000"}}),
              "");
    // The fine has 14 places in this segment, not the 15 of N16, so 7.00 is written as
    // 00000000000700.
    EXPECT_EQ(difereBB(l[15], {{"TRIBUTO", "24"}, {"INSCRICAO_ESTADUAL", "110042490114"},
                               {"PRINCIPAL", "000000000120000"}, {"MULTA", "00000000000700"}}),
              "");
}

// Each case puts one faulty item next to a good one. A single problem must cancel the whole
// payment, and the report must name the faulty item by its key.
TEST(BrasilCnab240, ValidationRefusesEachProblem)
{
    // A boleto that passes the service and free field checks, so that each boleto case changes
    // only what it is about.
    const teste::Valores boleto = {{"MODALIDADE_PAGAMENTO", "30"}, {"FINALIDADE_DOC", "98"},
                                   {"CAMPO_LIVRE", "0000002468013579000123456"}};
    struct Caso {
        const char* nome;
        teste::Valores item;
        QStringList mensagens;
    };
    // The supplier boleto also lacks its free field, yet only the message about the service is
    // listed. The last case has a factor but no check digit: data taken from a slip must include
    // the digit, unlike a boleto with neither, which the writer builds itself.
    const std::vector<Caso> casos = {
        {"settled title", {{"DATA_BAIXA", data(1, 3, 2025)}}, {"Título já está liquidado!"}},
        {"salary card for suppliers", {{"MODALIDADE_PAGAMENTO", "04"}},
         {"Modalidade (cartão salário) deve ser utilizada apenas com o seviço (pagamento de salários)!"}},
        {"savings for suppliers", {{"MODALIDADE_PAGAMENTO", "05"}},
         {"Modalidade (credito em conta poupança) não deve ser utilizada com o seviço (pagamento de fornecedor)!"}},
        {"boleto as a supplier payment", Ambiente::junta(boleto, {{"FINALIDADE_DOC", "20"}, {"CAMPO_LIVRE", " "}}),
         {"Modalidade (pagamento título BB/Outros) deve ser utilizada com o seviço (pagamento diversos)!"}},
        {"boleto without free field", Ambiente::junta(boleto, {{"CAMPO_LIVRE", " "}}),
         {"Na Modalidade (pagamento título BB/Outros) deve ser informado os dados do Boleto (Campo Livre)!"}},
        {"blank modality", {{"MODALIDADE_PAGAMENTO", " "}}, {"Modalidade de pagamento inválida ou não preenchida!"}},
        {"no service type", {{"FINALIDADE_DOC", rtl::Variant::null()}}, {"Finalidade DOC (tipo de serviço) não preenchida!"}},
        {"modality without records", {{"MODALIDADE_PAGAMENTO", "41"}},
         {"Modalidade de pagamento 41 não é aceita pelo leiaute CNAB 240 deste banco!"}},
        {"negative amount", {{"VALOR_MORA", -1.0}}, {"Valor negativo não pode ser enviado no arquivo de remessa!"}},
        {"DARF Simples without gross revenue", {{"MODALIDADE_PAGAMENTO", "18"}},
         {"O campo \"Receita Bruta Acumulada\" não pode ser zero, para títulos com modalidade pagamento 18!"}},
        {"boleto read without its check digit", Ambiente::junta(boleto, {{"VALOR_DOCUMENTO", 10.0}, {"FATOR_VENCIMENTO", "1016"}}),
         {"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new environment for each case keeps the items and the report of one cancelled run out
        // of the next.
        Brasil a;
        a.pagamentoBrasil(204);
        // The key of the faulty item is kept to find it in the report; the good item added next
        // needs none.
        const int chave = a.item(204, c.item);
        a.item(204);   // a good item changes nothing
        EXPECT_EQ(a.executaBrasil(204), Resultado::Cancelado) << a.erro.toStdString();
        teste::relatorioCancelado(a, 204, chave, c.mensagens);
    }

    // A transfer is only checked for its modality.
    Brasil a;
    a.pagamentoBrasil(205);
    // The same modality 04 is refused above for a supplier title. With type T it goes through,
    // which shows that the rule about salary cards is not applied to transfers.
    const int transferencia = a.item(205, {{"TIPO", "T"}, {"SEQUENCIAL_CONTA_DESTINO", 3}, {"MODALIDADE_PAGAMENTO", "04"}});
    EXPECT_EQ(a.executaBrasil(205), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.arquivo();
    // The payee's name comes from the destination account, not from a supplier.
    EXPECT_EQ(difereBB(l[2], {{"SEU_NUMERO", chave20(transferencia)}, {"FAVORECIDO", "SERRA AZUL DOURADOS LTDA      "}}), "");
}

// A value too long for its field is not cut to fit: it makes the record longer, and the width
// check then rejects the file. Cutting would hide the fault and could send money to another
// account.
TEST(BrasilCnab240, RecordThatGrowsIsRejected)
{
    struct Caso {
        const char* nome;
        teste::Valores item;
        // Counted from 1: the file header is 1, the batch header 2 and the first segment 3, the
        // record that the other tests read as l[2].
        int linha;
    };
    // Each value is one character longer than its field: 13 digits for the 12 of the account, 6
    // for the 5 of the agency and 3 for the 2 of the currency index. The last one needs a boleto,
    // because that index is written in segment J.
    const Caso casos[] = {
        {"account of 13 digits", {{"CONTA_CORRENTE", "1234567890123"}}, 3},
        {"agency of 6 digits", {{"CODIGO_AGENCIA_FORNECEDOR", "123456"}}, 3},
        {"currency index of 3 digits",
         {{"MODALIDADE_PAGAMENTO", "31"}, {"FINALIDADE_DOC", "98"}, {"VALOR_DOCUMENTO", 10.0}, {"DIGITO_CODIGO_BARRA", "1"},
          {"FATOR_VENCIMENTO", "1016"}, {"CAMPO_LIVRE", "1090000012345671234567000"}, {"CODIGO_INDICE", "009"}},
         3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Brasil a;
        a.pagamentoBrasil(206);
        a.item(206, c.item);
        // The run itself still ends as Concluido, so this result alone does not mean that the file
        // was accepted. The rejection is checked separately on the next line, by the file's name
        // and the message with the record's number.
        EXPECT_EQ(a.executaBrasil(206), Resultado::Concluido) << a.erro.toStdString();
        teste::rejeitado(a, 206, u"PG031201.REM"_s, teste::larguraInvalida(c.linha));
    }
}

}  // namespace
