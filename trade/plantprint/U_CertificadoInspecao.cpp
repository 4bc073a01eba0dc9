#include "trade/plantprint/U_CertificadoInspecao.h"

#include "db/Field.h"
#include "db/Query.h"

#include <QRegularExpression>

namespace certificado {

rtl::Variant RetornaConfiguracao(db::Database& base, const QString& coluna)
{
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identificador.match(coluna).hasMatch())
        throw rtl::Exception(QStringLiteral("Coluna de configuração inválida: %1").arg(coluna));
    db::Query q(base);
    q.SQL().Add(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ZORPA.CONFIG_ZORPA"));
    q.Open();
    if (q.Eof()) return rtl::Variant();
    return q.Fields(0).Value();
}

void VerificaDiversos(TF_CertificadoInspecao& janela, db::Database& base)
{
    const rtl::Variant calculo = RetornaConfiguracao(base, QStringLiteral("calculo_faturamento"));
    if (!calculo.isNull() && calculo.toString() == QLatin1String("METODO_C")) {
        janela.vConsignatarioInicial = janela.vConsignatarioPrimeiraLinha;
        janela.vDestinoInicial = janela.vDestinoPrimeiraLinha;
    }
    janela.vConsignatarioAtual = janela.Q_Relatorio.FieldByName(QStringLiteral("CONSIGNATARIO")).AsString();
    janela.vDestinoAtual = janela.Q_Relatorio.FieldByName(QStringLiteral("DESTINO")).AsString();
    if (janela.bDiversosVerificado) return;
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
    l << QStringLiteral("BEGIN")
      << QStringLiteral("FOR REG IN (") + comTag(QStringLiteral("SELECT"), m.tagSelecao, QStringLiteral("LE.ID_LOTE_ENTRADA"))
      << QStringLiteral("FROM ZORPA_FIS.EMPRESA E,") << QStringLiteral("ZORPA_VEN.PEDIDO P,")
      << QStringLiteral("ZORPA_VEN.ITEM_PEDIDO IP,") << QStringLiteral("ZORPA_VEN.ITEM_PEDIDO_LOTE IPL,")
      << QStringLiteral("ZORPA_PCP.LOTE_ENTRADA LE") << QStringLiteral("WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA")
      << QStringLiteral("AND P.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO")
      << QStringLiteral("AND IP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO")
      << QStringLiteral("AND IPL.ID_ITEM_PEDIDO_LOTE = LE.ID_ITEM_PEDIDO_LOTE")
      << QStringLiteral("AND TO_CHAR(E.SIF) = LE.CODIGO_SIF");
    if (m.forma == MarcacaoLotes::PorPedidoProduto)
        l << QStringLiteral("AND IP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO")
          << QStringLiteral("AND IP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)");
    else
        l << QStringLiteral("AND IP.SEQUENCIAL_PEDIDO IN (select numero from zorpa.clausula_in where chave = 0))");
    l << QStringLiteral("LOOP") << comTag(QStringLiteral("UPDATE"), m.tagUpdate, QStringLiteral("ZORPA_PCP.LOTE_ENTRADA"))
      << QStringLiteral("SET TIPO_DOCUMENTO = :TIPO_DOCUMENTO,") << QStringLiteral("NUMERO_DOCUMENTO = :NUMERO_DOCUMENTO")
      << QStringLiteral("WHERE ID_LOTE_ENTRADA = REG.ID_LOTE_ENTRADA;") << QStringLiteral("END LOOP;")
      << QStringLiteral("END;");
    return l;
}

void MarcaLotesDocumento(db::Database& base, const MarcacaoLotes& m)
{
    db::Query q(base);
    for (const QString& linha : linhasMarcaLotes(m)) q.SQL().Add(linha);
    if (m.forma == MarcacaoLotes::PorPedidoProduto) {
        q.ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setAsInteger(m.sequencialPedido);
        q.ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setAsInteger(m.sequencialProduto);
    }
    q.ParamByName(QStringLiteral("TIPO_DOCUMENTO")).setAsString(m.tipoDocumento);
    q.ParamByName(QStringLiteral("NUMERO_DOCUMENTO")).setAsInteger(m.numeroDocumento);
    q.ExecSQL();
}

QString LetraDocumento(const TF_CertificadoInspecao& janela)
{
    return janela.DevudeRadioGroup1.ItemIndex != 0 ? QStringLiteral("C") : QStringLiteral("G");
}

QString ReplicaCaracter(QChar caracter, int quantidade)
{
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

QString NomeMes(int mes)
{
    static const char16_t* const nomes[] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",
                                            u"Maio",    u"Junho",     u"Julho",    u"Agosto",
                                            u"Setembro", u"Outubro",  u"Novembro", u"Dezembro"};
    if (mes < 1 || mes > 12) return {};
    return QString::fromUtf16(nomes[mes - 1]);
}

}  // namespace certificado
