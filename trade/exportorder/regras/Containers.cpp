#include "trade/exportorder/regras/Containers.h"

#include "db/Connection.h"
#include "rtl/Exception.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

constexpr auto* I = &DeclaraInstrucao;

std::vector<Instrucao> montaContainers()
{
    std::vector<Instrucao> v;
    v.push_back(I("Container.Liberacao",
                  {"SELECT /*PROG# 7313*/ C.TIPO_ESTUFAGEM, C.SEQUENCIAL_PEDIDO, C.NUMERO_CONTAINER, C.ID_INVOICE,",
                   "       CASE WHEN C.SEQUENCIAL_PEDIDO IS NULL THEN NULL",
                   "            ELSE SUBSTR(ZORPA_VEN.NOTAS_PEDIDO(C.SEQUENCIAL_PEDIDO), 1, 100) END NOTA,",
                   "       (SELECT COUNT(1) FROM ZORPA_VEN.ITEM_PEDIDO IP, ZORPA_VEN.ITEM_PEDIDO_LOTE IPL",
                   "         WHERE IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO",
                   "           AND IP.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO) INICIOU_EXPEDICAO",
                   "  FROM ZORPA_VEN.CONTAINER C",
                   " WHERE C.ID_CONTAINER = :id_container"}));
    v.push_back(I("Container.LiberaExpedicao",
                  {"BEGIN", "zorpa_ven.pkg_container.liberar_expedicao_faturamento(:id_invoice,:id_container,1);", "END;"}));
    v.push_back(I("Container.LiberaFaturamento",
                  {"BEGIN", "zorpa_ven.pkg_container.liberar_expedicao_faturamento(:id_invoice, :id_container, 0);",
                   "END;"}));
    v.push_back(I("Container.DesfazLiberacao",
                  {"BEGIN", "zorpa_ven.pkg_container.desfazer_liberar_exped_fat(:id_container);", "END;"}));
    // The target of a move or copy: only the order's own invoices.
    v.push_back(I("Container.InvoiceDestino", {"select id_invoice from zorpa_ven.invoice ",
                                               " where numero_invoice = :numero_invoice ",
                                               "   and id_ordem_venda = :id_ordem_venda ",
                                               " order by id_invoice"}));
    v.push_back(I("Container.Move", {"UPDATE /*PROG# 7313*/ ZORPA_VEN.CONTAINER SET ID_INVOICE = :ID_INVOICE",
                                     " WHERE ID_CONTAINER = :OLD_ID_CONTAINER"}));
    v.push_back(I("Container.Copia",
                  {"BEGIN", "zorpa_ven.pkg_container.copiar(:id_container, :id_invoice_destino, :quantidade);", "END;"}));
    v.push_back(I("Container.SequenciaEmpresa",
                  {"Select /*PRG #7312*/ DISTINCT cp.sequencia_embarque",
                   "  from zorpa_ven.container_produto cp",
                   " where cp.id_container = :id_container",
                   "   and cp.codigo_empresa = :codigo_empresa"}));
    v.push_back(I("Container.MaiorSequencia", {"select max( nvl(sequencia_embarque,0) ) from zorpa_ven.container_produto",
                                               " where id_container = :id_container"}));
    v.push_back(I("Container.EmpresaExiste",
                  {"SELECT 1 FROM ZORPA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :codigo_empresa"}));
    v.push_back(I("Container.ProdutoNaOrdem",
                  {"select /*PRG# 7313*/ 1 from zorpa_ven.ordem_venda_item oi",
                   " where oi.id_ordem_venda = :id_ordem_venda",
                   "   and oi.sequencial_produto = :sequencial_produto"}));
    v.push_back(I("Container.SequenciaOutraEmpresa",
                  {"select /*PRG# 7313*/ (e.codigo_empresa || ' - ' || e.razao_social) empresa",
                   "  from zorpa_ven.container_produto cp, zorpa_fis.empresa e",
                   " where cp.id_container = :id_container",
                   "   and cp.codigo_empresa <> :codigo_empresa",
                   "   and cp.sequencia_embarque = :sequencia_embarque",
                   "   and e.codigo_empresa = cp.codigo_empresa"}));
    v.push_back(I("Container.CriteriosLinha",
                  {"select count(1) from zorpa_ven.criterio_expedicao_container",
                   " where id_container = :id_container",
                   "   and codigo_empresa = :codigo_empresa",
                   "   and sequencial_produto = :sequencial_produto"}));
    v.push_back(I("CriterioExpedicao.Soma", {" SELECT /*PROG# 7537*/ SUM(C.QUANTIDADE) QUANTIDADE       ",
                                    "   FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER C",
                                    "  WHERE C.ID_CONTAINER_PRODUTO = :id_container_produto",
                                    "    AND C.ID_CRITERIO_EXP_CONTAINER <> :id_criterio_exp_container"}));
    v.push_back(I("CriterioExpedicao.Copia",
                  {" INSERT INTO /*PROG# 7537*/ ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER ",
                   "   (ID_CRITERIO_EXP_CONTAINER, ID_CONTAINER_PRODUTO, ID_CONTAINER, CODIGO_EMPRESA,",
                   "    SEQUENCIAL_PRODUTO, DATA_INICIAL, DATA_FINAL, QUANTIDADE)",
                   " VALUES (ZORPA_VEN.SQ_CRITERIO_EXP_CONTAINER.NEXTVAL, :id_container_produto, :id_container,",
                   "    :codigo_empresa, :sequencial_produto, :data_inicial, :data_final, :quantidade)"}));
    v.push_back(I("CriterioExpedicao.RemoveCopia",
                  {"DELETE /*PROG# 7537*/ ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER ",
                   " WHERE ID_CONTAINER = :id_container",
                   "   AND CODIGO_EMPRESA = :codigo_empresa",
                   "   AND SEQUENCIAL_PRODUTO = :sequencial_produto",
                   "   AND ID_CONTAINER_PRODUTO = :id_container_produto",
                   "   AND DATA_INICIAL = :data_inicial",
                   "   AND DATA_FINAL = :data_final",
                   "   AND QUANTIDADE = :quantidade"}));
    v.push_back(I("LinhaContainer.ItemDaOrdem",
                  {"select /*PRG #8209*/ oi.sequencial_produto, oi.tipo_unidade, oi.valor_unitario, oi.valor_unitario_fob, oi.valor_frete ",
                   "     , pp.descricao_ministerio descricao_idioma",
                   "  from zorpa_ven.ordem_venda_item oi",
                   "  join zorpa_ven.produto p on p.sequencial_produto = oi.sequencial_produto",
                   "  left join zorpa_ven.produto_pcp pp on pp.sequencial_produto = p.sequencial_produto",
                   "                                    and pp.id_idioma = :id_idioma",
                   " where oi.id_ordem_venda = :id_ordem_venda",
                   "   and p.codigo_produto = :codigo_produto",
                   " order by oi.id_ordem_venda_item"}));
    // The criteria window: the line's criteria, their writes, and the
    // container's lines with the tick of the current criterion.
    v.push_back(I("Q_CriterioExpedicao",
                  {"SELECT /*PROG# 7537*/ C.ID_CRITERIO_EXP_CONTAINER, C.ID_CONTAINER_PRODUTO, C.ID_CONTAINER,",
                   "       C.CODIGO_EMPRESA, C.SEQUENCIAL_PRODUTO, C.DATA_INICIAL, C.DATA_FINAL, C.QUANTIDADE,",
                   "       C.USUARIO_CRIACAO",
                   "  FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER C",
                   " WHERE C.ID_CONTAINER_PRODUTO = :ID_CONTAINER_PRODUTO",
                   " ORDER BY C.DATA_INICIAL, C.ID_CRITERIO_EXP_CONTAINER"}));
    v.push_back(I("Upd_CriterioExpedicaoInsert",
                  {"INSERT /*PROG# 7537*/ INTO ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER",
                   "  (ID_CRITERIO_EXP_CONTAINER, ID_CONTAINER_PRODUTO, ID_CONTAINER, CODIGO_EMPRESA, SEQUENCIAL_PRODUTO,",
                   "   DATA_INICIAL, DATA_FINAL, QUANTIDADE, USUARIO_CRIACAO)",
                   "VALUES (:ID_CRITERIO_EXP_CONTAINER, :ID_CONTAINER_PRODUTO, :ID_CONTAINER, :CODIGO_EMPRESA,",
                   "   :SEQUENCIAL_PRODUTO, :DATA_INICIAL, :DATA_FINAL, :QUANTIDADE, :USUARIO_CRIACAO)"}));
    v.push_back(I("Upd_CriterioExpedicaoModify",
                  {"UPDATE /*PROG# 7537*/ ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER",
                   "   SET DATA_INICIAL = :DATA_INICIAL, DATA_FINAL = :DATA_FINAL, QUANTIDADE = :QUANTIDADE,",
                   "       USUARIO_CRIACAO = :USUARIO_CRIACAO",
                   " WHERE ID_CRITERIO_EXP_CONTAINER = :OLD_ID_CRITERIO_EXP_CONTAINER"}));
    v.push_back(I("Upd_CriterioExpedicaoDelete",
                  {"DELETE /*PROG# 7537*/ FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER",
                   " WHERE ID_CRITERIO_EXP_CONTAINER = :OLD_ID_CRITERIO_EXP_CONTAINER"}));
    v.push_back(I("Q_ProdutosCriterio",
                  {"SELECT /*PROG# 7537*/ CP.ID_CONTAINER_PRODUTO, CP.ID_CONTAINER, CP.CODIGO_EMPRESA,",
                   "       CP.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO,",
                   "       CASE WHEN EXISTS (SELECT 1 FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER C",
                   "                          WHERE C.ID_CONTAINER = CP.ID_CONTAINER",
                   "                            AND C.CODIGO_EMPRESA = CP.CODIGO_EMPRESA",
                   "                            AND C.SEQUENCIAL_PRODUTO = CP.SEQUENCIAL_PRODUTO",
                   "                            AND C.DATA_INICIAL = :data_inicial",
                   "                            AND C.DATA_FINAL = :data_final",
                   "                            AND C.QUANTIDADE = :quantidade) THEN 1 ELSE 0 END ALTERAR",
                   "  FROM ZORPA_VEN.CONTAINER_PRODUTO CP, ZORPA_VEN.PRODUTO P",
                   " WHERE P.SEQUENCIAL_PRODUTO = CP.SEQUENCIAL_PRODUTO",
                   "   AND CP.ID_CONTAINER = :id_container",
                   " ORDER BY CP.ID_CONTAINER, CP.CODIGO_EMPRESA, P.DESCRICAO"}));
    return v;
}

