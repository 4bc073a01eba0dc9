/*
 * Runs the filter dialog and turns its criterion and sort list into a statement wrapped around
 * SQL_MAINTABLE. The caller first sets SQL_MAINTABLE, the memo, CONDICAO_EXTRA and the order, then
 * calls Filtro, which shows the window or, when hidden, goes straight to B_OKClick. That method
 * opens a test form of the statement before it accepts it. The caller's query is only read: the
 * caller applies the returned text and the saved ParametersValues itself.
 */
#include "framework/legacy/C_FiltroGlobal.h"

#include "framework/U_Biblioteca.h"
#include "rtl/Format.h"
#include "rtl/Text.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QRegularExpression>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

TF_FiltroGlobal::TF_FiltroGlobal(vcl::Component* owner, const QString& name)
    : vcl::Form(owner, name), Query1(Sessao(), u"Data_Base"_s)
{
    using T = TF_FiltroGlobal;
    vcl::FormBuilder b(this);
    b.form().caption(u"Filtro"_s);
    SetBorderStyle(vcl::bsDialog);
    Position = vcl::poScreenCenter;
    Query1.setName(u"Query1"_s);

    auto* layout = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);
    b.add(VCL_M(B_OK), ToolBar1).caption(u"&OK"_s).onClick(&T::B_OKClick);
    b.add(VCL_M(B_Cancela), ToolBar1).caption(u"&Cancela"_s).onClick(&T::B_CancelaClick);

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
    // Values are saved with their names because the test query, and later the caller's query,
    // build new parameter lists from the new text.
    for (int i = 0; i < ParametersCount; ++i) {
        const db::Param& p = MTable->Params()[i];
        ParametersValues.push_back({p.Value(), p.Name(), p.DataType()});
    }
    ListFieldWhere->SetItems(MTable->FieldNames());
    // A field already chosen, plain or descending, is left out so that it cannot be added twice.
    const QStringList escolhidos = ListFieldOrderSelect->Items();
    QStringList disponiveis;
    for (const QString& campo : MTable->FieldNames())
        if (!escolhidos.contains(campo) && !escolhidos.contains(campo + u" desc"_s)) disponiveis << campo;
    ListFieldOrder->SetItems(disponiveis);
    StrWhere = MemoWhere->Text();
    if (Oculto) {
        B_OKClick(this);
        return ResultCommand;
    }
    // Any other result returns the query's present text, which Filtra recognises as nothing to do.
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
    // The parentheses keep an OR inside its own part: A = 1 OR B = 2 with the extra C = 3 gives (A
    // = 1 OR B = 2) AND (C = 3). Without them, AND would bind to B = 2 first.
    if (temCriterio && temExtra)
        w = u"("_s + memo + u") AND ("_s + CONDICAO_EXTRA + u")"_s;
    else if (temCriterio)
        w = u"("_s + memo + u")"_s;
    else if (temExtra)
        w = u"("_s + CONDICAO_EXTRA + u")"_s;

    const bool temOrdem = ListFieldOrderSelect->Count() > 0;
    QString o;
    if (temOrdem) {
        // A descending field comes out as its quoted name followed by desc.
        static const QRegularExpression desc(u"\"([^\"]*) desc\""_s,
                                             QRegularExpression::CaseInsensitiveOption);
        // Turns NOME,"DATA desc" into NOME,"DATA" desc; otherwise the database would look for a
        // column called DATA desc.
        o = rtl::Trim(OrdemComoTexto()).replace(desc, u"\"\\1\" desc"_s);
    }
    const QString base = u"SELECT * FROM ( "_s + SQL_MAINTABLE + u") X"_s;
    const QString ordem = temOrdem ? u"/* Clausula ORDER BY */"_s + u" order by "_s + o : QString();
    const QString wTrim = rtl::Trim(w);
    // The condition 1 = 0 lets the database check the names and syntax of the whole statement
    // without returning rows.
    const QString teste = base +
                          (wTrim.isEmpty() ? u" where 1 = 0"_s
                                           : u" where "_s + wTrim + u" and 1 = 0"_s) +
                          ordem;
    ResultCommand = base + (wTrim.isEmpty() ? QString() : u" where "_s + wTrim) + ordem;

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
        // An abort raised on purpose passes on without the error message below.
        throw;
    } catch (const std::exception& e) {
        const QString texto = dynamic_cast<const rtl::Exception*>(&e)
                                  ? static_cast<const rtl::Exception&>(e).message()
                                  : QString::fromUtf8(e.what());
        application()->MessageDlg(u"Erro no filtro!"_s + u'\r' +
                                      u"Verifique se o CRITÉRIO DE SELEÇÃO não possui erros."_s + u'\r' +
                                      texto,
                                  vcl::mtError, vcl::mbOK);
        // Skips SetModalResult, so a shown dialog stays open for correction. In a hidden run the
        // exception leaves Filtro, and Filtra stops before it changes the query.
        rtl::Abort();
    }
    SetModalResult(vcl::mrOk);
}

}  // namespace fw
