// The re-read check over small files: every rule of every layout class,
// with the exact messages it shows.

#include "Ambiente.h"

#include "finance/paymentfiles/U_Valida_Arquivo_Remessa.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

using teste::Ambiente;

// A line of `largura` characters that begins with `inicio`; `campos` puts
// texts at 1-based positions.
QByteArray linha(const QByteArray& inicio, int largura = 240, std::vector<std::pair<int, QByteArray>> campos = {})
{
    // The final true also cuts, so the result has exactly `largura` characters whether `inicio` is
    // shorter or longer. A case that needs a line of the wrong width therefore has to ask for it,
    // as the 238-column one does.
    QByteArray l = inicio.leftJustified(largura, ' ', true);
    // Each text overwrites as many characters as it has, so the width holds as long as the text
    // ends inside the line. Six digits at position 495 fill columns 495 to 500, the end of a
    // 500-column record, and six at 315 end at column 320.
    for (const auto& [pos, texto] : campos) l.replace(pos - 1, texto.size(), texto);
    return l;
}

// Every line is closed by CR LF, the last one too. An empty list gives a file of zero bytes, which
// the "empty file" cases rely on.
QByteArray arquivo(const std::vector<QByteArray>& linhas)
{
    QByteArray r;
    for (const QByteArray& l : linhas) r += l + "\r\n";
    return r;
}

// Messages are compared character by character. The lone \r inside the text is part of what the
// dialog shows.
const QString kLargura4 = u"Arquivo com erro na linha 4 (Tamanho inválido).\rTente gerá-lo novamente!"_s;
const QString kHeader = u"Problemas com o Header do arquivo, tente gerá-lo novamente!"_s;
const QString kHeaderLote = u"Problemas com o Header do Lote, tente gerá-lo novamente!"_s;
const QString kFinal =
    u"Problemas com o final do arquivo, faltando o registro Trailler! Tente gerá-lo novamente!"_s;
const QString kFaltando = u"Faltando linhas no arquivo, tente gerá-lo novamente!"_s;
const QString kTitulos = u"A quantidade de títulos que deveriam ser enviados ao banco,\r"
                                        "não confere com a quantidade gerada!"_s;
const QString kLancamentos = u"A quantidade de títulos/lançamentos que deveriam ser enviados ao banco,\r"
                                            "não confere com a quantidade gerada!"_s;
// The blank before the \r belongs to the message and must stay.
const QString kValor =
    u"O Valor Total a Pagar não confere com a soma \rdos valores de pagamento de cada título!"_s;
QString trailler(int linha)
{
    return u"Problemas com o registro Trailler(linha %1)! Tente gerá-lo novamente!"_s.arg(linha);
}

// Amounts go from text straight to Decimal. Through a double, 10.005 would have no exact form and
// the half-cent case would depend on the binary error.
rtl::Decimal dec(const char* texto) { return rtl::Decimal::parse(QString::fromLatin1(texto)); }

// Rows fill this struct by position, so a new field belongs at the end, or every row of the table
// shifts. A row may stop early and take the defaults for the rest.
struct Caso {
    const char* nome;
    int banco;
    const char* leiaute;
    std::vector<QByteArray> linhas;
    double registros = 0, controle = 0, detalhes = 0;
    rtl::Decimal gerado = 0, pagar = 0;
    // Expected messages in the order shown. An empty list means the file must pass.
    QStringList mensagens = {};
};

