// Records a reader must not believe: for each reader family, a well-formed
// paid record of item 4711 reads "OK" with its amount; the same record one
// byte longer or shorter, cut short, or with a sign, an exponent, a comma, a
// blank or a NUL in its amount, or a NUL or an impossible day in its payment
// date, ends the reading with its line number and never reads "OK"; the
// record twice is paid once and shown again as repeated. Then what is not a
// regular file, a file over the size limit, the boundaries of the accepted
// codes and amounts, and a NUL in a row the host prints.

#include "AmbienteRetorno.h"
#include "Linha.h"

#include "commands/Common.h"
#include "rtl/Currency.h"
#include "rtl/Settings.h"

#include <QTemporaryFile>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using teste::Linha;

namespace {

struct Familia {
    const char* nome;
    retorno::Leitor leitor;
    int largura;
    Linha detalhe;                                    // paid, of item 4711, its number filling its field
    std::function<QList<QByteArray>(const QList<QByteArray>&)> arquivo;   // the details in a whole file
    int valorDe, valorAte;                            // the paid amount (its whole part, where apart)
    int dataDe, dataAte;                              // the payment date it is believed with
    const char* dataInexistente;
    const char* valor;                                // as VALOR_PAGAMENTO shows it
};

void PrintTo(const Familia& f, std::ostream* os) { *os << f.nome; }

QList<QByteArray> cnab240(const QList<QByteArray>& detalhes, Linha cabecalho = teste::cnab("0"))
{
    Linha lote = teste::cnab("1");
    lote.poe(12, 13, u"03"_s);
    QList<QByteArray> r{cabecalho.bytes(), lote.bytes()};
    r << detalhes << teste::cnab("5").bytes() << teste::cnab("9").bytes();
    return r;
}

// A file of `largura` columns: header, details, trailer.
std::function<QList<QByteArray>(const QList<QByteArray>&)> larguraFixa(Linha cabecalho, int largura)
{
    return [=](const QList<QByteArray>& detalhes) {
        Linha fim(largura);
        fim.poe(1, 1, u"9"_s);
        QList<QByteArray> r{cabecalho.bytes()};
        r << detalhes << fim.bytes();
        return r;
    };
}

// Segment A with the company-use field given in full (20 positions).
Linha segmentoA(const char* uso)
{
    Linha l = teste::segmentoA(QString::fromLatin1(uso), u"00"_s, u"17032025"_s, 1234560);
    l.num(120, 134, 1234560);
    return l;
}

const std::vector<Familia>& familias()
{
    static const std::vector<Familia> f = [] {
        std::vector<Familia> v;
        auto simples = [](const QList<QByteArray>& d) { return cnab240(d); };
        const std::pair<const char*, retorno::Leitor> genericos[] = {
            {"Generico", retorno::ProcessarRetornoCNAB},
            {"BancoDoBrasil", retorno::ProcessarRetornoBrasil},
            {"BradescoCnab240", retorno::ProcessarRetornoBradescoCNAB}};
        for (auto [nome, leitor] : genericos)
            v.push_back({nome, leitor, 240, segmentoA("D0000000000000004711"), simples, 163, 177, 155, 162, "29022025",
                         "12345,6"});
        v.push_back({"Itau", retorno::ProcessarRetornoItau, 240, segmentoA("00000000000000004711"), simples, 163, 177,
                     155, 162, "31042025", "12345,6"});
        v.push_back({"Santander", retorno::ProcessarRetornoSantander, 240, segmentoA("00000000000000004711"), simples,
                     163, 177, 155, 162, "00032025", "12345,6"});
        // Real pays on the due date, and its amount is the document's.
        Linha real = segmentoA("00000000000000004711");
        real.poe(94, 101, u"17032025"_s);
        v.push_back({"Real", retorno::ProcessarRetornoReal, 240, real, simples, 120, 134, 94, 101, "17132025",
                     "12345,6"});
        Linha hsbc = teste::cnab("3", "A");
        hsbc.poe(21, 23, u"399"_s).poe(74, 89, u"0000000000004711"_s).poe(94, 101, u"17032025"_s);
        hsbc.num(122, 132, 12345).poe(133, 134, u"60"_s).poe(231, 232, u"00"_s);
        Linha cabecalhoHsbc = teste::cnab("0");
        cabecalhoHsbc.poe(181, 181, u"2"_s);
        v.push_back({"HSBC", retorno::ProcessarRetornoHSBC, 240, hsbc,
                     [=](const QList<QByteArray>& d) { return cnab240(d, cabecalhoHsbc); }, 122, 132, 94, 101,
                     "32032025", "12345,6"});

        Linha bradesco(500);
        bradesco.poe(1, 1, u"1"_s).poe(120, 135, u"D000000000004711"_s).poe(166, 173, u"20250310"_s);
        bradesco.num(195, 204, 1234560).num(205, 219, 1234560).poe(264, 265, u"01"_s).poe(266, 273, u"20250317"_s);
        bradesco.poe(279, 280, u"BW"_s);
        Linha cabecalhoBradesco(500);
        cabecalhoBradesco.poe(1, 1, u"0"_s).poe(68, 68, u"2"_s).poe(106, 106, u"2"_s);
        v.push_back({"Bradesco500", retorno::ProcessarRetornoBradesco, 500, bradesco,
                     larguraFixa(cabecalhoBradesco, 500), 205, 217, 266, 273, "20250229", "12345,6"});

        Linha safra(400);
        safra.poe(1, 1, u"1"_s).poe(38, 38, u"D"_s).num(39, 62, 4711).poe(108, 108, u"L"_s).poe(109, 110, u"12"_s);
        safra.num(153, 165, 1234560).num(218, 230, 1234560).poe(385, 390, u"170325"_s);
        Linha cabecalhoSafra(400);
        cabecalhoSafra.poe(1, 2, u"02"_s);
        v.push_back({"Safra", retorno::ProcessarRetornoSafra, 400, safra, larguraFixa(cabecalhoSafra, 400), 218, 230,
                     385, 390, "300225", "12345,6"});

        // Paid on its due date (DDMMYY).
        Linha unibanco(500);
        unibanco.poe(1, 1, u"1"_s).num(273, 282, 4711).poe(376, 377, u"17"_s).poe(378, 383, u"170325"_s);
        unibanco.poe(399, 404, u"170325"_s).num(405, 417, 1234560).num(488, 500, 1234560);
        Linha cabecalhoUnibanco(500);
        cabecalhoUnibanco.poe(1, 1, u"0"_s);
        v.push_back({"Unibanco", retorno::ProcessarRetornoUnibanco, 500, unibanco,
                     larguraFixa(cabecalhoUnibanco, 500), 488, 500, 399, 404, "310425", "12345,6"});
        return v;
    }();
    return f;
}

// A field's new text, right-aligned with zeros to its width.
QByteArray noCampo(int de, int ate, const QByteArray& texto) { return texto.rightJustified(ate - de + 1, '0'); }

struct Defeito {
    const char* nome;
    std::function<void(const Familia&, QByteArray&)> aplica;
};

const std::vector<Defeito>& defeitos()
{
    static const std::vector<Defeito> d = {
        {"UmByteAMais", [](const Familia&, QByteArray& l) { l.insert(99, 'X'); }},
        {"UmByteAMenos", [](const Familia&, QByteArray& l) { l.remove(99, 1); }},
        // One accented letter of the name saved as UTF-8.
        {"AcentoEmUtf8", [](const Familia&, QByteArray& l) { l.replace(59, 1, "\xC3\x89"); }},
        {"LinhaTruncada", [](const Familia& f, QByteArray& l) { l.truncate(f.largura * 2 / 3); }},
        {"Sinal", [](const Familia& f, QByteArray& l) { l.replace(f.valorDe - 1, 1, "-"); }},
        {"Expoente", [](const Familia& f, QByteArray& l) {
             l.replace(f.valorDe - 1, f.valorAte - f.valorDe + 1, noCampo(f.valorDe, f.valorAte, "1,2E+005"));
         }},
        {"Virgula", [](const Familia& f, QByteArray& l) {
             l.replace(f.valorDe - 1, f.valorAte - f.valorDe + 1, noCampo(f.valorDe, f.valorAte, "12345,6"));
         }},
        {"BrancoNoValor", [](const Familia& f, QByteArray& l) { l[f.valorAte - 3] = ' '; }},
        {"NulNoValor", [](const Familia& f, QByteArray& l) { l[f.valorAte - 1] = '\0'; }},
        {"NulNaData", [](const Familia& f, QByteArray& l) { l[f.dataAte - 1] = '\0'; }},
        {"DataInexistente", [](const Familia& f, QByteArray& l) {
             l.replace(f.dataDe - 1, f.dataAte - f.dataDe + 1, f.dataInexistente);
         }},
    };
    return d;
}

class Malformados : public ::testing::TestWithParam<Familia> {
protected:
    teste::AmbienteRetorno a;
    QTemporaryDir dir;

