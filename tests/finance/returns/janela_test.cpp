// The host's return window: the result dataset's columns as the readers
// expect them, the grid's captions, the bank's reader and the file dialog.

#include "AmbienteRetorno.h"

#include "Retorno.h"
#include "db/Types.h"

using namespace Qt::StringLiterals;

namespace {

TEST(JanelaRetorno, ColunasDoResultado)
{
    teste::AmbienteRetorno a;
    db::Query& q = a.janela->Q_Retorno;
    q.Open();
    struct {
        const char* nome;
        bool numero;
        bool data;
        int largura;
    } colunas[] = {{"ID", true, false, 0},           {"SITUACAO", false, false, 26}, {"CGC", false, false, 26},
                   {"CAMPO_TOTAL", false, false, 51}, {"TIPO", false, false, 1},      {"BANCO", true, false, 0},
                   {"CONTA_CORRENTE", true, false, 0}, {"DATA_PAGAMENTO", false, true, 0},
                   {"PROCESSAR", true, false, 0},    {"AGENDAMENTO", true, false, 0}};
    for (const auto& c : colunas) {
        SCOPED_TRACE(c.nome);
        db::Field& f = q.FieldByName(QString::fromLatin1(c.nome));
        EXPECT_EQ(db::isNumericType(f.DataType()), c.numero);
        EXPECT_EQ(db::isDateType(f.DataType()), c.data);
        if (c.largura) {
            EXPECT_EQ(f.Size(), c.largura);
        }
    }
    EXPECT_EQ(q.FieldByName(u"PROCESSAR"_s).AsInteger(), 0);
    // Text put into a number column is converted as a number.
    q.Edit();
    q.FieldByName(u"BANCO"_s).setAsString(u"001"_s);
    q.FieldByName(u"CONTA_CORRENTE"_s).setAsString(u"000000012345"_s);
    EXPECT_EQ(q.FieldByName(u"BANCO"_s).AsString(), u"1"_s);
    EXPECT_EQ(q.FieldByName(u"CONTA_CORRENTE"_s).AsString(), u"12345"_s);
    q.Cancel();

    QStringList titulos;
    for (int i = 0; i < a.janela->DBGrid1->ColumnCount(); ++i) titulos << a.janela->DBGrid1->Columns(i)->Caption();
    EXPECT_EQ(titulos.join(u'|'), u"ID|Situação|Chave Título|CPF/CNPJ|Nome Fornecedor|Banco|Agência|Dígito|"
                                                 "Conta Corrente|Dígito|Campo Total|Nr. Pagamento|Valor Documento|"
                                                 "Valor Pagamento|Tipo Documento|Forma Pagamento|Data Vencimento|"
                                                 "Data Pagamento|IR1|IR2|IR3|IR4|IR5"_s);
    EXPECT_EQ(a.janela->windowTitle(), u"Processar Arquivo Retorno"_s);
    EXPECT_FALSE(a.janela->b_processa->Enabled());
}

TEST(JanelaRetorno, LeOArquivoEscolhidoComOLeitorDoBanco)
{
    teste::AmbienteRetorno a;
    for (const char* t : {"ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO", "ZORPA_FIN.PAGAMENTO_ELETRONICO",
                          "ZORPA_FIN.TITULO_PAGAR_MODALIDADE"})
        a.exec(u"DELETE FROM "_s + QLatin1String(t));
    hostdb::loadDemoData(*a.conn);
    TF_Processar_Retorno janela(&a.app, a.hostBanco);
    ASSERT_GT(janela.CB_Banco->count(), 0);
    QString escolhido;
    for (int i = 0; i < janela.CB_Banco->count(); ++i)
        if (janela.CB_Banco->itemText(i).startsWith(u"341 "_s)) janela.CB_Banco->SetItemIndex(i);
    EXPECT_EQ(janela.ExportRetorno(), u"ex_processar_retorno_itau"_s);

    janela.OpenDialog1->OnExecute = [](TOpenDialog& d) {
        d.FileName = teste::amostra("itau.ret");
        return true;
    };
    janela.b_arquivo->Click();
    EXPECT_EQ(janela.Edit2->Text(), teste::amostra("itau.ret"));
    // A dialog the user cancels leaves the name as it was.
    janela.OpenDialog1->OnExecute = [](TOpenDialog&) { return false; };
    janela.b_arquivo->Click();
    EXPECT_EQ(janela.Edit2->Text(), teste::amostra("itau.ret"));

    janela.OnLeRetorno = [&](const QString& exportacao) { escolhido = exportacao; };
    janela.b_le->Click();
    EXPECT_EQ(escolhido, u"ex_processar_retorno_itau"_s);
}

}  // namespace

