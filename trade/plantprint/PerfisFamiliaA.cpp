// The family-A plants: one profile per routine. Each layout reads like the
// form's layout table: B and A, the product-line columns, the column of the
// filler and observation lines, then the data block in print order (line,
// printed column). Columns already hold the plant's column offset.

#include "trade/plantprint/FamiliaA.h"

using namespace Qt::StringLiterals;

namespace certificado {

namespace {

using E = Elemento;

// The four product-line columns travel as one braced group, so a layout call reads {description,
// weight, quantity, nature}. From there the data takes one path: leiaute() packs the numbers into
// a Leiaute, a profile function stores two of them with the plant's exceptions in a Perfil, and
// the Imprime... functions at the end hand that Perfil to ImprimeFamiliaA. A plant's differences
// are therefore data here, not branches.
struct Produto {
    int descricao, peso, quantidade, natureza;
};

// Copies its arguments by position, so the order inside `bloco` is the contract: entry 9 is the
// consignee because the legend below puts it ninth. A list with too few entries still compiles and
// leaves the tail at default values, and swapped integers go unnoticed too. In these layouts the
// line numbers never decrease along the block, though a column may step back to the left on the
// same line.
Leiaute leiaute(int B, int A, Produto produto, int observacao, std::array<Posicao, kElementos> bloco)
{
    Leiaute l;
    l.B = B;
    l.A = A;
    l.descricao = produto.descricao;
    l.peso = produto.peso;
    l.quantidade = produto.quantidade;
    l.natureza = produto.natureza;
    l.observacao = observacao;
    l.bloco = bloco;
    return l;
}

// Shared by the Kestavo, Evoria and Folvesa certificates. It has the form of an SQL comment, so
// inside a statement it would leave the result unchanged.
const QString kTag6111 = u"/*PRG# 6111*/"_s;

// ---- Kestavo certificate ----------------------------------------------------
//                       notas     serie     peso      qtde       graus
//                       ponto     remet.    marca     consig.    origem
//                       embarc.   placas    destino   hora       lacre
//                       vias      cidade    dia       mes        ano
const Leiaute kKestavoComestivel = leiaute(16, 18, {8, 80, 103, 122}, 8, {{
    {35, 30}, {35, 60}, {35, 80}, {35, 103}, {35, 122},
    {37, 37}, {37, 106}, {39, 37}, {39, 106}, {41, 49},
    {41, 106}, {43, 36}, {43, 106}, {45, 49}, {45, 106},
    {47, 99}, {50, 64}, {50, 101}, {50, 115}, {50, 150}}});
// Not a plain shift of the edible layout. Most of the block sits one line higher (35 becomes 34,
// 50 becomes 49), but hour and seal stay on 45 and the copies on 47, so both tables have to be
// maintained by hand.
const Leiaute kKestavoNaoComestivel = leiaute(19, 14, {8, 78, 100, 119}, 8, {{
    {34, 30}, {34, 60}, {34, 78}, {34, 100}, {34, 120},
    {36, 37}, {36, 106}, {38, 37}, {38, 106}, {40, 49},
    {40, 106}, {42, 36}, {42, 106}, {45, 49}, {45, 106},
    {47, 95}, {49, 62}, {49, 101}, {49, 115}, {49, 150}}});

Leiaute evoriaCertificado(int colunaCidade)
{
    return leiaute(17, 12, {8, 85, 106, 130}, 8, {{
        {29, 30}, {29, 60}, {29, 85}, {29, 106}, {29, 132},
        {33, 37}, {33, 106}, {35, 37}, {35, 106}, {37, 40},
        {37, 106}, {39, 34}, {39, 106}, {41, 49}, {41, 106},
        {43, 85}, {47, colunaCidade}, {47, 101}, {47, 117}, {47, 150}}});
}

Leiaute folvesa(int colunaGraus, int colunaCidade)
{
    return leiaute(20, 16, {8, 77, 100, 130}, 8, {{
        {38, 30}, {38, 60}, {38, 77}, {38, 100}, {38, colunaGraus},
        {40, 37}, {40, 110}, {42, 37}, {42, 112}, {44, 40},
        {44, 112}, {46, 34}, {46, 112}, {48, 49}, {48, 112},
        {50, 90}, {53, colunaCidade}, {53, 101}, {53, 117}, {53, 150}}});
}

// ---- Kestavo guide ------------------------------------------------------------
const Leiaute kGuiaKestavoComestivel = leiaute(17, 18, {8, 80, 103, 122}, 8, {{
    {36, 30}, {36, 60}, {36, 80}, {36, 103}, {36, 122},
    {38, 37}, {38, 107}, {40, 37}, {40, 107}, {42, 49},
    {42, 107}, {44, 37}, {44, 107}, {47, 49}, {47, 107},
    {49, 104}, {51, 64}, {51, 101}, {51, 115}, {51, 150}}});
// Product columns equal those of the edible guide. Most block lines are one higher, but origin and
// shipper stay on 42 and plates and destination on 44; the plates also start at 36 instead of 37.
const Leiaute kGuiaKestavoNaoComestivel = leiaute(17, 17, {8, 80, 103, 122}, 8, {{
    {35, 30}, {35, 60}, {35, 80}, {35, 103}, {35, 122},
    {37, 37}, {37, 107}, {39, 37}, {39, 107}, {42, 49},
    {42, 107}, {44, 36}, {44, 107}, {46, 49}, {46, 107},
    {48, 104}, {50, 64}, {50, 101}, {50, 115}, {50, 150}}});

// The year of the final block of an edible guide when the company prints its
// certificate data.
const AjusteColuna kAno148{E::Ano, true, Bloco::Final, std::nullopt, true, 148};

}  // namespace

// The plainest certificate: two layouts and a tag, with every other field left at Perfil's
// default. The profiles below are easiest to read as differences from this one.
const Perfil& PerfilCertificadoKestavo()
{
    // The lambda runs once, on the first call, and later calls return the same object, so the
    // reference stays valid for the rest of the run. Building it on demand also lets it copy the
    // layouts and tag above, which are themselves initialised at start-up; a call made during
    // another file's static initialisation could find them still unset. The inner `p` is a
    // separate local that hides the static one.
    static const Perfil p = [] {
        Perfil p;
        p.rotina = u"ImprimeCertificadoSanitarioKestavo"_s;
        p.comestivel = kKestavoComestivel;
        p.naoComestivel = kKestavoNaoComestivel;
        p.tagLotesSelecao = kTag6111;
        return p;
    }();
    return p;
}

// Takes both layouts from evoriaCertificado(), so only the city column tells the edible print from
// the not-edible one.
const Perfil& PerfilCertificadoKestavoEvoria()
{
    static const Perfil p = [] {
        Perfil p;
        p.rotina = u"ImprimeCertificadoSanitarioKestavoEvoria"_s;
        p.comestivel = evoriaCertificado(64);
        p.naoComestivel = evoriaCertificado(62);
        p.emissaoPelaPrimeiraLinha = false;
        p.colunaPlacas = u"PLACA_VEICULO"_s;
        p.tagLotesSelecao = kTag6111;
        return p;
    }();
    return p;
}

// Uses one layout builder for both forms and adds column exceptions for single blocks, which a
// layout cannot express because it holds one position per element.
const Perfil& PerfilCertificadoKestavoFolvesa()
{
    static const Perfil p = [] {
        Perfil p;
        p.rotina = u"ImprimeCertificadoSanitarioKestavoFolvesa"_s;
        p.comestivel = folvesa(132, 64);
        p.naoComestivel = folvesa(130, 62);
        // Each entry names an element, the edible flag, the block and, last, the column to use.
        // Consignee, destination and seal all stand at column 112 in folvesa(), so these entries
        // put them at 115 in the named cases and leave their lines (42, 46 and 48) alone. The seal
        // needs two entries because its cases differ in both flag and block.
        p.ajustes = {
            // "DIVERSOS" or the header consignee in the final block of a not-edible print.
            {E::Consignatario, false, Bloco::Final, false, false, 115},
            // "DIVERSOS" or DESTINO in the final block of an edible print.
            {E::Destino, true, Bloco::Final, false, false, 115},
            {E::Lacre, true, Bloco::Final, std::nullopt, false, 115},
            {E::Lacre, false, Bloco::QuebraLinhas, std::nullopt, false, 115},
        };
        p.emissaoPelaPrimeiraLinha = false;
        p.consignatarioMaximo = 36;
        p.horaLacreVazia = u"XXXXXX"_s;
        p.anoDoisDigitos = true;
        p.tagLotesSelecao = kTag6111;
        return p;
    }();
    return p;
}

// Shares the Kestavo edible coordinates, so an edit to that table changes this plant's print as
// well.
const Perfil& PerfilCertificadoKestavoDravane()
{
    static const Perfil p = [] {
        Perfil p;
        p.rotina = u"ImprimeCertificadoSanitarioKestavoDravane"_s;
        // The edible layout whatever the check finds.
        p.comestivel = kKestavoComestivel;
        // Both slots need a value: left out, this one would hold a default Leiaute with none of
        // the plant's positions.
        p.naoComestivel = kKestavoComestivel;
        p.emissaoPelaPrimeiraLinha = false;
        // The selection and the update of the lots carry separate tag fields; here both get the
        // same text and have to be changed together if they are to stay equal.
        p.tagLotesSelecao = u"/*PRG# 8274*/"_s;
        p.tagLotesUpdate = u"/*PRG# 8274*/"_s;
        return p;
    }();
    return p;
}

// Close to the Kestavo certificate moved four columns to the right, with its own date rule and
// shipper names for certain companies.
const Perfil& PerfilCertificadoJuvessa()
{
    static const Perfil p = [] {
        Perfil p;
        p.rotina = u"ImprimeCertificadoSanitarioJuvessa"_s;
        // Kestavo's edible columns plus 4 (8 becomes 12, 80 becomes 84, 106 becomes 110) down to
        // the copies at 103. The last line breaks the pattern: it is on 49 instead of 50, and its
        // columns move left, the city from 64 to 57 and the year from 150 to 146.
        p.comestivel = leiaute(18, 16, {12, 84, 107, 126}, 12, {{
            {35, 34}, {35, 64}, {35, 84}, {35, 107}, {35, 126},
            {37, 41}, {37, 110}, {39, 41}, {39, 110}, {41, 53},
            {41, 110}, {43, 40}, {43, 110}, {45, 53}, {45, 110},
            {47, 103}, {49, 57}, {49, 96}, {49, 112}, {49, 146}}});
        // Here the shift of 4 holds for the whole table, last line included: the city goes from 62
        // to 66 and the year from 150 to 154, on the same lines as Kestavo's not-edible form.
        p.naoComestivel = leiaute(18, 14, {12, 82, 104, 123}, 12, {{
            {34, 34}, {34, 64}, {34, 82}, {34, 104}, {34, 124},
            {36, 41}, {36, 110}, {38, 41}, {38, 110}, {40, 53},
            {40, 110}, {42, 40}, {42, 110}, {45, 53}, {45, 110},
            {47, 99}, {49, 66}, {49, 105}, {49, 119}, {49, 154}}});
        p.memoAparado = false;
        // Keyed by company number. Only 2 and 6 have an entry, so a reader of this table has to
        // cope with a company that is not in it.
        p.embarcadorNaoComestivelPorEmpresa = {{2, u"FRIGORIFICO TREVUNDA S/A"_s},
                                               {6, u"IND. COM. ALIM. PRANZOLA LTDA"_s}};
        // Fills the whole table, edible and not-edible rows alike. Both loop variables are
        // references; without the & the values would go into copies and the table would keep its
        // defaults.
        for (auto& l : p.data)
            for (auto& d : l) d = DataLocal::HojeSalvoImprimeDados;
        p.tagLotesSelecao = u"/*PRG# 8159*/"_s;
        return p;
    }();
    return p;
}

// The one certificate here that sets its own page geometry. It also fixes the sender's text and
// changes the date rule for a single case.
const Perfil& PerfilCertificadoIsmaro()
{
    static const Perfil p = [] {
        Perfil p;
        p.rotina = u"ImprimeCertificadoSanitarioIsmaro"_s;
        p.comestivel = leiaute(20, 16, {8, 80, 103, 122}, 8, {{
            {37, 30}, {37, 60}, {37, 80}, {37, 103}, {37, 122},
            {40, 37}, {40, 106}, {41, 37}, {41, 110}, {43, 49},
            {43, 110}, {44, 36}, {44, 106}, {44, 49}, {45, 106},
            {47, 88}, {53, 64}, {53, 101}, {53, 115}, {53, 150}}});
        p.naoComestivel = leiaute(24, 11, {8, 78, 100, 119}, 8, {{
            {36, 30}, {36, 60}, {36, 78}, {36, 100}, {39, 120},
            {39, 37}, {39, 106}, {41, 37}, {41, 106}, {43, 49},
            {43, 106}, {45, 36}, {45, 106}, {45, 49}, {47, 110},
            {50, 88}, {53, 52}, {53, 86}, {53, 105}, {53, 140}}});
        p.colunaPlacas = u"PLACA_VEICULO"_s;
        p.memoAparado = false;
        p.remetenteFixo = u"FRIGORIFICO ISMARO LTDA"_s;
        p.origemUsaEdtSIF = false;
        // One cell only: the first index 1 selects the edible row and the second index 0 the
        // page-break block. The remaining cells keep their defaults, unlike Juvessa, which
        // overwrites them all.
        p.data[1][0] = DataLocal::HojeSalvoImprimeDados;   // edible page-break blocks
        p.geometria = Perfil::AposVerificacao;
        p.linhas = 57;
        p.colunas = 155;
        p.lpp = dm::TLPP::Oito;
        p.fonte = dm::TTamanhoFonte::S20cpp;
        p.tagLotesSelecao = u"/*PRG# 8165*/"_s;
        return p;
    }();
    return p;
}

// Guides use the same Perfil type and routine as the certificates; `documento` is what marks them.
const Perfil& PerfilGuiaKestavo()
{
    static const Perfil p = [] {
        Perfil p;
        p.rotina = u"ImprimeGuiaTransitoKestavo"_s;
        p.documento = Perfil::Guia;
        p.comestivel = kGuiaKestavoComestivel;
        p.naoComestivel = kGuiaKestavoNaoComestivel;
        // Edible and not-edible layouts both put the year at column 150; this entry gives 148 for
        // the edible final block in the case it describes.
        p.ajustes = {kAno148};
        p.emissaoPelaPrimeiraLinha = false;
        return p;
    }();
    return p;
}

// Both forms use one layout, so what separates them in this profile is the list of adjustments.
const Perfil& PerfilGuiaKestavoEvoria()
{
    static const Perfil p = [] {
        Perfil p;
        p.rotina = u"ImprimeGuiaTransitoKestavoEvoria"_s;
        p.documento = Perfil::Guia;
        // Equal to evoriaCertificado(64) except that the right-hand column of the block, sender to
        // seal, is 107 instead of 106. The table is separate, so a change to the certificate has
        // to be repeated here if the guide should follow.
        p.comestivel = leiaute(17, 12, {8, 85, 106, 130}, 8, {{
            {29, 30}, {29, 60}, {29, 85}, {29, 106}, {29, 132},
            {33, 37}, {33, 107}, {35, 37}, {35, 107}, {37, 40},
            {37, 107}, {39, 34}, {39, 107}, {41, 49}, {41, 107},
            {43, 85}, {47, 64}, {47, 101}, {47, 117}, {47, 150}}});
        // A copy taken at this moment: the edible layout must be complete before this line, and
        // later changes to it would not reach the not-edible one.
        p.naoComestivel = p.comestivel;
        // The plates stand at column 34 in the layout; the second entry puts them at 37 in the
        // page-break block of a not-edible print.
        p.ajustes = {kAno148, {E::Placas, false, Bloco::QuebraLinhas, std::nullopt, false, 37}};
        p.emissaoPelaPrimeiraLinha = false;
        p.colunaPlacas = u"PLACA_VEICULO"_s;
        return p;
    }();
    return p;
}

// The only profile here that sets a tag for the check as well as those for the lots.
const Perfil& PerfilGuiaKestavoDravane()
{
    static const Perfil p = [] {
        Perfil p;
        p.rotina = u"ImprimeGuiaTransitoKestavoDravane"_s;
        p.documento = Perfil::Guia;
        // Number for number the Kestavo edible certificate layout, not the Kestavo guide's, but
        // written out again, so edits to kKestavoComestivel do not arrive here.
        p.comestivel = leiaute(16, 18, {8, 80, 103, 122}, 8, {{
            {35, 30}, {35, 60}, {35, 80}, {35, 103}, {35, 122},
            {37, 37}, {37, 106}, {39, 37}, {39, 106}, {41, 49},
            {41, 106}, {43, 36}, {43, 106}, {45, 49}, {45, 106},
            {47, 99}, {50, 64}, {50, 101}, {50, 115}, {50, 150}}});
        p.naoComestivel = p.comestivel;
        p.ajustes = {kAno148};
        p.emissaoPelaPrimeiraLinha = false;
        p.tagVerificacao = u"/*PRG# 8273*/"_s;
        p.tagLotesSelecao = u"/*PRG# 8273*/"_s;
        p.tagLotesUpdate = u"/*PRG# 8273*/"_s;
        return p;
    }();
    return p;
}

// A narrower form than the others: text starts at column 1 and the year at 123, so none of the
// shared tables fits.
const Perfil& PerfilGuiaCalpena()
{
    static const Perfil p = [] {
        Perfil p;
        p.rotina = u"ImprimeGuiaTransitoCalpena"_s;
        p.documento = Perfil::Guia;
        p.comestivel = leiaute(17, 14, {1, 68, 86, 108}, 1, {{
            {33, 18}, {33, 41}, {33, 68}, {33, 86}, {33, 115},
            {36, 22}, {36, 83}, {38, 22}, {38, 83}, {40, 32},
            {40, 83}, {42, 25}, {42, 83}, {44, 42}, {44, 83},
            {46, 81}, {49, 33}, {49, 73}, {49, 83}, {49, 123}}});
        p.naoComestivel = p.comestivel;
        // Observation lines start at column 1, so 131 characters end at column 131, within the
        // page's 136 columns.
        p.larguraObservacao = 131;
        p.geometria = Perfil::AntesDaVerificacao;
        p.lpp = dm::TLPP::Oito;
        p.linhas = 48;
        p.colunas = 136;
        p.fonte = dm::TTamanhoFonte::S17cpp;
        return p;
    }();
    return p;
}

// Each entry point ties a public name to its profile and passes the window pointer and environment
// on untouched. The name is repeated as text in the profile's `rotina`, so renaming a routine
// means changing both places.
void ImprimeCertificadoSanitarioKestavo(TF_CertificadoInspecao** j, const Ambiente& a) { ImprimeFamiliaA(PerfilCertificadoKestavo(), j, a); }
void ImprimeCertificadoSanitarioKestavoEvoria(TF_CertificadoInspecao** j, const Ambiente& a) { ImprimeFamiliaA(PerfilCertificadoKestavoEvoria(), j, a); }
void ImprimeCertificadoSanitarioKestavoFolvesa(TF_CertificadoInspecao** j, const Ambiente& a) { ImprimeFamiliaA(PerfilCertificadoKestavoFolvesa(), j, a); }
void ImprimeCertificadoSanitarioKestavoDravane(TF_CertificadoInspecao** j, const Ambiente& a) { ImprimeFamiliaA(PerfilCertificadoKestavoDravane(), j, a); }
void ImprimeCertificadoSanitarioJuvessa(TF_CertificadoInspecao** j, const Ambiente& a) { ImprimeFamiliaA(PerfilCertificadoJuvessa(), j, a); }
void ImprimeCertificadoSanitarioIsmaro(TF_CertificadoInspecao** j, const Ambiente& a) { ImprimeFamiliaA(PerfilCertificadoIsmaro(), j, a); }
void ImprimeGuiaTransitoKestavo(TF_CertificadoInspecao** j, const Ambiente& a) { ImprimeFamiliaA(PerfilGuiaKestavo(), j, a); }
void ImprimeGuiaTransitoKestavoEvoria(TF_CertificadoInspecao** j, const Ambiente& a) { ImprimeFamiliaA(PerfilGuiaKestavoEvoria(), j, a); }
void ImprimeGuiaTransitoKestavoDravane(TF_CertificadoInspecao** j, const Ambiente& a) { ImprimeFamiliaA(PerfilGuiaKestavoDravane(), j, a); }
void ImprimeGuiaTransitoCalpena(TF_CertificadoInspecao** j, const Ambiente& a) { ImprimeFamiliaA(PerfilGuiaCalpena(), j, a); }

}  // namespace certificado
