/*
 * Prints the header blocks of transit guides and certificates by sending texts to fixed row and
 * column positions of the window's printer object. Two guides share one procedure and two others
 * share a plainer one, each driven by a table of positions, while the certificate has its own
 * routine with two layouts. A short-lived helper picks each value from the window's edits or the
 * report row as it prints and adds the window's column offset. That offset is shared state: the
 * S.I.F. list shifts it while printing, and all other items rely on it being unshifted. Header
 * totals must be set before weight and quantity are printed.
 */
#include "trade/plantprint/CabecalhosCertificado.h"

#include "db/Field.h"
#include "db/Query.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace certificado {

bool MetodoC(db::Database& base)
{
    // The null test comes first so that a missing setting selects the other layout. The comparison
    // is exact, so a value differing in case or carrying blanks does not count as METODO_C.
    const rtl::Variant calculo = RetornaConfiguracao(base, u"calculo_faturamento"_s);
    return !calculo.isNull() && calculo.toString() == QLatin1String("METODO_C");
}

namespace cabecalho {

QStringList LinhasObservacao(const QString& observacao)
{
    QStringList linhas;
    if (rtl::Trim(observacao).isEmpty()) return linhas;
    // The cut is made before trimming, so leading blanks use up part of the 82 characters. A text
    // of 100 characters gives pieces of 82 and 18, and whatever lies beyond character 164 is not
    // printed. A word crossing the cut is split between the lines.
    linhas << RemoveQuebraLinha(rtl::Trim(observacao.left(82)));
    const QString resto = observacao.mid(82);
    if (!rtl::Trim(resto).isEmpty()) linhas << RemoveQuebraLinha(rtl::Trim(resto.left(82)));
    return linhas;
}

void ListaSIF(TF_CertificadoInspecao& janela, int& deslocamento, const std::function<void(const QString& sif)>& imprime)
{
    // Closing first makes Open run the query again instead of keeping the rows and cursor of an
    // earlier block. With no rows the function leaves before the offset has been touched.
    janela.Q_SIF.Close();
    janela.Q_SIF.Open();
    if (janela.Q_SIF.IsEmpty()) return;
    // The later blocks of the document print at the offset the host gave,
    // whatever happens inside the list.
    struct Restaura {
        int& valor;
        int antes;
        // A destructor does the restoring because it also runs when an exception leaves the loop,
        // which a plain assignment after the loop would not.
        ~Restaura() { valor = antes; }
    } restaura{deslocamento, deslocamento};
    for (janela.Q_SIF.First(); !janela.Q_SIF.Eof(); janela.Q_SIF.Next()) {
        imprime(janela.Q_SIF.FieldByName(u"SIF"_s).AsString());
        // With an offset of 3 and a print column of 50, three entries land in columns 53, 58 and
        // 63, and the offset then returns to 3. A step of 5 leaves four characters for the number
        // after a one-character prefix; a longer one runs into the next entry.
        deslocamento += 5;
    }
}

}  // namespace cabecalho

namespace {

constexpr dm::TFonte k17 = dm::comp17;
constexpr dm::TFonte kNormal = dm::normal;

// The items of the blocks, each read from the window and the report row at
// the moment it prints.
class Bloco {
public:
    // Both arguments are kept as references, so the window and the environment must outlive the
    // object. The header routines create it as a local for one block.
    Bloco(TF_CertificadoInspecao& janela, const Ambiente& ambiente) : j(janela), amb(ambiente) {}

    void imp(int linha, int coluna, const QString& texto, dm::TFonte fonte = k17)
    {
        // The offset is read at each call, not stored, which is what lets the S.I.F. list move its
        // entries while passing the same column every time.
        j.RDprint1.ImpF(linha, j.nColunaInicial + coluna, texto, fonte);
    }
    QString col(const QString& nome) const { return j.Q_Relatorio.FieldByName(nome).AsString(); }
    bool metodoC() const { return MetodoC(amb.Data_Base); }

