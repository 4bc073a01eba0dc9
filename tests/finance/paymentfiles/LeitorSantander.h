/*
 * Builds the table that says what each kind of record in the bank's file must hold. It starts as a
 * copy of febraban() and is changed kind by kind: fixa gives a named field a constant or, with {},
 * releases it, mais adds fields to a kind, and some kinds are entered whole. Bank code 033 goes on
 * near the end, and one field is released again after that. Callers share one const table and pick
 * a record kind by its key, such as A or N16.
 */
#pragma once
// The reader's side of the Santander CNAB 240 file: the Febraban record
// kinds with the bank's constants and its own segments B, I, J, O and
// tribute blocks (the company's identification at the bank's number),
// typed in from the bank's layout on their own.

#include "LeitorCnab240.h"

namespace leitor {

inline const TabelaCampos& santander()
{
    // The lambda runs at the first call only, so the map can be edited step by step while it is
    // built and is const from then on. The static keeps the returned reference valid between
    // calls.
    static const TabelaCampos t = [] {
        TabelaCampos r = febraban();
        r["0"] = fixa(fixa(fixa(fixa(fixa(r["0"], "NOME_BANCO", texto("Banco Santander")), "VERSAO", fixo("060")),
                                "DENSIDADE", fixo("00000")),
                           "RESERVADO_BANCO", brancos),
                      "DV_CONTA2", brancos);
        r["1"] = fixa(fixa(fixa(r["1"], "DV_CONTA2", brancos), "FORMA_PAGAMENTO", brancos), "COMPLEMENTO", {});
        r["1"] = mais(r["1"], {{"NUMERO", 173, 5, fixo("00000")}, {"BRANCOS_COMPLEMENTO", 178, 15, brancos}});
        r["A"] = fixa(fixa(fixa(r["A"], "NOSSO_NUMERO", {}), "VALOR_REAL", {}), "INFORMACAO2", {});
        for (const char* nome : {"DV_AGENCIA", "FINALIDADE_DOC", "FINALIDADE_TED", "FINALIDADE_COMPLEMENTAR"})
            r["A"] = fixa(r["A"], nome, brancos);
        // Each entry is a name, a first column counted from 1, a width and, where fixed, a
        // content. The bank's own fields start at column 15 and must follow on without a gap up to
        // 240: BRANCOS4 starts at 231 and is 10 wide.
        r["B"] = mais(inicioSegmento("B"),
                      {{"BRANCOS1", 15, 3, brancos}, {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14},
                       {"LOGRADOURO", 33, 30}, {"BRANCOS2", 63, 20, brancos}, {"BAIRRO", 83, 15}, {"CIDADE", 98, 20},
                       {"CEP", 118, 8}, {"UF", 126, 2}, {"VENCIMENTO", 128, 8}, {"VALOR_DOCUMENTO", 136, 15},
                       {"ABATIMENTO", 151, 15}, {"DESCONTO", 166, 15}, {"MORA", 181, 15}, {"MULTA", 196, 15},
                       {"HORA", 211, 4}, {"BRANCOS3", 215, 11, brancos}, {"CODIGO_DOCUMENTO", 226, 4, fixo("0183")},
                       {"AVISO", 230, 1, fixo("0")}, {"BRANCOS4", 231, 10, brancos}});
        // Segments begun with inicioDetalhe have their own fields from column 18: the bar code
        // takes 18 to 61, so CEDENTE starts at 62.
        r["J"] = mais(inicioDetalhe("J"),
                      {{"CODIGO_BARRAS", 18, 44}, {"CEDENTE", 62, 30}, {"VENCIMENTO", 92, 8}, {"VALOR_TITULO", 100, 15},
                       {"DESCONTO", 115, 15, zeros}, {"ACRESCIMO", 130, 15, zeros}, {"DATA_PAGAMENTO", 145, 8},
                       {"VALOR_PAGAMENTO", 153, 15}, {"QUANTIDADE_MOEDA", 168, 15}, {"SEU_NUMERO", 183, 20},
                       {"IDENTIFICACAO", 203, 20}, {"BRANCOS", 223, 8, brancos}, {"OCORRENCIAS", 231, 10, brancos}});
        r["I"] = mais(inicioDetalhe("I"),
                      {{"BRANCOS1", 18, 15, brancos}, {"EMPRESA", 33, 40}, {"HISTORICO", 73, 40, texto("OCT identificada")},
                       {"VALOR", 113, 15}, {"DATA_PAGAMENTO", 128, 8}, {"SEU_NUMERO", 136, 20},
                       {"IDENTIFICACAO", 156, 20}, {"CONVENIO", 176, 9}, {"BRANCOS2", 185, 46, brancos},
                       {"OCORRENCIAS", 231, 10, brancos}});
        r["O"] = mais(inicioDetalhe("O"),
                      {{"CODIGO_BARRAS", 18, 44}, {"CONCESSIONARIA", 62, 30}, {"VENCIMENTO", 92, 8},
                       {"DATA_PAGAMENTO", 100, 8}, {"VALOR", 108, 15}, {"SEU_NUMERO", 123, 20},
                       {"IDENTIFICACAO", 143, 20}, {"BRANCOS", 163, 68, brancos}, {"OCORRENCIAS", 231, 10, brancos}});
        // N16, N17 and N18 share this start, with NOSSO_NUMERO released once for the three. What
        // tells them apart begins at column 135.
        const Campos n = fixa(inicioN(), "NOSSO_NUMERO", {});
        r["N16"] = mais(n, {{"APURACAO", 135, 8}, {"REFERENCIA", 143, 17}, {"PRINCIPAL", 160, 15},
                            {"MULTA", 175, 15, zeros}, {"JUROS", 190, 15}, {"VENCIMENTO", 205, 8},
                            {"BRANCOS", 213, 18, brancos}, {"OCORRENCIAS", 231, 10, brancos}});
        r["N17"] = mais(n, {{"COMPETENCIA", 135, 6}, {"VALOR_TRIBUTO", 141, 15}, {"ACRESCIMOS", 156, 15},
                            {"ZEROS", 171, 15, zeros}, {"BRANCOS", 186, 45, brancos}, {"OCORRENCIAS", 231, 10, brancos}});
        r["N18"] = mais(n, {{"APURACAO", 135, 8}, {"RECEITA_BRUTA", 143, 15}, {"PERCENTUAL", 158, 7},
                            {"PRINCIPAL", 165, 15}, {"MULTA", 180, 15}, {"JUROS", 195, 15},
                            {"BRANCOS", 210, 21, brancos}, {"OCORRENCIAS", 231, 10, brancos}});
        for (const char* k : {"N22", "N23", "N24"}) r[QString::fromLatin1(k)] = fixa(gare(), "NOSSO_NUMERO", {});
        for (const char* k : {"N25", "N26", "N27"}) r[QString::fromLatin1(k)] = fixa(veiculo(true), "NOSSO_NUMERO", {});
        r.erase("W");
        r["9"] = {{"BANCO", 1, 3}, {"LOTE", 4, 4, fixo("9999")}, {"TIPO", 8, 1, fixo("9")}, {"BRANCOS1", 9, 9, brancos},
                  {"QUANTIDADE_LOTES", 18, 6}, {"QUANTIDADE_REGISTROS", 24, 6}, {"BRANCOS2", 30, 211, brancos}};
        // Has to follow the kinds entered above, such as "9", whose BANCO is listed without a
        // content.
        r = comBanco(r, "033");
        // J-52 carries the bank of the parameters.
        r["J52"] = fixa(r["J52"], "BANCO", {});
        return r;
    }();
    return t;
}

}  // namespace leitor
