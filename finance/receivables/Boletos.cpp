#include "finance/receivables/Boletos.h"

#include "finance/receivables/Textos.h"
#include "rtl/Format.h"

namespace receber {

namespace {

using Linha = db::DataSet;

QString campo(Linha& l, const char* nome) { return l.FieldByName(QString::fromLatin1(nome)).AsString(); }
double numero(Linha& l, const char* nome) { return l.FieldByName(QString::fromLatin1(nome)).AsFloat(); }

QString comoNumero(double v) { return rtl::FormatFloat(QStringLiteral("#,##0.00"), v); }
QString comoMoeda(double v)
{
    const QString t = rtl::FormatFloat(QStringLiteral("#,##0.00"), v < 0 ? -v : v);
    return (v < 0 && t != QLatin1String("0,00") ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + t;
}

ElementoBoleto fixo(int linha, int coluna, const QString& texto, int fonte = -1)
{
    return {linha, coluna, false, fonte, [texto](Linha&, double) { return texto; }, {}};
}

ElementoBoleto de(int linha, int coluna, const char* nome, int fonte = -1)
{
    return {linha, coluna, false, fonte, [nome](Linha& l, double) { return campo(l, nome); }, {}};
}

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

ElementoBoleto valorDireita(int linha, int k)
{
    return {linha, k, true, -1, [](Linha& l, double) { return comoNumero(numero(l, "VALOR")); }, {}};
}

ElementoBoleto numeroBoleto(int linha, int coluna)
{
    return {linha, coluna, false, -1, [](Linha&, double n) { return rtl::FormatFloat(QStringLiteral("#,##0"), n); }, {}};
}

LeiauteBoleto gravona()
{
    LeiauteBoleto l;
    l.elementos = {
        de(2, 2, "CIDADE"),
        de(2, 62, "DATA_VENCIMENTO"),
        de(6, 2, "DATA_EMISSAO"),
        de(6, 14, "NUMERO_TITULO"),
        fixo(6, 30, QStringLiteral("DUPL.")),
        fixo(6, 39, QStringLiteral("N")),
        valorDireita(7, 72),
        {9, 36, false, -1, [](Linha& r, double) { return comoMoeda(numero(r, "VALOR") * numero(r, "MORA")); }, {}},
        fixo(11, 2, QStringLiteral("PROTESTAR APOS 03 DIAS DO VENCIMENTO")),
        fixo(12, 2, QStringLiteral("NAO EFETUAR DEPOSITOS")),
        de(16, 9, "NOME_CGC_CLIENTE"),
        junta(17, 9, {"ENDERECO", "BAIRRO"}, {QStringLiteral(" - ")}),
        junta(18, 9, {"CEP", "CIDADE"}, {QStringLiteral(" - ")}),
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
        fixo(5, 38, QStringLiteral("DM")),
        fixo(5, 47, QStringLiteral("N")),
        de(5, 51, "DATA_EMISSAO"),
        valorDireita(6, 81),
        numeroBoleto(8, 2),
        {9, 2, false, -1, [](Linha& r, double) { return QStringLiteral("Permanencia por dia: ") + comoMoeda(numero(r, "MORA_DIARIA")); }, {}},
        fixo(10, 2, QStringLiteral("Apos o vencimento pagar somente no Banco do Brasil.")),
        {11, 2, false, -1, [](Linha& r, double) { return QStringLiteral("CNPJ cedente : ") + campo(r, "CNPJ"); }, {}},
        fixo(12, 2, QStringLiteral("PROTESTAR 05 DIAS APÓS O VENCIMENTO")),
        de(15, 6, "NOME_CGC_CLIENTE"),
        junta(16, 6, {"ENDERECO", "BAIRRO"}, {QStringLiteral(" - ")}),
        junta(17, 6, {"CEP", "CIDADE"}, {QStringLiteral(" - ")}),
        {17, 81, true, -1, [](Linha& r, double) { return campo(r, "CODIGO_CLIENTE_REPRESENTANTE"); }, {}},
    };
    return l;
}

// Base column plus the fixed offset of -1 (the tables give the results).
LeiauteBoleto bradesco()
{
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
        {11, 1, false, -1, [](Linha& r, double) { return QStringLiteral("CNPJ cedente: ") + campo(r, "CNPJ"); }, {}},
        fixo(12, 1, QStringLiteral("PROTESTAR 05 DIAS APÓS O VENCIMENTO")),
        {13, 1, false, -1,
         [](Linha& r, double) { return QStringLiteral("Taxa Adicional: ") + rtl::FormatFloat(QStringLiteral("###,##0.00"), numero(r, "TAXA_ADICIONAL")); },
         [](Linha& r) {
             return r.FieldByName(QStringLiteral("VALOR_MINIMO_BOLETO")).AsCurrency() > r.FieldByName(QStringLiteral("VALOR")).AsCurrency();
         }},
        de(14, 1, "observacao_especie"),
        junta(15, 4, {"RAZAO_SOCIAL", "CNPJ_CLIENTE"}, {QStringLiteral(" - ")}),
        junta(16, 4, {"ENDERECO", "BAIRRO"}, {QStringLiteral(" - ")}),
        junta(17, 4, {"CEP", "CIDADE", "UF"}, {QStringLiteral(" - "), QStringLiteral(" - ")}),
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
    l.linhaObservacao = 15;
    l.elementos = {
        de(3, 62, "DATA_VENCIMENTO", 33),
        de(7, 1, "DATA_EMISSAO"),
        de(7, 13, "NUMERO_TITULO"),
        de(7, 44, "DATA_EMISSAO", 64),
        valorDireita(9, 70),
        fixo(12, 1, QStringLiteral("APOS O VENCIMENTO COBRAR COMISSAO DE PERMANENCIA"), 32),
        fixo(13, 1, QStringLiteral("DE 5% AO MES"), 32),
        junta(21, 3, {"RAZAO_SOCIAL", "CNPJ_CLIENTE"}, {QStringLiteral(" - ")}, 128),
        junta(22, 3, {"ENDERECO", "BAIRRO"}, {QStringLiteral(" - ")}, 128),
        junta(23, 3, {"CEP", "CIDADE", "UF"}, {QStringLiteral(" - "), QStringLiteral(" - ")}, 128),
    };
    return l;
}

LeiauteBoleto real()
{
    LeiauteBoleto l;
    l.fonte = dm::TTamanhoFonte::S12cpp;
    l.colunas = 82;
    l.linhas = 24;
    l.linhaObservacao = 12;
    l.elementos = {
        de(2, 1, "CIDADE"),
        de(2, 68, "DATA_VENCIMENTO", 33),
        de(6, 1, "DATA_EMISSAO"),
        de(6, 13, "NUMERO_TITULO"),
        de(6, 47, "DATA_EMISSAO"),
        valorDireita(7, 78),
        fixo(9, 1, QStringLiteral("APOS O VENCIMENTO COBRAR COMISSAO DE PERMANENCIA DE 5%")),
        fixo(10, 1, QStringLiteral("AO MES")),
        junta(15, 5, {"RAZAO_SOCIAL", "CNPJ_CLIENTE"}, {QStringLiteral(" - ")}, 128),
        junta(16, 5, {"ENDERECO", "BAIRRO"}, {QStringLiteral(" - ")}, 128),
        junta(17, 5, {"CEP", "CIDADE", "UF"}, {QStringLiteral(" - "), QStringLiteral(" - ")}, 128),
    };
    return l;
}

void imprimeObservacao(dm::TRDprint& r, int linha, db::Database& base, Linha& titulo)
{
    const rtl::Variant cooperativa = RetornaConfiguracao(base, QStringLiteral("CODIGO_COOPERATIVA"));
    if (cooperativa.isNullOrEmpty() || cooperativa.toDouble() <= 1) return;
    db::Query q(base);
    q.SQL().Add(QStringLiteral("Select Observacao2 from Zorpa_Fin.Titulo_Receber_Observacao  where sequencial_titulo_receber = :seq "));
    q.ParamByName(QStringLiteral("seq")).setAsInteger(titulo.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsInteger());
    q.Open();
    QStringList observacoes;
    for (q.First(); !q.Eof(); q.Next()) observacoes << q.FieldByName(QStringLiteral("Observacao2")).AsString();
    const QString texto = TextoObservacaoBoleto(observacoes);
    if (texto.isEmpty()) return;
    r.ImpF(linha, 1, Fatia(texto, 1, 55), dm::comp20);
    r.ImpF(linha + 1, 1, Fatia(texto, 56, 166), dm::comp20);
}

// A report this job opened is dropped, not printed, when the job fails.
struct DescartaAberto {
    dm::TRDprint& r;
    ~DescartaAberto()
    {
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
    static const LeiauteBoleto g = gravona(), bb = bancoDoBrasil(), br = bradesco(), c = credinosp(), re = real();
    switch (membro) {
    case Boleto::Gravona: return g;
    case Boleto::BancoDoBrasil: return bb;
    case Boleto::Bradesco: return br;
    case Boleto::Credinosp: return c;
    case Boleto::Real: return re;
    }
    return g;
}

QString TextoObservacaoBoleto(const QStringList& observacoes)
{
    if (observacoes.isEmpty()) return {};
    return QStringLiteral("Nota Fiscal: ") + observacoes.join(u'/');
}

void ImprimeBoletos(Boleto membro, db::Query** dataset, dm::TRDprint** relatorio, db::Database& Data_Base)
{
    const LeiauteBoleto& leiaute = Leiaute(membro);
    if (!(*dataset)->Active()) (*dataset)->Open();
    double n = (*dataset)->IsEmpty() ? 0 : (*dataset)->FieldByName(QStringLiteral("numero_primeiro_boleto")).AsFloat();
    (*dataset)->First();
    if (leiaute.fonte) (*relatorio)->FonteTamanhoPadrao = *leiaute.fonte;
    if (leiaute.colunas) (*relatorio)->TamanhoQteColunas = *leiaute.colunas;
    if (leiaute.linhas) (*relatorio)->TamanhoQteLinhas = *leiaute.linhas;
    if (leiaute.lpp) (*relatorio)->TamanhoQteLPP = *leiaute.lpp;
    (*relatorio)->Abrir();
    DescartaAberto guarda{**relatorio};

    struct Marca {
        double titulo;
        double numero;
    };
    std::vector<Marca> marcas;
    while (!(*dataset)->Eof()) {
        db::Query& linha = **dataset;
        dm::TRDprint& r = **relatorio;
        for (const ElementoBoleto& e : leiaute.elementos) {
            if (e.condicao && !e.condicao(linha)) continue;
            const QString texto = e.texto(linha, n);
            const int coluna = e.alinhadoDireita ? ColunaAlinhadaEm(e.coluna, texto) : e.coluna;
            if (e.fonte < 0) r.Imp(e.linha, coluna, texto);
            else r.ImpF(e.linha, coluna, texto, dm::TFonte(e.fonte));
        }
        if (leiaute.linhaObservacao > 0) imprimeObservacao(r, leiaute.linhaObservacao, Data_Base, linha);
        marcas.push_back({linha.FieldByName(QStringLiteral("sequencial_titulo_receber")).AsFloat(), n});
        (*dataset)->Next();
        n += 1;
        if (!(*dataset)->Eof()) (*relatorio)->Novapagina();
    }

    if (!(*relatorio)->Setup()) return;
    (*relatorio)->Fechar();
    // The pages reached the printer: now the titles carry their numbers.
    for (const Marca& m : marcas) {
        db::Query q(Data_Base);
        q.SQL().Add(QStringLiteral("update ZORPA_FIN.TITULO_RECEBER"));
        q.SQL().Add(QStringLiteral("set NUMERO_TITULO_BANCO = :numero_titulo_banco, SITUACAO = 'I'"));
        q.SQL().Add(QStringLiteral("where SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber"));
        q.ParamByName(QStringLiteral("numero_titulo_banco")).setAsFloat(m.numero);
        q.ParamByName(QStringLiteral("sequencial_titulo_receber")).setAsFloat(m.titulo);
        q.ExecSQL();
    }
}

}  // namespace receber
