/*
 * Writes one approved payment and its items straight into the tables through a db::Connection, and
 * puts it back to that state between runs. criaPagamento comes first: it points the remittance
 * folder at `pasta` and inserts the header row, then the titles and items. reabrePagamento can
 * then follow each run; it resets the header and empties the folder, leaving titles and items as
 * they were. Both work on the fixed payment key 2.
 */
#pragma once
// The payment the writer benchmarks send: payment 2 of company 1 with `itens`
// items, a quarter each credits (A+B), boletos (J+J-52), tributes (N) and
// bills (O), each with its title, its remittance folder `pasta`.

#include "db/Connection.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <utility>
#include <vector>

namespace bench {

inline void executa(db::Connection& c, const char* sql, const std::vector<std::pair<QString, rtl::Variant>>& valores = {})
{
    db::BindList b;
    for (const auto& [nome, v] : valores) b.push_back({nome, v});
    c.execute(QString::fromUtf8(sql), b);
}

inline void criaPagamento(db::Connection& c, const QString& pasta, int itens)
{
    // There is no WHERE, so every parameter row gets the folder.
    executa(c, "UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = :D", {{"D", pasta}});
    executa(c, "INSERT INTO ZORPA_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, NUMERO_PAGAMENTO, CODIGO_EMPRESA, "
               "SEQUENCIAL_CONTA_CORRENTE, DATA_PAGAMENTO, SITUACAO, REMESSA_PIX) "
               "VALUES (2, 1502, 1, 1, TO_DATE('18/03/2025', 'DD/MM/YYYY'), 'A', 0)");
    // One transaction holds all titles and items, so they are committed together and not one by
    // one; the two statements above run before it starts.
    c.startTransaction();
    static const char* modalidades[] = {"01", "31", "16", "11"};
    for (int i = 0; i < itens; ++i) {
        // One key serves both the title and its item. For i = 5 it is 100005, with mode "31" (5 %
        // 4 = 1), supplier 502 (500 + 5 % 3) and value 105.
        const int chave = 100000 + i;
        const QString modalidade = QString::fromLatin1(modalidades[i % 4]);
        executa(c, "INSERT INTO ZORPA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_FORNECEDOR, "
                   "NUMERO_TITULO, TIPO_DOCUMENTO, DATA_VENCIMENTO, VALOR, MULTA, ABATIMENTO) "
                   "VALUES (:K, 1, :F, :N, '05', TO_DATE('20/03/2025', 'DD/MM/YYYY'), :V, 1.5, 0.25)",
                {{"K", chave}, {"F", 500 + i % 3}, {"N", QStringLiteral("NF-%1").arg(chave)}, {"V", 100.0 + i}});
        executa(c, "INSERT INTO ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO, SEQUENCIAL_PAGAMENTO, "
                   "TIPO, SEQUENCIAL_TITULO_PAGAR, MODALIDADE_PAGAMENTO, FINALIDADE_DOC, COMP_TIPO_SERVICO, "
                   "CODIGO_COMPENSACAO, VALOR_BRUTO, CODIGO_BANCO_FORNECEDOR, CODIGO_AGENCIA_FORNECEDOR, "
                   "DIGITO_AGENCIA_FORNECEDOR, CONTA_CORRENTE, DIGITO_CONTA_CORRENTE, VALOR_DOCUMENTO, CAMPO_LIVRE, "
                   "DIGITO_CODIGO_BARRA, FATOR_VENCIMENTO, CODIGO_INDICE, CODIGO_BARRA_BOLETO, NOME_CONTRIBUINTE, "
                   "CODIGO_RECEITA_TRIBUTO, TIPO_CONTRIBUINTE, ID_CONTRIBUINTE, EXERCICIO) "
                   "VALUES (:K, 2, 'D', :K, :M, '20', '01', '018', :V, '341', '2210', '3', '5566778', '1', :V, "
                   "'1090000012345671234567000', '5', '1026', '09', '85800000183456701792025032000112223330001810', "
                   "'Frigorífico Serra Azul S/A', '0561', '02', '11.222.333/0001-81', '28022025')",
                {{"K", chave}, {"M", modalidade}, {"V", 100.0 + i}});
    }
    c.commit();
}

// Back to an approved payment, its folder emptied.
inline void reabrePagamento(db::Connection& c, const QString& pasta)
{
    executa(c, "UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = 'A', NOME_ARQUIVO = NULL WHERE SEQUENCIAL_PAGAMENTO = 2");
    QDir d(pasta);
    // Every plain file listed in the folder goes, whoever wrote it, so `pasta` must be a folder
    // kept for the benchmark; subfolders stay.
    for (const QString& f : d.entryList(QDir::Files)) QFile::remove(d.filePath(f));
}

}  // namespace bench
