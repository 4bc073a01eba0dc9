/*
 * Gives tests two ways to read a payment file: by field, through difere and campo with one of the
 * tables, and as a whole, through the four estrutura functions. The tables hold only name, 1-based
 * start and width, so a constant or a blank is compared only when a test names it. The structural
 * functions use column numbers directly, not the tables, so a moved column has to be changed in
 * both places. Three of them go through basico first and add up totals only when it found nothing
 * wrong. Failures come back as text, and an empty string means success.
 */
#pragma once
// The reader's side of the bank layouts of 400 (Safra), 500 (Bradesco
// Pag-For), 320 (Unibanco) and 600 columns (Citibank): each record kind's
// fields by name, position and width, typed in from the layouts on their
// own (the writers' code is not used), and a structural reading of each
// file as the bank would make it: widths, line ends, record order,
// sequences, and the trailer's counts and totals against the details.

#include "LeitorCnab240.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace leitor::larguras {

using Campos = std::vector<Campo>;

// ---------------------------------------------------------------- Safra, 400
namespace safra {
// The fields follow one another without a gap, so each start is the previous start plus its width;
// the last one, 395 with 6 columns, ends at 400.
inline const Campos cabecalho = {
    {"TIPO", 1, 1}, {"OPERACAO", 2, 1}, {"LITERAL_REMESSA", 3, 7}, {"SERVICO", 10, 2}, {"LITERAL_SERVICO", 12, 15},
    {"EMPRESA_ID", 27, 8}, {"FIXO_S", 35, 1}, {"BRANCOS1", 36, 2}, {"AGENCIA", 38, 7}, {"BRANCOS2", 45, 2},
    {"EMPRESA", 47, 30}, {"BANCO", 77, 3}, {"NOME_BANCO", 80, 15}, {"DATA", 95, 6}, {"BRANCOS3", 101, 287},
    {"FIXO_S2", 388, 1}, {"NUMERO_PAGAMENTO", 389, 6}, {"SEQUENCIA", 395, 6}};
// Positions 1-142 and 395-400 of every detail.
inline Campos detalhe(Campos forma)
{
    // The list leaves 143-394 open: forma has to cover those 252 columns with what is particular
    // to one kind of payment.
    Campos c = {{"TIPO", 1, 1}, {"TIPO_INSCRICAO", 2, 2}, {"INSCRICAO", 4, 14}, {"EMPRESA_ID", 18, 8},
                {"BRANCOS1", 26, 3}, {"AGENCIA", 29, 7}, {"BRANCOS2", 36, 2}, {"USO_EMPRESA", 38, 25},
                {"DOCUMENTO_FAVORECIDO", 63, 14}, {"TIPO_DOCUMENTO", 77, 3}, {"NUMERO_TITULO", 80, 10},
                {"FIXO_1", 90, 1}, {"BRANCOS3", 91, 16}, {"TIPO_PESSOA", 107, 1}, {"FIXO_C", 108, 1},
                {"FORMA", 109, 2}, {"TITULO", 111, 10}, {"VENCIMENTO", 121, 6}, {"VALOR", 127, 13},
                {"MODALIDADE", 140, 3}, {"SEQUENCIA", 395, 6}};
    // Inserting before the last element keeps SEQUENCIA at the end and the list in column order.
    // The list is never empty, so end() - 1 is valid.
    c.insert(c.end() - 1, forma.begin(), forma.end());
    return c;
}
// ISPB at 209-216 lies where the bank slip has blanks. The check digit of the payee's branch is
// far from the branch itself: 392, against 146-152.
inline const Campos credito = detalhe({
    {"BANCO_FAVORECIDO", 143, 3}, {"AGENCIA_FAVORECIDO", 146, 7}, {"ZEROS1", 153, 3}, {"CONTA_FAVORECIDO", 156, 10},
    {"BRANCOS4", 166, 20}, {"AGENCIA_EMPRESA", 186, 7}, {"BRANCOS5", 193, 16}, {"ISPB", 209, 8},
    {"BRANCOS6", 217, 31}, {"ZEROS2", 248, 16}, {"FAVORECIDO", 264, 30}, {"BRANCOS7", 294, 54},
    {"ZEROS3", 348, 13}, {"DATA_PAGAMENTO", 361, 6}, {"VALOR_PAGAMENTO", 367, 13}, {"MOEDA", 380, 4},
    {"BRANCOS8", 384, 8}, {"DV_AGENCIA_FAVORECIDO", 392, 1}, {"BRANCOS9", 393, 2}});
// A cheque names no payee bank or account, so 143-165 is one run of zeros over the columns where a
// credit has them.
inline const Campos cheque = detalhe({
    {"ZEROS1", 143, 23}, {"BRANCOS4", 166, 20}, {"ZEROS2", 186, 7}, {"BRANCOS5", 193, 55}, {"ZEROS3", 248, 16},
    {"FAVORECIDO", 264, 30}, {"BRANCOS6", 294, 54}, {"ZEROS4", 348, 13}, {"DATA_PAGAMENTO", 361, 6},
    {"VALOR_PAGAMENTO", 367, 13}, {"MOEDA", 380, 4}, {"BRANCOS7", 384, 11}});
// DESCONTOS at 251-263 and ACRESCIMOS at 348-360 fall on columns that the credit and the cheque
// name as zeros; estruturaSafra reads both amounts only from this shape. CODIGO_BARRAS is kept
// whole, 44 columns from 304 to 347.
inline const Campos boleto = detalhe({
    {"BANCO_BOLETO", 143, 3}, {"ZEROS1", 146, 20}, {"BRANCOS4", 166, 20}, {"AGENCIA_EMPRESA", 186, 7},
    {"NOSSO_NUMERO", 193, 16}, {"BRANCOS5", 209, 39}, {"BANCO_BOLETO2", 248, 3}, {"DESCONTOS", 251, 13},
    {"FAVORECIDO", 264, 30}, {"BRANCOS6", 294, 10}, {"CODIGO_BARRAS", 304, 44}, {"ACRESCIMOS", 348, 13},
    {"DATA_PAGAMENTO", 361, 6}, {"VALOR_PAGAMENTO", 367, 13}, {"MOEDA", 380, 4}, {"BRANCOS7", 384, 11}});
// The total appears twice, at 125-139 and 365-379, and both copies have to agree with the details.
// Totals are 15 wide where the amounts they sum are 13.
inline const Campos trailer = {
    {"TIPO", 1, 1}, {"BRANCOS1", 2, 123}, {"TOTAL", 125, 15}, {"BRANCOS2", 140, 109}, {"ACRESCIMOS", 249, 15},
    {"BRANCOS3", 264, 82}, {"DESCONTOS", 346, 15}, {"BRANCOS4", 361, 4}, {"TOTAL2", 365, 15},
    {"BRANCOS5", 380, 15}, {"SEQUENCIA", 395, 6}};
}  // namespace safra

