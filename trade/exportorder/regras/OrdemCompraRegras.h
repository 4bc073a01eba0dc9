#pragma once
// Rules of the direct purchase order windows, callable without a window:
// their statements, the order's totals and discounts, the item values, the
// instalments, the checks before saving and closing, the approval authority,
// the approval and reopening, the cost distribution checks, the selection
// for sending and the marking of sent orders. Amounts are rounded to cents
// half away from zero. Nothing here commits: the caller's transaction on the
// purchase orders' own connection holds the work.

#include "db/Database.h"
#include "rtl/Variant.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ov::oc {

// The purchase order windows' part of the catalogue.
const std::vector<Instrucao>& CatalogoOrdemCompra();

// value / 0.01 ± 0.5, truncated, × 0.01.
double Arredonda2(double valor);

// ---------------------------------------------------------------- order totals

// The commercial discount and surcharge of an order on the base B (its items
// with IPI and ST): a percentage ("P") or a value ("V"); a payment-term
// discount (desconto2) applies to what remains after the commercial one.
struct DescontoAcrescimo {
    double percentual = 0;   // the discount as a percentage of B
    double desconto = 0;     // D, in cents
    double acrescimo = 0;    // A, in cents
};
DescontoAcrescimo CalculaDescontoAcrescimo(double base, double desconto, const QString& tipoDesconto, double desconto2,
                                           double acrescimos, const QString& tipoAcrescimo);

// The sums over an order's items and the grand total with freight, discount and surcharge.
struct TotaisItens {
    int itens = 0;
    double subtotal = 0;       // Σ VALOR_TOTAL
    double totalIpi = 0;
    double totalSt = 0;
    double valorTotalItem = 0; // subtotal + IPI + ST
    int itensBrc = 0;
    double totalGeral(double frete, double desconto, double acrescimo) const
    {
        return subtotal + frete - desconto + acrescimo + totalIpi + totalSt;
    }
};
TotaisItens SomaItens(db::Database& base, double ano, double numero);

// ---------------------------------------------------------------- item values

struct ValoresItem {
    double bruto = 0;          // quantity × unit value, in cents
    double valorIpi = 0;
    double percentualIpi = 0;
    double valorTotal = 0;     // bruto + surcharge − discount (no IPI, no ST)
};
ValoresItem CalculaItem(double quantidade, double valorUnitario, double ipi, const QString& tipoIpi,
                        double acrescimoValor, double descontoValor);

// The application kind a new item gets from the order's category ("A" or "D" → "A", else "E").
QString TipoAplicacaoPadrao(const QString& aplicacaoCategoria);
// Whether the user chooses the application kind (category "A"); otherwise the kind it must have.
bool AplicacaoLivre(const QString& aplicacaoCategoria);
QString AplicacaoImposta(const QString& aplicacaoCategoria);

// ---------------------------------------------------------------- instalments

// Each instalment the total times its percentage, in cents; the last takes
// what the others left.
std::vector<double> ValoresParcelas(double total, const std::vector<double>& percentuais);

// Replaces the order's instalments with those of the condition: due dates
// from the finance package (expected delivery, or today, plus the payment
// form's days). Returns the number of instalments written.
int GeraParcelas(db::Database& base, double ano, double numero, const rtl::Variant& idCondicao, double codigoEmpresa,
                 const rtl::Variant& previsaoEntrega, double valorTotal);

// ---------------------------------------------------------------- checks

struct Mensagem {
    QString texto;
    bool erro = true;   // an error box (else a warning)
};

// The checks before an open order is saved, left for a new one or closed;
// every failed check gives its message (all run). Empty: it passes.
struct DadosFechamento {
    double totalParcelas = 0;
    double valorTotal = 0;
    bool solicitaJustificativa = false;
    QString justificativa;
    rtl::Variant previsaoEntrega;
};
std::vector<Mensagem> ValidaFechamento(const DadosFechamento& d);

// The checks of an order row before it is posted (not for an order in the
// workflow); empty when it passes. A missing delivery place clears LOCAL_ENTREGA.
struct OrdemParaGravar {
    rtl::Variant idCategoria;
    rtl::Variant dataEmissao;
    rtl::Variant previsaoEntrega;
    rtl::Variant sequencialLocalEntrega;
};
QString ChecaOrdem(db::Database& base, const OrdemParaGravar& o);
// Whole days between now and the expected delivery (absolute, truncated).
int PrazoEntrega(double agora, double previsaoEntrega);

