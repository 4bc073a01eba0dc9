#include "finance/paymentfiles/SistemaArquivos.h"

#include "rtl/Exception.h"

#include <QFile>
#include <QFileInfo>

namespace pagfor {

namespace {

class ArquivoLocal : public ArquivoSaida {
public:
    explicit ArquivoLocal(const QString& caminho) : arquivo_(caminho)
    {
        if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw rtl::EInOutError(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                                       .arg(caminho, arquivo_.errorString()));
    }

    void escreve(const QByteArray& bytes) override
    {
        if (arquivo_.write(bytes) != bytes.size())
            throw rtl::EInOutError(QStringLiteral("Erro ao gravar o arquivo %1: %2")
                                       .arg(arquivo_.fileName(), arquivo_.errorString()));
    }

    void fecha() override
    {
        if (!arquivo_.isOpen()) return;
        const bool ok = arquivo_.flush();
        const QString erro = arquivo_.errorString();
        arquivo_.close();
        if (!ok || arquivo_.error() != QFileDevice::NoError)
            throw rtl::EInOutError(QStringLiteral("Erro ao gravar o arquivo %1: %2").arg(arquivo_.fileName(), erro));
    }

private:
    QFile arquivo_;
};

class DiscoLocal : public SistemaArquivos {
public:
    bool existe(const QString& caminho) const override { return QFileInfo::exists(caminho); }

    std::unique_ptr<ArquivoSaida> cria(const QString& caminho) override
    {
        return std::make_unique<ArquivoLocal>(caminho);
    }

    QByteArray le(const QString& caminho) const override
    {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            throw rtl::EInOutError(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, f.errorString()));
        return f.readAll();
    }

    // QFile::rename refuses an existing target.
    bool renomeia(const QString& de, const QString& para) override { return QFile::rename(de, para); }

    bool remove(const QString& caminho) override { return QFile::remove(caminho); }
};

}  // namespace

std::shared_ptr<SistemaArquivos> sistemaArquivosLocal()
{
    return std::make_shared<DiscoLocal>();
}

}  // namespace pagfor
