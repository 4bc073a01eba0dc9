// The demo payments of Banco Real, HSBC and Santander: each is written with
// every record kind of its bank, passes its check and is registered.

#include "Confere.h"
#include "LeitorHsbc.h"
#include "LeitorReal.h"
#include "LeitorSantander.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_HSBC.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Real.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Santander.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

using teste::Ambiente;
using teste::Resultado;

// Sends three demo payments, one per bank, through one shared environment: the payment is opened,
// the routine name the window gives is compared, the writer runs, and the file is read back with
// that bank's field table. The order of the cases matters, because the number in the file name
// runs on from one case to the next: 01, 02, 03.
TEST(Cnab240RealHsbcSantander, DemoPaymentsAreWrittenAndPassTheirCheck)
{
    Ambiente a;
    a.carregaDemo();

    struct Caso {
        int pagamento;
        const char* exportacao;
        Ambiente::Escritor escritor;
        const char* arquivo;
        const char* sufixo;
        const leitor::TabelaCampos* leitor;
        const char* registros;
    };
    // The files of one payment date are numbered in the order they are sent.
    const Caso casos[] = {
        {44, "ex_gera_pagamento_eletronico_real", &pagfor::GeraPagamentoEletronicoReal, "PG031201.REM", " gerado !",
         &leitor::real(),
         "0 1 A:1 B:2 5 1 J:1 5 1 J:1 5 1 O:1 W:2 5 1 N16:1 5 1 N17:1 5 1 N18:1 5 1 N22:1 5 1 N26:1 5 9"},
        {45, "ex_gera_pagamento_eletronico_hsbc", &pagfor::GeraPagamentoEletronicoHSBC, "PG031202.REM", " gerado !",
         &leitor::hsbc(), "0 1 A:1 B:2 5 1 J:1 5 1 A:1 B:2 D:3 5 9"},
        {46, "ex_gera_pagamento_eletronico_santander", &pagfor::GeraPagamentoEletronicoSantander, "PG031203.TXT",
         " gerado!", &leitor::santander(),
         "0 1 A:1 B:2 5 1 J:1 J52:2 5 1 I:1 5 1 O:1 5 1 N16:1 B:2 5 1 N17:1 B:2 5 1 N18:1 B:2 5 1 N22:1 B:2 5 "
         "1 N25:1 B:2 5 9"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.exportacao);
        // A fatal assertion leaves the whole test, not just this pass, so the later cases, whose
        // file numbers build on this one, do not run.
        ASSERT_TRUE(a.janela->AbrePagamento(c.pagamento));
        EXPECT_EQ(a.janela->ExportRemessa(), QString::fromLatin1(c.exportacao));
        ASSERT_EQ(a.executa(c.pagamento, c.escritor), Resultado::Concluido) << a.erro.toStdString();
        const auto l = a.gerado(QString::fromLatin1(c.arquivo), QString::fromLatin1(c.sufixo), c.leitor);
        EXPECT_EQ(teste::tiposSequencias(l), c.registros);
        EXPECT_EQ(a.situacao(c.pagamento), u"E"_s);
        EXPECT_EQ(a.senha->ValorTotalGerado, a.senha->ValorTotalPagar);
        // Removing the checked file empties the folder for the next case. The next file still gets
        // a higher number, so the count does not come from the folder.
        QFile::remove(QDir(a.pasta).filePath(QString::fromLatin1(c.arquivo)));
    }
}

}  // namespace
