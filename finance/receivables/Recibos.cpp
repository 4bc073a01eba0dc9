/*
 * Builds the SQL text for the issued-cheque list and the receipts, plus the place-and-date line
 * printed on a receipt. Nothing is run here: the callers get lines of Oracle SQL and execute them.
 * Movement keys are first joined by ListaMovimentos, and that text is then spliced into both
 * halves of a UNION ALL. In both statements the first half reads movements through their title
 * payments and the second takes movements that have none, so the two column lists must stay
 * matched in number, order and type.
 */
#include "finance/receivables/Recibos.h"

#include "finance/receivables/Textos.h"

using namespace Qt::StringLiterals;

namespace receber {

// The keys are joined into text because an IN list of varying length cannot be a single bind.
// Order and duplicates are kept; a repeated key does not repeat rows inside IN.
QString ListaMovimentos(const QList<int>& chaves)
{
    QStringList r;
    for (int c : chaves) r << QString::number(c);
    return r.join(u',');
}

// The title half shows each payment's own net value, the other half the movement's value: a cheque
// of 1000 paying titles of 600 and 400 gives two rows, 600 and 400, while one without titles gives
// a single row of 1000. DECODE matches NULL with NULL, so a title without a supplier code takes
// its name and code from the client. Both joins are outer because a title may lack either party.
QStringList SqlRelacaoCheques(const QString& movimentos)
{
    // An empty list would produce "IN ()", which Oracle rejects, so callers must treat an empty
    // result as nothing to open.
    if (movimentos.isEmpty()) return {};
    return {
        u"SELECT m.documento,"_s,
        u"       DECODE(tp.codigo_cliente, NULL, f.Codigo_Conta_Contabil, c.Codigo_Conta_Contabil) Codigo_conta_contabil,"_s,
        u"       DECODE(tp.Codigo_Fornecedor, NULL, c.razao_social, f.razao_social) RAZAO_SOCIAL_FORNECEDOR,"_s,
        u"       DECODE(tp.Codigo_Fornecedor, NULL, c.codigo_cliente, f.codigo_fornecedor) Codigo_Fornecedor,"_s,
        u"       m.nominal, pt.Valor_Liquido valor, tp.Sequencial_Titulo_Pagar, tp.Numero_Titulo, tp.Numero_Titulo_Banco,"_s,
        u"       tp.Data_Vencimento, m.Data"_s,
        u"  FROM ZORPA_FIN.MOVIMENTO_BANCARIO m, ZORPA_FIN.PAGAMENTO_TITULO pt, ZORPA_FIN.TITULO_PAGAR tp,"_s,
        u"       ZORPA_MAT.FORNECEDOR f, ZORPA_FIN.CLIENTE c"_s,
        u" WHERE pt.sequencial_movimento_bancario = m.sequencial_movimento_bancario"_s,
        u"   AND tp.sequencial_titulo_pagar = pt.sequencial_titulo_pagar"_s,
        u"   AND f.codigo_fornecedor (+) = tp.codigo_fornecedor"_s,
        u"   AND c.codigo_cliente (+) = tp.codigo_cliente"_s,
        u"   AND m.sequencial_movimento_bancario IN ("_s + movimentos + u')',
        u"UNION ALL"_s,
        u"SELECT m.documento, 0 Codigo_conta_contabil, m.nominal RAZAO_SOCIAL_FORNECEDOR, 0 Codigo_Fornecedor,"_s,
        u"       m.nominal, m.Valor valor, 0 Sequencial_Titulo_Pagar, '' Numero_Titulo, '' Numero_Titulo_Banco,"_s,
        u"       NULL Data_Vencimento, m.Data"_s,
        u"  FROM ZORPA_FIN.MOVIMENTO_BANCARIO m"_s,
        u" WHERE m.sequencial_movimento_bancario IN ("_s + movimentos + u')',
        u"   AND NOT EXISTS (SELECT 1 FROM ZORPA_FIN.PAGAMENTO_TITULO p2"_s,
        u"                    WHERE p2.sequencial_movimento_bancario = m.sequencial_movimento_bancario"_s,
        u"                      AND p2.SEQUENCIAL_TITULO_PAGAR > 0)"_s,
        u"ORDER BY Data, Codigo_Fornecedor, Documento "_s,
    };
}

// Titles are summed per movement and payee, but LIQUIDO stays the whole movement's value. A cheque
// of 1000 paying 300 and 200 to one payee and 500 to another gives two rows, each with
// VALOR_LIQUIDO 500 and LIQUIDO 1000.
QStringList SqlRecibos(const QString& movimentos, bool obrigatorioBancoPagar)
{
    if (movimentos.isEmpty()) return {};
    // Titles of species REC are left out unless their origin is 'F'. NVL turns a null origin into
    // a space, because a null compared with 'F' would be neither true nor false and would drop the
    // row.
    QStringList s = {
        u"SELECT m.sequencial_movimento_bancario, m.codigo_especie_movimento, m.DOCUMENTO, m.DATA,"_s,
        u"       SUM(pt.VALOR_BRUTO) VALOR_BRUTO, SUM(pt.ACRESCIMO1) ACRESCIMO1, SUM(pt.ACRESCIMO2) ACRESCIMO2,"_s,
        u"       SUM(pt.DESCONTO1) DESCONTO1, SUM(pt.DESCONTO2) DESCONTO2, SUM(pt.VALOR_LIQUIDO) VALOR_LIQUIDO,"_s,
        u"       m.VALOR LIQUIDO, ZORPA_FIN.DESCRICAO_TITULO(tp.SEQUENCIAL_TITULO_PAGAR) RAZAO_SOCIAL,"_s,
        u"       f.ENDERECO, f.UF, f.CIDADE, f.CGC_FORNECEDOR CGC, e.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, e.CIDADE CIDADE_EMPRESA,"_s,
        u"       ZORPA_FIN.F_TITULOS_PAGOS_CHEQUE(m.sequencial_movimento_bancario) RELACAO_TITULOS,"_s,
        u"       BANCO.CODIGO_BANCO || ' - ' || BANCO.NOME NOME_BANCO"_s,
        u"  FROM ZORPA_FIN.MOVIMENTO_BANCARIO m, ZORPA_FIN.PAGAMENTO_TITULO pt, ZORPA_FIN.TITULO_PAGAR TITULO_PAGAR,"_s,
        u"       ZORPA_FIN.TITULO_PAGAR tp, ZORPA_FIN.ESPECIE_TITULO ESPECIE_TITULO, ZORPA_MAT.FORNECEDOR f,"_s,
        u"       ZORPA_FIS.EMPRESA e, ZORPA_FIN.CONTA_CORRENTE cc, ZORPA_FIN.BANCO BANCO"_s,
        u" WHERE pt.sequencial_movimento_bancario = m.sequencial_movimento_bancario"_s,
        u"   AND TITULO_PAGAR.sequencial_titulo_pagar = pt.sequencial_titulo_pagar"_s,
        u"   AND tp.sequencial_titulo_pagar = pt.sequencial_titulo_pagar"_s,
        u"   AND ESPECIE_TITULO.sequencial_especie_titulo (+) = TITULO_PAGAR.sequencial_especie_titulo"_s,
        u"   AND f.codigo_fornecedor (+) = TITULO_PAGAR.codigo_fornecedor"_s,
        u"   AND e.codigo_empresa = TITULO_PAGAR.codigo_empresa"_s,
        u"   AND cc.sequencial_conta_corrente = m.sequencial_conta_corrente AND BANCO.codigo_banco = cc.codigo_banco"_s,
        u"   AND ((ESPECIE_TITULO.CODIGO_ESPECIE <> 'REC' AND NVL(TITULO_PAGAR.ORIGEM, ' ') <> 'F') OR (TITULO_PAGAR.ORIGEM = 'F'))"_s,
        u"   AND TITULO_PAGAR.codigo_empresa = :empresa"_s,
        u"   AND m.sequencial_conta_corrente = :SEQUENCIAl_conta_corrente"_s,
        u"   AND m.sequencial_movimento_bancario IN ("_s + movimentos + u')',
    };
    // This condition must be added before GROUP BY, while the WHERE clause is still open. It
    // narrows the title half only; movements without titles are unaffected.
    if (obrigatorioBancoPagar) s << u"   AND TITULO_PAGAR.CODIGO_BANCO IS not NULL"_s;
    // Every plain column selected above has to be listed here too, or Oracle refuses the
    // statement. In the second half the company comes straight from :empresa, as there is no title
    // to supply it. NOT EXISTS looks at payments with a positive title key before any filter, so a
    // movement whose titles were all filtered out above does not reappear here.
    s << u" GROUP BY m.sequencial_movimento_bancario, m.codigo_especie_movimento, m.DOCUMENTO, m.DATA, m.VALOR,"_s
      << u"          ZORPA_FIN.DESCRICAO_TITULO(tp.SEQUENCIAL_TITULO_PAGAR), f.ENDERECO, f.UF, f.CIDADE, f.CGC_FORNECEDOR,"_s
      << u"          e.RAZAO_SOCIAL, e.CIDADE, BANCO.CODIGO_BANCO, BANCO.NOME"_s
      << u"UNION ALL"_s
      << u"SELECT m.sequencial_movimento_bancario, m.codigo_especie_movimento, m.DOCUMENTO, m.DATA,"_s
      << u"       m.VALOR VALOR_BRUTO, 0 ACRESCIMO1, 0 ACRESCIMO2, 0 DESCONTO1, 0 DESCONTO2, m.VALOR VALOR_LIQUIDO,"_s
      << u"       m.VALOR LIQUIDO, m.NOMINAL RAZAO_SOCIAL, '' ENDERECO, '' UF, '' CIDADE, '' CGC,"_s
      << u"       e.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, e.CIDADE CIDADE_EMPRESA,"_s
      << u"       ZORPA_FIN.F_TITULOS_PAGOS_CHEQUE(m.sequencial_movimento_bancario) RELACAO_TITULOS,"_s
      << u"       BANCO.CODIGO_BANCO || ' - ' || BANCO.NOME NOME_BANCO"_s
      << u"  FROM ZORPA_FIN.MOVIMENTO_BANCARIO m, ZORPA_FIS.EMPRESA e, ZORPA_FIN.CONTA_CORRENTE cc, ZORPA_FIN.BANCO BANCO"_s
      << u" WHERE e.codigo_empresa = :empresa"_s
      << u"   AND cc.sequencial_conta_corrente = m.sequencial_conta_corrente AND BANCO.codigo_banco = cc.codigo_banco"_s
      << u"   AND m.sequencial_conta_corrente = :SEQUENCIAl_conta_corrente"_s
      << u"   AND m.sequencial_movimento_bancario IN ("_s + movimentos + u')'
      << u"   AND NOT EXISTS (SELECT 1 FROM ZORPA_FIN.PAGAMENTO_TITULO p2"_s
      << u"                    WHERE p2.sequencial_movimento_bancario = m.sequencial_movimento_bancario"_s
      << u"                      AND p2.SEQUENCIAL_TITULO_PAGAR > 0)"_s
      << u"ORDER BY DOCUMENTO, DATA"_s;
    return s;
}

QString NomeMesRecibo(int mes)
{
    static const char* const nomes[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                        "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    // A month outside 1 to 12 gives an empty text instead of reading past the table.
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

QString LocalDataRecibo(const QString& cidade, const QString& data)
{
    // Positions count from 1: "12/03/2026" is cut into "12", "03" and "2026", and "03" becomes 3,
    // the third month name. Text that is no number converts to 0, which leaves the month blank.
    return MaiusculasAZ(cidade) + u", "_s + Fatia(data, 1, 2) + u" de "_s + NomeMesRecibo(Fatia(data, 4, 5).toInt())
           + u" de "_s + Fatia(data, 7, 10);
}

}  // namespace receber
