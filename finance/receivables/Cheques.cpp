/*
 * Turns a cheque's amount, payee, date and paid titles into the texts and positions to print,
 * without touching a printer or the database. The amount lines share one filler, which walks the
 * words position by position and reports where it stopped, so the second line can either go on
 * with the words or be starred out. The back text is built whole first and then cut into placed
 * pieces. Positions inside a text count from 1.
 */
#include "finance/receivables/Cheques.h"

#include "finance/receivables/Textos.h"
#include "rtl/Format.h"

using namespace Qt::StringLiterals;

namespace receber {

namespace {

struct Preenchimento {
    QString texto;
    // Set once the closing parenthesis is written; the caller then fills its second line with
    // stars instead of words.
    bool fechada = false;
    int p = 0;
};

// Fills from p0 up to e with the words' characters; at the second position
// past the end of the words, stars up to s and the closing parenthesis.
Preenchimento preenche(const QString& w, int p0, int e, int s)
{
    Preenchimento r;
    int p = p0, g = 0;
    // Five characters with e = s = 55: position 6 only counts, position 7 adds 48 stars and the
    // parenthesis, and p ends at 57. With 54 characters the line stays open, p ends at 56 and the
    // second line does the closing.
    while (p <= e && g <= 1) {
        if (p <= w.size()) {
            r.texto += w[p - 1];
            g = 0;
        } else {
            if (g == 1) {
                if (p + 1 <= s) r.texto += ReplicaCaracter(u'*', s - p);
                p = s + 1;
                r.texto += u')';
                r.fechada = true;
            }
            g += 1;
        }
        p += 1;
    }
    r.p = p;
    return r;
}

QString moeda(double v) { return rtl::FormatFloat(u"###,###,##0.00"_s, v); }

}  // namespace

LinhasValor LinhasValorCheque(const QString& w, bool comValor, double valor)
{
    LinhasValor r;
    if (!comValor) {
        const Preenchimento l1 = preenche(w, 1, 55, 55);
        r.linha1 = u'(' + l1.texto;
        if (l1.fechada) r.linha2 = u'(' + ReplicaCaracter(u'*', 111 - l1.p) + u')';
        else r.linha2 = preenche(w, 56, 110, 110).texto;
        return r;
    }
    const QString v = moeda(valor);
    const int n = int(v.size());
    // Figures and three parentheses share this line. Figures of 8 characters leave 44 positions
    // for words, so the second line starts at position 45.
    const Preenchimento l1 = preenche(w, 1, 52 - n, 52 - n);
    r.linha1 = u'(' + v + u")("_s + l1.texto;
    if (l1.fechada) r.linha2 = u'(' + ReplicaCaracter(u'*', 111 - n - l1.p) + u')';
    else r.linha2 = preenche(w, 53 - n, 110, 107 - n).texto;
    return r;
}

QString NominalCheque(const QString& nominal) { return nominal + ReplicaCaracter(u'*', 55 - int(nominal.size())); }

QString LocalDataCheque(const QString& cidade, const QString& data)
{
    const QString dia = Fatia(data, 1, 2);
    const int mes = Fatia(data, 4, 5).toInt();
    return cidade + u", "_s + dia + u"    "_s + NomeMes(mes).left(9);
}

QString AnoCheque(const QString& data) { return Fatia(data, 7, 10); }

PosicaoFolha PosicaoNaFolha(int indice, int quantidadePorFolha)
{
    // A count of zero or less is taken as 1, which keeps the modulo valid. With 3 per sheet, index
    // 3 gives position 0 on a new page and index 4 gives position 1.
    const int q = quantidadePorFolha > 0 ? quantidadePorFolha : 1;
    return {indice % q, indice > 0 && indice % q == 0};
}

QString TextoVerso(const QList<TituloPago>& titulos)
{
    QStringList partes;
    for (const TituloPago& t : titulos) {
        const bool semBanco = t.numeroBanco == QLatin1String(".") || t.numeroBanco == QLatin1String("-");
        partes << t.especie + u'-' + (semBanco ? t.numero : t.numeroBanco);
    }
    return partes.join(u", "_s);
}

QList<ImpressaoVerso> ImpressoesVerso(const QString& texto)
{
    QList<ImpressaoVerso> r{{0, 0, u"Este cheque destina-se ao pagamento de: "_s}, {0, 41, Fatia(texto, 1, 20)}};
    if (texto.size() > 20) {
        // Five lines of 60 characters cover positions 21 to 320; text past that is not printed.
        int inicio = 21;
        for (int linha = 1; linha <= 5; ++linha, inicio += 60) r << ImpressaoVerso{linha, 0, Fatia(texto, inicio, inicio + 59)};
    }
    return r;
}

QStringList CopiaCheque(const DadosCopia& d)
{
    const QString extenso = MaiusculasAZ(d.extenso);
    const QString linha2 = Brancos(12) + Fatia(d.nomeBanco, 1, 40);
    const QString linha3 = Brancos(12) + d.agencia + Brancos(44) + d.data;
    const QString linha11 = Brancos(29) + Fatia(d.nominal, 1, 45);
    const QString linha12 = Brancos(5) + ReplicaCaracter(u'=', 69);
    int pagina = 1;
    // Captures pagina by reference, so the continuation header shows the raised number.
    auto copia = [&] { return u"Copia: %1/%2"_s.arg(d.numero).arg(pagina); };

    QStringList l;
    l << Brancos(46) + copia() << linha2 << linha3 << QString() << QString();
    l << Brancos(8) + AlinhaDireita(d.documento, 10) + Brancos(30) + rtl::FormatFloat(u"#,###,##0.00"_s, d.valor);
    l << QString();
    l << Brancos(7) + Fatia(extenso, 1, 65);
    l << Brancos(7) + Fatia(extenso, 66, 165);
    l << QString() << linha11 << linha12;

    const int t = int(d.linhas.size());
    int j = 0;
    for (const LinhaCopia& c : d.linhas) {
        // Tested before a line is added, so exactly 14 titles open no second page.
        if (j == 14) {
            for (int i = 0; i < 4; ++i) l << QString();
            l << Brancos(7) + u"CONTINUA NA PROXIMA COPIA"_s;
            for (int i = 0; i < 3; ++i) l << QString();
            ++pagina;
            l << Brancos(7) + u"CONTINUACAO DA COPIA ANTERIOR"_s + Brancos(9) + copia();
            l << linha2 << linha3;
            for (int i = 0; i < 8; ++i) l << QString();
            l << linha11 << linha12;
            j = 0;
        }
        l << Brancos(3) + AlinhaDireita(c.especie, 5) + u' ' + AlinhaDireita(c.numeroTitulo, 8) + u' ' + c.razaoSocial + u' '
                 + AlinhaDireita(rtl::FormatFloat(u"#,###,##0.00"_s, c.valorLiquido), 12);
        ++j;
    }
    // The first header takes 12 lines, a continuation header 13. Three titles give 12 + 3 + 19 =
    // 34 lines; sixteen give 13 + 2 + 19 = 34 on the second page.
    const int vazias = t <= 14 ? 22 - t : 21 - j;
    for (int i = 0; i < vazias; ++i) l << QString();
    return l;
}

}  // namespace receber
