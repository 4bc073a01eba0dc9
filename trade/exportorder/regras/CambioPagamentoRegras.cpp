/*
 * Holds the SQL catalogue and the rules for exchange-contract movements, invoice links to
 * contracts, and payment orders. monta lists the statements by name, CatalogoCambioPagamento keeps
 * that list for the life of the program, and the functions below name a statement, bind its
 * parameters and read the row back by column position. The Verifica functions do not throw their
 * refusals: they return a result that carries the message, an error flag and what was looked up on
 * the way. Amounts are brought to cents by Dinheiro before they are compared. Two checks lock the
 * parent row before reading totals, so they count on running inside the same transaction as the
 * write that follows them.
 */
#include "trade/exportorder/regras/CambioPagamentoRegras.h"
#include "trade/exportorder/regras/Comum.h"

#include "db/Connection.h"
#include "rtl/Decimal.h"
#include "rtl/Exception.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ov {

using namespace consulta;

namespace {

// A pointer to the function, used as a short name so that an entry in monta reads as a statement
// name followed by its lines.
constexpr auto* I = &DeclaraInstrucao;

// The company set of :empresa: itself, its head offices and their branches.
#define GRUPO_EMPRESAS                                                                                      \
    "(SELECT :empresa FROM DUAL UNION SELECT F.CODIGO_EMPRESA FROM ZORPA_FIS.FILIAL F "                   \
    "WHERE F.CODIGO_EMPRESA_FILIAL = :empresa UNION SELECT F2.CODIGO_EMPRESA_FILIAL FROM ZORPA_FIS.FILIAL F, " \
    "ZORPA_FIS.FILIAL F2 WHERE F.CODIGO_EMPRESA_FILIAL = :empresa AND F2.CODIGO_EMPRESA = F.CODIGO_EMPRESA)"

// The company and the branches of its head offices (no head office of its own).
#define EMPRESA_E_IRMAS                                                                                     \
    "(SELECT :empresa FROM DUAL UNION SELECT F2.CODIGO_EMPRESA_FILIAL FROM ZORPA_FIS.FILIAL F, "          \
    "ZORPA_FIS.FILIAL F2 WHERE F.CODIGO_EMPRESA_FILIAL = :empresa AND F2.CODIGO_EMPRESA = F.CODIGO_EMPRESA)"

// One computed column: the sum of the order's movements whose bank history belongs to a kind of
// the given type. The argument is pasted between quotes by the preprocessor, so it must be a
// string literal such as "C", never a variable. It refers to the outer alias OP, gives 0 when
// nothing matches, and leaves the column alias to the caller. TotalMovimentos below does the same
// sum for a single order, and the two must stay in step.
#define TOTAL_ESPECIE(tipo)                                                                                  \
    "  NVL((SELECT SUM(OPM.VALOR) FROM ZORPA_FIN.ORDEM_PAGAMENTO_MOVIMENTO OPM, ZORPA_FIN.HISTORICO_BANCARIO H, " \
    "ZORPA_FIN.ESPECIE_MOVIMENTO EM WHERE OPM.ID_ORDEM_PAGAMENTO = OP.ID_ORDEM_PAGAMENTO "                  \
    "AND H.CODIGO_HISTORICO_BANCARIO = OPM.CODIGO_HISTORICO "                                               \
    "AND EM.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO AND EM.TIPO = '" tipo "'), 0)"

// Builds the catalogue in one pass. The names are plain strings repeated in the functions below
// and in callers, so the compiler does not notice a renamed entry. Words with a colon are bind
// parameters; words between percent signs are places where text is pasted in before the statement
// runs. Where a function reads a row by index, the order of the SELECT columns is part of the
// contract.
std::vector<Instrucao> monta()
{
    std::vector<Instrucao> v;
    // ---- exchange-contract movements
    // The invoice's and the movement's filters are parameters of their own.
    v.push_back(I("Movimento.MainTable",
                  {"SELECT /*PROG# 7548*/ M.ID_MOVIMENTO_CONTRATO_CAMBIO, M.ID_CONTRATO_CAMBIO, M.ID_INVOICE, M.CODIGO_EMPRESA,",
                   "  NVL(M.DATA_MOVIMENTO, TRUNC(M.DATA_CRIACAO)) DATA_MOVIMENTO, M.VALOR, M.ADIANTAMENTO, M.DATA_LIQUIDACAO,",
                   "  NVL(M.TAXA_CONVERSAO, (SELECT MI.VALOR FROM ZORPA_FIN.MOVIMENTO_INDICE MI",
                   "    WHERE MI.CODIGO_INDICE = C.CODIGO_INDICE AND MI.DATA = TRUNC(M.DATA_LIQUIDACAO))) TAXA_CONVERSAO,",
                   "  M.SEQUENCIAL_NOTA_SAIDA, M.DATA_CRIACAO, M.USUARIO_CRIACAO, M.OBSERVACAO, I.NUMERO_INVOICE,",
                   "  IND.CIFRA, IND.CODIGO_INDICE,",
                   "  DECODE(C.OPERACAO, 'P', 'Pronto', 'C', 'ACC', 'E', 'ACE') || ' - ' || C.NUMERO_CONTRATO NUMERO_CONTRATO,",
                   "  OV.NUMERO_REFERENCIA_FRIGORIFICO ORDEM_VENDA, NS.NOTA_SAIDA,",
                   "  DECODE(NS.SEQUENCIAL_NOTA_SAIDA, NULL, NULL, 'NF: ' || NS.NOTA_SAIDA || ' Serie: ' || NS.SERIE ||",
                   "    ' Valor: ' || NS.VALOR_TOTAL) DESC_NOTA_SAIDA",
                   "FROM ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO M, ZORPA_VEN.INVOICE I, ZORPA_FIN.CONTRATO_CAMBIO C,",
                   "  ZORPA_FIN.INDICE IND, ZORPA_VEN.ORDEM_VENDA OV, ZORPA_MAT.NOTA_SAIDA NS",
                   "WHERE I.ID_INVOICE = M.ID_INVOICE AND C.ID_CONTRATO_CAMBIO = M.ID_CONTRATO_CAMBIO",
                   "  AND IND.CODIGO_INDICE(+) = C.CODIGO_INDICE AND OV.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA",
                   "  AND NS.SEQUENCIAL_NOTA_SAIDA(+) = M.SEQUENCIAL_NOTA_SAIDA",
                   "  AND (M.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)",
                   "  AND NVL(M.DATA_MOVIMENTO, TRUNC(M.DATA_CRIACAO)) BETWEEN :DATA_INICIAL AND :DATA_FINAL",
                   "  AND (:ID_INVOICE IS NULL OR M.ID_INVOICE = :ID_INVOICE)",
                   "  AND (:ID_MOVIMENTO IS NULL OR M.ID_MOVIMENTO_CONTRATO_CAMBIO = :ID_MOVIMENTO)"}));
    // DATA_CRIACAO, USUARIO_CRIACAO and OBSERVACAO, which the main table reads, are not among the
    // columns written here.
    v.push_back(I("Movimento.Insert",
                  {"INSERT /*PROG# 7548*/ INTO ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO (ID_MOVIMENTO_CONTRATO_CAMBIO,",
                   "  ID_CONTRATO_CAMBIO, ID_INVOICE, CODIGO_EMPRESA, DATA_MOVIMENTO, VALOR, ADIANTAMENTO, DATA_LIQUIDACAO,",
                   "  TAXA_CONVERSAO, SEQUENCIAL_NOTA_SAIDA)",
                   "VALUES (:ID_MOVIMENTO_CONTRATO_CAMBIO, :ID_CONTRATO_CAMBIO, :ID_INVOICE, :CODIGO_EMPRESA, :DATA_MOVIMENTO,",
                   "  :VALOR, :ADIANTAMENTO, :DATA_LIQUIDACAO, :TAXA_CONVERSAO, :SEQUENCIAL_NOTA_SAIDA)"}));
    // The row is found by the OLD_ value of its key. CODIGO_EMPRESA is left out of the SET list,
    // so a movement stays with the company it was inserted under even when its contract or invoice
    // changes.
    v.push_back(I("Movimento.Modify",
                  {"UPDATE /*PROG# 7548*/ ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO SET ID_CONTRATO_CAMBIO = :ID_CONTRATO_CAMBIO,",
                   "  ID_INVOICE = :ID_INVOICE, DATA_MOVIMENTO = :DATA_MOVIMENTO, VALOR = :VALOR, ADIANTAMENTO = :ADIANTAMENTO,",
                   "  DATA_LIQUIDACAO = :DATA_LIQUIDACAO, TAXA_CONVERSAO = :TAXA_CONVERSAO,",
                   "  SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA",
                   "WHERE ID_MOVIMENTO_CONTRATO_CAMBIO = :OLD_ID_MOVIMENTO_CONTRATO_CAMBIO"}));
    v.push_back(I("Movimento.Delete", {"DELETE /*PROG# 7548*/ FROM ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO",
                                       "WHERE ID_MOVIMENTO_CONTRATO_CAMBIO = :OLD_ID_MOVIMENTO_CONTRATO_CAMBIO"}));
    // The format '09' yields a sign blank and two digits, so company 5 shows as "( 05) NAME", and
    // a code above 99 would show as hash signs. ORDER BY 3 points at the composed text, which
    // starts with the code, so the list comes out by code; adding a column before it would change
    // the sort.
    v.push_back(I("Movimento.Q_Empresa",
                  {"SELECT CODIGO_EMPRESA, UF, '('||to_char(codigo_empresa,'09')||') '||razao_social RAZAO_SOCIAL",
                   "FROM ZORPA_FIS.EMPRESA WHERE ZORPA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 ORDER BY 3"}));
    // LeSaldosMovimento takes these three columns by position: the invoice's financial balance,
    // the contract's balance, then the application balance. Swapping them would compile and run
    // but exchange the balances that the checks rely on.
    v.push_back(I("Movimento.Q_Total",
                  {"SELECT ZORPA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_INVOICE_FINANC(:ID_MOVIMENTO_CONTRATO_CAMBIO,",
                   "    :ID_INVOICE, :DATA_MOVIMENTO) VALOR_SALDO_FINANCEIRO,",
                   "  ZORPA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_CONTRATO(:ID_MOVIMENTO_CONTRATO_CAMBIO,",
                   "    :ID_CONTRATO_CAMBIO) VALOR_SALDO_CONTRATO,",
                   "  ZORPA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_APLICACAO(:ID_INVOICE) VALOR_SALDO_APLICACAO",
                   "FROM DUAL"}));
    v.push_back(I("Movimento.Q_Parametro", {"SELECT utiliza_integracao_knra, KNRA_PERMITE_EDITAR_CONTRATO",
                                            "FROM zorpa_ven.parametro_exportacao WHERE codigo_empresa = :codigo_empresa"}));
    v.push_back(I("Movimento.Q_Cotacao", {"SELECT ZORPA_FIN.VALOR_INDICE(:INDICE, :DATA_LIQUIDACAO) VALOR FROM DUAL"}));
    v.push_back(I("Movimento.Q_Invoice", {"SELECT I.NUMERO_INVOICE FROM ZORPA_VEN.INVOICE I, ZORPA_VEN.ORDEM_VENDA OV",
                                          "WHERE I.ID_INVOICE = :ID_INVOICE AND OV.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA"}));
    // Asks only whether the contract exists within the company. No row means that the contract is
    // missing or belongs to another company, and VerificaMovimento picks between two messages for
    // that.
    v.push_back(I("Movimento.ContratoEmpresa",
                  {"SELECT /*PRG# 7548*/ C.ID_CONTRATO_CAMBIO FROM ZORPA_FIN.Contrato_Cambio C",
                   "WHERE C.ID_CONTRATO_CAMBIO = :id_contrato_cambio AND C.codigo_empresa = :codigo_empresa"}));
    // The currency is outer joined, so a contract without one is still found, with an empty
    // symbol. An operation letter outside P, C and E decodes to null, which Oracle concatenates as
    // nothing, leaving " - " and the number.
    v.push_back(I("Movimento.Contrato",
                  {"SELECT DECODE(C.OPERACAO, 'P', 'Pronto', 'C', 'ACC', 'E', 'ACE') || ' - ' || C.NUMERO_CONTRATO NUMERO_CONTRATO,",
                   "  I.CIFRA, C.CODIGO_INDICE",
                   "FROM ZORPA_FIN.CONTRATO_CAMBIO C, ZORPA_FIN.INDICE I",
                   "WHERE C.ID_CONTRATO_CAMBIO = :id_contrato_cambio AND C.CODIGO_EMPRESA = :codigo_empresa",
                   "  AND I.CODIGO_INDICE(+) = C.CODIGO_INDICE"}));
    // Pasted: this movement's id and the company, both numbers the window holds.
    v.push_back(I("Movimento.PesquisaContrato",
                  {"SELECT /*PRG# 7549*/ T.ID_CONTRATO_CAMBIO \"Código\", T.CONTRATO \"Contrato\",",
                   "  TO_CHAR(TRUNC(T.SALDO,2),'FM9999999999999990.00') \"Saldo\"",
                   "FROM (SELECT C.ID_CONTRATO_CAMBIO,",
                   "  DECODE(C.OPERACAO, 'P', 'Pronto', 'C', 'ACC', 'E', 'ACE') || ' - ' || C.NUMERO_CONTRATO CONTRATO,",
                   "  ZORPA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_CONTRATO(%MOVIMENTO%, C.ID_CONTRATO_CAMBIO) SALDO",
                   "  FROM ZORPA_FIN.CONTRATO_CAMBIO C WHERE C.CODIGO_EMPRESA = %EMPRESA%) T",
                   "WHERE T.SALDO > 0"}));
    v.push_back(I("Movimento.PesquisaInvoice",
                  {"SELECT /*PRG# 7549*/ I.id_invoice \"Código\", I.Numero_Invoice \"Invoice\"",
                   "FROM ZORPA_VEN.INVOICE I, ZORPA_VEN.ORDEM_VENDA OV WHERE OV.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA"}));
    // A note reaches an invoice through its containers: the container names the order, and the
    // order names the note. The number typed by the user is therefore accepted only if it belongs
    // to an order shipped in a container of this invoice.
    v.push_back(I("Movimento.NotaInvoice",
                  {"SELECT NS.SEQUENCIAL_NOTA_SAIDA,",
                   "  'NF: ' || NS.NOTA_SAIDA || ' Serie: ' || NS.SERIE || ' Valor: ' || NS.VALOR_TOTAL DESC_NOTA_SAIDA",
                   "FROM ZORPA_MAT.NOTA_SAIDA NS, ZORPA_VEN.PEDIDO P, ZORPA_VEN.CONTAINER C",
                   "WHERE C.ID_INVOICE = :id_invoice AND P.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO",
                   "  AND NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND NS.NOTA_SAIDA = :nota_saida"}));
    // Pasted: the invoice id the movement holds.
    v.push_back(I("Movimento.PesquisaNota",
                  {"SELECT NS.NOTA_SAIDA \"Número\", NS.SERIE \"Série\", NS.VALOR_TOTAL \"Valor Nota\",",
                   "  NS.TAXA_CAMBIO \"Valor Taxa Cambio\"",
                   "FROM ZORPA_MAT.NOTA_SAIDA NS, ZORPA_VEN.PEDIDO P, ZORPA_VEN.CONTAINER C",
                   "WHERE C.ID_INVOICE = %INVOICE% AND P.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO",
                   "  AND NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"}));

    // ---- the invoice's advances and applications
    for (const char* q : {"Q_Adiantamento", "Q_Aplicacao"}) {
        // The QByteArray makes this a comparison of text; comparing the two character pointers
        // directly would compare addresses.
        const bool aplicacao = QByteArray(q) == "Q_Aplicacao";
        // The two lists differ in the ADIANTAMENTO flag and in two extra columns. The subqueries
        // repeat on each row the earliest and latest movement date among the invoice's movements
        // with the same flag, so a reader gets the period from whichever row it stands on. A
        // movement without a date counts on the day it was created.
        Instrucao i = I(q, {"SELECT T.ID_MOVIMENTO_CONTRATO_CAMBIO, T.ID_CONTRATO_CAMBIO, T.ID_INVOICE, T.CODIGO_EMPRESA,",
                            "  T.DATA_CRIACAO, T.USUARIO_CRIACAO, NVL(T.DATA_MOVIMENTO, TRUNC(T.DATA_CRIACAO)) DATA_MOVIMENTO,",
                            "  T.VALOR, T.ADIANTAMENTO, T.OBSERVACAO, T.DATA_LIQUIDACAO, C.NUMERO_CONTRATO, C.CODIGO_BANCO,",
                            "  B.NOME NOME_BANCO,",
                            "  (SELECT MIN(NVL(X.DATA_MOVIMENTO, TRUNC(X.DATA_CRIACAO))) FROM ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO X,",
                            "    ZORPA_FIN.CONTRATO_CAMBIO XC WHERE X.ID_INVOICE = :ID_INVOICE AND X.ADIANTAMENTO = T.ADIANTAMENTO",
                            "    AND XC.ID_CONTRATO_CAMBIO = X.ID_CONTRATO_CAMBIO) MENOR_DATA_MOVIMENTO,",
                            "  (SELECT MAX(NVL(X.DATA_MOVIMENTO, TRUNC(X.DATA_CRIACAO))) FROM ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO X,",
                            "    ZORPA_FIN.CONTRATO_CAMBIO XC WHERE X.ID_INVOICE = :ID_INVOICE AND X.ADIANTAMENTO = T.ADIANTAMENTO",
                            "    AND XC.ID_CONTRATO_CAMBIO = X.ID_CONTRATO_CAMBIO) MAIOR_DATA_MOVIMENTO"});
        // The value in reais is rounded per row: 1000.00 at 5.12345 gives 5123.45. The columns are
        // appended after the shared ones so that the positions used in the ORDER BY do not move.
        if (aplicacao) i.linhas << u"  , C.VALOR_CAMBIO VALOR_TAXA, ROUND(T.VALOR * C.VALOR_CAMBIO, 2) VALOR_REAIS"_s;
        // The flag is 1 for advances and 0 for applications. Positions 7 and 1 are the effective
        // movement date and the movement id, so movements of the same day keep a fixed order.
        // Inserting a column before the seventh would silently sort by something else.
        i.linhas << u"FROM ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO T, ZORPA_FIN.CONTRATO_CAMBIO C, ZORPA_FIN.BANCO B"_s
                 << u"WHERE T.ID_INVOICE = :ID_INVOICE AND T.ADIANTAMENTO = %1"_s.arg(aplicacao ? 0 : 1)
                 << u"  AND C.ID_CONTRATO_CAMBIO = T.ID_CONTRATO_CAMBIO AND B.CODIGO_BANCO = C.CODIGO_BANCO"_s
                 << u"ORDER BY 7, 1"_s;
        // The finished entry is stored under the name taken from the loop, so the two variants are
        // looked up as separate statements.
        v.push_back(i);
    }
    v.push_back(I("Upd_Movimento.Insert",
                  {"INSERT INTO ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO (ID_MOVIMENTO_CONTRATO_CAMBIO, ID_CONTRATO_CAMBIO,",
                   "  ID_INVOICE, CODIGO_EMPRESA, DATA_MOVIMENTO, VALOR, ADIANTAMENTO, OBSERVACAO)",
                   "VALUES (:ID_MOVIMENTO_CONTRATO_CAMBIO, :ID_CONTRATO_CAMBIO, :ID_INVOICE, :CODIGO_EMPRESA, :DATA_MOVIMENTO,",
                   "  :VALOR, :ADIANTAMENTO, :OBSERVACAO)"}));
    // The invoice, the company and the advance flag are not in the SET list, so an edited link
    // cannot turn from an advance into an application. The settlement date, rate and fiscal note
    // are not touched either, so what Movimento.Modify wrote there survives an edit made through
    // this statement.
    v.push_back(I("Upd_Movimento.Modify",
                  {"UPDATE ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO SET ID_CONTRATO_CAMBIO = :ID_CONTRATO_CAMBIO,",
                   "  DATA_MOVIMENTO = :DATA_MOVIMENTO, VALOR = :VALOR, OBSERVACAO = :OBSERVACAO",
                   "WHERE ID_MOVIMENTO_CONTRATO_CAMBIO = :OLD_ID_MOVIMENTO_CONTRATO_CAMBIO"}));
    v.push_back(I("Upd_Movimento.Delete", {"DELETE FROM ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO",
                                           "WHERE ID_MOVIMENTO_CONTRATO_CAMBIO = :OLD_ID_MOVIMENTO_CONTRATO_CAMBIO"}));
    // The parameters, the preferred contract and its bank are all outer joined. An invoice whose
    // company has no export parameters, or whose order names no preferred contract, still returns
    // its row with those columns null; only the invoice and its sales order are required.
    v.push_back(I("Invoice.Parametros",
                  {"SELECT O.CODIGO_EMPRESA, P.PERMITE_VINC_CONTRATO_INVOICE, P.PERMITE_LIQ_CONTRATO_INVOICE,",
                   "  P.MASCARA_CONTRATO_CAMBIO, P.UTILIZA_INTEGRACAO_KNRA, P.KNRA_PERMITE_EDITAR_CONTRATO,",
                   "  C.NUMERO_CONTRATO NUMERO_CONTRATO_PREFERENCIA, C.CODIGO_BANCO CODIGO_BANCO_PREFERENCIA,",
                   "  B.NOME NOME_BANCO_PREFERENCIA",
                   "FROM ZORPA_VEN.INVOICE I, ZORPA_VEN.ORDEM_VENDA O, ZORPA_VEN.PARAMETRO_EXPORTACAO P,",
                   "  ZORPA_FIN.CONTRATO_CAMBIO C, ZORPA_FIN.BANCO B",
                   "WHERE I.ID_INVOICE = :id_invoice AND O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA",
                   "  AND P.CODIGO_EMPRESA(+) = O.CODIGO_EMPRESA AND C.ID_CONTRATO_CAMBIO(+) = O.ID_CONTRATO_CAMBIO_PREFERENCIA",
                   "  AND B.CODIGO_BANCO(+) = C.CODIGO_BANCO"}));
    // Two functions share this row: ContratoPorBancoNumero takes the first column, the id, and
    // TaxaPorBancoNumero takes the second and third, the rate and the bank's name. The same number
    // may exist in several companies of the group, and the ORDER BY puts the oldest id first so
    // that both functions settle on the same contract.
    v.push_back(I("Invoice.ContratoBancoNumero",
                  {"SELECT /*PRG# 7309*/ C.ID_CONTRATO_CAMBIO, C.VALOR_CAMBIO, B.NOME",
                   "FROM ZORPA_FIN.CONTRATO_CAMBIO C, ZORPA_FIN.BANCO B",
                   "WHERE C.CODIGO_BANCO = :codigo_banco AND C.NUMERO_CONTRATO = :numero_contrato",
                   "  AND B.CODIGO_BANCO(+) = C.CODIGO_BANCO AND C.CODIGO_EMPRESA IN " GRUPO_EMPRESAS,
                   "ORDER BY C.ID_CONTRATO_CAMBIO"}));
    // Used when only the number is known, so the bank is a result here and not a filter. The
    // company set is narrower than in the statement above: the head office itself is not part of
    // it. The lowest contract id comes first when the number repeats.
    v.push_back(I("Invoice.ContratoNumero",
                  {"SELECT C.VALOR_CAMBIO, B.NOME FROM ZORPA_FIN.CONTRATO_CAMBIO C, ZORPA_FIN.BANCO B",
                   "WHERE C.NUMERO_CONTRATO = :numero_contrato AND B.CODIGO_BANCO(+) = C.CODIGO_BANCO",
                   "  AND C.CODIGO_EMPRESA IN " EMPRESA_E_IRMAS, "ORDER BY C.ID_CONTRATO_CAMBIO"}));
    v.push_back(I("Invoice.PesquisaBanco", {"SELECT /*PRG# 7309*/ codigo_banco \"Código\", nome \"Nome\" FROM zorpa_fin.banco "}));
    // Pasted: the company and the bank, numbers the window holds.
    v.push_back(I("Invoice.PesquisaContrato",
                  {"SELECT C.NUMERO_CONTRATO \"Número\", DECODE(C.OPERACAO,'P', 'Pronto', 'C', 'ACC', 'E', 'ACE') \"Operação\"",
                   "FROM ZORPA_FIN.CONTRATO_CAMBIO C",
                   "WHERE C.CODIGO_BANCO = %BANCO% AND C.CODIGO_EMPRESA IN (SELECT %EMPRESA% FROM DUAL UNION",
                   "  SELECT F.CODIGO_EMPRESA FROM ZORPA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = %EMPRESA% UNION",
                   "  SELECT F2.CODIGO_EMPRESA_FILIAL FROM ZORPA_FIS.FILIAL F, ZORPA_FIS.FILIAL F2",
                   "  WHERE F.CODIGO_EMPRESA_FILIAL = %EMPRESA% AND F2.CODIGO_EMPRESA = F.CODIGO_EMPRESA)"}));
    v.push_back(I("NomeBanco", {"SELECT nome FROM zorpa_fin.banco WHERE codigo_banco = :codigo_banco"}));

    // ---- payment orders
    // Its own expressions give the computed columns their types (also with no
    // row); a title click replaces the ordering after the markers.
    v.push_back(I("OP.MainTable",
                  {"SELECT OP.ID_ORDEM_PAGAMENTO, OP.CODIGO_EMPRESA, OP.DATA, OP.NUMERO_ORDEM_PAGAMENTO, OP.CODIGO_BANCO,",
                   "  OP.CODIGO_INDICE, OP.VALOR, OP.SEQUENCIAL_CONTA_CORRENTE, B.NOME DESCRICAO_BANCO, I.CIFRA,",
                   "  I.CIFRA || ' - ' || I.DESCRICAO DESCRICAO_INDICE,",
                   "  NVL((SELECT SUM(OPI.VALOR_VINCULADO) FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM OPI",
                   "    WHERE OPI.ID_ORDEM_PAGAMENTO = OP.ID_ORDEM_PAGAMENTO), 0) VALOR_VINCULADO,",
                   "  OP.VALOR - NVL((SELECT SUM(OPI.VALOR_VINCULADO) FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM OPI",
                   "    WHERE OPI.ID_ORDEM_PAGAMENTO = OP.ID_ORDEM_PAGAMENTO), 0) VALOR_SALDO,",
                   "  CC.NOME NOME_CONTA_CORRENTE, CC.NUMERO_CONTA, CC.CODIGO_INDICE CODIGO_INDICE_CONTA,",
                   "  IC.CIFRA || ' - ' || IC.DESCRICAO DESCRICAO_INDICE_CONTA, IC.CIFRA CIFRA_MOEDA,",
                   TOTAL_ESPECIE("C") " TOTAL_MOVIMENTOS_CREDITOS,", TOTAL_ESPECIE("D") " TOTAL_MOVIMENTOS_DEBITOS",
                   "FROM ZORPA_FIN.ORDEM_PAGAMENTO OP, ZORPA_FIS.EMPRESA E, ZORPA_FIN.BANCO B, ZORPA_FIN.INDICE I,",
                   "  ZORPA_FIN.CONTA_CORRENTE CC, ZORPA_FIN.INDICE IC",
                   "WHERE E.CODIGO_EMPRESA = OP.CODIGO_EMPRESA AND B.CODIGO_BANCO(+) = OP.CODIGO_BANCO",
                   "  AND I.CODIGO_INDICE(+) = OP.CODIGO_INDICE AND CC.SEQUENCIAL_CONTA_CORRENTE(+) = OP.SEQUENCIAL_CONTA_CORRENTE",
                   "  AND IC.CODIGO_INDICE(+) = CC.CODIGO_INDICE AND OP.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                   "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                   "ORDER BY OP.DATA DESC, OP.ID_ORDEM_PAGAMENTO DESC"}));
    // The linked total, the balance and the credit and debit totals of the main table are computed
    // when read, so none of them is stored here.
    v.push_back(I("OP.Insert",
                  {"INSERT INTO ZORPA_FIN.ORDEM_PAGAMENTO (ID_ORDEM_PAGAMENTO, CODIGO_EMPRESA, DATA, NUMERO_ORDEM_PAGAMENTO,",
                   "  CODIGO_BANCO, CODIGO_INDICE, VALOR, SEQUENCIAL_CONTA_CORRENTE)",
                   "VALUES (:ID_ORDEM_PAGAMENTO, :CODIGO_EMPRESA, :DATA, :NUMERO_ORDEM_PAGAMENTO, :CODIGO_BANCO, :CODIGO_INDICE,",
                   "  :VALOR, :SEQUENCIAL_CONTA_CORRENTE)"}));
    // The key is itself in the SET list, which is why the WHERE clause must use the OLD_ value:
    // the row is found by the id it had when it was read.
    v.push_back(I("OP.Modify",
                  {"UPDATE ZORPA_FIN.ORDEM_PAGAMENTO SET ID_ORDEM_PAGAMENTO = :ID_ORDEM_PAGAMENTO, CODIGO_EMPRESA = :CODIGO_EMPRESA,",
                   "  DATA = :DATA, NUMERO_ORDEM_PAGAMENTO = :NUMERO_ORDEM_PAGAMENTO, CODIGO_BANCO = :CODIGO_BANCO,",
                   "  CODIGO_INDICE = :CODIGO_INDICE, VALOR = :VALOR, SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE",
                   "WHERE ID_ORDEM_PAGAMENTO = :OLD_ID_ORDEM_PAGAMENTO"}));
    v.push_back(I("OP.Delete", {"DELETE FROM ZORPA_FIN.ORDEM_PAGAMENTO WHERE ID_ORDEM_PAGAMENTO = :OLD_ID_ORDEM_PAGAMENTO"}));
    // Leaves out companies registered as a branch of another company with coligada = 0. The
    // inequality skips the rows in which a company is its own branch, and it also drops null
    // codes, which would otherwise make NOT IN reject every company. ORDER BY 2 sorts by the
    // composed text that starts with the code.
    v.push_back(I("OP.Q_Empresa",
                  {"SELECT codigo_empresa, '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social",
                   "FROM zorpa_fis.empresa",
                   "WHERE zorpa.permissao_empresa(empresa.codigo_empresa) = 1",
                   "  AND codigo_empresa NOT IN (SELECT f.codigo_empresa_filial FROM zorpa_fis.filial f",
                   "    WHERE f.codigo_empresa <> f.codigo_empresa_filial AND f.coligada = 0)",
                   "ORDER BY 2"}));
    // Sets the value to itself: the data stays as it was, but Oracle locks the row until the
    // transaction ends. A second session doing the same waits there, which is what
    // VinculadoOutrosItens needs before it adds up the items.
    v.push_back(I("OP.Trava", {"UPDATE ZORPA_FIN.ORDEM_PAGAMENTO SET VALOR = VALOR WHERE ID_ORDEM_PAGAMENTO = :id"}));
    // The sum leaves out the item being edited, whose new value the caller adds itself. With items
    // of 100 and 250, editing the first gives 250, while a new item, bound as null, gives 350.
    // Without the NVL the comparison with null would match no row and the sum would come out as 0.
    v.push_back(I("OP.VinculadoOutros",
                  {"SELECT NVL(SUM(VALOR_VINCULADO), 0) FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM",
                   "WHERE ID_ORDEM_PAGAMENTO = :id AND ID_ORDEM_PAGAMENTO_ITEM <> NVL(:item, -1)"}));
    // The same self-assignment used as a row lock, here on the exchange contract, so that two
    // movements drawing on one contract are checked in turn.
    v.push_back(I("Movimento.TravaContrato",
                  {"UPDATE ZORPA_FIN.CONTRATO_CAMBIO SET VALOR_CONTRATO = VALOR_CONTRATO WHERE ID_CONTRATO_CAMBIO = :id"}));
    v.push_back(I("OP.QtdeItens", {"SELECT COUNT(*) FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM WHERE ID_ORDEM_PAGAMENTO = :id"}));
    // The total of the whole order is repeated on each row, so with no items there is no row and
    // no total to read. Anything but 'A' in TIPO, null included, is shown as Saldo. An item may
    // hang on a sales order, an invoice or both, hence the outer joins.
    v.push_back(I("Q_OrdemPagamentoItem",
                  {"SELECT OPI.ID_ORDEM_PAGAMENTO_ITEM, OPI.ID_ORDEM_PAGAMENTO, OPI.ID_ORDEM_VENDA, OPI.ID_INVOICE,",
                   "  OPI.VALOR_VINCULADO, OPI.TIPO, DECODE(OPI.TIPO, 'A', 'Adiantamento', 'Saldo') DESCRICAO_TIPO,",
                   "  I.NUMERO_INVOICE, OV.DESCRICAO DESCRICAO_ORDEM_VENDA,",
                   "  (SELECT SUM(X.VALOR_VINCULADO) FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM X",
                   "    WHERE X.ID_ORDEM_PAGAMENTO = :ID_ORDEM_PAGAMENTO) TOTAL_VALOR_VINCULADO",
                   "FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM OPI, ZORPA_VEN.INVOICE I, ZORPA_VEN.ORDEM_VENDA OV",
                   "WHERE OPI.ID_ORDEM_PAGAMENTO = :ID_ORDEM_PAGAMENTO AND I.ID_INVOICE(+) = OPI.ID_INVOICE",
                   "  AND OV.ID_ORDEM_VENDA(+) = OPI.ID_ORDEM_VENDA",
                   "ORDER BY OPI.ID_ORDEM_PAGAMENTO_ITEM"}));
    v.push_back(I("UPD_OrdemPagamentoItem.Insert",
                  {"INSERT INTO ZORPA_FIN.ORDEM_PAGAMENTO_ITEM (ID_ORDEM_PAGAMENTO_ITEM, ID_ORDEM_PAGAMENTO, ID_ORDEM_VENDA,",
                   "  ID_INVOICE, VALOR_VINCULADO, TIPO)",
                   "VALUES (:ID_ORDEM_PAGAMENTO_ITEM, :ID_ORDEM_PAGAMENTO, :ID_ORDEM_VENDA, :ID_INVOICE, :VALOR_VINCULADO, :TIPO)"}));
    // ID_ORDEM_PAGAMENTO is not updated, so an item cannot move to another payment order, and a
    // limit checked under the lock of its own order stays meaningful.
    v.push_back(I("UPD_OrdemPagamentoItem.Modify",
                  {"UPDATE ZORPA_FIN.ORDEM_PAGAMENTO_ITEM SET ID_ORDEM_VENDA = :ID_ORDEM_VENDA, ID_INVOICE = :ID_INVOICE,",
                   "  VALOR_VINCULADO = :VALOR_VINCULADO, TIPO = :TIPO",
                   "WHERE ID_ORDEM_PAGAMENTO_ITEM = :OLD_ID_ORDEM_PAGAMENTO_ITEM"}));
    v.push_back(I("UPD_OrdemPagamentoItem.Delete",
                  {"DELETE FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM WHERE ID_ORDEM_PAGAMENTO_ITEM = :OLD_ID_ORDEM_PAGAMENTO_ITEM"}));
    // The letter D has two meanings here: in the movement's own TIPO it marks an expense, while in
    // the TIPO of the history's kind it marks a debit. TOTAL_VALOR adds all the movements with no
    // sign, credits and debits together. The outer joins also keep movements without a history or
    // a kind; those count in TOTAL_VALOR but in neither of the two totals by kind.
    v.push_back(I("Q_OrdemPagamentoMovimento",
                  {"SELECT OPM.ID_ORDEM_PAGAMENTO_MOVIMENTO, OPM.ID_ORDEM_PAGAMENTO, OPM.ID_ORDEM_VENDA, OPM.ID_INVOICE,",
                   "  OPM.CODIGO_CONTA_CONTABIL, OPM.SEQUENCIAL_MOVIMENTO_BANCARIO, OPM.CODIGO_HISTORICO, OPM.DATA, OPM.VALOR,",
                   "  OPM.TIPO, DECODE(OPM.TIPO, 'D', 'Despesa', 'Movimento Bancário') DESCRICAO_TIPO, I.NUMERO_INVOICE,",
                   "  OV.DESCRICAO DESCRICAO_ORDEM_VENDA, H.DESCRICAO DESCRICAO_HISTORICO, CT.DESCRICAO DESCRICAO_CONTA_CONTABIL,",
                   "  CT.CONTA, OV.CODIGO_MOEDA, IND.CIFRA || ' - ' || IND.DESCRICAO DESCRICAO_MOEDA, IND.CIFRA CIFRA_MOEDA,",
                   "  (SELECT SUM(X.VALOR) FROM ZORPA_FIN.ORDEM_PAGAMENTO_MOVIMENTO X",
                   "    WHERE X.ID_ORDEM_PAGAMENTO = :ID_ORDEM_PAGAMENTO) TOTAL_VALOR,",
                   "  DECODE(EM.TIPO,'D','DEB','C','CRE','') DESC_TIPO_ESPECIE",
                   "FROM ZORPA_FIN.ORDEM_PAGAMENTO_MOVIMENTO OPM, ZORPA_VEN.INVOICE I, ZORPA_VEN.ORDEM_VENDA OV,",
                   "  ZORPA_FIN.HISTORICO_BANCARIO H, ZORPA_FIS.CONTA_CONTABIL CT, ZORPA_FIN.INDICE IND,",
                   "  ZORPA_FIN.ESPECIE_MOVIMENTO EM",
                   "WHERE OPM.ID_ORDEM_PAGAMENTO = :ID_ORDEM_PAGAMENTO AND I.ID_INVOICE(+) = OPM.ID_INVOICE",
                   "  AND OV.ID_ORDEM_VENDA(+) = OPM.ID_ORDEM_VENDA AND H.CODIGO_HISTORICO_BANCARIO(+) = OPM.CODIGO_HISTORICO",
                   "  AND CT.CODIGO_CONTA_CONTABIL(+) = OPM.CODIGO_CONTA_CONTABIL AND IND.CODIGO_INDICE(+) = OV.CODIGO_MOEDA",
                   "  AND EM.CODIGO_ESPECIE_MOVIMENTO(+) = H.CODIGO_ESPECIE_MOVIMENTO",
                   "ORDER BY OPM.ID_ORDEM_PAGAMENTO_MOVIMENTO"}));
    v.push_back(I("UPD_OrdemPagamentoMovimento.Insert",
                  {"INSERT INTO ZORPA_FIN.ORDEM_PAGAMENTO_MOVIMENTO (ID_ORDEM_PAGAMENTO_MOVIMENTO, ID_ORDEM_PAGAMENTO,",
                   "  ID_ORDEM_VENDA, ID_INVOICE, CODIGO_CONTA_CONTABIL, SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_HISTORICO, DATA,",
                   "  VALOR, TIPO)",
                   "VALUES (:ID_ORDEM_PAGAMENTO_MOVIMENTO, :ID_ORDEM_PAGAMENTO, :ID_ORDEM_VENDA, :ID_INVOICE,",
                   "  :CODIGO_CONTA_CONTABIL, :SEQUENCIAL_MOVIMENTO_BANCARIO, :CODIGO_HISTORICO, :DATA, :VALOR, :TIPO)"}));
    // As with the items, the parent order is not in the SET list, so a movement stays with the
    // payment order it was created in.
    v.push_back(I("UPD_OrdemPagamentoMovimento.Modify",
                  {"UPDATE ZORPA_FIN.ORDEM_PAGAMENTO_MOVIMENTO SET ID_ORDEM_VENDA = :ID_ORDEM_VENDA, ID_INVOICE = :ID_INVOICE,",
                   "  CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL, SEQUENCIAL_MOVIMENTO_BANCARIO = :SEQUENCIAL_MOVIMENTO_BANCARIO,",
                   "  CODIGO_HISTORICO = :CODIGO_HISTORICO, DATA = :DATA, VALOR = :VALOR, TIPO = :TIPO",
                   "WHERE ID_ORDEM_PAGAMENTO_MOVIMENTO = :OLD_ID_ORDEM_PAGAMENTO_MOVIMENTO"}));
    v.push_back(I("UPD_OrdemPagamentoMovimento.Delete",
                  {"DELETE FROM ZORPA_FIN.ORDEM_PAGAMENTO_MOVIMENTO",
                   "WHERE ID_ORDEM_PAGAMENTO_MOVIMENTO = :OLD_ID_ORDEM_PAGAMENTO_MOVIMENTO"}));
    // The sales order is the invoice's own when the invoice is found, and otherwise the one passed
    // in, so an invoice id takes precedence over an order id. A null PRE_PAGAMENTO counts as 'P'.
    // The count is above zero only when that order has rows in ITEM_TABELA_PCP and its company has
    // export parameters.
    v.push_back(I("Q_ValidaOrdemVenda",
                  {"SELECT COUNT(*) QUANTIDADE FROM ZORPA_VEN.ORDEM_VENDA OV, ZORPA_VEN.PARAMETRO_EXPORTACAO PE",
                   "WHERE OV.ID_ORDEM_VENDA = NVL((SELECT I.ID_ORDEM_VENDA FROM ZORPA_VEN.INVOICE I",
                   "    WHERE I.ID_INVOICE = :id_invoice), :id_ordem_venda)",
                   "  AND NVL(OV.PRE_PAGAMENTO, 'P') = 'P' AND PE.CODIGO_EMPRESA = OV.CODIGO_EMPRESA",
                   "  AND EXISTS (SELECT 1 FROM ZORPA_PCP.ITEM_TABELA_PCP T WHERE T.ID_ORDEM_VENDA = OV.ID_ORDEM_VENDA)"}));
    v.push_back(I("ValidaPrePagto", {"SELECT ZORPA_VEN.PKG_ORDEM_VENDA.VALIDA_PRE_PAGTO_FATURAMENTO(:ID_ORDEM_VENDA)",
                                     "  VALIDA_PRE_PAGTO_FATURAMENTO FROM DUAL"}));
    // SUM over no items returns one row holding null rather than no row; TotalVinculadoItens turns
    // that into zero through Dinheiro.
    v.push_back(I("TotalVinculado", {"SELECT SUM(OPI.VALOR_VINCULADO) VALOR_TOTAL_VINCULADO FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM OPI",
                                     "WHERE OPI.ID_ORDEM_PAGAMENTO = :id_ordem_pagamento"}));
    // The inner joins drop movements whose history, or whose history's kind, is missing. The main
    // table's credit and debit columns use the same conditions, so a recomputed total agrees with
    // the one listed.
    v.push_back(I("TotalMovimentos",
                  {"SELECT NVL(SUM(OPM.VALOR),0) FROM ZORPA_FIN.ORDEM_PAGAMENTO_MOVIMENTO OPM, ZORPA_FIN.HISTORICO_BANCARIO H,",
                   "  ZORPA_FIN.ESPECIE_MOVIMENTO EM",
                   "WHERE OPM.ID_ORDEM_PAGAMENTO = :id_ordem_pagamento AND H.CODIGO_HISTORICO_BANCARIO = OPM.CODIGO_HISTORICO",
                   "  AND EM.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO AND EM.TIPO = :tipo"}));
    v.push_back(I("BancoNome", {"SELECT NOME FROM ZORPA_FIN.BANCO WHERE CODIGO_BANCO = :codigo"}));
    // The separator makes the text non-empty whenever the currency exists, so in VerificaCabecalho
    // an empty result means that the code was not found.
    v.push_back(I("IndiceDescricao", {"SELECT CIFRA || ' - ' || DESCRICAO FROM ZORPA_FIN.INDICE WHERE CODIGO_INDICE = :codigo"}));
    v.push_back(I("OP.PesquisaBanco", {"SELECT CODIGO_BANCO \"Código\", NOME \"Descrição\" FROM ZORPA_FIN.BANCO ORDER BY NOME"}));
    v.push_back(I("OP.PesquisaMoeda", {"SELECT CODIGO_INDICE \"Código\", CIFRA \"Cifra\", DESCRICAO \"Descrição\"",
                                    "FROM ZORPA_FIN.INDICE ORDER BY DESCRICAO"}));
    // A null currency lifts the currency filter, which lets a caller find the order first and
    // explain a mismatch afterwards. The order must be of category 'C' and belong to the company
    // or to one of its branches. BuscaOrdemVendaPagamento reads the three columns by position.
    v.push_back(I("OrdemVendaPagamento",
                  {"SELECT OV.DESCRICAO, OV.CODIGO_MOEDA, I.CIFRA || '-' || I.DESCRICAO DESCRICAO_INDICE",
                   "FROM ZORPA_VEN.ORDEM_VENDA OV, ZORPA_FIN.INDICE I",
                   "WHERE OV.ID_ORDEM_VENDA = :id_ordem_venda AND OV.CODIGO_MOEDA = I.CODIGO_INDICE AND OV.CATEGORIA = 'C'",
                   "  AND OV.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA_FILIAL FROM zorpa_fis.filial F",
                   "    WHERE F.CODIGO_EMPRESA = :empresa UNION ALL SELECT :empresa FROM DUAL)",
                   "  AND (:moeda IS NULL OR OV.CODIGO_MOEDA = :moeda)"}));
    // Pasted: the payment order's currency and the list's company, numbers.
    v.push_back(I("PesquisaOrdemVenda",
                  {"SELECT OV.ID_ORDEM_VENDA \"Código\", OV.DESCRICAO \"Descrição\"",
                   "FROM ZORPA_VEN.ORDEM_VENDA OV, ZORPA_FIN.INDICE I",
                   "WHERE OV.CODIGO_MOEDA = I.CODIGO_INDICE AND OV.CATEGORIA = 'C' AND OV.CODIGO_MOEDA = %MOEDA%",
                   "  AND OV.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA_FILIAL FROM zorpa_fis.filial F",
                   "    WHERE F.CODIGO_EMPRESA = %EMPRESA% UNION ALL SELECT %EMPRESA% FROM DUAL)",
                   "ORDER BY OV.ID_ORDEM_VENDA"}));
    // The sales order id is pasted into the text, so it has to be a number; an empty value would
    // leave the condition incomplete.
    v.push_back(I("PesquisaInvoiceOrdem",
                  {"SELECT ID_INVOICE \"Código\", NUMERO_INVOICE \"Invoice\" FROM ZORPA_VEN.INVOICE",
                   "WHERE ID_ORDEM_VENDA = %ORDEM% ORDER BY NUMERO_INVOICE"}));
    // With a sales order given, an invoice of another order returns no row, so the lookup also
    // checks that the two belong together. With a null order any invoice is accepted.
    v.push_back(I("InvoiceNumero", {"SELECT NUMERO_INVOICE FROM ZORPA_VEN.INVOICE WHERE ID_INVOICE = :id_invoice",
                                    "  AND (:id_ordem_venda IS NULL OR ID_ORDEM_VENDA = :id_ordem_venda)"}));
    v.push_back(I("InvoiceOrdem", {"SELECT ID_ORDEM_VENDA FROM ZORPA_VEN.INVOICE WHERE ID_INVOICE = :id_invoice"}));
    // Invoice 0 makes the DECODE compare the column with itself, which counts the whole sales
    // order. A null would not do that: it would fall through to a comparison with null and count
    // nothing, which is why ContainersFaturados binds a number.
    v.push_back(I("ContainersFaturados",
                  {"SELECT COUNT(*) FATURADO FROM ZORPA_VEN.CONTAINER C, ZORPA_VEN.INVOICE I",
                   "WHERE C.ID_INVOICE = I.ID_INVOICE AND I.ID_ORDEM_VENDA = :ID_ORDEM_VENDA",
                   "  AND I.ID_INVOICE = DECODE(:ID_INVOICE,0,I.ID_INVOICE,:ID_INVOICE) AND C.SITUACAO = 'F'"}));
    // A PL/SQL block whose arguments are matched by position, so their order must follow the
    // procedure's declaration and not the names of the binds.
    v.push_back(I("GeraLiquidacao",
                  {"BEGIN",
                   "  zorpa_fin.pkg_ordem_pagamento_item.gera_liquidacao_titulos(:id_ordem_pagamento_item, :id_ordem_pagamento,",
                   "    :id_ordem_venda, :id_invoice, :codigo_empresa, :data_liquidacao, :valor_liquidacao);",
                   "END;"}));
    v.push_back(I("ExcluiLiquidacao",
                  {"BEGIN", "  zorpa_fin.pkg_ordem_pagamento_item.exclui_liquidacao_titulos(:id_ordem_pagamento_item);", "END;"}));
    // With LOCAL = 0 the company test is switched off; otherwise the account must belong to the
    // company or to one of its head offices. The filter is the same as in ContaPorNumero, so the
    // count tells how many accounts that lookup has to choose from.
    v.push_back(I("ContaQtde",
                  {"SELECT /*PRG #4050*/ COUNT(*) QTDE FROM ZORPA_FIN.CONTA_CORRENTE CC, ZORPA_FIN.AGENCIA A",
                   "WHERE A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = :CODIGO_BANCO",
                   "  AND CC.NUMERO_CONTA = :CONTA",
                   "  AND (:LOCAL = 0 OR CC.CODIGO_EMPRESA = :CODIGO_EMPRESA OR CC.CODIGO_EMPRESA IN",
                   "    (SELECT F.CODIGO_EMPRESA FROM ZORPA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))"}));
    // The lowest sequential comes first when several accounts share the number within the bank.
    // The column order is shared with ContaPorSequencial because conta reads both.
    v.push_back(I("ContaPorNumero",
                  {"SELECT CC.SEQUENCIAL_CONTA_CORRENTE, CC.NUMERO_CONTA, CC.NOME, CC.CODIGO_INDICE",
                   "FROM ZORPA_FIN.CONTA_CORRENTE CC, ZORPA_FIN.AGENCIA A",
                   "WHERE A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = :CODIGO_BANCO",
                   "  AND CC.NUMERO_CONTA = :numero",
                   "  AND (:LOCAL = 0 OR CC.CODIGO_EMPRESA = :CODIGO_EMPRESA OR CC.CODIGO_EMPRESA IN",
                   "    (SELECT F.CODIGO_EMPRESA FROM ZORPA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))",
                   "ORDER BY CC.SEQUENCIAL_CONTA_CORRENTE"}));
    // Keeps the four columns in the order of ContaPorNumero. The sequential alone identifies the
    // account, so neither bank nor company is tested.
    v.push_back(I("ContaPorSequencial",
                  {"SELECT SEQUENCIAL_CONTA_CORRENTE, NUMERO_CONTA, NOME, CODIGO_INDICE FROM zorpa_fin.conta_corrente",
                   "WHERE sequencial_conta_corrente = :sequencial"}));
    v.push_back(I("Q_ContratoCambioVinculados",
                  {"SELECT CC.DATA_CONTRATO, CC.CODIGO_BANCO, B.NOME DESCRICAO_BANCO, CC.NUMERO_CONTRATO,",
                   "  DECODE(CC.OPERACAO, 'P','Pronto', 'C', 'ACC', 'E', 'ACE') DESCRICAO_OPERACAO, OPC.VALOR_VINCULADO,",
                   "  CC.OBSERVACAO",
                   "FROM ZORPA_FIN.ORDEM_PAGAMENTO_CONTRATO OPC, ZORPA_FIN.CONTRATO_CAMBIO CC, ZORPA_FIN.BANCO B",
                   "WHERE OPC.ID_ORDEM_PAGAMENTO_ITEM = :ID_ORDEM_PAGAMENTO_ITEM",
                   "  AND CC.ID_CONTRATO_CAMBIO = OPC.ID_CONTRATO_CAMBIO AND B.CODIGO_BANCO(+) = CC.CODIGO_BANCO",
                   "ORDER BY CC.DATA_CONTRATO"}));
    v.push_back(I("PesquisaHistorico",
                  {"SELECT /*PRG #8384*/ h.descricao \"Descrição\", h.codigo_historico_bancario \"Código\"",
                   "FROM zorpa_fin.historico_bancario h"}));
    // The outer join keeps a history without a kind, with an empty DEB/CRE mark. BuscaHistorico
    // reads the description first and the mark second.
    v.push_back(I("Historico",
                  {"SELECT h.Descricao, DECODE(E.TIPO,'D','DEB','C','CRE','') DESC_TIPO_ESPECIE",
                   "FROM zorpa_fin.historico_bancario h, zorpa_fin.especie_movimento e",
                   "WHERE h.codigo_historico_bancario = :codigo_historico_bancario",
                   "  AND e.codigo_especie_movimento(+) = h.codigo_especie_movimento"}));
    // Both the id and the description are returned, and BuscaContaContabil picks one of them. The
    // account number is looked up under the head office's company code.
    v.push_back(I("ContaContabil", {"SELECT CODIGO_CONTA_CONTABIL, DESCRICAO FROM ZORPA_FIS.CONTA_CONTABIL",
                                    "WHERE CONTA = :CONTA AND CODIGO_EMPRESA = :MATRIZ"}));
    v.push_back(I("PesquisaContaContabil",
                  {"SELECT CONTA \"Conta Contábil\", DESCRICAO \"Descrição\", CLASSIFICACAO \"Classificação\"",
                   "FROM ZORPA_FIS.CONTA_CONTABIL WHERE CODIGO_EMPRESA = %MATRIZ%"}));
    return v;
}

}  // namespace

