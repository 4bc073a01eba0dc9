/*
 * Prints trade bills for selected invoices or titles in two ways, as a raw text job handed to a
 * printer sink and as dot-matrix reports driven by the form. In both, PreparaNotaFaturada first
 * loads the selection into the form, the print routine then works from it, and a title's stored
 * state turns to "I" only once its output went through. Fake sinks, a scripted input box and the
 * set-up hook stand in for the printer and the user, so failures and cancellations can be played
 * out. Plain checks of the amount lines and number masks need no database.
 */
#include "ReceberFixture.h"

#include "dotmatrix/Sinks.h"
#include "finance/receivables/Duplicatas.h"
#include "finance/receivables/Textos.h"
#include "rtl/Exception.h"

using namespace Qt::StringLiterals;

using namespace receber;

namespace {

// A printer queue that refuses each job, used to show what stays untouched when the spool fails.
class FalhaSink : public dm::RawPrinterSink {
public:
    void submit(const QByteArray&, const QString&) override { throw rtl::EInOutError(u"lp: fila parada"_s); }
};

}  // namespace

class DuplicataTextoTest : public ReceberTest {
protected:
    // Selects by invoice: the title list stays empty. Each call makes a new form, so nothing
    // carries over from an earlier preparation.
    void prepara(const QList<int>& notas)
    {
        form = std::make_unique<TF_Nota_Faturada>(base);
        PreparaNotaFaturada(*form, 900, notas, {});
    }
    std::unique_ptr<TF_Nota_Faturada> form;
    dm::CaptureSink porta;
};

TEST_F(DuplicataTextoTest, TwoTitlesGiveTheByteExactFileAndAreMarkedAfterTheSpool)
{
    titulo(1, 101, 1234.5);
    // Starts out already marked "I". It is printed again all the same, as the line count below
    // shows, and stays "I".
    titulo(2, 102, 1000000, 11, u"I"_s);
    titulo(3, 103, 99.9);   // another invoice, not selected
    prepara({101, 102});
    // The print routine takes the address of a form pointer, so a named variable is needed; the
    // result of get() has no address to pass.
    TF_Nota_Faturada* variavel = form.get();
    ImprimeDuplicataQuorvia(&variavel, base, porta);

    ASSERT_EQ(porta.trabalhos.size(), 1u);
    comparaGolden(u"Dup.txt"_s, porta.trabalhos[0].bytes);
    EXPECT_EQ(porta.trabalhos[0].bytes.count("\r\n"), 71);   // 2 x 35 lines and the last one
    EXPECT_EQ(valor(u"select situacao_duplicata from ZORPA_FIN.TITULO_RECEBER where sequencial_titulo_receber = 1"_s).toString(), "I");
    EXPECT_EQ(valor(u"select situacao_duplicata from ZORPA_FIN.TITULO_RECEBER where sequencial_titulo_receber = 2"_s).toString(), "I");
    EXPECT_EQ(valor(u"select situacao_duplicata from ZORPA_FIN.TITULO_RECEBER where sequencial_titulo_receber = 3"_s).toString(), "G");
    // The form keeps the words of the title printed last, here the 1,000,000 of title 2.
    EXPECT_EQ(form->vLinhaExtenso1, u"um milhão de reais"_s);
    EXPECT_EQ(commits(), 0);
}

TEST_F(DuplicataTextoTest, AFailedSpoolMarksNothing)
{
    titulo(1, 101, 1234.5);
    prepara({101});
    TF_Nota_Faturada* variavel = form.get();
    FalhaSink falha;
    // The exception is passed on to the caller, and the title keeps "G". Marking before the job
    // was accepted would make an unprinted bill look issued.
    EXPECT_THROW(ImprimeDuplicataQuorvia(&variavel, base, falha), rtl::EInOutError);
    EXPECT_EQ(valor(u"select situacao_duplicata from ZORPA_FIN.TITULO_RECEBER where sequencial_titulo_receber = 1"_s).toString(), "G");
}

TEST_F(DuplicataTextoTest, WithoutTitlesTheAlternativeStatementIsUsedAndKept)
{
    // The invoice of the load has no title of its own: the title hangs on the order.
    titulo(1, 101, 500);
    // Cuts the link between title and invoice, so the usual statement finds nothing for invoice
    // 101 and the routine has to switch.
    executa(u"UPDATE ZORPA_FIN.RELACIONAMENTO_TITULO_RECEBER SET SEQUENCIAL_NOTA_SAIDA = NULL"_s);
    executa(u"UPDATE ZORPA_FIN.REPRESENTANTE SET TIPO_COMISSAO = 3"_s);
    prepara({101});
    TF_Nota_Faturada* variavel = form.get();
    ImprimeDuplicataQuorvia(&variavel, base, porta);
    // The form is left holding the alternative text, so the switch outlasts the print call.
    EXPECT_EQ(form->vSqlDuplicata, form->Q_Duplicata_Alternativa.SQL().Text());
    ASSERT_EQ(porta.trabalhos.size(), 1u);
    // One title of 35 lines plus the closing line.
    EXPECT_EQ(porta.trabalhos[0].bytes.count("\r\n"), 36);
    EXPECT_EQ(valor(u"select situacao_duplicata from ZORPA_FIN.TITULO_RECEBER"_s).toString(), "I");
}

