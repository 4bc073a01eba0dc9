// The checks an export order passes before it is posted, and the production
// distribution they keep in step with the items.

#include "db/Connection.h"
#include "db/Transaction.h"
#include "rtl/Exception.h"
#include "trade/exportorder/regras/Comum.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"

using namespace Qt::StringLiterals;

namespace ov {

using namespace consulta;

// Added as a notice by check 8, not as a refusal: the order is still accepted and the distribution
// can be adjusted afterwards.
const QString kMensagemDistribuicao =
    u"ATENÇÃO: É necessário ajustar a distribuição de volume a produzir."_s;
const QString kPerguntaProforma = u"O número do proforma foi alterado, essa alteração irá alterar os produtos conforme a nova Proforma, deseja continuar? "_s;

namespace {

constexpr auto* I = &DeclaraInstrucao;

// Each entry pairs a name with its statement. The functions below find statements by that name
// alone and bind values by parameter name, so a renamed entry or parameter has to change at its
// callers too. The part after a dot only groups the steps of one operation.
std::vector<Instrucao> montaGravacao()
{
    std::vector<Instrucao> v;
    // NVL turns an unset parameter into 0, so the KNRA rule of check 2 applies only where the
    // company has switched it on with 1.
    v.push_back(I("GravaUtilizaKnra", {"SELECT NVL(UTILIZA_INTEGRACAO_KNRA, 0) FROM ZORPA_VEN.PARAMETRO_EXPORTACAO",
                                       "WHERE CODIGO_EMPRESA = :codigo_empresa"}));
    v.push_back(I("GravaIdPais", {"SELECT id_pais FROM ZORPA_fis.pais WHERE codigo_pais = :codigo"}));
    v.push_back(I("GravaIdFormaPagamento", {"SELECT id_forma_pagamento_exportacao FROM ZORPA_ven.forma_pagamento_exportacao",
                                            "WHERE codigo_forma_pagamento = :codigo"}));
    v.push_back(I("GravaIdIncoterms", {"SELECT id_incoterms FROM ZORPA_ven.incoterms WHERE codigo_incoterms = :codigo"}));
    // The company's own contracts and those of every branch of its head office.
    v.push_back(I("GravaContratoPreferencia",
                  {"SELECT C.ID_CONTRATO_CAMBIO FROM ZORPA_FIN.CONTRATO_CAMBIO C",
                   "WHERE C.NUMERO_CONTRATO = :numero_contrato",
                   "  AND C.CODIGO_EMPRESA IN (SELECT :codigo_empresa FROM DUAL",
                   "                           UNION SELECT F.CODIGO_EMPRESA_FILIAL FROM ZORPA_FIS.FILIAL F, ZORPA_FIS.FILIAL M",
                   "                            WHERE F.CODIGO_EMPRESA = M.CODIGO_EMPRESA AND M.CODIGO_EMPRESA_FILIAL = :empresa_filial)",
                   "ORDER BY C.ID_CONTRATO_CAMBIO"}));
    // Same search as the statement above, narrowed to one bank. It is a separate statement because
    // :codigo_banco may be bound only when the text contains it. The ordering makes the pick
    // repeatable: of matching contracts 40 and 52, contract 40 comes first.
    v.push_back(I("GravaContratoPreferenciaBanco",
                  {"SELECT C.ID_CONTRATO_CAMBIO FROM ZORPA_FIN.CONTRATO_CAMBIO C",
                   "WHERE C.NUMERO_CONTRATO = :numero_contrato AND C.CODIGO_BANCO = :codigo_banco",
                   "  AND C.CODIGO_EMPRESA IN (SELECT :codigo_empresa FROM DUAL",
                   "                           UNION SELECT F.CODIGO_EMPRESA_FILIAL FROM ZORPA_FIS.FILIAL F, ZORPA_FIS.FILIAL M",
                   "                            WHERE F.CODIGO_EMPRESA = M.CODIGO_EMPRESA AND M.CODIGO_EMPRESA_FILIAL = :empresa_filial)",
                   "ORDER BY C.ID_CONTRATO_CAMBIO"}));
    v.push_back(I("GravaQtdLinhasProducao", {"SELECT COUNT(*) FROM ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = :id_ordem_venda"}));
    v.push_back(I("GravaLinhasProducao", {"SELECT CODIGO_EMPRESA FROM ZORPA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = :id_ordem_venda"}));
    // One row per product, however many items carry it: items of 100 and 50 of the same product
    // come back as 150. A product whose quantities are all null comes back as 0, which
    // AtualizaDistribuicao treats as nothing left to produce.
    v.push_back(I("Q_AtualizaDistribuicao.Produtos",
                  {"SELECT SEQUENCIAL_PRODUTO, NVL(SUM(QUANTIDADE), 0) FROM ZORPA_VEN.ORDEM_VENDA_ITEM",
                   "WHERE ID_ORDEM_VENDA = :id_ordem_venda GROUP BY SEQUENCIAL_PRODUTO ORDER BY SEQUENCIAL_PRODUTO"}));
    v.push_back(I("Q_AtualizaDistribuicao.Apaga",
                  {"DELETE FROM ZORPA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE ID_ORDEM_VENDA = :id_ordem_venda",
                   "  AND CODIGO_EMPRESA = :codigo_empresa AND SEQUENCIAL_PRODUTO = :sequencial_produto"}));
    // Altera and Insere take the same parameters, so one bind list serves both. The number of rows
    // this update touches decides whether the insert has to run.
    v.push_back(I("Q_AtualizaDistribuicao.Altera",
                  {"UPDATE ZORPA_VEN.ITEM_DISTRIBUICAO_PRODUCAO SET QUANTIDADE = :quantidade WHERE ID_ORDEM_VENDA = :id_ordem_venda",
                   "  AND CODIGO_EMPRESA = :codigo_empresa AND SEQUENCIAL_PRODUTO = :sequencial_produto"}));
    v.push_back(I("Q_AtualizaDistribuicao.Insere",
                  {"INSERT INTO ZORPA_VEN.ITEM_DISTRIBUICAO_PRODUCAO (ID_ITEM_DISTRIBUICAO_PRODUCAO, ID_ORDEM_VENDA, CODIGO_EMPRESA,",
                   "  SEQUENCIAL_PRODUTO, QUANTIDADE)",
                   "VALUES (ZORPA_VEN.SQ_ITEM_DISTRIBUICAO_PRODUCAO.NEXTVAL, :id_ordem_venda, :codigo_empresa, :sequencial_produto, :quantidade)"}));
    // Items count as positive and distributed rows as negative, so the sum is what remains to
    // distribute: items of 100 and 100 with 150 distributed give 50. UNION ALL is needed because a
    // plain UNION would merge the two equal items into one. NVL gives 0 for an order with no rows
    // on either side.
    v.push_back(I("Q_VerificaDistribuicao",
                  {"SELECT NVL(SUM(Q), 0) FROM (",
                   "  SELECT ID_ORDEM_VENDA, QUANTIDADE Q FROM ZORPA_VEN.ORDEM_VENDA_ITEM",
                   "  UNION ALL SELECT ID_ORDEM_VENDA, -QUANTIDADE FROM ZORPA_VEN.ITEM_DISTRIBUICAO_PRODUCAO)",
                   "WHERE ID_ORDEM_VENDA = :id_ordem_venda"}));
    v.push_back(I("GravaEtiquetasProduzidas", {"SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA WHERE ID_ORDEM_VENDA = :id_ordem_venda"}));
    v.push_back(I("GravaHabilitadoUe", {"SELECT NVL(HABILITADO_UE, 0) FROM ZORPA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa"}));
    // Newest entry first, with the id settling entries of the same date. Only the first row is
    // read, so a customer who was blocked and later released is judged by the release.
    v.push_back(I("GravaBloqueioCliente", {"SELECT /*PRG# 0263*/ TIPO FROM ZORPA_FIN.HISTORICO_BLOQUEIO_CLIENTE",
                                           "WHERE CODIGO_CLIENTE = :codigo_cliente",
                                           "ORDER BY DATA DESC, ID_HISTORICO_BLOQUEIO DESC"}));
    // Only the presence of a row matters here: one row is enough for PermiteAlterarProforma to
    // freeze the proforma.
    v.push_back(I("Q_VerificaOrdemProducao", {"SELECT 1 FROM zorpa_pcp.item_tabela_pcp WHERE id_ordem_venda = :id_ordem_venda"}));
    v.push_back(I("GravaIdProforma", {"SELECT ID_PROFORMA FROM ZORPA_VEN.PROFORMA WHERE NUMERO_PROFORMA = :numero_proforma"}));
    // Q_InseriProdutosProforma: the old proforma's products leave the items,
    // the new one's that are not among them come in.
    v.push_back(I("Q_InseriProdutosProforma.Apaga",
                  {"DELETE FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = :id_ordem_venda",
                   "  AND SEQUENCIAL_PRODUTO IN (SELECT PI.SEQUENCIAL_PRODUTO FROM ZORPA_VEN.PROFORMA_ITEM PI, ZORPA_VEN.PROFORMA P",
                   "                              WHERE PI.ID_PROFORMA = P.ID_PROFORMA AND P.NUMERO_PROFORMA = :numero_proforma_old",
                   "                                AND P.CODIGO_EMPRESA = :codigo_empresa)"}));
    // The column order is fixed by TrocaProdutosProforma, which reads p[0] to p[4]. Weight is
    // multiplied and value divided by 1000, so the product of the two stays the same: 2.5 at 3000
    // becomes 2500 at 3, both 7500. The left join keeps items whose product has no PRODUTO row,
    // with a null ID_FICHA_TECNICA.
    v.push_back(I("Q_InseriProdutosProforma.Produtos",
                  {"SELECT PI.SEQUENCIAL_PRODUTO, PI.PESO_LIQUIDO * 1000, PI.VALOR / 1000, PI.DESCRICAO_PRODUTO, PR.ID_FICHA_TECNICA",
                   "FROM ZORPA_VEN.PROFORMA P",
                   "  JOIN ZORPA_VEN.PROFORMA_ITEM PI ON PI.ID_PROFORMA = P.ID_PROFORMA",
                   "  LEFT JOIN ZORPA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = PI.SEQUENCIAL_PRODUTO",
                   "WHERE P.NUMERO_PROFORMA = :numero_proforma AND P.CODIGO_EMPRESA = :codigo_empresa",
                   "  AND NOT EXISTS (SELECT 1 FROM ZORPA_VEN.ORDEM_VENDA_ITEM OI WHERE OI.ID_ORDEM_VENDA = :id_ordem_venda",
                   "                     AND OI.SEQUENCIAL_PRODUTO = PI.SEQUENCIAL_PRODUTO)",
                   "ORDER BY PI.ID_PROFORMA_ITEM"}));
    v.push_back(I("Q_InseriProdutosProforma.Insere",
                  {"INSERT INTO ZORPA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, TIPO_UNIDADE,",
                   "  QUANTIDADE, VALOR, VALOR_UNITARIO, VALOR_UNITARIO_FOB, VALOR_FRETE, RESUMIDO, NOME, ID_FICHA_TECNICA)",
                   "VALUES (ZORPA_VEN.SQ_ORDEM_VENDA_ITEM.NEXTVAL, :id_ordem_venda, :sequencial_produto, 'P',",
                   "  :quantidade, :valor, :valor_unitario, :valor_unitario_fob, 0, 0, :nome, :id_ficha_tecnica)"}));
    return v;
}

// Null and empty count as the same value, so clearing a field that was already null is no change,
// while null against "5" is one. Two filled values are compared as text.
bool difere(const rtl::Variant& a, const rtl::Variant& b)
{
    if (a.isNullOrEmpty() || b.isNullOrEmpty()) return a.isNullOrEmpty() != b.isNullOrEmpty();
    return a.toString() != b.toString();
}

// Builds the outcome of a failed check. Clearing aceita is what makes ValidaOrdem roll back; passo
// carries the number of the check, as in the numbered comments of valida.
ResultadoValidacao recusa(int passo, TipoMensagem tipo, const QString& mensagem, FocoRecusa foco = FocoRecusa::Nenhum,
                          const QString& titulo = QString())
{
    ResultadoValidacao r;
    r.aceita = false;
    r.passo = passo;
    r.tipo = tipo;
    r.mensagem = mensagem;
    r.foco = foco;
    r.titulo = titulo;
    return r;
}

const QString kAdvertencia = u".:: Advertência ::."_s;

// The activity test of one party; an entity id that is not set cannot be
// tested and stops the save as an error.
bool parteAtiva(db::Database& base, const char* instrucao, const rtl::Variant& codigo)
{
    // The caller names the statement that finds the party by its code, and the entity id is read
    // from the second column of the row.
    const auto r = linha(base, QString::fromLatin1(instrucao), {B("codigo", codigo)});
    // A code with no registration row is handled like a row with a null entity id: both reach the
    // exception below.
    const rtl::Variant entidade = r.empty() ? rtl::Variant::null() : r[1];
    if (vazio(entidade))
        throw rtl::Exception(u"'%1' não é um valor inteiro válido."_s.arg(texto(entidade)));
    // No row, a null and a 0 all count as inactive; only a nonzero value passes.
    const rtl::Variant ativa = primeiro(base, "EntidadeAtiva", {B("id_entidade", entidade)});
    return !ativa.isNullOrEmpty() && ativa.toDouble() != 0;
}

// Runs the checks in order and returns at the first refusal, so later ones can rely on earlier
// ones. Along the way it writes derived columns into r.atual. Those stay in the record after a
// refusal, because a rollback undoes only the database. It opens no transaction of its own:
// ValidaOrdem provides the one that covers the distribution written in check 8.
ResultadoValidacao valida(db::Database& base, RegistroOrdem& r, const ContextoGravacao& ctx, QString& numeroProformaOld)
{
    // A reference into the record, so whatever is written through it is seen at once by later
    // calls to r.valor. Check 10 depends on this for PAIS_DESTINO.
    auto& a = r.atual;
    const rtl::Variant empresa = r.valor(u"CODIGO_EMPRESA"_s);
    const rtl::Variant idOrdem = r.valor(u"ID_ORDEM_VENDA"_s);
    ResultadoValidacao ok;

    // 1, 2
    if (vazio(r.valor(u"DESCRICAO"_s)))
        return recusa(1, TipoMensagem::Aviso, u"ATENÇÃO: É necessário informar o Descrição da Ordem de Venda."_s,
                      FocoRecusa::Descricao);
    if (numero(primeiro(base, "GravaUtilizaKnra", {B("codigo_empresa", empresa)})) == 1 &&
        r.valor(u"CODIGO_INCOTERMS"_s).isNullOrEmpty())
        return recusa(2, TipoMensagem::Aviso, u"ATENÇÃO: É necessário informar o código Incoterms."_s,
                      FocoRecusa::Incoterms);

    // 3: the descriptions from the type letters
    const QString consignatario = texto(r.valor(u"TIPO_CONSIGNATARIO"_s)).left(1);
    // Only N gives "Nominal"; any other letter, and an empty type, gives "Ao Portador".
    a[u"DESCRICAO_TIPO_CONSIGNATARIO"_s] =
        rtl::Variant(consignatario == QLatin1String("N") ? u"Nominal"_s : u"Ao Portador"_s);
    static const std::pair<const char*, const char*> comissoes[] = {
        {"G", "Conta Gráfica"}, {"R", "Remeter"}, {"S", "Sem Comissão"}, {"P", "Pago em Território Nacional"},
        {"D", "Deduzido da Fatura"}};
    const QString comissao = texto(r.valor(u"TIPO_COMISSAO"_s)).left(1);
    // A letter outside the table, or none, leaves the commission description as it was.
    for (const auto& [letra, descricao] : comissoes)
        if (comissao == QLatin1String(letra)) a[u"DESCRICAO_TIPO_COMISSAO"_s] = rtl::Variant(QString::fromUtf8(descricao));

    // 4, 5
    if (r.valor(u"CODIGO_PAIS"_s).isNullOrEmpty()) {
        // The focus names the field, and mostraAbaDados additionally asks for the data tab to be
        // shown.
        auto x = recusa(4, TipoMensagem::Aviso, u"ATENÇÃO: É necessário informar o País."_s, FocoRecusa::Pais);
        x.mostraAbaDados = true;
        return x;
    }
    // The id must be resolved before check 10, which compares PAIS_DESTINO with its stored value
    // to detect a change of market.
    a[u"PAIS_DESTINO"_s] = primeiro(base, "GravaIdPais", {B("codigo", r.valor(u"CODIGO_PAIS"_s))});
    a[u"ID_FORMA_PAGAMENTO_EXPORTACAO"_s] =
        primeiro(base, "GravaIdFormaPagamento", {B("codigo", r.valor(u"CODIGO_FORMA_PAGAMENTO"_s))});
    a[u"ID_INCOTERMS"_s] = primeiro(base, "GravaIdIncoterms", {B("codigo", r.valor(u"CODIGO_INCOTERMS"_s))});

    // 6: the preferred exchange contract
    const rtl::Variant contrato = r.valor(u"NUMERO_CONTRATO_PREFERENCIA"_s);
    // Without a contract number the id is cleared too, so the order does not keep pointing at a
    // contract that was removed from the field.
    if (vazio(contrato)) {
        a[u"ID_CONTRATO_CAMBIO_PREFERENCIA"_s] = rtl::Variant::null();
    } else {
        const rtl::Variant banco = r.valor(u"CODIGO_BANCO_PREFERENCIA"_s);
        const bool comBanco = !vazio(banco);
        // The same company goes in under two names: one admits its own contracts, the other finds
        // its head office and through it the sister branches. If companies 2 and 3 are branches of
        // 1, an order of company 3 may use a contract of 2.
        db::BindList b{B("numero_contrato", contrato), B("codigo_empresa", empresa), B("empresa_filial", empresa)};
        // The bank is bound only when the statement chosen on the next line has a parameter for
        // it.
        if (comBanco) b.push_back(B("codigo_banco", banco));
        const rtl::Variant id = primeiro(base, comBanco ? "GravaContratoPreferenciaBanco" : "GravaContratoPreferencia", b);
        if (id.isNullOrEmpty())
            return recusa(6, TipoMensagem::Erro,
                          comBanco ? u"Contrato câmbio preferêncial inexistente nesta empresa para o banco preferêncial informado !"_s
                                   : u"Contrato câmbio preferêncial inexistente nesta empresa!"_s);
        a[u"ID_CONTRATO_CAMBIO_PREFERENCIA"_s] = id;
    }

    // 7
    if (r.valor(u"CODIGO_CLIENTE"_s).isNullOrEmpty() && ctx.possuiInvoices) {
        auto x = recusa(7, TipoMensagem::Informacao, u"O importador não pode ser nulo se existir invoice cadastrada!"_s,
                        FocoRecusa::Importador);
        x.mostraAbaDados = true;
        return x;
    }

    // 8: the producing companies and the distribution
    if (ctx.abaProducaoVisivel) {
        // At least one producing company must be chosen before anything is distributed, since each
        // distribution row carries a company.
        if (numero(primeiro(base, "GravaQtdLinhasProducao", {B("id_ordem_venda", idOrdem)})) == 0)
            return recusa(8, TipoMensagem::Aviso, u"É necessário selecionar pelo menos uma empresa para liberar a produção!"_s,
                          FocoRecusa::AbaProducao);
        // The distribution is brought up to date before its balance is read. With one company and
        // items of 100, it becomes 100 and the balance is 0. With two companies the existing split
        // is left alone, and a balance of 20 adds the notice. These writes are undone if a later
        // check refuses the order.
        AtualizaDistribuicao(base, numero(idOrdem));
        if (SaldoDistribuicao(base, numero(idOrdem)) != 0) ok.informacoes << kMensagemDistribuicao;
    }

    // 9
    const rtl::Variant agente = r.valor(u"CODIGO_AGENTE"_s);
    // A commission type of S, without commission, exempts the agent from needing a type in the
    // registration.
    if (!agente.isNullOrEmpty() && texto(r.valor(u"TIPO_COMISSAO"_s)) != QLatin1String("S") &&
        !AgentePossuiTipoComissao(base, numero(agente)))
        return recusa(9, TipoMensagem::Aviso,
                      u"Agente não possui \"Tipo de Comissão\" informada no seu cadastro.\rSomente agentes com Tipo de Comissão serão aceitos!"_s,
                      FocoRecusa::Nenhum, kAdvertencia);

    // 10: the market cannot change once labels were produced
    if (ctx.emEdicao && (difere(r.valor(u"ID_DESTINO_ABATE"_s), r.valorAntigo(u"ID_DESTINO_ABATE"_s)) ||
                         difere(r.valor(u"PAIS_DESTINO"_s), r.valorAntigo(u"PAIS_DESTINO"_s)))) {
        // The labels are counted under the stored order id, the one they were produced for.
        const double etiquetas =
            numero(primeiro(base, "GravaEtiquetasProduzidas", {B("id_ordem_venda", r.valorAntigo(u"ID_ORDEM_VENDA"_s))}));
        if (etiquetas > 0)
            return recusa(10, TipoMensagem::Aviso,
                          u"Alteração do \"Mercado Destino\" não é permitida pois já existem %1 etiquetas produzidas!"_s
                              .arg(QString::number(etiquetas, 'f', 0)),
                          FocoRecusa::Nenhum, kAdvertencia);
    }

    // 11
    if (numero(primeiro(base, "GravaHabilitadoUe", {B("codigo_empresa", ctx.codigoEmpresaTela)})) == 1 &&
        r.valor(u"ID_DESTINO_ABATE"_s).isNullOrEmpty())
        return recusa(11, TipoMensagem::Aviso, u"É Necessário Informar o Destino do Abate !"_s, FocoRecusa::DestinoAbate);

    // 12: the shipping period
    const rtl::Variant anoIni = r.valor(u"SHIP_ANO_INICIO"_s), anoFim = r.valor(u"SHIP_ANO_FINAL"_s);
    // The period is optional: with both years empty nothing is compared, but a single filled year
    // is enough to start the comparison.
    if (!(anoIni.isNullOrEmpty() && anoFim.isNullOrEmpty())) {
        const QString titulo = u"Ordem Venda de Exportação"_s;
        if (numero(anoFim) < numero(anoIni))
            return recusa(12, TipoMensagem::Erro, u"O ano do Shipments Date não pode ser maior que o ano do Shipments Date Finish"_s,
                          FocoRecusa::Nenhum, titulo);
        // Weeks are compared only within the same year. Week 50 of one year to week 3 of the next
        // is a valid period, although 3 is less than 50.
        if (numero(anoFim) == numero(anoIni) &&
            numero(r.valor(u"SHIP_SEMANA_FINAL"_s)) < numero(r.valor(u"SHIP_SEMANA_INICIO"_s)))
            return recusa(12, TipoMensagem::Erro,
                          u"A semana do Shipments Date não pode ser maior que a semana do Shipments Date Finish"_s,
                          FocoRecusa::Nenhum, titulo);
    }

    // 13: active parties; the importer's block status between importer and notified party
    const auto inativo = [](const char* quem) {
        return recusa(13, TipoMensagem::Erro,
                      u"Atenção! Esse %1 encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "_s
                          .arg(QString::fromUtf8(quem)));
    };
    // The importer is tested first for activity, then for a block. A code of 0 counts as not
    // filled in, here and for the other parties.
    const rtl::Variant cliente = r.valor(u"CODIGO_CLIENTE"_s);
    if (!vazioOuZero(cliente) && !parteAtiva(base, "Cliente", cliente)) return inativo("Importador");
    if (!vazioOuZero(cliente) &&
        texto(primeiro(base, "GravaBloqueioCliente", {B("codigo_cliente", cliente)})) == QLatin1String("B"))
        return recusa(13, TipoMensagem::Erro, u"Não é possível realizar esta operação com um Cliente Bloqueado!"_s);
    // Each row ties a field of the order to the statement that finds its entity and to the name
    // shown in the message. The row order decides which inactive party is reported when there are
    // several. Notified party and consignee are looked up as customers.
    const struct {
        const char* campo;
        const char* instrucao;
        const char* quem;
    } partes[] = {{"CODIGO_NOTIFICADO", "Cliente", "Notificador"},
                  {"CODIGO_CONSIGNATARIO", "Cliente", "Consignatário"},
                  {"CODIGO_DESPACHANTE", "Fornecedor", "Despachante"},
                  {"CODIGO_AGENTE", "Representante", "Agente"}};
    for (const auto& p : partes) {
        const rtl::Variant codigo = r.valor(QString::fromLatin1(p.campo));
        if (!vazioOuZero(codigo) && !parteAtiva(base, p.instrucao, codigo)) return inativo(p.quem);
    }

    // 14, 15, 16: the proforma
    const rtl::Variant proformaAntiga = r.valorAntigo(u"NUMERO_PROFORMA"_s);
    // A stored number replaces what the caller passed in; without one, the caller's value stays
    // and is used for the comparison below. The caller sees the change, as the parameter is a
    // reference.
    if (!proformaAntiga.isNullOrEmpty()) numeroProformaOld = proformaAntiga.toString();
    const rtl::Variant proforma = r.valor(u"NUMERO_PROFORMA"_s);
    if (numeroProformaOld != texto(proforma) && !ctx.permiteAlterarProforma) {
        // The old number goes back into the record before the refusal. If A1 was changed to B2 on
        // an order already in production, the record holds A1 again. Clearing the field counts as
        // a change as well.
        a[u"NUMERO_PROFORMA"_s] = numeroProformaOld.isEmpty() ? rtl::Variant::null() : rtl::Variant(numeroProformaOld);
        return recusa(14, TipoMensagem::Aviso,
                      u"Operação não Permitida! Não é possível alterar a Proforma, pois a Ordem de Venda já está "
                                     "relacionada a uma Ordem de Produção."_s);
    }
    if (ctx.obrigaInformarProforma && vazio(proforma))
        return recusa(15, TipoMensagem::Erro, u"Atenção! É Obrigatório informar a Proforma. Por favor verifique! "_s);
    // The id follows the number, so it is resolved only after checks 14 and 15 have settled which
    // number stands.
    a[u"ID_PROFORMA"_s] =
        vazio(proforma) ? rtl::Variant::null() : primeiro(base, "GravaIdProforma", {B("numero_proforma", proforma)});

    // 17
    if (numero(primeiro(base, "ObrigaComprador", {B("codigo_empresa", ctx.codigoEmpresaTela)})) == 1 &&
        r.valor(u"CODIGO_COMPRADOR"_s).isNullOrEmpty())
        return recusa(17, TipoMensagem::Aviso, u"É necessário informar o campo Comprador!"_s, FocoRecusa::Comprador);

    // Accepted, possibly with the distribution notice from check 8 among its informacoes.
    return ok;
}

}  // namespace

// The list is built on the first call and kept for the life of the program, so references to it
// stay valid.
const std::vector<Instrucao>& CatalogoGravacao()
{
    static const std::vector<Instrucao> v = montaGravacao();
    return v;
}

// A column absent from the record reads as null, so the checks treat a missing column and an
// unfilled one alike.
rtl::Variant RegistroOrdem::valor(const QString& campo) const
{
    const auto it = atual.find(campo);
    return it == atual.end() ? rtl::Variant::null() : it->second;
}

// The same lookup on the values from before the edit; a record with no old values gives null for
// every column.
rtl::Variant RegistroOrdem::valorAntigo(const QString& campo) const
{
    const auto it = antigo.find(campo);
    return it == antigo.end() ? rtl::Variant::null() : it->second;
}

// Wraps the checks in one transaction, because check 8 writes the distribution before later checks
// have run. Acceptance commits those rows and a refusal takes them back. Changes made to r and
// numeroProformaOld are in memory and survive both.
ResultadoValidacao ValidaOrdem(db::Database& base, RegistroOrdem& r, const ContextoGravacao& ctx, QString& numeroProformaOld)
{
    db::TransactionGuard transacao(base);
    ResultadoValidacao res = valida(base, r, ctx, numeroProformaOld);
    if (res.aceita) transacao.commit();
    else transacao.rollback();
    return res;
}

// Makes the distribution equal to the items when a single company produces the order. Returns the
// number of products handled, or 0 when it left the distribution alone.
int AtualizaDistribuicao(db::Database& base, double idOrdemVenda)
{
    std::vector<rtl::Variant> empresas;
    {
        auto c = base.connection().openCursor(Sql(u"GravaLinhasProducao"_s).texto(), {B("id_ordem_venda", idOrdemVenda)});
        std::vector<rtl::Variant> l;
        while (c->next(l)) empresas.push_back(l[0]);
    }
    // With one company there is only one possible split: everything goes to it. With several, the
    // division is the user's decision and must not be overwritten; with none, there is no company
    // to write.
    if (empresas.size() != 1) return 0;
    std::vector<std::pair<rtl::Variant, double>> produtos;
    {
        // The rows are collected first and the cursor goes out of scope before the loop below
        // starts writing.
        auto c = base.connection().openCursor(Sql(u"Q_AtualizaDistribuicao.Produtos"_s).texto(),
                                              {B("id_ordem_venda", idOrdemVenda)});
        std::vector<rtl::Variant> l;
        while (c->next(l)) produtos.emplace_back(l[0], numero(l[1]));
    }
    for (const auto& [produto, quantidade] : produtos) {
        db::BindList chave{B("id_ordem_venda", idOrdemVenda), B("codigo_empresa", empresas.front()),
                           B("sequencial_produto", produto)};
        // A zero quantity removes the row instead of storing a 0.
        if (quantidade == 0) {
            executa(base, "Q_AtualizaDistribuicao.Apaga", chave);
            continue;
        }
        // The key is copied because the delete above takes it without a quantity, while the update
        // and insert need one.
        db::BindList b = chave;
        b.push_back(B("quantidade", quantidade));
        // No row updated means this product had no distribution for the company yet, so it is
        // inserted. Running the function again with unchanged items updates the same rows and adds
        // none.
        if (base.connection().execute(Sql(u"Q_AtualizaDistribuicao.Altera"_s).texto(), b) == 0)
            executa(base, "Q_AtualizaDistribuicao.Insere", b);
    }
    return int(produtos.size());
}

// Positive when part of the order is still to be distributed, negative when more is distributed
// than ordered, 0 when both agree.
double SaldoDistribuicao(db::Database& base, double idOrdemVenda)
{
    return numero(primeiro(base, "Q_VerificaDistribuicao", {B("id_ordem_venda", idOrdemVenda)}));
}

// True while no production order table item refers to the order. DecideSaidaProforma applies this
// rule when the field is left.
bool PermiteAlterarProforma(db::Database& base, double idOrdemVenda)
{
    return linha(base, u"Q_VerificaOrdemProducao"_s, {B("id_ordem_venda", idOrdemVenda)}).empty();
}

// Asks only when a different, filled number replaces the old one: A1 to B2 asks, while A1 to A1 or
// to an empty field does not.
bool PerguntaTrocaProforma(const rtl::Variant& numeroProforma, const QString& numeroProformaOld)
{
    return !vazio(numeroProforma) && texto(numeroProforma) != numeroProformaOld;
}

// Replaces the old proforma's products with the new one's and returns how many items were
// inserted. Items that belong to neither proforma are untouched.
int TrocaProdutosProforma(db::Database& base, const QString& numeroProforma, const QString& numeroProformaOld,
                          double idOrdemVenda, int codigoEmpresa)
{
    db::TransactionGuard transacao(base);
    // The delete must come before the select, which skips products still on the order. A product
    // in both proformas is removed here and comes back with the new weight and value; one added by
    // hand that is only in the new proforma stays as it was.
    executa(base, "Q_InseriProdutosProforma.Apaga",
            {B("id_ordem_venda", idOrdemVenda), B("numero_proforma_old", numeroProformaOld), B("codigo_empresa", codigoEmpresa)});
    // The new products are read completely before the first insert, so the NOT EXISTS test sees
    // the order as the delete left it.
    std::vector<std::vector<rtl::Variant>> novos;
    {
        auto c = base.connection().openCursor(
            Sql(u"Q_InseriProdutosProforma.Produtos"_s).texto(),
            {B("numero_proforma", numeroProforma), B("codigo_empresa", codigoEmpresa), B("id_ordem_venda", idOrdemVenda)});
        std::vector<rtl::Variant> l;
        while (c->next(l)) novos.push_back(l);
    }
    for (const auto& p : novos)
        executa(base, "Q_InseriProdutosProforma.Insere",
                {B("id_ordem_venda", idOrdemVenda), B("sequencial_produto", p[0]), B("quantidade", p[1]), B("valor", p[2]),
                 B("valor_unitario", p[2]), B("valor_unitario_fob", p[2]), B("nome", p[3]), B("id_ficha_tecnica", p[4])});
    // Delete and inserts become permanent together. An exception in any of them leaves the
    // function before this point.
    transacao.commit();
    return int(novos.size());
}

}  // namespace ov
