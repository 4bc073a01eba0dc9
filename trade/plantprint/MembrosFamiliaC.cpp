// The family-C members: one descriptor per routine, with the body of its
// form and its page procedure. Columns are the printed ones (the member's
// column offset included); the page procedures print relative to the line
// counter where the form's block follows the body, at fixed lines otherwise.

#include "trade/plantprint/CabecalhosCertificado.h"
#include "trade/plantprint/FamiliaC.h"

#include "db/Field.h"
#include "db/Query.h"
#include "rtl/Format.h"

#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace certificado {

namespace {

constexpr dm::TFonte kNormal = dm::normal;

// The items of the members' own page procedures, read when they print.
class Pagina {
public:
    explicit Pagina(RotinaC& rotina) : r(rotina), j(rotina.w()) {}

    void imp(int linha, int coluna, const QString& texto, dm::TFonte fonte = dm::comp17) { r.imp(linha, coluna, texto, fonte); }
    QString col(const QString& nome) const { return r.col(nome); }

    QString notas() const { return !j.edit_notas.Text.isEmpty() ? j.edit_notas.Text : col(u"NOTAS"_s); }
    QString pesoTotal() const { return AlinhaDireita(rtl::FormatFloat(u",0.000"_s, r.f().peso), 15); }
    QString quantidadeTotal(const QString& formato = u",0.000"_s) const
    {
        return AlinhaDireita(rtl::FormatFloat(formato, r.f().quantidade), 9);
    }
    QString graus() const { return j.edGrau1.Text + u' ' + j.edGrau2.Text; }
    bool transferencia() const { return j.CheckBox2.Checked; }
    QString pontoEmbarque() const { return transferencia() ? j.edtPontoEmbarque.Text : col(u"PONTO_EMBARQUE"_s); }
    QString marca() const { return transferencia() ? j.edtMarca.Text : col(u"MARCA"_s); }
    // Sender and shipper of the routine's state, or of the current row.
    QString remetente() const { return transferencia() ? j.edtRemetente.Text : r.remetente; }
    QString embarcador() const { return transferencia() ? j.edtEmbarcador.Text : r.embarcador; }
    QString remetenteDaLinha() const { return transferencia() ? j.edtRemetente.Text : col(u"REMETENTE"_s); }
    QString embarcadorDaLinha() const { return transferencia() ? j.edtEmbarcador.Text : col(u"EMBARCADOR"_s); }
    QString origem() const
    {
        if (transferencia()) return j.edtEstabelecimentoOrigem.Text;
        const QString estabelecimento = col(u"ESTABELECIMENTO_ORIGEM"_s);
        if (!estabelecimento.isEmpty()) return estabelecimento;
        return col(u"MARCA"_s) + u" - S.I.F "_s + col(u"SIF"_s);
    }
    // The origin of the header blocks: nothing under METODO_C with the box clear.
    std::optional<QString> origemSemMetodoC() const
    {
        if (!transferencia() && MetodoC(r.ambiente().Data_Base)) return std::nullopt;
        return origem();
    }
    QString consignatario(int corte = 0) const
    {
        if (!j.edit_consignatario.Text.isEmpty()) return corte > 0 ? j.edit_consignatario.Text.left(corte) : j.edit_consignatario.Text;
        return j.bDiversos ? u"DIVERSOS"_s : r.consignatario;
    }
    QString destino() const
    {
        if (!j.edit_destino.Text.isEmpty()) return j.edit_destino.Text;
        return j.bDiversos ? u"DIVERSOS"_s : col(u"DESTINO"_s);
    }
    QString rodoviario() const { return u"RODOVIARIO - "_s + col(u"PLACA_VEICULO"_s); }
    void horaLacre(int linha, int coluna)
    {
        if (j.DevudeDateTimeEdit3.Time != 0) imp(linha, coluna, rtl::TimeToStr(j.DevudeDateTimeEdit3.Time));
    }
    void vias(int linha, int coluna, bool sempre = false)
    {
        if (sempre || j.edVias.Value > 0) imp(linha, coluna, rtl::FormatFloat(u"00"_s, j.edVias.Value));
    }
    QString cidadeComVirgula() const { return AlinhaDireita(col(u"CIDADE"_s) + u',', 24); }
    void data(int linha, int colDia, int colMes, int colAno, rtl::TDateTime d, bool anoCompleto = false)
    {
        if (d <= 0) return;
        imp(linha, colDia, rtl::FormatDateTime(u"dd"_s, d), kNormal);
        imp(linha, colMes, NomeMes(rtl::DecodeDateTime(d).month), kNormal);
        imp(linha, colAno, rtl::FormatDateTime(anoCompleto ? u"yyyy"_s : u"yy"_s, d), kNormal);
    }

