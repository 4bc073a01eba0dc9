/*
 * Builds, once, the table that says where each field of a 240-column record lies and which fields
 * have constant content, keyed by record kind. Detail segments share one opening of six fields,
 * which the local segmento helper completes with the segment letter and the segment's own fields.
 * Alternative forms are laid over the same columns, so the fields of one record may overlap and
 * cannot all hold at once. Order matters in two places: segment B drops a shared field by its
 * index, and comBanco runs after all records are in.
 */
#pragma once
// The reader's side of the Itaú CNAB 240 file, in the bank's own positions,
// typed in from its layout on their own. Where a record has alternative
// forms (a PIX segment A, B and J-52, the tribute segment B, the tribute
// blocks of segment N, the three forms of the batch trailer), the fields of
// each form carry its name, so a test that names one of them chooses it.

#include "LeitorCnab240.h"

namespace leitor {

using namespace Qt::StringLiterals;

// Every call returns the same const object, so a reference to it can be kept. Keys are the record
// type or segment letter, plus J52 for the optional record of a J and N with two more characters
// for the tributes.
inline const TabelaCampos& itau()
{
    // Built on the first call only; the local lists and the helper that captures them by reference
    // are used up before the lambda returns.
    static const TabelaCampos t = [] {
        // Columns 1-17 of a detail record. The order of this list counts: MOVIMENTO is at index 5,
        // and segment B relies on that to remove it.
        const Campos inicio = {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1, fixo("3")}, {"SEQUENCIA", 9, 5},
                               {"SEGMENTO", 14, 1}, {"MOVIMENTO", 15, 3, fixo("000")}};
        // Works on a copy of the opening, in which SEGMENTO now demands the given letter, and puts
        // the segment's own fields after it; inicio itself stays unchanged for the next segment.
        const auto segmento = [&](const char* letra, const Campos& resto) {
            return mais(fixa(inicio, "SEGMENTO", fixo(letra)), resto);
        };
        TabelaCampos r;
        // The layout version sits at 15-17 in the file header (080) but at 14-16 in the batch
        // header (040). TIPO_INSCRICAO carries no fixed value, so a test has to name the value it
        // expects.
        r["0"] = {{"BANCO", 1, 3}, {"LOTE", 4, 4, fixo("0000")}, {"TIPO", 8, 1, fixo("0")}, {"BRANCOS1", 9, 6, brancos},
                  {"VERSAO", 15, 3, fixo("080")}, {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14},
                  {"BRANCOS2", 33, 20, brancos}, {"AGENCIA", 53, 5}, {"BRANCO_AGENCIA", 58, 1, brancos},
                  {"CONTA", 59, 12}, {"BRANCO_CONTA", 71, 1, brancos}, {"DAC", 72, 1}, {"EMPRESA", 73, 30},
                  {"NOME_BANCO", 103, 30, texto("BANCO ITAU SA")}, {"BRANCOS3", 133, 10, brancos},
                  {"REMESSA", 143, 1, fixo("1")}, {"DATA_GERACAO", 144, 8}, {"HORA_GERACAO", 152, 6},
                  {"ZEROS", 158, 14, zeros}, {"BRANCOS4", 172, 69, brancos}};
        // BRANCO_CONTA at 71 comes before the one-digit DAC at 72, so the check digit does not
        // directly follow the account number in 59-70.
        r["1"] = {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1, fixo("1")}, {"OPERACAO", 9, 1, fixo("C")},
                  {"SERVICO", 10, 2}, {"FORMA", 12, 2}, {"VERSAO", 14, 3, fixo("040")}, {"BRANCO", 17, 1, brancos},
                  {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14}, {"BRANCOS1", 33, 20, brancos}, {"AGENCIA", 53, 5},
                  {"BRANCO_AGENCIA", 58, 1, brancos}, {"CONTA", 59, 12}, {"BRANCO_CONTA", 71, 1, brancos},
                  {"DAC", 72, 1}, {"EMPRESA", 73, 30}, {"FINALIDADE", 103, 40, brancos}, {"ENDERECO", 143, 30},
                  {"NUMERO", 173, 5, fixo("00000")}, {"COMPLEMENTO", 178, 15, brancos}, {"CIDADE", 193, 20},
                  {"CEP", 213, 5}, {"COMPLEMENTO_CEP", 218, 3}, {"UF", 221, 2}, {"BRANCOS2", 223, 18, brancos}};
        // The PIX form divides 105-119, which the plain form holds as QUANTIDADE_MOEDA: ISPB takes
        // 8 columns, FORMA_PIX 2 and ZEROS_PIX 5, together the same 15. The plain form demands
        // zeros there and the PIX form 04 at 113-114, so one record cannot satisfy both.
        r["A"] = mais(segmento("A", {{"CAMARA", 18, 3}, {"FAVORECIDO_CONTA", 21, 23}, {"FAVORECIDO", 44, 30},
                                     {"SEU_NUMERO", 74, 20}, {"DATA_PAGAMENTO", 94, 8}, {"MOEDA", 102, 3, fixo("009")},
                                     {"QUANTIDADE_MOEDA", 105, 15, zeros}, {"VALOR", 120, 15},
                                     {"NOSSO_NUMERO", 135, 20, brancos}, {"ZEROS1", 155, 23, zeros},
                                     {"BRANCOS1", 178, 20, brancos}, {"ZEROS2", 198, 6, zeros}, {"INSCRICAO", 204, 14},
                                     {"BRANCOS2", 218, 12, brancos}, {"AVISO", 230, 1, fixo("0")},
                                     {"OCORRENCIAS", 231, 10, brancos}}),
                      forma("PIX", {{"ISPB", 105, 8}, {"FORMA_PIX", 113, 2, fixo("04")}, {"ZEROS_PIX", 115, 5, zeros}}));
        // B of a payment (the e-mail, or the PIX key), and of a tribute.
        r["B"] = mais(segmento("B", {}), {{"TIPO_CHAVE", 15, 3}, {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14},
                                          {"LOGRADOURO", 33, 30}, {"BRANCOS1", 63, 20, brancos}, {"BAIRRO", 83, 15},
                                          {"CIDADE", 98, 20}, {"CEP", 118, 8}, {"UF", 126, 2}, {"EMAIL", 128, 100},
                                          {"CHAVE_PIX", 128, 100}, {"BRANCOS2", 228, 13, brancos}});
        // Index 5 is MOVIMENTO, the last of the six opening fields, which would demand 000 at
        // 15-17 and refuse a key type. This must run while those six still lead the list; a field
        // added to or moved within inicio changes what gets erased.
        r["B"].erase(r["B"].begin() + 5);  // 15-17 hold the key type, not a movement
        // The tribute form blanks 15-32, where a payment has TIPO_CHAVE and the registration.
        // INFORMACOES_TRIBUTO names 128-166 as one piece, and FONE, ACRESCIMOS and HONORARIOS name
        // the same 39 columns as 11+14+14, so a test can compare either way.
        r["B"] = mais(r["B"], forma("TRIBUTO", {{"BRANCOS_TRIBUTO", 15, 18, brancos}, {"FONE", 128, 11},
                                               {"ACRESCIMOS", 139, 14}, {"HONORARIOS", 153, 14},
                                               {"INFORMACOES_TRIBUTO", 128, 39}, {"BRANCOS3", 167, 74, brancos}}));
        // J of a boleto; of a PIX by QR code 18-61 are zeros.
        r["J"] = segmento("J", {{"CODIGO_BARRAS", 18, 44}, {"BANCO_BOLETO", 18, 3}, {"MOEDA", 21, 1, fixo("9")},
                                {"DV_BOLETO", 22, 1}, {"FATOR", 23, 4}, {"VALOR_BOLETO", 27, 10}, {"CAMPO_LIVRE", 37, 25},
                                {"CEDENTE", 62, 30}, {"VENCIMENTO", 92, 8}, {"VALOR_TITULO", 100, 15},
                                {"DESCONTO", 115, 15}, {"ACRESCIMO", 130, 15}, {"DATA_PAGAMENTO", 145, 8},
                                {"VALOR_PAGAMENTO", 153, 15}, {"ZEROS", 168, 15, zeros}, {"SEU_NUMERO", 183, 20},
                                {"BRANCOS", 203, 38, brancos}});
        // These 44 columns are also CODIGO_BARRAS and its six parts. MOEDA demands a 9 at 21 in
        // the boleto form, so the zeros need a form of their own.
        r["J"] = mais(r["J"], forma("PIX", {{"ZEROS_PIX", 18, 44, zeros}}));
        // Columns 18-19 hold 52 here, where a plain J has the start of the barcode; hence the
        // separate key. The PIX form replaces 132-240: QRCODE takes 132-208 and CHAVE_PIX 209-240,
        // over the three SACADOR fields and the final blanks.
        r["J52"] = mais(segmento("J", {{"REGISTRO_OPCIONAL", 18, 2, fixo("52")}, {"SACADO_TIPO", 20, 1},
                                       {"SACADO_INSCRICAO", 21, 15}, {"SACADO_NOME", 36, 40}, {"CEDENTE_TIPO", 76, 1},
                                       {"CEDENTE_INSCRICAO", 77, 15}, {"CEDENTE_NOME", 92, 40}, {"SACADOR_TIPO", 132, 1},
                                       {"SACADOR_INSCRICAO", 133, 15}, {"SACADOR_NOME", 148, 40},
                                       {"BRANCOS", 188, 53, brancos}}),
                        forma("PIX", {{"QRCODE", 132, 77}, {"CHAVE_PIX", 209, 32}}));
        // LINHA_DIGITAVEL is 48 wide, against the 44 of the barcode in J, so the fields after it
        // do not line up with those of J. Both the expected and the paid amount are 15 wide, at
        // 107-121 and 122-136.
        r["O"] = segmento("O", {{"LINHA_DIGITAVEL", 18, 48}, {"CONCESSIONARIA", 66, 30}, {"VENCIMENTO", 96, 8},
                                {"MOEDA", 104, 3, fixo("REA")}, {"VALOR_PREVISTO", 107, 15}, {"VALOR_PAGAMENTO", 122, 15},
                                {"DATA_PAGAMENTO", 137, 8}, {"ZEROS", 145, 15, zeros}, {"BRANCOS1", 160, 15, brancos},
                                {"SEU_NUMERO", 175, 20}, {"BRANCOS2", 195, 46, brancos}});
        // Segment N: the tribute code at 18-19 chooses the block of 20-165.
        const Campos n = mais(
            segmento("N", {{"TRIBUTO", 18, 2}, {"CONTRIBUINTE", 166, 30}, {"SEU_NUMERO", 196, 20},
                           {"BRANCOS", 216, 25, brancos}}),
            mais(mais(forma("GPS", {{"GPS_CODIGO", 20, 4}, {"GPS_COMPETENCIA", 24, 6}, {"GPS_ID", 30, 14},
                                    {"GPS_VALOR", 44, 14}, {"GPS_OUTRAS", 58, 14}, {"GPS_ATUALIZACAO", 72, 14, zeros},
                                    {"GPS_TOTAL", 86, 14}, {"GPS_DATA", 100, 8}, {"GPS_BRANCOS", 108, 58, brancos}}),
                      forma("DARF", {{"DARF_RECEITA", 20, 4}, {"DARF_TIPO", 24, 1}, {"DARF_ID", 25, 14},
                                     {"DARF_PERIODO", 39, 8}, {"DARF_REFERENCIA", 47, 17}, {"DARF_PRINCIPAL", 64, 14},
                                     {"DARF_MULTA", 78, 14}, {"DARF_JUROS", 92, 14}, {"DARF_TOTAL", 106, 14},
                                     {"DARF_VENCIMENTO", 120, 8}, {"DARF_DATA", 128, 8},
                                     {"DARF_BRANCOS", 136, 30, brancos}})),
                 mais(mais(forma("SIMPLES", {{"SIMPLES_RECEITA_BRUTA", 47, 9}, {"SIMPLES_PERCENTUAL", 56, 4},
                                             {"SIMPLES_BRANCOS", 60, 4, brancos}}),
                           forma("GARE", {{"GARE_INSCRICAO", 39, 12}, {"GARE_DIVIDA", 51, 13}, {"GARE_PERIODO", 64, 6},
                                          {"GARE_PARCELA", 70, 13}, {"GARE_RECEITA", 83, 14}, {"GARE_JUROS", 97, 14},
                                          {"GARE_MULTA", 111, 14}, {"GARE_TOTAL", 125, 14},
                                          {"GARE_VENCIMENTO", 139, 8}, {"GARE_DATA", 147, 8},
                                          {"GARE_BRANCOS", 155, 11, brancos}})),
                      forma("IPVA", {{"IPVA_BRANCOS1", 20, 4, brancos}, {"IPVA_TIPO", 24, 1}, {"IPVA_ID", 25, 14},
                                     {"IPVA_EXERCICIO", 39, 4}, {"IPVA_RENAVAM", 43, 9}, {"IPVA_UF", 52, 2},
                                     {"IPVA_MUNICIPIO", 54, 5}, {"IPVA_PLACA", 59, 7}, {"IPVA_OPCAO", 66, 1},
                                     {"IPVA_VALOR", 67, 14}, {"IPVA_DESCONTO", 81, 14}, {"IPVA_TOTAL", 95, 14},
                                     {"IPVA_VENCIMENTO", 109, 8}, {"IPVA_DATA", 117, 8},
                                     {"IPVA_BRANCOS2", 125, 41, brancos}}))));
        // The reader's kind of a segment N comes from 133-134, which here
        // fall inside the tribute block (digits or blanks).
        r["N  "] = n;
        // The padding makes 7 into N07, so the loop yields N00 to N99, each with its own copy of
        // the same list. The key says nothing about the tribute: a DARF has DARF_DATA over 128-135
        // and gets a key from its digits, while a GPS has blanks over 108-165 and gets the blank
        // key. Without the full range, some dates or amounts would lead to a key with no table.
        for (int i = 0; i < 100; ++i) r[u"N%1"_s.arg(i, 2, 10, QChar(u'0'))] = n;
        // Batch trailer of A, J and J-52 batches; of O batches; of N batches.
        r["5"] = mais({{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1, fixo("5")}, {"BRANCOS1", 9, 9, brancos},
                       {"QUANTIDADE_REGISTROS", 18, 6}, {"SOMA_VALORES", 24, 18}, {"ZEROS", 42, 18, zeros},
                       {"BRANCOS2", 60, 171, brancos}, {"OCORRENCIAS", 231, 10, brancos}},
                      mais(forma("O", {{"O_SOMA_VALORES", 42, 15}, {"O_BRANCOS", 57, 174, brancos}}),
                           forma("N", {{"N_PRINCIPAL", 24, 14}, {"N_OUTRAS", 38, 14}, {"N_ACRESCIMOS", 52, 14},
                                       {"N_TOTAL", 66, 14}, {"N_BRANCOS", 80, 151, brancos}})));
        // Both counts are six wide, batches at 18-23 and records at 24-29; they have no check here
        // because they depend on the file.
        r["9"] = {{"BANCO", 1, 3}, {"LOTE", 4, 4, fixo("9999")}, {"TIPO", 8, 1, fixo("9")}, {"BRANCOS1", 9, 9, brancos},
                  {"QUANTIDADE_LOTES", 18, 6}, {"QUANTIDADE_REGISTROS", 24, 6}, {"BRANCOS2", 30, 211, brancos}};
        // Done on the finished table, so the bank number is stated once and not in each BANCO
        // entry, the shared opening of the details included.
        return comBanco(r, "341");
    }();
    return t;
}

}  // namespace leitor