// Gives out the catalogue by reference, without copying it.
const std::vector<Instrucao>& CatalogoCambioPagamento()
{
    // A function-local static is built on the first call, and C++ guarantees that this happens
    // once even if threads arrive together. The reference therefore stays valid until the program
    // ends.
    static const std::vector<Instrucao> c = monta();
    return c;
}

// ---------------------------------------------------------------- money

rtl::Currency Dinheiro(const rtl::Variant& v)
{
    // A missing amount counts as zero, so sums and comparisons need no null test of their own.
    if (v.isNullOrEmpty()) return {};
    return v.toCurrency().rounded(2);
}

// Tests the amount after rounding to cents: 0.004 becomes 0.00 and is not positive, while 0.01 is.
// Null and empty values are not positive either.
bool Positivo(const rtl::Variant& v)
{
    return !v.isNullOrEmpty() && Dinheiro(v) > rtl::Currency();
}

// Writes a number for messages with a decimal comma and without idle zeros: 1234.50 becomes
// "1234.5000", then "1234.5", then "1234,5". Nothing separates the thousands, and a missing value
// gives an empty text.
QString TextoNumero(const rtl::Variant& v)
{
    if (v.isNullOrEmpty()) return QString();
    const rtl::Currency c = v.toCurrency();
    // The four fixed decimals guarantee a point in the text, and the loop that strips zeros stops
    // at it. That is what keeps 100 from shrinking to 1: "100.0000" becomes "100." and then "100".
    QString t = QString::number(c.toDouble(), 'f', 4);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    // Reached for whole numbers, where all the decimals were zeros and only the point is left.
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Converts an amount at a rate, for example 1234.56 at 5.4321 = 6706.253376, returned as 6706.25.
// A missing amount or rate gives 0.0, not null, so the result can be shown or added directly.
rtl::Variant ValorReais(const rtl::Variant& valor, const rtl::Variant& taxa)
{
    if (valor.isNullOrEmpty() || taxa.isNullOrEmpty()) return rtl::Variant(0.0);
    // Exact product of the two decimals, rounded to cents once.
    return rtl::Variant((rtl::Decimal::fromVariant(valor) * rtl::Decimal::fromVariant(taxa)).rounded(2).toDouble());
}

// ---------------------------------------------------------------- movements

SaldosMovimento LeSaldosMovimento(db::Database& base, const rtl::Variant& idMovimento, const rtl::Variant& idInvoice,
                                  const rtl::Variant& idContrato, const rtl::Variant& dataMovimento)
{
    // Empty ids go through nuloSeVazio before they are bound. The movement date is bound as it
    // comes, so the caller has to supply a usable one, as VerificaMovimento does with the server's
    // date.
    const auto r = linha(base, u"Movimento.Q_Total"_s,
                         {B("ID_MOVIMENTO_CONTRATO_CAMBIO", nuloSeVazio(idMovimento)), B("ID_INVOICE", nuloSeVazio(idInvoice)),
                          B("DATA_MOVIMENTO", dataMovimento), B("ID_CONTRATO_CAMBIO", nuloSeVazio(idContrato))});
    SaldosMovimento s;
    // Without a full row the structure goes back with its initial values.
    if (r.size() >= 3) {
        s.financeiro = r[0];
        s.contrato = r[1];
        s.aplicacao = r[2];
    }
    return s;
}

// Proposes the largest amount both sides can take: with 5000.00 open on the invoice and 3200.00 on
// the contract it gives 3200.00. When either balance is missing or not positive there is nothing
// to propose and the result is null, not zero.
rtl::Variant ValorPadraoMovimento(const SaldosMovimento& s)
{
    if (!Positivo(s.financeiro) || !Positivo(s.contrato)) return rtl::Variant::null();
    return rtl::Variant(std::min(Dinheiro(s.financeiro), Dinheiro(s.contrato)).toDouble());
}

// The contract may be edited when the KNRA integration is off, or when it is on and the company's
// parameter permits editing. The second flag matters only while the integration is in use.
bool EdicaoContratoLiberada(const rtl::Variant& utilizaKnra, const rtl::Variant& permiteEditarContrato)
{
    return numero(utilizaKnra) == 0 || numero(permiteEditarContrato) == 1;
}

// Looks the contract up within the company, so the id of another company's contract comes back
// with achou unset, just like an unknown id.
ContratoMovimento BuscaContratoMovimento(db::Database& base, const rtl::Variant& idContrato, const rtl::Variant& empresa)
{
    ContratoMovimento c;
    const auto r = linha(base, u"Movimento.Contrato"_s, {B("id_contrato_cambio", idContrato), B("codigo_empresa", empresa)});
    if (r.empty()) return c;
    c.achou = true;
    c.numero = r[0].toString();
    c.cifra = r[1].toString();
    c.codigoIndice = r[2];
    return c;
}

NotaInvoice BuscaNotaInvoice(db::Database& base, const rtl::Variant& idInvoice, const rtl::Variant& notaSaida)
{
    NotaInvoice n;
    // Without both the invoice and a note number there is nothing to search, and the query is not
    // run.
    if (idInvoice.isNullOrEmpty() || notaSaida.isNullOrEmpty()) return n;
    const auto r = linha(base, u"Movimento.NotaInvoice"_s, {B("id_invoice", idInvoice), B("nota_saida", notaSaida)});
    if (r.empty()) return n;
    n.achou = true;
    n.sequencial = r[0];
    n.descricao = r[1].toString();
    return n;
}

// Runs the checks in a fixed order and stops at the first refusal, so the user sees one message at
// a time. An empty recusa.mensagem means that the movement passed. With checaSaldos the contract's
// row is locked and stays locked after the return, because nothing here commits; the caller should
// save or roll back soon and on the same connection.
VerificacaoMovimento VerificaMovimento(db::Database& base, const MovimentoCambio& m, bool checaSaldos,
                                       const rtl::Variant& dataServidor)
{
    VerificacaoMovimento v;
    // Fills in the refusal and returns a copy of the result, so whatever was found before the
    // refusal goes back with it. The erro flag separates errors, the default, from milder notices.
    auto recusa = [&](const QString& texto, bool erro = true) {
        v.recusa.mensagem = texto;
        v.recusa.erro = erro;
        return v;
    };
    // 1. The contract belongs to the movement's company.
    if (primeiro(base, "Movimento.ContratoEmpresa",
                 {B("id_contrato_cambio", nuloSeVazio(m.idContrato)), B("codigo_empresa", m.codigoEmpresa)})
            .isNullOrEmpty())
        return recusa(numero(m.idContrato) <= 0 ? u"Não Informado um Contrato de Câmbio, por favor verifique!"_s
                                                : u"Este Contrato de Câmbio não pertence à empresa selecionada! "_s);
    // 2. Settlement: not before the link, and with its fiscal note.
    if (!m.dataLiquidacao.isNullOrEmpty()) {
        // Dates are compared as numbers, and equal ones pass, so a movement may be settled on the
        // day it was made. With no movement date this comparison is skipped.
        if (!m.dataMovimento.isNullOrEmpty() && m.dataMovimento.toDouble() > m.dataLiquidacao.toDouble())
            return recusa(u"Operação não permitida!  A Data Liquidação deverá ser maior ou igual a Data de Movimento. "
                          "Por favor verifique!"_s);
        // A note number made only of blanks counts as missing. This test asks just for its
        // presence; whether the note belongs to the invoice is looked at in the last step.
        if (m.notaSaida.isNullOrEmpty() || m.notaSaida.toString().trimmed().isEmpty())
            return recusa(u"Operação não permitida!  Para a Liquidação precisa ser Informado o Número da Nota Fiscal. "
                          "Por favor verifique!"_s);
    }
    // 3. The balances.
    if (checaSaldos) {
        // The contract's row locked first: two links of one contract are checked one after the other.
        db::BindList trava{B("id", m.idContrato)};
        // The lock must come before the balances are read. If two sessions read first, both could
        // see 1000.00 free on the contract and each link 800.00; with the lock, the second one
        // waits and then reads what the first has left.
        base.connection().execute(Sql(u"Movimento.TravaContrato"_s).texto(), trava);
        // A missing or zero movement date is replaced by the server's, so the financial balance is
        // asked for a real day.
        const rtl::Variant data =
            m.dataMovimento.isNullOrEmpty() || m.dataMovimento.toDouble() <= 0 ? dataServidor : m.dataMovimento;
        const SaldosMovimento s = LeSaldosMovimento(base, m.id, m.idInvoice, m.idContrato, data);
        // The invoice is examined before the contract, so when both are used up the message speaks
        // of the invoice.
        if (!Positivo(s.financeiro)) return recusa(u"A Invoice não possui saldo a ser vinculado."_s);
        if (!Positivo(s.contrato)) return recusa(u"O Contrato Câmbio não possui saldo a ser vinculado."_s);
        // Both sides are compared in cents: with 3000.00 on the contract a link of 3000.00 passes
        // and one of 3000.01 is refused. A missing value counts as zero here and is caught by the
        // next check.
        if (Dinheiro(s.contrato) < Dinheiro(m.valor))
            return recusa(u"O  valor vinculado ("_s + TextoNumero(m.valor) + u")ultrapassa o Saldo disponível do Contrato ("_s +
                          TextoNumero(s.contrato) + u")."_s);
    }
    // 4. A value.
    if (!Positivo(m.valor)) return recusa(u"Informe o Valor Maior que 0."_s);
    // 5. The fiscal note among the invoice's.
    if (!m.notaSaida.isNullOrEmpty() && !m.notaSaida.toString().trimmed().isEmpty()) {
        // Raised with erro false, unlike the refusals above. A note number needs its invoice,
        // because the search goes through the invoice's containers.
        if (m.idInvoice.isNullOrEmpty()) return recusa(u"Invoice Precisa ser Informada. Por favor verifique!"_s, false);
        // Tells the caller that a search took place, so an empty nota can be told apart from one
        // that was never looked for.
        v.notaVerificada = true;
        v.nota = BuscaNotaInvoice(base, m.idInvoice, m.notaSaida);
        // A note that is not found does not refuse the movement: the message stays empty and only
        // this flag is set, leaving the decision to the caller.
        v.notaNaoLocalizada = !v.nota.achou;
    }
    return v;
}

// ---------------------------------------------------------------- invoice links

rtl::Variant ContratoPorBancoNumero(db::Database& base, const rtl::Variant& empresa, const rtl::Variant& banco,
                                    const QString& numero)
{
    // Takes the first column of the statement, the contract's id. The bank passes through
    // nuloSeVazio, and a null bank matches no contract.
    return primeiro(base, "Invoice.ContratoBancoNumero",
                    {B("empresa", empresa), B("codigo_banco", nuloSeVazio(banco)), B("numero_contrato", numero)});
}

TaxaContrato TaxaPorBancoNumero(db::Database& base, const rtl::Variant& empresa, const rtl::Variant& banco,
                                const QString& numero)
{
    TaxaContrato t;
    // Runs the same statement as ContratoPorBancoNumero, so the rate and the bank's name belong to
    // the contract whose id that function returns. They stand after the id, hence indexes 1 and 2.
    const auto r = linha(base, u"Invoice.ContratoBancoNumero"_s,
                         {B("empresa", empresa), B("codigo_banco", nuloSeVazio(banco)), B("numero_contrato", numero)});
    if (r.empty()) return t;
    t.achou = true;
    t.taxa = r[1];
    t.nomeBanco = r[2].toString();
    return t;
}

// Finds the rate by contract number alone and reports the bank's name along with it. This
// statement returns no id, so the rate is at index 0 here and not at 1 as in TaxaPorBancoNumero.
TaxaContrato TaxaPorNumero(db::Database& base, const rtl::Variant& empresa, const QString& numero)
{
    TaxaContrato t;
    const auto r = linha(base, u"Invoice.ContratoNumero"_s, {B("empresa", empresa), B("numero_contrato", numero)});
    if (r.empty()) return t;
    t.achou = true;
    t.taxa = r[0];
    t.nomeBanco = r[1].toString();
    return t;
}

QString NomeBanco(db::Database& base, const rtl::Variant& banco)
{
    if (banco.isNullOrEmpty()) return QString();
    return primeiro(base, "NomeBanco", {B("codigo_banco", banco)}).toString();
}

// ---------------------------------------------------------------- payment orders

VerificacaoCabecalho VerificaCabecalho(db::Database& base, const CabecalhoOrdemPagamento& c, bool controleFinanceiro)
{
    // Checks the header fields in turn and stops at the first problem, giving the field that
    // should receive the focus. The bank's and the currency's descriptions are looked up along the
    // way and returned even when a later field is refused, so the window can show them.
    VerificacaoCabecalho v;
    // Besides the message and the error flag it records the field to return to, then hands back a
    // copy holding the descriptions read so far.
    auto recusa = [&](const QString& texto, FocoCabecalho foco, bool erro = true) {
        v.recusa.mensagem = texto;
        v.recusa.erro = erro;
        v.foco = foco;
        return v;
    };
    if (c.numero.isNullOrEmpty() || c.numero.toString().trimmed().isEmpty())
        return recusa(u"Atenção! É obrigatório informar o Número da Ordem de Pagamento. Por favor verifique"_s,
                      FocoCabecalho::Numero);
    // Zero or a negative day number counts as no date, just like null.
    if (c.data.isNullOrEmpty() || c.data.toDouble() <= 0)
        return recusa(u"Atenção! É obrigatório informar a Data da Ordem de Pagamento. Por favor verifique"_s,
                      FocoCabecalho::Data);
    if (c.codigoBanco.isNullOrEmpty())
        return recusa(u"Atenção! É obrigatório informar o Banco Recebedor da Ordem de Pagamento. Por favor verifique"_s,
                      FocoCabecalho::Banco);
    // Set before the lookup, so a caller can tell a bank that was searched for and not found from
    // one that was never reached.
    v.bancoLido = true;
    v.descricaoBanco = primeiro(base, "BancoNome", {B("codigo", c.codigoBanco)});
    // An unknown code is reported with erro false, whereas a field left blank is an error. A bank
    // registered without a name ends up here too.
    if (v.descricaoBanco.isNullOrEmpty())
        return recusa(u"ATENÇÃO! Banco Recebedor não localizado. Por favor verifique!"_s, FocoCabecalho::Banco, false);
    if (c.codigoIndice.isNullOrEmpty())
        return recusa(u"Atenção! É obrigatório informar a Moeda da Ordem de Pagamento. Por favor verifique"_s,
                      FocoCabecalho::Moeda);
    // The counterpart of bancoLido: from here on an empty currency description means that the
    // lookup found nothing.
    v.indiceLido = true;
    v.descricaoIndice = primeiro(base, "IndiceDescricao", {B("codigo", c.codigoIndice)});
    if (v.descricaoIndice.isNullOrEmpty())
        return recusa(u"ATENÇÃO! Moeda não localizada. Por favor verifique!"_s, FocoCabecalho::Moeda, false);
    if (!Positivo(c.valor))
        return recusa(u"Atenção! O Valor da Ordem de Pagamento deve ser maior que zero. Por favor verifique"_s,
                      FocoCabecalho::Valor);
    // The account's currency is compared only under financial control. The codes are compared as
    // numbers, so "1" and 1 agree; the message then shows both codes with their descriptions.
    if (controleFinanceiro && numero(c.codigoIndiceConta) != numero(c.codigoIndice))
        return recusa(u"Atenção! A moeda informada na Ordem de Pagamento "_s + c.codigoIndice.toString() + u" - "_s +
                          v.descricaoIndice.toString() + u" precisa ser a mesma da Conta Corrente "_s +
                          c.codigoIndiceConta.toString() + u" - "_s + c.descricaoIndiceConta,
                      FocoCabecalho::Moeda);
    return v;
}

// Tells whether the order's value would be exceeded once one item changes. The header's total
// already contains the item's former value, so that is taken out: 800.00 linked, an item going
// from 300.00 to 500.00, gives 1000.00, which an order of 1000.00 still allows; 500.01 would
// exceed it. For a new item the former value is null and counts as zero.
bool TotalVinculadoExcede(const rtl::Variant& valorOrdem, const rtl::Variant& vinculadoCabecalho,
                          const rtl::Variant& novo, const rtl::Variant& anterior)
{
    // Unlike Dinheiro it does not round. The sum is made at full precision and rounded once, so
    // fractions of a cent do not build up term by term.
    auto moeda = [](const rtl::Variant& v) { return v.isNullOrEmpty() ? rtl::Currency() : v.toCurrency(); };
    const rtl::Currency total = (moeda(vinculadoCabecalho) + moeda(novo) - moeda(anterior)).rounded(2);
    return total > moeda(valorOrdem).rounded(2);
}

rtl::Currency VinculadoOutrosItens(db::Database& base, const rtl::Variant& idOrdemPagamento, const rtl::Variant& idItem)
{
    // Locks the payment order before adding up its items. A second session saving an item of the
    // same order waits here, and its sum then includes what the first one committed. The lock
    // lasts until the caller's transaction ends.
    db::BindList trava{B("id", idOrdemPagamento)};
    base.connection().execute(Sql(u"OP.Trava"_s).texto(), trava);
    return Dinheiro(primeiro(base, "OP.VinculadoOutros", {B("id", idOrdemPagamento), B("item", nuloSeVazio(idItem))}));
}

QString CondicaoOrdemVenda(int empresa)
{
    // The condition uses the aliases OV and I, so it fits only a query that names the sales order
    // and the currency that way. QString::arg replaces both occurrences of %1 with the company,
    // which as an int needs no quoting.
    return u"OV.CODIGO_MOEDA = I.CODIGO_INDICE AND OV.CATEGORIA = 'C' AND OV.CODIGO_EMPRESA IN "
           "(SELECT CODIGO_EMPRESA_FILIAL FROM zorpa_fis.filial WHERE CODIGO_EMPRESA = %1 UNION ALL SELECT %1 FROM DUAL)"_s
        .arg(empresa);
}

OrdemVendaPagamento BuscaOrdemVendaPagamento(db::Database& base, const rtl::Variant& idOrdem, int empresa,
                                             const rtl::Variant& moeda)
{
    OrdemVendaPagamento o;
    if (idOrdem.isNullOrEmpty()) return o;
    // An empty currency is bound as null and lifts the currency filter; codigoMoeda then tells the
    // caller which currency the order really has.
    const auto r = linha(base, u"OrdemVendaPagamento"_s,
                         {B("id_ordem_venda", idOrdem), B("empresa", empresa), B("moeda", nuloSeVazio(moeda))});
    if (r.empty()) return o;
    o.achou = true;
    o.descricao = r[0].toString();
    o.codigoMoeda = r[1];
    o.descricaoIndice = r[2].toString();
    return o;
}

QString MensagemMoedasDiferentes(const QString& moedaOrdemPagamento, const QString& moedaOrdemVenda)
{
    return u"Operação não permitida! A Moeda da Ordem de Pagamento("_s + moedaOrdemPagamento +
           u") é diferente da Moeda da Ordem de Venda("_s + moedaOrdemVenda + u"). Por favor verifique!"_s;
}

// Returns the invoice's number, or null when no id is given. An invoice that belongs to another
// sales order than the one passed is treated as not found.
rtl::Variant NumeroInvoice(db::Database& base, const rtl::Variant& idInvoice, const rtl::Variant& idOrdem)
{
    if (idInvoice.isNullOrEmpty()) return rtl::Variant::null();
    return primeiro(base, "InvoiceNumero", {B("id_invoice", idInvoice), B("id_ordem_venda", nuloSeVazio(idOrdem))});
}

rtl::Variant OrdemDaInvoice(db::Database& base, const rtl::Variant& idInvoice)
{
    return primeiro(base, "InvoiceOrdem", {B("id_invoice", idInvoice)});
}

// Counts the invoiced containers, situation 'F', of one invoice or, with invoice 0, of the whole
// sales order. Only containers already attached to an invoice are counted.
int ContainersFaturados(db::Database& base, const rtl::Variant& idOrdem, const rtl::Variant& idInvoice)
{
    return int(numero(primeiro(base, "ContainersFaturados",
                               {B("ID_ORDEM_VENDA", idOrdem), B("ID_INVOICE", rtl::Variant(numero(idInvoice)))})));
}

rtl::Currency TotalVinculadoItens(db::Database& base, const rtl::Variant& idOrdemPagamento)
{
    return Dinheiro(primeiro(base, "TotalVinculado", {B("id_ordem_pagamento", idOrdemPagamento)}));
}

// The tipo is the letter of the history's kind, 'C' for credits or 'D' for debits. It is not the
// movement's own TIPO, where 'D' marks an expense.
rtl::Currency TotalMovimentos(db::Database& base, const QString& tipo, const rtl::Variant& idOrdemPagamento)
{
    return Dinheiro(primeiro(base, "TotalMovimentos", {B("id_ordem_pagamento", idOrdemPagamento), B("tipo", tipo)}));
}

bool ControleFinanceiroOP(db::Database& base, const rtl::Variant& empresa)
{
    return numero(primeiro(base, "ControleFinanceiroOP", {B("codigo_empresa", empresa)})) == 1;
}

int ValidaPrePagamento(db::Database& base, const rtl::Variant& idOrdem)
{
    return int(numero(primeiro(base, "ValidaPrePagto", {B("ID_ORDEM_VENDA", nuloSeVazio(idOrdem))})));
}

// Either id may be empty. If the invoice is known its sales order is used and idOrdem is ignored.
int QuantidadeProducao(db::Database& base, const rtl::Variant& idOrdem, const rtl::Variant& idInvoice)
{
    return int(numero(primeiro(base, "Q_ValidaOrdemVenda",
                               {B("id_ordem_venda", nuloSeVazio(idOrdem)), B("id_invoice", nuloSeVazio(idInvoice))})));
}

// Lets a caller see whether an account number is unique in the bank before using ContaPorNumero,
// which returns a single account. Both must be called with the same empresaLocal, or the count
// describes a different set.
int ContaContasCorrentes(db::Database& base, const rtl::Variant& banco, const QString& conta, bool empresaLocal,
                         const rtl::Variant& empresa)
{
    return int(numero(primeiro(base, "ContaQtde",
                               {B("CODIGO_BANCO", banco), B("CONTA", conta), B("LOCAL", empresaLocal ? 1 : 0),
                                B("CODIGO_EMPRESA", empresa)})));
}

namespace {
// Shared by the two account lookups, which is why their statements select the same four columns in
// the same order. A shorter row, such as an empty one, gives an account with achou unset.
ContaCorrente conta(const std::vector<rtl::Variant>& r)
{
    ContaCorrente c;
    if (r.size() < 4) return c;
    c.achou = true;
    c.sequencial = r[0];
    c.numero = r[1];
    c.nome = r[2];
    c.codigoIndice = r[3];
    return c;
}
}  // namespace

ContaCorrente ContaPorNumero(db::Database& base, double numeroConta, const rtl::Variant& banco, bool empresaLocal,
                             const rtl::Variant& empresa)
{
    // The cast drops any fraction and yields plain digits: 1234567.0 becomes "1234567", where
    // QString::number applied to the double would give "1.23457e+06". The text has no leading
    // zeros, so an account stored as text with them would not match.
    return conta(linha(base, u"ContaPorNumero"_s,
                       {B("numero", rtl::Variant(QString::number(qint64(numeroConta)))), B("CODIGO_BANCO", banco),
                        B("LOCAL", empresaLocal ? 1 : 0), B("CODIGO_EMPRESA", empresa)}));
}

ContaCorrente ContaPorSequencial(db::Database& base, const rtl::Variant& sequencial)
{
    return conta(linha(base, u"ContaPorSequencial"_s, {B("sequencial", sequencial)}));
}

// Builds the search text for accounts by name within a bank. The name is upper-cased in the query,
// so :WORDSEARCH has to arrive in capitals, with whatever wildcards the search wants. An account
// whose ATIVA is null counts as active.
QStringList PesquisaContaCorrente(bool empresaLocal)
{
    QStringList l{u"SELECT /*PRG #6025*/ CC.NUMERO_CONTA \"Conta\", CC.NOME \"Nome\", B.NOME \"Banco\", A.NOME \"Agência\","_s,
                  u"  CC.SEQUENCIAL_CONTA_CORRENTE \"ID\""_s,
                  u"FROM ZORPA_FIN.CONTA_CORRENTE CC, ZORPA_FIN.AGENCIA A, ZORPA_FIN.BANCO B"_s,
                  u"WHERE A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA AND B.CODIGO_BANCO = A.CODIGO_BANCO"_s,
                  u"  AND A.CODIGO_BANCO = :CODIGO_BANCO AND NVL(CC.ATIVA, 1) = 1 AND UPPER(CC.NOME) LIKE :WORDSEARCH"_s};
    // The parameter :CODIGO_EMPRESA exists in the text only when this condition is added, so the
    // caller's binds must follow the same flag. The companies accepted are the same as in
    // ContaQtde.
    if (empresaLocal)
        l << u"  AND (CC.CODIGO_EMPRESA = :CODIGO_EMPRESA OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA "
             "FROM ZORPA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))"_s;
    return l;
}

// Looks an account up by its number under the head office and returns one of two things: the
// account's id when tipo is "C", its description for any other value. Null means that the account
// was not found.
rtl::Variant BuscaContaContabil(db::Database& base, const QString& tipo, int matriz, const rtl::Variant& contaContabil)
{
    const auto r = linha(base, u"ContaContabil"_s, {B("CONTA", contaContabil), B("MATRIZ", matriz)});
    if (r.size() < 2) return rtl::Variant::null();
    return tipo == QLatin1String("C") ? r[0] : r[1];
}

// Reads a bank history's description and its DEB or CRE mark. An empty code is not searched, and
// an unknown one comes back with achou unset, so callers should test achou before using the two
// texts.
Historico BuscaHistorico(db::Database& base, const rtl::Variant& codigo)
{
    Historico h;
    if (codigo.isNullOrEmpty()) return h;
    const auto r = linha(base, u"Historico"_s, {B("codigo_historico_bancario", codigo)});
    if (r.size() < 2) return h;
    h.achou = true;
    h.descricao = r[0];
    h.tipoEspecie = r[1];
    return h;
}

}  // namespace ov