db::BindValue B(const char* nome, const rtl::Variant& v)
{
    return db::BindValue{QString::fromLatin1(nome), v};
}

std::vector<std::vector<rtl::Variant>> linhas(db::Database& base, const char* nome, const db::BindList& binds)
{
    auto cursor = base.connection().openCursor(Sql(QString::fromLatin1(nome)).texto(), binds);
    std::vector<std::vector<rtl::Variant>> r;
    std::vector<rtl::Variant> l;
    while (cursor->next(l)) r.push_back(l);
    return r;
}

rtl::Variant primeiro(db::Database& base, const char* nome, const db::BindList& binds)
{
    const auto r = linhas(base, nome, binds);
    return r.empty() || r[0].empty() ? rtl::Variant::null() : r[0][0];
}

void executa(db::Database& base, const char* nome, db::BindList binds)
{
    base.connection().execute(Sql(QString::fromLatin1(nome)).texto(), binds);
}

bool vazio(const rtl::Variant& v)
{
    return v.isNullOrEmpty() || v.toString().trimmed().isEmpty();
}

double numero(const rtl::Variant& v)
{
    return vazio(v) ? 0.0 : v.toDouble();
}

// A quantity as the messages show it: "1001", "1000,5".
QString textoQuantidade(double v)
{
    if (std::fabs(v - std::round(v)) < 1e-9) return QString::number(qint64(std::llround(v)));
    QString t = QString::number(v, 'f', 6);
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    return t.replace(u'.', u',');
}

}  // namespace

