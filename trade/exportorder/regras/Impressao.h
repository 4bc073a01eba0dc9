#pragma once
// Rules of the order's printouts that tests call without a window: the
// statements of the confirmation report, of the order's products and of the
// technical sheet, the confirmation layout the installation chose, the height
// of a text block, the nutrition table in two columns and the picture type
// a file name stands for.

#include "trade/exportorder/regras/OrdemVendaRegras.h"

#include <QString>
#include <vector>

namespace ov {

// Q_Relatorio, Q_ProdutoImpressao and the technical sheet's queries.
const std::vector<Instrucao>& CatalogoImpressao();

// 'A': A4 layout with the trader block; anything else (or nothing): Letter layout B.
enum class LayoutConfirmacao { A, B };
LayoutConfirmacao EscolheLayoutConfirmacao(const rtl::Variant& layoutOrdemVenda);

// Height of a text block: each line of the text takes ceil(length /
// tamanhoLinha) print lines (an empty line none), times alturaLinha.
double RetornaTamanhoMemo(const QString& texto, int tamanhoLinha, double alturaLinha);

// The nutrition rows, in id order, on two columns: the first ROUND(n / 2)
// on the left, the rest on the right on the same line numbers.
struct LinhaNutricional {
    QString descricao, quantidade, percentual;
};
struct LinhaDupla {
    int linha = 0;
    LinhaNutricional esquerda;
    bool temDireita = false;
    LinhaNutricional direita;
};
std::vector<LinhaDupla> DivideTabelaNutricional(const std::vector<LinhaNutricional>& linhas);

// The picture type a stored file name stands for, by its upper-cased extension.
enum class TipoImagem { Bitmap, GIF, Icon, JPEG, PNG, MetaFile };
TipoImagem TipoImagemPorNome(const QString& nomeArquivo);
// The format name Qt's image reader takes for it (empty: let the reader guess).
QByteArray FormatoLeitor(TipoImagem tipo);

// The layout letters of the technical sheet, in the order the boxes run.
inline constexpr char kLayoutsFicha[] = {'C', 'E', 'F', 'P', 'I'};

// Sections of the technical sheet per layout.
struct SecoesFicha {
    bool produto = false, idiomas = false, nutricao = false, materiais = false, revisao = false;
};
SecoesFicha SecoesDoLayout(char tipoRelatorio);

}  // namespace ov