    QString grava(const QList<QByteArray>& linhas)
    {
        const QString p = dir.filePath(u"retorno%1.ret"_s.arg(++n_));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        for (const QByteArray& l : linhas) f.write(l + "\r\n");
        return p;
    }
    int oks()
    {
        int n = 0;
        for (auto& [id, l] : a.linhas()) n += l[u"SITUACAO"_s] == u"OK"_s;
        return n;
    }

private:
    int n_ = 0;
};

TEST_P(Malformados, NenhumRegistroDefeituosoEAceito)
{
    const Familia& f = GetParam();
    const QByteArray bom = f.detalhe.bytes();
    const QList<QByteArray> inteiro = f.arquivo({bom});
    const int linha = int(inteiro.indexOf(bom)) + 1;

    ASSERT_EQ(a.le(f.leitor, grava(inteiro)), QString());
    ASSERT_EQ(a.linhas().size(), 1u);
    EXPECT_EQ(a.linhas().begin()->second[u"SITUACAO"_s], u"OK"_s);
    EXPECT_EQ(a.linhas().begin()->second[u"VALOR_PAGAMENTO"_s], QString::fromLatin1(f.valor));

    for (const Defeito& d : defeitos()) {
        SCOPED_TRACE(d.nome);
        QByteArray ruim = bom;
        d.aplica(f, ruim);
        const QString erro = a.le(f.leitor, grava(f.arquivo({ruim})));
        EXPECT_TRUE(erro.startsWith(u"Registro ilegível na linha %1 do arquivo: "_s.arg(linha))) << erro.toStdString();
        EXPECT_EQ(oks(), 0);
        EXPECT_FALSE(a.janela->b_processa->Enabled());
    }

    // Twice in one file: paid once, then shown as repeated.
    ASSERT_EQ(a.le(f.leitor, grava(f.arquivo({bom, bom}))), QString());
    auto linhas = a.linhas();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas.begin()->second[u"SITUACAO"_s], u"OK"_s);
    EXPECT_EQ(linhas.rbegin()->second[u"SITUACAO"_s], u"REPETIDO"_s);
    EXPECT_EQ(linhas.rbegin()->second[u"DATA_PAGAMENTO"_s], QString());
    EXPECT_EQ(linhas.rbegin()->second[u"PROCESSAR"_s] == u"1"_s, false);
    EXPECT_EQ(linhas.rbegin()->second[u"VALOR_PAGAMENTO"_s], QString::fromLatin1(f.valor));
}

