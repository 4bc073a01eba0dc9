#include "trade/plantprint/NucleoFamiliaB.h"

#include "db/Field.h"
#include "db/Query.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace certificado::familiab {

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
            int corte = int(texto.lastIndexOf(u' ', p + largura));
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
    if (int(linhas.size()) <= n) return texto;
    // The line breaks that ended the kept lines stay; the rest goes.
    QString t = texto.left(linhas[size_t(n)].inicio);
    while (t.endsWith(u'\n') || t.endsWith(u'\r')) t.chop(1);
    return t;
}

QString Peso(double valor) { return AlinhaDireita(rtl::FormatFloat(u",0.000"_s, valor), 15); }

QString Quantidade(double valor, int largura)
{
    return AlinhaDireita(rtl::FormatFloat(u",0.00"_s, valor), largura);
}

QString Dia(rtl::TDateTime data) { return rtl::FormatDateTime(u"dd"_s, data); }
QString Mes(rtl::TDateTime data) { return NomeMes(rtl::DecodeDateTime(data).month); }

QString Ano(rtl::TDateTime data, int digitos)
{
    return rtl::FormatDateTime(digitos == 2 ? u"yy"_s : u"yyyy"_s, data);
}

QString Hora(rtl::TDateTime hora) { return rtl::TimeToStr(hora); }
QString Numero(double valor) { return rtl::FloatToStr(valor); }
QString ReplicaTexto(const QString& texto, int quantidade) { return quantidade > 0 ? texto.repeated(quantidade) : QString(); }
QString Recorta(const QString& texto) { return RemoveQuebraLinha(rtl::Trim(texto)); }
bool Vazio(const QString& texto) { return rtl::Trim(texto).isEmpty(); }

QString EditOu(const TEdit& edit, const QString& valor) { return Vazio(edit.Text) ? valor : edit.Text; }

QString Folha::texto(const QString& campo) const { return q.FieldByName(campo).AsString(); }
double Folha::numero(const QString& campo) const { return q.FieldByName(campo).AsFloat(); }

void Folha::imprime(int l, int c, const QString& t, dm::TFonte fonte)
{
    if (fonte == padrao) rel.Imp(l, c, t);
    else rel.ImpF(l, c, t, fonte);
}

void Folha::bloco(const Bloco& b, Momento m)
{
    Valores v;
    if (b.valores) b.valores(m, v);
    for (const Campo& c : b.campos) {
        switch (c.origem) {
        case Origem::Coluna: imprime(c.linha, c.coluna, texto(c.nome), c.fonte); break;
        case Origem::Texto: imprime(c.linha, c.coluna, c.nome, c.fonte); break;
        case Origem::Valor:
            if (const QString* t = v.valor(c.nome)) imprime(c.linha, c.coluna, *t, c.fonte);
            break;
        case Origem::PesoPagina: imprime(c.linha, c.coluna, Peso(peso), c.fonte); break;
        case Origem::QuantidadePagina: imprime(c.linha, c.coluna, Quantidade(quantidade, c.largura), c.fonte); break;
        }
    }
}

void Folha::novaPagina()
{
    rel.Novapagina();
    linha = primeira;
    peso = quantidade = 0;
}

void Folha::produto(const ColunasProduto& c)
{
    QString descricao = texto(c.campoDescricao);
    if (c.corteDescricao > 0) descricao = descricao.left(c.corteDescricao);
    const dm::TFonte f = c.imp ? padrao : c17;
    imprime(linha, c.descricao, descricao, c17);
    imprime(linha, c.peso,
            AlinhaDireita(rtl::FormatFloat(u",0.000"_s, numero(c.campoPeso)), c.larguraPeso), f);
    imprime(linha, c.quantidade, Quantidade(numero(c.campoQuantidade), c.larguraQuantidade), f);
    imprime(linha, c.natureza, texto(c.campoNatureza), f);
}

void Folha::soma(const ColunasProduto& c)
{
    quantidade += numero(c.campoQuantidade);
    peso += numero(c.campoPeso);
}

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

void SelecionaPedidos(TF_CertificadoInspecao& j, db::Database& base)
{
    db::Query limpa(base);
    limpa.SQL().Add(u"DELETE ZORPA.CLAUSULA_IN WHERE CHAVE = :Chave"_s);
    limpa.ParamByName(u"Chave"_s).setAsInteger(0);
    limpa.ExecSQL();
    db::Query insere(base);
    insere.SQL().Add(u"INSERT INTO ZORPA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:Chave, :Numero)"_s);
    for (int registro : j.DBGrid2.SelectedRows) {
        j.Q_Pedidos.First();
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
        if (!f.IsNull()) data = f.AsDateTime();
        return true;
    } catch (...) {
        return false;
    }
}

rtl::TDateTime DataHoraServidor(db::Database& base)
{
    db::Query q(base);
    q.SQL().Add(u"SELECT SYSDATE \"Data\" FROM DUAL"_s);
    q.Open();
    return q.Fields(0).AsDateTime();
}

}  // namespace certificado::familiab
