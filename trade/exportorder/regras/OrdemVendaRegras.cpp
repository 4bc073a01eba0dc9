/*
 * Builds the SQL catalogues of the export sales order windows (list, detail and search) and holds
 * the rules applied when a user leaves a header field, opens a tab, closes an order or searches
 * for one. Each catalogue is a list of named statements; the rule functions ask for a statement by
 * name, bind its keys and read the row by column position, so names, binds and column order must
 * stay in step between the two halves. The exit functions change nothing themselves: they return a
 * Saida holding the field values to write, a message and flags for the caller to apply. Closing or
 * reopening the expedition is the one rule that executes an update here, and it does not commit.
 * The user's preferred search target is kept separately, in QSettings.
 */
#include "trade/exportorder/regras/OrdemVendaRegras.h"
#include "trade/exportorder/regras/Comum.h"
#include "trade/exportorder/regras/ProdutosRegras.h"
#include "trade/exportorder/regras/VinculosOrdem.h"
#include "trade/exportorder/regras/Containers.h"
#include "trade/exportorder/regras/DocumentosExportacao.h"
#include "trade/exportorder/regras/ContainerJanela.h"

#include "db/Connection.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"

#include <QDir>
#include <algorithm>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace ov {

using namespace consulta;

namespace {

// A short name for the declaring function, so that each catalogue entry below reads as a statement
// name followed by its lines of SQL. The insert, the update and the main list query are filled in
// by hand instead, because their text is computed from the column list.
constexpr auto* I = &DeclaraInstrucao;

// The list query's order columns that UPD_MainTable writes.
const char* const kColunasGravadas =
    "ID_ORDEM_VENDA, CODIGO_EMPRESA, DESCRICAO, NUMERO_REFERENCIA_FRIGORIFICO, NUMERO_REFERENCIA_CLIENTE, CODIGO_CLIENTE, "
    "CODIGO_CONSIGNATARIO, TIPO_CONSIGNATARIO, CODIGO_NOTIFICADO, PAIS_DESTINO, PORTO_DESTINO, ID_INCOTERMS, "
    "SHIPPING_MARKS, ID_FORMA_PAGAMENTO_EXPORTACAO, CODIGO_MOEDA, CODIGO_AGENTE, PERCENTUAL_COMISSAO, TIPO_COMISSAO, "
    "DADOS_BANCO, CODIGO_DESPACHANTE, CODIGO_BANCO, OBSERVACAO, BANCO_EXTERIOR, BANCO_CO_RESPONSAVEL, "
    "OBSERVACAO_INCOTERMS, VALOR_ADIANTAMENTO, ENDERECO_CLIENTE, ENDERECO_NOTIFICADO, ENDERECO_CONSIGNATARIO, "
    "ID_CONTRATO_CAMBIO_PREFERENCIA, ID_DESTINO_ABATE, TEXTO_ETIQUETA_INTERNA, BANCO_BRASIL, SHIPPER_BL, VALIDITY, "
    "TEMPERATURE, PACKING, SHIPMENTS_DATE, INSURANCE, EXIGENCIA, REQUER_INSPECAO, INSPETOR, LICENCA_IMPORTACAO, "
    "OUTRAS_INSTRUCOES, OBSERVACAO_EXIGENCIA, OBSERVACAO_CONDICAO, USUARIO_CRIACAO, SHIP_ANO_INICIO, SHIP_ANO_FINAL, "
    "SHIP_SEMANA_INICIO, SHIP_SEMANA_FINAL, ID_PROFORMA, ID_IDIOMA, PRE_PAGAMENTO, CATEGORIA, MARCA, "
    "TIPO_EXPORTACAO_KNRA, TIPO, CODIGO_COMPRADOR";

// Splits the constant at its commas and trims each piece, since the literal has a blank after
// every comma. The list query, the insert and the update all start from this one list, so a column
// added to it is read and written everywhere at once. It must therefore be a real column of
// ORDEM_VENDA and never an alias of a joined table.
QStringList colunas()
{
    QStringList c;
    for (const QString& s : QString::fromLatin1(kColunasGravadas).split(QLatin1Char(',')))
        c << s.trimmed();
    return c;
}

// Every column is bound to a parameter of its own name: DESCRICAO gives :DESCRICAO. Names and
// parameters come from the same list in the same order, which is what keeps each value under its
// column, as SQL pairs them by position. Columns outside the list, such as DATA_CRIACAO, are not
// written by this insert.
Instrucao insereOrdem()
{
    QStringList nomes = colunas(), params;
    for (const QString& c : nomes) params << QLatin1Char(':') + c;
    Instrucao i;
    i.nome = u"UPD_MainTable.Insert"_s;
    i.linhas << u"INSERT /*PRG #7314*/ INTO ZORPA_VEN.ORDEM_VENDA ("_s + nomes.join(u", "_s) +
                    QLatin1Char(')')
             << u"VALUES ("_s + params.join(u", "_s) + QLatin1Char(')');
    return i;
}

// Sets every column of the list, changed or not, in the form DESCRICAO = :DESCRICAO, so the caller
// has to bind a current value for each one; a null bind clears its column. The key is among the
// columns set, and therefore the WHERE uses a separate parameter, OLD_ID_ORDEM_VENDA, to find the
// row by the key it had before the edit.
Instrucao alteraOrdem()
{
    QStringList sets;
    for (const QString& c : colunas()) sets << c + u" = :"_s + c;
    Instrucao i;
    i.nome = u"UPD_MainTable.Modify"_s;
    i.linhas << u"UPDATE /*PRG #7314*/ ZORPA_VEN.ORDEM_VENDA SET"_s << sets.join(u", "_s)
             << u"WHERE ID_ORDEM_VENDA = :OLD_ID_ORDEM_VENDA"_s;
    return i;
}

std::vector<Instrucao> montaLista()
{
    std::vector<Instrucao> v;
    QStringList colunasOrdem;
    // These two columns are left out of the plain list because the query selects them further down
    // as expressions under the same names. With both forms present, the inner query would have two
    // columns of one name and the outer SELECT * could not tell them apart.
    for (const QString& c : colunas())
        if (c != QLatin1String("TIPO_EXPORTACAO_KNRA") && c != QLatin1String("PRE_PAGAMENTO"))
            colunasOrdem << u"O."_s + c;
    // The real query sits inside an outer SELECT *, so that conditions placed at the outer WHERE
    // marker can name computed columns such as CONTAINER, DESCRICAO_PRODUTO or STATUS_INTEGRACAO
    // by their aliases; Oracle does not allow an alias in the WHERE of the level that defines it.
    // The two marker comments belong to the text and should keep their places before the final
    // ORDER BY.
    Instrucao m;
    m.nome = u"MainTable"_s;
    // Binding :chave as 0 lists all orders of the company and category, any other value just that
    // order. :situacao takes the values SituacaoFiltro returns: A for orders without a closing
    // date, F for those with one, AB for both. The joins to names are outer joins, so a missing
    // agent or port leaves blanks, but PARAMETRO_EXPORTACAO is an inner join: a company without a
    // row there lists no orders. A null PRE_PAGAMENTO shows as P when the company's parameter is
    // 1, and the integration status comes from the record with the highest id.
    m.linhas
        << u"SELECT * FROM ("_s
        << u"SELECT /*PROG# 7314*/ "_s + colunasOrdem.join(u", "_s) + QLatin1Char(',')
        << u"  O.DATA_CRIACAO, O.DATA_CONCLUSAO_EXPEDICAO, O.USUARIO_CONCLUSAO_EXPEDICAO, O.SITUACAO_CONCLUSAO_EXPEDICAO,"_s
        << u"  NVL(O.TIPO_EXPORTACAO_KNRA, '08') TIPO_EXPORTACAO_KNRA,"_s
        << u"  DECODE(O.PRE_PAGAMENTO, NULL, DECODE(PE.VALIDA_PRE_PAGTO_FATURAMENTO, 1, 'P', NULL), O.PRE_PAGAMENTO) PRE_PAGAMENTO,"_s
        << u"  C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, CS.RAZAO_SOCIAL RAZAO_SOCIAL_CONSIGNATARIO, CN.RAZAO_SOCIAL RAZAO_SOCIAL_NOTIFICADO,"_s
        << u"  PA.CODIGO_PAIS, PA.DESCRICAO DESCRICAO_PAIS, PO.DESCRICAO DESCRICAO_PORTO,"_s
        << u"  INC.CODIGO_INCOTERMS, INC.DESCRICAO DESCRICAO_INCOTERMS,"_s
        << u"  FP.CODIGO_FORMA_PAGAMENTO, FP.DESCRICAO DESCRICAO_FORMA_PAGAMENTO,"_s
        << u"  MO.DESCRICAO DESCRICAO_MOEDA, MO.CIFRA CIFRA_MOEDA, R.RAZAO_SOCIAL RAZAO_SOCIAL_AGENTE,"_s
        << u"  F.RAZAO_SOCIAL RAZAO_SOCIAL_DESPACHANTE, B.NOME NOME_BANCO,"_s
        << u"  CC.NUMERO_CONTRATO NUMERO_CONTRATO_PREFERENCIA, CC.CODIGO_BANCO CODIGO_BANCO_PREFERENCIA, BC.NOME NOME_BANCO_PREFERENCIA,"_s
        << u"  DA.DESCRICAO DESCRICAO_DESTINO_ABATE, DA.EXIGE_CONTROLE_CONTRA_MARCA,"_s
        << u"  DA.VOLUME_MAXIMO_CONTRA_MARCA QUANTIDADE_MAXIMA_VOLUME, DA.PESO_MAXIMO_CONTRA_MARCA QUANTIDADE_MAXIMA_PESO,"_s
        << u"  PF.NUMERO_PROFORMA, NVL(PF.IMPORTADOR, EP.NOME) IMPORTADOR_PROFORMA,"_s
        << u"  ID.DESCRICAO DESCRICAO_IDIOMA, EC.NOME NOME_COMPRADOR,"_s
        << u"  E.RAZAO_SOCIAL DESC_EMPRESA_FATURAMENTO, E.NOME_FANTASIA,"_s
        << u"  (SELECT I.CIFRA FROM ZORPA.CONFIG_ZORPA CZ, ZORPA_FIN.INDICE I WHERE I.CODIGO_INDICE = CZ.MOEDA_NACIONAL) CIFRA_MOEDA_NACIONAL,"_s
        << u"  PE.UTILIZA_INTEGRACAO_KNRA,"_s
        << u"  DECODE(O.TIPO_CONSIGNATARIO, 'N', 'Nominal', 'Ao Portador') DESCRICAO_TIPO_CONSIGNATARIO,"_s
        << u"  DECODE(O.TIPO_COMISSAO, 'G', 'Conta Gráfica', 'R', 'Remeter', 'S', 'Sem Comissão',"_s
        << u"         'P', 'Pago em Território Nacional', 'D', 'Deduzido da Fatura') DESCRICAO_TIPO_COMISSAO,"_s
        << u"  (SELECT COUNT(*) FROM ZORPA_VEN.INVOICE IV WHERE IV.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA) QTD_INVOICE,"_s
        << u"  (SELECT COUNT(*) FROM ZORPA_VEN.INVOICE IV, ZORPA_VEN.CONTAINER CT"_s
        << u"    WHERE IV.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA AND CT.ID_INVOICE = IV.ID_INVOICE) CONTAINER,"_s
        << u"  DECODE(O.DATA_CONCLUSAO_EXPEDICAO, NULL, NULL, O.USUARIO_CONCLUSAO_EXPEDICAO || ' - ' ||"_s
        << u"         TO_CHAR(O.DATA_CONCLUSAO_EXPEDICAO, 'DD/MM/YYYY HH24:MI:SS')) FECHAMENTO,"_s
        << u"  (SELECT SUBSTR(LISTAGG(P.DESCRICAO, ', ') WITHIN GROUP (ORDER BY OI.ID_ORDEM_VENDA_ITEM), 1, 500)"_s
        << u"     FROM ZORPA_VEN.ORDEM_VENDA_ITEM OI, ZORPA_VEN.PRODUTO P"_s
        << u"    WHERE OI.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA AND P.SEQUENCIAL_PRODUTO = OI.SEQUENCIAL_PRODUTO) DESCRICAO_PRODUTO,"_s
        << u"  (SELECT DECODE(K.STATUS_INTEGRACAO, 'P', 'PENDENTE', 'I', 'REALIZADA', 'E', 'ERRO', K.STATUS_INTEGRACAO)"_s
        << u"     FROM ZORPA_VEN.INTEGRACAO_KNRA K WHERE K.ID_INTEGRACAO_KNRA = (SELECT MAX(K2.ID_INTEGRACAO_KNRA)"_s
        << u"       FROM ZORPA_VEN.INTEGRACAO_KNRA K2 WHERE K2.TABELA = 'ORDEM_VENDA' AND K2.CHAVE = O.ID_ORDEM_VENDA"_s
        << u"        AND K2.CODIGO_EMPRESA = O.CODIGO_EMPRESA)) STATUS_INTEGRACAO"_s
        << u"FROM ZORPA_VEN.ORDEM_VENDA O"_s
        << u"  JOIN ZORPA_VEN.PARAMETRO_EXPORTACAO PE ON PE.CODIGO_EMPRESA = O.CODIGO_EMPRESA"_s
        << u"  LEFT JOIN ZORPA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = O.CODIGO_CLIENTE"_s
        << u"  LEFT JOIN ZORPA_FIN.CLIENTE CS ON CS.CODIGO_CLIENTE = O.CODIGO_CONSIGNATARIO"_s
        << u"  LEFT JOIN ZORPA_FIN.CLIENTE CN ON CN.CODIGO_CLIENTE = O.CODIGO_NOTIFICADO"_s
        << u"  LEFT JOIN ZORPA_FIS.PAIS PA ON PA.ID_PAIS = O.PAIS_DESTINO"_s
        << u"  LEFT JOIN ZORPA_VEN.PORTO PO ON PO.SEQUENCIAL_PORTO = O.PORTO_DESTINO"_s
        << u"  LEFT JOIN ZORPA_VEN.INCOTERMS INC ON INC.ID_INCOTERMS = O.ID_INCOTERMS"_s
        << u"  LEFT JOIN ZORPA_VEN.FORMA_PAGAMENTO_EXPORTACAO FP ON FP.ID_FORMA_PAGAMENTO_EXPORTACAO = O.ID_FORMA_PAGAMENTO_EXPORTACAO"_s
        << u"  LEFT JOIN ZORPA_FIN.INDICE MO ON MO.CODIGO_INDICE = O.CODIGO_MOEDA"_s
        << u"  LEFT JOIN ZORPA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = O.CODIGO_AGENTE"_s
        << u"  LEFT JOIN ZORPA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = O.CODIGO_DESPACHANTE"_s
        << u"  LEFT JOIN ZORPA_FIN.BANCO B ON B.CODIGO_BANCO = O.CODIGO_BANCO"_s
        << u"  LEFT JOIN ZORPA_FIN.CONTRATO_CAMBIO CC ON CC.ID_CONTRATO_CAMBIO = O.ID_CONTRATO_CAMBIO_PREFERENCIA"_s
        << u"  LEFT JOIN ZORPA_FIN.BANCO BC ON BC.CODIGO_BANCO = CC.CODIGO_BANCO"_s
        << u"  LEFT JOIN ZORPA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = O.ID_DESTINO_ABATE"_s
        << u"  LEFT JOIN ZORPA_VEN.PROFORMA PF ON PF.ID_PROFORMA = O.ID_PROFORMA"_s
        << u"  LEFT JOIN ZORPA_VEN.ENTIDADE EP ON EP.ID_ENTIDADE = PF.CODIGO_IMPORTADOR"_s
        << u"  LEFT JOIN ZORPA_PCP.IDIOMA ID ON ID.ID_IDIOMA = O.ID_IDIOMA"_s
        << u"  LEFT JOIN ZORPA_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = O.CODIGO_COMPRADOR"_s
        << u"  LEFT JOIN ZORPA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = O.CODIGO_EMPRESA"_s
        << u"WHERE O.CODIGO_EMPRESA = :codigo_empresa"_s
        << u"  AND (:chave = 0 OR O.ID_ORDEM_VENDA = :chave)"_s
        << u"  AND O.CATEGORIA = :categoria"_s
        << u"  AND ((:situacao = 'A' AND O.DATA_CONCLUSAO_EXPEDICAO IS NULL)"_s
        << u"    OR (:situacao = 'F' AND O.DATA_CONCLUSAO_EXPEDICAO IS NOT NULL) OR :situacao = 'AB')"_s
        << u")"_s
        << u"/* Clausula WHERE */"_s
        << u"/* Clausula ORDER BY */"_s
        << u"ORDER BY ID_ORDEM_VENDA DESC"_s;
    v.push_back(m);
    v.push_back(insereOrdem());
    v.push_back(alteraOrdem());
    // Like the update, it finds the row by the key as it was before any edit, so the same OLD_
    // parameter has to be bound.
    v.push_back(I("UPD_MainTable.Delete", {"DELETE /*PRG #7314*/ FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = :OLD_ID_ORDEM_VENDA"}));
    // Only companies the database's permission function grants to the session are offered. The
    // label puts the code before the name; TO_CHAR with the mask 09 pads to two digits and keeps a
    // leading blank for the sign, so code 5 reads "( 05) " followed by the name. The plain name is
    // selected again under another alias for use without the code.
    v.push_back(I("Q_Empresa",
                  {"SELECT /*PROG# 7314*/ CODIGO_EMPRESA, UF,",
                   "  '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social,",
                   "  RAZAO_SOCIAL DESC_EMPRESA_FATURAMENTO, NOME_FANTASIA",
                   "FROM ZORPA_FIS.EMPRESA",
                   "WHERE ZORPA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1",
                   "ORDER BY RAZAO_SOCIAL"}));
    v.push_back(I("CifraMoedaNacional", {"select /*PROG# 7314*/  I.cifra from zorpa.config_zorpa C, zorpa_fin.indice I",
                                         " where I.codigo_indice = C.moeda_nacional "}));
    // The suffix ;0 is added only to a mask that exists, so 999 becomes 999;0, while a null mask
    // stays null instead of turning into a lone suffix. MascarasDaEmpresa reads the two columns by
    // position.
    v.push_back(I("Mascaras", {"SELECT MASCARA_REFERENCIA_FRIGORIFICO,",
                               "  DECODE(MASCARA_CONTRATO_CAMBIO, NULL, NULL, MASCARA_CONTRATO_CAMBIO || ';0') MASCARA_CONTRATO_CAMBIO",
                               "FROM ZORPA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = :codigo_empresa"}));
    return v;
}

// Statements of the order's detail window: company parameters, items, the single-row reads behind
// each header field, and the lookups that offer values for those fields. A field's exit read and
// its lookup are separate statements, so a condition changed in one usually has to change in the
// other, or the lookup will offer codes that the exit refuses.
std::vector<Instrucao> montaDetalhe()
{
    std::vector<Instrucao> v;
    // The flags wrapped in NVL read as 0 when the company never set them; the others arrive as
    // stored, null included, and the reader has to allow for that. Masks follow the same pattern
    // as in the list catalogue: the suffix ;0 is added only when there is a mask.
    v.push_back(I("Q_ParametroExportacao",
                  {"SELECT /*PROG# 7313*/ p.CODIGO_EMPRESA, p.UTILIZA_VALOR_BASE_FOB, p.UTILIZA_ESPECIFICACAO_PRODUTO,",
                   "  p.MASCARA_CERTIFICADO_SANITARIO, p.MASCARA_NUMERO_CONTAINER, p.MASCARA_NUMERO_INVOICE,",
                   "  p.PERMITE_ALTERAR_VLR_CONTAINER, p.DISTRIBUI_PRODUCAO_ENCOMENDADA, p.TIPO_TRANSFERENCIA,",
                   "  p.NUMERACAO_AUTOMATICA_PROFORMA, p.PREFIXO_NUMERACAO_PROFORMA, p.ULTIMO_NUMERO_PROFORMA,",
                   "  p.NUMERACAO_AUTOMATICA_INVOICE, p.ULTIMO_NUMERO_INVOICE, p.SUFIXO_NUMERACAO_INVOICE,",
                   "  p.UTILIZA_PROFORMA, p.UTILIZA_INTEGRACAO_KNRA,",
                   "  NVL(p.PERMITE_VINC_CONTRATO_INVOICE, 0) PERMITE_VINC_CONTRATO_INVOICE,",
                   "  NVL(p.PERMITE_LIQ_CONTRATO_INVOICE, 0) PERMITE_LIQ_CONTRATO_INVOICE,",
                   "  DECODE(p.MASCARA_CONTRATO_CAMBIO, NULL, '', p.MASCARA_CONTRATO_CAMBIO || ';0') MASCARA_CONTRATO_CAMBIO,",
                   "  DECODE(p.MASCARA_NUMERO_RE, NULL, '', p.MASCARA_NUMERO_RE || ';0') MASCARA_NUMERO_RE,",
                   "  DECODE(p.MASCARA_NUMERO_SD, NULL, '', p.MASCARA_NUMERO_SD || ';0') MASCARA_NUMERO_SD,",
                   "  p.KNRA_PERMITE_EDITAR_INVOICE, p.KNRA_PERMITE_EDITAR_CONTAINER, p.KNRA_PERMITE_EDITAR_CONTRATO,",
                   "  NVL(p.ATIVA_VENDA_FINS_EXPORTACAO, 0) ATIVA_VENDA_FINS_EXPORTACAO",
                   "FROM zorpa_ven.parametro_exportacao p",
                   "WHERE p.codigo_empresa = :codigo_empresa"}));
    v.push_back(I("ControleFinanceiroOP", {"SELECT NVL(ATIVA_CONTROLE_FINANCEIRO_OP, 0) FROM ZORPA_VEN.PARAMETRO_EXPORTACAO",
                                           "WHERE CODIGO_EMPRESA = :codigo_empresa"}));
    v.push_back(I("ObrigaComprador", {"SELECT NVL(OBRIGA_COMPRADOR_ORDEM_VENDA, 0) FROM ZORPA_VEN.PARAMETRO_EXPORTACAO",
                                      "WHERE CODIGO_EMPRESA = :codigo_empresa"}));
    v.push_back(I("Q_TipoExportacao", {"SELECT COD_TP_EXPORTACAO, DESC_TP_EXPORTACAO FROM ZORPA_VEN.V_TIPO_EXPORTACAO_KNRA",
                                       "ORDER BY COD_TP_EXPORTACAO"}));
    v.push_back(I("Q_Produto", {"SELECT /*PROG# 7313*/ OI.*, P.DESCRICAO DESCRICAO_PRODUTO",
                                "FROM ZORPA_VEN.ORDEM_VENDA_ITEM OI, ZORPA_VEN.PRODUTO P",
                                "WHERE OI.ID_ORDEM_VENDA = :id_ordem_venda AND P.SEQUENCIAL_PRODUTO = OI.SEQUENCIAL_PRODUTO",
                                "ORDER BY OI.ID_ORDEM_VENDA_ITEM"}));
    // Gives one row per container of the order that has a release date and situation F.
    // MoedaTravada only asks whether there is any row, so the columns themselves do not matter to
    // it, but the conditions do.
    v.push_back(I("HabilitaMoeda", {"SELECT c.ID_CONTAINER, c.DATA_LIBERACAO_EXPEDICAO",
                                    "FROM zorpa_ven.container c, zorpa_ven.invoice i, zorpa_ven.ordem_venda o",
                                    "WHERE c.data_liberacao_expedicao IS NOT NULL AND c.situacao = 'F'",
                                    "  AND c.id_invoice = i.id_invoice AND i.id_ordem_venda = o.id_ordem_venda",
                                    "  AND o.id_ordem_venda = :id_ordem_venda"}));
    v.push_back(I("QtdInvoices", {"SELECT COUNT(*) FROM ZORPA_VEN.INVOICE WHERE ID_ORDEM_VENDA = :id_ordem_venda"}));
    // One statement serves both closing and reopening: EncerramentoExpedicao binds date, user and
    // 1 to close, or two nulls and 0 to reopen. The list query tells open from closed orders by
    // the date alone, so the date must be cleared on reopening.
    v.push_back(I("EncerraExpedicao", {"update /*PROG #7313*/ zorpa_ven.ordem_venda",
                                       "   set data_conclusao_expedicao = :data, usuario_conclusao_expedicao = :usuario,",
                                       "       situacao_conclusao_expedicao = :situacao",
                                       " where id_ordem_venda = :id_ordem_venda"}));
    // Header exits: each reads one row by a bound key.
    v.push_back(I("Cliente", {"SELECT razao_social, id_entidade FROM zorpa_fin.cliente WHERE codigo_cliente = :codigo"}));
    // Shares its shape with Cliente, Entidade and Representante: the name first, the entity key
    // second, the key bound as :codigo. SaidaParte runs any of them through the same code and
    // reads columns 0 and 1, so this order must not change in one statement alone.
    v.push_back(I("Fornecedor", {"SELECT razao_social, id_entidade FROM zorpa_mat.fornecedor WHERE codigo_fornecedor = :codigo"}));
    v.push_back(I("Entidade", {"SELECT nome, id_entidade FROM zorpa_ven.entidade WHERE id_entidade = :codigo"}));
    // The commission type is a third column, read only by AgentePossuiTipoComissao. It comes from
    // the representative's own row and the join is an outer one, so an agent without a commission
    // type is still found.
    v.push_back(I("Representante", {"SELECT R.razao_social, R.id_entidade, R.id_tipo_comissao FROM zorpa_fin.representante R",
                                    "  LEFT JOIN zorpa_fin.tipo_comissao T ON T.id_tipo_comissao = R.id_tipo_comissao",
                                    "WHERE R.codigo_representante = :codigo"}));
    // A null flag counts as 0, hence as inactive, which is the opposite of the market statements
    // below, where a null flag may count as active.
    v.push_back(I("EntidadeAtiva", {"SELECT NVL(ativa, 0) FROM zorpa_ven.entidade WHERE id_entidade = :id_entidade"}));
    v.push_back(I("Pais", {"SELECT descricao, id_pais FROM zorpa_fis.pais WHERE codigo_pais = :codigo_pais"}));
    // The analytic count repeats the number of markets on every row, so one row is enough to know
    // both the first market and how many there are. With markets 4, 7 and 9 the first row is 4
    // with qtde 3. The ORDER BY makes "first" mean the lowest id; without it the proposed market
    // could change from one run to the next.
    v.push_back(I("MercadosPais", {"select d.id_destino_abate, d.descricao, count(1) over() qtde",
                                   "from zorpa_pec.destino_abate_pais dp, zorpa_pec.destino_abate d, zorpa_fis.pais p",
                                   "where d.ativo = 1 and dp.id_destino_abate = d.id_destino_abate",
                                   "  and dp.id_pais = p.id_pais and p.codigo_pais = :codigo_pais",
                                   "order by d.id_destino_abate"}));
    // Returns the market only if it is of type D, active (a null flag counts as active) and linked
    // to the country. EXISTS keeps the result to one row for the market even if the link table
    // held the pair more than once. Besides checking the market typed by the user, SaidaPais runs
    // it to see whether the present market also belongs to a newly chosen country.
    v.push_back(I("Mercado", {"SELECT d.descricao, d.exige_controle_contra_marca, d.volume_maximo_contra_marca , d.peso_maximo_contra_marca ",
                              "FROM zorpa_pec.destino_abate d",
                              "WHERE d.id_destino_abate = :id_destino_abate AND d.tipo_destino = 'D' AND NVL(d.ativo,1) = 1",
                              "  AND EXISTS (SELECT 1 FROM zorpa_pec.destino_abate_pais dp, zorpa_fis.pais pais",
                              "              WHERE dp.id_destino_abate = d.id_destino_abate AND dp.id_pais = pais.id_pais",
                              "                AND pais.codigo_pais = :codigo_pais)"}));
    // The country is part of the condition, so a port that exists in another country is simply not
    // found; SaidaPorto's message covers both cases.
    v.push_back(I("Porto", {"SELECT p.descricao FROM zorpa_ven.porto p, zorpa_fis.pais pais ",
                            "WHERE p.sequencial_porto = :porto AND p.id_pais = pais.id_pais and pais.codigo_pais = :codigo_pais"}));
    v.push_back(I("Idioma", {"SELECT descricao FROM zorpa_pcp.idioma WHERE id_idioma = :id_idioma"}));
    v.push_back(I("Moeda", {"select /*PRG# 7313*/ descricao, cifra from zorpa_fin.indice where codigo_indice = :codigo_indice"}));
    v.push_back(I("Incoterms", {"SELECT descricao FROM zorpa_ven.incoterms WHERE codigo_incoterms = :codigo"}));
    v.push_back(I("Banco", {"SELECT nome FROM zorpa_fin.banco WHERE codigo_banco = :codigo"}));
    // The user types the form's code while the order stores its id, so the check takes two steps:
    // this statement turns the code into the id, and FormaPagamentoEmpresa then reads the
    // description only if the form is open to the company.
    v.push_back(I("FormaPagamentoId", {"SELECT id_forma_pagamento_exportacao FROM zorpa_ven.forma_pagamento_exportacao",
                                       "WHERE codigo_forma_pagamento = :codigo"}));
    // A form is open to the company when TODAS_EMPRESAS is 1 or null, or when the company is
    // listed for it. PesquisaFormaPagamento repeats this condition, so the lookup offers only
    // forms whose description this statement will return.
    v.push_back(I("FormaPagamentoEmpresa",
                  {"SELECT F.descricao FROM zorpa_ven.forma_pagamento_exportacao F",
                   "WHERE F.id_forma_pagamento_exportacao = :id",
                   "  AND (NVL(F.TODAS_EMPRESAS,1) = 1 OR EXISTS (SELECT 1 FROM zorpa_ven.forma_pagamento_exportacao_emp E",
                   "       WHERE E.id_forma_pagamento_exportacao = F.id_forma_pagamento_exportacao AND E.codigo_empresa = :codigo_empresa))"}));
    v.push_back(I("PercentualAdiantamento", {"SELECT percentual_adiantamento FROM zorpa_ven.forma_pagamento_exportacao",
                                             "WHERE codigo_forma_pagamento = :codigo"}));
    // The lookups of the code fields (the company and country are bound).
    v.push_back(I("PesquisaCliente", {"SELECT /*PRG# 7313*/ C.codigo_cliente \"Código\", C.razao_social \"Razão Social\"",
                                      "FROM zorpa_fin.cliente C, zorpa_ven.v_entidade e WHERE C.id_entidade = e.id_entidade"}));
    v.push_back(I("PesquisaPais", {"SELECT codigo_pais \"Código\", descricao \"Nome\" FROM zorpa_fis.pais"}));
    v.push_back(I("PesquisaPorto", {"SELECT /*PGR# 8564*/ p.sequencial_porto \"Código\", p.descricao \"Porto\"",
                                    "FROM zorpa_ven.porto p, zorpa_fis.pais pais",
                                    "WHERE p.id_pais = pais.id_pais and pais.codigo_pais = :codigo_pais"}));
    v.push_back(I("PesquisaFormaPagamento",
                  {"SELECT F.codigo_forma_pagamento \"Código\", F.descricao \"Descrição\"",
                   "FROM zorpa_ven.forma_pagamento_exportacao f",
                   "WHERE (NVL(F.TODAS_EMPRESAS,1) = 1 OR EXISTS (SELECT 1 FROM zorpa_ven.forma_pagamento_exportacao_emp E",
                   "       WHERE E.id_forma_pagamento_exportacao = F.id_forma_pagamento_exportacao AND E.codigo_empresa = :codigo_empresa))"}));
    v.push_back(I("PesquisaFornecedor", {"SELECT F.codigo_fornecedor \"Código\", F.razao_social \"Razão Social\"",
                                         "FROM zorpa_mat.fornecedor F, zorpa_ven.v_entidade e WHERE F.id_entidade = e.id_entidade"}));
    v.push_back(I("PesquisaEntidade", {"SELECT e.id_entidade \"Código\", e.nome \"Nome\" FROM zorpa_ven.v_entidade e"}));
    v.push_back(I("PesquisaRepresentante", {"SELECT R.codigo_representante \"Código\", R.razao_social \"Razão Social\"",
                                            "FROM zorpa_fin.representante R, zorpa_ven.v_entidade e WHERE R.id_entidade = e.id_entidade",
                                            "ORDER BY R.razao_social"}));
    v.push_back(I("PesquisaIncoterms", {"SELECT codigo_incoterms \"Código\", descricao \"Descrição\" FROM zorpa_ven.incoterms"}));
    v.push_back(I("PesquisaBanco", {"SELECT codigo_banco \"Código\", nome \"Nome\" FROM zorpa_fin.banco"}));
    // Uses the same conditions as Mercado: type D, active or null, linked to the country. A market
    // picked here is therefore accepted by SaidaMercado for the same country.
    v.push_back(I("PesquisaDestinoAbate",
                  {"SELECT d.id_destino_abate \"Código\", d.descricao \"Descrição\", d.sigla \"Sigla\"",
                   "FROM zorpa_pec.destino_abate d",
                   "WHERE d.tipo_destino = 'D' AND nvl(d.ativo,1) = 1",
                   "  AND EXISTS (SELECT 1 FROM zorpa_pec.destino_abate_pais dp, zorpa_fis.pais p",
                   "              WHERE dp.id_destino_abate = d.id_destino_abate AND dp.id_pais = p.id_pais",
                   "                AND p.codigo_pais = :codigo_pais)"}));
    v.push_back(I("PesquisaMoeda", {"SELECT codigo_indice \"Código\", descricao \"Descrição\" FROM zorpa_fin.indice"}));
    v.push_back(I("PesquisaIdioma", {"SELECT id_idioma \"Código\", descricao \"Descrição\" FROM zorpa_pcp.idioma"}));
    // The bank and requirement texts: the lookups return the text's own key
    // (a bank with several texts gives the one chosen), and the texts of other
    // orders come only from companies the user may see.
    v.push_back(I("PesquisaObsBanco", {"SELECT /*PRG #7313*/ o.id_ordem_venda_obs_banco \"Código\", o.codigo_banco \"Banco\",",
                                       "  SUBSTR(o.observacao, 1, 250) \"Observação\"",
                                       "FROM zorpa_ven.ordem_venda_obs_banco o WHERE o.codigo_banco = :codigo_banco"}));
    v.push_back(I("PesquisaObsBancoTodos", {"SELECT /*PRG #7313*/ o.id_ordem_venda_obs_banco \"Código\", o.codigo_banco \"Banco\",",
                                            "  SUBSTR(o.observacao, 1, 250) \"Observação\"",
                                            "FROM zorpa_ven.ordem_venda_obs_banco o"}));
    // The lookups show just the first 250 characters of each text; this reads the whole text by
    // the key that was picked. TextoPorChave expects this form: the text as the first column and a
    // single bind named :id. Exigencia follows it too.
    v.push_back(I("ObsBanco", {"SELECT observacao FROM zorpa_ven.ordem_venda_obs_banco WHERE id_ordem_venda_obs_banco = :id"}));
    // This lookup has no key, the text itself being the value. DISTINCT works on the shortened
    // text, so two long texts that agree in their first 250 characters appear as one line.
    v.push_back(I("PesquisaBancoExterior", {"SELECT DISTINCT SUBSTR(o.banco_exterior, 1, 250) \"Banco Co-responsável\"",
                                            "FROM zorpa_ven.ordem_venda o",
                                            "WHERE o.banco_exterior IS NOT NULL AND ZORPA.PERMISSAO_EMPRESA(o.codigo_empresa) = 1"}));
    v.push_back(I("PesquisaExigencia", {"SELECT id_ORDEM_VENDA_EXIGENCIA \"Código\", SUBSTR(observacao, 1, 250) \"Observação\"",
                                        "FROM zorpa_ven.ordem_venda_exigencia"}));
    v.push_back(I("Exigencia", {"SELECT observacao FROM zorpa_ven.ordem_venda_exigencia WHERE id_ordem_venda_exigencia = :id"}));
    // Replaces the order's production companies with those of the proforma, in one block. The
    // delete comes first, so running it again gives the same set instead of doubling it, and a
    // proforma without companies leaves the order with none. The new rows carry no production
    // line, only the company. The block does not commit, so the caller's transaction can still
    // undo it.
    v.push_back(I("AtualizaEmpresaProducaoProforma",
                  {"BEGIN",
                   "  DELETE FROM ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = :ID_ORDEM_VENDA;",
                   "  FOR R IN (SELECT CODIGO_EMPRESA FROM ZORPA_VEN.PROFORMA_LINHA_PRODUCAO WHERE ID_PROFORMA = :ID_PROFORMA) LOOP",
                   "    INSERT INTO ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO (ID_ORDEM_VENDA_LINHA_PRODUCAO, ID_LINHA_PRODUCAO, ID_ORDEM_VENDA, CODIGO_EMPRESA)",
                   "    VALUES (ZORPA_VEN.SQ_ORDEM_VENDA_LINHA_PRODUCAO.NEXTVAL, NULL, :ID_ORDEM_VENDA, R.CODIGO_EMPRESA);",
                   "  END LOOP;",
                   "END;"}));
    return v;
}

// One query for each search origin. The unquoted ID_ columns at the front are the keys that
// ChaveDaAcao names; the quoted aliases are the headings shown to the user, which is why the order
// number is selected twice. Renaming a key column here breaks the link with ChaveDaAcao.
std::vector<Instrucao> montaLocaliza()
{
    std::vector<Instrucao> v;
    // The same open, closed or both filter as in the list query, shared by the three searches as
    // one line of their text. It refers to the order table as O, so each query using it must keep
    // that alias.
    const char* situacao = "  AND ((:Situacao = 'A' AND O.DATA_CONCLUSAO_EXPEDICAO IS NULL) OR "
                           "(:Situacao = 'F' AND O.DATA_CONCLUSAO_EXPEDICAO IS NOT NULL) OR :Situacao = 'AB')";
    // Everything but the order is joined by outer joins, so an order without a proforma, port or
    // bank is still found. Its only key is ID_ORDEM_VENDA: counts of invoices and containers are
    // shown, but their keys are not, and so an invoice or container cannot be opened from this
    // origin.
    v.push_back(I("Localiza.Q_OrdemVenda",
                  {"SELECT /*PRG #8048*/ O.ID_ORDEM_VENDA, O.ID_ORDEM_VENDA \"N° OV\", PF.NUMERO_PROFORMA \"N°. Proforma\",",
                   "  O.NUMERO_REFERENCIA_FRIGORIFICO \"N° Ref. Frigorifico\", O.NUMERO_REFERENCIA_CLIENTE \"N° Ref. Importador\",",
                   "  O.SHIPPING_MARKS \"Shipping Marks\", O.CODIGO_BANCO \"Cód Banco OV\", O.BANCO_BRASIL \"Dados Bancários OV\",",
                   "  O.BANCO_EXTERIOR \"Dados Bancários Ext\", O.ID_DESTINO_ABATE \"Cód. Destino Abate\",",
                   "  O.CODIGO_EMPRESA \"Cód. Empresa OV\", C.RAZAO_SOCIAL \"Razão Social Importador\",",
                   "  CS.RAZAO_SOCIAL \"Razão Social Consignatário\", CN.RAZAO_SOCIAL \"Razão Social Notificado\",",
                   "  PA.CODIGO_PAIS \"Código Pais\", PA.DESCRICAO \"Descricao Pais\", PO.DESCRICAO \"Descrição Porto\",",
                   "  INC.CODIGO_INCOTERMS \"Cód. Incoterms\", INC.DESCRICAO \"Descrição Incoterms\",",
                   "  FP.CODIGO_FORMA_PAGAMENTO \"Cód. Forma Pagto\", FP.DESCRICAO \"Descrição Forma Pagto\",",
                   "  MO.DESCRICAO \"Descrição Moeda\", R.RAZAO_SOCIAL \"Razão Social Agente\", F.RAZAO_SOCIAL \"Razão Social Despachante\",",
                   "  DECODE(O.TIPO_CONSIGNATARIO, 'N', 'Nominal', 'Ao Portador') \"Tipo Consignatário\",",
                   "  DECODE(O.TIPO_COMISSAO, 'G', 'Conta Gráfica', 'R', 'Remeter', 'S', 'Sem Comissão', 'P', 'Pago em Território Nacional',",
                   "         'D', 'Deduzido da Fatura') \"Tipo Comissão\",",
                   "  B.NOME \"Nome Banco OV\", CC.NUMERO_CONTRATO \"Número Contrato Preferência\", CC.CODIGO_BANCO \"Cód. Banco Preferência\",",
                   "  BC.NOME \"Nome Banco Preferência\", DA.DESCRICAO \"Descrição Destino Abate\", DA.SIGLA \"Sigla Destino Abate\",",
                   "  (SELECT COUNT(*) FROM ZORPA_VEN.INVOICE IV WHERE IV.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA) \"Qtd Invoices\",",
                   "  (SELECT COUNT(*) FROM ZORPA_VEN.INVOICE IV, ZORPA_VEN.CONTAINER CT WHERE IV.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA",
                   "     AND CT.ID_INVOICE = IV.ID_INVOICE) \"Qtd Container\",",
                   "  E.RAZAO_SOCIAL \"Razão Social Empresa OV\"",
                   "FROM ZORPA_VEN.ORDEM_VENDA O",
                   "  LEFT JOIN ZORPA_VEN.PROFORMA PF ON PF.ID_PROFORMA = O.ID_PROFORMA",
                   "  LEFT JOIN ZORPA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = O.CODIGO_CLIENTE",
                   "  LEFT JOIN ZORPA_FIN.CLIENTE CS ON CS.CODIGO_CLIENTE = O.CODIGO_CONSIGNATARIO",
                   "  LEFT JOIN ZORPA_FIN.CLIENTE CN ON CN.CODIGO_CLIENTE = O.CODIGO_NOTIFICADO",
                   "  LEFT JOIN ZORPA_FIS.PAIS PA ON PA.ID_PAIS = O.PAIS_DESTINO",
                   "  LEFT JOIN ZORPA_VEN.PORTO PO ON PO.SEQUENCIAL_PORTO = O.PORTO_DESTINO",
                   "  LEFT JOIN ZORPA_VEN.INCOTERMS INC ON INC.ID_INCOTERMS = O.ID_INCOTERMS",
                   "  LEFT JOIN ZORPA_VEN.FORMA_PAGAMENTO_EXPORTACAO FP ON FP.ID_FORMA_PAGAMENTO_EXPORTACAO = O.ID_FORMA_PAGAMENTO_EXPORTACAO",
                   "  LEFT JOIN ZORPA_FIN.INDICE MO ON MO.CODIGO_INDICE = O.CODIGO_MOEDA",
                   "  LEFT JOIN ZORPA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = O.CODIGO_AGENTE",
                   "  LEFT JOIN ZORPA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = O.CODIGO_DESPACHANTE",
                   "  LEFT JOIN ZORPA_FIN.BANCO B ON B.CODIGO_BANCO = O.CODIGO_BANCO",
                   "  LEFT JOIN ZORPA_FIN.CONTRATO_CAMBIO CC ON CC.ID_CONTRATO_CAMBIO = O.ID_CONTRATO_CAMBIO_PREFERENCIA",
                   "  LEFT JOIN ZORPA_FIN.BANCO BC ON BC.CODIGO_BANCO = CC.CODIGO_BANCO",
                   "  LEFT JOIN ZORPA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = O.ID_DESTINO_ABATE",
                   "  LEFT JOIN ZORPA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = O.CODIGO_EMPRESA",
                   "WHERE O.CODIGO_EMPRESA = :codigo_empresa", situacao,
                   "ORDER BY PF.NUMERO_PROFORMA, O.ID_ORDEM_VENDA"}));
    // The inner join gives one row per invoice, so an order with three invoices appears three
    // times and one without invoices does not appear. Both ID_ORDEM_VENDA and ID_INVOICE are
    // returned, so either can be opened from a row.
    v.push_back(I("Localiza.Q_Invoice",
                  {"SELECT /*PRG #8048*/ O.ID_ORDEM_VENDA, I.ID_INVOICE, O.ID_ORDEM_VENDA \"N° OV\", PF.NUMERO_PROFORMA \"Nº Proforma\",",
                   "  O.CODIGO_EMPRESA \"Cód. Empresa OV\", I.NUMERO_INVOICE \"N° Invoice\", I.NUMERO_RESERVA \"N° Reserva\",",
                   "  DECODE(I.MODO_TRANSPORTE, 'M', 'Marítimo', 'A', 'Aéreo', 'R', 'Rodoviário') \"Modo de Transporte\",",
                   "  I.PORTO_ORIGEM \"Cód. Porto Origem\", PO1.DESCRICAO \"Descrição Porto Origem\",",
                   "  I.PORTO_DESTINO \"Cód. Porto Destino\", PO2.DESCRICAO \"Descrição Porto Destino\",",
                   "  I.NOME_NAVIO \"Nome Navio\", I.DATA_BL \"Data BL\", I.NUMERO_BL \"N° BL\", I.NUMERO_SD \"N° SD\", I.NUMERO_RE \"N° RE\"",
                   "FROM ZORPA_VEN.ORDEM_VENDA O",
                   "  JOIN ZORPA_VEN.INVOICE I ON I.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA",
                   "  LEFT JOIN ZORPA_VEN.PROFORMA PF ON PF.ID_PROFORMA = O.ID_PROFORMA",
                   "  LEFT JOIN ZORPA_VEN.PORTO PO1 ON PO1.SEQUENCIAL_PORTO = I.PORTO_ORIGEM",
                   "  LEFT JOIN ZORPA_VEN.PORTO PO2 ON PO2.SEQUENCIAL_PORTO = I.PORTO_DESTINO",
                   "WHERE O.CODIGO_EMPRESA = :codigo_empresa", situacao,
                   "ORDER BY O.ID_ORDEM_VENDA, I.ID_INVOICE"}));
    // One row per container, and only orders that have containers appear. All three keys are
    // present, which makes this the one origin from which order, invoice and container can each be
    // opened. In the two DECODE columns any value other than the first code, null included, falls
    // to the last text.
    v.push_back(I("Localiza.Q_Container",
                  {"SELECT /*PRG #8048*/ C.ID_CONTAINER, O.ID_ORDEM_VENDA, I.ID_INVOICE, O.ID_ORDEM_VENDA \"N° OV\",",
                   "  PF.NUMERO_PROFORMA \"N° Proforma\", O.CODIGO_EMPRESA \"Cód. Empresa OV\", C.NUMERO_CONTAINER \"N° Container\",",
                   "  C.DATA_ESTUFAGEM \"Data Estufagem\", C.PLACA_VEICULO \"Placa Veículo\", C.NUMERO_LACRE \"N° Lacre\",",
                   "  I.NUMERO_SD \"N° SD\", I.NUMERO_RE \"N° RE\",",
                   "  DECODE(C.CAMBIO, 'N', 'Negociado', 'Movimentação Índice') \"Tipo Câmbio\",",
                   "  DECODE(C.TIPO, 'T', 'Terceirizado', 'Local') \"Tipo Estufagem\"",
                   "FROM ZORPA_VEN.ORDEM_VENDA O",
                   "  JOIN ZORPA_VEN.INVOICE I ON I.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA",
                   "  JOIN ZORPA_VEN.CONTAINER C ON C.ID_INVOICE = I.ID_INVOICE",
                   "  LEFT JOIN ZORPA_VEN.PROFORMA PF ON PF.ID_PROFORMA = O.ID_PROFORMA",
                   "WHERE O.CODIGO_EMPRESA = :codigo_empresa", situacao,
                   "ORDER BY O.ID_ORDEM_VENDA, C.ID_CONTAINER"}));
    return v;
}

}  // namespace

