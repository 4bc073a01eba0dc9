#pragma once
// The accounting inconsistencies the database recorded for a failed online
// accounting run: a list with a count, and a report printed straight to the
// printer. Created by the error window for one error and freed afterwards.

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_Form5.h"
#include "framework/U_RelatorioImpressora.h"
#include "vcl/DBGrids.h"

namespace fw {

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(vcl::Component* owner);

    db::Query Q_Inconsistencia;
    db::DataSource DS_Inconsistencia;
    vcl::DBGrid* cxGrid1;
    vcl::SpeedButton* B_Imprime;
    RelatorioDireto Relatorio;
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void B_ImprimeClick(vcl::Component* Sender);
    void RelatorioBeforePrint(vcl::Component* Sender);
};

}  // namespace fw
