#pragma once
// What the report window tests share: the library as the host loads it (see
// FrameFixture.h) with a table of clients of their own on the host's
// database, and the readers of real output files: pdftotext for PDF, unzip
// for the parts of a spreadsheet.

#include "FrameFixture.h"
#include "ImprimeQt.h"

#include "db/Query.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QXmlStreamReader>
#include <map>

using namespace Qt::StringLiterals;

// A plain picture of one colour as PNG bytes (a logo, a product photo).
inline QByteArray pngLiso(int largura, int altura, const QColor& cor)
{
    QImage imagem(largura, altura, QImage::Format_RGB32);
    imagem.fill(cor);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return png;
}

// The text of a PDF file, one entry per page, as pdftotext lays it out.
inline QStringList paginasPdf(const QString& arquivo)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, arquivo, u"-"_s});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << arquivo.toStdString();
        return {};
    }
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    return paginas;
}

// One part of a zip file (an xlsx workbook); an optional part may be missing.
inline QByteArray parteZip(const QString& arquivo, const QString& parte, bool opcional = false)
{
    QProcess p;
    p.start(u"unzip"_s, {u"-p"_s, arquivo, parte});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        if (opcional) return {};
        ADD_FAILURE() << "unzip failed on " << arquivo.toStdString() << " " << parte.toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

struct Planilha {
    struct Celula {
        QString tipo;    // "s" text, "n" number
        QString valor;   // the text, or the number as written
        int estilo = 0;  // 0: no number format (dates have one)
    };
    QStringList folhas;                     // sheet names in order
    std::map<QString, Celula> celulas;      // of the first sheet, by reference ("A1")
    std::map<int, double> larguras;         // column (0-based) -> width

    explicit Planilha(const QString& arquivo)
    {
        QXmlStreamReader w(parteZip(arquivo, u"xl/workbook.xml"_s));
        while (!w.atEnd())
            if (w.readNext() == QXmlStreamReader::StartElement && w.name() == QLatin1String("sheet"))
                folhas << w.attributes().value("name").toString();
        QStringList textos;
        QXmlStreamReader s(parteZip(arquivo, u"xl/sharedStrings.xml"_s, true));
        while (!s.atEnd())
            if (s.readNext() == QXmlStreamReader::StartElement && s.name() == QLatin1String("t")) textos << s.readElementText();
        QXmlStreamReader x(parteZip(arquivo, u"xl/worksheets/sheet1.xml"_s));
        QString ref;
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement) continue;
            const auto a = x.attributes();
            if (x.name() == QLatin1String("col")) {
                for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                    larguras[c - 1] = a.value("width").toDouble();
            } else if (x.name() == QLatin1String("c")) {
                ref = a.value("r").toString();
                celulas[ref] = {a.hasAttribute("t") ? a.value("t").toString() : u"n"_s, {}, a.value("s").toInt()};
            } else if (x.name() == QLatin1String("v")) {
                QString v = x.readElementText();
                if (celulas[ref].tipo == QLatin1String("s")) v = textos.value(v.toInt());
                celulas[ref].valor = v;
            }
        }
    }
    QString texto(const char* ref) const
    {
        auto i = celulas.find(QLatin1String(ref));
        return i == celulas.end() ? u"<nada>"_s : i->second.valor;
    }
    QString tipo(const char* ref) const
    {
        auto i = celulas.find(QLatin1String(ref));
        return i == celulas.end() ? QString() : i->second.tipo;
    }
};

// The library on the host's database with ZORPA.TESTE_CLIENTE: ID NUMBER(5),
// NOME VARCHAR2(40), VALOR NUMBER(12,2), EMISSAO DATE, OBS VARCHAR2(200).
class RelatorioTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        executa(u"CREATE TABLE ZORPA.TESTE_CLIENTE (ID NUMBER(5) NOT NULL, NOME VARCHAR2(40), "
                               "VALOR NUMBER(12,2), EMISSAO DATE, OBS VARCHAR2(200), "
                               "CONSTRAINT PK_TESTE_CLIENTE PRIMARY KEY (ID))"_s);
        sincroniza();
    }

    // Clients 1..n: "Cliente 001", 1000 * i + 234.5, 0i/03/2024.
    void criaClientes(int n)
    {
        for (int i = 1; i <= n; ++i)
            executa(u"INSERT INTO ZORPA.TESTE_CLIENTE (ID, NOME, VALOR, EMISSAO) "
                                   "VALUES (:id, :nome, :valor, TO_DATE(:data, 'DD/MM/YYYY'))"_s,
                    {db::BindValue{u"id"_s, double(i)},
                     db::BindValue{u"nome"_s, u"Cliente %1"_s.arg(i, 3, 10, QLatin1Char('0'))},
                     db::BindValue{u"valor"_s, 1000.0 * i + 234.5},
                     db::BindValue{u"data"_s, u"%1/03/2024"_s.arg(1 + i % 28, 2, 10, QLatin1Char('0'))}});
        enviados.clear();
    }

    // A query of the library over the clients, open.
    std::unique_ptr<db::Query> clientes(const QString& sql = u"SELECT ID, NOME, VALOR, EMISSAO FROM ZORPA.TESTE_CLIENTE ORDER BY ID"_s)
    {
        auto q = std::make_unique<db::Query>(fw::Sessao(), u"Data_Base"_s);
        q->SQL().Add(sql);
        q->Open();
        return q;
    }
};
