#pragma once
// Rules of an order's containers, callable without a window: the release for
// shipping and for invoicing with its button rule, moving and copying a
// container to another invoice, the shipping sequence and the checks of a
// product line, and the shipping criteria of a line.

#include "db/Database.h"
#include "rtl/Variant.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"
#include "trade/exportorder/regras/Recusa.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace ov {

const std::vector<Instrucao>& CatalogoContainers();


// ---------------------------------------------------------------- release

extern const QString kLiberarExpedicao;            // hints of the two buttons
extern const QString kDesfazerExpedicao;
extern const QString kLiberarFaturamento;
extern const QString kDesfazerFaturamento;

struct BotoesLiberacao {
    bool expedicao = false;     // b_LiberarExpedicao enabled
    bool faturamento = false;   // b_LiberarFaturamento enabled
    bool liberado = false;      // undo glyphs and hints
    QString hintExpedicao;
    QString hintFaturamento;
};

// setaBotaoLiberarExpedicao: shipping needs 'L' or 'A' and no lot loaded;
// invoicing 'T' or 'A' and no outgoing invoice.
BotoesLiberacao RegraBotoesLiberacao(bool containerAberto, const QString& tipoEstufagem,
                                     const rtl::Variant& iniciouExpedicao, const rtl::Variant& numeroNota,
                                     const rtl::Variant& sequencialPedido);

// The container as the shipping action reads it again.
struct SituacaoLiberacao {
    bool existe = false;
    QString tipoEstufagem;
    QString numeroContainer;
    rtl::Variant idInvoice;
    rtl::Variant sequencialPedido;
    rtl::Variant nota;
    rtl::Variant iniciouExpedicao;
    BotoesLiberacao botoes() const;   // disabled both when the row is gone
    bool liberado() const;            // a sales order other than 0
};
SituacaoLiberacao LeContainerLiberacao(db::Database& base, double idContainer);

// The package calls; both run in the caller's transaction.
void LiberaContainer(db::Database& base, double idInvoice, double idContainer, bool paraExpedicao);
void DesfazLiberacaoContainer(db::Database& base, double idContainer);

// The invoicing release needs the invoice's origin; the warning by transport
// mode, or empty when the origin is there.
QString FaltaOrigemFaturamento(const rtl::Variant& portoOrigem, const QString& modoTransporte);

QString PerguntaLiberacao(bool paraExpedicao, bool liberado, const QString& numeroContainer);
QString SucessoLiberacao(bool paraExpedicao, bool liberado);
QString ProblemaLiberacaoExpedicao(bool liberado);

// ---------------------------------------------------------------- container row

// The values a new container starts with (ID_CONTAINER and ID_INVOICE are the caller's).
struct PadraoContainer {
    QString campo;
    rtl::Variant valor;
};
const std::vector<PadraoContainer>& PadroesNovoContainer();

// TIPO_ESTUFAGEM from its caption: "Local" 'L', "Armazem" 'T', anything else
// (the grid's "Terceirizado", "Ambos") 'A'; and back for the grid.
QString TipoEstufagemDaDescricao(const QString& descricao);
QString DescricaoTipoEstufagem(const QString& tipo);

// What the before-post checks read of a container.
struct ContainerPost {
    QString tipoEstufagem;
    rtl::Variant armazem, transportadora, placa, lacre;
    rtl::Variant exportacaoIndireta, fornecedorIndireto;
};
// The warehouse fields of a 'T' container, then the supplier of an indirect
// export. The 'T' check runs whatever grid column has the focus.
Recusa ChecaPostContainer(const ContainerPost& c);

// The columns Upd_Container writes on insert (the key first), and those its
// update leaves alone (the key and the first and last slaughter, production
// and expiry dates).
QStringList ColunasInsercaoContainer();
QStringList ColunasSoNaInclusaoContainer();

// The carrier and the indirect-export supplier must be active entities
// (empty or 0 passes); the carrier's message first.
extern const QString kTransportadoraInativa;
extern const QString kFornecedorInativo;
QString ChecaTransportadoraAtiva(db::Database& base, const rtl::Variant& transportadora);
QString ChecaFornecedorAtivo(db::Database& base, const rtl::Variant& fornecedor);

// Whether the container has product lines (Q_VerificaProduto).
int LinhasDoContainer(db::Database& base, double idContainer);

// The names the grid's lookups and validations show.
rtl::Variant NomeArmazem(db::Database& base, const rtl::Variant& idArmazem);
rtl::Variant NumeroNotaSaida(db::Database& base, const rtl::Variant& sequencialNotaSaida);
rtl::Variant RazaoTransportadora(db::Database& base, const rtl::Variant& transportadora);

