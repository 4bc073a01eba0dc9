#include "finance/paymentfiles/U_Relatorio_Log_Remessa_Pagfor.h"

namespace pagfor {

TF_Relatorio_Log_Remessa_Pagfor::TF_Relatorio_Log_Remessa_Pagfor(vcl::Component* owner, db::Session& sessao,
                                                                 const QString& nomeBanco)
    : vcl::Component(owner, QStringLiteral("F_Relatorio_Log_Remessa_Pagfor")), Q_Relatorio(sessao, nomeBanco)
{
    Q_Relatorio.setName(QStringLiteral("Q_Relatorio"));
    Q_Relatorio.SQL().setLines({
        QStringLiteral("SELECT L.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, L.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, L.OBSERVACAO"),
        QStringLiteral("  FROM ZORPA_FIN.LOG_REMESSA_PAGFOR L"),
        QStringLiteral("  LEFT JOIN ZORPA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = L.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("  LEFT JOIN ZORPA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"),
    });
}

const QStringList& TF_Relatorio_Log_Remessa_Pagfor::Colunas()
{
    static const QStringList c = {QStringLiteral("Chave"), QStringLiteral("Título"), QStringLiteral("Fornecedor"),
                                  QStringLiteral("Observação")};
    return c;
}

const QStringList& TF_Relatorio_Log_Remessa_Pagfor::CamposDetalhe()
{
    static const QStringList c = {QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), QStringLiteral("NUMERO_TITULO"),
                                  QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("RAZAO_SOCIAL"),
                                  QStringLiteral("OBSERVACAO")};
    return c;
}

QStringList TF_Relatorio_Log_Remessa_Pagfor::Texto()
{
    QStringList linhas = {Titulo, QRLabel2, QRLabel11, QRLabel3, Colunas().join(QStringLiteral(" | "))};
    if (!Q_Relatorio.Active()) Q_Relatorio.Open();
    for (Q_Relatorio.First(); !Q_Relatorio.Eof(); Q_Relatorio.Next()) {
        QStringList campos;
        for (const QString& c : CamposDetalhe()) campos << Q_Relatorio.FieldByName(c).AsString();
        linhas << campos.join(QStringLiteral(" | "));
    }
    return linhas;
}

}  // namespace pagfor
