#pragma once
// The lookup dialog of the FireDAC window generation: the design of
// TF_PesquisaGlobal5 on the second connection (Global_Library.DBXConnection,
// which must exist when Open runs), its rows copied into memory (cdsMain)
// before the grid shows them.

#include "db/MemDataSet.h"
#include "framework/C_PesquisaGlobal5.h"

namespace fw {

class TF_PesquisaGlobalXE : public TF_PesquisaGlobalBase {
public:
    explicit TF_PesquisaGlobalXE(vcl::Component* owner);

    vcl::SpeedButton* B_Localiza;
    db::Query query;            // on Global_Library.DBXConnection
    db::MemDataSet cdsMain;     // fed by query (its provider): every row copied at open

    rtl::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                      const QString& OrderField);

    void B_LocalizaClick(vcl::Component* Sender);
    void cdsMainAfterOpen(db::DataSet& DataSet);

protected:
    db::DataSet& Dados() override { return cdsMain; }
    db::SqlLines& Texto() override { return query.SQL(); }
    void Reabre() override;
};

extern TF_PesquisaGlobalXE* F_PesquisaGlobalXE;

}  // namespace fw
