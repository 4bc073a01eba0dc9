/*
 * Lets the user correct one date held by the caller: the field opens on the caller's value, and OK
 * writes it back through the reference, so that variable must outlive the dialog.
 */
#include "finance/creditid/U_DataMovimentoCheque.h"

#include "vcl/Builder.h"

#include <QHBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

TF_DataMovimentoCheque::TF_DataMovimentoCheque(vcl::Component* owner, double& destino)
    : fw::TFilter(owner, u"F_DataMovimentoCheque"_s), destino_(destino)
{
    using T = TF_DataMovimentoCheque;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes Identificação Crédito Cheques"_s);
    auto* linha = new QHBoxLayout();
    ClientLayout()->addLayout(linha);
    b.add(VCL_M(Label1), this).caption(u"Data Movimento"_s).in(linha);
    b.add(VCL_M(DATA), this).in(linha);
    b.inherited(B_OK).onClick(&T::B_OKClick);
    DATA->SetDate(destino);
}

void TF_DataMovimentoCheque::B_OKClick(vcl::Component* Sender)
{
    // An empty date (0) leaves the caller's value as it was. The floor drops the time: 45000.75 is
    // stored as 45000.
    if (DATA->Date() > 0) destino_ = std::floor(DATA->Date());
    fw::TFilter::B_OKClick(Sender);
}