    RotinaC& r;
    TF_CertificadoInspecao& j;
};

CorpoC corpo(int primeira, int porPagina, std::array<int, 5> produto, int colunaObs, int larguraObs, int continua)
{
    CorpoC c;
    c.primeiraLinha = primeira;
    c.linhasPorPagina = porPagina;
    c.descricao = produto[0];
    c.peso = produto[1];
    c.quantidade = produto[2];
    c.larguraQuantidade = produto[3];
    c.natureza = produto[4];
    c.colunaObservacao = colunaObs;
    c.colunaAsteriscos = colunaObs;
    c.larguraObservacao = larguraObs;
    c.colunaContinua = continua;
    return c;
}

// ---- Zelmar ---------------------------------------------------------------------

void paginaCertificadoZelmar(RotinaC& r)
{
    Pagina p(r);
    int l = ++r.f().linha;
    p.imp(l, 25, p.notas());
    p.imp(l, 55, p.j.edSerie.Text);
    p.imp(l, 75, p.pesoTotal());
    p.imp(l, 95, p.quantidadeTotal());
    p.imp(l, 120, p.graus());
    l = ++r.f().linha;
    p.imp(l + 1, 25, p.pontoEmbarque());
    p.imp(l + 1, 87, p.remetente());
    p.imp(l + 2, 23, p.marca());
    p.imp(l + 2, 89, p.consignatario(34));
    p.imp(l + 3, 32, p.origem());
    p.imp(l + 3, 88, p.embarcador());
    p.imp(l + 4, 25, p.rodoviario());
    p.imp(l + 4, 84, p.destino());
    p.horaLacre(l + 5, 32);
    p.imp(l + 5, 87, p.col(u"NUMERO_LACRE"_s));
    p.vias(l + 6, 64);
    p.data(l + 9, 87, 95, 132, r.emissao);
}

void paginaGuiaZelmar(RotinaC& r)
{
    Pagina p(r);
    const int l = r.f().linha;
    p.imp(l, 33, p.notas());
    p.imp(l, 64, p.j.edSerie.Text);
    p.imp(l, 75, p.pesoTotal());
    p.imp(l, 95, p.quantidadeTotal());
    p.imp(l, 119, p.graus());
    p.imp(l + 1, 36, p.pontoEmbarque());
    p.imp(l + 1, 100, p.remetente());
    if (p.transferencia()) p.imp(l + 2, 30, p.j.edtMarca.Text);
    else p.imp(l + 2, 34, p.col(u"MARCA"_s));
    p.imp(l + 2, 104, p.consignatario(34));
    p.imp(l + 3, 44, p.origem());
    p.imp(l + 3, 102, p.embarcador());
    p.imp(l + 4, 36, p.rodoviario());
    p.imp(l + 4, 97, p.destino());
    p.horaLacre(l + 5, 45);
    p.imp(l + 5, 101, p.col(u"NUMERO_LACRE"_s));
    p.vias(l + 6, 87);
    p.imp(l + 9, 38, p.cidadeComVirgula(), kNormal);
    p.data(l + 9, 84, 95, 132, r.emissao);
}

// ---- Nastova --------------------------------------------------------------------

void paginaCertificadoNastova(RotinaC& r)
{
    Pagina p(r);
    int l = r.f().linha;
    p.imp(l, 20, p.notas());
    p.imp(l, 54, p.j.edSerie.Text);
    p.imp(l, 78, p.pesoTotal());
    p.imp(l, 95, p.quantidadeTotal());
    p.imp(l, 111, p.graus());
    l = ++r.f().linha;
    p.imp(l + 1, 25, p.pontoEmbarque());
    p.imp(l + 1, 93, p.remetente());
    p.imp(l + 2, 24, p.marca());
    p.imp(l + 2, 94, p.consignatario());
    p.imp(l + 3, 28, p.origem());
    p.imp(l + 3, 93, p.embarcador());
    p.imp(l + 4, 25, p.rodoviario());
    p.imp(l + 4, 92, p.destino());
    p.horaLacre(l + 5, 29);
    p.imp(l + 5, 93, p.col(u"NUMERO_LACRE"_s));
    p.vias(l + 6, 61);
    p.data(l + 8, 95, 105, 134, r.emissao);
}

void paginaGuiaNastova(RotinaC& r)
{
    Pagina p(r);
    int l = ++r.f().linha;
    p.imp(l, 25, p.notas());
    p.imp(l, 57, p.j.edSerie.Text);
    p.imp(l, 70, p.pesoTotal());
    p.imp(l, 90, p.quantidadeTotal());
    p.imp(l, 110, p.graus());
    l = ++r.f().linha;
    p.imp(l + 1, 32, p.pontoEmbarque());
    p.imp(l + 1, 92, p.remetente());
    p.imp(l + 2, 30, p.marca());
    p.imp(l + 2, 97, p.consignatario());
    p.imp(l + 3, 37, p.origem());
    p.imp(l + 3, 95, p.embarcadorDaLinha());
    p.imp(l + 4, 30, u"RODOVIARIO"_s);
    p.imp(l + 4, 55, r.embarcador);
    p.imp(l + 4, 90, p.destino());
    p.horaLacre(l + 5, 39);
    p.imp(l + 5, 92, p.col(u"NUMERO_LACRE"_s));
    p.vias(l + 7, 78);
    p.imp(l + 9, 50, p.cidadeComVirgula(), kNormal);
    p.data(l + 9, 95, 108, 134, r.emissao);
}

void paginaGuiaNastovaAlternativa(RotinaC& r)
{
    Pagina p(r);
    int l = ++r.f().linha;
    p.imp(l, 32, p.notas());
    p.imp(l, 63, p.j.edSerie.Text);
    p.imp(l, 70, p.pesoTotal());
    p.imp(l, 90, p.quantidadeTotal());
    p.imp(l, 114, p.graus());
    l = ++r.f().linha;
    p.imp(l + 1, 27, p.pontoEmbarque());
    p.imp(l + 1, 98, p.remetente());
    p.imp(l + 3, 26, p.marca());
    p.imp(l + 3, 103, p.consignatario());
    p.imp(l + 5, 35, p.origem());
    p.imp(l + 5, 102, p.embarcador());
    p.imp(l + 7, 28, p.rodoviario());
    p.imp(l + 7, 97, p.destino());
    p.horaLacre(l + 9, 36);
    p.imp(l + 9, 100, p.col(u"NUMERO_LACRE"_s));
    p.vias(l + 11, 75);
    p.imp(l + 19, 50, p.cidadeComVirgula(), kNormal);
    p.data(l + 19, 92, 103, 134, r.emissao);
}

void paginaGuiaNastovaEscolhida(RotinaC& r)
{
    if (r.w().bLayoutAlternativo) paginaGuiaNastovaAlternativa(r);
    else paginaGuiaNastova(r);
}

// ---- Pelvora --------------------------------------------------------------------

void paginaCertificadoPelvora(RotinaC& r)
{
    Pagina p(r);
    const bool e = r.comestivel == 1;
    if (r.comestivel == 0) ++r.f().linha;
    const int l = r.f().linha;
    p.imp(l, 22, p.notas());
    p.imp(l, 55, p.j.edSerie.Text);
    p.imp(l, e ? 72 : 76, p.pesoTotal());
    p.imp(l, e ? 92 : 96, p.quantidadeTotal());
    p.imp(l, e ? 109 : 113, p.graus());
    if (e) p.imp(l + 2, 33, p.pontoEmbarque());
    p.imp(l + 2, 89, p.remetenteDaLinha());
    if (e) p.imp(l + 3, 33, p.marca());
    p.imp(l + 3, 89, p.consignatario());
    if (e) p.imp(l + 4, 33, p.origem());
    p.imp(l + 4, 89, p.embarcadorDaLinha());
    if (e) p.imp(l + 5, 33, p.rodoviario());
    p.imp(l + 5, 89, p.destino());
    p.horaLacre(l + 6, 33);
    p.imp(l + 6, 89, p.col(u"NUMERO_LACRE"_s));
    if (e) p.vias(l + 8, 71, true);
    if (e) p.imp(l + 10, 62, AlinhaDireita(p.j.Q_Empresa.FieldByName(u"CIDADE"_s).AsString() + u',', 30));
    if (e) p.data(l + 10, 94, 107, 130, r.ambiente().hoje());
    else p.data(l + 10, 75, 103, 121, r.ambiente().hoje());
}

void paginaGuiaPelvora(RotinaC& r)
{
    Pagina p(r);
    const int l = ++r.f().linha;
    p.imp(l, 20, p.notas());
    p.imp(l, 53, p.j.edSerie.Text);
    p.imp(l, 77, p.pesoTotal());
    p.imp(l, 97, p.quantidadeTotal());
    p.imp(l, 114, p.graus());
    p.imp(l + 2, 34, p.pontoEmbarque());
    p.imp(l + 2, 90, p.remetenteDaLinha());
    p.imp(l + 3, 34, p.marca());
    p.imp(l + 3, 90, p.consignatario());
    p.imp(l + 4, 34, p.origem());
    p.imp(l + 4, 90, p.embarcadorDaLinha());
    p.imp(l + 5, 34, p.rodoviario());
    p.imp(l + 5, 90, p.destino());
    p.horaLacre(l + 6, 34);
    p.imp(l + 6, 90, p.col(u"NUMERO_LACRE"_s));
    p.vias(l + 8, 70, true);
    p.data(l + 10, 95, 108, 131, r.ambiente().hoje());
}

// ---- Fenwara --------------------------------------------------------------------

void paginaFenwara(RotinaC& r)
{
    Pagina p(r);
    p.imp(38, 20, p.notas());
    p.imp(38, 78, p.j.edSerie.Text);
    p.imp(38, 93, p.pesoTotal());
    p.imp(38, 130, p.graus());
    p.imp(41, 29, p.pontoEmbarque());
    p.imp(41, 96, p.remetente());
    p.imp(42, 28, p.marca());
    p.imp(42, 98, p.consignatario());
    if (const auto origem = p.origemSemMetodoC()) p.imp(43, 35, *origem);
    p.imp(43, 95, p.embarcador());
    p.imp(44, 28, p.col(u"MEIO_TRANSPORTE"_s));
    p.imp(44, 93, p.destino());
    p.horaLacre(45, 43);
    p.imp(46, 25, p.col(u"NUMERO_LACRE"_s));
    p.vias(47, 94);
    p.imp(51, 67, AlinhaDireita(p.col(u"CIDADE"_s), 24), kNormal);
    p.data(51, 115, 124, 152, r.emissao, true);
}

void paginaGuiaFenwara(RotinaC& r)
{
    r.w().Q_SIF.Close();
    r.w().Q_SIF.Open();
    paginaFenwara(r);
}

// ---- Bervan, Gravona, Dravane: header blocks of the window -------------------

// The company prints its own data and adds no freight to the invoice.
bool blocoComplementar(const TF_CertificadoInspecao& j)
{
    const db::Query& q = j.Q_Verifica_Imprime_Dados;
    if (!q.Active() || q.IsEmpty()) return false;
    const db::Field& imprime = q.FieldByName(u"IMPRIME_DADOS_CERTIFICADO"_s);
    const db::Field& frete = q.FieldByName(u"SOMA_FRETE_NOTA"_s);
    return !imprime.IsNull() && imprime.AsFloat() == 1 && !frete.IsNull() && frete.AsFloat() == 0;
}

void paginaGuiaBervan(RotinaC& r)
{
    if (blocoComplementar(r.w())) ImprimeCabecalhoGuiaComplementar(r.w(), r.ambiente());
    else ImprimeCabecalhoGuiaBervan(r.w(), r.ambiente());
}

void paginaGuiaGravona(RotinaC& r)
{
    if (blocoComplementar(r.w())) ImprimeCabecalhoGuiaComplementar(r.w(), r.ambiente());
    else ImprimeCabecalhoGuiaGravona(r.w(), r.ambiente());
}

void paginaCertificadoGravona(RotinaC& r) { ImprimeCabecalhoCertificadoGravona(r.w(), r.ambiente()); }

void paginaGuiaDravane(RotinaC& r) { ImprimeCabecalhoGuiaDravane(r.w(), r.ambiente()); }

void paginaGuiaBervanGelmora(RotinaC& r)
{
    Pagina p(r);
    const bool metodoC = MetodoC(r.ambiente().Data_Base);
    if (metodoC) {
        r.f().quantidade = p.j.nTotalQuantidade;
        r.f().peso = p.j.nTotalPeso;
    }
    p.imp(24, 20, p.notas());
    p.imp(24, 50, p.j.edSerie.Text);
    p.imp(24, 68, p.pesoTotal());
    p.imp(24, 91, p.quantidadeTotal(u",0.00"_s));
    p.imp(24, 107, p.graus());
    p.imp(26, 21, p.pontoEmbarque());
    p.imp(26, 84, p.remetente());
    p.imp(27, 20, p.marca());
    p.imp(27, 85, p.consignatario());
    if (const auto origem = p.origemSemMetodoC()) p.imp(28, 22, *origem);
    int deslocamento = 0;
    if (metodoC) {
        p.imp(28, 28, u"S.I.F."_s);
        cabecalho::ListaSIF(p.j, deslocamento, [&](const QString& sif) { p.imp(28, 33 + deslocamento, u' ' + sif); });
    } else {
        cabecalho::ListaSIF(p.j, deslocamento, [&](const QString& sif) { p.imp(28, 47 + deslocamento, u',' + sif); });
    }
    p.imp(28, 84, p.embarcador());
    p.imp(29, 20, p.col(u"MEIO_TRANSPORTE"_s));
    p.imp(29, 79, p.destino());
    p.imp(30, 83, p.col(u"NUMERO_LACRE"_s));
    p.horaLacre(30, 31);
    p.vias(31, metodoC ? 55 : 59);
    if (metodoC) {
        const QStringList obs = cabecalho::LinhasObservacao(p.col(u"OBSERVACAO_CERTIFICADO"_s));
        for (int i = 0; i < obs.size(); ++i) p.imp(32 + i, 10, obs[i]);
        p.imp(34, 20, AlinhaDireita(p.col(u"CIDADE"_s), 24), kNormal);
        p.data(34, 70, 90, 115, r.emissao);
    } else {
        p.imp(35, 40, AlinhaDireita(p.col(u"CIDADE"_s), 24), kNormal);
        if (r.emissao > 0) {
            p.imp(35, 81, rtl::FormatDateTime(u"dd"_s, r.emissao), kNormal);
            p.imp(35, 91, NomeMes(rtl::DecodeDateTime(r.emissao).month), kNormal);
            p.imp(36, 120, rtl::FormatDateTime(u"yyyy"_s, r.emissao), kNormal);
        }
    }
}

// ---- Bodies ---------------------------------------------------------------------

CorpoC corpoCertificadoZelmar(const RotinaC&) { return corpo(12, 11, {7, 75, 95, 9, 120}, 7, 130, 125); }
CorpoC corpoGuiaZelmar(const RotinaC&) { return corpo(12, 12, {13, 75, 95, 9, 119}, 13, 125, 125); }
CorpoC corpoCertificadoNastova(const RotinaC&) { return corpo(14, 10, {5, 78, 95, 9, 111}, 5, 132, 125); }
CorpoC corpoGuiaNastova(const RotinaC& r)
{
    if (r.w().bLayoutAlternativo) return corpo(16, 12, {8, 70, 90, 9, 114}, 8, 128, 125);
    return corpo(15, 9, {8, 70, 90, 9, 110}, 8, 128, 125);
}
CorpoC corpoCertificadoPelvora(const RotinaC& r)
{
    if (r.comestivel == 1) return corpo(15, 10, {4, 72, 92, 9, 109}, 4, 132, 124);
    return corpo(12, 12, {4, 76, 96, 9, 113}, 4, 132, 124);
}
CorpoC corpoGuiaPelvora(const RotinaC&) { return corpo(15, 10, {5, 77, 97, 9, 114}, 5, 132, 125); }
CorpoC corpoCertificadoFenwara(const RotinaC&)
{
    CorpoC c = corpo(15, 22, {7, 93, 113, 12, 130}, 7, 150, 135);
    c.quebraObservacao = 22;
    return c;
}
CorpoC corpoGuiaFenwara(const RotinaC&)
{
    CorpoC c = corpo(15, 21, {7, 93, 113, 9, 130}, 7, 150, 135);
    c.quebraObservacao = 22;
    return c;
}
CorpoC corpoGuiaBervan(const RotinaC&)
{
    CorpoC c = corpo(11, 12, {10, 68, 92, 9, 108}, 6, 73, 0);
    c.colunaAsteriscos = 8;
    return c;
}
CorpoC corpoGuiaBervanGelmora(const RotinaC&)
{
    CorpoC c = corpo(11, 12, {2, 68, 92, 9, 108}, 6, 76, 0);
    c.colunaAsteriscos = 2;
    return c;
}
CorpoC corpoGuiaGravona(const RotinaC&)
{
    CorpoC c = corpo(13, 9, {10, 71, 92, 9, 108}, 6, 73, 0);
    c.colunaAsteriscos = 8;
    return c;
}
CorpoC corpoGuiaDravane(const RotinaC&) { return corpo(15, 0, {7, 80, 101, 9, 117}, 6, 73, 0); }
// Under METODO_C (read once, at the start) the whole body moves 10 columns left.
CorpoC corpoCertificadoGravona(const RotinaC& r)
{
    const int c = MetodoC(r.ambiente().Data_Base) ? -10 : 0;
    return corpo(12, 10, {c + 20, c + 98, c + 117, 12, c + 137}, c + 15, 89, c + 140);
}

MembroC membro(const char* rotina, MembroC::Forma forma, CorpoC (*c)(const RotinaC&), void (*pagina)(RotinaC&))
{
    MembroC m;
    m.rotina = QString::fromLatin1(rotina);
    m.forma = forma;
    m.corpo = c;
    m.pagina = pagina;
    return m;
}

const QString kTag6111 = u"/*PRG# 6111*/"_s;

}  // namespace

