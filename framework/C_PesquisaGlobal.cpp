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

namespace fw {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(vcl::Component* owner)
    : vcl::Form(owner, QStringLiteral("F_PesquisaGlobal")),
      TEscolhaPesquisa(static_cast<vcl::Form&>(*this)),
      Query(Sessao(), QStringLiteral("Data_Base"))
{
    SetCaption(QStringLiteral("Pesquisa "));
    Position = vcl::poScreenCenter;
    resize(640, 420);
    Query.setName(QStringLiteral("Query"));
    Query.setOwner(this);
    DataSource1.setName(QStringLiteral("DataSource1"));
    DataSource1.setDataSet(&Query);

    auto* layout = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);
    auto botao = [](QWidget* pai, vcl::Component* dono, const char* nome, const char* titulo) {
        auto* b = new vcl::SpeedButton(pai, QString::fromLatin1(nome), QString::fromUtf8(titulo), dono);
        EstiloBotao5(b);
        return b;
    };
    B_OK = botao(ToolBar1, this, "B_OK", "&OK");
    B_OK->OnClick = vcl::handler(this, &TF_PesquisaGlobal::B_OKClick);
    B_Cancela = botao(ToolBar1, this, "B_Cancela", "&Cancela");
    B_Cancela->OnClick = vcl::handler(this, &TF_PesquisaGlobal::B_CancelaClick);
    B_Tabela = botao(ToolBar1, this, "B_Tabela", "&Tabela");
    B_Tabela->SetVisible(false);

    Panel1 = new vcl::Panel(this, QStringLiteral("Panel1"));
    auto* busca = new QHBoxLayout(Panel1);
    B_Pesquisa = botao(Panel1, this, "B_Pesquisa", "&Pesquisar");
    B_Pesquisa->OnClick = vcl::handler(this, &TF_PesquisaGlobal::B_PesquisaClick);
    Label1 = new vcl::Label(Panel1, QStringLiteral("Label1"), QStringLiteral("Modo de Pesquisa:"));
    Word_Search = new vcl::Edit(Panel1, QStringLiteral("Word_Search"));
    Word_Search->SetText(QStringLiteral("%"));
    RadioButton1 = new vcl::RadioButton(Panel1, QStringLiteral("RadioButton1"), QStringLiteral("Conteúdo"));
    RadioButton1->SetHint(QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton1->SetChecked(true);
    RadioButton2 = new vcl::RadioButton(Panel1, QStringLiteral("RadioButton2"), QStringLiteral("Iniciado por"));
    RadioButton2->SetHint(QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton3 = new vcl::RadioButton(Panel1, QStringLiteral("RadioButton3"), QStringLiteral("Finalizado por"));
    RadioButton3->SetHint(QStringLiteral("Considera o final do campo para executar a pesquisa"));
    busca->addWidget(B_Pesquisa);
    busca->addWidget(Word_Search, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, RadioButton1, RadioButton2, RadioButton3})
        busca->addWidget(w);
    layout->addWidget(Panel1);

    DBGrid1 = new vcl::DBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&DataSource1);
    DBGrid1->SetReadOnly(true);
    DBGrid1->OnDblClick = vcl::handler(this, &TF_PesquisaGlobal::DBGrid1DblClick);
    DBGrid1->OnTitleClick = vcl::handler(this, &TF_PesquisaGlobal::DBGrid1TitleClick);
    layout->addWidget(DBGrid1, 1);

