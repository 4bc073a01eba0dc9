/*
 * Shows the rows of a query in a modal dialog and hands back the chosen one. Open drives it:
 * ShowModal leads to FormShow, which binds the search word if there is one and opens Query, and
 * after OK the row is copied before Query closes again. Query must therefore have its SQL, and
 * WordSearch and ResultField their values, before Open is called. A click on a column title goes
 * another way, through OrdenaColunaGrid, which rewrites the ordering in the SQL text and reopens
 * the query, going back to the old text if that fails.
 */
#include "framework/C_PesquisaGlobal.h"

#include "framework/C_Global_Form5.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Biblioteca.h"
#include "rtl/Exception.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/Services.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <optional>

using namespace Qt::StringLiterals;

namespace fw {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(vcl::Component* owner)
    : vcl::Form(owner, u"F_PesquisaGlobal"_s),
      TEscolhaPesquisa(static_cast<vcl::Form&>(*this)),
      Query(Sessao(), u"Data_Base"_s)
{
    using T = TF_PesquisaGlobal;
    vcl::FormBuilder b(this);
    b.form().caption(u"Pesquisa "_s).onShow(&T::FormShow);
    Position = vcl::poScreenCenter;
    resize(640, 420);
    b.query(VCL_M(Query));
    b.source(VCL_M(DataSource1), Query);

    auto* layout = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);
    b.add(VCL_M(B_OK), ToolBar1).caption(u"&OK"_s).with(EstiloBotao5).onClick(&T::B_OKClick);
    b.add(VCL_M(B_Cancela), ToolBar1).caption(u"&Cancela"_s).with(EstiloBotao5)
        .onClick(&T::B_CancelaClick);
    b.add(VCL_M(B_Tabela), ToolBar1).caption(u"&Tabela"_s).with(EstiloBotao5).hidden();

    b.add(VCL_M(Panel1), this);
    auto* busca = new QHBoxLayout(Panel1);
    b.add(VCL_M(B_Pesquisa), Panel1).caption(u"&Pesquisar"_s).with(EstiloBotao5)
        .onClick(&T::B_PesquisaClick);
    b.add(VCL_M(Label1), Panel1).caption(u"Modo de Pesquisa:"_s);
    b.add(VCL_M(Word_Search), Panel1).with([](vcl::Edit* e) { e->SetText(u"%"_s); });
    // Checked from the start, and the mode DefineWordSearch falls back to when neither of the
    // other two buttons is on.
    b.add(VCL_M(RadioButton1), Panel1).caption(u"Conteúdo"_s)
        .hint(u"Considera o conteúdo do campo para executar a pesquisa"_s).checked();
    b.add(VCL_M(RadioButton2), Panel1).caption(u"Iniciado por"_s)
        .hint(u"Considera o início do campo para executar a pesquisa"_s);
    b.add(VCL_M(RadioButton3), Panel1).caption(u"Finalizado por"_s)
        .hint(u"Considera o final do campo para executar a pesquisa"_s);
    busca->addWidget(B_Pesquisa);
    busca->addWidget(Word_Search, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, RadioButton1, RadioButton2, RadioButton3})
        busca->addWidget(w);
    layout->addWidget(Panel1);

    b.add(VCL_M(DBGrid1), this, vcl::GridKind::Grid).source(DataSource1).readOnly().in(layout, 1)
        .onDblClick(&T::DBGrid1DblClick).onTitleClick(&T::DBGrid1TitleClick);

    b.add(VCL_M(PopupMenu1), this);
    b.item(VCL_M(Pesquisar1), PopupMenu1, u"&Pesquisar"_s, vcl::ShortCut(vcl::VK_F3))
        .onClick(&T::Pesquisar1Click);
    b.item(VCL_M(N1), PopupMenu1, u"-"_s);
    b.item(VCL_M(OK1), PopupMenu1, u"OK"_s, vcl::ShortCut(vcl::VK_RETURN)).onClick(&T::OK1Click);
    b.item(VCL_M(Cancela1), PopupMenu1, u"Cancela"_s, vcl::ShortCut(vcl::VK_ESCAPE))
        .onClick(&T::Cancela1Click);
    SetPopupMenu(PopupMenu1);

    // Return is bound in both menus: on the form it means OK, while on the search panel it starts
    // the search, so typing a word and pressing Return need not close the dialog.
    b.add(VCL_M(PopupMenu2), this);
    b.item(VCL_M(Pesquisar2), PopupMenu2, u"&Localizar"_s, vcl::ShortCut(vcl::VK_RETURN))
        .onClick(&T::Pesquisar2Click);
    Panel1->SetPopupMenu(PopupMenu2);
}