// The static local is built on the first call and kept for the life of the program, so callers may
// hold the reference. C++ guarantees that this initialisation runs once even if two threads arrive
// together. The other two catalogues work the same way.
const std::vector<Instrucao>& CatalogoLista()
{
    static const std::vector<Instrucao> c = montaLista();
    return c;
}

const std::vector<Instrucao>& CatalogoDetalhe()
{
    static const std::vector<Instrucao> c = montaDetalhe();
    return c;
}

const std::vector<Instrucao>& CatalogoLocaliza()
{
    static const std::vector<Instrucao> c = montaLocaliza();
    return c;
}

// Open wins if both are set, and neither set means no filter: (true, true) gives A, (false, true)
// gives F, (false, false) gives AB. These are the values the :situacao binds of the list and
// search queries test for.
QString SituacaoFiltro(bool abertas, bool fechadas)
{
    return abertas ? u"A"_s : fechadas ? u"F"_s : u"AB"_s;
}

// Can be called again on the same dataset: the structure is created only while the dataset is not
// active, then the rows are cleared and written afresh, and the cursor is left on the first week.
void PreencheSemanas(db::MemDataSet& semanas)
{
    if (!semanas.Active()) {
        semanas.FieldDefs().Clear();
        semanas.FieldDefs().Add(u"NUMERO_SEMANA"_s, db::FieldType::Integer);
        semanas.FieldDefs().Add(u"SEMANA"_s, db::FieldType::String, 10);
        semanas.CreateDataSet();
    }
    semanas.EmptyDataSet();
    // The number is padded to two digits, so 7 gives "Week 07" and 12 gives "Week 12". The padding
    // keeps the text order equal to the numeric order, and the seven characters fit the field of
    // ten.
    for (int n = 1; n <= 52; ++n) {
        semanas.Append();
        semanas.FieldByName(u"NUMERO_SEMANA"_s).setAsInteger(n);
        semanas.FieldByName(u"SEMANA"_s).setAsString(u"Week %1"_s.arg(n, 2, 10, QLatin1Char('0')));
        semanas.Post();
    }
    semanas.First();
}

