#include "finance/paymentfiles/core/LeituraRegistro.h"

#include "rtl/Encoding.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"

#include <QFile>
#include <stdexcept>

namespace pagfor {

QString RegistroLido::campo(int de, int ate) const
{
    if (de < 1 || ate < de || ate > largura_)
        throw std::logic_error(QStringLiteral("campo %1-%2 fora do registro de %3 posições")
                                   .arg(de).arg(ate).arg(largura_).toStdString());
    if (de > linha_.size()) return QString();
    return rtl::fromCp1252(linha_.mid(de - 1, ate - de + 1));
}

QString RegistroLido::aparado(int de, int ate) const
{
    return rtl::Trim(campo(de, ate));
}

QList<QByteArray> linhasDoArquivo(const QByteArray& conteudo)
{
    QList<QByteArray> linhas;
    qsizetype inicio = 0;
    while (inicio < conteudo.size()) {
        qsizetype fim = conteudo.indexOf('\n', inicio);
        const qsizetype proximo = fim < 0 ? conteudo.size() : fim + 1;
        if (fim < 0) fim = conteudo.size();
        qsizetype corte = fim;
        if (corte > inicio && conteudo[corte - 1] == '\r') --corte;
        linhas << conteudo.mid(inicio, corte - inicio);
        inicio = proximo;
    }
    return linhas;
}

QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw rtl::EInOutError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(caminho, f.errorString()));
    QByteArray conteudo = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw rtl::EInOutError(QStringLiteral("Erro ao ler o arquivo \"%1\": %2").arg(caminho, f.errorString()));
    return conteudo;
}

}  // namespace pagfor
