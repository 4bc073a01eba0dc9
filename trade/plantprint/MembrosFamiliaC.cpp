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

// Prints the certificates and transit guides of several layouts through one engine,
// ImprimeFamiliaC. Each public routine hands it a static descriptor holding flags and two
// functions: one returns the geometry of the body, the other prints the page block. A page
// function fills a table of fields through imprimePagina, calls a header printer of the window, or
// prints item by item through Pagina. They all work on the same RotinaC, whose line counter,
// totals and current row are read at the moment of printing, so a block placed relative to the
// counter depends on the body having moved it first.
constexpr dm::TFonte kNormal = dm::normal;

// The items of the members' own page procedures, read when they print.
class Pagina {
public:
    // Holds references only, so a Pagina must not outlive its RotinaC; the callers build it on the
    // stack for one print. Since nothing is copied, a later read sees the state as it is then.
    explicit Pagina(RotinaC& rotina) : r(rotina), j(rotina.w()) {}

    void imp(int linha, int coluna, const QString& texto, dm::TFonte fonte = dm::comp17) { r.imp(linha, coluna, texto, fonte); }
    QString col(const QString& nome) const { return r.col(nome); }

    // Text typed in the window wins over the row's column. Clearing the edit is therefore what
    // brings the stored notes back.
    QString notas() const { return !j.edit_notas.Text.isEmpty() ? j.edit_notas.Text : col(u"NOTAS"_s); }
    QString pesoTotal() const { return AlinhaDireita(rtl::FormatFloat(u",0.000"_s, r.f().peso), 15); }
    // The total is read from the form at the time of the call, so a caller that replaces
    // r.f().quantidade must do so first. The format is a parameter because paginaGuiaBervanGelmora
    // prints two decimals where the field tables show three.
    QString quantidadeTotal(const QString& formato = u",0.000"_s) const
    {
        return AlinhaDireita(rtl::FormatFloat(formato, r.f().quantidade), 9);
    }
    QString graus() const { return j.edGrau1.Text + u' ' + j.edGrau2.Text; }
    // This one box switches the load point, brand, sender, shipper and origin from stored data to
    // the window's edits. The typed text is taken even when it is empty; there is no fallback to
    // the row.
    bool transferencia() const { return j.CheckBox2.Checked; }
    QString pontoEmbarque() const { return transferencia() ? j.edtPontoEmbarque.Text : col(u"PONTO_EMBARQUE"_s); }
    QString marca() const { return transferencia() ? j.edtMarca.Text : col(u"MARCA"_s); }
    // Sender and shipper of the routine's state, or of the current row.
    QString remetente() const { return transferencia() ? j.edtRemetente.Text : r.remetente; }
    QString embarcador() const { return transferencia() ? j.edtEmbarcador.Text : r.embarcador; }
    // Differs from remetente only with the box clear: this one reads the current row, while
    // remetente keeps the sender held in the routine's state. The two can differ once the query
    // has moved to another row.
    QString remetenteDaLinha() const { return transferencia() ? j.edtRemetente.Text : col(u"REMETENTE"_s); }
    QString embarcadorDaLinha() const { return transferencia() ? j.edtEmbarcador.Text : col(u"EMBARCADOR"_s); }
    QString origem() const
    {
        // Three sources in order: the typed origin for a transfer, the row's origin establishment,
        // then a text built from brand and number. With an empty ESTABELECIMENTO_ORIGEM, MARCA
        // "ABC" and SIF "12" the result is "ABC - S.I.F 12".
        if (transferencia()) return j.edtEstabelecimentoOrigem.Text;
        const QString estabelecimento = col(u"ESTABELECIMENTO_ORIGEM"_s);
        if (!estabelecimento.isEmpty()) return estabelecimento;
        return col(u"MARCA"_s) + u" - S.I.F "_s + col(u"SIF"_s);
    }
    // The origin of the header blocks: nothing under METODO_C with the box clear.
    std::optional<QString> origemSemMetodoC() const
    {
        // An absent value means "print no origin", which differs from an empty text. The box is
        // tested first, so a transfer shows its typed origin under METODO_C too.
        if (!transferencia() && MetodoC(r.ambiente().Data_Base)) return std::nullopt;
        return origem();
    }
    QString consignatario(int corte = 0) const
    {
        // The cut applies to the typed consignee alone: with corte 34 a typed text of 40
        // characters loses its last 6, while "DIVERSOS" and the routine's own consignee are
        // returned whole. A corte of 0 means no cut.
        if (!j.edit_consignatario.Text.isEmpty()) return corte > 0 ? j.edit_consignatario.Text.left(corte) : j.edit_consignatario.Text;
        return j.bDiversos ? u"DIVERSOS"_s : r.consignatario;
    }
    QString destino() const
    {
        // Same precedence as consignatario: a typed text hides "DIVERSOS", and bDiversos hides the
        // row's DESTINO.
        if (!j.edit_destino.Text.isEmpty()) return j.edit_destino.Text;
        return j.bDiversos ? u"DIVERSOS"_s : col(u"DESTINO"_s);
    }
    QString rodoviario() const { return u"RODOVIARIO - "_s + col(u"PLACA_VEICULO"_s); }
    void horaLacre(int linha, int coluna)
    {
        // Zero stands for "no time given", so a seal time of exactly midnight is not printed
        // either.
        if (j.DevudeDateTimeEdit3.Time != 0) imp(linha, coluna, rtl::TimeToStr(j.DevudeDateTimeEdit3.Time));
    }
    void vias(int linha, int coluna, bool sempre = false)
    {
        // The count is padded to two digits, so 3 prints as "03". Without sempre, a count of zero
        // leaves the place on the form empty instead of printing "00".
        if (sempre || j.edVias.Value > 0) imp(linha, coluna, rtl::FormatFloat(u"00"_s, j.edVias.Value));
    }
    QString cidadeComVirgula() const { return AlinhaDireita(col(u"CIDADE"_s) + u',', 24); }
    void data(int linha, int colDia, int colMes, int colAno, rtl::TDateTime d, bool anoCompleto = false)
    {
        // A date of zero or less counts as missing, and all three parts are skipped together so
        // that no half date reaches the form.
        if (d <= 0) return;
        imp(linha, colDia, rtl::FormatDateTime(u"dd"_s, d), kNormal);
        imp(linha, colMes, NomeMes(rtl::DecodeDateTime(d).month), kNormal);
        imp(linha, colAno, rtl::FormatDateTime(anoCompleto ? u"yyyy"_s : u"yy"_s, d), kNormal);
    }

