/*
 * Settles one receivable title or one pre-dated cheque with one or more identified credits. The
 * load functions build a DocumentoPorTitulo holding the open amount, proposed values and default
 * accounts; it goes back, with the credits to use, to baixaPorTitulo. That function checks the
 * totals, reads the document again inside its transaction, splits the values among the credits
 * through rateiaPorTitulo and inserts the movement and link rows. Amounts are whole cents from
 * loading until they are bound to the inserts, so equality tests on them are exact. Refusals are
 * raised as ErroCredito, and nothing is committed before the last statement of the settlement.
 */
#include "finance/creditid/PorTitulo.h"

#include "db/Transaction.h"
#include "finance/creditid/RotinasInternas.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace creditid {

using namespace interno;

// Used for a difference in either direction: the credits must add up exactly to the net amount,
// with no tolerance of a cent.
const QString kMsgSomaTitulo = u"A soma dos créditos excede ou é inferior ao valor líquido do título. Verifique!"_s;
const QString kMsgSomaCheque = u"A soma dos créditos excede ou é inferior ao valor líquido do cheque. Verifique!"_s;

namespace {

// Null and empty columns both come out as an empty string, so callers need no null test for number
// and species.
QString texto(const rtl::Variant& v) { return v.isNullOrEmpty() ? QString() : v.toString(); }

// total / n in cents, halves away from zero.
Centavos parte(Centavos total, int64_t n)
{
    // The sign is taken off first because integer division truncates toward zero; adding n to the
    // doubled amount would otherwise round negatives the wrong way.
    const Centavos a = total < 0 ? -total : total;
    // Adding half the divisor before dividing rounds to nearest: 200 cents over 3 gives (400 + 3)
    // / 6 = 67, and 10 over 4 gives (20 + 4) / 8 = 3. n must not be zero; rateiaPorTitulo returns
    // early for an empty list.
    const Centavos q = (2 * a + n) / (2 * n);
    return total < 0 ? -q : q;
}

}  // namespace

