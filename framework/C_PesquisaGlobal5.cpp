/*
 * Keeps the lookup's statement as a list of lines and replaces only the part that changes: Executa
 * sets the wrapped text, Busca swaps the condition and a title click swaps the ordering. Each of
 * them closes the dataset, stores the lines and reads the rows again through Reabre. The base
 * dialog reaches its dataset through Dados, Texto and Reabre, which the derived classes supply.
 * Choosing a row only sets the modal result; Executa then reads the value from the current row
 * before the dataset closes. FormatosColunas must be filled before Open, because it is emptied
 * when Open ends.
 */
#include "framework/C_PesquisaGlobal5.h"

#include "framework/MarcasSql.h"
#include "framework/U_Biblioteca.h"
#include "rtl/Text.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/Services.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <optional>

using namespace Qt::StringLiterals;

namespace fw {

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

// ---------------------------------------------------------------- the texts

QStringList LinhasPesquisa(const QString& SQL, const QString& OrderField)
{
    // Wrapping the statement lets the search and the sort name its result columns, aliases
    // included, without parsing it; the statement must therefore be valid inside parentheses.
    QStringList l{u"SELECT * FROM ("_s, SQL, u")"_s, kMarcaWhere, kMarcaOrdem};
    if (!OrderField.trimmed().isEmpty()) l << u"ORDER BY "_s + NomeEntreAspas(OrderField.trimmed());
    return l;
}

QString NomeEntreAspas(const QString& nome)
{
    QString n = nome;
    // An inner quote left single would end the name early: A"B has to become "A""B".
    n.replace(QLatin1Char('"'), u"\"\""_s);
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString PredicadoPesquisa(const QString& operador, const QString& valor)
{
    // Trimming comes before the % signs are added, so blanks around the value stay out of the
    // pattern: " ana " with Contendo gives LIKE '%ana%'.
    const QString v = valor.trimmed();
    if (operador == QLatin1String("Contendo")) return u"LIKE "_s + rtl::QuotedStr(u'%' + v + u'%') + u' ';
    if (operador == QLatin1String("Iniciado")) return u"LIKE "_s + rtl::QuotedStr(v + u'%') + u' ';
    if (operador == QLatin1String("Finalizado")) return u"LIKE "_s + rtl::QuotedStr(u'%' + v) + u' ';
    // A comparison gets a quoted literal too: >= with 10 gives >= '10', so a numeric column relies
    // on the database's conversion.
    return operador + u' ' + rtl::QuotedStr(v) + u' ';
}

// Column and value are folded to the same case, so the match ignores case unless modo is Identico.
// NOME, Iniciado, ana and Maiusculas give WHERE Upper("NOME") LIKE 'ANA%'.
QString LinhaWherePesquisa(const QString& campo, const QString& operador, const QString& valor, ModoComparacao modo)
{
    QString coluna = NomeEntreAspas(campo);
    QString v = valor;
    switch (modo) {
    case ModoComparacao::Maiusculas:
        coluna = u"Upper("_s + coluna + u')';
        v = v.toUpper();
        break;
    case ModoComparacao::Minusculas:
        coluna = u"Lower("_s + coluna + u')';
        v = v.toLower();
        break;
    case ModoComparacao::Identico:
        break;
    }
    return u"WHERE "_s + coluna + u' ' + PredicadoPesquisa(operador, v);
}

void AplicaBuscaPesquisa(QStringList& linhas, const QString& linhaWhere)
{
    // Taking the last marker skips one that the caller's own statement may contain, as the
    // dialog's markers come after it.
    const int w = UltimaLinhaCom(linhas, kMarcaWhere);
    const int o = UltimaLinhaCom(linhas, kMarcaOrdem);
    // Without a WHERE marker nothing is removed, and the condition goes before the ordering or,
    // lacking that too, at the end.
    int onde = o >= 0 ? o : int(linhas.size());
    if (w >= 0) {
        const int ate = o > w ? o : int(linhas.size());
        linhas.erase(linhas.begin() + w, linhas.begin() + ate);
        onde = w;
    }
    linhas.insert(onde, kMarcaWhere);
    linhas.insert(onde + 1, linhaWhere);
}

void AplicaOrdemPesquisa(QStringList& linhas, const QString& campo)
{
    const int o = UltimaLinhaCom(linhas, kMarcaOrdem);
    // This also drops the ORDER BY that Open wrote from its order column, so one ordering remains
    // at a time.
    if (o >= 0) linhas.erase(linhas.begin() + o, linhas.end());
    linhas << kMarcaOrdem << u"ORDER BY "_s + NomeEntreAspas(campo);
}

// ---------------------------------------------------------------- the common dialog

TF_PesquisaGlobalBase::TF_PesquisaGlobalBase(vcl::Component* owner, const QString& name, Geracao geracao)
    : vcl::Form(owner, name), TEscolhaPesquisa(static_cast<vcl::Form&>(*this)), geracao_(geracao)
{
    const bool g2 = geracao == Geracao::G2;
    SetCaption(u"Pesquisa "_s);
    resize(640, 420);
    if (g2) {
        Position = vcl::poScreenCenter;
        KeyPreview = true;
    }

    // Dados, Texto and Reabre are still pure while this constructor runs, so it builds controls
    // only; the derived constructor connects the dataset and the search button's click.
    auto* layout = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);

    using T = TF_PesquisaGlobalBase;
    vcl::FormBuilder b(this);
    b.add(VCL_M(B_OK), ToolBar1).caption(u"&OK"_s).with(EstiloBotao5).onClick(&T::B_OKClick);
    b.add(VCL_M(B_Cancela), ToolBar1).caption(u"&Cancela"_s).with(EstiloBotao5)
        .onClick(&T::B_CancelaClick);
    if (g2) {
        b.add(vcl::member(botaoBusca_, u"B_Pesquisa"_s), ToolBar1).caption(u"&Pesquisar"_s)
            .with(EstiloBotao5);
    } else {
        b.add(vcl::member(botaoBusca_, u"B_Localiza"_s), ToolBar1).caption(u"&Localizar"_s)
            .with(EstiloBotao5).hint(u"Localiza um registro"_s).disabled();
    }
    b.add(VCL_M(B_Tabela), ToolBar1).caption(u"&Tabela"_s).with(EstiloBotao5).hidden();

    b.add(VCL_M(Panel1), this);
    auto* busca = new QHBoxLayout(Panel1);
    b.add(VCL_M(ComboBox1), Panel1).style(vcl::csDropDownList).in(busca);
    const QStringList comparacoes{u"="_s,  u"<"_s,  u"<="_s,
                                  u">"_s,  u">="_s, u"<>"_s};
    // DefaultOperator is a 1-based position in this list, so the order is part of the calling
    // contract: 1 means Contendo in generation 2 but Iniciado in the others, while 4 is = in both.
    b.add(VCL_M(ComboBox2), Panel1).style(vcl::csDropDownList).in(busca)
        .items(g2 ? QStringList{u"Contendo"_s, u"Iniciado"_s, u"Finalizado"_s} + comparacoes : QStringList{u"Iniciado"_s, u"Finalizado"_s, u"Contendo"_s} + comparacoes);
    b.add(VCL_M(Word_Search), Panel1).in(busca, 1).onKeyDown(&T::Word_SearchKeyDown);
    b.add(VCL_M(RadioMaiuscula), Panel1).caption(u"&Maiúsculas"_s).in(busca);
    b.add(VCL_M(RadioMinuscula), Panel1).caption(u"Mi&núsculas"_s).in(busca);
    b.add(VCL_M(RadioIdentico), Panel1).caption(u"&Idêntico"_s).in(busca);
    RadioMaiuscula->SetChecked(true);
    layout->addWidget(Panel1);

    b.add(VCL_M(DBGrid1), this, vcl::GridKind::Grid).source(DataSource1).readOnly().onDblClick(&T::DBGrid1DblClick)
        .onTitleClick(&T::DBGrid1TitleClick).in(layout, 1);
    DataSource1.setName(u"DataSource1"_s);

    b.add(VCL_M(PopupMenu1), this);
    b.item(VCL_M(Pesquisar1), PopupMenu1, g2 ? u"&Pesquisar"_s : u"&Localizar"_s,
           vcl::ShortCut(vcl::VK_F3)).onClick(&T::Pesquisar1Click);
    b.item(VCL_M(N1), PopupMenu1, u"-"_s);
    b.item(VCL_M(OK1), PopupMenu1, u"OK"_s, vcl::ShortCut(vcl::VK_RETURN)).onClick(&T::OK1Click);
    b.item(VCL_M(Cancela1), PopupMenu1, u"Cancela"_s, vcl::ShortCut(vcl::VK_ESCAPE))
        .onClick(&T::Cancela1Click);
    SetPopupMenu(PopupMenu1);
    DBGrid1->SetPopupMenu(PopupMenu1);

    b.add(VCL_M(PopupMenu2), this);
    b.item(VCL_M(Localizar1), PopupMenu2, g2 ? u"&Localizar"_s : u"Localizar"_s,
           vcl::ShortCut(vcl::VK_RETURN)).onClick(&T::Localizar1Click);
    if (g2)
        Panel1->SetPopupMenu(PopupMenu2);
    else
        Word_Search->SetPopupMenu(PopupMenu2);

    // Generation 2 keeps its search button enabled: its change handler is linked to nothing.
    if (!g2) Word_Search->OnChange = vcl::handler(this, &T::Word_SearchChange);
    b.form().onShow(&T::FormShow);
}

rtl::Variant TF_PesquisaGlobalBase::Executa(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                            pgStyle Style, const QString& OrderField)
{
    // Clears the formats on every way out, exceptions included, so they cannot reach the next
    // lookup of this reused dialog.
    struct Esquece {
        QMap<QString, QString>& formatos;
        ~Esquece() { formatos.clear(); }
    } esquece{FormatosColunas};
    Dados().Close();
    Texto().setLines(LinhasPesquisa(SQL, OrderField));
    // The rows must be open before the column list is filled, since the names come from the
    // result.
    Reabre();
    AplicaFormatos();

    const bool busca = Style == pgWordSearch;
    botaoBusca_->SetVisible(busca);
    Panel1->SetVisible(busca);
    Pesquisar1->SetEnabled(busca);
    // FormShow reads this to decide which control takes the focus.
    Tag = busca ? 1 : 0;
    if (busca) {
        ComboBox1->SetItems(Dados().FieldNames());
        // Selected before ROWID is removed: with ROWID, CODIGO, NOME and DefaultField 3, index 2
        // is NOME; after the removal that index would be past the end.
        ComboBox1->SetItemIndex(DefaultField - 1);
        if (geracao_ != Geracao::G2) {
            // The default column was counted with ROWID still in the list.
            for (int i = ComboBox1->count() - 1; i >= 0; --i)
                if (ComboBox1->itemText(i).compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0) {
                    ComboBox1->removeItem(i);
                    break;
                }
        }
        ComboBox2->SetItemIndex(DefaultOperator - 1);
    }

    // Closes the rows after the return value has been built, and also when the dialog is cancelled
    // or throws.
    struct Fecha {
        db::DataSet& dados;
        ~Fecha() { dados.Close(); }
    } fecha{Dados()};
    // OK on an empty list counts as no pick, as there is no row to read.
    if (ShowModal() != vcl::mrOk || Dados().IsEmpty()) return rtl::Variant::null();
    return Dados().Fields(ResultField - 1).Value();
}

void TF_PesquisaGlobalBase::Busca()
{
    std::optional<vcl::WaitCursor> espera;
    if (vcl::Application* app = application()) espera.emplace(*app, vcl::crHourGlass);

    const ModoComparacao modo = RadioMaiuscula->Checked()   ? ModoComparacao::Maiusculas
                                : RadioMinuscula->Checked() ? ModoComparacao::Minusculas
                                                            : ModoComparacao::Identico;
    // Starts from the current lines, so an ordering chosen by a title click survives the search.
    QStringList linhas = Texto().lines();
    AplicaBuscaPesquisa(linhas, LinhaWherePesquisa(ComboBox1->Text(), ComboBox2->Text(), Word_Search->Text(), modo));
    Dados().Close();
    Texto().setLines(linhas);
    Reabre();
    // The formats are set on the fields again after the reopening.
    AplicaFormatos();

    if (geracao_ == Geracao::G2) return;
    const int linhasAchadas = Dados().RecordCount();
    // A single match is picked at once, and the wait cursor is released before the click; with no
    // match the dialog stays open on an empty list.
    if (linhasAchadas == 1) {
        espera.reset();
        B_OK->Click();
    } else if (linhasAchadas > 1) {
        Dados().First();
    }
}

void TF_PesquisaGlobalBase::AplicaFormatos()
{
    for (auto it = FormatosColunas.cbegin(); it != FormatosColunas.cend(); ++it)
        if (db::Field* f = Dados().FindField(it.key())) f->setDisplayFormat(it.value());
}

void TF_PesquisaGlobalBase::OcultaRowId()
{
    // Only the grid column is hidden; the field stays in the dataset, so ResultField still counts
    // it.
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i)
        if (DBGrid1->Columns(i)->FieldName().toUpper() == QLatin1String("ROWID")) DBGrid1->Columns(i)->SetVisible(false);
    // Each column as wide as its longest text (a product's name), within reason.
    constexpr int kLarguraMaxima = 450;
    // Widths are fitted first because the cap below reads them: 700 becomes 450, 120 stays.
    DBGrid1->view()->resizeColumnsToContents();
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i)
        if (DBGrid1->Columns(i)->Width() > kLarguraMaxima) DBGrid1->Columns(i)->SetWidth(kLarguraMaxima);
}