    RotinaC& r;
    TF_CertificadoInspecao& j;
};

// The body: the product columns are description, weight, quantity, its
// width, nature; the asterisks stand at the observation's column unless
// given.
CorpoC corpo(int primeira, int porPagina, std::array<int, 5> produto, int colunaObs, int larguraObs, int continua,
             int quebraObservacao = 0, int colunaAsteriscos = -1)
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
    // Only a negative value asks for the observation's column. Column 0 would be kept as given,
    // which is why the default is -1 and not 0.
    c.colunaAsteriscos = colunaAsteriscos < 0 ? colunaObs : colunaAsteriscos;
    c.quebraObservacao = quebraObservacao;
    c.larguraObservacao = larguraObs;
    c.colunaContinua = continua;
    return c;
}

using nucleo::Bloco;
using nucleo::Campo;
using nucleo::Momento;
using nucleo::Origem;
using nucleo::Valores;
constexpr dm::TFonte c17 = nucleo::c17;
constexpr dm::TFonte nor = nucleo::nor;
// A V entry in the tables below names a value put by valoresPagina or by the page's own extra
// function. The name is matched as text at run time, so a renamed value must be changed in both
// places; the compiler will not notice a mismatch.
constexpr Origem V = Origem::Valor;
constexpr Origem C = Origem::Coluna;