// An indice of 0 means the title's own currency; another value asks for the title to be valued in
// that currency. baixaPorTitulo calls this again with the index already resolved, so both readings
// use the same currency.
DocumentoPorTitulo carregaTituloPorTitulo(db::Connection& conn, int64_t empresa, int64_t titulo, double dataBase,
                                          int64_t indice)
{
    auto t = linha(conn,
                   u"/*PRG # 6746*/ SELECT NUMERO_TITULO, CODIGO_ESPECIE, DATA_VENCIMENTO, VALOR, CODIGO_INDICE, DESCONTO, "
                   "ABATIMENTO, DATA_DESCONTO, DATA_VENCIMENTO_ORIGINAL, NVL(SITUACAO_APROVACAO, 'A') "
                   "FROM ZORPA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t AND DATA_BAIXA IS NULL "
                   "AND ZORPA.PERMISSAO_EMPRESA(CODIGO_EMPRESA_LOCAL) = 1"_s,
                   {b("t", titulo)});
    // A title that is missing, already settled or in a company the user has no permission for
    // gives the same message, since the query filters on all three.
    if (!t) throw ErroCredito(u"Título não encontrado."_s);
    // The query turns a null approval status into 'A', so a title without one counts as approved.
    if ((*t)[9].toString() != QLatin1String("A"))
        throw ErroCredito(kMsgTituloNaoAutorizado);
    auto p = parametros(conn, empresa);
    if (!p) throw ErroCredito(u"Parâmetros Financeiros inexistente nesta empresa!"_s);
    // Dates are day numbers with the time as a fraction; dropping it makes the interest and
    // open-amount calls work on whole days.
    const double base = std::floor(dataBase);
    // The first four values are as of the base date; the fifth is the open amount on the
    // database's current day, kept apart as abertoDia.
    auto v = linha(conn,
                   u"SELECT ZORPA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:t, :d), "
                   "ZORPA_FIN.PKG_TITULO_RECEBER.VALOR_MULTA(:t, :d), ZORPA_FIN.PKG_TITULO_RECEBER.VALOR_MORA(:t, :d), "
                   "ZORPA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(:t, :d), "
                   "ZORPA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:t, TRUNC(SYSDATE)) FROM DUAL"_s,
                   {b("t", titulo), b("d", base)});
    DocumentoPorTitulo d;
    d.chave = titulo;
    d.dataBase = base;
    d.numero = texto((*t)[0]);
    d.especie = texto((*t)[1]);
    d.vencimento = num((*t)[2]);
    const int64_t indiceTitulo = (*t)[4].toInt64();
    d.indice = indice == 0 ? indiceTitulo : indice;
    // A title in another currency is valued in the credits' one, as the detail window does.
    if (d.indice != indiceTitulo && !valor(conn, u"SELECT MOEDA_ESTRANGEIRA1 FROM ZORPA.CONFIG_ZORPA"_s, {}).isNullOrEmpty())
        d.cotacao = valor(conn, u"SELECT ZORPA_FIN.CONVERSAO_MOEDAS(:de, :para, :d, 'R') FROM DUAL"_s,
                          {b("de", indiceTitulo), b("para", d.indice), b("d", base)})
                        .toDouble();
    // The values stay as unrounded doubles here, converted by the rate, and calculaRecebimento
    // receives them that way. The discount is a percentage and therefore takes no rate.
    ValoresTitulo vt;
    vt.aberto = num((*v)[0]) * d.cotacao;
    vt.multa = num((*v)[1]) * d.cotacao;
    vt.mora = num((*v)[2]) * d.cotacao;
    vt.atualizado = num((*v)[3]) * d.cotacao;
    vt.descontoPercentual = num((*t)[5]);
    vt.abatimento = num((*t)[6]);
    if (!(*t)[7].isNullOrEmpty()) vt.dataDesconto = (*t)[7].toDouble();
    // Counted from the original due date, not the current one: base day 45010 against 45000 gives
    // 10 days late, and a due date still ahead gives a negative number.
    if (!(*t)[8].isNullOrEmpty()) vt.diasAtraso = static_cast<int>(base - std::floor((*t)[8].toDouble()));
    // Converted first and rounded once afterwards, so the rate is not applied to an amount already
    // rounded.
    d.valor = centavos(num((*t)[3]) * d.cotacao);
    d.aberto = centavos(vt.aberto);
    d.abertoDia = centavos(num((*v)[4]) * d.cotacao);
    // Tested in cents, so a remainder that rounds to zero is refused like a title that does not
    // exist.
    if (d.aberto <= 0) throw ErroCredito(u"Título não encontrado."_s);
    // The switches are read by column position from parametros: 0 to 3 are the default accounts, 4
    // to 11 these flags. A change in that query's column order must be repeated here.
    ChavesParametros ch;
    ch.multa1 = liga((*p)[4]);
    ch.mora1 = liga((*p)[5]);
    ch.multa2 = liga((*p)[6]);
    ch.mora2 = liga((*p)[7]);
    ch.descontoAte1 = liga((*p)[8]);
    ch.abatimento1 = liga((*p)[9]);
    ch.descontoAte2 = liga((*p)[10]);
    ch.abatimento2 = liga((*p)[11]);
    d.receita.valores = calculaRecebimento(vt, ch, base);
    // The defaults are kept even for slots with no amount, while the receipt below carries an
    // account only where its amount is not zero.
    d.padrao.contaAcrescimo1 = (*p)[0];
    d.padrao.contaAcrescimo2 = (*p)[1];
    d.padrao.contaDesconto1 = (*p)[2];
    d.padrao.contaDesconto2 = (*p)[3];
    const auto contaPadrao = [](Centavos v, const rtl::Variant& c) { return v != 0 ? c : rtl::Variant::null(); };
    d.receita.contaAcrescimo1 = contaPadrao(d.receita.valores.acrescimo1, (*p)[0]);
    d.receita.contaAcrescimo2 = contaPadrao(d.receita.valores.acrescimo2, (*p)[1]);
    d.receita.contaDesconto1 = contaPadrao(d.receita.valores.desconto1, (*p)[2]);
    d.receita.contaDesconto2 = contaPadrao(d.receita.valores.desconto2, (*p)[3]);
    return d;
}