const std::vector<Instrucao>& CatalogoContainers()
{
    static const std::vector<Instrucao> c = montaContainers();
    return c;
}

// ---------------------------------------------------------------- release

const QString kLiberarExpedicao = u"Liberar para expedição"_s;
const QString kDesfazerExpedicao = u"Desfazer liberação para expedição"_s;
const QString kLiberarFaturamento = u"Liberar para o Faturamento"_s;
const QString kDesfazerFaturamento = u"Desfazer liberação para o Faturamento"_s;

BotoesLiberacao RegraBotoesLiberacao(bool containerAberto, const QString& tipoEstufagem,
                                     const rtl::Variant& iniciouExpedicao, const rtl::Variant& numeroNota,
                                     const rtl::Variant& sequencialPedido)
{
    BotoesLiberacao b;
    b.liberado = !sequencialPedido.isNullOrEmpty();
    b.hintExpedicao = b.liberado ? kDesfazerExpedicao : kLiberarExpedicao;
    b.hintFaturamento = b.liberado ? kDesfazerFaturamento : kLiberarFaturamento;
    const QChar tipo = tipoEstufagem.isEmpty() ? QChar() : tipoEstufagem.at(0).toUpper();
    b.expedicao = containerAberto && (tipo == u'L' || tipo == u'A') && numero(iniciouExpedicao) == 0;
    b.faturamento = containerAberto && (tipo == u'T' || tipo == u'A') && vazio(numeroNota);
    return b;
}

