/*
 * Fits free text to the page, gathers the named values that closing blocks look up, and runs the
 * queries behind the forms. The text printers share the Folha's current line: they check for a
 * full page before printing, leave the break to the caller's function, and move the line on after
 * each print. The value functions fill a Valores whose names must match those in the form's field
 * tables, as Folha::bloco silently skips a value it cannot find.
 */
#include "trade/plantprint/NucleoFamiliaB.h"

#include "db/Field.h"
#include "db/Query.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace certificado::familiab {

// Splits at line breaks first, then wraps each paragraph, keeping with every line its offset in
// the original text. At width 10, "ABCDE FGHIJKL" gives "ABCDE" at 0 and "FGHIJKL" at 6. An empty
// paragraph yields one empty line, but a final line break adds none, and empty text yields no
// lines. largura must be above 0, or the position would not advance.
std::vector<LinhaMemo> LinhasMemo(const QString& texto, int largura)
{
    std::vector<LinhaMemo> linhas;
    int inicio = 0;
    const int n = int(texto.size());
    while (inicio < n) {
        int fim = int(texto.indexOf(u'\n', inicio));
        int proximo = fim < 0 ? n : fim + 1;
        if (fim < 0) fim = n;
        if (fim > inicio && texto.at(fim - 1) == u'\r') --fim;
        // One paragraph, wrapped at the last blank that fits.
        int p = inicio;
        do {
            if (fim - p <= largura) {
                linhas.push_back({texto.mid(p, fim - p), p});
                break;
            }
            // The search starts one past the width because a blank there still leaves a line of
            // exactly largura characters.
            int corte = int(texto.lastIndexOf(u' ', p + largura));
            // No blank lies after the start of this line, so the word is cut at the full width and
            // no character is dropped.
            if (corte <= p) {
                linhas.push_back({texto.mid(p, largura), p});
                p += largura;
            } else {
                linhas.push_back({texto.mid(p, corte - p), p});
                p = corte + 1;
            }
        } while (p < fim);
        inicio = proximo;
    }
    return linhas;
}

QString PrimeirasLinhas(const QString& texto, int n, int largura)
{
    const auto linhas = LinhasMemo(texto, largura);
    // Text that already fits comes back unchanged, trailing line breaks included. Otherwise the
    // offset of the first surplus line is where the cut is made.
    if (int(linhas.size()) <= n) return texto;
    // The line breaks that ended the kept lines stay; the rest goes.
    QString t = texto.left(linhas[size_t(n)].inicio);
    while (t.endsWith(u'\n') || t.endsWith(u'\r')) t.chop(1);
    return t;
}

// tamanho, not the size of texto, decides the first three pieces. With tamanho 120 and largura 50,
// the tests against 1, 50 and 100 pass and three pieces print; from the fourth on, printing stops
// once the rest of the text is blank.
void PecasFixas(Folha& f, const QString& texto, int tamanho, int largura, int coluna, dm::TFonte fonte,
                const std::function<void()>& quebra)
{
    for (int i = 0;; ++i) {
        // A piece is printed while the text passes 1, W and 2W characters;
        // past the third, while the text goes on, so no typed word is lost.
        if (i < 3 ? tamanho <= (i == 0 ? 1 : i * largura) : Vazio(texto.mid(i * largura))) break;
        if (f.cheia()) quebra();
        f.imprime(f.linha, coluna, Recorta(texto.mid(i * largura, largura)), fonte);
        ++f.linha;
    }
}

// Consumes the caller's texto from the front, one width per line, until continua says stop. A
// short rest is filled up with X: at width 10, "ABC" prints as "ABCXXXXXXX", and further lines are
// all X. The page limit here is the capacidade argument, not the Folha's own, and it is tested for
// equality.
void LinhasComX(Folha& f, QString& texto, int largura, int coluna, dm::TFonte fonte, int capacidade,
                const std::function<bool()>& continua, const std::function<void()>& quebra)
{
    while (continua()) {
        if (f.usadas() == capacidade) quebra();
        if (texto.size() < largura) texto += ReplicaTexto(u"X"_s, largura - int(texto.size()));
        f.imprime(f.linha, coluna, Recorta(texto.left(largura)), fonte);
        texto.remove(0, largura);
        ++f.linha;
    }
}