    PopupMenu1 = new vcl::PopupMenu(this, QStringLiteral("PopupMenu1"), this);
    Pesquisar1 = new vcl::MenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"),
                                   vcl::ShortCut(vcl::VK_F3));
    Pesquisar1->OnClick = vcl::handler(this, &TF_PesquisaGlobal::Pesquisar1Click);
    N1 = new vcl::MenuItem(PopupMenu1, QStringLiteral("N1"), QStringLiteral("-"));
    OK1 = new vcl::MenuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), vcl::ShortCut(vcl::VK_RETURN));
    OK1->OnClick = vcl::handler(this, &TF_PesquisaGlobal::OK1Click);
    Cancela1 = new vcl::MenuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                                 vcl::ShortCut(vcl::VK_ESCAPE));
    Cancela1->OnClick = vcl::handler(this, &TF_PesquisaGlobal::Cancela1Click);
    SetPopupMenu(PopupMenu1);

    PopupMenu2 = new vcl::PopupMenu(this, QStringLiteral("PopupMenu2"), this);
    Pesquisar2 = new vcl::MenuItem(PopupMenu2, QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"),
                                   vcl::ShortCut(vcl::VK_RETURN));
    Pesquisar2->OnClick = vcl::handler(this, &TF_PesquisaGlobal::Pesquisar2Click);
    Panel1->SetPopupMenu(PopupMenu2);

    OnShow = vcl::handler(this, &TF_PesquisaGlobal::FormShow);
}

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
    Query.ParamByName(QStringLiteral("WordSearch")).setAsString(valor);
}

void TF_PesquisaGlobal::FormShow(vcl::Component* Sender)
{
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
        Query.Close();
        Query.Open();
    } catch (const rtl::EAbort&) {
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
    struct Fecha {
        db::Query& q;
        ~Fecha() { q.Close(); }
    } fecha{Query};
    if (ShowModal() != vcl::mrOk || !Query.Active()) return rtl::Variant::null();
    std::vector<rtl::Variant> linha;
    for (int i = 0; i < Query.FieldCount(); ++i) linha.push_back(Query.Fields(i).Value());
    const rtl::Variant resultado = Query.Fields(ResultField - 1).Value();
    Results = std::move(linha);
    return resultado;
}

rtl::Variant TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || index > int(Results.size()))
        throw rtl::EListError(QStringLiteral("GetResults: coluna %1 fora do resultado (1 a %2)").arg(index).arg(Results.size()));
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
    if (s.endsWith(QLatin1String("\r\n")))
        s.chop(2);
    else if (s.endsWith(u'\n') || s.endsWith(u'\r'))
        s.chop(1);
    return s;
}

}  // namespace

QString TextoOrdenaColunaGrid(const QString& texto, const QString& campo)
{
    static const QString kWhere = QStringLiteral("where");
    static const QString kOrderBy = QStringLiteral("order by");
    // The text is split where the words first occur, whatever they belong to.
    const qsizetype w = texto.indexOf(kWhere, 0, Qt::CaseInsensitive);
    const qsizetype o = texto.indexOf(kOrderBy, 0, Qt::CaseInsensitive);
    QString base = texto;
    QString condicao;
    QString ordem;
    if (w >= 0 && o >= 0) {
        base = texto.left(w);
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
    if (w >= 0) novo += QStringLiteral(" where ") + condicao.trimmed();
    const QString coluna = NomeEntreAspas(campo);
    const QString direcao = texto.contains(QStringLiteral(" order by ") + coluna + QStringLiteral(" ASC /* ORDER ASC */"))
                                ? QStringLiteral(" DESC /* ORDER DESC */")
                                : QStringLiteral(" ASC /* ORDER ASC */");
    if (ordem != coluna) novo += QStringLiteral(" order by ") + coluna + direcao;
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
    const db::ParamList parametros = q->Params();
    q->Close();
    q->SQL().setText(TextoOrdenaColunaGrid(antigo, campo));
    q->Params().Assign(parametros);
    try {
        q->Open();
    } catch (const std::exception&) {
        espera.reset();
        if (app) app->MessageDlg(QStringLiteral("Erro no filtro!"), vcl::mtError, vcl::mbOK);
        q->SQL().setText(antigo);
        q->Params().Assign(parametros);
        q->Open();
        rtl::Abort();
    }
}

}  // namespace fw
