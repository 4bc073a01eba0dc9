#pragma once
// Title-first identification: one open receivable title or pre-dated cheque
// paid by several pending credits at once. The document's figures as of a
// base date, the shares of its additions and discounts among the credits, and
// the settlement itself: one receipt (or cheque movement) and one link per
// credit and the credits' identification dates, whole in one transaction.

#include "finance/creditid/RotinasCredito.h"

#include <vector>

namespace creditid {

// The chosen title or cheque and the settlement proposed for it.
struct DocumentoPorTitulo {
    bool cheque = false;
    int64_t chave = 0;               // SEQUENCIAL_TITULO_RECEBER or SEQUENCIAL_CHEQUE_PRE
    QString numero, especie;
    double vencimento = 0;           // day number
    Centavos valor = 0;              // face value
    Centavos aberto = 0;             // open on the base date
    Centavos abertoDia = 0;          // open today
    double dataBase = 0;             // day number of the open values
    int64_t indice = 0;              // currency the figures are in
    double cotacao = 1;              // factor from the title's currency
    ReceitaTitulo receita;           // gross, net, slots and their account numbers
    ReceitaTitulo padrao;            // the company's default account of each slot
};

// The open, approved title of a permitted company, valued as the detail
// window values it (fine and interest when overdue, the percentage discount
// up to its date, the rebate, the net at the updated value) on `dataBase`,
// in the currency `indice` (0: the title's own). Refusals as ErroCredito.
DocumentoPorTitulo carregaTituloPorTitulo(db::Connection& conn, int64_t empresa, int64_t titulo, double dataBase,
                                          int64_t indice = 0);
// The open cheque of the company on `dataBase`: its open value, no interest.
DocumentoPorTitulo carregaChequePorTitulo(db::Connection& conn, int64_t empresa, int64_t cheque, double dataBase);

// What a credit can still identify: its value less its titles, cheques and refunds.
Centavos disponivelCredito(db::Connection& conn, int64_t idCredito);

// One credit's part of a title-first settlement.
struct Parcela {
    Centavos liquido = 0, bruto = 0;
    Centavos acrescimo1 = 0, acrescimo2 = 0, desconto1 = 0, desconto2 = 0;
};

// Shares the document's additions and discounts among credits paying
// `liquidos` (in that order): each its total / n rounded to cents, a credit
// too small for its additions carries as much as its net and discounts allow
// (addition 1 first) and hands the rest on, and the last takes what remains,
// so the parts add up to the totals. Refused when the last cannot carry it.
std::vector<Parcela> rateiaPorTitulo(const Recebimento& total, const std::vector<Centavos>& liquidos);

struct CreditoUsado {
    int64_t idCredito = 0;
    Centavos valor = 0;              // the amount of the credit used
};

// Settles the document with the credits of the company `empresa`: the
// amounts must add up to the document's net to the cent, no credit may use
// more than it has pending, every credit in one currency, the document still
// open with at least the proposed gross, the accounts of the slots last level
// and active. Writes one receipt and link (title) or cheque movement and link
// (cheque) per credit and each credit's identification date, all or nothing.
void baixaPorTitulo(db::Connection& conn, int64_t empresa, const DocumentoPorTitulo& documento,
                    const std::vector<CreditoUsado>& creditos);

// The accounts typed on the slots of a document's receipt: each one numbered
// must be a last-level, active account of the company. Refusals as ErroCredito.
void verificaContasPorTitulo(db::Connection& conn, int64_t empresa, const ReceitaTitulo& receita);

extern const QString kMsgSomaTitulo;
extern const QString kMsgSomaCheque;

}  // namespace creditid
