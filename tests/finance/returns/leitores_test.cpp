// One table per reader over its bank's sample return file: the rows and
// their ID gaps, the columns of each row, the classification, the caption,
// nTipoRetorno and b_processa at the end.

#include "AmbienteRetorno.h"

#include <initializer_list>
#include <vector>

namespace {

using Colunas = std::map<QString, QString>;

// A reader, the sample file it is run on and what the window must hold afterwards. The caption,
// the type number and the button are separate fields because none follows from another: Safra
// expects "Confirmação de Agendamento" with type 0, Itau the same caption with type 1, and HSBC
// "Confirmação de Pagamentos" with type 2.
struct Caso {
    const char* nome;
    retorno::Leitor leitor;
    const char* arquivo;
    const char* legenda;
    int tipoRetorno;
    bool processa;
    // Expected rows by ID, in reading order. The IDs must be complete, since the whole sequence is
    // compared, but a row's columns may be a selection: a column left out is not checked, while
    // one given as "" must be empty.
    std::vector<std::pair<int, Colunas>> linhas;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Caso.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// The table is a function-local static, built on the first call and kept until the program ends,
// so the returned reference stays valid and no order of static initialisation matters.
const std::vector<Caso>& casos()
{
    // Row 1 as the three readers that share this record layout show it. Values are the texts of
    // the columns, so an amount has a decimal comma and no trailing zero ("12345,6"), and the
    // agency keeps its leading zero.
    static const Colunas aGenerico = {
        {"SITUACAO", "OK"}, {"AGENDAMENTO", "0"}, {"TIPO", "D"}, {"NUMERO_TITULO", "901"},
        {"ID_TITULO_PAGAR_MODALIDADE", "77"}, {"NUMERO_PAGAMENTO", "4711"}, {"FORNECEDOR", "FORNECEDOR UM"},
        {"BANCO", "237"}, {"AGENCIA", "01234"}, {"DIGITO_AGENCIA", "5"}, {"CONTA_CORRENTE", "12345"},
        {"DIGITO_CONTA_CORRENTE", "6"}, {"CAMPO_TOTAL", "237/01234-5/12345-6"}, {"VALOR_DOCUMENTO", "12345,6"},
        {"VALOR_PAGAMENTO", "12345,6"}, {"DATA_VENCIMENTO", "10/03/2025"}, {"DATA_PAGAMENTO", "17/03/2025"},
        {"FORMA_PAGAMENTO", "3"}, {"TIPO_DOCUMENTO", "0"}, {"IR1", "00"}, {"IR2", ""}, {"CGC", ""}, {"PROCESSAR", ""}};
    // Here CAMPO_TOTAL is the bank and the name, with agency and account empty. The 341 belongs to
    // the row and not to the file's bank, so the three cases use this table unchanged, without
    // comBanco.
    static const Colunas jGenerico = {
        {"SITUACAO", "OK"}, {"AGENDAMENTO", "1"}, {"NUMERO_TITULO", "902"}, {"CAMPO_TOTAL", "341/CEDENTE JOTA"},
        {"AGENCIA", ""}, {"CONTA_CORRENTE", ""}, {"VALOR_PAGAMENTO", "2500"}, {"DATA_PAGAMENTO", "17/03/2025"},
        {"DATA_VENCIMENTO", "12/03/2025"}, {"IR1", "BD"}};
    // A transfer's number goes to the transfer items, never to a title item.
    static const Colunas nTransferencia = {
        {"SITUACAO", "REJEITADO"}, {"TIPO", "T"}, {"NUMERO_TITULO", "4713"}, {"ID_TITULO_PAGAR_MODALIDADE", "0"},
        {"DATA_PAGAMENTO", ""}, {"CAMPO_TOTAL", "33/-/-"}, {"VALOR_PAGAMENTO", "42"}, {"IR1", "AG"}};
    static const std::vector<std::pair<int, Colunas>> generico = {{1, aGenerico}, {2, jGenerico}, {4, nTransferencia}};
    // Adapts a shared row to the bank of the file. The map is taken by value, so the static tables
    // stay as they are. With "237", the transfer's "33/-/-" becomes "237/-/-" and CODIGO_BANCO is
    // "237"; aGenerico keeps its "237/01234-5/12345-6" under every bank.
    auto comBanco = [](Colunas c, const char* banco) {
        // The count comes first because operator[] would insert an empty CAMPO_TOTAL into a row
        // without one, and the test would then demand that the column be empty.
        if (c.count("CAMPO_TOTAL") && c["CAMPO_TOTAL"] == "33/-/-") c["CAMPO_TOTAL"] = QString::fromLatin1(banco) + "/-/-";
        c["CODIGO_BANCO"] = QString::fromLatin1(banco);
        return c;
    };
    // The gaps in the IDs are part of what is expected: 1, 2, 4 means that something between the
    // second and third rows used up ID 3 without leaving a row. The same payment number may differ
    // in text between readers ("4711", "0004711", "000000000004711"), so copy no value from one
    // bank to another unchecked.
    static const std::vector<Caso> c = {
        {"Generico", retorno::ProcessarRetornoCNAB, "cnab240.ret", "Confirmação de Pagamentos", 0, true,
         {{1, comBanco(aGenerico, "33")}, {2, jGenerico}, {4, comBanco(nTransferencia, "33")}}},
        {"BancoDoBrasil", retorno::ProcessarRetornoBrasil, "brasil.ret", "Confirmação de Pagamentos", 0, true,
         {{1, comBanco(aGenerico, "1")}, {2, jGenerico}, {4, comBanco(nTransferencia, "1")}}},
        // The J-52 whose column 15 holds a letter is still passed over.
        {"BradescoCnab240", retorno::ProcessarRetornoBradescoCNAB, "bradesco_cnab240.ret", "Confirmação de Pagamentos",
         0, true, {{1, comBanco(aGenerico, "237")}, {2, jGenerico}, {4, comBanco(nTransferencia, "237")}}},
        {"Real", retorno::ProcessarRetornoReal, "real.ret", "Confirmação de Pagamentos", 0, true,
         {{1, {{"SITUACAO", "OK"}, {"AGENDAMENTO", ""}, {"NUMERO_PAGAMENTO", "0004711"}, {"NUMERO_TITULO", "901"},
               {"VALOR_PAGAMENTO", "12345,6"}, {"DATA_PAGAMENTO", "17/03/2025"}, {"DATA_VENCIMENTO", "17/03/2025"}}},
          // The J-52 line is read as a J record.
          {3, {{"SITUACAO", "REJEITADO"}, {"NUMERO_TITULO", "902"}, {"VALOR_PAGAMENTO", "2500"}, {"DATA_VENCIMENTO", ""}}},
          {4, {{"SITUACAO", "REJEITADO"}, {"NUMERO_PAGAMENTO", "4713"}, {"TIPO", "D"}}}}},
        {"Itau", retorno::ProcessarRetornoItau, "itau.ret", "Confirmação de Agendamento", 1, true,
         {{1, {{"SITUACAO", "OK"}, {"AGENDAMENTO", ""}, {"VALOR_DOCUMENTO", "12345,6"}, {"DATA_PAGAMENTO", "17/03/2025"}}},
          {2, {{"SITUACAO", "OK"}, {"IR1", "03"}, {"IR2", "BD"}, {"VALOR_DOCUMENTO", "2500"}}},
          // The J-52 line is looked up like a J record and uses up ID 3.
          {4, {{"SITUACAO", "REJEITADO"}, {"FORNECEDOR", "CONCESSIONARIA ITAU"}, {"AGENCIA", "1234"},
               {"CONTA_CORRENTE", "1234"}, {"CAMPO_TOTAL", "341/1234-/1234-"}, {"VALOR_PAGAMENTO", "99,9"}}}}},
        {"Santander", retorno::ProcessarRetornoSantander, "santander.ret", "Confirmação de Pagamentos", 0, true,
         {{1, {{"SITUACAO", "OK"}, {"IR1", "03"}, {"IR2", "00"}, {"NUMERO_PAGAMENTO", "4711"}}},
          {2, {{"SITUACAO", "REJEITADO"}, {"FORNECEDOR", "FAVORECIDO I"}, {"BANCO", "33"}, {"VALOR_PAGAMENTO", "777"},
               {"DATA_VENCIMENTO", "17/03/2025"}, {"CAMPO_TOTAL", "33/FAVORECIDO I"}}},
          // An O record's bank is the file's, whatever its bar code holds.
          {3, {{"SITUACAO", "OK"}, {"BANCO", "33"}, {"CAMPO_TOTAL", "33/CONCESSIONARIA"}}}}},
        {"HSBC", retorno::ProcessarRetornoHSBC, "hsbc.ret", "Confirmação de Pagamentos", 2, true,
         {{1, {{"SITUACAO", "OK"}, {"TIPO", "D"}, {"TIPO_DOCUMENTO", "20"}, {"FORMA_PAGAMENTO", "3"},
               {"VALOR_PAGAMENTO", "12345,67"}, {"DATA_VENCIMENTO", "17/03/2025"}, {"DATA_PAGAMENTO", "17/03/2025"},
               {"IR1", "00"}, {"IR2", ""}, {"CAMPO_TOTAL", "399/01234-/12345-6"}}},
          {2, {{"SITUACAO", "REJEITADO"}, {"VALOR_PAGAMENTO", "2500"}, {"NUMERO_TITULO", "902"}}},
          {3, {{"SITUACAO", "OK"}, {"TIPO", "T"}, {"TIPO_DOCUMENTO", "50"}, {"NUMERO_TITULO", "4713"},
               {"ID_TITULO_PAGAR_MODALIDADE", "0"}, {"VALOR_PAGAMENTO", "300"}}}}},
        {"Bradesco500", retorno::ProcessarRetornoBradesco, "bradesco500.ret", "Confirmação de Pagamentos", 2, true,
         {{1, {{"SITUACAO", "OK"}, {"TIPO", "D"}, {"NUMERO_PAGAMENTO", "000000000004711"}, {"CGC", "12345678000199"},
               {"ID_TITULO_PAGAR_MODALIDADE", "77"}, {"NUMERO_TITULO", "NF 1234"}, {"VALOR_PAGAMENTO", "12345,6"},
               {"DATA_PAGAMENTO", "17/03/2025"}, {"DATA_VENCIMENTO", "10/03/2025"}, {"CAMPO_TOTAL", "237/01234-5/12345-06"},
               {"TIPO_DOCUMENTO", "1"}, {"FORMA_PAGAMENTO", "1"}, {"CODIGO_BANCO", "237"}}},
          {3, {{"SITUACAO", "REJEITADO"}, {"TIPO", "T"}, {"ID_TITULO_PAGAR_MODALIDADE", "0"}}},
          // Payment form 30: the field is the tracking code; the item is the modality's.
          {4, {{"SITUACAO", "OK"}, {"TIPO", "X"}, {"NUMERO_PAGAMENTO", "4715"}, {"ID_TITULO_PAGAR_MODALIDADE", "79"}}}}},
        {"Safra", retorno::ProcessarRetornoSafra, "safra.ret", "Confirmação de Agendamento", 0, true,
         {{1, {{"SITUACAO", "OK"}, {"TIPO", "D"}, {"IR1", "12"}, {"IR2", "AB1"}, {"IR3", "X01"}, {"IR4", ""},
               {"IR5", ""}, {"NUMERO_PAGAMENTO", "4711"}, {"NUMERO_TITULO", "TIT0001"}, {"VALOR_PAGAMENTO", "12345,6"},
               {"DATA_PAGAMENTO", "17/03/2025"}, {"DATA_VENCIMENTO", "31/12/2024"}, {"CAMPO_TOTAL", "422/0001234/12345"},
               {"CODIGO_BANCO", "422"}}},
          // Kind C carries no payment date: never classified.
          {3, {{"SITUACAO", ""}, {"BANCO", "422"}}},
          // A code outside the accepted list is no payment, whatever the "00" the columns start with.
          {6, {{"SITUACAO", "REJEITADO"}, {"IR1", "00"}, {"DATA_PAGAMENTO", ""}}}}},
        {"Unibanco", retorno::ProcessarRetornoUnibanco, "unibanco.ret", "Confirmação de Agendamento", 0, true,
         {{1, {{"SITUACAO", "OK"}, {"PROCESSAR", "1"}, {"DATA_PAGAMENTO", "17/03/2025"}, {"IR1", ""},
               {"CAMPO_TOTAL", "409/1234/12345-7/FORNECEDOR UNI"}, {"CODIGO_BANCO", "409"}, {"FORMA_PAGAMENTO", ""},
               {"VALOR_DOCUMENTO", "12345,6"}}},
          {2, {{"SITUACAO", ""}, {"PROCESSAR", "0"}, {"CAMPO_TOTAL", "237/1234-5/12345-6"}, {"VALOR_PAGAMENTO", "42"}}},
          {4, {{"SITUACAO", "OK"}, {"CAMPO_TOTAL", "409/DARF/CONTRIBUINTE UNI"}, {"DATA_VENCIMENTO", "17/05/2024"},
               {"DATA_PAGAMENTO", "17/05/2024"}}},
          {5, {{"SITUACAO", "REJEITADO"}, {"IR1", "AB"}, {"CAMPO_TOTAL", "237/FAVORECIDO UNI"}}}}},
    };
    return c;
}

// Holds no state of its own: the test body creates its environment, so no case sees the rows or
// the window of another.
class Leitores : public ::testing::TestWithParam<Caso> {};

TEST_P(Leitores, LeAAmostraDoBanco)
{
    const Caso& c = GetParam();
    teste::AmbienteRetorno a;
    // Taken before the reading, to be compared with a second one at the end.
    const QString antes = a.retrato();
    // A button left enabled before must reflect this reading only.
    a.janela->b_processa->SetEnabled(!c.processa);
    // An empty text means the reading succeeded; a failure comes back as its message. The test
    // stops here on failure, as the checks below need the rows.
    ASSERT_EQ(a.le(c.leitor, teste::amostra(c.arquivo)), QString());

    // Compared as a sequence, so a missing, extra or reordered row fails. For Real the result must
    // be exactly 1, 3, 4.
    std::vector<int> esperados;
    for (const auto& [id, colunas] : c.linhas) esperados.push_back(id);
    EXPECT_EQ(a.ids(), esperados);
    // A local copy, because the lookups below use operator[], which adds an empty entry for an ID
    // or column that is absent. The comparison of IDs above is what reports a missing row by
    // itself.
    auto linhas = a.linhas();
    for (const auto& [id, colunas] : c.linhas)
        for (const auto& [coluna, valor] : colunas)
            EXPECT_EQ(linhas[id][coluna], valor) << "ID " << id << ", " << coluna.toStdString();
    // The captions hold accented letters in UTF-8; read as Latin-1, the "ç" would become two
    // characters and the comparison would fail.
    EXPECT_EQ(a.janela->Label8->text(), QString::fromUtf8(c.legenda));
    EXPECT_EQ(a.janela->nTipoRetorno, c.tipoRetorno);
    // Each entry of the table expects true, so the button was disabled before the reading and a
    // reader that leaves it alone fails here.
    EXPECT_EQ(a.janela->b_processa->Enabled(), c.processa);
    // The rows wait in the cache for the host; nothing was written.
    EXPECT_TRUE(a.janela->Q_Retorno.UpdatesPending());
    // Record numbers start at 1: the result must stand on its first row once the reading and the
    // checks above are done.
    EXPECT_EQ(a.janela->Q_Retorno.RecNo(), 1);
    EXPECT_EQ(a.retrato(), antes);
    // A reader reports through the text it returns and the window's state, without opening a
    // dialog.
    EXPECT_EQ(a.seams.dialogs->count(), 0);
}

// The case's name becomes the last part of the test's name, as in
// Bancos/Leitores.LeAAmostraDoBanco/Itau. GoogleTest needs these names to be unique and made of
// ASCII letters, digits or underscores, so a new entry's name can have no blank, hyphen or accent.
INSTANTIATE_TEST_SUITE_P(Bancos, Leitores, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
