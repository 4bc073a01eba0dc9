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
    ToolButton1 = new vcl::ToolButton(ToolBar1, QStringLiteral("ToolButton1"), this);
    auto botao = [this](const QString& nome, const QString& texto, const QString& dica) {
        auto* b = new vcl::SpeedButton(ToolBar1, nome, texto, this);
        b->SetHint(dica);
        EstiloBotao5(b);
        return b;
    };
    B_Localiza = botao(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"), QStringLiteral("Localiza um registro"));
    b_detalhe = botao(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"), QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = botao(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = botao(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"), QStringLiteral("Exibir o gráfico da consulta"));
    b_grafico->SetVisible(false);
    B_Localiza->OnClick = vcl::handler(this, &TF_Consult_Form5::B_LocalizaClick);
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