INSTANTIATE_TEST_SUITE_P(Familias, Malformados, ::testing::ValuesIn(familias()),
                         [](const auto& info) { return std::string(info.param.nome); });

class ArquivoDeRetorno : public ::testing::Test {
protected:
    teste::AmbienteRetorno a;
    QTemporaryDir dir;
};

// A pipe with no writer, a device and a folder are refused at once, in
// Portuguese, before any line is read.
TEST_F(ArquivoDeRetorno, SoArquivoComumELido)
{
    const QString fifo = dir.filePath(u"retorno.fifo"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString caminho;
        const char* tipo;
    } casos[] = {{fifo, "é um pipe"}, {u"/dev/zero"_s, "é um dispositivo"}, {dir.path(), "é um diretório"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        a.janela->b_processa->SetEnabled(true);
        EXPECT_EQ(a.le(retorno::ProcessarRetornoCNAB, c.caminho),
                  u"Não foi possível ler o arquivo %1: não é um arquivo comum (%2)."_s.arg(c.caminho,
                                                                                    QString::fromUtf8(c.tipo)));
        EXPECT_TRUE(a.janela->Q_Retorno.IsEmpty());
        EXPECT_FALSE(a.janela->b_processa->Enabled());
    }
}

TEST_F(ArquivoDeRetorno, ArquivoAlemDoTamanhoMaximoERecusado)
{
    const QByteArray antes = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    rtl::UserSettings(u"\\Software\\Veltrana\\Patches\\Retorno"_s).WriteString(u"TamanhoMaximoMB"_s, u"1"_s);
    const QString grande = dir.filePath(u"grande.ret"_s);
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray l = teste::cnab("3", "B").bytes() + "\r\n";
        for (int i = 0; i < 4400; ++i) f.write(l);   // 1.06 MB
    }
    const QString erro = a.le(retorno::ProcessarRetornoCNAB, grande);
    if (antes.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", antes);
    EXPECT_TRUE(erro.startsWith(u"O arquivo %1 passa de 1 MB, o tamanho máximo de um arquivo de retorno "
                                "(configuração TamanhoMaximoMB em "_s.arg(grande)))
        << erro.toStdString();
    EXPECT_TRUE(a.janela->Q_Retorno.IsEmpty());
}

// The company-use field in full, the fifth occurrence code, and the last
// payment code Safra accepts: the edges of what a reader takes.
TEST_F(ArquivoDeRetorno, ItauPagamentoPeloQuintoCodigo)
{
    Linha d = segmentoA("00000000000000004711");
    d.poe(231, 240, u"BDBDBDBD00"_s);
    QTemporaryFile f(dir.filePath(u"XXXXXX.ret"_s));
    ASSERT_TRUE(f.open());
    for (const QByteArray& l : cnab240({d.bytes()})) f.write(l + "\r\n");
    f.close();
    a.janela->Label8->SetCaption(u"antes"_s);
    ASSERT_EQ(a.le(retorno::ProcessarRetornoItau, f.fileName()), QString());
    EXPECT_EQ(a.janela->nTipoRetorno, 0);
    EXPECT_EQ(a.janela->Label8->text(), u"Confirmação de Pagamentos"_s);
    EXPECT_EQ(a.linhas()[1][u"SITUACAO"_s], u"OK"_s);
    EXPECT_EQ(a.linhas()[1][u"IR5"_s], u"00"_s);
}

TEST_F(ArquivoDeRetorno, SafraPagaSoComOsCodigosAceitos)
{
    const struct {
        const char* codigo;
        const char* situacao;
    } casos[] = {{"10", "REJEITADO"}, {"11", "OK"}, {"12", "OK"}, {"13", "OK"}, {"14", "OK"},
                 {"15", "OK"},        {"16", "OK"}, {"17", "REJEITADO"}, {"18", "REJEITADO"},
                 {"19", "OK"},        {"20", "OK"}, {"21", "OK"}, {"22", "REJEITADO"}};
    Linha cabecalho(400);
    cabecalho.poe(1, 2, u"02"_s);
    QList<QByteArray> linhas{cabecalho.bytes()};
    int item = 4730;
    for (const auto& c : casos) {
        ++item;
        a.item(item, "D", item - 3800, 91);
        Linha d(400);
        d.poe(1, 1, u"1"_s).poe(38, 38, u"D"_s).num(39, 62, item).poe(108, 108, u"L"_s);
        d.poe(109, 110, QString::fromLatin1(c.codigo)).num(153, 165, 100).num(218, 230, 100).poe(385, 390, u"170325"_s);
        linhas << d.bytes();
    }
    Linha fim(400);
    fim.poe(1, 1, u"9"_s);
    linhas << fim.bytes();
    const QString p = dir.filePath(u"safra.ret"_s);
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QByteArray& l : linhas) f.write(l + "\r\n");
    }
    ASSERT_EQ(a.le(retorno::ProcessarRetornoSafra, p), QString());
    auto rows = a.linhas();
    ASSERT_EQ(rows.size(), std::size(casos));
    int id = 0;
    for (const auto& c : casos) EXPECT_EQ(rows[++id][u"SITUACAO"_s], QString::fromLatin1(c.situacao)) << c.codigo;
}

