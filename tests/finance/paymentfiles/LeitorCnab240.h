#pragma once
// The reader's side of a CNAB 240 remittance: the Febraban record kinds as
// the generic writer fills them (fields by name, position and width, with
// the content the layout fixes), typed in from the layout on their own (the
// writer's code is not used), and a structural reading of a whole file. A
// bank's table (Leitor<Banco>.h) starts from these kinds and changes what
// its layout changes.

#include "Leitor.h"

namespace leitor {

using namespace Qt::StringLiterals;

// Record kinds by name: "0", "1", "5", "9", or the segment ("A", "B", "J",
// "J52", "O", "W", "N16"...).
using TabelaCampos = std::map<QString, Campos>;

// Positions 1-14 of a detail record of segment `segmento`.
inline Campos inicioSegmento(const char* segmento)
{
    return {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1, fixo("3")}, {"SEQUENCIA", 9, 5},
            {"SEGMENTO", 14, 1, fixo(segmento)}};
}

// Positions 1-17, with the movement "0" and "00".
inline Campos inicioDetalhe(const char* segmento)
{
    return mais(inicioSegmento(segmento), {{"MOVIMENTO_TIPO", 15, 1, fixo("0")}, {"MOVIMENTO", 16, 2, fixo("00")}});
}

// Positions 18-134 of a segment N, with the company's number at 38-57.
inline Campos inicioN()
{
    return mais(inicioDetalhe("N"), {{"SEU_NUMERO", 18, 20}, {"NOSSO_NUMERO", 38, 20, brancos}, {"CONTRIBUINTE", 58, 30},
                                     {"DATA_PAGAMENTO", 88, 8}, {"VALOR", 96, 15}, {"RECEITA", 111, 6},
                                     {"TIPO_CONTRIBUINTE", 117, 2}, {"ID_CONTRIBUINTE", 119, 14}, {"TRIBUTO", 133, 2}});
}

// The table with the bank code fixed in every record kind that has it.
inline TabelaCampos comBanco(TabelaCampos t, const char* banco)
{
    for (auto& [tipo, campos] : t) campos = fixa(std::move(campos), "BANCO", fixo(banco));
    return t;
}