// ---------------------------------------------------------- Bradesco, 500
namespace bradesco {
// DATA is eight wide here, while the Safra and Unibanco headers have six, so an expected date has
// to be written in the form of its bank.
inline const Campos cabecalho = {
    {"TIPO", 1, 1}, {"EMPRESA_ID", 2, 8}, {"TIPO_INSCRICAO", 10, 1}, {"CNPJ", 11, 15}, {"EMPRESA", 26, 40},
    {"SERVICO", 66, 2}, {"ORIGEM", 68, 1}, {"NUMERO_REMESSA", 69, 5}, {"RETORNO", 74, 5}, {"DATA", 79, 8},
    {"HORA", 87, 6}, {"DENSIDADE", 93, 5}, {"UNIDADE", 98, 3}, {"MICRO", 101, 5}, {"PROCESSAMENTO", 106, 1},
    {"USO_EMPRESA", 107, 74}, {"USO_BANCO", 181, 80}, {"BRANCOS", 261, 234}, {"SEQUENCIA", 495, 6}};
// One table serves every kind of payment, unlike the other banks with several detail shapes. FATOR
// at 191-194 and VALOR_DOCUMENTO at 195-204 stand beside VALOR_PAGAMENTO at 205-219, and only the
// last of them enters the trailer's total.
inline const Campos detalhe = {
    {"TIPO", 1, 1}, {"TIPO_INSCRICAO", 2, 1}, {"INSCRICAO", 3, 15}, {"FORNECEDOR", 18, 30},
    {"ENDERECO", 48, 40}, {"CEP", 88, 8}, {"BANCO", 96, 3}, {"AGENCIA", 99, 5}, {"DV_AGENCIA", 104, 1},
    {"CONTA", 105, 13}, {"DV_CONTA", 118, 2}, {"NUMERO_PAGAMENTO", 120, 16}, {"CARTEIRA", 136, 3},
    {"NOSSO_NUMERO", 139, 12}, {"BRANCOS1", 151, 15}, {"VENCIMENTO", 166, 8}, {"EMISSAO", 174, 8},
    {"LIMITE_DESCONTO", 182, 8}, {"ZERO", 190, 1}, {"FATOR", 191, 4}, {"VALOR_DOCUMENTO", 195, 10},
    {"VALOR_PAGAMENTO", 205, 15}, {"DESCONTO", 220, 15}, {"ACRESCIMO", 235, 15}, {"TIPO_DOCUMENTO", 250, 2},
    {"NUMERO_NOTA", 252, 10}, {"SERIE", 262, 2}, {"MODALIDADE", 264, 2}, {"DATA_EFETIVACAO", 266, 8},
    {"MOEDA", 274, 3}, {"SITUACAO", 277, 2}, {"INFORMACAO_RETORNO", 279, 10}, {"TIPO_MOVIMENTO", 289, 1},
    {"CODIGO_MOVIMENTO", 290, 2}, {"HORARIO_CONSULTA", 292, 4}, {"SALDO", 296, 15}, {"TAXA", 311, 15},
    {"BRANCOS2", 326, 6}, {"SACADOR", 332, 40}, {"BRANCO3", 372, 1}, {"NIVEL", 373, 1},
    {"INFORMACAO_COMPLEMENTAR", 374, 40}, {"AREA", 414, 2}, {"USO_EMPRESA", 416, 35}, {"BRANCOS4", 451, 22},
    {"LANCAMENTO", 473, 5}, {"BRANCO5", 478, 1}, {"TIPO_CONTA", 479, 1}, {"CONTA_COMPLEMENTAR", 480, 7},
    {"BRANCOS6", 487, 8}, {"SEQUENCIA", 495, 6}};
// TOTAL has 17 columns, 8-24, two more than the payment amounts it sums.
inline const Campos trailer = {
    {"TIPO", 1, 1}, {"QUANTIDADE", 2, 6}, {"TOTAL", 8, 17}, {"BRANCOS", 25, 470}, {"SEQUENCIA", 495, 6}};
}  // namespace bradesco

