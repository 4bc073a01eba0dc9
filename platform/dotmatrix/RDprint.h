#pragma once
// The dot-matrix report object: a report is opened, filled with texts at
// (line, column) positions with font flags, split into pages, optionally set
// up, and closed. Every call is recorded; the pages are character grids that
// the renderers turn into text, PDF or printer bytes.
//
// The four geometry properties are plain values on the object and keep
// whatever a job sets, across Abrir/Fechar and across later jobs.
//
// Misuse is reported through the error event (OnErro), never by losing text
// silently: a position the page cannot hold, a print on a report that is not
// open. A second Abrir also raises, since the job cannot go on sanely.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace dm {

using namespace Qt::StringLiterals;

// Font flags (a set): the values of the component's font kinds.
enum TTipoFonte : unsigned {
    negrito = 1,
    italico = 2,
    sublinhado = 4,
    expandido = 8,
    normal = 16,
    comp12 = 32,
    comp17 = 64,
    comp20 = 128,
    comp15 = 256,
};
using TFonte = unsigned;

enum class TLPP { Seis, Oito };
enum class TTamanhoFonte { S05cpp, S10cpp, S12cpp, S17cpp, S20cpp, S15cpp };

int linhasPorPolegada(TLPP lpp);
double caracteresPorPolegada(TTamanhoFonte fonte);
// The pitch a print's flags ask for; the default pitch when they name none.
double caracteresPorPolegada(TFonte flags, TTamanhoFonte padrao);

// One accepted print on a page.
struct Impressao {
    int linha = 0;
    int coluna = 0;
    QString texto;
    TFonte fonte = 0;
    int cor = 0;
};

struct Pagina {
    std::vector<Impressao> impressoes;
    int ultimaLinha() const;   // highest line printed, 0 when empty
};

// One entry of the call log.
struct Chamada {
    enum Tipo { Abrir, Imp, NovaPagina, Setup, Fechar, Erro };
    Tipo tipo;
    int pagina = 0;           // page the call acted on (0 when none is open)
    Impressao impressao;      // Imp/ImpF
    bool aceita = true;       // Imp/ImpF accepted; Setup confirmed
    QString mensagem;         // Erro
};

class TRDprint {
public:
    // Design values of a new object: 66 lines of 80 columns, 6 lpi, 10 cpi.
    TRDprint() = default;
    TRDprint(int linhas, int colunas, TLPP lpp, TTamanhoFonte fonte)
        : TamanhoQteLinhas(linhas), TamanhoQteColunas(colunas), TamanhoQteLPP(lpp), FonteTamanhoPadrao(fonte)
    {
    }
    TRDprint(const TRDprint&) = delete;
    TRDprint& operator=(const TRDprint&) = delete;

    int TamanhoQteLinhas = 66;
    int TamanhoQteColunas = 80;
    TLPP TamanhoQteLPP = TLPP::Seis;
    TTamanhoFonte FonteTamanhoPadrao = TTamanhoFonte::S10cpp;
    // Design-time options.
    QString Titulo = u"Relatório"_s;
    bool Preview = false;

    void Abrir();
    void Imp(int linha, int coluna, const QString& texto, int cor = 0);
    void ImpF(int linha, int coluna, const QString& texto, TFonte fonte, int cor = 0);
    void Novapagina();
    // The print set-up: OnSetup answers (without one, confirmed). Cancel drops
    // the open report: its pages are gone and later prints are refused.
    bool Setup();
    // Closes the report and hands its pages to OnFechar (print or preview).
    void Fechar();

    bool Aberto() const { return aberto_; }
    int PaginaAtual() const { return int(paginas_.size()); }

    // The pages of the open report, or of the last one closed.
    const std::vector<Pagina>& Paginas() const { return paginas_; }
    // Every call since the object was made (or since LimpaRegistro).
    const std::vector<Chamada>& Registro() const { return registro_; }
    void LimpaRegistro() { registro_.clear(); }
    // The accepted prints, one compact line each: "p1 L16 C8 F64 |text|".
    QStringList ListaImpressao() const;
    // Error texts raised so far, in order.
    QStringList Erros() const;

    std::function<void(const QString& mensagem)> OnErro;
    std::function<bool(TRDprint&)> OnSetup;
    std::function<void(TRDprint&)> OnFechar;

private:
    void erro(const QString& mensagem);
    void imprime(int linha, int coluna, const QString& texto, TFonte fonte, int cor);

    bool aberto_ = false;
    std::vector<Pagina> paginas_;
    std::vector<Chamada> registro_;
};

// The compact form of one print, as ListaImpressao writes it.
QString linhaImpressao(int pagina, const Impressao& impressao);

}  // namespace dm
