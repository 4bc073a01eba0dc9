/*
 * Runs a modal lookup over a caller's SQL and returns the chosen column values. Open wraps the SQL
 * in a derived table, binds its columns to the grid and the search list, and calls ShowModal;
 * FormShow then runs the first search through B_LocalizaClick, which rebuilds the statement with
 * the search and active-flag conditions. B_OK and B_Cancela only set the modal result, after which
 * Open reads the values from the still open Query. The parameters are shared by all these steps
 * and go back to their defaults after OK, cancel or an exception, so they must be filled before
 * each Open.
 */
#include "framework/legacy/C_PesquisaGlobal5Report.h"

#include "framework/MarcasSql.h"
#include "framework/U_Biblioteca.h"
#include "framework/legacy/Controles.h"
#include "rtl/Text.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {


// Draws the rows in their colours and the marks as check boxes; a click on a
// mark turns it.
class PintorLinhas : public QStyledItemDelegate {
public:
    PintorLinhas(TF_PesquisaGlobal5Report* janela) : QStyledItemDelegate(janela), janela_(janela) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        // The form decides the colours, so the selection and the inactive state look the same in
        // every column of a row.
        const auto cores = janela_->CorLinha(index.row(), option.state & QStyle::State_Selected);
        painter->save();
        painter->fillRect(option.rect, cores.fundo);
        // Column 0 holds marks only in multiple selection; otherwise the column is hidden and
        // cells are drawn as plain text.
        if (index.column() == 0 && janela_->grdColunSelecionado->Visible()) {
            QStyleOptionButton caixa;
            caixa.state = QStyle::State_Enabled |
                          (o.text == QLatin1String("1") ? QStyle::State_On : QStyle::State_Off);
            const QSize tamanho = QApplication::style()->sizeFromContents(QStyle::CT_CheckBox, &caixa, {});
            // Centres the box in the cell: for a 16 x 16 box the top left corner lies 8 pixels
            // left of and above the cell's centre.
            caixa.rect = QRect(option.rect.center() - QPoint(tamanho.width() / 2, tamanho.height() / 2), tamanho);
            QApplication::style()->drawControl(QStyle::CE_CheckBox, &caixa, painter);
        } else {
            painter->setPen(cores.texto);
            painter->drawText(option.rect.adjusted(3, 0, -3, 0), int(o.displayAlignment), o.text);
        }
        painter->restore();
    }

    bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (index.column() == 0 && janela_->grdColunSelecionado->Visible()) {
            if (e->type() == QEvent::MouseButtonRelease &&
                static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                // The mark is changed in the dataset, not through the model, which is why the
                // column can stay read-only. Returning true ends the handling of this release
                // here.
                janela_->AlternaMarca(index.row());
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(e, model, option, index);
    }

private:
    TF_PesquisaGlobal5Report* janela_;
};

}  // namespace

