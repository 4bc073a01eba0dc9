#pragma once
// Rules of an export order's invoices and finances that tests call without a
// window: the invoice, history, expense, discount and financial statements,
// the defaults and number of a new invoice, the checks of its post, its
// totals, the exchange check of a container, the ledger account of a
// forecast, the resolution of a discount's invoice and title, and the
// payment-order captions. Values a user types are bound, never pasted.

#include "db/Database.h"
#include "rtl/Variant.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace ov {

// The invoice windows' statements.
const std::vector<Instrucao>& CatalogoInvoice();

// An amount as stored: cents, half away from zero (1.005 gives 1.01).
double ArredondaCentavos(double valor);

// ---------------------------------------------------------------- new invoice

using Valores = std::vector<std::pair<QString, rtl::Variant>>;

// The defaults of a new invoice of the order `ordem` (its columns by name), in
// the order they are written: commission and bank data, key, zeros, number,
// mode, billing company, forwarder, then transport data of the order's latest
// invoice or, without one that has a carrier and both ports, the ports of the
// order's proforma. With automatic numbering the number is left empty (it is
// drawn when the invoice is saved).
Valores PadroesNovaInvoice(db::Database& base, const RegistroOrdem& ordem, double idInvoice,
                           const QString& descEmpresaFaturamento, bool numeracaoAutomatica);

// ---------------------------------------------------------------- invoice number

// "125/24", or "125" without a suffix.
QString FormataNumeroInvoice(qint64 contador, const QString& sufixo);
// Draws the next number from the head company's counter, skipping numbers any
// invoice already has. It joins the session's open transaction and commits
// nothing: the caller's save commits it with the invoice or rolls both back,
// so a refused save leaves no gap. Raises when the head company has no
// export parameters.
QString ProximoNumeroInvoice(db::Database& base, int empresaMatriz);

// ---------------------------------------------------------------- post checks

// The transport code a description stands for; `atual` for any other text.
QString ModoTransporteDaDescricao(const QString& descricao, const QString& atual);
// "Marítimo", "Aéreo", "Rodoviário" for M, A, R; empty otherwise.
QString DescricaoModoTransporte(const QString& modo);
// An invoice with an invoiced container whose commission applies (Q_VerificaPedFaturado).
bool InvoiceComContainerFaturado(db::Database& base, double idInvoice, int codigoEmpresa);

extern const QString kPerguntaComissao;
extern const QString kOperacaoCancelada;
extern const QString kComagInativo;
extern const QString kDespachanteInativo;
extern const QString kImportadorObrigatorio;
extern const QString kAgenteObrigatorio;
extern const QString kCambioNegociado;
extern const QString kAgentePadraoAusente;

// The message that refuses an invoice for an inactive agent or forwarder; empty when both pass.
QString ChecaEntidadesInvoice(db::Database& base, const rtl::Variant& codigoAgente,
                              const rtl::Variant& codigoDespachante);
// The inactive-entity message of one party (agent or forwarder) alone.
QString ChecaAgente(db::Database& base, const rtl::Variant& codigoAgente);
QString ChecaDespachante(db::Database& base, const rtl::Variant& codigoDespachante);

// A container's exchange data: negotiated exchange needs a date and a rate.
bool CambioValido(const QString& cambio, const rtl::Variant& dataTaxa, const rtl::Variant& valorTaxa);

// ---------------------------------------------------------------- totals

// One invoice's totals from its containers (RecalculaTotalInvoice).
struct TotaisInvoice {
    double valorTotal = 0;     // ordered quantity x unit value
    double valorTotalNf = 0;   // the outgoing invoices' totals
    double valorFrete = 0;
    // What the grid shows as national value: the outgoing invoices, else value x rate.
    double MoedaNacional(double taxa) const { return valorTotalNf > 0 ? valorTotalNf : valorTotal * taxa; }
};
TotaisInvoice CalculaTotaisInvoice(db::Database& base, double idInvoice, int utilizaValorBaseFob);

// The invoice window's totals (Q_Total), unrounded: they are shown, not stored.
struct TotaisJanela {
    double adiantamento = 0, liquido = 0, comissao = 0, total = 0, saldo = 0;
};
TotaisJanela CalculaTotaisJanela(double adiantamento, double valorInvoice, double percentualComissao,
                                 double aplicacao);

// The company's default agent (0 when none).
double AgentePadrao(db::Database& base, int codigoEmpresa);
// Whether a container of the invoice belongs to an invoiced sales order (billing company locked).
bool InvoiceComPedidoFaturado(db::Database& base, double idInvoice);

// ---------------------------------------------------------------- history

extern const QString kSituacaoObrigatoria;
// The invoice's stored status and its description; none when it has no status.
std::optional<std::pair<rtl::Variant, QString>> SituacaoInvoice(db::Database& base, double idInvoice);

// ---------------------------------------------------------------- expenses

// An active leaf account with number `conta` of the company or of a company it
// is a branch of: its key and description.
std::optional<std::pair<rtl::Variant, QString>> ContaContabilPrevisao(db::Database& base, const rtl::Variant& conta,
                                                                       int codigoEmpresa);
// The account lookup's statement for the company (a number pasted as a number).
QString PesquisaContaContabil(int codigoEmpresa);

// ---------------------------------------------------------------- discounts

extern const QString kInvoiceInexistente;
extern const QString kTituloInexistente;
struct ChavesDesconto {
    rtl::Variant idInvoice, sequencialTitulo;
    QString mensagem;   // empty when both resolve
};
// The keys of the typed invoice number (among the order's invoices) and title
// number (among the titles of that invoice's containers' sales orders).
ChavesDesconto ResolveDesconto(db::Database& base, double idOrdemVenda, const rtl::Variant& numeroInvoice,
                               const rtl::Variant& numeroTitulo);
// The rate of today for the order's currency (0 without one) and the server's date.
std::pair<double, double> TaxaDoDia(db::Database& base, const rtl::Variant& codigoMoeda);
// The title lookup's statement for the typed invoice number: the number is
// resolved to its key first (bound), and only that key goes into the text;
// empty when the order has no such invoice.
QString PesquisaTitulosDesconto(db::Database& base, double idOrdemVenda, const rtl::Variant& numeroInvoice);
// The invoice lookup's statement of the order.
QString PesquisaInvoicesDesconto(double idOrdemVenda);

// ---------------------------------------------------------------- financial summary

// The payment-order tab's captions for a currency symbol (in order:
// advances, balance, debits, credits, net total).
QStringList LegendasOrdemPagamento(const QString& cifra);

}  // namespace ov
