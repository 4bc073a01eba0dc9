// The value totals of a payment summed exactly: amounts that add up wrong
// in binary floating point (0,10 and 0,20 many times over, beside one near
// the fields' limit) are written, checked equal and registered, in every
// writer family that keeps the totals.

#include "Confere.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_CitiBank.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_HSBC.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Safra.h"

using namespace Qt::StringLiterals;

namespace {

using teste::Ambiente;
using teste::Resultado;

TEST(TotaisExatos, AmountsThatSumWrongInBinaryAreWrittenAndCheckedEqual)
{
    struct Caso {
        const char* nome;
        Ambiente::Escritor escritor;
        const teste::ContaBanco& conta;
        int codigoConta;
        teste::Valores item;
        double grande = 9999999999900.00;     // as wide as the item's field takes
        const char* total = "9999999999915";
        const char* totalNoArquivo = "999999999991500";
    };
    const Caso casos[] = {
        {"HSBC", &pagfor::GeraPagamentoEletronicoHSBC, teste::kHsbc, 399, {}, 99999999900.00, "99999999915",
         "9999999991500"},
        {"Safra", &pagfor::GeraPagamentoEletronicoSafra, teste::kSafra, 422, {{"MODALIDADE_PAGAMENTO", "CC"}},
         99999999900.00, "99999999915", "9999999991500"},
        {"Bradesco 500", &pagfor::GeraPagamentoEletronicoBradesco, teste::kBradesco500, 237, {}, 99999900.00,
         "99999915", "9999991500"},
        {"Citibank", &pagfor::GeraPagamentoEletronicoCitiBank, teste::kCitibank, 745, {{"ABATIMENTO", 0.0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        teste::conta(a, c.conta);
        teste::ispbItau(a);
        a.pagamento(140, {{"SEQUENCIAL_CONTA_CORRENTE", c.codigoConta}});
        int chave = 9000;
        const auto item = [&](double valor) {
            a.item(140, Ambiente::junta(c.item, {{"SEQUENCIAL_ITEM_PAGAMENTO", ++chave}, {"VALOR_BRUTO", valor}}));
        };
        // 9999999999900.00 and the small ones summed as doubles, one by one,
        // give 9999999999914.94.
        item(c.grande);
        for (int i = 0; i < 50; ++i) {
            item(0.10);
            item(0.20);
        }
        ASSERT_EQ(a.executa(140, c.escritor), Resultado::Concluido)
            << a.mostradas() << a.relatorio.join(u'\n').toStdString() << a.erro.toStdString();
        EXPECT_EQ(a.situacao(140), u"E"_s);
        // The totals the trailer carries, and the dialog's doubles filled from them.
        EXPECT_TRUE(teste::registrado(a, 140).contains(c.totalNoArquivo));
        const rtl::Decimal total = rtl::Decimal::parse(QString::fromLatin1(c.total));
        EXPECT_EQ(pagfor::Estado().ValorTotalGerado, total);
        EXPECT_EQ(pagfor::Estado().ValorTotalPagar, total);
        EXPECT_EQ(a.senha->ValorTotalGerado, total.toDouble());
        EXPECT_EQ(a.senha->ValorTotalPagar, total.toDouble());
    }
}

}  // namespace