// Builds all controls in code, top to bottom in one vertical layout. The grid columns get no field
// names yet, because the columns are known only once Open has run the caller's statement.
TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(vcl::Component* owner)
    : vcl::Form(owner, u"F_PesquisaGlobal5Report"_s), Query(Sessao(), u"Data_Base"_s)
{
    using T = TF_PesquisaGlobal5Report;
    vcl::FormBuilder b(this);
    b.form().caption(u"Pesquisa "_s).onCreate(&T::FormCreate).onShow(&T::FormShow)
        .onCloseQuery(&T::FormCloseQuery);
    Position = vcl::poScreenCenter;
    // No statements: the marks stay in memory and never reach the database.
    b.query(VCL_M(Query)).cachedUpdates().updateObject(VCL_M(UPD_Query));
    b.source(VCL_M(DataSource1), Query);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // ---- the search panel
    b.add(VCL_M(Panel1), this).in(layout);
    auto* busca = new QHBoxLayout(Panel1);
    b.add(VCL_M(RadioMaiuscula), Panel1).caption(u"&Maiúsculas"_s).checked().in(busca);
    b.add(VCL_M(RadioMinuscula), Panel1).caption(u"Mi&núsculas"_s).in(busca);
    b.add(VCL_M(RadioIdentico), Panel1).caption(u"&Idêntico"_s).in(busca);
    b.add(VCL_M(ComboBox1), Panel1).style(vcl::csDropDownList).in(busca);
    b.add(VCL_M(ComboBox2), Panel1).style(vcl::csDropDownList).in(busca)
        .items({u"Iniciado"_s, u"Finalizado"_s, u"Contendo"_s,
                u"="_s, u"<"_s, u"<="_s, u">"_s,
                u">="_s, u"<>"_s});
    b.add(VCL_M(Word_Search), Panel1).onChange(&T::Word_SearchChange).onKeyDown(&T::Word_SearchKeyDown).in(busca);

    // ---- the active-flag filter
    b.add(VCL_M(pnlAtivo), this).in(layout);
    auto* ativo = new QHBoxLayout(pnlAtivo);
    b.add(VCL_M(chkAtivos), pnlAtivo).caption(u"Ativos"_s).checked().onClick(&T::chkAtivosClick).in(ativo);
    b.add(VCL_M(chkInativos), pnlAtivo).caption(u"Inativos"_s).onClick(&T::chkInativosClick).in(ativo);
    ativo->addStretch();

    // ---- the tool bar
    b.add(VCL_M(ToolBar2), this).in(layout);
    b.add(VCL_M(B_OK), ToolBar2).caption(u"&OK"_s).onClick(&T::B_OKClick);
    b.add(VCL_M(B_Cancela), ToolBar2).caption(u"&Cancela"_s).onClick(&T::B_CancelaClick);
    b.add(VCL_M(B_Localiza), ToolBar2).caption(u"&Localizar"_s)
        .hint(u"Localiza um registro"_s).disabled().onClick(&T::B_LocalizaClick);
    b.add(VCL_M(B_Tabela), ToolBar2).caption(u"&Tabela"_s).hidden();

    // ---- the marks
    b.add(VCL_M(pnlMultiplasSelecao), this).in(layout);
    auto* marcas = new QHBoxLayout(pnlMultiplasSelecao);
    b.add(VCL_M(b_SelecionarTodos), pnlMultiplasSelecao).caption(u"+"_s)
        .hint(u"Selecionar Todos"_s).onClick(&T::b_SelecionarTodosClick).in(marcas);
    b.add(VCL_M(b_DesmarcarTodos), pnlMultiplasSelecao).caption(u"-"_s)
        .hint(u"Desmarcar Todos"_s).onClick(&T::b_DesmarcarTodosClick).in(marcas);
    b.add(VCL_M(b_InverterSelecao), pnlMultiplasSelecao).caption(u"±"_s)
        .hint(u"Inverter Seleção"_s).onClick(&T::b_InverterSelecaoClick).in(marcas);
    marcas->addStretch();

    // ---- the grid
    b.add(VCL_M(cxGrid1DBTableView1), this, vcl::GridKind::TableView).source(DataSource1)
        .onDblClick(&T::cxGrid1DBTableView1DblClick).in(layout, 1);
    // Read-only: turned by its own click only.
    b.column(VCL_M(grdColunSelecionado), cxGrid1DBTableView1).readOnly();
    colunas_.push_back(grdColunSelecionado);
    // Adds nine data columns. Names run from Column2 to Column10 while the index in colunas_ is
    // one lower: i = 2 becomes Coluna(1) and i = 10 becomes Coluna(9).
    for (int i = 2; i <= 10; ++i) {
        vcl::GridColumn* c = cxGrid1DBTableView1->AddColumn(
            QString(), QString(), u"cxGrid1DBTableView1Column%1"_s.arg(i));
        c->SetReadOnly(true);
        colunas_.push_back(c);
    }
    // Stays out of colunas_, so the loops in Open neither clear nor show it. It exists to give
    // CorLinha the active-flag field.
    b.column(VCL_M(grdAtivo), cxGrid1DBTableView1).hidden();
    // A Qt view does not own its delegate; the form passed here becomes the parent and frees it.
    cxGrid1DBTableView1->view()->setItemDelegate(new PintorLinhas(this));

    // ---- menus
    b.add(VCL_M(PopupMenu1), this);
    SetPopupMenu(PopupMenu1);
    b.item(VCL_M(Pesquisar1), PopupMenu1, u"&Localizar"_s, vcl::ShortCut(vcl::VK_F3))
        .onClick(&T::Pesquisar1Click);
    b.item(VCL_M(OK1), PopupMenu1, u"OK"_s, vcl::ShortCut(vcl::VK_RETURN)).onClick(&T::OK1Click);
    b.item(VCL_M(Cancela1), PopupMenu1, u"Cancela"_s, vcl::ShortCut(vcl::VK_ESCAPE))
        .onClick(&T::Cancela1Click);
    b.add(VCL_M(PopupMenu2), Word_Search);
    Word_Search->SetPopupMenu(PopupMenu2);
    b.item(VCL_M(Localizar1), PopupMenu2, u"Localizar"_s, vcl::ShortCut(vcl::VK_RETURN))
        .onClick(&T::Localizar1Click);
    resize(640, 420);
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report()
{
    // Released with the application object: the global never names a freed dialog.
    if (F_PesquisaGlobal5Report == this) F_PesquisaGlobal5Report = nullptr;
}

vcl::GridColumn* TF_PesquisaGlobal5Report::Coluna(int indice) const
{
    // Null beyond index 9 is a normal answer: Open uses it to pass over query columns for which
    // the grid has no room, though they can still be searched.
    return indice >= 0 && indice < int(colunas_.size()) ? colunas_[size_t(indice)] : nullptr;
}

void TF_PesquisaGlobal5Report::Reinicia()
{
    parametrosPesquisa = TParametrosPesquisa{};
}

void TF_PesquisaGlobal5Report::FormCreate(vcl::Component*)
{
    Reinicia();
}

void TF_PesquisaGlobal5Report::MontaSqlBase()
{
    // Closing first drops the rows and any marks on them, so marks do not survive a new search.
    Query.Close();
    QStringList linhas{u"SELECT T.*  FROM ("_s};
    // The two-character line break comes first in the pattern, so it counts as one break: "a\r\nb"
    // gives two lines, not three with an empty one between.
    linhas << parametrosPesquisa.Sql.split(QRegularExpression(u"\r\n|\n|\r"_s));
    // As a derived table, the caller's statement can be filtered by its output column names,
    // whatever joins or conditions it has inside.
    linhas << u") T "_s << kMarcaWhere << kMarcaOrdem;
    Query.SQL().setLines(linhas);
    Query.Open();
}

std::unique_ptr<rtl::StringList> TF_PesquisaGlobal5Report::Open()
{
    std::unique_ptr<rtl::StringList> resultado;
    try {
        const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->SetVisible(multipla);
        grdColunSelecionado->SetVisible(multipla);

        // Without a name from the caller, any mention of ATIVO in the SQL makes it the candidate
        // flag column. The opened query then confirms or rejects it.
        if (parametrosPesquisa.nomeCampoAtivo.isEmpty() &&
            rtl::AnsiUpperCase(parametrosPesquisa.Sql).contains(u"ATIVO"_s))
            parametrosPesquisa.nomeCampoAtivo = u"ATIVO"_s;

        MontaSqlBase();
        // The active filter needs its column: a statement that merely names
        // ATIVO inside another name (RELATIVO) has no flag to filter on.
        const QString& ativo = parametrosPesquisa.nomeCampoAtivo;
        db::Field* campoAtivo = ativo.isEmpty() ? nullptr : Query.FindField(ativo);
        if (campoAtivo) {
            try {
                // B_LocalizaClick joins this name into the SQL text as it stands, so a name that
                // fails the check is treated as if there were no flag column.
                ChecaIdentificador(ativo);
            } catch (...) {
                campoAtivo = nullptr;
            }
        }
        // From here on an empty name and a hidden pnlAtivo both mean "no flag"; the search and the
        // row colours test the panel.
        if (!campoAtivo) parametrosPesquisa.nomeCampoAtivo.clear();
        pnlAtivo->SetVisible(campoAtivo != nullptr);
        grdAtivo->SetFieldName(campoAtivo ? campoAtivo->FieldName() : QString());
        B_Localiza->SetVisible(true);
        Panel1->SetVisible(true);
        Pesquisar1->SetEnabled(true);

        // Fields to search and grid columns to show them.
        for (vcl::GridColumn* c : colunas_) c->SetFieldName(QString());
        ComboBox1->ClearItems();
        QString nomeAtivo;
        for (int i = 0; i < Query.FieldCount(); ++i) {
            const QString nome = Query.Fields(i).FieldName();
            ComboBox1->AddItem(nome);
            if (campoAtivo && nome.toUpper() == campoAtivo->FieldName().toUpper()) nomeAtivo = nome;
            // In multiple selection the statement's first column, SEL, lands on the check-box
            // column 0. Otherwise everything moves one to the right, and query column 0 goes to
            // grid column 1.
            if (vcl::GridColumn* c = Coluna(multipla ? i : i + 1)) c->SetFieldName(nome);
        }
        // The flag has its own check boxes, so it is not offered as a search field.
        if (!nomeAtivo.isEmpty()) {
            QStringList itens = ComboBox1->Items();
            itens.removeOne(nomeAtivo);
            ComboBox1->SetItems(itens);
        }
        const int n = ComboBox1->Items().size();
        // Here n still counts SEL but no longer the flag. With SEL, ID, NOME and ATIVO, n is 3 and
        // columns 1 and 2 show; with ID and NOME in single selection, n is 2 and the same two
        // show.
        for (int c = 1; c <= 9; ++c) Coluna(c)->SetVisible(c < (multipla ? n : n + 1));
        if (multipla) grdColunSelecionado->SetCaption(QString());
        QHeaderView* cabecalho = cxGrid1DBTableView1->view()->horizontalHeader();
        // Up to three fields share the grid's width; with more, each column takes the width of its
        // contents.
        cabecalho->setSectionResizeMode(n > 3 ? QHeaderView::ResizeToContents : QHeaderView::Stretch);

        QStringList itens = ComboBox1->Items();
        // Runs backwards so that a removal does not shift the items still to be tested. SEL must
        // be gone before DefaultField is applied: with SEL, ID and NOME, the default 2 gives index
        // 1, which is NOME.
        for (qsizetype i = itens.size() - 1; i >= 0; --i)
            if (itens[i].compare(u"SEL"_s, Qt::CaseInsensitive) == 0) itens.removeAt(i);
        ComboBox1->SetItems(itens);
        ComboBox1->SetItemIndex(parametrosPesquisa.DefaultField - 1);
        ComboBox2->SetItemIndex(parametrosPesquisa.DefaultOperator - 1);
        // Tells FormShow to put the focus in the search box instead of the grid.
        Tag = 1;

        // FormShow already searches inside this call, and a search that finds exactly one row
        // presses OK, so the dialog may end without any action by the user.
        if (ShowModal() == vcl::mrOk) {
            resultado = std::make_unique<rtl::StringList>();
            const int coluna = parametrosPesquisa.ResultField;
            if (multipla) {
                Query.First();
                // A single row counts as chosen even when unmarked, because B_LocalizaClick
                // accepts it without setting SEL.
                if (Query.RecordCount() == 1) {
                    resultado->Add(Query.Fields(coluna).AsString());
                } else {
                    // Only rows whose SEL is 1 are returned; with none marked the result is an
                    // empty list, which differs from the null of a cancelled dialog.
                    db::Field& sel = Query.FieldByName(u"SEL"_s);
                    for (; !Query.Eof(); Query.Next())
                        if (sel.AsInteger() == 1) resultado->Add(Query.Fields(coluna).AsString());
                }
            } else {
                // ResultField counts from 1 and fields from 0, so 1 reads field 0 of the current
                // row. In multiple selection SEL occupies field 0, so there the number is used
                // unchanged.
                resultado->Add(Query.Fields(coluna - 1).AsString());
            }
            Reinicia();
        }
        Query.Close();
    } catch (...) {
        // Nothing is shown: the caller gets what was built, the parameters start afresh.
        Reinicia();
        try {
            Query.Close();
        } catch (...) {
        }
    }
    return resultado;
}

void TF_PesquisaGlobal5Report::FormShow(vcl::Component*)
{
    if (Tag == 1) {
        Word_Search->SetFocus();
        Word_Search->SelectAll();
    } else {
        cxGrid1DBTableView1->SetFocus();
    }
    // While this is set, the check-box handlers do not search, so resetting both boxes does not
    // start searches of its own. The guard below clears it even if a setter throws.
    carregando_ = true;
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{carregando_};
    chkInativos->SetChecked(false);
    chkAtivos->SetChecked(true);
    carregando_ = false;
    // Calls the handler directly rather than the button, which is disabled while the search box is
    // empty.
    B_LocalizaClick(this);
}

void TF_PesquisaGlobal5Report::FormCloseQuery(vcl::Component*, bool&)
{
    // After OK the parameters must survive the closing, because Open still reads ResultField; it
    // resets them itself.
    if (ModalResult() != vcl::mrOk) Reinicia();
}

QString TF_PesquisaGlobal5Report::Predicado(const QString& operador, const QString& valor)
{
    return PredicadoPesquisa(operador, valor);
}

void TF_PesquisaGlobal5Report::B_LocalizaClick(vcl::Component*)
{
    vcl::WaitCursor espera(*application());
    // With neither state ticked there is nothing to ask for, so the rows already shown stay as
    // they are.
    if (pnlAtivo->Visible() && !chkAtivos->Checked() && !chkInativos->Checked()) {
        application()->MessageDlg(u"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"_s,
                                  vcl::mtInformation, vcl::mbOK);
        return;
    }
    // Starting again from the bare statement keeps the conditions of earlier searches from piling
    // up.
    MontaSqlBase();
    QStringList linhas = Query.SQL().lines();
    const ModoComparacao modo = RadioMaiuscula->Checked()   ? ModoComparacao::Maiusculas
                                : RadioMinuscula->Checked() ? ModoComparacao::Minusculas
                                                            : ModoComparacao::Identico;
    AplicaBuscaPesquisa(linhas, LinhaWherePesquisa(ComboBox1->Text(), ComboBox2->Text(), Word_Search->Text(), modo));
    if (pnlAtivo->Visible()) {
        const QString& ativo = parametrosPesquisa.nomeCampoAtivo;
        // One ticked box adds a condition, for example " AND ATIVO = 1 " for Ativos alone. Both
        // ticked means no restriction, and only an empty line is added.
        if (chkAtivos->Checked() && !chkInativos->Checked())
            linhas << u" AND "_s + ativo + u" = 1 "_s;
        else if (chkInativos->Checked() && !chkAtivos->Checked())
            linhas << u" AND "_s + ativo + u" = 0 "_s;
        else
            linhas << QString();
    }
    Query.SQL().setLines(linhas);
    Query.Open();
    const int linhasAchadas = Query.RecordCount();
    // Two or more rows leave the choice to the user, a single row is accepted at once, and no rows
    // leave the dialog open for another search.
    if (linhasAchadas >= 2)
        Query.First();
    else if (linhasAchadas == 1)
        B_OK->Click();
}

void TF_PesquisaGlobal5Report::B_OKClick(vcl::Component*) { SetModalResult(vcl::mrOk); }
void TF_PesquisaGlobal5Report::B_CancelaClick(vcl::Component*) { SetModalResult(vcl::mrCancel); }

void TF_PesquisaGlobal5Report::Localizar1Click(vcl::Component*)
{
    B_Localiza->Click();
    // Moves on to the results, so the keyboard can pick a row straight after the search.
    cxGrid1DBTableView1->SetFocus();
}

void TF_PesquisaGlobal5Report::Pesquisar1Click(vcl::Component*) { B_Localiza->Click(); }
void TF_PesquisaGlobal5Report::OK1Click(vcl::Component*) { B_OK->Click(); }
void TF_PesquisaGlobal5Report::Cancela1Click(vcl::Component*) { B_Cancela->Click(); }

void TF_PesquisaGlobal5Report::Word_SearchChange(vcl::Component*)
{
    B_Localiza->SetEnabled(!Word_Search->Text().isEmpty());
}

void TF_PesquisaGlobal5Report::Word_SearchKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_RETURN) B_Localiza->Click();
}

