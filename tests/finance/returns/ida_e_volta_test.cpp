// The remittance round trip: each demo payment is written with its bank's
// real writer, the file is turned into the bank's return (the demo's return,
// which sets what the bank sets: occurrence codes, payment dates, paid
// amounts, the header's return marks), and read with the bank's real reader.
// Every item of the payment must come back matched to itself, with its
// amount, and as paid.

#include "AmbienteRetorno.h"
#include "Linha.h"

#include "contract/U_Enviar_Pagamento_Banco.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco_CNAB.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Brasil.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_CNAB.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_HSBC.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Itau.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Real.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Safra.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Santander.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Unibanco.h"
#include "finance/paymentfiles/U_Remessa.h"
#include "RetornoDemo.h"

#include <QDir>
#include <functional>
#include <set>

using namespace Qt::StringLiterals;

namespace {

using Escritor = void (*)(pagfor::ContextoRemessa&, TF_Enviar_Pagamento_Banco**, TF_Enviar_Pagamento_Banco_Senha*);

QByteArray campo(const QByteArray& l, int de, int ate) { return l.mid(de - 1, ate - de + 1); }

QByteArray porLinha(const QByteArray& arquivo, const std::function<void(QByteArray&, int)>& f)
{
    QList<QByteArray> ls = arquivo.split('\n');
    QByteArray r;
    int n = 0;
    for (QByteArray l : ls) {
        if (l.isEmpty()) continue;
        if (l.endsWith('\r')) l.chop(1);
        f(l, n++);
        r += l + "\r\n";
    }
    return r;
}

// What the remittance asked the bank to pay, by item number, where that is
// not the item's gross or document value.
using Pedidos = std::function<std::map<QString, double>(const QByteArray&)>;

QString numero(const QByteArray& texto)
{
    QByteArray d;
    for (char ch : texto)
        if (ch >= '0' && ch <= '9') d += ch;
    return QString::number(d.toLongLong());
}

// A boleto: its face value less its discount, plus its fees.
std::map<QString, double> pedidosBoleto(const QByteArray& remessa)
{
    std::map<QString, double> r;
    porLinha(remessa, [&](QByteArray& l, int) {
        if (l.size() >= 240 && campo(l, 8, 8) == "3" && campo(l, 14, 14) == "J" && campo(l, 18, 19) != "52")
            r[numero(campo(l, 183, 202))] = campo(l, 153, 167).toLongLong() / 100.0;
    });
    return r;
}

// Unibanco: every item's own amount, after its increases and reductions.
std::map<QString, double> pedidosUnibanco(const QByteArray& remessa)
{
    std::map<QString, double> r;
    porLinha(remessa, [&](QByteArray& l, int) {
        if (campo(l, 1, 1) == "1") r[numero(campo(l, 44, 68))] = campo(l, 142, 154).toLongLong() / 100.0;
        if (campo(l, 1, 1) != "2") return;
        const QByteArray chave = campo(l, 248, 258) != "00000000000" ? campo(l, 248, 258) : campo(l, 68, 82);
        r[numero(chave)] = campo(l, 55, 67).toLongLong() / 100.0;
    });
    return r;
}

struct Caso {
    const char* nome;
    int pagamento;
    Escritor escritor;
    retorno::Leitor leitor;
    const char* exportacao;   // the reader's export: the demo's return for its bank
    std::set<QString> fora = {};   // items the converter left out of the return
    Pedidos pedidos = pedidosBoleto;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

const std::vector<Caso>& casos()
{
    static const std::vector<Caso> c = {
        {"Generico", 1, &pagfor::GeraPagamentoEletronicoCNAB, retorno::ProcessarRetornoCNAB, "ex_processar_retorno_cnab240"},
        {"BradescoCnab240", 41, &pagfor::GeraPagamentoEletronicoBradescoCNAB, retorno::ProcessarRetornoBradescoCNAB,
         "ex_processar_retorno_bradescocnab240"},
        {"Itau", 42, &pagfor::GeraPagamentoEletronicoItau, retorno::ProcessarRetornoItau, "ex_processar_retorno_itau", {},
         [](const QByteArray& remessa) {
             // The GARE and the IPVA are sent for other than their gross: see
             // the tax test below.
             auto r = pedidosBoleto(remessa);
             r[u"4210"_s] = 1191.5;
             r[u"4211"_s] = 1200;
             return r;
         }},
        {"BancoDoBrasil", 43, &pagfor::GeraPagamentoEletronicoBrasil, retorno::ProcessarRetornoBrasil, "ex_processar_retorno_brasil"},
        {"Real", 44, &pagfor::GeraPagamentoEletronicoReal, retorno::ProcessarRetornoReal, "ex_processar_retorno_real"},
        {"HSBC", 45, &pagfor::GeraPagamentoEletronicoHSBC, retorno::ProcessarRetornoHSBC,
         "ex_processar_retorno_hsbc"},
        {"Bradesco500", 48, &pagfor::GeraPagamentoEletronicoBradesco, retorno::ProcessarRetornoBradesco, "ex_processar_retorno_bradesco"},
        {"Safra", 47, &pagfor::GeraPagamentoEletronicoSafra, retorno::ProcessarRetornoSafra, "ex_processar_retorno_safra"},
        {"Santander", 46, &pagfor::GeraPagamentoEletronicoSantander, retorno::ProcessarRetornoSantander,
         "ex_processar_retorno_santander"},
        {"Unibanco", 49, &pagfor::GeraPagamentoEletronicoUnibanco, retorno::ProcessarRetornoUnibanco, "ex_processar_retorno_unibanco", {},
         pedidosUnibanco},
    };
    return c;
}

class Remessas : public ::testing::Test {
protected:
    teste::AmbienteRetorno a;
    QTemporaryDir dir;