// ---------------------------------------------------------- Unibanco, 320
namespace unibanco {
// The account is split into branch 26-29, number 30-35 and check digit 36, the same 4+6+1 widths
// as in the details.
inline const Campos cabecalho = {
    {"TIPO", 1, 1}, {"OPERACAO", 2, 1}, {"LITERAL_REMESSA", 3, 7}, {"SERVICO", 10, 2}, {"LITERAL_SERVICO", 12, 14},
    {"AGENCIA", 26, 4}, {"CONTA", 30, 6}, {"DV_CONTA", 36, 1}, {"EMPRESA", 37, 30}, {"BANCO", 67, 18},
    {"DATA", 85, 6}, {"BRANCOS", 91, 224}, {"SEQUENCIA", 315, 6}};
// The paying account (2-12), the operation and the amount (51-67) and the
// sequence: common to the type-2 details.
inline Campos tipo2(Campos proprios)
{
    // Leaves gaps that the caller's fields have to fill: 13-50, 68-82, 95-234, 237-258, 261-262
    // and 281-314. A field placed outside them would overlap a common one.
    Campos c = {{"TIPO", 1, 1}, {"AGENCIA", 2, 4}, {"CONTA", 6, 6}, {"DV_CONTA", 12, 1}, {"FIXO_4", 51, 1},
                {"FIXO_0", 52, 1}, {"OPERACAO", 53, 1}, {"FINALIDADE", 54, 1}, {"VALOR", 55, 13},
                {"DATA_GERACAO", 83, 6}, {"DATA_PAGAMENTO", 89, 6}, {"FIXO_14", 235, 2}, {"FIXO_01", 259, 2},
                {"CONTROLE", 263, 18}, {"SEQUENCIA", 315, 6}};
    // The particular fields go after SEQUENCIA, so the list is not in column order. That does no
    // harm here, since lookups go by name and each entry carries its own start.
    c.insert(c.end(), proprios.begin(), proprios.end());
    return c;
}
// The postal code is in two pieces: its first five digits at 172-176 and the other three in
// CEP_SUFIXO at 30-32. The payee's check digits come last, branch at 313 and account at 314.
inline const Campos m01 = tipo2({
    {"BRANCOS1", 13, 17}, {"CEP_SUFIXO", 30, 3}, {"BANCO_FAVORECIDO", 33, 4}, {"AGENCIA_FAVORECIDO", 37, 4},
    {"CONTA_FAVORECIDO", 41, 10}, {"CHAVE", 68, 15}, {"FAVORECIDO", 95, 30}, {"ENDERECO", 125, 30},
    {"CIDADE", 155, 15}, {"UF", 170, 2}, {"CEP", 172, 5}, {"BRANCOS2", 177, 20}, {"NOME_AGENCIA", 197, 20},
    {"ZEROS1", 217, 3}, {"NUMERO_TITULO", 220, 15}, {"BRANCOS3", 237, 11}, {"ZEROS2", 248, 11},
    {"FIXO_0B", 261, 1}, {"BRANCO4", 262, 1}, {"PESSOA", 281, 2}, {"CNPJ", 283, 14}, {"BRANCOS5", 297, 10},
    {"CEP2", 307, 5}, {"BRANCO6", 312, 1}, {"DV_AGENCIA_FAVORECIDO", 313, 1}, {"DV_CONTA_FAVORECIDO", 314, 1}});
// Has no address: 125-219 is one blank run where m01 has street, city and branch name.
// CODIGO_FINALIDADE takes 307-311, which m01 uses for CEP2.
inline const Campos m02 = tipo2({
    {"BRANCOS1", 13, 20}, {"BANCO_FAVORECIDO", 33, 4}, {"AGENCIA_FAVORECIDO", 37, 4}, {"CONTA_FAVORECIDO", 41, 10},
    {"CHAVE", 68, 15}, {"FAVORECIDO", 95, 30}, {"BRANCOS2", 125, 95}, {"NUMERO_TITULO", 220, 15},
    {"BRANCOS3", 237, 11}, {"ZEROS2", 248, 11}, {"FIXO_0B", 261, 1}, {"BRANCO4", 262, 1}, {"PESSOA", 281, 2},
    {"CNPJ", 283, 14}, {"BRANCOS5", 297, 10}, {"CODIGO_FINALIDADE", 307, 5}, {"BRANCOS6", 312, 2},
    {"DV_CONTA_FAVORECIDO", 314, 1}});
// CODIGO_OC and VENCIMENTO share 237-247, blank in m01 and m02, and CHAVE2 at 281-300 replaces the
// payee's registration.
inline const Campos m03 = tipo2({
    {"BRANCOS1", 13, 20}, {"BANCO_FAVORECIDO", 33, 4}, {"AGENCIA_FAVORECIDO", 37, 4}, {"CONTA_FAVORECIDO", 41, 10},
    {"CHAVE", 68, 15}, {"FAVORECIDO", 95, 30}, {"BRANCOS2", 125, 95}, {"NUMERO_OC", 220, 15},
    {"CODIGO_OC", 237, 5}, {"VENCIMENTO", 242, 6}, {"ZEROS2", 248, 11}, {"BRANCOS4", 261, 2},
    {"CHAVE2", 281, 20}, {"BRANCOS5", 301, 13}, {"DV_CONTA_FAVORECIDO", 314, 1}});
// Carries the address columns of m01 but no account: 41-50 is zeros, and 297-314 is blank with no
// check digits.
inline const Campos m04 = tipo2({
    {"BRANCOS1", 13, 17}, {"CEP_SUFIXO", 30, 3}, {"BANCO_FAVORECIDO", 33, 4}, {"AGENCIA_FAVORECIDO", 37, 4},
    {"ZEROS_CONTA", 41, 10}, {"CHAVE", 68, 15}, {"FAVORECIDO", 95, 30}, {"ENDERECO", 125, 30},
    {"CIDADE", 155, 15}, {"UF", 170, 2}, {"CEP", 172, 5}, {"BRANCOS2", 177, 43}, {"NUMERO_TITULO", 220, 15},
    {"BRANCOS3", 237, 11}, {"ZEROS2", 248, 11}, {"BRANCOS4", 261, 2}, {"PESSOA", 281, 2}, {"CNPJ", 283, 14},
    {"BRANCOS5", 297, 18}});
// From here to m07 the details are tributes: CHAVE moves to 248-258 and shrinks to 11 columns,
// because the taxpayer's number takes 69-82. RECEITA_BRUTA and PERCENTUAL use 33-50, where
// payments have the payee's bank and account.
inline const Campos m05 = tipo2({
    {"BRANCOS1", 13, 20}, {"RECEITA_BRUTA", 33, 13}, {"PERCENTUAL", 46, 5}, {"FIXO_2", 68, 1},
    {"CONTRIBUINTE", 69, 14}, {"NOME_CONTRIBUINTE", 95, 30}, {"CODIGO_RECEITA", 125, 4}, {"PERIODO", 129, 8},
    {"PRINCIPAL", 137, 13}, {"MULTA", 150, 13}, {"JUROS", 163, 13}, {"BRANCOS2", 176, 59}, {"FIXO_1", 237, 1},
    {"BRANCOS3", 238, 10}, {"CHAVE", 248, 11}, {"BRANCOS4", 261, 2}, {"BRANCOS5", 281, 34}});
// Shares the amounts of m05 at 137-175 but has a 17-column REFERENCIA at 33-49 and a VENCIMENTO of
// eight columns at 240-247, against six at 242-247 in m03 and m31.
inline const Campos m06 = tipo2({
    {"BRANCOS1", 13, 20}, {"REFERENCIA", 33, 17}, {"BRANCO", 50, 1}, {"TIPO_CONTRIBUINTE", 68, 1},
    {"CONTRIBUINTE", 69, 14}, {"NOME_CONTRIBUINTE", 95, 30}, {"CODIGO_RECEITA", 125, 4}, {"PERIODO", 129, 8},
    {"PRINCIPAL", 137, 13}, {"MULTA", 150, 13}, {"JUROS", 163, 13}, {"BRANCOS2", 176, 59}, {"FIXO_1", 237, 1},
    {"BRANCOS3", 238, 2}, {"VENCIMENTO", 240, 8}, {"CHAVE", 248, 11}, {"BRANCOS4", 261, 2},
    {"BRANCOS5", 281, 34}});
// PERIODO is six wide instead of eight, so the three amounts start two columns earlier than in m05
// and m06: 135, 148 and 161.
inline const Campos m07 = tipo2({
    {"BRANCOS1", 13, 38}, {"TIPO_DOCUMENTO", 68, 1}, {"CONTRIBUINTE", 69, 14}, {"NOME_CONTRIBUINTE", 95, 30},
    {"CODIGO_RECEITA", 125, 4}, {"PERIODO", 129, 6}, {"BRUTO", 135, 13}, {"REDUCOES", 148, 13},
    {"ACRESCIMOS", 161, 13}, {"BRANCOS2", 174, 61}, {"FIXO_2", 237, 1}, {"BRANCOS3", 238, 10}, {"CHAVE", 248, 11},
    {"BRANCOS4", 261, 2}, {"BRANCOS5", 281, 34}});
// The CB_ fields split a 44-digit barcode over 125-168: 3+1+1+4+10+25. The payee's branch and
// account are at 281-300, and 37-50, where m01 has them, is blank.
inline const Campos m31 = tipo2({
    {"BRANCOS1", 13, 20}, {"BANCO_FAVORECIDO", 33, 4}, {"BRANCOS2", 37, 14}, {"CHAVE", 68, 15},
    {"FAVORECIDO", 95, 30}, {"CB_BANCO", 125, 3}, {"CB_MOEDA", 128, 1}, {"CB_DV", 129, 1}, {"CB_FATOR", 130, 4},
    {"CB_VALOR", 134, 10}, {"CB_CAMPO_LIVRE", 144, 25}, {"BRANCOS3", 169, 28}, {"NOSSO_NUMERO", 197, 20},
    {"BRANCOS4", 217, 3}, {"NUMERO_TITULO", 220, 15}, {"BRANCOS5", 237, 5}, {"VENCIMENTO", 242, 6},
    {"ZEROS", 248, 11}, {"BRANCOS6", 261, 2}, {"AGENCIA_FAVORECIDO", 281, 5}, {"CONTA_FAVORECIDO", 286, 15},
    {"BRANCOS7", 301, 14}});
// Written out in full because it shares little with tipo2: it starts with three accounts of 4+6+1
// columns at 2-12, 13-23 and 24-34. Its amount is at 142-154, the columns estruturaUnibanco reads
// from a type-1 detail.
inline const Campos m30 = {
    {"TIPO", 1, 1}, {"AGENCIA", 2, 4}, {"CONTA", 6, 6}, {"DV_CONTA", 12, 1}, {"AGENCIA2", 13, 4},
    {"CONTA2", 17, 6}, {"DV_CONTA2", 23, 1}, {"AGENCIA3", 24, 4}, {"CONTA3", 28, 6}, {"DV_CONTA3", 34, 1},
    {"FIXO_01", 35, 2}, {"BRANCOS1", 37, 7}, {"CHAVE", 44, 25}, {"FIXO_14", 69, 2}, {"FIXO_01B", 71, 2},
    {"NOSSO_NUMERO", 73, 11}, {"DATA_PAGAMENTO", 84, 6}, {"VALOR_DOCUMENTO", 90, 13}, {"JUROS", 103, 13},
    {"ZEROS", 116, 13}, {"REDUCOES", 129, 13}, {"VALOR", 142, 13}, {"ACRESCIMOS", 155, 13},
    {"BRANCOS2", 168, 147}, {"SEQUENCIA", 315, 6}};
// Two different counts: QUANTIDADE at 2-7 is of the details alone, while SEQUENCIA1 at 21-26 is of
// all lines, like the record's own sequence at 315.
inline const Campos trailer = {
    {"TIPO", 1, 1}, {"QUANTIDADE", 2, 6}, {"TOTAL", 8, 13}, {"SEQUENCIA1", 21, 6}, {"BRANCOS", 27, 288},
    {"SEQUENCIA", 315, 6}};
}  // namespace unibanco

