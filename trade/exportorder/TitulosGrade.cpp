/*
 * Measures each caption in the header font made bold and raises the column to fit, so call it once
 * the columns and their captions exist.
 */
#include "trade/exportorder/TitulosGrade.h"

#include "vcl/DBGrids.h"

#include <QFontMetrics>
#include <QHeaderView>

namespace ov {

void AjustaLarguraTitulos(vcl::DBGrid& grade)
{
    QFont fonte = grade.view()->horizontalHeader()->font();
    fonte.setBold(true);
    const QFontMetrics medida(fonte);
    constexpr int kFolga = 28;   // margins and the sort arrow
    for (int i = 0; i < grade.ColumnCount(); ++i) {
        vcl::GridColumn* c = grade.Columns(i);
        const int precisa = medida.horizontalAdvance(c->Caption()) + kFolga;
        // Only widens, so calling it again changes nothing.
        if (c->Width() < precisa) c->SetWidth(precisa);
    }
}

}  // namespace ov
