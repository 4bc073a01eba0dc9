#include "framework/C_Consult_Form5.h"

#include "db/Query.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/DBGrids.h"
#include "vcl/Services.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace fw {

TF_Consult_Form5::TF_Consult_Form5(vcl::Component* owner, const QString& name) : TF_Single_Form5(owner, name)
{
    using T = TF_Consult_Form5;
    vcl::FormBuilder b(this);
    b.add(VCL_M(ToolButton1), ToolBar1);
    b.add(VCL_M(B_Localiza), ToolBar1).caption(u"&Localizar"_s).hint(u"Localiza um registro"_s)
        .with(EstiloBotao5).onClick(&T::B_LocalizaClick);
    b.add(VCL_M(b_detalhe), ToolBar1).caption(u"&Detalhes"_s)
        .hint(u"Exibir detalhes do item selecionado"_s).with(EstiloBotao5);
    b.add(VCL_M(b_imprime), ToolBar1).caption(u"&Imprime"_s)
        .hint(u"Imprimir os dados da consulta"_s).with(EstiloBotao5);
    b.add(VCL_M(b_grafico), ToolBar1).caption(u"&Gráfico"_s)
        .hint(u"Exibir o gráfico da consulta"_s).with(EstiloBotao5).hidden();
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

void TF_Consult_Form5::B_LocalizaClick(vcl::Component*)
{
    SetActiveControl(nullptr);
}

void TF_Consult_Form5::CliqueTitulo(vcl::GridColumn* Column)
{
    // The same rewrite as a title click inside a record editor.
    if (!Column || !Column->Grid()) return;
    auto* consulta = dynamic_cast<db::Query*>(Column->Grid()->DataSet());
    if (!consulta) return;
    std::optional<vcl::WaitCursor> espera;
    if (vcl::Application* app = application()) espera.emplace(*app, vcl::crSQLWait);
    QStringList linhas = consulta->SQL().lines();
    AplicaOrdemEditor(linhas, Column->FieldName());
    ReabreComTexto(*consulta, linhas);
}

}  // namespace fw
