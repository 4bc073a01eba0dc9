/*
 * Chooses a width and a rule class from bank and layout, then checks a remittance file against
 * them and against the writer's own counts. The file is read in a single pass that measures the
 * lines and keeps just the first two, the last and how many there were; the header, trailer and
 * count checks work from those. Fields are read as optional numbers, so one that cannot be read
 * fails its rule like a wrong value. A header failure ends the check at once, while the other
 * problems are told one after another and turn the result false.
 */
#include "finance/paymentfiles/ConfereArquivo.h"

#include "finance/paymentfiles/SistemaArquivos.h"
#include "rtl/Encoding.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace pagfor {

// Width and class come from two separate chains, so a change to one usually needs a look at the
// other. Banks 33 and 756, for example, get width 240 but class Outras, which leaves them with the
// width and value total checks alone.
LeiauteRemessa leiauteRemessa(int banco, const QString& leiautePagfor)
{
    const QString leiaute = rtl::Trim(leiautePagfor);
    const bool cnab240 = leiaute == u"CNAB 240";

    LeiauteRemessa r;
    // The first match wins, so the order matters. Banks such as 1, 341 and 409 have their width
    // fixed whatever the layout says, while bank 237 with "CNAB 400" falls through to the tests by
    // layout name and gets 400. The "CNAB 240" test must stay ahead of the one for 745, or that
    // bank would get -1 under that layout too.
    if (banco == 1) r.largura = 240;
    else if (banco == 237 && leiaute == u"CNAB 500") r.largura = 500;
    else if (banco == 237 && cnab240) r.largura = 240;
    else if (banco == 341 || banco == 356 || banco == 399 || banco == 33 || banco == 756) r.largura = 240;
    else if (banco == 409) r.largura = 320;
    else if (cnab240) r.largura = 240;
    else if (banco == 745) r.largura = -1;
    else if (leiaute == u"CNAB 320") r.largura = 320;
    else if (leiaute == u"CNAB 400") r.largura = 400;
    else if (leiaute == u"CNAB 500") r.largura = 500;
    else if (leiaute == u"CNAB 600") r.largura = 600;
    else r.largura = 0;

    if (banco == 1 || (banco == 237 && cnab240) || banco == 341 || banco == 356 || banco == 399)
        r.classe = ClasseLeiaute::Cnab240;
    else if (banco == 237 && leiaute == u"CNAB 500") r.classe = ClasseLeiaute::Colunas500;
    else if (banco == 409) r.classe = ClasseLeiaute::Colunas320;
    else if (banco == 745) r.classe = ClasseLeiaute::Colunas600;
    else r.classe = ClasseLeiaute::Outras;
    return r;
}

namespace {

// Digits of a line read as a whole number; nothing when they are not one
// (an empty or short line): the rule that reads them then fails.
std::optional<int64_t> numero(const QString& linha, int de, int ate)
{
    // Positions count from 1 and include both ends, as in the layouts: 495 to 500 copies six
    // characters.
    const QString parte = rtl::Copy(linha, de, ate - de + 1);
    int64_t n = 0;
    if (parte.isEmpty() || !rtl::TryStrToInt64(parte, n)) return std::nullopt;
    return n;
}

// Compares as numbers, so "001" matches bank 1; a field without a value equals nothing.
bool igual(const std::optional<int64_t>& v, int64_t esperado) { return v && *v == esperado; }

const QString kTenteNovamente = u"Tente gerá-lo novamente!"_s;

}  // namespace