QString CifraMoedaNacional(db::Database& base)
{
    const auto r = linha(base, u"CifraMoedaNacional"_s, {});
    return r.empty() ? QString() : r[0].toString();
}

// A company without a parameter row and a company with null masks give the same result, empty
// strings, so the caller needs a single test for "no mask".
MascarasOrdem MascarasDaEmpresa(db::Database& base, const rtl::Variant& codigoEmpresa)
{
    const auto r = linha(base, u"Mascaras"_s, {B("codigo_empresa", codigoEmpresa)});
    if (r.empty()) return {};
    return {r[0].isNullOrEmpty() ? QString() : r[0].toString(), r[1].isNullOrEmpty() ? QString() : r[1].toString()};
}

// Answers an empty string when the parameters are not open, have no row or lack the column, so a
// window can ask for a mask before its parameters are loaded.
QString MascaraParametro(const db::DataSet& parametros, const QString& coluna)
{
    if (!parametros.Active() || parametros.IsEmpty()) return {};
    const db::Field* f = parametros.FindField(coluna);
    return f ? f->AsString().trimmed() : QString();
}

// Fills the current row of the dataset and leaves posting to the caller, so the dataset must
// already be in insert or edit state. The choice of category C and type ED decides which tabs a
// new order shows: through AbasVisiveis it gets the production tab and not the purchase order one.
// TIPO_EXPORTACAO_KNRA starts as null, though the list query displays 08 for a null.
// CIFRA_MOEDA_NACIONAL is for display and is not among the columns saved.
void AplicaPadroes(db::DataSet& o, const PadroesNovaOrdem& p)
{
    auto set = [&](const char* c, const rtl::Variant& v) { o.FieldByName(QString::fromLatin1(c)).setValue(v); };
    set("ID_ORDEM_VENDA", rtl::Variant(p.idOrdemVenda));
    set("CODIGO_EMPRESA", rtl::Variant(p.codigoEmpresa));
    set("TIPO_CONSIGNATARIO", rtl::Variant(u"N"_s));
    set("TIPO_COMISSAO", rtl::Variant(u"G"_s));
    set("PERCENTUAL_COMISSAO", rtl::Variant(0));
    set("VALOR_ADIANTAMENTO", rtl::Variant(0));
    set("EXIGENCIA", rtl::Variant(0));
    set("USUARIO_CRIACAO", rtl::Variant(p.usuario));
    set("PRE_PAGAMENTO", rtl::Variant(u"P"_s));
    set("CATEGORIA", rtl::Variant(u"C"_s));
    set("TIPO", rtl::Variant(u"ED"_s));
    set("TIPO_EXPORTACAO_KNRA", rtl::Variant::null());
    set("CIFRA_MOEDA_NACIONAL", rtl::Variant(p.cifraMoedaNacional));
}

