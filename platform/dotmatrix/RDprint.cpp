/*
 * Keeps a report's state: an open flag, the list of pages and a log of calls. Abrir starts the
 * pages, prints go to the last one, Novapagina adds another, and Setup or Fechar can end the
 * report. Calls that need an open report check the flag first and otherwise log an error and leave
 * the pages alone. The listings at the end are built from the log, not from the pages.
 */
#include "dotmatrix/RDprint.h"

#include "rtl/Exception.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace dm {

int linhasPorPolegada(TLPP lpp) { return lpp == TLPP::Oito ? 8 : 6; }

double caracteresPorPolegada(TTamanhoFonte fonte)
{
    switch (fonte) {
    case TTamanhoFonte::S05cpp: return 5;
    case TTamanhoFonte::S10cpp: return 10;
    case TTamanhoFonte::S12cpp: return 12;
    case TTamanhoFonte::S15cpp: return 15;
    case TTamanhoFonte::S17cpp: return 17;
    case TTamanhoFonte::S20cpp: return 20;
    }
    // Reached only by a value outside the enumerators.
    return 10;
}

double caracteresPorPolegada(TFonte flags, TTamanhoFonte padrao)
{
    double cpi = caracteresPorPolegada(padrao);
    // When several pitch flags are set, the narrowest print wins. The normal flag matters only
    // without them, and forces 10 cpi even if the default is 12.
    if (flags & comp20) cpi = 20;
    else if (flags & comp17) cpi = 17;
    else if (flags & comp15) cpi = 15;
    else if (flags & comp12) cpi = 12;
    else if (flags & normal) cpi = 10;
    // Halves whatever pitch was chosen, the default included: comp17 with expandido gives 8.5 cpi.
    if (flags & expandido) cpi /= 2;
    return cpi;
}

namespace {
Chamada chamada(Chamada::Tipo tipo, int pagina)
{
    Chamada c{};
    c.tipo = tipo;
    c.pagina = pagina;
    return c;
}
}  // namespace

int Pagina::ultimaLinha() const
{
    int ultima = 0;
    for (const Impressao& i : impressoes) ultima = std::max(ultima, i.linha);
    return ultima;
}

QString linhaImpressao(int pagina, const Impressao& i)
{
    // The text is filled in last, so a "%1" inside it is printed as it stands and not replaced by
    // a later argument.
    return u"p%1 L%2 C%3 F%4 |%5|"_s.arg(pagina).arg(i.linha).arg(i.coluna).arg(i.fonte).arg(i.texto);
}

void TRDprint::erro(const QString& mensagem)
{
    // The entry is logged before OnErro runs, so a handler that reads Erros() already finds it
    // there.
    Chamada c = chamada(Chamada::Erro, PaginaAtual());
    c.mensagem = mensagem;
    registro_.push_back(c);
    if (OnErro) OnErro(mensagem);
}

void TRDprint::Abrir()
{
    if (aberto_) {
        const QString mensagem = u"Erro #01 - (ABRIR) Relatório já foi aberto..."_s;
        erro(mensagem);
        throw rtl::Exception(mensagem);
    }
    aberto_ = true;
    // Pages of the last closed report stay readable until this point. The log is not cleared here
    // and runs on across reports.
    paginas_.clear();
    // An open report has at least one page, which imprime relies on when it takes the last one.
    paginas_.emplace_back();
    registro_.push_back(chamada(Chamada::Abrir, 1));
}

void TRDprint::Imp(int linha, int coluna, const QString& texto, int cor) { imprime(linha, coluna, texto, 0, cor); }

void TRDprint::ImpF(int linha, int coluna, const QString& texto, TFonte fonte, int cor)
{
    imprime(linha, coluna, texto, fonte, cor);
}

void TRDprint::imprime(int linha, int coluna, const QString& texto, TFonte fonte, int cor)
{
    // Built before the checks, so a refused print is logged too, with aceita false and an Erro
    // entry after it.
    Chamada c = chamada(Chamada::Imp, PaginaAtual());
    c.impressao = Impressao{linha, coluna, texto, fonte, cor};
    if (!aberto_) {
        c.aceita = false;
        registro_.push_back(c);
        erro(u"Erro #02 - (IMP/IMPF) Relatório não foi aberto..."_s);
        return;
    }
    if (linha < 1 || linha > 999 || coluna < 1 || coluna > TamanhoQteColunas) {
        c.aceita = false;
        registro_.push_back(c);
        erro(u"Erro #09 - (POSIÇÃO INVÁLIDA) Linha %1, Coluna %2"_s.arg(linha).arg(coluna));
        return;
    }
    registro_.push_back(c);
    paginas_.back().impressoes.push_back(c.impressao);
}

void TRDprint::Novapagina()
{
    if (!aberto_) {
        erro(u"Erro #02 - (NOVA PÁGINA) Relatório não foi aberto..."_s);
        return;
    }
    // The page is added before logging, so the entry carries the new page's number: 2 on the first
    // call.
    paginas_.emplace_back();
    registro_.push_back(chamada(Chamada::NovaPagina, PaginaAtual()));
}

bool TRDprint::Setup()
{
    if (!aberto_) {
        erro(u"Erro #02 - (SETUP) Relatório não foi aberto..."_s);
        return false;
    }
    const bool confirmado = OnSetup ? OnSetup(*this) : true;
    // Logged before the pages are cleared, so a cancelled set-up still shows the page it happened
    // on.
    Chamada c = chamada(Chamada::Setup, PaginaAtual());
    c.aceita = confirmado;
    registro_.push_back(c);
    if (!confirmado) {
        aberto_ = false;
        paginas_.clear();
    }
    return confirmado;
}

void TRDprint::Fechar()
{
    if (!aberto_) {
        erro(u"Erro #02 - (FECHAR) Relatório não foi aberto..."_s);
        return;
    }
    // The flag drops before OnFechar runs, so the handler sees a closed report whose pages can
    // still be read.
    aberto_ = false;
    registro_.push_back(chamada(Chamada::Fechar, PaginaAtual()));
    if (OnFechar) OnFechar(*this);
}

QStringList TRDprint::ListaImpressao() const
{
    QStringList lista;
    // Covers each report since the log was last cleared, including prints of one cancelled in
    // Setup. Page separators come from Novapagina alone, so a first page has none.
    for (const Chamada& c : registro_) {
        if (c.tipo == Chamada::Imp && c.aceita) lista << linhaImpressao(c.pagina, c.impressao);
        else if (c.tipo == Chamada::NovaPagina) lista << u"-- página %1"_s.arg(c.pagina);
    }
    return lista;
}

QStringList TRDprint::Erros() const
{
    QStringList erros;
    for (const Chamada& c : registro_)
        if (c.tipo == Chamada::Erro) erros << c.mensagem;
    return erros;
}

}  // namespace dm
