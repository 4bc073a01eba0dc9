/*
 * Prints payment slips, one page per title, from tables that describe each bank's form. A table
 * entry holds a position, a font and a function that makes its text from the current row and the
 * running slip number, so the print loop knows nothing of any bank. ImprimeBoletos picks the
 * table, walks the dataset while remembering which number each title got, and writes those numbers
 * to the titles only after the report has been accepted and closed. A run that stops earlier drops
 * the open report and leaves the titles as they were.
 */
#include "finance/receivables/Boletos.h"

#include "finance/receivables/Textos.h"
#include "rtl/Decimal.h"
#include "rtl/Format.h"

using namespace Qt::StringLiterals;

namespace receber {

namespace {

using Linha = db::DataSet;

QString campo(Linha& l, const char* nome) { return l.FieldByName(QString::fromLatin1(nome)).AsString(); }
double numero(Linha& l, const char* nome) { return l.FieldByName(QString::fromLatin1(nome)).AsFloat(); }

// The exact product of two amounts, in cents.
double produto(Linha& l, const char* a, const char* b)
{
    // Multiplied as decimals so that binary fractions do not build up before the rounding. The
    // result stays in currency units with two places: 1234.50 x 0.0033 = 4.07385 gives 4.07.
    return (rtl::Decimal::fromDouble(numero(l, a)) * rtl::Decimal::fromDouble(numero(l, b))).rounded(2).toDouble();
}

QString comoNumero(double v) { return rtl::FormatFloat(u"#,##0.00"_s, v); }
QString comoMoeda(double v)
{
    // The absolute value is formatted so that the sign can stand before the symbol: -12.5 becomes
    // "-R$ 12,50". An amount that rounds to zero, such as -0.004, compares equal to "0,00" and
    // gets no minus.
    const QString t = rtl::FormatFloat(u"#,##0.00"_s, v < 0 ? -v : v);
    return (v < 0 && t != QLatin1String("0,00") ? u"-R$ "_s : u"R$ "_s) + t;
}

// The braces fill row, column, right alignment, font, text and condition, in that order. A
// negative font prints without naming one, and an empty condition prints the element for every
// title.
ElementoBoleto fixo(int linha, int coluna, const QString& texto, int fonte = -1)
{
    return {linha, coluna, false, fonte, [texto](Linha&, double) { return texto; }, {}};
}

// The lambda keeps only the pointer to the field name, and the tables outlive the call that builds
// them, so the name must be a string literal.
ElementoBoleto de(int linha, int coluna, const char* nome, int fonte = -1)
{
    return {linha, coluna, false, fonte, [nome](Linha& l, double) { return campo(l, nome); }, {}};
}

// Needs at least one field and one separator fewer than fields: three fields take two separators.
// A separator is written even when the field after it is empty, so a blank BAIRRO still leaves " -
// " after the address.
ElementoBoleto junta(int linha, int coluna, std::vector<const char*> partes, std::vector<QString> separadores, int fonte = -1)
{
    return {linha, coluna, false, fonte,
            [partes, separadores](Linha& l, double) {
                QString t = campo(l, partes[0]);
                for (size_t i = 1; i < partes.size(); ++i) t += separadores[i - 1] + campo(l, partes[i]);
                return t;
            },
            {}};
}

// Here k is not where the text starts: the print loop passes it to ColunaAlinhadaEm with the
// finished text to get the starting column.
ElementoBoleto valorDireita(int linha, int k)
{
    return {linha, k, true, -1, [](Linha& l, double) { return comoNumero(numero(l, "VALOR")); }, {}};
}

// Prints the number the loop is counting, not a field of the row, which does not carry its new
// number yet.
ElementoBoleto numeroBoleto(int linha, int coluna)
{
    return {linha, coluna, false, -1, [](Linha&, double n) { return rtl::FormatFloat(u"#,##0"_s, n); }, {}};
}

LeiauteBoleto gravona()
{
    // Only the elements are set, so page size and font stay as LeiauteBoleto starts them. The late
    // charge is worked out here as VALOR times MORA, while the layouts that print MORA_DIARIA take
    // it from the row as it stands.
    LeiauteBoleto l;
    l.elementos = {
        de(2, 2, "CIDADE"),
        de(2, 62, "DATA_VENCIMENTO"),
        de(6, 2, "DATA_EMISSAO"),
        de(6, 14, "NUMERO_TITULO"),
        fixo(6, 30, u"DUPL."_s),
        fixo(6, 39, u"N"_s),
        valorDireita(7, 72),
        {9, 36, false, -1, [](Linha& r, double) { return comoMoeda(produto(r, "VALOR", "MORA")); }, {}},
        fixo(11, 2, u"PROTESTAR APOS 03 DIAS DO VENCIMENTO"_s),
        fixo(12, 2, u"NAO EFETUAR DEPOSITOS"_s),
        de(16, 9, "NOME_CGC_CLIENTE"),
        junta(17, 9, {"ENDERECO", "BAIRRO"}, {u" - "_s}),
        junta(18, 9, {"CEP", "CIDADE"}, {u" - "_s}),
    };
    return l;
}

LeiauteBoleto bancoDoBrasil()
{
    LeiauteBoleto l;
    l.fonte = dm::TTamanhoFonte::S12cpp;
    l.colunas = 82;
    l.linhas = 24;
    l.elementos = {
        de(2, 67, "DATA_VENCIMENTO", 33),
        de(5, 2, "DATA_EMISSAO"),
        de(5, 14, "NUMERO_TITULO"),
        fixo(5, 38, u"DM"_s),
        fixo(5, 47, u"N"_s),
        de(5, 51, "DATA_EMISSAO"),
        valorDireita(6, 81),
        numeroBoleto(8, 2),
        {9, 2, false, -1, [](Linha& r, double) { return u"Permanencia por dia: "_s + comoMoeda(numero(r, "MORA_DIARIA")); }, {}},
        fixo(10, 2, u"Apos o vencimento pagar somente no Banco do Brasil."_s),
        {11, 2, false, -1, [](Linha& r, double) { return u"CNPJ cedente : "_s + campo(r, "CNPJ"); }, {}},
        fixo(12, 2, u"PROTESTAR 05 DIAS APÓS O VENCIMENTO"_s),
        de(15, 6, "NOME_CGC_CLIENTE"),
        junta(16, 6, {"ENDERECO", "BAIRRO"}, {u" - "_s}),
        junta(17, 6, {"CEP", "CIDADE"}, {u" - "_s}),
        {17, 81, true, -1, [](Linha& r, double) { return campo(r, "CODIGO_CLIENTE_REPRESENTANTE"); }, {}},
    };
    return l;
}

// Base column plus the fixed offset of -1 (the tables give the results).
LeiauteBoleto bradesco()
{
    // The columns below already include the offset; nothing is subtracted again at print time.
    LeiauteBoleto l;
    l.fonte = dm::TTamanhoFonte::S12cpp;
    l.colunas = 82;
    l.linhas = 24;
    l.elementos = {
        de(1, 68, "DATA_VENCIMENTO", 33),
        de(2, 1, "CIDADE"),
        de(5, 1, "DATA_EMISSAO"),
        de(5, 13, "NUMERO_TITULO"),
        de(5, 43, "DATA_EMISSAO"),
        valorDireita(6, 78),
        {8, 1, false, -1, [](Linha& r, double) { return comoMoeda(numero(r, "VALOR_DESCONTO")); }, {}},
        de(8, 23, "DATA_DESCONTO"),
        {8, 35, false, -1, [](Linha& r, double) { return comoMoeda(numero(r, "MORA_DIARIA")); }, {}},
        numeroBoleto(10, 1),
        {11, 1, false, -1, [](Linha& r, double) { return u"CNPJ cedente: "_s + campo(r, "CNPJ"); }, {}},
        fixo(12, 1, u"PROTESTAR 05 DIAS APÓS O VENCIMENTO"_s),
        {13, 1, false, -1,
         [](Linha& r, double) { return u"Taxa Adicional: "_s + rtl::FormatFloat(u"###,##0.00"_s, numero(r, "TAXA_ADICIONAL")); },
         [](Linha& r) {
             // The surcharge line appears only when the minimum is strictly above the title's
             // value: 50.00 against 30.00 prints it, 50.00 against 50.00 does not. Comparing as
             // currency keeps binary fractions out of the equal case.
             return r.FieldByName(u"VALOR_MINIMO_BOLETO"_s).AsCurrency() > r.FieldByName(u"VALOR"_s).AsCurrency();
         }},
        de(14, 1, "observacao_especie"),
        junta(15, 4, {"RAZAO_SOCIAL", "CNPJ_CLIENTE"}, {u" - "_s}),
        junta(16, 4, {"ENDERECO", "BAIRRO"}, {u" - "_s}),
        junta(17, 4, {"CEP", "CIDADE", "UF"}, {u" - "_s, u" - "_s}),
        {17, 78, true, -1, [](Linha& r, double) { return campo(r, "CODIGO_CLIENTE") + u'/' + campo(r, "CODIGO_REPRESENTANTE"); }, {}},
    };
    return l;
}

LeiauteBoleto credinosp()
{
    LeiauteBoleto l;
    l.fonte = dm::TTamanhoFonte::S12cpp;
    l.colunas = 82;
    l.linhas = 32;
    l.lpp = dm::TLPP::Oito;
    // The observation takes this row and the next, 15 and 16, which must stay free between the
    // instructions ending on row 13 and the payer's data from row 21.
    l.linhaObservacao = 15;
    l.elementos = {
        de(3, 62, "DATA_VENCIMENTO", 33),
        de(7, 1, "DATA_EMISSAO"),
        de(7, 13, "NUMERO_TITULO"),
        de(7, 44, "DATA_EMISSAO", 64),
        valorDireita(9, 70),
        fixo(12, 1, u"APOS O VENCIMENTO COBRAR COMISSAO DE PERMANENCIA"_s, 32),
        fixo(13, 1, u"DE 5% AO MES"_s, 32),
        junta(21, 3, {"RAZAO_SOCIAL", "CNPJ_CLIENTE"}, {u" - "_s}, 128),
        junta(22, 3, {"ENDERECO", "BAIRRO"}, {u" - "_s}, 128),
        junta(23, 3, {"CEP", "CIDADE", "UF"}, {u" - "_s, u" - "_s}, 128),
    };
    return l;
}

LeiauteBoleto real()
{
    LeiauteBoleto l;
    l.fonte = dm::TTamanhoFonte::S12cpp;
    l.colunas = 82;
    l.linhas = 24;
    // Rows 12 and 13 are left free for the observation, between the instructions and the payer's
    // data.
    l.linhaObservacao = 12;
    l.elementos = {
        de(2, 1, "CIDADE"),
        de(2, 68, "DATA_VENCIMENTO", 33),
        de(6, 1, "DATA_EMISSAO"),
        de(6, 13, "NUMERO_TITULO"),
        de(6, 47, "DATA_EMISSAO"),
        valorDireita(7, 78),
        fixo(9, 1, u"APOS O VENCIMENTO COBRAR COMISSAO DE PERMANENCIA DE 5%"_s),
        fixo(10, 1, u"AO MES"_s),
        junta(15, 5, {"RAZAO_SOCIAL", "CNPJ_CLIENTE"}, {u" - "_s}, 128),
        junta(16, 5, {"ENDERECO", "BAIRRO"}, {u" - "_s}, 128),
        junta(17, 5, {"CEP", "CIDADE", "UF"}, {u" - "_s, u" - "_s}, 128),
    };
    return l;
}

void imprimeObservacao(dm::TRDprint& r, int linha, db::Database& base, Linha& titulo)
{
    const rtl::Variant cooperativa = RetornaConfiguracao(base, u"CODIGO_COOPERATIVA"_s);
    // A setting that is missing, empty or at most 1 ends here, before any query is made for the
    // title.
    if (cooperativa.isNullOrEmpty() || cooperativa.toDouble() <= 1) return;
    db::Query q(base);
    q.SQL().Add(u"Select Observacao2 from Zorpa_Fin.Titulo_Receber_Observacao  where sequencial_titulo_receber = :seq "_s);
    q.ParamByName(u"seq"_s).setAsInteger(titulo.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsInteger());
    q.Open();
    QStringList observacoes;
    for (q.First(); !q.Eof(); q.Next()) observacoes << q.FieldByName(u"Observacao2"_s).AsString();
    const QString texto = TextoObservacaoBoleto(observacoes);
    if (texto.isEmpty()) return;
    // The prefix "Nota Fiscal: " uses 13 of the first line's 55 characters, leaving 42 for the
    // numbers. The cut goes by position alone, so a number can be split between the two lines.
    r.ImpF(linha, 1, Fatia(texto, 1, 55), dm::comp20);
    r.ImpF(linha + 1, 1, Fatia(texto, 56, 166), dm::comp20);
}

// A report this job opened is dropped, not printed, when the job fails.
struct DescartaAberto {
    dm::TRDprint& r;
    ~DescartaAberto()
    {
        // Nothing is left to drop once the report has been closed normally. Otherwise the closing
        // handler is taken off first, so that Fechar runs without it, and is put back afterwards
        // for the report's next user.
        if (!r.Aberto()) return;
        auto entrega = std::move(r.OnFechar);
        r.OnFechar = nullptr;
        r.Fechar();
        r.OnFechar = std::move(entrega);
    }
};

}  // namespace

const LeiauteBoleto& Leiaute(Boleto membro)
{
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // returned reference.
    static const LeiauteBoleto g = gravona(), bb = bancoDoBrasil(), br = bradesco(), c = credinosp(), re = real();
    switch (membro) {
    case Boleto::Gravona: return g;
    case Boleto::BancoDoBrasil: return bb;
    case Boleto::Bradesco: return br;
    case Boleto::Credinosp: return c;
    case Boleto::Real: return re;
    }
    // Reached only by a value outside the enumeration, which gets the Gravona layout.
    return g;
}

QString TextoObservacaoBoleto(const QStringList& observacoes)
{
    // The empty result tells imprimeObservacao to print nothing; without this test the prefix
    // would stand alone. Two entries, 101 and 102, give "Nota Fiscal: 101/102".
    if (observacoes.isEmpty()) return {};
    return u"Nota Fiscal: "_s + observacoes.join(u'/');
}

void ImprimeBoletos(Boleto membro, db::Query** dataset, dm::TRDprint** relatorio, db::Database& Data_Base)
{
    const LeiauteBoleto& leiaute = Leiaute(membro);
    if (!(*dataset)->Active()) (*dataset)->Open();
    // Read once; later numbers come from counting, so a first number of 500 and three titles give
    // 500, 501 and 502. An empty dataset has no row to read and starts at 0.
    double n = (*dataset)->IsEmpty() ? 0 : (*dataset)->FieldByName(u"numero_primeiro_boleto"_s).AsFloat();
    (*dataset)->First();
    // What the layout leaves unset keeps the report's own setting.
    if (leiaute.fonte) (*relatorio)->FonteTamanhoPadrao = *leiaute.fonte;
    if (leiaute.colunas) (*relatorio)->TamanhoQteColunas = *leiaute.colunas;
    if (leiaute.linhas) (*relatorio)->TamanhoQteLinhas = *leiaute.linhas;
    if (leiaute.lpp) (*relatorio)->TamanhoQteLPP = *leiaute.lpp;
    (*relatorio)->Abrir();
    // Created once the report is open, so it covers an exception in the loop as well as the early
    // return after Setup.
    DescartaAberto guarda{**relatorio};

    struct Marca {
        double titulo;
        double numero;
    };
    // The numbers wait in memory because the user can still refuse the print after all pages are
    // composed.
    std::vector<Marca> marcas;
    while (!(*dataset)->Eof()) {
        db::Query& linha = **dataset;
        dm::TRDprint& r = **relatorio;
        for (const ElementoBoleto& e : leiaute.elementos) {
            if (e.condicao && !e.condicao(linha)) continue;
            const QString texto = e.texto(linha, n);
            // The column depends on the length of the text, so the text has to be made first.
            const int coluna = e.alinhadoDireita ? ColunaAlinhadaEm(e.coluna, texto) : e.coluna;
            if (e.fonte < 0) r.Imp(e.linha, coluna, texto);
            else r.ImpF(e.linha, coluna, texto, dm::TFonte(e.fonte));
        }
        if (leiaute.linhaObservacao > 0) imprimeObservacao(r, leiaute.linhaObservacao, Data_Base, linha);
        marcas.push_back({linha.FieldByName(u"sequencial_titulo_receber"_s).AsFloat(), n});
        (*dataset)->Next();
        n += 1;
        // Tested after Next, so a page is started only when another title follows and no blank
        // page ends the report.
        if (!(*dataset)->Eof()) (*relatorio)->Novapagina();
    }

    // On refusal no title is updated, and the guard discards the pages on the way out.
    if (!(*relatorio)->Setup()) return;
    (*relatorio)->Fechar();
    // The pages reached the printer: now the titles carry their numbers.
    for (const Marca& m : marcas) {
        db::Query q(Data_Base);
        q.SQL().Add(u"update ZORPA_FIN.TITULO_RECEBER"_s);
        q.SQL().Add(u"set NUMERO_TITULO_BANCO = :numero_titulo_banco, SITUACAO = 'I'"_s);
        q.SQL().Add(u"where SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber"_s);
        // Number and key travel as doubles, which hold whole numbers exactly up to 2^53, about 9 x
        // 10^15.
        q.ParamByName(u"numero_titulo_banco"_s).setAsFloat(m.numero);
        q.ParamByName(u"sequencial_titulo_receber"_s).setAsFloat(m.titulo);
        q.ExecSQL();
    }
}

}  // namespace receber