bool ExisteOrdemCompra(db::Database& base, double ano, double numero);
bool PossuiItens(db::Database& base, double numero, double ano);
// The number a new order of the year gets: the drawn one, or the next
// sequence values while the year already has it.
double NumeroLivre(db::Database& base, double ano, double numeroSorteado);

// The selection for sending: the message of the last failed condition, or
// empty when the order may be selected.
QString MotivoNaoSelecionavel(const QString& situacao, const rtl::Variant& previsaoEntrega, bool possuiItens);
extern const QString kPrevisaoObrigatoria;
extern const QString kItensObrigatorios;

// ---------------------------------------------------------------- approval

// The user approves directly: a special authority of the company for the
// family and group of any of the order's items replaces the company's own
// authorities; then an active approver of the company's purchase-order workflow.
bool PermiteAprovar(db::Database& base, double codigoEmpresa, double ano, double numero, double valorTotal,
                    const QString& usuario);
// Items approved (0 for quantity 0), the order approved and counted as sent.
void AprovaOrdem(db::Database& base, double sequencial, const QString& usuario, double dataHora);
// Approval and sending cleared.
void ReabreOrdem(db::Database& base, double sequencial);

// ---------------------------------------------------------------- cost distribution

struct TotalDistribuicao {
    double distribuido = 0;
    double aDistribuir = 0;
};
TotalDistribuicao TotalDistribuido(db::Database& base, double idItemCompra);

// The account of a row under the unified chart of accounts.
struct ContaContabil {
    bool encontrada = false;
    int possuiCentroCusto = 0;
    int possuiObjetoCusto = 0;
    rtl::Variant objetoUnico;     // the linked cost object when there is exactly one
    QString descricaoObjeto;
};
ContaContabil VerificaContaContabil(db::Database& base, const rtl::Variant& codigoEmpenho, double codigoEmpresa);

// The checks before a distribution row is posted; empty when it passes.
// A cost object the account does not take is cleared (objetoCusto).
struct LinhaDistribuicao {
    double valor = 0;
    double valorAntigo = 0;
    double aDistribuir = 0;
    bool planoContasUnificado = false;
    rtl::Variant codigoEmpenho;
    rtl::Variant codigoObjetoCusto;
    double codigoEmpresa = 0;
};
QString ChecaLinhaDistribuicao(db::Database& base, LinhaDistribuicao& l);
extern const QString kValorZero;
extern const QString kUltrapassado;

// Before the item window is left: a direct-application item of an open order
// must be fully distributed (the message when it is not); any other item
// loses its distribution rows.
std::optional<QString> ValidaDistribuicao(db::Database& base, double idItemCompra, double valorTotalItem,
                                          bool aplicacaoDireta, bool permiteAlteracao);

// Whether the account may be charged for the material (its group's own
// account, the group's list, or any active account when the group allows all).
bool ContaPermitidaMaterial(db::Database& base, const rtl::Variant& codigoEmpenho, double codigoMaterial);

// ---------------------------------------------------------------- lookups

// The category exit: the four category columns, or a refusal (not found, id 1).
Saida SaidaCategoria(db::Database& base, const rtl::Variant& codigo);
// The material exit: name, unit, BRC type and its description; stock or
// direct-application rules by the item's kind and the user's groups.
Saida SaidaMaterial(db::Database& base, const rtl::Variant& codigo, const QString& tipoAplicacao,
                    const QString& usuario);
// The BRC rules of a new item; empty when it passes.
QString ChecaItemBrc(db::Database& base, double codigoFornecedor, int itensRastreados, const rtl::Variant& idTipoBrc,
                     const QString& descricaoTipo);

// ---------------------------------------------------------------- sending

// The supplier's purchase e-mail addresses ("CP") joined with ";".
QString EmailsFornecedor(db::Database& base, const rtl::Variant& idEntidade);
// ENVIADA := 1 and DATA_ENVIO := the day.
void MarcaEnviada(db::Database& base, double numero, double ano, double data);

}  // namespace ov::oc
