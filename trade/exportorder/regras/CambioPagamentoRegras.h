#pragma once
// Rules of the exchange-contract movements, of the invoice's advances and
// applications and of the payment orders, called without a window: their
// statement catalogue, the money checks (amounts in cents, halves away from
// zero), the balances and their default value, the save checks, the contract
// and account look-ups. Values typed by users are bound; the only values
// pasted into statement texts are numbers the windows hold (company codes).

#include "db/Database.h"
#include "rtl/Currency.h"
#include "rtl/Variant.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"
#include "trade/exportorder/regras/Recusa.h"

#include <QString>
#include <utility>
#include <vector>

namespace ov {

// The exchange and payment order windows' part of the catalogue.
const std::vector<Instrucao>& CatalogoCambioPagamento();

// ---------------------------------------------------------------- money

// The amount in cents as currency, halves away from zero; null is 0.
rtl::Currency Dinheiro(const rtl::Variant& v);
bool Positivo(const rtl::Variant& v);
// A number as plain text with the decimal comma, no thousands ("1000,5").
QString TextoNumero(const rtl::Variant& v);
// valor × taxa, in cents.
rtl::Variant ValorReais(const rtl::Variant& valor, const rtl::Variant& taxa);


// ---------------------------------------------------------------- exchange-contract movements

struct SaldosMovimento {
    rtl::Variant financeiro;   // VALOR_SALDO_FINANCEIRO: the invoice's balance open for linking
    rtl::Variant contrato;     // VALOR_SALDO_CONTRATO: the contract's balance open for linking
    rtl::Variant aplicacao;    // VALOR_SALDO_APLICACAO
};
SaldosMovimento LeSaldosMovimento(db::Database& base, const rtl::Variant& idMovimento, const rtl::Variant& idInvoice,
                                  const rtl::Variant& idContrato, const rtl::Variant& dataMovimento);
// The smaller of the two balances when both are positive; null otherwise.
rtl::Variant ValorPadraoMovimento(const SaldosMovimento& s);

// Editing of movements is allowed without the integration, or when it allows contracts.
bool EdicaoContratoLiberada(const rtl::Variant& utilizaKnra, const rtl::Variant& permiteEditarContrato);

// The contract of that id and company, with its currency.
struct ContratoMovimento {
    bool achou = false;
    QString numero;          // "ACC - 123"
    QString cifra;
    rtl::Variant codigoIndice;
};
ContratoMovimento BuscaContratoMovimento(db::Database& base, const rtl::Variant& idContrato, const rtl::Variant& empresa);

// A fiscal note among the notes of the invoice's shipments.
struct NotaInvoice {
    bool achou = false;
    rtl::Variant sequencial;
    QString descricao;   // "NF: 123 Serie: 1 Valor: 1000"
};
NotaInvoice BuscaNotaInvoice(db::Database& base, const rtl::Variant& idInvoice, const rtl::Variant& notaSaida);

struct MovimentoCambio {
    rtl::Variant id, idContrato, idInvoice, codigoEmpresa, dataMovimento, valor, dataLiquidacao, notaSaida;
};
// The checks of a movement's post, in their order. checaSaldos: a new
// movement, or an edited one that was not settled. A fiscal note that is not
// the invoice's does not refuse the post: it comes back as notaNaoLocalizada
// (the window warns and clears it).
struct VerificacaoMovimento {
    Recusa recusa;
    bool notaVerificada = false;
    bool notaNaoLocalizada = false;
    NotaInvoice nota;
};
VerificacaoMovimento VerificaMovimento(db::Database& base, const MovimentoCambio& m, bool checaSaldos,
                                       const rtl::Variant& dataServidor);

// ---------------------------------------------------------------- invoice advances and applications

// The contract of the row's bank and number among the contracts of the
// company set of `empresa` (itself, its head offices and their branches); null when none.
rtl::Variant ContratoPorBancoNumero(db::Database& base, const rtl::Variant& empresa, const rtl::Variant& banco,
                                    const QString& numero);
// The rate and bank name of a contract of that bank and number in the company set.
struct TaxaContrato {
    bool achou = false;
    rtl::Variant taxa;
    QString nomeBanco;
};
TaxaContrato TaxaPorBancoNumero(db::Database& base, const rtl::Variant& empresa, const rtl::Variant& banco,
                                const QString& numero);
// The first contract of that number among the company and its sibling branches (no bank).
TaxaContrato TaxaPorNumero(db::Database& base, const rtl::Variant& empresa, const QString& numero);
QString NomeBanco(db::Database& base, const rtl::Variant& banco);

// ---------------------------------------------------------------- payment orders

enum class FocoCabecalho { Nenhum, Numero, Data, Banco, Moeda, Valor };
struct CabecalhoOrdemPagamento {
    rtl::Variant numero, data, codigoBanco, codigoIndice, valor, codigoIndiceConta;
    QString descricaoIndiceConta;
};
struct VerificacaoCabecalho {
    Recusa recusa;
    FocoCabecalho foco = FocoCabecalho::Nenhum;
    // The descriptions the check resolves (null when the code was not found).
    rtl::Variant descricaoBanco, descricaoIndice;
    bool bancoLido = false, indiceLido = false;
};
VerificacaoCabecalho VerificaCabecalho(db::Database& base, const CabecalhoOrdemPagamento& c, bool controleFinanceiro);

// Whether the linked total (the header's linked amount, less the row's stored
// value, plus its new one) exceeds the order's amount, both rounded to cents.
bool TotalVinculadoExcede(const rtl::Variant& valorOrdem, const rtl::Variant& vinculadoCabecalho,
                          const rtl::Variant& novo, const rtl::Variant& anterior);

// The linked total of the order's other items, read after locking the order's
// row: inside an item's save, a second user's item waits for this one.
rtl::Currency VinculadoOutrosItens(db::Database& base, const rtl::Variant& idOrdemPagamento, const rtl::Variant& idItem);

// The company condition of the export orders a payment order may take: the
// company or one of its branches (the code is pasted as a number).
QString CondicaoOrdemVenda(int empresa);
struct OrdemVendaPagamento {
    bool achou = false;
    QString descricao;
    rtl::Variant codigoMoeda;
    QString descricaoIndice;   // "US$-Dólar americano"
};
// moeda not null: only an order of that currency is found.
OrdemVendaPagamento BuscaOrdemVendaPagamento(db::Database& base, const rtl::Variant& idOrdem, int empresa,
                                             const rtl::Variant& moeda = rtl::Variant::null());
QString MensagemMoedasDiferentes(const QString& moedaOrdemPagamento, const QString& moedaOrdemVenda);
// The invoice's number, when it belongs to the order (any order when idOrdem is null).
rtl::Variant NumeroInvoice(db::Database& base, const rtl::Variant& idInvoice, const rtl::Variant& idOrdem);
rtl::Variant OrdemDaInvoice(db::Database& base, const rtl::Variant& idInvoice);
int ContainersFaturados(db::Database& base, const rtl::Variant& idOrdem, const rtl::Variant& idInvoice);
rtl::Currency TotalVinculadoItens(db::Database& base, const rtl::Variant& idOrdemPagamento);
rtl::Currency TotalMovimentos(db::Database& base, const QString& tipo, const rtl::Variant& idOrdemPagamento);
bool ControleFinanceiroOP(db::Database& base, const rtl::Variant& empresa);
int ValidaPrePagamento(db::Database& base, const rtl::Variant& idOrdem);
// Q_ValidaOrdemVenda's QUANTIDADE: production scheduled for a pre-paid order.
int QuantidadeProducao(db::Database& base, const rtl::Variant& idOrdem, const rtl::Variant& idInvoice);

// Current accounts of the header's bank with that number (the company rule
// when empresaLocal); the number is bound as text.
int ContaContasCorrentes(db::Database& base, const rtl::Variant& banco, const QString& conta, bool empresaLocal,
                         const rtl::Variant& empresa);
struct ContaCorrente {
    bool achou = false;
    rtl::Variant sequencial, numero, nome, codigoIndice;
};
// The account of that number among the ones counted above (the header's bank,
// the company rule): another bank's account of the same number is never taken.
ContaCorrente ContaPorNumero(db::Database& base, double numero, const rtl::Variant& banco, bool empresaLocal,
                             const rtl::Variant& empresa);
ContaCorrente ContaPorSequencial(db::Database& base, const rtl::Variant& sequencial);
// The first-generation lookup's statement (:CODIGO_BANCO, :WORDSEARCH, and :CODIGO_EMPRESA when empresaLocal).
QStringList PesquisaContaCorrente(bool empresaLocal);

// Ledger account of the head office: kind "C" its code, "D" its description; null when none.
rtl::Variant BuscaContaContabil(db::Database& base, const QString& tipo, int matriz, const rtl::Variant& conta);
// A bank history's description and species kind ("DEB", "CRE" or empty); achou false when no row.
struct Historico {
    bool achou = false;
    rtl::Variant descricao, tipoEspecie;
};
Historico BuscaHistorico(db::Database& base, const rtl::Variant& codigo);

}  // namespace ov
