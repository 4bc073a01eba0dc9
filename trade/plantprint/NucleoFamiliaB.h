#pragma once
// The print kernel of the family-B certificates and transit guides: the
// product area of a page (first line, lines per page, current line, page
// totals), the product line, closing blocks written as tables of fields in
// the form's order, and the observation strategies the members share.
//
// Every routine works on a copy of the window's memo: nothing here writes a
// member of the host's window but the plain fields the window routines own.

#include "trade/plantprint/U_CertificadoInspecao.h"

#include "db/DataSet.h"
#include "dotmatrix/RDprint.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace certificado::familiab {

using namespace Qt::StringLiterals;

constexpr dm::TFonte c17 = dm::comp17;
constexpr dm::TFonte nor = dm::normal;
constexpr dm::TFonte c20 = dm::comp20;
constexpr dm::TFonte padrao = 0;   // Imp: the report's default font

// Characters per line of the window's memo "Observações Corpo": the memo
// wraps longer lines at a blank, as the control shows them.
constexpr int kLarguraMemo = 72;

struct LinhaMemo {
    QString texto;
    int inicio = 0;   // position of its first character in the memo's text
};
// The memo's lines as the control counts them (wrapped lines included).
std::vector<LinhaMemo> LinhasMemo(const QString& texto, int largura = kLarguraMemo);
// The text up to the start of line `n` (0-based): the first n lines kept.
QString PrimeirasLinhas(const QString& texto, int n, int largura = kLarguraMemo);

// Where a closing block is printed.
enum class Momento {
    Produtos,      // a full page among the product rows
    TrocaNota,     // an invoice change
    Separador,     // a full page at the separator
    Observacao,    // a full page among the observation lines
    Final,         // once after everything
};

// What a field of a closing block shows.
enum class Origem {
    Coluna,             // the current row's column `nome`
    Texto,              // `nome` itself
    Valor,              // the routine's value `nome`; nothing when it has none
    PesoPagina,         // the page's weight total
    QuantidadePagina,   // the page's quantity total, right-aligned in `largura`
};

struct Campo {
    Campo(int linha, int coluna, dm::TFonte fonte, Origem origem, QString nome = {}, int largura = 0)
        : linha(linha), coluna(coluna), fonte(fonte), origem(origem), nome(std::move(nome)), largura(largura)
    {
    }
    int linha;
    int coluna;
    dm::TFonte fonte;   // padrao: printed with Imp
    Origem origem;
    QString nome;
    int largura;
};

// The values a routine computes for one print of a block, by name.
class Valores {
public:
    void poe(const QString& nome, const std::optional<QString>& valor)
    {
        if (valor) valores_.insert(nome, *valor);
    }
    const QString* valor(const QString& nome) const
    {
        const auto i = valores_.constFind(nome);
        return i == valores_.constEnd() ? nullptr : &*i;
    }

private:
    QHash<QString, QString> valores_;
};

// A closing block: its fields in the form's order, and what computes the
// routine's values each time the block prints (they read the row and the
// window as they stand then).
struct Bloco {
    std::vector<Campo> campos;
    std::function<void(Momento, Valores&)> valores;
};

// Formats of the forms.
QString Peso(double valor);                       // ",0.000" right-aligned in 15
QString Quantidade(double valor, int largura);    // ",0.00" right-aligned
QString Dia(rtl::TDateTime data);                 // "DD"
QString Mes(rtl::TDateTime data);                 // Portuguese month name
QString Ano(rtl::TDateTime data, int digitos);    // "YY" or "YYYY"
QString Hora(rtl::TDateTime hora);                // the time text of the seal
QString Numero(double valor);                     // a number as plain text
QString ReplicaTexto(const QString& texto, int quantidade);
QString Recorta(const QString& texto);            // trimmed, line breaks as blanks
bool Vazio(const QString& texto);                 // nothing but blanks and controls

// A typed edit wins over the report value when its trimmed text is not empty.
QString EditOu(const TEdit& edit, const QString& valor);

// The columns of one product line.
struct ColunasProduto {
    int descricao = 0, peso = 0, quantidade = 0, natureza = 0;
    int larguraPeso = 15;
    int larguraQuantidade = 10;
    int corteDescricao = 0;   // 0: whole description
    bool imp = false;         // weight, quantity and nature with Imp
    QString campoDescricao = u"DESCRICAO"_s;
    QString campoPeso = u"PESO"_s;
    QString campoQuantidade = u"QUANTIDADE"_s;
    QString campoNatureza = u"NATUREZA_VOLUME"_s;
};

// The product area of the page being printed.
class Folha {
public:
    Folha(dm::TRDprint& relatorio, db::DataSet& linhas, int primeira, int capacidade)
        : rel(relatorio), q(linhas), primeira(primeira), capacidade(capacidade), linha(primeira)
    {
    }

    dm::TRDprint& rel;
    db::DataSet& q;
    const int primeira;
    const int capacidade;
    int linha;
    int ultimaProduto = 0;
    double peso = 0, quantidade = 0;

    int usadas() const { return linha - primeira; }
    bool cheia() const { return usadas() == capacidade; }
    bool noInicio() const { return linha == primeira; }

    QString texto(const QString& campo) const;
    double numero(const QString& campo) const;

    void imprime(int l, int c, const QString& t, dm::TFonte fonte = c17);
    void bloco(const Bloco& b, Momento m);
    // The page ends: totals back to 0, the current line back to the first.
    void novaPagina();
    // Prints the current row on the current line (the line does not move).
    void produto(const ColunasProduto& colunas);
    void soma(const ColunasProduto& colunas);
};

// Fixed pieces of `largura` characters of `texto`: the first three while the
// trimmed length passes 1, `largura` and 2 x `largura`, then on while the
// text has more to print (onto further pages); `quebra` runs before a piece
// when the page is full.
void PecasFixas(Folha& f, const QString& texto, int tamanho, int largura, int coluna, dm::TFonte fonte,
                const std::function<void()>& quebra);

// Rows of `largura` characters consumed from `texto`, a row shorter than
// `largura` filled with "X" (an exhausted text gives rows of X), printed
// while `continua()` holds; `quebra` runs when the page (of `capacidade`
// lines) is full before a row.
void LinhasComX(Folha& f, QString& texto, int largura, int coluna, dm::TFonte fonte, int capacidade,
                const std::function<bool()>& continua, const std::function<void()>& quebra);

// The key list of the selected orders: key 0 of ZORPA.CLAUSULA_IN emptied
// and filled with SEQUENCIAL_PEDIDO of every selected row of DBGrid2.
void SelecionaPedidos(TF_CertificadoInspecao& janela, db::Database& base);

// The sender of the CORVELLA loads: company 3's legal name.
QString RazaoSocialEmpresa3(db::Database& base);

// The company's billing date: false when the lookup fails or gives no row.
bool DataFaturamento(db::Database& base, const QString& codigoEmpresa, rtl::TDateTime& data);

// The database server's clock.
rtl::TDateTime DataHoraServidor(db::Database& base);

}  // namespace certificado::familiab
