#include "framework/C_Consult_Form5.h"

#include "db/Query.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/DBGrids.h"
#include "vcl/Services.h"

#include <optional>

namespace fw {

TF_Consult_Form5::TF_Consult_Form5(vcl::Component* owner, const QString& name) : TF_Single_Form5(owner, name)
{
    using T = TF_Consult_Form5;
    vcl::FormBuilder b(this);
    b.add(VCL_M(ToolButton1), ToolBar1);
    b.add(VCL_M(B_Localiza), ToolBar1).caption(QStringLiteral("&Localizar")).hint(QStringLiteral("Localiza um registro"))
        .with(EstiloBotao5).onClick(&T::B_LocalizaClick);
    b.add(VCL_M(b_detalhe), ToolBar1).caption(QStringLiteral("&Detalhes"))
        .hint(QStringLiteral("Exibir detalhes do item selecionado")).with(EstiloBotao5);
    b.add(VCL_M(b_imprime), ToolBar1).caption(QStringLiteral("&Imprime"))
        .hint(QStringLiteral("Imprimir os dados da consulta")).with(EstiloBotao5);
    b.add(VCL_M(b_grafico), ToolBar1).caption(QStringLiteral("&Gráfico"))
        .hint(QStringLiteral("Exibir o gráfico da consulta")).with(EstiloBotao5).hidden();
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