BotoesLiberacao SituacaoLiberacao::botoes() const
{
    if (!existe) {
        BotoesLiberacao b = RegraBotoesLiberacao(false, {}, {}, {}, sequencialPedido);
        return b;
    }
    return RegraBotoesLiberacao(true, tipoEstufagem, iniciouExpedicao, nota, sequencialPedido);
}

bool SituacaoLiberacao::liberado() const
{
    return numero(sequencialPedido) != 0;
}

SituacaoLiberacao LeContainerLiberacao(db::Database& base, double idContainer)
{
    SituacaoLiberacao s;
    const auto r = linhas(base, "Container.Liberacao", {B("id_container", idContainer)});
    if (r.empty()) return s;
    s.existe = true;
    s.tipoEstufagem = r[0][0].toString();
    s.sequencialPedido = r[0][1];
    s.numeroContainer = r[0][2].toString();
    s.idInvoice = r[0][3];
    s.nota = r[0][4];
    s.iniciouExpedicao = r[0][5];
    return s;
}

void LiberaContainer(db::Database& base, double idInvoice, double idContainer, bool paraExpedicao)
{
    executa(base, paraExpedicao ? "Container.LiberaExpedicao" : "Container.LiberaFaturamento",
            {B("id_invoice", idInvoice), B("id_container", idContainer)});
}

void DesfazLiberacaoContainer(db::Database& base, double idContainer)
{
    executa(base, "Container.DesfazLiberacao", {B("id_container", idContainer)});
}

QString FaltaOrigemFaturamento(const rtl::Variant& portoOrigem, const QString& modoTransporte)
{
    if (!vazio(portoOrigem)) return {};
    const QString inicio = u"Antes de liberar o container para o faturamento, é necessário informar o "_s;
    if (modoTransporte == u"M"_s) return inicio + u"Porto Origem da invoice!"_s;
    if (modoTransporte == u"A"_s) return inicio + u"Aeroporto Origem da invoice!"_s;
    return inicio + u"Local de Embarque da invoice!"_s;
}

QString PerguntaLiberacao(bool paraExpedicao, bool liberado, const QString& numeroContainer)
{
    if (paraExpedicao)
        return (liberado ? u"Deseja cancelar a liberação da expedição do container "_s
                         : u"Deseja liberar para expedição o container "_s) + numeroContainer + u" ?"_s;
    return (liberado ? u"Deseja cancelar a liberação do faturamento do container "_s
                     : u"Deseja liberar para o faturamento o container "_s) + numeroContainer + u" ?"_s;
}

QString SucessoLiberacao(bool paraExpedicao, bool liberado)
{
    if (paraExpedicao)
        return liberado ? u"Cancelado a liberação da expedição com sucesso !"_s : u"Liberado para expedição com sucesso !"_s;
    return liberado ? u"Cancelado a liberação do faturamento com sucesso !"_s : u"Liberado para o faturamento com sucesso !"_s;
}

