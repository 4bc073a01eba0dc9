// The readers' edge cases: remittances refused, the classification of the
// generic reader, conversion and database errors ending a reading, empty
// files, and the marks of the scheduling and consistency returns.

#include "AmbienteRetorno.h"
#include "Linha.h"

using namespace Qt::StringLiterals;

using teste::Linha;

namespace {

// Gives each test its own in-memory database, return window and temporary directory. A test builds
// a file line by line or takes a sample, passes it to a reader through a.le, which returns the
// error text or an empty string, and then inspects the rows, caption and process button of the
// window. Several readings in one test share that window, so what an earlier one left behind is
// either reset or used on purpose as the starting state.
class Casos : public ::testing::Test {
protected:
    teste::AmbienteRetorno a;
    QTemporaryDir dir;
    // Numbers the files retorno1.ret, retorno2.ret and so on, so a second file in the same test
    // does not overwrite the first.
    QString arquivo(const QList<Linha>& linhas)
    {
        const QString p = dir.filePath(u"retorno%1.ret"_s.arg(++n_));
        teste::grava(p, linhas);
        return p;
    }

private:
    int n_ = 0;
};

TEST_F(Casos, RemessaOferecidaComoRetornoERecusada)
{
    struct {
        retorno::Leitor leitor;
        const char* arquivo;
    } casos[] = {{retorno::ProcessarRetornoSantander, "santander_remessa.rem"},
                 {retorno::ProcessarRetornoBradesco, "bradesco500_remessa.rem"},
                 {retorno::ProcessarRetornoSafra, "safra_remessa.rem"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        // Without this the count of one below would include the previous reader's message.
        a.seams.dialogs->clear();
        // Enabled beforehand, so finding it disabled afterwards proves that the reader did it.
        a.janela->b_processa->SetEnabled(true);
        // The reader shows its own message and then raises EAbort, which le turns into "abort";
        // the text itself is checked in the dialog.
        EXPECT_EQ(a.le(c.leitor, teste::amostra(c.arquivo)), u"abort"_s);
        ASSERT_EQ(a.seams.dialogs->count(), 1);
        EXPECT_EQ(a.seams.dialogs->last().text,
                  u"Atenção! Não pode ser processado no Retorno um arquivo de Remessa!"_s);
        EXPECT_TRUE(a.janela->Q_Retorno.IsEmpty());
        EXPECT_FALSE(a.janela->b_processa->Enabled());
    }
}

TEST_F(Casos, ClassificacaoDoLeitorGenerico)
{
    // A payment date of zeros or blanks leaves the row unclassified whatever its code. With a
    // date, the first two characters of the code decide: "  00" is rejected because its 00 stands
    // in the second pair.
    struct {
        const char* codigo;
        const char* pagamento;
        const char* situacao;
        const char* agendamento;
        const char* dataPagamento;
    } casos[] = {
        {"00", "17032025", "OK", "0", "17/03/2025"},
        {"BD", "17032025", "OK", "1", "17/03/2025"},
        {"03", "17032025", "REJEITADO", "0", ""},
        {"  00", "17032025", "REJEITADO", "0", ""},   // only IR1 decides
        {"03", "00000000", "", "", ""},
        {"03", "        ", "", "", ""},
    };
    QList<Linha> linhas = {teste::cnab("0"), teste::cnab("1")};
    int item = 4720;
    // Items 4721 to 4726, with titles 921 to 926. Each case needs an item of its own, since a
    // repeated one would be classified as a repetition.
    for (const auto& c : casos) {
        ++item;
        a.item(item, "D", item - 3800, 90);
        linhas << teste::segmentoA(u"D%1"_s.arg(item), QString::fromLatin1(c.codigo), QString::fromLatin1(c.pagamento));
    }
    // The trailers also make room: the reader stops two lines short of the file's count, so
    // without them the last two cases would not be read.
    linhas << teste::cnab("5") << teste::cnab("9");
    ASSERT_EQ(a.le(retorno::ProcessarRetornoCNAB, arquivo(linhas)), QString());
    auto rows = a.linhas();
    ASSERT_EQ(rows.size(), std::size(casos));
    int id = 0;
    for (const auto& c : casos) {
        // IDs start at 1 and follow the file's order, which pairs each row with its case.
        auto& r = rows[++id];
        SCOPED_TRACE(id);
        EXPECT_EQ(r["SITUACAO"], QString::fromLatin1(c.situacao));
        EXPECT_EQ(r["AGENDAMENTO"], QString::fromLatin1(c.agendamento));
        EXPECT_EQ(r["DATA_PAGAMENTO"], QString::fromLatin1(c.dataPagamento));
    }
}

TEST_F(Casos, ErroDeConversaoNoMeioDoArquivoTerminaALeituraComAsLinhasAnteriores)
{
    Linha semValor = teste::segmentoA(u"D4712"_s, u"00"_s);
    // An empty text is padded to the field's width, so the amount becomes fifteen blanks, which do
    // not convert to a number.
    semValor.poe(163, 177, QString());
    const QString p = arquivo({teste::cnab("0"), teste::cnab("1"), teste::segmentoA(u"D4711"_s, u"00"_s),
                               semValor, teste::segmentoA(u"D4715"_s, u"00"_s), teste::cnab("5"),
                               teste::cnab("9")});
    // An earlier reading had left the button enabled.
    ASSERT_EQ(a.le(retorno::ProcessarRetornoCNAB, teste::amostra("cnab240.ret")), QString());
    ASSERT_TRUE(a.janela->b_processa->Enabled());
    EXPECT_FALSE(a.le(retorno::ProcessarRetornoCNAB, p).isEmpty());
    // Item 4711 stays, the bad line adds no row, and 4715 after it is not reached.
    EXPECT_EQ(a.ids(), std::vector<int>{1});
    // Browse shows that the failed record did not leave the dataset in the middle of an insert.
    EXPECT_EQ(a.janela->Q_Retorno.State(), db::DataSetState::Browse);
    EXPECT_FALSE(a.janela->b_processa->Enabled());
}

// The grid and its detail hear of the rows once, at the end of a reading,
// also of one that fails halfway.
TEST_F(Casos, AGradeOuveALeituraSoNoFim)
{
    db::Query& q = a.janela->Q_Retorno;
    int eventos = 0;
    bool postouComAGradeLigada = false;
    // (UpdateData, before each post, asks the controls for their text: no redraw.)
    a.janela->DS_Retorno.addObserver([&](db::DataEvent e, db::Field*) { eventos += e != db::DataEvent::UpdateData; });
    // Runs at each post and keeps the first sighting of connected controls, so one bad post among
    // many is enough to fail.
    q.AfterPost = [&](db::DataSet& d) { postouComAGradeLigada = postouComAGradeLigada || !d.ControlsDisabled(); };
    ASSERT_EQ(a.le(retorno::ProcessarRetornoCNAB, teste::amostra("cnab240.ret")), QString());
    // With a single row, the limit on events below would say nothing about redrawing per row.
    ASSERT_GT(q.RecordCount(), 1);
    EXPECT_FALSE(postouComAGradeLigada);
    EXPECT_FALSE(q.ControlsDisabled());
    EXPECT_LE(eventos, 3);

    Linha semValor = teste::segmentoA(u"D4712"_s, u"00"_s);
    semValor.poe(163, 177, QString());
    eventos = 0;
    EXPECT_FALSE(a.le(retorno::ProcessarRetornoCNAB,
                      arquivo({teste::cnab("0"), teste::cnab("1"), teste::segmentoA(u"D4711"_s, u"00"_s), semValor,
                               teste::cnab("5"), teste::cnab("9")}))
                     .isEmpty());
    // The controls must be reconnected on the error path too, or the grid would stay frozen after
    // a failed reading.
    EXPECT_FALSE(q.ControlsDisabled());
    EXPECT_GT(eventos, 0);
    EXPECT_LE(eventos, 3);
}

TEST_F(Casos, ErroDoBancoDeDadosTerminaALeituraEmVezDeDeixarRegistrosDeFora)
{
    // With the items gone, each reader's lookup fails. Taking that failure for "item not found"
    // would silently skip records, so the error has to come out of the reading instead.
    a.exec(u"DROP VIEW ZORPA_FIN.ITEM_PAGAMENTO_TRANSFERENCIA"_s);
    a.exec(u"DROP TABLE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO"_s);
    const std::pair<retorno::Leitor, const char*> casos[] = {
        {retorno::ProcessarRetornoCNAB, "cnab240.ret"},       {retorno::ProcessarRetornoItau, "itau.ret"},
        {retorno::ProcessarRetornoSantander, "santander.ret"}, {retorno::ProcessarRetornoHSBC, "hsbc.ret"},
        {retorno::ProcessarRetornoBradescoCNAB, "bradesco_cnab240.ret"}, {retorno::ProcessarRetornoReal, "real.ret"},
        {retorno::ProcessarRetornoBradesco, "bradesco500.ret"}, {retorno::ProcessarRetornoSafra, "safra.ret"},
        {retorno::ProcessarRetornoUnibanco, "unibanco.ret"}};
    for (const auto& [leitor, f] : casos) {
        a.janela->b_processa->SetEnabled(true);
        EXPECT_TRUE(a.le(leitor, teste::amostra(f)).contains(u"não existe"_s)) << f;
        EXPECT_TRUE(a.janela->Q_Retorno.IsEmpty()) << f;
        EXPECT_FALSE(a.janela->b_processa->Enabled()) << f;
    }
}

TEST_F(Casos, ArquivoQueNaoAbreEsvaziaOResultadoEAvisaOErro)
{
    // Fills the result first, so that finding it empty after the failed opening means it was
    // cleared.
    ASSERT_EQ(a.le(retorno::ProcessarRetornoCNAB, teste::amostra("cnab240.ret")), QString());
    const QString erro = a.le(retorno::ProcessarRetornoCNAB, dir.filePath(u"nao_existe.ret"_s));
    EXPECT_TRUE(erro.startsWith(u"Não foi possível ler o arquivo"_s)) << erro.toStdString();
    EXPECT_TRUE(a.janela->Q_Retorno.IsEmpty());
    EXPECT_FALSE(a.janela->b_processa->Enabled());
}

TEST_F(Casos, ArquivoSemRegistrosTerminaConformeOLeitor)
{
    const QString vazio = arquivo({teste::cnab("0"), teste::cnab("9")});
    struct {
        retorno::Leitor leitor;
        const char* legenda;
        int tipo;
        bool processa;
    } casos[] = {
        {retorno::ProcessarRetornoCNAB, "Confirmação de Pagamentos", 0, true},
        {retorno::ProcessarRetornoItau, "antes", 1, false},
        {retorno::ProcessarRetornoSantander, "antes", 1, false},
        {retorno::ProcessarRetornoReal, "Confirmação de Pagamentos", 0, true},
    };
    for (const auto& c : casos) {
        // A marker: a reader that ends without setting the caption leaves "antes" in place.
        a.janela->Label8->SetCaption(u"antes"_s);
        ASSERT_EQ(a.le(c.leitor, vazio), QString());
        EXPECT_TRUE(a.janela->Q_Retorno.IsEmpty());
        EXPECT_EQ(a.janela->Label8->text(), QString::fromUtf8(c.legenda));
        // Neither this nor the button is reset between cases. The expected 0, 1, 1, 0 therefore
        // shows the value changing at Itau and again at Real.
        EXPECT_EQ(a.janela->nTipoRetorno, c.tipo);
        EXPECT_EQ(a.janela->b_processa->Enabled(), c.processa);
    }
}

TEST_F(Casos, HsbcConsistenciaHabilitaOProcessamentoSoComRejeicao)
{
    // Column 181 of the header holds the kind of return, here 1 for consistency. The amount is
    // split into a whole part and cents, 100 and 05, read back as 100,05.
    auto hsbc = [&](const char* codigo) {
        Linha cab = teste::cnab("0");
        cab.poe(1, 3, u"399"_s).poe(181, 181, u"1"_s);
        Linha a1 = teste::cnab("3", "A");
        a1.poe(74, 89, u"4711"_s).poe(94, 101, u"17032025"_s).num(122, 132, 100).num(133, 134, 5);
        a1.poe(231, 232, QString::fromLatin1(codigo));
        return arquivo({cab, teste::cnab("1"), a1, teste::cnab("5"), teste::cnab("9")});
    };
    ASSERT_EQ(a.le(retorno::ProcessarRetornoHSBC, hsbc("BD")), QString());
    EXPECT_EQ(a.janela->Label8->text(), u"Consistência de Arquivo"_s);
    EXPECT_EQ(a.linhas()[1]["SITUACAO"], u"OK"_s);
    EXPECT_EQ(a.linhas()[1]["VALOR_PAGAMENTO"], u"100,05"_s);
    // A consistency return in which nothing was rejected leaves nothing to process.
    EXPECT_FALSE(a.janela->b_processa->Enabled());
    // In this kind of return 00 is a rejection, although the generic reader takes it as paid.
    ASSERT_EQ(a.le(retorno::ProcessarRetornoHSBC, hsbc("00")), QString());
    EXPECT_EQ(a.linhas()[1]["SITUACAO"], u"REJEITADO"_s);
    EXPECT_TRUE(a.janela->b_processa->Enabled());

    // A header whose kind is no digit ends the reading before any record.
    Linha semTipo = teste::cnab("0");
    EXPECT_TRUE(a.le(retorno::ProcessarRetornoHSBC, arquivo({semTipo, teste::cnab("9")}))
                    .startsWith(u"Registro ilegível na linha 1 do arquivo: "_s));
    // An empty file has no header to read the kind from.
    EXPECT_TRUE(a.le(retorno::ProcessarRetornoHSBC, arquivo({})).startsWith(u"Arquivo ilegível: "_s));
}

TEST_F(Casos, Bradesco500AgendamentoSemRejeicaoNadaDeixaAProcessar)
{
    // The item key is D and fifteen digits, D000000000004711. The second detail in each file
    // passes 4712 so that it does not count as a repetition.
    auto detalhe = [](const char* codigos, int item = 4711) {
        Linha l(500);
        l.poe(1, 1, u"1"_s).poe(120, 135, u"D%1"_s.arg(item, 15, 10, QChar(u'0'))).poe(166, 173, u"20250310"_s);
        l.num(195, 204, 1000).num(205, 219, 1000).poe(264, 265, u"01"_s).poe(266, 273, u"20250317"_s);
        l.poe(279, 288, QString::fromLatin1(codigos));
        return l;
    };
    Linha cab(500);
    // Column 68 chooses the kind of return: 1 confirms a scheduling, and the last part of the test
    // changes it to 2 for payments.
    cab.poe(1, 1, u"0"_s).poe(68, 68, u"1"_s).poe(106, 106, u"2"_s);
    Linha fim(500);
    fim.poe(1, 1, u"9"_s);
    // The codes are read in pairs: 00HA is accepted for its HA, while 00 alone is rejected in the
    // next file.
    ASSERT_EQ(a.le(retorno::ProcessarRetornoBradesco, arquivo({cab, detalhe("BD"), detalhe("00HA", 4712), fim})), QString());
    EXPECT_EQ(a.janela->Label8->text(), u"Confirmação de Agendamento"_s);
    EXPECT_EQ(a.linhas()[2]["SITUACAO"], u"OK"_s);
    EXPECT_FALSE(a.janela->b_processa->Enabled());
    ASSERT_EQ(a.le(retorno::ProcessarRetornoBradesco, arquivo({cab, detalhe("BD"), detalhe("00", 4712), fim})), QString());
    EXPECT_EQ(a.linhas()[2]["SITUACAO"], u"REJEITADO"_s);
    EXPECT_TRUE(a.janela->b_processa->Enabled());
    // In a payment confirmation only BW or HF is a payment.
    cab.poe(68, 68, u"2"_s);
    // BW is the third pair, so the reader must look past the first one, unlike the generic reader.
    ASSERT_EQ(a.le(retorno::ProcessarRetornoBradesco, arquivo({cab, detalhe("0000BW"), detalhe("00", 4712), fim})), QString());
    EXPECT_EQ(a.linhas()[1]["SITUACAO"], u"OK"_s);
    EXPECT_EQ(a.linhas()[2]["SITUACAO"], u"REJEITADO"_s);
}

TEST_F(Casos, Cnab240NaoLeAlemDaContagemDeLinhasMenosDuas)
{
    // Three detail lines and no header or trailer: at most one row.
    const QString p = arquivo({teste::segmentoA(u"D4711"_s, u"00"_s),
                               teste::segmentoA(u"D4712"_s, u"00"_s),
                               teste::segmentoA(u"D4715"_s, u"00"_s)});
    ASSERT_EQ(a.le(retorno::ProcessarRetornoCNAB, p), QString());
    // Three lines less two leaves one, so the well-formed lines of 4712 and 4715 give no rows, and
    // no error is raised.
    EXPECT_EQ(a.ids(), std::vector<int>{1});
}

}  // namespace