// ---------------------------------------------------------- Citibank, 600
namespace citibank {
// Record types have three letters here, so TIPO is 1-3 and not a single digit. The sequence is
// eight wide and sits near the front, at 41-48, not at the end of the line.
inline const Campos pay = {
    {"TIPO", 1, 3}, {"FIXO_076", 4, 3}, {"CONTA", 7, 10}, {"DATA_PAGAMENTO", 17, 6}, {"CAMARA", 23, 3},
    {"CHAVE", 26, 15}, {"SEQUENCIA", 41, 8}, {"CNPJ", 49, 14}, {"MOEDA", 63, 3}, {"BRANCOS1", 66, 10},
    {"VALOR", 76, 15}, {"ZEROS1", 91, 6}, {"BRANCOS2", 97, 60}, {"ZEROS2", 157, 6}, {"TIPO_DOCUMENTO", 163, 2},
    {"FIXO_01", 165, 2}, {"FAVORECIDO", 167, 80}, {"ENDERECO", 247, 30}, {"CIDADE", 277, 15}, {"UF", 292, 2},
    {"CEP", 294, 8}, {"ZEROS3", 302, 11}, {"BANCO_FAVORECIDO", 313, 3}, {"AGENCIA_FAVORECIDO", 316, 4},
    {"BRANCOS3", 320, 4}, {"CONTA_FAVORECIDO", 324, 15}, {"BRANCO4", 339, 1}, {"FIXO_01B", 340, 2},
    {"BRANCOS5", 342, 47}, {"ZEROS4", 389, 45}, {"CONTA_CITIBANK", 434, 10}, {"INDICADOR_CITIBANK", 444, 2},
    {"FILIAL", 446, 3}, {"LINHA_DIGITAVEL", 449, 50}, {"BRANCOS6", 499, 102}};
// Ends at column 100, not 600, and has no sequence field; the number of payments is given twice,
// at 4-18 and 49-63.
inline const Campos trl = {
    {"TIPO", 1, 3}, {"QUANTIDADE", 4, 15}, {"TOTAL", 19, 15}, {"ZEROS", 34, 15}, {"QUANTIDADE2", 49, 15},
    {"BRANCOS", 64, 37}};
}  // namespace citibank

