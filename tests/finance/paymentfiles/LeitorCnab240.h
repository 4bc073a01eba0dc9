#pragma once
// The reader's side of a CNAB 240 remittance: the fields of each record
// kind by name, position and width, typed in from the layout on their own
// (the writer's code is not used), and a structural reading of a whole
// file. A test names the fields it expects; every field that differs is
// reported by name and position.

#include "rtl/Encoding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

namespace leitor {

struct Campo {
    const char* nome;
    int inicio;
    int largura;
};

using Esperado = std::map<QString, QString>;

inline const std::vector<Campo>& campos(const QString& tipo)
{
    static const std::map<QString, std::vector<Campo>> tabela = {
        {"0", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"BRANCOS1", 9, 9}, {"TIPO_INSCRICAO", 18, 1},
               {"INSCRICAO", 19, 14}, {"CONVENIO", 33, 20}, {"AGENCIA", 53, 5}, {"DV_AGENCIA", 58, 1},
               {"CONTA", 59, 12}, {"DV_CONTA", 71, 1}, {"DV_CONTA2", 72, 1}, {"EMPRESA", 73, 30},
               {"NOME_BANCO", 103, 30}, {"BRANCOS2", 133, 10}, {"REMESSA", 143, 1}, {"DATA_GERACAO", 144, 8},
               {"HORA_GERACAO", 152, 6}, {"NSA", 158, 6}, {"VERSAO", 164, 3}, {"DENSIDADE", 167, 5},
               {"RESERVADO_BANCO", 172, 20}, {"RESERVADO", 192, 49}}},
        {"1", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"OPERACAO", 9, 1}, {"SERVICO", 10, 2},
               {"FORMA", 12, 2}, {"VERSAO", 14, 3}, {"BRANCO", 17, 1}, {"TIPO_INSCRICAO", 18, 1},
               {"INSCRICAO", 19, 14}, {"CONVENIO", 33, 20}, {"AGENCIA", 53, 5}, {"DV_AGENCIA", 58, 1},
               {"CONTA", 59, 12}, {"DV_CONTA", 71, 1}, {"DV_CONTA2", 72, 1}, {"EMPRESA", 73, 30},
               {"MENSAGEM", 103, 40}, {"ENDERECO", 143, 30}, {"COMPLEMENTO", 173, 20}, {"CIDADE", 193, 20},
               {"CEP", 213, 5}, {"COMPLEMENTO_CEP", 218, 3}, {"UF", 221, 2}, {"FORMA_PAGAMENTO", 223, 2},
               {"RESERVADO", 225, 16}}},
        {"A", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"SEQUENCIA", 9, 5}, {"SEGMENTO", 14, 1},
               {"MOVIMENTO_TIPO", 15, 1}, {"MOVIMENTO", 16, 2}, {"CAMARA", 18, 3}, {"BANCO_FAVORECIDO", 21, 3},
               {"AGENCIA", 24, 5}, {"DV_AGENCIA", 29, 1}, {"CONTA", 30, 12}, {"DV_CONTA", 42, 1},
               {"DV_AG_CONTA", 43, 1}, {"FAVORECIDO", 44, 30}, {"SEU_NUMERO", 74, 20},
               {"DATA_PAGAMENTO", 94, 8}, {"MOEDA", 102, 3}, {"QUANTIDADE_MOEDA", 105, 15}, {"VALOR", 120, 15},
               {"NOSSO_NUMERO", 135, 20}, {"DATA_REAL", 155, 8}, {"VALOR_REAL", 163, 15},
               {"INFORMACAO2", 178, 40}, {"FINALIDADE_DOC", 218, 2}, {"FINALIDADE_TED", 220, 5},
               {"FINALIDADE_COMPLEMENTAR", 225, 2}, {"BRANCOS", 227, 3}, {"AVISO", 230, 1},
               {"OCORRENCIAS", 231, 10}}},
        {"B", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"SEQUENCIA", 9, 5}, {"SEGMENTO", 14, 1},
               {"BRANCOS1", 15, 3}, {"TIPO_INSCRICAO", 18, 1}, {"INSCRICAO", 19, 14}, {"LOGRADOURO", 33, 30},
               {"BRANCOS2", 63, 20}, {"BAIRRO", 83, 15}, {"CIDADE", 98, 20}, {"CEP", 118, 5},
               {"COMPLEMENTO_CEP", 123, 3}, {"UF", 126, 2}, {"VENCIMENTO", 128, 8}, {"VALOR_DOCUMENTO", 136, 15},
               {"ABATIMENTO", 151, 15}, {"DESCONTO", 166, 15}, {"MORA", 181, 15}, {"MULTA", 196, 15},
               {"BRANCOS3", 211, 15}, {"AVISO", 226, 1}, {"ZEROS", 227, 6}, {"BRANCOS4", 233, 8}}},
        {"J", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"SEQUENCIA", 9, 5}, {"SEGMENTO", 14, 1},
               {"MOVIMENTO_TIPO", 15, 1}, {"MOVIMENTO", 16, 2}, {"CODIGO_BARRAS", 18, 44}, {"CEDENTE", 62, 30},
               {"VENCIMENTO", 92, 8}, {"VALOR_TITULO", 100, 15}, {"DESCONTO", 115, 15}, {"ACRESCIMO", 130, 15},
               {"DATA_PAGAMENTO", 145, 8}, {"VALOR_PAGAMENTO", 153, 15}, {"QUANTIDADE_MOEDA", 168, 15},
               {"SEU_NUMERO", 183, 20}, {"NOSSO_NUMERO", 203, 20}, {"MOEDA", 223, 2}, {"OCORRENCIAS", 225, 16}}},
        {"J52", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"SEQUENCIA", 9, 5}, {"SEGMENTO", 14, 1},
                 {"BRANCO", 15, 1}, {"MOVIMENTO", 16, 2}, {"REGISTRO_OPCIONAL", 18, 2}, {"SACADO_TIPO", 20, 1},
                 {"SACADO_INSCRICAO", 21, 15}, {"SACADO_NOME", 36, 40}, {"CEDENTE_TIPO", 76, 1},
                 {"CEDENTE_INSCRICAO", 77, 15}, {"CEDENTE_NOME", 92, 40}, {"SACADOR_TIPO", 132, 1},
                 {"SACADOR_INSCRICAO", 133, 15}, {"SACADOR_NOME", 148, 40}, {"BRANCOS", 188, 53}}},
        {"O", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"SEQUENCIA", 9, 5}, {"SEGMENTO", 14, 1},
               {"MOVIMENTO_TIPO", 15, 1}, {"MOVIMENTO", 16, 2}, {"CODIGO_BARRAS", 18, 44},
               {"CONCESSIONARIA", 62, 30}, {"VENCIMENTO", 92, 8}, {"DATA_PAGAMENTO", 100, 8}, {"VALOR", 108, 15},
               {"SEU_NUMERO", 123, 20}, {"NOSSO_NUMERO", 143, 20}, {"BRANCOS", 163, 78}}},
        {"W", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"SEQUENCIA", 9, 5}, {"SEGMENTO", 14, 1},
               {"COMPLEMENTO", 15, 1}, {"USO_INFORMACOES", 16, 1}, {"INFORMACOES", 17, 160},
               {"IDENTIFICADOR_FGTS", 177, 2}, {"LACRE", 179, 9}, {"DV_LACRE", 188, 2}, {"BRANCOS", 190, 51}}},
        {"N16", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"SEQUENCIA", 9, 5}, {"SEGMENTO", 14, 1},
                 {"MOVIMENTO_TIPO", 15, 1}, {"MOVIMENTO", 16, 2}, {"SEU_NUMERO", 18, 20}, {"NOSSO_NUMERO", 38, 20},
                 {"CONTRIBUINTE", 58, 30}, {"DATA_PAGAMENTO", 88, 8}, {"VALOR", 96, 15}, {"RECEITA", 111, 6},
                 {"TIPO_CONTRIBUINTE", 117, 2}, {"ID_CONTRIBUINTE", 119, 14}, {"TRIBUTO", 133, 2},
                 {"PERIODO", 135, 8}, {"REFERENCIA", 143, 17}, {"PRINCIPAL", 160, 15}, {"MULTA", 175, 15},
                 {"JUROS", 190, 15}, {"VENCIMENTO", 205, 8}, {"BRANCOS", 213, 18}, {"OCORRENCIAS", 231, 10}}},
        {"N17", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"SEQUENCIA", 9, 5}, {"SEGMENTO", 14, 1},
                 {"MOVIMENTO_TIPO", 15, 1}, {"MOVIMENTO", 16, 2}, {"SEU_NUMERO", 18, 20}, {"NOSSO_NUMERO", 38, 20},
                 {"CONTRIBUINTE", 58, 30}, {"DATA_PAGAMENTO", 88, 8}, {"VALOR", 96, 15}, {"RECEITA", 111, 6},
                 {"TIPO_CONTRIBUINTE", 117, 2}, {"ID_CONTRIBUINTE", 119, 14}, {"TRIBUTO", 133, 2},
                 {"COMPETENCIA", 135, 6}, {"VALOR_TRIBUTO", 141, 15}, {"OUTRAS_ENTIDADES", 156, 15},
                 {"ATUALIZACAO", 171, 15}, {"BRANCOS", 186, 45}, {"OCORRENCIAS", 231, 10}}},
        {"N18", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"SEQUENCIA", 9, 5}, {"SEGMENTO", 14, 1},
                 {"MOVIMENTO_TIPO", 15, 1}, {"MOVIMENTO", 16, 2}, {"SEU_NUMERO", 18, 20}, {"NOSSO_NUMERO", 38, 20},
                 {"CONTRIBUINTE", 58, 30}, {"DATA_PAGAMENTO", 88, 8}, {"VALOR", 96, 15}, {"RECEITA", 111, 6},
                 {"TIPO_CONTRIBUINTE", 117, 2}, {"ID_CONTRIBUINTE", 119, 14}, {"TRIBUTO", 133, 2},
                 {"PERIODO", 135, 8}, {"RECEITA_BRUTA", 143, 15}, {"PERCENTUAL", 158, 7}, {"PRINCIPAL", 165, 15},
                 {"MULTA", 180, 15}, {"JUROS", 195, 15}, {"BRANCOS", 210, 21}, {"OCORRENCIAS", 231, 10}}},
        {"5", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"BRANCOS1", 9, 9}, {"QUANTIDADE_REGISTROS", 18, 6},
               {"SOMA_VALORES", 24, 18}, {"SOMA_MOEDA", 42, 18}, {"AVISO", 60, 6}, {"BRANCOS2", 66, 175}}},
        {"9", {{"BANCO", 1, 3}, {"LOTE", 4, 4}, {"TIPO", 8, 1}, {"BRANCOS1", 9, 9}, {"QUANTIDADE_LOTES", 18, 6},
               {"QUANTIDADE_REGISTROS", 24, 6}, {"CONTAS", 30, 6}, {"BRANCOS2", 36, 205}}},
    };
    static const std::vector<Campo> nenhum;
    const auto it = tabela.find(tipo);
    return it == tabela.end() ? nenhum : it->second;
}

