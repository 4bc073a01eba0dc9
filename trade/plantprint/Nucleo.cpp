/*
 * Formats report values as fixed-width text and prints them at line and column positions. The loop
 * in produtos starts at the dataset's current row, prints it on linha, adds it to the page totals
 * if asked, and moves on, with the form's own steps hooked in between. A form's page break has to
 * print its bloco before calling novaPagina, because that call moves linha back and can clear the
 * totals the block shows.
 */
#include "trade/plantprint/Nucleo.h"

#include "db/Field.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace certificado::nucleo {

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

// Only the test trims: a typed text that wins is returned with its outer blanks.
QString EditOu(const TEdit& edit, const QString& valor) { return Vazio(edit.Text) ? valor : edit.Text; }

QString Folha::texto(const QString& campo) const { return q.FieldByName(campo).AsString(); }
double Folha::numero(const QString& campo) const { return q.FieldByName(campo).AsFloat(); }

void Folha::imprime(int l, int c, const QString& t, dm::TFonte fonte)
{
    if (fonte == padrao) rel.Imp(l, c, t);
    else rel.ImpF(l, c, t, fonte);
}

void Folha::bloco(const Bloco& b, Momento m, int base)
{
    // Starts empty at each print, so a value the routine leaves out this time prints nothing
    // instead of repeating the last one.
    Valores v;
    if (b.valores) b.valores(m, v);
    for (const Campo& c : b.campos) {
        std::optional<QString> t;
        switch (c.origem) {
        case Origem::Coluna: t = texto(c.nome.toString()); break;
        case Origem::Texto: t = c.nome.toString(); break;
        case Origem::Valor:
            if (const QString* valor = v.valor(c.nome)) t = *valor;
            break;
        case Origem::PesoPagina: t = Peso(peso); break;
        case Origem::QuantidadePagina: t = Quantidade(quantidade, c.largura); break;
        }
        if (t) imprime(base + c.linha, c.coluna, *t, c.fonte);
    }
}

void Folha::novaPagina(bool zeraTotais)
{
    rel.Novapagina();
    linha = primeira;
    if (zeraTotais) peso = quantidade = 0;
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

void Folha::produtos(const ColunasProduto& c, const Passos& p)
{
    while (!q.Eof()) {
        if (p.antes) p.antes();
        if (p.paginaCheia ? p.paginaCheia() : cheia()) p.quebra();
        produto(c);
        if (p.naLinha) p.naLinha();
        if (p.soma) soma(c);
        // Keeps the line just printed; linha then points to the next free one.
        ultimaProduto = linha++;
        if (p.fimDaLinha) p.fimDaLinha();
        q.Next();
        // Also runs after the last row, when q is already at Eof.
        if (p.depois) p.depois();
    }
}

}  // namespace certificado::nucleo