// The grid's lookups; only numbers are appended.
QString SqlPesquisaArmazem();
QString SqlPesquisaTransportadora();
// The remittance invoices of the order to the container's warehouse (empty
// when the container has no warehouse: nothing to look up).
QString SqlPesquisaNFRemessa(double idOrdemVenda, const rtl::Variant& idArmazem);
extern const QString kInformeArmazem;
QString SqlPesquisaProdutoOrdem(double idOrdemVenda);
QString SqlPesquisaEmpresa();

// The products of a remittance invoice as lines of the container
// (BuscaDadosProdutoNFRemessa): one line per item, in one unit of work; a
// line its checks refuse stops the fill, writes nothing and gives the refusal.
struct ResultadoRemessa {
    Recusa recusa;
    int linhas = 0;
};
ResultadoRemessa BuscaDadosProdutoNFRemessa(db::Database& base, double idOrdemVenda, double idContainer,
                                           const rtl::Variant& sequencialNotaRemessa);

// The order item's unit kind and prices for a product code (BuscaDadosProduto).
struct DadosProduto {
    bool existe = false;
    rtl::Variant tipoUnidade, valorUnitario, valorUnitarioFob, valorFrete;
};
DadosProduto BuscaDadosProduto(db::Database& base, double idOrdemVenda, const QString& codigoProduto);
// SEQUENCIAL_PRODUTO and DESCRICAO of a product code (null when unknown).
std::pair<rtl::Variant, rtl::Variant> ProdutoPorCodigo(db::Database& base, const QString& codigoProduto);
// A company the user may work with (the grid's "Empresa" lookup and validation).
bool EmpresaPermitida(db::Database& base, const rtl::Variant& codigoEmpresa);
extern const QString kEmpresaNaoLocalizada;

// Without permission to change a container's prices, a line's sale and FOB
// prices must be among the order's prices of the product.
Recusa ChecaPrecoLinha(db::Database& base, const rtl::Variant& idOrdemVenda, const rtl::Variant& sequencialProduto,
                       const rtl::Variant& valor, const rtl::Variant& valorUnitarioFob, double permiteAlterarValor);

// The editability of the grid's cells for the focused container.
struct TravasContainer {
    bool dataEstufagem = true;    // "Data Estufagem"
    bool armazem = false;         // "Armazem" button and cell
    bool nfRemessa = false;       // "NF Remessa" button and cell
    bool transportadora = false;  // "Transportadora" button and cell
    bool placa = false;           // "Placa Veículo"
    bool estilo15Data = false;    // the grey style on each (else the level's own)
    bool estilo15Armazem = false, estilo15NfRemessa = false, estilo15Transportadora = false, estilo15Placa = false;
    bool estufadoEditavel = false;      // product level's "Estufado (Und)" and "Estufado (Peso Liq.)"
    bool estufadoDefinido = false;      // whether the rule says anything about them
    bool produtoEditavel = false;       // "Produto", "Quantidade Pedido", "Unitário FOB", "Valor"
    bool precosEstilo15 = true;         // "Unitário FOB" and "Valor" grey
};
// After a scroll: type, lines, remittance number, outgoing invoice numbers
// and the price setting decide.
TravasContainer RegraTravasContainer(const QString& tipoEstufagem, int linhas, const rtl::Variant& notaSaida,
                                     const rtl::Variant& numeroNota, double permiteAlterarValor);
// After the stuffing type is chosen in the grid: 'T' and 'A' open the
// warehouse data, the remittance only while the container has no lines.
TravasContainer RegraTravasTipoEstufagem(const QString& tipoEstufagem, int linhas);

// ---------------------------------------------------------------- move and copy

extern const QString kInvoiceInvalida;
extern const QString kInvoiceAmbigua;
extern const QString kContainerJaNaInvoice;
extern const QString kContainerMovido;
extern const QString kCopiaEfetuada;

struct InvoiceDestino {
    rtl::Variant idInvoice;   // null when refused
    QString erro;
};
// The target invoice by its number among the order's own invoices; a number
// that two of them share is refused.
InvoiceDestino LocalizaInvoiceDestino(db::Database& base, double idOrdemVenda, const QString& numero);
// The order's invoices for the dialogs' lookup.
QString SqlPesquisaInvoiceDestino(double idOrdemVenda);

