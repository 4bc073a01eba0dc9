/*
 * Gives, for three banks, tables that map a record or segment key to its list of fields, each with
 * a name, a position counted from 1 and a width. The lists carry no expected contents, so they
 * serve to find a field, not to say what it must hold. Detail segments are mostly put together by
 * appending a segment's own fields to a shared opening, kInicio or the longer inicioN(), while
 * gare() and veiculo() supply whole tribute layouts used by more than one bank. Each table is
 * built on the first call of its function and then shared by all callers.
 */
#pragma once
// The reader's side of the Banco Real, HSBC and Santander CNAB 240 files:
// the record kinds whose fields differ from the Febraban ones of
// LeitorCnab240.h, typed in from each bank's layout on their own.

#include "LeitorCnab240.h"

namespace leitor {

namespace detalhe {

// Joins two field lists, with those of b after those of a. The first list is taken by value, so a
// shared opening such as kInicio is copied and never grows from one segment to the next. Positions
// are not adjusted or checked: b must already hold positions within the whole record, not offsets
// from the end of a.
inline std::vector<Campo> mais(std::vector<Campo> a, const std::vector<Campo>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Positions 1-17 of a detail record.
inline const std::vector<Campo> kInicio = {{"BANCO", 1, 3},     {"LOTE", 4, 4},     {"TIPO", 8, 1},
                                           {"SEQUENCIA", 9, 5}, {"SEGMENTO", 14, 1}, {"MOVIMENTO_TIPO", 15, 1},
                                           {"MOVIMENTO", 16, 2}};

// Positions 18-134 of a segment N, with the company's number at 38-57.
inline std::vector<Campo> inicioN()
{
    // Includes kInicio, so the result covers 1-134 and a caller's own fields must start at 135:
    // TRIBUTO at 133 with width 2 ends at 134.
    return mais(kInicio, {{"SEU_NUMERO", 18, 20}, {"NOSSO_NUMERO", 38, 20}, {"CONTRIBUINTE", 58, 30},
                          {"DATA_PAGAMENTO", 88, 8}, {"VALOR", 96, 15}, {"RECEITA", 111, 6},
                          {"TIPO_CONTRIBUINTE", 117, 2}, {"ID_CONTRIBUINTE", 119, 14}, {"TRIBUTO", 133, 2}});
}

// State tax (GARE) and vehicle taxes, as the Real and Santander layouts put them.
inline std::vector<Campo> gare()
{
    // JUROS and MULTA are 14 wide, one less than PRINCIPAL. The widths have to add up to the next
    // start: 187 + 15 = 202, 202 + 14 = 216, 216 + 14 = 230, which leaves one blank before
    // OCORRENCIAS at 231.
    return mais(inicioN(), {{"VENCIMENTO", 135, 8}, {"INSCRICAO_ESTADUAL", 143, 12}, {"DIVIDA_ATIVA", 155, 13},
                            {"PERIODO", 168, 6}, {"PARCELA", 174, 13}, {"PRINCIPAL", 187, 15}, {"JUROS", 202, 14},
                            {"MULTA", 216, 14}, {"BRANCO", 230, 1}, {"OCORRENCIAS", 231, 10}});
}

// One layout for the three vehicle segments N25, N26 and N27, with the flag deciding only what
// lies in 164-230. The Real table passes false and the Santander table true.
inline std::vector<Campo> veiculo(bool novoRenavam)
{
    std::vector<Campo> r = mais(inicioN(), {{"EXERCICIO", 135, 4}, {"RENAVAM", 139, 9}, {"UF", 148, 2},
                                            {"MUNICIPIO", 150, 5}, {"PLACA", 155, 7}, {"OPCAO_PAGAMENTO", 162, 1},
                                            {"OPCAO_RETIRADA", 163, 1}});
    // Both branches fill the same 67 columns, so OCORRENCIAS stays at 231: either 12 for
    // NOVO_RENAVAM plus 55 blanks, or 67 blanks. The vector type is spelled out because a bare
    // braced list cannot be an operand of the conditional operator.
    return mais(r, novoRenavam ? std::vector<Campo>{{"NOVO_RENAVAM", 164, 12}, {"BRANCOS", 176, 55},
                                                    {"OCORRENCIAS", 231, 10}}
                               : std::vector<Campo>{{"BRANCOS", 164, 67}, {"OCORRENCIAS", 231, 10}});
}

}  // namespace detalhe

// Holds only the segments A, N17, N22 to N27 and W. A caller that needs another record kind of
// this bank has to get its fields from another table.
inline const TabelaCampos& real()
{
    using namespace detalhe;
    // The N segments are keyed by letter and tribute number together, since what follows column
    // 134 depends on the tribute. N22 to N24 share one layout and N25 to N27 another, but each key
    // owns its own copy of the list.
    static const TabelaCampos t = {
        {"A", mais(kInicio, {{"CAMARA", 18, 3}, {"BANCO_FAVORECIDO", 21, 3}, {"AGENCIA", 24, 5}, {"DV_AGENCIA", 29, 1},
                             {"CONTA", 30, 12}, {"DV_CONTA", 42, 1}, {"DV_AG_CONTA", 43, 1}, {"FAVORECIDO", 44, 30},
                             {"SEU_NUMERO", 74, 20}, {"VENCIMENTO", 94, 8}, {"MOEDA", 102, 3},
                             {"QUANTIDADE_MOEDA", 105, 15}, {"VALOR", 120, 15}, {"NOSSO_NUMERO", 135, 20},
                             {"DATA_REAL", 155, 8}, {"VALOR_REAL", 163, 15}, {"BRANCOS", 178, 52}, {"AVISO", 230, 1},
                             {"OCORRENCIAS", 231, 10}})},
        {"N17", mais(inicioN(), {{"COMPETENCIA", 135, 6}, {"VALOR_TRIBUTO", 141, 15}, {"ACRESCIMOS", 156, 15},
                                 {"ZEROS", 171, 15}, {"BRANCOS", 186, 45}, {"OCORRENCIAS", 231, 10}})},
        {"N22", gare()}, {"N23", gare()}, {"N24", gare()},
        {"N25", veiculo(false)}, {"N26", veiculo(false)}, {"N27", veiculo(false)},
        {"W", mais(kInicio, {{"INFORMACOES1", 17, 80}, {"INFORMACOES2", 97, 80}, {"IDENTIFICADOR_FGTS", 177, 2},
                             {"RECEITA", 179, 6}, {"TIPO_CONTRIBUINTE", 185, 2}, {"ID_CONTRIBUINTE", 187, 14},
                             {"ID_FGTS", 201, 16}, {"LACRE", 217, 9}, {"DV_LACRE", 226, 2}, {"BRANCOS", 228, 3},
                             {"OCORRENCIAS", 231, 10}})},
    };
    return t;
}

// Lists headers, details and trailers in full. Records 0, 1, B, D, 5 and 9 spell out their opening
// columns instead of using kInicio, because from column 9 or 15 on they are divided differently: B
// and D, for instance, have blanks from 15 where kInicio has the movement fields.
inline const TabelaCampos& hsbc()
{
    using namespace detalhe;
    // Amounts in A and J are 13 wide where the other banks' have 15, and the two columns freed on
    // the left count as blanks. In A, BRANCOS2 takes 105-121 and VALOR 122-134, so the amount
    // still ends in the same column as a field of 15 starting at 120. In J the bar code is split
    // into six fields of 3, 1, 1, 4, 10 and 25 columns, 44 in all, filling 18-61. Each record's
    // last field ends at column 240, as in 128 + 113 - 1 for B, so a changed width must be made up
    // in a neighbouring field.
    static const TabelaCampos t = {
        {"0", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"BRANCOS1", 9, 9}, {"TIPO_INSCRICAO", 18, 1},
               {"INSCRICAO", 19, 14}, {"IDENTIFICACAO", 33, 6}, {"BRANCOS2", 39, 14}, {"AGENCIA", 53, 5},
               {"BRANCO_AGENCIA", 58, 1}, {"CONTA", 59, 12}, {"DV_CONTA", 71, 1}, {"BRANCO_CONTA", 72, 1},
               {"EMPRESA", 73, 30}, {"NOME_BANCO", 103, 30}, {"BRANCOS3", 133, 10}, {"REMESSA", 143, 1},
               {"DATA_GERACAO", 144, 8}, {"HORA_GERACAO", 152, 6}, {"NSA", 158, 6}, {"VERSAO", 164, 3},
               {"DENSIDADE", 167, 5}, {"SISTEMA", 172, 3}, {"ANO_4_DIGITOS", 175, 3}, {"BRANCOS4", 178, 63}}},
        {"1", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"OPERACAO", 9, 1}, {"SERVICO", 10, 2},
               {"FORMA", 12, 2}, {"VERSAO", 14, 3}, {"BRANCO", 17, 1}, {"TIPO_INSCRICAO", 18, 1},
               {"INSCRICAO", 19, 14}, {"IDENTIFICACAO", 33, 6}, {"BRANCOS1", 39, 14}, {"AGENCIA", 53, 5},
               {"BRANCO_AGENCIA", 58, 1}, {"CONTA", 59, 12}, {"DV_CONTA", 71, 1}, {"BRANCO_CONTA", 72, 1},
               {"EMPRESA", 73, 30}, {"MENSAGEM", 103, 40}, {"ENDERECO", 143, 30}, {"COMPLEMENTO", 173, 20},
               {"CIDADE", 193, 20}, {"CEP", 213, 5}, {"COMPLEMENTO_CEP", 218, 3}, {"UF", 221, 2},
               {"COMPROVANTE", 223, 1}, {"RESERVADO", 224, 17}}},
        {"A", mais(kInicio, {{"CAMARA", 18, 3}, {"BANCO_FAVORECIDO", 21, 3}, {"AGENCIA", 24, 5},
                             {"BRANCO_AGENCIA", 29, 1}, {"CONTA", 30, 12}, {"DV_CONTA", 42, 1},
                             {"BRANCO_CONTA", 43, 1}, {"FAVORECIDO", 44, 30}, {"SEU_NUMERO", 74, 16},
                             {"BRANCOS1", 90, 4}, {"VENCIMENTO", 94, 8}, {"MOEDA", 102, 3}, {"BRANCOS2", 105, 17},
                             {"VALOR", 122, 13}, {"AVISO_EMISSAO", 135, 1}, {"BRANCOS3", 136, 94}, {"AVISO", 230, 1},
                             {"OCORRENCIAS", 231, 10}})},
        {"B", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"SEQUENCIA", 9, 5}, {"SEGMENTO", 14, 1},
               {"BRANCOS1", 15, 3}, {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14}, {"LOGRADOURO", 33, 30},
               {"BRANCOS2", 63, 20}, {"BAIRRO", 83, 15}, {"CIDADE", 98, 20}, {"CEP", 118, 5},
               {"COMPLEMENTO_CEP", 123, 3}, {"UF", 126, 2}, {"BRANCOS3", 128, 113}}},
        {"D", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"SEQUENCIA", 9, 5}, {"SEGMENTO", 14, 1},
               {"BRANCOS1", 15, 25}, {"INSCRICAO", 40, 14}, {"PARAMETRO_INSS", 54, 4}, {"COMPETENCIA", 58, 6},
               {"VALOR", 64, 15}, {"OUTRAS_ENTIDADES", 79, 15}, {"ACRESCIMOS", 94, 15}, {"BRANCOS2", 109, 132}}},
        {"J", mais(kInicio, {{"BANCO_BOLETO", 18, 3}, {"MOEDA", 21, 1}, {"DV_BOLETO", 22, 1}, {"FATOR", 23, 4},
                             {"VALOR_BOLETO", 27, 10}, {"CAMPO_LIVRE", 37, 25}, {"CEDENTE", 62, 30},
                             {"VENCIMENTO", 92, 8}, {"BRANCOS1", 100, 2}, {"VALOR_TITULO", 102, 13},
                             {"BRANCOS2", 115, 2}, {"DESCONTO", 117, 13}, {"BRANCOS3", 130, 2},
                             {"ACRESCIMO", 132, 13}, {"DATA_PAGAMENTO", 145, 8}, {"BRANCOS4", 153, 2},
                             {"VALOR_PAGAMENTO", 155, 13}, {"BRANCOS5", 168, 2}, {"ZEROS", 170, 13},
                             {"SEU_NUMERO", 183, 20}, {"BRANCOS6", 203, 22}, {"AVISO", 225, 1},
                             {"BRANCOS7", 226, 15}})},
        {"5", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"BRANCOS1", 9, 9}, {"QUANTIDADE_REGISTROS", 18, 6},
               {"BRANCOS2", 24, 3}, {"SOMA_VALORES", 27, 15}, {"COMPLEMENTO", 42, 199}}},
        {"9", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"BRANCOS1", 9, 9}, {"QUANTIDADE_LOTES", 18, 6},
               {"QUANTIDADE_REGISTROS", 24, 6}, {"BRANCOS2", 30, 211}}},
    };
    return t;
}

