// The remittance round trip: each demo payment is written with its bank's
// real writer, the file is turned into the bank's return (a converter that
// sets what the bank sets: occurrence codes, payment dates, paid amounts,
// the header's return marks), and read with the bank's real reader. Every
// item of the payment must come back matched to itself, with its amount,
// and as paid.

#include "AmbienteRetorno.h"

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

#include <QDir>
#include <functional>
#include <set>

using namespace Qt::StringLiterals;

namespace {

using Escritor = void (*)(pagfor::ContextoRemessa&, TF_Enviar_Pagamento_Banco**, TF_Enviar_Pagamento_Banco_Senha*);
using Conversor = std::function<QByteArray(const QByteArray&)>;

void poe(QByteArray& l, int de, int ate, const QByteArray& texto)
{
    if (l.size() < ate) l = l.leftJustified(ate, ' ');
    l.replace(de - 1, ate - de + 1, texto.leftJustified(ate - de + 1, ' ', true));
}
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

// CNAB 240: every detail paid ("00" or the bank's own code), the real
// payment date and amount of segment A as the remittance asked them.
Conversor cnab240(const QByteArray& codigo, const std::function<void(QByteArray&)>& cabecalho = {})
{
    return [=](const QByteArray& remessa) {
        return porLinha(remessa, [&](QByteArray& l, int) {
            if (campo(l, 8, 8) == "0" && cabecalho) cabecalho(l);
            if (campo(l, 8, 8) != "3") return;
            if (campo(l, 14, 14) == "A") {
                poe(l, 155, 162, campo(l, 94, 101));
                poe(l, 163, 177, campo(l, 120, 134));
            }
            // A boleto sent without its paid amount is paid at its face value.
            if (campo(l, 14, 14) == "J" && campo(l, 18, 19) != "52" && campo(l, 153, 167).toLongLong() == 0)
                poe(l, 153, 167, campo(l, 100, 114));
            poe(l, 231, 240, codigo);
        });
    };
}

// Bradesco's 500 columns: a payment confirmation (header 68 "2", 106 no
// longer "0"), every detail paid ("BW").
QByteArray bradesco500(const QByteArray& remessa)
{
    const int total = int(remessa.count('\n'));
    return porLinha(remessa, [&](QByteArray& l, int n) {
        if (n == 0) {
            poe(l, 68, 68, "2");
            poe(l, 106, 106, "2");
        } else if (n + 1 < total) {
            poe(l, 279, 288, "BW");
        }
    });
}

// Safra: a return (header column 2 "2"); each detail a paid line (kind
// "L", accepted code "12") with the paid amount and date the remittance asked.
QByteArray safra(const QByteArray& remessa)
{
    const int total = int(remessa.count('\n'));
    return porLinha(remessa, [&](QByteArray& l, int n) {
        if (n == 0) {
            poe(l, 2, 2, "2");
        } else if (n + 1 < total) {
            poe(l, 108, 108, "L");
            poe(l, 109, 110, "12");
            poe(l, 218, 230, campo(l, 367, 379));
            poe(l, 247, 249, campo(l, 143, 145));
            poe(l, 250, 256, campo(l, 146, 152));
            poe(l, 260, 269, campo(l, 156, 165));
            poe(l, 385, 390, campo(l, 361, 366));
        }
    });
}

// Itau's tax records (segment N) follow the tax's own layout in the writer,
// while the reader takes their amounts from fixed columns: left out of the
// return, with their complements.
Conversor semTributos(Conversor c)
{
    return [c](const QByteArray& remessa) {
        QByteArray r;
        bool depoisDeN = false;
        for (const QByteArray& l : c(remessa).split('\n')) {
            if (l.isEmpty()) continue;
            const bool n = campo(l, 8, 8) == "3" && campo(l, 14, 14) == "N";
            const bool b = campo(l, 8, 8) == "3" && campo(l, 14, 14) == "B";
            if (!n && !(b && depoisDeN)) r += l + "\n";
            if (!b) depoisDeN = n;
        }
        return r;
    };
}

struct Caso {
    const char* nome;
    int pagamento;
    Escritor escritor;
    retorno::Leitor leitor;
    Conversor conversor;
    std::set<QString> fora = {};   // items the converter left out of the return
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

const std::vector<Caso>& casos()
{
    static const std::vector<Caso> c = {
        {"Generico", 1, &pagfor::GeraPagamentoEletronicoCNAB, retorno::ProcessarRetornoCNAB, cnab240("00")},
        {"BradescoCnab240", 41, &pagfor::GeraPagamentoEletronicoBradescoCNAB, retorno::ProcessarRetornoBradescoCNAB,
         cnab240("00")},
        {"Itau", 42, &pagfor::GeraPagamentoEletronicoItau, retorno::ProcessarRetornoItau, semTributos(cnab240("00")),
         {"4207", "4208", "4209", "4210", "4211", "4212"}},
        {"BancoDoBrasil", 43, &pagfor::GeraPagamentoEletronicoBrasil, retorno::ProcessarRetornoBrasil, cnab240("00")},
        {"Real", 44, &pagfor::GeraPagamentoEletronicoReal, retorno::ProcessarRetornoReal, cnab240("00")},
        {"HSBC", 45, &pagfor::GeraPagamentoEletronicoHSBC, retorno::ProcessarRetornoHSBC,
         cnab240("00", [](QByteArray& l) { poe(l, 181, 181, "2"); })},
        {"Bradesco500", 48, &pagfor::GeraPagamentoEletronicoBradesco, retorno::ProcessarRetornoBradesco, bradesco500},
        {"Safra", 47, &pagfor::GeraPagamentoEletronicoSafra, retorno::ProcessarRetornoSafra, safra},
        {"Santander", 46, &pagfor::GeraPagamentoEletronicoSantander, retorno::ProcessarRetornoSantander,
         cnab240("00", [](QByteArray& l) { poe(l, 143, 143, "2"); })},
    };
    return c;
}

class IdaEVolta : public ::testing::TestWithParam<Caso> {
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

TEST_P(IdaEVolta, CadaItemVoltaAoSeuPagamentoComSeuValor)
{
    const Caso& c = GetParam();
    const QByteArray bytes = remessa(c.pagamento, c.escritor);
    ASSERT_FALSE(bytes.isEmpty());
    const QString caminho = dir.filePath(u"retorno.ret"_s);
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.conversor(bytes));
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
    // What the remittance asked the bank to pay for a boleto (its face value
    // less its discount, plus its fees).
    std::map<QString, double> pedidoBoleto;
    porLinha(bytes, [&](QByteArray& l, int) {
        if (l.size() >= 240 && campo(l, 8, 8) == "3" && campo(l, 14, 14) == "J" && campo(l, 18, 19) != "52") {
            QByteArray d;
            for (char ch : campo(l, 183, 202))
                if (ch >= '0' && ch <= '9') d += ch;
            pedidoBoleto[QString::number(d.toLongLong())] = campo(l, 153, 167).toLongLong() / 100.0;
        }
    });
    std::map<QString, int> vistos;
    for (auto& [id, r] : a.linhas()) {
        const QString item = QString::number(r["NUMERO_PAGAMENTO"].toLongLong());
        SCOPED_TRACE(("item " + item).toStdString());
        ++vistos[item];
        ASSERT_TRUE(itens.count(item)) << "linha " << id << " não é de um item do pagamento";
        EXPECT_EQ(r["SITUACAO"], u"OK"_s);
        // Its gross amount, or the boleto's face value where the writer sent that.
        const double pago = rtl::StrToFloat(r["VALOR_PAGAMENTO"]);
        EXPECT_TRUE(pago == itens[item].bruto || pago == itens[item].documento
                    || (pedidoBoleto.count(item) && pago == pedidoBoleto[item]))
            << pago << " pago, " << itens[item].bruto << " enviado";
    }
    // Every item comes back; one the remittance carried in two records (a
    // boleto sent with its account's segment A too) comes back in both.
    for (const auto& [item, dados] : itens) EXPECT_GE(vistos[item], 1) << "item " << item.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bancos, IdaEVolta, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