// Cents become the window's number as the decimal text would: exactly the
// nearest number, and the same cents back.
TEST_F(ArquivoDeRetorno, ValoresExatosAtePrimeiroEUltimoCentavo)
{
    const qint64 centavos[] = {0, 1, 5, 7, 10, 29, 99, 101, 1005, 123456789, 999999999999999};
    QList<QByteArray> detalhes;
    int item = 4750;
    for (qint64 c : centavos) {
        ++item;
        a.item(item, "D", item - 3800, 92);
        Linha d = segmentoA(QString(u"D%1"_s.arg(item)).toLatin1().constData());
        d.num(163, 177, c);
        detalhes << d.bytes();
    }
    QTemporaryFile f(dir.filePath(u"XXXXXX.ret"_s));
    ASSERT_TRUE(f.open());
    for (const QByteArray& l : cnab240(detalhes)) f.write(l + "\r\n");
    f.close();
    ASSERT_EQ(a.le(retorno::ProcessarRetornoCNAB, f.fileName()), QString());
    db::Query& q = a.janela->Q_Retorno;
    ASSERT_EQ(q.RecordCount(), int(std::size(centavos)));
    q.First();
    for (qint64 c : centavos) {
        const QString texto = u"%1,%2"_s.arg(c / 100).arg(c % 100, 2, 10, QChar(u'0'));
        EXPECT_EQ(q.FieldByName(u"VALOR_PAGAMENTO"_s).AsFloat(), rtl::StrToFloat(texto)) << texto.toStdString();
        EXPECT_EQ(q.FieldByName(u"VALOR_DOCUMENTO"_s).AsCurrency(), rtl::Currency::fromCents(c)) << c;
        q.Next();
    }
}