// Unlike the title, the cheque must belong to the selected company as well as be permitted to the
// user, and its amounts are not converted to another currency.
DocumentoPorTitulo carregaChequePorTitulo(db::Connection& conn, int64_t empresa, int64_t cheque, double dataBase)
{
    auto c = linha(conn,
                   u"/*PRG # 6746*/ SELECT NUMERO_CHEQUE, CODIGO_ESPECIE, VENCIMENTO, VALOR, CODIGO_INDICE "
                   "FROM ZORPA_FIN.CHEQUE_PRE WHERE SEQUENCIAL_CHEQUE_PRE = :c AND DATA_BAIXA IS NULL "
                   "AND CODIGO_EMPRESA_LOCAL = :e AND ZORPA.PERMISSAO_EMPRESA(CODIGO_EMPRESA_LOCAL) = 1"_s,
                   {b("c", cheque), b("e", empresa)});
    if (!c) throw ErroCredito(u"Cheque Inexistente nesta empresa!"_s);
    auto p = parametros(conn, empresa);
    if (!p) throw ErroCredito(u"Parâmetros Financeiros inexistente nesta empresa!"_s);
    const double base = std::floor(dataBase);
    auto v = linha(conn,
                   u"SELECT ZORPA_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO(:c, :d), "
                   "ZORPA_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO(:c, TRUNC(SYSDATE)) FROM DUAL"_s,
                   {b("c", cheque), b("d", base)});
    DocumentoPorTitulo d;
    d.cheque = true;
    d.chave = cheque;
    d.dataBase = base;
    d.numero = texto((*c)[0]);
    d.especie = texto((*c)[1]);
    d.vencimento = num((*c)[2]);
    d.valor = centavos(num((*c)[3]));
    d.indice = (*c)[4].toInt64();
    d.aberto = centavos(num((*v)[0]));
    d.abertoDia = centavos(num((*v)[1]));
    if (d.aberto <= 0) throw ErroCredito(u"Cheque Inexistente nesta empresa!"_s);
    // No surcharge or discount is proposed for a cheque: gross and net both start as the whole
    // open amount, and the receipt's accounts are left unset.
    d.receita.valores.bruto = d.receita.valores.liquido = d.aberto;
    d.padrao.contaAcrescimo1 = (*p)[0];
    d.padrao.contaAcrescimo2 = (*p)[1];
    d.padrao.contaDesconto1 = (*p)[2];
    d.padrao.contaDesconto2 = (*p)[3];
    return d;
}

// Checks the slots in a fixed order and drops the accounts that contaDoSlot returns. Slots with a
// zero amount are passed too, whereas baixaPorTitulo skips them.
void verificaContasPorTitulo(db::Connection& conn, int64_t empresa, const ReceitaTitulo& r)
{
    contaDoSlot(conn, r.contaAcrescimo1, empresa, u"acréscimo 1"_s);
    contaDoSlot(conn, r.contaAcrescimo2, empresa, u"acréscimo 2"_s);
    contaDoSlot(conn, r.contaDesconto1, empresa, u"desconto 1"_s);
    contaDoSlot(conn, r.contaDesconto2, empresa, u"desconto 2"_s);
}

Centavos disponivelCredito(db::Connection& conn, int64_t idCredito) { return totaisCredito(conn, idCredito).pendente(); }

// Splits surcharges and discounts evenly by number of credits, not by their size, and derives each
// gross from the credit's net. The parts add up to the totals exactly, to the cent. Totals must
// not be negative; baixaPorTitulo refuses those beforehand.
std::vector<Parcela> rateiaPorTitulo(const Recebimento& total, const std::vector<Centavos>& liquidos)
{
    const int64_t n = int64_t(liquidos.size());
    std::vector<Parcela> partes;
    if (n == 0) return partes;
    // The slot order, surcharge 1 and 2 then discount 1 and 2, is shared by t, quota, posto and
    // alvo.
    const Centavos t[4] = {total.acrescimo1, total.acrescimo2, total.desconto1, total.desconto2};
    Centavos quota[4], posto[4] = {0, 0, 0, 0};
    for (int s = 0; s < 4; ++s) quota[s] = parte(t[s], n);
    for (int64_t k = 0; k < n; ++k) {
        const bool ultimo = k == n - 1;
        // The share plus whatever the earlier credits could not carry, never past the total;
        // the last credit takes the rest.
        Centavos alvo[4];
        // Targets are cumulative, less what is already placed, so rounding never accumulates. 200
        // cents over 3 credits gives 67, 67, 66. With 2 cents over 4 the quota rounds up to 1, and
        // the cap at the total gives 1, 1, 0, 0.
        for (int s = 0; s < 4; ++s)
            alvo[s] = (ultimo ? t[s] : std::min(quota[s] * (k + 1), t[s])) - posto[s];
        Parcela p;
        p.liquido = liquidos[size_t(k)];
        p.desconto1 = alvo[2];
        p.desconto2 = alvo[3];
        // The most surcharge this credit can hold before its gross would turn negative; discounts
        // raise the gross and so make room.
        const Centavos cabe = std::max<Centavos>(0, p.liquido + p.desconto1 + p.desconto2);
        // Surcharge 1 takes the room first and surcharge 2 gets what is left. With 1000 of
        // surcharge 1 over nets of 300 and 5000, the first credit takes 300 instead of 500 and the
        // second carries the remaining 700.
        p.acrescimo1 = std::clamp<Centavos>(alvo[0], 0, cabe);
        p.acrescimo2 = std::clamp<Centavos>(alvo[1], 0, cabe - p.acrescimo1);
        // No later credit exists to carry a remainder, so surcharge that does not fit here would
        // be lost from the total.
        if (ultimo && (p.acrescimo1 != alvo[0] || p.acrescimo2 != alvo[1]))
            throw ErroCredito(u"Os acréscimos do título são maiores que o que os créditos comportam. Verifique!"_s);
        p.bruto = p.liquido + p.desconto1 + p.desconto2 - p.acrescimo1 - p.acrescimo2;
        posto[0] += p.acrescimo1;
        posto[1] += p.acrescimo2;
        posto[2] += p.desconto1;
        posto[3] += p.desconto2;
        partes.push_back(p);
    }
    return partes;
}

