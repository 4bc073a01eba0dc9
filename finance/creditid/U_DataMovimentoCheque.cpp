#include "finance/creditid/U_DataMovimentoCheque.h"

#include "vcl/Builder.h"

#include <QHBoxLayout>
#include <cmath>

TF_DataMovimentoCheque::TF_DataMovimentoCheque(vcl::Component* owner, double& destino)
    : fw::TFilter(owner, QStringLiteral("F_DataMovimentoCheque")), destino_(destino)
{
    using T = TF_DataMovimentoCheque;
    vcl::FormBuilder b(this);
    b.form().caption(QStringLiteral("Detalhes Identificação Crédito Cheques"));
    auto* linha = new QHBoxLayout();
    ClientLayout()->addLayout(linha);
    b.add(VCL_M(Label1), this).caption(QStringLiteral("Data Movimento")).in(linha);
    b.add(VCL_M(DATA), this).in(linha);
    B_OK->OnClick = vcl::handler(this, &T::B_OKClick);
    DATA->SetDate(destino);
}

void TF_DataMovimentoCheque::B_OKClick(vcl::Component* Sender)
{
    if (DATA->Date() > 0) destino_ = std::floor(DATA->Date());
    fw::TFilter::B_OKClick(Sender);
}