    void copiaTotais()
    {
        // The weight and quantity items read the header totals, not the running ones, so this copy
        // has to come before them. Where it is not called, they print what the header totals
        // already held.
        j.nQuantidadeTotalCabecalho = j.nTotalQuantidade;
        j.nPesoTotalCabecalho = j.nTotalPeso;
    }
    // Notes typed in the window win over the report's; clearing the edit brings the report's value
    // back.
    QString notas() const { return !j.edit_notas.Text.isEmpty() ? j.edit_notas.Text : col(u"NOTAS"_s); }
    QString peso() const { return AlinhaDireita(rtl::FormatFloat(u",0.000"_s, j.nPesoTotalCabecalho), 15); }
    QString quantidade(int largura) const
    {
        return AlinhaDireita(rtl::FormatFloat(u",0.00"_s, j.nQuantidadeTotalCabecalho), largura);
    }
    QString graus() const { return j.edGrau1.Text + u' ' + j.edGrau2.Text; }
    QString transferenciaOu(const TEdit& edit, const QString& coluna) const
    {
        // With the transfer box checked the edit is taken even when empty, so a blank edit prints
        // blank and does not fall back to the report column.
        return j.CheckBox2.Checked ? edit.Text : col(coluna);
    }
    QString pontoEmbarque() const { return transferenciaOu(j.edtPontoEmbarque, u"PONTO_EMBARQUE"_s); }
    QString remetente() const { return transferenciaOu(j.edtRemetente, u"REMETENTE"_s); }
    QString marca() const { return transferenciaOu(j.edtMarca, u"MARCA"_s); }
    QString embarcador() const { return transferenciaOu(j.edtEmbarcador, u"EMBARCADOR"_s); }
    QString consignatario() const
    {
        // A typed consignee wins over everything. Otherwise the mixed-load flag prints DIVERSOS,
        // and only without it does the window's initial consignee appear.
        if (!j.edit_consignatario.Text.isEmpty()) return j.edit_consignatario.Text;
        return j.bDiversos ? u"DIVERSOS"_s : j.vConsignatarioInicial;
    }
    QString destino() const
    {
        if (!j.edit_destino.Text.isEmpty()) return j.edit_destino.Text;
        return j.bDiversos ? u"DIVERSOS"_s : col(u"DESTINO"_s);
    }
    QString origemPlana(const QString& literal) const
    {
        const QString estabelecimento = col(u"ESTABELECIMENTO_ORIGEM"_s);
        // The literal is used only when the report names no origin establishment. With the literal
        // "X - S.I.F " and SIF 123 the result is "X - S.I.F 123"; otherwise the establishment
        // stands alone, without the number.
        return !estabelecimento.isEmpty() ? estabelecimento : literal + col(u"SIF"_s);
    }
    // Nothing under METODO_C with the transfer box clear.
    std::optional<QString> origem() const
    {
        // The transfer box is tested before the configuration, so a checked box prints the typed
        // origin under either method. An empty edit still returns a value, which differs from the
        // nullopt that tells the caller to print no origin.
        if (j.CheckBox2.Checked) return j.edtEstabelecimentoOrigem.Text;
        if (metodoC()) return std::nullopt;
        return origemPlana(col(u"MARCA"_s) + u" - S.I.F "_s);
    }
    void horaLacre(int linha, int coluna)
    {
        // A time of 0 stands for no time entered, so nothing is printed for it.
        if (j.DevudeDateTimeEdit3.Time != 0) imp(linha, coluna, rtl::TimeToStr(j.DevudeDateTimeEdit3.Time));
    }
    QString vias() const { return rtl::FormatFloat(u"00"_s, j.edVias.Value); }
    QString cidade() const { return AlinhaDireita(col(u"CIDADE"_s), 24); }
    // Without any date the day, month and year stay blank (never 30/12/1899).
    static QString dia(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime(u"dd"_s, d) : QString(); }
    static QString mes(rtl::TDateTime d) { return d > 0 ? NomeMes(rtl::DecodeDateTime(d).month) : QString(); }
    static QString ano(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime(u"yyyy"_s, d) : QString(); }
    static QString anoDoisDigitos(rtl::TDateTime d)
    {
        // The remainder is padded to two digits: 2007 gives 7 and prints as "07". Unlike the
        // four-digit year it has no blank result for a missing date, so it needs a real date.
        return rtl::FormatFloat(u"00"_s, rtl::DecodeDateTime(d).year % 100);
    }
    // Day, month and year of `d` on one line, in the normal font.
    void data(int linha, int colDia, int colMes, int colAno, rtl::TDateTime d)
    {
        imp(linha, colDia, dia(d), kNormal);
        imp(linha, colMes, mes(d), kNormal);
        imp(linha, colAno, ano(d), kNormal);
    }
    void observacao(int linha1, int linha2, int coluna)
    {
        const QStringList linhas = cabecalho::LinhasObservacao(col(u"OBSERVACAO_CERTIFICADO"_s));
        if (linhas.size() > 0) imp(linha1, coluna, linhas[0]);
        if (linhas.size() > 1) imp(linha2, coluna, linhas[1]);
    }
    void listaSIF(int linha, int coluna, const QString& prefixo)
    {
        // The window's own offset is passed by reference, so each step of the list shifts the next
        // call of imp. The callback therefore keeps the same base column, and adding the step
        // there as well would move entries twice.
        cabecalho::ListaSIF(j, j.nColunaInicial, [&](const QString& sif) { imp(linha, coluna, prefixo + sif); });
    }
    bool imprimeDados() const
    {
        const db::Query& q = j.Q_Verifica_Imprime_Dados;
        // A query that is closed or has no row counts as "do not print the data", and the test
        // must precede the field read below.
        if (!q.Active() || q.IsEmpty()) return false;
        return q.FieldByName(u"IMPRIME_DADOS_CERTIFICADO"_s).AsFloat() == 1;
    }