// Category C switches on the invoice, document and payment order tabs, and the type then picks
// production (ED) or purchase order (IC); another type shows neither of those two. For example C,
// ED and controleFinanceiroOP true gives production on, purchase order and financial off. Outside
// category C the type is ignored and those two tabs keep the state passed in, which is why the
// caller supplies it. The contraMarca tab depends on its own flag alone.
Abas AbasVisiveis(const QString& categoria, const QString& tipo, bool controleFinanceiroOP, bool exigeContraMarca,
                  bool producaoAntes, bool ordemCompraAntes)
{
    Abas a;
    const bool comContrato = categoria == QLatin1String("C");
    a.invoices = a.documentos = a.docsAnexos = a.ordensPagamento = comContrato;
    a.financeiro = comContrato && !controleFinanceiroOP;
    a.producao = comContrato ? tipo == QLatin1String("ED") : producaoAntes;
    a.ordemCompra = comContrato ? tipo == QLatin1String("IC") : ordemCompraAntes;
    a.contraMarca = exigeContraMarca;
    return a;
}

// Answers true the first time a tab is opened and false afterwards, so its data is read once per
// order. The question itself marks the tab as opened, before the caller has loaded anything, so it
// must be asked once per visit and followed by the load. Asking it just to look would suppress the
// real load.
bool CarregaAbas::PrecisaCarregar(Aba aba)
{
    auto uma = [](bool& flag) {
        if (flag) return false;
        flag = true;
        return true;
    };
    switch (aba) {
    case Aba::Produtos: return uma(abriuProdutosInvoice);
    case Aba::Producao: return uma(abriuProducao);
    case Aba::Invoices: return uma(abriuInvoice);
    case Aba::Financeiro: return uma(abriuFinanceiro);
    case Aba::Documentos: return uma(abriuDocumentos);
    case Aba::DocsAnexos: return uma(abriuDocsAnexos);
    // Payment orders have no flag and are read again on every visit.
    case Aba::OrdensPagamento: return true;
    }
    return true;
}