// ---------------------------------------------------------------- choosing a row

void TEscolhaPesquisa::B_OKClick(vcl::Component*)
{
    // Setting the result ends ShowModal in Executa, which then reads the current row.
    janela_.SetModalResult(vcl::mrOk);
}

void TEscolhaPesquisa::B_CancelaClick(vcl::Component*)
{
    janela_.SetModalResult(vcl::mrCancel);
}

void TEscolhaPesquisa::DBGrid1DblClick(vcl::Component* Sender)
{
    B_OKClick(Sender);
}

void TEscolhaPesquisa::OK1Click(vcl::Component*)
{
    B_OK->Click();
}

void TEscolhaPesquisa::Cancela1Click(vcl::Component*)
{
    B_Cancela->Click();
}

void TEscolhaPesquisa::Pesquisar1Click(vcl::Component*)
{
    // Goes through the button, so the derived class's own click handler runs the search.
    BotaoBusca()->Click();
}

void TEscolhaPesquisa::BuscaEFocaGrade()
{
    BotaoBusca()->Click();
    // The search may already have picked a single row, so the focus moves only if the grid can
    // take it.
    if (DBGrid1->CanFocus()) DBGrid1->SetFocus();
}

// ---------------------------------------------------------------- the common dialog

void TF_PesquisaGlobalBase::Localizar1Click(vcl::Component*)
{
    BuscaEFocaGrade();
}

