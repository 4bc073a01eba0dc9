#pragma once
// Rules of the container window, callable without a window: its statements,
// the repair of product lines read without a key, the defaults and the
// before-post checks of a product line, the check of a price against the
// order's items, the lookups of the header and of the indirect export's
// inbound invoices, and which controls the container's state leaves enabled.

#include "db/Database.h"
#include "rtl/Variant.h"
#include "trade/exportorder/regras/Containers.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"

#include <QString>
#include <optional>
#include <vector>

namespace ov {

const std::vector<Instrucao>& CatalogoContainerJanela();

extern const QString kAdvertenciaLinha;               // ".:: Advertência ::."
extern const QString kValorUnitarioNaoPertence;
extern const QString kValorFobNaoPertence;
extern const QString kShipingVazio;                   // "Informe o Shiping! "
extern const QString kFornecedorNaoInformado;
extern const QString kExportacaoIndiretaSemNota;
extern const QString kConfirmaExcluirNotas;           // asked before unticking the indirect export

// ---------------------------------------------------------------- key repair

// Gives a key from ZORPA_VEN.SQ_CONTAINER_PRODUTO to the container's lines
// that have none, one per company, product and stuffing place, and moves the
// criteria of those lines to it. With no transaction open it runs in a short
// one of its own; inside an open one it joins it (and ends with it). Returns
// the keys given.
int ReparaChavesProdutos(db::Database& base, double idContainer);

// ---------------------------------------------------------------- product lines

// The window's own reading of the container's lines, as the statement reads
// them (for tests and for the window alike).
QString SqlProdutosContainer();

// The values a new line starts with. CODIGO_EMPRESA and SEQUENCIA_EMBARQUE
// come from the container's invoice's billing company and stay out when the
// container has no invoice row.
std::vector<PadraoContainer> PadroesNovaLinha(db::Database& base, double idContainerProduto, double idContainer,
                                              const rtl::Variant& idOrdemVenda, const rtl::Variant& idInvoice,
                                              const rtl::Variant& calculoFaturamento);

// What the before-post checks read and set of a line.
struct LinhaJanela {
    rtl::Variant idContainerProduto;
    rtl::Variant idContainer;
    rtl::Variant idOrdemVenda;
    rtl::Variant codigoEmpresa;
    rtl::Variant codigoEmpresaAnterior;   // the stored company (a line being changed)
    rtl::Variant sequenciaEmbarque;
    rtl::Variant codigoProduto;
    rtl::Variant sequencialProduto;
    rtl::Variant quantidade, quantidadeExpedido, pesoExpedido;
    rtl::Variant valor, valorUnitarioFob;
    QString tipoUnidade;
    QString descricaoTipoUnidade;
    rtl::Variant valorTotal;
    rtl::Variant permiteCarregarProducaoDia;
    bool inserindo = false;
};
struct ParametrosLinha {
    QString tipoTransferencia;
    double permiteAlterarVlrContainer = 0;
};
// The checks before a line is posted, in their order; the fields they set
// (product key, total, unit kind, proposed sequence, production-day flag)
// are written into `l` as far as the checks got.
Recusa ChecaLinhaJanela(db::Database& base, LinhaJanela& l, const ParametrosLinha& p);

// setaSequenciaEmbarque: a new line, or a line whose company changed, takes
// the company's sequence in the container; otherwise the line keeps its own.
std::optional<rtl::Variant> PropoeSequencia(db::Database& base, const LinhaJanela& l);

// verificaValorCampoOVItem: whether an item of the order, of the product with
// that code, has `valor` in the column `campo`. Only "valor_unitario" and
// "valor_unitario_fob" are columns it looks at; any other name is refused.
bool ValorCampoOVItem(db::Database& base, const QString& codProduto, const QString& campo, const rtl::Variant& valor,
                      double idOV);

// ---------------------------------------------------------------- state of the window

// Product buttons: add and delete only while the container has neither an
// outgoing nor a remittance invoice; none of the three once it was released.
struct BotoesProdutos {
    bool adiciona = false, altera = false, exclui = false;
};
BotoesProdutos RegraBotoesProdutos(const rtl::Variant& numeroNota, const rtl::Variant& notaSaida,
                                   const rtl::Variant& sequencialPedido);

// The stuffing type's controls; `escolha` is the radio group's index (-1: none).
struct ControlesEstufagem {
    bool armazem = false;               // warehouse, carrier, plate and their lookups
    bool quantidadeVisivel = true;
    bool expedirVisivel = false;
    QString descricao;                  // DESC_TIPO_ESTUFAGEM to write ("" leaves it)
};
ControlesEstufagem RegraEstufagem(int escolha, const rtl::Variant& numeroNota);

// The exchange controls after the show: the radio group, the date and rate,
// and the invoice-related three (DANFE flag, freight, insurance) when the
// container was released for shipping (nullopt leaves them as they are).
struct ControlesCambio {
    bool radio = true;
    bool dataTaxa = false;
    std::optional<bool> valores;
};
ControlesCambio RegraCambio(const QString& cambio, const rtl::Variant& dataLiberacao, const QString& situacaoPedido);

// "Frete Marítimo", "Frete Aéreo", "Frete Terrestre" by the transport mode; "Frete Companhia" otherwise.
QString LegendaFreteCompanhia(const QString& modoTransporte);

// ---------------------------------------------------------------- lookups

// The header's lookups (the carriers and suppliers that have an entity).
QString SqlPesquisaArmazemJanela();
QString SqlPesquisaTransportadoraJanela();
QString SqlPesquisaFornecedorJanela();
// The supplier's model-55 inbound invoices with situation 'F' that the
// container does not reference yet, of the companies the user may see,
// newest first; returns column 5 (the key).
QString SqlPesquisaNotaEntrada(double codigoFornecedor, double idContainer);

// Inactive-entity checks of the header's exits, for a code whose name was
// found; empty when fine.
QString ChecaTransportadoraJanela(db::Database& base, const rtl::Variant& sequencialTransportadora,
                                  const QString& razaoSocial);
QString ChecaFornecedorJanela(db::Database& base, const rtl::Variant& codigoFornecedor, const QString& razaoSocial);

// Removes every inbound invoice the container references (indirect export unticked).
void ExcluiNotasExportacaoIndireta(db::Database& base, double idContainer);
// How many inbound invoices the container references.
int NotasExportacaoIndireta(db::Database& base, double idContainer);

}  // namespace ov
