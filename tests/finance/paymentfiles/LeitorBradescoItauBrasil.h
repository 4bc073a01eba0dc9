/*
 * Maps the columns of three banks' 240-column records to field names. Each bank function returns a
 * table keyed by record kind, such as "0", "B", "J52" or "N" with the two characters at 133-134.
 * The helpers in detalhe build the kinds that bradesco() and brasil() start from and then extend,
 * while itau() fills an empty table of its own. Starts are 1-based, so a field's last column is
 * start plus width minus 1, and a record is full when the last field ends at 240.
 */
#pragma once
// The reader's side of the Bradesco, Banco do Brasil and Itaú CNAB 240
// files: the record kinds whose fields differ from the Febraban ones of
// LeitorCnab240.h, typed in from each bank's layout on their own. Where a
// record has alternative forms (a PIX segment B, the three forms of the
// Itaú batch trailer, the Itaú tribute blocks), the table names the fields
// of every form, so a test names the ones of the form it expects.

#include "LeitorRealHsbcSantander.h"

namespace leitor {

namespace detalhe {

// FGTS complement (segment W) with the collection's fields.
inline std::vector<Campo> fgts()
{
    // RECEITA, the contributor fields and ID_FGTS take 179-216, which puts the seal LACRE at 217
    // and its digits at 226. The plain Febraban form has no such fields and keeps the seal at 179,
    // so the two forms can't be read with one another's positions.
    return mais(kInicio, {{"COMPLEMENTO", 15, 1}, {"USO_INFORMACOES", 16, 1}, {"INFORMACOES", 17, 160}, {"IDENTIFICADOR_FGTS", 177, 2}, {"RECEITA", 179, 6},
                          {"TIPO_CONTRIBUINTE", 185, 2}, {"ID_CONTRIBUINTE", 187, 14}, {"ID_FGTS", 201, 16},
                          {"LACRE", 217, 9}, {"DV_LACRE", 226, 2}, {"BRANCOS", 228, 13}});
}

// State tax of Rio de Janeiro (DARJ): its state registration stands where
// the other tributes have their code, so any segment N whose 133-134 is no
// tribute code reads as one.
inline std::vector<Campo> darj()
{
    // The eight columns of the registration include 133-134, the pair that names the record kind.
    // Four amounts of 15 columns follow from 157 and end at 216, just before the due date at 217.
    return mais(inicioN(), {{"INSCRICAO_ESTADUAL", 133, 8}, {"DOCUMENTO_ORIGEM", 141, 16}, {"PRINCIPAL", 157, 15},
                            {"ATUALIZACAO", 172, 15}, {"JUROS", 187, 15}, {"MULTA", 202, 15}, {"VENCIMENTO", 217, 8},
                            {"PERIODO", 225, 6}, {"OCORRENCIAS", 231, 10}});
}

// The record kinds both Febraban writers below share: W, DARJ and GARE.
inline TabelaCampos febraban()
{
    TabelaCampos t;
    // Padding to two digits makes the key match the two columns as they stand in the record: a
    // registration that begins with 07 gives the kind "N07", not "N7".
    for (int i = 0; i < 100; ++i) t[QStringLiteral("N%1").arg(i, 2, 10, QChar(u'0'))] = darj();
    // Codes 16, 17 and 18 are tributes with layouts of their own, so they must not keep the DARJ
    // fields that the loop has just given them.
    t.erase(QStringLiteral("N16"));
    t.erase(QStringLiteral("N17"));
    t.erase(QStringLiteral("N18"));
    // This has to come after the loop, which also filled 22 to 24 with the DARJ fields; in the
    // other order the DARJ fields would replace these.
    for (const char* gareN : {"N22", "N23", "N24"}) t[QString::fromLatin1(gareN)] = gare();
    t[QStringLiteral("W")] = fgts();
    return t;
}

}  // namespace detalhe

inline const TabelaCampos& bradesco()
{
    using namespace detalhe;
    // The lambda runs once, on the first call, and later calls return the same table. The
    // reference therefore stays valid for the rest of the run, and callers share one read-only
    // object.
    static const TabelaCampos t = [] {
        TabelaCampos r = febraban();
        // B of a credit, and of a PIX payment (key type, QR code, PIX data, key).
        r[QStringLiteral("B")] = mais(kInicio, {{"TIPO_CHAVE", 15, 3}, {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14},
                                                {"LOGRADOURO", 33, 30}, {"NUMERO", 63, 5}, {"COMPLEMENTO", 68, 15},
                                                {"BAIRRO", 83, 15}, {"CIDADE", 98, 20}, {"CEP", 118, 5},
                                                {"COMPLEMENTO_CEP", 123, 3}, {"UF", 126, 2}, {"VENCIMENTO", 128, 8},
                                                {"VALOR_DOCUMENTO", 136, 15}, {"ABATIMENTO", 151, 15},
                                                {"DESCONTO", 166, 15}, {"MORA", 181, 15}, {"MULTA", 196, 15},
                                                {"CODIGO_DOCUMENTO", 211, 15}, {"AVISO", 226, 1}, {"BRANCOS", 227, 14},
                                                {"QRCODE", 33, 30}, {"INFORMACAO_PIX", 63, 65}, {"CHAVE_PIX", 128, 99}});
        // Two forms share the columns from 132 on. An ordinary boleto has the SACADOR fields and
        // then blanks from 188; a PIX payment has PIX at 132-240, which is QRCODE at 132-210
        // followed by CHAVE_PIX at 211-240 (79 + 30 = 109). A test that names fields of both forms
        // would read the same columns twice with different meanings.
        r[QStringLiteral("J52")] = mais(kInicio, {{"BRANCO", 15, 1}, {"REGISTRO_OPCIONAL", 18, 2}, {"SACADO_TIPO", 20, 1},
                                                  {"SACADO_INSCRICAO", 21, 15}, {"SACADO_NOME", 36, 40},
                                                  {"CEDENTE_TIPO", 76, 1}, {"CEDENTE_INSCRICAO", 77, 15},
                                                  {"CEDENTE_NOME", 92, 40}, {"SACADOR_TIPO", 132, 1},
                                                  {"SACADOR_INSCRICAO", 133, 15}, {"SACADOR_NOME", 148, 40},
                                                  {"BRANCOS", 188, 53}, {"PIX", 132, 109}, {"QRCODE", 132, 79},
                                                  {"CHAVE_PIX", 211, 30}});
        return r;
    }();
    return t;
}

inline const TabelaCampos& brasil()
{
    using namespace detalhe;
    static const TabelaCampos t = [] {
        TabelaCampos r = febraban();
        // CONVENIO, PRODUTO and RESERVADO_CONVENIO (9 + 4 + 7 columns) split the 20 columns at
        // 33-52 that the Febraban header gives to the agreement alone. The account fields after
        // them therefore still start at 53.
        r[QStringLiteral("0")] = {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"BRANCOS1", 9, 9},
                                  {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14}, {"CONVENIO", 33, 9},
                                  {"PRODUTO", 42, 4}, {"RESERVADO_CONVENIO", 46, 7}, {"AGENCIA", 53, 5},
                                  {"DV_AGENCIA", 58, 1}, {"CONTA", 59, 12}, {"DV_CONTA", 71, 1}, {"DV_CONTA2", 72, 1},
                                  {"EMPRESA", 73, 30}, {"NOME_BANCO", 103, 30}, {"BRANCOS2", 133, 10},
                                  {"REMESSA", 143, 1}, {"DATA_GERACAO", 144, 8}, {"HORA_GERACAO", 152, 6},
                                  {"NSA", 158, 6}, {"VERSAO", 164, 3}, {"DENSIDADE", 167, 5}, {"BRANCOS3", 172, 54},
                                  {"ZEROS", 226, 3}, {"BRANCOS4", 229, 12}};
        // Columns 63-82 are a single blank field here, where Bradesco has the number and the
        // complement of the address. The tail from 211 to 240 is likewise one field, with no
        // notice code inside it.
        r[QStringLiteral("B")] = mais(kInicio, {{"BRANCOS1", 15, 3}, {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14},
                                                {"LOGRADOURO", 33, 30}, {"BRANCOS2", 63, 20}, {"BAIRRO", 83, 15},
                                                {"CIDADE", 98, 20}, {"CEP", 118, 5}, {"COMPLEMENTO_CEP", 123, 3},
                                                {"UF", 126, 2}, {"VENCIMENTO", 128, 8}, {"VALOR_DOCUMENTO", 136, 15},
                                                {"ABATIMENTO", 151, 15}, {"DESCONTO", 166, 15}, {"MORA", 181, 15},
                                                {"MULTA", 196, 15}, {"BRANCOS3", 211, 30}});
        // AVISO stands apart from the blanks after it because 60-65 can differ with the kind of
        // batch, so a test can name it by itself.
        r[QStringLiteral("5")] = {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"BRANCOS1", 9, 9},
                                  {"QUANTIDADE_REGISTROS", 18, 6}, {"SOMA_VALORES", 24, 18}, {"SOMA_MOEDA", 42, 18},
                                  {"AVISO", 60, 6}, {"BRANCOS2", 66, 175}};
        return r;
    }();
    return t;
}