// Empty when every expected field of the record holds its value; otherwise
// one line per field that differs (or that the table does not have).
inline std::string difere(const QByteArray& linha, const Campos& campos, const Esperado& esperado)
{
    // Differences are collected and not returned at the first one, so a failed test shows all
    // wrong fields of the record together.
    QStringList erros;
    for (const auto& [nome, valor] : esperado) {
        const Campo* campo = nullptr;
        // The scan runs through the whole table, so if a name occurred twice the last entry would
        // count, where campo takes the first. Names have to be unique within a table for the two
        // to agree.
        for (const Campo& c : campos)
            if (nome == QString::fromLatin1(c.nome)) campo = &c;
        // A name the table lacks is reported as an error of its own, so a misspelt expectation
        // fails and is not passed over.
        if (!campo) {
            erros << QStringLiteral("o registro não tem o campo %1").arg(nome);
            continue;
        }
        // The text is compared exactly as trecho gives it, with no trimming here, so the expected
        // value has to include any padding trecho keeps.
        const QString lido = trecho(linha, campo->inicio, campo->largura);
        // The range in the message is inclusive: a field at 127 with width 13 prints as 127-139.
        // The two texts go into one arg call so that a percent sign inside the first is not taken
        // for a placeholder.
        if (lido != valor)
            erros << QStringLiteral("%1 (%2-%3): esperado '%4', lido '%5'")
                         .arg(nome).arg(campo->inicio).arg(campo->inicio + campo->largura - 1).arg(valor, lido);
    }
    return erros.join(u'\n').toStdString();
}