inline const TabelaCampos& febraban()
{
    static const TabelaCampos t = {
        {"0", {{"BANCO", 1, 3}, {"LOTE", 4, 4, fixo("0000")}, {"TIPO", 8, 1, fixo("0")}, {"BRANCOS1", 9, 9, brancos},
               {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14}, {"CONVENIO", 33, 20}, {"AGENCIA", 53, 5},
               {"DV_AGENCIA", 58, 1}, {"CONTA", 59, 12}, {"DV_CONTA", 71, 1}, {"DV_CONTA2", 72, 1}, {"EMPRESA", 73, 30},
               {"NOME_BANCO", 103, 30}, {"BRANCOS2", 133, 10, brancos}, {"REMESSA", 143, 1, fixo("1")},
               {"DATA_GERACAO", 144, 8}, {"HORA_GERACAO", 152, 6}, {"NSA", 158, 6}, {"VERSAO", 164, 3},
               {"DENSIDADE", 167, 5}, {"RESERVADO_BANCO", 172, 20}, {"RESERVADO", 192, 49, brancos}}},
        {"1", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1, fixo("1")}, {"OPERACAO", 9, 1, fixo("C")},
               {"SERVICO", 10, 2}, {"FORMA", 12, 2}, {"VERSAO", 14, 3}, {"BRANCO", 17, 1, brancos},
               {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14}, {"CONVENIO", 33, 20}, {"AGENCIA", 53, 5},
               {"DV_AGENCIA", 58, 1}, {"CONTA", 59, 12}, {"DV_CONTA", 71, 1}, {"DV_CONTA2", 72, 1}, {"EMPRESA", 73, 30},
               {"MENSAGEM", 103, 40, brancos}, {"ENDERECO", 143, 30}, {"COMPLEMENTO", 173, 20, brancos},
               {"CIDADE", 193, 20}, {"CEP", 213, 5}, {"COMPLEMENTO_CEP", 218, 3}, {"UF", 221, 2},
               {"FORMA_PAGAMENTO", 223, 2}, {"RESERVADO", 225, 16, brancos}}},
        {"A", mais(inicioDetalhe("A"),
                   {{"CAMARA", 18, 3}, {"BANCO_FAVORECIDO", 21, 3}, {"AGENCIA", 24, 5}, {"DV_AGENCIA", 29, 1},
                    {"CONTA", 30, 12}, {"DV_CONTA", 42, 1}, {"DV_AG_CONTA", 43, 1}, {"FAVORECIDO", 44, 30},
                    {"SEU_NUMERO", 74, 20}, {"DATA_PAGAMENTO", 94, 8}, {"MOEDA", 102, 3, fixo("BRL")},
                    {"QUANTIDADE_MOEDA", 105, 15, zeros}, {"VALOR", 120, 15}, {"NOSSO_NUMERO", 135, 20, brancos},
                    {"DATA_REAL", 155, 8, zeros}, {"VALOR_REAL", 163, 15, zeros}, {"INFORMACAO2", 178, 40, brancos},
                    {"FINALIDADE_DOC", 218, 2}, {"FINALIDADE_TED", 220, 5}, {"FINALIDADE_COMPLEMENTAR", 225, 2},
                    {"BRANCOS", 227, 3, brancos}, {"AVISO", 230, 1, fixo("0")}, {"OCORRENCIAS", 231, 10, brancos}})},
        {"B", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1, fixo("3")}, {"SEQUENCIA", 9, 5},
               {"SEGMENTO", 14, 1, fixo("B")}, {"BRANCOS1", 15, 3, brancos}, {"TIPO_INSCRICAO", 18, 1},
               {"INSCRICAO", 19, 14}, {"LOGRADOURO", 33, 30}, {"BRANCOS2", 63, 20, brancos}, {"BAIRRO", 83, 15},
               {"CIDADE", 98, 20}, {"CEP", 118, 5}, {"COMPLEMENTO_CEP", 123, 3}, {"UF", 126, 2}, {"VENCIMENTO", 128, 8},
               {"VALOR_DOCUMENTO", 136, 15}, {"ABATIMENTO", 151, 15}, {"DESCONTO", 166, 15}, {"MORA", 181, 15},
               {"MULTA", 196, 15, zeros}, {"BRANCOS3", 211, 15, brancos}, {"AVISO", 226, 1, fixo("0")},
               {"ZEROS", 227, 6, zeros}, {"BRANCOS4", 233, 8, brancos}}},
        {"J", mais(inicioDetalhe("J"),
                   {{"CODIGO_BARRAS", 18, 44}, {"CEDENTE", 62, 30}, {"VENCIMENTO", 92, 8}, {"VALOR_TITULO", 100, 15},
                    {"DESCONTO", 115, 15}, {"ACRESCIMO", 130, 15}, {"DATA_PAGAMENTO", 145, 8},
                    {"VALOR_PAGAMENTO", 153, 15}, {"QUANTIDADE_MOEDA", 168, 15, zeros}, {"SEU_NUMERO", 183, 20},
                    {"NOSSO_NUMERO", 203, 20, brancos}, {"MOEDA", 223, 2}, {"OCORRENCIAS", 225, 16, brancos}})},
        {"J52", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1, fixo("3")}, {"SEQUENCIA", 9, 5},
                 {"SEGMENTO", 14, 1, fixo("J")}, {"BRANCO", 15, 1, brancos}, {"MOVIMENTO", 16, 2, fixo("00")},
                 {"REGISTRO_OPCIONAL", 18, 2, fixo("52")}, {"SACADO_TIPO", 20, 1}, {"SACADO_INSCRICAO", 21, 15},
                 {"SACADO_NOME", 36, 40}, {"CEDENTE_TIPO", 76, 1}, {"CEDENTE_INSCRICAO", 77, 15},
                 {"CEDENTE_NOME", 92, 40}, {"SACADOR_TIPO", 132, 1}, {"SACADOR_INSCRICAO", 133, 15},
                 {"SACADOR_NOME", 148, 40}, {"BRANCOS", 188, 53, brancos}}},
        {"O", mais(inicioDetalhe("O"),
                   {{"CODIGO_BARRAS", 18, 44}, {"CONCESSIONARIA", 62, 30}, {"VENCIMENTO", 92, 8},
                    {"DATA_PAGAMENTO", 100, 8}, {"VALOR", 108, 15}, {"SEU_NUMERO", 123, 20}, {"NOSSO_NUMERO", 143, 20},
                    {"BRANCOS", 163, 78, brancos}})},
        {"W", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1, fixo("3")}, {"SEQUENCIA", 9, 5},
               {"SEGMENTO", 14, 1, fixo("W")}, {"COMPLEMENTO", 15, 1, fixo("1")}, {"USO_INFORMACOES", 16, 1, fixo("1")},
               {"INFORMACOES", 17, 160, brancos}, {"IDENTIFICADOR_FGTS", 177, 2, fixo("01")}, {"LACRE", 179, 9},
               {"DV_LACRE", 188, 2}, {"BRANCOS", 190, 51, brancos}}},
        {"N16", mais(inicioN(), {{"PERIODO", 135, 8}, {"REFERENCIA", 143, 17}, {"PRINCIPAL", 160, 15},
                                 {"MULTA", 175, 15}, {"JUROS", 190, 15}, {"VENCIMENTO", 205, 8},
                                 {"BRANCOS", 213, 18, brancos}, {"OCORRENCIAS", 231, 10, brancos}})},
        {"N17", mais(inicioN(), {{"COMPETENCIA", 135, 6}, {"VALOR_TRIBUTO", 141, 15}, {"OUTRAS_ENTIDADES", 156, 15},
                                 {"ATUALIZACAO", 171, 15, zeros}, {"BRANCOS", 186, 45, brancos},
                                 {"OCORRENCIAS", 231, 10, brancos}})},
        {"N18", mais(inicioN(), {{"PERIODO", 135, 8}, {"RECEITA_BRUTA", 143, 15}, {"PERCENTUAL", 158, 7},
                                 {"PRINCIPAL", 165, 15}, {"MULTA", 180, 15}, {"JUROS", 195, 15},
                                 {"BRANCOS", 210, 21, brancos}, {"OCORRENCIAS", 231, 10, brancos}})},
        {"5", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1, fixo("5")}, {"BRANCOS1", 9, 9, brancos},
               {"QUANTIDADE_REGISTROS", 18, 6}, {"SOMA_VALORES", 24, 18}, {"SOMA_MOEDA", 42, 18, zeros},
               {"AVISO", 60, 6, fixo("000000")}, {"BRANCOS2", 66, 175, brancos}}},
        {"9", {{"BANCO", 1, 3}, {"LOTE", 4, 4, fixo("9999")}, {"TIPO", 8, 1, fixo("9")}, {"BRANCOS1", 9, 9, brancos},
               {"QUANTIDADE_LOTES", 18, 6}, {"QUANTIDADE_REGISTROS", 24, 6}, {"CONTAS", 30, 6, fixo("000000")},
               {"BRANCOS2", 36, 205, brancos}}},
    };
    return t;
}

