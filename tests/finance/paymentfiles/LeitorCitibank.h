#pragma once
// The reader's side of the Citibank file: one PAY record of 600 columns
// per item and a TRL record of 100 at the end, with the content the layout
// fixes, typed in from the layout on their own, and a reading of the whole
// file.

#include "Leitor.h"

namespace leitor::citibank {

using namespace Qt::StringLiterals;

inline const Campos pay = {
    {"TIPO", 1, 3, fixo("PAY")}, {"FIXO_076", 4, 3, fixo("076")}, {"CONTA", 7, 10}, {"DATA_PAGAMENTO", 17, 6},
    {"CAMARA", 23, 3}, {"CHAVE", 26, 15}, {"SEQUENCIA", 41, 8}, {"CNPJ", 49, 14}, {"MOEDA", 63, 3, fixo("BRL")},
    {"BRANCOS1", 66, 10, brancos}, {"VALOR", 76, 15}, {"ZEROS1", 91, 6, zeros}, {"BRANCOS2", 97, 60, brancos},
    {"ZEROS2", 157, 6, zeros}, {"TIPO_DOCUMENTO", 163, 2}, {"FIXO_01", 165, 2, fixo("01")}, {"FAVORECIDO", 167, 80},
    {"ENDERECO", 247, 30}, {"CIDADE", 277, 15}, {"UF", 292, 2}, {"CEP", 294, 8}, {"ZEROS3", 302, 11, zeros},
    {"BANCO_FAVORECIDO", 313, 3}, {"AGENCIA_FAVORECIDO", 316, 4}, {"BRANCOS3", 320, 4, brancos},
    {"CONTA_FAVORECIDO", 324, 15}, {"BRANCO4", 339, 1, brancos}, {"FIXO_01B", 340, 2, fixo("01")},
    {"BRANCOS5", 342, 47, brancos}, {"ZEROS4", 389, 45, zeros}, {"CONTA_CITIBANK", 434, 10},
    {"INDICADOR_CITIBANK", 444, 2}, {"FILIAL", 446, 3}, {"LINHA_DIGITAVEL", 449, 50}, {"BRANCOS6", 499, 102, brancos}};
inline const Campos trl = {
    {"TIPO", 1, 3, fixo("TRL")}, {"QUANTIDADE", 4, 15}, {"TOTAL", 19, 15}, {"ZEROS", 34, 15, zeros},
    {"QUANTIDADE2", 49, 15}, {"BRANCOS", 64, 37, brancos}};

// PAY records of 600 and one TRL of 100 at the end; the PAY sequences 2,
// 3...; the fixed fields of every record; the TRL's counts.
inline std::string estrutura(const QByteArray& arquivo)
{
    QStringList erros;
    const QList<QByteArray> ls = linhas(arquivo, &erros);
    if (ls.size() < 2) erros << u"arquivo com %1 linhas"_s.arg(ls.size());
    // The TRL total is the items' gross, which the PAY records do not show:
    // the tests compare it themselves.
    for (int i = 0; i + 1 < ls.size(); ++i) {
        const QByteArray& l = ls[i];
        if (!l.startsWith("PAY") || l.size() != 600)
            erros << u"linha %1 não é um PAY de 600 posições"_s.arg(i + 1);
        else
            erros << fixosComuns(l, pay, u"linha %1: "_s.arg(i + 1));
        if (numero(l, 41, 8) != i + 2) erros << u"PAY da linha %1 com sequência %2"_s.arg(i + 1).arg(trecho(l, 41, 8));
    }
    if (!ls.isEmpty()) {
        const QByteArray& t = ls.last();
        if (!t.startsWith("TRL") || t.size() != 100) erros << u"a última linha não é um TRL de 100 posições"_s;
        else erros << fixosComuns(t, trl, u"linha %1: "_s.arg(ls.size()));
        if (numero(t, 4, 15) != ls.size() - 1 || numero(t, 49, 15) != ls.size() - 1)
            erros << u"TRL conta %1/%2 pagamentos"_s.arg(trecho(t, 4, 15), trecho(t, 49, 15));
    }
    return erros.join(u'\n').toStdString();
}

}  // namespace leitor::citibank