// The values the members' page blocks show, by name, as they stand when
// the block prints.
void valoresPagina(Pagina& p, Valores& v)
{
    // Every value is computed for each block, whether or not the table names it. A table is thus
    // free to pick any of them, but the columns read here must exist in the row of every member
    // that prints through imprimePagina.
    const TF_CertificadoInspecao& j = p.j;
    v.poe(u"NOTAS"_s, p.notas());
    v.poe(u"SERIE"_s, j.edSerie.Text);
    v.poe(u"QUANTIDADE"_s, p.quantidadeTotal());
    v.poe(u"GRAUS"_s, p.graus());
    v.poe(u"PONTO_EMBARQUE"_s, p.pontoEmbarque());
    v.poe(u"MARCA"_s, p.marca());
    v.poe(u"REMETENTE"_s, p.remetente());
    v.poe(u"EMBARCADOR"_s, p.embarcador());
    // The _LINHA pair follows the current row, whereas REMETENTE and EMBARCADOR come from the
    // routine's state. With the transfer box set both pairs give the same typed text.
    v.poe(u"REMETENTE_LINHA"_s, p.remetenteDaLinha());
    v.poe(u"EMBARCADOR_LINHA"_s, p.embarcadorDaLinha());
    // Taken straight from the routine, past the transfer box, so this shipper stays the stored one
    // even when EMBARCADOR shows the typed one. The normal form of paginaGuiaNastova prints it
    // beside the transport.
    v.poe(u"EMBARCADOR_PRIMEIRA_LINHA"_s, p.r.embarcador);
    v.poe(u"ORIGEM"_s, p.origem());
    v.poe(u"CONSIGNATARIO"_s, p.consignatario());
    v.poe(u"CONSIGNATARIO_34"_s, p.consignatario(34));
    v.poe(u"DESTINO"_s, p.destino());
    v.poe(u"RODOVIARIO"_s, p.rodoviario());
    // The name is put only when there is a time; a field whose value was not put stays blank, as
    // with the dates below.
    if (j.DevudeDateTimeEdit3.Time != 0) v.poe(u"HORA_LACRE"_s, rtl::TimeToStr(j.DevudeDateTimeEdit3.Time));
    // Two names for one count: with zero copies VIAS_SEMPRE shows "00" and VIAS stays blank. The
    // Pelvora pages use the first, the other tables the second.
    v.poe(u"VIAS_SEMPRE"_s, rtl::FormatFloat(u"00"_s, j.edVias.Value));
    if (j.edVias.Value > 0) v.poe(u"VIAS"_s, rtl::FormatFloat(u"00"_s, j.edVias.Value));
    v.poe(u"CIDADE_VIRGULA"_s, p.cidadeComVirgula());
    // Without a date the day, month and year stay blank.
    auto data = [&v](const QString& prefixo, rtl::TDateTime d) {
        // The prefix and the part make the name, so the prefix "EMISSAO_" gives EMISSAO_DIA,
        // EMISSAO_MES, EMISSAO_ANO with two digits and EMISSAO_ANO4 with four.
        if (d <= 0) return;
        v.poe(prefixo + u"DIA"_s, nucleo::Dia(d));
        v.poe(prefixo + u"MES"_s, nucleo::Mes(d));
        v.poe(prefixo + u"ANO"_s, nucleo::Ano(d, 2));
        v.poe(prefixo + u"ANO4"_s, nucleo::Ano(d, 4));
    };
    data(u"EMISSAO_"_s, p.r.emissao);
    // The date of the run, as opposed to the issue date. The Pelvora pages print this one.
    data(u"HOJE_"_s, p.r.ambiente().hoje());
}

// A member's page block: lines count from `base`.
void imprimePagina(RotinaC& r, std::span<const Campo> campos, int base,
                   void (*mais)(Pagina&, Valores&) = nullptr)
{
    // The values are gathered inside the callback, when the block asks for them, and the extra
    // function runs after the shared ones. It is a plain function pointer, so the lambdas passed
    // by the pages cannot capture anything; whatever they need must come through the Pagina.
    const Bloco bloco{campos, [&r, mais](Momento, Valores& v) {
                          Pagina p(r);
                          valoresPagina(p, v);
                          if (mais) mais(p, v);
                      }};
    // Each field's line is added to base. Pages that follow the body pass a line taken from the
    // counter; paginaFenwara passes 0, so its line numbers are the printed ones.
    r.f().bloco(bloco, Momento::Final, base);
}

// ---- Zelmar ---------------------------------------------------------------------

void paginaCertificadoZelmar(RotinaC& r)
{
    // The weight entry has no name because it is drawn from Origem::PesoPagina and not from the
    // named values. The weight, quantity and degrees columns (75, 95, 120) repeat those of
    // corpoCertificadoZelmar, so the totals stand under their columns; move both together.
    static constexpr Campo campos[] = {
        {0, 25, c17, V, u"NOTAS"}, {0, 55, c17, V, u"SERIE"}, {0, 75, c17, Origem::PesoPagina},
        {0, 95, c17, V, u"QUANTIDADE"}, {0, 120, c17, V, u"GRAUS"},
        {2, 25, c17, V, u"PONTO_EMBARQUE"}, {2, 87, c17, V, u"REMETENTE"},
        {3, 23, c17, V, u"MARCA"}, {3, 89, c17, V, u"CONSIGNATARIO_34"},
        {4, 32, c17, V, u"ORIGEM"}, {4, 88, c17, V, u"EMBARCADOR"},
        {5, 25, c17, V, u"RODOVIARIO"}, {5, 84, c17, V, u"DESTINO"},
        {6, 32, c17, V, u"HORA_LACRE"}, {6, 87, c17, C, u"NUMERO_LACRE"},
        {7, 64, c17, V, u"VIAS"},
        {10, 87, nor, V, u"EMISSAO_DIA"}, {10, 95, nor, V, u"EMISSAO_MES"}, {10, 132, nor, V, u"EMISSAO_ANO"},
    };
    // The block starts on the line after the body; the counter moves two.
    const int base = r.f().linha + 1;
    r.f().linha += 2;
    imprimePagina(r, campos, base);
}

