/*
 * Helps print a certificate form: it reads a configuration column, decides whether consignee and
 * destination differ within one print, marks the lots a document covers and shapes text for fixed
 * columns. The decision lives in the window object, where a flag keeps later calls from deciding
 * again, so the initial values must be in place before the first call. Lot marking builds a PL/SQL
 * block as text lines and then binds its values by name, so the lines chosen and the names bound
 * have to agree.
 */
#include "trade/plantprint/U_CertificadoInspecao.h"

#include "db/Field.h"
#include "db/Query.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace certificado {

rtl::Variant RetornaConfiguracao(db::Database& base, const QString& coluna)
{
    // A column name cannot be a bind parameter and is joined into the SELECT text, so it must be
    // one plain identifier: an empty name, a dotted name or one starting with a digit throws
    // before a query is made.
    static const QRegularExpression identificador(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    if (!identificador.match(coluna).hasMatch())
        throw rtl::Exception(u"Coluna de configuração inválida: %1"_s.arg(coluna));
    db::Query q(base);
    q.SQL().Add(u"SELECT "_s + coluna + u" FROM ZORPA.CONFIG_ZORPA"_s);
    q.Open();
    if (q.Eof()) return rtl::Variant();
    return q.Fields(0).Value();
}

void VerificaDiversos(TF_CertificadoInspecao& janela, db::Database& base)
{
    // Read on each call, even after the decision is made. With METODO_C the first line's values
    // replace the initial ones, which must happen before the comparison below.
    const rtl::Variant calculo = RetornaConfiguracao(base, u"calculo_faturamento"_s);
    if (!calculo.isNull() && calculo.toString() == QLatin1String("METODO_C")) {
        janela.vConsignatarioInicial = janela.vConsignatarioPrimeiraLinha;
        janela.vDestinoInicial = janela.vDestinoPrimeiraLinha;
    }
    // Refreshed ahead of the early return, so the caller gets the current row's values even when
    // the decision already stands.
    janela.vConsignatarioAtual = janela.Q_Relatorio.FieldByName(u"CONSIGNATARIO"_s).AsString();
    janela.vDestinoAtual = janela.Q_Relatorio.FieldByName(u"DESTINO"_s).AsString();
    if (janela.bDiversosVerificado) return;
    // Both values must differ and there must be more than one order. Two consignees with the same
    // destination leave bDiversos false.
    janela.bDiversos = janela.vConsignatarioInicial != janela.vConsignatarioAtual &&
                       janela.vDestinoInicial != janela.vDestinoAtual && janela.nQuantidadePedidos > 1;
    janela.bDiversosVerificado = true;
}

QString RemoveQuebraLinha(const QString& texto)
{
    QString t = texto;
    for (QChar& c : t)
        if (c == u'\r' || c == u'\n') c = u' ';
    return t;
}

QStringList linhasMarcaLotes(const MarcacaoLotes& m)
{
    auto comTag = [](const QString& palavra, const QString& tag, const QString& resto) {
        return tag.isEmpty() ? palavra + u' ' + resto : palavra + u' ' + tag + u' ' + resto;
    };
    QStringList l;
    l << u"BEGIN"_s
      << u"FOR REG IN ("_s + comTag(u"SELECT"_s, m.tagSelecao, u"LE.ID_LOTE_ENTRADA"_s)
      << u"FROM ZORPA_FIS.EMPRESA E,"_s << u"ZORPA_VEN.PEDIDO P,"_s
      << u"ZORPA_VEN.ITEM_PEDIDO IP,"_s << u"ZORPA_VEN.ITEM_PEDIDO_LOTE IPL,"_s
      << u"ZORPA_PCP.LOTE_ENTRADA LE"_s << u"WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA"_s
      << u"AND P.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO"_s
      << u"AND IP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO"_s
      << u"AND IPL.ID_ITEM_PEDIDO_LOTE = LE.ID_ITEM_PEDIDO_LOTE"_s
      << u"AND TO_CHAR(E.SIF) = LE.CODIGO_SIF"_s;
    // Either branch ends with the parenthesis that closes the cursor SELECT opened after FOR REG
    // IN, so a new form must close it too.
    if (m.forma == MarcacaoLotes::PorPedidoProduto)
        l << u"AND IP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"_s
          << u"AND IP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)"_s;
    else
        l << u"AND IP.SEQUENCIAL_PEDIDO IN (select numero from zorpa.clausula_in where chave = 0))"_s;
    l << u"LOOP"_s << comTag(u"UPDATE"_s, m.tagUpdate, u"ZORPA_PCP.LOTE_ENTRADA"_s)
      << u"SET TIPO_DOCUMENTO = :TIPO_DOCUMENTO,"_s << u"NUMERO_DOCUMENTO = :NUMERO_DOCUMENTO"_s
      << u"WHERE ID_LOTE_ENTRADA = REG.ID_LOTE_ENTRADA;"_s << u"END LOOP;"_s
      << u"END;"_s;
    return l;
}

void MarcaLotesDocumento(db::Database& base, const MarcacaoLotes& m)
{
    db::Query q(base);
    for (const QString& linha : linhasMarcaLotes(m)) q.SQL().Add(linha);
    // The selection form has neither of these names in its text; it takes the orders from a table
    // instead, so they are bound for this form alone.
    if (m.forma == MarcacaoLotes::PorPedidoProduto) {
        q.ParamByName(u"SEQUENCIAL_PEDIDO"_s).setAsInteger(m.sequencialPedido);
        q.ParamByName(u"SEQUENCIAL_PRODUTO"_s).setAsInteger(m.sequencialProduto);
    }
    q.ParamByName(u"TIPO_DOCUMENTO"_s).setAsString(m.tipoDocumento);
    q.ParamByName(u"NUMERO_DOCUMENTO"_s).setAsInteger(m.numeroDocumento);
    q.ExecSQL();
}

QString LetraDocumento(const TF_CertificadoInspecao& janela)
{
    // Index 0 gives G and every other index gives C, a negative one included.
    return janela.DevudeRadioGroup1.ItemIndex != 0 ? u"C"_s : u"G"_s;
}

QString ReplicaCaracter(QChar caracter, int quantidade)
{
    // AlinhaDireita passes a negative count when the text is longer than the width; that yields no
    // blanks.
    return quantidade > 0 ? QString(quantidade, caracter) : QString();
}

QString AlinhaDireita(const QString& texto, int largura)
{
    // Blanks for what the text lacks of the width, then the text without its
    // outer blanks; a longer text is not cut.
    int inicio = 0, fim = int(texto.size());
    while (inicio < fim && texto.at(inicio) == u' ') ++inicio;
    while (fim > inicio && texto.at(fim - 1) == u' ') --fim;
    return ReplicaCaracter(u' ', largura - int(texto.size())) + texto.mid(inicio, fim - inicio);
}

QString JustificaTexto(const QString& texto, int largura)
{
    const int n = int(texto.size());
    if (n >= largura) return texto.left(largura);
    if (!texto.contains(u' ')) return texto;
    QString t = texto;
    // Each blank added doubles the first blank within n characters of the
    // scan position (or lands at it when there is none); the scan goes on
    // after the pair.
    int de = 0;
    // For "a b c" at width 7 two blanks are due: the first pass makes "a  b c" and moves to
    // position 3, the second makes "a  b  c".
    for (int falta = largura - n; falta > 0; --falta) {
        const int branco = int(t.mid(de, n).indexOf(u' '));
        t.insert(de + branco + 1, u' ');
        de += branco + 2;
    }
    return t;
}

QString TextoEmLinhaUnica(const QString& texto)
{
    rtl::StringList linhas;
    linhas.setText(texto);
    QStringList aparadas;
    for (const QString& l : linhas) aparadas << rtl::Trim(l);
    return rtl::Trim(aparadas.join(u' '));
}

QString NomeMes(int mes)
{
    static const char16_t* const nomes[] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",
                                            u"Maio",    u"Junho",     u"Julho",    u"Agosto",
                                            u"Setembro", u"Outubro",  u"Novembro", u"Dezembro"};
    // Keeps mes - 1 within the twelve entries; any other month gives an empty text.
    if (mes < 1 || mes > 12) return {};
    return QString::fromUtf16(nomes[mes - 1]);
}

}  // namespace certificado
