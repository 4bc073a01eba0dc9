#pragma once
// The print kernel of every plant document: the product area of a page
// (first line, lines per page, current line, page totals, the last product
// line), the product line, the loop over the report rows with its page
// breaks, and closing blocks written as tables of fields in the form's
// order. Families A, B and C describe their forms with it; what differs
// from one routine to the next is data (positions, fields) and the few
// steps a form adds to the loop.

#include "trade/plantprint/U_CertificadoInspecao.h"

#include "db/DataSet.h"
#include "dotmatrix/RDprint.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace certificado::nucleo {

using namespace Qt::StringLiterals;

constexpr dm::TFonte c17 = dm::comp17;
constexpr dm::TFonte nor = dm::normal;
constexpr dm::TFonte c20 = dm::comp20;
constexpr dm::TFonte padrao = 0;   // Imp: the report's default font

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

// One field of a form; tables of fields are constant data.
struct Campo {
    constexpr Campo(int linha, int coluna, dm::TFonte fonte, Origem origem, QStringView nome = {}, int largura = 0)
        : linha(linha), coluna(coluna), fonte(fonte), origem(origem), nome(nome), largura(largura)
    {
    }
    int linha;
    int coluna;
    dm::TFonte fonte;   // padrao: printed with Imp
    Origem origem;
    QStringView nome;
    int largura;
};

// The values a routine computes for one print of a block, by name.
class Valores {
public:
    void poe(const QString& nome, const std::optional<QString>& valor)
    {
        if (valor) valores_.insert(nome, *valor);
    }
    const QString* valor(QStringView nome) const
    {
        const auto i = valores_.constFind(nome.toString());
        return i == valores_.constEnd() ? nullptr : &*i;
    }

private:
    QHash<QString, QString> valores_;
};

// A closing block: its fields in the form's order, and what computes the
// routine's values each time the block prints (they read the row and the
// window as they stand then).
struct Bloco {
    std::span<const Campo> campos;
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
    // The block's fields; their lines count from `linhaBase` (0: fixed lines).
    void bloco(const Bloco& b, Momento m, int linhaBase = 0);
    // The page ends: the current line back to the first, the totals back to 0
    // unless the form carries them on.
    void novaPagina(bool zeraTotais = true);
    // Prints the current row on the current line (the line does not move).
    void produto(const ColunasProduto& colunas);
    void soma(const ColunasProduto& colunas);

    // The steps a form adds to the loop over the report rows.
    struct Passos {
        std::function<void()> antes = {};        // before each row, ahead of the page check
        std::function<bool()> paginaCheia = {};  // the page takes no further row (default: cheia())
        std::function<void()> quebra = {};       // closes the full page and starts the next
        std::function<void()> naLinha = {};      // after the row's prints, on its line
        std::function<void()> fimDaLinha = {};   // the line moved on, the row still current
        std::function<void()> depois = {};       // on the next row
        bool soma = true;                        // the row counts in the page totals
    };
    // Every remaining row of the report, one product line each.
    void produtos(const ColunasProduto& colunas, const Passos& passos);
};

}  // namespace certificado::nucleo