void paginaGuiaZelmar(RotinaC& r)
{
    static constexpr Campo campos[] = {
        {0, 33, c17, V, u"NOTAS"}, {0, 64, c17, V, u"SERIE"}, {0, 75, c17, Origem::PesoPagina},
        {0, 95, c17, V, u"QUANTIDADE"}, {0, 119, c17, V, u"GRAUS"},
        {1, 36, c17, V, u"PONTO_EMBARQUE"}, {1, 100, c17, V, u"REMETENTE"},
        {2, 30, c17, V, u"MARCA_DIGITADA"}, {2, 34, c17, V, u"MARCA_LINHA"}, {2, 104, c17, V, u"CONSIGNATARIO_34"},
        {3, 44, c17, V, u"ORIGEM"}, {3, 102, c17, V, u"EMBARCADOR"},
        {4, 36, c17, V, u"RODOVIARIO"}, {4, 97, c17, V, u"DESTINO"},
        {5, 45, c17, V, u"HORA_LACRE"}, {5, 101, c17, C, u"NUMERO_LACRE"},
        {6, 87, c17, V, u"VIAS"},
        {9, 38, nor, V, u"CIDADE_VIRGULA"},
        {9, 84, nor, V, u"EMISSAO_DIA"}, {9, 95, nor, V, u"EMISSAO_MES"}, {9, 132, nor, V, u"EMISSAO_ANO"},
    };
    // The brand typed for a transfer stands 4 columns left of the row's.
    imprimePagina(r, campos, r.f().linha, [](Pagina& p, Valores& v) {
        // Exactly one of the two names is put, so the other field stays blank and the two brand
        // columns, 30 and 34, never print over each other.
        if (p.transferencia()) v.poe(u"MARCA_DIGITADA"_s, p.j.edtMarca.Text);
        else v.poe(u"MARCA_LINHA"_s, p.col(u"MARCA"_s));
    });
}

// ---- Nastova --------------------------------------------------------------------

void paginaCertificadoNastova(RotinaC& r)
{
    static constexpr Campo campos[] = {
        {0, 20, c17, V, u"NOTAS"}, {0, 54, c17, V, u"SERIE"}, {0, 78, c17, Origem::PesoPagina},
        {0, 95, c17, V, u"QUANTIDADE"}, {0, 111, c17, V, u"GRAUS"},
        {2, 25, c17, V, u"PONTO_EMBARQUE"}, {2, 93, c17, V, u"REMETENTE"},
        {3, 24, c17, V, u"MARCA"}, {3, 94, c17, V, u"CONSIGNATARIO"},
        {4, 28, c17, V, u"ORIGEM"}, {4, 93, c17, V, u"EMBARCADOR"},
        {5, 25, c17, V, u"RODOVIARIO"}, {5, 92, c17, V, u"DESTINO"},
        {6, 29, c17, V, u"HORA_LACRE"}, {6, 93, c17, C, u"NUMERO_LACRE"},
        {7, 61, c17, V, u"VIAS"},
        {9, 95, nor, V, u"EMISSAO_DIA"}, {9, 105, nor, V, u"EMISSAO_MES"}, {9, 134, nor, V, u"EMISSAO_ANO"},
    };
    const int base = r.f().linha++;
    imprimePagina(r, campos, base);
}

void paginaGuiaNastova(RotinaC& r)
{
    // Row 5 prints the fixed word without the vehicle plate, since Origem::Texto takes the string
    // itself; the other form uses the value RODOVIARIO, which adds the plate. The totals' columns
    // 70, 90 and 110 match the normal body in corpoGuiaNastova.
    static constexpr Campo normal[] = {
        {0, 25, c17, V, u"NOTAS"}, {0, 57, c17, V, u"SERIE"}, {0, 70, c17, Origem::PesoPagina},
        {0, 90, c17, V, u"QUANTIDADE"}, {0, 110, c17, V, u"GRAUS"},
        {2, 32, c17, V, u"PONTO_EMBARQUE"}, {2, 92, c17, V, u"REMETENTE"},
        {3, 30, c17, V, u"MARCA"}, {3, 97, c17, V, u"CONSIGNATARIO"},
        {4, 37, c17, V, u"ORIGEM"}, {4, 95, c17, V, u"EMBARCADOR_LINHA"},
        {5, 30, c17, Origem::Texto, u"RODOVIARIO"}, {5, 55, c17, V, u"EMBARCADOR_PRIMEIRA_LINHA"},
        {5, 90, c17, V, u"DESTINO"},
        {6, 39, c17, V, u"HORA_LACRE"}, {6, 92, c17, C, u"NUMERO_LACRE"},
        {8, 78, c17, V, u"VIAS"},
        {10, 50, nor, V, u"CIDADE_VIRGULA"},
        {10, 95, nor, V, u"EMISSAO_DIA"}, {10, 108, nor, V, u"EMISSAO_MES"}, {10, 134, nor, V, u"EMISSAO_ANO"},
    };
    // The second form of the host's window spreads the block over more lines.
    static constexpr Campo alternativa[] = {
        {0, 32, c17, V, u"NOTAS"}, {0, 63, c17, V, u"SERIE"}, {0, 70, c17, Origem::PesoPagina},
        {0, 90, c17, V, u"QUANTIDADE"}, {0, 114, c17, V, u"GRAUS"},
        {2, 27, c17, V, u"PONTO_EMBARQUE"}, {2, 98, c17, V, u"REMETENTE"},
        {4, 26, c17, V, u"MARCA"}, {4, 103, c17, V, u"CONSIGNATARIO"},
        {6, 35, c17, V, u"ORIGEM"}, {6, 102, c17, V, u"EMBARCADOR"},
        {8, 28, c17, V, u"RODOVIARIO"}, {8, 97, c17, V, u"DESTINO"},
        {10, 36, c17, V, u"HORA_LACRE"}, {10, 100, c17, C, u"NUMERO_LACRE"},
        {12, 75, c17, V, u"VIAS"},
        {20, 50, nor, V, u"CIDADE_VIRGULA"},
        {20, 92, nor, V, u"EMISSAO_DIA"}, {20, 103, nor, V, u"EMISSAO_MES"}, {20, 134, nor, V, u"EMISSAO_ANO"},
    };
    const int base = r.f().linha + 1;
    r.f().linha += 2;
    imprimePagina(r, r.w().bLayoutAlternativo ? std::span<const Campo>(alternativa) : std::span<const Campo>(normal), base);
}

