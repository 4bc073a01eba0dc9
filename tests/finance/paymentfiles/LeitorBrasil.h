#pragma once
// The reader's side of the Banco do Brasil CNAB 240 file: the Febraban
// record kinds with the bank's constants (its agreement code with the
// product, versions "030" and "020"), the FGTS complement with the
// collection's fields, and the DARJ and GARE tribute blocks, typed in from
// the bank's layout on their own.

#include "LeitorCnab240.h"

namespace leitor {

inline const TabelaCampos& brasil()
{
    static const TabelaCampos t = [] {
        TabelaCampos r = comTributosEstaduais(febraban());
        r["0"] = {{"BANCO", 1, 3}, {"LOTE", 4, 4, fixo("0000")}, {"TIPO", 8, 1, fixo("0")}, {"BRANCOS1", 9, 9, brancos},
                  {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14}, {"CONVENIO", 33, 9}, {"PRODUTO", 42, 4, fixo("0126")},
                  {"RESERVADO_CONVENIO", 46, 7, brancos}, {"AGENCIA", 53, 5}, {"DV_AGENCIA", 58, 1},
                  {"CONTA", 59, 12}, {"DV_CONTA", 71, 1}, {"DV_CONTA2", 72, 1}, {"EMPRESA", 73, 30},
                  {"NOME_BANCO", 103, 30, texto("BANCO DO BRASIL")}, {"BRANCOS2", 133, 10, brancos},
                  {"REMESSA", 143, 1, fixo("1")}, {"DATA_GERACAO", 144, 8}, {"HORA_GERACAO", 152, 6}, {"NSA", 158, 6},
                  {"VERSAO", 164, 3, fixo("030")}, {"DENSIDADE", 167, 5, fixo("00000")}, {"BRANCOS3", 172, 54, brancos},
                  {"ZEROS", 226, 3, zeros}, {"BRANCOS4", 229, 12, brancos}};
        r["1"] = fixa(fixa(r["1"], "VERSAO", fixo("020")), "FORMA_PAGAMENTO", brancos);
        // 178-229 are blanks in every A; the agency digit is blank in a DOC batch.
        for (const char* nome : {"FINALIDADE_DOC", "FINALIDADE_TED", "FINALIDADE_COMPLEMENTAR"})
            r["A"] = fixa(r["A"], nome, brancos);
        r["B"] = mais(inicioSegmento("B"),
                      {{"BRANCOS1", 15, 3, brancos}, {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14},
                       {"LOGRADOURO", 33, 30}, {"BRANCOS2", 63, 20, brancos}, {"BAIRRO", 83, 15}, {"CIDADE", 98, 20},
                       {"CEP", 118, 5}, {"COMPLEMENTO_CEP", 123, 3}, {"UF", 126, 2}, {"VENCIMENTO", 128, 8},
                       {"VALOR_DOCUMENTO", 136, 15}, {"ABATIMENTO", 151, 15}, {"DESCONTO", 166, 15}, {"MORA", 181, 15},
                       {"MULTA", 196, 15, zeros}, {"BRANCOS3", 211, 30, brancos}});
        r["J"] = fixa(r["J"], "NOSSO_NUMERO", {});
        // 60-65 "000000" for a boleto batch, blanks for the others.
        r["5"] = fixa(fixa(r["5"], "AVISO", {}), "BRANCOS2", brancos);
        r = comBanco(r, "001");
        // J-52 carries the bank of the parameters, as the generic writer does.
        r["J52"] = fixa(r["J52"], "BANCO", {});
        return r;
    }();
    return t;
}

}  // namespace leitor
