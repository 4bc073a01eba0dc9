#include "RetornoDemo.h"

#include <QList>
#include <functional>

using namespace Qt::StringLiterals;

namespace erphost {

namespace {

void poe(QByteArray& l, int de, int ate, const QByteArray& texto)
{
    if (l.size() < ate) l = l.leftJustified(ate, ' ');
    l.replace(de - 1, ate - de + 1, texto.leftJustified(ate - de + 1, ' ', true));
}

QByteArray campo(const QByteArray& l, int de, int ate) { return l.mid(de - 1, ate - de + 1); }

// Each line of the file, without its line end, through `f`; CR LF after each.
QByteArray porLinha(const QByteArray& arquivo, const std::function<void(QByteArray&, int)>& f)
{
    QByteArray r;
    int n = 0;
    for (QByteArray l : arquivo.split('\n')) {
        if (l.isEmpty()) continue;
        if (l.endsWith('\r')) l.chop(1);
        f(l, n++);
        r += l + "\r\n";
    }
    return r;
}

// CNAB 240: every detail paid ("00"), with the payment date and amount of a
// segment A as the remittance asked them; the header marked as the bank's
// return where its layout says so.
QByteArray cnab240(const QByteArray& remessa, const std::function<void(QByteArray&)>& cabecalho = {})
{
    return porLinha(remessa, [&](QByteArray& l, int) {
        if (campo(l, 8, 8) == "0" && cabecalho) cabecalho(l);
        if (campo(l, 8, 8) != "3") return;
        if (campo(l, 14, 14) == "A") {
            poe(l, 155, 162, campo(l, 94, 101));
            poe(l, 163, 177, campo(l, 120, 134));
        }
        // A boleto sent without its paid amount is paid at its face value.
        if (campo(l, 14, 14) == "J" && campo(l, 18, 19) != "52" && campo(l, 153, 167).toLongLong() == 0)
            poe(l, 153, 167, campo(l, 100, 114));
        poe(l, 231, 240, "00");
    });
}

// The file header through `cabecalho`, each line between it and the file
// trailer through `detalhe`.
QByteArray cabecalhoEDetalhes(const QByteArray& remessa, const std::function<void(QByteArray&)>& cabecalho,
                              const std::function<void(QByteArray&)>& detalhe)
{
    const int total = int(remessa.count('\n'));
    return porLinha(remessa, [&](QByteArray& l, int n) {
        if (n == 0) cabecalho(l);
        else if (n + 1 < total) detalhe(l);
    });
}

// Bradesco's 500 columns: a payment confirmation (header 68 "2", 106 no
// longer "0"), every detail paid ("BW").
QByteArray bradesco500(const QByteArray& remessa)
{
    return cabecalhoEDetalhes(
        remessa,
        [](QByteArray& l) {
            poe(l, 68, 68, "2");
            poe(l, 106, 106, "2");
        },
        [](QByteArray& l) { poe(l, 279, 288, "BW"); });
}

// Safra: a return (header column 2 "2"); each detail a paid line (kind "L",
// accepted code "12") with the paid amount and date the remittance asked.
QByteArray safra(const QByteArray& remessa)
{
    return cabecalhoEDetalhes(
        remessa, [](QByteArray& l) { poe(l, 2, 2, "2"); },
        [](QByteArray& l) {
            poe(l, 108, 108, "L");
            poe(l, 109, 110, "12");
            poe(l, 166, 273, "");   // no further occurrences
            poe(l, 218, 230, campo(l, 367, 379));
            poe(l, 247, 249, campo(l, 143, 145));
            poe(l, 250, 256, campo(l, 146, 152));
            poe(l, 260, 269, campo(l, 156, 165));
            poe(l, 385, 390, campo(l, 361, 366));
        });
}

// Unibanco answers in a return layout of its own, wider than the 320
// columns it receives. Each detail's fields move to the columns the return
// reads (item number, name, bank, account, amounts, dates), marked paid and
// processed, in the sub-kind of what the record carries: a tax (its item
// key at 248-258; column 237 "2" for GPS), a bar-code payment (blanks at
// 37-50), or a credit. Type "1" (boletos of modality 30) keeps its type.
QByteArray unibanco(const QByteArray& remessa)
{
    const auto ddmmaaParaAammdd = [](const QByteArray& d) { return d.mid(4, 2) + d.mid(2, 2) + d.mid(0, 2); };
    return porLinha(remessa, [&](QByteArray& l, int n) {
        if (n == 0 || (campo(l, 1, 1) != "1" && campo(l, 1, 1) != "2")) {
            l = l.leftJustified(500, ' ', true);   // every record of the return is 500 wide
            return;
        }
        const QByteArray r = l;
        l = QByteArray(500, ' ');
        poe(l, 1, 1, campo(r, 1, 1));
        if (campo(r, 1, 1) == "1") {
            const QByteArray pagamento = campo(r, 84, 89);
            poe(l, 195, 198, campo(r, 2, 5));
            poe(l, 199, 204, campo(r, 6, 11));
            poe(l, 205, 205, campo(r, 12, 12));
            poe(l, 215, 217, "409");
            poe(l, 273, 282, campo(r, 59, 68));
            poe(l, 376, 377, "17");
            poe(l, 378, 383, pagamento);
            poe(l, 399, 404, pagamento);
            poe(l, 405, 417, campo(r, 90, 102));
            poe(l, 488, 500, campo(r, 142, 154));
            return;
        }
        const QByteArray pagamento = campo(r, 89, 94);
        poe(l, 66, 78, campo(r, 55, 67));
        poe(l, 376, 377, "52");
        if (campo(r, 248, 258) != "00000000000") {   // a tax
            poe(l, 2, 12, campo(r, 2, 12));
            poe(l, 13, 42, campo(r, 95, 124));
            poe(l, 65, 65, "6");
            poe(l, 334, 334, campo(r, 237, 237) == "2" ? "2" : "1");
            poe(l, 351, 356, ddmmaaParaAammdd(pagamento));
            poe(l, 357, 367, campo(r, 248, 258));
        } else if (campo(r, 37, 50).trimmed().isEmpty()) {   // by bar code
            poe(l, 44, 47, campo(r, 33, 36));
            poe(l, 65, 65, "9");
            poe(l, 100, 105, pagamento);
            poe(l, 106, 135, campo(r, 95, 124));
            poe(l, 231, 245, campo(r, 68, 82));
            poe(l, 253, 258, pagamento);
        } else {
            poe(l, 44, 47, campo(r, 33, 36));
            poe(l, 48, 51, campo(r, 37, 40));
            poe(l, 52, 61, campo(r, 41, 50));
            poe(l, 65, 65, "0");
            poe(l, 79, 93, campo(r, 68, 82));
            poe(l, 106, 135, campo(r, 95, 124));
            poe(l, 253, 258, pagamento);
            poe(l, 324, 325, campo(r, 313, 314));
            poe(l, 351, 356, pagamento);
        }
    });
}

}  // namespace

QByteArray retornoDemonstracao(const QString& leitor, const QByteArray& remessa)
{
    const QString banco = leitor.mid(QStringLiteral("ex_processar_retorno_").size());
    if (!leitor.startsWith(u"ex_processar_retorno_"_s)) return {};
    if (banco == u"cnab240" || banco == u"brasil" || banco == u"itau" || banco == u"real" || banco == u"bradescocnab240")
        return cnab240(remessa);
    // HSBC: a payment confirmation (header 181 other than 1); Santander: not
    // a remittance any more (header 143 other than 1).
    if (banco == u"hsbc") return cnab240(remessa, [](QByteArray& l) { poe(l, 181, 181, "2"); });
    if (banco == u"santander") return cnab240(remessa, [](QByteArray& l) { poe(l, 143, 143, "2"); });
    if (banco == u"bradesco") return bradesco500(remessa);
    if (banco == u"safra") return safra(remessa);
    if (banco == u"unibanco") return unibanco(remessa);
    return {};
}

}  // namespace erphost