// ---- Pelvora --------------------------------------------------------------------

void paginaCertificadoPelvora(RotinaC& r)
{
    static constexpr Campo comestivel[] = {
        {0, 22, c17, V, u"NOTAS"}, {0, 55, c17, V, u"SERIE"}, {0, 72, c17, Origem::PesoPagina},
        {0, 92, c17, V, u"QUANTIDADE"}, {0, 109, c17, V, u"GRAUS"},
        {2, 33, c17, V, u"PONTO_EMBARQUE"}, {2, 89, c17, V, u"REMETENTE_LINHA"},
        {3, 33, c17, V, u"MARCA"}, {3, 89, c17, V, u"CONSIGNATARIO"},
        {4, 33, c17, V, u"ORIGEM"}, {4, 89, c17, V, u"EMBARCADOR_LINHA"},
        {5, 33, c17, V, u"RODOVIARIO"}, {5, 89, c17, V, u"DESTINO"},
        {6, 33, c17, V, u"HORA_LACRE"}, {6, 89, c17, C, u"NUMERO_LACRE"},
        {8, 71, c17, V, u"VIAS_SEMPRE"},
        {10, 62, c17, V, u"CIDADE_EMPRESA"},
        {10, 94, nor, V, u"HOJE_DIA"}, {10, 107, nor, V, u"HOJE_MES"}, {10, 130, nor, V, u"HOJE_ANO"},
    };
    // This form leaves out the load point, brand, origin, transport, copies and city. Its weight,
    // quantity and degrees stand 4 columns further right than in the first table, at 76, 96 and
    // 113, in step with the second body of corpoCertificadoPelvora.
    static constexpr Campo outros[] = {
        {0, 22, c17, V, u"NOTAS"}, {0, 55, c17, V, u"SERIE"}, {0, 76, c17, Origem::PesoPagina},
        {0, 96, c17, V, u"QUANTIDADE"}, {0, 113, c17, V, u"GRAUS"},
        {2, 89, c17, V, u"REMETENTE_LINHA"},
        {3, 89, c17, V, u"CONSIGNATARIO"},
        {4, 89, c17, V, u"EMBARCADOR_LINHA"},
        {5, 89, c17, V, u"DESTINO"},
        {6, 33, c17, V, u"HORA_LACRE"}, {6, 89, c17, C, u"NUMERO_LACRE"},
        {10, 75, nor, V, u"HOJE_DIA"}, {10, 103, nor, V, u"HOJE_MES"}, {10, 121, nor, V, u"HOJE_ANO"},
    };
    // The counter has to move before it is passed as the base. Only 0 adds the line and only 1
    // picks the first table, so any other value prints the second table without the extra line.
    if (r.comestivel == 0) ++r.f().linha;
    imprimePagina(r, r.comestivel == 1 ? std::span<const Campo>(comestivel) : std::span<const Campo>(outros), r.f().linha, [](Pagina& p, Valores& v) {
        // The city comes from the company's query, not from the certificate's row. The comma is
        // added before the alignment so that it counts towards the 30 columns.
        v.poe(u"CIDADE_EMPRESA"_s, AlinhaDireita(p.j.Q_Empresa.FieldByName(u"CIDADE"_s).AsString() + u',', 30));
    });
}

