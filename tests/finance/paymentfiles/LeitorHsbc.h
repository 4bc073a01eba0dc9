/*
 * Describes as data what each 240-column record must look like: a table keyed by record kind,
 * whose entries give a field's name, its 1-based start, its width and, where the content is
 * constant, a check such as fixo, brancos or zeros. Fillers are named fields too, so the records
 * written out in full here account for all 240 columns. The helpers of LeitorCnab240.h supply the
 * shared start of the detail segments and join field lists. Fields added through forma describe
 * the same columns a second way, as the batch trailer does for 42-240.
 */
#pragma once
// The reader's side of the HSBC CNAB 240 file, in the bank's own
// positions (13-digit amounts, segment D), typed in from its layout on
// their own.

#include "LeitorCnab240.h"

namespace leitor {

// The result is a reference to one shared const table, so callers need not copy it; a test that
// wants a variation has to change a copy of its own.
inline const TabelaCampos& hsbc()
{
    // The lambda runs once, on the first call, and the language guards that run between threads.
    // Only the finished table leaves it, so nobody sees a half-filled one.
    static const TabelaCampos t = [] {
        TabelaCampos r;
        // Each start is the previous start plus the previous width: BRANCO_CONTA at 72 is one
        // wide, so EMPRESA begins at 73, and BRANCOS4 at 178 with 63 columns ends at 240. A
        // changed width moves every later start.
        r["0"] = {{"BANCO", 1, 3}, {"LOTE", 4, 4, fixo("0000")}, {"TIPO", 8, 1, fixo("0")}, {"BRANCOS1", 9, 9, brancos},
                  {"TIPO_INSCRICAO", 18, 1, fixo("2")}, {"INSCRICAO", 19, 14}, {"IDENTIFICACAO", 33, 6},
                  {"BRANCOS2", 39, 14, brancos}, {"AGENCIA", 53, 5}, {"BRANCO_AGENCIA", 58, 1, brancos},
                  {"CONTA", 59, 12}, {"DV_CONTA", 71, 1}, {"BRANCO_CONTA", 72, 1, brancos}, {"EMPRESA", 73, 30},
                  {"NOME_BANCO", 103, 30}, {"BRANCOS3", 133, 10, brancos}, {"REMESSA", 143, 1, fixo("1")},
                  {"DATA_GERACAO", 144, 8}, {"HORA_GERACAO", 152, 6}, {"NSA", 158, 6}, {"VERSAO", 164, 3, fixo("020")},
                  {"DENSIDADE", 167, 5, fixo("01600")}, {"SISTEMA", 172, 3, fixo("CPG")},
                  {"ANO_4_DIGITOS", 175, 3, fixo("Y2K")}, {"BRANCOS4", 178, 63, brancos}};
        r["1"] = {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1, fixo("1")}, {"OPERACAO", 9, 1, fixo("C")},
                  {"SERVICO", 10, 2}, {"FORMA", 12, 2}, {"VERSAO", 14, 3, fixo("020")}, {"BRANCO", 17, 1, brancos},
                  {"TIPO_INSCRICAO", 18, 1, fixo("2")}, {"INSCRICAO", 19, 14}, {"IDENTIFICACAO", 33, 6},
                  {"BRANCOS1", 39, 14, brancos}, {"AGENCIA", 53, 5}, {"BRANCO_AGENCIA", 58, 1, brancos},
                  {"CONTA", 59, 12}, {"DV_CONTA", 71, 1}, {"BRANCO_CONTA", 72, 1, brancos}, {"EMPRESA", 73, 30},
                  {"MENSAGEM", 103, 40, brancos}, {"ENDERECO", 143, 30}, {"COMPLEMENTO", 173, 20, brancos},
                  {"CIDADE", 193, 20}, {"CEP", 213, 5}, {"COMPLEMENTO_CEP", 218, 3}, {"UF", 221, 2},
                  {"COMPROVANTE", 223, 1, fixo("N")}, {"RESERVADO", 224, 17, brancos}};
        // The list picks up at 18, after the columns left to inicioDetalhe. VALOR covers 122-134,
        // and MOEDA keeps its trailing blank because the field is three wide.
        r["A"] = mais(inicioDetalhe("A"),
                      {{"CAMARA", 18, 3}, {"BANCO_FAVORECIDO", 21, 3}, {"AGENCIA", 24, 5},
                       {"BRANCO_AGENCIA", 29, 1, brancos}, {"CONTA", 30, 12}, {"DV_CONTA", 42, 1},
                       {"BRANCO_CONTA", 43, 1, brancos}, {"FAVORECIDO", 44, 30}, {"SEU_NUMERO", 74, 16},
                       {"BRANCOS1", 90, 4, brancos}, {"VENCIMENTO", 94, 8}, {"MOEDA", 102, 3, fixo("R$ ")},
                       {"BRANCOS2", 105, 17, brancos}, {"VALOR", 122, 13}, {"AVISO_EMISSAO", 135, 1, fixo("N")},
                       {"BRANCOS3", 136, 94, brancos}, {"AVISO", 230, 1, fixo("0")}, {"OCORRENCIAS", 231, 10, brancos}});
        // B and D begin with inicioSegmento and cover 15-17 with blanks of their own, where A and
        // J leave those columns to inicioDetalhe.
        r["B"] = mais(inicioSegmento("B"),
                      {{"BRANCOS1", 15, 3, brancos}, {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14},
                       {"LOGRADOURO", 33, 30}, {"BRANCOS2", 63, 20, brancos}, {"BAIRRO", 83, 15}, {"CIDADE", 98, 20},
                       {"CEP", 118, 5}, {"COMPLEMENTO_CEP", 123, 3}, {"UF", 126, 2}, {"BRANCOS3", 128, 113, brancos}});
        // The amounts here are 15 wide, not the 13 of segment A: VALOR 64-78, OUTRAS_ENTIDADES
        // 79-93, ACRESCIMOS 94-108.
        r["D"] = mais(inicioSegmento("D"),
                      {{"BRANCOS1", 15, 25, brancos}, {"INSCRICAO", 40, 14}, {"PARAMETRO_INSS", 54, 4},
                       {"COMPETENCIA", 58, 6}, {"VALOR", 64, 15}, {"OUTRAS_ENTIDADES", 79, 15, zeros},
                       {"ACRESCIMOS", 94, 15}, {"BRANCOS2", 109, 132, brancos}});
        // The first six fields split the 44-digit barcode: 3+1+1+4+10+25 columns fill 18-61. After
        // it, each 13-digit amount follows two blanks, as in 100-101 and then 102-114.
        r["J"] = mais(inicioDetalhe("J"),
                      {{"BANCO_BOLETO", 18, 3}, {"MOEDA", 21, 1, fixo("9")}, {"DV_BOLETO", 22, 1}, {"FATOR", 23, 4},
                       {"VALOR_BOLETO", 27, 10}, {"CAMPO_LIVRE", 37, 25}, {"CEDENTE", 62, 30}, {"VENCIMENTO", 92, 8},
                       {"BRANCOS1", 100, 2, brancos}, {"VALOR_TITULO", 102, 13}, {"BRANCOS2", 115, 2, brancos},
                       {"DESCONTO", 117, 13}, {"BRANCOS3", 130, 2, brancos}, {"ACRESCIMO", 132, 13},
                       {"DATA_PAGAMENTO", 145, 8}, {"BRANCOS4", 153, 2, brancos}, {"VALOR_PAGAMENTO", 155, 13},
                       {"BRANCOS5", 168, 2, brancos}, {"ZEROS", 170, 13, zeros}, {"SEU_NUMERO", 183, 20},
                       {"BRANCOS6", 203, 22, brancos}, {"AVISO", 225, 1, fixo("N")}, {"BRANCOS7", 226, 15, brancos}});
        // Batch trailer; of a boleto batch, zeros at 43-57.
        r["5"] = mais({{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1, fixo("5")}, {"BRANCOS1", 9, 9, brancos},
                       {"QUANTIDADE_REGISTROS", 18, 6}, {"BRANCOS2", 24, 3, brancos}, {"SOMA_VALORES", 27, 15},
                       {"COMPLEMENTO", 42, 199, brancos}},
                      forma("BOLETO", {{"BRANCO_BOLETO", 42, 1, brancos}, {"ZEROS_BOLETO", 43, 15, zeros},
                                       {"BRANCOS_BOLETO", 58, 183, brancos}}));
        // LOTE is fixed at 9999 here and at 0000 in the file header, while the batch header and
        // batch trailer leave it unchecked because it varies.
        r["9"] = {{"BANCO", 1, 3}, {"LOTE", 4, 4, fixo("9999")}, {"TIPO", 8, 1, fixo("9")}, {"BRANCOS1", 9, 9, brancos},
                  {"QUANTIDADE_LOTES", 18, 6}, {"QUANTIDADE_REGISTROS", 24, 6}, {"BRANCOS2", 30, 211, brancos}};
        // This comes last because it works on the complete table: no BANCO entry written above has
        // a check of its own.
        return comBanco(r, "399");
    }();
    return t;
}

}  // namespace leitor
