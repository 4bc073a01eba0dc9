#pragma once
// The older lookup dialog: the design of TF_PesquisaGlobal5 without an order
// column, with "Contendo" first among its operators, its search button always
// enabled, ROWID columns left as they are, and no pick of a single search
// result by itself.

#include "framework/C_PesquisaGlobal5.h"

namespace fw {

class TF_PesquisaGlobal2 : public TF_PesquisaGlobalBase {
public:
    explicit TF_PesquisaGlobal2(vcl::Component* owner);

    vcl::SpeedButton* B_Pesquisa;   // "&Pesquisar"
    db::Query Query;                // on "Data_Base"

    rtl::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    void B_PesquisaClick(vcl::Component* Sender);
    void DBGrid1KeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);

protected:
    db::DataSet& Dados() override { return Query; }
    db::SqlLines& Texto() override { return Query.SQL(); }
    void Reabre() override;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

}  // namespace fw
