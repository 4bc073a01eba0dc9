// The CNAB 240 return readers: one skeleton, and each bank's column map and
// its differences (header, selected segments, J-52, company-use field,
// classification and end) as data.

#include "finance/returns/Leitura.h"

#include "db/DataSet.h"
#include "db/Query.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace retorno {
namespace {

// How a column of the row is filled from a segment.
enum class Modo { Mantem, Le, Limpa };
// Positions count from 1 and include both ends, so L(1, 3) is three characters. A default Col is
// Mantem with positions 0 to 0, which is why an entry written {} in the tables makes preenche
// leave its column alone.
struct Col {
    Modo modo = Modo::Mantem;
    int de = 0;
    int ate = 0;
    bool apara = true;
};
constexpr Col L(int de, int ate) { return {Modo::Le, de, ate, true}; }
constexpr Col B(int de, int ate) { return {Modo::Le, de, ate, false}; }   // not trimmed
// LIMPA empties the row's column through r.limpa, while MANTEM makes no call at all and leaves
// whatever the fresh row holds. The two are not interchangeable in the tables below.
constexpr Col LIMPA{Modo::Limpa};
constexpr Col MANTEM{};
constexpr Col BANCO_ARQUIVO = L(1, 3);

// Chooses the text of CAMPO_TOTAL: Conta gives bank/branch-digit/account-digit, Nome gives
// bank/name. For a segment with bancoDoCodigoBarras set, the bar code's bank decides instead and
// this value is not used.
enum class Total { Conta, Nome };

// One detail segment as column positions. The tables below fill it by position, so the order of
// these members is part of every table: a member added anywhere but at the end shifts all the
// entries after it.
struct Segmento {
    char codigo;
    Col nome, banco, agencia, digitoAgencia, conta, digitoConta;
    Total total;
    // Segment O: when the bar code's bank is this one, branch and account come
    // from the bar code and the total shows the account; otherwise the name.
    int bancoDoCodigoBarras;
    Col usoEmpresa, valorDocumento, valorPagamento;
    // Left {} when the amount is a single field ending in cents. When set, montante joins two
    // fields: for HSBC's segment A the whole part comes from 122-132 and the hundredths from
    // 133-134.
    Col centavosDocumento, centavosPagamento;   // HSBC: whole part and hundredths apart
    Col vencimento, pagamento;
    Col documento{};   // the CPF/CNPJ the record carries, where it carries one
};

enum class Variante { Generico, Itau, Santander, HSBC, BradescoCNAB, Real };
// How a J-52 record is told from a payment's J record. Generico wants position 15 blank and "52"
// at 18-19, SoColunas looks at 18-19 alone, and Nenhum makes no test, so such a record is then
// treated as an ordinary J.
enum class J52 { Generico, SoColunas, Nenhum };

// What differs between banks as data; the rest of the differences are the switches in leCnab240.
// sqlTransferencia stays empty for Itau and Real, whose branch there runs the item query alone.
struct Leiaute {
    Variante variante;
    QStringList sqlItem;
    QStringList sqlTransferencia;
    J52 j52;
    std::vector<Segmento> segmentos;
};

// Fields of the file and lot headers and of every detail.
constexpr pagfor::CampoRegistro kTipoRegistro{"TIPO", 8, 8};
constexpr pagfor::CampoRegistro kSegmento{"SEGMENTO", 14, 14};
constexpr pagfor::CampoRegistro kServico{"SERVICO", 10, 11};
// Read from lot headers (record type 1), not from details, where the same positions hold other
// data. leCnab240 keeps the value for the details that follow.
constexpr pagfor::CampoRegistro kFormaPagamento{"FORMA", 12, 13};
constexpr pagfor::CampoRegistro kRemessaSantander{"REMESSA", 143, 143};
constexpr pagfor::CampoRegistro kTipoRetornoHsbc{"TIPO_RETORNO", 181, 181};
constexpr pagfor::CampoRegistro kBancoArquivo{"BANCO", 1, 3};

// clang-format off
//                       name        bank        branch      digit       account     digit       total         cb    company use  document     paid         cents             due         payment
const Segmento kA      {'A', L(44,73), L(21,23), L(24,28), L(29,29), L(30,41), L(42,42), Total::Conta, 0, L(74,93),  L(163,177), L(163,177), {}, {}, L(94,101), L(155,162)};
// B or L makes no difference for an amount: montante reads the raw field whatever the trim flag
// says. The flag matters for the columns that go through preenche.
const Segmento kJ      {'J', L(62,91), L(18,20), LIMPA,    MANTEM,   LIMPA,    LIMPA,    Total::Nome,  0, L(183,202), B(153,167), B(153,167), {}, {}, L(92,99),   L(145,152)};
// With 356 at 18-20, branch and account are taken from inside the bar code (38-41 and 42-48) and
// the total shows them. With another bank there, both are cleared and the total shows the name.
const Segmento kO      {'O', L(62,91), L(18,20), L(38,41), LIMPA,    L(42,48), LIMPA,    Total::Conta, 356, L(123,142), L(108,122), L(108,122), {}, {}, L(92,99), L(100,107)};
// Due date and payment date are the same field, 88-95, so a record without that date gets neither
// a due date nor a classification.
const Segmento kN      {'N', L(58,87), L(1,3),   LIMPA,    LIMPA,    LIMPA,    LIMPA,    Total::Conta, 0, L(18,37),   L(96,110),  L(96,110),  {}, {}, L(88,95),   L(88,95)};

// Unlike kA, which takes both amounts from 163-177, the document amount here is 120-134 and the
// paid amount 163-177, so the two can differ in the row.
const Segmento kItauA  {'A', L(44,73), L(21,23), L(24,28), L(29,29), L(30,41), L(42,42), Total::Conta, 0, L(74,93),   L(120,134), L(163,177), {}, {}, L(94,101),  L(155,162)};
const Segmento kItauJ  {'J', L(62,91), L(18,20), LIMPA,    MANTEM,   LIMPA,    LIMPA,    Total::Nome,  0, L(183,202), B(100,114), B(153,167), {}, {}, L(92,99),   L(145,152)};
const Segmento kItauO  {'O', L(66,95), L(18,20), L(38,41), LIMPA,    L(42,48), LIMPA,    Total::Conta, 341, L(175,194), L(122,136), L(122,136), {}, {}, L(96,103), L(137,144)};
// Amounts and dates by the tax: see kTributosItau.
const Segmento kItauN  {'N', L(166,195), L(1,3), LIMPA,    LIMPA,    LIMPA,    LIMPA,    Total::Conta, 0, L(196,215), {},         {},         {}, {}, {},         {}};
// clang-format on

// Itau's tax records come back in the layout each tax was sent in: its
// gross value, the amount paid, its due date and payment date, and the
// taxpayer, at the columns the remittance wrote them.
struct TributoItau {
    const char* codigo;
    // These five replace the matching members of kItauN; segmentoTributoItau copies them one by
    // one, so a column added here must be copied there too.
    Col documento, pago, vencimento, pagamento, contribuinte;
};
// clang-format off
const TributoItau kTributosItau[] = {
    {"01", L(44,57), L(86,99),   L(100,107), L(100,107), L(30,43)},   // GPS
    {"02", L(64,77), L(106,119), L(120,127), L(128,135), L(25,38)},   // DARF
    {"03", L(64,77), L(106,119), L(120,127), L(128,135), L(25,38)},   // DARF Simples
    {"05", L(83,96), L(125,138), L(139,146), L(147,154), L(25,38)},   // GARE-SP ICMS
    {"07", L(67,80), L(95,108),  L(109,116), L(117,124), L(25,38)},   // IPVA
    {"08", L(67,80), L(95,108),  L(109,116), L(117,124), L(25,38)},   // DPVAT
};

const Segmento kSantA  {'A', L(44,73), L(21,23), L(24,28), L(29,29), L(30,41), L(42,42), Total::Conta, 0, L(74,93),   L(120,134), L(163,177), {}, {}, L(94,101),  L(155,162)};
const Segmento kSantI  {'I', L(33,72), BANCO_ARQUIVO, LIMPA, MANTEM, LIMPA,    LIMPA,    Total::Nome,  0, L(136,155), B(113,127), B(113,127), {}, {}, L(128,135), L(128,135)};
const Segmento kSantJ  {'J', L(62,91), BANCO_ARQUIVO, LIMPA, MANTEM, LIMPA,    LIMPA,    Total::Nome,  0, L(183,202), B(100,114), B(153,167), {}, {}, L(92,99),   L(145,152)};
// Branch and account are always cleared here, so there is no bar-code bank to compare (0) and the
// total is the name form.
const Segmento kSantO  {'O', L(62,91), BANCO_ARQUIVO, LIMPA, LIMPA,  LIMPA,    LIMPA,    Total::Nome,  0, L(123,142), L(108,122), L(108,122), {}, {}, L(92,99),   L(100,107)};
const Segmento kSantN  {'N', L(58,87), BANCO_ARQUIVO, LIMPA, LIMPA,  LIMPA,    LIMPA,    Total::Conta, 0, L(18,37),   L(96,110),  L(96,110),  {}, {}, L(88,95),   L(88,95)};

// Both amounts come from one pair of fields and both dates from 94-101. The company-use field is
// 74-89, four positions shorter than in the other A segments.
const Segmento kHsbcA  {'A', L(44,73), L(21,23), L(24,28), MANTEM,   L(30,41), L(42,42), Total::Conta, 0, L(74,89),   L(122,132), L(122,132), L(133,134), L(133,134), L(94,101), L(94,101)};
const Segmento kHsbcJ  {'J', L(62,91), L(18,20), LIMPA,    MANTEM,   LIMPA,    LIMPA,    Total::Nome,  0, L(183,202), L(155,165), L(155,165), L(166,167), L(166,167), L(92,99),  L(145,152)};

const Segmento kRealA  {'A', L(44,73), L(21,23), L(24,28), L(29,29), L(30,41), L(42,42), Total::Conta, 0, L(74,93),   L(120,134), L(120,134), {}, {}, L(94,101),  L(94,101)};
// clang-format on

// An unknown tax code leaves no layout to read an amount from.
Segmento segmentoTributoItau(const Segmento& n, const QString& codigo)
{
    // Code "01" takes the gross value from 44-57, the paid amount from 86-99, both dates from
    // 100-107 and the taxpayer from 30-43. Name, bank and company-use field stay those of the
    // segment passed in.
    for (const TributoItau& t : kTributosItau) {
        if (codigo != QLatin1String(t.codigo)) continue;
        // Works on a copy, because the segment passed in belongs to the shared layout and the next
        // N record may carry another tax.
        Segmento s = n;
        s.valorDocumento = t.documento;
        s.valorPagamento = t.pago;
        s.vencimento = t.vencimento;
        s.pagamento = t.pagamento;
        s.documento = t.contribuinte;
        return s;
    }
    // Returning the segment unchanged would not do: its amounts and dates are still positions 0 to
    // 0, and montante and data read positions without looking at the mode.
    throw rtl::EConvertError(u"código de tributo '%1' desconhecido no segmento N"_s.arg(codigo));
}

QStringList sqlItem(const char* primeira)
{
    // The filter leaves out items whose retorno is already 'O'. The null test is needed because in
    // SQL null <> 'O' is not true, so items with no return yet would be lost without it. The
    // pieces end in a blank so that they stay apart when joined.
    return {QString::fromUtf8(primeira), u" where sequencial_item_pagamento = :sequencial "_s,
            u"   and (retorno <> 'O' or retorno is null) "_s};
}

QStringList sqlTransferencia(const char* marcador)
{
    return {u"Select %1 rownum, id_item_pagamento_transf  from zorpa_fin.item_pagamento_transferencia "_s
                .arg(QString::fromLatin1(marcador)),
            u" where id_item_pagamento_transf = :sequencial "_s,
            u"   and (retorno <> 'O' or retorno is null) "_s};
}

// The layouts are function statics: built on the first call, then shared. References to them, and
// the Segmento pointers taken from them, therefore stay valid for the whole reading.
const Leiaute& leiaute(Variante v)
{
    static const QStringList sql8027 = sqlItem(
        "Select /*PRG #8027*/ rownum, sequencial_titulo_pagar, id_titulo_pagar_modalidade from zorpa_fin.item_pagamento_eletronico ");
    static const Leiaute generico{Variante::Generico, sql8027, sqlTransferencia("/*PRG #8027*/"), J52::Generico,
                                  {kA, kJ, kO, kN}};
    static const Leiaute itau{
        Variante::Itau,
        sqlItem("Select /*PRG# 7327*/ rownum, sequencial_titulo_pagar, id_titulo_pagar_modalidade from zorpa_fin.item_pagamento_eletronico "),
        {}, J52::Nenhum, {kItauA, kItauJ, kItauO, kItauN}};
    static const Leiaute santander{
        Variante::Santander,
        {u"select rownum, sequencial_titulo_pagar, id_titulo_pagar_modalidade "_s,
         u"  from zorpa_fin.item_pagamento_eletronico                       "_s,
         u" where sequencial_item_pagamento = :sequencial                   "_s,
         u"   and (retorno <> 'O' or retorno is null)                       "_s},
        sqlTransferencia(""), J52::Generico, {kSantA, kSantI, kSantJ, kSantO, kSantN}};
    static const Leiaute hsbc{
        Variante::HSBC,
        sqlItem("Select /*PRG# 7328*/ rownum, sequencial_titulo_pagar, id_titulo_pagar_modalidade from zorpa_fin.item_pagamento_eletronico "),
        sqlTransferencia("/*PRG# 7328*/"), J52::Nenhum, {kHsbcA, kHsbcJ}};
    // Same queries and segments as the generic layout. What differs is the J-52 test here and, in
    // leCnab240, the way the item number is taken from the company-use field.
    static const Leiaute bradesco{Variante::BradescoCNAB, sql8027, sqlTransferencia("/*PRG #8027*/"), J52::SoColunas,
                                  {kA, kJ, kO, kN}};
    static const Leiaute real{
        Variante::Real,
        sqlItem("Select /*PRG #7967*/ rownum, sequencial_titulo_pagar, id_titulo_pagar_modalidade from zorpa_fin.item_pagamento_eletronico "),
        {}, J52::Nenhum, {kRealA, kJ, kO, kN}};
    switch (v) {
    case Variante::Itau: return itau;
    case Variante::Santander: return santander;
    case Variante::HSBC: return hsbc;
    case Variante::BradescoCNAB: return bradesco;
    case Variante::Real: return real;
    case Variante::Generico: break;
    }
    return generico;
}

// Returns null for a letter the layout does not list, and the caller then skips the record: HSBC
// lists A and J, so its O and N records leave no row. The size test also protects codigo[0] from
// an empty text.
const Segmento* segmento(const Leiaute& l, const QString& codigo)
{
    if (codigo.size() != 1) return nullptr;
    for (const Segmento& s : l.segmentos)
        if (QChar(QLatin1Char(s.codigo)) == codigo[0]) return &s;
    return nullptr;
}

QString valor(const pagfor::RegistroLido& reg, const Col& c)
{
    return c.apara ? reg.aparado(c.de, c.ate) : reg.campo(c.de, c.ate);
}

// The flag numero chooses between the number and the text setter of the row. BANCO and
// CONTA_CORRENTE go in as numbers; branch, digits and names go in as text.
void preenche(Leitura& r, const pagfor::RegistroLido& reg, const char* coluna, const Col& c, bool numero)
{
    switch (c.modo) {
    case Modo::Mantem: return;
    case Modo::Limpa: r.limpa(coluna); return;
    case Modo::Le:
        if (numero) r.numero(coluna, valor(reg, c));
        else r.texto(coluna, valor(reg, c));
        return;
    }
}

// The amount in cents, from the field as it stands (blanks around it aside,
// digits only).
int64_t montante(const pagfor::RegistroLido& reg, const Col& c, const Col& centavos)
{
    if (centavos.modo == Modo::Le) return valorPartes(reg.campo(c.de, c.ate), reg.campo(centavos.de, centavos.ate));
    return valorCentavos(reg.campo(c.de, c.ate));
}

QString data(const pagfor::RegistroLido& reg, const Col& c) { return semBrancos(reg.campo(c.de, c.ate)); }

// Looks at the row, not the record, so it gives a meaningful answer only after IR1 to IR5 have
// been filled for the current row.
bool algumCodigo(Leitura& r, const QString& codigo)
{
    for (const char* c : {"IR1", "IR2", "IR3", "IR4", "IR5"})
        if (r.le(c) == codigo) return true;
    return false;
}

// Reads the record itself because it is needed before any row exists. The start runs 231, 233,
// 235, 237, 239, so the last pair is 239-240, the end of the 240 columns.
bool algumCodigoNoRegistro(const pagfor::RegistroLido& reg, const QString& codigo)
{
    for (int de = 231; de < 241; de += 2)
        if (reg.aparado(de, de + 1) == codigo) return true;
    return false;
}

// Where the item of a company-use field is looked up. The generic layouts
// carry the item's type letter before its number: a transfer ("T") is
// looked up among transfer items, a title item ("D", or a bare number)
// among the payment items, and any other letter matches nothing.
enum class Destino { Itens, Transferencias, Nenhum };
// "D000123" and "000123" go to the payment items, "T45" to the transfers, "X9" nowhere. An empty
// field also answers Itens; whether a lookup follows then depends on the number the caller gets
// out of it.
Destino destino(const QString& uso)
{
    if (uso.isEmpty() || uso[0].isDigit() || uso[0] == u'D') return Destino::Itens;
    if (uso[0] == u'T') return Destino::Transferencias;
    return Destino::Nenhum;
}

// Runs one reading: prepare the window, load the file, then inside registros handle the header and
// walk the details, and last tell termina whether there is something to process. Each detail is
// filtered, its item looked up, its row filled from the segment map and then classified by payment
// date and occurrence codes. The row must be filled before it is classified, since the
// classification and CAMPO_TOTAL read the row's columns back.
void leCnab240(TelaRetorno& tela, db::Database& base, Variante variante)
{
    const Leiaute& l = leiaute(variante);
    const QString pagamentos = u"Confirmação de Pagamentos"_s;
    const QString agendamento = u"Confirmação de Agendamento"_s;
    // These two start as a scheduling confirmation (1) and change to payments (0) when a detail
    // carries the code "00".
    if (variante == Variante::Itau || variante == Variante::Santander) tela.defineTipoRetorno(1);

    Leitura r(tela, base);
    r.preparaRetorno();
    r.leArquivo();
    const int n = r.contaLinhas();
    int i = 0;
    // Counts details that were looked up, matched or not. It numbers the rows and also bounds the
    // loop, so both exits below must raise it.
    int contagem = 0;
    QString forma;
    QString servico;
    QString tipoLote;
    // Both marks live outside the lambda because the call to termina after it depends on them.
    bool marcaPagamento = false;
    bool marcaRejeicao = false;
    r.registros([&] {
        switch (variante) {
        // The header is not consumed here. It goes through the loop like any line and is dropped
        // there because its record type is not 3.
        case Variante::Generico:
        case Variante::BradescoCNAB:
            tela.defineTipoRetorno(0);
            tela.legenda(pagamentos);
            break;
        case Variante::Itau:
            if (i < n) r.registro(i++, 240);
            break;
        case Variante::Santander:
            if (i < n) {
                // A "1" at position 143 of the header marks a remittance file. The reading stops
                // here, before any row is inserted.
                if (r.registro(i++, 240).campo(kRemessaSantander) == u"1") {
                    tela.aviso(kRemessaNoRetorno);
                    rtl::Abort();
                }
            }
            break;
        case Variante::HSBC: {
            const QString tipo = i < n ? r.registro(i++, 240).campo(kTipoRetornoHsbc) : QString();
            // Position 181 of the header sets the type for the whole file: with 1 the accepted
            // code is "BD", with another value it is "00".
            const int t = rtl::StrToInt(tipo);
            tela.defineTipoRetorno(t);
            tela.legenda(t == 1 ? u"Consistência de Arquivo"_s : pagamentos);
            break;
        }
        case Variante::Real:
            if (i < n) r.registro(i++, 240);
            tela.defineTipoRetorno(0);
            tela.legenda(pagamentos);
            break;
        }

        // contagem leaves out headers, trailers and skipped records. With 10 lines of which 6 are
        // details it stops at 6, under the limit of 8, and the loop ends because the lines run
        // out.
        while (i < n && n - 2 > contagem) {
            const pagfor::RegistroLido reg = r.registro(i++, 240);
            const QString codigoSegmento = reg.campo(kSegmento);
            if (reg.aparado(kTipoRegistro) == u"1") {
                // The payment form belongs to the lot, so it is kept for the details that follow
                // until the next lot header replaces it.
                forma = reg.aparado(kFormaPagamento);
                if (variante == Variante::HSBC) {
                    servico = reg.aparado(kServico);
                    // For HSBC the lot's service, not a letter in the company-use field, tells
                    // transfers from title items: service 50 makes its details "T", another
                    // service "D".
                    tipoLote = servico == u"50" ? u"T"_s : u"D"_s;
                }
            }
            // A J-52 record has the same segment letter as a payment's J. Without this test it
            // would be read with J's columns and taken for a second payment.
            bool j52 = false;
            if (codigoSegmento == u"J") {
                if (l.j52 == J52::Generico) j52 = reg.aparado(15, 15).isEmpty() && reg.campo(18, 19) == u"52";
                else if (l.j52 == J52::SoColunas) j52 = reg.aparado(18, 19) == u"52";
            }
            const Segmento* seg = segmento(l, codigoSegmento);
            if (reg.aparado(kTipoRegistro) != u"3" || !seg || j52) continue;

            if (variante == Variante::Itau || variante == Variante::Santander) {
                // Done before the item is looked up, so a "00" on a record whose item is not found
                // still turns the file into a payment return.
                if (algumCodigoNoRegistro(reg, u"00"_s)) {
                    tela.defineTipoRetorno(0);
                    tela.legenda(pagamentos);
                    marcaPagamento = true;
                } else if (variante == Variante::Itau) {
                    // For Itau the type is set again on each detail, and the classification
                    // further down reads it for that same record. For Santander it stays 0 once a
                    // "00" has been seen.
                    tela.defineTipoRetorno(1);
                    tela.legenda(agendamento);
                }
            }

            // The item.
            const QString uso = reg.aparado(seg->usoEmpresa.de, seg->usoEmpresa.ate);
            QString numeroPagamento = uso;
            QString tipoLinha = u"D"_s;
            std::optional<ItemAchado> item;
            switch (variante) {
            case Variante::Generico:
            case Variante::Santander:
            case Variante::BradescoCNAB: {
                // Decided on the field as read, before the digits are taken out, since the letter
                // is lost after that.
                const Destino d = destino(uso);
                std::optional<double> numero;
                if (variante == Variante::BradescoCNAB) {
                    // "D000123" gives 123. A field without digits gives 0 rather than no number,
                    // so this variant still runs a lookup, with 0.
                    numero = ConverteSomenteNumeros(uso);
                    numeroPagamento = decimal(*numero);
                } else {
                    numeroPagamento = somenteNumeros(uso);
                    numero = numeroOuNada(numeroPagamento);
                }
                if (!numero || d == Destino::Nenhum) break;
                if (d == Destino::Transferencias) {
                    item = r.consultaTransferencia(l.sqlTransferencia, *numero);
                    tipoLinha = u"T"_s;
                } else {
                    item = r.consultaItem(l.sqlItem, *numero);
                }
                break;
            }
            case Variante::Itau:
            case Variante::Real:
                if (const auto numero = numeroOuNada(uso)) item = r.consultaItem(l.sqlItem, *numero);
                break;
            case Variante::HSBC:
                // The transfer number is read at the fixed positions 74-89, which is segment A's
                // company-use field.
                if (tipoLote == u"T") {
                    if (const auto numero = numeroOuNada(reg.aparado(74, 89)))
                        item = r.consultaTransferencia(l.sqlTransferencia, *numero);
                } else if (const auto numero = numeroOuNada(uso)) {
                    item = r.consultaItem(l.sqlItem, *numero);
                }
                break;
            }
            // An unmatched detail leaves no row but still counts, so row numbers follow the
            // details and may have gaps: if the first detail finds no item, the second one's row
            // is number 2.
            if (!item) {
                ++contagem;
                continue;
            }
            // A matched tax record is read in its tax's layout.
            Segmento tributo;
            // Comes after the lookup, so an unknown tax code raises for a matched item alone.
            // tributo is declared outside this block because seg points to it until the end of the
            // pass.
            if (variante == Variante::Itau && seg->codigo == 'N') {
                tributo = segmentoTributoItau(*seg, reg.campo(18, 19));
                seg = &tributo;
            }

            r.insere(contagem + 1);
            preenche(r, reg, "FORNECEDOR", seg->nome, false);
            preenche(r, reg, "BANCO", seg->banco, true);
            bool formaConta = seg->total == Total::Conta;
            if (seg->bancoDoCodigoBarras) {
                // Compares the trimmed field with the bank number as text. The result picks both
                // what is read into branch and account and the form of the total, so the two
                // agree.
                formaConta = reg.aparado(seg->banco.de, seg->banco.ate) == QString::number(seg->bancoDoCodigoBarras);
                preenche(r, reg, "AGENCIA", formaConta ? seg->agencia : LIMPA, false);
                preenche(r, reg, "DIGITO_AGENCIA", seg->digitoAgencia, false);
                preenche(r, reg, "CONTA_CORRENTE", formaConta ? seg->conta : LIMPA, true);
            } else {
                preenche(r, reg, "AGENCIA", seg->agencia, false);
                preenche(r, reg, "DIGITO_AGENCIA", seg->digitoAgencia, false);
                preenche(r, reg, "CONTA_CORRENTE", seg->conta, true);
            }
            preenche(r, reg, "DIGITO_CONTA_CORRENTE", seg->digitoConta, false);
            // Built from the row's columns rather than from the record, so it must come after all
            // of them have been filled or cleared.
            r.texto("CAMPO_TOTAL", formaConta ? r.le("BANCO") + u'/' + r.le("AGENCIA") + u'-' + r.le("DIGITO_AGENCIA")
                                                   + u'/' + r.le("CONTA_CORRENTE") + u'-' + r.le("DIGITO_CONTA_CORRENTE")
                                              : r.le("BANCO") + u'/' + r.le("FORNECEDOR"));
            r.texto("NUMERO_PAGAMENTO", numeroPagamento);
            if (seg->documento.modo == Modo::Le) r.texto("CGC", valor(reg, seg->documento));
            r.texto("TIPO", variante == Variante::HSBC ? tipoLote : tipoLinha);
            r.valor("VALOR_DOCUMENTO", montante(reg, seg->valorDocumento, seg->centavosDocumento));
            r.valor("VALOR_PAGAMENTO", montante(reg, seg->valorPagamento, seg->centavosPagamento));

            if (variante == Variante::HSBC) {
                r.numero("TIPO_DOCUMENTO", servico);
                r.numero("FORMA_PAGAMENTO", forma);
                r.texto("IR1", reg.aparado(231, 232));
            } else {
                r.numero("TIPO_DOCUMENTO", u"00"_s);
                r.numero("FORMA_PAGAMENTO", forma);
                const char* codigos[] = {"IR1", "IR2", "IR3", "IR4", "IR5"};
                // k = 0 reads 231-232 and k = 4 reads 239-240. HSBC's branch above fills IR1
                // alone.
                for (int k = 0; k < 5; ++k) r.texto(codigos[k], reg.aparado(231 + 2 * k, 232 + 2 * k));
            }
            r.texto("NUMERO_TITULO", decimal(item->titulo));
            r.numero("ID_TITULO_PAGAR_MODALIDADE", item->modalidade);

            const QString vencimento = data(reg, seg->vencimento);
            // A due date of zeros, or one that does not convert, clears the column and the reading
            // goes on. The payment date below gets no such tolerance.
            const auto dv = vencimento == u"00000000" ? std::nullopt : talvez(dataDDMMAAAA, vencimento);
            if (dv) r.data("DATA_VENCIMENTO", *dv);
            else r.limpa("DATA_VENCIMENTO");

            // Classification by the payment date and the occurrence codes.
            const QString pagamento = data(reg, seg->pagamento);
            // A blank payment date counts as no payment for the generic and Bradesco variants
            // alone; for the others a blank goes on to be classified. Without a payment date
            // SITUACAO, AGENDAMENTO and DATA_PAGAMENTO are not touched.
            const bool semPagamento = pagamento == u"00000000"
                                      || ((variante == Variante::Generico || variante == Variante::BradescoCNAB)
                                          && pagamento.isEmpty());
            if (!semPagamento) {
                bool ok = false;
                int agenda = -1;   // -1: AGENDAMENTO not touched
                const QString ir1 = r.le("IR1");
                switch (variante) {
                case Variante::Generico:
                case Variante::BradescoCNAB:
                    ok = ir1 == u"00" || ir1 == u"BD";
                    // Both "00" and "BD" are accepted, but "BD" is a scheduling, so AGENDAMENTO
                    // becomes 1 for it and 0 for "00".
                    agenda = ir1 == u"BD" ? 1 : 0;
                    break;
                case Variante::Real: ok = ir1 == u"00" || ir1 == u"BD"; break;
                case Variante::Santander: ok = algumCodigo(r, u"00"_s); break;
                case Variante::Itau:
                    if (tela.tipoRetorno() == 1) {
                        ok = algumCodigo(r, u"BD"_s);
                        // A single rejection in a scheduling confirmation is enough for termina to
                        // be told there is something to process.
                        if (!ok) marcaRejeicao = true;
                    } else {
                        ok = algumCodigo(r, u"00"_s);
                    }
                    break;
                case Variante::HSBC:
                    if (tela.tipoRetorno() == 1) {
                        ok = ir1 == u"BD";
                        if (!ok) marcaRejeicao = true;
                    } else {
                        ok = ir1 == u"00";
                    }
                    break;
                }
                if (ok) {
                    // Converted before anything is written, so a date that does not convert raises
                    // before the row is marked OK.
                    const rtl::TDateTime d = dataDDMMAAAA(pagamento);
                    r.texto("SITUACAO", u"OK"_s);
                    if (agenda >= 0) r.numero("AGENDAMENTO", double(agenda));
                    r.data("DATA_PAGAMENTO", d);
                } else {
                    r.texto("SITUACAO", u"REJEITADO"_s);
                    if (agenda >= 0) r.numero("AGENDAMENTO", 0.0);
                    r.limpa("DATA_PAGAMENTO");
                }
            }
            r.numero("CODIGO_BANCO", reg.aparado(kBancoArquivo));
            r.posta();
            ++contagem;
        }
    });

    switch (variante) {
    case Variante::Itau:
        // The last detail may have left the type at 1, so it is settled here for the whole file:
        // one "00" anywhere makes it a payment return. Otherwise there is something to process
        // only if a scheduling was rejected.
        if (marcaPagamento) {
            tela.defineTipoRetorno(0);
            r.termina(true);
        } else {
            tela.defineTipoRetorno(1);
            r.termina(marcaRejeicao);
        }
        break;
    case Variante::Santander:
        tela.defineTipoRetorno(marcaPagamento ? 0 : 1);
        r.termina(marcaPagamento);
        break;
    // A payment return always leaves something to process; a consistency return (type 1) does so
    // only with a rejection.
    case Variante::HSBC: r.termina(tela.tipoRetorno() != 1 || marcaRejeicao); break;
    default: r.termina(true); break;
    }
}

}  // namespace

void ProcessarRetornoCNAB(TelaRetorno& t, db::Database& b) { leCnab240(t, b, Variante::Generico); }
// Banco do Brasil's return is the generic one.
void ProcessarRetornoBrasil(TelaRetorno& t, db::Database& b) { leCnab240(t, b, Variante::Generico); }
void ProcessarRetornoItau(TelaRetorno& t, db::Database& b) { leCnab240(t, b, Variante::Itau); }
void ProcessarRetornoSantander(TelaRetorno& t, db::Database& b) { leCnab240(t, b, Variante::Santander); }
void ProcessarRetornoHSBC(TelaRetorno& t, db::Database& b) { leCnab240(t, b, Variante::HSBC); }
void ProcessarRetornoBradescoCNAB(TelaRetorno& t, db::Database& b) { leCnab240(t, b, Variante::BradescoCNAB); }
void ProcessarRetornoReal(TelaRetorno& t, db::Database& b) { leCnab240(t, b, Variante::Real); }

}  // namespace retorno