const MembroC& MembroCertificadoZelmar()
{
    static const MembroC m = [] {
        MembroC m = membro("ImprimeCertificadoSanitarioZelmar", MembroC::Preenchida, corpoCertificadoZelmar, paginaCertificadoZelmar);
        m.verificaComestivel = true;
        m.tagComestivel = u"/*PRG#8992*/"_s;
        m.corteConsignatario = 34;
        return m;
    }();
    return m;
}

const MembroC& MembroGuiaZelmar()
{
    static const MembroC m = [] {
        MembroC m = membro("ImprimeGuiaTransitoZelmar", MembroC::Preenchida, corpoGuiaZelmar, paginaGuiaZelmar);
        m.juncao = MembroC::SemSeparador;
        return m;
    }();
    return m;
}

const MembroC& MembroCertificadoNastova()
{
    static const MembroC m = [] {
        MembroC m = membro("ImprimeCertificadoSanitarioNastova", MembroC::Preenchida, corpoCertificadoNastova, paginaCertificadoNastova);
        m.verificaComestivel = true;
        m.tagComestivel = u"/*PRG#8936*/"_s;
        return m;
    }();
    return m;
}

const MembroC& MembroGuiaNastova()
{
    static const MembroC m = [] {
        MembroC m = membro("ImprimeGuiaTransitoNastova", MembroC::Preenchida, corpoGuiaNastova, paginaGuiaNastovaEscolhida);
        m.juncao = MembroC::SemSeparador;
        return m;
    }();
    return m;
}

