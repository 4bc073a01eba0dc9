#pragma once
// The money moves of credit identification on the database: totals and state
// of a credit, a title settled against it (receipt and link), a cheque
// settled against it (movement and link), refunds, removal of each, the
// identification date and the reversal. Each move runs as one transaction
// (joining the caller's save when one is open, never committing it), locks
// the credit's row before it reads what it checks, and re-checks inside:
// a second settlement of what another session settled meanwhile is refused.
// Only credits and titles of the session user's permitted companies are seen.

#include "db/Connection.h"
#include "finance/creditid/Recebimento.h"
#include "rtl/Exception.h"

#include <QString>
#include <optional>

namespace creditid {

// A refusal of a move, with the message the user reads; nothing was written.
class ErroCredito : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* className() const override { return "ErroCredito"; }
};

extern const QString kMsgUltrapassaCredito;
extern const QString kMsgTitulosDeOutroCliente;
// An unapproved title refused by the quick and by the detailed settlement.
extern const QString kMsgTituloNaoAutorizado;
extern const QString kMsgTituloNaoAutorizadoDetalhe;
// A cheque's gross above what it has open.
extern const QString kMsgBrutoMaiorCheque;

// True when both customers are one, or share a head office (CGC_MATRIZ).
bool mesmaRedeCliente(db::Connection& conn, const rtl::Variant& cliente, const rtl::Variant& outro);

struct TotaisCredito {
    Centavos valor = 0, titulos = 0, cheques = 0, devolucoes = 0;
    Centavos identificado() const { return titulos + cheques + devolucoes; }
    Centavos pendente() const { return valor - identificado(); }
};

// "PENDENTE", "IDENTIFICADO" or "ESTORNADO".
QString situacaoCredito(db::Connection& conn, int64_t idCredito);
TotaisCredito totaisCredito(db::Connection& conn, int64_t idCredito);

// Sets DATA_IDENTIFICACAO to the server's date when the identified amounts
// equal the value to the cent (or the credit has its own refund movement),
// clears it otherwise; a date already set stays.
void atualizaDataIdentificacao(db::Connection& conn, int64_t idCredito);

struct PedidoBaixaTitulo {
    int64_t idCredito = 0;
    int64_t titulo = 0;                 // SEQUENCIAL_TITULO_RECEBER
    double dataIdentificacao = 0;       // day number
    bool moverEmpresaLocal = false;     // the user agreed to move the title to the account's company
    rtl::Variant cliente;               // the customer the credit names, when it names one
    bool verificaRede = true;           // the title's customer against the titles already linked
    bool detalhado = false;             // through the title dialog ("Baixar(Detalhes)")
};

// The company's financial control of payment orders, for a credit that came
// with a payment-order item: its titles show their sales order and a
// settlement marks the title's settlement currency.
bool controleFinanceiroOPAtivo(db::Connection& conn, const rtl::Variant& itemOrdemPagamento, int64_t empresa);

// The sales order of a receivable title (the highest one its invoices reach),
// as a column of a statement over ZORPA_FIN.TITULO_RECEBER `alias`.
QString colunaOrdemVenda(const QString& alias);
// The conditions that keep only titles (or cheques, over ZORPA_FIN.CHEQUE_PRE
// `alias`) with something still open today.
QString condicaoTituloEmAberto(const QString& alias);
QString condicaoChequeEmAberto(const QString& alias);

// The open title of a permitted company named by a search text: criterion 0
// its key, 1 its number, 2 a bar code (the title's bank number cut from it at
// the position its bank gives, or the whole code when the bank has none or
// the cut number finds nothing). 0 when there is none.
int64_t localizaTitulo(db::Connection& conn, int criterio, const QString& texto);

// The receipt of a settlement: its amounts and the ledger accounts of its
// slots, given by their numbers (CONTA), as the title dialog shows them.
struct ReceitaTitulo {
    Recebimento valores;
    rtl::Variant contaAcrescimo1, contaAcrescimo2, contaDesconto1, contaDesconto2;
};

// The company's default account of each slot, by number (none without parameters).
ReceitaTitulo contasPadrao(db::Connection& conn, int64_t empresa);

// What a settlement of the title would write, with the parameters' accounts
// on the slots that carry an amount (nothing is written). Refuses as baixaTitulo does.
ReceitaTitulo propostaBaixaTitulo(db::Connection& conn, const PedidoBaixaTitulo& pedido);

// Settlement of a title: the receipt computed from the title and the
// company's parameters (or, from the title dialog, the user's amounts and
// accounts: no slot negative, the gross at most the computed one, the net
// the gross plus the additions less the discounts), its link to the credit
// and the identification date, whole. Returns ID_RECEBIMENTO_TITULO.
int64_t baixaTitulo(db::Connection& conn, const PedidoBaixaTitulo& pedido, const ReceitaTitulo* ajuste = nullptr);
// The receipt of a title settled against the credit, as stored: amounts and account numbers.
ReceitaTitulo receitaBaixaTitulo(db::Connection& conn, int64_t idCredito, int64_t idRecebimento);
// Changes only the ledger accounts of a stored title settlement (the slots that
// carry an amount; each account last level and active), whole.
void alteraContasBaixaTitulo(db::Connection& conn, int64_t idCredito, int64_t idRecebimento, const ReceitaTitulo& contas);
// Removes a title settlement (receipt and link) and updates the date.
void excluiBaixaTitulo(db::Connection& conn, int64_t idCredito, int64_t idRecebimento);

