/*
 * Describes the records of the file as field tables and checks a whole file against the parts that
 * do not depend on the modality. Each type-2 table is tipo2() plus the fields of one modality,
 * while the type-1 detail, the header and the trailer are tables of their own. estrutura() lets
 * basico test the lines first and goes on to the fixed fields, the counts and the total only when
 * that found nothing. It returns the problems as text, one per line, so an empty string means the
 * file passed. The fields of a single modality are left to a caller who knows which table applies.
 */
#pragma once
// The reader's side of the Unibanco file of 320 columns: each record's
// fields by name, position and width (a type-2 detail per modality, a
// type-1 detail for modality 30), with the content the layout fixes, typed
// in from the layout on their own, and a reading of the whole file.

#include "Leitor.h"

namespace leitor::unibanco {

using namespace Qt::StringLiterals;

// An entry is a name, a first column counted from 1, a width and an optional fixed content. Fields
// must meet without gaps or overlaps: BRANCOS covers 91 to 314 (224 columns), so SEQUENCIA starts
// at 315 and ends the line at 320.
inline const Campos cabecalho = {
    {"TIPO", 1, 1, fixo("0")}, {"OPERACAO", 2, 1, fixo("1")}, {"LITERAL_REMESSA", 3, 7, fixo("REMESSA")},
    {"SERVICO", 10, 2, fixo("08")}, {"LITERAL_SERVICO", 12, 14, fixo("CONTAS A PAGAR")}, {"AGENCIA", 26, 4},
    {"CONTA", 30, 6}, {"DV_CONTA", 36, 1}, {"EMPRESA", 37, 30}, {"BANCO", 67, 18, texto("409UNIBANCO")},
    {"DATA", 85, 6}, {"BRANCOS", 91, 224, brancos}, {"SEQUENCIA", 315, 6}};
// The paying account (2-12), the operation and the amount (51-67) and the
// sequence: common to the type-2 details.
inline Campos tipo2(Campos proprios)
{
    // These fields leave open 13-50, 68-82, 95-234, 237-258, 261-262 and 281-314, and a modality's
    // own list has to fill exactly those columns. The own fields are appended, so the combined
    // list is not in column order.
    Campos c = {{"TIPO", 1, 1, fixo("2")}, {"AGENCIA", 2, 4}, {"CONTA", 6, 6}, {"DV_CONTA", 12, 1},
                {"FIXO_4", 51, 1, fixo("4")}, {"FIXO_0", 52, 1, fixo("0")}, {"OPERACAO", 53, 1}, {"FINALIDADE", 54, 1},
                {"VALOR", 55, 13}, {"DATA_GERACAO", 83, 6}, {"DATA_PAGAMENTO", 89, 6}, {"FIXO_14", 235, 2, fixo("14")},
                {"FIXO_01", 259, 2, fixo("01")}, {"CONTROLE", 263, 18}, {"SEQUENCIA", 315, 6}};
    c.insert(c.end(), proprios.begin(), proprios.end());
    return c;
}
// The postal code is split: five digits at 172 and the three of its suffix at 30, with five digits
// once more at 307. The check digits of the favoured agency and account also stand apart from
// their numbers, at 313 and 314.
inline const Campos m01 = tipo2({
    {"BRANCOS1", 13, 17, brancos}, {"CEP_SUFIXO", 30, 3}, {"BANCO_FAVORECIDO", 33, 4}, {"AGENCIA_FAVORECIDO", 37, 4},
    {"CONTA_FAVORECIDO", 41, 10}, {"CHAVE", 68, 15}, {"FAVORECIDO", 95, 30}, {"ENDERECO", 125, 30},
    {"CIDADE", 155, 15}, {"UF", 170, 2}, {"CEP", 172, 5}, {"BRANCOS2", 177, 20, brancos}, {"NOME_AGENCIA", 197, 20},
    {"ZEROS1", 217, 3, zeros}, {"NUMERO_TITULO", 220, 15}, {"BRANCOS3", 237, 11, brancos}, {"ZEROS2", 248, 11, zeros},
    {"FIXO_0B", 261, 1, fixo("0")}, {"BRANCO4", 262, 1, brancos}, {"PESSOA", 281, 2}, {"CNPJ", 283, 14},
    {"BRANCOS5", 297, 10, brancos}, {"CEP2", 307, 5}, {"BRANCO6", 312, 1, brancos}, {"DV_AGENCIA_FAVORECIDO", 313, 1},
    {"DV_CONTA_FAVORECIDO", 314, 1}});
inline const Campos m02 = tipo2({
    {"BRANCOS1", 13, 20, brancos}, {"BANCO_FAVORECIDO", 33, 4}, {"AGENCIA_FAVORECIDO", 37, 4},
    {"CONTA_FAVORECIDO", 41, 10}, {"CHAVE", 68, 15}, {"FAVORECIDO", 95, 30}, {"BRANCOS2", 125, 95, brancos},
    {"NUMERO_TITULO", 220, 15}, {"BRANCOS3", 237, 11, brancos}, {"ZEROS2", 248, 11, zeros}, {"FIXO_0B", 261, 1, fixo("0")},
    {"BRANCO4", 262, 1, brancos}, {"PESSOA", 281, 2}, {"CNPJ", 283, 14}, {"BRANCOS5", 297, 10, brancos},
    {"CODIGO_FINALIDADE", 307, 5}, {"BRANCOS6", 312, 2, brancos}, {"DV_CONTA_FAVORECIDO", 314, 1}});
// FINALIDADE belongs to the common fields, where it has no content, so the constant is put on
// after tipo2() has joined the two lists.
inline const Campos m03 = fixa(tipo2({
    {"BRANCOS1", 13, 20, brancos}, {"BANCO_FAVORECIDO", 33, 4}, {"AGENCIA_FAVORECIDO", 37, 4},
    {"CONTA_FAVORECIDO", 41, 10}, {"CHAVE", 68, 15}, {"FAVORECIDO", 95, 30}, {"BRANCOS2", 125, 95, brancos},
    {"NUMERO_OC", 220, 15}, {"CODIGO_OC", 237, 5}, {"VENCIMENTO", 242, 6}, {"ZEROS2", 248, 11, zeros},
    {"BRANCOS4", 261, 2, brancos}, {"CHAVE2", 281, 20}, {"BRANCOS5", 301, 13, brancos}, {"DV_CONTA_FAVORECIDO", 314, 1}}),
    "FINALIDADE", fixo("0"));
// The favoured account is all zeros here, and no check digit is kept for it: the blanks from 297
// run through 314.
inline const Campos m04 = tipo2({
    {"BRANCOS1", 13, 17, brancos}, {"CEP_SUFIXO", 30, 3}, {"BANCO_FAVORECIDO", 33, 4}, {"AGENCIA_FAVORECIDO", 37, 4},
    {"ZEROS_CONTA", 41, 10, zeros}, {"CHAVE", 68, 15}, {"FAVORECIDO", 95, 30}, {"ENDERECO", 125, 30},
    {"CIDADE", 155, 15}, {"UF", 170, 2}, {"CEP", 172, 5}, {"BRANCOS2", 177, 43, brancos}, {"NUMERO_TITULO", 220, 15},
    {"BRANCOS3", 237, 11, brancos}, {"ZEROS2", 248, 11, zeros}, {"BRANCOS4", 261, 2, brancos}, {"PESSOA", 281, 2},
    {"CNPJ", 283, 14}, {"BRANCOS5", 297, 18, brancos}});
inline const Campos m05 = tipo2({
    {"BRANCOS1", 13, 20, brancos}, {"RECEITA_BRUTA", 33, 13}, {"PERCENTUAL", 46, 5}, {"FIXO_2", 68, 1, fixo("2")},
    {"CONTRIBUINTE", 69, 14}, {"NOME_CONTRIBUINTE", 95, 30}, {"CODIGO_RECEITA", 125, 4}, {"PERIODO", 129, 8},
    {"PRINCIPAL", 137, 13}, {"MULTA", 150, 13}, {"JUROS", 163, 13}, {"BRANCOS2", 176, 59, brancos},
    {"FIXO_1", 237, 1, fixo("1")}, {"BRANCOS3", 238, 10, brancos}, {"CHAVE", 248, 11}, {"BRANCOS4", 261, 2, brancos},
    {"BRANCOS5", 281, 34, brancos}});
// Close to m05, but the due date takes the last 8 of the 10 columns that are blank there from 238.
inline const Campos m06 = tipo2({
    {"BRANCOS1", 13, 20, brancos}, {"REFERENCIA", 33, 17}, {"BRANCO", 50, 1, brancos}, {"TIPO_CONTRIBUINTE", 68, 1},
    {"CONTRIBUINTE", 69, 14}, {"NOME_CONTRIBUINTE", 95, 30}, {"CODIGO_RECEITA", 125, 4}, {"PERIODO", 129, 8},
    {"PRINCIPAL", 137, 13}, {"MULTA", 150, 13}, {"JUROS", 163, 13}, {"BRANCOS2", 176, 59, brancos},
    {"FIXO_1", 237, 1, fixo("1")}, {"BRANCOS3", 238, 2, brancos}, {"VENCIMENTO", 240, 8}, {"CHAVE", 248, 11},
    {"BRANCOS4", 261, 2, brancos}, {"BRANCOS5", 281, 34, brancos}});
inline const Campos m07 = tipo2({
    {"BRANCOS1", 13, 38, brancos}, {"TIPO_DOCUMENTO", 68, 1}, {"CONTRIBUINTE", 69, 14}, {"NOME_CONTRIBUINTE", 95, 30},
    {"CODIGO_RECEITA", 125, 4}, {"PERIODO", 129, 6}, {"BRUTO", 135, 13}, {"REDUCOES", 148, 13},
    {"ACRESCIMOS", 161, 13}, {"BRANCOS2", 174, 61, brancos}, {"FIXO_2", 237, 1, fixo("2")},
    {"BRANCOS3", 238, 10, brancos}, {"CHAVE", 248, 11}, {"BRANCOS4", 261, 2, brancos}, {"BRANCOS5", 281, 34, brancos}});
// The CB_ fields are the 44 digits of the bar code in its own order, 3 + 1 + 1 + 4 + 10 + 25, from
// column 125 to 168.
inline const Campos m31 = tipo2({
    {"BRANCOS1", 13, 20, brancos}, {"BANCO_FAVORECIDO", 33, 4}, {"BRANCOS2", 37, 14, brancos}, {"CHAVE", 68, 15},
    {"FAVORECIDO", 95, 30}, {"CB_BANCO", 125, 3}, {"CB_MOEDA", 128, 1}, {"CB_DV", 129, 1}, {"CB_FATOR", 130, 4},
    {"CB_VALOR", 134, 10}, {"CB_CAMPO_LIVRE", 144, 25}, {"BRANCOS3", 169, 28, brancos}, {"NOSSO_NUMERO", 197, 20},
    {"BRANCOS4", 217, 3, brancos}, {"NUMERO_TITULO", 220, 15}, {"BRANCOS5", 237, 5, brancos}, {"VENCIMENTO", 242, 6},
    {"ZEROS", 248, 11, zeros}, {"BRANCOS6", 261, 2, brancos}, {"AGENCIA_FAVORECIDO", 281, 5},
    {"CONTA_FAVORECIDO", 286, 15}, {"BRANCOS7", 301, 14, brancos}});
// Not built on tipo2(), since a type-1 record shares only its first 12 columns and the sequence
// with the others. The amount that counts for the trailer is VALOR at 142, not VALOR_DOCUMENTO at
// 90.
inline const Campos m30 = {
    {"TIPO", 1, 1, fixo("1")}, {"AGENCIA", 2, 4}, {"CONTA", 6, 6}, {"DV_CONTA", 12, 1}, {"AGENCIA2", 13, 4},
    {"CONTA2", 17, 6}, {"DV_CONTA2", 23, 1}, {"AGENCIA3", 24, 4}, {"CONTA3", 28, 6}, {"DV_CONTA3", 34, 1},
    {"FIXO_01", 35, 2, fixo("01")}, {"BRANCOS1", 37, 7, brancos}, {"CHAVE", 44, 25}, {"FIXO_14", 69, 2, fixo("14")},
    {"FIXO_01B", 71, 2, fixo("01")}, {"NOSSO_NUMERO", 73, 11}, {"DATA_PAGAMENTO", 84, 6}, {"VALOR_DOCUMENTO", 90, 13},
    {"JUROS", 103, 13}, {"ZEROS", 116, 13, zeros}, {"REDUCOES", 129, 13}, {"VALOR", 142, 13}, {"ACRESCIMOS", 155, 13},
    {"BRANCOS2", 168, 147, brancos}, {"SEQUENCIA", 315, 6}};
inline const Campos trailer = {
    {"TIPO", 1, 1, fixo("9")}, {"QUANTIDADE", 2, 6}, {"TOTAL", 8, 13}, {"SEQUENCIA1", 21, 6},
    {"BRANCOS", 27, 288, brancos}, {"SEQUENCIA", 315, 6}};

// A Unibanco file: sequences, the fixed fields of the header, the trailer
// and every type-1 detail, the trailer's counts and the total of the item
// amounts (55-67 of a type-2 detail, 142-154 of a type-1).
inline std::string estrutura(const QByteArray& arquivo)
{
    QStringList errosLinhas;
    const QList<QByteArray> ls = linhas(arquivo, &errosLinhas);
    // A problem found here ends the check, because first() and last() below need a line to exist
    // and the reads by column need lines of full width.
    QStringList erros = basico(ls, errosLinhas, 320, 315, '0', u"12"_s);
    if (erros.isEmpty()) {
        qint64 total = 0;
        erros << fixosComuns(ls.first(), cabecalho, u"linha 1: "_s);
        // Leaves out the first and the last line, the header and the trailer. Messages count lines
        // from 1, hence i + 1.
        for (int i = 1; i + 1 < ls.size(); ++i) {
            const bool tipo1 = ls[i][0] == '1';
            total += tipo1 ? numero(ls[i], 142, 13) : numero(ls[i], 55, 13);
            // tipo2({}) holds just the common fields, so the constants of a modality are not
            // compared. A detail that is neither type 1 nor type 2 is caught by the fixed TIPO.
            erros << fixosComuns(ls[i], tipo1 ? m30 : tipo2({}), u"linha %1: "_s.arg(i + 1));
        }
        const QByteArray& t = ls.last();
        erros << fixosComuns(t, trailer, u"linha %1: "_s.arg(ls.size()));
        // The trailer holds two counts: the details alone, then all records with header and
        // trailer. A file with three details has five lines and must say 3 at column 2 and 5 at
        // column 21.
        if (numero(t, 2, 6) != ls.size() - 2) erros << u"trailer conta %1 pagamentos"_s.arg(trecho(t, 2, 6));
        if (numero(t, 21, 6) != ls.size()) erros << u"trailer conta %1 registros"_s.arg(trecho(t, 21, 6));
        if (numero(t, 8, 13) != total)
            erros << u"trailer com total %1, os detalhes somam %2"_s.arg(trecho(t, 8, 13)).arg(total);
    }
    return erros.join(u'\n').toStdString();
}

}  // namespace leitor::unibanco
