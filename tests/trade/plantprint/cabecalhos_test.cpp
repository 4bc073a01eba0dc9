// The certificate window's header blocks, called as the family-C routines
// call them: on the prepared window, the report on its current row.
#include "CertificadoFixture.h"

#include "rtl/Exception.h"
#include "trade/plantprint/CabecalhosCertificado.h"

using namespace Qt::StringLiterals;

using namespace certificado;

// GoogleTest finds this overload through the type's namespace and then shows readable text when
// strings or lists of them differ. It has to stand inside the Qt namespace macros, because QString
// moves into another namespace when Qt is built with one.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

class CabecalhoTest : public CertificadoTest {
protected:
    using Bloco = void (*)(TF_CertificadoInspecao&, const Ambiente&);

    // An order whose lots come from the plants 1234, 567 and 89.
    void preparaPedido(const QString& observacao = {})
    {
        // Both products get a lot of plant 1234 from produtos, and the two calls of lote add 567
        // to the first and 89 to the second. Plant 1234 thus has two lots but must appear once in
        // a printed list.
        pedido(10, 1, observacao);
        produtos(10, 2);
        lote(90001, 1001, u"567"_s);
        lote(90002, 1002, u"89"_s);
        // Has to run before prepara, so that the window reads the order with its transport and
        // seal hour already in place.
        executa(u"UPDATE ZORPA_VEN.PEDIDO SET MEIO_TRANSPORTE = 'CARRETA FRIGORIFICA PLACA: ABC1234', HORA_LACRE = '06:40'"_s);
        prepara({10});
    }
    // Selects the layout for METODO_C. The row lives in the current database, so it must be
    // written again after each reinicia.
    void metodoC() { executa(u"INSERT INTO ZORPA.CONFIG_ZORPA (ID_CONFIG, CALCULO_FATURAMENTO) VALUES (1, 'METODO_C')"_s); }
    void bloco(Bloco b) { b(*janela, ambiente); }
    // Every accepted print as "L<line> C<column> |text|".
    QStringList impressoes(int deslocamento = 0) const
    {
        // Unlike linha this covers every page and includes the font. The offset is taken off the
        // column, so a print at C28 with offset 3 is listed as C25 and can be compared with a run
        // without offset.
        QStringList r;
        for (const dm::Chamada& c : janela->RDprint1.Registro())
            if (c.tipo == dm::Chamada::Imp && c.aceita)
                r << u"L%1 C%2 F%3 |%4|"_s.arg(c.impressao.linha).arg(c.impressao.coluna - deslocamento).arg(c.impressao.fonte).arg(c.impressao.texto);
        return r;
    }
};

TEST_F(CabecalhoTest, SIFListOfTheBervanBlock)
{
    preparaPedido();
    bloco(ImprimeCabecalhoGuiaBervan);
    // The list steps five columns per plant, from 52 to 57 to 62, and here each entry begins with
    // a comma, the first one too.
    EXPECT_EQ(linha(1, 26), (QStringList{"C39 |SERRA AZUL - S.I.F 1234|", "C52 |,1234|", "C57 |,567|", "C62 |,89|", "C97 |EMBARCADOR SA|"}));

    reinicia();
    metodoC();
    preparaPedido();
    bloco(ImprimeCabecalhoGuiaBervan);
    // With METODO_C the label is a print of its own at 45, and the plants follow from 50 in the
    // same steps of five, led by a blank instead of a comma.
    EXPECT_EQ(linha(1, 26), (QStringList{"C45 |S.I.F.|", "C50 | 1234|", "C55 | 567|", "C60 | 89|", "C97 |EMBARCADOR SA|"}));

    // Under METODO_C with no lot: the label alone.
    reinicia();
    metodoC();
    preparaPedido();
    // The lots are deleted after the window has been prepared, and the block still has to find the
    // list empty.
    executa(u"DELETE FROM ZORPA_PCP.LOTE_ENTRADA"_s);
    bloco(ImprimeCabecalhoGuiaGravona);
    EXPECT_EQ(linha(1, 28), (QStringList{"C52 |S.I.F.|", "C97 |EMBARCADOR SA|"}));
}

