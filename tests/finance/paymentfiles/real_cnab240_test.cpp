// The Banco Real CNAB 240 remittance on real files, read back field by field.

#include "Confere.h"
#include "LeitorReal.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Real.h"

using namespace Qt::StringLiterals;

namespace {

using leitor::difere;
using teste::Ambiente;
using teste::data;
using teste::Resultado;

// Field table of the Banco Real layout. It goes to the reader and to every comparison, because the
// same field name may have other columns in another bank's table.
const leitor::TabelaCampos* const kReal = &leitor::real();
// The writer under test, passed to executa() by all tests of this namespace.
const auto kEscritor = &pagfor::GeraPagamentoEletronicoReal;

// A title's own number as the records carry it, with blanks behind it up to 20 characters.
QString chave(int item) { return QString::number(item).leftJustified(20); }

// Ten items with ten different modalities give ten batches, in the order of their modality. A
// single run thus shows which detail records belong to which kind of payment and how the numbering
// and totals run through the file.
TEST(Cnab240Real, EveryRecordKindOfThePayment)
{
    Ambiente a;
    // The account has to exist before a payment can name it as the one to be debited, by its
    // number 356 below.
    teste::conta(a, teste::kReal);
    // A row of an earlier run of this session does not cancel this one.
    a.exec(u"INSERT INTO ZORPA_FIN.LOG_REMESSA_PAGFOR (OBSERVACAO) VALUES ('de antes')"_s);
    a.pagamento(80, {{"SEQUENCIAL_CONTA_CORRENTE", 356}});
    // The check digit "1x" is split over two fields: the 1 goes to the account digit, the x, still
    // in lower case, to the digit after it. The due date lies after the payment date and is kept
    // in segment A.
    const int credito = a.item(80, {{"VALOR_BRUTO", 48250.75}, {"CODIGO_COMPENSACAO", "018"},
                                    {"DIGITO_CONTA_CORRENTE", "1x"}, {"DATA_VENCIMENTO", data(20, 3, 2025)}});
    // The FGTS mark is what adds a record W to the bill; the columns from the revenue code on are
    // meant for that record.
    const int fgts = a.item(80, {{"MODALIDADE_PAGAMENTO", "11"}, {"VALOR_BRUTO", 18345.67},
                                 {"CODIGO_BARRA_BOLETO", "85800000183456701792025032000112223330001810"},
                                 {"NOSSO_NUMERO", "FGTS022025"}, {"PAGAMENTO_FGTS", 1}, {"CODIGO_RECEITA_TRIBUTO", "0115"},
                                 {"TIPO_CONTRIBUINTE", "01"}, {"ID_CONTRIBUINTE", "11.222.333/0001-81"},
                                 {"ID_FGTS", "1234567890123456"}, {"NUMERO_LACRE_CONECT_SOCIAL", "123456789"},
                                 {"DIGITO_LACRE_CONECT_SOCIAL", "01"}});
    // No due date is given and the payment date is expected in its place, so the title is not
    // late. Fine and interest are then shown in their fields but not deducted from the 2500.00.
    const int darf = a.item(80, {{"MODALIDADE_PAGAMENTO", "16"}, {"VALOR_BRUTO", 2500.0}, {"MULTA", 50.0},
                                 {"VALOR_MORA", 12.5}, {"NOME_CONTRIBUINTE", "Frigorífico Serra Azul S/A"},
                                 {"CODIGO_RECEITA_TRIBUTO", "0561"}, {"TIPO_CONTRIBUINTE", "02"},
                                 {"ID_CONTRIBUINTE", "11.222.333/0001-81"}, {"EXERCICIO", "28022025"},
                                 {"NUMERO_REFERENCIA_TRIBUTO", "123"}});
    a.item(80, {{"MODALIDADE_PAGAMENTO", "17"}, {"VALOR_BRUTO", 7400.0}, {"EXERCICIO", "022025"},
                {"CODIGO_RECEITA_TRIBUTO", "2100"}});
    a.item(80, {{"MODALIDADE_PAGAMENTO", "18"}, {"VALOR_BRUTO", 1500.0}, {"VALOR_RECEITA_BRUTA_ACUMULADA", 120000.0},
                {"EXERCICIO", "28022025"}});
    a.item(80, {{"MODALIDADE_PAGAMENTO", "22"}, {"VALOR_BRUTO", 830.0}, {"VALOR_MORA", 1.5}, {"MULTA", 2.0},
                {"INSCRICAO_ESTADUAL_TRIBUTO", "283.012.345.678"}, {"CODIGO_DIVIDA_ATIVA", "1234567890123"},
                {"EXERCICIO", "032025"}, {"NUMERO_PARCELA_NOTIFICACAO", "7"}});
    // Of the register number 01234567890 the record has room for the first nine digits, 012345678,
    // and the municipality gets a zero in front.
    a.item(80, {{"MODALIDADE_PAGAMENTO", "26"}, {"VALOR_BRUTO", 160.0}, {"EXERCICIO", "2025"},
                {"RENAVAM", "01234567890"}, {"UNIDADE_FEDERATIVA", "MS"}, {"CODIGO_MUNICIPIO", "9051"},
                {"PLACA", "ABC1D23"}, {"NUMERO_PARCELA_NOTIFICACAO", "3"}});
    // Due on 22/02/2025: the factor of the code built from the title is 1000.
    const int boleto = a.item(80, {{"MODALIDADE_PAGAMENTO", "30"}, {"CODIGO_BANCO_FORNECEDOR", "356"},
                                   {"VALOR_BRUTO", 870.11}, {"VALOR_DOCUMENTO", 0.0},
                                   {"CAMPO_LIVRE", "2468013579246801357924680"}, {"NOSSO_NUMERO", "24680135"},
                                   {"DATA_VENCIMENTO", data(22, 2, 2025)}});
    // Read from the slip; late, so the fine is its surcharge.
    a.item(80, {{"MODALIDADE_PAGAMENTO", "31"}, {"VALOR_BRUTO", 1530.0}, {"VALOR_DOCUMENTO", 1500.0},
                {"CAMPO_LIVRE", "1090000012345671234567000"}, {"DIGITO_CODIGO_BARRA", "5"},
                {"FATOR_VENCIMENTO", "1016"}, {"DATA_VENCIMENTO", data(10, 3, 2025)}, {"MULTA", 30.0}});
    // A transfer to an account of the company itself; the name of the favoured party comes from
    // the destination account, not from a supplier.
    const int transferencia = a.item(80, {{"TIPO", "T"}, {"SEQUENCIAL_CONTA_DESTINO", 3}, {"MODALIDADE_PAGAMENTO", "41"},
                                          {"VALOR_BRUTO", 25000.0}});
    // Without a finished run there is no file to index into, so the test stops here.
    ASSERT_EQ(a.executa(80, kEscritor), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.gerado(u"PG031201.REM"_s, u" gerado !"_s, kReal);
    // Gives the positions used below: the credit is at 2 and 3, the bill at 6 and 7, the five
    // tributes at 10, 13, 16, 19 and 22, the boletos at 25 and 28, the transfer at 31 and 32.
    // Tributes and boletos have no segment B in this layout.
    EXPECT_EQ(teste::tiposSequencias(l),
              "0 1 A:1 B:2 5 1 O:1 W:2 5 1 N16:1 5 1 N17:1 5 1 N18:1 5 1 N22:1 5 1 N26:1 5 1 J:1 5 1 J:1 5 "
              "1 A:1 B:2 5 9");
    // Guards the fixed indexes, the highest of which is 34.
    ASSERT_EQ(l.size(), 35);

    // The agreement code reads as branch 1234, account 1234567 and "PG", filled up to 20
    // characters. The branch and account fields hold the same numbers with zeros in front.
    EXPECT_EQ(difere(l[0], {{"BANCO", "356"}, {"LOTE", "0000"}, {"TIPO", "0"}, {"TIPO_INSCRICAO", "2"},
                            {"INSCRICAO", "11222333000181"}, {"CONVENIO", "12341234567PG       "},
                            {"AGENCIA", "01234"}, {"DV_AGENCIA", "5"}, {"CONTA", "000001234567"}, {"DV_CONTA", "8"},
                            {"DV_CONTA2", " "}, {"EMPRESA", "FRIGORiFICO SERRA AZUL S/A    "},
                            {"NOME_BANCO", "ABN AMRO REAL S.A.            "}, {"DATA_GERACAO", "03122024"},
                            {"HORA_GERACAO", "101112"}, {"NSA", "001501"}, {"VERSAO", "040"}, {"DENSIDADE", "00000"},
                            {"RESERVADO_BANCO", QString(20, u' ')}, {"RESERVADO", QString(49, u' ')}}, kReal),
              "");
    // Batch versions: "010" for bills and tributes, "030" for the rest.
    const char* lotes[][3] = {{"01", "030"}, {"11", "010"}, {"16", "010"}, {"17", "010"}, {"18", "010"},
                              {"22", "010"}, {"26", "010"}, {"30", "030"}, {"31", "030"}, {"41", "030"}};
    // Number of batch headers met so far: index of the next row in the table above and, once
    // raised, the expected batch number.
    int n = 0;
    for (const QByteArray& linha : l) {
        if (leitor::tipo(linha) != u"1") continue;
        // Takes the row first and raises n after that, so the first header is compared with row 0
        // but must have the number 0001.
        const auto* e = lotes[n++];
        EXPECT_EQ(difere(linha, {{"LOTE", u"%1"_s.arg(n, 4, 10, QChar(u'0'))}, {"SERVICO", "20"},
                                 {"FORMA", e[0]}, {"VERSAO", e[1]}, {"CONVENIO", "12341234567PG       "},
                                 {"ENDERECO", "RODOVIA BR-163, KM 12         "}, {"CIDADE", "CAMPO GRANDE        "},
                                 {"CEP", "79100"}, {"UF", "MS"}, {"FORMA_PAGAMENTO", "  "}}, kReal),
                  "");
    }
    // Makes sure that no row of the table was left unused.
    EXPECT_EQ(n, 10);

    EXPECT_EQ(difere(l[2], {{"CAMARA", "018"}, {"BANCO_FAVORECIDO", "341"}, {"AGENCIA", "02210"}, {"DV_AGENCIA", "3"},
                            {"CONTA", "000005566778"}, {"DV_CONTA", "1"}, {"DV_AG_CONTA", "x"},
                            {"FAVORECIDO", "AGROPECUaRIA BOA ESPERANcA LTD"}, {"SEU_NUMERO", chave(credito)},
                            {"VENCIMENTO", "20032025"}, {"MOEDA", "BRL"}, {"VALOR", "000000004825075"},
                            {"BRANCOS", QString(52, u' ')}, {"AVISO", "0"}}, kReal),
              "");
    // Due date and document value are zeros here even though the title is due on 20/03/2025; the
    // date is in segment A only. The postal code is split into 5 and 3 digits.
    EXPECT_EQ(difere(l[3], {{"TIPO_INSCRICAO", "2"}, {"INSCRICAO", "12345678000195"},
                            {"LOGRADOURO", "ESTRADA VICINAL 4, S/N        "}, {"BAIRRO", "ZONA RURAL     "},
                            {"CIDADE", "SAO GABRIEL DO OESTE"}, {"CEP", "79490"}, {"COMPLEMENTO_CEP", "000"},
                            {"UF", "MS"}, {"VENCIMENTO", "00000000"}, {"VALOR_DOCUMENTO", QString(15, u'0')}}, kReal),
              "");
    // Header, A, B and trailer make four, with the single amount of 48250.75.
    EXPECT_EQ(difere(l[4], {{"QUANTIDADE_REGISTROS", "000004"}, {"SOMA_VALORES", "000000000004825075"}}, kReal), "");

    // Bill with FGTS: O, then W with the next number.
    EXPECT_EQ(difere(l[6], {{"CODIGO_BARRAS", "85800000183456701792025032000112223330001810"},
                            {"VENCIMENTO", "17032025"}, {"DATA_PAGAMENTO", "17032025"}, {"VALOR", "000000001834567"},
                            {"SEU_NUMERO", chave(fgts)}, {"NOSSO_NUMERO", "FGTS022025          "}}, kReal),
              "");
    // W describes the bill in the line before it and shares its batch, so it is numbered 2. The
    // seal number and its two digits go to separate fields.
    EXPECT_EQ(difere(l[7], {{"BANCO", "356"}, {"SEQUENCIA", "00002"}, {"COMPLEMENTO", "1"}, {"USO_INFORMACOES", "1"},
                            {"IDENTIFICADOR_FGTS", "01"}, {"RECEITA", "0115  "}, {"TIPO_CONTRIBUINTE", "01"},
                            {"ID_CONTRIBUINTE", "11222333000181"}, {"ID_FGTS", "1234567890123456"},
                            {"LACRE", "123456789"}, {"DV_LACRE", "01"}}, kReal),
              "");

    // Tributes: the tribute part by modality.
    EXPECT_EQ(difere(l[10], {{"SEU_NUMERO", chave(darf)}, {"CONTRIBUINTE", "FRIGORiFICO SERRA AZUL S/A    "},
                             {"DATA_PAGAMENTO", "17032025"}, {"VALOR", "000000000250000"}, {"RECEITA", "0561  "},
                             {"TIPO_CONTRIBUINTE", "02"}, {"ID_CONTRIBUINTE", "11222333000181"}, {"TRIBUTO", "16"},
                             {"PERIODO", "28022025"}, {"REFERENCIA", "00000000000000123"},
                             {"PRINCIPAL", "000000000250000"}, {"MULTA", "000000000005000"},
                             {"JUROS", "000000000001250"}, {"VENCIMENTO", "17032025"}}, kReal),
              "");
    // The amount stands in the tribute part too, while surcharges and the remaining amount are
    // zeros for an item that has none.
    EXPECT_EQ(difere(l[13], {{"TRIBUTO", "17"}, {"COMPETENCIA", "022025"}, {"VALOR_TRIBUTO", "000000000740000"},
                             {"ACRESCIMOS", QString(15, u'0')}, {"ZEROS", QString(15, u'0')}}, kReal),
              "");
    // 1500.00 of a gross revenue of 120000.00: 1.25 %.
    EXPECT_EQ(difere(l[16], {{"TRIBUTO", "18"}, {"RECEITA_BRUTA", "000000012000000"}, {"PERCENTUAL", "0000125"},
                             {"PRINCIPAL", "000000000150000"}}, kReal),
              "");
    // Interest and fine have 14 digits here, against 15 in the DARF. The principal stays at the
    // gross of 830.00 because the title is not late.
    EXPECT_EQ(difere(l[19], {{"TRIBUTO", "22"}, {"VENCIMENTO", "17032025"}, {"INSCRICAO_ESTADUAL", "283012345678"},
                             {"DIVIDA_ATIVA", "1234567890123"}, {"PERIODO", "032025"}, {"PARCELA", "0000000000007"},
                             {"PRINCIPAL", "000000000083000"}, {"JUROS", "00000000000150"},
                             {"MULTA", "00000000000200"}, {"BRANCO", " "}}, kReal),
              "");
    // The plate keeps its digits only; licensing ("26") marks 163.
    EXPECT_EQ(difere(l[22], {{"TRIBUTO", "26"}, {"EXERCICIO", "2025"}, {"RENAVAM", "012345678"}, {"UF", "MS"},
                             {"MUNICIPIO", "09051"}, {"PLACA", "0000123"}, {"OPCAO_PAGAMENTO", "3"},
                             {"OPCAO_RETIRADA", "1"}, {"BRANCOS", QString(67, u' ')}}, kReal),
              "");

    // The 44 characters of the bar code start at column 18.
    const QString codigo = leitor::trecho(l[25], 18, 44);
    // Everything but the fifth character, the check digit: bank 356 and currency 9, factor 1000,
    // value 0000087011 and the 25 digits of the free field, 43 characters in all.
    EXPECT_EQ(codigo.left(4) + codigo.mid(5), u"3569100000000870112468013579246801357924680"_s);
    // The check digit is worked out again from the code in the file instead of being written here
    // as a constant, so the two calculations have to agree.
    EXPECT_EQ(codigo[4].digitValue(), teste::digitoGeralBoleto(codigo));
    // The item has a document value of 0.00, and it is this value that the payment field carries:
    // zeros, while the title value shows the 870.11.
    EXPECT_EQ(difere(l[25], {{"CEDENTE", "AGROPECUaRIA BOA ESPERANcA LTD"}, {"VENCIMENTO", "22022025"},
                             {"VALOR_TITULO", "000000000087011"}, {"VALOR_PAGAMENTO", "000000000000000"},
                             {"SEU_NUMERO", chave(boleto)}, {"NOSSO_NUMERO", "24680135            "},
                             {"MOEDA", "  "}}, kReal),
              "");
    // Payment value 1530.00 - 30.00; the slip's value at 153-167.
    EXPECT_EQ(difere(l[28], {{"CODIGO_BARRAS", "34195101600001500001090000012345671234567000"},
                             {"VALOR_TITULO", "000000000150000"}, {"DESCONTO", "000000000000000"},
                             {"ACRESCIMO", "000000000003000"}, {"DATA_PAGAMENTO", "17032025"},
                             {"VALOR_PAGAMENTO", "000000000150000"}}, kReal),
              "");
    // The batch adds the 1500.00 after the surcharge, not the gross of 1530.00.
    EXPECT_EQ(difere(l[29], {{"QUANTIDADE_REGISTROS", "000003"}, {"SOMA_VALORES", "000000000000150000"}}, kReal), "");
    // A transfer has no adjustments and no due date.
    EXPECT_EQ(difere(l[31], {{"SEU_NUMERO", chave(transferencia)}, {"FAVORECIDO", "SERRA AZUL DOURADOS LTDA      "},
                             {"VENCIMENTO", "00000000"}, {"VALOR", "000000002500000"}}, kReal),
              "");
    // The 35 records include the file header and this trailer.
    EXPECT_EQ(difere(l[34], {{"QUANTIDADE_LOTES", "000010"}, {"QUANTIDADE_REGISTROS", "000035"}}, kReal), "");

    // The status of the payment moves on only when a file was accepted.
    EXPECT_EQ(a.situacao(80), u"E"_s);
    // No item was left behind: what was to be paid is what was written.
    EXPECT_EQ(a.senha->ValorTotalGerado, a.senha->ValorTotalPagar);
}

// Surcharges and discounts of a title, read from its boleto's segment J.
TEST(Cnab240Real, SurchargesAndDiscountsOfATitle)
{
    // Amounts are 15 digits in cents. The three expected fields must agree with one another: for a
    // gross of 1000.00, surcharges of 15.60 leave 984.40.
    struct Caso {
        const char* nome;
        teste::Valores titulo;
        const char* valor;        // 100-114: gross - surcharges + reductions
        const char* reducoes;     // 115-129
        const char* acrescimos;   // 130-144
    };
    // A week before the payment date of 17/03/2025.
    const auto atrasado = data(10, 3, 2025);
    // Expenses push the interest out as long as there is a fine: 5.00 + 12.50 = 17.50. Without a
    // fine the stored interest of 3.10 counts, provided a daily rate is set: 8.10. With a rebate
    // the dated discount takes precedence over the daily one, 5.00 + 3.00 = 8.00; once its date,
    // 16/03, is before the payment date the daily one takes its place, 5.00 + 10.70 = 15.70.
    // Without a rebate both apply: 20.00 + 10.70 = 30.70.
    const std::vector<Caso> casos = {
        {"late, fine and interest", {{"DATA_VENCIMENTO", atrasado}, {"MULTA", 12.5}, {"VALOR_MORA", 3.1}},
         "000000000098440", "000000000000000", "000000000001560"},
        {"late with expenses: the fine, not the interest",
         {{"DATA_VENCIMENTO", atrasado}, {"DESPESAS", 5.0}, {"MULTA", 12.5}, {"VALOR_MORA", 3.1}},
         "000000000098250", "000000000000000", "000000000001750"},
        {"late with expenses, no fine: the interest of a daily rate",
         {{"DATA_VENCIMENTO", atrasado}, {"DESPESAS", 5.0}, {"VALOR_MORA", 3.1}, {"MORA_DIARIA", 0.1}},
         "000000000099190", "000000000000000", "000000000000810"},
        {"on time: no fine", {{"MULTA", 12.5}, {"VALOR_MORA", 3.1}}, "000000000100000", "000000000000000",
         "000000000000000"},
        // 2 % of 1000.00, and 0.10 a day for the 107 days from today to 20/03/2025.
        {"no rebate: the dated and the daily discount",
         {{"DATA_VENCIMENTO", data(20, 3, 2025)}, {"DESCONTO", 2.0}, {"TIPO_DESCONTO", "P"},
          {"DATA_DESCONTO1", data(18, 3, 2025)}, {"DESCONTO_DIARIO", 0.1}},
         "000000000103070", "000000000003070", "000000000000000"},
        {"rebate: the dated discount only",
         {{"DATA_VENCIMENTO", data(20, 3, 2025)}, {"ABATIMENTO", 5.0}, {"DESCONTO", 3.0},
          {"DATA_DESCONTO1", data(18, 3, 2025)}, {"DESCONTO_DIARIO", 0.1}},
         "000000000100800", "000000000000800", "000000000000000"},
        {"rebate, the discount date passed: the daily discount",
         {{"DATA_VENCIMENTO", data(20, 3, 2025)}, {"ABATIMENTO", 5.0}, {"DESCONTO", 3.0},
          {"DATA_DESCONTO1", data(16, 3, 2025)}, {"DESCONTO_DIARIO", 0.1}},
         "000000000101570", "000000000001570", "000000000000000"},
    };
    Ambiente a;
    teste::conta(a, teste::kReal);
    a.pagamento(81, {{"SEQUENCIAL_CONTA_CORRENTE", 356}});
    // The titles share modality 31 and therefore one batch. The case's own columns come second in
    // junta(), so they would win over the common ones.
    for (const Caso& c : casos)
        a.item(81, Ambiente::junta({{"MODALIDADE_PAGAMENTO", "31"}, {"VALOR_BRUTO", 1000.0}, {"VALOR_DOCUMENTO", 1000.0},
                                    {"CAMPO_LIVRE", "1090000012345671234567000"}, {"DIGITO_CODIGO_BARRA", "5"},
                                    {"FATOR_VENCIMENTO", "1016"}},
                                   c.titulo));
    ASSERT_EQ(a.executa(81, kEscritor), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.gerado(u"PG031201.REM"_s, u" gerado !"_s, kReal);
    // A boleto is a single J here; the four others are the headers and trailers of file and batch.
    ASSERT_EQ(l.size(), int(casos.size()) + 4);
    for (size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].nome);
        // The first J follows the two headers, so case 0 is at index 2, and the titles are
        // expected in the order in which they were added.
        EXPECT_EQ(difere(l[int(i) + 2], {{"VALOR_TITULO", casos[i].valor}, {"DESCONTO", casos[i].reducoes},
                                         {"ACRESCIMO", casos[i].acrescimos}}, kReal),
                  "");
    }
}

// Each item below is refused: the log report, no file, no status change.
TEST(Cnab240Real, ValidationRefusesWhatTheLayoutCannotCarry)
{
    // Only the columns that make the item unacceptable are listed; the rest are the defaults of
    // item().
    struct Caso {
        const char* nome;
        teste::Valores item;
        QStringList mensagens;
    };
    // A blank modality gives one message here. The last case depends on its document value: a
    // value above zero marks the boleto as read from the slip, which then needs the slip's check
    // digit, whereas a title with 0.00 has its code built and its digit calculated.
    const std::vector<Caso> casos = {
        {"settled title", {{"DATA_BAIXA", data(1, 3, 2025)}}, {"Título já está liquidado!"}},
        {"blank modality", {{"MODALIDADE_PAGAMENTO", " "}},
         {"Modalidade/Lançamento de pagamento inválida ou não preenchida!"}},
        {"no service type", {{"FINALIDADE_DOC", rtl::Variant::null()}},
         {"Finalidade DOC (tipo de serviço) não preenchida!"}},
        {"modality 19, whose tribute part is missing", {{"MODALIDADE_PAGAMENTO", "19"}},
         {"Modalidade de pagamento 19 não é aceita pelo leiaute CNAB 240 deste banco!"}},
        {"negative amount", {{"VALOR_BRUTO", -5.0}}, {"Valor negativo não pode ser enviado no arquivo de remessa!"}},
        {"DARF Simples without gross revenue", {{"MODALIDADE_PAGAMENTO", "18"}, {"VALOR_RECEITA_BRUTA_ACUMULADA", 0.0}},
         {"O campo \"Receita Bruta Acumulada\" não pode ser zero, para títulos com modalidade pagamento 18!"}},
        {"boleto read without its check digit",
         {{"MODALIDADE_PAGAMENTO", "31"}, {"VALOR_DOCUMENTO", 10.0}, {"FATOR_VENCIMENTO", "1016"}},
         {"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Built anew per case, so that the report holds the messages of this refusal alone.
        Ambiente a;
        teste::conta(a, teste::kReal);
        a.pagamento(82, {{"SEQUENCIAL_CONTA_CORRENTE", 356}});
        const int chave = a.item(82, c.item);
        // A valid item beside the faulty one: it neither rescues the payment nor adds a message.
        a.item(82);
        EXPECT_EQ(a.executa(82, kEscritor), Resultado::Cancelado) << a.erro.toStdString();
        // Looks for the messages under the number of the faulty item.
        teste::relatorioCancelado(a, 82, chave, c.mensagens);
    }
}

// A value one character longer than a field that is not cut makes its
// line too long, and the file is turned away.
TEST(Cnab240Real, AValueTooLongForItsFieldRejectsTheFile)
{
    // A value can come from the item or from a table that the item does not reach, such as the
    // company's parameters; the second kind is set by a statement.
    struct Caso {
        const char* nome;
        teste::Valores item;
        const char* sql;   // run before, when not null
        // Counted from 1: file header, batch header, first detail, segment B.
        int linha;
    };
    // The postal code has 6 digits for 5, the bank 4 for 3, the account 13 for 12, the state 3
    // letters for 2 and the factor 5 digits for 4. The line number tells which record holds the
    // field: the supplier's state is in segment B, so it is 4.
    const std::vector<Caso> casos = {
        {"payment number", {}, "UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET NUMERO_PAGAMENTO = 1234567", 1},
        {"company postal code", {}, "UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET CEP = '791000'", 2},
        {"favoured bank", {{"CODIGO_BANCO_FORNECEDOR", "3410"}}, nullptr, 3},
        {"favoured account", {{"CONTA_CORRENTE", "1234567890123"}}, nullptr, 3},
        {"favoured state", {}, "UPDATE ZORPA_MAT.FORNECEDOR SET UF = 'MSX'", 4},
        {"bar-code factor", {{"MODALIDADE_PAGAMENTO", "31"}, {"VALOR_DOCUMENTO", 10.0}, {"DIGITO_CODIGO_BARRA", "5"},
                             {"FATOR_VENCIMENTO", "10160"}, {"CAMPO_LIVRE", "1090000012345671234567000"}},
         nullptr, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        teste::conta(a, teste::kReal);
        a.pagamento(83, {{"SEQUENCIAL_CONTA_CORRENTE", 356}});
        a.item(83, c.item);
        // Runs after the payment and its item were added, since an UPDATE changes only rows that
        // exist by then.
        if (c.sql) a.exec(QString::fromUtf8(c.sql));
        // The run ends normally even so; the long line is found when the file is checked
        // afterwards.
        EXPECT_EQ(a.executa(83, kEscritor), Resultado::Concluido) << a.erro.toStdString();
        teste::rejeitadoPelaLargura(a, 83, u"PG031201.REM"_s, c.linha);
    }
}

}  // namespace