    TF_CertificadoInspecao& j;
    const Ambiente& amb;
};

// Positions of the one procedure behind the Bervan and Gravona guide blocks.
struct PosicoesGuia {
    // The tables below fill these fields by position, and all of them are int. Reordering fields,
    // or inserting one in the middle, would still compile but send texts to the wrong place, so
    // the struct and both tables must change together.
    int linhaTotais, colSerie;
    int linhaPonto, linhaMarca, linhaOrigem, colRotuloSIF, colListaSIFMetodoC, linhaMeio, linhaLacre, linhaHora;
    int linhaViasMetodoC, linhaVias, linhaObs;
    int linhaCidadeMetodoC, colCidadeMetodoC, colDiaMetodoC, colMesMetodoC, colAnoMetodoC;
};

constexpr PosicoesGuia kBervan{23, 55, 24, 25, 26, 45, 50, 27, 28, 28, 29, 29, 30, 32, 25, 77, 95, 126};
constexpr PosicoesGuia kGravona{23, 49, 26, 27, 28, 52, 58, 29, 30, 31, 31, 32, 32, 34, 45, 90, 100, 130};

void cabecalhoGuia(const PosicoesGuia& p, TF_CertificadoInspecao& janela, const Ambiente& ambiente)
{
    Bloco b(janela, ambiente);
    // Must stay ahead of the totals row, which prints the values copied here.
    if (b.metodoC()) b.copiaTotais();
    b.imp(p.linhaTotais, 25, b.notas());
    b.imp(p.linhaTotais, p.colSerie, janela.edSerie.Text);
    b.imp(p.linhaTotais, 71, b.peso());
    b.imp(p.linhaTotais, 92, b.quantidade(9));
    b.imp(p.linhaTotais, 107, b.graus());
    b.imp(p.linhaPonto, 31, b.pontoEmbarque());
    b.imp(p.linhaPonto, 95, b.remetente());
    b.imp(p.linhaMarca, 28, b.marca());
    b.imp(p.linhaMarca, 98, b.consignatario());
    // Under METODO_C with the transfer box clear this item is skipped, and the row carries only
    // the S.I.F. label and list on its left part.
    if (const auto origem = b.origem()) b.imp(p.linhaOrigem, 39, *origem);
    if (b.metodoC()) {
        b.imp(p.linhaOrigem, p.colRotuloSIF, u"S.I.F."_s);
        b.listaSIF(p.linhaOrigem, p.colListaSIFMetodoC, u" "_s);
    } else {
        // Each number carries its own leading comma, the first included: entries 12 and 34 print
        // as ",12" at column 52 and ",34" at column 57, before the window offset.
        b.listaSIF(p.linhaOrigem, 52, u","_s);
    }
    b.imp(p.linhaOrigem, 97, b.embarcador());
    b.imp(p.linhaMeio, 30, b.col(u"MEIO_TRANSPORTE"_s));
    b.imp(p.linhaMeio, 92, b.destino());
    b.imp(p.linhaLacre, 96, b.col(u"NUMERO_LACRE"_s));
    b.horaLacre(p.linhaHora, 40);
    if (b.metodoC()) b.imp(p.linhaViasMetodoC, 80, b.vias());
    else b.imp(p.linhaVias, 75, b.vias());
    // The observation takes two rows, so the city row has to lie below both. In the Bervan table
    // they are rows 30 and 31 with the city on 32; in the Gravona table 32 and 33 with the city on
    // 34.
    if (b.metodoC()) b.observacao(p.linhaObs, p.linhaObs + 1, 15);
    const rtl::TDateTime hoje = ambiente.hoje();
    if (b.metodoC()) {
        b.imp(p.linhaCidadeMetodoC, p.colCidadeMetodoC, b.cidade(), kNormal);
        b.data(p.linhaCidadeMetodoC, p.colDiaMetodoC, p.colMesMetodoC, p.colAnoMetodoC, hoje);
    } else {
        b.imp(33, 45, b.cidade(), kNormal);
        b.imp(33, 86, Bloco::dia(hoje), kNormal);
        b.imp(33, 96, Bloco::mes(hoje), kNormal);
        b.imp(34, 125, Bloco::ano(hoje), kNormal);
    }
}

// The plain form: no configuration, no S.I.F. list, no observation.
struct PosicoesPlanas {
    // Filled by position like the guide table, so field order matters here too. colDireita serves
    // four rows: the shipping point, mark, origin and transport rows all start their right-hand
    // item there.
    int linhaTotais, colNotas, colSerie, colPeso, colQuantidade, colGraus;
    int linhaPonto, colEsquerda, colDireita;
    int linhaMarca, colMarca;
    int linhaOrigem, colOrigem;
    int linhaMeio, colMeio;
    int linhaHoraLacre, colHoraLacre, linhaHora, colLacre;
    int linhaVias, colVias;
    int linhaCidade, colCidade, colDia, colMes, colAno;
};

constexpr PosicoesPlanas kComplementar{22, 25, 49, 71, 92, 107, 25, 31, 95, 26, 31, 28, 31, 29, 30,
                                       30, 40, 31, 96, 33, 71, 36, 48, 92, 104, 134};
constexpr PosicoesPlanas kDravane{27, 26, 53, 80, 101, 116, 29, 40, 104, 30, 40, 31, 40, 32, 39,
                                  33, 49, 33, 105, 34, 89, 40, 49, 99, 113, 143};

// The flag changes only two texts: when set, the mark is the fixed GRAVONA and the origin literal
// starts with it; when clear, the mark follows the transfer box. Shipping point, sender and
// shipper come from the report whatever that box says. Totals are printed as they stand, so the
// caller must have set the header totals beforehand.
void cabecalhoPlano(const PosicoesPlanas& p, bool complementar, TF_CertificadoInspecao& janela, const Ambiente& ambiente)
{
    Bloco b(janela, ambiente);
    b.imp(p.linhaTotais, p.colNotas, b.notas());
    b.imp(p.linhaTotais, p.colSerie, janela.edSerie.Text);
    b.imp(p.linhaTotais, p.colPeso, b.peso());
    b.imp(p.linhaTotais, p.colQuantidade, b.quantidade(9));
    b.imp(p.linhaTotais, p.colGraus, b.graus());
    b.imp(p.linhaPonto, p.colEsquerda, b.col(u"PONTO_EMBARQUE"_s));
    b.imp(p.linhaPonto, p.colDireita, b.col(u"REMETENTE"_s));
    b.imp(p.linhaMarca, p.colMarca, complementar ? u"GRAVONA"_s : b.marca());
    b.imp(p.linhaMarca, p.colDireita, b.consignatario());
    b.imp(p.linhaOrigem, p.colOrigem, b.origemPlana(complementar ? u"GRAVONA - S.I.F "_s : u" - S.I.F "_s));
    b.imp(p.linhaOrigem, p.colDireita, b.col(u"EMBARCADOR"_s));
    b.imp(p.linhaMeio, p.colMeio, b.col(u"MEIO_TRANSPORTE"_s));
    b.imp(p.linhaMeio, p.colDireita, b.destino());
    b.imp(p.linhaHoraLacre, p.colHoraLacre, b.col(u"HORA_LACRE"_s));
    b.horaLacre(p.linhaHora, p.colHoraLacre);
    b.imp(p.linhaHora, p.colLacre, b.col(u"NUMERO_LACRE"_s) + u" / S.I.F "_s + b.col(u"SIF"_s));
    b.imp(p.linhaVias, p.colVias, b.vias());
    const rtl::TDateTime hoje = ambiente.hoje();
    b.imp(p.linhaCidade, p.colCidade, b.cidade(), kNormal);
    b.imp(p.linhaCidade, p.colDia, Bloco::dia(hoje), kNormal);
    b.imp(p.linhaCidade, p.colMes, Bloco::mes(hoje), kNormal);
    b.imp(p.linhaCidade, p.colAno, Bloco::anoDoisDigitos(hoje), kNormal);
}

}  // namespace