// Reads one field for tests that compute with it or compare it themselves; difere suits a list of
// expected values.
inline QString campo(const QByteArray& linha, const Campos& campos, const char* nome)
{
    for (const Campo& c : campos)
        if (qstrcmp(c.nome, nome) == 0) return trecho(linha, c.inicio, c.largura);
    // The text names the missing field, so a comparison with a real value fails and shows the
    // misspelt name; no exception or null string is involved.
    return QStringLiteral("<sem campo %1>").arg(QString::fromLatin1(nome));
}

// Columns are 1-based, as in the tables. The widest field read through this here has 17 digits,
// which fits a qint64.
inline qint64 numero(const QByteArray& linha, int inicio, int largura)
{
    bool ok = false;
    const qint64 n = trecho(linha, inicio, largura).toLongLong(&ok);
    // Text that is not a number gives -1, which no line number or count can equal, so a blank
    // sequence or count fails its comparison. Zeros give 0: 0000000012345 reads as 12345 and a
    // field of zeros as 0.
    return ok ? n : -1;
}

// Lines of a whole width, ended by CR LF; a header and a trailer around the
// details; every record's sequence at `posSequencia` its line number. The
// caller adds the bank's own totals.
inline QStringList basico(const QList<QByteArray>& ls, const QStringList& errosLinhas, int largura, int posSequencia,
                          char tipoCabecalho, const QString& tiposDetalhe)
{
    // Starts from what linhas already reported, so errors in line ends and errors in content reach
    // the caller in one list.
    QStringList erros = errosLinhas;
    // With fewer than two lines there cannot be both a header and a trailer. The error also keeps
    // the callers from going on to ls.last() with an empty list.
    if (ls.size() < 2) erros << QStringLiteral("arquivo com %1 linhas").arg(ls.size());
    for (int i = 0; i < ls.size(); ++i) {
        const QByteArray& l = ls[i];
        const int n = i + 1;
        // A wrong width is reported and the other checks still run, so one bad line may give
        // several messages.
        if (l.size() != largura) erros << QStringLiteral("linha %1 com %2 posições").arg(n).arg(l.size());
        // An empty line has no first character to read. The question mark stands in for it and
        // matches no header, trailer or detail type used here.
        const char tipo = l.isEmpty() ? '?' : l[0];
        if (n == 1 && tipo != tipoCabecalho) erros << QStringLiteral("linha 1 não é o header");
        // The first and last tests are independent, so a file of one line is held to both and
        // fails at least one.
        if (n == ls.size() && tipo != '9') erros << QStringLiteral("última linha não é o trailer");
        // Each character of tiposDetalhe is an accepted type: with 12, both type 1 and type 2
        // pass. Header and trailer lines are left out of this test.
        if (n > 1 && n < ls.size() && !tiposDetalhe.contains(QLatin1Char(tipo)))
            erros << QStringLiteral("linha %1 de tipo %2").arg(n).arg(QLatin1Char(tipo));
        // Counting starts at 1 with the header: in a file of three details they carry 2, 3 and 4,
        // and the trailer 5.
        if (numero(l, posSequencia, 6) != n)
            erros << QStringLiteral("linha %1 com sequência %2").arg(n).arg(trecho(l, posSequencia, 6));
    }
    return erros;
}