// Several kinds list fields that overlap, because one entry serves more than one form of the
// record. In the batch trailer, SOMA_VALORES takes 24-41, whereas the N_ fields cut 24-79 into
// four amounts of 14 columns, and O_SOMA_VALORES lies at 42-56, inside ZEROS. A name has meaning
// only for a record of its own form, so the reader of a record has to know which form it expects.
inline const TabelaCampos& itau()
{
    using namespace detalhe;
    static const TabelaCampos t = [] {
        // MOVIMENTO is one field of three columns, 15-17, where the Febraban details split it into
        // a type of one column and a code of two. Fields added to this start normally begin at 18;
        // segment B also names 15-17 again for its own forms.
        const std::vector<Campo> inicio = {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"SEQUENCIA", 9, 5},
                                           {"SEGMENTO", 14, 1}, {"MOVIMENTO", 15, 3}};
        // The table starts empty instead of from febraban(), since the tribute blocks of this bank
        // sit at other columns and the shared DARJ, GARE and W entries would not fit them.
        TabelaCampos r;
        // The agreement columns of the Febraban header, 33-52, are blanks here, and the layout
        // version stands at 15-17 instead of 164-166. The last digit of the account is DAC at 72,
        // with a blank before it.
        r[QStringLiteral("0")] = {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"BRANCOS1", 9, 6},
                                  {"VERSAO", 15, 3}, {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14},
                                  {"BRANCOS2", 33, 20}, {"AGENCIA", 53, 5}, {"BRANCO_AGENCIA", 58, 1}, {"CONTA", 59, 12},
                                  {"BRANCO_CONTA", 71, 1}, {"DAC", 72, 1}, {"EMPRESA", 73, 30}, {"NOME_BANCO", 103, 30},
                                  {"BRANCOS3", 133, 10}, {"REMESSA", 143, 1}, {"DATA_GERACAO", 144, 8},
                                  {"HORA_GERACAO", 152, 6}, {"ZEROS", 158, 14}, {"BRANCOS4", 172, 69}};
        r[QStringLiteral("1")] = {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"OPERACAO", 9, 1}, {"SERVICO", 10, 2},
                                  {"FORMA", 12, 2}, {"VERSAO", 14, 3}, {"BRANCO", 17, 1}, {"TIPO_INSCRICAO", 18, 1},
                                  {"INSCRICAO", 19, 14}, {"BRANCOS1", 33, 20}, {"AGENCIA", 53, 5},
                                  {"BRANCO_AGENCIA", 58, 1}, {"CONTA", 59, 12}, {"BRANCO_CONTA", 71, 1}, {"DAC", 72, 1},
                                  {"EMPRESA", 73, 30}, {"FINALIDADE", 103, 40}, {"ENDERECO", 143, 30},
                                  {"NUMERO", 173, 5}, {"COMPLEMENTO", 178, 15}, {"CIDADE", 193, 20}, {"CEP", 213, 5},
                                  {"COMPLEMENTO_CEP", 218, 3}, {"UF", 221, 2}, {"BRANCOS2", 223, 18}};
        // Columns 105-119 have two readings: the currency quantity as one field of 15, or for PIX
        // the ISPB, FORMA_PIX and ZEROS_PIX (8 + 2 + 5). VALOR starts at 120 in both.
        r[QStringLiteral("A")] = mais(inicio, {{"CAMARA", 18, 3}, {"FAVORECIDO_CONTA", 21, 23}, {"FAVORECIDO", 44, 30},
                                               {"SEU_NUMERO", 74, 20}, {"DATA_PAGAMENTO", 94, 8}, {"MOEDA", 102, 3},
                                               {"ISPB", 105, 8}, {"FORMA_PIX", 113, 2}, {"ZEROS_PIX", 115, 5},
                                               {"QUANTIDADE_MOEDA", 105, 15}, {"VALOR", 120, 15},
                                               {"NOSSO_NUMERO", 135, 20}, {"ZEROS1", 155, 23}, {"BRANCOS1", 178, 20},
                                               {"ZEROS2", 198, 6}, {"INSCRICAO", 204, 14}, {"BRANCOS2", 218, 12},
                                               {"AVISO", 230, 1}, {"OCORRENCIAS", 231, 10}});
        // B of a payment and of a tribute.
        r[QStringLiteral("B")] = mais(inicio, {{"TIPO_CHAVE", 15, 3}, {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14},
                                               {"BRANCOS_TRIBUTO", 15, 18}, {"LOGRADOURO", 33, 30}, {"BRANCOS1", 63, 20},
                                               {"BAIRRO", 83, 15}, {"CIDADE", 98, 20}, {"CEP", 118, 8}, {"UF", 126, 2},
                                               {"EMAIL", 128, 100}, {"CHAVE_PIX", 128, 100}, {"BRANCOS2", 228, 13},
                                               {"FONE", 128, 11}, {"ACRESCIMOS", 139, 14}, {"HONORARIOS", 153, 14},
                                               {"INFORMACOES_TRIBUTO", 128, 39}, {"BRANCOS3", 167, 74}});
        // CODIGO_BARRAS covers 18-61 as a whole, and the six fields from BANCO_BOLETO to
        // CAMPO_LIVRE name its parts: 3 + 1 + 1 + 4 + 10 + 25 = 44. A test can compare the whole
        // code or one part, and a changed width in a part has to keep that sum.
        r[QStringLiteral("J")] = mais(inicio, {{"CODIGO_BARRAS", 18, 44}, {"BANCO_BOLETO", 18, 3}, {"MOEDA", 21, 1},
                                               {"DV_BOLETO", 22, 1}, {"FATOR", 23, 4}, {"VALOR_BOLETO", 27, 10},
                                               {"CAMPO_LIVRE", 37, 25}, {"CEDENTE", 62, 30}, {"VENCIMENTO", 92, 8},
                                               {"VALOR_TITULO", 100, 15}, {"DESCONTO", 115, 15},
                                               {"ACRESCIMO", 130, 15}, {"DATA_PAGAMENTO", 145, 8},
                                               {"VALOR_PAGAMENTO", 153, 15}, {"ZEROS", 168, 15},
                                               {"SEU_NUMERO", 183, 20}, {"BRANCOS", 203, 38}});
        // The PIX form divides 132-240 differently from Bradesco: the QR code has 77 columns and
        // ends at 208, and the key has 32 from 209. Reading one bank's record with the other's
        // table would cut the key two columns off.
        r[QStringLiteral("J52")] = mais(inicio, {{"REGISTRO_OPCIONAL", 18, 2}, {"SACADO_TIPO", 20, 1},
                                                 {"SACADO_INSCRICAO", 21, 15}, {"SACADO_NOME", 36, 40},
                                                 {"CEDENTE_TIPO", 76, 1}, {"CEDENTE_INSCRICAO", 77, 15},
                                                 {"CEDENTE_NOME", 92, 40}, {"SACADOR_TIPO", 132, 1},
                                                 {"SACADOR_INSCRICAO", 133, 15}, {"SACADOR_NOME", 148, 40},
                                                 {"BRANCOS", 188, 53}, {"QRCODE", 132, 77}, {"CHAVE_PIX", 209, 32}});
        // The typed line has 48 columns, four more than the bar code in the Febraban segment O, so
        // the name of the utility starts at 66 instead of 62.
        r[QStringLiteral("O")] = mais(inicio, {{"LINHA_DIGITAVEL", 18, 48}, {"CONCESSIONARIA", 66, 30},
                                               {"VENCIMENTO", 96, 8}, {"MOEDA", 104, 3}, {"VALOR_PREVISTO", 107, 15},
                                               {"VALOR_PAGAMENTO", 122, 15}, {"DATA_PAGAMENTO", 137, 8},
                                               {"ZEROS", 145, 15}, {"BRANCOS1", 160, 15}, {"SEU_NUMERO", 175, 20},
                                               {"BRANCOS2", 195, 46}});
        // Segment N: the tribute code at 18-19 chooses the block of 20-165.
        const std::vector<Campo> n = mais(inicio, {
            {"TRIBUTO", 18, 2}, {"CONTRIBUINTE", 166, 30}, {"SEU_NUMERO", 196, 20}, {"BRANCOS", 216, 25},
            {"GPS_CODIGO", 20, 4}, {"GPS_COMPETENCIA", 24, 6}, {"GPS_ID", 30, 14}, {"GPS_VALOR", 44, 14},
            {"GPS_OUTRAS", 58, 14}, {"GPS_ATUALIZACAO", 72, 14}, {"GPS_TOTAL", 86, 14}, {"GPS_DATA", 100, 8},
            {"GPS_BRANCOS", 108, 58},
            {"DARF_RECEITA", 20, 4}, {"DARF_TIPO", 24, 1}, {"DARF_ID", 25, 14}, {"DARF_PERIODO", 39, 8},
            {"DARF_REFERENCIA", 47, 17}, {"DARF_PRINCIPAL", 64, 14}, {"DARF_MULTA", 78, 14}, {"DARF_JUROS", 92, 14},
            {"DARF_TOTAL", 106, 14}, {"DARF_VENCIMENTO", 120, 8}, {"DARF_DATA", 128, 8}, {"DARF_BRANCOS", 136, 30},
            {"SIMPLES_RECEITA_BRUTA", 47, 9}, {"SIMPLES_PERCENTUAL", 56, 4}, {"SIMPLES_BRANCOS", 60, 4},
            {"GARE_INSCRICAO", 39, 12}, {"GARE_DIVIDA", 51, 13}, {"GARE_PERIODO", 64, 6}, {"GARE_PARCELA", 70, 13},
            {"GARE_RECEITA", 83, 14}, {"GARE_JUROS", 97, 14}, {"GARE_MULTA", 111, 14}, {"GARE_TOTAL", 125, 14},
            {"GARE_VENCIMENTO", 139, 8}, {"GARE_DATA", 147, 8}, {"GARE_BRANCOS", 155, 11},
            {"IPVA_BRANCOS1", 20, 4}, {"IPVA_TIPO", 24, 1}, {"IPVA_ID", 25, 14}, {"IPVA_EXERCICIO", 39, 4},
            {"IPVA_RENAVAM", 43, 9}, {"IPVA_UF", 52, 2}, {"IPVA_MUNICIPIO", 54, 5}, {"IPVA_PLACA", 59, 7},
            {"IPVA_OPCAO", 66, 1}, {"IPVA_VALOR", 67, 14}, {"IPVA_DESCONTO", 81, 14}, {"IPVA_TOTAL", 95, 14},
            {"IPVA_VENCIMENTO", 109, 8}, {"IPVA_DATA", 117, 8}, {"IPVA_BRANCOS2", 125, 41}});
        // The reader's kind of a segment N comes from 133-134, which here
        // fall inside the tribute block (digits or blanks).
        r[QStringLiteral("N  ")] = n;
        // Nothing is left out here, unlike in detalhe::febraban(), because the two digits are a
        // chance part of some amount or date and not a tribute code. In a DARF they are the sixth
        // and seventh columns of DARF_DATA (128-135), and in a GARE they fall inside GARE_TOTAL
        // (125-138). A GPS has blanks there and takes the entry above.
        for (int i = 0; i < 100; ++i) r[QStringLiteral("N%1").arg(i, 2, 10, QChar(u'0'))] = n;
        // Batch trailer in its three forms.
        r[QStringLiteral("5")] = {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"BRANCOS1", 9, 9},
                                  {"QUANTIDADE_REGISTROS", 18, 6}, {"SOMA_VALORES", 24, 18}, {"ZEROS", 42, 18},
                                  {"BRANCOS2", 60, 171}, {"O_SOMA_VALORES", 42, 15}, {"O_BRANCOS", 57, 174},
                                  {"N_PRINCIPAL", 24, 14}, {"N_OUTRAS", 38, 14}, {"N_ACRESCIMOS", 52, 14},
                                  {"N_TOTAL", 66, 14}, {"N_BRANCOS", 80, 151}, {"OCORRENCIAS", 231, 10}};
        // The blanks run from 30 to 240 in one field; the Febraban file trailer keeps 30-35 for a
        // count of accounts.
        r[QStringLiteral("9")] = {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"BRANCOS1", 9, 9},
                                  {"QUANTIDADE_LOTES", 18, 6}, {"QUANTIDADE_REGISTROS", 24, 6}, {"BRANCOS2", 30, 211}};
        return r;
    }();
    return t;
}

}  // namespace leitor