void paginaGuiaPelvora(RotinaC& r)
{
    static constexpr Campo campos[] = {
        {0, 20, c17, V, u"NOTAS"}, {0, 53, c17, V, u"SERIE"}, {0, 77, c17, Origem::PesoPagina},
        {0, 97, c17, V, u"QUANTIDADE"}, {0, 114, c17, V, u"GRAUS"},
        {2, 34, c17, V, u"PONTO_EMBARQUE"}, {2, 90, c17, V, u"REMETENTE_LINHA"},
        {3, 34, c17, V, u"MARCA"}, {3, 90, c17, V, u"CONSIGNATARIO"},
        {4, 34, c17, V, u"ORIGEM"}, {4, 90, c17, V, u"EMBARCADOR_LINHA"},
        {5, 34, c17, V, u"RODOVIARIO"}, {5, 90, c17, V, u"DESTINO"},
        {6, 34, c17, V, u"HORA_LACRE"}, {6, 90, c17, C, u"NUMERO_LACRE"},
        {8, 70, c17, V, u"VIAS_SEMPRE"},
        {10, 95, nor, V, u"HOJE_DIA"}, {10, 108, nor, V, u"HOJE_MES"}, {10, 131, nor, V, u"HOJE_ANO"},
    };
    imprimePagina(r, campos, ++r.f().linha);
}

// ---- Fenwara --------------------------------------------------------------------

void paginaFenwara(RotinaC& r)
{
    // These are absolute lines, because the base is 0. The table has no total quantity, takes the
    // transport from the row's MEIO_TRANSPORTE and prints the year with four digits. The weight
    // and degrees columns, 93 and 130, are those of both Fenwara bodies.
    static constexpr Campo campos[] = {
        {38, 20, c17, V, u"NOTAS"}, {38, 78, c17, V, u"SERIE"}, {38, 93, c17, Origem::PesoPagina},
        {38, 130, c17, V, u"GRAUS"},
        {41, 29, c17, V, u"PONTO_EMBARQUE"}, {41, 96, c17, V, u"REMETENTE"},
        {42, 28, c17, V, u"MARCA"}, {42, 98, c17, V, u"CONSIGNATARIO"},
        {43, 35, c17, V, u"ORIGEM_SEM_METODO_C"}, {43, 95, c17, V, u"EMBARCADOR"},
        {44, 28, c17, C, u"MEIO_TRANSPORTE"}, {44, 93, c17, V, u"DESTINO"},
        {45, 43, c17, V, u"HORA_LACRE"},
        {46, 25, c17, C, u"NUMERO_LACRE"},
        {47, 94, c17, V, u"VIAS"},
        {51, 67, nor, V, u"CIDADE"},
        {51, 115, nor, V, u"EMISSAO_DIA"}, {51, 124, nor, V, u"EMISSAO_MES"}, {51, 152, nor, V, u"EMISSAO_ANO4"},
    };
    imprimePagina(r, campos, 0, [](Pagina& p, Valores& v) {
        v.poe(u"ORIGEM_SEM_METODO_C"_s, p.origemSemMetodoC());
        v.poe(u"CIDADE"_s, AlinhaDireita(p.col(u"CIDADE"_s), 24));
    });
}

void paginaGuiaFenwara(RotinaC& r)
{
    // The query is closed first so that opening it runs it again instead of leaving an already
    // open result in place. This happens before the block prints, and only for the guide; the
    // certificate calls paginaFenwara directly.
    r.w().Q_SIF.Close();
    r.w().Q_SIF.Open();
    paginaFenwara(r);
}

// ---- Bervan, Gravona, Dravane: header blocks of the window -------------------

// The company prints its own data and adds no freight to the invoice.
bool blocoComplementar(const TF_CertificadoInspecao& j)
{
    // A query that is not active or has no row answers false before any field is read. The null
    // tests matter: a null SOMA_FRETE_NOTA does not pass for 0. With 1 and 0 the result is true;
    // with 1 and null, or 1 and 1, it is false.
    const db::Query& q = j.Q_Verifica_Imprime_Dados;
    if (!q.Active() || q.IsEmpty()) return false;
    const db::Field& imprime = q.FieldByName(u"IMPRIME_DADOS_CERTIFICADO"_s);
    const db::Field& frete = q.FieldByName(u"SOMA_FRETE_NOTA"_s);
    return !imprime.IsNull() && imprime.AsFloat() == 1 && !frete.IsNull() && frete.AsFloat() == 0;
}