// Makes the six flagged tabs load again on their next visit. It has to run whenever the window
// moves to another order, or tabs already opened would not be asked to load the new order's data.
void CarregaAbas::Reinicia()
{
    abriuProdutosInvoice = abriuProducao = abriuInvoice = abriuFinanceiro = abriuDocumentos = abriuDocsAnexos = false;
}

// Chooses the captions for the transport fields by the same codes that the invoice search decodes:
// M sea, A air, R road. Road differs from the other two in its last flag as well as its captions.
// Any other code, including an empty one, gives a default-constructed result.
ColunasTransporte ColunasModoTransporte(const QString& modo)
{
    if (modo == QLatin1String("M"))
        return {true, u"Navio"_s, u"Número BL"_s, u"Data BL"_s, true};
    if (modo == QLatin1String("A"))
        return {true, u"No. Vôo"_s, u"Número AWB"_s, u"Data AWB"_s, true};
    if (modo == QLatin1String("R"))
        return {true, u"No. Veículo"_s, u"Número Doc. Transporte"_s,
                u"Data Doc. Transporte"_s, false};
    return {};
}

// Prefers a ZORPA folder under temp and falls back to the alternative when temp is empty or the
// folder cannot be created there. mkpath also succeeds when the folder already exists, so repeated
// calls return the same path. The result ends in a slash, so /tmp gives /tmp/ZORPA/ and a file
// name can be appended directly.
QString PastaTemporaria(const QString& temp, const QString& alternativa)
{
    if (!temp.isEmpty()) {
        const QString p = QDir(temp).filePath(u"ZORPA"_s) + QLatin1Char('/');
        if (QDir().mkpath(p)) return p;
    }
    const QString a = QDir(alternativa).filePath(u"ZORPA"_s) + QLatin1Char('/');
    QDir().mkpath(a);
    return a;
}

