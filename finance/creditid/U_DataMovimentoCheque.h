#pragma once
// The movement date asked for when a cheque's settlement date falls before
// the cheque's last movement: OK writes the date into the settlement being
// saved; Cancel leaves it as it was.

#include "framework/legacy/C_Filter.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

class TF_DataMovimentoCheque : public fw::TFilter {
public:
    // `destino`: the date of the settlement being saved.
    TF_DataMovimentoCheque(vcl::Component* owner, double& destino);

    vcl::Label* Label1;
    vcl::DateEdit* DATA;

    void B_OKClick(vcl::Component* Sender);

private:
    double& destino_;
};