void ImprimeCabecalhoGuiaBervan(TF_CertificadoInspecao& janela, const Ambiente& ambiente)
{
    cabecalhoGuia(kBervan, janela, ambiente);
}

void ImprimeCabecalhoGuiaGravona(TF_CertificadoInspecao& janela, const Ambiente& ambiente)
{
    cabecalhoGuia(kGravona, janela, ambiente);
}

void ImprimeCabecalhoGuiaComplementar(TF_CertificadoInspecao& janela, const Ambiente& ambiente)
{
    cabecalhoPlano(kComplementar, true, janela, ambiente);
}

void ImprimeCabecalhoGuiaDravane(TF_CertificadoInspecao& janela, const Ambiente& ambiente)
{
    cabecalhoPlano(kDravane, false, janela, ambiente);
}

void ImprimeCabecalhoCertificadoGravona(TF_CertificadoInspecao& janela, const Ambiente& ambiente)
{
    Bloco b(janela, ambiente);
    TF_CertificadoInspecao& j = janela;
    if (b.metodoC()) b.copiaTotais();
    // A typed issue date wins; 0 means none was typed and the report's date is used. If that is
    // empty too, day, month and year print blank.
    const rtl::TDateTime data =
        j.edit_data_emissao.Date > 0 ? j.edit_data_emissao.Date : j.Q_Relatorio.FieldByName(u"DATA_EMISSAO"_s).AsDateTime();
    const QString cidadeEmpresa = j.Q_Empresa.FieldByName(u"CIDADE"_s).AsString();
    // A lambda delays this read, so the company name field is touched only when the data option
    // prints it.
    auto nomeEmpresa = [&] { return j.Q_Empresa.FieldByName(u"NOME_EMPRESA"_s).AsString(); };

    if (b.metodoC()) {
        b.imp(22, 80, u"Totais"_s);
        b.imp(22, 88, b.peso());
        b.imp(22, 107, b.quantidade(12));
        b.imp(23, 25, b.notas());
        b.imp(23, 75, j.edSerie.Text);
        b.imp(23, 129, b.graus());
        b.imp(24, 5, j.edObsGeral.Text, dm::expandido);
        b.imp(25, 28, b.pontoEmbarque());
        // Here the sender has three sources, unlike in the guides: the transfer edit when the box
        // is checked, then the window's general sender edit if filled, then the report.
        QString remetente = j.CheckBox2.Checked ? j.edtRemetente.Text
                            : !j.edit_remetente.Text.isEmpty() ? j.edit_remetente.Text
                                                               : b.col(u"REMETENTE"_s);
        b.imp(25, 92, remetente);
        if (b.imprimeDados()) b.imp(26, 37, cidadeEmpresa);
        b.imp(26, 27, j.CheckBox2.Checked ? j.edtMarca.Text : u"GRAVONA"_s);
        b.imp(26, 96, b.consignatario());
        b.imp(27, 36, j.CheckBox2.Checked ? j.edtEstabelecimentoOrigem.Text : b.col(u"ESTABELECIMENTO_ORIGEM"_s));
        b.imp(27, 93, b.embarcador());
        if (b.imprimeDados()) b.imp(28, 47, u"S.I.F. "_s + b.col(u"SIF"_s));
        b.imp(27, 52, u"S.I.F."_s);
        b.listaSIF(27, 58, u" "_s);
        b.imp(28, 27, b.col(u"MEIO_TRANSPORTE"_s));
        b.imp(28, 88, b.destino());
        b.observacao(29, 30, 74);
        b.horaLacre(29, 39);
        b.imp(30, 20, b.col(u"NUMERO_LACRE"_s));
        // A copy count of 0 leaves the place blank here, whereas the guide blocks print "00".
        if (j.edVias.Value > 0) b.imp(31, 93, b.vias());
        // The city appears once: with the data option on it was already printed on row 26, so only
        // the date follows, on row 34. With the option off, city and date share row 33.
        if (!b.imprimeDados()) {
            b.imp(33, 71, cidadeEmpresa, kNormal);
            b.data(33, 109, 121, 150, data);
        } else {
            b.data(34, 84, 96, 125, data);
        }
        return;
    }

    // The layout for any other method starts here. It does not copy the running totals, so weight
    // and quantity show the header totals as the caller left them.
    b.imp(23, 77, b.peso());
    b.imp(23, 97, b.quantidade(10));
    b.imp(23, 30, b.notas());
    b.imp(23, 60, j.edSerie.Text);
    b.imp(23, 113, b.graus());
    b.imp(25, 15, j.edObsGeral.Text, dm::expandido);
    if (b.imprimeDados()) b.imp(26, 37, cidadeEmpresa);
    if (b.imprimeDados()) b.imp(26, 103, nomeEmpresa());
    b.imp(27, 33, j.CheckBox2.Checked ? j.edtMarca.Text : b.col(u"MARCA"_s));
    b.imp(27, 103, b.consignatario());
    if (b.imprimeDados()) b.imp(28, 47, u"S.I.F. "_s + b.col(u"SIF"_s));
    if (b.imprimeDados()) b.imp(28, 103, nomeEmpresa());
    b.listaSIF(28, 52, u" "_s);
    // The data option only adds the fixed road-transport prefix and moves the text from column 35
    // to 39; the transport value is the same in both cases.
    if (!b.imprimeDados()) b.imp(29, 35, b.col(u"MEIO_TRANSPORTE"_s));
    else b.imp(29, 39, u"Rodoviário - "_s + b.col(u"MEIO_TRANSPORTE"_s));
    b.imp(29, 96, b.destino());
    b.horaLacre(30, 47);
    b.imp(30, 100, b.col(u"NUMERO_LACRE"_s));
    if (j.edVias.Value > 0) b.imp(31, 87, b.vias());
    // With the data option on, the city already stands on row 26. Unlike the METODO_C layout, the
    // date keeps the same row and columns either way.
    if (!b.imprimeDados()) b.imp(34, 55, cidadeEmpresa, kNormal);
    b.data(34, 94, 106, 135, data);
}

}  // namespace certificado
