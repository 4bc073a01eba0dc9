/*
 * Derives one bank's table of CNAB 240 records from the Febraban one, for tests to locate and
 * check fields with. A field is a name, a position counted from 1, a width and, where the layout
 * fixes it, an expected content. The table starts as a copy of the general one; some records then
 * get new contents for single fields, others a whole new field list. The bank's code goes in last,
 * over the finished set.
 */
#pragma once
// The reader's side of the Banco Real CNAB 240 file: the Febraban record
// kinds with the bank's constants and its own segments A, B, J, W and
// tribute blocks, typed in from the bank's layout on their own.

#include "LeitorCnab240.h"

namespace leitor {

inline const TabelaCampos& real()
{
    // The lambda runs on the first call only, and every later call returns the same table. It
    // edits a copy, r, so the table behind febraban() stays as it was.
    static const TabelaCampos t = [] {
        TabelaCampos r = febraban();
        // Each fixa works on the record returned by the one inside it, so all four changes end up
        // in the single assignment to r["0"].
        r["0"] = fixa(fixa(fixa(fixa(r["0"], "NOME_BANCO", texto("ABN AMRO REAL S.A.")), "VERSAO", fixo("040")),
                           "DENSIDADE", fixo("00000")),
                      "RESERVADO_BANCO", brancos);
        r["1"] = fixa(r["1"], "FORMA_PAGAMENTO", brancos);
        // A field starts where the one before it ends: VALOR at 120 with width 15 fills 120-134,
        // so NOSSO_NUMERO starts at 135. The last field ends at 231 + 10 - 1 = 240.
        r["A"] = mais(inicioDetalhe("A"),
                      {{"CAMARA", 18, 3}, {"BANCO_FAVORECIDO", 21, 3}, {"AGENCIA", 24, 5}, {"DV_AGENCIA", 29, 1},
                       {"CONTA", 30, 12}, {"DV_CONTA", 42, 1}, {"DV_AG_CONTA", 43, 1}, {"FAVORECIDO", 44, 30},
                       {"SEU_NUMERO", 74, 20}, {"VENCIMENTO", 94, 8}, {"MOEDA", 102, 3, fixo("BRL")},
                       {"QUANTIDADE_MOEDA", 105, 15, zeros}, {"VALOR", 120, 15}, {"NOSSO_NUMERO", 135, 20, brancos},
                       {"DATA_REAL", 155, 8, zeros}, {"VALOR_REAL", 163, 15, zeros}, {"BRANCOS", 178, 52, brancos},
                       {"AVISO", 230, 1, fixo("0")}, {"OCORRENCIAS", 231, 10, brancos}});
        r["B"] = mais(inicioSegmento("B"),
                      {{"BRANCOS1", 15, 3, brancos}, {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14},
                       {"LOGRADOURO", 33, 30}, {"BRANCOS2", 63, 20, brancos}, {"BAIRRO", 83, 15}, {"CIDADE", 98, 20},
                       {"CEP", 118, 5}, {"COMPLEMENTO_CEP", 123, 3}, {"UF", 126, 2}, {"VENCIMENTO", 128, 8, zeros},
                       {"VALOR_DOCUMENTO", 136, 15, zeros}, {"ABATIMENTO", 151, 15}, {"DESCONTO", 166, 15},
                       {"MORA", 181, 15}, {"MULTA", 196, 15}, {"BRANCOS3", 211, 15, brancos},
                       {"AVISO", 226, 1, fixo("0")}, {"BRANCOS4", 227, 14, brancos}});
        r["J"] = fixa(fixa(r["J"], "NOSSO_NUMERO", {}), "MOEDA", brancos);
        r["O"] = fixa(r["O"], "NOSSO_NUMERO", {});
        r["N17"] = mais(inicioN(), {{"COMPETENCIA", 135, 6}, {"VALOR_TRIBUTO", 141, 15}, {"ACRESCIMOS", 156, 15},
                                    {"ZEROS", 171, 15, zeros}, {"BRANCOS", 186, 45, brancos},
                                    {"OCORRENCIAS", 231, 10, brancos}});
        for (const char* n : {"N22", "N23", "N24"}) r[QString::fromLatin1(n)] = gare();
        for (const char* n : {"N25", "N26", "N27"}) r[QString::fromLatin1(n)] = veiculo(false);
        r["W"] = mais(inicioSegmento("W"),
                      {{"COMPLEMENTO", 15, 1, fixo("1")}, {"USO_INFORMACOES", 16, 1, fixo("1")},
                       {"INFORMACOES1", 17, 80, brancos}, {"INFORMACOES2", 97, 80, brancos},
                       {"IDENTIFICADOR_FGTS", 177, 2, fixo("01")}, {"RECEITA", 179, 6}, {"TIPO_CONTRIBUINTE", 185, 2},
                       {"ID_CONTRIBUINTE", 187, 14}, {"ID_FGTS", 201, 16}, {"LACRE", 217, 9}, {"DV_LACRE", 226, 2},
                       {"BRANCOS", 228, 3, brancos}, {"OCORRENCIAS", 231, 10, brancos}});
        // This has to stay after the assignments above, because a record put into r later would
        // not pass through comBanco.
        return comBanco(r, "356");
    }();
    return t;
}

}  // namespace leitor