TEST_F(CabecalhoTest, ColumnOffsetMovesEveryPositionAndComesBack)
{
    // Each block is run twice on equal data, without and with an offset, and the two print lists
    // must match once the offset is taken off.
    const Bloco blocos[] = {ImprimeCabecalhoGuiaBervan, ImprimeCabecalhoGuiaGravona, ImprimeCabecalhoGuiaComplementar,
                            ImprimeCabecalhoGuiaDravane, ImprimeCabecalhoCertificadoGravona};
    for (Bloco b : blocos) {
        reinicia();
        preparaPedido(u"OBS"_s);
        // impressoes lists accepted prints only. Both runs get the same wide page, so a column
        // moved to the right does not go missing from one of the lists.
        janela->RDprint1.TamanhoQteColunas = 200;
        bloco(b);
        const QStringList semDeslocamento = impressoes();
        reinicia();
        preparaPedido(u"OBS"_s);
        janela->RDprint1.TamanhoQteColunas = 200;
        // Set after preparaPedido, because reinicia has put a new window in place of the old one.
        janela->nColunaInicial = 3;
        bloco(b);
        EXPECT_EQ(impressoes(3), semDeslocamento);
        // The blocks may change nColunaInicial while they print, but must leave it as they found
        // it. Otherwise the next block would start from a shifted column.
        EXPECT_EQ(janela->nColunaInicial, 3);
    }
}

TEST_F(CabecalhoTest, ColumnOffsetComesBackAfterAnErrorInsideTheList)
{
    preparaPedido();
    janela->nColunaInicial = 3;
    int entradas = 0;
    // The callback runs once per plant and throws on the second of three. The count of 2 checked
    // below shows that the list stopped there, and the offset must be back although the function
    // was left by an exception.
    EXPECT_THROW(cabecalho::ListaSIF(*janela, janela->nColunaInicial,
                                     [&](const QString&) {
                                         if (++entradas == 2) throw rtl::Exception(u"falha na impressão"_s);
                                     }),
                 rtl::Exception);
    EXPECT_EQ(entradas, 2);
    EXPECT_EQ(janela->nColunaInicial, 3);

    // A database error of Q_SIF in a block: the error reaches the caller, the offset stands.
    reinicia();
    preparaPedido();
    janela->nColunaInicial = 3;
    // The query is closed before its text is replaced by one on a table that does not exist, so
    // the block's own use of it fails in the database.
    janela->Q_SIF.Close();
    janela->Q_SIF.SQL().Clear();
    janela->Q_SIF.SQL().Add(u"SELECT SIF FROM ZORPA_PCP.TABELA_QUE_NAO_EXISTE"_s);
    EXPECT_ANY_THROW(bloco(ImprimeCabecalhoGuiaBervan));
    EXPECT_EQ(janela->nColunaInicial, 3);
}

