#pragma once
// The reader's side of the Safra file of 400 columns: each record's fields
// by name, position and width, with the content the layout fixes, typed in
// from the layout on their own (the writer's code is not used), and a
// reading of the whole file: widths, line ends, record order, sequences,
// the fixed fields of every record, and the trailer's totals.

#include "Leitor.h"

namespace leitor::safra {

using namespace Qt::StringLiterals;

inline const Campos cabecalho = {
    {"TIPO", 1, 1, fixo("0")}, {"OPERACAO", 2, 1, fixo("1")}, {"LITERAL_REMESSA", 3, 7, fixo("REMESSA")},
    {"SERVICO", 10, 2, fixo("11")}, {"LITERAL_SERVICO", 12, 15, fixo("PAGTOS FORNECED")}, {"EMPRESA_ID", 27, 8},
    {"FIXO_S", 35, 1, fixo("S")}, {"BRANCOS1", 36, 2, brancos}, {"AGENCIA", 38, 7}, {"BRANCOS2", 45, 2, brancos},
    {"EMPRESA", 47, 30}, {"BANCO", 77, 3}, {"NOME_BANCO", 80, 15}, {"DATA", 95, 6}, {"BRANCOS3", 101, 287, brancos},
    {"FIXO_S2", 388, 1, fixo("S")}, {"NUMERO_PAGAMENTO", 389, 6}, {"SEQUENCIA", 395, 6, fixo("000001")}};
// Positions 1-142 and 395-400 of every detail.
inline Campos detalhe(Campos forma)
{
    Campos c = {{"TIPO", 1, 1, fixo("1")}, {"TIPO_INSCRICAO", 2, 2}, {"INSCRICAO", 4, 14}, {"EMPRESA_ID", 18, 8},
                {"BRANCOS1", 26, 3, brancos}, {"AGENCIA", 29, 7}, {"BRANCOS2", 36, 2, brancos}, {"USO_EMPRESA", 38, 25},
                {"DOCUMENTO_FAVORECIDO", 63, 14}, {"TIPO_DOCUMENTO", 77, 3}, {"NUMERO_TITULO", 80, 10},
                {"FIXO_1", 90, 1, fixo("1")}, {"BRANCOS3", 91, 16, brancos}, {"TIPO_PESSOA", 107, 1},
                {"FIXO_C", 108, 1, fixo("C")}, {"FORMA", 109, 2}, {"TITULO", 111, 10}, {"VENCIMENTO", 121, 6},
                {"VALOR", 127, 13}, {"MODALIDADE", 140, 3}, {"SEQUENCIA", 395, 6}};
    c.insert(c.end() - 1, forma.begin(), forma.end());
    return c;
}
inline const Campos credito = detalhe({
    {"BANCO_FAVORECIDO", 143, 3}, {"AGENCIA_FAVORECIDO", 146, 7}, {"ZEROS1", 153, 3, zeros},
    {"CONTA_FAVORECIDO", 156, 10}, {"BRANCOS4", 166, 20, brancos}, {"AGENCIA_EMPRESA", 186, 7},
    {"BRANCOS5", 193, 16, brancos}, {"ISPB", 209, 8}, {"BRANCOS6", 217, 31, brancos}, {"ZEROS2", 248, 16, zeros},
    {"FAVORECIDO", 264, 30}, {"BRANCOS7", 294, 54, brancos}, {"ZEROS3", 348, 13, zeros}, {"DATA_PAGAMENTO", 361, 6},
    {"VALOR_PAGAMENTO", 367, 13}, {"MOEDA", 380, 4, fixo("R$  ")}, {"BRANCOS8", 384, 8, brancos},
    {"DV_AGENCIA_FAVORECIDO", 392, 1}, {"BRANCOS9", 393, 2, brancos}});
inline const Campos cheque = detalhe({
    {"ZEROS1", 143, 23, zeros}, {"BRANCOS4", 166, 20, brancos}, {"ZEROS2", 186, 7, zeros}, {"BRANCOS5", 193, 55, brancos},
    {"ZEROS3", 248, 16, zeros}, {"FAVORECIDO", 264, 30}, {"BRANCOS6", 294, 54, brancos}, {"ZEROS4", 348, 13, zeros},
    {"DATA_PAGAMENTO", 361, 6}, {"VALOR_PAGAMENTO", 367, 13}, {"MOEDA", 380, 4, fixo("R$  ")},
    {"BRANCOS7", 384, 11, brancos}});
inline const Campos boleto = detalhe({
    {"BANCO_BOLETO", 143, 3}, {"ZEROS1", 146, 20, zeros}, {"BRANCOS4", 166, 20, brancos}, {"AGENCIA_EMPRESA", 186, 7},
    {"NOSSO_NUMERO", 193, 16}, {"BRANCOS5", 209, 39, brancos}, {"BANCO_BOLETO2", 248, 3}, {"DESCONTOS", 251, 13},
    {"FAVORECIDO", 264, 30}, {"BRANCOS6", 294, 10, brancos}, {"CODIGO_BARRAS", 304, 44}, {"ACRESCIMOS", 348, 13},
    {"DATA_PAGAMENTO", 361, 6}, {"VALOR_PAGAMENTO", 367, 13}, {"MOEDA", 380, 4, fixo("R$  ")},
    {"BRANCOS7", 384, 11, brancos}});
inline const Campos trailer = {
    {"TIPO", 1, 1, fixo("9")}, {"BRANCOS1", 2, 123, brancos}, {"TOTAL", 125, 15}, {"BRANCOS2", 140, 109, brancos},
    {"ACRESCIMOS", 249, 15}, {"BRANCOS3", 264, 82, brancos}, {"DESCONTOS", 346, 15}, {"BRANCOS4", 361, 4, brancos},
    {"TOTAL2", 365, 15}, {"BRANCOS5", 380, 15, brancos}, {"SEQUENCIA", 395, 6}};

// The shape of a detail by its modality (140-142).
inline const Campos& forma(const QByteArray& linha)
{
    const QString m = trecho(linha, 140, 3).trimmed();
    if (m == u"CC" || m == u"DOC" || m == u"TED") return credito;
    return m == u"CHQ" ? cheque : boleto;
}

// A Safra file: sequences, fixed fields, and the trailer's totals against
// the details (the payment values of every item; additions and discounts
// of the bank-slip shape).
inline std::string estrutura(const QByteArray& arquivo)
{
    QStringList errosLinhas;
    const QList<QByteArray> ls = linhas(arquivo, &errosLinhas);
    QStringList erros = basico(ls, errosLinhas, 400, 395, '0', u"1"_s);
    if (erros.isEmpty()) {
        qint64 total = 0, acrescimos = 0, descontos = 0;
        erros << fixosComuns(ls.first(), cabecalho, u"linha 1: "_s);
        for (int i = 1; i + 1 < ls.size(); ++i) {
            total += numero(ls[i], 367, 13);
            const Campos& f = forma(ls[i]);
            if (&f == &boleto) {
                descontos += numero(ls[i], 251, 13);
                acrescimos += numero(ls[i], 348, 13);
            }
            erros << fixosComuns(ls[i], f, u"linha %1: "_s.arg(i + 1));
        }
        const QByteArray& t = ls.last();
        erros << fixosComuns(t, trailer, u"linha %1: "_s.arg(ls.size()));
        if (numero(t, 125, 15) != total || numero(t, 365, 15) != total)
            erros << u"trailer com total %1/%2, os detalhes somam %3"_s
                         .arg(trecho(t, 125, 15), trecho(t, 365, 15)).arg(total);
        if (numero(t, 249, 15) != acrescimos) erros << u"trailer com acréscimos %1"_s.arg(trecho(t, 249, 15));
        if (numero(t, 346, 15) != descontos) erros << u"trailer com descontos %1"_s.arg(trecho(t, 346, 15));
    }
    return erros.join(u'\n').toStdString();
}

}  // namespace leitor::safra
