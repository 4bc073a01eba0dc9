#pragma once
// The validation-log report of the remittance writers: a listing of every
// row of ZORPA_FIN.LOG_REMESSA_PAGFOR with the title number and supplier
// name. This object holds what the report shows (captions, the labels the
// writer fills, the query of its detail band); the report engine renders it.

#include "db/Query.h"
#include "vcl/Component.h"

#include <QString>
#include <QStringList>

namespace db { class Session; }
namespace fw { class TF_Relatorio_Default; }

namespace pagfor {

using namespace Qt::StringLiterals;

class TF_Relatorio_Log_Remessa_Pagfor : public vcl::Component {
public:
    TF_Relatorio_Log_Remessa_Pagfor(vcl::Component* owner, db::Session& sessao, const QString& nomeBanco);
    const char* ClassName() const override { return "TF_Relatorio_Log_Remessa_Pagfor"; }

    // Title band: the caption (14 point) and three bold 9-point labels.
    QString Titulo = u"Inconsistências Arquivo Remessa Pag-For"_s;
    QString QRLabel2;    // company
    QString QRLabel11;   // payment number
    QString QRLabel3;    // payment date

    // Column header band and, in the same order, the detail band's fields
    // (CODIGO_FORNECEDOR right-aligned, OBSERVACAO word-wrapped).
    static const QStringList& Colunas();
    static const QStringList& CamposDetalhe();

    // The log rows, each joined to its title and the title's supplier.
    db::Query Q_Relatorio;

    // The report as plain text, band by band: title, labels, column
    // headers, then one line per row with its fields separated by " | ".
    QStringList Texto();

    // Lays the report out on the older page frame: the title band with the
    // three labels, the column headers and one detail line per log row (the
    // observation stretches).
    void MontaRelatorio(fw::TF_Relatorio_Default& relatorio);
    // Shows it in the preview and returns when closed; a headless run writes
    // its text to the error stream instead.
    void Preview();
};

}  // namespace pagfor