const MembroC& MembroCertificadoPelvora()
{
    static const MembroC m = [] {
        MembroC m = membro("ImprimeCertificadoSanitarioPelvora", MembroC::Preenchida, corpoCertificadoPelvora, paginaCertificadoPelvora);
        m.verificaComestivel = true;
        m.tagComestivel = u"/*PRG#8641*/"_s;
        m.juncao = MembroC::SemSeparador;
        m.consignatario = MembroC::Linha;
        return m;
    }();
    return m;
}

const MembroC& MembroGuiaPelvora()
{
    static const MembroC m = [] {
        MembroC m = membro("ImprimeGuiaTransitoPelvora", MembroC::Preenchida, corpoGuiaPelvora, paginaGuiaPelvora);
        m.verificaComestivel = true;
        m.tagComestivel = u"/*PRG#8637*/"_s;
        m.juncao = MembroC::SemSeparador;
        m.consignatario = MembroC::Linha;
        return m;
    }();
    return m;
}

const MembroC& MembroCertificadoFenwara()
{
    static const MembroC m = [] {
        MembroC m = membro("ImprimeCertificadoSanitarioFenwara", MembroC::Preenchida, corpoCertificadoFenwara, paginaFenwara);
        m.tagLotes = kTag6111;
        m.juncao = MembroC::SoMemo;
        m.continuaNaUltimaLinha = true;
        m.linhaValidade = true;
        return m;
    }();
    return m;
}

