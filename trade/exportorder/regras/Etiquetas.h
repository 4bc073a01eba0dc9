#pragma once
// Rules of the produced labels (boxes) of an export order, callable without a
// window: the labels list of the production tab and its marks, the transfer
// of boxes to another order (checks, the moves by count, weight or marks,
// the report) and the reading of box and pallet barcodes (layout, checks,
// moves), with the barcode reader's settings from the workstation's row.
// Every value that comes from a user or a barcode is bound, never pasted.

#include "db/Database.h"
#include "db/DataSet.h"
#include "rtl/Variant.h"
#include "serial/LeitorSerial.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"

#include <QString>
#include <optional>
#include <vector>

namespace ov {

// The statements of the labels grid, the transfer and the reading windows.
const std::vector<Instrucao>& CatalogoEtiquetas();

// ---------------------------------------------------------------- labels grid

enum class Marcacao { Marcar, Desmarcar, Inverter };
// Marks (SELECIONADO 1), unmarks or inverts every label of the current row's
// production line, posting each to the cache; the current row is kept.
void MarcaEtiquetasLinha(db::DataSet& etiquetas, Marcacao m);

// ---------------------------------------------------------------- label transfer

enum class Criterio { Quantidade = 0, Peso = 1, Selecionadas = 2, LerEtiqueta = 3 };

struct PedidoTransferencia {
    double origem = 0;            // vIdOrdemVendaOrigem
    QString destino;              // the typed destination number
    QString produto;              // the typed product code
    Criterio criterio = Criterio::Selecionadas;
    double quantidade = 0;        // QuantidadeCaixas
    double peso = 0;              // PesoCaixas
    QStringList produtosMarcados; // "Selecionadas": the product codes of the marked labels
};

enum class FocoTransferencia { Nenhum, Produto, Quantidade, Peso };

struct ChecagemTransferencia {
    bool aceita = false;
    QString mensagem;
    FocoTransferencia foco = FocoTransferencia::Nenhum;
    double destino = 0;                 // the destination order's id when accepted
    rtl::Variant sequencialProduto;     // null when no product was asked for or found
};

// The checks before a transfer, in order: the destination exists among the
// user's permitted companies' orders, differs from the origin; the product
// (except for marked labels); the count or weight; the destination's
// advance-payment condition. The first refusal wins.
ChecagemTransferencia ChecaTransferencia(db::Database& base, const PedidoTransferencia& p);
// The distinct product codes of the labels marked for transfer, in the labels' order.
QStringList ProdutosMarcados(const db::DataSet& etiquetas);

// The destination order's description, "" when it is the origin, unknown or not permitted.
QString DescricaoOrdemDestino(db::Database& base, const QString& numero, double origem);
QString DescricaoProduto(db::Database& base, const QString& codigo);

struct ResultadoTransferencia {
    int transferidas = 0;
    int rejeitadas = 0;
    double pesoTransferido = 0;
    double pesoRejeitado = 0;
    QString relatorio;   // the final report's text
};

// The company that produced a box may produce for the destination.
bool VerificaEmpresaProducao(db::Database& base, const rtl::Variant& codigoEmpresa, double destino);

// Moves the boxes of `etiquetas` (the labels grid's rows) by the criterion,
// as one unit of work: a transaction of its own, or a savepoint inside a
// transaction the host holds open (its rollback never touches the host's
// work; the host's commit keeps it). Boxes of a company not released on the
// destination are skipped and counted. Any error undoes every move of the run
// and is raised again with "\r\rOperação não concluída!" added.
ResultadoTransferencia TransfereEtiquetas(db::Database& base, db::DataSet& etiquetas, const PedidoTransferencia& p,
                                          double destino);

extern const QString kOperacaoNaoConcluida;

// ---------------------------------------------------------------- label reading

// The reader's settings from the workstation's PARAMETRO_BALANCA row; no
// value when the row or its port is missing.
std::optional<serial::Configuracao> ConfiguracaoLeitor(db::Database& base, const QString& estacao, int codigoEmpresa);
// The same from the row's values (porta_leitor, bits_segundos_leitor, ...).
serial::Configuracao ConfiguracaoDaLinha(const QString& porta, const rtl::Variant& baud, const rtl::Variant& dados,
                                         const rtl::Variant& parada, const QString& paridade, const QString& fluxo);

extern const QString kMensagemPortaLeitor;

// What the reading needs of its window: the message window, a Yes/No
// question and the running total.
class AtendimentoLeitura {
public:
    virtual ~AtendimentoLeitura() = default;
    virtual void Mensagem(const QString& texto) = 0;
    virtual bool Pergunta(const QString& texto) = 0;
    virtual void AcumulaCaixas(int quantidade) = 0;
};

// One showing of the reading window: each barcode read (or typed) is checked
// and its box or pallet moved from the origin to the destination at once.
class LeituraEtiquetas {
public:
    LeituraEtiquetas(db::Database& base, AtendimentoLeitura& janela);

    double OrdemVendaOrigem = 0;
    double OrdemVendaDestino = 0;
    QString produto;            // the transfer window's product code
    int codigoEmpresa = 0;      // the current company

    // Handles one barcode; false when it was ignored without a message.
    void Processa(const QString& lido);

    QString DadosEntrada;
    QString numero_pallet;
    QString numero_caixa;

private:
    // The layout rows of a barcode length: column, first position, digits.
    struct Campo {
        QString coluna;
        int posicao = 0;
        int digitos = 0;
    };
    std::vector<Campo> layout(int comprimento) const;
    void LeCaixa(const std::vector<Campo>& campos);
    void LePallet();
    void TransfereCaixa(const rtl::Variant& idLoteEntrada);
    void TransferePallet(int quantidadeCaixas);

    db::Database& base_;
    AtendimentoLeitura& janela_;
};

}  // namespace ov