// Turns the typed word into a pattern according to the chosen mode: " silva " becomes "%SILVA%" by
// content, "SILVA%" by start and "%SILVA" by end. An empty word leaves only the percent signs.
// Since the word is upper-cased here, a case-sensitive comparison finds only upper-case text. The
// statement must have a WordSearch parameter.
void TF_PesquisaGlobal::DefineWordSearch()
{
    const QString texto = Word_Search->Text().trimmed().toUpper();
    QString valor;
    if (RadioButton2->Checked())
        valor = texto + u'%';
    else if (RadioButton3->Checked())
        valor = u'%' + texto;
    else
        valor = u'%' + texto + u'%';
    Query.ParamByName(u"WordSearch"_s).setAsString(valor);
}

void TF_PesquisaGlobal::FormShow(vcl::Component* Sender)
{
    // Without a search word the F3 item must stay off, since its search would look for the
    // WordSearch parameter.
    Pesquisar1->SetEnabled(WordSearch);
    Word_Search->SetText(QString());
    try {
        if (WordSearch) {
            Panel1->SetVisible(true);
            Word_Search->SetFocus();
            DefineWordSearch();
        } else {
            Panel1->SetVisible(false);
        }
        // The parameter is bound by now; closing first makes Open run the statement again with the
        // new value.
        Query.Close();
        Query.Open();
    } catch (const rtl::EAbort&) {
        // A silent cancel has to pass through untouched; caught below, it would be reported as an
        // error.
        throw;
    } catch (const std::exception& e) {
        // A statement that does not open is reported; the dialog shows an empty list.
        vcl::Application* app = application();
        if (!app) throw;
        app->HandleException(Sender ? Sender : this, e);
    }
}

void TF_PesquisaGlobal::B_PesquisaClick(vcl::Component*)
{
    DefineWordSearch();
    Query.Close();
    Query.Open();
}

rtl::Variant TF_PesquisaGlobal::Open()
{
    // Closes the query on every way out, exceptions included, so the values must be copied out
    // before the function returns.
    struct Fecha {
        db::Query& q;
        ~Fecha() { q.Close(); }
    } fecha{Query};
    // Null stands for a cancelled dialog and also for a query that failed to open in FormShow;
    // either way this return leaves Results as it was.
    if (ShowModal() != vcl::mrOk || !Query.Active()) return rtl::Variant::null();
    std::vector<rtl::Variant> linha;
    for (int i = 0; i < Query.FieldCount(); ++i) linha.push_back(Query.Fields(i).Value());
    // ResultField counts from 1 and Fields from 0, so a ResultField of 2 reads Fields(1).
    const rtl::Variant resultado = Query.Fields(ResultField - 1).Value();
    Results = std::move(linha);
    return resultado;
}

// Columns count from 1, as in ResultField: after a row of three, 1 to 3 are accepted and 3 reads
// Results[2]. While Results is empty, every index raises the error.
rtl::Variant TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || index > int(Results.size()))
        throw rtl::EListError(u"GetResults: coluna %1 fora do resultado (1 a %2)"_s.arg(index).arg(Results.size()));
    return Results[size_t(index - 1)];
}