void TF_PesquisaGlobalBase::Word_SearchKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_RETURN) botaoBusca_->Click();
}

void TF_PesquisaGlobalBase::Word_SearchChange(vcl::Component*)
{
    botaoBusca_->SetEnabled(!Word_Search->Text().isEmpty());
}

void TF_PesquisaGlobalBase::FormShow(vcl::Component*)
{
    if (geracao_ == Geracao::G2) {
        // The search panel is hidden under pgSingle, hence the test.
        if (Word_Search->CanFocus()) Word_Search->SetFocus();
        return;
    }
    if (Tag == 1) {
        Word_Search->SetFocus();
        // The box keeps the text of the previous lookup; selecting it lets typing replace it.
        Word_Search->SelectAll();
    } else {
        DBGrid1->SetFocus();
    }
}

void TF_PesquisaGlobalBase::DBGrid1TitleClick(vcl::GridColumn* Column)
{
    if (!Column) return;
    std::optional<vcl::WaitCursor> espera;
    if (vcl::Application* app = application()) espera.emplace(*app, vcl::crHourGlass);
    QStringList linhas = Texto().lines();
    // The sort is always ascending, and a second click on the same title writes the same text.
    AplicaOrdemPesquisa(linhas, Column->FieldName());
    Dados().Close();
    Texto().setLines(linhas);
    Reabre();
}