// A Safra file: sequences, and the trailer's totals against the details
// (the payment values of every item; additions and discounts of the
// bank-slip shape, the details whose modality is not CC, DOC, TED or CHQ).
inline std::string estruturaSafra(const QByteArray& arquivo)
{
    QStringList errosLinhas;
    // Must come before basico, which takes the list of errors that this call fills.
    const QList<QByteArray> ls = linhas(arquivo, &errosLinhas);
    QStringList erros = basico(ls, errosLinhas, 400, 395, '0', QStringLiteral("1"));
    // Past this test there are at least two lines, each 400 wide, so last() and the fixed columns
    // below can be read without further checks.
    if (erros.isEmpty()) {
        qint64 total = 0, acrescimos = 0, descontos = 0;
        // Skips the header at 0 and stops before the trailer; a file with no details leaves all
        // sums at 0, which the trailer then has to show.
        for (int i = 1; i + 1 < ls.size(); ++i) {
            // Sums VALOR_PAGAMENTO at 367-379, not VALOR at 127-139. Amounts are added as whole
            // numbers of the last digit, so there is no rounding.
            total += numero(ls[i], 367, 13);
            // The field is three wide, so CC arrives with a blank after it and has to be trimmed
            // before the comparison.
            const QString m = trecho(ls[i], 140, 3).trimmed();
            if (m != u"CC" && m != u"DOC" && m != u"TED" && m != u"CHQ") {
                descontos += numero(ls[i], 251, 13);
                acrescimos += numero(ls[i], 348, 13);
            }
        }
        const QByteArray& t = ls.last();
        // Details of 1000 and 2500 need 3500 in both copies; one wrong copy is enough for the
        // error, and the message shows both.
        if (numero(t, 125, 15) != total || numero(t, 365, 15) != total)
            erros << QStringLiteral("trailer com total %1/%2, os detalhes somam %3")
                         .arg(trecho(t, 125, 15), trecho(t, 365, 15)).arg(total);
        if (numero(t, 249, 15) != acrescimos) erros << QStringLiteral("trailer com acréscimos %1").arg(trecho(t, 249, 15));
        if (numero(t, 346, 15) != descontos) erros << QStringLiteral("trailer com descontos %1").arg(trecho(t, 346, 15));
    }
    return erros.join(u'\n').toStdString();
}