TEST_F(CabecalhoTest, ConfigurationChoosesLayoutAndTotals)
{
    // No configuration row: the other layout, the host's totals untouched.
    preparaPedido(QString(200, u'o'));
    // The header totals (7 and 7007) and the page totals (1 and 1000.5) are set to different
    // values on purpose: the printed figures then show which pair the layout used.
    janela->nQuantidadeTotalCabecalho = 7;
    janela->nPesoTotalCabecalho = 7007;
    janela->nTotalQuantidade = 1;
    janela->nTotalPeso = 1000.5;
    bloco(ImprimeCabecalhoGuiaGravona);
    // Without a configuration row the header totals are printed, 7.007,000 and 7,00. The 5010 is
    // the invoice number that pedido derives from order 10.
    EXPECT_EQ(linha(1, 23), (QStringList{"C25 |5010|", "C49 ||", "C71 |      7.007,000|", "C92 |     7,00|", "C107 |0 GRAUS|"}));
    EXPECT_DOUBLE_EQ(janela->nQuantidadeTotalCabecalho, 7);
    EXPECT_EQ(texto(1, 32, 75), u"00"_s);
    EXPECT_EQ(texto(1, 32, 15), u"<nada>"_s);
    EXPECT_EQ(linha(1, 33), (QStringList{"C45 |            Campo Grande|", "C86 |02|", "C96 |Abril|"}));
    EXPECT_EQ(linha(1, 34), (QStringList{"C125 |2024|"}));

    // METODO_C: the page totals copied, the observation in two pieces of 82, the date line at 34.
    reinicia();
    metodoC();
    preparaPedido(QString(100, u'a') + QString(100, u'b'));
    janela->nQuantidadeTotalCabecalho = 7;
    janela->nTotalQuantidade = 1;
    janela->nTotalPeso = 1000.5;
    bloco(ImprimeCabecalhoGuiaGravona);
    EXPECT_EQ(texto(1, 23, 71), u"      1.000,500"_s);
    EXPECT_DOUBLE_EQ(janela->nQuantidadeTotalCabecalho, 1);
    // The observation has 200 characters, 100 of a and 100 of b. The first piece takes 82 a; the
    // second takes the other 18 a and 64 b, which again makes 82. The remaining 36 are not checked
    // here.
    EXPECT_EQ(texto(1, 32, 15), QString(82, u'a'));
    EXPECT_EQ(texto(1, 33, 15), QString(18, u'a') + QString(64, u'b'));
    EXPECT_EQ(texto(1, 31, 80), u"00"_s);
    EXPECT_EQ(texto(1, 28, 39), u"<nada>"_s);   // no origin under METODO_C
    EXPECT_EQ(linha(1, 34), (QStringList{"C45 |            Campo Grande|", "C90 |02|", "C100 |Abril|", "C130 |2024|"}));
}

TEST_F(CabecalhoTest, EditsAndTransferSplit)
{
    metodoC();
    preparaPedido();
    // With this box ticked the texts are expected from the window's edit fields and no longer from
    // the order, so the positions of the order's data come out empty.
    janela->CheckBox2.Checked = true;
    janela->edit_consignatario.Text = u"  "_s;
    janela->bDiversos = true;
    bloco(ImprimeCabecalhoGuiaBervan);
    EXPECT_EQ(texto(1, 24, 31), QString());
    EXPECT_EQ(texto(1, 24, 95), QString());
    EXPECT_EQ(texto(1, 25, 28), QString());
    // The two blanks of the edit are printed as typed, neither trimmed nor replaced by the order's
    // consignee.
    EXPECT_EQ(texto(1, 25, 98), u"  "_s);
    EXPECT_EQ(texto(1, 26, 39), QString());   // origin, also under METODO_C
    EXPECT_EQ(texto(1, 26, 97), QString());
    EXPECT_EQ(texto(1, 27, 92), u"DIVERSOS"_s);
}

TEST_F(CabecalhoTest, PlainBlocksSealAndYear)
{
    preparaPedido();
    bloco(ImprimeCabecalhoGuiaComplementar);
    EXPECT_EQ(texto(1, 26, 31), u"GRAVONA"_s);
    EXPECT_EQ(texto(1, 28, 31), u"GRAVONA - S.I.F 1234"_s);
    EXPECT_EQ(texto(1, 30, 40), u"06:40"_s);   // HORA_LACRE, seal time 0
    EXPECT_EQ(texto(1, 31, 40), u"<nada>"_s);
    EXPECT_EQ(texto(1, 31, 96), u"L-998877 / S.I.F 1234"_s);
    EXPECT_EQ(texto(1, 33, 71), u"00"_s);
    // This block prints the year with two digits, 24, where the Gravona blocks print 2024.
    EXPECT_EQ(linha(1, 36), (QStringList{"C48 |            Campo Grande|", "C92 |02|", "C104 |Abril|", "C134 |24|"}));

    reinicia();
    // The clock function of ambiente reads hoje at the time of printing, so the change takes
    // effect without rebuilding anything.
    hoje = rtl::EncodeDateTime(2031, 1, 15, 8, 0, 0, 0);
    preparaPedido();
    // 30 December 1899 is day zero of a TDateTime, so the value is a pure time of day: 07:05 is
    // 425 of 1440 minutes. Not being zero, it makes the block print the seal time as well as the
    // order's hour.
    janela->DevudeDateTimeEdit3.Time = rtl::EncodeDateTime(1899, 12, 30, 7, 5, 0, 0);
    janela->RDprint1.TamanhoQteColunas = 150;
    bloco(ImprimeCabecalhoGuiaDravane);
    // Both hours fall on column 49, so the whole line is compared here; texto would return just
    // the first of them.
    EXPECT_EQ(linha(1, 33), (QStringList{"C49 |06:40|", "C49 |07:05:00|", "C105 |L-998877 / S.I.F 1234|"}));
    EXPECT_EQ(texto(1, 30, 40), u"SERRA AZUL"_s);
    EXPECT_EQ(texto(1, 31, 40), u" - S.I.F 1234"_s);
    EXPECT_EQ(linha(1, 40), (QStringList{"C49 |            Campo Grande|", "C99 |15|", "C113 |Janeiro|", "C143 |31|"}));
}