bool ConfereArquivoRemessa(ArquivoEntrada& arquivo, const ContagensRemessa& c, Avisos& avisos)
{
    bool ok = true;
    auto mensagem = [&](const QString& texto) {
        ok = false;
        avisos.mostra(texto, Avisos::Tipo::Informacao);
    };

    const int banco = c.codigoBanco;
    const LeiauteRemessa leiaute = leiauteRemessa(banco, c.leiautePagfor);
    // Read line by line: only the first two lines, the last one and the
    // count are kept.
    // 1. Width of every line (bank 745 outside CNAB 240: its PAY and TRL lines).
    int qtdeLinhas = 0;
    QByteArray primeira, segunda, ultimaBytes;
    {
        QByteArray bytes;
        // Set at the first line of wrong width, so that a badly built file gives one width message
        // and not one for each line.
        bool larguraConferida = false;
        while (arquivo.linha(bytes)) {
            ++qtdeLinhas;
            if (qtdeLinhas == 1) primeira = bytes;
            else if (qtdeLinhas == 2) segunda = bytes;
            ultimaBytes = bytes;
            // This stands after the counting and copying on purpose: once a wrong width was told,
            // the remaining lines must still be counted and the last one kept for the trailer
            // check.
            if (larguraConferida) continue;
            int esperada = leiaute.largura;
            if (esperada < 0) {
                if (bytes.startsWith("PAY")) esperada = 600;
                else if (bytes.startsWith("TRL")) esperada = 100;
                else continue;
            }
            // The size is taken in bytes, before the text is decoded. With a width of 0, any line
            // that has content is refused.
            if (bytes.size() != esperada) {
                mensagem(u"Arquivo com erro na linha "_s + QString::number(qtdeLinhas) +
                         u" (Tamanho inválido)."_s + u'\r' + kTenteNovamente);
                larguraConferida = true;
            }
        }
    }

    // 2. Headers. A missing line reads as an empty one.
    auto linha = [&](int n) {
        return rtl::fromCp1252(n == 1 && qtdeLinhas >= 1 ? primeira : n == 2 && qtdeLinhas >= 2 ? segunda : QByteArray());
    };
    // How many lines the header rules of the class look at; it serves as the lower limit of the
    // line total below.
    int lidas = 0;
    switch (leiaute.classe) {
    case ClasseLeiaute::Cnab240:
        lidas = 2;
        if (!igual(numero(linha(1), 1, 3), banco) || !igual(numero(linha(1), 8, 8), 0)) {
            mensagem(u"Problemas com o Header do arquivo, tente gerá-lo novamente!"_s);
            return false;
        }
        if (!igual(numero(linha(2), 1, 3), banco) || !igual(numero(linha(2), 8, 8), 1)) {
            mensagem(u"Problemas com o Header do Lote, tente gerá-lo novamente!"_s);
            return false;
        }
        break;
    case ClasseLeiaute::Colunas500:
        lidas = 1;
        // The first record has type 0 in position 1 and sequence number 1 in its last six
        // positions; the trailer check relies on the same numbering.
        if (!igual(numero(linha(1), 1, 1), 0) || !igual(numero(linha(1), 495, 500), 1)) {
            mensagem(u"Problemas com o Header do arquivo, tente gerá-lo novamente!"_s);
            return false;
        }
        break;
    case ClasseLeiaute::Colunas320:
        lidas = 1;
        if (!igual(numero(linha(1), 1, 1), 0) || !igual(numero(linha(1), 315, 320), 1)) {
            mensagem(u"Problemas com o Header do arquivo(linha 1). Tente gerá-lo novamente!"_s);
            return false;
        }
        break;
    case ClasseLeiaute::Colunas600:
    case ClasseLeiaute::Outras:
        lidas = 1;
        break;
    }

    // 3. Trailer: the last line and the number of lines.
    const int total = std::max<int>(qtdeLinhas, lidas);
    const QString ultima = rtl::fromCp1252(ultimaBytes);
    const QString trailerLinha = u"Problemas com o registro Trailler(linha "_s + QString::number(total) +
                                 u")! Tente gerá-lo novamente!"_s;
    const QString faltaTrailer =
        u"Problemas com o final do arquivo, faltando o registro Trailler! Tente gerá-lo novamente!"_s;
    const QString faltandoLinhas = u"Faltando linhas no arquivo, tente gerá-lo novamente!"_s;
    const QString quantidadeTitulos = u"A quantidade de títulos que deveriam ser enviados ao banco,"_s +
                                      u'\r' + u"não confere com a quantidade gerada!"_s;
    switch (leiaute.classe) {
    case ClasseLeiaute::Cnab240:
        if (!igual(numero(ultima, 8, 8), 9))
            mensagem(banco == 1 || banco == 399 ? faltaTrailer : trailerLinha);
        break;
    case ClasseLeiaute::Colunas500:
        if (!igual(numero(ultima, 1, 1), 9)) mensagem(faltaTrailer);
        // Numbering starts at 1 on the header, so the last record's number must equal the line
        // total: a file of 12 lines ends with 000012. Both messages can appear for the same last
        // line.
        if (!igual(numero(ultima, 495, 500), total)) mensagem(faltandoLinhas);
        break;
    case ClasseLeiaute::Colunas320:
        if (!igual(numero(ultima, 1, 1), 9)) mensagem(trailerLinha);
        if (!igual(numero(ultima, 315, 320), total)) mensagem(faltandoLinhas);
        break;
    case ClasseLeiaute::Colunas600: {
        if (!ultima.startsWith(u"TRL")) mensagem(trailerLinha);
        const auto registros = numero(ultima, 4, 18);
        // The trailer's own line is not in the number it carries: 9 in positions 4 to 18 goes with
        // a file of 10 lines.
        if (!registros || total != *registros + 1) mensagem(faltandoLinhas);
        break;
    }
    case ClasseLeiaute::Outras:
        break;
    }

    // 4. Counts.
    const double detalhes = c.qtdeDetalhes;
    switch (leiaute.classe) {
    case ClasseLeiaute::Cnab240:
        // Takes the control records out of the writer's total: 14 records with 4 of control must
        // leave 10 details.
        if (c.qtdeRegistros - c.qtdeRegistrosControle != detalhes)
            mensagem(banco == 1 ? u"A quantidade de títulos/lançamentos que deveriam ser enviados ao banco,"_s +
                                      u'\r' + u"não confere com a quantidade gerada!"_s
                                : quantidadeTitulos);
        break;
    case ClasseLeiaute::Colunas500:
        // Uses the lines really read, less header and trailer: 12 lines stand for 10 details.
        if (total - 2 != detalhes) mensagem(quantidadeTitulos);
        break;
    case ClasseLeiaute::Colunas320:
        if (c.qtdeRegistros + c.qtdeRegistrosControle != detalhes) mensagem(quantidadeTitulos);
        break;
    case ClasseLeiaute::Colunas600:
    case ClasseLeiaute::Outras:
        break;
    }

    // 5. Value total, compared as the two amounts print with two decimals:
    // in cents, each rounded half away from zero.
    if (c.valorTotalGerado.rounded(2) != c.valorTotalPagar.rounded(2))
        mensagem(u"O Valor Total a Pagar não confere com a soma "_s + u'\r' +
                 u"dos valores de pagamento de cada título!"_s);
    return ok;
}

}  // namespace pagfor