QString ProblemaLiberacaoExpedicao(bool liberado)
{
    return liberado ? u"Problemas ao cancelar a liberação da expedição!"_s
                    : u"Problemas ao Liberar o Container para expedição !"_s;
}

// ---------------------------------------------------------------- container row

const std::vector<PadraoContainer>& PadroesNovoContainer()
{
    static const std::vector<PadraoContainer> p = {
        {u"VALOR_TAXA_CAMBIO"_s, 0},  {u"VALOR_PREVISTO"_s, 0},  {u"VALOR_ADIANTAMENTO"_s, 0},
        {u"INICIOU_EXPEDICAO"_s, 0},  {u"SD_RE_DIFERENTE_INVOICE"_s, 0}, {u"VALOR_FRETE"_s, 0},
        {u"VALOR_SEGURO"_s, 0},       {u"DESTACA_FRETE_SEGURO_NOTA"_s, 0}, {u"FATURAMENTO_ANTECIPADO"_s, 0},
        {u"EXPORTACAO_INDIRETA"_s, 0}, {u"TIPO_ESTUFAGEM"_s, u"L"_s}, {u"DESC_TIPO_ESTUFAGEM"_s, u"Local"_s},
        {u"CAMBIO"_s, u"M"_s},
    };
    return p;
}

QString TipoEstufagemDaDescricao(const QString& descricao)
{
    if (descricao == u"Local"_s) return u"L"_s;
    if (descricao == u"Armazem"_s) return u"T"_s;
    return u"A"_s;
}

QString DescricaoTipoEstufagem(const QString& tipo)
{
    if (tipo == u"L"_s) return u"Local"_s;
    if (tipo == u"T"_s) return u"Armazem"_s;
    return u"Ambos"_s;
}

Recusa ChecaPostContainer(const ContainerPost& c)
{
    if (c.tipoEstufagem == u"T"_s &&
        (vazio(c.armazem) || vazio(c.transportadora) || vazio(c.placa) || vazio(c.lacre)))
        return {u"Os campos: Armazenagem, Transportadora, Placa do Veículo e Lacre são obrigatórios! "
                 "Verifique se todos estão preenchidos! "_s,
                true};
    if (numero(c.exportacaoIndireta) == 1 && vazio(c.fornecedorIndireto))
        return {u"Este Container está marcado como Exportação Indireta e não foi informado o Fornecedor! "
                 "Por favor, verifique! "_s,
                true};
    return {};
}

// ---------------------------------------------------------------- move and copy

const QString kInvoiceInvalida = u"Invoice inválida !"_s;
const QString kInvoiceAmbigua = u"Existe mais de uma invoice com este número nesta ordem de venda !"_s;
const QString kContainerJaNaInvoice = u"Este container já pertence a esta invoice !"_s;
const QString kContainerMovido = u"Container movido de invoice com sucesso !"_s;
const QString kCopiaEfetuada = u"Cópia efetuada com sucesso !"_s;

InvoiceDestino LocalizaInvoiceDestino(db::Database& base, double idOrdemVenda, const QString& numero)
{
    InvoiceDestino d;
    const auto r = linhas(base, "Container.InvoiceDestino",
                          {B("numero_invoice", numero.trimmed()), B("id_ordem_venda", idOrdemVenda)});
    if (r.empty())
        d.erro = kInvoiceInvalida;
    else if (r.size() > 1)
        d.erro = kInvoiceAmbigua;
    else
        d.idInvoice = r[0][0];
    return d;
}

QString SqlPesquisaInvoiceDestino(double idOrdemVenda)
{
    return u"SELECT numero_invoice \"Invoice\", numero_reserva \"Reserva\", nome_navio \"Navio\", numero_bl \"No. BL\" "
           "FROM zorpa_ven.invoice WHERE id_ordem_venda = "_s +
           QString::number(idOrdemVenda, 'f', 0);
}

QString ChecaMovimentoContainer(const rtl::Variant& idInvoiceAtual, const rtl::Variant& idInvoiceDestino)
{
    if (vazio(idInvoiceDestino)) return kInvoiceInvalida;
    if (!vazio(idInvoiceAtual) && idInvoiceAtual.toDouble() == idInvoiceDestino.toDouble()) return kContainerJaNaInvoice;
    return {};
}

