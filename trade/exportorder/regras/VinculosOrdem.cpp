// The proforma link, the KNRA queue and the production companies of an
// export order: their statements and rules.

#include "trade/exportorder/regras/VinculosOrdem.h"
#include "trade/exportorder/regras/Comum.h"

#include "db/Connection.h"
#include "rtl/Exception.h"

using namespace Qt::StringLiterals;

namespace ov {

using namespace consulta;

// Check 14 of ValidaOrdem shows the same sentence when the change is only caught on saving; a
// rewording belongs in both places.
const QString kMensagemProformaCongelada =
    u"Operação não Permitida! Não é possível alterar a Proforma, pois a Ordem de Venda já está relacionada a uma Ordem de Produção."_s;
const QString kInformeTipoExportacao = u"Informe o tipo exportação!"_s;
// Appended to the database's own message by LiberaEmpresaProducao, so the user sees cause and
// operation together.
const QString kProblemaInserirLinha = u"Problemas ao inserir a Linha!"_s;
const QString kProblemaEliminarEmpresa = u"Problemas ao eliminar a Empresa!"_s;

namespace {

constexpr auto* I = &DeclaraInstrucao;

// Grouped like the rest of the file: proforma, KNRA queue, production companies. Callers find a
// statement by its name and bind by parameter name, so both are part of the contract.
std::vector<Instrucao> monta()
{
    std::vector<Instrucao> v;
    // ---- proforma
    v.push_back(I("Q_Proforma",
                  {"SELECT /*PRG #7313*/ P.ID_PROFORMA, P.NUMERO_PROFORMA, P.CODIGO_EMPRESA,",
                   "  NVL(P.IMPORTADOR, EP.NOME) IMPORTADOR_PROFORMA, P.CODIGO_IMPORTADOR, P.ID_ORDEM_VENDA, P.DATA_EMISSAO,",
                   "  PA.CODIGO_PAIS, P.PORTO_ORIGEM, P.PORTO_DESTINO, P.CODIGO_MOEDA, FP.CODIGO_FORMA_PAGAMENTO,",
                   "  INC.CODIGO_INCOTERMS, PO.DESCRICAO DESCRICAO_PORTO_ORIGEM, PD.DESCRICAO DESCRICAO_PORTO_DESTINO,",
                   "  NVL(P.SITUACAO, 'A') SITUACAO, NVL(P.SITUACAO_APROVACAO, 'A') SITUACAO_APROVACAO,",
                   "  NVL(P.REGULARIZADO, 'N') REGULARIZADO, NVL(P.PRE_PAGAMENTO, 'P') PRE_PAGAMENTO,",
                   "  (SELECT COUNT(*) FROM ZORPA_VEN.PROFORMA_ITEM PI WHERE PI.ID_PROFORMA = P.ID_PROFORMA) QTDE_ITENS,",
                   "  (SELECT COUNT(*) FROM ZORPA_VEN.PROFORMA_ITEM PI WHERE PI.ID_PROFORMA = P.ID_PROFORMA",
                   "      AND PI.SEQUENCIAL_PRODUTO IS NULL) QTDE_ITENS_SEM_PRODUTO,",
                   "  (SELECT COUNT(*) FROM ZORPA_VEN.PROFORMA_LINHA_PRODUCAO PL WHERE PL.ID_PROFORMA = P.ID_PROFORMA) QTDE_EMPRESAS_PRODUCAO",
                   "FROM ZORPA_VEN.PROFORMA P",
                   "  JOIN ZORPA_FIS.PAIS PA ON PA.ID_PAIS = P.PAIS_DESTINO",
                   "  JOIN ZORPA_VEN.PARAMETRO_EXPORTACAO PE ON PE.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
                   "  LEFT JOIN ZORPA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = P.CODIGO_IMPORTADOR",
                   "  LEFT JOIN ZORPA_VEN.ENTIDADE EP ON EP.ID_ENTIDADE = CL.ID_ENTIDADE",
                   "  LEFT JOIN ZORPA_VEN.FORMA_PAGAMENTO_EXPORTACAO FP ON FP.ID_FORMA_PAGAMENTO_EXPORTACAO = P.ID_FORMA_PAGAMENTO_EXPORTACAO",
                   "  LEFT JOIN ZORPA_VEN.INCOTERMS INC ON INC.ID_INCOTERMS = P.ID_INCOTERMS",
                   "  LEFT JOIN ZORPA_VEN.PORTO PO ON PO.SEQUENCIAL_PORTO = P.PORTO_ORIGEM",
                   "  LEFT JOIN ZORPA_VEN.PORTO PD ON PD.SEQUENCIAL_PORTO = P.PORTO_DESTINO",
                   "WHERE P.NUMERO_PROFORMA = :NUMERO_PROFORMA",
                   "  AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                   "  AND P.SITUACAO IN ('V', DECODE(PE.UTILIZA_PROCESSO_WEB_PROFORMA, 1, 'O', 'F'))",
                   "  AND NOT EXISTS (SELECT 1 FROM ZORPA_VEN.ORDEM_VENDA O",
                   "                   WHERE O.ID_PROFORMA = P.ID_PROFORMA AND O.ID_ORDEM_VENDA <> :ID_ORDEM_VENDA)",
                   "  AND NOT EXISTS (SELECT 1 FROM ZORPA_VEN.ORDEM_VENDA_PROFORMA OP",
                   "                   WHERE OP.ID_PROFORMA = P.ID_PROFORMA AND OP.ID_ORDEM_VENDA <> :ID_ORDEM_VENDA)"}));
    // The two flags are read by position in DecideSaidaProforma: first workflow, then web process.
    // An unset flag comes back as 0, which is off.
    v.push_back(I("ParametrosProforma",
                  {"SELECT NVL(UTILIZA_WORKFLOW_PROFORMA, 0), NVL(UTILIZA_PROCESSO_WEB_PROFORMA, 0)",
                   "FROM ZORPA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = :codigo_empresa"}));
    // The lookup takes a statement text: its numbers are written where their parameters stand.
    v.push_back(I("PesquisaProforma",
                  {"SELECT pf.id_proforma \"Código\", pf.numero_proforma \"Proforma\", nvl(pf.importador, et.nome) \"Importador\"",
                   "  FROM zorpa_ven.proforma pf",
                   "  LEFT JOIN zorpa_fin.cliente cl ON cl.codigo_cliente = pf.codigo_importador",
                   "  LEFT JOIN zorpa_ven.entidade et ON et.id_entidade = cl.id_entidade",
                   "  JOIN zorpa_ven.parametro_exportacao pe ON pe.codigo_empresa = pf.codigo_empresa",
                   " WHERE pf.codigo_empresa = :codigo_empresa",
                   "   AND NOT EXISTS (SELECT 1 FROM zorpa_ven.ordem_venda ov",
                   "                    WHERE ov.id_proforma = pf.id_proforma AND ov.id_ordem_venda <> :id_ordem_venda",
                   "                      AND ov.id_proforma <> :id_proforma_atual)",
                   "   AND NOT EXISTS (SELECT 1 FROM zorpa_ven.ordem_venda_proforma ovp",
                   "                    WHERE ovp.id_proforma = pf.id_proforma AND ovp.id_ordem_venda <> :id_ordem_venda)",
                   "    AND PF.SITUACAO IN ('V', decode(pe.utiliza_processo_web_proforma, 1, 'O', 'F')) ",
                   "    AND NVL(PF.SITUACAO_APROVACAO, 'A') = 'A' ",
                   "    AND NVL(PF.REGULARIZADO, 'N') = 'S' "}));

    // ---- KNRA queue: the latest event of the order shows
    v.push_back(I("Q_Integracao_KNRA",
                  {"SELECT ID_INTEGRACAO_KNRA, CHAVE, DATA_TRANSACAO, TABELA, TIPO, STATUS, TIPO_TRANSACAO, STATUS_INTEGRACAO,",
                   "       CODIGO_EMPRESA, USUARIO",
                   "  FROM (SELECT K.ID_INTEGRACAO_KNRA, K.CHAVE, K.DATA_TRANSACAO, K.TABELA,",
                   "               K.TIPO_TRANSACAO TIPO, K.STATUS_INTEGRACAO STATUS,",
                   "               DECODE(K.TIPO_TRANSACAO, 'I', 'INCLUSÃO', 'U', 'ATUALIZAÇÃO', 'D', 'REMOÇÃO', K.TIPO_TRANSACAO) TIPO_TRANSACAO,",
                   "               DECODE(K.STATUS_INTEGRACAO, 'P', 'PENDENTE', 'I', 'REALIZADA', 'E', 'ERRO', K.STATUS_INTEGRACAO) STATUS_INTEGRACAO,",
                   "               K.CODIGO_EMPRESA, K.USUARIO",
                   "          FROM ZORPA_VEN.INTEGRACAO_KNRA K",
                   "         WHERE K.CHAVE = :chave AND K.CODIGO_EMPRESA = :codigo_empresa AND K.TABELA = 'ORDEM_VENDA'",
                   "         ORDER BY K.DATA_TRANSACAO DESC, K.ID_INTEGRACAO_KNRA DESC)",
                   " WHERE ROWNUM = 1"}));
    // Stores TIPO_TRANSACAO and STATUS_INTEGRACAO as one-letter codes, although the queue query
    // shows the same columns as words. PreencheEventoKnra puts the codes into those fields for
    // this reason.
    v.push_back(I("upd_Integracao_KNRA.Insere",
                  {"INSERT INTO ZORPA_VEN.INTEGRACAO_KNRA (ID_INTEGRACAO_KNRA, CHAVE, DATA_TRANSACAO, TABELA, TIPO_TRANSACAO,",
                   "  STATUS_INTEGRACAO, CODIGO_EMPRESA, USUARIO)",
                   "VALUES (:ID_INTEGRACAO_KNRA, :CHAVE, :DATA_TRANSACAO, :TABELA, :TIPO_TRANSACAO, :STATUS_INTEGRACAO,",
                   "  :CODIGO_EMPRESA, :USUARIO)"}));
    // Deletes by the key value the row had when it was read.
    v.push_back(I("upd_Integracao_KNRA.Apaga",
                  {"DELETE FROM ZORPA_VEN.INTEGRACAO_KNRA WHERE ID_INTEGRACAO_KNRA = :OLD_ID_INTEGRACAO_KNRA"}));
    // Only updates still pending count: a completed or failed one does not stop a new update from
    // being queued.
    v.push_back(I("Q_VerificaIntegracaoFila",
                  {"SELECT 1 FROM ZORPA_VEN.INTEGRACAO_KNRA WHERE TABELA = 'ORDEM_VENDA' AND TIPO_TRANSACAO = 'U'",
                   "   AND STATUS_INTEGRACAO = 'P' AND CHAVE = :CHAVE"}));
    // The order's latest inclusion, for the update on save.
    v.push_back(I("InclusaoKnra",
                  {"SELECT STATUS_INTEGRACAO FROM (SELECT K.STATUS_INTEGRACAO FROM ZORPA_VEN.INTEGRACAO_KNRA K",
                   "  WHERE K.CHAVE = :chave AND K.CODIGO_EMPRESA = :codigo_empresa AND K.TABELA = 'ORDEM_VENDA'",
                   "    AND K.TIPO_TRANSACAO = 'I'",
                   "  ORDER BY K.DATA_TRANSACAO DESC, K.ID_INTEGRACAO_KNRA DESC) WHERE ROWNUM = 1"}));

    // ---- production companies
    v.push_back(I("Q_OrdemLinhaOP",
                  {"SELECT /*PRG #7313*/ OL.ID_ORDEM_VENDA_LINHA_PRODUCAO, OL.ID_LINHA_PRODUCAO, OL.ID_ORDEM_VENDA, OL.CODIGO_EMPRESA,",
                   "       E.CODIGO_EMPRESA EMPRESA, E.RAZAO_SOCIAL, E.SIF,",
                   "       DECODE(OL.ID_ORDEM_VENDA_LINHA_PRODUCAO, NULL, 0, 1) LIBERADO",
                   "  FROM ZORPA_FIS.EMPRESA E",
                   "  LEFT JOIN ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO OL",
                   "    ON OL.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND OL.ID_ORDEM_VENDA = :ID_ORDEM_VENDA",
                   " WHERE EXISTS (SELECT 1 FROM ZORPA_PCP.LINHA_PRODUCAO LP",
                   "                WHERE LP.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND LP.ATIVA = 1)",
                   " ORDER BY E.CODIGO_EMPRESA"}));
    // Tells whether unticking a company would discard distributed quantities; one row is enough.
    v.push_back(I("VerificaDistribuicaoEmpresa",
                  {"SELECT 1 /*PRG #7313*/ FROM zorpa_ven.item_distribuicao_producao",
                   " WHERE codigo_empresa = :codigo_empresa AND id_ordem_venda = :id_ordem_venda"}));
    // Removes the rows of one company only; the other companies' share of the same order stays.
    v.push_back(I("ExcluiDistribuicaoProducao",
                  {"DELETE /*PRG #7313*/ zorpa_ven.item_distribuicao_producao",
                   " WHERE codigo_empresa = :codigo_empresa AND id_ordem_venda = :id_ordem_venda"}));
    // Confirms that a remembered line id still has its row before LiberaEmpresaProducao reuses it.
    v.push_back(I("ExisteLinhaOrdem",
                  {"SELECT 1 FROM ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA_LINHA_PRODUCAO = :id"}));
    // The id is drawn before the insert so that it can be handed back to the caller.
    v.push_back(I("ProximaLinhaOrdem", {"SELECT ZORPA_VEN.SQ_ORDEM_VENDA_LINHA_PRODUCAO.NEXTVAL FROM DUAL"}));
    v.push_back(I("InsereLinhaOrdem",
                  {"insert into /*PROG #7313*/ ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO",
                   "  (ID_ORDEM_VENDA_LINHA_PRODUCAO, ID_ORDEM_VENDA, CODIGO_EMPRESA)",
                   "values (:id, :id_ordem_venda, :codigo_empresa)"}));
    v.push_back(I("ApagaLinhaOrdem",
                  {"delete /*PRG #7313*/ ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA_LINHA_PRODUCAO = :id"}));
    return v;
}

// Overload for a dataset field, beside the texto that takes a variant.
QString texto(const db::DataSet& d, const char* campo)
{
    return d.FieldByName(QString::fromLatin1(campo)).AsString();
}

// A null or empty field counts as 0, so the item and company counts can be compared without a
// separate null test.
double quantia(const db::DataSet& d, const char* campo)
{
    const rtl::Variant v = d.FieldByName(QString::fromLatin1(campo)).Value();
    return vazio(v) ? 0.0 : v.toDouble();
}

}  // namespace

// Built on the first call and then shared by later ones, like CatalogoGravacao.
const std::vector<Instrucao>& CatalogoVinculos()
{
    static const std::vector<Instrucao> v = monta();
    return v;
}

// ---------------------------------------------------------------- proforma

QString SqlPesquisaProforma(int codigoEmpresa, double idOrdemVenda, const rtl::Variant& idProformaAtual)
{
    // Keys are positive: 0 stands for an order without a proforma.
    const qint64 atual = vazio(idProformaAtual) ? 0 : qint64(idProformaAtual.toDouble());
    // A copy of the statement, so writing numbers into it leaves the catalogue text untouched.
    QString sql = Sql(u"PesquisaProforma"_s).texto();
    // With 0 the condition on the current proforma is true for every linked order, so any proforma
    // held by another order is hidden. With 55, an order's direct link to proforma 55 does not
    // hide it.
    sql.replace(u":id_proforma_atual"_s, QString::number(atual));
    sql.replace(u":codigo_empresa"_s, QString::number(codigoEmpresa));
    // Both places that name the order are replaced. The conversion to an integer keeps all digits:
    // 1234567 formatted directly as a double would become 1.23457e+06.
    sql.replace(u":id_ordem_venda"_s, QString::number(qint64(idOrdemVenda)));
    return sql;
}

// Reopens the proforma query for one number, company and order. It comes back empty when the
// proforma does not exist, is not in an accepted situation or is already linked to another order,
// so an empty result does not say which.
void AbreProforma(db::Query& Q_Proforma, const QString& numero, double idOrdemVenda, int codigoEmpresa)
{
    // Text already present in the query is kept; the catalogue statement is loaded only into a
    // blank one. This comes first because the parameters set below belong to that text.
    if (Q_Proforma.SQL().Text().trimmed().isEmpty()) Q_Proforma.SQL().setLines(Sql(u"Q_Proforma"_s).linhas);
    // Closed before the parameters change, so that Open runs the statement again with the new
    // values.
    Q_Proforma.Close();
    Q_Proforma.ParamByName(u"NUMERO_PROFORMA"_s).setValue(numero);
    Q_Proforma.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(idOrdemVenda);
    Q_Proforma.ParamByName(u"CODIGO_EMPRESA"_s).setValue(codigoEmpresa);
    Q_Proforma.Open();
}

// Decides what leaving the proforma field should do, without changing the order. The cheap tests
// come first, and the query is opened only for a new, filled number on an order that may still
// change. The query stays open afterwards, so its current row can be handed to CamposDaProforma
// once the answer is Vincula.
SaidaProforma DecideSaidaProforma(db::Database& base, db::Query& Q_Proforma, const QString& numero,
                                  const QString& numeroProformaOld, double idOrdemVenda, int codigoEmpresa,
                                  bool distribuiProducao)
{
    SaidaProforma s;
    // An unchanged number needs no work. If both are empty the answer is still Desvincula, so the
    // fields tied to a proforma are cleared.
    if (numero == numeroProformaOld) {
        s.acao = numero.isEmpty() ? SaidaProforma::Desvincula : SaidaProforma::Nada;
        return s;
    }
    // This comes before the test for an empty number, so that removing the proforma is frozen too.
    // Clearing A1 on an order in production answers Restaura, not Desvincula.
    if (!PermiteAlterarProforma(base, idOrdemVenda)) {
        s.acao = SaidaProforma::Restaura;
        s.mensagem = kMensagemProformaCongelada;
        return s;
    }
    if (numero.isEmpty()) {
        s.acao = SaidaProforma::Desvincula;
        return s;
    }
    AbreProforma(Q_Proforma, numero, idOrdemVenda, codigoEmpresa);
    const bool achou = !Q_Proforma.IsEmpty();
    // The flags are read from the proforma's own company and before any refusal, so the outcome
    // carries them even when the proforma is refused. A missing parameter row leaves both off.
    if (achou) {
        const auto p = linha(base, "ParametrosProforma",
                             {B("codigo_empresa", Q_Proforma.FieldByName(u"CODIGO_EMPRESA"_s).Value())});
        s.workflow = !p.empty() && !vazio(p[0]) && p[0].toDouble() == 1;
        s.web = !p.empty() && !vazio(p[1]) && p[1].toDouble() == 1;
    }
    // Sets the refusal on the shared outcome and returns a copy of it, including the flags already
    // read.
    auto recusa = [&s](const QString& m) {
        s.acao = SaidaProforma::Recusa;
        s.mensagem = m;
        return s;
    };
    // Tested first because everything below reads fields of the current row.
    if (!achou)
        return recusa(u"Atenção! Proforma não localizada no Sistema ou relacionada a uma Ordem de Venda! Por favor, verifique!"_s);
    const db::DataSet& p = Q_Proforma;
    if (vazio(p.FieldByName(u"CODIGO_IMPORTADOR"_s).Value()))
        return recusa(u"Atenção! Código do Importador não informado na Proforma! Regularize o Cadastro da Proforma antes de prosseguir."_s);
    // The counts come from subqueries of the same statement, so no further query is needed. The
    // order of the tests decides the message: a proforma without items is reported as such before
    // its products are looked at.
    if (quantia(p, "QTDE_ITENS") == 0)
        return recusa(u"Atenção! Não existem Itens Cadastrados na Proforma! Regularize o Cadastro da Proforma antes de prosseguir."_s);
    if (quantia(p, "QTDE_ITENS_SEM_PRODUTO") > 0)
        return recusa(u"Atenção! Existem Itens Cadastrados na Proforma com Código do Produto vazio ! Regularize o Cadastro da Proforma antes de prosseguir."_s);
    // Producing companies are demanded only when the order distributes its production, since they
    // are what it would take over.
    if (quantia(p, "QTDE_EMPRESAS_PRODUCAO") == 0 && distribuiProducao)
        return recusa(u"Atenção! Deve ser informado a(s) empresa(s) produção na aba Produção! Regularize o Cadastro da Proforma antes de prosseguir."_s);
    // An unset approval reads as A in the query and passes; only P and R are refused, and only
    // where the workflow is on.
    const QString aprovacao = texto(p, "SITUACAO_APROVACAO");
    if (s.workflow && (aprovacao == QLatin1String("P") || aprovacao == QLatin1String("R")))
        return recusa(u"A Proforma informada não poderá ser vinculada a essa Ordem de Venda porque não se encontra Aprovada! Por favor, verifique!"_s);
    const QString situacao = texto(p, "SITUACAO");
    if (s.web && situacao != QLatin1String("O") && situacao != QLatin1String("V"))
        return recusa(u"A Proforma informada não poderá ser vinculada a essa Ordem de Venda porque não se encontra Aprovada pelo Cliente (Proforma Aceita)! Por favor, verifique!"_s);
    // An unset value reads as N, so a proforma must be explicitly marked S to be linked.
    if (texto(p, "REGULARIZADO") != QLatin1String("S"))
        return recusa(u"A Proforma informada não poderá ser vinculada a essa Ordem de Venda porque não se encontra Regularizada! Por favor, verifique!"_s);
    // Reached only when every test passed; the id and importer are filled in this case alone.
    s.acao = SaidaProforma::Vincula;
    s.idProforma = p.FieldByName(u"ID_PROFORMA"_s).Value();
    s.importador = p.FieldByName(u"IMPORTADOR_PROFORMA"_s).Value();
    return s;
}

// Pairs each order column with the value of the current proforma row. Names match except for
// CODIGO_CLIENTE, which takes CODIGO_IMPORTADOR. Null values are included, so applying the list
// also clears what the proforma leaves open. The query must be standing on a row.
std::vector<std::pair<QString, rtl::Variant>> CamposDaProforma(const db::DataSet& Q_Proforma)
{
    std::vector<std::pair<QString, rtl::Variant>> r;
    for (const auto& [coluna, origem] : std::initializer_list<std::pair<const char*, const char*>>{
             {"PRE_PAGAMENTO", "PRE_PAGAMENTO"},
             {"CODIGO_MOEDA", "CODIGO_MOEDA"},
             {"CODIGO_CLIENTE", "CODIGO_IMPORTADOR"},
             {"CODIGO_PAIS", "CODIGO_PAIS"},
             {"PORTO_DESTINO", "PORTO_DESTINO"},
             {"CODIGO_FORMA_PAGAMENTO", "CODIGO_FORMA_PAGAMENTO"},
             {"CODIGO_INCOTERMS", "CODIGO_INCOTERMS"}})
        r.emplace_back(QString::fromLatin1(coluna), Q_Proforma.FieldByName(QString::fromLatin1(origem)).Value());
    return r;
}

void AtualizaEmpresasProducaoProforma(db::Database& base, double idOrdemVenda, const rtl::Variant& idProforma)
{
    executa(base, "AtualizaEmpresaProducaoProforma", {B("ID_ORDEM_VENDA", idOrdemVenda), B("ID_PROFORMA", idProforma)});
}

// ---------------------------------------------------------------- KNRA queue

QString TextoStatusKnra(const QString& codigo)
{
    if (codigo == QLatin1String("P")) return u"PENDENTE"_s;
    if (codigo == QLatin1String("I")) return u"REALIZADA"_s;
    if (codigo == QLatin1String("E")) return u"ERRO"_s;
    return codigo;
}

// Works like TextoStatusKnra, for the transaction type; the words match those of the DECODE in the
// queue query.
QString TextoTipoKnra(const QString& codigo)
{
    if (codigo == QLatin1String("I")) return u"INCLUSÃO"_s;
    if (codigo == QLatin1String("U")) return u"ATUALIZAÇÃO"_s;
    if (codigo == QLatin1String("D")) return u"REMOÇÃO"_s;
    return codigo;
}

// Expects the translated word, not the code: PENDENTE gives Marinho, while P gives Nenhuma. Codes
// have to go through TextoStatusKnra first.
CorStatusKnra CorStatus(const QString& t)
{
    if (t == QLatin1String("PENDENTE")) return CorStatusKnra::Marinho;
    if (t == QLatin1String("REALIZADA")) return CorStatusKnra::Verde;
    if (t == QLatin1String("ERRO")) return CorStatusKnra::Vermelho;
    return CorStatusKnra::Nenhuma;
}

// Fills the current row with a new event; setting the fields does not post it. The row is expected
// to be in insert or edit state.
void PreencheEventoKnra(db::DataSet& fila, const EventoKnra& e)
{
    fila.FieldByName(u"ID_INTEGRACAO_KNRA"_s).setValue(e.idIntegracao);
    fila.FieldByName(u"CODIGO_EMPRESA"_s).setValue(e.codigoEmpresa);
    fila.FieldByName(u"DATA_TRANSACAO"_s).setValue(rtl::Variant::fromDate(e.dataTransacao));
    fila.FieldByName(u"USUARIO"_s).setValue(e.usuario);
    fila.FieldByName(u"TABELA"_s).setValue(u"ORDEM_VENDA"_s);
    fila.FieldByName(u"CHAVE"_s).setValue(e.idOrdemVenda);
    fila.FieldByName(u"TIPO_TRANSACAO"_s).setValue(e.tipo);
    // Every new event starts as pending. FilaSemAtualizacaoPendente looks for this code, so a
    // queued update blocks a second one until it is processed.
    fila.FieldByName(u"STATUS_INTEGRACAO"_s).setValue(u"P"_s);
    // TIPO and STATUS are the queue query's code columns and are not part of the insert. They are
    // filled so that the new row agrees with one read from the database.
    fila.FieldByName(u"TIPO"_s).setValue(e.tipo);
    fila.FieldByName(u"STATUS"_s).setValue(u"P"_s);
}

// True when the order has no update waiting. Pending inclusions and removals do not count.
bool FilaSemAtualizacaoPendente(db::Database& base, double idOrdemVenda)
{
    return linha(base, "Q_VerificaIntegracaoFila", {B("CHAVE", idOrdemVenda)}).empty();
}

// An update is due only if the order's latest inclusion was completed and no update is already
// waiting. With the inclusion still P or E there is nothing completed to update, so the answer is
// false. A waiting update makes a second one needless.
bool AtualizacaoKnraDevida(db::Database& base, double idOrdemVenda, int codigoEmpresa)
{
    const auto r = linha(base, "InclusaoKnra", {B("chave", idOrdemVenda), B("codigo_empresa", codigoEmpresa)});
    if (r.empty() || r[0].isNullOrEmpty() || r[0].toString() != QLatin1String("I")) return false;
    return FilaSemAtualizacaoPendente(base, idOrdemVenda);
}

// Derives the state of the KNRA controls from the company's parameters. Without an open parameter
// row, or with the integration off, the outcome keeps its defaults.
EstadoKnra EstadoIntegracao(const db::DataSet& parametros, bool naFila)
{
    EstadoKnra e;
    if (!parametros.Active() || parametros.IsEmpty()) return e;
    // A flag is on only when its field exists, is filled and equals 1, so a dataset without one of
    // these columns reads as off.
    auto flag = [&](const char* c) {
        const db::Field* f = parametros.FindField(QString::fromLatin1(c));
        return f && !f->Value().isNullOrEmpty() && f->AsInteger() == 1;
    };
    e.integra = flag("UTILIZA_INTEGRACAO_KNRA");
    // The permission flags are not consulted when the integration is off, even if they are set to
    // 1.
    if (!e.integra) return e;
    // The button is disabled while an event is in the queue, which keeps the same order from being
    // sent twice.
    e.botaoHabilitado = !naFila;
    e.editaInvoice = flag("KNRA_PERMITE_EDITAR_INVOICE");
    e.editaContainer = flag("KNRA_PERMITE_EDITAR_CONTAINER");
    e.editaContrato = flag("KNRA_PERMITE_EDITAR_CONTRATO");
    return e;
}

// ---------------------------------------------------------------- production companies

QString PerguntaExcluiDistribuicao(const QString& razaoSocial)
{
    return u"Existe Distribuição feita para a Empresa \"%1\"!\rDeseja desmarcá-la e excluir os itens distribuídos relativos a esta Empresa?"_s
        .arg(razaoSocial);
}

// Asked before a company is unticked, as its answer decides whether PerguntaExcluiDistribuicao is
// needed.
bool PossuiDistribuicao(db::Database& base, double idOrdemVenda, const rtl::Variant& codigoEmpresa)
{
    return !linha(base, "VerificaDistribuicaoEmpresa",
                  {B("codigo_empresa", codigoEmpresa), B("id_ordem_venda", idOrdemVenda)})
                .empty();
}

// Returns true whether or not there were rows to delete; a failure arrives as an exception from
// executa.
bool ExcluiDistribuicaoProducao(db::Database& base, double idOrdemVenda, const rtl::Variant& codigoEmpresa)
{
    executa(base, "ExcluiDistribuicaoProducao", {B("codigo_empresa", codigoEmpresa), B("id_ordem_venda", idOrdemVenda)});
    return true;
}

// Marks a company as producing the order and returns the id of its line. Calling it again with
// that id adds no second row.
rtl::Variant LiberaEmpresaProducao(db::Database& base, const rtl::Variant& idLinha, double idOrdemVenda,
                                   const rtl::Variant& codigoEmpresa)
{
    try {
        // The remembered id is trusted only if its row still exists. After a removal or a rollback
        // the id would point at nothing, so a new line is created instead.
        if (!vazio(idLinha) && !linha(base, "ExisteLinhaOrdem", {B("id", idLinha)}).empty()) return idLinha;
        // If no row came back, at(0) throws and the handler below turns that into the same
        // insertion error.
        const rtl::Variant id = linha(base, "ProximaLinhaOrdem", {}).at(0);
        executa(base, "InsereLinhaOrdem", {B("id", id), B("id_ordem_venda", idOrdemVenda), B("codigo_empresa", codigoEmpresa)});
        return id;
    } catch (const std::exception& e) {
        // Keeps the original message and adds the operation on a new line, so the caller has one
        // exception type to show.
        throw rtl::Exception(QString::fromUtf8(e.what()) + u"\r"_s + kProblemaInserirLinha);
    }
}

// Deletes only the company's line. Its distributed quantities are a separate matter for
// ExcluiDistribuicaoProducao; rows left there continue to count in SaldoDistribuicao.
void RetiraEmpresaProducao(db::Database& base, const rtl::Variant& idLinha)
{
    try {
        // An id with no row deletes nothing and raises no error from the statement itself.
        executa(base, "ApagaLinhaOrdem", {B("id", idLinha)});
    } catch (const std::exception& e) {
        throw rtl::Exception(QString::fromUtf8(e.what()) + u"\r"_s + kProblemaEliminarEmpresa);
    }
}

}  // namespace ov