// A bank's own record kinds, or its kinds whose fields differ from the
// ones above; a kind it does not name reads as above.
using TabelaCampos = std::map<QString, std::vector<Campo>>;

inline const std::vector<Campo>& campos(const QString& tipo, const TabelaCampos* banco)
{
    if (banco) {
        const auto it = banco->find(tipo);
        if (it != banco->end()) return it->second;
    }
    return campos(tipo);
}

inline QString trecho(const QByteArray& linha, int inicio, int largura)
{
    return rtl::fromCp1252(linha.mid(inicio - 1, largura));
}

// "0", "1", "5", "9", or the segment: "A", "B", "J", "J52", "O", "W", "N16"...
inline QString tipo(const QByteArray& linha)
{
    const QString t = trecho(linha, 8, 1);
    if (t != u"3") return t;
    const QString segmento = trecho(linha, 14, 1);
    if (segmento == u"J" && trecho(linha, 18, 2) == u"52") return QStringLiteral("J52");
    if (segmento == u"N") return u'N' + trecho(linha, 133, 2);
    return segmento;
}

inline std::map<QString, QString> le(const QByteArray& linha)
{
    std::map<QString, QString> r;
    for (const Campo& c : campos(tipo(linha))) r[QString::fromLatin1(c.nome)] = trecho(linha, c.inicio, c.largura);
    return r;
}

