#pragma once
// The reader's side of the Bradesco CNAB 240 file: the Febraban record
// kinds with the bank's constants, its PIX forms of segments A, B and J-52,
// the FGTS complement with the collection's fields, and the DARJ and GARE
// tribute blocks, typed in from the bank's layout on their own.

#include "LeitorCnab240.h"

namespace leitor {

inline const TabelaCampos& bradesco()
{
    static const TabelaCampos t = [] {
        TabelaCampos r = comTributosEstaduais(febraban());
        r["0"] = fixa(fixa(fixa(r["0"], "NOME_BANCO", texto("BANCO BRADESCO")), "VERSAO", fixo("089")), "DENSIDADE",
                      fixo("01600"));
        r["1"] = fixa(r["1"], "FORMA_PAGAMENTO", fixo("01"));
        // A of a PIX transfer: no account, the PIX information at 178-217.
        r["A"] = mais(r["A"], forma("PIX", {{"SEM_CONTA", 21, 23, brancos}, {"INFORMACAO_PIX", 178, 40}}));
        // B of a credit, and of a PIX payment (key type, QR code, PIX data, key).
        r["B"] = mais(inicioSegmento("B"),
                      {{"TIPO_CHAVE", 15, 3, brancos}, {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14},
                       {"LOGRADOURO", 33, 30}, {"NUMERO", 63, 5, brancos}, {"COMPLEMENTO", 68, 15, brancos}, {"BAIRRO", 83, 15},
                       {"CIDADE", 98, 20}, {"CEP", 118, 5}, {"COMPLEMENTO_CEP", 123, 3}, {"UF", 126, 2},
                       {"VENCIMENTO", 128, 8}, {"VALOR_DOCUMENTO", 136, 15}, {"ABATIMENTO", 151, 15},
                       {"DESCONTO", 166, 15}, {"MORA", 181, 15}, {"MULTA", 196, 15, zeros},
                       {"CODIGO_DOCUMENTO", 211, 15, brancos}, {"AVISO", 226, 1, fixo("0")},
                       {"BRANCOS", 227, 14, brancos}});
        r["B"] = mais(r["B"], forma("PIX", {{"TIPO_CHAVE_PIX", 15, 3}, {"QRCODE", 33, 30}, {"INFORMACAO_PIX", 63, 65},
                                           {"CHAVE_PIX", 128, 99}}));
        // J-52 of a PIX payment: movement "01", the QR code and key at 132-240.
        r["J52"] = mais(r["J52"], forma("PIX", {{"MOVIMENTO_PIX", 16, 2, fixo("01")}, {"PIX", 132, 109},
                                               {"QRCODE", 132, 79}, {"CHAVE_PIX", 211, 30}}));
        return comBanco(r, "237");
    }();
    return t;
}

}  // namespace leitor