TEST_F(CabecalhoTest, GravonaCertificateDataSwitch)
{
    preparaPedido();
    executa(u"INSERT INTO ZORPA_VEN.PARAMETROS (CODIGO_EMPRESA, IMPRIME_DADOS_CERTIFICADO) VALUES (1, 1)"_s);
    // The window has to be prepared again after the parameter row has been written, since
    // preparaPedido prepared it before that row existed.
    prepara({10});
    janela->edObsGeral.Text = u"OBS GERAL"_s;
    bloco(ImprimeCabecalhoCertificadoGravona);
    EXPECT_EQ(texto(1, 25, 15), u"OBS GERAL"_s);
    EXPECT_EQ(linha(1, 26), (QStringList{"C37 |Campo Grande - MS|", "C103 |Frigorifico Serra Azul|"}));
    EXPECT_EQ(linha(1, 28), (QStringList{"C47 |S.I.F. 1234|", "C103 |Frigorifico Serra Azul|", "C52 | 1234|", "C57 | 567|", "C62 | 89|"}));
    EXPECT_EQ(linha(1, 29), (QStringList{"C39 |Rodoviário - CARRETA FRIGORIFICA PLACA: ABC1234|", "C96 |SAO PAULO - SP|"}));
    // The invoice's date, no city on the date line.
    EXPECT_EQ(linha(1, 34), (QStringList{"C94 |10|", "C106 |Março|", "C135 |2024|"}));
    for (const dm::Chamada& c : janela->RDprint1.Registro()) {
        if (c.tipo == dm::Chamada::Imp && c.impressao.texto == QLatin1String("OBS GERAL")) {
            EXPECT_EQ(c.impressao.fonte, dm::expandido);
        }
    }

    // Under METODO_C, without the switch: the wide layout with the city on the date line.
    reinicia();
    metodoC();
    preparaPedido(u"OBSERVACAO"_s);
    janela->RDprint1.TamanhoQteColunas = 160;
    // This date differs from the invoice's 10 March and the clock's 2 April. The line expected at
    // the end shows 20 Maio, so the edit field wins over both.
    janela->edit_data_emissao.Date = rtl::EncodeDate(2024, 5, 20);
    bloco(ImprimeCabecalhoCertificadoGravona);
    EXPECT_EQ(texto(1, 22, 80), u"Totais"_s);
    EXPECT_EQ(texto(1, 26, 27), u"GRAVONA"_s);
    EXPECT_EQ(linha(1, 27), (QStringList{"C36 ||", "C93 |EMBARCADOR SA|", "C52 |S.I.F.|", "C58 | 1234|", "C63 | 567|", "C68 | 89|"}));
    EXPECT_EQ(texto(1, 29, 74), u"OBSERVACAO"_s);
    EXPECT_EQ(linha(1, 33), (QStringList{"C71 |Campo Grande - MS|", "C109 |20|", "C121 |Maio|", "C150 |2024|"}));
}