// Tribute blocks and the FGTS complement in the forms several banks write.

// State tax of São Paulo (GARE), segment N of modalities 22 to 24.
inline Campos gare()
{
    return mais(inicioN(), {{"VENCIMENTO", 135, 8}, {"INSCRICAO_ESTADUAL", 143, 12}, {"DIVIDA_ATIVA", 155, 13},
                            {"PERIODO", 168, 6}, {"PARCELA", 174, 13}, {"PRINCIPAL", 187, 15}, {"JUROS", 202, 14},
                            {"MULTA", 216, 14}, {"BRANCO", 230, 1, brancos}, {"OCORRENCIAS", 231, 10, brancos}});
}

// Vehicle taxes (IPVA, DPVAT, licensing), segment N of modalities 25 to 27;
// with or without the new RENAVAM at 164-175.
inline Campos veiculo(bool novoRenavam)
{
    Campos r = mais(inicioN(), {{"EXERCICIO", 135, 4}, {"RENAVAM", 139, 9}, {"UF", 148, 2}, {"MUNICIPIO", 150, 5},
                                {"PLACA", 155, 7}, {"OPCAO_PAGAMENTO", 162, 1}, {"OPCAO_RETIRADA", 163, 1}});
    return mais(r, novoRenavam ? Campos{{"NOVO_RENAVAM", 164, 12}, {"BRANCOS", 176, 55, brancos},
                                        {"OCORRENCIAS", 231, 10, brancos}}
                               : Campos{{"BRANCOS", 164, 67, brancos}, {"OCORRENCIAS", 231, 10, brancos}});
}