TEST_F(DuplicataTextoTest, NothingSelectedSendsOnlyTheLastLine)
{
    titulo(1, 101, 500);
    prepara({});
    TF_Nota_Faturada* variavel = form.get();
    ImprimeDuplicataQuorvia(&variavel, base, porta);
    ASSERT_EQ(porta.trabalhos.size(), 1u);
    // Even an empty selection sends one job, holding just the closing line, and the title in the
    // table is not marked.
    EXPECT_EQ(porta.trabalhos[0].bytes, QByteArray("\x1b\x12\r\n"));
    EXPECT_EQ(valor(u"select situacao_duplicata from ZORPA_FIN.TITULO_RECEBER"_s).toString(), "G");
}

TEST(DuplicataExtenso, LinesOfTheTextAndDotMatrixLayouts)
{
    const QString cem = QString(100, u'a');
    const LinhasExtenso t = ExtensoDuplicataTexto(cem);
    // The text layout cuts the amount at 90 characters: 100 letters fill the first line, leave 10
    // for the second and nothing for the third.
    EXPECT_EQ(t.linha1, QString(90, u'a'));
    EXPECT_EQ(t.linha2, QString(10, u'a'));
    EXPECT_EQ(t.linha3, QString());
    DadosDuplicataTexto d;
    d.linhaExtenso1 = t.linha1;
    d.linhaExtenso2 = t.linha2;
    d.linhaExtenso3 = t.linha3;
    const QStringList registro = RegistroDuplicataTexto(d);
    ASSERT_EQ(registro.size(), 35);
    // The amount is upper-cased in the record and starts after a margin of 47 blanks.
    EXPECT_EQ(registro[23], QString(47, u' ') + QString(90, u'A'));
    // An empty third line still takes its place with the margin alone, which keeps the record at
    // its fixed 35 lines.
    EXPECT_EQ(registro[25], QString(47, u' '));

    const LinhasExtenso m = ExtensoDuplicataMatricial(QString(20, u'x'));
    // The dot-matrix lines are 43 wide and filled with asterisks so nothing can be written in
    // afterwards: 20 letters, one blank and 22 asterisks make 43. Unused lines are filled
    // completely.
    EXPECT_EQ(m.linha1, QString(20, u'x') + u' ' + QString(22, u'*'));
    EXPECT_EQ(m.linha2, QString(43, u'*'));
    EXPECT_EQ(m.linha3, QString(43, u'*'));
}

TEST(DuplicataMascaras, CnpjAndCpf)
{
    struct Caso {
        const char* entrada;
        const char* cnpj;
    };
    // The mask first drops whatever is not a digit, then pads with zeros on the left to 14. A
    // CPF's 11 digits, 12345678909, become 00012345678909 and so 00.012.345/6789-09. Input without
    // digits gives empty text, not a mask of zeros.
    const Caso casos[] = {
        {"12345678000190", "12.345.678/0001-90"},
        {"1234567000188", "01.234.567/0001-88"},
        {"12.345.678/0001-90", "12.345.678/0001-90"},
        {"123.456.789-09", "00.012.345/6789-09"},
        {"", ""},
        {"ISENTO", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(MascaraCNPJ(QString::fromLatin1(c.entrada)), QString::fromLatin1(c.cnpj)) << c.entrada;
    }
    EXPECT_EQ(MascaraCPF(u"123.456.789-09"_s), u"123.456.789-09"_s);
    // Same rule with 11 digits: 345678909 has nine, so two zeros go in front.
    EXPECT_EQ(MascaraCPF(u"3456789-09"_s), u"003.456.789-09"_s);
    EXPECT_EQ(MascaraCPF(u"sem"_s), QString());
}

class DuplicataMatricialTest : public ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        form = std::make_unique<TF_Nota_Faturada>(base);
        // Answers the form's question without a window. It records the title and the value offered
        // before overwriting it, so tests can check both the default and how often the question
        // came.
        form->InputBox = [this](const QString& titulo, const QString&, QString& v) {
            perguntas << titulo + u'|' + v;
            v = resposta;
            return true;
        };
    }
    // Selects by title key instead of invoice and reuses the fixture's form, so state the form
    // remembers carries over between calls.
    void imprime(const QList<int>& titulos)
    {
        PreparaNotaFaturada(*form, 900, {}, titulos);
        TF_Nota_Faturada* variavel = form.get();
        ImprimeDuplicataDrumela(&variavel, base);
    }
    QString situacao(int seq)
    {
        return valor(u"select situacao_duplicata from ZORPA_FIN.TITULO_RECEBER where sequencial_titulo_receber = %1"_s.arg(seq)).toString();
    }
    std::unique_ptr<TF_Nota_Faturada> form;
    QString resposta = u"2%"_s;
    QStringList perguntas;
};