// A Bradesco 500-column file: sequences, the trailer's count and total.
inline std::string estruturaBradesco(const QByteArray& arquivo)
{
    QStringList errosLinhas;
    const QList<QByteArray> ls = linhas(arquivo, &errosLinhas);
    // The header is type 0 and the only detail type is 1; the sequence is read from 495-500.
    QStringList erros = basico(ls, errosLinhas, 500, 495, '0', QStringLiteral("1"));
    if (erros.isEmpty()) {
        qint64 total = 0;
        // Takes the amount paid at 205-219, not the document's own value in the ten columns before
        // it.
        for (int i = 1; i + 1 < ls.size(); ++i) total += numero(ls[i], 205, 15);
        const QByteArray& t = ls.last();
        // This count includes header and trailer: three details make a file of five lines and a
        // count of 5.
        if (numero(t, 2, 6) != ls.size()) erros << QStringLiteral("trailer conta %1 registros").arg(trecho(t, 2, 6));
        if (numero(t, 8, 17) != total)
            erros << QStringLiteral("trailer com total %1, os detalhes somam %2").arg(trecho(t, 8, 17)).arg(total);
    }
    return erros.join(u'\n').toStdString();
}

// A Unibanco file: sequences, the trailer's counts and the total of the
// item amounts (55-67 of a type-2 detail, 142-154 of a type-1).
inline std::string estruturaUnibanco(const QByteArray& arquivo)
{
    QStringList errosLinhas;
    const QList<QByteArray> ls = linhas(arquivo, &errosLinhas);
    // Accepts both detail types, 1 for the m30 shape and 2 for those built with tipo2.
    QStringList erros = basico(ls, errosLinhas, 320, 315, '0', QStringLiteral("12"));
    if (erros.isEmpty()) {
        qint64 total = 0;
        for (int i = 1; i + 1 < ls.size(); ++i)
            total += ls[i][0] == '1' ? numero(ls[i], 142, 13) : numero(ls[i], 55, 13);
        const QByteArray& t = ls.last();
        // Two counts with different bases: with three details in a file of five lines, 2-7 has to
        // hold 3 and 21-26 has to hold 5.
        if (numero(t, 2, 6) != ls.size() - 2) erros << QStringLiteral("trailer conta %1 pagamentos").arg(trecho(t, 2, 6));
        if (numero(t, 21, 6) != ls.size()) erros << QStringLiteral("trailer conta %1 registros").arg(trecho(t, 21, 6));
        if (numero(t, 8, 13) != total)
            erros << QStringLiteral("trailer com total %1, os detalhes somam %2").arg(trecho(t, 8, 13)).arg(total);
    }
    return erros.join(u'\n').toStdString();
}

// A Citibank file: PAY records of 600 and one TRL of 100 at the end; the
// PAY sequences 2, 3...; the TRL's counts and the sum of the PAY amounts.
inline std::string estruturaCitibank(const QByteArray& arquivo)
{
    // basico does not fit this bank: there is no header, the last line has a width of its own and
    // the sequences do not start at 1.
    QStringList erros;
    const QList<QByteArray> ls = linhas(arquivo, &erros);
    if (ls.size() < 2) erros << QStringLiteral("arquivo com %1 linhas").arg(ls.size());
    // The TRL total is the items' gross, which the PAY records do not show:
    // the tests compare it themselves.
    for (int i = 0; i + 1 < ls.size(); ++i) {
        const QByteArray& l = ls[i];
        // One message covers both the record type and the width, so either fault gives the same
        // text.
        if (!l.startsWith("PAY") || l.size() != 600)
            erros << QStringLiteral("linha %1 não é um PAY de 600 posições").arg(i + 1);
        // The first line, i = 0, carries sequence 2, so two payments have 2 and 3; each sequence
        // is one more than its line number.
        if (numero(l, 41, 8) != i + 2) erros << QStringLiteral("PAY da linha %1 com sequência %2").arg(i + 1).arg(trecho(l, 41, 8));
    }
    // Unlike the other three functions, this one goes on after earlier errors, so it has to rule
    // out an empty list before last().
    if (!ls.isEmpty()) {
        const QByteArray& t = ls.last();
        if (!t.startsWith("TRL") || t.size() != 100) erros << QStringLiteral("a última linha não é um TRL de 100 posições");
        // All lines but the last are payments, so a file of three lines needs 2 in both counts.
        if (numero(t, 4, 15) != ls.size() - 1 || numero(t, 49, 15) != ls.size() - 1)
            erros << QStringLiteral("TRL conta %1/%2 pagamentos").arg(trecho(t, 4, 15), trecho(t, 49, 15));
    }
    return erros.join(u'\n').toStdString();
}

}  // namespace leitor::larguras