// A NUL a name field holds stays in the row the host prints, and the host's
// output does not end at it.
TEST_F(ArquivoDeRetorno, NulNoNomeNaoCortaALinhaDoHost)
{
    Linha d = segmentoA("D4711");
    QByteArray b = d.bytes();
    b[47] = '\0';   // FORNECEDOR: "FORN\0CEDOR"
    QTemporaryFile f(dir.filePath(u"XXXXXX.ret"_s));
    ASSERT_TRUE(f.open());
    for (const QByteArray& l : cnab240({b})) f.write(l + "\r\n");
    f.close();
    ASSERT_EQ(a.le(retorno::ProcessarRetornoCNAB, f.fileName()), QString());
    const QStringList linhas = a.janela->Linhas();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[1].contains(u"|FORN\0CEDOR|"_s)) << linhas[1].toStdString();
    EXPECT_TRUE(linhas[1].endsWith(u"|0"_s)) << linhas[1].toStdString();

    QTemporaryFile saida;
    ASSERT_TRUE(saida.open());
    std::fflush(stdout);
    const int antes = ::dup(1);
    ::dup2(saida.handle(), 1);
    erphost::out(linhas[1] + u'\n');
    std::fflush(stdout);
    ::dup2(antes, 1);
    ::close(antes);
    saida.seek(0);
    EXPECT_EQ(saida.readAll(), (linhas[1] + u'\n').toUtf8());
}

}  // namespace