void TF_PesquisaGlobal::Pesquisar2Click(vcl::Component*)
{
    BuscaEFocaGrade();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(vcl::GridColumn* Column)
{
    OrdenaColunaGrid(DBGrid1, Column);
}

// ---------------------------------------------------------------- OrdenaColunaGrid

namespace {

QString semQuebraFinal(QString s)
{
    // The pair is tested first, because removing only the line feed would leave the carriage
    // return behind.
    if (s.endsWith(QLatin1String("\r\n")))
        s.chop(2);
    else if (s.endsWith(u'\n') || s.endsWith(u'\r'))
        s.chop(1);
    return s;
}

}  // namespace

QString TextoOrdenaColunaGrid(const QString& texto, const QString& campo)
{
    static const QString kWhere = u"where"_s;
    static const QString kOrderBy = u"order by"_s;
    // The text is split where the words first occur, whatever they belong to.
    const qsizetype w = texto.indexOf(kWhere, 0, Qt::CaseInsensitive);
    const qsizetype o = texto.indexOf(kOrderBy, 0, Qt::CaseInsensitive);
    QString base = texto;
    QString condicao;
    QString ordem;
    if (w >= 0 && o >= 0) {
        base = texto.left(w);
        // Skips the word and the one character after it: with "where" at 16, the condition starts
        // at 22. If "order by" comes no later than that, the condition is empty, since mid with a
        // negative length would take all the rest.
        const qsizetype inicio = w + kWhere.size() + 1;
        condicao = o > inicio ? texto.mid(inicio, o - inicio) : QString();
        ordem = semQuebraFinal(texto.mid(o + kOrderBy.size() + 1));
    } else if (w >= 0) {
        base = texto.left(w);
        condicao = semQuebraFinal(texto.mid(w + kWhere.size() + 1));
    } else if (o >= 0) {
        base = texto.left(o);
        ordem = semQuebraFinal(texto.mid(o + kOrderBy.size() + 1));
    }

    QString novo = base;
    if (w >= 0) novo += u" where "_s + condicao.trimmed();
    const QString coluna = NomeEntreAspas(campo);
    // The direction is read from the text itself, so no state is kept between clicks: a column
    // already ascending by this exact clause turns descending, anything else turns ascending. The
    // search is case-sensitive, so the clause looked for and the one written below must stay
    // identical.
    const QString direcao = texto.contains(u" order by "_s + coluna + u" ASC /* ORDER ASC */"_s)
                                ? u" DESC /* ORDER DESC */"_s
                                : u" ASC /* ORDER ASC */"_s;
    if (ordem != coluna) novo += u" order by "_s + coluna + direcao;
    return novo;
}

void OrdenaColunaGrid(vcl::DBGrid* Grid, vcl::GridColumn* Column)
{
    if (!Grid || !Column) return;
    auto* q = dynamic_cast<db::Query*>(Grid->DataSet());
    if (!q) return;
    vcl::Application* app = Grid->application();
    std::optional<vcl::WaitCursor> espera;
    if (app) espera.emplace(*app, vcl::crHourGlass);

    // Closing the query rebuilds a grid's default columns: take the name first.
    const QString campo = Column->FieldName();
    const QString antigo = q->SQL().Text();
    // A copy, assigned again after each change of the SQL text so that the reopened query runs
    // with the same values, such as the search word.
    const db::ParamList parametros = q->Params();
    q->Close();
    q->SQL().setText(TextoOrdenaColunaGrid(antigo, campo));
    q->Params().Assign(parametros);
    try {
        q->Open();
    } catch (const std::exception&) {
        // Ends the wait cursor before the message box waits for the user.
        espera.reset();
        if (app) app->MessageDlg(u"Erro no filtro!"_s, vcl::mtError, vcl::mbOK);
        // Puts the former statement back so the grid has its rows again; should this Open fail
        // too, its exception leaves in place of the abort.
        q->SQL().setText(antigo);
        q->Params().Assign(parametros);
        q->Open();
        // The user has already seen the message, so the action ends with the silent exception.
        rtl::Abort();
    }
}

}  // namespace fw