// State tax of Rio de Janeiro (DARJ): its state registration stands where
// the other tributes have their code.
inline Campos darj()
{
    return mais(inicioN(), {{"INSCRICAO_ESTADUAL", 133, 8}, {"DOCUMENTO_ORIGEM", 141, 16}, {"PRINCIPAL", 157, 15},
                            {"ATUALIZACAO", 172, 15, zeros}, {"JUROS", 187, 15}, {"MULTA", 202, 15},
                            {"VENCIMENTO", 217, 8}, {"PERIODO", 225, 6}, {"OCORRENCIAS", 231, 10, brancos}});
}

// FGTS complement (segment W) with the collection's fields.
inline Campos fgts()
{
    return {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1, fixo("3")}, {"SEQUENCIA", 9, 5},
            {"SEGMENTO", 14, 1, fixo("W")}, {"COMPLEMENTO", 15, 1, fixo("1")}, {"USO_INFORMACOES", 16, 1, fixo("1")},
            {"INFORMACOES", 17, 160, brancos}, {"IDENTIFICADOR_FGTS", 177, 2, fixo("01")}, {"RECEITA", 179, 6},
            {"TIPO_CONTRIBUINTE", 185, 2}, {"ID_CONTRIBUINTE", 187, 14}, {"ID_FGTS", 201, 16}, {"LACRE", 217, 9},
            {"DV_LACRE", 226, 2}, {"BRANCOS", 228, 13, brancos}};
}

// DARJ for any segment N whose 133-134 is no tribute code (its state
// registration stands there), GARE for 22 to 24, and W with the
// collection's fields: what the Bradesco and Banco do Brasil files share.
inline TabelaCampos comTributosEstaduais(TabelaCampos t)
{
    for (int i = 0; i < 100; ++i) {
        const QString n = u"N%1"_s.arg(i, 2, 10, QChar(u'0'));
        if (n != u"N16" && n != u"N17" && n != u"N18") t[n] = darj();
    }
    for (const char* gareN : {"N22", "N23", "N24"}) t[QString::fromLatin1(gareN)] = gare();
    t[u"W"_s] = fgts();
    return t;
}

// The fields of a record kind in a bank's table (the Febraban table when
// none is given); none for a kind the table does not have.
inline const Campos& campos(const QString& tipo, const TabelaCampos* banco = nullptr)
{
    static const Campos nenhum;
    const TabelaCampos& t = banco ? *banco : febraban();
    const auto it = t.find(tipo);
    return it == t.end() ? nenhum : it->second;
}

// "0", "1", "5", "9", or the segment: "A", "B", "J", "J52", "O", "W", "N16"...
inline QString tipo(const QByteArray& linha)
{
    const QString t = trecho(linha, 8, 1);
    if (t != u"3") return t;
    const QString segmento = trecho(linha, 14, 1);
    if (segmento == u"J" && trecho(linha, 18, 2) == u"52") return u"J52"_s;
    if (segmento == u"N") return u'N' + trecho(linha, 133, 2);
    return segmento;
}