// Empty when every expected field holds its value; otherwise one line per
// field that differs (or that the record kind does not have).
inline std::string difere(const QByteArray& linha, const Esperado& esperado, const TabelaCampos* banco = nullptr)
{
    const QString t = tipo(linha);
    QStringList erros;
    for (const auto& [nome, valor] : esperado) {
        const Campo* campo = nullptr;
        for (const Campo& c : campos(t, banco))
            if (nome == QString::fromLatin1(c.nome)) campo = &c;
        if (!campo) {
            erros << QStringLiteral("registro %1 não tem o campo %2").arg(t, nome);
            continue;
        }
        const QString lido = trecho(linha, campo->inicio, campo->largura);
        if (lido != valor)
            erros << QStringLiteral("%1 %2 (%3-%4): esperado '%5', lido '%6'")
                         .arg(t, nome).arg(campo->inicio).arg(campo->inicio + campo->largura - 1).arg(valor, lido);
    }
    return erros.join(u'\n').toStdString();
}

// The file's lines; each must end in CR LF.
inline QList<QByteArray> linhas(const QByteArray& arquivo, QStringList* erros = nullptr)
{
    QList<QByteArray> r;
    qsizetype inicio = 0;
    while (inicio < arquivo.size()) {
        const qsizetype fim = arquivo.indexOf("\r\n", inicio);
        if (fim < 0) {
            if (erros) *erros << QStringLiteral("última linha sem CR LF");
            r << arquivo.mid(inicio);
            break;
        }
        r << arquivo.mid(inicio, fim - inicio);
        inicio = fim + 2;
    }
    for (int i = 0; i < r.size(); ++i)
        if (erros && (r[i].contains('\r') || r[i].contains('\n')))
            *erros << QStringLiteral("linha %1 com CR ou LF solto").arg(i + 1);
    return r;
}

