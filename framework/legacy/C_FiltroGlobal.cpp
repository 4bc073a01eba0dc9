#include "framework/legacy/C_FiltroGlobal.h"

#include "framework/U_Biblioteca.h"
#include "rtl/Format.h"
#include "rtl/Text.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QRegularExpression>
#include <QVBoxLayout>

namespace fw {

TF_FiltroGlobal::TF_FiltroGlobal(vcl::Component* owner, const QString& name)
    : vcl::Form(owner, name), Query1(Sessao(), QStringLiteral("Data_Base"))
{
    using T = TF_FiltroGlobal;
    vcl::FormBuilder b(this);
    b.form().caption(QStringLiteral("Filtro"));
    SetBorderStyle(vcl::bsDialog);
    Position = vcl::poScreenCenter;
    Query1.setName(QStringLiteral("Query1"));

    auto* layout = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);
    b.add(VCL_M(B_OK), ToolBar1).caption(QStringLiteral("&OK")).onClick(&T::B_OKClick);
    b.add(VCL_M(B_Cancela), ToolBar1).caption(QStringLiteral("&Cancela")).onClick(&T::B_CancelaClick);

    b.add(VCL_M(PageControl1), this).in(layout, 1);

    MontaCriterio(b);
    MontaClassificacao(b);
    resize(560, 380);
}

QString TF_FiltroGlobal::Filtro(db::Query* MainTable, bool Oculto)
{
    MTable = MainTable;
    ParametersValues.clear();
    ParametersCount = MTable->ParamCount();
    for (int i = 0; i < ParametersCount; ++i) {
        const db::Param& p = MTable->Params()[i];
        ParametersValues.push_back({p.Value(), p.Name(), p.DataType()});
    }
    ListFieldWhere->SetItems(MTable->FieldNames());
    const QStringList escolhidos = ListFieldOrderSelect->Items();
    QStringList disponiveis;
    for (const QString& campo : MTable->FieldNames())
        if (!escolhidos.contains(campo) && !escolhidos.contains(campo + QStringLiteral(" desc"))) disponiveis << campo;
    ListFieldOrder->SetItems(disponiveis);
    StrWhere = MemoWhere->Text();
    if (Oculto) {
        B_OKClick(this);
        return ResultCommand;
    }
    if (ShowModal() == vcl::mrOk) return ResultCommand;
    return MTable->SQL().Text();
}

void TF_FiltroGlobal::B_CancelaClick(vcl::Component*)
{
    SetModalResult(vcl::mrCancel);
}

void TF_FiltroGlobal::B_OKClick(vcl::Component*)
{
    const QString memo = MemoWhere->Text();
    const bool temCriterio = !memo.trimmed().isEmpty();
    const bool temExtra = !CONDICAO_EXTRA.trimmed().isEmpty();
    QString w;
    if (temCriterio && temExtra)
        w = QStringLiteral("(") + memo + QStringLiteral(") AND (") + CONDICAO_EXTRA + QStringLiteral(")");
    else if (temCriterio)
        w = QStringLiteral("(") + memo + QStringLiteral(")");
    else if (temExtra)
        w = QStringLiteral("(") + CONDICAO_EXTRA + QStringLiteral(")");

    const bool temOrdem = ListFieldOrderSelect->Count() > 0;
    QString o;
    if (temOrdem) {
        // A descending field comes out as its quoted name followed by desc.
        static const QRegularExpression desc(QStringLiteral("\"([^\"]*) desc\""),
                                             QRegularExpression::CaseInsensitiveOption);
        o = rtl::Trim(OrdemComoTexto()).replace(desc, QStringLiteral("\"\\1\" desc"));
    }
    const QString base = QStringLiteral("SELECT * FROM ( ") + SQL_MAINTABLE + QStringLiteral(") X");
    const QString ordem = temOrdem ? QStringLiteral("/* Clausula ORDER BY */") + QStringLiteral(" order by ") + o : QString();
    const QString wTrim = rtl::Trim(w);
    const QString teste = base +
                          (wTrim.isEmpty() ? QStringLiteral(" where 1 = 0")
                                           : QStringLiteral(" where ") + wTrim + QStringLiteral(" and 1 = 0")) +
                          ordem;
    ResultCommand = base + (wTrim.isEmpty() ? QString() : QStringLiteral(" where ") + wTrim) + ordem;

    try {
        // What the user typed stays one read-only condition inside its parentheses.
        if (temCriterio) ChecaCriterioSomenteLeitura(memo);
        Query1.Close();
        Query1.SQL().setText(teste);
        for (const ParametroSalvo& p : ParametersValues) {
            if (db::Param* q = Query1.Params().FindParam(p.nome)) {
                q->setDataType(p.tipo);
                q->setValue(p.valor);
            }
        }
        Query1.Open();
        Query1.Close();
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        const QString texto = dynamic_cast<const rtl::Exception*>(&e)
                                  ? static_cast<const rtl::Exception&>(e).message()
                                  : QString::fromUtf8(e.what());
        application()->MessageDlg(QStringLiteral("Erro no filtro!") + u'\r' +
                                      QStringLiteral("Verifique se o CRITÉRIO DE SELEÇÃO não possui erros.") + u'\r' +
                                      texto,
                                  vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    SetModalResult(vcl::mrOk);
}

}  // namespace fw