    // The demo data in place of the fixture's items.
    void SetUp() override
    {
        for (const char* t : {"ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO", "ZORPA_FIN.PAGAMENTO_ELETRONICO",
                              "ZORPA_FIN.TITULO_PAGAR_MODALIDADE"})
            a.exec(u"DELETE FROM "_s + QLatin1String(t));
        hostdb::loadDemoData(*a.conn);
        a.exec(u"UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '%1'"_s
                   .arg(dir.path()));
    }

    QByteArray remessa(int pagamento, Escritor escritor)
    {
        auto* janela = new TF_Enviar_Pagamento_Banco(&a.app, a.hostBanco);
        auto* senha = new TF_Enviar_Pagamento_Banco_Senha(&a.app, a.hostBanco);
        senha->OpenDialog1->OnExecute = [](TOpenDialog&) { return false; };
        EXPECT_TRUE(janela->AbrePagamento(pagamento));
        pagfor::ContextoRemessa ctx(a.libSessao, a.app);
        ctx.visualizaRelatorioLog = [](pagfor::TF_Relatorio_Log_Remessa_Pagfor&) {};
        TF_Enviar_Pagamento_Banco* variavel = janela;
        escritor(ctx, &variavel, senha);
        const QStringList arquivos = QDir(dir.path()).entryList(QDir::Files);
        EXPECT_EQ(arquivos.size(), 1) << a.seams.dialogs->texts().join(u'\n').toStdString();
        if (arquivos.isEmpty()) return {};
        QFile f(QDir(dir.path()).filePath(arquivos.front()));
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        f.remove();
        return bytes;
    }
};

class IdaEVolta : public Remessas, public ::testing::WithParamInterface<Caso> {};

TEST_P(IdaEVolta, CadaItemVoltaAoSeuPagamentoComSeuValor)
{
    const Caso& c = GetParam();
    const QByteArray bytes = remessa(c.pagamento, c.escritor);
    ASSERT_FALSE(bytes.isEmpty());
    const QString caminho = dir.filePath(u"retorno.ret"_s);
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(erphost::retornoDemonstracao(QString::fromLatin1(c.exportacao), bytes));
    }
    a.seams.dialogs->clear();
    ASSERT_EQ(a.le(c.leitor, caminho), QString());

    // The payment's items and what each was sent for.
    struct Item {
        QString tipo;
        double bruto;
        double documento;
    };
    std::map<QString, Item> itens;
    {
        db::BindList b;
        b.push_back({u"P"_s, rtl::Variant(c.pagamento)});
        auto cur = a.conn->openCursor(u"SELECT SEQUENCIAL_ITEM_PAGAMENTO, TIPO, VALOR_BRUTO, VALOR_DOCUMENTO FROM "
                                                     "ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = :P"_s,
                                      b);
        std::vector<rtl::Variant> l;
        while (cur->next(l))
            if (!c.fora.count(l[0].toString())) itens[l[0].toString()] = {l[1].toString(), l[2].toDouble(), l[3].isNullOrEmpty() ? -1.0 : l[3].toDouble()};
    }
    const std::map<QString, double> pedido = c.pedidos(bytes);
    std::map<QString, int> vistos;
    for (auto& [id, r] : a.linhas()) {
        const QString item = QString::number(r["NUMERO_PAGAMENTO"].toLongLong());
        SCOPED_TRACE(("item " + item).toStdString());
        ASSERT_TRUE(itens.count(item)) << "linha " << id << " não é de um item do pagamento";
        // Paid once: an item the file carries again is shown as repeated.
        EXPECT_EQ(r["SITUACAO"], vistos[item]++ ? u"REPETIDO"_s : u"OK"_s);
        // Its payee's CPF/CNPJ, from the return or from the item.
        EXPECT_FALSE(r["CGC"].isEmpty());
        // Its gross amount, or what the remittance asked for it.
        const double pago = rtl::StrToFloat(r["VALOR_PAGAMENTO"]);
        EXPECT_TRUE(pago == itens[item].bruto || pago == itens[item].documento
                    || (pedido.count(item) && pago == pedido.at(item)))
            << pago << " pago, " << itens[item].bruto << " enviado";
    }
    // Every item comes back; one the remittance carried in two records (a
    // boleto sent with its account's segment A too) comes back in both, the
    // second as repeated.
    for (const auto& [item, dados] : itens) EXPECT_GE(vistos[item], 1) << "item " << item.toStdString();

