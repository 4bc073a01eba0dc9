#pragma once
// A fixed-width line built field by field, for synthetic return files.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace teste {

using namespace Qt::StringLiterals;

class Linha {
public:
    explicit Linha(int largura) : b_(largura, ' ') {}
    // Text left-aligned and padded with blanks to the field's width.
    Linha& poe(int de, int ate, const QString& texto)
    {
        const QByteArray t = texto.toLatin1().leftJustified(ate - de + 1, ' ', true);
        b_.replace(de - 1, t.size(), t);
        return *this;
    }
    // A number right-aligned and padded with zeros.
    Linha& num(int de, int ate, qint64 n) { return poe(de, ate, QString::number(n).rightJustified(ate - de + 1, u'0')); }
    QByteArray bytes() const { return b_; }

private:
    QByteArray b_;
};

// CNAB 240 records of the generic layout.
inline Linha cnab(const char* tipo, const char* segmento = nullptr)
{
    Linha l(240);
    l.poe(1, 3, u"033"_s).poe(4, 7, u"0001"_s).poe(8, 8, QString::fromLatin1(tipo));
    if (segmento) l.poe(14, 14, QString::fromLatin1(segmento));
    return l;
}

inline Linha segmentoA(const QString& uso, const QString& codigo, const QString& pagamento = u"17032025"_s,
                       qint64 centavos = 10000)
{
    Linha l = cnab("3", "A");
    l.poe(21, 23, u"237"_s).poe(44, 73, u"FORNECEDOR"_s).poe(74, 93, uso);
    l.poe(94, 101, u"10032025"_s).poe(155, 162, pagamento).num(163, 177, centavos).poe(231, 240, codigo);
    return l;
}

inline void grava(const QString& caminho, const QList<Linha>& linhas)
{
    QByteArray b;
    for (const Linha& l : linhas) b += l.bytes() + "\r\n";
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}

}  // namespace teste