void paginaGuiaBervan(RotinaC& r)
{
    // Exactly one header is printed. The choice is made when the page prints, so
    // Q_Verifica_Imprime_Dados must already be open by then for the complementary header to be
    // possible.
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
    // Under METODO_C the form's totals are overwritten with the window's. This has to stay ahead
    // of pesoTotal and quantidadeTotal, which read them from the form a few lines below.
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
    // No value means the origin's place stays empty, which happens under METODO_C with the
    // transfer box clear.
    if (const auto origem = p.origemSemMetodoC()) p.imp(28, 22, *origem);
    int deslocamento = 0;
    // Both lambdas hold deslocamento by reference, so each code is placed with the offset current
    // at that call: 0 gives column 33 and 5 gives column 38 in the first form. The second form
    // starts at 47 and puts a comma before each code, as a continuation of the origin printed
    // before it.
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
        // Printed part by part because Pagina::data puts the whole date on one line, while here
        // the year goes one line below the day and month. The test repeats that function's rule
        // for a missing date.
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
    // The other form starts one line lower, at 16, takes 12 lines instead of 9 and moves the
    // nature from column 110 to 114. Those columns repeat in the two tables of paginaGuiaNastova.
    if (r.w().bLayoutAlternativo) return corpo(16, 12, {8, 70, 90, 9, 114}, 8, 128, 125);
    return corpo(15, 9, {8, 70, 90, 9, 110}, 8, 128, 125);
}
CorpoC corpoCertificadoPelvora(const RotinaC& r)
{
    if (r.comestivel == 1) return corpo(15, 10, {4, 72, 92, 9, 109}, 4, 132, 124);
    return corpo(12, 12, {4, 76, 96, 9, 113}, 4, 132, 124);
}
CorpoC corpoGuiaPelvora(const RotinaC&) { return corpo(15, 10, {5, 77, 97, 9, 114}, 5, 132, 125); }
CorpoC corpoCertificadoFenwara(const RotinaC&) { return corpo(15, 22, {7, 93, 113, 12, 130}, 7, 150, 135, 22); }
CorpoC corpoGuiaFenwara(const RotinaC&) { return corpo(15, 21, {7, 93, 113, 9, 130}, 7, 150, 135, 22); }
// The two zeros are the continuation column and quebraObservacao; the second is written out only
// to reach the last argument, which puts the asterisks at column 8 instead of the observation's 6.
CorpoC corpoGuiaBervan(const RotinaC&) { return corpo(11, 12, {10, 68, 92, 9, 108}, 6, 73, 0, 0, 8); }
CorpoC corpoGuiaBervanGelmora(const RotinaC&) { return corpo(11, 12, {2, 68, 92, 9, 108}, 6, 76, 0, 0, 2); }
CorpoC corpoGuiaGravona(const RotinaC&) { return corpo(13, 9, {10, 71, 92, 9, 108}, 6, 73, 0, 0, 8); }
// The 0 lines per page goes with the PaginaUnica form of this member's descriptor. The asterisks
// are not given, so they stand at the observation's column 6.
CorpoC corpoGuiaDravane(const RotinaC&) { return corpo(15, 0, {7, 80, 101, 9, 117}, 6, 73, 0); }
// Under METODO_C (read once, at the start) the whole body moves 10 columns left.
CorpoC corpoCertificadoGravona(const RotinaC& r)
{
    // The shift is added to columns but not to widths. With -10 the description moves from 20 to
    // 10, the weight from 98 to 88 and the observation from 15 to 5, while the widths 12 and 89
    // stay.
    const int c = MetodoC(r.ambiente().Data_Base) ? -10 : 0;
    return corpo(12, 10, {c + 20, c + 98, c + 117, 12, c + 137}, c + 15, 89, c + 140);
}

// Shared by the Fenwara and Gravona certificates. The space after the number sign is part of the
// text; the tags written in the other descriptors have none.
const QString kTag6111 = u"/*PRG# 6111*/"_s;

}  // namespace

// One descriptor per member: the fields in MembroC's order.
const MembroC& MembroCertificadoZelmar()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; the other descriptors work the same way. Fields not named keep MembroC's defaults,
    // and the compiler rejects names out of order. The consignee cut of 34 repeats the one in this
    // page's CONSIGNATARIO_34.
    static const MembroC m{.rotina = u"ImprimeCertificadoSanitarioZelmar"_s, .forma = MembroC::Preenchida,
                           .verificaComestivel = true, .tagComestivel = u"/*PRG#8992*/"_s,
                           .corpo = corpoCertificadoZelmar, .pagina = paginaCertificadoZelmar, .corteConsignatario = 34};
    return m;
}

const MembroC& MembroGuiaZelmar()
{
    static const MembroC m{.rotina = u"ImprimeGuiaTransitoZelmar"_s, .forma = MembroC::Preenchida,
                           .corpo = corpoGuiaZelmar, .pagina = paginaGuiaZelmar, .juncao = MembroC::SemSeparador};
    return m;
}

const MembroC& MembroCertificadoNastova()
{
    static const MembroC m{.rotina = u"ImprimeCertificadoSanitarioNastova"_s, .forma = MembroC::Preenchida,
                           .verificaComestivel = true, .tagComestivel = u"/*PRG#8936*/"_s,
                           .corpo = corpoCertificadoNastova, .pagina = paginaCertificadoNastova};
    return m;
}

