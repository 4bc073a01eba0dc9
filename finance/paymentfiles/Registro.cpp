#include "finance/paymentfiles/Registro.h"

#include "finance/paymentfiles/FieldFormat.h"

namespace pagfor {

EstouroContador::EstouroContador(int64_t v, int l)
    : std::runtime_error(QStringLiteral("O contador %1 não cabe nas %2 posições do leiaute").arg(v).arg(l).toStdString()),
      valor(v), largura(l)
{
}

Registro& Registro::contador(int64_t v, int n)
{
    const QString texto = QString::number(v);
    if (v < 0 || texto.size() > n) throw EstouroContador(v, n);
    return escreve(CompletaZerosEsquerda(texto, n), n);
}

Registro& Registro::at(int posicao)
{
    if (posicao != posicao_)
        throw ErroLeiaute(QStringLiteral("Campo na posição %1 do leiaute, mas a próxima posição é %2")
                              .arg(posicao).arg(posicao_).toStdString());
    marcada_ = posicao;
    return *this;
}

Registro& Registro::escreve(const QString& formatado, int largura)
{
    if (marcada_ != posicao_)
        throw ErroLeiaute(QStringLiteral("Campo sem posição depois da posição %1").arg(posicao_).toStdString());
    texto_ += formatado;
    posicao_ += largura;
    marcada_ = 0;
    return *this;
}

Registro& Registro::num(const QString& v, int n) { return escreve(CompletaZerosEsquerda(v, n), n); }
Registro& Registro::numPrim(const QString& v, int n) { return escreve(CompletaZerosEsquerda(Primeiros(v, n), n), n); }
Registro& Registro::digitos(const QString& v, int n)
{
    return escreve(CompletaZerosEsquerda(Primeiros(SomenteDigitos(v), n), n), n);
}
Registro& Registro::alfa(const QString& v, int n) { return escreve(CompletaEspacosDireita(v, n), n); }
Registro& Registro::alfaPrim(const QString& v, int n) { return escreve(CompletaEspacosDireita(Primeiros(v, n), n), n); }
Registro& Registro::nome(const QString& v, int n) { return escreve(CampoNome(v, n), n); }
Registro& Registro::nomeLimpo(const QString& v, int n) { return escreve(CampoNomeLimpo(v, n), n); }
Registro& Registro::valor(rtl::Currency v, int n) { return escreve(ValorCentavos(v, n), n); }
Registro& Registro::data(rtl::TDateTime d) { return escreve(DataDDMMAAAA(d), 8); }
Registro& Registro::hora(rtl::TDateTime h) { return escreve(HoraHHNNSS(h), 6); }
Registro& Registro::tipoPessoa(const QString& tipo) { return escreve(TipoPessoa(tipo), 1); }
Registro& Registro::brancos(int n) { return escreve(QString(n, u' '), n); }
Registro& Registro::zeros(int n) { return escreve(QString(n, u'0'), n); }
Registro& Registro::lit(const QString& c) { return escreve(c, int(c.size())); }
Registro& Registro::campo(const QString& formatado, int n) { return escreve(formatado, n); }

QString Registro::texto() const
{
    if (posicao_ != largura_ + 1)
        throw ErroLeiaute(QStringLiteral("Registro termina na posição %1 do leiaute de %2 posições")
                              .arg(posicao_ - 1).arg(largura_).toStdString());
    return texto_;
}

}  // namespace pagfor
