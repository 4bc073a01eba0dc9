/*
 * Builds one fixed-width record as a chain of calls: at() names a layout position, a field method
 * appends its text to texto_, and fecha moves posicao_ on by the field's layout width. posicao_
 * counts layout positions and not characters, so a value that overflows its field lengthens the
 * text without upsetting the position checks. texto() hands the record over once posicao_ stands
 * just past the full width. A pointer kept per thread lets a live ChecagemCampos hear about values
 * that do not fit.
 */
#include "finance/paymentfiles/Registro.h"

#include "finance/paymentfiles/FieldFormat.h"
#include "rtl/Format.h"

#include <algorithm>
#include <charconv>

using namespace Qt::StringLiterals;

namespace pagfor {

EstouroContador::EstouroContador(int64_t v, int l)
    : std::runtime_error(u"O contador %1 não cabe nas %2 posições do leiaute"_s.arg(v).arg(l).toStdString()),
      valor(v), largura(l)
{
}

namespace {
thread_local ChecagemCampos* checagemAtual = nullptr;
}  // namespace

ChecagemCampos::ChecagemCampos(std::function<void(const QString&)> aviso)
    : aviso_(std::move(aviso)), anterior_(checagemAtual)
{
    // The previous checker is kept in anterior_ and put back by the destructor, so nested checkers
    // must end in reverse order, on the thread that made them.
    checagemAtual = this;
}

ChecagemCampos::~ChecagemCampos() { checagemAtual = anterior_; }

void AvisaCampo(const QString& mensagem)
{
    // Only the innermost live checker hears the message; with none, the message is dropped and
    // writing goes on.
    if (checagemAtual) checagemAtual->aviso_(mensagem);
}

QString ValorNaoCabe(rtl::Currency valor, int largura)
{
    return u"O valor %1 não cabe nas %2 posições do campo!"_s.arg(rtl::FormatCurr(u"#,##0.00"_s, valor)).arg(largura);
}

void Registro::avisa(const QString& mensagem) const
{
    // marcada_ still holds the field's position here only because the warning is given before
    // fecha zeroes it.
    AvisaCampo(mensagem + u" (posição %1 do leiaute)"_s.arg(marcada_));
}

Registro& Registro::contador(int64_t v, int n)
{
    char digitos[24];
    const auto fim = std::to_chars(digitos, digitos + sizeof digitos, v).ptr;
    // This comes before the first append, so a counter that does not fit leaves the record
    // untouched: 1000 in 3 positions has 4 digits and throws.
    if (v < 0 || fim - digitos > n) throw EstouroContador(v, n);
    abre();
    preenche(u'0', n - (fim - digitos));
    texto_ += QLatin1StringView(digitos, fim - digitos);
    return fecha(n);
}

Registro& Registro::at(int posicao)
{
    if (posicao != posicao_)
        throw ErroLeiaute(u"Campo na posição %1 do leiaute, mas a próxima posição é %2"_s
                              .arg(posicao).arg(posicao_).toStdString());
    marcada_ = posicao;
    return *this;
}

void Registro::abre() const
{
    // marcada_ is 0 when no at() is pending and posicao_ starts at 1, so a field written without
    // its own at() throws here.
    if (marcada_ != posicao_)
        throw ErroLeiaute(u"Campo sem posição depois da posição %1"_s.arg(posicao_).toStdString());
}

Registro& Registro::fecha(int largura)
{
    posicao_ += largura;
    marcada_ = 0;
    return *this;
}

Registro& Registro::escreve(const QString& formatado, int largura)
{
    abre();
    texto_ += formatado;
    return fecha(largura);
}

namespace {

// As Caracteres and Primeiros, on a view: the fields below are written
// straight into the record, without a formatted copy of each.
int caracteres(QStringView t)
{
    // A surrogate pair fills one position, so the count drops by one per pair and the low half is
    // skipped.
    qsizetype n = t.size();
    for (qsizetype i = 0; i + 1 < t.size(); ++i)
        if (t[i].isHighSurrogate() && t[i + 1].isLowSurrogate()) {
            --n;
            ++i;
        }
    return int(n);
}

QStringView primeiros(QStringView t, int n)
{
    qsizetype i = 0;
    for (int lidos = 0; lidos < n && i < t.size(); ++lidos)
        i += t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate() ? 2 : 1;
    return t.left(i);
}

}  // namespace

void Registro::preenche(char16_t c, qsizetype n)
{
    // A value as wide as its field or wider gives a zero or negative n, which adds no filler.
    if (n > 0) texto_.resize(texto_.size() + n, QChar(c));
}

Registro& Registro::zerosEValor(QStringView v, int n)
{
    abre();
    preenche(u'0', n - caracteres(v));
    texto_ += v;
    return fecha(n);
}

Registro& Registro::valorEBrancos(QStringView v, int n)
{
    abre();
    texto_ += v;
    preenche(u' ', n - caracteres(v));
    return fecha(n);
}

Registro& Registro::num(const QString& v, int n) { return zerosEValor(v, n); }
Registro& Registro::numPrim(const QString& v, int n) { return zerosEValor(primeiros(v, n), n); }
Registro& Registro::digitos(const QString& v, int n)
{
    // Digits are one character each: the first n of them, zero-filled.
    qsizetype digitos = 0;
    for (QChar c : v)
        if (c >= u'0' && c <= u'9') ++digitos;
    abre();
    preenche(u'0', n - digitos);
    qsizetype falta = std::min<qsizetype>(digitos, n);
    // The loop needs no end test on i, because falta never exceeds the digits counted above. With
    // "12.345-6", 4 positions take 1234 and 8 positions give 00123456.
    for (qsizetype i = 0; falta > 0; ++i)
        if (v[i] >= u'0' && v[i] <= u'9') {
            texto_ += v[i];
            --falta;
        }
    return fecha(n);
}
Registro& Registro::alfa(const QString& v, int n) { return valorEBrancos(v, n); }
Registro& Registro::alfaPrim(const QString& v, int n) { return valorEBrancos(primeiros(v, n), n); }
Registro& Registro::nome(const QString& v, int n) { return escreve(CampoNome(v, n), n); }
Registro& Registro::nomeLimpo(const QString& v, int n) { return escreve(CampoNomeLimpo(v, n), n); }
Registro& Registro::valor(rtl::Currency v, int n)
{
    const int64_t centavos = v.toCentsRounded();
    // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude has no
    // signed counterpart.
    const uint64_t modulo = centavos < 0 ? uint64_t(0) - uint64_t(centavos) : uint64_t(centavos);
    char digitos[24];
    const auto fim = std::to_chars(digitos, digitos + sizeof digitos, modulo).ptr;
    if (checagemAtual && (fim - digitos) + (centavos < 0 ? 1 : 0) > n)
        avisa(ValorNaoCabe(v, n));
    abre();
    if (centavos < 0) texto_ += u'-';
    preenche(u'0', n - (fim - digitos));
    texto_ += QLatin1String(digitos, fim - digitos);
    return fecha(n);
}
Registro& Registro::data(rtl::TDateTime d)
{
    // A null date reads as 0: 30/12/1899 in the file.
    if (checagemAtual && double(d) < 1) avisa(u"Data não preenchida!"_s);
    return escreve(DataDDMMAAAA(d), 8);
}
Registro& Registro::hora(rtl::TDateTime h) { return escreve(HoraHHNNSS(h), 6); }
Registro& Registro::tipoPessoa(const QString& tipo) { return escreve(TipoPessoa(tipo), 1); }
Registro& Registro::brancos(int n)
{
    abre();
    preenche(u' ', n);
    return fecha(n);
}
Registro& Registro::zeros(int n)
{
    abre();
    preenche(u'0', n);
    return fecha(n);
}
Registro& Registro::lit(const QString& c) { return escreve(c, int(c.size())); }
Registro& Registro::campo(const QString& formatado, int n) { return escreve(formatado, n); }

QString Registro::texto() const
{
    // posicao_ is one past the last position written: a record of 240 must end with 241.
    if (posicao_ != largura_ + 1)
        throw ErroLeiaute(u"Registro termina na posição %1 do leiaute de %2 posições"_s
                              .arg(posicao_ - 1).arg(largura_).toStdString());
    return texto_;
}

}  // namespace pagfor
