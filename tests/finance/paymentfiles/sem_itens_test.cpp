// A payment without items, writer by writer: the CNAB 240 writers write
// their trailers around no batch (a file the generic and Santander checks
// let through, which the other banks' checks turn away); the others write
// nothing.

#include "Confere.h"
#include "LeitorBradesco.h"
#include "LeitorBrasil.h"
#include "LeitorHsbc.h"
#include "LeitorItau.h"
#include "LeitorReal.h"
#include "LeitorSantander.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco_CNAB.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Brasil.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_CitiBank.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_HSBC.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Itau.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Real.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Safra.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Santander.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Unibanco.h"

using namespace Qt::StringLiterals;

namespace {

using teste::Ambiente;
using teste::Resultado;

TEST(PaymentWithoutItems, EachWriter)
{
    const QString cabecalhoArquivo = u"Problemas com o Header do arquivo, tente gerá-lo novamente!"_s;
    const QString cabecalhoLote = u"Problemas com o Header do Lote, tente gerá-lo novamente!"_s;
    struct Caso {
        const char* nome;
        const teste::ContaBanco* conta;   // nullptr: the fixture's account `sequencial`
        int sequencial;
        Ambiente::Escritor escritor;
        const char* antes;                // SQL run before the writer
        QString mensagem;                 // the one message shown; empty: none
        const char* arquivo;              // the file left in the folder; nullptr: none
        const char* situacao;             // of the payment afterwards
        const leitor::TabelaCampos* leitor;
        std::vector<leitor::Esperado> linhas;   // every line of the file
    };
    const leitor::Esperado trailerVazio = {{"TIPO", "9"}, {"LOTE", "9999"}, {"QUANTIDADE_LOTES", "000000"},
                                           {"QUANTIDADE_REGISTROS", "000001"}};
    const std::vector<Caso> casos = {
        // Bank 104 is judged by the width of its lines alone.
        {"generic CNAB 240", nullptr, 3, &pagfor::GeraPagamentoEletronicoCNAB, nullptr, u"Arquivo %1 gerado !"_s,
         "PG031201.REM", "E", nullptr, {trailerVazio}},
        {"Bradesco CNAB 240", &teste::kBradesco, 0, &pagfor::GeraPagamentoEletronicoBradescoCNAB, nullptr,
         cabecalhoArquivo, "PG031201.REM.ERR", "A", &leitor::bradesco(), {{{"BANCO", "237"}, {"LOTE", "9999"}, {"TIPO", "9"}}}},
        {"Itaú", nullptr, 1, &pagfor::GeraPagamentoEletronicoItau, nullptr, cabecalhoArquivo, "PG031201.REM.ERR", "A",
         &leitor::itau(), {{{"BANCO", "341"}, {"QUANTIDADE_LOTES", "000000"}, {"QUANTIDADE_REGISTROS", "000001"}}}},
        {"Banco do Brasil", &teste::kBrasil, 0, &pagfor::GeraPagamentoEletronicoBrasil, nullptr, cabecalhoArquivo,
         "PG031201.REM.ERR", "A", &leitor::brasil(),
         {{{"BANCO", "001"}, {"QUANTIDADE_LOTES", "000000"}, {"QUANTIDADE_REGISTROS", "000001"}}}},
        {"Banco Real", &teste::kReal, 0, &pagfor::GeraPagamentoEletronicoReal, nullptr, cabecalhoArquivo,
         "PG031201.REM.ERR", "A", &leitor::real(), {trailerVazio}},
        // HSBC writes its file header when the file is opened.
        {"HSBC", &teste::kHsbc, 0, &pagfor::GeraPagamentoEletronicoHSBC, nullptr, cabecalhoLote, "PG031201.REM.ERR", "A",
         &leitor::hsbc(),
         {{{"TIPO", "0"}, {"SISTEMA", "CPG"}}, {{"TIPO", "9"}, {"QUANTIDADE_LOTES", "000000"}, {"QUANTIDADE_REGISTROS", "000002"}}}},
        // Santander's check reads only the widths.
        {"Santander", &teste::kSantander, 0, &pagfor::GeraPagamentoEletronicoSantander, nullptr,
         u"Arquivo %1 gerado!"_s, "PG031201.TXT", "E", &leitor::santander(), {trailerVazio}},
        // Nothing at all, not even a word about a folder that is not set.
        {"Safra", &teste::kSafra, 0, &pagfor::GeraPagamentoEletronicoSafra,
         "UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = NULL", {}, nullptr, "A",
         nullptr, {}},
        {"Bradesco 500 columns", &teste::kBradesco500, 0, &pagfor::GeraPagamentoEletronicoBradesco, nullptr, {}, nullptr,
         "A", nullptr, {}},
        {"Unibanco", &teste::kUnibanco, 0, &pagfor::GeraPagamentoEletronicoUnibanco, nullptr, {}, nullptr, "A", nullptr, {}},
        {"Citibank", &teste::kCitibank, 0, &pagfor::GeraPagamentoEletronicoCitiBank, nullptr, {}, nullptr, "A", nullptr, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        if (c.conta) teste::conta(a, *c.conta);
        if (c.antes) a.exec(QString::fromLatin1(c.antes));
        a.pagamento(140, {{"SEQUENCIAL_CONTA_CORRENTE", c.conta ? c.conta->conta() : c.sequencial}});
        ASSERT_EQ(a.executa(140, c.escritor), Resultado::Concluido) << a.erro.toStdString();
        const QString mensagem =
            c.mensagem.contains(u"%1") ? c.mensagem.arg(QDir(a.pasta).filePath(QString::fromLatin1(c.arquivo))) : c.mensagem;
        EXPECT_EQ(a.mostradas(), mensagem.toStdString());
        EXPECT_EQ(a.arquivos(), c.arquivo ? QStringList{QString::fromLatin1(c.arquivo)} : QStringList());
        EXPECT_EQ(a.situacao(140), QString::fromLatin1(c.situacao));
        if (!c.arquivo) continue;
        const bool registrado = c.situacao == std::string("E");
        EXPECT_EQ(pagfor::Estado().ErroRemessa, registrado ? 0 : 1);
        const QByteArray bytes = a.conteudo(QString::fromLatin1(c.arquivo));
        if (registrado) {
            EXPECT_EQ(leitor::estrutura(bytes, c.leitor), "");
        }
        const auto l = leitor::linhas(bytes);
        ASSERT_EQ(l.size(), qsizetype(c.linhas.size()));
        for (qsizetype i = 0; i < l.size(); ++i) EXPECT_EQ(leitor::difere(l[i], c.linhas[size_t(i)], c.leitor), "") << i;
    }
}

}  // namespace