// ---------------------------------------------------------------- generation 5

TF_PesquisaGlobal5::TF_PesquisaGlobal5(vcl::Component* owner)
    : TF_PesquisaGlobalBase(owner, u"F_PesquisaGlobal5"_s, Geracao::G5),
      Query(Sessao(), u"Data_Base"_s)
{
    using T = TF_PesquisaGlobal5;
    vcl::FormBuilder b(this);
    B_Localiza = BotaoBusca();
    // Assigned here because the handler belongs to this class, while the base created the button.
    B_Localiza->OnClick = vcl::handler(this, &T::B_LocalizaClick);
    b.query(VCL_M(Query)).afterOpen(&T::QueryAfterOpen);
    DataSource1.setDataSet(&Query);
}

rtl::Variant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                      pgStyle Style, const QString& OrderField)
{
    return Executa(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

void TF_PesquisaGlobal5::B_LocalizaClick(vcl::Component*)
{
    Busca();
}

void TF_PesquisaGlobal5::QueryAfterOpen(db::DataSet&)
{
    OcultaRowId();
}

void TF_PesquisaGlobal5::Reabre()
{
    Query.Close();
    // Opening fires QueryAfterOpen, so ROWID is hidden and the widths are fitted again after Open,
    // a search or a sort.
    Query.Open();
}

}  // namespace fw
