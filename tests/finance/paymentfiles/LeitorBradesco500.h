/*
 * Checks a whole 500-column remittance and returns its faults as text, one per line, or an empty
 * string when there are none. The three tables hold 1-based first columns and widths; a fourth
 * value is content that a record must carry. estrutura splits the file into lines, tests the
 * general shape, and then holds the first line against cabecalho, the last against trailer and
 * those between against detalhe.
 */
#pragma once
// The reader's side of the Bradesco Pag-For file of 500 columns: each
// record's fields by name, position and width, with the content the layout
// fixes, typed in from the layout on their own, and a reading of the whole
// file: widths, line ends, record order, sequences, the fixed fields of
// every record, the trailer's count and total.

#include "Leitor.h"

namespace leitor::bradesco500 {

using namespace Qt::StringLiterals;

inline const Campos cabecalho = {
    {"TIPO", 1, 1, fixo("0")}, {"EMPRESA_ID", 2, 8}, {"TIPO_INSCRICAO", 10, 1, fixo("2")}, {"CNPJ", 11, 15},
    {"EMPRESA", 26, 40}, {"SERVICO", 66, 2, fixo("20")}, {"ORIGEM", 68, 1, fixo("1")}, {"NUMERO_REMESSA", 69, 5},
    {"RETORNO", 74, 5, fixo("00000")}, {"DATA", 79, 8}, {"HORA", 87, 6}, {"DENSIDADE", 93, 5, brancos},
    {"UNIDADE", 98, 3, brancos}, {"MICRO", 101, 5, brancos}, {"PROCESSAMENTO", 106, 1, fixo("0")},
    {"USO_EMPRESA", 107, 74, brancos}, {"USO_BANCO", 181, 80, brancos}, {"BRANCOS", 261, 234, brancos},
    {"SEQUENCIA", 495, 6, fixo("000001")}};
// The fields run without a gap from 1 to 500, so a changed width moves each later start.
// VALOR_PAGAMENTO at 205-219 is also read by bare position in estrutura and must change there too.
inline const Campos detalhe = {
    {"TIPO", 1, 1, fixo("1")}, {"TIPO_INSCRICAO", 2, 1}, {"INSCRICAO", 3, 15}, {"FORNECEDOR", 18, 30},
    {"ENDERECO", 48, 40}, {"CEP", 88, 8}, {"BANCO", 96, 3}, {"AGENCIA", 99, 5}, {"DV_AGENCIA", 104, 1},
    {"CONTA", 105, 13}, {"DV_CONTA", 118, 2}, {"NUMERO_PAGAMENTO", 120, 16}, {"CARTEIRA", 136, 3},
    {"NOSSO_NUMERO", 139, 12}, {"BRANCOS1", 151, 15, brancos}, {"VENCIMENTO", 166, 8}, {"EMISSAO", 174, 8},
    {"LIMITE_DESCONTO", 182, 8}, {"ZERO", 190, 1, fixo("0")}, {"FATOR", 191, 4}, {"VALOR_DOCUMENTO", 195, 10},
    {"VALOR_PAGAMENTO", 205, 15}, {"DESCONTO", 220, 15}, {"ACRESCIMO", 235, 15}, {"TIPO_DOCUMENTO", 250, 2},
    {"NUMERO_NOTA", 252, 10}, {"SERIE", 262, 2, brancos}, {"MODALIDADE", 264, 2}, {"DATA_EFETIVACAO", 266, 8},
    {"MOEDA", 274, 3, brancos}, {"SITUACAO", 277, 2, fixo("01")}, {"INFORMACAO_RETORNO", 279, 10, brancos},
    {"TIPO_MOVIMENTO", 289, 1}, {"CODIGO_MOVIMENTO", 290, 2, fixo("00")}, {"HORARIO_CONSULTA", 292, 4},
    {"SALDO", 296, 15, brancos}, {"TAXA", 311, 15, brancos}, {"BRANCOS2", 326, 6, brancos},
    {"SACADOR", 332, 40, brancos}, {"BRANCO3", 372, 1, brancos}, {"NIVEL", 373, 1, brancos},
    {"INFORMACAO_COMPLEMENTAR", 374, 40}, {"AREA", 414, 2, fixo("00")}, {"USO_EMPRESA", 416, 35},
    {"BRANCOS4", 451, 22, brancos}, {"LANCAMENTO", 473, 5}, {"BRANCO5", 478, 1, brancos}, {"TIPO_CONTA", 479, 1},
    {"CONTA_COMPLEMENTAR", 480, 7}, {"BRANCOS6", 487, 8, brancos}, {"SEQUENCIA", 495, 6}};
inline const Campos trailer = {
    {"TIPO", 1, 1, fixo("9")}, {"QUANTIDADE", 2, 6}, {"TOTAL", 8, 17}, {"BRANCOS", 25, 470, brancos},
    {"SEQUENCIA", 495, 6}};

inline std::string estrutura(const QByteArray& arquivo)
{
    QStringList errosLinhas;
    const QList<QByteArray> ls = linhas(arquivo, &errosLinhas);
    // The numbers repeat the tables: 500 columns, and SEQUENCIA starting at 495.
    QStringList erros = basico(ls, errosLinhas, 500, 495, '0', u"1"_s);
    // The fields are read by position, and first() and last() need a line to exist, so a file that
    // fails the general checks gets only those messages.
    if (erros.isEmpty()) {
        qint64 total = 0;
        erros << fixosComuns(ls.first(), cabecalho, u"linha 1: "_s);
        // Index 0 is the header and the last index the trailer, so both stay out of the sum;
        // messages count lines from 1.
        for (int i = 1; i + 1 < ls.size(); ++i) {
            total += numero(ls[i], 205, 15);
            erros << fixosComuns(ls[i], detalhe, u"linha %1: "_s.arg(i + 1));
        }
        const QByteArray& t = ls.last();
        erros << fixosComuns(t, trailer, u"linha %1: "_s.arg(ls.size()));
        // The trailer counts itself and the header: three payments make 5 records.
        if (numero(t, 2, 6) != ls.size()) erros << u"trailer conta %1 registros"_s.arg(trecho(t, 2, 6));
        if (numero(t, 8, 17) != total)
            erros << u"trailer com total %1, os detalhes somam %2"_s.arg(trecho(t, 8, 17)).arg(total);
    }
    return erros.join(u'\n').toStdString();
}

}  // namespace leitor::bradesco500
