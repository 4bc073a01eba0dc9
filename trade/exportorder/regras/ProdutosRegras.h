#pragma once
// Rules of the order's products, the product window, the item copy, the
// counter-marks, the attachments and document models, and the small
// catalogues (bank observations, requirement texts). They link no widgets;
// the windows call them. Values that come from a user are bound.

#include "db/Database.h"
#include "db/DataSet.h"
#include "rtl/Variant.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace ov {

// Statements of the products, product window, copy, counter-marks,
// attachments, documents and catalogues (found through Sql()).
const std::vector<Instrucao>& CatalogoProdutos();

// ---------------------------------------------------------------- products

// The unit-kind descriptions of the grid's list and of the items.
QString DescricaoTipoUnidade(const QString& tipoUnidade);   // "Peso" for 'P', "Unidade" otherwise

// Row recomputation: with the FOB base the sale price is FOB plus freight;
// the total is quantity x sale price, unrounded.
struct TotalItem {
    double valorUnitario = 0;
    double valorTotal = 0;
};
TotalItem CalculaTotalItem(bool usaValorBaseFob, double quantidade, double valorFob, double valorFrete,
                           double valorUnitario);

// What the item's post checks read.
struct ItemProduto {
    double idOrdemVenda = 0;
    QString codigoProduto;
    QString codigoProdutoAntigo;     // the stored product code (edit)
    QString tipoUnidade;             // 'U' units, else weight
    double quantidade = 0;
    double quantidadeAntiga = 0;     // the stored quantity (edit)
    bool edicao = false;             // an existing row being changed
    rtl::Variant idImagemEtiqueta;
    QString codigoFichaTecnica;
};

struct VerificacaoItem {
    bool aceita = true;
    QString mensagem;
    TipoMensagem tipo = TipoMensagem::Aviso;
    bool descarta = false;                  // the row's pending changes are discarded
    rtl::Variant sequencialProduto;         // resolved from the code
    rtl::Variant idFichaTecnica;            // the sheet's id, null when no code
};
// The checks before an item is posted, in their order: the product code
// (an unknown code is refused), the label image, the technical sheet and,
// for a changed quantity, what was already produced for the order.
VerificacaoItem VerificaItem(db::Database& base, const ItemProduto& item);

// Lots produced for an order (all products, or the one product code given).
struct Producao {
    int lotes = 0;
    double peso = 0;
};
Producao ProducaoOrdem(db::Database& base, double idOrdemVenda, const QString& codigoProduto = {});

// The product window's template fill: the particulars columns of the item (cut, packing, label data)
// (a dataset in edit or insert) from the product's export template, cleared
// where the template has nothing; returns whether the item now carries a
// label file name (the template's file is copied in after the post).
bool AplicaTemplateExportacao(db::Database& base, const QString& codigoProduto, db::DataSet& item);
// The template's label file into the item's ARQUIVO_ETIQUETA.
void CopiaArquivoEtiquetaTemplate(db::Database& base, const QString& codigoProduto, double idOrdemVendaItem);
// An uploaded label file into the item; "Excluir Arquivo" clears name and file.
void GravaArquivoEtiqueta(db::Database& base, double idOrdemVendaItem, const QByteArray& conteudo);
void ExcluiArquivoEtiqueta(db::Database& base, double idOrdemVendaItem);

// Label files and picture attachments: ".bmp", ".jpg", ".BMP" or ".JPG" exactly.
bool ExtensaoImagemValida(const QString& arquivo);
extern const QString kTipoArquivoInvalido;

// ---------------------------------------------------------------- files for viewing

// The stored name reduced to a plain file name (no folder, no "..", no
// control characters); "arquivo" when nothing is left.
QString NomeArquivoSeguro(const QString& nomeArmazenado);
// Writes the contents to a new private file (mode 0600) inside a new private
// folder under `pasta`, named after the stored name made safe; returns its
// path. Raises when the file cannot be written.
QString GravaArquivoVisualizacao(const QString& pasta, const QString& nomeArmazenado, const QByteArray& conteudo);

// ---------------------------------------------------------------- copying items

// Copies the given items into the destination order through the key list 1
// and the database package; raises the package's error.
void CopiaItensOrdem(db::Database& base, double idOrdemVendaDestino, const std::vector<double>& idsItens);
extern const QString kNenhumItemCopia;
extern const QString kItensCopiados;
extern const QString kErroCopia;

// ---------------------------------------------------------------- counter-marks

extern const QString kProduzidosAlteracao;   // add and change
extern const QString kProduzidosExclusao;    // delete
// The items' quantity distributed to the order's counter-marks for one product,
// leaving out one counter-mark item (0: none).
double QuantidadeOutrasContraMarcas(db::Database& base, double idOrdemVenda, const QString& codigoProduto,
                                    double idContraMarcaItemExcluido);
// What production orders programmed for a counter-mark item, with "OP n, ..." (at most 100 characters).
struct Programado {
    double quantidade = 0;
    QString ordens;
};
Programado ProgramadoContraMarcaItem(db::Database& base, double idContraMarcaItem);

struct ItemContraMarca {
    double idContraMarcaItem = 0;
    QString codigoProduto;
    QString descricaoProduto;
    bool peso = true;                // the order item is sold by weight
    double quantidade = 0;
    double quantidadeItemOrdem = 0;  // the order item's quantity
};
struct ContraMarca {
    double idOrdemVenda = 0;
    QString nome;
    double maximoVolume = 0;
    double maximoPeso = 0;
    QString mercado;                 // "<id> - <description>" of the order's market
};
struct ValidacaoContraMarca {
    bool aceita = true;
    QString mensagem;
};
// The checks of a counter-mark's ticked items before it is written: a
// quantity, not below what production programmed, not above what the order
// item leaves free; then the market limits, weight items against the weight
// limit and unit items against the volume limit.
ValidacaoContraMarca ValidaContraMarca(db::Database& base, const ContraMarca& cm,
                                       const std::vector<ItemContraMarca>& marcados);

// ---------------------------------------------------------------- documents

struct ModeloDocumento {
    bool permitido = false;
    QString descricao;
    QString tipo;          // "Relatório" or "Documento"
};
// A model typed by code, under the lookup's rule: granted to the user's
// folder groups and not yet chosen for the order (the row being edited aside).
ModeloDocumento VerificaModeloDocumento(db::Database& base, double idOrdemVenda, const rtl::Variant& idModelo,
                                        const rtl::Variant& idOrdemVendaDocumento);
extern const QString kModeloNaoPermitido;
// The model lookup's statement for an order (the id goes in as a number).
QString PesquisaModeloDocumento(double idOrdemVenda);

extern const QString kDocumentoSemArquivo;
extern const QString kArquivoNaoEncontrado;
extern const QString kErroAnexarDocumento;

}  // namespace ov