// ---------------------------------------------------------------- exits

rtl::Variant Saida::valor(const QString& campo) const
{
    // Returns the first entry with that name, so if a rule added a field twice the earlier value
    // would be the one seen here. A field that is absent gives a default Variant; a caller that
    // must tell "not set" from "set to null" has to look through valores itself.
    for (const auto& [c, v] : valores)
        if (c == campo) return v;
    return rtl::Variant();
}

// One routine for the six parties of the header. An empty, zero or unknown code still emits the
// name field, as null, so the old name is cleared from the order, but no message is given. Only a
// party that was found is checked for being active, through its entity.
Saida SaidaParte(db::Database& base, Parte parte, const rtl::Variant& codigo)
{
    struct Def {
        const char* instrucao;
        const char* coluna;
        const char* mensagem;
    };
    // Indexed by the numeric value of Parte, so the rows must follow the order of its enumerators;
    // a new party needs its row at the matching place. The first three share a statement, because
    // importer, consignee and notified party are all clients and differ only in the target field
    // and the message.
    static const Def defs[] = {
        {"Cliente", "RAZAO_SOCIAL_CLIENTE", "Atenção! Esse Importador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"Cliente", "RAZAO_SOCIAL_CONSIGNATARIO", "Atenção! Esse Consignatário encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"Cliente", "RAZAO_SOCIAL_NOTIFICADO", "Atenção! Esse Notificador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"Fornecedor", "RAZAO_SOCIAL_DESPACHANTE", "Atenção! Esse Despachante encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"Entidade", "NOME_COMPRADOR", "Atenção! Esse Comprador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"Representante", "RAZAO_SOCIAL_AGENTE", "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
    };
    const Def& d = defs[int(parte)];
    Saida s;
    std::vector<rtl::Variant> r;
    if (!vazioOuZero(codigo)) r = linha(base, QString::fromLatin1(d.instrucao), {B("codigo", codigo)});
    const rtl::Variant nome = r.empty() ? rtl::Variant::null() : r[0];
    s.valores.emplace_back(QString::fromLatin1(d.coluna), nome);
    if (!vazioOuZero(codigo) && !nome.isNullOrEmpty()) {
        const auto ativa = linha(base, u"EntidadeAtiva"_s, {B("id_entidade", r[1])});
        // No entity row, a null flag and 0 all count as inactive. The exit is then refused,
        // although the name stays in valores, so a caller that applies the values before looking
        // at cancela will still show it.
        if (ativa.empty() || ativa[0].isNullOrEmpty() || ativa[0].toDouble() == 0) {
            s.mensagem = QString::fromUtf8(d.mensagem);
            s.erro = true;
            s.cancela = true;
        }
    }
    return s;
}

// Proposes the client itself as the buyer. It gives nothing when a buyer is already chosen, when
// there is no client, or when the company's parameter is not 1, so a choice made by the user is
// never overwritten. The cheap tests come before the queries.
Saida CompradorPadrao(db::Database& base, int codigoEmpresa, const rtl::Variant& codigoCliente,
                      const rtl::Variant& codigoComprador)
{
    Saida s;
    if (!vazioOuZero(codigoComprador) || vazioOuZero(codigoCliente)) return s;
    const auto obriga = linha(base, u"ObrigaComprador"_s, {B("codigo_empresa", codigoEmpresa)});
    if (obriga.empty() || obriga[0].isNullOrEmpty() || obriga[0].toDouble() != 1) return s;
    const auto c = linha(base, u"Cliente"_s, {B("codigo", codigoCliente)});
    if (c.empty()) return s;
    // A buyer is identified by entity, not by client code: the Entidade statement looks buyers up
    // by id_entidade. Hence the code comes from the client's second column and the name from its
    // first.
    s.valores.emplace_back(u"CODIGO_COMPRADOR"_s, c[1]);
    s.valores.emplace_back(u"NOME_COMPRADOR"_s, c[0]);
    return s;
}

bool AgentePossuiTipoComissao(db::Database& base, double codigoAgente)
{
    const auto r = linha(base, u"Representante"_s, {B("codigo", codigoAgente)});
    return !r.empty() && !r[2].isNullOrEmpty();
}

// Leaving the country field also settles the market. An empty country clears just the market; an
// unknown one clears the country and the market and gives a message, but does not hold the user in
// the field, since cancela stays unset. A country that is found decides the market by how many
// markets it has: none clears it, one imposes it, several keep the present one if it is valid or
// else propose the first.
Saida SaidaPais(db::Database& base, const rtl::Variant& codigoPais, const rtl::Variant& mercadoAtual)
{
    Saida s;
    const auto limpaMercado = [&] {
        s.valores.emplace_back(u"ID_DESTINO_ABATE"_s, rtl::Variant::null());
        s.valores.emplace_back(u"DESCRICAO_DESTINO_ABATE"_s, rtl::Variant::null());
    };
    if (vazioOuZero(codigoPais)) {
        limpaMercado();
        return s;
    }
    const auto p = linha(base, u"Pais"_s, {B("codigo_pais", codigoPais)});
    if (p.empty()) {
        s.mensagem = u"País não cadastrado no Sistema"_s;
        s.valores.emplace_back(u"DESCRICAO_PAIS"_s, rtl::Variant::null());
        s.valores.emplace_back(u"CODIGO_PAIS"_s, rtl::Variant::null());
        s.valores.emplace_back(u"PAIS_DESTINO"_s, rtl::Variant::null());
        limpaMercado();
        return s;
    }
    s.valores.emplace_back(u"DESCRICAO_PAIS"_s, p[0]);
    s.valores.emplace_back(u"PAIS_DESTINO"_s, p[1]);
    const auto m = linha(base, u"MercadosPais"_s, {B("codigo_pais", codigoPais)});
    if (m.empty()) {
        limpaMercado();
    } else if (m[2].toDouble() > 1 && !vazioOuZero(mercadoAtual) &&
               !linha(base, u"Mercado"_s, {B("id_destino_abate", mercadoAtual), B("codigo_pais", codigoPais)}).empty()) {
        // A country of several markets keeps the one the order chose among them:
        // only a market of another country gives way to the first.
    } else {
        s.valores.emplace_back(u"ID_DESTINO_ABATE"_s, m[0]);
        s.valores.emplace_back(u"DESCRICAO_DESTINO_ABATE"_s, m[1]);
        // Locks the market only when the country has exactly one, as there is nothing to choose.
        // With three markets the first is filled in as a proposal and the field stays open.
        s.mercadoTravado = m[2].toDouble() == 1;
    }
    return s;
}

// The empty market is handled before the country is checked, so a user can always clear the field,
// even with no country chosen. Clearing it also clears the control flag and both limits, which
// belong to the market and would otherwise outlive it.
Saida SaidaMercado(db::Database& base, const rtl::Variant& codigoPais, const rtl::Variant& idDestinoAbate)
{
    Saida s;
    if (vazioOuZero(idDestinoAbate)) {
        s.valores.emplace_back(u"DESCRICAO_DESTINO_ABATE"_s, rtl::Variant::null());
        s.valores.emplace_back(u"EXIGE_CONTROLE_CONTRA_MARCA"_s, rtl::Variant::null());
        s.valores.emplace_back(u"QUANTIDADE_MAXIMA_VOLUME"_s, rtl::Variant::null());
        s.valores.emplace_back(u"QUANTIDADE_MAXIMA_PESO"_s, rtl::Variant::null());
        return s;
    }
    if (vazioOuZero(codigoPais)) {
        s.mensagem = u"Informe o País"_s;
        s.cancela = true;
        return s;
    }
    const auto d = linha(base, u"Mercado"_s, {B("id_destino_abate", idDestinoAbate), B("codigo_pais", codigoPais)});
    // The invalid code is emptied along with its description and flag, so the exit need not be
    // cancelled: the order is left without a market rather than with a wrong one.
    if (d.empty()) {
        s.mensagem = u"Destino não cadastrado ou inativo!"_s;
        s.valores.emplace_back(u"ID_DESTINO_ABATE"_s, rtl::Variant::null());
        s.valores.emplace_back(u"DESCRICAO_DESTINO_ABATE"_s, rtl::Variant::null());
        s.valores.emplace_back(u"EXIGE_CONTROLE_CONTRA_MARCA"_s, rtl::Variant::null());
        return s;
    }
    s.valores.emplace_back(u"DESCRICAO_DESTINO_ABATE"_s, d[0]);
    s.valores.emplace_back(u"EXIGE_CONTROLE_CONTRA_MARCA"_s, d[1]);
    // The maximum volume and weight are emitted only for a market that requires the control; for
    // the others the two fields are not part of the result.
    if (!d[1].isNullOrEmpty() && d[1].toDouble() == 1) {
        s.valores.emplace_back(u"QUANTIDADE_MAXIMA_VOLUME"_s, d[2]);
        s.valores.emplace_back(u"QUANTIDADE_MAXIMA_PESO"_s, d[3]);
    }
    return s;
}

// Unlike the market, the port asks for the country first, so even an empty port is refused while
// there is no country. With a country, a blank port just empties the description.
Saida SaidaPorto(db::Database& base, const rtl::Variant& codigoPais, const rtl::Variant& porto)
{
    Saida s;
    if (vazioOuZero(codigoPais)) {
        s.mensagem = u"Informe o País de Origem!"_s;
        s.erro = s.cancela = true;
        return s;
    }
    if (porto.isNullOrEmpty() || porto.toString().trimmed().isEmpty()) {
        s.valores.emplace_back(u"DESCRICAO_PORTO"_s, rtl::Variant(QString()));
        return s;
    }
    const auto p = linha(base, u"Porto"_s, {B("porto", porto), B("codigo_pais", codigoPais)});
    if (p.empty()) {
        s.mensagem = u"Porto não cadastrado no Sistema ou não corresponte ao país informado!"_s;
        s.erro = s.cancela = true;
        return s;
    }
    s.valores.emplace_back(u"DESCRICAO_PORTO"_s, p[0]);
    return s;
}

// An unknown language both clears the field and cancels the exit, so the user stays on an empty
// field with the error message. An empty or zero one clears the description and passes without a
// query.
Saida SaidaIdioma(db::Database& base, const rtl::Variant& idIdioma)
{
    Saida s;
    if (vazioOuZero(idIdioma)) {
        s.valores.emplace_back(u"DESCRICAO_IDIOMA"_s, rtl::Variant::null());
        return s;
    }
    const auto r = linha(base, u"Idioma"_s, {B("id_idioma", idIdioma)});
    if (r.empty()) {
        s.mensagem = u"Idioma não cadastrado no Sistema!"_s;
        s.erro = s.cancela = true;
        s.valores.emplace_back(u"DESCRICAO_IDIOMA"_s, rtl::Variant::null());
        s.valores.emplace_back(u"ID_IDIOMA"_s, rtl::Variant::null());
        return s;
    }
    s.valores.emplace_back(u"DESCRICAO_IDIOMA"_s, r[0]);
    return s;
}

// Gives no message for an unknown currency: the description and symbol are emptied, and that is
// the only sign of it. Both fields are always emitted, so the symbol of the previous currency
// cannot remain beside a new code.
Saida SaidaMoeda(db::Database& base, const rtl::Variant& codigoMoeda)
{
    Saida s;
    const auto r = vazioOuZero(codigoMoeda) ? std::vector<rtl::Variant>{}
                                             : linha(base, u"Moeda"_s, {B("codigo_indice", codigoMoeda)});
    s.valores.emplace_back(u"DESCRICAO_MOEDA"_s, r.empty() ? rtl::Variant(QString()) : r[0]);
    s.valores.emplace_back(u"CIFRA_MOEDA"_s, r.empty() ? rtl::Variant(QString()) : r[1]);
    return s;
}

// Tests only for null or empty, not for zero, so a code of zero would still be looked up. An
// unknown code clears the description silently.
Saida SaidaIncoterms(db::Database& base, const rtl::Variant& codigo)
{
    Saida s;
    const auto r = codigo.isNullOrEmpty() ? std::vector<rtl::Variant>{}
                                          : linha(base, u"Incoterms"_s, {B("codigo", codigo)});
    s.valores.emplace_back(u"DESCRICAO_INCOTERMS"_s, r.empty() ? rtl::Variant::null() : r[0]);
    return s;
}

Saida SaidaBanco(db::Database& base, const rtl::Variant& codigo)
{
    Saida s;
    const auto r = vazioOuZero(codigo) ? std::vector<rtl::Variant>{} : linha(base, u"Banco"_s, {B("codigo", codigo)});
    s.valores.emplace_back(u"NOME_BANCO"_s, r.empty() ? rtl::Variant::null() : r[0]);
    return s;
}

// An unknown code emits nothing, so the description on the order is left as it was. A code that
// exists but is not open to the company emits a null description, which clears it. The caller can
// tell the two apart by whether valores is empty.
Saida SaidaFormaPagamento(db::Database& base, int codigoEmpresa, const rtl::Variant& codigo)
{
    Saida s;
    if (codigo.isNullOrEmpty() || codigo.toString().isEmpty()) return s;
    const auto id = linha(base, u"FormaPagamentoId"_s, {B("codigo", codigo)});
    if (id.empty() || id[0].isNullOrEmpty() || id[0].toDouble() <= 0) return s;
    const auto d = linha(base, u"FormaPagamentoEmpresa"_s, {B("id", id[0]), B("codigo_empresa", codigoEmpresa)});
    s.valores.emplace_back(u"DESCRICAO_FORMA_PAGAMENTO"_s, d.empty() ? rtl::Variant::null() : d[0]);
    return s;
}

const QString kMensagemComissao = u"Não é possivel aterar a comissão de uma ordem de venda que ja gerou invoices!\rAltere a comissão dentro do detalhe invoice!"_s;

int QuantidadeInvoices(db::Database& base, double idOrdemVenda)
{
    const auto r = linha(base, u"QtdInvoices"_s, {B("id_ordem_venda", idOrdemVenda)});
    return r.empty() ? 0 : int(r[0].toDouble());
}

// Works for statements that bind a single :id and return the text in their first column, such as
// ObsBanco and Exigencia. A null result may mean that the key was not found or that the stored
// text is null.
rtl::Variant TextoPorChave(db::Database& base, const QString& instrucao, const rtl::Variant& chave)
{
    const auto r = linha(base, instrucao, {B("id", chave)});
    return r.empty() ? rtl::Variant::null() : r[0];
}

// One released container in situation F is enough to lock the currency of the whole order,
// whichever invoice it belongs to.
bool MoedaTravada(db::Database& base, double idOrdemVenda)
{
    return !linha(base, u"HabilitaMoeda"_s, {B("id_ordem_venda", idOrdemVenda)}).empty();
}

// Needs a payment form with an advance percentage above zero and an order not linked to a
// proforma: 30 enables it, while 0, null or an unknown code does not. The proforma is tested
// first, so a linked order costs no query.
bool PrePagamentoHabilitado(db::Database& base, const QString& codigoFormaPagamento, const rtl::Variant& idProforma)
{
    if (codigoFormaPagamento.isEmpty() || !vazioOuZero(idProforma)) return false;
    const auto r = linha(base, u"PercentualAdiantamento"_s, {B("codigo", codigoFormaPagamento)});
    return !r.empty() && !r[0].isNullOrEmpty() && r[0].toDouble() > 0;
}

const QString kEncerrar = u"&Encerrar Expedição"_s;
const QString kDesfazer = u"&Desfazer Encerramento Expedição"_s;

// Writes the closing and returns the text to show for it, in the same layout as the FECHAMENTO
// column of the list query: user, " - ", then day, month, year and time. The window can so update
// its display without reading the order again; if one format changes, the other should too.
// Reopening returns a null string, matching the null the query gives for an open order. The update
// is left in the caller's transaction.
QString EncerramentoExpedicao(db::Database& base, double idOrdemVenda, bool fechar, const QString& usuario,
                              double dataHora)
{
    db::BindList binds{B("data", fechar ? rtl::Variant::fromDate(dataHora) : rtl::Variant::null()),
                       B("usuario", fechar ? rtl::Variant(usuario) : rtl::Variant::null()),
                       B("situacao", fechar ? 1 : 0), B("id_ordem_venda", idOrdemVenda)};
    base.connection().execute(Sql(u"EncerraExpedicao"_s).texto(), binds);
    if (!fechar) return QString();
    const QDateTime quando = rtl::ToQDateTime(dataHora);
    return usuario + u" - "_s + quando.toString(u"dd/MM/yyyy HH:mm:ss"_s);
}

// ---------------------------------------------------------------- search preference

namespace {
const QString kChave = u"Preferencias/OrdemVendaExportacao/localizadorPrincipal"_s;
// The double quotes are part of the stored value, and IndicePreferencia compares with them
// included, so a value without quotes is not recognised. The position is the action index used by
// the functions below: 0 order, 1 invoice, 2 container.
const char* const kPreferencias[] = {"\"ORDEM VENDA\"", "\"INVOICE\"", "\"CONTAINER\""};
}  // namespace

// The first read also writes the default, the invoice, so the setting exists from then on. A value
// stored as empty gives the default too, but is not rewritten. Any other text is returned as it
// stands, and IndicePreferencia answers -1 if it is none of the three.
QString LePreferencia(QSettings& s)
{
    if (!s.contains(kChave)) {
        s.setValue(kChave, QString::fromLatin1(kPreferencias[1]));
        s.sync();
    }
    const QString v = s.value(kChave).toString();
    return v.isEmpty() ? QString::fromLatin1(kPreferencias[1]) : v;
}

// Only 0 and 2 are taken as they are; every other index, such as -1 for no selection, is stored as
// the invoice, the same default LePreferencia uses.
void GravaPreferencia(QSettings& s, int indiceAcao)
{
    const int i = indiceAcao == 0 ? 0 : indiceAcao == 2 ? 2 : 1;
    s.setValue(kChave, QString::fromLatin1(kPreferencias[i]));
    s.sync();
}

int IndicePreferencia(const QString& preferencia)
{
    for (int i = 0; i < 3; ++i)
        if (preferencia == QLatin1String(kPreferencias[i])) return i;
    return -1;
}

const QString kMensagemLocaliza = u"Informe a Origem, Campo, Operador e conteúdo a ser buscado!"_s;

// Tells the user that the chosen origin does not hold the key needed to open the wanted record.
// The article is kept with each noun because "Container" is masculine in Portuguese and the others
// feminine. The index is clamped, so -1 gives the order text and 5 the container text, instead of
// reading outside the arrays.
QString MensagemChaveAusente(int indiceAcao)
{
    static const char* const alvo[] = {"a Ordem de Venda", "a Invoice", "o Container"};
    static const char* const fim[] = {" Ordem de Venda!", " Invoice!", " Container!"};
    const int i = std::clamp(indiceAcao, 0, 2);
    return u"Não foi encontrado a referência para "_s + QString::fromUtf8(alvo[i]) +
           u" com a \"Origem\" escolhida.\rDê preferência a \"Origem\""_s + QString::fromUtf8(fim[i]);
}

// Names the key column an action needs in the search result. Not every origin has it: ID_CONTAINER
// comes only from the container search and ID_INVOICE from the invoice and container searches,
// while ID_ORDEM_VENDA is in all three. An index out of range is clamped as in
// MensagemChaveAusente, so the key and the message always speak of the same record.
QString ChaveDaAcao(int indiceAcao)
{
    static const char* const chaves[] = {"ID_ORDEM_VENDA", "ID_INVOICE", "ID_CONTAINER"};
    return QString::fromLatin1(chaves[std::clamp(indiceAcao, 0, 2)]);
}

}  // namespace ov