void MoveContainer(db::Database& base, double idContainer, double idInvoiceDestino)
{
    executa(base, "Container.Move", {B("ID_INVOICE", idInvoiceDestino), B("OLD_ID_CONTAINER", idContainer)});
}

void CopiaContainer(db::Database& base, double idContainer, double idInvoiceDestino, int quantidade)
{
    if (quantidade < kMinCopias || quantidade > kMaxCopias)
        throw rtl::Exception(u"Informe uma quantidade de ocorrências entre 1 e 9999!"_s);
    executa(base, "Container.Copia",
            {B("id_container", idContainer), B("id_invoice_destino", idInvoiceDestino), B("quantidade", quantidade)});
}

// ---------------------------------------------------------------- product lines

rtl::Variant SugereSequenciaEmpresa(db::Database& base, double idContainer, const rtl::Variant& codigoEmpresa)
{
    const auto r = linhas(base, "Container.SequenciaEmpresa",
                          {B("id_container", idContainer), B("codigo_empresa", codigoEmpresa)});
    if (!r.empty() && !r[0][0].isNullOrEmpty()) return r[0][0];
    return rtl::Variant(numero(primeiro(base, "Container.MaiorSequencia", {B("id_container", idContainer)})) + 1);
}

Recusa ChecaLinhaContainer(db::Database& base, const LinhaContainer& l)
{
    if (vazio(l.codigoEmpresa) ||
        primeiro(base, "Container.EmpresaExiste", {B("codigo_empresa", l.codigoEmpresa)}).isNullOrEmpty())
        return {u"Informe uma empresa válida !"_s, false};
    if (vazio(l.sequenciaEmbarque)) return {u"Informe uma sequência de produção válida !"_s, false};
    if (primeiro(base, "Container.ProdutoNaOrdem",
                 {B("id_ordem_venda", l.idOrdemVenda), B("sequencial_produto", l.sequencialProduto)})
            .isNullOrEmpty())
        return {u"Produto inexistente nesta ordem de venda !"_s, true};
    const rtl::Variant outra = primeiro(base, "Container.SequenciaOutraEmpresa",
                                        {B("id_container", l.idContainer), B("codigo_empresa", l.codigoEmpresa),
                                         B("sequencia_embarque", l.sequenciaEmbarque)});
    if (!outra.isNullOrEmpty())
        return {u"A sequência "_s + textoQuantidade(numero(l.sequenciaEmbarque)) + u" já foi informada para a empresa "_s +
                    outra.toString() + u"\rInforme uma seqência posterior ainda não usada!"_s,
                false};
    return {};
}

QString CriteriosDaLinha(db::Database& base, const LinhaContainer& l)
{
    const double n = numero(primeiro(base, "Container.CriteriosLinha",
                                     {B("id_container", l.idContainer), B("codigo_empresa", l.codigoEmpresa),
                                      B("sequencial_produto", l.sequencialProduto)}));
    return n > 0 ? u"Sim"_s : u"Não"_s;
}

Recusa ChecaExclusaoLinha(db::Database& base, const LinhaContainer& l)
{
    if (CriteriosDaLinha(base, l).toUpper() == u"SIM"_s)
        return {u"Existe \"critério de expedição\" lançado para esse Item!\rRemova os critérios para poder excluir o Item."_s,
                false};
    return {};
}

double QuantidadeTotalLinha(const QString& tipoUnidade, const rtl::Variant& quantidade,
                            const rtl::Variant& quantidadeExpedido, const rtl::Variant& pesoExpedido)
{
    if (vazio(quantidadeExpedido) && vazio(pesoExpedido)) return numero(quantidade);
    return tipoUnidade == u"P"_s ? numero(pesoExpedido) : numero(quantidadeExpedido);
}

TotaisLinha CalculaTotalProduto(double q, double valor, double valorUnitarioFob, double valorDescontoTransferencia,
                                bool utilizaValorBaseFob)
{
    TotaisLinha t;
    t.valorTotal = q * valor;
    t.valorTotalTransferencia = (valor - valorDescontoTransferencia) * q;
    if (utilizaValorBaseFob) {
        t.valorTotalFob = q * valorUnitarioFob;
        t.valorTotalFobTransferencia = (valorUnitarioFob - valorDescontoTransferencia) * q;
    }
    return t;
}

