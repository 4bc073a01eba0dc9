// The demo payments of Bradesco, Itaú and Banco do Brasil: each is written
// with every record kind of its bank, passes its check and is registered.

#include "Confere.h"
#include "LeitorBradesco.h"
#include "LeitorBrasil.h"
#include "LeitorItau.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco_CNAB.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Brasil.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Itau.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

using teste::Ambiente;
using teste::Resultado;

// Each row runs one bank's writer on its own demo payment, reads the file back with that bank's
// field table and compares the sequence of records. The three cases share one Ambiente, so their
// order counts: the expected file names rise from PG031201 to PG031203.
TEST(Cnab240BradescoItauBrasil, DemoPaymentsAreWrittenAndPassTheirCheck)
{
    Ambiente a;
    a.carregaDemo();

    struct Caso {
        int pagamento;
        const char* exportacao;
        Ambiente::Escritor escritor;
        const char* arquivo;
        const leitor::TabelaCampos* leitor;
        // Records are parted by blanks: 0 and 9 open and close the file, 1 and 5 open and close a
        // batch, and a segment is followed by its sequence number. The numbers start again in each
        // batch, so "1 A:1 B:2 5" is one complete batch.
        const char* registros;
    };
    // The files of one payment date are numbered in the order they are sent.
    const Caso casos[] = {
        {41, "ex_gera_pagamento_eletronico_bradescocnab240", &pagfor::GeraPagamentoEletronicoBradescoCNAB,
         "PG031201.REM", &leitor::bradesco(),
         "0 1 A:1 B:2 5 1 A:1 B:2 5 1 J:1 J52:2 5 1 J:1 J52:2 5 1 A:1 B:2 5 1 A:1 B:2 J:3 J52:4 5 "
         "1 A:1 B:2 J:3 J52:4 5 1 O:1 W:2 5 1 N16:1 5 1 N17:1 5 1 N18:1 5 1 N81:1 5 1 N22:1 5 9"},
        {42, "ex_gera_pagamento_eletronico_itau", &pagfor::GeraPagamentoEletronicoItau, "PG031202.REM",
         &leitor::itau(),
         "0 1 A:1 B:2 5 1 J:1 J52:2 B:3 5 1 A:1 B:2 5 1 A:1 B:2 5 1 A:1 B:2 J:3 J52:4 5 1 O:1 5 "
         "1 N02:1 B:2 5 1 N  :1 B:2 5 1 N02:1 B:2 5 1 N11:1 B:2 5 1 N  :1 B:2 5 1 N  :1 B:2 5 9"},
        {43, "ex_gera_pagamento_eletronico_brasil", &pagfor::GeraPagamentoEletronicoBrasil, "PG031203.REM",
         &leitor::brasil(),
         "0 1 A:1 B:2 A:3 B:4 5 1 A:1 B:2 A:3 B:4 5 1 O:1 W:2 5 1 N16:1 5 1 N17:1 5 1 N18:1 5 1 N81:1 5 "
         "1 N23:1 5 1 J:1 J52:2 5 1 J:1 J52:2 5 9"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.exportacao);
        ASSERT_TRUE(a.janela->AbrePagamento(c.pagamento));
        // The writer below is called through the pointer in the table, so only this line ties the
        // payment to the export routine that the window would choose.
        EXPECT_EQ(a.janela->ExportRemessa(), QString::fromLatin1(c.exportacao));
        // A run that does not conclude ends the test here, since there would be no file to read
        // back.
        ASSERT_EQ(a.executa(c.pagamento, c.escritor), Resultado::Concluido) << a.erro.toStdString() << a.mostradas();
        const auto l = a.gerado(QString::fromLatin1(c.arquivo), u" gerado !"_s, c.leitor);
        EXPECT_EQ(teste::tiposSequencias(l), c.registros);
        EXPECT_EQ(a.situacao(c.pagamento), u"E"_s);
        // The total written must match the total to pay, which the comparison of record kinds
        // alone would not show.
        EXPECT_EQ(a.senha->ValorTotalGerado, a.senha->ValorTotalPagar);
        // The next case still expects the next number although the file is gone, so the numbering
        // must not depend on the files left in the folder.
        QFile::remove(QDir(a.pasta).filePath(QString::fromLatin1(c.arquivo)));
    }
}

// Every boleto of the demo read from its bar code carries the check digit
// its other 43 digits give, so every demo remittance carries valid slips.
TEST(DemoData, EveryBarCodeCarriesItsCheckDigit)
{
    Ambiente a;
    a.carregaDemo();
    db::BindList nenhum;
    // The columns are read by position below: l[0] is the item, l[1] the bank, l[2] the check
    // digit, l[3] the factor, l[4] the amount and l[5] the free field. A new column has to go at
    // the end or the indexes must move.
    auto c = a.conn->openCursor(u"SELECT SEQUENCIAL_ITEM_PAGAMENTO, CODIGO_BANCO_FORNECEDOR, DIGITO_CODIGO_BARRA, "
                                "FATOR_VENCIMENTO, VALOR_DOCUMENTO, CAMPO_LIVRE FROM ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO "
                                "WHERE DIGITO_CODIGO_BARRA IS NOT NULL ORDER BY 1"_s,
                                nenhum);
    std::vector<rtl::Variant> l;
    int codigos = 0;
    while (c->next(l)) {
        SCOPED_TRACE(l[0].toString().toStdString());
        // The code is put together with the stored digit in it, then the digit is worked out again
        // from that code and compared as text with the stored one.
        const QString codigo = pagfor::CodigoBarrasInformado(l[1].toString(), l[2].toString(), l[3].toString(),
                                                             rtl::Currency::fromDouble(l[4].toDouble()), l[5].toString());
        EXPECT_EQ(QString::number(pagfor::DigitoCodigoBarras(codigo)), l[2].toString()) << codigo.toStdString();
        ++codigos;
    }
    // Without a lower bound the test would pass on an empty result, as the loop would then compare
    // nothing.
    EXPECT_GE(codigos, 3);
}

}  // namespace
