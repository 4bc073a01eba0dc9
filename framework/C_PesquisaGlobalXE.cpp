/*
 * Runs a lookup whose rows pass from query into the in-memory cdsMain and on to DataSource1. Open
 * points the query at the shared connection and hands over to the base's Executa. The base reaches
 * the rows, the SQL text and the reopening through Dados, Texto and Reabre.
 */
#include "framework/C_PesquisaGlobalXE.h"

#include "framework/U_Biblioteca.h"
#include "framework/U_Global_Library.h"
#include "rtl/Exception.h"
#include "vcl/Builder.h"

using namespace Qt::StringLiterals;

namespace fw {

TF_PesquisaGlobalXE* F_PesquisaGlobalXE = nullptr;

TF_PesquisaGlobalXE::TF_PesquisaGlobalXE(vcl::Component* owner)
    : TF_PesquisaGlobalBase(owner, u"F_PesquisaGlobalXE"_s, Geracao::XE), query(Sessao())
{
    using T = TF_PesquisaGlobalXE;
    vcl::FormBuilder b(this);
    B_Localiza = BotaoBusca();
    b.inherited(B_Localiza).onClick(&T::B_LocalizaClick);
    b.query(VCL_M(query));
    b.dataset(VCL_M(cdsMain)).afterOpen(&T::cdsMainAfterOpen);
    cdsMain.setProviderDataSet(&query);
    DataSource1.setDataSet(&cdsMain);
}

rtl::Variant TF_PesquisaGlobalXE::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                       pgStyle Style, const QString& OrderField)
{
    // The connection belongs to the window that created it; the dialog only borrows it.
    if (!Global_Library)
        throw rtl::Exception(u"Pesquisa: a conexão Global_Library não foi criada."_s);
    query.Close();
    query.setDatabase(&Global_Library->DBXConnection);
    return Executa(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

void TF_PesquisaGlobalXE::B_LocalizaClick(vcl::Component*)
{
    Busca();
}

void TF_PesquisaGlobalXE::cdsMainAfterOpen(db::DataSet&)
{
    // Repeated after every open of cdsMain, Reabre's included.
    OcultaRowId();
}

void TF_PesquisaGlobalXE::Reabre()
{
    // Both close before cdsMain opens, so the rows are copied again from the query's present text
    // instead of the earlier result.
    cdsMain.Close();
    query.Close();
    cdsMain.Open();
}

}  // namespace fw