const MembroC& MembroGuiaNastova()
{
    static const MembroC m{.rotina = u"ImprimeGuiaTransitoNastova"_s, .forma = MembroC::Preenchida,
                           .corpo = corpoGuiaNastova, .pagina = paginaGuiaNastova, .juncao = MembroC::SemSeparador};
    return m;
}

const MembroC& MembroCertificadoPelvora()
{
    // The verificaComestivel flag belongs with this member's functions: both the body and the page
    // choose their form by r.comestivel.
    static const MembroC m{.rotina = u"ImprimeCertificadoSanitarioPelvora"_s, .forma = MembroC::Preenchida,
                           .verificaComestivel = true, .tagComestivel = u"/*PRG#8641*/"_s,
                           .corpo = corpoCertificadoPelvora, .pagina = paginaCertificadoPelvora,
                           .juncao = MembroC::SemSeparador, .consignatario = MembroC::Linha};
    return m;
}

const MembroC& MembroGuiaPelvora()
{
    static const MembroC m{.rotina = u"ImprimeGuiaTransitoPelvora"_s, .forma = MembroC::Preenchida,
                           .verificaComestivel = true, .tagComestivel = u"/*PRG#8637*/"_s,
                           .corpo = corpoGuiaPelvora, .pagina = paginaGuiaPelvora,
                           .juncao = MembroC::SemSeparador, .consignatario = MembroC::Linha};
    return m;
}

const MembroC& MembroCertificadoFenwara()
{
    // Uses paginaFenwara itself, so Q_SIF is not reopened as it is for the guide. Body and page
    // can be changed for the guide alone only through its own functions.
    static const MembroC m{.rotina = u"ImprimeCertificadoSanitarioFenwara"_s, .forma = MembroC::Preenchida,
                           .tagLotes = kTag6111, .corpo = corpoCertificadoFenwara, .pagina = paginaFenwara,
                           .juncao = MembroC::SoMemo, .continuaNaUltimaLinha = true, .linhaValidade = true};
    return m;
}

const MembroC& MembroGuiaFenwara()
{
    static const MembroC m{.rotina = u"ImprimeGuiaTransitoFenwara"_s, .forma = MembroC::Preenchida,
                           .corpo = corpoGuiaFenwara, .pagina = paginaGuiaFenwara, .juncao = MembroC::SoMemo,
                           .linhaValidade = true};
    return m;
}

const MembroC& MembroCertificadoGravona()
{
    // The page is printed wholly by the window's header function, so imprimePagina and its values
    // play no part here.
    static const MembroC m{.rotina = u"ImprimeCertificadoSanitarioGravona"_s, .forma = MembroC::PecasMemo,
                           .tagLotes = kTag6111, .corpo = corpoCertificadoGravona, .pagina = paginaCertificadoGravona,
                           .consignatario = MembroC::Linha, .continuaNaUltimaLinha = true};
    return m;
}

const MembroC& MembroGuiaGravona()
{
    static const MembroC m{.rotina = u"ImprimeGuiaTransitoGravona"_s, .forma = MembroC::LinhasMemo,
                           .corpo = corpoGuiaGravona, .pagina = paginaGuiaGravona};
    return m;
}

const MembroC& MembroGuiaBervan()
{
    static const MembroC m{.rotina = u"ImprimeGuiaTransitoBervan"_s, .forma = MembroC::LinhasMemo,
                           .corpo = corpoGuiaBervan, .pagina = paginaGuiaBervan, .consignatario = MembroC::Linha};
    return m;
}

const MembroC& MembroGuiaBervanGelmora()
{
    // Shares the LinhasMemo form with the Bervan guide but not its page: this one prints its block
    // itself and never tests for the complementary header.
    static const MembroC m{.rotina = u"ImprimeGuiaTransitoBervanGelmora"_s, .forma = MembroC::LinhasMemo,
                           .corpo = corpoGuiaBervanGelmora, .pagina = paginaGuiaBervanGelmora,
                           .zeraTotaisNaMemo = true};
    return m;
}

const MembroC& MembroGuiaDravane()
{
    // The single-page form is paired with a body of 0 lines per page; changing one calls for
    // looking at the other.
    static const MembroC m{.rotina = u"ImprimeGuiaTransitoDravane"_s, .forma = MembroC::PaginaUnica,
                           .corpo = corpoGuiaDravane, .pagina = paginaGuiaDravane,
                           .consignatario = MembroC::EditAparadoOuLinha};
    return m;
}

// Defines the public routine that passes the descriptor, window pointer and environment to the
// engine unchanged. The function's name is not taken from the descriptor's rotina text, so the two
// have to be kept equal by hand. A new member needs a body function, a page function, a descriptor
// and one line below.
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