// Empty when the container may go to that invoice, else the error.
QString ChecaMovimentoContainer(const rtl::Variant& idInvoiceAtual, const rtl::Variant& idInvoiceDestino);
// Moves the container to the invoice (the container's own write, ID_INVOICE only).
void MoveContainer(db::Database& base, double idContainer, double idInvoiceDestino);
// Copies the container n times (1 to 9999) onto the invoice through the host's package.
void CopiaContainer(db::Database& base, double idContainer, double idInvoiceDestino, int quantidade);
constexpr int kMinCopias = 1;
constexpr int kMaxCopias = 9999;
bool QuantidadeCopiasValida(int quantidade);

// ---------------------------------------------------------------- product lines

// SugereSequenciaEmpresa: the company's sequence in the container, else the
// container's largest plus 1 (1 in an empty container).
rtl::Variant SugereSequenciaEmpresa(db::Database& base, double idContainer, const rtl::Variant& codigoEmpresa);

struct LinhaContainer {
    rtl::Variant idContainerProduto;
    rtl::Variant idContainer;
    rtl::Variant idOrdemVenda;
    rtl::Variant codigoEmpresa;
    rtl::Variant sequenciaEmbarque;
    rtl::Variant sequencialProduto;
};
// The before-post checks of a line in their order: company, sequence,
// product of the order, sequence of another company.
Recusa ChecaLinhaContainer(db::Database& base, const LinhaContainer& l);
// A line with shipping criteria cannot be deleted.
Recusa ChecaExclusaoLinha(db::Database& base, const LinhaContainer& l);
// "Sim" when the line has criteria, else "Não".
QString CriteriosDaLinha(db::Database& base, const LinhaContainer& l);

// The quantity a line's totals use: the ordered quantity while nothing was
// stuffed, else the stuffed net weight ('P' lines) or units.
double QuantidadeTotalLinha(const QString& tipoUnidade, const rtl::Variant& quantidade,
                            const rtl::Variant& quantidadeExpedido, const rtl::Variant& pesoExpedido);
struct TotaisLinha {
    double valorTotal = 0, valorTotalFob = 0, valorTotalTransferencia = 0, valorTotalFobTransferencia = 0;
};
// CalculaTotalProduto: not rounded here (the lines' query rounds when read
// again); the FOB totals are 0 unless the company bases prices on FOB.
TotaisLinha CalculaTotalProduto(double q, double valor, double valorUnitarioFob, double valorDescontoTransferencia,
                                bool utilizaValorBaseFob);

// What the product-line window lets change: everything of the line while the
// container has no invoice number, "Local Expedição" only for "Ambos", the
// stuffed fields only for 'T', the prices by the setting alone, and the
// criteria always when the integration is on.
struct HabilitacaoLinha {
    bool campos = false;          // company, product, sequence, quantity, freight, discount, "Novo"
    bool localExpedicao = false;
    bool estufado = false;
    bool precos = false;
    bool criterios = false;
};
HabilitacaoLinha RegraHabilitacaoLinha(const rtl::Variant& numeroNota, const rtl::Variant& notaSaida,
                                       const QString& tipoEstufagem, const QString& descTipoEstufagem,
                                       double parametroKnra, double permiteAlterarValor);

// The order's item of a product, as a line takes it over.
struct ItemDaOrdem {
    bool existe = false;
    rtl::Variant sequencialProduto, tipoUnidade, valorUnitario, valorUnitarioFob, valorFrete;
    rtl::Variant descricaoIdioma;
};
ItemDaOrdem ItemDaOrdemPorCodigo(db::Database& base, const rtl::Variant& idOrdemVenda, const QString& codigoProduto,
                                 const rtl::Variant& idIdioma);

extern const QString kCriteriosImpedemProduto;

// ---------------------------------------------------------------- shipping criteria

struct CriterioExpedicao {
    rtl::Variant id;                // ID_CRITERIO_EXP_CONTAINER (null while new)
    rtl::Variant dataInicial, dataFinal;
    rtl::Variant quantidade;
};
// The before-post checks: all data, the dates' order, the sum within the line.
Recusa ChecaCriterio(db::Database& base, const rtl::Variant& idContainerProduto, double quantidadeLinha,
                     const CriterioExpedicao& c);
// A ticked line receives a copy of the criterion under its own line id.
void CopiaCriterioParaLinha(db::Database& base, const CriterioExpedicao& c, const LinhaContainer& alvo);
// Unticking removes that copy again.
void RemoveCopiaCriterio(db::Database& base, const CriterioExpedicao& c, const LinhaContainer& alvo);

}  // namespace ov