// Pads to two digits: 2 gives "02".
QString Vias(double valor) { return rtl::FormatFloat(u"00"_s, valor); }
QString Graus(const TEdit& valor, const TEdit& unidade) { return valor.Text + u' ' + unidade.Text; }
QString Asteriscos(int n) { return ReplicaCaracter(u'*', n); }
bool Corvella(const QString& remetente) { return remetente == QLatin1String("CORVELLA"); }

Expedicao RemetenteEmbarcador(const Folha& f, db::Database& base, const TF_CertificadoInspecao* digitados)
{
    const QString remetente = f.texto(u"REMETENTE"_s);
    // This sender is settled before the typed edits are looked at, so they cannot override either
    // name. For other senders a null digitados means the report's values stand.
    if (Corvella(remetente)) return {RazaoSocialEmpresa3(base), kEmbarcadorCorvella};
    const QString embarcador = f.texto(u"EMBARCADOR"_s);
    if (!digitados) return {remetente, embarcador};
    return {EditOu(digitados->edit_remetente, remetente), EditOu(digitados->edit_embarcador, embarcador)};
}

void Separador(Folha& f, bool memoComTexto, int limite, int coluna, int tamanho, dm::TFonte fonte,
               const std::function<void()>& quebra)
{
    // With memo text the separator is wanted however full the page is; without it, only while
    // fewer than limite lines are used.
    if (!memoComTexto && f.usadas() >= limite) return;
    if (f.cheia()) quebra();
    // After a break the page is still empty, and a separator at its top would divide nothing.
    if (!f.noInicio()) {
        f.imprime(f.linha, coluna, Asteriscos(tamanho), fonte);
        ++f.linha;
    }
}

void Datas(rtl::TDateTime data, Valores& v)
{
    v.poe(u"DIA"_s, Dia(data));
    v.poe(u"MES"_s, Mes(data));
    v.poe(u"ANO2"_s, Ano(data, 2));
    v.poe(u"ANO4"_s, Ano(data, 4));
}

void ValoresComuns(const TF_CertificadoInspecao& j, const Folha& f, std::optional<rtl::TDateTime> data, Valores& v)
{
    v.poe(u"SERIE"_s, j.edSerie.Text);
    v.poe(u"GRAUS"_s, Graus(j.edGrau1, j.edGrau2));
    v.poe(u"TEMPERATURA"_s, u"Temp.: "_s + Graus(j.edGrau1, j.edGrau2));
    v.poe(u"DESTINO_OU_DIVERSOS"_s, j.bDiversos ? kDiversos : f.texto(u"DESTINO"_s));
    const rtl::TDateTime hora = j.DevudeDateTimeEdit3.Time;
    v.poe(u"HORA_LACRE"_s, Hora(hora));
    // Stored only for a time other than zero, so a form can choose between this name, which then
    // leaves the field unprinted, and HORA_LACRE, which is stored regardless. The two VIAS names
    // work the same way.
    if (hora != 0) v.poe(u"HORA_LACRE_DIGITADA"_s, Hora(hora));
    v.poe(u"LACRE_SIF"_s, f.texto(u"NUMERO_LACRE"_s) + u" / S.I.F "_s + f.texto(u"SIF"_s));
    v.poe(u"VIAS"_s, Vias(j.edVias.Value));
    if (j.edVias.Value > 0) v.poe(u"VIAS_DIGITADAS"_s, Vias(j.edVias.Value));
    if (data) Datas(*data, v);
}