void TF_PesquisaGlobal5Report::chkAtivosClick(vcl::Component*)
{
    // Searches directly, so switching the filter works with an empty search box too.
    if (!carregando_) B_LocalizaClick(chkAtivos);
}

void TF_PesquisaGlobal5Report::chkInativosClick(vcl::Component*)
{
    if (!carregando_) B_LocalizaClick(chkInativos);
}

// ---------------------------------------------------------------- marks

void TF_PesquisaGlobal5Report::Marca(ModoMarca modo)
{
    // Without rows there is nothing to mark, and Edit needs a current record.
    if (!Query.Active() || Query.IsEmpty()) return;
    const db::Bookmark volta = Query.GetBookmark();
    // Keeps the grid from following every step of the loop; the guard below turns the controls on
    // again even if an edit throws.
    Query.DisableControls();
    struct Fim {
        db::Query& q;
        ~Fim() { q.EnableControls(); }
    } fim{Query};
    Query.First();
    while (!Query.Eof()) {
        if (!Query.Active()) Query.Open();
        Query.Edit();
        db::Field& sel = Query.FieldByName(u"SEL"_s);
        const int atual = sel.AsInteger();
        // Inverting sends 1 to 0 and any other value to 1, so the result is always 0 or 1.
        sel.setAsInteger(modo == ModoMarca::Todas ? 1 : modo == ModoMarca::Nenhuma ? 0 : (atual == 1 ? 0 : 1));
        Query.Post();
        Query.Next();
    }
    // The loop ends past the last row; this brings the user back to the row that was current
    // before.
    if (Query.BookmarkValid(volta)) Query.GotoBookmark(volta);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(vcl::Component*) { Marca(ModoMarca::Todas); }
void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(vcl::Component*) { Marca(ModoMarca::Nenhuma); }
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(vcl::Component*) { Marca(ModoMarca::Inverte); }

void TF_PesquisaGlobal5Report::AlternaMarca(int linha)
{
    // The call comes from the delegate's mouse handling and not from a control's event, so the
    // work is passed through RunHandler.
    RunHandler(cxGrid1DBTableView1, [&] {
        if (!Query.Active() || linha < 0 || linha >= Query.RecordCount()) return;
        // Grid rows count from 0 and record numbers from 1: a click on row 0 makes record 1
        // current before it is edited.
        Query.setRecNo(linha + 1);
        Query.Edit();
        db::Field& sel = Query.FieldByName(u"SEL"_s);
        sel.setAsInteger(sel.AsInteger() == 1 ? 0 : 1);
        Query.Post();
    }, vcl::Origin::EventLoop);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(vcl::Component*)
{
    if (!Query.Active() || Query.IsEmpty()) return;
    // Open collects marked rows, so the double-clicked one is marked first; rows marked earlier
    // are returned along with it. In single selection being the current row is enough.
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query.Edit();
        Query.FieldByName(u"SEL"_s).setAsInteger(1);
        Query.Post();
    }
    B_OK->Click();
}

void TF_PesquisaGlobal5Report::DBGrid1DblClick(vcl::Component*) { B_OK->Click(); }
void TF_PesquisaGlobal5Report::DBGrid3D1DblClick(vcl::Component*) { B_OK->Click(); }
void TF_PesquisaGlobal5Report::B_SairClick(vcl::Component*) { Close(); }
void TF_PesquisaGlobal5Report::B_SairClick2(vcl::Component*) { Close(); }

TF_PesquisaGlobal5Report::CoresLinha TF_PesquisaGlobal5Report::CorLinha(int linha, bool selecionada) const
{
    // 6956042 is the platform's colour value of a dark blue (blue, green, red from the top byte down).
    if (selecionada) return {Qt::white, QColor(6956042 & 0xFF, (6956042 >> 8) & 0xFF, (6956042 >> 16) & 0xFF)};
    if (pnlAtivo->Visible()) {
        db::Field* f = grdAtivo->Field();
        if (f && linha >= 0 && linha < Query.RecordCount()) {
            // Reads the value by row number, so painting does not move the current record. Any
            // text other than "1", an empty one included, counts as inactive.
            const QString texto = f->displayTextOf(Query.valueAt(linha, f->Index()));
            if (texto != QLatin1String("1")) return {Qt::red, Qt::white};
        }
    }
    return {Qt::black, Qt::white};
}

}  // namespace fw