const QString kCriteriosImpedemProduto =
    u"Existe \"critério de expedição\" lançado para esse Item!\rRemova os critérios para poder alterar o produto ou a empresa."_s;

HabilitacaoLinha RegraHabilitacaoLinha(const rtl::Variant& numeroNota, const rtl::Variant& notaSaida,
                                       const QString& tipoEstufagem, const QString& descTipoEstufagem,
                                       double parametroKnra, double permiteAlterarValor)
{
    HabilitacaoLinha h;
    const bool aberto = vazio(numeroNota) && vazio(notaSaida);
    h.campos = aberto;
    h.criterios = aberto || parametroKnra == 1;
    h.localExpedicao = aberto && descTipoEstufagem == u"Ambos"_s;
    h.estufado = aberto && tipoEstufagem == u"T"_s;
    h.precos = permiteAlterarValor == 1;
    return h;
}

ItemDaOrdem ItemDaOrdemPorCodigo(db::Database& base, const rtl::Variant& idOrdemVenda, const QString& codigoProduto,
                                 const rtl::Variant& idIdioma)
{
    ItemDaOrdem i;
    const auto r = linhas(base, "LinhaContainer.ItemDaOrdem",
                          {B("id_idioma", idIdioma), B("id_ordem_venda", idOrdemVenda),
                           B("codigo_produto", codigoProduto)});
    if (r.empty()) return i;
    i.existe = true;
    i.sequencialProduto = r[0][0];
    i.tipoUnidade = r[0][1];
    i.valorUnitario = r[0][2];
    i.valorUnitarioFob = r[0][3];
    i.valorFrete = r[0][4];
    i.descricaoIdioma = r[0][5];
    return i;
}

// ---------------------------------------------------------------- shipping criteria

Recusa ChecaCriterio(db::Database& base, const rtl::Variant& idContainerProduto, double quantidadeLinha, const CriterioExpedicao& c)
{
    if (vazio(c.dataInicial) || vazio(c.dataFinal) || numero(c.quantidade) <= 0)
        return {u"Informe todos os dados para poder gravar o registro !"_s, false};
    if (c.dataInicial.toDouble() > c.dataFinal.toDouble())
        return {u"A Data Final deverá ser maior que a Data Inicial! "_s, true};
    const double outros = numero(primeiro(
        base, "CriterioExpedicao.Soma",
        {B("id_container_produto", idContainerProduto),
         B("id_criterio_exp_container", vazio(c.id) ? rtl::Variant(-1.0) : c.id)}));
    const double soma = outros + numero(c.quantidade);
    // Quantities carry three decimals: compare in thousandths.
    if (std::llround(soma * 1000) > std::llround(quantidadeLinha * 1000))
        return {u"A Soma das Quantidades informada nos critérios("_s + textoQuantidade(soma) +
                    u") ultrapassou a quantidade do item do container("_s + textoQuantidade(quantidadeLinha) + u")!"_s,
                false};
    return {};
}

void CopiaCriterioParaLinha(db::Database& base, const CriterioExpedicao& c, const LinhaContainer& alvo)
{
    executa(base, "CriterioExpedicao.Copia",
            {B("id_container_produto", alvo.idContainerProduto), B("id_container", alvo.idContainer),
             B("codigo_empresa", alvo.codigoEmpresa), B("sequencial_produto", alvo.sequencialProduto),
             B("data_inicial", c.dataInicial), B("data_final", c.dataFinal), B("quantidade", c.quantidade)});
}

void RemoveCopiaCriterio(db::Database& base, const CriterioExpedicao& c, const LinhaContainer& alvo)
{
    executa(base, "CriterioExpedicao.RemoveCopia",
            {B("id_container_produto", alvo.idContainerProduto), B("id_container", alvo.idContainer),
             B("codigo_empresa", alvo.codigoEmpresa), B("sequencial_produto", alvo.sequencialProduto),
             B("data_inicial", c.dataInicial), B("data_final", c.dataFinal), B("quantidade", c.quantidade)});
}

}  // namespace ov
