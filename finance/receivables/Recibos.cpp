#include "finance/receivables/Recibos.h"

#include "finance/receivables/Textos.h"

namespace receber {

QString ListaMovimentos(const QList<int>& chaves)
{
    QStringList r;
    for (int c : chaves) r << QString::number(c);
    return r.join(u',');
}

QStringList SqlRelacaoCheques(const QString& movimentos)
{
    if (movimentos.isEmpty()) return {};
    return {
        QStringLiteral("SELECT m.documento,"),
        QStringLiteral("       DECODE(tp.codigo_cliente, NULL, f.Codigo_Conta_Contabil, c.Codigo_Conta_Contabil) Codigo_conta_contabil,"),
        QStringLiteral("       DECODE(tp.Codigo_Fornecedor, NULL, c.razao_social, f.razao_social) RAZAO_SOCIAL_FORNECEDOR,"),
        QStringLiteral("       DECODE(tp.Codigo_Fornecedor, NULL, c.codigo_cliente, f.codigo_fornecedor) Codigo_Fornecedor,"),
        QStringLiteral("       m.nominal, pt.Valor_Liquido valor, tp.Sequencial_Titulo_Pagar, tp.Numero_Titulo, tp.Numero_Titulo_Banco,"),
        QStringLiteral("       tp.Data_Vencimento, m.Data"),
        QStringLiteral("  FROM ZORPA_FIN.MOVIMENTO_BANCARIO m, ZORPA_FIN.PAGAMENTO_TITULO pt, ZORPA_FIN.TITULO_PAGAR tp,"),
        QStringLiteral("       ZORPA_MAT.FORNECEDOR f, ZORPA_FIN.CLIENTE c"),
        QStringLiteral(" WHERE pt.sequencial_movimento_bancario = m.sequencial_movimento_bancario"),
        QStringLiteral("   AND tp.sequencial_titulo_pagar = pt.sequencial_titulo_pagar"),
        QStringLiteral("   AND f.codigo_fornecedor (+) = tp.codigo_fornecedor"),
        QStringLiteral("   AND c.codigo_cliente (+) = tp.codigo_cliente"),
        QStringLiteral("   AND m.sequencial_movimento_bancario IN (") + movimentos + u')',
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT m.documento, 0 Codigo_conta_contabil, m.nominal RAZAO_SOCIAL_FORNECEDOR, 0 Codigo_Fornecedor,"),
        QStringLiteral("       m.nominal, m.Valor valor, 0 Sequencial_Titulo_Pagar, '' Numero_Titulo, '' Numero_Titulo_Banco,"),
        QStringLiteral("       NULL Data_Vencimento, m.Data"),
        QStringLiteral("  FROM ZORPA_FIN.MOVIMENTO_BANCARIO m"),
        QStringLiteral(" WHERE m.sequencial_movimento_bancario IN (") + movimentos + u')',
        QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM ZORPA_FIN.PAGAMENTO_TITULO p2"),
        QStringLiteral("                    WHERE p2.sequencial_movimento_bancario = m.sequencial_movimento_bancario"),
        QStringLiteral("                      AND p2.SEQUENCIAL_TITULO_PAGAR > 0)"),
        QStringLiteral("ORDER BY Data, Codigo_Fornecedor, Documento "),
    };
}

QStringList SqlRecibos(const QString& movimentos, bool obrigatorioBancoPagar)
{
    if (movimentos.isEmpty()) return {};
    QStringList s = {
        QStringLiteral("SELECT m.sequencial_movimento_bancario, m.codigo_especie_movimento, m.DOCUMENTO, m.DATA,"),
        QStringLiteral("       SUM(pt.VALOR_BRUTO) VALOR_BRUTO, SUM(pt.ACRESCIMO1) ACRESCIMO1, SUM(pt.ACRESCIMO2) ACRESCIMO2,"),
        QStringLiteral("       SUM(pt.DESCONTO1) DESCONTO1, SUM(pt.DESCONTO2) DESCONTO2, SUM(pt.VALOR_LIQUIDO) VALOR_LIQUIDO,"),
        QStringLiteral("       m.VALOR LIQUIDO, ZORPA_FIN.DESCRICAO_TITULO(tp.SEQUENCIAL_TITULO_PAGAR) RAZAO_SOCIAL,"),
        QStringLiteral("       f.ENDERECO, f.UF, f.CIDADE, f.CGC_FORNECEDOR CGC, e.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, e.CIDADE CIDADE_EMPRESA,"),
        QStringLiteral("       ZORPA_FIN.F_TITULOS_PAGOS_CHEQUE(m.sequencial_movimento_bancario) RELACAO_TITULOS,"),
        QStringLiteral("       BANCO.CODIGO_BANCO || ' - ' || BANCO.NOME NOME_BANCO"),
        QStringLiteral("  FROM ZORPA_FIN.MOVIMENTO_BANCARIO m, ZORPA_FIN.PAGAMENTO_TITULO pt, ZORPA_FIN.TITULO_PAGAR TITULO_PAGAR,"),
        QStringLiteral("       ZORPA_FIN.TITULO_PAGAR tp, ZORPA_FIN.ESPECIE_TITULO ESPECIE_TITULO, ZORPA_MAT.FORNECEDOR f,"),
        QStringLiteral("       ZORPA_FIS.EMPRESA e, ZORPA_FIN.CONTA_CORRENTE cc, ZORPA_FIN.BANCO BANCO"),
        QStringLiteral(" WHERE pt.sequencial_movimento_bancario = m.sequencial_movimento_bancario"),
        QStringLiteral("   AND TITULO_PAGAR.sequencial_titulo_pagar = pt.sequencial_titulo_pagar"),
        QStringLiteral("   AND tp.sequencial_titulo_pagar = pt.sequencial_titulo_pagar"),
        QStringLiteral("   AND ESPECIE_TITULO.sequencial_especie_titulo (+) = TITULO_PAGAR.sequencial_especie_titulo"),
        QStringLiteral("   AND f.codigo_fornecedor (+) = TITULO_PAGAR.codigo_fornecedor"),
        QStringLiteral("   AND e.codigo_empresa = TITULO_PAGAR.codigo_empresa"),
        QStringLiteral("   AND cc.sequencial_conta_corrente = m.sequencial_conta_corrente AND BANCO.codigo_banco = cc.codigo_banco"),
        QStringLiteral("   AND ((ESPECIE_TITULO.CODIGO_ESPECIE <> 'REC' AND NVL(TITULO_PAGAR.ORIGEM, ' ') <> 'F') OR (TITULO_PAGAR.ORIGEM = 'F'))"),
        QStringLiteral("   AND TITULO_PAGAR.codigo_empresa = :empresa"),
        QStringLiteral("   AND m.sequencial_conta_corrente = :SEQUENCIAl_conta_corrente"),
        QStringLiteral("   AND m.sequencial_movimento_bancario IN (") + movimentos + u')',
    };
    if (obrigatorioBancoPagar) s << QStringLiteral("   AND TITULO_PAGAR.CODIGO_BANCO IS not NULL");
    s << QStringLiteral(" GROUP BY m.sequencial_movimento_bancario, m.codigo_especie_movimento, m.DOCUMENTO, m.DATA, m.VALOR,")
      << QStringLiteral("          ZORPA_FIN.DESCRICAO_TITULO(tp.SEQUENCIAL_TITULO_PAGAR), f.ENDERECO, f.UF, f.CIDADE, f.CGC_FORNECEDOR,")
      << QStringLiteral("          e.RAZAO_SOCIAL, e.CIDADE, BANCO.CODIGO_BANCO, BANCO.NOME")
      << QStringLiteral("UNION ALL")
      << QStringLiteral("SELECT m.sequencial_movimento_bancario, m.codigo_especie_movimento, m.DOCUMENTO, m.DATA,")
      << QStringLiteral("       m.VALOR VALOR_BRUTO, 0 ACRESCIMO1, 0 ACRESCIMO2, 0 DESCONTO1, 0 DESCONTO2, m.VALOR VALOR_LIQUIDO,")
      << QStringLiteral("       m.VALOR LIQUIDO, m.NOMINAL RAZAO_SOCIAL, '' ENDERECO, '' UF, '' CIDADE, '' CGC,")
      << QStringLiteral("       e.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, e.CIDADE CIDADE_EMPRESA,")
      << QStringLiteral("       ZORPA_FIN.F_TITULOS_PAGOS_CHEQUE(m.sequencial_movimento_bancario) RELACAO_TITULOS,")
      << QStringLiteral("       BANCO.CODIGO_BANCO || ' - ' || BANCO.NOME NOME_BANCO")
      << QStringLiteral("  FROM ZORPA_FIN.MOVIMENTO_BANCARIO m, ZORPA_FIS.EMPRESA e, ZORPA_FIN.CONTA_CORRENTE cc, ZORPA_FIN.BANCO BANCO")
      << QStringLiteral(" WHERE e.codigo_empresa = :empresa")
      << QStringLiteral("   AND cc.sequencial_conta_corrente = m.sequencial_conta_corrente AND BANCO.codigo_banco = cc.codigo_banco")
      << QStringLiteral("   AND m.sequencial_conta_corrente = :SEQUENCIAl_conta_corrente")
      << QStringLiteral("   AND m.sequencial_movimento_bancario IN (") + movimentos + u')'
      << QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM ZORPA_FIN.PAGAMENTO_TITULO p2")
      << QStringLiteral("                    WHERE p2.sequencial_movimento_bancario = m.sequencial_movimento_bancario")
      << QStringLiteral("                      AND p2.SEQUENCIAL_TITULO_PAGAR > 0)")
      << QStringLiteral("ORDER BY DOCUMENTO, DATA");
    return s;
}

QString NomeMesRecibo(int mes)
{
    static const char* const nomes[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                        "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

QString LocalDataRecibo(const QString& cidade, const QString& data)
{
    return MaiusculasAZ(cidade) + QStringLiteral(", ") + Fatia(data, 1, 2) + QStringLiteral(" de ") + NomeMesRecibo(Fatia(data, 4, 5).toInt())
           + QStringLiteral(" de ") + Fatia(data, 7, 10);
}

}  // namespace receber