const MembroC& MembroGuiaFenwara()
{
    static const MembroC m = [] {
        MembroC m = membro("ImprimeGuiaTransitoFenwara", MembroC::Preenchida, corpoGuiaFenwara, paginaGuiaFenwara);
        m.juncao = MembroC::SoMemo;
        m.linhaValidade = true;
        return m;
    }();
    return m;
}

const MembroC& MembroCertificadoGravona()
{
    static const MembroC m = [] {
        MembroC m = membro("ImprimeCertificadoSanitarioGravona", MembroC::PecasMemo, corpoCertificadoGravona, paginaCertificadoGravona);
        m.tagLotes = kTag6111;
        m.consignatario = MembroC::Linha;
        m.continuaNaUltimaLinha = true;
        return m;
    }();
    return m;
}

const MembroC& MembroGuiaGravona()
{
    static const MembroC m = membro("ImprimeGuiaTransitoGravona", MembroC::LinhasMemo, corpoGuiaGravona, paginaGuiaGravona);
    return m;
}

const MembroC& MembroGuiaBervan()
{
    static const MembroC m = [] {
        MembroC m = membro("ImprimeGuiaTransitoBervan", MembroC::LinhasMemo, corpoGuiaBervan, paginaGuiaBervan);
        m.consignatario = MembroC::Linha;
        return m;
    }();
    return m;
}