TEST_F(DuplicataMatricialTest, OneReportPerTitleWithItsPrintList)
{
    titulo(1, 101, 1234.5);
    executa(u"INSERT INTO ZORPA_FIN.TITULO_RECEBER_OBSERVACAO VALUES (1, 1, 'NF', 'OBS DOIS', 'TERCEIRA', 12.5)"_s);
    imprime({1});
    comparaGolden(u"drumela.txt"_s, form->RDPrintDup.ListaImpressao().join(u'\n').toUtf8() + '\n');
    EXPECT_EQ(perguntas, QStringList{u"Condições Especiais|5,00%"_s});
    // The value offered was 5,00%, but the text is built from the answer, 2%.
    EXPECT_EQ(form->vCondicoesEspeciais, u"APOS VCTO COBRAR COMIS.DE PERMANEN.DE 2% AO MES"_s);
    EXPECT_EQ(situacao(1), "I");
    EXPECT_EQ(commits(), 0);
}

TEST_F(DuplicataMatricialTest, ACancelledSetUpLeavesTheTitleUnmarkedAndTheNextFollows)
{
    titulo(1, 101, 100);
    titulo(2, 102, 200);
    int setups = 0;
    // Refuses the first set-up and accepts the later ones. Each title is a report of its own, so
    // this cancels title 1 only.
    form->RDPrintDup.OnSetup = [&](dm::TRDprint&) { return ++setups != 1; };
    imprime({1, 2});
    EXPECT_EQ(setups, 2);
    EXPECT_EQ(situacao(1), "G");
    EXPECT_EQ(situacao(2), "I");
    // The cancelled report must not stay open, or it would be in the way of the next title's.
    EXPECT_FALSE(form->RDPrintDup.Aberto());
    EXPECT_EQ(commits(), 0);
}

TEST_F(DuplicataMatricialTest, SpecialConditionsAreAskedOncePerForm)
{
    titulo(1, 101, 100);
    resposta = u"   "_s;
    imprime({1});
    EXPECT_EQ(form->vCondicoesEspeciais, QString());
    resposta = u"9%"_s;
    // The blank first answer counts as answered: the second print asks nothing, and the new 9% is
    // never read.
    imprime({1});
    EXPECT_EQ(perguntas.size(), 1);
    EXPECT_EQ(form->vCondicoesEspeciais, QString());
    // The answer is inserted as it stands; percent signs in it are not taken as format codes.
    EXPECT_EQ(CondicoesEspeciais(u"%d%s%n"_s), u"APOS VCTO COBRAR COMIS.DE PERMANEN.DE %d%s%n AO MES"_s);
}

TEST_F(DuplicataMatricialTest, DueOnIssueRebateOverDiscountAndTheRuralProperty)
{
    // Both dates are 5 March 2026. A title due on its issue date prints "C/Apresen." instead of a
    // date.
    titulo(1, 101, 100, 11, u"G"_s, rtl::EncodeDate(2026, 3, 5), rtl::EncodeDate(2026, 3, 5));
    executa(u"UPDATE ZORPA_FIN.TITULO_RECEBER SET ABATIMENTO = 5, DESCONTO = 3"_s);
    executa(u"INSERT INTO ZORPA_COOP.PROPRIEDADE_RURAL VALUES (1, 'PR-778899', 'FAZENDA SANTA RITA', 'MIRANDA', '79380-000', 'MS')"_s);
    executa(u"INSERT INTO ZORPA_FIN.VENDA_PDV VALUES (55, 1)"_s);
    // Leads from the title to sale 55, through which the rural property's name, town, state and
    // registration are found for the customer block.
    executa(u"UPDATE ZORPA_FIN.RELACIONAMENTO_TITULO_RECEBER SET SEQUENCIAL_VENDA_PDV = 55"_s);
    executa(u"INSERT INTO ZORPA_FIN.INSTRUCAO_COBRANCA VALUES (4, 'ACORDO', 'A')"_s);
    executa(u"INSERT INTO ZORPA_FIN.INSTRUCAO_TITULO (SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO) VALUES (1, 4)"_s);
    executa(u"INSERT INTO ZORPA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, DESCONTO_CONTRATUAL) VALUES (1, 101, 1, 2)"_s);
    imprime({1});
    const QStringList lista = form->RDPrintDup.ListaImpressao();
    EXPECT_TRUE(lista.contains(u"p1 L11 C62 F32 |C/Apresen.|"_s));
    EXPECT_TRUE(lista.contains(u"p1 L13 C36 F64 |R$ 5 REF. ACORDO COMERCIAL|"_s));
    EXPECT_FALSE(lista.join(u'\n').contains(u"L13 C38"_s));
    EXPECT_TRUE(lista.contains(u"p1 L16 C39 F0 |FAZENDA SANTA RITA|"_s));
    EXPECT_TRUE(lista.contains(u"p1 L17 C39 F0 |MIRANDA|"_s));
    EXPECT_TRUE(lista.contains(u"p1 L17 C77 F64 |MS |"_s));
    EXPECT_TRUE(lista.contains(u"p1 L20 C39 F64 |123.456.789-09|"_s));
    EXPECT_TRUE(lista.contains(u"p1 L20 C66 F64 |PR-778899|"_s));
}
