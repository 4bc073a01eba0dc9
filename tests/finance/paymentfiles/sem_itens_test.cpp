// A payment without items, writer by writer: refused in validation with a
// log row, like any other item problem; no file is written and the payment
// is not marked sent.

#include "Confere.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco_CNAB.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Brasil.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_CNAB.h"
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

// Each writer runs on a payment that is created without any item() call, so the item validation is
// the step that has to stop it. The assertions follow the run outwards: the result, the message
// shown, the log row, the absence of files, the payment's unchanged status and the remittance
// error flag.
TEST(PaymentWithoutItems, EveryWriterRefusesInValidation)
{
    struct Caso {
        const char* nome;
        // One of the two account fields decides the key. With a bank account given, its own
        // conta() supplies it and the 0 in sequencial is not read; without one, sequencial picks
        // an account the fixture already has, 3 or 1.
        const teste::ContaBanco* conta;   // nullptr: the fixture's account `sequencial`
        int sequencial;
        Ambiente::Escritor escritor;
    };
    const std::vector<Caso> casos = {
        {"generic CNAB 240", nullptr, 3, &pagfor::GeraPagamentoEletronicoCNAB},
        {"Bradesco CNAB 240", &teste::kBradesco, 0, &pagfor::GeraPagamentoEletronicoBradescoCNAB},
        {"Itaú", nullptr, 1, &pagfor::GeraPagamentoEletronicoItau},
        {"Banco do Brasil", &teste::kBrasil, 0, &pagfor::GeraPagamentoEletronicoBrasil},
        {"Banco Real", &teste::kReal, 0, &pagfor::GeraPagamentoEletronicoReal},
        {"HSBC", &teste::kHsbc, 0, &pagfor::GeraPagamentoEletronicoHSBC},
        {"Santander", &teste::kSantander, 0, &pagfor::GeraPagamentoEletronicoSantander},
        {"Safra", &teste::kSafra, 0, &pagfor::GeraPagamentoEletronicoSafra},
        {"Bradesco 500 columns", &teste::kBradesco500, 0, &pagfor::GeraPagamentoEletronicoBradesco},
        {"Unibanco", &teste::kUnibanco, 0, &pagfor::GeraPagamentoEletronicoUnibanco},
        {"Citibank", &teste::kCitibank, 0, &pagfor::GeraPagamentoEletronicoCitiBank},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new environment per writer lets all of them use payment 140 and keeps the messages,
        // log rows and files of one case out of the next.
        Ambiente a;
        if (c.conta) teste::conta(a, *c.conta);
        a.pagamento(140, {{"SEQUENCIAL_CONTA_CORRENTE", c.conta ? c.conta->conta() : c.sequencial}});
        EXPECT_EQ(a.executa(140, c.escritor), Resultado::Cancelado) << a.erro.toStdString();
        EXPECT_EQ(a.mostradas(), "Envio do arquivo cancelado !");
        // The first five report rows are skipped. What is left must be exactly one row, as a
        // second would add a line break to the joined text. Its first four columns are blank and
        // the message names the payment itself.
        EXPECT_EQ(a.relatorio.mid(5).join(u'\n').toStdString(), " |  |  |  | O pagamento 140 não tem itens.");
        EXPECT_TRUE(a.arquivos().isEmpty());
        EXPECT_EQ(a.situacao(140), u"A"_s);
        EXPECT_EQ(pagfor::Estado().ErroRemessa, 1);
    }
}

}  // namespace