// A reading of the whole file as a bank would make it: widths, line ends,
// the order of the records, batch numbers, record sequences, and the counts
// of the batch and file trailers. Empty when the file reads well.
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
        if (l.size() != 240) erros << QStringLiteral("linha %1 com %2 posições").arg(n).arg(l.size());
        const QString t = tipo(l);
        const bool ultima = n == ls.size();
        if (t == u"0") {
            if (n != 1) erros << QStringLiteral("header de arquivo na linha %1").arg(n);
        } else if (t == u"1") {
            if (loteAtual) erros << QStringLiteral("lote aberto na linha %1").arg(n);
            loteAtual = trecho(l, 4, 4).toInt();
            if (loteAtual != lotes + 1) erros << QStringLiteral("lote %1 fora de ordem na linha %2").arg(loteAtual).arg(n);
            registrosLote = 1;
            sequencia = 0;
        } else if (t == u"5") {
            ++registrosLote;
            if (trecho(l, 4, 4).toInt() != loteAtual) erros << QStringLiteral("trailer de lote errado na linha %1").arg(n);
            if (trecho(l, 18, 6).toInt() != registrosLote)
                erros << QStringLiteral("trailer do lote %1 conta %2, o lote tem %3")
                             .arg(loteAtual).arg(trecho(l, 18, 6)).arg(registrosLote);
            ++lotes;
            loteAtual = 0;
        } else if (t == u"9") {
            if (!ultima) erros << QStringLiteral("trailer de arquivo na linha %1").arg(n);
            if (trecho(l, 18, 6).toInt() != lotes) erros << QStringLiteral("trailer do arquivo conta %1 lotes").arg(trecho(l, 18, 6));
            if (trecho(l, 24, 6).toInt() != ls.size())
                erros << QStringLiteral("trailer do arquivo conta %1 registros, o arquivo tem %2").arg(trecho(l, 24, 6)).arg(ls.size());
        } else {
            ++registrosLote;
            if (!loteAtual || trecho(l, 4, 4).toInt() != loteAtual) erros << QStringLiteral("detalhe fora de lote na linha %1").arg(n);
            if (trecho(l, 9, 5).toInt() != ++sequencia)
                erros << QStringLiteral("sequência %1 na linha %2, esperada %3").arg(trecho(l, 9, 5)).arg(n).arg(sequencia);
            if (campos(t, banco).empty()) erros << QStringLiteral("segmento desconhecido %1 na linha %2").arg(t).arg(n);
        }
        if (ultima && t != u"9") erros << QStringLiteral("falta o trailer de arquivo");
    }
    if (ls.isEmpty()) erros << QStringLiteral("arquivo vazio");
    return erros.join(u'\n').toStdString();
}

}  // namespace leitor