namespace {

// The occurrence list under the grid shows the bank's texts of the current
// row's codes, row by row.
TEST(JanelaRetorno, OcorrenciasDaLinhaAtual)
{
    teste::AmbienteRetorno a;
    a.exec(u"INSERT INTO ZORPA_FIN.OCORRENCIA_RETORNO (CODIGO_BANCO, DIGITO_BANCARIO, DESCRICAO) VALUES "
           "(341, 'BD', 'Pagamento agendado'), (341, '03', 'Agência inválida'), (341, 'AE', 'Data de pagamento inválida'), "
           "(1, 'BD', 'Outro banco')"_s);
    ASSERT_EQ(a.le(retorno::ProcessarRetornoItau, teste::amostra("itau.ret")), QString());
    db::Query& q = a.janela->Q_Retorno;
    db::Query& o = a.janela->Q_Ocorrencias;
    std::map<QString, QStringList> vistas;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList textos;
        for (o.First(); !o.Eof(); o.Next())
            textos << o.FieldByName(u"DIGITO_BANCARIO"_s).AsString() + u' ' + o.FieldByName(u"DESCRICAO"_s).AsString();
        vistas[q.FieldByName(u"ID"_s).AsString()] = textos;
    }
    const std::map<QString, QStringList> esperadas = {
        {u"1"_s, {u"BD Pagamento agendado"_s}},
        {u"2"_s, {u"03 Agência inválida"_s, u"BD Pagamento agendado"_s}},
        {u"4"_s, {u"AE Data de pagamento inválida"_s}},
    };
    EXPECT_EQ(vistas, esperadas);
    // The grid shows the current row's texts.
    q.First();
    EXPECT_EQ(a.janela->DBGrid2->view()->model()->rowCount(), 1);

    // What the host prints of every row is what the list shows on it, and
    // the result is left on its first row with the list following it.
    q.Last();
    EXPECT_EQ(erphost::ocorrenciasDasLinhas(*a.janela),
              QStringList({u"Ocorrências da linha 1: BD - Pagamento agendado"_s,
                           u"Ocorrências da linha 2: 03 - Agência inválida; BD - Pagamento agendado"_s,
                           u"Ocorrências da linha 4: AE - Data de pagamento inválida"_s}));
    EXPECT_EQ(q.RecNo(), 1);
    EXPECT_FALSE(q.ControlsDisabled());
    EXPECT_EQ(o.FieldByName(u"DIGITO_BANCARIO"_s).AsString(), u"BD"_s);
}

}  // namespace

namespace {

// The rows as the host prints them: each column's display text, whatever
// way it is written (whole numbers, amounts, dates, texts, nulls).
TEST(JanelaRetorno, LinhasImpressasSaoOsTextosDasColunas)
{
    const std::pair<retorno::Leitor, const char*> casos[] = {
        {retorno::ProcessarRetornoCNAB, "cnab240.ret"}, {retorno::ProcessarRetornoHSBC, "hsbc.ret"},
        {retorno::ProcessarRetornoBradesco, "bradesco500.ret"}, {retorno::ProcessarRetornoSafra, "safra.ret"},
        {retorno::ProcessarRetornoUnibanco, "unibanco.ret"}};
    for (const auto& [leitor, arquivo] : casos) {
        SCOPED_TRACE(arquivo);
        teste::AmbienteRetorno a;
        ASSERT_EQ(a.le(leitor, teste::amostra(arquivo)), QString());
        db::Query& q = a.janela->Q_Retorno;
        // Negative and fractional numbers, and a zero, in number columns too.
        q.Last();
        q.Edit();
        q.FieldByName(u"BANCO"_s).setAsFloat(-341);
        q.FieldByName(u"CONTA_CORRENTE"_s).setAsFloat(0);
        q.FieldByName(u"ID_TITULO_PAGAR_MODALIDADE"_s).setAsFloat(1e15);
        q.FieldByName(u"TIPO_DOCUMENTO"_s).setAsFloat(-0.5);
        q.Post();
        QStringList esperadas;
        for (int i = 0; i < q.RecordCount(); ++i) {
            QStringList celulas;
            for (const QString& nome : a.janela->Linhas().constFirst().split(u'|')) {
                db::Field& f = q.FieldByName(nome);
                celulas << f.displayTextOf(q.valueAt(i, f.Index()));
            }
            esperadas << celulas.join(u'|');
        }
        EXPECT_EQ(a.janela->Linhas().mid(1), esperadas);
        EXPECT_TRUE(a.janela->Linhas().last().contains(u"|-341|"_s));
    }
}

}  // namespace