void ValoresAvulsa(const TF_CertificadoInspecaoAvulsa& j, rtl::TDateTime hoje, Valores& v)
{
    Datas(hoje, v);
    v.poe(u"NOTAS"_s, j.Edit8.Text);
    v.poe(u"SERIE"_s, j.Edit9.Text);
    v.poe(u"GRAUS"_s, Graus(j.Edit10, j.Edit11));
    v.poe(u"PONTO_EMBARQUE"_s, j.Edit12.Text);
    v.poe(u"REMETENTE"_s, j.Edit13.Text);
    v.poe(u"CONSIGNATARIO"_s, j.Edit2.Text);
    v.poe(u"ORIGEM"_s, j.Edit14.Text);
    v.poe(u"EMBARCADOR"_s, j.Edit15.Text);
    v.poe(u"MEIO_TRANSPORTE"_s, j.Edit3.Text);
    v.poe(u"DESTINO"_s, j.Edit4.Text);
    v.poe(u"HORA_LACRE"_s, j.Edit5.Text);
    // Edit14 feeds both ORIGEM and the part of LACRE after the slash.
    v.poe(u"LACRE"_s, j.Edit6.Text + u" / "_s + j.Edit14.Text);
    v.poe(u"VIAS"_s, j.Edit7.Text);
}

// nota must hold the first row's number before the first call, since a change there would have no
// earlier row to step back to.
bool TrocaDeNota(Folha& f, const Bloco& bloco, double& nota)
{
    if (f.numero(u"NOTAS"_s) == nota) return false;
    // The current row already belongs to the new invoice. Stepping back lets the block's column
    // fields read the last row of the old one, and the page totals must print before novaPagina
    // clears them.
    f.q.Prior();
    f.bloco(bloco, Momento::TrocaNota);
    f.q.Next();
    f.novaPagina();
    nota = f.numero(u"NOTAS"_s);
    return true;
}

void SelecionaPedidos(TF_CertificadoInspecao& j, db::Database& base)
{
    db::Query limpa(base);
    // Clears the rows under key 0 first, so an earlier selection does not mix with this one.
    limpa.SQL().Add(u"DELETE ZORPA.CLAUSULA_IN WHERE CHAVE = :Chave"_s);
    limpa.ParamByName(u"Chave"_s).setAsInteger(0);
    limpa.ExecSQL();
    db::Query insere(base);
    insere.SQL().Add(u"INSERT INTO ZORPA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:Chave, :Numero)"_s);
    for (int registro : j.DBGrid2.SelectedRows) {
        j.Q_Pedidos.First();
        // Selected row numbers count from 1: row 3 is two moves from the first. The grid's query
        // is left on the last selected row.
        j.Q_Pedidos.MoveBy(registro - 1);
        insere.ParamByName(u"Chave"_s).setAsInteger(0);
        insere.ParamByName(u"Numero"_s).setAsFloat(j.Q_Pedidos.FieldByName(u"SEQUENCIAL_PEDIDO"_s).AsFloat());
        insere.ExecSQL();
    }
}

QString RazaoSocialEmpresa3(db::Database& base)
{
    db::Query q(base);
    q.SQL().Add(u"Select Razao_Social"_s);
    q.SQL().Add(u"  from zorpa_fis.empresa"_s);
    q.SQL().Add(u" where codigo_empresa = 3"_s);
    q.Open();
    return q.FieldByName(u"Razao_Social"_s).AsString();
}

bool DataFaturamento(db::Database& base, const QString& codigoEmpresa, rtl::TDateTime& data)
{
    // A failed lookup gives the caller's fallback, today's date.
    data = 0;
    try {
        db::Query q(base);
        q.SQL().Add(u"SELECT Zorpa_ven.pkg_nota_saida.data_faturamento(:CODIGO_EMPRESA) Data_Faturamento   FROM dual "_s);
        q.ParamByName(u"CODIGO_EMPRESA"_s).setAsFloat(codigoEmpresa.toDouble());
        q.Open();
        if (q.Eof()) return false;
        const db::Field& f = q.FieldByName(u"Data_Faturamento"_s);
        // A null date still returns true with data at 0, so true means that a row was found, not
        // that it held a date. No row or an exception returns false.
        if (!f.IsNull()) data = f.AsDateTime();
        return true;
    } catch (...) {
        return false;
    }
}

rtl::TDateTime DataHoraServidor(db::Database& base)
{
    db::Query q(base);
    // SYSDATE is the database server's date and time, so the workstation's clock has no effect.
    q.SQL().Add(u"SELECT SYSDATE \"Data\" FROM DUAL"_s);
    q.Open();
    return q.Fields(0).AsDateTime();
}

}  // namespace certificado::familiab