// The amounts written are those in doc, as the user left them; the second reading of the document
// serves only to check them.
void baixaPorTitulo(db::Connection& conn, int64_t empresa, const DocumentoPorTitulo& doc,
                    const std::vector<CreditoUsado>& creditos)
{
    const Recebimento& r = doc.receita.valores;
    if (creditos.empty()) throw ErroCredito(u"Nenhum crédito adicionado!"_s);
    Centavos soma = 0;
    for (const CreditoUsado& u : creditos) soma += u.valor;
    // This equality is also what lets the credits' used amounts serve as the nets of the split.
    if (soma != r.liquido) throw ErroCredito(doc.cheque ? kMsgSomaCheque : kMsgSomaTitulo);
    recusaNegativos({r.bruto, r.liquido, r.acrescimo1, r.acrescimo2, r.desconto1, r.desconto2});
    // With this identity and the sum above, the grosses of the parts add up to the document's
    // gross: 1000 + 50 - 30 = 1020 net, whichever way it is split.
    if (r.bruto + r.acrescimo1 + r.acrescimo2 - r.desconto1 - r.desconto2 != r.liquido)
        throw ErroCredito(u"O valor líquido deve ser o bruto mais os acréscimos menos os descontos!"_s);

    db::TransactionGuard g(conn);
    std::vector<Credito> cs;
    for (const CreditoUsado& u : creditos) {
        const Credito c = travaCredito(conn, u.idCredito);
        if (c.empresa != empresa) throw ErroCredito(u"Crédito %1 não pertence à empresa selecionada!"_s.arg(c.id));
        // Each entry is compared with the pending amount on its own, so two entries of 80 on a
        // credit with 100 pending would both pass if repeats were allowed.
        if (std::any_of(cs.begin(), cs.end(), [&](const Credito& o) { return o.id == c.id; }))
            throw ErroCredito(u"Crédito %1 adicionado mais de uma vez!"_s.arg(c.id));
        if (u.valor <= 0) throw ErroCredito(u"O valor a usar do crédito %1 deve ser maior que zero!"_s.arg(c.id));
        if (u.valor > totais(conn, c.id, c.valor, c.movimento).pendente())
            throw ErroCredito(u"O valor digitado é maior que o valor em aberto do crédito, favor corrigir."_s);
        // Used amounts are subtracted from the credit and from the document without conversion, so
        // both must be in one currency.
        if (c.indice != doc.indice)
            throw ErroCredito(doc.cheque ? u"Moeda do Cheque e da Conta Corrente devem ser iguais !"_s
                                         : u"Os créditos devem estar na moeda em que o título foi calculado. "
                                           "Escolha o título novamente."_s);
        cs.push_back(c);
    }

    // The document is read again under its lock: what another session settled meanwhile counts.
    DocumentoPorTitulo atual;
    // The update changes no value; it holds the row until the transaction ends. It must come
    // before the reading, or another session could settle the document between the two. A document
    // fully settled meanwhile makes the load itself raise.
    if (doc.cheque) {
        executa(conn, u"UPDATE ZORPA_FIN.CHEQUE_PRE SET VALOR = VALOR WHERE SEQUENCIAL_CHEQUE_PRE = :c"_s,
                {b("c", doc.chave)});
        atual = carregaChequePorTitulo(conn, empresa, doc.chave, doc.dataBase);
    } else {
        executa(conn, u"UPDATE ZORPA_FIN.TITULO_RECEBER SET VALOR = VALOR WHERE SEQUENCIAL_TITULO_RECEBER = :t"_s,
                {b("t", doc.chave)});
        atual = carregaTituloPorTitulo(conn, empresa, doc.chave, doc.dataBase, doc.indice);
    }
    if (r.bruto > atual.aberto)
        throw ErroCredito(doc.cheque ? kMsgBrutoMaiorCheque
                                     : u"O valor bruto não pode ser maior que o valor em aberto do título."_s);
    // Negatives were refused earlier, so zero is the only case left.
    if (r.bruto == 0) throw ErroCredito(u"O valor bruto da baixa deve ser maior que zero!"_s);

    if (!doc.cheque) {
        // A credit that names its customer pays only titles of that customer or of its network.
        const rtl::Variant clienteTitulo = valor(
            conn, u"SELECT CODIGO_CLIENTE FROM ZORPA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t"_s,
            {b("t", doc.chave)});
        // A credit without a customer skips the test and may pay a title of any customer.
        for (const Credito& c : cs) {
            const rtl::Variant cliente = valor(
                conn, u"SELECT CODIGO_CLIENTE FROM ZORPA_FIN.CREDITO_INDEFINIDO WHERE ID_CREDITO_INDEFINIDO = :id"_s,
                {b("id", c.id)});
            if (!cliente.isNullOrEmpty() && !mesmaRedeCliente(conn, cliente, clienteTitulo))
                throw ErroCredito(u"Atenção! Não é permitido informar títulos de clientes diferente do Cliente informado "
                                  "na Identificação de Crédito ou que não pertençam a mesma rede!"_s);
        }
    } else {
        // Never before the cheque's last movement.
        const auto ultimo = ultimaDataMovimentoCheque(conn, doc.chave);
        // Compared by whole days, so a credit on the same day as the last movement is accepted; a
        // cheque without movements has no limit.
        for (const Credito& c : cs)
            if (ultimo && std::floor(*ultimo) > std::floor(c.data))
                throw ErroCredito(u"Data do movimento inválida. Baixa não efetuada."_s);
    }

    // Accounts are resolved once per slot for the document, before the first insert, and only
    // where there is an amount to post.
    const auto contaSlot = [&](Centavos v, const rtl::Variant& numero, const char* nome) {
        return v != 0 ? contaDoSlot(conn, numero, empresa, QString::fromUtf8(nome)) : rtl::Variant::null();
    };
    const rtl::Variant ca1 = contaSlot(r.acrescimo1, doc.receita.contaAcrescimo1, "acréscimo 1");
    const rtl::Variant ca2 = contaSlot(r.acrescimo2, doc.receita.contaAcrescimo2, "acréscimo 2");
    const rtl::Variant cd1 = contaSlot(r.desconto1, doc.receita.contaDesconto1, "desconto 1");
    const rtl::Variant cd2 = contaSlot(r.desconto2, doc.receita.contaDesconto2, "desconto 2");

    std::vector<Centavos> liquidos;
    for (const CreditoUsado& u : creditos) liquidos.push_back(u.valor);
    const std::vector<Parcela> partes = rateiaPorTitulo(r, liquidos);

    // cs, creditos and partes share one order and length, so index k means the same credit in all
    // three.
    for (size_t k = 0; k < cs.size(); ++k) {
        const Credito& c = cs[k];
        const Parcela& p = partes[k];
        // Decided again per credit, since a slot with an amount in the total may have none in this
        // part: the credits that get 0 of the 2 cents above must not carry its account.
        const auto slot = [&](Centavos v, const rtl::Variant& conta) { return v != 0 ? conta : rtl::Variant::null(); };
        // Named binds shared by the cheque and title inserts; the amounts leave cents here. The
        // movement, settlement type and date come from the credit, not from the document.
        const db::BindList valores{b("m", c.movimento),
                                   b("tb", c.tipoBaixa),
                                   b("d", std::floor(c.data)),
                                   b("bruto", reais(p.bruto)),
                                   b("liq", reais(p.liquido)),
                                   b("a1", reais(p.acrescimo1)),
                                   b("a2", reais(p.acrescimo2)),
                                   b("d1", reais(p.desconto1)),
                                   b("d2", reais(p.desconto2)),
                                   b("ca1", slot(p.acrescimo1, ca1)),
                                   b("ca2", slot(p.acrescimo2, ca2)),
                                   b("cd1", slot(p.desconto1, cd1)),
                                   b("cd2", slot(p.desconto2, cd2)),
                                   b("doc", doc.chave)};
        if (doc.cheque) {
            executa(conn,
                    u"/*PRG # 6746*/ INSERT INTO ZORPA_FIN.MOVIMENTO_CHEQUE_PRE (SEQUENCIAL_MOVIMENTO_BANCARIO, "
                    "SEQUENCIAL_CHEQUE_PRE, CODIGO_TIPO_BAIXA, TIPO, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, "
                    "DESCONTO1, DESCONTO2, DATA, CONTA_ACRESCIMO1, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2, "
                    "USUARIO, DATA_CRIACAO) VALUES (:m, :doc, :tb, 1, :bruto, :liq, :a1, :a2, :d1, :d2, :d, :ca1, :ca2, "
                    ":cd1, :cd2, USER, SYSDATE)"_s,
                    valores);
            // The link to a cheque uses the movement and cheque numbers together, as the row above
            // has no key of its own in this insert.
            executa(conn,
                    u"/*PRG # 6746*/ INSERT INTO ZORPA_FIN.CREDITO_IDENTIFICADO_CHEQUE (ID_CREDITO_IDENTIFICADO_CHEQUE, "
                    "ID_CREDITO_INDEFINIDO, SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CHEQUE_PRE) VALUES "
                    "(ZORPA_FIN.SQ_CREDITO_IDENTIFICADO_CHEQUE.NEXTVAL, :id, :m, :c)"_s,
                    {b("id", c.id), b("m", c.movimento), b("c", doc.chave)});
        } else {
            // Drawn before the insert because the link row further down needs the same key.
            const int64_t id = proximo(conn, u"ZORPA_FIN.SQ_RECEB_TITULO"_s);
            // Copied so that the extra binds, which the cheque statement does not use, stay out of
            // the shared list.
            db::BindList comChave = valores;
            comChave.push_back(b("id", id));
            comChave.push_back(b("moeda", doc.indice));
            comChave.push_back(b("cot", doc.cotacao));
            executa(conn,
                    u"/*PRG # 6746*/ INSERT INTO ZORPA_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, "
                    "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, "
                    "VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, CONTA_ACRESCIMO1, CONTA_ACRESCIMO2, "
                    "CONTA_DESCONTO1, CONTA_DESCONTO2, MOEDA_RECEBIMENTO, VALOR_COTACAO, TC_VALOR, USUARIO, DATA_CRIACAO) "
                    "VALUES (:id, :doc, :m, :tb, :d, :bruto, :liq, :a1, :a2, :d1, :d2, :ca1, :ca2, :cd1, :cd2, :moeda, "
                    ":cot, :cot, USER, SYSDATE)"_s,
                    comChave);
            executa(conn,
                    u"/*PRG # 6746*/ INSERT INTO ZORPA_FIN.CREDITO_IDENTIFICADO (ID_CREDITO_IDENTIFICADO, "
                    "ID_CREDITO_INDEFINIDO, ID_RECEBIMENTO_TITULO) VALUES (zorpa_fin.sq_credito_identificado.NEXTVAL, "
                    ":c, :r)"_s,
                    {b("c", c.id), b("r", id)});
        }
    }

    // A collection instruction already sent to the bank: the title is withdrawn from collection.
    if (!doc.cheque
        && !valor(conn, u"SELECT SEQUENCIAL_TITULO_RECEBER FROM ZORPA_FIN.INSTRUCAO_TITULO "
                        "WHERE SEQUENCIAL_TITULO_RECEBER = :t AND SEQUENCIAL_REMESSA IS NOT NULL "
                        "AND CODIGO_INSTRUCAO_COBRANCA = 1"_s,
                  {b("t", doc.chave)})
               .isNullOrEmpty())
        executa(conn, u"BEGIN ZORPA_FIN.PKG_INSTRUCAO_TITULO.GERAR_INSTRUCAO_RETIRADA_AUTO(:t); END;"_s,
                {b("t", doc.chave)});

    // Runs after the rows of all credits are in and within the same transaction, so its work is
    // committed together with them.
    for (const Credito& c : cs) dataIdentificacao(conn, c);
    g.commit();
}

}  // namespace creditid