TEST(ValidaArquivoRemessa, EveryRuleOfEveryLayoutClass)
{
    // A CNAB 240 file of bank 341 with one detail: 5 records, 4 of control.
    const std::vector<QByteArray> bom341 = {linha("34100000"), linha("34100011"), linha("34100013"),
                                            linha("34100015"), linha("34199999")};
    // Takes the vector by value, so `bom341` stays intact for the next row. The index counts from
    // 0: `com(bom341, 3, ...)` changes the fourth line.
    auto com = [](std::vector<QByteArray> v, size_t i, QByteArray l) {
        v[i] = std::move(l);
        return v;
    };
    // Several rows break more than one rule on purpose. The file header of another bank comes with
    // 3 details against 5 - 4 = 1 and with totals 1 and 2, yet only the header message is
    // expected, which proves that the check stops there. The 238-column row also has a wrong count
    // and expects both messages. Totals are compared in cents: 10.004 and 10.001 both become 10.00
    // and agree, while 10.005 becomes 10.01.
    const std::vector<Caso> casos = {
        {"CNAB 240 that reads well", 341, "CNAB 240", bom341, 5, 4, 1},
        {"fourth line of 238: the other rules still run", 341, "CNAB 240",
         com(bom341, 3, linha("34100015", 238)), 5, 4, 2, 0, 0, {kLargura4, kTitulos}},
        {"file header of another bank ends the check", 341, "CNAB 240", com(bom341, 0, linha("23700000")), 5, 4, 3,
         1, 2, {kHeader}},
        {"second line is no batch header", 341, "CNAB 240", com(bom341, 1, linha("34100013")), 5, 4, 1, 0, 0,
         {kHeaderLote}},
        {"ends on a detail", 341, "CNAB 240", {linha("34100000"), linha("34100011"), linha("34100013")}, 3, 2, 1, 0, 0,
         {trailler(3)}},
        {"bank 1 ends on a detail and counts wrong", 1, "CNAB 240",
         {linha("00100000"), linha("00100011"), linha("00100013")}, 3, 2, 2, 0, 0, {kFinal, kLancamentos}},
        {"bank 399 ends on a detail", 399, "CNAB 240", {linha("39900000"), linha("39900011"), linha("39900013")}, 3, 2,
         1, 0, 0, {kFinal}},
        {"totals apart by less than half a cent", 341, "CNAB 240", bom341, 5, 4, 1, dec("10.004"), dec("10.001")},
        {"totals a cent apart", 341, "CNAB 240", bom341, 5, 4, 1, dec("10.00"), dec("10.01"), {kValor}},
        {"half a cent rounds away from zero", 341, "CNAB 240", bom341, 5, 4, 1, dec("10.005"), dec("10.01")},
        {"a cent apart near 10^13", 341, "CNAB 240", bom341, 5, 4, 1, dec("9999999999999.99"),
         dec("9999999999999.98"), {kValor}},
        {"empty file", 341, "CNAB 240", {}, 0, 0, 0, 0, 0, {kHeader}},

        {"500 columns that read well", 237, "CNAB 500",
         {linha("0", 500, {{495, "000001"}}), linha("1", 500, {{495, "000002"}}), linha("9", 500, {{495, "000003"}})},
         0, 0, 1},
        {"500 columns: bad header", 237, "CNAB 500",
         {linha("0", 500, {{495, "000002"}}), linha("9", 500, {{495, "000002"}})}, 0, 0, 0, 0, 0, {kHeader}},
        {"500 columns: no trailer, lines missing, count", 237, "CNAB 500",
         {linha("0", 500, {{495, "000001"}}), linha("1", 500, {{495, "000002"}}), linha("1", 500, {{495, "000009"}})},
         0, 0, 2, 0, 0, {kFinal, kFaltando, kTitulos}},

        {"320 columns that read well", 409, "CNAB 320",
         {linha("0", 320, {{315, "000001"}}), linha("2", 320, {{315, "000002"}}), linha("9", 320, {{315, "000003"}})},
         1, 0, 1},
        {"320 columns: bad header", 409, "CNAB 320", {linha("1", 320, {{315, "000001"}})}, 0, 0, 0, 0, 0,
         {u"Problemas com o Header do arquivo(linha 1). Tente gerá-lo novamente!"_s}},
        {"320 columns: no trailer, lines missing, count", 409, "CNAB 320",
         {linha("0", 320, {{315, "000001"}}), linha("2", 320, {{315, "000005"}})}, 1, 1, 1, 0, 0,
         {trailler(2), kFaltando, kTitulos}},

        {"600 columns that read well (other lines unmeasured)", 745, "CNAB 600",
         {linha("PAY", 600), linha("OBS", 10), linha("TRL", 100, {{4, "000000000000002"}})}},
        {"600 columns: short PAY, no trailer", 745, "CNAB 600", {linha("PAY", 599), linha("PAY", 600)}, 0, 0, 0, 0, 0,
         {u"Arquivo com erro na linha 1 (Tamanho inválido).\rTente gerá-lo novamente!"_s, trailler(2),
          kFaltando}},
        {"600 columns: empty file", 745, "CNAB 600", {}, 0, 0, 0, 0, 0, {trailler(1), kFaltando}},

        {"bank 033: width only", 33, "CNAB 240", {linha("xyz"), linha("")}, 9, 0, 0},
        {"bank 756: width only", 756, "", {linha("75600000"), linha("75699999", 200)}, 0, 0, 0, 0, 0,
         {u"Arquivo com erro na linha 2 (Tamanho inválido).\rTente gerá-lo novamente!"_s}},
        {"bank 237 with CNAB 400: width only", 237, "CNAB 400", {linha("9", 400)}, 9, 0, 0},
        {"bank 237 with an unknown layout: every line fails", 237, "CNAB 450", {linha("0", 400)}, 0, 0, 0, 0, 0,
         {u"Arquivo com erro na linha 1 (Tamanho inválido).\rTente gerá-lo novamente!"_s}},
        {"any other bank with CNAB 240", 104, "CNAB 240", {linha("junk", 241)}, 0, 0, 0, 0, 0,
         {u"Arquivo com erro na linha 1 (Tamanho inválido).\rTente gerá-lo novamente!"_s}},
    };

    // One environment per row, so dialogs and table changes of one case cannot reach the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        // Any row the base already has for this bank goes first, so that the one inserted next
        // decides the layout.
        a.exec(u"DELETE FROM ZORPA_FIN.BANCO WHERE CODIGO_BANCO = :B"_s, {{"B", c.banco}});
        a.insere(u"ZORPA_FIN.BANCO"_s, {{"CODIGO_BANCO", c.banco}, {"LEIAUTE_PAGFOR", c.leiaute}});
        // Account 1 is moved to the tested bank before the payment is opened, so the window never
        // opens with the earlier bank.
        a.exec(u"UPDATE ZORPA_FIN.CONTA_CORRENTE SET CODIGO_BANCO = :B WHERE SEQUENCIAL_CONTA_CORRENTE = 1"_s,
               {{"B", c.banco}});
        a.pagamento(90);
        // An ASSERT leaves the whole test, so a payment that fails to open also skips the
        // remaining rows.
        ASSERT_TRUE(a.janela->AbrePagamento(90));

        const QString caminho = QDir(a.pasta).filePath(u"arquivo.rem"_s);
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(arquivo(c.linhas));
        // Closing flushes the buffered bytes; the check opens the file by its path and must find
        // all of them.
        f.close();
        pagfor::Estado().ArqRemessa = caminho;
        // Estado() is not part of the environment, so each field the row depends on is set again
        // here. Without this reset, an error flag of 1 from the previous row could pass for a
        // result of this one.
        pagfor::Estado().ErroRemessa = 0;
        pagfor::Estado().QtdeDetalhes = int(c.detalhes);
        a.senha->QtdeRegistros = c.registros;
        a.senha->QtdeRegistrosControle = c.controle;
        pagfor::Estado().ValorTotalGerado = c.gerado;
        pagfor::Estado().ValorTotalPagar = c.pagar;

        EXPECT_NO_THROW(pagfor::ValidaArquivoRemessa(a.ctx, *a.janela, *a.senha));
        // One joined text checks number, order and wording of the messages together. Line feed can
        // serve as the separator because the messages themselves break only with \r.
        EXPECT_EQ(a.mostradas(), c.mensagens.join(u'\n').toStdString());
        // The flag is 1 however many messages were shown; it does not count them.
        EXPECT_EQ(pagfor::Estado().ErroRemessa, c.mensagens.isEmpty() ? 0 : 1);
        // Even a failed check is shown as information, not as an error or a warning.
        for (const vcl::DialogRequest& r : a.seams.dialogs->shown()) EXPECT_EQ(r.type, vcl::mtInformation);
    }
}

}  // namespace