// The read-only lines of a settlement dialog: the document, its customer,
// due date and face value, the day's rate when the title's currency is not
// the credit's, and what it has open on the base date and today (only for a
// new settlement).
struct LinhasDocumento {
    QString documento;               // "DM - 55101/1" (title) or "000851 - CH" (cheque)
    QString cliente;                 // "900 - Supermercados Boa Compra Ltda"
    double vencimento = 0;           // day number, 0 when none
    double valor = 0;                // face value, in the document's currency
    bool outraMoeda = false;         // the title's currency is not the credit's
    double cotacao = 1;              // the day's factor from the title's currency to the credit's
    std::optional<Centavos> aberto, abertoDia;
    double dataBase = 0, dataDia = 0;
};
LinhasDocumento linhasTitulo(db::Connection& conn, int64_t idCredito, int64_t titulo, double dataBase, bool comAberto = true);
LinhasDocumento linhasCheque(db::Connection& conn, int64_t cheque, double dataBase, bool comAberto = true);

// The open cheque of the company (and of the user's permitted companies)
// named on the cheques page: criterion 0 its key, 1 its number with the
// bank, agency and account typed beside it, 2 its bar code. 0 when there is none.
int64_t localizaCheque(db::Connection& conn, int64_t empresa, int criterio, const QString& texto, const QString& banco = {},
                       const QString& agencia = {}, const QString& conta = {});

// The cheque's latest movement date (day number); none when it has no movement yet.
std::optional<double> ultimaDataMovimentoCheque(db::Connection& conn, int64_t cheque);

// What a settlement of the cheque at `dataMovimento` would write, with the
// parameters' accounts on the slots that carry an amount (nothing is
// written). Refuses as baixaCheque does, except for the movement date.
ReceitaTitulo propostaBaixaCheque(db::Connection& conn, int64_t idCredito, int64_t cheque, double dataMovimento);

// Settlement of a cheque at `dataMovimento`: the cheque movement (gross the
// open value; when the credit's settlement type calculates interest the net
// is the updated value and the interest goes into addition 1 or 2 as the
// company's switch says), or, from the cheque dialog, the user's amounts and
// accounts (no slot negative, the net the gross plus the additions less the
// discounts), and its link, whole. A date before the cheque's last movement
// is refused.
void baixaCheque(db::Connection& conn, int64_t idCredito, int64_t cheque, double dataMovimento,
                 const ReceitaTitulo* ajuste = nullptr);

// The cheque dialog's check before saving: the message of the first slot
// with an amount above 0 and no account ("Falta Conta Acréscimo 1 !"...),
// empty when every such slot has one.
QString faltaContaSlot(const ReceitaTitulo& r);
// The same for a cheque settled against the credit.
ReceitaTitulo receitaBaixaCheque(db::Connection& conn, int64_t idCredito, int64_t cheque);
void alteraContasBaixaCheque(db::Connection& conn, int64_t idCredito, int64_t cheque, const ReceitaTitulo& contas);
// Removes the link and the cheque movement together.
void excluiBaixaCheque(db::Connection& conn, int64_t idCredito, int64_t cheque);

struct Devolucao {
    int64_t conta = 0;          // SEQUENCIAL_CONTA_CORRENTE
    int64_t historico = 0;
    QString especie;
    QString documento;
    QString nominal;
    rtl::Variant empenho;       // CODIGO_EMPENHO, optional
    double data = 0;
    double valor = 0;
};
// An active bank account of the company (and of the user's permitted
// companies) by its number, as the refund dialog fills it.
struct ContaCorrente {
    int64_t sequencial = 0;
    QString numero, nome, banco, nomeBanco, agencia, nomeAgencia;
};
std::optional<ContaCorrente> contaCorrentePorNumero(db::Connection& conn, int64_t empresa, const QString& numero);

// A refund: a debit movement (origin 'R') and its link, whole. Returns the movement.
int64_t incluiDevolucao(db::Connection& conn, int64_t idCredito, const Devolucao& d);
// Removes the link and its movement together.
void excluiDevolucao(db::Connection& conn, int64_t idCredito, int64_t movimento);

// Reversal of a pending credit without links, by a user allowed to update;
// false (nothing changed) when the credit was linked, identified or reversed meanwhile.
bool estornaCredito(db::Connection& conn, int64_t idCredito);
bool desfazEstorno(db::Connection& conn, int64_t idCredito);

}  // namespace creditid

namespace creditid {

using namespace Qt::StringLiterals;

// A credit row as the detail window saves it.
struct CreditoEditado {
    int64_t id = 0;                  // 0: a new manual credit (key from the sequence)
    int64_t contaCorrente = 0;
    double data = 0;
    int64_t historico = 0;
    QString especie;
    QString documento;
    rtl::Variant tipoBaixa;
    double valor = 0;
    QString tipo = u"I"_s;   // 'I', 'A' or 'V'
    rtl::Variant tipoCriacao, dataAlteracaoTipo, cliente;
    rtl::Variant historicoDevolucao, especieDevolucao, documentoDevolucao, dataDevolucao;
};

// The save rules of a credit: every check first, then the refund movement of
// a credit to pay back ('V', once), the row, the bank movement of a new
// manual credit (through the bank-movement package) and the identification
// date, in one transaction (the caller's save, when one is open). Returns the key.
int64_t gravaCredito(db::Connection& conn, CreditoEditado credito, int64_t empresa);
// Deletes a manual credit without links, with its movement.
void excluiCredito(db::Connection& conn, int64_t idCredito);

}  // namespace creditid

namespace creditid {

// The six switchable state blocks of the list's query.
extern const QStringList kBlocosSituacao;
// The block to switch on for the ticked state boxes; empty with all three.
QString blocoSituacao(bool pendentes, bool identificados, bool estornados);

}  // namespace creditid
