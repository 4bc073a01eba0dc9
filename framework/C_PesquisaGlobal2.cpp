/*
 * Gives the generation 2 lookup its own query and button events and leaves the statement, the
 * search and the modal pick to the base class, which reaches the query through the overridden
 * accessors.
 */
#include "framework/C_PesquisaGlobal2.h"

#include "framework/U_Biblioteca.h"
#include "vcl/Builder.h"

using namespace Qt::StringLiterals;

namespace fw {

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(vcl::Component* owner)
    : TF_PesquisaGlobalBase(owner, u"F_PesquisaGlobal2"_s, Geracao::G2),
      Query(Sessao(), u"Data_Base"_s)
{
    using T = TF_PesquisaGlobal2;
    vcl::FormBuilder b(this);
    // The base constructor has already built this button; only its click is linked here.
    B_Pesquisa = BotaoBusca();
    b.inherited(B_Pesquisa).onClick(&T::B_PesquisaClick);
    b.query(VCL_M(Query));
    DataSource1.setDataSet(&Query);
    b.inherited(DBGrid1).onKeyDown(&T::DBGrid1KeyDown);
}

rtl::Variant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                      pgStyle Style)
{
    // The empty order column leaves the text without ORDER BY until a title is clicked.
    return Executa(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}

void TF_PesquisaGlobal2::B_PesquisaClick(vcl::Component*)
{
    Busca();
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_RETURN) B_OK->Click();
}

void TF_PesquisaGlobal2::Reabre()
{
    Query.Close();
    Query.Open();
}

}  // namespace fw