inline std::map<QString, QString> le(const QByteArray& linha, const TabelaCampos* banco = nullptr)
{
    std::map<QString, QString> r;
    for (const Campo& c : campos(tipo(linha), banco)) r[QString::fromLatin1(c.nome)] = trecho(linha, c.inicio, c.largura);
    return r;
}

// Empty when every expected field holds its value and every fixed field
// the test does not name its fixed content; otherwise one line per field
// that differs (or that the record kind does not have).
inline std::string difere(const QByteArray& linha, const Esperado& esperado, const TabelaCampos* banco = nullptr)
{
    const QString t = tipo(linha);
    const Campos& cs = campos(t, banco);
    if (cs.empty()) return u"registro %1 desconhecido"_s.arg(t).toStdString();
    return difere(linha, cs, esperado, t + u' ');
}

// A reading of the whole file as a bank would make it: widths, line ends,
// the order of the records, batch numbers, record sequences, the counts
// of the batch and file trailers, and the fixed fields of every record.
// Empty when the file reads well.
inline std::string estrutura(const QByteArray& arquivo, const TabelaCampos* banco = nullptr)
{
    QStringList erros;
    const QList<QByteArray> ls = linhas(arquivo, &erros);
    int lotes = 0;
    int loteAtual = 0;
    int registrosLote = 0;
    int sequencia = 0;
    for (int i = 0; i < ls.size(); ++i) {
        const QByteArray& l = ls[i];
        const int n = i + 1;
        if (l.size() != 240) erros << u"linha %1 com %2 posições"_s.arg(n).arg(l.size());
        const QString t = tipo(l);
        const bool ultima = n == ls.size();
        if (t == u"0") {
            if (n != 1) erros << u"header de arquivo na linha %1"_s.arg(n);
        } else if (t == u"1") {
            if (loteAtual) erros << u"lote aberto na linha %1"_s.arg(n);
            loteAtual = trecho(l, 4, 4).toInt();
            if (loteAtual != lotes + 1) erros << u"lote %1 fora de ordem na linha %2"_s.arg(loteAtual).arg(n);
            registrosLote = 1;
            sequencia = 0;
        } else if (t == u"5") {
            ++registrosLote;
            if (trecho(l, 4, 4).toInt() != loteAtual) erros << u"trailer de lote errado na linha %1"_s.arg(n);
            if (trecho(l, 18, 6).toInt() != registrosLote)
                erros << u"trailer do lote %1 conta %2, o lote tem %3"_s
                             .arg(loteAtual).arg(trecho(l, 18, 6)).arg(registrosLote);
            ++lotes;
            loteAtual = 0;
        } else if (t == u"9") {
            if (!ultima) erros << u"trailer de arquivo na linha %1"_s.arg(n);
            if (trecho(l, 18, 6).toInt() != lotes) erros << u"trailer do arquivo conta %1 lotes"_s.arg(trecho(l, 18, 6));
            if (trecho(l, 24, 6).toInt() != ls.size())
                erros << u"trailer do arquivo conta %1 registros, o arquivo tem %2"_s.arg(trecho(l, 24, 6)).arg(ls.size());
        } else {
            ++registrosLote;
            if (!loteAtual || trecho(l, 4, 4).toInt() != loteAtual) erros << u"detalhe fora de lote na linha %1"_s.arg(n);
            if (trecho(l, 9, 5).toInt() != ++sequencia)
                erros << u"sequência %1 na linha %2, esperada %3"_s.arg(trecho(l, 9, 5)).arg(n).arg(sequencia);
            if (campos(t, banco).empty()) erros << u"segmento desconhecido %1 na linha %2"_s.arg(t).arg(n);
        }
        if (l.size() == 240) erros << fixosComuns(l, campos(t, banco), u"linha %1: %2 "_s.arg(n).arg(t));
        if (ultima && t != u"9") erros << u"falta o trailer de arquivo"_s;
    }
    if (ls.isEmpty()) erros << u"arquivo vazio"_s;
    return erros.join(u'\n').toStdString();
}

}  // namespace leitor