// Covers the segments B, J, I, O and the tributes N16 to N18 and N22 to N27, without file or batch
// headers, trailers or segment A.
inline const TabelaCampos& santander()
{
    using namespace detalhe;
    // J and O keep the bar code as one field of 44 columns at 18-61. In B the postal code is a
    // single field of 8, where the HSBC table splits the same columns into 5 and 3. The tributes
    // N16, N17 and N18 differ only between 135 and 230: N18, for example, puts a 15-wide
    // RECEITA_BRUTA at 143 and a 7-wide PERCENTUAL at 158, so its PRINCIPAL starts at 165 and not
    // at 160 as in N16.
    static const TabelaCampos t = {
        {"B", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"SEQUENCIA", 9, 5}, {"SEGMENTO", 14, 1},
               {"BRANCOS1", 15, 3}, {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14}, {"LOGRADOURO", 33, 30},
               {"BRANCOS2", 63, 20}, {"BAIRRO", 83, 15}, {"CIDADE", 98, 20}, {"CEP", 118, 8}, {"UF", 126, 2},
               {"VENCIMENTO", 128, 8}, {"VALOR_DOCUMENTO", 136, 15}, {"ABATIMENTO", 151, 15},
               {"DESCONTO", 166, 15}, {"MORA", 181, 15}, {"MULTA", 196, 15}, {"HORA", 211, 4},
               {"BRANCOS3", 215, 11}, {"CODIGO_DOCUMENTO", 226, 4}, {"AVISO", 230, 1}, {"BRANCOS4", 231, 10}}},
        {"J", mais(kInicio, {{"CODIGO_BARRAS", 18, 44}, {"CEDENTE", 62, 30}, {"VENCIMENTO", 92, 8},
                             {"VALOR_TITULO", 100, 15}, {"DESCONTO", 115, 15}, {"ACRESCIMO", 130, 15},
                             {"DATA_PAGAMENTO", 145, 8}, {"VALOR_PAGAMENTO", 153, 15}, {"QUANTIDADE_MOEDA", 168, 15},
                             {"SEU_NUMERO", 183, 20}, {"IDENTIFICACAO", 203, 20}, {"BRANCOS", 223, 8},
                             {"OCORRENCIAS", 231, 10}})},
        {"I", mais(kInicio, {{"BRANCOS1", 18, 15}, {"EMPRESA", 33, 40}, {"HISTORICO", 73, 40}, {"VALOR", 113, 15},
                             {"DATA_PAGAMENTO", 128, 8}, {"SEU_NUMERO", 136, 20}, {"IDENTIFICACAO", 156, 20},
                             {"CONVENIO", 176, 9}, {"BRANCOS2", 185, 46}, {"OCORRENCIAS", 231, 10}})},
        {"O", mais(kInicio, {{"CODIGO_BARRAS", 18, 44}, {"CONCESSIONARIA", 62, 30}, {"VENCIMENTO", 92, 8},
                             {"DATA_PAGAMENTO", 100, 8}, {"VALOR", 108, 15}, {"SEU_NUMERO", 123, 20},
                             {"IDENTIFICACAO", 143, 20}, {"BRANCOS", 163, 68}, {"OCORRENCIAS", 231, 10}})},
        {"N16", mais(inicioN(), {{"APURACAO", 135, 8}, {"REFERENCIA", 143, 17}, {"PRINCIPAL", 160, 15},
                                 {"MULTA", 175, 15}, {"JUROS", 190, 15}, {"VENCIMENTO", 205, 8}, {"BRANCOS", 213, 18},
                                 {"OCORRENCIAS", 231, 10}})},
        {"N17", mais(inicioN(), {{"COMPETENCIA", 135, 6}, {"VALOR_TRIBUTO", 141, 15}, {"ACRESCIMOS", 156, 15},
                                 {"ZEROS", 171, 15}, {"BRANCOS", 186, 45}, {"OCORRENCIAS", 231, 10}})},
        {"N18", mais(inicioN(), {{"APURACAO", 135, 8}, {"RECEITA_BRUTA", 143, 15}, {"PERCENTUAL", 158, 7},
                                 {"PRINCIPAL", 165, 15}, {"MULTA", 180, 15}, {"JUROS", 195, 15}, {"BRANCOS", 210, 21},
                                 {"OCORRENCIAS", 231, 10}})},
        {"N22", gare()}, {"N23", gare()}, {"N24", gare()},
        {"N25", veiculo(true)}, {"N26", veiculo(true)}, {"N27", veiculo(true)},
    };
    // The reference stays valid until the program's static objects are destroyed, so callers can
    // keep references to the lists inside it.
    return t;
}

}  // namespace leitor