    // The window's occurrence list shows the bank's text of each row's code
    // (Unibanco's paid records carry none: a code there rejects the record).
    if (c.exportacao == std::string("ex_processar_retorno_unibanco")) return;
    db::Query& q = a.janela->Q_Retorno;
    for (q.First(); !q.Eof(); q.Next()) {
        ASSERT_FALSE(a.janela->Q_Ocorrencias.IsEmpty()) << "linha " << q.FieldByName(u"ID"_s).AsString().toStdString();
        EXPECT_FALSE(a.janela->Q_Ocorrencias.FieldByName(u"DESCRICAO"_s).AsString().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Bancos, IdaEVolta, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return std::string(info.param.nome); });

// Itau's tax records come back in each tax's own layout: every tax of the
// demo payment back on its own item, with its gross value, the amount paid,
// its due date, its payment date and its taxpayer.
TEST_F(Remessas, ItauTributosVoltamAoSeuItemComValoresEDatas)
{
    const QByteArray bytes = remessa(42, &pagfor::GeraPagamentoEletronicoItau);
    const QString caminho = dir.filePath(u"retorno.ret"_s);
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(erphost::retornoDemonstracao(u"ex_processar_retorno_itau"_s, bytes));
    }
    ASSERT_EQ(a.le(retorno::ProcessarRetornoItau, caminho), QString());
    std::map<QString, QStringList> lidos;
    for (auto& [id, r] : a.linhas())
        if (r["NUMERO_PAGAMENTO"].toInt() >= 4207 && r["NUMERO_PAGAMENTO"].toInt() <= 4212)
            lidos[r["NUMERO_PAGAMENTO"]] = {r["NUMERO_TITULO"], r["SITUACAO"], r["VALOR_DOCUMENTO"], r["VALOR_PAGAMENTO"],
                                            r["DATA_VENCIMENTO"], r["DATA_PAGAMENTO"], r["CGC"]};
    const std::map<QString, QStringList> esperados = {
        // GPS: one date for both.
        {u"4207"_s, {"42007", "OK", "7400", "7400", "17/03/2025", "17/03/2025", "11222333000181"}},
        {u"4208"_s, {"42008", "OK", "2500", "2500", "20/03/2025", "17/03/2025", "11222333000181"}},
        {u"4209"_s, {"42009", "OK", "500", "500", "20/03/2025", "17/03/2025", "11222333000181"}},
        // GARE: its gross, and what it was sent for after interest and fees.
        {u"4210"_s, {"42010", "OK", "1200", "1191,5", "10/03/2025", "17/03/2025", "11222333000181"}},
        // IPVA: sent with its discount added back.
        {u"4211"_s, {"42011", "OK", "1200", "1200", "17/03/2025", "17/03/2025", "11222333000181"}},
        {u"4212"_s, {"42012", "OK", "98", "98", "17/03/2025", "17/03/2025", "11222333000181"}},
    };
    EXPECT_EQ(lidos, esperados);
}

// A tax record of a code outside Itau's six taxes has no layout to read: the
// reading ends on it with the code named, and no amount is read.
TEST_F(Remessas, ItauRecusaTributoDesconhecido)
{
    const QString caminho = dir.filePath(u"retorno.ret"_s);
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        teste::Linha n(240);
        n.poe(1, 3, u"341"_s).poe(4, 7, u"0001"_s).poe(8, 8, u"3"_s).num(9, 13, 1).poe(14, 14, u"N"_s);
        n.poe(18, 19, u"04"_s).num(44, 58, 740000).num(86, 99, 74000).poe(100, 107, u"05032025"_s);
        n.poe(166, 195, u"RECEITA FEDERAL"_s).poe(196, 215, u"4207"_s).poe(231, 240, u"00"_s);
        for (const QByteArray& l : {teste::cnab("0").bytes(), teste::cnab("1").bytes(), n.bytes(),
                                    teste::cnab("5").bytes(), teste::cnab("9").bytes()})
            f.write(l + "\r\n");
    }
    EXPECT_EQ(a.le(retorno::ProcessarRetornoItau, caminho),
              u"Registro ilegível na linha 3 do arquivo: código de tributo '04' desconhecido no segmento N. "
              "Nenhum valor desse registro foi aceito; confira o arquivo com o banco."_s);
    EXPECT_TRUE(a.linhas().empty());
    EXPECT_FALSE(a.janela->b_processa->Enabled());
}

}  // namespace