const MembroC& MembroGuiaBervanGelmora()
{
    static const MembroC m = [] {
        MembroC m = membro("ImprimeGuiaTransitoBervanGelmora", MembroC::LinhasMemo, corpoGuiaBervanGelmora, paginaGuiaBervanGelmora);
        m.zeraTotaisNaMemo = true;
        return m;
    }();
    return m;
}

const MembroC& MembroGuiaDravane()
{
    static const MembroC m = [] {
        MembroC m = membro("ImprimeGuiaTransitoDravane", MembroC::PaginaUnica, corpoGuiaDravane, paginaGuiaDravane);
        m.consignatario = MembroC::EditAparadoOuLinha;
        return m;
    }();
    return m;
}

#define ROTINA_C(nome, descritor)                                                    \
    void nome(TF_CertificadoInspecao** janela, const Ambiente& ambiente)            \
    {                                                                                \
        ImprimeFamiliaC(descritor(), janela, ambiente);                              \
    }

ROTINA_C(ImprimeCertificadoSanitarioZelmar, MembroCertificadoZelmar)
ROTINA_C(ImprimeGuiaTransitoZelmar, MembroGuiaZelmar)
ROTINA_C(ImprimeCertificadoSanitarioNastova, MembroCertificadoNastova)
ROTINA_C(ImprimeGuiaTransitoNastova, MembroGuiaNastova)
ROTINA_C(ImprimeCertificadoSanitarioPelvora, MembroCertificadoPelvora)
ROTINA_C(ImprimeGuiaTransitoPelvora, MembroGuiaPelvora)
ROTINA_C(ImprimeCertificadoSanitarioFenwara, MembroCertificadoFenwara)
ROTINA_C(ImprimeGuiaTransitoFenwara, MembroGuiaFenwara)
ROTINA_C(ImprimeCertificadoSanitarioGravona, MembroCertificadoGravona)
ROTINA_C(ImprimeGuiaTransitoGravona, MembroGuiaGravona)
ROTINA_C(ImprimeGuiaTransitoBervan, MembroGuiaBervan)
ROTINA_C(ImprimeGuiaTransitoBervanGelmora, MembroGuiaBervanGelmora)
ROTINA_C(ImprimeGuiaTransitoDravane, MembroGuiaDravane)

}  // namespace certificado
