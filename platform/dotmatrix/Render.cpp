#include "dotmatrix/Render.h"

#include "rtl/Encoding.h"
#include "rtl/Exception.h"

#include <QSaveFile>
#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace dm {

namespace {

// Prints of a page in line order, then column order, keeping call order
// among equal positions (a later print wins where they overlap).
std::map<int, std::vector<const Impressao*>> porLinha(const Pagina& pagina)
{
    std::map<int, std::vector<const Impressao*>> linhas;
    for (const Impressao& i : pagina.impressoes) linhas[i.linha].push_back(&i);
    for (auto& [linha, lista] : linhas)
        std::stable_sort(lista.begin(), lista.end(),
                         [](const Impressao* a, const Impressao* b) { return a->coluna < b->coluna; });
    return linhas;
}

// Columns of the text grid: the page's, or more where a text runs on past
// its right edge (the printer gets every character, so the renderings do).
int larguraTexto(const TRDprint& r)
{
    int largura = std::max(0, r.TamanhoQteColunas);
    for (const Pagina& p : r.Paginas())
        for (const Impressao& i : p.impressoes) largura = std::max(largura, i.coluna - 1 + int(i.texto.size()));
    return largura;
}

// The ESC/P page length: in lines of the current spacing, or in whole
// inches for a form longer than 127 lines.
QByteArray comprimentoFormulario(const TRDprint& r)
{
    QByteArray b("\x1b" "C", 2);
    const int linhas = std::max(1, linhasFormulario(r));
    if (linhas <= 127) {
        b += char(linhas);
    } else {
        const int lpp = linhasPorPolegada(r.TamanhoQteLPP);
        b += char(0);
        b += char(std::min(22, (linhas + lpp - 1) / lpp));
    }
    return b;
}

}  // namespace

int linhasFormulario(const TRDprint& r)
{
    int linhas = std::max(0, r.TamanhoQteLinhas);
    for (const Pagina& p : r.Paginas()) linhas = std::max(linhas, p.ultimaLinha());
    return linhas;
}

std::vector<QStringList> paginasTexto(const TRDprint& r)
{
    std::vector<QStringList> paginas;
    const int largura = larguraTexto(r);
    for (const Pagina& p : r.Paginas()) {
        std::vector<QString> grade(size_t(linhasFormulario(r)), QString(largura, QLatin1Char(' ')));
        for (const Impressao& i : p.impressoes) {
            QString& linha = grade[size_t(i.linha - 1)];
            for (int k = 0; k < i.texto.size(); ++k) {
                const int coluna = i.coluna - 1 + k;
                const QChar c = i.texto.at(k);
                // As on paper, a blank leaves what is already printed in its cell.
                if (c == u' ' || c == u'\r' || c == u'\n' || c == u'\t' || c == u'\f') continue;
                linha[coluna] = c;
            }
        }
        QStringList linhas;
        for (QString& l : grade) {
            int fim = int(l.size());
            while (fim > 0 && l.at(fim - 1) == u' ') --fim;
            linhas << l.left(fim);
        }
        paginas.push_back(linhas);
    }
    return paginas;
}

QString textoPaginas(const TRDprint& r)
{
    QString texto;
    bool primeira = true;
    for (const QStringList& pagina : paginasTexto(r)) {
        if (!primeira) texto += u"\f\n"_s;
        primeira = false;
        for (const QString& l : pagina) texto += l + QLatin1Char('\n');
    }
    return texto;
}

void gravaArquivo(const QString& caminho, const QByteArray& conteudo)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() || !arquivo.commit())
        throw rtl::EInOutError(u"Não foi possível gravar o arquivo %1: %2"_s.arg(caminho, arquivo.errorString()));
}

QByteArray bytesImpressora(const TRDprint& r)
{
    static const char ESC = 0x1B;
    QByteArray b;
    b += ESC;
    b += '@';
    b += ESC;
    b += (r.TamanhoQteLPP == TLPP::Oito ? '0' : '2');  // 1/8 or 1/6 inch line spacing
    // The form's length, after the spacing it counts in: the form feed then
    // lands at the form's end whatever the printer was set to.
    b += comprimentoFormulario(r);
    const double cpiPadrao = caracteresPorPolegada(r.FonteTamanhoPadrao);
    auto atributos = [&](TFonte f, bool liga) {
        QByteArray a;
        if (!liga) {
            a += ESC; a += 'F';                      // bold off
            a += ESC; a += '5';                      // italic off
            a += ESC; a += '-'; a += char(0);        // underline off
            a += ESC; a += 'W'; a += char(0);        // double width off
            a += char(0x12);                          // condensed off
            a += ESC; a += 'P';                      // 10 cpi
            return a;
        }
        const double cpi = caracteresPorPolegada(f & ~unsigned(expandido), r.FonteTamanhoPadrao);
        if (cpi >= 19.5) { a += ESC; a += 'M'; a += char(0x0F); }       // 20 cpi: elite condensed
        else if (cpi >= 16.5) { a += ESC; a += 'P'; a += char(0x0F); }  // 17 cpi: pica condensed
        else if (cpi >= 14.5) { a += ESC; a += 'g'; }                    // 15 cpi
        else if (cpi >= 11.5) { a += ESC; a += 'M'; }                    // 12 cpi
        else if (cpi <= 5.5) { a += ESC; a += 'P'; a += ESC; a += 'W'; a += char(1); }
        else { a += ESC; a += 'P'; }
        if (f & expandido) { a += ESC; a += 'W'; a += char(1); }
        if (f & negrito) { a += ESC; a += 'E'; }
        if (f & italico) { a += ESC; a += '4'; }
        if (f & sublinhado) { a += ESC; a += '-'; a += char(1); }
        return a;
    };
    const int formulario = linhasFormulario(r);
    bool primeira = true;
    for (const Pagina& p : r.Paginas()) {
        if (!primeira) b += '\f';
        primeira = false;
        const auto linhas = porLinha(p);
        // Lines down to the last one printed; the form feed does the rest. The
        // form's own last line ends without its line feed, which would already
        // reach the next form and make the form feed skip a whole one.
        const int altura = p.ultimaLinha();
        for (int linha = 1; linha <= altura; ++linha) {
            auto it = linhas.find(linha);
            if (it != linhas.end()) {
                for (const Impressao* i : it->second) {
                    // Absolute position in 1/60 inch from the left margin.
                    const int posicao = int((i->coluna - 1) * 60.0 / cpiPadrao + 0.5);
                    b += ESC; b += '$'; b += char(posicao & 0xFF); b += char((posicao >> 8) & 0xFF);
                    b += atributos(i->fonte, true);
                    QString texto = i->texto;
                    texto.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
                    b += rtl::toCp1252(texto);
                    b += atributos(i->fonte, false);
                }
            }
            b += linha == formulario ? "\r" : "\r\n";
        }
    }
    b += '\f';
    return b;
}

}  // namespace dm
